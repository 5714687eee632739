/*
 * Keeps a small key-to-value store in one text file that is read whole and rewritten whole. Lire,
 * Cles and Ecrire all start from lireTout, and Ecrire, which Supprimer also goes through, hands
 * the altered map to ecrireTout. Nothing is kept in memory between calls, so each call sees the
 * file as it stands.
 */
#include "data/secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QStandardPaths>

#include "common/journal.h"

namespace Secrets {

namespace {

// One "key<TAB>base64(value)" line per secret: values may hold any character.
QMap<QString, QString> lireTout() {
  QMap<QString, QString> m;
  QFile f(Fichier());
  if (!f.open(QIODevice::ReadOnly)) return m;
  const QList<QByteArray> lignes = f.readAll().split('\n');
  for (const QByteArray &l : lignes) {
    const int tab = l.indexOf('\t');
    // A line without a tab or with nothing before it is skipped, which also drops the empty piece
    // that split leaves after the last newline.
    if (tab <= 0) continue;
    m.insert(QString::fromUtf8(l.left(tab)),
             QString::fromUtf8(QByteArray::fromBase64(l.mid(tab + 1).trimmed())));
  }
  return m;
}

bool ecrireTout(const QMap<QString, QString> &m) {
  const QString chemin = Fichier();
  const QString dossier = QFileInfo(chemin).absolutePath();
  QDir().mkpath(dossier);
  QFile::setPermissions(dossier,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // QSaveFile writes to a temporary file and commit puts it in place, so a failure on the way
  // leaves the previous store as it was.
  QSaveFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) {
    Systeme::LogError(QStringLiteral("Secrets.Ecrire"), 0,
                      QStringLiteral("Écriture impossible : ") + chemin);
    return false;
  }
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  for (auto it = m.cbegin(); it != m.cend(); ++it)
    f.write(it.key().toUtf8() + '\t' + it.value().toUtf8().toBase64() + '\n');
  if (!f.commit()) return false;
  QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return true;
}

// Tab and line breaks are the store's separators. Lire and Ecrire filter the key alike, so "a\tb"
// and "ab" name the same entry.
QString cleValide(QString cle) {
  cle.remove(QLatin1Char('\t'));
  cle.remove(QLatin1Char('\n'));
  cle.remove(QLatin1Char('\r'));
  return cle;
}

}  // namespace

QString Fichier() {
  const QString donnees = qEnvironmentVariable("TAMSROW_DATA");
  const QString base = donnees.isEmpty()
                           ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           : donnees + QStringLiteral("/.config");
  return QDir::cleanPath(base) + QStringLiteral("/tamsrow/secrets");
}

QString Lire(const QString &cle) {
  return lireTout().value(cleValide(cle));
}

bool Ecrire(const QString &cle, const QString &valeur) {
  const QString c = cleValide(cle);
  if (c.isEmpty()) return false;
  QMap<QString, QString> m = lireTout();
  if (valeur.isEmpty()) {
    // Removing an absent key counts as success and leaves the file untouched.
    if (!m.contains(c)) return true;
    m.remove(c);
  } else {
    if (m.value(c) == valeur && m.contains(c)) return true;
    m.insert(c, valeur);
  }
  return ecrireTout(m);
}

bool Supprimer(const QString &cle) {
  return Ecrire(cle, QString());
}

QStringList Cles() {
  return lireTout().keys();
}

}  // namespace Secrets
