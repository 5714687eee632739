#pragma once
// The program's three text logs: the daily error log and debug trace in the folder ZelLog
// of the private temporary folder, and the activity journal PJ/Log.txt of the base folder.
// Logging never interrupts the work that logs: an entry that cannot be written is lost.
#include <QDate>
#include <QList>
#include <QString>

namespace Systeme {

// One error of a database connection's error list (filled by the data layer from its
// driver's errors).
struct ErreurBase {
  QString description;
  QString source;
  int numeroNatif = 0;
  QString etatSql;
};

// Appends "Error in <proc>", "  <numero>, <description>", "  <date heure>", "" to today's
// error log. Also traces a "Start" line when the debug setting is on.
void LogError(const QString &proc, int numero, const QString &description);
// Appends "<date heure>;<ou>;<etape>;<valeur>" to today's debug trace when ModeDebug is 1.
void LogDebug(const QString &ou, const QString &etape, const QString &valeur);
// One error-log entry per error of the list, in order; the native error number is the
// entry's number.
void logAdoError(const QString &proc, const QList<ErreurBase> &erreurs);
// Appends "<date> <heure> <utilisateur> : <texte>" to PJ/Log.txt of the base folder. The
// file is created when missing, its folder never.
void Journaliser(const QString &texte);
// Accepts a text and does nothing (kept for its callers).
void TracerErreur(const QString &texte);

// Where the entries go (for the settings window and the tests).
QString DossierLog();
QString FichierLogErreurs(const QDate &jour);
QString FichierLogDebug(const QDate &jour);
QString FichierJournal();

}  // namespace Systeme
