// clang-format off
// GMime pulls in GLib headers with a struct member named "signals", a keyword macro
// of Qt: it must come before any Qt header (this file takes no precompiled header).
#include <gmime/gmime.h>
#include "mailfolder/lecturemailmime.h"
// clang-format on

#include <QMimeDatabase>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <optional>

#include "common/fichiers.h"
#include "common/journal.h"

namespace LectureMail {

namespace {

void lectureMime_initialiser() {
  static const bool fait = [] {
    g_mime_init();
    return true;
  }();
  (void)fait;
}

// Parser options shared by every reading: loose reading of addresses, encoded words and
// parameters (what real senders write), 8-bit headers tried as UTF-8, then Windows-1252.
GMimeParserOptions *lectureMime_options() {
  static GMimeParserOptions *options = [] {
    lectureMime_initialiser();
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

QString lectureMime_utf8(const char *c) {
  return c ? QString::fromUtf8(c) : QString();
}

// The headers GMime reads as address lists (and their resent forms, read alike elsewhere).
bool lectureMime_enteteAdresses(const char *ligne, qsizetype taille) {
  static const char *const noms[] = {"from",      "sender",    "reply-to",    "to",
                                     "cc",        "bcc",       "resent-from", "resent-sender",
                                     "resent-to", "resent-cc", "resent-bcc",  "resent-reply-to"};
  for (const char *nom : noms) {
    const qsizetype n = qsizetype(std::strlen(nom));
    if (taille <= n || qstrnicmp(ligne, nom, uint(n)) != 0) continue;
    qsizetype i = n;
    while (i < taille && (ligne[i] == ' ' || ligne[i] == '\t')) ++i;
    if (i < taille && ligne[i] == ':') return true;
  }
  return false;
}

// Blanks the group marks of an address header's value: each ";" and each ":" with the group
// name before it, so that the mailboxes are left as a flat list. Line ends stay (the header's
// folding and its end), the length too. Each byte is looked at once.
void lectureMime_aplatir(QByteArray &octets, qsizetype debut, qsizetype fin) {
  char *p = octets.data();  // detaches once
  qsizetype debutMot = debut;
  for (qsizetype i = debut; i < fin; ++i) {
    if (p[i] == ',') {
      debutMot = i + 1;
    } else if (p[i] == ';') {
      p[i] = ' ';
      debutMot = i + 1;
    } else if (p[i] == ':') {
      for (qsizetype k = debutMot; k <= i; ++k)
        if (p[k] != '\r' && p[k] != '\n') p[k] = ' ';
      debutMot = i + 1;
    }
  }
}

// Whether a line holds "message/" (any case).
bool lectureMime_contientMessage(const char *ligne, qsizetype longueur) {
  for (qsizetype i = 0; i + 8 <= longueur; ++i)
    if ((ligne[i] == 'm' || ligne[i] == 'M') && qstrnicmp(ligne + i, "message/", 8) == 0)
      return true;
  return false;
}

void lectureMime_signaler(const QByteArray &entete, int deuxPoints) {
  Systeme::LogError(QStringLiteral("LectureMail"), 0,
                    QStringLiteral("En-tête %1 de %2 deux-points (groupes d'adresses imbriqués) : "
                                   "lu à plat")
                        .arg(QString::fromLatin1(entete.left(20)))
                        .arg(deuxPoints));
}

// One byte of Windows-1252 (its C1 range included, the five unassigned bytes kept as they are).
QChar lectureMime_car1252(uchar c) {
  static const char16_t c1[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  return (c >= 0x80 && c < 0xA0) ? QChar(c1[c - 0x80]) : QChar(c);
}

// Windows-1252 decoded by its table: total, every byte a character.
QString lectureMime_windows1252(const QByteArray &octets) {
  QString t(octets.size(), Qt::Uninitialized);
  QChar *s = t.data();
  for (qsizetype i = 0; i < octets.size(); ++i) s[i] = lectureMime_car1252(uchar(octets.at(i)));
  return t;
}

// A UTF-8 text's C1 controls (U+0080-U+009F) stand for the Windows-1252 characters of a text
// converted twice (its bytes read as Latin-1, then written in UTF-8): they are made those
// characters again (’, œ, €, –...). No real text holds C1 controls.
void lectureMime_c1(QString &t) {
  for (QChar &c : t)
    if (c.unicode() >= 0x80 && c.unicode() < 0xA0) c = lectureMime_car1252(uchar(c.unicode()));
}

// UTF-8 when valid; `tolerant`: also when the invalid bytes are fewer than the valid
// multi-byte characters (a declared UTF-8 text with a stray byte), each shown as U+FFFD.
std::optional<QString> lectureMime_utf8Valide(const QByteArray &octets, bool tolerant) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString t = utf8.decode(octets);
  if (!utf8.hasError()) {
    lectureMime_c1(t);
    return t;
  }
  if (!tolerant) return std::nullopt;
  qsizetype erreurs = 0, valides = 0;
  for (const QChar c : t) {
    if (c == QChar::ReplacementCharacter)
      ++erreurs;
    else if (c.unicode() >= 0x80 && !c.isLowSurrogate())
      ++valides;
  }
  if (valides == 0 || erreurs > valides) return std::nullopt;
  lectureMime_c1(t);
  return t;
}

// Bytes holding at least one multi-byte UTF-8 character and nothing invalid are UTF-8, whatever
// a mail declares (no text in an 8-bit charset reads as valid UTF-8 by chance): their text, read
// once; nullopt for any other bytes.
std::optional<QString> lectureMime_utf8Certain(const QByteArray &octets) {
  const bool huitBits =
      std::any_of(octets.cbegin(), octets.cend(), [](char c) { return uchar(c) >= 0x80; });
  return huitBits ? lectureMime_utf8Valide(octets, false) : std::nullopt;
}

// The iconv name of a charset a mail declares, the supersets mail programs read in place of
// the narrow ones; empty for an unknown name.
QByteArray lectureMime_nomIconv(const QByteArray &charset) {
  static const QHash<QByteArray, QByteArray> alias = {
      {"gb2312", "GB18030"},         {"gbk", "GB18030"},
      {"x-gbk", "GB18030"},          {"cp936", "GB18030"},
      {"euc-cn", "GB18030"},         {"ks_c_5601-1987", "CP949"},
      {"euc-kr", "CP949"},           {"iso-8859-8-i", "ISO-8859-8"},
      {"big5", "BIG5-HKSCS"},        {"shift_jis", "CP932"},
      {"x-sjis", "CP932"},           {"sjis", "CP932"},
      {"windows-874", "CP874"},      {"tis-620", "CP874"},
      {"x-mac-roman", "MACINTOSH"},  {"macintosh", "MACINTOSH"},
      {"unicode-1-1-utf-7", "UTF-7"}};
  const auto a = alias.constFind(charset);
  if (a != alias.constEnd()) return a.value();
  lectureMime_initialiser();  // GMime's charset tables
  const char *nom = g_mime_charset_iconv_name(charset.constData());
  return nom ? QByteArray(nom) : QByteArray();
}

// Converters to UTF-8 kept open for the life of the process, one per charset met. Opening
// one loads its charset's module again when no converter of that module stayed open (the C
// library unloads an idle module after a few other closes), and a mail may switch charset at
// each of tens of thousands of encoded words: GMime opens a converter per word as well, so a
// converter kept open here also keeps its module loaded for GMime's own opens. Used under
// one lock (a conversion is short); the charsets a file makes up are remembered as unknown
// too, up to kConvertisseursMax names.
class Convertisseurs {
 public:
  static Convertisseurs &instance() {
    static Convertisseurs *c = new Convertisseurs;  // never destroyed: used at any exit
    return *c;
  }
  // Runs `f` with the converter of iconv name `nom`, in its initial state; false (f not run)
  // when iconv knows no such charset.
  template <class F>
  bool avec(const QByteArray &nom, F &&f) {
    QMutexLocker verrou(&m_verrou);
    GIConv cd = ouvert(nom);
    if (cd == kAucun) return false;
    g_iconv(cd, nullptr, nullptr, nullptr, nullptr);
    f(cd);
    if (!m_ouverts.contains(nom)) g_iconv_close(cd);  // past the bound: not kept
    return true;
  }
  // Opens and keeps the converter of `nom` (nothing when iconv knows none).
  void retenir(const QByteArray &nom) {
    QMutexLocker verrou(&m_verrou);
    GIConv cd = ouvert(nom);
    if (cd != kAucun && !m_ouverts.contains(nom)) g_iconv_close(cd);
  }

 private:
  static constexpr int kConvertisseursMax = 128;
  static inline const GIConv kAucun = reinterpret_cast<GIConv>(-1);
  // The converter of `nom`: the kept one, else a new one kept while there is room.
  GIConv ouvert(const QByteArray &nom) {
    const auto it = m_ouverts.constFind(nom);
    if (it != m_ouverts.cend()) return *it;
    GIConv cd = g_iconv_open("UTF-8", nom.constData());
    if (m_ouverts.size() < kConvertisseursMax) m_ouverts.insert(nom, cd);
    return cd;
  }
  QMutex m_verrou;
  QHash<QByteArray, GIConv> m_ouverts;
};

// Through iconv, a byte it cannot read shown as U+FFFD; nullopt when iconv knows no such
// charset.
std::optional<QString> lectureMime_iconv(const QByteArray &octets, const QByteArray &nom) {
  QByteArray sortie;
  const bool connu = Convertisseurs::instance().avec(nom, [&](GIConv cd) {
    sortie.reserve(octets.size() * 2 + 16);
    char tampon[4096];
    gchar *entree = const_cast<gchar *>(octets.constData());
    gsize reste = gsize(octets.size());
    while (reste > 0) {
      gchar *out = tampon;
      gsize place = sizeof tampon;
      const gsize r = g_iconv(cd, &entree, &reste, &out, &place);
      sortie.append(tampon, qsizetype(out - tampon));
      if (r != gsize(-1)) continue;
      if (errno == E2BIG) continue;
      // An unreadable or cut sequence: one replacement character, then on from the next
      // byte.
      sortie.append("\xEF\xBF\xBD");
      ++entree;
      --reste;
      g_iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    gchar *out = tampon;
    gsize place = sizeof tampon;
    g_iconv(cd, nullptr, nullptr, &out, &place);  // a stateful charset's closing shift
    sortie.append(tampon, qsizetype(out - tampon));
  });
  if (!connu) return std::nullopt;
  return QString::fromUtf8(sortie);
}

// The charsets the encoded words of `mime` name ("=?charset?"), converters opened and kept
// for each before GMime reads the mail (see Convertisseurs): the names as this reader reads
// them and as GMime does. Each name is looked at once.
void lectureMime_retenirJeux(const QByteArray &mime) {
  QSet<QByteArray> vus;
  for (qsizetype i = mime.indexOf("=?"); i >= 0 && vus.size() < 256;
       i = mime.indexOf("=?", i + 2)) {
    qsizetype fin = i + 2;
    while (fin < mime.size() && fin - i <= 42 && mime.at(fin) != '?' && mime.at(fin) != '*' &&
           uchar(mime.at(fin)) > ' ' && uchar(mime.at(fin)) < 0x7F)
      ++fin;
    if (fin >= mime.size() || fin == i + 2 || (mime.at(fin) != '?' && mime.at(fin) != '*'))
      continue;
    const QByteArray jeu = mime.mid(i + 2, fin - i - 2).toLower();
    if (vus.contains(jeu)) continue;
    vus.insert(jeu);
    const QByteArray nom = lectureMime_nomIconv(jeu);
    if (nom.isEmpty()) continue;
    Convertisseurs::instance().retenir(nom);
    if (const char *gmime = g_mime_charset_iconv_name(jeu.constData()))
      if (nom != gmime) Convertisseurs::instance().retenir(QByteArray(gmime));
  }
}

// The charset an HTML text names in its head (<meta charset> or http-equiv).
QByteArray lectureMime_charsetMeta(const QByteArray &html) {
  static const QRegularExpression meta(
      QStringLiteral("<meta\\b[^>]*?charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:-]{1,40})"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = meta.match(QString::fromLatin1(html.left(8192)));
  return m.hasMatch() ? m.captured(1).toLatin1().toLower() : QByteArray();
}

QByteArray lectureMime_parametre(const QByteArray &valeur, const char *nom) {
  const QRegularExpression re(
      QStringLiteral("(?:^|;)\\s*%1\\s*=\\s*(?:\"([^\"]*)\"|([^;\\s]*))").arg(QLatin1String(nom)),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(QString::fromLatin1(valeur));
  if (!m.hasMatch()) return {};
  return (m.capturedLength(1) ? m.captured(1) : m.captured(2)).toLatin1().trimmed();
}

// A part's media type as mail programs take it: a Content-Type GMime could not read
// (GMime says application/octet-stream, the header says otherwise) is text/plain, with the
// charset and name the header gives; "text" without a subtype as well.
struct TypePartie {
  QByteArray type, sousType;  // lower case
  QByteArray charset;         // empty when none
  QString nom;                // file name (Content-Disposition, else Content-Type name)
};

TypePartie lectureMime_type(GMimeObject *objet) {
  TypePartie t;
  GMimeContentType *ct = g_mime_object_get_content_type(objet);
  t.type = QByteArray(ct ? g_mime_content_type_get_media_type(ct) : "text").toLower();
  t.sousType = QByteArray(ct ? g_mime_content_type_get_media_subtype(ct) : "plain").toLower();
  const char *jeu = g_mime_object_get_content_type_parameter(objet, "charset");
  t.charset = QByteArray(jeu ? jeu : "").trimmed();
  const char *nom = g_mime_object_get_content_disposition_parameter(objet, "filename");
  if (!nom || !*nom) nom = g_mime_object_get_content_type_parameter(objet, "name");
  t.nom = lectureMime_utf8(nom);
  if (t.type == "application" && t.sousType == "octet-stream") {
    const QByteArray brut = QByteArray(g_mime_object_get_header(objet, "Content-Type")).trimmed();
    if (!brut.isEmpty() && !brut.toLower().startsWith("application/octet-stream")) {
      t.type = "text";
      t.sousType = "plain";
      t.charset = lectureMime_parametre(brut, "charset");
      if (t.nom.isEmpty()) t.nom = QString::fromUtf8(lectureMime_parametre(brut, "name"));
    }
  }
  if (t.type == "text" && t.sousType.isEmpty()) t.sousType = "plain";
  return t;
}

bool lectureMime_marqueePiece(GMimeObject *objet) {
  const char *disposition = g_mime_object_get_disposition(objet);
  return disposition && g_ascii_strcasecmp(disposition, "attachment") == 0;
}

// The Content-IDs an HTML text shows, in lower case.
QSet<QString> lectureMime_cids(const QString &html) {
  QSet<QString> r;
  for (AdresseCid a = ProchaineAdresseCid(html, 0); a.debut >= 0;
       a = ProchaineAdresseCid(html, a.fin))
    if (!a.cid.isEmpty()) r.insert(a.cid.toLower());
  return r;
}

// A name for an unnamed attachment, from its type.
QString lectureMime_nomParDefaut(const TypePartie &t) {
  static const QMimeDatabase base;
  const QString suffixe =
      base.mimeTypeForName(QString::fromLatin1(t.type + '/' + t.sousType)).preferredSuffix();
  return suffixe.isEmpty() ? QStringLiteral("Pièce jointe")
                           : QStringLiteral("Pièce jointe.") + suffixe;
}

// The clean ".eml" name of a forwarded mail: its file name, else its subject, else "Message".
QString lectureMime_nomEml(GMimeObject *objet) {
  const char *nom = g_mime_object_get_content_disposition_parameter(objet, "filename");
  if (!nom || !*nom) nom = g_mime_object_get_content_type_parameter(objet, "name");
  QString base = lectureMime_utf8(nom).trimmed();
  if (base.isEmpty()) {
    GMimeMessage *m = nullptr;
    if (GMIME_IS_MESSAGE_PART(objet)) {
      m = g_mime_message_part_get_message(GMIME_MESSAGE_PART(objet));
      if (m) g_object_ref(m);
    } else if (GMIME_IS_PART(objet)) {
      // A forwarded mail sent encoded (base64, quoted-printable) is a part of its own.
      m = Analyser(ContenuDePartie(GMIME_PART(objet)));
    }
    if (m) {
      base = lectureMime_utf8(g_mime_message_get_subject(m));
      g_object_unref(m);
    }
  }
  for (QChar &c : base)
    if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char(' ');
  base = base.simplified();
  if (base.endsWith(QLatin1String(".eml"), Qt::CaseInsensitive)) base.chop(4);
  // No dot or blank at either end ("../../x" is no path, "x .eml" no name).
  qsizetype debut = 0, fin = base.size();
  while (debut < fin && (base.at(debut) == u'.' || base.at(debut) == u' ')) ++debut;
  while (fin > debut && (base.at(fin - 1) == u'.' || base.at(fin - 1) == u' ')) --fin;
  base = base.mid(debut, fin - debut);
  if (base.isEmpty()) base = QStringLiteral("Message");
  return Plateforme::NettoyerNomFichier(base + QStringLiteral(".eml"), 150);
}

// A date header's text read by GMime, in local time; invalid when it does not read (GMime
// answers the epoch for a text it cannot read at all).
QDateTime lectureMime_date(const char *texte) {
  GDateTime *dt = texte ? g_mime_utils_header_decode_date(texte) : nullptr;
  if (!dt) return {};
  const qint64 secondes = g_date_time_to_unix(dt);
  g_date_time_unref(dt);
  if (secondes <= 0) return {};
  return QDateTime::fromSecsSinceEpoch(secondes).toLocalTime();
}

// The first mailbox of a list (a group's first member counts), null when none.
InternetAddressMailbox *lectureMime_premiereBoite(InternetAddressList *liste) {
  for (int i = 0; liste && i < internet_address_list_length(liste); ++i) {
    InternetAddress *a = internet_address_list_get_address(liste, i);
    if (INTERNET_ADDRESS_IS_MAILBOX(a)) return INTERNET_ADDRESS_MAILBOX(a);
    if (INTERNET_ADDRESS_IS_GROUP(a)) {
      InternetAddressList *membres = internet_address_group_get_members(INTERNET_ADDRESS_GROUP(a));
      for (int j = 0; membres && j < internet_address_list_length(membres); ++j) {
        InternetAddress *b = internet_address_list_get_address(membres, j);
        if (INTERNET_ADDRESS_IS_MAILBOX(b)) return INTERNET_ADDRESS_MAILBOX(b);
      }
    }
  }
  return nullptr;
}

// The address and the name of a list's first mailbox; both empty when it has none.
Expediteur lectureMime_premierExpediteur(InternetAddressList *liste) {
  Expediteur e;
  if (InternetAddressMailbox *b = lectureMime_premiereBoite(liste)) {
    e.adresse = lectureMime_utf8(internet_address_mailbox_get_addr(b)).trimmed();
    e.nom = lectureMime_utf8(internet_address_get_name(INTERNET_ADDRESS(b))).trimmed();
  }
  return e;
}

// A From text in which GMime finds no mailbox: the name before "<", the address inside.
Expediteur lectureMime_expediteurTexte(const QByteArray &valeur) {
  Expediteur e;
  const qsizetype chevron = valeur.indexOf('<');
  QByteArray nom = chevron >= 0 ? valeur.left(chevron) : valeur;
  if (chevron >= 0) {
    const qsizetype fin = valeur.indexOf('>', chevron);
    e.adresse =
        QString::fromUtf8(valeur.mid(chevron + 1, fin < 0 ? -1 : fin - chevron - 1)).trimmed();
  }
  char *texte = g_mime_utils_header_decode_phrase(lectureMime_options(), nom.trimmed().constData());
  e.nom = lectureMime_utf8(texte).remove(QLatin1Char('"')).trimmed();
  g_free(texte);
  return e;
}

// The charset of the mail's first text part (empty when none is declared).
QByteArray lectureMime_charsetTexte(GMimeMessage *message) {
  QList<GMimeObject *> pile{g_mime_message_get_mime_part(message)};
  while (!pile.isEmpty()) {
    GMimeObject *o = pile.takeLast();
    if (!o) continue;
    if (GMIME_IS_MULTIPART(o)) {
      for (int i = g_mime_multipart_get_count(GMIME_MULTIPART(o)) - 1; i >= 0; --i)
        pile.append(g_mime_multipart_get_part(GMIME_MULTIPART(o), i));
    } else if (GMIME_IS_PART(o)) {
      const TypePartie t = lectureMime_type(o);
      if (t.type == "text") return t.charset.toLower();
    }
  }
  return {};
}

// Options reading raw 8-bit header text in `charset` (an iconv name), else Windows-1252.
struct OptionsJeu {
  GMimeParserOptions *options = nullptr;
  explicit OptionsJeu(const QByteArray &charset) : m_charset(charset) {
    options = g_mime_parser_options_clone(lectureMime_options());
    const char *jeux[] = {"utf-8", m_charset.constData(), "windows-1252", nullptr};
    g_mime_parser_options_set_fallback_charsets(options, jeux);
  }
  ~OptionsJeu() { g_mime_parser_options_free(options); }
  OptionsJeu(const OptionsJeu &) = delete;
  OptionsJeu &operator=(const OptionsJeu &) = delete;

 private:
  QByteArray m_charset;
};

// The raw value of header `nom` when it holds 8-bit bytes that are not UTF-8 and the mail's text
// declares a charset other than UTF-8 or Latin: then that charset's iconv name, else empty.
// `brut` receives the header's raw value (left as it is when the mail has no such header).
QByteArray lectureMime_jeuEntete(GMimeMessage *message, const char *nom, QByteArray *brut) {
  GMimeHeaderList *entetes = g_mime_object_get_header_list(GMIME_OBJECT(message));
  GMimeHeader *h = entetes ? g_mime_header_list_get_header(entetes, nom) : nullptr;
  const char *valeur = h ? g_mime_header_get_raw_value(h) : nullptr;
  if (!valeur) return {};
  *brut = QByteArray(valeur);
  if (!std::any_of(brut->cbegin(), brut->cend(), [](char c) { return uchar(c) >= 0x80; }) ||
      lectureMime_utf8Valide(*brut, false))
    return {};
  const QByteArray charset = lectureMime_charsetTexte(message);
  if (charset.isEmpty() || charset == "utf-8" || charset == "us-ascii" || charset == "iso-8859-1" ||
      charset == "windows-1252")
    return {};
  return lectureMime_nomIconv(charset);
}

// The bytes of one encoded word's text ("B": base64, "Q": quoted-printable with "_" for
// blanks); false when the encoding is neither.
bool lectureMime_motCode(const QByteArray &encodage, const QByteArray &texte, QByteArray *octets) {
  if (encodage == "b") {
    *octets = QByteArray::fromBase64(texte);
    return true;
  }
  if (encodage != "q") return false;
  octets->clear();
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const char c = texte.at(i);
    if (c == '_') {
      octets->append(' ');
    } else if (c == '=' && i + 2 < texte.size() && isxdigit(uchar(texte.at(i + 1))) &&
               isxdigit(uchar(texte.at(i + 2)))) {
      octets->append(char(QByteArray::fromHex(texte.mid(i + 1, 2)).at(0)));
      i += 2;
    } else {
      octets->append(c);
    }
  }
  return true;
}

// An unstructured header's text (the subject): encoded words decoded, the bytes of neighbouring
// words in one charset joined before their charset is read (a character cut between two
// words, a word padded in the middle), the blanks between two encoded words dropped; raw
// 8-bit text read in `charsetBrut` (empty: UTF-8, else Windows-1252). One pass.
QString lectureMime_texteEntete(const QByteArray &brut, const QByteArray &charsetBrut) {
  QByteArray t = brut;
  t.replace("\r\n", "");
  t.replace('\n', "");
  t.replace('\r', "");
  // Where the first "?=" at `k` or after starts (-1: none). The positions asked only grow as
  // the reading goes on: one cursor walks the text once, without a table as long as it.
  qsizetype depuis = -1, curseur = -1;
  const auto premiereFin = [&](qsizetype k) {
    if (depuis < 0 || k < depuis || (curseur >= 0 && curseur < k)) curseur = t.indexOf("?=", k);
    depuis = k;
    return curseur;
  };
  QString r;
  QByteArray jeuEnCours, octetsEnCours;  // encoded bytes waiting for their charset
  QByteArray blancs;                     // blanks after an encoded word
  const auto vider = [&] {
    if (!octetsEnCours.isEmpty()) r += DecoderTexte(octetsEnCours, jeuEnCours);
    octetsEnCours.clear();
    jeuEnCours.clear();
  };
  QByteArray brutEnCours;  // raw text waiting
  const auto viderBrut = [&] {
    if (!brutEnCours.isEmpty()) r += DecoderTexte(brutEnCours, charsetBrut);
    brutEnCours.clear();
  };
  qsizetype i = 0;
  while (i < t.size()) {
    if (t.at(i) == '=' && i + 1 < t.size() && t.at(i + 1) == '?') {
      // =?charset?encoding?text?= (its end found through `premiereFin`: one pass whatever the
      // text)
      const qsizetype q1 = i + 2 < t.size() ? t.indexOf('?', i + 2) : -1;
      const qsizetype q2 = q1 < 0 || q1 - i > 80 ? -1 : q1 + 2;
      const qsizetype fin =
          q2 < 0 || q2 + 1 >= t.size() || t.at(q2) != '?' ? -1 : premiereFin(q2 + 1);
      // Only a "B" or "Q" word is copied out: a word of another encoding is text, and copying
      // it up to a far end for each of thousands would cost their count times the length.
      const char codage = fin > 0 ? char(t.at(q1 + 1) | 0x20) : 0;
      if (codage == 'b' || codage == 'q') {
        QByteArray jeu = t.mid(i + 2, q1 - i - 2).toLower();
        if (const qsizetype langue = jeu.indexOf('*'); langue >= 0) jeu.truncate(langue);
        QByteArray octets;
        if (lectureMime_motCode(t.mid(q1 + 1, 1).toLower(), t.mid(q2 + 1, fin - q2 - 1), &octets)) {
          if (jeu != jeuEnCours) vider();
          blancs.clear();  // blanks between two encoded words are no text
          viderBrut();
          jeuEnCours = jeu;
          octetsEnCours += octets;
          i = fin + 2;
          continue;
        }
      }
    }
    const char c = t.at(i);
    if ((c == ' ' || c == '\t') && !octetsEnCours.isEmpty()) {
      blancs += c;  // kept only if raw text follows
      ++i;
      continue;
    }
    vider();
    brutEnCours += blancs;
    blancs.clear();
    brutEnCours += c;
    ++i;
  }
  vider();
  viderBrut();
  return r.trimmed();
}

}  // namespace

AdresseCid ProchaineAdresseCid(const QString &html, qsizetype depuis) {
  AdresseCid a;
  const qsizetype debut = html.indexOf(QLatin1String("cid:"), depuis, Qt::CaseInsensitive);
  if (debut < 0) return a;
  const qsizetype i = debut + 4;
  qsizetype fin = i;
  while (fin < html.size() && fin - i < 1000) {
    const QChar c = html.at(fin);
    if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('>') ||
        c == QLatin1Char(')') || c.isSpace())
      break;
    ++fin;
  }
  a.debut = debut;
  a.fin = fin;
  a.cid = QString::fromUtf8(QByteArray::fromPercentEncoding(html.mid(i, fin - i).toUtf8()));
  if (a.cid.startsWith(QLatin1Char('<')) && a.cid.endsWith(QLatin1Char('>')))
    a.cid = a.cid.mid(1, a.cid.size() - 2);
  return a;
}

QByteArray BornerValeurAdresses(const QByteArray &valeur, bool *bornee) {
  const qsizetype n = valeur.count(':');
  if (bornee) *bornee = n > kDeuxPointsAdressesMax;
  if (n <= kDeuxPointsAdressesMax) return valeur;
  QByteArray r = valeur;
  lectureMime_aplatir(r, 0, r.size());
  lectureMime_signaler(QByteArrayLiteral("d'adresses"), int(n));
  return r;
}

QByteArray BornerEntetesAdresses(const QByteArray &mime, int *bornes) {
  QByteArray r = mime;  // shared until a header has to change
  int changes = 0;
  qsizetype debut = -1;    // start of the address header being read (after its name), or -1
  qsizetype ligneNom = 0;  // start of its first line
  qsizetype deuxPoints = 0;
  const auto clore = [&](qsizetype fin) {
    if (debut >= 0 && deuxPoints > kDeuxPointsAdressesMax) {
      lectureMime_aplatir(r, debut, fin);
      lectureMime_signaler(mime.mid(ligneNom, debut - ligneNom), int(deuxPoints));
      ++changes;
    }
    debut = -1;
  };
  // Where each line stands: in the headers of a mail (the mail's own, or a forwarded mail's,
  // whose addresses GMime parses), in the headers of a MIME part, or in a body. A part that
  // names a message/ type, or no type at all (a digest's parts are mails), is followed by a
  // mail's headers; a line starting "--" may be a boundary. Wider than GMime's reading, never
  // narrower.
  enum class Etat { EntetesMail, EntetesPartie, Corps } etat = Etat::EntetesMail;
  bool mailSuit = false, typeVu = false;
  const char *octets = mime.constData();
  const qsizetype taille = mime.size();
  qsizetype pos = 0;
  while (pos < taille) {
    const char *nl =
        static_cast<const char *>(std::memchr(octets + pos, '\n', size_t(taille - pos)));
    const qsizetype fin = nl ? nl - octets + 1 : taille;
    const char *ligne = octets + pos;
    const qsizetype longueur = fin - pos;
    const bool vide = longueur <= 2 && (longueur == 0 || ligne[0] == '\n' ||
                                        (ligne[0] == '\r' && (longueur == 1 || ligne[1] == '\n')));
    const bool suite = !vide && (ligne[0] == ' ' || ligne[0] == '\t');
    if (debut >= 0 && suite) {
      deuxPoints += std::count(ligne, ligne + longueur, ':');
    } else {
      clore(pos);
      if (longueur >= 2 && ligne[0] == '-' && ligne[1] == '-') {
        etat = Etat::EntetesPartie;
        mailSuit = typeVu = false;
      } else if (etat != Etat::Corps && vide) {
        etat =
            mailSuit || (etat == Etat::EntetesPartie && !typeVu) ? Etat::EntetesMail : Etat::Corps;
        mailSuit = typeVu = false;
      } else if (etat != Etat::Corps) {
        if (!suite && longueur >= 12 && qstrnicmp(ligne, "content-type", 12) == 0) typeVu = true;
        if (lectureMime_contientMessage(ligne, longueur)) mailSuit = true;
        if (etat == Etat::EntetesMail && lectureMime_enteteAdresses(ligne, longueur)) {
          ligneNom = pos;
          debut = static_cast<const char *>(std::memchr(ligne, ':', size_t(longueur))) - octets + 1;
          deuxPoints = std::count(octets + debut, octets + fin, ':');
        }
      }
    }
    pos = fin;
  }
  clore(taille);
  if (bornes) *bornes = changes;
  return r;
}

QByteArray BornerParties(const QByteArray &mime, bool *coupe) {
  if (coupe) *coupe = false;
  // The boundaries the mail declares ("boundary=", any case, quoted or not).
  QSet<QByteArray> limites;
  for (const char *motif : {"oundary", "OUNDARY"}) {
    for (qsizetype i = mime.indexOf(motif, 1); i > 0; i = mime.indexOf(motif, i + 7)) {
      if (qstrnicmp(mime.constData() + i - 1, "boundary", 8) != 0) continue;
      qsizetype j = i + 7;
      while (j < mime.size() && (mime.at(j) == ' ' || mime.at(j) == '\t')) ++j;
      if (j >= mime.size() || mime.at(j) != '=') continue;
      ++j;
      while (j < mime.size() && (mime.at(j) == ' ' || mime.at(j) == '\t')) ++j;
      qsizetype fin = j;
      if (j < mime.size() && mime.at(j) == '"') {
        fin = mime.indexOf('"', ++j);
        if (fin < 0 || fin - j > 200) continue;
      } else {
        while (fin < mime.size() && fin - j <= 200 && !strchr(" \t\r\n;", mime.at(fin))) ++fin;
      }
      if (fin > j) limites.insert(mime.mid(j, fin - j));
    }
  }
  if (limites.isEmpty()) return mime;
  const char *octets = mime.constData();
  const qsizetype taille = mime.size();
  int parties = 0;
  for (qsizetype pos = 0; pos < taille;) {
    const char *nl =
        static_cast<const char *>(std::memchr(octets + pos, '\n', size_t(taille - pos)));
    const qsizetype fin = nl ? nl - octets + 1 : taille;
    if (fin - pos > 2 && octets[pos] == '-' && octets[pos + 1] == '-') {
      qsizetype f = fin;
      while (f > pos + 2 && strchr(" \t\r\n", octets[f - 1])) --f;
      const QByteArray nom = mime.mid(pos + 2, f - pos - 2);
      const bool fermeture = nom.endsWith("--") && limites.contains(nom.chopped(2));
      if (!fermeture && limites.contains(nom) && ++parties > kPartiesMax) {
        Systeme::LogError(QStringLiteral("LectureMail"), 0,
                          QStringLiteral("Mail de plus de %1 parties MIME : les suivantes ne "
                                         "sont pas lues")
                              .arg(kPartiesMax));
        if (coupe) *coupe = true;
        return mime.left(pos) + "--" + nom + "--\r\n";
      }
    }
    pos = fin;
  }
  return mime;
}

qsizetype DebutEntetes(const QByteArray &mime) {
  qsizetype blancs = 0;
  while (blancs < mime.size()) {
    if (mime.at(blancs) == ' ' || mime.at(blancs) == '\t' || mime.at(blancs) == '\r' ||
        mime.at(blancs) == '\n')
      ++blancs;
    else if (mime.mid(blancs, 3) == "\xEF\xBB\xBF")
      blancs += 3;
    else
      break;
  }
  return blancs;
}

QByteArray BlocEntetes(const QByteArray &mime) {
  const qsizetype debut = DebutEntetes(mime);
  const qsizetype fin1 = mime.indexOf("\n\n", debut);
  const qsizetype fin2 = mime.indexOf("\n\r\n", debut);
  qsizetype fin = fin1;
  if (fin2 >= 0 && (fin < 0 || fin2 < fin)) fin = fin2;
  return fin < 0 ? mime.mid(debut) : mime.mid(debut, fin + 1 - debut);
}

GMimeMessage *Analyser(const QByteArray &mime) {
  GMimeParserOptions *options = lectureMime_options();
  const qsizetype blancs = DebutEntetes(mime);
  QByteArray source = BornerEntetesAdresses(BornerParties(blancs > 0 ? mime.mid(blancs) : mime));
  lectureMime_retenirJeux(source);
  // A header block alone must still end its headers for the parser.
  if (!source.contains("\n\n") && !source.contains("\n\r\n")) source += "\r\n";
  GMimeStream *flux = g_mime_stream_mem_new_with_buffer(source.constData(), size_t(source.size()));
  GMimeParser *analyseur = g_mime_parser_new_with_stream(flux);
  GMimeMessage *message = g_mime_parser_construct_message(analyseur, options);
  g_object_unref(analyseur);
  g_object_unref(flux);
  return message;
}

void Liberer(GMimeMessage *message) {
  if (message) g_object_unref(message);
}

QString DecoderTexte(const QByteArray &octets, const QByteArray &charsetDeclare) {
  QByteArray charset = charsetDeclare.trimmed().toLower();
  if (charset.size() >= 2 && (charset.startsWith('"') || charset.startsWith('\'')))
    charset = charset.mid(1, charset.size() - 2).trimmed();
  const bool declareUtf8 = charset == "utf-8" || charset == "utf8";
  if (charset.isEmpty() || declareUtf8 || charset == "us-ascii" || charset == "ascii" ||
      charset == "ansi_x3.4-1968") {
    if (const auto t = lectureMime_utf8Valide(octets, declareUtf8)) return *t;
    return lectureMime_windows1252(octets);
  }
  // A text declared in an 8-bit charset whose bytes are valid UTF-8 was written in UTF-8.
  const bool large = charset.startsWith("utf-16") || charset.startsWith("utf-32") ||
                     charset.startsWith("ucs-") || charset.startsWith("utf-7");
  if (!large)
    if (const auto t = lectureMime_utf8Certain(octets)) return *t;
  if (charset == "iso-8859-1" || charset == "iso8859-1" || charset == "iso_8859-1" ||
      charset == "latin1" || charset == "latin-1" || charset == "l1" || charset == "windows-1252" ||
      charset == "cp1252" || charset == "x-cp1252")
    return lectureMime_windows1252(octets);  // Latin-1 senders mean Windows-1252
  const QByteArray nom = lectureMime_nomIconv(charset);
  if (!nom.isEmpty())
    if (const auto t = lectureMime_iconv(octets, nom)) return *t;
  // An unknown charset: read as an undeclared one.
  return DecoderTexte(octets, QByteArray());
}

QByteArray ContenuDePartie(GMimePart *part) {
  GMimeDataWrapper *donnees = g_mime_part_get_content(part);
  if (!donnees) return {};
  GMimeStream *flux = g_mime_stream_mem_new();
  g_mime_data_wrapper_write_to_stream(donnees, flux);
  GByteArray *octets = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(flux));
  QByteArray r(reinterpret_cast<const char *>(octets->data), qsizetype(octets->len));
  g_object_unref(flux);
  return r;
}

QString TexteDePartie(GMimePart *part) {
  const TypePartie t = lectureMime_type(GMIME_OBJECT(part));
  const QByteArray octets = ContenuDePartie(part);
  if (t.sousType != "html" ||
      (!t.charset.isEmpty() && !lectureMime_nomIconv(t.charset.toLower()).isEmpty()))
    return DecoderTexte(octets, t.charset);
  // An HTML body without a charset known: valid UTF-8 read as it is (the text of the check
  // itself), other bytes by the page's <meta> charset.
  if (auto texte = lectureMime_utf8Valide(octets, false)) return *texte;
  return DecoderTexte(octets, lectureMime_charsetMeta(octets));
}

Structure Parcourir(GMimeMessage *message) {
  Structure s;
  GMimeObject *racine = message ? g_mime_message_get_mime_part(message) : nullptr;
  if (!racine) return s;
  struct Noeud {
    GMimeObject *parent, *objet;
  };
  struct Feuille {
    GMimeObject *parent;
    GMimePart *part;
    TypePartie type;
  };
  QList<Feuille> feuilles;
  QList<Piece> messages;  // forwarded mails, with the position of the leaf they come before
  QList<qsizetype> rangsMessages;
  // Depth first, in the mail's order, without recursion (GMime nests up to 1,024 levels).
  QList<Noeud> pile{{nullptr, racine}};
  while (!pile.isEmpty()) {
    const Noeud n = pile.takeLast();
    if (GMIME_IS_MULTIPART(n.objet)) {
      GMimeMultipart *mp = GMIME_MULTIPART(n.objet);
      for (int i = g_mime_multipart_get_count(mp) - 1; i >= 0; --i)
        pile.append(Noeud{n.objet, g_mime_multipart_get_part(mp, i)});
    } else if (GMIME_IS_MESSAGE_PART(n.objet)) {
      messages.append(Piece{n.parent, n.objet, lectureMime_nomEml(n.objet)});
      rangsMessages.append(feuilles.size());
    } else if (GMIME_IS_PART(n.objet)) {
      feuilles.append(Feuille{n.parent, GMIME_PART(n.objet), lectureMime_type(n.objet)});
    }
  }
  // The bodies: the first plain and HTML parts not marked as attachments, unnamed or first.
  QList<bool> corps(feuilles.size(), false);
  for (qsizetype i = 0; i < feuilles.size(); ++i) {
    const Feuille &f = feuilles.at(i);
    if (f.type.type != "text" || lectureMime_marqueePiece(GMIME_OBJECT(f.part))) continue;
    const bool premiere = i == 0 && (rangsMessages.isEmpty() || rangsMessages.first() > 0);
    if (!f.type.nom.isEmpty() && !premiere) continue;
    if (f.type.sousType == "plain" && !s.texte) {
      s.texte = f.part;
      corps[i] = true;
    } else if (f.type.sousType == "html" && !s.html) {
      s.html = f.part;
      corps[i] = true;
    }
  }
  if (s.html) s.texteHtml = TexteDePartie(s.html);
  const QSet<QString> montres = s.html ? lectureMime_cids(s.texteHtml) : QSet<QString>();
  qsizetype prochainMessage = 0;
  for (qsizetype i = 0; i <= feuilles.size(); ++i) {
    while (prochainMessage < messages.size() && rangsMessages.at(prochainMessage) == i)
      s.pieces.append(messages.at(prochainMessage++));
    if (i == feuilles.size()) break;
    if (corps.at(i)) continue;
    const Feuille &f = feuilles.at(i);
    GMimeObject *objet = GMIME_OBJECT(f.part);
    if (f.type.type == "message" &&
        (f.type.sousType == "rfc822" || f.type.sousType == "global" || f.type.sousType == "news")) {
      s.pieces.append(Piece{f.parent, objet, lectureMime_nomEml(objet)});
      continue;
    }
    if (f.type.type == "message") {  // reports, headers, external bodies: no documents
      if (f.type.sousType == "delivery-status" || f.type.sousType == "global-delivery-status")
        s.rapports.append(f.part);
      continue;
    }
    const bool marquee = lectureMime_marqueePiece(objet);
    const QString cid = lectureMime_utf8(g_mime_object_get_content_id(objet)).trimmed();
    if (!marquee && !cid.isEmpty() && montres.contains(cid.toLower())) {
      s.lies.append(f.part);  // a picture of the HTML body
      continue;
    }
    if (marquee || !f.type.nom.isEmpty()) {
      s.pieces.append(
          {f.parent, objet, f.type.nom.isEmpty() ? lectureMime_nomParDefaut(f.type) : f.type.nom});
    } else if (!cid.isEmpty()) {
      s.lies.append(f.part);
    }
  }
  return s;
}

QByteArray ContenuPiece(const Piece &piece) {
  if (!piece.objet) return {};
  if (GMIME_IS_PART(piece.objet)) return ContenuDePartie(GMIME_PART(piece.objet));
  GMimeMessage *m = GMIME_IS_MESSAGE_PART(piece.objet)
                        ? g_mime_message_part_get_message(GMIME_MESSAGE_PART(piece.objet))
                        : nullptr;
  if (!m) return {};
  GMimeStream *flux = g_mime_stream_mem_new();
  g_mime_object_write_to_stream(GMIME_OBJECT(m), nullptr, flux);
  GByteArray *octets = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(flux));
  QByteArray r(reinterpret_cast<const char *>(octets->data), qsizetype(octets->len));
  g_object_unref(flux);
  return r;
}

void FixerNomPiece(Piece &piece, const QString &nom) {
  if (!piece.objet) return;
  const QByteArray n = nom.toUtf8();
  if (GMIME_IS_PART(piece.objet))
    g_mime_part_set_filename(GMIME_PART(piece.objet), n.constData());
  else
    g_mime_object_set_content_disposition_parameter(piece.objet, "filename", n.constData());
  piece.nom = nom;
}

QDateTime DateMail(GMimeMessage *message, QString *texte) {
  if (texte) texte->clear();
  if (!message) return {};
  GMimeObject *objet = GMIME_OBJECT(message);
  const char *date = g_mime_object_get_header(objet, "Date");
  QDateTime r = lectureMime_date(date);
  const char *source = date;
  if (!r.isValid()) {
    const char *recu = g_mime_object_get_header(objet, "Received");
    const char *pv = recu ? strrchr(recu, ';') : nullptr;
    if (pv && (r = lectureMime_date(pv + 1)).isValid()) source = pv + 1;
  }
  // The text a date was read from; else the Date text that did not read.
  if (texte && source) *texte = QString::fromUtf8(source).trimmed();
  return r;
}

QDateTime LireDate(const QByteArray &texte) {
  if (texte.trimmed().isEmpty()) return {};
  lectureMime_initialiser();
  return lectureMime_date(texte.constData());
}

QString SujetMail(GMimeMessage *message) {
  if (!message) return {};
  QByteArray brut;  // the raw value; stays null when the mail has no Subject
  const QByteArray jeu = lectureMime_jeuEntete(message, "Subject", &brut);
  return brut.isNull() ? QString() : lectureMime_texteEntete(brut, jeu);
}

Expediteur ExpediteurMail(GMimeMessage *message) {
  if (!message) return {};
  QByteArray brut;
  const QByteArray jeu = lectureMime_jeuEntete(message, "From", &brut);
  if (!jeu.isEmpty()) {
    // Raw 8-bit name: read again in the charset of the mail's text.
    const OptionsJeu o(jeu);
    InternetAddressList *liste =
        internet_address_list_parse(o.options, BornerValeurAdresses(brut).constData());
    const Expediteur e = lectureMime_premierExpediteur(liste);
    if (liste) g_object_unref(liste);
    if (!e.adresse.isEmpty()) return e;
  }
  const Expediteur e = lectureMime_premierExpediteur(g_mime_message_get_from(message));
  if (!e.adresse.isEmpty()) return e;
  // `brut` holds the From header's raw value (null when the mail has none).
  return brut.isNull() ? Expediteur{} : lectureMime_expediteurTexte(brut.simplified());
}

Expediteur AnalyserExpediteur(const QByteArray &valeur) {
  Expediteur e;
  if (valeur.trimmed().isEmpty()) return e;
  const QByteArray borne = BornerValeurAdresses(valeur);
  InternetAddressList *liste =
      internet_address_list_parse(lectureMime_options(), borne.constData());
  e = lectureMime_premierExpediteur(liste);
  if (liste) g_object_unref(liste);
  if (e.adresse.isEmpty()) return lectureMime_expediteurTexte(borne.simplified());
  return e;
}

namespace {
void lectureMime_aplatirAdresses(InternetAddressList *liste, QStringList *sortie) {
  for (int i = 0; liste && i < internet_address_list_length(liste); ++i) {
    InternetAddress *a = internet_address_list_get_address(liste, i);
    if (INTERNET_ADDRESS_IS_MAILBOX(a))
      sortie->append(
          lectureMime_utf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)))
              .trimmed());
    else if (INTERNET_ADDRESS_IS_GROUP(a))
      lectureMime_aplatirAdresses(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(a)),
                                  sortie);
  }
}
}  // namespace

QStringList AdressesMail(GMimeMessage *message, bool copies) {
  QStringList r;
  if (message)
    lectureMime_aplatirAdresses(
        g_mime_message_get_addresses(message,
                                     copies ? GMIME_ADDRESS_TYPE_CC : GMIME_ADDRESS_TYPE_TO),
        &r);
  return r;
}

}  // namespace LectureMail
