// The zip archives of word-processing documents (.docx, .odt, .sxw): reading their parts
// and leaving their pictures in the work folder, within the readers' limits.
#include "cvimport/lecturezip.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <algorithm>
#include <vector>

#include "common/chaines.h"
#include "cvimport/lecturefic.h"
#include "cvimport/lectureoutils.h"

namespace ModLectureFic {

using namespace Outils;

namespace Outils {

namespace {

QString nomPropreFichier(const QString &nom) {
  QString r;
  for (const QChar c : nom)
    if (c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'-') r += c;
  while (r.startsWith(u'.')) r.remove(0, 1);
  return r.left(120);
}

QString enMo(qint64 octets) {
  return QString::number(octets / (1024 * 1024)) + u" Mo"_qs;
}

// The unpacked size an entry declares; nullopt when it declares none.
std::optional<qint64> tailleDeclaree(zip_t *z, zip_uint64_t index) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
  return static_cast<qint64>(std::min<zip_uint64_t>(st.size, zip_uint64_t(1) << 62));
}

// The bytes of an entry of at most `limite` bytes: never more than the entry declares, so
// the memory is known before anything is unpacked. Nullopt when the entry is larger, or
// damaged (shorter than it declares).
std::optional<QByteArray> lireIndex(zip_t *z, zip_uint64_t index, qint64 limite) {
  const auto taille = tailleDeclaree(z, index);
  if (!taille || *taille > limite) return std::nullopt;
  zip_file_t *f = zip_fopen_index(z, index, 0);
  if (!f) return std::nullopt;
  QByteArray octets(static_cast<qsizetype>(*taille), Qt::Uninitialized);
  qint64 lus = 0;
  while (lus < *taille) {
    const zip_int64_t n =
        zip_fread(f, octets.data() + lus, static_cast<zip_uint64_t>(*taille - lus));
    if (n <= 0) break;
    lus += n;
  }
  zip_fclose(f);
  if (lus != *taille) return std::nullopt;
  return octets;
}

}  // namespace

ArchiveZip::ArchiveZip(const QString &chemin) : m_nom(QFileInfo(chemin).fileName()) {
  const QFileInfo info(chemin);
  if (!info.isFile()) return;
  if (info.size() > Limites::kTailleArchive) {
    m_refusee = true;
    logRefus(m_nom, u"fichier de "_qs + enMo(info.size()) + u" (au plus "_qs +
                        enMo(Limites::kTailleArchive) + u")"_qs);
    return;
  }
  int erreur = 0;
  m_zip = zip_open(QFile::encodeName(chemin).constData(), ZIP_RDONLY, &erreur);
  verifier();
}

ArchiveZip::ArchiveZip(const QByteArray &octets, const QString &nom)
    : m_octets(octets), m_nom(nom) {
  if (m_octets.size() > Limites::kTailleArchive) {
    m_refusee = true;
    return;
  }
  zip_error_t erreur;
  zip_error_init(&erreur);
  zip_source_t *source = zip_source_buffer_create(
      m_octets.constData(), static_cast<zip_uint64_t>(m_octets.size()), 0, &erreur);
  if (source) {
    m_zip = zip_open_from_source(source, ZIP_RDONLY, &erreur);
    if (!m_zip) zip_source_free(source);
  }
  zip_error_fini(&erreur);
  verifier();
}

void ArchiveZip::verifier() {
  if (!m_zip) return;
  const zip_int64_t n = zip_get_num_entries(m_zip, 0);
  if (n > Limites::kEntreesArchive) {
    logRefus(m_nom, u"l'archive compte "_qs + QString::number(n) + u" entrées (au plus "_qs +
                        QString::number(Limites::kEntreesArchive) + u")"_qs);
    zip_discard(m_zip);
    m_zip = nullptr;
    m_refusee = true;
    return;
  }
  m_index.reserve(n);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char *brut = zip_get_name(m_zip, static_cast<zip_uint64_t>(i), 0);
    if (!brut) continue;
    const QByteArray cle = QByteArray(brut).toLower();
    if (!m_index.contains(cle)) m_index.insert(cle, static_cast<quint64>(i));
  }
}

qint64 ArchiveZip::index(const QString &nom) const {
  const auto it = m_index.constFind(nom.toUtf8().toLower());
  return it == m_index.cend() ? -1 : static_cast<qint64>(*it);
}

ArchiveZip::~ArchiveZip() {
  if (m_zip) zip_discard(m_zip);
}

bool ArchiveZip::contient(const QString &nom) const {
  return m_zip && index(nom) >= 0;
}

std::optional<QByteArray> ArchiveZip::lire(const QString &nom) const {
  if (!m_zip || m_refusee) return std::nullopt;
  const qint64 i = index(nom);
  if (i < 0) return std::nullopt;
  const auto taille = tailleDeclaree(m_zip, static_cast<zip_uint64_t>(i));
  if (!taille) return std::nullopt;
  if (*taille > Limites::kTaillePartie) {
    m_refusee = true;
    logRefus(m_nom, u"la partie "_qs + nom + u" fait "_qs + enMo(*taille) +
                        u" une fois décompressée (au plus "_qs + enMo(Limites::kTaillePartie) +
                        u")"_qs);
    return std::nullopt;
  }
  if (m_lus + *taille > Limites::kTaillePartiesLues) {
    m_refusee = true;
    logRefus(m_nom, u"ses parties dépassent "_qs + enMo(Limites::kTaillePartiesLues) +
                        u" une fois décompressées"_qs);
    return std::nullopt;
  }
  m_lus += *taille;
  return lireIndex(m_zip, static_cast<zip_uint64_t>(i), Limites::kTaillePartie);
}

int ArchiveZip::extraire(const QString &prefixe, const QString &dossier) const {
  if (!m_zip || m_refusee) return 0;
  // The entries to write and their files, checked against the limits before anything is
  // written: several entries may share one compressed record and each unpack in full.
  std::vector<std::pair<zip_uint64_t, QString>> aEcrire;
  qint64 total = 0;
  const zip_int64_t n = zip_get_num_entries(m_zip, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char *brut = zip_get_name(m_zip, static_cast<zip_uint64_t>(i), 0);
    if (!brut) continue;
    const QString nom = QString::fromUtf8(brut);
    if (!nom.startsWith(prefixe, Qt::CaseInsensitive) || nom.endsWith(u'/')) continue;
    // Only the entry's own base name, cleaned: nothing can land outside `dossier`.
    const QString fichier = nomPropreFichier(nom.section(u'/', -1));
    if (fichier.isEmpty()) continue;
    const auto taille = tailleDeclaree(m_zip, static_cast<zip_uint64_t>(i));
    if (!taille) continue;
    if (*taille > Limites::kTailleEntree) {
      logErreur(kProcLecture, 0,
                u"Document "_qs + m_nom + u" : l'image "_qs + fichier + u" fait "_qs +
                    enMo(*taille) + u" une fois décompressée (au plus "_qs +
                    enMo(Limites::kTailleEntree) + u") ; elle n'est pas extraite"_qs);
      continue;
    }
    total += *taille;
    if (total > Limites::kTailleImages) {
      logRefus(m_nom, u"ses images dépassent "_qs + enMo(Limites::kTailleImages) +
                          u" une fois décompressées ; aucune n'est extraite"_qs);
      return 0;
    }
    aEcrire.emplace_back(static_cast<zip_uint64_t>(i), fichier);
  }
  QDir().mkpath(dossier);
  int ecrits = 0;
  for (const auto &[index, fichier] : aEcrire) {
    const auto octets = lireIndex(m_zip, index, Limites::kTailleEntree);
    if (!octets) continue;
    QFile f(dossier + u'/' + fichier);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(*octets) == octets->size()) {
      ++ecrits;
    } else {
      // A picture written in part (disk full) is not left behind.
      f.close();
      f.remove();
    }
  }
  return ecrits;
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
void deposer(const ArchiveZip &archive, const QString &chemin, const QString &prefixe,
             const QString &dossier, QString &source) {
  viderDossier(dossier);
  source.clear();
  if (!archive.ouverte()) return;
  archive.extraire(prefixe, dossier);
  source = QFileInfo(chemin).absoluteFilePath();
}

}  // namespace

namespace Outils {

void deposerImagesDocx(const ArchiveZip &archive, const QString &chemin) {
  QMutexLocker verrou(&g_mutexImages);
  viderDossier(DossierTravail() + u"/dec/word"_qs);
  deposer(archive, chemin, u"word/media/"_qs, DossierImagesDocx(), g_sourceDocx);
}

void deposerImagesOdt(const ArchiveZip &archive, const QString &chemin) {
  QMutexLocker verrou(&g_mutexImages);
  deposer(archive, chemin, u"Pictures/"_qs, DossierImagesOdt(), g_sourceOdt);
}

}  // namespace Outils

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
  if (docx)
    deposerImagesDocx(archive, chemin);
  else
    deposerImagesOdt(archive, chemin);
  return archive.ouverte();
}

}  // namespace ModLectureFic
