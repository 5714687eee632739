#pragma once
// The dashboard ("Statistiques générales et détaillées"): key figures over the twelve rolling
// months and the financial year, a monthly indicator for one or two users, one user's actions
// by type, the companies by area on a map, the top products and clients, and the tooltip
// frame the charts and the map share (hover, then a click pins it with the records behind).
// Its statements run away from the window's thread (DonneesTableau); its rules live in
// ReglesTableau.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <optional>

#include "common/filtre.h"
#include "reports/tableaudonnees.h"
#include "reports/tableaugraphes.h"
#include "reports/tableauregles.h"

class QGridLayout;

class FormStats : public QWidget {
  Q_OBJECT
 public:
  explicit FormStats(QWidget *parent = nullptr);
  ~FormStats() override;

  // The map's scatter draws from this seed when set (tests).
  static void DefinirGraineCarte(std::optional<quint32> graine);

  // --- the panels' computations (each runs its statements in a worker) -------------------
  void AfficherGrapheMensuel();
  void AfficherActivites();
  void AfficherCarte();
  void AfficherChiffresCles();
  void AfficherTops();

  // Chosen indicator (0 to 8).
  int optionChoisie() const;
  // Works of this window not finished yet.
  int tachesEnCours() const { return m_taches; }
  // Stops every work under way (the "Arrêter" button).
  void Arreter();
  // An administrator changed what this user may see: the work under way is dropped and every
  // figure, chart, list and user list is read again.
  void Reconstruire();

  // State the panels share (read by the tests).
  const std::array<qint64, 12> &valeursMois() const { return m_valeursMois; }
  const std::array<int, 13> &nbActionsMois() const { return m_nbActionsMois; }
  bool infobulleFigee() const { return m_infobulleFigee; }
  bool infobulleDetail() const { return m_detail; }
  const Filtre &requeteDetail() const { return m_requeteDetail; }
  qint64 numSocChoisie() const { return m_numSocChoisie; }
  QDate debut12Mois() const { return m_debut12; }
  QDate debutExercice() const { return m_debutExercice; }

  // Controls, named as the screen's.
  std::array<QLabel *, 10> ChiffreCle{};
  std::array<QRadioButton *, 9> DonneeGraph{};
  QListWidget *ChoixUtilisateurs = nullptr;
  QComboBox *ChoixProduit = nullptr;
  GrapheMois *CadreBleu1 = nullptr;
  GrapheMois *CadreBleu3 = nullptr;
  QLabel *Util1 = nullptr, *Util2 = nullptr, *Total1an = nullptr, *TotalEx = nullptr;
  QListWidget *ListeUtilisateurs = nullptr, *ListeActions = nullptr;
  CarteZones *Image1 = nullptr;
  QTreeWidget *ListView1 = nullptr, *ListView2 = nullptr;
  std::array<QToolButton *, 5> Rafraichir{};
  QToolButton *Image11 = nullptr, *Image12 = nullptr;
  // The tooltip frame and its contents.
  QFrame *Infobulle = nullptr;
  QLabel *PeriodeInfobulle = nullptr, *Texte = nullptr, *Instruction = nullptr;
  QTreeWidget *ListView3 = nullptr;
  QToolButton *Image8 = nullptr, *Image9 = nullptr, *Image10 = nullptr;
  QTimer *Timer1 = nullptr;
  QProgressBar *Progression = nullptr;
  QPushButton *BoutonArreter = nullptr;
  QLabel *Message = nullptr;  // what a computation that failed leaves

 protected:
  void mouseMoveEvent(QMouseEvent *e) override;
  bool eventFilter(QObject *o, QEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;

 private:
  void construire();
  // The nine indicators in two columns where their names fit whole, else in one.
  void disposerIndicateurs();
  // The lists of users and action types as tall as their rows, the last one whole.
  void ajusterListes();
  QWidget *construireGauche();
  QWidget *construireCentre();
  QWidget *construireDroite();
  void construireInfobulle();
  // `premiere`: the window's opening, which tells a user in the quick mode how to ask for a
  // figure.
  void ouvrir(bool premiere = true);

  // Runs `travail` in a worker; its continuation runs here while the window lives.
  void lancer(std::function<DonneesTableau::Suite(const DonneesTableau::Lecteur &)> travail);
  void majProgression();

  // The tooltip.
  void placerInfobulle(const QPoint &pointFenetre);
  void etatSurvol();
  void etatDetail();
  void garderDansFenetre();
  void remplirDetail(const Filtre &liste, int genre);
  void survolGraphe(int colonne, const QPoint &position);
  void clicGraphe();
  void survolActivites(int colonne, const QPoint &position);
  void clicActivites();
  void survolCarte(int colonne, int ligne, const QPoint &position);
  void clicCarte();
  void imprimerDetail();
  void exporterDetail();
  void fermerInfobulle();

  void ouvrirSociete(bool depuisDetail);
  QStringList typesChoisis() const;
  void afficherMessage(const QString &texte);

  // Dates of the opening.
  QDateTime m_maintenant;
  QDate m_debut12, m_debutExercice;
  int m_premierMois = 1;

  QGridLayout *m_indicateurs = nullptr;
  QWidget *m_cadreListes = nullptr;
  int m_colonnesIndicateurs = 2;

  DonneesTableau::Arret m_arret;
  int m_taches = 0;
  int m_epoque = 0;  // raised by Arreter: older works' ends no longer count
  // One counter per panel: a result older than the last request is dropped.
  int m_genGraphe = 0, m_genActions = 0, m_genCarte = 0, m_genChiffres = 0, m_genTops = 0,
      m_genDetail = 0;
  bool m_copierClients = false;

  std::array<qint64, 12> m_valeursMois{};
  ReglesTableau::Critere m_critereGraphe;
  int m_optionGraphe = 0;
  std::array<int, 13> m_nbActionsMois{};

  bool m_infobulleFigee = false;
  bool m_detail = false;  // pinned detail state (the larger frame)
  int m_derniereColonne = -1;
  int m_colonne = 0;
  int m_moisInfobulle = 1, m_anneeInfobulle = 2000;
  int m_source = 0;  // 1 monthly chart, 3 actions chart, 4 map
  Filtre m_requeteDetail;
  QString m_caseCarte, m_zoneCarte;
  QStringList m_codesCarte;  // the areas of m_zoneCarte
  qint64 m_numSocChoisie = 0;
};
