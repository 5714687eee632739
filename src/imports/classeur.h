#pragma once
// Reading the first sheet of a workbook (.xls through FreeXL, .xlsx from its XML parts) as
// the raw values the list import works on: a number as plain text with "." (1500000, not
// 1,5E+06), a date cell as its serial number in the 1900 date system, an error value
// (#N/A...) as an empty cell, a text as written.
#include <QList>
#include <QString>
#include <QStringList>

namespace Classeur {

class Feuille {
 public:
  // The raw value of cell (ligne, colonne), both counted from 1; "" beyond the data.
  QString cellule(int ligne, int colonne) const;
  // Rows that hold something (the last filled row).
  int nombreLignes() const { return int(m_lignes.size()); }

  void fixer(int ligne, int colonne, const QString &valeur);

 private:
  QList<QStringList> m_lignes;
};

// The first sheet of the workbook at `chemin` (the kind is told by its content, not its
// name). False for a file that is not a readable workbook (corrupt, encrypted, missing);
// `erreur` then says why, for the log.
bool LirePremiereFeuille(const QString &chemin, Feuille &feuille, QString *erreur = nullptr);

// A number as the list import wants it: no exponent, "." as the decimal point, no
// trailing zeros (1500000, 0.125, -3).
QString TexteNombre(double valeur);
// Serial number of a day and time in the 1900 date system (30 December 1899 is 0).
double SerieDate(int annee, int mois, int jour, int heures = 0, int minutes = 0,
                 double secondes = 0);

}  // namespace Classeur
