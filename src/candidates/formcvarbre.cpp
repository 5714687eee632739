// The candidate screen's tree under the mouse: press, move and the click its release makes
// (selection with Ctrl and Shift, the drop of candidates onto a status, the pop-up menus).
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include "candidates/fichiersnonintegres.h"
#include "candidates/formcv.h"
#include "candidates/groupescv.h"
#include "candidates/infobullecv.h"
#include "candidates/modelelistecv.h"
#include "candidates/voletscv.h"
#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/sql.h"
#include "data/visibilite.h"

using ArbreCV::Noeud;
using InteractionCV::Genre;

namespace {

// Turns mouse and key events on the candidate tree into card changes, selections, drops and pop-up
// menus. eventFilter sees them before the tree does: a press stores the node's key, its number,
// the modifier keys and the button in m_inter, moves update the origin and target groups there,
// and a release queues ListeCV_NodeClick, which decides from that shared state. The steps
// therefore depend on the order press, move, release. A node is carried across the event loop by
// its key, because a rebuild of the tree may replace the node itself.
int touchesVB(Qt::KeyboardModifiers m) {
  // The bits add up: Shift alone gives 1, Ctrl alone 2, both together 3. ListeCV_MouseDown tests
  // for exactly 1 or 2, so Ctrl+Shift starts neither kind of selection.
  int t = 0;
  if (m & Qt::ShiftModifier) t |= 1;
  if (m & Qt::ControlModifier) t |= 2;
  if (m & Qt::AltModifier) t |= 4;
  return t;
}

// Clamps instead of wrapping: 40000 gives 32767, where a bare cast would give -25536.
qint16 entier16(int v) {
  return qint16(qBound(-32768, v, 32767));
}

}  // namespace

Noeud *FormCV::noeudEn(const QPoint &pos) const {
  const QModelIndex i = ListeCV->indexAt(pos);
  return i.isValid() ? m_modele->noeud(i) : nullptr;
}

bool FormCV::eventFilter(QObject *o, QEvent *e) {
  // isWidgetType has to come before the static_cast, since a filter can receive events of objects
  // that are not widgets.
  if (e->type() == QEvent::MouseButtonPress && m_voletAO && o->isWidgetType() &&
      (o == m_voletAO || m_voletAO->isAncestorOf(static_cast<QWidget *>(o))))
    VoletsCV::EnregistrerCarteSiModifiee();
  // Returning true swallows the double click; otherwise the button would take it as a second press
  // and emit clicked again on release.
  if (o == LoupeCV && e->type() == QEvent::MouseButtonDblClick) {
    Systeme::PurgerCacheCV();
    InitListeCV();
    return true;
  }
  if (ListeCV && o == ListeCV && e->type() == QEvent::KeyPress) {
    // Once the tree has moved its highlight, the card follows it.
    const auto *k = static_cast<QKeyEvent *>(e);
    // A key pressed with Shift or Ctrl leaves the card alone. The keypad flag is let through
    // because the keypad's arrows carry it.
    if (k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::KeypadModifier)
      QMetaObject::invokeMethod(
          this, [this] { carteSurLeCourant(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(o, e);
  }
  if (!ListeCV || o != ListeCV->viewport()) return QWidget::eventFilter(o, e);
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto *m = static_cast<QMouseEvent *>(e);
      const QPoint p = m->position().toPoint();
      ListeCV_MouseDown(m->button(), m->modifiers(), p);
      // A press on the expand sign only opens or closes the group.
      const QModelIndex i = ListeCV->indexAt(p);
      // visualRect starts after the indentation. For a row starting at x = 40, a press at 25
      // leaves m_appui false, and the release then makes no click.
      m_appui = i.isValid() && p.x() >= ListeCV->visualRect(i).x();
      break;
    }
    case QEvent::MouseMove: {
      auto *m = static_cast<QMouseEvent *>(e);
      ListeCV_MouseMove(m->buttons(), m->modifiers(), m->position().toPoint());
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto *m = static_cast<QMouseEvent *>(e);
      // Done before the m_appui test, so that the drag cursor goes away even when the release
      // makes no click.
      ListeCV->viewport()->unsetCursor();
      if (!m_appui) break;
      m_appui = false;
      if (Noeud *n = noeudEn(m->position().toPoint())) {
        // The click step runs once the tree has handled the release itself.
        const QString cle = n->cle;
        QMetaObject::invokeMethod(
            this,
            [this, cle] {
              if (Noeud *noeud = m_arbre.noeud(cle)) ListeCV_NodeClick(noeud);
            },
            Qt::QueuedConnection);
      }
      break;
    }
    case QEvent::Leave:
      Systeme::FermerInfobulleCV();
      break;
    default:
      break;
  }
  return QWidget::eventFilter(o, e);
}

// Moves the highlight to the row of the card's candidate, looked up by key: candidate 42 is the
// row "s42". Nothing moves when the tree has no such row.
void FormCV::suivreCarteDansArbre() {
  if (!ListeCV || !m_modele || m_num <= 0) return;
  const Noeud *n = m_arbre.noeud(QLatin1Char('s') + QString::number(m_num));
  if (!n) return;
  const QModelIndex i = m_modele->indexDe(n);
  if (i.isValid() && ListeCV->currentIndex() != i) ListeCV->setCurrentIndex(i);
}

void FormCV::carteSurLeCourant() {
  if (!ListeCV || !m_modele) return;
  Noeud *n = m_modele->noeud(ListeCV->currentIndex());
  if (!n || InteractionCV::GenreNoeud(n) != Genre::Candidat) return;
  const qint64 num = InteractionCV::NumeroNoeud(n);
  if (num <= 0 || num == m_num) return;
  m_inter.IndexNoeudAffiche = n->index;
  m_inter.NumCVClique = num;
  AfficherItem(num);
  // A card that could not change (its edits refused) keeps the highlight on it.
  suivreCarteDansArbre();
}

void FormCV::ListeCV_MouseDown(Qt::MouseButton bouton, Qt::KeyboardModifiers touches,
                               const QPoint &pos) {
  VoletsCV::EnregistrerCarteSiModifiee();
  Noeud *n = noeudEn(pos);
  if (!n) return;
  m_noeudPresse = n->cle;
  m_inter.NumCVGlisse = InteractionCV::NumeroNoeud(n);
  m_inter.EtatTouches = touchesVB(touches);
  for (const char *nom : {"FormContact", "FormModifCV"})
    if (Ecrans::EstCharge(QLatin1String(nom))) Ecrans::Decharger(QLatin1String(nom));
  // Cleared before the visibility test below: its early return must not leave a right click on
  // which ListeCV_NodeClick would open a menu.
  m_inter.ClicDroit = false;

  if (bouton == Qt::RightButton) {
    const ::Filtre lu = Sql::avecCondition(
        QStringLiteral("SELECT Utilisateur, NomFichier FROM CV"),
        ::Filtre(QStringLiteral("Num = ?"), {m_inter.NumCVGlisse}).et(Visibilite::Candidats()));
    const QVariantMap cv = Sql::ligne(lu.sql(), lu.valeurs());
    // No menu on a candidate the user may not see.
    if (cv.isEmpty() && !Visibilite::CandidatVisible(m_inter.NumCVGlisse)) return;
    const QString fichier = cv.value(QStringLiteral("NomFichier")).toString();
    // The last dot counts, and case does not: "cv.2.pdf" is compared as ".PDF".
    const qsizetype point = fichier.lastIndexOf(QLatin1Char('.'));
    reanalPDF->setVisible(point >= 0 && fichier.mid(point).toUpper() == QLatin1String(".PDF"));
    m_inter.ClicDroit = true;
  }
  if (m_inter.EtatTouches == 2)
    InteractionCV::SelectionCtrl(m_arbre, m_etat.SelectionCV, n, m_num, m_inter.IndexNoeudAffiche);
  else if (m_inter.EtatTouches == 1)
    InteractionCV::SelectionShift(m_arbre, m_etat.SelectionCV, n, m_num);
}

void FormCV::AppliquerDroitsMenuCandidat() {
  const bool maj = Fonctionnel::Droit(13);
  for (QAction *a : {MenuModifierCand, MenuMAJdepuisCV, reanalPDF, MenuNouveauStatut})
    a->setEnabled(maj);
  MenuStatutDeb->setEnabled(maj);
}

void FormCV::ListeCV_MouseMove(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches,
                               const QPoint &pos) {
  if (boutons == Qt::LeftButton && m_inter.NumCVGlisse >= 0)
    ListeCV->viewport()->setCursor(Qt::DragMoveCursor);
  else
    ListeCV->viewport()->unsetCursor();
  Noeud *n = noeudEn(pos);
  if (!n) return;
  // The origin follows the mouse only while no button is down, so it freezes at the press while
  // the target goes on changing. Hovering over group A, then dragging to B, leaves A and B, which
  // ListeCV_NodeClick reads as a drop.
  if (boutons == Qt::NoButton && n->parent) m_inter.GroupeOrigine = n->parent->texte;
  m_inter.GroupeCible = InteractionCV::GroupeSous(n);
  // Tooltips stop at node 200. The groups are updated before this return so that a drag works
  // further down the tree too.
  if (n->index > 200) return;
  QString &entree = m_etat.InfobullesCV[n->index];
  if (entree.isEmpty()) entree = n->texte + QStringLiteral(" - ") + n->cle.mid(1);
  // The position is passed in twips and can exceed 16 bits: at 96 dpi, 2200 pixels are 33000
  // twips, which entier16 holds at 32767.
  const QPoint p = ListeCV->viewport()->mapTo(window(), pos);
  Systeme::InfobulleCV(entier16(Systeme::PixelsEnTwips(p.x()) + 500),
                       entier16(Systeme::PixelsEnTwips(p.y()) + 300), touchesVB(touches), entree);
}

// A drop is tried first, then the kinds of node in turn. The order matters: the file and web
// branches return before the selection is cleared, so a click there leaves it as it was.
void FormCV::ListeCV_NodeClick(Noeud *noeud) {
  if (!noeud) return;
  // Drop step: a release on another status group than the one the drag started from.
  if (m_etat.ModeTri == ArbreCV::TriStatut && m_inter.GroupeCible != m_inter.GroupeOrigine &&
      m_inter.NumCVGlisse > 0 && InteractionCV::EstGroupeStatut(m_arbre, m_inter.GroupeCible)) {
    const QString cible = m_inter.GroupeCible;
    // A status is the candidate's: without right 13 the drop is refused at once, not
    // confirmed first.
    if (QString refus; !Fonctionnel::ExigerDroit(13, &refus)) {
      Systeme::AfficherMessage(refus);
    } else if (Systeme::AfficherMessage(
                   QStringLiteral(
                       "Confirmez-vous le changement de statut de(s) CV sélectionné(s) vers ") +
                       cible + QStringLiteral(" ?"),
                   true) == 1) {
      const QList<qint64> numeros =
          InteractionCV::NumerosDepot(m_inter.NumCVGlisse, m_etat.SelectionCV);
      if (InteractionCV::Deposer(m_arbre, numeros, cible, [this] { InitListeCV(); }))
        relireStatutCarte();
    }
    // Done, refused or cancelled, the drag ends here: the origin now equals the target and no
    // number is held, so the drop test fails until a new press and move.
    m_inter.GroupeOrigine = cible;
    m_inter.NumCVGlisse = -1;
    InteractionCV::EffacerSelection(m_arbre, m_etat.SelectionCV);
    return;
  }
  m_inter.NumCVGlisse = -1;
  const Genre genre = InteractionCV::GenreNoeud(noeud);
  const QString cle = noeud->cle;
  const QPoint ici = QCursor::pos();

  if (genre == Genre::FichierNonIntegre || genre == Genre::FichierProbleme) {
    const bool ko = genre == Genre::FichierNonIntegre;
    // The heading row is told from its files by its caption alone, so these texts must match the
    // ones given when the tree is built.
    const bool racine = ko ? noeud->texte.contains(QStringLiteral("Non intégrés"))
                           : noeud->texte == QStringLiteral("Problème integration");
    // The file where the integration set it aside (under PJ, beside the queue).
    const QString chemin = FichiersNonIntegres::CibleDuNoeud(noeud).chemin;
    if (m_inter.ClicDroit) {
      // The menu's handlers find their file again through this key. Consulting and forcing do
      // nothing on the heading row, so both entries are greyed there.
      m_inter.CleNoeudKO = cle;
      m_nomFichier = racine ? QStringLiteral("Tous") : chemin;
      MenuKoConsulter->setEnabled(!racine);
      MenuKoForcer->setEnabled(!racine);
      MenuCandidatsKO->setDefaultAction(racine ? nullptr : MenuKoConsulter);
      montrerMenu(MenuCandidatsKO, ici);
    } else {
      VoletsCV::EffacerCarte();
      VoletsCV::AfficherFichierCarte(ko && !racine ? chemin : QString());
    }
    return;
  }
  if (genre == Genre::LanceurWeb) {
    sablier(true);
    QString motsCles = RechercheCV->text(), lieu;
    if (Systeme::FeuilleVisible(QStringLiteral("FormFiltreCV")))
      if (QWidget *r = Ecrans::SiCharge(QStringLiteral("FormFiltreCV"))) {
        motsCles = r->property("Competences").toString();
        lieu = r->property("ChefLieu").toString();
      }
    VoletsCV::RechercherCVWeb(motsCles, lieu, noeud->parent ? noeud->parent->cle : QString());
    sablier(false);
    return;
  }
  if (genre == Genre::ResultatWeb) {
    // The address is the node's key, cut at the first "</" when there is one.
    QString adresse = cle;
    if (adresse.contains(QLatin1String("</")))
      adresse = adresse.left(adresse.indexOf(QLatin1String("</")));
    VoletsCV::AfficherCVWeb(adresse);
    return;
  }

  // Only a plain left click drops the selection; a right click keeps it so that the menu can act
  // on it.
  if (!m_inter.ClicDroit && !m_etat.SelectionCV.isEmpty() && m_inter.EtatTouches == 0)
    InteractionCV::EffacerSelection(m_arbre, m_etat.SelectionCV);
  m_inter.CleNoeudClique = cle;

  if (genre == Genre::Attente) {
    const double nombre = TraitementChaines::NombreEnTete(noeud->texte);
    if (nombre > 700 &&
        Systeme::AfficherMessage(QStringLiteral("Le chargement de ces Contacts peut prendre un "
                                                "certain temps. Confirmez-vous ?"),
                                 true) != 1)
      return;
    // Read before InitListeCV, since the rebuild may free noeud; after it, only the copies groupe
    // and cle are used.
    const QString groupe = noeud->parent ? noeud->parent->texte : QString();
    m_etat.GroupeAOuvrir = groupe;
    sablier(true);
    InitListeCV();
    sablier(false);
    if (Noeud *g = m_arbre.noeud(groupe)) {
      m_arbre.deplier(g, true);
      if (g->parent) m_arbre.deplier(g->parent, true);
    }
    m_arbre.retirer(cle);
    ListeCV->appliquerDepliements();
    return;
  }

  m_etat.GroupeAOuvrir.clear();
  m_inter.NumCVClique = InteractionCV::NumeroNoeud(noeud);
  ListeCV->setCurrentIndex(m_modele->indexDe(noeud));

  if (genre == Genre::Groupe) {
    MenuRenommer->setEnabled(m_etat.ModeTri == ArbreCV::TriStatut && !principale().ModeSynchro);
    // The group contacts compare the candidates' status with the group's text.
    if (auto *tel = findChild<QAction *>(QStringLiteral("MenuTelCat")))
      if (auto *contacter = qobject_cast<QMenu *>(tel->parent()))
        contacter->menuAction()->setEnabled(m_etat.ModeTri == ArbreCV::TriStatut);
    if (!m_inter.ClicDroit) return;
    m_inter.CVDuGroupe = InteractionCV::CVDuGroupe(m_arbre, noeud);
    MenuSupprimerCat->setEnabled(Fonctionnel::Droit(1) && !principale().ModeSynchro &&
                                 m_etat.ModeTri == ArbreCV::TriStatut);
    montrerMenu(MenuParent, ici);
    return;
  }

  // A candidate.
  if (!m_inter.ClicDroit || noeud->index != m_inter.IndexNoeudAffiche) {
    // With Ctrl or Shift held, the index moves to the clicked row but the card stays on its
    // candidate.
    m_inter.IndexNoeudAffiche = noeud->index;
    if (m_inter.EtatTouches == 0 && m_num != m_inter.NumCVClique) AfficherItem(m_inter.NumCVClique);
  }
  // The status menu, the candidate's status ticked.
  for (QAction *a : std::as_const(MenuStatut)) delete a;
  // Deleting a QAction takes it out of its menu, but this list would still hold the dangling
  // pointers if it were not emptied.
  MenuStatut.clear();
  // The tick relies on the parent row's caption being the status, as it is when the tree is
  // grouped by status.
  const QString statut = noeud->parent ? noeud->parent->texte : QString();
  for (const QString &s : std::as_const(m_etat.MenuStatut)) {
    // "&" shown as written; the status itself travels in the item's data.
    auto *a =
        new QAction(QString(s).replace(QLatin1Char('&'), QStringLiteral("&&")), MenuStatutDeb);
    a->setData(s);
    a->setCheckable(true);
    a->setChecked(s == statut);
    // Inserted before MenuNouveauStatut, so the statuses keep their order and that entry stays
    // last.
    MenuStatutDeb->insertAction(MenuNouveauStatut, a);
    MenuStatut << a;
  }
  const bool selection = !m_etat.SelectionCV.isEmpty();
  const bool offres = VoletsCV::ExisteNoeudAO();
  MenuSupprimerCand->setVisible(Fonctionnel::Droit(1));
  MenuSMS->setEnabled(!selection);
  // A merge changes both candidates and deletes one: rights 13 and 1.
  MenuFusionCand->setEnabled(selection && Fonctionnel::Droit(1) && Fonctionnel::Droit(13));
  MenuMissionCV->setEnabled(offres);
  MenuMissionX->setEnabled(!selection && !principale().NumAO.isEmpty());
  MenuAssocierMission->setEnabled(offres);
  MenuProposerMission->setEnabled(offres);
  MenuDetacherMission->setVisible(false);
  AppliquerDroitsMenuCandidat();
  // Must follow AppliquerDroitsMenuCandidat, which sets this entry from the user's right alone.
  if (selection) MenuModifierCand->setEnabled(false);
  if (!m_inter.ClicDroit) return;
  MenuCandidat->setDefaultAction(MenuModifierCand);
  montrerMenu(MenuCandidat, ici);
}
