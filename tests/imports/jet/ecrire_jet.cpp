// Writes the tests' previous-version data (Tamsrow.mde and the folders beside it) into a
// folder, for a look with mdbtools: see fixtures.sh beside this file.
#include <QCoreApplication>
#include <cstdio>

#include "baseancienne.h"

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: ecrire_jet DOSSIER [CANDIDATS]\n");
    return 2;
  }
  QList<Jet::Table> tables = BaseAncienne::Tables();
  if (argc > 2)
    tables.first() = BaseAncienne::CandidatsGeneres(QString::fromLocal8Bit(argv[2]).toInt());
  const QString base = BaseAncienne::Ecrire(QString::fromLocal8Bit(argv[1]), tables);
  if (base.isEmpty()) return 1;
  std::printf("%s\n", qPrintable(base));
  return 0;
}
