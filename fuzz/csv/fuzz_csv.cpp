// The list import's reader on any bytes: the records with each usual separator, then the
// whole analysis of the window (preview, separator count, header, classification) on the
// same bytes saved as a file. Reading stays linear and bounded whatever the bytes.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

#include "imports/repriseliste.h"
#include "imports/repriselistecsv.h"

namespace {

const QString &dossier() {
  static const QString d = [] {
    const QString t = qEnvironmentVariable("TAMSROW_TEMP", QDir::tempPath());
    QDir().mkpath(t + QStringLiteral("/fuzz_csv"));
    return t + QStringLiteral("/fuzz_csv");
  }();
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  QByteArray octets(reinterpret_cast<const char *>(donnees), static_cast<qsizetype>(taille));
  static const QString separateurs[] = {QStringLiteral(";"), QStringLiteral(","),
                                        QStringLiteral("\t"), QStringLiteral("||"),
                                        QStringLiteral("\r\n")};
  const QString &separateur = separateurs[(taille / 4) % 5];
  {
    QBuffer b(&octets);
    b.open(QIODevice::ReadOnly);
    RepriseListe::TexteListe texte;
    if (texte.ouvrir(&b)) {
      RepriseListe::LecteurCsv lecteur(texte, separateur);
      RepriseListe::Enregistrement e;
      qint64 cellules = 0;
      while (lecteur.suivant(e)) {
        cellules += e.valeurs.size();
        if (e.brut.size() > RepriseListe::LecteurCsv::kMaxEnregistrement + 4) __builtin_trap();
      }
      if (cellules > 2 * qint64(taille) + 1) __builtin_trap();  // a cell, its separator
    }
  }
  // The analysis reads a file by its name: one input in four, so that the reader above gets
  // the most executions.
  if (taille % 4 != 0) return 0;
  const QString chemin = dossier() + QStringLiteral("/liste.csv");
  QFile::remove(dossier() + QStringLiteral("/liste-crlf.csv"));
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  f.write(octets);
  f.close();
  RepriseListe::EtatReprise e;
  RepriseListe::Initialiser(e, {});
  e.SepaCols.clear();
  e.Fic = chemin;
  RepriseListe::AnalyserFichier(e);
  return 0;
}
