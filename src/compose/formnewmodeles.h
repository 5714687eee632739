#pragma once
// The template editor (FormNewModeles, "Gestion des modèles de documents"): the tree of stored
// templates and the list of merge codes on the left; on the right the toolbar (name, type,
// font, editing commands, views), the subject and the editing surface or its HTML source, and
// the table maker over them. The store, picture and command rules live in documents/.
//
// Reached by name: Evidence(type), AfficherModele(), ChargerArbreModeles(), EnregistrerModele(),
// UploadFic(path), SelectionnerModele(name); properties Modele, Sujet, TypeModele,
// TypesDeModeles, RecrutementActif.
#include <QColor>
#include <QFont>
#include <QMap>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "common/editions.h"
#include "documents/commandesediteur.h"

class EditeurHtml;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class BoutonZel;

// An editing window: a template changed and not saved is asked about on every way out.
class FormNewModeles : public QWidget, public FenetreEdition {
  Q_OBJECT
  Q_PROPERTY(QString Modele READ modele WRITE setModele)
  Q_PROPERTY(QString Sujet READ sujet WRITE setSujet)
  Q_PROPERTY(QString TypeModele READ typeModele WRITE setTypeModele)
  Q_PROPERTY(int TypesDeModeles READ typesDeModeles WRITE setTypesDeModeles)
  Q_PROPERTY(bool RecrutementActif READ recrutementActif)
  Q_PROPERTY(int CompteurImage READ compteurImage)
  Q_PROPERTY(int NiveauTaillePolice READ niveauTaillePolice)

 public:
  explicit FormNewModeles(QWidget *parent = nullptr);
  ~FormNewModeles() override;

  // --- operations reached by name ------------------------------------------------------
  Q_INVOKABLE void Evidence(const QString &typeModele);
  Q_INVOKABLE void AfficherModele();
  Q_INVOKABLE void ChargerArbreModeles();
  Q_INVOKABLE void EnregistrerModele();
  Q_INVOKABLE QString UploadFic(const QString &nomFic);
  // Selects the first template node whose text is `texte`; false when there is none.
  Q_INVOKABLE bool SelectionnerModele(const QString &texte);

  // The editing surface's text: with a text, loads it (and into SourceHTML); with none,
  // reads the current one and hands it to `rappel` (also put into SourceHTML).
  void ContenuEditeur(const QString &html, std::function<void(const QString &)> rappel = {});

  // Commands of the toolbar images (index of the image).
  void MEF_Click(int index);
  void Nouveau_Click();
  void Copier_Click();
  void Coller_Click();
  void VisuHTML_Click();
  void VisuConstruction_Click();
  void PrevisuImp_Click();
  void Police_Click();
  void TypesDeModeles_Click(int index);
  void BoutonZel1_Click();
  void BoutonZel2_Click();
  void Couleur_Click(int index);
  void RechercheVar_Change();
  void ListeVariables_DblClick();
  void ListeModeles_NodeClick(QTreeWidgetItem *noeud);

  // The stored row of a line of the code list (label, tabs, code; a heading; or empty).
  QString ligneVariable(int ligne) const;

  // --- the way out (common/editions.h) -----------------------------------------------------
  // The name, subject, type or text changed since the template was shown or saved.
  bool EditionEnCours() const override;
  // The save of the template (waited for); false when refused or failed.
  bool EnregistrerEdition() override;
  void AbandonnerEdition() override { marquerLu(); }

  // Whether the editing surface is shown (the construction view).
  bool vueConstruction() const;
  // Whether a save or a command waits on the editing surface.
  bool occupe() const;

  QString modele() const;
  void setModele(const QString &t);
  QString sujet() const;
  void setSujet(const QString &t);
  QString typeModele() const { return m_typeModele; }
  void setTypeModele(const QString &t) { m_typeModele = t; }
  int typesDeModeles() const;
  void setTypesDeModeles(int index);
  bool recrutementActif() const { return m_recrutementActif; }
  int compteurImage() const { return m_compteurImage; }
  int niveauTaillePolice() const { return m_niveauTaillePolice; }

  // The dialogs the commands open; tests put answers in their place.
  struct Dialogues {
    std::function<QColor()> couleur;        // invalid: cancelled
    std::function<bool(QFont *)> police;    // false: cancelled
    std::function<QString()> fichierImage;  // "": cancelled
    std::function<bool(const QString &prompt, const QString &titre, QString *reponse)> texte;
  };
  static Dialogues &dialogues();

  // Controls (names of the window).
  QLineEdit *Modele = nullptr;
  QLineEdit *Sujet = nullptr;
  std::array<QRadioButton *, 4> TypesDeModeles{};  // 0, 2 and 3 exist
  QPushButton *Police = nullptr;
  QMap<int, QToolButton *> MEF;
  QPushButton *Nouveau = nullptr, *ValiderOk = nullptr, *Copier = nullptr, *Coller = nullptr;
  QPushButton *VisuConstruction = nullptr, *VisuHTML = nullptr, *PrevisuImp = nullptr;
  QTreeWidget *ListeModeles = nullptr;
  QLineEdit *RechercheVar = nullptr;
  QListWidget *ListeVariables = nullptr;
  QStackedWidget *Vues = nullptr;
  EditeurHtml *HTMLED = nullptr;
  QPlainTextEdit *SourceHTML = nullptr;
  QFrame *FrameTableau = nullptr;
  QLineEdit *NbCols = nullptr, *NbLgn = nullptr, *Epaisseur = nullptr, *Largeur = nullptr,
            *couleurb = nullptr, *Couleurf = nullptr, *CouleurP = nullptr;
  std::array<QToolButton *, 18> Couleur{};
  std::array<QFrame *, 3> Shape2{};
  BoutonZel *BoutonZel1 = nullptr, *BoutonZel2 = nullptr;

 protected:
  void closeEvent(QCloseEvent *e) override;

 private:
  // What the window shows now counts as the stored template.
  void marquerLu();
  QString entete() const;
  void construire();
  QWidget *construireGauche();
  QWidget *construireOutils();
  void construireTableau();
  void afficherVariables(const QStringList &lignes);
  void montrerConstruction();
  void poursuivreEnregistrement(const QString &contenu);
  void supprimerModele();
  void choisirCouleurPuis(const std::function<void(const QString &)> &suite);
  // Reads the surface, changes its text, loads it back.
  void transformer(const std::function<QString(const QString &)> &regle);
  CommandesEditeur::Tableau tableau() const;
  void placerMarqueur(int rangee, QToolButton *nuance);

  QString m_typeModele;
  bool m_recrutementActif = false;
  int m_compteurImage = 0;
  int m_niveauTaillePolice = 2;
  int m_attente = 0;  // steps waiting on the surface
  bool m_enregistrement = false;
  bool m_enregistre = false;  // the last save wrote the template
  QString m_enteteLue, m_sourceLue;
};
