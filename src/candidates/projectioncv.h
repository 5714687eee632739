#pragma once
// The projection of a selection of candidates, apart from the chart window: the tree of
// referential families, the counts by age band, sex and Bac level, the counts of a family's
// terms in the word index, the sizes the charts draw them at (twips) and the CSV export of
// the term counts.
#include <QDate>
#include <QList>
#include <QPoint>
#include <QString>
#include <array>

#include "common/filtre.h"

namespace ProjectionCV {

// --- families ------------------------------------------------------------------------------
struct Famille {
  QString activite, famille;
};
// The families of the referential whose terms are searched in a CV section, by activity
// then family.
QList<Famille> Familles(bool *ok = nullptr);
// The activity shared by every activity (shown in bold).
QString ActiviteCommune();  // "INFORMATIONS COMMUNES"

// --- ages, sexes, levels -------------------------------------------------------------------
constexpr int NbTranches = 9;  // five-year bands from 15 to 60
constexpr int NbNiveaux = 6;   // Bac+0 to Bac+5

struct Projection {
  bool ok = false;
  qint32 total = 0;  // candidates of the selection
  std::array<qint32, NbTranches> ages{};
  qint32 totalAges = 0;
  std::array<qint32, NbNiveaux> niveaux{};
  qint32 hommes = 0, femmes = 0;  // "M" or "H", and "F"
};
// Counts of the candidates of `selection` (empty: the whole base) in one reading. Band i
// holds those born strictly between today - 1825 (i + 4) days and today - 1825 (i + 3) days.
Projection CalculerProjection(const Filtre &selection, const QDate &aujourdhui);
// The bounds of band i (born after `apres`, before `avant`).
QDate DebutTranche(int i, const QDate &aujourdhui);  // today - 1825 (i + 4)
QDate FinTranche(int i, const QDate &aujourdhui);    // today - 1825 (i + 3)
// " 15 à 20" for band 0 up to " 55 à 60".
QString LibelleAge(int i);

// Chart sizes, twips: an age bar's width (1300 for the largest band), a level bar's height
// (1000 for the largest level).
int LargeurBarreAge(qint32 nombre, qint32 maximum);
int HauteurBarreNiveau(qint32 nombre, qint32 maximum);
// The largest of the counts, 1 when all are 0.
template <std::size_t N>
qint32 Maximum(const std::array<qint32, N> &l) {
  qint32 m = 1;
  for (qint32 n : l) m = qMax(m, n);
  return m;
}

// The men/women dial: the women's angle from twelve o'clock (degrees), the needle's end from
// the dial's centre (twips), the captions and which labels show.
struct Cadran {
  double angle = 0;
  QPoint aiguille;  // offset of the needle's end from the centre
  bool hommesVisible = false, femmesVisible = false;
  QString hommes, femmes;  // empty: the captions stay as they are
  int hautFemmes = 3420;   // 4000 below 60 degrees
  bool ligneFemmes = false;
};
Cadran CadranSexes(qint32 hommes, qint32 femmes);

// --- terms -----------------------------------------------------------------------------------
struct Terme {
  QString terme;          // as the referential writes it
  QList<qint64> numeros;  // the CVs whose text holds it, each once, ascending
};
struct ProjectionTermes {
  bool ok = false;
  QString titre;        // "Informations Communes, Langues"
  QList<Terme> termes;  // the terms found in the index, in the referential's order
  QString texteCSV;
};
// The word-index form a term is looked up under: a term of several words is looked up under
// its first synonym when it has one.
QString CleTerme(const QString &terme, const QString &synonymes);
ProjectionTermes ProjeterReferentiel(const QString &activite, const QString &famille);

// Term bars drawn (at most 34) and their height in twips (5700 shared, 500 at most).
constexpr int NbBarresMax = 34;
int NombreBarresDessinees(int trouves);
int HauteurBarreTerme(int trouves);
int LargeurBarreTerme(qint32 nombre, qint32 maximum);  // 3000 for the largest

// The CSV file of the last term projection ("GraphZel5.csv" in the temporary folder) written
// and opened by the desktop. False, with a French message in `erreur`, when it could not be
// written.
QString FichierCSV();
bool ExporterCSV(const QString &texteCSV, QString *erreur = nullptr);

}  // namespace ProjectionCV
