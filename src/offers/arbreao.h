#pragma once
// The offer tree of the candidate screen, without a window: the offers read under the pane's
// filters, the nodes a rebuild makes of them (groups, offers, their categories, the base and
// web roots of a search), the mission-menu entries of the open offers, and the candidates an
// expansion hangs under an offer. Node keys and texts are read by the clicks, the drop and
// the linking menus, so they are made here only:
//   group "<value>", offer "s<AO.Num>", category "s<AO.Num><name> Cat",
//   candidate "s<CV.Num>Det", base root "AO", no match "AOdet", web root "AOroot0",
//   board "AOroot<1-9>", board launch "AOdet<1-9>".
#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "common/filtre.h"

namespace ArbreAO {

enum class Tri { Societe = 0, Etat = 1, Utilisateur = 2 };

// --- node keys --------------------------------------------------------------------------
QString CleOffre(qint64 numAO);
QString CleCategorie(qint64 numAO, const QString &categorie);
QString CleCandidat(qint64 numCV);
// The number a key carries from its second character on (its leading digits; 0 when none).
qint64 NumeroCle(const QString &cle);
// A category node's text without its count (" (3)").
QString SansCompte(const QString &texte);

enum class Genre {
  Racine,       // base or web root: text beginning with "Offres"
  ResultatWeb,  // a web offer, keyed by its address
  Candidat,
  Categorie,
  Offre,
  LanceurWeb,  // board launch, web paging and no-match nodes ("AOdet...")
  Tableau,     // board node ("AOroot...")
  Groupe
};
Genre GenreNoeud(const QString &cle, const QString &texte);

// --- colours and pictures -----------------------------------------------------------------
QColor CouleurGroupe();     // RGB(85,119,221)
QColor CouleurPlacement();  // RGB(192,64,0)
QColor CouleurWeb();        // RGB(153,0,119)
QColor CouleurClos();       // RGB(160,160,160)
QColor CouleurEcheance();   // RGB(255,0,0)
QColor CouleurDepassee();   // RGB(128,16,16)

// --- categories ---------------------------------------------------------------------------
struct Categorie {
  QString nom;
  bool placement = false;  // placed or hired candidates: picture 16, RGB(192,64,0)
};
// The category nodes each offer gets: every slot of the groups setting but the last, not
// exactly ";", named before its first ";" (trimmed, CR and LF removed).
QList<Categorie> CategoriesOffre(const QString &listeGroupes);

// --- rebuild ------------------------------------------------------------------------------
struct LigneAO {
  qint64 num = 0;
  QString reference, fonction, etat, societe, utilisateur, lieu, texte;
  bool sansFonction = false, sansEtat = false, sansUtilisateur = false;
  QDateTime dateCreation, dateLimite;
};
// The query of a rebuild: the offers the user may see (Visibilite) joined with their company,
// sorted by the group, under `filtreAO` when no search text is given (with one, every such
// offer is read with its text).
Filtre Requete(Tri tri, bool recherche, const Filtre &filtreAO);
// Reads the offers; `ok` false when the query failed.
QList<LigneAO> LireOffres(const Filtre &requete, bool *ok);

struct Noeud {
  QString cle, texte, parent;  // parent: key of the parent node, empty at the root
  QColor couleur;              // invalid: black
  int image = 2;
  bool deplie = false;
};
struct Mission {
  qint64 num = 0;
  QString legende;  // creation date, a blank and the offer's label
};
struct Entrees {
  Tri tri = Tri::Societe;
  QString recherche;
  bool ouverts = true, clos = false, nonRepondus = true, repondus = true;
  bool filtreActif = false;  // an offer condition is in force
  QString listeGroupes;
  QString utilisateur;
  QDate aujourdhui;
};
struct Construction {
  QList<Noeud> noeuds;
  QList<Mission> missions;  // at most 200, in tree order
  int nbAO = 0;
  bool reinitialiser = false;  // "Réinitialiser" rather than "Postes"
  // Node key -> the whole title of an offer node whose text shortens it.
  QHash<QString, QString> infobulles;
};
Construction Construire(const Entrees &e, const QList<LigneAO> &lignes);
// The offer's label on the tree and in the journal: short title " (" reference ")".
QString LibelleOffre(const QString &fonction, const QString &reference, bool sansFonction);
// The whole job title as the card shows it, for the tip of a node whose text shortens it
// (`texte`); empty when the text already holds it whole. An offer's card shows its title as
// typed, a candidate's card with its abbreviations written out.
QString InfobulleOffre(const QString &fonction, const QString &reference, const QString &texte);
QString InfobulleCandidat(const QString &nom, const QString &prenom, const QString &fonction,
                          const QString &texte);

// --- expansion ----------------------------------------------------------------------------
struct Lien {
  QString categorie;  // as stored, CR and LF removed, trimmed
  qint64 numCV = 0;
  QString nom, prenom, fonction;
};
// The candidates linked to an offer, by name then newest link first.
QList<Lien> LiensOffre(qint64 numAO, bool *ok = nullptr);
// A candidate node's text: "Nom Prenom - " short title (or the title as stored).
QString TexteCandidat(const QString &nom, const QString &prenom, const QString &fonction,
                      bool abreger = true);

}  // namespace ArbreAO
