/*
 * Shows a fixed-size wizard that brings companies and contacts into the database from files,
 * pasted addresses, the local mailbox, vCards or typed boxes. The checked radio button gives the
 * source number that BoutonZel2_Click switches on to bring a page into view, start a run or open
 * another screen. Pages are frames parked at GaucheHors and moved by Placer, and m_cadreOuvert
 * tells the "Suivant" that opens a page from the one that acts. Runs share m_runEnCours and the
 * hidden Arret box, whose text "1" asks them to stop. A one-second timer unloads the window once
 * it is hidden and idle.
 */
#include "imports/formassistimportsoc.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/travail.h"
#include "data/portail.h"
#include "imports/assistimportsoc.h"
#include "imports/listeemails.h"
#include "imports/saisiesimplifiee.h"
#include "imports/vcardimport.h"
#include "ui/controles.h"

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

const QString kNom = QStringLiteral("FormAssistImportSoc");
constexpr int kLargeur = 8835, kHauteur = 5265;    // twips
// The page area ends at 34 + 262 = 296, just above the Info line at 300 and the buttons at 320,
// which therefore stay reachable whatever page is in view.
constexpr int kHautPage = 34, kHauteurPage = 262;  // pixels

// The sources in their order on screen.
const struct {
  // This number is the button's id in m_sources and the case in BoutonZel2_Click, so it is
  // independent of the position on screen. Reordering rows moves the buttons; changing a number
  // changes what "Suivant" does.
  int index;
  const char *libelle;
} kSources[] = {
    {0, "Importer depuis un fichier Excel ou CSV (texte avec séparateur point-virgule)"},
    {7, "Importer par copier-coller d'une liste d'emails"},
    {3, "Importer le dossier Contacts de la messagerie locale"},
    {2, "Créer les contacts par analyse des emails reçus dans la messagerie locale (épisodique)"},
    {4, "Créer les contacts par analyse des emails reçus (permanent)"},
    {1, "Saisie manuelle simplifiée d'une société ou d'un contact"},
    {5, "Importer depuis un fichier VCF (V-Card)"},
};

// The boxes of the manual-entry page: name, label, column, row (the label empty for the
// second address line), and the width of the box when it is not the column's.
const struct {
  // Becomes the object name of the QLineEdit, by which boite() finds it. Renaming one here without
  // its uses in lireSaisie and ecrireSaisie makes texteBoite return an empty text and fixerBoite
  // do nothing.
  const char *nom;
  const char *libelle;
  int colonne, rang;
} kBoites[] = {
    {"RaisonSociale", "Raison sociale", 0, 0},
    {"Adresse1", "Adresse", 0, 1},
    {"Adresse2", "", 0, 2},
    {"CP", "CP - Ville", 0, 3},
    {"Email", "Email", 0, 4},
    {"SiteWeb", "Site Internet", 0, 5},
    {"Siret", "RCS - SIRET", 0, 6},
    {"Text2", "Maison mère", 0, 7},
    {"Pays", "Pays", 0, 8},
    {"Nom", "Nom", 1, 0},
    {"Prenom", "Prénom", 1, 1},
    {"Fonction", "Fonction", 1, 2},
    {"Telephone", "Tel", 1, 3},
    {"Fax", "Fax", 1, 4},
    {"Naf", "APE", 1, 5},
    {"CA", "C.A. (k€)", 1, 6},
    {"Effectif", "Effectif", 1, 7},
};

// The caller need not keep the label: its parent owns it. The pointer is returned for those that
// set a name, a style or word wrap afterwards.
QLabel *libelle(const QString &texte, QWidget *parent, int x, int y, int l, int h,
                bool gras = false) {
  auto *lbl = new QLabel(texte, parent);
  lbl->setGeometry(x, y, l, h);
  if (gras) {
    QFont f = lbl->font();
    f.setBold(true);
    lbl->setFont(f);
  }
  return lbl;
}

// The contents of a page, inside a margin: the left edge of a page laid over another one
// then shows the other page's margin only.
constexpr int kMarge = 12;
// Children of this widget count their x from the margin, those given the frame itself as parent
// count from the page's edge: x = 20 here is 32 on the page.
QWidget *interieur(QFrame *page) {
  auto *c = new QWidget(page);
  c->setGeometry(kMarge, 0, page->width() - kMarge, page->height());
  return c;
}

// A page starts parked at GaucheHors, with its edge also kept in twips in the "Left" property that
// Gauche reads. The background is filled because pages lie over the source list and over each
// other, and what is underneath would show through otherwise.
QFrame *page(QWidget *parent, const char *nom, int largeur) {
  auto *f = new QFrame(parent);
  f->setObjectName(QString::fromLatin1(nom));
  f->setAutoFillBackground(true);
  f->setGeometry(TwipsEnPixels(FormAssistImportSoc::GaucheHors), kHautPage, largeur, kHauteurPage);
  f->setProperty("Left", FormAssistImportSoc::GaucheHors);
  return f;
}

}  // namespace

// Held in a std::function, so another chooser can be put in its place. An empty list, which is
// what a cancelled dialog gives, makes importerVCards return before it starts anything.
std::function<QStringList()> FormAssistImportSoc::ChoisirVCards = [] {
  return QFileDialog::getOpenFileNames(Systeme::FenetreDemandeuse(),
                                       QStringLiteral("Sélection d'un fichier à intégrer"),
                                       QDir::homePath(), QStringLiteral("Carte de visite (*.vcf)"));
};

FormAssistImportSoc::FormAssistImportSoc(QWidget *parent) : QWidget(parent) {
  setObjectName(kNom);
  setWindowTitle(QStringLiteral("Assistant d'importation"));
  // A window the user works in over the main window (a tool window of it, kept above it by the
  // desktop whatever is clicked there), fixed border, no maximise button.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // Must come before construire(), which derives page and label widths from width(). At 15 twips
  // to the pixel this gives 8835 / 15 = 589 by 5265 / 15 = 351.
  setFixedSize(TwipsEnPixels(kLargeur), TwipsEnPixels(kHauteur));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8.25);
  setFont(police);
  // Builds every widget before Form_Load fills the category list and shows the window; the other
  // way round, ListeCategories would not exist yet.
  construire();
  Form_Load();
}

// The worker holds its own shared pointers to the flag and the results, so it can outlive the
// window: raising the flag is enough, and the destructor does not wait for the thread.
FormAssistImportSoc::~FormAssistImportSoc() {
  if (m_arretLecture) *m_arretLecture = true;  // vCards still being read stop there
}

// Lays out the source list first, then the pages, then the info line and the buttons below them.
// Sibling widgets stack in order of creation, so pages cover the radio buttons when moved into
// view.
void FormAssistImportSoc::construire() {
  auto *titre =
      libelle(QStringLiteral("Alimentation de la base de données en sociétés et contacts"), this,
              12, 6, width() - 24, 22, true);
  titre->setObjectName(QStringLiteral("LibelleChamp1"));
  QFont ft = titre->font();
  ft.setPointSizeF(11);
  titre->setFont(ft);
  titre->setStyleSheet(QStringLiteral("color: #1F3C88;"));

  libelle(QStringLiteral("Sélectionner la source de contacts"), this, 70, 40, width() - 80, 18,
          true)
      ->setObjectName(QStringLiteral("LibelleChamp20"));
  m_sources = new QButtonGroup(this);
  int y = 64;
  for (const auto &s : kSources) {
    auto *b = new QRadioButton(QString::fromUtf8(s.libelle), this);
    b->setObjectName(QStringLiteral("SourceCV%1").arg(s.index));
    b->setGeometry(70, y, width() - 80, 24);
    // The id given here is what checkedId() returns in SourceCV(), so no separate table from
    // button to source is needed.
    m_sources->addButton(b, s.index);
    // The clicked signal comes from the user and not from setChecked, which is why setSourceCV
    // calls SourceCV_Click itself.
    connect(b, &QRadioButton::clicked, this, [this, i = s.index] { SourceCV_Click(i); });
    y += 28;
  }
  bouton(0)->setChecked(true);

  construireCollage();
  construireOutlook();
  construireSaisie();
  construireResultat();
  construireAnalyse();

  Info = libelle(QStringLiteral("Information d'intégration"), this, 12, 300, width() - 24, 18);
  Info->setObjectName(QStringLiteral("Info"));
  Info->setStyleSheet(QStringLiteral("color: #505050;"));

  auto boutonZel = [this](const QString &texte, const char *nom, int x, int l) {
    auto *b = new BoutonZel(texte, this);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(x, 320, l, 26);
    return b;
  };
  BoutonZel1 = boutonZel(QStringLiteral("Fermer"), "BoutonZel1", 10, 90);
  BoutonZel3 = boutonZel(QStringLiteral("Précédent"), "BoutonZel3", 290, 92);
  BoutonZel2 = boutonZel(QStringLiteral("Suivant"), "BoutonZel2", 388, 92);
  BoutonZel4 = boutonZel(QStringLiteral("Interrompre"), "BoutonZel4", 486, 95);
  connect(BoutonZel1, &BoutonZel::Click, this, &FormAssistImportSoc::BoutonZel1_Click);
  connect(BoutonZel2, &BoutonZel::Click, this, &FormAssistImportSoc::BoutonZel2_Click);
  connect(BoutonZel3, &BoutonZel::Click, this, &FormAssistImportSoc::BoutonZel3_Click);
  connect(BoutonZel4, &BoutonZel::Click, this, &FormAssistImportSoc::BoutonZel4_Click);

  // Serves as the stop flag of the runs, not as an input: "1" asks for a stop, and each run clears
  // it when it starts. The initial "Text1" is not "1" and so asks for nothing.
  Arret = new QLineEdit(QStringLiteral("Text1"), this);
  Arret->setObjectName(QStringLiteral("Arret"));
  Arret->hide();

  // The category pick list lies over the pages when it is shown.
  ListeCategories = new QListWidget(this);
  ListeCategories->setObjectName(QStringLiteral("ListeCategories"));
  ListeCategories->hide();
  connect(ListeCategories, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { ListeCategories_Click(ListeCategories->row(i)); });
  // An administrator changed what this user sees: the categories are those of the companies
  // he sees now.
  connect(
      &Portail::SuiviDroits::instance(), &Portail::SuiviDroits::VisibiliteChangee, this,
      [this] {
        ListeCategories->clear();
        ListeCategories->addItems(AssistImportSoc::Categories(true));
      },
      Qt::QueuedConnection);

  m_timer = new QTimer(this);
  m_timer->setObjectName(QStringLiteral("Timer1"));
  // A window hidden by any path, such as a saved entry or "Fermer" during a run, is picked up at
  // the next tick, so within about a second.
  m_timer->setInterval(1000);
  connect(m_timer, &QTimer::timeout, this, &FormAssistImportSoc::Timer1_Timer);
  m_timer->start();
}

void FormAssistImportSoc::construireCollage() {
  // The page runs from its in-view position to 10 pixels short of the window's right edge. The
  // other pages are sized by the same formula, each with its own left position.
  Frame1 = page(this, "Frame1", width() - TwipsEnPixels(GaucheCollage) - 10);
  QWidget *c = interieur(Frame1);
  const int l = c->width();
  libelle(QStringLiteral("Faire un coller de vos E-mails dans cette zone ci-dessous"), c, 0, 0, l,
          18, true);
  Receptacle = new QPlainTextEdit(c);
  Receptacle->setObjectName(QStringLiteral("Receptacle"));
  Receptacle->setGeometry(0, 20, l, 160);
  // Keeps one pasted line on one visible line; the horizontal bar then gives access to long ones.
  Receptacle->setLineWrapMode(QPlainTextEdit::NoWrap);
  Receptacle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Receptacle->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // The families are tried in order, ending with the system's fixed font, so the text stays in
  // fixed pitch where the first two are not installed.
  fixe.setFamilies(
      {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), fixe.family()});
  fixe.setPointSize(9);
  Receptacle->setFont(fixe);
  libelle(QStringLiteral("Saisir ou sélectionner une catégorie dans laquelle classer ces nouveaux "
                         "contacts"),
          c, 0, 190, l, 18);
  CategorieBox = new QLineEdit(c);
  CategorieBox->setObjectName(QStringLiteral("Categorie"));
  CategorieBox->setGeometry(0, 212, 300, 22);
  Image2 = new QToolButton(c);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setArrowType(Qt::DownArrow);
  Image2->setGeometry(302, 212, 22, 22);
  connect(Image2, &QToolButton::clicked, this, &FormAssistImportSoc::Image2_Click);
}

void FormAssistImportSoc::construireOutlook() {
  Frame2 = page(this, "Frame2", width() - TwipsEnPixels(GaucheOutlook) - 10);
  QWidget *c = interieur(Frame2);
  const int l = c->width();
  libelle(QStringLiteral("              Reprise des données depuis la messagerie locale"), c, 0, 0,
          l, 20, true);
  libelle(QStringLiteral("Importation des contacts présents dans le dossier"), c, 20, 34, l - 20,
          18);
  libelle(QStringLiteral("Dossier de contacts"), c, 20, 64, 130, 22);
  // The boxes and buttons of this page have Frame2 itself as parent, so their x counts from the
  // page's edge and not from the margin used by the labels.
  DossierContacts = new QLineEdit(QStringLiteral("Contacts"), Frame2);
  DossierContacts->setObjectName(QStringLiteral("DossierContacts"));
  DossierContacts->setGeometry(150, 64, 220, 22);
  BoutonZel5 = new BoutonZel(QStringLiteral("Importer"), Frame2);
  BoutonZel5->setObjectName(QStringLiteral("BoutonZel5"));
  BoutonZel5->setGeometry(380, 62, 90, 26);
  BoutonZel6 = new BoutonZel(QStringLiteral("Choisir un autre dossier"), Frame2);
  BoutonZel6->setObjectName(QStringLiteral("BoutonZel6"));
  BoutonZel6->setGeometry(150, 100, 180, 26);
  auto *note =
      libelle(QStringLiteral("Ce bouton permet de choisir un dossier de contacts autre que "
                             "le dossier Contacts par défaut de la messagerie locale."),
              c, 20, 134, l - 40, 34);
  note->setWordWrap(true);
  libelle(QStringLiteral("Progression"), c, 20, 190, 100, 20);
  ProgressBar1 = new QProgressBar(c);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(120, 190, l - 150, 20);
  // The range matches the clamp to 0..100 that importerOutlook applies to the progress it
  // receives.
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  connect(BoutonZel5, &BoutonZel::Click, this, &FormAssistImportSoc::BoutonZel5_Click);
  connect(BoutonZel6, &BoutonZel::Click, this, &FormAssistImportSoc::BoutonZel6_Click);
}

void FormAssistImportSoc::construireSaisie() {
  Frame3 = page(this, "Frame3", width() - TwipsEnPixels(GaucheSaisie) - 10);
  QWidget *c = interieur(Frame3);
  const int l = c->width();
  libelle(QStringLiteral("Faire un copier-coller des informations identitaires ou effectuer une "
                         "saisie détaillée"),
          c, 0, 0, l, 16);
  TexteActionBox = new QPlainTextEdit(c);
  TexteActionBox->setObjectName(QStringLiteral("TexteAction"));
  TexteActionBox->setGeometry(0, 17, l, 44);
  // Reacts to each change of the text, typed or pasted. ViderSaisie blocks this signal while it
  // empties the box.
  connect(TexteActionBox, &QPlainTextEdit::textChanged, this,
          &FormAssistImportSoc::TexteAction_Change);
  const int demi = l / 2;
  for (const auto &b : kBoites) {
    // With demi half of the inner width, the left column ends at 82 + (demi - 82 - 4) = demi - 4
    // and the right one starts at demi + 4, leaving 8 pixels between them. The right one ends at 2
    // * demi, within the page.
    const int x = b.colonne * (demi + 4);
    // The last row is 8, so its box starts at 64 + 8 * 21 = 232 and ends at 252, under the 262
    // pixels of the page. A tenth row would end at 273 and be cut off.
    const int y = 64 + b.rang * 21;  // nine rows, the country last, within the page
    const int largeurLibelle = b.colonne == 0 ? 82 : 62;
    if (*b.libelle) libelle(QString::fromUtf8(b.libelle), c, x, y, largeurLibelle, 20);
    auto *e = new QLineEdit(c);
    e->setObjectName(QString::fromLatin1(b.nom));
    const int xb = x + largeurLibelle;
    const int lb = demi - largeurLibelle - 4;
    e->setGeometry(xb, y, lb, 20);
    // The postal code shares its row with the town, so its box is narrowed to 56 pixels here,
    // leaving the rest of the column to Ville.
    if (QLatin1String(b.nom) == QLatin1String("CP")) {
      e->setGeometry(xb, y, 56, 20);
      e->setMaxLength(7);
    }
  }
  // The town beside the postal code.
  auto *cpBoite = boite(QStringLiteral("CP"));
  auto *ville = new QLineEdit(c);
  ville->setObjectName(QStringLiteral("Ville"));
  ville->setGeometry(cpBoite->x() + cpBoite->width() + 2, cpBoite->y(),
                     demi - 82 - 4 - cpBoite->width() - 2, 20);
  // Connected after the boxes exist, since boite() searches the children of Frame3 and would
  // return null before that.
  connect(boite(QStringLiteral("RaisonSociale")), &QLineEdit::textChanged, this,
          &FormAssistImportSoc::RaisonSociale_Change);
}

void FormAssistImportSoc::construireResultat() {
  Frame4 = page(this, "Frame4", width() - TwipsEnPixels(GaucheResultatRun) - 10);
  QWidget *c = interieur(Frame4);
  Resultat = libelle(QStringLiteral("Résultat du traitement"), c, 10, 20, c->width() - 20, 120);
  Resultat->setObjectName(QStringLiteral("Resultat"));
  Resultat->setWordWrap(true);
  Resultat->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  libelle(QStringLiteral("Traitement terminé"), c, 10, 160, 200, 22, true);
}

void FormAssistImportSoc::construireAnalyse() {
  Frame5 = page(this, "Frame5", width() - TwipsEnPixels(GaucheAnalyse) - 10);
  QWidget *c = interieur(Frame5);
  const int l = c->width();
  libelle(QStringLiteral("Création de contacts et sociétés par analyse des emails reçus"), c, 0, 0,
          l, 20, true);
  libelle(QStringLiteral("Depuis les "), c, 20, 40, 70, 22);
  // Kept as text: analyserMailsOutlook has LireNbJours turn it into a number and shows the message
  // it gives back when it refuses the entry.
  NbJours = new QLineEdit(QStringLiteral("2"), Frame5);
  NbJours->setObjectName(QStringLiteral("NbJours"));
  NbJours->setGeometry(90, 40, 40, 22);
  libelle(QStringLiteral("derniers jours"), c, 136, 40, 120, 22);
  libelle(QStringLiteral("Contenus dans le dossier "), c, 20, 76, 150, 22);
  Dossier = new QLineEdit(QStringLiteral("Boîte de réception"), Frame5);
  Dossier->setObjectName(QStringLiteral("Dossier"));
  Dossier->setGeometry(170, 76, 160, 22);
  BoutonZel7 = new BoutonZel(QStringLiteral("Choisir un autre dossier"), Frame5);
  BoutonZel7->setObjectName(QStringLiteral("BoutonZel7"));
  BoutonZel7->setGeometry(336, 74, l - 340, 26);
  connect(BoutonZel7, &BoutonZel::Click, this, &FormAssistImportSoc::BoutonZel7_Click);
  auto *note =
      libelle(QStringLiteral(
                  "Si les données identitaires d'un email sont suffisantes et si l'email n'est pas "
                  "un spam ni une newsletter, alors Tamsrow créera le contact et/ou la société "
                  "correspondant dans la catégorie prospects auto."),
              c, 20, 120, l - 30, 64);
  note->setWordWrap(true);
}

// --- opening, pages, state -------------------------------------------------------------------

void FormAssistImportSoc::Form_Load() {
  // Centred on the main window.
  if (const QWidget *p = Systeme::FenetrePrincipale()) {
    const QRect g = p->frameGeometry();
    move(g.left() + g.width() / 2 - width() / 2, g.top() + g.height() / 2 - height() / 2);
  }
  ListeCategories->addItems(AssistImportSoc::Categories());
  show();
}

// Null for a number that no button carries, such as 6; setSourceCV relies on this to ignore
// unknown sources.
QRadioButton *FormAssistImportSoc::bouton(int source) const {
  return qobject_cast<QRadioButton *>(m_sources->button(source));
}

// Finds a box by object name, on the manual-entry page alone. DossierContacts, Dossier and the
// other boxes outside Frame3 cannot be reached this way.
QLineEdit *FormAssistImportSoc::boite(const QString &nom) const {
  return Frame3->findChild<QLineEdit *>(nom);
}

QString FormAssistImportSoc::texteBoite(const char *nom) const {
  const QLineEdit *e = boite(QString::fromLatin1(nom));
  return e ? e->text() : QString();
}

void FormAssistImportSoc::fixerBoite(const char *nom, const QString &texte) {
  if (QLineEdit *e = boite(QString::fromLatin1(nom))) e->setText(texte);
}

QString FormAssistImportSoc::categorie() const {
  return CategorieBox->text();
}

// Sets the box of the paste page, which manual entry also uses: BoutonZel2_Click writes its
// category here and lireSaisie reads it back, although Frame1 is out of view.
void FormAssistImportSoc::setCategorie(const QString &t) {
  CategorieBox->setText(t);
}

QString FormAssistImportSoc::texteAction() const {
  return TexteActionBox->toPlainText();
}

void FormAssistImportSoc::setTexteAction(const QString &t) {
  TexteActionBox->setPlainText(t);
}

int FormAssistImportSoc::gaucheSaisieManuelle() const {
  return Gauche(Frame3);
}

void FormAssistImportSoc::setGaucheSaisieManuelle(int g) {
  Placer(Frame3, g);
}

int FormAssistImportSoc::gaucheAnalyseMails() const {
  return Gauche(Frame5);
}

void FormAssistImportSoc::setGaucheAnalyseMails(int g) {
  Placer(Frame5, g);
}

// Gives -1 when no button is checked, which falls to the default case in BoutonZel2_Click.
int FormAssistImportSoc::SourceCV() const {
  return m_sources->checkedId();
}

// Selects a source from code with the same effect as a click, including the reset of
// m_cadreOuvert. A caller that wants the page to count as open must set the mark afterwards.
void FormAssistImportSoc::setSourceCV(int index) {
  QRadioButton *b = bouton(index);
  if (!b) return;
  b->setChecked(true);
  SourceCV_Click(index);
}

// Choosing a source makes the next "Suivant" open its page again instead of acting on one opened
// earlier.
void FormAssistImportSoc::SourceCV_Click(int) {
  m_cadreOuvert = 0;
}

// A null page counts as parked out of view. Reading the position in pixels and converting it is
// the fallback for a widget without the "Left" property.
int FormAssistImportSoc::Gauche(const QWidget *page) {
  if (!page) return GaucheHors;
  // The edge as it was set, in twips: pixels would round it.
  const QVariant g = page->property("Left");
  return g.isValid() ? g.toInt() : PixelsEnTwips(page->x());
}

// Moves a page horizontally and keeps the property and the pixel position in step; a direct move()
// would leave Gauche answering the old value. A page at LimiteEnVue or to its left is in view and
// goes to the front, with the category list put back above it.
void FormAssistImportSoc::Placer(QWidget *page, int gaucheTwips) {
  if (!page) return;
  page->setProperty("Left", gaucheTwips);
  page->move(TwipsEnPixels(gaucheTwips), page->y());
  if (gaucheTwips <= LimiteEnVue) {
    page->raise();
    ListeCategories->raise();
  }
}

// An empty text keeps what the result label already shows. "Suivant" is hidden so the same run
// cannot be started again from the result page; BoutonZel3_Click brings it back.
void FormAssistImportSoc::montrerResultat(int gaucheTwips, const QString &texte) {
  if (!texte.isEmpty()) Resultat->setText(texte);
  Placer(Frame4, gaucheTwips);
  BoutonZel2->hide();
}

void FormAssistImportSoc::Timer1_Timer() {
  // A run in progress keeps the window until it ends: it still writes into it.
  if (!isVisible() && !m_runEnCours) Ecrans::DechargerPlusTard(kNom, this);
}

// --- buttons ---------------------------------------------------------------------------------

void FormAssistImportSoc::BoutonZel1_Click() {
  if (m_runEnCours) {
    // The run stops at its next item; the timer unloads the hidden window after it.
    Arret->setText(QStringLiteral("1"));
    hide();
    return;
  }
  // Outside a run, closing is given up when Conclure answers false, and the window stays as it is.
  if (!Editions::Conclure(this)) return;
  Ecrans::DechargerPlusTard(kNom, this);
}

// For the sources with a page here, a first press opens it and a later one acts. Sources 0 and 4
// open another screen at once, and source 5 goes straight to the file chooser. During a run the
// press is ignored, as events are still handled then.
void FormAssistImportSoc::BoutonZel2_Click() {
  if (m_runEnCours) return;
  switch (SourceCV()) {
    case 0:
      Ecrans::Devant(QStringLiteral("FormRepriseCSV"));
      break;
    case 7:
      if (m_cadreOuvert == 1) {
        importerListeEmails();
      } else {
        Placer(Frame1, GaucheCollage);
        m_cadreOuvert = 1;
      }
      break;
    // Once this page is open, "Suivant" has nothing more to do: the import starts from the page's
    // own buttons, BoutonZel5 and BoutonZel6.
    case 3:
      if (m_cadreOuvert == 0) {
        Placer(Frame2, GaucheOutlook);
        m_cadreOuvert = 1;
      }
      break;
    case 2:
      // This source goes by the position of the page and not by m_cadreOuvert, so a page placed
      // through setGaucheAnalyseMails also counts as open.
      if (Gauche(Frame5) > LimiteEnVue)
        Placer(Frame5, GaucheAnalyse);
      else
        analyserMailsOutlook();
      break;
    case 1:
      if (m_cadreOuvert == 0) {
        // Name, first name and email are emptied before the page shows, while the company name is
        // left alone: changing it would run RaisonSociale_Change.
        setNom(QString());
        setPrenom(QString());
        setEmail(QString());
        setCategorie(QStringLiteral("CREATION MANUELLE"));
        Placer(Frame3, GaucheSaisie);
        m_cadreOuvert = 1;
      } else {
        enregistrerSaisie();
      }
      break;
    case 5:
      importerVCards();
      break;
    case 4:
      Ecrans::AfficherParam(10);
      break;
    default:
      break;
  }
}

// Goes back one layer at a time. With the result page in view, that page alone is parked and the
// one beneath reappears; otherwise the four source pages are parked and the source list shows.
// Clearing m_cadreOuvert makes the next "Suivant" open a page rather than act on it.
void FormAssistImportSoc::BoutonZel3_Click() {
  if (Gauche(Frame4) >= LimiteEnVue) {
    for (QWidget *p : {static_cast<QWidget *>(Frame1), static_cast<QWidget *>(Frame2),
                       static_cast<QWidget *>(Frame3), static_cast<QWidget *>(Frame5)})
      Placer(p, GaucheHors);
  } else {
    Placer(Frame4, GaucheHors);
  }
  BoutonZel2->show();
  m_cadreOuvert = 0;
}

// Only leaves the request: the run notices it the next time it calls its Arret function or, for
// vCards, when the progress timer reads the box.
void FormAssistImportSoc::BoutonZel4_Click() {
  Arret->setText(QStringLiteral("1"));
}

void FormAssistImportSoc::BoutonZel5_Click() {
  importerOutlook();
}

void FormAssistImportSoc::BoutonZel6_Click() {
  DossierContacts->clear();
  importerOutlook();
}

// Takes the same path as "Suivant": with source 2 checked and its page in view, the analysis
// starts with an empty folder name.
void FormAssistImportSoc::BoutonZel7_Click() {
  Dossier->clear();
  BoutonZel2_Click();
}

void FormAssistImportSoc::Image2_Click() {
  if (ListeCategories->isVisible()) {
    ListeCategories->hide();
    return;
  }
  // The list is a child of the window and the box is nested in a page, so the position must be
  // translated to window coordinates.
  const QPoint p = CategorieBox->mapTo(this, QPoint(0, CategorieBox->height()));
  // The height is at most 120 and shrinks to what is left below the box. In a window 351 high with
  // the box ending at 34 + 212 + 22 = 268, that is min(120, 351 - 268 - 4) = 79, and the list ends
  // 4 pixels above the bottom.
  const int h = std::min(120, height() - p.y() - 4);
  ListeCategories->setGeometry(p.x(), std::min(p.y(), height() - h - 4), CategorieBox->width(), h);
  ListeCategories->show();
  ListeCategories->raise();
}

void FormAssistImportSoc::ListeCategories_Click(int ligne) {
  if (QListWidgetItem *i = ListeCategories->item(ligne)) CategorieBox->setText(i->text());
  ListeCategories->hide();
}

// --- manual entry ------------------------------------------------------------------------

void FormAssistImportSoc::RaisonSociale_Change() {
  // The selection resets the mark: the mark comes after it.
  setSourceCV(1);
  m_cadreOuvert = 1;
}

// The analysis starts from what the boxes already hold, and they are rewritten only when
// AnalyserTexte returns true.
void FormAssistImportSoc::TexteAction_Change() {
  SaisieSimplifiee::Saisie s = lireSaisie();
  if (SaisieSimplifiee::AnalyserTexte(texteAction(), &s)) ecrireSaisie(s);
}

SaisieSimplifiee::Saisie FormAssistImportSoc::lireSaisie() const {
  SaisieSimplifiee::Saisie s;
  s.RaisonSociale = texteBoite("RaisonSociale");
  s.Adresse1 = texteBoite("Adresse1");
  s.Adresse2 = texteBoite("Adresse2");
  s.CP = texteBoite("CP");
  s.Ville = texteBoite("Ville");
  s.Pays = texteBoite("Pays");
  s.Telephone = texteBoite("Telephone");
  s.Fax = texteBoite("Fax");
  s.Email = texteBoite("Email");
  s.SiteWeb = texteBoite("SiteWeb");
  s.Naf = texteBoite("Naf");
  s.Siret = texteBoite("Siret");
  s.CA = texteBoite("CA");
  s.Effectif = texteBoite("Effectif");
  s.Text2 = texteBoite("Text2");
  s.Nom = texteBoite("Nom");
  s.Prenom = texteBoite("Prenom");
  s.Fonction = texteBoite("Fonction");
  s.TexteAction = texteAction();
  s.Categorie = categorie();
  return s;
}

// The boxes not written here, such as Pays, Siret or Effectif, keep their content. TexteAction is
// left out too: setting it would fire TexteAction_Change, which calls this method.
void FormAssistImportSoc::ecrireSaisie(const SaisieSimplifiee::Saisie &s) {
  // The company name last but one: its change marks the page as filled.
  fixerBoite("Nom", s.Nom);
  fixerBoite("Prenom", s.Prenom);
  fixerBoite("Fonction", s.Fonction);
  fixerBoite("Adresse1", s.Adresse1);
  fixerBoite("CP", s.CP);
  fixerBoite("Ville", s.Ville);
  fixerBoite("Telephone", s.Telephone);
  fixerBoite("Fax", s.Fax);
  fixerBoite("Email", s.Email);
  fixerBoite("SiteWeb", s.SiteWeb);
  fixerBoite("RaisonSociale", s.RaisonSociale);
}

void FormAssistImportSoc::ViderSaisie() {
  for (QLineEdit *e : Frame3->findChildren<QLineEdit *>()) e->clear();
  // Without the blocker, emptying the text would start another analysis through
  // TexteAction_Change. The boxes above do send their signals, so clearing a filled company name
  // selects source 1 and marks the page as open.
  const QSignalBlocker bloque(TexteActionBox);
  TexteActionBox->clear();
}

// Saves the typed entry and returns true once it is stored. A missing company name or a refused
// save returns false with the boxes still filled, so the user can correct and try again.
bool FormAssistImportSoc::enregistrerSaisie() {
  if (raisonSociale().trimmed().isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral("Contenu insuffisant"), false);
    return false;
  }
  SaisieSimplifiee::Saisie s = lireSaisie();
  const SaisieSimplifiee::Resultat r = SaisieSimplifiee::Enregistrer(s);
  setNom(s.Nom);
  setPrenom(s.Prenom);
  if (!r.ok) {
    // When the save was abandoned, no message is shown; other failures give their reason.
    if (!r.abandon) Systeme::AfficherMessage(r.message, false);
    return false;
  }
  m_numSocSaisie = r.numSoc;
  // A save without a contact leaves the previous contact number in place.
  if (r.numContact > 0) m_numContactProcessus = r.numContact;
  if (r.creation) AssistImportSoc::RechargerListeSocietes(true, r.numSoc);
  montrerResultat(GaucheResultatSaisie, r.texte);
  ViderSaisie();
  BoutonZel2->hide();
  QPointer<FormAssistImportSoc> moi(this);
  Principale &p = principale();
  // Text that is empty or not a number reads as 0, so the company screen is brought forward only
  // for a non-zero number, which is reset first.
  if (p.EcranEnCours.trimmed().toInt() != 0) {
    p.EcranEnCours = QStringLiteral("0");
    Ecrans::Devant(AssistImportSoc::EcranSocietes());
    if (Systeme::FeuilleVisible(QStringLiteral("FormListeActions")))
      Ecrans::Devant(QStringLiteral("FormListeActions"));
    if (moi) raise();
  }
  Ecrans::AfficherSociete(m_numSocSaisie);
  if (moi) hide();
  return true;
}

// Blank characters do not count as an entry. Only the manual-entry page is looked at, so pasted
// addresses or a changed folder name do not make the window count as being edited.
bool FormAssistImportSoc::EditionEnCours() const {
  if (TexteActionBox && !TexteActionBox->toPlainText().trimmed().isEmpty()) return true;
  for (const QLineEdit *e : Frame3->findChildren<QLineEdit *>())
    if (!e->text().trimmed().isEmpty()) return true;
  return false;
}

void FormAssistImportSoc::closeEvent(QCloseEvent *e) {
  // The title bar closes as "Fermer" does.
  if (!m_runEnCours && !Editions::Conclure(this)) {
    e->ignore();
    return;
  }
  e->accept();
  BoutonZel1_Click();
}

// --- runs ------------------------------------------------------------------------------------

void FormAssistImportSoc::importerListeEmails() {
  // Every address is looked up before it is written: the busy pointer while it runs.
  TravailLong travail(QStringLiteral("FormAssistImportSoc.ListeEmails"));
  if (travail.refuse()) return;
  // The run handles events as it goes, so the window can be destroyed before it returns. The
  // callbacks hold this guarded pointer rather than this, and members are touched after the run
  // only once it has been tested.
  QPointer<FormAssistImportSoc> moi(this);
  m_runEnCours = true;
  Arret->clear();
  ListeEmails::Suivi suivi;
  suivi.Info = [moi](const QString &t) {
    if (!moi) return;
    moi->Info->setText(t);
    // Paints the label at once, so the progress shows without waiting for the event loop.
    moi->Info->repaint();
  };
  suivi.Receptacle = [moi](const QString &t) {
    if (moi) moi->Receptacle->setPlainText(t);
  };
  // A destroyed window counts as a request to stop, as does "1" in the box.
  suivi.Arret = [moi] { return !moi || moi->Arret->text() == QLatin1String("1"); };
  // Lets the click on "Interrompre" be handled while the loop holds the main thread; without it
  // the box could not change before the end.
  suivi.Evenements = [] { QCoreApplication::processEvents(); };
  const ListeEmails::Resultat r =
      ListeEmails::ImporterListeEmails(Receptacle->toPlainText(), categorie(), suivi);
  Systeme::Afficher(r.avis);
  if (!moi) return;
  m_runEnCours = false;
  // The pasted text stays in place in these cases, so the user can complete it or start again.
  if (r.vide || r.refuse) return;
  setCategorie(r.categorie);
  if (r.numSocSaisie > 0) m_numSocSaisie = r.numSocSaisie;
  Receptacle->clear();
  montrerResultat(GaucheResultatRun, r.texte);
}

// Started from the buttons of the page and not from "Suivant", so it has its own test against a
// second run.
void FormAssistImportSoc::importerOutlook() {
  if (m_runEnCours) return;
  QPointer<FormAssistImportSoc> moi(this);
  m_runEnCours = true;
  Arret->clear();
  AssistImportSoc::SuiviOutlook suivi;
  suivi.Info = [moi](const QString &t) {
    if (moi && moi->isVisible()) moi->Info->setText(t);
  };
  suivi.Progression = [moi](int v) {
    if (moi && moi->isVisible()) moi->ProgressBar1->setValue(std::clamp(v, 0, 100));
  };
  suivi.Arret = [moi] { return !moi || moi->Arret->text() == QLatin1String("1"); };
  // A local copy is handed to the import and written back to the box at the end, so the run does
  // not work on the widget itself.
  QString dossier = DossierContacts->text();
  if (!AssistImportSoc::ImporterOutlook.EstLiee())
    Systeme::AfficherMessage(
        QStringLiteral("L'import des contacts de la messagerie locale n'est pas "
                       "disponible sur ce poste."),
        false);
  Systeme::Afficher(AssistImportSoc::ImporterOutlook(dossier, suivi));
  if (!moi) return;
  m_runEnCours = false;
  DossierContacts->setText(dossier);
  AssistImportSoc::RechargerListeSocietes();
}

// The number of days is checked before m_runEnCours is set, so a refused entry leaves the window
// free with its page unchanged.
void FormAssistImportSoc::analyserMailsOutlook() {
  int jours = 0;
  QString message;
  if (!AssistImportSoc::LireNbJours(NbJours->text(), &jours, &message)) {
    Systeme::AfficherMessage(message, false);
    return;
  }
  if (!AssistImportSoc::LireMailsOutlook.EstLiee())
    Systeme::AfficherMessage(
        QStringLiteral("La lecture des emails de la messagerie locale n'est pas "
                       "disponible sur ce poste : seuls les emails déjà "
                       "reçus seront intégrés."),
        false);
  QPointer<FormAssistImportSoc> moi(this);
  m_runEnCours = true;
  Arret->clear();
  AssistImportSoc::SuiviOutlook suivi;
  suivi.Info = [moi](const QString &t) {
    if (moi && moi->isVisible()) moi->Info->setText(t);
  };
  suivi.Arret = [moi] { return !moi || moi->Arret->text() == QLatin1String("1"); };
  suivi.Message = Systeme::AnnonceParMessage();
  // With the mailbox shown, the assistant steps aside once the mails are read; hidden, it
  // stays closed.
  const auto apresLecture = [moi] {
    if (moi && moi->isVisible() && Systeme::FeuilleVisible(QStringLiteral("FormMessagerie")))
      moi->hide();
  };
  if (const Systeme::Avis avis =
          AssistImportSoc::AnalyserMailsOutlook(jours, Dossier->text(), suivi, apresLecture);
      !avis) {
    // The mark must be cleared on failure as well, otherwise "Suivant" would stay without effect
    // and the timer would not unload the window.
    if (moi) m_runEnCours = false;
    Systeme::Afficher(avis);
    return;
  }
  if (moi) {
    m_runEnCours = false;
    Info->setText(QStringLiteral("Intégration terminée"));
  }
  AssistImportSoc::RechargerListeSocietes();
  // The empty text leaves the result label with its current wording, and the page comes into view
  // on top.
  if (moi) montrerResultat(GaucheResultatRun, QString());
}

void FormAssistImportSoc::importerVCards() {
  // The two tests cover two phases: m_runEnCours the choice made and the reading, the named
  // TravailLong the writing, which takes place after m_runEnCours has been cleared.
  if (m_runEnCours || TravailLong::EnCours(QStringLiteral("FormAssistImportSoc.VCards"))) return;
  const QStringList chemins = ChoisirVCards();
  if (chemins.isEmpty()) return;
  // The files are read on a worker (an address book of thousands of cards, a card carrying a
  // photo of megabytes take seconds): the window shows the progress, "Interrompre" or closing
  // the window stops the reading, and the cards read are then written here.
  m_runEnCours = true;
  Arret->clear();
  // These three are shared with the worker by pointer, so they live as long as either side needs
  // them. The flag and the percentage are atomic because both threads use them at once; the list
  // is read here only after the thread has finished.
  auto arret = std::make_shared<std::atomic_bool>(false);
  auto pourcent = std::make_shared<std::atomic_int>(0);
  auto lectures = std::make_shared<QList<ImportVCard::Lecture>>();
  m_arretLecture = arret;
  QThread *travail = QThread::create([chemins, arret, pourcent, lectures] {
    const qsizetype n = chemins.size();
    for (qsizetype i = 0; i < n && !*arret; ++i)
      *lectures << ImportVCard::Lire(chemins.at(i), [&](int p) {
        // Each file has an equal share of the bar. With 4 files, the third (i = 2) at 50 gives
        // (200 + 50) / 4 = 62. The division is sound because an empty choice has already returned.
        pourcent->store(int((i * 100 + p) / n));
        return !*arret;
      });
  });
  auto *progres = new QTimer(this);
  const auto montrer = [this, arret, pourcent] {
    // The worker must not touch widgets, so the request left in the box is copied to the atomic
    // flag here, on the window's thread, every 100 milliseconds.
    if (Arret->text() == QLatin1String("1")) *arret = true;
    Info->setText(QStringLiteral("Lecture des cartes de visite : %1 %").arg(pourcent->load()));
    ProgressBar1->setValue(pourcent->load());
  };
  connect(progres, &QTimer::timeout, this, montrer);
  progres->start(100);
  montrer();
  connect(travail, &QThread::finished, travail, &QObject::deleteLater);
  // A window destroyed meanwhile receives nothing; a reading stopped writes nothing.
  connect(travail, &QThread::finished, this, [this, arret, lectures, progres] {
    // Ends the progress updates first, so a late tick cannot write over the final text in Info.
    delete progres;
    if (m_arretLecture == arret) m_arretLecture.reset();
    m_runEnCours = false;
    // Reads the box one last time: a click made after the last tick of the timer has not reached
    // the flag yet.
    if (Arret->text() == QLatin1String("1")) *arret = true;
    bool interrompue = *arret;
    for (const ImportVCard::Lecture &l : std::as_const(*lectures))
      interrompue = interrompue || l.interrompue;
    if (interrompue) {
      Info->setText(QStringLiteral("Lecture des cartes de visite interrompue"));
      return;
    }
    Info->clear();
    TravailLong ecriture(QStringLiteral("FormAssistImportSoc.VCards"));
    if (ecriture.refuse()) return;
    // Writing may show messages and so handle events, hence the window is tested again before the
    // result is put on its page.
    QPointer<FormAssistImportSoc> moi(this);
    const QString bilan = ImportVCard::ImporterLectures(*lectures, Systeme::AnnonceParMessage());
    if (!moi) return;
    montrerResultat(GaucheResultatRun, bilan);
  });
  travail->start();
}

void AssistImportSoc::EnregistrerEcrans() {
  // Gives Ecrans the way to build the window under the same name that DechargerPlusTard uses to
  // unload it. It has no parent widget.
  Ecrans::Enregistrer(kNom, [] { return new FormAssistImportSoc; });
}
