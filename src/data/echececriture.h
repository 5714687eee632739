#pragma once
// Why a write failed, in words the user can act on. Every writer that tells the user of a
// failure says it with its reason, in the notice the window then shows (common/avis.h):
//
//   if (Sql::modifier(...) < 0)
//     return Systeme::Avis::Echec(
//         Sql::MessageEchec(QStringLiteral("L'enregistrement de la société a échoué")));
//   // "L'enregistrement de la société a échoué : le disque est plein : rien n'a été
//   // enregistré."
//
// The query layer keeps the error of the last statement it ran (DerniereErreur); read it right
// after the call that failed, before another statement runs.
#include <QSqlError>
#include <QString>

namespace Sql {

// What kind of failure an engine's error stands for, on SQLite (its result codes and texts) and
// on MariaDB/MySQL (client and server error numbers).
enum class CauseEchec {
  Aucune,        // no error
  Occupee,       // another connection holds the lock (busy, lock wait, deadlock)
  DisquePlein,   // no room left for the base or its journal
  Connexion,     // the server went away, the connection was lost or killed
  Fermee,        // no base open (the program is closing, the base could not be opened)
  EntreeSortie,  // the disk could not be read or written
  LectureSeule,  // the base or the account may not be written
  SansDroits,    // the gate refused: the one who acts lacks the right (data/portail.h)
  Autre,
};
CauseEchec Cause(const QSqlError &erreur);

// The French reason of `erreur`, without a capital or a final full stop, to follow a colon:
// "la base est occupée par un autre poste, réessayez", "le disque est plein : rien n'a été
// enregistré", "la connexion au serveur est perdue"... Empty for no error.
QString RaisonEchec(const QSqlError &erreur);

// Whether the disk that holds `chemin` (a file or a folder, made or not yet) has no room left.
bool DisquePlein(const QString &chemin);
// The reason a file of a local base could not be made or written in folder `dossier`: the full
// disk when that disk has no room left, whatever the system called the failure (a folder that
// could not be made, a file that could not be opened), else the reason of `erreur`.
QString RaisonEchecFichier(const QSqlError &erreur, const QString &dossier);

// The error of a write that found no base open (its cause: Fermee).
QSqlError ErreurBaseFermee();
// The error of a write the gate refused (its cause: SansDroits; its text TexteSansDroits).
QSqlError ErreurSansDroits();

// The error of the last statement the query layer ran on this thread (a valid QSqlError with
// no type when it succeeded). Opening a statement clears it.
QSqlError DerniereErreur();
// Records `erreur` as the last one (the query layer, a transaction's commit).
void NoterErreur(const QSqlError &erreur);
// Records `erreur` and writes it to the error log under `lieu` with the statement's text
// (values are bound, so the text holds none).
void JournaliserEchec(const QString &lieu, const QSqlError &erreur, const QString &sql);

// `debut` + " : " + the reason of the last error + "." ("L'enregistrement de la société a
// échoué : la connexion au serveur est perdue."). Without a recorded error, `debut` + ".".
// A write the gate refused is told by the one refusal text alone.
QString MessageEchec(const QString &debut);
// The same with the reason of `erreur`.
QString MessageEchec(const QString &debut, const QSqlError &erreur);

// --- the server lost ------------------------------------------------------------------------
// A statement refused for a lost connection (CauseEchec::Connexion) starts an outage of the
// server; the next statement the server answers ends it. The user hears of an outage once: the
// first failure that asks (ADire) is told, the later ones of the same outage go to the log only.
// The screens keep what they show while it lasts, and read again once it is over (the journal
// of changes tells every screen to, at its first look after an outage: Pertes() moved).
bool ServeurPerdu();
// An outage begins (nothing when one is under way).
void NoterPerte();
// The server answered: the outage, if any, is over.
void ServeurRepond();
// How many outages began in this run.
int Pertes();
// Whether the failure `erreur` is to be told to the user: always for a cause other than the
// server lost (or no base open during an outage); for those, true for the first failure of the
// outage only, the outage then noted as told.
bool ADire(const QSqlError &erreur);
// The same for an outage known otherwise (an opening of the server that failed).
bool DirePerte();
// What a window shows for a write that failed with `erreur`: MessageEchec(debut, erreur), or
// nothing when ADire says the outage behind it was already told (the failure is in the log).
QString MessageADire(const QString &debut, const QSqlError &erreur);
// The same with the last error (DerniereErreur).
QString MessageADire(const QString &debut);

}  // namespace Sql
