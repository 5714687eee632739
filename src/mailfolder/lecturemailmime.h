#pragma once
// One reading of a received mail, shared by every reader of mail: the mail object of the POP3
// retrieval and the received-mail store (mail/), the local mail folder (here) and the
// integration's raw-mail reading (mailintake/). A mail goes to GMime only through Analyser,
// which first defuses what would overflow GMime's recursive address parser; bodies are decoded
// by one routine; one walk tells the bodies from the attachments; one HTML-to-text conversion
// (lecturemailhtml.h) serves them all.
//
// What the walk calls what, as mail programs show a mail:
//   body        the first text/plain part (and the first text/html part) not marked as an
//               attachment and either unnamed or the mail's first part. A part whose
//               Content-Type cannot be read, or is "text" without subtype, is text/plain
//               (RFC 2045, 5.2).
//   attachment  a forwarded mail (message/rfc822, also unnamed, also inline), named
//               "<its name or subject>.eml"; any other part marked as an attachment or
//               bearing a file name, except the pictures the HTML body shows by their
//               Content-ID ("cid:") and the delivery reports and other message/* parts,
//               which are no documents. An unnamed part marked as an attachment gets a name
//               made from its type ("Pièce jointe.pdf").
// A forwarded mail's own parts are not walked: it stays whole.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// GMime's types (gmime/gmime.h), for the readers that hold them.
struct _GMimeMessage;
struct _GMimeObject;
struct _GMimePart;

namespace LectureMail {

// An address header (From, To, Cc…) holding more colons than this is no real mail's: its
// group marks are blanked before GMime reads it (GMime parses nested groups recursively).
constexpr int kDeuxPointsAdressesMax = 100;

// `mime` with every address header (top headers and those of forwarded mails) that holds more
// than kDeuxPointsAdressesMax colons made flat: its group names, ":" and ";" blanked, its
// mailboxes left as a list, the length kept. `bornes` (when given) receives how many headers
// were changed; each change is logged.
QByteArray BornerEntetesAdresses(const QByteArray &mime, int *bornes = nullptr);
// The same for one address header's value (an address list read alone).
QByteArray BornerValeurAdresses(const QByteArray &valeur, bool *bornee = nullptr);

// MIME parts read of one mail at most: GMime holds each part as objects of its own (300,000
// empty parts took half a gigabyte). The parts past it are not read, and a line is logged.
constexpr int kPartiesMax = 20000;
// `mime` cut before its delimiter line (a "--" line naming a boundary the mail declares)
// that would open part kPartiesMax + 1, the closing delimiter of that boundary put there;
// unchanged when it has fewer parts. `coupe` (when given) tells whether it was cut. One pass.
QByteArray BornerParties(const QByteArray &mime, bool *coupe = nullptr);

// Where the first header of `mime` starts: past the blanks (a mail saved with a leading blank
// line or space) and UTF-8 byte-order marks (a mail saved by a text editor) before it.
qsizetype DebutEntetes(const QByteArray &mime);
// The header block of a raw mail, from its first header (DebutEntetes) up to its first empty
// line, the line end of its last header kept; the rest of the text when it has no empty line.
QByteArray BlocEntetes(const QByteArray &mime);

// The mail of `mime` parsed by GMime, its address headers and its count of parts bounded
// first, and what comes before its first header (blanks, a UTF-8 byte-order mark) left out;
// nullptr when the bytes are no mail. A header block alone is a mail without body. The
// caller releases it (Liberer, or g_object_unref).
_GMimeMessage *Analyser(const QByteArray &mime);
void Liberer(_GMimeMessage *message);

// Text of `octets` written in `charset` (the name a mail declares; empty: not declared):
// UTF-8 when declared (or undeclared, or US-ASCII) and valid, else Windows-1252; Latin-1 read
// as Windows-1252 (what senders mean by it); any other charset through iconv, a byte it
// cannot read shown as U+FFFD; an unknown charset read as an undeclared one.
QString DecoderTexte(const QByteArray &octets, const QByteArray &charset);

// The decoded content of a part (transfer encoding undone, charset left as it is).
QByteArray ContenuDePartie(_GMimePart *part);
// The text of a body part, by its declared charset (an HTML body without one: its <meta>
// charset when its bytes are not UTF-8).
QString TexteDePartie(_GMimePart *part);

struct Piece {
  _GMimeObject *parent = nullptr;  // the multipart holding it; null for the mail's root part
  _GMimeObject *objet = nullptr;   // a GMimePart, or a GMimeMessagePart (forwarded mail)
  QString nom;                     // as the sender named it (".eml" name for a forwarded mail)
};

struct Structure {
  _GMimePart *texte = nullptr;   // the plain body, null when none
  _GMimePart *html = nullptr;    // the HTML body, null when none
  QString texteHtml;             // the HTML body's text (TexteDePartie), read once by the walk
  QList<Piece> pieces;           // the attachments, in the mail's order
  QList<_GMimePart *> lies;      // other parts with a Content-ID (what the HTML body may show)
  QList<_GMimePart *> rapports;  // delivery-status parts (message/delivery-status)
};
// The parts of `message` (borrowed from it; valid while it lives).
Structure Parcourir(_GMimeMessage *message);

// A "cid:" address of an HTML body: where it starts ("cid:") and ends, and the Content-ID it
// names (%-escapes undone, angle brackets left out; empty when it names none). An address is
// read over 1,000 characters at most.
struct AdresseCid {
  qsizetype debut = -1, fin = -1;
  QString cid;
};
// The first "cid:" address of `html` at `depuis` or after; debut is -1 when there is none.
AdresseCid ProchaineAdresseCid(const QString &html, qsizetype depuis);

// An attachment's bytes: the decoded content, or a forwarded mail as a whole .eml.
QByteArray ContenuPiece(const Piece &piece);
// Names attachment `piece` `nom` (its Content-Disposition file name).
void FixerNomPiece(Piece &piece, const QString &nom);

// The mail's date in local time: its (first) Date header, else the date its receiving server
// wrote last (the top "Received" header); invalid when neither reads as a date. `texte`
// (when given) receives the text the date was read from.
QDateTime DateMail(_GMimeMessage *message, QString *texte = nullptr);
// A date header's text (a Date value, or what a Received header holds after its last ";"), any
// sending program's form, in local time; invalid when it does not read as a date.
QDateTime LireDate(const QByteArray &texte);

// The decoded subject. A subject (or a sender's name) written in raw 8-bit bytes that are not
// UTF-8 is read in the charset the mail's text declares, as its sending program wrote it.
QString SujetMail(_GMimeMessage *message);

// The sender: the first mailbox of the From header (its bare address, its decoded display
// name). A From whose address is empty or unreadable ("MAILER DAEMON <>") keeps its name.
struct Expediteur {
  QString nom, adresse;
};
Expediteur ExpediteurMail(_GMimeMessage *message);
// The bare addresses of the To (or, with `copies`, the Cc) header, a group's members in it.
QStringList AdressesMail(_GMimeMessage *message, bool copies);
// The same from a From header's raw value.
Expediteur AnalyserExpediteur(const QByteArray &valeur);

}  // namespace LectureMail
