// The job-offer card's candidate tree: its build, its mouse (menus, double-click, the drag of
// a candidate to another category) and the group actions of its menus and buttons.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/ecranscomposeur.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "data/destinataires.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/impression.h"
#include "offers/cadreao.h"
#include "offers/candidatsao.h"
#include "offers/formao.h"
#include "offers/liens.h"
#include "offers/matching.h"
#include "offers/servicesao.h"
#include "ui/controles.h"

namespace {

// Turns the offer's candidate links into a two-level tree and carries the user's actions on it to
// the link rules and to other screens. construireArbreCandidats makes the menus once, then
// InitListeCandidats refills both the tree and the category submenu for the offer in the Num
// field. Mouse events come through filtrerArbreCandidats, which hands them to the press, move,
// release and double-click handlers. These leave their choice in NumCVSel or CategorieSel, and the
// menu handlers read it from there, so the selection must be set before a menu handler runs.
constexpr int kRoleCleAOCandidats = Qt::UserRole;

// A function-local static, built on first use, gives DefinirAfficheurMenu and montrerMenu the same
// object. While it is empty, menus open with Qt's own popup.
std::function<void(QMenu *, const QPoint &)> &afficheurMenuAOCandidats() {
  static std::function<void(QMenu *, const QPoint &)> a;
  return a;
}

// Category nodes hold their name as key and candidate nodes "s" plus their number, so candidate 42
// has the key "s42". A null node gives an empty string, which lets callers pass the result of
// itemAt directly.
QString cleDe(const QTreeWidgetItem *n) {
  return n ? n->data(0, kRoleCleAOCandidats).toString() : QString();
}

// The main window, whose position tells whether the card steps aside.
QWidget *fenetrePrincipale() {
  // The first visible QMainWindow among the top-level widgets is taken. With none, as when the
  // card runs alone, the null result makes seRanger leave the card where it is.
  for (QWidget *w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow *>(w) && w->isVisible()) return w;
  return nullptr;
}

}  // namespace

void FormAO::DefinirAfficheurMenu(std::function<void(QMenu *, const QPoint &)> a) {
  afficheurMenuAOCandidats() = std::move(a);
}

// popup returns at once, without waiting for a choice. Callers therefore store the selected node's
// data first, and the chosen action reads it later from the members.
void FormAO::montrerMenu(QMenu *menu) {
  if (afficheurMenuAOCandidats())
    afficheurMenuAOCandidats()(menu, QCursor::pos());
  else
    menu->popup(QCursor::pos());
}

// ListeCandidats must already exist, since the magnifier is placed from its geometry and the event
// filter goes on its viewport. InitListeCandidats in turn needs the submenu made here.
void FormAO::construireArbreCandidats() {
  MenuListeAO = new QMenu(this);
  MenuListeAO->setObjectName(QStringLiteral("MenuListeAO"));
  MenuLAOConsulterCV =
      Shell::ActionNommee(MenuListeAO, QStringLiteral("Consulter son CV"), "MenuLAOConsulterCV");
  MenuAOConsulterSuivi = Shell::ActionNommee(MenuListeAO, QStringLiteral("Consulter son suivi"),
                                             "MenuAOConsulterSuivi");
  MenuListeAO->addSeparator();
  // The submenu starts empty. InitListeCandidats fills it with one checkable action per category
  // and replaces them at each rebuild.
  MenuAOCatRatt = MenuListeAO->addMenu(QStringLiteral("Catégorie de rattachement"));
  MenuAOCatRatt->setObjectName(QStringLiteral("MenuAOCatRatt"));
  MenuLAOPlacerCandidat = Shell::ActionNommee(MenuListeAO, QStringLiteral("Placer le candidat"),
                                              "MenuLAOPlacerCandidat");
  MenuLAODetacher =
      Shell::ActionNommee(MenuListeAO, QStringLiteral("Détacher le candidat"), "MenuLAODetacher");
  MenuListeAO->addSeparator();
  MenuAOEnvoiEmail =
      Shell::ActionNommee(MenuListeAO, QStringLiteral("Contacter par Email"), "MenuAOEnvoiEmail");
  MenuAOEnvoiCV =
      Shell::ActionNommee(MenuListeAO, QStringLiteral("Proposer son CV"), "MenuAOEnvoiCV");
  MenuListeAO->addSeparator();
  MenuLAOParametre = Shell::ActionNommee(MenuListeAO, QStringLiteral("Paramétrer le processus"),
                                         "MenuLAOParametre");
  MenuListeAO->setDefaultAction(MenuLAOConsulterCV);

  MenuCatAO = new QMenu(this);
  MenuCatAO->setObjectName(QStringLiteral("MenuCatAO"));
  MenuCatAOAfficherGroupe = Shell::ActionNommee(MenuCatAO, QStringLiteral("Afficher le groupe"),
                                                "MenuCatAOAfficherGroupe");
  MenuCatAOGroupeEmail = Shell::ActionNommee(
      MenuCatAO, QStringLiteral("Envoyer un Email au groupe"), "MenuCatAOGroupeEmail");
  MenuAODetacher = Shell::ActionNommee(
      MenuCatAO, QStringLiteral("Détacher tous les candidats de cette catégorie"),
      "MenuAODetacher");
  MenuCatAO->addSeparator();
  MenuCatAOModifierGroupes = Shell::ActionNommee(
      MenuCatAO, QStringLiteral("Paramétrer le processus"), "MenuCatAOModifierGroupes");

  connect(MenuLAOConsulterCV, &QAction::triggered, this, &FormAO::MenuLAOConsulterCV_Click);
  connect(MenuAOConsulterSuivi, &QAction::triggered, this, &FormAO::MenuAOConsulterSuivi_Click);
  connect(MenuLAOPlacerCandidat, &QAction::triggered, this, &FormAO::MenuLAOPlacerCandidat_Click);
  connect(MenuLAODetacher, &QAction::triggered, this, &FormAO::MenuLAODetacher_Click);
  connect(MenuAOEnvoiEmail, &QAction::triggered, this, &FormAO::MenuAOEnvoiEmail_Click);
  connect(MenuAOEnvoiCV, &QAction::triggered, this, &FormAO::MenuAOEnvoiCV_Click);
  connect(MenuLAOParametre, &QAction::triggered, this, &FormAO::MenuLAOParametre_Click);
  connect(MenuCatAOAfficherGroupe, &QAction::triggered, this,
          &FormAO::MenuCatAOAfficherGroupe_Click);
  connect(MenuCatAOGroupeEmail, &QAction::triggered, this, &FormAO::MenuCatAOGroupeEmail_Click);
  connect(MenuAODetacher, &QAction::triggered, this, &FormAO::MenuAODetacher_Click);
  // Both menus' process settings entries share one handler, which depends on neither NumCVSel nor
  // CategorieSel.
  connect(MenuCatAOModifierGroupes, &QAction::triggered, this, &FormAO::MenuLAOParametre_Click);

  // The magnifier beside the caption: the candidates whose follow-up names the offer.
  LoupeCV = new QToolButton(this);
  LoupeCV->setObjectName(QStringLiteral("LoupeCV"));
  LoupeCV->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView));
  LoupeCV->setToolTip(QStringLiteral("Candidats dont le suivi cite ce poste"));
  LoupeCV->setAutoRaise(true);
  // The button sits just above the tree, at its right end. For a tree at x = 10 and 300 wide, it
  // starts at 286 and ends at 308, 2 pixels short of the tree's edge; its height of 20 leaves a 2
  // pixel gap below.
  LoupeCV->setGeometry(ListeCandidats->x() + ListeCandidats->width() - 24, ListeCandidats->y() - 22,
                       22, 20);
  connect(LoupeCV, &QToolButton::clicked, this, &FormAO::LoupeCV_Click);
  // A scroll area receives its mouse events on the viewport, so a filter on the tree itself would
  // miss them.
  ListeCandidats->viewport()->installEventFilter(this);
  ListeCandidats->setMouseTracking(true);
}

// --- build -----------------------------------------------------------------------------------

bool FormAO::EstCategorie(const QTreeWidgetItem *n) {
  // Having children is enough to make a node a category, whatever its key. A null node answers
  // false, which does not mean that it is a candidate: callers test for null themselves.
  return n && (ArbreAO::NumeroCle(cleDe(n)) <= 0 || n->childCount() > 0);
}

qint64 FormAO::NumeroCandidat(const QTreeWidgetItem *n) {
  return EstCategorie(n) ? 0 : ArbreAO::NumeroCle(cleDe(n));
}

// Rebuilds everything from the stored links, so it also serves to undo a move on screen that could
// not be saved. Node and action pointers taken before the call are dead after it.
void FormAO::InitListeCandidats() {
  ListeCandidats->hide();
  ListeCandidats->clear();
  // Deleting an action also takes it out of the submenu. The list is cleared right after so that
  // it keeps no pointer to a deleted action.
  for (QAction *a : std::as_const(MenuAOCatItem)) delete a;
  MenuAOCatItem.clear();
  bool ok = false;
  const qint64 num = champ(QStringLiteral("Num"))->text().toLongLong(&ok);
  // A Num field that is empty or not a number is passed as 0 instead of stopping the build, so the
  // tree and submenu still follow what Construire returns.
  const CandidatsAO::Arbre arbre =
      CandidatsAO::Construire(ok ? num : 0, ModLiensAO::ListeGroupes());
  for (int i = 0; i < arbre.menu.size(); ++i) {
    QAction *a = MenuAOCatRatt->addAction(arbre.menu.at(i));
    a->setObjectName(QStringLiteral("MenuAOCatItem%1").arg(i));
    a->setCheckable(true);
    // The index is captured by value and equals the action's place in MenuAOCatItem, because the
    // same loop fills both. Adding an entry to the list elsewhere would break this match.
    connect(a, &QAction::triggered, this, [this, i] { MenuAOCatItem_Click(i); });
    MenuAOCatItem << a;
  }
  for (const CandidatsAO::Categorie &c : arbre.categories) {
    auto *n = new QTreeWidgetItem(ListeCandidats, {c.nom});
    n->setData(0, kRoleCleAOCandidats, c.nom);
    if (c.configuree) n->setForeground(0, QColor(85, 119, 221));
    QFont f = n->font(0);
    f.setBold(true);
    n->setFont(0, f);
    for (const CandidatsAO::Candidat &cand : c.candidats) {
      auto *e = new QTreeWidgetItem(n, {cand.texte});
      // The prefixed number is what the drag and the detach handler search for, so a change of
      // this form must also be made in MenuLAODetacher_Click.
      e->setData(0, kRoleCleAOCandidats, QLatin1Char('s') + QString::number(cand.num));
      e->setForeground(0, Qt::black);
    }
  }
  // New tree items start collapsed, so the expansion has to come after the candidates are added.
  ListeCandidats->expandAll();
  ListeCandidats->show();
}

QList<qint64> FormAO::Groupe(const QString &categorie) const {
  QList<qint64> l;
  // Category nodes are skipped, and a candidate counts when his parent's text equals the name
  // exactly, case included. An unknown or emptied category gives an empty list, which the group
  // actions take as nothing to do.
  for (QTreeWidgetItemIterator it(ListeCandidats); *it; ++it)
    if (!EstCategorie(*it) && (*it)->parent() && (*it)->parent()->text(0) == categorie)
      l << NumeroCandidat(*it);
  return l;
}

// --- mouse -----------------------------------------------------------------------------------

bool FormAO::filtrerArbreCandidats(QObject *o, QEvent *e) {
  // The cast pointer is read in the mouse cases alone; for other event types it must not be used.
  auto *m = static_cast<QMouseEvent *>(e);
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      ListeCandidats_MouseDown(m->button());
      break;
    case QEvent::MouseMove:
      ListeCandidats_MouseMove(m->buttons(), ListeCandidats->itemAt(m->position().toPoint()));
      break;
    case QEvent::MouseButtonRelease: {
      QTreeWidgetItem *n = ListeCandidats->itemAt(m->position().toPoint());
      // On a right-button release the menu is requested before the release handler runs. NodeClick
      // relies on the button noted at the press, so a press and a release with different buttons
      // open no menu.
      if (n && m->button() == Qt::RightButton) ListeCandidats_NodeClick(n);
      ListeCandidats_MouseUp(m->button(), n);
      break;
    }
    case QEvent::MouseButtonDblClick:
      ListeCandidats_DblClick(ListeCandidats->itemAt(m->position().toPoint()));
      // Reports the double-click as handled, unlike the other cases, which go on to the base
      // filter. This keeps the tree from also applying its own double-click action.
      return true;
    default:
      break;
  }
  return QWidget::eventFilter(o, e);
}

void FormAO::ListeCandidats_MouseDown(Qt::MouseButton bouton) {
  m_clicDroit = bouton == Qt::RightButton;
}

void FormAO::ListeCandidats_NodeClick(QTreeWidgetItem *n) {
  if (!m_clicDroit || !n) return;
  if (EstCategorie(n)) {
    CategorieSel = n->text(0);
    montrerMenu(MenuCatAO);
    return;
  }
  NumCVSel = NumeroCandidat(n);
  const QString actuelle = n->parent() ? n->parent()->text(0) : QString();
  // Ticks the category the candidate is in now. setChecked does not emit triggered, so preparing
  // the menu does not run MenuAOCatItem_Click and change the link.
  for (QAction *a : std::as_const(MenuAOCatItem)) a->setChecked(a->text() == actuelle);
  MenuListeAO->setDefaultAction(MenuLAOConsulterCV);
  montrerMenu(MenuListeAO);
}

void FormAO::ListeCandidats_DblClick(QTreeWidgetItem *n) {
  if (!n || EstCategorie(n)) return;
  NumCVSel = NumeroCandidat(n);
  // The candidate is loaded only when the FormCV screen could be brought to the front.
  if (Ecrans::Devant(QStringLiteral("FormCV"))) Ecrans::AfficherCandidat(NumCVSel);
}

void FormAO::ListeCandidats_MouseMove(Qt::MouseButtons boutons, QTreeWidgetItem *n) {
  if (!(boutons & Qt::LeftButton)) return;
  // An empty m_texteGlisse means that no drag is under way. The first node met with the left
  // button down becomes the source, and later moves only update the target and the cursor.
  if (m_texteGlisse.isEmpty()) {
    if (!n) return;  // the drag takes the first node the pointer reaches
    m_texteGlisse = n->text(0);
    m_cleGlissee = cleDe(n);
    ListeCandidats->viewport()->setCursor(Qt::DragMoveCursor);
    return;
  }
  m_texteCible = n ? n->text(0) : QString();
  // A text containing " -" marks a node that cannot receive a drop, and gets the forbidden cursor.
  // The dragged node's own text is exempt, and empty space, whose text is empty, keeps the drag
  // cursor.
  ListeCandidats->viewport()->setCursor(m_texteCible != m_texteGlisse &&
                                                m_texteCible.contains(QStringLiteral(" -"))
                                            ? Qt::ForbiddenCursor
                                            : Qt::DragMoveCursor);
}

void FormAO::ListeCandidats_MouseUp(Qt::MouseButton bouton, QTreeWidgetItem *n) {
  // The drag state is copied and then cleared before any test, so each way out of this method ends
  // the drag, including a release of another button or outside the nodes.
  const QString glisse = m_texteGlisse, cleGlissee = m_cleGlissee;
  m_texteGlisse.clear();
  ListeCandidats->viewport()->unsetCursor();
  if (bouton != Qt::LeftButton || glisse.isEmpty() || !n) return;
  m_texteCible = n->text(0);
  QTreeWidgetItem *source = nullptr;
  // The source is found again by key instead of by a kept pointer, so a tree rebuilt during the
  // drag cannot leave a dead one. If the candidate is no longer there, source stays null and the
  // drop is dropped.
  for (QTreeWidgetItemIterator it(ListeCandidats); *it; ++it)
    if (cleDe(*it) == cleGlissee) source = *it;
  if (!source || EstCategorie(source) || m_texteCible == glisse ||
      m_texteCible.contains(QStringLiteral(" -")))
    return;
  // The candidate moves to the category he was dropped on.
  QTreeWidgetItem *parent = source->parent();
  // Qt ignores addChild for an item that still has a parent, so the node must be removed first.
  // Between the two calls no tree owns it.
  if (parent) parent->removeChild(source);
  n->addChild(source);
  NumCVSel = ArbreAO::NumeroCle(cleGlissee);
  const QString categorie = n->text(0);
  const qint64 offre = champ(QStringLiteral("Num"))->text().toLongLong();
  // The node has already moved on screen at this point. When the link is refused, the rebuild puts
  // it back from the stored links; source and n are then dead, hence the return.
  if (!ModLiensAO::LierCategorie(NumCVSel, offre, categorie, ModLiensAO::Forme::Autre)) {
    Systeme::AfficherMessage(ModLiensAO::MessageLienRefuse());
    InitListeCandidats();
    return;
  }
  ModLiensAO::JournaliserChangementCategorie(NumCVSel, offre, categorie);
  Ecrans::MarquerAffectationCandidat(NumCVSel, false);
  // A placement category also opens the assignment screen, filled with this candidate, company and
  // offer. If that screen does not open, the category change stands and the letter is still
  // proposed below.
  if (ModLiensAO::EstCategoriePlacement(categorie, false))
    if (QWidget *p = Ecrans::Devant(QStringLiteral("FormAffectation"))) {
      p->setProperty("NumCV", QVariant::fromValue(QList<qint64>{NumCVSel}));
      p->setProperty("NumSocDest", champ(QStringLiteral("NumSoc"))->text().trimmed().toLongLong());
      p->setProperty("NumAO", offre);
    }
  ServicesAO::ProposerCourrierGroupe(NumCVSel, categorie);
}

// --- candidate menu ----------------------------------------------------------------------------

// The card steps aside when it lies near (or over) the main window.
void FormAO::seRanger(bool chevauchement) {
  QWidget *principaleFenetre = fenetrePrincipale();
  if (!principaleFenetre) return;
  const int gauche = Systeme::PixelsEnTwips(x());
  const int gaucheF = Systeme::PixelsEnTwips(principaleFenetre->x());
  // Both tests work on horizontal positions in twips, hence the conversions. Chevauche also takes
  // the main window's width, while Proche compares the two left edges alone; the vertical position
  // plays no part.
  const bool ranger = chevauchement
                          ? CandidatsAO::Chevauche(
                                gauche, gaucheF, Systeme::PixelsEnTwips(principaleFenetre->width()))
                          : CandidatsAO::Proche(gauche, gaucheF);
  if (ranger) showMinimized();
}

void FormAO::MenuLAOConsulterCV_Click() {
  seRanger(false);
  QWidget *cv = Ecrans::Obtenir(QStringLiteral("FormCV"));
  if (!cv) return;
  // The candidate is loaded only if the screen shows another one; in both cases it then comes to
  // the front.
  if (cv->property("Num").toLongLong() != NumCVSel) Ecrans::AfficherCandidat(NumCVSel);
  Ecrans::Devant(QStringLiteral("FormCV"));
}

void FormAO::MenuAOConsulterSuivi_Click() {
  seRanger(false);
  // The visibility rule is part of the query, so a candidate the user may not see gives an empty
  // row and no contact screen opens.
  const Filtre lu =
      Sql::avecCondition(QStringLiteral("SELECT NumSoc, NumContact FROM CV"),
                         Filtre(QStringLiteral("Num = ?"), {NumCVSel}).et(Visibilite::Candidats()));
  const QVariantMap cv = Sql::ligne(lu.sql(), lu.valeurs());
  if (cv.isEmpty()) return;
  if (QWidget *c = Ecrans::Devant(QStringLiteral("FormContact"))) {
    c->show();
    c->setProperty("Num", cv.value(QStringLiteral("NumContact")).toLongLong());
  }
}

void FormAO::MenuAOCatItem_Click(int index) {
  if (index < 0 || index >= MenuAOCatItem.size()) return;
  // The name is copied before the rebuild below deletes the action it comes from; the letter
  // proposal still needs it afterwards.
  const QString categorie = MenuAOCatItem.at(index)->text();
  const qint64 offre = champ(QStringLiteral("Num"))->text().toLongLong();
  if (!ModLiensAO::LierCategorie(NumCVSel, offre, categorie, ModLiensAO::Forme::Autre)) {
    Systeme::AfficherMessage(ModLiensAO::MessageLienRefuse());
    InitListeCandidats();
    return;
  }
  // Unlike the drag, which logs with the offer's number, the menu logs with the reference and user
  // shown on the card.
  ModLiensAO::JournaliserChangementCategorieCarte(
      NumCVSel, champ(QStringLiteral("ReferenceAO"))->text(), categorie,
      champ(QStringLiteral("Utilisateur"))->text());
  InitListeCandidats();
  ServicesAO::ProposerCourrierGroupe(NumCVSel, categorie);
}

void FormAO::MenuLAOPlacerCandidat_Click() {
  QWidget *p = Ecrans::Devant(QStringLiteral("FormAffectation"));
  if (!p) return;
  // The screen receives a list even for one candidate, the same form as after a drop on a
  // placement category.
  p->setProperty("NumCV", QVariant::fromValue(QList<qint64>{NumCVSel}));
  p->setProperty("NumSocDest", champ(QStringLiteral("NumSoc"))->text().trimmed().toLongLong());
  p->setProperty("NumAO", champ(QStringLiteral("Num"))->text().trimmed().toLongLong());
  // Today is only a default: a start date already present on the screen is kept.
  if (p->property("DateDeb").toString().isEmpty())
    p->setProperty("DateDeb", Horloge::aujourdhui().toString(QStringLiteral("dd/MM/yyyy")));
}

void FormAO::MenuLAODetacher_Click() {
  if (Systeme::AfficherMessage(QStringLiteral("Confirmez-vous le détachement de cette fiche "
                                              "candidat à cet appel d'offre ?"),
                               true) != 1)
    return;
  // Removes the one node without a rebuild, so the other nodes stay valid and an emptied category
  // remains on display. The loop stops at the deletion because the current item no longer exists.
  for (QTreeWidgetItemIterator it(ListeCandidats); *it; ++it)
    if (cleDe(*it) == QLatin1Char('s') + QString::number(NumCVSel) && !EstCategorie(*it)) {
      delete *it;
      break;
    }
  ModLiensAO::Detacher(NumCVSel, champ(QStringLiteral("Num"))->text().toLongLong());
  Ecrans::RechargerAffectationsCandidats();
}

void FormAO::MenuAOEnvoiEmail_Click() {
  QWidget *mail = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
  // The candidate's contact, of a candidate and a company the user may see.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  const Filtre candidat =
      Filtre(QStringLiteral("Num = ?"), {NumCVSel}).et(regle.candidats(QStringLiteral("CV")));
  // The candidate rule sits inside the subquery and the company rule outside it, so both must hold
  // for the contact to be found. The subquery's values travel with its text to keep the positional
  // placeholders matched.
  const Filtre lu =
      Sql::avecCondition(QStringLiteral("SELECT * FROM Contacts"),
                         Filtre(QStringLiteral("Num = (SELECT NumContact FROM CV WHERE ") +
                                    candidat.sql() + QLatin1Char(')'),
                                candidat.valeurs())
                             .et(regle.parSociete(QStringLiteral("Contacts.NumSoc"))));
  const QVariantMap contact = Sql::ligne(lu.sql(), lu.valeurs());
  // This is the offer's contact, not the candidate's, and it is set even when the test below ends
  // the method.
  principale().NumContact = champ(QStringLiteral("NumContact"))->text();
  if (!mail || contact.isEmpty()) return;
  mail->setProperty("NumSoc", contact.value(QStringLiteral("NumSoc")).toLongLong());
  mail->setProperty("NumContact", contact.value(QStringLiteral("Num")).toLongLong());
  mail->setProperty("Destinataire", Destinataires::DuContact(contact));
}

void FormAO::MenuAOEnvoiCV_Click() {
  principale().NumContact = champ(QStringLiteral("NumContact"))->text();
  if (Ecrans::Obtenir(QStringLiteral("FormCV"))) Ecrans::AfficherCandidat(NumCVSel);
  QWidget *mail = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
  if (!mail) return;
  // The recipient is emptied before the template is composed and filled afterwards with the
  // offer's contact. texteLibelle is used because a narrow card may show these labels cut short.
  mail->setProperty("NumSoc", qint64(-1));
  mail->setProperty("NumContact", qint64(-1));
  mail->setProperty("Destinataire", QString());
  Ecrans::ComposerModele(ServicesAO::ModelePropositionCV());
  mail->setProperty("Destinataire",
                    Destinataires::Entree(QString(), texteLibelle(QStringLiteral("NomContact")),
                                          texteLibelle(QStringLiteral("Email"))));
}

void FormAO::MenuLAOParametre_Click() {
  Ecrans::AfficherParam(14);
}

// --- category menu ---------------------------------------------------------------------------

void FormAO::MenuCatAOAfficherGroupe_Click() {
  const QList<qint64> groupe = Groupe(CategorieSel);
  // An empty group stops here, before the card is minimized or another screen is touched.
  if (groupe.isEmpty()) return;
  seRanger(true);
  QWidget *cv = Ecrans::Obtenir(QStringLiteral("FormCV"));
  if (!cv) return;
  // The filter and the words to embolden are set before the reload, so that both are in place when
  // it runs.
  cv->setProperty("Filtre", QVariant::fromValue(CandidatsAO::FiltreGroupe(groupe)));
  cv->setProperty("MotsEnGras", ModTamsrow::NormaliserTexte(Fonction->text(), false));
  Ecrans::RechargerCandidats();
}

void FormAO::MenuCatAOGroupeEmail_Click() {
  const QList<qint64> groupe = Groupe(CategorieSel);
  if (groupe.isEmpty()) return;
  seRanger(true);
  QWidget *campagne = Ecrans::Devant(QStringLiteral("FormMailing"));
  if (!campagne) return;  // refused (right 6): nothing changed
  principale().EcranEnCours = QStringLiteral("2");
  // The shared filter is written before TypeMail is called, so the mailing screen can find the
  // group's companies when it runs.
  principale().FiltreCourant = CandidatsAO::FiltreSocietesGroupe(groupe);
  Ecrans::Appeler(campagne, "TypeMail");
}

void FormAO::MenuAODetacher_Click() {
  if (Systeme::AfficherMessage(
          QStringLiteral("Corfirmez-le détachement de tous les candidats de ce groupe ?"), true) !=
      1)
    return;
  // Works on the stored links of the category, not on the nodes shown, so the tree is rebuilt
  // afterwards. The offers panel is refreshed too, if one exists.
  ModLiensAO::DetacherCategorie(champ(QStringLiteral("Num"))->text().toLongLong(), CategorieSel);
  InitListeCandidats();
  Ecrans::RechargerAffectationsCandidats();
  if (CadreAO *volet = CadreAO::instance()) volet->InitListeAO();
}

// --- magnifier and buttons -------------------------------------------------------------------

void FormAO::LoupeCV_Click() {
  QWidget *cv = Ecrans::Obtenir(QStringLiteral("FormCV"));
  if (!cv) return;
  cv->setProperty("Filtre", QVariant::fromValue(CandidatsAO::FiltreSuiviReference(
                                champ(QStringLiteral("ReferenceAO"))->text())));
  Ecrans::Devant(QStringLiteral("FormCV"));
  cv->setProperty("MotsEnGras", ModTamsrow::NormaliserTexte(Fonction->text(), false));
  Ecrans::RechargerCandidats();
}

void FormAO::Repondre_Click() {
  QWidget *mail = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
  if (!mail) return;
  mail->setProperty("NumSoc", champ(QStringLiteral("NumSoc"))->text().trimmed().toLongLong());
  mail->setProperty("NumContact",
                    champ(QStringLiteral("NumContact"))->text().trimmed().toLongLong());
  mail->setProperty("Destinataire",
                    Destinataires::Entree(QString(), texteLibelle(QStringLiteral("NomContact")),
                                          texteLibelle(QStringLiteral("Email"))));
  // Here the recipient is set before the template is composed, the reverse of MenuAOEnvoiCV_Click,
  // and the mail is tied to the offer's company and contact instead of -1.
  Ecrans::ComposerModele(ServicesAO::ModelePropositionCV());
}

void FormAO::Publier_Click() {
  if (QWidget *w = Ecrans::Devant(QStringLiteral("FormPublicationAO"))) w->show();
}

void FormAO::Imprimer_Click() {
  bool ok = false;
  // The conversion is to 32 bits: an empty field, or a number above 2147483647, sets ok to false
  // and nothing is printed.
  const qint32 n = champ(QStringLiteral("Num"))->text().toInt(&ok);
  if (ok) Systeme::Afficher(ModImpression::ImprimerPostes(n, false));
}

void FormAO::RechercheCV_Click() {
  bool ok = false;
  const qint64 n = champ(QStringLiteral("Num"))->text().toLongLong(&ok);
  // Without a valid number in the Num field there is no offer to match, so the search does not
  // start.
  if (!ok) return;
  MatchingAO::Matching(n);
}
