#include "support/ressources.h"

#include <QFile>

namespace Support {

namespace {

// A field of /proc/self/status in kB ("VmHWM", "VmRSS").
qint64 ressources_champKo(const char *champ) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray nom = QByteArray(champ) + ':';
  for (const QByteArray &ligne : f.readAll().split('\n'))
    if (ligne.startsWith(nom))
      return ligne.mid(nom.size()).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

}  // namespace

MesureRessources::MesureRessources() {
  // "5" resets the peak resident size (VmHWM) to the current one (Linux 4.0 and later).
  QFile remise(QStringLiteral("/proc/self/clear_refs"));
  if (remise.open(QIODevice::WriteOnly)) remise.write("5");
  m_departKo = ressources_champKo("VmRSS");
  m_chrono.start();
}

qint64 MesureRessources::pointeMo() const {
  return qMax<qint64>(0, ressources_champKo("VmHWM") - m_departKo) / 1024;
}

qint64 MesureRessources::pointeTotaleMo() const {
  return ressources_champKo("VmHWM") / 1024;
}

}  // namespace Support
