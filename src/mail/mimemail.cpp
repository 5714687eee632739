// clang-format off
// GMime pulls in GLib headers with a struct member named "signals", a keyword macro
// of Qt: it must come before any Qt header (this file takes no precompiled header).
#include <gmime/gmime.h>
#include "mail/mimemail.h"
// clang-format on

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>

#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/plateforme.h"
#include "mail/adresses.h"

namespace ModEmails {

namespace {

// Takes over the reference it is given without adding one, and drops it at the end of the scope.
// Copying is deleted because two owners would release the same reference twice.
template <class T>
struct Ref {  // owns one GObject reference
  T *p = nullptr;
  explicit Ref(T *o = nullptr) : p(o) {}
  ~Ref() {
    if (p) g_object_unref(p);
  }
  Ref(const Ref &) = delete;
  Ref &operator=(const Ref &) = delete;
  T *get() const { return p; }
};

void initialiserGMime() {
  // The static's initialiser runs once, on the first call; later calls do nothing.
  static const bool fait = [] {
    g_mime_init();
    return true;
  }();
  (void)fait;
}

// Line breaks and NULs of a header value become blanks.
QString ligneEntete(QString v) {
  // A line break left in a value could end the header and start another, and a NUL would cut the C
  // string handed to GMime. Each character is replaced one for one, so CR LF gives two blanks.
  for (QChar &c : v)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0) c = QLatin1Char(' ');
  return v;
}

// Builds a part holding `donnees` and returns it with one reference that the caller must release.
// "image/png" splits at index 5 into "image" and "png"; a type with no slash, or one that starts
// with it, becomes application/octet-stream.
GMimePart *partieDonnees(const QByteArray &donnees, const QByteArray &type,
                         GMimeContentEncoding codage) {
  const qsizetype barre = type.indexOf('/');
  const QByteArray t = barre > 0 ? type.left(barre) : QByteArray("application");
  const QByteArray s = barre > 0 ? type.mid(barre + 1) : QByteArray("octet-stream");
  // Text types need a real GMimeTextPart, because partieTexte casts the result to one to set its
  // charset.
  GMimePart *p = (t == "text") ? GMIME_PART(g_mime_text_part_new_with_subtype(s.constData()))
                               : g_mime_part_new_with_type(t.constData(), s.constData());
  Ref<GMimeStream> flux(
      g_mime_stream_mem_new_with_buffer(donnees.constData(), size_t(donnees.size())));
  // DEFAULT says the bytes in the stream are not encoded yet; `codage`, set on the part below, is
  // the encoding applied when the message is written.
  Ref<GMimeDataWrapper> contenu(
      g_mime_data_wrapper_new_with_stream(flux.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  // The part takes its own reference on the content, so both Ref objects can drop theirs on
  // return.
  g_mime_part_set_content(p, contenu.get());
  g_mime_part_set_content_encoding(p, codage);
  return p;
}

GMimePart *partieTexte(const QString &texte, const char *sousType) {
  QByteArray type("text/");
  type += sousType;
  GMimePart *p = partieDonnees(texte.toUtf8(), type, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
  // Must agree with the toUtf8 call above, or readers would decode the bytes wrongly.
  g_mime_text_part_set_charset(GMIME_TEXT_PART(p), "utf-8");
  return p;
}

struct Image {
  QByteArray donnees, type, nom, cid;
  QString chemin;  // the file, for a local image
};

// The data an <img> source names when it is a local file or a data: URI; false for a
// remote address or a missing file (the source is then left as it is).
bool lireImage(const QString &source, Image *image) {
  const QString src = source.trimmed();
  if (src.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
    const qsizetype virgule = src.indexOf(QLatin1Char(','));
    if (virgule < 0) return false;
    // 5 is the length of "data:". From "data:image/png;base64,AAAA" the header is
    // "image/png;base64", which gives the type "image/png" and base64 decoding; without that
    // suffix the payload is percent-decoded.
    const QString entete = src.mid(5, virgule - 5);
    const QByteArray charge = src.mid(virgule + 1).toLatin1();
    const bool base64 = entete.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive);
    image->donnees =
        base64 ? QByteArray::fromBase64(charge) : QByteArray::fromPercentEncoding(charge);
    image->type = entete.section(QLatin1Char(';'), 0, 0).toLatin1();
    if (image->type.isEmpty()) image->type = "application/octet-stream";
    image->nom = "image";
    // An empty payload counts as a failure, so the tag keeps its source.
    return !image->donnees.isEmpty();
  }
  QString chemin;
  if (src.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
    chemin = QUrl(src).toLocalFile();
  else if (src.startsWith(QLatin1Char('/')))
    chemin = QUrl::fromPercentEncoding(src.toUtf8());
  else if (src.size() > 2 && src.at(1) == QLatin1Char(':') && src.at(0).isLetter())
    chemin = Plateforme::CheminLocal(src);  // a stored Windows path
  // An http address matches none of the three forms above, so it ends here.
  if (chemin.isEmpty()) return false;
  QFile f(chemin);
  if (!QFileInfo(chemin).isFile() || !f.open(QIODevice::ReadOnly)) return false;
  image->donnees = f.readAll();
  image->type =
      QMimeDatabase().mimeTypeForFileNameAndData(chemin, image->donnees).name().toLatin1();
  image->nom = QFileInfo(chemin).fileName().toUtf8();
  // Resolves links and relative steps, so that two spellings of one file give the same key in
  // remplacerImages.
  image->chemin = QFileInfo(chemin).canonicalFilePath();
  return true;
}

// The HTML with its embeddable images pointed at "cid:" addresses, and those images.
QString remplacerImages(const QString &html, QList<Image> *images) {
  // Group 1 is the tag up to the source's value; the value lands in group 2, 3 or 4 depending on
  // whether it has double quotes, single quotes or none. The groups that took no part are empty,
  // hence the successive tests below.
  static const QRegularExpression img(
      QStringLiteral("(<img\\b[^>]*?\\bsrc\\s*=\\s*)(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
      QRegularExpression::CaseInsensitiveOption);
  QHash<QString, QByteArray> cids;
  QString sortie;
  qsizetype depuis = 0;
  auto it = img.globalMatch(html);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    QString source = m.captured(2);
    if (source.isEmpty()) source = m.captured(3);
    if (source.isEmpty()) source = m.captured(4);
    Image image;
    // `depuis` does not move here, so the skipped tag is copied unchanged with the next stretch of
    // text or with the tail.
    if (!lireImage(source, &image)) continue;
    // One part per image, however its sources name it.
    const QString cle = image.chemin.isEmpty() ? source : image.chemin;
    QByteArray cid = cids.value(cle);
    // Only the first sighting of an image makes an identifier and a part; a repeat reuses the
    // identifier.
    if (cid.isEmpty()) {
      char *id = g_mime_utils_generate_message_id("tamsrow");
      image.cid = id;
      g_free(id);
      cid = image.cid;
      cids.insert(cle, cid);
      images->append(image);
    }
    // Copies the text since the last replaced tag, then rewrites only the source: <img
    // src='/a.png' width=5> becomes <img src="cid:…" width=5>, with double quotes whatever the
    // original had.
    sortie += html.mid(depuis, m.capturedStart() - depuis);
    sortie +=
        m.captured(1) + QStringLiteral("\"cid:") + QString::fromLatin1(cid) + QLatin1Char('"');
    depuis = m.capturedEnd();
  }
  sortie += html.mid(depuis);
  return sortie;
}

void ajouterAdresses(GMimeMessage *message, GMimeAddressType type, const QString &liste) {
  for (const Adresse &a : LireAdresses(liste)) {
    // Entries without an address are dropped, even when they carry a name.
    if (a.adresse.isEmpty()) continue;
    const QByteArray nom = ligneEntete(a.nom).toUtf8();
    const QByteArray adresse = ligneEntete(a.adresse).toUtf8();
    g_mime_message_add_mailbox(message, type, nom.isEmpty() ? nullptr : nom.constData(),
                               adresse.constData());
  }
}

}  // namespace

bool ContientBalises(const QString &texte) {
  // A tag needs a letter after "<" or "</", blanks allowed, and a closing ">"; an opening comment
  // mark is enough alone. "3 < 4" gives false, "<br>" gives true.
  static const QRegularExpression balise(QStringLiteral("<\\s*(/\\s*)?[A-Za-z][^<>]*>|<!--"));
  return balise.match(texte).hasMatch();
}

// Builds the message from the inside out: the text or HTML body, a "related" part around it if
// images were embedded, a "mixed" part around that if there are attachments. On failure `erreur`
// is filled and `donnees` stays empty.
ResultatMime ConstruireMime(const MessageMime &m) {
  initialiserGMime();
  ResultatMime r;

  // Attachments are read first: a missing one stops the send rather than leaving unseen.
  struct Piece {
    QByteArray donnees, type, nom;
  };
  QList<Piece> pieces;
  for (const QString &chemin : m.piecesJointes) {
    // Blank entries are skipped without an error; any other path that cannot be read ends the
    // build.
    if (chemin.trimmed().isEmpty()) continue;
    QFile f(chemin);
    if (!QFileInfo(chemin).isFile() || !f.open(QIODevice::ReadOnly)) {
      r.erreur = QStringLiteral("Pièce jointe introuvable ou illisible : %1").arg(chemin);
      return r;
    }
    Piece p;
    p.donnees = f.readAll();
    p.type = QMimeDatabase().mimeTypeForFileNameAndData(chemin, p.donnees).name().toLatin1();
    p.nom = QFileInfo(chemin).fileName().toUtf8();
    pieces << p;
  }

  Ref<GMimeMessage> message(g_mime_message_new(TRUE));
  // The same object under its base type, with no reference of its own: it must not be released.
  GMimeObject *objet = GMIME_OBJECT(message.get());

  ajouterAdresses(message.get(), GMIME_ADDRESS_TYPE_FROM, m.expediteur);
  ajouterAdresses(message.get(), GMIME_ADDRESS_TYPE_TO, m.destinataires);
  ajouterAdresses(message.get(), GMIME_ADDRESS_TYPE_CC, m.copies);
  // Unless asked for, blind copies stay out of the headers, where every recipient could read them;
  // they then have to reach the server through the envelope alone.
  if (m.bccDansEntetes) ajouterAdresses(message.get(), GMIME_ADDRESS_TYPE_BCC, m.copiesCachees);
  g_mime_message_set_subject(message.get(), ligneEntete(m.sujet).toUtf8().constData(), "utf-8");

  const QDateTime maintenant = Horloge::maintenant();
  // The offset is in seconds, so 7200 gives a date marked +0200.
  GTimeZone *zone = g_time_zone_new_offset(maintenant.offsetFromUtc());
  GDateTime *date = g_date_time_new(zone, maintenant.date().year(), maintenant.date().month(),
                                    maintenant.date().day(), maintenant.time().hour(),
                                    maintenant.time().minute(), maintenant.time().second());
  g_time_zone_unref(zone);
  // GLib returns null for a date or time out of range, and the date is then not set here.
  if (date) {
    g_mime_message_set_date(message.get(), date);
    g_date_time_unref(date);
  }
  const QString expediteur = LireAdresse(m.expediteur).adresse;
  const QString domaine = expediteur.section(QLatin1Char('@'), 1);
  char *id = g_mime_utils_generate_message_id(domaine.isEmpty() ? "tamsrow.localdomain"
                                                                : domaine.toUtf8().constData());
  g_mime_message_set_message_id(message.get(), id);
  g_free(id);

  // Receipt headers carry the sender's mailbox, encoded as an address header would be.
  QByteArray adresseRetour;
  {
    const QList<Adresse> de = LireAdresses(m.expediteur);
    // Only the first sender is used; with none, adresseRetour stays empty and neither receipt
    // header is written.
    if (!de.isEmpty()) {
      InternetAddress *ia = internet_address_mailbox_new(
          de.first().nom.isEmpty() ? nullptr : ligneEntete(de.first().nom).toUtf8().constData(),
          ligneEntete(de.first().adresse).toUtf8().constData());
      char *texte = internet_address_to_string(ia, nullptr, TRUE);
      // Copies the text, which is freed on the next line.
      adresseRetour = texte;
      g_free(texte);
      g_object_unref(ia);
    }
  }
  if (m.priorite) g_mime_object_set_header(objet, "X-Priority", "1", nullptr);
  if (m.accuseReception && !adresseRetour.isEmpty())
    g_mime_object_set_header(objet, "Return-Receipt-To", adresseRetour.constData(), nullptr);
  if (m.avisLecture && !adresseRetour.isEmpty())
    g_mime_object_set_header(objet, "Disposition-Notification-To", adresseRetour.constData(),
                             nullptr);
  for (const QString &ligne : m.entetesEnPlus) {
    const qsizetype dp = ligne.indexOf(QLatin1Char(':'));
    // A line needs a name before its first colon, or it is skipped. "X-A: b:c" gives the name
    // "X-A" and the value "b:c". Setting a header replaces one of the same name, so these lines
    // can override those set above.
    if (dp <= 0) continue;
    g_mime_object_set_header(objet, ligneEntete(ligne.left(dp)).trimmed().toUtf8().constData(),
                             ligneEntete(ligne.mid(dp + 1)).trimmed().toUtf8().constData(),
                             "utf-8");
  }

  // The body.
  GMimeObject *corps = nullptr;
  if (m.html) {
    QList<Image> images;
    const QString html = remplacerImages(m.corps, &images);
    GMimePart *partieHtml = partieTexte(html, "html");
    if (images.isEmpty()) {
      corps = GMIME_OBJECT(partieHtml);
    } else {
      GMimeMultipart *lie = g_mime_multipart_new_with_subtype("related");
      // Names the type of the root part, which is by default the first one in a "related" part;
      // the HTML must therefore be added before the images.
      g_mime_object_set_content_type_parameter(GMIME_OBJECT(lie), "type", "text/html");
      g_mime_multipart_add(lie, GMIME_OBJECT(partieHtml));
      g_object_unref(partieHtml);
      for (const Image &image : images) {
        GMimePart *p = partieDonnees(image.donnees, image.type, GMIME_CONTENT_ENCODING_BASE64);
        // The same identifier that remplacerImages wrote after "cid:"; if they differed, the image
        // would not be found.
        g_mime_object_set_content_id(GMIME_OBJECT(p), image.cid.constData());
        g_mime_object_set_disposition(GMIME_OBJECT(p), "inline");
        g_mime_part_set_filename(p, image.nom.constData());
        g_mime_multipart_add(lie, GMIME_OBJECT(p));
        g_object_unref(p);
      }
      corps = GMIME_OBJECT(lie);
    }
  } else {
    corps = GMIME_OBJECT(partieTexte(m.corps, "plain"));
  }
  if (!pieces.isEmpty()) {
    GMimeMultipart *mixte = g_mime_multipart_new_with_subtype("mixed");
    // The body goes in first, ahead of the attachments, and may itself be the "related" part.
    g_mime_multipart_add(mixte, corps);
    g_object_unref(corps);
    for (const Piece &piece : pieces) {
      GMimePart *p = partieDonnees(piece.donnees, piece.type, GMIME_CONTENT_ENCODING_BASE64);
      g_mime_object_set_disposition(GMIME_OBJECT(p), "attachment");
      g_mime_part_set_filename(p, piece.nom.constData());
      g_mime_multipart_add(mixte, GMIME_OBJECT(p));
      g_object_unref(p);
    }
    corps = GMIME_OBJECT(mixte);
  }
  g_mime_message_set_mime_part(message.get(), corps);
  g_object_unref(corps);

  GMimeFormatOptions *options = g_mime_format_options_new();
  // Gives the CR LF line ends that TransfererSmtp requires of its data.
  g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
  char *texte = g_mime_object_to_string(objet, options);
  g_mime_format_options_free(options);
  // The Ref releases the message on this early return too.
  if (!texte) {
    r.erreur = QStringLiteral("Le message n'a pas pu être construit.");
    return r;
  }
  r.donnees = QByteArray(texte);
  g_free(texte);
  return r;
}

}  // namespace ModEmails
