/*
 * Works out where files live, which program file copies start from, and who runs the program, from
 * environment variables, Qt, the user database and the paths held in Principale. A set TAMSROW_
 * variable wins over the computed folder. Answers are worked out again at each call; the one value
 * kept here is the file given to FixerProgrammeCopies. Asking for the temporary folder also
 * creates it, while the other folders are only composed as text.
 */
#include "common/plateforme.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include "common/principale.h"
#include "common/programmecopies.h"

namespace {

QString variable(const char *nom) {
  return qEnvironmentVariable(nom);
}

// Creates `chemin` (and its parents) if needed and, when `prive`, restricts it to its owner.
QString assurerDossier(const QString &chemin, bool prive) {
  QDir().mkpath(chemin);
  if (prive) {
    QFile::setPermissions(chemin,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  return QDir::cleanPath(chemin);
}

}  // namespace

namespace Plateforme {

QString DossierTemp() {
  const QString forcee = variable("TAMSROW_TEMP");
  // A folder chosen by the variable is created if needed but keeps its permissions; only the
  // computed folders are restricted to their owner.
  if (!forcee.isEmpty()) return assurerDossier(forcee, false);
  const QString chemin =
      QDir::tempPath() + QStringLiteral("/tamsrow-") + QString::number(::getuid());
  struct stat st {};
  const QByteArray local = QFile::encodeName(chemin);
  // lstat does not follow links, so a link to a folder fails the S_ISDIR test below instead of
  // passing for its target.
  if (::lstat(local.constData(), &st) == 0) {
    // Never reuse a folder that another account planted or a link that points elsewhere.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
      const QString repli = QDir::homePath() + QStringLiteral("/.cache/tamsrow-tmp");
      return assurerDossier(repli, true);
    }
  }
  // Reached when nothing exists at that path or the folder is already this account's; in both
  // cases the owner-only mode is set again.
  return assurerDossier(chemin, true);
}

QString DossierCVMisDeCote(const QString &nom) {
  const QString base = principale().Chemin;
  // With a blank base folder the path below would start at the root, as "/PJ/Illisibles".
  if (base.trimmed().isEmpty()) return DossierTemp() + QLatin1Char('/') + nom;
  return base + QStringLiteral("/PJ/") + nom;
}

QString DossierDonnees() {
  const QString forcee = variable("TAMSROW_DATA");
  if (!forcee.isEmpty()) return QDir::cleanPath(forcee);
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString DossierTamsrowV5() {
  return DossierDonnees() + QStringLiteral("/TamsrowV5");
}

QString DossierProgramme() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

namespace {
QString &plateforme_programmeCopies() {
  static QString fichier;
  return fichier;
}
}  // namespace

QString ProgrammeCopies() {
  if (!plateforme_programmeCopies().isEmpty()) return plateforme_programmeCopies();
  // The program's folder as the program knows it (where it was started from).
  const QString programme = principale().CheminInitial + QStringLiteral("/tamsrow");
  // Without an application object Qt cannot give the running file, so the program folder's path is
  // returned even if nothing executable is there.
  if (QFileInfo(programme).isExecutable() || !QCoreApplication::instance()) return programme;
  return QCoreApplication::applicationFilePath();
}

void FixerProgrammeCopies(const QString &fichier) {
  plateforme_programmeCopies() = fichier;
}

QString ProgrammeCopiesFixe() {
  return plateforme_programmeCopies();
}

QString DossierPartage() {
  // Programs built apart from the tree (benchmarks) point it at the source share folder.
  const QString forcee = variable("TAMSROW_SHARE");
  if (!forcee.isEmpty()) return QDir::cleanPath(forcee);
  return DossierProgramme() + QStringLiteral("/share");
}

QString NomUtilisateur() {
  // An account with no entry in the user database is named by its number, for example "1000".
  if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_name)
    return QString::fromLocal8Bit(pw->pw_name);
  return QString::number(::getuid());
}

QString NomOrdinateur() {
  return QSysInfo::machineHostName();
}

QString NomSession() {
  return variable("SSH_CONNECTION").isEmpty() ? QStringLiteral("Console")
                                              : QStringLiteral("RDP-Tcp");
}

}  // namespace Plateforme
