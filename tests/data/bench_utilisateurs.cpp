// Speed of the questions asked inside loops: a right, the visibility of a company or a user
// (up to two queries, on a base of 200 users and 5,000 companies), the settings text both
// ways, the start of a user's work and a save, and the CSV export of 5,000 rows. The local
// base as the program opens it; TAMSROW_BENCH_MARIADB=1 runs on the private MariaDB server.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <cstdio>

#include "common/principale.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/exportcsv.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "support/data/mesuresurbase.h"

namespace {

// The fill and the loops share these two counts: owners run over Util0 to Util199, so each user
// made by remplir() owns 5000 / 200 = 25 companies and each lookup aims at a row that exists.
constexpr int kUtilisateurs = 200;
constexpr int kSocietes = 5000;

// One transaction covers the 5,200 inserts. Without it each insert would be a commit of its own
// and the preparation would take far longer. The rows stay only because valider() is reached at
// the end.
void remplir() {
  Sql::Transaction t;
  // Given out by i % 5, so 40 users get each entry. One name begins with another ("Ventes",
  // "Ventes Est") and one is empty, which leaves some users with a blank MonService.
  const QStringList services = {"Ventes", "Ventes Est", "Achats", "Direction", ""};
  for (int i = 0; i < kUtilisateurs; ++i)
    Sql::inserer(QStringLiteral("Utilisateurs"),
                 {{QStringLiteral("UserName"), QStringLiteral("u%1").arg(i)},
                  {QStringLiteral("ComputerName"), QStringLiteral("poste")},
                  {QStringLiteral("Utilisateur"), QStringLiteral("Util%1").arg(i)},
                  {QStringLiteral("Droits"), QStringLiteral("1;").repeated(18)},
                  {QStringLiteral("Parametres"),
                   QStringLiteral("SMTP=x\r\nMonService=%1\r\n").arg(services[i % 5])}});
  // The phone ends in i % 100 padded to two digits: company 7 gets 0123456707 and company 1234
  // gets 0123456734.
  for (int i = 0; i < kSocietes; ++i)
    Sql::inserer(
        QStringLiteral("Societes"),
        {{QStringLiteral("RaisonSociale"), QStringLiteral("SOCIETE %1").arg(i)},
         {QStringLiteral("Telephone"),
          QStringLiteral("01234567%1").arg(i % 100, 2, 10, QLatin1Char('0'))},
         {QStringLiteral("CA"), i * 1.5},
         {QStringLiteral("Proprietaire"), QStringLiteral("Util%1").arg(i % kUtilisateurs)}});
  t.valider();
}

// The text holds 18 fields, alternately 1 and 0, and n % 18 walks through all of them, so the time
// is an average over both values and over near and far positions in the text.
void BM_Droit(benchmark::State &state) {
  principale().Droits = QStringLiteral("1;0;").repeated(9);
  int n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Fonctionnel::Droit(n++ % 18));
}
BENCHMARK(BM_Droit);

// The user "Moi" is not one of the owners made by remplir(), so no company asked about belongs to
// him. The argument is a company number as text, 1 to 5000, which relies on a new table numbering
// its rows from 1.
void BM_PeutVoirSociete(benchmark::State &state) {
  principale().Utilisateur = QStringLiteral("Moi");
  principale().Perso.insert(QStringLiteral("MonService"), QStringLiteral("Ventes"));
  int i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(Fonctionnel::PeutVoir(QString::number(1 + i++ % kSocietes)));
}
BENCHMARK(BM_PeutVoirSociete);

// Same question as above, but asked with a user's name instead of a number. Building the name is
// part of the time measured.
void BM_PeutVoirUtilisateur(benchmark::State &state) {
  principale().Utilisateur = QStringLiteral("Moi");
  principale().Perso.insert(QStringLiteral("MonService"), QStringLiteral("Ventes"));
  int i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        Fonctionnel::PeutVoir(QStringLiteral("Util%1").arg(i++ % kUtilisateurs)));
}
BENCHMARK(BM_PeutVoirUtilisateur);

// The signature contains CR LF, the same pair that ends each setting in the text written by
// remplir(), so the round trip includes a value that cannot be stored as a plain line.
void BM_TexteParametres(benchmark::State &state) {
  Parametres::FixerValeur(QStringLiteral("MaSignature"), QStringLiteral("Bien à vous,\r\nJean"));
  for (auto _ : state) {
    const QString t = Parametres::Texte(Parametres::Moitie::Perso);
    Parametres::AppliquerTexte(t, Parametres::Moitie::Perso);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_TexteParametres);

void BM_OuvrirUtilisateurEtSauver(benchmark::State &state) {
  int i = 0;
  bool sauve = true;
  for (auto _ : state) {
    Fonctionnel::OuvrirUtilisateur();
    Parametres::FixerValeur(QStringLiteral("Ville"), QString::number(i++));
    // The save stands on the left of && so that it still runs after an earlier failure, and one
    // failure is enough to leave sauve false.
    sauve = Fonctionnel::SauverParametres() && sauve;
  }
  // The last value saved is the one the user's next start reads.
  Fonctionnel::OuvrirUtilisateur();
  // i was incremented after its last use, so the value to find is i - 1: after 10 rounds, Ville
  // must read 9.
  if (!sauve)
    state.SkipWithError("save failed");
  else if (Parametres::Valeur(QStringLiteral("Ville")) != QString::number(i - 1))
    state.SkipWithError("the saved value is not read back");
}
BENCHMARK(BM_OuvrirUtilisateurEtSauver)->Unit(benchmark::kMillisecond);

void BM_ExporterCSV(benchmark::State &state) {
  principale().Droits.clear();
  QString fichier;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        fichier = Fonctionnel::ExporterCSV(
                      QStringLiteral("SELECT Num, RaisonSociale, Telephone, CA, Proprietaire FROM "
                                     "Societes ORDER BY Num"))
                      .valeur);
  // Counted in rows, so the report gives companies exported per second.
  state.SetItemsProcessed(state.iterations() * kSocietes);
  // A line for every company.
  QFile f(fichier);
  if (fichier.isEmpty() || !f.open(QIODevice::ReadOnly))
    state.SkipWithError("no file written");
  else if (f.readAll().count('\n') < kSocietes)
    state.SkipWithError("companies missing from the file");
}
BENCHMARK(BM_ExporterCSV)->Unit(benchmark::kMillisecond);

}  // namespace

// The setup function runs the fill before the identity is set. The user "bench" is not among u0 to
// u199, so he has no row prepared by remplir().
int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  return Support::MesurerSurBase(
      argc, argv, std::nullopt, [](Support::BaseDeMesure &, Support::Environnement &) {
        // Nothing is opened or drawn: only the work is measured.
        LiensFenetre::liens().ouvrirFichier = [](const QString &) { return true; };
        remplir();
        Fonctionnel::DefinirIdentite(QStringLiteral("bench"), QStringLiteral("poste"));
        return true;
      });
}
