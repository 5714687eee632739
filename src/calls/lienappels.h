#pragma once
// A label that reports its clicks: the call window's numbers and outcome links, the
// pictures that dial, the counter that pauses.
#include <QLabel>
#include <QMouseEvent>

class LienAppels : public QLabel {
  Q_OBJECT
 public:
  explicit LienAppels(const QString &texte = QString(), QWidget *parent = nullptr)
      : QLabel(texte, parent) {
    setCursor(Qt::PointingHandCursor);
  }
 signals:
  void Click();

 protected:
  void mouseReleaseEvent(QMouseEvent *e) override {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Click();
  }
};
