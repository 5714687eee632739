#include "common/plateforme.h"
#include "common/principale.h"
#include "shell/fenetreprincipale.h"

#include <QApplication>

int main(int argc, char *argv[]) {
  // The page component (web engine) needs shared GL contexts set before the application.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tamsrow"));
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  principale().CheminInitial = Plateforme::DossierProgramme();
  const QStringList args = app.arguments();
  principale().Argument = args.size() > 1 ? args.at(1) : QString();

  FenetrePrincipale fenetre;
  fenetre.show();
  principale().Visible = true;
  return app.exec();
}
