#include "shell/navigation.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "common/ecrans.h"
#include "common/fichiers.h"
#include "shell/fenetreprincipale.h"

namespace Shell {

QWidget *Devant(const QString &nom) {
  if (FenetrePrincipale *f = FenetrePrincipale::Instance()) return f->AmenerDevant(nom);
  QWidget *w = Ecrans::Obtenir(nom);
  if (w) {
    w->show();
    w->raise();
  }
  return w;
}

namespace {

int indexOperation(QWidget *ecran, const char *operation, int nbArguments) {
  if (!ecran) return -1;
  const QMetaObject *mo = ecran->metaObject();
  for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
    const QMetaMethod m = mo->method(i);
    if (m.name() == operation && m.parameterCount() == nbArguments) return i;
  }
  return -1;
}

}  // namespace

bool Appeler(QWidget *ecran, const char *operation) {
  const int i = indexOperation(ecran, operation, 0);
  return i >= 0 && ecran->metaObject()->method(i).invoke(ecran, Qt::DirectConnection);
}

bool Appeler(QWidget *ecran, const char *operation, const QVariant &argument) {
  const int i = indexOperation(ecran, operation, 1);
  if (i < 0) return false;
  const QMetaMethod m = ecran->metaObject()->method(i);
  QVariant v = argument;
  if (!v.convert(m.parameterMetaType(0))) return false;
  return m.invoke(ecran, Qt::DirectConnection,
                  QGenericArgument(m.parameterMetaType(0).name(), v.constData()));
}

void DechargerPlusTard(const QString &nom, QWidget *ecran) {
  if (!ecran) return;
  ecran->hide();
  QPointer<QWidget> p(ecran);
  QTimer::singleShot(0, ecran, [nom, p] {
    if (p && Ecrans::SiCharge(nom) == p) Ecrans::Decharger(nom);
  });
}

void AfficherParam(int page) {
  QWidget *parametres = Devant(QStringLiteral("FormParametres"));
  if (!Appeler(parametres, "AfficherParam", page) && parametres)
    parametres->setProperty("PageAffichee", page);
}

Lanceur &lanceur() {
  static Lanceur l;
  return l;
}

bool Lancer(const QString &programme, const QStringList &arguments) {
  if (lanceur()) return lanceur()(programme, arguments);
  return Plateforme::LancerProgramme(programme, arguments);
}

LibelleIndexe::LibelleIndexe(int index, const QString &texte, QWidget *parent)
    : QLabel(texte, parent), m_index(index) {
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_TranslucentBackground);
}

void LibelleIndexe::mouseMoveEvent(QMouseEvent *e) {
  emit Survol(m_index);
  QLabel::mouseMoveEvent(e);
}

void LibelleIndexe::mouseReleaseEvent(QMouseEvent *e) {
  QLabel::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && isEnabled())
    emit Clic(m_index);
}

}  // namespace Shell
