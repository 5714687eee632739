#pragma once
// The synchronisation window's rules, apart from its widgets: what its fields hold at the
// start, what "Synchroniser" refuses, and which passes a click runs.
#include <QList>
#include <QString>

#include "maintenance/synchronisation.h"

namespace ReglesSynchro {

// "Base de données MySQL" on a MySQL base, else the path of the base in use's file.
QString BaseActuelle();
// The base the program installs at its first start (TamsrowV5/Quelvar.dat in the common data
// folder); empty when that is the base in use.
QString AutreBaseInitiale(const QString &baseActuelle);
// The message that refuses a start ("" when the pass may run). Two paths that reach one file
// are one base, whatever their spelling.
QString Refus(const QString &autreBase, const QString &baseActuelle);

// The options of the window, in their order.
enum class Option { MettreAJourActuelle = 0, MettreAJourAutre = 1, Bilaterale = 2 };
// The directions "Synchroniser" runs, in order: both for the two-way option.
QList<Synchronisation::Sens> SensDe(Option option);
// The direction of the links step alone ("derniers jours"): the two-way option takes the
// update-current one.
Synchronisation::Sens SensLiens(Option option);

}  // namespace ReglesSynchro
