// Speed of the mailbox list: "Messages reçus" built from a base holding 10,000 mails of the
// user (and 2,000 of two colleagues), from the query to the page's text: without search (the
// 500 newest), with a search that finds a few hundred mails and with one that finds none
// (every content read). Also an event folder of 3,000 events of the last sixteen days with
// their companies' names. SQLite by default; TAMSROW_BENCH_MARIADB=1 runs on MariaDB.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>

#include "common/horloge.h"
#include "common/principale.h"
#include "data/sql.h"
#include "mailbox/listemessagerie.h"
#include "support/data/mesuresurbase.h"

namespace {

// The firm's address gets one mail in seven of these (1,429 of the 10,000) and the user's own
// address gets the others. The same number also wraps the dates in semer(), so changing it changes
// the period covered.
constexpr int kMailsUtilisateur = 10000;
constexpr int kMailsCollegues = 2000;
// Must stay a multiple of 250: the loop that inserts the events fills whole batches without
// clamping the last one. At 420 seconds apart, the oldest of the 3,000 is about 14.6 days old.
constexpr int kEvenements = 3000;

// Filled once by the callback in main() after the seeding, then read by lister(): a benchmark
// function receives nothing but its state.
ListeMessagerie::Reglages g_reglages;

// A French business mail body of about `taille` characters.
QString corps(int i, int taille) {
  static const QStringList paragraphes = {
      QStringLiteral("Bonjour Monsieur Martin,\r\n\r\nSuite à notre échange de la semaine "
                     "dernière, je vous adresse ci-joint notre proposition pour le recrutement "
                     "de deux ingénieurs d'études. "),
      QStringLiteral("Nous restons à votre disposition pour en discuter lors d'un prochain "
                     "rendez-vous ; nos équipes peuvent se déplacer dans vos locaux de Lyon. "),
      QStringLiteral("Le planning prévisionnel prévoit une première présélection sous quinze "
                     "jours, puis les entretiens avec votre directeur technique. "),
      QStringLiteral("> Le %1 a écrit :\r\n> Merci de me rappeler au sujet du contrat cadre, "
                     "nous souhaitons avancer rapidement.\r\n"),
      QStringLiteral("Bien cordialement,\r\nMichèle Durand\r\nResponsable des ressources "
                     "humaines\r\nTél. : 04 72 00 00 %1\r\n")};
  QString t;
  t.reserve(taille + 300);
  // Starts at paragraph i % 5 so that neighbouring mails differ: mail 7 begins with paragraph 2.
  // Whole paragraphs are added until the size is reached, so a body can run past it; the 300 spare
  // characters reserved above absorb that.
  for (int k = 0; t.size() < taille; ++k)
    t += paragraphes.at((i + k) % paragraphes.size()).arg(i % 100);
  // One mail in thirty speaks of an invoice: the search finds a few hundred.
  if (i % 30 == 0) t += QStringLiteral("\r\nVeuillez trouver la facture n°%1.").arg(i);
  return t;
}

// Every insert shares one transaction, and the commit at the end is reached only when each batch
// has succeeded; the first failed batch returns false.
bool semer() {
  Sql::Transaction t;
  const QDateTime maintenant = Horloge::maintenant();
  // Picked by i % 10: six mails in ten have no type, and each of the four others gets one in ten.
  // The mails that speak of an invoice are multiples of 30, so they all fall on the first, empty
  // type.
  const QStringList types = {QString(),
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             QStringLiteral("CAND"),
                             QStringLiteral("SPAM"),
                             QStringLiteral("NEWS"),
                             QStringLiteral("A/R")};
  const int total = kMailsUtilisateur + kMailsCollegues;
  // Rows go in by 200, which makes 2,000 bound values per statement. Each turn of the inner loop
  // must add one group of ten marks and ten values in the order of the columns, or the whole batch
  // shifts.
  for (int debut = 0; debut < total; debut += 200) {
    QStringList lignes;
    QVariantList v;
    for (int i = debut; i < std::min(total, debut + 200); ++i) {
      lignes << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
      const bool utilisateur = i < kMailsUtilisateur;
      const QString destinataire = utilisateur
                                       ? (i % 7 == 0 ? QStringLiteral("contact@cabinet-conseil.fr")
                                                     : QStringLiteral("paul@cabinet-conseil.fr"))
                                       : QStringLiteral("collegue%1@cabinet-conseil.fr").arg(i % 2);
      // Sizes from 400 to about 8,000 characters, 2,500 on average.
      const int taille = 400 + (i * 7919) % 4200 + (i % 10 == 0 ? 3500 : 0);
      const QString type = types.at(i % types.size());
      // One mail every 5,400 seconds. The colleagues' mails reuse the user's first slots one
      // second earlier, so that dates don't tie: mail 10,003 is dated 3 * 5,400 + 1 = 16,201
      // seconds before now.
      v << maintenant.addSecs(-qint64(i % kMailsUtilisateur) * 5400 - i / kMailsUtilisateur)
        << QStringLiteral("Michèle Durand") << QStringLiteral("m.durand%1@exemple.fr").arg(i % 300)
        << destinataire << QStringLiteral("Re: Proposition de recrutement n°%1").arg(i) << type
        << (i % 50 == 1 ? QStringLiteral("Appel de 0601020304 (message vocal)") : corps(i, taille))
        << true << qint64(i % 400 + 1)
        << QStringLiteral("Evènement créé pour la société n°%1").arg(i % 400 + 1);
    }
    if (!Sql::executer(QStringLiteral("INSERT INTO Messages (DateHeure, nomExpediteur, "
                                      "EmailExpediteur, emaildestinataire, Sujet, Type, Contenu, "
                                      "MAJBase, NumSoc, ResultatMAJ) VALUES ") +
                           lignes.join(QLatin1Char(',')),
                       v)
             .isActive())
      return false;
  }
  // Mails and events refer to companies 1 to 400, hence exactly 400 rows here; this counts on the
  // base numbering them from 1.
  for (int debut = 0; debut < 400; debut += 200) {
    QStringList lignes;
    QVariantList v;
    for (int i = debut; i < debut + 200; ++i) {
      lignes << QStringLiteral("(?)");
      v << (i % 10 == 0 ? QStringLiteral("PARTICULIER Candidat %1").arg(i)
                        : QStringLiteral("Société %1").arg(i));
    }
    if (!Sql::executer(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES ") +
                           lignes.join(QLatin1Char(',')),
                       v)
             .isActive())
      return false;
  }
  const QStringList details = {
      QStringLiteral("Appel vers 06010203%1"), QStringLiteral("Envoi E-mail : relance %1"),
      QStringLiteral("Rendez-vous avec le directeur %1"), QStringLiteral("Impression devis n°%1")};
  for (int debut = 0; debut < kEvenements; debut += 250) {
    QStringList lignes;
    QVariantList v;
    for (int i = debut; i < debut + 250; ++i) {
      lignes << QStringLiteral("(?, ?, ?, ?, ?)");
      // One event in five has no company (-1), so the folder is also built with rows that have no
      // name to look up. Marie owns one event in three and Paul the others.
      v << qint64(i % 5 == 0 ? -1 : i % 400 + 1) << maintenant.addSecs(-qint64(i) * 420)
        << maintenant.addSecs(-qint64(i) * 420) << details.at(i % details.size()).arg(i % 100)
        << (i % 3 == 0 ? QStringLiteral("Marie") : QStringLiteral("Paul"));
    }
    if (!Sql::executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, "
                                      "DateCreationEvt, Detail, Utilisateur) VALUES ") +
                           lignes.join(QLatin1Char(',')),
                       v)
             .isActive())
      return false;
  }
  return t.valider();
}

// Fails when a query failed, or when the list is empty though `trouve` (or holds rows though
// the search should find none).
void lister(benchmark::State &state, int dossier, const QString &recherche, bool trouve = true) {
  ListeMessagerie::Demande d;
  d.dossier = dossier;
  d.recherche = recherche;
  // Both owners given to the events by semer() are ticked.
  d.coches = {QStringLiteral("Paul"), QStringLiteral("Marie")};
  ListeMessagerie::Resultat r;
  for (auto _ : state) {
    r = ListeMessagerie::Construire(g_reglages, d, Horloge::maintenant());
    benchmark::DoNotOptimize(r.page.size());
  }
  // Checked on the last result, outside the timed loop. An empty list with `trouve` true, or a
  // filled one with `trouve` false, makes both sides equal and is reported as an error.
  if (!r.ok)
    state.SkipWithError("requête en échec");
  else if (r.numeros.isEmpty() == trouve)
    state.SkipWithError(trouve ? "liste vide" : "la recherche vaine a trouvé des lignes");
  state.counters["lignes"] = double(r.numeros.size());
  state.counters["ko"] = double(r.page.size()) / 1024.0;
}

void BM_RecusSansRecherche(benchmark::State &state) {
  lister(state, 1, QString());
}
// Real time, because on MariaDB the server works in another process, whose effort this process's
// CPU time would not show.
BENCHMARK(BM_RecusSansRecherche)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bodies hold "facture" in lower case, so this also needs a search that ignores case;
// otherwise the list is empty and lister() reports an error.
void BM_RecusRechercheFacture(benchmark::State &state) {
  lister(state, 1, QStringLiteral("FACTURE"));
}
BENCHMARK(BM_RecusRechercheFacture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecusRechercheVaine(benchmark::State &state) {
  lister(state, 1, QStringLiteral("introuvable"), false);
}
BENCHMARK(BM_RecusRechercheVaine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AppelsEmis(benchmark::State &state) {
  lister(state, 6, QString());
}
BENCHMARK(BM_AppelsEmis)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  // Must come before the QApplication, whose constructor loads the platform plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return Support::MesurerSurBase(
      argc, argv, std::nullopt, [](Support::BaseDeMesure &, Support::Environnement &) {
        if (!semer()) {
          std::fprintf(stderr, "base de mesure impossible à remplir\n");
          return false;
        }
        // The two addresses must be those semer() writes as recipients, or the mails seeded for
        // the user would not be recognised as his.
        principale().Utilisateur = QStringLiteral("Paul");
        g_reglages.MonEmail = QStringLiteral("paul@cabinet-conseil.fr");
        g_reglages.EmailSociete = QStringLiteral("contact@cabinet-conseil.fr");
        g_reglages.CodeUtilisateur = QStringLiteral("pmartin");
        g_reglages.Utilisateur = QStringLiteral("Paul");
        g_reglages.RaisonSociale = QStringLiteral("Cabinet Conseil");
        g_reglages.ModeODBC = Sql::estMySQL();
        return true;
      });
}
