// The text of a Word 97-2003 document as its own structure tells it: the file information
// block of the "WordDocument" stream, the piece table in the table stream, and each piece's
// characters, one byte each (Windows-1252) or two (UTF-16).
#include <QFile>

#include "common/encodage.h"
#include "cvimport/fichiercomposite.h"
#include "cvimport/lecturefic.h"

namespace ModLectureFic {

namespace {

quint16 u16(const QByteArray &o, qsizetype p) {
  return quint16(uchar(o.at(p)) | (uchar(o.at(p + 1)) << 8));
}
quint32 u32(const QByteArray &o, qsizetype p) {
  return quint32(uchar(o.at(p))) | (quint32(uchar(o.at(p + 1))) << 8) |
         (quint32(uchar(o.at(p + 2))) << 16) | (quint32(uchar(o.at(p + 3))) << 24);
}

// A document larger than this is no CV: its text is not read this way.
constexpr qint64 kTailleMax = 64ll * 1024 * 1024;
// Characters read at most, far more than a CV holds.
constexpr quint32 kCaracteresMax = 2'000'000;

// The characters of the text, with Word's marks made into the ones the filter reads: the
// field codes dropped (what stands between a field's start and its separator), their
// results kept.
QString nettoyer(const QString &brut) {
  QString r;
  r.reserve(brut.size());
  int champs = 0;  // fields open
  int codes = 0;   // fields whose code is being read
  for (const QChar c : brut) {
    const char16_t u = c.unicode();
    if (u == 0x13) {  // field start: its code follows
      ++champs;
      ++codes;
      continue;
    }
    if (u == 0x14) {  // field separator: its result follows
      if (codes > 0) --codes;
      continue;
    }
    if (u == 0x15) {  // field end
      if (champs > 0) --champs;
      if (codes > champs) codes = champs;
      continue;
    }
    if (codes > 0) continue;
    switch (u) {
      case 0x0D:  // paragraph end
      case 0x0B:  // line break
      case 0x0C:  // page or section break
      case 0x07:  // end of a table cell or row
        r += QLatin1Char('\r');
        break;
      case 0x09:
        r += QLatin1Char('\t');
        break;
      case 0x1E:  // non-breaking hyphen
        r += QLatin1Char('-');
        break;
      case 0x1F:  // optional hyphen
      case 0x01:  // picture
      case 0x08:  // drawn object
      case 0x00:
        break;
      case 0xA0:
        r += QLatin1Char(' ');
        break;
      default:
        if (u >= 0x20 || u == 0x09) r += c;
        break;
    }
  }
  return r;
}

}  // namespace

std::optional<QString> TexteDocWord97(const QString &chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly) || f.size() > kTailleMax) return std::nullopt;
  return TexteDocWord97Octets(f.readAll());
}

std::optional<QString> TexteDocWord97Octets(const QByteArray &octets) {
  if (octets.size() < 512 || octets.size() > kTailleMax) return std::nullopt;
  FichierComposite c;
  QString raison;
  if (!c.ouvrir(reinterpret_cast<const uchar *>(octets.constData()), octets.size(), raison))
    return std::nullopt;
  QByteArray doc;
  bool tronque = false;
  if (!c.flux(QStringLiteral("WordDocument"), doc, tronque, raison) || doc.size() < 0x22)
    return std::nullopt;
  // The file information block: Word 97 and later (magic 0xA5EC, version 193 or more), not
  // encrypted.
  if (u16(doc, 0) != 0xA5EC || u16(doc, 2) < 193) return std::nullopt;
  const quint16 drapeaux = u16(doc, 0x0A);
  if (drapeaux & 0x0100) return std::nullopt;
  const QString nomTable =
      (drapeaux & 0x0200) ? QStringLiteral("1Table") : QStringLiteral("0Table");
  // Its parts are counted: 16-bit words, 32-bit words, then pairs of offset and length.
  qsizetype p = 0x20;
  const quint16 csw = u16(doc, p);
  p += 2 + 2 * qsizetype(csw);
  if (p + 2 > doc.size()) return std::nullopt;
  const quint16 cslw = u16(doc, p);
  p += 2 + 4 * qsizetype(cslw);
  if (p + 2 > doc.size()) return std::nullopt;
  const quint16 cbRgFcLcb = u16(doc, p);
  p += 2;
  // The piece table's place is the 34th pair.
  constexpr int kPaireClx = 33;
  if (cbRgFcLcb <= kPaireClx || p + 8 * (kPaireClx + 1) > doc.size()) return std::nullopt;
  const quint32 fcClx = u32(doc, p + 8 * kPaireClx);
  const quint32 lcbClx = u32(doc, p + 8 * kPaireClx + 4);
  QByteArray table;
  if (!c.flux(nomTable, table, tronque, raison) || lcbClx == 0 ||
      qint64(fcClx) + lcbClx > table.size())
    return std::nullopt;
  // The table: property runs (1, a 16-bit length, bytes) before the piece table (2, a 32-bit
  // length, the positions of the pieces then their descriptors).
  qsizetype q = fcClx;
  const qsizetype fin = qsizetype(fcClx) + lcbClx;
  while (q < fin && uchar(table.at(q)) == 1) {
    if (q + 3 > fin) return std::nullopt;
    q += 3 + qsizetype(u16(table, q + 1));
  }
  if (q + 5 > fin || uchar(table.at(q)) != 2) return std::nullopt;
  const quint32 lcb = u32(table, q + 1);
  q += 5;
  if (lcb < 16 || q + lcb > fin || (lcb - 4) % 12 != 0) return std::nullopt;
  const qsizetype pieces = qsizetype(lcb - 4) / 12;
  QString brut;
  for (qsizetype i = 0; i < pieces; ++i) {
    const quint32 cp0 = u32(table, q + 4 * i), cp1 = u32(table, q + 4 * (i + 1));
    if (cp1 <= cp0) continue;
    const quint32 n = std::min(cp1 - cp0, kCaracteresMax);
    const qsizetype pcd = q + 4 * (pieces + 1) + 8 * i;
    const quint32 fc = u32(table, pcd + 2);
    const bool compresse = fc & 0x40000000u;
    const qint64 debut = compresse ? qint64(fc & 0x3FFFFFFFu) / 2 : qint64(fc & 0x3FFFFFFFu);
    const qint64 longueur = compresse ? qint64(n) : 2 * qint64(n);
    if (debut < 0 || debut + longueur > doc.size()) return std::nullopt;
    if (compresse) {
      brut += Systeme::DepuisCp1252(doc.mid(debut, longueur));
    } else {
      const auto *d = reinterpret_cast<const uchar *>(doc.constData() + debut);
      QString morceau(qsizetype(n), Qt::Uninitialized);
      for (quint32 k = 0; k < n; ++k) morceau[k] = QChar(char16_t(d[2 * k] | (d[2 * k + 1] << 8)));
      brut += morceau;
    }
    if (quint32(brut.size()) >= kCaracteresMax) break;
  }
  return nettoyer(brut);
}

}  // namespace ModLectureFic
