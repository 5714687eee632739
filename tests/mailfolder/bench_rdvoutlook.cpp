// The calendar folder read for one week of the agenda, over 2,000 appointment files written
// by the program (one in ten repeated weekly for a year), through libical: what each move of
// the week view and each calendar synchronisation pays.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/parametres.h"
#include "mailfolder/dossieroutlook.h"
#include "mailfolder/evtoutlook.h"
#include "mailfolder/rdvoutlook.h"
#include "support/environnement.h"

namespace {

struct BenchRdv_Dossier {
  Support::Environnement env;
  QString racine;
  BenchRdv_Dossier() {
    racine = env.nouveauDossier(QStringLiteral("Messagerie"));
    Parametres::FixerValeur(Outlook::CleReglage(), racine);
    const QDateTime depart(QDate(2026, 1, 5), QTime(8, 0));
    for (int i = 0; i < 2000; ++i) {
      Outlook::NouveauRendezVous r;
      r.debut = depart.addSecs(qint64(i) * 5400);  // one every hour and a half
      r.minutes = 45;
      r.sujet = QStringLiteral("Rendez-vous / Entretien Société n°%1").arg(i);
      r.corps = QStringLiteral("Entretien annuel\r\n\r\nSociété %1\r\n12 rue de l'Église\r\n"
                               "75001 Paris\r\ntel: 01 42 00 00 %2")
                    .arg(i)
                    .arg(i % 100, 2, 10, QLatin1Char('0'));
      r.lieu = QStringLiteral("12 rue de l'Église - 75001 Paris");
      r.categorie = QStringLiteral("Catégorie verte");
      const QString uid = Outlook::CreerRendezVous(r);
      if (i % 10 == 0 && !uid.isEmpty()) {
        // A weekly repeat for a year.
        const QString chemin = Outlook::FichierRendezVous(uid);
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly)) continue;
        QByteArray t = f.readAll();
        f.close();
        t.replace("END:VEVENT", "RRULE:FREQ=WEEKLY;COUNT=52\r\nEND:VEVENT");
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(t);
      }
    }
  }
};

void BM_SemaineAgenda2000(benchmark::State &state) {
  static BenchRdv_Dossier dossier;
  const QDateTime lundi(QDate(2026, 3, 16), QTime(0, 0));
  for (auto _ : state) {
    const QList<Outlook::RendezVous> l = Outlook::RendezVousEntre(lundi, lundi.addDays(7));
    benchmark::DoNotOptimize(l);
    if (l.isEmpty()) state.SkipWithError("aucun rendez-vous dans la semaine");
  }
}
BENCHMARK(BM_SemaineAgenda2000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
