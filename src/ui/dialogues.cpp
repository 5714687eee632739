#include "ui/dialogues.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QStandardPaths>

namespace Dialogues {

QString ChoisirDossier(const QString &titre) {
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return {};
  const QString consigne = titre.isNull() ? QStringLiteral("Select a folder.") : titre;
  const QString depart = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  const QString choix = QFileDialog::getExistingDirectory(
      nullptr, consigne, depart, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (choix.isEmpty() || !QFileInfo(choix).isDir()) return {};
  return QDir::cleanPath(choix);
}

QString ChoisirDossierDepuis(const QString &titre, const QString &depart) {
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return {};
  return QFileDialog::getExistingDirectory(nullptr, titre, depart);
}

QString SaisirTexte(QWidget *parent, const QString &titre, const QString &invite,
                    const QString &defaut) {
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return {};
  bool ok = false;
  const QString texte =
      QInputDialog::getText(parent, titre, invite, QLineEdit::Normal, defaut, &ok);
  return ok ? texte : QString();
}

}  // namespace Dialogues
