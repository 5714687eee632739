#include "ui/tenueecran.h"

#include <QApplication>
#include <QGuiApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "common/fenetres.h"

namespace TenueEcran {

namespace {

bool concernee(const QWidget *w) {
  // The main window is placed by the start-up and lays itself out (a resize of it closes
  // and places screens): it is left to them.
  if (!w->isWindow() || w == Systeme::FenetrePrincipale()) return false;
  switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
      return false;
    default:
      return !w->testAttribute(Qt::WA_DontShowOnScreen);
  }
}

class Filtre : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
    auto *w = static_cast<QWidget *>(o);
    if (!concernee(w)) return false;
    Tenir(w);
    // Once more when the window has placed itself, and when the window manager has framed it.
    QPointer<QWidget> p(w);
    QTimer::singleShot(0, w, [p] {
      if (p && p->isVisible()) Tenir(p);
    });
    QTimer::singleShot(200, w, [p] {
      if (p && p->isVisible()) Tenir(p);
    });
    return false;
  }
};

}  // namespace

Place Placer(const QRect &cadre, const QSize &marges, const QSize &minimum, const QRect &libre) {
  Place p;
  const QSize interieur = cadre.size() - marges;
  p.taille = interieur.boundedTo(libre.size() - marges).expandedTo(minimum);
  const QSize dehors = p.taille + marges;
  const int x = std::max(libre.left(), std::min(cadre.left(), libre.right() + 1 - dehors.width()));
  const int y = std::max(libre.top(), std::min(cadre.top(), libre.bottom() + 1 - dehors.height()));
  p.coin = QPoint(x, y);
  return p;
}

void Tenir(QWidget *w) {
  if (!w || !concernee(w) || w->isMaximized() || w->isFullScreen() || w->isMinimized()) return;
  const QScreen *ecran = w->screen();
  if (!ecran) return;
  const QRect libre = ecran->availableGeometry();
  const QRect cadre = w->frameGeometry();
  const QSize marges = cadre.size() - w->size();
  const Place p = Placer(cadre, marges, w->minimumSize(), libre);
  if (p.taille != w->size()) w->resize(p.taille);
  if (p.coin != cadre.topLeft()) w->move(p.coin);
}

void Installer() {
  static QPointer<Filtre> filtre;
  // Without a display (the offscreen platform of the tests and of a copy that runs hidden)
  // there is no screen to fit: its size is a stand-in.
  if (filtre || !qApp || QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  filtre = new Filtre(qApp);
  qApp->installEventFilter(filtre);
}

}  // namespace TenueEcran
