#pragma once
// What one piece of work costs the test process: wall time and the growth of its peak
// resident memory. For the regression tests of hostile inputs, whose bounds are hang and
// exhaustion guards (far above what the work takes), not speed targets.
#include <QElapsedTimer>
#include <QtGlobal>

namespace Support {

class MesureRessources {
 public:
  // Resets the process's peak resident memory to its current size and starts the clock.
  MesureRessources();
  qint64 millisecondes() const { return m_chrono.elapsed(); }
  // Peak resident memory reached since the start, less what was resident at the start (MB).
  qint64 pointeMo() const;
  // Peak resident memory of the whole process since the start (MB).
  qint64 pointeTotaleMo() const;

 private:
  QElapsedTimer m_chrono;
  qint64 m_departKo = 0;
};

}  // namespace Support
