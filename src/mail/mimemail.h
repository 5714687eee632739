#pragma once
// The one builder of outgoing messages (SMTP and the local mail folder): a complete MIME
// text with CR LF line ends. An HTML body goes as multipart/related with every local file
// and data: image as a part referenced by "cid:"; a body without markup as UTF-8
// text/plain; attachments after it in multipart/mixed. Headers are written by the MIME
// library, so no value (a merged subject holding a line break...) can start a header.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ModEmails {

struct MessageMime {
  QString expediteur;                            // "Nom<a@b>" or "a@b"
  QString destinataires, copies, copiesCachees;  // address lists
  bool bccDansEntetes = false;  // only for a message filed for a mail program to send
  QString sujet;
  QString corps;
  bool html = false;          // corps is HTML (else plain text)
  QStringList piecesJointes;  // full paths
  bool priorite = false, accuseReception = false, avisLecture = false;
  QStringList entetesEnPlus;  // "Nom: valeur" lines added as they are
};

struct ResultatMime {
  QByteArray donnees;  // empty on failure
  QString erreur;      // French, for the user or the log
};

ResultatMime ConstruireMime(const MessageMime &message);

// Whether a body holds markup (a tag or a comment): without it, it goes as plain text.
bool ContientBalises(const QString &texte);

}  // namespace ModEmails
