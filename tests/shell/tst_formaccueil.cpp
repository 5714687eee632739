// The home screen: its rules (content chosen, trend and weather, tips, size), its counts on
// both engines, the guide pages with their links, and the Google step of "Fermer".
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include "agenda/formjourcalendrier.h"
#include "agenda/journee.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/sql.h"
#include "shell/formaccueil.h"
#include "shell/modes.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "support/shell/liaisonsprogramme.h"
#include "ui/pageweb.h"

// Checks the home screen from two sides. The rule functions of FormAccueil are called as statics,
// with no home screen built, while the tests of the screen itself fill the fields of principale()
// and, where a database is open, its rows, then construct FormAccueil and read its widgets. The
// constructor already does the load, so state set after it comes too late for the first display.
// Screens opened on the way are found by name in the Ecrans registry, which outlives a single test
// and is emptied by cleanup. The metatype lets clicsDesComptes take a Filtre out of a QVariant
// property.
Q_DECLARE_METATYPE(Filtre)

class TstFormAccueil : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this after each data row, also after a failed one, so a screen or a replaced
  // answer cannot leak into the next row.
  void cleanup() {
    Ecrans::DechargerTout();
    // fermerGoogle installs a responder whose lambda holds references to its own locals. They are
    // gone once the test returns, so the responder must not stay in place.
    Systeme::DefinirRepondeur({});
    Modes::ReinitialiserOperations();
    RegistreOperations::DelierEspace("FormAccueil::");
  }

  // The activity panel's counts agree with their number.
  void textesCompteurs_data() {
    // The singular and the plural change several words at once (action/programmée,
    // candidature/reçue/intégrée), hence whole sentences as expected values. The wording for zero
    // actions is checked on a built screen, in baseRemplieDepuisOuverture and sansProcessus.
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("candidatures");
    QTest::newRow("un") << qint64(1)
                        << QStringLiteral("Vous avez 1 action programmée pour aujourd'hui")
                        << QStringLiteral(
                               "1 nouvelle candidature reçue/intégrée durant les 5 "
                               "derniers jours.");
    QTest::newRow("trois") << qint64(3)
                           << QStringLiteral("Vous avez 3 actions programmées pour aujourd'hui")
                           << QStringLiteral(
                                  "3 nouvelles candidatures reçues/intégrées durant "
                                  "les 5 derniers jours.");
  }
  void textesCompteurs() {
    QFETCH(qint64, n);
    QFETCH(QString, actions);
    QFETCH(QString, candidatures);
    QCOMPARE(FormAccueil::TexteActions(n), actions);
    QCOMPARE(FormAccueil::TexteCandidatures(n), candidatures);
  }

  // With the counts A, B, C, D from the newest week to the oldest, the expected values fit
  // floor(200 * (2A + B - C - 2D) / (4 * (A + B + C + D))). For 10, 5, 3, 2 this is 200 * 18 / 80
  // = 45; for 1, 1, 2, 2 it is 200 * -3 / 24 = -25.
  void tendance_data() {
    QTest::addColumn<QList<int>>("comptes");
    QTest::addColumn<int>("t");
    QTest::addColumn<QString>("image");
    QTest::newRow("égal") << QList<int>{5, 5, 5, 5} << 0 << "Meteo2.jpg";
    QTest::newRow("hausse") << QList<int>{10, 5, 3, 2} << 45 << "Meteo1.jpg";
    // 200 * -1 / 20 falls exactly on -10, which still gets Meteo3; the next row, at -25, gets
    // Meteo4.
    QTest::newRow("-10 appartient à 3") << QList<int>{1, 1, 2, 1} << -10 << "Meteo3.jpg";
    QTest::newRow("baisse") << QList<int>{1, 1, 2, 2} << -25 << "Meteo4.jpg";
    QTest::newRow("trop peu") << QList<int>{0, 0, 0, 4} << -100 << "Meteo4.jpg";
    // The sum of the counts is the divisor, so four zeros need a case of their own: the trend is 0
    // and the picture the neutral one.
    QTest::newRow("aucune") << QList<int>{0, 0, 0, 0} << 0 << "Meteo2.jpg";
    // 200 * -2 / 400 = -1: a drop of a single point is enough to leave Meteo2 for Meteo3.
    QTest::newRow("arrondi vers le bas") << QList<int>{25, 24, 26, 25} << -1 << "Meteo3.jpg";
  }
  void tendance() {
    QFETCH(QList<int>, comptes);
    QFETCH(int, t);
    QFETCH(QString, image);
    const int obtenu = FormAccueil::Tendance(comptes[0], comptes[1], comptes[2], comptes[3]);
    QCOMPARE(obtenu, t);
    // The picture is chosen from the computed trend, not from the expected one, so the two
    // functions are tested as a chain. QCOMPARE returns on a mismatch, so a wrong trend is
    // reported before its picture.
    QCOMPARE(FormAccueil::ImageMeteo(obtenu), image);
  }

  // The enum goes through the table as an int, which QTest can store and print without a metatype.
  // The address column joins page and anchor with '#', so a lone "#" means that both are empty,
  // and "Guide.html#" a page opened at its top.
  void contenu_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("nbSoc");
    QTest::addColumn<bool>("societe");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("adresse");
    using C = FormAccueil::Contenu;
    // Mode 2 gets its guide section although the base holds 10 companies and none is displayed:
    // here the mode decides, not the count.
    QTest::newRow("campagnes") << 2 << 10 << false << int(C::Guide) << "Guide.html#rB";
    QTest::newRow("base vide, CV") << 5 << 0 << false << int(C::Guide) << "GuideZel.html#";
    QTest::newRow("base vide, sociétés") << 0 << 0 << false << int(C::Guide) << "Guide.html#";
    // An empty base does not lead to the guide in every mode: mode 1 shows neither guide nor
    // panel.
    QTest::newRow("base vide, agenda") << 1 << 0 << false << int(C::Rien) << "#";
    // With companies in the base, mode 0 depends on whether one is displayed: true gives the
    // guide's rSE section, false the activity panel. Mode 1 gives the panel even with a company
    // displayed, as the last row checks.
    QTest::newRow("société affichée") << 0 << 10 << true << int(C::Guide) << "Guide.html#rSE";
    QTest::newRow("sans société affichée") << 0 << 10 << false << int(C::Panneau) << "#";
    QTest::newRow("agenda") << 1 << 10 << true << int(C::Panneau) << "#";
  }
  void contenu() {
    QFETCH(int, mode);
    QFETCH(int, nbSoc);
    QFETCH(bool, societe);
    QFETCH(int, type);
    QFETCH(QString, adresse);
    const FormAccueil::Contenu c = FormAccueil::ChoisirContenu(mode, nbSoc, societe);
    QCOMPARE(int(c.type), type);
    QCOMPARE(c.page + QLatin1Char('#') + c.ancre, adresse);
  }

  void astuceEtTaille() {
    // The index fits second * count / 60 rounded down, with 0 replaced by the third argument, 8
    // when left out. 59 * 21 / 60 = 20.65 gives 20; 14 * 4 / 60 = 0.93 gives 0, hence 8, or 1 when
    // 1 is passed. The replacement is not held below the count: 8 comes back for a count of 4.
    QCOMPARE(FormAccueil::IndexAstuce(0, 21), 8);
    QCOMPARE(FormAccueil::IndexAstuce(59, 21), 20);
    QCOMPARE(FormAccueil::IndexAstuce(14, 4), 8);
    QCOMPARE(FormAccueil::IndexAstuce(14, 4, 1), 1);
    // The first size is the one wanted, the second the room available, in units of 1/15 pixel as
    // disposition converts them. A size within the bounds comes back unchanged.
    QCOMPARE(FormAccueil::TailleBornee({11111, 6667}, {20000, 12000}), QSize(11111, 6667));
    // Both dimensions are raised to a floor of 8400 x 5850, that is 560 x 390 pixels.
    QCOMPARE(FormAccueil::TailleBornee({6666, 3000}, {12000, 20000}), QSize(8400, 5850));
    // Too large a wish is cut in both directions, 16000 to 14600 and 9000 to 8400, although the
    // room available is larger than the wish.
    QCOMPARE(FormAccueil::TailleBornee({16000, 9000}, {30000, 12000}), QSize(14600, 8400));
  }

  // The guide pages and the tips shipped with the program.
  void fichiersLivres() {
    // The page name is the failure message of QVERIFY2, which tells which of the two files could
    // not be opened.
    for (const char *page : {"Guide.html", "GuideZel.html"}) {
      QFile f(FormAccueil::CheminGuide(QString::fromLatin1(page)));
      QVERIFY2(f.open(QIODevice::ReadOnly), page);
      const QString html = QString::fromUtf8(f.readAll());
      QVERIFY(html.contains(QLatin1String("charset=\"utf-8\"")) ||
              html.contains(QLatin1String("charset=utf-8")));
      QVERIFY(html.contains(QLatin1String("lang=\"fr\"")));
    }
    QFile g(FormAccueil::CheminGuide(QStringLiteral("Guide.html")));
    QVERIFY(g.open(QIODevice::ReadOnly));
    const QString guide = QString::fromUtf8(g.readAll());
    // These anchors are the ones the code jumps to by name, such as rB and rSE in contenu and rG
    // in sectionDemandee. Renaming an id in the page without its caller breaks the jump, and this
    // loop catches it.
    for (const char *section : {"rB", "rSE", "rG", "rSR"})
      QVERIFY2(guide.contains(QStringLiteral("id=\"%1\"").arg(QLatin1String(section))), section);
    // Every screen link of the pages names one of the screens a link may open.
    QRegularExpression lien(QStringLiteral("href=\"#(\\w{6,})\""));
    // The pattern asks for at least six word characters after '#', which leaves out the short
    // section anchors such as rSE and keeps the screen names. OuvrirFormulaire really opens the
    // screens here; cleanup unloads them.
    for (auto it = lien.globalMatch(guide); it.hasNext();) {
      const QString nom = it.next().captured(1);
      QVERIFY2(FormAccueil::OuvrirFormulaire(nom), qPrintable(nom));
    }
    // Empty parts are skipped, so a newline at the end of the file does not count as a tip. The 20
    // lines go with the count of 21 that panneau expects: the index runs up to 20, and 0 is
    // replaced before use.
    QFile t(FormAccueil::FichierAstuces());
    QVERIFY(t.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(t.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(),
             20);
  }

  // A link name is not always a screen name: several names lead to the same screen and differ by
  // one property set on it, such as the page of FormParametres. An empty screen column marks a
  // name that must be refused.
  void ouvrirFormulaire_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("ecran");
    QTest::addColumn<QString>("propriete");
    QTest::addColumn<int>("valeur");
    QTest::newRow("FormWeb") << "FormWeb"
                             << "FormNewWeb"
                             << "" << 0;
    QTest::newRow("FormParamTel") << "FormParamTel"
                                  << "FormParametres"
                                  << "PageAffichee" << 5;
    QTest::newRow("FormParamBase") << "FormParamBase"
                                   << "FormParametres"
                                   << "PageAffichee" << 8;
    QTest::newRow("FormParamMAJBase") << "FormParamMAJBase"
                                      << "FormParametres"
                                      << "PageAffichee" << 10;
    QTest::newRow("FormNouveau") << "FormNouveau"
                                 << "FormAssistImportSoc"
                                 << "SourceCV" << 3;
    QTest::newRow("FormRepriseOutlook") << "FormRepriseOutlook"
                                        << "FormAssistImportSoc"
                                        << "SourceCV" << 1;
    QTest::newRow("FormRepriseMails") << "FormRepriseMails"
                                      << "FormAssistImportSoc"
                                      << "SourceCV" << 3;
    QTest::newRow("FormRepriseCSV") << "FormRepriseCSV"
                                    << "FormRepriseCSV"
                                    << "" << 0;
    QTest::newRow("FormProcessus") << "FormProcessus"
                                   << "FormProcessus"
                                   << "" << 0;
    QTest::newRow("FormAssistImport") << "FormAssistImport"
                                      << "FormAssistImport"
                                      << "" << 0;
    QTest::newRow("FormParametres") << "FormParametres"
                                    << "FormParametres"
                                    << "" << 0;
    // Names are compared with their case, and as a whole: "formweb" and "FormWeb#x" both open
    // nothing.
    QTest::newRow("casse") << "formweb"
                           << ""
                           << "" << 0;
    QTest::newRow("nom suivi") << "FormWeb#x"
                               << ""
                               << "" << 0;
  }
  void ouvrirFormulaire() {
    QFETCH(QString, nom);
    QFETCH(QString, ecran);
    QFETCH(QString, propriete);
    QFETCH(int, valeur);
    Support::Environnement env;
    // The return value alone tells whether the name was accepted. For a refused name the registry
    // must also stay empty, so that nothing was created before the refusal.
    QCOMPARE(FormAccueil::OuvrirFormulaire(nom), !ecran.isEmpty());
    if (ecran.isEmpty()) {
      QVERIFY(Ecrans::Charges().isEmpty());
      return;
    }
    QWidget *w = Ecrans::SiCharge(ecran);
    QVERIFY(w);
    // A property the screen lacks reads as an invalid QVariant, whose toInt() is 0. The expected
    // values are nonzero wherever a property is named, so a missing property fails too.
    if (!propriete.isEmpty()) QCOMPARE(w->property(qPrintable(propriete)).toInt(), valeur);
  }

  // The counts and the activity panel on both engines.
  void panneau_data() { Support::moteurs_data(); }
  // The static counts are checked first and the screen's texts after them, on the same rows. When
  // a text is wrong, this order tells a counting error from a display error.
  void panneau() {
    QFETCH(Support::Moteur, moteur);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    Principale &p = principale();
    p.Utilisateur = QStringLiteral("Jeanne");
    p.NbSoc = QStringLiteral("12");
    p.EcranEnCours = QStringLiteral("1");
    const QDateTime m = Horloge::maintenant();
    // Takes the due time and the creation time separately, because the pair decides whether a
    // record is still to do: an action written at its own time counts as done. Returns false when
    // the insertion gives no positive number.
    auto evt = [](const QDateTime &quand, const QDateTime &cree, const QString &qui) {
      return Sql::inserer(QStringLiteral("Evenements"), {{"DateEvenement", quand},
                                                         {"DateCreationEvt", cree},
                                                         {"Utilisateur", qui},
                                                         {"Detail", QStringLiteral("x")}}) > 0;
    };
    // Due later today, created before: 2 (another user's, a call written at its own time and
    // tomorrow's 6 o'clock, which today's day view does not show, do not count).
    QVERIFY(evt(m.addSecs(3600), m.addDays(-1), QStringLiteral("Jeanne")));
    QVERIFY(evt(m.addSecs(10 * 3600), m.addDays(-1), QStringLiteral("Jeanne")));
    // From 10:00, 20 hours on is 06:00 the next morning. The limit of the count is therefore the
    // calendar day, not the next 24 hours.
    QVERIFY(evt(m.addSecs(20 * 3600), m.addDays(-3), QStringLiteral("Jeanne")));
    QVERIFY(evt(m.addSecs(7200), m.addDays(-1), QStringLiteral("Paul")));
    QVERIFY(evt(m.addSecs(600), m.addSecs(600), QStringLiteral("Jeanne")));
    QVERIFY(evt(m.addDays(2), m.addDays(-1), QStringLiteral("Jeanne")));
    // Weekly counts: A holds the four above of Jeanne's plus 2 of this week; B 1; C 0; D 3.
    QVERIFY(evt(m.addDays(-2), m.addDays(-2), QStringLiteral("Jeanne")));
    // Six days back still belongs to the newest of the four weeks and ten days back to the second.
    // The three records 25 days back fall in the fourth, which leaves the third at 0.
    QVERIFY(evt(m.addDays(-6), m.addDays(-6), QStringLiteral("Jeanne")));
    QVERIFY(evt(m.addDays(-10), m.addDays(-10), QStringLiteral("Jeanne")));
    for (int i = 0; i < 3; ++i)
      QVERIFY(evt(m.addDays(-25), m.addDays(-25), QStringLiteral("Jeanne")));
    QCOMPARE(FormAccueil::CompterActionsDuJour(QStringLiteral("Jeanne")), 2);
    QCOMPARE(FormAccueil::ComptesHebdomadaires(QStringLiteral("Jeanne")),
             (QList<qint64>{6, 1, 0, 3}));
    for (int jours : {0, 3, 5, 8})
      QVERIFY(Sql::inserer(QStringLiteral("CV"),
                           {{"Nom", QStringLiteral("N%1").arg(jours)},
                            {"DateIntegration", Horloge::aujourdhui().addDays(-jours)}}) > 0);
    // The candidate of five days ago is left out: its date stands for midnight of 11 March, while
    // the limit that clicsDesComptes reads from the filter is 11 March at 10:00.
    QCOMPARE(FormAccueil::CompterCandidatures(), 2);  // today and 3 days ago

    // The rows and the fields of principale() must be in place before this line, since the labels
    // are filled during construction. The checks below read them without waiting for an event.
    FormAccueil accueil;
    QCOMPARE(accueil.Label6->text(),
             QStringLiteral("Vous avez 2 actions programmées pour aujourd'hui"));
    QCOMPARE(
        accueil.Label2->text(),
        QStringLiteral("2 nouvelles candidatures reçues/intégrées durant les 5 derniers jours."));
    QVERIFY(!accueil.navigateurVisible());
    // T = floor(200 * (12 + 1 - 0 - 6) / 40) = 35
    QCOMPARE(accueil.imageMeteoChargee(), QStringLiteral("Meteo1.jpg"));
    QVERIFY(!accueil.ImageMeteoLabel->pixmap().isNull());
    QCOMPARE(accueil.Label1Date->text(), QStringLiteral("Nous sommes le 16 mars 2026"));
    QCOMPARE(accueil.CompteurAstuces, 21);
    // At 10:00:00 the tip is slot 8.
    QCOMPARE(accueil.Astuce->text(), accueil.Astuces.value(8));
    QVERIFY(!accueil.Astuce->text().isEmpty());
  }

  // The company count read at login is older than the companies added since: the home screen
  // counts an empty-looking base again, and shows the activity panel, not the empty base's
  // guide ("Votre base ne contient encore aucune société"), once it holds companies.
  void baseRemplieDepuisOuverture_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("societes");
    Support::lignesMoteurs("base vide", 0);
    Support::lignesMoteurs("sept sociétés ajoutées", 7);
  }
  // Mode 0 with no company displayed is the case where the count decides alone: the guide at 0
  // companies, the panel from 1 on.
  void baseRemplieDepuisOuverture() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(int, societes);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    Principale &p = principale();
    p.Utilisateur = QStringLiteral("Jeanne");
    p.NbSoc = QStringLiteral("0");  // read at login, before the companies came
    p.EcranEnCours = QStringLiteral("0");
    for (int i = 0; i < societes; ++i)
      QVERIFY(Sql::inserer(QStringLiteral("Societes"),
                           {{"RaisonSociale", QStringLiteral("Société %1").arg(i)}}) > 0);
    FormAccueil accueil;
    QCOMPARE(accueil.navigateurVisible(), societes == 0);
    // The new count is also written back to principale(), so code that reads NbSoc after the home
    // screen has loaded sees 7 and no longer the 0 of the login.
    QCOMPARE(p.NbSoc, QString::number(societes));
    if (societes > 0)
      QCOMPARE(accueil.Label6->text(),
               QStringLiteral("Vous n'avez aucune action programmée pour aujourd'hui"));
  }

  // At the sizes the main window takes (1366 x 768, and its least size), every shown control
  // lies inside its parent, no picture covers the panel, and the one-line texts fit.
  void disposition_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("fenetre");
    for (int mode : {0, 2, 5}) {
      QTest::addRow("mode %d 1366", mode) << mode << QSize(1366, 768 - 120);
      QTest::addRow("mode %d minimum", mode) << mode << QSize(1027, 733);
    }
  }
  void disposition() {
    QFETCH(int, mode);
    QFETCH(QSize, fenetre);
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Principale &p = principale();
    p.Utilisateur = QStringLiteral("Jeanne");
    p.EcranEnCours = QString::number(mode);
    FormAccueil accueil;
    // The window is given in pixels and the size rule works in units of 1/15 pixel, hence * 15
    // here and / 15 at the resize. For 1366 x 648 the room is 20490 x 9720, and the wish, at 1/1.8
    // of it, 11383 x 5400 before the bounds apply.
    const QSize pt(fenetre.width() * 15, fenetre.height() * 15);
    const QSize t =
        FormAccueil::TailleBornee(QSize(int(pt.width() / 1.8), int(pt.height() / 1.8)), pt);
    accueil.resize(t.width() / 15, t.height() / 15);
    accueil.show();
    // The geometry is read once the window is exposed, when the layout of a shown window has been
    // applied.
    QVERIFY(QTest::qWaitForWindowExposed(&accueil));
    Support::photo(&accueil, QStringLiteral("accueil-") +
                                 QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-'));
    // Widget geometry is relative to the parent. The panel is mapped to the home screen's
    // coordinates so that it can be compared with labels that have other parents.
    const QRect panneau(accueil.Frame1->mapTo(&accueil, QPoint(0, 0)), accueil.Frame1->size());
    // The search is recursive, so controls nested in frames are tested against their own parent.
    // Hidden controls are skipped, as are the browser's inner widgets, whose geometry the web
    // engine manages.
    for (QWidget *w : accueil.findChildren<QWidget *>()) {
      // The guide's page overlaps its panel by 2 pixels on purpose (its border is hidden).
      if (!w->isVisibleTo(&accueil) || !w->parentWidget() || w == accueil.WebBrowser1 ||
          w->parentWidget()->inherits("PageWeb") || w->parentWidget()->inherits("QWebEngineView") ||
          w->inherits("QWebEngineView"))
        continue;
      const QString nom =
          w->objectName() + QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className());
      // Both rectangles are in the parent's coordinates, so no mapping is needed here. The message
      // carries the name, class and geometry, enough to find the control without running the test
      // again.
      QVERIFY2(w->parentWidget()->rect().contains(w->geometry()),
               qPrintable(nom + QStringLiteral(" %1,%2 %3x%4")
                                    .arg(w->x())
                                    .arg(w->y())
                                    .arg(w->width())
                                    .arg(w->height())));
      auto *l = qobject_cast<QLabel *>(w);
      // Being inside the parent is required of any control kept by the loop; the picture and text
      // checks below apply to labels.
      if (!l) continue;
      const QRect r(l->mapTo(&accueil, QPoint(0, 0)), l->size());
      // A corner picture of the window never lies over the blue panel (drawn under it, it
      // still covered the page the panel holds); only the background spans the window.
      if (l->parentWidget() == &accueil && !l->pixmap().isNull() && l->geometry() != accueil.rect())
        QVERIFY2(!r.intersects(panneau), qPrintable(nom));
      // A wrapped text holds in its label's height.
      if (!l->text().isEmpty() && l->wordWrap() && l->parentWidget() == accueil.Frame1)
        QVERIFY2(l->heightForWidth(l->width()) <= l->height() + 2,
                 qPrintable(l->text() + QStringLiteral(" %1 %2 %3 %4 %5")
                                            .arg(l->width())
                                            .arg(l->height())
                                            .arg(l->heightForWidth(l->width()))
                                            .arg(l->fontMetrics().horizontalAdvance(l->text()))
                                            .arg(l->styleSheet())));
      // Without wrapping, a text wider than its label is cut. The width is measured with the
      // label's own font, so the result depends on the fonts of the machine running the test.
      if (!l->text().isEmpty() && !l->wordWrap())
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(),
                 qPrintable(l->text()));
    }
  }

  // The load's fade-in at the local console runs on a timer: the load returns with the
  // first step taken, the 18 steps come 25 ms apart, then 255; the screen mode changed
  // meanwhile (a click on the icon bar while it fades) hides it. Over a remote session it
  // shows at once.
  void fonduEntree_data() {
    QTest::addColumn<bool>("distante");
    QTest::addColumn<bool>("modeChange");
    QTest::newRow("console") << false << false;
    QTest::newRow("console, mode change pendant le fondu") << false << true;
    QTest::newRow("session distante") << true << false;
  }
  void fonduEntree() {
    QFETCH(bool, distante);
    QFETCH(bool, modeChange);
    Support::Environnement env;
    // The variable is read while the home screen is constructed, so it is set before and removed
    // right after. It belongs to the whole process: left in place, it would turn the following
    // tests into remote sessions.
    if (distante) qputenv("SSH_CONNECTION", "10.0.0.1 22 10.0.0.2 22");
    principale().NbSoc = QStringLiteral("0");
    principale().EcranEnCours = QStringLiteral("4");
    FormAccueil accueil;
    qunsetenv("SSH_CONNECTION");
    QVERIFY(accueil.isVisible());
    if (distante) {
      QCOMPARE(accueil.etapesOpacite(), QList<int>{255});
      QVERIFY(!accueil.fonduEnCours());
      return;
    }
    // No event loop has run since construction, so exactly one step has been taken; the others
    // wait for the timer.
    QCOMPARE(accueil.etapesOpacite(), QList<int>{3});
    QVERIFY(accueil.fonduEnCours());
    // Changed after the load and before the timer's next step, so the fade itself has to notice
    // it.
    if (modeChange) principale().EcranEnCours = QStringLiteral("1");
    // The first step is 3, not 0 * 15. Then come 15, 30 and so on up to 17 * 15 = 255, and the
    // closing 255, which therefore appears twice: 19 values in all.
    QList<int> attendues{3};
    for (int i = 1; i < 18; ++i) attendues << i * 15;
    attendues << 255;
    // The steps take about half a second, well inside the default five-second limit of
    // QTRY_COMPARE, which keeps the event loop running so that the timer can fire.
    QTRY_COMPARE(accueil.etapesOpacite(), attendues);
    QVERIFY(!accueil.fonduEnCours());
    QCOMPARE(Systeme::AlphaCourant(&accueil), 255);
    // With the mode changed the opacity still goes through the complete list up to 255; what
    // differs at the end is that the screen is hidden.
    QCOMPARE(accueil.isVisible(), !modeChange);
  }

  // With the processes left out the four counts stay 0: the "too few" note, picture 2.
  void sansProcessus() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().NbSoc = QStringLiteral("3");
    principale().EcranEnCours = QStringLiteral("4");
    // The panel still needs its texts when the counting is left out. Four zeros give a trend of 0,
    // as in the "aucune" row of tendance, hence Meteo2.
    principale().Perso.insert(QStringLiteral("NePasExecuterProcessus"), QStringLiteral("1"));
    FormAccueil accueil;
    QCOMPARE(accueil.imageMeteoChargee(), QStringLiteral("Meteo2.jpg"));
    QCOMPARE(accueil.Label5->text(),
             QStringLiteral("Trop peu d'actions pour dégager une tendance"));
    QCOMPARE(accueil.Label6->text(),
             QStringLiteral("Vous n'avez aucune action programmée pour aujourd'hui"));
  }

  // The guide in the home browser: a screen link opens its screen, a wrong case opens
  // nothing, a section link stays on the page.
  void liensDuGuide() {
    Support::Environnement env;
    principale().NbSoc = QStringLiteral("0");
    principale().EcranEnCours = QStringLiteral("0");
    FormAccueil accueil;
    QVERIFY(accueil.navigateurVisible());
    // The page may have loaded during the fade-in already.
    QTRY_VERIFY_WITH_TIMEOUT(
        !accueil.WebBrowser1->enChargement() && accueil.WebBrowser1->Adresse().isLocalFile(),
        20000);
    QVERIFY(accueil.WebBrowser1->Adresse().toLocalFile().endsWith(QLatin1String("/Guide.html")));
    QTest::qWait(300);  // the page's bridge comes up
    // Adds a link to the loaded page and clicks it by script, so the click takes the same path as
    // a user's. The address is placed between single quotes and must not contain one.
    auto cliquer = [&](const QString &href) {
      accueil.WebBrowser1->ExecuterScript(
          QStringLiteral("var a=document.createElement('a');a.href='%1';a.textContent='x';"
                         "document.body.appendChild(a);a.click();")
              .arg(href));
    };
    cliquer(QStringLiteral("#FormParamTel"));
    QTRY_VERIFY_WITH_TIMEOUT(Ecrans::EstCharge(QStringLiteral("FormParametres")), 10000);
    QCOMPARE(Ecrans::SiCharge(QStringLiteral("FormParametres"))->property("PageAffichee").toInt(),
             5);
    // The flag is raised by a link that opened a screen; sectionDemandee checks that a request for
    // a section leaves it down.
    QVERIFY(accueil.LienOuvert);
    cliquer(QStringLiteral("#formweb"));
    cliquer(QStringLiteral("#rSE"));
    // The valid link comes last on purpose. Nothing signals that a link was ignored, so waiting
    // for this screen gives the two clicks before it time to act.
    cliquer(QStringLiteral("#FormWeb"));
    QTRY_VERIFY_WITH_TIMEOUT(Ecrans::EstCharge(QStringLiteral("FormNewWeb")), 10000);
    // The two are FormParametres and FormNewWeb. The home screen was built directly, not through
    // the registry, so it is not counted.
    QCOMPARE(Ecrans::Charges().size(), 2);
  }

  // Another screen asks for a section while the home screen is absent: the home screen is
  // created (its own load first), then shows that section of the guide.
  void sectionDemandee() {
    Support::Environnement env;
    principale().NbSoc = QStringLiteral("4");
    principale().EcranEnCours = QStringLiteral("1");
    // AfficherSection reaches the home screen by its name, so a way to create it must be
    // registered first.
    Ecrans::Enregistrer(QStringLiteral("FormAccueil"), [] { return new FormAccueil; });
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAccueil")));
    FormAccueil::AfficherSection(QStringLiteral("rG"));
    auto *accueil = qobject_cast<FormAccueil *>(Ecrans::SiCharge(QStringLiteral("FormAccueil")));
    QVERIFY(accueil);
    // Mode 1 with companies in the base loads without the browser, as panneau checks. A visible
    // browser therefore comes from the section request, applied after the load.
    QVERIFY(accueil->navigateurVisible());
    QTRY_VERIFY_WITH_TIMEOUT(
        accueil->WebBrowser1->Adresse().toLocalFile().endsWith(QLatin1String("/Guide.html")),
        20000);
    QVERIFY(!accueil->LienOuvert);  // a section opens no screen
  }

  // The two counts' clicks: the day view on today, the candidates of the last five days.
  void clicsDesComptes() {
    Support::Environnement env;
    principale().NbSoc = QStringLiteral("0");
    principale().EcranEnCours = QStringLiteral("4");
    FormAccueil accueil;
    QTest::mouseClick(accueil.Label6, Qt::LeftButton);
    QWidget *jour = Ecrans::SiCharge(QStringLiteral("FormJourCalendrier"));
    QVERIFY(jour);
    // The date is passed to the day view as text, day first, not as a QDate.
    QCOMPARE(jour->property("Dt").toString(), QStringLiteral("16/03/2026"));
    QTest::mouseClick(accueil.Label2, Qt::LeftButton);
    QWidget *cv = Ecrans::SiCharge(QStringLiteral("FormCV"));
    QVERIFY(cv);
    // The candidates screen receives both a sort order and a filter, so the list it opens on
    // matches the count that was clicked.
    QCOMPARE(cv->property("Tri").toInt(), 4);
    const Filtre f = cv->property("Filtre").value<Filtre>();
    // The filter carries one bound value, a moment with its time and not a plain date: five days
    // before now, to the second.
    QCOMPARE(f.valeurs(), QVariantList{Horloge::maintenant().addDays(-5)});
    // Without a browser shown, "Suivant" draws another tip (an index of 0 becomes 1).
    accueil.Astuces = QStringList(21, QString());
    accueil.Astuces[1] = QStringLiteral("première");
    accueil.Astuces[8] = QStringLiteral("huitième");
    // 0 * 4 / 60 gives index 0, the case that needs a replacement. The two buttons differ in it:
    // "Suivant" takes 1, "Precedent" takes 8, which is why these two slots alone are filled.
    accueil.CompteurAstuces = 4;  // at second 0: index 0
    accueil.Suivant_Click();
    QCOMPARE(accueil.Astuce->text(), QStringLiteral("première"));
    accueil.Precedent_Click();
    QCOMPARE(accueil.Astuce->text(), QStringLiteral("huitième"));
  }

  // "Fermer" with a Google account: the two messages and the synchronisation.
  void fermerGoogle_data() {
    QTest::addColumn<bool>("trouve");
    QTest::addColumn<bool>("recue");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("synchro");
    QTest::newRow("trouvé") << true << true << "" << true;
    QTest::newRow("absent") << false << true << "L'agenda google n'a pas été trouvé" << false;
    QTest::newRow("sans réponse") << false << false << "Pas de réponse du serveur Google." << false;
  }
  // The Google calls are replaced by lambdas that record what was asked. With an invalid token the
  // path is: renew the token, look for the agenda in the list, then either synchronise or explain
  // the failure.
  void fermerGoogle() {
    QFETCH(bool, trouve);
    QFETCH(bool, recue);
    QFETCH(QString, message);
    QFETCH(bool, synchro);
    Support::Environnement env;
    principale().EcranEnCours = QStringLiteral("4");
    principale().NbSoc = QStringLiteral("0");
    principale().Perso.insert(QStringLiteral("UseGoogleAccount"), QStringLiteral("1"));
    principale().AgendaId = QStringLiteral("agenda@exemple");
    QStringList messages;
    // Collects the message texts and answers 1 at once, so no dialog waits for a user.
    Systeme::DefinirRepondeur([&](const QString &t, bool) {
      messages << t;
      return 1;
    });
    bool rafraichi = false, synchronise = false;
    QString demande;
    FormAccueil::Operations &ops = FormAccueil::operations();
    ops.JetonValide = [] { return false; };
    // The assignment is also the result: it records the call and reports a renewed token, so the
    // closing goes on to the agenda list.
    ops.getAuthToken = [&](bool) { return rafraichi = true; };
    ops.AgendaDansListe = [&](const QString &id) {
      demande = id;
      return trouve;
    };
    // Tells apart two reasons for an agenda not being found: a list that came without it, or no
    // list at all. The message shown depends on this answer.
    ops.ListeRecue = [&] { return recue; };
    ops.SynchroAgendaGoogle = [&] { synchronise = true; };
    // The screen is created through the registry so that its unloading by "Fermer" can be observed
    // there at the end.
    Ecrans::Enregistrer(QStringLiteral("FormAccueil"), [] { return new FormAccueil; });
    auto *accueil = qobject_cast<FormAccueil *>(Ecrans::Obtenir(QStringLiteral("FormAccueil")));
    QVERIFY(accueil);
    accueil->Fermer_Click();
    QVERIFY(rafraichi);
    QCOMPARE(demande, QStringLiteral("agenda@exemple"));
    QCOMPARE(synchronise, synchro);
    QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
    // Waits instead of testing at once, so a screen unloaded from the event loop passes as well.
    // The closing must happen in all three rows, also when Google failed.
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAccueil")));
  }

  // "n actions programmées pour aujourd'hui" and the day view its click opens read the same
  // records: the count is the day's rows still to do (shown in bold), this morning's planned
  // action not yet done among them; the done ones, another user's and tomorrow's are not.
  void actionsDuJourCommeLaJournee_data() { Support::moteurs_data(); }
  void actionsDuJourCommeLaJournee() {
    QFETCH(Support::Moteur, moteur);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    // The click below must open the program's own FormJourCalendrier, whose rows are then read, so
    // the program's bindings have to exist before it.
    Support::LiaisonsProgramme liaisons;
    Principale &p = principale();
    p.Utilisateur = QStringLiteral("Jeanne");
    p.NbSoc = QStringLiteral("12");
    p.EcranEnCours = QStringLiteral("1");
    const QDateTime m = Horloge::maintenant();  // 16/03/2026 10:00
    auto evt = [](const QDateTime &quand, const QDateTime &cree, const QString &qui,
                  const QString &detail) {
      return Sql::inserer(QStringLiteral("Evenements"), {{"DateEvenement", quand},
                                                         {"DateCreationEvt", cree},
                                                         {"Utilisateur", qui},
                                                         {"Detail", detail}}) > 0;
    };
    const QDateTime hier = m.addDays(-1);
    QVERIFY(evt(m.addSecs(-2 * 3600), hier, QStringLiteral("Jeanne"),
                QStringLiteral("Rappeler le garage")));  // 08:00, planned, not done
    QVERIFY(evt(m.addSecs(-3 * 3600), m.addSecs(-3 * 3600), QStringLiteral("Jeanne"),
                QStringLiteral("Appel téléphonique")));  // 07:00, written when made
    QVERIFY(evt(m.addSecs(3600), hier, QStringLiteral("Jeanne"),
                QStringLiteral("Rendez-vous IMPORTANT")));  // 11:00
    QVERIFY(evt(m.addSecs(4 * 3600), hier, QStringLiteral("Jeanne"),
                QStringLiteral("Envoyer le devis")));  // 14:00
    QVERIFY(evt(m.addSecs(3600), hier, QStringLiteral("Paul"), QStringLiteral("Visite")));
    // 10:00 plus 16 hours is 02:00 the next day, outside both the count and the day view.
    QVERIFY(evt(m.addSecs(16 * 3600), hier, QStringLiteral("Jeanne"),
                QStringLiteral("Visite")));  // tomorrow 02:00

    FormAccueil accueil;
    QCOMPARE(accueil.Label6->text(),
             QStringLiteral("Vous avez 3 actions programmées pour aujourd'hui"));
    QTest::mouseClick(accueil.Label6, Qt::LeftButton);
    auto *jour = qobject_cast<FormJourCalendrier *>(
        Ecrans::SiCharge(QStringLiteral("FormJourCalendrier")));
    QVERIFY(jour);
    // Jeanne's records of the day are at 07:00, 08:00, 11:00 and 14:00. The day view lists all
    // four; the count of 3 leaves out the 07:00 call, whose creation time equals its own time.
    QCOMPARE(jour->NbLignes(), 4);
    // Collects the times (column 0) of the rows whose column 4 is bold. Comparing the list, not
    // just its size, shows that the same records were counted and that they come in time order.
    QStringList aFaire;
    for (int i = 0; i < jour->NbLignes(); ++i)
      if (Journee::EnGras(jour->ligne(i).value(4))) aFaire << jour->ligne(i).value(0);
    QCOMPARE(aFaire, QStringList({QStringLiteral("08:00:00"), QStringLiteral("11:00:00"),
                                  QStringLiteral("14:00:00")}));
    // It opens on the first of them, selected: this morning's action still to do.
    QCOMPARE(jour->ligne(jour->ligneCourante()).value(0), QStringLiteral("08:00:00"));
    jour->show();
    Support::photo(jour, QStringLiteral("accueil-journee") + Support::suffixe());
  }
};

// The test class is declared in a .cpp, so the code moc generates for Q_OBJECT must be included
// after it; without that include the program does not link.
QTEST_MAIN(TstFormAccueil)
#include "tst_formaccueil.moc"
