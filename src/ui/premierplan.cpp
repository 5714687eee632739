#include "ui/premierplan.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "common/fenetres.h"

namespace PremierPlan {

namespace {

const char *const kBoite = "tamsrow_boite";
const char *const kSuivie = "tamsrow_boite_suivie";  // its end is watched

bool fenetreOrdinaire(const QWidget *w) {
  if (!w || !w->isWindow()) return false;
  switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
      return false;
    default:
      return true;
  }
}

// A window that steps back while a box shows, and what it waits for.
struct Recul {
  QPointer<QWidget> fenetre;
  std::function<void()> fermer;  // empty: hidden, then shown again when asked meanwhile
  bool aMontrer = false;         // a show asked while a box showed
};

class Filtre : public QObject {
 public:
  using QObject::QObject;

  QList<QPointer<QWidget>> boites;  // oldest first
  QList<Recul> reculs;
  bool interne = false;  // a show or hide of our own

  Recul *recul(const QWidget *w) {
    for (Recul &r : reculs)
      if (r.fenetre == w) return &r;
    return nullptr;
  }

  void nettoyer() {
    boites.removeIf([](const QPointer<QWidget> &b) { return !b || !b->isVisible(); });
    reculs.removeIf([](const Recul &r) { return !r.fenetre; });
  }

  QWidget *devant() {
    nettoyer();
    return boites.isEmpty() ? nullptr : boites.last().data();
  }

  static void amener(QWidget *boite) {
    boite->raise();
    boite->activateWindow();
  }

  void cacher(QWidget *w) {
    interne = true;
    w->hide();
    interne = false;
  }

  // Every step-back window in sight goes: closed, or hidden.
  void reculer() {
    for (const Recul &r : std::as_const(reculs)) {
      if (!r.fenetre || !r.fenetre->isVisible()) continue;
      if (r.fermer)
        r.fermer();
      else
        cacher(r.fenetre);
    }
  }

  // A window that stays over the others and does not step back (the alert pop-up, a picker):
  // the box is lifted to its level, else it would show under it.
  void hisser(QWidget *boite) {
    for (QWidget *w : QApplication::topLevelWidgets()) {
      if (w == boite || !w->isVisible() || !fenetreOrdinaire(w) || recul(w) || EstBoite(w))
        continue;
      if (!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) continue;
      if (QWindow *f = boite->windowHandle()) f->setFlag(Qt::WindowStaysOnTopHint, true);
      return;
    }
  }

  void boiteMontree(QWidget *boite) {
    boites.removeAll(boite);
    boites.append(boite);
    if (!boite->property(kSuivie).toBool()) {
      boite->setProperty(kSuivie, true);
      connect(boite, &QObject::destroyed, this, [this] { apresBoite(); });
    }
    reculer();
    hisser(boite);
    amener(boite);
    // Once more when the window system has mapped it: the window manager gives it the focus.
    QPointer<QWidget> p(boite);
    QTimer::singleShot(0, this, [this, p] {
      if (p && p->isVisible() && devant() == p) amener(p);
    });
  }

  // A box went: the one under it gets the front back, or, the last one answered, the
  // step-back windows asked meanwhile show again.
  void apresBoite() {
    QTimer::singleShot(0, this, [this] {
      if (QWidget *b = devant()) {
        amener(b);
        return;
      }
      for (Recul &r : reculs) {
        if (!r.aMontrer || !r.fenetre) continue;
        r.aMontrer = false;
        interne = true;
        r.fenetre->show();
        r.fenetre->raise();
        interne = false;
      }
    });
  }

  // Another window of the program took the keyboard while a box waits (a click on the window
  // under it, that window closing): the box in front gets it back.
  void garderClavier(QWidget *w) {
    if (EstBoite(w) || !fenetreOrdinaire(w) || !devant()) return;
    QPointer<QWidget> p(w);
    QTimer::singleShot(0, this, [this, p] {
      QWidget *b = devant();
      if (!b || b->isMinimized() || QApplication::activeWindow() == b) return;
      if (p && QApplication::activeWindow() != p) return;  // it lost the keyboard meanwhile
      amener(b);
    });
  }

  bool eventFilter(QObject *o, QEvent *e) override {
    const QEvent::Type t = e->type();
    if (t == QEvent::WindowActivate && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow()) {
      garderClavier(static_cast<QWidget *>(o));
      return false;
    }
    if ((t != QEvent::Show && t != QEvent::Hide) || !o->isWidgetType()) return false;
    auto *w = static_cast<QWidget *>(o);
    if (!w->isWindow()) return false;
    if (t == QEvent::Hide) {
      // A minimised box still waits for its answer.
      if (!e->spontaneous() && boites.contains(w)) apresBoite();
      return false;
    }
    if (EstBoite(w)) {
      boiteMontree(w);
    } else if (Recul *r = recul(w); r && !interne && devant()) {
      // Shown by a way of its own while a box shows: it steps back at once.
      QPointer<QWidget> p(w);
      if (r->fermer) {
        QTimer::singleShot(0, this, [this, p] {
          if (Recul *r2 = recul(p); r2 && p->isVisible() && devant()) r2->fermer();
        });
      } else {
        r->aMontrer = true;
        QTimer::singleShot(0, this, [this, p] {
          if (p && p->isVisible() && devant()) cacher(p);
        });
      }
    }
    return false;
  }
};

QPointer<Filtre> &filtre() {
  static QPointer<Filtre> f;
  return f;
}

Filtre *filtreInstalle() {
  Installer();
  return filtre();
}

}  // namespace

void Installer() {
  if (filtre() || !qobject_cast<QApplication *>(QCoreApplication::instance())) return;
  filtre() = new Filtre(qApp);
  qApp->installEventFilter(filtre());
}

void MarquerBoite(QWidget *w) {
  if (w) w->setProperty(kBoite, true);
}

bool EstBoite(const QWidget *w) {
  if (!fenetreOrdinaire(w)) return false;
  return qobject_cast<const QDialog *>(w) || w->isModal() || w->property(kBoite).toBool();
}

void ReculerDevantLesBoites(QWidget *w, std::function<void()> fermer) {
  Filtre *f = filtreInstalle();
  if (!w || !f) return;
  w->setProperty(Systeme::kProprieteRecul, true);
  if (Recul *r = f->recul(w)) {
    r->fermer = std::move(fermer);
    return;
  }
  f->reculs.append({w, std::move(fermer), false});
}

void Montrer(QWidget *w) {
  if (!w) return;
  Filtre *f = filtreInstalle();
  Recul *r = f ? f->recul(w) : nullptr;
  if (r && f->devant()) {
    r->aMontrer = true;
    return;
  }
  if (f) f->interne = true;
  w->show();
  if (f) f->interne = false;
}

void Masquer(QWidget *w) {
  if (!w) return;
  if (Filtre *f = filtre())
    if (Recul *r = f->recul(w)) r->aMontrer = false;
  w->hide();
}

QList<QWidget *> BoitesOuvertes() {
  QList<QWidget *> liste;
  if (Filtre *f = filtre()) {
    f->nettoyer();
    for (const QPointer<QWidget> &b : std::as_const(f->boites)) liste << b.data();
  }
  return liste;
}

QWidget *BoiteDevant() {
  Filtre *f = filtre();
  return f ? f->devant() : nullptr;
}

void GarderDevant(QWidget *boite) {
  if (!boite) return;
  QWidget *devant = BoiteDevant();
  if (!devant || devant == boite) boite->raise();
}

}  // namespace PremierPlan
