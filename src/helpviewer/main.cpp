// Kestrine, the help viewer: shows the help archive shipped beside the program.
#include <clocale>
#include <unistd.h>

#include <QApplication>
#include <QLocale>

#include "kestrine.h"
#include "traductions.h"

int main(int argc, char *argv[]) {
  // The web engine's sandbox refuses to run as root; the viewer only shows local pages.
  if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  // Numbers with a point for the C library whatever the desktop's locale, and Qt's own
  // texts and numbers in French, as in the program.
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  QApplication::setApplicationName(QStringLiteral("Kestrine"));
  QApplication::setApplicationVersion(QStringLiteral("1.00"));
  QApplication::setOrganizationName(QStringLiteral("ProjetAideZel"));
  Traductions::Installer(app);
  Kestrine fenetre;
  fenetre.Form_Load();
  return app.exec();
}
