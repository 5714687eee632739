#pragma once
// The tripwire of the governed writes (data/portail.h), armed by the tests only: the alarm
// the gate rings when a statement writes a governed table outside any passage. It lives here
// so that the tests' environment, which knows nothing of the base, can arm it for every test.
#include <QString>
#include <functional>

namespace FilEcriture {

using Alarme = std::function<void(const QString &table, const QString &sql)>;
// Arms the tripwire with `alarme`; an empty function disarms it.
void Armer(Alarme alarme);
bool Arme();
// Rings the alarm (nothing when disarmed).
void Sonner(const QString &table, const QString &sql);

}  // namespace FilEcriture
