// The company card's rules without a window: the map place, the screen layout for a size,
// the business cards' texts, the field texts of a row, the country guess, the values a save
// writes, the autosave count, and the contacts' order read on both engines.
#include <QtTest>

#include "common/horloge.h"
#include "common/telephone.h"
#include "companies/deduireregion.h"
#include "companies/dispositionfiche.h"
#include "companies/reglesfiche.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

using namespace ReglesFiche;

// Checks the card's rules as plain functions: values go in, and the texts, rectangles, flags or
// column maps that come back are compared. Qt Test runs each private slot as a test, and a slot
// whose name ends in _data fills a table first; its partner then runs once per row and reads the
// row with QFETCH or QTEST, so column names and types must match in both. The class has no fields,
// so no test depends on another. The contacts' order is the one test here that opens a database,
// created anew for each engine row.
class TstReglesFiche : public QObject {
  Q_OBJECT

 private slots:
  void dept() {
    const QList<ReglesCarte::Lieu> &d = ReglesCarte::Dept();
    // The list size and the number of distinct keys are both 104, so a duplicate key added to the
    // list would fail here even if the total were adjusted.
    QCOMPARE(d.size(), 104);
    QSet<QString> cles;
    for (const ReglesCarte::Lieu &l : d) cles.insert(l.cle);
    QCOMPARE(cles.size(), 104);
    // An item is the key followed by its column and row on the map, joined by semicolons. The
    // order counts too: 01 comes first and LU last.
    QCOMPARE(ReglesCarte::ItemsDept().first(), QStringLiteral("01;12;10"));
    QCOMPARE(ReglesCarte::ItemsDept().last(), QStringLiteral("LU;13;6"));
    // These three keys have no place on the map. The rows 20000, 25000 and 32000 of the region
    // test rely on that: they expect no cross, yet still get their postal code back as the region
    // key.
    QVERIFY(!cles.contains(QStringLiteral("20")) && !cles.contains(QStringLiteral("25")) &&
            !cles.contains(QStringLiteral("32")));
  }

  void deduireRegion_data() {
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("tel");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("ville");
    QTest::addColumn<bool>("croix");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // The region key is the postal code without blanks when the code decides the place. It stays
    // empty when a telephone, a domain or a numbered town decides.
    QTest::addColumn<QString>("cleRegion");
    QTest::newRow("cp avec blanc") << "75 011"
                                   << ""
                                   << ""
                                   << ""
                                   << "" << true << 9 << 7 << "75011";
    // A four-digit code names no French department, so the place comes from the .ch of the mail
    // address and the region key stays empty. The last row has the same kind of code with no
    // domain and expects no cross.
    QTest::newRow("cp 4 et mail .ch") << "1204"
                                      << ""
                                      << "info@geneve.ch"
                                      << ""
                                      << "Genève" << true << 14 << 10 << "";
    QTest::newRow("tel 00331") << ""
                               << "0033145678900"
                               << ""
                               << ""
                               << "" << true << 9 << 7 << "";
    // The prefix is looked for in the number as written: 00331 at the start gives the cell of
    // Paris in the row above, while the same number with blanks, or in the +33 form, gives
    // nothing.
    QTest::newRow("tel avec blancs") << ""
                                     << "00 33 1 45 67 89 00"
                                     << ""
                                     << ""
                                     << "" << false << 0 << 0 << "";
    QTest::newRow("tel +33") << ""
                             << "+33 1 45 67 89 00"
                             << ""
                             << ""
                             << "" << false << 0 << 0 << "";
    QTest::newRow("site .ch partout") << ""
                                      << ""
                                      << ""
                                      << "www.chateau-margaux.fr"
                                      << "" << true << 14 << 10 << "";
    // The mail address is read before the site: .be gives 11, 4, where the .ch of the site would
    // have given 14, 10.
    QTest::newRow("mail .be puis site .ch") << ""
                                            << ""
                                            << "a@b.be"
                                            << "www.x.ch"
                                            << "" << true << 11 << 4 << "";
    QTest::newRow("tel 00334 et mail .uk") << ""
                                           << "0033478000000"
                                           << "j@x.co.uk"
                                           << ""
                                           << "" << true << 7 << 2 << "";
    QTest::newRow("mail .lu") << ""
                              << ""
                              << "j@x.lu"
                              << ""
                              << "" << true << 13 << 6 << "";
    QTest::newRow("20000") << "20000"
                           << ""
                           << ""
                           << ""
                           << "" << false << 0 << 0 << "20000";
    QTest::newRow("25000") << "25000"
                           << ""
                           << ""
                           << ""
                           << "" << false << 0 << 0 << "25000";
    QTest::newRow("32000") << "32000"
                           << ""
                           << ""
                           << ""
                           << "" << false << 0 << 0 << "32000";
    // The code alone decides here and the town is not compared with it: 10001 is placed in
    // department 10 although the town is New York.
    QTest::newRow("10001 a l'etranger") << "10001"
                                        << ""
                                        << ""
                                        << ""
                                        << "New York" << true << 11 << 7 << "10001";
    // A town that starts with a department number wins over the postal code. 75011 alone would
    // give 9, 7, but "13 MARSEILLE" gives 12, 14 and leaves the region key empty.
    QTest::newRow("ville numerotee") << "75011"
                                     << ""
                                     << ""
                                     << ""
                                     << "13 MARSEILLE" << true << 12 << 14 << "";
    QTest::newRow("rien") << ""
                          << ""
                          << ""
                          << ""
                          << "" << false << 0 << 0 << "";
    QTest::newRow("cp de 4 sans domaine") << "1000"
                                          << ""
                                          << ""
                                          << ""
                                          << "Bruxelles" << false << 0 << 0 << "";
  }
  void deduireRegion() {
    QFETCH(QString, cp);
    QFETCH(QString, tel);
    QFETCH(QString, email);
    QFETCH(QString, site);
    QFETCH(QString, ville);
    const ReglesCarte::Region r = ReglesCarte::DeduireRegion(cp, tel, email, site, ville);
    QTEST(r.croix, "croix");
    // The cell has a meaning only with a cross. The 0, 0 in the rows without one is filler and is
    // not compared.
    if (r.croix) {
      QTEST(r.x, "x");
      QTEST(r.y, "y");
    }
    QTEST(r.cleRegion, "cleRegion");
  }

  // The layout for a size: the task-list button, the browser's limit, the finance button,
  // and a window too small for the tree.
  void disposition_data() {
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<bool>("programData");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QRect>("attendu");
    QTest::addColumn<int>("tache");  // -1: not checked
    using D = DispositionFiche::Controles;
    // Expected rectangles are built from the design positions, not typed in as numbers, so moving
    // a control in the design moves the expectation with it. What the rows fix is the arithmetic:
    // the margins, the limits and the switching points.
    const D c = DispositionFiche::Conception();
    const QRect i17 = c.value(QStringLiteral("Image17"));
    // The two widths lie on either side of the point where the task-list button appears: hidden at
    // 17999, shown at 18001. Image17 follows the right edge in both, 400 from it. The width 18000
    // itself is not covered.
    QTest::newRow("17999 sans tâches")
        << 17999 << 9000 << false << "Image17"
        << QRect(17999 - i17.width() - 400, i17.y(), i17.width(), i17.height()) << 0;
    QTest::newRow("18001 avec tâches")
        << 18001 << 9000 << false << "Image17"
        << QRect(18001 - i17.width() - 400, i17.y(), i17.width(), i17.height()) << 1;
    const QRect wb = c.value(QStringLiteral("WebBrowser1"));
    // The browser gets the window width less its left edge and 305. Adding both back to 7000 gives
    // a window in which the browser would be exactly 7000 wide, which is 1000 over its limit of
    // 6000.
    const int w7000 = 7000 + wb.x() + 305;
    QTest::newRow("navigateur limité") << w7000 << 9000 << false << "WebBrowser1"
                                       << QRect(wb.x(), wb.y(), 6000, wb.height()) << -1;
    // The outline is computed from the width before the limit: 7000 + 30 = 7030, even though the
    // browser inside it stops at 6000.
    const QRect s4 = c.value(QStringLiteral("Shape4"));
    QTest::newRow("contour pleine largeur")
        << w7000 << 9000 << false << "Shape4" << QRect(s4.x(), s4.y(), 7030, s4.height()) << -1;
    // With the ProgramData flag the limit does not apply, and the same window gives the browser
    // its full 7000.
    QTest::newRow("navigateur ProgramData")
        << w7000 << 9000 << true << "WebBrowser1" << QRect(wb.x(), wb.y(), 7000, wb.height()) << -1;
    // CadreFinance = Shape4 + 15 = W - left - 305 + 45.
    const int w6000 = 6000 - 45 + wb.x() + 305;
    // Here the browser's share of the window is 5955, the outline is 30 more, 5985, and the
    // finance frame 15 more again, exactly 6000. At that width the button is still at 4800; one
    // unit more, in the next row, puts it at 6500. The pair pins the limit as belonging to the
    // narrow side.
    const QRect vf = c.value(QStringLiteral("ValiderFinance"));
    QTest::newRow("finance 6000") << w6000 << 9000 << false << "ValiderFinance"
                                  << QRect(4800, vf.y(), vf.width(), vf.height()) << -1;
    QTest::newRow("finance 6001") << w6000 + 1 << 9000 << false << "ValiderFinance"
                                  << QRect(6500, vf.y(), vf.width(), vf.height()) << -1;
    // Too small: the tree keeps its height, the strip at the right edge still moves.
    QTest::newRow("minuscule arbre")
        << 3000 << 1000 << false << "liste" << c.value(QStringLiteral("liste")) << -1;
    // The strip is 150 wide against the right edge, 3000 - 150 = 2850, and takes the full window
    // height.
    QTest::newRow("minuscule bande")
        << 3000 << 1000 << false << "Image16" << QRect(2850, 0, 150, 1000) << -1;
    // The quick entry sits at the foot of the follow-up panel.
    const QRect cs = c.value(QStringLiteral("CadreSaisie"));
    // The height of the follow-up panel: the window height less the panel's top and a margin of
    // 60. The quick entry's top is this height less its own, without the panel's top added back,
    // because its position is relative to the panel.
    const int hSuivi = 10000 - c.value(QStringLiteral("CadreSuivi")).y() - 60;
    QTest::newRow("saisie en pied")
        << 20000 << 10000 << true << "CadreSaisie"
        << QRect(cs.x(), hSuivi - cs.height(),
                 20000 - c.value(QStringLiteral("CadreSuivi")).x() - 275, cs.height())
        << -1;
    const QRect f1 = c.value(QStringLiteral("Free1"));
    const QRect i15 = c.value(QStringLiteral("Image15"));
    // The width of the frame holding the custom fields, by the same sum as the finance frame:
    // browser width, plus 30 for the outline, plus 15. The next two rows both start from it.
    const int autres = (20000 - wb.x() - 305 + 30) + 15;
    QTest::newRow("premier champ perso")
        << 20000 << 10000 << true << "Free1"
        << QRect(f1.x(), f1.y(), autres - f1.x() - 300 - i15.width() + 15, f1.height()) << -1;
    // The outline does not give up room for Image15 as the field does, so it ends up wider than
    // the field by the width of Image15 plus 15.
    QTest::newRow("son contour") << 20000 << 10000 << true << "Shape1_16"
                                 << QRect(c.value(QStringLiteral("Shape1_16")).topLeft(),
                                          QSize(autres - f1.x() - 300 + 30,
                                                c.value(QStringLiteral("Shape1_16")).height()))
                                 << -1;
  }
  void disposition() {
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(bool, programData);
    QFETCH(QString, controle);
    QFETCH(int, tache);
    // Each row starts from a fresh copy of the design, because Disposer changes the map in place.
    // Laying out a map that was already moved would add one row's result to the next.
    DispositionFiche::Controles c = DispositionFiche::Conception();
    bool visible = false;
    DispositionFiche::Disposer(W, H, c, programData, &visible);
    QTEST(c.value(controle), "attendu");
    // Rows that are not about the task list carry -1 and skip this check, so a new row needs 0 or
    // 1 only when its width is chosen for the button.
    if (tache >= 0) QCOMPARE(visible, tache == 1);
  }

  // The input is the service and the function joined by a semicolon, and either part may be empty.
  // The function wins when there is one, otherwise the service is used.
  void developperFonction_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("DRH service") << "DRH;"
                                 << "Directeur des Ressources Humaines";
    // The same three letters are expanded as a service, or as a function without a service, as DAF
    // is below; under a filled service the function DRH stays as typed.
    QTest::newRow("DRH fonction sous service") << "Direction;DRH"
                                               << "DRH";
    QTest::newRow("DAF") << ";DAF"
                         << "Directeur Administratif et Financier";
    QTest::newRow("PDG") << "PDG;"
                         << "Président Directeur Général";
    // The abbreviation is recognised in small letters too.
    QTest::newRow("RH") << ";rh"
                        << "Ressources Humaines";
    // Free text gets a capital on each word except the linking "de". The service Achats is dropped
    // because a function is present.
    QTest::newRow("fonction libre") << "Achats;chef de projet"
                                    << "Chef de Projet";
    // An abbreviation with no known long form comes back unchanged, still in capitals.
    QTest::newRow("court") << ";CTO"
                           << "CTO";
    QTest::newRow("vide") << ";"
                          << "";
  }
  void developperFonction() {
    QFETCH(QString, texte);
    QTEST(DevelopperFonction(texte), "attendu");
  }

  void cartes_data() {
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("carte");
    QTest::addColumn<QString>("entree");
    QTest::newRow("simple") << "Paul"
                            << "Martin"
                            << ""
                            << "Paul MARTIN"
                            << "MARTIN Paul";
    // The full form would be too long for a card, so the first name shrinks to its initial and the
    // surname keeps the case it was typed in. The list entry has no such limit: it keeps the whole
    // first name and the surname in capitals.
    QTest::newRow("trop long") << "Jean-Baptiste"
                               << "de La Rochefoucauld"
                               << ""
                               << "J. de La Rochefoucauld"
                               << "DE LA ROCHEFOUCAULD Jean-Baptiste";
    // Without any name, the part of the address before the @ is used: the dot becomes a blank and
    // each word gets a capital. Both texts then agree, as there is no surname to put first.
    QTest::newRow("mail seul") << ""
                               << ""
                               << "marie.durand@acme.fr"
                               << "Marie Durand"
                               << "Marie Durand";
    QTest::newRow("sans prenom") << ""
                                 << "Dupont"
                                 << ""
                                 << "DUPONT"
                                 << "DUPONT";
  }
  void cartes() {
    QFETCH(QString, prenom);
    QFETCH(QString, nom);
    QFETCH(QString, email);
    Contact c;
    c.prenom = prenom;
    c.nom = nom;
    c.email = email;
    QTEST(NomCarte(c), "carte");
    QTEST(EntreeListeContacts(c), "entree");
    // The user list entry is checked against a formula instead of a column. The names are trimmed
    // before the dash is added, so a missing first name leaves no leading blank, while a missing
    // mail still leaves the dash at the end.
    QCOMPARE(EntreeListeUtilisateurs(c),
             (prenom + QLatin1Char(' ') + nom).trimmed() + QStringLiteral(" - ") + email);
  }

  void detailEtDepart() {
    Contact c;
    c.service = QStringLiteral("DRH");
    c.telephone = QStringLiteral("0145678900");
    c.email = QStringLiteral("rh@acme.fr");
    const QStringList lignes = DetailCarte(c).split(u'\n');
    QCOMPARE(lignes.size(), 4);
    QCOMPARE(lignes.at(0), QStringLiteral("Directeur des Ressources Humaines"));
    // Only the grouping of the last eight digits is checked, so this test does not depend on how
    // the prefix is shown.
    QVERIFY(lignes.at(1).contains(QLatin1String("45 67 89 00")));
    QVERIFY(lignes.at(2).isEmpty());
    QCOMPARE(lignes.at(3), QStringLiteral("rh@acme.fr"));
    QVERIFY(!ContactParti(c));
    // A departure is read from the free remarks. The wording may stand anywhere in the text, here
    // after a title and a semicolon, and two phrasings are recognised: "a quitté" and "n'y est
    // plus".
    c.remarques = QStringLiteral("M.;il a quitté la société");
    QVERIFY(ContactParti(c));
    c.remarques = QStringLiteral("n'y est plus depuis mars");
    QVERIFY(ContactParti(c));
  }

  void espacement_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("hauteur");
    QTest::addColumn<int>("attendu");
    // The step between cards is 1800 while they fit and drops to 500 when they would not, so that
    // they overlap. The count that fits grows with the height: five cards overlap at 9000 but not
    // at 13000, where eight do.
    QTest::newRow("tiennent") << 3 << 9000 << 1800;
    QTest::newRow("se chevauchent") << 5 << 9000 << 500;
    QTest::newRow("grand écran peu de cartes") << 5 << 13000 << 1800;
    QTest::newRow("grand écran beaucoup") << 8 << 13000 << 500;
  }
  void espacement() {
    QFETCH(int, n);
    QFETCH(int, hauteur);
    QTEST(EspacementCartes(n, hauteur), "attendu");
  }

  void proprietaire_data() {
    QTest::addColumn<QString>("proprietaire");
    QTest::addColumn<QString>("service");
    QTest::addColumn<bool>("droit12");
    QTest::addColumn<bool>("refuse");
    // The signed-in user is paul in each row. A record with no owner is open to him, as is his own
    // or one whose owner begins with his service, such as VENTES/EST for VENTES.
    QTest::newRow("sans propriétaire") << ""
                                       << "VENTES" << false << false;
    QTest::newRow("le sien") << "paul"
                             << "VENTES" << false << false;
    QTest::newRow("son service") << "VENTES/EST"
                                 << "VENTES" << false << false;
    QTest::newRow("autre service") << "ACHATS"
                                   << "VENTES" << false << true;
    // Owners and services compare as the base compares texts: the users page stores the
    // service in capitals while the records keep the owner as typed.
    QTest::newRow("casse ignorée") << "ventes/est"
                                   << "VENTES" << false << false;
    QTest::newRow("accents ignorés") << "Ventès/Est"
                                     << "VENTES" << false << false;
    // Same owner and service as the refused row above; right 12 alone lifts the refusal.
    QTest::newRow("droit 12") << "ACHATS"
                              << "VENTES" << true << false;
    // A user without a service is not refused a record that belongs to another one.
    QTest::newRow("sans service") << "ACHATS"
                                  << "" << false << false;
  }
  void proprietaire() {
    QFETCH(QString, proprietaire);
    QFETCH(QString, service);
    QFETCH(bool, droit12);
    // The card's owner check is the rule of every list (right 12, exact comparisons).
    const Visibilite::Regle regle =
        Visibilite::Regle::avec(QStringLiteral("paul"), service, {droit12});
    // The rule answers whether the company may be seen, while the column says whether it is
    // refused, hence the negation.
    QTEST(!regle.societe(proprietaire, QString()), "refuse");
  }

  void carteEurope_data() {
    // The country is a QVariant and not a text so that a row can tell Null from an empty string,
    // as a database column can. Both count as Europe here.
    QTest::addColumn<QVariant>("pays");
    QTest::addColumn<QString>("cp");
    QTest::addColumn<bool>("europe");
    // The country name is not enough: a 97 postal code takes a French company off the map of
    // Europe.
    QTest::newRow("France outre-mer") << QVariant(QStringLiteral("FRANCE")) << "97400" << false;
    QTest::newRow("france minuscules") << QVariant(QStringLiteral("france")) << "75011" << true;
    // Case matters for this country: only the form in capitals is accepted, whereas "france" and
    // "Suisse" pass in other cases.
    QTest::newRow("Luxembourg minuscules") << QVariant(QStringLiteral("Luxembourg")) << "" << false;
    QTest::newRow("LUXEMBOURG") << QVariant(QStringLiteral("LUXEMBOURG")) << "" << true;
    QTest::newRow("vide") << QVariant(QString(u""_qs)) << "" << true;
    QTest::newRow("Null, Paris") << QVariant() << "75009" << true;
    QTest::newRow("Null, sans code") << QVariant() << "" << true;
    QTest::newRow("Etats-Unis") << QVariant(QStringLiteral("ETATS-UNIS")) << "10001" << false;
    QTest::newRow("Suisse") << QVariant(QStringLiteral("Suisse")) << "CH1204" << true;
    QTest::newRow("Canada") << QVariant(QStringLiteral("CANADA")) << "H2X" << false;
  }
  void carteEurope() {
    QFETCH(QVariant, pays);
    QFETCH(QString, cp);
    QTEST(CarteEurope(pays, cp), "europe");
  }

  void texteChamp() {
    Support::Environnement env;
    // 30 December 1899 is the zero of OLE Automation dates, so it stands for no date and shows
    // empty. It is tested as text and as a date value, since a row may deliver either.
    QCOMPARE(TexteChamp(QStringLiteral("DateClient"), QStringLiteral("1899-12-30 00:00:00")),
             QString());
    // Qt turns the invalid QTime into midnight when the date is valid, so this is the same moment
    // as the text above.
    QCOMPARE(TexteChamp(QStringLiteral("DateClient"), QDateTime(QDate(1899, 12, 30), QTime())),
             QString());
    // A time of midnight is dropped from the display; the next check shows that any real time is
    // kept.
    QCOMPARE(TexteChamp(QStringLiteral("DateCreation"), QStringLiteral("2024-03-05 00:00:00")),
             QStringLiteral("05/03/2024"));
    QCOMPARE(TexteChamp(QStringLiteral("DateCreation"), QStringLiteral("2024-03-05 14:30:00")),
             QStringLiteral("05/03/2024 14:30:00"));
    QCOMPARE(TexteChamp(QStringLiteral("Free5"), QVariant()), QString());
    // The turnover has two decimals and grouped thousands, while the headcount below, also a
    // double, has no decimals.
    QCOMPARE(TexteChamp(QStringLiteral("CA"), 1234.5), QStringLiteral("1 234,50"));
    QCOMPARE(TexteChamp(QStringLiteral("Effectif"), 25.0), QStringLiteral("25"));
    // The 0 that entries stored for an empty headcount or turnover shows empty; a custom
    // number field keeps its 0.
    QCOMPARE(TexteChamp(QStringLiteral("CA"), 0.0), QString());
    QCOMPARE(TexteChamp(QStringLiteral("Effectif"), 0), QString());
    QCOMPARE(TexteChamp(QStringLiteral("Free5"), 0.0), QStringLiteral("0"));
    // Telephone and fax as the summary shows them, not in the stored international form.
    QCOMPARE(TexteChamp(QStringLiteral("Telephone"), QStringLiteral("0033299112233")),
             ModTelephone::NormaliserTelephone(QStringLiteral("0033299112233"),
                                               ModTelephone::Affichage));
    // The check above ties the field to the shared telephone formatting; this one fixes the actual
    // text, so a change to that shared function does not pass unseen.
    QCOMPARE(TexteChamp(QStringLiteral("Telephone"), QStringLiteral("0033299112233")),
             QStringLiteral("+33(0)2 99 11 22 33"));
    // A number too short to be formatted comes back as it is.
    QCOMPARE(TexteChamp(QStringLiteral("Fax"), QStringLiteral("123")), QStringLiteral("123"));
    QCOMPARE(TexteChamp(QStringLiteral("Num"), qint64(12)), QStringLiteral("12"));
    QCOMPARE(TexteChamp(QStringLiteral("Ville"), QStringLiteral("Lyon")), QStringLiteral("Lyon"));
  }

  void devinerPays_data() {
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("ville");
    QTest::addColumn<QString>("pays");
    QTest::addColumn<QString>("cpApres");
    QTest::addColumn<QString>("paysApres");
    // A five-digit code gives France and stays as it is. Four-digit codes are used in Switzerland,
    // Belgium and Luxembourg alike, so in the rows below the town decides, and the code receives
    // the country's two letters.
    QTest::newRow("France") << "75011"
                            << "Paris"
                            << ""
                            << "75011"
                            << "FRANCE";
    QTest::newRow("Genève") << "1204"
                            << "Genève"
                            << ""
                            << "CH1204"
                            << "SUISSE";
    QTest::newRow("Lausanne") << "1003"
                              << "Lausanne"
                              << ""
                              << "CH1003"
                              << "SUISSE";
    // The town is matched without regard to case, and this misspelling of Lausanne is accepted as
    // well.
    QTest::newRow("Lauzanne") << "1003"
                              << "lauzanne"
                              << ""
                              << "CH1003"
                              << "SUISSE";
    QTest::newRow("Berne") << "3011"
                           << "Berne"
                           << ""
                           << "CH3011"
                           << "SUISSE";
    QTest::newRow("Bruxelles") << "1000"
                               << "Bruxelles"
                               << ""
                               << "BE1000"
                               << "BELGIQUE";
    QTest::newRow("Liège") << "4000"
                           << "Liège"
                           << ""
                           << "BE4000"
                           << "BELGIQUE";
    QTest::newRow("Luxembourg") << "1724"
                                << "Luxembourg"
                                << ""
                                << "LU1724"
                                << "LUXEMBOURG";
    // A country already filled in stops the guess, and the code gets no prefix either. Running the
    // guess again on its own result therefore cannot add a second prefix.
    QTest::newRow("pays rempli") << "1204"
                                 << "Genève"
                                 << "Suisse"
                                 << "1204"
                                 << "Suisse";
    // With a four-digit code and an unknown town nothing is changed, rather than one of the three
    // countries being picked. A known town without a code, in the next row, is not enough either.
    QTest::newRow("ville inconnue") << "1204"
                                    << "Trifouilly"
                                    << ""
                                    << "1204"
                                    << "";
    QTest::newRow("sans code") << ""
                               << "Genève"
                               << ""
                               << ""
                               << "";
  }
  void devinerPays() {
    QFETCH(QString, cp);
    QFETCH(QString, ville);
    QFETCH(QString, pays);
    Champs c{{QStringLiteral("CP"), cp},
             {QStringLiteral("Ville"), ville},
             {QStringLiteral("Pays"), pays}};
    // The guess writes into the map it is given, so both fields are read back from it, including
    // in the rows where they must stay as they were.
    DevinerPays(c);
    QTEST(c.value(QStringLiteral("CP")), "cpApres");
    QTEST(c.value(QStringLiteral("Pays")), "paysApres");
  }

  void preparer() {
    Support::Environnement env;
    // Free4 is one character over its 250 and Free1 ten over its 50. Each is cut at a different
    // step: Free4 by PreparerChamps, with a message, and Free1 later by ColonnesEnregistrement,
    // which adds an entry to the list of cuts.
    Champs c{{QStringLiteral("Free4"), QString(251, u'x')},
             {QStringLiteral("Free1"), QString(60, u'a')},
             {QStringLiteral("Categorie"), QStringLiteral("Nouveau client")},
             {QStringLiteral("DateClient"), QString()}};
    QCOMPARE(PreparerChamps(c, QDate(2026, 3, 16)),
             QStringLiteral("La quatrième zone personnalisable a été tronquée à 250 caractères"));
    QCOMPARE(c.value(QStringLiteral("Free4")).size(), 250);
    // The empty client date of a new client is filled with the day passed as argument. Taking the
    // day from the caller keeps the test independent of the clock.
    QCOMPARE(c.value(QStringLiteral("DateClient")), QStringLiteral("16/03/2026"));
    // The long first custom field is cut by the save's check, which says so.
    QCOMPARE(c.value(QStringLiteral("Free1")).size(), 60);
    QString erreur;
    QStringList coupes;
    const QVariantMap colonnes =
        ColonnesEnregistrement(c, QStringLiteral("Paul"), {}, &erreur, &coupes);
    QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
    QCOMPARE(colonnes.value(QStringLiteral("Free1")).toString(), QString(50, u'a'));
    // A single cut is reported, for Free1: Free4 is already down to 250 at this point and passes
    // whole.
    QCOMPARE(coupes.size(), 1);
    // A client date already there stays; no message without a long Free4.
    c[QStringLiteral("DateClient")] = QStringLiteral("01/02/2020");
    QCOMPARE(PreparerChamps(c, QDate(2026, 3, 16)), QString());
    QCOMPARE(c.value(QStringLiteral("DateClient")), QStringLiteral("01/02/2020"));
  }

  // The values of the statement: widths, quotes kept (they are bound), Null for empty
  // numbers and dates, no client date when empty, the owner by the category, and the refusal
  // of a field that is no number or no date.
  void colonnes_data() {
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QVariant>("valeur");  // invalid: the column is left out
    QTest::addColumn<QString>("erreur");   // a part of the message
    QTest::newRow("nom avec apostrophe")
        << "RaisonSociale"
        << "L'Atelier"
        << "RaisonSociale" << QVariant(QStringLiteral("L'Atelier")) << "";
    // Sixty characters, of which the first fifty are kept. The apostrophe counts as one, so the
    // width applies to the text as typed and not to a quoted form.
    const QString long60 = QStringLiteral("L'") + QString(58, u'b');
    QTest::newRow("nom coupé à 50")
        << "RaisonSociale" << long60 << "RaisonSociale" << QVariant(long60.left(50)) << "";
    QTest::newRow("email à 50") << "Email" << QString(55, u'e') << "Email"
                                << QVariant(QString(50, u'e')) << "";
    // A QVariant holding nullptr marks a column that must be present with Null. An invalid
    // QVariant means something else, a column that must be absent, and the two must not be
    // swapped.
    QTest::newRow("effectif vide") << "Effectif"
                                   << ""
                                   << "Effectif" << QVariant(QVariant::fromValue(nullptr)) << "";
    QTest::newRow("CA français") << "CA"
                                 << "1 234,5"
                                 << "CA" << QVariant(1234.5) << "";
    QTest::newRow("CA point") << "CA"
                              << "99.5"
                              << "CA" << QVariant(99.5) << "";
    // The turnover in thousands of euros, its unit read as the list import reads it.
    QTest::newRow("CA en K€") << "CA"
                              << "45,5 K€"
                              << "CA" << QVariant(45.5) << "";
    // An amount in plain euros is divided by a thousand: 12 500 € becomes 12.5. In the row above,
    // 45,5 K€ is already in thousands and keeps its value.
    QTest::newRow("CA en euros") << "CA"
                                 << "12 500 €"
                                 << "CA" << QVariant(12.5) << "";
    // A non-breaking space separates thousands just like an ordinary one, as in text pasted from a
    // formatted document. The escape takes exactly four hexadecimal digits, so the 234 after it is
    // not swallowed.
    QTest::newRow("CA insécable") << "CA"
                                  << "1\u00A0234,5"
                                  << "CA" << QVariant(1234.5) << "";
    QTest::newRow("CA texte") << "CA"
                              << "beaucoup"
                              << "" << QVariant()
                              << "« Chiffre d'affaires (k€) » doit contenir un nombre";
    QTest::newRow("effectif texte") << "Effectif"
                                    << "beaucoup"
                                    << "" << QVariant() << "« Effectif » doit contenir un nombre";
    // A number followed by a letter is refused as a whole, not read as 12. The message uses the
    // label Budget, which the test passes in for Free5, and not the field's internal name.
    QTest::newRow("free5 texte") << "Free5"
                                 << "12a"
                                 << "" << QVariant() << "« Budget » doit contenir un nombre";
    // The text has the right shape but the day does not exist, and it is refused rather than moved
    // into March.
    QTest::newRow("date invalide")
        << "DateCreation"
        << "31/02/2020"
        << "" << QVariant() << "« Date de création » doit contenir une date";
    QTest::newRow("date creation")
        << "DateCreation"
        << "05/03/2024"
        << "DateCreation" << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << "";
    QTest::newRow("date creation vide")
        << "DateCreation"
        << ""
        << "DateCreation" << QVariant(QVariant::fromValue(nullptr)) << "";
    // Unlike the creation date above, which is written as Null when empty, an empty client date
    // leaves the column out of the values.
    QTest::newRow("date client vide") << "DateClient"
                                      << ""
                                      << "DateClient" << QVariant() << "";
  }
  void colonnes() {
    QFETCH(QString, champ);
    QFETCH(QString, texte);
    QFETCH(QString, colonne);
    QFETCH(QVariant, valeur);
    QFETCH(QString, erreur);
    Support::Environnement env;
    // An owner other than the signed-in paul is added to each row, so that keeping the owner is
    // checked along with the field itself.
    Champs c{{champ, texte}, {QStringLiteral("Proprietaire"), QStringLiteral("JEAN")}};
    QString e;
    const QVariantMap v = ColonnesEnregistrement(
        c, QStringLiteral("paul"), {{QStringLiteral("Free5"), QStringLiteral("Budget")}}, &e);
    if (!erreur.isEmpty()) {
      QVERIFY2(e.contains(erreur), qPrintable(e));
      // The message must quote the refused text, and one bad field empties the whole result, so
      // that a caller has no partial set of columns to write.
      QVERIFY(e.contains(texte));
      QVERIFY(v.isEmpty());
      return;
    }
    QVERIFY(e.isEmpty());
    QCOMPARE(v.value(QStringLiteral("Proprietaire")).toString(), QStringLiteral("JEAN"));
    if (!valeur.isValid()) {
      QVERIFY(!v.contains(colonne));
      return;
    }
    // Presence is checked before the value: value() on an absent key gives an invalid QVariant,
    // whose isNull() is also true, so a missing column would otherwise pass for a Null one.
    QVERIFY(v.contains(colonne));
    if (valeur.typeId() == QMetaType::Nullptr) {
      QVERIFY(v.value(colonne).isNull());
      return;
    }
    QCOMPARE(v.value(colonne), valeur);
  }

  void proprietairePrives() {
    // In this category the record goes to the user who saves it, whatever owner the field holds.
    // The category is compared exactly: in small letters, further down, JEAN stays the owner.
    const Champs c{{QStringLiteral("Categorie"), QStringLiteral("Contacts PRIVES")},
                   {QStringLiteral("Proprietaire"), QStringLiteral("JEAN")}};
    QString e;
    QCOMPARE(ColonnesEnregistrement(c, QStringLiteral("paul"), {}, &e)
                 .value(QStringLiteral("Proprietaire"))
                 .toString(),
             QStringLiteral("paul"));
    const Champs d{{QStringLiteral("Categorie"), QStringLiteral("contacts prives")},
                   {QStringLiteral("Proprietaire"), QStringLiteral("JEAN")}};
    QCOMPARE(ColonnesEnregistrement(d, QStringLiteral("paul"), {}, &e)
                 .value(QStringLiteral("Proprietaire"))
                 .toString(),
             QStringLiteral("JEAN"));
  }

  // Ticks: a key at tick 0 saves at the 11th; a second key at tick 5 moves it to tick 16; a
  // client-date key with the count at 8 saves on the third tick; the "Auto" copy never.
  void autosave() {
    // Returns the number of the first tick that asks for a save, or 0 if none does within 40
    // ticks. The default of -1 for the key matches no tick.
    const auto premierSave = [](Autosave &a, bool modeAuto, int cleA = -1) {
      for (int t = 1; t <= 40; ++t) {
        // The key comes before the tick of the same number. With 6, five ticks have been counted
        // when the count starts over, and the save falls ten ticks later, at 16; a key before tick
        // 1 gives 11 in the same way.
        if (t == cleA) a.ToucheChampPerso();
        if (a.Tic(modeAuto)) return t;
      }
      return 0;
    };
    Autosave a;
    a.ToucheChampPerso();
    QCOMPARE(premierSave(a, false), 11);
    Autosave b;
    b.ToucheChampPerso();
    QCOMPARE(premierSave(b, false, 6), 16);  // the key lands after 5 counted ticks
    Autosave c;
    // Sets the fields directly to a count under way on a modified record: two more ticks take 8 to
    // 10, and the third saves.
    c.CompteurAutosave = 8;
    c.FicheModifiee = true;
    QCOMPARE(premierSave(c, false), 3);
    Autosave d;
    d.ToucheChampPerso();
    QCOMPARE(premierSave(d, true), 0);
    Autosave e;
    // With nothing touched, time alone does not bring a save, even without the automatic mode.
    QCOMPARE(premierSave(e, false), 0);
  }

  void placeDansArbre_data() {
    QTest::addColumn<QVariantMap>("apres");
    QTest::addColumn<bool>("changee");
    const QVariantMap avant{{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                            {QStringLiteral("NomContact"), QString()},
                            {QStringLiteral("Categorie"), QStringLiteral("Clients")},
                            {QStringLiteral("CP"), QStringLiteral("75008")},
                            {QStringLiteral("Pays"), QStringLiteral("FRANCE")},
                            {QStringLiteral("Telephone"), QStringLiteral("0102030405")}};
    // Copies the starting record and replaces one field, so each row shows the effect of a single
    // change.
    const auto avec = [&](const char *c, const QVariant &v) {
      QVariantMap m = avant;
      m.insert(QLatin1String(c), v);
      return m;
    };
    QTest::newRow("rien") << avant << false;
    // The telephone plays no part in where the company stands in the tree, so changing it must not
    // count as a move.
    QTest::newRow("telephone") << avec("Telephone", QStringLiteral("0600000000")) << false;
    QTest::newRow("nom") << avec("RaisonSociale", QStringLiteral("Azur Conseil")) << true;
    // A change of case alone counts as a move, because the text shown in the tree changes.
    QTest::newRow("casse du nom") << avec("RaisonSociale", QStringLiteral("AZUR")) << true;
    // An empty text and Null are taken as different, so passing from one to the other counts as a
    // move even though both look empty on screen.
    QTest::newRow("contact vide devient nul") << avec("NomContact", QVariant()) << true;
    QTest::newRow("categorie") << avec("Categorie", QStringLiteral("Prospects")) << true;
    QTest::newRow("code postal") << avec("CP", QStringLiteral("69001")) << true;
    QTest::newRow("pays") << avec("Pays", QStringLiteral("BELGIQUE")) << true;
  }
  void placeDansArbre() {
    QFETCH(QVariantMap, apres);
    QFETCH(bool, changee);
    // This record must stay identical to the one in the data function. A difference in one of the
    // compared fields would make the rows that expect no change fail.
    const QVariantMap avant{{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                            {QStringLiteral("NomContact"), QString()},
                            {QStringLiteral("Categorie"), QStringLiteral("Clients")},
                            {QStringLiteral("CP"), QStringLiteral("75008")},
                            {QStringLiteral("Pays"), QStringLiteral("FRANCE")},
                            {QStringLiteral("Telephone"), QStringLiteral("0102030405")}};
    QCOMPARE(PlaceDansArbreChangee(avant, apres), changee);
  }

  // The contacts in the order shown, on both engines.
  void ordreContacts_data() { Support::moteurs_data(); }
  void ordreContacts() {
    Support::Environnement env;
    // The engine comes from the current row of the table. The database must be open before the
    // inserts below, which name no connection.
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 soc = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")}});
    const auto contact = [&](const char *nom, const QVariant &prenom) {
      return Sql::inserer(QStringLiteral("Contacts"),
                          {{QStringLiteral("NumSoc"), soc},
                           {QStringLiteral("Nom"), QString::fromUtf8(nom)},
                           {QStringLiteral("Prenom"), prenom}});
    };
    const qint64 paul = contact("Durand", QStringLiteral("Paul"));
    const qint64 zoe = contact("Durand", QStringLiteral("Zoé"));
    const qint64 albert = contact("Martin", QStringLiteral("Albert"));
    // No first name at all: Null, not an empty text, which the list entry at the end must cope
    // with.
    const qint64 bernard = contact("Bernard", QVariant());
    bool ok = false;
    QString erreur;
    const QList<Contact> l = LireContacts(soc, &ok, &erreur, Visibilite::Regle::courante());
    QVERIFY2(ok, qPrintable(erreur));
    QList<qint64> nums;
    for (const Contact &c : l) nums << c.num;
    // The expected order differs from the order of insertion. Surnames rise, Bernard, Durand,
    // Martin, while Zoé comes before Paul within Durand. She also was inserted after him, so this
    // data does not tell a falling first name from newest first.
    QCOMPARE(nums, (QList<qint64>{bernard, zoe, paul, albert}));
    // A Null first name leaves the surname alone, with no blank after it.
    QCOMPARE(EntreeListeContacts(l.first()), QStringLiteral("BERNARD"));
  }
};

// The include that follows must stay: the Q_OBJECT class is defined in this source file and not in
// a header, so its generated meta-object code has to be compiled here, or the link fails.
QTEST_MAIN(TstReglesFiche)
#include "tst_reglesfiche.moc"
