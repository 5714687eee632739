// The dashboard's rules on a seeded base of each engine, the clock set: the periods, the nine
// monthly indicators (with a user and a product holding an apostrophe), the key figures, the
// ranking lists, the actions per user and the map's markers and areas.
#include <QtTest>
#include <numeric>

#include "common/horloge.h"
#include "common/principale.h"
#include "companies/filtrespredefinis.h"
#include "data/chiffreaffaires.h"
#include "data/sql.h"
#include "reports/statcampagne.h"
#include "reports/tableaudonnees.h"
#include "reports/tableauregles.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "tableaubanc.h"

using namespace ReglesTableau;

using namespace BancTableau;

namespace {

DonneesTableau::Resultat lire(const Filtre &f) {
  return DonneesTableau::LecteurCommun()(f);
}

}  // namespace

class TstTableauRegles : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  Jeu m_jeu;

  bool ouvrir() {
    m_base.reset();
    m_env.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    Horloge::fixer(kMaintenant);
    if (!m_base->ouverte()) return false;
    m_jeu = semer();
    return true;
  }

 private slots:
  void cleanupTestCase() {
    m_base.reset();
    m_env.reset();
  }

  // The settings keep a text that names the month it counts from ("3abc" counts from March
  // and is not rewritten), and only such a text.
  void premierMoisNomme_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("nomme");
    QTest::addColumn<int>("mois");
    QTest::newRow("3") << "3" << true << 3;
    QTest::newRow("3abc") << "3abc" << true << 3;
    QTest::newRow(" 12 ") << " 12 " << true << 12;
    QTest::newRow("09") << "09" << true << 9;
    QTest::newRow("0") << "0" << false << 1;
    QTest::newRow("vide") << "" << false << 1;
    QTest::newRow("abc") << "abc" << false << 1;
    QTest::newRow("13") << "13" << false << 1;
    QTest::newRow("-3") << "-3" << false << 1;
  }
  void premierMoisNomme() {
    QFETCH(QString, texte);
    QFETCH(bool, nomme);
    QFETCH(int, mois);
    QCOMPARE(PremierMoisNomme(texte), nomme);
    QCOMPARE(PremierMois(texte), mois);
  }

  void periodes_data() {
    QTest::addColumn<QDate>("aujourdhui");
    QTest::addColumn<QString>("premierMois");
    QTest::addColumn<QDate>("exercice");
    QTest::addColumn<QDate>("debut12");
    QTest::addColumn<QString>("premiereBarre");
    QTest::newRow("15/02 mois 3: l'an passé")
        << QDate(2024, 2, 15) << "3" << QDate(2023, 3, 1) << QDate(2023, 3, 1) << "MAR";
    QTest::newRow("15/02 mois 2") << QDate(2024, 2, 15) << "2" << QDate(2024, 2, 1)
                                  << QDate(2023, 3, 1) << "MAR";
    QTest::newRow("31/03: avril, pas mai")
        << QDate(2024, 3, 31) << "1" << QDate(2024, 1, 1) << QDate(2023, 4, 1) << "AVR";
    QTest::newRow("mois 0") << QDate(2024, 6, 15) << "0" << QDate(2024, 1, 1) << QDate(2023, 7, 1)
                            << "JUIL";
    QTest::newRow("mois vide") << QDate(2024, 6, 15) << "" << QDate(2024, 1, 1) << QDate(2023, 7, 1)
                               << "JUIL";
    QTest::newRow("mois abc") << QDate(2024, 6, 15) << "abc" << QDate(2024, 1, 1)
                              << QDate(2023, 7, 1) << "JUIL";
    QTest::newRow("mois 3abc") << QDate(2024, 6, 15) << "3abc" << QDate(2024, 3, 1)
                               << QDate(2023, 7, 1) << "JUIL";
    QTest::newRow("mois 13") << QDate(2024, 6, 15) << "13" << QDate(2024, 1, 1) << QDate(2023, 7, 1)
                             << "JUIL";
    QTest::newRow("mois 9 en juin")
        << QDate(2024, 6, 15) << "9" << QDate(2023, 9, 1) << QDate(2023, 7, 1) << "JUIL";
    QTest::newRow("mois courant") << QDate(2024, 6, 15) << "6" << QDate(2024, 6, 1)
                                  << QDate(2023, 7, 1) << "JUIL";
  }
  void periodes() {
    QFETCH(QDate, aujourdhui);
    QFETCH(QString, premierMois);
    QFETCH(QDate, exercice);
    QCOMPARE(DebutExercice(aujourdhui, PremierMois(premierMois)), exercice);
    QFETCH(QDate, debut12);
    QCOMPARE(Debut12Mois(aujourdhui), debut12);
    QFETCH(QString, premiereBarre);
    QCOMPARE(LibellesMois(aujourdhui).first(), premiereBarre);
    QCOMPARE(MoisColonne(0, aujourdhui), debut12);
    QCOMPARE(MoisColonne(11, aujourdhui), QDate(aujourdhui.year(), aujourdhui.month(), 1));
  }

  void montants_data() {
    QTest::addColumn<double>("valeur");
    QTest::addColumn<QString>("texte");
    QTest::newRow("petit") << 300.5 << "300,50";
    QTest::newRow("milliers") << 2699.5 << "2\u00A0699,50";
    QTest::newRow("millions") << 1234567.0 << "1\u00A0234\u00A0567,00";
    QTest::newRow("avoir") << -2880.0 << "-2\u00A0880,00";
    QTest::newRow("avoir de centimes") << -0.5 << "-0,50";
    QTest::newRow("zéro") << 0.0 << "0,00";
  }
  void montants() {
    QFETCH(double, valeur);
    QFETCH(QString, texte);
    QCOMPARE(Montant(valeur), texte);
    QCOMPARE(ValeurMontant(texte), valeur);
  }

  void mois() {
    QCOMPARE(LibellesMois(QDate(2024, 6, 15)).join(QLatin1Char(' ')),
             QStringLiteral("JUIL AOÛT SEP OCT NOV DÉC JAN FÉV MAR AVR MAI JUIN"));
    QCOMPARE(PeriodeInfobulle(QDate(2024, 6, 1)), QStringLiteral("Juin 2024"));
    QCOMPARE(PeriodeInfobulle(QDate(2023, 8, 1)), QStringLiteral("Août 2023"));
    QCOMPARE(PositionMois(6, 6), 12);
    QCOMPARE(PositionMois(7, 6), 1);
    QCOMPARE(PositionExercice(1, 6), 7);
    QCOMPARE(Colonne(0, 600), 0);
    QCOMPARE(Colonne(599.9, 600), 11);
    QCOMPARE(Colonne(600, 600), 11);  // the very right edge
    const QDateTime ref(QDate(2024, 3, 10), QTime(9, 0));
    QCOMPARE(IndiceMois(ref, QDateTime(QDate(2024, 3, 31), QTime(23, 0))), 12);
    QCOMPARE(IndiceMois(ref, QDateTime(QDate(2024, 2, 1), QTime(0, 0))), 11);
    QCOMPARE(IndiceMois(ref, QDateTime(QDate(2023, 4, 1), QTime(0, 0))), 1);
    QCOMPARE(IndiceMois(ref, QDateTime(QDate(2023, 3, 20), QTime(0, 0))), 0);
    QCOMPARE(IndiceMois(ref, QDateTime(QDate(2024, 4, 2), QTime(0, 0))), 13);
    QCOMPARE(IndiceMois(ref, QDateTime()), -1);
    QCOMPARE(MoisColonne(0, QDate(2024, 3, 10)), QDate(2023, 4, 1));
  }

  void indicateurs_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("utilisateur");
    QTest::addColumn<QString>("produit");
    // Values of positions 1 to 12, then the twelve months' total and the year's (from January).
    QTest::addColumn<QList<qint64>>("valeurs");
    QTest::addColumn<qint64>("total1an");
    QTest::addColumn<qint64>("totalEx");
    using L = QList<qint64>;
    const QString tous = QStringLiteral("Tous");
    // Delta, a client from 3 July (next month), is no client of July one year back.
    Support::lignesMoteurs("0 nouveaux clients", 0, tous, tous,
                           L{2, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1}, qint64(5), qint64(2));
    Support::lignesMoteurs("0 client d'un utilisateur à apostrophe", 0, QStringLiteral("O'Brien"),
                           QStringLiteral("Table"), L{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0},
                           qint64(1), qint64(1));
    Support::lignesMoteurs("1 CV", 1, tous, tous, L{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0}, qint64(2),
                           qint64(2));
    Support::lignesMoteurs("1 CV d'un utilisateur", 1, QStringLiteral("Anne"), tous,
                           L{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, qint64(1), qint64(1));
    // The invoice of November is cancelled: it counts in no amount (data/chiffreaffaires.h);
    // June's credit note of 2,50, which cancels no invoice, is subtracted.
    Support::lignesMoteurs("2 montant factures", 2, tous, tous,
                           L{0, 0, 0, 0, 0, 0, 0, 1500, 0, 0, 100, -2}, qint64(1598), qint64(1598));
    Support::lignesMoteurs("2 produit à apostrophe", 2, tous, QStringLiteral("Chaise d'écolier"),
                           L{0, 0, 0, 0, 0, 0, 0, 1200, 0, 0, 0, 0}, qint64(1200), qint64(1200));
    Support::lignesMoteurs("2 utilisateur à apostrophe", 2, QStringLiteral("O'Brien"), tous,
                           L{0, 0, 0, 0, 0, 0, 0, 300, 0, 0, 0, 0}, qint64(300), qint64(300));
    Support::lignesMoteurs("3 nombre factures", 3, tous, tous,
                           L{0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 1, 0}, qint64(3), qint64(3));
    // A credit note is no proposal.
    Support::lignesMoteurs("4 montant propositions", 4, tous, tous,
                           L{0, 0, 0, 0, 0, 0, 0, 0, 1501, 0, 0, 0}, qint64(1501), qint64(1501));
    Support::lignesMoteurs("5 nombre propositions", 5, tous, tous,
                           L{0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}, qint64(2), qint64(2));
    Support::lignesMoteurs("6 moyenne factures", 6, tous, tous,
                           L{0, 0, 0, 0, 0, 0, 0, 750, 0, 0, 100, 0}, qint64(850), qint64(850));
    Support::lignesMoteurs("7 moyenne propositions", 7, tous, tous,
                           L{0, 0, 0, 0, 0, 0, 0, 0, 750, 0, 0, 0}, qint64(750), qint64(750));
    Support::lignesMoteurs("8 durée moyenne", 8, tous, tous,
                           L{106, 0, 0, 30, 0, 0, 20, 0, 0, 0, 0, 29}, qint64(185), qint64(49));
  }
  void indicateurs() {
    QVERIFY2(ouvrir(), m_base->erreur());
    QFETCH(int, option);
    QFETCH(QString, utilisateur);
    QFETCH(QString, produit);
    const Filtre f = RequeteIndicateur(option, {utilisateur, produit},
                                       Debut12Mois(kMaintenant.date()), kMaintenant);
    const DonneesTableau::Resultat r = lire(f);
    QVERIFY2(r.ok, qPrintable(f.sql()));
    const Serie s = LireSerie(r.lignes, 6, PositionExercice(1, 6));
    QVERIFY(s.complete);
    QFETCH(QList<qint64>, valeurs);
    QCOMPARE(QList<qint64>(s.valeurs.begin(), s.valeurs.end()), valeurs);
    QTEST(s.total1an, "total1an");
    QTEST(s.totalEx, "totalEx");
    // The totals are the sums of the bars' values (the year's months from January on).
    QCOMPARE(s.total1an, std::accumulate(valeurs.begin(), valeurs.end(), qint64(0)));
    QCOMPARE(s.totalEx, std::accumulate(valeurs.begin() + 6, valeurs.end(), qint64(0)));
    // The bars: the tallest month full height, the months at 0 or below flat.
    const std::array<double, 12> h = Hauteurs(s.valeurs);
    const qint64 max = *std::max_element(s.valeurs.begin(), s.valeurs.end());
    for (int i = 0; i < 12; ++i) {
      if (s.valeurs[i] <= 0)
        QCOMPARE(h[i], 0.0);
      else
        QCOMPARE(h[i], double(s.valeurs[i]) / double(max));
    }
    // Every month's detail holds the records the month's value counts (counting options).
    if (option == 0 || option == 1 || option == 3 || option == 5) {
      for (int p = 1; p <= 12; ++p) {
        const int m = (p + 6 - 1) % 12 + 1;
        const DonneesTableau::Resultat d = lire(RequeteDetailIndicateur(
            option, m, {utilisateur, produit}, Debut12Mois(kMaintenant.date()), kMaintenant));
        QVERIFY(d.ok);
        // The detail lists what the bar counts: no cancelled invoice.
        QCOMPARE(qint64(d.lignes.size()), valeurs.at(p - 1));
      }
    }
  }

  void detailIndicateur_data() { Support::moteurs_data(); }
  void detailIndicateur() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const QDate d12 = Debut12Mois(kMaintenant.date());
    // February's invoices of the product with an apostrophe: company, date, type, name.
    DonneesTableau::Resultat d = lire(RequeteDetailIndicateur(
        2, 2, {QStringLiteral("Tous"), QStringLiteral("Chaise d'écolier")}, d12, kMaintenant));
    QVERIFY(d.ok);
    QCOMPARE(d.lignes.size(), 1);
    QCOMPARE(d.lignes.first().at(0).toLongLong(), m_jeu.a);
    QCOMPARE(d.lignes.first().at(2).toString(), QStringLiteral("Facture"));
    QCOMPARE(d.lignes.first().at(3).toString(), QStringLiteral("Alpha"));
    // Option 1 counts candidates: its detail lists them (May: Paul's and Anne's), not the
    // companies created in the month.
    d = lire(RequeteDetailIndicateur(1, 5, {}, d12, kMaintenant));
    QVERIFY(d.ok);
    QCOMPARE(d.lignes.size(), 2);
    QCOMPARE(d.lignes.first().at(2).toString(), QStringLiteral("Martin"));
    d = lire(RequeteDetailIndicateur(1, 5, {QStringLiteral("Anne"), {}}, d12, kMaintenant));
    QCOMPARE(d.lignes.size(), 1);
    QCOMPARE(lire(RequeteDetailIndicateur(1, 6, {}, d12, kMaintenant)).lignes.size(), 0);
    // A client of next month is in no month's detail; one in the trash neither.
    QCOMPARE(lire(RequeteDetailIndicateur(0, 7, {}, d12, kMaintenant)).lignes.size(), 2);
  }

  void chiffresCles_data() { Support::moteurs_data(); }
  void chiffresCles() {
    QVERIFY2(ouvrir(), m_base->erreur());
    // A candidate's own record and a company in the trash are no new companies, nor clients.
    QVERIFY(societe(QStringLiteral("PARTICULIER CAMILLE MOREAU"),
                    {{QStringLiteral("DateCreation"), dh("2024-06-02 00:00")},
                     {QStringLiteral("Categorie"), QStringLiteral("CANDIDATS")}}) > 0);
    QVERIFY(societe(QStringLiteral("Supprimée"),
                    {{QStringLiteral("DateCreation"), dh("2024-06-02 00:00")},
                     {QStringLiteral("DateClient"), dh("2024-06-03 00:00")},
                     {QStringLiteral("Categorie"), QStringLiteral("Corbeille Trash")}}) > 0);
    const Serie clients = LireSerie(
        lire(RequeteIndicateur(0, {}, Debut12Mois(kMaintenant.date()), kMaintenant)).lignes, 6,
        PositionExercice(1, 6));
    QCOMPARE(clients.total1an, qint64(5));
    const QList<Filtre> l =
        RequetesChiffresCles(Debut12Mois(kMaintenant.date()), DebutExercice(kMaintenant.date(), 1));
    QCOMPARE(l.size(), 6);
    QStringList textes;
    for (const Filtre &f : l) {
      const DonneesTableau::Resultat r = lire(f);
      QVERIFY2(r.ok && r.lignes.size() == 1, qPrintable(f.sql()));
      textes << TexteChiffre(r.lignes.first().first()).value_or(QStringLiteral("?"));
    }
    // New companies (12 months, year: the one created on 1 January at midnight counts),
    // turnover (the cancelled invoice left out, the credit note of 2,50 that cancels none
    // subtracted), receivables (the whole total of an invoice paid in part; one never paid
    // counts too; the credit note of 2,50 not paid back deducted: 1 297,50, half to even).
    QCOMPARE(textes,
             (QStringList{"5", "4", "1\u00A0598", "1\u00A0598", "1\u00A0298", "1\u00A0298"}));
    QCOMPARE(CiblesChiffresCles()[0], 1);
    QCOMPARE(CiblesChiffresCles()[5], 8);
    // A sum over no invoice keeps the previous caption.
    const DonneesTableau::Resultat vide =
        lire(RequetesChiffresCles(QDate(2030, 1, 1), QDate(2030, 1, 1)).at(2));
    QVERIFY(vide.ok);
    QVERIFY(!TexteChiffre(vide.lignes.first().first()).has_value());
    QCOMPARE(TexteChiffre(QVariant(1200.5)).value(), QStringLiteral("1\u00A0200"));
    QCOMPARE(TexteChiffre(QVariant(1201.5)).value(), QStringLiteral("1\u00A0202"));
    // The key figures' prints: rolling turnover and receivables; nothing for the others.
    const Impression ca = ImpressionChiffre(1, kMaintenant);
    QCOMPARE(ca.titre, QStringLiteral("Chiffre d affaire 365 jours glissants"));
    DonneesTableau::Resultat r = lire(ca.requete);
    QVERIFY(r.ok);
    // F1, F2, F7 (30 June 2023), F8 and the credit note that cancels none: not the cancelled F3
    QCOMPARE(r.lignes.size(), 5);
    const Impression cr = ImpressionChiffre(8, kMaintenant);
    QCOMPARE(cr.titre, QStringLiteral("Créances clients"));
    r = lire(cr.requete);
    QVERIFY(r.ok);
    // F1, F8 and the credit note of 2,50 not paid back, as the figure counts them.
    QCOMPARE(r.lignes.size(), 3);
    // Nothing paid prints 0, stored as no amount (F8, the credit note).
    double du = 0;
    for (const QVariantList &l : std::as_const(r.lignes)) {
      QVERIFY(!l.at(6).isNull());
      QCOMPARE(l.at(6).toDouble(), l.at(4).toDouble() == 1200.5 ? 400.0 : 0.0);
      du += l.at(4).toDouble();
    }
    QCOMPARE(du, 1200.5 + 100 - 2.5);
    QVERIFY(ImpressionChiffre(5, kMaintenant).titre.isEmpty());
    QVERIFY(lire(RequeteElementsFinanciers()).ok);
    QCOMPARE(lire(RequeteElementsFinanciers()).lignes.size(), 8);
  }

  // What counts as turnover, on every path that sums finance documents: a quote made an
  // invoice of 1 921,19 then credited (the credit note made from it names it and cancels it),
  // and an invoice of 3 196,62. Each figure gives 3 197 (or its rows the second invoice only),
  // none the credited company nor the cancelled lines; the credited company is no client. With
  // a credit note of 196,62 typed by hand (naming no invoice) the sums give 3 000, the debts
  // too: it is subtracted once, the linked one never; the same when that credit note was
  // stored with positive amounts (typed so before the type decided the sign): the type decides
  // it in every sum, every detail row and every print row. The same again when the payer also
  // has a cancelled invoice of that total with its own credit note: the cancelled invoice
  // stands for the credit note made for it alone, and the one typed by hand is still
  // subtracted. (tst_chiffresfinance writes such cases through the finance window's record.)
  void chiffreAffairesChaqueChemin_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<bool>("avoirLibre");
    QTest::addColumn<bool>("avoirPositif");
    QTest::addColumn<bool>("autreAnnulee");
    for (const char *c :
         {"chiffre 12 mois", "chiffre exercice", "créances", "série montant", "série moyenne",
          "série nombre", "détail du mois", "top clients", "top produits", "impression chiffre",
          "impression créances", "propositions", "campagne factures", "campagne devis",
          "filtre clients en créance", "nouveaux clients"})
      for (const int cas : {0, 1, 2, 3})
        Support::lignesMoteurs((QByteArray(c) + (cas == 0   ? " avoir lié"
                                                 : cas == 1 ? " avoir libre"
                                                 : cas == 2 ? " avoir libre positif"
                                                            : " avoir libre d'un total annulé"))
                                   .constData(),
                               QString::fromUtf8(c), cas > 0, cas == 2, cas == 3);
  }
  void chiffreAffairesChaqueChemin() {
    QFETCH(QString, chemin);
    QFETCH(bool, avoirLibre);
    QFETCH(bool, avoirPositif);
    QFETCH(bool, autreAnnulee);
    m_base.reset();
    m_env.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    Horloge::fixer(kMaintenant);
    const auto client = QVariantMap{{QStringLiteral("DateCreation"), dh("2024-01-01 00:00")},
                                    {QStringLiteral("DateClient"), dh("2024-05-03 09:00")},
                                    {QStringLiteral("Categorie"), QStringLiteral("CLIENT")}};
    const qint64 credite = societe(QStringLiteral("CREDITEE"), client);
    const qint64 payeur = societe(QStringLiteral("PAYEUR"), client);
    const auto ligne = [](const char *article, double montant) {
      return QVariantMap{{QStringLiteral("Article1"), QString::fromLatin1(article)},
                         {QStringLiteral("Montant1"), montant},
                         {QStringLiteral("Quantite1"), 1}};
    };
    QVariantMap devis = ligne("Audit", 1921.19);
    devis.insert(QStringLiteral("Etat"), QStringLiteral("Accepté"));
    finance(credite, QStringLiteral("Devis"), "2024-05-02 09:00", 1921.19, devis);
    QVariantMap annulee = ligne("Audit", 1921.19);
    annulee.insert(QStringLiteral("Etat"), QStringLiteral("Annulée"));
    const qint64 facture =
        finance(credite, QStringLiteral("Facture"), "2024-05-03 09:00", 1921.19, annulee);
    // The credit note made from it names it in its payment terms.
    QVariantMap lie = ligne("Audit", -1921.19);
    lie.insert(QStringLiteral("Conditions"), ChiffreAffaires::LienAvoir(credite, facture));
    finance(credite, QStringLiteral("Avoir"), "2024-05-04 09:00", -1921.19, lie);
    QVariantMap bonne = ligne("Conseil", 3196.62);
    bonne.insert(QStringLiteral("Etat"), QStringLiteral("Non réglé"));
    finance(payeur, QStringLiteral("Facture"), "2024-05-05 09:00", 3196.62, bonne);
    if (autreAnnulee) {
      // The payer also had an invoice of the free credit note's total cancelled by its own
      // credit note: that cancelled invoice stands for one credit note, never for both.
      QVariantMap autre = ligne("Conseil", 196.62);
      autre.insert(QStringLiteral("Etat"), QStringLiteral("Annulée"));
      const qint64 autreFacture =
          finance(payeur, QStringLiteral("Facture"), "2024-05-05 10:00", 196.62, autre);
      QVariantMap sienne = ligne("Conseil", -196.62);
      sienne.insert(QStringLiteral("Conditions"), ChiffreAffaires::LienAvoir(payeur, autreFacture));
      finance(payeur, QStringLiteral("Avoir"), "2024-05-05 11:00", -196.62, sienne);
    }
    if (avoirLibre) {
      const double signe = avoirPositif ? 1 : -1;
      QVariantMap geste = ligne("Conseil", signe * 196.62);
      geste.insert(QStringLiteral("Objet"), QStringLiteral("Geste commercial"));
      finance(payeur, QStringLiteral("Avoir"), "2024-05-06 09:00", signe * 196.62, geste);
    }
    // The campaign reached both companies the day before.
    for (const qint64 soc : {credite, payeur})
      evenement(soc, QStringLiteral("Paul"), "2024-05-01 09:00",
                QStringLiteral("(CPG7) Envoi réussi"));

    const QDate d12 = Debut12Mois(kMaintenant.date());
    const auto premier = [](const Filtre &f) {
      const DonneesTableau::Resultat r = lire(f);
      return r.ok && !r.lignes.isEmpty() ? r.lignes.first().value(0) : QVariant(u"?"_qs);
    };
    const auto serie = [&](int option) {
      return LireSerie(lire(RequeteIndicateur(option, {}, d12, kMaintenant)).lignes, 6,
                       PositionExercice(1, 6))
          .total1an;
    };
    const auto societes = [](const DonneesTableau::Resultat &r, int colonne) {
      QSet<qint64> s;
      for (const QVariantList &l : r.lignes) s << l.value(colonne).toLongLong();
      return s;
    };
    const QSet<qint64> seul{payeur};
    // The turnover, as the key figures, the bars and the tops show it.
    const QString chiffre = avoirLibre ? u"3\u00A0000"_qs : u"3\u00A0197"_qs;
    const qint64 entier = avoirLibre ? 3000 : 3197;
    const QString montant = avoirLibre ? u"3\u00A0000,00"_qs : u"3\u00A0196,62"_qs;
    StatCampagne::Campagne campagne{QStringLiteral("7"), QStringLiteral("01/05/2024 08:00:00"),
                                    QStringLiteral("Mailing"), QStringLiteral("2")};
    const StatCampagne::Requetes rc = StatCampagne::Construire(campagne);
    const QList<Filtre> cles = RequetesChiffresCles(d12, DebutExercice(kMaintenant.date(), 1));
    if (chemin == u"chiffre 12 mois"_qs) {
      QCOMPARE(TexteChiffre(premier(cles.at(2))).value_or(u"?"_qs), chiffre);
    } else if (chemin == u"chiffre exercice"_qs) {
      QCOMPARE(TexteChiffre(premier(cles.at(3))).value_or(u"?"_qs), chiffre);
    } else if (chemin == u"créances"_qs) {
      // What clients owe is the unpaid invoices less the credit notes not paid back.
      QCOMPARE(TexteChiffre(premier(cles.at(4))).value_or(u"?"_qs), chiffre);
    } else if (chemin == u"série montant"_qs) {
      QCOMPARE(serie(2), entier);
    } else if (chemin == u"série moyenne"_qs) {
      QCOMPARE(serie(6), qint64(3197));  // the average invoice: a credit note is no invoice
    } else if (chemin == u"série nombre"_qs) {
      QCOMPARE(serie(3), qint64(1));
    } else if (chemin == u"détail du mois"_qs) {
      const DonneesTableau::Resultat r = lire(RequeteDetailIndicateur(2, 5, {}, d12, kMaintenant));
      QCOMPARE(societes(r, 0), seul);
      QCOMPARE(r.lignes.size(), avoirLibre ? 2 : 1);
      // The credit note's row shows it deducted, as the sum counts it.
      if (avoirLibre) QCOMPARE(r.lignes.last().at(5).toDouble(), -196.62);
    } else if (chemin == u"top clients"_qs) {
      const QList<LigneTop> t = TopClients(lire(RequeteTopClients(kMaintenant)).lignes);
      QCOMPARE(t.size(), 1);
      QCOMPARE(t.first().texte, u"PAYEUR"_qs);
      QCOMPARE(t.first().montant, montant);
    } else if (chemin == u"top produits"_qs) {
      const QList<LigneTop> t = TopProduits(lire(RequeteTopProduits()).lignes);
      QCOMPARE(t.size(), 1);
      QCOMPARE(t.first().texte, u"Conseil"_qs);
      QCOMPARE(t.first().montant, montant);
    } else if (chemin == u"impression chiffre"_qs) {
      const DonneesTableau::Resultat r = lire(ImpressionChiffre(0, kMaintenant).requete);
      QCOMPARE(r.lignes.size(), avoirLibre ? 2 : 1);
      // The printed rows' totals with their type's sign: the sheet adds up to the figure.
      double somme = 0;
      for (const QVariantList &l : r.lignes) somme += l.at(4).toDouble();
      QCOMPARE(somme, avoirLibre ? 3000.0 : 3196.62);
    } else if (chemin == u"impression créances"_qs) {
      QCOMPARE(lire(ImpressionChiffre(3, kMaintenant).requete).lignes.size(), avoirLibre ? 2 : 1);
    } else if (chemin == u"propositions"_qs) {
      QCOMPARE(serie(4), qint64(1921));  // the quote alone: a credit note is no proposal
    } else if (chemin == u"campagne factures"_qs) {
      QCOMPARE(premier(rc.montantFactures).toDouble(), avoirLibre ? 3000.0 : 3196.62);
      QCOMPARE(premier(rc.nbFactures).toLongLong(), 1);
    } else if (chemin == u"campagne devis"_qs) {
      QCOMPARE(premier(rc.montantDevis).toDouble(), 1921.19);
      QCOMPARE(premier(rc.nbDevis).toLongLong(), 1);
    } else if (chemin == u"filtre clients en créance"_qs) {
      const Filtre f =
          FiltresPredefinis::Condition(FiltresPredefinis::ClientsEnCreance, kMaintenant);
      QSqlQuery q = Sql::executerFiltre(QStringLiteral("SELECT Num FROM Societes"), f, {});
      QSet<qint64> trouvees;
      while (q.next()) trouvees << q.value(0).toLongLong();
      QCOMPARE(trouvees, seul);
    } else if (chemin == u"nouveaux clients"_qs) {
      // "Clients": the company whose only invoice was credited is none.
      QCOMPARE(serie(0), qint64(1));
      QCOMPARE(societes(lire(RequeteDetailIndicateur(0, 5, {}, d12, kMaintenant)), 0), seul);
    } else {
      QFAIL("chemin inconnu");
    }
  }

  void tops_data() { Support::moteurs_data(); }
  void tops() {
    QVERIFY2(ouvrir(), m_base->erreur());
    DonneesTableau::Resultat r = lire(RequeteTopProduits());
    QVERIFY(r.ok);
    const QList<LigneTop> produits = TopProduits(r.lignes);
    QCOMPARE(produits.size(), 2);
    // The article as stored (one apostrophe); the cancelled invoice's line left out.
    QCOMPARE(produits.at(0).texte, QStringLiteral("Chaise d'écolier"));
    QCOMPARE(produits.at(0).montant, QStringLiteral("1\u00A0000,00"));
    QCOMPARE(produits.at(1).texte, QStringLiteral("Table"));
    QCOMPARE(produits.at(1).montant, QStringLiteral("300,50"));
    r = lire(RequeteTopClients(kMaintenant));
    QVERIFY(r.ok);
    const QList<LigneTop> clients = TopClients(r.lignes);
    QCOMPARE(clients.size(), 2);
    QCOMPARE(clients.at(0).texte, QStringLiteral("Alpha"));
    QCOMPARE(clients.at(0).montant, QStringLiteral("2\u00A0199,50"));
    QCOMPARE(NumSocDeCle(clients.at(0).cle), m_jeu.a);
    QCOMPARE(clients.at(1).texte, QStringLiteral("Beta l'Ancienne"));
    QCOMPARE(clients.at(1).montant, QStringLiteral("397,50"));  // less its credit note
    // A line whose article and total equal another line's still counts.
    finance(m_jeu.c, QStringLiteral("Facture"), "2022-01-10 09:00", 200,
            {{QStringLiteral("Article2"), QStringLiteral("Table")},
             {QStringLiteral("Montant2"), 100},
             {QStringLiteral("Quantite2"), 2}});
    r = lire(RequeteTopProduits());
    QVERIFY(r.ok);
    QCOMPARE(TopProduits(r.lignes).at(1).montant, QStringLiteral("500,50"));
  }

  void ajouterProduit() {
    QList<LigneTop> l;
    AjouterProduit(l, 0, QStringLiteral("Chaise"), 1000);
    AjouterProduit(l, 1, QStringLiteral("  "), 5);
    AjouterProduit(l, 2, QStringLiteral("CHAISE"), 10);
    AjouterProduit(l, 3, QStringLiteral("Chaise"), 250.5);
    QCOMPARE(l.size(), 2);
    QCOMPARE(l.at(0).montant, QStringLiteral("1\u00A0250,50"));
    QCOMPARE(l.at(1).texte, QStringLiteral("CHAISE"));
    QCOMPARE(l.at(1).cle, QStringLiteral("n2"));
    QCOMPARE(NumSocDeCle(QStringLiteral("n-1n4")), qint64(-1));
    QCOMPARE(NumSocDeCle(QStringLiteral("n125n3")), qint64(125));
  }

  void actions_data() { Support::moteurs_data(); }
  void actions() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const QString anne = QStringLiteral("Anne d'Arc");
    const QString tel = QStringLiteral("Contact téléphonique");
    semerActions(m_jeu);
    const DonneesTableau::Resultat r = lire(RequeteActions(anne, kMaintenant));
    QVERIFY(r.ok);
    const std::array<int, 13> c = CompterActions(r.lignes, {tel}, kMaintenant);
    std::array<int, 13> attendu{};
    attendu[0] = 1;   // twelve months back: counted, no bar
    attendu[7] = 1;   // January
    attendu[12] = 2;  // June, one planned later in the month; July's is left out
    QCOMPARE(c, attendu);
    QCOMPARE(EchelleActions(c), 10);
    QCOMPARE(CompterActions(r.lignes, {}, kMaintenant), (std::array<int, 13>{}));
    std::array<int, 13> beaucoup{};
    beaucoup[3] = 25;
    QCOMPARE(EchelleActions(beaucoup), 25);
    // June's detail: the user's three June events; the print: those tied to a company.
    DonneesTableau::Resultat d = lire(RequeteDetailActions(anne, 6, 2024));
    QVERIFY(d.ok);
    QCOMPARE(d.lignes.size(), 3);
    d = lire(RequeteImpressionActions(anne, 6, 2024));
    QVERIFY(d.ok);
    QCOMPARE(d.lignes.size(), 2);
    QCOMPARE(d.lignes.first().at(0).toString(), QStringLiteral("Beta l'Ancienne"));
  }

  void carte_data() { Support::moteurs_data(); }
  void carte() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const auto cp = [](const char *nom, const char *code, const char *categorie,
                       const char *ville) {
      societe(QString::fromLatin1(nom),
              {{QStringLiteral("CP"), QString::fromLatin1(code)},
               {QStringLiteral("Categorie"), QString::fromLatin1(categorie)},
               {QStringLiteral("Ville"), QString::fromLatin1(ville)}});
    };
    cp("Paris Client", "75011", "CLIENT", "Paris");
    cp("Paris Piste", "75012", "Piste", "Paris");
    cp("Creteil", "94000", "Piste", "Creteil");
    cp("Lux", "LU123", "Piste", "Luxembourg");
    cp("Ajaccio", "20000", "Piste", "Ajaccio");
    cp("Bordeaux", "33000", "Piste", "Bordeaux");
    cp("Versailles", "78000", "CLIENT", "Versailles");
    // Neither the trash nor a candidate's own record is plotted or listed, as the key figures
    // leave them out.
    cp("Supprimee", "31000", "Corbeille Trash", "Toulouse");
    cp("PARTICULIER DUPONT Jean", "69003", "CANDIDATS", "Lyon");
    cp("Lille Client", "59000", "CLIENT", "Lille");
    const DonneesTableau::Resultat r = lire(RequeteCarte());
    QVERIFY(r.ok);
    QCOMPARE(r.lignes.size(), 8);
    for (const QVariantList &l : r.lignes) {
      QVERIFY(!l.at(0).toString().startsWith(QLatin1String("31")));
      QVERIFY(!l.at(0).toString().startsWith(QLatin1String("69")));
    }
    QRandomGenerator g(42);
    const QList<Marqueur> m = PlacerMarqueurs(r.lignes, g);
    QCOMPARE(m.size(), 7);  // no place for 20
    int clients = 0;
    for (const Marqueur &k : m) {
      clients += k.client;
      QVERIFY(k.x >= 3 && k.x < 15 && k.y >= 4 && k.y < 14);
    }
    QCOMPARE(clients, 3);
    // The same seed places the markers alike.
    QRandomGenerator g2(42);
    const QList<Marqueur> m2 = PlacerMarqueurs(r.lignes, g2);
    QCOMPARE(m2.first().x, m.first().x);
    // Areas' detail: the companies of every area of the cell, by town.
    DonneesTableau::Resultat d = lire(RequeteDetailCarte({QStringLiteral("94")}));
    QVERIFY(d.ok);
    QCOMPARE(d.lignes.size(), 1);
    QCOMPARE(d.lignes.first().at(3).toString(), QStringLiteral("Creteil"));
    d = lire(RequeteDetailCarte(ZoneCase(9, 7).codes));
    QVERIFY(d.ok);
    QCOMPARE(d.lignes.size(), 4);
    QCOMPARE(d.lignes.first().at(3).toString(), QStringLiteral("Creteil"));
    QCOMPARE(d.lignes.last().at(3).toString(), QStringLiteral("Versailles"));
    d = lire(RequeteDetailCarte(ZoneCase(13, 6).codes));
    QCOMPARE(d.lignes.size(), 1);
    // The cell of Lille's marker lists Lille.
    d = lire(RequeteDetailCarte(ZoneCase(9, 4).codes));
    QVERIFY(d.ok);
    QCOMPARE(d.lignes.size(), 1);
    QCOMPARE(d.lignes.first().at(3).toString(), QStringLiteral("Lille"));
    // The trash and the candidates' own records are not listed either.
    d = lire(RequeteDetailCarte({QStringLiteral("31"), QStringLiteral("69")}));
    QVERIFY(d.ok);
    QCOMPARE(d.lignes.size(), 0);
  }

  void marqueursPlafond() {
    QList<QVariantList> l;
    for (int i = 0; i < 400; ++i) l << QVariantList{QStringLiteral("33000"), QStringLiteral("X")};
    QRandomGenerator g(1);
    const QList<Marqueur> m = PlacerMarqueurs(l, g);
    QCOMPARE(m.size(), 299);
    // The hundredth and later scatter over 120 twips of the 170 of a cell.
    for (const Marqueur &k : m) QVERIFY(k.x >= 6.15 && k.x <= 6.15 + 120.0 / 170.0);
  }

  void zones_data() {
    QTest::addColumn<int>("colonne");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("periode");
    QTest::addColumn<QString>("codes");
    // A cell shared by several areas names them all: each marker's area is among them.
    QTest::newRow("Paris et sa région") << 9 << 7 << "Ile de France"
                                        << "Ile de France"
                                        << "75 77 78 91 92 93 94";
    QTest::newRow("60 et 95") << 9 << 6 << "Départements :60, 95"
                              << "Oise (60), Val-d’Oise (95)"
                              << "60 95";
    QTest::newRow("Lille: 59 et 62") << 9 << 4 << "Départements :59, 62"
                                     << "Nord (59), Pas-de-Calais (62)"
                                     << "59 62";
    QTest::newRow("57 et LU") << 13 << 6 << "Départements :57, LU"
                              << "Moselle (57), Luxembourg"
                              << "57 LU";
    QTest::newRow("1S et CH") << 14 << 10 << "Départements :1S, CH"
                              << "Suisse"
                              << "1S CH";
    QTest::newRow("04 sans nom") << 13 << 13 << "Département :04"
                                 << ""
                                 << "04";
    QTest::newRow("Gironde") << 6 << 12 << "Département :33"
                             << "Gironde (33)"
                             << "33";
    QTest::newRow("la mer") << 0 << 0 << ""
                            << ""
                            << "";
  }
  void zones() {
    QFETCH(int, colonne);
    QFETCH(int, ligne);
    QFETCH(QString, codes);
    const Zone z = ZoneCase(colonne, ligne);
    QTEST(z.texte, "texte");
    QTEST(z.periode, "periode");
    QCOMPARE(z.codes.join(QLatin1Char(' ')), codes);
  }
};

QTEST_MAIN(TstTableauRegles)
#include "tst_tableauregles.moc"
