// The candidate screen's frame: its panes and their layout, the load and the close, the
// basket, the counters and the paging under the tree.
#include "candidates/formcv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "candidates/cartecv.h"
#include "candidates/contactcv.h"
#include "candidates/fichecv.h"
#include "candidates/formfiltrecv.h"
#include "candidates/groupescv.h"
#include "candidates/infobullecv.h"
#include "candidates/modelelistecv.h"
#include "candidates/reglescv.h"
#include "candidates/voletscv.h"
#include "common/avis.h"
#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/changements.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/impression.h"
#include "ui/controles.h"
#include "ui/dialogues.h"

using Systeme::PixelsEnTwips;

namespace {

// Held in a function-local static, which exists from its first use whatever the start-up order. It
// is returned by reference so DefinirSaisie() can replace it; while empty, demanderTexte() uses
// the normal dialog.
FormCV::Saisie &saisieFormCV() {
  static FormCV::Saisie s;
  return s;
}

FormCV::AfficheurMenu &afficheurMenuFormCV() {
  static FormCV::AfficheurMenu a;
  return a;
}

// Written by fermer() when the basket holds something, read back by chargement(), removed by
// Image7_Click().
QString fichierPanier() {
  return Plateforme::DossierTemp() + QStringLiteral("/panier.txt");
}

// Windows colour number (&HBBGGRR&) as a style sheet colour.
QString couleurCss(qint64 c) {
  // The lowest byte is red and goes first: 0xE2BA9E gives 9e, ba, e2 and so "#9ebae2". The
  // two-digit padding keeps a small component such as 0x05 from shortening the colour.
  return QStringLiteral("#%1%2%3")
      .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

constexpr qint64 FondLPage = 0xE2BA9E;
constexpr qint64 FondSurvol = 0x00AAFF;
constexpr qint64 FondNbFiltre = 0xFFEAE0;
// More than a colour: LPage_Click() compares m_etat.CouleurLPage2 with this value to know whether
// a next page exists. Changing a shade is harmless, but the two constants must stay different.
constexpr qint64 TexteSuivant = 0x404040;
constexpr qint64 TexteSansSuite = 0x808080;

void styleLPage(QLabel *l, qint64 fond, qint64 texte) {
  const QString style = QStringLiteral("background: %1; color: %2; padding: 1px 4px;")
                            .arg(couleurCss(fond), couleurCss(texte));
  // The same style again leaves the label as it is: a style sheet set anew is parsed and the
  // label restyled, at every build of the list.
  if (l->styleSheet() != style) l->setStyleSheet(style);
  // The numbers are kept beside the style sheet so that later calls can change the background and
  // pass the same text colour back, or the reverse, without parsing the style.
  l->setProperty("fond", fond);
  l->setProperty("texte", texte);
}

}  // namespace

// --- EtiquetteCV -------------------------------------------------------------------------

void EtiquetteCV::mouseReleaseEvent(QMouseEvent *e) {
  QLabel::mouseReleaseEvent(e);
  // A press that is dragged off the label before the release does not count as a click.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clic();
}

// Qt sends a release before and another after the double click, so a left double click also emits
// clic. Whatever is connected to clic must bear being run around doubleClic.
void EtiquetteCV::mouseDoubleClickEvent(QMouseEvent *e) {
  QLabel::mouseDoubleClickEvent(e);
  emit doubleClic();
}

void EtiquetteCV::enterEvent(QEnterEvent *e) {
  QLabel::enterEvent(e);
  emit survol();
}

// --- FormCV ------------------------------------------------------------------------------

void FormCV::DefinirSaisie(Saisie s) {
  saisieFormCV() = std::move(s);
}

void FormCV::DefinirAfficheurMenu(AfficheurMenu a) {
  afficheurMenuFormCV() = std::move(a);
}

// The builder is constructed on m_etat and m_arbre: the screen puts its inputs in the state, the
// builder works on both, and the screen reads the result back. The constructor first prepares the
// search steps, then the panes, menus and timer, and loads last.
FormCV::FormCV(QWidget *parent) : QWidget(parent), m_constructeur(m_etat, m_arbre) {
  setObjectName(QStringLiteral("FormCV"));
  setWindowTitle(QStringLiteral("Gestion du recrutement"));
  setMouseTracking(true);
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8.25);
  setFont(police);
  resize(1340, 640);
  // True when the program has no start argument. It decides whether the basket, the offer pane,
  // the timer and the build at first showing take place.
  m_interactif = principale().Argument.isEmpty();
  Changements::Abonner(this, [this](const Changements::Lot &l) { SuivreChangements(l); });
  // An administrator changed what this user may see: the marks of the links to offers and the
  // list are read again under the rule as it now stands.
  connect(
      &Portail::SuiviDroits::instance(), &Portail::SuiviDroits::VisibiliteChangee, this,
      [this] {
        if (!m_construit) return;  // its first build reads it
        // The links are read before the build, so that the list is built with the new sets already
        // in m_etat.
        if (m_interactif) ChargerAffectations();
        InitListeCV();
      },
      Qt::QueuedConnection);

  // These steps are only stored here and run later, when a search is made. They can therefore name
  // widgets that are created further down in this constructor.
  RechercheCV::Cascade::Etapes etapes;
  etapes.noms = [this] { Label14_Click(); };
  etapes.fonctions = [this] { Label10_Click(); };
  // Shared by the name and function steps. The text and the filter are saved, the search is reset,
  // and both are put back before the criterion is set; without that, the reset could lose what the
  // user typed and the filter in force.
  auto garderCritere = [this](const std::function<void(QWidget *)> &critere) {
    const QString texte = RechercheCV->text();
    const ::Filtre f = m_etat.filtre;
    reinitialiserRecherche();
    RechercheCV->setText(texte);
    m_etat.filtre = f;
    if (QWidget *r = Ecrans::Obtenir(QStringLiteral("FormFiltreCV"))) critere(r);
  };
  etapes.critereNom = [garderCritere](const QString &t) {
    garderCritere([t](QWidget *r) { r->setProperty("Nom", t); });
  };
  etapes.critereFonction = [garderCritere](const QString &t) {
    garderCritere([t](QWidget *r) {
      r->setProperty("Champ", QStringLiteral("Fonction"));
      r->setProperty("Condition", QStringLiteral("Like"));
      r->setProperty("Valeur", t);
    });
  };
  // Unlike the two criteria above, this step does not put the filter back, and it submits the
  // search at once.
  etapes.texteIntegral = [this](const QString &t) {
    Frame6->hide();
    reinitialiserRecherche();
    RechercheCV->setText(t);
    if (QWidget *r = Ecrans::Obtenir(QStringLiteral("FormFiltreCV"))) {
      r->setProperty("Competences", t);
      Ecrans::Appeler(r, "Soumettre");
    }
  };
  etapes.arbreVide = [this] { return m_arbre.nombre() == 0; };
  etapes.trouve = [this] { return arbreTrouve(); };
  etapes.texteVide = [this] {
    Systeme::AfficherMessage(QStringLiteral("Veuillez saisir un terme à rechercher"));
    RechercheCV->setFocus();
  };
  etapes.trace = [](const QString &etape, const QString &valeur) {
    Systeme::LogDebug(QStringLiteral("LoupeCV_Click"), etape, valeur);
  };
  etapes.annoncer = [this](RechercheCV::Etape montree, const QString &texte) {
    annoncerRecherche(montree, texte);
  };
  m_cascade = std::make_unique<RechercheCV::Cascade>(std::move(etapes));

  construireVoletListe();

  PageCV = new QFrame(this);
  PageCV->setObjectName(QStringLiteral("PageCV"));
  PageCV->setStyleSheet(QStringLiteral("QFrame#PageCV { background: white; }"));
  auto *pc = new QVBoxLayout(PageCV);
  pc->setContentsMargins(0, 0, 0, 0);
  m_carte = VoletsCV::CreerCarte(PageCV);
  // The placeholder means m_carte is set from here on, but it may not be a CarteCV. That is why
  // the methods below cast it and do nothing when the cast fails.
  if (!m_carte) {
    auto *vide = new QLabel(QStringLiteral("Aucun candidat affiché"), PageCV);
    vide->setAlignment(Qt::AlignCenter);
    vide->setStyleSheet(QStringLiteral("color: #999999;"));
    m_carte = vide;
  }
  pc->addWidget(m_carte);

  CadreAO = new QFrame(this);
  CadreAO->setObjectName(QStringLiteral("CadreAO"));
  CadreAO->setFixedWidth(280);
  CadreAO->setStyleSheet(QStringLiteral("QFrame#CadreAO { background: #E0EAFF; }"));
  auto *ao = new QVBoxLayout(CadreAO);
  ao->setContentsMargins(4, 4, 4, 4);
  m_voletAO = VoletsCV::CreerVoletAO(CadreAO);
  // Without an offer pane a plain title fills the frame, so the layout has the same four parts
  // either way.
  if (!m_voletAO) {
    auto *titre = new QLabel(QStringLiteral("Postes"), CadreAO);
    titre->setStyleSheet(QStringLiteral("color: #3344BB; font-weight: bold;"));
    ao->addWidget(titre);
    ao->addStretch(1);
  } else {
    ao->addWidget(m_voletAO);
    // A press on the offer pane saves the card first.
    m_voletAO->installEventFilter(this);
    // An item view receives its mouse presses on its viewport, so a filter on the pane alone would
    // miss them.
    for (QAbstractItemView *v : m_voletAO->findChildren<QAbstractItemView *>())
      v->viewport()->installEventFilter(this);
  }

  Frame7 = new QFrame(this);
  Frame7->setObjectName(QStringLiteral("Frame7"));
  Frame7->setFixedWidth(28);
  auto *f7 = new QVBoxLayout(Frame7);
  f7->setContentsMargins(2, 4, 2, 4);
  auto *image26 = new QToolButton(Frame7);
  image26->setObjectName(QStringLiteral("Image2_6"));
  image26->setText(QStringLiteral("«"));
  image26->setToolTip(QStringLiteral("Afficher les postes"));
  connect(image26, &QToolButton::clicked, this, [this] {
    // Only flips the wish; disposer() decides what it means for the current width.
    m_voletAOForce = !m_voletAOForce;
    disposer();
  });
  f7->addWidget(image26);
  f7->addStretch(1);

  auto *lignes = new QHBoxLayout(this);
  lignes->setContentsMargins(0, 0, 0, 0);
  lignes->setSpacing(4);
  lignes->addWidget(CadreCV);
  // The only part with a stretch factor: the card takes the width left over when the window grows.
  lignes->addWidget(PageCV, 1);
  lignes->addWidget(CadreAO);
  lignes->addWidget(Frame7);

  construireMenus();
  brancherStatuts();
  brancherContacts();
  brancherFichiers();
  if (auto *c = qobject_cast<CarteCV *>(m_carte)) c->LierMenusCandidat(this);

  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &FormCV::Timer1_Timer);

  ArbreCV::Constructeur::Crochets c;
  // Lets events through during a build, so InitListeCV() can be called again before the first call
  // has returned. The Relancee result handles that case.
  c.laisserEvenements = [] { QCoreApplication::processEvents(); };
  c.masquerOutils = [this] { ListeTermes->hide(); };
  c.sablier = [this](bool actif) { sablier(actif); };
  m_constructeur.definirCrochets(std::move(c));

  // Last, because it uses the sort options, the menus and the timer prepared above.
  chargement();
}

// fermer() does its work once, so an earlier close is harmless. The loop then gives back every
// wait cursor still counted: the override cursor belongs to the whole application and would
// outlast this screen.
FormCV::~FormCV() {
  fermer();
  while (m_sablier > 0) sablier(false);
}

void FormCV::sablier(bool actif) {
  // Override cursors need a QApplication; under a plain QCoreApplication the call does nothing and
  // counts nothing.
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return;
  if (actif) {
    // Calls nest: ToutAfficher_Click() may call setTri(), which sets a second wait cursor. Each
    // true needs its false, and the count keeps a stray false from removing a cursor set by other
    // code.
    ++m_sablier;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (m_sablier > 0) {
    --m_sablier;
    QApplication::restoreOverrideCursor();
  }
}

// The load: state of the trees reset, grouping by status, the free-field captions, the
// screen number; interactive only, the offer pane, the links to offers, the basket, the
// menus the rights allow. The tree itself is built when the screen first shows.
void FormCV::chargement() {
  m_inter = InteractionCV::Etat();
  m_etat.ModeTri = ArbreCV::TriStatut;
  TriOption[size_t(ArbreCV::TriStatut)]->setChecked(true);
  const QStringList libres =
      Parametres::Valeur(QStringLiteral("LibelleFree")).split(QLatin1Char('|'));
  // Takes four captions or none: "A|B|C|D|E" gives A to D, while "A|B" leaves the present captions
  // as they are.
  if (libres.size() >= 4) m_libellesLibres = libres.mid(0, 4);
  principale().EcranEnCours = QStringLiteral("5");
  // With a start argument the load ends here, so nothing below may be needed by a screen used
  // without a user.
  if (!m_interactif) return;

  // The offer tree as the last close kept it; the reset of the offer pane below rebuilds it
  // from the base in any case.
  VoletsCV::RestaurerVoletAO();
  VoletsCV::ChargerUtilisateursAO();
  ChargerAffectations();
  VoletsCV::InitGroupesAffectation();

  // The basket of the last close comes back; setPanier() also refreshes its label and frame.
  if (QFile::exists(fichierPanier())) setPanier(Systeme::LireFichier(fichierPanier()));
  const bool supprimer = Fonctionnel::Droit(1);
  MenuSupprimerCand->setEnabled(supprimer);
  MenuSupprimerCat->setEnabled(supprimer);
  VoletsCV::ToutAfficherAO();
  Timer1->start();
}

void FormCV::ChargerAffectations() {
  const VoletsCV::Affectations a = VoletsCV::ChargerAffectations();
  m_etat.Affectations = a.affectations;
  m_etat.AffectationsPressenties = a.pressenties;
}

// The close: the basket kept for the next run, the card saved, the offer pane's state.
void FormCV::fermer() {
  // Reached from the destructor and possibly sooner; the flag keeps the card and the basket from
  // being saved twice.
  if (m_ferme) return;
  m_ferme = true;
  Systeme::FermerInfobulleCV();
  if (!m_interactif) return;
  VoletsCV::EnregistrerCarteSiModifiee();
  if (!m_panier.isEmpty()) {
    QString erreur;
    // A failed write is only logged, and the close goes on.
    if (!Systeme::EcrireFichier(fichierPanier(), m_panier, 0, &erreur))
      Systeme::LogError(QStringLiteral("FormCV.Unload"), 0, erreur);
  }
  VoletsCV::FermerVoletAO();
}

// Changes the basket in memory and on screen; the file is written at the close.
void FormCV::setPanier(const QString &p) {
  m_panier = p;
  afficherPanier();
}

void FormCV::afficherPanier() {
  // A basket of blanks alone counts as empty, and its frame is hidden.
  FramePanier->setVisible(!m_panier.trimmed().isEmpty());
  LibPanier->setText(ContactCV::LegendePanier(m_panier));
}

void FormCV::Image7_Click() {
  m_panier.clear();
  afficherPanier();
  // Removing the file matters: fermer() does not write an empty basket, so the old one would come
  // back at the next load.
  QFile::remove(fichierPanier());
}

QString FormCV::NormaliserFonction(const QString &texte) {
  return ArbreCV::NormaliserFonction(texte);
}

// Modes 0 to 4 index TriOption, and other values are ignored. The mode goes into m_etat before the
// rebuild, which works from that state.
void FormCV::setTri(int mode) {
  if (mode < 0 || mode > 4) return;
  sablier(true);
  m_etat.ModeTri = mode;
  if (!TriOption[size_t(mode)]->isChecked()) TriOption[size_t(mode)]->setChecked(true);
  InitListeCV();
  sablier(false);
}

// Changes the caption of sort 0 in the state and on its button without rebuilding; the caller asks
// for a new list if it needs one.
void FormCV::definirColonneTri0(const QString &colonne) {
  m_etat.LegendeTri0 = colonne;
  TriOption[0]->setText(colonne);
}

// Fills the count only while it reads as zero: with NbSoc at "0" and 42 in the tree it becomes
// "42", but a count already there is left alone. The import assistant calls it at the end of a
// run.
void FormCV::CompterSocietesSiAucune() {
  Principale &p = principale();
  if (!m_modele || TraitementChaines::NombreEnTete(p.NbSoc) != 0) return;
  p.NbSoc = QString::number(m_modele->arbre().nombre());
}

void FormCV::InitListeCV() {
  // The inputs as the screen holds them now (a call made during a running build is taken
  // by that build, which starts over with them).
  m_etat.RechercheCV = RechercheCV->text();
  m_etat.EcranVisible = isVisible();
  m_etat.RechercheCVVisible = Systeme::FeuilleVisible(QStringLiteral("FormFiltreCV"));
  // Cleared first, so that the terms of a filter window no longer visible do not linger in the
  // build.
  m_etat.Competences.clear();
  if (m_etat.RechercheCVVisible)
    if (QWidget *r = Ecrans::SiCharge(QStringLiteral("FormFiltreCV")))
      m_etat.Competences = r->property("Competences").toString();
  // Set before the build, not after: the build lets events through, and a showEvent arriving then
  // would otherwise start a first build of its own.
  m_construit = true;
  const auto issue = m_constructeur.InitListeCV();
  // This call came in while another build was running, and that build has taken it over. The outer
  // call will refresh the screen, so nothing is done here with a half-built tree.
  if (issue == ArbreCV::Constructeur::Issue::Relancee) return;
  m_issue = issue;
  // The build empties the selection: the click state follows.
  m_inter.IndexNoeudAffiche = 0;
  // Candidate nodes are keyed "s" plus the number, for instance "s1234". If the displayed
  // candidate is not in the new tree, the index stays 0.
  if (m_num > 0)
    if (const ArbreCV::Noeud *n = m_arbre.noeud(QLatin1Char('s') + QString::number(m_num)))
      m_inter.IndexNoeudAffiche = n->index;
  afficherEtat();
  suivreCarteDansArbre();
}

// Copies what the build left in m_etat to the widgets. Texts written here from elsewhere last only
// until the next build.
void FormCV::afficherEtat() {
  {
    // Writing the text back must not pass for typing and set off the search box's signals.
    const QSignalBlocker b(RechercheCV);
    RechercheCV->setText(m_etat.RechercheCV);
  }
  ToutAfficher->setText(m_etat.ToutAfficher);
  QFont f = ToutAfficher->font();
  f.setUnderline(m_etat.ToutAfficherSouligne);
  ToutAfficher->setFont(f);
  NbContacts->setText(m_etat.NbContacts);
  // The caption describes one particular search; once the filter is no longer the one it was made
  // for, it is dropped.
  if (!m_texteLegende.isEmpty() && !(m_etat.filtre == m_filtreLegende)) oublierLegendeRecherche();
  styleLPage(LPage[2], LPage[2]->property("fond").toLongLong(), m_etat.CouleurLPage2);
  ListeCV->setVisible(m_etat.ListeVisible);
  if (m_etat.NoeudAMontrer > 0)
    if (const ArbreCV::Noeud *n = m_arbre.parIndex(m_etat.NoeudAMontrer))
      ListeCV->scrollTo(m_modele->indexDe(n));
  // After the scroll, since it concerns the rows now in view.
  ListeCV->chargerSuitesVisibles();
  // The load's build that lists nobody leaves the counter empty.
  if (m_premiereConstruction && ReglesCV::NombreLegende(m_etat.NbContacts) == 0 &&
      !m_etat.NbContacts.contains(QLatin1Char('>')))
    NbContacts->clear();
  // Later builds that find nobody do show their zero.
  m_premiereConstruction = false;
}

void FormCV::AfficherItem(qint64 num) {
  if (num <= 0) return;
  // A card that refuses the candidate stops everything: the number, the recent list and the offer
  // marks stay on the previous one. With no card operation bound, the rest still goes ahead.
  if (VoletsCV::AfficherCarte.EstLiee() && !VoletsCV::AfficherCarte(num)) return;
  m_num = num;
  // A right click keeps the multiple selection, which would otherwise be cleared when another
  // candidate is displayed.
  if (!m_inter.ClicDroit) {
    if (!m_etat.SelectionCV.isEmpty()) InteractionCV::EffacerSelection(m_arbre, m_etat.SelectionCV);
  }
  m_cvConsultes = FicheCV::AjouterDerniersCV(m_cvConsultes, num);
  // Shares the displayed candidate with the rest of the program, as text.
  principale().NumCV = QString::number(num);
  VoletsCV::MarquerOffresCV(num);
  suivreCarteDansArbre();
}

// Brings the tree and the card up to date after changes in the base. A few changed candidates are
// placed one by one; an empty tree, a request to read everything again, or more than
// kSeuilReconstruction candidates lead to a full build.
void FormCV::SuivreChangements(const Changements::Lot &lot) {
  if (!m_interactif || !lot.touche(QStringLiteral("CV"))) return;
  // The shared file of the unfiltered tree no longer says what the base holds.
  Systeme::PurgerCacheCV();
  const QSet<qint64> cvs = lot.fiches(QStringLiteral("CV"));
  // An empty tree (the first import into an empty base) has no group to place them in: it
  // is built.
  if (m_arbre.nombre() == 0 || lot.toutRelire || cvs.size() > kSeuilReconstruction) {
    if (!m_constructeur.enCours()) InitListeCV();
  } else {
    for (qint64 num : cvs) m_constructeur.PlacerCandidat(num);
    suivreCarteDansArbre();
  }
  // The card is read again only if its own candidate changed, or if the batch says that everything
  // must be.
  if (m_num > 0 && (lot.toutRelire || cvs.contains(m_num)))
    if (auto *c = qobject_cast<CarteCV *>(m_carte)) c->Actualiser();
}

// Each set is a string of numbers with a space on both sides of every one. Starting empty, adding
// 12 gives " 12 " and then 345 gives " 12 345 ". Searching for " 12 " with its spaces keeps 12
// from matching 123, and a number already present is not added again.
void FormCV::MarquerAffectation(qint64 num, bool pressenti) {
  QString &ensemble = pressenti ? m_etat.AffectationsPressenties : m_etat.Affectations;
  const QString n = QString::number(num);
  if (!ensemble.contains(QLatin1Char(' ') + n + QLatin1Char(' '))) {
    if (ensemble.isEmpty()) ensemble = QStringLiteral(" ");
    ensemble += n + QLatin1Char(' ');
  }
  // A candidate outside the present tree has no node to mark; the set still remembers the link.
  if (ArbreCV::Noeud *noeud = m_arbre.noeud(QLatin1Char('s') + n))
    m_arbre.definirImage(noeud, pressenti ? ArbreCV::ImagePreselectionne : ArbreCV::ImageAffecte);
}

void FormCV::EffacerPageCV() {
  VoletsCV::EffacerCarte();
}

void FormCV::AfficherImageCV() {
  // Called by name because m_carte is held as a plain QWidget and may be the placeholder.
  if (m_carte) Ecrans::Appeler(m_carte, "AfficherImageCV");
}

void FormCV::AfficherDrapeaux(const QString &texte) {
  if (m_carte) Ecrans::Appeler(m_carte, "AfficherDrapeaux", QVariant(texte));
}

// This method and the ones after it pass the call on to the card. With the placeholder the cast
// gives null: actions do nothing, and the getters answer 0 or an empty value.
void FormCV::Bouton_Click(int index) {
  if (auto *c = qobject_cast<CarteCV *>(m_carte)) c->Bouton_Click(index);
}

void FormCV::ToolCV_Click(int index) {
  if (auto *c = qobject_cast<CarteCV *>(m_carte)) c->ToolCV_Click(index);
}

void FormCV::AfficherSuiviCV() {
  if (auto *c = qobject_cast<CarteCV *>(m_carte)) c->AfficherSuiviCV();
}

qint64 FormCV::NumSoc() const {
  if (auto *c = qobject_cast<CarteCV *>(m_carte)) return c->NumSoc();
  return 0;
}

QString FormCV::Free4() const {
  if (auto *c = qobject_cast<CarteCV *>(m_carte)) return c->Champ(QStringLiteral("Free4"));
  return {};
}

void FormCV::setFree4(const QString &texte) {
  if (auto *c = qobject_cast<CarteCV *>(m_carte)) c->definirChamp(QStringLiteral("Free4"), texte);
}

QVariantMap FormCV::PartieFusion() const {
  if (auto *c = qobject_cast<CarteCV *>(m_carte)) return c->PartieFusion();
  return {};
}

void FormCV::NouveauProspect_Click() {
  if (!Fonctionnel::Droit(13)) {
    Systeme::AfficherMessage(Fonctionnel::TexteSansDroits());
    return;
  }
  // Unloaded first to start from a fresh window: after a finished run the old one keeps only its
  // "Fermer" button.
  Ecrans::Decharger(QStringLiteral("FormAssistImport"));
  Ecrans::Devant(QStringLiteral("FormAssistImport"));
}

// --- layout ------------------------------------------------------------------------------

void FormCV::disposer() {
  if (QWidget *p = Systeme::FenetrePrincipale())
    if (p->isMinimized()) return;
  // Three layouts result. Wide enough: list, card and offers, without the side strip. Narrow:
  // list, card and strip. Narrow with the offers called in: card, offers and strip, the list
  // hidden. The width is converted because the rule counts in twips.
  const bool docke = ReglesCV::VoletAOAffiche(PixelsEnTwips(width()));
  CadreAO->setVisible(docke || m_voletAOForce);
  Frame7->setVisible(!docke);
  // Brought in on a narrow window, the offer pane takes the list pane's room: beside both,
  // the card would be squeezed until its captions and links ran into each other.
  CadreCV->setVisible(docke || !m_voletAOForce);
  if (auto *fleche = Frame7->findChild<QToolButton *>(QStringLiteral("Image2_6"))) {
    fleche->setText(m_voletAOForce ? QStringLiteral("»") : QStringLiteral("«"));
    fleche->setToolTip(m_voletAOForce ? QStringLiteral("Afficher la liste des candidats")
                                      : QStringLiteral("Afficher les postes"));
  }
  // The basket sits at the bottom of the tree's area.
  if (ListeTermes->isVisible()) ListeTermes->raise();
  if (Frame6->isVisible()) Frame6->raise();
}

void FormCV::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  disposer();
}

void FormCV::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // Inside the main window, another screen brought in front by the top bar leaves this one
  // shown under it: its frame losing the front is the leaving, which saves the card.
  if (auto *cadre = qobject_cast<QMdiSubWindow *>(parentWidget());
      cadre && !cadre->property("sortieCV").toBool()) {
    // A mark on the frame itself, so showing the screen again does not connect the save a second
    // time.
    cadre->setProperty("sortieCV", true);
    connect(cadre, &QMdiSubWindow::windowStateChanged, this,
            [](Qt::WindowStates avant, Qt::WindowStates apres) {
              // Reacts only to the change from active to inactive; other state changes of the
              // frame save nothing.
              if ((avant & Qt::WindowActive) && !(apres & Qt::WindowActive))
                VoletsCV::EnregistrerCarteSiModifiee();
            });
  }
  principale().EcranEnCours = QStringLiteral("5");
  disposer();
  // The list is built at the first showing rather than in the constructor, and only for a user.
  // Later showings find m_construit set and keep the tree.
  if (!m_construit && m_interactif) {
    Systeme::LogDebug(QStringLiteral("FormCV"), QStringLiteral("load debut initlistcv"),
                      QStringLiteral("debut initlistcv"));
    InitListeCV();
    Systeme::LogDebug(QStringLiteral("FormCV"), QStringLiteral("load fini initlistcv"),
                      QStringLiteral("fini initlistcv"));
  }
}

void FormCV::hideEvent(QHideEvent *e) {
  // Leaving the screen saves the card when its fields changed.
  VoletsCV::EnregistrerCarteSiModifiee();
  Systeme::FermerInfobulleCV();
  QWidget::hideEvent(e);
}

void FormCV::changeEvent(QEvent *e) {
  QWidget::changeEvent(e);
  // Covers the user moving to another window while this screen stays visible, a case hideEvent()
  // does not see.
  if (e->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
    VoletsCV::EnregistrerCarteSiModifiee();
}

void FormCV::mouseMoveEvent(QMouseEvent *e) {
  // The pointer over the screen's background: the hover card goes.
  Systeme::FermerInfobulleCV();
  QWidget::mouseMoveEvent(e);
}

// --- paging and counters -----------------------------------------------------------------

QString FormCV::nbContactsFiltre() const {
  return Shell::TexteComplet(NbContactsFiltreLabel);
}

QString FormCV::texteNbContacts() const {
  return NbContacts ? Shell::TexteComplet(NbContacts) : QString();
}

void FormCV::setNbContactsFiltre(const QString &t) {
  NbContactsFiltreLabel->setText(t);
}

void FormCV::AfficherPages(int nombrePages) {
  NbContactsFiltreLabel->setText(ReglesCV::LegendePages(nombrePages));
  // Flashed one after the other, 200 ms each.
  const QList<QLabel *> eclairs = {NbContactsFiltreLabel, LPage[0], LPage[2]};
  const QList<qint64> fonds = {FondNbFiltre, FondLPage, FondLPage};
  for (int i = 0; i < eclairs.size(); ++i) {
    QLabel *l = eclairs.at(i);
    // A label not yet styled has no stored colour, and 0 (black) is used.
    const qint64 texte = l->property("texte").isValid() ? l->property("texte").toLongLong() : 0;
    // Label i lights at 200 * i ms and goes back at 200 * (i + 1): 0 to 200, 200 to 400, 400 to
    // 600. The label is the timer's context, so a label destroyed meanwhile cancels its flash.
    QTimer::singleShot(200 * i, l, [l, texte] { styleLPage(l, FondSurvol, texte); });
    QTimer::singleShot(200 * (i + 1), l, [l, texte, f = fonds.at(i)] { styleLPage(l, f, texte); });
  }
  // "Page " is five characters, so mid(5) of "Page 2" leaves "2". With 3 pages the next link is
  // then active; on "Page 3" it turns to the colour that blocks it.
  const qint64 page = ReglesCV::NombreLegende(LPage[1]->text().mid(5));
  m_etat.CouleurLPage2 = nombrePages > page ? TexteSuivant : TexteSansSuite;
  styleLPage(LPage[2], LPage[2]->property("fond").toLongLong(), m_etat.CouleurLPage2);
}

// Index 0 goes back to the first page; any other index asks for the next one. Either way the page
// label is set before the filter window submits its search again.
void FormCV::LPage_Click(int index) {
  QWidget *recherche = Ecrans::Obtenir(QStringLiteral("FormFiltreCV"));
  if (index == 0) {
    if (recherche) {
      // The filter window's paging values are put back before its search is submitted; otherwise
      // the first page would be asked for with the position of the page being left.
      recherche->setProperty("Dernier", QStringLiteral("-1"));
      recherche->setProperty("ValDepart", QStringLiteral("-1"));
      recherche->setProperty("PrecTexte", QString());
    }
    m_etat.CouleurLPage2 = TexteSuivant;
    styleLPage(LPage[2], LPage[2]->property("fond").toLongLong(), TexteSuivant);
    LPage[1]->setText(QStringLiteral("Page 1"));
    if (recherche) Ecrans::Appeler(recherche, "Soumettre");
    return;
  }
  // The colour doubles as the state: in any other colour there is no next page and the click is
  // ignored.
  if (m_etat.CouleurLPage2 != TexteSuivant) return;
  sablier(true);
  LPage[1]->setText(QStringLiteral("Page ") +
                    QString::number(ReglesCV::NombreLegende(LPage[1]->text().mid(5)) + 1));
  if (recherche) Ecrans::Appeler(recherche, "Soumettre");
  sablier(false);
}

// Lights the link under the pointer and puts the other back; an index that is neither 0 nor 2 puts
// both back.
void FormCV::LPage_MouseMove(int index) {
  styleLPage(LPage[0], index == 0 ? FondSurvol : FondLPage,
             LPage[0]->property("texte").toLongLong());
  styleLPage(LPage[2], index == 2 ? FondSurvol : FondLPage, m_etat.CouleurLPage2);
}

// Takes the hover colour off within a second, even if the pointer is still there. Most ticks
// change nothing, and styleLPage() then leaves the style sheet alone.
void FormCV::Timer1_Timer() {
  styleLPage(LPage[0], FondLPage, LPage[0]->property("texte").toLongLong());
  styleLPage(LPage[2], FondLPage, m_etat.CouleurLPage2);
}

void FormCV::NbContacts_Click() {
  sablier(true);
  Systeme::Afficher(
      ModImpression::ImprimerRequete(QStringLiteral("Nombre de CV par statut"),
                                     ReglesCV::RequeteParStatut(Visibilite::Candidats()))
          .avis);
  sablier(false);
}

void FormCV::montrerMenu(QMenu *menu, const QPoint &position) {
  // A replacement set by DefinirAfficheurMenu() takes the menu instead. popup() returns at once,
  // so code after this call must not expect a choice to have been made.
  if (afficheurMenuFormCV())
    afficheurMenuFormCV()(menu, position);
  else
    menu->popup(position);
}

QString FormCV::demanderTexte(const QString &invite, const QString &titre) {
  if (saisieFormCV()) return saisieFormCV()(invite, titre);
  return Dialogues::SaisirTexte(this, titre, invite);
}

void FormCV::NbContactsFiltre_DblClick() {
  // Refused before the statement is asked for, with the one refusal.
  if (QString refus; !Fonctionnel::ExigerDroit(11, &refus)) {
    Systeme::AfficherMessage(refus);
    return;
  }
  const QString sql = demanderTexte(QStringLiteral("Requête"), QStringLiteral("Tamsrow"));
  // A blank answer, such as after a cancel, ends the action without a message.
  if (sql.trimmed().isEmpty()) return;
  // Read here for its verdict: an error is shown and nothing is printed. The print below receives
  // the statement itself, not these rows.
  const Sql::ResultatLecture r = Sql::lireRequeteUtilisateur(sql);
  if (!r.ok) {
    Systeme::AfficherMessage(r.erreur);
    return;
  }
  Systeme::Afficher(ModImpression::ImprimerRequeteUtilisateur(QStringLiteral("Requête"), sql).avis);
}

// Drops every criterion and goes back to the whole list grouped by status. The filter, the bold
// words, the search cascade and its caption are all cleared before the build, which would
// otherwise use what is left of them.
void FormCV::ToutAfficher_Click() {
  sablier(true);
  // Hidden with its criteria dropped; the window itself stays.
  if (QWidget *r = Ecrans::SiCharge(QStringLiteral("FormFiltreCV")))
    Ecrans::Appeler(r, "OublierCriteres");
  {
    const QSignalBlocker b(RechercheCV);
    RechercheCV->clear();
  }
  m_etat.filtre = ::Filtre();
  m_etat.MotsEnGras.clear();
  m_cascade->reinitialiser();
  oublierLegendeRecherche();
  // setTri() rebuilds the list itself, so there is one build either way.
  if (m_etat.ModeTri == ArbreCV::TriStatut)
    InitListeCV();
  else
    setTri(ArbreCV::TriStatut);
  // Set after the build, because afficherEtat() has just written the state's own caption and
  // underline there.
  ToutAfficher->setText(QStringLiteral("Candidats"));
  QFont f = ToutAfficher->font();
  f.setUnderline(false);
  ToutAfficher->setFont(f);
  sablier(false);
}

void FormCV::ToutAfficher_DblClick() {
  // The caches go first, so the rebuild cannot be served from them.
  Systeme::PurgerCache();
  InitListeCV();
}

// --- registration and bindings -----------------------------------------------------------

namespace Candidats {

void EnregistrerEcrans() {
  Ecrans::Enregistrer(QStringLiteral("FormCV"), [] { return new FormCV; });
  EnregistrerEcransRecherche();
}

// Builds with a state and a tree of its own that are gone at the return; the caller gets only the
// outcome. Without hooks set, no screen is touched from here.
ArbreCV::Constructeur::Issue InitListeCVSansFenetre() {
  ArbreCV::Etat etat;
  ArbreCV::Arbre arbre;
  ArbreCV::Constructeur c(etat, arbre);
  return c.InitListeCV();
}

void RechargerListeCV(const Filtre &filtre) {
  auto *cv = qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
  if (!cv) return;
  // The filter must be in place before the build, which reads it from the screen's state.
  cv->setFiltre(filtre);
  cv->InitListeCV();
}

}  // namespace Candidats
