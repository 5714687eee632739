// clang-format off
// GMime pulls in GLib headers with a struct member named "signals", a keyword macro
// of Qt: it must come before any Qt header (this file takes no precompiled header).
#include <gmime/gmime.h>
#include "mail/relevemail.h"
// clang-format on

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include "mail/nomsfichiers.h"
#include "mailfolder/lecturemailhtml.h"
#include "mailfolder/lecturemailmime.h"

namespace Releve {

namespace {

QString releveMail_utf8(const char *c) {
  return c ? QString::fromUtf8(c) : QString();
}

// What the walk over the parsed message found. The flags say whether a text or HTML part exists,
// which an empty string could not tell: a mail with an empty text part has aTexte true and texte
// empty. The list of linked parts points into the GMimeMessage, so it must not outlive that
// message.
struct Collecte {
  QString texte, html;
  bool aTexte = false, aHtml = false;
  QList<LectureMail::Piece> pieces;
  QList<GMimePart *> lies;  // parts an HTML body shows by their Content-ID (borrowed)
};

QString releveMail_hex(const QByteArray &octets) {
  return QString::fromLatin1(octets.toHex());
}

}  // namespace

// The state of one mail, held twice: the received bytes in `mime` and the parsed tree in
// `message`. Edits touch only the tree and raise `modifie`; the bytes stay as they came, so size,
// header text and keys do not move with an edit. A null `message` means that no mail is loaded.
struct Email::Donnees {
  QByteArray mime;
  GMimeMessage *message = nullptr;
  QString uidl;
  Collecte collecte;
  bool modifie = false;
  QString erreur;

  ~Donnees() { liberer(); }
  // Drops the mail but leaves `erreur` alone, so each caller decides whether an older message
  // survives. The collected parts go together with the message they point into.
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

// The constructor, destructor and moves are defined here, where Donnees is a complete type. A
// moved-from Email has no Donnees left and can only be destroyed or assigned to, since the methods
// use `d` unchecked.
Email::Email() : d(std::make_unique<Donnees>()) {}
Email::~Email() = default;
Email::Email(Email &&) noexcept = default;
Email &Email::operator=(Email &&) noexcept = default;

// Replaces the loaded mail. The old one is released before the parse, so bytes that cannot be
// parsed leave the Email empty, with the reason in `erreur`, and not holding the previous mail.
bool Email::ChargerMime(const QByteArray &mime) {
  d->liberer();
  d->erreur.clear();
  d->message = LectureMail::Analyser(mime);
  if (!d->message) {
    d->erreur = QStringLiteral("Le message reçu n'est pas un e-mail lisible.");
    return false;
  }
  d->mime = mime;
  // The UIDL comes from the mail's own X-UIDL header and stays empty without one. Each load resets
  // it, so a value given through FixerUidl must be set after loading.
  if (const char *x = g_mime_object_get_header(d->objet(), "X-UIDL"))
    d->uidl = QString::fromUtf8(x).trimmed();
  const LectureMail::Structure s = LectureMail::Parcourir(d->message);
  Collecte &c = d->collecte;
  // The assignments inside the conditions are intended: each records whether the part exists, and
  // the body is copied only if it does.
  if ((c.aTexte = s.texte != nullptr)) c.texte = LectureMail::TexteDePartie(s.texte);
  if ((c.aHtml = s.html != nullptr)) c.html = s.texteHtml;
  c.pieces = s.pieces;
  c.lies = s.lies;
  return true;
}

bool Email::ChargerFichier(const QString &chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) {
    // ChargerMime is not reached here, so the previous mail has to be dropped explicitly.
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

void Email::FixerUidl(const QString &uidl) {
  d->uidl = uidl;
}

QDateTime Email::DateLocale() const {
  return LectureMail::DateMail(d->message);
}

QString Email::TexteDate() const {
  QString texte;
  LectureMail::DateMail(d->message, &texte);
  return texte;
}

QString Email::Entetes() const {
  if (!d->message) return {};
  return LectureMail::DecoderTexte(LectureMail::BlocEntetes(d->mime), QByteArray());
}

QString Email::MimeTexte() const {
  return LectureMail::DecoderTexte(d->mime, QByteArray());
}

QByteArray Email::Mime() const {
  return d->mime;
}

qint64 Email::TailleMime() const {
  return d->mime.size();
}

namespace {

// SHA-1, in hex, of a header block made independent of its line ends: "A: 1\r\n\r\n" and "A: 1\n"
// both reduce to "A: 1" and give the same key. Any change to this reduction changes the keys,
// which then no longer match those computed before.
QString releveMail_cle(QByteArray bloc) {
  bloc.replace("\r\n", "\n");
  while (bloc.endsWith('\n')) bloc.chop(1);
  return releveMail_hex(QCryptographicHash::hash(bloc, QCryptographicHash::Sha1));
}

}  // namespace

// Hashes the header block of the received bytes, so neither the body nor a renamed or removed
// attachment affects the key.
QString Email::CleGlobale() const {
  if (!d->message) return {};
  return releveMail_cle(LectureMail::BlocEntetes(d->mime));
}

// Gives a key only when it differs from CleGlobale; an empty result means that there is no second
// key to look for.
QString Email::CleAncienne() const {
  if (!d->message || LectureMail::DebutEntetes(d->mime) == 0) return {};
  // Earlier versions hashed everything up to the first empty line, from the first byte.
  const QByteArray &mime = d->mime;
  // Without an empty line anywhere, the whole mail is the block.
  QByteArray bloc = mime;
  for (qsizetype i = 0; i < mime.size();) {
    const qsizetype fin = mime.indexOf('\n', i);
    if (fin < 0) break;
    const qsizetype longueur = fin - i;
    // An empty line is a bare "\n" or "\r\n". For "X\r\n\r\nY", the line at 0 has length 2 and is
    // passed; the one at 3 has length 1 and is "\r", so the block is the first 3 bytes, "X\r\n".
    if (longueur == 0 || (longueur == 1 && mime.at(i) == '\r')) {
      bloc = mime.left(i);
      break;
    }
    i = fin + 1;
  }
  const QString cle = releveMail_cle(bloc);
  return cle == CleGlobale() ? QString() : cle;
}

QString Email::AdresseExpediteur() const {
  return LectureMail::ExpediteurMail(d->message).adresse;
}

QString Email::NomExpediteur() const {
  return LectureMail::ExpediteurMail(d->message).nom;
}

QString Email::Expediteur() const {
  return Entete(QStringLiteral("From"));
}

QString Email::Sujet() const {
  return LectureMail::SujetMail(d->message);
}

QStringList Email::Destinataires() const {
  return LectureMail::AdressesMail(d->message, false);
}

QStringList Email::Copies() const {
  return LectureMail::AdressesMail(d->message, true);
}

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

QString Email::TexteParDefaut() const {
  // The flag decides, not the content: an empty text part still wins over the HTML. Without a text
  // part the caller receives the HTML source, tags included.
  return d->collecte.aTexte ? d->collecte.texte : d->collecte.html;
}

int Email::NbPiecesJointes() const {
  return int(d->collecte.pieces.size());
}

QString Email::NomPieceJointe(int i) const {
  if (i < 0 || i >= NbPiecesJointes()) return {};
  return d->collecte.pieces.at(i).nom;
}

// The content is extracted just to be measured, so this costs as much as reading the attachment.
// -1 marks a bad index, as 0 is the size of an empty attachment.
qint64 Email::TaillePieceJointe(int i) const {
  if (i < 0 || i >= NbPiecesJointes()) return -1;
  return LectureMail::ContenuPiece(d->collecte.pieces.at(i)).size();
}

QByteArray Email::ContenuPieceJointe(int i) const {
  if (i < 0 || i >= NbPiecesJointes()) return {};
  return LectureMail::ContenuPiece(d->collecte.pieces.at(i));
}

bool Email::FixerNomPieceJointe(int i, const QString &nom) {
  if (i < 0 || i >= NbPiecesJointes()) return false;
  LectureMail::FixerNomPiece(d->collecte.pieces[i], nom);
  // Makes EnregistrerEml write the edited tree in place of the received bytes.
  d->modifie = true;
  return true;
}

namespace {

// Writes `contenu` to `chemin`, replacing it: through a save file synced to the disk when
// `durable`, else directly (thousands of a view's files, each synced, took seconds).
bool releveMail_ecrire(const QString &chemin, const QByteArray &contenu, bool durable,
                       QString *erreur) {
  if (durable) {
    QSaveFile f(chemin);
    // commit() runs only after a complete write; otherwise QSaveFile discards its temporary file
    // and whatever stood at `chemin` remains.
    const bool ok =
        f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size() && f.commit();
    if (!ok) *erreur = f.errorString();
    return ok;
  }
  QFile f(chemin);
  const bool ok =
      f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenu) == contenu.size();
  // The error text is taken first because close() and remove() reset it. Removing the file keeps a
  // partial write from passing for a whole one.
  if (!ok) {
    *erreur = f.errorString();
    f.close();
    f.remove();
  }
  return ok;
}

}  // namespace

// Returns the path written, or an empty string with the reason in `erreur`.
QString Email::EnregistrerPieceJointe(int i, const QString &dossier, bool durable) {
  d->erreur.clear();
  if (i < 0 || i >= NbPiecesJointes()) {
    d->erreur = QStringLiteral("Pièce jointe %1 inexistante.").arg(i);
    return {};
  }
  if (!QDir().mkpath(dossier)) {
    d->erreur = QStringLiteral("Le dossier %1 ne peut pas être créé.").arg(dossier);
    return {};
  }
  // The name on disk can differ from the mail's: FileNValide turns "devis/2?.pdf" into
  // "devis2.pdf". Callers must use the returned path and not rebuild it from NomPieceJointe.
  const QString chemin = NomsFichiers::CheminPropre(dossier, NomPieceJointe(i));
  const QByteArray contenu = LectureMail::ContenuPiece(d->collecte.pieces.at(i));
  QString raison;
  if (!releveMail_ecrire(chemin, contenu, durable, &raison)) {
    d->erreur =
        QStringLiteral("La pièce jointe %1 ne peut pas être écrite : %2").arg(chemin, raison);
    return {};
  }
  return chemin;
}

// One failure does not stop the others; false means at least one attachment was not written, and a
// mail without attachments gives true.
bool Email::EnregistrerPiecesJointes(const QString &dossier) {
  bool ok = true;
  for (int i = 0; i < NbPiecesJointes(); ++i)
    if (EnregistrerPieceJointe(i, dossier).isEmpty()) ok = false;
  return ok;
}

void Email::SupprimerPiecesJointes() {
  for (const LectureMail::Piece &p : std::as_const(d->collecte.pieces)) {
    if (p.parent && GMIME_IS_MULTIPART(p.parent)) {
      // Removal goes by object and not by position, so earlier removals do not shift the later
      // ones.
      g_mime_multipart_remove(GMIME_MULTIPART(p.parent), p.objet);
    } else if (p.objet == g_mime_message_get_mime_part(d->message)) {
      // The whole body is the attachment: an empty text takes its place.
      GMimeTextPart *vide = g_mime_text_part_new_with_subtype("plain");
      g_mime_text_part_set_text(vide, "");
      g_mime_message_set_mime_part(d->message, GMIME_OBJECT(vide));
      // The message holds its own reference to the new part; this releases the one from its
      // creation.
      g_object_unref(vide);
    }
    d->modifie = true;
  }
  // The listed objects have left the tree, so the list must not be used again; from here on every
  // attachment index is out of range.
  d->collecte.pieces.clear();
}

bool Email::EnregistrerEml(const QString &chemin) {
  d->erreur.clear();
  if (!d->message) {
    d->erreur = QStringLiteral("Aucun e-mail chargé.");
    return false;
  }
  QByteArray octets = d->mime;
  // An unedited mail is written byte for byte, so loading the file again gives the same
  // CleGlobale. Only an edited one is serialised from the tree, with the CRLF line ends of mail.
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
  // Each part written beside the page, then the page's "cid:" addresses pointed at them in one
  // pass (as many parts as a mail holds, whatever the page's length).
  QHash<QString, QString> relatifs;  // Content-ID in lower case -> "images/<name>"
  for (GMimePart *part : std::as_const(d->collecte.lies)) {
    const QString cid = releveMail_utf8(g_mime_object_get_content_id(GMIME_OBJECT(part)));
    QString nom = releveMail_utf8(g_mime_part_get_filename(part));
    // A part without a file name is named after its Content-ID.
    if (nom.trimmed().isEmpty()) nom = cid;
    const QString chemin = NomsFichiers::CheminPropre(images, nom);
    QString raison;
    if (!releveMail_ecrire(chemin, LectureMail::ContenuDePartie(part), false, &raison))
      continue;  // the page shows the part missing
    // The link uses the names as CheminPropre made them, not as they were asked for, so that it
    // matches the disk. Lower case here and in the lookup below makes the match ignore case.
    relatifs.insert(cid.toLower(),
                    QFileInfo(images).fileName() + QLatin1Char('/') + QFileInfo(chemin).fileName());
  }
  const QString &source = d->collecte.html;
  QString html;
  html.reserve(source.size());
  qsizetype i = 0;
  // `i` is the end of the source already copied. For an address spanning 10 to 15, characters 0 to
  // 9 are copied, 10 to 14 replaced, and `i` becomes 15. A page without such addresses skips the
  // loop and is copied whole after it.
  for (LectureMail::AdresseCid a = LectureMail::ProchaineAdresseCid(source, 0); a.debut >= 0;
       a = LectureMail::ProchaineAdresseCid(source, a.fin)) {
    const auto r = relatifs.constFind(a.cid.toLower());
    html += QStringView(source).mid(i, a.debut - i);
    // An address with no written part keeps its original text.
    html += r != relatifs.constEnd() ? r.value()
                                     : QStringView(source).mid(a.debut, a.fin - a.debut).toString();
    i = a.fin;
  }
  html += QStringView(source).mid(i);
  const QString cible = NomsFichiers::CheminPropre(dossier, page);
  QString raison;
  if (!releveMail_ecrire(cible, html.toUtf8(), false, &raison)) {
    d->erreur = QStringLiteral("La page %1 ne peut pas être écrite : %2").arg(cible, raison);
    return false;
  }
  return true;
}

QString Email::DerniereErreur() const {
  return d->erreur;
}

QString HtmlVersTexte(const QString &html) {
  return LectureMail::HtmlVersTexte(html);
}

// The order matters: line ends are unified first so that "\r\n" gives one break and not two, and
// escaping comes before the entities and breaks are inserted, or these would be escaped too.
// Blanks are replaced in pairs, so four in a row become two groups of a non-breaking and a plain
// blank, which keeps the width and still lets the line wrap.
QString EntetesEnHtml(const QString &texte) {
  QString t = texte;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QString h = t.toHtmlEscaped();
  h.replace(QStringLiteral("  "), QStringLiteral("&nbsp; "));
  h.replace(QLatin1Char('\t'), QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"));
  h.replace(QLatin1Char('\n'), QStringLiteral("<br>\n"));
  return h;
}

}  // namespace Releve
