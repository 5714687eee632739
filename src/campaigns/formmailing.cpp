/*
 * Builds the campaign window and drives it: a starter prepares a new campaign and its recipients,
 * saving stores it, and a click in the campaign list loads a stored one. The fields themselves
 * hold the state: an empty Num means a campaign not yet stored, and TypeModele decides the
 * templates offered and the panels shown. Order matters, because a change of template type clears
 * the template, subject and preview, and the recipient tree is built from the fields already
 * filled. Starting, saving, loading, deleting and rebuilding the tree are refused while
 * enExecution() is true.
 */
#include "campaigns/formmailing.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "campaigns/arbredestinataires.h"
#include "campaigns/reglescampagne.h"
#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/liensfenetre.h"
#include "data/portail.h"
#include "documents/fusion.h"
#include "documents/modeles.h"
#include "ui/controles.h"
#include "ui/formvide.h"
#include "ui/pageweb.h"

using namespace ReglesCampagne;

Operation<bool(const QString &numero)> FormMailing::ComposerNumero("FormMailing::ComposerNumero");

namespace {

// The frame of the templates: while its page is hidden (no preview yet), the page's place is
// painted white, as the blank page would show it.
class formMailing_CadreApercu : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;
  // Set by construire() once the page exists; until then paintEvent() draws the plain frame.
  PageWeb *page = nullptr;

 protected:
  void paintEvent(QPaintEvent *e) override {
    QGroupBox::paintEvent(e);
    // isVisibleTo() asks whether the page itself was hidden, whatever the state of the window
    // around it. The geometry is still right for a hidden page because its size policy keeps its
    // place in the layout.
    if (page && !page->isVisibleTo(this)) QPainter(this).fillRect(page->geometry(), Qt::white);
  }
};

const QString formMailing_crlf = QStringLiteral("\r\n");
// The company screen's name in the registry.
const QString formMailing_societes = QStringLiteral("FormProspect");
// Shared by the starters, the saving and the deletion, which all refuse during a run.
const QString formMailing_enCours = QStringLiteral(
    "Une campagne est en cours d'exécution : arrêtez-la avant de modifier les campagnes.");

// Fields are read-only unless asked otherwise: the sender, the subject and the quick entry are the
// ones the user types in.
QLineEdit *formMailing_champ(QWidget *parent, const char *nom, bool lectureSeule = true) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(nom));
  e->setReadOnly(lectureSeule);
  return e;
}

// The "#" target leads nowhere: it makes the label emit linkActivated, which construire() connects
// to the command. `texte` is inserted as rich text without escaping, so it must hold no raw "<" or
// "&".
QLabel *formMailing_lien(QWidget *parent, const QString &texte, const char *nom) {
  auto *l = new QLabel(
      QStringLiteral("<a href=\"#\" style=\"color:#3355CC\">") + texte + QStringLiteral("</a>"),
      parent);
  l->setObjectName(QLatin1String(nom));
  l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  return l;
}

QLabel *formMailing_titre(QWidget *parent, const QString &texte) {
  auto *l = new QLabel(texte, parent);
  l->setStyleSheet(QStringLiteral("font-weight:bold; color:#3355CC;"));
  return l;
}

BoutonZel *formMailing_bouton(QWidget *parent, const QString &libelle, const char *nom) {
  auto *b = new BoutonZel(libelle, parent);
  b->setObjectName(QLatin1String(nom));
  b->setMinimumHeight(24);
  return b;
}

// The dull copy of a picture: greyed, washed towards white and faded.
QImage formMailing_terne(const QImage &source) {
  // In this format the colours are not multiplied by the alpha, so the grey and the transparency
  // can be changed independently.
  QImage img = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto *ligne = reinterpret_cast<QRgb *>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = ligne[x];
      // One part of the pixel's grey to two parts of the light grey 235: black (0) becomes 156 and
      // white (255) becomes 241. The alpha falls to three fifths, 255 giving 153.
      const int gris = (qGray(c) + 2 * 235) / 3;
      ligne[x] = qRgba(gris, gris, gris, qAlpha(c) * 3 / 5);
    }
  }
  // The source is left as it was: scanLine() detaches the copy before the pixels are written.
  return img;
}

// The hover copy of a kind icon: the picture on a light blue rounded patch.
QImage formMailing_survol(const QImage &source) {
  QImage img(source.size(), QImage::Format_ARGB32_Premultiplied);
  // The same ratio as the source, so that both pictures are drawn at one scale on a high-density
  // screen.
  img.setDevicePixelRatio(source.devicePixelRatio());
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(0x33, 0x55, 0xCC));
  p.setBrush(QColor(0xC8, 0xD8, 0xFF));
  // Painting uses logical units: a 48-pixel picture of ratio 2 gives a frame of 24 by 24. The
  // half-unit inset below keeps the one-unit outline from being cut at the edges.
  const QRectF cadre = QRectF(QPointF(0, 0), QSizeF(source.size()) / source.devicePixelRatio());
  p.drawRoundedRect(cadre.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  p.drawImage(QPointF(0, 0), source);
  // The painter must let go of the image before it is returned.
  p.end();
  return img;
}

// The pictures of a button in its three states: the normal picture, the one shown while the
// pointer is over it (an auto-raised button draws its Active picture) and the disabled one.
QIcon formMailing_etats(const QIcon &base, QImage (*normale)(const QImage &),
                        QImage (*survolee)(const QImage &)) {
  // A null function leaves the picture as it is for that state. Four sizes are prepared so that
  // the style finds one near the size it draws.
  QIcon icone;
  for (int cote : {16, 24, 32, 48}) {
    const QImage img = base.pixmap(QSize(cote, cote)).toImage();
    if (img.isNull()) continue;
    icone.addPixmap(QPixmap::fromImage(normale ? normale(img) : img), QIcon::Normal);
    icone.addPixmap(QPixmap::fromImage(survolee ? survolee(img) : img), QIcon::Active);
    // Dulled twice, to stand apart from a normal picture that was dulled once: black goes to 156,
    // then 208, and a full alpha of 255 to 153, then 91.
    icone.addPixmap(QPixmap::fromImage(formMailing_terne(formMailing_terne(img))), QIcon::Disabled);
  }
  return icone;
}

QToolButton *formMailing_commande(QWidget *parent, const QString &texte, QStyle::StandardPixmap p,
                                  const char *nom) {
  auto *b = new QToolButton(parent);
  b->setObjectName(QLatin1String(nom));
  b->setText(texte);
  b->setToolTip(texte);
  // Dull until the pointer comes over it, bright under the pointer.
  b->setIcon(formMailing_etats(parent->style()->standardIcon(p), formMailing_terne, nullptr));
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Needed for the bright picture under the pointer: it is stored as the Active one.
  b->setAutoRaise(true);
  return b;
}

// The count a list screen shows in its label NbContacts ("1234 occurences"), 0 when absent.
int formMailing_compteur(const QString &ecran) {
  QWidget *w = Ecrans::SiCharge(ecran);
  const auto *l = w ? w->findChild<QLabel *>(QStringLiteral("NbContacts")) : nullptr;
  // With the list screen not loaded, the 0 stays under the limit in demarrer(), so the recipients
  // are built without asking for a filter.
  return l ? int(TraitementChaines::NombreEnTete(l->text().trimmed())) : 0;
}

}  // namespace

// Hands out a reference to one sender shared by all windows and made at the first call. Assigning
// to it replaces the way mails are sent for the whole program.
ExecutionCampagne::Envoi &FormMailing::envoi() {
  static ExecutionCampagne::Envoi e = ExecutionCampagne::EnvoiProgramme();
  return e;
}

FormMailing::FormMailing(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormMailing"));
  setWindowTitle(QStringLiteral("Campagnes de communication"));
  Systeme::InitFeuille(this);
  // The blank cover hides the building of the window.
  FormVide::Charger();
  // The widgets must exist before the lines that follow, which write to the preview and the
  // campaign list.
  construire();
  // Loading starts no campaign: the fields stay empty until a starter or the list fills them.
  WebBrowser1->Vider();
  MenuSurvole = -1;
  // Lets the pending layout and paint events run while the cover still hides the window; without
  // it the window would be seen taking shape.
  QApplication::processEvents();
  FormVide::Decharger();
  InitListeCampagnes();
  principale().EcranEnCours = QStringLiteral("2");
  Arret = false;
}

FormMailing::~FormMailing() = default;

// Creates the widgets from left to right, then the action bar, and connects them. Parents own
// their children, so nothing is deleted by hand. The object names count: resizeEvent() finds two
// frames by theirs, and formMailing_compteur() shows that other screens' widgets are looked up in
// the same way.
void FormMailing::construire() {
  resize(1340, 650);
  auto *racine = new QVBoxLayout(this);
  racine->setContentsMargins(6, 6, 6, 6);
  racine->setSpacing(6);
  auto *haut = new QHBoxLayout;
  racine->addLayout(haut, 1);

  // The kinds and the stored campaigns.
  auto *gauche = new QVBoxLayout;
  haut->addLayout(gauche);
  gauche->addWidget(formMailing_titre(this, QStringLiteral("Communication")));
  auto *genres = new QHBoxLayout;
  // Names, pictures and the three connections below go by the same index: 0 e-mailing, 1 phoning,
  // 2 letters.
  const QStringList noms = {QStringLiteral("E-mailing"), QStringLiteral("Phoning"),
                            QStringLiteral("Courrier")};
  const QStyle::StandardPixmap images[3] = {QStyle::SP_DialogSaveButton,
                                            QStyle::SP_MessageBoxInformation,
                                            QStyle::SP_FileDialogDetailedView};
  for (int i = 0; i < 3; ++i) {
    ImageMenu[i] = new QToolButton(this);
    ImageMenu[i]->setObjectName(QStringLiteral("ImageMenu%1").arg(i));
    ImageMenu[i]->setText(noms.at(i));
    ImageMenu[i]->setIcon(
        formMailing_etats(style()->standardIcon(images[i]), nullptr, formMailing_survol));
    // Lets eventFilter() note which icon the pointer enters.
    ImageMenu[i]->installEventFilter(this);
    ImageMenu[i]->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ImageMenu[i]->setAutoRaise(true);
    ImageMenu[i]->setMinimumWidth(62);
    genres->addWidget(ImageMenu[i]);
  }
  connect(ImageMenu[0], &QToolButton::clicked, this, &FormMailing::TypeMail);
  connect(ImageMenu[1], &QToolButton::clicked, this, &FormMailing::TypePhone);
  connect(ImageMenu[2], &QToolButton::clicked, this, &FormMailing::TypeAdr);
  gauche->addLayout(genres);
  gauche->addWidget(formMailing_titre(this, QStringLiteral("Liste des campagnes")));
  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setFixedWidth(220);
  connect(TreeView1, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem *item) { TreeView1_NodeClick(item); });
  gauche->addWidget(TreeView1, 1);

  // The campaign, its templates and its recipients.
  auto *milieu = new QVBoxLayout;
  haut->addLayout(milieu);
  auto *cadre2 = new QGroupBox(QStringLiteral("Campagne"), this);
  cadre2->setObjectName(QStringLiteral("NouveauCadre2"));
  auto *grille = new QGridLayout(cadre2);
  grille->setVerticalSpacing(3);
  TypeCampagne = formMailing_champ(cadre2, "TypeCampagne");
  DateCampagne = formMailing_champ(cadre2, "DateCampagne");
  Utilisateur = formMailing_champ(cadre2, "Utilisateur");
  EtatCampagne = formMailing_champ(cadre2, "EtatCampagne");
  NbDestinataires = formMailing_champ(cadre2, "NbDestinataires");
  NbRealise = formMailing_champ(cadre2, "NbRealise");
  NumCampagne = formMailing_champ(cadre2, "NumCampagne");
  Num = formMailing_champ(cadre2, "Num");
  Stats = formMailing_champ(cadre2, "Stats");
  TypeModele = formMailing_champ(cadre2, "TypeModele");
  // Hidden, yet part of the window's state: Num says whether the campaign is stored, TypeModele
  // selects the templates, and Stats is saved and reloaded with the campaign.
  for (QLineEdit *cache : {Num, Stats, TypeModele}) cache->hide();
  const QList<QPair<QString, QLineEdit *>> champs = {
      {QStringLiteral("Type de campagne"), TypeCampagne},
      {QStringLiteral("Date démarrage"), DateCampagne},
      {QStringLiteral("Initiateur / Utilisateur"), Utilisateur},
      {QStringLiteral("Etat de la campagne"), EtatCampagne},
      {QStringLiteral("Nombre destinataires"), NbDestinataires},
      {QStringLiteral("Nombre réalisé"), NbRealise},
      {QStringLiteral("Référence CPG"), NumCampagne}};
  // Two label and field pairs per row: field 5 goes to row 2, columns 2 and 3. The seven fields
  // fill rows 0 to 3, which is why the template frame starts at row 4.
  for (int i = 0; i < champs.size(); ++i) {
    grille->addWidget(new QLabel(champs.at(i).first, cadre2), i / 2, (i % 2) * 2);
    grille->addWidget(champs.at(i).second, i / 2, (i % 2) * 2 + 1);
  }
  auto *frame1 = new QGroupBox(QStringLiteral("Modèles disponibles"), cadre2);
  frame1->setObjectName(QStringLiteral("Frame1"));
  auto *lf = new QVBoxLayout(frame1);
  lf->setContentsMargins(4, 4, 4, 4);
  Modele = new QListWidget(frame1);
  Modele->setObjectName(QStringLiteral("Modele"));
  Modele->setMaximumHeight(86);
  lf->addWidget(Modele);
  grille->addWidget(frame1, 4, 0, 1, 4);
  cadre2->setFixedWidth(545);
  DateCampagne->setMinimumWidth(138);
  for (QLineEdit *e : {TypeCampagne, Utilisateur, NbDestinataires, NumCampagne})
    e->setMinimumWidth(92);
  EtatCampagne->setMinimumWidth(90);
  milieu->addWidget(cadre2);
  // Follows the current row rather than the mouse, so the keyboard and setCurrentItem() also load
  // the template; afficherCampagne() relies on this.
  connect(Modele, &QListWidget::currentRowChanged, this, [this] { Modele_Click(); });
  // Fires for texts set by the program too, so that the state field follows the count wherever it
  // comes from.
  connect(NbRealise, &QLineEdit::textChanged, this, [this] { NbRealise_Change(); });

  auto *cadreDest = new QGroupBox(QStringLiteral("Destinataires"), this);
  cadreDest->setObjectName(QStringLiteral("CadreDestinataire"));
  cadreDest->setFixedWidth(545);
  auto *ld = new QVBoxLayout(cadreDest);
  ld->setContentsMargins(4, 4, 4, 4);
  m_arbre = new ArbreDestinataires(this);
  liste = new QTreeView(cadreDest);
  liste->setObjectName(QStringLiteral("liste"));
  liste->setHeaderHidden(true);
  // Spares the view from measuring each row of a large selection; it requires that the rows have
  // the same height.
  liste->setUniformRowHeights(true);
  liste->setModel(m_arbre);
  ld->addWidget(liste, 1);
  BoutonZel3 = formMailing_bouton(cadreDest, QStringLiteral("Filtrer"), "BoutonZel3");
  BoutonZel3->setFixedWidth(110);
  ld->addWidget(BoutonZel3, 0, Qt::AlignRight);
  milieu->addWidget(cadreDest, 1);
  // Keeps the recipient count equal to the number of ticked leaves while the user ticks;
  // ImageSave_Click() reads its count from this field.
  connect(m_arbre, &ArbreDestinataires::CompteChange, this,
          [this](int n) { NbDestinataires->setText(QString::number(n)); });
  // A click on a node's check box ticks it; a click elsewhere on the node shows its journal.
  connect(m_arbre, &ArbreDestinataires::CompteChange, this, [this] { ++m_generation; });
  // Notes the number of tick changes at the press. If the click ticks a box the number moves on,
  // say from 4 to 5, and the handler below sees the difference and does not open the node's
  // journal.
  connect(liste, &QTreeView::pressed, this, [this] { m_generationAppui = m_generation; });
  connect(liste, &QTreeView::clicked, this, [this](const QModelIndex &i) {
    if (m_generationAppui == m_generation) liste_NodeClick(m_arbre->noeudDe(i));
  });
  connect(BoutonZel3, &BoutonZel::Click, this, &FormMailing::BoutonZel3_Click);
  // An administrator changed what the user may see: the campaigns and the recipients follow
  // (a run under way keeps the nodes it works through: InitListe waits for its end).
  connect(
      &Portail::SuiviDroits::instance(), &Portail::SuiviDroits::VisibiliteChangee, this,
      [this] {
        // The connection is queued, so the lists are rebuilt from the event loop and not inside
        // the call that announced the change.
        InitListeCampagnes();
        InitListe();
      },
      Qt::QueuedConnection);

  // The sender, the subject and the preview; the phoning panel.
  auto *droite = new QVBoxLayout;
  haut->addLayout(droite, 1);
  auto *cadreApercu = new formMailing_CadreApercu(QStringLiteral("Modèles - Contenu"), this);
  CadreEmail = cadreApercu;
  CadreEmail->setObjectName(QStringLiteral("CadreEmail"));
  auto *le = new QGridLayout(CadreEmail);
  le->setContentsMargins(4, 4, 4, 4);
  LabelExpediteur = new QLabel(QStringLiteral("Email expéditeur"), CadreEmail);
  LabelExpediteur->setObjectName(QStringLiteral("LabelFree1"));
  Expediteur = formMailing_champ(CadreEmail, "Expediteur", false);
  le->addWidget(LabelExpediteur, 0, 0);
  le->addWidget(Expediteur, 0, 1);
  le->addWidget(new QLabel(QStringLiteral("Sujet"), CadreEmail), 1, 0);
  Sujet = formMailing_champ(CadreEmail, "Sujet", false);
  le->addWidget(Sujet, 1, 1);
  WebBrowser1 = new PageWeb(CadreEmail);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  // Until a template is previewed the page is blank: it stays hidden, its place kept and
  // painted white by the frame, so that opening the window makes no page view (the engine's
  // view and the window's change to composed drawing cost most of an opening).
  QSizePolicy regle = WebBrowser1->sizePolicy();
  regle.setRetainSizeWhenHidden(true);
  WebBrowser1->setSizePolicy(regle);
  WebBrowser1->hide();
  // From here on the frame paints the place of the hidden page white.
  cadreApercu->page = WebBrowser1;
  le->addWidget(WebBrowser1, 2, 0, 1, 2);
  le->setRowStretch(2, 1);
  droite->addWidget(CadreEmail, 1);

  CadrePhoning = new QGroupBox(QStringLiteral("Phoning"), this);
  CadrePhoning->setObjectName(QStringLiteral("CadrePhoning"));
  auto *lp = new QGridLayout(CadrePhoning);
  lp->setContentsMargins(4, 4, 4, 4);
  Societe = new QLabel(CadrePhoning);
  Societe->setObjectName(QStringLiteral("Societe"));
  Societe->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  Societe->setMinimumWidth(160);
  Societe->setWordWrap(true);
  // One column: the company over its notes, then the results and commands, so that the panel
  // fits beside the campaign on a 1024-pixel screen.
  lp->addWidget(Societe, 0, 0, 1, 2);
  Detail = new QPlainTextEdit(CadrePhoning);
  Detail->setObjectName(QStringLiteral("Detail"));
  Detail->setFixedHeight(74);
  lp->addWidget(Detail, 1, 0, 1, 2);
  NumEvt = formMailing_champ(CadrePhoning, "NumEvt");
  // A starting value that is a number, so the field never begins empty.
  NumEvt->setText(QStringLiteral("-1"));
  NumEvt->hide();
  auto *resultats = new QGridLayout;
  resultats->addWidget(new QLabel(QStringLiteral("Résultat de l'appel téléphonique"), CadrePhoning),
                       0, 0, 1, 3);
  for (int i = 0; i < 6; ++i) {
    // The button index is also the index in kResultats and the one given to
    // BoutonResultat_Click(), so the order of the labels must not change alone. Buttons go three
    // to a row: number 4 stands in row 2, column 1.
    BoutonResultat[i] =
        formMailing_bouton(CadrePhoning, kResultats.at(i),
                           QStringLiteral("BoutonResultat%1").arg(i).toLatin1().constData());
    resultats->addWidget(BoutonResultat[i], 1 + i / 3, i % 3);
    connect(BoutonResultat[i], &BoutonZel::Click, this, [this, i] { BoutonResultat_Click(i); });
  }
  lp->addLayout(resultats, 2, 0, 1, 2);
  auto *nav = new QHBoxLayout;
  Precedent = formMailing_bouton(CadrePhoning, QStringLiteral("Prec."), "Precedent");
  Suivant = formMailing_bouton(CadrePhoning, QStringLiteral("Suiv"), "Suivant");
  Appeler = formMailing_bouton(CadrePhoning, QStringLiteral("Appeler"), "Appeler");
  for (BoutonZel *b : {Precedent, Suivant, Appeler}) {
    b->setFixedWidth(80);
    nav->addWidget(b);
  }
  nav->addStretch(1);
  lp->addLayout(nav, 3, 0, 1, 2);
  auto *saisie = new QHBoxLayout;
  saisie->addWidget(new QLabel(QStringLiteral("Saisie rapide"), CadrePhoning));
  TexteSaisi = formMailing_champ(CadrePhoning, "TexteSaisi", false);
  saisie->addWidget(TexteSaisi, 1);
  lp->addLayout(saisie, 4, 0, 1, 2);
  ConsulterFiche = formMailing_lien(CadrePhoning, QStringLiteral("Consulter la fiche société"),
                                    "ConsulterFiche");
  lp->addWidget(ConsulterFiche, 5, 0, 1, 2);
  lp->setColumnStretch(1, 1);
  connect(Precedent, &BoutonZel::Click, this, &FormMailing::Precedent_Click);
  connect(Suivant, &BoutonZel::Click, this, &FormMailing::Suivant_Click);
  connect(Appeler, &BoutonZel::Click, this, &FormMailing::Appeler_Click);
  connect(TexteSaisi, &QLineEdit::returnPressed, this, &FormMailing::TexteSaisi_Entree);
  connect(ConsulterFiche, &QLabel::linkActivated, this, [this] { ConsulterFiche_Click(); });
  // Shown by TypeModele_Change() for the phoning kind.
  CadrePhoning->hide();
  droite->addWidget(CadrePhoning);

  // The action bar.
  auto *barre = new QWidget(this);
  barre->setObjectName(QStringLiteral("NouveauCadre6"));
  auto *lb = new QHBoxLayout(barre);
  lb->setContentsMargins(4, 2, 4, 2);
  Statistiques = formMailing_bouton(barre, QStringLiteral("Statistiques"), "Statistiques");
  Supprimer = formMailing_bouton(barre, QStringLiteral("Supprimer"), "Supprimer");
  for (BoutonZel *b : {Statistiques, Supprimer}) {
    b->setFixedWidth(110);
    lb->addWidget(b);
  }
  // The index in Action is the number passed to Action_Click() when the link is followed.
  Action[1] = formMailing_lien(barre, QStringLiteral("Paramètres d'envois des Emails"), "Action1");
  Action[2] = formMailing_lien(barre, QStringLiteral("Paramètres de téléphonie"), "Action2");
  GererMessages = formMailing_lien(barre, QStringLiteral("Modifier les modèles"), "GererMessages");
  // The links one above the other: the bar keeps within a 1366-pixel screen.
  auto *liens = new QVBoxLayout;
  liens->setSpacing(0);
  for (QLabel *l : {Action[1], Action[2], GererMessages}) liens->addWidget(l);
  lb->addLayout(liens);
  lb->addStretch(1);
  Progression = new QProgressBar(barre);
  Progression->setObjectName(QStringLiteral("Progression"));
  Progression->setFixedWidth(160);
  // Shows the value and the maximum, such as "12 / 40", rather than a percentage.
  Progression->setFormat(QStringLiteral("%v / %m"));
  Progression->hide();
  lb->addWidget(Progression);
  lb->addWidget(formMailing_titre(barre, QStringLiteral("Réalisation de la campagne")));
  ImageSave = formMailing_commande(barre, QStringLiteral("Enregistrer la campagne"),
                                   QStyle::SP_DialogSaveButton, "ImageSave");
  ImageStart = formMailing_commande(barre, QStringLiteral("Démarrer ou reprendre"),
                                    QStyle::SP_MediaPlay, "ImageStart");
  ImageStop = formMailing_commande(barre, QStringLiteral("Arrêter ou suspendre"),
                                   QStyle::SP_MediaStop, "ImageStop");
  for (QToolButton *b : {ImageSave, ImageStart, ImageStop}) lb->addWidget(b);
  racine->addWidget(barre);
  connect(Statistiques, &BoutonZel::Click, this, &FormMailing::Statistiques_Click);
  connect(Supprimer, &BoutonZel::Click, this, &FormMailing::Supprimer_Click);
  connect(Action[1], &QLabel::linkActivated, this, [this] { Action_Click(1); });
  connect(Action[2], &QLabel::linkActivated, this, [this] { Action_Click(2); });
  connect(GererMessages, &QLabel::linkActivated, this, [this] { GererMessages_Click(); });
  connect(ImageSave, &QToolButton::clicked, this, &FormMailing::ImageSave_Click);
  connect(ImageStart, &QToolButton::clicked, this, &FormMailing::ImageStart_Click);
  connect(ImageStop, &QToolButton::clicked, this, &FormMailing::ImageStop_Click);
}

// A narrow main window: the three campaign commands show their pictures alone (their names
// stay in their tooltips), so that the action bar keeps its links and title whole.
void FormMailing::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  // At 1200 pixels the window still counts as wide; at 1199 the list drops to 156 pixels and the
  // two middle frames to 522. The null tests below cover a resize that comes before construire()
  // has made the widgets.
  const bool large = width() >= 1200;
  const auto style = large ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
  for (QToolButton *b : {ImageSave, ImageStart, ImageStop})
    if (b) b->setToolButtonStyle(style);
  // The campaign list and the campaign's column give up some width on a narrow window, so
  // that the template and phoning column beside them keeps its least width: squeezed below
  // it, the columns would run over each other.
  if (TreeView1) TreeView1->setFixedWidth(large ? 220 : 156);
  for (const char *nom : {"NouveauCadre2", "CadreDestinataire"})
    if (auto *cadre = findChild<QWidget *>(QLatin1String(nom)))
      cadre->setFixedWidth(large ? 545 : 522);
  if (DateCampagne) DateCampagne->setMinimumWidth(large ? 138 : 134);
}

// Activated while the filter window is shown: the filter now applies to the recipients.
void FormMailing::changeEvent(QEvent *e) {
  QWidget::changeEvent(e);
  // This event also comes when the window loses the focus, which must not redirect the filter.
  if (e->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  if (Systeme::FeuilleVisible(QStringLiteral("FormFiltre")))
    if (QWidget *f = Ecrans::SiCharge(QStringLiteral("FormFiltre"))) {
      // The same mark is set by demarrer() and BoutonZel3_Click(): "1" ties the filter window to
      // this window's recipients.
      f->setProperty("QuelleListe", QStringLiteral("1"));
      f->raise();
    }
  // Unloading is asked for later, rather than done in the middle of an activation change.
  if (Ecrans::EstCharge(QStringLiteral("FormInfo")))
    Ecrans::DechargerPlusTard(QStringLiteral("FormInfo"),
                              Ecrans::SiCharge(QStringLiteral("FormInfo")));
}

// The kind icon under the pointer takes its hover picture (drawn by the button itself).
bool FormMailing::eventFilter(QObject *objet, QEvent *e) {
  // Only the entry is watched: MenuSurvole keeps the last icon entered after the pointer has left.
  if (e->type() == QEvent::Enter)
    for (int i = 0; i < 3; ++i)
      if (objet == ImageMenu[i] && MenuSurvole != i) MenuSurvole = i;
  // The event is passed on, so the button still receives it and draws its own hover picture.
  return QWidget::eventFilter(objet, e);
}

// The test lets the method be called before construire() has made the field.
QString FormMailing::typeCampagne() const {
  return TypeCampagne ? TypeCampagne->text() : QString();
}

// Num alone decides: a starter and a deletion empty it, while saving or choosing a campaign in the
// list fills it.
bool FormMailing::campagneStockee() const {
  return !Num->text().trimmed().isEmpty();
}

// --- the starters ------------------------------------------------------------------------------

void FormMailing::demarrer(const char *lieu, const QString &type, const QString &typeModele,
                           const QString &compteur, bool expediteur, const QString &messageVide) {
  // The common path of the four starters. It resets the fields, then the template type, then
  // builds the recipients; `compteur` names the list screen whose count tells whether the
  // selection is too large to build unfiltered.
  if (enExecution()) {
    Systeme::AfficherMessage(formMailing_enCours);
    return;
  }
  // Not the last word on these two: TypeModele_Change() below sets their visibility again from the
  // kind it finds for the type.
  if (expediteur) {
    LabelExpediteur->show();
    Expediteur->show();
  }
  NumCampagne->clear();
  TypeCampagne->setText(type);
  Utilisateur->setText(principale().Utilisateur);
  DateCampagne->setText(TexteDateCampagne(Horloge::maintenant()));
  NbDestinataires->clear();
  // Clearing a field that is already empty sends no signal, hence the direct call after this line.
  NbRealise->clear();
  NbRealise_Change();  // the empty count reads "0"
  // Must follow NbRealise_Change(), which writes its own state into this field.
  EtatCampagne->setText(QStringLiteral("En création"));
  // A new campaign starts without the previous one's template, subject and text, even of the
  // same kind.
  TypeModele->setText(typeModele);
  // Called directly, because fixerTypeModele() returns at once when the type has not changed.
  TypeModele_Change();
  // Must come before InitListe(): with a number left here the journal of the previous campaign
  // would be shown instead of new recipients.
  Num->clear();
  const int n = formMailing_compteur(compteur);
  // Logged for the plain e-mail starter alone.
  if (principale().ModeDebug == 1 && qstrcmp(lieu, "TypeMail") == 0) {
    Systeme::LogDebug(QStringLiteral("FormMailing_TypeMail"),
                      formMailing_societes + QStringLiteral(".NbContacts"), QString::number(n));
    Systeme::LogDebug(
        QStringLiteral("FormMailing_TypeMail"),
        QStringLiteral("Val'") + formMailing_societes + QStringLiteral(".NbContacts)"),
        QString::number(n));
  }
  // Exactly 30000 still passes. Above that the recipients are not built until a filter window is
  // open; with it already on screen the user is taken to have chosen, and the build goes on.
  if (n > 30000 && !Systeme::FeuilleVisible(QStringLiteral("FormFiltre"))) {
    QWidget *filtre = Ecrans::Devant(QStringLiteral("FormFiltre"));
    Systeme::AfficherMessage(
        QStringLiteral("Veuillez filtrer la base sur des critères avant "
                       "d'opérer à la sélection des destinataires"));
    if (filtre) filtre->setProperty("QuelleListe", QStringLiteral("1"));
    return;
  }
  InitListe();
  if (m_arbre->taille() == 0) Systeme::AfficherMessage(messageVide);
}

void FormMailing::TypeMail() {
  demarrer("TypeMail", QStringLiteral("Mailing"), QStringLiteral("0"), formMailing_societes, true,
           QStringLiteral("Pas de destinataire : Aucun contact dans la base ne possède d'Email"));
}

// Differs from TypeMail() in the screen that gives the count, FormCV, and in leaving the debug
// lines out.
void FormMailing::TypeMailCV() {
  demarrer("TypeMailCV", QStringLiteral("Mailing"), QStringLiteral("0"), QStringLiteral("FormCV"),
           false,
           QStringLiteral("Pas de destinataire : Aucun contact dans la base ne possède d'Email"));
}

// Type 3 also brings up the phoning panel, through TypeModele_Change().
void FormMailing::TypePhone() {
  demarrer("TypePhone", QStringLiteral("Phoning"), QStringLiteral("3"), formMailing_societes, false,
           QStringLiteral("Pas de destinataire : Aucun contact dans la base ne possède de numéro "
                          "de téléphone"));
}

void FormMailing::TypeAdr() {
  demarrer("TypeAdr", QStringLiteral("Courrier"), QStringLiteral("1"), formMailing_societes, false,
           QStringLiteral("Pas de destinataire : Aucun contact dans la base ne possède d'adresse "
                          "postale"));
}

// --- kind, counts and state --------------------------------------------------------------------

void FormMailing::fixerTypeModele(const QString &type) {
  // Setting the type again would clear the template the user sees, so an equal type leaves
  // everything in place. afficherCampagne() has to allow for this when it selects the template.
  if (TypeModele->text() == type) return;
  TypeModele->setText(type);
  TypeModele_Change();
}

// Brings the window in line with the type: kind, sender fields, phoning panel and template list. A
// type without a known kind leaves the kind and panels alone, but the templates, preview and
// subject are renewed in either case.
void FormMailing::TypeModele_Change() {
  const QString type = TypeModele->text();
  const QString genre = TypeCampagneDeModele(type);
  if (!genre.isEmpty()) {
    TypeCampagne->setText(genre);
    const bool email = genre == QLatin1String("Mailing");
    LabelExpediteur->setVisible(email);
    Expediteur->setVisible(email);
    CadrePhoning->setVisible(genre == QLatin1String("Phoning"));
  }
  InitListeModeles();
  viderPreview();
  Sujet->clear();
  // Emptied together with the subject and preview, so that no text of the former template can be
  // used under the new type.
  ContenuModele.clear();
}

// The rest is done by NbRealise_Change() through textChanged, which a text equal to the present
// one does not set off.
void FormMailing::fixerNbRealise(const QString &texte) {
  NbRealise->setText(texte);
}

// Reduces the field to the number at its start, an empty field giving "0", then works out the
// state from it and the recipient count.
void FormMailing::NbRealise_Change() {
  // The setText() below emits textChanged and would enter this method again; the flag stops that
  // second pass.
  if (m_changementNbRealise) return;
  m_changementNbRealise = true;
  const QString texte =
      QString::number(qint64(TraitementChaines::NombreEnTete(NbRealise->text().trimmed())));
  if (NbRealise->text() != texte) NbRealise->setText(texte);
  EtatCampagne->setText(Etat(texte, NbDestinataires->text()));
  m_changementNbRealise = false;
}

// --- the recipients ----------------------------------------------------------------------------

void FormMailing::InitListe() {
  // The run holds the nodes it works through: no rebuild under it.
  if (enExecution()) return;
  // Override cursors are stacked, so this one needs its restore at the end. No path between the
  // two may return early, or the wait cursor and the frozen list would remain.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  liste->setUpdatesEnabled(false);
  // New campaigns are built from the current filter, stored ones from their journal. The stored
  // case reads the number, date and kind from the fields, which must therefore be loaded first.
  if (!campagneStockee()) {
    m_arbre->ConstruireNouvelle(principale().FiltreCourant,
                                int(TraitementChaines::NombreEnTete(TypeModele->text())));
    // A short list opens expanded, a long one stays closed.
    if (m_arbre->NbNoeudsDestinataires() < 200) liste->expandAll();
  } else {
    const int realise = m_arbre->ConstruireStockee(ValeurNombre(Num->text()),
                                                   LireDateCampagne(DateCampagne->text()).date(),
                                                   TypeCampagne->text());
    // A result of -1 means the day holds no event of the campaign; the count already in the field
    // is then kept.
    if (realise >= 0) fixerNbRealise(QString::number(realise));
  }
  liste->setUpdatesEnabled(true);
  QApplication::restoreOverrideCursor();
}

// --- templates and preview -------------------------------------------------------------------

void FormMailing::InitListeModeles() {
  // Filling the list moves its current row, and each move would run Modele_Click(). The signals
  // stay blocked until the method returns.
  const QSignalBlocker bloque(Modele);
  Modele->clear();
  Modele->addItems(NomsModeles(TypeModele->text()));
  // No template is chosen for the user: ImageSave_Click() refuses to save until one is current.
  Modele->setCurrentRow(-1);
}

void FormMailing::viderPreview() {
  WebBrowser1->Vider();
}

void FormMailing::afficherPreview(const QString &html) {
  // The page is hidden until the first preview; viderPreview() later empties it without hiding it
  // again.
  WebBrowser1->show();
  WebBrowser1->AfficherTexte(html, PageWeb::Contenu::Web);
}

void FormMailing::Modele_Click() {
  QListWidgetItem *item = Modele->currentItem();
  // No row is current once the list has been emptied or reset.
  if (!item) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::optional<Modeles::Modele> m = Modeles::Lire(item->text());
  if (!m) {
    // This early exit needs its own restore, as the wait cursor is already set.
    QApplication::restoreOverrideCursor();
    return;
  }
  Sujet->setText(m->sujet);
  ContenuModele = FusionnerOffre(m->contenu, principale().NumAO);
  // A phone call concerns one known person, so the names go in at once. For the other kinds their
  // codes stay in ContenuModele, to be merged separately for each recipient when the campaign is
  // carried out.
  if (TypeCampagne->text() == QLatin1String("Phoning")) {
    ContenuModele =
        Remplacer(ContenuModele, QStringLiteral("#nom#"), Fusion::EchapperHtml(NomDestinataire));
    ContenuModele = Remplacer(ContenuModele, QStringLiteral("#prenom#"),
                              Fusion::EchapperHtml(PrenomDestinataire));
    ContenuModele =
        Remplacer(ContenuModele, QStringLiteral("#titrelong#"),
                  TraitementChaines::EstFeminin(PrenomDestinataire) ? QStringLiteral("madame")
                                                                    : QStringLiteral("monsieur"));
    // Comes after the names, because this general replacement is given the company's number and
    // not the names held by the window.
    ContenuModele =
        TraitementChaines::RemplacerTout(ContenuModele, qint32(NumSocDestinataire), -1, 0, 0, 0);
  }
  afficherPreview(ContenuModele);
  QApplication::restoreOverrideCursor();
  // Concerns letters alone (type 1). The test reads the template as stored, in any case, and the
  // box comes after the preview, with the normal cursor back.
  if (TraitementChaines::NombreEnTete(TypeModele->text()) == 1 &&
      m->contenu.toUpper().contains(QLatin1String("PADDING-BOTTOM")))
    Systeme::AfficherMessage(QStringLiteral(
        "Ce modèle contient des éléments de type cadre en position absolue qui peuvent être "
        "incompatibles avec une édition multi-pages."));
}

// --- the store ---------------------------------------------------------------------------------

void FormMailing::InitListeCampagnes() {
  // Rebuilds the list as day nodes holding their campaigns. A new day node starts when the day
  // differs from the previous campaign's, so campaigns of one day share a node as long as Liste()
  // gives them one after the other. The items shown before are deleted here, and pointers to them
  // must not be kept.
  TreeView1->clear();
  QString jourPrec, genrePrec;
  QTreeWidgetItem *jour = nullptr;
  QFont gras = TreeView1->font();
  gras.setBold(true);
  for (const Campagne &c : Liste()) {
    // The first ten characters are the day; the time after them would give almost every campaign a
    // node of its own.
    const QString j = TexteDateCampagne(c.date).left(10);
    if (!jour || j != jourPrec) {
      jour = new QTreeWidgetItem(TreeView1, QStringList{j});
      jour->setData(0, Qt::UserRole, j);
      jour->setForeground(0, QColor(85, 119, 221));
      jour->setFont(0, gras);
      jourPrec = j;
    }
    const QString texte = TexteNoeudCampagne(c, genrePrec);
    // Updated after the text is made, since both calls need the kind of the previous campaign and
    // not the present one.
    genrePrec = GenreCampagne(c, genrePrec);
    auto *n = new QTreeWidgetItem(jour, QStringList{texte});
    n->setToolTip(0, texte);  // the list is narrow
    // The "n" marks a campaign: TreeView1_NodeClick() ignores keys without it, such as the bare
    // date of a day node, and reads the number after it.
    n->setData(0, Qt::UserRole, QStringLiteral("n") + TexteSigne(c.num));
  }
  TreeView1->expandAll();
}

// Stores the new campaign and shows it again as a stored one. The refusals come first and change
// nothing, so the user can correct the choice and save again.
void FormMailing::ImageSave_Click() {
  if (enExecution()) {
    Systeme::AfficherMessage(formMailing_enCours);
    return;
  }
  if (campagneStockee()) {
    Systeme::AfficherMessage(QStringLiteral("Cette campagne est déjà enregistrée"));
    return;
  }
  // The field follows the ticks, so 0 means that no leaf is ticked.
  if (TraitementChaines::NombreEnTete(NbDestinataires->text()) == 0) {
    Systeme::AfficherMessage(QStringLiteral("Vous n'avez pas sélectionné de destinataires"));
    return;
  }
  if (!Modele->currentItem()) {
    Systeme::AfficherMessage(ReglesCampagne::MessageSansModele());
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The ticked contacts, depth first from each category.
  QList<Destinataire> destinataires;
  // A stack replaces recursion. Nodes are pushed in reverse so that they come off in display
  // order: roots A and B are stored as B, A, and A's children then go on top and are handled
  // before B.
  std::vector<int> pile(m_arbre->racines().rbegin(), m_arbre->racines().rend());
  while (!pile.empty()) {
    const int i = pile.back();
    pile.pop_back();
    const ArbreDestinataires::Noeud &n = m_arbre->noeud(i);
    if (!n.enfants.empty()) {
      pile.insert(pile.end(), n.enfants.rbegin(), n.enfants.rend());
      continue;
    }
    // Left out are a category without children, an unticked leaf and a text without a bracketed
    // part.
    if (n.parent < 0 || !n.coche || !n.texte.contains(QLatin1Char('('))) continue;
    // The key carries two numbers, and both go with the recipient's text into the record.
    destinataires << Destinataire{ValeurNombre(n.cle), SecondNombre(n.cle), n.texte};
  }
  Campagne c;
  c.date = Horloge::maintenant();
  // Drops the milliseconds: 14:05:09.731 is kept as 14:05:09.
  c.date.setTime(QTime(c.date.time().hour(), c.date.time().minute(), c.date.time().second()));
  c.utilisateur = principale().Utilisateur;
  c.nbDestinataires = qint64(TraitementChaines::NombreEnTete(NbDestinataires->text()));
  c.modele = Modele->currentItem()->text();
  c.typeModele = TypeModele->text();
  c.stats = Stats->text();
  const ResultatEnregistrement r = Enregistrer(c, TypeCampagne->text(), destinataires);
  // Num is still empty here, so after a failure the campaign counts as new, with its ticks and
  // template in place for another attempt.
  if (r.num <= 0) {
    QApplication::restoreOverrideCursor();
    Systeme::AfficherMessage(kEchecEnregistrement);
    return;
  }
  NumCampagne->setText(QString::number(r.num));
  LiensFenetre::AfficherInfo(QStringLiteral("Réinitialisation liste"));
  InitListeCampagnes();
  LiensFenetre::InfoSysteme(QString());
  // Fills Num from the stored row; the InitListe() that follows therefore takes the stored path
  // and shows the journal events instead of the contacts.
  afficherCampagne(r.num);
  InitListe();
  QApplication::restoreOverrideCursor();
}

// Copies the stored row into the window's fields.
void FormMailing::afficherCampagne(qint64 num) {
  const std::optional<Campagne> c = Lire(num);
  // A number without a row leaves the fields as they are.
  if (!c) return;
  Num->setText(QString::number(c->num));
  DateCampagne->setText(TexteDateCampagne(c->date));
  Utilisateur->setText(c->utilisateur);
  // Set before the done count, because the state is worked out from both when the latter changes.
  NbDestinataires->setText(QString::number(c->nbDestinataires));
  fixerNbRealise(QString::number(c->nbRealise));
  // Must come before the template is looked up: a change of type refills the list being searched.
  fixerTypeModele(c->typeModele);
  const QList<QListWidgetItem *> trouves = Modele->findItems(c->modele, Qt::MatchFixedString);
  if (!trouves.isEmpty()) {
    // Selecting the row that is already current sends no signal, so the template is loaded
    // directly in that case. The search above takes the whole name without regard to case.
    if (Modele->currentItem() == trouves.first())
      Modele_Click();
    else
      Modele->setCurrentItem(trouves.first());
  }
  Stats->setText(c->stats);
}

// Loads the campaign clicked: fields first, then the tree, which is built from them. Ignored
// during a run, whose nodes must stay in place.
void FormMailing::TreeView1_NodeClick(QTreeWidgetItem *item) {
  if (!item || enExecution()) return;
  const QString cle = item->data(0, Qt::UserRole).toString();
  // A day node loads nothing.
  if (!cle.startsWith(QLatin1Char('n'))) return;
  if (Ecrans::EstCharge(QStringLiteral("FormStatCom")))
    Ecrans::Decharger(QStringLiteral("FormStatCom"));
  m_arbre->Vider();
  // Hidden first and shown again below for type 0. fixerTypeModele() cannot be relied on for this,
  // as it does nothing when the type is the same as before.
  LabelExpediteur->hide();
  Expediteur->hide();
  const qint64 num = ValeurNombre(cle.mid(1));
  Num->setText(QString::number(num));
  afficherCampagne(num);
  // The button follows the right; Supprimer_Click() checks it again before it asks anything.
  Supprimer->setEnabled(Fonctionnel::Droit(3));
  NumCampagne->setText(Num->text());
  const QString type = TypeModele->text();
  if (type == QLatin1String("0")) {
    LabelExpediteur->show();
    Expediteur->show();
  }
  const qint64 dest = qint64(TraitementChaines::NombreEnTete(NbDestinataires->text()));
  const qint64 fait = qint64(TraitementChaines::NombreEnTete(NbRealise->text()));
  if (fait > dest) fixerNbRealise(QString::number(dest));
  // The count is taken afresh from the journal: InitListe() replaces this 0, which remains when
  // the day holds no event of the campaign.
  fixerNbRealise(QStringLiteral("0"));
  InitListe();
  // For phoning, a recipient is taken up once the tree has been rebuilt.
  if (type == QLatin1String("3")) DestinataireSuivant();
}

void FormMailing::Supprimer_Click() {
  if (enExecution()) {
    Systeme::AfficherMessage(formMailing_enCours);
    return;
  }
  if (!campagneStockee()) {
    Systeme::AfficherMessage(QStringLiteral("Aucune campagne sélectionée"));
    return;
  }
  // Refused before the question: nothing is asked that would then be refused.
  if (!Fonctionnel::Droit(3)) {
    Systeme::AfficherMessage(Fonctionnel::TexteSansDroits());
    return;
  }
  // Any answer other than 1 leaves the campaign alone.
  if (Systeme::AfficherMessage(QStringLiteral("Confirmez-vous la suppression de cette campagne ?"),
                               true) != 1)
    return;
  // Qualified because the plain name is the button here. On failure the reason is shown and the
  // fields stay, so the campaign remains selected.
  if (const Systeme::Avis avis = ReglesCampagne::Supprimer(ValeurNombre(Num->text())); !avis) {
    Systeme::Afficher(avis);
    return;
  }
  InitListeCampagnes();
  // The order matters: clearing NbRealise makes its handler write "0" and a new state, and
  // EtatCampagne, coming later, removes that state. An empty Num means that no stored campaign is
  // selected.
  for (QLineEdit *e : {Utilisateur, DateCampagne, NbDestinataires, NbRealise, EtatCampagne, Sujet,
                       Num, TypeCampagne, NumCampagne})
    e->clear();
  m_arbre->Vider();
  viderPreview();
}

// --- other screens -------------------------------------------------------------------------

void FormMailing::Statistiques_Click() {
  Ecrans::Devant(QStringLiteral("FormStatCom"));
}

void FormMailing::BoutonZel3_Click() {
  // A new filter would call for other recipients, and those of a run must not change.
  if (enExecution()) return;
  if (QWidget *f = Ecrans::Devant(QStringLiteral("FormFiltre")))
    f->setProperty("QuelleListe", QStringLiteral("1"));
}

void FormMailing::GererMessages_Click() {
  if (Fonctionnel::Droit(8))
    Systeme::OuvrirModeles(QString());
  else
    Systeme::AfficherMessage(QStringLiteral(
        "Vous n'avez pas les habilitations suffisantes pour accéder à cette fonction"));
}

void FormMailing::Action_Click(int index) {
  // The number is that of the settings page: 9 for sending e-mails, 5 for telephony.
  if (index == 1) Ecrans::AfficherParam(9);
  if (index == 2) Ecrans::AfficherParam(5);
}

void FormMailing::ConsulterFiche_Click() {
  // Zero or less means that no recipient with a company has been taken up yet.
  if (NumSocDestinataire <= 0) {
    Systeme::AfficherMessage(QStringLiteral("Veuillez d'abord sélectionner un contact"));
    return;
  }
  QWidget *fiche = Ecrans::Devant(formMailing_societes);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Without the company screen nothing is loaded, but the cursor is still restored.
  if (fiche) Ecrans::AfficherSociete(NumSocDestinataire);
  QApplication::restoreOverrideCursor();
}

void FormMailing::Appeler_Click() {
  // A number made of blanks counts as none and nothing is dialled; the trimming serves this test,
  // and the number is passed on as it stands.
  if (!NumeroAppel.trimmed().isEmpty()) ComposerNumero(NumeroAppel);
}
