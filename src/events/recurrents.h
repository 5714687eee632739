#pragma once
// Recurring and collective events of the current user, kept in the program-wide state
// (principale().Recurrents, MenuEvenementCollectif, Collectifs) and rebuilt whole here.
//
// A recurring event is one planned row whose text repeats on a weekday ("réunion chaque
// lundi", "appeler tous les jeudis jusqu'au 30 juin"); no row is duplicated, the views draw
// each record on its matching days. A collective event is a future meeting, training or
// event of the user, offered in the menu "Inscrire à un évènement collectif".
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace Fonctionnel {

// Rebuilds principale().Recurrents from the user's planned rows created within the last 90
// days whose text says "tous les" or "chaque". Does nothing (the list kept) unless the
// setting GererReccurrents is ticked and ModeRapide is not. A failing query ends the load
// with the records read so far.
void ChargerRecurrents();

// Rebuilds principale().MenuEvenementCollectif and Collectifs from the user's future planned
// rows whose type is "Evènement", "Réunion" or "Formation" (registrations excluded), by date.
// Does nothing in fast mode. Every qualifying event is listed.
void ChargerEvtCollectifs();

}  // namespace Fonctionnel

namespace ModEvenements {

// The weekdays (1 Sunday .. 7 Saturday) a text repeats on, one per "tous les <jour>" or
// "<mot> chaque <jour>" it holds, in text order.
QList<int> JoursRecurrence(const QString &detail);

// The last day of a recurrence: the day written after "jusqu'" ("jusqu'au 30 juin", "jusqu'à
// fin mars" = the 28th, "jusqu'à début avril" = the 5th); principale's open end when the text
// gives none or names no day there.
QDate FinRecurrence(const QString &detail);

// Adds one item to the collective-events menu: caption "dd/MM - type", its number after a
// blank in Collectifs (item 0 is taken while it reads "Evt").
void AjouterCollectif(qint64 num, const QDateTime &date, const QString &type);

// Whether an action type makes a collective event.
bool EstTypeCollectif(const QString &type);

}  // namespace ModEvenements
