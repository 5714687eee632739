/*
 * Parses list files into sections and serves single sections by reference from a shared cache.
 * Section runs Charger on the first request for a file name, under a mutex; a direct call to
 * Charger reads the disk again.
 */
#include "common/listes.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <map>

#include "common/journal.h"
#include "common/plateforme.h"

namespace Listes {

QHash<QString, QStringList> Charger(const QString &fichier) {
  QHash<QString, QStringList> sections;
  QFile f(Plateforme::DossierPartage() + QStringLiteral("/lists/") + fichier);
  if (!f.open(QIODevice::ReadOnly)) {
    Systeme::LogError(QStringLiteral("Listes Charger ") + fichier, 53, f.errorString());
    return sections;
  }
  QString section;
  const QStringList lignes = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  for (QString ligne : lignes) {
    if (ligne.endsWith(QLatin1Char('\r'))) ligne.chop(1);
    const QString net = ligne.trimmed();
    if (net.isEmpty() || net.startsWith(QLatin1Char('#'))) continue;
    if (net.startsWith(QLatin1Char('[')) && net.endsWith(QLatin1Char(']'))) {
      section = net.mid(1, net.size() - 2).trimmed();
      // Creates the section even if no entry follows; a repeated header adds to the earlier
      // entries.
      sections[section];
      continue;
    }
    // Blanks were trimmed outside the quotes only, so `" de "` keeps both of its own. The size
    // test stops a lone quote from counting as a pair.
    if (net.size() >= 2 && net.startsWith(QLatin1Char('"')) && net.endsWith(QLatin1Char('"')))
      sections[section].append(net.mid(1, net.size() - 2));
    else
      sections[section].append(net);
  }
  return sections;
}

const QStringList &Section(const QString &fichier, const QString &section) {
  static QMutex verrou;
  // std::map keeps its nodes in place, so the references handed out stay valid.
  static std::map<QString, const QHash<QString, QStringList>> cache;
  static const QStringList vide;
  QMutexLocker garde(&verrou);
  auto it = cache.find(fichier);
  // A failed load is cached too, as an empty hash: it is logged once and not retried.
  if (it == cache.end()) it = cache.emplace(fichier, Charger(fichier)).first;
  const auto s = it->second.constFind(section);
  return s == it->second.constEnd() ? vide : *s;
}

}  // namespace Listes
