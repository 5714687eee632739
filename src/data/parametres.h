#pragma once
// The settings record and the settings text.
//
// The record lives in principale(): `Public` (shared by the whole base, kept in the row
// "Systeme" of Utilisateurs) and `Perso` (one per user and computer, kept in the user's row),
// each a map from the setting's key to its value as a text: a text field's text, or a check
// box's state "0", "1" or "2". A few settings are named members of principale() instead
// (the extra keys below, and Utilisateur, ODBCcheminPJ, ModeSynchro that the data layer reads
// by name).
//
// The settings text: one "Key=Value" line per setting, lines ended by CR LF, a line break
// inside a value written as "§", no double quote (written as a blank).
//
// Passwords and tokens never reach the text: their lines keep the key with an empty value and
// the value goes to the Secrets store (data/secrets.h), filed under the base in use.
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Parametres {

enum class Moitie { Public, Perso };
enum class Genre { Texte, Case };

struct Champ {
  QString cle;
  Moitie moitie;
  Genre genre;
  QString defaut;
};

// Every field of the record, shared ones first, each half in window order.
const QList<Champ> &Champs();
// The field of that key (exact case), or nullptr.
const Champ *TrouverChamp(const QString &cle);
// Keys of the extra settings written after the fields of each half, in their order.
QStringList ClesSupplementaires(Moitie moitie);
// Whether the value of `cle` is a password or token (kept in the Secrets store only).
bool EstSecret(const QString &cle);

// Whether the shared setting `cle` is one of the firm's own, which only a user holding right 11
// may change (the firm's identity and VAT rate, the shared pages of the settings window): the
// shared settings text keeps them unchanged for anyone else (Fonctionnel::SauverParametres).
// The shared values the program keeps for everyone's work (the list's heavy categories, the
// offers' publication) are not among them.
bool ReserveGestionnaire(const QString &cle);

// Puts the default of every field that the record does not hold yet (a field holding a value
// keeps it). The start of a user's work calls it first.
void InitialiserDefauts();

// The value of a field as the record holds it (named members included); a check box as
// "0"/"1"/"2".
QString Valeur(const QString &cle);
// Whether the setting `cle` reads "1" (a ticked check box).
bool Coche(const QString &cle);
// Sets a field; false when `cle` names no field or a check box cannot take `valeur`.
bool FixerValeur(const QString &cle, const QString &valeur);

// The field lines of one half ("key=value" + CR LF each, window order), secrets empty.
QString LignesChamps(Moitie moitie);
// The whole text of one half as it is written: field lines, then the extra keys (and the
// Google block while a Google user name and an access token are held), every double quote
// made a blank.
QString Texte(Moitie moitie);

// Applies a stored text to the record: later lines win, unknown keys and values that do not
// fit are skipped, ODBCconnexion is never loaded. Extra keys are honoured only in their own
// half's text.
void AppliquerTexte(const QString &texte, Moitie moitie);

// A text cut into its key/value pairs, in order ("§" turned back into CR LF). Empty lines and
// lines without "=" are skipped.
QList<QPair<QString, QString>> Decouper(const QString &texte);
// The same as a map (the last line of a key wins).
QMap<QString, QString> EnTable(const QString &texte);
// One line "key=value" + CR LF as written (line breaks of the value as "§").
QString Ligne(const QString &cle, const QString &valeur);

// --- secrets -------------------------------------------------------------------------------
// Name of the base in use, under which its secrets are filed ("local:<folder>" or
// "mysql:<user>@<host>:<port>/<base>").
QString IdentiteBase();
// Secret values of the record from the Secrets store (a value held only in the stored text,
// from an older copy of the program, is kept until the next save moves it to the store).
void ChargerSecrets();
// Writes the record's secret values to the Secrets store (only those that changed); one of
// them only with SauverSecret.
bool SauverSecrets();
bool SauverSecret(const QString &cle);

// The Google token as one text (five fields joined by ";;;") and back.
QString TexteJetonGoogle();
void LireJetonGoogle(const QString &texte);

}  // namespace Parametres
