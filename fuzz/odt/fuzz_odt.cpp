// The OpenDocument readers on any bytes: the in-process reader and the reading of a document
// the word processor converted. An input that begins like a zip archive is read as a whole
// document; any other holds the content part, then, after a line "====", the styles part.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

#include "../common/zipmemoire.h"
#include "cvimport/lecturedocuments.h"
#include "cvimport/lecturefic.h"
#include "cvimport/lecturezip.h"

using namespace ModLectureFic::Outils;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  const QByteArray octets(reinterpret_cast<const char *>(donnees), static_cast<qsizetype>(taille));
  QByteArray archive = octets;
  if (!octets.startsWith("PK")) {
    const qsizetype coupure = octets.indexOf("\n====\n");
    archive = zipEnMemoire({{"content.xml", coupure < 0 ? octets : octets.left(coupure)},
                            {"styles.xml", coupure < 0 ? QByteArray() : octets.mid(coupure + 6)}});
  }
  {
    ArchiveZip zip(archive, QStringLiteral("fuzz.odt"));
    Issue issue;
    nettoyerTexteLu(texteOdt(zip, issue));
  }
  // The converted document's reader takes a file (the work folder is a private temporary
  // folder in a fuzzing run).
  static const QString fichier =
      QDir::tempPath() + QStringLiteral("/fuzz-odt-%1.odt").arg(QCoreApplication::applicationPid());
  QFile f(fichier);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(archive) == archive.size()) {
    f.close();
    ModLectureFic::TexteDocumentConverti(fichier);
  }
  return 0;
}
