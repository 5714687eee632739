#include "ui/lectureseule.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

#include "data/droits.h"

namespace LectureSeule {

namespace {

// What a greyed control was before, to give it back.
const char *const kGrise = "lectureSeuleGrise";
const char *const kActif = "lectureSeuleActif";
const char *const kBulle = "lectureSeuleBulle";
const char *const kEcriture = "lectureSeuleEcriture";
const char *const kPalette = "lectureSeulePalette";
const char *const kStyle = "lectureSeuleStyle";

// A label or a button drawn by a style sheet of its own (a link, a picker's arrow) keeps its
// colour when disabled: its letters are greyed by the sheet itself, by a rule of the same
// weight written after its own.
void griserStyle(QWidget *w) {
  const QString style = w->styleSheet();
  // A field's own sheet is the card's to change (an address shown wrong): left as it is.
  if (style.isEmpty() || qobject_cast<QLineEdit *>(w)) return;
  w->setProperty(kStyle, style);
  w->setStyleSheet(style.contains(QLatin1Char('{'))
                       ? style + QLatin1Char('\n') + QLatin1String(w->metaObject()->className()) +
                             QStringLiteral(" { color: #A0A0A0; }")
                       : style + QStringLiteral("; color: #A0A0A0;"));
}

// A text of several lines stays scrollable and selectable: read-only, its ground and its
// letters those of a disabled field.
bool estTexteLong(const QWidget *w) {
  return qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}

void ecrireTexteLong(QWidget *w, bool lecture) {
  if (auto *t = qobject_cast<QTextEdit *>(w)) t->setReadOnly(lecture);
  if (auto *t = qobject_cast<QPlainTextEdit *>(w)) t->setReadOnly(lecture);
}

bool texteLongEnLecture(const QWidget *w) {
  if (auto *t = qobject_cast<const QTextEdit *>(w)) return t->isReadOnly();
  if (auto *t = qobject_cast<const QPlainTextEdit *>(w)) return t->isReadOnly();
  return false;
}

void griser(QWidget *w) {
  if (w->property(kGrise).toBool()) return;
  w->setProperty(kGrise, true);
  w->setProperty(kBulle, w->toolTip());
  w->setToolTip(Fonctionnel::TexteSansDroits());
  if (estTexteLong(w)) {
    w->setProperty(kEcriture, texteLongEnLecture(w));
    w->setProperty(kPalette, QVariant::fromValue(w->palette()));
    ecrireTexteLong(w, true);
    QPalette p = w->palette();
    // The ground of a disabled one-line field, whatever the window's own ground.
    p.setColor(QPalette::Base, QColor(0xEF, 0xEF, 0xEF));
    p.setColor(QPalette::Text, p.color(QPalette::Disabled, QPalette::Text));
    w->setPalette(p);
    return;
  }
  w->setProperty(kActif, !w->testAttribute(Qt::WA_ForceDisabled));
  w->setEnabled(false);
  griserStyle(w);
}

void rendre(QWidget *w) {
  if (!w->property(kGrise).toBool()) return;
  w->setToolTip(w->property(kBulle).toString());
  if (estTexteLong(w)) {
    ecrireTexteLong(w, w->property(kEcriture).toBool());
    w->setPalette(w->property(kPalette).value<QPalette>());
  } else {
    w->setEnabled(w->property(kActif).toBool());
    if (const QVariant style = w->property(kStyle); style.isValid())
      w->setStyleSheet(style.toString());
  }
  for (const char *p : {kGrise, kActif, kBulle, kEcriture, kPalette, kStyle}) w->setProperty(p, {});
}

}  // namespace

QString Texte() {
  return QStringLiteral(
      "Lecture seule : vous n'avez pas les droits suffisants pour modifier "
      "cette fiche");
}

QString TexteCourt() {
  return QStringLiteral("Lecture seule : droits insuffisants");
}

QLabel *CreerAvis(QWidget *parent, bool court) {
  auto *avis = new QLabel(court ? TexteCourt() : Texte(), parent);
  avis->setObjectName(QStringLiteral("AvisLectureSeule"));
  avis->setWordWrap(true);
  avis->setStyleSheet(
      QStringLiteral("QLabel { background: #FFF4CE; color: #5C4400; border: 1px solid #E0C060; "
                     "padding: 2px 6px; font-weight: bold; }"));
  avis->setToolTip(court ? Texte() : Fonctionnel::TexteSansDroits());
  avis->hide();
  return avis;
}

void Appliquer(QLabel *avis, bool lecture, const QList<QWidget *> &controles) {
  for (QWidget *w : controles) {
    if (!w) continue;
    if (lecture)
      griser(w);
    else
      rendre(w);
  }
  if (!avis) return;
  avis->setVisible(lecture);
  if (lecture) avis->raise();
}

bool Grise(const QWidget *w) {
  return w && w->property(kGrise).toBool();
}

}  // namespace LectureSeule
