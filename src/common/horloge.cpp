/*
 * Answers from the system clock until fixer() stores an instant; aujourdhui() goes through
 * maintenant(), so both switch together.
 */
#include "common/horloge.h"

namespace {
bool g_fixee = false;
QDateTime g_instant;
}  // namespace

namespace Horloge {

QDateTime maintenant() {
  return g_fixee ? g_instant : QDateTime::currentDateTime();
}

QDate aujourdhui() {
  return maintenant().date();
}

void fixer(const QDateTime &instant) {
  g_fixee = true;
  g_instant = instant;
}

void avancer(qint64 ms) {
  if (g_fixee) g_instant = g_instant.addMSecs(ms);
}

void liberer() {
  // g_instant keeps its old value, which maintenant() ignores while g_fixee is false.
  g_fixee = false;
}

bool estFixee() {
  return g_fixee;
}

const QLocale &localeFr() {
  static const QLocale fr(QLocale::French, QLocale::France);
  return fr;
}

}  // namespace Horloge
