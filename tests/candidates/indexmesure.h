#pragma once
// The word index of every CV text of a benchmark base, written in bulk the way the CV import
// writes it (each word's numbers in rows of under 250 characters), in one transaction.
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <cstdio>

#include "candidates/motsclescv.h"
#include "data/base.h"
#include "data/sql.h"

inline bool IndexerCandidats() {
  QHash<QString, QString> listes;
  QHash<QString, int> ordre;
  QList<std::pair<QString, QString>> lignes;
  {
    QSqlQuery q = Sql::executer(QStringLiteral("SELECT Num, ContenuCV FROM CV ORDER BY Num"));
    if (!q.isActive()) return false;
    while (q.next()) {
      const QString num = q.value(0).toString();
      QSet<QString> vus;
      for (const QString &m : MotsClesCV::FormesIndex(q.value(1).toString())) {
        if (!MotsClesCV::Indexable(m) || vus.contains(m)) continue;
        vus.insert(m);
        QString &l = listes[m];
        l += u' ' + num;
        if (l.size() >= 250) {
          lignes.append({m, l});
          l.clear();
        }
      }
    }
  }
  for (auto it = listes.cbegin(); it != listes.cend(); ++it)
    if (!it.value().isEmpty()) lignes.append({it.key(), it.value()});
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  Sql::Transaction t(db);
  QSqlQuery ins(db);
  if (!ins.prepare(QStringLiteral("INSERT INTO Lexique (Mot, NumCV) VALUES (?, ?)"))) return false;
  for (const auto &[mot, liste] : std::as_const(lignes)) {
    ins.addBindValue(mot);
    ins.addBindValue(liste);
    if (!ins.exec()) return false;
  }
  ins.finish();
  std::fprintf(stderr, "%lld index rows\n", static_cast<long long>(lignes.size()));
  return t.valider();
}
