#pragma once
// Local pictures of templates made readable by recipients. Templates are shared by every
// machine of the base, so a picture left as a local path would show nowhere else: with an
// image server set (host, account, public address in the shared settings, its password in the
// Secrets store) each picture is put on it by FTP and the template holds its public address;
// without one each picture is stored in the template itself as a "data:" address.
//
// Local pictures are found as the editing surface writes them: <img ... src="..."> in any
// letter case, with an absolute path or a file: address, single or double quotes.
#include <QDateTime>
#include <QList>
#include <QString>

#include "common/avis.h"

namespace ImagesModeles {

// Settings keys (shared settings; the password is a secret).
extern const QString kCleServeur;     // "ServeurImages": host[:port][/folder] or ftp://...
extern const QString kCleCompte;      // "CompteImages"
extern const QString kCleMotDePasse;  // "MotDePasseImages"
extern const QString kCleAdresse;     // "AdresseImages": public address the files are read at

struct Serveur {
  QString hote, compte, motDePasse, adressePublique;
  bool enClair = false;  // clear FTP allowed when the server refuses TLS (TransfertFtp)
  bool defini() const { return !hote.trimmed().isEmpty(); }
  // The server of the settings in use (empty host when none is set).
  static Serveur duProgramme();
  // ftp://host[:port]/[folder/]nom
  QString url(const QString &nomDistant) const;
  // The public address of a file put under `nomDistant` (a "/" added when missing).
  QString adresse(const QString &nomDistant) const;
};

// The remote name: the day on two digits, the time as hhmmss, the counter, the last four
// characters of the file name (".png"; "jpeg" for a .jpeg file).
QString NomDistant(const QString &fichier, int compteur, const QDateTime &instant);

struct Envoi {
  bool ok = false;
  QString adresse;  // public address when ok
  QString message;  // French, for the user, never holding the password
};
// Puts `fichier` on the server under `nomDistant` (libcurl, in a worker; window events run
// meanwhile). Connection within 20 s, whole transfer within 120 s.
Envoi EnvoyerFtp(const Serveur &serveur, const QString &fichier, const QString &nomDistant);

// The upload of the editor: the public address, or `fichier` unchanged when no server is set or
// the upload failed (then failed with the reason, for the caller to show).
Systeme::AvisValeur<QString> UploadFic(const QString &fichier, int compteur,
                                       const Serveur &serveur);

// The file as a "data:" address (its type from its content and name); empty when unreadable.
QString AdresseData(const QString &fichier);

// A local picture of an HTML text.
struct ImageLocale {
  qsizetype position = 0;  // index of the address in the text
  QString valeur;          // the address as written (path or file: address)
  QString chemin;          // the local file it names
};
QList<ImageLocale> ImagesLocales(const QString &html);
// Whether the text holds a local picture.
bool ContientImagesLocales(const QString &html);

// Every local picture whose file exists replaced by its uploaded address (with a server) or
// its "data:" address (without), each path once, every occurrence of it. `compteur` gets the
// position of the last picture examined (part of the remote names). A failed upload keeps its
// path and its reason is told through `annoncer` at once, before the next picture.
QString RemplacerImagesLocales(const QString &html, const Serveur &serveur, int *compteur,
                               const Systeme::Annonce &annoncer);

}  // namespace ImagesModeles
