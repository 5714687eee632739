#pragma once
// The rules of the day view (FormJourCalendrier) apart from its widgets: the rows of one
// user's day (time, user, company, kind, mark), their limit, the recurring rows of the
// current user's own day, and the row keys the list keeps.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include "common/principale.h"

namespace Journee {

// One row of the day's list.
struct LigneJour {
  qint64 NumSoc = -1;
  QString Heure;        // "hh:mm:ss", empty at midnight; the whole date text for a recurring row
  QString Utilisateur;  // the event's user
  QString Societe;      // the company's name; "Récurrent" for a recurring row
  QString Detail;       // the kind of action; the text for a recurring row
  QString Marque;       // "Ok", "+" or empty
};

// At most this many rows of events are read for a day (the recurring rows come on top).
constexpr int MaxLignes = 301;

QString MarqueFaite();       // "Ok"
QString MarqueImportante();  // "+"
QString Recurrent();         // "Récurrent"

// The time shown for an event: "hh:mm:ss", empty when it is at midnight.
QString HeureEvenement(const QDateTime &date);
// Whether two dates fall in the same ten-minute slot as the day view writes them: the same
// day, hour and tens of minutes, or both at midnight of the same day.
bool MemeTranche(const QDateTime &a, const QDateTime &b);
// The mark of an event: "Ok" when it was entered on or after its date or its text says it was
// done; "+" when its text says IMPORTANT (any case) and it was not done; "Ok" again when it
// was entered in the same ten-minute slot as its date.
QString Marque(const QDateTime &dateEvenement, const QDateTime &dateCreation,
               const QString &detail);
// The kind shown: the action type, with " (Processus)" for a text beginning "Processus".
QString Genre(const QString &detail);
// The text of a recurring row: after the quick entry's "vous avez écrit" and the three
// characters that follow it, when the text holds it; else the whole text.
QString TexteRecurrent(const QString &detail);
// The key of the list's row number `n` (from 1): "<company number>n <n>".
QString Cle(qint64 numSoc, int n);
// The company number at the start of a key; 0 when there is none.
qint64 SocieteDeCle(const QString &cle);
// Bold for a row to do ("" or "+"), red for an important one.
bool EnGras(const QString &marque);
bool EnRouge(const QString &marque);

// The rows still to do among `lignes` (those shown in bold): what "n action(s) programmée(s)
// pour aujourd'hui" counts of today's rows, so that the count and the day it opens agree.
int AFaire(const QList<LigneJour> &lignes);

// The rows of `jour` for the user `utilisateur`: his own events of that day in date order, at
// most MaxLignes of them, then, only when he is the current user `courant`, one row per
// recurring record of his that falls on that day. `ok` false when the events could not be
// read (the recurring rows still come).
QList<LigneJour> Charger(const QString &utilisateur, const QDate &jour, const QString &courant,
                         const QList<Principale::Recurrent> &recurrents, bool *ok = nullptr);

}  // namespace Journee
