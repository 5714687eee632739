#pragma once
// The candidate card of the candidate screen: one candidate's fields, the labels and bars
// derived from them, the language flags, the contact buttons, the "Autres informations"
// panel of editable fields, and the page that shows the CV (or the candidate through a
// display template) with its display menu. Its rules live in fichecv, pagecv, drapeaux and
// modelescv; the card shows what they give.
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "candidates/fichecv.h"
#include "common/editions.h"
#include "ui/pageweb.h"

class QAction;
class QFrame;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPropertyAnimation;
class QToolButton;
class PageWeb;
class EtiquetteCV;
class FormCV;
class Coulisse;

// An editing window whose rule is the autosave of its editable fields.
class CarteCV : public QWidget, public FenetreEdition {
  Q_OBJECT
  Q_PROPERTY(qint64 Num READ Num)
  Q_PROPERTY(qint64 NumSoc READ NumSoc)
  Q_PROPERTY(qint64 NumContact READ NumContact)
  Q_PROPERTY(QString ContenuCV READ ContenuCV)
  Q_PROPERTY(QString MotsEnGras READ MotsEnGras WRITE setMotsEnGras)
  Q_PROPERTY(QString CouleurRecherche READ CouleurRecherche WRITE setCouleurRecherche)
  Q_PROPERTY(QString SourceModele READ SourceModele WRITE setSourceModele)
  Q_PROPERTY(QString EmpreinteFiche READ EmpreinteFiche)

 public:
  explicit CarteCV(QWidget *parent = nullptr);
  ~CarteCV() override;

  // Shows candidate `num`; false when he was refused or not found (nothing to remember).
  Q_INVOKABLE bool AfficherItem(qint64 num);
  // Another user changed the candidate shown: the card shows him as he now stands, unless it
  // holds an edit (the save compares it with the base); deleted meanwhile, the card empties
  // and says so. Nothing else moves (the windows opened from the card stay).
  void Actualiser();
  // The status badge of the candidate shown, as the base holds it now (a status given from the
  // list's menu, a drop on a status group, a status renamed): nothing else of the card changes.
  void RelireStatut();
  // Empties every text of the card.
  Q_INVOKABLE void EffacerPageCV();
  // Draws the CV page from the card's fields.
  Q_INVOKABLE void AfficherImageCV();
  // Fills the language flags from a languages section.
  Q_INVOKABLE void AfficherDrapeaux(const QString &texte);
  // Shows a file (a CV not integrated) or an empty page (empty path).
  Q_INVOKABLE void AfficherFichier(const QString &chemin);

  // --- the way out (common/editions.h) -----------------------------------------------------
  bool EditionEnCours() const override { return FicheModifiee(); }
  bool EnregistrerEdition() override;
  void AbandonnerEdition() override;
  Regle RegleSortie() const override { return Regle::Enregistrer; }

  // --- handlers -----------------------------------------------------------------------
  void Drapeau_Click(int index);
  void LibDiplome_Click(int index);
  void Image1_Click();   // raises the "Autres informations" panel
  void Image12_Click();  // lowers it
  bool PanneauLeve() const;
  // Whether the screen is tall enough for the whole panel (12,000 twips).
  bool EcranHaut() const;
  void ChargerModelesCV();
  void MenuModele_Click(int index);
  void MenuAucunModele_Click();
  void MenuDefinirModele_Click();
  void MenuAutresMEF_Click();

  // The candidate shown (-1: a web CV not imported), his company and his contact; 0 for none.
  qint64 Num() const;
  qint64 NumSoc() const;
  qint64 NumContact() const;
  QString ContenuCV() const;
  QString MotsEnGras() const;
  void setMotsEnGras(const QString &m);
  QString CouleurRecherche() const { return m_couleurRecherche; }
  void setCouleurRecherche(const QString &c) { m_couleurRecherche = c; }
  QString SourceModele() const { return m_sourceModele; }
  void setSourceModele(const QString &s) { m_sourceModele = s; }
  QString EmpreinteFiche() const { return m_empreinte; }
  // Whether the editable fields changed since shown, and the values they store.
  bool FicheModifiee() const;
  QVariantMap ValeursFiche() const;
  QStringList Sections() const { return m_sections; }
  // The text of a field bearing a column's name ("" when none).
  QString Champ(const QString &nom) const;
  void definirChamp(const QString &nom, const QString &texte);

  // --- controls ----------------------------------------------------------------------
  QMap<QString, QLineEdit *> Champs;  // the fields named after the columns, Email, Mobile
  std::array<QLabel *, 3> Identite{};
  std::array<EtiquetteCV *, 2> LibDiplome{};
  std::array<QLabel *, 2> LibSecteur{};
  std::array<QFrame *, 2> BarreSecteur{};
  std::array<EtiquetteCV *, 4> Drapeau{};
  std::array<EtiquetteCV *, 4> LibLangue{};
  std::array<QToolButton *, 7> Bouton{};
  std::array<QLabel *, 4> LibelleFree{};
  QFrame *Image6 = nullptr, *CadreEtude = nullptr, *CadreExp = nullptr, *Image2_3 = nullptr;
  QWidget *EchelleNiveau = nullptr;
  QLabel *Image10 = nullptr, *Label2 = nullptr;
  // Said at the top while the user may not update the candidate shown (no right 13).
  QLabel *AvisLectureSeule = nullptr;
  QFrame *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;
  QToolButton *Image1 = nullptr, *Image12 = nullptr, *BoutonVisuel = nullptr;
  PageWeb *WebBrowser1 = nullptr;
  QMenu *MenuVisuel = nullptr;
  QAction *MenuAucunModele = nullptr, *MenuDefinirModele = nullptr, *MenuAutresMEF = nullptr,
          *MenuAfficherAlertes = nullptr, *MenuRafraichirListeModelesCV = nullptr;
  QList<QAction *> MenuModele;
  QAction *SeparateurModeles = nullptr;

  // --- the card's actions (cartecvactions.cpp) ------------------------------------------
  // Action buttons 0 to 6 and the toolbar 0 to 10 (10: the contact card).
  Q_INVOKABLE void Bouton_Click(int index);
  Q_INVOKABLE void ToolCV_Click(int index);
  // The follow-up page: the candidate's journal under or over the quick-entry form.
  Q_INVOKABLE void AfficherSuiviCV();
  // What the mail merge takes from the card (see documents/fusion.h).
  QVariantMap PartieFusion() const;
  void NouvelleActionCV();
  void MenuModifierCand_Click();
  void MenuOuvrirWord_Click();
  void MenuCVEnvoyerCV_Click();
  void MenuEnvoyerCVPJ_Click();
  void Label2_Click();
  // The candidate screen's menu items that act on the card's candidate.
  void LierMenusCandidat(FormCV *f);
  std::array<QToolButton *, 11> ToolCV{};  // 10 has no button
  QFrame *Frame5 = nullptr;                // the documents view's "+ Ajouter un fichier"
  EtiquetteCV *Label6 = nullptr;
  QAction *MenuOuvrirWord = nullptr, *MenuEnvoyerCVPJ = nullptr;

  // --- editable fields and autosave (cartecvsaisie.cpp) -----------------------------------
  // Saves the editable fields when they changed since shown or saved.
  void EnregistrerSiModifiee();
  void EnregistrerFicheCV();
  void Picture1_Click();
  void ListeValeurs_Click(QListWidgetItem *item);
  void LibSecteur_Click(int index);
  void ListeSecteurs_Click(QListWidgetItem *item);
  void BarreSecteur_Click(int index);
  void LibelleFree_Click(int index);
  // The study-level knob released at `haut` (twips, as the card places it).
  void Image6_MouseUp(int haut);
  QString NomChampListe() const { return m_nomChampListe; }
  QToolButton *Picture1 = nullptr;
  QListWidget *ListeValeurs = nullptr;
  QListWidget *ListeSecteurs = nullptr;

  // --- documents (cartecvdocuments.cpp) ---------------------------------------------------
  void Label6_Click();
  void AjouterFichiersDeposes(const QStringList &fichiers);
  void MenuMAJdepuisCV_Click();
  void reanalPDF_Click();

  // How the display menu pops up (tests record it instead).
  using AfficheurMenu = std::function<void(QMenu *, const QPoint &)>;
  static void DefinirAfficheurMenu(AfficheurMenu a);
  // Binds the candidate screen's card operations to a card of this kind (start-up, tests).
  static void LierVolets();
  static void DelierVolets();

 protected:
  void showEvent(QShowEvent *e) override;
  bool eventFilter(QObject *o, QEvent *e) override;

 private:
  void construire();
  void construireActions();
  void construireSaisie();
  static void surgir(QMenu *menu, const QPoint &position);
  void afficherDocuments();
  void afficherPageDocuments(const QString &fichier);
  void marqueurPage(const QString &marqueur);
  void formulairePage(const PageWeb::Champs &champs);
  void ouvrirCVOriginal();
  bool montrerSocieteSurFiche();
  bool filtreSaisie(QObject *o, QEvent *e);
  void placerPicture1(QLineEdit *champ);
  // The badge as wide as its status, shown when there is one.
  void ajusterStatut();
  QPointer<QLineEdit> m_champPicture1;  // the field that holds the list's arrow
  void deplacerCurseur(int dy);
  QWidget *formCV() const;
  QString texteFormCV(const char *propriete) const;
  void afficherLecture(const FicheCV::Lecture &l);
  void afficherContenu();
  void afficherContact();
  void afficherCommentaire();
  void disposerFree4();
  void placerNiveau(double niveau);
  void cacherPage();
  void Marqueur(const QString &marqueur);
  void montrerMenu(const QPoint &position);
  int hauteurPanneau(bool leve) const;
  void deplacerPanneau(bool lever);

  QString m_motsEnGras;
  QString m_couleurRecherche = QStringLiteral("&H0080C0FF&");
  QString m_sourceModele;
  QString m_empreinte;
  QStringList m_sections;
  FicheCV::Affichage m_affichage;
  QPropertyAnimation *m_animation = nullptr;
  Coulisse *m_coulisse = nullptr;
  bool m_panneauLeve = false;
  QString m_nomChampListe;
  bool m_enregistrement = false;  // a save runs (its message lets events run)
  int m_yCurseur = 0;             // the knob's press, in pixels
  double m_niveau = 0;            // the study level stored, where a refused knob goes back
};
