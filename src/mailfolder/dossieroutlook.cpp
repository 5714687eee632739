/*
 * Turns one stored setting into a cleaned folder path, derives the layout's sub-folder paths from
 * it and decides whether the folder can be used. Nothing is cached here: each call reads the
 * setting again. The text form of RaisonIndisponible holds the whole test; Disponible and
 * PreparerDossiers rest on its answer.
 */
#include "mailfolder/dossieroutlook.h"

#include <QDir>
#include <QFileInfo>

#include "data/parametres.h"

namespace Outlook {

namespace {

QString sousDossier(const QString &nom) {
  // An unset folder must stay an empty text: joined blindly, it would give "/Contacts", at the
  // root of the file system.
  const QString d = Dossier();
  return d.isEmpty() ? QString() : d + QLatin1Char('/') + nom;
}

}  // namespace

QString CleReglage() {
  return QStringLiteral("DossierOutlook");
}

QString Dossier() {
  return CheminDossier(Parametres::Valeur(CleReglage()));
}

QString CheminDossier(const QString &texte) {
  QString d = texte.trimmed();
  if (d.isEmpty()) return {};
  d.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // The backslashes are already turned, so "~\mail" works too: mid(1) leaves "/mail" to follow the
  // home folder. "~nom/mail" is not expanded.
  if (d == QLatin1String("~") || d.startsWith(QLatin1String("~/"))) d = QDir::homePath() + d.mid(1);
  return QDir::cleanPath(d);
}

QString DossierContacts() {
  return sousDossier(QStringLiteral("Contacts"));
}
QString DossierReception() {
  return sousDossier(QStringLiteral("Inbox"));
}
QString DossierEnvoi() {
  return sousDossier(QStringLiteral("Outbox"));
}
QString DossierCalendrier() {
  return sousDossier(QStringLiteral("Calendrier"));
}

QString RaisonIndisponible() {
  return RaisonIndisponible(Parametres::Valeur(CleReglage()));
}

QString RaisonIndisponible(const QString &texte) {
  const QString d = CheminDossier(texte);
  if (d.isEmpty())
    return QStringLiteral("Aucun dossier de messagerie locale n'est choisi dans les paramètres.");
  const QFileInfo info(d);
  if (!info.exists())
    return QStringLiteral("Le dossier de messagerie locale %1 n'existe pas.").arg(d);
  if (!info.isDir())
    return QStringLiteral("%1 n'est pas un dossier : messagerie locale indisponible.").arg(d);
  // On a folder the execute right is the right to enter it; without it the files inside cannot be
  // opened.
  if (!info.isReadable() || !info.isExecutable())
    return QStringLiteral("Le dossier de messagerie locale %1 n'est pas lisible.").arg(d);
  return {};
}

bool Disponible() {
  return RaisonIndisponible().isEmpty();
}

bool PreparerDossiers() {
  if (!Disponible()) return false;
  for (const QString &s :
       {DossierContacts(), DossierReception(), DossierEnvoi(), DossierCalendrier()})
    if (!QDir().mkpath(s)) return false;
  return true;
}

}  // namespace Outlook
