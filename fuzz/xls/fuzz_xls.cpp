// The binary workbook reader (compound file, BIFF2 to BIFF8 records) on any bytes, given as
// the file the list import would open.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

#include "imports/classeur.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille) {
  static const QString chemin = QDir::tempPath() + QStringLiteral("/fuzz_xls_%1.xls").arg(getpid());
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  f.write(reinterpret_cast<const char *>(donnees), qint64(taille));
  f.close();
  Classeur::Feuille feuille;
  QString erreur;
  if (Classeur::LirePremiereFeuille(chemin, feuille, &erreur)) {
    qsizetype caracteres = 0;
    for (const Classeur::Feuille::Valeur &v : feuille.valeurs()) caracteres += v.texte.size();
    feuille.cellule(1, 1);
    feuille.cellule(feuille.nombreLignes(), 1);
    (void)caracteres;
  }
  return 0;
}
