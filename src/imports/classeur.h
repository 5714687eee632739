#pragma once
// Reading the first sheet of a workbook (.xls, .xlsx) as the raw values the list import
// works on: a number as plain text with "." (1500000, not 1,5E+06), a date cell as its
// serial number in the 1900 date system (also when the workbook counts from 1904), a
// formula as its last computed value, a boolean as 1 or 0, an error value (#N/A...) as an
// empty cell, a text as written.
//
// The readers are our own on the published formats (compound file and BIFF records for
// .xls, zip and streamed XML for .xlsx) so that every size they meet is checked: a workbook
// beyond the limits below is refused as a whole, with a French reason, rather than read
// in part.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace Classeur {

// The grid of a sheet: no workbook program goes past it.
constexpr int kLignesMax = 1048576;
constexpr int kColonnesMax = 16384;
// What one import may hold: cells with a value, and characters of text.
constexpr qsizetype kCellulesMax = 5'000'000;
constexpr qsizetype kCaracteresMax = 100'000'000;

// The filled cells of a sheet, stored apart from each other (a cell named at row 1,000,000
// costs one cell, not a million rows). Texts used by several cells (shared strings) are
// stored once.
class Feuille {
 public:
  // The raw value of cell (ligne, colonne), both counted from 1; "" beyond the data.
  QString cellule(int ligne, int colonne) const;
  // Rows that hold something (the last filled row).
  int nombreLignes() const { return m_derniereLigne; }
  qsizetype nombreCellules() const;
  struct Valeur {
    int ligne;
    int colonne;
    QString texte;
  };
  // Every filled cell, row by row.
  QList<Valeur> valeurs() const;

  // A value for a cell; "" leaves the cell empty. False (nothing stored) when the cell is
  // outside the grid or the sheet would go past what one import may hold.
  bool fixer(int ligne, int colonne, const QString &valeur);
  // The same for a number cell (TexteNombre): its text is the number, not what the user
  // typed (a postcode "06000" typed in it reads 6000), which estNombre tells.
  bool fixerNombre(int ligne, int colonne, const QString &valeur);
  // Whether cell (ligne, colonne) holds a number (fixerNombre), not a text.
  bool estNombre(int ligne, int colonne) const;

  // For the readers: a text kept once, then given to any number of cells (-1 when the
  // sheet would go past what one import may hold).
  int garderTexte(const QString &texte);
  bool fixerTexte(int ligne, int colonne, int texte);

 private:
  struct Cellule {
    qint32 ligne;
    qint32 colonne;
    qint32 texte;  // index in m_textes; -1 empties the cell
  };
  void ranger() const;
  const Cellule *trouver(int ligne, int colonne) const;

  mutable std::vector<Cellule> m_cellules;
  mutable bool m_rangees = true;
  QStringList m_textes;
  std::vector<bool> m_nombres;  // by text: a number cell's own
  qsizetype m_caracteres = 0;
  int m_derniereLigne = 0;
};

// Told now and then while a workbook is read (from any thread: the reading may run on a
// worker): the share read so far, 0 to 100. Answering false stops the reading.
using Avancement = std::function<bool(int pourcent)>;

// The first worksheet of the workbook at `chemin` (the kind is told by its content, not its
// name). False for a file that is not a readable workbook (corrupt, encrypted, missing,
// beyond the limits) or whose reading `avancement` stopped; `erreur` then says why in French,
// for the log, and `feuille` is empty.
bool LirePremiereFeuille(const QString &chemin, Feuille &feuille, QString *erreur = nullptr,
                         const Avancement &avancement = {});
// The reason given when `avancement` stopped the reading.
QString MessageLectureInterrompue();

// A number as the list import wants it: no exponent, "." as the decimal point, no
// trailing zeros (1500000, 0.125, -3).
QString TexteNombre(double valeur);
// Serial number of a day and time in the 1900 date system (30 December 1899 is 0).
double SerieDate(int annee, int mois, int jour, int heures = 0, int minutes = 0,
                 double secondes = 0);
// Days between the two date systems: a serial of the 1904 system plus this is the same
// day in the 1900 system.
constexpr double kDecalage1904 = 1462;

// Whether a number format shows a date (so that its value is a date serial): the built-in
// formats by number, the others by their code ("dd/mm/yyyy", "[$-40C]d mmmm yyyy";
// "h:mm" is a time of day, not a date).
bool FormatDate(int numero, const QString &code);

}  // namespace Classeur
