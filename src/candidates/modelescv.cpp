/*
 * Picks out the stored templates that can display a CV, judged by the merge codes in their text,
 * and reads one back by name.
 */
#include "candidates/modelescv.h"

#include <QSqlQuery>

#include "data/sql.h"

namespace ModelesCV {

bool EstModeleCV(const QString &contenu) {
  const QString m = contenu.toUpper();
  return m.contains(QLatin1String("#ETUDES#")) || m.contains(QLatin1String("#EXPERIENCE#")) ||
         m.contains(QLatin1String("#COMPETENCES#")) || m.contains(QLatin1String("CV#"));
}

QStringList Lister() {
  QStringList noms;
  QSqlQuery q = Sql::executer(QStringLiteral("SELECT NomModele, Contenu FROM Modeles WHERE "
                                             "TypeModele = ? OR TypeModele = ? ORDER BY NomModele"),
                              {QStringLiteral("1"), QStringLiteral("2")});
  // The codes are looked for here rather than in the query, so each template's whole text is read.
  while (q.next())
    if (EstModeleCV(q.value(1).toString())) noms << q.value(0).toString();
  return noms;
}

std::optional<QString> Contenu(const QString &nom) {
  QSqlQuery q =
      Sql::executer(QStringLiteral("SELECT Contenu FROM Modeles WHERE NomModele = ?"), {nom});
  // A template with empty text still returns a value, unlike one not found.
  if (!q.isActive() || !q.next()) return std::nullopt;
  return q.value(0).toString();
}

}  // namespace ModelesCV
