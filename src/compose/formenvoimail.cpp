/*
 * Lets the user write an e-mail, fill it from a template or a kept draft, join files and send it,
 * then files the sent message on a company. The fields hold the message, while ComposeMail works
 * out proposals, merged bodies and journal texts. Attachments are files in one temporary folder,
 * and the list on screen only mirrors it. Sending reads the body through a callback and goes on in
 * poursuivreEnvoi; m_envoi refuses a second send and a closing until it ends. Closing with unsent
 * work goes through EditionEnCours, QuestionSortie and EnregistrerEdition, which keeps a draft.
 */
#include "compose/formenvoimail.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/conversions.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "compose/barreformat.h"
#include "compose/composeregles.h"
#include "compose/formnewmodeles.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "documents/commandesediteur.h"
#include "documents/editeurhtml.h"
#include "documents/modeles.h"
#include "events/vuesevenements.h"
#include "mail/modemails.h"
#include "ui/controles.h"

namespace {

// Must stay equal to the name given to the screen registry in EnregistrerEcrans, as the window is
// unloaded under it.
const QString kComposeurNom = QStringLiteral("FormEnvoiMail");
const QString kComposeurBrouillon =
    QStringLiteral("Ce message n'a pas été envoyé. Souhaitez-vous le garder en brouillon ?");
const QString kComposeurResteOuvert = QStringLiteral(
    "Le brouillon n'a pas été gardé : le message reste ouvert dans cette fenêtre, tel que vous "
    "l'avez écrit.");
const QString kComposeurDroits =
    QStringLiteral("Vous n'avez pas les habilitations suffisantes pour accéder à cette fonction");

struct BoutonComposeur {
  const char *texte;
  QStyle::StandardPixmap icone;
};
// A row's position is the index ImageBouton_Click receives: 0 sends, 1 replies, 2 joins files, 3
// inserts the signature, 4 opens the templates, 5 the mail server settings. Moving a row means
// moving its case too.
const BoutonComposeur kBoutonsComposeur[] = {
    {"Envoyer", QStyle::SP_ArrowForward},       {"Répondre", QStyle::SP_ArrowBack},
    {"Joindre", QStyle::SP_FileIcon},           {"Signature", QStyle::SP_FileDialogDetailedView},
    {"Modèles", QStyle::SP_FileDialogListView}, {"Serveur mail", QStyle::SP_ComputerIcon}};

// The company card's value of that name ("" when the card is not loaded).
// A number the company screen shows; 0 when it shows none or is not loaded.
qint64 composeur_carte(const char *nom) {
  // A property the card does not have, or one that is no number, gives 0 as well, because an
  // invalid QVariant converts to 0.
  QWidget *fiche = Ecrans::SiCharge(ModEvenements::Vues::ecranSocietes());
  return fiche ? fiche->property(nom).toLongLong() : 0;
}

QLabel *composeur_libelle(const QString &texte, QWidget *parent) {
  auto *l = new QLabel(texte, parent);
  l->setStyleSheet(QStringLiteral("QLabel { color: #3355AA; font-weight: bold; }"));
  return l;
}

QLineEdit *composeur_champ(const char *nom, QWidget *parent) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(nom));
  return e;
}

// Keeps local files only. A web link dragged from a browser gives an empty list, and so does
// missing data; eventFilter then does not take the drag.
QStringList composeur_fichiersMime(const QMimeData *donnees) {
  QStringList l;
  if (!donnees || !donnees->hasUrls()) return l;
  for (const QUrl &u : donnees->urls())
    if (u.isLocalFile()) l << u.toLocalFile();
  return l;
}

}  // namespace

// One function shared by all composers and replaceable through the reference. A cancelled dialog
// returns an empty list, for which AjouterFichiers does nothing.
std::function<QStringList(const QString &)> &FormEnvoiMail::choisirFichiers() {
  static std::function<QStringList(const QString &)> f = [](const QString &dossier) {
    return QFileDialog::getOpenFileNames(Systeme::FenetreDemandeuse(),
                                         QStringLiteral("Sélection d'une pièce jointe"), dossier,
                                         QStringLiteral("Fichiers (*.*)"));
  };
  return f;
}

// The order matters: ouvrir fills the widgets that construire creates. It also empties the
// attachment folder, so files for a new message can only be added once the constructor has
// returned.
FormEnvoiMail::FormEnvoiMail(QWidget *parent) : QWidget(parent) {
  setObjectName(kComposeurNom);
  setWindowTitle(QStringLiteral("Message"));
  construire();
  placer();
  ouvrir();
}

FormEnvoiMail::~FormEnvoiMail() = default;

// --- layout --------------------------------------------------------------------------------------

void FormEnvoiMail::construire() {
  auto *tout = new QVBoxLayout(this);
  tout->setContentsMargins(8, 6, 8, 8);
  tout->setSpacing(6);

  // The action bar.
  auto *barre = new QHBoxLayout;
  barre->setSpacing(4);
  for (int i = 0; i < 6; ++i) {
    auto *b = new QToolButton(this);
    b->setObjectName(QStringLiteral("ImageBouton%1").arg(i));
    b->setText(QString::fromUtf8(kBoutonsComposeur[i].texte));
    b->setIcon(style()->standardIcon(kBoutonsComposeur[i].icone));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setMinimumHeight(30);
    ImageBouton[std::size_t(i)] = b;
    connect(b, &QToolButton::clicked, this, [this, i] { ImageBouton_Click(i); });
    // The stretch before the last button pushes the server settings to the right end of the bar.
    if (i == 5) barre->addStretch();
    barre->addWidget(b);
  }
  tout->addLayout(barre);

  // Sender, recipients, subject and options.
  auto *adresses = new NouveauCadre(this);
  adresses->setObjectName(QStringLiteral("CadreAdresses"));
  auto *ha = new QHBoxLayout(adresses);
  ha->setContentsMargins(12, 10, 12, 8);
  auto *g = new QGridLayout;
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(4);
  Emetteur = composeur_champ("Emetteur", adresses);
  Destinataire = composeur_champ("Destinataire", adresses);
  Copie = composeur_champ("Copie", adresses);
  CopieI = composeur_champ("CopieI", adresses);
  Sujet = composeur_champ("Sujet", adresses);
  UtiliserMailSoc = new QLabel(QStringLiteral("<a href=\"#\">Email société</a>"), adresses);
  UtiliserMailSoc->setObjectName(QStringLiteral("UtiliserMailSoc"));
  connect(UtiliserMailSoc, &QLabel::linkActivated, this, [this] { UtiliserMailSoc_Click(); });
  // The image number is the Champ value handed to Image1_Click, and -1 means no proposal button.
  // The subject has none, so it spans two columns; the sender leaves the last column to the
  // company link.
  const struct {
    const char *libelle;
    QLineEdit *champ;
    int image;
  } lignes[] = {{"Emetteur", Emetteur, -1},
                {"Destinataire", Destinataire, 0},
                {"En copie", Copie, 7},
                {"CCi", CopieI, 2},
                {"Objet", Sujet, -1}};
  int rangee = 0;
  for (const auto &l : lignes) {
    g->addWidget(composeur_libelle(QString::fromUtf8(l.libelle), adresses), rangee, 0);
    if (l.champ == Emetteur) {
      g->addWidget(l.champ, rangee, 1);
      g->addWidget(UtiliserMailSoc, rangee, 2);
    } else {
      g->addWidget(l.champ, rangee, 1, 1, l.image >= 0 ? 1 : 2);
    }
    if (l.image >= 0) {
      auto *b = new QToolButton(adresses);
      b->setObjectName(QStringLiteral("Image1_%1").arg(l.image));
      b->setText(QStringLiteral("▼"));
      b->setToolTip(QStringLiteral("Contacts de la société"));
      b->setAutoRaise(true);
      Image1.insert(l.image, b);
      connect(b, &QToolButton::clicked, this, [this, i = l.image] { Image1_Click(i); });
      g->addWidget(b, rangee, 2, Qt::AlignLeft);
    }
    ++rangee;
  }
  g->setColumnStretch(1, 1);
  ha->addLayout(g, 1);
  auto *options = new QVBoxLayout;
  options->setSpacing(2);
  HautePriorite = new QCheckBox(QStringLiteral("Message de haute priorité"), adresses);
  HautePriorite->setObjectName(QStringLiteral("HautePriorite"));
  AccuseReception = new QCheckBox(QStringLiteral("Demander un accusé de réception"), adresses);
  AccuseReception->setObjectName(QStringLiteral("AccuseReception"));
  AvisLecture = new QCheckBox(QStringLiteral("Demander un avis de lecture"), adresses);
  AvisLecture->setObjectName(QStringLiteral("AvisLecture"));
  Outlookavantenvoi = new QCheckBox(QStringLiteral("Ouvrir dans Outlook avant envoi"), adresses);
  Outlookavantenvoi->setObjectName(QStringLiteral("Outlookavantenvoi"));
  connect(Outlookavantenvoi, &QCheckBox::toggled, this,
          [this](bool coche) { m_outlookEnvoiIndirect = coche ? 1 : 0; });
  for (QCheckBox *c : {HautePriorite, AccuseReception, AvisLecture, Outlookavantenvoi})
    options->addWidget(c);
  options->addStretch();
  ha->addSpacing(16);
  ha->addLayout(options);
  tout->addWidget(adresses);

  // The editing side and the lists.
  auto *milieu = new QHBoxLayout;
  milieu->setSpacing(8);
  auto *edition = new QVBoxLayout;
  edition->setSpacing(4);
  auto *outils = new CadreBleu(this);
  outils->setObjectName(QStringLiteral("CadreBleu1"));
  auto *ho = new QHBoxLayout(outils);
  ho->setContentsMargins(12, 6, 12, 6);
  ho->setSpacing(1);
  // The order of the numbers is the order on screen, and the same numbers key MEF and reach
  // MEF_Click.
  for (const int i : {2, 4, 5, 6, 7, 9, 8, 15, 10, 31, 32, 12, 16, 13}) {
    QToolButton *b = BarreFormat::Bouton(outils, i);
    MEF.insert(i, b);
    connect(b, &QToolButton::clicked, this, [this, i] { MEF_Click(i); });
    ho->addWidget(b);
  }
  ho->addSpacing(8);
  Copier = new QLabel(QStringLiteral("<a href=\"#\">Copier</a>"), outils);
  Copier->setObjectName(QStringLiteral("Copier"));
  Coller = new QLabel(QStringLiteral("<a href=\"#\">Coller</a>"), outils);
  Coller->setObjectName(QStringLiteral("Coller"));
  connect(Copier, &QLabel::linkActivated, this, [this] { HTMLED->Copier(); });
  connect(Coller, &QLabel::linkActivated, this, [this] { HTMLED->Coller(); });
  ho->addWidget(Copier);
  ho->addSpacing(6);
  ho->addWidget(Coller);
  ho->addStretch(1);
  edition->addWidget(outils);
  auto *blanc = new CadreBlanc(this);
  blanc->setObjectName(QStringLiteral("CadreBlanc1"));
  auto *hb = new QHBoxLayout(blanc);
  hb->setContentsMargins(9, 9, 9, 9);
  HTMLED = new EditeurHtml(kComposeurNom, blanc);
  HTMLED->setObjectName(QStringLiteral("EditeurHTML"));
  hb->addWidget(HTMLED);
  edition->addWidget(blanc, 1);
  milieu->addLayout(edition, 1);

  auto *droite = new QVBoxLayout;
  droite->setSpacing(6);
  auto *cadreModeles = new CadreBleu(QStringLiteral("Modèles de messages"), this);
  cadreModeles->setObjectName(QStringLiteral("CadreModeles"));
  auto *vm = new QVBoxLayout(cadreModeles);
  vm->setContentsMargins(12, 34, 12, 10);
  // The template chosen, over the list it was chosen from: beside the editor's tools, a narrow
  // screen left its name a few pixels.
  auto *modele = new QHBoxLayout;
  modele->addWidget(composeur_libelle(QStringLiteral("Modèle"), cadreModeles));
  Text1 = composeur_champ("Text1", cadreModeles);
  Text1->setReadOnly(true);
  modele->addWidget(Text1, 1);
  vm->addLayout(modele);
  ListeModeles = new QListWidget(cadreModeles);
  ListeModeles->setObjectName(QStringLiteral("ListeModeles"));
  vm->addWidget(ListeModeles);
  // Bound to the click and not to the selection: moving through the list with the arrow keys
  // merges nothing, and clicking the current row merges it again.
  connect(ListeModeles, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { ListeModeles_Click(i); });
  droite->addWidget(cadreModeles, 3);
  auto *cadrePJ =
      new CadreBleu(QStringLiteral("Documents joints (Copier-Coller ou parcourir)"), this);
  cadrePJ->setObjectName(QStringLiteral("CadrePJ"));
  auto *vp = new QVBoxLayout(cadrePJ);
  vp->setContentsMargins(12, 34, 12, 10);
  File1 = new QListWidget(cadrePJ);
  File1->setObjectName(QStringLiteral("File1"));
  File1->setAcceptDrops(true);
  File1->viewport()->setAcceptDrops(true);
  File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  File1->setToolTip(
      QStringLiteral("Glissez ou collez des fichiers ici ; Suppr retire la pièce "
                     "jointe choisie"));
  // Drops arrive at the viewport and keys at the list itself, so the filter has to watch both.
  File1->installEventFilter(this);
  File1->viewport()->installEventFilter(this);
  vp->addWidget(File1);
  AjouterPJ = new QPushButton(QStringLiteral("Parcourir..."), cadrePJ);
  AjouterPJ->setObjectName(QStringLiteral("AjouterPJ"));
  connect(AjouterPJ, &QPushButton::clicked, this, [this] { AjouterPJ_Click(); });
  vp->addWidget(AjouterPJ, 0, Qt::AlignRight);
  droite->addWidget(cadrePJ, 2);
  auto *colonne = new QWidget(this);
  colonne->setFixedWidth(300);
  colonne->setLayout(droite);
  droite->setContentsMargins(0, 0, 0, 0);
  milieu->addWidget(colonne);
  tout->addLayout(milieu, 1);

  // The proposal lists open over the window, under their field.
  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  List1->hide();
  connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem *i) { List1_Click(i); });
  List2 = new QListWidget(this);
  List2->setObjectName(QStringLiteral("List2"));
  List2->hide();
  // itemChanged also fires for ticks set by code. m_cochesAuto tells those apart from the user's.
  connect(List2, &QListWidget::itemChanged, this, [this](QListWidgetItem *i) { List2_Change(i); });
  for (QListWidget *l : {List1, List2})
    l->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid #3355AA; }"));
}

void FormEnvoiMail::placer() {
  // The main window's size less a margin, centred on it, within a 1366 x 768 screen.
  int largeur = 1280, hauteur = 700;
  QWidget *principaleFenetre = Systeme::FenetrePrincipale();
  if (principaleFenetre && principaleFenetre->isVisible()) {
    // The integer divisions give 133 and 66. A main window of 1366 x 768 gives 1233 x 702, while
    // one of 1920 x 1080 would give 1787 x 1014 and is cut to 1300 x 720. Without a visible main
    // window the size stays 1280 x 700 and the position is left to the system.
    largeur = std::clamp(principaleFenetre->width() - 2000 / 15, 900, 1300);
    hauteur = std::clamp(principaleFenetre->height() - 1000 / 15, 600, 720);
  }
  resize(largeur, hauteur);
  if (principaleFenetre && principaleFenetre->isVisible()) {
    const QPoint centre = principaleFenetre->geometry().center();
    move(centre.x() - largeur / 2, centre.y() - hauteur / 2);
  }
}

// Brings a fresh window to its starting state from the stored settings and the company card. It
// runs once, from the constructor.
void FormEnvoiMail::ouvrir() {
  const double typeEnvoi =
      TraitementChaines::NombreEnTete(Parametres::Valeur(QStringLiteral("TypeEnvoi")));
  Outlookavantenvoi->setVisible(typeEnvoi == 0 && principale().EnvoiDirectOutlook == 1);
  m_outlookEnvoiIndirect = 0;
  // With this type the priority and the delivery receipt cannot be ticked, so they reach the send
  // as unticked. The reading notice stays available.
  if (typeEnvoi == 1) {
    HautePriorite->setEnabled(false);
    AccuseReception->setEnabled(false);
  }
  HTMLED->Charger(ComposeMail::PageOuverture(Parametres::Valeur(QStringLiteral("MaSignature"))));
  UtiliserMailSoc->setVisible(!Parametres::Valeur(QStringLiteral("EmailSociete")).isEmpty());
  // A value of -1 stands for none given and is replaced by the card's number, which is 0 when no
  // card is loaded. Other values are kept.
  if (m_numSoc == -1) m_numSoc = composeur_carte("Num");
  if (m_numContact == -1) m_numContact = composeur_carte("NumContact");
  // Envoyer sends all that the folder holds, so files left by an earlier message would go out with
  // this one. The message appears only when a file could not be deleted.
  if (!ComposeMail::FichiersPJ().isEmpty() && !ComposeMail::ViderPJ())
    Systeme::AfficherMessage(QStringLiteral("Problème de gestion du dossier temporaire"));
  File1_Refresh();
  Copie->clear();
  CopieI->clear();
  m_tousCopie = m_tousCopieI = false;
  Emetteur->setText(ComposeMail::EmetteurOuverture());
  m_dernierBouton = -1;
  InitListe();
}

// --- fields --------------------------------------------------------------------------------------

QString FormEnvoiMail::emetteur() const {
  return Emetteur->text();
}
void FormEnvoiMail::setEmetteur(const QString &t) {
  Emetteur->setText(t);
}
QString FormEnvoiMail::destinataire() const {
  return Destinataire->text();
}
// QLineEdit::setText clears the field's modified mark. An addressee set by code is therefore not
// counted by EditionEnCours as the user's work; only typing is.
void FormEnvoiMail::setDestinataire(const QString &t) {
  Destinataire->setText(t);
}
QString FormEnvoiMail::copie() const {
  return Copie->text();
}
void FormEnvoiMail::setCopie(const QString &t) {
  Copie->setText(t);
}
QString FormEnvoiMail::copieI() const {
  return CopieI->text();
}
void FormEnvoiMail::setCopieI(const QString &t) {
  CopieI->setText(t);
}
QString FormEnvoiMail::sujet() const {
  return Sujet->text();
}
void FormEnvoiMail::setSujet(const QString &t) {
  Sujet->setText(t);
}
// m_envoi covers the whole send, the wait for the server included, and m_attente the body reads
// that have not come back.
bool FormEnvoiMail::occupe() const {
  return m_envoi || m_attente > 0 || HTMLED->occupe();
}

// --- opening a new message -----------------------------------------------------------------------

void FormEnvoiMail::AfficherRepondre() {
  // A reply starts without the attachments of the message it answers. The list is refreshed after
  // the deletion because it shows the folder's content.
  ComposeMail::ViderPJ();
  File1_Refresh();
  InitListe();
  const QString emetteurUtilisateur = ComposeMail::EmetteurUtilisateur();
  // Without an address of the user the sender field keeps its text. The user is offered the
  // settings, and only the answer 1 opens them.
  if (emetteurUtilisateur.isEmpty()) {
    if (Systeme::AfficherMessage(
            QStringLiteral("Vous n'avez pas renseigné votre e-mail pour pouvoir émettre et "
                           "recevoir des Messages. Souhaitez-vos le faire maintenant ?"),
            true) == 1)
      Ecrans::AfficherParam(1);
    return;
  }
  Emetteur->setText(emetteurUtilisateur);
}

void FormEnvoiMail::InitListe() {
  // Filled once for the life of the window. A later call must not rebuild the rows, as that would
  // lose the current one, whose name poursuivreEnvoi hands to the process it starts.
  if (ListeModeles->count() > 0) return;
  for (const ComposeMail::LigneModele &l :
       ComposeMail::LignesModeles(ComposeMail::NomsModelesEmail())) {
    auto *i = new QListWidgetItem(l.texte, ListeModeles);
    if (l.titre) {
      QFont f = i->font();
      f.setBold(true);
      i->setFont(f);
      i->setForeground(QColor(0x33, 0x55, 0xAA));
    }
  }
}

void FormEnvoiMail::UtiliserMailSoc_Click() {
  Emetteur->setText(ComposeMail::EmetteurSociete());
}

// --- recipients
// ------------------------------------------------------------------------------------

void FormEnvoiMail::placerSous(QListWidget *liste, QWidget *champ) {
  // The lists are children of the window and in no layout, so the field's lower left corner is
  // converted to the window's coordinates. A field narrower than 320 still gets a list of 320,
  // which is raised above its neighbours.
  const QPoint bas = champ->mapTo(this, QPoint(0, champ->height()));
  liste->setGeometry(bas.x(), bas.y(), std::max(champ->width(), 320), 150);
  liste->raise();
}

void FormEnvoiMail::Image1_Click(int index) {
  // Noted before anything changes, because the last lines turn the visibility round and Proposer
  // needs to know whether the copy list was open. Both copy fields share List2: while it is open,
  // the button of either one closes it.
  const bool liste1Ouverte = List1->isVisible(), liste2Ouverte = List2->isVisible();
  const auto champ = ComposeMail::Champ(index);
  QLineEdit *sous = index == 0 ? Destinataire : index == 7 ? Copie : CopieI;
  placerSous(index == 0 ? List1 : List2, sous);
  List1->clear();
  // Clearing, making a row checkable and ticking it can all emit itemChanged. Without the mark,
  // List2_Change would rewrite the field from a half-filled list.
  m_cochesAuto = true;
  List2->clear();
  m_tousCopie = m_tousCopieI = false;
  // The contacts are those of the company on the card at the moment of the click, not of m_numSoc.
  // The number 0 means no company and gives an empty list.
  const qint64 numCarte = composeur_carte("Num");
  const QList<ComposeMail::ContactMail> contacts =
      numCarte == 0 ? QList<ComposeMail::ContactMail>() : ComposeMail::ContactsSociete(numCarte);
  const ComposeMail::Proposition p = ComposeMail::Proposer(
      champ, contacts, Destinataire->text(), Copie->text(), CopieI->text(), liste2Ouverte);
  if (index == 0) {
    for (const ComposeMail::EntreeProposee &e : p.entrees) List1->addItem(e.texte);
  } else {
    // List2_Change has only the list to go by, so the field it serves is remembered here.
    m_champListe2 = index;
    for (const ComposeMail::EntreeProposee &e : p.entrees) {
      auto *i = new QListWidgetItem(e.texte, List2);
      i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
      i->setCheckState(e.cochee ? Qt::Checked : Qt::Unchecked);
    }
    (index == 7 ? m_tousCopie : m_tousCopieI) = p.drapeau;
  }
  m_cochesAuto = false;
  if (index == 0)
    List1->setVisible(!liste1Ouverte);
  else
    List2->setVisible(!liste2Ouverte);
}

// The chosen entry replaces the whole field: a message takes one addressee from this list, the
// others being ticked in the copy lists.
void FormEnvoiMail::List1_Click(QListWidgetItem *item) {
  if (!item) return;
  Destinataire->setText(item->text());
  List1->hide();
}

// Hands the ticks, with the user's change already in them, to Cocher, then shows the ticks it
// returns and writes the field's new text. The ticks set here are marked as automatic, otherwise
// each one would call this method again.
void FormEnvoiMail::List2_Change(QListWidgetItem *item) {
  if (m_cochesAuto || !item) return;
  QStringList textes;
  QList<bool> coches;
  for (int i = 0; i < List2->count(); ++i) {
    textes << List2->item(i)->text();
    coches << (List2->item(i)->checkState() == Qt::Checked);
  }
  // A reference to the flag of the field being served: the new value goes straight back to that
  // field and the other one keeps its own.
  bool &drapeau = m_champListe2 == 7 ? m_tousCopie : m_tousCopieI;
  const ComposeMail::ApresCoche r = ComposeMail::Cocher(textes, coches, List2->row(item), drapeau);
  drapeau = r.drapeau;
  m_cochesAuto = true;
  for (int i = 0; i < List2->count() && i < r.coches.size(); ++i)
    List2->item(i)->setCheckState(r.coches.at(i) ? Qt::Checked : Qt::Unchecked);
  m_cochesAuto = false;
  (m_champListe2 == 7 ? Copie : CopieI)->setText(r.champ);
}

// --- templates
// ---------------------------------------------------------------------------------------

void FormEnvoiMail::ListeModeles_Click(QListWidgetItem *item) {
  if (!item || !item->text().startsWith(QStringLiteral("   "))) return;  // a heading
  List1->hide();
  // Rows of templates carry leading blanks that headings lack, so "        Relance" is taken as
  // the template "Relance".
  Text1->setText(item->text().trimmed());
  AfficherModele(Text1->text());
}

// Merges for the company and contact settled when the window opened, not for those the card shows
// now. The name and first name that come back are kept in m_nom and m_prenom and passed to the
// next merge.
void FormEnvoiMail::AfficherModele(const QString &NomModele) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::optional<ComposeMail::ModeleCharge> m = ComposeMail::ChargerModele(
      NomModele, m_numSoc, m_numContact, Destinataire->text(), m_nom, m_prenom,
      Systeme::QuestionParMessage(), Systeme::AnnonceParMessage());
  // Restored before the question about a missing template, which would otherwise show under the
  // wait cursor.
  QApplication::restoreOverrideCursor();
  if (!m) {
    QString nom = NomModele;
    nom.remove(QStringLiteral("\r\n"));
    if (Systeme::AfficherMessage(QStringLiteral("Le modèle ") + NomModele +
                                     QStringLiteral(" n'existe pas. Souhaitez vous le créer "
                                                    "maintenant ?"),
                                 true) == 1) {
      Systeme::OuvrirModeles(QString());
      if (auto *editeur = Ecrans::Ecran<FormNewModeles>(QStringLiteral("FormNewModeles"))) {
        editeur->Evidence(QStringLiteral("E-mails"));
        editeur->setModele(nom);
      }
    }
    // The composer is hidden whichever answer was given, and its subject and body are left as they
    // were.
    hide();
    return;
  }
  Sujet->setText(m->sujet);
  m_nom = m->nom;
  m_prenom = m->prenom;
  // Replaces the whole body, what the user had already typed included.
  HTMLED->Charger(m->corps);
}

void FormEnvoiMail::AfficherCorps(const QString &html) {
  HTMLED->Charger(html);
}

// Returns false before touching a field when the text is not a draft's. A draft without a sender
// leaves the present one in place.
bool FormEnvoiMail::ReprendreBrouillon(const QString &detail) {
  const std::optional<ComposeMail::Brouillon> b = ComposeMail::LireBrouillon(detail);
  if (!b) return false;
  if (!b->emetteur.isEmpty()) setEmetteur(b->emetteur);
  setDestinataire(b->destinataire);
  setCopie(b->copie);
  setCopieI(b->copieCachee);
  setSujet(b->sujet);
  // The text is escaped first, otherwise the breaks added next would be escaped too and shown as
  // text. CR LF is replaced before a lone LF: "a", CR LF, "b" gives one break and no stray CR.
  QString html = b->texte.toHtmlEscaped();
  html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
  html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
  AfficherCorps(QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>"));
  return true;
}

// --- editing
// ----------------------------------------------------------------------------------------

void FormEnvoiMail::LireContenu(std::function<void(const QString &)> rappel) {
  // Counted for occupe until the editor answers. If the window is gone by then, the weak pointer
  // is null and the callback is not run.
  ++m_attente;
  QPointer<FormEnvoiMail> moi(this);
  HTMLED->Lire([moi, rappel](const QString &html) {
    if (!moi) return;
    // Lowered before the callback and not after it, since the callback may unload the window, as
    // the end of a send does.
    --moi->m_attente;
    rappel(html);
  });
}

void FormEnvoiMail::MEF_Click(int index) {
  // True means a formatting button, already applied. Only button 13 is left for the switch: it
  // opens the template named in Text1 for those who hold right 8.
  if (BarreFormat::Appliquer(HTMLED, index)) return;
  switch (index) {
    case 13: {
      if (!Fonctionnel::Droit(8)) {
        Systeme::AfficherMessage(kComposeurDroits);
        return;
      }
      const QString nom = Text1->text();
      Systeme::OuvrirModeles(QString());
      if (auto *editeur = Ecrans::Ecran<FormNewModeles>(QStringLiteral("FormNewModeles"))) {
        editeur->SelectionnerModele(nom);
        editeur->setModele(nom);
        editeur->AfficherModele();
      }
      // The composer stays behind the editor with the message being written: closing the
      // editor brings the user back to it.
      break;
    }
    default:
      break;
  }
}

void FormEnvoiMail::InsererSignature() {
  const QString signature = Parametres::Valeur(QStringLiteral("MaSignature"));
  // No signature is stored: the user is offered the settings and nothing is inserted, whatever the
  // answer.
  if (signature.isEmpty()) {
    if (Systeme::AfficherMessage(QStringLiteral("Vous n'avez pas défini de signature. "
                                                "Souhaitez-vous le faire maintenant ?"),
                                 true) == 1)
      Ecrans::AfficherParam(1);
    return;
  }
  HTMLED->InsererTexte(ComposeMail::TexteSignature(signature));
}

void FormEnvoiMail::Repondre_Click() {
  // Taken at the click because the body arrives later and the fields are rewritten then. The
  // header of the quoted message needs the old values, and the old sender becomes the addressee.
  const QString emetteurAvant = Emetteur->text(), destinataireAvant = Destinataire->text(),
                sujetAvant = Sujet->text();
  QPointer<FormEnvoiMail> moi(this);
  LireContenu([moi, emetteurAvant, destinataireAvant, sujetAvant](const QString &corps) {
    if (!moi) return;
    moi->HTMLED->Charger(
        ComposeMail::PageReponse(emetteurAvant, destinataireAvant, sujetAvant, corps));
    moi->Destinataire->setText(emetteurAvant);
    moi->HTMLED->setFocus();
    // The prefix is added without a blank: "Offre" becomes "Re:Offre".
    moi->Sujet->setText(QStringLiteral("Re:") + sujetAvant);
    // Comes last because it replaces the sender by the user's own address, the former sender being
    // by then the addressee. It also empties the attachment folder.
    moi->AfficherRepondre();
  });
}

// --- attachments
// -------------------------------------------------------------------------------------

void FormEnvoiMail::File1_Refresh() {
  // The rows are rebuilt from the folder. Each shows the bare file name and keeps the full path
  // under UserRole, which the Delete key uses.
  File1->clear();
  for (const QString &f : ComposeMail::FichiersPJ()) {
    auto *i = new QListWidgetItem(QFileInfo(f).fileName(), File1);
    i->setData(Qt::UserRole, f);
    i->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  }
}

// Returns the number of files copied, not of rows. Of three paths with one missing file the result
// is 2; two files with the same name count as 2 but leave one row, the second having replaced the
// first.
int FormEnvoiMail::AjouterFichiers(const QStringList &chemins) {
  int n = 0;
  for (const QString &c : chemins) {
    if (c.trimmed().isEmpty()) continue;
    if (!ComposeMail::AjouterPJ(c).isEmpty()) ++n;
    File1_Refresh();
  }
  return n;
}

void FormEnvoiMail::AjouterPJ_Click() {
  AjouterFichiers(choisirFichiers()(ComposeMail::DossierInitialPJ(m_numSoc)));
}

bool FormEnvoiMail::eventFilter(QObject *objet, QEvent *e) {
  if (objet == File1 || objet == File1->viewport()) {
    switch (e->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // The enter and move events both derive from QDropEvent, so one cast serves. The moves
        // have to be accepted as well as the entry, or the drop would not be delivered.
        auto *d = static_cast<QDropEvent *>(e);
        if (!composeur_fichiersMime(d->mimeData()).isEmpty()) {
          d->setDropAction(Qt::CopyAction);
          d->accept();
          // Returning true keeps the list's own drag handling from seeing the event and refusing
          // it.
          return true;
        }
        break;
      }
      case QEvent::Drop: {
        auto *d = static_cast<QDropEvent *>(e);
        AjouterFichiers(composeur_fichiersMime(d->mimeData()));
        d->setDropAction(Qt::CopyAction);
        d->accept();
        return true;
      }
      case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->matches(QKeySequence::Paste)) {
          // The clipboard's files come as one text with a line per path. Empty lines are skipped,
          // so a clipboard without files adds nothing.
          AjouterFichiers(ClipBoardFiles::FichiersPressePapier(QStringLiteral("\n"))
                              .split(QLatin1Char('\n'), Qt::SkipEmptyParts));
          return true;
        }
        if (k->key() == Qt::Key_Delete) {
          // Deletes the copies in the attachment folder; the files they were made from stay. The
          // list is rebuilt only after the loop, since clearing it destroys the items being
          // walked.
          for (QListWidgetItem *i : File1->selectedItems())
            QFile::remove(i->data(Qt::UserRole).toString());
          File1_Refresh();
          return true;
        }
        break;
      }
      default:
        break;
    }
  }
  return QWidget::eventFilter(objet, e);
}

// --- action bar
// ---------------------------------------------------------------------------------------

void FormEnvoiMail::ImageBouton_Click(int Index) {
  switch (Index) {
    case 0:
      Envoyer();
      break;
    case 1:
      Repondre_Click();
      break;
    case 2:
      AjouterPJ_Click();
      break;
    case 3:
      InsererSignature();
      break;
    case 4:
      // Needs the same right as button 13 of the toolbar, but opens the editor without choosing a
      // template in it.
      if (!Fonctionnel::Droit(8)) {
        Systeme::AfficherMessage(kComposeurDroits);
        return;
      }
      // The composer stays behind the editor with the message being written.
      Systeme::OuvrirModeles(QString());
      break;
    case 5:
      Ecrans::AfficherParam(9);
      break;
    default:
      break;
  }
}

// --- sending
// ------------------------------------------------------------------------------------------

void FormEnvoiMail::Envoyer() {
  // The body read and the server's answer let events run: a second click waits its turn.
  if (m_envoi) return;
  // Set before the read starts and cleared by finir in poursuivreEnvoi. The wait cursor follows
  // the same path.
  m_envoi = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  File1_Refresh();
  // The list of files is fixed at the click: one added while the body is being read does not go
  // with this message.
  const QStringList pj = ComposeMail::FichiersPJ();
  QPointer<FormEnvoiMail> moi(this);
  LireContenu([moi, pj](const QString &corps) {
    if (moi) moi->poursuivreEnvoi(corps, pj);
  });
}

// Second half of a send: tidies the fields, sends, files the message, copies its attachments,
// starts the process for its template and closes the window. A failure before or during the send
// leaves the window open with m_envoiEchoue set, so that closing it offers a draft.
void FormEnvoiMail::poursuivreEnvoi(const QString &corpsLu, const QStringList &pj) {
  QPointer<FormEnvoiMail> moi(this);
  // Undoes what Envoyer set and must run once on each way out, as override cursors are stacked. It
  // holds a weak pointer because the window may be gone when it runs.
  auto finir = [moi] {
    QApplication::restoreOverrideCursor();
    if (moi) moi->m_envoi = false;
  };
  if (corpsLu.isEmpty()) {
    finir();
    m_envoiEchoue = true;
    Systeme::AfficherMessage(QStringLiteral("Erreur lors de l'envoi"));
    return;
  }
  QString corps = corpsLu;
  // Only the typographic apostrophe after an "l" is changed: "l’offre" becomes "l'offre",
  // "d’offre" stays. The plain text is made from the changed body, so both versions agree.
  corps.replace(QStringLiteral("l\u2019"), QStringLiteral("l'"));
  // The separators are changed in the fields themselves, so the mail, the journal text and a draft
  // kept after a failure show the same list.
  Copie->setText(Copie->text().replace(QLatin1Char(';'), QLatin1Char(',')));
  CopieI->setText(CopieI->text().replace(QLatin1Char(';'), QLatin1Char(',')));
  const QString texte = Systeme::HtmlVersTexte(corps);
  const bool envoye = Systeme::Afficher(ModEmails::EnvoyerMail(
      Emetteur->text(), Destinataire->text(), Copie->text(), CopieI->text(), Sujet->text(), texte,
      corps, pj, HautePriorite->isChecked(), 0, 0, AccuseReception->isChecked(),
      AvisLecture->isChecked(), Systeme::AnnonceParMessage()));
  // Events run during the send, and the window may have been destroyed meanwhile. Only the cursor
  // is restored then, as no member may be touched any more.
  if (!moi) {
    QApplication::restoreOverrideCursor();
    return;
  }
  if (!envoye) {
    // The send path told why; the message stays to be sent again or kept as a draft.
    m_envoiEchoue = true;
    finir();
    return;
  }
  m_envoiEchoue = false;

  // Sent, or handed to the desktop mail client (filed as such): from here on every step passes
  // over its failure and the composer closes.
  const QString detail =
      ComposeMail::TexteJournal(Destinataire->text(), Sujet->text(), Copie->text(), CopieI->text(),
                                pj, texte, ModEmails::DernierEnvoiRemisAuClient());
  const qint64 numCarte = composeur_carte("Num");
  // The company is settled here for all the steps below. With m_numSoc at 0 and the card on 42 it
  // becomes 42, so the card's follow-up is refreshed too; with m_sansSociete it becomes -1 and the
  // card is left alone.
  m_numSoc = ComposeMail::SocieteDeClassement(m_numSoc, numCarte, m_sansSociete);
  ComposeMail::ClasserEnvoi(m_numSoc, principale().Utilisateur, detail, Horloge::maintenant());
  hide();
  if (numCarte != 0 && m_numSoc == numCarte) ModEvenements::Vues::initSuivi();
  ModEvenements::Vues::candidat(m_numSoc);
  // The paths point into the temporary folder, which the next composer empties when it opens, so
  // the copy is made before this window goes.
  ComposeMail::CopierPJSociete(m_numSoc, pj, Systeme::AnnonceParMessage());
  // The process gets a contact only when the contact window is visible. One that is loaded but
  // hidden leaves 0.
  qint64 contact = 0;
  if (Systeme::FeuilleVisible(QStringLiteral("FormContact")))
    if (QWidget *fiche = Systeme::FeuilleChargee(QStringLiteral("FormContact")))
      contact = fiche->property("Num").toLongLong();
  const QListWidgetItem *choisi = ListeModeles->currentItem();
  ModProcessus::LancerProcessus(ModProcessus::EmissionEmailModele, m_numSoc, contact,
                                choisi ? choisi->text().trimmed() : QString());
  // Has to come before detruire: while m_envoi is set, closeEvent refuses to close the window.
  finir();
  detruire();
}

// --- closing
// ------------------------------------------------------------------------------------------

void FormEnvoiMail::detruire() {
  // Hidden at once and unloaded later, because the callers are still running methods of this
  // window.
  hide();
  Ecrans::DechargerPlusTard(kComposeurNom, this);
}

void FormEnvoiMail::closeEvent(QCloseEvent *e) {
  // A send under way finishes first.
  if (m_envoi) {
    e->ignore();
    return;
  }
  // Closed by the user: nothing of the composer is kept, so a message being written is
  // dropped only once the user agrees.
  if (e->spontaneous()) {
    // The system's close request is refused first and the question asked after. If the user
    // agrees, detruire hides and unloads the window; if not, it simply stays.
    e->ignore();
    fermerSiAccepte();
    return;
  }
  e->accept();
  // Closed by the program and not by the user: no question is asked, and the window is still
  // unloaded.
  Ecrans::DechargerPlusTard(kComposeurNom, this);
}

void FormEnvoiMail::fermerSiAccepte() {
  // A second click on the close button while the question is on screen comes back here and must
  // not ask it twice.
  if (m_fermeture) return;
  const QScopedValueRollback garde(m_fermeture, true);
  QPointer<FormEnvoiMail> moi(this);
  const bool libre = Editions::Conclure(this);
  // The window is unloaded only if it survived the question and the answer lets it go. A draft
  // that could not be kept makes EnregistrerEdition return false.
  if (moi && libre) detruire();
}

// The order decides. A send under way or a draft already kept means nothing is left to ask about.
// A failed send then counts as work even if the user typed nothing, since fields filled by code
// are not marked as modified. The sender is not looked at, and the body is asked only when the
// four fields are untouched.
bool FormEnvoiMail::EditionEnCours() const {
  if (m_envoi || m_abandonne || m_brouillon > 0) return false;
  if (m_envoiEchoue) return true;
  for (const QLineEdit *c : {Destinataire, Copie, CopieI, Sujet})
    if (c->isModified()) return true;
  return HTMLED->ModifieAttendu();
}

QString FormEnvoiMail::QuestionSortie() const {
  return kComposeurBrouillon;
}

// Keeps the message as a draft and returns true only when it was written. The text is read by a
// call that returns it directly, since the answer decides whether the window may close.
bool FormEnvoiMail::EnregistrerEdition() {
  const QString corps = HTMLED->LireAttendu();
  const QString detail = ComposeMail::TexteBrouillon(
      Emetteur->text(), Destinataire->text(), Sujet->text(), Copie->text(), CopieI->text(),
      ComposeMail::FichiersPJ(), Systeme::HtmlVersTexte(corps));
  // Settled in a local variable by the same rule as for a sent mail, so a refused draft leaves
  // m_numSoc unchanged for a later send.
  const qint64 numSoc =
      ComposeMail::SocieteDeClassement(m_numSoc, composeur_carte("Num"), m_sansSociete);
  QString erreur;
  const qint64 num = ComposeMail::ClasserBrouillon(numSoc, principale().Utilisateur, detail,
                                                   Horloge::maintenant(), &erreur);
  if (num <= 0) {
    // The window stays open with all that was typed: nothing is lost by the refusal.
    Systeme::AfficherMessage(erreur + QStringLiteral("\n\n") + kComposeurResteOuvert);
    return false;
  }
  // A number above 0 makes EditionEnCours answer false, so the same message is not offered as a
  // draft again.
  m_brouillon = num;
  const qint64 carte = composeur_carte("Num");
  // The follow-up on the company card is refreshed only when the draft was filed on the company it
  // shows.
  if (carte != 0 && numSoc == carte) ModEvenements::Vues::initSuivi();
  // The candidate card of that company lists the draft at once too.
  ModEvenements::Vues::candidat(numSoc);
  return true;
}
