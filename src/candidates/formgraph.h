#pragma once
// The chart window (FormGraph, " Projection graphique de la sélection"): the candidates of
// its own selection shown by age band, sex, Bac level and, for a family of the referential
// chosen in its tree, by term; clicks on the bars narrow the selection, "Afficher le
// résultat" hands it to the candidate screen. A tool window over the main window; "Fermer"
// unloads it, so each opening starts from the whole base.
#include <QLabel>
#include <QWidget>
#include <array>

#include "candidates/formgraphregles.h"
#include "candidates/projectioncv.h"

class BoutonZel;
class QListWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// A bar of a chart: a coloured label that tells its clicks (with the keys held) and the
// pointer over it.
class BarreGraph : public QLabel {
  Q_OBJECT
 public:
  explicit BarreGraph(QWidget *parent = nullptr);
  void setSurvolee(bool survolee);
  bool survolee() const { return m_survolee; }
  void setCouleurs(const QColor &repos, const QColor &survol);

 signals:
  void clic(Qt::KeyboardModifiers touches);
  void survol();

 protected:
  void mouseReleaseEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;

 private:
  void peindre();
  bool m_survolee = false;
  QColor m_repos, m_survol;
};

// The men/women dial with its needle (the women's share, clockwise from twelve o'clock).
class CadranGraph : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  // The needle's end from the centre (twips) and the women's share (0 to 1) painted.
  void setAiguille(const QPoint &finTwips, double partFemmes);
  QPoint aiguille() const { return m_aiguille; }

 protected:
  void paintEvent(QPaintEvent *e) override;

 private:
  QPoint m_aiguille{0, -850};
  double m_part = 0;
};

class FormGraph : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString FamilleChoisie READ FamilleChoisie)
  Q_PROPERTY(QString ActiviteChoisie READ ActiviteChoisie)
  Q_PROPERTY(QString TexteCSV READ TexteCSV)

 public:
  explicit FormGraph(QWidget *parent = nullptr);

  QString FamilleChoisie() const { return m_famille; }
  QString ActiviteChoisie() const { return m_activite; }
  QString TexteCSV() const { return m_texteCSV; }
  const SelectionGraphique::Selection &selection() const { return m_selection; }
  const ProjectionCV::ProjectionTermes &termes() const { return m_termes; }

  // --- computations ----------------------------------------------------------------------
  Q_INVOKABLE void ChargerFamilles();
  Q_INVOKABLE void CalculerProjection();
  Q_INVOKABLE void ProjeterReferentiel();

  // --- handlers --------------------------------------------------------------------------
  void TreeView1_NodeClick(QTreeWidgetItem *noeud);
  void Barre_MouseUp(int index, Qt::KeyboardModifiers touches);
  void BarreAge_Click(int index);
  void LibSex_Click(int index);
  void ImageBac_Click(int index);
  void Afficher_Click();
  void Reinitialiser_Click();
  void Fermer_Click();
  void Image7_Click();

  // --- controls --------------------------------------------------------------------------
  QTreeWidget *TreeView1 = nullptr;
  QLabel *Titregraph = nullptr;
  std::array<BarreGraph *, ProjectionCV::NbBarresMax + 2> Barre{};
  std::array<QLabel *, ProjectionCV::NbBarresMax + 2> LibBar{};
  std::array<BarreGraph *, ProjectionCV::NbTranches> BarreAge{};
  std::array<QLabel *, ProjectionCV::NbTranches> LibAge{};
  std::array<BarreGraph *, ProjectionCV::NbNiveaux> ImageBac{};
  std::array<BarreGraph *, 2> LibSex{};  // 0 men, 1 women
  QLabel *NBM = nullptr, *NBF = nullptr;
  CadranGraph *Cadran = nullptr;
  QWidget *Line6 = nullptr;
  QLabel *NbRes = nullptr, *NbContacts = nullptr, *Estimation = nullptr;
  QListWidget *ListeCriteres = nullptr;
  QToolButton *Image7 = nullptr;
  BoutonZel *Afficher = nullptr, *Reinitialiser = nullptr, *Fermer = nullptr;

 protected:
  void closeEvent(QCloseEvent *e) override;

 private:
  void construire();
  void chargement();
  void afficherCompte();
  void dessinerTermes();
  void sablier(bool actif);

  SelectionGraphique::Selection m_selection;
  ProjectionCV::ProjectionTermes m_termes;
  QString m_famille, m_activite, m_texteCSV;
  bool m_fermee = false;
};
