// Speed of the data layer on the big base (support/grandebase.h; TAMSROW_BENCH_ECHELLE sizes
// it: 50,000 companies, 100,000 candidates at full size). The values looked up are read from
// the base at set-up; each benchmark fails when its lookups find nothing.
// SQLite by default; TAMSROW_BENCH_MARIADB=1 runs on the private MariaDB server of the test
// services.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHash>
#include <QSqlQuery>
#include <cstdio>
#include <vector>

#include "common/chaines.h"
#include "data/base.h"
#include "data/collation.h"
#include "data/sql.h"
#include "support/data/mesuresurbase.h"

namespace {

const Support::BaseDeMesure *g_base = nullptr;

// What the base holds, read once before the benchmarks run.
struct Candidat {
  QString nom, prenom, cp;
};
std::vector<Candidat> g_candidats;    // in the order of their numbers
QStringList g_emails;                 // the contacts' mail addresses
QStringList g_noms;                   // the business companies' names
QStringList g_debuts;                 // the first 999 companies' names, typed as a start
std::vector<qint64> g_candidatsLies;  // the candidates linked to an offer
QStringList g_mots;                   // the word index's words
QStringList g_messages;               // the received mails' identifiers
QDate g_premierJour;                  // of the events
int g_jours = 1;
QString g_statut;  // the most frequent CV status
int g_pages = 0;   // its full pages of 200 candidates (at most 100)

// A company's name typed in lower case and without accents: found through the collation.
QString nomSansAccents(const QString &nom) {
  QString r = nom.normalized(QString::NormalizationForm_D);
  r.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
  return r.toLower();
}

// Reports the lookups that found nothing; any of them fails the benchmark (each value looked
// up was read from the base).
void verifier(benchmark::State &state, qint64 introuvables) {
  state.counters["introuvables"] = double(introuvables);
  if (introuvables > 0) state.SkipWithError("a value read from the base was not found");
}

void BM_OuvrirBaseReutilisee(benchmark::State &state) {
  bool ouverte = true;
  for (auto _ : state) {
    ouverte = Fonctionnel::OuvrirBase().isOpen() && ouverte;
    benchmark::DoNotOptimize(ouverte);
  }
  if (!ouverte) state.SkipWithError("base fermée");
}
BENCHMARK(BM_OuvrirBaseReutilisee);

// The opening of the base as each copy makes it at its start: the connection, the check of the
// comparison's version (nothing to migrate), the journal of changes and this copy's position.
void BM_OuvrirBaseFermee(benchmark::State &state) {
  bool ouverte = true;
  for (auto _ : state) {
    Fonctionnel::FermerBase();
    ouverte = Fonctionnel::OuvrirBase().isOpen() && ouverte;
    benchmark::DoNotOptimize(ouverte);
  }
  if (!ouverte) state.SkipWithError("base fermée");
}
BENCHMARK(BM_OuvrirBaseFermee)->Unit(benchmark::kMillisecond);

void BM_InsererSociete(benchmark::State &state) {
  int i = 0;
  qint64 refusees = 0;
  for (auto _ : state) {
    const qint64 n =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("NOUVELLE %1").arg(++i)},
                      {QStringLiteral("DateCreation"), QDate(2026, 3, 16)}});
    if (n <= 0) ++refusees;
    benchmark::DoNotOptimize(n);
  }
  if (refusees > 0) state.SkipWithError("a company was not written");
}
BENCHMARK(BM_InsererSociete);

void BM_CandidatParNomPrenomCP(benchmark::State &state) {
  size_t i = 0;
  qint64 introuvables = 0;
  for (auto _ : state) {
    const Candidat &c = g_candidats[i++ % g_candidats.size()];
    const QVariant v =
        Sql::valeur(QStringLiteral("SELECT Num FROM CV WHERE Nom = ? AND Prenom = ? AND CP = ?"),
                    {c.nom, c.prenom, c.cp});
    if (!v.isValid()) ++introuvables;
    benchmark::DoNotOptimize(v);
  }
  verifier(state, introuvables);
}
BENCHMARK(BM_CandidatParNomPrenomCP);

void BM_ContactParEmail(benchmark::State &state) {
  qsizetype i = 0;
  qint64 introuvables = 0;
  for (auto _ : state) {
    const QVariant v = Sql::valeur(QStringLiteral("SELECT NumSoc FROM Contacts WHERE Email = ?"),
                                   {g_emails.at(i++ % g_emails.size())});
    if (!v.isValid()) ++introuvables;
    benchmark::DoNotOptimize(v);
  }
  verifier(state, introuvables);
}
BENCHMARK(BM_ContactParEmail);

// Runs `q` and counts its rows; a query that finds no row counts as not found.
int compter(QSqlQuery q, qint64 *introuvables) {
  int n = 0;
  while (q.next()) ++n;
  if (n == 0) ++*introuvables;
  return n;
}

void BM_SocietesParDebutDeNom(benchmark::State &state) {
  qsizetype i = 0;
  qint64 introuvables = 0;
  for (auto _ : state) {
    const QString &debut = g_debuts.at(i++ % g_debuts.size());
    benchmark::DoNotOptimize(compter(
        Sql::executer(
            QStringLiteral("SELECT Num, RaisonSociale FROM Societes WHERE RaisonSociale >= ? "
                           "AND RaisonSociale < ? ORDER BY RaisonSociale") +
                Sql::limite(50),
            {debut, debut + QChar(0xFFFF)}),
        &introuvables));
  }
  verifier(state, introuvables);
}
BENCHMARK(BM_SocietesParDebutDeNom);

void BM_SocietesLikeEchappe(benchmark::State &state) {
  qsizetype i = 0;
  qint64 introuvables = 0;
  for (auto _ : state) {
    const QString &debut = g_debuts.at(i++ % g_debuts.size());
    benchmark::DoNotOptimize(compter(
        Sql::executer(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale LIKE ?") +
                          Sql::clauseEchappement() + Sql::limite(50),
                      {Sql::echapperLike(debut) + QLatin1Char('%')}),
        &introuvables));
  }
  verifier(state, introuvables);
}
BENCHMARK(BM_SocietesLikeEchappe);

// The same search through the query layer's start-of-text helper, which the index serves.
void BM_SocietesLikeDebut(benchmark::State &state) {
  qsizetype i = 0;
  qint64 introuvables = 0;
  for (auto _ : state) {
    QVariantList v;
    const QString condition =
        Sql::likeDebut(QStringLiteral("RaisonSociale"), g_debuts.at(i++ % g_debuts.size()), &v);
    benchmark::DoNotOptimize(compter(
        Sql::executer(
            QStringLiteral("SELECT Num FROM Societes WHERE ") + condition + Sql::limite(50), v),
        &introuvables));
  }
  verifier(state, introuvables);
}
BENCHMARK(BM_SocietesLikeDebut);

// A count over every row; fails when it counts none.
void compterSocietes(benchmark::State &state, const QString &sql, const QVariantList &valeurs) {
  int n = 0;
  for (auto _ : state) {
    n = Sql::valeur(sql, valeurs).toInt();
    benchmark::DoNotOptimize(n);
  }
  state.counters["societes"] = n;
  if (n == 0) state.SkipWithError("no company counted");
}

// Name searches that compare every row: a town typed without accents, an infix LIKE, the
// towns grouped and sorted.
void BM_SocietesParVille(benchmark::State &state) {
  compterSocietes(state, QStringLiteral("SELECT COUNT(*) FROM Societes WHERE Ville = ?"),
                  {QStringLiteral("ORLEANS")});
}
BENCHMARK(BM_SocietesParVille)->Unit(benchmark::kMillisecond);

void BM_SocietesVilleLikeInfixe(benchmark::State &state) {
  compterSocietes(
      state,
      QStringLiteral("SELECT COUNT(*) FROM Societes WHERE Ville LIKE ?") + Sql::clauseEchappement(),
      {QStringLiteral("%etienne%")});
}
BENCHMARK(BM_SocietesVilleLikeInfixe)->Unit(benchmark::kMillisecond);

void BM_VillesGroupeesTriees(benchmark::State &state) {
  qsizetype villes = 0;
  for (auto _ : state) {
    villes =
        Sql::lignes(QStringLiteral(
                        "SELECT Ville, COUNT(*) AS n FROM Societes GROUP BY Ville ORDER BY Ville"))
            .size();
    benchmark::DoNotOptimize(villes);
  }
  state.counters["villes"] = double(villes);
  if (villes == 0) state.SkipWithError("no town read");
}
BENCHMARK(BM_VillesGroupeesTriees)->Unit(benchmark::kMillisecond);

void BM_SocietesParRaisonSociale(benchmark::State &state) {
  qsizetype i = 0;
  qint64 introuvables = 0;
  for (auto _ : state) {
    const QVariant v =
        Sql::valeur(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ?"),
                    {nomSansAccents(g_noms.at(i++ % g_noms.size()))});
    if (!v.isValid()) ++introuvables;
    benchmark::DoNotOptimize(v);
  }
  verifier(state, introuvables);
}
BENCHMARK(BM_SocietesParRaisonSociale);

// What the first opening of a base made before the Unicode comparison costs once: every index
// on a text column rebuilt. Registered on SQLite only (main()).
void BM_ReconstruireIndexTextes(benchmark::State &state) {
  bool ok = true;
  for (auto _ : state)
    ok = Sql::executer(QStringLiteral("REINDEX ") + Collation::nom()).isActive() && ok;
  if (!ok) state.SkipWithError("REINDEX refusé");
}

// The tables whose columns name NOCASE, and the version the base records (PRAGMA user_version).
int colonnesNocase(QSqlDatabase db) {
  QSqlQuery q(db);
  return q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                               "sql LIKE '%COLLATE NOCASE%'")) &&
                 q.next()
             ? q.value(0).toInt()
             : -1;
}
int versionUtilisateur(QSqlDatabase db) {
  QSqlQuery q(db);
  return q.exec(QStringLiteral("PRAGMA user_version")) && q.next() ? q.value(0).toInt() : -1;
}

// What the first writable opening of a base made by the previous version (its text columns
// naming NOCASE, ordered by this comparison: version 1) costs once: the columns renamed, every
// index of text rebuilt and the whole file checked, in one transaction. Each iteration first
// puts the base back as that version left it. Registered on SQLite only (main()).
void BM_MigrationVersionPrecedente(benchmark::State &state) {
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    QSqlQuery q(db);
    const qint64 version =
        q.exec(QStringLiteral("PRAGMA schema_version")) && q.next() ? q.value(0).toLongLong() : 0;
    ok = q.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
         q.exec(QStringLiteral("PRAGMA writable_schema = ON")) &&
         q.exec(QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, 'COLLATE %1', "
                               "'COLLATE NOCASE') WHERE type = 'table'")
                    .arg(Collation::nom())) &&
         q.exec(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1)) &&
         q.exec(QStringLiteral("PRAGMA writable_schema = RESET")) &&
         q.exec(QStringLiteral("PRAGMA user_version = 1")) && q.exec(QStringLiteral("COMMIT")) &&
         ok;
    q.finish();
    // The base as the previous version left it, or nothing would be measured.
    ok = colonnesNocase(db) > 0 && ok;
    Collation::lireOrdreVersion1(db);
    state.ResumeTiming();
    ok = Collation::preparer(db, true) && ok;
  }
  if (!ok) state.SkipWithError("migration refusée");
  // Migrated: no column names NOCASE any more, and the base says it is of this version.
  else if (colonnesNocase(db) != 0 || versionUtilisateur(db) != Collation::version())
    state.SkipWithError("base non migrée");
}

void BM_SuiviDUneSociete(benchmark::State &state) {
  int i = 0;
  qint64 lus = 0;
  for (auto _ : state) {
    i = i % g_base->comptes().societes + 1;
    QSqlQuery q = Sql::executer(
        QStringLiteral("SELECT Num, DateEvenement, Detail FROM Evenements WHERE NumSoc = ? "
                       "ORDER BY DateEvenement DESC"),
        {i});
    while (q.next()) ++lus;
  }
  state.counters["evenements"] = double(lus);
  if (lus == 0) state.SkipWithError("no event read");
}
BENCHMARK(BM_SuiviDUneSociete);

// The main user's events of one day, the days taken in turn over the events' span.
void BM_ActionsDUnJour(benchmark::State &state) {
  int i = 0;
  qint64 lus = 0;
  const QString utilisateur = GrandeBase::UtilisateurPrincipal();
  for (auto _ : state) {
    const QDate jour = g_premierJour.addDays(i++ % g_jours);
    QSqlQuery q = Sql::executer(
        QStringLiteral("SELECT Num, NumSoc FROM Evenements WHERE DateEvenement >= ? AND "
                       "DateEvenement < ? AND Utilisateur = ?"),
        {jour, jour.addDays(1), utilisateur});
    while (q.next()) ++lus;
  }
  state.counters["evenements"] = double(lus);
  if (lus == 0) state.SkipWithError("no event read");
}
BENCHMARK(BM_ActionsDUnJour);

void BM_LiensDUnCandidat(benchmark::State &state) {
  size_t i = 0;
  qint64 introuvables = 0;
  for (auto _ : state) {
    const auto liens =
        Sql::lignes(QStringLiteral("SELECT NumAO, Categorie FROM CVAO WHERE NumCV = ?"),
                    {g_candidatsLies[i++ % g_candidatsLies.size()]});
    if (liens.isEmpty()) ++introuvables;
    benchmark::DoNotOptimize(liens);
  }
  verifier(state, introuvables);
}
BENCHMARK(BM_LiensDUnCandidat);

void BM_MotDuLexique(benchmark::State &state) {
  qsizetype i = 0;
  qint64 introuvables = 0;
  for (auto _ : state) {
    const auto lignes = Sql::lignes(QStringLiteral("SELECT NumCV FROM Lexique WHERE Mot = ?"),
                                    {g_mots.at(i++ % g_mots.size())});
    if (lignes.isEmpty()) ++introuvables;
    benchmark::DoNotOptimize(lignes);
  }
  verifier(state, introuvables);
}
BENCHMARK(BM_MotDuLexique);

void BM_MessageDejaRecu(benchmark::State &state) {
  qsizetype i = 0;
  qint64 introuvables = 0;
  for (auto _ : state) {
    const bool recu = Sql::existe(QStringLiteral("SELECT Num FROM Messages WHERE IP = ?"),
                                  {g_messages.at(i++ % g_messages.size())});
    if (!recu) ++introuvables;
    benchmark::DoNotOptimize(recu);
  }
  verifier(state, introuvables);
}
BENCHMARK(BM_MessageDejaRecu);

// The pages of 200 candidates of the most frequent status, sorted by name.
void BM_PageDeCandidats(benchmark::State &state) {
  int page = 0;
  qint64 incompletes = 0;
  for (auto _ : state) {
    page = (page + 1) % g_pages;
    QSqlQuery q = Sql::executer(
        QStringLiteral("SELECT Num, Nom, Prenom, CP FROM CV WHERE StatutCV = ? ORDER BY Nom, "
                       "Prenom") +
            Sql::limite(200, page * 200),
        {g_statut});
    int n = 0;
    while (q.next()) ++n;
    if (n != 200) ++incompletes;
    benchmark::DoNotOptimize(n);
  }
  state.counters["pages"] = g_pages;
  if (incompletes > 0) state.SkipWithError("a page is not full");
}
BENCHMARK(BM_PageDeCandidats);

// The first column of every row of `sql`, as text.
QStringList colonne(const QString &sql, const QVariantList &valeurs = {}) {
  QStringList l;
  QSqlQuery q = Sql::executer(sql, valeurs);
  while (q.next()) l << q.value(0).toString();
  return l;
}

// A word index of the candidates' surnames, first names and job titles, written as the CV
// indexer writes it: one row per word while its list of numbers is under 250 characters.
bool remplirLexique() {
  QHash<QString, QStringList> lignes;  // word -> its rows' lists
  QStringList ordre;                   // words in the order first met
  QSqlQuery q =
      Sql::executer(QStringLiteral("SELECT Num, Nom, Prenom, Fonction FROM CV ORDER BY Num"));
  while (q.next()) {
    const QString num = q.value(0).toString();
    const QString texte = q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString() +
                          QLatin1Char(' ') + q.value(3).toString();
    QSet<QString> vus;
    for (const QString &m : TraitementChaines::NormaliserChaine(texte).split(u' ')) {
      const QString mot = m.left(20);
      if (mot.size() < 3 || vus.contains(mot)) continue;
      vus.insert(mot);
      QStringList &l = lignes[mot];
      if (l.isEmpty()) ordre << mot;
      if (l.isEmpty() || l.last().size() >= 250)
        l << num;
      else
        l.last() += QLatin1Char(' ') + num;
    }
  }
  Sql::Transaction t;
  QSqlQuery ins(Fonctionnel::OuvrirBase());
  if (!ins.prepare(QStringLiteral("INSERT INTO Lexique (Mot, NumCV) VALUES (?, ?)"))) return false;
  for (const QString &mot : std::as_const(ordre))
    for (const QString &nums : lignes.value(mot)) {
      ins.bindValue(0, mot);
      ins.bindValue(1, nums);
      if (!ins.exec()) return false;
    }
  ins.finish();
  g_mots = ordre;
  return t.valider();
}

bool lireBase() {
  const int societes = g_base->comptes().societes;
  QSqlQuery q = Sql::executer(
      QStringLiteral("SELECT Nom, Prenom, CP FROM CV WHERE CP IS NOT NULL ORDER BY Num"));
  while (q.next())
    g_candidats.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
  g_emails =
      colonne(QStringLiteral("SELECT Email FROM Contacts WHERE Email IS NOT NULL AND "
                             "Email <> '' ORDER BY Num"));
  g_noms = colonne(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num <= ? ORDER BY Num"),
                   {societes});
  g_debuts = g_noms.mid(0, 999);
  for (const QString &n : colonne(QStringLiteral("SELECT DISTINCT NumCV FROM CVAO ORDER BY NumCV")))
    g_candidatsLies.push_back(n.toLongLong());
  g_messages = colonne(QStringLiteral("SELECT IP FROM Messages ORDER BY Num"));
  const QVariantMap span = Sql::ligne(
      QStringLiteral("SELECT MIN(DateEvenement) AS premier, MAX(DateEvenement) AS dernier FROM "
                     "Evenements"));
  g_premierJour = Sql::lireDate(span.value(QStringLiteral("premier")));
  g_jours =
      qMax(1, int(g_premierJour.daysTo(Sql::lireDate(span.value(QStringLiteral("dernier"))))));
  const QVariantMap statut = Sql::ligne(
      QStringLiteral("SELECT StatutCV, COUNT(*) AS n FROM CV WHERE StatutCV IS NOT NULL GROUP BY "
                     "StatutCV ORDER BY COUNT(*) DESC") +
      Sql::limite(1));
  g_statut = statut.value(QStringLiteral("StatutCV")).toString();
  g_pages = qMin(100, statut.value(QStringLiteral("n")).toInt() / 200);
  return !g_candidats.empty() && !g_emails.isEmpty() && !g_noms.isEmpty() &&
         !g_candidatsLies.empty() && !g_messages.isEmpty() && g_premierJour.isValid() &&
         g_pages > 0 && remplirLexique() && !g_mots.isEmpty();
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  return Support::MesurerSurBase(
      argc, argv, GrandeBase::OptionsBench(),
      [](Support::BaseDeMesure &base, Support::Environnement &) {
        g_base = &base;
        if (!lireBase()) {
          std::fprintf(stderr, "base de mesure incomplète\n");
          return false;
        }
        if (!Sql::estMySQL())
          benchmark::RegisterBenchmark("BM_ReconstruireIndexTextes", BM_ReconstruireIndexTextes)
              ->Unit(benchmark::kMillisecond)
              ->Iterations(3);
        if (!Sql::estMySQL())
          benchmark::RegisterBenchmark("BM_MigrationVersionPrecedente",
                                       BM_MigrationVersionPrecedente)
              ->Unit(benchmark::kMillisecond)
              ->Iterations(1);
        return true;
      },
      [] { g_base = nullptr; });
}
