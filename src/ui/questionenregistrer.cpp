#include "ui/questionenregistrer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "common/fenetres.h"

namespace QuestionEnregistrer {

namespace {

QPointer<QMessageBox> &boiteCourante() {
  static QPointer<QMessageBox> b;
  return b;
}

}  // namespace

int Afficher(const QString &texte) {
  // On the heap, watched: the window it belongs to may go while it waits and take the box with
  // it; that answers Annuler (nothing written, nothing dropped), never a second delete.
  const QPointer<QMessageBox> boite = new QMessageBox(Systeme::FenetreDemandeuse());
  boite->setObjectName(QStringLiteral("QuestionEnregistrer"));
  boite->setIcon(QMessageBox::Question);
  boite->setWindowTitle(QStringLiteral("Tamsrow"));
  boite->setText(texte);
  QPushButton *oui = boite->addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
  QPushButton *non = boite->addButton(QStringLiteral("Non"), QMessageBox::NoRole);
  QPushButton *annuler = boite->addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
  oui->setObjectName(QStringLiteral("Oui"));
  non->setObjectName(QStringLiteral("Non"));
  annuler->setObjectName(QStringLiteral("Annuler"));
  boite->setDefaultButton(oui);
  boite->setEscapeButton(annuler);
  boiteCourante() = boite;
  boite->exec();
  boiteCourante() = nullptr;
  if (!boite) return 3;
  const std::unique_ptr<QMessageBox> fin(boite.data());
  if (boite->clickedButton() == oui) return 1;
  if (boite->clickedButton() == non) return 2;
  return 3;
}

QMessageBox *BoiteOuverte() {
  return boiteCourante();
}

}  // namespace QuestionEnregistrer
