#pragma once
// Crafted mails made at run time, too big to keep as fixtures: each the size of an attack
// that once held a reader of mail for minutes. Every mail carries a Date of Monday 16 March
// 2026 (the tests' reference day) and the sender client@exterieur.test.
#include <QByteArray>
#include <QString>

namespace Support {

struct MailHostile {
  QByteArray mime;
  QString sujet;  // the subject every reader must give
};

// A Subject of `mots` encoded words (B and Q) cycling through eight charsets, two of them
// unknown to every library; the subject read is the words' text run together.
MailHostile mailMotsCodes(int mots = 60000);
// `nombre` attachments all named `nom`.
MailHostile mailPiecesMemeNom(int nombre, const QString &nom = QStringLiteral("document.pdf"));
// An HTML body showing `nombre` pictures, each a part named by its Content-ID.
MailHostile mailImagesCid(int nombre);
// A multipart body of `nombre` empty parts, then a last text part saying `texte`.
MailHostile mailPartiesVides(int nombre, const QByteArray &texte = "Fin du message.");

}  // namespace Support
