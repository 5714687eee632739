#include "common/travail.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSet>

namespace {

QSet<QString> &travauxEnCours() {
  static QSet<QString> s;
  return s;
}

}  // namespace

TravailLong::TravailLong(const QString &nom) : m_nom(nom) {
  if (travauxEnCours().contains(nom)) {
    m_refuse = true;
    return;
  }
  travauxEnCours().insert(nom);
  if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_curseur = true;
  }
}

TravailLong::~TravailLong() {
  if (m_refuse) return;
  finirAttente();
  travauxEnCours().remove(m_nom);
}

void TravailLong::finirAttente() {
  if (!m_curseur) return;
  m_curseur = false;
  QGuiApplication::restoreOverrideCursor();
}

bool TravailLong::EnCours(const QString &nom) {
  return travauxEnCours().contains(nom);
}
