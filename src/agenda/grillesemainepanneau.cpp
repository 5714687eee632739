/*
 * Draws the fixed background of the week view and keeps it in proportion when the window grows.
 * The constructor creates the controls once and hands each to poser, which places it and records
 * its design rectangle; echelle later replays that record with new factors. The painted fills and
 * hour lines go through the same scale, so they stay aligned with the controls. Event lists arrive
 * afterwards through definirReste, and a click on a magnifier leaves as LoupeCliquee with the
 * day's index.
 */
#include "agenda/grillesemainepanneau.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>
#include <cmath>

#include "common/fenetres.h"
#include "common/plateforme.h"

using Systeme::TwipsEnPixels;

namespace {

// The agenda window's design, moved to the holding widget's corner.
constexpr int GaucheColonnes = 1170, PasJour = 1485, LargeurJour = 1425;
// Blocks stand 60 twips apart: headers end at 630 + 585 = 1215, columns run from 1275 to 7230, the
// bottom row starts at 7290. Changing one value means moving those below it.
constexpr int HautEntetes = 630, HauteurEntetes = 585;
constexpr int HautColonnes = 1275, HauteurColonnes = 5955;
constexpr int HautHorsPlage = 7290, HauteurHorsPlage = 1275;
// An hour of 540 gives 135 per quarter; 44 quarters make 5940, which fits the column height of
// 5955.
constexpr int GaucheHeures = 60, LargeurHeures = 1050, PasHeure = 540;

QRect pxSemaine(const QRect &twips) {
  return QRect(TwipsEnPixels(twips.x()), TwipsEnPixels(twips.y()), TwipsEnPixels(twips.width()),
               TwipsEnPixels(twips.height()));
}

// A fully transparent fill needs its own keyword because QColor::name() drops the alpha and would
// give opaque black.
QFrame *forme(QWidget *parent, const QColor &fond, const QColor &bord) {
  auto *f = new QFrame(parent);
  f->setStyleSheet(
      QStringLiteral("QFrame { background: %1; border: 1px solid %2; }")
          .arg(fond.alpha() == 0 ? QStringLiteral("transparent") : fond.name(), bord.name()));
  // Clicks pass through the frame to the widget beneath it.
  f->setAttribute(Qt::WA_TransparentForMouseEvents);
  return f;
}

QLabel *etiquette(QWidget *parent, const QString &texte, qreal points, Qt::Alignment alignement,
                  bool gras = false) {
  auto *l = new QLabel(texte, parent);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(points);
  f.setBold(gras);
  l->setFont(f);
  l->setAlignment(alignement);
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  return l;
}

}  // namespace

// The day is not range-checked; day 1 gives x = 1170 + 1485 = 2655.
QRect PanneauSemaine::PlaceColonne(int jour) {
  return QRect(GaucheColonnes + PasJour * jour, HautColonnes, LargeurJour, HauteurColonnes);
}

QRect PanneauSemaine::PlaceEntete(int jour) {
  return QRect(GaucheColonnes + PasJour * jour, HautEntetes, LargeurJour, HauteurEntetes);
}

QRect PanneauSemaine::PlaceHorsPlage(int jour) {
  return QRect(GaucheColonnes + PasJour * jour, HautHorsPlage, LargeurJour, HauteurHorsPlage);
}

PanneauSemaine::PanneauSemaine(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PanneauSemaine"));
  const QColor gris(0xC0, 0xC0, 0xC0);
  // Within a day the frames are created before the labels, list and button, since later siblings
  // stack on top. Day 2 owns shapes 2, 9 and 16.
  for (int d = 0; d < 7; ++d) {
    // The columns' fill and hour lines are painted by the panel, under the columns' border.
    m_shapes[size_t(d)] = forme(this, QColor(Qt::transparent), gris);
    poser(m_shapes[size_t(d)], PlaceColonne(d));
    m_shapes[size_t(7 + d)] = forme(this, QColor(0xDC, 0xE6, 0xF7), gris);
    poser(m_shapes[size_t(7 + d)], PlaceEntete(d));
    m_shapes[size_t(14 + d)] = forme(this, QColor(0xF2, 0xF2, 0xF2), gris);
    poser(m_shapes[size_t(14 + d)], PlaceHorsPlage(d));
    const QRect e = PlaceEntete(d);
    m_jours[size_t(d)] = etiquette(this, QString(), 9, Qt::AlignHCenter | Qt::AlignTop, true);
    poser(m_jours[size_t(d)], QRect(e.x(), e.y() + 45, e.width(), 240));
    m_dates[size_t(d)] = etiquette(this, QString(), 8, Qt::AlignHCenter | Qt::AlignTop);
    poser(m_dates[size_t(d)], QRect(e.x(), e.y() + 300, e.width(), 240));
    const QRect h = PlaceHorsPlage(d);
    auto *reste = new QPlainTextEdit(this);
    reste->setReadOnly(true);
    reste->setFrameShape(QFrame::NoFrame);
    reste->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    reste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reste->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(7.5);
    reste->setFont(f);
    reste->document()->setDocumentMargin(1);
    // The list ends at 15 + 1095 = 1110 from the frame's left, leaving room for the magnifier from
    // 1125 to 1410.
    poser(reste, QRect(h.x() + 15, h.y() + 30, 1095, 1215));
    m_restes[size_t(d)] = reste;
    auto *loupe = new QToolButton(this);
    loupe->setAutoRaise(true);
    loupe->setIcon(QIcon(Plateforme::DossierPartage() + QStringLiteral("/images/Loupe.png")));
    loupe->setIconSize(QSize(16, 16));
    loupe->setToolTip(QStringLiteral("Voir la journée"));
    poser(loupe, QRect(h.x() + 1125, h.y() + 45, 285, 285));
    loupe->hide();
    // The day is captured by value, so each button keeps its own index after the loop moves on.
    connect(loupe, &QToolButton::clicked, this, [this, d] { emit LoupeCliquee(d); });
    m_loupes[size_t(d)] = loupe;
  }
  for (int i = 0; i < 11; ++i) {
    m_heures[size_t(i)] = etiquette(this, QString::number(8 + i) + QStringLiteral(" H 00"), 8,
                                    Qt::AlignRight | Qt::AlignTop);
    // Raising the label 90 twips puts its text level with the hour's line instead of under it.
    poser(m_heures[size_t(i)],
          QRect(GaucheHeures, HautColonnes + PasHeure * i - 90, LargeurHeures, 240));
  }
  // No member keeps this label, but poser records it, so it is scaled like the others.
  poser(etiquette(this, QStringLiteral("Hors plage\nhoraire"), 8, Qt::AlignRight | Qt::AlignTop),
        QRect(GaucheHeures, HautHorsPlage + 60, LargeurHeures, 600));
  const QStringList jours{QStringLiteral("Lundi"),    QStringLiteral("Mardi"),
                          QStringLiteral("Mercredi"), QStringLiteral("Jeudi"),
                          QStringLiteral("Vendredi"), QStringLiteral("Samedi"),
                          QStringLiteral("Dimanche")};
  for (int d = 0; d < 7; ++d) m_jours[size_t(d)]->setText(jours.at(d));
}

// Scales the edges and derives the size from them, so rectangles sharing an edge still share it
// after rounding. At 1.5, column 0 goes from 1170 to 1755 and its right edge from 2595 to 3893, a
// width of 2138. QRect::right() is one less than left + width, hence the explicit sum.
QRect PanneauSemaine::px(const QRect &twips) const {
  const int g = int(std::lround(twips.left() * m_sx)), h = int(std::lround(twips.top() * m_sy));
  const int d = int(std::lround((twips.left() + twips.width()) * m_sx));
  const int b = int(std::lround((twips.top() + twips.height()) * m_sy));
  return pxSemaine(QRect(g, h, d - g, b - h));
}

// Records the unscaled rectangle, not the one applied: echelle needs the design values to start
// from.
void PanneauSemaine::poser(QWidget *w, const QRect &twips) {
  w->setGeometry(px(twips));
  m_dessin.append({w, twips});
}

// The factors are relative to the design, not to the current size, so repeated calls do not
// accumulate.
void PanneauSemaine::echelle(double sx, double sy) {
  m_sx = sx;
  m_sy = sy;
  for (const auto &[w, dessin] : std::as_const(m_dessin))
    if (w) w->setGeometry(px(dessin));
  // Moving the children does not redraw the lines painted by the panel itself.
  update();
}

// A day outside 0 to 6 is ignored before the arrays are indexed. An empty list clears the text and
// hides the magnifier.
void PanneauSemaine::definirReste(int jour, const QStringList &lignes) {
  if (jour < 0 || jour > 6) return;
  m_restes[size_t(jour)]->setPlainText(lignes.join(QLatin1Char('\n')));
  m_loupes[size_t(jour)]->setVisible(!lignes.isEmpty());
}

QString PanneauSemaine::texteReste(int jour) const {
  if (jour < 0 || jour > 6) return QString();
  return m_restes[size_t(jour)]->toPlainText();
}

// Touches the labels only; paintEvent draws the hour lines either way.
void PanneauSemaine::afficherHeures(bool visibles) {
  for (QLabel *l : m_heures) l->setVisible(visibles);
}

void PanneauSemaine::paintEvent(QPaintEvent *) {
  QPainter p(this);
  for (int d = 0; d < 7; ++d) {
    const QColor fond = d == 5   ? QColor(0xF4, 0xF6, 0xFF)
                        : d == 6 ? QColor(0xEE, 0xF2, 0xFF)
                                 : QColor(Qt::white);
    // The frame's geometry is already scaled pixels, so it must not pass through px again.
    p.fillRect(Shape3(d)->geometry(), fond);
  }
  // Hour lines across the columns, the half hours lighter.
  const QRect derniere = Shape3(6)->geometry();
  // Lines start at 60 + 1050 = 1110, just left of the first column, to meet the labels.
  const int gauche = px(QRect(GaucheHeures + LargeurHeures, 0, 0, 0)).left();
  // Step 1 is 08:30 at 1275 + 270 = 1545, step 2 is 09:00 at 1815; odd steps are the half hours.
  // Steps 0 and 22 are left out, as the column borders mark those ends.
  for (int demi = 1; demi < 22; ++demi) {
    const int y = px(QRect(0, HautColonnes + PasHeure * demi / 2, 0, 0)).top();
    p.setPen(demi % 2 ? QColor(0xEE, 0xEE, 0xEE) : QColor(0xD0, 0xD0, 0xD0));
    p.drawLine(gauche, y, derniere.right(), y);
  }
}
