// The action list window driven as a user would, on a seeded base of both engines: the
// opening (grid, marks, cards, counter, undated tasks), clicks on days with the slide and a
// refresh asked for during it, the month arrows, a write of the day by another screen, the
// one-day refresh and a stale mark, the card and print menus with what reaches the base,
// the card clicks, scrolling, the hover strips and the picture buttons. With
// TAMSROW_TEST_SHOTS set, the window is saved there as a picture.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include "agenda/ecransagenda.h"
#include "agenda/formlisteactions.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/liensfenetre.h"
#include "data/sql.h"
#include "events/modevenements.h"
#include "events/temoinsevenements.h"
#include "support/data/photo.h"
#include "ui/controles.h"

using namespace ListeActions;

namespace {

// A right click on a card: the press shows the menu; the release leaves no button held.
void clicDroit(QWidget *w) {
  QTest::mousePress(w, Qt::RightButton);
  QTest::mouseRelease(w, Qt::RightButton);
}

int px(int twips) {
  return Systeme::TwipsEnPixels(twips);
}

QDateTime le(int j, int m, int h = 9, int a = 2026) {
  return QDateTime(QDate(a, m, j), QTime(h, 0));
}

// The company screen as the list reaches it: its shown company and the companies asked for.
class SocietesTemoin : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qint64 Num MEMBER Num)
 public:
  SocietesTemoin() {
    setObjectName(QStringLiteral("FormProspect"));
    auto *bouton = new QWidget(this);
    bouton->setObjectName(QStringLiteral("Image17"));
  }
  qint64 Num = 0;
  QList<qint64> affichees;
  Q_INVOKABLE void AfficherItem(qint64 n) { affichees << n; }
};

}  // namespace

class TstFormListeActions : public QObject {
  Q_OBJECT

  std::unique_ptr<Banc> m_banc;
  QPointer<SocietesTemoin> m_societes;
  QList<qint64> m_impressions;
  QList<QVariantList> m_listes;
  QList<QDate> m_vuesJour;
  QStringList m_ouverts;
  qint64 m_garage = 0, m_urgent = 0, m_normal = 0, m_fait = 0, m_tous = 0, m_tache = 0;

  // A seeded base: Monday 16 March 2026 holds an urgent, a normal and a done action of the
  // garage; the 18th a meeting of "Tous" without company; the 20th a lunch; the 12th a done
  // call; one undated task; a weekly Wednesday meeting among the recurring events.
  bool ouvrir() {
    m_banc = std::make_unique<Banc>(Support::moteurCourant());
    if (!m_banc->ouvert()) return false;
    Agenda::EnregistrerEcrans();
    Ecrans::Enregistrer(QStringLiteral("FormProspect"), [this] {
      m_societes = new SocietesTemoin;
      return m_societes.data();
    });
    Ecrans::Obtenir(QStringLiteral("FormProspect"));
    ModEvenements::ImprimerEvenement.Lier([this](qint64 n) { m_impressions << n; });
    ListeActions::ImprimerActions.Lier([this](int p, const QString &j, const QString &u) {
      m_listes << QVariantList{p, j, u};
    });
    ListeActions::AfficherDetailJour.Lier([this](const QDate &j) { m_vuesJour << j; });
    LiensFenetre::liens().ouvrirFichier = [this](const QString &c) {
      m_ouverts << c;
      return true;
    };
    m_garage = Sql::inserer(QStringLiteral("Societes"),
                            {{QStringLiteral("RaisonSociale"), QStringLiteral("Garage Central")}});
    const QDateTime avant = le(2, 3);
    m_fait = m_banc->evenement(m_garage, le(16, 3, 8), avant,
                               QStringLiteral("Révision\r\nTâche exécutée le 13/03/2026 par Paul"));
    m_normal = m_banc->evenement(m_garage, le(16, 3, 9), avant,
                                 QStringLiteral("Visite atelier : pneus\r\n(OTL55)"));
    m_urgent = m_banc->evenement(m_garage, le(16, 3, 17), avant, QStringLiteral("Rappeler URGENT"));
    m_tous = Sql::inserer(QStringLiteral("Evenements"),
                          {{QStringLiteral("DateEvenement"), le(18, 3, 10)},
                           {QStringLiteral("DateCreationEvt"), avant},
                           {QStringLiteral("Detail"), QStringLiteral("Réunion générale")},
                           {QStringLiteral("Utilisateur"), QStringLiteral("Tous")}});
    m_banc->evenement(m_garage, le(20, 3, 12), avant, QStringLiteral("Déjeuner client"));
    m_banc->evenement(m_garage, le(12, 3, 11), avant,
                      QStringLiteral("Appel\r\nTâche exécutée le 12/03/2026 par Paul"));
    m_tache =
        m_banc->evenement(m_garage, QDateTime(QDate(2030, 1, 1), QTime(0, 0)),
                          Horloge::maintenant().addDays(-3), QStringLiteral("Envoyer le devis"));
    Principale::Recurrent r;
    r.Num = 777;
    r.NumSoc = -1;
    r.Utilisateur = QStringLiteral("Paul");
    r.JourSemaine = 4;  // Wednesday
    r.DateEvenement = le(4, 3, 14);
    r.DateCreationEvt = le(2, 3);
    r.Fin = Principale::FinRecurrenceOuverte();
    r.Detail = QStringLiteral("Point hebdo, chaque mercredi");
    principale().Recurrents = {r};
    return true;
  }

  FormListeActions *liste() {
    return qobject_cast<FormListeActions *>(Ecrans::Devant(QStringLiteral("FormListeActions")));
  }

  static QLabel *cellule(FormListeActions *f, int jour) {
    for (QLabel *l : f->Jour)
      if (l->text() == QString::number(jour)) return l;
    return nullptr;
  }

  static QString titres(FormListeActions *f, int n = NbCartesEvenements) {
    QStringList t;
    for (int i = 0; i < n; ++i)
      t << (f->ActionC[size_t(i)]->isVisible() ? f->cartes().emplacement(i).carte.NumEvt
                                               : QStringLiteral("-"));
    return t.join(QLatin1Char(' '));
  }

  QString attendu(std::initializer_list<qint64> nums) {
    QStringList t;
    for (qint64 n : nums) t << (n ? QString::number(n) : QStringLiteral("-"));
    return t.join(QLatin1Char(' '));
  }

 private slots:
  void cleanup() {
    ModEvenements::ImprimerEvenement.Delier();
    ListeActions::ImprimerActions.Delier();
    ListeActions::AfficherDetailJour.Delier();
    LiensFenetre::Delier();
    m_impressions.clear();
    m_listes.clear();
    m_vuesJour.clear();
    m_ouverts.clear();
    m_banc.reset();
  }

  // The opening on today: grid, marks, the day in words, cards, counter and undated tasks.
  void ouverture_data() { Support::moteurs_data(); }
  void ouverture() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    FormListeActions *f = liste();
    QVERIFY(f);
    QCOMPARE(f->MoisCal1->text(), QStringLiteral("Mars 2026"));
    QCOMPARE(f->property("DateEnCours").toString(), QStringLiteral("16/03/2026"));
    QCOMPARE(f->DateEnCoursLongue->text(), QStringLiteral("Le lundi 16 mars 2026"));
    QVERIFY(!m_societes->findChild<QWidget *>(QStringLiteral("Image17"))->isVisible());
    // March 2026 begins on a Sunday: day d in cell 5 + d.
    QCOMPARE(f->Jour[6]->text(), QStringLiteral("1"));
    const GrilleMois::Cellules &c = f->grille().cellules;
    QCOMPARE(c[21].fond, FondSelection());  // the 16th, selected and busy
    QCOMPARE(c[21].couleur, Noir());
    QVERIFY(f->jourMarque());
    QCOMPARE(c[17].couleur, GrilleMois::GrisJour());  // the 12th: done only, bold
    QVERIFY(c[17].gras);
    QCOMPARE(c[23].couleur, Noir());  // the 18th: "Tous" and the Wednesday meeting
    QCOMPARE(c[9].couleur, Noir());   // the 4th: the Wednesday meeting
    QCOMPARE(c[22].couleur, GrilleMois::GrisJour());
    QVERIFY(!c[22].gras);
    QCOMPARE(c[27].couleur, GrilleMois::RougeDimanche());  // Sunday the 22nd
    QVERIFY(Systeme::LireFichier(f->fichierCacheCal()).startsWith(QStringLiteral(" 16 18 20 ")));
    // The event card copies the grid while it shows the same month.
    QVariant v;
    QVERIFY(Ecrans::Appeler(f, "GrilleCalendrier", {}, &v));

    // Urgent first, then normal, then done, whatever their hours.
    QCOMPARE(titres(f), attendu({m_urgent, m_normal, m_fait, 0, 0}));
    QVERIFY(f->TitreAction[0]->text().startsWith(QStringLiteral("Garage Central - ")));
    // Titles fit their card: a cut one ends in "…" and shows whole in its tooltip.
    for (int i = 0; i < 3; ++i) {
      QLabel *t = f->TitreAction[size_t(i)];
      QVERIFY2(t->fontMetrics().horizontalAdvance(t->text()) <= t->width(), qPrintable(t->text()));
      if (t->text().endsWith(QStringLiteral("…")))
        QVERIFY(t->toolTip().startsWith(t->text().chopped(1)));
    }
    QVERIFY(f->TitreAction[0]->text().endsWith(QStringLiteral("…")));
    QVERIFY(f->TitreAction[0]->toolTip().contains(QStringLiteral("Contact")));
    QVERIFY(f->TitreAction[0]->styleSheet().contains(QStringLiteral("rgb(250, 50, 50)")));
    QVERIFY(f->TitreAction[2]->styleSheet().contains(QStringLiteral("rgb(150, 150, 180)")));
    QCOMPARE(f->TexteAction[1]->text(), QStringLiteral("Visite atelier  pneus"));
    QVERIFY(!f->Label2->isVisible());
    QVERIFY(f->ActionsRestantes->isVisible());
    QCOMPARE(f->ActionsRestantes->text(), QStringLiteral("2 / 3 action(s) restante(s)"));
    QCOMPARE(f->ActionsRestantes->y(), px(6000));
    QCOMPARE(f->ActionC[3]->y(), px(HautCarte(3)));

    QVERIFY(f->CadreListeTaches->isVisible());
    QCOMPARE(f->ListeTaches2030->count(), 1);
    QVERIFY(f->ListeTaches2030->item(0)->text().startsWith(QStringLiteral("Garage Cen - ")));
    QCOMPARE(f->CadreListeTaches->height(), px(980));
    QCOMPARE(f->CadreListeTaches->geometry().bottom() + 1, f->height() - px(100));
    Support::photo(f, QStringLiteral("formlisteactions"));
  }

  // In the main window's work area: at its right edge beside the narrowed company screen,
  // as high as it; the close gives the company screen its width back.
  void placement() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Agenda::EnregistrerEcrans();
    Ecrans::Enregistrer(QStringLiteral("FormProspect"), [] { return new SocietesTemoin; });
    const auto fin = qScopeGuard([] {
      Ecrans::DefinirPlaceur(nullptr);
      Ecrans::DechargerTout();
    });
    QMainWindow principal;
    auto *zone = new QMdiArea;
    principal.setCentralWidget(zone);
    principal.resize(1366, 700);
    principal.show();
    Ecrans::DefinirPlaceur([zone](const QString &nom) {
      QWidget *w = Ecrans::Obtenir(nom);
      auto *cadre = qobject_cast<QMdiSubWindow *>(w->parentWidget());
      if (!cadre) {
        cadre = zone->addSubWindow(w, Qt::FramelessWindowHint);
        QObject::connect(w, &QObject::destroyed, cadre, &QObject::deleteLater);
        cadre->setGeometry(0, 0, zone->viewport()->width(), 600);
      }
      cadre->show();
      return w;
    });
    QWidget *societes = Ecrans::Devant(QStringLiteral("FormProspect"));
    QWidget *cadreSocietes = societes->parentWidget();
    auto *f = qobject_cast<FormListeActions *>(Ecrans::Devant(QStringLiteral("FormListeActions")));
    QVERIFY(f);
    QCoreApplication::processEvents();
    QWidget *cadre = f->parentWidget();
    qDebug() << "DBG" << cadre->metaObject()->className() << cadre->geometry() << f->isVisible()
             << Systeme::FenetrePrincipale();
    QCOMPARE(cadre->width(), px(2790));
    // Against the work area's right edge: no strip of another screen shows beside it.
    QCOMPARE(cadre->geometry().right() + 1, zone->viewport()->width());
    QCOMPARE(cadreSocietes->width(), cadre->x());
    QCOMPARE(cadre->height(), cadreSocietes->height());
    QCOMPARE(f->height(), 600);
    QVERIFY(!societes->findChild<QWidget *>(QStringLiteral("Image17"))->isVisible());
    QVERIFY(f->CadreListeTaches->geometry().bottom() < f->height());
    QTest::mouseClick(f->Fermer, Qt::LeftButton);
    QTest::qWait(0);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormListeActions")));
    QCOMPARE(cadreSocietes->width(), zone->viewport()->width());
    QCOMPARE(principale().EcranEnCours, QStringLiteral("0"));
  }

  // Days clicked: the slide (later day to the left), a click during it, an empty day.
  void jours_data() { Support::moteurs_data(); }
  void jours() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    FormListeActions *f = liste();
    QVERIFY(f);
    QTest::mouseClick(f->Jour[0], Qt::LeftButton);  // an empty cell
    QCOMPARE(f->dateEnCours(), QStringLiteral("16/03/2026"));

    QTest::mouseClick(cellule(f, 20), Qt::LeftButton);
    QCOMPARE(f->dateEnCours(), QStringLiteral("20/03/2026"));
    QCOMPARE(f->grille().cellules[25].fond, FondSelection());
    QCOMPARE(f->grille().cellules[21].fond, GrilleMois::Blanc());
    QCOMPARE(principale().JourReference, QDate(2026, 3, 20));
    QVERIFY(f->glissementEnCours());
    f->etapeGlissement();
    QCOMPARE(f->gaucheCartes(), -300);                  // a later day: out to the left
    QCOMPARE(titres(f, 1), QString::number(m_urgent));  // still the previous day
    // Another day clicked during the slide: its refresh waits for the slide's end.
    QTest::mouseClick(cellule(f, 18), Qt::LeftButton);
    QCOMPARE(titres(f, 1), QString::number(m_urgent));
    for (int k = 0; k < 10; ++k) f->etapeGlissement();
    // Out: the day read when the cards left is the one now chosen; back in from the right.
    QCOMPARE(f->gaucheCartes(), 3000);
    QCOMPARE(titres(f, 3), attendu({m_tous, 0, 777}));  // slot 1 kept free
    f->terminerGlissement();
    QVERIFY(!f->glissementEnCours());
    QCOMPARE(f->gaucheCartes(), 0);
    QCOMPARE(f->jourAffiche(), QDate(2026, 3, 18));
    QCOMPARE(f->cartes().emplacement(2).carte.Titre, TitreRecurrent());
    QVERIFY(f->cartes().emplacement(0).carte.Titre.startsWith(QStringLiteral(" - ")));
    QCOMPARE(f->ActionsRestantes->text(), QStringLiteral("1 / 1 action(s) restante(s)"));

    // An earlier day comes in from the left; an empty day says so.
    QTest::mouseClick(cellule(f, 10), Qt::LeftButton);
    f->etapeGlissement();
    QCOMPARE(f->gaucheCartes(), 300);
    f->terminerGlissement();
    QCOMPARE(titres(f), QStringLiteral("- - - - -"));
    QVERIFY(f->Label2->isVisible());
    QCOMPARE(f->Label2->text(), QStringLiteral("Pas d'action programmée ce jour"));
    QVERIFY(!f->ActionsRestantes->isVisible());
    // The same day again: no slide.
    QTest::mouseClick(cellule(f, 10), Qt::LeftButton);
    QVERIFY(!f->glissementEnCours());
  }

  // A day whose cards agree with its mark is not read again: a busy Sunday (drawn red) and a
  // day of done actions only (drawn grey) keep the month's file as it is.
  void marques_data() { Support::moteurs_data(); }
  void marques() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    m_banc->evenement(m_garage, le(22, 3, 10), le(2, 3), QStringLiteral("Salon"));
    FormListeActions *f = liste();
    QVERIFY(f);
    // A marker only the file holds: gone if the month were read from the base again.
    const QString cache = f->fichierCacheCal();
    Systeme::EcrireFichier(
        cache, f->joursMarques().prevus + QStringLiteral("30 \r\n") + f->joursMarques().realises,
        0);
    f->ActualiserTout();
    QVERIFY(JourListe(f->joursMarques().prevus, 30));
    QTest::mouseClick(cellule(f, 22), Qt::LeftButton);
    f->terminerGlissement();
    QCOMPARE(f->cartes().total(), 1);
    QCOMPARE(f->grille().cellules[27].couleur, GrilleMois::RougeDimanche());
    QTest::mouseClick(cellule(f, 12), Qt::LeftButton);
    f->terminerGlissement();
    QCOMPARE(f->cartes().realisees(), 1);
    QVERIFY(JourListe(Systeme::LireFichier(cache), 30));

    // A day that cannot be read: no card, and the words that say so.
    QVERIFY(Sql::executer(QStringLiteral("ALTER TABLE Evenements RENAME TO EvenementsCaches"))
                .isActive());
    QTest::mouseClick(cellule(f, 18), Qt::LeftButton);
    f->terminerGlissement();
    QCOMPARE(titres(f), QStringLiteral("- - - - -"));
    QVERIFY(f->Label2->isVisible());
    QVERIFY(!f->ActionsRestantes->isVisible());
    Sql::executer(QStringLiteral("ALTER TABLE EvenementsCaches RENAME TO Evenements"));
  }

  // Month arrows on the reference day, and the day written by another screen.
  void mois_data() { Support::moteurs_data(); }
  void mois() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    FormListeActions *f = liste();
    QVERIFY(f);
    m_banc->evenement(m_garage, le(31, 1, 10), le(2, 1), QStringLiteral("Inventaire"));
    f->setProperty("DateEnCours", QStringLiteral("31/01/2026"));
    f->terminerGlissement();
    QCOMPARE(f->MoisCal1->text(), QStringLiteral("Janvier 2026"));
    QCOMPARE(f->jourAffiche(), QDate(2026, 1, 31));
    QCOMPARE(f->cartes().total(), 1);
    QCOMPARE(f->grille().cellules[size_t(2 + 31)].couleur, Noir());
    QTest::mouseClick(cellule(f, 31), Qt::LeftButton);
    QCOMPARE(principale().JourReference, QDate(2026, 1, 31));

    QTest::mouseClick(f->MoisSuivant, Qt::LeftButton);
    QCOMPARE(f->dateEnCours(), QStringLiteral("28/02/2026"));
    QCOMPARE(f->MoisCal1->text(), QStringLiteral("Février 2026"));
    QCOMPARE(f->jourAffiche(), QDate(2026, 1, 31));  // the cards stay until a day is chosen
    QTest::mouseClick(f->MoisSuivant, Qt::LeftButton);
    QCOMPARE(f->dateEnCours(), QStringLiteral("31/03/2026"));
    QVERIFY(f->grille().cellules[size_t(5 + 16)].couleur == Noir());
    QTest::mouseClick(f->MoisPrecedent, Qt::LeftButton);
    QCOMPARE(f->dateEnCours(), QStringLiteral("28/02/2026"));
    QVERIFY(!f->glissementEnCours());
  }

  // The one-day refresh in its three cases, and a stale mark found by the cards.
  void actualiserJour_data() { Support::moteurs_data(); }
  void actualiserJour() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    FormListeActions *f = liste();
    QVERIFY(f);
    const qint64 n = m_banc->evenement(m_garage, le(7, 3, 10), le(2, 3), QStringLiteral("Stock"));
    f->ActualiserJour(QDate(2026, 3, 7));
    QVERIFY(f->joursMarques().prevus.endsWith(QStringLiteral(" 07 ")));
    QCOMPARE(f->grille().cellules[12].couleur, Noir());
    QVERIFY(Systeme::LireFichier(f->fichierCacheCal()).contains(QStringLiteral(" 07 ")));
    Sql::supprimer(QStringLiteral("Evenements"), Filtre(QStringLiteral("Num = ?"), {n}));
    f->ActualiserJour(QDate(2026, 3, 7));
    QVERIFY(!JourListe(f->joursMarques().prevus, 7));
    QCOMPARE(f->grille().cellules[12].couleur, GrilleMois::GrisJour());

    // Another month's refresh deletes its file and changes nothing here.
    const QString avril = FichierCacheCal(QStringLiteral("Paul"), QDate(2026, 4, 1));
    ChargerJoursMarques(QStringLiteral("Paul"), QDate(2026, 4, 1), false, {});
    QVERIFY(QFile::exists(avril));
    const GrilleMois::Cellules avant = f->grille().cellules;
    f->ActualiserJour(QDate(2026, 4, 10));
    QVERIFY(!QFile::exists(avril));
    QVERIFY(f->grille().cellules == avant);

    // An undated task refreshes the tasks only.
    m_banc->evenement(0, QDateTime(QDate(2030, 1, 1), QTime(0, 0)), Horloge::maintenant(),
                      QStringLiteral("Classer"));
    f->ActualiserJour(QDate(2030, 1, 1));
    QCOMPARE(f->ListeTaches2030->count(), 2);

    // A cache that says the 16th is free while it has cards: the month is read again.
    Systeme::EcrireFichier(f->fichierCacheCal(), QStringLiteral(" 20 \r\n "), 0);
    f->ActualiserTout();
    QVERIFY(f->jourMarque());
    QVERIFY(JourListe(Systeme::LireFichier(f->fichierCacheCal()), 16));
  }

  // The card menu and its items, the print menu, the card clicks.
  void menus_data() { Support::moteurs_data(); }
  void menus() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    FormListeActions *f = liste();
    QVERIFY(f);
    // Right press on the normal card: the menu, "Consulter la société" as its default.
    clicDroit(f->TexteAction[1]);
    QCOMPARE(f->carteCourante(), 1);
    QVERIFY(f->MenuListeActions->isVisible());
    QCOMPARE(f->MenuListeActions->defaultAction(), f->OuvrirSoc);
    QVERIFY(f->MenuMarquerRealise->isEnabled());
    f->MenuListeActions->hide();
    f->MenuImprEVT->trigger();
    QCOMPARE(m_impressions, QList<qint64>{m_normal});
    f->OuvrirSoc->trigger();
    QCOMPARE(m_societes->affichees, QList<qint64>{m_garage});
    QCOMPARE(principale().EcranEnCours, QStringLiteral("0"));

    // "Editer l'évènement": the event card on the event, with the company of the title.
    f->MenuConsultEvt->trigger();
    QWidget *fiche = Ecrans::SiCharge(QStringLiteral("FormAction"));
    QVERIFY(fiche);
    QCOMPARE(fiche->property("Num").toLongLong(), m_normal);
    QCOMPARE(fiche->property("Societe").toString(), QStringLiteral("Garage Central "));

    // Done: the base has the line, the list moved the card.
    f->MenuMarquerRealise->trigger();
    QVERIFY(m_banc->ligne(m_normal).value("Detail").toString().contains(
        QStringLiteral("Tâche exécutée")));
    f->terminerGlissement();
    QCOMPARE(titres(f), attendu({m_urgent, m_fait, m_normal, 0, 0}));
    QCOMPARE(f->ActionsRestantes->text(), QStringLiteral("1 / 3 action(s) restante(s)"));
    clicDroit(f->TitreAction[2]);
    QVERIFY(!f->MenuMarquerRealise->isEnabled());
    f->MenuListeActions->hide();

    // Deleted after the user's Ok.
    clicDroit(f->TitreAction[0]);
    f->MenuListeActions->hide();
    f->MenuSupprimer->trigger();
    QVERIFY(m_banc->messages.nombre() >= 1);
    QVERIFY(m_banc->ligne(m_urgent).isEmpty());
    f->terminerGlissement();
    QCOMPARE(titres(f), attendu({m_fait, m_normal, 0, 0, 0}));
    QCOMPARE(f->ActionsRestantes->text(), QStringLiteral("0 / 2 action(s) restante(s)"));
    QVERIFY(!f->jourMarque());
    QCOMPARE(f->grille().cellules[21].couleur, GrilleMois::GrisJour());

    // Clicks: the text of the company shown opens nothing, the title opens it again.
    m_societes->Num = m_garage;
    m_societes->affichees.clear();
    QTest::mouseClick(f->TexteAction[0], Qt::LeftButton);
    QVERIFY(m_societes->affichees.isEmpty());
    QTest::mouseClick(f->TitreAction[0], Qt::LeftButton);
    QCOMPARE(m_societes->affichees, QList<qint64>{m_garage});

    // The 18th: a card without company and the recurring card.
    QTest::mouseClick(cellule(f, 18), Qt::LeftButton);
    f->terminerGlissement();
    m_societes->affichees.clear();
    QTest::mouseClick(f->TitreAction[0], Qt::LeftButton);  // no number: nothing
    QVERIFY(m_societes->affichees.isEmpty());
    clicDroit(f->TitreAction[2]);
    QVERIFY(!f->MenuMarquerRealise->isEnabled());  // recurring
    f->MenuListeActions->hide();

    // The print menu hands the day and the list's user.
    QTest::mouseClick(f->Image1, Qt::LeftButton);
    QVERIFY(f->MenuImprimerListeActions->isVisible());
    f->MenuImprimerListeActions->hide();
    const QList<QAction *> items = f->MenuImprimerListeActions->actions();
    QCOMPARE(items.size(), 5);
    QVERIFY(items[3]->isSeparator());
    items[1]->trigger();
    items[4]->trigger();
    QCOMPARE(m_listes,
             (QList<QVariantList>{{1, QStringLiteral("18/03/2026"), QStringLiteral("Paul")},
                                  {4, QStringLiteral("18/03/2026"), QStringLiteral("Paul")}}));
    // The two exports; the day view.
    QTest::mouseClick(f->Label6, Qt::LeftButton);
    QCOMPARE(m_ouverts.size(), 1);
    QVERIFY(Systeme::LireFichier(m_ouverts[0]).contains(QStringLiteral("Envoyer le devis")));
    QTest::mouseClick(f->Reduire, Qt::LeftButton);
    QCOMPARE(m_vuesJour, QList<QDate>{QDate(2026, 3, 18)});
  }

  // Double click, undated task, new event: the event card opened on the right event.
  void fiches_data() { Support::moteurs_data(); }
  void fiches() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    FormListeActions *f = liste();
    QVERIFY(f);
    // A double click: its first click, then the double click.
    QTest::mouseClick(f->TexteAction[0], Qt::LeftButton);
    QTest::mouseDClick(f->TexteAction[0], Qt::LeftButton);
    QWidget *fiche = Ecrans::SiCharge(QStringLiteral("FormAction"));
    QVERIFY(fiche);
    QCOMPARE(fiche->property("Num").toLongLong(), m_urgent);
    QCOMPARE(m_societes->affichees, QList<qint64>{m_garage});  // its click ran first

    const QListWidgetItem *item = f->ListeTaches2030->item(0);
    QTest::mouseClick(f->ListeTaches2030->viewport(), Qt::LeftButton, {},
                      f->ListeTaches2030->visualItemRect(item).center());
    fiche = Ecrans::SiCharge(QStringLiteral("FormAction"));
    QVERIFY(fiche);
    QCOMPARE(fiche->property("Num").toLongLong(), m_tache);
    QCOMPARE(fiche->property("Societe").toString(), QStringLiteral("Garage Cen -"));

    // The new-event picture lights up under the mouse and opens a blank card (the card's
    // window, shown over the list, is closed first: the mouse goes to the window on top).
    Ecrans::Decharger(QStringLiteral("FormAction"));
    QTest::mouseMove(f->Image3);
    QVERIFY(f->Image2->isVisible());
    QVERIFY(!f->Image3->isVisible());
    QTest::mouseClick(f->Image2, Qt::LeftButton);
    fiche = Ecrans::SiCharge(QStringLiteral("FormAction"));
    QVERIFY(fiche);
    QCOMPARE(fiche->property("Num").toLongLong(), 0);
    QTest::mouseMove(f, QPoint(px(2740), px(2600)));
    QVERIFY(!f->Image2->isVisible());
    QVERIFY(f->Image3->isVisible());
  }

  // Scrolling a day of two urgent and five done actions; counter and recurring card stay.
  void defilement_data() { Support::moteurs_data(); }
  void defilement() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    const QDateTime avant = le(2, 3);
    QList<qint64> u, d;
    for (int i = 0; i < 2; ++i)
      u << m_banc->evenement(m_garage, le(25, 3, 16 + i), avant,
                             QStringLiteral("Urgent %1").arg(i));
    for (int i = 0; i < 5; ++i)
      d << m_banc->evenement(m_garage, le(25, 3, 8 + i), avant,
                             QStringLiteral("Fait %1 Tâche exécutée").arg(i));
    FormListeActions *f = liste();
    QVERIFY(f);
    QTest::mouseClick(cellule(f, 25), Qt::LeftButton);
    f->terminerGlissement();
    QCOMPARE(titres(f), attendu({u[0], u[1], d[0], d[1], d[2]}));
    QCOMPARE(f->cartes().emplacement(5).carte.NumEvt, QStringLiteral("777"));
    QCOMPARE(f->ActionsRestantes->y(), px(8160));
    const QList<QString> suite = {
        attendu({u[1], d[0], d[1], d[2], d[3]}), attendu({d[0], d[1], d[2], d[3], d[4]}),
        attendu({d[1], d[2], d[3], d[4], u[0]}), attendu({d[2], d[3], d[4], u[0], u[1]}),
        attendu({d[3], d[4], u[0], u[1], d[0]})};
    for (const QString &s : suite) {
      QTest::mouseClick(f->UpListe, Qt::LeftButton);
      QCOMPARE(titres(f), s);
    }
    QVERIFY(f->TitreAction[3]->styleSheet().contains(QStringLiteral("rgb(250, 50, 50)")));
    QVERIFY(f->ActionC[5]->isVisible());
    QCOMPARE(f->ActionsRestantes->text(), QStringLiteral("2 / 7 action(s) restante(s)"));
  }

  // The hover strips sweep 32 ticks of the timer, once per card entered.
  void survol_data() { Support::moteurs_data(); }
  void survol() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    FormListeActions *f = liste();
    QVERIFY(f);
    QTest::mouseMove(f->TexteAction[1]);
    QCOMPARE(f->carteSurvolee(), 1);
    QVERIFY(f->Picture1->isVisible() && f->Picture2->isVisible());
    QCOMPARE(f->Timer1->interval(), 20);
    QVERIFY(f->Timer1->isActive());
    QCOMPARE(f->bandeau(0), QRect(100, HautCarte(1) - 60, 405, 165));
    QCOMPARE(f->bandeau(1), QRect(2400, HautCarte(1) + 920, 345, 165));
    for (int k = 0; k < 31; ++k) f->Timer1_Timer();
    QVERIFY(f->Picture1->isVisible());
    QCOMPARE(f->bandeau(0).width(), 15);
    QCOMPARE(f->bandeau(1).left(), 2400 - 31 * 60);
    f->Timer1_Timer();
    QVERIFY(!f->Picture1->isVisible() && !f->Picture2->isVisible());
    QVERIFY(!f->Timer1->isActive());
    QTest::mouseMove(f->TitreAction[1]);  // the same card: nothing
    QVERIFY(!f->Timer1->isActive());
    QTest::mouseMove(f->TexteAction[0]);
    QVERIFY(f->Timer1->isActive());
    QCOMPARE(f->bandeau(0).left(), 100);
  }

  // While the program starts behind its splash window, the opening writes its two steps into
  // the splash's progress text, each shown as it begins.
  void accueil_data() { Support::moteurs_data(); }
  void accueil() {
    QVERIFY2(ouvrir(), m_banc->erreur());
    QWidget accueil;
    accueil.setObjectName(QStringLiteral("Accueil"));
    auto *info = new QLabel(QStringLiteral("Chargement"), &accueil);
    info->setObjectName(QStringLiteral("Info"));
    accueil.resize(300, 80);
    accueil.show();
    QVERIFY(QTest::qWaitForWindowExposed(&accueil));
    QCoreApplication::processEvents();
    QStringList vus;
    struct Temoin : QObject {
      QStringList *vus;
      QLabel *info;
      bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint && (vus->isEmpty() || vus->last() != info->text()))
          *vus << info->text();
        return false;
      }
    } temoin;
    temoin.vus = &vus;
    temoin.info = info;
    info->installEventFilter(&temoin);
    QVERIFY(liste());
    info->removeEventFilter(&temoin);
    QCOMPARE(vus, QStringList({QStringLiteral("Initialisation du calendrier"),
                               QStringLiteral("Initialisation des actions du jour")}));
  }
};

QTEST_MAIN(TstFormListeActions)
#include "tst_formlisteactions.moc"
