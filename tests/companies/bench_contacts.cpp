// Speed of the contacts' follow-up work: marking a contact's events in a company follow-up of
// 2,000 nodes as the pointer moves from card to card (target 5 ms), and the contact window's
// follow-up on a company of 10,000 events among 30,000 (target 200 ms). SQLite by default;
// TAMSROW_BENCH_MARIADB=1 runs on MariaDB.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include "common/horloge.h"
#include "companies/cartesvisite.h"
#include "companies/fichesociete.h"
#include "companies/formcontact.h"
#include "companies/formsocietes.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/data/mesuresurbase.h"

namespace {

FormProspect *g_ecran = nullptr;
FormContact *g_contact = nullptr;
qint64 g_societe = 0;
constexpr int kEvenements = 10000;

bool semer() {
  Sql::Transaction t;
  g_societe = Sql::inserer(QStringLiteral("Societes"),
                           {{QStringLiteral("RaisonSociale"), QStringLiteral("Mesure")},
                            {QStringLiteral("Categorie"), QStringLiteral("Pistes")},
                            {QStringLiteral("NomContact"), QString()}});
  for (const char *nom : {"Durand", "Martin"})
    Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), g_societe},
                                              {QStringLiteral("Nom"), QString::fromLatin1(nom)},
                                              {QStringLiteral("Prenom"), QStringLiteral("Paul")},
                                              {QStringLiteral("Email"), QStringLiteral("p@x.fr")}});
  const QDateTime maintenant = Horloge::maintenant();
  for (int debut = 0; debut < 3 * kEvenements; debut += 500) {
    QStringList lignes;
    QVariantList valeurs;
    for (int i = debut; i < debut + 500; ++i) {
      lignes << QStringLiteral("(?, ?, ?, ?, ?)");
      const bool societe = i < kEvenements;
      const QString texte = i % 20 == 0
                                ? QStringLiteral("Appel de Paul Durand n°%1\r\nRappeler mardi")
                                : QStringLiteral("Réunion de suivi %1\r\nSalle B avec les achats");
      valeurs << (societe ? g_societe : g_societe + 1 + i % 500)
              << maintenant.addSecs(-1800 * (i % kEvenements))
              << maintenant.addSecs(-1800 * (i % kEvenements) - 60) << texte.arg(i)
              << QStringLiteral("bench");
    }
    if (!Sql::executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, "
                                      "DateCreationEvt, Detail, Utilisateur) VALUES ") +
                           lignes.join(QLatin1Char(',')),
                       valeurs)
             .isActive())
      return false;
  }
  return t.valider();
}

// The two windows on the seeded base, made once before the first measure.
bool preparer() {
  if (!semer()) {
    std::fprintf(stderr, "base de mesure impossible à remplir\n");
    return false;
  }
  Parametres::InitialiserDefauts();
  Parametres::FixerValeur(QStringLiteral("ModeRapide"), QStringLiteral("1"));
  g_ecran = new FormProspect;
  g_ecran->resize(1350, 660);
  g_ecran->show();
  g_ecran->Carte->Timer1->stop();
  g_ecran->Carte->AfficherItem(g_societe);
  g_ecran->Carte->FinirAnimation();
  const qint64 paul = Sql::valeur(QStringLiteral("SELECT Num FROM Contacts WHERE Nom = ?"),
                                  {QStringLiteral("Durand")})
                          .toLongLong();
  g_contact = new FormContact;
  g_contact->show();
  g_contact->setNum(paul);
  return true;
}

// The pointer moving between two cards over a follow-up of 2,000 nodes.
void BM_SelectionnerContact(benchmark::State &state) {
  QTreeWidget *arbre = g_ecran->Carte->ListeSuivi;
  arbre->clear();
  for (int i = 0; i < 500; ++i) {
    auto *evt = new QTreeWidgetItem(arbre, {QStringLiteral("12/03/2026 Divers [bench]")});
    for (int j = 0; j < 3; ++j)
      new QTreeWidgetItem(evt, {i % 7 == 0 ? QStringLiteral("Appel de Paul Durand")
                                           : QStringLiteral("Réunion %1 ligne %2").arg(i).arg(j)});
  }
  CartesVisite *cartes = g_ecran->Carte->Cartes;
  int carte = 0;
  for (auto _ : state) {
    carte = 1 - carte;
    cartes->SelectionnerContact(carte);
  }
  int noeuds = 0;
  for (QTreeWidgetItemIterator it(arbre); *it; ++it) ++noeuds;
  state.counters["noeuds"] = noeuds;
  // A company of one card selects nothing: the last card moved to must be the selected one.
  if (cartes->CarteSelection != carte) state.SkipWithError("no card selected");
}
BENCHMARK(BM_SelectionnerContact)->Unit(benchmark::kMillisecond)->UseRealTime();

// The contact window's follow-up: the company's events read, filtered and laid.
void BM_InitSuiviContact(benchmark::State &state) {
  for (auto _ : state) {
    g_contact->InitSuivi();
    benchmark::DoNotOptimize(g_contact->ListeSuivi->topLevelItemCount());
  }
  state.counters["racines"] = g_contact->ListeSuivi->topLevelItemCount();
  if (g_contact->ListeSuivi->topLevelItemCount() == 0) state.SkipWithError("empty follow-up");
}
BENCHMARK(BM_InitSuiviContact)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return Support::MesurerSurBase(
      argc, argv, std::nullopt,
      [](Support::BaseDeMesure &, Support::Environnement &) { return preparer(); },
      [] {
        delete g_contact;
        g_contact = nullptr;
        delete g_ecran;
        g_ecran = nullptr;
      });
}
