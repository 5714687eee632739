/*
 * Builds and runs the window in which a user picks, edits, adds and deletes process definitions. A
 * choice in ListeProcessus is read with LireDefinition and spread over the fields by afficher; the
 * way back goes through Saisie, VerifierSaisie and EnregistrerDefinition. The fields hold the
 * edited state, while m_num tells which process it belongs to, m_ligne which slot the shared drop
 * lists write into, and m_lue what counts as unsaved. construire has to run first, because it
 * creates the controls and fills the two lists in which IndexDeclencheur and IndexTache look
 * labels up. Loads and successful saves end with marquerLu, so that only later changes count as
 * edits.
 */
#include "processes/formprocessus.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/echececriture.h"
#include "data/processus.h"
#include "ui/controles.h"

using namespace ModProcessus;

namespace {

// Within a 1024-pixel screen, its frame included.
constexpr int kLargeurFormProcessus = 1005;
// The list of processes, and the left edge of the definition beside it.
constexpr int kLargeurListeProcessus = 140;
// Margin, list and gap give 10 + 140 + 10 = 160. The group boxes are 835 wide, so they end at 995
// and leave 10 pixels at the right of the 1005-pixel window.
constexpr int kGaucheDefinition = 10 + kLargeurListeProcessus + 10;
constexpr int kHauteurFormProcessus = 640;
// The task rows start at 66 in their group, so the last of the eleven starts at 66 + 10 * 32 = 386
// and ends at 410, within the group's 438. A larger step or more slots must keep to that height.
constexpr int kPasLigneFormProcessus = 32;

// x and y are relative to the given parent, so a label in a group box is placed from the group's
// corner and not the window's.
QLabel *formProcessus_etiquette(const QString &texte, QWidget *parent, int x, int y, int l = 300) {
  auto *e = new QLabel(texte, parent);
  e->setGeometry(x, y, l, 18);
  return e;
}

QToolButton *formProcessus_bouton(QWidget *parent, const char *nom, int x, int y,
                                  Qt::ArrowType fleche = Qt::DownArrow) {
  auto *b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(nom));
  b->setArrowType(fleche);
  // Without focus, a click on the arrow leaves it on the open list. The list would otherwise be
  // hidden by eventFilter on FocusOut before the click handler tests isVisible, and the second
  // click would open it again instead of closing it.
  b->setFocusPolicy(Qt::NoFocus);
  b->setGeometry(x, y, 24, 24);
  return b;
}

QListWidget *formProcessus_liste(QWidget *parent, const char *nom) {
  auto *l = new QListWidget(parent);
  l->setObjectName(QString::fromLatin1(nom));
  l->hide();
  return l;
}

}  // namespace

// Qt::Window makes it a window of its own even with a parent. construire comes before initialiser,
// which writes into the controls through pointers that are null until then.
FormProcessus::FormProcessus(QWidget *parent) : QWidget(parent, Qt::Window) {
  setObjectName(Nom());
  setWindowTitle(
      Systeme::Libelle(QStringLiteral("Définition des processus automatiques d'enchaînement de "
                                      "tâches")));
  setFixedSize(kLargeurFormProcessus, kHauteurFormProcessus);
  construire();
  initialiser();
  ListerProcessus();
}

// The controls are children of the window or of its group boxes, so Qt deletes them with it and
// the member pointers own nothing.
FormProcessus::~FormProcessus() = default;

void FormProcessus::construire() {
  formProcessus_etiquette(QStringLiteral("Processus existants"), this, 10, 10,
                          kLargeurListeProcessus);
  ListeProcessus = new QListWidget(this);
  ListeProcessus->setObjectName(QStringLiteral("ListeProcessus"));
  ListeProcessus->setGeometry(10, 30, kLargeurListeProcessus, 600);
  connect(ListeProcessus, &QListWidget::itemClicked, this, [this] { ListeProcessus_Click(); });
  // itemActivated adds the keyboard: Enter on a line shows the process as a click does.
  connect(ListeProcessus, &QListWidget::itemActivated, this, [this] { ListeProcessus_Click(); });

  formProcessus_etiquette(QStringLiteral("Description du processus"), this, kGaucheDefinition, 10);
  Description = new QLineEdit(this);
  Description->setObjectName(QStringLiteral("Description"));
  Description->setGeometry(kGaucheDefinition, 30, 480, 24);
  Actif = new QCheckBox(QStringLiteral("Actif"), this);
  Actif->setObjectName(QStringLiteral("Actif"));
  Actif->setGeometry(kGaucheDefinition + 505, 30, 70, 24);
  Confirmation = new QCheckBox(QStringLiteral("Confirmation manuelle"), this);
  Confirmation->setObjectName(QStringLiteral("Confirmation"));
  Confirmation->setGeometry(kGaucheDefinition + 585, 30, 200, 24);

  auto *declenche = new QGroupBox(QStringLiteral("Elément déclencheur"), this);
  declenche->setGeometry(kGaucheDefinition, 64, 835, 80);
  formProcessus_etiquette(QStringLiteral("Type d'évènement jour J"), declenche, 10, 24);
  Declencheur = new QLineEdit(declenche);
  Declencheur->setObjectName(QStringLiteral("Declencheur"));
  Declencheur->setGeometry(10, 44, 390, 24);
  Image1 = formProcessus_bouton(declenche, "Image1", 402, 44);
  connect(Image1, &QToolButton::clicked, this, [this] { Image1_Click(); });
  formProcessus_etiquette(QStringLiteral("Paramètre"), declenche, 440, 24);
  ParamDeclencheur = new QLineEdit(declenche);
  ParamDeclencheur->setObjectName(QStringLiteral("ParamDeclencheur"));
  ParamDeclencheur->setGeometry(440, 44, 330, 24);
  Image4 = formProcessus_bouton(declenche, "Image4", 772, 44);
  connect(Image4, &QToolButton::clicked, this, [this] { Image4_Click(); });

  auto *taches = new QGroupBox(QStringLiteral("Opérations subordonnées"), this);
  taches->setGeometry(kGaucheDefinition, 152, 835, 438);
  auto *note = formProcessus_etiquette(
      QStringLiteral("Les tâches subordonnées s'appliqueront sur la société concernée dès "
                     "l'apparition de cet évènement"),
      taches, 10, 22, 815);
  note->setStyleSheet(QStringLiteral("color: #1f3f8f;"));
  formProcessus_etiquette(QStringLiteral("J+"), taches, 10, 46, 45);
  formProcessus_etiquette(QStringLiteral("Tâche automatique à exécuter"), taches, 65, 46);
  formProcessus_etiquette(QStringLiteral("Paramètre 1"), taches, 380, 46, 220);
  formProcessus_etiquette(QStringLiteral("Paramètre 2"), taches, 635, 46, 160);
  // One row per slot, at the same index in every array. The handlers get the slot from the
  // captured i and not from the object name, which the arrow and X buttons share from row to row.
  for (int i = 0; i < kNbTaches; ++i) {
    const int y = 66 + i * kPasLigneFormProcessus;
    const QString n = QString::number(i);
    JPlus[i] = new QLineEdit(taches);
    JPlus[i]->setObjectName(QStringLiteral("JPlus") + n);
    JPlus[i]->setGeometry(10, y, 45, 24);
    TacheSub[i] = new QLineEdit(taches);
    TacheSub[i]->setObjectName(QStringLiteral("TacheSub") + n);
    TacheSub[i]->setGeometry(65, y, 280, 24);
    Image2[i] = formProcessus_bouton(taches, "Image2", 347, y);
    ParamTacheSub[i] = new QLineEdit(taches);
    ParamTacheSub[i]->setObjectName(QStringLiteral("ParamTacheSub") + n);
    ParamTacheSub[i]->setGeometry(380, y, 220, 24);
    // Lets eventFilter see the focus reach this field, to bring Image3 up to date with a task
    // label that may have been typed by hand.
    ParamTacheSub[i]->installEventFilter(this);
    Image3[i] = formProcessus_bouton(taches, "Image3", 602, y);
    ParamT2[i] = new QLineEdit(taches);
    ParamT2[i]->setObjectName(QStringLiteral("ParamT2") + n);
    ParamT2[i]->setGeometry(635, y, 160, 24);
    Suppr[i] = formProcessus_bouton(taches, "Suppr", 800, y, Qt::NoArrow);
    Suppr[i]->setText(QStringLiteral("X"));
    Suppr[i]->setToolTip(QStringLiteral("Supprimer cette tâche"));
    connect(Image2[i], &QToolButton::clicked, this, [this, i] { Image2_Click(i); });
    connect(Image3[i], &QToolButton::clicked, this, [this, i] { Image3_Click(i); });
    connect(Suppr[i], &QToolButton::clicked, this, [this, i] { Suppr_Click(i); });
  }

  // Each entry pairs the member to fill with its label, also used as object name, and its handler;
  // the loop creates the buttons from left to right in this order.
  const struct {
    BoutonZel **bouton;
    const char *libelle;
    void (FormProcessus::*action)();
  } boutons[] = {{&Nouveau, "Nouveau", &FormProcessus::Nouveau_Click},
                 {&Valider, "Valider", &FormProcessus::Valider_Click},
                 {&Supprimer, "Supprimer", &FormProcessus::Supprimer_Click},
                 {&Fermer, "Fermer", &FormProcessus::Fermer_Click}};
  // Sets the row against the right margin: 1005 - 10 - 480 + 10 = 525, the last + 10 making up for
  // the gap no button needs after the fourth. The buttons start at 525, 645, 765 and 885, and the
  // last ends at 995.
  int x = kLargeurFormProcessus - 10 - 4 * 120 + 10;
  for (const auto &b : boutons) {
    *b.bouton = new BoutonZel(QString::fromLatin1(b.libelle), this);
    (*b.bouton)->setObjectName(QString::fromLatin1(b.libelle));
    (*b.bouton)->setGeometry(x, 598, 110, 32);
    connect(*b.bouton, &BoutonZel::Click, this, b.action);
    x += 120;
  }

  // The drop lists lie over the other controls, hidden until dropped.
  ListeDeclencheurs = formProcessus_liste(this, "ListeDeclencheurs");
  // The qualifier is needed: inside the class, ListeDeclencheurs alone means the list widget,
  // which hides the function of that name. The order of the labels matters too, as a label's
  // position is the trigger index handed to the rules.
  ListeDeclencheurs->addItems(ModProcessus::ListeDeclencheurs());
  ListeParam0 = formProcessus_liste(this, "ListeParam0");
  ListeTaches = formProcessus_liste(this, "ListeTaches");
  ListeTaches->addItems(ModProcessus::ListeTaches());
  ListeParam = formProcessus_liste(this, "ListeParam");
  for (QListWidget *l : {ListeDeclencheurs, ListeTaches, ListeParam}) l->installEventFilter(this);
  connect(ListeDeclencheurs, &QListWidget::itemClicked, this,
          [this] { ListeDeclencheurs_Click(); });
  connect(ListeParam0, &QListWidget::itemClicked, this, [this] { ListeParam0_Click(); });
  connect(ListeTaches, &QListWidget::itemClicked, this, [this] { ListeTaches_Click(); });
  connect(ListeParam, &QListWidget::itemClicked, this, [this] { ListeParam_Click(); });
}

// Puts the window in the state of a new process, at construction and after a deletion. The text
// fields are emptied before marquerLu takes the print, so the blank form does not count as an
// edit.
void FormProcessus::initialiser() {
  m_num = -1;
  m_ligne = 0;
  Description->clear();
  Actif->setChecked(true);
  Confirmation->setChecked(false);
  Declencheur->clear();
  ParamDeclencheur->clear();
  ParamDeclencheur->setReadOnly(false);
  for (int i = 0; i < kNbTaches; ++i) {
    JPlus[i]->clear();
    TacheSub[i]->clear();
    ParamTacheSub[i]->clear();
    ParamT2[i]->clear();
    Suppr[i]->hide();
  }
  for (QListWidget *l : {ListeDeclencheurs, ListeParam0, ListeTaches, ListeParam}) l->hide();
  Image4->hide();
  marquerLu();
}

void FormProcessus::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // Only the first show places the window; a later one leaves it where the user moved it.
  if (m_place) return;
  m_place = true;
  // In the middle of the main window.
  if (QWidget *p = Systeme::FenetrePrincipale(); p && p != this) {
    const QRect r = p->frameGeometry();
    move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
  }
}

void FormProcessus::closeEvent(QCloseEvent *e) {
  // The window is unloaded only when Fermeture agrees. The unloading is put off because the window
  // is still handling its own close event here.
  if (Editions::Fermeture(this, e)) Ecrans::DechargerPlusTard(Nom(), this);
}

// Watches without consuming: the event goes on to the base class in every case, so lists and
// fields keep their normal focus behaviour.
bool FormProcessus::eventFilter(QObject *objet, QEvent *evenement) {
  if (evenement->type() == QEvent::FocusOut &&
      (objet == ListeDeclencheurs || objet == ListeTaches || objet == ListeParam))
    static_cast<QWidget *>(objet)->hide();
  if (evenement->type() == QEvent::FocusIn)
    for (int i = 0; i < kNbTaches; ++i)
      if (objet == ParamTacheSub[i]) ParamTacheSub_GotFocus(i);
  return QWidget::eventFilter(objet, evenement);
}

// Reads the fields as they stand, with no check. The lines are assigned by index, so a new
// SaisieProcessus must already hold kNbTaches of them.
SaisieProcessus FormProcessus::Saisie() const {
  SaisieProcessus s;
  s.num = m_num;
  s.description = Description->text();
  s.actif = Actif->isChecked();
  s.confirmation = Confirmation->isChecked();
  s.declencheur = Declencheur->text();
  s.param = ParamDeclencheur->text();
  for (int i = 0; i < kNbTaches; ++i)
    s.lignes[i] = {JPlus[i]->text(), TacheSub[i]->text(), ParamTacheSub[i]->text(),
                   ParamT2[i]->text()};
  return s;
}

// lignesStockees is the number of tasks stored for the process. With 3 stored, only slots 0 to 2
// can show their X button, and only if they name a task.
void FormProcessus::afficher(const SaisieProcessus &s, int lignesStockees) {
  Description->setText(s.description);
  Actif->setChecked(s.actif);
  Confirmation->setChecked(s.confirmation);
  Declencheur->setText(s.declencheur);
  ParamDeclencheur->setText(s.param);
  m_num = s.num;
  for (int i = 0; i < kNbTaches; ++i) {
    const LigneSaisie &l = s.lignes.at(i);
    JPlus[i]->setText(l.jPlus);
    TacheSub[i]->setText(l.tache);
    ParamTacheSub[i]->setText(l.param1);
    ParamT2[i]->setText(l.param2);
    Suppr[i]->setVisible(i < lignesStockees && !l.tache.isEmpty());
    // Comes after the slot's task text is set, because majImage3 reads it from the field.
    majImage3(i);
  }
  for (QListWidget *l : {ListeDeclencheurs, ListeParam0, ListeTaches, ListeParam}) l->hide();
  reglesDeclencheur(IndexDeclencheur(s.declencheur));
  marquerLu();
}

// Image4 and the lock of the parameter follow the trigger: a parameter with a list of
// choices is only picked, the others are typed.
void FormProcessus::reglesDeclencheur(int declencheur) {
  const bool liste = ParametreEnListe(declencheur);
  Image4->setVisible(liste);
  ParamDeclencheur->setReadOnly(liste);
}

// Places a drop list under a control and above its siblings, in window coordinates, since the
// control may sit in a group box while the list belongs to the window. It does not show the list:
// the callers do.
void FormProcessus::deroulerSous(QListWidget *liste, QWidget *sous) {
  const QPoint bas = sous->mapTo(this, QPoint(0, sous->height()));
  const int largeur = qMax(260, sous->width());
  // Eight lines at most; a short list is no taller than its lines.
  const int ligne = qMax(16, liste->fontMetrics().height() + 4);
  // Room for 3 to 8 lines. With lines of 18 pixels, 2 choices get 3 * 18 = 54 and 20 choices get 8
  // * 18 = 144, plus 4 and the frame; beyond 8 the list scrolls.
  const int hauteur = 2 * liste->frameWidth() + 4 + ligne * qBound(3, int(liste->count()), 8);
  // Aligns the right edges, then keeps the list 4 pixels inside the window. For ParamTacheSub, at
  // 160 + 380 = 540 and 220 wide, a 260-pixel list starts at 540 - 260 + 220 = 500.
  int x = qMin(bas.x() - largeur + sous->width(), width() - largeur - 4);
  x = qMax(4, x);
  int y = bas.y();
  // A list that would pass the bottom opens upwards instead. Slot 10 spans 538 to 562, so eight
  // lines of 16 pixels or more would go beyond 636, and the list then ends at 538.
  if (y + hauteur > height() - 4) y = sous->mapTo(this, QPoint(0, 0)).y() - hauteur;
  liste->setGeometry(x, y, largeur, hauteur);
  liste->raise();
}

// The arrow is offered only when the slot's task takes its first parameter from a list. An empty
// or unknown task gives index -1.
void FormProcessus::majImage3(int i) {
  Image3[i]->setVisible(Param1EnListe(IndexTache(TacheSub[i]->text())));
}

// --- list and trigger ---------------------------------------------------------------------

void FormProcessus::ListerProcessus() {
  ListeProcessus->clear();
  ListeProcessus->addItems(ListerDescriptions());
}

void FormProcessus::ListeProcessus_Click() {
  QListWidgetItem *item = ListeProcessus->currentItem();
  if (!item) return;
  // The process being written is settled before another one is shown.
  if (!Editions::Conclure(this)) return;
  const std::optional<Definition> d = LireDefinition(item->text());
  // The definition is looked up by its description, so it may be gone since the list was filled;
  // the list is then read again and the fields stay as they were.
  if (!d) {
    Systeme::AfficherMessage(QStringLiteral("Impossible d'accéder à ce processus"));
    ListerProcessus();
    return;
  }
  afficher(SaisieDe(*d), int(LireTaches(d->subordonne).size()));
}

void FormProcessus::Image1_Click() {
  ListeParam0->hide();
  if (ListeDeclencheurs->isVisible()) {
    ListeDeclencheurs->hide();
    return;
  }
  deroulerSous(ListeDeclencheurs, Declencheur);
  // Widens the list from the field's 390 pixels to 420, keeping its left edge.
  ListeDeclencheurs->setGeometry(ListeDeclencheurs->x(), ListeDeclencheurs->y(),
                                 qMax(ListeDeclencheurs->width(), Declencheur->width() + 30),
                                 ListeDeclencheurs->height());
  ListeDeclencheurs->show();
  ListeDeclencheurs->setFocus();
}

void FormProcessus::ListeDeclencheurs_Click() {
  QListWidgetItem *item = ListeDeclencheurs->currentItem();
  if (!item) return;
  const QString libelle = item->text();
  Declencheur->setText(libelle);
  // The trigger's label serves as a default description; one already entered is kept.
  if (Description->text().isEmpty()) Description->setText(libelle);
  ListeDeclencheurs->hide();
  // The old parameter belonged to the previous trigger. It is cleared in code, which works even
  // when the field is read-only.
  ParamDeclencheur->clear();
  const int d = IndexDeclencheur(libelle);
  if (d == AppelIdentifie)
    JPlus[0]->setFocus();
  else
    ParamDeclencheur->setFocus();
  reglesDeclencheur(d);
}

void FormProcessus::Image4_Click() {
  if (ListeParam0->isVisible()) {
    ListeParam0->hide();
    return;
  }
  // The choices depend on the trigger, so they are built again at each opening. A message in the
  // answer stands for the list: it is shown and nothing opens.
  ListeParam0->clear();
  const ChoixParametre c = ChoixDeclencheur(IndexDeclencheur(Declencheur->text()));
  if (!c.message.isEmpty()) {
    if (IndexDeclencheur(Declencheur->text()) == AppelIdentifie)
      JPlus[0]->setFocus();
    else
      ParamDeclencheur->setFocus();
    Systeme::AfficherMessage(c.message);
    return;
  }
  ListeParam0->addItems(c.choix);
  deroulerSous(ListeParam0, ParamDeclencheur);
  ListeParam0->show();
  ListeParam0->setFocus();
}

void FormProcessus::ListeParam0_Click() {
  if (QListWidgetItem *item = ListeParam0->currentItem()) ParamDeclencheur->setText(item->text());
  ListeParam0->hide();
}

// --- task slots ---------------------------------------------------------------------------

void FormProcessus::Image2_Click(int i) {
  if (i < 0 || i >= kNbTaches) return;
  if (!LigneAutorisee(Saisie().lignes, i)) {
    Systeme::AfficherMessage(MessageConsecutif());
    // Sends the user to the slot before the refused one. This relies on LigneAutorisee accepting
    // slot 0, which has none before it.
    JPlus[i - 1]->setFocus();
    return;
  }
  // ListeTaches is shared by all the slots, so the slot is noted before the list opens:
  // ListeTaches_Click has no other way to know where to write.
  m_ligne = i;
  deroulerSous(ListeTaches, TacheSub[i]);
  if (ListeTaches->isVisible()) {
    ListeTaches->hide();
    return;
  }
  ListeTaches->show();
  ListeTaches->setFocus();
}

void FormProcessus::ListeTaches_Click() {
  QListWidgetItem *item = ListeTaches->currentItem();
  if (!item) return;
  TacheSub[m_ligne]->setText(item->text());
  ListeTaches->hide();
  // The first parameter was chosen for the former task and goes with it; the second one is left as
  // it is.
  ParamTacheSub[m_ligne]->clear();
  majImage3(m_ligne);
  update();
}

void FormProcessus::ParamTacheSub_GotFocus(int i) {
  if (i >= 0 && i < kNbTaches) majImage3(i);
}

void FormProcessus::Image3_Click(int i) {
  if (i < 0 || i >= kNbTaches) return;
  m_ligne = i;
  if (ListeParam->isVisible()) {
    ListeParam->hide();
    return;
  }
  ListeParam->clear();
  ListeParam->addItems(ChoixTache(IndexTache(TacheSub[i]->text())));
  deroulerSous(ListeParam, ParamTacheSub[i]);
  ListeParam->show();
  ListeParam->setFocus();
}

void FormProcessus::ListeParam_Click() {
  if (QListWidgetItem *item = ListeParam->currentItem())
    ParamTacheSub[m_ligne]->setText(item->text());
  ListeParam->hide();
}

// Works on the fields only: the stored process changes at the next Valider. SupprimerLigne has to
// leave kNbTaches lines in the list, since every slot is then filled again by index.
void FormProcessus::Suppr_Click(int i) {
  if (i < 0 || i >= kNbTaches) return;
  if (Systeme::AfficherMessage(QStringLiteral("Confirmez-vous la suppression de cette tâche ?"),
                               true) != 1)
    return;
  QList<LigneSaisie> lignes = Saisie().lignes;
  SupprimerLigne(lignes, i);
  for (int j = 0; j < kNbTaches; ++j) {
    JPlus[j]->setText(lignes.at(j).jPlus);
    TacheSub[j]->setText(lignes.at(j).tache);
    ParamTacheSub[j]->setText(lignes.at(j).param1);
    ParamT2[j]->setText(lignes.at(j).param2);
  }
}

// --- buttons ------------------------------------------------------------------------------

void FormProcessus::Nouveau_Click() {
  // A false answer leaves the current process and its edits on screen.
  if (!Editions::Conclure(this)) return;
  Description->clear();
  Actif->setChecked(true);
  Confirmation->setChecked(false);
  Declencheur->clear();
  ParamDeclencheur->clear();
  // With -1 the next Valider writes a new process and not the one shown before.
  m_num = -1;
  for (int i = 0; i < kNbTaches; ++i) {
    JPlus[i]->clear();
    TacheSub[i]->clear();
    ParamTacheSub[i]->clear();
    ParamT2[i]->clear();
  }
  marquerLu();
  Description->setFocus();
}

void FormProcessus::Valider_Click() {
  EnregistrerProcessus();
}

// EnregistrerProcessus returns nothing, so success is read from the edit state: marquerLu runs
// only after a successful write, and a refusal or failure leaves the edit pending.
bool FormProcessus::EnregistrerEdition() {
  EnregistrerProcessus();
  return !EditionEnCours();
}

void FormProcessus::Supprimer_Click() {
  // A new process has -1 and nothing stored to delete.
  if (m_num <= 0) {
    Systeme::AfficherMessage(QStringLiteral("Vous n'avez pas sélectionné de processus"));
    return;
  }
  if (Systeme::AfficherMessage(QStringLiteral("Confirmez-vous la suppression de ce processus ?"),
                               true) != 1)
    return;
  if (!SupprimerDefinition(m_num)) {
    Systeme::AfficherMessage(QStringLiteral("La suppression du processus a échoué"));
    return;
  }
  principale().NbProcessus = QString::number(NombreDefinitions());
  // As a window loaded again: its first state, the list read again.
  initialiser();
  ListerProcessus();
}

void FormProcessus::Fermer_Click() {
  close();
}

// Checks, writes, then refreshes. A refused entry or failed write returns before marquerLu, so the
// fields keep what was typed and still count as unsaved.
void FormProcessus::EnregistrerProcessus() {
  const SaisieProcessus s = Saisie();
  const Verification v = VerifierSaisie(s);
  if (v.champ != ChampSaisie::Aucun) {
    Systeme::AfficherMessage(v.message);
    // The line is clamped to 0 to 10 before any array is indexed, even for the fields that do not
    // use it.
    const int ligne = qBound(0, v.ligne, kNbTaches - 1);
    QWidget *champ = v.champ == ChampSaisie::Declencheur   ? static_cast<QWidget *>(Declencheur)
                     : v.champ == ChampSaisie::Description ? Description
                     : v.champ == ChampSaisie::JPlus0      ? JPlus[0]
                     : v.champ == ChampSaisie::JPlus       ? JPlus[ligne]
                     : v.champ == ChampSaisie::Tache       ? TacheSub[ligne]
                     : v.champ == ChampSaisie::Param1      ? ParamTacheSub[ligne]
                                                           : TacheSub[0];
    champ->setFocus();
    return;
  }
  Definition d = DefinitionDe(s);
  if (!EnregistrerDefinition(d)) {
    Systeme::AfficherMessage(
        Sql::MessageEchec(QStringLiteral("L'enregistrement du processus a échoué")));
    return;
  }
  // Taken from d after the write: a process just added must no longer carry -1, or Supprimer would
  // refuse it.
  m_num = d.num;
  principale().NbProcessus = QString::number(NombreDefinitions());
  ListerProcessus();
  marquerLu();
}

// Gives the position in ListeTaches of the label that matches exactly, case included, or -1. The
// search runs from the end, so the last of two equal labels would win.
int FormProcessus::IndexTache(const QString &texte) const {
  for (int i = ListeTaches->count() - 1; i >= 0; --i)
    if (ListeTaches->item(i)->text() == texte) return i;
  return -1;
}

// Same search among the triggers. The field can be typed in, so -1 is an ordinary answer that the
// callers pass on to the rules.
int FormProcessus::IndexDeclencheur(const QString &texte) const {
  for (int i = ListeDeclencheurs->count() - 1; i >= 0; --i)
    if (ListeDeclencheurs->item(i)->text() == texte) return i;
  return -1;
}

namespace ModProcessus {

// The screen is registered under Nom(), the name closeEvent also gives to unload it; the two must
// stay the same. The window is created without a parent, each time the function given here is
// called.
void EnregistrerEcrans() {
  Ecrans::Enregistrer(FormProcessus::Nom(), [] { return new FormProcessus; });
}

}  // namespace ModProcessus
