#include "shell/liaisons.h"

#include <QApplication>
#include <QMainWindow>

#include "common/fenetres.h"
#include "common/message.h"
#include "shell/formmsgbox.h"

namespace Shell {

void LierMessage() {
  Systeme::DefinirAfficheur(&FormMsgBox::Afficher);
}

void DelierMessage() {
  Systeme::DefinirAfficheur({});
}

QWidget *FenetrePrincipale() {
  if (QWidget *w = Systeme::FeuilleChargee(QStringLiteral("Principale"))) return w;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow *>(w) && w->isVisible()) return w;
  return nullptr;
}

}  // namespace Shell
