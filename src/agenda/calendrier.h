#pragma once
// The agenda's month and week views: the view state the agenda window and its views share,
// the rules both views apply to an event (company label, colour letter, done rule), the
// reading of the events shown, and the widget `Calendrier` that builds the views
// (ChargerCalendrier) and refreshes one event's box (MajEvt). The agenda window hosts it.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

#include "agenda/calendrierregles.h"
#include "agenda/grillesemaine.h"

class CadreEvt;
class PanneauMois;
class PanneauSemaine;
class QLabel;

// The view state shared by the agenda window and its views.
struct EtatCalendrier {
  enum Mode { Semaine = 0, Mois = 1, Planning = 2 };
  QDate JourConsulte;
  QDate DebutSemaine;
  QDate FinSemaine;  // the Monday after the week shown (set by the week view)
  QDate PeriodeChargee = ReglesCalendrier::PeriodeForcee();
  int NbCadres = 1;  // next free box index; boxes 1 .. NbCadres - 1 may be loaded
  QString UtilisateurAffiche;
  int ModeVue = Semaine;
  int Decalage = 0;  // month view: cell of day 1
  bool CalendrierModifie = false;
  QStringList Resumes = QStringList(200);  // month view: one HTML text per day (index day - 1)
  GrilleSemaine Grille;                    // the week view's occupancy grid
  // The six type filters "Tâches réalisées", "Tâches à faire", "Echanges tel.",
  // "Echanges Email", "Autre", "Processus" (ticked), and whether the three exchange filters
  // are enabled (the month view disables them).
  std::array<bool, 6> TypesActions{true, true, false, false, false, false};
  bool EchangesActifs = true;
};

// The month and week views of one user's agenda, with their boxes. Positions are read from
// the panels at each build, in twips of this widget.
class Calendrier : public QWidget {
  Q_OBJECT

 public:
  explicit Calendrier(QWidget *parent = nullptr);
  ~Calendrier() override;

  EtatCalendrier &etat() { return m_etat; }
  const EtatCalendrier &etat() const { return m_etat; }

  // Box `i` of the pool, nullptr when not loaded (0 is never loaded).
  CadreEvt *CadreEvt1(int i) const;
  // The loaded boxes in index order.
  QList<CadreEvt *> cadres() const;
  // Its place in twips of this widget.
  QRect placeCadre(const CadreEvt *c) const;
  // Its index in the pool, -1 when it is not loaded.
  int indexCadre(const CadreEvt *c) const;

  PanneauSemaine *semaine() const { return m_semaine; }
  PanneauMois *mois() const { return m_mois; }
  QString titre() const;         // Label1(0)
  QString titrePeriode() const;  // LabelJour(8)
  QLabel *Label1() const { return m_titre; }
  QLabel *LabelJour8() const { return m_titrePeriode; }

  // The pool of boxes the three views share (the planning view of the agenda window fills
  // it too): box `i` loaded (hidden: taken back from the reserve of unloaded boxes, else
  // created), unloaded (hidden and kept for the next build), placed in twips.
  CadreEvt *chargerCadre(int i);
  void dechargerCadre(int i);
  void placer(int i, const QRect &twips);

  // What the week and month builds read of the panels (twips of this widget).
  GeometrieSemaine geometrieSemaine() const;
  // Height of the window holding the views, in twips.
  int hauteurFenetre() const;

  // The planning view's reload, provided by the agenda window (nothing when unset).
  std::function<void()> ChargerPlanning;

  // Number of builds done (tests and the print's check).
  int nombreConstructions() const { return m_constructions; }
  // The views stretched to the widget's size at once (a hidden widget gets its resize only
  // when shown): a build that follows uses the new places.
  void ajusterVues();

 protected:
  // The views stretch with the widget; a view already built is built again at its new size.
  void resizeEvent(QResizeEvent *e) override;

 public slots:
  // Rebuilds the month or week view when the consulted week changed or the reload key was
  // reset; a call made while a build lets events run is done after it.
  void ChargerCalendrier();
  // Event `num` was created, saved, re-planned or deleted: the planning reloads, the month is
  // rebuilt, the week replaces that event's box.
  void MajEvt(qint64 num);

 signals:
  // A box was loaded: the agenda window connects its mouse.
  void CadreCharge(CadreEvt *cadre);
  // A build or a refresh ended: the window brings its detail frame to the front and
  // follows the titles and the type filters.
  void VueConstruite();
  // The magnifier of day `jour` (0 Monday) was clicked.
  void LoupeCliquee(int jour);

 private:
  void construire();
  void construireMois();
  void construireSemaine();
  void rafraichirSemaine(qint64 num);
  // Runs the calls asked for during a build, in order.
  void reprendre();
  // Lets pending window events run at the points a build allows it.
  void laisserPasser();

  EtatCalendrier m_etat;
  PanneauSemaine *m_semaine = nullptr;
  PanneauMois *m_mois = nullptr;
  QLabel *m_titre = nullptr;
  QLabel *m_titrePeriode = nullptr;
  QList<QPointer<CadreEvt>> m_cadres;   // index = box number; 0 stays empty
  QList<QPointer<CadreEvt>> m_reserve;  // unloaded boxes, hidden, for the next builds
  QList<QRect> m_places;                // each box's place in twips, same indexes
  bool m_enCours = false;
  QList<std::function<void()>> m_enAttente;
  int m_constructions = 0;
  double m_sx = 1.0, m_sy = 1.0;
  bool m_reconstruction = false;  // a rebuild after a resize is waiting
};
