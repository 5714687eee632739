// What a user waits for when importing a list of 10,000 companies through the import
// window ("Reprise Historique", shown, offscreen): the analysis of the file chosen with
// "Parcourir...", then "Intégrer" up to the end message, on the seeded big base of a firm a
// few years old (support/grandebase.h: 50,000 companies, 120,000 contacts, 500,000 events,
// 100,000 candidates at size 1.0, TAMSROW_BENCH_ECHELLE). One row in ten names a company of
// the base (its contact is added to it), one in twenty gives the address of a contact of the
// base under a company and a person of its own (the company and person are made, the person
// without that address, the line named at the end); every row has a remark with a quoted
// separator and an event date. Each run checks the work done: the end message counts every
// row, the companies, contacts and events are written. TAMSROW_BENCH_MARIADB=1 measures on
// MariaDB.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <cstdio>

#include "common/ecrans.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "companies/formreprisecsv.h"
#include "data/base.h"
#include "data/changements.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/data/marquetables.h"
#include "support/data/mesuresurbase.h"

namespace {

constexpr int kLignes = 10000;

QString g_fichier;
// The seeded rows: what follows them a run wrote.
Support::MarqueTables g_marque({QStringLiteral("Evenements"), QStringLiteral("Contacts"),
                                QStringLiteral("Societes")});
QStringList g_messages;

// The file: its companies and contacts of the base are read from the base itself.
void ecrireFichier(const QString &chemin) {
  const QList<QVariantMap> societes =
      Sql::lignes(QStringLiteral("SELECT RaisonSociale, CP FROM Societes WHERE Num <= ? AND "
                                 "RaisonSociale <> '' ORDER BY Num"),
                  {g_marque.dernier(QStringLiteral("Societes"))});
  const QList<QVariantMap> contacts =
      Sql::lignes(QStringLiteral("SELECT Email FROM Contacts WHERE Email LIKE '%@%' ORDER BY Num") +
                  Sql::limite(kLignes));
  QByteArray t =
      "Soci\xC3\xA9t\xC3\xA9;Nom;Pr\xC3\xA9nom;Email;T\xC3\xA9l\xC3\xA9phone;CP;Ville;"
      "Remarques;Date\r\n";
  static const char *prenoms[] = {"Jean", "Marie", "Paul", "Sophie", "Luc", "Anne", "Marc"};
  for (int i = 0; i < kLignes; ++i) {
    // A company of the base (same name and postcode), a contact of the base, or a new one.
    const QVariantMap connue = societes.value((i * 37) % std::max<qsizetype>(1, societes.size()));
    const bool societeConnue = i % 10 == 3 && !connue.isEmpty();
    const QString contactConnu = i % 20 == 7
                                     ? contacts.value(i % std::max<qsizetype>(1, contacts.size()))
                                           .value(QStringLiteral("Email"))
                                           .toString()
                                     : QString();
    QString societe = societeConnue ? connue.value(QStringLiteral("RaisonSociale")).toString()
                                    : QStringLiteral("Entreprise %1 SARL").arg(i);
    // A name of the base is written as the file's other cells are: without the separator.
    societe.replace(QLatin1Char(';'), QLatin1Char(' '));
    const QString cp = societeConnue ? connue.value(QStringLiteral("CP")).toString()
                                     : QStringLiteral("%1").arg(75000 + i % 20 * 10);
    const QString email =
        !contactConnu.isEmpty() ? contactConnu : QStringLiteral("contact%1@entreprise%1.fr").arg(i);
    t += QStringLiteral(
             "%1;Nom%2;%3;%4;01 42 %5 %6 %7;%8;Ville %9;\"Rencontré au salon; rappeler en "
             "%10\";%11/%12/2025\r\n")
             .arg(societe)
             .arg(i)
             .arg(QLatin1String(prenoms[i % 7]))
             .arg(email)
             .arg(10 + i % 90)
             .arg(10 + (i / 90) % 90)
             .arg(10 + i % 89)
             .arg(cp)
             .arg(i % 20)
             .arg(i % 12 + 1)
             .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
             .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
             .toUtf8();
  }
  QFile f(chemin);
  if (f.open(QIODevice::WriteOnly)) f.write(t);
}

void BM_ImportListeFenetre(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  qint64 societes = 0, contacts = 0, evenements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    compteur.suspendre();
    g_marque.revenir();
    Ecrans::DechargerTout();
    g_messages.clear();
    Societes::EnregistrerRepriseListe();
    auto *w = Ecrans::Ecran<FormRepriseCSV>(QStringLiteral("FormRepriseCSV"));
    w->choisirFichier = [] { return g_fichier; };
    w->show();
    QApplication::processEvents();
    compteur.reprendre();
    state.ResumeTiming();

    w->BoutonZel1_Click();
    w->Integrer_Click();

    state.PauseTiming();
    compteur.suspendre();
    societes = g_marque.nouveaux(QStringLiteral("Societes"));
    contacts = g_marque.nouveaux(QStringLiteral("Contacts"));
    evenements = g_marque.nouveaux(QStringLiteral("Evenements"));
    const QString attendu = QStringLiteral("%1 occurrences lues,").arg(kLignes);
    const QString obtenu = g_messages.value(0);
    if (g_messages.size() != 1 || !obtenu.contains(attendu) || societes < kLignes * 8 / 10 ||
        contacts < kLignes * 9 / 10 || evenements < kLignes * 17 / 10) {
      state.SkipWithError(qPrintable(QStringLiteral("import incomplet (%1 sociétés, %2 contacts, "
                                                    "%3 événements) : %4")
                                         .arg(societes)
                                         .arg(contacts)
                                         .arg(evenements)
                                         .arg(g_messages.join(QLatin1Char('|')))));
      break;
    }
    compteur.reprendre();
    state.ResumeTiming();
  }
  state.counters["societes"] = double(societes);
  state.counters["contacts"] = double(contacts);
  state.counters["evenements"] = double(evenements);
}
BENCHMARK(BM_ImportListeFenetre)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return Support::MesurerSurBase(
      argc, argv, GrandeBase::OptionsBench(),
      [](Support::BaseDeMesure &, Support::Environnement &env) {
        if (!g_marque.noter()) {
          std::fprintf(stderr, "base de mesure illisible\n");
          return false;
        }
        std::fprintf(stderr, "base : %lld sociétés, %lld contacts, %lld événements\n",
                     static_cast<long long>(g_marque.dernier(QStringLiteral("Societes"))),
                     static_cast<long long>(g_marque.dernier(QStringLiteral("Contacts"))),
                     static_cast<long long>(g_marque.dernier(QStringLiteral("Evenements"))));
        // The journal of changes prepared, as the program does when it opens its base.
        if (Changements::Preparer(Fonctionnel::OuvrirBase()) != Changements::Mode::Declencheurs) {
          std::fprintf(stderr, "journal des changements non préparé\n");
          return false;
        }
        Parametres::InitialiserDefauts();
        principale().Utilisateur = QStringLiteral("Mesure");
        Systeme::DefinirRepondeur([](const QString &texte, bool) {
          g_messages << texte;
          return 1;
        });
        g_fichier = env.nouveauDossier(QStringLiteral("import")) + QStringLiteral("/clients.csv");
        ecrireFichier(g_fichier);
        return true;
      },
      [] { Ecrans::DechargerTout(); });
}
