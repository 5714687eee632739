// Speed of the campaign window's recipient tree on a base of 30,000 companies and 60,000
// contacts with an e-mail address: the whole tree built and shown, then a tick on the
// category of 20,000 contacts (and back).
// SQLite by default; TAMSROW_BENCH_MARIADB=1 runs on the private MariaDB server of the test
// services.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTreeView>
#include <cstdio>

#include "campaigns/arbredestinataires.h"
#include "campaigns/formmailing.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/data/mesuresurbase.h"

namespace {

FormMailing *g_ecran = nullptr;
constexpr int kSocietes = 30000;
constexpr int kContactsParSociete = 2;

bool remplir() {
  Sql::Transaction t;
  QSqlQuery soc(Fonctionnel::OuvrirBase());
  QSqlQuery con(Fonctionnel::OuvrirBase());
  if (!soc.prepare(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Categorie, Ville) "
                                  "VALUES (?, ?, ?, ?)")) ||
      !con.prepare(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Fonction, Email) "
                                  "VALUES (?, ?, ?, ?, ?)")))
    return false;
  for (int i = 1; i <= kSocietes; ++i) {
    // A third of the companies are clients: 10,000 companies, 20,000 contacts.
    soc.addBindValue(i);
    soc.addBindValue(QStringLiteral("Société %1").arg(i, 5, 10, QLatin1Char('0')));
    soc.addBindValue(
        i % 3 == 0 ? QStringLiteral("CLIENT")
                   : (i % 3 == 1 ? QStringLiteral("Partenaire") : QStringLiteral("Fournisseur")));
    soc.addBindValue(QStringLiteral("Paris"));
    if (!soc.exec()) return false;
    for (int k = 0; k < kContactsParSociete; ++k) {
      con.addBindValue(i);
      con.addBindValue(QStringLiteral("Nom%1").arg(2 * i + k));
      con.addBindValue(QStringLiteral("Prénom"));
      con.addBindValue(QStringLiteral("Responsable achats"));
      con.addBindValue(QStringLiteral("contact%1@societe%2.fr").arg(k).arg(i));
      if (!con.exec()) return false;
    }
  }
  return t.valider();
}

// The base, the window and its first tree, made once for every benchmark of the run.
bool preparer() {
  if (!remplir()) {
    std::fprintf(stderr, "base de mesure impossible à remplir\n");
    return false;
  }
  Parametres::InitialiserDefauts();
  principale().FiltreCourant = Filtre();
  g_ecran = new FormMailing;
  g_ecran->resize(1320, 640);
  g_ecran->show();
  g_ecran->TypeModele->setText(QStringLiteral("0"));
  g_ecran->TypeCampagne->setText(QStringLiteral("Mailing"));
  g_ecran->InitListe();
  return true;
}

// The whole tree built and painted once.
void BM_ArbreDestinataires(benchmark::State &state) {
  for (auto _ : state) {
    g_ecran->InitListe();
    g_ecran->liste->viewport()->repaint();
    benchmark::DoNotOptimize(g_ecran->arbre()->taille());
  }
  state.counters["destinataires"] = g_ecran->arbre()->NbNoeudsDestinataires();
  state.counters["noeuds"] = g_ecran->arbre()->taille();
  // Every contact has an address: each is a recipient.
  if (g_ecran->arbre()->NbNoeudsDestinataires() != kSocietes * kContactsParSociete)
    state.SkipWithError("a recipient is missing from the tree");
}
BENCHMARK(BM_ArbreDestinataires)->Unit(benchmark::kMillisecond);

// A tick on the category of 20,000 contacts, as the view sends it, repainted.
void BM_CocherCategorie(benchmark::State &state) {
  ArbreDestinataires *a = g_ecran->arbre();
  const QModelIndex client = a->indexNoeud(a->indexDe(QStringLiteral("CLIENT")));
  bool coche = false;
  for (auto _ : state) {
    coche = !coche;
    a->setData(client, coche ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    g_ecran->liste->viewport()->repaint();
  }
  a->setData(client, Qt::Checked, Qt::CheckStateRole);
  state.counters["coches"] = a->NbCoches();
  // The clients: a third of the companies with their contacts.
  if (a->NbCoches() != kSocietes / 3 * kContactsParSociete)
    state.SkipWithError("the category's contacts are not all ticked");
}
BENCHMARK(BM_CocherCategorie)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return Support::MesurerSurBase(
      argc, argv, std::nullopt,
      [](Support::BaseDeMesure &, Support::Environnement &) { return preparer(); },
      [] {
        delete g_ecran;
        g_ecran = nullptr;
      });
}
