#include "ui/questionboutons.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "common/fenetres.h"

namespace QuestionBoutons {

namespace {

QPointer<QMessageBox> &boiteBoutons() {
  static QPointer<QMessageBox> b;
  return b;
}

}  // namespace

int Afficher(const QString &texte, const QStringList &boutons) {
  // On the heap, watched: the window it belongs to may go while it waits and take the box with
  // it; that is no choice, never a second delete.
  const QPointer<QMessageBox> boite = new QMessageBox(Systeme::FenetreDemandeuse());
  boite->setObjectName(QStringLiteral("QuestionBoutons"));
  boite->setIcon(QMessageBox::Warning);
  boite->setWindowTitle(QStringLiteral("Tamsrow"));
  boite->setTextFormat(Qt::PlainText);
  boite->setText(texte);
  QList<QPushButton *> liste;
  for (qsizetype i = 0; i < boutons.size(); ++i) {
    QPushButton *b = boite->addButton(boutons.at(i), QMessageBox::ActionRole);
    b->setObjectName(QStringLiteral("Choix%1").arg(i + 1));
    liste << b;
  }
  // Escape closes the box: no choice is made.
  boite->addButton(QMessageBox::Cancel)->hide();
  boite->setEscapeButton(QMessageBox::Cancel);
  if (!liste.isEmpty()) boite->setDefaultButton(liste.first());
  boiteBoutons() = boite;
  boite->exec();
  boiteBoutons() = nullptr;
  if (!boite) return 0;
  const std::unique_ptr<QMessageBox> fin(boite.data());
  const qsizetype i = liste.indexOf(qobject_cast<QPushButton *>(boite->clickedButton()));
  return i < 0 ? 0 : int(i + 1);
}

QMessageBox *BoiteOuverte() {
  return boiteBoutons();
}

}  // namespace QuestionBoutons
