// clang-format off
// GMime pulls in GLib headers with a struct member named "signals", a keyword macro
// of Qt: it must come before any Qt header (this file takes no precompiled header).
#include <gmime/gmime.h>
#include "messaging/relevemail.h"
// clang-format on

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextDocumentFragment>

#include "messaging/nomsfichiers.h"

namespace Releve {

namespace {

// The static initialiser runs g_mime_init once however often this is called, even from several
// threads.
void releveMail_initialiser() {
  static const bool fait = [] {
    g_mime_init();
    return true;
  }();
  (void)fait;
}

// Parser options shared by every load: loose reading of addresses, encoded words and
// parameters (what real senders write), 8-bit headers tried as UTF-8, then Windows-1252.
GMimeParserOptions *releveMail_options() {
  // Built at the first call and kept for the life of the process, so callers borrow the pointer
  // and must not free it. GMime is initialised first because its other functions rely on it.
  static GMimeParserOptions *options = [] {
    releveMail_initialiser();
    GMimeParserOptions *o = g_mime_parser_options_new();
    static const char *jeux[] = {"utf-8", "windows-1252", "iso-8859-1", nullptr};
    g_mime_parser_options_set_fallback_charsets(o, jeux);
    g_mime_parser_options_set_rfc2047_compliance_mode(o, GMIME_RFC_COMPLIANCE_LOOSE);
    g_mime_parser_options_set_address_compliance_mode(o, GMIME_RFC_COMPLIANCE_LOOSE);
    g_mime_parser_options_set_parameter_compliance_mode(o, GMIME_RFC_COMPLIANCE_LOOSE);
    g_mime_parser_options_set_allow_addresses_without_domain(o, TRUE);
    return o;
  }();
  return options;
}

// GMime getters give null for a missing value; that becomes an empty string here, and callers need
// no test of their own.
QString releveMail_utf8(const char *c) {
  return c ? QString::fromUtf8(c) : QString();
}

// Bytes of a text in `charset` (empty: unknown) as text: the declared charset through
// iconv, else UTF-8 when the bytes are valid UTF-8, else Windows-1252.
QString releveMail_decoder(const QByteArray &octets, QByteArray charset) {
  charset = charset.trimmed().toLower();
  if (charset == "utf-8" || charset == "utf8" || charset == "us-ascii" || charset.isEmpty()) {
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call. A lone byte E9, say, is not valid UTF-8, so the text goes on to windows-1252 and
    // reads "é".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString t = utf8.decode(octets);
    if (!utf8.hasError()) return t;
    charset = "windows-1252";
  }
  if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii")
    charset = "windows-1252";  // what senders mean by it, the C1 range included
  gsize lus = 0, ecrits = 0;
  GError *erreur = nullptr;
  char *utf8 = g_convert_with_fallback(octets.constData(), gssize(octets.size()), "UTF-8",
                                       charset.constData(), "?", &lus, &ecrits, &erreur);
  // Null means iconv does not know the charset or the bytes are invalid in it. The error must be
  // freed and set back to null before the second try, since GLib expects an empty GError on entry.
  if (!utf8) {
    if (erreur) g_error_free(erreur);
    erreur = nullptr;
    utf8 = g_convert_with_fallback(octets.constData(), gssize(octets.size()), "UTF-8",
                                   "windows-1252", "?", &lus, &ecrits, &erreur);
  }
  if (erreur) g_error_free(erreur);
  // Windows-1252 leaves a few byte values undefined, such as 0x81, so the second try can fail too.
  // Latin-1 has a character for every byte and cannot fail.
  if (!utf8) return QString::fromLatin1(octets);
  const QString t = QString::fromUtf8(utf8, qsizetype(ecrits));
  g_free(utf8);
  return t;
}

QString releveMail_textePartie(GMimePart *part) {
  const char *jeu = g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "charset");
  return releveMail_decoder(ContenuDePartie(part), QByteArray(jeu ? jeu : ""));
}

// A part the reader sees as an attachment: named, or marked as one, and not an image that
// an HTML body shows in its place (inline with a Content-ID).
bool releveMail_estPiece(GMimePart *part) {
  const char *nom = g_mime_part_get_filename(part);
  // Tested before the name, so a part marked as an attachment counts even when it has none. An
  // inline "logo.png" with a Content-ID is left to the HTML body; without that ID it is an
  // attachment.
  if (g_mime_part_is_attachment(part)) return true;
  if (!nom || !*nom) return false;
  const char *disposition = g_mime_object_get_disposition(GMIME_OBJECT(part));
  const bool enLigne = disposition && g_ascii_strcasecmp(disposition, "inline") == 0;
  if (enLigne && g_mime_object_get_content_id(GMIME_OBJECT(part))) return false;
  return true;
}

struct Piece {
  GMimeObject *parent = nullptr;  // the multipart holding it (borrowed)
  GMimePart *part = nullptr;      // borrowed from the message
};

// What one walk over the message found. The flags tell an empty body from a missing one. The part
// pointers belong to the message and must be dropped with it.
struct Collecte {
  QString texte, html;
  bool aTexte = false, aHtml = false;
  QList<Piece> pieces;
  QList<GMimePart *> lies;  // parts an HTML body shows by their Content-ID (borrowed)
};

// Called by g_mime_message_foreach for each object of the tree; multiparts fall out at the first
// test. The first plain text and the first HTML that are not attachments become the bodies. A
// later one is kept only if it has a Content-ID, and then as a linked part.
void releveMail_visiter(GMimeObject *parent, GMimeObject *objet, gpointer donnees) {
  auto *c = static_cast<Collecte *>(donnees);
  if (!GMIME_IS_PART(objet)) return;  // a forwarded mail's own parts are not walked
  GMimePart *part = GMIME_PART(objet);
  GMimeContentType *type = g_mime_object_get_content_type(objet);
  const bool texte = g_mime_content_type_is_type(type, "text", "plain");
  const bool html = g_mime_content_type_is_type(type, "text", "html");
  if (!releveMail_estPiece(part)) {
    if (texte && !c->aTexte) {
      c->aTexte = true;
      c->texte = releveMail_textePartie(part);
    } else if (html && !c->aHtml) {
      c->aHtml = true;
      c->html = releveMail_textePartie(part);
    } else if (g_mime_object_get_content_id(objet)) {
      c->lies.append(part);
    }
    return;
  }
  c->pieces.append({parent, part});
}

// The date a "Received" header ends with (after its last ";").
GDateTime *releveMail_dateRecue(const char *valeur) {
  if (!valeur) return nullptr;
  const char *pv = strrchr(valeur, ';');
  // The caller owns the returned date and must release it with g_date_time_unref; null means no
  // ";" or no readable date.
  return pv ? g_mime_utils_header_decode_date(pv + 1) : nullptr;
}

QString releveMail_hex(const QByteArray &octets) {
  return QString::fromLatin1(octets.toHex());
}

}  // namespace

// Returns the headers with their last line end but without the empty line: "A: 1\r\n\r\nx" gives
// the 6 bytes "A: 1\r\n". With no empty line the whole input comes back, which ChargerMime detects
// by comparing sizes.
QByteArray BlocEntetes(const QByteArray &mime) {
  // The first empty line, whatever the line ends.
  qsizetype i = 0;
  while (i < mime.size()) {
    const qsizetype fin = mime.indexOf('\n', i);
    if (fin < 0) return mime;
    const QByteArray ligne = mime.mid(i, fin - i);
    if (ligne.isEmpty() || ligne == "\r") return mime.left(i);
    i = fin + 1;
  }
  return mime;
}

// State behind Email. It owns the GMime message, and `collecte` points into it. `mime` keeps the
// bytes as received, while `modifie` says that the message tree no longer matches them.
struct Email::Donnees {
  QByteArray mime;
  GMimeMessage *message = nullptr;
  QString uidl;
  Collecte collecte;
  bool modifie = false;
  QString erreur;

  ~Donnees() { liberer(); }
  // The collected pointers die with the message, so both are reset together. The error text is
  // left alone: each caller clears or sets it.
  void liberer() {
    if (message) g_object_unref(message);
    message = nullptr;
    collecte = Collecte();
    mime.clear();
    uidl.clear();
    modifie = false;
  }
  GMimeObject *objet() const { return GMIME_OBJECT(message); }
};

Email::Email() : d(std::make_unique<Donnees>()) {}
// The destructor and moves are defaulted here, where Donnees is complete, as unique_ptr needs.
// After a move the source holds no Donnees, so it may only be destroyed or assigned to.
Email::~Email() = default;
Email::Email(Email &&) noexcept = default;
Email &Email::operator=(Email &&) noexcept = default;

// The previous mail is released before parsing, so a failed load leaves no mail at all rather than
// the old one.
bool Email::ChargerMime(const QByteArray &mime) {
  d->liberer();
  d->erreur.clear();
  GMimeParserOptions *options = releveMail_options();
  // A header block alone must still end its headers for the parser.
  QByteArray source = mime;
  // Equal sizes mean no empty line was found. The added line end goes to the parser only;
  // `d->mime` keeps the bytes as given, so the size, the key and an unmodified save are not
  // affected.
  if (BlocEntetes(mime).size() == mime.size()) source += "\r\n";
  GMimeStream *flux = g_mime_stream_mem_new_with_buffer(source.constData(), size_t(source.size()));
  GMimeParser *analyseur = g_mime_parser_new_with_stream(flux);
  d->message = g_mime_parser_construct_message(analyseur, options);
  g_object_unref(analyseur);
  g_object_unref(flux);
  if (!d->message) {
    d->erreur = QStringLiteral("Le message reçu n'est pas un e-mail lisible.");
    return false;
  }
  d->mime = mime;
  if (const char *x = g_mime_object_get_header(d->objet(), "X-UIDL"))
    d->uidl = QString::fromUtf8(x).trimmed();
  // The walk fills the bodies, attachments and linked parts in one go; the accessors below only
  // read that result.
  g_mime_message_foreach(d->message, releveMail_visiter, &d->collecte);
  return true;
}

bool Email::ChargerFichier(const QString &chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) {
    // An unreadable file also drops the mail loaded before, as a failed parse does.
    d->liberer();
    d->erreur = QStringLiteral("Le fichier %1 ne peut pas être lu.").arg(chemin);
    return false;
  }
  return ChargerMime(f.readAll());
}

bool Email::EstCharge() const {
  return d->message != nullptr;
}

void Email::Vider() {
  d->liberer();
}

QString Email::Uidl() const {
  return d->uidl;
}

// Changes the value in memory only: the headers stay as they are and `modifie` is not set, so
// EnregistrerEml does not write it.
void Email::FixerUidl(const QString &uidl) {
  d->uidl = uidl;
}

QDateTime Email::DateLocale() const {
  if (!d->message) return {};
  GDateTime *dt = g_mime_message_get_date(d->message);
  // The date from the "Date" header belongs to the message, but the one decoded from "Received" is
  // ours. `recue` is set only in the second case, so that only this one is released.
  GDateTime *recue = nullptr;
  if (!dt) dt = recue = releveMail_dateRecue(g_mime_object_get_header(d->objet(), "Received"));
  if (!dt) return {};
  // Going through epoch seconds keeps the instant and drops the sender's offset: 10:00 +0200 shows
  // as 08:00 on a machine set to UTC.
  const QDateTime r = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(dt)).toLocalTime();
  if (recue) g_date_time_unref(recue);
  return r;
}

QString Email::TexteDate() const {
  if (!d->message) return {};
  // The header is returned as written, even if no date can be read from it, so this text may be
  // present while DateLocale is invalid.
  if (const char *date = g_mime_object_get_header(d->objet(), "Date"))
    if (*date) return QString::fromUtf8(date).trimmed();
  const char *recu = g_mime_object_get_header(d->objet(), "Received");
  // A decoded date proves that `recu` is not null and holds a ";", which the strrchr below depends
  // on.
  if (GDateTime *dt = releveMail_dateRecue(recu)) {
    g_date_time_unref(dt);
    return QString::fromUtf8(strrchr(recu, ';') + 1).trimmed();
  }
  return {};
}

QString Email::Entetes() const {
  if (!d->message) return {};
  return releveMail_decoder(BlocEntetes(d->mime), QByteArray());
}

QString Email::MimeTexte() const {
  return releveMail_decoder(d->mime, QByteArray());
}

QByteArray Email::Mime() const {
  return d->mime;
}

qint64 Email::TailleMime() const {
  return d->mime.size();
}

QString Email::CleGlobale() const {
  if (!d->message) return {};
  QByteArray bloc = BlocEntetes(d->mime);
  // Line ends are made alike and trailing ones cut before hashing, so one mail stored with LF or
  // CRLF gets the same key: "A: 1\r\n" and "A: 1\n" both hash "A: 1". The body plays no part. The
  // result is 40 lowercase hex digits.
  bloc.replace("\r\n", "\n");
  while (bloc.endsWith('\n')) bloc.chop(1);
  return releveMail_hex(QCryptographicHash::hash(bloc, QCryptographicHash::Sha1));
}

// Returns the first mailbox in "From" and passes over groups, which have no address of their own.
QString Email::AdresseExpediteur() const {
  if (!d->message) return {};
  InternetAddressList *de = g_mime_message_get_from(d->message);
  for (int i = 0; de && i < internet_address_list_length(de); ++i) {
    InternetAddress *a = internet_address_list_get_address(de, i);
    if (INTERNET_ADDRESS_IS_MAILBOX(a))
      return releveMail_utf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)))
          .trimmed();
  }
  return {};
}

// Reads the first entry of "From" whatever its kind, so a group gives its group name. An entry
// without a display name gives an empty string.
QString Email::NomExpediteur() const {
  if (!d->message) return {};
  InternetAddressList *de = g_mime_message_get_from(d->message);
  if (!de || internet_address_list_length(de) == 0) return {};
  return releveMail_utf8(internet_address_get_name(internet_address_list_get_address(de, 0)))
      .trimmed();
}

QString Email::Expediteur() const {
  return Entete(QStringLiteral("From"));
}

QString Email::Sujet() const {
  if (!d->message) return {};
  return releveMail_utf8(g_mime_message_get_subject(d->message));
}

namespace {
// Groups are opened in place by recursion, so order is kept: a group of two followed by one
// mailbox gives three entries, and an empty group adds nothing.
void releveMail_aplatir(InternetAddressList *liste, QStringList *sortie) {
  for (int i = 0; liste && i < internet_address_list_length(liste); ++i) {
    InternetAddress *a = internet_address_list_get_address(liste, i);
    if (INTERNET_ADDRESS_IS_MAILBOX(a))
      sortie->append(releveMail_utf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)))
                         .trimmed());
    else if (INTERNET_ADDRESS_IS_GROUP(a))
      releveMail_aplatir(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(a)), sortie);
  }
}
}  // namespace

QStringList Email::Destinataires() const {
  QStringList r;
  if (d->message)
    releveMail_aplatir(g_mime_message_get_addresses(d->message, GMIME_ADDRESS_TYPE_TO), &r);
  return r;
}

QStringList Email::Copies() const {
  QStringList r;
  if (d->message)
    releveMail_aplatir(g_mime_message_get_addresses(d->message, GMIME_ADDRESS_TYPE_CC), &r);
  return r;
}

// A missing header and an empty one both give an empty string.
QString Email::Entete(const QString &nom) const {
  if (!d->message) return {};
  const QByteArray n = nom.toLatin1();
  return releveMail_utf8(g_mime_object_get_header(d->objet(), n.constData())).trimmed();
}

bool Email::AHtml() const {
  return d->collecte.aHtml;
}

QString Email::Html() const {
  return d->collecte.html;
}

bool Email::ATexte() const {
  return d->collecte.aTexte;
}

QString Email::Texte() const {
  return d->collecte.texte;
}

// Falls back to the HTML source with its tags, not to converted text; HtmlVersTexte does that
// conversion. A text body that is present but empty still wins over the HTML.
QString Email::TexteParDefaut() const {
  return d->collecte.aTexte ? d->collecte.texte : d->collecte.html;
}

int Email::NbPiecesJointes() const {
  return int(d->collecte.pieces.size());
}

QString Email::NomPieceJointe(int i) const {
  if (i < 0 || i >= NbPiecesJointes()) return {};
  return releveMail_utf8(g_mime_part_get_filename(d->collecte.pieces.at(i).part));
}

// Gives -1 for a bad index, which sets it apart from an empty attachment of size 0. The content is
// decoded again on each call.
qint64 Email::TaillePieceJointe(int i) const {
  if (i < 0 || i >= NbPiecesJointes()) return -1;
  return ContenuDePartie(d->collecte.pieces.at(i).part).size();
}

bool Email::FixerNomPieceJointe(int i, const QString &nom) {
  if (i < 0 || i >= NbPiecesJointes()) return false;
  g_mime_part_set_filename(d->collecte.pieces.at(i).part, nom.toUtf8().constData());
  // Makes EnregistrerEml write the message tree instead of the received bytes, which still hold
  // the old name.
  d->modifie = true;
  return true;
}

// Returns the path really written, as built by CheminPropre from the attachment's name, or an
// empty string on failure with the reason in DerniereErreur.
QString Email::EnregistrerPieceJointe(int i, const QString &dossier) {
  d->erreur.clear();
  if (i < 0 || i >= NbPiecesJointes()) {
    d->erreur = QStringLiteral("Pièce jointe %1 inexistante.").arg(i);
    return {};
  }
  if (!QDir().mkpath(dossier)) {
    d->erreur = QStringLiteral("Le dossier %1 ne peut pas être créé.").arg(dossier);
    return {};
  }
  const QString chemin = NomsFichiers::CheminPropre(dossier, NomPieceJointe(i));
  const QByteArray contenu = ContenuDePartie(d->collecte.pieces.at(i).part);
  QSaveFile f(chemin);
  // QSaveFile writes to a temporary file and puts it in place at commit, so a short write or a
  // full disk leaves no half file under the final name.
  if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size() || !f.commit()) {
    d->erreur = QStringLiteral("La pièce jointe %1 ne peut pas être écrite : %2")
                    .arg(chemin, f.errorString());
    return {};
  }
  return chemin;
}

// A failure does not stop the others from being written. The result is true when there is no
// attachment.
bool Email::EnregistrerPiecesJointes(const QString &dossier) {
  bool ok = true;
  for (int i = 0; i < NbPiecesJointes(); ++i)
    if (EnregistrerPieceJointe(i, dossier).isEmpty()) ok = false;
  return ok;
}

// Works on the message tree alone: Mime, TailleMime and CleGlobale keep answering from the bytes
// as received. The removal reaches a file only through EnregistrerEml.
void Email::SupprimerPiecesJointes() {
  for (const Piece &p : std::as_const(d->collecte.pieces)) {
    if (p.parent && GMIME_IS_MULTIPART(p.parent)) {
      g_mime_multipart_remove(GMIME_MULTIPART(p.parent), GMIME_OBJECT(p.part));
    } else if (GMIME_OBJECT(p.part) == g_mime_message_get_mime_part(d->message)) {
      // The whole body is the attachment: an empty text takes its place.
      GMimeTextPart *vide = g_mime_text_part_new_with_subtype("plain");
      g_mime_text_part_set_text(vide, "");
      g_mime_message_set_mime_part(d->message, GMIME_OBJECT(vide));
      // The message took its own reference on the new part, so ours is released.
      g_object_unref(vide);
    }
    d->modifie = true;
  }
  // The removed parts may no longer exist, so their pointers must not stay in the list.
  d->collecte.pieces.clear();
}

bool Email::EnregistrerEml(const QString &chemin) {
  d->erreur.clear();
  if (!d->message) {
    d->erreur = QStringLiteral("Aucun e-mail chargé.");
    return false;
  }
  // An unmodified mail is written byte for byte as received. Only a changed one is rebuilt from
  // the tree, with CRLF line ends, since rebuilding may lay out untouched headers differently.
  QByteArray octets = d->mime;
  if (d->modifie) {
    GMimeFormatOptions *options = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    char *texte = g_mime_object_to_string(d->objet(), options);
    g_mime_format_options_free(options);
    octets = QByteArray(texte ? texte : "");
    g_free(texte);
  }
  QSaveFile f(chemin);
  if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit()) {
    d->erreur =
        QStringLiteral("L'e-mail ne peut pas être écrit dans %1 : %2").arg(chemin, f.errorString());
    return false;
  }
  return true;
}

// Writes the linked parts into a subfolder first, pointing the "cid:" links at them, and the page
// last. A mail without an HTML body is refused before any folder is created.
bool Email::DeballerHtml(const QString &dossier, const QString &page, const QString &sousDossier) {
  d->erreur.clear();
  if (!d->collecte.aHtml) {
    d->erreur = QStringLiteral("L'e-mail n'a pas de corps HTML.");
    return false;
  }
  const QString images = NomsFichiers::CheminPropre(dossier, sousDossier);
  if (!QDir().mkpath(images)) {
    d->erreur = QStringLiteral("Le dossier %1 ne peut pas être créé.").arg(images);
    return false;
  }
  QString html = d->collecte.html;
  for (GMimePart *part : std::as_const(d->collecte.lies)) {
    const QString cid = releveMail_utf8(g_mime_object_get_content_id(GMIME_OBJECT(part)));
    QString nom = releveMail_utf8(g_mime_part_get_filename(part));
    if (nom.trimmed().isEmpty()) nom = cid;
    const QString chemin = NomsFichiers::CheminPropre(images, nom);
    const QByteArray contenu = ContenuDePartie(part);
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size() || !f.commit())
      continue;  // the page shows the part missing
    // The link is built from the names CheminPropre gave, not those in the mail, and is relative
    // to the page. With folder "img", "cid:a1" becomes "img/logo.png", and the page can be moved
    // together with its subfolder.
    const QString relatif =
        QFileInfo(images).fileName() + QLatin1Char('/') + QFileInfo(chemin).fileName();
    html.replace(QStringLiteral("cid:") + cid, relatif, Qt::CaseInsensitive);
  }
  const QString cible = NomsFichiers::CheminPropre(dossier, page);
  QSaveFile f(cible);
  const QByteArray octets = html.toUtf8();
  if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit()) {
    d->erreur =
        QStringLiteral("La page %1 ne peut pas être écrite : %2").arg(cible, f.errorString());
    return false;
  }
  return true;
}

QString Email::DerniereErreur() const {
  return d->erreur;
}

QString HtmlVersTexte(const QString &html) {
  // The \1 makes the closing tag match the opening one, and the lazy .*? stops at the first such
  // tag, so text between two script blocks is kept.
  static const QRegularExpression invisibles(
      QStringLiteral("<(script|style|head|title)\\b[^>]*>.*?</\\1\\s*>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  QString h = html;
  h.remove(invisibles);
  QString t = QTextDocumentFragment::fromHtml(h).toPlainText();
  t.replace(QChar(0x00A0), QLatin1Char(' '));
  // A picture leaves an object mark in the text: it means nothing to the reader.
  t.remove(QChar(QChar::ObjectReplacementCharacter));
  t.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
  t.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
  // CRLF is reduced to LF before LF is turned into CRLF; otherwise an existing "\r\n" would become
  // "\r\r\n".
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return t.trimmed();
}

QString EntetesEnHtml(const QString &texte) {
  QString t = texte;
  // CRLF goes first: replacing lone CRs earlier would turn each CRLF into two line breaks.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Escaping must come before the markup is added, or the "&" of each "&nbsp;" would be escaped
  // too. Four spaces then become "&nbsp; &nbsp; ", which a browser does not collapse but can still
  // wrap.
  QString h = t.toHtmlEscaped();
  h.replace(QStringLiteral("  "), QStringLiteral("&nbsp; "));
  h.replace(QLatin1Char('\t'), QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"));
  h.replace(QLatin1Char('\n'), QStringLiteral("<br>\n"));
  return h;
}

// Returns the content with its transfer encoding (base64, quoted-printable) undone, still in the
// part's own charset. A part without content gives an empty array.
QByteArray ContenuDePartie(GMimePart *part) {
  GMimeDataWrapper *donnees = g_mime_part_get_content(part);
  if (!donnees) return {};
  GMimeStream *flux = g_mime_stream_mem_new();
  g_mime_data_wrapper_write_to_stream(donnees, flux);
  GByteArray *octets = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(flux));
  // The byte array belongs to the stream, so it is copied before the stream is released.
  QByteArray r(reinterpret_cast<const char *>(octets->data), qsizetype(octets->len));
  g_object_unref(flux);
  return r;
}

}  // namespace Releve
