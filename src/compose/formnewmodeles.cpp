/*
 * Builds and runs the window where document templates are written, named, typed, saved, deleted
 * and previewed. The text lives in two stacked views, a visual surface (HTMLED) and a plain source
 * field (SourceHTML), and ContenuEditeur is the main bridge between them. Reading the surface
 * answers through a callback, so saving, previewing and the whole-page changes finish later than
 * the click that started them. marquerLu records the state counted as unchanged, and
 * EditionEnCours compares against it; code that loads or saves a template must therefore fill the
 * fields first and call marquerLu last.
 */
#include "compose/formnewmodeles.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/message.h"
#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "documents/editeurhtml.h"
#include "documents/impression.h"
#include "documents/modeles.h"
#include "documents/modelesimages.h"
#include "documents/variablesmodele.h"
#include "ui/controles.h"
#include "ui/dialogues.h"

namespace {

const QColor kCouleurType(238, 96, 0);
const QColor kCouleurModele(51, 85, 170);
// Stands for blank content wherever ContenuEditeur is called to empty the page, because an empty
// string there means "read the surface" instead of "clear it".
const QString kPageVide = QStringLiteral("<html></html>");

// The toolbar images: index, tooltip, face.
struct ImageOutil {
  // The index is what MEF_Click receives and what ends the button's object name, so it must stay
  // tied to its command; it says nothing about the position on screen.
  int index;
  const char *infobulle;
  const char *face;
};
// The order of the rows is the order of the buttons, left to right. Rows 1 and 16 have no face
// because construireOutils gives them a standard icon.
const ImageOutil kImagesModeles[] = {{0, "Page vierge", "☐"},
                                     {1, "Enregistrer", ""},
                                     {2, "Couleur de police", "A"},
                                     {3, "", "▾"},
                                     {4, "Police de caractère en gras", "G"},
                                     {5, "Police de caractère italique", "I"},
                                     {6, "Police de caractère soulignée", "S"},
                                     {7, "Allignement à gauche", "◀"},
                                     {8, "Alignement à droite", "▶"},
                                     {9, "Centré", "≡"},
                                     {10, "Indentation à droite", "⇥"},
                                     {15, "Retrait à gauche", "⇤"},
                                     {19, "Mode liste", "1."},
                                     {31, "Incrémente taille police", "A+"},
                                     {32, "Décrémente taille police", "A−"},
                                     {12, "Lien hypertexte", "url"},
                                     {13, "Surligner", "▨"},
                                     {22, "Couleur de remplissage", "▩"},
                                     {21, "Couleur de fond", "◧"},
                                     {14, "Image de fond", "▤"},
                                     {16, "Insérer une image locale", ""},
                                     {18, "Insérer une image via URL", "www"},
                                     {17, "Insérer une ligne horizontale", "―"},
                                     {11, "Insérer un tableau", "▦"},
                                     {28, "Insérer une ligne", "+≡"},
                                     {26, "Supprimer une ligne", "−≡"},
                                     {24, "Cadrillage complet", "▣"},
                                     {29, "Supprimer le cadrillage", "□"},
                                     {30, "Supprimer", "✖"}};

// Lightest to darkest, without the leading "#". The colour grid in construireTableau loops over
// exactly six entries, and its index arithmetic relies on that number.
const char *const kGris[] = {"FFFFFF", "E0E0E0", "C0C0C0", "808080", "404040", "000000"};

QPushButton *libelleCommande(QWidget *parent, const char *nom, const QString &texte) {
  auto *b = new QPushButton(texte, parent);
  b->setObjectName(QLatin1String(nom));
  b->setFlat(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(QStringLiteral(
      "QPushButton { color: #3355AA; font-weight: bold; border: none; padding: 1px 4px; }"
      "QPushButton:hover { color: #EE6000; }"));
  return b;
}

}  // namespace

// One shared set of callable dialogs, returned by reference, so an entry replaced by a caller is
// the one used from then on. Each entry has its own way to say that the user gave up: an invalid
// colour, false, or an empty path.
FormNewModeles::Dialogues &FormNewModeles::dialogues() {
  static Dialogues d{[] { return QColorDialog::getColor(Qt::black, QApplication::activeWindow()); },
                     [](QFont *f) {
                       // On cancel getFont hands back the font it was given, so *f keeps its value
                       // and only the returned flag tells the two outcomes apart.
                       bool ok = false;
                       *f = QFontDialog::getFont(&ok, *f, QApplication::activeWindow());
                       return ok;
                     },
                     [] {
                       return QFileDialog::getOpenFileName(
                           Systeme::FenetreDemandeuse(), QStringLiteral("Sélection d'une image"),
                           QString(), QStringLiteral("Images (*.jpg *.png)"));
                     },
                     [](const QString &prompt, const QString &titre, QString *reponse) {
                       // Null and empty differ here: a null answer returns false and leaves
                       // *reponse alone, while an empty one is accepted, which lets the user blank
                       // out a value.
                       const QString t = ::Dialogues::SaisirTexte(nullptr, titre, prompt, *reponse);
                       if (t.isNull()) return false;
                       *reponse = t;
                       return true;
                     }};
  return d;
}

// construire must come first, since everything after it uses the widgets it creates, and marquerLu
// last, so that the freshly opened window does not count as edited.
FormNewModeles::FormNewModeles(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormNewModeles"));
  setWindowTitle(QStringLiteral("Gestion des modèles de documents"));
  construire();
  resize(1300, 720);
  // The editor opens on an empty grey line; the tree and the codes follow the base.
  HTMLED->Charger(QStringLiteral("<html><font face=arial color=grey><br></font></html>"));
  ChargerArbreModeles();
  // Starting point for the two font size buttons, on the HTML scale from 1 to 7.
  m_niveauTaillePolice = 2;
  afficherVariables(VariablesModele::ListeCourte());
  // The flag is set before RechercheVar_Change because that method passes it to the filter. When
  // it is true, the short list shown just above is replaced at once by the filtered complete list.
  m_recrutementActif = ModTamsrow::BaseAvecCV();
  if (m_recrutementActif) RechercheVar_Change();
  marquerLu();
}

// Joins name, subject and type into one string to compare. The 0x1F control character keeps the
// parts apart: without it, name "ab" with subject "c" would equal name "a" with subject "bc".
QString FormNewModeles::entete() const {
  return Modele->text() + QChar(0x1F) + Sujet->text() + QChar(0x1F) + m_typeModele;
}

// Takes the current fields as the unchanged state. Called before the fields or m_typeModele have
// their final values, it would make EditionEnCours report a change nobody made.
void FormNewModeles::marquerLu() {
  m_enteteLue = entete();
  m_sourceLue = SourceHTML->toPlainText();
}

// Says whether there is something to lose. A save in progress counts as no edit; then the name,
// subject and type are compared; the text comes last, judged by the surface's own flag in
// construction view and by comparison with m_sourceLue in source view.
bool FormNewModeles::EditionEnCours() const {
  if (m_enregistrement) return false;
  if (entete() != m_enteteLue) return true;
  return vueConstruction() ? HTMLED->ModifieAttendu() : SourceHTML->toPlainText() != m_sourceLue;
}

// Turns the callback-driven save into a call that returns its outcome. m_enregistre is lowered
// first and raised only at the end of poursuivreEnregistrement, so a missing name, a storage error
// and an expired wait all return false.
bool FormNewModeles::EnregistrerEdition() {
  m_enregistre = false;
  EnregistrerModele();
  // The save reads the surface first: its end is waited for.
  QElapsedTimer attente;
  // Limits the wait to 10 seconds. A save refused by the checks never raises m_enregistrement, so
  // the loop is then skipped entirely. User input is held back meanwhile, so the fields cannot be
  // typed in between the request and the write.
  attente.start();
  while (m_enregistrement && attente.elapsed() < 10000)
    QCoreApplication::processEvents(
        QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 50);
  return m_enregistre;
}

void FormNewModeles::closeEvent(QCloseEvent *e) {
  // The title bar: a changed template is asked about; the window opens afresh next time.
  if (Editions::Fermeture(this, e))
    Ecrans::DechargerPlusTard(QStringLiteral("FormNewModeles"), this);
}

FormNewModeles::~FormNewModeles() = default;

// Lays out the left column, the toolbar, the subject line and the two views. The table maker is
// built last and put in no layout, so it can float over the views.
void FormNewModeles::construire() {
  auto *tout = new QHBoxLayout(this);
  tout->setContentsMargins(8, 8, 8, 8);
  tout->setSpacing(8);
  tout->addWidget(construireGauche());

  auto *droite = new QWidget(this);
  auto *v = new QVBoxLayout(droite);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(6);
  v->addWidget(construireOutils());

  auto *ligneSujet = new QHBoxLayout;
  auto *libSujet = new QLabel(QStringLiteral("Sujet"), droite);
  libSujet->setStyleSheet(QStringLiteral("QLabel { color: #3355AA; font-weight: bold; }"));
  Sujet = new QLineEdit(droite);
  Sujet->setObjectName(QStringLiteral("Sujet"));
  ligneSujet->addWidget(libSujet);
  ligneSujet->addWidget(Sujet, 1);
  v->addLayout(ligneSujet);

  // HTMLED is added first and so becomes the current page, which makes vueConstruction() true from
  // the start.
  Vues = new QStackedWidget(droite);
  HTMLED = new EditeurHtml(QStringLiteral("FormNewModeles"), Vues);
  SourceHTML = new QPlainTextEdit(Vues);
  SourceHTML->setObjectName(QStringLiteral("SourceHTML"));
  SourceHTML->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Vues->addWidget(HTMLED);
  Vues->addWidget(SourceHTML);
  Vues->setMaximumWidth(800);  // a page's width, centred under the toolbar
  auto *centre = new QHBoxLayout;
  centre->addStretch();
  // The view takes the width until its 800-pixel maximum; the stretches on either side, with
  // factor 0, share only what is left over and so keep it centred.
  centre->addWidget(Vues, 100);
  centre->addStretch();
  v->addLayout(centre, 1);
  tout->addWidget(droite, 1);

  construireTableau();
}

// Builds the template tree above the list of merge codes; the factors 2 and 3 share the height
// between them.
QWidget *FormNewModeles::construireGauche() {
  auto *gauche = new QWidget(this);
  // Narrower on a small screen (a 1024-pixel one holds the window), never wider.
  gauche->setMinimumWidth(230);
  gauche->setMaximumWidth(290);
  auto *v = new QVBoxLayout(gauche);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(8);

  auto *cadreArbre = new CadreBleu(QStringLiteral("Modèles de documents"), gauche);
  cadreArbre->setObjectName(QStringLiteral("NouveauCadre1"));
  auto *va = new QVBoxLayout(cadreArbre);
  va->setContentsMargins(12, 34, 12, 10);
  ListeModeles = new QTreeWidget(cadreArbre);
  ListeModeles->setObjectName(QStringLiteral("ListeModeles"));
  ListeModeles->setHeaderHidden(true);
  ListeModeles->setRootIsDecorated(true);
  va->addWidget(ListeModeles);
  connect(ListeModeles, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem *i) { ListeModeles_NodeClick(i); });
  v->addWidget(cadreArbre, 2);

  auto *cadreVar = new CadreBleu(QStringLiteral("Variables insérables"), gauche);
  cadreVar->setObjectName(QStringLiteral("CadreVar"));
  auto *vv = new QVBoxLayout(cadreVar);
  vv->setContentsMargins(12, 34, 12, 10);
  RechercheVar = new QLineEdit(cadreVar);
  RechercheVar->setObjectName(QStringLiteral("RechercheVar"));
  RechercheVar->setPlaceholderText(QStringLiteral("Rechercher"));
  ListeVariables = new QListWidget(cadreVar);
  ListeVariables->setObjectName(QStringLiteral("ListeVariables"));
  ListeVariables->setToolTip(QStringLiteral("Double-cliquez pour insérer la variable"));
  vv->addWidget(RechercheVar);
  vv->addWidget(ListeVariables);
  // Rebuilds the list at each change of the search text, including a change made by the program.
  connect(RechercheVar, &QLineEdit::textChanged, this, [this] { RechercheVar_Change(); });
  connect(ListeVariables, &QListWidget::itemDoubleClicked, this,
          [this] { ListeVariables_DblClick(); });
  v->addWidget(cadreVar, 3);
  return gauche;
}

// Builds three rows: name, type and font; the formatting buttons from kImagesModeles; then the
// commands and the view switches.
QWidget *FormNewModeles::construireOutils() {
  auto *cadre = new CadreBleu(this);
  cadre->setObjectName(QStringLiteral("CadreTool"));
  auto *v = new QVBoxLayout(cadre);
  v->setContentsMargins(12, 10, 12, 8);
  v->setSpacing(4);

  auto *l1 = new QHBoxLayout;
  auto *libModele = new QLabel(QStringLiteral("Modèle"), cadre);
  libModele->setStyleSheet(QStringLiteral("QLabel { color: #3355AA; font-weight: bold; }"));
  Modele = new QLineEdit(cadre);
  Modele->setObjectName(QStringLiteral("Modele"));
  // The limit also cuts text set by the program, so the name used to look up or save a template
  // never exceeds 50 characters.
  Modele->setMaxLength(50);
  l1->addWidget(libModele);
  l1->addWidget(Modele, 2);
  auto *libType = new QLabel(QStringLiteral("Type"), cadre);
  libType->setStyleSheet(libModele->styleSheet());
  l1->addSpacing(8);
  l1->addWidget(libType);
  // No button is made for type 1, which is why setTypesDeModeles tests the pointer and
  // typesDeModeles goes through 0, 2 and 3 only.
  const std::pair<int, const char *> options[] = {{0, "E-mails"}, {2, "Documents"}, {3, "Phoning"}};
  for (const auto &[i, texte] : options) {
    auto *r = new QRadioButton(QString::fromUtf8(texte), cadre);
    r->setObjectName(QStringLiteral("TypesDeModeles%1").arg(i));
    TypesDeModeles[size_t(i)] = r;
    l1->addWidget(r);
    // toggled fires both for the button switched off and for the one switched on; only the latter
    // may set the type, otherwise the result would depend on the order of the two signals.
    connect(r, &QRadioButton::toggled, this, [this, i = i](bool coche) {
      if (coche) TypesDeModeles_Click(i);
    });
  }
  l1->addSpacing(8);
  Police = new QPushButton(QStringLiteral("Times New Roman"), cadre);
  Police->setObjectName(QStringLiteral("Police"));
  Police->setToolTip(QStringLiteral("Police et taille"));
  connect(Police, &QPushButton::clicked, this, &FormNewModeles::Police_Click);
  l1->addWidget(Police);
  v->addLayout(l1);

  auto *l2 = new QHBoxLayout;
  l2->setSpacing(1);
  // Each button is also kept in MEF under its index, and its click carries that index to
  // MEF_Click, so a new button needs a row in the table and a matching command.
  for (const ImageOutil &o : kImagesModeles) {
    auto *b = new QToolButton(cadre);
    b->setObjectName(QStringLiteral("MEF%1").arg(o.index));
    b->setText(QString::fromUtf8(o.face));
    if (o.index == 1) b->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    if (o.index == 16) b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setToolTip(QString::fromUtf8(o.infobulle));
    b->setAutoRaise(true);
    b->setMinimumSize(22, 24);  // their room on a small screen; wider where there is room
    b->setFixedHeight(24);
    if (o.index == 4) b->setStyleSheet(QStringLiteral("font-weight: bold;"));
    if (o.index == 5) b->setStyleSheet(QStringLiteral("font-style: italic;"));
    if (o.index == 6) b->setStyleSheet(QStringLiteral("text-decoration: underline;"));
    MEF.insert(o.index, b);
    connect(b, &QToolButton::clicked, this, [this, i = o.index] { MEF_Click(i); });
    l2->addWidget(b);
    // These indexes close a group of buttons. The gap follows the button, so moving a row in
    // kImagesModeles moves its gap too.
    if (o.index == 3 || o.index == 10 || o.index == 32 || o.index == 21 || o.index == 17 ||
        o.index == 29)
      l2->addSpacing(6);
  }
  l2->addStretch();
  v->addLayout(l2);

  auto *l3 = new QHBoxLayout;
  Nouveau = libelleCommande(cadre, "Nouveau", QStringLiteral("Nouveau"));
  ValiderOk = libelleCommande(cadre, "ValiderOk", QStringLiteral("Enregistrer"));
  Copier = libelleCommande(cadre, "Copier", QStringLiteral("Copier"));
  Coller = libelleCommande(cadre, "Coller", QStringLiteral("Coller"));
  for (QPushButton *b : {Nouveau, ValiderOk, Copier, Coller}) l3->addWidget(b);
  l3->addStretch();
  auto *mode = new QLabel(QStringLiteral("MODE"), cadre);
  mode->setStyleSheet(QStringLiteral("QLabel { color: #808080; font-weight: bold; }"));
  l3->addWidget(mode);
  VisuConstruction = libelleCommande(cadre, "VisuConstruction", QStringLiteral("Construction"));
  VisuHTML = libelleCommande(cadre, "VisuHTML", QStringLiteral("Source HTML"));
  PrevisuImp = libelleCommande(cadre, "PrevisuImp", QStringLiteral("Impression"));
  for (QPushButton *b : {VisuConstruction, VisuHTML, PrevisuImp}) l3->addWidget(b);
  v->addLayout(l3);
  connect(Nouveau, &QPushButton::clicked, this, &FormNewModeles::Nouveau_Click);
  connect(ValiderOk, &QPushButton::clicked, this, &FormNewModeles::EnregistrerModele);
  connect(Copier, &QPushButton::clicked, this, &FormNewModeles::Copier_Click);
  connect(Coller, &QPushButton::clicked, this, &FormNewModeles::Coller_Click);
  connect(VisuConstruction, &QPushButton::clicked, this, &FormNewModeles::VisuConstruction_Click);
  connect(VisuHTML, &QPushButton::clicked, this, &FormNewModeles::VisuHTML_Click);
  connect(PrevisuImp, &QPushButton::clicked, this, &FormNewModeles::PrevisuImp_Click);
  return cadre;
}

// Builds the hidden panel for the size and colours of a table. Its fields keep their contents
// after it closes, and inserting a row reads them as well.
void FormNewModeles::construireTableau() {
  FrameTableau = new QFrame(this);
  FrameTableau->setObjectName(QStringLiteral("FrameTableau"));
  FrameTableau->setFrameShape(QFrame::Box);
  FrameTableau->setAutoFillBackground(true);
  FrameTableau->setStyleSheet(
      QStringLiteral("#FrameTableau { background: #F4F6FB; border: 1px solid #3355AA; }"));
  auto *g = new QGridLayout(FrameTableau);
  g->setContentsMargins(12, 10, 12, 10);
  auto *titre = new QLabel(QStringLiteral("CREATION TABLEAU"), FrameTableau);
  titre->setStyleSheet(QStringLiteral("QLabel { color: #EE6000; font-weight: bold; }"));
  g->addWidget(titre, 0, 0, 1, 4);
  // Each field takes two grid columns, the label in col and the entry in col + 1, so the two
  // groups use columns 0-1 and 2-3.
  auto champ = [this, g](int ligne, int col, const char *nom, const QString &libelle,
                         const QString &defaut) {
    auto *e = new QLineEdit(defaut, FrameTableau);
    e->setObjectName(QLatin1String(nom));
    e->setFixedWidth(70);
    g->addWidget(new QLabel(libelle, FrameTableau), ligne, col);
    g->addWidget(e, ligne, col + 1);
    return e;
  };
  NbCols = champ(1, 0, "NbCols", QStringLiteral("Nombre de colonnes"), QStringLiteral("2"));
  NbLgn = champ(2, 0, "NbLgn", QStringLiteral("Nombre de lignes"), QStringLiteral("2"));
  Epaisseur = champ(3, 0, "Epaisseur", QStringLiteral("Epaisseur bordure"), QStringLiteral("1"));
  Largeur = champ(4, 0, "Largeur", QStringLiteral("Largeur (%)"), QStringLiteral("100"));
  couleurb = champ(1, 2, "couleurb", QStringLiteral("Bordure"), QStringLiteral("C0C0C0"));
  Couleurf = champ(2, 2, "Couleurf", QStringLiteral("Fond"), QStringLiteral("FFFFFF"));
  CouleurP = champ(3, 2, "CouleurP", QStringLiteral("Police"), QStringLiteral("606060"));

  auto *nuancier = new QWidget(FrameTableau);
  auto *gn = new QGridLayout(nuancier);
  gn->setContentsMargins(0, 6, 0, 0);
  gn->setSpacing(4);
  const char *rangees[] = {"Bordure", "Fond", "Police"};
  for (int r = 0; r < 3; ++r) {
    gn->addWidget(new QLabel(QString::fromLatin1(rangees[r]), nuancier), r, 0);
    // Indexes 0-5 are the border row and 6-11 the background row, from white to black; the font
    // row runs from 17 for white down to 12 for black. Row 1, column 2 gives 8 and row 2, column 0
    // gives 17. Dividing by 6 still yields the row, which Couleur_Click depends on.
    for (int k = 0; k < 6; ++k) {
      // In the "Police" row the indexes run from right to left.
      const int index = r < 2 ? r * 6 + k : 17 - k;
      auto *b = new QToolButton(nuancier);
      b->setObjectName(QStringLiteral("Couleur%1").arg(index));
      b->setFixedSize(20, 16);
      b->setStyleSheet(QStringLiteral("QToolButton { background: #%1; border: 1px solid #808080; }")
                           .arg(QLatin1String(kGris[k])));
      // Couleur_Click reads the colour back from this property; the style sheet only paints the
      // button.
      b->setProperty("couleur", QColor(QStringLiteral("#") + QLatin1String(kGris[k])));
      Couleur[size_t(index)] = b;
      gn->addWidget(b, r, k + 1);
      connect(b, &QToolButton::clicked, this, [this, index] { Couleur_Click(index); });
    }
    // The frame that rings the chosen colour. It shares the buttons' parent, so placerMarqueur can
    // reuse their geometry directly, and it lets mouse events through, so the button underneath
    // stays clickable.
    auto *marque = new QFrame(nuancier);
    marque->setObjectName(QStringLiteral("Shape2_%1").arg(r));
    marque->setStyleSheet(
        QStringLiteral("QFrame { border: 2px solid #EE6000; background: transparent; }"));
    marque->setAttribute(Qt::WA_TransparentForMouseEvents);
    marque->hide();
    Shape2[size_t(r)] = marque;
  }
  g->addWidget(nuancier, 5, 0, 1, 4);
  auto *boutons = new QHBoxLayout;
  BoutonZel1 = new BoutonZel(QStringLiteral("Ok"), FrameTableau);
  BoutonZel1->setObjectName(QStringLiteral("BoutonZel1"));
  BoutonZel2 = new BoutonZel(QStringLiteral("Annuler"), FrameTableau);
  BoutonZel2->setObjectName(QStringLiteral("BoutonZel2"));
  BoutonZel1->setFixedSize(90, 28);
  BoutonZel2->setFixedSize(90, 28);
  boutons->addStretch();
  boutons->addWidget(BoutonZel1);
  boutons->addWidget(BoutonZel2);
  g->addLayout(boutons, 6, 0, 1, 4);
  connect(BoutonZel1, &BoutonZel::Click, this, &FormNewModeles::BoutonZel1_Click);
  connect(BoutonZel2, &BoutonZel::Click, this, &FormNewModeles::BoutonZel2_Click);
  // No layout of the window holds this panel, so it has to be given its size here before it is
  // hidden.
  FrameTableau->adjustSize();
  FrameTableau->hide();
}

// --- properties ----------------------------------------------------------------------------

QString FormNewModeles::modele() const {
  return Modele->text();
}
void FormNewModeles::setModele(const QString &t) {
  Modele->setText(t);
}
QString FormNewModeles::sujet() const {
  return Sujet->text();
}
void FormNewModeles::setSujet(const QString &t) {
  Sujet->setText(t);
}

// Gives the checked button, or -1 when none is. For a template of type "1" this gives 2, while
// m_typeModele keeps "1", so the two are not interchangeable.
int FormNewModeles::typesDeModeles() const {
  for (int i : {0, 2, 3})
    if (TypesDeModeles[size_t(i)]->isChecked()) return i;
  return -1;
}

// Ignores an index out of range or without a button. Both branches end in TypesDeModeles_Click:
// directly when the button is already checked, since toggled would not fire, and through the
// signal otherwise.
void FormNewModeles::setTypesDeModeles(int index) {
  if (index < 0 || index > 3 || !TypesDeModeles[size_t(index)]) return;
  if (TypesDeModeles[size_t(index)]->isChecked())
    TypesDeModeles_Click(index);  // selected again by the program: the type follows
  else
    TypesDeModeles[size_t(index)]->setChecked(true);
}

// The type is part of entete(), so choosing another one makes the template count as edited.
void FormNewModeles::TypesDeModeles_Click(int index) {
  m_typeModele = QString::number(index);
}

bool FormNewModeles::vueConstruction() const {
  return Vues->currentWidget() == HTMLED;
}

// m_attente counts the surface reads whose callback has not finished; a count is used because one
// read may start while another is pending.
bool FormNewModeles::occupe() const {
  return m_attente > 0 || HTMLED->occupe();
}

// --- content transfer ----------------------------------------------------------------------

void FormNewModeles::ContenuEditeur(const QString &html,
                                    std::function<void(const QString &)> rappel) {
  // Two modes share this method. Non-empty html is written into both views and the callback gets
  // an empty string at once. Empty html asks for the surface's text, which is copied into the
  // source field and then handed to the callback.
  if (!html.isEmpty()) {
    HTMLED->Charger(html);
    SourceHTML->setPlainText(html);
    if (rappel) rappel(QString());
    return;
  }
  // Raised before the read and lowered after the callback, so occupe() stays true while the
  // callback works on the text.
  ++m_attente;
  // The answer may come after the window is gone, so the callback goes through a guarded pointer.
  // It is tested again after rappel, which could itself have closed the window.
  QPointer<FormNewModeles> moi(this);
  HTMLED->Lire([moi, rappel](const QString &texte) {
    if (!moi) return;
    moi->SourceHTML->setPlainText(texte);
    if (rappel) rappel(texte);
    if (moi) --moi->m_attente;
  });
}

void FormNewModeles::montrerConstruction() {
  Vues->setCurrentWidget(HTMLED);
}

// Applies a rule to the whole page: read the surface, compute the new html, write it back only if
// it differs. The rule is copied into the callback because it runs after this call may have
// returned and its temporary has died.
void FormNewModeles::transformer(const std::function<QString(const QString &)> &regle) {
  ContenuEditeur(QString(), [this, regle](const QString &html) {
    const QString neuf = regle(html);
    if (neuf != html) ContenuEditeur(neuf);
  });
}

// --- tree and store ------------------------------------------------------------------------

void FormNewModeles::ChargerArbreModeles() {
  ListeModeles->clear();
  const QList<Modeles::Branche> arbre = Modeles::Arbre();
  for (const Modeles::Branche &b : arbre) {
    auto *type = new QTreeWidgetItem(ListeModeles, QStringList{b.libelle});
    type->setData(0, Qt::UserRole, b.libelle);
    for (const auto &[num, nom] : b.modeles) {
      auto *n = new QTreeWidgetItem(type, QStringList{nom});
      // Template 12 is stored as "A12", whereas a type row stores its plain label, which Evidence
      // compares.
      n->setData(0, Qt::UserRole, QStringLiteral("A") + QString::number(num));
      n->setForeground(0, kCouleurModele);
    }
    QFont gras = type->font(0);
    gras.setBold(true);
    type->setFont(0, gras);
    type->setForeground(0, kCouleurType);
    type->setExpanded(true);
  }
  if (ListeModeles->topLevelItemCount() > 0)
    ListeModeles->scrollToItem(ListeModeles->topLevelItem(0));
}

// Leaves open only the type whose stored label matches. Everything is folded first, so an unknown
// label leaves the whole tree closed.
void FormNewModeles::Evidence(const QString &typeModele) {
  for (int i = 0; i < ListeModeles->topLevelItemCount(); ++i) {
    QTreeWidgetItem *n = ListeModeles->topLevelItem(i);
    n->setExpanded(false);
  }
  for (int i = 0; i < ListeModeles->topLevelItemCount(); ++i) {
    QTreeWidgetItem *n = ListeModeles->topLevelItem(i);
    if (n->data(0, Qt::UserRole).toString() == typeModele) n->setExpanded(true);
  }
}

// Selects the first template whose text is exactly the given one and returns false if there is
// none. It does not load the template, since loading hangs on itemClicked, which a selection made
// by the program does not emit.
bool FormNewModeles::SelectionnerModele(const QString &texte) {
  for (int i = 0; i < ListeModeles->topLevelItemCount(); ++i) {
    QTreeWidgetItem *type = ListeModeles->topLevelItem(i);
    for (int k = 0; k < type->childCount(); ++k)
      if (type->child(k)->text(0) == texte) {
        ListeModeles->setCurrentItem(type->child(k));
        return true;
      }
  }
  return false;
}

// Only template rows go further; a type row has no parent, even when it holds no template.
// Clicking the template already named in the field reloads it without asking.
void FormNewModeles::ListeModeles_NodeClick(QTreeWidgetItem *noeud) {
  if (!noeud || noeud->childCount() > 0 || !noeud->parent()) return;
  // Another template replaces the one being written only once the user settled it.
  if (noeud->text(0) != Modele->text() && !Editions::Conclure(this)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The name goes in first because AfficherModele looks the template up by what this field
  // contains.
  Modele->setText(noeud->text(0));
  AfficherModele();
  QApplication::restoreOverrideCursor();
}

// Shows the template named in the Modele field. An empty name gives a blank page, and both paths
// that change the display end with marquerLu.
void FormNewModeles::AfficherModele() {
  if (Modele->text().isEmpty()) {
    Sujet->clear();
    ContenuEditeur(kPageVide);
    montrerConstruction();
    marquerLu();
    return;
  }
  const std::optional<Modeles::Modele> m = Modeles::Lire(Modele->text());
  if (!m) return;  // no such row: the window keeps what it shows
  Sujet->setText(m->sujet);
  ContenuEditeur(m->contenu.isEmpty() ? kPageVide : m->contenu);
  montrerConstruction();
  // Documents is the default, then types 0 and 3 correct it. A type "1" template therefore shows
  // Documents checked, since it has no button of its own.
  setTypesDeModeles(2);
  const int type = Modeles::ValeurType(m->type);
  if (type == 0) setTypesDeModeles(0);
  if (type == 3) setTypesDeModeles(3);
  // Must follow the calls above, each of which overwrites m_typeModele. For a stored "1" they
  // leave "2", and this line puts "1" back, so saving does not change the type.
  m_typeModele = m->type;  // a type "1" template keeps "1"
  PrevisuImp->setVisible(type == 1 || type == 2);
  // Comes after m_typeModele because the recorded header includes it.
  marquerLu();
}

// First half of a save: checks the entries, raises the flag, then gets the text. The toolbar, the
// Enregistrer command and EnregistrerEdition all come through here, and poursuivreEnregistrement
// completes the work.
void FormNewModeles::EnregistrerModele() {
  if (m_enregistrement) return;  // one save at a time
  // With no type chosen the template is saved as type 0, the e-mail one.
  if (m_typeModele.isEmpty()) m_typeModele = QStringLiteral("0");
  const Modeles::Resultat v = Modeles::Verifier(
      Modeles::Saisie{Modele->text(), m_typeModele, Sujet->text(), QString(), QString()});
  // Only a missing subject or name stops the save here, with the cursor put in the field to fill.
  // When the name is missing, the subject is replaced by the one the check returned.
  if (v.issue == Modeles::Issue::SujetManquant || v.issue == Modeles::Issue::NomManquant) {
    Systeme::AfficherMessage(v.message);
    (v.issue == Modeles::Issue::SujetManquant ? Sujet : Modele)->setFocus();
    if (v.issue == Modeles::Issue::NomManquant) Sujet->setText(v.sujet);
    return;
  }
  // Raised before the text is read, as the answer may come later and a second click must not start
  // another save. The wait cursor is set here too, and poursuivreEnregistrement undoes both.
  m_enregistrement = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (vueConstruction())
    ContenuEditeur(QString(), [this](const QString &c) { poursuivreEnregistrement(c); });
  else
    poursuivreEnregistrement(SourceHTML->toPlainText());
}

// Second half of a save, given the text from whichever view was current. It must lower
// m_enregistrement on every way out, or no later save would start.
void FormNewModeles::poursuivreEnregistrement(const QString &contenuLu) {
  QString contenu = contenuLu;
  // E-mail templates carry no local picture: put online, or kept inside the template.
  if (Modeles::ValeurType(m_typeModele) == 0 && ImagesModeles::ContientImagesLocales(contenu)) {
    contenu = ImagesModeles::RemplacerImagesLocales(contenu, ImagesModeles::Serveur::duProgramme(),
                                                    &m_compteurImage, Systeme::AnnonceParMessage());
    // Keeps the source field in step with the rewritten images even if the write below fails; the
    // surface gets the new text only after a success.
    SourceHTML->setPlainText(contenu);
  }
  const Modeles::Resultat r = Modeles::Enregistrer(Modeles::Saisie{
      Modele->text(), m_typeModele, Sujet->text(), contenu, principale().Utilisateur});
  // Restored before the result is looked at, so the failure path also gets its normal cursor and
  // can be retried.
  QApplication::restoreOverrideCursor();
  m_enregistrement = false;
  // On failure the fields stay as they are and marquerLu is not called, so the changes still count
  // as unsaved.
  if (r.issue == Modeles::Issue::Erreur) {
    Systeme::AfficherMessage(r.message);
    return;
  }
  // The subject may come back different from what was typed, so it is shown again before marquerLu
  // records it.
  Sujet->setText(r.sujet);
  ContenuEditeur(contenu.isEmpty() ? kPageVide : contenu);
  m_enregistre = true;
  marquerLu();
  // A new or renamed template needs the tree rebuilt, and rebuilding drops the selection, hence
  // the next call.
  ChargerArbreModeles();
  SelectionnerModele(Modele->text());
  // The mailing window refreshes its own list, but only if it is already visible.
  if (Systeme::FeuilleVisible(QStringLiteral("FormMailing")))
    Ecrans::AppelerEcran(QStringLiteral("FormMailing"), "InitListeModeles");
}

// Goes on only if the answer is 1. The store is called before the name field is cleared, because
// that field tells which template to delete.
void FormNewModeles::supprimerModele() {
  if (Systeme::AfficherMessage(Modeles::kQuestionSuppression, true) != 1) return;
  Modeles::Supprimer(Modele->text());
  Modele->clear();
  Sujet->clear();
  ContenuEditeur(kPageVide);
  marquerLu();
  ChargerArbreModeles();
}

// Sends one image, shows the resulting notice and returns the value. It shares m_compteurImage
// with the images replaced during a save.
QString FormNewModeles::UploadFic(const QString &nomFic) {
  const Systeme::AvisValeur<QString> envoi =
      ImagesModeles::UploadFic(nomFic, m_compteurImage, ImagesModeles::Serveur::duProgramme());
  Systeme::Afficher(envoi.avis);
  return envoi.valeur;
}

// --- commands ------------------------------------------------------------------------------

void FormNewModeles::choisirCouleurPuis(const std::function<void(const QString &)> &suite) {
  // A cancelled dialog gives an invalid colour; when the text made from it is empty, suite is not
  // called and nothing changes.
  const QString c = CommandesEditeur::TexteCouleur(dialogues().couleur());
  if (!c.isEmpty()) suite(c);
}

// Carries out a toolbar button. Indexes known to CommandeSimple go straight to the surface and
// never reach the switch; the others need a value, a dialog or work on the whole source.
void FormNewModeles::MEF_Click(int index) {
  const QString simple = CommandesEditeur::CommandeSimple(index);
  if (!simple.isEmpty()) {
    HTMLED->CommandeSansValeur(simple);
    return;
  }
  switch (index) {
    // Blanks the surface but keeps the template's name, unlike Nouveau_Click. marquerLu is not
    // called, so clearing a filled subject counts as an edit.
    case 0:
      HTMLED->Charger(QStringLiteral("<html><font face=arial size=2 color=grey><br><br></html>"));
      Sujet->clear();
      montrerConstruction();
      break;
    case 1:
      EnregistrerModele();
      break;
    case 2:
      choisirCouleurPuis(
          [this](const QString &c) { HTMLED->Commande(QStringLiteral("ForeColor"), c); });
      break;
    // Takes only the family from the chosen font; Police_Click applies the size as well.
    case 3: {
      QFont f(Police->text());
      if (dialogues().police(&f)) HTMLED->Commande(QStringLiteral("FontName"), f.family());
      break;
    }
    // The panel belongs to the window, so the point 20 pixels inside the views is converted to
    // window coordinates; raise() puts it above them.
    case 11:
      FrameTableau->move(Vues->mapTo(this, QPoint(20, 20)));
      FrameTableau->raise();
      FrameTableau->show();
      break;
    case 12:
      HTMLED->Executer(CommandesEditeur::ScriptLien());
      break;
    case 13:
    case 22:
      choisirCouleurPuis(
          [this](const QString &c) { HTMLED->Commande(QStringLiteral("BackColor"), c); });
      break;
    // The current image has to be read from the page first, so the question is asked in the
    // callback. Cancelling or keeping the same text changes nothing, while an emptied answer is
    // still passed on.
    case 14:
      ContenuEditeur(QString(), [this](const QString &html) {
        const QString actuelle = CommandesEditeur::ImageDeFond(html);
        QString reponse = actuelle;
        if (!dialogues().texte(QStringLiteral("Image de fond"),
                               QStringLiteral("Conception des modèles"), &reponse) ||
            reponse == actuelle)
          return;
        ContenuEditeur(CommandesEditeur::DefinirImageDeFond(html, reponse));
      });
      break;
    case 16: {
      const QString fichier = dialogues().fichierImage();
      if (fichier.isEmpty()) return;
      HTMLED->InsererHtml(QStringLiteral("<img src='") +
                          QUrl::fromLocalFile(fichier).toString(QUrl::FullyEncoded) +
                          QStringLiteral("'>"));
      break;
    }
    case 17:
      HTMLED->InsererHtml(QStringLiteral("<hr>"));
      break;
    case 18:
      HTMLED->Executer(
          QStringLiteral("(function(){var a=prompt('Adresse URL de l image à insérer','http://');"
                         "if(a)editor.document.execCommand('InsertImage',0,a);})();"));
      break;
    case 21:
      choisirCouleurPuis([this](const QString &c) {
        transformer([c](const QString &h) { return CommandesEditeur::CouleurPage(h, c); });
      });
      break;
    case 24:
    case 29:
      transformer([actif = index == 24](const QString &h) {
        return CommandesEditeur::Quadrillage(h, actif);
      });
      break;
    // The marker is put into the surface before the source is read, so the html given to the rule
    // carries it at the place of insertion. Reading first would lose that place. The table
    // settings are copied now, so later edits to the fields do not affect this row.
    case 26:
    case 28: {
      const CommandesEditeur::Tableau t = tableau();
      HTMLED->InsererTexte(CommandesEditeur::kMarque);
      transformer([t, inserer = index == 28](const QString &h) {
        return inserer ? CommandesEditeur::InsererLigne(h, t) : CommandesEditeur::SupprimerLigne(h);
      });
      break;
    }
    case 30:
      supprimerModele();
      break;
    // The level is the window's own count, not the size of the selected text. From the initial 2
    // the first click sends 3, and at 7 nothing is sent, as HTML sizes stop there.
    case 31:
      if (m_niveauTaillePolice < 7)
        HTMLED->Executer(QStringLiteral("editor.document.execCommand('FontSize',0,%1);")
                             .arg(++m_niveauTaillePolice));
      break;
    // Mirror of the case above, stopping at 1.
    case 32:
      if (m_niveauTaillePolice > 1)
        HTMLED->Executer(QStringLiteral("editor.document.execCommand('FontSize',0,%1);")
                             .arg(--m_niveauTaillePolice));
      break;
    default:
      break;
  }
}

// Applies family and size together, with the point size converted by TaillePolice.
// m_niveauTaillePolice is not changed, so the A+ and A− buttons go on from their own last level.
void FormNewModeles::Police_Click() {
  QFont f(Police->text());
  if (!dialogues().police(&f)) return;
  HTMLED->Commande(QStringLiteral("FontName"), f.family());
  HTMLED->Executer(QStringLiteral("editor.document.execCommand('FontSize',0,%1);")
                       .arg(CommandesEditeur::TaillePolice(f.pointSizeF())));
}

// Starts an empty template. marquerLu comes after the fields are cleared, so the blank page is the
// new reference; the type chosen earlier stays.
void FormNewModeles::Nouveau_Click() {
  // A template being written is asked about before the page is emptied.
  if (!Editions::Conclure(this)) return;
  ContenuEditeur(kPageVide);
  montrerConstruction();
  Modele->clear();
  Sujet->clear();
  marquerLu();
  Modele->setFocus();
}

void FormNewModeles::Copier_Click() {
  HTMLED->Copier();
}
void FormNewModeles::Coller_Click() {
  HTMLED->Coller();
}

// The view switches only in the callback, once the source field holds the surface's text. When the
// source is already shown the method stops, because a read would overwrite what was typed there.
void FormNewModeles::VisuHTML_Click() {
  if (!vueConstruction()) return;
  ContenuEditeur(QString(), [this](const QString &) { Vues->setCurrentWidget(SourceHTML); });
}

// Loads the typed source into the surface only when coming from the source view; reloading from
// the construction view would replace newer work with the last source copied.
void FormNewModeles::VisuConstruction_Click() {
  if (!vueConstruction()) HTMLED->Charger(SourceHTML->toPlainText());
  montrerConstruction();
}

// Writes the page to the surface's preview path and prints that file. If the write fails, nothing
// is printed.
void FormNewModeles::PrevisuImp_Click() {
  auto apercu = [this](const QString &html) {
    const QString chemin = HTMLED->CheminPrevisu();
    if (!Systeme::EcrireTexte(chemin, CommandesEditeur::PagePrevisualisation(html))) return;
    Systeme::Afficher(ModImpression::ImprimerPage(chemin).avis);
  };
  // What the surface shows now, or the source being typed.
  if (vueConstruction())
    ContenuEditeur(QString(), apercu);
  else
    apercu(SourceHTML->toPlainText());
}

// --- table maker ---------------------------------------------------------------------------

CommandesEditeur::Tableau FormNewModeles::tableau() const {
  // The values are passed on as text exactly as they stand in the fields, with no conversion to
  // numbers here.
  CommandesEditeur::Tableau t;
  t.colonnes = NbCols->text();
  t.lignes = NbLgn->text();
  t.epaisseur = Epaisseur->text();
  t.largeur = Largeur->text();
  t.bordure = couleurb->text();
  t.fond = Couleurf->text();
  t.police = CouleurP->text();
  return t;
}

// Rings a colour button with a margin of 2 pixels per side, so a 20 by 16 button gets a 24 by 20
// frame. Each row has one frame, which moves from button to button.
void FormNewModeles::placerMarqueur(int rangee, QToolButton *nuance) {
  QFrame *m = Shape2[size_t(rangee)];
  m->setGeometry(nuance->geometry().adjusted(-2, -2, 2, 2));
  m->show();
  m->raise();
}

// Copies the colour into the field of its row: index 8 gives 8 / 6 = 1, the background. Typing a
// colour by hand does not move the ring.
void FormNewModeles::Couleur_Click(int index) {
  if (index < 0 || index > 17) return;
  const QString texte =
      CommandesEditeur::TexteNuancier(Couleur[size_t(index)]->property("couleur").value<QColor>());
  const int rangee = index / 6;
  (rangee == 0 ? couleurb : rangee == 1 ? Couleurf : CouleurP)->setText(texte);
  placerMarqueur(rangee, Couleur[size_t(index)]);
}

void FormNewModeles::BoutonZel1_Click() {
  HTMLED->InsererHtml(CommandesEditeur::TexteTableau(tableau()));
  FrameTableau->hide();
}

void FormNewModeles::BoutonZel2_Click() {
  FrameTableau->hide();
}

// --- merge codes ---------------------------------------------------------------------------

void FormNewModeles::afficherVariables(const QStringList &lignes) {
  ListeVariables->clear();
  for (const QString &l : lignes) {
    // The row is kept as stored; it shows as a coloured heading, or its label and its code.
    auto *i = new QListWidgetItem(ListeVariables);
    // The raw row is kept apart from the shown text because ListeVariables_DblClick derives the
    // code from it.
    i->setData(Qt::UserRole, l);
    if (l.startsWith(QLatin1Char('\t'))) {
      i->setText(l.mid(1));
      QFont f = i->font();
      f.setBold(true);
      i->setFont(f);
      i->setForeground(kCouleurType);
    } else if (const qsizetype p = l.indexOf(QLatin1Char('#')); p >= 0) {
      // Tabs and repeated spaces in the label shrink to one: "Nom", two tabs and "#NOM#" is shown
      // as "Nom  #NOM#", with the code alone as the tooltip.
      QString libelle = l.left(p);
      libelle.replace(QLatin1Char('\t'), QLatin1Char(' '));
      i->setText(libelle.simplified() + QStringLiteral("  ") + l.mid(p));
      i->setToolTip(l.mid(p));
    }
  }
}

// Gives the raw row, not the displayed text, and an empty string for a row number outside the
// list.
QString FormNewModeles::ligneVariable(int ligne) const {
  const QListWidgetItem *i = ListeVariables->item(ligne);
  return i ? i->data(Qt::UserRole).toString() : QString();
}

// Filters the complete list, not the short one shown at opening, so erasing the search does not
// bring the short list back.
void FormNewModeles::RechercheVar_Change() {
  afficherVariables(VariablesModele::Filtrer(VariablesModele::ListeComplete(), RechercheVar->text(),
                                             m_recrutementActif));
}

// Inserts the code of the current row; a row that yields no code is ignored.
void FormNewModeles::ListeVariables_DblClick() {
  QListWidgetItem *i = ListeVariables->currentItem();
  if (!i) return;
  const QString code = VariablesModele::CodeAInserer(i->data(Qt::UserRole).toString());
  if (code.isEmpty()) return;
  HTMLED->InsererTexte(code);
}
