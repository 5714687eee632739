/*
 * Converts a process between its stored form, Definition, and the form the editor shows,
 * SaisieProcessus, checks the shown form before a save, and supplies the choices of the drop
 * lists. The stored form numbers the trigger and the tasks where the shown form holds their
 * labels, so SaisieDe and DefinitionDe translate in opposite directions. DefinitionDe reports no
 * error of its own, so a label that is not in the lists has to be caught by VerifierSaisie first.
 * No state is kept between calls.
 */
#include "processes/saisieprocessus.h"

#include "common/principale.h"
#include "data/categories.h"
#include "data/controlesaisie.h"
#include "data/processus.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"

namespace ModProcessus {

SaisieProcessus SaisieDe(const Definition &d) {
  SaisieProcessus s;
  s.num = d.num;
  s.description = d.description;
  s.actif = d.actif;
  s.confirmation = d.confirmation;
  s.declencheur = LibelleDeclencheur(d.declencheur);
  s.param = d.param;
  const QList<Tache> taches = LireTaches(d.subordonne);
  // Bounded by kNbTaches as well, the size s.lignes is created with: a stored process with more
  // tasks would otherwise write past the end.
  for (int i = 0; i < taches.size() && i < kNbTaches; ++i) {
    const Tache &t = taches.at(i);
    const int k = t.tache();
    // A negative task number becomes an empty label instead of a lookup. param2 is shown only if
    // the stored slot has quatreChamps set.
    s.lignes[i] = {t.jPlus, k >= 0 ? LibelleTache(k) : QString(), t.param1,
                   t.quatreChamps ? t.param2 : QString()};
  }
  return s;
}

Definition DefinitionDe(const SaisieProcessus &s) {
  Definition d;
  d.num = s.num;
  d.description = s.description;
  d.actif = s.actif;
  d.confirmation = s.confirmation;
  d.declencheur = NumeroDeclencheur(s.declencheur);
  d.param = s.param;
  QList<Tache> taches;
  for (const LigneSaisie &l : s.lignes) {
    // A label missing from the list gives -1, which is written as the task number; the k >= 0 test
    // in SaisieDe is its counterpart.
    const int k = ListeTaches().lastIndexOf(l.tache);
    taches << Tache{l.jPlus, QString::number(k),
                    k == kTacheCategorie ? Categories::NomCategorie(l.param1) : l.param1, l.param2};
  }
  d.subordonne = EcrireTaches(taches);
  return d;
}

Verification VerifierSaisie(const SaisieProcessus &s) {
  if (s.declencheur.isEmpty())
    return {ChampSaisie::Declencheur, QStringLiteral("Vous devez définir un déclencheur")};
  if (s.description.isEmpty())
    return {ChampSaisie::Description, QStringLiteral("Vous devez saisir une description")};
  // value(0) yields an empty slot when the list is empty, so this check fails cleanly instead of
  // indexing out of range.
  if (s.lignes.value(0).jPlus.isEmpty())
    return {ChampSaisie::JPlus0,
            QStringLiteral("Vous devez saisir le nombre de jours à partir duquel la tache "
                           "s'exécutera. Mettre '0' pour une exécution immédiate")};
  if (s.lignes.value(0).tache.isEmpty())
    return {ChampSaisie::Tache0,
            QStringLiteral("Vous devez saisir au moins une action subordonnée")};
  if (NumeroDeclencheur(s.declencheur) < 0)
    return {ChampSaisie::Declencheur,
            QStringLiteral("Le déclencheur « %1 » n'existe pas : choisissez-le dans la liste")
                .arg(s.declencheur)};
  for (int i = 0; i < s.lignes.size(); ++i) {
    const LigneSaisie &l = s.lignes.at(i);
    bool entier = true;
    // An empty offset skips the conversion and leaves entier true, as unused slots must pass. " 3
    // " passes too, while "3,5" fails and slot i is reported.
    if (!l.jPlus.trimmed().isEmpty()) l.jPlus.trimmed().toInt(&entier);
    if (!entier)
      return {ChampSaisie::JPlus, ControleSaisie::MessageEntier(QStringLiteral("J+"), l.jPlus), i};
    if (!l.tache.isEmpty() && ListeTaches().lastIndexOf(l.tache) < 0)
      return {
          ChampSaisie::Tache,
          QStringLiteral("La tâche « %1 » n'existe pas : choisissez-la dans la liste").arg(l.tache),
          i};
    // The trash is reached only by a deletion: no task puts a company there.
    if (ListeTaches().lastIndexOf(l.tache) == kTacheCategorie)
      if (const QString refus = Categories::RefusNomCategorie(l.param1); !refus.isEmpty())
        return {ChampSaisie::Param1, refus, i};
  }
  return {};
}

void SupprimerLigne(QList<LigneSaisie> &lignes, int i) {
  if (i < 0 || i >= lignes.size()) return;
  // The list keeps its length. With i the last slot the loop does nothing and only the emptying
  // below applies.
  for (int j = i; j + 1 < lignes.size(); ++j) lignes[j] = lignes[j + 1];
  lignes.last() = LigneSaisie{};
}

bool LigneAutorisee(const QList<LigneSaisie> &lignes, int i) {
  return i <= 0 || !lignes.value(i - 1).jPlus.isEmpty();
}

QString MessageConsecutif() {
  return QStringLiteral("Vous devez saisir les tâches subordonnées de manière consécutive");
}

bool ParametreEnListe(int declencheur) {
  return declencheur == EmissionEmailModele || declencheur == PassageCategorie ||
         declencheur == CreationElementFinancier || declencheur == PassageStatutCandidat;
}

bool Param1EnListe(int tache) {
  return tache != 1 && tache != 3;
}

ChoixParametre ChoixDeclencheur(int declencheur) {
  // Keep in step with ParametreEnListe: the triggers that fill choix here are the ones it answers
  // true for.
  switch (declencheur) {
    case ReceptionEmail:
      return {
          {},
          QStringLiteral("Vous devez saisir un terme contenu dans le sujet des Messages reçus")};
    case EmissionEmailModele:
      return {ModelesEmail(), {}};
    case AppelIdentifie:
      return {{}, QStringLiteral("Pas de paramètre pour ce type de déclencheur")};
    case PassageCategorie:
      return {CategoriesSocietes(), {}};
    case DateAnniversaireClient:
      return {{}, QStringLiteral("Vous devez saisir un nombre de jours")};
    case CreationElementFinancier:
      return {ListeTypeDoc(), {}};
    case PassageStatutCandidat:
      return {StatutsCandidats(), {}};
    default:
      return {};
  }
}

QStringList ChoixTache(int tache) {
  switch (tache) {
    case 0:
    case 2:
      // The users whose names the editor's user may read.
      return Visibilite::UtilisateursVisibles(Fonctionnel::RelireUtilisateurs());
    case 4:
      return ModelesEmail();
    case 5:
      return CategoriesSocietes();
    case 6:
      return AutresModeles();
    default:
      return {};
  }
}

}  // namespace ModProcessus
