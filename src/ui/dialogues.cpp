#include "ui/dialogues.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStandardPaths>
#include <QStyle>
#include <algorithm>
#include <memory>

#include "common/fenetres.h"

namespace Dialogues {

namespace {

// The folder chosen in the dialog, as a clean path; empty when cancelled or no folder.
QString choisirDossier(const QString &titre, const QString &depart, QFileDialog::Options options) {
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return {};
  const QString choix =
      QFileDialog::getExistingDirectory(Systeme::FenetreDemandeuse(), titre, depart, options);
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
                    const QString &defaut, bool secret) {
  if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return {};
  // On the heap, watched: the window it belongs to may go while it waits (a screen unloaded,
  // the session ending) and takes the box with it; that is a cancel, never a second delete.
  const QPointer<QInputDialog> d = new QInputDialog(parent ? parent : Systeme::FenetreDemandeuse());
  d->setObjectName(QStringLiteral("SaisieTexte"));
  d->setWindowTitle(titre);
  d->setInputMode(QInputDialog::TextInput);
  d->setLabelText(invite);
  d->setTextValue(defaut);
  if (secret) d->setTextEchoMode(QLineEdit::Password);
  // The window manager cuts a title wider than the box ("Assoc... société"). The box's layout
  // sets its least size from its contents: the typing field is made wide enough.
  if (auto *saisie = d->findChild<QLineEdit *>())
    saisie->setMinimumWidth(LargeurPourTitre(d, titre) -
                            2 * d->style()->pixelMetric(QStyle::PM_LayoutLeftMargin));
  const int issue = d->exec();
  if (!d) return {};
  const std::unique_ptr<QInputDialog> fin(d.data());
  if (issue != QDialog::Accepted) return {};
  const QString texte = d->textValue();
  return texte.isNull() ? QStringLiteral("") : texte;
}

int LargeurPourTitre(const QWidget *dialogue, const QString &titre) {
  // Title bars draw in a bold type of about the window's size, with an icon at the left and
  // up to three buttons at the right.
  QFont police = dialogue ? dialogue->font() : QApplication::font();
  police.setBold(true);
  police.setPointSizeF(std::max(police.pointSizeF(), 10.0));
  return QFontMetrics(police).horizontalAdvance(titre) + 140;
}

}  // namespace Dialogues
