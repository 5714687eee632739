#pragma once
// What the integration reads of a stored raw mail (.eml): its attachments in the mail's order,
// whether it is a delivery-status report telling of a failed delivery, and the rewrite of its
// attachment names.
//
// The attachments are those every reader of mail lists (mailfolder/lecturemailmime.h): parts
// marked as attachments or bearing a file name, apart from the pictures the HTML body shows by
// their Content-ID, and forwarded mails, each whole as an .eml file.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace CourrierRecu {

struct PieceRecue {
  QString nom;  // as the sender named it (clean it before using it as a file name)
  QByteArray contenu;
};

struct MailBrut {
  bool ok = false;  // the bytes parse as a mail
  QList<PieceRecue> pieces;
  // A delivery-status report (multipart/report; report-type=delivery-status) stating a failed
  // delivery for at least one recipient ("Action: failed").
  bool echecRemise = false;
  // Such a report stating a delayed delivery ("Action: delayed"): the server still tries, the
  // mail may yet arrive.
  bool retardRemise = false;
};

MailBrut LireMailBrut(const QByteArray &octets);
// The same from a file; ok is false when the file cannot be read.
MailBrut LireFichierMail(const QString &chemin);

// Rewrites the raw mail `chemin` with `noms` as the file names of its attachments (in the
// order of LireMailBrut; an empty name leaves that attachment as it is). The new text is
// written beside the file and renamed over it, so the stored mail is never lost half-way.
// False when the mail cannot be read or written (it is then left as it was).
bool RenommerPieces(const QString &chemin, const QStringList &noms);

}  // namespace CourrierRecu
