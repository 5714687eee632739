#pragma once
// The job-offer card FormAO: one offer with its client company and interlocutor, its pasted
// text read into its fields, its pick lists, its documents and its candidates; saved, closed
// and deleted from its button bar. The rules live in offre.h, analyseao.h, listesao.h,
// piecesao.h and liens.h; this class wires the controls to them.
//
// Other screens show an offer through Ecrans::AfficherOffre(num) (common/ecransfiches.h,
// bound by the shell to AfficherAO) and read the one shown through Ecrans::OffreAffichee(); a
// new offer for a company is started by writing NumSoc and the company labels with
// EcrireChamp; a screen that unloads the card calls Form_Unload first (the closing question)
// and, when it answers true, Ecrans::Decharger("FormAO").
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "common/editions.h"
#include "offers/offre.h"

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QTreeWidgetItem;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;
class QFrame;
class BoutonZel;
class PageWeb;

// An editing window: a changed offer is offered a save on every way out.
class FormAO : public QWidget, public FenetreEdition {
  Q_OBJECT
 public:
  explicit FormAO(QWidget *parent = nullptr);
  ~FormAO() override;

  // --- the way out (common/editions.h) -----------------------------------------------------
  // A changed card, but a new offer read from the web (it closes without a question).
  bool EditionEnCours() const override;
  // The save; false when refused or failed (the card stays with its fields).
  bool EnregistrerEdition() override;
  void AbandonnerEdition() override;
  QString QuestionSortie() const override;

  // Loads and shows offer `NumAO` (nothing when it is the offer shown).
  Q_INVOKABLE void AfficherAO(int NumAO);
  // A field or company label of the card, by its name.
  Q_INVOKABLE void EcrireChamp(const QString &nom, const QString &valeur);
  Q_INVOKABLE QString LireChamp(const QString &nom) const;
  // The paste prompt of a new offer, with today as the creation date.
  Q_INVOKABLE void AfficherInvitationColler();
  // The offer's candidates by category.
  Q_INVOKABLE void InitListeCandidats();
  // The offer's documents.
  Q_INVOKABLE void AfficherPJ();
  // The closing question (a changed card is offered a save). False when the card stays
  // ("Annuler", or a save that failed): the caller does not unload it.
  Q_INVOKABLE bool Form_Unload();

  // Rules of the card, public for the screens and the tests that drive them.
  ModAO::Fiche fiche() const;
  void afficherFiche(const ModAO::Fiche &f);
  bool DetecterModifications() const;
  void EnregistrerAO();
  void AnalyserTexteAO();
  void Timer1_Timer();  // one 100 ms tick of the pause rule
  QString ChampListe() const { return m_champListe; }
  QString TexteNormalise() const { return m_texteNormalise; }
  QString ListeOutils() const { return m_listeOutils; }
  QLineEdit *champ(const QString &nom) const { return m_champs.value(nom); }
  QLabel *libelle(const QString &nom) const { return m_libelles.value(nom); }
  // The whole text of a company or interlocutor label (a narrow card cuts what it shows, with
  // "…", and gives it whole in the tooltip).
  QString texteLibelle(const QString &nom) const;

  // --- controls --------------------------------------------------------------------------
  QLineEdit *Fonction = nullptr;
  QPlainTextEdit *TexteOriginal = nullptr;
  QPlainTextEdit *Remarques = nullptr;
  QLabel *LibelleRemarques = nullptr;
  QFrame *CadreBlanc1 = nullptr;
  QLabel *Label2 = nullptr;
  QLabel *LienAdrUrl = nullptr;
  QFrame *Frame2 = nullptr;
  QLabel *Label3 = nullptr;
  QLabel *Image3 = nullptr;
  QLabel *Image4 = nullptr;
  QLabel *ImageListe = nullptr;
  QListWidget *ListeValeurs = nullptr;
  QTreeWidget *ListeCandidats = nullptr;
  PageWeb *WebBrowser1 = nullptr;
  QLabel *AjouterPJ = nullptr;
  QFrame *Frame1 = nullptr;
  QTimer *Timer1 = nullptr;  // paces the analysis of a pasted text (100 ms)
  BoutonZel *RechercheCV = nullptr, *Publier = nullptr, *Imprimer = nullptr, *BoutonZel2 = nullptr,
            *Supprimer = nullptr, *Repondre = nullptr, *BoutonZel1 = nullptr;

  // Handlers, as the user's actions reach them.
  void BoutonZel1_Click();
  void BoutonZel2_Click();
  void Supprimer_Click();
  void Label3_Click();
  void ImageListe_Click();
  void ListeValeurs_Click(int ligne);
  void Image4_Click();
  void AjouterPJ_Click();
  void WebBrowser1_Marqueur(const QString &marqueur);
  void RaisonSociale_Click();
  void LienAdrUrl_Click();

  // --- candidate tree and its group actions ----------------------------------------------
  QMenu *MenuListeAO = nullptr, *MenuCatAO = nullptr, *MenuAOCatRatt = nullptr;
  QList<QAction *> MenuAOCatItem;
  QAction *MenuLAOConsulterCV = nullptr, *MenuAOConsulterSuivi = nullptr,
          *MenuLAOPlacerCandidat = nullptr, *MenuLAODetacher = nullptr, *MenuAOEnvoiEmail = nullptr,
          *MenuAOEnvoiCV = nullptr, *MenuLAOParametre = nullptr, *MenuCatAOAfficherGroupe = nullptr,
          *MenuCatAOGroupeEmail = nullptr, *MenuAODetacher = nullptr,
          *MenuCatAOModifierGroupes = nullptr;
  QToolButton *LoupeCV = nullptr;
  qint64 NumCVSel = 0;
  QString CategorieSel;
  // The tree's mouse, as its events reach it (`n` the node under the pointer).
  void ListeCandidats_MouseDown(Qt::MouseButton bouton);
  void ListeCandidats_MouseMove(Qt::MouseButtons boutons, QTreeWidgetItem *n);
  void ListeCandidats_MouseUp(Qt::MouseButton bouton, QTreeWidgetItem *n);
  void ListeCandidats_NodeClick(QTreeWidgetItem *n);
  void ListeCandidats_DblClick(QTreeWidgetItem *n);
  // Whether a node of the tree is a category node, and a candidate node's number.
  static bool EstCategorie(const QTreeWidgetItem *n);
  static qint64 NumeroCandidat(const QTreeWidgetItem *n);
  // The candidate numbers under the category `categorie`, in tree order.
  QList<qint64> Groupe(const QString &categorie) const;
  void MenuLAOConsulterCV_Click();
  void MenuAOConsulterSuivi_Click();
  void MenuAOCatItem_Click(int index);
  void MenuLAOPlacerCandidat_Click();
  void MenuLAODetacher_Click();
  void MenuAOEnvoiEmail_Click();
  void MenuAOEnvoiCV_Click();
  void MenuLAOParametre_Click();
  void MenuCatAOAfficherGroupe_Click();
  void MenuCatAOGroupeEmail_Click();
  void MenuAODetacher_Click();
  void LoupeCV_Click();
  void Repondre_Click();
  void Publier_Click();
  Q_INVOKABLE void Imprimer_Click();
  void RechercheCV_Click();
  // How a menu pops up (tests replace it).
  static void DefinirAfficheurMenu(std::function<void(QMenu *, const QPoint &)> a);

  // File dialog of the documents (tests replace it).
  std::function<QStringList(bool plusieurs)> choisirFichiers;

 protected:
  void resizeEvent(QResizeEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void showEvent(QShowEvent *e) override;
  bool eventFilter(QObject *o, QEvent *e) override;

 private:
  QLineEdit *ajouterChamp(const QString &nom, const QString &legende, int gauche, int haut,
                          int largeurLegende, int largeur);
  QLabel *legende(const QString &texte, int gauche, int haut, int largeur, bool gras = false);
  void placer(QWidget *w, int gauche, int haut, int largeur, int hauteur);
  void disposer();
  void boutonsOffre(bool visibles);
  void DateCreation_Change();
  void Remarques_Change();
  void Duree_KeyUp();
  void DateFin_KeyUp();
  void Diplome_Change();
  void TexteOriginal_Change();
  void champRecoitFocus(const QString &nom);
  void majCaptionMission();
  void construireArbreCandidats();
  void montrerMenu(QMenu *menu);
  bool filtrerArbreCandidats(QObject *o, QEvent *e);
  void seRanger(bool chevauchement);
  QString m_texteGlisse, m_cleGlissee, m_texteCible;
  bool m_clicDroit = false;

  QMap<QString, QLineEdit *> m_champs;
  QMap<QString, QLabel *> m_libelles;
  QMap<QString, QString> m_legendes;  // each field's caption, by field name
  QString m_instantane;
  // The offer as the card read it: a save writes what changed since.
  ModAO::Depart m_depart;
  QString m_dernierTexte;
  QString m_texteNormalise;
  QString m_listeOutils;
  QString m_champListe;
  QString m_champFocus = QStringLiteral("TypeAO");
  int m_compteur = 0;
  bool m_disponible = true;
  bool m_modeWeb = false;
  bool m_dechargement = false;
  bool m_ecrit = false;  // the last save wrote the offer
};

namespace Offres {
// Registers the job-offer card and the company picker in the screen registry.
void EnregistrerEcrans();
}  // namespace Offres
