/*
 * Lets the user set the criteria of a candidate search and sends the result to the candidate list.
 * The rules do not touch the controls: valeurs() copies them into a ReglesFiltreCV::Valeurs
 * record, a rule changes that record, and afficher() writes it back. A search goes through
 * executer(), which turns the record into criteria, runs m_moteur and hands the result to FormCV,
 * keeping the filter in m_remise so that a change of visibility can run it again. Criteria without
 * a field live in m_caches. construire() must come before chargement(), which fills the controls.
 * Closing hides the window, so its state lasts between openings.
 */
#include "candidates/formfiltrecv.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "candidates/formcv.h"
#include "candidates/formgraph.h"
#include "candidates/recherchesenregistrees.h"
#include "candidates/voletscv.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/listes.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"
#include "ui/controles.h"
#include "ui/dialogues.h"

namespace {

// The replacement for the name prompt of BoutonZel3_Click. While it is empty, the ordinary dialog
// asks for the name.
FormFiltreCV::Saisie &saisieFiltreCV() {
  static FormFiltreCV::Saisie s;
  return s;
}

// Read from the settings at each call, so a change counts from the next search on. Only "1",
// blanks around it aside, turns the mode on: an empty value or "true" leaves it off.
bool modeRapideFiltreCV() {
  return Parametres::Valeur(QStringLiteral("ModeRapide")).trimmed() == QLatin1String("1");
}

// Lines of a list widget chosen, ascending.
QList<int> choisies(const QListWidget *l) {
  // Scanned by position, because selectedItems() promises no order. The positions hold only until
  // the list is refilled; a caller that refills it must first turn them into texts.
  QList<int> r;
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->isSelected()) r << i;
  return r;
}

// Sets every line, so a line absent from the positions is deselected. Positions past the end do
// nothing: {0, 5} on a list of three lines selects the first alone. The list's signals are held
// back, as this is not a choice by the user.
void choisir(QListWidget *l, const QList<int> &lignes) {
  const QSignalBlocker b(l);
  for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(lignes.contains(i));
}

// The users whose names the user may read.
QStringList utilisateursVisibles() {
  return Visibilite::UtilisateursVisibles(Fonctionnel::RelireUtilisateurs());
}

// The lines in their shown order, chosen or not. Callers compare them with a new set, order
// included, to see whether a list needs refilling.
QStringList lignesDeFiltreCV(const QListWidget *l) {
  QStringList r;
  for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
  return r;
}

// Criteria with no field in the window. Their names are put into m_caches at construction, since
// definir() accepts a name without a field only if it is already a key there.
const char *const kCaches[] = {"Secteur", "Statut", "ChefLieu"};

// The start-up's choice of "Résultat non paginé", for the window made after it (unset: the
// box as the window makes it).
std::optional<bool> &pageUniqueChoisie() {
  // Three states are needed: an unset choice leaves the box alone, while a choice of false must
  // untick it.
  static std::optional<bool> choix;
  return choix;
}

}  // namespace

// The choice is kept for a window made later and also given at once to one already made. The
// latter is handled as a plain QWidget, hence the property set by name.
void FormFiltreCV::ChoisirPageUnique(bool coche) {
  pageUniqueChoisie() = coche;
  if (QWidget *w = Ecrans::SiCharge(QStringLiteral("FormFiltreCV")))
    w->setProperty("PageUnique", coche);
}

// The function given is called with the label, the title and the proposed name, in that order, and
// returns the name typed; a blank return cancels the saving. Giving an empty function brings the
// dialog back.
void FormFiltreCV::DefinirSaisie(Saisie s) {
  saisieFiltreCV() = std::move(s);
}

FormFiltreCV::FormFiltreCV(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormFiltreCV"));
  setWindowTitle(QStringLiteral("Filtre des candidatures"));
  setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8.25);
  setFont(police);
  // Done before chargement(), whose call to afficher() may already write into the cache.
  for (const char *c : kCaches) m_caches.insert(QString::fromLatin1(c), QString());
  construire();
  chargement();
  // Must follow chargement(): afficher() sets the box from the initial values there and would
  // overwrite the start-up's choice.
  if (const std::optional<bool> choix = pageUniqueChoisie()) PageUniqueCase->setChecked(*choix);
  // Queued, so the lists are rebuilt and the search run again from the event loop, after the code
  // that raised the signal has finished, and not in the middle of it.
  connect(&Portail::SuiviDroits::instance(), &Portail::SuiviDroits::VisibiliteChangee, this,
          &FormFiltreCV::SuivreVisibilite, Qt::QueuedConnection);
}

// Rebuilds what depends on the user's visibility, then repeats the last search if its result is
// still the one on screen.
void FormFiltreCV::SuivreVisibilite() {
  // The pick lists read from the base: the companies read again when opened, the statuses
  // and the users at once (the statuses chosen that remain stay chosen).
  ListeSoc->clear();
  // An open list would now be empty. ImageListBox_Click reads the companies when the list has no
  // line, so emptying it is what makes the next opening read them again.
  ListeSoc->hide();
  // Chosen statuses are remembered by text, because positions move: with A, B, C and C chosen,
  // losing B brings C from position 2 to 1.
  QStringList choisis;
  const QStringList avant = lignesDeFiltreCV(ListeStatuts);
  for (int i : choisies(ListeStatuts)) choisis << avant.at(i);
  // Emptied before the refresh, since rafraichirStatuts() keeps the lines it finds and a status no
  // longer visible would stay. With the list empty, that method has no choice to restore, so it is
  // done here afterwards.
  ListeStatuts->clear();
  rafraichirStatuts();
  for (int i = 0; i < ListeStatuts->count(); ++i)
    ListeStatuts->item(i)->setSelected(choisis.contains(ListeStatuts->item(i)->text()));
  ListeUtilisateurs->clear();
  ListeUtilisateurs->addItems(utilisateursVisibles());
  // A search whose page the candidate list shows runs again from its first page: its count
  // and its pages were those of the rule before.
  FormCV *cv = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
  // Runs nothing if no search was made from this window, or if the list has since been given
  // another filter: the user's present view must not be replaced by an older search.
  if (!cv || !m_remise || !(cv->etat().filtre == *m_remise)) return;
  m_moteur.ValDepart = -1;
  m_dernier = QStringLiteral("-1");
  cv->LPage[1]->setText(QStringLiteral("Page 1"));
  // Repeats the same variant of the search, Soumettre or Soumettrenew, as the last time.
  executer(m_seconde);
}

// --- layout ------------------------------------------------------------------------------

QLineEdit *FormFiltreCV::nouveauChamp(QWidget *parent, const char *nom, int largeur) {
  // Registers the field in m_champs under its name, which is how texte(), definir(), valeurs() and
  // afficher() find it. The name must therefore match the one used by
  // ReglesFiltreCV::ChampsTexte(); otherwise the criterion goes to m_caches and the field stays
  // out of the search. A width of zero or less leaves the layout to decide.
  auto *e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(nom));
  if (largeur > 0) e->setFixedWidth(largeur);
  m_champs.insert(QString::fromLatin1(nom), e);
  return e;
}

// The list is a child of the window, not of a group box, and is in no layout: montrerListe()
// places it over the other controls. The event filter hides it when it loses the focus.
QListWidget *FormFiltreCV::nouvelleListe(const char *nom, const QStringList &lignes) {
  auto *l = new QListWidget(this);
  l->setObjectName(QString::fromLatin1(nom));
  l->addItems(lignes);
  l->hide();
  l->installEventFilter(this);
  l->setFrameShape(QFrame::Box);
  // A choice is made by a mouse click; moving through the lines with the arrow keys chooses
  // nothing.
  connect(l, &QListWidget::itemClicked, this,
          [this, l](QListWidgetItem *item) { listeChoisie(l, l->row(item)); });
  return l;
}

// Makes the controls and their links and reads no criteria. The numbers given to the arrows
// matter: each is passed as it stands to ReglesFiltreCV::CibleFleche(), so an arrow cannot be
// renumbered here alone.
void FormFiltreCV::construire() {
  auto *colonnes = new QVBoxLayout(this);
  colonnes->setContentsMargins(8, 8, 8, 8);
  colonnes->setSpacing(6);
  const auto fleche = [this](int n) {
    auto *b = new QToolButton(this);
    b->setObjectName(QStringLiteral("ImageListBox%1").arg(n));
    b->setArrowType(Qt::DownArrow);
    // The arrow must not take the focus. If it did, pressing it would hide the open list through
    // the focus-out rule before the click arrived, and the click would open the list again instead
    // of closing it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(18, 20);
    connect(b, &QToolButton::clicked, this, [this, n] { ImageListBox_Click(n); });
    ImageListBox[size_t(n)] = b;
    return b;
  };
  // The field takes the free width and the arrow keeps its own. Arrow n fills the field beside it,
  // a pairing that the switch in ImageListBox_Click has to match.
  const auto avecFleche = [&](QLineEdit *e, int n) {
    auto *h = new QHBoxLayout;
    h->setSpacing(1);
    h->addWidget(e, 1);
    h->addWidget(fleche(n));
    return h;
  };
  // Made hidden: chargement() shows the marks, with their legend, once it knows there are web
  // sources to search.
  const auto marque = [this](int n) {
    auto *f = new QFrame(this);
    f->setObjectName(QStringLiteral("Shape2_%1").arg(n));
    f->setFixedSize(8, 20);
    f->setStyleSheet(QStringLiteral("background: rgb(255,128,0);"));
    f->hide();
    Shape2[size_t(n)] = f;
    return f;
  };

  // Name and keywords.
  auto *haut = new QHBoxLayout;
  auto *identite = new QGroupBox(QStringLiteral("Candidat"), this);
  auto *gi = new QVBoxLayout(identite);
  LibelleNom = new QLabel(QStringLiteral("Nom et/ou prénom"), identite);
  gi->addWidget(LibelleNom);
  gi->addWidget(nouveauChamp(identite, "Nom"));
  gi->addStretch(1);
  haut->addWidget(identite, 2);
  auto *mots = new QGroupBox(QStringLiteral("Mots clés"), this);
  auto *gm = new QGridLayout(mots);
  gm->addWidget(new QLabel(QStringLiteral("Tous les mots"), mots), 0, 0);
  QLineEdit *competences = nouveauChamp(mots, "Competences");
  competences->setToolTip(
      QStringLiteral("Critère intervenant dans la recherche des CV sur Internet"));
  auto *hc = new QHBoxLayout;
  hc->addWidget(competences, 1);
  hc->addWidget(marque(0));
  gm->addLayout(hc, 0, 1);
  auto *aide =
      new QLabel(QStringLiteral("Compétences Expériences Fonctions Diplômes Sociétés"), mots);
  aide->setStyleSheet(QStringLiteral("color: rgb(96,96,96);"));
  gm->addWidget(aide, 1, 1);
  haut->addWidget(mots, 5);
  colonnes->addLayout(haut);

  // Place and sectors.
  auto *milieu = new QHBoxLayout;
  auto *lieu = new QGroupBox(QStringLiteral("Localisation"), this);
  auto *gl = new QGridLayout(lieu);
  QLineEdit *cp = nouveauChamp(lieu, "CP", 70);
  cp->setToolTip(QStringLiteral("Totalité ou partie du Code Postal"));
  gl->addWidget(new QLabel(QStringLiteral("CP"), lieu), 0, 0);
  gl->addWidget(cp, 0, 1, Qt::AlignLeft);
  StrictCase = new QCheckBox(QStringLiteral("Strict"), lieu);
  StrictCase->setObjectName(QStringLiteral("Strict"));
  gl->addWidget(StrictCase, 0, 2, Qt::AlignRight);
  QLineEdit *dep = nouveauChamp(lieu, "Departements");
  dep->setToolTip(QStringLiteral("Critère intervenant dans la recherche des CV sur Internet"));
  gl->addWidget(new QLabel(QStringLiteral("Départements"), lieu), 1, 0);
  auto *hd = new QHBoxLayout;
  hd->addWidget(dep, 1);
  hd->addWidget(marque(1));
  gl->addLayout(hd, 1, 1, 1, 2);
  QLineEdit *region = nouveauChamp(lieu, "Region");
  // Not typed by hand: the region comes from the pick list, whose choice passes through
  // ReglesFiltreCV::ChoisirRegion().
  region->setReadOnly(true);
  gl->addWidget(new QLabel(QStringLiteral("ou région"), lieu), 2, 0);
  gl->addLayout(avecFleche(region, 8), 2, 1, 1, 2);
  gl->addWidget(new QLabel(QStringLiteral("ou pays"), lieu), 3, 0);
  gl->addWidget(nouveauChamp(lieu, "Pays"), 3, 1, 1, 2);
  milieu->addWidget(lieu, 3);
  auto *secteurs = new QGroupBox(QStringLiteral("Secteurs d'activités"), this);
  auto *gsec = new QVBoxLayout(secteurs);
  ListeSecteurs = new QListWidget(secteurs);
  ListeSecteurs->setObjectName(QStringLiteral("ListeSecteurs"));
  // Each click turns one line on or off without a modifier key, so several sectors can be chosen
  // with plain clicks.
  ListeSecteurs->setSelectionMode(QAbstractItemView::MultiSelection);
  gsec->addWidget(ListeSecteurs);
  milieu->addWidget(secteurs, 2);
  colonnes->addLayout(milieu, 1);

  // Follow-up and statuses.
  auto *suiviLigne = new QHBoxLayout;
  auto *suivi = new QGroupBox(QStringLiteral("Suivi"), this);
  auto *gs = new QGridLayout(suivi);
  Contient[0] = new QRadioButton(QStringLiteral("contient"), suivi);
  Contient[1] = new QRadioButton(QStringLiteral("ne contient pas"), suivi);
  auto *groupeContient = new QButtonGroup(suivi);
  for (int i = 0; i < 2; ++i) {
    Contient[size_t(i)]->setObjectName(QStringLiteral("Contient%1").arg(i));
    groupeContient->addButton(Contient[size_t(i)]);
  }
  // One button of the pair is ticked from the start. valeurs() reads button 0 alone and takes "not
  // ticked" to mean the other one; the same holds for CondAvancee and EstNestPas.
  Contient[0]->setChecked(true);
  gs->addWidget(Contient[0], 0, 0);
  gs->addWidget(Contient[1], 0, 1);
  gs->addLayout(avecFleche(nouveauChamp(suivi, "Evenement"), 4), 1, 0, 1, 4);
  gs->addWidget(new QLabel(QStringLiteral("Par"), suivi), 2, 0, Qt::AlignRight);
  gs->addLayout(avecFleche(nouveauChamp(suivi, "Utilisateur"), 5), 2, 1, 1, 3);
  gs->addWidget(new QLabel(QStringLiteral("Entre"), suivi), 3, 0, Qt::AlignRight);
  QLineEdit *deb = nouveauChamp(suivi, "DateDeb", 80);
  QLineEdit *fin = nouveauChamp(suivi, "DateFin", 80);
  deb->setPlaceholderText(QStringLiteral("(JJ/MM/AAAA)"));
  fin->setPlaceholderText(QStringLiteral("(JJ/MM/AAAA)"));
  gs->addWidget(deb, 3, 1);
  gs->addWidget(new QLabel(QStringLiteral("et"), suivi), 3, 2, Qt::AlignCenter);
  gs->addWidget(fin, 3, 3);
  suiviLigne->addWidget(suivi, 3);
  auto *statuts = new QGroupBox(QStringLiteral("Statut du CV"), this);
  auto *gst = new QGridLayout(statuts);
  ListeStatuts = new QListWidget(statuts);
  ListeStatuts->setObjectName(QStringLiteral("ListeStatuts"));
  ListeStatuts->setSelectionMode(QAbstractItemView::MultiSelection);
  Image1 = new QToolButton(statuts);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setText(QStringLiteral("↻"));
  Image1->setToolTip(QStringLiteral("Recharger les statuts depuis la base"));
  Image1->setFocusPolicy(Qt::NoFocus);
  connect(Image1, &QToolButton::clicked, this, &FormFiltreCV::Image1_Click);
  gst->addWidget(ListeStatuts, 0, 0, 2, 1);
  gst->addWidget(Image1, 0, 1, Qt::AlignTop);
  suiviLigne->addWidget(statuts, 2);
  colonnes->addLayout(suiviLigne, 1);

  // Legal status, availability, age, experience, studies.
  auto *profil = new QHBoxLayout;
  auto *juridique = new QGroupBox(QStringLiteral("Statut juridique du candidat"), this);
  auto *gj = new QHBoxLayout(juridique);
  const QString jur[] = {QStringLiteral("Salarié"), QStringLiteral("Indép."),
                         QStringLiteral("Stagiaire")};
  for (int i = 0; i < 3; ++i) {
    Juridique[size_t(i)] = new QCheckBox(jur[i], juridique);
    Juridique[size_t(i)]->setObjectName(QStringLiteral("Juridique%1").arg(i));
    gj->addWidget(Juridique[size_t(i)]);
  }
  profil->addWidget(juridique);
  auto *dispo = new QGroupBox(QStringLiteral("Disponibilité"), this);
  auto *gd = new QHBoxLayout(dispo);
  AvecDispoCase = new QCheckBox(QStringLiteral("Disponible le :"), dispo);
  AvecDispoCase->setObjectName(QStringLiteral("AvecDispo"));
  gd->addWidget(AvecDispoCase);
  gd->addWidget(nouveauChamp(dispo, "DateDisponibilite", 80));
  profil->addWidget(dispo);
  const auto plage = [&](const QString &titre, const char *a, const char *b) {
    auto *g = new QGroupBox(titre, this);
    auto *h = new QHBoxLayout(g);
    h->addWidget(new QLabel(QStringLiteral("De"), g));
    h->addWidget(nouveauChamp(g, a, 34));
    h->addWidget(new QLabel(QStringLiteral("à"), g));
    h->addWidget(nouveauChamp(g, b, 34));
    profil->addWidget(g);
  };
  plage(QStringLiteral("Age"), "AgeMin", "AgeMax");
  plage(QStringLiteral("Expérience"), "NbExpMin", "NbExpMax");
  auto *etudes = new QGroupBox(QStringLiteral("Etudes (Bac +)"), this);
  auto *ge = new QHBoxLayout(etudes);
  // The first caption is a filler, because the boxes are numbered from 1 to 5. The number is not
  // the level: box 1 is "0" and box 2 is "2", while from box 3 on the two agree.
  const QString niveaux[] = {QString(),           QStringLiteral("0"),
                             QStringLiteral("2"), QStringLiteral("3 "),
                             QStringLiteral("4"), QStringLiteral("5")};
  for (int n = 1; n <= 5; ++n) {
    NiveauEtude[size_t(n)] = new QCheckBox(niveaux[n], etudes);
    NiveauEtude[size_t(n)]->setObjectName(QStringLiteral("NiveauEtude%1").arg(n));
    ge->addWidget(NiveauEtude[size_t(n)]);
  }
  profil->addWidget(etudes);
  profil->addStretch(1);
  colonnes->addLayout(profil);

  // Free conditions and links to offers.
  auto *basLigne = new QHBoxLayout;
  auto *avance = new QGroupBox(QStringLiteral("Avancé"), this);
  auto *ga = new QGridLayout(avance);
  ga->addLayout(avecFleche(nouveauChamp(avance, "Champ"), 0), 0, 0);
  ga->addLayout(avecFleche(nouveauChamp(avance, "Condition", 70), 1), 0, 1);
  ga->addWidget(nouveauChamp(avance, "Valeur"), 0, 2);
  CondAvancee[0] = new QRadioButton(QStringLiteral("ET"), avance);
  CondAvancee[1] = new QRadioButton(QStringLiteral("OU"), avance);
  auto *groupeCond = new QButtonGroup(avance);
  auto *hcond = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    CondAvancee[size_t(i)]->setObjectName(QStringLiteral("CondAvancee%1").arg(i));
    groupeCond->addButton(CondAvancee[size_t(i)]);
    hcond->addWidget(CondAvancee[size_t(i)]);
  }
  hcond->addStretch(1);
  // This choice counts between the two free conditions, so both buttons are enabled only while
  // Champ2 holds text.
  CondAvancee[1]->setChecked(true);
  ga->addLayout(hcond, 1, 0, 1, 3);
  ga->addLayout(avecFleche(nouveauChamp(avance, "Champ2"), 2), 2, 0);
  ga->addLayout(avecFleche(nouveauChamp(avance, "Condition2", 70), 3), 2, 1);
  ga->addWidget(nouveauChamp(avance, "Valeur2"), 2, 2);
  ga->setColumnStretch(0, 2);
  ga->setColumnStretch(2, 2);
  basLigne->addWidget(avance, 3);
  auto *affect = new QGroupBox(QStringLiteral("Affectations instant T"), this);
  auto *gaf = new QGridLayout(affect);
  EstNestPas[0] = new QRadioButton(QStringLiteral("Est rattaché"), affect);
  EstNestPas[1] = new QRadioButton(QStringLiteral("N'est pas"), affect);
  auto *groupeRattache = new QButtonGroup(affect);
  for (int i = 0; i < 2; ++i) {
    EstNestPas[size_t(i)]->setObjectName(QStringLiteral("EstNestPas%1").arg(i));
    groupeRattache->addButton(EstNestPas[size_t(i)]);
  }
  EstNestPas[0]->setChecked(true);
  gaf->addWidget(EstNestPas[0], 0, 0, 1, 2);
  gaf->addWidget(EstNestPas[1], 0, 2);
  gaf->addWidget(new QLabel(QStringLiteral("Grp"), affect), 1, 0);
  gaf->addLayout(avecFleche(nouveauChamp(affect, "Categorie"), 6), 1, 1, 1, 2);
  gaf->addWidget(new QLabel(QStringLiteral("Soc"), affect), 2, 0);
  gaf->addLayout(avecFleche(nouveauChamp(affect, "Societe"), 7), 2, 1, 1, 2);
  basLigne->addWidget(affect, 2);
  colonnes->addLayout(basLigne);

  // Paging choice, the marks' legend, buttons.
  auto *boutons = new QHBoxLayout;
  PageUniqueCase = new QCheckBox(QStringLiteral("Résultat non paginé"), this);
  PageUniqueCase->setObjectName(QStringLiteral("PageUnique"));
  boutons->addWidget(PageUniqueCase);
  Label2_17 = new QLabel(
      QStringLiteral("Critères intervenants dans la recherche de CV sur Internet"), this);
  Label2_17->setObjectName(QStringLiteral("Label2_17"));
  Label2_17->setStyleSheet(QStringLiteral("color: rgb(255,128,0);"));
  Label2_17->hide();
  boutons->addWidget(Label2_17);
  boutons->addStretch(1);
  BoutonZel2 = new BoutonZel(QStringLiteral("Réinitialiser"), this);
  BoutonZel2->setObjectName(QStringLiteral("BoutonZel2"));
  BoutonZel3 = new BoutonZel(QStringLiteral("Enregistrer le filtre"), this);
  BoutonZel3->setObjectName(QStringLiteral("BoutonZel3"));
  BoutonZel1 = new BoutonZel(QStringLiteral("Afficher la sélection"), this);
  BoutonZel1->setObjectName(QStringLiteral("BoutonZel1"));
  for (BoutonZel *b : {BoutonZel2, BoutonZel3, BoutonZel1}) {
    b->setMinimumWidth(150);
    boutons->addWidget(b);
  }
  colonnes->addLayout(boutons);
  connect(BoutonZel1, &BoutonZel::Click, this, &FormFiltreCV::BoutonZel1_Click);
  connect(BoutonZel2, &BoutonZel::Click, this, &FormFiltreCV::BoutonZel2_Click);
  connect(BoutonZel3, &BoutonZel::Click, this, &FormFiltreCV::BoutonZel3_Click);

  // Pick lists, over the window.
  ListeChamps = nouvelleListe("ListeChamps", CriteresRechercheCV::ListeChamps());
  ListeConditions = nouvelleListe("ListeConditions", CriteresRechercheCV::ListeConditions());
  ListeTermesAction = nouvelleListe("ListeTermesAction", ReglesFiltreCV::ListeTermesAction());
  // These three lists start empty: the users are filled by chargement(), the groups each time
  // their list opens, the companies at the first opening.
  ListeUtilisateurs = nouvelleListe("ListeUtilisateurs", {});
  ListeCat = nouvelleListe("ListeCat", {});
  ListeSoc = nouvelleListe("ListeSoc", {});
  // The lines shown with their tabs as blanks: a choice goes by its position.
  QStringList regions;
  // One line for each region, in the order of Regions() and with none left out. The clicked row
  // serves as the index of the region, so sorting or filtering this list would choose the wrong
  // one.
  for (const ReglesFiltreCV::Region &r : ReglesFiltreCV::Regions())
    regions << QString(r.ligne).replace(u'\t', QStringLiteral(" "));
  Regions = nouvelleListe("Regions", regions);
  // Fixed-width letters line the department lists up under each other.
  QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixe.setPointSizeF(8);
  Regions->setFont(fixe);

  // What changing a control does, whoever changes it.
  connect(champ(QStringLiteral("CP")), &QLineEdit::textChanged, this, [this] {
    champ(QStringLiteral("Departements"))->clear();
    champ(QStringLiteral("Region"))->clear();
  });
  connect(champ(QStringLiteral("Champ2")), &QLineEdit::textChanged, this, [this](const QString &t) {
    CondAvancee[0]->setEnabled(!t.isEmpty());
    CondAvancee[1]->setEnabled(!t.isEmpty());
  });
  // toggled fires only when the state changes, so setting the box to the state it already has does
  // not touch the date field. setAvecDispo() covers that case.
  connect(AvecDispoCase, &QCheckBox::toggled, this,
          [this](bool coche) { champ(QStringLiteral("DateDisponibilite"))->setEnabled(coche); });
  // Lets eventFilter() see Enter in this field and run the search.
  champ(QStringLiteral("Nom"))->installEventFilter(this);
  resize(820, 600);
}

// Only adds lines; a caller that wants old ones gone empties the list first, as SuivreVisibilite()
// does. Comparison ignores case, so "Actif" from the menu and "ACTIF" from the base give one line,
// in the menu's spelling.
void FormFiltreCV::rafraichirStatuts() {
  // The captions of the candidate screen's status menu, then every status the base holds: the
  // menu knows only the statuses of the tree it last built ("Brouillon" at first). A status
  // given since the window was loaded joins the list; the statuses chosen stay chosen.
  QStringList statuts;
  // Takes at most the entries 0 to 30 of the menu and skips the blank ones. Without a candidate
  // screen, the statuses of the base are used alone.
  if (auto *cv = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV"))))
    for (int n = 0; n <= 30 && n < cv->etat().MenuStatut.size(); ++n)
      if (!cv->etat().MenuStatut.at(n).isEmpty()) statuts << cv->etat().MenuStatut.at(n);
  for (const QString &s : ReglesFiltreCV::StatutsDeLaBase())
    if (!statuts.contains(s, Qt::CaseInsensitive)) statuts << s;
  const QStringList avant = lignesDeFiltreCV(ListeStatuts);
  // The list as loaded keeps its order; the new ones come after it.
  QStringList liste = avant;
  for (const QString &s : std::as_const(statuts))
    if (!liste.contains(s, Qt::CaseInsensitive)) liste << s;
  // Nothing new: the widget is left alone, with its scroll position and its choice.
  if (liste == avant) return;
  // Read before clear(), which would lose the choice. The positions are still those of the old
  // lines here, so they index avant and not liste.
  QStringList choisis;
  for (int i : choisies(ListeStatuts)) choisis << avant.at(i);
  const QSignalBlocker b(ListeStatuts);
  ListeStatuts->clear();
  ListeStatuts->addItems(liste);
  for (int i = 0; i < ListeStatuts->count(); ++i)
    ListeStatuts->item(i)->setSelected(choisis.contains(ListeStatuts->item(i)->text()));
}

// Centres the window over the main one, then raises it if it would cover the paging controls of
// the candidate list. Without a main window it stays where it is.
void FormFiltreCV::centrer() {
  QWidget *p = Systeme::FenetrePrincipale();
  if (!p || p == this) return;
  const QRect g = p->frameGeometry();
  const QRect moi = frameGeometry();
  // move() places the frame: the frame's own size is centred, not the inside's.
  const int x = g.left() + (g.width() - moi.width()) / 2;
  int y = g.top() + (g.height() - moi.height()) / 2;
  // The candidate list's "Page suivante" and count stay in sight below the window: the search
  // runs from here, its pages are turned there.
  auto *cv = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
  if (cv && cv->isVisible()) {
    // Pixels left free between the bottom of this window and the control below it.
    constexpr int kEcart = 4;
    for (QWidget *w :
         {static_cast<QWidget *>(cv->LPage[2]), static_cast<QWidget *>(cv->NbContacts)}) {
      if (!w || !w->isVisible()) continue;
      // Put in screen coordinates, as x and y are; the control's own geometry is relative to its
      // parent. The window is raised only if the two overlap in width. With a control at 700 and a
      // frame 600 high, y becomes 700 - 4 - 600 = 96. The second control can only raise it
      // further.
      const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
      if (r.right() >= x && r.left() <= x + moi.width() - 1 && y + moi.height() + kEcart > r.top())
        y = r.top() - kEcart - moi.height();
    }
  }
  // The top of the screen comes last and wins over the controls kept in sight, so that the title
  // bar stays within reach.
  if (const QScreen *ecran = screen()) y = std::max(y, ecran->availableGeometry().top());
  move(x, y);
}

// Spontaneous events come from the window system, for instance on restoring a minimised window,
// and change nothing here. The centring is done for the first showing alone, so a window the user
// has moved stays there when shown again.
void FormFiltreCV::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  if (m_aCentrer && !e->spontaneous()) {
    // Made at its first use, the window shows at once: centred now that it has a native
    // window, then again once the window manager has framed it (its frame known).
    m_aCentrer = false;
    centrer();
    QPointer<FormFiltreCV> moi(this);
    for (const int ms : {0, 200})
      QTimer::singleShot(ms, this, [moi] {
        // The window may have been closed within the 200 ms; a hidden one is not moved.
        if (moi && moi->isVisible()) moi->centrer();
      });
  }
  // Shown again: the statuses and the users given or come since.
  if (!e->spontaneous()) {
    rafraichirStatuts();
    const QStringList utilisateurs = utilisateursVisibles();
    // Refilled only when the names differ, so that an unchanged list keeps its current line.
    if (lignesDeFiltreCV(ListeUtilisateurs) != utilisateurs) {
      ListeUtilisateurs->clear();
      ListeUtilisateurs->addItems(utilisateurs);
    }
  }
}

// First filling of the controls, run once from the constructor. The web marks come last because
// they need the candidate screen and its tree, and the method stops there if either is missing.
void FormFiltreCV::chargement() {
  centrer();
  auto *cv = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
  rafraichirStatuts();
  m_dernier = QStringLiteral("0");
  m_moteur.ValDepart = 0;
  ReglesFiltreCV::Valeurs v = ReglesFiltreCV::Initiales(Horloge::aujourdhui());
  // The record must repeat the statuses just loaded: afficher() makes the list match the record
  // and would otherwise replace them by whatever the initial values hold.
  v.ListeStatuts = lignesDeFiltreCV(ListeStatuts);
  v.ListeSecteurs = Listes::Section(QStringLiteral("secteurs.txt"), QString());
  afficher(v);
  m_moteur.PrecTexte.clear();
  ListeUtilisateurs->clear();
  ListeUtilisateurs->addItems(utilisateursVisibles());
  if (modeRapideFiltreCV()) LibelleNom->setText(QStringLiteral("Nom ou début de nom"));
  // The marks of the criteria the web CV search uses: only with web sources to search.
  if (!cv) return;
  const ArbreCV::Noeud *racine = cv->arbre().noeud(QStringLiteral("CVroot0"));
  if (!racine) return;
  // Shown only if the user has right 13 and the root node has at least one child.
  if (Fonctionnel::Droit(13) && !racine->enfants.isEmpty()) {
    for (QFrame *f : Shape2) f->show();
    Label2_17->show();
  }
}

// --- fields ------------------------------------------------------------------------------

QString FormFiltreCV::texte(const QString &nom) const {
  // A field comes before the cache of the same name. A name known to neither gives an empty
  // string.
  if (QLineEdit *e = m_champs.value(nom)) return e->text();
  return m_caches.value(nom);
}

// Writes through the field's ordinary signals, unlike afficher(): setting "CP" this way empties
// "Departements" and "Region", so it must come before them. A name that is neither a field nor a
// key of the cache is ignored.
void FormFiltreCV::definir(const QString &nom, const QString &valeur) {
  if (QLineEdit *e = m_champs.value(nom)) {
    e->setText(valeur);
    return;
  }
  if (m_caches.contains(nom)) m_caches.insert(nom, valeur);
}

// Text that is no whole number, or is too large for 64 bits, gives -1: " 25 " gives 25, while ""
// and "abc" give -1.
void FormFiltreCV::setValDepart(const QString &v) {
  bool ok = false;
  const qint64 n = v.trimmed().toLongLong(&ok);
  m_moteur.ValDepart = ok ? n : -1;
}

bool FormFiltreCV::Strict() const {
  return StrictCase->isChecked();
}
void FormFiltreCV::setStrict(bool v) {
  StrictCase->setChecked(v);
}
bool FormFiltreCV::AvecDispo() const {
  return AvecDispoCase->isChecked();
}
void FormFiltreCV::setAvecDispo(bool v) {
  AvecDispoCase->setChecked(v);
  // Set directly as well as through the box's signal: when the box is already unticked, setting it
  // to false emits nothing and the date field would stay enabled.
  champ(QStringLiteral("DateDisponibilite"))->setEnabled(v);
}
bool FormFiltreCV::PageUnique() const {
  return PageUniqueCase->isChecked();
}
void FormFiltreCV::setPageUnique(bool v) {
  PageUniqueCase->setChecked(v);
}

// A full copy of the window's state, to be changed and given back to afficher(). The chosen
// sectors and statuses are positions in the lines stored beside them, so the two must be kept
// together.
ReglesFiltreCV::Valeurs FormFiltreCV::valeurs() const {
  ReglesFiltreCV::Valeurs v;
  // ChampTexte() gives a pointer into the record, through which the text is written; a name for
  // which it gives null is skipped. texte() also supplies the criteria that have no field.
  for (const QString &nom : ReglesFiltreCV::ChampsTexte())
    if (QString *t = ReglesFiltreCV::ChampTexte(v, nom)) *t = texte(nom);
  v.Strict = StrictCase->isChecked();
  v.ListeSecteurs = lignesDeFiltreCV(ListeSecteurs);
  v.SecteursChoisis = choisies(ListeSecteurs);
  v.Contient = Contient[0]->isChecked();
  v.ListeStatuts = lignesDeFiltreCV(ListeStatuts);
  v.StatutsChoisis = choisies(ListeStatuts);
  for (int i = 0; i < 3; ++i) v.Juridique[size_t(i)] = Juridique[size_t(i)]->isChecked();
  v.AvecDispo = AvecDispoCase->isChecked();
  for (int n = 1; n <= 5; ++n) v.NiveauEtude[size_t(n)] = NiveauEtude[size_t(n)]->isChecked();
  v.CondEt = CondAvancee[0]->isChecked();
  v.EstRattache = EstNestPas[0]->isChecked();
  v.PageUnique = PageUniqueCase->isChecked();
  return v;
}

// The counterpart of valeurs(). It writes the whole record, so a caller must start from valeurs()
// and change what it needs; a record made from nothing would overwrite the other criteria.
void FormFiltreCV::afficher(const ReglesFiltreCV::Valeurs &v) {
  // The record is whole: the postal code's own rule must not empty what it holds.
  for (const QString &nom : ReglesFiltreCV::ChampsTexte()) {
    const QString *t = ReglesFiltreCV::ChampTexte(v, nom);
    if (!t) continue;
    if (QLineEdit *e = m_champs.value(nom)) {
      // A blocker on a null pointer does nothing, so the signals are held back for CP alone and
      // the other fields keep their reactions.
      const QSignalBlocker b(nom == QLatin1String("CP") ? e : nullptr);
      e->setText(*t);
      // Shows the beginning of a text longer than its field instead of its end.
      e->setCursorPosition(0);
    } else {
      m_caches.insert(nom, *t);
    }
  }
  // Done here as well as in the signal of Champ2, which stays silent when the text written equals
  // the one already there.
  CondAvancee[0]->setEnabled(!v.Champ2.isEmpty());
  CondAvancee[1]->setEnabled(!v.Champ2.isEmpty());
  StrictCase->setChecked(v.Strict);
  // The lines must be in place before the choice, which goes by position. They are rewritten only
  // if they differ.
  if (lignesDeFiltreCV(ListeSecteurs) != v.ListeSecteurs) {
    ListeSecteurs->clear();
    ListeSecteurs->addItems(v.ListeSecteurs);
  }
  choisir(ListeSecteurs, v.SecteursChoisis);
  // The button to be on is ticked and the other follows. Unticking the ticked button of an
  // exclusive pair would have no effect.
  Contient[v.Contient ? 0 : 1]->setChecked(true);
  if (lignesDeFiltreCV(ListeStatuts) != v.ListeStatuts) {
    ListeStatuts->clear();
    ListeStatuts->addItems(v.ListeStatuts);
  }
  choisir(ListeStatuts, v.StatutsChoisis);
  for (int i = 0; i < 3; ++i) Juridique[size_t(i)]->setChecked(v.Juridique[size_t(i)]);
  setAvecDispo(v.AvecDispo);
  for (int n = 1; n <= 5; ++n) NiveauEtude[size_t(n)]->setChecked(v.NiveauEtude[size_t(n)]);
  CondAvancee[v.CondEt ? 0 : 1]->setChecked(true);
  EstNestPas[v.EstRattache ? 0 : 1]->setChecked(true);
  PageUniqueCase->setChecked(v.PageUnique);
}

FormCV *FormFiltreCV::ecranCV() const {
  return qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
}

// --- public operations -------------------------------------------------------------------

void FormFiltreCV::viderCriteres(bool garderPageUnique) {
  // Empties the criteria and the engine's state but leaves the candidate list alone;
  // ReinitialiserValeurs() adds that part.
  ReglesFiltreCV::Valeurs v = valeurs();
  // Taken before the reset, which may change it in the same record.
  const bool pageUnique = v.PageUnique;
  ReglesFiltreCV::Reinitialiser(v, Horloge::aujourdhui());
  if (garderPageUnique) v.PageUnique = pageUnique;
  afficher(v);
  m_moteur.PrecTexte.clear();
  // The excluded words, the exact phrase and the keyword filter belong to the engine and not to
  // the record, so afficher() does not reach them. Left in place, they would outlive the fields
  // they came from.
  m_moteur.MotsExclus.clear();
  m_moteur.PhraseExacte.clear();
  m_moteur.FiltreMotsCles = Filtre();
  m_moteur.ValDepart = -1;
  m_dernier = QStringLiteral("-1");
  ListeChamps->hide();
}

// Besides the window's own criteria, clears the filter, the words in bold and the page shown by
// the candidate screen, if there is one. It does not rebuild the list: BoutonZel2_Click does that
// afterwards.
void FormFiltreCV::ReinitialiserValeurs() {
  viderCriteres(false);
  if (FormCV *cv = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")))) {
    cv->setMotsEnGras(QString());
    cv->setFiltre(Filtre());
    cv->LPage[1]->setText(QStringLiteral("Page 1"));
    // "Page suivante" active again, drawn at rest.
    cv->etat().CouleurLPage2 = 0x404040;
    cv->Timer1_Timer();
    cv->setNbContactsFiltre(QStringLiteral("Pages"));
  }
}

// The one path from the controls to the engine, for both variants. The screen is prepared before
// the engine runs and receives the result after it; without a screen the search still runs and its
// result is kept in the window.
void FormFiltreCV::executer(bool seconde) {
  FormCV *cv = ecranCV();
  const CriteresCV c = ReglesFiltreCV::Criteres(valeurs(), modeRapideFiltreCV());
  if (cv) RechercheMotsCles::PreparerEcran(m_moteur, *cv);
  const RemiseRecherche r = seconde ? m_moteur.Soumettrenew(c) : m_moteur.Soumettre(c);
  // The engine can hand back a name to be shown in place of the one typed; an empty one leaves the
  // field as it is.
  if (!r.nomEcrit.isEmpty()) setNom(r.nomEcrit);
  // The first character is dropped from both texts before they are kept; mid(1) of an empty text
  // is an empty text.
  m_caches.insert(QStringLiteral("Secteur"), r.secteur.mid(1));
  m_caches.insert(QStringLiteral("Statut"), r.statut.mid(1));
  // The variant and the filter are kept for SuivreVisibilite(), which compares the filter with the
  // list's own before running the search again.
  m_seconde = seconde;
  m_remise = r.filtre;
  if (cv) RechercheMotsCles::Remettre(*cv, r);
}

void FormFiltreCV::Soumettre() {
  executer(false);
}

void FormFiltreCV::Soumettrenew() {
  executer(true);
}

// Reads the saved text over the present values and shows the outcome. It runs no search: the
// caller does that when the criteria are to take effect.
void FormFiltreCV::RestaurerRecherche(const QString &texteCriteres) {
  ReglesFiltreCV::Valeurs v = valeurs();
  RecherchesEnregistrees::Appliquer(RecherchesEnregistrees::Lire(texteCriteres), v);
  afficher(v);
}

// The index is the row in the Regions list. Going through afficher() matters, as CP's signal is
// held back there: a postal code changed by the rule does not empty the region just chosen.
void FormFiltreCV::ChoisirRegion(int index) {
  ReglesFiltreCV::Valeurs v = valeurs();
  ReglesFiltreCV::ChoisirRegion(v, index);
  afficher(v);
  Regions->hide();
}

// Adds to the sectors already chosen. The text must match exactly, case included; an unknown
// sector changes nothing.
void FormFiltreCV::ChoisirSecteur(const QString &secteur) {
  for (int i = 0; i < ListeSecteurs->count(); ++i)
    if (ListeSecteurs->item(i)->text() == secteur) ListeSecteurs->item(i)->setSelected(true);
}

// Takes the number of the box, not the level: 1 ticks "0" and 2 ticks "2". A number outside 1 to 5
// is ignored, and the other boxes stay as they are.
void FormFiltreCV::CocherNiveau(int n) {
  if (n >= 1 && n <= 5) NiveauEtude[size_t(n)]->setChecked(true);
}

// --- buttons -------------------------------------------------------------------------------

void FormFiltreCV::BoutonZel1_Click() {
  if (FormCV *cv = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV"))))
    cv->LPage[1]->setText(QStringLiteral("Page 1"));
  m_dernier = QStringLiteral("-1");
  // The engine's position, m_dernier and the page caption go back together, as in
  // SuivreVisibilite(). New criteria start at the first page, and a position left from the search
  // before would not belong to them.
  m_moteur.ValDepart = -1;
  // Qt stacks override cursors: each one set needs its own restore, or the wait cursor stays.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Soumettre();
  QApplication::restoreOverrideCursor();
}

// Hidden first, so the user does not see the fields empty themselves. The paging choice is kept
// and the candidate list is not touched.
void FormFiltreCV::OublierCriteres() {
  hide();
  viderCriteres(true);
}

void FormFiltreCV::BoutonZel2_Click() {
  // Comes before InitListeCV(), so that the list is rebuilt with the filter already emptied.
  ReinitialiserValeurs();
  FormCV *cv = ecranCV();
  if (cv) {
    cv->RechercheCV->clear();
    cv->InitListeCV();
    cv->ToutAfficher->setText(QStringLiteral("Candidats"));
    QFont f = cv->ToutAfficher->font();
    f.setUnderline(false);
    cv->ToutAfficher->setFont(f);
  }
  m_caches.insert(QStringLiteral("ChefLieu"), QString());
  // Last, because the reset has just written its own value into the box; the application's paging
  // setting decides instead.
  PageUniqueCase->setChecked(principale().vPagination == 1);
}

void FormFiltreCV::BoutonZel3_Click() {
  // The criteria are read before the prompt, so what is saved is the state at the moment of the
  // click. The proposed name comes from the keywords.
  const ReglesFiltreCV::Valeurs v = valeurs();
  const QString propose = RecherchesEnregistrees::NomPropose(v.Competences);
  QString nom;
  if (saisieFiltreCV()) {
    nom = saisieFiltreCV()(QStringLiteral("Nom du filtre"), QStringLiteral("Enregistrer le filtre"),
                           propose);
  } else {
    nom = Dialogues::SaisirTexte(this, QStringLiteral("Enregistrer le filtre"),
                                 QStringLiteral("Nom du filtre"), propose);
  }
  // A cancelled prompt and a name made of blanks are treated alike: nothing is saved and no
  // message appears.
  if (nom.trimmed().isEmpty()) return;
  const RecherchesEnregistrees::Enregistrement e = RecherchesEnregistrees::Enregistrer(
      nom, RecherchesEnregistrees::Ecrire(v), principale().Utilisateur);
  if (!e.ok) {
    Systeme::AfficherMessage(
        QStringLiteral("Le filtre n'a pas pu être enregistré : la base a refusé l'écriture."));
    return;
  }
  // Read again before the message, which tells the user that the filter is already in that list.
  VoletsCV::InitListeAO();
  Systeme::AfficherMessage(QStringLiteral(
      "Enregistrement effectué, le filtre est présent dans la liste des postes à pourvoir"));
}

// Replaces the list by the statuses of the base, in their order. Unlike rafraichirStatuts(), it
// drops the chosen statuses and the captions taken from the menu.
void FormFiltreCV::Image1_Click() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ListeStatuts->clear();
  ListeStatuts->addItems(ReglesFiltreCV::StatutsDeLaBase());
  QApplication::restoreOverrideCursor();
}

// --- pick lists ----------------------------------------------------------------------------

void FormFiltreCV::montrerListe(QListWidget *liste, QWidget *champLie) {
  // The lists are children of the window, so the field's lower edge is translated from its group
  // box into the window's coordinates.
  const QPoint bas = champLie->mapTo(this, QPoint(0, champLie->height()));
  // Wide enough for the field with its arrow, 18 pixels, and for the longest line, but never wider
  // than the window. A field of 70 with lines of 100 gives max(88, 170, 124) = 170.
  const int largeur =
      qMin(width(), std::max({champLie->width() + 18, 170, liste->sizeHintForColumn(0) + 24}));
  // High enough for the lines, up to 240: ten lines of 17 give 174, while twenty would give 344
  // and are cut to 240, the rest being reached by scrolling.
  int hauteur = qMin(240, 4 + liste->sizeHintForRow(0) * qMax(1, liste->count()));
  int y = bas.y();
  // Kept inside the window: opened upwards when there is no room below.
  if (y + hauteur > height()) y = qMax(0, champLie->mapTo(this, QPoint(0, 0)).y() - hauteur);
  // Still too tall only when the list was stopped at the top of the window; it is then shortened.
  // In the ordinary case, with a window 600 high, a field from 400 to 420 and a list of 240, 660
  // passes the bottom and the list opens at 160.
  if (y + hauteur > height()) hauteur = height() - y;
  liste->setGeometry(qMin(bas.x(), width() - largeur), y, largeur, hauteur);
  liste->show();
  // Brought above the controls it covers, then given the focus: the list closes by losing it, so
  // without setFocus() a click elsewhere would leave it open.
  liste->raise();
  liste->setFocus();
}

void FormFiltreCV::ImageListBox_Click(int index) {
  // The field an arrow serves is decided from its number and the present values together, and it
  // may be none.
  const ReglesFiltreCV::Valeurs v = valeurs();
  const ReglesFiltreCV::Cible cible = ReglesFiltreCV::CibleFleche(index, v);
  using C = ReglesFiltreCV::Cible;
  QListWidget *liste = nullptr;
  QString nomChamp;
  switch (cible) {
    case C::Champ:
      // The list of fields serves Champ and Champ2, and the list of conditions serves both
      // conditions. The list alone does not tell which field to fill, hence m_cible.
      liste = ListeChamps;
      nomChamp = QStringLiteral("Champ");
      break;
    case C::Champ2:
      liste = ListeChamps;
      nomChamp = QStringLiteral("Champ2");
      break;
    case C::Condition:
      liste = ListeConditions;
      nomChamp = QStringLiteral("Condition");
      break;
    case C::Condition2:
      liste = ListeConditions;
      nomChamp = QStringLiteral("Condition2");
      break;
    case C::Evenement:
      liste = ListeTermesAction;
      nomChamp = QStringLiteral("Evenement");
      break;
    case C::Utilisateur:
      liste = ListeUtilisateurs;
      nomChamp = QStringLiteral("Utilisateur");
      break;
    case C::Categorie:
      liste = ListeCat;
      nomChamp = QStringLiteral("Categorie");
      break;
    case C::Societe:
      liste = ListeSoc;
      nomChamp = QStringLiteral("Societe");
      break;
    case C::Region:
      liste = Regions;
      nomChamp = QStringLiteral("Region");
      break;
    case C::Aucune:
      return;
  }
  // A second click on the arrow of the same field closes its list.
  if (liste->isVisible() && m_cible == cible) {
    liste->hide();
    return;
  }
  if (liste == ListeCat) {
    liste->clear();
    // Built again at each opening, since the groups come from a setting that may have changed
    // meanwhile.
    liste->addItems(ReglesFiltreCV::ListeCat(Parametres::Valeur(QStringLiteral("ListeGroupes"))));
  } else if (liste == ListeSoc) {
    ListeCat->hide();
    // Lets the hidden list disappear from the screen before the reading of the companies holds up
    // the event loop.
    QApplication::processEvents();
    // The companies are read once and kept until SuivreVisibilite() empties the list. If the
    // reading gave none, the next opening reads again.
    if (liste->count() == 0) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      for (const auto &[nom, num] : ReglesFiltreCV::ListeSoc()) {
        auto *item = new QListWidgetItem(nom, liste);
        item->setData(Qt::UserRole, num);
      }
      QApplication::restoreOverrideCursor();
    }
  }
  // Set once the list is ready and before it is shown: listeChoisie() and the second click on the
  // arrow both rely on it.
  m_cible = cible;
  montrerListe(liste, champ(nomChamp));
}

// Puts the clicked line into the record through the rule of its list, then shows the whole record,
// so that other criteria changed by the rule appear too.
void FormFiltreCV::listeChoisie(QListWidget *liste, int ligne) {
  if (ligne < 0 || ligne >= liste->count()) return;
  const QString choix = liste->item(ligne)->text();
  using C = ReglesFiltreCV::Cible;
  // The region goes by its row, as its shown text has lost its tabs, and ChoisirRegion() does its
  // own reading, showing and hiding.
  if (liste == Regions) {
    ChoisirRegion(ligne);
    return;
  }
  ReglesFiltreCV::Valeurs v = valeurs();
  if (liste == ListeChamps) {
    // Whatever is not Champ2 counts as the first field; the conditions below follow the same
    // pattern.
    ReglesFiltreCV::ChoisirChamp(v, m_cible == C::Champ2 ? C::Champ2 : C::Champ, choix);
  } else if (liste == ListeConditions) {
    ReglesFiltreCV::ChoisirCondition(v, m_cible == C::Condition2 ? C::Condition2 : C::Condition,
                                     choix);
  } else if (liste == ListeTermesAction) {
    v.Evenement = choix;
  } else if (liste == ListeUtilisateurs) {
    v.Utilisateur = choix;
  } else if (liste == ListeCat) {
    v.Categorie = choix;
  } else if (liste == ListeSoc) {
    v.Societe = choix;
  }
  afficher(v);
  liste->hide();
  // Once the event is chosen, the user can type the start of the period at once.
  if (liste == ListeTermesAction) champ(QStringLiteral("DateDeb"))->setFocus();
}

// --- events --------------------------------------------------------------------------------

bool FormFiltreCV::eventFilter(QObject *o, QEvent *e) {
  // Closes a pick list when the user goes elsewhere. The sectors and the statuses are lasting
  // parts of the window and are excluded by name.
  if (e->type() == QEvent::FocusOut)
    if (auto *l = qobject_cast<QListWidget *>(o); l && l != ListeSecteurs && l != ListeStatuts)
      l->hide();
  if (e->type() == QEvent::KeyPress && o == champ(QStringLiteral("Nom"))) {
    const int touche = static_cast<QKeyEvent *>(e)->key();
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
      // Enter in the name acts like the display button. Returning true ends the key there, so the
      // field does not handle it as well.
      BoutonZel1_Click();
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}

void FormFiltreCV::keyPressEvent(QKeyEvent *e) {
  // Enter elsewhere than in the name runs nothing.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
  QWidget::keyPressEvent(e);
}

void FormFiltreCV::closeEvent(QCloseEvent *e) {
  // On closing, the keywords are copied into the candidate screen's own search box, but only if
  // that box is empty, so a text typed there is never overwritten.
  if (auto *cv = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")))) {
    if (cv->RechercheCV->text().isEmpty() && !Competences().isEmpty()) {
      // Writing the text must not set off the box's reaction to typing; the list of terms and its
      // frame are hidden for the same reason.
      const QSignalBlocker b(cv->RechercheCV);
      cv->RechercheCV->setText(Competences());
      cv->ListeTermes->hide();
      cv->Frame6->hide();
    }
  }
  // Hidden, never destroyed: the criteria stay for the next opening.
  e->ignore();
  hide();
}

// --- registration --------------------------------------------------------------------------

namespace Candidats {

// Ties each screen to the name by which Ecrans is asked for it elsewhere; the name must stay the
// same in both places. The screens are made without a parent, so each is a window of its own.
void EnregistrerEcransRecherche() {
  Ecrans::Enregistrer(QStringLiteral("FormFiltreCV"), [] { return new FormFiltreCV; });
  Ecrans::Enregistrer(QStringLiteral("FormGraph"), [] { return new FormGraph; });
}

}  // namespace Candidats
