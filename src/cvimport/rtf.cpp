// RTF files: the grammar reader of rtftexte.cpp over the file's bytes. A Word document
// saved under an .rtf name goes to the reader of its real kind.
#include "cvimport/rtf.h"

#include <QFile>
#include <stdexcept>

#include "common/journal.h"
#include "cvimport/lecturefic.h"

namespace ModLectureFic {

QString LireRTF(const QString &chemin) {
  QFile f(chemin);
  if (!f.exists()) return QString();
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("fichier RTF illisible");
  if (f.size() > kTailleMaxRTF)
    Systeme::LogError(QStringLiteral("LireRTF"), 0,
                      QStringLiteral("%1 : fichier de %2 octets, seuls les %3 premiers sont lus")
                          .arg(chemin)
                          .arg(f.size())
                          .arg(kTailleMaxRTF));
  // Read what is there: a buffer of the largest size would cost more than the reading.
  const QByteArray octets = f.read(qBound<qint64>(0, f.size(), kTailleMaxRTF));
  f.close();
  if (octets.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return LireDocWord(chemin);
  if (octets.startsWith("PK\x03\x04")) return LireDocx(chemin);
  return TexteRTF(octets);
}

}  // namespace ModLectureFic
