#pragma once
// Small helpers the home screen and the menus share to reach other screens: bring one to
// the front through the registry, call one of its public operations by name, hand it a
// named value, and start an outside program without a shell.
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "common/ecrans.h"

class QWidget;

namespace Shell {

// Reaching other screens lives with the registry (common/ecrans.h), so that every folder
// uses it; the main window binds where screens go (Ecrans::DefinirPlaceur).
using Ecrans::AfficherParam;
using Ecrans::Appeler;
using Ecrans::DechargerPlusTard;
using Ecrans::Devant;

// Starts `programme` with `arguments`, without a shell and without waiting. Tests replace it.
using Lanceur = std::function<bool(const QString &programme, const QStringList &arguments)>;
Lanceur &lanceur();
bool Lancer(const QString &programme, const QStringList &arguments = {});

// A caption that reports the pointer over it and its clicks, with its index in its array.
class LibelleIndexe : public QLabel {
  Q_OBJECT
 public:
  LibelleIndexe(int index, const QString &texte, QWidget *parent);
  int index() const { return m_index; }
 signals:
  void Clic(int index);
  void Survol(int index);

 protected:
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;

 private:
  int m_index;
};

}  // namespace Shell
