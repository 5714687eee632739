#pragma once
// Who the user is, the start of a user's work and the saving of the settings.
//
// A user is the account name from the system's user database (an apostrophe made a blank) on
// this computer (its host name); users have no password. Each user has one row of
// Utilisateurs per computer; the row "Systeme" holds the shared settings text.
#include <QObject>
#include <QString>
#include <QStringList>

#include "common/avis.h"

namespace Fonctionnel {

// The user key: `UserName` and `ComputerName` of the current user's row.
QString CleUtilisateur();
QString CleOrdinateur();

// The rights a row receives when it is created or found with empty rights: every right of
// the default set, except right 11 (users and rights), which only the first user of a base
// receives. `elements` values "1" or "0", each followed by ";".
QString DroitsParDefaut(int elements, bool premierUtilisateur);

// Starts the user's work: counts the companies, creates the shared row and the user's row on
// first use, applies the shared then the personal settings text (then the secrets of this
// base), sets the user's name and rights, the user list and the synchronised-base flag, tells
// the main window which menus the rights allow, and keeps the texts for the next save.
// Does nothing while the quit flag is ticked. A user row that cannot be created ticks the quit
// flag and comes back with "Problème d'inscription de l'utilisateur" for the caller to show.
Systeme::Avis OuvrirUtilisateur();

// Why `nom` may not be the display name of the account `userName` (French, for the user): an
// empty name, a name the program gives a meaning ("Tous", "Systeme"), or the name of another
// account's row. A user's name is who he is to the rights and the visibility of records: two
// accounts never share one. Names compare by their search key (case, accents and blanks
// ignored). Empty when it may; `ok` (if given) false when the users could not be read (the
// answer is then a refusal too).
QString RefusNomUtilisateur(const QString &nom, const QString &userName, bool *ok = nullptr);

// The user list (principale().ListeUtilisateurs) read again from the base, as the start-up
// reads it: a user who started the program for the first time on another computer is in it
// without a restart, a user removed or renamed on the users page is gone (under his new name),
// this user always in it. The screens that list the users call it as they (re)build their
// list. Kept as it was when the base cannot be read. When the list read differs from the one
// held, SuiviUtilisateurs says so.
const QStringList &RelireUtilisateurs();

// Tells the lists of users that stay shown (the agenda's, the day view's) that the users list
// changed in this copy: a user deleted or renamed on the users page, or one come or gone since
// the last reading. They read it again (RelireUtilisateurs, which then finds nothing new).
class SuiviUtilisateurs : public QObject {
  Q_OBJECT
 public:
  static SuiviUtilisateurs &instance();
 signals:
  void ListeChangee();
};

// Writes the shared text into the row "Systeme" and the personal text into the user's row,
// each only when it changed since last written; the secrets go to the Secrets store. The
// shared text is merged: the stored text is read again and only the settings this copy
// changed since it read them replace the stored ones, so that another user's changes made in
// the meantime are kept (and taken into this copy). Nothing is written while the quit flag is
// ticked. A failed write comes back as a failure; while the main window is shown its reason
// goes to the status line and the failure carries "Problème lors de l'enregistrement des
// paramètres" for the caller to show.
Systeme::Avis SauverParametres();

// Takes into this copy the service ("MonService") that `stocke`, the user's settings text as
// his row holds it now, names, when an administrator changed it since this copy read it and
// this copy did not change it itself: what the visibility rule reads then follows at once.
// True when the service in force changed.
bool ReprendreService(const QString &stocke);

// Stores the Google token after a synchronisation renewed it. The token goes to the Secrets
// store, and only when the user's stored text already holds its Google block (a
// "GTokenAccess" line); a stored line that still holds a token in clear is emptied.
void EnregistrerJetonGoogle();

// The texts as last taken from the record when loading, or as last written.
QString DernierTextePublic();
QString DernierTextePerso();

// --- for tests -------------------------------------------------------------------------------
// Stands in for the account and host names (empty: the system's).
void DefinirIdentite(const QString &utilisateur, const QString &ordinateur);
// Forgets the last written texts (a program that has just started).
void ReinitialiserParametres();

}  // namespace Fonctionnel
