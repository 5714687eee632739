// The pages of the database, the about box, the network guide, the other calendars, the
// recruitment groups, the CV layout, the system preferences with the maintenance commands and
// the MySQL connection.
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/droits.h"
#include "maintenance/commandesbase.h"
#include "settings/formparametres.h"
#include "settings/pagesparametres.h"
#include "settings/reglesbase.h"
#include "settings/reglesmysql.h"
#include "settings/reglesparametres.h"
#include "ui/controles.h"

namespace PagesParametres {

namespace {

// A connector line of the diagram drawn at its thickness: the route in use solid green, the
// others dotted black.
void pagesSysteme_tracerLigne(QFrame *ligne, int epaisseur) {
  // A frame of height 0 would vanish, so an idle route with thickness 0 still gets 1 pixel for its
  // dotted line.
  ligne->setFixedHeight(qMax(epaisseur, 1));
  // Thickness 2 is the threshold for a route in use: 3 gives a solid green bar 3 pixels high,
  // while 0 and 1 both give the dotted line. PageBase applies the same threshold when it greys the
  // local base.
  ligne->setStyleSheet(epaisseur >= 2 ? QStringLiteral("background: #00C000; border: none;")
                                      : QStringLiteral("background: transparent; border: none; "
                                                       "border-top: 1px dotted black;"));
}

}  // namespace

// --- clickable labels
// ------------------------------------------------------------------------------

namespace {

// Event filter that turns the release of a mouse button on a widget into a call of the given
// action. It suits labels, which have no click signal of their own. As a child of the widget it
// watches, it is deleted with it.
class PagesSystemeClic : public QObject {
 public:
  PagesSystemeClic(QObject *parent, std::function<void(Qt::MouseButton)> action)
      : QObject(parent), m_action(std::move(action)) {}
  // Filters run before the widget handles the event itself, so a disabled label still reaches this
  // code and its state has to be tested here.
  bool eventFilter(QObject *o, QEvent *e) override {
    auto *w = qobject_cast<QWidget *>(o);
    // Without the isEnabled test, a command greyed by ReserverCommandeBase would still run when
    // clicked. The release is what counts, not the press, and any button triggers the action,
    // which receives it and may tell left from right.
    if (e->type() == QEvent::MouseButtonRelease && w && w->isEnabled()) {
      m_action(static_cast<QMouseEvent *>(e)->button());
      // True ends the handling here: neither the label nor a filter installed earlier sees this
      // release.
      return true;
    }
    return false;
  }

 private:
  // Must hold a callable: invoking an empty std::function throws std::bad_function_call.
  std::function<void(Qt::MouseButton)> m_action;
};

// Commands side by side in a grid of `colonnes` columns.
QWidget *pagesSysteme_grille(QWidget *parent, const QList<QLabel *> &commandes, int colonnes) {
  // The labels are created on another parent and handed over to this new widget, which owns them
  // from then on. The caller keeps valid pointers but must place the returned widget, not the
  // labels.
  auto *w = new QWidget(parent);
  auto *g = new QGridLayout(w);
  g->setContentsMargins(0, 0, 0, 0);
  g->setHorizontalSpacing(16);
  g->setVerticalSpacing(5);
  for (int i = 0; i < commandes.size(); ++i) {
    commandes.at(i)->setParent(w);
    // Fills row by row: with 2 columns, command 3 goes to row 3 / 2 = 1, column 3 % 2 = 1. The
    // number of columns must be at least 1, as it is a divisor.
    g->addWidget(commandes.at(i), i / colonnes, i % colonnes);
  }
  return w;
}

// The picture of a tested parameter: pending (grey dot), failed (red cross), passed (green tick).
QPixmap pagesSysteme_indic(ReglesMySQL::Etat etat) {
  QPixmap p(16, 16);
  // A new QPixmap has undefined content, so it is cleared first; the transparent background lets
  // the page show around the mark.
  p.fill(Qt::transparent);
  QPainter d(&p);
  d.setRenderHint(QPainter::Antialiasing);
  // No default case: a state added to the enumeration leaves the picture blank until it is drawn
  // here.
  switch (etat) {
    case ReglesMySQL::Etat::Attente:
      d.setBrush(QColor(0xA0, 0xA0, 0xA0));
      d.setPen(Qt::NoPen);
      d.drawEllipse(QPointF(8, 8), 3.5, 3.5);
      break;
    case ReglesMySQL::Etat::Croix:
      d.setPen(QPen(QColor(0xD0, 0x20, 0x20), 2.5));
      d.drawLine(4, 4, 12, 12);
      d.drawLine(12, 4, 4, 12);
      break;
    case ReglesMySQL::Etat::Valide:
      // The tick is two strokes sharing the point (7, 13): a short one down to it, then a long one
      // up to the right.
      d.setPen(QPen(QColor(0x00, 0xA0, 0x00), 2.5));
      d.drawLine(3, 9, 7, 13);
      d.drawLine(7, 13, 13, 3);
      break;
  }
  return p;
}

}  // namespace

// Works on a label that already exists. The filter belongs to the label, so the caller has nothing
// to free.
void Cliquable(QLabel *l, std::function<void(Qt::MouseButton)> action) {
  l->setCursor(Qt::PointingHandCursor);
  // Call this once per label: a second call adds a filter that runs before the first and swallows
  // the release, so the earlier action would no longer fire.
  l->installEventFilter(new PagesSystemeClic(l, std::move(action)));
}

QLabel *Commande(const QString &texte, QWidget *parent, const char *nom,
                 std::function<void(Qt::MouseButton)> action) {
  QLabel *l = Etiquette(texte, parent, nom);
  // Commands are one line by default; a caller with a long caption turns wrapping back on
  // afterwards, as PageReseau does.
  l->setWordWrap(false);
  // The disabled rule is what makes a reserved command look grey. A caller that replaces this
  // sheet loses it and has to repeat it if the command can be disabled, as PageSysteme does for
  // the purge.
  l->setStyleSheet(
      QStringLiteral("QLabel { color: #0055A0; text-decoration: underline; } "
                     "QLabel:disabled { color: #A0A0A0; }"));
  Cliquable(l, std::move(action));
  return l;
}

void ReserverCommandeBase(QLabel *l) {
  // The right is read once, at the time of the call. Nothing here enables the label again, so a
  // page already built does not follow a later change of rights.
  if (CommandesBase::Permises()) return;
  // Disabling does two jobs: it selects the grey rule of the style sheet and makes the click
  // filter ignore the mouse.
  l->setEnabled(false);
  // Replaces the hand set by Cliquable, so this function has to be called after the label was made
  // clickable; in the other order the hand would come back.
  l->setCursor(Qt::ArrowCursor);
  l->setToolTip(Fonctionnel::TexteSansDroits());
}

QLabel *CommandeBase(const QString &texte, QWidget *parent, const char *nom,
                     std::function<void(Qt::MouseButton)> action) {
  // The order matters: Commande sets the cursor and the look first, then the reservation overrides
  // them for a user without the right.
  QLabel *l = Commande(texte, parent, nom, std::move(action));
  ReserverCommandeBase(l);
  return l;
}

// --- 8 "Connexion base de données" -------------------------------------------------------------

void PageBase(FormParametres &f, QWidget *cadre) {
  Disposition a(f, cadre);
  a.groupe(QStringLiteral("Base de données actuelle"));
  QLineEdit *actuelle = a.texte(QStringLiteral("BaseActuelle"), QString());
  // The editor only displays the current base; changing it goes through the commands of the page.
  actuelle->setReadOnly(true);
  a.ajouter(Commande(QStringLiteral("Ouvrir l'emplacement de la base"), cadre, "Label17",
                     [&f](Qt::MouseButton) { f.Label17_Click(); }));
  // The diagram: the program and its three routes, the one in use pulsing; each base a command.
  a.groupe(QStringLiteral("Connexion"));
  // Filled in the order of the routes below, so that position i is the line drawn from Routes[i].
  std::array<QFrame *, 3> lignes{};
  // Created without text: its caption, tip and colour come from the page values at each refresh,
  // in the callback at the end of this function.
  QLabel *collaborative =
      Commande(QString(), cadre, "Label5_87", [&f](Qt::MouseButton) { f.Label5_Click(87); });
  collaborative->setMinimumWidth(520);
  QLabel *locale = Commande(QStringLiteral("Base locale par défaut"), cadre, "Label5_48",
                            [&f](Qt::MouseButton) { f.Label5_Click(48); });
  QLabel *mysql = Commande(QStringLiteral("Se connecter à une base MySQL"), cadre, "Label5_101",
                           [&f](Qt::MouseButton) { f.Label5_Click(101); });
  // The order must match page().Routes: 0 for the shared base, 1 for MySQL, 2 for the local base.
  // Swapping two entries would light the wrong line, and the refresh below reads Routes[2] for the
  // local base.
  const std::array<std::pair<const char *, QLabel *>, 3> routes{{
      {"Line10", collaborative},
      {"Line8", mysql},
      {"Line5", locale},
  }};
  for (size_t i = 0; i < routes.size(); ++i) {
    auto *rang = new QWidget(cadre);
    auto *h = new QHBoxLayout(rang);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Etiquette(QStringLiteral("Tamsrow"), rang));
    auto *ligne = new QFrame(rang);
    ligne->setObjectName(QString::fromLatin1(routes[i].first));
    ligne->setFixedWidth(120);
    h->addWidget(ligne, 0, Qt::AlignVCenter);
    // The label was created on the page frame; it moves to the row, which owns it from here on.
    routes[i].second->setParent(rang);
    h->addWidget(routes[i].second);
    h->addStretch(1);
    // The row keeps its height while the thickness of the line varies, so the pulse does not shift
    // the rest of the page.
    rang->setFixedHeight(20);
    lignes[i] = ligne;
    a.ajouter(rang);
  }
  a.ajouter(
      pagesSysteme_grille(cadre,
                          {Commande(QStringLiteral("Se connecter à une base collaborative"), cadre,
                                    "Label5_88", [&f](Qt::MouseButton) { f.Label5_Click(88); }),
                           Commande(QStringLiteral("Créer une base collaborative"), cadre,
                                    "Label5_77", [&f](Qt::MouseButton) { f.Label5_Click(77); })},
                          2));
  // Copies the array of pointers, since the local one is gone when the timer fires, but refers to
  // the form itself. The thicknesses are read again on each call, so nothing is cached here.
  auto tracer = [&f, lignes] {
    for (size_t i = 0; i < lignes.size(); ++i)
      pagesSysteme_tracerLigne(lignes[i], f.page().Routes[i]);
  };
  // With the frame as context, the connection ends when the frame is destroyed and the timer
  // cannot reach deleted lines.
  QObject::connect(f.Timer1, &QTimer::timeout, cadre, tracer);
  // The same drawing also runs on refresh, so the lines match the page values without waiting for
  // the next tick.
  f.AjouterRafraichissement(tracer);
  a.groupe(QStringLiteral("Historique des bases"));
  auto *liste = new QListWidget(cadre);
  liste->setObjectName(QStringLiteral("ListeBases"));
  liste->setFixedHeight(150);
  liste->setToolTip(QStringLiteral("Double-cliquer sur une base pour s'y connecter"));
  a.ajouter(liste);
  a.ajouter(Commande(QStringLiteral("Effacer"), cadre, "Label13",
                     [&f](Qt::MouseButton) { f.Label13_Click(); }));
  a.fin();
  // The text is taken as a copy before the call, so it stays usable even if connecting to another
  // base refreshes the page and rebuilds the list.
  QObject::connect(liste, &QListWidget::itemDoubleClicked, &f,
                   [&f](QListWidgetItem *item) { f.ListeBases_DblClick(item->text()); });
  f.AjouterRafraichissement([&f, collaborative, locale, liste] {
    const ReglesParametres::Page &p = f.page();
    collaborative->setText(p.libelleBase);
    collaborative->setToolTip(p.infobulleBase);
    // The base in use is the grey one.
    const bool localeEnService = p.Routes[2] >= 2;
    // Replaces the whole sheet set by Commande. An empty colour in the page means the usual link
    // blue.
    collaborative->setStyleSheet(
        QStringLiteral("QLabel { color: %1; text-decoration: underline; }")
            .arg(p.couleurBase.isEmpty() ? QStringLiteral("#0055A0") : p.couleurBase));
    // With Routes[2] at 3 the local base is in use and turns light grey; at 1 or 0 it is dark
    // grey, like a choice still open.
    locale->setStyleSheet(
        QStringLiteral("QLabel { color: %1; text-decoration: underline; }")
            .arg(localeEnService ? QStringLiteral("#A0A0A0") : QStringLiteral("#404040")));
    QStringList actuels;
    for (int i = 0; i < liste->count(); ++i) actuels << liste->item(i)->text();
    // The list is rebuilt only when its content differs, as clearing it at each refresh would lose
    // the selection and the scroll position.
    if (actuels != p.ListeBases) {
      liste->clear();
      liste->addItems(p.ListeBases);
    }
  });
}

// --- 11 "A propos" -------------------------------------------------------------------------------

void PageAPropos(FormParametres &f, QWidget *cadre) {
  Disposition a(f, cadre);
  a.groupe(QStringLiteral("Tamsrow"));
  // Read once when the page is built; no refresh updates it.
  QLabel *version = Etiquette(f.page().Version, cadre, "Version");
  version->setStyleSheet(QStringLiteral("font: bold 11pt 'Arial';"));
  a.ajouter(version);
  a.ajouter(Commande(QStringLiteral("Mettre à jour"), cadre, "Label16",
                     [&f](Qt::MouseButton) { f.Label16_Click(); }));
  a.note(QStringLiteral(
      "La page de téléchargement de la dernière version s'ouvre dans votre navigateur."));
  a.fin();
}

// --- 12 "Mise en réseau de l'application"
// ----------------------------------------------------------

void PageReseau(FormParametres &f, QWidget *cadre) {
  Disposition a(f, cadre);
  a.groupe(QString());
  // A local base file serves the copies of one computer only: a second computer refuses it,
  // even in a shared folder. Working from several computers takes a shared MariaDB base.
  a.note(QStringLiteral(
      "Une base locale (Quelvar.dat) se partage entre les copies de Tamsrow d'un même "
      "ordinateur, jamais entre deux ordinateurs : posée dans un dossier partagé du réseau, elle "
      "est refusée par le second. Pour travailler à plusieurs postes, passez à une base MariaDB "
      "(ou MySQL) partagée en suivant ces quatre étapes."));
  a.groupe(QStringLiteral("1. Déverrouiller la base"));
  // Reserved to users with the right on the base, unlike the other commands of this page, which
  // are open to everyone who reaches it.
  a.ajouter(CommandeBase(QStringLiteral("Cliquer ici pour déverrouiller la base"), cadre, "Label7",
                         [&f](Qt::MouseButton) { f.Label7_Click(); }));
  a.note(QStringLiteral(
      "Les nouveaux utilisateurs sont reconnus pendant la journée du déverrouillage."));
  a.groupe(QStringLiteral("2. Garder une copie de la base locale"));
  QLabel *partage = Commande(
      QStringLiteral("Copier le dossier de la base (Quelvar.dat et le dossier PJ) en lieu sûr : "
                     "il reste la base de ce poste jusqu'au passage sur le serveur"),
      cadre, "Label5_72", [&f](Qt::MouseButton) { f.Label5_Click(72); });
  // Commande turned wrapping off, and this caption is too long for one line.
  partage->setWordWrap(true);
  a.ajouter(partage);
  a.ajouter(Commande(QStringLiteral("Cliquer ici pour ouvrir l'emplacement actuel de la base"),
                     cadre, "OuvrirEmplacement",
                     [&f](Qt::MouseButton) { f.OuvrirEmplacement_Click(); }));
  a.groupe(QStringLiteral("3. Installer la base partagée sur un serveur MariaDB"));
  a.note(QStringLiteral(
      "Installer un serveur MariaDB (ou MySQL) joignable par tous les postes et y charger le "
      "fichier de structure livré avec Tamsrow (StructureMySQL.sql). Le bouton ci-dessous ne "
      "déplace que la base de ce poste."));
  // Goes straight to the choice of a base, not through a click handler named after the label.
  a.ajouter(Commande(QStringLiteral("Cliquer ici pour désigner le nouvel emplacement"), cadre,
                     "Label6", [&f](Qt::MouseButton) { f.ChoisirBase(); }));
  a.groupe(QStringLiteral("4. Connecter les autres postes"));
  a.note(QStringLiteral(
      "Sur chaque poste, dans « Connexion base de données », choisir « Se connecter à une base "
      "MySQL » et renseigner le même serveur MariaDB. Un fichier Quelvar.dat d'un dossier "
      "partagé ne sert qu'à un seul ordinateur à la fois."));
  a.fin();
}

// --- 14 "Processus de recrutement" -------------------------------------------------------------

void PageRecrutement(FormParametres &f, QWidget *cadre) {
  Disposition a(f, cadre);
  a.groupe(QStringLiteral("Catégories de rattachement des candidats aux postes à pourvoir"));
  auto *table = new QWidget(cadre);
  auto *g = new QGridLayout(table);
  g->setContentsMargins(0, 0, 0, 0);
  g->setVerticalSpacing(2);
  g->addWidget(Etiquette(QStringLiteral("Groupe"), table), 0, 0);
  g->addWidget(Etiquette(QStringLiteral("Modèle d'E-mail associé"), table), 0, 1);
  // Kept in group order, because the page designates the open row by this position in IndexGroupe.
  QList<QToolButton *> boutons;
  for (int i = 0; i < ReglesParametres::NbGroupes; ++i) {
    auto *groupe = new QLineEdit(table);
    // The key carries the group number: row 0 binds Groupe0 and ModeleEmail0. The form keeps
    // editor and page value together, so this page needs no refresh code for these fields.
    f.Lier(QStringLiteral("Groupe%1").arg(i), groupe);
    auto *modele = new QLineEdit(table);
    f.Lier(QStringLiteral("ModeleEmail%1").arg(i), modele);
    auto *b = new QToolButton(table);
    b->setObjectName(QStringLiteral("BoutonListe%1").arg(i));
    b->setArrowType(Qt::DownArrow);
    b->setFixedSize(22, 20);
    boutons << b;
    // Row 0 holds the headings, so group i sits on row i + 1.
    g->addWidget(groupe, i + 1, 0);
    g->addWidget(modele, i + 1, 1);
    g->addWidget(b, i + 1, 2);
  }
  g->setColumnStretch(0, 2);
  g->setColumnStretch(1, 3);
  a.ajouter(table);
  a.note(
      QStringLiteral("Lors du passage d'un candidat vers un des groupes, l'E-mail associé est "
                     "proposé à l'envoi."));
  a.fin();
  // The template list, shown beside the row whose button was clicked.
  auto *liste = new QListWidget(cadre);
  liste->setObjectName(QStringLiteral("ListeModelesMails"));
  liste->setFixedSize(260, 150);
  liste->hide();
  for (int i = 0; i < boutons.size(); ++i)
    QObject::connect(boutons.at(i), &QToolButton::clicked, &f, [&f, i, liste] {
      // The click changes only the page values; the refresh then shows or hides the list. The
      // templates are loaded at the first opening and kept, so a template added later does not
      // appear while the list already has entries. An empty list is read again at each opening.
      ReglesParametres::BasculerListeModeles(f.page(), i);
      if (f.page().listeModelesVisible && liste->count() == 0)
        liste->addItems(ReglesParametres::ModelesEmail());
      f.Rafraichir();
    });
  // The choice is written to the page for the row remembered there, and the refresh carries it to
  // the screen.
  QObject::connect(liste, &QListWidget::itemClicked, &f, [&f](QListWidgetItem *item) {
    ReglesParametres::ChoisirModele(f.page(), item->text());
    f.Rafraichir();
  });
  // Visibility and place of the list follow the page values alone, so any code that changes them
  // only has to refresh.
  f.AjouterRafraichissement([&f, liste, boutons, cadre] {
    const ReglesParametres::Page &p = f.page();
    // The index is checked before it is used on the buttons: with no row chosen or an index past
    // the last group, the list is hidden.
    if (!p.listeModelesVisible || p.IndexGroupe < 0 || p.IndexGroupe >= boutons.size()) {
      liste->hide();
      return;
    }
    QToolButton *b = boutons.at(p.IndexGroupe);
    // Aligns the right edges of list and button, just under the button: with widths 260 and 22 the
    // list starts 22 - 260 = -238 pixels from the left of the button. The result is in the
    // coordinates of the frame, the parent of the list.
    QPoint ici = b->mapTo(cadre, QPoint(b->width() - liste->width(), b->height()));
    // Keeps the lowest rows from pushing the list out of the frame: with a frame 400 high and a
    // list of 150, a wanted y of 300 becomes 250.
    ici.setY(qMin(ici.y(), cadre->height() - liste->height()));
    liste->move(ici);
    liste->show();
    // The list must be above its sibling widgets, or the table would cover it.
    liste->raise();
  });
}

// --- 15 "Mise en forme des paragraphes des CV" -------------------------------------------------

void PageMiseEnFormeCV(FormParametres &f, QWidget *cadre) {
  Disposition a(f, cadre);
  a.groupe(QStringLiteral("Découpage en périodes"));
  QButtonGroup *modeles = a.options(QStringLiteral("ChoixMEF"));
  // Object names count from 1 while the button ids are left alone: id 0 is named OptionChoixMef1.
  for (QAbstractButton *b : modeles->buttons())
    b->setObjectName(QStringLiteral("OptionChoixMef%1").arg(modeles->id(b) + 1));
  a.groupe(QStringLiteral("Couleur de déclinaison"));
  a.texte(QStringLiteral("CouleurCV"), QStringLiteral("Couleur"));
  BoutonZel *modifier = a.bouton("Label1", QStringLiteral("Modifier..."));
  QObject::connect(modifier, &BoutonZel::Click, &f, [&f] {
    // The dialog opens on the colour the samples show now. Without a colour dialog installed, the
    // chosen colour is an invalid QColor and the decision is left to ChoisirCouleur.
    const QColor initiale = ReglesParametres::CouleurEchantillons(f.page());
    const QColor c = FormParametres::dialogues().couleur
                         ? FormParametres::dialogues().couleur(initiale)
                         : QColor();
    // False means the colour was not taken: the page is refreshed all the same, but the CV image
    // is left alone.
    if (!ReglesParametres::ChoisirCouleur(f.page(), c)) {
      f.Rafraichir();
      return;
    }
    f.Rafraichir();
    // Comes after the page has changed, so that the CV form redraws its image from the new state.
    Ecrans::Appeler(Systeme::FeuilleChargee(QStringLiteral("FormCV")), "AfficherImageCV");
  });
  a.fin();
  // The samples take the colour of the CV text.
  const QList<QAbstractButton *> echantillons = modeles->buttons();
  // Runs at each refresh, so the samples also follow a colour typed in the editor once the page is
  // refreshed. An invalid colour leaves them with their last one.
  f.AjouterRafraichissement([&f, echantillons] {
    const QColor c = ReglesParametres::CouleurEchantillons(f.page());
    if (!c.isValid()) return;
    for (QAbstractButton *b : echantillons)
      b->setStyleSheet(QStringLiteral("color: %1;").arg(c.name()));
  });
}

// --- 16 "Système et maintenance" ---------------------------------------------------------------

void PageSysteme(FormParametres &f, QWidget *cadre) {
  auto *h = new QHBoxLayout(cadre);
  h->setContentsMargins(0, 0, 0, 0);
  auto *g = new QWidget(cadre);
  auto *d = new QWidget(cadre);
  h->addWidget(g, 1);
  h->addWidget(d, 1);
  // Each half of the page has its own Disposition, since each one keeps its own current group; a
  // builds the left column, b the right one.
  Disposition a(f, g);
  a.groupe(QStringLiteral("Préférences"));
  // The order here is the order on screen; the captions come from the catalogue, as none is given.
  // The two boxes added after the note are left out of this list so that they fall below it.
  for (const char *cle : {"GererReccurrents", "SaisiePredictive", "ControleMAJ", "CVMAJOK",
                          "TousAO", "Pagination", "NePasExecuterProcessus", "ModeRapide"})
    a.coche(QString::fromLatin1(cle));
  a.note(
      QStringLiteral("Les traitements \"lourds\" sont désactivés : Tâches récurrentes, "
                     "évènements collectifs."));
  a.coche(QStringLiteral("ModeSynchro"));
  a.coche(QStringLiteral("chkDebug"));
  a.groupe(QStringLiteral("Infobulles"));
  QButtonGroup *bulles = a.options(QStringLiteral("Infobulles"), true);
  // Here the name carries the id unchanged, unlike the samples of the CV page, which add 1.
  for (QAbstractButton *bt : bulles->buttons())
    bt->setObjectName(QStringLiteral("ChoixInfobulle%1").arg(bulles->id(bt)));
  a.fin();
  Disposition b(f, d);
  b.groupe(QStringLiteral("Candidats"));
  b.liste(QStringLiteral("AffichageInitialCV"), true)
      ->setObjectName(QStringLiteral("AffichageInitialCV"));
  b.groupe(QStringLiteral("Maintenance de la base"));
  // Makes a click handler from a form method without arguments, ignoring the button pressed. The
  // inner function refers to the form itself and copies the method pointer, so it remains valid
  // after this helper is gone. Methods that take an argument, such as Label5_Click, need their own
  // lambda.
  auto clic = [&f](void (FormParametres::*m)()) { return [&f, m](Qt::MouseButton) { (f.*m)(); }; };
  // A single column, so the commands stack in this order. They act on the base and are reserved,
  // except the activity log, which stays open to a user without the right. Rattrapage PJ alone
  // tells a right click from the others.
  b.ajouter(pagesSysteme_grille(
      d,
      {CommandeBase(QStringLiteral("Effectuer une sauvegarde"), d, "Label5_50",
                    [&f](Qt::MouseButton) { f.Label5_Click(50); }),
       CommandeBase(QStringLiteral("Gérer et compacter la base de données"), d, "Compacter",
                    clic(&FormParametres::Compacter_Click)),
       CommandeBase(QStringLiteral("Recalcul de l'index des CV"), d, "Label15",
                    clic(&FormParametres::Label15_Click)),
       CommandeBase(QStringLiteral("CV : Remplacement caractères"), d, "Label26",
                    clic(&FormParametres::Label26_Click)),
       CommandeBase(QStringLiteral("Dédoublonner les évènements"), d, "Label12",
                    clic(&FormParametres::Label12_Click)),
       CommandeBase(QStringLiteral("Maintenance sur les données de la base"), d, "Label8",
                    clic(&FormParametres::Label8_Click)),
       CommandeBase(QStringLiteral("Rattrapage PJ"), d, "Label10",
                    [&f](Qt::MouseButton b) { f.Label10_MouseDown(b == Qt::RightButton); }),
       CommandeBase(QStringLiteral("Recopie fichiers joints sur MySQL"), d, "Label23",
                    clic(&FormParametres::Label23_Click)),
       Commande(QStringLiteral("Ouvrir le journal d'activité"), d, "Label14",
                clic(&FormParametres::Label14_Click)),
       CommandeBase(QStringLiteral("Réinitialiser cache"), d, "Label18",
                    clic(&FormParametres::Label18_Click))},
      1));
  b.groupe(QStringLiteral("Attention"));
  QLabel *purge = CommandeBase(QStringLiteral("Purger toute la base"), d, "ToutPurger",
                               clic(&FormParametres::ToutPurger_Click));
  // Replaces the sheet of Commande to get red. The disabled rule has to be repeated, or the
  // command would stay red for a user who may not run it.
  purge->setStyleSheet(
      QStringLiteral("QLabel { color: #C00000; text-decoration: underline; } "
                     "QLabel:disabled { color: #A0A0A0; }"));
  b.ajouter(purge);
  b.fin();
}

// --- 19: the MySQL connection -------------------------------------------------------------------

void PageMySQL(FormParametres &f, QWidget *cadre) {
  auto *h = new QHBoxLayout(cadre);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(10);
  auto *g = new QWidget(cadre);
  auto *d = new QWidget(cadre);
  h->addWidget(g, 3);
  h->addWidget(d, 2);
  Disposition a(f, g);
  a.groupe(QStringLiteral("Serveur MySQL"));
  a.note(QStringLiteral(
      "Pour utiliser une base de données MySQL, vous devez télécharger le pack de migration."));
  // The fields and the state of each tested parameter.
  auto *grille = new QWidget(g);
  auto *gl = new QGridLayout(grille);
  gl->setContentsMargins(0, 0, 0, 0);
  gl->setVerticalSpacing(4);
  auto *statut = Etiquette(QStringLiteral("Statut"), grille);
  gl->addWidget(statut, 0, 2);
  // One row of the connection table: object name of the editor, caption, and position of its test
  // result in page().Indic.
  struct Champ {
    const char *nom, *libelle;
    int indic;  // -1: none
  };
  // The order is a contract with the refresh at the end, which lists the values of the connection
  // in the same order. A field added or moved here must be added or moved there too.
  const Champ champs[] = {{"ODBCdriver", "Driver", 0},
                          {"ODBCserveur", "Adresse Serveur", 1},
                          {"ODBCdatabase", "Base de données", 2},
                          {"ODBCid", "Identifiant", 3},
                          {"ODBCpws", "Mot de passe", 4},
                          {"ODBCoption", "Options", -1}};
  QList<QLineEdit *> editeurs;
  // One place per tested parameter, filled by number in the loop. Each of the 5 must be given by a
  // row above, because the refresh uses them without a null test.
  QList<QLabel *> indics(5, nullptr);
  int ligne = 1;
  for (const Champ &c : champs) {
    auto *t = new QLineEdit(grille);
    t->setObjectName(QString::fromLatin1(c.nom));
    // The password row is recognised by its indicator number, so renumbering the rows means
    // changing this test, or the password would be typed in clear.
    if (c.indic == 4) t->setEchoMode(QLineEdit::Password);
    if (QLatin1String(c.nom) == QLatin1String("ODBCoption"))
      t->setPlaceholderText(QStringLiteral("par défaut, 18451"));
    const QString nom = QString::fromLatin1(c.nom);
    // textEdited fires for typing only, not for setText, so the refresh can write to the editors
    // without coming back here. The name is copied as a string because the loop variable does not
    // outlive the row.
    QObject::connect(t, &QLineEdit::textEdited, &f,
                     [&f, nom](const QString &v) { f.ChangerConnexion(nom, v); });
    gl->addWidget(Etiquette(QString::fromUtf8(c.libelle), grille), ligne, 0);
    gl->addWidget(t, ligne, 1);
    if (c.indic >= 0) {
      auto *i = new QLabel(grille);
      i->setObjectName(QStringLiteral("Indic%1").arg(c.indic));
      i->setFixedSize(16, 16);
      gl->addWidget(i, ligne, 2);
      indics[c.indic] = i;
    }
    editeurs << t;
    ++ligne;
  }
  gl->setColumnStretch(1, 1);
  auto *connexion = new QLineEdit(grille);
  connexion->setObjectName(QStringLiteral("ODBCconnexion"));
  // The text is composed from the fields at each refresh, so it is for reading only.
  connexion->setReadOnly(true);
  gl->addWidget(Etiquette(QStringLiteral("Connexion"), grille), ligne, 0);
  // Spans the editor and state columns. After the six fields, the row counter that started at 1
  // stands at 7.
  gl->addWidget(connexion, ligne, 1, 1, 2);
  a.ajouter(grille);
  QLabel *message = Etiquette(QString(), g, "MessageODBC");
  message->setStyleSheet(QStringLiteral("color: #C00000;"));
  a.ajouter(message);
  QLabel *nonAppliquees = Etiquette(QString(), g, "SSLNonAppliquees");
  nonAppliquees->setStyleSheet(QStringLiteral("color: #806000;"));
  a.ajouter(nonAppliquees);
  // Made as an ordinary command because the right is needed in one case only, decided just below
  // when the page is built and not revised by the refresh.
  QLabel *connecter = Commande(QStringLiteral("Se connecter à cette base de données"), g, "Label22",
                               [&f](Qt::MouseButton) { f.Label22_Click(); });
  // From a local base it copies the firm's users, templates and referential to the server.
  if (!Fonctionnel::ModeODBC()) ReserverCommandeBase(connecter);
  a.ajouter(pagesSysteme_grille(g,
                                {Commande(QStringLiteral("Tester les paramètres de connexion"), g,
                                          "Label21", [&f](Qt::MouseButton) { f.Label21_Click(); }),
                                 connecter},
                                1));
  BoutonZel *ssl = a.bouton("BoutonZel4", QStringLiteral("Configuration SSL"));
  QObject::connect(ssl, &BoutonZel::Click, &f, [&f] { f.BoutonZel4_Click(); });
  a.fin();

  Disposition b(f, d);
  b.groupe(QStringLiteral("Documents joints"));
  auto *options = new QButtonGroup(d);
  const char *libelles[] = {"Documents joints stockés dans un dossier",
                            "Documents joints stockés dans la base MySQL"};
  for (int i = 0; i < 2; ++i) {
    auto *o = new QRadioButton(QString::fromUtf8(libelles[i]), d);
    o->setObjectName(QStringLiteral("Option1_%1").arg(i));
    // The id is the option number, shared by the click handler and by the refresh that looks the
    // button up.
    options->addButton(o, i);
    b.ajouter(o);
  }
  // idClicked comes from the user's clicks only; checking a button from the refresh does not call
  // Option1_Click again.
  QObject::connect(options, &QButtonGroup::idClicked, &f, [&f](int i) { f.Option1_Click(i); });
  b.note(Libelle(QStringLiteral("ODBCcheminPJ")));
  // The text is bound to the page value by the Disposition; the pointer is kept only to colour the
  // path in the refresh.
  QLineEdit *chemin = b.texte(QStringLiteral("ODBCcheminPJ"), QStringLiteral(""));
  BoutonZel *parcourir = b.bouton("ParcourirPJ", QStringLiteral("Parcourir..."));
  QObject::connect(parcourir, &BoutonZel::Click, &f, [&f] { f.ParcourirPJ_Click(); });
  b.ajouter(CommandeBase(QStringLiteral("Corriger les fichiers joints sur MySQL"), d, "Label27",
                         [&f](Qt::MouseButton) { f.Label27_Click(); }));
  b.groupe(QStringLiteral("Requêtes des utilisateurs"));
  b.note(
      QStringLiteral("Les requêtes saisies par les utilisateurs s'exécutent sous ce compte, "
                     "qui ne doit pouvoir que lire la base (GRANT SELECT)."));
  b.texte(QStringLiteral("CompteRequetes"));
  b.texte(QStringLiteral("MotDePasseRequetes"), QString(), true);
  b.fin();

  // Brings the page values back to the widgets that were not bound through the Disposition. The
  // widgets are captured as pointers and must live as long as the form runs this callback.
  f.AjouterRafraichissement([&f, editeurs, indics, connexion, message, nonAppliquees, chemin,
                             options] {
    const ReglesParametres::Page &p = f.page();
    // Same order as the rows of champs: driver, server, base, identifier, password, option.
    const QStringList valeurs = {p.mysql.pilote,      p.mysql.serveur,    p.mysql.base,
                                 p.mysql.identifiant, p.mysql.motDePasse, p.mysql.option};
    // An editor is written only when its text differs, since setText moves the cursor to the end
    // and clears the undo history, which would disturb someone typing in the middle of a field.
    for (int i = 0; i < editeurs.size(); ++i)
      if (editeurs.at(i)->text() != valeurs.at(i)) editeurs.at(i)->setText(valeurs.at(i));
    for (int i = 0; i < 5; ++i) indics.at(i)->setPixmap(pagesSysteme_indic(p.Indic[size_t(i)]));
    // The full text, password included, is kept for reading the SSL settings below; only the
    // masked form goes to the screen.
    const QString texte = ReglesMySQL::ConstruireTexte(p.mysql);
    connexion->setText(Systeme::MasquerMotDePasse(texte));
    message->setText(p.MessageODBC);
    // The check of the server's certificate made before each connection, and what stays kept
    // but not applied.
    const QString ssl = Systeme::DescriptionSSL(Systeme::LireParametresMySQL(texte));
    nonAppliquees->setText(ssl);
    // Hidden when there is nothing to report, so the empty label takes no room in the group.
    nonAppliquees->setVisible(!ssl.isEmpty());
    const QString &couleur = p.couleurCheminPJ;
    chemin->setStyleSheet(couleur.isEmpty() ? QString()
                                            : QStringLiteral("color: %1;").arg(couleur));
    // The storage choice is not kept separately: it is deduced from the path of the attachments,
    // so the buttons follow whatever changes that path.
    const int option = ReglesBase::OptionDuChemin(p.valeur(QStringLiteral("ODBCcheminPJ")));
    // button() gives null for an id that is not in the group; the current choice is then left as
    // it is.
    if (QAbstractButton *o = options->button(option)) o->setChecked(true);
  });
}

}  // namespace PagesParametres
