// A second program copy for the log tests: appends `n` error-log entries tagged `marque`.
#include <QCoreApplication>

#include "common/journal.h"

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) return 2;
  const int n = args.at(2).toInt();
  for (int i = 0; i < n; ++i)
    Systeme::LogError(args.at(1), i, QStringLiteral("entrée %1 de %2").arg(i).arg(args.at(1)));
  return 0;
}
