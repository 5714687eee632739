#pragma once
// The program speaks French also where Qt draws its own texts: the standard dialogs (file,
// print, print preview) through Qt's French translations shipped by the system, and the
// context menu of the embedded pages through our own texts.
#include <QString>

class QCoreApplication;

namespace Traductions {

// Installs both on `app`; returns false (and logs) when Qt's French file is missing, the
// program then running with Qt's English texts.
bool Installer(QCoreApplication &app);

// The French text of a web page's menu entry given in English (any case), empty when unknown.
QString TexteMenuPage(const QString &anglais);

}  // namespace Traductions
