#pragma once
// FormNewCal: the agenda window in the main window's work area. On the left the three view
// selectors (week, month, planning), the type filters, the users whose agenda may be shown
// and the print, synchronise and settings commands; on the right the views: the week and
// month views of `Calendrier` and the planning of several weeks drawn as boxes on one line
// per company. The window fits itself to the main window when it is shown. Its rules are in
// reglesagenda.h and planning.h.
//
// Other screens reach it through the registry: property DateConsult ("dd/MM/yyyy"), whose
// change moves the agenda to that day; ChargerPlanning(), ChargerCalendrier(), MajEvt(qint64).
//
// The mouse over the views (formnewcalsouris.cpp): a box dragged with the left button
// re-plans its event after a question, the right button opens the box's menu, the pointer
// over a box shows its detail frame, a double click opens its card, a click on an empty slot
// opens the event card on that day and time. The rules are in interactionagenda.h; the
// print's page in impressionagenda.h.
#include <QDate>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>

#include "agenda/calendrier.h"
#include "agenda/planning.h"
#include "agenda/reglesagenda.h"
#include "common/operation.h"

class QAction;
class QCheckBox;
class QFrame;
class QMenu;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMdiArea;
class CadreBleu;
class NouveauCadre;

namespace VuesAgenda {
// The synchronisations with the outside calendars that "Synchroniser" runs, provided by the
// folders that build them; unbound they do nothing but log.
extern Operation<void()> SynchroAgendaOutlook;
extern Operation<void()> SynchroAgendaGoogle;
}  // namespace VuesAgenda

class FormNewCal : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString DateConsult READ dateConsult WRITE setDateConsult)

 public:
  explicit FormNewCal(QWidget *parent = nullptr);
  ~FormNewCal() override;

  Calendrier *calendrier() const { return m_cal; }
  EtatCalendrier &etat() { return m_cal->etat(); }
  const EtatCalendrier &etat() const { return m_cal->etat(); }

  QString dateConsult() const;
  void setDateConsult(const QString &texte);

  // --- public operations -----------------------------------------------------------------
  Q_INVOKABLE void ChargerPlanning();
  Q_INVOKABLE void ChargerCalendrier();
  Q_INVOKABLE void MajEvt(qint64 num);
  // At the work area's top left corner, filling the room the action list leaves; the list
  // calls it once placed beside the agenda.
  Q_INVOKABLE void Placer();

  // --- handlers ---------------------------------------------------------------------------
  Q_INVOKABLE void Image12_Click();
  Q_INVOKABLE void LibImprimer_Click();
  Q_INVOKABLE void ImageImprimer_Click();
  Q_INVOKABLE void LibSynchro_Click();
  Q_INVOKABLE void ListePlanning_DblClick();
  Q_INVOKABLE void ListePlanning_Scroll();
  Q_INVOKABLE void LabelFree_Click(int index);
  Q_INVOKABLE void ListeUtilisateurs_ItemClick(int ligne);
  Q_INVOKABLE void TypesActions_Click(int index);
  Q_INVOKABLE void Precedent_Click();
  Q_INVOKABLE void Suivant_Click();
  Q_INVOKABLE void Image_Click(int vue);       // the tab pictures: 0 week, 1 month, 2 planning
  Q_INVOKABLE void LabelJour_Click(int jour);  // a day heading or its magnifier
  // The boxes' mouse (index in the pool, button 1 left / 2 right, X and Y in twips).
  void CadreEvt1_MouseDown(int i, int bouton, float x, float y);
  void CadreEvt1_MouseMouve(int i, int bouton, float x, float y);
  void CadreEvt1_MouseUp(int i, int bouton);
  void CadreEvt1_DblClick(int i);
  // A left click released on the views' background at `twips` (of the views).
  void Grille_Click(const QPoint &twips);
  // The items of the box menu.
  Q_INVOKABLE void MenuEditerEvt_Click();
  Q_INVOKABLE void MenuImprEVT_Click();
  Q_INVOKABLE void MenuConsulterSociete_Click();
  Q_INVOKABLE void MenuMarquerRealise_Click();
  Q_INVOKABLE void MenuSupprimerEvt_Click();

  // The point-to-date rule over the views shown (twips of the views).
  QString DeterminerDatePosition(int x, int y) const;
  // Whether a drop (its question, its slide back) is under way.
  bool DepotEnCours() const { return m_depot; }
  int IndexCadreMenu = 0;
  qint64 NumEvtMenu = 0;
  QString DernierePage() const { return m_dernierePage; }  // the last print's page

  // --- state read by the tests ----------------------------------------------------------------
  int PremiereLigneVue() const { return m_premiereLigneVue; }
  QDate DebutPeriode() const { return m_debutPeriode; }
  const QStringList &LignesPlanning() const { return m_lignesPlanning; }  // items 1..200
  const ReglesAgenda::Echelle &echelle() const { return m_echelle; }
  const Planning::Geometrie &geometriePlanning() const { return m_geo; }
  // Box `n`'s line in the company list, -1 when the planning has no such box.
  int ligneCadre(int n) const;
  QString numJours() const { return m_numJours; }

  // Controls.
  std::array<QLabel *, 10> LabelFree{};
  std::array<QCheckBox *, 6> TypesActions{};
  CadreBleu *CadreBleu1 = nullptr, *CadreBleu2 = nullptr, *CadreBleu3 = nullptr;
  NouveauCadre *NouveauCadre1 = nullptr, *NouveauCadre2 = nullptr;
  QLabel *Image9 = nullptr, *Image10 = nullptr, *Image11 = nullptr, *Image12 = nullptr;
  QLabel *Shape6 = nullptr;
  QListWidget *ListeUtilisateurs = nullptr;
  QLabel *LibImprimer = nullptr, *ImageImprimer = nullptr;
  QLabel *LibSynchro = nullptr, *ImageSynchro = nullptr;
  QLabel *Precedent = nullptr, *Suivant = nullptr;
  QFrame *FramePlanning = nullptr;
  QListWidget *ListePlanning = nullptr;
  QWidget *NumJours = nullptr;
  QLabel *ImageJour = nullptr, *ImagePlanning = nullptr, *Image2 = nullptr;
  QWidget *GrillePlanning = nullptr;
  QFrame *FrmDetail = nullptr;
  QLabel *DetailLabel3 = nullptr, *DetailLabel2 = nullptr;  // Label3 and Label2 of the frame
  QLabel *Heure = nullptr;
  QMenu *MenuEvt = nullptr;
  QAction *MenuEditerEvt = nullptr, *MenuImprEVT = nullptr, *MenuConsulterSociete = nullptr,
          *MenuMarquerRealise = nullptr, *MenuSupprimerEvt = nullptr;

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;

 private:
  void construire();
  void construirePlanning();
  void poser(QWidget *w, const QRect &dessin);  // a design place, fitted later
  void ajuster();                               // fits every control to the window
  void placerPlanning();
  void adapter(QMdiArea *zone);  // the scale and the size from the main window
  void AjouterUtilisateur(const QString &nom);
  void chargerUtilisateurs();
  void recharger();  // the planning in view 2, else the week or month
  void majPlanning();
  void placerCadres();
  void connecterCadre(CadreEvt *c);
  void suivreFiltres();
  void afficherVue(int vue);
  void construireSouris();
  bool filtreSouris(QObject *objet, QEvent *e);  // the views' background, the detail frame
  void masquerDetail();
  void afficherDetail(int i, float x, float y);
  // After a drop: the slide back of box i when `retour`, then the overlap pass (week) and the
  // company card's follow-up; the drop ends there.
  void finirDepot(int i, bool retour, qint64 numSoc);
  void apresDepot(int i, qint64 numSoc);
  void changerJour(int sens);
  int indexCadre(const CadreEvt *c) const;

  Calendrier *m_cal = nullptr;
  ReglesAgenda::Echelle m_echelle;
  QList<QPair<QPointer<QWidget>, QRect>> m_dessin;  // design places of the window's controls
  int m_premiereLigneVue = 0;
  QDate m_debutPeriode;
  QStringList m_lignesPlanning = QStringList(Planning::MaxCadres);
  QList<Planning::CadrePlanning> m_cadresPlanning;  // box n is item n - 1
  Planning::Geometrie m_geo;
  QString m_numJours;
  bool m_place = false;
  // The drag: the box pressed (-1 none), the press height in it, its place then.
  int m_glisse = -1;
  double m_yDepart = 0;
  QRect m_depart;
  bool m_depot = false;
  QString m_dernierePage;
};
