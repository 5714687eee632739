#include "support/copiesprogramme.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "common/filecriture.h"

namespace Support {

namespace {

// The report file of this test process's copies, and how much of it was read.
QMutex g_mutexCopies;
qint64 g_lu = 0;
// Whether a copy was started by this test process: no report to read otherwise.
bool g_lancee = false;

// Made once, writable by every account: a test may start the program under other accounts of
// the computer (tests/shell/tst_comptespartages.cpp).
QString fichierRapport() {
  static const std::unique_ptr<QTemporaryDir> dossier = std::make_unique<QTemporaryDir>();
  static const QString fichier = [] {
    const QString f = dossier->filePath(QStringLiteral("fils-des-copies.jsonl"));
    ::chmod(QFile::encodeName(dossier->path()).constData(), 0755);
    const int d = ::open(QFile::encodeName(f).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (d >= 0) {
      ::fchmod(d, 0666);
      ::close(d);
    }
    return f;
  }();
  return fichier;
}

// The frames of the stack at the ring, their names demangled, the tripwire's own left out.
QString pile() {
  void *adresses[64];
  const int n = ::backtrace(adresses, 64);
  char **symboles = ::backtrace_symbols(adresses, n);
  if (!symboles) return QString();
  QStringList lignes;
  for (int i = 0; i < n; ++i) {
    QString ligne = QString::fromLocal8Bit(symboles[i]);
    // "file(mangled+0x12) [0x...]": the name between '(' and '+'.
    const qsizetype debut = ligne.indexOf(u'('), fin = ligne.indexOf(u'+', debut);
    if (debut >= 0 && fin > debut + 1) {
      const QByteArray nom = ligne.mid(debut + 1, fin - debut - 1).toLocal8Bit();
      int etat = 0;
      char *clair = abi::__cxa_demangle(nom.constData(), nullptr, nullptr, &etat);
      if (etat == 0 && clair) {
        const QString fonction = QString::fromLocal8Bit(clair);
        ligne = ligne.left(debut) + QStringLiteral(" : ") + fonction;
        // A frame of the tripwire itself, of this file or of the standard library's plumbing
        // tells nothing.
        if (fonction.startsWith(QLatin1String("FilEcriture::")) ||
            fonction.startsWith(QLatin1String("FilLecture::")) ||
            fonction.contains(QLatin1String("Support::")) ||
            fonction.startsWith(QLatin1String("std::")))
          ligne.clear();
      }
      std::free(clair);
    }
    if (!ligne.isEmpty()) lignes << ligne;
  }
  std::free(symboles);
  return lignes.join(QLatin1Char('\n'));
}

void rapporter(const char *genre, const QString &table, const QString &sql,
               const std::function<QString()> &contexte) {
  QJsonObject o;
  o.insert(QStringLiteral("genre"), QString::fromLatin1(genre));
  o.insert(QStringLiteral("table"), table);
  o.insert(QStringLiteral("instruction"), sql);
  o.insert(QStringLiteral("copie"), QCoreApplication::instance()
                                        ? QCoreApplication::arguments().mid(1).join(u' ')
                                        : QString());
  o.insert(QStringLiteral("pid"), qint64(::getpid()));
  if (contexte) o.insert(QStringLiteral("acteur"), contexte());
  o.insert(QStringLiteral("pile"), pile());
  const QByteArray ligne = QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
  const QByteArray fichier = qgetenv(kVariableRapport);
  if (!fichier.isEmpty()) {
    // One write on a file opened to append: the lines of copies writing together stay whole.
    const int f = ::open(fichier.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (f >= 0) {
      const bool ecrit = ::write(f, ligne.constData(), size_t(ligne.size())) == ligne.size();
      ::close(f);
      if (ecrit) return;
    }
  }
  // No file, or it cannot be written: the error output, and the copy ends in error at its
  // exit (the test sees a failed copy rather than nothing).
  ::write(STDERR_FILENO, ligne.constData(), size_t(ligne.size()));
  std::atexit([] { ::_exit(86); });
}

QString lisible(const QJsonObject &o) {
  const QString genre = o.value(QStringLiteral("genre")).toString();
  const QString copie = o.value(QStringLiteral("copie")).toString();
  QString t = (genre == QLatin1String("lecture")
                   ? QStringLiteral("Lecture sans la règle de visibilité dans la copie ")
                   : QStringLiteral("Écriture hors du portail des droits dans la copie ")) +
              (copie.isEmpty() ? QStringLiteral("interactive")
                               : QStringLiteral("« ") + copie + QStringLiteral(" »")) +
              QStringLiteral(" (processus ") +
              QString::number(o.value(QStringLiteral("pid")).toInteger()) +
              QStringLiteral(") sur ") + o.value(QStringLiteral("table")).toString() +
              QStringLiteral(" : ") + o.value(QStringLiteral("instruction")).toString();
  const QString acteur = o.value(QStringLiteral("acteur")).toString();
  if (!acteur.isEmpty()) t += QStringLiteral("\n  qui agit : ") + acteur;
  const QString p = o.value(QStringLiteral("pile")).toString();
  if (!p.isEmpty())
    t += QStringLiteral("\n  pile :\n    ") + QString(p).replace(u'\n', QStringLiteral("\n    "));
  return t;
}

}  // namespace

QString programmeEssai() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/tamsrow-essai");
}

void lancerProgramme(QProcess &p, const QStringList &arguments, QProcessEnvironment e) {
  lancerCopie(p, programmeEssai(), arguments, std::move(e));
}

void lancerCopie(QProcess &p, const QString &programme, const QStringList &arguments,
                 QProcessEnvironment e) {
  // What an earlier copy left unread is this test's too.
  releverCopies();
  {
    QMutexLocker l(&g_mutexCopies);
    g_lancee = true;
  }
  e.insert(QString::fromLatin1(kVariableRapport), fichierRapport());
  p.setProcessEnvironment(e);
  QObject::connect(&p, &QProcess::finished, &p, [] { releverCopies(); });
  p.start(programme, arguments);
}

QStringList sonneriesDesCopies() {
  QMutexLocker l(&g_mutexCopies);
  if (!g_lancee) return {};
  QFile f(fichierRapport());
  if (!f.open(QIODevice::ReadOnly) || f.size() <= g_lu) return {};
  f.seek(g_lu);
  QStringList r;
  // Whole lines only: one a copy is writing at this moment is read next time.
  while (!f.atEnd()) {
    const QByteArray ligne = f.readLine();
    if (!ligne.endsWith('\n')) break;
    g_lu += ligne.size();
    QJsonParseError erreur;
    const QJsonDocument d = QJsonDocument::fromJson(ligne, &erreur);
    r << (d.isObject()
              ? lisible(d.object())
              : QStringLiteral("Rapport illisible d'une copie : ") + QString::fromUtf8(ligne));
  }
  return r;
}

bool releverCopies() {
  const QStringList sonneries = sonneriesDesCopies();
  if (sonneries.isEmpty()) return true;
  const QByteArray texte = sonneries.join(QStringLiteral("\n")).toUtf8();
  if (!QTest::currentTestFunction()) qFatal("%s", texte.constData());
  QTest::qFail(texte.constData(), __FILE__, __LINE__);
  return false;
}

void armerFilsDeCopie(std::function<QString()> contexte) {
  FilEcriture::Armer([contexte](const QString &table, const QString &sql) {
    rapporter("ecriture", table, sql, contexte);
  });
  FilLecture::Armer([contexte](const QString &table, const QString &sql) {
    rapporter("lecture", table, sql, contexte);
  });
}

}  // namespace Support
