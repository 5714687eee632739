#pragma once
// Building of the company tree (FormProspect.InitListe without its window): what one build
// reads from the base in each sort mode, with the search and the filter, and the nodes it
// gives. The tree control (companies/listesocietes.h) shows them; the company screen owns
// the inputs.
//
// Sort modes: 1 categories, 2 companies by initial, 3 contacts by initial of the surname,
// 4 regions. Without search or filter, modes 1 to 3 first count the rows of each group and
// read only the groups of at most 300 rows: a larger group gets a placeholder child instead,
// and is read when the user opens it (groupeOuvert).
//
// Group keys are computed here, not by the base, so both engines give the same tree: the
// counts are grouped by the stored values exactly as written, then merged by key.
//
// Who sees what: every query, counts included, keeps the companies the user may see
// (Visibilite::Regle::societes); the contacts mode keeps the contacts of those companies and
// of none. A null category counts as an empty one (" N.C."). Every build reads the base: no
// cache file is written or read.
//
// Use: fill an Entrees, call Construire(), show Resultat::noeuds (ListeSocietes does all of
// it for the company screen). The search numbers (ListeNumRecherche) are integers, written
// into queries as literals (Filtre::ListeEntiers), never as one bound value each.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "common/filtre.h"
#include "common/operation.h"
#include "companies/noeudssocietes.h"

namespace ArbreSocietes {

// A group counting more rows than this is a large group.
constexpr int SeuilGrosGroupe = 300;
// The group key of missing or empty values.
inline QString NonClasse() {
  return QStringLiteral(" N.C.");
}
// The state of groupeOuvert that a shown company card puts there: not empty, and equal to
// no group key, so the next build opens no large group and leaves the category list alone.
inline QString GroupeFerme() {
  return QStringLiteral("\x01ferme");
}

// Moments of a build reported to its caller (the splash label and the count caption).
enum class Etape {
  Donnees,  // before the count pass ("(4a)")
  Rangs,    // before the row pass ("(4b)")
};

struct Entrees {
  int mode = 1;                    // FormProspect.ModeListe
  QString recherche;               // FormProspect.Recherche
  Filtre filtre;                   // Principale.Filtre: a bare condition on Societes
  QString groupeOuvert;            // FormProspect.GroupeOuvert
  bool afficherCorbeille = false;  // "Afficher la Corbeille" ticked
  qint64 num = 0;                  // FormProspect.Num: the company on the card (0: none)
  QString categorie;               // FormProspect.Categorie
  QString fonction;                // FormFiltre.Fonction while the filter window is shown
  // Called at each Etape, and with the number of rows read every 1,000 rows.
  std::function<void(Etape)> etape;
  std::function<void(int)> progression;
};

struct Resultat {
  QList<Noeud> noeuds;    // in node order
  int nbOccurrences = 0;  // rows read, shown or not, plus the large groups' counts
  QString recherche;      // the search text as the search rewrote it
  // Company numbers the search found; {-1} when it found none; empty without search.
  QList<qint64> listeNumRecherche;
  bool filtreEfface = false;  // the filter held a candidate condition and was dropped
  bool toutAfficher = false;  // "Tout afficher" is shown (a search or a filter)
  QString categoriesLourdes;  // 'A','B': the large groups of the count pass
  bool modeRapide = false;    // the count took so long that fast mode is ticked
  // The category pick list refilled from the roots (mode 1 without search, filter or open
  // group); none: left as it was.
  std::optional<QStringList> listeCategories;
  QString vidage;  // the tree dump of that walk
  // The tree query failed: the message to show ("Combinaison de recherche trop complexe");
  // the nodes are those made before it.
  QString echec;
  bool interrompu = false;  // a row without number ended the row pass
  // The server could not be reached (Sql::ServeurPerdu): nothing was read, and the tree shown
  // is to stay as it is.
  bool serveurPerdu = false;
};

// The sort mode a build uses: 1 to 4, any other value taken as 1.
int ModeValide(int mode);
// The companies a tree may show: not the candidates' private ones (a null category counts as
// an empty one).
Filtre NonCandidats();
// Whether `filtre` is a candidate condition left by the candidate screens for a campaign:
// no company filter, a build drops it.
bool FiltreDeCandidats(const Filtre &filtre);
// What a build sorts its rows by, in order: Societes columns in modes 1, 2 and 4, Contacts
// columns in mode 3.
QStringList ColonnesTri(int mode);

// Runs one build. Reads principale() (service, user, Argument) and the rights. Writes only
// the rename of numeric categories (mode 1) and the trace file.
Resultat Construire(const Entrees &entrees);

// The search (FormProspect.Recherche): `recherche` rewritten, and the numbers of the
// companies found, {-1} when none.
struct ResultatRecherche {
  QString motif;
  QList<qint64> numeros;
};
ResultatRecherche Rechercher(const QString &recherche);

// The region (or country) of a two-character department code, from the shipped region list
// (Fonctionnel::Listes::Regions); " N.C." when none.
QString LibelleRegion(const QString &code);
// A non-empty text of digits and "+" only.
bool EstNumerique(const QString &texte);

// The group key of a row of the row pass, and of a count row.
QString CleGroupeRang(int mode, const QString &valeur, const QString &pays = {});
// Empty: the count row makes no group.
QString CleGroupeCompte(int mode, const QVariant &valeur);

// A new group node keyed `cle` as a build makes it: its colour (`regles`: the colours of the
// category rules, clients, private, trash) and, in the region mode, bold for a country other
// than France. False when such a group is not shown (the trash while it is hidden).
bool FaconnerGroupe(Noeud &n, int mode, bool regles, bool afficherCorbeille,
                    const QString &pays = {});
// The caption of a company leaf (modes 1, 2 and 4) and of a contact leaf (mode 3).
QString TexteSociete(int mode, const QString &raison, const QVariant &nomContact);
QString TexteSociete(int mode, const QString &raison, const QString &nomContact);
QString TexteContact(const QString &nom, const QString &prenom, const QString &fonction);
// The order of the group keys of a build that counts its groups first: " N.C." first, then
// letters without regard to accents and case, then exactly.
bool GroupeAvant(const QString &a, const QString &b);

// The tree dump of step 17 (one line per node, CR LF ended, stopping after the line that
// takes it past 120,000 characters) and the roots met on the way (" N.C." left out).
QString Vidage(const QList<Noeud> &noeuds, int mode, QStringList *racines = nullptr);

// FormFiltre.Fonction when the filter window is shown, through the screen registry: its
// property "Fonction", else the text of its child line edit named "Fonction".
QString FonctionFiltre();

// Looks up the owner of a telephone number (ModTelephone::ChercherContactParTel, bound by
// the shell): "<NumSoc> <Nom> <Prenom>", "Inconnu <n>" or "".
extern Operation<QString(const QString &)> ChercherContactParTel;

// Appends a line to the build's trace file squery.txt (mode 0 rewrites it).
void Tracer(const QString &ligne, int mode = 1);

}  // namespace ArbreSocietes
