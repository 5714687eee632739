// A second program copy for the journal test: appends `n` lines for table `table` to the
// deferred-write journal of base folder `chemin`, in synchronised mode.
#include <QCoreApplication>

#include "common/principale.h"
#include "data/processus.h"

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4) return 2;
  principale().Chemin = args.at(1);
  principale().ModeSynchro = true;
  principale().Utilisateur = QStringLiteral("Copie");
  const int n = args.at(3).toInt();
  for (int i = 0; i < n; ++i)
    if (!ModProcessus::JournaliserEcritureDifferee(args.at(2), i, QStringLiteral("M"))) return 1;
  return 0;
}
