#pragma once
// The alert scan run against the alert window, and the other writers' ways into the window:
// the modem's incoming call and the automatic processes (data/alerteprocessus.h). The waits
// here are event loops that the window's close, hide or answer ends: the program stays
// responsive and the window's buttons work while they last.
#include <QString>
#include <QStringList>

#include "alerts/alerte.h"

namespace Fonctionnel {

// The alert scan: new mail for the user, then the user's actions falling due, each raised in
// the alert window (the first opens it, the others are queued). In the interactive copy it
// returns when the window is closed again (or at once after mail was found while the window
// stays shown); in the "Auto" run a shown alert stays DelaiAuto() before it returns, so the
// unattended run never waits for someone to close it. A scan started while another one
// waits returns at once.
void AfficherAlerte();

}  // namespace Fonctionnel

namespace Alertes {

// The scan step of the main timer and of the "Auto" run. The "Auto" run waits for the scan.
// The interactive copy runs it from an event of its own: a timer does not tick again while
// its own handler waits, and the main timer must go on reading calls and ending the program
// while an alert is shown.
void LancerScan();

// The processes' alerts owed to the user now (PasseAlertesProcessus), raised without waiting for
// the window: once when his copy starts, after the main window shows (the main timer's first
// scan comes only after its period), and at each scan of the main timer where the mail scan
// does not run (a base folder on a network file system). Nothing while a scan waits (it shows
// them itself) or in the hidden "Auto" copy.
void MontrerAlertesProcessus();

// Shows `alerte`, or queues it when the window is already shown.
void LeverAlerte(const Alerte &alerte);
// The modem's incoming call: shown only when the window is not (never queued, no keys).
void AppelEntrant(const QString &de, const QString &contenu);

// Waits while the window is shown; at most `delaiMs` when it is not negative.
void AttendreFenetre(int delaiMs = -1);
// How long the "Auto" run leaves a shown alert before the scan returns: 2,000 ms.
int DelaiAuto();
void DefinirDelaiAuto(int ms);  // tests
// Whether a scan is under way (waiting for the window).
bool ScanEnCours();

// The processes' ways into the window (bound to data/alerteprocessus.h at start-up).
void OuvrirProcessus(const QString &entete, const QString &corps, const QStringList &taches);
void RemplacerTacheProcessus(int ligne, const QString &texte);
QString AttendreReponseProcess();
void FermerProcessus();
// The usual ending: each task line done in turn, `pasMs` apart, then the close `avantMs` later.
inline constexpr int kPasTachesMs = 800;
inline constexpr int kAvantFermetureMs = 1000;
void TerminerProcessus(int pasMs = kPasTachesMs, int avantMs = kAvantFermetureMs);

// Registers FormPopupMail in the screen registry.
void EnregistrerEcrans();

}  // namespace Alertes
