// The company screen's tree: mouse press (multiple selection), node click, pop-up menus,
// mouse moves and file drops.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/alertessocietes.h"
#include "companies/formsocietes.h"
#include "companies/reglessocietes.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace {

// Back colours of the multiple selection.
const QColor kGris(0xC0, 0xC0, 0xC0);
const QColor kBlanc(0xFF, 0xFF, 0xFF);

// The tree's leaves in tree order.
QList<QTreeWidgetItem *> feuilles(const QTreeWidget *arbre) {
  QList<QTreeWidgetItem *> f;
  for (int r = 0; r < arbre->topLevelItemCount(); ++r) {
    QTreeWidgetItem *racine = arbre->topLevelItem(r);
    if (racine->childCount() == 0) f << racine;
    for (int c = 0; c < racine->childCount(); ++c) f << racine->child(c);
  }
  return f;
}

// Index of a node in tree order (a root, then its children, made or waiting).
int indexDe(const ListeSocietes *arbre, const QTreeWidgetItem *noeud) {
  int i = 0;
  for (int r = 0; r < arbre->topLevelItemCount(); ++r) {
    QTreeWidgetItem *racine = arbre->topLevelItem(r);
    if (racine == noeud) return i;
    ++i;
    const int k = racine->indexOfChild(const_cast<QTreeWidgetItem *>(noeud));
    if (k >= 0) return i + k;
    i += arbre->NombreEnfants(racine);
  }
  return -1;
}

void dechargerClics(const QString &nom) {
  if (Ecrans::EstCharge(nom)) Ecrans::Decharger(nom);
}

qint64 numeroNoeud(const QTreeWidgetItem *noeud) {
  return AlertesSocietes::NumeroCle(ListeSocietes::Cle(noeud));
}

}  // namespace

bool FormProspect::eventFilter(QObject *objet, QEvent *e) {
  if (objet == ToutAfficher && e->type() == QEvent::MouseButtonRelease) {
    // "Tout afficher": no search, no filter.
    Recherche->clear();
    principale().FiltreCourant = Filtre();
    InitListe();
    return true;
  }
  if (objet != liste->viewport()) return QWidget::eventFilter(objet, e);
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      // The press and the node click are handled here; the tree's own selection and
      // expansion follow the click's rules, not the view's.
      auto *souris = static_cast<QMouseEvent *>(e);
      const QPoint position = souris->position().toPoint();
      m_positionClic = souris->globalPosition().toPoint();
      liste->setFocus(Qt::MouseFocusReason);
      QPointer<FormProspect> moi(this);
      liste_MouseDown(souris->button(), souris->modifiers(), position);
      if (!moi) return true;
      if (QTreeWidgetItem *noeud = liste->itemAt(position)) liste_NodeClick(noeud);
      return true;
    }
    case QEvent::MouseMove:
      MasquerBoutons();
      return false;
    case QEvent::ContextMenu:
      return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto *d = static_cast<QDropEvent *>(e);
      d->setDropAction(Qt::CopyAction);
      d->accept();
      return true;
    }
    case QEvent::Drop: {
      auto *d = static_cast<QDropEvent *>(e);
      d->setDropAction(Qt::CopyAction);
      d->accept();
      liste_OLEDragDrop(d->mimeData()->hasUrls() ? d->mimeData()->urls() : QList<QUrl>());
      return true;
    }
    default:
      return QWidget::eventFilter(objet, e);
  }
}

void FormProspect::peindreFond(QTreeWidgetItem *item, bool gris) {
  if (!item) return;
  item->setBackground(0, gris ? kGris : kBlanc);
  if (gris) m_grises << item;
}

void FormProspect::blanchir() {
  // Only nodes with a back colour of their own change (grey picks, the card's company).
  for (int r = 0; r < liste->topLevelItemCount(); ++r) {
    QTreeWidgetItem *racine = liste->topLevelItem(r);
    const auto blanc = [](QTreeWidgetItem *n) {
      const QVariant fond = n->data(0, Qt::BackgroundRole);
      if (fond.isValid() && fond.value<QBrush>().color() != kBlanc) n->setBackground(0, kBlanc);
    };
    blanc(racine);
    for (int c = 0; c < racine->childCount(); ++c) blanc(racine->child(c));
    // Children still waiting as nodes: only the card's company has a back colour there.
    for (ArbreSocietes::Noeud *n : liste->EnfantsEnAttente(racine)) n->surligne = false;
  }
  m_grises.clear();
}

void FormProspect::liste_MouseDown(Qt::MouseButton bouton, Qt::KeyboardModifiers modificateurs,
                                   const QPoint &position) {
  m_clicDroit = bouton == Qt::RightButton;
  if (bouton == Qt::LeftButton && m_ficheModifiee) EnregistrerSociete();
  const int touches = (modificateurs & Qt::ShiftModifier ? 1 : 0) |
                      (modificateurs & Qt::ControlModifier ? 2 : 0) |
                      (modificateurs & Qt::AltModifier ? 4 : 0);
  if (touches == 0) {
    parquerBoutons();
    m_carteBoutons = -1;
    if (bouton == Qt::LeftButton) {
      m_selection.clear();
      blanchir();
    }
    return;
  }
  if (touches != 1 && touches != 2) return;
  QTreeWidgetItem *noeud = liste->itemAt(position);
  if (!noeud || liste->NombreEnfants(noeud) > 0) return;
  const qint64 num = numeroNoeud(noeud);
  if (num <= 0) return;  // a placeholder or a childless group picks no company
  if (touches == 2) {
    // Ctrl: the company of the pressed node, after the company on the card when the selection
    // starts.
    if (m_selection.isEmpty()) {
      if (m_num > 0) m_selection = ReglesProspect::AjouterSelection(QString(), m_num);
      peindreFond(liste->Noeud(m_cleNoeudCourant), true);
    }
    m_selection = ReglesProspect::AjouterSelection(m_selection, num);
    peindreFond(noeud, true);
    return;
  }
  // Shift: the leaves between the company on the card and the pressed one, in tree order.
  const qint64 carte = m_num > 0 ? m_num : num;
  // Every leaf counts, also in the groups not opened yet.
  liste->ToutDevelopper();
  const QList<QTreeWidgetItem *> toutes = feuilles(liste);
  QList<qint64> numeros;
  numeros.reserve(toutes.size());
  for (QTreeWidgetItem *f : toutes) numeros << numeroNoeud(f);
  for (int i : ReglesProspect::PlageShift(numeros, carte, num)) {
    peindreFond(toutes.at(i), true);
    m_selection = ReglesProspect::AjouterSelection(m_selection, numeros.at(i));
  }
}

void FormProspect::liste_NodeClick(QTreeWidgetItem *noeud) {
  // The card lets events run while it fills: a click meanwhile is not handled inside this one.
  if (!noeud || m_dansClic) return;
  QPointer<FormProspect> moi(this);
  m_dansClic = true;
  m_clicEnCours = true;
  const auto arret = [&] {
    if (!moi) return;
    m_clicEnCours = false;
    m_dansClic = false;
  };
  const QString texte = noeud->text(0);
  const QString cle = ListeSocietes::Cle(noeud);
  // A group whose children wait (not opened yet) is no leaf.
  const bool feuille = liste->NombreEnfants(noeud) == 0;
  const QString parent = noeud->parent() ? noeud->parent()->text(0) : QString();
  noeud = nullptr;  // a rebuild below deletes it

  // Private contacts left without visible rows: load them.
  if (texte == ReglesProspect::ContactsPrives() && feuille) {
    m_groupeOuvert = texte;
    InitListe();
    arret();
    return;
  }
  // A large group's placeholder: load the group.
  if (const int nombre = ReglesProspect::NombreNoeudCompte(texte); nombre > 0) {
    if (ReglesProspect::DemanderAvantChargement(nombre) &&
        Systeme::AfficherMessage(ReglesProspect::QuestionGroupe(), true) == 2) {
      arret();
      return;
    }
    if (!moi) return;
    m_groupeOuvert = parent;
    InitListe();
    if (!moi) return;
    if (QTreeWidgetItem *groupe = liste->Noeud(m_groupeOuvert)) groupe->setExpanded(true);
    finClic();
    return;
  }
  // A company or one of its contacts: show the company.
  if (const qint64 num = AlertesSocietes::NumeroCle(cle); num > 0 && feuille) {
    if (QTreeWidgetItem *n = liste->Noeud(cle)) m_indexNoeudCourant = indexDe(liste, n);
    m_cleNoeudCourant = cle;
    AfficherItem(num);
    if (!moi) return;
    if (m_clicDroit) {
      appliquerMenuProspect();
      montrer(MenuProspect, m_positionClic);
      m_clicDroit = false;
    }
    if (Parametres::Valeur(QStringLiteral("DejaVu")) == QLatin1String("Saisie")) {
      InfoSaisie_Click();
      Parametres::FixerValeur(QStringLiteral("DejaVu"), QString());
    }
    finClic();
    return;
  }
  // A group with the right button in the "Catégories" mode: the category menu.
  if (m_mode == 1 && m_clicDroit) {
    m_nodeSel = texte;
    appliquerMenuCategorie();
    montrer(MenuCategorie, m_positionClic);
    m_clicDroit = false;
    finClic();
    return;
  }
  // Any other childless node names a company.
  if (feuille) {
    // A name the user reads in the tree names a company he may see.
    const Filtre f = Sql::avecCondition(
        QStringLiteral("SELECT Num FROM Societes"),
        Filtre(QStringLiteral("RaisonSociale = ?"), {texte}).et(Visibilite::Societes(QString())));
    const QVariant num = Sql::valeur(f.sql(), f.valeurs());
    if (num.isValid() && !num.isNull()) m_num = num.toLongLong();
    if (m_num > 0) AfficherItem(m_num);
    if (!moi) return;
    finClic();
    return;
  }
  // A group: open or close it.
  if (QTreeWidgetItem *groupe = liste->Noeud(cle)) groupe->setExpanded(!groupe->isExpanded());
  finClic();
}

void FormProspect::finClic() {
  dechargerClics(QStringLiteral("FormDetailFinance"));
  m_clicEnCours = false;
  dechargerClics(QStringLiteral("FormContact"));
  dechargerClics(QStringLiteral("FormEnvoiSMS"));
  m_clicDroit = false;
  m_dansClic = false;
}

void FormProspect::montrer(QMenu *menu, const QPoint &global) {
  if (m_montreur)
    m_montreur(menu, global);
  else
    menu->popup(global);
}

void FormProspect::appliquerMenuProspect() {
  const ReglesProspect::MenuProspect m = ReglesProspect::EtatMenuProspect(
      !m_selection.isEmpty(), m_fiche, Parametres::Valeur(QStringLiteral("MailFax")),
      Fonctionnel::Droit(1));
  MenuModifier->setEnabled(m.Modifier);
  // A merge changes both companies too: greyed without right 0 as well.
  MenuFusionner->setEnabled(m.Fusionner && Fonctionnel::Droit(0));
  MenuSupprimer->setEnabled(m.Supprimer);
  // A company's category is its card's field: greyed without right 0, not refused after.
  const bool modification = Fonctionnel::Droit(0);
  MenuCategorieSoc->setEnabled(m.CategorieSoc && modification);
  MenuNewCat->setEnabled(m.NewCat && modification);
  MenuProspectMail->setEnabled(m.ProspectMail);
  MenuProspectTel->setEnabled(m.ProspectTel);
  MenuContactFAX->setEnabled(m.ContactFAX);
  MenuContactCourrier->setEnabled(m.ContactCourrier);
  MenuOuvrirZel->setEnabled(m.OuvrirZel);
  MenuSocCreerAO->setEnabled(m.SocCreerAO);
  MenuImprimerProspect->setEnabled(m.ImprimerProspect);
}

void FormProspect::appliquerMenuCategorie() {
  // Asked each time the menu opens: a right changed meanwhile counts at once.
  const Fonctionnel::MenusDroits droits = Fonctionnel::MenusSelonDroits();
  const bool modification = Fonctionnel::Droit(0);
  MenuRenommerCat->setEnabled(modification);
  MenuAffCatServ->setEnabled(modification);
  MenuSupprimerCat->setEnabled(droits.MenuSupprimerCat);
  ImprimerCategorie->setEnabled(droits.ImprimerCategorie);
  ImprimerToutesCat->setEnabled(Fonctionnel::Droit(4));
}

void FormProspect::liste_OLEDragDrop(const QList<QUrl> &fichiers) {
  QString chemin;
  for (const QUrl &u : fichiers)
    if (u.isLocalFile() && !u.toLocalFile().isEmpty()) {
      chemin = u.toLocalFile();
      break;
    }
  if (chemin.isEmpty()) {
    Systeme::AfficherMessage(ReglesProspect::MessageVCard(), false);
    return;
  }
  // The import refuses on its own too; this spares the reading.
  if (QString refus; !Fonctionnel::ExigerDroit(0, &refus)) {
    Systeme::AfficherMessage(refus);
    return;
  }
  // The file is read on a worker (a card may carry a photo of megabytes); its cards are
  // written and the list rebuilt here once it is read.
  Fonctionnel::ImporterVCard(chemin, this, [this](bool ok) {
    if (!ok) {
      Systeme::AfficherMessage(ReglesProspect::MessageVCard(), false);
      return;
    }
    InitListe();
  });
}
