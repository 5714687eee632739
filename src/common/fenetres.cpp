#include "common/fenetres.h"

#include <QApplication>
#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/instances.h"

namespace {

// Properties kept on a window by the opacity helpers.
const char *const kCalque = "tamsrow_calque";  // made see-through once
const char *const kAlpha = "tamsrow_alpha";    // opacity last set, 1..255

QString cle(const QString &texte) {
  return TraitementChaines::NormaliserChaine(texte);
}

void appliquerOpacite(QWidget *w, int alpha) {
  if (w->isWindow()) {
    w->setWindowOpacity(alpha / 255.0);
    return;
  }
  // A screen held inside another window: fade its drawing instead. Fully opaque, it draws
  // itself again: an effect left in place spoils what it holds (a page component shows as a
  // grey block, buttons as dark boxes).
  if (alpha >= 255) {
    if (qobject_cast<QGraphicsOpacityEffect *>(w->graphicsEffect())) w->setGraphicsEffect(nullptr);
    return;
  }
  auto *effet = qobject_cast<QGraphicsOpacityEffect *>(w->graphicsEffect());
  if (!effet) {
    effet = new QGraphicsOpacityEffect(w);
    w->setGraphicsEffect(effet);
  }
  effet->setOpacity(alpha / 255.0);
}

}  // namespace

namespace Systeme {

QWidget *FeuilleChargee(const QString &nom) {
  if (nom.isEmpty()) return nullptr;
  if (QWidget *w = Ecrans::SiCharge(nom)) return w;
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return nullptr;
  // Windows made outside the registry (splash, message box, cover): any top-level window
  // of that object name; a visible one wins.
  QWidget *trouve = nullptr;
  for (QWidget *w : QApplication::topLevelWidgets()) {
    if (w->objectName() != nom || Ecrans::EnDestruction(w)) continue;
    if (w->isVisible()) return w;
    if (!trouve) trouve = w;
  }
  return trouve;
}

bool FeuilleVisible(const QString &nom) {
  if (nom.isEmpty()) return false;
  if (QWidget *w = Ecrans::SiCharge(nom)) return w->isVisible();
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return false;
  // Only a shown window answers: the window system's short list of them is walked, where
  // the application's list of top-level widgets walks every widget of the program (a month
  // of the agenda asks this once per event, over thousands of boxes).
  for (QWindow *f : QGuiApplication::topLevelWindows()) {
    if (!f->isVisible()) continue;
    const QWidget *w = QWidget::find(f->winId());
    if (w && w->isWindow() && w->isVisible() && w->objectName() == nom) return true;
  }
  return false;
}

void RendreTransparent(QWidget *feuille, int alpha) {
  if (!feuille) return;
  if (!feuille->property(kCalque).toBool()) {
    feuille->setProperty(kCalque, true);
    // A window just made see-through is not drawn until it is given an opacity.
    if (!feuille->property(kAlpha).isValid()) appliquerOpacite(feuille, 0);
  }
  FixerAlpha(feuille, alpha);
}

void FixerAlpha(QWidget *feuille, int alpha) {
  if (!feuille || alpha < 0 || alpha > 255) return;
  if (alpha == 0) return;  // no opacity set: the window keeps what it has
  feuille->setProperty(kAlpha, alpha);
  appliquerOpacite(feuille, alpha);
}

int AlphaCourant(const QWidget *feuille) {
  if (!feuille) return 255;
  const QVariant a = feuille->property(kAlpha);
  if (a.isValid()) return a.toInt();
  return feuille->property(kCalque).toBool() ? 0 : 255;
}

bool FenetreOuverte(const QString &titre) {
  const QString cherche = cle(titre);
  QStringList titres;
  if (qobject_cast<QApplication *>(QCoreApplication::instance()))
    for (const QWidget *w : QApplication::topLevelWidgets()) titres << w->windowTitle();
  titres += Instances::Titres(Instances::DossierBaseCourant());
  for (const QString &t : std::as_const(titres)) {
    if (t.isEmpty()) continue;  // windows without a title are skipped
    if (cle(t.left(254)).contains(cherche)) return true;
  }
  return false;
}

int NbFenetres(const QString &titre) {
  return Instances::Compter(titre, Instances::DossierBaseCourant());
}

void Patienter(int ms) {
  if (ms <= 0 || !QCoreApplication::instance()) return;
  QEventLoop boucle;
  QTimer::singleShot(ms, &boucle, &QEventLoop::quit);
  boucle.exec(QEventLoop::AllEvents);
}

QWidget *FenetrePrincipale() {
  if (QWidget *w = FeuilleChargee(QStringLiteral("Principale"))) return w;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow *>(w) && w->isVisible()) return w;
  return nullptr;
}

const char *const kProprieteRecul = "tamsrow_recul";

namespace {
QPointer<QWidget> &fenetres_demandeuse() {
  static QPointer<QWidget> w;
  return w;
}
}  // namespace

Demandeuse::Demandeuse(QWidget *fenetre) : m_avant(fenetres_demandeuse()) {
  fenetres_demandeuse() = fenetre;
}

Demandeuse::~Demandeuse() {
  fenetres_demandeuse() = m_avant;
}

QWidget *FenetreDemandeuse() {
  if (QWidget *modale = QApplication::activeModalWidget()) return modale;
  if (QWidget *d = fenetres_demandeuse(); d && d->isVisible()) return d->window();
  QWidget *active = QApplication::activeWindow();
  // The message box closes with its answer: a box asked while it waits belongs to the window
  // the message box belongs to (owned by the main window, it would bring the main window up
  // over that window).
  if (active && active->objectName() == QLatin1String("FormMsgBox")) {
    QWidget *proprietaire = active->parentWidget() ? active->parentWidget()->window() : nullptr;
    active = proprietaire && proprietaire->isVisible() ? proprietaire : nullptr;
  }
  // A drop-down or a tip are no owners either.
  if (active && active->isVisible() && !active->property(kProprieteRecul).toBool()) {
    const Qt::WindowType type = active->windowType();
    if (type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen) return active;
  }
  return FenetrePrincipale();
}

}  // namespace Systeme
