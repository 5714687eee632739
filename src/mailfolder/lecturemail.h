#pragma once
// The reading side of the local mail folder: a received mail (.eml) with its received time,
// sender, subject, text body and attachments, and the mails of a folder newest first. Read as
// every reader of mail reads it (lecturemailmime.h).
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace Outlook {

struct PieceJointe {
  QString nom;  // as the sender named it (clean it before using it as a file name)
  QByteArray contenu;
};

struct MailLu {
  bool ok = false;
  QString chemin;
  QDateTime recu;         // its Date, else its top Received date; invalid when neither reads
  QString expediteur;     // the sender's bare address
  QString nomExpediteur;  // its display name, may be empty
  QString sujet;
  QString corps;  // the text body (the HTML one turned into text when there is no other)
  QList<PieceJointe> pieces;  // a forwarded mail among them as a whole .eml
};

// Reads one .eml file; ok is false (and the rest empty) when it cannot be parsed.
MailLu LireMail(const QString &chemin);
// The .eml files of `dossier` with their received time (headers only), newest first
// (undated mails last, by name).
struct EnTeteMail {
  QString chemin;
  QDateTime recu;
};
QList<EnTeteMail> MailsDossier(const QString &dossier);
// Writes an attachment to `chemin`, replacing a file of that name. False on failure.
bool EnregistrerPiece(const PieceJointe &piece, const QString &chemin);

}  // namespace Outlook
