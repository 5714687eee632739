// The drop-down menus of the icon bar: opening by NumMenu, window sizes, the "more" bars,
// the paste box, the company search across web sites (on both engines) and the items.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QtTest>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/sql.h"
#include "shell/menusicones.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"

using Systeme::TwipsEnPixels;

// Exercises FormPopMenu through its public calls. A test typically builds a menu, picks a frame
// with NumMenu, fires an item by its number and then looks at what changed outside the menu. The
// results are read from three places: the Ecrans registry of loaded screens, the dynamic
// properties set on those screens, and the filter and current screen held by principale(). These
// and FormPopMenu::operations() outlive a single test, so cleanup() has to reset between them. The
// metatype declaration serves items(), which reads a Filtre back out of a QVariant property.
Q_DECLARE_METATYPE(Filtre)

class TstMenusIcones : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this after each test function and after each data row. It matters for bindings
  // too: items() puts in FormPopMenu::operations() a lambda that refers to its local variable
  // periode, which must not be called once that test has returned.
  void cleanup() {
    Ecrans::DechargerTout();
    RegistreOperations::DelierEspace("FormPopMenu::");
  }

  // Sizes are in twips and the test converts them with TwipsEnPixels, so expectation and window go
  // through the same rounding. The height 2610 for menu 3 is the one with no site listed, as in
  // sansLien(); sitesDeRecherche() gets 2050 with three sites.
  void ouverture_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("hauteur");
    QTest::newRow("sociétés") << 0 << 3710 << 1600;
    QTest::newRow("agenda") << 1 << 3395 << 1700;
    QTest::newRow("campagnes") << 2 << 2840 << 1320;
    QTest::newRow("prospection web") << 3 << 3710 << 2610;
    QTest::newRow("supervision") << 4 << 3305 << 990;
    QTest::newRow("recrutement") << 5 << 3305 << 1700;
  }
  void ouverture() {
    QFETCH(int, k);
    QFETCH(int, largeur);
    QFETCH(int, hauteur);
    Support::Environnement env;
    FormPopMenu menu;
    // Set by name on purpose: setProperty returns true only for a property declared with
    // Q_PROPERTY, so a misspelt or removed declaration fails here instead of silently creating a
    // dynamic property.
    QVERIFY(menu.setProperty("NumMenu", k));
    QCOMPARE(menu.NumMenu(), k);
    QVERIFY(menu.isVisible());
    QCOMPARE(menu.size(), QSize(TwipsEnPixels(largeur), TwipsEnPixels(hauteur)));
    // 1500 twips below the main window's top (none here: the screen's top).
    QCOMPARE(menu.y(), TwipsEnPixels(1500));
    // isVisibleTo gives each frame's state relative to the menu, so exactly one of the six frames
    // may be shown.
    for (int i = 0; i < 6; ++i) QCOMPARE(menu.FrameMenu(i)->isVisibleTo(&menu), i == k);
    QCOMPARE(menu.windowOpacity(), 1.0);
  }

  // Each drop-down, collapsed and expanded: every item shown is drawn whole inside the
  // window (its text fits its width), the "more" bar covers whole rows only, and nothing
  // half-shown peeks out under it.
  void dispositionDesMenus_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<bool>("deplie");
    // Gives nine rows: the six menus collapsed, then menus 0, 1 and 5 again after Plus_MouseMove.
    for (int k = 0; k < 6; ++k) {
      QTest::addRow("menu %d", k) << k << false;
      if (k == 0 || k == 1 || k == 5) QTest::addRow("menu %d déplié", k) << k << true;
    }
  }
  void dispositionDesMenus() {
    QFETCH(int, k);
    QFETCH(bool, deplie);
    Support::Environnement env;
    FormPopMenu menu;
    menu.setNumMenu(k);
    if (deplie) menu.Plus_MouseMove(k);
    QVERIFY(menu.isVisible());
    Support::photo(&menu, QStringLiteral("menuicones-%1%2").arg(k).arg(deplie ? "-deplie" : ""));
    const QRect fenetre = menu.rect();
    QWidget *plus = menu.Plus(k);
    // Plus(k) may be null, and the bar is hidden once the menu is expanded. In both cases barre is
    // false and the rectangle below stays empty.
    const bool barre = plus && plus->isVisibleTo(&menu);
    // Everything is mapped to the menu's coordinates, because labels and bar may sit in different
    // parents and their own positions would not be comparable.
    const QRect rectBarre = barre ? QRect(plus->mapTo(&menu, QPoint(0, 0)), plus->size()) : QRect();
    int montres = 0;
    for (QLabel *l : menu.FrameMenu(k)->findChildren<QLabel *>()) {
      if (!l->isVisibleTo(&menu) || l == plus || l->text().isEmpty()) continue;
      const QRect r(l->mapTo(&menu, QPoint(0, 0)), l->size());
      // The space the text really needs in the label's font, from the label's top left corner. It
      // can be wider than the label itself, which is what the width check further down catches.
      const QRect texte(r.topLeft(), QSize(l->fontMetrics().horizontalAdvance(l->text()),
                                           l->fontMetrics().height()));
      const QString nom = l->text();
      // Only the part of the text inside the window has to be covered. With a window of rows 0 to
      // 99 and a bar on rows 80 to 99, a text on rows 85 to 104 is cut to 85 to 99 and passes,
      // while one on rows 75 to 90 shows above the bar and fails.
      if (barre && r.intersects(rectBarre)) {
        // Under the bar: wholly hidden by it.
        QVERIFY2(rectBarre.contains(texte.intersected(fenetre)) || !fenetre.intersects(texte),
                 qPrintable(nom));
        continue;
      }
      // A collapsed menu hides its lower items simply by being shorter, so labels entirely outside
      // the window are not counted.
      if (!fenetre.intersects(r)) continue;
      QVERIFY2(fenetre.contains(texte), qPrintable(nom));
      QVERIFY2(texte.width() <= l->width(), qPrintable(nom));
      ++montres;
    }
    // Keeps the test from passing on nothing: if the loop skipped every label, no check above
    // would have run.
    QVERIFY(montres >= 2);
  }

  // Only a change of NumMenu acts; a negative value opens nothing; after an item the value
  // is "-1" again, so the same icon opens once more.
  void seulUnChangementAgit() {
    Support::Environnement env;
    FormPopMenu menu;
    menu.setNumMenu(-1);
    QVERIFY(!menu.isVisible());
    menu.setNumMenu(4);
    QVERIFY(menu.isVisible());
    // Hiding the window leaves NumMenu at 4, so setting 4 again is no change and the menu stays
    // closed.
    menu.hide();
    menu.setNumMenu(4);
    QVERIFY(!menu.isVisible());
    menu.Menu_Click(12);
    QCOMPARE(menu.NumMenu(), -1);
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormReporting")));
    menu.setNumMenu(4);
    QVERIFY(menu.isVisible());
  }

  // Hovering the bar grows the window from 1600 to 4725 twips and hides the bar. Clicking an item
  // must bring the bar back, so that the next opening starts collapsed.
  void barresPlus() {
    Support::Environnement env;
    FormPopMenu menu;
    menu.setNumMenu(0);
    QCOMPARE(menu.height(), TwipsEnPixels(1600));
    menu.Plus_MouseMove(0);
    QCOMPARE(menu.height(), TwipsEnPixels(4725));
    QVERIFY(!menu.Plus(0)->isVisibleTo(&menu));
    menu.Menu_Click(3);
    QVERIFY(menu.Plus(0)->isVisibleTo(&menu));
  }

  // An eighth character uncovers "Valider"; "Valider" hands the text to the assistant's
  // manual entry.
  void collerDansImport() {
    Support::Environnement env;
    FormPopMenu menu;
    // The button is revealed by shrinking the box: seven characters leave it at 1395 twips, eight
    // take it to 1035, which frees 360.
    menu.Text1()->setPlainText(QStringLiteral("1234567"));
    QCOMPARE(menu.Text1()->height(), TwipsEnPixels(1395));
    menu.Text1()->setPlainText(QStringLiteral("12345678"));
    QCOMPARE(menu.Text1()->height(), TwipsEnPixels(1035));
    menu.Text1()->setPlainText(QStringLiteral("SARL Dupont\n12 rue des Lilas"));
    menu.Valider_Click();
    QWidget *a = Ecrans::SiCharge(QStringLiteral("FormAssistImportSoc"));
    QVERIFY(a);
    QCOMPARE(a->property("SourceCV").toInt(), 1);
    QCOMPARE(a->property("Categorie").toString(), QStringLiteral("CREATION MANUELLE"));
    QCOMPARE(a->property("TexteAction").toString(),
             QStringLiteral("SARL Dupont\n12 rue des Lilas"));
  }

  // The code is replaced whatever its case, and the name is percent-encoded with spaces turned
  // into "+". Doubled plus signs are then reduced to one and a trailing one is dropped: "A B"
  // before "++societe" gives "A+B+societe", and "Acme" before a final "+" gives "Acme".
  void adresseSite_data() {
    QTest::addColumn<QString>("lien");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("adresse");
    QTest::newRow("deux mots") << "http://127.0.0.1/q=#raisonsociale#"
                               << "Dupont Frères"
                               << "http://127.0.0.1/q=Dupont+Fr%C3%A8res";
    QTest::newRow("casse du code") << "http://127.0.0.1/q=#RaisonSociale#+"
                                   << "Acme"
                                   << "http://127.0.0.1/q=Acme";
    QTest::newRow("plus doublés") << "http://127.0.0.1/q=#raisonsociale#++societe"
                                  << "A B"
                                  << "http://127.0.0.1/q=A+B+societe";
    // Only the name is encoded. Its own "&" becomes %26, while the "&x=1" belonging to the link
    // must survive as a parameter separator.
    QTest::newRow("caractères de l'adresse encodés") << "http://127.0.0.1/q=#raisonsociale#&x=1"
                                                     << "A&B=C #1"
                                                     << "http://127.0.0.1/q=A%26B%3DC+%231&x=1";
  }
  void adresseSite() {
    QFETCH(QString, lien);
    QFETCH(QString, nom);
    QFETCH(QString, adresse);
    // Same shape as a row of the site list: title, four tabs, then the link.
    const QString item = QStringLiteral("TITRE\t\t\t\t") + lien;
    QCOMPARE(FormPopMenu::AdresseSite(item, nom), adresse);
  }

  // Frame 3 lists the links holding the company-name code; the list and the window fit it.
  void sitesDeRecherche_data() { Support::moteurs_data(); }
  void sitesDeRecherche() {
    QFETCH(Support::Moteur, moteur);
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    // Title and link pairs. Three of the four links hold the code, one of them in mixed case, so
    // three sites are expected whichever engine does the matching.
    const QStringList liens = {"Annuaire",  "http://127.0.0.1/a?q=#raisonsociale#",
                               "Cartes",    "http://127.0.0.1/c?q=#RaisonSociale#&z=1",
                               "Sans code", "http://127.0.0.1/rien",
                               "Presse",    "http://127.0.0.1/p/#raisonsociale#"};
    for (int i = 0; i < liens.size(); i += 2)
      QVERIFY(Sql::executer(QStringLiteral("INSERT INTO Liens (TitreLien, Lien) VALUES (?, ?)"),
                            {liens[i], liens[i + 1]})
                  .isActive());
    // The company must be in place before the frame opens, since opening menu 3 is what fills the
    // search box from FormProspect.
    QWidget *prospect = Ecrans::Obtenir(QStringLiteral("FormProspect"));
    prospect->setProperty("RaisonSociale", QStringLiteral("Dupont Frères"));
    FormPopMenu menu;
    menu.setNumMenu(3);
    QCOMPARE(menu.Recherche()->text(), QStringLiteral("Dupont Frères"));
    QCOMPARE(menu.Sites()->count(), 3);
    QVERIFY(menu.Sites()->item(0)->text().contains(QLatin1String("\t\t\t\t")));
    // 740 twips of list plus 1110 and 200 around it, 2050 in all. The sum is converted once, as
    // converting each part could round differently.
    QCOMPARE(menu.height(), TwipsEnPixels(740 + 1110 + 200));
    QCOMPARE(menu.Sites()->height(), TwipsEnPixels(740));
    QVERIFY(menu.Sites()->isEnabled());
    // Two characters are too few to search, so the list is disabled. The full name is put back
    // before the click because the address is built from this box.
    menu.Recherche()->setText(QStringLiteral("Du"));
    QVERIFY(!menu.Sites()->isEnabled());
    menu.Recherche()->setText(QStringLiteral("Dupont Frères"));
    // The row is looked up by title rather than assumed, so the test does not depend on the list's
    // order. Titles are shown in capitals: "Annuaire" becomes "ANNUAIRE".
    int annuaire = -1;
    for (int i = 0; i < menu.Sites()->count(); ++i)
      if (menu.Sites()->item(i)->text().startsWith(QLatin1String("ANNUAIRE\t"))) annuaire = i;
    QVERIFY(annuaire >= 0);
    menu.ListeSites_Click(annuaire);
    QWidget *web = Ecrans::SiCharge(QStringLiteral("FormNewWeb"));
    QVERIFY(web);
    QCOMPARE(web->property("Adresse").toString(),
             QStringLiteral("http://127.0.0.1/a?q=Dupont+Fr%C3%A8res"));
  }

  // Without any matching link the window keeps frame 3's design height.
  void sansLien() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    FormPopMenu menu;
    menu.setNumMenu(3);
    QCOMPARE(menu.Sites()->count(), 0);
    QCOMPARE(menu.height(), TwipsEnPixels(2610));
  }

  // Items handing a condition to the lists, and "Créer un contact" without a company.
  void items() {
    Support::Environnement env;
    FormPopMenu menu;
    menu.Menu_Click(13);
    QCOMPARE(principale().FiltreCourant, FormPopMenu::FiltreDerniersMessages());
    QCOMPARE(principale().EcranEnCours, QStringLiteral("0"));
    menu.Menu_Click(14);
    const Filtre appels = principale().FiltreCourant;
    // Compared exactly with a second reading of the clock, so Horloge must not advance between the
    // click and this line. value(0) yields an invalid QVariant if the filter has no values, which
    // fails the comparison instead of reading out of range.
    QCOMPARE(appels.valeurs().value(0).toDateTime(), Horloge::maintenant().addDays(-5));
    QCOMPARE(appels.valeurs().value(1).toString(), QStringLiteral("%appel telephonique%"));
    menu.Menu_Click(22);
    const Filtre cv =
        Ecrans::SiCharge(QStringLiteral("FormCV"))->property("Filtre").value<Filtre>();
    QCOMPARE(cv.valeurs(), QVariantList{QDate(2026, 3, 11)});
    // Clicked twice: with no company number the item falls back to the import assistant, and once
    // FormProspect has Num 7 it opens FormContact. The order matters, as the second half needs
    // FormProspect already loaded and the first needs FormContact still unloaded.
    menu.Menu_Click(2);
    QWidget *a = Ecrans::SiCharge(QStringLiteral("FormAssistImportSoc"));
    QVERIFY(a);
    QCOMPARE(a->property("SourceCV").toInt(), 1);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormContact")));
    Ecrans::SiCharge(QStringLiteral("FormProspect"))->setProperty("Num", 7);
    menu.Menu_Click(2);
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormContact")));
    menu.Menu_Click(9);
    QCOMPARE(principale().EcranEnCours, QStringLiteral("2"));
    QCOMPARE(Ecrans::SiCharge(QStringLiteral("FormMailing"))->property("TypeCampagne").toString(),
             QStringLiteral("TypeMail"));
    // -1 stands for "not called", so the final check proves both that the operation ran and that
    // item 17 passed it 2.
    int periode = -1;
    FormPopMenu::operations().ImprimerActions = [&](int p) { periode = p; };
    menu.Menu_Click(17);
    QCOMPARE(periode, 2);
  }

  // Enter in the event box: the event card gets the text and the company the text names.
  void saisieRapideEvenement() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 num = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("Acme")}});
    QVERIFY(num > 0);
    // Stands in for the text search: it returns the inserted company's number when the text
    // contains "Acme", and -1 for no match.
    FormPopMenu::operations().TrouverSocieteTexte = [num](const QString &t) {
      return t.contains(QLatin1String("Acme")) ? num : -1;
    };
    // Allocated on the heap and handed to the registry because the menu is unloaded by its own
    // action; a local object would be destroyed a second time at the end of the scope. The factory
    // returns this same pointer, so it is good for one load only.
    auto *menu = new FormPopMenu;
    Ecrans::Enregistrer(QStringLiteral("FormPopMenu"), [menu] { return menu; });
    Ecrans::Obtenir(QStringLiteral("FormPopMenu"));
    menu->Text2()->setPlainText(QStringLiteral("rappeler Acme demain 10h"));
    QTest::keyClick(menu->Text2(), Qt::Key_Return);
    QWidget *action = Ecrans::SiCharge(QStringLiteral("FormAction"));
    QVERIFY(action);
    QCOMPARE(action->property("TexteAction").toString(),
             QStringLiteral("rappeler Acme demain 10h"));
    QCOMPARE(action->property("NumSoc").toLongLong(), num);
    QCOMPARE(action->property("Societe").toString(), QStringLiteral("Acme"));
    // The unloading may come after the key event returns, so the condition is polled while the
    // event loop runs. The menu pointer must not be used from here on.
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormPopMenu")));  // unloaded
  }
};

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TstMenusIcones)
#include "tst_menusicones.moc"
