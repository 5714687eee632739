#pragma once
// The rules of the agenda's planning view apart from its widgets: the period around the
// consulted day, the events read for it, which of them are kept, one line per company and
// one box per event spanning its days (cut at the period's start and at the chart's right
// edge), continuation lines for boxes that would overlap, the lines handed to the print, the
// limit of 200 boxes, and the place of a box level with its line whatever the list's scroll.
// Places are in twips of the widget holding the planning frame.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "agenda/calendrierregles.h"

namespace Planning {

constexpr int LargeurJour = 315;    // one day's column
constexpr int HauteurLigne = 225;   // one line of the company list
constexpr int HautListe = 315;      // the list's top in the frame
constexpr int LargeurListe = 2360;  // the list's width
constexpr int HauteurCadre = 240;   // a box's height
constexpr int MaxCadres = 200;

// The Sunday that begins the week before the consulted week: the day − its weekday number
// (Sunday 1) − 6.
QDate DebutPeriode(const QDate &jourConsulte);
// The fewest days the chart shows: the first day and the 31 after.
constexpr int JoursMinimum = 32;
// "Du 31 déc. au 31 janv. 2024": the first day and the last of the `jours` days the chart
// shows (a wide chart shows more than the fewest).
QString Legende(const QDate &debut, int jours = JoursMinimum);
// Each day from `debut` to `jourConsulte` + 56 days: its day of the month right-aligned in three
// characters, all run together.
QString NumJours(const QDate &debut, const QDate &jourConsulte);

// The six type filters "Tâches réalisées", "Tâches à faire", "Echanges tel.", "Echanges Email",
// "Autre", "Processus".
using Filtres = std::array<bool, 6>;

// The events the planning reads for user `utilisateur` from `debut`: without "Processus" the
// rows of "Planning" within 60 days of the first day (both bounds left out) and the planned rows
// of "Planning" and of the user after the first day; with it the rows of "Planning" and
// "Systeme" within 60 days and the planned rows of the user after the first day. In the order
// of the company numbers, then of their dates. `ok` false when they could not be read.
QList<EvenementAgenda> LireEvenements(const QString &utilisateur, const QDate &debut,
                                      bool processus, bool *ok = nullptr);

// Whether a row read is drawn, for the user at the keyboard `courant`.
bool Garder(const EvenementAgenda &e, const Filtres &filtres, const QString &courant,
            const QDate &debut);
// The company's name: its RaisonSociale, or "Indéterminé" when it has no row.
QString NomSociete(const EvenementAgenda &e);
// The name on the line: every "PARTICULIER " removed (exact case).
QString NomAffiche(const QString &nom);
// Whole days of a length in minutes, a half going to the even number (720 gives 0, 2,160 gives
// 2, 3,600 gives 2).
int JoursDeMinutes(int minutes);
// A box's text: the second line, and the third when there is one, of a quick-entry text;
// otherwise the whole text.
QString TexteCadre(const QString &detail);

// The geometry the drawing reads (twips of the widget holding the frame).
struct Geometrie {
  int gaucheCadre = 0, hautCadre = 0;  // the planning frame
  int hauteurCadre = 0;
  int largeurListe = LargeurListe;
  int gaucheImage2 = 0;  // the chart's right edge
  // One day's column: narrower than LargeurJour when the chart is too short for every day
  // of the period its title names.
  int largeurJour = LargeurJour;
  // The days whose columns the chart shows whole: the title names the last of them.
  int joursVisibles = JoursMinimum;
};

// One line of the company list.
struct LignePlanning {
  QString texte;
  qint64 numSoc = 0;
};

// One box: its event, its line in the list, its left and width, text and colour letter.
struct CadrePlanning {
  qint64 num = 0;
  int ligne = 0;  // index of its line in the company list
  int gauche = 0, largeur = 0;
  QString texte;
  QString lettre;
  bool avantImage2 = true;  // left of the chart's right edge
};

struct Dessin {
  QList<LignePlanning> lignes;
  QList<CadrePlanning> cadres;   // box n is cadres[n - 1]
  QStringList lignesImpression;  // "name;start;end;days", one per box
  bool limite = false;           // the 200th box was made: the drawing stopped
};

struct ParametresDessin {
  QDate debut;
  QString courant;  // the user at the keyboard
  Filtres filtres{};
  QDateTime maintenant;
  Geometrie geometrie;
};

// The whole drawing from the rows read, in their order.
Dessin Dessiner(const QList<EvenementAgenda> &evenements, const ParametresDessin &p);

// The top of a box on line `ligne` while the list shows `premiere` as its first line: level
// with that line.
int HautCadre(const Geometrie &g, int ligne, int premiere);
// Whether a box at `haut` shows: left of the chart's edge, and its top strictly inside the frame
// less 200 at either end.
bool CadreVisible(const Geometrie &g, int haut, bool avantImage2);
// The print's item of a box: the shown name, the date and time as written, the end (start +
// days) and the days.
QString LigneImpression(const QString &nomAffiche, const QDateTime &debut, int jours);

}  // namespace Planning
