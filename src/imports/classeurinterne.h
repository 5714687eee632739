#pragma once
// The two workbook readers behind Classeur::LirePremiereFeuille.
#include <QByteArray>
#include <QString>

#include "imports/classeur.h"

namespace Classeur::Interne {

// Largest .xls read: the old format stops at 65,536 rows of 256 columns, far below this.
constexpr qint64 kTailleXlsMax = 512ll * 1024 * 1024;
// An .xlsx: entries of its archive, and bytes its parts may give once uncompressed (all
// parts read together).
constexpr qint64 kEntreesXlsxMax = 10'000;
// 256 MB hold far more than the cells one import may hold.
constexpr qint64 kOctetsXlsxMax = 256ll * 1024 * 1024;
// Nesting of the XML elements of a part (a sheet needs six).
constexpr int kProfondeurXmlMax = 256;

// The caller's progress callback and whether it asked to stop.
struct Suivi {
  const Avancement *avancement = nullptr;
  bool arrete = false;
  // Tells the share read; false once the caller asked to stop.
  bool avancer(int pourcent) {
    if (!arrete && avancement && *avancement && !(*avancement)(pourcent)) arrete = true;
    return !arrete;
  }
};

// A workbook of the old binary format: a compound file holding a BIFF5 or BIFF8 stream, or
// a bare BIFF2 to BIFF4 stream. `raison` says in French why it could not be read.
bool LireXls(const QString &chemin, Feuille &feuille, QString &raison, Suivi &suivi);
// Whether these first bytes start a bare BIFF2 to BIFF4 stream (its first record).
bool DebutBiff(const QByteArray &debut);
// A workbook of the XML format (zip archive).
bool LireXlsx(const QString &chemin, Feuille &feuille, QString &raison, Suivi &suivi);

// The code page a BIFF5 (or earlier) workbook names: the name of its decoder, and for a Mac
// code page no decoder of the system knows, the characters of its bytes 0x80 to 0xFF.
struct CodePage {
  QByteArray nom;
  const char16_t *table = nullptr;
};
CodePage CodePageBiff(int page);

// Why a workbook is refused when its cells or texts go past what one import may hold.
QString MessageHorsMesure();

// "_x000D_" and the like, by which the XML format writes characters XML cannot hold.
QString DecoderEchappements(const QString &texte);

}  // namespace Classeur::Interne
