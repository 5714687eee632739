#pragma once
// Screens a right guards. A screen that needs a right is opened only when its guard allows it,
// whatever the way in (a menu, an icon, the home screen's guide, a card's link, a question of
// another screen): the registry's Obtenir, which Devant and every other opening go through,
// asks the guard before it creates the screen; refused, it shows the guard's text once and
// answers nullptr. The shell registers the guards at start-up (the common layer knows no
// rights).
#include <QString>
#include <functional>

namespace Ecrans {

// Empty when the current user may open the screen, else the text that tells him why not.
using Garde = std::function<QString()>;
// Sets (or, with an empty guard, removes) the guard of screen `nom`.
void Garder(const QString &nom, Garde garde);
// The guard's answer for screen `nom`: empty when allowed or when it has no guard.
QString Refus(const QString &nom);
// The names of the guarded screens, sorted.
QStringList Gardes();
// Whether screen `nom` is registered and the current user may open it, asked without telling
// anything: for a caller that has a way of its own when not (a web page opens in the desktop's
// browser when the prospect browser is refused).
bool Ouvrable(const QString &nom);

}  // namespace Ecrans
