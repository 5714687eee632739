// Stands for another running copy of the program in the copy-count tests.
// Arguments: the base folder, then the titles of its windows.
#include <unistd.h>

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "common/instances.h"

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments();
  if (args.size() < 3) return 2;
  const QString base = args.at(1);
  const QStringList titres = args.mid(2);
  if (!Instances::Enregistrer(titres, base)) return 1;
  std::fputs("pret\n", stdout);
  std::fflush(stdout);
  char c;
  while (::read(STDIN_FILENO, &c, 1) > 0) {
  }
  return 0;
}
