// The offer pane and the candidate screen: the mission entries of the candidate menu (link
// under a category, add as "Pressentis", propose an offer, detach, search offers for the
// candidate), the drag of candidates out of the candidate list, the offer operations of the
// offer menu and the binding of the candidate screen's pane interface.
#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/ecranscomposeur.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "cvanalysis/fonctionnelcv.h"
#include "data/destinataires.h"
#include "data/droits.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/impression.h"
#include "offers/cadreao.h"
#include "offers/formao.h"
#include "offers/liens.h"
#include "offers/matching.h"
#include "offers/operationsao.h"
#include "offers/servicesao.h"

namespace {

// The candidate on show, read from the base (his own company row and contact).
struct CandidatAffiche {
  qint64 num = 0, numSoc = 0, numContact = 0;
  QString nom, prenom, email, fonction, cp, pays;
};

// Callers must test num: zero or less means there is nobody to work on, either because no screen
// or saved candidate is on show or because the user may not see him.
CandidatAffiche candidatAffiche(QWidget *cv) {
  CandidatAffiche c;
  if (!cv) return c;
  c.num = cv->property("Num").toLongLong();
  if (c.num <= 0) return c;
  // Read under the rule: a candidate the user may not see reads as none.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  // The rule on contacts goes into the join, not into the WHERE: a candidate whose contact is
  // hidden is still found, with an empty address. The join's values are passed apart, since their
  // placeholders stand before those of the WHERE.
  const Filtre contact = Filtre(QStringLiteral("Contacts.Num = CV.NumContact"))
                             .et(regle.parSociete(QStringLiteral("Contacts.NumSoc")));
  const Filtre lu = Sql::avecCondition(
      QStringLiteral("SELECT CV.NumSoc, CV.NumContact, CV.Nom, CV.Prenom, Contacts.Email, "
                     "CV.Fonction, CV.CP, CV.CPays FROM CV LEFT JOIN Contacts ON ") +
          contact.sql(),
      Filtre(QStringLiteral("CV.Num = ?"), {c.num}).et(regle.candidats(QStringLiteral("CV"))),
      QString(), contact.valeurs());
  const QVariantMap l = Sql::ligne(lu.sql(), lu.valeurs());
  // One the user may not see is none (one deleted meanwhile keeps his number: the link's
  // writer refuses it, and says so).
  if (l.isEmpty() && !Visibilite::CandidatVisible(c.num)) {
    c.num = 0;
    return c;
  }
  // For a deleted candidate the row is empty: the number stays, the other numbers become 0 and the
  // texts empty.
  c.numSoc = l.value(QStringLiteral("NumSoc")).toLongLong();
  c.numContact = l.value(QStringLiteral("NumContact")).toLongLong();
  c.nom = l.value(QStringLiteral("Nom")).toString();
  c.prenom = l.value(QStringLiteral("Prenom")).toString();
  c.email = l.value(QStringLiteral("Email")).toString();
  c.fonction = l.value(QStringLiteral("Fonction")).toString();
  c.cp = l.value(QStringLiteral("CP")).toString();
  c.pays = l.value(QStringLiteral("CPays")).toString();
  return c;
}

}  // namespace

// --- the candidate screen ------------------------------------------------------------------

QWidget *CadreAO::ecranCV() const {
  // Before lierEcranCV has run, the screen is sought among the parents, then in the registry. m_cv
  // becomes null by itself when the screen is destroyed.
  if (m_cv) return m_cv;
  for (QWidget *w = parentWidget(); w; w = w->parentWidget())
    if (w->objectName() == QLatin1String("FormCV")) return w;
  return Ecrans::SiCharge(QStringLiteral("FormCV"));
}

// Gives nullptr when the screen or the entry is missing, so callers test the result before using
// it.
QAction *CadreAO::actionCV(const char *nom) const {
  QWidget *cv = ecranCV();
  return cv ? cv->findChild<QAction *>(QLatin1String(nom)) : nullptr;
}

// Once the candidate screen's menus exist: the mission entries wired to this pane and the
// candidate list watched for drags leaving it.
void CadreAO::lierEcranCV() {
  // m_cv also tells that the binding is done. A second pass would connect the entries twice, and
  // each click would then run its handler twice.
  if (m_cv) return;
  QWidget *cv = ecranCV();
  auto *menu = cv ? cv->findChild<QMenu *>(QStringLiteral("MenuCandidat")) : nullptr;
  // The menus are not built yet: m_cv stays null so that a later call tries again.
  // InitGroupesAffectation and remplirMissions both call this method first.
  if (!menu) return;
  m_cv = cv;
  if (QAction *x = actionCV("MenuMissionX")) {
    m_menuCategories = new QMenu(cv);
    m_menuCategories->setObjectName(QStringLiteral("MenuCatMission"));
    x->setMenu(m_menuCategories.data());
  }
  if (QAction *p = actionCV("MenuProposerMission")) {
    m_menuProposer = new QMenu(cv);
    m_menuProposer->setObjectName(QStringLiteral("MenuMission2"));
    p->setMenu(m_menuProposer.data());
  }
  if (QAction *d = actionCV("MenuDetacherMission"))
    connect(d, &QAction::triggered, this, &CadreAO::MenuDetacherMission_Click);
  if (QAction *m = actionCV("MenuMatchMission"))
    connect(m, &QAction::triggered, this, &CadreAO::MenuMatchMission_Click);
  connect(menu, &QMenu::aboutToShow, this, &CadreAO::preparerMenuCandidat);
  // An item view receives its mouse events on its viewport, so the filter has to be installed
  // there and not on the view.
  if (auto *liste = cv->findChild<QAbstractItemView *>(QStringLiteral("ListeCV")))
    liste->viewport()->installEventFilter(this);
}

// The caption of the entry that links to the current offer.
void CadreAO::preparerMenuCandidat() {
  // Runs each time the menu is about to show, so the caption follows an offer chosen since. An
  // empty label leaves the entry's text as it is.
  QAction *x = actionCV("MenuMissionX");
  if (x && !principale().LibelleMissionX.isEmpty()) x->setText(principale().LibelleMissionX);
}

// A candidate pressed in the candidate list and dragged out of it: the drag carries him and
// the list's selection.
bool CadreAO::filtrerListeCV(QObject *o, QEvent *e) {
  // Returning false lets the list handle the event as usual; true is returned once, after a drag
  // has run.
  QWidget *cv = ecranCV();
  auto *vue = qobject_cast<QWidget *>(o);
  if (!cv || !vue || e->type() != QEvent::MouseMove) return false;
  auto *m = static_cast<QMouseEvent *>(e);
  // m_glisseListe stops a second drag from starting while exec, which handles events itself, is
  // still running.
  if (!(m->buttons() & Qt::LeftButton) || m_glisseListe) return false;
  const qint64 pendant = cv->property("NumCVGlisse").toLongLong();
  // The drag begins when the pointer leaves the list's viewport with the button down; moves inside
  // it stay the list's own business.
  if (pendant <= 0 || vue->rect().contains(m->position().toPoint())) return false;
  m_glisseListe = true;
  auto *drag = new QDrag(vue);
  drag->setMimeData(
      DonneesGlisse(pendant, cv->property("SelectionCV").toString(), QStringLiteral("liste")));
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
  // The list does not get the release that ends the drag, so its pending number is cleared here;
  // otherwise the next move outside could start another drag.
  cv->setProperty("NumCVGlisse", -1);
  m_glisseListe = false;
  return true;
}

// Builds the category submenu again from the current groups. Deleting an action also takes it out
// of the menu and drops its connection, so calling this repeatedly leaves no doubles.
void CadreAO::InitGroupesAffectation() {
  lierEcranCV();
  if (!m_menuCategories) return;
  for (QAction *a : std::as_const(MenuCatMissionX)) delete a;
  MenuCatMissionX.clear();
  for (const auto &[i, categorie] : ModLiensAO::EntreesMenuCategories(ModLiensAO::ListeGroupes())) {
    QAction *a = m_menuCategories->addAction(categorie);
    a->setObjectName(QStringLiteral("MenuCatMissionX%1").arg(i));
    // The category is read from the entry's text at the click, so the text must stay exactly the
    // category name.
    connect(a, &QAction::triggered, this, [this, a] { MenuCatMissionX_Click(a->text()); });
    MenuCatMissionX << a;
  }
}

// Both mission menus rebuilt whole with the open offers listed (at most 200).
void CadreAO::remplirMissions(const QList<ArbreAO::Mission> &missions) {
  lierEcranCV();
  // The entries and the offer numbers are emptied together: an index captured by an old entry
  // would otherwise point at another offer.
  for (QAction *a : std::as_const(MenuMission)) delete a;
  for (QAction *a : std::as_const(MenuMission2)) delete a;
  MenuMission.clear();
  MenuMission2.clear();
  m_numAOMissions.clear();
  QWidget *cv = ecranCV();
  auto *menu = cv ? cv->findChild<QMenu *>(QStringLiteral("MenuMissionCV")) : nullptr;
  for (int i = 0; i < missions.size(); ++i) {
    // Position i means the same offer in m_numAOMissions, MenuMission and MenuMission2. The number
    // is stored even when a menu is missing, so the lists of entries may be shorter than the
    // numbers, and the handlers check for that.
    m_numAOMissions << missions.at(i).num;
    if (menu) {
      QAction *a = menu->addAction(missions.at(i).legende);
      a->setObjectName(QStringLiteral("MenuMission%1").arg(i));
      connect(a, &QAction::triggered, this, [this, i] { MenuMission_Click(i); });
      MenuMission << a;
    }
    if (m_menuProposer) {
      QAction *a = m_menuProposer->addAction(missions.at(i).legende);
      a->setObjectName(QStringLiteral("MenuMission2_%1").arg(i));
      connect(a, &QAction::triggered, this, [this, i] { MenuMission2_Click(i); });
      MenuMission2 << a;
    }
  }
}

void CadreAO::marquerListe(qint64 numCV, bool pressenti) {
  if (QWidget *cv = ecranCV())
    Ecrans::Appeler(cv, "MarquerAffectation", {QVariant(numCV), QVariant(pressenti)});
}

// The label of the current offer: the caption between its head and its tail; a caption that
// names no offer gives the label read from the offer itself.
QString CadreAO::libelleOffreCourante() const {
  QString t = principale().LibelleMissionX;
  bool nomme = false;
  // The longer head is tried first. "Affecter à la mission Comptable dans " gives "Comptable";
  // with the short head first it would give "la mission Comptable".
  for (const char *tete : {"Affecter à la mission ", "Affecter à "})
    if (t.startsWith(QString::fromUtf8(tete))) {
      t = t.mid(QString::fromUtf8(tete).size());
      nomme = true;
      break;
    }
  for (const char *queue : {" en tant que ", " dans "})
    if (t.endsWith(QString::fromUtf8(queue))) {
      t.chop(QString::fromUtf8(queue).size());
      break;
    }
  // The base is read when no head was recognised or nothing is left between head and tail.
  if (nomme && !t.isEmpty()) return t;
  const Filtre lu =
      Sql::avecCondition(QStringLiteral("SELECT Fonction, ReferenceAO FROM AO"),
                         Filtre(QStringLiteral("Num = ?"), {principale().NumAO.toLongLong()})
                             .et(Visibilite::Offres()));
  const QVariantMap ao = Sql::ligne(lu.sql(), lu.valeurs());
  return ArbreAO::LibelleOffre(ao.value(QStringLiteral("Fonction")).toString(),
                               ao.value(QStringLiteral("ReferenceAO")).toString(),
                               ao.value(QStringLiteral("Fonction")).toString().isEmpty());
}

// --- the mission entries -----------------------------------------------------------------------

void CadreAO::MenuCatMissionX_Click(const QString &categorie) {
  // The candidate and the current offer are both checked before the link is written. The writing
  // comes first, and screens, follow-up, mail and tree are touched only once it has succeeded.
  const CandidatAffiche c = candidatAffiche(ecranCV());
  const qint64 offre = principale().NumAO.toLongLong();
  if (c.num <= 0 || offre <= 0) return;
  if (!ModLiensAO::LierCategorie(c.num, offre, categorie, ModLiensAO::Forme::MenuCandidat)) {
    // Nothing is written in the follow-up and no mail is proposed for a link the base refused
    // (the candidate or the offer deleted meanwhile, a base error).
    Systeme::AfficherMessage(ModLiensAO::MessageLienRefuse());
    return;
  }
  if (Systeme::FeuilleVisible(QStringLiteral("FormAO")))
    if (auto *carte = qobject_cast<FormAO *>(Ecrans::SiCharge(QStringLiteral("FormAO"))))
      carte->InitListeCandidats();
  // A placement goes on to its own screen; for other categories the link is noted in the follow-up
  // and a mail is proposed.
  if (ModLiensAO::EstCategoriePlacement(categorie, true)) {
    // A placement screen still open is unloaded first, so that Devant gives a fresh one and not
    // the fields of an earlier candidate.
    if (Ecrans::EstCharge(QStringLiteral("FormAffectation")))
      Ecrans::Decharger(QStringLiteral("FormAffectation"));
    if (QWidget *p = Ecrans::Devant(QStringLiteral("FormAffectation"))) {
      p->setProperty("NumCV", QVariant::fromValue(QList<qint64>{c.num}));
      p->setProperty("NumContact", c.numContact);
      p->setProperty("NumAO", offre);
      p->setProperty("NumSoc", c.numSoc);
    }
  } else {
    ModLiensAO::JournaliserLien(c.numSoc, offre, categorie, libelleOffreCourante());
    ServicesAO::ProposerCourrierGroupe(c.num, categorie);
  }
  // The offer is closed without signals, since its open content does not show the new link, and
  // coloured to point it out.
  if (QTreeWidgetItem *n = noeud(ArbreAO::CleOffre(offre))) {
    const QSignalBlocker bloque(ListeAO);
    n->setExpanded(false);
    n->setBackground(0, QColor(255, 230, 200));
  }
  marquerListe(c.num, false);
}

// Adds the candidates as "Pressentis" to the offer of that entry: the list's selection if there is
// one, otherwise the candidate on show.
void CadreAO::MenuMission_Click(int index) {
  if (index < 0 || index >= m_numAOMissions.size()) return;
  const qint64 offre = m_numAOMissions.at(index);
  QString libelle = index < MenuMission.size() ? MenuMission.at(index)->text() : QString();
  // Drops the first word of the caption: "12 Comptable" gives "Comptable". Without a space indexOf
  // gives -1, so mid(0) keeps the whole text.
  libelle = libelle.mid(libelle.indexOf(QLatin1Char(' ')) + 1);
  QWidget *cv = ecranCV();
  const QString selection = cv ? cv->property("SelectionCV").toString().trimmed() : QString();
  qint64 derniereSoc = 0;
  int refuses = 0;
  if (selection.isEmpty()) {
    const CandidatAffiche c = candidatAffiche(cv);
    if (c.num > 0) {
      if (ModLiensAO::AjouterPressenti(c.num, offre)) {
        ModLiensAO::JournaliserAssociation(c.numSoc, offre, libelle);
        derniereSoc = c.numSoc;
      } else {
        ++refuses;
      }
    }
  } else {
    for (const QString &t : selection.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const qint64 n = t.toLongLong();
      // Parts that are not a number above zero are skipped and do not count as refused.
      if (n <= 0) continue;
      // One refused link does not stop the others; the refusals are counted and told in a single
      // message after the loop.
      if (!ModLiensAO::AjouterPressenti(n, offre)) {
        ++refuses;
        continue;
      }
      const Filtre lu =
          Sql::avecCondition(QStringLiteral("SELECT NumSoc FROM CV"),
                             Filtre(QStringLiteral("Num = ?"), {n}).et(Visibilite::Candidats()));
      const qint64 soc = Sql::valeur(lu.sql(), lu.valeurs()).toLongLong();
      // The link is already written at this point. Without a company the user may see, just the
      // follow-up entry is left out.
      if (soc <= 0) continue;
      derniereSoc = soc;
      ModLiensAO::JournaliserAssociation(derniereSoc, offre, libelle);
    }
  }
  if (refuses > 0) Systeme::AfficherMessage(ModLiensAO::MessageLienRefuse(refuses));
  if (Systeme::FeuilleVisible(QStringLiteral("FormAO")))
    if (auto *carte = qobject_cast<FormAO *>(Ecrans::SiCharge(QStringLiteral("FormAO"))))
      carte->InitListeCandidats();
  // Only the current offer is opened again in the tree; another one is left as it stands.
  if (principale().NumAO.toLongLong() == offre)
    if (QTreeWidgetItem *n = noeud(ArbreAO::CleOffre(offre))) {
      {
        // Qt signals an expansion only when the node was closed. It is therefore closed silently
        // first, so that the opening below really sends the signal even if the offer was already
        // open.
        const QSignalBlocker bloque(ListeAO);
        n->setExpanded(false);
      }
      n->setExpanded(true);
    }
  // The company screen is refreshed if it shows the last company written to the follow-up.
  if (QWidget *soc = Ecrans::SiCharge(ServicesAO::EcranSocietes());
      soc && derniereSoc > 0 && soc->property("Num").toLongLong() == derniereSoc)
    Ecrans::RafraichirSuiviSociete();
}

// Proposes an offer by mail: a single message for the candidate on show, or a campaign for the
// list's selection. Contact and current offer are set before either screen opens.
void CadreAO::MenuMission2_Click(int index) {
  if (index < 0 || index >= m_numAOMissions.size()) return;
  const qint64 offre = m_numAOMissions.at(index);
  QWidget *cv = ecranCV();
  const CandidatAffiche c = candidatAffiche(cv);
  Principale &p = principale();
  p.NumContact = QString::number(c.numContact);
  p.NumAO = QString::number(offre);
  // The linking entry follows the offer it now links to.
  QString libelle = index < MenuMission2.size() ? MenuMission2.at(index)->text() : QString();
  libelle = libelle.mid(libelle.indexOf(QLatin1Char(' ')) + 1);
  // This head and tail are those libelleOffreCourante removes, so a change of wording must be made
  // in both places.
  p.LibelleMissionX = QStringLiteral("Affecter à ") + libelle + QStringLiteral(" dans ");
  const QString selection = cv ? cv->property("SelectionCV").toString().trimmed() : QString();
  if (selection.isEmpty()) {
    QWidget *mail = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
    if (!mail) return;
    mail->setProperty("NumSoc", c.numSoc);
    mail->setProperty("NumContact", c.numContact);
    // Sender context and recipient are set on the mail screen before the template is composed.
    mail->setProperty("Destinataire", Destinataires::Entree(c.prenom, c.nom, c.email));
    Ecrans::ComposerModele(QStringLiteral("Cand - Proposition de poste"));
    return;
  }
  // Each part is parsed and written again as a number, because the list is joined into the SQL
  // text instead of being bound: "12 x 45" becomes "12,45".
  QStringList numeros;
  for (const QString &t : selection.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    if (t.toLongLong() > 0) numeros << QString::number(t.toLongLong());
  QWidget *campagne = Ecrans::Devant(QStringLiteral("FormMailing"));
  if (!campagne) return;  // refused (right 6): nothing changed
  p.FiltreCourant = Filtre(QStringLiteral("NumSoc IN (SELECT NumSoc FROM CV WHERE Num IN (") +
                           numeros.join(QLatin1Char(',')) + QStringLiteral("))"));
  Ecrans::Appeler(campagne, "TypeMailCV");
  p.EcranEnCours = QStringLiteral("2");
}

// Works on the candidate on show and the current offer, which a right click in the tree has just
// set. The question comes first, and an answer other than 1 ends here.
void CadreAO::MenuDetacherMission_Click() {
  if (Systeme::AfficherMessage(
          QStringLiteral("Confirmez-vous le détachement de ce candidat à cette mission ?"), true) !=
      1)
    return;
  QWidget *cv = ecranCV();
  const CandidatAffiche c = candidatAffiche(cv);
  const qint64 offre = principale().NumAO.toLongLong();
  if (c.num <= 0 || offre <= 0) return;
  ModLiensAO::Detacher(c.num, offre);
  ModLiensAO::JournaliserDetachement(c.numSoc, offre);
  if (QTreeWidgetItem *n = noeud(ArbreAO::CleCandidat(c.num))) {
    // The category is read before retirer, since the node can no longer give its parent
    // afterwards; the count is then made from the remaining children.
    QTreeWidgetItem *cat = n->parent();
    retirer(n);
    if (cat) majCompte(cat, 0);
  }
  if (cv) {
    Ecrans::RechargerAffectationsCandidats();
    Systeme::PurgerCacheCV();
    Ecrans::RechargerCandidats();
  }
}

void CadreAO::MenuMatchMission_Click() {
  const CandidatAffiche c = candidatAffiche(ecranCV());
  // The search text is made from the candidate's job and his postal code with its country. It
  // replaces what the box held, and the list is then built again.
  RechercheAO->setText(
      MatchingAO::RechercheInverse(c.fonction, Fonctionnel::LibelleCP(c.cp, c.pays)));
  InitListeAO();
}

// --- the offer menu --------------------------------------------------------------------------

void CadreAO::MenuOuvrirAO_Click() {
  // The number is the one clicSimple stored when it showed the menu.
  if (auto *carte = qobject_cast<FormAO *>(Ecrans::Devant(QStringLiteral("FormAO"))))
    carte->AfficherAO(int(m_numNoeudAO));
}

void CadreAO::MenuImprimerAO_Click() {
  Systeme::Afficher(ModImpression::ImprimerPostes(qint32(m_numNoeudAO), MenuAOTous->isChecked()));
}

void CadreAO::MenuAODupAvec_Click(int index) {
  // Entry 0 passes true, the other one false. A result of zero or less means failure.
  const qint64 nouveau = OperationsAO::Dupliquer(m_numNoeudAO, index == 0);
  if (nouveau <= 0) {
    Systeme::AfficherMessage(QStringLiteral("Le poste n'a pas pu être dupliqué"));
    return;
  }
  // The list is read again before the message, so that it is up to date while the message is open.
  // Number 57 is announced as "AO-57".
  InitListeAO();
  Systeme::AfficherMessage(QStringLiteral("Le poste a été dupliqué sous la référence : AO-") +
                           QString::number(nouveau));
}

void CadreAO::MenuPublierAO_Click() {
  if (QWidget *w = Ecrans::Devant(QStringLiteral("FormPublicationAO"))) w->show();
}

void CadreAO::MenuAORechCV_Click() {
  setCursor(Qt::WaitCursor);
  MatchingAO::Matching(m_numNoeudAO);
  unsetCursor();
}

void CadreAO::MenuCloreAO_Click() {
  // On failure the list is left alone; it is read again only after the offer has been closed.
  if (!OperationsAO::Clore(m_numNoeudAO)) {
    Systeme::AfficherMessage(QStringLiteral("Le poste n'a pas pu être clos"));
    return;
  }
  InitListeAO();
}

// Three gates come before the list changes: the user's right, his confirmation and the deletion
// itself, which can refuse with a text of its own. Without such a text a general message is shown.
void CadreAO::MenuSupprimerAO_Click() {
  // No question the answer to which would be refused.
  if (QString refus; !Fonctionnel::ExigerDroit(1, &refus)) {
    Systeme::AfficherMessage(refus);
    return;
  }
  if (Systeme::AfficherMessage(
          QStringLiteral("Confirmez-vous la suppression de ce poste et de tout "
                         "l'historique des affectations correspondantes ?"),
          true) != 1)
    return;
  setCursor(Qt::WaitCursor);
  QString refus;
  const bool ok = OperationsAO::Supprimer(m_numNoeudAO, &refus);
  unsetCursor();
  if (!ok) {
    Systeme::AfficherMessage(refus.isEmpty() ? QStringLiteral("La suppression du poste a échoué")
                                             : refus);
    return;
  }
  InitListeAO();
  // The current offer no longer exists. An empty text converts to 0, which makes the linking and
  // detaching entries stop at their "offre <= 0" test.
  principale().NumAO.clear();
}

void CadreAO::MenuImpAO_Click(int index) {
  if (index == 0) {
    QList<qint64> numeros;
    // Walks the tree itself, so the print covers the offers listed at that moment with the filters
    // in force, whether their groups are open or closed.
    for (QTreeWidgetItemIterator it(ListeAO); *it; ++it)
      if (ArbreAO::GenreNoeud(cle(*it), (*it)->text(0)) == ArbreAO::Genre::Offre)
        numeros << ArbreAO::NumeroCle(cle(*it));
    const Filtre r = OperationsAO::RequeteListe(numeros);
    if (r.estVide()) return;
    Systeme::Afficher(
        ModImpression::ImprimerRequete(QStringLiteral("Liste des postes à pourvoir"), r).avis);
    return;
  }
  // The other entry passes -1 in place of an offer number, where MenuImprimerAO_Click passes the
  // offer clicked.
  Systeme::Afficher(ModImpression::ImprimerPostes(-1, MenuAOTous->isChecked()));
}

void CadreAO::NouveauPoste_Click() {
  if (principale().ModeSynchro) {
    Systeme::AfficherMessage(
        QStringLiteral("En mode synchronisation cette action n'est pas autorisée"));
    return;
  }
  // Set before the card is created, so that the new card does not find the previous offer as the
  // current one.
  principale().NumAO = QStringLiteral("-1");
  // A card already loaded must agree to close first, and is then unloaded so that Devant below
  // opens an empty one.
  if (auto *ancienne = qobject_cast<FormAO *>(Ecrans::SiCharge(QStringLiteral("FormAO")))) {
    // "Annuler" (or a save that failed) keeps the card with its offer.
    if (!ancienne->Form_Unload()) {
      Ecrans::Devant(QStringLiteral("FormAO"));
      return;
    }
    Ecrans::Decharger(QStringLiteral("FormAO"));
  }
  if (auto *carte = qobject_cast<FormAO *>(Ecrans::Devant(QStringLiteral("FormAO")))) {
    carte->show();
    carte->AfficherInvitationColler();
  }
}

// Prints the count of offers per user; the wait cursor is set on the label alone.
void CadreAO::NbAO_Click() {
  NbAO->setCursor(Qt::WaitCursor);
  Systeme::Afficher(ModImpression::ImprimerRequete(
                        QStringLiteral("Nombre de de postes à pourvoir pas Utilisateurs"),
                        OperationsAO::RequeteNombreParUtilisateur())
                        .avis);
  NbAO->unsetCursor();
}
