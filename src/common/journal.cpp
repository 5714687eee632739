/*
 * Writes log entries, each through ajouter(), which opens, appends and closes every time.
 * LogError() and LogDebug() create their folder when needed and use one file per program and day,
 * while Journaliser() writes under the base folder. Paths are worked out at each call, so a new
 * day or a changed base folder takes effect at once. Times come from Horloge, so a fixed clock
 * also fixes the entries' dates and the daily file names. ajouter() reports a failed write, but
 * the logging functions ignore the result.
 */
#include "common/journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/horloge.h"
#include "common/plateforme.h"
#include "common/principale.h"

namespace {

const QString kFinLigneJournal = QStringLiteral("\r\n");

// "Short date, a space, long time" of the French locale.
QString dateHeure() {
  return Horloge::maintenant().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString nomProgramme() {
  if (QCoreApplication::instance()) {
    // Only the last suffix is dropped: "prog.v5.exe" gives "prog.v5".
    const QString nom = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (!nom.isEmpty()) return nom;
  }
  return QStringLiteral("Tamsrow");
}

// One open-append-close, the whole entry in a single write so that copies appending to
// the same file at once do not interleave their lines.
bool ajouter(const QString &chemin, const QString &texte) {
  QFile f(chemin);
  // Append keeps the existing content, and without the Text flag the "\r\n" is written unchanged
  // on every platform.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  const QByteArray octets = texte.toUtf8();
  const bool ok = f.write(octets) == octets.size();
  f.close();
  return ok;
}

bool assurerDossierLog() {
  const QString dossier = Systeme::DossierLog();
  return QFileInfo(dossier).isDir() || QDir().mkpath(dossier);
}

}  // namespace

namespace Systeme {

QString DossierLog() {
  return Plateforme::DossierTemp() + QStringLiteral("/ZelLog");
}

QString FichierLogErreurs(const QDate &jour) {
  // The month comes first in the file name, unlike the day-first dates inside the entries.
  return DossierLog() + QLatin1Char('/') + nomProgramme() + QLatin1Char('_') +
         jour.toString(QStringLiteral("MM-dd-yyyy")) + QStringLiteral("_error.log");
}

QString FichierLogDebug(const QDate &jour) {
  return DossierLog() + QLatin1Char('/') + nomProgramme() + QLatin1Char('_') +
         jour.toString(QStringLiteral("MM-dd-yyyy")) + QStringLiteral("_debug.log");
}

QString FichierJournal() {
  const QString chemin = principale().Chemin;
  // Without a base folder the path would point at the root of the file system.
  if (chemin.isEmpty()) return QString();
  return chemin + QStringLiteral("/PJ/Log.txt");
}

void LogError(const QString &proc, int numero, const QString &description) {
  // No endless loop: LogDebug() does not call LogError(), even when its own write fails.
  if (principale().ModeDebug == 1)
    LogDebug(QStringLiteral("LogError"), QStringLiteral("systeme logError"),
             QStringLiteral("Start"));
  if (!assurerDossierLog()) return;
  const QString entree = QStringLiteral("Error in ") + proc + kFinLigneJournal +
                         QStringLiteral("  ") + QString::number(numero) + QStringLiteral(", ") +
                         description + kFinLigneJournal + QStringLiteral("  ") + dateHeure() +
                         kFinLigneJournal + kFinLigneJournal;
  ajouter(FichierLogErreurs(Horloge::aujourdhui()), entree);
}

void LogDebug(const QString &ou, const QString &etape, const QString &valeur) {
  // Tested here as well, so direct callers need no check of their own.
  if (principale().ModeDebug != 1) return;
  if (!assurerDossierLog()) return;
  const QString ligne = dateHeure() + QLatin1Char(';') + ou + QLatin1Char(';') + etape +
                        QLatin1Char(';') + valeur + kFinLigneJournal;
  ajouter(FichierLogDebug(Horloge::aujourdhui()), ligne);
}

void logAdoError(const QString &proc, const QList<ErreurBase> &erreurs) {
  if (principale().ModeDebug == 1)
    LogDebug(QStringLiteral("systeme ModFicODBC"), QStringLiteral("logAdoError"),
             QStringLiteral("Start"));
  for (const ErreurBase &e : erreurs) {
    // The native number appears twice in an entry: number 17 with state 42000 gives "17,
    // description;source;17;42000".
    LogError(proc, e.numeroNatif,
             e.description + QLatin1Char(';') + e.source + QLatin1Char(';') +
                 QString::number(e.numeroNatif) + QLatin1Char(';') + e.etatSql);
  }
  if (principale().ModeDebug == 1)
    LogDebug(QStringLiteral("ModFicODBC"), QStringLiteral("logAdoError"), QStringLiteral("End"));
}

void Journaliser(const QString &texte) {
  const QString chemin = FichierJournal();
  if (chemin.isEmpty()) return;
  // The journal creates its file but never its folder: no PJ folder, no journal.
  if (!QFileInfo(QFileInfo(chemin).absolutePath()).isDir()) return;
  // Read once, so that the date and the hour belong to the same instant even around midnight.
  const QDateTime t = Horloge::maintenant();
  const QString ligne = t.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                        t.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') +
                        principale().Utilisateur + QStringLiteral(" : ") + texte + kFinLigneJournal;
  ajouter(chemin, ligne);
}

void TracerErreur(const QString &) {}

}  // namespace Systeme
