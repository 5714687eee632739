// The candidate screen's status entries: a status given to the card's candidate or to the
// selection, a new status, a status group renamed or printed, one status for the whole
// list, and the status list the process editor asks for. The rules live in StatutsCV.
#include <QAction>
#include <QMenu>

#include "candidates/cartecv.h"
#include "candidates/formcv.h"
#include "candidates/modelelistecv.h"
#include "candidates/reglescv.h"
#include "candidates/statutscv.h"
#include "common/avis.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "documents/impression.h"

namespace {

void tracerStatut(const QString &etape, const QString &valeur) {
  Systeme::LogDebug(QStringLiteral("MenuStatut"), etape, valeur);
}

}  // namespace

void FormCV::brancherStatuts() {
  connect(MenuStatutDeb, &QMenu::triggered, this, [this](QAction *a) {
    if (!MenuStatut.contains(a)) return;
    const QVariant statut = a->data();
    MenuStatut_Click(statut.isValid() ? statut.toString() : a->text());
  });
  connect(MenuNouveauStatut, &QAction::triggered, this, &FormCV::MenuNouveauStatut_Click);
  connect(MenuRenommer, &QAction::triggered, this, &FormCV::MenuRenommer_Click);
  connect(MenuExtraire, &QAction::triggered, this, &FormCV::MenuExtraire_Click);
  connect(MenuPnChangerCat, &QAction::triggered, this, &FormCV::MenuPnChangerCat_Click);
}

QString FormCV::groupeStatutClique() const {
  if (m_etat.ModeTri != ArbreCV::TriStatut) return {};
  const ArbreCV::Noeud *n = m_arbre.noeud(m_inter.CleNoeudClique);
  return n ? n->texte : QString();
}

void FormCV::deplierGroupe(const QString &cle) {
  if (ArbreCV::Noeud *g = m_arbre.noeud(cle)) {
    for (ArbreCV::Noeud *n = g; n; n = n->parent) m_arbre.deplier(n, true);
    ListeCV->appliquerDepliements();
  }
}

void FormCV::MenuStatut_Click(const QString &statut) {
  tracerStatut(QStringLiteral("Début"), QStringLiteral("start"));
  if (statut.isEmpty() || !StatutsCV::StatutPermis(statut)) return;
  const QList<qint64> selection = StatutsCV::Numeros(m_etat.SelectionCV);
  if (selection.isEmpty()) {
    if (m_num <= 0) return;
    const StatutsCV::Bilan b = StatutsCV::Donner({m_num}, statut);
    if (!b.ok) {
      // Nothing was written: the tree keeps the old status and no process starts.
      Systeme::AfficherMessage(b.erreur);
      return;
    }
    tracerStatut(QStringLiteral("update ok"), QStringLiteral("update ok"));
    relireStatutCarte();
    if (m_etat.ModeTri != ArbreCV::TriStatut ||
        !InteractionCV::DeplacerNoeudCV(m_arbre, m_num, statut))
      InitListeCV();
    // Its node moved: the highlight goes with it, not onto the candidate now in its place.
    suivreCarteDansArbre();
    tracerStatut(QStringLiteral("transfert noeud"), QStringLiteral("ok"));
    m_statutCVec = statut;
    ModProcessus::LancerProcessus(ModProcessus::PassageStatutCandidat,
                                  StatutsCV::NumSocCandidat(m_num), 0, statut);
    tracerStatut(QStringLiteral("Exec process"), QStringLiteral("ok"));
  } else {
    const StatutsCV::Bilan b = StatutsCV::Donner(selection, statut);
    if (!b.ok) {
      Systeme::AfficherMessage(b.erreur);
      return;
    }
    relireStatutCarte();
    if (m_etat.ModeTri == ArbreCV::TriStatut) {
      bool reconstruit = false;
      for (qint64 n : selection)
        if (!reconstruit && !InteractionCV::DeplacerNoeudCV(m_arbre, n, statut)) {
          // One rebuild shows every status written.
          reconstruit = true;
          InitListeCV();
        }
    }
    InteractionCV::EffacerSelection(m_arbre, m_etat.SelectionCV);
  }
  // Every cache of the list, in the base folder and in the temporary one (synchronised mode).
  Systeme::PurgerCacheCV();
  tracerStatut(QStringLiteral("kill fic"), QStringLiteral("ok"));
  deplierGroupe(statut);
  tracerStatut(QStringLiteral("End"), QStringLiteral("Fin"));
}

void FormCV::MenuNouveauStatut_Click() {
  // The status is written on the candidates: refused before its name is asked for.
  if (QString refus; !Fonctionnel::ExigerDroit(13, &refus)) {
    Systeme::AfficherMessage(refus);
    return;
  }
  const QString saisie = demanderTexte(QStringLiteral("Nom du nouveau statut"), QString());
  if (StatutsCV::NomRefuse(saisie)) {
    Systeme::AfficherMessage(QStringLiteral("Le statut ne doit pas commencer par un chiffre"));
    return;
  }
  const QString nom = StatutsCV::NomNouveauStatut(saisie);
  if (nom.trimmed().isEmpty() || !StatutsCV::StatutPermis(nom)) return;
  sablier(true);
  m_etat.MenuStatut = StatutsCV::InsererDansMenu(m_etat.MenuStatut, nom);
  const QList<qint64> selection = StatutsCV::Numeros(m_etat.SelectionCV);
  const QList<qint64> nums = selection.isEmpty() && m_num > 0 ? QList<qint64>{m_num} : selection;
  const StatutsCV::Bilan b = StatutsCV::Donner(nums, nom);
  if (b.ok && selection.isEmpty() && m_num > 0) {
    m_statutCVec = nom;
    ModProcessus::LancerProcessus(ModProcessus::PassageStatutCandidat,
                                  StatutsCV::NumSocCandidat(m_num), 0, nom);
  }
  InteractionCV::EffacerSelection(m_arbre, m_etat.SelectionCV);
  Systeme::PurgerCacheCV();
  if (b.ok) {
    relireStatutCarte();
    m_etat.listStatutscv.clear();
    if (m_etat.ModeTri == ArbreCV::TriStatut) {
      InitListeCV();
      deplierGroupe(nom);
    }
  }
  sablier(false);
  if (!b.ok) Systeme::AfficherMessage(b.erreur);
}

void FormCV::MenuRenommer_Click() {
  const QString ancien = groupeStatutClique();
  if (ancien.isEmpty() || principale().ModeSynchro) return;
  const QString nouveau = demanderTexte(QStringLiteral("Nouveau nom du statut"), ancien);
  if (nouveau.trimmed().isEmpty() || StatutsCV::NouveauNomGroupeRefuse(nouveau) ||
      nouveau == ancien || !StatutsCV::StatutPermis(nouveau))
    return;
  const StatutsCV::Bilan b = StatutsCV::Renommer(ancien, nouveau);
  if (!b.ok) {
    Systeme::AfficherMessage(b.erreur);
    return;
  }
  Systeme::PurgerCacheCV();
  relireStatutCarte();
  // The status menu and the status list follow at once; the tree is built again so that the
  // group's key, count and place match its new name (it may join an existing group).
  for (QString &s : m_etat.MenuStatut)
    if (s == ancien) s = nouveau;
  m_etat.MenuStatut.removeDuplicates();
  m_etat.listStatutscv.clear();
  sablier(true);
  InitListeCV();
  deplierGroupe(nouveau);
  sablier(false);
}

void FormCV::MenuExtraire_Click() {
  const ArbreCV::Noeud *groupe = m_arbre.noeud(m_inter.CleNoeudClique);
  if (!groupe) return;
  // Every candidate of the group, loaded or not (a deferred group holds none yet).
  ::Filtre condition;
  if (!m_constructeur.ConditionGroupe(groupe, &condition))
    condition = StatutsCV::ConditionGroupe(StatutsCV::Numeros(m_inter.CVDuGroupe), groupe->texte,
                                           m_etat.ModeTri == ArbreCV::TriStatut);
  sablier(true);
  Systeme::Afficher(ModImpression::ImprimerRequete(QStringLiteral("Candidats ") + groupe->texte,
                                                   StatutsCV::RequeteExtraire(condition))
                        .avis);
  sablier(false);
}

void FormCV::MenuPnChangerCat_Click() {
  const QString nom =
      demanderTexte(QStringLiteral("Nom de la catégorie"), QStringLiteral("Tamsrow"));
  if (nom.trimmed().isEmpty() || !StatutsCV::StatutPermis(nom)) return;
  // The candidates the list shows: its condition, without the deleted ones it hides, and
  // only those the user may see when the list is restricted.
  ::Filtre condition = m_etat.filtre;
  if (!m_etat.affichage.cvSupprimes)
    condition = condition.et(::Filtre(QStringLiteral("(StatutCV IS NULL OR StatutCV <> ?)"),
                                      {ArbreCV::StatutSupprime()}));
  condition = condition.et(Visibilite::Candidats());
  sablier(true);
  const StatutsCV::Bilan b = StatutsCV::DonnerSelon(condition, nom);
  Systeme::PurgerCacheCV();
  if (b.ok) {
    relireStatutCarte();
    if (!m_etat.MenuStatut.contains(nom))
      m_etat.MenuStatut = StatutsCV::InsererDansMenu(m_etat.MenuStatut, nom);
    m_etat.listStatutscv.clear();
    InitListeCV();
  }
  sablier(false);
  if (!b.ok) Systeme::AfficherMessage(b.erreur);
}

void FormCV::relireStatutCarte() {
  if (auto *c = qobject_cast<CarteCV *>(m_carte)) c->RelireStatut();
}

void FormCV::gelisteStatutCV() {
  if (!m_etat.listStatutscv.isEmpty()) return;
  m_etat.listStatutscv = StatutsCV::ListeStatuts();
}

void FormCV::EffacerSelectionCV() {
  InteractionCV::EffacerSelection(m_arbre, m_etat.SelectionCV);
}

void FormCV::MontrerCandidatListe() {
  for (int i = 1; i <= m_arbre.nombre(); ++i)
    m_arbre.definirFond(m_arbre.parIndex(i), InteractionCV::FondNormal);
  if (m_num <= 0) return;
  const ::Filtre lu =
      Sql::avecCondition(QStringLiteral("SELECT StatutCV FROM CV"),
                         ::Filtre(QStringLiteral("Num = ?"), {m_num}).et(Visibilite::Candidats()));
  const QString statut = Sql::valeur(lu.sql(), lu.valeurs()).toString();
  ArbreCV::Noeud *groupe = statut.isEmpty() ? nullptr : m_arbre.noeud(statut);
  if (groupe) deplierGroupe(statut);
  if (ArbreCV::Noeud *n = m_arbre.noeud(QLatin1Char('s') + QString::number(m_num))) {
    const QModelIndex i = m_modele->indexDe(n);
    ListeCV->setCurrentIndex(i);
    ListeCV->scrollTo(i);
    m_inter.IndexNoeudAffiche = n->index;
  }
  if (groupe && groupe->enfants.size() == 1)
    m_arbre.definirFond(groupe->enfants.first(), InteractionCV::FondSelection);
}
