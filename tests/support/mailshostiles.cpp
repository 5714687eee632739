/*
 * Builds large mails in memory, and the subject a reader should find in them, to load a mail
 * parser through sheer repetition. The four builders start from the same header block, add their
 * own Subject and Content-Type, then a blank line and the body. Boundaries and part headers are
 * written by hand, so the CRLFs inside the literals are the mail's structure.
 */
#include "support/mailshostiles.h"

namespace Support {

namespace {

// Ends after a header line, with no blank line: the builders still have headers to add.
const QByteArray kEntetes =
    "From: Client <client@exterieur.test>\r\n"
    "To: accueil@cabinet.test\r\n"
    "Date: Mon, 16 Mar 2026 09:30:00 +0100\r\n"
    "Message-ID: <hostile@exterieur.test>\r\n"
    "MIME-Version: 1.0\r\n";

// A picture of one pixel.
const QByteArray kPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJg"
    "gg==";

// Leaves only ASCII letters and digits bare, so a '?', '=' or space can't break the encoded word
// around it. The cast to uchar keeps bytes from 0x80 up positive: 0xF3 gives "=F3".
QByteArray mailsHostiles_qp(const QByteArray &octets) {
  QByteArray r;
  for (const char c : octets) {
    const uchar u = uchar(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
      r += c;
    else
      r += '=' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
  }
  return r;
}

}  // namespace

MailHostile mailMotsCodes(int mots) {
  struct Jeu {
    const char *nom;
    QByteArray octets;
    QString texte;
  };
  // A word each charset writes with its own bytes; the unknown ones are read as undeclared
  // text (UTF-8 when valid).
  const Jeu jeux[] = {
      {"iso-8859-2",
       "\xB3\xF3"
       "d\xBC",
       QStringLiteral(u"łódź")},
      {"koi8-r", "\xC4\xCF\xCD", QStringLiteral(u"дом")},
      {"x-inconnu", "mot", QStringLiteral(u"mot")},
      {"windows-1251", "\xE4\xEE\xEC", QStringLiteral(u"дом")},
      {"iso-8859-7", "\xEB\xFC\xE3\xEF\xF2", QStringLiteral(u"λόγος")},
      {"shift_jis", "\x93\xFA\x96\x7B", QStringLiteral(u"日本")},
      {"x-bidon-8", "caf\xC3\xA9", QStringLiteral(u"café")},
      {"gb2312", "\xD6\xD0\xCE\xC4", QStringLiteral(u"中文")},
  };
  MailHostile m;
  QByteArray sujet = "Subject:";
  sujet.reserve(mots * 32);
  for (int i = 0; i < mots; ++i) {
    const Jeu &j = jeux[i % 8];
    // Words 0 to 7 go in B, 8 to 15 in Q, so 16 words meet the eight charsets both ways: the first
    // is "=?iso-8859-2?B?s/NkvA==?=", the ninth "=?iso-8859-2?Q?=B3=F3d=BC?=".
    const bool b = (i / 8) % 2 == 0;
    // Folding puts only white space between neighbouring encoded words, which decoding drops;
    // hence the expected subject has no spaces.
    sujet += (i == 0 ? " " : "\r\n ") + QByteArray("=?") + j.nom + (b ? "?B?" : "?Q?") +
             (b ? j.octets.toBase64() : mailsHostiles_qp(j.octets)) + "?=";
    m.sujet += j.texte;
  }
  m.mime =
      kEntetes + sujet + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nCorps du message.\r\n";
  return m;
}

MailHostile mailPiecesMemeNom(int nombre, const QString &nom) {
  MailHostile m;
  m.sujet = QStringLiteral("Pieces jointes");
  const QByteArray n = nom.toUtf8();
  m.mime = kEntetes +
           "Subject: Pieces jointes\r\n"
           "Content-Type: multipart/mixed; boundary=\"limite\"\r\n\r\n"
           "--limite\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
           "Corps du message.\r\n";
  const QByteArray piece = "--limite\r\nContent-Type: application/pdf; name=\"" + n +
                           "\"\r\nContent-Disposition: attachment; filename=\"" + n +
                           "\"\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQK\r\n";
  // The 16 spare bytes hold the 12 of the closing boundary.
  m.mime.reserve(m.mime.size() + piece.size() * nombre + 16);
  for (int i = 0; i < nombre; ++i) m.mime += piece;
  m.mime += "--limite--\r\n";
  return m;
}

MailHostile mailImagesCid(int nombre) {
  MailHostile m;
  m.sujet = QStringLiteral("Images");
  QByteArray html = "<html><body><p>Corps du message.</p>";
  for (int i = 0; i < nombre; ++i)
    html += "<img src=\"cid:image" + QByteArray::number(i) + "@exterieur.test\">\r\n";
  html += "</body></html>\r\n";
  m.mime = kEntetes +
           "Subject: Images\r\n"
           "Content-Type: multipart/related; boundary=\"limite\"\r\n\r\n"
           "--limite\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" +
           html;
  for (int i = 0; i < nombre; ++i)
    m.mime += "--limite\r\nContent-Type: image/png\r\nContent-ID: <image" + QByteArray::number(i) +
              "@exterieur.test>\r\nContent-Transfer-Encoding: base64\r\n\r\n" + kPng + "\r\n";
  m.mime += "--limite--\r\n";
  return m;
}

MailHostile mailPartiesVides(int nombre, const QByteArray &texte) {
  MailHostile m;
  m.sujet = QStringLiteral("Parties vides");
  m.mime = kEntetes +
           "Subject: Parties vides\r\n"
           "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
           "--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" +
           texte + "\r\n";
  // An empty part is 7 bytes, "--b" and two CRLFs, which is why the boundary is one letter.
  m.mime.reserve(m.mime.size() + 7 * qsizetype(nombre) + 8);
  for (int i = 0; i < nombre; ++i) m.mime += "--b\r\n\r\n";
  m.mime += "--b--\r\n";
  return m;
}

}  // namespace Support
