#pragma once
// The settings window (FormParametres, "Paramètres et préférences"): a menu of sections on the
// left, the title of the open section and its page on the right, "Fermer" and "Appliquer les
// changements" below. One instance, created by the first AfficherParam and kept until
// "Fermer"; other screens open it on a section through Ecrans::AfficherParam.
//
// The pages edit a plain record of their values (ReglesParametres::Page): each editor bears
// the name of its value and is bound to it by FormParametres::Lier, so a page is a builder
// that lays out editors (settings/pagesparametres.h) and the load, the save and the reactions
// stay in the rules.
#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

#include "common/editions.h"
#include "settings/catalogueparametres.h"
#include "settings/reglesbase.h"
#include "settings/reglesparametres.h"

class QButtonGroup;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTimer;
class QUrl;
class BoutonZel;

// An editing window: changed settings not applied are asked about on every way out.
class FormParametres : public QWidget, public FenetreEdition {
  Q_OBJECT
  Q_PROPERTY(int Section READ Section)
  // The section shown, under the name the screens that open the window read.
  Q_PROPERTY(int PageAffichee READ Section)

 public:
  explicit FormParametres(QWidget *parent = nullptr);
  ~FormParametres() override;
  // The loaded window, or nullptr.
  static FormParametres *Instance();

  // --- the way out (common/editions.h) -----------------------------------------------------
  bool EditionEnCours() const override { return ReglesParametres::Modifiee(m_page); }
  // "Appliquer les changements"; false when refused (the page keeps its values).
  bool EnregistrerEdition() override;
  void AbandonnerEdition() override { m_page.valeurs.insert(m_page.affiches); }

  // --- operations reached by name --------------------------------------------------------
  // Opens the window on section `index` (0 to 20); unsaved edits of every page are kept.
  Q_INVOKABLE void AfficherParam(int index);
  // "Appliquer les changements".
  Q_INVOKABLE void EnregistrerParametres();
  // Section 18: the users list read again; section 17: the links list.
  Q_INVOKABLE void ChargerUtilisateurs();
  Q_INVOKABLE void ChargerLiens();

  // --- sections 8 and 12: the base in use -------------------------------------------------
  // Lets the user pick a base file and switches to it when it is valid.
  Q_INVOKABLE void ChoisirBase();
  // Switches the program to NouvelleBase.
  Q_INVOKABLE void BasculerBase();
  // The commands of the labels Label5(i): 48 local base, 50 backup, 72 network folder, 77
  // section 12, 87 the collaborative base of the diagram, 88 another base, 101 section 19.
  void Label5_Click(int index);
  void ListeBases_DblClick(const QString &base);
  void Label13_Click();            // "Effacer" the history
  void Label17_Click();            // "Ouvrir l'emplacement de la base"
  void OuvrirEmplacement_Click();  // section 12, the base folder
  void Label7_Click();             // section 12, "Cliquer ici pour déverrouiller la base"

  // --- sections 11, 16 and 18: maintenance ------------------------------------------------
  void ToutPurger_Click();
  void Label15_Click();  // word index rebuilt
  void Label26_Click();  // CV texts cleaned
  void Label12_Click();  // duplicate events
  void Label8_Click();   // heavy clean-up
  void Label10_MouseDown(bool boutonDroit);
  void Label23_Click();  // attachments copied into MySQL
  void Label14_Click();  // the activity journal
  void Compacter_Click();
  void Label16_Click();  // update
  void Label18_Click();  // working copy reset
  void Label20_Click();  // "Déverrouiller la base"

  // --- section 19: the MySQL connection --------------------------------------------------
  void Label21_Click();     // "Tester les paramètres de connexion"
  void Label22_Click();     // "Se connecter à cette base de données"
  void BoutonZel4_Click();  // "Configuration SSL"
  void ParcourirPJ_Click();
  void Option1_Click(int index);
  void Label27_Click();  // "Corriger les fichiers joints sur MySQL"
  // A field of the connection changed.
  void ChangerConnexion(const QString &champ, const QString &valeur);
  // Whether a connection test is running (its worker has not answered yet).
  bool TestEnCours() const { return m_testEnCours; }

  QString NouvelleBase;

  int Section() const { return m_page.section; }
  ReglesParametres::Page &page() { return m_page; }

  // --- events of the frame ---------------------------------------------------------------
  void Parametre_Click(int index);
  void TitreParam_Click();
  // The pulse of the route in use on the section-8 diagram (every 500 ms).
  void Timer1_Timer();
  void BoutonZel1_Click();  // "Fermer"
  void BoutonZel2_Click();  // "Appliquer les changements"

  // --- binding editors to page values -----------------------------------------------------
  // `editeur` (QLineEdit, QPlainTextEdit, QCheckBox, QComboBox) shows and edits page value
  // `cle`; it takes `cle` as its name. Option buttons are bound as a group, button i being
  // option i.
  void Lier(const QString &cle, QWidget *editeur);
  void LierOptions(const QString &cle, QButtonGroup *groupe);
  // A refresh that a page adds for what it shows beside its bound editors.
  void AjouterRafraichissement(std::function<void()> f);
  // A page value changed: the reactions run and every page shows the new values.
  void Changer(const QString &cle, const QString &valeur);
  // Every bound editor shows the page values again.
  void Rafraichir();

  // --- controls ------------------------------------------------------------------------------
  std::array<QLabel *, CatalogueParametres::NbSections> Parametre{};  // menu (nullptr: none)
  std::array<QWidget *, CatalogueParametres::NbSections> FrameParam{};
  QLabel *TitreParam = nullptr;
  QLabel *ImageSel = nullptr;
  QStackedWidget *Pages = nullptr;
  QTimer *Timer1 = nullptr;
  BoutonZel *BoutonZel1 = nullptr;
  BoutonZel *BoutonZel2 = nullptr;

  // --- what the window asks of the desktop (tests replace them) ---------------------------
  struct Dialogues {
    // The input box of the access code of section 18 ("" when cancelled).
    std::function<QString(const QString &invite)> saisie;
    // The colour dialog (an invalid colour when cancelled).
    std::function<QColor(const QColor &initiale)> couleur;
    // The picture of the signature logo ("" when none chosen).
    std::function<QString()> image;
    // Opens a file with the desktop's program for it.
    std::function<bool(const QString &fichier)> ouvrir;
    // The base file picker ("" when cancelled).
    std::function<QString()> fichierBase;
    // The folder picker ("" when cancelled).
    std::function<QString(const QString &titre)> dossier;
    // Opens an address with the desktop's browser.
    std::function<bool(const QUrl &adresse)> adresse;
  };
  static Dialogues &dialogues();
  static void RetablirDialogues();
  // Starts a program without a shell (bound at start-up to the shell's launcher).
  using Lanceur = std::function<bool(const QString &programme, const QStringList &arguments)>;
  static void DefinirLanceur(Lanceur lanceur);
  // The registry name of the company screen (its pick list and captions).
  static QString EcranSocietes();

 protected:
  void closeEvent(QCloseEvent *e) override;
  bool eventFilter(QObject *o, QEvent *e) override;

 private:
  void construire();
  void placerMarque(int index);
  int m_marque = 0;  // the menu entry the marker stands by (the first page at the start)
  // Runs the connection test in a worker, then `suite` with its result on this thread.
  void testerConnexion(const std::function<void(bool ok)> &suite);
  // The screens a switch of base unloads and loads again.
  void dechargerEcrans();
  // What a switch to another base file asks of the screens and of the user.
  ReglesBase::Ecrans ecransBascule();
  void chargerEcrans(bool baseAvecCV);
  void rafraichirEditeur(const QString &cle, QWidget *editeur);
  void rafraichirOptions(const QString &cle, QButtonGroup *groupe);
  ReglesParametres::Contexte contexte();

  ReglesParametres::Page m_page;
  QMap<QString, QWidget *> m_editeurs;
  QMap<QString, QButtonGroup *> m_options;
  QList<std::function<void()>> m_rafraichissements;
  bool m_miseAJour = false;
  bool m_testEnCours = false;
  ReglesMySQL::Test m_dernierTest;
};

namespace Parametrage {
// Registers FormParametres in the screen registry; `lanceur` restarts the program (the switch
// to synchronised mode).
void EnregistrerEcrans(FormParametres::Lanceur lanceur);
}  // namespace Parametrage
