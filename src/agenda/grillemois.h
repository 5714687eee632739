#pragma once
// The small month calendars of the agenda screens (the event card's, the action list's): a
// caption "Mars 2024", two arrows, and six rows of seven day cells, Monday first. The cell
// model and the offset rule are shared so that the event card can copy the action list's
// cells (its bold busy days) while both show the same month: a calendar screen offers them
// as the property "MoisCal1" (the caption) and the invokable "GrilleCalendrier" (a QVariant
// holding GrilleMois::Cellules).
#include <QColor>
#include <QDate>
#include <QMetaType>
#include <QString>
#include <QWidget>
#include <array>

class QLabel;

namespace GrilleMois {

// The state of one day cell.
struct Cellule {
  QString libelle;  // the day number, or empty
  QColor couleur;   // text
  QColor fond;      // background
  bool gras = false;
  QString info;  // hint text
  bool operator==(const Cellule &) const = default;
};
constexpr int NbCellules = 42;
using Cellules = std::array<Cellule, NbCellules>;

// Colours of the cells.
QColor GrisVide();       // text of an empty cell (128, 128, 128)
QColor GrisJour();       // a day number (153, 153, 153)
QColor RougeDimanche();  // the Sunday column and Sundays (255, 0, 0)
QColor Blanc();
QColor OrangeCarte();  // the event card's highlighted day (255, 160, 16)

// Column 6 (Sunday) holds cells 6, 13, 20, 27, 34 and 41.
constexpr bool ColonneDimanche(int cellule) {
  return cellule % 7 == 6;
}
// Day d of a month sits in cell Decalage(first day) + d: the weekday of the first day
// counted from Sunday (1) minus 3, plus 7 when negative. A month that starts on a Monday
// leaves the first row empty; cell 0 is never used.
int Decalage(const QDate &premierDuMois);
// "Mars 2024": the French month name with its first letter in capital, a blank, the year.
QString Legende(const QDate &jour);

// Every cell empty: grey text (red in the Sunday column), white, not bold, no hint.
Cellules Vides();
// The event card's calendar on the month of `jour`, that day highlighted. `copie`: the cells
// of another calendar showing the same caption, taken first (their bold days and hints stay).
Cellules DessinCarte(const QDate &jour, const Cellules *copie = nullptr);

// The day a cell names: its caption as the day, in the month and year of `legende`; invalid
// when the cell is empty or the caption names no month.
QDate JourCellule(const QString &libelle, const QString &legende);
// The day the month arrows start from: the first cell (0 to 41) whose background is not white,
// else today.
QDate Reference(const Cellules &cellules, const QString &legende);

// The drawn calendar: caption, arrows, weekday header and 42 labels "Jour0" to "Jour41".
class Calendrier : public QWidget {
  Q_OBJECT
 public:
  explicit Calendrier(QWidget *parent = nullptr);

  void afficher(const QString &legende, const Cellules &cellules);
  QString legende() const { return m_legendeTexte; }
  const Cellules &cellules() const { return m_cellules; }
  QLabel *jour(int i) const { return m_jours[size_t(i)]; }
  QLabel *fleche(int i) const { return i == 0 ? m_precedent : m_suivant; }

 signals:
  void jourPresse(int index);     // a mouse button went down on cell `index`
  void jourClique(int index);     // cell `index` was clicked
  void flecheCliquee(int index);  // 0 previous month, 1 next month

 protected:
  bool eventFilter(QObject *objet, QEvent *e) override;

 private:
  QLabel *m_legende = nullptr, *m_precedent = nullptr, *m_suivant = nullptr;
  std::array<QLabel *, NbCellules> m_jours{};
  QString m_legendeTexte;
  Cellules m_cellules;
  bool m_dessine = false;
};

}  // namespace GrilleMois

Q_DECLARE_METATYPE(GrilleMois::Cellules)
