// Stands for the "Auto" copy in the mailbox tests: started with "Auto" like it, it registers
// its windows' titles once the file TAMSROW_TEST_AUTO_DOSSIER/inscrire exists and ends once
// .../finir exists (or after 60 s), so that a test decides when each step happens.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "common/instances.h"

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  if (app.arguments().value(1) != QLatin1String("Auto")) return 2;
  const QString dossier = qEnvironmentVariable("TAMSROW_TEST_AUTO_DOSSIER");
  const QString base = qEnvironmentVariable("TAMSROW_TEST_AUTO_BASE");
  if (dossier.isEmpty()) return 3;
  QFile::remove(dossier + QStringLiteral("/termine"));
  QElapsedTimer duree;
  duree.start();
  bool inscrit = false;
  while (duree.elapsed() < 60000) {
    if (!inscrit && QFile::exists(dossier + QStringLiteral("/inscrire"))) {
      inscrit =
          Instances::Enregistrer({QStringLiteral("Tamsrow"), QStringLiteral("Tamsrow V5")}, base);
      if (!inscrit) return 4;
    }
    if (QFile::exists(dossier + QStringLiteral("/finir"))) break;
    QThread::msleep(20);
  }
  Instances::Retirer();
  return 0;
}
