/*
 * Paints the application's button and panels with QPainter, and adds helpers for labels, shortened
 * texts and menu actions. Measures are kept in twips and turned into pixels when a zone is asked
 * for, so painting and mouse tests work from the same rectangles. The button turns orange under
 * the mouse, a timer steps it back to blue, and a mouse release or the space bar goes through
 * Cliquer, which emits the signal. Shortened controls are watched by an event filter that leaves
 * the whole text and the shown text as properties on the control, where TexteComplet reads them.
 */
#include "ui/controles.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include "common/fenetres.h"

using Systeme::TwipsEnPixels;

namespace {

int pxControles(int twips) {
  return TwipsEnPixels(twips);
}

const QColor kBordBouton(0x52, 0x7B, 0xCB);
const QColor kCoinBouton(0xD6, 0xE2, 0xF4);
const QColor kLegende(0x24, 0x34, 0x5C);
const QColor kLegendePressee(0xC0, 0x40, 0x00);

// Colours of the button's body: the upper half runs from hautDebut to hautFin, the lower from
// basDebut to basFin, with a visible break at mid-height.
struct Degrade {
  QColor hautDebut, hautFin, basDebut, basFin;
};

Degrade degrade(BoutonZel::Fond f) {
  switch (f) {
    case BoutonZel::Fond::Orange:
      return {QColor(0xFF, 0xF5, 0xD5), QColor(0xFB, 0xE6, 0xCF), QColor(0xDF, 0xA8, 0x72),
              QColor(0xF1, 0xD0, 0xA9)};
    case BoutonZel::Fond::BleuOO:
      return {QColor(0xF7, 0xF4, 0xE7), QColor(0xEE, 0xE4, 0xD9), QColor(0xC9, 0xAB, 0x96),
              QColor(0xE7, 0xDB, 0xCD)};
    case BoutonZel::Fond::Bleuo:
      return {QColor(0xED, 0xF1, 0xEE), QColor(0xD9, 0xDF, 0xE6), QColor(0xA4, 0xAB, 0xBE),
              QColor(0xD5, 0xDB, 0xE1)};
    // Bleu is the resting state; it shares the return after the switch, which also gives every
    // path a value.
    case BoutonZel::Fond::Bleu:
      break;
  }
  return {QColor(0xDC, 0xEA, 0xF0), QColor(0xC8, 0xDB, 0xEE), QColor(0x92, 0xB2, 0xDD),
          QColor(0xB9, 0xD4, 0xF1)};
}

// Gradient of the panels: #ECF1FF at the top to #C8D9F7 at the bottom.
void peindreDegradePanneau(QPainter &p, const QRect &r) {
  if (r.isEmpty()) return;
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(0xEC, 0xF1, 0xFF));
  g.setColorAt(1, QColor(0xC8, 0xD9, 0xF7));
  p.fillRect(r, g);
}

QFont policeArial(qreal points) {
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(points);
  return f;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// BoutonZel

BoutonZel::BoutonZel(QWidget *parent) : BoutonZel(QString(), parent) {}

BoutonZel::BoutonZel(const QString &libelle, QWidget *parent)
    : QWidget(parent), m_libelle(libelle) {
  // Without tracking, Qt sends moves only while a mouse button is held, and hovering would not
  // light the button.
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Set before the resize below, because hauteurMode reads it to choose between 615 and 300 twips.
  m_glyphe = EstGlyphe(m_libelle);
  // Top of the caption in twips, which also serves as a state: 90 for a glyph, 45 for text at
  // rest, 60 for text pressed.
  m_hautLegende = m_glyphe ? 90 : 45;
  // Only created here; showEvent starts it, so a button never shown does not tick.
  m_fondu = new QTimer(this);
  connect(m_fondu, &QTimer::timeout, this, &BoutonZel::avancerFondu);
  resize(pxControles(1515), hauteurMode());
}

bool BoutonZel::EstGlyphe(const QString &libelle) {
  // A single character stands for a symbol unless it is one of the six listed: "3" is a glyph,
  // while "+", "OK" and an empty caption are drawn as text.
  return libelle.size() == 1 && !QStringLiteral("NS<>+-").contains(libelle.at(0));
}

QString BoutonZel::Symbole(const QString &libelle) {
  // Longer captions come back unchanged; the test also keeps at(0) away from an empty string.
  if (libelle.size() != 1) return libelle;
  // Free stand-ins for the symbol font the screens were drawn with.
  switch (libelle.at(0).unicode()) {
    case '0':
      return QStringLiteral("\u2013");  // minimise
    case '1':
      return QStringLiteral("\u25A1");  // maximise
    case '2':
      return QStringLiteral("\u2750");  // restore
    case '3':
      return QStringLiteral("\u25C0");  // left
    case '4':
      return QStringLiteral("\u25B6");  // right
    case '5':
      return QStringLiteral("\u25B2");  // up
    case '6':
      return QStringLiteral("\u25BC");  // down
    case '7':
      return QStringLiteral("\u25C0\u25C0");  // fast back
    case '8':
      return QStringLiteral("\u25B6\u25B6");  // fast forward
    case '9':
      return QStringLiteral("|\u25C0");  // to the start
    case ':':
      return QStringLiteral("\u25B6|");  // to the end
    case ';':
      return QStringLiteral("||");  // pause
    case '=':
      return QStringLiteral("\u25CF");  // record
    case 'a':
      return QStringLiteral("\u2714");  // check
    case 'i':
      return QStringLiteral("\u2139");  // information
    case 'n':
      return QStringLiteral("\u25A0");  // square
    case 'q':
      return QStringLiteral("\u21BB");  // refresh
    case 'r':
      return QStringLiteral("\u2716");  // close
    case 's':
      return QStringLiteral("?");  // question
    case 'Y':
      return QStringLiteral("\u2665");  // heart
    case 0x9A:
      return QStringLiteral("\u2709");  // mail
    case 0xC8:
      return QStringLiteral("\u260E");  // telephone
    default:
      return libelle;
  }
}

void BoutonZel::setLibelle(const QString &libelle) {
  m_libelle = libelle;
  // sizeHint tests the new caption directly, so the layout has to ask for it again; m_glyphe is
  // brought up to date in resizeEvent.
  updateGeometry();
  update();
}

int BoutonZel::hauteurMode() const {
  return pxControles(m_glyphe ? 615 : 300);
}

bool BoutonZel::fonduActif() const {
  return m_fondu->isActive();
}
int BoutonZel::intervalleFondu() const {
  return m_fondu->interval();
}

QRect BoutonZel::zoneLegende() const {
  const int haut = m_glyphe ? 600 : 225;
  // This is also the mouse's hit area, not just the place of the text. At 15 twips to the pixel, a
  // button 101 pixels wide gets a zone of 97 pixels starting at x = 1.
  return QRect(pxControles(15), pxControles(m_hautLegende), qMax(0, width() - pxControles(60)),
               pxControles(haut));
}

QFont BoutonZel::policeLegende() const {
  QFont f = policeArial(8.25);
  // One pixel less than the zone, because paintEvent moves the left edge of the text in by one.
  const int place = zoneLegende().width() - 1;
  // Shrinks by quarter points from 8.25 to 6.75 at the lowest, so at most six steps; a caption
  // still too wide then is clipped when drawn.
  while (f.pointSizeF() > 6.75 && QFontMetrics(f).horizontalAdvance(m_libelle) > place)
    f.setPointSizeF(f.pointSizeF() - 0.25);
  return f;
}

QSize BoutonZel::sizeHint() const {
  // Tests the caption rather than m_glyphe, so the hint is right even before the resize that
  // updates the mode.
  return QSize(pxControles(1515), pxControles(EstGlyphe(m_libelle) ? 615 : 300));
}
QSize BoutonZel::minimumSizeHint() const {
  return QSize(pxControles(120), sizeHint().height());
}

void BoutonZel::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  // The mode follows the caption at each resize; the height is forced to the mode's.
  m_glyphe = EstGlyphe(m_libelle);
  if (m_glyphe)
    m_hautLegende = 90;
  else if (m_hautLegende == 90)
    m_hautLegende = 45;
  // This resize brings a second resizeEvent, which finds the height already right and stops there.
  // Layouts can therefore change the width only.
  if (height() != hauteurMode()) resize(width(), hauteurMode());
}

void BoutonZel::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // The guard keeps a repeated show from restarting the current 200 ms interval.
  if (!m_fondu->isActive()) m_fondu->start(200);
}

void BoutonZel::allumer() {
  // Mouse moves come in bursts, so a repaint is asked for only when the colour really changes.
  if (m_fond != Fond::Orange) {
    m_fond = Fond::Orange;
    update();
  }
}

void BoutonZel::avancerFondu() {
  const Fond avant = m_fond;
  // One step per tick, Orange to BleuOO to Bleuo to Bleu: a lit button left alone is back to blue
  // at the third tick. The else branches matter, as separate tests could run through several steps
  // in one tick.
  if (m_fond == Fond::Bleuo)
    m_fond = Fond::Bleu;
  else if (m_fond == Fond::BleuOO)
    m_fond = Fond::Bleuo;
  else if (m_fond == Fond::Orange)
    m_fond = Fond::BleuOO;
  // At rest the timer goes on ticking, but nothing changes and nothing is repainted.
  if (m_fond != avant) update();
}

void BoutonZel::mouseMoveEvent(QMouseEvent *e) {
  // While a button is held Qt keeps sending moves to this widget, even from outside it; m_appui
  // keeps it lit during such a drag.
  if (m_appui || zoneLegende().contains(e->position().toPoint())) allumer();
}

void BoutonZel::mousePressEvent(QMouseEvent *e) {
  if (!zoneLegende().contains(e->position().toPoint())) return;
  m_appui = true;
  // Drops a text caption by 15 twips for the pressed look, until Cliquer puts it back. A glyph
  // stays at 90, since it is centred on the whole button anyway.
  if (m_hautLegende == 45) m_hautLegende = 60;
  allumer();
  update();
}

void BoutonZel::mouseReleaseEvent(QMouseEvent *) {
  // A release counts only after a press that began on the caption; where the mouse is by then does
  // not matter.
  if (!m_appui) return;
  // Cleared before Cliquer, whose handler may destroy the button or run an event loop of its own
  // in which moves would still count as a drag.
  m_appui = false;
  Cliquer();
}

void BoutonZel::keyPressEvent(QKeyEvent *e) {
  // Holding the bar down gives one click: its repeats go to QWidget like any other key.
  if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
    allumer();
    Cliquer();
    return;
  }
  QWidget::keyPressEvent(e);
}

void BoutonZel::focusInEvent(QFocusEvent *e) {
  // Focus changes nothing but the dotted frame, which needs a repaint to appear and, in
  // focusOutEvent, to go away.
  update();
  QWidget::focusInEvent(e);
}

void BoutonZel::focusOutEvent(QFocusEvent *e) {
  update();
  QWidget::focusOutEvent(e);
}

void BoutonZel::Cliquer() {
  // Qt already withholds input from a disabled widget; this covers direct calls.
  if (!isEnabled()) return;
  // Restarts the interval, so the first fade step comes a full 200 ms after the click rather than
  // at whatever was left of the tick.
  m_fondu->start(200);
  if (m_hautLegende == 60) m_hautLegende = 45;
  setCursor(Qt::WaitCursor);
  m_legendePressee = true;
  // Painted at once: update() would wait for the event loop, and the pressed colour would not show
  // while the handler is working.
  repaint();
  // Turns null if the handler destroys this button; no member may be touched after the signal
  // until that is checked.
  const QPointer<BoutonZel> moi(this);
  emit Click();
  if (!moi) return;  // the handler closed the screen
  m_legendePressee = false;
  setCursor(Qt::PointingHandCursor);
  update();
}

void BoutonZel::paintEvent(QPaintEvent *) {
  QPainter p(this);
  // A command the user may not run is drawn faded: seen, greyed, not offered.
  if (!isEnabled()) p.setOpacity(0.4);
  const int w = width(), h = height();
  const int cap = pxControles(30);
  // Middle: a line, a white line, the two halves of the gradient, a white line, a line.
  const QRect milieu(cap, 0, qMax(0, w - 2 * cap), h);
  if (!milieu.isEmpty()) {
    const Degrade d = degrade(m_fond);
    // With h = 20, mi is 10: the upper gradient fills rows 2 to 9, the lower one rows 10 to 17,
    // and the lines take rows 0, 1, 18 and 19.
    const int mi = h / 2;
    QLinearGradient haut(0, 2, 0, mi);
    haut.setColorAt(0, d.hautDebut);
    haut.setColorAt(1, d.hautFin);
    p.fillRect(QRect(milieu.left(), 2, milieu.width(), mi - 2), haut);
    QLinearGradient bas(0, mi, 0, h - 2);
    bas.setColorAt(0, d.basDebut);
    bas.setColorAt(1, d.basFin);
    p.fillRect(QRect(milieu.left(), mi, milieu.width(), h - 2 - mi), bas);
    p.fillRect(QRect(milieu.left(), 0, milieu.width(), 1), kBordBouton);
    p.fillRect(QRect(milieu.left(), 1, milieu.width(), 1), Qt::white);
    p.fillRect(QRect(milieu.left(), h - 2, milieu.width(), 1), Qt::white);
    p.fillRect(QRect(milieu.left(), h - 1, milieu.width(), 1), kBordBouton);
  }
  // Caps: an outer blue column with pale corners, an inner white column.
  for (const bool gauche : {true, false}) {
    // The outer column is x = 0 or w - 1, the inner one its neighbour. The inner column's end
    // pixels are blue to carry on the top and bottom lines, and the pale outer corners make the
    // frame look rounded.
    const int exterieur = gauche ? 0 : w - 1;
    const int interieur = gauche ? 1 : w - 2;
    p.fillRect(QRect(exterieur, 1, 1, h - 2), kBordBouton);
    p.fillRect(QRect(exterieur, 0, 1, 1), kCoinBouton);
    p.fillRect(QRect(exterieur, h - 1, 1, 1), kCoinBouton);
    p.fillRect(QRect(interieur, 1, 1, h - 2), Qt::white);
    p.fillRect(QRect(interieur, 0, 1, 1), kBordBouton);
    p.fillRect(QRect(interieur, h - 1, 1, 1), kBordBouton);
  }
  // Caption.
  p.setPen(m_legendePressee ? kLegendePressee : kLegende);
  if (m_glyphe) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(18);
    p.setFont(f);
    // Centred on the whole button, not on zoneLegende, so the pressed offset does not move a
    // glyph.
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, Symbole(m_libelle));
  } else {
    p.setFont(policeLegende());
    QRect r = zoneLegende();
    r.setLeft(r.left() + 1);
    p.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_libelle);
  }
  // The focus, for the keyboard: a dotted frame inside the caps.
  if (hasFocus()) {
    p.setPen(QPen(kLegende, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // drawRect covers one pixel more than the given width and height, hence the extra 1 taken off.
    // With h = 20 the frame spans rows 2 to 17, between the white lines.
    p.drawRect(QRect(cap, 2, qMax(0, w - 2 * cap - 1), qMax(0, h - 5)));
  }
}

// ---------------------------------------------------------------------------------------
// CadreBleu

CadreBleu::CadreBleu(QWidget *parent) : CadreBleu(QString(), parent) {}

CadreBleu::CadreBleu(const QString &titre, QWidget *parent) : QWidget(parent), m_texte(titre) {
  // Lets MouseMouve be emitted on plain hovering, with no button held.
  setMouseTracking(true);
  // Qt no longer clears the background, so paintEvent has to cover every pixel; its first fillRect
  // does.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CadreBleu::setText(const QString &texte) {
  m_texte = texte;
  update();
}

QRect CadreBleu::zoneFond() const {
  const int w = Systeme::PixelsEnTwips(width()), h = Systeme::PixelsEnTwips(height());
  // At 1500 twips wide the zone runs from 30 to 1450. A panel too small gives an empty rectangle
  // instead of a negative one, and the gradient painter skips it.
  return QRect(pxControles(30), pxControles(30), qMax(0, pxControles(w - 80)),
               qMax(0, pxControles(h - 80)));
}

QRect CadreBleu::zoneTitre() const {
  const int w = Systeme::PixelsEnTwips(width());
  return QRect(pxControles(75), pxControles(90), qMax(0, pxControles(w - 100)), pxControles(240));
}

QRect CadreBleu::zoneDecoration() const {
  const QRect fond = zoneFond();
  const int largeur = pxControles(180);
  // A strip 180 twips wide against the right edge of the background, starting 15 twips higher than
  // it does.
  return QRect(fond.left() + fond.width() - largeur, pxControles(15), largeur, fond.height());
}

bool CadreBleu::surFond(const QPoint &p) const {
  // The title and the strip lie over the background but do not belong to it: moves and clicks
  // there emit nothing.
  return zoneFond().contains(p) && !zoneTitre().contains(p) && !zoneDecoration().contains(p);
}

void CadreBleu::mouseMoveEvent(QMouseEvent *e) {
  const QPoint p = e->position().toPoint();
  if (!surFond(p)) return;
  const QRect fond = zoneFond();
  // Qt's Shift, Control and Alt flags start at bit 25, so the shift turns them into 1, 2 and 4;
  // Shift with Control gives 3. The position is in twips from the background's corner, not the
  // widget's.
  emit MouseMouve(int(e->buttons()), int(e->modifiers() >> 25),
                  float(Systeme::PixelsEnTwips(p.x() - fond.left())),
                  float(Systeme::PixelsEnTwips(p.y() - fond.top())));
}

void CadreBleu::mousePressEvent(QMouseEvent *e) {
  // Remembers where the press began; a click needs both ends on the background, so dragging in or
  // out of it gives none.
  m_appuiFond = surFond(e->position().toPoint());
}

void CadreBleu::mouseReleaseEvent(QMouseEvent *e) {
  const bool clic = m_appuiFond && surFond(e->position().toPoint());
  m_appuiFond = false;
  // The signal comes last, with the state already reset, so a handler that destroys the panel
  // leaves nothing to be touched here.
  if (clic) emit Click();
}

void CadreBleu::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xC0, 0xC9, 0xFF));
  const int w = Systeme::PixelsEnTwips(width()), h = Systeme::PixelsEnTwips(height());
  // The white frame stops 15 twips short of the right and bottom edges, where the fill underneath
  // stays visible as a band.
  const QRect cadre(0, 0, pxControles(w - 15), pxControles(h - 15));
  p.fillRect(cadre, Qt::white);
  p.setPen(QColor(0x88, 0xAA, 0xFF));
  p.drawRect(cadre.adjusted(0, 0, -1, -1));
  peindreDegradePanneau(p, zoneFond());
  // Painted after the background it overlaps; its own gradient starts higher, so the strip stands
  // out slightly.
  peindreDegradePanneau(p, zoneDecoration());
  p.setPen(QColor(0x40, 0x40, 0x40));
  p.setFont(policeArial(8.25));
  p.drawText(zoneTitre(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_texte);
}

// ---------------------------------------------------------------------------------------
// NouveauCadre

NouveauCadre::NouveauCadre(QWidget *parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void NouveauCadre::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  // The body gets the height less 255 twips above and 45 below: a panel of 1200 gives 900. At 300
  // or less the result would not be positive.
  const int h = Systeme::PixelsEnTwips(height());
  // A panel too low for its body keeps the body's last height.
  if (h - 255 - 45 > 0) m_hauteurFond = h - 255 - 45;
}

QRect NouveauCadre::zoneFond() const {
  const int w = Systeme::PixelsEnTwips(width());
  return QRect(pxControles(30), pxControles(255), qMax(0, pxControles(w - 75)),
               pxControles(m_hauteurFond));
}

QRect NouveauCadre::zoneEntete() const {
  const int w = Systeme::PixelsEnTwips(width());
  // The header spans 15 to 330 twips while the body starts at 255, so the two overlap by 75 twips.
  return QRect(pxControles(30), pxControles(15), qMax(0, pxControles(w - 75)), pxControles(315));
}

void NouveauCadre::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xC0, 0xC9, 0xFF));
  const int w = Systeme::PixelsEnTwips(width()), h = Systeme::PixelsEnTwips(height());
  const QColor bord(0x66, 0x88, 0xCC);
  const QRect cadre(0, 0, pxControles(w - 15), pxControles(h - 15));
  p.fillRect(cadre, Qt::white);
  p.setPen(bord);
  p.drawRect(cadre.adjusted(0, 0, -1, -1));
  peindreDegradePanneau(p, zoneFond());
  // Must follow the body, which would otherwise cover the bottom of the header.
  peindreDegradePanneau(p, zoneEntete());
  p.setPen(bord);
  p.drawLine(0, pxControles(315), width(), pxControles(315));
}

// ---------------------------------------------------------------------------------------
// CadreBlanc

CadreBlanc::CadreBlanc(QWidget *parent) : QWidget(parent) {
  // The panel takes no input of its own (no focus; its mouse events go on to the screen
  // under it), but stays enabled: a disabled or mouse-transparent widget would pass that on to
  // every control a screen lays inside it.
  setFocusPolicy(Qt::NoFocus);
}

QRect CadreBlanc::piece(Piece p) const {
  // The pieces are returned in twips, unlike the zones of the other panels. Edges take the full
  // width or height and run past the far side, under the corners. With h = 3000 a bottom corner
  // starts at 2775 and ends at 3015.
  const int w = Systeme::PixelsEnTwips(width()), h = Systeme::PixelsEnTwips(height());
  // Corners over edges; the bottom pieces lie 15 twips below H minus their height.
  switch (p) {
    case BordHaut:
      return QRect(120, 0, w, 255);
    case BordGauche:
      return QRect(0, 120, 270, h);
    case CoinHG:
      return QRect(-15, 0, 285, 255);
    case CoinHD:
      return QRect(w - 285, 0, 285, 255);
    case BordDroit:
      return QRect(w - 285, 120, 285, h + 15);
    case CoinBG:
      return QRect(-15, h - 240 + 15, 285, 240);
    case BordBas:
      return QRect(120, h - 240 + 15, w, 240);
    case CoinBD:
      return QRect(w - 285, h - 240 + 15, 285, 240);
  }
  return {};
}

void CadreBlanc::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half pixel puts the outline on pixel centres; with antialiasing it would otherwise blur
  // over two rows.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal rayon = pxControles(150);
  // Pale-blue shadow under a white face with rounded corners.
  QPainterPath ombre;
  // The shadow is shifted 2 pixels down and right and the face stops 2 pixels short, so only a rim
  // shows at the bottom and right.
  ombre.addRoundedRect(r.adjusted(2, 2, 0, 0), rayon, rayon);
  p.fillPath(ombre, QColor(0xC8, 0xD6, 0xF0));
  QPainterPath face;
  face.addRoundedRect(r.adjusted(0, 0, -2, -2), rayon, rayon);
  p.fillPath(face, Qt::white);
  p.setPen(QColor(0xD6, 0xE2, 0xF4));
  p.drawPath(face);
}

namespace {

// Cuts the text of a label or button to the width it has, with an ellipsis, and restores it when
// there is room again. It is a child of the control and is destroyed with it.
class Abregeur : public QObject {
 public:
  // The tooltip is read here once, before appliquer can replace it: a control's own tooltip must
  // be set before Abregeable is called, or the next pass overwrites it.
  explicit Abregeur(QWidget *w) : QObject(w), m_controle(w), m_bulle(w->toolTip()) {
    m_complet = texte();
    w->installEventFilter(this);
    // A control normally asks for room for its whole text, which would stop a layout from
    // narrowing it. The minimum is lowered to three line heights, or left alone if already
    // smaller.
    w->setMinimumWidth(std::min(w->minimumSizeHint().width(), w->fontMetrics().height() * 3));
    appliquer();
  }

 protected:
  bool eventFilter(QObject *, QEvent *e) override {
    // A paint with a text other than the last one shown means the screen has set a new one. The
    // paint that follows our own setText finds them equal, which ends the cycle.
    if (e->type() == QEvent::Resize || e->type() == QEvent::Show ||
        (e->type() == QEvent::Paint && texte() != m_montre))
      appliquer();
    // The filter only watches: the control still receives each event.
    return false;
  }

 private:
  QString texte() const {
    if (auto *l = qobject_cast<QLabel *>(m_controle)) return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(m_controle)) return b->text();
    return {};
  }
  int place() const {
    if (auto *b = qobject_cast<QAbstractButton *>(m_controle)) {
      QStyleOptionButton o;
      o.initFrom(b);
      o.text = m_complet;
      // The style gives the room left beside the indicator; a button that is not a radio button is
      // measured as a check box.
      const bool radio = b->inherits("QRadioButton");
      const QRect r = b->style()->subElementRect(
          radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &o, b);
      return r.width() - 2;
    }
    // The cast is unchecked: what is not a button must be a QLabel.
    auto *l = static_cast<QLabel *>(m_controle);
    return l->contentsRect().width() - 2 * l->margin();
  }
  void appliquer() {
    const QString actuel = texte();
    // If "Raison so…" was shown for "Raison sociale" and is still there, the whole text is kept
    // and cut again from the start, so widening brings letters back. If the control now says
    // "Ville", that becomes the whole text.
    if (actuel != m_montre) m_complet = actuel;  // set anew by its screen
    const QString montre =
        m_controle->fontMetrics().elidedText(m_complet, Qt::ElideRight, std::max(0, place()));
    m_montre = montre;
    // Both properties are written before the early return, so TexteComplet can rely on them even
    // when nothing was cut.
    m_controle->setProperty("TexteComplet", m_complet);
    m_controle->setProperty("TexteMontre", montre);
    m_controle->setToolTip(montre == m_complet ? m_bulle : m_complet);
    if (montre == actuel) return;
    if (auto *l = qobject_cast<QLabel *>(m_controle)) l->setText(montre);
    if (auto *b = qobject_cast<QAbstractButton *>(m_controle)) b->setText(montre);
  }

  QWidget *m_controle;
  QString m_bulle;  // the control's own tooltip, shown while its text is whole
  QString m_complet, m_montre;
};

}  // namespace

namespace Shell {

void Abregeable(QWidget *controle) {
  // The mark on the control makes a second call harmless; two filters on one control would each
  // take the other's cut for a new text.
  if (!controle || controle->property("TexteAbregeable").toBool()) return;
  controle->setProperty("TexteAbregeable", true);
  new Abregeur(controle);
}

QString TexteComplet(const QLabel *etiquette) {
  // A text set since the last cut is whole.
  if (etiquette->text() != etiquette->property("TexteMontre").toString()) return etiquette->text();
  return etiquette->property("TexteComplet").toString();
}

QLabel *Etiquette(QWidget *parent, const QString &texte, qreal points, const QString &couleur,
                  int gauche, int haut, int largeur, int hauteur, bool gras) {
  auto *l = new QLabel(texte, parent);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(points);
  f.setBold(gras);
  l->setFont(f);
  // The colour goes into a style sheet as given, so it must be written in a form style sheets
  // accept. The transparent background lets a panel's gradient show through.
  l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(couleur));
  l->setGeometry(Systeme::TwipsEnPixels(gauche), Systeme::TwipsEnPixels(haut),
                 Systeme::TwipsEnPixels(largeur), Systeme::TwipsEnPixels(hauteur));
  return l;
}

QAction *ActionNommee(QMenu *menu, const QString &texte, const char *nom) {
  QAction *a = menu->addAction(texte);
  // The object name identifies the action independently of its displayed text, for instance to
  // findChild; the menu owns the action.
  a->setObjectName(QString::fromLatin1(nom));
  return a;
}

}  // namespace Shell
