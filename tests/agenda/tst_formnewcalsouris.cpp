// The agenda window's mouse, menu and navigation driven as a user would, on a seeded base of
// both engines: boxes dragged in the week and the month with QTest mouse events (too short a
// move, a re-plan answered "Ok" then again, "Annuler", a pinned box, no right, a drop on no
// day), the hover frame, the double click, a click on an empty slot and on a day heading,
// the box menu's items, the arrows and tabs, "Synchroniser", the calendar folder's
// appointments in the week and the print to a file. With TAMSROW_TEST_SHOTS set, the window
// is saved as pictures.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QToolBar>
#include <QtTest>

#include "agenda/cadreevt.h"
#include "agenda/ecransagenda.h"
#include "agenda/formnewcal.h"
#include "agenda/grillesemainepanneau.h"
#include "agenda/vuemoispanneau.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "documents/impression.h"
#include "events/modevenements.h"
#include "events/temoinsevenements.h"
#include "mailfolder/dossieroutlook.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"
#include "ui/pageweb.h"

using Systeme::TwipsEnPixels;

namespace {

// Monday 16 March 2026 is the tests' day.
const QDate Lundi(2026, 3, 16);

// A screen of a neighbour: it records what it is asked and keeps what it is given.
class EcranVoisin : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qint64 Num MEMBER Num)
  Q_PROPERTY(qint64 NumSoc MEMBER NumSoc)
  Q_PROPERTY(QString Societe MEMBER Societe)
  Q_PROPERTY(QString Utilisateur MEMBER Utilisateur)
  Q_PROPERTY(QString TexteAction MEMBER TexteAction)
  Q_PROPERTY(QString Dt MEMBER Dt)
  Q_PROPERTY(QString DateEnCours MEMBER DateEnCours)
  Q_PROPERTY(qint64 NumEvt MEMBER NumEvt)
  Q_PROPERTY(QString Label1 MEMBER Label1)

 public:
  EcranVoisin(const QString &nom, QStringList *journal) : m_journal(journal) { setObjectName(nom); }
  qint64 Num = 0, NumSoc = 0, NumEvt = 0;
  QString Societe, Utilisateur, TexteAction, Dt, DateEnCours, Label1;
  Q_INVOKABLE void AfficherItem(qint64 n) { noter(QStringLiteral("AfficherItem %1").arg(n)); }
  Q_INVOKABLE void InitSuivi() { noter(QStringLiteral("InitSuivi")); }
  Q_INVOKABLE void ActualiserTout() { noter(QStringLiteral("ActualiserTout")); }
  Q_INVOKABLE void ActualiserJour(const QDate &) { noter(QStringLiteral("ActualiserJour")); }

 private:
  void noter(const QString &quoi) { m_journal->append(objectName() + QLatin1Char('.') + quoi); }
  QStringList *m_journal;
};

}  // namespace

class TstFormNewCalSouris : public QObject {
  Q_OBJECT

  std::unique_ptr<Banc> m_banc;
  std::unique_ptr<QMainWindow> m_principal;
  QStringList m_journal;
  qint64 m_dupont = 0, m_rdv = 0, m_fait = 0, m_reunion = 0;
  QList<qint64> m_imprimes;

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
      if (nom != QLatin1String("FormNewCal")) {
        w->show();
        return w;
      }
      auto *cadre = qobject_cast<QMdiSubWindow *>(w->parentWidget());
      if (!cadre) {
        cadre = zone->addSubWindow(w, Qt::FramelessWindowHint);
        QObject::connect(w, &QObject::destroyed, cadre, &QObject::deleteLater);
        cadre->setGeometry(0, 0, zone->viewport()->width(), zone->viewport()->height());
      }
      cadre->show();
      w->show();
      return w;
    });
  }

  EcranVoisin *voisin(const QString &nom) {
    return qobject_cast<EcranVoisin *>(Ecrans::Obtenir(nom));
  }

  // A company; an appointment of Paul's on Wednesday at 10:00 for it; a done call on
  // Thursday; a meeting without company on Tuesday at 09:00; a recurring event's box.
  bool ouvrir() {
    m_banc = std::make_unique<Banc>(Support::moteurCourant());
    if (!m_banc->ouvert()) return false;
    Support::semerUtilisateurs({QStringLiteral("Paul"), QStringLiteral("Marie Dupont")});
    principale().Droits.clear();
    Agenda::EnregistrerEcrans();
    for (const QString &nom :
         {ecranSocietes(), QStringLiteral("FormAction"), QStringLiteral("FormJourCalendrier"),
          QStringLiteral("FormAffectation"), QStringLiteral("FormListeActions")})
      Ecrans::Enregistrer(nom, [this, nom] { return new EcranVoisin(nom, &m_journal); });
    ModEvenements::ImprimerEvenement.Lier([this](qint64 n) { m_imprimes << n; });
    const QDateTime avant(Lundi.addDays(-10), QTime(9, 0));
    Sql::Transaction t;
    m_dupont = Sql::inserer(QStringLiteral("Societes"),
                            {{QStringLiteral("RaisonSociale"), QStringLiteral("DUPONT")}});
    m_rdv = m_banc->evenement(m_dupont, QDateTime(Lundi.addDays(2), QTime(10, 0)), avant,
                              QStringLiteral("(Rendez-vous / Entretien)\r\nVisite chez Dupont "
                                             "pendant 1 heure"));
    m_fait = m_banc->evenement(m_dupont, QDateTime(Lundi.addDays(3), QTime(14, 0)), avant,
                               QStringLiteral("(Contact téléphonique)\r\nAppeler Durand Tâche "
                                              "exécutée le 12/03/2026 par Paul"));
    m_reunion = m_banc->evenement(-1, QDateTime(Lundi.addDays(1), QTime(9, 0)), avant,
                                  QStringLiteral("(Réunion)\r\nRéunion budget"));
    return t.valider();
  }

  FormNewCal *agenda() {
    auto *f = qobject_cast<FormNewCal *>(Ecrans::Devant(QStringLiteral("FormNewCal")));
    if (f && !QTest::qWaitForWindowExposed(f)) return nullptr;
    QCoreApplication::processEvents();  // the window's fit to the work area
    return f;
  }

  static CadreEvt *cadreDe(FormNewCal *f, qint64 num) {
    for (CadreEvt *c : f->calendrier()->cadres())
      if (c->Data() == num && c->isVisible()) return c;
    return nullptr;
  }

  // Presses the box's text, moves the pointer by `delta` pixels in `pas` moves, releases.
  static void glisser(CadreEvt *c, const QPoint &delta, int pas = 3) {
    QPointer<QWidget> l = c->Label1();
    const QPoint depart(6, 5);
    const QPoint g0 = l->mapToGlobal(depart);
    QTest::mousePress(l, Qt::LeftButton, {}, depart);
    QPoint g = g0;
    for (int k = 1; k <= pas; ++k) {
      g = g0 + QPoint(delta.x() * k / pas, delta.y() * k / pas);
      QTest::mouseMove(l, l->mapFromGlobal(g));
    }
    QTest::mouseRelease(l, Qt::LeftButton, {}, l->mapFromGlobal(g));
  }

  // The pointer over a widget without a button held.
  static void survoler(QWidget *w, const QPoint &p) {
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  QVariantMap ligne(qint64 num) { return m_banc->ligne(num); }
  // The step in pixels from one day column to the next, and the columns themselves.
  static int pasColonne(FormNewCal *f) {
    const GeometrieSemaine g = f->calendrier()->geometrieSemaine();
    return TwipsEnPixels(g.colonnes[1].left() - g.colonnes[0].left());
  }
  static QRect colonne(FormNewCal *f, int jour) {
    return f->calendrier()->geometrieSemaine().colonnes[size_t(jour)];
  }
  QDateTime dateDe(qint64 num) {
    return Sql::lireDateHeure(ligne(num).value(QStringLiteral("DateEvenement")));
  }

 private slots:
  void cleanup() {
    ModEvenements::ImprimerEvenement.Delier();
    VuesAgenda::SynchroAgendaOutlook.Delier();
    VuesAgenda::SynchroAgendaGoogle.Delier();
    ModImpression::DefinirApercu({});
    Ecrans::DefinirPlaceur(nullptr);
    Ecrans::DechargerTout();
    m_principal.reset();
    m_banc.reset();
    m_journal.clear();
    m_imprimes.clear();
  }

  // The week: a short move writes nothing; a re-plan to another day and hour, asked first,
  // writes the date and one line, mirrors the event and reloads the company card; a second
  // one changes the date only; "Annuler" slides back; a done task and a user without the
  // right 2 cannot drag.
  void glisserSemaine_data() { Support::moteurs_data(); }
  void glisserSemaine() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    regler("MAJOutlook", true);
    principal();
    voisin(ecranSocietes())->Num = m_dupont;
    FormNewCal *f = agenda();
    QVERIFY(f);
    CadreEvt *c = cadreDe(f, m_rdv);
    QVERIFY(c);
    const QRect depart = f->calendrier()->placeCadre(c);

    // 13 pixels (195 twips) down: no question, nothing written, the box where released.
    glisser(c, QPoint(0, 13));
    QCOMPARE(m_banc->messages.nombre(), 0);
    QCOMPARE(dateDe(m_rdv), QDateTime(Lundi.addDays(2), QTime(10, 0)));
    QCOMPARE(f->calendrier()->placeCadre(c).top(), depart.top() + 195);
    QVERIFY(!f->Heure->isVisible());

    // One column right and into the 11:00 quarter: Thursday 11:00.
    c = cadreDe(f, m_rdv);
    const QRect c0 = colonne(f, 0);
    const int cible = c0.top() + c0.height() * 12 / 44 + c0.height() / 88;
    glisser(c, QPoint(pasColonne(f), (cible - f->calendrier()->placeCadre(c).top()) / 15), 4);
    QCOMPARE(m_banc->messages.textes(),
             QStringList{QStringLiteral("Confirmez-vous la modification de la planification de "
                                        "cet évènement ?\r\n\r\nNouvelle planification : jeudi 19 "
                                        "mars à 11:00")});
    QCOMPARE(dateDe(m_rdv), QDateTime(Lundi.addDays(3), QTime(11, 0)));
    const QString detail = ligne(m_rdv).value(QStringLiteral("Detail")).toString();
    QCOMPARE(detail, QStringLiteral("Planification modifiée par Paul\r\n(Rendez-vous / "
                                    "Entretien)\r\nVisite chez Dupont pendant 1 heure"));
    QCOMPARE(m_banc->outlook, (QList<QVariantList>{{m_rdv, false, false}}));
    QVERIFY(m_journal.contains(appelSocietes(QStringLiteral("InitSuivi"))));
    QVERIFY(!f->DepotEnCours());
    // The box rebuilt at its new place.
    c = cadreDe(f, m_rdv);
    QVERIFY(c);
    const QRect jeudi = f->calendrier()->placeCadre(c);
    QCOMPARE(jeudi.left(), colonne(f, 3).left() + 30);
    QVERIFY(c->Text().startsWith(QStringLiteral("DUPONT - ")));
    Support::photo(f, QStringLiteral("formnewcal-glisse") + Support::suffixe());

    // Again to Friday: the date only.
    m_banc->messages.vider();
    glisser(c, QPoint(pasColonne(f), 0));
    QCOMPARE(m_banc->messages.nombre(), 1);
    QCOMPARE(dateDe(m_rdv), QDateTime(Lundi.addDays(4), QTime(11, 0)));
    QCOMPARE(ligne(m_rdv).value(QStringLiteral("Detail")).toString(), detail);

    // "Annuler": the box slides back, nothing is written.
    m_banc->messages.vider();
    m_banc->messages.repondre({2});
    c = cadreDe(f, m_rdv);
    const QRect vendredi = f->calendrier()->placeCadre(c);
    glisser(c, QPoint(-pasColonne(f), 30));
    QCOMPARE(m_banc->messages.nombre(), 1);
    QVERIFY(f->DepotEnCours());
    QTRY_VERIFY(!f->DepotEnCours());
    QCOMPARE(f->calendrier()->placeCadre(c), vendredi);
    QCOMPARE(dateDe(m_rdv), QDateTime(Lundi.addDays(4), QTime(11, 0)));

    // A row deleted meanwhile: the user is told, the box slides back.
    const qint64 perdu = m_banc->evenement(m_dupont, QDateTime(Lundi.addDays(4), QTime(15, 0)),
                                           QDateTime(Lundi, QTime(8, 0)), QStringLiteral("Perdu"));
    f->MajEvt(perdu);
    CadreEvt *cadrePerdu = cadreDe(f, perdu);
    QVERIFY(cadrePerdu);
    const QRect placePerdu = f->calendrier()->placeCadre(cadrePerdu);
    QVERIFY(Sql::supprimer(QStringLiteral("Evenements"),
                           Filtre(QStringLiteral("Num = ?"), {perdu})) == 1);
    m_banc->messages.vider();
    glisser(cadrePerdu, QPoint(-pasColonne(f), 0));
    QCOMPARE(m_banc->messages.nombre(), 2);
    QCOMPARE(m_banc->messages.dernier(),
             QStringLiteral("La nouvelle planification de cet évènement n'a pu être enregistrée."));
    QTRY_VERIFY(!f->DepotEnCours());
    QCOMPARE(f->calendrier()->placeCadre(cadrePerdu), placePerdu);
    QVERIFY(ligne(perdu).isEmpty());

    // A done task is pinned.
    m_banc->messages.vider();
    CadreEvt *fait = cadreDe(f, m_fait);
    QVERIFY(fait);
    const QRect placeFait = f->calendrier()->placeCadre(fait);
    glisser(fait, QPoint(99, 40));
    QCOMPARE(f->calendrier()->placeCadre(fait), placeFait);
    QCOMPARE(m_banc->messages.nombre(), 0);

    // Without the right to create and update events every box is pinned.
    principale().Droits = QStringLiteral("1;1;0;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1");
    glisser(c, QPoint(99, 40));
    QCOMPARE(f->calendrier()->placeCadre(c), vendredi);
    QCOMPARE(m_banc->messages.nombre(), 0);
    QCOMPARE(dateDe(m_rdv), QDateTime(Lundi.addDays(4), QTime(11, 0)));
    QCOMPARE(m_banc->outlook.size(), 2);
  }

  // In another user's agenda: the line names the user at the keyboard; no Outlook copy.
  void autreAgenda_data() { Support::moteurs_data(); }
  void autreAgenda() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    const qint64 marie = m_banc->evenement(
        m_dupont, QDateTime(Lundi.addDays(1), QTime(14, 0)), QDateTime(Lundi, QTime(8, 0)),
        QStringLiteral("Point avec Dupont"), QStringLiteral("Marie Dupont"));
    regler("MAJOutlook", true);
    principal();
    FormNewCal *f = agenda();
    QVERIFY(f);
    // The users in name order: Marie first.
    QTest::mouseClick(f->ListeUtilisateurs->viewport(), Qt::LeftButton, {},
                      f->ListeUtilisateurs->visualItemRect(f->ListeUtilisateurs->item(0)).center());
    QCOMPARE(f->etat().UtilisateurAffiche, QStringLiteral("Marie Dupont"));
    QVERIFY(!cadreDe(f, m_rdv));
    CadreEvt *c = cadreDe(f, marie);
    QVERIFY(c);
    glisser(c, QPoint(pasColonne(f), 0));
    QCOMPARE(m_banc->messages.nombre(), 1);
    QCOMPARE(dateDe(marie), QDateTime(Lundi.addDays(2), QTime(14, 0)));
    QCOMPARE(ligne(marie).value(QStringLiteral("Detail")).toString(),
             QStringLiteral("Planification modifiée par Paul\r\nPoint avec Dupont"));
    QCOMPARE(ligne(marie).value(QStringLiteral("Utilisateur")).toString(),
             QStringLiteral("Marie Dupont"));
    QVERIFY(m_banc->outlook.isEmpty());
    QVERIFY(cadreDe(f, marie));
  }

  // The month: a re-plan to another day keeps the event's time; the question shows the day
  // alone; a drop where the grid holds no day slides back without a question.
  void glisserMois_data() { Support::moteurs_data(); }
  void glisserMois() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    principal();
    FormNewCal *f = agenda();
    QVERIFY(f);
    QTest::mouseClick(f->LabelFree[7], Qt::LeftButton);
    QCOMPARE(f->etat().ModeVue, int(EtatCalendrier::Mois));
    QCOMPARE(f->calendrier()->titrePeriode(), QStringLiteral("mars 2026"));
    CadreEvt *c = cadreDe(f, m_rdv);
    QVERIFY(c);
    // One row lower: Wednesday 25 March.
    const GeometrieMois mois = f->calendrier()->mois()->geometrie();
    const int rang = TwipsEnPixels(mois.cellules[7].top() - mois.cellules[0].top());
    glisser(c, QPoint(0, rang));
    QCOMPARE(m_banc->messages.textes(),
             QStringList{QStringLiteral("Confirmez-vous la modification de la planification de "
                                        "cet évènement ?\r\n\r\nNouvelle planification : mercredi "
                                        "25 mars")});
    QCOMPARE(dateDe(m_rdv), QDateTime(QDate(2026, 3, 25), QTime(10, 0)));
    Support::photo(f, QStringLiteral("formnewcal-mois") + Support::suffixe());
    // One more row: no day there (after the 31st).
    m_banc->messages.vider();
    c = cadreDe(f, m_rdv);
    QVERIFY(c);
    const QRect place = f->calendrier()->placeCadre(c);
    glisser(c, QPoint(0, rang));
    QCOMPARE(m_banc->messages.nombre(), 0);
    QTRY_VERIFY(!f->DepotEnCours());
    QCOMPARE(f->calendrier()->placeCadre(c), place);
    QCOMPARE(dateDe(m_rdv), QDateTime(QDate(2026, 3, 25), QTime(10, 0)));
  }

  // The hover frame, the double click, an empty slot and a day heading.
  void souris_data() { Support::moteurs_data(); }
  void souris() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    principal();
    FormNewCal *f = agenda();
    QVERIFY(f);
    // The views took the window's size before the first build: one build only.
    QCOMPARE(f->calendrier()->nombreConstructions(), 1);
    QVERIFY(f->calendrier()->semaine()->Shape3(6)->geometry().right() >
            Systeme::TwipsEnPixels(PanneauSemaine::PlaceColonne(6).right()) + 100);
    CadreEvt *c = cadreDe(f, m_rdv);
    QVERIFY(c);
    survoler(c->Label1(), QPoint(20, 5));
    QVERIFY(f->FrmDetail->isVisible());
    QCOMPARE(f->DetailLabel3->text(), QStringLiteral("DUPONT "));
    QVERIFY(f->DetailLabel2->text().startsWith(QStringLiteral("Rendez-vous / Entretien")));
    QVERIFY(f->calendrier()->rect().contains(f->FrmDetail->geometry()));
    Support::photo(f, QStringLiteral("formnewcal-detail") + Support::suffixe());
    survoler(f->calendrier()->semaine(), QPoint(5, 5));
    QVERIFY(!f->FrmDetail->isVisible());

    // The double click opens the card on the event, with the company's head.
    QTest::mouseDClick(c->Label1(), Qt::LeftButton);
    QTest::mouseRelease(c->Label1(), Qt::LeftButton);
    EcranVoisin *fiche = voisin(QStringLiteral("FormAction"));
    QVERIFY(m_journal.contains(QStringLiteral("FormAction.AfficherItem %1").arg(m_rdv)));
    QCOMPARE(fiche->Societe, QStringLiteral("DUPONT "));

    // Tuesday at 15:30 in the grid: a new action for the user shown.
    const QRect mardi = colonne(f, 1);
    const QPoint vide(TwipsEnPixels(mardi.left() + 300),
                      TwipsEnPixels(mardi.top() + mardi.height() * 30 / 44 + 20));
    QTest::mouseClick(f->calendrier()->semaine(), Qt::LeftButton, {}, vide);
    QCOMPARE(fiche->TexteAction, QStringLiteral("Le 17/03/2026 à 15H30, "));
    QCOMPARE(fiche->NumSoc, -1);
    QCOMPARE(fiche->Societe, QString());
    QCOMPARE(fiche->Utilisateur, QStringLiteral("Paul"));

    // A day heading opens that day.
    QTest::mouseClick(f->calendrier()->semaine(), Qt::LeftButton, {},
                      f->calendrier()->semaine()->Shape3(7 + 4)->geometry().center());
    QCOMPARE(voisin(QStringLiteral("FormJourCalendrier"))->Dt, QStringLiteral("20/03/2026"));
    QCOMPARE(fiche->TexteAction, QStringLiteral("Le 17/03/2026 à 15H30, "));
  }

  // The box menu: which items are offered, then each item.
  void menu_data() { Support::moteurs_data(); }
  void menu() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    principal();
    FormNewCal *f = agenda();
    QVERIFY(f);
    auto ouvrirMenu = [&](qint64 num) {
      CadreEvt *c = cadreDe(f, num);
      QVERIFY(c);
      QTest::mousePress(c->Label1(), Qt::RightButton, {}, QPoint(6, 5));
      QTest::mouseRelease(c->Label1(), Qt::RightButton, {}, QPoint(6, 5));
      QTRY_VERIFY(f->MenuEvt->isVisible());
      QCOMPARE(f->NumEvtMenu, num);
      QCOMPARE(f->MenuEvt->defaultAction(), f->MenuEditerEvt);
    };
    ouvrirMenu(m_fait);
    QVERIFY(!f->MenuMarquerRealise->isEnabled());
    QVERIFY(f->MenuConsulterSociete->isEnabled());
    f->MenuEvt->hide();
    ouvrirMenu(m_reunion);
    QVERIFY(f->MenuMarquerRealise->isEnabled());
    QVERIFY(!f->MenuConsulterSociete->isEnabled());
    f->MenuEvt->hide();

    ouvrirMenu(m_rdv);
    QVERIFY(f->MenuMarquerRealise->isEnabled());
    QVERIFY(f->MenuConsulterSociete->isEnabled());
    // "Editer l'évènement" clicked in the menu.
    QTest::mouseClick(f->MenuEvt, Qt::LeftButton, {},
                      f->MenuEvt->actionGeometry(f->MenuEditerEvt).center());
    QVERIFY(m_journal.contains(QStringLiteral("FormAction.AfficherItem %1").arg(m_rdv)));
    QCOMPARE(voisin(QStringLiteral("FormAction"))->Societe, QStringLiteral("DUPONT "));
    f->MenuImprEVT->trigger();
    QCOMPARE(m_imprimes, QList<qint64>{m_rdv});
    principale().EcranEnCours = QStringLiteral("5");
    f->MenuConsulterSociete->trigger();
    QVERIFY(m_journal.contains(appelSocietes(QStringLiteral("AfficherItem %1").arg(m_dupont))));
    QCOMPARE(principale().EcranEnCours, QStringLiteral("0"));
    f->MenuMarquerRealise->trigger();
    QVERIFY(ligne(m_rdv)
                .value(QStringLiteral("Detail"))
                .toString()
                .contains(QStringLiteral("Tâche exécutée le 16/03/2026 par Paul")));
    QVERIFY(cadreDe(f, m_rdv));  // the box is left as it was

    // "Consulter la société" on an event whose row is gone.
    ouvrirMenu(m_fait);
    f->MenuEvt->hide();
    QVERIFY(Sql::supprimer(QStringLiteral("Evenements"),
                           Filtre(QStringLiteral("Num = ?"), {m_fait})) == 1);
    m_journal.clear();
    f->MenuConsulterSociete->trigger();
    QCOMPARE(m_banc->messages.textes(), QStringList{QStringLiteral("Cet évènement est détaché")});
    QVERIFY(m_journal.isEmpty());
    // "Supprimer" asks, deletes the row and the box.
    ouvrirMenu(m_reunion);
    f->MenuEvt->hide();
    m_banc->messages.vider();
    f->MenuSupprimerEvt->trigger();
    QCOMPARE(m_banc->messages.textes(),
             QStringList{QStringLiteral("Confirmez-vous la suppression de cet évènement ?")});
    QVERIFY(ligne(m_reunion).isEmpty());
    QVERIFY(!cadreDe(f, m_reunion));
  }

  // The arrows, the tabs and their pictures, the day written by the action list.
  void navigation_data() { Support::moteurs_data(); }
  void navigation() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    principal();
    FormNewCal *f = agenda();
    QVERIFY(f);
    EcranVoisin *liste = voisin(QStringLiteral("FormListeActions"));
    liste->show();
    // The week: a week on, the action list follows.
    QTest::mouseClick(f->Suivant, Qt::LeftButton);
    QCOMPARE(f->etat().JourConsulte, Lundi.addDays(7));
    QCOMPARE(f->etat().DebutSemaine, Lundi.addDays(7));
    QCOMPARE(liste->DateEnCours, QStringLiteral("23/03/2026"));
    QVERIFY(!cadreDe(f, m_rdv));
    QTest::mouseClick(f->Precedent, Qt::LeftButton);
    QVERIFY(cadreDe(f, m_rdv));
    // The month: calendar months, the day kept or clamped.
    QTest::mouseClick(f->LabelFree[7], Qt::LeftButton);
    f->setProperty("DateConsult", QStringLiteral("31/01/2026"));
    QCOMPARE(f->calendrier()->titrePeriode(), QStringLiteral("janvier 2026"));
    liste->DateEnCours.clear();
    QTest::mouseClick(f->Suivant, Qt::LeftButton);
    QCOMPARE(f->etat().JourConsulte, QDate(2026, 2, 28));
    QCOMPARE(f->calendrier()->titrePeriode(), QStringLiteral("février 2026"));
    QTest::mouseClick(f->Suivant, Qt::LeftButton);
    QCOMPARE(f->etat().JourConsulte, QDate(2026, 3, 28));
    QTest::mouseClick(f->Precedent, Qt::LeftButton);
    QCOMPARE(f->etat().JourConsulte, QDate(2026, 2, 28));
    QCOMPARE(liste->DateEnCours, QString());
    // The planning: a week back; a day from the action list changes the day, no reload.
    QTest::mouseClick(f->LabelFree[9], Qt::LeftButton);
    QCOMPARE(f->etat().ModeVue, int(EtatCalendrier::Planning));
    QTest::mouseClick(f->Precedent, Qt::LeftButton);
    QCOMPARE(f->etat().JourConsulte, QDate(2026, 2, 21));
    QCOMPARE(liste->DateEnCours, QString());
    const QDate debutPlanning = f->DebutPeriode();
    f->setProperty("DateConsult", QStringLiteral("10/04/2026"));
    QCOMPARE(f->etat().JourConsulte, QDate(2026, 4, 10));
    QCOMPARE(f->DebutPeriode(), debutPlanning);
    // "Processus" ticked in the planning, then the week tab: it and the task filters are off.
    QTest::mouseClick(f->TypesActions[5], Qt::LeftButton, {},
                      QPoint(8, f->TypesActions[5]->height() / 2));
    QVERIFY(f->TypesActions[5]->isChecked());
    QVERIFY(!f->TypesActions[0]->isEnabled());
    QTest::mouseClick(f->LabelFree[6], Qt::LeftButton);
    QCOMPARE(f->etat().ModeVue, int(EtatCalendrier::Semaine));
    QVERIFY(!f->TypesActions[5]->isEnabled());
    QVERIFY(!f->TypesActions[0]->isEnabled());
    QVERIFY(!f->TypesActions[1]->isEnabled());
    QVERIFY(f->TypesActions[2]->isEnabled());
    // The month's picture: the month, the filters as they were.
    QTest::mouseClick(f->Image9, Qt::LeftButton);
    QCOMPARE(f->etat().ModeVue, int(EtatCalendrier::Mois));
    QCOMPARE(f->calendrier()->titrePeriode(), QStringLiteral("avril 2026"));
    QVERIFY(!f->TypesActions[0]->isEnabled());
  }

  // "Synchroniser": the calendars the settings name, then the view rebuilt.
  void synchroniser_data() { Support::moteurs_data(); }
  void synchroniser() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    principal();
    FormNewCal *f = agenda();
    QVERIFY(f);
    QStringList appels;
    VuesAgenda::SynchroAgendaOutlook.Lier([&] { appels << QStringLiteral("Outlook"); });
    VuesAgenda::SynchroAgendaGoogle.Lier([&] {
      appels << QStringLiteral("Google");
      // What the synchronisation brings in is shown after it.
      m_banc->evenement(-1, QDateTime(Lundi.addDays(5), QTime(11, 0)),
                        QDateTime(Lundi, QTime(8, 0)), QStringLiteral("Salon [Origine:Google]"));
    });
    regler("MAJOutlook", false);
    regler("UseGoogleAccount", false);
    const int avant = f->calendrier()->nombreConstructions();
    QTest::mouseClick(f->LibSynchro, Qt::LeftButton);
    QCOMPARE(appels, QStringList{});
    QCOMPARE(f->calendrier()->nombreConstructions(), avant + 1);
    regler("UseGoogleAccount", true);
    QTest::mouseClick(f->ImageSynchro, Qt::LeftButton);
    QCOMPARE(appels, QStringList{QStringLiteral("Google")});
    bool vu = false;
    for (CadreEvt *c : f->calendrier()->cadres())
      vu = vu || c->Text().contains(QStringLiteral("Salon"));
    QVERIFY(vu);
    regler("MAJOutlook", true);
    appels.clear();
    QTest::mouseClick(f->LibSynchro, Qt::LeftButton);
    QCOMPARE(appels, (QStringList{QStringLiteral("Outlook"), QStringLiteral("Google")}));
  }

  // The calendar folder's appointments in the current user's week when events are mirrored.
  void rendezVous_data() { Support::moteurs_data(); }
  void rendezVous() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    const QString racine = m_banc->env.nouveauDossier(QStringLiteral("outlook"));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), racine));
    QVERIFY(QDir().mkpath(Outlook::DossierCalendrier()));
    QFile ics(Outlook::DossierCalendrier() + QStringLiteral("/visite.ics"));
    QVERIFY(ics.open(QIODevice::WriteOnly));
    ics.write(
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:v1\r\nDTSTART:20260317T150000\r\n"
        "DTEND:20260317T160000\r\nSUMMARY:Visite usine\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    ics.close();
    regler("MAJOutlook", true);
    principal();
    FormNewCal *f = agenda();
    QVERIFY(f);
    CadreEvt *rdv = nullptr;
    for (CadreEvt *c : f->calendrier()->cadres())
      if (c->Text().startsWith(QStringLiteral("[Outlook] Visite usine"))) rdv = c;
    QVERIFY(rdv);
    QCOMPARE(f->calendrier()->placeCadre(rdv).left(), colonne(f, 1).left() + 30);
    // It opens nothing and cannot be dragged.
    m_journal.clear();
    QTest::mouseDClick(rdv->Label1(), Qt::LeftButton);
    QTest::mouseRelease(rdv->Label1(), Qt::LeftButton);
    QVERIFY(m_journal.isEmpty());
    const QRect place = f->calendrier()->placeCadre(rdv);
    glisser(rdv, QPoint(99, 30));
    QCOMPARE(f->calendrier()->placeCadre(rdv), place);
    QCOMPARE(m_banc->messages.nombre(), 0);
    // Another user's agenda (Marie's, first in name order) does not show them.
    f->ListeUtilisateurs_ItemClick(0);
    QCOMPARE(f->etat().UtilisateurAffiche, QStringLiteral("Marie Dupont"));
    for (CadreEvt *c : f->calendrier()->cadres())
      QVERIFY(!c->Text().contains(QStringLiteral("[Outlook]")));
  }

  // The print of the week shown: the page in the private temporary folder, printed to a file.
  void imprimer_data() { Support::moteurs_data(); }
  void imprimer() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    principal();
    FormNewCal *f = agenda();
    QVERIFY(f);
    const QString pdf = m_banc->env.racine() + QStringLiteral("/agenda.pdf");
    ModImpression::DefinirApercu([&](PageWeb &page) {
      QSignalSpy fini(&page, &PageWeb::ImprimeEnPdf);
      page.EnregistrerPdf(pdf);
      return fini.wait(30000) && fini.first().at(1).toBool();
    });
    // A box changed in place: the week is built again before it is printed.
    f->MajEvt(m_rdv);
    QVERIFY(f->etat().CalendrierModifie);
    const int avant = f->calendrier()->nombreConstructions();
    QTest::mouseClick(f->LibImprimer, Qt::LeftButton);
    QCOMPARE(f->calendrier()->nombreConstructions(), avant + 1);
    QCOMPARE(m_banc->messages.nombre(), 0);
    QCOMPARE(f->DernierePage(), Plateforme::DossierTemp() + QStringLiteral("/Quelvar.html"));
    QFile page(f->DernierePage());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY(html.contains(QStringLiteral("Calendrier - Semaine du 16 mars au 22 mars 2026")));
    QVERIFY(html.contains(QStringLiteral("DUPONT<br>Rendez-vous / Entretien")));
    QVERIFY(html.contains(QStringLiteral("depuis Tamsrow par Paul")));
    QVERIFY(QFileInfo(pdf).size() > 1000);
  }
};

QTEST_MAIN(TstFormNewCalSouris)
#include "tst_formnewcalsouris.moc"
