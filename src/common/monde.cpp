#include "common/monde.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/chaines.h"
#include "common/journal.h"
#include "common/plateforme.h"

namespace Monde {

namespace {

QStringList chainesMonde(const QJsonValue &v) {
  QStringList l;
  for (const QJsonValue &e : v.toArray()) l << e.toString();
  return l;
}

QList<Pays> lirePays() {
  QList<Pays> r;
  const QString chemin = Plateforme::DossierPartage() + QStringLiteral("/lists/pays.json");
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) {
    Systeme::LogError(QStringLiteral("Monde.Pays"), 53,
                      QStringLiteral("Fichier introuvable : ") + chemin);
    return r;
  }
  QJsonParseError erreur;
  const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &erreur);
  if (erreur.error != QJsonParseError::NoError) {
    Systeme::LogError(QStringLiteral("Monde.Pays"), 13,
                      QStringLiteral("Fichier illisible : ") + chemin);
    return r;
  }
  for (const QJsonValue &v : doc.array()) {
    const QJsonObject o = v.toObject();
    Pays p;
    p.code = o.value(QStringLiteral("code")).toString().toUpper();
    if (p.code.size() != 2) continue;
    p.fr = o.value(QStringLiteral("fr")).toString();
    p.en = o.value(QStringLiteral("en")).toString();
    p.alias = chainesMonde(o.value(QStringLiteral("alias")));
    p.autres = chainesMonde(o.value(QStringLiteral("autres")));
    r << p;
  }
  return r;
}

// Every country's names, folded, and its ISO code.
const QHash<QString, QString> &noms() {
  static const QHash<QString, QString> r = [] {
    QHash<QString, QString> h;
    for (const Pays &p : Tous())
      for (const QString &nom : QStringList{p.fr, p.en} + p.alias + p.autres) {
        const QString cle = TraitementChaines::CleNom(nom);
        if (!cle.isEmpty() && !h.contains(cle)) h.insert(cle, p.code);
      }
    return h;
  }();
  return r;
}

}  // namespace

const QList<Pays> &Tous() {
  static const QList<Pays> tous = lirePays();
  return tous;
}

const Pays *DeCode(const QString &iso) {
  const QString c = iso.trimmed().toUpper();
  if (c.size() != 2) return nullptr;
  for (const Pays &p : Tous())
    if (p.code == c) return &p;
  return nullptr;
}

QString CodeDuNom(const QString &nom) {
  const QString cle = TraitementChaines::CleNom(nom);
  if (cle.size() < 3) return {};
  return noms().value(cle);
}

}  // namespace Monde
