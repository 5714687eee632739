/*
 * Turns a JSON file of word lists into one ListesCV shared by the analysers. The small helpers
 * convert a JSON array into words, pairs or weighted words, and chargerListes applies them key by
 * key after checking that the file opens and parses to an object. listes() runs that load on its
 * first call and afterwards hands out the same static object.
 */
#include "cvanalysis/listescv.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include "common/journal.h"
#include "common/plateforme.h"

namespace ModTamsrow::Interne {

namespace {

QStringList chainesListesCV(const QJsonValue &v) {
  QStringList l;
  // A missing key or a non-array value gives an empty array here, so the list is simply empty.
  for (const auto &e : v.toArray()) l << e.toString();
  return l;
}

QList<Paire> paires(const QJsonValue &v) {
  QList<Paire> l;
  for (const auto &e : v.toArray()) {
    const auto a = e.toArray();
    // An entry with fewer than two elements still gives a pair, its absent texts empty.
    l << Paire(a.at(0).toString(), a.at(1).toString());
  }
  return l;
}

QList<Points> points(const QJsonValue &v) {
  QList<Points> l;
  for (const auto &e : v.toArray()) {
    const auto a = e.toArray();
    l << Points(a.at(0).toString(), a.at(1).toInt());
  }
  return l;
}

}  // namespace

bool chargerListes(const QString &fichier, ListesCV &c) {
  QFile f(fichier);
  if (!f.open(QIODevice::ReadOnly)) {
    Systeme::LogError(QStringLiteral("ModTamsrow.Listes"), 53,
                      QStringLiteral("Fichier introuvable : ") + fichier);
    return false;
  }
  QJsonParseError err;
  const auto doc = QJsonDocument::fromJson(f.readAll(), &err);
  if (err.error != QJsonParseError::NoError || !doc.isObject()) {
    Systeme::LogError(QStringLiteral("ModTamsrow.Listes"), 13,
                      QStringLiteral("Fichier illisible : ") + fichier + QStringLiteral(" (") +
                          err.errorString() + QStringLiteral(")"));
    return false;
  }
  const auto o = doc.object();
  // Entries are appended, so the target must start empty. File order is kept because the
  // normaliser applies synonyms in sequence and adds a blank-reducing pass before index 35.
  for (const auto &e : o.value(QStringLiteral("synonymes")).toArray()) {
    const QString s = e.toString();
    // "A;B" gives p = 1, hence "A" and "B"; "A;" gives an empty replacement. Without a semicolon p
    // is -1 and both halves are the whole text.
    const qsizetype p = s.indexOf(u';');
    c.synonymes << Paire(s.left(p), s.mid(p + 1));
  }
  c.langues = chainesListesCV(o.value(QStringLiteral("langues")));
  c.niveauxLangue = chainesListesCV(o.value(QStringLiteral("niveauxLangue")));
  c.motsDiplome = chainesListesCV(o.value(QStringLiteral("motsDiplome")));
  c.diplomesSecours = chainesListesCV(o.value(QStringLiteral("diplomesSecours")));
  c.abreviations = paires(o.value(QStringLiteral("abreviations")));
  c.developpements = paires(o.value(QStringLiteral("developpements")));
  c.motsCV = chainesListesCV(o.value(QStringLiteral("motsCV")));
  c.cvPresence = points(o.value(QStringLiteral("cvPresence")));
  c.cvAbsence = points(o.value(QStringLiteral("cvAbsence")));
  c.cvDeuxMoities = points(o.value(QStringLiteral("cvDeuxMoities")));
  c.lettre = points(o.value(QStringLiteral("lettre")));
  for (const auto &e : o.value(QStringLiteral("cvUnParmi")).toArray()) {
    const auto a = e.toArray();
    c.cvUnParmi << GroupePoints(chainesListesCV(a.at(0)), a.at(1).toInt());
  }
  const auto sections = o.value(QStringLiteral("sections")).toObject();
  for (auto it = sections.begin(); it != sections.end(); ++it) {
    // This key holds pairs instead of plain words, so it goes to sectionsPhrases and has no entry
    // in sections.
    if (it.key() == QLatin1String("r16"))
      c.sectionsPhrases = paires(it.value());
    else
      c.sections.insert(it.key(), chainesListesCV(it.value()));
  }
  const auto titres = o.value(QStringLiteral("titresSection")).toObject();
  for (auto it = titres.begin(); it != titres.end(); ++it)
    c.titresSection.insert(it.key(), it.value().toString());
  c.periodeLogiciels = chainesListesCV(o.value(QStringLiteral("periodeLogiciels")));
  c.langueFR = chainesListesCV(o.value(QStringLiteral("langueFR")));
  c.langueEN = chainesListesCV(o.value(QStringLiteral("langueEN")));
  c.chargee = true;
  return true;
}

const ListesCV &listes() {
  static QMutex verrou;
  static ListesCV l;
  static bool tentee = false;
  QMutexLocker garde(&verrou);
  if (!tentee) {
    // Set before loading, so a failed load is not tried again.
    tentee = true;
    chargerListes(Plateforme::DossierPartage() + QStringLiteral("/cvanalysis/listes.json"), l);
  }
  return l;
}

}  // namespace ModTamsrow::Interne
