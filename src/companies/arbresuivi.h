#pragma once
// The follow-up tree of a company (its Evenements rows, one node per event with the lines of
// its text beneath) and the processes list beside it, built without a window: the card's
// panel (suivisociete.h) shows what Construire returns.
//
// Keys, numbers written after one blank: event 12 is "s12", its line 0 "s12 L 0", piece 3 of
// its cut line 0 "s12L 0  3"; a month separator has its heading as key ("Avril 2021"); the end
// node "Vide". The event number of any key is NumeroEvenement(cle).
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

namespace ArbreSuivi {

enum class Genre { Separateur, Evenement, Ligne, Morceau, Fin };

struct Noeud {
  QString cle;
  QString texte;
  QString parent;  // key of the parent, empty for a root node
  Genre genre = Genre::Fin;
  QColor couleur;  // invalid: the tree's default
  bool gras = false;
};

// One Evenements row as the build reads it.
struct Evenement {
  qint64 num = 0;
  QDate jour;  // DateEvenement
  QTime heure;
  QDate jourCreation;  // DateCreationEvt
  QTime heureCreation;
  QString detail;
  QString utilisateur;
};

struct Entrees {
  qint64 numSoc = 0;
  QString recherche;           // the search box's text as typed
  bool toutEvenement = false;  // every event, not only the last ones
  bool anteChrono = false;     // newest first
  int largeurTwips = 0;        // width of the tree: longer lines are cut
  QString nomActionPerso;      // the custom action type of the settings
};

struct Resultat {
  QList<Noeud> noeuds;       // in the order they are added (parents before children)
  QStringList processus;     // items of the processes list
  int lus = 0;               // records the walk read
  bool lecture = true;       // false: the statement could not run (end node alone)
  bool jusquAuBout = false;  // the walk reached the first or last record
  bool toutAfficherVisible = false;
  bool rechercheVisible = false;    // the search box and its magnifier are shown (never hidden)
  QString cleSelection;             // event node to select, scroll to and collapse ("" none)
  bool processusEnAttente = false;  // a process task still to do: the processes panel opens
};

// Without show-all the walk reads at most this many of the last records.
inline constexpr int MaxLusSansTout = 22;

// The company's events in date order (then Num), matching the search text (case ignored) when
// it is not empty; without show-all only the last MaxLusSansTout. `ok` false when the
// statement could not run.
QList<Evenement> Lire(const Entrees &e, bool *ok = nullptr);

// The tree and the processes list of `lignes` (date order, oldest first: the whole record set
// or its last MaxLusSansTout rows).
Resultat Construire(const Entrees &e, const QList<Evenement> &lignes);

// Lire, then Construire (the end node alone when the statement could not run).
Resultat Construire(const Entrees &e);

// --- rules the panel shares --------------------------------------------------------------
// "Vide", the end node's key.
QString CleFin();
// The number read from a key from its second character on, up to the first character that is
// neither a digit nor a blank (0 for the end node and the separators).
qint64 NumeroEvenement(const QString &cle);
// The month heading of a day: "Mars 2021".
QString EnteteMois(const QDate &jour);
// The text of an event node's date: "dd/MM/yyyy HH:mm", or "dd/MM/yyyy" at midnight.
QString TexteDate(const QDate &jour, const QTime &heure);
// The colour of an event node by its type (the tree's default black for the others).
QColor CouleurType(const QString &type, const QString &nomActionPerso);
// Colour of the month separators.
QColor CouleurSeparateur();

// The pieces of one shown line in a tree `largeurTwips` wide: the whole line when it fits
// (one piece, `coupee` false), else the pieces of its words, each word after one blank, with
// their word index j for the key.
struct Morceau {
  QString texte;
  int j = 0;
};
QList<Morceau> DecouperLigne(const QString &ligne, int largeurTwips, bool *coupee);

// The mail page of an e-mail event (UTF-8): the text HTML-escaped, its line ends as <br>.
QString PageEmail(const QString &detail);

// --- the event menu ------------------------------------------------------------------------
// The entries a right click on a node makes usable. `premiereLigne`: text of its first child
// (the event's first line) when it has children; `effectueAvant`: the state the entry "Marquer
// comme effectué" kept from the previous opening (a node without children leaves it).
struct EtatMenu {
  bool ouvrirEmail = false;  // "Ouvrir l'E-mail"
  bool effectue = false;     // "Marquer comme effectué"
  bool supprimer = false;    // "Supprimer"
};
EtatMenu PreparerMenu(const QString &texte, bool enfants, const QString &premiereLigne, bool gras,
                      bool effectueAvant, bool droitSuppression);

}  // namespace ArbreSuivi
