// Rules of the contacts without a window: the business card's bar height and rows, the
// civility kept in the remarks, the mobile kept as a fixed telephone, the job-title
// abbreviations, web links, the photo's shown size, and the contact follow-up tree.
#include <QtTest>

#include "companies/cartesvisite.h"
#include "companies/formcontactregles.h"
#include "companies/menucontact.h"
#include "companies/suivicontact.h"
#include "support/environnement.h"

// Each test calls the free functions of the contact rules with literal input and compares the
// result with a literal expected value, so no database or window takes part. The bar height is
// table driven; the other tests state their cases inline, and the last builds whole follow-up
// trees and reads their nodes by position. Tests share nothing but the environment, which is made
// anew around each of them, so they can run in any order. A failed check leaves its function at
// once, so the checks after it in that function don't run.
class TstReglesContact : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  // Qt Test calls this before each test function, and before each data row of hauteurBarre;
  // cleanup runs after each one even when it failed, so no environment outlives its test.
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanup() { m_env.reset(); }

  void hauteurBarre_data() {
    // The detail holds four values separated by line feeds: the rows put the job title in the
    // first, the mobile in the third and the mail in the fourth. A row must keep its three line
    // feeds, or a value lands in another place.
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("telSoc");
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<QString>("cp");
    QTest::addColumn<bool>("proche");
    QTest::addColumn<int>("hauteur");
    QTest::newRow("rien") << "Comptable\n\n\n"
                          << ""
                          << ""
                          << "" << false << 300;
    QTest::newRow("mail") << "\n\n\nmarc@azur.fr"
                          << ""
                          << ""
                          << "" << false << 630;
    QTest::newRow("mail avec 0") << "\n\n\nmarc0@azur.fr"
                                 << ""
                                 << ""
                                 << "" << false << 945;
    QTest::newRow("tel societe") << "\n\n\n"
                                 << "0145"
                                 << ""
                                 << "" << false << 945;
    // The three mobile rows cover the displayed form "+33(0)6" or "+33(0)7" and the national "07";
    // all expect the same 1260.
    QTest::newRow("mobile 06") << "\n\n+33(0)6 12 34 56 78\n"
                               << ""
                               << ""
                               << "" << false << 1260;
    QTest::newRow("mobile 07 affiche") << "\n\n+33(0)7 12 34 56 78\n"
                                       << ""
                                       << ""
                                       << "" << false << 1260;
    QTest::newRow("mobile 07 national") << "\n\n07 12 34 56 78\n"
                                        << ""
                                        << ""
                                        << "" << false << 1260;
    QTest::newRow("adresse") << "\n\n\n"
                             << ""
                             << "1 rue"
                             << "75011" << false << 1575;
    // The address counts only with its postcode: with "75011" the row above expects 1575, without
    // it the bar falls back to 300.
    QTest::newRow("adresse sans cp") << "\n\n\n"
                                     << ""
                                     << "1 rue"
                                     << "" << false << 300;
    // A close next card wins over everything else: mail, telephone, address and postcode are all
    // filled, which would otherwise call for a tall bar, yet 300 is expected.
    QTest::newRow("carte suivante proche") << "\n\n\nm@a.fr"
                                           << "01"
                                           << "1 rue"
                                           << "75011" << true << 300;
  }
  void hauteurBarre() {
    QFETCH(QString, detail);
    QFETCH(QString, telSoc);
    QFETCH(QString, adresse);
    QFETCH(QString, cp);
    QFETCH(bool, proche);
    QFETCH(int, hauteur);
    QCOMPARE(ReglesCartes::HauteurBarre(detail, telSoc, adresse, cp, proche), hauteur);
  }

  void lignesBarre() {
    QCOMPARE(ReglesCartes::LigneBouton(0), 1);
    QCOMPARE(ReglesCartes::LigneBouton(329), 1);
    // 0 means no button. The rows are parted by narrow gaps, and the bounds are exact: 329 is
    // still row 1, 330 is in the gap, 331 is already row 2.
    QCOMPARE(ReglesCartes::LigneBouton(330), 0);
    QCOMPARE(ReglesCartes::LigneBouton(331), 2);
    QCOMPARE(ReglesCartes::LigneBouton(650), 0);
    QCOMPARE(ReglesCartes::LigneBouton(700), 3);
    QCOMPARE(ReglesCartes::LigneBouton(990), 0);
    QCOMPARE(ReglesCartes::LigneBouton(1000), 4);
    QCOMPARE(ReglesCartes::LigneBouton(1300), 0);
    QCOMPARE(ReglesCartes::LigneBouton(1500), 5);
  }

  void chargementRegles() {
    // Civility in the remarks; a ";" past position 6 is no civility.
    ReglesContact::Chargement c = ReglesContact::DepuisLigne(
        {{"Num", 3}, {"Prenom", "Paul"}, {"Remarques", "MME;ancienne cliente"}});
    // The prefix is cut off with its ";" and its case is normalised, "MME" giving "Mme". It also
    // wins over the first name, since Paul alone gives "M.", as the next case shows.
    QCOMPARE(c.fiche.Titre, QStringLiteral("Mme"));
    QCOMPARE(c.fiche.Remarques, QStringLiteral("ancienne cliente"));
    // Here the ";" is the tenth character, so the remarks stay whole and the title comes from the
    // first name.
    c = ReglesContact::DepuisLigne(
        {{"Num", 3}, {"Prenom", "Paul"}, {"Remarques", "voir.....; plus tard"}});
    QCOMPARE(c.fiche.Titre, QStringLiteral("M."));
    QCOMPARE(c.fiche.Remarques, QStringLiteral("voir.....; plus tard"));
    // Feminine first names, and the ones that are both.
    c = ReglesContact::DepuisLigne({{"Num", 3}, {"Prenom", "Marie"}});
    QCOMPARE(c.fiche.Titre, QStringLiteral("Mme"));
    // For a first name borne by both sexes the guess is empty, whatever its case, rather than one
    // of the two titles.
    for (const char *p : {"Claude", "dominique", "Cyrille"})
      QCOMPARE(ReglesContact::CiviliteDevinee(QString::fromLatin1(p)), QString());
    // A mobile kept as the fixed telephone moves, 07 as well as 06; a filled mobile stays.
    for (const char *t : {"0612345678", "0712345678", "+33(0)7 12 34 56 78", "0033612345678"}) {
      c = ReglesContact::DepuisLigne({{"Num", 3}, {"Telephone", QString::fromLatin1(t)}});
      QVERIFY2(c.fiche.Telephone.isEmpty(), t);
      QVERIFY2(c.fiche.Mobile.startsWith(QLatin1String("+33(0)")), t);
    }
    // With the mobile already taken, the telephone stays where it is and is only spaced out; "6
    // 12" is found in "06 12 34 56 78" as well as in "+33(0)6 12 34 56 78".
    c = ReglesContact::DepuisLigne(
        {{"Num", 3}, {"Telephone", "0612345678"}, {"Mobile", "0711111111"}});
    QVERIFY(c.fiche.Telephone.contains(QLatin1String("6 12")));
    // Null columns give empty fields; the wrong-address remark.
    c = ReglesContact::DepuisLigne({{"Num", 3},
                                    {"Fonction", QVariant(QMetaType(QMetaType::QString))},
                                    {"Remarques", "Email incorrect"}});
    QVERIFY(c.fiche.Fonction.isEmpty());
    QVERIFY(c.emailIncorrect);
  }

  void reglesChamps() {
    QCOMPARE(ReglesContact::NomSaisi(QStringLiteral("durand")), QStringLiteral("DURAND"));
    // Only a name typed wholly in lower case is raised to capitals; mixed case is taken as
    // intended and kept.
    QCOMPARE(ReglesContact::NomSaisi(QStringLiteral("McDo")), QStringLiteral("McDo"));
    QCOMPARE(ReglesContact::PrenomSaisi(QStringLiteral("jean-paul")), QStringLiteral("Jean-Paul"));
    QCOMPARE(ReglesContact::FonctionSaisie(QStringLiteral("drh")),
             QStringLiteral("Directeur des Ressources Humaines"));
    // The abbreviation is expanded only when it is the whole entry, in either case; inside a
    // longer title it stays as typed.
    QCOMPARE(ReglesContact::FonctionSaisie(QStringLiteral("DRH adjoint")),
             QStringLiteral("DRH adjoint"));
    // The title shares the remarks' room: "Mme;" takes 4 characters, and with the 46 left that
    // makes 50.
    QCOMPARE(ReglesContact::LongueurMaxRemarques(QStringLiteral("Mme")), 46);
    // This is the inverse of the split DepuisLigne does on loading; without a title no ";" is
    // written.
    QCOMPARE(ReglesContact::RemarquesEcrites(QStringLiteral("Mme"), QStringLiteral("vu")),
             QStringLiteral("Mme;vu"));
    QCOMPARE(ReglesContact::RemarquesEcrites(QString(), QStringLiteral("vu")),
             QStringLiteral("vu"));
  }

  void liens() {
    // A menu item carries its caption, a run of blanks, then the address template. The empty first
    // name leaves its "+" in place, "Dupré" becomes "dupre", the apostrophe of "L'Azur" becomes
    // "+", and the template's last "+" is dropped.
    const QString item = QStringLiteral("Recherche") + QString(50, u' ') +
                         QStringLiteral("https://exemple.fr/q=#prenom#+#nom#+#raisonsociale#+");
    QCOMPARE(ReglesContact::AdresseLien(item, QStringLiteral("Dupré"), QString(),
                                        QStringLiteral("L'Azur")),
             QStringLiteral("https://exemple.fr/q=+dupre+l+azur"));
    const QString local =
        QStringLiteral("Local") + QString(50, u' ') + QStringLiteral("file:///etc/#nom#");
    // A file: address gives an empty link, so only the result's emptiness tells the caller not to
    // open anything.
    QVERIFY(ReglesContact::AdresseLien(local, QStringLiteral("X"), QString(), QString()).isEmpty());
  }

  void taillePhoto() {
    // The proportions are kept within 1460 by 1700: 3000 x 1500 is bound by its width, 1000 x 3400
    // by its height. A photo that fits both is not enlarged.
    QCOMPARE(ReglesContact::TaillePhoto(QSize(3000, 1500)), QSize(1460, 730));
    QCOMPARE(ReglesContact::TaillePhoto(QSize(1000, 3400)), QSize(500, 1700));
    QCOMPARE(ReglesContact::TaillePhoto(QSize(1200, 1200)), QSize(1200, 1200));
  }

  void skype() {
    // An identifier needs two words, joined by "_"; a single word or a telephone number gives
    // none.
    QCOMPARE(ReglesMenuContact::IdentifiantSkype(QStringLiteral("Paul Durand")),
             QStringLiteral("Paul_Durand"));
    QVERIFY(ReglesMenuContact::IdentifiantSkype(QStringLiteral("Paul")).isEmpty());
    QVERIFY(ReglesMenuContact::IdentifiantSkype(QStringLiteral("01 45 67 89 00")).isEmpty());
  }

  void arbreSuivi() {
    using SuiviContact::Evenement;
    const QDateTime jour(QDate(2026, 3, 10), QTime(9, 30));
    // No call below passes a date, so all events share the same one; the order the checks expect
    // can't come from their dates.
    const auto evt = [&](qint64 n, const QString &detail, const QDateTime &date = {}) {
      Evenement e;
      e.num = n;
      e.date = date.isValid() ? date : jour;
      e.creation = jour.addDays(-1);
      e.dateTexte = e.date.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
      e.detail = detail;
      e.utilisateur = QStringLiteral("paul");
      return e;
    };
    SuiviContact::Options o;
    o.nom = QStringLiteral("LE");
    o.prenom = QStringLiteral("Anne");
    o.largeur = 3000;
    const QList<Evenement> evts{
        evt(1, QStringLiteral("Appeler LE pour le devis")),
        evt(2, QStringLiteral("Rendez-vous avec Anne Le\r\n   \r\nRéférence interne : 123")),
        evt(3, QStringLiteral("Une ligne bien plus longue que trente caractères, Anne LE"))};
    // At this width the 24 characters of event 2's first line stay whole, while the 57 of event 3
    // are cut.
    QList<SuiviContact::Noeud> n = SuiviContact::Construire(evts, o);
    // A short name needs the first name: event 1 is not the contact's.
    QCOMPARE(n.first().cle, QStringLiteral("s2"));
    QVERIFY(n.first().gras);
    QCOMPARE(n.at(1).cle, QStringLiteral("s2 L0"));
    // The number after L is the line's place in the detail, blank lines included, hence L2 and no
    // L1.
    QCOMPARE(n.at(2).cle, QStringLiteral("s2 L2"));  // the blank line adds nothing
    QCOMPARE(n.at(2).couleur, SuiviContact::Bleu);
    QCOMPARE(n.at(1).couleur, SuiviContact::Noir);  // the last node of its line
    // The long line is cut into pieces beginning with a blank; the last one is black.
    QCOMPARE(n.at(3).cle, QStringLiteral("s3"));
    // A piece of a cut line has its blank after the line number, "s3L0 ", where a whole line has
    // it before the L, "s2 L0".
    QVERIFY(n.at(4).cle.startsWith(QLatin1String("s3L0 ")));
    QVERIFY(n.at(4).texte.startsWith(u' '));
    QCOMPARE(n.at(4).couleur, SuiviContact::NonDefinie);
    QCOMPARE(n.at(n.size() - 2).couleur, SuiviContact::Noir);
    QCOMPARE(n.last().cle, QStringLiteral("Vide"));
    QCOMPARE(n.last().texte, QStringLiteral(" "));
    // Newest first; every event when the candidate screen is in front.
    o.anteChrono = true;
    o.ecranCandidat = true;
    n = SuiviContact::Construire(evts, o);
    QCOMPARE(n.first().cle, QStringLiteral("s3"));
    QVERIFY(std::any_of(n.cbegin(), n.cend(), [](const auto &x) { return x.cle == "s1"; }));
    // The walk ends after the event that passes 1,000 nodes, the end node after it.
    QList<Evenement> beaucoup;
    // Two nodes an event: 500 events make exactly 1,000, which doesn't pass the limit, so event
    // 501 is still added and makes 1,002.
    for (int i = 1; i <= 600; ++i) beaucoup << evt(i, QStringLiteral("Anne LE"));
    o.ecranCandidat = false;
    n = SuiviContact::Construire(beaucoup, o);
    QCOMPARE(n.size(), 1003);  // 501 events of two nodes, then the end node
    // Keys, references and the quick entry's text.
    QCOMPARE(SuiviContact::NumeroEvenement(QStringLiteral("s42L3 7")), 42);
    QCOMPARE(SuiviContact::NumeroEvenement(QStringLiteral("Vide")), 0);
    QCOMPARE(SuiviContact::ReferenceMission(
                 QStringLiteral("Ajouté aux pressentis de la mission AO-12 par paul le 01/02")),
             QStringLiteral("AO-12"));
    QCOMPARE(SuiviContact::NumeroReference(QStringLiteral("Référence interne : 123")), 123);
    // The leading "@marc" stays first, and the contact's name goes between it and the text.
    QCOMPARE(SuiviContact::TexteSaisie(QStringLiteral("@marc rappeler"), QStringLiteral("Anne"),
                                       QStringLiteral("LE")),
             QStringLiteral("@marc Concernant Anne LE, rappeler"));
    QVERIFY(SuiviContact::TexteSaisie(QStringLiteral("ok"), QString(), QString()).isEmpty());
  }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file, not
// in a header.
QTEST_MAIN(TstReglesContact)
#include "tst_reglescontact.moc"
