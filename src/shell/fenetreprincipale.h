#pragma once
// The main window: a view over the program-wide state (common/principale.h).
#include <QMainWindow>

class FenetrePrincipale : public QMainWindow {
  Q_OBJECT
public:
  explicit FenetrePrincipale(QWidget *parent = nullptr);
};
