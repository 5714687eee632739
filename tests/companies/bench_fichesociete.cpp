// Speed of a company display on the card (AfficherItem, animation off): a company of the big
// base (support/grandebase.h; TAMSROW_BENCH_ECHELLE sizes it: 50,000 companies at full size)
// brought to 25 contacts and 10,000 events.
// SQLite by default; TAMSROW_BENCH_MARIADB=1 runs on the private MariaDB server.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <cstdio>

#include "common/horloge.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/data/mesuresurbase.h"
#include "support/data/requetes.h"

namespace {

constexpr int kContacts = 25;
constexpr int kEvenements = 10000;

FormProspect *g_ecran = nullptr;
// The company measured, and the one shown after it with its count of contacts.
qint64 g_societe = 0, g_suivante = 0;
int g_contactsSuivante = 0;

int contactsDe(qint64 societe) {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"), {societe})
      .toInt();
}

// Two business companies of the largest category from the middle of the numbers, each with a
// contact: the first is then brought to 25 contacts and 10,000 events.
bool choisir(int societes) {
  QSqlQuery q = Sql::executer(
      QStringLiteral("SELECT s.Num FROM Societes s WHERE s.Num >= ? AND s.Num <= ? AND "
                     "s.Categorie = ? AND (SELECT COUNT(*) FROM Contacts c WHERE c.NumSoc = "
                     "s.Num) BETWEEN 1 AND ? ORDER BY s.Num") +
          Sql::limite(2),
      {qMax(1, societes / 2), societes, GrandeBase::GrandeCategorie(), kContacts});
  if (!q.next()) return false;
  g_societe = q.value(0).toLongLong();
  if (!q.next()) return false;
  g_suivante = q.value(0).toLongLong();
  g_contactsSuivante = contactsDe(g_suivante);
  return true;
}

bool semer() {
  Sql::Transaction t;
  for (int i = contactsDe(g_societe); i < kContacts; ++i)
    if (Sql::inserer(QStringLiteral("Contacts"),
                     {{QStringLiteral("NumSoc"), g_societe},
                      {QStringLiteral("Nom"), QStringLiteral("Contact%1").arg(i)},
                      {QStringLiteral("Prenom"), QStringLiteral("Prénom%1").arg(i)},
                      {QStringLiteral("Telephone"),
                       QStringLiteral("01456789%1").arg(i, 2, 10, QLatin1Char('0'))},
                      {QStringLiteral("Email"), QStringLiteral("c%1@societe.fr").arg(i)},
                      {QStringLiteral("Fonction"), QStringLiteral("DRH")}}) < 0)
      return false;
  const int deja =
      Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = ?"), {g_societe})
          .toInt();
  const QDateTime maintenant = Horloge::maintenant();
  for (int debut = deja; debut < kEvenements; debut += 500) {
    QStringList lignes;
    QVariantList valeurs;
    for (int i = debut; i < qMin(debut + 500, kEvenements); ++i) {
      lignes << QStringLiteral("(?, ?, ?, ?, ?)");
      valeurs << g_societe << Sql::valeurDate(maintenant.addSecs(-3600 * i))
              << Sql::valeurDate(maintenant.addSecs(-3600 * i))
              << QStringLiteral("Appel téléphonique n°%1\r\nRappeler la semaine prochaine").arg(i)
              << GrandeBase::UtilisateurPrincipal();
    }
    if (!Sql::executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, "
                                      "DateCreationEvt, Detail, Utilisateur) VALUES ") +
                           lignes.join(QLatin1Char(',')),
                       valeurs)
             .isActive())
      return false;
  }
  return t.valider() && contactsDe(g_societe) == kContacts;
}

// One display of the company (no animation: the display does not come from the tree).
void BM_AfficherItem(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  for (auto _ : state) {
    g_ecran->AfficherItem(g_societe);
    benchmark::DoNotOptimize(g_ecran->Carte->NbCartes);
  }
  state.counters["cartes"] = g_ecran->Carte->NbCartes;
  state.counters["contacts"] = g_ecran->Carte->ListeContacts->count();
  state.counters["evenements"] =
      Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = ?"), {g_societe})
          .toDouble();
  if (g_ecran->Num() != g_societe || g_ecran->Carte->ListeContacts->count() != kContacts)
    state.SkipWithError("the company is not shown");
}
BENCHMARK(BM_AfficherItem)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two companies shown in turn (the card emptied and filled again each time).
void BM_AfficherDeuxSocietes(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  for (auto _ : state) {
    g_ecran->AfficherItem(g_societe);
    g_ecran->AfficherItem(g_suivante);
  }
  if (g_ecran->Num() != g_suivante || g_ecran->Carte->ListeContacts->count() != g_contactsSuivante)
    state.SkipWithError("the second company is not shown");
}
BENCHMARK(BM_AfficherDeuxSocietes)->Unit(benchmark::kMillisecond)->UseRealTime();

// A custom field typed and the card saved (EnregistrerSociete): one locked read and one
// UPDATE of the changed field, in a transaction. The statements of one display and of one save
// are counted on SQLite (the counters are 0 on MariaDB, where they are not recorded).
void BM_EnregistrerSociete(benchmark::State &state) {
  g_ecran->AfficherItem(g_societe);
  QLineEdit *champ = g_ecran->Carte->Champ(QStringLiteral("Free3"));
  int n = 0;
  for (auto _ : state) {
    champ->setText(QStringLiteral("Salon %1").arg(++n));
    g_ecran->setFicheModifiee(true);
    if (!g_ecran->Carte->EnregistrerSociete()) state.SkipWithError("the save was refused");
  }
  if (Sql::valeur(QStringLiteral("SELECT Free3 FROM Societes WHERE Num = ?"), {g_societe})
          .toString() != champ->text())
    state.SkipWithError("the field is not written");
  {
    Support::RequetesSQLite requetes;
    g_ecran->AfficherItem(g_suivante);
    state.counters["instructions_affichage"] = double(requetes.contenant(QString()).size());
  }
  g_ecran->AfficherItem(g_societe);
  Support::RequetesSQLite requetes;
  champ->setText(QStringLiteral("Salon final"));
  g_ecran->setFicheModifiee(true);
  g_ecran->Carte->EnregistrerSociete();
  state.counters["instructions_enregistrement"] = double(requetes.contenant(QString()).size());
}
BENCHMARK(BM_EnregistrerSociete)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return Support::MesurerSurBase(
      argc, argv, GrandeBase::OptionsBench(),
      [](Support::BaseDeMesure &base, Support::Environnement &) {
        if (!choisir(base.comptes().societes) || !semer()) {
          std::fprintf(stderr, "base de mesure impossible à préparer\n");
          return false;
        }
        principale().Utilisateur = GrandeBase::UtilisateurPrincipal();
        Parametres::InitialiserDefauts();
        g_ecran = new FormProspect;
        g_ecran->resize(1350, 660);
        g_ecran->show();
        g_ecran->Carte->Timer1->stop();
        return true;
      },
      [] {
        delete g_ecran;
        g_ecran = nullptr;
      });
}
