/*
 * Keeps two independent process-wide callbacks, each behind its own mutex and mirrored by an
 * atomic flag that is read without locking.
 */
#include "common/filecriture.h"

#include <QMutex>
#include <atomic>

namespace FilEcriture {

namespace {
QMutex g_mutex;
Alarme g_alarme;
std::atomic<bool> g_arme{false};
}  // namespace

void Armer(Alarme alarme) {
  QMutexLocker l(&g_mutex);
  g_alarme = std::move(alarme);
  // Tests the stored function, since the parameter has just been moved from.
  g_arme = bool(g_alarme);
}

bool Arme() {
  return g_arme.load(std::memory_order_relaxed);
}

void Sonner(const QString &table, const QString &sql) {
  Alarme a;
  {
    QMutexLocker l(&g_mutex);
    // Copied so that the callback runs unlocked and may itself call Armer without deadlocking.
    a = g_alarme;
  }
  if (a) a(table, sql);
}

}  // namespace FilEcriture

namespace FilLecture {

namespace {
QMutex g_mutexLecture;
Alarme g_alarmeLecture;
std::atomic<bool> g_armeLecture{false};
}  // namespace

void Armer(Alarme alarme) {
  QMutexLocker l(&g_mutexLecture);
  g_alarmeLecture = std::move(alarme);
  g_armeLecture = bool(g_alarmeLecture);
}

bool Arme() {
  // Relaxed is enough: Sonner rechecks the function under the lock.
  return g_armeLecture.load(std::memory_order_relaxed);
}

void Sonner(const QString &table, const QString &sql) {
  Alarme a;
  {
    QMutexLocker l(&g_mutexLecture);
    a = g_alarmeLecture;
  }
  // A callback disarmed after the copy can still run here.
  if (a) a(table, sql);
}

}  // namespace FilLecture
