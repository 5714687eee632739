#pragma once
// Screen registry: each screen exists once, is created on first use and reached by
// every other part of the program through this one accessor. A folder that builds a
// screen registers its factory at start-up; a screen asked for before its factory is
// registered opens as an empty placeholder window that bears its name.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>
#include <functional>

#include "common/operation.h"

namespace Ecrans {

using Fabrique = std::function<QWidget *()>;

// Registers (or replaces) the factory of screen `nom` ("FormProspect", "FormCV"...).
void Enregistrer(const QString &nom, Fabrique fabrique);
bool EstEnregistre(const QString &nom);
// The names of the screens whose factories are registered, sorted.
QStringList Enregistres();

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
// Whether `w` is a screen unloaded while a message box waited: hidden, destroyed once no box
// waits. No look-up by name may hand it out again.
bool EnDestruction(const QWidget *w);

// Names of the loaded screens, in order of creation.
QStringList Charges();

// --- reaching another screen ----------------------------------------------------------
// Brings screen `nom` to the front (loaded when absent) and returns it. The main window
// binds where screens go (its work area); unbound, the screen is shown and raised.
QWidget *Devant(const QString &nom);
using Placeur = std::function<QWidget *(const QString &nom)>;
void DefinirPlaceur(Placeur placeur);
extern Operation<QWidget *(const QString &nom)> PlaceurEcrans;

// Calls the public operation `operation` (a slot or Q_INVOKABLE) of `ecran` with
// `arguments`, each converted to the parameter's type. False when the screen has no
// operation of that name taking that many arguments, or an argument does not convert.
// `retour`, when given, receives the operation's result.
bool Appeler(QWidget *ecran, const char *operation, const QVariantList &arguments = {},
             QVariant *retour = nullptr);
inline bool Appeler(QWidget *ecran, const char *operation, const QVariant &argument) {
  return Appeler(ecran, operation, QVariantList{argument});
}
// The same on screen `nom`, loaded when absent (not brought to the front).
bool AppelerEcran(const QString &nom, const char *operation, const QVariantList &arguments = {},
                  QVariant *retour = nullptr);

// Unloads screen `ecran` registered as `nom` once the current event is over (a screen may
// unload itself from one of its own handlers).
void DechargerPlusTard(const QString &nom, QWidget *ecran);

// The settings window brought to the front at page `page`.
void AfficherParam(int page);

// The home screen brought to the front on section `ancre` of the guide ("rG", "rSR"...).
// Bound by the shell; unbound, nothing is shown.
extern Operation<void(const QString &ancre)> AfficherSectionGuide;

}  // namespace Ecrans
