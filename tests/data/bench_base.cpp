// Speed of the data layer on the full-size base (supportdata/basecomplete.h). SQLite by
// default; TAMSROW_BENCH_MARIADB=1 runs on the private MariaDB server of the test services.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>

#include "data/base.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "supportdata/basecomplete.h"
#include "supportdata/basedemesure.h"

namespace {

const Support::TailleBase kTaille;
const int kSocietes = kTaille.societes;
const int kCandidats = kTaille.candidats;
const int kMots = kTaille.mots;
const int kMessages = kTaille.messages;

std::unique_ptr<Support::Environnement> g_env;
std::unique_ptr<Support::BaseDeMesure> g_base;

QString nom(int i) {
  return Support::NomContact(i);
}

// A company's name typed in lower case and without accents: found through the collation.
QString nomSansAccents(int i) {
  QString r = Support::NomSociete(i).normalized(QString::NormalizationForm_D);
  r.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
  return r.toLower();
}

void BM_OuvrirBaseReutilisee(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(Fonctionnel::OuvrirBase().isOpen());
}
BENCHMARK(BM_OuvrirBaseReutilisee);

void BM_InsererSociete(benchmark::State &state) {
  int i = 0;
  for (auto _ : state) {
    const qint64 n =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("NOUVELLE %1").arg(++i)},
                      {QStringLiteral("DateCreation"), QDate(2026, 3, 16)}});
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_InsererSociete);

void BM_CandidatParNomPrenomCP(benchmark::State &state) {
  int i = kSocietes;
  for (auto _ : state) {
    ++i;
    const QVariant v =
        Sql::valeur(QStringLiteral("SELECT Num FROM CV WHERE Nom = ? AND Prenom = ? AND CP = ?"),
                    {nom(i), QStringLiteral("Prenom%1").arg(i % 500),
                     QStringLiteral("%1").arg(75000 + i % 900)});
    if (i >= kSocietes + kCandidats) i = kSocietes;
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_CandidatParNomPrenomCP);

void BM_ContactParEmail(benchmark::State &state) {
  int i = 0;
  for (auto _ : state) {
    i = i % (kSocietes + kCandidats) + 1;
    benchmark::DoNotOptimize(
        Sql::valeur(QStringLiteral("SELECT NumSoc FROM Contacts WHERE Email = ?"),
                    {QStringLiteral("p%1@mail.fr").arg(i)}));
  }
}
BENCHMARK(BM_ContactParEmail);

void BM_SocietesParDebutDeNom(benchmark::State &state) {
  int i = 0;
  for (auto _ : state) {
    i = i % 999 + 1;
    QSqlQuery q = Sql::executer(
        QStringLiteral("SELECT Num, RaisonSociale FROM Societes WHERE RaisonSociale >= ? "
                       "AND RaisonSociale < ? ORDER BY RaisonSociale") +
            Sql::limite(50),
        {Support::NomSociete(i), Support::NomSociete(i) + QChar(0xFFFF)});
    int n = 0;
    while (q.next()) ++n;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_SocietesParDebutDeNom);

void BM_SocietesLikeEchappe(benchmark::State &state) {
  int i = 0;
  for (auto _ : state) {
    i = i % 999 + 1;
    QSqlQuery q =
        Sql::executer(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale LIKE ?") +
                          Sql::clauseEchappement() + Sql::limite(50),
                      {Sql::echapperLike(Support::NomSociete(i)) + QLatin1Char('%')});
    int n = 0;
    while (q.next()) ++n;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_SocietesLikeEchappe);

// The same search through the query layer's start-of-text helper, which the index serves.
void BM_SocietesLikeDebut(benchmark::State &state) {
  int i = 0;
  for (auto _ : state) {
    i = i % 999 + 1;
    QVariantList v;
    const QString condition =
        Sql::likeDebut(QStringLiteral("RaisonSociale"), Support::NomSociete(i), &v);
    QSqlQuery q = Sql::executer(
        QStringLiteral("SELECT Num FROM Societes WHERE ") + condition + Sql::limite(50), v);
    int n = 0;
    while (q.next()) ++n;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_SocietesLikeDebut);

// Name searches that compare every row: a town typed without accents, an infix LIKE, the
// towns grouped and sorted.
void BM_SocietesParVille(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE Ville = ?"),
                    {QStringLiteral("ORLEANS")}));
}
BENCHMARK(BM_SocietesParVille)->Unit(benchmark::kMillisecond);

void BM_SocietesVilleLikeInfixe(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE Ville LIKE ?") +
                        Sql::clauseEchappement(),
                    {QStringLiteral("%etienne%")}));
}
BENCHMARK(BM_SocietesVilleLikeInfixe)->Unit(benchmark::kMillisecond);

void BM_VillesGroupeesTriees(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(Sql::lignes(
        QStringLiteral("SELECT Ville, COUNT(*) AS n FROM Societes GROUP BY Ville ORDER BY Ville")));
}
BENCHMARK(BM_VillesGroupeesTriees)->Unit(benchmark::kMillisecond);

void BM_SocietesParRaisonSociale(benchmark::State &state) {
  int i = 0;
  for (auto _ : state) {
    i = i % kSocietes + 1;
    benchmark::DoNotOptimize(Sql::valeur(
        QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ?"), {nomSansAccents(i)}));
  }
}
BENCHMARK(BM_SocietesParRaisonSociale);

// What the first opening of a base made before the Unicode comparison costs once: every index
// on a text column rebuilt (SQLite only).
void BM_ReconstruireIndexTextes(benchmark::State &state) {
  if (Sql::estMySQL()) {
    state.SkipWithError("SQLite seulement");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(Sql::executer(QStringLiteral("REINDEX NOCASE")).isActive());
}
BENCHMARK(BM_ReconstruireIndexTextes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SuiviDUneSociete(benchmark::State &state) {
  int i = 0;
  for (auto _ : state) {
    i = i % kSocietes + 1;
    QSqlQuery q = Sql::executer(
        QStringLiteral("SELECT Num, DateEvenement, Detail FROM Evenements WHERE NumSoc = ? "
                       "ORDER BY DateEvenement DESC"),
        {i});
    int n = 0;
    while (q.next()) ++n;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_SuiviDUneSociete);

void BM_ActionsDUnJour(benchmark::State &state) {
  int i = 0;
  for (auto _ : state) {
    i = (i + 1) % 4000;
    const QDate jour = QDate(2020, 1, 1).addDays(i);
    QSqlQuery q = Sql::executer(
        QStringLiteral("SELECT Num, NumSoc FROM Evenements WHERE DateEvenement >= ? AND "
                       "DateEvenement < ? AND Utilisateur = ?"),
        {jour, jour.addDays(1), QStringLiteral("U1")});
    int n = 0;
    while (q.next()) ++n;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ActionsDUnJour);

void BM_LiensDUnCandidat(benchmark::State &state) {
  int i = 0;
  for (auto _ : state) {
    i = i % kCandidats + 1;
    benchmark::DoNotOptimize(
        Sql::lignes(QStringLiteral("SELECT NumAO, Categorie FROM CVAO WHERE NumCV = ?"), {i}));
  }
}
BENCHMARK(BM_LiensDUnCandidat);

void BM_MotDuLexique(benchmark::State &state) {
  int i = 0;
  for (auto _ : state) {
    i = i % kMots + 1;
    benchmark::DoNotOptimize(Sql::lignes(QStringLiteral("SELECT NumCV FROM Lexique WHERE Mot = ?"),
                                         {QStringLiteral("MOT%1").arg(i)}));
  }
}
BENCHMARK(BM_MotDuLexique);

void BM_MessageDejaRecu(benchmark::State &state) {
  int i = 0;
  for (auto _ : state) {
    i = i % kMessages + 1;
    benchmark::DoNotOptimize(Sql::existe(QStringLiteral("SELECT Num FROM Messages WHERE IP = ?"),
                                         {QStringLiteral("UID%1").arg(i)}));
  }
}
BENCHMARK(BM_MessageDejaRecu);

void BM_PageDeCandidats(benchmark::State &state) {
  int page = 0;
  for (auto _ : state) {
    page = (page + 1) % 100;
    QSqlQuery q = Sql::executer(
        QStringLiteral("SELECT Num, Nom, Prenom, CP FROM CV WHERE StatutCV = ? ORDER BY Nom, "
                       "Prenom") +
            Sql::limite(200, page * 200),
        {QStringLiteral("Brouillon")});
    int n = 0;
    while (q.next()) ++n;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_PageDeCandidats);

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  g_env = std::make_unique<Support::Environnement>();
  g_base = std::make_unique<Support::BaseDeMesure>(*g_env);
  if (!g_base->ouverte()) {
    std::fprintf(stderr, "%s\n", g_base->erreur());
    return 1;
  }
  const qint64 remplie = Support::RemplirBaseComplete(kTaille);
  if (remplie < 0) {
    std::fprintf(stderr, "base de mesure impossible à remplir\n");
    return 1;
  }
  std::fprintf(stderr, "base remplie en %lld ms\n", static_cast<long long>(remplie));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_base.reset();
  g_env.reset();
  return 0;
}
