// The company menu's commands without their window: the predefined filters at set dates, the
// deletion to the trash and for good (with its journal), the category changes, and the
// export and print statements of the list, on a seeded base of both engines.
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "companies/commandessocietes.h"
#include "companies/filtrespredefinis.h"
#include "companies/journalsuppression.h"
#include "companies/suppressionsocietes.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

using namespace CommandesSocietes;

namespace {

// The trash is no table of its own: a company is in it when its Categorie holds this text. Some
// tests seed or pass it as "CORBEILLE TRASH" or "corbeille trash" to check that letter case does
// not matter.
const QString kCorbeille = QStringLiteral("Corbeille Trash");

// Seeds one company under a number chosen by the test, so that selections such as "12 40 7 " and
// the expected lists can name it.
qint64 societe(qint64 num, const QString &nom, const QString &categorie,
               const QVariantMap &autres = {}) {
  QVariantMap c{{QStringLiteral("Num"), num},
                {QStringLiteral("RaisonSociale"), nom},
                {QStringLiteral("Categorie"), categorie}};
  // QVariantMap::insert replaces the value of an existing key, so autres can override the three
  // basic columns as well as add others.
  for (auto it = autres.cbegin(); it != autres.cend(); ++it) c.insert(it.key(), it.value());
  return Sql::inserer(QStringLiteral("Societes"), c);
}

// The last four columns are constant because the deletion journal's contact lines are compared in
// full: title, name and first name vary, then "Gérant;0102;0607;vu" follows.
void contact(qint64 numSoc, const QString &titre, const QString &nom, const QString &prenom) {
  Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), numSoc},
                                            {QStringLiteral("Titre"), titre},
                                            {QStringLiteral("Nom"), nom},
                                            {QStringLiteral("Prenom"), prenom},
                                            {QStringLiteral("Fonction"), QStringLiteral("Gérant")},
                                            {QStringLiteral("Telephone"), QStringLiteral("0102")},
                                            {QStringLiteral("Mobile"), QStringLiteral("0607")},
                                            {QStringLiteral("Remarques"), QStringLiteral("vu")}});
}

// NumSoc need not name an existing company: filtres() inserts the events of 7, 8 and 9 before
// their rows.
void evenement(qint64 numSoc, const QDateTime &quand, const QString &detail = QStringLiteral("RDV"),
               const QDateTime &creation = {}) {
  QVariantMap e{{QStringLiteral("NumSoc"), numSoc},
                {QStringLiteral("DateEvenement"), quand},
                {QStringLiteral("Detail"), detail}};
  // Without a valid creation date the column is left out of the insert, rather than being written
  // as null.
  if (creation.isValid()) e.insert(QStringLiteral("DateCreationEvt"), creation);
  Sql::inserer(QStringLiteral("Evenements"), e);
}

// By default the paid amount equals the total, so nothing is owed. An invoice of 120 with 20 paid
// leaves 100 due, and QVariant() passes a null paid amount.
void finance(qint64 numSoc, const QString &type, const QString &etat, const QDateTime &creation,
             double total = 100, const QVariant &regle = 100) {
  Sql::inserer(QStringLiteral("Finance"), {{QStringLiteral("NumSoc"), numSoc},
                                           {QStringLiteral("TypeDocument"), type},
                                           {QStringLiteral("Etat"), etat},
                                           {QStringLiteral("DateCreation"), creation},
                                           {QStringLiteral("TotalTTC"), total},
                                           {QStringLiteral("MontantRegle"), regle}});
}

int compter(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toInt();
}

// Uses the condition as the company query's filter and returns the matching numbers in ascending
// order, so expected lists must be written in that order too.
QList<qint64> numerosDe(const Filtre &condition) {
  QList<qint64> r;
  QSqlQuery q = Sql::executerFiltre(QStringLiteral("SELECT Num FROM Societes"), condition,
                                    QStringLiteral("ORDER BY Num"));
  // A failed statement gives -999, a number no test seeds; an empty list would pass for a
  // condition that simply matches nothing.
  if (!q.isActive()) return {-999};
  while (q.next()) r << q.value(0).toLongLong();
  return r;
}

// A NULL category and a missing row both read as an empty text here, so this helper cannot tell
// them apart.
QString categorie(qint64 num) {
  return Sql::valeur(QStringLiteral("SELECT Categorie FROM Societes WHERE Num = ?"), {num})
      .toString();
}

// Used for the failure messages of filtres(), where it shows the numbers actually found.
QString texteListe(const QList<qint64> &l) {
  QStringList t;
  for (qint64 n : l) t << QString::number(n);
  return t.join(QLatin1Char(','));
}

// Builds a local time on the full hour, 10:00 unless told otherwise; the inactivity checks pass 15
// and 9 to place events within a day.
QDateTime le(int annee, int mois, int jour, int heure = 10) {
  return QDateTime(QDate(annee, mois, jour), QTime(heure, 0));
}

}  // namespace

// QtTest runs each private slot as a test, once per row of its _data slot. Tests that need a base
// take moteurs_data() as rows, so their whole body runs again per engine, on a base that ouvrir()
// creates afresh and cleanup() drops.
class TstCommandesSocietes : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  // Declared after m_env so that it is destroyed first, the same order that ouvrir() and cleanup()
  // follow by hand.
  std::unique_ptr<Support::BaseDeTest> m_base;

  // Returns whether the base opened. m_base is set even when it did not, which lets the callers
  // read m_base->erreur() in their QVERIFY2.
  bool ouvrir() {
    // The old base must go before m_env is assigned, since that assignment destroys the
    // environment it was opened in.
    m_base.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    Parametres::InitialiserDefauts();
    // The journal checks expect this name, as in "Paul : Suppression multiple sociétés" and
    // "Suppression Société par Paul".
    principale().Utilisateur = QStringLiteral("Paul");
    return m_base->ouverte();
  }

 private slots:
  // QtTest calls this after every data row, failed ones included. After the tests without a base
  // both pointers are null, and reset() then does nothing.
  void cleanup() {
    m_base.reset();
    m_env.reset();
  }

  // --- rules without a base -------------------------------------------------------------

  // The month that closes the anniversary window: 30 and 31 January skip February otherwise.
  void moisAnniversaire_data() {
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<int>("m30");
    // The expected month is that of the day plus 30, except at the end of January: 15 March + 30
    // days is 14 April, hence 4.
    QTest::newRow("15 mars") << QDate(2026, 3, 15) << 4;
    // 1 January + 30 days is 31 January, so the window closes in the month where it opens.
    QTest::newRow("1er janvier") << QDate(2026, 1, 1) << 1;
    // The last January day that needs no correction: 29 January + 30 days is 28 February.
    QTest::newRow("29 janvier") << QDate(2026, 1, 29) << 2;
    // 30 January + 30 days is 1 March 2026, which would give 3 and leave February out of the
    // window; 2 is required.
    QTest::newRow("30 janvier") << QDate(2026, 1, 30) << 2;
    QTest::newRow("31 janvier") << QDate(2026, 1, 31) << 2;
    // Even with a 29-day February, 31 January 2028 + 30 days is 1 March, so the leap year needs
    // the correction as well.
    QTest::newRow("31 janvier bissextile") << QDate(2028, 1, 31) << 2;
    // The month wraps over the year's end: 31 December + 30 days is 30 January.
    QTest::newRow("31 décembre") << QDate(2026, 12, 31) << 1;
    // From 1 February the plain sum holds again: 30 days later is 3 March, so 3 is right and must
    // not be pulled back to 2.
    QTest::newRow("1er février") << QDate(2026, 2, 1) << 3;
    QTest::newRow("31 juillet") << QDate(2026, 7, 31) << 8;
  }
  void moisAnniversaire() {
    QFETCH(QDate, jour);
    QFETCH(int, m30);
    QCOMPARE(FiltresPredefinis::MoisFenetreAnniversaire(jour), m30);
  }

  // A selection is a text of company numbers separated by blanks, with a trailing one. Each row
  // gives the two companies to merge and the SQL condition expected from the same text.
  void selections_data() {
    QTest::addColumn<QString>("selection");
    QTest::addColumn<qint64>("num1");
    QTest::addColumn<qint64>("num2");
    QTest::addColumn<QString>("liste");
    QTest::newRow("trois") << "12 40 7 " << qint64(12) << qint64(40) << "Societes.Num IN (12,40,7)";
    // The repeated 5 is not taken as the second company: num2 is the next different number, 9, and
    // the IN list holds 5 once.
    QTest::newRow("première en double")
        << "5 5 9 " << qint64(5) << qint64(9) << "Societes.Num IN (5,9)";
    // With a single distinct number num2 stays 0, which stands for no second company.
    QTest::newRow("une seule, deux fois")
        << "5 5 " << qint64(5) << qint64(0) << "Societes.Num IN (5)";
    // A blank selection gives an empty condition, not "IN ()", which MariaDB refuses as a syntax
    // error.
    QTest::newRow("blancs") << "   " << qint64(0) << qint64(0) << "";
    // The piece "x';" is not a number and is dropped, so its quote and semicolon never reach the
    // SQL text.
    QTest::newRow("texte glissé") << "3 x'; 4 " << qint64(3) << qint64(4)
                                  << "Societes.Num IN (3,4)";
  }
  void selections() {
    QFETCH(QString, selection);
    QFETCH(qint64, num1);
    QFETCH(qint64, num2);
    QFETCH(QString, liste);
    const PaireFusion p = NumerosFusion(selection);
    QCOMPARE(p.num1, num1);
    QCOMPARE(p.num2, num2);
    QCOMPARE(FiltreSelection(selection).sql(), liste);
    // The numbers are written into the statement itself, so the filter must carry no bound values.
    QVERIFY(FiltreSelection(selection).valeurs().isEmpty());
  }

  // Each row pairs what the user types with the key expected for the new category; an empty key
  // means that the entry yields no category.
  void nouvelleCategorie_data() {
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QString>("cle");
    QTest::newRow("vide") << ""
                          << "";
    // An entry opening with a non-zero number, positive here and negative in the next row, gives
    // no key, whatever text follows it.
    QTest::newRow("année") << "2024 clients"
                           << "";
    QTest::newRow("nombre négatif") << "-3 relances"
                                    << "";
    // Zero is the exception among leading numbers: "0 stock" is kept and only put in capitals.
    QTest::newRow("zéro accepté") << "0 stock"
                                  << "0 STOCK";
    // Shows the steps together: outer blanks go, inner runs shrink to one, the apostrophe becomes
    // a blank, accents are removed and letters are capitalised.
    QTest::newRow("accents et blancs") << "  clients   d'été  "
                                       << "CLIENTS D ETE";
    // Once the apostrophe is turned into a blank and trimmed, nothing is left, so the key is
    // empty.
    QTest::newRow("apostrophe seule") << "'"
                                      << "";
    QTest::newRow("barre et plus") << "B2B/grands+comptes"
                                   << "B2B/GRANDS+COMPTES";
  }
  void nouvelleCategorie() {
    QFETCH(QString, saisie);
    QFETCH(QString, cle);
    QCOMPARE(CleNouvelleCategorie(saisie), cle);
  }

  void fax_data() {
    QTest::addColumn<QString>("passerelle");
    QTest::addColumn<QString>("fax");
    QTest::addColumn<QString>("adresse");
    // The #fax# mark in the gateway address is replaced by the number without its blanks and dots:
    // "01.23 45 67 89" becomes 0123456789.
    QTest::newRow("blancs et points") << "#fax#@fax.example.org"
                                      << "01.23 45 67 89"
                                      << "0123456789@fax.example.org";
    // The leading plus belongs to the number and survives the cleaning: "+33 1 23.45" gives
    // +3312345, and the text around the mark is kept.
    QTest::newRow("plus gardé") << "fax-#fax#@gw.example.org"
                                << "+33 1 23.45"
                                << "fax-+3312345@gw.example.org";
    // Without the mark the gateway address is returned unchanged and the fax number is not used.
    QTest::newRow("sans code") << "passerelle@gw.example.org"
                               << "0123"
                               << "passerelle@gw.example.org";
  }
  void fax() {
    QFETCH(QString, passerelle);
    QFETCH(QString, fax);
    QFETCH(QString, adresse);
    QCOMPARE(AdresseFax(passerelle, fax), adresse);
    QCOMPARE(Destinataire(QStringLiteral("Jean Dupont"), QStringLiteral("jd@example.org")),
             QStringLiteral("Jean Dupont<jd@example.org>"));
  }

  // --- predefined filters ------------------------------------------------------------------

  // Every condition of the menu at Monday 16 March 2026 10:00, then the anniversary window on
  // the dates around a month's end, 31 January among them.
  void filtres_data() { Support::moteurs_data(); }
  void filtres() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const QDateTime t = le(2026, 3, 16);
    // Fixes the clock so that Horloge::maintenant() below gives t, the same instant the seeded
    // dates are counted from.
    Horloge::fixer(t);
    const QString pistes = QStringLiteral("Pistes");
    const QString cand = QStringLiteral("CANDIDATS");
    societe(1, QStringLiteral("Récent"), pistes,
            {{QStringLiteral("DateCreation"), t.addDays(-10)}});
    societe(2, QStringLiteral("Ancien"), pistes,
            {{QStringLiteral("DateCreation"), t.addDays(-40)}});
    // Only 5 days old, yet expected outside SocietesRecentes: the category keeps it out, not the
    // date.
    societe(3, QStringLiteral("Candidat"), cand, {{QStringLiteral("DateCreation"), t.addDays(-5)}});
    societe(4, QStringLiteral("Sans catégorie"), QString(),
            {{QStringLiteral("DateCreation"), t.addDays(-5)}});
    {
      // Sets a true NULL, whatever the insert stored for the empty category. In SQL, NULL compared
      // with 'CANDIDATS' is neither equal nor different, so a plain exclusion would lose company
      // 4, which SocietesRecentes must list.
      const Support::SemisDeTest semis;
      QSqlQuery(m_base->connexion())
          .exec(QStringLiteral("UPDATE Societes SET Categorie = NULL WHERE Num = 4"));
    }
    // Created three days after t: the recent filter needs an upper bound too, otherwise 5 would
    // appear beside 1 and 4.
    societe(5, QStringLiteral("Futur"), pistes, {{QStringLiteral("DateCreation"), t.addDays(3)}});
    societe(6, QStringLiteral("Client récent"), QStringLiteral("Clients"),
            {{QStringLiteral("DateClient"), t.addDays(-3)}});
    // Finance: a pending quote (of a candidate's company), an accepted one, an old one, an
    // unpaid invoice and a paid one.
    finance(3, QStringLiteral("Devis"), QString(), t.addDays(-10));
    // The state alone keeps company 1 out of PropositionsEnAttente: its date is the same as that
    // of the pending quote of 3.
    finance(1, QStringLiteral("Devis"), QStringLiteral("Accepté"), t.addDays(-10));
    // No state, like the pending quote, but 70 days old, so here it is the age that excludes
    // company 2.
    finance(2, QStringLiteral("Proposition commerciale"), QString(), t.addDays(-70));
    finance(6, QStringLiteral("Facture"), QString(), t.addDays(-10), 120, 20);
    finance(5, QStringLiteral("Facture"), QString(), t.addDays(-10), 120, 120);
    // An unpaid invoice with no paid amount at all (the quick entry's) is a receivable too.
    finance(1, QStringLiteral("Facture"), QString(), t.addDays(-10), 120, QVariant());
    // Mails and events.
    Sql::inserer(QStringLiteral("Messages"),
                 {{QStringLiteral("NumSoc"), 1}, {QStringLiteral("DateHeure"), t.addDays(-2)}});
    // Six days old against two for company 1, so that MessagesRecus must keep only 1.
    Sql::inserer(QStringLiteral("Messages"),
                 {{QStringLiteral("NumSoc"), 2}, {QStringLiteral("DateHeure"), t.addDays(-6)}});
    evenement(2, t.addDays(-1), QStringLiteral("Appel entrant de M. Roux"));
    // Same day as the incoming call of company 2 but with another text, so AppelsRecus has to look
    // at the detail.
    evenement(5, t.addDays(-1), QStringLiteral("Rendez-vous"));
    evenement(6, t.addDays(2), QStringLiteral("Relance"), t.addDays(-1));
    // Planned like the event of company 6 but six days ahead instead of two, beyond what
    // ActionsProgrammees takes.
    evenement(1, t.addDays(6), QStringLiteral("Relance"), t.addDays(-1));
    // The creation date, t + 3 days, falls after the event's own date, t + 2. Such an entry is no
    // planned action, although its date lies as near as that of company 6.
    evenement(4, t.addDays(2), QStringLiteral("Saisie après coup"), t.addDays(3));

    using namespace FiltresPredefinis;
    // The companies overlap on purpose: 1 must appear under recent companies, receivables and
    // messages but not under pending quotes. SocietesInactives and AnniversaireClient are checked
    // separately below.
    const QList<QPair<int, QList<qint64>>> attendus = {
        {SocietesRecentes, {1, 4}}, {SocietesAnciennes, {2}},   {PropositionsEnAttente, {3}},
        {ClientsRecents, {6}},      {ClientsEnCreance, {1, 6}}, {MessagesRecus, {1}},
        {AppelsRecus, {2}},         {ActionsProgrammees, {6}},
    };
    for (const auto &[index, numeros] : attendus) {
      const Filtre f = Condition(index, Horloge::maintenant());
      // Dates must travel as bound values. All seeded dates are near March 2026, so a date written
      // into the SQL text would show its year here.
      QVERIFY2(!f.sql().contains(QLatin1String("2026")), qPrintable(f.sql()));
      // QVERIFY2 is used instead of QCOMPARE so that a failure names the filter and lists the
      // numbers found.
      QVERIFY2(numerosDe(f) == numeros,
               qPrintable(Libelle(index) + QStringLiteral(" : ") + texteListe(numerosDe(f))));
    }
    // Index 3 has no condition of its own and must give an empty filter.
    QVERIFY(Condition(3, t).estVide());
    // Inactivity depends on a date typed by the user, not on the current time, so its condition
    // comes from Inactives() instead.
    QVERIFY(Condition(SocietesInactives, t).estVide());

    // Inactive since a date: the latest event counts, any time of the limit day included.
    evenement(7, le(2026, 1, 5));
    societe(7, QStringLiteral("Endormie"), pistes);
    evenement(8, le(2026, 1, 5));
    // The second event of company 8 is what decides: at 15:00 on 1 March it is still within a
    // limit of 1 March, but past a limit of 28 February.
    evenement(8, le(2026, 3, 1, 15));
    societe(8, QStringLiteral("Réveillée le 1er"), pistes);
    // The morning after the limit day, which is enough to count company 9 as active.
    evenement(9, le(2026, 3, 2, 9));
    societe(9, QStringLiteral("Active"), pistes);
    evenement(3, le(2026, 1, 2));  // the candidate's private company stays out
    // The limit covers the whole of 1 March, so 7 (5 January) and 8 (1 March, 15:00) are inactive
    // while 9 is not.
    QCOMPARE(numerosDe(Inactives(FiltresPredefinis::DateSaisie(QStringLiteral("01/03/2026")))),
             (QList<qint64>{7, 8}));
    // One day earlier, the latest event of 8 falls after the limit; its older one of 5 January
    // must not bring it back.
    QCOMPARE(numerosDe(Inactives(QDate(2026, 2, 28))), (QList<qint64>{7}));
    // No date, or a text that is not one, gives an empty filter instead of a condition on an
    // invalid date.
    QVERIFY(Inactives(FiltresPredefinis::DateSaisie(QString())).estVide());
    QVERIFY(Inactives(FiltresPredefinis::DateSaisie(QStringLiteral("hier"))).estVide());
    // Single-digit days and months are accepted, and a two-digit year is read in the 2000s: 26 is
    // 2026.
    QCOMPARE(FiltresPredefinis::DateSaisie(QStringLiteral("1/3/26")), QDate(2026, 3, 1));

    // The anniversary window: client dates of other years, and a non-client category.
    Sql::supprimer(QStringLiteral("Societes"), Filtre(QStringLiteral("1=1")));
    // Dates sit on both sides of each window's edges. 31 March appears twice: the last entry goes
    // to a company outside the client categories.
    const QList<QDate> dates = {
        QDate(2019, 12, 30), QDate(2019, 12, 31), QDate(2020, 1, 1),  QDate(2020, 1, 29),
        QDate(2020, 1, 30),  QDate(2020, 1, 31),  QDate(2020, 2, 1),  QDate(2020, 2, 29),
        QDate(2020, 3, 1),   QDate(2020, 3, 14),  QDate(2020, 3, 15), QDate(2020, 3, 31),
        QDate(2020, 4, 1),   QDate(2020, 4, 15),  QDate(2020, 4, 16), QDate(2020, 3, 31)};
    // Numbers are 100 + i, so that the lambda below can find a company's date again from its
    // number.
    for (int i = 0; i < dates.size(); ++i)
      societe(100 + i, QStringLiteral("Client %1").arg(i),
              i == dates.size() - 1 ? QStringLiteral("Pistes") : QStringLiteral("Bons clients"),
              {{QStringLiteral("DateClient"), QDateTime(dates.at(i), QTime(0, 0))}});
    // Returns the day and month of each company found, in number order, which is the order of the
    // dates list and not that of the calendar.
    const auto anniversaires = [&](const QDate &jour) {
      QStringList r;
      for (qint64 n : numerosDe(Condition(AnniversaireClient, QDateTime(jour, QTime(9, 0)))))
        r << dates.at(n - 100).toString(QStringLiteral("dd/MM"));
      return r.join(QLatin1Char(' '));
    };
    // The window runs from 15 March to 15 April, both included: 14/03 and 16/04 are out. A second
    // 31/03 would mean that the non-client company got in.
    QCOMPARE(anniversaires(QDate(2026, 3, 15)), QStringLiteral("15/03 31/03 01/04 15/04"));
    // The closing month is January itself, so the window stops at the month's end and 01/02 is
    // out.
    QCOMPARE(anniversaires(QDate(2026, 1, 1)), QStringLiteral("01/01 29/01 30/01 31/01"));
    // February is the closing month and its days all come before the 31st, so 29/02 is found even
    // though 2026 has no such day; 01/03 stays out.
    QCOMPARE(anniversaires(QDate(2026, 1, 31)), QStringLiteral("31/01 01/02 29/02"));
    QCOMPARE(anniversaires(QDate(2026, 1, 30)), QStringLiteral("30/01 31/01 01/02 29/02"));
    // The window crosses the year's end: 31/12 is in, 30/12 is not, and January follows up to the
    // 31st.
    QCOMPARE(anniversaires(QDate(2026, 12, 31)), QStringLiteral("31/12 01/01 29/01 30/01 31/01"));
  }

  // --- deletion -----------------------------------------------------------------------------

  // Companies 12, 40 and 7 selected while the card's company is outside the trash: one move to
  // the trash; a candidate's company and a vanished number are left alone.
  void corbeille_data() { Support::moteurs_data(); }
  void corbeille() {
    QVERIFY2(ouvrir(), m_base->erreur());
    for (qint64 n : {7, 12, 40, 99})
      societe(n, QStringLiteral("Société %1").arg(n), QStringLiteral("Clients"));
    // Written in small letters, unlike the other tests, to check that candidates' companies are
    // recognised whatever the case.
    societe(41, QStringLiteral("Privée"), QStringLiteral("candidats"));
    contact(12, QStringLiteral("M"), QStringLiteral("Roux"), QStringLiteral("Léa"));

    // The request holds the card's number, category and name, then the selection and the user. The
    // card's category chooses the way, even when the selection names other companies.
    SuppressionSocietes::Demande d{99, QStringLiteral("Clients"), QStringLiteral("Société 99"),
                                   QStringLiteral("12 40 7 "), principale().Utilisateur};
    QCOMPARE(SuppressionSocietes::Choisir(d), SuppressionSocietes::Voie::Corbeille);
    QCOMPARE(SuppressionSocietes::Question(d),
             QStringLiteral("Confirmez-vous la suppression des sociétés sélectionnées ?"));
    SuppressionSocietes::Resultat r = SuppressionSocietes::Executer(d);
    QVERIFY2(r.ok(), qPrintable(r.message()));
    // The result follows the order of the selection, not that of the numbers.
    QCOMPARE(r.corbeille, (QList<qint64>{12, 40, 7}));
    for (qint64 n : {7, 12, 40}) QCOMPARE(categorie(n), kCorbeille);
    // With a selection, the card's own company only serves to choose the way and is not moved.
    QCOMPARE(categorie(99), QStringLiteral("Clients"));
    // A move to the trash changes the category alone, so the contact of company 12 must still be
    // there.
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Contacts")), 1);
    QVERIFY(Systeme::LireTexte(Systeme::FichierJournal())
                .contains(QStringLiteral(
                    "Paul : Suppression multiple sociétés dans Corbeille-Trash (env. 1)")));
    // The deletion journal is for final deletions; a move to the trash must not even create the
    // file.
    QVERIFY(!QFile::exists(JournalSuppression::Fichier()));

    // The candidate's company and a number without row.
    d.selection = QStringLiteral("41 55 ");
    r = SuppressionSocietes::Executer(d);
    // The two lists separate the causes: 41 exists but is protected by its category, while 55 has
    // no row.
    QCOMPARE(r.ignorees, QList<qint64>{41});
    QCOMPARE(r.absentes, QList<qint64>{55});
    QCOMPARE(categorie(41), QStringLiteral("candidats"));

    // Without a selection: the card's company, named in the activity journal.
    d.selection = QStringLiteral("  ");
    // A selection made of blanks counts as none, so the question turns to the card's company.
    QCOMPARE(SuppressionSocietes::Question(d),
             QStringLiteral("Confirmez-vous la suppression de cette société ?"));
    r = SuppressionSocietes::Executer(d);
    QCOMPARE(r.corbeille, QList<qint64>{99});
    QVERIFY(
        Systeme::LireTexte(Systeme::FichierJournal())
            .contains(QStringLiteral("Suppression société dans Corbeille-Trash: Société 99 (99)")));
    // No company on the card: nothing at all.
    d.num = 0;
    QCOMPARE(SuppressionSocietes::Choisir(d), SuppressionSocietes::Voie::Aucune);
    QVERIFY(SuppressionSocietes::Question(d).isEmpty());
  }

  // The card's company in the trash with a mixed selection: only the selected companies already
  // in the trash are deleted for good, in the selection's order, each with its own block; the
  // others go to the trash. What names a deleted company elsewhere stays.
  void definitive_data() { Support::moteurs_data(); }
  void definitive() {
    QVERIFY2(ouvrir(), m_base->erreur());
    // The category in capitals must still count as the trash, since company 12 is expected among
    // the final deletions. The other columns feed the journal line checked below.
    societe(12, QStringLiteral("Douze"), QStringLiteral("CORBEILLE TRASH"),
            {{QStringLiteral("Adresse1"), QStringLiteral("1 rue Haute")},
             {QStringLiteral("CP"), QStringLiteral("75001")},
             {QStringLiteral("Ville"), QStringLiteral("Paris")},
             {QStringLiteral("Effectif"), 12.5}});
    societe(40, QStringLiteral("Quarante"), QStringLiteral("Clients"));
    societe(7, QStringLiteral("Sept"), kCorbeille);
    societe(41, QStringLiteral("Privée"), QStringLiteral("CANDIDATS"));
    societe(99, QStringLiteral("Carte"), kCorbeille);
    contact(12, QStringLiteral("Mme"), QStringLiteral("Roux"), QStringLiteral("Léa"));
    contact(12, QStringLiteral("M"), QStringLiteral("Blanc"), QString());
    // Company 40 gets the same rows as the deleted ones, to prove that a move to the trash leaves
    // them in place.
    for (qint64 n : {12, 7, 40}) {
      evenement(n, le(2026, 3, 1));
      finance(n, QStringLiteral("Devis"), QString(), le(2026, 3, 1));
    }
    Sql::inserer(QStringLiteral("CV"),
                 {{QStringLiteral("NumSoc"), 12}, {QStringLiteral("Nom"), QStringLiteral("Roux")}});
    Sql::inserer(QStringLiteral("AO"), {{QStringLiteral("NumSoc"), 7}});
    Sql::inserer(QStringLiteral("Messages"), {{QStringLiteral("NumSoc"), 12}});

    // The selection mixes every case: 12 and 7 in the trash, 40 outside it, 41 a candidate's
    // company and 55 without a row. The card's company, 99, is not selected.
    SuppressionSocietes::Demande d{99, QStringLiteral("corbeille trash"), QStringLiteral("Carte"),
                                   QStringLiteral("12 40 7 41 55 "), principale().Utilisateur};
    QCOMPARE(SuppressionSocietes::Choisir(d), SuppressionSocietes::Voie::Definitive);
    QCOMPARE(SuppressionSocietes::Question(d),
             QStringLiteral("Confirmez-vous la suppression définitive de TOUTES ces sociétés ? "
                            "(cette opération est irréversible)"));
    const SuppressionSocietes::Resultat r = SuppressionSocietes::Executer(d);
    QVERIFY2(r.ok(), qPrintable(r.message()));
    QCOMPARE(r.supprimees, (QList<qint64>{12, 7}));
    QCOMPARE(r.corbeille, QList<qint64>{40});
    QCOMPARE(r.ignorees, QList<qint64>{41});
    QCOMPARE(r.absentes, QList<qint64>{55});
    // 99 survives although it is in the trash and its card is open: only the selection is
    // processed.
    QCOMPARE(numerosDe(Filtre(QStringLiteral("1=1"))), (QList<qint64>{40, 41, 99}));
    QCOMPARE(categorie(40), kCorbeille);
    QCOMPARE(categorie(41), QStringLiteral("CANDIDATS"));
    // A table name cannot be bound as a value, hence arg(); the names come from the constant list
    // above.
    for (const char *table : {"Contacts", "Evenements", "Finance"})
      QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NumSoc IN (12, 7)")
                           .arg(QLatin1String(table))),
               0);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = 40")), 1);
    // CV, AO and Messages are outside the deletion: their rows keep a NumSoc that no longer has a
    // company.
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM CV WHERE NumSoc = 12")), 1);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM AO WHERE NumSoc = 7")), 1);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Messages WHERE NumSoc = 12")), 1);

    // Two blocks, 12 then 7: 12 with its contacts, 7 its line and one empty line.
    const QString journal = Systeme::LireTexte(JournalSuppression::Fichier());
    const QStringList lignes = journal.split(QStringLiteral("\r\n"));
    // Seven lines each end with CR LF: five for company 12, then the line of 7 and its empty one.
    // split() adds an empty piece after the last separator, which makes 8.
    QCOMPARE(lignes.size(), 8);
    QVERIFY(journal.endsWith(QStringLiteral("\r\n\r\n")));
    // An empty field still leaves its semicolon, and the number 12.5 is written with a decimal
    // comma.
    QVERIFY2(
        lignes.at(0).endsWith(QStringLiteral(
            " - Suppression Société par Paul : Douze;1 rue Haute;;75001;;;;;;;;;;12,5;;;;;;;;;;")),
        qPrintable(lignes.at(0)));
    QVERIFY(lignes.at(0).startsWith(QStringLiteral("16/03/2026 10:00:00")));
    QCOMPARE(lignes.at(1), QString());
    QCOMPARE(lignes.at(2), QStringLiteral("Contacts supprimés :"));
    QCOMPARE(lignes.at(3), QStringLiteral("Mme;Roux;Léa;Gérant;0102;0607;vu"));
    // The missing first name leaves two semicolons in a row, so the columns after it keep their
    // place.
    QCOMPARE(lignes.at(4), QStringLiteral("M;Blanc;;Gérant;0102;0607;vu"));
    // The block of 7 starts right after the last contact of 12, with no empty line between them.
    QVERIFY(lignes.at(5).contains(QStringLiteral(" : Sept;")));
    QCOMPARE(lignes.at(6), QString());
    const QString activite = Systeme::LireTexte(Systeme::FichierJournal());
    // The activity journal gets one entry per company deleted, by number; 55, which had no row,
    // must not have one.
    QVERIFY(activite.contains(QStringLiteral("Suppression multiple sociétés : 12")));
    QVERIFY(activite.contains(QStringLiteral("Suppression multiple sociétés : 7")));
    QVERIFY(!activite.contains(QStringLiteral("Suppression multiple sociétés : 55")));
    // Only 40 was moved, so the entry names it as a single company, unlike the "multiple" wording
    // that corbeille() expects for three.
    QVERIFY(activite.contains(
        QStringLiteral("Suppression société dans Corbeille-Trash: Quarante (40)")));

    // Without a selection: the card's company alone, named in the question and the journal.
    d.selection.clear();
    QCOMPARE(SuppressionSocietes::Question(d),
             QStringLiteral("Confirmez-vous la suppression définitive de Carte ? (Cette "
                            "opération est irréversible)"));
    // The request still holds 99 and its trash category, so with the selection cleared the card's
    // company itself is deleted.
    QCOMPARE(SuppressionSocietes::Executer(d).supprimees, QList<qint64>{99});
    QVERIFY(Systeme::LireTexte(Systeme::FichierJournal())
                .contains(QStringLiteral("Suppression société Carte (99)")));
  }

  // A company whose deletion the base refuses half-way keeps every row (its four deletions are
  // one transaction) and gets no block; the others still go, and the failure is told. A journal
  // that cannot be written is told too, the deletion staying done.
  void echecs_data() { Support::moteurs_data(); }
  void echecs() {
    QVERIFY2(ouvrir(), m_base->erreur());
    // Both companies get one row in each linked table, so a count of 1 afterwards proves that
    // nothing of company 7 was lost.
    for (qint64 n : {7, 12}) {
      societe(n, QStringLiteral("Soc %1").arg(n), kCorbeille);
      contact(n, QStringLiteral("M"), QStringLiteral("Nom%1").arg(n), QString());
      evenement(n, le(2026, 3, 1));
      finance(n, QStringLiteral("Facture"), QString(), le(2026, 3, 1));
    }
    QSqlQuery q(m_base->connexion());
    // The trigger makes the base refuse any deletion of a Finance row of company 7 and lets 12
    // through. Each engine has its own syntax: SIGNAL for MariaDB, RAISE(ABORT) for SQLite.
    const bool cree =
        m_base->estMariaDB()
            ? q.exec(QStringLiteral(
                  "CREATE TRIGGER refus BEFORE DELETE ON Finance FOR EACH ROW BEGIN IF "
                  "OLD.NumSoc = 7 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'; END "
                  "IF; END"))
            : q.exec(QStringLiteral("CREATE TRIGGER refus BEFORE DELETE ON Finance WHEN "
                                    "OLD.NumSoc = 7 BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    QVERIFY2(cree, qPrintable(q.lastError().text()));

    // 7 comes first in the selection, so the deletion of 12 shows that a failure does not stop the
    // loop.
    SuppressionSocietes::Demande d{12, kCorbeille, QStringLiteral("Soc 12"),
                                   QStringLiteral("7 12 "), principale().Utilisateur};
    SuppressionSocietes::Resultat r = SuppressionSocietes::Executer(d);
    QCOMPARE(r.supprimees, QList<qint64>{12});
    QCOMPARE(r.echecs.size(), 1);
    // Each failure opens with the company's name and number; the text after the colon depends on
    // the engine, so only the start is compared.
    QVERIFY2(r.echecs.at(0).startsWith(QStringLiteral("Soc 7 (7) : ")), qPrintable(r.echecs.at(0)));
    QVERIFY(r.message().startsWith(QStringLiteral("La suppression a échoué pour :\r\nSoc 7 (7)")));
    for (const char *table : {"Contacts", "Evenements", "Finance"})
      QCOMPARE(
          compter(
              QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NumSoc = 7").arg(QLatin1String(table))),
          1);
    QCOMPARE(categorie(7), kCorbeille);
    // The journal must tell what really happened: a block for 12, none for 7, whose deletion was
    // undone.
    const QString journal = Systeme::LireTexte(JournalSuppression::Fichier());
    QVERIFY(journal.contains(QStringLiteral(" : Soc 12;")));
    QVERIFY(!journal.contains(QStringLiteral(" : Soc 7;")));

    // The journal cannot be written: the company is gone all the same, and it is said.
    QVERIFY(q.exec(QStringLiteral("DROP TRIGGER refus")));
    // The file left by the first deletion has to go first, because a directory of the same name
    // cannot be created beside it.
    QFile::remove(JournalSuppression::Fichier());
    // A directory at the journal's path makes opening it for writing fail, without depending on
    // file permissions.
    QVERIFY(QDir().mkpath(JournalSuppression::Fichier()));
    d.selection.clear();
    d.num = 7;
    r = SuppressionSocietes::Executer(d);
    QCOMPARE(r.supprimees, QList<qint64>{7});
    // ok() is false although the company is gone, so a caller must read supprimees to know what
    // was deleted.
    QVERIFY(!r.ok());
    QVERIFY(r.message().startsWith(QStringLiteral(
        "Les sociétés ont été supprimées, mais le journal des suppressions n'a pas pu être "
        "écrit")));
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes")), 0);
  }

  // --- categories, export and print statements ---------------------------------------------

  void categories_data() { Support::moteurs_data(); }
  void categories() {
    QVERIFY2(ouvrir(), m_base->erreur());
    for (qint64 n : {7, 12, 40, 50})
      societe(n, QStringLiteral("S%1").arg(n), QStringLiteral("Pistes"));
    // The selection's three rows, exactly; an apostrophe stored single.
    QCOMPARE(ChangerCategorie(QStringLiteral("Clients d'or"), QStringLiteral("12 40 7 "), 50,
                              QStringLiteral("Paul")),
             3);
    // The search binds the text with one apostrophe, so a category stored with a doubled one would
    // not be found.
    QCOMPARE(numerosDe(Filtre(QStringLiteral("Categorie = ?"), {QStringLiteral("Clients d'or")})),
             (QList<qint64>{7, 12, 40}));
    // "Contacts PRIVES": the card's company alone, owned by the user.
    QCOMPARE(ChangerCategorie(QStringLiteral("Contacts PRIVES"), QStringLiteral("12 40 "), 50,
                              QStringLiteral("O'Neil")),
             1);
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT Proprietaire FROM Societes WHERE Num = 50")).toString(),
        QStringLiteral("O'Neil"));
    // 12 was in the selection of the previous call, but the private category ignores the selection
    // and leaves it as it was.
    QCOMPARE(categorie(12), QStringLiteral("Clients d'or"));
    // Nothing on the card and no selection: nothing.
    QCOMPARE(ChangerCategorie(QStringLiteral("X"), QString(), 0, QStringLiteral("Paul")), 0);
  }

  // What the export and the print take: the search's companies whatever the filter, else the
  // filter (candidates' companies kept unless it excludes them), else all but candidates'; the
  // export keeps to the user's service.
  void listes_data() { Support::moteurs_data(); }
  void listes() {
    QVERIFY2(ouvrir(), m_base->erreur());
    societe(1, QStringLiteral("Alpha"), QStringLiteral("Clients"),
            {{QStringLiteral("Proprietaire"), QString()}});
    societe(2, QStringLiteral("Beta"), QStringLiteral("CANDIDATS"),
            {{QStringLiteral("Proprietaire"), QStringLiteral("NORD-EST")}});
    societe(3, QStringLiteral("Gamma"), QStringLiteral("Pistes"),
            {{QStringLiteral("Proprietaire"), QStringLiteral("SUD")}});
    // An empty category sorts before the others, which is why Delta comes first in the expected
    // lists.
    societe(4, QStringLiteral("Delta"), QString(),
            {{QStringLiteral("Proprietaire"), QStringLiteral("Paul")}});
    // Joins the names in the order the statement returns them, so the sorting is checked along
    // with the content. A refused statement gives "échec", which cannot be mistaken for an empty
    // list.
    const auto lire = [](const Filtre &requete) {
      QStringList r;
      QSqlQuery q = Sql::executer(requete);
      if (!q.isActive()) return QStringLiteral("échec");
      while (q.next()) r << q.value(QStringLiteral("RaisonSociale")).toString();
      return r.join(QLatin1Char(' '));
    };
    // Matches every seeded company but is not an empty filter, and that difference decides whether
    // candidates' companies are kept.
    const Filtre tous(QStringLiteral("Num > ?"), {0});
    const Visibilite::Regle libre;
    // Paul of the service NORD, his companies restricted to it (right 15).
    const Visibilite::Regle nord =
        Visibilite::Regle::avec(QStringLiteral("Paul"), QStringLiteral("NORD"), {true, true});
    // Beta is a candidate's company, yet the search asked for it. The order is that of the
    // categories, not the 3, 2 of the list.
    QCOMPARE(lire(RequeteExport({3, 2}, tous, libre)), QStringLiteral("Beta Gamma"));
    // A search that found nothing must export nothing; only an empty list falls back to the
    // filter.
    QCOMPARE(lire(RequeteExport({-1}, tous, libre)), QString());
    // With neither search nor filter, Beta is left out and the remaining companies sort by
    // category: empty, Clients, Pistes.
    QCOMPARE(lire(RequeteExport({}, Filtre(), libre)), QStringLiteral("Delta Alpha Gamma"));
    QCOMPARE(lire(RequeteExport({}, tous, libre)), QStringLiteral("Delta Beta Alpha Gamma"));
    // Only Gamma, owned by SUD, disappears. Alpha has no owner, Beta's owner NORD-EST begins with
    // the service's name, and Delta belongs to Paul himself.
    QCOMPARE(lire(RequeteExport({}, tous, nord)), QStringLiteral("Delta Beta Alpha"));
    const Filtre impression = RequeteImpression({}, Filtre(), libre);
    // The print needs the category first, under the name Rupture; the export's checks ask for no
    // such column.
    QVERIFY(impression.sql().startsWith(QStringLiteral("SELECT Categorie AS Rupture, ")));
    QCOMPARE(lire(impression), QStringLiteral("Delta Alpha Gamma"));
    QCOMPARE(lire(RequeteImpression({1}, tous, libre)), QStringLiteral("Alpha"));
    QCOMPARE(lire(RequeteImpression({}, tous, nord)), QStringLiteral("Delta Beta Alpha"));
    // The number is read from the text shown with the list, despite its leading blank and the word
    // after it.
    QCOMPARE(NombreListe(QStringLiteral(" 501 occurrences")), 501);
    // Four companies in four different categories, the empty one included, give four rows. MariaDB
    // requires the alias t on a subquery in FROM.
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM (") + RequeteComptage(libre).sql() +
                     QStringLiteral(") t")),
             4);
    // Under the restricted rule the totals add up to 3, the same companies as in the export:
    // Alpha, Beta and Delta. The rule's values have to be passed along with its SQL text.
    const Filtre comptage = RequeteComptage(nord);
    QCOMPARE(
        compter(QStringLiteral("SELECT SUM(Total) FROM (") + comptage.sql() + QStringLiteral(") t"),
                comptage.valeurs()),
        3);
  }
};

// Generates main(), which runs the slots above. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstCommandesSocietes)
#include "tst_commandessocietes.moc"
