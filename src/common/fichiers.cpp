/*
 * Reads, writes, copies, names and opens files, and purges the cache files kept under the PJ and
 * temporary folders. Text goes out as UTF-8 and most of it comes back through DecoderOctets;
 * whole-file writes are prepared beside the target and put in place at the end. Large copies let
 * events run between blocks, so the windows stay alive but other code can start meanwhile.
 * OuvrirDocument refuses executable types, then hands the path to a watched process whose exit
 * status gives the answer. The naming helpers build on each other: a name is cleaned, placed in a
 * folder, numbered until free, then used by MettreDeCote as the target of CopierGrosFichier.
 * Failures come back as false or an empty value, with a text where the caller passed `erreur`.
 */
#include "common/fichiers.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/chaines.h"
#include "common/encodage.h"
#include "common/fenetres.h"
#include "common/plateforme.h"
#include "common/principale.h"

namespace {

// EcrireFichier adds this line end after the text and LireFichier takes one off again, so a text
// with CRLF line ends comes back as it was given. The chop(2) in LireFichier relies on its length.
const QString kCrLfFichiers = QStringLiteral("\r\n");

// `erreur` is optional for callers: a null pointer means the reason is not wanted.
void noterErreur(QString *erreur, const QString &texte) {
  if (erreur) *erreur = texte;
}

// Works without an application object too, where there are no events to run. User input is among
// the events processed, so a copy that calls this can see another action start before it goes on.
void laisserPasserEvenements() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void afficherProgression(const QString &texte) {
  // FeuilleChargee also finds a hidden window, so visibility is tested first and nothing is drawn
  // for a screen the user cannot see.
  if (!Systeme::FeuilleVisible(QStringLiteral("Accueil"))) return;
  QWidget *accueil = Systeme::FeuilleChargee(QStringLiteral("Accueil"));
  if (!accueil) return;
  if (auto *info = accueil->findChild<QLabel *>(QStringLiteral("Info"))) {
    info->setText(texte);
    // Paints at once instead of leaving the label for a later pass of the event loop, since the
    // copy holds the thread between blocks.
    info->repaint();
  }
}

// Exec= line of a desktop entry: its program, as a path.
QString programmeDuLanceur(const QString &idLanceur) {
  const QString fichier = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, idLanceur);
  if (fichier.isEmpty()) return {};
  QFile f(fichier);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // Other groups of a desktop entry, such as its actions, may have Exec= lines of their own. Only
  // those under [Desktop Entry] count, and the first one decides.
  bool dansEntree = false;
  while (!f.atEnd()) {
    const QString ligne = QString::fromUtf8(f.readLine()).trimmed();
    if (ligne.startsWith(QLatin1Char('['))) {
      dansEntree = ligne == QLatin1String("[Desktop Entry]");
      continue;
    }
    if (!dansEntree || !ligne.startsWith(QLatin1String("Exec="))) continue;
    // The 5 skips "Exec=". splitCommand honours quotes, so a program path with blanks stays one
    // word: `Exec=soffice --writer %U` gives "soffice", which is then searched in the PATH.
    const QStringList mots = QProcess::splitCommand(ligne.mid(5));
    if (mots.isEmpty()) return {};
    const QString programme = mots.first();
    if (QFileInfo(programme).isAbsolute()) return programme;
    return QStandardPaths::findExecutable(programme);
  }
  return {};
}

// The order of `noms` is the order of preference; empty when none of them is installed.
QString premierProgramme(const QStringList &noms) {
  for (const QString &n : noms) {
    const QString chemin = QStandardPaths::findExecutable(n);
    if (!chemin.isEmpty()) return chemin;
  }
  return {};
}

// An absolute path: a name beginning with "-" is never taken for an option.
QString cheminAbsolu(const QString &document) {
  return QFileInfo(document).absoluteFilePath();
}

// How long the desktop's opener is given to say that nothing takes the file.
constexpr int kDelaiOuvreurMs = 3000;

// A program given a file or an address: it answers at once when it hands the target on (the
// desktop's opener to a program, the office suite to its running instance), and with a
// non-zero status when it cannot take it (no program for the type, a file it cannot read);
// or it stays: still running after the delay, it took the target, and it is left to end on
// its own. A local loop keeps the windows painted meanwhile (no input taken).
bool lancerEtSurveiller(const QString &programme, const QStringList &arguments) {
  // findExecutable gives an empty path for a program that is not installed, so callers pass its
  // result straight in and get false. The application object is needed for the local loop and as
  // the later owner of the process.
  if (programme.isEmpty() || !QCoreApplication::instance()) return false;
  // On the heap because the process may outlive this call. Each way out below either deletes it or
  // hands it to the application.
  auto *p = new QProcess;
  p->setProgram(programme);
  p->setArguments(arguments);
  // With null devices no pipe ties the program to this one: it cannot block on output nobody
  // reads, and it reads an immediate end of input.
  p->setStandardInputFile(QProcess::nullDevice());
  p->setStandardOutputFile(QProcess::nullDevice());
  p->setStandardErrorFile(QProcess::nullDevice());
  p->start();
  if (!p->waitForStarted(5000)) {
    delete p;
    return false;
  }
  // A quick program may already have ended during waitForStarted. Its finished signal is then
  // past, and the loop would wait out the whole delay for nothing.
  if (p->state() != QProcess::NotRunning) {
    QEventLoop boucle;
    QTimer delai;
    delai.setSingleShot(true);
    QObject::connect(&delai, &QTimer::timeout, &boucle, &QEventLoop::quit);
    QObject::connect(p, &QProcess::finished, &boucle, &QEventLoop::quit);
    delai.start(kDelaiOuvreurMs);
    if (p->state() != QProcess::NotRunning) boucle.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (p->state() == QProcess::NotRunning) {
    // A crash counts as a refusal whatever its code. For instance an opener that ends normally
    // with status 3 gives false, and one that ends with 0 gives true.
    const bool ok = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    delete p;
    return ok;
  }
  // The process still runs and now belongs to the application object; its end deletes it earlier.
  // The deletion must be deferred because it is asked from within the object's own signal.
  QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
  p->setParent(QCoreApplication::instance());
  return true;
}

bool ouvrirParLeBureau(const QString &cible) {
  return lancerEtSurveiller(QStandardPaths::findExecutable(QStringLiteral("xdg-open")), {cible});
}

// The office suite, watched as the desktop's opener is: one that ends at once with an error
// took nothing, and the desktop's program for the type is tried next.
bool ouvrirAvecBureautique(const QString &document, const QString &module) {
  if (document.isEmpty()) return false;
  const QString soffice =
      premierProgramme({QStringLiteral("soffice"), QStringLiteral("libreoffice")});
  if (!soffice.isEmpty() && lancerEtSurveiller(soffice, {module, cheminAbsolu(document)}))
    return true;
  return Systeme::OuvrirDocument(document);
}

// The copy of CopierGrosFichier without its sync: written under a name of its own beside the
// destination (created as any new file, so the other users reading the folder can read it),
// then renamed over it once whole.
bool copierSansSynchro(QFile &entree, const QString &destination, QString *erreur) {
  // Events run during the copy, so a second copy to the same destination can begin before the
  // first is done; the counter keeps their working names apart. For /d/base.db in process 4321,
  // the first copy writes /d/.base.db.4321-0.part. It sits in the destination's folder because
  // rename() cannot cross file systems.
  static std::atomic<unsigned> compteur{0};
  const QFileInfo info(destination);
  QFile sortie(info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.' +
               QString::number(QCoreApplication::applicationPid()) + u'-' +
               QString::number(compteur++) + QStringLiteral(".part"));
  // NewOnly refuses an existing file, so a working file of the same name, left behind or made by a
  // process with the same number on another machine, is never overwritten.
  if (!sortie.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    noterErreur(erreur, sortie.errorString());
    return false;
  }
  // Callers build `texte` before the call, while errorString() still holds the cause: closing and
  // removing the file may replace it. The destination has not been touched at this stage.
  auto abandonner = [&](const QString &texte) {
    noterErreur(erreur, texte);
    sortie.close();
    sortie.remove();
    return false;
  };
  QByteArray tampon(1 << 16, Qt::Uninitialized);
  for (;;) {
    // Reads until nothing is left rather than for a length measured beforehand, so bytes added to
    // the source during the copy are taken too.
    const qint64 lus = entree.read(tampon.data(), tampon.size());
    if (lus < 0) return abandonner(QStringLiteral("Lecture impossible : ") + entree.errorString());
    if (lus == 0) break;
    if (sortie.write(tampon.constData(), lus) != lus)
      return abandonner(QStringLiteral("Écriture impossible : ") + sortie.errorString());
    laisserPasserEvenements();
  }
  // QFile buffers what it is given, so a write that was accepted may only fail here.
  if (!sortie.flush())
    return abandonner(QStringLiteral("Écriture impossible : ") + sortie.errorString());
  // A network share may tell of a full disk or quota only when the file closes.
  sortie.close();
  if (sortie.error() != QFileDevice::NoError)
    return abandonner(QStringLiteral("Écriture impossible : ") + sortie.errorString());
  // rename() replaces an existing destination in one step, whereas QFile::rename refuses when the
  // target exists.
  if (::rename(QFile::encodeName(sortie.fileName()).constData(),
               QFile::encodeName(destination).constData()) != 0) {
    // Read before remove(), which may change errno.
    const QString cause = QString::fromLocal8Bit(std::strerror(errno));
    sortie.remove();
    noterErreur(erreur, QStringLiteral("Écriture impossible : ") + cause);
    return false;
  }
  return true;
}

}  // namespace

namespace Systeme {

// Mode 1 appends to the file, creating it if needed; any other mode replaces it. Either way a line
// end follows the text, so successive appends give one line each.
bool EcrireFichier(const QString &chemin, const QString &texte, int mode, QString *erreur) {
  const QByteArray octets = (texte + kCrLfFichiers).toUtf8();
  if (mode == 1) {
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
      noterErreur(erreur, f.errorString());
      return false;
    }
    if (f.write(octets) != octets.size()) {
      noterErreur(erreur, f.errorString());
      return false;
    }
    return true;
  }
  // Replaced whole: readers in other copies see the old or the new content, never half.
  QSaveFile f(chemin);
  f.setDirectWriteFallback(true);  // a folder that takes no new file, a file that is writable
  if (!f.open(QIODevice::WriteOnly)) {
    noterErreur(erreur, f.errorString());
    return false;
  }
  // The result need not be tested here: QSaveFile remembers a failed write and commit() then
  // returns false.
  f.write(octets);
  if (!f.commit()) {
    noterErreur(erreur, f.errorString());
    return false;
  }
  return true;
}

// Built on LireTexte, so a missing or unreadable file gives the same empty string as an empty one.
// "a\nb\r\n" becomes "a\r\nb": line ends are made uniform and a single final one is dropped, while
// blank lines before it stay.
QString LireFichier(const QString &chemin) {
  const QString texte = LireTexte(chemin);
  if (texte.isEmpty()) return {};
  // Every line end (CRLF, CR or LF) becomes CRLF; the last one goes.
  QString r;
  // Room for about one added character in sixteen, since a lone CR or LF grows to two. Text with
  // shorter lines only makes the string grow again.
  r.reserve(texte.size() + texte.size() / 16);
  const qsizetype n = texte.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = texte.at(i);
    if (c == QLatin1Char('\r')) {
      // Steps over the LF of a CRLF pair, which would otherwise count as a second line end.
      if (i + 1 < n && texte.at(i + 1) == QLatin1Char('\n')) ++i;
      r += kCrLfFichiers;
    } else if (c == QLatin1Char('\n')) {
      r += kCrLfFichiers;
    } else {
      r += c;
    }
  }
  if (r.endsWith(kCrLfFichiers)) r.chop(2);
  return r;
}

// A missing file is created empty: opening in ReadWrite makes it, while an existing one is opened
// for reading only. At most the first 200000 bytes are returned, one character per byte through
// Windows-1252, whatever the encoding of the content. `ok` reports the opening alone, which tells
// an empty file from one that could not be opened.
QString LireFichierBinaire(const QString &chemin, bool *ok) {
  QFile f(chemin);
  const bool ouvert =
      QFileInfo::exists(chemin) ? f.open(QIODevice::ReadOnly) : f.open(QIODevice::ReadWrite);
  if (ok) *ok = ouvert;
  if (!ouvert) return {};
  return DepuisCp1252(f.read(200000));
}

QByteArray LireDebutFichier(const QString &chemin, qint64 maximum) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.read(maximum);
}

QString LireTexte(const QString &chemin) {
  QFile f(chemin);
  // Folders, and special files such as pipes, where readAll could wait without end, are turned
  // away before the opening.
  if (!QFileInfo(chemin).isFile() || !f.open(QIODevice::ReadOnly)) return {};
  return DecoderOctets(f.readAll());
}

// Writes the text exactly as given, unlike EcrireFichier, which adds a line end.
bool EcrireTexte(const QString &chemin, const QString &texte, QString *erreur) {
  QSaveFile f(chemin);
  f.setDirectWriteFallback(true);  // a folder that takes no new file, a file that is writable
  if (!f.open(QIODevice::WriteOnly)) {
    noterErreur(erreur, f.errorString());
    return false;
  }
  f.write(texte.toUtf8());
  if (!f.commit()) {
    noterErreur(erreur, f.errorString());
    return false;
  }
  return true;
}

QString TexteProgressionCopie(qint64 copies, qint64 total) {
  // Decimal megabytes, rounded down: 2621440 bytes of 10000000 show as "2 Mo / 10 Mo".
  return QStringLiteral("Initialisation en cours ( ") + QString::number(copies / 1000000) +
         QStringLiteral(" Mo / ") + QString::number(total / 1000000) + QStringLiteral(" Mo )");
}

bool CopierGrosFichier(const QString &source, const QString &destination, QString *erreur,
                       Synchro synchro) {
  QFile entree(source);
  if (!QFileInfo(source).isFile()) {
    noterErreur(erreur, QStringLiteral("Fichier introuvable : ") + source);
    return false;
  }
  if (!entree.open(QIODevice::ReadOnly)) {
    noterErreur(erreur, entree.errorString());
    return false;
  }
  // The deferred copy reads from the file already opened here and does no sync of its own;
  // SynchroniserDisque can then flush several such copies at once.
  if (synchro == Synchro::Differee) return copierSansSynchro(entree, destination, erreur);
  QSaveFile sortie(destination);
  // If the folder takes no new file, QSaveFile writes straight into the destination. The
  // replacement is then no longer all or nothing, and cancelWriting() cannot bring the old content
  // back.
  sortie.setDirectWriteFallback(true);
  if (!sortie.open(QIODevice::WriteOnly)) {
    noterErreur(erreur, sortie.errorString());
    return false;
  }
  constexpr qint64 kBloc = 8192;
  // The length is fixed before the first block. A source of 20000 bytes makes 2 blocks of 8192 and
  // a remainder of 3616; if the source shrinks meanwhile, a short read makes the copy fail, and
  // bytes added after this point are not copied.
  const qint64 longueur = entree.size();
  const qint64 blocs = longueur / kBloc;
  QByteArray tampon(kBloc, Qt::Uninitialized);
  auto copier = [&](qint64 taille) {
    const qint64 lus = entree.read(tampon.data(), taille);
    if (lus != taille) {
      noterErreur(erreur, QStringLiteral("Lecture impossible : ") + entree.errorString());
      return false;
    }
    if (sortie.write(tampon.constData(), taille) != taille) {
      noterErreur(erreur, QStringLiteral("Écriture impossible : ") + sortie.errorString());
      return false;
    }
    return true;
  };
  for (qint64 k = 1; k <= blocs; ++k) {
    if (!copier(kBloc)) {
      sortie.cancelWriting();
      return false;
    }
    laisserPasserEvenements();
    // Every tenth block, that is every 81920 bytes, so that repainting does not slow the copy.
    if (k % 10 == 0) afficherProgression(TexteProgressionCopie(k * kBloc, longueur));
  }
  // The remainder is skipped for an exact multiple of the block size. An empty source has neither
  // blocks nor remainder and gives an empty destination.
  if (longueur % kBloc != 0 && !copier(longueur % kBloc)) {
    sortie.cancelWriting();
    return false;
  }
  if (!sortie.commit()) {
    noterErreur(erreur, sortie.errorString());
    return false;
  }
  return true;
}

bool SynchroniserDisque(const QString &dossier, QString *erreur) {
  // The folder is opened only to designate its file system: syncfs() flushes everything pending
  // there, not just the files of `dossier`.
  const int fd = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool ok = fd >= 0 && ::syncfs(fd) == 0;
  if (!ok)
    noterErreur(erreur, QStringLiteral("Écriture sur le disque impossible (") + dossier +
                            QStringLiteral(") : ") + QString::fromLocal8Bit(std::strerror(errno)));
  // Closed after the message is built, since close() could change the errno it quotes. When open()
  // failed there is nothing to close.
  if (fd >= 0) ::close(fd);
  return ok;
}

// With `octetParOctet` at 0, two regular files of equal size count as identical and neither is
// opened. Otherwise their contents are compared in blocks of 64 KB up to the first difference. A
// missing file is never identical to anything.
bool FichiersIdentiques(const QString &fichier1, const QString &fichier2, int octetParOctet) {
  const QFileInfo i1(fichier1), i2(fichier2);
  if (!i1.isFile() || !i2.isFile() || i1.size() != i2.size()) return false;
  if (octetParOctet == 0) return true;
  QFile f1(fichier1), f2(fichier2);
  if (!f1.open(QIODevice::ReadOnly) || !f2.open(QIODevice::ReadOnly)) return false;
  constexpr qint64 kBloc = 1 << 16;
  while (!f1.atEnd() || !f2.atEnd()) {
    const QByteArray a = f1.read(kBloc), b = f2.read(kBloc);
    if (a != b) return false;
    if (a.isEmpty()) break;
  }
  return true;
}

bool DossierAccessible(const QString &dossier) {
  if (!QFileInfo(dossier).isDir()) return false;
  // A name of our own: a user's file that happens to be called test.txt is never touched.
  QTemporaryFile essai(dossier + QStringLiteral("/test-XXXXXX.txt"));
  // The removal is part of the test: the folder passes only if a file can be created, seen and
  // deleted there, so the automatic deletion must not do it out of sight.
  essai.setAutoRemove(false);
  if (!essai.open()) return false;
  const QString nom = essai.fileName();
  essai.close();
  return QFileInfo::exists(nom) && QFile::remove(nom);
}

QString DossierDonneesCommunes() {
  return Plateforme::DossierDonnees();
}

bool EstProgramData() {
  return true;
}

// Finds a name but creates nothing: until a file is made under it, another call returns the same
// one. If tmp0.txt and tmp1.txt exist, "txt" and ".txt" both give "tmp2.txt". `dossier` ends with
// a slash, so the caller can join the two parts directly.
bool NomFichierTemp(const QString &extension, QString &dossier, QString &nom) {
  QString ext = extension;
  if (!ext.startsWith(QLatin1Char('.'))) ext.prepend(QLatin1Char('.'));
  dossier = Plateforme::DossierTemp();
  if (!dossier.endsWith(QLatin1Char('/'))) dossier += QLatin1Char('/');
  if (!QFileInfo(dossier).isDir()) return false;
  for (qint64 n = 0;; ++n) {
    nom = QStringLiteral("tmp") + QString::number(n) + ext;
    if (!QFileInfo::exists(dossier + nom)) return true;
  }
}

QString ProgrammeAssocie(const QString &extension) {
  QString ext = extension;
  if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
  if (ext.isEmpty()) return {};
  // "x." is only a stand-alone name to carry the extension; MatchExtension looks at no file. An
  // unknown extension yields the default type, which no program can usefully be tied to, hence the
  // empty answer.
  const QMimeType type =
      QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension);
  if (!type.isValid() || type.isDefault()) return {};
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (xdgMime.isEmpty()) return {};
  QProcess p;
  p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type.name()});
  if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit) {
    // Reached after a timeout, a failed start or a crash. The process is stopped and waited for so
    // that it is no longer running when `p` is destroyed.
    p.kill();
    p.waitForFinished(1000);
    return {};
  }
  const QString lanceur = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  if (lanceur.isEmpty()) return {};
  // The answer is the name of a desktop entry, not a program, so it is resolved through the Exec=
  // line of that entry.
  return programmeDuLanceur(lanceur.section(QLatin1Char('\n'), 0, 0).trimmed());
}

bool OuvrirWord(const QString &document) {
  return ouvrirAvecBureautique(document, QStringLiteral("--writer"));
}

bool OuvrirExcel(const QString &document) {
  return ouvrirAvecBureautique(document, QStringLiteral("--calc"));
}

bool OuvrirDocument(const QString &document) {
  // The type is tested before anything is launched, by suffix and then by content. A true answer
  // from the next step means that the opener ended with status 0 or was still running after the
  // delay, not that the document is on screen.
  if (document.isEmpty() || Plateforme::EstTypeExecutable(document)) return false;
  return ouvrirParLeBureau(cheminAbsolu(document));
}

bool OuvrirAdresse(const QUrl &adresse) {
  if (!adresse.isValid() || adresse.isEmpty()) return false;
  // Local addresses take the path of OuvrirDocument, so its refusal of executable types applies to
  // them as well.
  if (adresse.isLocalFile()) return OuvrirDocument(adresse.toLocalFile());
  if (!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
    return ouvrirParLeBureau(adresse.toString(QUrl::FullyEncoded));
  // Without xdg-open, Qt's own search ($BROWSER, the known browsers).
  return QDesktopServices::openUrl(adresse);
}

QString FichierCacheSocietes(const QString &service, int numero) {
  // The service name goes into a file name, so it is cleaned: "A/B" with number 1 gives
  // "Cache-A_B1.txt" instead of a path into another folder.
  return principale().Chemin + QStringLiteral("/PJ/") +
         Plateforme::NettoyerNomFichier(QStringLiteral("Cache-") + service +
                                        QString::number(numero) + QStringLiteral(".txt"));
}

QString FichierCacheCV(int numero, bool avecEspace, bool dansTemp) {
  const QString dossier =
      dansTemp ? Plateforme::DossierTemp() : principale().Chemin + QStringLiteral("/PJ");
  // The blank is part of the name: number 3 gives "CacheCV- 3.txt" with it and "CacheCV-3.txt"
  // without, two distinct files.
  return dossier + QStringLiteral("/CacheCV-") + (avecEspace ? QStringLiteral(" ") : QString()) +
         QString::number(numero) + QStringLiteral(".txt");
}

// The argument plays no part. Files 1 to 4 are removed for the current service and for the empty
// service name; a file that is not there is simply passed over.
void PurgerCache(int) {
  // With an empty base path the names would begin at "/PJ/", at the root of the disk.
  if (principale().Chemin.isEmpty()) return;
  const QString service = principale().Perso.value(QStringLiteral("MonService")).toString();
  for (int i = 1; i <= 4; ++i) {
    QFile::remove(FichierCacheSocietes(service, i));
    // For an empty service this is the file just removed.
    if (!service.isEmpty()) QFile::remove(FichierCacheSocietes(QString(), i));
  }
}

void PurgerCacheCV() {
  // Without a base path only the copies in the temporary folder are purged. With one, each number
  // has four possible files: with or without the blank, in either folder.
  const bool avecBase = !principale().Chemin.isEmpty();
  for (int i = 1; i <= 17; ++i) {
    for (const bool espace : {false, true}) {
      if (avecBase) QFile::remove(FichierCacheCV(i, espace, false));
      QFile::remove(FichierCacheCV(i, espace, true));
    }
  }
}

}  // namespace Systeme

namespace ClipBoardFiles {

QString FichiersPressePapier(const QString &separateur, int nombre) {
  // The clipboard exists only with a graphical application.
  if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return {};
  const QMimeData *donnees = QGuiApplication::clipboard()->mimeData();
  if (!donnees || !donnees->hasUrls()) return {};
  QStringList fichiers;
  for (const QUrl &u : donnees->urls())
    if (u.isLocalFile()) fichiers << u.toLocalFile();
  // Zero or a negative `nombre` means all the files. The limit applies to local files, after other
  // addresses have been left out.
  if (nombre > 0 && nombre < fichiers.size()) fichiers = fichiers.mid(0, nombre);
  QString r;
  // The separator precedes each path, the first one included: with ";" the files /a and /b give
  // ";/a;/b" before CouperBlancs.
  for (const QString &f : std::as_const(fichiers)) r += separateur + f;
  return TraitementChaines::CouperBlancs(r);
}

}  // namespace ClipBoardFiles

namespace Plateforme {

namespace {

// NettoyerNomFichier but for the device names.
QString fichiers_nettoyer(const QString &nom, int longueurMax) {
  // Traced on "..\rapport:v1..pdf ": the backslash and the colon become underscores, the runs of
  // dots shrink to one, then the leading dot and the final blank go, which leaves
  // "_rapport_v1.pdf".
  QString r;
  r.reserve(nom.size());
  for (const QChar c : nom) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0)) continue;  // control characters
    if (QStringLiteral("/\\:*?\"<>|").contains(c))
      r += QLatin1Char('_');
    else
      r += c;
  }
  // No "..": a run of dots becomes one dot.
  while (r.contains(QLatin1String(".."))) r.replace(QLatin1String(".."), QLatin1String("."));
  // No hidden name, no blank or dot at either end (Windows shares drop the trailing ones).
  qsizetype debut = 0, fin = r.size();
  while (debut < fin && (r.at(debut) == QLatin1Char('.') || r.at(debut).isSpace())) ++debut;
  while (fin > debut && (r.at(fin - 1) == QLatin1Char('.') || r.at(fin - 1).isSpace())) --fin;
  r = r.mid(debut, fin - debut);
  // Keeps room for at least a few characters whatever limit the caller gives.
  if (longueurMax < 8) longueurMax = 8;
  if (r.size() > longueurMax) {
    const qsizetype point = r.lastIndexOf(QLatin1Char('.'));
    // The extension, its dot included, survives the cut when it has at most 16 characters and
    // leaves room for a stem. With a limit of 20, "compte-rendu-annuel.docx" keeps 15 characters
    // of its stem and becomes "compte-rendu-an.docx". A longer ending is treated as ordinary text.
    const qsizetype lgExt = point > 0 ? r.size() - point : 0;
    if (lgExt > 0 && lgExt <= 16 && lgExt < longueurMax)
      r = r.left(longueurMax - lgExt).trimmed() + r.mid(point);
    else
      r = r.left(longueurMax);
    // Never cut a character in two.
    if (!r.isEmpty() && r.at(r.size() - 1).isHighSurrogate()) r.chop(1);
  }
  // A name made only of dots, blanks or control characters has nothing left, yet callers need a
  // usable file name.
  if (r.isEmpty()) r = QStringLiteral("fichier");
  return r;
}

}  // namespace

QString NettoyerNomFichier(const QString &nom, int longueurMax) {
  const QString r = fichiers_nettoyer(nom, longueurMax);
  // "CON.txt" becomes "_CON.txt", while "CONTRAT.txt" stays as it is.
  return NomReserveWindows(r) ? QLatin1Char('_') + r : r;
}

// Windows reserves these names whatever extension follows, so only the part before the first dot
// counts, without its trailing blanks and without regard to case: "nul .tar.gz" is reserved. COM
// and LPT need exactly one digit, superscript 1, 2 and 3 included, so "COM10" is free.
bool NomReserveWindows(const QString &nom) {
  QStringView racine(nom);
  const qsizetype point = racine.indexOf(QLatin1Char('.'));
  if (point >= 0) racine = racine.left(point);
  while (!racine.isEmpty() && racine.back().isSpace()) racine.chop(1);
  if (racine.size() == 3) {
    for (const char *mot : {"CON", "PRN", "AUX", "NUL"})
      if (racine.compare(QLatin1String(mot), Qt::CaseInsensitive) == 0) return true;
    return false;
  }
  if (racine.size() == 4) {
    const QStringView debut = racine.left(3);
    if (debut.compare(QLatin1String("COM"), Qt::CaseInsensitive) != 0 &&
        debut.compare(QLatin1String("LPT"), Qt::CaseInsensitive) != 0)
      return false;
    const char16_t chiffre = racine.at(3).unicode();
    return (chiffre >= u'0' && chiffre <= u'9') || chiffre == u'\u00B9' || chiffre == u'\u00B2' ||
           chiffre == u'\u00B3';
  }
  return racine.compare(QLatin1String("CONIN$"), Qt::CaseInsensitive) == 0 ||
         racine.compare(QLatin1String("CONOUT$"), Qt::CaseInsensitive) == 0;
}

QString CheminDansDossier(const QString &dossier, const QString &nom) {
  const QString base = QDir::cleanPath(dossier);
  // Separators are replaced and runs of dots reduced, so the result lies directly in `dossier`,
  // whatever path `nom` contained.
  const QString nettoye = fichiers_nettoyer(nom, 200);
  if (!NomReserveWindows(nettoye)) return base + QLatin1Char('/') + nettoye;
  const QString ancien = base + QLatin1Char('/') + nettoye;
  // A file already stored under a reserved name stays reachable: "aux.pdf" gives that path if it
  // exists, else "_aux.pdf".
  return QFileInfo::exists(ancien) ? ancien : base + QStringLiteral("/_") + nettoye;
}

QString NomLibre(const QString &dossier, const QString &nom) {
  const QString nettoye = QFileInfo(CheminDansDossier(dossier, nom)).fileName();
  if (!QFileInfo::exists(QDir(dossier).filePath(nettoye))) return nettoye;
  const QFileInfo fi(nettoye);
  // The number goes before the last extension only: when "devis.pdf" is taken the next try is
  // "devis(1).pdf", and "a.tar.gz" leads to "a.tar(1).gz". Nothing is created, so the name is free
  // only as of this check.
  const QString base = fi.completeBaseName();
  const QString ext = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
  for (int n = 1;; ++n) {
    const QString essai = base + QStringLiteral("(%1)").arg(n) + ext;
    if (!QFileInfo::exists(QDir(dossier).filePath(essai))) return essai;
  }
}

bool MettreDeCote(const QString &source, const QString &dossier, const QString &nom, QString *copie,
                  QString *erreur) {
  // mkpath() also succeeds when the folder already exists.
  if (!QDir().mkpath(dossier)) {
    if (erreur) *erreur = QStringLiteral("dossier %1 impossible à créer").arg(dossier);
    return false;
  }
  // The copies of that name already there: one with the same bytes is this file, set aside by
  // an earlier run.
  const QString premier = QFileInfo(CheminDansDossier(dossier, nom)).fileName();
  const QFileInfo fi(premier);
  const QString base = fi.completeBaseName();
  const QString ext = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
  // Walks the same series of names as NomLibre and stops at the first free one. If "devis.pdf"
  // differs from the source but "devis(1).pdf" has the same bytes, the latter is returned and
  // nothing is copied. Repeating the call therefore does not pile up copies.
  for (int n = 0;; ++n) {
    const QString essai = n == 0 ? premier : base + QStringLiteral("(%1)").arg(n) + ext;
    const QString chemin = QDir(dossier).filePath(essai);
    if (!QFileInfo::exists(chemin)) break;
    if (Systeme::FichiersIdentiques(source, chemin, 1)) {
      if (copie) *copie = chemin;
      return true;
    }
  }
  const QString cible = QDir(dossier).filePath(NomLibre(dossier, nom));
  QString raison;
  // The source is copied and stays where it was. A missing source matches no existing copy and
  // fails here, with its reason.
  if (!Systeme::CopierGrosFichier(source, cible, &raison)) {
    if (erreur) *erreur = raison;
    return false;
  }
  if (copie) *copie = cible;
  return true;
}

QString CheminLocal(const QString &chemin) {
  QString r = chemin;
  // Only the separators change: a drive letter stays, so "C:\x" becomes "C:/x".
  r.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return r;
}

bool EstTypeExecutable(const QString &chemin) {
  static const QStringList extensions = {
      QStringLiteral("exe"),     QStringLiteral("com"),      QStringLiteral("bat"),
      QStringLiteral("cmd"),     QStringLiteral("msi"),      QStringLiteral("scr"),
      QStringLiteral("pif"),     QStringLiteral("vbs"),      QStringLiteral("vbe"),
      QStringLiteral("js"),      QStringLiteral("jse"),      QStringLiteral("wsf"),
      QStringLiteral("ps1"),     QStringLiteral("lnk"),      QStringLiteral("jar"),
      QStringLiteral("sh"),      QStringLiteral("bash"),     QStringLiteral("csh"),
      QStringLiteral("zsh"),     QStringLiteral("py"),       QStringLiteral("pl"),
      QStringLiteral("rb"),      QStringLiteral("run"),      QStringLiteral("bin"),
      QStringLiteral("desktop"), QStringLiteral("appimage"), QStringLiteral("elf"),
      QStringLiteral("so"),      QStringLiteral("deb"),      QStringLiteral("rpm")};
  // The last suffix counts, in any case of letters, and the file need not exist: "facture.pdf.EXE"
  // is refused on its name alone.
  const QFileInfo info(chemin);
  if (extensions.contains(info.suffix().toLower())) return true;
  if (!info.isFile()) return false;
  // The content decides too: a renamed program or script is still one.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchContent);
  static const QStringList executables = {QStringLiteral("application/x-executable"),
                                          QStringLiteral("application/x-sharedlib"),
                                          QStringLiteral("application/x-pie-executable"),
                                          QStringLiteral("application/x-elf"),
                                          QStringLiteral("application/x-shellscript"),
                                          QStringLiteral("application/x-desktop"),
                                          QStringLiteral("application/x-ms-dos-executable"),
                                          QStringLiteral("application/x-msdownload"),
                                          QStringLiteral("application/x-perl"),
                                          QStringLiteral("text/x-python"),
                                          QStringLiteral("text/x-python3"),
                                          QStringLiteral("application/x-java-archive")};
  // inherits() also accepts types derived from a listed one, so the list need not name each
  // variant.
  for (const QString &t : executables)
    if (type.inherits(t)) return true;
  return false;
}

bool LancerProgramme(const QString &programme, const QStringList &arguments, qint64 *pid) {
  const QString chemin =
      QFileInfo(programme).isAbsolute() ? programme : QStandardPaths::findExecutable(programme);
  if (chemin.isEmpty() || !QFileInfo(chemin).isExecutable()) return false;
  // The program is detached and no longer followed: true means that it started, not that it
  // succeeded. Arguments go as a list without a shell, so blanks and quotes in them need no
  // escaping.
  return QProcess::startDetached(chemin, arguments, QString(), pid);
}

}  // namespace Plateforme
