// The vCard import of an address book exported as one file of 2,000 cards (3.0, folded
// notes, one card in four at a company of an earlier card) into the big base
// (support/grandebase.h; TAMSROW_BENCH_ECHELLE sizes it), where each card's address and
// company are looked up among the firm's own, and the reading alone. Each fails unless every
// card was read, or created with its 1,500 companies. TAMSROW_BENCH_MARIADB=1 measures on
// MariaDB.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "common/principale.h"
#include "data/sql.h"
#include "imports/vcardimport.h"
#include "imports/vcardlecture.h"
#include "support/data/marquetables.h"
#include "support/data/mesuresurbase.h"

namespace {

constexpr int kCartes = 2000;
constexpr int kSocietes = 1500;  // the cards' distinct companies

QString g_fichier;
QByteArray g_octets;

void ecrireFichier(const QString &chemin) {
  static const char *prenoms[] = {"Jean", "Marie", "Paul", "Sophie", "Luc", "Anne", "Marc"};
  QByteArray t;
  for (int i = 0; i < kCartes; ++i) {
    const int soc = i % kSocietes;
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

// The firm's rows before any import: what follows came from the address book.
Support::MarqueTables g_marque({QStringLiteral("Evenements"), QStringLiteral("Contacts"),
                                QStringLiteral("Societes")});

void BM_LectureVCard2000(benchmark::State &state) {
  qsizetype n = 0;
  for (auto _ : state) n = LectureVCard::Lire(g_octets).size();
  state.counters["cartes"] = double(n);
  if (n != kCartes) state.SkipWithError("a card was not read");
}
BENCHMARK(BM_LectureVCard2000)->Unit(benchmark::kMillisecond);

void BM_ImportVCard2000(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  ImportVCard::Resultat r;
  for (auto _ : state) {
    state.PauseTiming();
    compteur.suspendre();
    g_marque.revenir();
    compteur.reprendre();
    state.ResumeTiming();
    r = ImportVCard::Importer(g_fichier);
  }
  state.counters["creees"] = r.creees;
  state.counters["societes"] = r.societesCreees;
  if (!r.ok() || r.creees != kCartes || r.societesCreees != kSocietes)
    state.SkipWithError("a card or a company was not created");
}
BENCHMARK(BM_ImportVCard2000)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  return Support::MesurerSurBase(argc, argv, GrandeBase::OptionsBench(),
                                 [](Support::BaseDeMesure &, Support::Environnement &env) {
                                   principale().Utilisateur = QStringLiteral("Mesure");
                                   g_fichier = env.nouveauDossier(QStringLiteral("cartes")) +
                                               QStringLiteral("/carnet.vcf");
                                   ecrireFichier(g_fichier);
                                   if (!g_marque.noter()) {
                                     std::fprintf(stderr, "base de mesure illisible\n");
                                     return false;
                                   }
                                   return true;
                                 });
}
