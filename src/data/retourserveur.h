#pragma once
// The return of a lost server, found out away from the window. While the server of the shared
// base is lost (Sql::ServeurPerdu), a statement or an opening from the window's thread would
// hold the window for as long as the connection waits (a server that does not answer at all:
// the connection's time-out, ten seconds, at every look). A worker thread knocks at the server
// instead, every second, until it answers as a MySQL server does and, for a connection whose
// server's certificate is checked, passes that check again. The journal's look
// (Changements::Relever, every three ticks of the main timer) asks BaseJoignable() first: the
// base is read again, and the screens filled again, once the server answered.
namespace Fonctionnel {

// From the thread of the shared handle. True when the base may be read: no outage, a local base
// or a server of this computer's own socket, or a server that answered the worker's knock (the
// shared handle then handed out as RouvrirBase() gives it, open). False while the server is
// lost: the first call of an outage starts the knocking; a server that answers but whose
// certificate the check refuses is told once for the outage (as a later opening tells it), and
// knocked at again every 30 seconds.
bool BaseJoignable();

// For tests: the pause between two knocks (1,000 ms by default) and after a refused certificate
// (30,000 ms), and whether a knocking runs.
void DefinirPauseRetour(int ms, int apresRefusMs = 30000);
bool RetourGuette();

}  // namespace Fonctionnel
