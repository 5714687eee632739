#pragma once
// The rules of the user's action list (FormListeActions), apart from its widgets: the marked
// days of a month and their cache file, the month grid, the cards of a day (kinds, order,
// text, title, recurring cards, scrolling, counter), the undated tasks and the two exports.
//
// Days are read over bound date ranges (the index on user and date serves them): a month is
// [first of the month, first of the next), a day [day, day + 1).
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <array>

#include "agenda/grillemois.h"
#include "common/avis.h"
#include "common/principale.h"

namespace ListeActions {

// --- marked days of a month ------------------------------------------------------------
// A list of days is a text of day numbers between blanks. A full rebuild writes " 5 12 20 ";
// a one-day refresh appends " 07 ". A day counts as listed in either form, any number of times.
bool JourListe(const QString &liste, int jour);
// " d1 d2 ... " from the days in order (each once, in order of first appearance), then one
// closing blank; " " when there is none.
QString FormerListe(const QList<int> &jours);
// Every occurrence of the day, in both forms, replaced by one blank.
QString RetirerJour(const QString &liste, int jour);
// The day appended in its two-digit form: the list, " ", "07", " ".
QString AjouterJour(const QString &liste, int jour);

struct JoursMarques {
  QString prevus;    // days with a planned action to do (or a recurring occurrence)
  QString realises;  // days with a done action
};

// The month cache file of `utilisateur` for the month of `jour`, in the private temporary
// folder; its name is keyed by the user, the base in use and the month.
QString FichierCacheCal(const QString &utilisateur, const QDate &jour);
// Removes every month cache file of `utilisateur` on the base in use.
void SupprimerCachesCal(const QString &utilisateur);
// Reads a cache file: false when it does not exist. One line gives an empty second list.
bool LireCache(const QString &chemin, JoursMarques *jours);
// Writes the two lists, each followed by CR LF (the file replaced).
void EcrireCache(const QString &chemin, const JoursMarques &jours);

// Whether recurring record `r` of `utilisateur` falls on `jour`: its owner, its weekday, and
// the day between its creation day and its last day (both included; an open end has no end).
bool RecurrentLeJour(const Principale::Recurrent &r, const QString &utilisateur, const QDate &jour);

// The marked days of the month of `jour`: from its cache file when it exists, else from the
// base (planned rows of the user or of "Tous" after their entry: not done ones in `prevus`,
// done ones in `realises` unless `modeRapide`) and the recurring records, then written to the
// cache. A query that fails leaves its list as read so far and writes no file (`ok` false).
JoursMarques ChargerJoursMarques(const QString &utilisateur, const QDate &jour, bool modeRapide,
                                 const QList<Principale::Recurrent> &recurrents,
                                 bool *depuisCache = nullptr, bool *ok = nullptr);

// What a one-day refresh finds for `jour`: a planned action to do (or a recurring occurrence)
// and a done one. False when the query failed.
struct EtatJour {
  bool prevu = false, realise = false;
};
bool LireEtatJour(const QString &utilisateur, const QDate &jour,
                  const QList<Principale::Recurrent> &recurrents, EtatJour *etat);
// The lists once day `jour` has been refreshed with `etat`: its old entries removed, then the
// day appended in its two-digit form where it belongs (done days kept out in fast mode).
JoursMarques AppliquerEtatJour(const JoursMarques &jours, int jour, const EtatJour &etat,
                               bool modeRapide);

// --- the month grid ----------------------------------------------------------------------
struct Grille {
  QString legende;  // "Mars 2024"
  QDate premier;    // first day of the month
  int decalage = 0;
  GrilleMois::Cellules cellules;
  bool jourMarque = false;  // the selected day is drawn as a day with planned actions
};
QColor FondSelection();  // 255, 192, 160
QColor Noir();
// The grid of the month of `jour`, `jour` selected.
Grille DessinerCalendrier(const QDate &jour, const JoursMarques &jours);
// The day of cell `index`; invalid for an empty cell or an index out of the grid.
QDate JourCellule(const Grille &g, int index);
// The cells once `index` is selected: every background white, that cell's the selection's.
void SelectionnerCellule(Grille &g, int index);

// --- the cards of a day ------------------------------------------------------------------
enum class Genre { Urgent, Normal, Realise, Recurrent };
QColor CouleurGenre(Genre g);
QColor CouleurUrgent();   // 250, 50, 50
QColor CouleurRealise();  // 150, 150, 180
// Done when the text holds "Tâche exécutée"; urgent when it says URGENT or IMPORTANT in any
// case, is shorter than 300 characters and holds no " PAS "; else normal.
Genre GenreTexte(const QString &detail);
// The card text: lines longer than one character without "(OTL", "Processus" or
// "Planification", each followed by CR LF; ":" shown as a blank, two blanks as one (one pass).
QString TexteCarte(const QString &detail);
// "<company> - <type>", with " (Processus)" for a text beginning with "Processus".
QString TitreCarte(const QString &raisonSociale, const QString &detail);
QString TitreRecurrent();  // "Evenement récurrent "

struct CarteAction {
  QString NumSoc, NumEvt, Titre, Texte;
  Genre genre = Genre::Normal;
};

// The event records of a day, by kind, each list in the order of the query (date and time,
// then user).
struct ActionsJour {
  QList<CarteAction> urgentes, normales, realisees;
  int total() const { return int(urgentes.size() + normales.size() + realisees.size()); }
};
// The planned rows of `jour` of `utilisateur` or "Tous" (after their entry). `ok` false when
// the query failed.
ActionsJour LireActionsJour(const QString &utilisateur, const QDate &jour, bool *ok = nullptr);

constexpr int NbCartes = 10;
constexpr int NbCartesEvenements = 5;
// Card slot tops and the counter's top, in twips.
constexpr int HautCarte(int i) {
  return 2820 + 1080 * i;
}
int HautCompteur(int total);
// "3 / 5 action(s) restante(s)"; empty for a total of 0.
QString TexteCompteur(int total, int realisees);
QString PasDAction();  // "Pas d'action programmée ce jour"

// The ten card slots of the window and the scrolling state of the day shown.
class Cartes {
 public:
  struct Emplacement {
    CarteAction carte;
    bool visible = false;
  };
  // Fills the slots for `jour`: the first five records (urgent, normal, done) then the
  // recurring records of the day that no event card shows. Returns the first free slot.
  int Remplir(const ActionsJour &actions, const QList<Principale::Recurrent> &recurrents,
              const QString &utilisateur, const QDate &jour);
  // One click on the scroll picture: cards 1..4 move up and the next record (cycling) shows.
  void Monter();

  const Emplacement &emplacement(int i) const { return m_slots[size_t(i)]; }
  Emplacement &emplacement(int i) { return m_slots[size_t(i)]; }
  int total() const { return m_actions.total(); }
  int realisees() const { return int(m_actions.realisees.size()); }
  int premierLibre() const { return m_premierLibre; }
  // Whether the day has a card to do: an urgent or normal record, or a recurring one.
  bool aFaire() const { return m_aFaire; }

 private:
  bool poserSuivant(int i);  // the next record on slot i, false when none is left

  std::array<Emplacement, NbCartes> m_slots{};
  ActionsJour m_actions;
  int m_posU = 0, m_posN = 0, m_posR = 0;
  int m_derniere = 0;
  int m_premierLibre = 0;
  bool m_aFaire = false;
};

// --- undated tasks -----------------------------------------------------------------------
struct Tache {
  qint64 Num = 0;
  QString Texte;  // first 10 characters of the company, " - ", the type of action
};
// The user's undated tasks created within the 90 days before `maintenant` and not done.
QList<Tache> LireTaches(const QString &utilisateur, const QDateTime &maintenant,
                        bool *ok = nullptr);
// The frame of n tasks in a window of height `hauteur` (twips): 180 × n + 800 high, 100 above
// the bottom edge, held inside the window below the first card.
struct CadreTaches {
  int haut = 0, hauteur = 0;
  bool visible = false;
};
CadreTaches PlacerCadreTaches(int nbTaches, int hauteurFenetre);
// The frame pushed below the cards that stand in front of it (first free slot `premierLibre`).
CadreTaches DecalerCadreTaches(CadreTaches c, int premierLibre, int hauteurFenetre);
// The company part of a task item handed to the event card: up to and including the hyphen
// of its first " - ".
QString SocieteDeTache(const QString &texte);
// The company part of a card title handed to the event card, when " - " stands after its
// third character; null otherwise.
QString SocieteDeTitre(const QString &titre);

// --- exports -----------------------------------------------------------------------------
// "Liste des tâches": the user's undated tasks with a company; the counter: the day's planned
// rows of `utilisateur` or "Tous" with a company. Both through Fonctionnel::ExporterCSV: the
// path written and the notice for the window to show.
Systeme::AvisValeur<QString> ExporterTaches(const QString &utilisateur,
                                            const QDateTime &maintenant);
Systeme::AvisValeur<QString> ExporterJour(const QString &utilisateur, const QDate &jour);

}  // namespace ListeActions
