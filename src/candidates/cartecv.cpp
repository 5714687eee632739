// The candidate card: its controls and layout, the display of a candidate, the CV page and
// its display menu, the flags and the "Autres informations" panel.
#include "candidates/cartecv.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPropertyAnimation>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "candidates/drapeaux.h"
#include "candidates/fichiersnonintegres.h"
#include "candidates/formcv.h"
#include "candidates/formfiltrecv.h"
#include "candidates/modelescv.h"
#include "candidates/pagecv.h"
#include "candidates/voletscv.h"
#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "cvanalysis/fonctionnelcv.h"
#include "cvanalysis/modtamsrow.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/fusion.h"
#include "ui/lectureseule.h"
#include "ui/pageweb.h"

using Systeme::TwipsEnPixels;

namespace {

// Holds the function that replaces the normal opening of the card's menus, one for all cards. It
// is empty until DefinirAfficheurMenu sets it, and surgir and montrerMenu test it before the call.
// Being local to a function, it is built on first use.
CarteCV::AfficheurMenu &afficheurMenuCarteCV() {
  static CarteCV::AfficheurMenu a;
  return a;
}

void tracerCarteCV(const QString &etape, const QString &valeur) {
  Systeme::LogDebug(QStringLiteral("FormCV - AfficherItem"), etape, valeur);
}

// Fields of the identity frame, in the table's order; those shown carry a caption.
struct ChampCarte {
  // The name is the key of the field in Champs, so it has to match the column name that
  // afficherLecture fills. The caption holds accents and is read as UTF-8.
  const char *nom;
  const char *libelle;  // nullptr: hidden
};
// A field without a caption still gets its control: Num, NumContact, CP, Pourcent1 and the like
// are stored in the card as hidden texts and read back through Champ. The order of those with a
// caption decides their place in the details grid.
const ChampCarte kFrame1[] = {{"StatutCV", nullptr},
                              {"OrigineCV", "Origine"},
                              {"NomFichier", nullptr},
                              {"Situation", "Situation"},
                              {"NbEnfants", "Enfants"},
                              {"Nationalite", "Nationalité"},
                              {"LieuNaissance", "Né(e) à"},
                              {"DateNaissance", "Né(e) le"},
                              {"Sexe", "Sexe"},
                              {"Fonction", nullptr},
                              {"CP", nullptr},
                              {"CPays", nullptr},
                              {"ContenuCV", nullptr},
                              {"NbExp", "Années d'exp."},
                              {"Pourcent1", nullptr},
                              {"Pourcent2", nullptr},
                              {"Secteur1", nullptr},
                              {"Secteur2", nullptr},
                              {"DateModification", "Modifié le"},
                              {"NumContact", nullptr},
                              {"Num", nullptr},
                              {"Filtre", nullptr}};
// An entry without a caption must end with a digit from 1 to 4, because construire takes its slot
// in LibelleFree from that last character. The order here is the order on screen, two fields to a
// row, and the first two rows are what the lowered panel leaves visible.
const ChampCarte kFrame2[] = {{"SocieteActuelle", "Société actuelle"},
                              {"Mobilite", "Mobilité"},
                              {"Disponibilite", "Disponibilité"},
                              {"Pretentions", "Prétentions"},
                              {"StatutJuridique", "Statut juridique"},
                              {"Utilisateur", "Géré par"},
                              {"DateIntegration", "Intégré le"},
                              {"NiveauBac", "Bac +"},
                              {"Free1", nullptr},
                              {"Free2", nullptr},
                              {"Free3", nullptr},
                              {"Free4", nullptr}};

// The bar starts with no width; its length is set when a candidate is shown, so a new card draws
// no bars.
QFrame *barre(QWidget *parent, const QString &couleur, const char *nom) {
  auto *b = new QFrame(parent);
  b->setObjectName(QLatin1String(nom));
  b->setFixedHeight(8);
  b->setFixedWidth(0);
  b->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(couleur));
  return b;
}

QLabel *titre(QWidget *parent, const QString &texte) {
  auto *l = new QLabel(texte, parent);
  l->setStyleSheet(QStringLiteral("color: #808080; font-size: 7pt;"));
  return l;
}

}  // namespace

// Shows the top of its one child at the child's own height: a lower height clips the child
// instead of squeezing its fields.
class Coulisse : public QWidget {
 public:
  explicit Coulisse(QWidget *parent) : QWidget(parent) {}
  // Points to a child widget that Qt deletes with this one. It is null until construire sets it,
  // hence the tests in the two overrides below.
  QWidget *contenu = nullptr;
  QSize sizeHint() const override { return contenu ? contenu->sizeHint() : QWidget::sizeHint(); }
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void resizeEvent(QResizeEvent *e) override {
    QWidget::resizeEvent(e);
    if (contenu) contenu->setGeometry(0, 0, width(), contenu->sizeHint().height());
  }
};

// The position is in screen coordinates. popup returns at once, without waiting for a choice, so
// callers must not expect the menu to be finished when this returns.
void CarteCV::surgir(QMenu *menu, const QPoint &position) {
  if (afficheurMenuCarteCV())
    afficheurMenuCarteCV()(menu, position);
  else
    menu->popup(position);
}

// Applies to all cards at once. Passing an empty function brings back the ordinary popup.
void CarteCV::DefinirAfficheurMenu(AfficheurMenu a) {
  afficheurMenuCarteCV() = std::move(a);
}

CarteCV::CarteCV(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CarteCV"));
  construire();
}

CarteCV::~CarteCV() = default;

// Builds the controls once, for the life of the card. The fields go through the helper champ,
// which files them in Champs by name: Champ, definirChamp and EffacerPageCV reach them from there.
// The identity fields are made in a first loop over kFrame1, and those with a caption are placed
// by a second loop, once the bars, the diploma and the languages have taken the rows above.
void CarteCV::construire() {
  setStyleSheet(QStringLiteral("CarteCV { background: white; }"));
  setAutoFillBackground(true);
  auto *colonne = new QVBoxLayout(this);
  colonne->setContentsMargins(6, 4, 6, 4);
  colonne->setSpacing(3);
  AvisLectureSeule = LectureSeule::CreerAvis(this);
  colonne->addWidget(AvisLectureSeule);

  auto champ = [this](QWidget *parent, const QString &nom, bool lectureSeule) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(nom);
    e->setReadOnly(lectureSeule);
    // Remembers that the field is for display whatever the user's rights. AfficherItem sets
    // read-only again for each candidate and would otherwise open such a field to typing for a
    // user who may update candidates.
    e->setProperty("lectureSeuleCarte", lectureSeule);
    e->setFrame(!lectureSeule);
    if (lectureSeule) e->setStyleSheet(QStringLiteral("background: transparent;"));
    Champs.insert(nom, e);
    return e;
  };

  // --- identity: the names, the job, the place, the status, the contact and its buttons
  auto *entete = new QHBoxLayout;
  auto *identite = new QVBoxLayout;
  identite->setSpacing(0);
  auto *noms = new QHBoxLayout;
  for (const char *n : {"Prenom", "Nom"}) {
    QLineEdit *e = champ(this, QLatin1String(n), true);
    // A new style sheet replaces the one the helper set, so the transparent background has to be
    // repeated here.
    e->setStyleSheet(QStringLiteral("background: transparent; font-size: 13pt; color: #404040;"));
    noms->addWidget(e);
  }
  // The field is in no layout: it only carries the value for NumSoc() and the lookups that use it.
  champ(this, QStringLiteral("NumSoc"), true)->hide();
  Label2 = new QLabel(QStringLiteral("PDF"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setStyleSheet(QStringLiteral("color: white; background: #C03030; padding: 0 3px;"));
  Label2->hide();
  noms->addWidget(Label2);
  noms->addStretch(1);
  identite->addLayout(noms);
  for (int i = 0; i < 3; ++i) {
    Identite[size_t(i)] = new QLabel(this);
    Identite[size_t(i)]->setObjectName(QStringLiteral("Identite%1").arg(i));
  }
  Identite[0]->hide();
  Identite[1]->setStyleSheet(QStringLiteral("color: #FF8000; font-size: 10pt;"));
  Identite[1]->setWordWrap(true);
  Identite[2]->setStyleSheet(QStringLiteral("font-weight: bold;"));
  identite->addWidget(Identite[1]);
  identite->addWidget(Identite[2]);
  entete->addLayout(identite, 3);

  auto *contact = new QVBoxLayout;
  contact->setSpacing(1);
  QLineEdit *statut = nullptr;
  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  for (const ChampCarte &c : kFrame1) {
    QLineEdit *e = champ(Frame1, QLatin1String(c.nom), true);
    if (QLatin1String(c.nom) == QLatin1String("StatutCV")) statut = e;
  }
  // The status is made with the other identity fields but shown beside the contact, so it leaves
  // Frame1 here. The second loop over kFrame1 hides fields without a caption only while Frame1 is
  // their parent, which leaves this one to ajusterStatut. The pointer is set only because kFrame1
  // holds "StatutCV"; that entry must stay.
  statut->setParent(this);
  statut->setAlignment(Qt::AlignCenter);
  statut->setStyleSheet(QStringLiteral("background: #3344BB; color: white; border: none;"));
  statut->hide();
  contact->addWidget(statut, 0, Qt::AlignRight);
  for (const char *n : {"Email", "Mobile"}) {
    QLineEdit *e = champ(this, QLatin1String(n), true);
    e->setAlignment(Qt::AlignRight);
    contact->addWidget(e);
  }
  auto *boutons = new QHBoxLayout;
  boutons->setSpacing(2);
  const char *libelles[] = {"Action", "E-mail", "Appel", "SMS", "Courrier", "Avis +", "Avis -"};
  const char *bulles[] = {"Nouvelle action", "Envoyer un e-mail",  "Appeler",
                          "Envoyer un SMS",  "Écrire un courrier", "Avis favorable",
                          "Avis défavorable"};
  boutons->addStretch(1);
  // The positions matter: 0 to 4 follow the flags returned by FicheCV::BoutonsContact, while 5 and
  // 6, the two opinions, are shown at the end of afficherContenu. They all start hidden, as no
  // candidate is on the card yet.
  for (int i = 0; i < 7; ++i) {
    auto *b = new QToolButton(this);
    b->setObjectName(QStringLiteral("Bouton%1").arg(i));
    b->setText(QString::fromUtf8(libelles[i]));
    b->setToolTip(QString::fromUtf8(bulles[i]));
    b->setAutoRaise(true);
    b->hide();
    Bouton[size_t(i)] = b;
    boutons->addWidget(b);
  }
  contact->addLayout(boutons);
  entete->addLayout(contact, 2);
  colonne->addLayout(entete);

  // --- Frame1: sectors, studies, experience, diploma, languages, the details ---------
  auto *g = new QGridLayout(Frame1);
  g->setContentsMargins(0, 2, 0, 2);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(2);
  g->addWidget(titre(Frame1, QStringLiteral("Secteurs")), 0, 0);
  for (int i = 0; i < 2; ++i) {
    LibSecteur[size_t(i)] = new QLabel(Frame1);
    LibSecteur[size_t(i)]->setObjectName(QStringLiteral("LibSecteur%1").arg(i));
    BarreSecteur[size_t(i)] =
        barre(Frame1, i == 0 ? QStringLiteral("#60B060") : QStringLiteral("#D07070"),
              i == 0 ? "BarreSecteur0" : "BarreSecteur1");
    auto *l = new QHBoxLayout;
    // A nested layout inherits no spacing from the grid: the caption would touch its bar.
    l->setSpacing(4);
    l->addWidget(LibSecteur[size_t(i)]);
    l->addWidget(BarreSecteur[size_t(i)]);
    l->addStretch(1);
    g->addLayout(l, i, 1);
  }
  g->addWidget(titre(Frame1, QStringLiteral("Etudes")), 2, 0);
  CadreEtude = barre(Frame1, QStringLiteral("#F0C020"), "CadreEtude");
  EchelleNiveau = new QWidget(Frame1);
  EchelleNiveau->setObjectName(QStringLiteral("EchelleNiveau"));
  // 5 * 220 + 120 = 1220 twips high. placerNiveau moves the marker within this height, so the two
  // have to be changed together.
  EchelleNiveau->setFixedSize(10, TwipsEnPixels(5 * 220 + 120));
  EchelleNiveau->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
  Image6 = new QFrame(EchelleNiveau);
  Image6->setObjectName(QStringLiteral("Image6"));
  Image6->setStyleSheet(QStringLiteral("background: #3344BB;"));
  // The marker is in no layout, so that placerNiveau can move it freely along the scale.
  Image6->setGeometry(0, 0, 10, 6);
  {
    auto *l = new QHBoxLayout;
    l->addWidget(CadreEtude);
    l->addStretch(1);
    g->addLayout(l, 2, 1);
  }
  g->addWidget(EchelleNiveau, 0, 3, 4, 1);
  g->addWidget(titre(Frame1, QStringLiteral("Expérience")), 3, 0);
  Image2_3 = new QFrame(Frame1);
  Image2_3->setObjectName(QStringLiteral("Image2_3"));
  // The fixed size makes width() right even before the card is laid out: afficherLecture reads it
  // back as the full length of the experience bar.
  Image2_3->setFixedSize(TwipsEnPixels(2700), 10);
  Image2_3->setStyleSheet(QStringLiteral("background: #F0F0F0;"));
  // A child of the track rather than a neighbour in the grid: it is drawn over the track and
  // clipped at its end.
  CadreExp = barre(Image2_3, QStringLiteral("#40A0E0"), "CadreExp");
  CadreExp->move(0, 1);
  g->addWidget(Image2_3, 3, 1, Qt::AlignLeft);
  Image10 = new QLabel(QStringLiteral("Diplôme"), Frame1);
  Image10->setStyleSheet(QStringLiteral("color: #808080; font-size: 7pt;"));
  Image10->setObjectName(QStringLiteral("Image10"));
  Image10->hide();
  g->addWidget(Image10, 4, 0, Qt::AlignRight);
  auto *diplome = new QVBoxLayout;
  diplome->setSpacing(0);
  for (int i = 0; i < 2; ++i) {
    auto *l = new EtiquetteCV(Frame1);
    l->setObjectName(QStringLiteral("LibDiplome%1").arg(i));
    l->setWordWrap(true);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(i == 0 ? QStringLiteral("color: #3344BB;")
                            : QStringLiteral("color: #808080;"));
    connect(l, &EtiquetteCV::clic, this, [this, i] { LibDiplome_Click(i); });
    LibDiplome[size_t(i)] = l;
    diplome->addWidget(l);
  }
  g->addLayout(diplome, 4, 1, 1, 3);
  g->addWidget(titre(Frame1, QStringLiteral("Compétences linguistiques")), 5, 0, 1, 2);
  auto *langues = new QHBoxLayout;
  langues->setSpacing(4);
  for (int i = 0; i < 4; ++i) {
    auto *d = new EtiquetteCV(Frame1);
    d->setObjectName(QStringLiteral("Drapeau%1").arg(i));
    d->setFixedSize(24, 16);
    // A picture of another size is stretched to the 24 by 16 of the label.
    d->setScaledContents(true);
    auto *l = new EtiquetteCV(Frame1);
    l->setObjectName(QStringLiteral("LibLangue%1").arg(i));
    l->setMinimumWidth(110);
    l->setCursor(Qt::PointingHandCursor);
    Drapeau[size_t(i)] = d;
    LibLangue[size_t(i)] = l;
    d->setCursor(Qt::PointingHandCursor);
    // The flag and its caption lead to the same handler with the same slot number, so either one
    // can be clicked.
    connect(d, &EtiquetteCV::clic, this, [this, i] { Drapeau_Click(i); });
    connect(l, &EtiquetteCV::clic, this, [this, i] { Drapeau_Click(i); });
    langues->addWidget(d);
    langues->addWidget(l);
    langues->addSpacing(6);
  }
  langues->addStretch(1);
  g->addLayout(langues, 6, 0, 1, 4);
  // The visible details of the identity frame, two to a row in a grid of their own: both
  // halves share the width equally, so a narrow window narrows each value alike instead of
  // leaving the right-hand one only what the bars above spare.
  auto *details = new QGridLayout;
  details->setHorizontalSpacing(6);
  details->setVerticalSpacing(0);
  int rang = 0, col = 0;
  for (const ChampCarte &c : kFrame1) {
    QLineEdit *e = Champs.value(QLatin1String(c.nom));
    if (!c.libelle) {
      // A hidden field stays in Champs and goes on carrying its value.
      if (e->parent() == Frame1) e->hide();
      continue;
    }
    details->addWidget(titre(Frame1, QString::fromUtf8(c.libelle)), rang, col);
    details->addWidget(e, rang, col + 1);
    // Caption and field take two columns, so col goes 0, 2, then back to 0 on the next row:
    // Origine and Situation share row 0, Enfants begins row 1. With nine captions in kFrame1 the
    // fifth row is half full.
    col += 2;
    if (col == 4) {
      col = 0;
      ++rang;
    }
  }
  details->setColumnStretch(1, 1);
  details->setColumnStretch(3, 1);
  g->addLayout(details, 7, 0, 1, 4);
  g->setColumnStretch(1, 1);
  colonne->addWidget(Frame1);

  // --- Frame2: "Autres informations", the editable fields -----------------------------
  Frame2 = new QFrame(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  Frame2->setStyleSheet(QStringLiteral("QFrame#Frame2 { background: #F4F6FB; }"));
  auto *f2 = new QGridLayout(Frame2);
  f2->setContentsMargins(4, 2, 4, 2);
  f2->setVerticalSpacing(2);
  auto *tete = new QHBoxLayout;
  auto *t2 = new QLabel(QStringLiteral("Autres informations"), Frame2);
  t2->setStyleSheet(QStringLiteral("color: #3344BB; font-weight: bold;"));
  tete->addWidget(t2);
  tete->addStretch(1);
  // The panel unfolds downwards, pushing the CV page down, and folds back up.
  Image1 = new QToolButton(Frame2);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setText(QStringLiteral("▼"));
  Image1->setAutoRaise(true);
  Image1->setToolTip(QStringLiteral("Afficher toutes les informations"));
  connect(Image1, &QToolButton::clicked, this, &CarteCV::Image1_Click);
  Image12 = new QToolButton(Frame2);
  Image12->setObjectName(QStringLiteral("Image12"));
  Image12->setText(QStringLiteral("▲"));
  Image12->setAutoRaise(true);
  Image12->setToolTip(QStringLiteral("Replier les informations"));
  Image12->hide();
  connect(Image12, &QToolButton::clicked, this, &CarteCV::Image12_Click);
  tete->addWidget(Image1);
  tete->addWidget(Image12);
  f2->addLayout(tete, 0, 0, 1, 4);
  m_coulisse = new Coulisse(Frame2);
  auto *champs2 = new QWidget(m_coulisse);
  // Has to be set before hauteurPanneau is called below, which reads the child and its layout
  // without a test.
  m_coulisse->contenu = champs2;
  auto *g2 = new QGridLayout(champs2);
  g2->setContentsMargins(0, 0, 0, 0);
  g2->setVerticalSpacing(2);
  f2->addWidget(m_coulisse, 1, 0, 1, 4);
  int i2 = 0;
  for (const ChampCarte &c : kFrame2) {
    // The integration date and the level (set by its scale) are shown, not typed: the
    // autosave writes neither.
    const bool affiche = qstrcmp(c.nom, "DateIntegration") == 0 || qstrcmp(c.nom, "NiveauBac") == 0;
    QLineEdit *e = champ(champs2, QLatin1String(c.nom), affiche);
    QLabel *l;
    if (c.libelle) {
      l = titre(champs2, QString::fromUtf8(c.libelle));
    } else {
      // For "Free3" the last character gives 3, so n is 2: the caption goes to LibelleFree[2] and
      // is named LibelleFree3. The column name is a first text, replaced in AfficherItem when the
      // card stands in a FormCV that has captions for it.
      const int n = QString::fromLatin1(c.nom).right(1).toInt() - 1;
      l = titre(champs2, QLatin1String(c.nom));
      l->setObjectName(QStringLiteral("LibelleFree%1").arg(n + 1));
      LibelleFree[size_t(n)] = l;
    }
    // The sixth field, i2 = 5, gets row 2 and column 2 for its caption, then column 3 for the
    // field itself.
    const int r = i2 / 2, k = (i2 % 2) * 2;
    g2->addWidget(l, r, k);
    g2->addWidget(e, r, k + 1);
    ++i2;
  }
  g2->setColumnStretch(1, 1);
  g2->setColumnStretch(3, 1);
  // Comes after the loop because the lowered height is measured on the rows just filled.
  m_coulisse->setFixedHeight(hauteurPanneau(false));
  colonne->addWidget(Frame2);

  // --- Frame3: the page and its display menu -------------------------------------------
  Frame3 = new QFrame(this);
  Frame3->setObjectName(QStringLiteral("Frame3"));
  auto *f3 = new QVBoxLayout(Frame3);
  f3->setContentsMargins(0, 0, 0, 0);
  f3->setSpacing(0);
  BoutonVisuel = new QToolButton(Frame3);
  BoutonVisuel->setObjectName(QStringLiteral("BoutonVisuel"));
  BoutonVisuel->setText(QStringLiteral("Affichage du CV ▾"));
  BoutonVisuel->setAutoRaise(true);
  f3->addWidget(BoutonVisuel, 0, Qt::AlignRight);
  WebBrowser1 = new PageWeb(Frame3);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  WebBrowser1->hide();
  f3->addWidget(WebBrowser1, 1);
  colonne->addWidget(Frame3, 1);
  connect(WebBrowser1, &PageWeb::Marqueur, this, &CarteCV::Marqueur);

  MenuVisuel = new QMenu(this);
  MenuVisuel->setObjectName(QStringLiteral("MenuVisuel"));
  MenuAucunModele = MenuVisuel->addAction(QStringLiteral("Aucun (Contenu original)"));
  MenuAucunModele->setCheckable(true);
  // Listens to triggered, which a user's choice sends and setChecked does not: montrerMenu sets
  // the mark at each opening and must not clear the template by doing so.
  connect(MenuAucunModele, &QAction::triggered, this, &CarteCV::MenuAucunModele_Click);
  // ChargerModelesCV inserts the template entries just before this separator, which keeps them
  // under the first entry.
  SeparateurModeles = MenuVisuel->addSeparator();
  MenuDefinirModele = MenuVisuel->addAction(QStringLiteral("Personnaliser les modèles"));
  connect(MenuDefinirModele, &QAction::triggered, this, &CarteCV::MenuDefinirModele_Click);
  MenuAutresMEF = MenuVisuel->addAction(QStringLiteral("Autres paramètres de mise en forme"));
  connect(MenuAutresMEF, &QAction::triggered, this, &CarteCV::MenuAutresMEF_Click);
  MenuVisuel->addSeparator();
  MenuAfficherAlertes = MenuVisuel->addAction(QStringLiteral("Afficher les alertes d'affectation"));
  MenuAfficherAlertes->setCheckable(true);
  MenuAfficherAlertes->setChecked(true);
  // Connected after setChecked(true), otherwise that call would draw a CV page while the card is
  // still being built. toggled is sent for a change made by code as well as for a click.
  connect(MenuAfficherAlertes, &QAction::toggled, this, [this] { AfficherImageCV(); });
  MenuVisuel->addSeparator();
  MenuRafraichirListeModelesCV =
      MenuVisuel->addAction(QStringLiteral("Rafraîchir la liste des modèles de CV"));
  connect(MenuRafraichirListeModelesCV, &QAction::triggered, this, &CarteCV::ChargerModelesCV);
  connect(BoutonVisuel, &QToolButton::clicked, this,
          [this] { montrerMenu(BoutonVisuel->mapToGlobal(QPoint(0, BoutonVisuel->height()))); });
  // The animation drives the maximum height and the handler below gives the minimum the same
  // value, so the height is fixed at each step. The minimum left by setFixedHeight would otherwise
  // stop the panel from getting lower.
  m_animation = new QPropertyAnimation(m_coulisse, "maximumHeight", this);
  connect(m_animation, &QPropertyAnimation::valueChanged, this,
          [this](const QVariant &v) { m_coulisse->setMinimumHeight(v.toInt()); });
  m_animation->setDuration(250);
  construireActions();
  construireSaisie();
}

// --- fields ------------------------------------------------------------------------------

QWidget *CarteCV::formCV() const {
  // Climbs from parent to parent until it meets a FormCV. The result is null when the card stands
  // elsewhere, and callers then fall back on the card's own copies of the bold words and the
  // search colour.
  for (QWidget *p = parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<FormCV *>(p)) return p;
  return nullptr;
}

// An unknown name and an empty field both give an empty text, so a misspelt name shows no error.
QString CarteCV::Champ(const QString &nom) const {
  const QLineEdit *e = Champs.value(nom);
  return e ? e->text() : QString();
}

void CarteCV::definirChamp(const QString &nom, const QString &texte) {
  // A column the card has no field for is passed over, which lets afficherLecture hand over the
  // columns of the read without sorting them.
  if (QLineEdit *e = Champs.value(nom)) {
    e->setText(texte);
    // A text longer than its field is then seen from its beginning, not from its end.
    e->setCursorPosition(0);
    // The names read as one title, measured in their own type (its style sheet's, known once
    // polished: measured before, in the default type, the title was cut).
    if (nom == QLatin1String("Nom") || nom == QLatin1String("Prenom")) {
      e->ensurePolished();
      // 12 pixels are added around the text, and an empty name still keeps 20.
      e->setFixedWidth(qMax(20, e->fontMetrics().horizontalAdvance(texte) + 12));
    }
  }
}

// An empty or non-numeric text gives 0, which Actualiser and RelireStatut take as no candidate on
// show.
qint64 CarteCV::Num() const {
  return Champ(QStringLiteral("Num")).trimmed().toLongLong();
}
qint64 CarteCV::NumSoc() const {
  return Champ(QStringLiteral("NumSoc")).trimmed().toLongLong();
}
qint64 CarteCV::NumContact() const {
  return Champ(QStringLiteral("NumContact")).trimmed().toLongLong();
}
QString CarteCV::ContenuCV() const {
  return Champ(QStringLiteral("ContenuCV"));
}

// The state of the FormCV around the card comes first, so both work on the same words; the card's
// own copy serves when there is none.
QString CarteCV::MotsEnGras() const {
  if (auto *f = qobject_cast<FormCV *>(formCV())) return f->etat().MotsEnGras;
  return m_motsEnGras;
}

void CarteCV::setMotsEnGras(const QString &m) {
  m_motsEnGras = m;
  if (auto *f = qobject_cast<FormCV *>(formCV())) f->etat().MotsEnGras = m;
}

bool CarteCV::FicheModifiee() const {
  // A web CV on show (number -1) is no row of the base: nothing of it is saved.
  if (Num() == -1) return false;
  QMap<QString, QString> t;
  // Compares the fields as they read now with the mark taken when the candidate was shown. Any
  // code that changes one of these fields for display alone has to take m_empreinte again, or the
  // card will pass for modified.
  for (const QString &c : FicheCV::ChampsEmpreinte()) t.insert(c, Champ(c));
  return FicheCV::Empreinte(t) != m_empreinte;
}

QVariantMap CarteCV::ValeursFiche() const {
  // m_affichage goes with the texts because two fields may show something other than what is
  // stored: Pretentions in its display form, and Free4 with the last event.
  QMap<QString, QString> t;
  for (const QString &c : FicheCV::ChampsEmpreinte()) t.insert(c, Champ(c));
  return FicheCV::ValeursAEnregistrer(t, m_affichage);
}

// --- showing a candidate -------------------------------------------------------------------

void CarteCV::cacherPage() {
  // Emptied before it is hidden, so the former CV does not reappear when the page is next shown.
  WebBrowser1->Vider();
  WebBrowser1->hide();
}

void CarteCV::LierVolets() {
  // Shared by the functions bound below, which capture nothing. A QPointer turns null when the
  // card is destroyed, so later calls do nothing, or answer false, instead of reaching a deleted
  // widget. If a second card is created, the calls go to that one.
  static QPointer<CarteCV> carte;
  VoletsCV::CreerCarte.Lier([](QWidget *parent) -> QWidget * {
    carte = new CarteCV(parent);
    return carte;
  });
  VoletsCV::AfficherCarte.Lier([](qint64 num) { return carte ? carte->AfficherItem(num) : false; });
  VoletsCV::EffacerCarte.Lier([] {
    if (carte) carte->EffacerPageCV();
  });
  VoletsCV::AfficherFichierCarte.Lier([](const QString &chemin) {
    if (carte) carte->AfficherFichier(chemin);
  });
  VoletsCV::EnregistrerCarteSiModifiee.Lier([] {
    if (carte) carte->EnregistrerSiModifiee();
  });
}

void CarteCV::DelierVolets() {
  VoletsCV::CreerCarte.Delier();
  VoletsCV::AfficherCarte.Delier();
  VoletsCV::EffacerCarte.Delier();
  VoletsCV::AfficherFichierCarte.Delier();
  VoletsCV::EnregistrerCarteSiModifiee.Delier();
}

// Returns true only when the candidate has been read and may be seen. The page, the diploma and
// the contact buttons are cleared before the read, so they are gone even when it fails, while the
// fields change only in afficherLecture. That call must come before afficherContenu, which takes
// the CV text, the contact and the free fields from them.
bool CarteCV::AfficherItem(qint64 num) {
  tracerCarteCV(QStringLiteral("début"), QStringLiteral("start"));
  cacherPage();
  for (const char *e : {"FormEnvoiMail", "FormContact", "FormAppelTel"})
    if (Ecrans::EstCharge(QLatin1String(e))) Ecrans::Decharger(QLatin1String(e));
  Image10->hide();
  auto *f = qobject_cast<FormCV *>(formCV());
  const QString recherche = f ? f->RechercheCV->text() : QString();
  const QString couleur = f ? f->etat().CouleurRecherche : m_couleurRecherche;
  // The bold words are taken again from the search text when there is one, or when the colour is
  // one of the two tested here. After a click on a diploma or a language the colour is another
  // one: with an empty search box those words then stay bold from one candidate to the next.
  if (!recherche.isEmpty() || couleur == QLatin1String("#A0FFA0") ||
      couleur == QLatin1String("#FFA0A0"))
    setMotsEnGras(ModTamsrow::NormaliserTexte(recherche, false));
  LibDiplome[0]->clear();
  LibDiplome[1]->clear();
  // Hides the five contact buttons only. afficherContact shows them again when a contact is found,
  // so a candidate without one does not keep those of the former candidate.
  for (int i = 0; i < 5; ++i) Bouton[size_t(i)]->hide();
  // The free fields' captions the screen read from the settings.
  if (f)
    for (int i = 0; i < 4 && i < f->LibelleFree().size(); ++i)
      LibelleFree[size_t(i)]->setText(f->LibelleFree().at(i));
  tracerCarteCV(QStringLiteral("reset loading"), QStringLiteral("OK"));

  const FicheCV::Lecture l = FicheCV::Lire(num);
  if (l.issue == FicheCV::Issue::Illisible) {
    // Not read (the server lost...): the card stays as it is, a server lost told once.
    const QSqlError e = Sql::DerniereErreur();
    if (Sql::ADire(e))
      Systeme::AfficherMessage(
          Sql::MessageEchec(QStringLiteral("La lecture du candidat a échoué"), e));
    return false;
  }
  // The candidate is no longer in the base, so the lists that offered it are out of date. The
  // cached files are removed first and the lists are loaded after that.
  if (l.issue == FicheCV::Issue::Absent) {
    tracerCarteCV(QStringLiteral("Cas Count 0"), QStringLiteral("début"));
    // Override cursors are stacked, so this one needs exactly one restoreOverrideCursor: a return
    // added in between would leave the wait cursor on the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Systeme::PurgerCacheCV();
    tracerCarteCV(QStringLiteral("Cas Count 0"), QStringLiteral("SupprCacheCV OK"));
    QFile::remove(Plateforme::DossierTemp() + QStringLiteral("/ListeAO.txt"));
    if (f) f->InitListeCV();
    tracerCarteCV(QStringLiteral("Cas Count 0"), QStringLiteral("InitListeCV OK"));
    VoletsCV::InitListeAO();
    tracerCarteCV(QStringLiteral("Cas Count 0"), QStringLiteral("InitListeAO OK"));
    QApplication::restoreOverrideCursor();
    tracerCarteCV(QStringLiteral("Cas Count 0"), QStringLiteral("Fin"));
    // The card keeps what it shows; its content is drawn again.
    afficherContenu();
    return false;
  }
  tracerCarteCV(QStringLiteral("Cas Count 1+"), QStringLiteral("début"));
  if (l.issue == FicheCV::Issue::Refuse) {
    Systeme::AfficherMessage(QStringLiteral("Vous ne pouvez pas consulter ce CV géré par ") +
                             l.proprietaire);
    return false;
  }
  tracerCarteCV(QStringLiteral("Cas Count 1+"), QStringLiteral("Peut Voir OK"));
  // Seen but not changed without the right to update candidates, whichever screen opened it.
  const bool sansDroit = !Fonctionnel::ExigerDroit(13);
  // Collects the controls the missing right has to lock: these two, and the fields that are not
  // for display alone.
  QList<QWidget *> modifiables{Picture1, ToolCV[0]};
  for (QLineEdit *e : std::as_const(Champs)) {
    const bool affichage = e->property("lectureSeuleCarte").toBool();
    // Either reason is enough to lock a field, and both are worked out again for each candidate,
    // so a field locked once does not stay so by accident.
    e->setReadOnly(sansDroit || affichage);
    if (!affichage) modifiables << e;
  }
  // Visibly, before anything is typed: the notice, the fields of "Autres informations" and
  // their pick list greyed.
  LectureSeule::Appliquer(AvisLectureSeule, sansDroit, modifiables);
  afficherLecture(l);
  afficherContenu();
  return true;
}

// Reads the shown candidate again to pick up changes made elsewhere. It gives way to text typed
// and not yet saved, which the read would overwrite, and does nothing for numbers of 0 or less: an
// empty card, or a web CV numbered -1.
void CarteCV::Actualiser() {
  const qint64 num = Num();
  if (num <= 0 || FicheModifiee()) return;
  const FicheCV::Lecture l = FicheCV::Lire(num);
  // A read that failed tells nothing: the card stays as it is.
  if (l.issue == FicheCV::Issue::Illisible) return;
  if (l.issue == FicheCV::Issue::Absent) {
    EffacerPageCV();
    AfficherFichier(QString());
    Identite[0]->setText(QStringLiteral("Ce candidat a été supprimé par un autre utilisateur"));
    return;
  }
  if (l.issue == FicheCV::Issue::Refuse) return;
  afficherLecture(l);
  afficherContenu();
}

void CarteCV::ajusterStatut() {
  QLineEdit *statut = Champs.value(QStringLiteral("StatutCV"));
  // The status badge holds its whole text: 80 twips a letter is too little for capitals and
  // wide letters.
  statut->ensurePolished();
  // For a status of 5 letters the first estimate is 80 * 5 + 50 = 450 twips. The wider of that and
  // the measured text plus 8 pixels is kept, then 12 pixels are added.
  statut->setFixedWidth(std::max(TwipsEnPixels(80 * int(statut->text().size()) + 50),
                                 statut->fontMetrics().horizontalAdvance(statut->text()) + 8) +
                        12);
  statut->setVisible(!statut->text().isEmpty());
}

// Reads one column and changes one field, so whatever the user has typed in the others stays.
void CarteCV::RelireStatut() {
  const qint64 num = Num();
  if (num <= 0) return;
  bool ok = false;
  // The visibility condition is joined to the number, so a candidate the user may not see gives no
  // row and the status stays as it is.
  const Filtre lu =
      Sql::avecCondition(QStringLiteral("SELECT StatutCV FROM CV"),
                         Filtre(QStringLiteral("Num = ?"), {num}).et(Visibilite::Candidats()));
  const QList<QVariantMap> l = Sql::lignes(lu.sql(), lu.valeurs(), &ok);
  if (!ok || l.isEmpty()) return;
  definirChamp(QStringLiteral("StatutCV"), l.first().value(QStringLiteral("StatutCV")).toString());
  ajusterStatut();
}

// Fills the card from a successful read. The steps depend on each other: the columns go into the
// fields, Pretentions is turned into its display form, and only then is the mark of the unmodified
// card taken. The bars come last, as they read Secteur1, Pourcent1 and the like back from the
// fields.
void CarteCV::afficherLecture(const FicheCV::Lecture &l) {
  const auto v = [&l](const char *c) { return l.texte(QLatin1String(c)); };
  definirChamp(QStringLiteral("NumSoc"), v("NumSoc"));
  principale().NumSoc = v("NumSoc");
  Label2->setVisible(v("NomFichier").contains(QLatin1String(".pdf")));
  const QVariant fonction = l.valeurs.value(QStringLiteral("Fonction"));
  if (!fonction.isNull()) Identite[1]->setText(ModTamsrow::AbregerFonction(fonction.toString(), 1));
  for (const auto &c : l.colonnes) definirChamp(c.first, c.second);
  ajusterStatut();

  // Starts afresh, so that nothing noted for the former candidate, such as an event shown in
  // Free4, is applied to this one.
  m_affichage = FicheCV::Affichage();
  const QString pretentions = Champ(QStringLiteral("Pretentions"));
  // Both forms are kept: ValeursFiche passes them on with the field texts when the values to save
  // are worked out.
  m_affichage.pretentionsStockees = l.valeurs.value(QStringLiteral("Pretentions"));
  m_affichage.pretentionsAffichees = FicheCV::AffichagePretentions(pretentions);
  definirChamp(QStringLiteral("Pretentions"), m_affichage.pretentionsAffichees);
  QMap<QString, QString> t;
  for (const QString &c : FicheCV::ChampsEmpreinte()) t.insert(c, Champ(c));
  // Taken with the display form already in the field; taken earlier, a candidate whose Pretentions
  // is rewritten for display would look modified at once.
  m_empreinte = FicheCV::Empreinte(t);

  if (!l.valeurs.value(QStringLiteral("CP")).isNull())
    Identite[2]->setText(Fonctionnel::LibelleCP(v("CP"), v("CPays")));
  for (int i = 0; i < 2; ++i) {
    LibSecteur[size_t(i)]->setText(Champ(QStringLiteral("Secteur%1").arg(i + 1)));
    BarreSecteur[size_t(i)]->setFixedWidth(TwipsEnPixels(FicheCV::LargeurSecteur(
        Champ(QStringLiteral("Pourcent%1").arg(i + 1)).replace(u',', u'.').toDouble())));
  }
  const QVariant niveau = l.valeurs.value(QStringLiteral("NiveauBac"));
  if (!niveau.isNull()) placerNiveau(niveau.toDouble());
  const int age = FicheCV::Age(v("DateNaissance"), Horloge::aujourdhui());
  // The length comes from the age on the current day and the width of the track, turned back into
  // twips because LargeurExperience works in that unit.
  CadreExp->setFixedWidth(
      TwipsEnPixels(FicheCV::LargeurExperience(age, Systeme::PixelsEnTwips(Image2_3->width()))));
  tracerCarteCV(QStringLiteral("Cas Count 1+"), QStringLiteral("chargement champs ok"));
  tracerCarteCV(QStringLiteral("Cas Count 1+"), QStringLiteral("Fin"));
}

void CarteCV::placerNiveau(double niveau) {
  m_niveau = niveau;
  // HautMarqueurNiveau counts from a point 2265 twips above the scale: a result of 2265 puts the
  // marker at the very top, 2485 puts it 220 twips lower.
  Image6->move(0, TwipsEnPixels(FicheCV::HautMarqueurNiveau(niveau) - 2265));
  CadreEtude->setFixedWidth(TwipsEnPixels(FicheCV::LargeurEtude(niveau)));
}

// Draws what depends on the CV text: diploma, flags, the chosen view, then contact and comment.
// With an empty text it stops after setting m_sections, and none of the rest is touched.
void CarteCV::afficherContenu() {
  tracerCarteCV(QStringLiteral("chargement contenu CV"),
                QStringLiteral("début -(exit sub si vide)"));
  const QString contenu = ContenuCV();
  m_sections = contenu.split(u'|');
  if (contenu.isEmpty()) return;
  // Entries 3, 4 and 8 are read below without a test of the size, so Sections has to return at
  // least nine of them, however short the content is.
  QStringList sections = PageCV::Sections(contenu);
  // An empty text section is rebuilt from the names, the job and the other sections, so that the
  // diploma can still be looked for. Only this local list changes; m_sections keeps the content as
  // it was split.
  if (sections.at(8).isEmpty())
    sections[8] =
        FicheCV::TexteReconstruit(Champ(QStringLiteral("Prenom")), Champ(QStringLiteral("Nom")),
                                  Champ(QStringLiteral("Fonction")), sections);
  tracerCarteCV(QStringLiteral("chargement contenu CV"), QStringLiteral("ok"));
  const auto diplome = FicheCV::Diplome(sections.at(3), sections.at(8));
  LibDiplome[0]->setText(diplome.first);
  LibDiplome[1]->setText(diplome.second);
  Image10->show();
  tracerCarteCV(QStringLiteral("chargement diplome"), QStringLiteral("ok"));
  const FicheCV::Contact c = FicheCV::LireContact(Champ(QStringLiteral("NumContact")));
  // The contact's NumSoc takes the place of the candidate's own when the contact is found. It has
  // to be settled before the page is drawn and before afficherCommentaire, since both use the
  // field.
  if (c.trouve) definirChamp(QStringLiteral("NumSoc"), c.numSoc);
  tracerCarteCV(
      QStringLiteral("chargement NumSoc"),
      QStringLiteral("Numsoc : ") + Champ(QStringLiteral("NumSoc")) + QStringLiteral(" ok"));
  AfficherDrapeaux(sections.at(4));

  tracerCarteCV(QStringLiteral("chargement ecran cv"), QStringLiteral("début"));
  // The view the user chose to open on: the follow-up, the documents, or the CV page.
  const QString vue = Parametres::Valeur(QStringLiteral("AffichageInitialCV"));
  if (vue == QLatin1String("Suivi")) {
    ToolCV_Click(2);
  } else if (vue == QLatin1String("Documents")) {
    WebBrowser1->Vider();
    WebBrowser1->show();
    ToolCV_Click(1);
  } else {
    AfficherImageCV();
  }
  tracerCarteCV(QStringLiteral("chargement ecran cv"), QStringLiteral("ok"));

  afficherContact();
  afficherCommentaire();
  tracerCarteCV(QStringLiteral("suite"), QStringLiteral("debut"));
  Frame3->show();
  // Comes after afficherCommentaire, which may have just put a long event into Free4.
  disposerFree4();
  principale().EcranEnCours = QStringLiteral("5");
  Bouton[5]->show();
  Bouton[6]->show();
  tracerCarteCV(QStringLiteral("Fin"), QStringLiteral("End"));
}

void CarteCV::afficherContact() {
  // Both are emptied before the lookup, so that a candidate without a contact does not show the
  // address and number of the former one.
  definirChamp(QStringLiteral("Email"), QString());
  definirChamp(QStringLiteral("Mobile"), QString());
  tracerCarteCV(QStringLiteral("chargement bouton contact"), QStringLiteral("début"));
  const FicheCV::Contact c = FicheCV::LireContact(Champ(QStringLiteral("NumContact")));
  if (c.trouve) {
    definirChamp(QStringLiteral("Email"), c.email);
    const auto b = FicheCV::BoutonsContact(c, Champ(QStringLiteral("CP")));
    for (int i = 0; i < 5; ++i) Bouton[size_t(i)]->setVisible(b[size_t(i)]);
    definirChamp(QStringLiteral("Mobile"), c.mobile);
  }
  tracerCarteCV(QStringLiteral("chargement bouton contact"), QStringLiteral("ok"));
}

void CarteCV::afficherCommentaire() {
  tracerCarteCV(QStringLiteral("Noeud courant"), QStringLiteral("ok"));
  // Fills an empty Free4 with the last event of NumSoc, provided that its caption is one that
  // EstLibelleCommentaire accepts. The note of a former event is dropped first, so it cannot
  // outlive the three early ways out.
  m_affichage.free4Evenement.clear();
  if (!FicheCV::EstLibelleCommentaire(LibelleFree[3]->text()) ||
      !Champ(QStringLiteral("Free4")).isEmpty())
    return;
  const QString evenement = FicheCV::DernierEvenement(Champ(QStringLiteral("NumSoc")));
  if (evenement.isEmpty()) return;
  definirChamp(QStringLiteral("Free4"), evenement);
  // Shown, not stored: leaving the card does not save it as the candidate's comment.
  m_affichage.free4Evenement = evenement;
  // The mark is taken again with the event in the field, otherwise FicheModifiee would take the
  // event for something the user typed.
  QMap<QString, QString> t;
  for (const QString &c : FicheCV::ChampsEmpreinte()) t.insert(c, Champ(c));
  m_empreinte = FicheCV::Empreinte(t);
  tracerCarteCV(QStringLiteral("chargement commentaire"), QStringLiteral("ok"));
}

void CarteCV::disposerFree4() {
  QLineEdit *free4 = Champs.value(QStringLiteral("Free4"));
  // From 51 characters on, the caption gives way and the whole text goes into the tooltip; a text
  // of exactly 50 keeps its caption.
  const bool large = free4->text().size() > 50;
  LibelleFree[3]->setVisible(!large);
  free4->setToolTip(large ? free4->text() : QString());
}

void CarteCV::EffacerPageCV() {
  for (QLabel *l : Identite) l->clear();
  for (QLabel *l : LibDiplome) l->clear();
  for (QLabel *l : LibSecteur) l->clear();
  for (QLabel *l : LibLangue) l->clear();
  for (QLabel *d : Drapeau) d->clear();
  // Num is one of these fields: afterwards Num() gives 0, and Actualiser and RelireStatut have
  // nothing to do.
  for (QLineEdit *e : std::as_const(Champs)) e->clear();
  // The chosen template is forgotten here, whereas AfficherItem keeps it from one candidate to the
  // next.
  m_sourceModele.clear();
  m_couleurRecherche.clear();
  setMotsEnGras(QString());
  m_empreinte.clear();
  m_affichage = FicheCV::Affichage();
}

// An empty path leaves a blank page on show rather than hiding it. Otherwise Consulter gives
// either a file to open or, when the file name is empty, a text to show in its place. The fields
// of the card are not changed.
void CarteCV::AfficherFichier(const QString &chemin) {
  if (chemin.isEmpty()) {
    WebBrowser1->Vider();
  } else {
    // Outside content: what the page can show as it is, any other document as its text.
    const FichiersNonIntegres::Consultation c = FichiersNonIntegres::Consulter(chemin);
    if (!c.fichier.isEmpty())
      WebBrowser1->AfficherFichier(c.fichier, PageWeb::Contenu::Web);
    else
      WebBrowser1->AfficherTexte(c.html, PageWeb::Contenu::Web);
  }
  WebBrowser1->show();
}

// --- the CV page -------------------------------------------------------------------------

void CarteCV::AfficherImageCV() {
  auto *f = qobject_cast<FormCV *>(formCV());
  // Gathers what the page needs, read from the fields and not from the base, so it has to run
  // after they are filled. Construire then works on these values without touching the card.
  PageCV::Entree e;
  e.contenuCV = ContenuCV();
  e.nom = Champ(QStringLiteral("Nom"));
  e.prenom = Champ(QStringLiteral("Prenom"));
  e.fonction = Champ(QStringLiteral("Fonction"));
  e.num = Champ(QStringLiteral("Num"));
  e.numSoc = Champ(QStringLiteral("NumSoc"));
  e.numContact = Champ(QStringLiteral("NumContact"));
  e.libDiplome = LibDiplome[0]->text();
  e.sourceModele = m_sourceModele;
  e.motsEnGras = MotsEnGras();
  // The filter's skills count only while its screen is loaded; without it competencesFiltre keeps
  // its initial value.
  if (auto *filtre = qobject_cast<FormFiltreCV *>(Ecrans::SiCharge(QStringLiteral("FormFiltreCV"))))
    e.competencesFiltre = filtre->Competences();
  e.couleurRecherche = f ? f->etat().CouleurRecherche : m_couleurRecherche;
  e.affectations = f ? f->Affectations() : QString();
  e.alertes = MenuAfficherAlertes->isChecked();
  e.chemin = principale().Chemin;
  // The merge is passed as a function: Construire hands it a template and the three numbers, and
  // gets the template back with its markers replaced by the data of that company, contact and
  // candidate.
  const PageCV::Page p =
      PageCV::Construire(e, [](const QString &modele, qint32 soc, qint32 contact, qint32 cv) {
        return TraitementChaines::RemplacerTout(modele, Fusion::ContexteDonnees(soc, contact, cv));
      });
  m_sections = p.sections;
  // A diploma already found is kept; the one found while building the page only fills an empty
  // label.
  if (LibDiplome[0]->text().isEmpty()) LibDiplome[0]->setText(p.libDiplome);
  const QString fichier = PageCV::FichierPage();
  // Anything but a successful write returns before the file is loaded, which would show whatever
  // it held before. When the file is locked the page stays as it is and the user is told; when it
  // cannot be written the message takes the place of the page.
  switch (PageCV::Ecrire(fichier, p.html)) {
    case PageCV::Ecriture::Verrouillee:
      Systeme::AfficherMessage(
          QStringLiteral("Le fichier de prévisualisation de CV est en cours "
                         "d'utilisation, probablement dans MS Word"));
      return;
    case PageCV::Ecriture::Impossible:
      WebBrowser1->AfficherTexte(QStringLiteral("<html>Problème lors de l'affichage</html>"));
      WebBrowser1->show();
      return;
    case PageCV::Ecriture::Ecrite:
      break;
  }
  WebBrowser1->AfficherFichier(fichier);
  WebBrowser1->show();
}

void CarteCV::Marqueur(const QString &marqueur) {
  marqueurPage(marqueur);
}

void CarteCV::montrerMenu(const QPoint &position) {
  // The template entries are read again each time: they list exactly the current ones.
  ChargerModelesCV();
  // Clicking a checkable entry flips its mark, even when it was already the current choice.
  // Setting it at each opening brings it back in line with the template in use.
  MenuAucunModele->setChecked(m_sourceModele.isEmpty());
  if (afficheurMenuCarteCV())
    afficheurMenuCarteCV()(MenuVisuel, position);
  else
    MenuVisuel->popup(position);
}

// The number is ignored: either line highlights the text of the first. The colour is stored both
// in the FormCV state and in the card because AfficherImageCV reads the former when there is one
// and the latter otherwise. Both must be set before the page is drawn.
void CarteCV::LibDiplome_Click(int) {
  setMotsEnGras(LibDiplome[0]->text().remove(u'\r').remove(u'\n'));
  if (auto *f = qobject_cast<FormCV *>(formCV()))
    f->etat().CouleurRecherche = QStringLiteral("#BBDDFF");
  m_couleurRecherche = QStringLiteral("#BBDDFF");
  AfficherImageCV();
}

// --- flags -------------------------------------------------------------------------------

void CarteCV::AfficherDrapeaux(const QString &texte) {
  // The four slots are emptied first, since a candidate with two languages fills only two of them.
  for (int i = 0; i < 4; ++i) {
    Drapeau[size_t(i)]->clear();
    Drapeau[size_t(i)]->setToolTip(QString());
    LibLangue[size_t(i)]->clear();
  }
  const QList<Drapeaux::Drapeau> d =
      Drapeaux::Calculer(texte, ContenuCV(), Drapeaux::DossierImages());
  // Languages after the fourth are not shown.
  for (int i = 0; i < d.size() && i < 4; ++i) {
    QPixmap image(d.at(i).image);
    // A picture that cannot be loaded is replaced by the general one. The property below still
    // holds the path first worked out, so it may differ from the picture on show.
    if (image.isNull()) image.load(Drapeaux::DossierImages() + QStringLiteral("/Autre.jpg"));
    Drapeau[size_t(i)]->setPixmap(image);
    Drapeau[size_t(i)]->setProperty("image", d.at(i).image);
    LibLangue[size_t(i)]->setText(d.at(i).libelle);
  }
}

void CarteCV::Drapeau_Click(int index) {
  if (index < 0 || index > 3) return;
  // The caption is normalised before it becomes the bold words, which the diploma's text is not.
  // The rest follows the same path: colour in both places, then the page drawn again.
  setMotsEnGras(TraitementChaines::NormaliserChaine(LibLangue[size_t(index)]->text()));
  if (auto *f = qobject_cast<FormCV *>(formCV()))
    f->etat().CouleurRecherche = QStringLiteral("#FFAA22");
  m_couleurRecherche = QStringLiteral("#FFAA22");
  AfficherImageCV();
}

// --- the "Autres informations" panel -----------------------------------------------------

int CarteCV::hauteurPanneau(bool leve) const {
  // Asks the child for its preferred height, not its present one, so the answer does not depend on
  // how far the panel is unfolded.
  const int complet = m_coulisse->contenu->sizeHint().height();
  if (leve) return complet;
  // Lowered: the first two rows of fields whole, each as high as its tallest control (a
  // field stands higher than its caption).
  const auto *g = static_cast<const QGridLayout *>(m_coulisse->contenu->layout());
  int lignes = 0;
  for (int r = 0; r < std::min(2, g->rowCount()); ++r) {
    int haut = 0;
    for (int c = 0; c < g->columnCount(); ++c)
      if (const QLayoutItem *i = g->itemAtPosition(r, c); i && i->widget())
        haut = std::max(haut, i->widget()->sizeHint().height());
    lignes += haut;
  }
  // Two rows have one gap between them: with rows of 22 pixels and a spacing of 2, the lowered
  // height is 22 + 22 + 2 = 46. It is never more than the full height.
  return qMin(complet, lignes + g->verticalSpacing());
}

// Gives the state asked for, not the one reached: it is already true while the panel is still
// unfolding.
bool CarteCV::PanneauLeve() const {
  return m_panneauLeve;
}

bool CarteCV::EcranHaut() const {
  const QScreen *ecran = screen();
  // At 15 twips a pixel, the limit of 12000 is a screen 800 pixels high. A card without a screen
  // counts as not tall.
  return ecran && Systeme::PixelsEnTwips(ecran->geometry().height()) >= 12000;
}

// Sets the panel's height each time the card is shown, unless an animation is running: fixing the
// height then would fight with the steps still to come.
void CarteCV::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // A tall screen shows the whole panel, without handles.
  if (m_animation->state() == QAbstractAnimation::Running) return;
  if (EcranHaut()) {
    m_coulisse->setFixedHeight(hauteurPanneau(true));
    Image1->hide();
    Image12->hide();
  } else {
    // Its rows measured once the style has laid its fields.
    m_coulisse->setFixedHeight(hauteurPanneau(m_panneauLeve));
  }
}

void CarteCV::Image1_Click() {
  // On a tall screen the panel is already whole, so there is nothing to unfold.
  if (EcranHaut()) return;
  deplacerPanneau(true);
}

void CarteCV::Image12_Click() {
  deplacerPanneau(false);
}

void CarteCV::deplacerPanneau(bool lever) {
  m_panneauLeve = lever;
  m_animation->stop();
  // Starts from the present height, so a click during a movement turns the panel round from where
  // it stands instead of making it jump. The two arrows change places at once, without waiting for
  // the end.
  m_animation->setStartValue(m_coulisse->height());
  m_animation->setEndValue(hauteurPanneau(lever));
  m_animation->start();
  Image1->setVisible(!lever);
  Image12->setVisible(lever);
}

// --- display templates -------------------------------------------------------------------

void CarteCV::ChargerModelesCV() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QStringList noms = ModelesCV::Lister();
  // The menu lists exactly the current templates.
  for (QAction *a : std::as_const(MenuModele)) {
    // Taken out of the menu at once but deleted later, when control is back in the event loop, so
    // that code still using the action during this call does not find it destroyed.
    MenuVisuel->removeAction(a);
    a->deleteLater();
  }
  MenuModele.clear();
  for (int i = 0; i < noms.size(); ++i) {
    auto *a = new QAction(noms.at(i), MenuVisuel);
    a->setObjectName(QStringLiteral("MenuModele%1").arg(i));
    // The captured number is the entry's place in MenuModele. It stays right because the list is
    // always emptied and filled again as a whole.
    connect(a, &QAction::triggered, this, [this, i] { MenuModele_Click(i); });
    // Inserting before the separator each time keeps the entries in the order given by Lister.
    MenuVisuel->insertAction(SeparateurModeles, a);
    MenuModele << a;
  }
  QApplication::restoreOverrideCursor();
}

void CarteCV::MenuModele_Click(int index) {
  if (index < 0 || index >= MenuModele.size()) return;
  // When the template cannot be read, the former one stays in use; the bold words are cleared and
  // the page is drawn again all the same.
  if (const auto contenu = ModelesCV::Contenu(MenuModele.at(index)->text()))
    m_sourceModele = *contenu;
  setMotsEnGras(QString());
  AfficherImageCV();
}

void CarteCV::MenuAucunModele_Click() {
  // An empty source stands for no template. Unlike the choice of a template, this keeps the bold
  // words.
  m_sourceModele.clear();
  AfficherImageCV();
}

void CarteCV::MenuDefinirModele_Click() {
  QWidget *editeur = Ecrans::Devant(QStringLiteral("FormNewModeles"));
  if (!editeur) return;
  // Set before Evidence is called, so the value is already on the editor when that method runs.
  editeur->setProperty("TypesDeModeles", 2);
  Ecrans::Appeler(editeur, "Evidence", QVariant(QStringLiteral("Documents")));
}

void CarteCV::MenuAutresMEF_Click() {
  Ecrans::AfficherParam(15);
}
