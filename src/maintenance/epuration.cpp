// The purge of received mail: old Messages rows (and their PjMails rows when attachments are
// kept in a MySQL base), and old raw mail files of PJ/Emails.
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>

#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "maintenance/modmaintenance.h"

namespace ModMaintenance {

namespace {

const QString kLieu = QStringLiteral("EpurationMails");

// A copy started with a command line works hidden.
void cacherFenetrePrincipale() {
  if (principale().Argument.isEmpty()) return;
  if (QWidget *w = Systeme::FenetrePrincipale()) w->hide();
}

// Raw mail files last written before today's midnight less 35 days, from the last file of the
// listing to the first. `arreterAuPremierEchec`: a file that cannot be deleted ends the purge.
void purgerFichiers(bool arreterAuPremierEchec) {
  const QDir dossier(PiecesJointes::DossierEMails());
  if (!dossier.exists()) return;
  const QDateTime limite(Horloge::aujourdhui().addDays(-35), QTime(0, 0));
  const QFileInfoList fichiers =
      dossier.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (qsizetype i = fichiers.size() - 1; i >= 0; --i) {
    const QFileInfo &f = fichiers.at(i);
    if (f.lastModified() >= limite) continue;
    if (!QFile::remove(f.absoluteFilePath())) {
      Systeme::LogError(kLieu, 0, QStringLiteral("Suppression impossible : ") + f.fileName());
      if (arreterAuPremierEchec) return;
    }
  }
}

void tracer(const QSqlQuery &q) {
  Systeme::LogDebug(kLieu, QString(), QString::number(q.isActive() ? q.numRowsAffected() : 0));
}

}  // namespace

void EpurationMails() {
  const QDateTime maintenant = Horloge::maintenant();
  if (!Fonctionnel::ModeODBC()) {
    // Junk mail and newsletters after 6 days, everything after 35, from the present time.
    QSqlQuery q = Sql::executer(
        QStringLiteral("DELETE FROM Messages WHERE ((Type = 'SPAM' OR Type = 'NEWS') AND "
                       "DateHeure < ?) OR DateHeure < ?"),
        {maintenant.addDays(-6), maintenant.addDays(-35)});
    tracer(q);
    // A failing statement ends the purge on the local base.
    if (!q.isActive()) return;
    cacherFenetrePrincipale();
    purgerFichiers(true);
    return;
  }
  // On a MySQL base the limit is today's midnight less 35 days; each failing statement is
  // passed over.
  const QDateTime limite(Horloge::aujourdhui().addDays(-35), QTime(0, 0));
  std::unique_ptr<Fonctionnel::ConnexionSeparee> c = Fonctionnel::GetDbConnection();
  const bool ouverte = c && c->ouvrir();
  QSqlDatabase db = ouverte ? c->base() : QSqlDatabase();
  if (ModFicODBC::EstModeMySQL()) {
    // A message goes with every stored file of it; one without any stored file stays.
    QSqlQuery q = Sql::executerSur(
        db,
        QStringLiteral("DELETE Messages, PjMails FROM Messages INNER JOIN PjMails "
                       "ON Messages.Num = PjMails.NumMsg WHERE Messages.DateHeure < ?"),
        {limite});
    tracer(q);
    if (!q.isActive() && ouverte)
      Systeme::LogError(kLieu, q.lastError().nativeErrorCode().toInt(), q.lastError().text());
    return;
  }
  QSqlQuery q =
      Sql::executerSur(db, QStringLiteral("DELETE FROM Messages WHERE DateHeure < ?"), {limite});
  tracer(q);
  if (!q.isActive() && ouverte)
    Systeme::LogError(kLieu, q.lastError().nativeErrorCode().toInt(), q.lastError().text());
  cacherFenetrePrincipale();
  purgerFichiers(false);
}

}  // namespace ModMaintenance
