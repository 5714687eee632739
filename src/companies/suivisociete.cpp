/*
 * Runs the follow-up panel of the company card: its event tree, search box, event menu, quick
 * entry and entry hint. charger() collects the panel's settings, has ArbreSuivi::Construire()
 * compute the nodes, and remplir() turns them into tree items indexed by key in m_noeuds. The
 * mouse arrives through eventFilter(); a click stores the node's key in the screen's NodeSel, and
 * the menu entries and the double click read the event number back from that key. Every reload
 * destroys the tree items, so only keys may be kept across one.
 */
#include "companies/suivisociete.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/ecranscomposeur.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "companies/arbresocietes.h"
#include "companies/cartesvisite.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/saisierapide.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/impression.h"
#include "events/modevenements.h"
#include "events/recurrents.h"
#include "ui/controles.h"

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

const QString kLieuSuivi = QStringLiteral("FormProspect - init suivi");
// Each tree item carries its node key and its kind in these two roles. remplir() writes them, and
// the click handlers and estSeparateur() read them back.
constexpr int RoleCle = Qt::UserRole;
constexpr int RoleGenre = Qt::UserRole + 1;
const char *const kLienSuivi =
    "color: #3344BB; text-decoration: underline; background: transparent;";

void traceSuivi(const QString &etape, const QString &valeur = QString()) {
  Systeme::LogDebug(kLieuSuivi, etape, valeur);
}

QString refusDroits() {
  return Fonctionnel::TexteSansDroits();
}

ArbreSuivi::Genre genre(const QTreeWidgetItem *n) {
  return ArbreSuivi::Genre(n->data(0, RoleGenre).toInt());
}

// Both the colour and the kind must match. A null item gives false, so a caller that needs an item
// has to test for it separately.
bool estSeparateur(const QTreeWidgetItem *n) {
  return n && n->foreground(0).color() == ArbreSuivi::CouleurSeparateur() &&
         genre(n) == ArbreSuivi::Genre::Separateur;
}

// What follows the first ":" of a line (the whole line when it has none).
QString apresDeuxPoints(const QString &ligne) {
  // Without a ":" indexOf() gives -1, and the cut starts at 0. The blank after the colon is kept:
  // "Objet : Devis" gives " Devis".
  return ligne.mid(ligne.indexOf(QLatin1Char(':')) + 1);
}

// A QLabel has no click signal, so a link made here reacts only once its caller installs the event
// filter on it; eventFilter() then recognises it by its pointer.
QLabel *lien(QWidget *parent, const char *nom, const QString &texte, const QString &aide = {}) {
  auto *l = new QLabel(texte, parent);
  l->setObjectName(QString::fromLatin1(nom));
  l->setStyleSheet(QString::fromLatin1(kLienSuivi));
  l->setCursor(Qt::PointingHandCursor);
  l->setToolTip(aide);
  return l;
}

// The hint's sweeps: four times white to red (green and blue 255 down to 105) and back
// (100 up to 250), ten a step.
constexpr int kPasAller = 16, kPasCycle = 2 * kPasAller, kCycles = 4;

// One cycle is 32 steps. Step 0 gives 255, step 15 gives 105, step 16 gives 100 and step 31 gives
// 250; step 32 starts again at 255.
int vertEtape(int etape) {
  const int k = etape % kPasCycle;
  return k < kPasAller ? 255 - 10 * k : 100 + 10 * (k - kPasAller);
}

}  // namespace

// The screen is the QObject parent and so destroys the panel with itself. The card's own controls
// must already exist, because construire() uses them at once.
SuiviSociete::SuiviSociete(FormProspect *ecran, FicheSociete *carte)
    : QObject(ecran), m_ecran(ecran), m_carte(carte) {
  construire();
}

// Creates the controls that the card lacks, hooks both its own and the card's to their handlers,
// and builds the menu and the timers. It has to run once only: a second run would connect every
// signal twice.
void SuiviSociete::construire() {
  QWidget *cadre = m_carte->CadreSuivi;
  // The filter on the frame catches its resizing, upon which disposer() lays the header out again.
  cadre->installEventFilter(this);
  m_carte->ToutEvenement->hide();  // the switch below shows and flips it

  ImageListeDeroulante3 = lien(cadre, "ImageListeDeroulante3", QStringLiteral("Tout déplier"),
                               QStringLiteral("Déplier ou replier tous les évènements"));
  ImageToutAfficher = lien(cadre, "ImageToutAfficher", QStringLiteral("Tout afficher"),
                           QStringLiteral("Afficher tous les évènements"));
  ImageToutAfficher->hide();
  ShapeRechercheS = new QFrame(cadre);
  ShapeRechercheS->setObjectName(QStringLiteral("ShapeRechercheS"));
  ShapeRechercheS->setFrameShape(QFrame::Box);
  ShapeRechercheS->setStyleSheet(QStringLiteral("color: #9DB0D8;"));
  ShapeRechercheS->hide();
  m_carte->RechercheS->setPlaceholderText(QStringLiteral("Rechercher dans le suivi"));
  // The frame was created after the search box and would be stacked over it, so the box is raised
  // above it.
  m_carte->RechercheS->raise();
  LoupeRechS = lien(cadre, "LoupeRechS", QString(), QStringLiteral("Rechercher"));
  LoupeRechS->setPixmap(
      QPixmap(Plateforme::DossierPartage() + QStringLiteral("/images/Loupe.png")));
  LoupeRechS->setAlignment(Qt::AlignCenter);
  LoupeRechS->hide();
  InfoSaisie = lien(cadre, "InfoSaisie", QStringLiteral("Saisie"),
                    QStringLiteral("Comment saisir une action rapidement"));
  Image13 = lien(cadre, "Image13", QStringLiteral("?"),
                 QStringLiteral("Comment saisir une action rapidement"));
  Image13->setAlignment(Qt::AlignCenter);
  Image13->setStyleSheet(
      QStringLiteral("color: white; background: #1F3A78; font-weight: bold; border-radius: 3px;"));
  m_carte->Image18->setCursor(Qt::PointingHandCursor);
  // The clicks of the panel's pictures and links are caught here.
  for (QWidget *w :
       {static_cast<QWidget *>(ImageListeDeroulante3), static_cast<QWidget *>(ImageToutAfficher),
        static_cast<QWidget *>(LoupeRechS), static_cast<QWidget *>(InfoSaisie),
        static_cast<QWidget *>(Image13), static_cast<QWidget *>(m_carte->Image18)})
    w->installEventFilter(this);

  QTreeWidget *arbre = m_carte->ListeSuivi;
  // A double click opens the event, so the tree must not also unfold or fold the node.
  arbre->setExpandsOnDoubleClick(false);
  // The event menu is opened from the right button press in eventFilter(), so the tree's own
  // context menu request is turned off.
  arbre->setContextMenuPolicy(Qt::PreventContextMenu);
  arbre->setUniformRowHeights(true);
  // Without tracking, moves would arrive only while a button is held, and eventFilter() could not
  // hide the screen's buttons when the mouse merely passes over the tree.
  arbre->viewport()->setMouseTracking(true);
  arbre->viewport()->installEventFilter(this);
  m_vueArbre = arbre->viewport();

  QLineEdit *recherche = m_carte->RechercheS;
  // Typing only marks the events already in the tree. Enter goes through LoupeRechS_Click(), which
  // reloads it.
  connect(recherche, &QLineEdit::textChanged, this, &SuiviSociete::RechercheS_Change);
  connect(recherche, &QLineEdit::returnPressed, this, [this] {
    QString t = m_carte->RechercheS->text();
    t.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (t != m_carte->RechercheS->text()) m_carte->RechercheS->setText(t);
    LoupeRechS_Click();
  });
  // Needed for the Backspace release that eventFilter() watches for.
  recherche->installEventFilter(this);

  connect(m_carte->TexteSaisi, &QLineEdit::returnPressed, this, &SuiviSociete::ValiderSaisie_Click);
  connect(m_carte->ValiderSaisie, &QPushButton::clicked, this, &SuiviSociete::ValiderSaisie_Click);
  connect(m_carte->Image17, &EtiquetteFiche::Click, this, &SuiviSociete::Image17_Click);

  // The processes list and its two links (the "Processus" panel, which lays them out with
  // its own controls: panneauopportunites.h).
  QWidget *processus = m_carte->CadreOpportunites;
  // Emptied by charger() and filled by remplir(), in step with the tree.
  ListeOpportunites = new QListWidget(processus);
  ListeOpportunites->setObjectName(QStringLiteral("ListeOpportunites"));
  InfoProcess =
      lien(processus, "InfoProcess", QStringLiteral("Qu'est-ce qu'un processus automatisé ?"));
  Label2 = lien(processus, "Label2", QStringLiteral("Définition des processus automatiques"));
  InfoProcess->installEventFilter(this);
  Label2->installEventFilter(this);

  // The event menu.
  MenuEvenements = new QMenu(m_ecran);
  MenuEvenements->setObjectName(QStringLiteral("MenuEvenements"));
  // Adds a named entry to the event menu and ties it to a method without arguments; such a method
  // finds its event through the screen's NodeSel.
  const auto entree = [this](const char *nom, const QString &texte, void (SuiviSociete::*f)()) {
    QAction *a = Shell::ActionNommee(MenuEvenements, texte, nom);
    connect(a, &QAction::triggered, this, f);
    return a;
  };
  MenuEditEvenement = entree("MenuEditEvenement", QStringLiteral("Modifier"),
                             &SuiviSociete::MenuEditEvenement_Click);
  MenuSupprEvenement = entree("MenuSupprEvenement", QStringLiteral("Supprimer"),
                              &SuiviSociete::MenuSupprEvenement_Click);
  MenuImprimerEvt =
      entree("MenuImprimerEvt", QStringLiteral("Imprimer"), &SuiviSociete::MenuImprimerEvt_Click);
  MenuEvenements->addSeparator()->setObjectName(QStringLiteral("TR8"));
  MenuRepondre =
      entree("MenuRepondre", QStringLiteral("Ouvrir l'E-mail"), &SuiviSociete::MenuRepondre_Click);
  MenuEvtTE =
      entree("MenuEvtTE", QStringLiteral("Marquer comme effectué"), &SuiviSociete::MenuEvtTE_Click);
  MenuEvenements->setDefaultAction(MenuEditEvenement);

  // The quick-entry hint: a wait, then the colour sweeps, each on its timer.
  AttenteSaisie = new QTimer(this);
  // The wait fires once, after a second. The other timer repeats every 10 ms until
  // EtapeClignotement() stops it.
  AttenteSaisie->setSingleShot(true);
  AttenteSaisie->setInterval(1000);
  connect(AttenteSaisie, &QTimer::timeout, this, &SuiviSociete::FinAttenteSaisie);
  Clignotement = new QTimer(this);
  Clignotement->setInterval(10);
  connect(Clignotement, &QTimer::timeout, this, &SuiviSociete::EtapeClignotement);
  // Comes last because it positions controls created above; after this, each resize of the frame
  // calls it.
  disposer();
}

// The panel's header: the switches on the left, the search box in its frame, the hint's
// links and the new-event picture on the right.
void SuiviSociete::disposer() {
  QWidget *cadre = m_carte->CadreSuivi;
  // The whole layout is reckoned in twips and converted to pixels only when a control is placed.
  const int w = PixelsEnTwips(cadre->width());
  const auto placer = [](QWidget *c, int gauche, int haut, int largeur, int hauteur) {
    c->setGeometry(TwipsEnPixels(gauche), TwipsEnPixels(haut), TwipsEnPixels(largeur),
                   TwipsEnPixels(hauteur));
  };
  placer(ImageListeDeroulante3, 60, 75, 1150, 270);
  placer(ImageToutAfficher, 1300, 75, 1150, 270);
  const int droite = w - 345 - 60;  // Image18's left
  placer(Image13, droite - 330, 45, 270, 300);
  placer(InfoSaisie, droite - 330 - 700, 75, 640, 270);
  // The right-hand controls are placed from the right edge inwards, and the search area ends where
  // they begin. For a panel of 10000 twips, droite is 9595 and finRecherche is 8505.
  const int finRecherche = droite - 330 - 760;
  // The box takes what is left after 2600 on the left and 420 for the magnifier, between 900 and
  // 3600. A panel of 6000 gives 1485 and a box starting at 2600; one of 10000 would give 5485, cut
  // to 3600, so the box starts at 4485.
  const int largeurRecherche = std::clamp(finRecherche - 2600 - 420, 900, 3600);
  const int debutRecherche = finRecherche - 420 - largeurRecherche;
  placer(m_carte->RechercheS, debutRecherche, 45, largeurRecherche, 315);
  placer(ShapeRechercheS, debutRecherche - 15, 30, largeurRecherche + 30, 345);
  // The magnifier uses the 420 kept free on the right: a gap of 60, then 315 of picture.
  placer(LoupeRechS, debutRecherche + largeurRecherche + 60, 45, 315, 315);
}

qint64 SuiviSociete::numSoc() const {
  return m_ecran->Num();
}

qint64 SuiviSociete::evenementMenu() const {
  // The event comes from the key of the last node clicked, whether that was the event itself or
  // one of its text lines.
  return ArbreSuivi::NumeroEvenement(m_ecran->NodeSel());
}

QTreeWidgetItem *SuiviSociete::Noeud(const QString &cle) const {
  // A key not in the tree gives null, which callers must test. The pointer is good only until the
  // next charger().
  return m_noeuds.value(cle);
}

// --- building --------------------------------------------------------------------------------

void SuiviSociete::InitSuivi() {
  // The company tree's next build opens no large group.
  m_ecran->setGroupeOuvert(ArbreSocietes::GroupeFerme());
  // True lets the load open the processes panel when some are waiting, which Actualiser() does not
  // allow.
  charger(true);
}

// Reloads the tree while keeping the user's place. The current item's key is copied first because
// the reload destroys the item, and the same key is then looked up among the new ones. An event
// that has disappeared simply leaves no selection to restore.
void SuiviSociete::Actualiser() {
  QTreeWidget *arbre = m_carte->ListeSuivi;
  const QTreeWidgetItem *courant = arbre->currentItem();
  const QString cle = courant ? courant->data(0, RoleCle).toString() : QString();
  const int defilement = arbre->verticalScrollBar()->value();
  charger(false);
  if (!cle.isEmpty())
    if (QTreeWidgetItem *n = Noeud(cle)) arbre->setCurrentItem(n);
  // Set last, because making an item current can scroll the tree.
  arbre->verticalScrollBar()->setValue(defilement);
}

// Rebuilds the tree and the processes list from the database and the panel's present state. The
// search text and the show-all box are read here, so a handler has to change them before calling.
// When affichage is false, waiting processes do not bring their panel up.
void SuiviSociete::charger(bool affichage) {
  traceSuivi(QStringLiteral("start"));
  QTreeWidget *arbre = m_carte->ListeSuivi;
  // The tree stays hidden while it is emptied and filled, and is shown again once its selection is
  // set.
  arbre->hide();
  arbre->clear();
  // The index holds pointers to the items that clear() has just deleted, so both must be emptied
  // together.
  m_noeuds.clear();
  ListeOpportunites->clear();
  traceSuivi(QStringLiteral("rechercheS"), m_carte->RechercheS->text());

  ArbreSuivi::Entrees e;
  e.numSoc = numSoc();
  e.recherche = m_carte->RechercheS->text();
  e.toutEvenement = m_carte->ToutEvenement->isChecked();
  e.anteChrono = Parametres::Valeur(QStringLiteral("AnteChrono")) == QLatin1String("1");
  e.largeurTwips = PixelsEnTwips(arbre->width());
  e.nomActionPerso = Parametres::Valeur(QStringLiteral("NomActionPerso"));
  traceSuivi(QStringLiteral("ouverture base"));
  // No company shown: nothing to read (the end node alone).
  m_resultat = e.numSoc > 0 ? ArbreSuivi::Construire(e) : ArbreSuivi::Construire(e, {});
  traceSuivi(QStringLiteral("chargement de la liste"));
  if (m_resultat.jusquAuBout)
    traceSuivi(QStringLiteral("fin chargement suivi"), QStringLiteral("End"));
  remplir(m_resultat);
  traceSuivi(QStringLiteral("tache de fin"));

  ImageToutAfficher->setVisible(m_resultat.toutAfficherVisible);
  // The search controls are only ever shown here, never hidden: once a load has revealed them,
  // they stay.
  if (m_resultat.rechercheVisible) {
    LoupeRechS->show();
    m_carte->RechercheS->show();
    ShapeRechercheS->show();
    m_carte->RechercheS->raise();
    if (QTreeWidgetItem *n = Noeud(m_resultat.cleSelection)) {
      arbre->scrollToItem(n);
      arbre->setCurrentItem(n);
      n->setExpanded(false);
    }
  }
  arbre->show();
  // Only a full load opens the processes panel, and it then unloads FormAccueil if that is
  // present. A mere refresh must not change what the user is looking at.
  if (affichage && m_resultat.processusEnAttente) {
    Opportunites_Click();
    if (Ecrans::EstCharge(QStringLiteral("FormAccueil")))
      Ecrans::Decharger(QStringLiteral("FormAccueil"));
  }
  traceSuivi(QStringLiteral("End"));
}

// Makes one item per node in a single pass, so a parent must come before its children in the list.
// The top-level items are collected and handed to the tree in one call at the end, in the order of
// the nodes.
void SuiviSociete::remplir(const ArbreSuivi::Resultat &r) {
  QList<QTreeWidgetItem *> racines;
  racines.reserve(r.noeuds.size());
  QFont gras = m_carte->ListeSuivi->font();
  gras.setBold(true);
  for (const ArbreSuivi::Noeud &n : r.noeuds) {
    QTreeWidgetItem *parent = n.parent.isEmpty() ? nullptr : m_noeuds.value(n.parent);
    // A node that names a parent not yet met is dropped; it does not become a top-level item.
    if (!n.parent.isEmpty() && !parent) continue;
    auto *item = new QTreeWidgetItem(QStringList{n.texte});
    item->setData(0, RoleCle, n.cle);
    item->setData(0, RoleGenre, int(n.genre));
    // The colour and the bold type are more than looks: estSeparateur() reads the colour back, and
    // the right click passes the bold state to PreparerMenu(). Changing either one here changes
    // what those do.
    if (n.couleur.isValid()) item->setForeground(0, n.couleur);
    if (n.gras) item->setFont(0, gras);
    m_noeuds.insert(n.cle, item);
    if (parent)
      parent->addChild(item);
    else
      racines << item;
  }
  m_carte->ListeSuivi->addTopLevelItems(racines);
  for (const QString &p : r.processus) ListeOpportunites->addItem(p);
}

// --- the tree's mouse -----------------------------------------------------------------------

void SuiviSociete::ListeSuivi_MouseDown(Qt::MouseButton bouton, const QPoint &global) {
  // Must run before ListeSuivi_NodeClick(), which chooses between menu and link by this flag and
  // opens the menu at this position.
  ClicDroitSuivi = bouton == Qt::RightButton;
  m_positionClic = global;
}

// Records the clicked node for the menu and the double click. A right click then prepares and
// opens the event menu, while a left click goes on to look for an offer's reference in the node's
// text. Separators and empty space leave the previous selection as it was.
void SuiviSociete::ListeSuivi_NodeClick(QTreeWidgetItem *noeud) {
  if (!noeud || estSeparateur(noeud)) return;
  m_ecran->setNodeSel(noeud->data(0, RoleCle).toString());
  // This state also tells ListeSuivi_DblClick() whether to open an e-mail or the event. The left
  // press that begins a double click switches it off, so a double click opens the event; only a
  // right click can switch it on again.
  MenuRepondre->setEnabled(false);
  if (ClicDroitSuivi) {
    const QString premiere = noeud->childCount() > 0 ? noeud->child(0)->text(0) : QString();
    // The present state of MenuEvtTE is one of the inputs, so its new state can depend on the one
    // left by the previous click.
    const ArbreSuivi::EtatMenu m = ArbreSuivi::PreparerMenu(
        noeud->text(0), noeud->childCount() > 0, premiere, noeud->font(0).bold(),
        MenuEvtTE->isEnabled(), Fonctionnel::Droit(3));
    MenuRepondre->setEnabled(m.ouvrirEmail);
    MenuEvtTE->setEnabled(m.effectue);
    MenuSupprEvenement->setEnabled(m.supprimer);
    MenuEvenements->setDefaultAction(MenuEditEvenement);
    m_ecran->montrer(MenuEvenements, m_positionClic);
    return;
  }
  // A line of a job offer brings the offer's window forward on that offer.
  static const QString reference = QStringLiteral("Référence interne : ");
  const QString texte = noeud->text(0);
  // Only a left click on a line naming an offer goes further.
  if (!texte.contains(reference)) return;
  QWidget *ao = Ecrans::Devant(QStringLiteral("FormAO"));
  if (!ao) return;
  QWidget *fenetre = ao->window();
  // Clearing both states brings a minimised or maximised window back to its normal size.
  fenetre->setWindowState(fenetre->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  // The offer's number follows the words (a cut line's piece begins with a blank).
  const int num = int(TraitementChaines::NombreEnTete(
      texte.mid(texte.indexOf(reference) + reference.size()).trimmed()));
  // The offer is loaded only when another one is on show.
  if (Ecrans::OffreAffichee() != num) Ecrans::AfficherOffre(num);
}

// Works from NodeSel and not from the mouse, which is why the menu's reply entry can use it too.
// It opens the e-mail, the placement window or the event window, in that order of preference.
void SuiviSociete::ListeSuivi_DblClick() {
  const QString k = m_ecran->NodeSel();
  QTreeWidgetItem *noeud = Noeud(k);
  if (!noeud || estSeparateur(noeud)) return;
  const qint64 e = ArbreSuivi::NumeroEvenement(k);
  // Enabled here means that the last click was a right one on an event whose e-mail can be opened.
  if (MenuRepondre->isEnabled()) {
    ouvrirEmail(e);
    return;
  }
  // The event's first line: a placement opens its own window.
  QString premiere;
  // On an event node the first line is its first child; on a text line it is the first child of
  // the parent, so both lead to the same window.
  if (noeud->childCount() > 0)
    premiere = noeud->child(0)->text(0);
  else if (noeud->parent() && noeud->parent()->childCount() > 0)
    premiere = noeud->parent()->child(0)->text(0);
  if (premiere.contains(QStringLiteral("AFFECTATION du "))) {
    QWidget *affectation = Ecrans::Devant(QStringLiteral("FormAffectation"));
    if (!affectation) return;
    affectation->setProperty("NumEvt", e);
    affectation->setProperty("Label1", m_carte->Texte(QStringLiteral("NomContact")));
    return;
  }
  ouvrirEvenement(e);
}

void SuiviSociete::ouvrirEvenement(qint64 num) {
  // The event is displayed only if its window could be brought forward.
  if (Ecrans::Devant(QStringLiteral("FormAction"))) Ecrans::AfficherEvenement(num, numSoc());
}

// Reads the event again and shows its text in the mail composer. The query asks for both the event
// and the company shown, under the visibility rule, so an event that has been deleted or hidden
// opens nothing.
void SuiviSociete::ouvrirEmail(qint64 num) {
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Detail FROM Evenements"),
      Filtre(QStringLiteral("NumSoc = ? AND Num = ?"), {numSoc(), num})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))));
  const QVariantMap ligne = Sql::ligne(f.sql(), f.valeurs());
  if (ligne.isEmpty()) return;
  const QString detail = ligne.value(QStringLiteral("Detail")).toString();
  // Only the copy used for splitting has its line ends unified; the draft and the page builder
  // receive the text as stored.
  QString unifie = detail;
  unifie.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  const QStringList lignes = unifie.split(QLatin1Char('\n'));
  QWidget *composeur = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
  if (!composeur) return;
  // A draft: the composer shows the message as it was left, to finish and send.
  QVariant repris;
  // The composer must both accept the call and answer true. Otherwise the text is opened like any
  // other message, below.
  if (detail.startsWith(QStringLiteral("Brouillon d'E-mail à ")) &&
      Ecrans::Appeler(composeur, "ReprendreBrouillon", {detail}, &repris) && repris.toBool()) {
    composeur->setProperty("NumSoc", m_ecran->Num());
    return;
  }
  // The body goes into the composer's own editing surface.
  Ecrans::ComposerCorps(ArbreSuivi::PageEmail(detail));
  // The first line of the text holds the sender and the second the subject; value() gives an empty
  // string for a line that is not there.
  composeur->setProperty("Emetteur", apresDeuxPoints(lignes.value(0)));
  composeur->setProperty("Destinataire", QString());
  composeur->setProperty("Sujet", apresDeuxPoints(lignes.value(1)));
  composeur->setProperty("NumSoc", m_ecran->Num());
}

// --- search and switches --------------------------------------------------------------------

void SuiviSociete::RechercheS_Change() {
  // Putting the cleaned text back emits textChanged again; the flag makes that inner call return
  // at once.
  if (m_dansChange) return;
  QString t = m_carte->RechercheS->text();
  if (t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'))) {
    t.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    m_dansChange = true;
    m_carte->RechercheS->setText(t);
    m_dansChange = false;
  }
  // Under 3 characters nothing is touched, so marks from a longer search remain.
  if (t.size() < 3) return;
  m_ecran->setProperty("CarteSelection", -1);
  const QString cherche = t.toUpper();
  const QColor blanc(Qt::white), marque(0xFF, 0xEE, 0xAA);
  QTreeWidget *arbre = m_carte->ListeSuivi;
  // All the old marks are cleared before new ones are set. Nodes without children, such as the end
  // node, hold no event text and are skipped.
  for (int i = 0; i < arbre->topLevelItemCount(); ++i) {
    QTreeWidgetItem *racine = arbre->topLevelItem(i);
    if (racine->childCount() == 0) continue;
    racine->setBackground(0, blanc);
  }
  for (int i = 0; i < arbre->topLevelItemCount(); ++i) {
    QTreeWidgetItem *racine = arbre->topLevelItem(i);
    // Only the lines under an event are searched, not its heading, with both sides in capitals so
    // that case does not matter. One match is enough to mark the event.
    for (int k = 0; k < racine->childCount(); ++k)
      if (racine->child(k)->text(0).toUpper().contains(cherche)) {
        racine->setBackground(0, marque);
        break;
      }
  }
}

// With an empty box, or a single blank, it works as the show-all switch. With a text it turns
// show-all on, so that the search covers every event, and reloads.
void SuiviSociete::LoupeRechS_Click() {
  const QString t = m_carte->RechercheS->text();
  QCheckBox *tout = m_carte->ToutEvenement;
  if (t.isEmpty() || t == QLatin1String(" ")) {
    tout->setChecked(!tout->isChecked());
    InitSuivi();
    return;
  }
  LoupeRechS->setCursor(Qt::WaitCursor);
  if (!tout->isChecked()) tout->setChecked(true);
  InitSuivi();
  // The reload made new items without marks, so the search has to be applied to them again.
  RechercheS_Change();
  LoupeRechS->setCursor(Qt::PointingHandCursor);
}

void SuiviSociete::ImageToutAfficher_Click() {
  // Must come before InitSuivi(), because the load reads this box.
  m_carte->ToutEvenement->setChecked(!m_carte->ToutEvenement->isChecked());
  ImageToutAfficher->setCursor(Qt::WaitCursor);
  InitSuivi();
  ImageToutAfficher->setCursor(Qt::PointingHandCursor);
}

void SuiviSociete::ImageListeDeroulante_Click(int index) {
  // One flag serves the whole tree: nodes folded or unfolded by hand do not change it, so the next
  // click still applies the opposite of the last one.
  SuiviDeploye = !SuiviDeploye;
  QTreeWidget *arbre = m_carte->ListeSuivi;
  if (index == 3)
    for (int i = 0; i < arbre->topLevelItemCount(); ++i) {
      QTreeWidgetItem *n = arbre->topLevelItem(i);
      if (n->childCount() > 0) n->setExpanded(SuiviDeploye);
    }
  // After unfolding under the AnteChrono setting, the view goes back to the first node.
  if (SuiviDeploye && Parametres::Valeur(QStringLiteral("AnteChrono")) == QLatin1String("1") &&
      arbre->topLevelItemCount() > 0)
    arbre->scrollToItem(arbre->topLevelItem(0));
}

// --- the event menu ---------------------------------------------------------------------

void SuiviSociete::MenuEditEvenement_Click() {
  ouvrirEvenement(evenementMenu());
}

void SuiviSociete::MenuSupprEvenement_Click() {
  const Systeme::Avis avis = ModEvenements::SupprimerEvenement(
      evenementMenu(), numSoc(), QString(), QString(), Systeme::QuestionParMessage());
  // Any refusal ends with the sentence of the follow-up's menu, said once.
  if (!Systeme::Afficher(avis) && avis.message != ModEvenements::MessageNonSupprime())
    Systeme::AfficherMessage(ModEvenements::MessageNonSupprime());
}

void SuiviSociete::MenuImprimerEvt_Click() {
  Systeme::Afficher(ModImpression::ImprimerEvenement(qint32(evenementMenu())));
}

void SuiviSociete::MenuRepondre_Click() {
  // The entry can be chosen only while it is enabled, and the double click handler takes that very
  // state as the order to open the e-mail.
  ListeSuivi_DblClick();
}

void SuiviSociete::MenuEvtTE_Click() {
  // The right is checked before anything is written; the event itself comes from the last node
  // clicked.
  if (!Fonctionnel::Droit(2)) {
    Systeme::AfficherMessage(refusDroits());
    return;
  }
  Systeme::Afficher(ModEvenements::MarquerRealise(evenementMenu(), numSoc(), QString(), QString()));
}

// --- quick entry -------------------------------------------------------------------------

void SuiviSociete::ValiderSaisie_Click() {
  QLineEdit *saisie = m_carte->TexteSaisi;
  const QString texte = saisie->text();
  QPointer<SuiviSociete> moi(this);
  // Without right 2 the box takes no typing: the refusal is what there is to say, not a
  // request for a text.
  if (QString refus; !ModEvenements::ExigerDroitEvenements(&refus)) {
    Systeme::AfficherMessage(refus);
    return;
  }
  // Read afresh first: a company another user deleted or put in the trash takes no text.
  if (m_carte->SupprimeeAilleurs() ||
      (m_ecran->Num() != 0 && !texte.isEmpty() && m_carte->Disparue())) {
    // The text stays in the box: the user may copy it onto another company.
    Systeme::AfficherMessage(m_carte->PhraseDisparue() +
                             QStringLiteral(" : le texte saisi n'est pas enregistré."));
    return;
  }
  if (m_ecran->Num() != 0 && !texte.isEmpty()) {
    // A text that could not be stored stays in the box to be tried again.
    const Systeme::AvisValeur<qint64> cree =
        ModEvenements::CreerEvenementAction(texte, numSoc(), QString());
    Systeme::Afficher(cree.avis);
    // No event number means that nothing was stored.
    if (cree.valeur <= 0) return;
  } else if (m_ecran->Num() != 0) {
    Systeme::AfficherMessage(QStringLiteral("Veuillez saisir un texte"));
    // The panel may be destroyed while the message is open; the guarded pointer is then null, and
    // the box must not be touched.
    if (!moi) return;
    saisie->setFocus(Qt::OtherFocusReason);
  } else {
    Systeme::AfficherMessage(m_ecran->liste->topLevelItemCount() > 0
                                 ? QStringLiteral("Veuillez sélectionner un contact")
                                 : QStringLiteral("Votre base est actuellement vide"));
    if (!moi) return;
  }
  // Reached after a successful entry, and also after the prompts for a text or a contact.
  saisie->clear();
}

void SuiviSociete::InscrireCollectif(qint64 numContact, qint64 numEvt) {
  const SaisieRapide::Inscription r = SaisieRapide::InscrireCollectif(
      numContact, numEvt, numSoc(), m_carte->Texte(QStringLiteral("RaisonSociale")));
  // Only a completed registration adds an event to this company, so only then is the follow-up
  // reloaded. The other results have already been reported or logged.
  if (r == SaisieRapide::Inscription::Faite) InitSuivi();
}

void SuiviSociete::MenuEvenementCollectif_Click(int index, qint64 numContact) {
  // The numbers are separated by blanks and start at the second word: with "x 12 15", index 0
  // gives 12 and index 1 gives 15. An index beyond the list, or a word that is not a number, does
  // nothing.
  const QStringList mots = principale().Collectifs.split(QLatin1Char(' '));
  if (index < 0 || index + 1 >= mots.size()) return;
  bool ok = false;
  const qint64 num = mots.at(index + 1).toLongLong(&ok);
  if (!ok) return;
  InscrireCollectif(numContact, num);
}

// Opens an empty event card for the company shown. It needs a company and right 2, tested in that
// order, so the first thing missing is the one the user is told.
void SuiviSociete::NouvelEvenementContact() {
  if (m_ecran->Num() == 0) {
    Systeme::AfficherMessage(QStringLiteral(
        "Pour saisir un nouvel évènement, veuillez d'abord sélectionner un contact"));
    return;
  }
  if (!Fonctionnel::Droit(2)) {
    Systeme::AfficherMessage(refusDroits());
    return;
  }
  // A fresh card: the one shown (with another event) goes first.
  if (Ecrans::EstCharge(QStringLiteral("FormAction")))
    Ecrans::Decharger(QStringLiteral("FormAction"));
  QWidget *fiche = Ecrans::Devant(QStringLiteral("FormAction"));
  if (!fiche) return;
  // The new card learns its company only through these properties, set once the window exists.
  fiche->setProperty("NumSoc", numSoc());
  fiche->setProperty("Societe", m_carte->Texte(QStringLiteral("RaisonSociale")));
}

// --- the quick-entry hint -----------------------------------------------------------------

void SuiviSociete::InfoSaisie_Click() {
  // The hint stays silent while the mail window is visible.
  if (Systeme::FeuilleVisible(QStringLiteral("FormEnvoiMail"))) return;
  Parametres::FixerValeur(QStringLiteral("DejaVu"), QString());
  // A click while the hint runs starts it again.
  Clignotement->stop();
  // The count restarts and the box turns white again, since a sweep stopped midway would leave it
  // tinted until the next one.
  m_etape = 0;
  QPalette p = m_carte->TexteSaisi->palette();
  p.setColor(QPalette::Base, Qt::white);
  m_carte->TexteSaisi->setPalette(p);
  AttenteSaisie->start();
}

void SuiviSociete::FinAttenteSaisie() {
  AttenteSaisie->stop();
  // The window is brought forward before the sweeps begin, so the colours start only once it has
  // been asked for.
  Ecrans::Devant(QStringLiteral("FormAccueil"));
  m_etape = 0;
  Clignotement->start();
}

void SuiviSociete::EtapeClignotement() {
  QPalette p = m_carte->TexteSaisi->palette();
  // Four cycles of 32 steps make 128 steps, about 1.3 seconds at 10 ms each. The call after the
  // last step stops the timer and leaves the box white.
  if (m_etape >= kCycles * kPasCycle) {
    Clignotement->stop();
    p.setColor(QPalette::Base, Qt::white);
  } else {
    // Red stays at 255 while green and blue fall and rise together: step 0 is white and step 16,
    // at 100, the deepest red.
    const int n = vertEtape(m_etape++);
    p.setColor(QPalette::Base, QColor(255, n, n));
  }
  m_carte->TexteSaisi->setPalette(p);
}

bool SuiviSociete::ClignotementEnCours() const {
  // The hint counts as running during its opening wait as well as during the sweeps.
  return AttenteSaisie->isActive() || Clignotement->isActive();
}

// --- links --------------------------------------------------------------------------------

void SuiviSociete::Image17_Click() {
  // Brings the action list forward and narrows the company screen to leave room for it. Nothing is
  // resized unless both the list and the main window are there.
  QWidget *liste = Ecrans::Devant(QStringLiteral("FormListeActions"));
  QWidget *principal = Systeme::FenetrePrincipale();
  if (!liste || !principal) return;
  QWidget *cadre = m_ecran;
  // Inside an MDI area, the sub-window that wraps the screen has to be resized, not the screen
  // within it.
  if (auto *sous = qobject_cast<QMdiSubWindow *>(m_ecran->parentWidget())) cadre = sous;
  const int largeur = SaisieRapide::LargeurCoteACote(PixelsEnTwips(principal->width()),
                                                     PixelsEnTwips(liste->window()->width()));
  // The computed width can be tiny or negative beside a wide list, so it never goes below 200
  // pixels. The height is unchanged.
  cadre->resize(std::max(TwipsEnPixels(largeur), 200), cadre->height());
}

void SuiviSociete::InfoProcess_Click() {
  m_carte->BoutonZel2_Click();
  m_carte->CadreBleu1->hide();
  m_ecran->window()->raise();
  Ecrans::AfficherSectionGuide(QStringLiteral("rG"));
}

void SuiviSociete::Label2_Click() {
  Ecrans::Devant(QStringLiteral("FormProcessus"));
}

void SuiviSociete::Opportunites_Click() {
  // Emitting the card's own signal runs whatever a real click on that link would run. The marker
  // is then moved to 15 twips left of the link, at its present height.
  emit m_carte->Opportunites->Click();
  QWidget *marque = m_carte->CadreO;
  marque->move(m_carte->Opportunites->x() - TwipsEnPixels(15), marque->y());
}

// --- events of the panel's controls -----------------------------------------------------------

bool SuiviSociete::eventFilter(QObject *objet, QEvent *e) {
  // The pointer is only copied here; it is used after the guarded view has been checked.
  QTreeWidget *arbre = m_carte->ListeSuivi;
  if (objet == m_carte->CadreSuivi && e->type() == QEvent::Resize) {
    disposer();
    return false;
  }
  // While the card is destroyed, its children still send events after the tree is gone: the
  // tree's view is known by a guarded pointer, never read through the tree.
  if (m_vueArbre && objet == m_vueArbre.data()) {
    switch (e->type()) {
      case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(e);
        // Stores the button and position first, since the node click below depends on them.
        ListeSuivi_MouseDown(m->button(), m->globalPosition().toPoint());
        if (QTreeWidgetItem *n = arbre->itemAt(m->position().toPoint())) {
          // A right press is consumed two lines down, so the tree would never select the node
          // itself. A left press goes on to the tree, which does its own selecting.
          if (m->button() == Qt::RightButton) arbre->setCurrentItem(n);
          ListeSuivi_NodeClick(n);
          if (m->button() == Qt::RightButton) return true;
        }
        return false;
      }
      case QEvent::MouseButtonDblClick: {
        auto *m = static_cast<QMouseEvent *>(e);
        QTreeWidgetItem *n = arbre->itemAt(m->position().toPoint());
        if (m->button() == Qt::LeftButton && !estSeparateur(n)) ListeSuivi_DblClick();
        // Consumed for either button, so the tree adds no behaviour of its own to a double click.
        return true;
      }
      case QEvent::MouseMove:
        m_ecran->MasquerBoutons();
        return false;
      default:
        return false;
    }
  }
  if (objet == m_carte->RechercheS && e->type() == QEvent::KeyRelease) {
    auto *k = static_cast<QKeyEvent *>(e);
    // Only a Backspace that leaves the box empty resets the card selection; other keys, and
    // emptying the box by other means, do not.
    if (k->key() == Qt::Key_Backspace && m_carte->RechercheS->text().isEmpty())
      // 99 names no contact: the marks come off.
      if (m_carte->Cartes) m_carte->Cartes->SelectionnerContact(99);
    return false;
  }
  if (e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
    auto *w = qobject_cast<QWidget *>(objet);
    // A link acts when the button is released over it, so dragging away before letting go cancels
    // the click.
    if (!w || !w->rect().contains(static_cast<QMouseEvent *>(e)->position().toPoint()))
      return false;
    if (objet == ImageListeDeroulante3)
      ImageListeDeroulante_Click(3);
    else if (objet == ImageToutAfficher)
      ImageToutAfficher_Click();
    else if (objet == LoupeRechS)
      LoupeRechS_Click();
    else if (objet == InfoSaisie || objet == Image13)
      InfoSaisie_Click();
    else if (objet == m_carte->Image18)
      NouvelEvenementContact();
    else if (objet == InfoProcess)
      InfoProcess_Click();
    else if (objet == Label2)
      Label2_Click();
    else
      return false;
    return true;
  }
  return false;
}
