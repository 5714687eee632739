// Rules of the company screen without its window: node keys and placeholders, the multiple
// selection and its Shift range, the pop-up menu's enabling, the display menus' ticks, the
// alert sets, the window of events they read (on both engines) and the pictures they paint.
#include <QtTest>

#include "common/horloge.h"
#include "common/principale.h"
#include "companies/alertessocietes.h"
#include "companies/reglessocietes.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

using namespace AlertesSocietes;
using namespace ReglesProspect;

// A list of company numbers serves as a column type in the data tables below, and addColumn and
// QFETCH work on types known to Qt's meta-type system.
Q_DECLARE_METATYPE(QList<qint64>)

namespace {

// A text that does not follow this pattern to the letter gives an invalid QDateTime and no error,
// so the rows must write hours and minutes, without seconds.
QDateTime instant(const QString &texte) {
  return QDateTime::fromString(texte, QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace

// Qt Test finds the cases through the private slots: a slot named with _data fills a table, and
// the slot of the same name without the suffix then runs once per row. Renaming one of a pair
// without the other breaks the link.
class TstReglesProspect : public QObject {
  Q_OBJECT

 private slots:
  // The number read is the digits that follow the company letter, in either case, up to a blank:
  // "s12 40" gives 12 and drops the 40. Zero stands for no company, as for "A12b", which has
  // digits but another first letter.
  void numeroCle_data() {
    QTest::addColumn<QString>("cle");
    QTest::addColumn<qint64>("numero");
    QTest::newRow("société") << "s12" << qint64(12);
    QTest::newRow("contact") << "s12 40" << qint64(12);
    QTest::newRow("majuscule") << "S123" << qint64(123);
    QTest::newRow("groupe") << "Clients" << qint64(0);
    QTest::newRow("groupe chiffré") << "A12b" << qint64(0);
    QTest::newRow("placeholder") << "sProspects" << qint64(0);
    QTest::newRow("lettre seule") << "s" << qint64(0);
    QTest::newRow("vide") << "" << qint64(0);
  }
  void numeroCle() {
    QFETCH(QString, cle);
    QFETCH(qint64, numero);
    QCOMPARE(NumeroCle(cle), numero);
  }

  // The text must be a number followed by "Contacts" and nothing more; the full stop in " 412
  // Contacts." is enough to refuse it. A result of 0 is ambiguous: it comes from " 0 Contacts" as
  // well as from a text that is no count.
  void noeudCompte_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("nombre");
    QTest::newRow("placeholder") << " 412 Contacts" << 412;
    QTest::newRow("sans blanc") << "7001 Contacts" << 7001;
    QTest::newRow("zéro") << " 0 Contacts" << 0;
    QTest::newRow("société nommée Contacts") << "Agence Contacts" << 0;
    QTest::newRow("autre fin") << " 412 Contacts." << 0;
    QTest::newRow("groupe privé") << "Contacts PRIVES" << 0;
  }
  void noeudCompte() {
    QFETCH(QString, texte);
    QFETCH(int, nombre);
    QCOMPARE(NombreNoeudCompte(texte), nombre);
  }

  // The limit itself still loads without a question: 7000 passes and 7001 asks.
  void seuilQuestion() {
    QVERIFY(!DemanderAvantChargement(7000));
    QVERIFY(DemanderAvantChargement(7001));
  }

  // The selection is kept as text, each number followed by a blank, in the order of the additions
  // and not sorted: 12, 40, 7 gives "12 40 7 ".
  void selection() {
    QString s = AjouterSelection(QString(), 12);
    s = AjouterSelection(s, 40);
    s = AjouterSelection(s, 7);
    QCOMPARE(s, QStringLiteral("12 40 7 "));
    QCOMPARE(NumerosSelection(s), (QList<qint64>{12, 40, 7}));
    // Reading back is more tolerant than writing: leading and doubled blanks are ignored, and a
    // piece that is not a number is skipped without losing those after it.
    QCOMPARE(NumerosSelection(QStringLiteral(" 3  5 x 8 ")), (QList<qint64>{3, 5, 8}));
  }

  void plageShift_data() {
    QTest::addColumn<QList<qint64>>("feuilles");
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    // The expected values are places in feuilles counted from 0, not company numbers. Between 9
    // (place 1) and 7 (place 5) the result is 1, 2, 4, 5: place 3 holds a 0, which is no company,
    // and is left out.
    QTest::addColumn<QList<int>>("prises");
    const QList<qint64> arbre{5, 9, 3, 0, 12, 7, 4};
    QTest::newRow("vers le bas") << arbre << qint64(9) << qint64(7) << QList<int>{1, 2, 4, 5};
    // The ends swapped must give the same places, so the direction of the user's Shift click does
    // not matter.
    QTest::newRow("vers le haut") << arbre << qint64(7) << qint64(9) << QList<int>{1, 2, 4, 5};
    // The walk goes by numbers, not by places: the smaller number may stand lower.
    QTest::newRow("ordre des numéros") << arbre << qint64(3) << qint64(4) << QList<int>{2, 4, 5, 6};
    QTest::newRow("même société") << arbre << qint64(12) << qint64(12) << QList<int>{4};
    // A company standing twice (two contacts) opens the range again at its second place.
    QTest::newRow("deux contacts")
        << QList<qint64>{1, 8, 2, 8, 6} << qint64(1) << qint64(8) << QList<int>{0, 1, 3, 4};
    // With 99 nowhere in the tree, 3 opens the range at place 2 and nothing closes it, so it runs
    // to the last leaf, still leaving out the 0.
    QTest::newRow("absente") << arbre << qint64(99) << qint64(3) << QList<int>{2, 4, 5, 6};
  }
  // In the row with two contacts, 1 opens the range at place 0 and 8 closes it at place 1; place 2
  // is outside; the second 8 opens it again at place 3, and with no other end to meet it takes
  // place 4 too.
  void plageShift() {
    QFETCH(QList<qint64>, feuilles);
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(QList<int>, prises);
    QCOMPARE(PlageShift(feuilles, a, b), prises);
  }

  void menuProspect_data() {
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QVariantMap>("fiche");
    QTest::addColumn<QString>("mailFax");
    QTest::addColumn<bool>("droit");
    // The names must stand in the order in which menuProspect() tests the fields, since the two
    // are compared as one text.
    QTest::addColumn<QString>("actifs");  // the items enabled, in a fixed order
    // This record has a name and a category but no telephone, e-mail or fax, which is why those
    // three items are missing from its row.
    const QVariantMap vide{{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                           {QStringLiteral("Categorie"), QStringLiteral("Clients")}};
    QVariantMap complete = vide;
    complete.insert(QStringLiteral("Telephone"), QStringLiteral("01 02 03 04 05"));
    complete.insert(QStringLiteral("Email"), QStringLiteral("a@azur.fr"));
    complete.insert(QStringLiteral("Fax"), QStringLiteral("01 02 03 04 06"));
    // Category and name are both changed here, so the candidate row does not tell which of them
    // removes "Supprimer" and adds "CV".
    QVariantMap candidat = complete;
    candidat.insert(QStringLiteral("Categorie"), QStringLiteral("CANDIDATS"));
    candidat.insert(QStringLiteral("RaisonSociale"), QStringLiteral("PARTICULIER Durand"));
    QTest::newRow("fiche vide") << false << vide << "fax@passerelle.fr" << true
                                << "Modifier Fusionner Supprimer Courrier AO Imprimer";
    QTest::newRow("fiche complète") << false << complete << "fax@passerelle.fr" << true
                                    << "Modifier Fusionner Supprimer Tel Mail Fax Courrier AO "
                                       "Imprimer";
    // Same record as the row before with an empty gateway address: the fax number alone does not
    // enable the fax item.
    QTest::newRow("sans passerelle fax") << false << complete << "" << true
                                         << "Modifier Fusionner Supprimer Tel Mail Courrier AO "
                                            "Imprimer";
    QTest::newRow("sélection multiple")
        << true << vide << "fax@passerelle.fr" << true << "Fusionner Supprimer Tel Mail Courrier";
    // A merge deletes one of the two companies: greyed with the deletion; the company file's
    // print goes with the same right.
    QTest::newRow("sans droit 1") << false << complete << "" << false
                                  << "Modifier Tel Mail Courrier AO";
    QTest::newRow("candidat") << false << candidat << "" << true
                              << "Modifier Fusionner Tel Mail Courrier CV AO Imprimer";
  }
  void menuProspect() {
    QFETCH(bool, selection);
    QFETCH(QVariantMap, fiche);
    QFETCH(QString, mailFax);
    QFETCH(bool, droit);
    QFETCH(QString, actifs);
    // The state is computed from plain values, without a menu or a window, so each row can set the
    // selection, the record, the gateway and the right separately.
    const MenuProspect m = EtatMenuProspect(selection, fiche, mailFax, droit);
    QStringList t;
    if (m.Modifier) t << "Modifier";
    if (m.Fusionner) t << "Fusionner";
    if (m.Supprimer) t << "Supprimer";
    if (m.ProspectTel) t << "Tel";
    if (m.ProspectMail) t << "Mail";
    if (m.ContactFAX) t << "Fax";
    if (m.ContactCourrier) t << "Courrier";
    if (m.OuvrirZel) t << "CV";
    if (m.SocCreerAO) t << "AO";
    if (m.ImprimerProspect) t << "Imprimer";
    QCOMPARE(t.join(QLatin1Char(' ')), actifs);
    // These two stay enabled in all the rows, even without the right, so they are checked apart
    // and left out of the expected text.
    QVERIFY(m.CategorieSoc && m.NewCat);
  }

  void coches_data() {
    QTest::addColumn<QString>("reglage");
    QTest::addColumn<bool>("alertes");
    // The value expected is a place in the menu, not the setting: "5" is entry 1 of the alert menu
    // but entry 2 of the mail menu.
    QTest::addColumn<int>("entree");  // -2: not a number, the marks stay
    QTest::newRow("toutes") << "100" << true << 3;
    QTest::newRow("du jour") << "1" << true << 0;
    QTest::newRow("défaut alertes") << "5" << true << 1;
    // A number that no entry offers gives -1, a different answer from a text that is not a number.
    QTest::newRow("valeur hors menu") << "7" << true << -1;
    QTest::newRow("pas un nombre") << "cinq" << true << -2;
    QTest::newRow("mails défaut") << "0" << false << 0;
    QTest::newRow("veille") << " 1 " << false << 1;
    QTest::newRow("5 jours") << "5" << false << 2;
  }
  void coches() {
    QFETCH(QString, reglage);
    QFETCH(bool, alertes);
    QFETCH(int, entree);
    const std::optional<int> i =
        alertes ? EntreeCochee(reglage, ValeursMenuSY.data(), int(ValeursMenuSY.size()))
                : EntreeCochee(reglage, ValeursMenuMR.data(), int(ValeursMenuMR.size()));
    // An empty optional becomes -2 so that it cannot be confused with -1, which is a real answer.
    QCOMPARE(i.value_or(-2), entree);
  }

  // The change falls between 4 and 5: the first gives "Saisie", the second an empty text.
  void dejaVu() {
    QCOMPARE(DejaVuApresChargement(4), QStringLiteral("Saisie"));
    QCOMPARE(DejaVuApresChargement(5), QString());
  }

  // The sets: one entry per company; removing touches only the due actions.
  void ensembles() {
    Support::Environnement env;
    // The sets are shared by the whole program and reached by reference through ensembles(), so
    // the test empties them before counting on their content.
    ReinitAlertes();
    AjoutAlerte(12);
    AjoutAlerte(12);
    // AjoutAlerte fills the mail set, in spite of its name; the set of due actions is written
    // directly just below.
    QCOMPARE(AlertesSocietes::ensembles().mail, QSet<qint64>{12});
    AlertesSocietes::ensembles().alerte = {12, 40};
    SupprAlerte(12);
    // Removing a number that is not in the set must change nothing.
    SupprAlerte(99);
    QCOMPARE(AlertesSocietes::ensembles().alerte, QSet<qint64>{40});
    QCOMPARE(AlertesSocietes::ensembles().mail, QSet<qint64>{12});
    QVERIFY(!ARelire(AlertesSocietes::ensembles(), 200));
    QVERIFY(ARelire(AlertesSocietes::ensembles(), 199));
    ReinitAlertes();
    // After ReinitAlertes even 50000 asks for a new reading, whereas 200 did not before it: the
    // reset takes precedence over the limit.
    QVERIFY(ARelire(AlertesSocietes::ensembles(), 50000));
  }

  // The quick mode is a ceiling, not a fixed value: without it 30 stays 30, with it 30 comes down
  // to 5, and 1, already lower, stays 1.
  void modeRapide() {
    Support::Environnement env;
    Parametres::InitialiserDefauts();
    Parametres::FixerValeur(QStringLiteral("JoursAlertes"), QStringLiteral("30"));
    AppliquerModeRapide();
    QCOMPARE(JoursAlertes(), 30);
    Parametres::FixerValeur(QStringLiteral("ModeRapide"), QStringLiteral("1"));
    AppliquerModeRapide();
    // The stored setting itself is read here, which shows that the ceiling is written back to the
    // parameters and not merely applied when reading.
    QCOMPARE(Parametres::Valeur(QStringLiteral("JoursAlertes")), QStringLiteral("5"));
    Parametres::FixerValeur(QStringLiteral("JoursAlertes"), QStringLiteral("1"));
    AppliquerModeRapide();
    QCOMPARE(JoursAlertes(), 1);
    Parametres::FixerValeur(QStringLiteral("JoursMails"), QStringLiteral("x"));
    // A setting that is not a number reads as 0, which the tables below treat as mails of the
    // current day.
    QCOMPARE(JoursMails(), 0);
  }

  // The window starts at the earlier of 24 hours back and the first day of the mail window.
  void fenetre_data() {
    QTest::addColumn<int>("joursAlertes");
    QTest::addColumn<int>("joursMails");
    QTest::addColumn<QString>("debut");
    // The end is the present time moved on by the alert days plus one: from 16 March 10:00, 5 days
    // give 22 March 10:00 and 100 days give 25 June 10:00.
    QTest::addColumn<QString>("fin");
    // Midnight of the 16th is later than 24 hours back, so the start is 15 March 10:00. In the
    // next row the mail window begins on the 15th at midnight, which is earlier and wins.
    QTest::newRow("du jour") << 5 << 0 << "2026-03-15 10:00"
                             << "2026-03-22 10:00";
    QTest::newRow("veille") << 1 << 1 << "2026-03-15 00:00"
                            << "2026-03-18 10:00";
    QTest::newRow("5 jours") << 100 << 5 << "2026-03-11 00:00"
                             << "2026-06-25 10:00";
  }
  void fenetre() {
    QFETCH(int, joursAlertes);
    QFETCH(int, joursMails);
    QFETCH(QString, debut);
    QFETCH(QString, fin);
    const Fenetre f = FenetreEvenements(instant("2026-03-16 10:00"), joursAlertes, joursMails);
    QCOMPARE(f.debut, instant(debut));
    QCOMPARE(f.fin, instant(fin));
  }

  void classer_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("creation");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("joursAlertes");
    QTest::addColumn<int>("joursMails");
    QTest::addColumn<int>("marque");
    const int aucune = int(Marque::Aucune), mail = int(Marque::Mail), action = int(Marque::Action);
    QTest::newRow("action créée hier pour demain") << "2026-03-17 09:00"
                                                   << "2026-03-15 16:00"
                                                   << "Rappeler" << 1 << 0 << action;
    QTest::newRow("action exécutée")
        << "2026-03-17 09:00"
        << "2026-03-15 16:00"
        << "Rappeler. Tâche exécutée le 16/03/2026" << 1 << 0 << aucune;
    // An event dated at the very moment of its creation is a record of something done, not a task
    // to come, so it gets no mark.
    QTest::newRow("évènement consigné") << "2026-03-16 09:00"
                                        << "2026-03-16 09:00"
                                        << "Appel" << 5 << 0 << aucune;
    // The one-day row of fenetre_data ends at 10:00 on 18 March, so this date lies before the end
    // and still gets no mark: being inside the bounds read from the base is not enough.
    QTest::newRow("action hors fenêtre") << "2026-03-18 09:00"
                                         << "2026-03-10 16:00"
                                         << "Rendez-vous" << 1 << 0 << aucune;
    QTest::newRow("mail du jour") << "2026-03-16 08:00"
                                  << "2026-03-16 08:00"
                                  << "E-mail de Durand : devis" << 5 << 0 << mail;
    // 20:00 yesterday is after the window's start of 15 March 10:00, yet the mail is not marked:
    // with 0 mail days the mail must be of the current day.
    QTest::newRow("mail d'hier, du jour seulement") << "2026-03-15 20:00"
                                                    << "2026-03-15 20:00"
                                                    << "E-mail de Durand" << 5 << 0 << aucune;
    QTest::newRow("mail d'hier, depuis la veille") << "2026-03-15 08:00"
                                                   << "2026-03-15 08:00"
                                                   << "E-mail de Durand" << 5 << 1 << mail;
    // The mail word is matched with its capital. In lower case the event is judged as an action,
    // and as its date is later than its creation it is marked, although 08:00 is already past at
    // 10:00.
    QTest::newRow("casse du mot") << "2026-03-16 08:00"
                                  << "2026-03-16 07:00"
                                  << "e-mail de Durand" << 5 << 0 << action;
    // The date is later than the creation, as for an action, but the mail word decides first.
    QTest::newRow("mail planifié") << "2026-03-17 08:00"
                                   << "2026-03-16 07:00"
                                   << "E-mail de relance" << 5 << 0 << mail;
  }
  void classer() {
    QFETCH(QString, date);
    QFETCH(QString, creation);
    QFETCH(QString, detail);
    QFETCH(int, joursAlertes);
    QFETCH(int, joursMails);
    QFETCH(int, marque);
    const Fenetre f = FenetreEvenements(instant("2026-03-16 10:00"), joursAlertes, joursMails);
    Evenement e{7, Instant(instant(date)), Instant(instant(creation)), detail};
    QCOMPARE(int(Classer(e, f)), marque);
    // The same event without a company must lose its mark, whatever the row expected.
    e.numSoc = -1;
    QCOMPARE(Classer(e, f), Marque::Aucune);
  }

  void lireInstant_data() {
    QTest::addColumn<QVariant>("valeur");
    QTest::addColumn<QString>("attendu");  // empty: no instant
    QTest::newRow("texte local") << QVariant(QStringLiteral("2026-03-16 09:05:07"))
                                 << "2026-03-16 09:05:07";
    QTest::newRow("datetime") << QVariant(QDateTime(QDate(2026, 3, 16), QTime(23, 59, 59)))
                              << "2026-03-16 23:59:59";
    // A date without a time is accepted and read as midnight.
    QTest::newRow("jour seul") << QVariant(QStringLiteral("2026-03-16")) << "2026-03-16 00:00:00";
    // An impossible month is refused, not carried over into January of the next year.
    QTest::newRow("mois 13") << QVariant(QStringLiteral("2026-13-16 09:05:07")) << "";
    QTest::newRow("lettres") << QVariant(QStringLiteral("2026-0a-16 09:05:07")) << "";
    QTest::newRow("nul") << QVariant() << "";
  }
  void lireInstant() {
    QFETCH(QVariant, valeur);
    QFETCH(QString, attendu);
    const Instant i = LireInstant(valeur);
    // An invalid instant becomes a null QString, which compares equal to the empty text of the
    // rows.
    QCOMPARE(i.valide() ? QDateTime(i.jour, i.heure).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                        : QString(),
             attendu);
  }

  // The events read from the base on both engines; the sets only grow.
  void relire_data() { Support::moteurs_data(); }
  void relire() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QDateTime maintenant = Horloge::maintenant();  // 16/03/2026 10:00
    // QVERIFY inside this lambda leaves the lambda, not the test: a failed insertion is recorded
    // as a failure but the lines after the call still run.
    const auto evenement = [](qint64 numSoc, const QDateTime &date, const QDateTime &creation,
                              const QString &detail) {
      QVERIFY(
          Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), numSoc},
                                                      {QStringLiteral("DateEvenement"), date},
                                                      {QStringLiteral("DateCreationEvt"), creation},
                                                      {QStringLiteral("Detail"), detail}}) > 0);
    };
    evenement(12, maintenant.addDays(1), maintenant.addDays(-1), QStringLiteral("Rappeler"));
    // Nine days ahead is past the end of the first reading (six days ahead for 5 alert days) and
    // within the second, made with 30.
    evenement(123, maintenant.addDays(9), maintenant.addDays(-1), QStringLiteral("Relancer"));
    evenement(40, maintenant.addSecs(-3600), maintenant.addSecs(-3600),
              QStringLiteral("E-mail de Paul"));
    // Two days back: found only with "Depuis 5 jours" (24 hours back would miss it).
    evenement(41, maintenant.addDays(-2), maintenant.addDays(-2), QStringLiteral("E-mail de Léa"));
    // An event without a company is stored on purpose: -1 must never enter the sets.
    evenement(-1, maintenant.addDays(1), maintenant.addDays(-1), QStringLiteral("Sans société"));

    Ensembles e;
    // Company 77 has no event in the base, so its presence after both readings proves that Relire
    // adds to the sets without clearing them.
    e.alerte = {77};
    QString erreur;
    QVERIFY2(Relire(e, FenetreEvenements(maintenant, 5, 0), &erreur), qPrintable(erreur));
    QCOMPARE(e.alerte, (QSet<qint64>{12, 77}));
    QCOMPARE(e.mail, QSet<qint64>{40});
    QVERIFY(Relire(e, FenetreEvenements(maintenant, 30, 5), &erreur));
    QCOMPARE(e.alerte, (QSet<qint64>{12, 77, 123}));
    QCOMPARE(e.mail, (QSet<qint64>{40, 41}));

    // A base that cannot answer gives its own description.
    Sql::executer(QStringLiteral("DROP TABLE Evenements"));
    QVERIFY(!Relire(e, FenetreEvenements(maintenant, 5, 0), &erreur));
    QVERIFY(!erreur.isEmpty());
  }

  // Pictures of a tree: groups A (companies 12, 123) and B (companies 40, 41 and a contact
  // of 12).
  void images_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<qint64>>("alertes");
    QTest::addColumn<QList<qint64>>("mails");
    QTest::addColumn<QList<int>>("images");
    QTest::newRow("rien") << 1 << QList<qint64>{} << QList<qint64>{}
                          << QList<int>{6, 2, 2, 6, 2, 2, 2};
    // Company 12 is marked at both its places, so both groups take picture 7, while 123 keeps 2:
    // numbers are compared whole, not as the start of a text.
    QTest::newRow("12 seul, pas 123")
        << 1 << QList<qint64>{12} << QList<qint64>{} << QList<int>{7, 5, 2, 7, 2, 2, 5};
    // A company in both sets has a picture of its own, 10, where an action alone gives 5 and a
    // mail alone 8. Its group shows 7, the picture for an action.
    QTest::newRow("les deux, catégories")
        << 1 << QList<qint64>{40} << QList<qint64>{40} << QList<int>{6, 2, 2, 7, 10, 2, 2};
    // Same sets as the row above with mode 2: the mark leaves node 40, which keeps 2, and its
    // group takes 5 where mode 1 gave 7.
    QTest::newRow("les deux, sociétés")
        << 2 << QList<qint64>{40} << QList<qint64>{40} << QList<int>{6, 2, 2, 5, 2, 2, 2};
    // The group shows the mark of its last marked node.
    QTest::newRow("mail puis action")
        << 1 << QList<qint64>{41} << QList<qint64>{40} << QList<int>{6, 2, 2, 7, 8, 5, 2};
    QTest::newRow("action puis mail")
        << 3 << QList<qint64>{40} << QList<qint64>{41} << QList<int>{6, 2, 2, 9, 5, 8, 2};
  }
  void images() {
    QFETCH(int, mode);
    QFETCH(QList<qint64>, alertes);
    QFETCH(QList<qint64>, mails);
    QFETCH(QList<int>, images);
    // Each node is the place of its parent in this list, then its company number; a group has
    // parent -1 and number 0. Parents come before their children, and the expected pictures follow
    // the same order.
    const QList<NoeudPeint> arbre{{-1, 0}, {0, 12}, {0, 123}, {-1, 0}, {3, 40}, {3, 41}, {3, 12}};
    Ensembles e;
    e.alerte = QSet<qint64>(alertes.begin(), alertes.end());
    e.mail = QSet<qint64>(mails.begin(), mails.end());
    QCOMPARE(Images(arbre, mode, e), images);
  }
};

// This main creates no GUI application, so the test runs without a display; a rule that came to
// need a widget could not be tested here.
QTEST_GUILESS_MAIN(TstReglesProspect)
#include "tst_reglessocietes.moc"
