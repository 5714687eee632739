#pragma once
// The candidate screen (FormCV) with its list pane: the grouping options, the list's title
// and counter, the quick-search box and the candidate tree ListeCV. Other screens show a
// selection of candidates by writing a condition into "Filtre" (a Filtre) and calling
// InitListeCV, or by choosing a grouping through "Tri".
#include <QWidget>
#include <array>
#include <memory>

#include "candidates/arbrecv.h"
#include "candidates/constructeurcv.h"
#include "common/filtre.h"

class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class ModeleListeCV;
class VueListeCV;

class FormCV : public QWidget {
  Q_OBJECT
  Q_PROPERTY(Filtre Filtre READ filtre WRITE setFiltre)
  Q_PROPERTY(int Tri READ Tri WRITE setTri)
  Q_PROPERTY(int ModeTri READ Tri)
  Q_PROPERTY(QString GroupeAOuvrir READ GroupeAOuvrir WRITE setGroupeAOuvrir)
  Q_PROPERTY(QString MotsEnGras READ MotsEnGras WRITE setMotsEnGras)
  Q_PROPERTY(QString listStatutscv READ listStatutscv)

 public:
  explicit FormCV(QWidget *parent = nullptr);
  ~FormCV() override;

  // Empties and rebuilds the candidate tree under "Filtre" and the grouping in force.
  Q_INVOKABLE void InitListeCV();
  // The group key of a job title when the tree is grouped by Fonction (empty: none).
  static QString NormaliserFonction(const QString &texte);

  ::Filtre filtre() const { return m_etat.filtre; }
  void setFiltre(const ::Filtre &f) { m_etat.filtre = f; }
  int Tri() const { return m_etat.ModeTri; }
  // Selects grouping option `mode` (0 to 4) and rebuilds the tree, as a click on it does.
  void setTri(int mode);
  QString GroupeAOuvrir() const { return m_etat.GroupeAOuvrir; }
  void setGroupeAOuvrir(const QString &g) { m_etat.GroupeAOuvrir = g; }
  QString MotsEnGras() const { return m_etat.MotsEnGras; }
  void setMotsEnGras(const QString &m) { m_etat.MotsEnGras = m; }
  QString listStatutscv() const { return m_etat.listStatutscv; }
  // Caption of option 0: the column the tree groups by in mode 0.
  void definirColonneTri0(const QString &colonne);

  // The state the build shares with the other commands of the screen, the tree and its build.
  ArbreCV::Etat &etat() { return m_etat; }
  ArbreCV::Arbre &arbre() { return m_arbre; }
  ArbreCV::Constructeur &constructeur() { return m_constructeur; }
  ModeleListeCV *modele() const { return m_modele; }
  ArbreCV::Constructeur::Issue derniereIssue() const { return m_issue; }

  // --- controls of the list pane --------------------------------------------------------
  QFrame *CadreCV = nullptr;
  std::array<QRadioButton *, 5> TriOption{};  // the option array Tri
  QLabel *ToutAfficher = nullptr;
  QLabel *NbContacts = nullptr;
  QLineEdit *RechercheCV = nullptr;
  VueListeCV *ListeCV = nullptr;

 protected:
  void showEvent(QShowEvent *e) override;

 private:
  void afficherEtat();

  ArbreCV::Etat m_etat;
  ArbreCV::Arbre m_arbre;
  ArbreCV::Constructeur m_constructeur;
  ModeleListeCV *m_modele = nullptr;
  ArbreCV::Constructeur::Issue m_issue = ArbreCV::Constructeur::Issue::Construit;
  bool m_construit = false;
  bool m_sablier = false;
};

namespace Candidats {

// Registers the candidate screens in the screen registry.
void EnregistrerEcrans();
// The unfiltered status tree built without a window, which writes its cache file (the
// hidden "Auto" copy).
ArbreCV::Constructeur::Issue InitListeCVSansFenetre();
// The candidate screen (loaded when needed) rebuilt under `filtre` (the main timer's reload
// after CVs were integrated).
void RechargerListeCV(const Filtre &filtre);

}  // namespace Candidats
