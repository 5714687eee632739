/*
 * Counts running copies through files locked with flock: when a scan can take the lock, the copy
 * behind the file has ended. Enregistrer() creates this process's current Inscription, which keeps
 * its descriptor open, and the lock with it, until Retirer() or the end of the process. Compter()
 * and Titres() both scan through copiesVivantes(), which sweeps as it reads. The folder is derived
 * from the base folder, so copies on different bases are counted apart.
 */
#include "common/instances.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>

#include "common/plateforme.h"
#include "common/principale.h"

namespace {

const QString kSuffixe = QStringLiteral(".verrou");
const QString kSuffixeTemp = QStringLiteral(".tmp");

QByteArray nomLocal(const QString &chemin) {
  return QFile::encodeName(chemin);
}

// Whole content of an open file, from its start.
QByteArray lireTout(int fd) {
  QByteArray contenu;
  char tampon[4096];
  ::lseek(fd, 0, SEEK_SET);
  for (;;) {
    const ssize_t n = ::read(fd, tampon, sizeof tampon);
    // A signal can interrupt the read before any byte arrives: try again. Any other error ends the
    // loop with what was read so far.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    contenu.append(tampon, n);
    // Bounds the memory used: 16 full reads give exactly 65536 bytes and pass, a 17th gives 69632
    // and stops.
    if (contenu.size() > 65536) break;
  }
  return contenu;
}

bool ecrireTout(int fd, const QByteArray &donnees) {
  qsizetype ecrit = 0;
  // write() may take fewer bytes than asked, so each turn resumes at `ecrit`.
  while (ecrit < donnees.size()) {
    const ssize_t n = ::write(fd, donnees.constData() + ecrit, size_t(donnees.size() - ecrit));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    ecrit += n;
  }
  return true;
}

// The titles held by every live copy's file; files left by ended copies are removed.
QList<QStringList> copiesVivantes(const QString &dossierBase) {
  QList<QStringList> copies;
  const QDir dossier(Instances::DossierVerrous(dossierBase));
  const QFileInfoList fichiers = dossier.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QFileInfo &info : fichiers) {
    const bool temporaire = info.fileName().endsWith(kSuffixeTemp);
    if (!temporaire && !info.fileName().endsWith(kSuffixe)) continue;
    const QByteArray chemin = nomLocal(info.absoluteFilePath());
    const int fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    // A shared lock fails while the owner holds its exclusive one, yet two counts running at once
    // do not take each other for live copies. flock belongs to the opening, not the process, so
    // this copy's own file is found locked and counted too.
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
      // Nobody holds it: its copy has ended. A file still being set up is left a minute.
      const bool vieux = info.lastModified().secsTo(QDateTime::currentDateTime()) > 60;
      if (!temporaire || vieux) ::unlink(chemin.constData());
    } else if (!temporaire) {
      const QString texte = QString::fromUtf8(lireTout(fd));
      QStringList titres = texte.split(QLatin1Char('\n'));
      // The final line feed leaves an empty last piece: "A\nB\n" splits into "A", "B" and "".
      titres.removeAll(QString());
      copies << titres;
    }
    ::close(fd);
  }
  return copies;
}

std::unique_ptr<Instances::Inscription> &inscriptionCourante() {
  static std::unique_ptr<Instances::Inscription> inscription;
  return inscription;
}

}  // namespace

namespace Instances {

struct Inscription::Donnees {
  // Stays -1 when any step of the registration fails; valide() and the destructor rely on it.
  int fd = -1;
  QString fichier;
  QStringList titres;
  QString dossierBase;
};

Inscription::Inscription(const QStringList &titres, const QString &dossierBase)
    : d(std::make_unique<Donnees>()) {
  d->titres = titres;
  d->dossierBase = dossierBase;
  const QString dossier = DossierVerrous(dossierBase);
  if (!QDir().mkpath(dossier)) return;
  const QString nom = QStringLiteral("copie-%1-%2")
                          .arg(::getpid())
                          .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
  const QString temp = dossier + QLatin1Char('/') + nom + kSuffixeTemp;
  const QString final = dossier + QLatin1Char('/') + nom + kSuffixe;
  const QByteArray tempLocal = nomLocal(temp);
  const int fd =
      ::open(tempLocal.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  // Locked before it gets the name that counters read, so a count never sweeps it.
  QString contenu = titres.join(QLatin1Char('\n'));
  contenu.remove(QLatin1Char('\r'));
  // The rename stays inside one folder and keeps the same file, so the lock taken under the
  // temporary name still holds under the final one.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !ecrireTout(fd, contenu.toUtf8() + '\n') ||
      ::rename(tempLocal.constData(), nomLocal(final).constData()) != 0) {
    ::unlink(tempLocal.constData());
    ::close(fd);
    return;
  }
  // Kept open on purpose: closing the descriptor would release the lock and make this copy look
  // ended.
  d->fd = fd;
  d->fichier = final;
}

Inscription::~Inscription() {
  if (d->fd >= 0) {
    ::unlink(nomLocal(d->fichier).constData());
    ::close(d->fd);
  }
}

bool Inscription::valide() const {
  return d->fd >= 0;
}
QStringList Inscription::titres() const {
  return d->titres;
}
QString Inscription::dossierBase() const {
  return d->dossierBase;
}
QString Inscription::fichier() const {
  return d->fichier;
}

QStringList TitresParDefaut() {
  return {QStringLiteral("Tamsrow"), principale().Caption};
}

bool Enregistrer(const QStringList &titres, const QString &dossierBase) {
  auto &courante = inscriptionCourante();
  // The old file goes before the new one is made, so this copy is not counted twice. If the new
  // registration fails, the copy is left with none.
  courante.reset();
  courante = std::make_unique<Inscription>(
      titres, dossierBase.isEmpty() ? principale().Chemin : dossierBase);
  if (!courante->valide()) {
    courante.reset();
    return false;
  }
  return true;
}

void Retirer() {
  inscriptionCourante().reset();
}

bool EstEnregistre() {
  return inscriptionCourante() != nullptr;
}

QString DossierBaseCourant() {
  const auto &courante = inscriptionCourante();
  return courante ? courante->dossierBase() : principale().Chemin;
}

QString DossierVerrous(const QString &dossierBase) {
  QString cle = dossierBase.isEmpty() ? QString() : QDir::cleanPath(dossierBase);
  const QFileInfo info(cle);
  // Spellings of one existing folder, such as a trailing slash or a symbolic link, must give the
  // same key, or its copies would not see each other. A folder that does not exist keeps its
  // cleaned path.
  if (!cle.isEmpty() && info.exists()) cle = info.canonicalFilePath();
  const QByteArray empreinte =
      QCryptographicHash::hash(cle.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return Plateforme::DossierTemp() + QStringLiteral("/copies/") + QString::fromLatin1(empreinte);
}

int Compter(const QString &titre, const QString &dossierBase) {
  int n = 0;
  for (const QStringList &titres : copiesVivantes(dossierBase))
    for (const QString &t : titres)
      // Titles were read up to 254 characters.
      if (t.left(254) == titre) {
        // A copy counts once even if it lists the title twice.
        ++n;
        break;
      }
  return n;
}

QStringList Titres(const QString &dossierBase) {
  QStringList tous;
  for (const QStringList &titres : copiesVivantes(dossierBase)) tous += titres;
  return tous;
}

}  // namespace Instances
