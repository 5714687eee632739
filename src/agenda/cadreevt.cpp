/*
 * Draws an agenda box from three stacked children (picture, label, border) that are built lazily.
 * Setters store text and colours in fields and push them to the children only once these exist;
 * construireInterieur then replays the stored state through appliquerCouleurs and disposer. A
 * resize leads to disposer, which places the children and has montrerTexte refit the text to the
 * new label size. Mouse events on the picture and the label are caught by the event filter and
 * leave as signals in twips. A non-null m_label is the sign that all three children exist.
 */
#include "agenda/cadreevt.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>

#include "common/fenetres.h"
#include "common/plateforme.h"

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

// Design places of the inner elements, in twips.
constexpr int GaucheLabel = 60, HautLabel = 15, PlaceFond = 30;
constexpr int HauteurDeuxLignes = 390, HauteurUneLigne = 180, SeuilDeuxLignes = 500;

QPixmap imageCadre(const QString &fichier) {
  // Pictures are read once; every box of a build shares them.
  static QHash<QString, QPixmap> cache;
  // The key is the bare file name. A picture that cannot be read is cached too, as a null pixmap,
  // so it is not tried again.
  auto it = cache.constFind(fichier);
  if (it != cache.constEnd()) return *it;
  QPixmap p(Plateforme::DossierPartage() + QStringLiteral("/images/") + fichier);
  cache.insert(fichier, p);
  return p;
}

// The border: drawn above the picture and the text, never takes the mouse.
class Bordure : public QWidget {
 public:
  explicit Bordure(QWidget *parent) : QWidget(parent) {
    // The border covers the whole box and lies on top; without this it would take the mouse events
    // that eventFilter expects on the picture and the label.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  QColor couleur;

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setPen(QPen(couleur, 2));
    p.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on the path, so an inset of 1 keeps it whole: in a box 100
    // wide the path runs from 1 to 99 and the ink from 0 to 2 and 98 to 100.
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
};

// The values add up: left and right held together give 3, and a move with no button held gives 0.
int boutonCadreEvt(Qt::MouseButtons b) {
  int r = 0;
  if (b & Qt::LeftButton) r |= 1;
  if (b & Qt::RightButton) r |= 2;
  if (b & Qt::MiddleButton) r |= 4;
  return r;
}

int touches(Qt::KeyboardModifiers m) {
  int r = 0;
  if (m & Qt::ShiftModifier) r |= 1;
  if (m & Qt::ControlModifier) r |= 2;
  if (m & Qt::AltModifier) r |= 4;
  return r;
}

}  // namespace

std::optional<CouleurCadre> CouleurDeLettre(const QString &lettre) {
  const QString l = lettre.toUpper();
  if (l == QLatin1String("R"))
    return CouleurCadre{QStringLiteral("CadreRouge.png"), QColor(144, 16, 16)};
  if (l == QLatin1String("V"))
    return CouleurCadre{QStringLiteral("CadreVert.png"), QColor(16, 144, 16)};
  if (l == QLatin1String("B"))
    return CouleurCadre{QStringLiteral("CadreBleu.png"), QColor(16, 16, 144)};
  if (l == QLatin1String("J"))
    return CouleurCadre{QStringLiteral("CadreJaune.png"), QColor(96, 96, 16)};
  return std::nullopt;
}

CadreEvt::CadreEvt(QWidget *parent) : QWidget(parent) {
  // A white face painted by the box itself: a palette of its own would cost each of a busy
  // month's thousands of boxes a palette resolution.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(TwipsEnPixels(2940), TwipsEnPixels(1740));
}

void CadreEvt::paintEvent(QPaintEvent *e) {
  QPainter(this).fillRect(e->rect(), Qt::white);
}

// Const because the const accessors call it too; hence the mutable pointers and the const_cast.
// Later calls return at once.
void CadreEvt::construireInterieur() const {
  if (m_label) return;
  auto *moi = const_cast<CadreEvt *>(this);
  m_fond = new QLabel(moi);
  m_fond->setObjectName(QStringLiteral("Imagefond"));
  m_fond->setScaledContents(true);
  m_label = new QLabel(moi);
  m_label->setObjectName(QStringLiteral("Label1"));
  m_label->setAttribute(Qt::WA_TranslucentBackground);
  m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_label->setWordWrap(true);
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8.25);
  m_label->setFont(police);
  // The width matters only for a box of 100 twips or less, where disposer keeps the width it
  // finds; otherwise disposer replaces this geometry below.
  m_label->setGeometry(TwipsEnPixels(GaucheLabel), TwipsEnPixels(HautLabel), TwipsEnPixels(2025),
                       TwipsEnPixels(210));
  m_cadre = new Bordure(moi);
  m_cadre->setObjectName(QStringLiteral("Cadre1"));
  for (QWidget *w : {static_cast<QWidget *>(m_fond), static_cast<QWidget *>(m_label)}) {
    // Without tracking, Qt sends moves only while a button is held, and MouseMouve would miss
    // plain hovering.
    w->setMouseTracking(true);
    w->installEventFilter(moi);
  }
  moi->appliquerCouleurs();
  moi->disposer();
}

void CadreEvt::setVisible(bool visible) {
  // Build before showing: Qt shows existing children along with their parent, but children added
  // to a visible parent stay hidden until shown themselves.
  if (visible) construireInterieur();
  QWidget::setVisible(visible);
}

QLabel *CadreEvt::Label1() const {
  construireInterieur();
  return m_label;
}

QLabel *CadreEvt::Imagefond() const {
  construireInterieur();
  return m_fond;
}

void CadreEvt::reinitialiser() {
  m_texte.clear();
  // Needed here because the final setGeometry brings no resize event when the box already has the
  // default size.
  montrerTexte();
  m_data = 0;
  m_lettre.clear();
  m_image.clear();
  m_couleurTexte = CouleurTexteDefaut();
  m_couleurBordure = CouleurBordureDefaut();
  appliquerCouleurs();
  setGeometry(0, 0, TwipsEnPixels(2940), TwipsEnPixels(1740));
}

QString CadreEvt::Text() const {
  return m_texte;
}

void CadreEvt::setText(const QString &texte) {
  m_texte = texte;
  montrerTexte();
}

void CadreEvt::montrerTexte() {
  if (!m_label) return;
  // The box never grows with its text: what does not fit ends in "…" where it is cut (a
  // company name cut mid-word read as another name), and the whole text is the tooltip.
  const QFontMetrics fm(m_label->font());
  const int largeur = std::max(1, m_label->width());
  // Reads the label's wrap flag and height, so disposer must set both before it calls
  // montrerTexte.
  const int lignesMax = m_label->wordWrap() ? std::max(1, m_label->height() / fm.lineSpacing()) : 1;
  QString texte = m_texte;
  texte.replace(QLatin1Char('\r'), QString());
  QStringList lignes;
  if (lignesMax == 1) {
    const qsizetype fin = texte.indexOf(QLatin1Char('\n'));
    // Further lines are announced even when the first one fits: "Dupont" followed by a second line
    // shows as "Dupont …".
    const QString premiere = fin < 0 ? texte : texte.left(fin) + QStringLiteral(" …");
    lignes << fm.elidedText(premiere, Qt::ElideRight, largeur);
  } else {
    QTextLayout disposition(texte, m_label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    disposition.setTextOption(option);
    disposition.beginLayout();
    for (;;) {
      QTextLine ligne = disposition.createLine();
      if (!ligne.isValid()) break;
      ligne.setLineWidth(largeur);
      // The last line allowed takes all the remaining text, line breaks turned to spaces, and
      // elides it. With two lines, the first is pushed as wrapped and the second gets the rest.
      if (lignes.size() == lignesMax - 1) {
        QString reste = texte.mid(ligne.textStart()).simplified();
        lignes << fm.elidedText(reste, Qt::ElideRight, largeur);
        break;
      }
      lignes << texte.mid(ligne.textStart(), ligne.textLength()).trimmed();
    }
    disposition.endLayout();
  }
  const QString montre = lignes.join(QLatin1Char('\n'));
  m_label->setText(montre);
  // Compared with whitespace collapsed, so a wrap at a space does not count as a cut. A word
  // broken across two lines does differ, and gets the tooltip.
  const bool complet = montre.simplified() == texte.simplified();
  m_label->setToolTip(complet ? QString() : m_texte);
}

void CadreEvt::setBackColor(const QString &lettre) {
  m_lettre = lettre;
  if (const auto c = CouleurDeLettre(lettre)) {
    m_image = c->image;
    m_couleurTexte = c->texte;
  }
  // Runs for unknown letters too: on a new box, one turns the border from the default 0x80 grey to
  // the text's 0x40 grey.
  m_couleurBordure = m_couleurTexte;
  appliquerCouleurs();
}

void CadreEvt::appliquerCouleurs() {
  if (!m_label) return;
  m_fond->setPixmap(imageCadre(m_image.isEmpty() ? ImageDefaut() : m_image));
  QPalette pal = m_label->palette();
  pal.setColor(QPalette::WindowText, m_couleurTexte);
  m_label->setPalette(pal);
  static_cast<Bordure *>(m_cadre)->couleur = m_couleurBordure;
  // The border's colour is a plain field, so the repaint must be asked for.
  m_cadre->update();
}

QRect CadreEvt::placeLabel() const {
  construireInterieur();
  const QRect g = m_label->geometry();
  return {PixelsEnTwips(g.x()), PixelsEnTwips(g.y()), PixelsEnTwips(g.width()),
          PixelsEnTwips(g.height())};
}

QRect CadreEvt::placeFond() const {
  construireInterieur();
  const QRect g = m_fond->geometry();
  return {PixelsEnTwips(g.x()), PixelsEnTwips(g.y()), PixelsEnTwips(g.width()),
          PixelsEnTwips(g.height())};
}

void CadreEvt::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  disposer();
}

void CadreEvt::disposer() {
  if (!m_label) return;
  const int l = PixelsEnTwips(width()), h = PixelsEnTwips(height());
  // A box too narrow for a label keeps the label's width.
  const int largeurLabel = l > 100 ? TwipsEnPixels(l - 100) : m_label->width();
  const int hauteurLabel =
      TwipsEnPixels(h >= SeuilDeuxLignes ? HauteurDeuxLignes : HauteurUneLigne);
  m_label->setGeometry(TwipsEnPixels(GaucheLabel), TwipsEnPixels(HautLabel), largeurLabel,
                       hauteurLabel);
  // One line shows as much of the text's first line as fits; two lines wrap it.
  m_label->setWordWrap(h >= SeuilDeuxLignes);
  montrerTexte();
  m_cadre->setGeometry(0, 0, width(), height());
  m_fond->setGeometry(TwipsEnPixels(PlaceFond), TwipsEnPixels(PlaceFond),
                      qMax(0, TwipsEnPixels(l - PlaceFond)), qMax(0, TwipsEnPixels(h - PlaceFond)));
  m_fond->lower();
  m_cadre->raise();
}

bool CadreEvt::eventFilter(QObject *objet, QEvent *e) {
  if (objet != m_fond && objet != m_label) return QWidget::eventFilter(objet, e);
  switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      auto *m = static_cast<QMouseEvent *>(e);
      const QPointF p = m->position();
      const float x = float(p.x() * Systeme::TwipsParPixel);
      const float y = float(p.y() * Systeme::TwipsParPixel);
      const int s = touches(m->modifiers());
      if (e->type() == QEvent::MouseMove) {
        // A move has no button of its own, so it reports those held down; a press or release
        // reports the one that changed.
        emit MouseMouve(boutonCadreEvt(m->buttons()), s, x, y);
      } else if (e->type() == QEvent::MouseButtonPress) {
        emit MouseDown(boutonCadreEvt(m->button()), s, x, y);
      } else {
        emit MouseUp(boutonCadreEvt(m->button()), s, x, y);
      }
      // Consumed here: neither the label nor the box handles the event afterwards.
      return true;
    }
    // Qt sends this in place of the second press, so the host sees MouseDown, MouseUp, DblClick,
    // then MouseUp again.
    case QEvent::MouseButtonDblClick:
      emit DblClick();
      return true;
    default:
      break;
  }
  return QWidget::eventFilter(objet, e);
}
