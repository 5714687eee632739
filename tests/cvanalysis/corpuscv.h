#pragma once
// The synthetic CV corpus of tests/fixtures/cv, and a generator of further CV texts for
// benchmarks. Every person and company in it is invented.
#include <QList>
#include <QString>
#include <QStringList>

namespace CorpusCV {

// Known answers of one fixture file (identites.tsv). Empty text: the file holds none.
struct Identite {
  QString fichier, nom, prenom, email, mobile, cp, ville, naissance, type, langue;
};

QList<Identite> identites();
// Text of a fixture file with CR LF line ends, as the document reader gives it.
QString lire(const QString &fichier);
// `nombre` CV texts built from fixed pieces; the same seed gives the same texts.
QStringList generer(int nombre, quint32 graine = 2026);

}  // namespace CorpusCV
