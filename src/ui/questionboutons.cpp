#include "ui/questionboutons.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "common/fenetres.h"

namespace QuestionBoutons {

namespace {

QPointer<QMessageBox> &boiteBoutons() {
  static QPointer<QMessageBox> b;
  return b;
}

}  // namespace

int Afficher(const QString &texte, const QStringList &boutons) {
  QWidget *parent = Systeme::FenetreDemandeuse();
  QMessageBox boite(parent);
  boite.setObjectName(QStringLiteral("QuestionBoutons"));
  boite.setIcon(QMessageBox::Warning);
  boite.setWindowTitle(QStringLiteral("Tamsrow"));
  boite.setTextFormat(Qt::PlainText);
  boite.setText(texte);
  QList<QPushButton *> liste;
  for (qsizetype i = 0; i < boutons.size(); ++i) {
    QPushButton *b = boite.addButton(boutons.at(i), QMessageBox::ActionRole);
    b->setObjectName(QStringLiteral("Choix%1").arg(i + 1));
    liste << b;
  }
  // Escape closes the box: no choice is made.
  boite.addButton(QMessageBox::Cancel)->hide();
  boite.setEscapeButton(QMessageBox::Cancel);
  if (!liste.isEmpty()) boite.setDefaultButton(liste.first());
  boiteBoutons() = &boite;
  boite.exec();
  boiteBoutons() = nullptr;
  const qsizetype i = liste.indexOf(qobject_cast<QPushButton *>(boite.clickedButton()));
  return i < 0 ? 0 : int(i + 1);
}

QMessageBox *BoiteOuverte() {
  return boiteBoutons();
}

}  // namespace QuestionBoutons
