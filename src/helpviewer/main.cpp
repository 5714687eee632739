#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestrine"));
  QMainWindow fenetre;
  fenetre.setWindowTitle(QStringLiteral("Kestrine"));
  fenetre.resize(900, 650);
  fenetre.show();
  return app.exec();
}
