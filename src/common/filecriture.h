#pragma once
// The tripwires of the governed writes (data/portail.h) and reads (data/visibilite.h), armed by
// the tests only: the alarm the gate rings when a statement writes a governed table outside any
// passage. It lives here so that the tests' environment, which knows nothing of the base, can
// arm it for every test.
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

// The tripwire of reads (data/visibilite.h): the alarm rung when a statement reads records the
// acting user's rule hides without asking the rule. Armed by the tests only.
namespace FilLecture {

using Alarme = std::function<void(const QString &table, const QString &sql)>;
void Armer(Alarme alarme);
bool Arme();
void Sonner(const QString &table, const QString &sql);

}  // namespace FilLecture
