#pragma once
// FormListeActions: the user's daily action list beside the company screen. The month grid
// with its busy days, the chosen day in words, the day's action cards (urgent, normal, done,
// then recurring) with their counter and scrolling, the undated tasks, the card and print
// menus. Its rules are in listeactions.h; this class wires the widgets to them.
//
// Other screens reach it through the registry:
//   property DateEnCours ("dd/MM/yyyy"): written by another screen, the list follows (that
//     month's grid, that day's cards); property MoisCal1 and GrilleCalendrier() (the grid's
//     caption and cells, copied by the event card);
//   ActualiserTout(), ActualiserJour(QDate), ActualiserTaches2030(), ActualiserListe().
// Positions are in twips as the window was designed (15 twips to a pixel).
#include <QDate>
#include <QPointer>
#include <QWidget>
#include <array>

#include "agenda/listeactions.h"
#include "common/operation.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QAction;
class QTimer;
class QFrame;
class CadreBleu;

namespace ListeActions {
// The day view opened on `jour` in place of the action list (the main window's
// AfficherDetailJour). Bound by the shell; unbound it does nothing.
extern Operation<void(const QDate &jour)> AfficherDetailJour;
// The print service's list of actions: `periode` 0/1 the day, 2 the week, 4 the week's
// activity report, of `dateTexte` ("dd/MM/yyyy") and `utilisateur` (ModImpression).
extern Operation<void(int periode, const QString &dateTexte, const QString &utilisateur)>
    ImprimerActions;

// Registers FormListeActions in the screen registry.
void EnregistrerEcran();
}  // namespace ListeActions

class FormListeActions : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString DateEnCours READ dateEnCours WRITE setDateEnCours)
  Q_PROPERTY(QString MoisCal1 READ moisCal1)
  Q_PROPERTY(QString UtilisateurListe READ utilisateurListe)

 public:
  explicit FormListeActions(QWidget *parent = nullptr);
  ~FormListeActions() override;

  // Its width once placed against the right edge of the work area, twips.
  static constexpr int LargeurPlacee = 2790;

  QString dateEnCours() const;
  // A write from another screen: the list follows (grid of that month, cards of that day).
  void setDateEnCours(const QString &texte);
  QDate jourEnCours() const { return m_dateEnCours; }
  QString moisCal1() const { return m_grille.legende; }
  QString utilisateurListe() const { return m_utilisateurListe; }

  // --- public operations ---------------------------------------------------------------
  Q_INVOKABLE void ActualiserTout();
  Q_INVOKABLE void ActualiserJour(const QDate &jour);
  Q_INVOKABLE void ActualiserTaches2030();
  Q_INVOKABLE void ActualiserListe();
  Q_INVOKABLE QVariant GrilleCalendrier() const;

  // --- handlers ------------------------------------------------------------------------
  Q_INVOKABLE void Jour_Click(int index);
  Q_INVOKABLE void MoisPrecedent_Click();
  Q_INVOKABLE void MoisSuivant_Click();
  Q_INVOKABLE void Fermer_Click();
  Q_INVOKABLE void Reduire_Click();
  Q_INVOKABLE void Image2_Click();
  Q_INVOKABLE void Imprimer_Click();
  Q_INVOKABLE void MenuImprListAct_Click(int index);
  Q_INVOKABLE void OuvrirSoc_Click();
  Q_INVOKABLE void MenuConsultEvt_Click();
  Q_INVOKABLE void MenuImprEVT_Click();
  Q_INVOKABLE void MenuMarquerRealise_Click();
  Q_INVOKABLE void MenuSupprimer_Click();
  Q_INVOKABLE void ListeTaches2030_Click(int ligne);
  Q_INVOKABLE void Label6_Click();
  Q_INVOKABLE void ActionsRestantes_Click();
  Q_INVOKABLE void UpListe_Click();
  Q_INVOKABLE void Timer1_Timer();
  Q_INVOKABLE void Form_Activate();
  void TexteAction_Click(int i);
  void TitreAction_Click(int i);
  void Carte_MouseDown(int i, Qt::MouseButton bouton, const QPoint &global);
  void SurvolerCarte(int i);

  // --- state read by the tests and the pictures --------------------------------------------
  const ListeActions::JoursMarques &joursMarques() const { return m_jours; }
  const ListeActions::Grille &grille() const { return m_grille; }
  const ListeActions::Cartes &cartes() const { return m_cartes; }
  bool jourMarque() const { return m_grille.jourMarque; }
  QDate jourAffiche() const { return m_jourAffiche; }
  int carteCourante() const { return m_carteCourante; }
  int carteSurvolee() const { return m_carteSurvolee; }
  QString fichierCacheCal() const { return m_fichierCacheCal; }
  // A slide of the cards is running; its remaining steps run at once.
  bool glissementEnCours() const;
  void terminerGlissement();
  // One step of the slide (its timer's tick), and the cards' left edge in twips.
  void etapeGlissement();
  int gaucheCartes() const { return m_gaucheCartes; }
  // Positions of the hover strips in twips (left, width), and whether they show.
  QRect bandeau(int n) const { return n == 0 ? m_bande1 : m_bande2; }

  // Controls.
  QLabel *MoisCal1 = nullptr, *MoisPrecedent = nullptr, *MoisSuivant = nullptr;
  std::array<QLabel *, GrilleMois::NbCellules> Jour{};
  QLabel *DateEnCoursLongue = nullptr, *ActionsRestantes = nullptr, *Label2 = nullptr;
  QLabel *Fermer = nullptr, *Reduire = nullptr, *UpListe = nullptr;
  QLabel *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Imprimer = nullptr;
  QLabel *Picture1 = nullptr, *Picture2 = nullptr, *Label6 = nullptr;
  std::array<CadreBleu *, ListeActions::NbCartes> ActionC{};
  std::array<QLabel *, ListeActions::NbCartes> TitreAction{}, TexteAction{};
  QFrame *CadreListeTaches = nullptr;
  QListWidget *ListeTaches2030 = nullptr;
  QMenu *MenuListeActions = nullptr, *MenuImprimerListeActions = nullptr;
  QAction *OuvrirSoc = nullptr, *MenuConsultEvt = nullptr, *MenuImprEVT = nullptr,
          *MenuMarquerRealise = nullptr, *MenuSupprimer = nullptr;
  QTimer *Timer1 = nullptr;

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  void showEvent(QShowEvent *e) override;

 private:
  void construire();
  void construireCartes();
  void construireMenus();
  void placer();  // beside the company screen, its height
  void fixerDateEnCours(const QDate &jour);
  void changerMois(const QDate &date);
  void ChargerJoursMarques();
  void DessinerCalendrier();
  void afficherGrille();
  void charger();  // the cards of the day, no slide
  void afficherCarte(int i);
  void placerCartes(int gauche);
  void placerCadreTaches();
  void glisser(bool sortie, int sens);
  void finGlissement();
  void afficherBandeaux();
  qint64 numFicheSociete() const;  // 0: the company screen shows none

  QDate m_dateEnCours;
  QString m_utilisateurListe;
  QString m_fichierCacheCal;
  ListeActions::JoursMarques m_jours;
  ListeActions::Grille m_grille;
  bool m_grilleDessinee = false;
  ListeActions::Cartes m_cartes;
  QList<ListeActions::Tache> m_taches;
  QDate m_jourAffiche;
  int m_carteCourante = -1, m_carteSurvolee = -1;
  int m_nbCartesVisibles = 0;
  int m_gaucheCartes = 0;
  QRect m_bande1, m_bande2;  // twips
  bool m_place = false;
  // The slide: positions still to show, its direction, and a refresh asked for meanwhile.
  QTimer *m_glissement = nullptr;
  QList<int> m_positions;
  bool m_sortie = false;
  int m_sens = 0;
  bool m_relance = false;
  bool m_enChargement = false;
  bool m_apresDouble = false;
  std::array<QLabel *, 2> m_regles{};
};
