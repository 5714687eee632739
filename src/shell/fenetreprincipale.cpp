#include "shell/fenetreprincipale.h"

#include "common/principale.h"

FenetrePrincipale::FenetrePrincipale(QWidget *parent) : QMainWindow(parent) {
  setWindowTitle(principale().Caption);
  resize(1200, 700);
}
