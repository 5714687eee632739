#pragma once
// Statements of the statistics windows run away from the window's thread: a worker opens a
// connection of its own to the base in use, runs the statements built by the rules (their
// texts written for the engine on the window's thread), computes what it can from the rows,
// and hands a continuation back to the window's thread. The window stays responsive and can
// stop the work; a window closed meanwhile never sees the result.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <memory>

#include "common/filtre.h"

namespace DonneesTableau {

// The rows of one statement; ok false when it could not run (or the work was stopped).
struct Resultat {
  bool ok = false;
  QList<QVariantList> lignes;
};
// Runs one statement (on the worker's connection, or the shared handle for the synchronous
// reader).
using Lecteur = std::function<Resultat(const Filtre &requete)>;

// A reader on the shared handle of the calling thread (tests, small work).
Lecteur LecteurCommun();

// Set to stop a work between two statements or two rows.
using Arret = std::shared_ptr<std::atomic_bool>;
Arret NouvelArret();

// Runs `travail` in a worker with a reader on a connection of its own; the closure it returns
// then runs on the thread of `contexte`, unless `contexte` died or `arret` was set meanwhile.
// When no worker connection can be made, the work runs at once on the shared handle.
using Suite = std::function<void()>;
void Lancer(QObject *contexte, const Arret &arret,
            std::function<Suite(const Lecteur &lecteur)> travail);

// Works not finished yet (for a progress display and the tests).
int EnCours();
// Waits until every launched work has handed its result back (tests, program end); window
// events keep running meanwhile.
bool AttendreTout(int ms = 30000);

}  // namespace DonneesTableau
