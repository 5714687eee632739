// The company an action text names (ModEvenements::TrouverSocieteTexte), looked up as the event
// card and the quick entry do on each text typed, on the big base (support/grandebase.h;
// TAMSROW_BENCH_ECHELLE sizes it: 50,000 companies and 120,000 contacts at size 1.0, with the
// candidates' own): a contact's surname found, and a name that neither a company nor a contact
// holds, where every search of the lookup runs. SQLite by default; TAMSROW_BENCH_MARIADB=1 runs
// on the private MariaDB server of the test services.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

#include "data/echececriture.h"
#include "data/sql.h"
#include "events/analysetexte.h"
#include "support/data/mesuresurbase.h"

namespace {

// A contact's surname of one word that names no company, from the last contacts written.
QString g_nom;

QString texte(const QString &nom) {
  return QStringLiteral("rappeler M. ") + nom + QStringLiteral(" mardi prochain à 14h30");
}

bool choisirNom() {
  QSqlQuery q = Sql::executer(QStringLiteral("SELECT Nom FROM Contacts ORDER BY Num DESC") +
                              Sql::limite(500));
  while (q.next()) {
    const QString nom = q.value(0).toString().trimmed();
    if (nom.size() <= 3 || nom.contains(u' ') || nom.contains(u',')) continue;
    if (Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE RaisonSociale = ?"), {nom})
            .toInt() == 0) {
      g_nom = nom;
      return true;
    }
  }
  std::fprintf(stderr, "no contact surname to look up\n");
  return false;
}

// A contact's surname: the company found holds a contact of that name (a namesake's, when
// several hold it).
void BM_SocieteDUnContact(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  const QString t = texte(g_nom);
  qint64 trouvee = -1;
  for (auto _ : state) benchmark::DoNotOptimize(trouvee = ModEvenements::TrouverSocieteTexte(t));
  if (trouvee <= 0 ||
      Sql::valeur(QStringLiteral(
                      "SELECT COUNT(*) FROM Contacts WHERE NumSoc = ? AND (Nom = ? OR Prenom = ?)"),
                  {trouvee, g_nom, g_nom})
              .toInt() == 0)
    state.SkipWithError("the contact's company not found");
}
BENCHMARK(BM_SocieteDUnContact)->Unit(benchmark::kMillisecond);

// A name nobody holds: every search runs, the last one on the names of every company, and
// none of them fails.
void BM_SocieteInconnue(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  const QString t = texte(QStringLiteral("Zqxwvyk"));
  qint64 trouvee = 0;
  QSqlError erreur;
  for (auto _ : state) {
    benchmark::DoNotOptimize(trouvee = ModEvenements::TrouverSocieteTexte(t));
    erreur = Sql::DerniereErreur();
  }
  if (erreur.type() != QSqlError::NoError)
    state.SkipWithError(qPrintable(QStringLiteral("lookup failed: ") + erreur.text()));
  else if (trouvee != -1)
    state.SkipWithError("a company found for a name nobody holds");
}
BENCHMARK(BM_SocieteInconnue)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  return Support::MesurerSurBase(
      argc, argv, GrandeBase::OptionsBench(),
      [](Support::BaseDeMesure &, Support::Environnement &) { return choisirNom(); });
}
