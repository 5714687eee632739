// The offer tree under the mouse: press, release and the node click, the drags and drops of
// candidates onto offers and categories, and the pop-up menus of its nodes.
#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QUrl>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/remise.h"
#include "data/sql.h"
#include "documents/impression.h"
#include "offers/cadreao.h"
#include "offers/depotao.h"
#include "offers/formao.h"
#include "offers/liens.h"
#include "offers/operationsao.h"
#include "offers/servicesao.h"

// --- the tree widget -------------------------------------------------------------------------

ListeOffres::ListeOffres(CadreAO *cadre) : QTreeWidget(cadre), m_cadre(cadre) {
  setObjectName(QStringLiteral("ListeAO"));
  setHeaderHidden(true);
  setAcceptDrops(true);
  // DropOnly keeps Qt from starting item drags of its own; mouseMoveEvent starts the drag by hand,
  // with the candidate's data.
  setDragDropMode(QAbstractItemView::DropOnly);
  setExpandsOnDoubleClick(true);
  setIndentation(14);
}

// The pressed node and position are kept so that the move can measure the distance and the release
// can tell a click from a drag. The pane is told before the base class handles the press, so the
// card's edits are saved before the current node changes.
void ListeOffres::mousePressEvent(QMouseEvent *e) {
  m_depart = e->position().toPoint();
  m_noeudPresse = itemAt(m_depart);
  m_glisse = false;
  m_cadre->ListeAO_MouseDown(e->button(), m_noeudPresse);
  QTreeWidget::mousePressEvent(e);
}

// Starts the drag of the candidate that ListeAO_MouseDown left in the property NumCVGlisse.
// Without a number above zero the move only sets the cursor and goes on to the base class.
void ListeOffres::mouseMoveEvent(QMouseEvent *e) {
  const QPoint ici = e->position().toPoint();
  const QString pendant = property("NumCVGlisse").toString();
  // m_glisse lets one press start one drag at most, and the distance test keeps a slightly shaky
  // click from becoming a drag.
  if ((e->buttons() & Qt::LeftButton) && m_noeudPresse && !m_glisse && pendant.toLongLong() > 0 &&
      (ici - m_depart).manhattanLength() >= QApplication::startDragDistance()) {
    m_glisse = true;
    auto *drag = new QDrag(this);
    // The selection is left empty: a drag from this tree carries the pressed candidate alone. The
    // origin is "arbre" followed by his category, for example "arbrePressentis", which Deposer
    // compares with the target.
    drag->setMimeData(CadreAO::DonneesGlisse(
        pendant.toLongLong(), QString(), QStringLiteral("arbre") + m_cadre->CategorieOrigine()));
    // exec returns when the drag is over. The release that ends a drag does not reach
    // mouseReleaseEvent, so the pressed node and the pending number are cleared right after it.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    m_noeudPresse = nullptr;
    m_cadre->ListeAO_MouseUp();
    return;
  }
  setCursor(pendant.toLongLong() >= 0 ? Qt::DragMoveCursor : Qt::ArrowCursor);
  QTreeWidget::mouseMoveEvent(e);
}

// A click is a release on the very node that was pressed, with no drag in between; a release on
// another node or on empty space only clears the pending number.
void ListeOffres::mouseReleaseEvent(QMouseEvent *e) {
  QTreeWidgetItem *ici = itemAt(e->position().toPoint());
  const bool clic = !m_glisse && ici && ici == m_noeudPresse;
  QTreeWidget::mouseReleaseEvent(e);
  m_noeudPresse = nullptr;
  // The click must come before ListeAO_MouseUp: it reads the pending number, which ListeAO_MouseUp
  // sets back to -1.
  if (clic) m_cadre->ListeAO_NodeClick(ici);
  m_cadre->ListeAO_MouseUp();
}

void ListeOffres::dragEnterEvent(QDragEnterEvent *e) {
  if (e->mimeData()->hasFormat(CadreAO::TypeGlisse()))
    e->acceptProposedAction();
  else
    e->ignore();
}

void ListeOffres::dragMoveEvent(QDragMoveEvent *e) {
  if (!e->mimeData()->hasFormat(CadreAO::TypeGlisse())) {
    e->ignore();
    return;
  }
  // The node under the pointer becomes the current one, which shows where the candidate would
  // land.
  if (QTreeWidgetItem *i = itemAt(e->position().toPoint())) setCurrentItem(i);
  e->acceptProposedAction();
}

void ListeOffres::dropEvent(QDropEvent *e) {
  if (!e->mimeData()->hasFormat(CadreAO::TypeGlisse())) {
    e->ignore();
    return;
  }
  e->acceptProposedAction();
  const QString donnees = QString::fromUtf8(e->mimeData()->data(CadreAO::TypeGlisse()));
  QTreeWidgetItem *i = itemAt(e->position().toPoint());
  // The drop runs once the drag has ended: it asks a question.
  QPointer<ListeOffres> moi(this);
  // The key is kept, not the item pointer: the tree may have been rebuilt by the time the queued
  // call runs, and the node is then looked up again by its key.
  const QString cle = m_cadre->cle(i);
  QMetaObject::invokeMethod(
      this,
      [moi, cle, donnees] {
        if (!moi) return;
        CadreAO *c = moi->m_cadre;
        // An empty key means the drop hit no node; Deposer then just ends the gesture.
        c->Deposer(cle.isEmpty() ? nullptr : c->noeud(cle), donnees);
      },
      Qt::QueuedConnection);
}

// --- press, release, click -------------------------------------------------------------------

void CadreAO::ListeAO_MouseDown(Qt::MouseButton bouton, QTreeWidgetItem *n) {
  // Runs for either button and for empty space too, before anything in the tree can put another
  // candidate on the card.
  if (enregistrerCarte) enregistrerCarte();
  if (bouton == Qt::RightButton) {
    // A right press makes no candidate pending, so the release goes to clicSimple and its menus,
    // not to Deposer.
    m_clicDroit = true;
    return;
  }
  m_clicDroit = false;
  // The " - " in the text decides whether a node can be dragged. The number goes both to
  // m_pendant, read by the pane, and to the property, read by the tree widget; the two must be
  // kept in step.
  if (n && n->text(0).contains(QStringLiteral(" - "))) {
    m_pendant = QString::number(ArbreAO::NumeroCle(cle(n)));
    ListeAO->setProperty("NumCVGlisse", m_pendant);
    m_categorieOrigine = n->parent() ? n->parent()->text(0) : QString();
  }
  // The category's text may carry a count written by majCompte: "Pressentis (3)" has to become
  // "Pressentis" here, or Deposer would take a release on the same category for a move.
  m_categorieOrigine = ArbreAO::SansCompte(m_categorieOrigine);
}

void CadreAO::ListeAO_MouseUp() {
  m_pendant = QStringLiteral("-1");
  ListeAO->setProperty("NumCVGlisse", m_pendant);
  ListeAO->unsetCursor();
}

// Common end of the click and drop paths: like ListeAO_MouseUp it puts the pending number back to
// -1, and it also takes away the wait cursor that Deposer sets on the whole pane.
void CadreAO::finir() {
  m_pendant = QStringLiteral("-1");
  ListeAO->setProperty("NumCVGlisse", m_pendant);
  unsetCursor();
  ListeAO->unsetCursor();
}

// Sorts a click three ways: a web result is opened, a pending candidate goes through Deposer,
// which sees whether he stayed in his category, and the rest is a plain click. Headings starting
// with "Offres" and clicks during a load do nothing.
void CadreAO::ListeAO_NodeClick(QTreeWidgetItem *n) {
  if (!n || n->text(0).startsWith(QLatin1String("Offres")) || m_chargement) return;
  const QString c = cle(n);
  if (ArbreAO::GenreNoeud(c, n->text(0)) == ArbreAO::Genre::ResultatWeb) {
    // The key of a web result is its address. A right click hands it to the desktop, a left click
    // shows the offer inside the program.
    if (m_clicDroit) {
      // Only web addresses leave through the desktop.
      const QUrl url(c, QUrl::StrictMode);
      const QString s = url.scheme().toLower();
      if (url.isValid() && (s == QLatin1String("http") || s == QLatin1String("https")))
        Remise::RemettreAdresse(url);
      return;
    }
    // A negative number fails the "> 0" test for a pending candidate while the offer is fetched;
    // finir then restores -1.
    m_pendant = QStringLiteral("-2");
    n->setForeground(0, QColor(128, 128, 128));
    ListeAO->setCursor(Qt::WaitCursor);
    ServicesAO::AfficherOffreWeb(c);
    finir();
    return;
  }
  if (m_pendant.toLongLong() > 0) {
    // Same layout as the drag data. Candidate 123 pressed under "Pressentis" with 45 and 46
    // selected gives "123 45 46|arbrePressentis".
    const QString selection = ecranCV() ? ecranCV()->property("SelectionCV").toString() : QString();
    Deposer(n, m_pendant + QLatin1Char(' ') + selection + QStringLiteral("|arbre") +
                   m_categorieOrigine);
    return;
  }
  clicSimple(n);
}

// --- the drop --------------------------------------------------------------------------------

void CadreAO::Deposer(QTreeWidgetItem *n, const QString &donnees) {
  // The last bar splits numbers from origin: "123 45 46|arbrePressentis" gives the pending "123",
  // the selection "45 46" and the origin "arbrePressentis". Without a bar, left(-1) keeps the
  // whole text and the origin is empty, so the data count as a real drop.
  const qsizetype barre = donnees.lastIndexOf(QLatin1Char('|'));
  const QString numeros = donnees.left(barre);
  const QString origine = barre >= 0 ? donnees.mid(barre + 1) : QString();
  const QString pendant = numeros.section(QLatin1Char(' '), 0, 0);
  const QString selection = numeros.section(QLatin1Char(' '), 1);
  if (!n) {
    finir();
    return;
  }
  // A CV read from the web and not imported yet cannot be linked.
  if (QWidget *cv = ecranCV(); cv && cv->property("Num").toLongLong() == -1 &&
                               ArbreAO::NumeroCle(cle(n)) != pendant.toLongLong()) {
    // The condition lets the pressed candidate's own node through, so a plain click on him still
    // works while such a CV is on show.
    Systeme::AfficherMessage(
        QStringLiteral("Vous devez importer ce CV dans votre base avant de l'utiliser"));
    return;
  }
  setCursor(Qt::WaitCursor);
  auto info = [this](QTreeWidgetItem *i) {
    return i ? DepotAO::InfoNoeud{cle(i), i->text(0)} : DepotAO::InfoNoeud{};
  };
  // A candidate lies two levels under his offer, so the node, its parent and its grandparent are
  // enough to find offer and category. A missing level is passed as an empty InfoNoeud.
  QTreeWidgetItem *parent = n->parent();
  const DepotAO::Cible cible =
      DepotAO::ResoudreCible(info(n), info(parent), info(parent ? parent->parent() : nullptr));
  // Back onto the category it was pressed in: a plain click. A drag from the candidate list
  // is always a drop.
  if (origine.startsWith(QLatin1String("arbre")) && cible.categorie == origine.mid(5)) {
    // The 5 in the test above is the length of "arbre"; what follows it is the category without
    // its count, as ListeAO_MouseDown stored it.
    unsetCursor();
    clicSimple(n);
    return;
  }
  // No category means that the node cannot receive a candidate; nothing is asked or written, and
  // the tree goes back to its first node.
  if (cible.categorie.isEmpty()) {
    if (ListeAO->topLevelItemCount() > 0) ListeAO->setCurrentItem(ListeAO->topLevelItem(0));
    finir();
    return;
  }
  const QList<qint64> liste = DepotAO::Numeros(selection, pendant);
  if (liste.isEmpty()) {
    finir();
    return;
  }
  m_pendant = DepotAO::Joindre(liste);
  // The wait cursor is lifted while the question is open and set again for the linking. An answer
  // other than 1 leaves base and tree untouched.
  unsetCursor();
  if (Systeme::AfficherMessage(DepotAO::Question(int(liste.size()), cible.texteOffre), true) != 1) {
    finir();
    return;
  }
  setCursor(Qt::WaitCursor);
  const QList<DepotAO::Candidat> lies =
      DepotAO::Lier(liste, cible.numAO, cible.texteOffre, cible.categorie);
  const bool pressenti = cible.categorie == QLatin1String("Pressentis");
  for (const DepotAO::Candidat &c : lies) {
    // A link that was not written leaves the candidate's node where it is.
    if (!c.ecrit) continue;
    // A candidate has one node, found by his key, and ajouter refuses a key already taken. The old
    // node must therefore go first; its parent is read before the removal and recounted after it.
    if (QTreeWidgetItem *ancien = noeud(ArbreAO::CleCandidat(c.num))) {
      QTreeWidgetItem *p = ancien->parent();
      retirer(ancien);
      if (p) majCompte(p, 0);
    }
    // The category node may be absent from the tree; in that case nothing is added and the offer
    // is handled below.
    QTreeWidgetItem *cat = noeud(ArbreAO::CleCategorie(cible.numAO, cible.categorie));
    QTreeWidgetItem *nouveau =
        cat ? ajouter({ArbreAO::CleCandidat(c.num),
                       ArbreAO::TexteCandidat(c.nom, c.prenom, c.fonction, false), cle(cat),
                       QColor(), 2, false})
            : nullptr;
    if (nouveau) {
      majCompte(cat, 0);
      nouveau->setBackground(0, QColor(192, 192, 192));
      cat->setExpanded(true);
    } else if (QTreeWidgetItem *offre = noeud(ArbreAO::CleOffre(cible.numAO))) {
      // With no new node, the offer is closed instead of being left open without the candidate.
      // The signals are blocked so that closing it sets off no handler.
      const QSignalBlocker bloque(ListeAO);
      offre->setExpanded(false);
    }
    marquerListe(c.num, pressenti);
  }
  rafraichirCarteAO(cible.numAO);
  // Categories that count as placements lead on to the placement screen, which gets the candidates
  // and the offer as properties.
  if (ModLiensAO::EstCategoriePlacement(cible.categorie, true)) ouvrirPlacement(liste, cible.numAO);
  // A mail is proposed for a single candidate; a drop of several skips this step.
  if (liste.size() == 1 && !lies.isEmpty())
    ServicesAO::ProposerCourrierGroupe(liste.first(), cible.categorie);
  if (ListeAO->topLevelItemCount() > 0) ListeAO->setCurrentItem(ListeAO->topLevelItem(0));
  finir();
}

// Rewrites the count behind the category's name from its children, so it must be called after
// nodes were added or removed. With three children "Pressentis (2)" becomes "Pressentis (3)" in
// bold; with none it is plain "Pressentis". clicSimple relies on the bold to know that a category
// holds candidates.
void CadreAO::majCompte(QTreeWidgetItem *categorie, int delta) {
  const QString nom = ArbreAO::SansCompte(categorie->text(0));
  const int nombre = categorie->childCount() + delta;
  QFont f = categorie->font(0);
  if (nombre > 0) {
    categorie->setText(0, nom + QStringLiteral(" (") + QString::number(nombre) + QLatin1Char(')'));
    f.setBold(true);
  } else {
    categorie->setText(0, nom);
    f.setBold(false);
  }
  categorie->setFont(0, f);
}

// The offer card is refreshed if it is loaded, visible and showing this very offer; SiCharge is
// used so that a closed card is not opened for it.
void CadreAO::rafraichirCarteAO(qint64 numAO) {
  auto *carte = qobject_cast<FormAO *>(Ecrans::SiCharge(QStringLiteral("FormAO")));
  if (carte && Systeme::FeuilleVisible(QStringLiteral("FormAO")) &&
      carte->LireChamp(QStringLiteral("Num")) == QString::number(numAO))
    carte->InitListeCandidats();
}

// Devant can give no screen, in which case nothing is set. NumCV is a list even for one candidate,
// as in MenuCatMissionX_Click.
void CadreAO::ouvrirPlacement(const QList<qint64> &numeros, qint64 numAO) {
  QWidget *p = Ecrans::Devant(QStringLiteral("FormAffectation"));
  if (!p) return;
  p->setProperty("NumCV", QVariant::fromValue(numeros));
  p->setProperty("NumAO", numAO);
}

// --- the plain click -------------------------------------------------------------------------

void CadreAO::clicSimple(QTreeWidgetItem *n) {
  const QString c = cle(n);
  // Kept for every kind of node: the handlers of the offer menu (open, print, duplicate, close,
  // delete) act on this number later.
  m_numNoeudAO = ArbreAO::NumeroCle(c);
  const QPoint ici = QCursor::pos();
  switch (ArbreAO::GenreNoeud(c, n->text(0))) {
    case ArbreAO::Genre::Candidat: {
      QWidget *cv = ecranCV();
      // A right click on the candidate already on show neither reloads him nor clears the list's
      // selection, so the menu can still apply to that selection. Other clicks do both.
      if (cv && (cv->property("Num").toLongLong() != m_numNoeudAO || !m_clicDroit)) {
        Ecrans::AfficherCandidat(m_numNoeudAO);
        Ecrans::Appeler(cv, "EffacerSelectionCV");
      }
      // The candidate list shows him too.
      if (cv) Ecrans::Appeler(cv, "MontrerCandidatListe");
      if (m_clicDroit) {
        menuCandidatDepuisArbre(n);
        m_clicDroit = false;
      }
      break;
    }
    case ArbreAO::Genre::Offre:
      if (m_clicDroit) {
        // Opening is made the default entry each time, as the double of a left click.
        MenuAO->setDefaultAction(MenuOuvrirAO);
        m_clicDroit = false;
        montrerMenu(MenuAO, ici);
        break;
      }
      if (auto *carte = qobject_cast<FormAO *>(Ecrans::Devant(QStringLiteral("FormAO")))) {
        if (carte->isMinimized()) carte->showNormal();
        // An offer already on the card is not loaded again; the card just comes to the front.
        if (carte->LireChamp(QStringLiteral("Num")) != QString::number(m_numNoeudAO))
          carte->AfficherAO(int(m_numNoeudAO));
        carte->raise();
      }
      break;
    default: {
      const ArbreAO::Genre genre = ArbreAO::GenreNoeud(c, n->text(0));
      // With the first sort option checked, the text of a group is looked up as a company name and
      // that company is shown.
      if (genre == ArbreAO::Genre::Groupe && TriAO[0]->isChecked()) {
        if (Ecrans::EstCharge(QStringLiteral("FormAccueil")))
          Ecrans::Decharger(QStringLiteral("FormAccueil"));
        QWidget *soc = Ecrans::Devant(ServicesAO::EcranSocietes());
        if (Systeme::FeuilleVisible(QStringLiteral("FormListeActions")))
          Ecrans::Devant(QStringLiteral("FormListeActions"));
        principale().EcranEnCours = QStringLiteral("0");
        // The company of that name the user may see.
        const Filtre lu = Sql::avecCondition(
            QStringLiteral("SELECT Num FROM Societes"),
            Filtre(QStringLiteral("RaisonSociale = ?"), {n->text(0)}).et(Visibilite::Societes()),
            QStringLiteral("ORDER BY Num"));
        // Several companies may bear the same name; the ordering makes the lowest number win. With
        // no match the company screen stays on what it shows.
        const QVariant num = Sql::valeur(lu.sql(), lu.valeurs());
        if (soc && num.isValid()) Ecrans::AfficherSociete(num.toLongLong());
      }
      // Bold stands for a count above zero, so an empty category gets no menu.
      if (genre == ArbreAO::Genre::Categorie && m_clicDroit && n->font(0).bold()) {
        const QString categorie = ArbreAO::SansCompte(n->text(0));
        const qint64 offre = principale().NumAO.toLongLong();
        const QString liens =
            QStringLiteral("SELECT NumCV FROM CVAO WHERE NumAO = ? AND Categorie = ?");
        // Two filters come from one subquery: this one keeps the companies of the category's
        // candidates, m_filtreGroupeAO below the candidates themselves. Both bind the offer first
        // and the category second, in the order of the question marks.
        principale().FiltreCourant =
            Filtre(QStringLiteral("Societes.Num IN (SELECT NumSoc FROM CV WHERE Num IN (") + liens +
                       QStringLiteral("))"),
                   {offre, categorie});
        m_offreGroupeAO = offre;
        m_categorieGroupeAO = categorie;
        m_filtreGroupeAO =
            Filtre(QStringLiteral("Num IN (") + liens + QLatin1Char(')'), {offre, categorie});
        MenuListeAOCont->setDefaultAction(nullptr);
        montrerMenu(MenuListeAOCont, ici);
      }
      m_clicDroit = false;
      if (genre == ArbreAO::Genre::LanceurWeb)
        ServicesAO::RechercherOffresWeb(RechercheAO->text(), QString(),
                                        n->parent() ? cle(n->parent()) : QString());
      break;
    }
  }
  finir();
}

// Adapts the candidate screen's own menu to a candidate clicked in the tree, then shows it. It
// does nothing when that screen or its menu does not exist.
void CadreAO::menuCandidatDepuisArbre(QTreeWidgetItem *candidat) {
  QWidget *cv = ecranCV();
  auto *menu = cv ? cv->findChild<QMenu *>(QStringLiteral("MenuCandidat")) : nullptr;
  if (!menu) return;
  QTreeWidgetItem *offre = candidat->parent() ? candidat->parent()->parent() : nullptr;
  const bool selection = !cv->property("SelectionCV").toString().isEmpty();
  // The candidate's offer becomes the current one, which MenuCatMissionX_Click and
  // MenuDetacherMission_Click act on. The caption ends with " dans " because the category submenu
  // completes the sentence.
  if (offre) {
    principale().NumAO = QString::number(ArbreAO::NumeroCle(cle(offre)));
    principale().LibelleMissionX =
        QStringLiteral("Affecter à ") + offre->text(0) + QStringLiteral(" dans ");
    principale().MissionXActive = true;
  }
  preparerMenuCandidat();
  const bool offres = !m_cles.isEmpty();
  auto activer = [this](const char *nom, bool oui) {
    if (QAction *a = actionCV(nom)) a->setEnabled(oui);
  };
  // Linking under a category handles the one candidate on show, so the entry is off while several
  // are selected, or when there is no current offer.
  activer("MenuMissionX", !principale().NumAO.isEmpty() && !selection);
  activer("MenuProposerMission", offres);
  activer("MenuAssocierMission", offres);
  activer("MenuMatchMission", offres);
  activer("MenuFusionCand", selection);
  activer("MenuModifierCand", !selection);
  activer("MenuSMS", !selection);
  if (QAction *a = actionCV("MenuSupprimerCand")) a->setVisible(false);
  if (auto *statut = cv->findChild<QMenu *>(QStringLiteral("MenuStatutDeb")))
    statut->menuAction()->setVisible(false);
  if (QAction *a = actionCV("MenuDetacherMission")) a->setVisible(true);
  menu->setDefaultAction(actionCV("MenuModifierCand"));
  montrerMenu(menu, QCursor::pos());
}

// --- the category menu -----------------------------------------------------------------------

void CadreAO::MenuListeAOEmail_Click() {
  QWidget *m = Ecrans::Devant(QStringLiteral("FormMailing"));
  if (!m) return;  // refused (right 6): nothing changed
  principale().EcranEnCours = QStringLiteral("2");
  Ecrans::Appeler(m, "TypeMailCV");
}

// The filter was made by clicSimple when it showed the menu. It has to be set on the candidate
// screen before the reload.
void CadreAO::MenuListeAOAffGroupe_Click() {
  QWidget *cv = ecranCV();
  if (!cv) return;
  cv->setProperty("Filtre", QVariant::fromValue(m_filtreGroupeAO));
  Ecrans::RechargerCandidats();
}

void CadreAO::MenuListeAOImpList_Click() {
  setCursor(Qt::WaitCursor);
  Systeme::Afficher(
      ModImpression::ImprimerRequete(QStringLiteral("Liste des candidats"), RequeteGroupeAO())
          .avis);
  unsetCursor();
}

Filtre CadreAO::RequeteGroupeAO() const {
  // No category has been chosen yet: an empty filter is returned instead of a request for offer 0.
  if (m_offreGroupeAO <= 0) return {};
  return OperationsAO::RequeteCandidatsCategorie(m_offreGroupeAO, m_categorieGroupeAO);
}

void CadreAO::MenuListeAOMGr_Click() {
  Ecrans::AfficherParam(14);
}
