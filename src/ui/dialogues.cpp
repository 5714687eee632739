#include "ui/dialogues.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QStandardPaths>

namespace Dialogues {

namespace {

// The folder chosen in the dialog, as a clean path; empty when cancelled or no folder.
QString choisirDossier(const QString &titre, const QString &depart, QFileDialog::Options options) {
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return {};
  const QString choix = QFileDialog::getExistingDirectory(nullptr, titre, depart, options);
  if (choix.isEmpty() || !QFileInfo(choix).isDir()) return {};
  return QDir::cleanPath(choix);
}

}  // namespace

QString ChoisirDossier(const QString &titre) {
  return choisirDossier(titre.isNull() ? QStringLiteral("Select a folder.") : titre,
                        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

QString ChoisirDossierDepuis(const QString &titre, const QString &depart) {
  return choisirDossier(titre, depart, QFileDialog::ShowDirsOnly);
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
