#include "common/partage.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace Partage {

namespace {

bool lireEtatPartage(const QString &chemin, struct stat *st) {
  return ::lstat(QFile::encodeName(chemin).constData(), st) == 0;
}

// `dossier`, or its nearest existing parent.
QString dossierExistantPartage(const QString &dossier) {
  QString d = QDir::cleanPath(dossier);
  while (!d.isEmpty()) {
    if (QFileInfo(d).isDir()) return d;
    const QString parent = QFileInfo(d).path();
    if (parent == d) break;
    d = parent;
  }
  return {};
}

// One file or folder of this account given to `groupe`, writable by it; false when it had to
// change. A link, another account's file or a private one (unreadable by the group) is left.
bool ouvrirAuGroupe(const QString &chemin, gid_t groupe) {
  struct stat st;
  if (!lireEtatPartage(chemin, &st) || S_ISLNK(st.st_mode) || st.st_uid != ::getuid()) return true;
  if (!(st.st_mode & S_IRGRP)) return true;
  const QByteArray c = QFile::encodeName(chemin);
  bool pareil = true;
  // The group first: a change of group may drop the set-group-id bit, set again below. A
  // group this account is not a member of is refused by the system: the file keeps its own.
  if (st.st_gid != groupe && ::chown(c.constData(), uid_t(-1), groupe) == 0) {
    pareil = false;
    lireEtatPartage(chemin, &st);
  }
  const mode_t avant = st.st_mode & 07777;
  mode_t voulu = avant | S_IWGRP;
  if (S_ISDIR(st.st_mode)) voulu |= S_ISGID;
  if (voulu != avant && ::chmod(c.constData(), voulu) == 0) pareil = false;
  return pareil;
}

QString nomComptePartage(uid_t uid) {
  if (const passwd *pw = ::getpwuid(uid); pw && pw->pw_name)
    return QString::fromLocal8Bit(pw->pw_name);
  return QString::number(uid);
}

}  // namespace

bool DossierPartage(const QString &dossier) {
  const QString d = dossierExistantPartage(dossier);
  struct stat st;
  if (d.isEmpty() || ::stat(QFile::encodeName(d).constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && (st.st_mode & S_ISGID) && (st.st_mode & S_IWGRP);
}

bool Regler(const QString &dossier) {
  if (!DossierPartage(dossier)) return false;
  // From now on the group may write what this copy creates (only the group's bit changes).
  const mode_t masque = ::umask(0);
  ::umask(masque & ~mode_t(S_IWGRP));
  const QString d = QDir::cleanPath(dossier);
  struct stat st;
  if (::stat(QFile::encodeName(d).constData(), &st) != 0) return true;  // made later
  // The files this account made before the folder was shared, mended once: the walk runs
  // only when the folder or one of its own entries still needs it.
  bool pareil = ouvrirAuGroupe(d, st.st_gid);
  const QFileInfoList premiers =
      QDir(d).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo &f : premiers) pareil = ouvrirAuGroupe(f.filePath(), st.st_gid) && pareil;
  if (pareil) return true;
  QDirIterator it(d, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) ouvrirAuGroupe(it.next(), st.st_gid);
  return true;
}

QString RaisonLectureSeule(const QString &dossier, const QString &fichierBase) {
  QString bloque;
  for (const QString &c : {dossier, fichierBase, fichierBase + QStringLiteral("-wal"),
                           fichierBase + QStringLiteral("-shm")}) {
    if (!QFileInfo::exists(c)) continue;
    if (::access(QFile::encodeName(c).constData(), W_OK) != 0) {
      bloque = c;
      break;
    }
  }
  if (bloque.isEmpty()) return {};
  struct stat st;
  const QString proprietaire = lireEtatPartage(bloque, &st) && st.st_uid != ::getuid()
                                   ? nomComptePartage(st.st_uid)
                                   : QString();
  const QString natif = QDir::toNativeSeparators(QDir::cleanPath(dossier));
  return (proprietaire.isEmpty()
              ? QStringLiteral("Ce compte (%1) ne peut pas écrire dans %2.")
                    .arg(nomComptePartage(::getuid()), QDir::toNativeSeparators(bloque))
              : QStringLiteral("Ce compte (%1) ne peut pas écrire dans %2, qui appartient au "
                               "compte %3 de cet ordinateur.")
                    .arg(nomComptePartage(::getuid()), QDir::toNativeSeparators(bloque),
                         proprietaire)) +
         QStringLiteral(
             " Pour que plusieurs comptes de ce poste partagent la base, l'administrateur du "
             "poste donne le dossier %1 à un groupe dont ils sont membres, ouvert en écriture "
             "à ce groupe (chgrp -R <groupe> « %1 », chmod -R g+rwX « %1 », puis chmod g+s "
             "sur ce dossier et ses sous-dossiers) : voir « Plusieurs comptes sur un même "
             "poste » dans le fichier README.")
             .arg(natif);
}

}  // namespace Partage
