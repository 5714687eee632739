// Costs of the telephony helpers: the normaliser, the JSON reader on a long event, and the
// modem poll that the main window's timer runs every second (idle, and handling a call
// with its lookup and records on SQLite).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QThread>

#include "common/horloge.h"
#include "common/json.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "data/sql.h"
#include "shell/modem.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

namespace {

// Test end of the serial link, owned by main() as a local; null until main() has opened both ends.
// The call benchmark writes here and the program's Modem receives the bytes at the other end.
QSerialPort *g_modem = nullptr;

void BM_NormaliserTelephone(benchmark::State &state) {
  const QStringList numeros = {"01 23 45 67 89", "+44 (0)20 1234 5678", "0041 22 123 45 67",
                               "514 555 0123", "06.12.34.56.78 (portable)"};
  qsizetype i = 0;
  for (auto _ : state) {
    // The 5 numbers and the 6 values of the second argument share no factor, so 30 iterations
    // cover every pairing: i = 7 takes numeros[2] with 1.
    ++i;
    benchmark::DoNotOptimize(
        ModTelephone::NormaliserTelephone(numeros[i % numeros.size()], int(i % 6)));
  }
}
BENCHMARK(BM_NormaliserTelephone);

void BM_AnalyserJSON(benchmark::State &state) {
  const QString description(state.range(0), QLatin1Char('x'));
  const QString texte = QStringLiteral(
                            "{\"id\":\"abc\",\"summary\":\"Rendez-vous\",\"start\":{\"dateTime\":"
                            "\"2026-03-16T10:00:00+01:00\"},\"description\":\"") +
                        description + QStringLiteral("\",\"colorId\":\"5\"}");
  for (auto _ : state) benchmark::DoNotOptimize(JSON::AnalyserJSON(texte));
  // QString holds UTF-16, hence 2 bytes per character in the throughput figure.
  state.SetBytesProcessed(state.iterations() * texte.size() * 2);
}
BENCHMARK(BM_AnalyserJSON)->Arg(1000)->Arg(100000);

// Runs the event loop until Modem reports waiting bytes, because serial port traffic in Qt moves
// through events. The 2000 ms limit keeps a silent link from hanging the run.
void attendreOctets() {
  QElapsedTimer t;
  t.start();
  while (Modem::instance().octetsEnAttente() == 0 && t.elapsed() < 2000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_LireAppelEntrant_Vide(benchmark::State &state) {
  for (auto _ : state) ModTelephone::LireAppelEntrant();
}
BENCHMARK(BM_LireAppelEntrant_Vide);

void BM_LireAppelEntrant_Appel(benchmark::State &state) {
  for (auto _ : state) {
    // Writing the call and waiting for its arrival stay off the clock; only the poll that handles
    // it is timed.
    state.PauseTiming();
    Horloge::avancer(Modem::kSilenceEntreAppelsMs + 1000);
    g_modem->write("RING\r\nNMBR=0612345678\r\n");
    g_modem->flush();
    attendreOctets();
    state.ResumeTiming();
    ModTelephone::LireAppelEntrant();
  }
}
// The library would otherwise pick the count from timed work alone, and the untimed wait in each
// iteration could make the run very long.
BENCHMARK(BM_LireAppelEntrant_Appel)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  Support::Environnement env;
  Support::BaseDeTest base(Support::Moteur::SQLite);
  if (!base.ouverte()) return 1;
  // A base of 20,000 contacts for the lookup.
  {
    // One transaction for all 22,000 rows: SQLite would otherwise commit each insert separately,
    // which is far slower.
    Sql::Transaction t;
    for (int i = 0; i < 2000; ++i) {
      const qint64 soc = Sql::inserer(QStringLiteral("Societes"),
                                      {{QStringLiteral("RaisonSociale"), QString::number(i)}});
      // With i = 7 and j = 3 the phone is "01 0007 3333" and the mobile "0600000073".
      for (int j = 0; j < 10; ++j)
        Sql::inserer(QStringLiteral("Contacts"),
                     {{QStringLiteral("NumSoc"), soc},
                      {QStringLiteral("Nom"), QStringLiteral("N%1").arg(j)},
                      {QStringLiteral("Telephone"),
                       QStringLiteral("01 %1 %2").arg(i, 4, 10, QLatin1Char('0')).arg(j * 1111)},
                      {QStringLiteral("Mobile"),
                       QStringLiteral("06%1").arg(i * 10 + j, 8, 10, QLatin1Char('0'))}});
    }
    t.valider();
  }
  // The seeded mobiles stop at 0600019999, so none equals the calling number 0612345678; this row
  // holds that number in its 0033 form.
  Sql::inserer(QStringLiteral("Contacts"),
               {{QStringLiteral("NumSoc"), 1},
                {QStringLiteral("Nom"), QStringLiteral("APPELANT")},
                {QStringLiteral("Mobile"), QStringLiteral("0033612345678")}});
  principale().Perso.insert(QStringLiteral("MajTel"), QStringLiteral("1"));

  QTemporaryDir dossier;
  QProcess socat;
  const QString cote1 = dossier.filePath(QStringLiteral("modem"));
  const QString cote2 = dossier.filePath(QStringLiteral("programme"));
  // Raw mode without echo passes the bytes unchanged and sends none back to the writer.
  socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + cote1,
                                        QStringLiteral("pty,raw,echo=0,link=") + cote2});
  socat.waitForStarted();
  // A started process may not have created its links yet, so they are polled for up to 100 × 20
  // ms.
  for (int i = 0; i < 100 && !(QFile::exists(cote1) && QFile::exists(cote2)); ++i)
    QThread::msleep(20);
  principale().Perso.insert(QStringLiteral("PortCOM"), cote2);
  QSerialPort modem;
  modem.setPortName(cote1);
  if (!modem.open(QIODevice::ReadWrite) || !Modem::instance().ouvrir()) return 1;
  g_modem = &modem;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The port is closed before socat stops, since the pseudo-terminals disappear with it.
  Modem::instance().fermer();
  socat.terminate();
  socat.waitForFinished();
  return 0;
}
