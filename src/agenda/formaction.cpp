/*
 * The event card edits one event through a record, m_fiche, and the widgets are a view of it. User
 * actions update the record, many of them through ReglesAction functions that also fill an Effets
 * with the boxes to flash and the month to draw. appliquer() then calls montrer() to copy the
 * record to the widgets, and plays those effects. While montrer() writes, m_ecriture is up so that
 * the text box's change signal is not taken for typing. Closing goes through fermer(), which
 * unloads the card later rather than at once, so handlers can finish on a live object.
 */
#include "agenda/formaction.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "agenda/ecransagenda.h"
#include "common/avis.h"
#include "common/dates.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/destinataires.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/evenement.h"
#include "events/modevenements.h"
#include "events/vuesevenements.h"
#include "ui/boiteconflit.h"
#include "ui/controles.h"
#include "ui/lectureseule.h"
#include "ui/listesuggestions.h"

using namespace ReglesAction;

namespace {

// This name is both the widget's object name and the key given to the registry for unloading. It
// must stay equal to the name under which EnregistrerEcrans() registers the card.
const QString &nomEcran() {
  static const QString n = QStringLiteral("FormAction");
  return n;
}

// The record keeps its line ends as CR LF, while the text box works with a bare LF. Text going to
// the box passes through here, and text coming back passes through depuisFenetre().
QString versFenetre(const QString &texte) {
  QString t = texte;
  return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Existing CR LF pairs are first reduced to LF, so that the second replacement cannot turn them
// into CR CR LF. Both "a\nb" and "a\r\nb" therefore give "a\r\nb", and converting twice changes
// nothing.
QString depuisFenetre(const QString &texte) {
  QString t = texte;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// A width of 0 leaves the box free to stretch with its layout; a positive one fixes it in pixels.
QLineEdit *champ(QWidget *parent, const char *nom, int largeur = 0) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(nom));
  if (largeur > 0) e->setFixedWidth(largeur);
  return e;
}

// The button shows the shared image when one is named, otherwise the glyph. It never takes the
// focus, so a click on it leaves the focus with the field or list that had it.
QToolButton *boutonFormAction(QWidget *parent, const char *nom, const QString &info,
                              const QString &image = {}, const QString &glyphe = {}) {
  auto *b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(nom));
  b->setToolTip(info);
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoRaise(true);
  b->setCursor(Qt::PointingHandCursor);
  if (!image.isEmpty()) {
    b->setIcon(QIcon(Plateforme::DossierPartage() + QStringLiteral("/images/") + image));
    b->setIconSize(QSize(22, 22));
  } else {
    b->setText(glyphe);
    b->setStyleSheet(QStringLiteral("QToolButton { font-size: 15px; color: #3355AA; }"));
  }
  return b;
}

// The blue captions of the card's fields.
QLabel *legende(QWidget *parent, const QString &texte, const char *nom = "Label2") {
  auto *l = new QLabel(texte, parent);
  l->setObjectName(QString::fromLatin1(nom));
  l->setStyleSheet(QStringLiteral("QLabel { color: #3355AA; }"));
  return l;
}

const QColor &grisAnalyse() {
  static const QColor g(0x80, 0x80, 0x80);
  return g;
}

}  // namespace

// The widgets are built before the record is shown because montrer() writes to nearly all of them.
// Ouverture() supplies both the starting record and its first effects, which are applied once the
// pick lists are filled.
FormAction::FormAction(QWidget *parent) : QWidget(parent) {
  setObjectName(nomEcran());
  setWindowTitle(QStringLiteral("Evènement / Action"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8.25);
  setFont(police);
  construire();

  // The opening.
  Effets e;
  m_fiche = Ouverture(e);
  // The stored name ("Systeme") is what the event keeps; the user reads it in French.
  for (const QString &nom : ReglesAction::ListeUtilisateurs())
    (new QListWidgetItem(Evenement::AuteurAffiche(nom), ListeUtilisateurs))
        ->setData(Qt::UserRole + 1, nom);
  ListeActions->addItems(Evenement::TypesAct());
  ListeDuree->addItems(ListeDurees());
  appliquer(e);
  // From here on the timer fades back the boxes that a flash has coloured, including those flashed
  // by the opening effects just applied.
  Timer1->start();
}

// --- layout ----------------------------------------------------------------------------------

void FormAction::construire() {
  auto *colonnes = new QHBoxLayout;
  auto *gauche = new QVBoxLayout;
  auto *titre = new QLabel(QStringLiteral("Tâche / évènement / action / information"), this);
  titre->setStyleSheet(QStringLiteral("QLabel { color: #3355AA; font-weight: bold; }"));
  gauche->addWidget(titre);
  TexteAction = new QPlainTextEdit(this);
  TexteAction->setObjectName(QStringLiteral("TexteAction"));
  TexteAction->setPlaceholderText(
      QStringLiteral("Saisir ici en langage naturel votre action information ou évènement"));
  TexteAction->setMinimumHeight(130);
  TexteAction->installEventFilter(this);
  // The text box is a scroll area: its keys arrive at the widget itself but its mouse presses
  // arrive at the viewport, so eventFilter() needs to watch both.
  TexteAction->viewport()->installEventFilter(this);
  connect(TexteAction, &QPlainTextEdit::textChanged, this, &FormAction::texteModifie);
  gauche->addWidget(TexteAction, 1);
  auto *deduits = new QLabel(QStringLiteral("Informations déduites de la saisie"), this);
  deduits->setStyleSheet(QStringLiteral("QLabel { color: #3355AA; font-weight: bold; }"));
  gauche->addWidget(deduits);
  gauche->addWidget(construireDeduits());
  colonnes->addLayout(gauche, 3);
  colonnes->addWidget(construireDroite(), 2);

  auto *tout = new QVBoxLayout(this);
  tout->setContentsMargins(10, 8, 10, 8);
  AvisLectureSeule = LectureSeule::CreerAvis(this);
  tout->addWidget(AvisLectureSeule);
  tout->addLayout(colonnes, 1);
  tout->addWidget(construireBoutons());
  // The lists come after the fields because they attach the company suggestions to Societe and to
  // its arrow button Image1[2], which construireDeduits() creates.
  construireListes();

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &FormAction::Timer1_Timer);
  resize(800, 520);
}

QWidget *FormAction::construireDeduits() {
  auto *zone = new QWidget(this);
  auto *pile = new QStackedLayout(zone);
  // With StackAll both pages stay shown and the current one is raised, so the help panel lies over
  // the deduced fields instead of replacing them.
  pile->setStackingMode(QStackedLayout::StackAll);

  auto *champs = new QWidget(zone);
  auto *g = new QGridLayout(champs);
  g->setContentsMargins(0, 4, 0, 0);
  g->setVerticalSpacing(5);
  JourJ = champ(champs, "JourJ", 90);
  Heure = champ(champs, "Heure", 60);
  Duree = champ(champs, "Duree", 70);
  Periodicite = champ(champs, "Periodicite", 110);
  DateFin = champ(champs, "DateFin", 90);
  TypedAction = champ(champs, "TypedAction");
  Utilisateur = champ(champs, "Utilisateur");
  Societe = champ(champs, "Societe");
  NomRecherche = new QLabel(champs);
  NomRecherche->setObjectName(QStringLiteral("NomRecherche"));
  NomRecherche->setStyleSheet(QStringLiteral("QLabel { color: #808080; }"));
  // Being in m_fonds is what lets a control flash: flasher() ignores the others. White is the
  // resting colour recorded at the start. The nature buttons are added to the same map in
  // construireDroite().
  for (QLineEdit *c : {JourJ, Heure, Duree, Periodicite, DateFin, TypedAction})
    m_fonds.insert(c, Qt::white);
  // The duration, the recurrence and the type are read from the text (their lists write it):
  // what would be typed into them is stored nowhere.
  for (QLineEdit *c : {Duree, Periodicite, TypedAction}) c->setReadOnly(true);
  for (QLineEdit *c : {JourJ, Heure, Duree, Utilisateur, Societe}) c->installEventFilter(this);
  // What the user types into the boxes (the analysis off); code writes go through the record.
  connect(JourJ, &QLineEdit::textEdited, this, [this](const QString &t) {
    // textEdited is emitted for typing only, not for setText(), so the values montrer() writes do
    // not come back here. The typed day follows the same rule as setJourJ(), and its effects are
    // shown at once.
    Effets e;
    ChoisirJourJ(m_fiche, e, t);
    appliquer(e);
  });
  connect(Heure, &QLineEdit::textEdited, this,
          [this](const QString &t) { ChoisirHeure(m_fiche, t); });
  // One handler serves several boxes: the pointer to member says which field of the record the box
  // feeds. It is captured by value because the connection outlives this helper.
  const auto saisie = [this](QLineEdit *c, QString FicheAction::*membre) {
    connect(c, &QLineEdit::textEdited, this, [this, membre](const QString &t) {
      m_fiche.*membre = t;
      m_fiche.Modifie = true;
    });
  };
  saisie(Duree, &FicheAction::Duree);
  saisie(Periodicite, &FicheAction::Periodicite);
  saisie(DateFin, &FicheAction::DateFin);
  saisie(TypedAction, &FicheAction::TypedAction);
  // The owner is shown in French: typed back as shown, it keeps its stored name.
  connect(Utilisateur, &QLineEdit::textEdited, this, [this](const QString &t) {
    // The shown name of the card's initial owner is tried first, then that of the system user.
    // Either one is turned back into its stored name, and other text is kept as typed. Without
    // this, retyping the displayed form would store the display text as the owner.
    if (t == Evenement::AuteurAffiche(m_fiche.UtilisateurInitial))
      m_fiche.Utilisateur = m_fiche.UtilisateurInitial;
    else if (t == Evenement::AuteurAffiche(Evenement::UtilisateurSysteme()))
      m_fiche.Utilisateur = Evenement::UtilisateurSysteme();
    else
      m_fiche.Utilisateur = t;
    m_fiche.Modifie = true;
  });

  // The index is at once the place in Image1, the suffix of the object name and the argument of
  // Image1_Click(): 0 for the type, 1 for the owner, 2 for the company. The arrays in
  // Image1_Click() follow the same order.
  const auto avecImage = [this, champs](QLineEdit *e, int index) {
    auto *l = new QHBoxLayout;
    l->setSpacing(0);
    l->addWidget(e, 1);
    Image1[size_t(index)] = new QToolButton(champs);
    Image1[size_t(index)]->setObjectName(QStringLiteral("Image1_%1").arg(index));
    Image1[size_t(index)]->setArrowType(Qt::DownArrow);
    Image1[size_t(index)]->setFocusPolicy(Qt::NoFocus);
    connect(Image1[size_t(index)], &QToolButton::clicked, this,
            [this, index] { Image1_Click(index); });
    l->addWidget(Image1[size_t(index)]);
    return l;
  };

  auto *ligne0 = new QHBoxLayout;
  ligne0->addWidget(JourJ);
  ligne0->addSpacing(12);
  ligne0->addWidget(legende(champs, QStringLiteral("Heure")));
  ligne0->addWidget(Heure);
  auto *hhmm = new QLabel(QStringLiteral("HH:MM"), champs);
  hhmm->setStyleSheet(QStringLiteral("QLabel { color: #808080; }"));
  ligne0->addWidget(hhmm);
  ligne0->addSpacing(12);
  ligne0->addWidget(legende(champs, QStringLiteral("Durée")));
  ligne0->addWidget(Duree);
  ligne0->addStretch(1);
  g->addWidget(legende(champs, QStringLiteral("Date")), 0, 0);
  g->addLayout(ligne0, 0, 1);

  auto *ligne1 = new QHBoxLayout;
  ligne1->addWidget(Periodicite);
  ligne1->addSpacing(12);
  ligne1->addWidget(legende(champs, QStringLiteral("Date de fin")));
  ligne1->addWidget(DateFin);
  ligne1->addStretch(1);
  g->addWidget(legende(champs, QStringLiteral("Périodicité")), 1, 0);
  g->addLayout(ligne1, 1, 1);

  g->addWidget(legende(champs, QStringLiteral("Type d'action")), 2, 0);
  g->addLayout(avecImage(TypedAction, 0), 2, 1);
  g->addWidget(legende(champs, QStringLiteral("Affecté à")), 3, 0);
  g->addLayout(avecImage(Utilisateur, 1), 3, 1);
  auto *soc = avecImage(Societe, 2);
  Image5 = boutonFormAction(champs, "Image5",
                            QStringLiteral("Rechercher la société citée dans le texte"),
                            QStringLiteral("Loupe.png"));
  connect(Image5, &QToolButton::clicked, this, &FormAction::Image5_Click);
  soc->addWidget(Image5);
  g->addWidget(legende(champs, QStringLiteral("Concernant")), 4, 0);
  g->addLayout(soc, 4, 1);
  g->addWidget(NomRecherche, 5, 1);
  // This finds the captions that exist at this point, so one added to the grid afterwards would
  // not be watched. Releasing the mouse on a caption flashes the date box.
  for (QLabel *l : champs->findChildren<QLabel *>(QStringLiteral("Label2")))
    l->installEventFilter(this);

  // The help panel over the deduced fields while nothing was typed.
  Frame1 = new QFrame(zone);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setAutoFillBackground(true);
  // The selector names Frame1 because QLabel derives from QFrame: a plain QFrame rule would draw
  // the border around each label in the panel too.
  Frame1->setStyleSheet(
      QStringLiteral("QFrame#Frame1 { background: #F4F7FC; border: 1px solid #AAC; }"));
  auto *aide = new QVBoxLayout(Frame1);
  auto *l3 =
      new QLabel(QStringLiteral("Les champs ci-dessous s'initialiseront automatiquement"), Frame1);
  l3->setObjectName(QStringLiteral("Label3"));
  auto *l6 =
      new QLabel(QStringLiteral("Saisir ici l'évènement l'action ou l'information."), Frame1);
  l6->setObjectName(QStringLiteral("Label6"));
  // eventFilter() recognises these two labels by their object names, and releasing the mouse on
  // either one uncovers the fields.
  for (QLabel *l : {l3, l6}) {
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("QLabel { color: #3355AA; font-size: 13px; }"));
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
  }
  Label4 = new QLabel(QStringLiteral("<u>Aide</u>"), Frame1);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setStyleSheet(QStringLiteral("QLabel { color: #3355AA; }"));
  Label4->setCursor(Qt::PointingHandCursor);
  Label4->installEventFilter(this);
  aide->addStretch(1);
  aide->addWidget(l6);
  aide->addWidget(l3);
  aide->addWidget(Label4);
  aide->addStretch(1);

  pile->addWidget(champs);
  pile->addWidget(Frame1);
  pile->setCurrentWidget(Frame1);
  return zone;
}

QWidget *FormAction::construireDroite() {
  auto *droite = new QWidget(this);
  auto *v = new QVBoxLayout(droite);
  v->setContentsMargins(0, 0, 0, 0);
  auto *natures = new QGroupBox(QStringLiteral("Nature de l'évènement"), droite);
  auto *vn = new QVBoxLayout(natures);
  vn->setSpacing(2);
  const QStringList libelles = Evenement::LibellesNatures();
  // The index is the nature's number as the record stores it in NatureEvenement, and the list of
  // captions must hold at least five entries. The clicked signal answers the user alone, so the
  // setChecked() calls in montrer() do not run NaturePressee() again.
  for (int i = 0; i < 5; ++i) {
    auto *r = new QRadioButton(libelles.at(i), natures);
    r->setObjectName(ControleNature(i));
    // The background is filled so that the Window colour set by poserFond() shows when the button
    // flashes.
    r->setAutoFillBackground(true);
    connect(r, &QRadioButton::clicked, this, [this, i] {
      Effets e;
      NaturePressee(m_fiche, e, i);
      appliquer(e);
    });
    NatureEvenement[size_t(i)] = r;
    m_fonds.insert(r, Qt::white);
    vn->addWidget(r);
  }
  NatureEvenement[2]->setToolTip(QStringLiteral("Formation, Colloque, Séminaire, etc."));
  v->addWidget(natures);

  auto *cadre = new CadreBleu(droite);
  cadre->setObjectName(QStringLiteral("CadreBleu1"));
  auto *vc = new QVBoxLayout(cadre);
  vc->setContentsMargins(8, 8, 8, 8);
  Calendrier = new GrilleMois::Calendrier(cadre);
  vc->addWidget(Calendrier);
  // Pressing a day already marks the card as edited; the change of date itself waits for
  // jourClique. Paging with the arrows does not by itself count as an edit.
  connect(Calendrier, &GrilleMois::Calendrier::jourPresse, this,
          [this] { m_fiche.Modifie = true; });
  connect(Calendrier, &GrilleMois::Calendrier::jourClique, this, &FormAction::jourCalendrier);
  connect(Calendrier, &GrilleMois::Calendrier::flecheCliquee, this, &FormAction::flecheCalendrier);
  v->addWidget(cadre);

  CreeLe = new QLabel(droite);
  CreeLe->setObjectName(QStringLiteral("CreeLe"));
  CreeLe->setStyleSheet(QStringLiteral("QLabel { color: #808080; }"));
  v->addWidget(CreeLe);
  auto *analyse = new QHBoxLayout;
  // The two buttons share one place and montrer() shows one at a time. Image7 stands for the
  // analysis being on and a click turns it off; Image6 stands for off and a click turns it on.
  Image7 = boutonFormAction(droite, "Image7", InfoAnalyseActive(), {}, QStringLiteral("◉"));
  Image6 = boutonFormAction(droite, "Image6", InfoAnalyseDesactivee(), {}, QStringLiteral("○"));
  connect(Image7, &QToolButton::clicked, this, &FormAction::Image7_Click);
  connect(Image6, &QToolButton::clicked, this, &FormAction::Image6_Click);
  Infos = new QLabel(droite);
  Infos->setObjectName(QStringLiteral("Infos"));
  Infos->setStyleSheet(QStringLiteral("QLabel { color: #3355AA; }"));
  analyse->addWidget(Image7);
  analyse->addWidget(Image6);
  analyse->addWidget(Infos, 1);
  v->addLayout(analyse);
  NoteJour = new QLabel(droite);
  NoteJour->setObjectName(QStringLiteral("NoteJour"));
  NoteJour->setWordWrap(true);
  NoteJour->setStyleSheet(QStringLiteral("QLabel { color: #C04000; }"));
  NoteJour->hide();
  v->addWidget(NoteJour);
  v->addStretch(1);
  return droite;
}

QWidget *FormAction::construireBoutons() {
  auto *barre = new QWidget(this);
  auto *h = new QHBoxLayout(barre);
  h->setContentsMargins(0, 4, 0, 0);
  Supprimer = boutonFormAction(barre, "Supprimer", QStringLiteral("Supprimer l'évènement"),
                               QStringLiteral("Croix.png"));
  Realise = boutonFormAction(barre, "Realise", QStringLiteral("Marquer comme effectué"), {},
                             QStringLiteral("✔"));
  BoutonImprimer = boutonFormAction(barre, "BoutonImprimer", QStringLiteral("Imprimer l'évènement"),
                                    QStringLiteral("Imprimer.png"));
  Image2 = boutonFormAction(barre, "Image2", QStringLiteral("Envoyer un email de confirmation"), {},
                            QStringLiteral("✉"));
  Image3 =
      boutonFormAction(barre, "Image3", QStringLiteral("Paramètrer la mise à jour d'autres agenda"),
                       QStringLiteral("Parametres.png"));
  connect(Supprimer, &QToolButton::clicked, this, &FormAction::Supprimer_Click);
  connect(Realise, &QToolButton::clicked, this, &FormAction::Realise_Click);
  connect(BoutonImprimer, &QToolButton::clicked, this, &FormAction::BoutonImprimer_Click);
  connect(Image2, &QToolButton::clicked, this, &FormAction::Image2_Click);
  connect(Image3, &QToolButton::clicked, this, &FormAction::Image3_Click);
  for (QToolButton *b : {Supprimer, Realise, BoutonImprimer, Image2, Image3}) h->addWidget(b);
  h->addStretch(1);
  Valider = new BoutonZel(QStringLiteral("Valider et fermer"), barre);
  Valider->setObjectName(QStringLiteral("Valider"));
  Valider->setToolTip(QStringLiteral("Valider et fermer"));
  Valider->setMinimumWidth(150);
  connect(Valider, &BoutonZel::Click, this, &FormAction::Valider_Click);
  h->addWidget(Valider);
  return barre;
}

void FormAction::construireListes() {
  // These lists belong to the card but to no layout, so they can float over the fields. They stay
  // hidden until montrerListe() gives them a place, and their filter lets eventFilter() see them
  // lose the focus.
  const auto liste = [this](const char *nom) {
    auto *l = new QListWidget(this);
    l->setObjectName(QString::fromLatin1(nom));
    l->setFrameShape(QFrame::Box);
    l->hide();
    l->installEventFilter(this);
    return l;
  };
  ListeSoc = liste("ListeSoc");
  ListeUtilisateurs = liste("ListeUtilisateurs");
  ListeActions = liste("ListeActions");
  ListeDuree = liste("ListeDuree");
  // The companies offered while the user types a name: taken only by a click on one or Return
  // on the one the arrows highlighted.
  SuggestionsSoc = new ListeSuggestions(ListeSoc);
  SuggestionsSoc->suivre(Societe);
  SuggestionsSoc->laisserA(Image1[2]);
  connect(SuggestionsSoc, &ListeSuggestions::choisi, this, [this](int rang) {
    const QListWidgetItem *item = ListeSoc->item(rang);
    // The row carries the company's number under UserRole, so the name and the number enter the
    // record together.
    ChoisirSociete(m_fiche, {item->text(), item->data(Qt::UserRole).toLongLong()});
    montrer();
  });
  connect(Societe, &QLineEdit::textEdited, this, [this](const QString &texte) {
    if (m_fiche.LectureSeule) return;  // a read-only card opens no list and counts no edit
    m_fiche.Societe = texte;
    // The answer is optional: without a value the suggestions close, and with one the rows are
    // rebuilt. Each row keeps its company's number under UserRole, where the choice above reads it
    // back.
    const auto lignes = ListeSocTapee(texte);
    if (!lignes) {
      SuggestionsSoc->fermer();
      return;
    }
    ListeSoc->clear();
    for (const LigneListe &l : *lignes) {
      auto *item = new QListWidgetItem(l.texte, ListeSoc);
      item->setData(Qt::UserRole, l.num);
    }
    montrerListe(ListeSoc, Societe);
    SuggestionsSoc->montrer(Societe);
  });
  connect(ListeUtilisateurs, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
    // The stored name is read from the item's data because its text is the French display form,
    // which must not end up in the record.
    ChoisirUtilisateur(m_fiche, item->data(Qt::UserRole + 1).toString());
    ListeUtilisateurs->hide();
    montrer();
  });
  connect(ListeActions, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
    ListeActions->hide();
    Effets e;
    ChoisirType(m_fiche, e, item->text());
    appliquer(e);
  });
  connect(ListeDuree, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
    ListeDuree->hide();
    Effets e;
    ChoisirDuree(m_fiche, e, item->text());
    appliquer(e);
  });
}

// --- showing the record ----------------------------------------------------------------------

void FormAction::montrer() {
  // setPlainText() below emits textChanged, which would send the text back through texteModifie()
  // and its analysis. The flag blocks that, and both ways out of this function must lower it, or
  // later typing would be ignored.
  m_ecriture = true;
  const auto texte = [](QLineEdit *e, const QString &t) {
    // setText() moves the cursor to the end, and this function also runs while the user types.
    // Leaving an equal text alone lets a digit be corrected in the middle of "14:30" without the
    // cursor jumping.
    if (e->text() != t) e->setText(t);
  };
  // The box's text is compared in the record's CR LF form, since comparing it raw would find a
  // difference in each text of several lines. The cursor goes to the end only when the text was
  // really replaced.
  if (depuisFenetre(TexteAction->toPlainText()) != m_fiche.TexteAction) {
    TexteAction->setPlainText(versFenetre(m_fiche.TexteAction));
    TexteAction->moveCursor(QTextCursor::End);
  }
  texte(JourJ, m_fiche.JourJ);
  texte(Heure, m_fiche.Heure);
  texte(Duree, m_fiche.Duree);
  texte(Periodicite, m_fiche.Periodicite);
  texte(DateFin, m_fiche.DateFin);
  texte(TypedAction, m_fiche.TypedAction);
  texte(Utilisateur, Evenement::AuteurAffiche(m_fiche.Utilisateur));
  texte(Societe, m_fiche.Societe);
  for (int i = 0; i < 5; ++i) NatureEvenement[size_t(i)]->setChecked(m_fiche.NatureEvenement == i);
  // An auto-exclusive group does not let its checked button be unchecked. With no nature (a
  // negative number) the exclusivity is lifted for each button in turn so that the previous choice
  // can be cleared.
  if (m_fiche.NatureEvenement < 0)
    for (QRadioButton *r : NatureEvenement) {
      r->setAutoExclusive(false);
      r->setChecked(false);
      r->setAutoExclusive(true);
    }
  NomRecherche->setText(m_fiche.NomRecherche);
  CreeLe->setText(m_fiche.CreeLe.isEmpty() ? QString()
                                           : QStringLiteral("Créé le ") + m_fiche.CreeLe);
  Infos->setText(m_fiche.Infos);
  NoteJour->setText(m_fiche.NoteJour);
  NoteJour->setVisible(!m_fiche.NoteJour.isEmpty());

  JourJ->setVisible(m_fiche.JourJVisible);
  Frame1->setVisible(m_fiche.Frame1Visible);
  // The stack is not kept as a member, so it is found as the layout of the panel's parent. The
  // page of fields is likewise reached as the parent of JourJ. The page that must be on top is
  // made current.
  if (auto *pile = qobject_cast<QStackedLayout *>(Frame1->parentWidget()->layout()))
    pile->setCurrentWidget(m_fiche.Frame1Visible ? static_cast<QWidget *>(Frame1)
                                                 : JourJ->parentWidget());
  // A stored event the user may not change: neither its text nor anything else on the card
  // (owner, company, the pickers, the natures, the calendar, the analysis switch) edits it.
  const bool lecture = m_fiche.LectureSeule;
  // The notice and the greyed fields first: the read-only states set below are the card's own.
  LectureSeule::Appliquer(
      AvisLectureSeule, lecture,
      {TexteAction, JourJ, Heure, Duree, Periodicite, DateFin, TypedAction, Utilisateur, Societe});
  // The record may ask for the button, but a read-only card hides it whatever the record says.
  Valider->setVisible(m_fiche.ValiderVisible && !lecture);
  TexteAction->setReadOnly(lecture);
  for (QLineEdit *c : {Utilisateur, Societe}) c->setReadOnly(lecture);
  for (QWidget *w : std::initializer_list<QWidget *>{Image1[0], Image1[1], Image1[2], Image5,
                                                     Image6, Image7, Calendrier})
    w->setEnabled(!lecture);
  for (QRadioButton *r : NatureEvenement) r->setEnabled(!lecture);
  if (lecture)
    for (QListWidget *l : {ListeSoc, ListeUtilisateurs, ListeActions, ListeDuree}) l->hide();
  Image2->setVisible(m_fiche.Image2Visible);
  Realise->setVisible(m_fiche.RealiseVisible);
  Supprimer->setVisible(m_fiche.SupprimerVisible);
  BoutonImprimer->setVisible(m_fiche.BoutonImprimerVisible);

  // The analysis switch: while it is on, the deduced boxes take no typing. Restyled only when
  // it changes (this runs at every keystroke).
  const bool active = m_fiche.AnalyseActive;
  for (QLineEdit *e : {JourJ, Heure, Duree, DateFin}) e->setReadOnly(active || lecture);
  // m_analyseMontree holds the state last drawn. The read-only settings above also depend on
  // lecture, so they are renewed on each call; only the icons and colours below are skipped when
  // the switch has not moved.
  if (m_analyseMontree == active) {
    m_ecriture = false;
    return;
  }
  m_analyseMontree = active;
  Image7->setVisible(active);
  Image6->setVisible(!active);
  for (QLineEdit *e : {Heure, DateFin}) {
    QPalette p = e->palette();
    p.setColor(QPalette::Text, active ? grisAnalyse() : QColor(Qt::black));
    e->setPalette(p);
  }
  // The captions all carry the name "Label2", so these three are told apart by their text. A
  // caption reworded in construireDeduits() must be reworded here too, or it stops turning grey.
  for (QLabel *l : findChildren<QLabel *>(QStringLiteral("Label2"))) {
    const QString t = l->text();
    if (t == QLatin1String("Heure") || t == QStringLiteral("Durée") ||
        t == QLatin1String("Date de fin"))
      l->setStyleSheet(active ? QStringLiteral("QLabel { color: #808080; }")
                              : QStringLiteral("QLabel { color: #3355AA; }"));
  }
  m_ecriture = false;
}

// Effects name their controls by object name, and a name that matches no child is passed over. The
// calendar is redrawn only when the effects carry a date, so other edits leave the month the user
// has paged to.
void FormAction::appliquer(const Effets &e) {
  montrer();
  for (const QString &nom : e.flashs)
    if (auto *w = findChild<QWidget *>(nom)) flasher(w);
  if (e.calendrier) dessinerCalendrier(*e.calendrier);
}

void FormAction::dessinerCalendrier(const QDate &jour) {
  // The caption made from the date also serves as the key for borrowing: the list's cells are
  // taken only if it is loaded, visible and its MoisCal1 equals this text. Otherwise, or if the
  // cells cannot be read, copie stays empty and DessinCarte() receives a null pointer.
  const QString legende = GrilleMois::Legende(jour);
  // The action list's cells, bold busy days included, while it shows the same month.
  std::optional<GrilleMois::Cellules> copie;
  if (QWidget *liste = Systeme::FeuilleChargee(QStringLiteral("FormListeActions"));
      liste && liste->isVisible() && liste->property("MoisCal1").toString() == legende) {
    QVariant v;
    // An operation answering a QVariant comes back wrapped in one more.
    if (Ecrans::Appeler(liste, "GrilleCalendrier", {}, &v) &&
        v.metaType() == QMetaType::fromType<QVariant>())
      v = v.value<QVariant>();
    if (v.canConvert<GrilleMois::Cellules>()) copie = v.value<GrilleMois::Cellules>();
  }
  Calendrier->afficher(legende, GrilleMois::DessinCarte(jour, copie ? &*copie : nullptr));
}

// A line edit paints its background with the Base colour, while the nature buttons use Window. The
// map is updated along with the palette so that the next fading step starts from the colour on
// screen.
void FormAction::poserFond(QWidget *controle, const QColor &couleur) {
  m_fonds[controle] = couleur;
  QPalette p = controle->palette();
  p.setColor(qobject_cast<QLineEdit *>(controle) ? QPalette::Base : QPalette::Window, couleur);
  controle->setPalette(p);
}

// This only sets the flash colour; Timer1_Timer() brings it back step by step. A control that is
// flashed again during its fade starts over from the full colour.
void FormAction::flasher(QWidget *controle) {
  if (m_fonds.contains(controle)) poserFond(controle, CouleurFlash());
}

// A control that is not in the map answers white. The cast only makes the pointer match the map's
// key type; the widget is not modified.
QColor FormAction::fond(const QWidget *controle) const {
  return m_fonds.value(const_cast<QWidget *>(controle), Qt::white);
}

// The new colours are gathered first and applied afterwards, because poserFond() writes to the map
// being walked. A colour that EtapeFondu() returns unchanged is at rest, so an idle card repaints
// nothing even though the timer fires every 100 ms.
void FormAction::Timer1_Timer() {
  QList<std::pair<QWidget *, QColor>> etapes;
  for (auto it = m_fonds.cbegin(); it != m_fonds.cend(); ++it) {
    const QColor suivant = EtapeFondu(it.value());
    if (suivant != it.value()) etapes.append({it.key(), suivant});
  }
  for (const auto &[controle, couleur] : etapes) poserFond(controle, couleur);
}

// --- properties written by callers --------------------------------------------------------------

qint64 FormAction::numSoc() const {
  // The record holds the number as text. " 12 " gives 12, while an empty text, letters, "0" or a
  // negative number all give -1, the one value that means no company.
  bool ok = false;
  const qint64 n = m_fiche.NumSoc.trimmed().toLongLong(&ok);
  return ok && n > 0 ? n : -1;
}

// Zero and negative numbers are stored as "-1", which numSoc() reads back as -1. The company's
// name is a separate property and is not changed here.
void FormAction::setNumSoc(qint64 n) {
  m_fiche.NumSoc = n > 0 ? QString::number(n) : QStringLiteral("-1");
  montrer();
}

void FormAction::setSociete(const QString &s) {
  m_fiche.Societe = s;
  montrer();
}

// The text goes to the record through EcrireTexte() rather than through the box. When montrer()
// then fills the box, the m_ecriture flag keeps texteModifie() from handling the same text a
// second time.
void FormAction::setTexteAction(const QString &t) {
  Effets e;
  EcrireTexte(m_fiche, e, depuisFenetre(t));
  appliquer(e);
}

// The value goes into the record unchanged, so callers pass the stored name; montrer() turns it
// into its display form.
void FormAction::setUtilisateur(const QString &u) {
  m_fiche.Utilisateur = u;
  montrer();
}

void FormAction::setJourJ(const QString &j) {
  Effets e;
  ChoisirJourJ(m_fiche, e, j);
  appliquer(e);
}

// The values come from the record, not from the boxes, so the text has CR LF line ends.
QVariantMap FormAction::PartieFusion() const {
  return {{QStringLiteral("JourJ"), m_fiche.JourJ},
          {QStringLiteral("Heure"), m_fiche.Heure},
          {QStringLiteral("TypedAction"), m_fiche.TypedAction},
          {QStringLiteral("TexteAction"), m_fiche.TexteAction}};
}

// --- public operations -------------------------------------------------------------------------

void FormAction::AfficherItem(qint64 num) {
  // The companies screen is consulted only if it is loaded. Otherwise the rule receives number 0
  // and an empty name, meaning that no company is on show.
  qint64 numFiche = 0;
  QString nomFiche;
  if (QWidget *societes = Ecrans::SiCharge(ModEvenements::Vues::ecranSocietes())) {
    numFiche = societes->property("Num").toLongLong();
    nomFiche = societes->property("RaisonSociale").toString();
  }
  Effets e;
  // The namespace must be written out: inside this member, the plain name would find the card's
  // own AfficherItem() overloads and not the rule.
  const Affichage a = ReglesAction::AfficherItem(m_fiche, e, num, numFiche, nomFiche);
  appliquer(e);
  // A hidden company is explained to the user before the card goes. Any result other than Montre,
  // Cache included, ends with the card being unloaded.
  if (a == Affichage::Cache) Systeme::AfficherMessage(Visibilite::TexteSocieteCachee());
  if (a != Affichage::Montre) fermer();
}

// The second argument is ignored, so both forms show the event in the same way.
void FormAction::AfficherItem(qint64 num, const QString &) {
  AfficherItem(num);
}

// --- change handlers ---------------------------------------------------------------------------

void FormAction::texteModifie() {
  // A change written by montrer() stops here. For real typing, the record receives the text before
  // TexteChange() runs, because that function works from the record alone.
  if (m_ecriture) return;
  m_fiche.TexteAction = depuisFenetre(TexteAction->toPlainText());
  Effets e;
  TexteChange(m_fiche, e);
  appliquer(e);
}

void FormAction::jourCalendrier(int index) {
  Effets e;
  // The cell gives only its day text, so the month's caption goes with it. The month on display
  // may differ from that of the card's date once the user has paged.
  JourClique(m_fiche, e, Calendrier->jour(index)->text(), Calendrier->legende());
  appliquer(e);
}

void FormAction::flecheCalendrier(int index) {
  // The displayed month is worked out from the cells and the caption, since the card keeps no
  // separate date for it. Index 1 goes forward and any other goes back; the record is not touched.
  const QDate reference = GrilleMois::Reference(Calendrier->cellules(), Calendrier->legende());
  dessinerCalendrier(index == 1 ? Fonctionnel::MoisSuivant(reference)
                                : Fonctionnel::MoisPrecedent(reference));
}

// Most branches only take note of the event and let the widget handle it; those that return true
// swallow it. The order matters: the read-only branch must come before those for Duree and
// Utilisateur, or a click on a locked card would open the list or count as an edit.
bool FormAction::eventFilter(QObject *objet, QEvent *e) {
  const QEvent::Type t = e->type();
  if (objet == TexteAction && t == QEvent::KeyPress) {
    if (!m_fiche.LectureSeule) m_fiche.Modifie = true;  // a read-only text takes no key
  } else if (objet == TexteAction->viewport() && t == QEvent::MouseButtonPress) {
    // A right click opens the box's context menu, whose commands can change the text without a key
    // press, so the button is made available from the click.
    if (static_cast<QMouseEvent *>(e)->button() == Qt::RightButton && !m_fiche.LectureSeule)
      m_fiche.ValiderVisible = true;
    m_fiche.Frame1Visible = false;
    for (QListWidget *l : {ListeUtilisateurs, ListeActions, ListeSoc}) l->hide();
    montrer();
  } else if (objet == JourJ && t == QEvent::KeyPress && !JourJ->isReadOnly()) {
    // The filter runs before the key reaches the box, so the record still holds the old day. Only
    // the button is refreshed here; the new text arrives later through textEdited.
    ToucheJourJ(m_fiche);
    Valider->setVisible(m_fiche.ValiderVisible);
  } else if (m_fiche.LectureSeule &&
             (t == QEvent::MouseButtonPress && (objet == Duree || objet == Utilisateur))) {
    // A read-only card opens no list and counts no edit (the company still shows on a click).
    return QWidget::eventFilter(objet, e);
  } else if (objet == Duree && t == QEvent::MouseButtonPress) {
    // The list takes the focus (the box must not: the list hides when it loses it).
    montrerListe(ListeDuree, Duree);
    ListeDuree->setFocus();
    return true;
  } else if (objet == Utilisateur && t == QEvent::MouseButtonPress) {
    // The click alone counts as an edit, before anything is typed.
    m_fiche.Modifie = true;
  } else if (objet == Societe && t == QEvent::MouseButtonPress) {
    // The company card shows the card's company.
    bool ok = false;
    // A card with no valid company number does nothing on this click. The company is displayed
    // only once its screen is confirmed as loaded, since the request to bring it forward may not
    // have succeeded.
    const qint64 n = m_fiche.NumSoc.toLongLong(&ok);
    if (ok && n > 0) {
      Ecrans::Devant(ModEvenements::Vues::ecranSocietes());
      if (Ecrans::EstCharge(ModEvenements::Vues::ecranSocietes())) Ecrans::AfficherSociete(n);
    }
  } else if (t == QEvent::MouseButtonRelease && objet->objectName() == QLatin1String("Label2")) {
    flasher(JourJ);
  } else if (t == QEvent::MouseButtonRelease && (objet->objectName() == QLatin1String("Label3") ||
                                                 objet->objectName() == QLatin1String("Label6"))) {
    m_fiche.Frame1Visible = false;
    montrer();
  } else if (objet == Label4 && t == QEvent::MouseButtonRelease) {
    Label4_Click();
    return true;
  } else if (t == QEvent::FocusOut && (objet == ListeUtilisateurs || objet == ListeDuree)) {
    // These two lists close when they lose the focus. The action list closes by a choice, its
    // arrow button or a click in the text.
    static_cast<QWidget *>(objet)->hide();
  }
  return QWidget::eventFilter(objet, e);
}

// --- pickers -------------------------------------------------------------------------------

void FormAction::montrerListe(QListWidget *liste, QWidget *sous) {
  // Positions are taken in the card's coordinates because the lists are its direct children.
  const QPoint p = sous->mapTo(this, QPoint(0, sous->height()));
  const int largeur = std::max(sous->width(), liste == ListeSoc ? 300 : 180);
  // The height fits the rows within 60 to 220 pixels. Twenty rows of 16 pixels ask for 326 and get
  // 220, while an empty list asks for 6 and gets 60.
  const int hauteur = std::min(220, std::max(60, liste->sizeHintForRow(0) * liste->count() + 6));
  int y = p.y();
  // A list that would pass the bottom edge goes above its field. On a card 520 high, a field from
  // 378 to 400 with a list of 220 would reach 620, so the list starts at 158.
  if (y + hauteur > height()) y = std::max(0, sous->mapTo(this, QPoint(0, 0)).y() - hauteur);
  // The left edge is held back so that the list stays inside the card: at a width of 800, the 300
  // pixels of the company list start at 500 at most.
  liste->setGeometry(std::min(p.x(), std::max(0, width() - largeur)), y, largeur, hauteur);
  liste->raise();
  liste->show();
}

// The rows are added before montrerListe() because it computes the height from them. Unlike the
// suggestions opened by typing, this list takes the focus, as the user asked for it with the
// button.
void FormAction::remplirListeSoc() {
  qint64 numFiche = 0;
  QString nomFiche;
  if (QWidget *societes = Ecrans::SiCharge(ModEvenements::Vues::ecranSocietes())) {
    numFiche = societes->property("Num").toLongLong();
    nomFiche = societes->property("RaisonSociale").toString();
  }
  ListeSoc->clear();
  for (const LigneListe &l : RemplirListeSoc(m_fiche, numFiche, nomFiche)) {
    auto *item = new QListWidgetItem(l.texte, ListeSoc);
    item->setData(Qt::UserRole, l.num);
    // The separator is no company.
    if (l.texte == Separateur()) item->setFlags(Qt::NoItemFlags);
  }
  montrerListe(ListeSoc, Societe);
  SuggestionsSoc->montrer(Societe);
  ListeSoc->setFocus();
}

void FormAction::Image1_Click(int index) {
  QListWidget *listes[] = {ListeActions, ListeUtilisateurs, ListeSoc};
  QWidget *champs[] = {TypedAction, Utilisateur, Societe};
  // The index is checked before it is used on the arrays, which are parallel and hold three
  // entries each.
  if (index < 0 || index > 2) return;
  QListWidget *l = listes[index];
  if (l->isVisible())
    l->hide();
  else
    montrerListe(l, champs[index]);
  // The company list is refilled each time it opens, since its rows depend on the record and on
  // the company currently on show. remplirListeSoc() then places it again, because its height may
  // have changed.
  if (ListeSoc->isVisible()) remplirListeSoc();
}

void FormAction::Image5_Click() {
  TrouverSociete(m_fiche);
  montrer();
}

void FormAction::Image6_Click() {
  Effets e;
  BasculerAnalyse(m_fiche, e, true);
  appliquer(e);
}

void FormAction::Image7_Click() {
  Effets e;
  BasculerAnalyse(m_fiche, e, false);
  appliquer(e);
}

// --- buttons -------------------------------------------------------------------------------

void FormAction::Valider_Click() {
  // The result is not needed here, as EnregistrerEdition() closes, reloads or keeps the card
  // itself.
  EnregistrerEdition();
}

// True means that the card is on its way out; false means that it stays or is reloaded, so a
// caller must not go on as if the edit were finished. Valider() is given the question to ask on a
// conflict and a callback to hide the card.
bool FormAction::EnregistrerEdition() {
  const Systeme::AvisValeur<Suite> valide = ReglesAction::Valider(
      m_fiche, BoiteConflit::Question(&ReglesAction::LibelleColonne), [this] { hide(); });
  Systeme::Afficher(valide.avis);
  const Suite suite = valide.valeur;
  if (suite == Suite::Fermer) {
    fermer();
    return true;
  }
  // The user chose to see the event as another user left it.
  if (suite == Suite::Rouvrir) {
    // The reload replaces the user's version with the stored event. The answer is still false
    // because their edit was not saved.
    AfficherItem(m_fiche.Num.toLongLong());
    return false;
  }
  // Nothing was saved: the card stays with its text.
  montrer();
  // The callback given to Valider() may have hidden the card, so it is shown again for the user to
  // continue.
  show();
  return false;
}

// A card with no event number counts as being edited as soon as its text is not blank, even if
// Modifie is false, as can happen with text supplied by a caller. Spaces alone do not count.
bool FormAction::EditionEnCours() const {
  const bool nouvelleSaisie =
      m_fiche.Num.trimmed().isEmpty() && !m_fiche.TexteAction.trimmed().isEmpty();
  return m_fiche.Modifie || nouvelleSaisie;
}

// Both conditions tested by EditionEnCours() are cleared, so it answers false afterwards. On a
// stored event, lowering the flag is enough and the text is kept. Only the record changes; the
// boxes are not rewritten here.
void FormAction::AbandonnerEdition() {
  m_fiche.Modifie = false;
  if (m_fiche.Num.trimmed().isEmpty()) m_fiche.TexteAction.clear();
}

void FormAction::Supprimer_Click() {
  // The fields are filled by position, so their order must follow the declaration of
  // FicheEvenement. The last two are the callback that hides the card and the question put to the
  // user.
  ModEvenements::FicheEvenement f{m_fiche.Num,
                                  m_fiche.NumSoc,
                                  m_fiche.JourJ,
                                  m_fiche.TexteAction,
                                  m_fiche.MarqueOutlook,
                                  [this] { hide(); },
                                  Systeme::QuestionParMessage()};
  const Systeme::AvisValeur<ModEvenements::SuiteFiche> suite =
      ModEvenements::SupprimerDepuisFiche(f);
  Systeme::Afficher(suite.avis);
  // Fermer unloads the card, while ResteMasquee only hides it and keeps it loaded with its record.
  // ResteOuverte leaves it as it is.
  switch (suite.valeur) {
    case ModEvenements::SuiteFiche::Fermer:
      fermer();
      break;
    case ModEvenements::SuiteFiche::ResteMasquee:
      hide();
      break;
    case ModEvenements::SuiteFiche::ResteOuverte:
      break;
  }
}

void FormAction::Realise_Click() {
  // Marking done asks nothing.
  ModEvenements::FicheEvenement f{m_fiche.Num,
                                  m_fiche.NumSoc,
                                  m_fiche.JourJ,
                                  m_fiche.TexteAction,
                                  m_fiche.MarqueOutlook,
                                  [this] { hide(); },
                                  {}};
  const Systeme::AvisValeur<ModEvenements::SuiteFiche> suite =
      ModEvenements::RealiserDepuisFiche(f);
  Systeme::Afficher(suite.avis);
  // Only Fermer calls for action here; after any other outcome the card is left in the state the
  // operation gave it.
  if (suite.valeur == ModEvenements::SuiteFiche::Fermer) fermer();
}

void FormAction::BoutonImprimer_Click() {
  // Only the event's number is passed on, so edits not yet saved are not handed to the printing. A
  // card without a number passes 0.
  ModEvenements::ImprimerEvenement(m_fiche.Num.toLongLong());
}

void FormAction::Image2_Click() {
  // The event's number is put in the shared main object before the mail screen is brought forward,
  // so that it is already there when that screen opens.
  principale().NumEvt = m_fiche.Num;
  QWidget *mail = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
  if (!mail) return;
  mail->setProperty("NumSoc", m_fiche.NumSoc.trimmed().toLongLong());
  bool ok = false;
  const qint64 numSoc = m_fiche.NumSoc.toLongLong(&ok);
  // Without a valid company there is no recipient to look up, and the mail screen stays open for
  // the user to fill in.
  if (!ok || numSoc <= 0) return;
  QWidget *societes = Ecrans::SiCharge(ModEvenements::Vues::ecranSocietes());
  // The companies screen is moved only if it is not already on this company, which avoids a
  // needless reload.
  if (!societes || societes->property("Num").toLongLong() != numSoc)
    Ecrans::AfficherSociete(numSoc);
  // The visibility condition is joined to the number, so a company the user may not see gives no
  // row and its address is not put in the mail.
  const Filtre f =
      Sql::avecCondition(QStringLiteral("SELECT NomContact, Email FROM Societes"),
                         Filtre(QStringLiteral("Num = ?"), {numSoc}).et(Visibilite::Societes()));
  const QVariantMap s = Sql::ligne(f.sql(), f.valeurs());
  if (s.isEmpty()) return;
  mail->setProperty("Destinataire", Destinataires::Entree(
                                        QString(), s.value(QStringLiteral("NomContact")).toString(),
                                        s.value(QStringLiteral("Email")).toString()));
}

void FormAction::Image3_Click() {
  Ecrans::AfficherParam(7);
}

void FormAction::Label4_Click() {
  // The screens are raised in order, so the companies screen and its guide end up in front of the
  // action list. The card is hidden first so that it does not cover them.
  if (Systeme::FeuilleVisible(QStringLiteral("FormListeActions")))
    Ecrans::Devant(QStringLiteral("FormListeActions"));
  hide();
  Ecrans::Devant(ModEvenements::Vues::ecranSocietes());
  Ecrans::AfficherSectionGuide(QStringLiteral("rSR"));
  fermer();
}

// --- window --------------------------------------------------------------------------------

void FormAction::fermer() {
  // The unloading is deferred because this is called from the card's own handlers, such as
  // closeEvent() and eventFilter(), which are still running on this object.
  Ecrans::DechargerPlusTard(nomEcran(), this);
}

void FormAction::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // Centring and focus are done at the first showing only. When EnregistrerEdition() shows the
  // card again after a failed save, it stays where the user had moved it.
  if (m_centree) return;
  m_centree = true;
  // Centred on the main window at its opening.
  if (QWidget *principaleFenetre = Systeme::FenetrePrincipale()) {
    const QRect r = principaleFenetre->frameGeometry();
    // For a main window starting at 100 and 1200 wide, a card of 800 goes to 100 + 600 - 400 =
    // 300, which leaves equal margins on both sides.
    move(r.left() + r.width() / 2 - width() / 2, r.top() + r.height() / 2 - height() / 2);
  }
  TexteAction->setFocus();
}

void FormAction::closeEvent(QCloseEvent *e) {
  // Closed by its frame with unsaved edits: the user chooses to save them (the save closes
  // the card), drop them, or stay on the card.
  if (e->spontaneous() && !Editions::Conclure(this)) {
    e->ignore();
    return;
  }
  // Closed by its frame, the card opens afresh the next time.
  e->accept();
  // Accepting the event only hides the widget, so the unloading must be requested as well;
  // otherwise the next opening would find the old record.
  fermer();
}
