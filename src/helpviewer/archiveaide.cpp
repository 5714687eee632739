// clang-format off
// GMime pulls in GLib headers with a struct member named "signals", a keyword macro
// of Qt: it must come before any Qt header.
#include <gmime/gmime.h>
#include "archiveaide.h"
// clang-format on

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <algorithm>
#include <vector>

namespace {

// Counted in UTF-16 units, as QString::size() does. Two long names cut here can become equal;
// ouvrir then gives the later one a numbered name.
constexpr int kLongueurSegmentMax = 100;
constexpr int kProfondeurMax = 8;

// One leaf of the MIME tree. It holds its own copies of text and bytes, so it stays usable after
// ouvrir releases the GMime message; chemin stays empty until ouvrir assigns the paths.
struct Partie {
  QString type;     // "text/html"
  QString adresse;  // Content-Location, as written
  QString cid;      // Content-ID without its angle brackets
  QByteArray contenu;
  QString chemin;  // relative path in the unpacked folder
};

QString texteGMime(const char *s) {
  return s ? QString::fromUtf8(s).trimmed() : QString();
}

// Writing the wrapper to a memory stream undoes the transfer encoding (base64, quoted-printable),
// so the result is the file's real bytes. A part without content gives an empty array.
QByteArray contenuDecode(GMimePart *part) {
  GMimeDataWrapper *donnees = g_mime_part_get_content(part);
  if (!donnees) return {};
  GMimeStream *flux = g_mime_stream_mem_new();
  g_mime_data_wrapper_write_to_stream(donnees, flux);
  GByteArray *octets = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(flux));
  // The byte array belongs to the stream, so the bytes are copied before the stream is released.
  QByteArray resultat(reinterpret_cast<const char *>(octets->data), int(octets->len));
  g_object_unref(flux);
  return resultat;
}

// Leaves of the MIME tree in document order; the part named by a multipart/related
// "start" parameter comes first, as it is the page to show.
void collecter(GMimeObject *objet, std::vector<Partie> &parties) {
  if (GMIME_IS_MULTIPART(objet)) {
    GMimeMultipart *multi = GMIME_MULTIPART(objet);
    const QString debut = texteGMime(
        g_mime_content_type_get_parameter(g_mime_object_get_content_type(objet), "start"));
    // Marks where this multipart's own leaves begin, so that the search and the rotation below
    // leave alone the parts collected earlier by an enclosing multipart.
    const size_t premier = parties.size();
    const int n = g_mime_multipart_get_count(multi);
    for (int i = 0; i < n; ++i) collecter(g_mime_multipart_get_part(multi, i), parties);
    if (!debut.isEmpty()) {
      QString cid = debut;
      // The parameter is usually written "<id>", while Partie::cid has no brackets; both must have
      // the same form to compare equal.
      if (cid.startsWith(u'<') && cid.endsWith(u'>')) cid = cid.mid(1, cid.size() - 2);
      auto it = std::find_if(parties.begin() + premier, parties.end(),
                             [&](const Partie &p) { return p.cid == cid; });
      // Moves the start part to the front and keeps the others in order: A, B, C with start C
      // becomes C, A, B. With no match the document order stands.
      if (it != parties.end()) std::rotate(parties.begin() + premier, it, it + 1);
    }
    return;
  }
  // An enclosed message is opened and its own tree is collected in the same way.
  if (GMIME_IS_MESSAGE_PART(objet)) {
    GMimeMessage *message = g_mime_message_part_get_message(GMIME_MESSAGE_PART(objet));
    if (message && g_mime_message_get_mime_part(message))
      collecter(g_mime_message_get_mime_part(message), parties);
    return;
  }
  if (!GMIME_IS_PART(objet)) return;
  Partie p;
  GMimeContentType *type = g_mime_object_get_content_type(objet);
  if (type) {
    // The returned string is newly allocated and must be freed here, unlike the header strings
    // read below, which stay owned by the object.
    gchar *t = g_mime_content_type_get_mime_type(type);
    p.type = QString::fromUtf8(t).toLower();
    g_free(t);
  }
  p.adresse = texteGMime(g_mime_object_get_header(objet, "Content-Location"));
  p.cid = texteGMime(g_mime_object_get_content_id(objet));
  p.contenu = contenuDecode(GMIME_PART(objet));
  parties.push_back(std::move(p));
}

// One path segment taken from outside: no separators, no control characters, bounded.
QString nettoyerSegment(const QString &segment) {
  QString s;
  for (QChar c : segment) {
    if (c.category() == QChar::Other_Control || c == u'\\' || c == u'/' || c == u':') continue;
    s += c;
  }
  s = s.trimmed();
  if (s.size() > kLongueurSegmentMax) s.truncate(kLongueurSegmentMax);
  return s;
}

// Only these types go through reecrire; other parts are written byte for byte, since a chance
// match inside a picture would damage it.
bool estTexteAReecrire(const QString &type) {
  return type == QLatin1String("text/html") || type == QLatin1String("text/css") ||
         type == QLatin1String("application/xhtml+xml") || type == QLatin1String("image/svg+xml");
}

bool finDeReference(char c) {
  return c == '"' || c == '\'' || c == ')' || c == '#' || c == '?' || c == '<' || c == '>' ||
         c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Absolute addresses and "cid:" references to parts of the archive become paths
// relative to the page that holds them, so that they resolve in the unpacked folder.
QByteArray reecrire(const QByteArray &texte, const QString &cheminPage,
                    const std::vector<std::pair<QByteArray, QString>> &renvois) {
  // "/r/" is an invented root that serves only to compute relative paths; nothing is read there.
  // For page "a/b.html" the folder is "/r/a", and target "img/c.png" becomes "../img/c.png".
  const QDir dossierPage = QDir(QStringLiteral("/r/") + cheminPage + QStringLiteral("/.."));
  QByteArray sortie;
  sortie.reserve(texte.size());
  qsizetype i = 0;
  while (i < texte.size()) {
    bool remplace = false;
    for (const auto &[aiguille, cible] : renvois) {
      if (texte.size() - i < aiguille.size()) continue;
      if (qstrnicmp(texte.constData() + i, aiguille.constData(), aiguille.size()) != 0) continue;
      const qsizetype fin = i + aiguille.size();
      if (fin < texte.size() && !finDeReference(texte.at(fin))) continue;
      const QString relatif = dossierPage.relativeFilePath(QStringLiteral("/r/") + cible);
      // Encoded because the path lands inside a URL: a space becomes "%20" and a "#" in a file
      // name is not taken for a fragment. The slashes are kept.
      sortie += QUrl::toPercentEncoding(relatif, "/");
      // Copying resumes at the character after the address, so a fragment such as "#top" is kept.
      i = fin;
      remplace = true;
      break;
    }
    if (!remplace) sortie += texte.at(i++);
  }
  return sortie;
}

}  // namespace

QString ArchiveAide::dossier() const {
  return m_dossier ? m_dossier->path() : QString();
}

QString ArchiveAide::cheminRelatif(const QString &adresse, const QString &adresseBase) {
  const QUrl base(adresseBase);
  QUrl url(adresse);
  if (!url.isValid() || !base.isValid()) return {};
  if (url.isRelative()) url = base.resolved(url);
  if (url.scheme().compare(base.scheme(), Qt::CaseInsensitive) != 0 ||
      url.authority().compare(base.authority(), Qt::CaseInsensitive) != 0)
    return {};
  // Decoded before the split, so that an encoded slash or dot is judged by the segment tests below
  // as the character it stands for.
  const QString cheminBase = base.path(QUrl::FullyDecoded);
  const QString dossierBase = cheminBase.left(cheminBase.lastIndexOf(u'/') + 1);
  const QString chemin = url.path(QUrl::FullyDecoded);
  if (dossierBase.isEmpty() || !chemin.startsWith(dossierBase)) return {};
  QStringList segments;
  for (const QString &brut : chemin.mid(dossierBase.size()).split(u'/')) {
    if (brut.isEmpty() || brut == QLatin1String(".")) continue;
    if (brut == QLatin1String("..")) return {};
    const QString s = nettoyerSegment(brut);
    // Tested a second time because cleaning can produce these names from a segment that passed the
    // first test.
    if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String("..")) return {};
    segments << s;
  }
  if (segments.isEmpty() || segments.size() > kProfondeurMax) return {};
  return segments.join(u'/');
}

bool ArchiveAide::ouvrir(const QString &chemin, const QString &dossierParent) {
  // Dropping the QTemporaryDir deletes the earlier folder from disk. All results are cleared with
  // it, so a failed call leaves no page from the previous archive.
  m_dossier.reset();
  m_pagePrincipale.clear();
  m_fichiers.clear();
  m_erreur.clear();

  QFile fichier(chemin);
  if (!fichier.exists()) {
    m_erreur = QStringLiteral("Le fichier d'aide %1 est introuvable.").arg(chemin);
    return false;
  }
  if (!fichier.open(QIODevice::ReadOnly)) {
    m_erreur = QStringLiteral("Le fichier d'aide %1 ne peut pas être lu.").arg(chemin);
    return false;
  }
  const QByteArray octets = fichier.readAll();
  fichier.close();

  g_mime_init();
  std::vector<Partie> parties;
  GMimeStream *flux = g_mime_stream_mem_new_with_buffer(octets.constData(), size_t(octets.size()));
  GMimeParser *analyseur = g_mime_parser_new_with_stream(flux);
  GMimeMessage *message = g_mime_parser_construct_message(analyseur, nullptr);
  if (message && g_mime_message_get_mime_part(message))
    collecter(g_mime_message_get_mime_part(message), parties);
  if (message) g_object_unref(message);
  g_object_unref(analyseur);
  g_object_unref(flux);

  // collecter has put the page to show in front, so testing the first part is enough. An
  // unreadable message leaves the list empty and ends here too.
  if (parties.empty() || !parties.front().type.startsWith(QLatin1String("text/html"))) {
    m_erreur =
        QStringLiteral("Le fichier d'aide %1 n'est pas une archive de pages web.").arg(chemin);
    return false;
  }

  // Paths: below the first page's folder as addressed, else a name of our own.
  const QString base = parties.front().adresse;
  QMimeDatabase types;
  QSet<QString> pris;
  int numero = 0;
  for (size_t i = 0; i < parties.size(); ++i) {
    Partie &p = parties[i];
    QString c = p.adresse.isEmpty() ? QString() : cheminRelatif(p.adresse, base);
    if (c.isEmpty() && i == 0) c = QStringLiteral("index.html");
    // Names are compared in lower case because "A.png" and "a.png" are the same file on some file
    // systems. The later part gets a numbered name, such as "ressource-1.png".
    if (c.isEmpty() || pris.contains(c.toLower())) {
      QString suffixe = types.mimeTypeForName(p.type).preferredSuffix();
      if (suffixe.isEmpty()) suffixe = QStringLiteral("bin");
      do {
        c = QStringLiteral("ressource-%1.%2").arg(++numero).arg(suffixe);
      } while (pris.contains(c));
    }
    pris.insert(c.toLower());
    p.chemin = c;
  }

  std::vector<std::pair<QByteArray, QString>> renvois;
  for (const Partie &p : parties) {
    // Relative addresses are left out: one as short as "a" would match ordinary words in the text.
    if (!p.adresse.isEmpty() && !QUrl(p.adresse).isRelative())
      renvois.emplace_back(p.adresse.toUtf8(), p.chemin);
    if (!p.cid.isEmpty()) renvois.emplace_back("cid:" + p.cid.toUtf8(), p.chemin);
  }
  std::sort(renvois.begin(), renvois.end(),
            [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });

  QString parent = dossierParent;
  if (parent.isEmpty()) parent = qEnvironmentVariable("TAMSROW_TEMP");
  if (parent.isEmpty() || !QDir().mkpath(parent)) parent = QDir::tempPath();
  auto dossier = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/kestrine-aide-XXXXXX"));
  if (!dossier->isValid()) {
    m_erreur =
        QStringLiteral("Impossible de créer le dossier temporaire de l'aide dans %1.").arg(parent);
    return false;
  }
  // Cleaned in the same way as each target below, so that the prefix test compares like with like.
  const QString racine = QDir::cleanPath(dossier->path());
  for (const Partie &p : parties) {
    const QString cible = QDir::cleanPath(racine + u'/' + p.chemin);
    // The slash matters: without it a sibling folder whose name merely begins like this one would
    // pass.
    if (!cible.startsWith(racine + u'/')) continue;
    QDir().mkpath(QFileInfo(cible).path());
    QFile sortie(cible);
    const QByteArray contenu =
        estTexteAReecrire(p.type) ? reecrire(p.contenu, p.chemin, renvois) : p.contenu;
    if (!sortie.open(QIODevice::WriteOnly) || sortie.write(contenu) != contenu.size()) {
      m_erreur = QStringLiteral("Impossible d'écrire le fichier %1.").arg(cible);
      // The folder is still owned by the local pointer, so returning here also removes the files
      // already written.
      return false;
    }
    m_fichiers << p.chemin;
  }
  // Handed over only when every part has been dealt with, so dossier() never names a half-filled
  // folder.
  m_dossier = std::move(dossier);
  m_pagePrincipale = racine + u'/' + parties.front().chemin;
  return true;
}
