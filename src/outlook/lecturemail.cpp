// clang-format off
// GMime pulls in GLib headers with a struct member named "signals", a keyword macro
// of Qt: it must come before any Qt header (this file takes no precompiled header).
#include <gmime/gmime.h>
#include "outlook/lecturemail.h"
// clang-format on

#include <QDir>
#include <QFile>
#include <QTextDocumentFragment>
#include <algorithm>

namespace Outlook {

namespace {

// The static's initialiser runs on the first call only, so both readers can call this freely
// before they use GMime.
void initialiserGMime() {
  static const bool fait = [] {
    g_mime_init();
    return true;
  }();
  (void)fait;
}

// GMime returns null for a missing header or name; that becomes an empty text here.
QString texteUtf8(const char *c) {
  return c ? QString::fromUtf8(c) : QString();
}

// Writing the wrapper to a stream undoes the transfer encoding, such as base64. The memory stream
// owns the byte array, so the bytes are copied before it is released; the wrapper belongs to the
// part and is not released.
QByteArray contenuDecode(GMimePart *part) {
  GMimeDataWrapper *donnees = g_mime_part_get_content(part);
  if (!donnees) return {};
  GMimeStream *flux = g_mime_stream_mem_new();
  g_mime_data_wrapper_write_to_stream(donnees, flux);
  GByteArray *octets = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(flux));
  QByteArray r(reinterpret_cast<const char *>(octets->data), int(octets->len));
  g_object_unref(flux);
  return r;
}

QString texteDePartie(GMimePart *part) {
  const QByteArray brut = contenuDecode(part);
  const char *jeu = g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "charset");
  const QString charset = jeu ? QString::fromLatin1(jeu).toLower() : QString();
  // Plain ASCII is also valid UTF-8, so one reading serves both, and a part that names no charset
  // is tried the same way.
  if (charset.isEmpty() || charset == u"utf-8" || charset == u"us-ascii")
    return QString::fromUtf8(brut);
  if (charset == u"iso-8859-1" || charset == u"latin1") return QString::fromLatin1(brut);
  // Other charsets through GMime's own converter.
  char *utf8 = g_mime_utils_decode_8bit(nullptr, brut.constData(), size_t(brut.size()));
  const QString t = texteUtf8(utf8);
  g_free(utf8);
  return t;
}

// Filled by visiter while GMime walks the mail, then turned into a MailLu by LireMail.
struct Collecte {
  QString texte, html;
  QList<PieceJointe> pieces;
};

// Called by GMime for the objects of the mail. Multipart containers are passed over because GMime
// hands over their children itself.
void visiter(GMimeObject *, GMimeObject *objet, gpointer donnees) {
  auto *c = static_cast<Collecte *>(donnees);
  if (GMIME_IS_MESSAGE_PART(objet)) return;  // a forwarded mail stays whole
  if (!GMIME_IS_PART(objet)) return;
  GMimePart *part = GMIME_PART(objet);
  const char *nom = g_mime_part_get_filename(part);
  GMimeContentType *type = g_mime_object_get_content_type(objet);
  const bool texte = g_mime_content_type_is_type(type, "text", "plain");
  const bool html = g_mime_content_type_is_type(type, "text", "html");
  // Only text with neither a file name nor an attachment mark is body; a named .txt or .html goes
  // to the attachments. Several body parts of one kind are joined in order.
  if (!nom && !g_mime_part_is_attachment(part) && (texte || html)) {
    (texte ? c->texte : c->html) += texteDePartie(part);
    return;
  }
  PieceJointe p;
  p.nom = texteUtf8(nom);
  if (p.nom.isEmpty()) return;  // an unnamed inline part is no document
  p.contenu = contenuDecode(part);
  c->pieces << p;
}

}  // namespace

// `ok` stays false when the file cannot be opened or parsed, but `chemin` is already set so the
// caller can tell which mail it was. A mail without a date keeps `recu` invalid.
MailLu LireMail(const QString &chemin) {
  initialiserGMime();
  MailLu m;
  m.chemin = chemin;
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return m;
  const QByteArray octets = f.readAll();
  GMimeStream *flux = g_mime_stream_mem_new_with_buffer(octets.constData(), size_t(octets.size()));
  GMimeParser *analyseur = g_mime_parser_new_with_stream(flux);
  GMimeMessage *message = g_mime_parser_construct_message(analyseur, nullptr);
  g_object_unref(analyseur);
  g_object_unref(flux);
  if (!message) return m;
  m.ok = true;
  m.sujet = texteUtf8(g_mime_message_get_subject(message));
  if (GDateTime *d = g_mime_message_get_date(message))
    m.recu = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(d)).toLocalTime();
  Collecte c;
  g_mime_message_foreach(message, visiter, &c);
  // The plain version wins; HTML is converted only when there is none.
  m.corps = !c.texte.isEmpty() ? c.texte : QTextDocumentFragment::fromHtml(c.html).toPlainText();
  m.pieces = c.pieces;
  g_object_unref(message);
  return m;
}

// A file that cannot be opened or has no date is still listed, with an invalid `recu`.
QList<EnTeteMail> MailsDossier(const QString &dossier) {
  const QDir d(dossier);
  QList<EnTeteMail> mails;
  for (const QString &n : d.entryList({u"*.eml"_qs}, QDir::Files, QDir::Name)) {
    // Only the headers are needed to sort; the whole mail is read when its turn comes.
    initialiserGMime();
    QFile f(d.filePath(n));
    QDateTime recu;
    if (f.open(QIODevice::ReadOnly)) {
      QByteArray entetes;
      while (!f.atEnd()) {
        const QByteArray l = f.readLine();
        // The first blank line ends the headers, so large attachments are never read here.
        if (l.trimmed().isEmpty()) break;
        entetes += l;
      }
      // Puts back the blank line that the loop left out, which tells the parser that the headers
      // are over.
      entetes += "\r\n";
      GMimeStream *flux =
          g_mime_stream_mem_new_with_buffer(entetes.constData(), size_t(entetes.size()));
      GMimeParser *analyseur = g_mime_parser_new_with_stream(flux);
      if (GMimeMessage *message = g_mime_parser_construct_message(analyseur, nullptr)) {
        if (GDateTime *dt = g_mime_message_get_date(message))
          recu = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(dt)).toLocalTime();
        g_object_unref(message);
      }
      g_object_unref(analyseur);
      g_object_unref(flux);
    }
    mails.append({d.filePath(n), recu});
  }
  // Dated mails come first, newest on top, and undated ones last: a.eml of 10:00, b.eml without a
  // date and c.eml of 12:00 come out as c, a, b. Equal dates stay in name order because the sort
  // is stable.
  std::stable_sort(mails.begin(), mails.end(), [](const EnTeteMail &a, const EnTeteMail &b) {
    if (a.recu.isValid() != b.recu.isValid()) return a.recu.isValid();
    return a.recu > b.recu;
  });
  return mails;
}

// An existing file is removed first, so the write makes a new one. The flush is part of the test
// because a full disk may show only when buffered bytes go out.
bool EnregistrerPiece(const PieceJointe &piece, const QString &chemin) {
  QFile::remove(chemin);
  QFile f(chemin);
  return f.open(QIODevice::WriteOnly) && f.write(piece.contenu) == piece.contenu.size() &&
         f.flush();
}

}  // namespace Outlook
