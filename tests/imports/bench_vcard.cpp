// The vCard import of an address book exported as one file of 2,000 cards (3.0, folded
// notes, one card in four at a company of an earlier card) into an empty base, and the
// reading alone. TAMSROW_BENCH_MARIADB=1 measures on MariaDB.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

#include "common/principale.h"
#include "data/sql.h"
#include "imports/vcardimport.h"
#include "imports/vcardlecture.h"
#include "support/environnement.h"
#include "support/data/basedemesure.h"

// Google Benchmark's run of the benchmarks the command line selects.
#define LANCER_MESURES(a, b) benchmark::Run##a##b##Benchmarks()

namespace {

constexpr int kCartes = 2000;

QString g_fichier;
QByteArray g_octets;

void ecrireFichier(const QString &chemin) {
  static const char *prenoms[] = {"Jean", "Marie", "Paul", "Sophie", "Luc", "Anne", "Marc"};
  QByteArray t;
  for (int i = 0; i < kCartes; ++i) {
    const int soc = i % 1500;
    t += QStringLiteral(
             "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nom%1;%2;;;\r\nFN:%2 Nom%1\r\n"
             "ORG:Soci\u00e9t\u00e9 %3;\r\nTITLE:Acheteur\r\n"
             "item1.EMAIL;type=INTERNET;type=pref:contact%1@societe%3.fr\r\n"
             "TEL;type=CELL;type=VOICE:06 12 %4 %5 %6\r\nTEL;type=WORK:01 42 %4 %5 %6\r\n"
             "ADR;type=WORK:;;%4 rue des Lilas;Ville %3;;75%4;France\r\n"
             "NOTE:Rencontr\u00e9 au salon\\, \u00e0 rappeler avant la fin du trimestre pour "
             "le devis\r\n  des fournitures.\r\nEND:VCARD\r\n")
             .arg(i)
             .arg(QLatin1String(prenoms[i % 7]))
             .arg(soc)
             .arg(10 + i % 90)
             .arg(10 + (i / 90) % 90)
             .arg(10 + i % 89)
             .toUtf8();
  }
  QFile f(chemin);
  if (f.open(QIODevice::WriteOnly)) f.write(t);
  g_octets = t;
}

void vider() {
  for (const char *table : {"Evenements", "Contacts", "Societes"})
    Sql::executer(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

void BM_LectureVCard2000(benchmark::State &state) {
  qsizetype n = 0;
  for (auto _ : state) n = LectureVCard::Lire(g_octets).size();
  state.counters["cartes"] = double(n);
}
BENCHMARK(BM_LectureVCard2000)->Unit(benchmark::kMillisecond);

void BM_ImportVCard2000(benchmark::State &state) {
  ImportVCard::Resultat r;
  for (auto _ : state) {
    state.PauseTiming();
    vider();
    state.ResumeTiming();
    r = ImportVCard::Importer(g_fichier);
  }
  state.counters["creees"] = r.creees;
  state.counters["societes"] = r.societesCreees;
}
BENCHMARK(BM_ImportVCard2000)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Support::Environnement env;
  Support::BaseDeMesure base(env);
  if (!base.ouverte()) {
    std::fprintf(stderr, "%s\n", base.erreur());
    return 1;
  }
  principale().Utilisateur = QStringLiteral("Mesure");
  g_fichier = env.nouveauDossier(QStringLiteral("cartes")) + QStringLiteral("/carnet.vcf");
  ecrireFichier(g_fichier);
  LANCER_MESURES(Spe, cified);
  benchmark::Shutdown();
  return 0;
}
