// The company card's controls, their layout and their event wiring.
#include "companies/fichesociete.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/telephone.h"
#include "companies/cartesvisite.h"
#include "companies/formsocietes.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "ui/controles.h"
#include "ui/lectureseule.h"

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

// A file that is absent or unreadable gives a null pixmap, so the label it is set on shows no
// picture and nothing is reported.
QPixmap imageFiche(const QString &fichier) {
  return QPixmap(Plateforme::DossierPartage() + QStringLiteral("/images/") + fichier);
}

// The four values are converted one by one, so the right and bottom edges follow from a rounded
// position plus a rounded size. Two rectangles that touch in twips can differ by a pixel on
// screen.
QRect enPixels(const QRect &t) {
  return QRect(TwipsEnPixels(t.x()), TwipsEnPixels(t.y()), TwipsEnPixels(t.width()),
               TwipsEnPixels(t.height()));
}

// Shared by the labels that read as links: the web address, "Nouveau contact..." and the captions'
// settings link. The cursor is not part of it and is set on each label.
const char *const kLienFiche = "color: #3344BB; text-decoration: underline;";

}  // namespace

// --- small controls -------------------------------------------------------------------------

EtiquetteFiche::EtiquetteFiche(QWidget *parent) : QLabel(parent) {
  // By default a QLabel guesses whether its text is rich text. Plain text keeps a company name
  // holding "<" or "&" shown exactly as it was typed.
  setTextFormat(Qt::PlainText);
}

void EtiquetteFiche::mousePressEvent(QMouseEvent *e) {
  // The right click is reported on the press, in screen coordinates, because the receiver opens a
  // menu at that point. The left click waits for the release.
  if (e->button() == Qt::RightButton) emit ClicDroit(e->globalPosition().toPoint());
  QLabel::mousePressEvent(e);
}

void EtiquetteFiche::mouseReleaseEvent(QMouseEvent *e) {
  // Qt sends the release to the widget that took the press, even when the pointer has left it. The
  // test on the rectangle lets the user cancel a click by dragging off the label.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Click();
  QLabel::mouseReleaseEvent(e);
}

RondFiche::RondFiche(QWidget *parent) : QWidget(parent) {
  // The ring lies over the map and its cross; clicks pass through it to what is underneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Only asks for a repaint: the widget keeps its own size, so a diameter larger than the widget is
// clipped at its edges. Zero or less draws nothing, which is also the starting state.
void RondFiche::setDiametre(int d) {
  m_diametre = d;
  update();
}

void RondFiche::paintEvent(QPaintEvent *) {
  if (m_diametre <= 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xE0, 0x30, 0x20), 2));
  // The centre is taken in floating point: for a widget 100 pixels wide it is 50.0, where the
  // integer rectangle would give 49 and draw the ring off centre.
  const QPointF c = QRectF(rect()).center();
  // drawEllipse takes radii, so the diameter is halved without truncation: 15 gives 7.5.
  p.drawEllipse(c, m_diametre / 2.0, m_diametre / 2.0);
}

// --- construction ---------------------------------------------------------------------------

FicheSociete::FicheSociete(FormProspect *ecran) : QWidget(ecran), m_ecran(ecran) {
  setObjectName(QStringLiteral("FicheSociete"));
  // The designed rectangles, in twips, keyed by the names given to placer(). They must be in place
  // before the first Form_Resize, which looks up each placed control here.
  m_disposition = DispositionFiche::Conception();
  construire();
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &FicheSociete::Timer1_Timer);
  // Started once the controls exist. The ticks come through the event loop, ten a second, for as
  // long as the card lives.
  Timer1->start();
  // Built after construire() because it is handed the card, whose controls must exist by then.
  Cartes = new CartesVisite(ecran, this);
  // Left stopped and without an interval: whatever starts the animation has to set its pace, since
  // a zero interval would fire at every turn of the event loop.
  m_animation = new QTimer(this);
  connect(m_animation, &QTimer::timeout, this, &FicheSociete::AvancerAnimation);
  m_flash = new QTimer(this);
  m_flash->setInterval(120);
  // The step counter must be back at 0 when this timer is started. Steps 1, 3 and 5 are orange, 2,
  // 4 and 6 are clear, so the flash lasts 6 x 120 = 720 ms. Started again with the counter still
  // at 6, the first tick would read 7 and end the flash at once.
  connect(m_flash, &QTimer::timeout, this, [this] {
    // Six half-periods, orange and white, then the field as it was.
    Champ(QStringLiteral("Categorie"))
        ->setStyleSheet(++m_etapeFlash % 2 ? QStringLiteral("background: #FFB060;") : QString());
    if (m_etapeFlash >= 6) {
      m_flash->stop();
      Champ(QStringLiteral("Categorie"))->setStyleSheet(QString());
    }
  });
  // The telephone numbers the program shows take the country of this card: its country, else
  // the one its postcode shows ("CH1204"), as a save would store it.
  QPointer<FicheSociete> moi(this);
  // The telephone module keeps this function, so it must not rely on the card being alive: the
  // QPointer turns null when the card is destroyed, and a late call then answers an empty country.
  // The fields are read at each call, so the answer follows what is typed, saved or not.
  ModTelephone::DefinirSourcePaysSociete([moi] {
    if (!moi) return QString();
    const QString pays = moi->Texte(QStringLiteral("Pays"));
    // A country made of spaces counts as none and falls through to the postcode. A real one is
    // returned as typed, untrimmed.
    if (!pays.trimmed().isEmpty()) return pays;
    return ModTelephone::PaysDuCodePostal(moi->Texte(QStringLiteral("CP")),
                                          moi->Texte(QStringLiteral("Ville")))
        .pays;
  });
  // An administrator changed what the user may see: the owners' list is read again, and a
  // company he may no longer see leaves the card.
  connect(
      &Portail::SuiviDroits::instance(), &Portail::SuiviDroits::VisibiliteChangee, this,
      [this] {
        // Emptying the optional is enough to have the owners read again at their next use. The
        // connection is queued, so this runs once control is back in the event loop, not in the
        // middle of the code that announced the change. With no company shown there is nothing to
        // refresh.
        m_proprietaires.reset();
        if (m_ecran->m_num > 0) Actualiser(true, true);
      },
      Qt::QueuedConnection);
}

FicheSociete::~FicheSociete() {
  // Withdraws the function the constructor registered, so that the telephone module does not keep
  // one whose card is gone. The controls and timers need nothing here: Qt deletes them as
  // children.
  ModTelephone::DefinirSourcePaysSociete(nullptr);
}

// Creates a field known by its column name in two ways: as the key in m_champs, which Champ()
// searches, and as the object name, by which eventFilter tells the fields apart. Both must stay
// the same. A column created twice would leave only the second field reachable through Champ().
QLineEdit *FicheSociete::nouveauChamp(QWidget *parent, const QString &colonne) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(colonne);
  e->installEventFilter(this);
  m_champs.insert(colonne, e);
  // No length limit on the field: a pasted text would be cut there without a word. The save
  // cuts to the column's width and says so.
  return e;
}

// The name is the layout's key, not necessarily the object name. A name the layout does not know
// gets an empty rectangle at the next Form_Resize, so the control vanishes without an error.
void FicheSociete::placer(QWidget *w, const QString &nom) {
  m_places.insert(nom, w);
}

void FicheSociete::construire() {
  // A child widget does not paint its background by itself; with this flag it fills itself with
  // the palette's Window colour, made white just below. Children inherit that palette, so the
  // panels that also fill themselves come out white.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  // Summary lines and the map.
  for (int i = 0; i < 4; ++i) {
    Resume[size_t(i)] = new EtiquetteFiche(this);
    Resume[size_t(i)]->setObjectName(QStringLiteral("Resume%1").arg(i));
    Resume[size_t(i)]->setCursor(Qt::PointingHandCursor);
    Resume[size_t(i)]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The four lines share one handler, which is not told which of them was clicked.
    connect(Resume[size_t(i)], &EtiquetteFiche::Click, this, &FicheSociete::Resume_Click);
    connect(Resume[size_t(i)], &EtiquetteFiche::ClicDroit, this, [this](const QPoint &g) {
      // No company shown, no menu: its commands would have nothing to act on.
      if (m_ecran->m_num == 0) return;
      m_ecran->appliquerMenuProspect();
      m_ecran->montrer(m_ecran->MenuProspect, g);
    });
  }
  Resume[0]->setStyleSheet(QStringLiteral("color: #1F3A78; font-size: 13pt; font-weight: bold;"));
  Resume[1]->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Resume[3]->setStyleSheet(QStringLiteral("color: #606060;"));
  Resume3 = new EtiquetteFiche(this);
  Resume3->setObjectName(QStringLiteral("Resume3"));
  Resume3->setStyleSheet(QString::fromLatin1(kLienFiche));
  placer(Resume[0], QStringLiteral("Resume0"));
  placer(Resume[1], QStringLiteral("Resume1"));
  placer(Resume[2], QStringLiteral("Resume2"));
  // The fourth line goes by ResumeMere in the layout because the key Resume3 belongs to the web
  // address. Using Resume3 for both would replace the first entry in m_places and leave that label
  // unplaced.
  placer(Resume[3], QStringLiteral("ResumeMere"));
  placer(Resume3, QStringLiteral("Resume3"));
  // Said while the card holds what the base refused (the server lost, a full disk): the box
  // that told why is said once, this stays until the text is written or dropped.
  NonEnregistre = new QLabel(QStringLiteral("Modifications non enregistrées"), this);
  NonEnregistre->setObjectName(QStringLiteral("NonEnregistre"));
  NonEnregistre->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
  NonEnregistre->setToolTip(
      QStringLiteral("Ce que vous avez saisi n'est pas encore dans la base : passez au champ "
                     "suivant pour réessayer"));
  NonEnregistre->hide();
  placer(NonEnregistre, QStringLiteral("NonEnregistre"));
  // One line where the unsaved edits' notice stands: the parent company's line above stays.
  AvisLectureSeule = LectureSeule::CreerAvis(this, true);
  placer(AvisLectureSeule, QStringLiteral("AvisLectureSeule"));

  Image2 = new QLabel(this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setPixmap(imageFiche(QStringLiteral("Europe.png")));
  // The picture stretches with the label, so a place on the map depends on the label's current
  // size.
  Image2->setScaledContents(true);
  placer(Image2, QStringLiteral("Image2"));
  // The ring and the cross are children of the map: their positions are pixels within it and they
  // move along with it. The ring is created first, so the cross is drawn over it. Neither goes
  // through placer(), so Form_Resize gives them no geometry.
  Rond = new RondFiche(Image2);
  Rond->setObjectName(QStringLiteral("Rond"));
  Rond->hide();
  Croix = new QLabel(Image2);
  Croix->setObjectName(QStringLiteral("Croix"));
  Croix->setPixmap(imageFiche(QStringLiteral("Croix.png")));
  Croix->resize(15, 15);
  Croix->hide();

  // Siblings stack in the order they are created, so the identity panel, built last of these four,
  // starts out above the summary, contacts, tabs and follow-up it floats over. It also needs
  // Resume[3], created above, for one of its connections.
  construireContacts();
  construirePanneaux();
  construireSuivi();
  construireIdentite();

  Image16 = new QLabel(this);
  Image16->setObjectName(QStringLiteral("Image16"));
  Image16->setStyleSheet(QStringLiteral("background: #D6E0F0;"));
  placer(Image16, QStringLiteral("Image16"));
  Image17 = new EtiquetteFiche(this);
  Image17->setObjectName(QStringLiteral("Image17"));
  Image17->setText(QStringLiteral("Liste des tâches"));
  Image17->setAlignment(Qt::AlignCenter);
  Image17->setCursor(Qt::PointingHandCursor);
  Image17->setStyleSheet(
      QStringLiteral("background: #EAF0FA; border: 1px solid #9DB0D8; color: #1F3A78;"));
  placer(Image17, QStringLiteral("Image17"));

  // The contact cards' floating button bar starts out of sight.
  FrameBoutons = new QWidget(this);
  FrameBoutons->setObjectName(QStringLiteral("FrameBoutons"));
  Boutons = new QLabel(FrameBoutons);
  Boutons->setObjectName(QStringLiteral("Boutons"));
  Boutons->setPixmap(imageFiche(QStringLiteral("Boutons.png")));
  // Sized once, outside the layout's rules. Form_Resize relies on this height of 1500 twips when
  // it parks the bar above the card.
  FrameBoutons->resize(TwipsEnPixels(510), TwipsEnPixels(1500));
  Boutons->resize(FrameBoutons->size());
}

void FicheSociete::construireIdentite() {
  CadreBleu1 = new CadreBleu(QStringLiteral("Identité de la société"), this);
  CadreBleu1->setObjectName(QStringLiteral("CadreBleu1"));
  auto *g = new QGridLayout(CadreBleu1);
  g->setContentsMargins(16, 36, 16, 10);
  g->setHorizontalSpacing(8);
  g->setVerticalSpacing(4);
  struct Ligne {
    const char *colonne, *libelle;
  };
  // The two tables are read side by side by one loop, so they must have the same number of rows.
  // Adding a row means changing the loop's bound of 9 and also the grid row of Valider, which is
  // placed just under the last one.
  const Ligne gauche[] = {{"RaisonSociale", "Raison sociale"},
                          {"StatutJuridique", "Statut"},
                          {"Adresse1", "Adresse"},
                          {"Adresse2", ""},
                          {"CP", "Code postal"},
                          {"Ville", "Ville"},
                          {"Pays", "Pays"},
                          {"Categorie", "Catégorie"},
                          {"MaisonMere", "Maison mère"}};
  const Ligne droite[] = {{"NomContact", "Contact principal"},
                          {"Email", "E-mail"},
                          {"Telephone", "Téléphone"},
                          {"Fax", "Fax"},
                          {"SiteWeb", "Site Internet"},
                          {"APE", "Code APE"},
                          {"Siret", "Siret"},
                          {"Effectif", "Effectif"},
                          {"CA", "Chiffre d'affaires (k€)"}};
  // Puts a caption in grid column `colonne` and its field in the next one: 0 and 1 for the left
  // table, 2 and 3 for the right. When there is an arrow, the field and the arrow share the cell,
  // and the field takes all the spare width.
  const auto ligne = [&](const Ligne &l, int rang, int colonne, QWidget *bouton) {
    auto *libelle = new QLabel(QString::fromUtf8(l.libelle), CadreBleu1);
    libelle->setStyleSheet(QStringLiteral("color: #1F3A78;"));
    g->addWidget(libelle, rang, colonne);
    QLineEdit *e = nouveauChamp(CadreBleu1, QString::fromLatin1(l.colonne));
    if (!bouton) {
      g->addWidget(e, rang, colonne + 1);
      return;
    }
    auto *h = new QHBoxLayout;
    h->setSpacing(2);
    h->addWidget(e, 1);
    h->addWidget(bouton);
    g->addLayout(h, rang, colonne + 1);
  };
  const auto ouvreur = [this](const char *nom) {
    auto *i = new EtiquetteFiche(CadreBleu1);
    i->setObjectName(QString::fromLatin1(nom));
    i->setText(QStringLiteral("▼"));
    i->setCursor(Qt::PointingHandCursor);
    i->setStyleSheet(QStringLiteral("color: #1F3A78;"));
    return i;
  };
  // The arrows must exist before the loop, which hands each one to its row: Image1 to the
  // category, Image5 to the legal status, Image10 to the main contact.
  Image1 = ouvreur("Image1");
  Image5 = ouvreur("Image5");
  Image10 = ouvreur("Image10");
  for (int i = 0; i < 9; ++i) {
    const Ligne &l = gauche[i];
    QWidget *b = qstrcmp(l.colonne, "Categorie") == 0         ? Image1
                 : qstrcmp(l.colonne, "StatutJuridique") == 0 ? Image5
                                                              : nullptr;
    ligne(l, i, 0, b);
    ligne(droite[i], i, 2, qstrcmp(droite[i].colonne, "NomContact") == 0 ? Image10 : nullptr);
  }
  // The field columns share the extra width equally; the caption columns keep the width of their
  // text.
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  Valider = new BoutonZel(QStringLiteral("Valider"), CadreBleu1);
  Valider->setObjectName(QStringLiteral("Valider"));
  Valider->setFixedSize(TwipsEnPixels(1300), TwipsEnPixels(380));
  g->addWidget(Valider, 9, 3, Qt::AlignRight);
  connect(Valider, &BoutonZel::Click, this, &FicheSociete::Valider_Click);
  // textChanged also fires when the program fills the field, so the summary's parent company line
  // follows a display as well as typing. The connection has to come after the loop: before it,
  // Champ() would return null.
  connect(Champ(QStringLiteral("MaisonMere")), &QLineEdit::textChanged, Resume[3],
          &QLabel::setText);
  CadreBleu1->hide();

  // The pick lists float over the card.
  const auto liste = [this](const char *nom) {
    // Children of the card rather than of the identity panel, so the panel's edges do not clip
    // them, and created after it so that they stack above it. The event filter hides them when
    // they lose the focus.
    auto *l = new QListWidget(this);
    l->setObjectName(QString::fromLatin1(nom));
    l->installEventFilter(this);
    l->hide();
    return l;
  };
  ListeCategories = liste("ListeCategories");
  ListeStatutsJuridiques = liste("ListeStatutsJuridiques");
  // The legal statuses are filled in once, here. The category and user lists stay empty at this
  // point and need filling before they are opened.
  ListeStatutsJuridiques->addItems(ReglesFiche::StatutsJuridiques());
  ListeUtilisateurs = liste("ListeUtilisateurs");
  connect(Image1, &EtiquetteFiche::Click, this, &FicheSociete::Image1_Click);
  connect(Image5, &EtiquetteFiche::Click, this, &FicheSociete::Image5_Click);
  connect(Image10, &EtiquetteFiche::Click, this, &FicheSociete::Image10_Click);
  // itemClicked answers the mouse; moving through the list with the arrow keys picks nothing. The
  // handlers receive the entry's text, not its row.
  connect(ListeCategories, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { ListeCategories_Click(i->text()); });
  connect(ListeStatutsJuridiques, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { ListeStatutsJuridiques_Click(i->text()); });
  connect(ListeUtilisateurs, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { ListeUtilisateurs_Click(i->text()); });
}

void FicheSociete::construireContacts() {
  Frame1 = new QWidget(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  placer(Frame1, QStringLiteral("Frame1"));
  ListeContacts = new QListWidget(Frame1);
  ListeContacts->setObjectName(QStringLiteral("ListeContacts"));
  placer(ListeContacts, QStringLiteral("ListeContacts"));

  FrameCarte = new QWidget(this);
  FrameCarte->setObjectName(QStringLiteral("FrameCarte"));
  FrameCarte->setAutoFillBackground(true);
  placer(FrameCarte, QStringLiteral("FrameCarte"));
  PlusDeCartes = new EtiquetteFiche(FrameCarte);
  PlusDeCartes->setObjectName(QStringLiteral("PlusDeCartes"));
  PlusDeCartes->setPixmap(imageFiche(QStringLiteral("PlusDeCartes.png")));
  PlusDeCartes->setToolTip(QStringLiteral("Voir les autres contacts"));
  PlusDeCartes->hide();
  placer(PlusDeCartes, QStringLiteral("PlusDeCartes"));

  NouveauContact0 = new EtiquetteFiche(this);
  NouveauContact0->setObjectName(QStringLiteral("NouveauContact0"));
  NouveauContact0->setText(QStringLiteral("Nouveau contact..."));
  NouveauContact0->setStyleSheet(QString::fromLatin1(kLienFiche));
  NouveauContact0->setCursor(Qt::PointingHandCursor);
  // Hidden controls are still given their geometry by Form_Resize, so this link is in its right
  // place whenever it is shown.
  NouveauContact0->hide();
  placer(NouveauContact0, QStringLiteral("NouveauContact0"));
  ImageOrganigramme = new EtiquetteFiche(this);
  ImageOrganigramme->setObjectName(QStringLiteral("ImageOrganigramme"));
  ImageOrganigramme->setPixmap(imageFiche(QStringLiteral("Organigramme.png")));
  ImageOrganigramme->setToolTip(QStringLiteral("Organigramme"));
  ImageOrganigramme->hide();
  placer(ImageOrganigramme, QStringLiteral("ImageOrganigramme"));
}

void FicheSociete::construirePanneaux() {
  // Tab buttons over the lower panels; the marker sits under the shown one.
  const auto onglet = [this](const char *nom, const char *texte, int gauche) {
    auto *b = new BoutonZel(QString::fromUtf8(texte), this);
    b->setObjectName(QString::fromLatin1(nom));
    // The designed left edge, in twips of the whole screen. Form_Resize starts from the first
    // tab's value and steps from there; at full width a step of 1260 gives back the five positions
    // below, from 10500 to 15540.
    b->setProperty("gaucheTwips", gauche);
    return b;
  };
  BoutonZel2 = onglet("BoutonZel2", "Général", 10500);
  BoutonZel1 = onglet("BoutonZel1", "Documents", 11760);
  BoutonFinance = onglet("BoutonFinance", "Financier", 13020);
  BoutonAutre = onglet("BoutonAutre", "Internet", 14280);
  Opportunites = onglet("Opportunites", "Processus", 15540);
  CadreO = new QWidget(this);
  CadreO->setObjectName(QStringLiteral("CadreO"));
  CadreO->setStyleSheet(QStringLiteral("background: #FF8000;"));

  Shape4 = new QWidget(this);
  Shape4->setObjectName(QStringLiteral("Shape4"));
  Shape4->setStyleSheet(QStringLiteral("border: 1px solid #9DB0D8;"));
  Shape4->setAttribute(Qt::WA_StyledBackground);
  placer(Shape4, QStringLiteral("Shape4"));
  WebBrowser1 = new QWidget(this);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  placer(WebBrowser1, QStringLiteral("WebBrowser1"));

  // Each panel is opaque, so it covers what lies behind it, and starts hidden. Form_Resize reads
  // these hidden flags to know which tab to mark.
  const auto panneau = [this](const char *nom) {
    auto *p = new QWidget(this);
    p->setObjectName(QString::fromLatin1(nom));
    p->setAutoFillBackground(true);
    placer(p, QString::fromLatin1(nom));
    p->hide();
    return p;
  };
  CadreFinance = panneau("CadreFinance");
  CadreLiens = panneau("CadreLiens");
  CadreOpportunites = panneau("CadreOpportunites");
  CadreAutres = panneau("CadreAutres");

  Label5_6 = new QLabel(QStringLiteral("Informations complémentaires"), CadreAutres);
  Label5_6->setObjectName(QStringLiteral("Label5_6"));
  Label5_6->setStyleSheet(QStringLiteral("color: #1F3A78; font-weight: bold;"));
  Label5_6->setGeometry(enPixels(QRect(90, 45, 4200, 270)));
  Label1 = new EtiquetteFiche(CadreAutres);
  Label1->setObjectName(QStringLiteral("Label1"));
  // The full wording is kept apart from the label because Form_Resize may replace the label's text
  // with a pencil and needs the words again when the card widens.
  m_texteLabel1 = QStringLiteral("Modifier les intitulés des champs personnalisables");
  Label1->setText(m_texteLabel1);
  Label1->setStyleSheet(QString::fromLatin1(kLienFiche));
  Label1->setCursor(Qt::PointingHandCursor);
  connect(Label1, &EtiquetteFiche::Click, this, &FicheSociete::Label1_Click);
  for (int i = 0; i < 6; ++i) {
    LabelFree[size_t(i)] = new QLabel(CadreAutres);
    LabelFree[size_t(i)]->setObjectName(QStringLiteral("LabelFree%1").arg(i));
    Shell::Abregeable(LabelFree[size_t(i)]);
    QLineEdit *e = nouveauChamp(CadreAutres, QStringLiteral("Free%1").arg(i + 1));
    // Only Free1 to Free4 have a place in the layout's rules; disposerAutres() places Free5 and
    // Free6. LabelFree counts from 0 and the columns from 1, so LabelFree[4] is the caption of
    // Free5.
    if (i < 4) placer(e, e->objectName());
  }
  const auto libelle = [this](const char *nom, const char *texte) {
    auto *l = new QLabel(QString::fromUtf8(texte), CadreAutres);
    l->setObjectName(QString::fromLatin1(nom));
    return l;
  };
  // The order matters: disposerAutres() takes the creation date, client date and owner captions by
  // index 0, 1 and 2.
  m_libellesAutres = {libelle("LibelleDateCreation", "Date de création"),
                      libelle("LibelleDateClient", "Client depuis"),
                      libelle("LibelleProprietaire", "Propriétaire")};
  // Neither date goes through placer(): disposerAutres() gives both their geometry. The owner
  // field does, and keeps the layout's width.
  nouveauChamp(CadreAutres, QStringLiteral("DateCreation"));
  nouveauChamp(CadreAutres, QStringLiteral("DateClient"));
  placer(nouveauChamp(CadreAutres, QStringLiteral("Proprietaire")), QStringLiteral("Proprietaire"));
  Image12 = new EtiquetteFiche(CadreAutres);
  Image12->setObjectName(QStringLiteral("Image12"));
  Image12->setText(QStringLiteral("▼"));
  Image12->setCursor(Qt::PointingHandCursor);
  placer(Image12, QStringLiteral("Image12"));
  connect(Image12, &EtiquetteFiche::Click, this, &FicheSociete::Image12_Click);
  Image15 = new EtiquetteFiche(CadreAutres);
  Image15->setObjectName(QStringLiteral("Image15"));
  Image15->setText(QStringLiteral("▼"));
  placer(Image15, QStringLiteral("Image15"));
  ListeUtil = new QListWidget(CadreAutres);
  ListeUtil->setObjectName(QStringLiteral("ListeUtil"));
  ListeUtil->installEventFilter(this);
  ListeUtil->hide();
  // The layout gives the list its size and left edge; disposerAutres() then moves it vertically to
  // sit above the owner field.
  placer(ListeUtil, QStringLiteral("ListeUtil"));
  connect(ListeUtil, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { ListeUtil_Click(i->text()); });

  // The other tabs belong to their panels (panneau*.h), which show and fill them.
  connect(BoutonZel2, &BoutonZel::Click, this, &FicheSociete::BoutonZel2_Click);
  // The custom fields are the panel shown first. Shown on a card not yet visible, this only clears
  // the hidden flag, which is what Form_Resize tests to put the marker under "Général".
  CadreAutres->show();
}

void FicheSociete::construireSuivi() {
  CadreSuivi = new QWidget(this);
  CadreSuivi->setObjectName(QStringLiteral("CadreSuivi"));
  placer(CadreSuivi, QStringLiteral("CadreSuivi"));
  ToutEvenement = new QCheckBox(QStringLiteral("Tous les évènements"), CadreSuivi);
  ToutEvenement->setObjectName(QStringLiteral("ToutEvenement"));
  // Fixed places within the follow-up panel: this box and the search field are not under the
  // layout's rules and stay put when the screen is resized.
  ToutEvenement->setGeometry(enPixels(QRect(60, 60, 2800, 300)));
  RechercheS = new QLineEdit(CadreSuivi);
  RechercheS->setObjectName(QStringLiteral("RechercheS"));
  RechercheS->setGeometry(enPixels(QRect(3000, 45, 2600, 315)));
  RechercheS->hide();
  ListeSuivi = new QTreeWidget(CadreSuivi);
  ListeSuivi->setObjectName(QStringLiteral("ListeSuivi"));
  ListeSuivi->setHeaderHidden(true);
  placer(ListeSuivi, QStringLiteral("ListeSuivi"));
  Image18 = new QLabel(CadreSuivi);
  Image18->setObjectName(QStringLiteral("Image18"));
  Image18->setText(QStringLiteral("+"));
  Image18->setAlignment(Qt::AlignCenter);
  Image18->setToolTip(QStringLiteral("Nouvel évènement"));
  Image18->setStyleSheet(
      QStringLiteral("color: white; background: #FF8000; font-weight: bold; font-size: 12pt;"));
  placer(Image18, QStringLiteral("Image18"));
  CadreSaisie = new QWidget(CadreSuivi);
  CadreSaisie->setObjectName(QStringLiteral("CadreSaisie"));
  placer(CadreSaisie, QStringLiteral("CadreSaisie"));
  // Created directly and not through nouveauChamp(): it is no column of the company, so typing
  // here does not pass through the card's event filter or mark the card as changed.
  TexteSaisi = new QLineEdit(CadreSaisie);
  TexteSaisi->setObjectName(QStringLiteral("TexteSaisi"));
  TexteSaisi->setPlaceholderText(QStringLiteral("Saisie rapide d'une action"));
  placer(TexteSaisi, QStringLiteral("TexteSaisi"));
  ValiderSaisie = new QPushButton(QStringLiteral("OK"), CadreSaisie);
  ValiderSaisie->setToolTip(QStringLiteral("Valider la saisie"));
  ValiderSaisie->setObjectName(QStringLiteral("ValiderSaisie"));
  placer(ValiderSaisie, QStringLiteral("ValiderSaisie"));
}

// --- layout ---------------------------------------------------------------------------------

void FicheSociete::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  // The layout works from the screen's size and the card's position, not from the event's size.
  // Anything that changes those without resizing the card has to call Form_Resize itself.
  Form_Resize();
}

void FicheSociete::Form_Resize() {
  // The steps below depend on their order: the layout's rules first, then disposerAutres(), which
  // reads the panel's new size and the width of Free2, then the tabs, and last the marker, which
  // copies the geometry of a tab already placed.
  const int W = PixelsEnTwips(m_ecran->width());
  const int H = PixelsEnTwips(m_ecran->height());
  // Stays false unless the layout says there is room for the task list's button, which is shown or
  // hidden accordingly below.
  bool tache = false;
  DispositionFiche::Disposer(W, H, m_disposition, Systeme::EstProgramData(), &tache);
  // Controls placed on the card itself are designed in the screen's coordinates.
  const QPoint origine(PixelsEnTwips(x()), PixelsEnTwips(y()));
  for (auto it = m_places.cbegin(); it != m_places.cend(); ++it) {
    QRect t = m_disposition.value(it.key());
    // Only direct children of the card are shifted; a control inside a panel is already designed
    // in that panel's coordinates. With the card at x = 5000 twips in the screen, a rule placing a
    // control at 5400 puts it at 400 within the card.
    if (it.value()->parentWidget() == this) t.translate(-origine);
    it.value()->setGeometry(enPixels(t));
  }
  Image17->setVisible(tache);
  disposerAutres();
  // The tabs sit above the lower panels, the marker under the shown tab; on a narrow card
  // they come closer and narrower so that the five stay within it.
  const int premier = BoutonZel2->property("gaucheTwips").toInt();
  // For a screen 15000 twips wide, (15000 - 10500 - 200) / 5 gives a step of 860 and tabs 800
  // wide, the fifth ending at 14740. From 17000 upwards the step stays at 1260 and the width at
  // 1200. Below 14200 it stops at 700, so the tabs remain readable rather than shrinking further.
  const int pas = std::clamp((W - premier - 200) / 5, 700, 1260);
  int n = 0;
  // The order of this list is the order on screen, from left to right, since each tab's place
  // comes from the counter.
  for (BoutonZel *b : {BoutonZel2, BoutonZel1, BoutonFinance, BoutonAutre, Opportunites})
    b->setGeometry(
        enPixels(QRect(premier + pas * n++ - origine.x(), 120, std::min(1200, pas - 60), 360)));
  // The panel shown, also before the card itself is (a resize at the window's first show).
  QWidget *actif = !CadreAutres->isHidden()         ? static_cast<QWidget *>(BoutonZel2)
                   : !CadreFinance->isHidden()      ? BoutonFinance
                   : !CadreLiens->isHidden()        ? BoutonAutre
                   : !CadreOpportunites->isHidden() ? Opportunites
                                                    : BoutonZel1;
  // isHidden() reads a panel's own flag, where isVisible() would be false for all of them until
  // the window is shown. When none of the four panels is open the marker goes under "Documents".
  // At 495 twips it lies just below the tabs, which end at 480.
  CadreO->setGeometry(actif->x(), TwipsEnPixels(495), actif->width(), 3);
  // The identity panel floats over the summary and the upper panels.
  const int largeur = std::clamp(W - 5250 - 300, 6000, 10500);
  CadreBleu1->setGeometry(enPixels(QRect(5250 - origine.x(), 60, largeur, 5250)));
  // The settings link sits at the panel's right, after the title when the panel is narrow.
  const int finTitre =
      Label5_6->x() + Label5_6->fontMetrics().horizontalAdvance(Label5_6->text()) + 12;
  // Where its words do not fit after the title (a 1024 x 768 screen), the link is a pencil, its
  // words in its tooltip: cut, they said "Modifier les intitulés de…".
  const int entier = Label1->fontMetrics().horizontalAdvance(m_texteLabel1) + 4;
  // All of this is in pixels, since text is measured in pixels. The test uses the full wording and
  // not the text now shown, so a pencil turns back into words once there is room. With the title
  // ending at 212 and words of 154, a panel of 400 keeps them (366 against 394) and a panel of 350
  // does not (366 against 344).
  const bool tient = finTitre + entier <= CadreAutres->width() - 6;
  const QString texteLien = tient ? m_texteLabel1 : QStringLiteral("✎");
  // Resizes come in bursts; setting the text only when it differs spares the label a needless
  // update each time.
  if (Label1->text() != texteLien) Label1->setText(texteLien);
  Label1->setToolTip(tient ? QString() : m_texteLabel1);
  const int lien = Label1->fontMetrics().horizontalAdvance(texteLien) + 4;
  // Against the right edge with a margin of 6, but never over the title. In the 400 pixel panel
  // above, this gives max(212, 240) = 240. The width set next is held at zero or more for a panel
  // too narrow to take anything.
  const int gaucheLien = std::max(finTitre, CadreAutres->width() - lien - 6);
  Label1->setGeometry(gaucheLien, Label5_6->y(),
                      std::max(0, std::min(lien, CadreAutres->width() - gaucheLien - 6)),
                      Label5_6->height());
  // Cards keep their place in the card frame; the ring follows the map's cross.
  if (FrameBoutons->y() < 0) FrameBoutons->move(TwipsEnPixels(3345), TwipsEnPixels(-2000));
}

void FicheSociete::disposerAutres() {
  // Designed rows (twips): custom fields 1 to 4 under one another, then fields 5 and 6 side
  // by side, the two dates side by side, the owner. The second column ends at 6750.
  constexpr int kHaut = 330, kPas = 370, kHauteur = 315, kChamp = 2100, kLibelle = 90;
  constexpr int kSecondeColonne = 3700, kSecondChamp = 5250, kLargeurCourte = 1500;
  // 5250 + 1500 + 60 = 6810 twips: the least panel width that holds both columns with a small
  // margin.
  constexpr int kFinColonnes = kSecondChamp + kLargeurCourte + 60;
  QLabel *dateCreation = m_libellesAutres[0], *dateClient = m_libellesAutres[1],
         *proprietaire = m_libellesAutres[2];
  QLineEdit *free5 = Champ(QStringLiteral("Free5")), *free6 = Champ(QStringLiteral("Free6"));
  QLineEdit *creation = Champ(QStringLiteral("DateCreation"));
  QLineEdit *client = Champ(QStringLiteral("DateClient"));
  QLineEdit *owner = Champ(QStringLiteral("Proprietaire"));
  const int largeur = PixelsEnTwips(CadreAutres->width());
  // The fields of a full row end where the layout rules end custom field 2.
  const int largeurChamp = Champ(QStringLiteral("Free2"))->width();
  // Everything is in twips except `largeurPixels`, which is already in pixels because callers pass
  // on the width of a field that has been laid out. Converting it again would shrink the field.
  const auto ligne = [&](QLabel *libelle, QLineEdit *champ, int gauche, int haut, int hauteur,
                         int largeurLibelle, int gaucheChamp, int largeurPixels) {
    libelle->setGeometry(enPixels(QRect(gauche, haut + 30, largeurLibelle, 270)));
    // The caption is designed 270 twips high; when rows are drawn closer it is cut to the row's
    // height so that it does not run over the next one.
    libelle->resize(libelle->width(), std::min(libelle->height(), TwipsEnPixels(hauteur)));
    champ->setGeometry(TwipsEnPixels(gaucheChamp), TwipsEnPixels(haut), largeurPixels,
                       TwipsEnPixels(hauteur));
  };
  if (largeur >= kFinColonnes) {
    // Row 4 starts at 330 + 4 x 370 = 1810. The first field ends at 2100 + 1500 = 3600, before the
    // second caption at 3700, and that caption ends at 5190, before its field at 5250.
    ligne(LabelFree[4], free5, kLibelle, kHaut + 4 * kPas, kHauteur, 1950, kChamp,
          TwipsEnPixels(kLargeurCourte));
    // The sixth caption stops before its field, as the others stop before theirs.
    ligne(LabelFree[5], free6, kSecondeColonne, kHaut + 4 * kPas, kHauteur, 1490, kSecondChamp,
          TwipsEnPixels(kLargeurCourte));
    ligne(dateCreation, creation, kLibelle, kHaut + 5 * kPas, kHauteur, 1950, kChamp,
          TwipsEnPixels(kLargeurCourte));
    ligne(dateClient, client, kSecondeColonne, kHaut + 5 * kPas, kHauteur, 1490, kSecondChamp,
          TwipsEnPixels(kLargeurCourte));
    proprietaire->setGeometry(enPixels(QRect(kLibelle, kHaut + 6 * kPas + 30, 1950, 270)));
    // Only the captions are set here: fields 1 to 4 and the owner keep the place the layout's
    // rules gave them. The row spacing used for the captions has to agree with those rules.
    for (int i = 0; i < 4; ++i)
      LabelFree[size_t(i)]->setGeometry(
          enPixels(QRect(kLibelle, kHaut + i * kPas + 30, 1950, 270)));
  } else {
    // Nine rows one under the other in the panel's height, closer than designed.
    const int bas = PixelsEnTwips(CadreAutres->height()) - 30;
    // In a panel 3000 twips high, `bas` is 2970 and the spacing (2970 - 330) / 9 = 293, with
    // fields 263 high. The ninth row then starts at 2674 and ends at 2937, inside the panel. With
    // enough height the designed 370 is used instead.
    const int pas = std::min(kPas, (bas - kHaut) / 9);
    const int hauteur = std::min(kHauteur, pas - 30);
    for (int i = 0; i < 4; ++i) {
      QLineEdit *e = Champ(QStringLiteral("Free%1").arg(i + 1));
      // Each field keeps the width the layout gave it, because they need not be equal: one with a
      // list's arrow beside it has to leave room for that arrow.
      ligne(LabelFree[size_t(i)], e, kLibelle, kHaut + i * pas, hauteur, 1950, kChamp, e->width());
    }
    ligne(LabelFree[4], free5, kLibelle, kHaut + 4 * pas, hauteur, 1950, kChamp, largeurChamp);
    ligne(LabelFree[5], free6, kLibelle, kHaut + 5 * pas, hauteur, 1950, kChamp, largeurChamp);
    ligne(dateCreation, creation, kLibelle, kHaut + 6 * pas, hauteur, 1950, kChamp, largeurChamp);
    ligne(dateClient, client, kLibelle, kHaut + 7 * pas, hauteur, 1950, kChamp, largeurChamp);
    ligne(proprietaire, owner, kLibelle, kHaut + 8 * pas, hauteur, 1950, kChamp, owner->width());
    // The pictures that open the value and owner lists follow their fields.
    Image15->setGeometry(Image15->x(), Champ(QStringLiteral("Free1"))->y(), Image15->width(),
                         TwipsEnPixels(hauteur));
    // Needed in this branch alone: in the wide one the owner field has not moved from its layout
    // place, so its arrow still lines up with it.
    Image12->setGeometry(Image12->x(), owner->y(), Image12->width(), TwipsEnPixels(hauteur));
  }
  // The owner list opens above its field.
  ListeUtil->move(ListeUtil->x(), std::max(0, owner->y() - ListeUtil->height()));
}

// Giving the list the focus is what allows it to close by itself: eventFilter hides a pick list
// when it loses the focus, and a list that never had it would stay open. raise() puts it above
// siblings created or raised later.
void FicheSociete::basculer(QWidget *liste) {
  liste->setVisible(!liste->isVisible());
  if (liste->isVisible()) {
    liste->raise();
    liste->setFocus(Qt::OtherFocusReason);
  }
}

// --- events ---------------------------------------------------------------------------------

bool FicheSociete::eventFilter(QObject *objet, QEvent *e) {
  if (e->type() == QEvent::FocusOut) {
    // Pick lists close when they lose the focus.
    if (objet == ListeCategories || objet == ListeStatutsJuridiques || objet == ListeUtilisateurs ||
        objet == ListeUtil)
      static_cast<QWidget *>(objet)->hide();
    // The event still reaches its widget, which needs it to update its own look. A field losing
    // the focus does nothing more here.
    return false;
  }
  auto *champ = qobject_cast<QLineEdit *>(objet);
  // This test comes before the read-only one because the fields of a vanished company are
  // read-only and would leave below without a word. Keys that give no text once trimmed, such as
  // the arrows, Tab, Enter or space, do not trigger the message.
  if (champ && m_supprimeeAilleurs && e->type() == QEvent::KeyPress &&
      !static_cast<QKeyEvent *>(e)->text().trimmed().isEmpty() && !m_disparitionDite) {
    // Typing on a card whose company another user deleted or put in the trash: said once.
    m_disparitionDite = true;
    Systeme::AfficherMessage(m_phraseDisparue +
                             QStringLiteral(" : le texte saisi n'est pas enregistré."));
    // The key that brought up the message is swallowed; later ones fall to the read-only test
    // below.
    return true;
  }
  // A field that takes no typing (the company gone, a user who may not change it) changes
  // nothing.
  if (!champ || champ->isReadOnly() || !champ->isEnabled()) return QWidget::eventFilter(objet, e);
  const QString nom = champ->objectName();
  if (e->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(e);
    // The filter sees a key before the field does, and any key counts as an edit, even an arrow:
    // the flag means the field may have changed, not that its text differs.
    if (nom.startsWith(QLatin1String("Free"))) {
      m_ecran->m_ficheModifiee = true;
      Autosave.ToucheChampPerso();
      // The length measured is that of the text before this key, since the field has not received
      // it yet.
      if (nom == QLatin1String("Free6") && champ->text().size() > 250)
        champ->setText(champ->text().left(250));
    } else if (nom == QLatin1String("DateClient")) {
      m_ecran->m_ficheModifiee = true;
    } else if (nom == QLatin1String("Categorie")) {
      CategorieModifiee = true;
      // Enter on the main keyboard and on the keypad both validate the card when a company is
      // shown, and the key goes no further. With no company, it reaches the field as usual.
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m_ecran->m_num != 0) {
        Valider_Click();
        return true;
      }
    }
  } else if (e->type() == QEvent::KeyRelease && nom == QLatin1String("Proprietaire")) {
    // Handled on the release, once the field has finished with the press. The order counts: the
    // name is put in upper case and the card marked as changed before the save reads them. The
    // focus then moves to the first custom field, away from the owner just confirmed.
    auto *k = static_cast<QKeyEvent *>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      champ->setText(champ->text().toUpper());
      ListeUtil->hide();
      m_ecran->m_ficheModifiee = true;
      EnregistrerSociete();
      Systeme::PurgerCache();
      Champ(QStringLiteral("Free1"))->setFocus();
      return true;
    }
  }
  // The base class lets the event through, so keys noted above without a return still reach the
  // field and are typed.
  return QWidget::eventFilter(objet, e);
}
