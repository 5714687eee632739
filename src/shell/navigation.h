#pragma once
// Small helpers the home screen and the menus share to reach other screens: bring one to
// the front through the registry, call one of its public operations by name, hand it a
// named value, and start an outside program without a shell.
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

namespace Shell {

// Brings screen `nom` to the front (loaded when absent), inside the main window's work
// area for the screens that live there. Returns it.
QWidget *Devant(const QString &nom);

// Calls the public operation `operation` of a screen when it has one (Q_INVOKABLE or slot),
// with no argument or one. False when the screen has no such operation.
bool Appeler(QWidget *ecran, const char *operation);
bool Appeler(QWidget *ecran, const char *operation, const QVariant &argument);

// Unloads screen `ecran` registered as `nom` once the current event is over (a screen may
// unload itself from one of its own handlers).
void DechargerPlusTard(const QString &nom, QWidget *ecran);

// The settings window opened at page `page` ("Paramètres et préférences").
void AfficherParam(int page);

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
