/*
 * Builds and drives a window that edits a reference tree of activities, families and terms.
 * Charger supplies the nodes, a click copies one into the fields, and Valider or Supprimer sends
 * the field texts to the ReglesReferentiels functions, then patches the tree to match instead of
 * reloading it. Two members tie the handlers together: m_noeudCourant, the node that Supprimer
 * removes, and m_chargement, which must be true whenever code changes tree items, since each
 * change would otherwise be handled as a tick by the user. The widgets must exist before the tree
 * is loaded.
 */
#include "settings/formreferentiels.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "settings/reglesreferentiels.h"
#include "ui/controles.h"
#include "ui/dialogues.h"

namespace {

using namespace ReglesReferentiels;

// Serves as the object name, the key given to Ecrans::Enregistrer and the key given to
// DechargerPlusTard, so all of them must keep using this one constant.
const QString kFormRefNom = QStringLiteral("FormReferentiels");
const QColor kFormRefCouleurGroupe(112, 112, 187);
const QColor kFormRefCouleurTerme(128, 128, 255);
// Marks nodes added by ActionAjouter_Click. The next ChargerReferentiel rebuilds them in the
// ordinary group and term colours.
const QColor kFormRefCouleurAjout(0, 128, 0);
const QString kFormRefVert = QStringLiteral("background: rgb(192,255,192);");
const QString kFormRefBlanc = QStringLiteral("background: white;");
// Item data role, on column 0, that holds the node's key. Lookups compare this key and not the
// visible text, which may differ from it.
constexpr int kFormRefCle = Qt::UserRole;

// A QPointer goes back to null by itself when the form is destroyed, so Instance() then returns
// null instead of a dangling pointer.
QPointer<FormReferentiels> g_formRefInstance;

const QStringList &formRef_zones() {
  static const QStringList z = {
      QStringLiteral("Age"),      QStringLiteral("Compétences"), QStringLiteral("Divers"),
      QStringLiteral("Email"),    QStringLiteral("Etudes"),      QStringLiteral("Expériences"),
      QStringLiteral("Fonction"), QStringLiteral("Formations"),  QStringLiteral("Langues"),
      QStringLiteral("Remarques")};
  return z;
}

// On a combo that isn't editable, a text missing from the list gives findText -1, which clears the
// selection.
void formRef_fixerTexte(QComboBox *c, const QString &t) {
  if (c->isEditable())
    c->setEditText(t);
  else
    c->setCurrentIndex(c->findText(t));
}

QLabel *formRef_legende(const QString &texte, QWidget *parent) {
  auto *l = new QLabel(texte, parent);
  l->setStyleSheet(QStringLiteral("color: #0055A0;"));
  return l;
}

}  // namespace

// Returns a reference to a shared function object, so a caller can replace the prompt for the
// whole program. The default looks up Instance() at the time of the call, not when the static is
// built. An empty function is allowed: Label2_DblClick then acts as if nothing had been entered.
FormReferentiels::Saisie &FormReferentiels::saisieMot() {
  static Saisie s = [](const QString &invite) {
    return Dialogues::SaisirTexte(FormReferentiels::Instance(), QString(), invite);
  };
  return s;
}

FormReferentiels *FormReferentiels::Instance() {
  return g_formRefInstance.data();
}

FormReferentiels::FormReferentiels(QWidget *parent) : QWidget(parent) {
  g_formRefInstance = this;
  setObjectName(kFormRefNom);
  setWindowTitle(QStringLiteral("Référentiels de données"));
  // A tool window of its own: no task bar entry, no minimise or maximise box.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Closing only hides the widget; closeEvent decides whether the form is to be unloaded.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFixedSize(820, 560);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(QStringLiteral("#E0EAFF")));
  setPalette(pal);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(9);
  setFont(f);
  Systeme::InitFeuille(this);
  // Must come before ChargerReferentiel, which writes straight into Listcol, CFD and Activite.
  construire();
  ChargerReferentiel();
}

void FormReferentiels::construire() {
  auto *racine = new QVBoxLayout(this);
  racine->setContentsMargins(10, 10, 10, 6);
  racine->setSpacing(6);
  auto *corps = new QHBoxLayout;
  corps->setSpacing(12);
  racine->addLayout(corps, 1);

  // The tree and the search word.
  auto *gauche = new QVBoxLayout;
  Listcol = new QTreeWidget(this);
  Listcol->setObjectName(QStringLiteral("Listcol"));
  Listcol->setHeaderHidden(true);
  Listcol->setColumnCount(1);
  Listcol->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Listcol->setFixedWidth(340);
  gauche->addWidget(Listcol, 1);
  auto *recherche = new QHBoxLayout;
  MotAChercher = new QLineEdit(this);
  MotAChercher->setObjectName(QStringLiteral("MotAChercher"));
  auto *loupe = new QLabel(this);
  loupe->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
  loupe->setObjectName(QStringLiteral("RechercherTerme"));
  loupe->setToolTip(QStringLiteral("Recherche un terme"));
  recherche->addWidget(MotAChercher, 1);
  recherche->addWidget(loupe);
  gauche->addLayout(recherche);
  corps->addLayout(gauche);

  // The fields of a term.
  auto *droite = new QVBoxLayout;
  droite->setSpacing(4);
  auto *grille = new QGridLayout;
  grille->setHorizontalSpacing(8);
  grille->setVerticalSpacing(4);
  Activite = new QComboBox(this);
  Activite->setObjectName(QStringLiteral("Activité"));
  Activite->setEditable(true);
  // Text typed and confirmed with Enter stays in the edit field without being added to the list.
  Activite->setInsertPolicy(QComboBox::NoInsert);
  CFD = new QComboBox(this);
  CFD->setObjectName(QStringLiteral("CFD"));
  CFD->setEditable(true);
  CFD->setInsertPolicy(QComboBox::NoInsert);
  Zone = new QComboBox(this);
  Zone->setObjectName(QStringLiteral("Zone"));
  Zone->setEditable(true);
  Zone->setInsertPolicy(QComboBox::NoInsert);
  Zone->addItems(formRef_zones());
  // Filling an empty combo selects its first entry, so the text is blanked to start with no field
  // chosen.
  Zone->setEditText(QString());
  CTD = new QLineEdit(this);
  CTD->setObjectName(QStringLiteral("CTD"));
  grille->addWidget(formRef_legende(QStringLiteral("Secteur d'activité"), this), 0, 0);
  grille->addWidget(Activite, 0, 1);
  grille->addWidget(formRef_legende(QStringLiteral("Famille de données"), this), 1, 0);
  grille->addWidget(CFD, 1, 1);
  grille->addWidget(formRef_legende(QStringLiteral("Champ de recherche dans le CV"), this), 2, 0);
  grille->addWidget(Zone, 2, 1);
  grille->addWidget(formRef_legende(QStringLiteral("Entité, nom principal de désignation"), this),
                    3, 0);
  grille->addWidget(CTD, 3, 1);
  grille->setColumnStretch(1, 1);
  droite->addLayout(grille);
  droite->addSpacing(6);
  auto *entete = formRef_legende(QStringLiteral("Données sélectives"), this);
  entete->setObjectName(QStringLiteral("Label1_10"));
  entete->setStyleSheet(QStringLiteral("color: #0055A0; font-weight: bold;"));
  droite->addWidget(entete);
  auto *lignes = new QGridLayout;
  lignes->setVerticalSpacing(2);
  // Label i and edit i share one index, which eventFilter hands to the handlers. The index runs
  // from 0 to 9 while the label shows 1 to 10.
  for (int i = 0; i < 10; ++i) {
    auto *l = new QLabel(QString::number(i + 1), this);
    l->setObjectName(QStringLiteral("Label1_%1").arg(i));
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(26, 20);
    l->setStyleSheet(kFormRefBlanc);
    // QLabel has no click signal, so clicks on the numbers are picked up in eventFilter.
    l->installEventFilter(this);
    Label1[size_t(i)] = l;
    auto *t = new QLineEdit(this);
    t->setObjectName(QStringLiteral("Slct%1").arg(i));
    t->installEventFilter(this);
    Slct[size_t(i)] = t;
    lignes->addWidget(l, i, 0);
    lignes->addWidget(t, i, 1);
  }
  droite->addLayout(lignes);
  droite->addStretch(1);
  auto *boutons = new QHBoxLayout;
  boutons->addStretch(1);
  ActionSupprimer = new BoutonZel(QStringLiteral("Supprimer"), this);
  ActionSupprimer->setObjectName(QStringLiteral("ActionSupprimer"));
  ActionSupprimer->setFixedSize(120, 24);
  ActionAjouter = new BoutonZel(QStringLiteral("Valider"), this);
  ActionAjouter->setObjectName(QStringLiteral("ActionAjouter"));
  ActionAjouter->setFixedSize(120, 24);
  boutons->addWidget(ActionSupprimer);
  boutons->addWidget(ActionAjouter);
  droite->addLayout(boutons);
  corps->addLayout(droite, 1);

  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setFixedHeight(14);
  Label2->setAutoFillBackground(true);
  Label2->setStyleSheet(QStringLiteral("background: white;"));
  Label2->installEventFilter(this);
  racine->addWidget(Label2);

  connect(Listcol, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem *n) { Listcol_NodeClick(n); });
  // itemChanged fires for changes of text, data, colour or tick, made by code as well as by the
  // user. Without the m_chargement test, filling the tree would call Activer for terms that nobody
  // touched.
  connect(Listcol, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *n, int) {
    if (!m_chargement) Listcol_NodeCheck(n);
  });
  connect(CFD, &QComboBox::activated, this, [this] { CFD_Click(); });
  CFD->lineEdit()->installEventFilter(this);
  // textEdited, unlike textChanged, stays silent on setText. This lets montrerNoeud fill CTD
  // without CTD_Change wiping the synonym lines.
  connect(CTD, &QLineEdit::textEdited, this, [this] { CTD_Change(); });
  connect(MotAChercher, &QLineEdit::returnPressed, this, [this] { ChercherMot(); });
  connect(ActionAjouter, &BoutonZel::Click, this, [this] { ActionAjouter_Click(); });
  connect(ActionSupprimer, &BoutonZel::Click, this, [this] { ActionSupprimer_Click(); });
}

void FormReferentiels::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // Placement happens on the first show only, so a window the user has moved keeps its position
  // when shown again.
  if (m_place) return;
  m_place = true;
  // Centred on the main window.
  if (QWidget *p = Systeme::FenetrePrincipale()) {
    // Half of each size is used to align the centres: a main window at left 100 and 1000 wide puts
    // this 820 wide form at 100 + 500 - 410 = 190.
    const QRect g = p->frameGeometry();
    move(g.left() + g.width() / 2 - width() / 2, g.top() + g.height() / 2 - height() / 2);
  }
}

void FormReferentiels::closeEvent(QCloseEvent *e) {
  if (Editions::Fermeture(this, e)) Ecrans::DechargerPlusTard(kFormRefNom, this);
}

// Returning true consumes the event, as for the double click on Label2 and the click on a number.
// Key events are only observed and go on to the edit field, which still has to process them.
bool FormReferentiels::eventFilter(QObject *o, QEvent *e) {
  if (o == Label2 && e->type() == QEvent::MouseButtonDblClick) {
    Label2_DblClick();
    return true;
  }
  if (CFD && o == CFD->lineEdit() && e->type() == QEvent::KeyPress) verrouillerZone(false);
  for (int i = 0; i < 10; ++i) {
    if (o == Label1[size_t(i)] && e->type() == QEvent::MouseButtonRelease) {
      Label1_Click(i);
      return true;
    }
    if (o == Slct[size_t(i)] && e->type() == QEvent::KeyRelease) Slct_KeyUp(i);
  }
  return QWidget::eventFilter(o, e);
}

// --- the tree ----------------------------------------------------------------------------------

QList<QTreeWidgetItem *> FormReferentiels::tousLesNoeuds() const {
  QList<QTreeWidgetItem *> l;
  // A std::function is used because the lambda has to call itself by name.
  std::function<void(QTreeWidgetItem *)> parcourir = [&](QTreeWidgetItem *n) {
    l << n;
    for (int i = 0; i < n->childCount(); ++i) parcourir(n->child(i));
  };
  for (int i = 0; i < Listcol->topLevelItemCount(); ++i) parcourir(Listcol->topLevelItem(i));
  return l;
}

// Exact, case-sensitive comparison of keys over the whole tree. Returns the first match, or null
// if there is none.
QTreeWidgetItem *FormReferentiels::trouver(const QString &cle) const {
  for (QTreeWidgetItem *n : tousLesNoeuds())
    if (n->data(0, kFormRefCle).toString() == cle) return n;
  return nullptr;
}

// The item is attached to the tree as soon as it is constructed, so every setter below emits
// itemChanged. Callers must hold m_chargement true. A null parent makes a top-level node, and the
// tree owns the result.
QTreeWidgetItem *FormReferentiels::ajouterNoeud(const QString &cle, const QString &texte,
                                                QTreeWidgetItem *parent, const QColor &couleur) {
  auto *n = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Listcol);
  n->setText(0, texte);
  n->setData(0, kFormRefCle, cle);
  n->setFlags((n->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
  n->setCheckState(0, Qt::Unchecked);
  n->setForeground(0, couleur);
  return n;
}

// Rebuilds the tree and both lists from Charger, dropping whatever the fields for activity and
// family held.
void FormReferentiels::ChargerReferentiel() {
  m_chargement = true;
  Listcol->clear();
  // clear() has just deleted the items, so the old pointer must not survive.
  m_noeudCourant = nullptr;
  CFD->clear();
  Activite->clear();
  const Arbre a = Charger();
  QHash<QString, QTreeWidgetItem *> parCle;
  for (const Noeud &n : a.noeuds) {
    // A parent has to come before its children in a.noeuds: a key not met yet yields null here,
    // and the node would land at the top level.
    QTreeWidgetItem *parent = n.parent.isEmpty() ? nullptr : parCle.value(n.parent);
    QTreeWidgetItem *item = ajouterNoeud(
        n.cle, n.texte, parent,
        n.niveau == Niveau::Terme ? kFormRefCouleurTerme : kFormRefCouleurGroupe);
    item->setCheckState(0, n.coche ? Qt::Checked : Qt::Unchecked);
    parCle.insert(n.cle, item);
  }
  Activite->addItems(a.activites);
  QStringList familles = a.familles;
  familles.sort(Qt::CaseInsensitive);
  CFD->addItems(familles);
  // As with Zone, adding the items has selected the first one; both fields are blanked again
  // before marquerLu.
  Activite->setEditText(QString());
  CFD->setEditText(QString());
  m_chargement = false;
  marquerLu();
}

// Flattens the fields into one string that can be compared. The 0x1F separator keeps the field
// borders visible: "ab" then "c" gives a different result from "a" then "bc".
QString FormReferentiels::saisie() const {
  QStringList t{Activite->currentText(), CFD->currentText(), Zone->currentText(), CTD->text()};
  for (const QLineEdit *e : Slct) t << e->text();
  return t.join(QChar(0x1F));
}

// ActionAjouter_Click returns nothing, so its outcome comes back through m_valide. The flag is
// lowered first and raised only on Issue::Enregistree; a refused entry or a request to close
// therefore yields false.
bool FormReferentiels::EnregistrerEdition() {
  m_valide = false;
  ActionAjouter_Click();
  return m_valide;
}

// Opens the branches that lead to nodes starting with the typed word, after normalising both
// sides. An empty word just collapses the tree. Nothing is selected, so the fields and the current
// node stay as they are.
void FormReferentiels::ChercherMot() {
  Listcol->collapseAll();
  const QString mot = MotAChercher->text();
  if (mot.isEmpty()) return;
  const QString cle = TraitementChaines::NormaliserChaine(mot);
  for (QTreeWidgetItem *n : tousLesNoeuds()) {
    if (!TraitementChaines::NormaliserChaine(n->text(0)).startsWith(cle)) continue;
    if (QTreeWidgetItem *p = n->parent()) {
      p->setExpanded(true);
      // Two levels up are enough for a term: its family, then its activity.
      if (QTreeWidgetItem *g = p->parent()) g->setExpanded(true);
    }
  }
}

// --- the fields --------------------------------------------------------------------------------

void FormReferentiels::marquer(int index, bool vert) {
  QLabel *l = Label1[size_t(index)];
  l->setText(QString::number(index + 1));
  l->setStyleSheet(vert ? kFormRefVert : kFormRefBlanc);
}

void FormReferentiels::viderLignes() {
  for (int i = 0; i < 10; ++i) {
    Slct[size_t(i)]->clear();
    marquer(i, false);
  }
}

void FormReferentiels::verrouillerZone(bool verrou) {
  Zone->setEnabled(!verrou);
}

// Runs when the user picks a family from the list, not when code sets the text. A family for which
// ChampDeFamille finds a field imposes it, and Zone is locked on that value; otherwise Zone is
// emptied and left open.
void FormReferentiels::CFD_Click() {
  QString champ;
  if (ChampDeFamille(CFD->currentText(), &champ)) {
    Zone->setEditText(champ);
    verrouillerZone(true);
  } else {
    Zone->setEditText(QString());
    verrouillerZone(false);
  }
}

void FormReferentiels::CTD_Change() {
  Slct[0]->setText(CTD->text());
  for (int i = 1; i < 10; ++i) Slct[size_t(i)]->clear();
  for (int i = 0; i < 10; ++i) marquer(i, i == 0 && !CTD->text().isEmpty());
}

// The green mark is visual only: ActionAjouter_Click sends the text of the lines, not their
// colour.
void FormReferentiels::Label1_Click(int index) {
  if (index >= 0 && index < 10) marquer(index, true);
}

void FormReferentiels::Slct_KeyUp(int index) {
  if (index >= 0 && index < 10) Label1[size_t(index)]->setStyleSheet(kFormRefVert);
}

// If Conclure returns false, the fields and m_noeudCourant stay on the previous node. Clicking the
// current node again skips that question and reloads its values.
void FormReferentiels::Listcol_NodeClick(QTreeWidgetItem *noeud) {
  if (!noeud) return;
  // The term being typed is settled before another node fills the fields.
  if (noeud != m_noeudCourant && !Editions::Conclure(this)) return;
  montrerNoeud(noeud);
  marquerLu();
}

// Fills the fields according to the node's place in the tree. A node with children is an activity
// if it has no parent, else a family. For a term, the texts of the parent and grandparent give the
// family and the activity.
void FormReferentiels::montrerNoeud(QTreeWidgetItem *noeud) {
  m_noeudCourant = noeud;
  if (noeud->childCount() > 0) {
    CTD->clear();
    Zone->setEditText(QString());
    viderLignes();
    CFD->setEditText(noeud->text(0));
    if (QTreeWidgetItem *p = noeud->parent()) {
      formRef_fixerTexte(Activite, p->text(0));
      QString zone;
      if (Visuel(noeud->text(0), &zone)) Zone->setEditText(zone);
    } else {
      // A top-level node is an activity, so its text belongs in Activite and the family set just
      // above is withdrawn.
      CFD->setEditText(QString());
      formRef_fixerTexte(Activite, noeud->text(0));
    }
    return;
  }
  // A term (or a node left without children).
  CFD->setEditText(QString());
  CTD->clear();
  QTreeWidgetItem *p = noeud->parent();
  QTreeWidgetItem *g = p ? p->parent() : nullptr;
  formRef_fixerTexte(Activite, g ? g->text(0) : QString());
  Zone->setEditText(QString());
  viderLignes();
  CFD->setEditText(p ? p->text(0) : QString());
  if (!CFD->currentText().isEmpty())
    CTD->setText(TermeDuTexte(noeud->text(0)));
  else
    CFD->setEditText(noeud->text(0));
  QString champ;
  QStringList synonymes;
  // LireTerme takes its family and entity from the fields, so CFD and CTD must be filled before
  // this call.
  if (LireTerme(CFD->currentText(), CTD->text(), &champ, &synonymes)) {
    Zone->setEditText(champ);
    for (int i = 0; i < 10; ++i) {
      const bool present = i < synonymes.size();
      Slct[size_t(i)]->setText(present ? synonymes.at(i) : QString());
      marquer(i, present);
    }
  }
  verrouillerZone(true);
}

// Carries a tick to storage, and from a group down to everything below it. Nodes above the ticked
// one keep their own state.
void FormReferentiels::Listcol_NodeCheck(QTreeWidgetItem *noeud) {
  if (!noeud) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_noeudCourant = nullptr;
  const bool coche = noeud->checkState(0) == Qt::Checked;
  auto ecrire = [coche](QTreeWidgetItem *terme) {
    QTreeWidgetItem *p = terme->parent();
    QTreeWidgetItem *g = p ? p->parent() : nullptr;
    // Only a node with a grandparent is a term. Activities and families have no call to Activer of
    // their own.
    if (!g) return;
    Activer(g->text(0), p->text(0), TermeDuTexte(terme->text(0)), coche);
  };
  if (noeud->childCount() == 0) {
    ecrire(noeud);
  } else {
    m_noeudCourant = noeud;
    const QString cle = noeud->data(0, kFormRefCle).toString();
    // setCheckState below emits itemChanged; without this flag each child would re-enter this
    // method and be written again.
    m_chargement = true;
    for (QTreeWidgetItem *n : tousLesNoeuds()) {
      QTreeWidgetItem *p = n->parent();
      QTreeWidgetItem *g = p ? p->parent() : nullptr;
      // Looks one and two levels up. Ticking an activity reaches its families through p and their
      // terms through g; ticking a family reaches its terms through p.
      const bool dessous = (p && p->data(0, kFormRefCle).toString() == cle) ||
                           (g && g->data(0, kFormRefCle).toString() == cle);
      if (!dessous) continue;
      n->setCheckState(0, coche ? Qt::Checked : Qt::Unchecked);
      if (g) ecrire(n);
    }
    m_chargement = false;
    Listcol->update();
  }
  QApplication::restoreOverrideCursor();
}

// Saves the fields, then adds the missing nodes to the tree by hand, so that its expanded branches
// and the current node are kept.
void FormReferentiels::ActionAjouter_Click() {
  Fiche f;
  f.activite = Activite->currentText();
  f.famille = CFD->currentText();
  f.zone = Zone->currentText();
  f.entite = CTD->text();
  for (QLineEdit *t : Slct) f.synonymes << t->text();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const Systeme::AvisValeur<Issue> enregistree = Enregistrer(f);
  Systeme::Afficher(enregistree.avis);
  QApplication::restoreOverrideCursor();
  const Issue issue = enregistree.valeur;
  if (issue == Issue::Fermer) {
    Ecrans::DechargerPlusTard(kFormRefNom, this);
    return;
  }
  // Any other outcome leaves the fields as typed, so the user can correct them, and m_valide is
  // not raised.
  if (issue != Issue::Enregistree) return;
  m_valide = true;
  marquerLu();
  // The new nodes, each only when its key is not in the tree yet.
  m_chargement = true;
  QTreeWidgetItem *activite = trouver(f.activite);
  if (!activite) {
    // The label is in capitals but the key keeps the text as typed, which is what trouver looks
    // for next time.
    activite = ajouterNoeud(f.activite, f.activite.toUpper(), nullptr, kFormRefCouleurAjout);
    activite->setCheckState(0, Qt::Checked);
  }
  const QString cleFamille = CleFamille(f.famille, f.activite);
  QTreeWidgetItem *famille = trouver(cleFamille);
  if (!famille) {
    famille = ajouterNoeud(cleFamille, f.famille, activite, kFormRefCouleurAjout);
    famille->setCheckState(0, Qt::Checked);
  }
  // The term key is built on the family key, itself made from family and activity, so the three
  // levels have to be handled in this order.
  const QString cleTerme = CleTerme(cleFamille, f.entite);
  if (!trouver(cleTerme)) {
    QTreeWidgetItem *t = ajouterNoeud(cleTerme, f.entite, famille, kFormRefCouleurAjout);
    t->setCheckState(0, Qt::Checked);
  }
  m_chargement = false;
}

// The fields decide the extent: with an entity, that term is removed; with a family alone, the
// whole family goes. Either way the user must confirm, which is reply 1.
void FormReferentiels::ActionSupprimer_Click() {
  if (!m_noeudCourant || m_noeudCourant->text(0).isEmpty()) {
    Systeme::AfficherMessage(
        QStringLiteral("Veuillez sélectionner une occurence à supprimer dans le référentiel de "
                       "données"));
    return;
  }
  const QString entite = CTD->text();
  const QString famille = CFD->currentText();
  const QString activite = Activite->currentText();
  // Reached for an activity node, for instance, since montrerNoeud leaves both of these fields
  // empty for it. A whole activity is not deleted from here.
  if (entite.isEmpty() && famille.isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral("Veuillez Sélectionner une entité à supprimer"));
    return;
  }
  int n = -1;
  if (entite.isEmpty()) {
    if (Systeme::AfficherMessage(QStringLiteral("Confirmez-vous la suppression de toutes les "
                                                "occurrences de cette famille de données ?"),
                                 true) != 1)
      return;
    n = SupprimerFamille(famille, activite);
  } else {
    if (Systeme::AfficherMessage(QStringLiteral("Confirmez-vous la suppression de cette entité ?"),
                                 true) != 1)
      return;
    n = SupprimerTerme(famille, entite, activite);
  }
  // A negative count, which is also the starting value, leaves the tree and the fields untouched.
  // Zero still removes the node.
  if (n < 0) return;
  // Deleting the item also detaches it from the tree and deletes its children, so the pointer is
  // reset at once.
  delete m_noeudCourant;
  m_noeudCourant = nullptr;
  CTD->clear();
  viderLignes();
  marquerLu();
}

// Opens the nodes whose text equals the value, accents aside, and collapses the others. With
// "Strict" as second argument, only ticked nodes count and the fields are left alone. The returned
// QVariant is always invalid.
QVariant FormReferentiels::SelectionFamille(const QVariant &valeur, const QVariant &valeur2) {
  const QString v = valeur.toString();
  const bool strict = valeur2.toString() == QLatin1String("Strict");
  const QString cherche = TraitementChaines::SansAccents(v);
  for (QTreeWidgetItem *n : tousLesNoeuds()) {
    // Parents are visited before their children, so a parent collapsed here can still be reopened
    // by a matching child later in the loop.
    n->setExpanded(false);
    if (TraitementChaines::SansAccents(n->text(0)) != cherche) continue;
    if (strict && n->checkState(0) != Qt::Checked) continue;
    n->setExpanded(true);
    if (QTreeWidgetItem *p = n->parent()) p->setExpanded(true);
    if (!strict) {
      CFD->setEditText(v);
      QString zone, metier;
      if (Visuel(v, &zone, &metier)) {
        Zone->setEditText(zone);
        formRef_fixerTexte(Activite, metier);
      }
    }
  }
  return QVariant();
}

void FormReferentiels::Label2_DblClick() {
  const QString saisie =
      saisieMot() ? saisieMot()(QStringLiteral("Veuillezé saisir le mot à réindexer")) : QString();
  if (saisie.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The callback asks whether to erase a word that is already referenced. Override cursors form a
  // stack, so it removes the wait cursor for the question and puts one back before returning,
  // which keeps the final restore balanced.
  Systeme::Afficher(ReconstruireMot(saisie, [] {
                      QApplication::restoreOverrideCursor();
                      const bool ok =
                          Systeme::AfficherMessage(
                              QStringLiteral("Ce mot est déjà référencé, l'effacer ?"), true) == 1;
                      QApplication::setOverrideCursor(Qt::WaitCursor);
                      return ok;
                    }).avis);
  QApplication::restoreOverrideCursor();
}

namespace Parametrage {

// Registers a factory, so no form is built at this point. The form is created without a parent.
void EnregistrerReferentiels() {
  Ecrans::Enregistrer(kFormRefNom, [] { return new FormReferentiels; });
}

}  // namespace Parametrage
