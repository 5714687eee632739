/*
 * Stores an outgoing message as a new timestamped .eml file: an exclusive create first reserves
 * the name with an empty file, then the content replaces that file in one step.
 */
#include "mailfolder/boiteenvoi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "common/horloge.h"
#include "mailfolder/dossieroutlook.h"

namespace Outlook {

namespace {
void noter(QString *erreur, const QString &texte) {
  if (erreur) *erreur = texte;
}
}  // namespace

QString DeposerEnvoi(const QByteArray &eml, QString *erreur) {
  if (!PreparerDossiers()) {
    noter(erreur, Disponible()
                      ? QStringLiteral("Le dossier %1 ne peut pas être créé.").arg(DossierEnvoi())
                      : RaisonIndisponible());
    return {};
  }
  const QString base = DossierEnvoi() + QLatin1Char('/') +
                       Horloge::maintenant().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  // The first free name; the exclusive create closes the race with another copy.
  for (int n = 1; n < 10000; ++n) {
    // Messages stored within the same second differ by suffix: the first has none, the second gets
    // "-2".
    const QString chemin =
        base + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".eml");
    QFile reserve(chemin);
    if (!reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      // Only a name already taken leads to the next number; another failure, such as a denied
      // write, ends the search.
      if (QFileInfo::exists(chemin)) continue;
      noter(erreur, QStringLiteral("Le message ne peut pas être écrit dans %1 : %2")
                        .arg(DossierEnvoi(), reserve.errorString()));
      return {};
    }
    reserve.close();
    QSaveFile f(chemin);
    // A short write counts as failure; commit() renames the finished temporary file over the empty
    // one.
    if (!f.open(QIODevice::WriteOnly) || f.write(eml) != eml.size() || !f.commit()) {
      noter(erreur, QStringLiteral("Le message ne peut pas être écrit dans %1 : %2")
                        .arg(DossierEnvoi(), f.errorString()));
      // Otherwise the empty reserved file would stay in the folder as a message.
      QFile::remove(chemin);
      return {};
    }
    return chemin;
  }
  noter(erreur, QStringLiteral("Trop de messages en attente dans %1.").arg(DossierEnvoi()));
  return {};
}

}  // namespace Outlook
