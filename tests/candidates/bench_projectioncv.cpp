// Speed of the chart window's projections on a base of 100,000 candidates with birth dates
// and their word index: the age, sex and level projection of the whole base and of a term
// bar's selection, and the term projection of a family of the 30 words the index holds on
// the most rows. SQLite by default, MariaDB with TAMSROW_BENCH_MARIADB=1.
#include "candidates/formgraphregles.h"
#include "candidates/indexmesure.h"
#include "candidates/mesurecv.h"
#include "candidates/projectioncv.h"
#include "common/horloge.h"
#include "data/sql.h"

namespace {

constexpr int kCandidats = 100000;
const QString kActivite = QStringLiteral("INFORMATIONS COMMUNES");
const QString kFamille = QStringLiteral("Mesure");

// Birth dates spread from 14 to 58 years back.
bool dater() {
  const QString jours = QStringLiteral("((Num * 7919) % 16000 + 5000)");
  const QString sql =
      Sql::estMySQL()
          ? QStringLiteral("UPDATE CV SET DateNaissance = DATE_SUB(?, INTERVAL %1 DAY)").arg(jours)
          : QStringLiteral("UPDATE CV SET DateNaissance = datetime(?, '-' || %1 || ' days')")
                .arg(jours);
  return Sql::executer(sql, {Horloge::aujourdhui().toString(Qt::ISODate)}).isActive();
}

// A family of the 30 words indexed on the most rows.
bool famille() {
  QSqlQuery q =
      Sql::executer(QStringLiteral("SELECT Mot FROM Lexique GROUP BY Mot ORDER BY COUNT(*) DESC") +
                    Sql::limite(30));
  int n = 0;
  while (q.next()) {
    if (Sql::inserer(QStringLiteral("Referentiel"),
                     {{QStringLiteral("Activite"), kActivite},
                      {QStringLiteral("Famille"), kFamille},
                      {QStringLiteral("Terme"), q.value(0).toString()},
                      {QStringLiteral("Champ"), QStringLiteral("Compétences")}}) < 0)
      return false;
    ++n;
  }
  return n == 30;
}

void BM_CalculerProjection(benchmark::State &state) {
  ProjectionCV::Projection p;
  for (auto _ : state) p = ProjectionCV::CalculerProjection(Filtre(), Horloge::aujourdhui());
  if (!p.ok) state.SkipWithError("projection failed");
  state.counters["candidats"] = p.total;
  state.counters["femmes"] = p.femmes;
}
BENCHMARK(BM_CalculerProjection)->Unit(benchmark::kMillisecond);

// After a click on the bar of the family's most common term.
void BM_CalculerProjectionApresBarre(benchmark::State &state) {
  const ProjectionCV::ProjectionTermes t = ProjectionCV::ProjeterReferentiel(kActivite, kFamille);
  if (t.termes.isEmpty()) {
    state.SkipWithError("no term");
    return;
  }
  SelectionGraphique::Selection s;
  s.Terme(t.termes.first().numeros, t.termes.first().terme, false);
  ProjectionCV::Projection p;
  for (auto _ : state) p = ProjectionCV::CalculerProjection(s.filtre(), Horloge::aujourdhui());
  if (!p.ok) state.SkipWithError("projection failed");
  state.counters["selection"] = p.total;
}
BENCHMARK(BM_CalculerProjectionApresBarre)->Unit(benchmark::kMillisecond);

void BM_ProjeterReferentiel30(benchmark::State &state) {
  ProjectionCV::ProjectionTermes t;
  for (auto _ : state) t = ProjectionCV::ProjeterReferentiel(kActivite, kFamille);
  if (!t.ok) state.SkipWithError("term projection failed");
  state.counters["termes"] = double(t.termes.size());
  qint64 numeros = 0;
  for (const ProjectionCV::Terme &x : t.termes) numeros += x.numeros.size();
  state.counters["numeros"] = double(numeros);
}
BENCHMARK(BM_ProjeterReferentiel30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  return MesurerSurCandidats(argc, argv, kCandidats, "seeded, dated and indexed",
                             [] { return dater() && IndexerCandidats() && famille(); });
}
