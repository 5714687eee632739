#pragma once
// Screen registry: each screen exists once, is created on first use and reached by
// every other part of the program through this one accessor. A folder that builds a
// screen registers its factory at start-up; a screen asked for before its factory is
// registered opens as an empty placeholder window that bears its name.
#include <QString>
#include <QWidget>

#include <functional>

namespace Ecrans {

using Fabrique = std::function<QWidget *()>;

// Registers (or replaces) the factory of screen `nom` ("FormProspect", "FormCV"...).
void Enregistrer(const QString &nom, Fabrique fabrique);
bool EstEnregistre(const QString &nom);

// The one instance of screen `nom`, created on first use (a placeholder when no factory).
QWidget *Obtenir(const QString &nom);
template <class T>
T *Ecran(const QString &nom) {
  return qobject_cast<T *>(Obtenir(nom));
}

// Whether the screen exists now (loaded), without creating it.
bool EstCharge(const QString &nom);
QWidget *SiCharge(const QString &nom);

// Destroys the screen's instance (its unload); the next Obtenir creates a new one.
void Decharger(const QString &nom);
// Destroys every loaded screen (program end, tests).
void DechargerTout();

// Names of the loaded screens, in order of creation.
QStringList Charges();

}  // namespace Ecrans
