// Speed of the statistics on a base of 20,000 companies, 40,000 finance documents and 200,000
// events (one user holding 30,000 of them over the last year): each panel's statements and
// computation, a campaign reaching 5,000 companies, and the dashboard's opening: the time until
// the window shows (counter "fenetre_ms") and the longest pause of the window's thread while its
// panels are then computed (counter "pause_ms").
// SQLite by default; TAMSROW_BENCH_MARIADB=1 runs on the private MariaDB server of the test
// services.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTimer>
#include <cstdio>

#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "reports/formstats.h"
#include "reports/statcampagne.h"
#include "reports/tableaudonnees.h"
#include "reports/tableauregles.h"
#include "support/data/mesuresurbase.h"

namespace {

// Both the generated dates and the periods queried start from this instant, so results do not
// depend on the day of the run.
const QDateTime kMaintenant(QDate(2024, 6, 15), QTime(10, 0));

// Year first and zero-padded, so that dates stored as text sort and compare in time order.
QString texteDate(const QDateTime &d) {
  return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Fills everything in one transaction, which spares a commit per row; valider() is reached only if
// every insert succeeded. Values are bound by position, so each run of addBindValue calls must
// follow the column order of its statement.
bool remplir() {
  Sql::Transaction t;
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  QSqlQuery soc(db), fin(db), evt(db);
  if (!soc.prepare(QStringLiteral(
          "INSERT INTO Societes (Num, RaisonSociale, Categorie, CP, Ville, Proprietaire, "
          "DateCreation, DateClient) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")) ||
      !fin.prepare(QStringLiteral(
          "INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, Utilisateur, Article1, "
          "Montant1, Quantite1, TotalTTC, MontantRegle, Etat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?)")) ||
      !evt.prepare(QStringLiteral("INSERT INTO Evenements (NumSoc, Utilisateur, DateEvenement, "
                                  "DateCreationEvt, Detail) VALUES (?, ?, ?, ?, ?)")))
    return false;
  // The order matters, as rows pick their user by i % 4. Two names hold an apostrophe, which puts
  // the quoting of names in the queries to work.
  const QStringList utilisateurs = {QStringLiteral("Paul"), QStringLiteral("Anne d'Arc"),
                                    QStringLiteral("O'Brien"), QStringLiteral("Marc")};
  for (int i = 1; i <= 20000; ++i) {
    const QDateTime creation = kMaintenant.addDays(-(i % 700));
    soc.addBindValue(i);
    soc.addBindValue(QStringLiteral("Société %1").arg(i));
    soc.addBindValue(i % 3 == 0 ? QStringLiteral("CLIENT") : QStringLiteral("Piste"));
    // Always five digits: i = 1234 gives 1 + 94 = 95, then 234, hence "95234".
    soc.addBindValue(QStringLiteral("%1%2")
                         .arg(1 + i % 95, 2, 10, QLatin1Char('0'))
                         .arg(i % 1000, 3, 10, QLatin1Char('0')));
    soc.addBindValue(QStringLiteral("Ville %1").arg(i % 500));
    soc.addBindValue(utilisateurs.at(i % 4));
    soc.addBindValue(texteDate(creation));
    // Only the companies marked CLIENT get a client date, 0 to 59 days after creation; the others
    // hold NULL. For i = 63, creation is 63 days before the clock and the client date 60 days
    // before it.
    soc.addBindValue(i % 3 == 0 ? QVariant(texteDate(creation.addDays(i % 60))) : QVariant());
    if (!soc.exec()) return false;
  }
  for (int i = 1; i <= 40000; ++i) {
    // Each company gets exactly two documents, from i and i + 20000. As 20000 is a multiple of 4
    // and of 500, both share type, user and date.
    fin.addBindValue(1 + i % 20000);
    fin.addBindValue(i % 4 == 0 ? QStringLiteral("Devis") : QStringLiteral("Facture"));
    fin.addBindValue(texteDate(kMaintenant.addDays(-(i % 500))));
    fin.addBindValue(utilisateurs.at(i % 4));
    fin.addBindValue(QStringLiteral("Article %1").arg(i % 300));
    fin.addBindValue(10.5 + i % 90);
    fin.addBindValue(1 + i % 5);
    fin.addBindValue(100.0 + i % 900);
    // Even rows have nothing paid, odd rows are paid in full, with the same formula as the total
    // above. Quotes fall on multiples of 4, so none of them is paid.
    fin.addBindValue(i % 2 == 0 ? 0.0 : 100.0 + i % 900);
    fin.addBindValue(QString());
    if (!fin.exec()) return false;
  }
  // The last text is kept for the campaign and its number must stay that of BM_StatCampagne; the
  // first holds the label that BM_ActionsUtilisateur passes for counting.
  const QStringList textes = {QStringLiteral("Appel client (Contact téléphonique)"),
                              QStringLiteral("Rendez-vous chez le client"),
                              QStringLiteral("Envoi du devis par mail"),
                              QStringLiteral("Code campagne : (CPG7) : Envoi réussi")};
  for (int i = 1; i <= 200000; ++i) {
    // Campaign 7 reaches companies 1 to 5,000 on 10 June 2024.
    const bool campagne = i <= 5000;
    // Other events spread over the 400 days up to the clock: i = 5001 falls 201 days and 1401
    // seconds before it.
    const QDateTime d = campagne ? QDateTime(QDate(2024, 6, 10), QTime(9, 0))
                                 : kMaintenant.addSecs(-qint64(i % 400) * 86400 - i % 3600);
    evt.addBindValue(campagne ? i : 1 + i % 20000);
    // Anne d'Arc takes every sixth event on top of her i % 4 share, five in twelve altogether,
    // which makes her the heaviest user to read.
    evt.addBindValue(campagne
                         ? QStringLiteral("Systeme")
                         : (i % 6 == 0 ? QStringLiteral("Anne d'Arc") : utilisateurs.at(i % 4)));
    evt.addBindValue(texteDate(d));
    evt.addBindValue(texteDate(d));
    evt.addBindValue(campagne ? textes.at(3) : textes.at(i % 3));
    if (!evt.exec()) return false;
  }
  // The users, as their rows hold them (the dashboard reads its lists from there).
  QSqlQuery util(db);
  if (!util.prepare(QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, "
                                   "Utilisateur) VALUES (?, ?, ?)")))
    return false;
  for (const QString &u : utilisateurs) {
    util.addBindValue(u);
    util.addBindValue(QStringLiteral("poste"));
    util.addBindValue(u);
    if (!util.exec()) return false;
  }
  return t.valider();
}

// The users are reread after the filling, since their rows do not exist before it. A false return
// reports that the base could not be filled.
bool preparer() {
  Horloge::fixer(kMaintenant);
  if (!remplir()) {
    std::fprintf(stderr, "base de mesure impossible à remplir\n");
    return false;
  }
  Parametres::InitialiserDefauts();
  Fonctionnel::RelireUtilisateurs();
  return true;
}

// Takes the common reader and calls it at once, so the benchmarks time the statement and the
// fetching of its rows together.
DonneesTableau::Resultat lire(const Filtre &f) {
  return DonneesTableau::LecteurCommun()(f);
}

void BM_ChiffresCles(benchmark::State &state) {
  const QDate d = kMaintenant.date();
  bool ok = true;
  qsizetype lignes = 0;
  for (auto _ : state) {
    lignes = 0;
    for (const Filtre &f : ReglesTableau::RequetesChiffresCles(
             ReglesTableau::Debut12Mois(d), ReglesTableau::DebutExercice(d, 1))) {
      const DonneesTableau::Resultat r = lire(f);
      ok = ok && r.ok;
      lignes += r.lignes.size();
    }
  }
  // A failed or empty read would pass for a very fast one, so it is reported as an error. The flag
  // covers all passes, the row count just the last.
  if (!ok || lignes == 0) state.SkipWithError("key figures not read");
}
BENCHMARK(BM_ChiffresCles)->Unit(benchmark::kMillisecond);

void BM_Indicateur(benchmark::State &state) {
  const int option = int(state.range(0));
  DonneesTableau::Resultat r;
  for (auto _ : state) {
    r = lire(ReglesTableau::RequeteIndicateur(
        option, {QStringLiteral("Tous"), QStringLiteral("Tous")},
        ReglesTableau::Debut12Mois(kMaintenant.date()), kMaintenant));
    // Keeps the compiler from dropping the series computation, whose result is otherwise unused.
    benchmark::DoNotOptimize(ReglesTableau::LireSerie(r.lignes, 6, 7).total1an);
  }
  if (!r.ok || r.lignes.isEmpty()) state.SkipWithError("no row for the indicator");
}
// Each Arg registers a separate run, whose value comes back through state.range(0).
BENCHMARK(BM_Indicateur)->Arg(0)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_Tops(benchmark::State &state) {
  qsizetype produits = 0, clients = 0;
  for (auto _ : state) {
    produits = ReglesTableau::TopProduits(lire(ReglesTableau::RequeteTopProduits()).lignes).size();
    clients = ReglesTableau::TopClients(lire(ReglesTableau::RequeteTopClients(kMaintenant)).lignes)
                  .size();
  }
  if (produits == 0 || clients == 0) state.SkipWithError("a top list is empty");
}
BENCHMARK(BM_Tops)->Unit(benchmark::kMillisecond);

void BM_ActionsUtilisateur(benchmark::State &state) {
  for (auto _ : state) {
    const DonneesTableau::Resultat r =
        lire(ReglesTableau::RequeteActions(QStringLiteral("Anne d'Arc"), kMaintenant));
    benchmark::DoNotOptimize(ReglesTableau::CompterActions(
        r.lignes, {QStringLiteral("Contact téléphonique")}, kMaintenant));
    state.counters["evenements"] = double(r.lignes.size());
  }
  // A counter never set reads as 0, so this also catches a loop that stored nothing.
  if (state.counters["evenements"] == 0) state.SkipWithError("no event of the user read");
}
BENCHMARK(BM_ActionsUtilisateur)->Unit(benchmark::kMillisecond);

void BM_StatCampagne(benchmark::State &state) {
  // Number, day and count must match the rows of remplir(): campaign 7, sent on 10 June 2024 at
  // 09:00 to 5,000 companies.
  const StatCampagne::Campagne c{QStringLiteral("7"), QStringLiteral("10/06/2024 14:00:00"),
                                 QStringLiteral("Mailing"), QStringLiteral("5000")};
  StatCampagne::Resultats r;
  for (auto _ : state) r = StatCampagne::Calculer(c);
  // Every figure computed: the work stops early on a failing statement or no company reached.
  if (!r.categories || !r.montantFactures)
    state.SkipWithError("the campaign's figures not computed");
}
BENCHMARK(BM_StatCampagne)->Unit(benchmark::kMillisecond);

// The whole opening, window shown; the window's thread is watched every 5 ms meanwhile.
void BM_OuvertureTableau(benchmark::State &state) {
  double pauseMax = 0, ouverture = 0;
  for (auto _ : state) {
    QElapsedTimer veille;
    veille.start();
    qint64 dernier = 0, pause = 0;
    QTimer regard;
    // The pause is the longest gap between two ticks: if the thread is blocked for 80 ms, the next
    // tick comes late and records about 80. An idle thread still shows about 5 ms, the timer's own
    // interval.
    QObject::connect(&regard, &QTimer::timeout, [&] {
      const qint64 t = veille.elapsed();
      pause = std::max(pause, t - dernier);
      dernier = t;
    });
    regard.start(5);
    QElapsedTimer construction;
    construction.start();
    auto *f = new FormStats;
    f->resize(1366, 700);
    f->show();
    // Lets the pending show and paint events run, so that the opening time covers them and not
    // just the constructor.
    QCoreApplication::processEvents();
    ouverture = std::max(ouverture, double(construction.elapsed()));
    // From here on the panels are computed: the window must stay responsive.
    dernier = veille.elapsed();
    pause = 0;
    // A QTimer fires only while its thread processes events, so the ticks that count are those
    // delivered during this wait.
    DonneesTableau::AttendreTout(120000);
    regard.stop();
    delete f;
    // The worst pass is kept, not the mean, so one long freeze stays visible.
    pauseMax = std::max(pauseMax, double(pause));
  }
  state.counters["pause_ms"] = pauseMax;
  state.counters["fenetre_ms"] = ouverture;
}
BENCHMARK(BM_OuvertureTableau)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv) {
  // Must be set before QApplication, which picks its platform plugin when constructed; no display
  // is then needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return Support::MesurerSurBase(
      argc, argv, std::nullopt,
      [](Support::BaseDeMesure &, Support::Environnement &) { return preparer(); });
}
