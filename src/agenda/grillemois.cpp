/*
 * Computes which of 42 cells holds each day of a month, with its text and colours, and draws the
 * result as a small clickable calendar. The free functions only produce or read an array of cells;
 * the widget receives such an array with its caption, repaints what differs from the last one, and
 * turns mouse events on its labels into signals. It never changes month by itself: whoever listens
 * to an arrow builds new cells and calls afficher again.
 */
#include "agenda/grillemois.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "common/chaines.h"
#include "common/horloge.h"

namespace GrilleMois {

QColor GrisVide() {
  return QColor(128, 128, 128);
}
QColor GrisJour() {
  return QColor(153, 153, 153);
}
QColor RougeDimanche() {
  return QColor(255, 0, 0);
}
QColor Blanc() {
  return QColor(255, 255, 255);
}
QColor OrangeCarte() {
  return QColor(255, 160, 16);
}

int Decalage(const QDate &premierDuMois) {
  // Qt counts Monday 1 .. Sunday 7; the rule counts Sunday 1 .. Saturday 7.
  const int depuisDimanche = premierDuMois.dayOfWeek() % 7 + 1;
  // March 2024 starts on a Friday: 6 - 3 = 3, so day 1 lands in cell 4, the Friday column. A
  // Sunday start gives -2, then 5, and day 1 lands in cell 6.
  int d = depuisDimanche - 3;
  if (d < 0) d += 7;
  return d;
}

QString Legende(const QDate &jour) {
  return TraitementChaines::NomPropre(
      Horloge::localeFr().toString(jour, QStringLiteral("MMMM yyyy")));
}

Cellules Vides() {
  Cellules c;
  for (int i = 0; i < NbCellules; ++i) {
    c[size_t(i)].couleur = ColonneDimanche(i) ? RougeDimanche() : GrisVide();
    c[size_t(i)].fond = Blanc();
  }
  return c;
}

Cellules DessinCarte(const QDate &jour, const Cellules *copie) {
  // An invalid date returns this starting point untouched, be it the copy or the empty cells.
  Cellules c = copie ? *copie : Vides();
  if (!jour.isValid()) return c;
  const QDate premier(jour.year(), jour.month(), 1);
  const int decalage = Decalage(premier);
  for (int d = 1; d <= premier.daysInMonth(); ++d) {
    const QDate date(jour.year(), jour.month(), d);
    // The offset runs from 0 to 6, so the index stays between 1 and 37 and always fits the array.
    // Bold and hint are not written here, which is what keeps those of a copy.
    Cellule &cellule = c[size_t(decalage + d)];
    cellule.libelle = QString::number(d);
    cellule.couleur = date.dayOfWeek() == 7 ? RougeDimanche() : GrisJour();
    cellule.fond = d == jour.day() ? OrangeCarte() : Blanc();
  }
  return c;
}

QDate JourCellule(const QString &libelle, const QString &legende) {
  bool ok = false;
  const int d = libelle.trimmed().toInt(&ok);
  if (!ok) return {};
  // Four letters are needed because "Juin" and "Juillet" share their first three; for a shorter
  // name such as "Mai" the trim drops the blank that came along.
  const int m =
      TraitementChaines::NumeroMois(TraitementChaines::NormaliserChaine(legende).left(4).trimmed());
  const int a = legende.right(4).toInt();
  if (m < 1) return {};
  // A day the month does not have, such as 31 in June, gives an invalid date, which Reference
  // tests for.
  return QDate(a, m, d);
}

QDate Reference(const Cellules &cellules, const QString &legende) {
  // Only the first coloured cell counts. If it names no valid day the search stops there and today
  // is returned, without trying the next ones.
  for (const Cellule &c : cellules)
    if (c.fond != Blanc()) {
      const QDate j = JourCellule(c.libelle, legende);
      if (j.isValid()) return j;
      break;
    }
  return Horloge::aujourdhui();
}

// --- the drawn calendar ----------------------------------------------------------------------

namespace {

QString feuilleCellule(const Cellule &c) {
  // The font is given whole: a label styled again after it was shown must not take another.
  return QStringLiteral("QLabel { color: %1; background: %2; font: %3 11px \"Arial\"; }")
      .arg(c.couleur.name(), c.fond.name(),
           c.gras ? QStringLiteral("bold") : QStringLiteral("normal"));
}

}  // namespace

Calendrier::Calendrier(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Calendrier"));
  auto *colonne = new QVBoxLayout(this);
  colonne->setContentsMargins(4, 2, 4, 4);
  colonne->setSpacing(2);

  auto *haut = new QHBoxLayout;
  // The arrows are plain labels, so their clicks reach the widget through its event filter.
  const auto fleche = [this](const QString &glyphe, const char *nom) {
    auto *l = new QLabel(glyphe, this);
    l->setObjectName(QString::fromLatin1(nom));
    l->setStyleSheet(QStringLiteral("QLabel { color: #3355AA; font-weight: bold; }"));
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
    return l;
  };
  m_precedent = fleche(QStringLiteral("◀"), "Label5_0");
  m_suivant = fleche(QStringLiteral("▶"), "Label5_1");
  m_legende = new QLabel(this);
  m_legende->setObjectName(QStringLiteral("MoisCal1"));
  m_legende->setAlignment(Qt::AlignCenter);
  m_legende->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: #3355AA; }"));
  haut->addWidget(m_precedent);
  haut->addWidget(m_legende, 1);
  haut->addWidget(m_suivant);
  colonne->addLayout(haut);

  auto *grille = new QGridLayout;
  grille->setSpacing(1);
  static const char *const entetes[] = {"L", "M", "M", "J", "V", "S", "D"};
  for (int k = 0; k < 7; ++k) {
    auto *e = new QLabel(QString::fromLatin1(entetes[k]), this);
    e->setAlignment(Qt::AlignCenter);
    e->setStyleSheet(QStringLiteral("QLabel { color: #808080; }"));
    grille->addWidget(e, 0, k);
  }
  for (int i = 0; i < NbCellules; ++i) {
    auto *l = new QLabel(this);
    l->setObjectName(QStringLiteral("Jour%1").arg(i));
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumSize(24, 17);
    l->installEventFilter(this);
    m_jours[size_t(i)] = l;
    // Grid row 0 holds the weekday letters, hence the 1: cell 10 goes to row 2, column 3.
    grille->addWidget(l, 1 + i / 7, i % 7);
  }
  colonne->addLayout(grille);
  // Must come after the loop, since it writes to all 42 labels.
  afficher(QString(), Vides());
}

void Calendrier::afficher(const QString &legende, const Cellules &cellules) {
  m_legendeTexte = legende;
  m_legende->setText(legende);
  for (int i = 0; i < NbCellules; ++i) {
    const Cellule &c = cellules[size_t(i)];
    // Only the cells that changed are styled again (the analysis redraws on every new date).
    if (m_dessine && m_cellules[size_t(i)] == c) continue;
    QLabel *l = m_jours[size_t(i)];
    l->setText(c.libelle);
    l->setStyleSheet(feuilleCellule(c));
    l->setToolTip(c.info);
  }
  // Stored after the loop, which still compares with the previous drawing. m_dessine forces the
  // first call to style every cell, whatever m_cellules holds by default.
  m_cellules = cellules;
  m_dessine = true;
}

// Press and release on arrows and cells are both consumed. A press with any button emits
// jourPresse, but only a left release emits jourClique; an arrow answers on release, whichever the
// button.
bool Calendrier::eventFilter(QObject *objet, QEvent *e) {
  if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease)
    return QWidget::eventFilter(objet, e);
  if (objet == m_precedent || objet == m_suivant) {
    if (e->type() == QEvent::MouseButtonRelease) emit flecheCliquee(objet == m_precedent ? 0 : 1);
    return true;
  }
  for (int i = 0; i < NbCellules; ++i)
    if (objet == m_jours[size_t(i)]) {
      if (e->type() == QEvent::MouseButtonPress)
        emit jourPresse(i);
      else if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
        emit jourClique(i);
      return true;
    }
  return QWidget::eventFilter(objet, e);
}

}  // namespace GrilleMois
