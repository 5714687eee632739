// The agenda window driven as a user would, on a seeded base of both engines: its opening in
// the main window's work area (fit, users with their icons and the current user selected, the
// week drawn), the planning of several weeks (lines, boxes level with them, period caption,
// print lines), a scroll of the list and a refresh of one event keeping the boxes level, a
// change of user, the double-click on a line opening a company or a candidate, and the
// 200-box limit. With TAMSROW_TEST_SHOTS set, the window is saved as pictures.
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QToolBar>
#include <QtTest>

#include "agenda/cadreevt.h"
#include "agenda/ecransagenda.h"
#include "agenda/formjourcalendrier.h"
#include "agenda/formnewcal.h"
#include "agenda/reglesaction.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/sql.h"
#include "events/temoinsevenements.h"
#include "settings/reglesutilisateurs.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"

namespace {

// Monday 16 March 2026 (the tests' clock): the planning begins on Sunday 8 March.
const QDate Debut(2026, 3, 8);

QDateTime a(const QDate &jour, int h = 9) {
  return QDateTime(jour, QTime(h, 0));
}

// A screen that records the items it is asked to show.
class EcranAffichage : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString RaisonSociale MEMBER RaisonSociale)
 public:
  explicit EcranAffichage(const QString &nom) {
    setObjectName(nom);
    auto *arbre = new QWidget(this);
    arbre->setObjectName(QStringLiteral("liste"));
  }
  QString RaisonSociale;
  QList<qint64> affichees;
  Q_INVOKABLE void AfficherItem(qint64 n) { affichees << n; }
};

}  // namespace

class TstFormNewCal : public QObject {
  Q_OBJECT

  std::unique_ptr<Banc> m_banc;
  std::unique_ptr<QMainWindow> m_principal;
  QPointer<EcranAffichage> m_societes, m_cv, m_fiche;
  QList<qint64> m_societesPlanning;
  qint64 m_candidat = 0, m_cvNum = 0, m_orphelin = 0, m_marie = 0, m_evtPaul = 0;

  // A main window of 1366 × 768 with its icon bar and work area, where the screens go.
  void principal() {
    m_principal = std::make_unique<QMainWindow>();
    m_principal->setObjectName(QStringLiteral("Principale"));
    auto *barre = new QToolBar(QStringLiteral("Toolbar1"));
    barre->setObjectName(QStringLiteral("Toolbar1"));
    barre->setFixedHeight(80);
    m_principal->addToolBar(barre);
    auto *zone = new QMdiArea;
    m_principal->setCentralWidget(zone);
    m_principal->resize(1366, 740);
    m_principal->show();
    Ecrans::DefinirPlaceur([zone](const QString &nom) {
      QWidget *w = Ecrans::Obtenir(nom);
      auto *cadre = qobject_cast<QMdiSubWindow *>(w->parentWidget());
      if (!cadre) {
        cadre = zone->addSubWindow(w, Qt::FramelessWindowHint);
        QObject::connect(w, &QObject::destroyed, cadre, &QObject::deleteLater);
        cadre->setGeometry(0, 0, zone->viewport()->width(), zone->viewport()->height());
      }
      cadre->show();
      w->show();
      zone->setActiveSubWindow(cadre);  // as the main window brings a screen forward
      return w;
    });
  }

  // Fifty companies with an assignment of "Planning" each; a candidate's own company row
  // with its candidate and one without; a planned event of Paul and one of Marie.
  bool ouvrir() {
    m_banc = std::make_unique<Banc>(Support::moteurCourant());
    if (!m_banc->ouvert()) return false;
    Support::semerUtilisateurs(
        {QStringLiteral("Paul"), QStringLiteral("Marie Dupont"), QStringLiteral("Systeme")});
    Agenda::EnregistrerEcrans();
    for (const QString &nom :
         {ecranSocietes(), QStringLiteral("FormCV"), QStringLiteral("FormAction")})
      Ecrans::Enregistrer(nom, [this, nom] {
        auto *e = new EcranAffichage(nom);
        (nom == QLatin1String("FormCV")       ? m_cv
         : nom == QLatin1String("FormAction") ? m_fiche
                                              : m_societes) = e;
        return e;
      });
    Ecrans::Obtenir(ecranSocietes());
    const QDateTime avant = a(Debut.addDays(-30));
    Sql::Transaction t;
    for (int i = 0; i < 50; ++i) {
      const qint64 s =
          Sql::inserer(QStringLiteral("Societes"),
                       {{QStringLiteral("RaisonSociale"),
                         QStringLiteral("Société %1").arg(i, 2, 10, QLatin1Char('0'))}});
      m_societesPlanning << s;
      m_banc->evenement(s, a(Debut.addDays(i % 20)), avant,
                        QStringLiteral("Mission pendant %1 jours").arg(1 + i % 4),
                        QStringLiteral("Planning"));
    }
    m_candidat =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("PARTICULIER Jean Roux")},
                      {QStringLiteral("Categorie"), QStringLiteral("CANDIDATS")}});
    m_cvNum = Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("NumSoc"), m_candidat},
                                                  {QStringLiteral("Nom"), QStringLiteral("Roux")}});
    m_banc->evenement(m_candidat, a(Debut.addDays(3)), avant, QStringLiteral("Mission chez client"),
                      QStringLiteral("Planning"));
    m_orphelin =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("PARTICULIER Zoé Lenoir")},
                      {QStringLiteral("Categorie"), QStringLiteral("CANDIDATS")}});
    m_banc->evenement(m_orphelin, a(Debut.addDays(4)), avant, QStringLiteral("Mission"),
                      QStringLiteral("Planning"));
    m_evtPaul = m_banc->evenement(m_societesPlanning.at(0), a(Debut.addDays(9)), avant,
                                  QStringLiteral("RDV chez le client"));
    m_marie =
        m_banc->evenement(m_societesPlanning.at(1), a(Debut.addDays(10)), avant,
                          QStringLiteral("Facture à envoyer"), QStringLiteral("Marie Dupont"));
    return t.valider();
  }

  FormNewCal *agenda() {
    return qobject_cast<FormNewCal *>(Ecrans::Devant(QStringLiteral("FormNewCal")));
  }

  // Every shown box stands level with its line of the list.
  static void verifierNiveau(FormNewCal *f) {
    const QList<CadreEvt *> cadres = f->calendrier()->cadres();
    QVERIFY(!cadres.isEmpty());
    int visibles = 0;
    for (int n = 1; n <= cadres.size(); ++n) {
      CadreEvt *c = f->calendrier()->CadreEvt1(n);
      QVERIFY(c);
      const int ligne = f->ligneCadre(n);
      QListWidgetItem *item = f->ListePlanning->item(ligne);
      QVERIFY(item);
      const int haut = f->FramePlanning->y() + f->ListePlanning->y() +
                       f->ListePlanning->visualItemRect(item).top();
      QCOMPARE(c->y(), haut);
      if (c->isVisibleTo(f->calendrier())) {
        ++visibles;
        QVERIFY(ligne >= f->ListePlanning->verticalScrollBar()->value());
      }
    }
    QVERIFY(visibles > 0);
  }

 private slots:
  void cleanup() {
    Ecrans::DefinirPlaceur(nullptr);
    Ecrans::DechargerTout();
    m_principal.reset();
    m_banc.reset();
  }

  // The opening in the work area: the fit, the users, the week of today.
  void ouverture_data() { Support::moteurs_data(); }
  void ouverture() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    principal();
    FormNewCal *f = agenda();
    QVERIFY(f);
    QCoreApplication::processEvents();
    // The work area whole: no strip of the screen beneath.
    const QSize zone = m_principal->findChild<QMdiArea *>()->viewport()->size();
    QCOMPARE(f->echelle().largeur, Systeme::PixelsEnTwips(zone.width()));
    QCOMPARE(f->parentWidget()->geometry(), QRect(QPoint(0, 0), zone));
    QVERIFY(f->parentWidget()->geometry().bottom() < 768);
    QCOMPARE(f->etat().ModeVue, int(EtatCalendrier::Semaine));
    QCOMPARE(f->etat().JourConsulte, QDate(2026, 3, 16));
    QCOMPARE(f->calendrier()->titre(), QStringLiteral("Calendrier hebdomadaire"));
    QVERIFY(!f->FramePlanning->isVisible());
    // The users in name order, each with its icon; the current user chosen.
    QCOMPARE(f->ListeUtilisateurs->count(), 3);
    QCOMPARE(f->ListeUtilisateurs->item(0)->data(Qt::UserRole).toInt(), 2);
    QCOMPARE(f->ListeUtilisateurs->item(1)->data(Qt::UserRole).toInt(), 1);
    QCOMPARE(f->ListeUtilisateurs->item(2)->data(Qt::UserRole).toInt(), 3);
    QCOMPARE(f->ListeUtilisateurs->currentRow(), 1);
    QCOMPARE(f->ListeUtilisateurs->currentItem()->data(Qt::UserRole + 1).toString(),
             QStringLiteral("Paul"));
    QVERIFY(f->ListeUtilisateurs->isEnabled());
    QVERIFY(f->LibSynchro->isVisible());
    QVERIFY(!f->TypesActions[5]->isEnabled());
    // The captions follow the window's width.
    QCOMPARE(f->LabelFree[9]->font().pointSize(), f->echelle().taillePoliceLegendes());
    Support::photo(f, QStringLiteral("formnewcal-semaine") + Support::suffixe());
  }

  // A colleague starts the program for the first time on his computer (his row in the users
  // table, as his start-up writes it) while the agenda is open here: the agenda shown again
  // lists him, without a restart, and the user whose agenda is shown stays chosen. The agenda
  // was hidden, or stayed shown under another screen of the work area brought forward.
  void nouvelUtilisateur_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("sousUnAutreEcran");
    Support::lignesMoteurs("agenda caché", false);
    Support::lignesMoteurs("agenda sous un autre écran", true);
  }
  void nouvelUtilisateur() {
    QFETCH(bool, sousUnAutreEcran);
    QVERIFY2(ouvrir(), m_banc->erreur());
    principal();
    FormNewCal *f = agenda();
    QVERIFY(f);
    QCoreApplication::processEvents();
    const auto noms = [f] {
      QStringList l;
      for (int i = 0; i < f->ListeUtilisateurs->count(); ++i)
        l << f->ListeUtilisateurs->item(i)->data(Qt::UserRole + 1).toString();
      return l;
    };
    QVERIFY(!noms().contains(QStringLiteral("Lucie")));
    f->ListeUtilisateurs->setCurrentRow(1);
    const QString choisi = noms().at(1);
    QVERIFY(Sql::inserer(QStringLiteral("Utilisateurs"),
                         {{QStringLiteral("Utilisateur"), QStringLiteral("Lucie")},
                          {QStringLiteral("UserName"), QStringLiteral("Lucie")},
                          {QStringLiteral("ComputerName"), QStringLiteral("poste2")},
                          {QStringLiteral("Droits"), QStringLiteral("1111111111111")}}) > 0);
    // Another screen in front (the agenda hidden, or left under it), then the agenda again.
    QWidget autre;
    if (sousUnAutreEcran) {
      auto *zone = qobject_cast<QMdiArea *>(m_principal->centralWidget());
      QVERIFY(zone);
      QMdiSubWindow *cadre = zone->addSubWindow(&autre, Qt::FramelessWindowHint);
      cadre->show();
      zone->setActiveSubWindow(cadre);
      QVERIFY(f->isVisible());
    } else {
      f->hide();
    }
    QCOMPARE(agenda(), f);
    QTRY_VERIFY(noms().contains(QStringLiteral("Lucie")));
    QCOMPARE(noms().at(f->ListeUtilisateurs->currentRow()), choisi);
    // The other lists of users take him too (the event card's).
    QVERIFY(ReglesAction::ListeUtilisateurs().contains(QStringLiteral("Lucie")));
  }

  // A user deleted or renamed leaves the lists of users as a new one joins them. On another
  // computer: the agenda shown again no longer lists him (or lists his new name). On this
  // copy's users page: the agenda still in sight, the day view's buttons and the event card's
  // list follow at once. The user whose agenda is shown stays chosen.
  void utilisateurSupprimeOuRenomme_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("pageUtilisateurs");  // this copy's users page, else another computer
    QTest::addColumn<QString>("nouveauNom");     // empty: deleted
    Support::lignesMoteurs("supprimé sur un autre poste", false, QString());
    Support::lignesMoteurs("renommé sur un autre poste", false, QStringLiteral("Marie Martin"));
    Support::lignesMoteurs("supprimé sur la page des utilisateurs", true, QString());
    Support::lignesMoteurs("renommé sur la page des utilisateurs", true,
                           QStringLiteral("Marie Martin"));
  }
  void utilisateurSupprimeOuRenomme() {
    QFETCH(bool, pageUtilisateurs);
    QFETCH(QString, nouveauNom);
    QVERIFY2(ouvrir(), m_banc->erreur());
    principal();
    m_principal->resize(1024, 768 - 40);
    FormNewCal *f = agenda();
    QVERIFY(f);
    QCoreApplication::processEvents();
    auto *jour =
        qobject_cast<FormJourCalendrier *>(Ecrans::Obtenir(QStringLiteral("FormJourCalendrier")));
    QVERIFY(jour);
    const auto noms = [f] {
      QStringList l;
      for (int i = 0; i < f->ListeUtilisateurs->count(); ++i)
        l << f->ListeUtilisateurs->item(i)->data(Qt::UserRole + 1).toString();
      return l;
    };
    const QString marie = QStringLiteral("Marie Dupont");
    QVERIFY(noms().contains(marie));
    QVERIFY(jour->utilisateurs().contains(marie));
    QVERIFY(ReglesAction::ListeUtilisateurs().contains(marie));
    // The system's agenda is the one shown.
    f->ListeUtilisateurs->setCurrentRow(int(noms().indexOf(QStringLiteral("Systeme"))));
    const qint64 num =
        Sql::valeur(QStringLiteral("SELECT Num FROM Utilisateurs WHERE Utilisateur = ?"), {marie})
            .toLongLong();
    QVERIFY(num > 0);
    if (pageUtilisateurs) {
      ReglesUtilisateurs::Fiche fiche = ReglesUtilisateurs::Lire(num);
      QCOMPARE(fiche.NomUtilisateur, marie);
      if (nouveauNom.isEmpty()) {
        const auto r = ReglesUtilisateurs::Supprimer(fiche, [](const QString &) { return true; });
        QCOMPARE(r.valeur, ReglesUtilisateurs::Suppression::Faite);
      } else {
        QString ancien = fiche.NomUtilisateur;
        fiche.NomUtilisateur = nouveauNom;
        // His events stay under his old name: only his row is renamed.
        const auto r =
            ReglesUtilisateurs::Enregistrer(fiche, &ancien, [](const QString &) { return false; });
        QVERIFY2(r.avis.ok, qPrintable(r.avis.message));
      }
    } else {
      // Another computer's users page.
      if (nouveauNom.isEmpty())
        Support::semer(QStringLiteral("DELETE FROM Utilisateurs WHERE Num = ?"), {num});
      else
        Support::semer(QStringLiteral("UPDATE Utilisateurs SET Utilisateur = ? WHERE Num = ?"),
                       {nouveauNom, num});
      // Another screen in front (the agenda hidden), then the agenda again.
      f->hide();
      QCOMPARE(agenda(), f);
      jour->hide();
      jour->show();
    }
    QVERIFY2(!noms().contains(marie), qPrintable(noms().join(u'|')));
    QCOMPARE(noms().contains(nouveauNom), !nouveauNom.isEmpty());
    QCOMPARE(noms().at(f->ListeUtilisateurs->currentRow()), QStringLiteral("Systeme"));
    QVERIFY(!principale().ListeUtilisateurs.contains(marie));
    QVERIFY(!ReglesAction::ListeUtilisateurs().contains(marie));
    QCOMPARE(ReglesAction::ListeUtilisateurs().contains(nouveauNom), !nouveauNom.isEmpty());
    QVERIFY(!jour->utilisateurs().contains(marie));
    QCOMPARE(jour->utilisateurs().contains(nouveauNom), !nouveauNom.isEmpty());
    Support::photo(
        f,
        QStringLiteral("formnewcal-") +
            QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
  }

  // Opened with the action list, as the icon bar does on a wide window, the agenda fills the
  // room left of the list in each of its views: no strip of the company screen beneath stays
  // in sight, and the views stand inside the agenda.
  void aCoteDeLaListe_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("vue");
    QTest::newRow("semaine") << Support::Moteur::SQLite << 0;
    QTest::newRow("mois") << Support::Moteur::SQLite << 1;
    QTest::newRow("planning") << Support::Moteur::SQLite << 2;
  }
  void aCoteDeLaListe() {
    QFETCH(int, vue);
    QVERIFY2(ouvrir(), m_banc->erreur());
    principal();
    auto *zone = m_principal->findChild<QMdiArea *>();
    QWidget *societes = Ecrans::Devant(ecranSocietes());
    QWidget *liste = Ecrans::Devant(QStringLiteral("FormListeActions"));
    FormNewCal *f = agenda();
    QVERIFY(societes && liste && f);
    QTRY_VERIFY(liste->parentWidget()->x() > 0);  // placed against the right edge
    QCoreApplication::processEvents();
    if (vue > 0) f->Image_Click(vue);
    QCoreApplication::processEvents();
    const QRect cadre = f->parentWidget()->geometry(),
                cadreListe = liste->parentWidget()->geometry();
    const QSize place = zone->viewport()->size();
    QCOMPARE(cadre.topLeft(), QPoint(0, 0));
    QCOMPARE(cadre.right() + 1, cadreListe.left());
    QCOMPARE(cadreListe.right() + 1, place.width());
    QCOMPARE(cadre.height(), place.height());
    QCOMPARE(f->size(), cadre.size());
    QVERIFY(f->calendrier()->geometry().right() < f->width());
    if (vue == 2) {
      QVERIFY(f->FramePlanning->isVisible());
      const QRect planning(f->FramePlanning->mapTo(f, QPoint(0, 0)), f->FramePlanning->size());
      QVERIFY2(f->rect().contains(planning),
               qPrintable(QStringLiteral("%1 > %2").arg(planning.right()).arg(f->width())));
    }
    const QList<QMdiSubWindow *> pile = zone->subWindowList(QMdiArea::StackingOrder);
    for (int x = 0; x < place.width(); x += 7)
      for (int y = 0; y < place.height(); y += 23) {
        const QMdiSubWindow *dessus = nullptr;
        for (const QMdiSubWindow *w : pile)
          if (w->isVisible() && w->geometry().contains(x, y)) dessus = w;
        QVERIFY2(dessus && dessus->widget() != societes,
                 qPrintable(QStringLiteral("écran des sociétés visible en %1, %2").arg(x).arg(y)));
      }
    Support::photo(m_principal.get(), QStringLiteral("formnewcal-liste-") +
                                          QString::fromLatin1(QTest::currentDataTag()) +
                                          Support::suffixe());
  }

  // The commands under the left column (print, synchronise, the other agendas' settings)
  // stay in that column at every width of the main window, whole and apart.
  void commandesDansLaColonne_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("largeur");
    QTest::newRow("1366") << Support::Moteur::SQLite << 1366;
    QTest::newRow("fenetre la plus petite") << Support::Moteur::SQLite << 1027;
  }
  void commandesDansLaColonne() {
    QFETCH(int, largeur);
    QVERIFY2(ouvrir(), m_banc->erreur());
    principal();
    m_principal->resize(largeur, 735);
    FormNewCal *f = agenda();
    QVERIFY(f);
    QCoreApplication::processEvents();
    QVERIFY(f->LibSynchro->isVisible());
    const QList<QLabel *> rang = {f->ImageImprimer, f->LibImprimer, f->ImageSynchro, f->LibSynchro,
                                  f->Image12};
    for (qsizetype i = 0; i < rang.size(); ++i) {
      QLabel *l = rang.at(i);
      QVERIFY2(l->geometry().right() < f->calendrier()->x(), qPrintable(l->objectName()));
      if (!l->text().isEmpty())
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(),
                 qPrintable(l->text()));
      if (i > 0) {
        const QLabel *avant = rang.at(i - 1);
        const int fin = avant->text().isEmpty()
                            ? avant->geometry().right()
                            : avant->x() + avant->fontMetrics().horizontalAdvance(avant->text());
        QVERIFY2(fin < l->x(), qPrintable(l->objectName()));
      }
    }
  }

  // The day numbers over the chart, at any width of the strip: numbers drawn, and none cut
  // by its right edge (the period's text holds more days than a narrow window shows).
  // "Du 08 mars au …": the planning's first day and the last day whose column fits whole in
  // the chart (a column is one day wide, 315 twips, narrowed to fit 32 days on a short chart).
  static QString titrePlanning(FormNewCal *f) {
    const int largeur = f->GrillePlanning->width();
    const int pas = std::max(1, std::min(Systeme::TwipsEnPixels(315), largeur / 32));
    const int jours = std::max(32, largeur / pas);
    return QStringLiteral("Du 08 mars au ") +
           Horloge::localeFr().toString(Debut.addDays(jours - 1), QStringLiteral("dd MMM yyyy"));
  }

  static void verifierBandeJours(FormNewCal *f) {
    const QRect place = f->NumJours->geometry();
    for (int l = 150; l <= place.width(); ++l) {
      f->NumJours->resize(l, place.height());
      QImage im(f->NumJours->size(), QImage::Format_RGB32);
      im.fill(Qt::white);
      f->NumJours->render(&im);
      bool encre = false, bord = false;
      for (int y = 0; y < im.height(); ++y) {
        for (int x = 0; x < im.width() && !encre; ++x)
          encre = im.pixel(x, y) != qRgb(255, 255, 255);
        bord = bord || im.pixel(im.width() - 1, y) != qRgb(255, 255, 255);
      }
      QVERIFY2(encre, qPrintable(QStringLiteral("largeur %1 : aucun numéro").arg(l)));
      QVERIFY2(!bord, qPrintable(QStringLiteral("largeur %1 : numéro coupé au bord").arg(l)));
    }
    f->NumJours->setGeometry(place);
  }

  // The planning: one line per company in the order of their numbers, boxes level with their
  // lines, the period caption, the print lines, "Processus" offered and the exchanges not.
  void planning_data() { Support::moteurs_data(); }
  void planning() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    principal();
    FormNewCal *f = agenda();
    QVERIFY(f);
    QCoreApplication::processEvents();
    QTest::mouseClick(f->LabelFree[9], Qt::LeftButton);
    QCOMPARE(f->etat().ModeVue, int(EtatCalendrier::Planning));
    QVERIFY(f->FramePlanning->isVisible());
    QCOMPARE(f->calendrier()->titre(), QStringLiteral("Planning"));
    // The title names the last day whose column the chart shows whole.
    QCOMPARE(f->calendrier()->titrePeriode(), titrePlanning(f));
    QVERIFY(f->calendrier()->titrePeriode().startsWith(QStringLiteral("Du 08 mars au ")));
    QCOMPARE(f->DebutPeriode(), Debut);
    QCOMPARE(f->numJours().size(), qsizetype(3 * (int(Debut.daysTo(QDate(2026, 3, 16))) + 57)));
    QVERIFY(f->TypesActions[5]->isEnabled());
    QVERIFY(!f->TypesActions[2]->isEnabled());
    // 50 companies, the two candidates (shown without "PARTICULIER "), and Paul's event on
    // the first company's line.
    QCOMPARE(f->ListePlanning->count(), 52);
    QCOMPARE(f->ListePlanning->item(0)->text(), QStringLiteral("Société 00"));
    QCOMPARE(f->ListePlanning->item(50)->text(), QStringLiteral("Jean Roux"));
    QCOMPARE(f->calendrier()->cadres().size(), qsizetype(53));
    QCOMPARE(f->etat().NbCadres, 54);
    QCOMPARE(f->LignesPlanning().at(0),
             QStringLiteral("Société 00;08/03/2026 09:00:00;09/03/2026 09:00:00;1"));
    QVERIFY(f->LignesPlanning().at(53).isEmpty());
    verifierNiveau(f);
    Support::photo(f, QStringLiteral("formnewcal-planning") + Support::suffixe());
    verifierBandeJours(f);
    // A double-click on a box opens its event on the event card.
    CadreEvt *boite = f->calendrier()->CadreEvt1(2);
    QTest::mouseDClick(boite->Label1(), Qt::LeftButton);
    QVERIFY(m_fiche);
    QCOMPARE(m_fiche->affichees, QList<qint64>({boite->Data()}));

    // A scroll moves the boxes with their lines; the boxes above the list's top hide.
    f->ListePlanning->verticalScrollBar()->setValue(6);
    QCOMPARE(f->PremiereLigneVue(), 6);
    verifierNiveau(f);
    QVERIFY(!f->calendrier()->CadreEvt1(1)->isVisibleTo(f->calendrier()));
    // A refresh of one event draws again and keeps the list on its line.
    QVERIFY(Ecrans::Appeler(f, "MajEvt", QVariantList{m_evtPaul}));
    QCOMPARE(f->ListePlanning->verticalScrollBar()->value(), 6);
    QCOMPARE(f->PremiereLigneVue(), 6);
    verifierNiveau(f);
    // Another user's planning: his planned events instead of Paul's.
    QTest::mouseClick(f->ListeUtilisateurs->viewport(), Qt::LeftButton, {},
                      f->ListeUtilisateurs->visualItemRect(f->ListeUtilisateurs->item(0)).center());
    QCOMPARE(f->etat().UtilisateurAffiche, QStringLiteral("Marie Dupont"));
    QCOMPARE(f->calendrier()->cadres().size(), qsizetype(53));
    // The program's own user reads "Système" and still shows the rows stored as "Systeme".
    QListWidgetItem *systeme = f->ListeUtilisateurs->item(2);
    QCOMPARE(systeme->text(), QStringLiteral("Système"));
    QTest::mouseClick(f->ListeUtilisateurs->viewport(), Qt::LeftButton, {},
                      f->ListeUtilisateurs->visualItemRect(systeme).center());
    QCOMPARE(f->etat().UtilisateurAffiche, QStringLiteral("Systeme"));
    QTest::mouseClick(f->ListeUtilisateurs->viewport(), Qt::LeftButton, {},
                      f->ListeUtilisateurs->visualItemRect(f->ListeUtilisateurs->item(0)).center());
    QCOMPARE(f->etat().UtilisateurAffiche, QStringLiteral("Marie Dupont"));
    QList<qint64> nums;
    for (CadreEvt *c : f->calendrier()->cadres()) nums << c->Data();
    QVERIFY(nums.contains(m_marie));
    QVERIFY(!nums.contains(m_evtPaul));
    verifierNiveau(f);
  }

  // The double-click on a line: a company opens on the company card, a candidate's own row
  // opens the candidate; a candidate row without candidate and no line do nothing.
  void doubleClic_data() { Support::moteurs_data(); }
  void doubleClic() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    principal();
    FormNewCal *f = agenda();
    QCoreApplication::processEvents();
    f->LabelFree_Click(8);
    QCOMPARE(f->etat().ModeVue, int(EtatCalendrier::Planning));
    f->ListePlanning_DblClick();  // no line
    QVERIFY(m_societes->affichees.isEmpty());
    principale().EcranEnCours = QStringLiteral("1");
    auto dbl = [f](int ligne) {
      QListWidgetItem *item = f->ListePlanning->item(ligne);
      f->ListePlanning->scrollToItem(item);
      const QPoint centre = f->ListePlanning->visualItemRect(item).center();
      QTest::mouseClick(f->ListePlanning->viewport(), Qt::LeftButton, {}, centre);
      QTest::mouseDClick(f->ListePlanning->viewport(), Qt::LeftButton, {},
                         f->ListePlanning->visualItemRect(item).center());
    };
    dbl(2);
    QCOMPARE(m_societes->affichees, QList<qint64>({m_societesPlanning.at(2)}));
    QCOMPARE(principale().EcranEnCours, QStringLiteral("0"));
    verifierNiveau(f);
    dbl(50);
    QVERIFY(m_cv);
    QCOMPARE(m_cv->affichees, QList<qint64>({m_cvNum}));
    QCOMPARE(principale().EcranEnCours, QStringLiteral("5"));
    principale().EcranEnCours = QStringLiteral("1");
    dbl(51);
    QCOMPARE(m_societes->affichees.last(), m_orphelin);
    QCOMPARE(m_cv->affichees.size(), qsizetype(1));
    QCOMPARE(principale().EcranEnCours, QStringLiteral("1"));
  }

  // Without the right to see others, the users list cannot be used, and names him alone.
  void sansDroit() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("paul");
    Support::semerUtilisateurs({QStringLiteral("Marie"), QStringLiteral("Paul")});
    QStringList droits(21, QStringLiteral("1"));
    droits[12] = QStringLiteral("0");
    principale().Droits = droits.join(QLatin1Char(';'));
    Agenda::EnregistrerEcrans();
    auto *f = qobject_cast<FormNewCal *>(Ecrans::Obtenir(QStringLiteral("FormNewCal")));
    QVERIFY(f);
    QVERIFY(!f->ListeUtilisateurs->isEnabled());
    QCOMPARE(f->ListeUtilisateurs->count(), 1);
    QCOMPARE(f->ListeUtilisateurs->currentRow(), 0);  // whatever the letter case
    f->ListeUtilisateurs_ItemClick(0);
    QCOMPARE(f->etat().UtilisateurAffiche, QStringLiteral("paul"));
    Ecrans::DechargerTout();
  }

  // The 200th box stops the drawing with its message.
  void limite_data() { Support::moteurs_data(); }
  void limite() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    {
      Sql::Transaction t;
      for (int i = 0; i < 160; ++i)
        m_banc->evenement(m_societesPlanning.at(i % 50), a(Debut.addDays(25 + i % 30)),
                          a(Debut.addDays(-30)), QStringLiteral("Mission"),
                          QStringLiteral("Planning"));
      QVERIFY(t.valider());
    }
    auto *f = qobject_cast<FormNewCal *>(Ecrans::Obtenir(QStringLiteral("FormNewCal")));
    f->LabelFree_Click(9);
    QCOMPARE(m_banc->messages.dernier(), QStringLiteral("200 premières occurrences affichées"));
    QCOMPARE(f->calendrier()->cadres().size(), qsizetype(200));
    QCOMPARE(f->etat().NbCadres, 201);
    QVERIFY(!f->LignesPlanning().at(199).isEmpty());
    // Back to the week: the planning's boxes go.
    f->LabelFree_Click(6);
    QVERIFY(!f->FramePlanning->isVisible());
    QVERIFY(f->calendrier()->cadres().size() < 200);
  }
};

QTEST_MAIN(TstFormNewCal)
#include "tst_formnewcal.moc"
