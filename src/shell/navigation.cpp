/*
 * Starts outside programs through a replaceable launcher, and gives captions that report hovering
 * and clicks by index.
 */
#include "shell/navigation.h"

#include <QMouseEvent>
#include <QWidget>

#include "common/fichiers.h"

namespace Shell {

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
  // Without tracking, Qt sends move events only while a button is held, and Survol would miss
  // plain hovering.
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
  // A press dragged off the caption before the release is no click.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && isEnabled())
    emit Clic(m_index);
}

}  // namespace Shell
