// Readers of word-processing files that are zip archives of XML parts: .docx, .odt, .sxw.
#include "cvimport/lecturezip.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "common/chaines.h"
#include "common/encodage.h"
#include "cvimport/lecturefic.h"
#include "cvimport/lectureoutils.h"

namespace ModLectureFic {

using namespace Outils;

namespace Outils {

namespace {
// A CV part never comes near this; larger entries are refused rather than unpacked.
constexpr zip_uint64_t kTailleMaxEntree = 64 * 1024 * 1024;

QString nomPropreFichier(const QString &nom) {
  QString r;
  for (const QChar c : nom)
    if (c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'-') r += c;
  while (r.startsWith(u'.')) r.remove(0, 1);
  return r.left(120);
}
}  // namespace

ArchiveZip::ArchiveZip(const QString &chemin) {
  int erreur = 0;
  m_zip = zip_open(QFile::encodeName(chemin).constData(), ZIP_RDONLY, &erreur);
}

ArchiveZip::~ArchiveZip() {
  if (m_zip) zip_discard(m_zip);
}

static std::optional<QByteArray> lireIndex(zip_t *z, zip_uint64_t index) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
      st.size > kTailleMaxEntree)
    return std::nullopt;
  zip_file_t *f = zip_fopen_index(z, index, 0);
  if (!f) return std::nullopt;
  QByteArray octets(static_cast<qsizetype>(st.size), Qt::Uninitialized);
  zip_int64_t lus = 0;
  while (lus < static_cast<zip_int64_t>(st.size)) {
    const zip_int64_t n = zip_fread(f, octets.data() + lus, st.size - lus);
    if (n <= 0) break;
    lus += n;
  }
  zip_fclose(f);
  if (lus != static_cast<zip_int64_t>(st.size)) return std::nullopt;
  return octets;
}

std::optional<QByteArray> ArchiveZip::lire(const QString &nom) const {
  if (!m_zip) return std::nullopt;
  const zip_int64_t index = zip_name_locate(m_zip, nom.toUtf8().constData(), ZIP_FL_NOCASE);
  if (index < 0) return std::nullopt;
  return lireIndex(m_zip, static_cast<zip_uint64_t>(index));
}

int ArchiveZip::extraire(const QString &prefixe, const QString &dossier) const {
  if (!m_zip) return 0;
  QDir().mkpath(dossier);
  int n = 0;
  const zip_int64_t total = zip_get_num_entries(m_zip, 0);
  for (zip_int64_t i = 0; i < total; ++i) {
    const char *brut = zip_get_name(m_zip, static_cast<zip_uint64_t>(i), 0);
    if (!brut) continue;
    const QString nom = QString::fromUtf8(brut);
    if (!nom.startsWith(prefixe, Qt::CaseInsensitive) || nom.endsWith(u'/')) continue;
    // Only the entry's own base name, cleaned: nothing can land outside `dossier`.
    const QString fichier = nomPropreFichier(nom.section(u'/', -1));
    if (fichier.isEmpty()) continue;
    const auto octets = lireIndex(m_zip, static_cast<zip_uint64_t>(i));
    if (!octets) continue;
    QFile f(dossier + u'/' + fichier);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(*octets) == octets->size())
      ++n;
  }
  return n;
}

void viderDossier(const QString &dossier) {
  QDir d(dossier);
  if (!d.exists()) {
    QDir().mkpath(dossier);
    return;
  }
  for (const QString &f : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) d.remove(f);
}

}  // namespace Outils

namespace {

// The picture folders are per process; two readings in this process take turns on them.
QMutex g_mutexImages;
// The documents whose pictures lie in the two picture folders.
QString g_sourceDocx, g_sourceOdt;

// Empties the folder and extracts the document's pictures into it; records whose they are.
void deposerImages(const ArchiveZip &archive, const QString &chemin, const QString &prefixe,
                   const QString &dossier, QString &source) {
  viderDossier(dossier);
  source.clear();
  if (!archive.ouverte()) return;
  archive.extraire(prefixe, dossier);
  source = QFileInfo(chemin).absoluteFilePath();
}

bool estNomDebut(const char *nom, const char *debut) {
  return std::strncmp(nom, debut, std::strlen(debut)) == 0;
}

bool finitPar(const std::string &s, const char *fin) {
  const size_t n = std::strlen(fin);
  return s.size() >= n && s.compare(s.size() - n, n, fin) == 0;
}

// Walks the body in document order the way a scan of the raw XML would: every run's text
// is taken, and a line break separates two runs when a paragraph boundary, a tab or tab
// stop, a break or a further space attribute lies between them.
class ScanDocx {
 public:
  QString texte;

  void visiter(const pugi::xml_node &n) {
    if (n.type() != pugi::node_element) {
      for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) visiter(c);
      return;
    }
    const std::string nom = n.name();
    if (nom == "w:t" && estRun(n)) {
      if (m_runVu && m_coupure) texte += Outils::CRLF;
      const pugi::xml_node premier = n.first_child();
      if (premier && (premier.type() == pugi::node_pcdata || premier.type() == pugi::node_cdata))
        texte += QString::fromUtf8(premier.value());
      m_runVu = true;
      m_coupure = false;
      return;
    }
    const bool ferme = static_cast<bool>(n.first_child());  // not written self-closed
    const bool paragraphe = finitPar(nom, ":p") || finitPar(nom, ":h");
    const bool tab = nom.find(":tab") != std::string::npos;
    if (m_runVu && ((paragraphe && ferme && !n.first_attribute()) || tab ||
                    estNomDebut(nom.c_str(), "w:br") || espaceParticulier(n)))
      m_coupure = true;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) visiter(c);
    if (m_runVu && ferme && (paragraphe || tab)) m_coupure = true;
  }

 private:
  static bool estRun(const pugi::xml_node &n) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
      if (std::string(a.name()) != "xml:space" || std::string(a.value()) != "preserve")
        return false;
    return true;
  }
  static bool espaceParticulier(const pugi::xml_node &n) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
      if (std::string(a.name()) == "xml:space" && std::string(a.value()) != "preserve") return true;
    return false;
  }

  bool m_runVu = false;
  bool m_coupure = false;
};

}  // namespace

QString DocumentImagesDocx() {
  QMutexLocker verrou(&g_mutexImages);
  return g_sourceDocx;
}
QString DocumentImagesOdt() {
  QMutexLocker verrou(&g_mutexImages);
  return g_sourceOdt;
}

bool ExtraireImages(const QString &chemin) {
  const QString e = QFileInfo(chemin).suffix().toLower();
  const bool docx = e == u"docx";
  if (!docx && e != u"odt" && e != u"sxw") return false;
  ArchiveZip archive(chemin);
  QMutexLocker verrou(&g_mutexImages);
  if (docx)
    deposerImages(archive, chemin, u"word/media/"_qs, DossierImagesDocx(), g_sourceDocx);
  else
    deposerImages(archive, chemin, u"Pictures/"_qs, DossierImagesOdt(), g_sourceOdt);
  return archive.ouverte();
}

QString LireDocx(const QString &chemin) {
  const QFileInfo info(chemin);
  if (!info.isFile() || info.size() < 3000) return QString();
  ArchiveZip archive(chemin);
  if (!archive.ouverte()) return QString();
  {
    // Pictures are left for the candidate's photo; they belong to the last .docx read.
    QMutexLocker verrou(&g_mutexImages);
    viderDossier(DossierTravail() + u"/dec/word"_qs);
    deposerImages(archive, chemin, u"word/media/"_qs, DossierImagesDocx(), g_sourceDocx);
  }
  const auto xml = archive.lire(u"word/document.xml"_qs);
  if (!xml) return QString();
  pugi::xml_document doc;
  // A damaged part still gives what was parsed before the damage.
  doc.load_buffer(xml->constData(), static_cast<size_t>(xml->size()),
                  pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
  ScanDocx scan;
  scan.visiter(doc);
  QString t = scan.texte;
  for (int i = 0; i < 5; ++i) t.replace(u"\r\n\r\n"_qs, CRLF);

  t = decoderTexte(t);
  t.replace(QChar(0x00A0), u' ');
  t = TraitementChaines::CouperBlancs(t);
  t.replace(u"  "_qs, u" "_qs);
  if (t.startsWith(CRLF)) t.remove(0, 2);
  t.replace(u"\u00E2\u20AC\u00A9"_qs, u" "_qs);
  t.replace(u"&apos;"_qs, u"'"_qs);
  return t;
}

QString LireODT(const QString &chemin) {
  const QString chem = TraitementChaines::CouperBlancs(chemin);
  ArchiveZip archive(chem);
  QString contenu;
  {
    QMutexLocker verrou(&g_mutexImages);
    deposerImages(archive, chem, u"Pictures/"_qs, DossierImagesOdt(), g_sourceOdt);
  }
  if (archive.ouverte()) {
    const QString type = chemin.right(3).toUpper();
    if (type == u"SXW" || type == u"ODT") {
      if (const auto c = archive.lire(u"content.xml"_qs)) contenu = Systeme::DecoderOctets(*c);
      if (type == u"SXW")
        if (const auto st = archive.lire(u"styles.xml"_qs)) contenu += Systeme::DecoderOctets(*st);
    }
  }

  QString t = htmlVersTexte(contenu);
  t.replace(QChar(0x00A0), u' ');
  t.replace(u'|', u' ');
  if (t.size() >= 2 && t[0] == u'\n' && t[1] == u' ') t.remove(0, 2);
  t = TraitementChaines::CouperBlancs(t);
  for (int i = 0; i < 5; ++i) t.replace(u"\r\n\r\n"_qs, CRLF);
  while (!t.isEmpty() && t[0].unicode() < 65) t.remove(0, 1);
  if (t.isEmpty()) return QString();
  for (char16_t c = u'a'; c <= u'z'; ++c) t.replace(CRLF + QChar(c), QString(u' ') + QChar(c));
  return decoderTexte(t);
}

}  // namespace ModLectureFic
