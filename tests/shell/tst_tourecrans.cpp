// The main screens in the real main window, with the start-up's bindings, at 1366 x 768, at
// 1024 x 768 and at the main window's least size: each is shown, a picture of it is kept, no text
// of a shown label, check box, option or picture button is cut by its control's width and no
// control lies over another (tests/support/ui/geometrie.h).
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include "agenda/formnewcal.h"
#include "candidates/cartecv.h"
#include "candidates/formcv.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "common/operation.h"
#include "common/principale.h"
#include "data/ecriture.h"
#include "offers/formao.h"
#include "shell/fenetreprincipale.h"
#include "shell/liaisons.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "support/shell/liaisonsprogramme.h"
#include "support/ui/geometrie.h"
#include "ui/controles.h"

using Support::textesCoupes;

class TstTourEcrans : public QObject {
  Q_OBJECT

 private slots:
  void ecrans_data() {
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<QString>("ecran");
    const QStringList ecrans = {QStringLiteral("FormProspect"),
                                QStringLiteral("FormNewCal"),
                                QStringLiteral("FormCV"),
                                QStringLiteral("FormMailing"),
                                QStringLiteral("FormStats"),
                                QStringLiteral("FormNewWeb"),
                                QStringLiteral("FormListeActions"),
                                QStringLiteral("FormMessagerie"),
                                QStringLiteral("FormReporting"),
                                QStringLiteral("FormParametres"),
                                QStringLiteral("FormAO")};
    for (const QString &e : ecrans) {
      QTest::addRow("%s 1366", qPrintable(e)) << QSize(1366, 735) << e;
      QTest::addRow("%s 1024", qPrintable(e)) << QSize(1024, 735) << e;
      QTest::addRow("%s minimum", qPrintable(e)) << QSize(800, 600) << e;
    }
  }
  void ecrans() {
    QFETCH(QSize, taille);
    QFETCH(QString, ecran);
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Support::LiaisonsProgramme demarrage;
    Systeme::RepondeurEnregistreur messages(1);
    FenetrePrincipale fenetre;
    fenetre.setObjectName(QStringLiteral("Principale"));
    fenetre.resize(taille);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QWidget *w = fenetre.AmenerDevant(ecran);
    QVERIFY(w);
    // The candidate list's strip as a base of thousands fills it: the counts and the paging
    // labels share its width.
    if (auto *cv = qobject_cast<FormCV *>(w)) {
      cv->NbContacts->setText(QStringLiteral("> 300 CV"));
      cv->AfficherPages(125);
      cv->LPage[1]->setText(QStringLiteral("Page 124"));
    }
    QTest::qWait(100);
    QVERIFY(w->isVisible());
    // A floating screen is pictured on its own.
    Support::photo(
        w->isWindow() ? w : static_cast<QWidget *>(&fenetre),
        QStringLiteral("tour-") + QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-'));
    // No text cut, and no control over another.
    const QStringList coupes = textesCoupes(w) + Support::chevauchements(w);
    QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(QStringLiteral("\n"))));
  }

  // The dashboard in the tour as a user reaches it: by its icon where the bar has room for
  // it, else (the icon hidden below its width) by the system menu's entry, which is there at
  // every size; the entry opens the dashboard in the main window.
  void tableauDeBord_data() {
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<bool>("iconeVisible");
    QTest::newRow("1366") << QSize(1366, 735) << true;
    QTest::newRow("1024") << QSize(1024, 735) << false;
    QTest::newRow("minimum") << QSize(800, 600) << false;
  }
  void tableauDeBord() {
    QFETCH(QSize, taille);
    QFETCH(bool, iconeVisible);
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Support::LiaisonsProgramme demarrage;
    Systeme::RepondeurEnregistreur messages(1);
    FenetrePrincipale fenetre;
    fenetre.setObjectName(QStringLiteral("Principale"));
    fenetre.resize(taille);
    fenetre.show();
    principale().Visible = true;
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QTest::qWait(100);
    // The icon bar keeps its rule: the supervision icon only where it has room.
    QCOMPARE(fenetre.icone(4)->isVisible(), iconeVisible);
    // The system menu, by its icon.
    fenetre.IconeMenu_Click(6);
    QWidget *menu = Ecrans::SiCharge(QStringLiteral("MenuSysteme"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    auto *entree = menu->findChild<QLabel *>(QStringLiteral("TexteMenu26"));
    QVERIFY(entree);
    QVERIFY(entree->isVisible() && entree->isEnabled());
    QCOMPARE(entree->text(), QStringLiteral("Statistiques graphiques"));
    // Whole inside the menu, and the menu inside the main window.
    QVERIFY(menu->rect().contains(QRect(entree->pos(), entree->size())));
    QVERIFY2(fenetre.frameGeometry().contains(menu->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(menu->x())
                            .arg(menu->y())
                            .arg(menu->width())
                            .arg(menu->height())));
    Support::photo(
        menu, QStringLiteral("tour-menu-systeme-") + QString::fromUtf8(QTest::currentDataTag()));
    QTest::mouseClick(entree, Qt::LeftButton, {}, entree->rect().center());
    QWidget *stats = Ecrans::SiCharge(QStringLiteral("FormStats"));
    QVERIFY(stats);
    QTRY_VERIFY(stats->isVisible());
    QVERIFY(fenetre.isAncestorOf(stats));
    QCOMPARE(principale().EcranEnCours, QStringLiteral("4"));
    // No underline stands under another icon for the hidden one.
    QCOMPARE(fenetre.souligne()->isVisible(), iconeVisible);
    QTest::qWait(100);
    Support::photo(&fenetre, QStringLiteral("tour-tableau-de-bord-") +
                                 QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(messages.textes().isEmpty());
  }

  // A candidate's card shows her details and languages whole, in both columns, down to the
  // least size of the main window, and the candidate screen stays within a 1366 screen.
  void carteCandidat_data() {
    QTest::addColumn<QSize>("taille");
    QTest::newRow("1366") << QSize(1366, 735);
    QTest::newRow("1024") << QSize(1024, 735);
    QTest::newRow("minimum") << QSize(800, 600);
  }
  void carteCandidat() {
    QFETCH(QSize, taille);
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Support::LiaisonsProgramme demarrage;
    Systeme::RepondeurEnregistreur messages(1);
    const qint64 num =
        Fiches::Candidats()
            .inserer({{QStringLiteral("Nom"), QStringLiteral("BLANC")},
                      {QStringLiteral("Prenom"), QStringLiteral("Virginie")},
                      {QStringLiteral("OrigineCV"), QStringLiteral("E-mail Cadremploi")},
                      {QStringLiteral("Situation"), QStringLiteral("Célibataire")},
                      {QStringLiteral("NbEnfants"), QStringLiteral("2")},
                      {QStringLiteral("Nationalite"), QStringLiteral("Néo-Zélandaise")},
                      {QStringLiteral("LieuNaissance"), QStringLiteral("Saint-Étienne")},
                      {QStringLiteral("DateNaissance"), QStringLiteral("27/08/1999")},
                      {QStringLiteral("Sexe"), QStringLiteral("F")},
                      {QStringLiteral("NbExp"), QStringLiteral("12")},
                      {QStringLiteral("ContenuCV"),
                       QStringLiteral("Trésorière|Banque|2015-2025 Banque Martin : trésorière|"
                                      "Formation|Langues : portugais maternelle. Vietnamien "
                                      "débutant. Japonais maternelle. Hongrois technique.|||||"
                                      "Virginie BLANC\r\nTrésorière")}})
            .num;
    QVERIFY(num > 0);
    FenetrePrincipale fenetre;
    fenetre.setObjectName(QStringLiteral("Principale"));
    fenetre.resize(taille);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    auto *cv = qobject_cast<FormCV *>(fenetre.AmenerDevant(QStringLiteral("FormCV")));
    QVERIFY(cv);
    cv->AfficherItem(num);
    auto *carte = qobject_cast<CarteCV *>(cv->carte());
    QVERIFY(carte);
    QTRY_COMPARE(carte->Champs.value(QStringLiteral("Nationalite"))->text(),
                 QStringLiteral("Néo-Zélandaise"));
    QTRY_VERIFY(!carte->LibLangue[3]->text().isEmpty());
    QTest::qWait(100);
    Support::photo(&fenetre,
                   QStringLiteral("carte-candidat-") + QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY2(cv->width() <= fenetre.width() && cv->minimumSizeHint().width() <= 1366,
             qPrintable(QStringLiteral("%1 / %2").arg(cv->width()).arg(fenetre.width())));
    // The width a widget shows of its own, less what a narrower parent up to the window cuts.
    auto place = [&fenetre](QWidget *w) {
      QRect visible(QPoint(0, 0), w->size());
      QPoint decalage(0, 0);
      for (QWidget *p = w; p != &fenetre && p->parentWidget(); p = p->parentWidget()) {
        decalage += p->pos();
        visible &= p->parentWidget()->rect().translated(-decalage);
      }
      return w->contentsRect().width() - (w->width() - visible.width());
    };
    QStringList coupes;
    auto noter = [&coupes](const QString &nom, const QString &texte, int besoin, int place) {
      if (besoin > place)
        coupes << QStringLiteral("%1 « %2 » (%3 > %4)").arg(nom, texte).arg(besoin).arg(place);
    };
    for (const char *nom : {"OrigineCV", "Situation", "NbEnfants", "Nationalite", "LieuNaissance",
                            "DateNaissance", "Sexe", "NbExp"}) {
      QLineEdit *e = carte->Champs.value(QLatin1String(nom));
      QVERIFY2(e && e->isVisibleTo(carte), nom);
      noter(QLatin1String(nom), e->text(), e->fontMetrics().horizontalAdvance(e->text()),
            place(e) - 4);
    }
    // A language reads whole: on its line, or each word on a line of a wrapping caption.
    for (QLabel *l : carte->LibLangue) {
      QVERIFY(l->isVisibleTo(carte));
      int mot = 0;
      for (const QString &m : l->text().split(u' ', Qt::SkipEmptyParts))
        mot = std::max(mot, l->fontMetrics().horizontalAdvance(m));
      noter(l->objectName(), l->text(),
            l->wordWrap() ? mot : l->fontMetrics().horizontalAdvance(l->text()), place(l));
      noter(l->objectName() + QStringLiteral(" (hauteur)"), l->text(),
            l->heightForWidth(l->width()), l->height());
    }
    QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(QStringLiteral("\n"))));
  }

  // The card's title (first name and name, in their large type) and its status badge hold their
  // whole texts, on the first candidate shown as on the next.
  void titreEtStatutCandidat_data() {
    QTest::addColumn<QSize>("taille");
    QTest::newRow("1366") << QSize(1366, 735);
    QTest::newRow("1024") << QSize(1024, 735);
    QTest::newRow("minimum") << QSize(800, 600);
  }
  void titreEtStatutCandidat() {
    QFETCH(QSize, taille);
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Support::LiaisonsProgramme demarrage;
    Systeme::RepondeurEnregistreur messages(1);
    QList<qint64> nums;
    for (const auto &[prenom, nom, statut] :
         {std::tuple{"Marie-Christine", "LEFEBVRE-DUMONTIER", "EN MISSION"},
          std::tuple{"Wolfgang", "WAWRZYNIAK", "MMMMMMMMWW"}}) {
      nums << Fiches::Candidats()
                  .inserer({{QStringLiteral("Nom"), QString::fromUtf8(nom)},
                            {QStringLiteral("Prenom"), QString::fromUtf8(prenom)},
                            {QStringLiteral("StatutCV"), QString::fromUtf8(statut)}})
                  .num;
      QVERIFY(nums.last() > 0);
    }
    FenetrePrincipale fenetre;
    fenetre.setObjectName(QStringLiteral("Principale"));
    fenetre.resize(taille);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    auto *cv = qobject_cast<FormCV *>(fenetre.AmenerDevant(QStringLiteral("FormCV")));
    QVERIFY(cv);
    auto *carte = qobject_cast<CarteCV *>(cv->carte());
    QVERIFY(carte);
    for (const qint64 num : nums) {
      cv->AfficherItem(num);
      QTRY_COMPARE(carte->Num(), num);
      QTest::qWait(50);
      QStringList coupes;
      for (const char *nom : {"Prenom", "Nom", "StatutCV"}) {
        QLineEdit *e = carte->Champs.value(QLatin1String(nom));
        QVERIFY2(e && e->isVisibleTo(carte), nom);
        // A line edit draws its text two pixels inside its contents, each side.
        const int besoin = e->fontMetrics().horizontalAdvance(e->text());
        const int place = e->contentsRect().width() - 4;
        if (besoin > place)
          coupes << QStringLiteral("%1 « %2 » (%3 > %4)")
                        .arg(QLatin1String(nom), e->text())
                        .arg(besoin)
                        .arg(place);
      }
      Support::photo(&fenetre, QStringLiteral("titre-candidat-%1-%2")
                                   .arg(QString::fromUtf8(QTest::currentDataTag()))
                                   .arg(nums.indexOf(num)));
      QVERIFY2(coupes.isEmpty(), qPrintable(coupes.join(QStringLiteral("\n"))));
    }
  }

  // An offer's card shows the start of a value longer than its box, where it is read from.
  void ficheOffre() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Support::LiaisonsProgramme demarrage;
    Systeme::RepondeurEnregistreur messages(1);
    const qint64 soc =
        Fiches::Societes()
            .inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("EST AUTOMATISMES")}})
            .num;
    QVERIFY(soc > 0);
    const QString diplome = QStringLiteral("Master Informatique option Développement web");
    const QString competences =
        QStringLiteral("SQL, C++, Linux, CSS, Python, Kubernetes, Terraform");
    const Fiches::Resultat ao =
        Fiches::Offres().inserer({{QStringLiteral("NumSoc"), soc},
                                  {QStringLiteral("ReferenceAO"), QStringLiteral("AO-4")},
                                  {QStringLiteral("Fonction"), QStringLiteral("Data scientist")},
                                  {QStringLiteral("Diplome"), diplome},
                                  {QStringLiteral("Competences"), competences},
                                  {QStringLiteral("EtatAO"), QStringLiteral("En cours")}});
    QVERIFY2(ao.ecrit(), qPrintable(ao.erreur.text()));
    FenetrePrincipale fenetre;
    fenetre.setObjectName(QStringLiteral("Principale"));
    fenetre.resize(1366, 735);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    auto *carte = qobject_cast<FormAO *>(Ecrans::Devant(QStringLiteral("FormAO")));
    QVERIFY(carte);
    carte->AfficherAO(int(ao.num));
    QTRY_VERIFY(carte->isVisible());
    QTest::qWait(100);
    Support::photo(carte, QStringLiteral("fiche-offre"));
    for (const auto &[nom, texte] : {std::pair{"Diplome", diplome}, {"Competences", competences}}) {
      QLineEdit *e = carte->champ(QLatin1String(nom));
      QVERIFY2(e, nom);
      QCOMPARE(e->text(), texte);
      // Too long for its box, and shown from its first word.
      QVERIFY2(e->fontMetrics().horizontalAdvance(texte) > e->contentsRect().width(), nom);
      QVERIFY2(e->cursorPosition() == 0 && !e->hasFocus(), nom);
    }
  }

  // A screen opened by its icon, over the company card the user was on, covers the work area
  // with the action list it comes with: no strip of the card stays in sight beside it.
  void recouvrement_data() {
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<int>("icone");
    const QList<std::pair<int, const char *>> icones = {
        {1, "agenda"}, {0, "sociétés"}, {2, "campagnes"}, {3, "prospects"}, {5, "candidats"}};
    for (const auto &[icone, nom] : icones) {
      QTest::addRow("%s 1366", nom) << QSize(1366, 735) << icone;
      QTest::addRow("%s 1024", nom) << QSize(1024, 735) << icone;
      QTest::addRow("%s minimum", nom) << QSize(800, 600) << icone;
    }
  }
  void recouvrement() {
    QFETCH(QSize, taille);
    QFETCH(int, icone);
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Support::LiaisonsProgramme demarrage;
    Systeme::RepondeurEnregistreur messages(1);
    FenetrePrincipale fenetre;
    fenetre.setObjectName(QStringLiteral("Principale"));
    fenetre.resize(taille);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QWidget *societes = fenetre.AmenerDevant(QStringLiteral("FormProspect"));
    QVERIFY(societes);
    QTest::qWait(100);
    fenetre.IconeMenu_Click(icone);
    QTest::qWait(200);
    const QStringList permis = {QStringLiteral("FormListeActions"),
                                QString::fromLatin1(icone == 1   ? "FormNewCal"
                                                    : icone == 0 ? "FormProspect"
                                                    : icone == 2 ? "FormMailing"
                                                    : icone == 3 ? "FormNewWeb"
                                                                 : "FormCV")};
    auto *zone = fenetre.findChild<QMdiArea *>(QStringLiteral("ZoneEcrans"));
    QVERIFY(zone);
    const QList<QMdiSubWindow *> pile = zone->subWindowList(QMdiArea::StackingOrder);
    QStringList vus;
    for (int x = 0; x < zone->viewport()->width(); x += 7)
      for (int y = 0; y < zone->viewport()->height(); y += 23) {
        QString dessus;
        for (const QMdiSubWindow *w : pile)
          if (w->isVisible() && w->geometry().contains(x, y) && w->widget())
            dessus = w->widget()->objectName();
        if (!permis.contains(dessus) && !vus.contains(dessus)) {
          vus << dessus;
          qWarning("%s en %d, %d", qPrintable(dessus), x, y);
        }
      }
    Support::photo(&fenetre, QStringLiteral("recouvrement-") +
                                 QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-'));
    QVERIFY2(vus.isEmpty(), qPrintable(vus.join(QStringLiteral(", "))));
  }

  // The planning view opened from the agenda, with and without the action list beside it:
  // its chart, its day numbers and its right edge stand inside the work area, so that the
  // last days its title names are in sight.
  void planning_data() {
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<bool>("liste");
    QTest::newRow("1366") << QSize(1366, 735) << false;
    QTest::newRow("1366 liste") << QSize(1366, 735) << true;
    QTest::newRow("1024") << QSize(1024, 735) << false;
    QTest::newRow("minimum") << QSize(800, 600) << false;
    QTest::newRow("minimum liste") << QSize(800, 600) << true;
  }
  void planning() {
    QFETCH(QSize, taille);
    QFETCH(bool, liste);
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Support::LiaisonsProgramme demarrage;
    Systeme::RepondeurEnregistreur messages(1);
    FenetrePrincipale fenetre;
    fenetre.setObjectName(QStringLiteral("Principale"));
    fenetre.resize(taille);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    if (liste) {
      fenetre.IconeMenu_Click(1);
    } else {
      QVERIFY(fenetre.AmenerDevant(QStringLiteral("FormNewCal")));
    }
    QTest::qWait(200);
    auto *agenda = fenetre.findChild<FormNewCal *>(QStringLiteral("FormNewCal"));
    QVERIFY(agenda);
    agenda->LabelFree_Click(8);
    QTest::qWait(200);
    auto *zone = fenetre.findChild<QMdiArea *>(QStringLiteral("ZoneEcrans"));
    QVERIFY(zone);
    QRect place(zone->viewport()->mapTo(&fenetre, QPoint(0, 0)), zone->viewport()->size());
    // The action list keeps its own strip of the work area.
    for (QMdiSubWindow *s : zone->subWindowList())
      if (s->isVisible() && s->widget() &&
          s->widget()->objectName() == QLatin1String("FormListeActions")) {
        const QRect l(s->mapTo(&fenetre, QPoint(0, 0)), s->size());
        if (l.left() > place.left())
          place.setRight(l.left() - 1);
        else
          place.setLeft(l.right() + 1);
      }
    Support::photo(&fenetre, QStringLiteral("planning-") +
                                 QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-'));
    QStringList dehors;
    for (const char *nom :
         {"FramePlanning", "NumJours", "GrillePlanning", "Image2", "LabelJour8"}) {
      auto *w = agenda->findChild<QWidget *>(QString::fromLatin1(nom));
      QVERIFY2(w && w->isVisible(), nom);
      const QRect r(w->mapTo(&fenetre, QPoint(0, 0)), w->size());
      if (!place.contains(r))
        dehors << QStringLiteral("%1 %2..%3 hors de %4..%5")
                      .arg(QString::fromLatin1(nom))
                      .arg(r.left())
                      .arg(r.right())
                      .arg(place.left())
                      .arg(place.right());
    }
    // The title names its first day and the 31 after: each has its whole column before the
    // chart's right edge.
    const Planning::Geometrie &g = agenda->geometriePlanning();
    const int finDernierJour = g.gaucheCadre + g.largeurListe + 32 * g.largeurJour;
    if (finDernierJour > g.gaucheImage2)
      dehors << QStringLiteral("32e jour jusqu'à %1 twips, bord du planning à %2")
                    .arg(finDernierJour)
                    .arg(g.gaucheImage2);
    QVERIFY2(dehors.isEmpty(), qPrintable(dehors.join(QStringLiteral("\n"))));
  }

  // A full-width screen opened on a smaller window, then the window grown (maximised by the
  // window manager after the start): the screen covers the whole work area, with no strip of
  // the screen beneath.
  void agrandissement_data() {
    QTest::addColumn<QString>("ecran");
    for (const char *nom : {"FormProspect", "FormCV"})
      QTest::newRow(nom) << QString::fromLatin1(nom);
  }
  void agrandissement() {
    QFETCH(QString, ecran);
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Support::LiaisonsProgramme demarrage;
    Systeme::RepondeurEnregistreur messages(1);
    FenetrePrincipale fenetre;
    fenetre.setObjectName(QStringLiteral("Principale"));
    fenetre.resize(1024, 640);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QWidget *w = fenetre.AmenerDevant(ecran);
    QVERIFY(w);
    QTest::qWait(100);
    fenetre.resize(1366, 735);
    QTest::qWait(200);
    auto *zone = fenetre.findChild<QMdiArea *>(QStringLiteral("ZoneEcrans"));
    QVERIFY(zone);
    const QRect cadre = w->parentWidget()->geometry();
    QVERIFY2(cadre.contains(QRect(QPoint(0, 0), zone->viewport()->size())),
             qPrintable(QStringLiteral("%1 x %2 dans %3 x %4")
                            .arg(cadre.width())
                            .arg(cadre.height())
                            .arg(zone->viewport()->width())
                            .arg(zone->viewport()->height())));
  }
};

QTEST_MAIN(TstTourEcrans)
#include "tst_tourecrans.moc"
