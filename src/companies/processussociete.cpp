/*
 * Builds the explanation from the stored processes and takes apart the text of a panel line. For a
 * line EstLigneOffre accepts, ReferenceOffre gives the reference that OffreParReference turns into
 * a number. The parsing functions work on the text alone; the explanation and the offer lookup
 * read the base.
 */
#include "companies/processussociete.h"

#include <QRegularExpression>

#include "data/processus.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ProcessusSociete {

Explication ExpliquerProcessus(int nbProcessus) {
  Explication e;
  if (nbProcessus == 0) {
    e.texte = QStringLiteral("Qu'est-ce qu'un processus automatisé ?");
    return e;
  }
  e.taillePoints = 8;
  e.texte =
      QStringLiteral("Un processus automatique sera généré à partir des actions suivantes :\r\n");
  const QList<QVariantMap> lignes =
      Sql::lignes(QStringLiteral("SELECT Declencheur, Param FROM Processus ORDER BY Num"));
  for (const QVariantMap &l : lignes)
    e.texte += QStringLiteral("\r\n- ") +
               ModProcessus::LibelleDeclencheur(l.value(QStringLiteral("Declencheur")).toInt()) +
               QLatin1Char(' ') + l.value(QStringLiteral("Param")).toString();
  return e;
}

bool EstLigneOffre(const QString &ligne) {
  return ligne.contains(QLatin1String(" - ")) && ligne.contains(QLatin1String("Appel d'offre"));
}

qint64 NumeroEvenement(const QString &ligne) {
  // A qint64 holds any 18-digit number, so stopping there keeps the conversion from overflowing,
  // which would give 0.
  qsizetype n = 0;
  while (n < ligne.size() && n < 18 && ligne.at(n).isDigit()) ++n;
  return ligne.left(n).toLongLong();
}

QString ReferenceOffre(const QString &ligne) {
  const qsizetype debut = ligne.indexOf(QLatin1String(" : "));
  if (debut < 0) return QString();
  // Skips the three characters of " : ". "12 : REF-7 - Appel d'offre" leaves "REF-7 - Appel
  // d'offre", then "REF-7": a hyphen without blanks stays in the reference.
  const QString reste = ligne.mid(debut + 3);
  const qsizetype fin = reste.indexOf(QLatin1String(" - "));
  return fin < 0 ? reste : reste.left(fin);
}

qint64 OffreParReference(const QString &reference, bool *ok) {
  bool lu = false;
  // Only an offer the user may see opens.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT Num FROM AO"),
      Filtre(QStringLiteral("ReferenceAO = ?"), {reference}).et(Visibilite::Offres()),
      QStringLiteral("ORDER BY Num"));
  const QList<QVariantMap> l = Sql::lignes(f.sql(), f.valeurs(), &lu);
  if (ok) *ok = lu;
  // When several visible offers share the reference, the lowest number wins, through the ORDER BY.
  return l.isEmpty() ? 0 : l.first().value(QStringLiteral("Num")).toLongLong();
}

std::optional<int> DeclencheurManuel(const QString &reponse) {
  static const QRegularExpression entier(QStringLiteral("^\\d{1,3}$"));
  const QString t = reponse.trimmed();
  if (!entier.match(t).hasMatch()) return std::nullopt;
  const int n = t.toInt();
  // Triggers are numbered from 0: with 12 in the list, 11 is accepted and 12 refused.
  if (n >= ModProcessus::ListeDeclencheurs().size()) return std::nullopt;
  return n;
}

}  // namespace ProcessusSociete
