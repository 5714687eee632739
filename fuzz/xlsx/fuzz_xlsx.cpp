// The XML workbook reader on any bytes. An input that starts like a zip archive is the file
// itself (archive, relationships, parts); any other is the XML of the parts that the reader
// parses, separated by NUL bytes (sheet, shared strings, styles, workbook), put into a
// workbook here, uncompressed, so that mutations reach the XML rather than the deflate data.
#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

#include "imports/classeur.h"

namespace {

const char kRelations[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/styles\" Target=\"styles.xml\"/></Relationships>";
const char kClasseur[] =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<workbookPr date1904=\"1\"/><sheets><sheet name=\"F\" sheetId=\"1\" r:id=\"rId1\"/>"
    "</sheets></workbook>";

bool ajouter(zip_t *z, const char *nom, const QByteArray &octets) {
  zip_source_t *s = zip_source_buffer(z, octets.constData(), zip_uint64_t(octets.size()), 0);
  if (!s) return false;
  const zip_int64_t i = zip_file_add(z, nom, s, ZIP_FL_OVERWRITE);
  if (i < 0) {
    zip_source_free(s);
    return false;
  }
  zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  static const QString chemin =
      QDir::tempPath() + QStringLiteral("/fuzz_xlsx_%1.xlsx").arg(getpid());
  const QByteArray entree(reinterpret_cast<const char *>(donnees), qsizetype(taille));
  if (entree.startsWith("PK\x03\x04")) {
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(entree);
    f.close();
  } else {
    const QList<QByteArray> parties = entree.split('\0');
    int rc = 0;
    zip_t *z = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &rc);
    if (!z) return 0;
    // The sources point into these arrays until the archive is written.
    const QByteArray classeur = parties.size() > 3 ? parties.at(3) : QByteArray(kClasseur);
    const QByteArray relations(kRelations);
    const bool ok = ajouter(z, "xl/workbook.xml", classeur) &&
                    ajouter(z, "xl/_rels/workbook.xml.rels", relations) &&
                    ajouter(z, "xl/worksheets/sheet1.xml", parties.value(0)) &&
                    (parties.size() < 2 || ajouter(z, "xl/sharedStrings.xml", parties.at(1))) &&
                    (parties.size() < 3 || ajouter(z, "xl/styles.xml", parties.at(2)));
    if (!ok || zip_close(z) != 0) {
      zip_discard(z);
      return 0;
    }
  }
  Classeur::Feuille feuille;
  QString erreur;
  if (Classeur::LirePremiereFeuille(chemin, feuille, &erreur)) {
    qsizetype caracteres = 0;
    for (const Classeur::Feuille::Valeur &v : feuille.valeurs()) caracteres += v.texte.size();
    feuille.cellule(1, 1);
    (void)caracteres;
  }
  return 0;
}
