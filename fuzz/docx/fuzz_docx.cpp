// The .docx reader on any bytes. An input that begins like a zip archive is read as a whole
// document; any other is the XML of the body, of a page header and of the footnotes of a
// document whose other parts are sound. The text then goes through the dispatcher's
// clean-up.
#include <cstddef>
#include <cstdint>

#include "../common/zipmemoire.h"
#include "cvimport/lecturedocuments.h"
#include "cvimport/lecturezip.h"

using namespace ModLectureFic::Outils;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  const QByteArray octets(reinterpret_cast<const char *>(donnees), static_cast<qsizetype>(taille));
  QByteArray archive = octets;
  if (!octets.startsWith("PK")) {
    static const QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
        "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
        "openxmlformats.org/officeDocument/2006/relationships/header\" Target=\"header1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/footnotes\" Target=\"footnotes.xml\"/></Relationships>";
    archive = zipEnMemoire({{"word/document.xml", octets},
                            {"word/_rels/document.xml.rels", rels},
                            {"word/header1.xml", octets},
                            {"word/footnotes.xml", octets}});
  }
  ArchiveZip zip(archive, QStringLiteral("fuzz.docx"));
  Issue issue;
  nettoyerTexteLu(texteDocx(zip, issue));
  return 0;
}
