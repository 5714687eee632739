/*
 * Hands a file or an address to a program of the desktop and tells the user when none opens it.
 * RemettreFichier tries the bound operation, or the desktop's own programs when none is bound,
 * then may offer to save a copy elsewhere. RemettreAdresse sends local addresses down that same
 * path and treats the others in one attempt. Failures go both to the error log and to a message,
 * whose text is composed by the Texte functions.
 */
#include "common/remise.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"

namespace Remise {

Operation<bool(const QString &, Programme)> OuvrirFichierBureau(
    "Remise::OuvrirFichierBureau",
    Optionnelle{"unbound, the desktop's own programs open the file (the shell binds the same)"});
Operation<bool(const QUrl &)> OuvrirAdresseBureau(
    "Remise::OuvrirAdresseBureau",
    Optionnelle{"unbound, the desktop's own programs open the address (the shell binds the same)"});
Operation<QString(const QString &, const QString &)> EmplacementCopie(
    "Remise::EmplacementCopie",
    Optionnelle{"unbound, nobody is asked: the file stays where it was written, and the user "
                "is told where"});

const QString kTitreCopie =
    QStringLiteral("Aucun programme n'a ouvert ce fichier : l'enregistrer sous");

namespace {

const QString kCrLfRemise = QStringLiteral("\r\n");
const QString kLieuRemise = QStringLiteral("Remise");

QString natif(const QString &chemin) {
  return QDir::toNativeSeparators(chemin);
}

// A folder is named by its full path, a file by its name alone; that is why the callers add the
// file's folder on a second line.
QString premiereLigne(const QString &chemin) {
  const QFileInfo info(chemin);
  if (info.isDir())
    return QStringLiteral("Aucun programme n'a ouvert le dossier ") +
           natif(info.absoluteFilePath()) + QLatin1Char('.');
  return QStringLiteral("Aucun programme n'a ouvert le fichier « ") + info.fileName() +
         QStringLiteral(" ».");
}

QString ligneDossier(const QString &chemin) {
  return QStringLiteral("Il se trouve dans le dossier : ") +
         natif(QFileInfo(chemin).absolutePath());
}

}  // namespace

bool OuvrirAvecLeBureau(const QString &chemin, Programme programme) {
  switch (programme) {
    case Programme::Traitement:
      return Systeme::OuvrirWord(chemin);
    case Programme::Tableur:
      return Systeme::OuvrirExcel(chemin);
    // Leaves the switch for the general opening below, which also serves any value without a case
    // of its own.
    case Programme::Bureau:
      break;
  }
  return Systeme::OuvrirDocument(chemin);
}

QString TexteAucunProgramme(const QString &chemin) {
  // The first line already gives a folder's whole path. For a file /base/PJ/a.pdf, the first line
  // names a.pdf and the second gives /base/PJ.
  if (QFileInfo(chemin).isDir()) return premiereLigne(chemin);
  return premiereLigne(chemin) + kCrLfRemise + ligneDossier(chemin);
}

QString TexteCopieEnregistree(const QString &source, const QString &copie) {
  return premiereLigne(source) + kCrLfRemise + QStringLiteral("Il est enregistré sous : ") +
         natif(copie);
}

QString TexteCopieImpossible(const QString &source, const QString &copie) {
  return premiereLigne(source) + kCrLfRemise +
         QStringLiteral("Il n'a pas pu être enregistré sous : ") + natif(copie) + kCrLfRemise +
         ligneDossier(source);
}

QString TexteIntrouvable(const QString &chemin) {
  return QStringLiteral("Le fichier ") + natif(chemin) + QStringLiteral(" est introuvable.");
}

QString TexteAdresseNonOuverte(const QUrl &adresse) {
  // The password is taken out because this text is shown on screen.
  return QStringLiteral("Aucun programme n'a ouvert l'adresse ") +
         adresse.toDisplayString(QUrl::RemovePassword) + QLatin1Char('.');
}

Issue RemettreFichier(const QString &chemin, Programme programme, SiRienNeLOuvre sinon) {
  Issue issue;
  issue.chemin = chemin;
  // An empty path is tested apart and ends here too, so no program or provider is called for a
  // missing file.
  if (chemin.isEmpty() || !QFileInfo::exists(chemin)) {
    Systeme::LogError(kLieuRemise, 0, QStringLiteral("Fichier absent : ") + chemin);
    Systeme::AfficherMessage(TexteIntrouvable(chemin));
    return issue;
  }
  // The binding is tested before the call: calling the unbound operation would log an error and
  // answer false without trying the desktop's programs.
  issue.ouvert = OuvrirFichierBureau ? OuvrirFichierBureau(chemin, programme)
                                     : OuvrirAvecLeBureau(chemin, programme);
  if (issue.ouvert) return issue;
  Systeme::LogError(kLieuRemise, 0, QStringLiteral("Aucun programme n'a ouvert ") + chemin);
  // A copy is offered for files only, when the caller asks for it and a provider is bound to
  // choose the place. Otherwise the message at the end tells where the file is.
  if (sinon == SiRienNeLOuvre::ProposerCopie && !QFileInfo(chemin).isDir() && EmplacementCopie) {
    const QString choisi = EmplacementCopie(kTitreCopie, QFileInfo(chemin).fileName());
    // An empty answer means no place was chosen, and control falls to the final message.
    if (!choisi.isEmpty()) {
      // Choosing the file itself leaves nothing to copy, so the user is just told where it already
      // is.
      if (QFileInfo(choisi) == QFileInfo(chemin)) {
        Systeme::AfficherMessage(TexteAucunProgramme(chemin));
        return issue;
      }
      // The dialog asked before replacing a file of that name; a copy that fails (a full disk)
      // leaves that file as it was.
      if (Systeme::CopierGrosFichier(chemin, choisi)) {
        // The path handed back changes only once the copy has succeeded; after a failure it still
        // names the source. In both cases the result says the file was not opened.
        issue.chemin = choisi;
        Systeme::AfficherMessage(TexteCopieEnregistree(chemin, choisi));
      } else {
        Systeme::LogError(kLieuRemise, 0, QStringLiteral("Copie impossible : ") + choisi);
        Systeme::AfficherMessage(TexteCopieImpossible(chemin, choisi));
      }
      return issue;
    }
  }
  Systeme::AfficherMessage(TexteAucunProgramme(chemin));
  return issue;
}

bool RemettreAdresse(const QUrl &adresse) {
  // An empty or invalid address is refused without a log line or a message, unlike an address that
  // no program opens.
  if (!adresse.isValid() || adresse.isEmpty()) return false;
  // The file path does its own logging and messages, so nothing is added here.
  if (adresse.isLocalFile()) return RemettreFichier(adresse.toLocalFile()).ouvert;
  if (OuvrirAdresseBureau ? OuvrirAdresseBureau(adresse) : Systeme::OuvrirAdresse(adresse))
    return true;
  Systeme::LogError(kLieuRemise, 0,
                    QStringLiteral("Aucun programme n'a ouvert ") +
                        adresse.toDisplayString(QUrl::RemovePassword));
  Systeme::AfficherMessage(TexteAdresseNonOuverte(adresse));
  return false;
}

}  // namespace Remise
