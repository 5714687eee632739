#pragma once
// The week view's layout: seven day columns of quarter-hour slots from 08:00. Every event and
// recurring event of the week is first laid out in the occupancy grid, pushing entries down
// so that a day's boxes never overlap; then one box is made per entry. Everything here is
// plain data and rules over the rows and the columns' geometry (twips).
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>

#include "agenda/calendrierregles.h"
#include "common/operation.h"
#include "common/principale.h"

// What a grid entry holds of the event it shows.
struct EntreeGrille {
  QString Societe;  // company label, "Recurrent" for a recurring entry, empty when none
  QString Type;     // action type
  QDateTime Date;   // the event's date (a recurring entry's first occurrence)
  int Duree = 0;    // minutes
  QString Titre;    // one-line title (a recurring entry's first 100 characters)
  qint64 Num = 0;
  qint64 NumSoc = -1;
};

// 7 days x 46 quarters. Day 0 is Monday; slot q starts at 08:00 + 15 x q minutes (the
// columns show slots 0 to 43). A cell is free, covered by the entry above it, or an entry.
// Every access checks its indexes: a write outside the grid is skipped, a cell outside it
// reads as free.
class GrilleSemaine {
 public:
  static constexpr int NbJours = 7;
  static constexpr int NbQuarts = 46;
  enum class Etat { Libre, Couverte, Entree };
  struct Case {
    Etat etat = Etat::Libre;
    EntreeGrille entree;  // when etat is Entree
  };

  static bool dansGrille(int jour, int quart) {
    return jour >= 0 && jour < NbJours && quart >= 0 && quart < NbQuarts;
  }
  Case cellule(int jour, int quart) const;
  bool libre(int jour, int quart) const { return cellule(jour, quart).etat == Etat::Libre; }
  bool estEntree(int jour, int quart) const { return cellule(jour, quart).etat == Etat::Entree; }
  // False when the cell is outside the grid (nothing written).
  bool ecrire(int jour, int quart, const Case &c);
  bool ecrireEntree(int jour, int quart, const EntreeGrille &e) {
    return ecrire(jour, quart, Case{Etat::Entree, e});
  }
  bool couvrir(int jour, int quart) { return ecrire(jour, quart, Case{Etat::Couverte, {}}); }
  void vider();

 private:
  std::array<std::array<Case, NbQuarts>, NbJours> m_cases{};
};

// What the week build reads of the day columns (twips of the widget holding the boxes).
struct GeometrieSemaine {
  std::array<QRect, 7> colonnes;  // Shape3(0) .. Shape3(6)
};

// The week laid out: the grid and, per day, the lines of the events that have no place in
// the hours shown.
struct SemaineDisposee {
  GrilleSemaine grille;
  std::array<QStringList, 7> horsPlage;
};

// One box to make from a grid entry.
struct CadreSemaine {
  int jour = 0;
  int quart = 0;
  EntreeGrille entree;
  QRect place;     // twips
  QString texte;   // the box's text
  QString lettre;  // colour letter ("Z" for a type without colour)
};

namespace ReglesSemaine {

// 0 Monday .. 6 Sunday.
int ColonneJour(const QDate &jour);
// The first slot of an event: 0 at midnight (a date without time), else the whole part,
// rounded down, of 4 x (hour - 8 + minute / 60); negative before 08:00.
int QuartDebut(const QDateTime &date);
// Height of a quarter: the columns' height / 44, a half to the even neighbour.
int HauteurQuart(int hauteurColonnes);
// Duration laid out: the text's duration; above 1000 minutes 15; 15 becomes 30 in a window
// lower than 12000 twips.
int DureeAffichee(const QString &detail, int hauteurFenetre);

// The type filters (ticked boxes 0 to 5, see EtatCalendrier::TypesActions).
using Filtres = std::array<bool, 6>;
// Whether the query takes the entries dated at their entry (any of boxes 2 to 5 ticked).
bool AvecJournal(const Filtres &f);
// Whether an event of type `type` passes the ticked filters.
bool Montre(const EvenementAgenda &e, const QString &type, const Filtres &f);
// A registration to a collective event: never shown in the week.
bool EstInscription(const QString &detail, const QString &type);

// The line of an event without a place: its time (none at midnight), a blank, its type with
// "Bon de commande" written "BDC".
QString LigneHorsPlage(const QDateTime &date, const QString &type);

// Lays an event read from the base out at its slot `quart` of day `jour` (out-of-range line
// before 08:00 and from 18:15 on, or when the day is full), then covers its quarters.
void PlacerEvenement(SemaineDisposee &s, int jour, int quart, const EntreeGrille &e);
// Lays a recurring entry out (never an out-of-range line of its own).
void PlacerRecurrent(SemaineDisposee &s, int jour, int quart, const EntreeGrille &e);
// Covers the quarters after the entry at `quart`, pushing what lies under it down.
void Couvrir(SemaineDisposee &s, int jour, int quart, int duree);

struct ParametresSemaine {
  QDate debut;  // Monday
  QDate fin;    // the Monday after
  QString utilisateurAffiche;
  QString utilisateurCourant;
  Filtres filtres{true, true, false, false, false, false};
  int hauteurFenetre = 0;  // twips
};
// The whole layout of the week from its rows (latest first) and the recurring records.
// `apresEvenements`, when given, runs after the rows and before the recurring entries.
SemaineDisposee Disposer(const QList<EvenementAgenda> &lignes,
                         const QList<Principale::Recurrent> &recurrents, const ParametresSemaine &p,
                         const std::function<void(GrilleSemaine &)> &apresEvenements = {});

// Whether a recurring record shows in the week [debut, fin) of user `utilisateur`.
bool RecurrentDansSemaine(const Principale::Recurrent &r, const QString &utilisateur,
                          const QDate &debut, const QDate &fin);
// The weekday (1 Sunday .. 7 Saturday) a record recurs on.
int JourRecurrent(const Principale::Recurrent &r);

// The boxes of the grid's entries, day by day, slot 0 to 44.
QList<CadreSemaine> Cadres(const GrilleSemaine &g, const GeometrieSemaine &geo);
// The text of an entry's box.
QString TexteCadre(const EntreeGrille &e);

// The refresh of one event's box: its place (quarter height not rounded, height from the
// height / 42 plus 15, at least 300) and its text (the whole company name, " - ", the title).
QRect PlaceRafraichie(const GeometrieSemaine &geo, int jour, int quart, int duree);
QString TexteRafraichi(const EvenementAgenda &e);

// Texts of the week's labels (French).
QString TitreSemaine(const QDate &debut);  // "Semaine du 13 déc. au 19 déc. 2010"
QString NomJour(const QDate &jour);        // "Lundi"
QString DateJour(const QDate &jour);       // "13 décembre"

}  // namespace ReglesSemaine

namespace VuesAgenda {
// Places the current user's Outlook appointments of the week [debut, fin) into the free
// cells of the grid, after the week's events and before the recurring entries. Called only
// when bound and when the agenda shown is the current user's.
extern Operation<void(GrilleSemaine &grille, const QDate &debut, const QDate &fin)>
    PlacerRdvOutlook;
}  // namespace VuesAgenda
