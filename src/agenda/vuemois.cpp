/*
 * Maps the cells of the month grid to days, places the event boxes in them and builds their texts.
 * Decalage finds the cell of day 1; the other cell functions expect that offset together with a
 * day of the same month. PlaceCadre gives a box its base place, and DecalageEmpile how far below
 * it the box must go.
 */
#include "agenda/vuemois.h"

#include "agenda/calendrierregles.h"
#include "agenda/grillesemaine.h"
#include "common/horloge.h"

namespace ReglesMois {

QDate PremierJour(const QDate &jour) {
  return QDate(jour.year(), jour.month(), 1);
}

QDate MoisSuivant(const QDate &jour) {
  return PremierJour(jour).addMonths(1);
}

int Decalage(const QDate &jour) {
  // Monday counts as 2 and Sunday as 1, so a month starting on Sunday gives -1, brought round to
  // column 6.
  int d = ReglesCalendrier::JourSemaine(PremierJour(jour)) - 2;
  if (d < 0) d += 7;
  return d;
}

int JourCellule(int i, int decalage) {
  return i - decalage + 1;
}

QDate DateCellule(int i, int decalage, const QDate &jour) {
  if (i < 0 || i >= NbCellules) return {};
  const int n = JourCellule(i, decalage);
  if (n < 1 || n > jour.daysInMonth()) return {};
  return QDate(jour.year(), jour.month(), n);
}

bool CelluleVisible(int i, int decalage, const QDate &jour) {
  if (i < 0 || i >= NbCellules) return false;
  if (i < 7) return i >= decalage;
  // Cells 7 to 26 hold days 2 to 27 whatever the offset, which exist in every month.
  if (i < 27) return true;
  return DateCellule(i, decalage, jour).isValid();
}

QString TexteNumJour(int i, int decalage) {
  return i < decalage ? QString() : QString::number(JourCellule(i, decalage));
}

QRect PlaceCadre(const GeometrieMois &g, int c) {
  const QRect &cj = g.cellules[size_t(qBound(0, c, NbCellules - 1))];
  return QRect(g.cadre.left() + cj.left() + 30, g.cadre.top() + cj.top() + 40, cj.width() - 60,
               HauteurCadre);
}

int DecalageEmpile(const QList<QRect> &existants, const QRect &nouveau, int hauteurCellule) {
  int decalage = 0;
  for (const QRect &r : existants) {
    if (r.left() != nouveau.left() || r.top() != nouveau.top() + decalage) continue;
    // In a cell 1000 high the offsets run 0, 255, 510, then 685 (1000 - 255 - 60), where they
    // stay.
    if (decalage < hauteurCellule - decalage)
      decalage += PasEmpilement;
    else
      decalage = hauteurCellule - PasEmpilement - 60;
  }
  return decalage;
}

bool RecurrentCeJour(const Principale::Recurrent &r, const QDate &jour) {
  if (!jour.isValid() || !r.Fin.isValid() || !r.DateCreationEvt.isValid()) return false;
  // Midnight of the day must come after the entry moment, which rules out the entry day itself.
  return ReglesCalendrier::JourSemaine(jour) == ReglesSemaine::JourRecurrent(r) && jour <= r.Fin &&
         QDateTime(jour, QTime(0, 0)) > r.DateCreationEvt;
}

QString TitreMois(const QDate &jour) {
  return Horloge::localeFr().toString(jour, QStringLiteral("MMMM yyyy"));
}

QString TexteCadre(const QString &libelle, const QString &titre) {
  return libelle.isEmpty() ? titre : libelle + QStringLiteral(" - ") + titre;
}

QString TexteRecurrent(const QString &detail) {
  return QStringLiteral("Recurrent - \n") + detail;
}

}  // namespace ReglesMois
