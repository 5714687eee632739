#pragma once
// The week view's panel: seven day columns from 08:00 to 19:00 with their headers (weekday
// name and date), the hour labels, and the "Hors plage horaire" row with each day's list and
// magnifier. It is drawn under the boxes of the widget that holds it; places are those of
// the agenda window's design, in twips of that widget, stretched by the panel's scale when
// the window is larger than its design.
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QToolButton;

class PanneauSemaine : public QWidget {
  Q_OBJECT
 public:
  explicit PanneauSemaine(QWidget *parent = nullptr);

  // Design places (twips of the holding widget).
  static QRect PlaceColonne(int jour);    // Shape3(0..6)
  static QRect PlaceEntete(int jour);     // Shape3(7..13)
  static QRect PlaceHorsPlage(int jour);  // Shape3(14..20)

  QFrame *Shape3(int i) const { return m_shapes.at(size_t(i)); }
  QLabel *LabelJour(int jour) const { return m_jours.at(size_t(jour)); }
  QLabel *LabelJour2(int jour) const { return m_dates.at(size_t(jour)); }
  QPlainTextEdit *Reste(int jour) const { return m_restes.at(size_t(jour)); }
  QToolButton *Loupe(int jour) const { return m_loupes.at(size_t(jour)); }
  QLabel *Heure(int i) const { return m_heures.at(size_t(i)); }  // "8 H 00" .. "18 H 00"

  // A day's list of events without a place; its magnifier shows when it is not empty.
  void definirReste(int jour, const QStringList &lignes);
  QString texteReste(int jour) const;
  // The hour labels stand left of the columns; the month panel hides them.
  void afficherHeures(bool visibles);
  // Every control at its design place stretched by `sx` across and `sy` down (1 at design).
  void echelle(double sx, double sy);

 signals:
  void LoupeCliquee(int jour);

 protected:
  void paintEvent(QPaintEvent *) override;

 private:
  QRect px(const QRect &twips) const;  // a design place on screen, at the current scale
  void poser(QWidget *w, const QRect &twips);
  double m_sx = 1.0, m_sy = 1.0;
  QList<QPair<QPointer<QWidget>, QRect>> m_dessin;
  std::array<QFrame *, 21> m_shapes{};
  std::array<QLabel *, 7> m_jours{}, m_dates{};
  std::array<QPlainTextEdit *, 7> m_restes{};
  std::array<QToolButton *, 7> m_loupes{};
  std::array<QLabel *, 11> m_heures{};
};
