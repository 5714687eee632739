// What a user waits for when importing a list of 10,000 rows through the import window
// ("Reprise Historique", shown, offscreen): the analysis of the file chosen with "Parcourir...",
// then "Intégrer" up to the end message, on the seeded big base of a firm a few years old
// (support/grandebase.h: 50,000 companies, 120,000 contacts, 500,000 events, 100,000 candidates
// at size 1.0, TAMSROW_BENCH_ECHELLE). The file is a firm's prospect list: people's names at
// their French frequencies (hundreds of "Martin" in the base, dozens in the file), companies of
// one to six rows, one company in ten of the base (its name and postcode), one row in twenty
// giving the address of a contact of the base under a company and a person of its own, a few
// companies and people from abroad with their postcodes and numbers, remarks empty, short or
// long (accents, quoted separators, line breaks) and an event date on most rows. Each run checks
// the work done: the end message counts every row, the companies, contacts and events are
// written. Besides the time: the process's peak resident memory during the import ("pic_Mo")
// and, on MariaDB, the time beyond the server's own processor time ("hors_serveur_s": the
// program's share and the waits). TAMSROW_BENCH_MARIADB=1 measures on MariaDB.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <algorithm>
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
#include "support/grandebasetextes.h"
#include "support/ressources.h"

namespace {

constexpr int kLignes = 10000;

QString g_fichier;
// The seeded rows: what follows them a run wrote.
Support::MarqueTables g_marque({QStringLiteral("Evenements"), QStringLiteral("Contacts"),
                                QStringLiteral("Societes")});
QStringList g_messages;

// What the file's rows are expected to write at least, counted while it is written.
struct Attendu {
  int societes = 0;    // new companies (named by no company of the base)
  int contacts = 0;    // rows naming a person
  int evenements = 0;  // rows with a remark and a date
} g_attendu;

// A remark as users type them: none, a few words, a paragraph, or a long account with accents,
// a quoted separator and a line break.
QString remarque(GrandeBase::Hasard &h, int i) {
  static const char *const courtes[] = {
      "À rappeler",           "RDV pris",           "Pas intéressé pour l'instant",
      "Devis envoyé",         "Salon Vivatech",     "Relance en septembre",
      "Contact via LinkedIn", "Intéressé; à revoir"};
  static const char *const phrases[] = {
      "Rencontré au salon, très intéressé par notre offre de recrutement.",
      "Le responsable des achats souhaite un devis détaillé avant la fin du trimestre.",
      "Société en forte croissance : trois postes d'ingénieurs à pourvoir à Lyon et Nantes.",
      "Ancien client, à relancer ; le décideur a changé l'an dernier.",
      "Échange téléphonique cordial, envoyer la plaquette et les références clients.",
      "Projet d'externalisation de la paie, budget à confirmer par la direction financière.",
      "Préfère être contacté le matin ; secrétariat fermé le mercredi après-midi."};
  const double p = h.reel();
  if (p < 0.15) return QString();
  if (p < 0.55) return QString::fromUtf8(h.parmi(courtes));
  QString t;
  const int n = p < 0.9 ? h.entre(1, 3) : h.entre(8, 20);
  for (int k = 0; k < n; ++k)
    t += (k ? QStringLiteral(" ") : QString()) + QString::fromUtf8(h.parmi(phrases));
  if (i % 7 == 0) t += QStringLiteral("\r\nSuite : rappeler en %1.").arg(i % 12 + 1);
  return t;
}

// A company or a person from abroad: postcode, town, country and a number as written there.
struct Etranger {
  const char *cp, *ville, *pays, *telephone;
};
const Etranger kEtrangers[] = {{"50667", "Köln", "Allemagne", "0221 123456"},
                               {"80331", "München", "Allemagne", "+49 89 2180 0"},
                               {"4000-447", "Porto", "Portugal", "+351 22 339 4000"},
                               {"1250-096", "Lisboa", "Portugal", "213 224 000"},
                               {"EC4Y 1AA", "London", "Royaume-Uni", "+44 20 7946 0958"},
                               {"NW1 6XE", "London", "Royaume-Uni", "020 7224 3688"},
                               {"1017 CT", "Amsterdam", "Pays-Bas", "+31 20 624 1111"},
                               {"1204", "Genève", "Suisse", "+41 22 310 22 55"},
                               {"D02 X285", "Dublin", "Irlande", "+353 1 234 5678"},
                               {"28013", "Madrid", "Espagne", "+34 915 21 29 00"},
                               {"00-950", "Warszawa", "Pologne", "+48 22 657 00 00"},
                               {"1000", "Bruxelles", "Belgique", "02 511 12 34"}};

// The file: its companies and contacts of the base are read from the base itself.
void ecrireFichier(const QString &chemin) {
  using namespace GrandeBase::Textes;
  const QList<QVariantMap> societes =
      Sql::lignes(QStringLiteral("SELECT RaisonSociale, CP FROM Societes WHERE Num <= ? AND "
                                 "RaisonSociale <> '' ORDER BY Num"),
                  {g_marque.dernier(QStringLiteral("Societes"))});
  const QList<QVariantMap> contacts =
      Sql::lignes(QStringLiteral("SELECT Email FROM Contacts WHERE Email LIKE '%@%' ORDER BY Num") +
                  Sql::limite(kLignes));
  GrandeBase::Hasard h(20260401);
  QStringList lignes{
      QStringLiteral("Société;Nom;Prénom;Email;Téléphone;CP;Ville;Pays;Remarques;Date")};
  const auto cellule = [](QString t) {
    // A cell holding the separator, a quote or a line break is quoted, its quotes doubled.
    if (!t.contains(u';') && !t.contains(u'"') && !t.contains(u'\n')) return t;
    return u'"' + t.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
  };
  int i = 0;
  while (i < kLignes) {
    // A company: of the base (its name and postcode as the base holds them), or new.
    QString raison, cp, ville, pays, domaine, indicatif;
    const Etranger *etranger = nullptr;
    const bool connue = h.chance(0.1) && !societes.isEmpty();
    if (connue) {
      const QVariantMap s = societes.value(h.sous(quint32(societes.size())));
      raison = s.value(QStringLiteral("RaisonSociale")).toString();
      cp = s.value(QStringLiteral("CP")).toString();
      domaine = Slug(raison) + QStringLiteral(".fr");
    } else {
      const NomSociete n = TirerSociete(h);
      raison = n.raison;
      domaine = n.domaine + (h.chance(0.8) ? QStringLiteral(".fr") : QStringLiteral(".com"));
      if (h.chance(0.03)) {
        etranger = &kEtrangers[h.sous(quint32(std::size(kEtrangers)))];
        cp = QString::fromUtf8(etranger->cp);
        ville = QString::fromUtf8(etranger->ville);
        pays = QString::fromUtf8(etranger->pays);
      } else {
        const Lieu l = TirerLieu(h, true);
        cp = l.cp;
        ville = l.ville;
        pays = l.pays;
        indicatif = l.indicatif;
      }
      ++g_attendu.societes;
    }
    // A name of the base is written as the file's other cells are: without the separator.
    raison.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Its contacts in the file: one mostly, a few for some companies.
    const double p = h.reel();
    const int rangs = p < 0.6 ? 1 : p < 0.8 ? 2 : h.entre(3, 6);
    for (int k = 0; k < rangs && i < kLignes; ++k, ++i) {
      const Personne personne = TirerPersonne(h);
      QString email;
      const double q = h.reel();
      if (i % 20 == 7 && !contacts.isEmpty())
        email = contacts.value(i % contacts.size()).value(QStringLiteral("Email")).toString();
      else if (q < 0.8)
        email = Slug(personne.prenom) + u'.' + Slug(personne.nom) + u'@' + domaine;
      else if (q < 0.85)
        email = QStringLiteral("contact@") + domaine;
      const QString telephone = etranger        ? QString::fromUtf8(etranger->telephone)
                                : h.chance(0.3) ? Mobile(h)
                                                : Telephone(h, indicatif);
      const QString texte = remarque(h, i);
      const bool date = h.chance(0.9);
      ++g_attendu.contacts;
      if (date && !texte.isEmpty()) ++g_attendu.evenements;
      lignes << QStringList{cellule(raison),
                            cellule(personne.nom),
                            cellule(personne.prenom),
                            email,
                            telephone,
                            cp,
                            cellule(ville),
                            pays,
                            cellule(texte),
                            date ? QStringLiteral("%1/%2/2025")
                                       .arg(h.entre(1, 28), 2, 10, QLatin1Char('0'))
                                       .arg(h.entre(1, 12), 2, 10, QLatin1Char('0'))
                                 : QString()}
                    .join(u';');
    }
  }
  QFile f(chemin);
  if (f.open(QIODevice::WriteOnly))
    f.write((lignes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

void BM_ImportListeFenetre(benchmark::State &state) {
  Support::CompteurInstructions compteur(state);
  qint64 societes = 0, contacts = 0, evenements = 0;
  double pic = 0, hausse = 0, horsServeur = 0;
  bool serveur = true;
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
    const double serveurAvant = compteur.serveurMs();
    const Support::MesureRessources mesure;
    compteur.reprendre();
    state.ResumeTiming();

    w->BoutonZel1_Click();
    w->Integrer_Click();

    state.PauseTiming();
    compteur.suspendre();
    const double ms = double(mesure.millisecondes());
    pic = std::max(pic, double(mesure.pointeTotaleMo()));
    hausse = std::max(hausse, double(mesure.pointeMo()));
    serveur = serveur && serveurAvant >= 0 && compteur.serveurMs() >= 0;
    if (serveur) horsServeur += (ms - (compteur.serveurMs() - serveurAvant)) / 1000.0;
    societes = g_marque.nouveaux(QStringLiteral("Societes"));
    contacts = g_marque.nouveaux(QStringLiteral("Contacts"));
    evenements = g_marque.nouveaux(QStringLiteral("Evenements"));
    const QString attendu = QStringLiteral("%1 occurrences lues,").arg(kLignes);
    const QString obtenu = g_messages.value(0);
    if (g_messages.size() != 1 || !obtenu.contains(attendu) ||
        societes < g_attendu.societes * 8 / 10 || contacts < g_attendu.contacts * 9 / 10 ||
        evenements < (g_attendu.societes + g_attendu.evenements) * 9 / 10) {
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
  state.counters["pic_Mo"] = pic;
  state.counters["hausse_Mo"] = hausse;
  if (serveur && state.iterations() > 0)
    state.counters["hors_serveur_s"] = horsServeur / double(state.iterations());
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
        std::fprintf(stderr, "fichier : %d sociétés nouvelles, %d contacts, %d remarques datées\n",
                     g_attendu.societes, g_attendu.contacts, g_attendu.evenements);
        return true;
      },
      [] { Ecrans::DechargerTout(); });
}
