/*
 * Looks up a right by position, splitting the shared string afresh at each call.
 */
#include "shell/droitsicones.h"

#include <QStringList>

#include "common/principale.h"

namespace Shell {

bool Droit(int n) {
  // A reference, so the default filled in below persists for later readers.
  QString &droits = principale().Droits;
  if (droits.isEmpty()) {
    QStringList tous;
    for (int i = 0; i < 21; ++i) tous << QStringLiteral("1");
    droits = tous.join(QLatin1Char(';'));
  }
  const QStringList items = droits.split(QLatin1Char(';'));
  // With "1;0", n = 2 is refused here.
  if (n < 0 || n >= items.size()) return false;
  return items.at(n) == QLatin1String("1");
}

}  // namespace Shell
