// Speed of the mail merge on the seeded merge base, grown by 5,000 active referential terms
// and a candidate follow-up of 40 events: a CV presentation that uses every candidate family
// (identity, sections, photograph, colours, term lists, follow-up, CV page) and a typical
// letter (sender, contact, company, dates). SQLite by default; TAMSROW_BENCH_MARIADB=1 runs on
// the private MariaDB server of the test services.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>

#include "common/principale.h"
#include "data/base.h"
#include "data/sql.h"
#include "documents/fusion.h"
#include "semis.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

namespace {

// Spread over the eight families by i % 8, this gives 625 terms per family.
constexpr int kTermes = 5000;
// Events are seeded nine days apart from 1 January 2025, so number 39 falls 351 days later, on 18
// December.
constexpr int kEvenements = 40;

// g_base is declared after g_env, so even static destruction on an early exit from main releases
// the database before the environment.
std::unique_ptr<Support::Environnement> g_env;
std::unique_ptr<Support::BaseDeTest> g_base;

// The family names are stored with spaces, while the presentation template writes them without:
// "Métiers IT" is asked for as #MétiersIT#. All eight appear in that template. remplir cycles
// through them with a literal 8, so adding or removing a name means changing that number too.
const char *const kFamilles[] = {"Compétences Outils",
                                 "Compétences Langages",
                                 "Domaines d'activité",
                                 "Écoles et universités",
                                 "Métiers IT",
                                 "Métiers Finance",
                                 "Diplômes",
                                 "Sociétés informatique"};

// A pronounceable term; about one in twenty is a real word of candidate A's CV.
QString terme(QRandomGenerator &g) {
  static const QStringList reels = {"Excel",        "Word",    "Python",
                                    "Sorbonne",     "Master",  "Chef de projet",
                                    "Informatique", "Anglais", "Lead"};
  // This draw comes first for every term. When it gives 0 the word is taken whole from the list,
  // so real words recur many times among the 5,000.
  if (g.bounded(20) == 0) return reels.at(g.bounded(reels.size()));
  static const char *const syllabes[] = {"ka", "lo", "mi",  "tre", "vo",  "zan", "pel", "dor",
                                         "ix", "ru", "sta", "ben", "qua", "fil", "gor", "nu"};
  QString t;
  // Two to four syllables, so the text is never empty when its first letter is raised. Drawing
  // "ka" then "lo" gives "Kalo". The bound 16 below is the length of the syllable table, and
  // nothing filters out repeated terms.
  const int n = 2 + g.bounded(3);
  for (int i = 0; i < n; ++i) t += QLatin1String(syllabes[g.bounded(16)]);
  t[0] = t.at(0).toUpper();
  return t;
}

// Needs the connection and principale().Chemin to be set already, since the inserts name no
// connection and the photograph's path is built from Chemin. The seeded base comes first, then the
// extra rows, then the file on disk; the first failure returns false and main stops before
// measuring anything.
bool remplir() {
  QString erreur;
  if (!Semis::semer(&erreur)) {
    std::fprintf(stderr, "%s\n", qPrintable(erreur));
    return false;
  }
  // A fixed seed gives the same terms on every run, so timings from different runs compare the
  // same data.
  QRandomGenerator g(2026);
  // One transaction covers the 5,040 inserts, which avoids a commit per row. A failed insert
  // returns before valider is reached.
  Sql::Transaction tr;
  for (int i = 0; i < kTermes; ++i)
    if (Sql::inserer(QStringLiteral("Referentiel"),
                     {{"Famille", QString::fromUtf8(kFamilles[i % 8])},
                      {"Terme", terme(g)},
                      {"Actif", true}}) < 0)
      return false;
  // Candidate A's follow-up (its own company row, 3).
  for (int i = 0; i < kEvenements; ++i)
    if (Sql::inserer(QStringLiteral("Evenements"),
                     Semis::evenement(3, QDateTime(QDate(2025, 1, 1).addDays(i * 9), QTime(10, 0)),
                                      QDateTime(QDate(2025, 1, 1), QTime(8, 0)),
                                      QStringLiteral("Entretien téléphonique n°%1 avec la "
                                                     "candidate\r\nDisponible sous un mois, "
                                                     "mobile en Île-de-France")
                                          .arg(i))) < 0)
      return false;
  if (!tr.valider()) return false;
  // The photograph is a file, not a row, so it is written after the commit. The folder S3 carries
  // the same number 3 as the company row that receives the events.
  const QString dossier = principale().Chemin + QStringLiteral("/PJ/S3");
  QDir().mkpath(dossier);
  QFile photo(dossier + QStringLiteral("/PhotoIdentite.bmp"));
  // Two bytes are enough for the file to exist and start like a bitmap, though it holds no
  // picture. If the folder could not be made, open fails here and the result is false.
  return photo.open(QIODevice::WriteOnly) && photo.write("BM") == 2;
}

// The text is a function static, so repeated iterations reuse one string. It also holds cases that
// are awkward for a merge: colour codes such as #808080 whose # opens no field, the adjacent
// fields #divers##reste#, and names with accents or an apostrophe.
const QString &presentation() {
  static const QString t = QStringLiteral(
      "<html><body><table width=100%><tr><td>#Photographie#<h1 style='color:#808080'>#PrenomCV# "
      "#NomCV#</h1><p>#titre# #InitialesCV# — #FonctionCapsCV#<br>#Age#, #Situation#, "
      "#NbEnfants#<br>Département #DepartementCV# · #mobileCV# · #emailCV#</p></td></tr>"
      "<tr bgcolor=#c0c0c0><td><h2>Compétences</h2>#Competences#<p>Outils : "
      "#CompétencesOutils#<br>Langages : #CompétencesLangages#<br>Domaines : "
      "#Domainesd'activité#</p></td></tr><tr><td><h2>Expérience</h2>#Experience#"
      "<p>Sociétés : #Sociétésinformatique#</p></td></tr><tr><td><h2>Formation</h2>#Etudes#"
      "<p>Écoles : #Écolesetuniversités#<br>Diplômes : #Diplômes#</p></td></tr><tr><td>"
      "<h2>Langues</h2>#langues#<h2>Objectifs</h2>#objectifs#<p>Métiers : #MétiersIT# "
      "#MétiersFinance#</p><h2>Divers</h2>#divers##reste#</td></tr><tr><td><h2>Suivi</h2>"
      "#suividetail#</td></tr><tr><td><h2>CV</h2>#contenucv#</td></tr></table>"
      "<p>Présenté par #monnom#, #masociete# — #montelephone# — #date#</p>"
      "#masignature#</body></html>");
  return t;
}

// Several fields occur twice, among them #JourJ#, #maville#, #montelephone# and #masociete#, so
// the merge has to replace every occurrence and not just the first.
const QString &lettre() {
  static const QString t = QStringLiteral(
      "<html><body><p>#masociete#<br>#monadresse1#<br>#moncp# #maville#<br>Tél. "
      "#montelephone#</p><p align=right>#titrecourt# #Prénom# #nommaj#<br>#fonction#<br>"
      "#raisonsociale#<br>#adresse1#<br>#cp# #ville#</p><p>#maville#, le #datelong#</p>"
      "<p>Objet : notre rendez-vous du #JourJ#</p><p>#titrelong#,</p><p>Suite à notre échange, "
      "je vous confirme notre rendez-vous du #JourJ# à #Heure#. Vous pouvez me joindre au "
      "#montelephone# ou par mail à #monemail#.</p><p>Je vous prie d'agréer, #titre#, "
      "l'expression de mes salutations distinguées.</p><p>#monnom#</p>#masignature#"
      "<p style='font-size:8pt'>#masociete# — SIRET #monsiret# — #monsiteweb#</p></body></html>");
  return t;
}

// Fails the benchmark when the merge left one of `champs` in the text.
void verifier(benchmark::State &etat, const QString &texte, const QStringList &champs) {
  // Reports the length of the merged text beside the timing, in UTF-16 units, so a change in speed
  // can be told from a change in output size.
  etat.counters["caracteres"] = double(texte.size());
  for (const QString &champ : champs)
    if (texte.contains(champ)) {
      // Marks the run as failed instead of reporting a time for an incomplete merge. The test
      // looks for the exact spelling of the field, so a field replaced by empty text passes.
      etat.SkipWithError("a field was not merged");
      return;
    }
}

// No candidate window: candidate A by its number, everything read from the base.
void BM_PresentationCV(benchmark::State &etat) {
  // The context is built before the loop and stays out of the timing. It differs from the windowed
  // variant in its last argument: 1 here, 0 there.
  const Fusion::Contexte c = Semis::contexteDeBase(3, -2, 1);
  QString r;
  // Each pass overwrites r, so the check after the loop sees the last merge only and costs no
  // measured time.
  for (auto _ : etat) r = TraitementChaines::RemplacerTout(presentation(), c);
  verifier(etat, r, {QStringLiteral("#contenucv#"), QStringLiteral("#suividetail#")});
}
// Wall-clock time is used because a database server works in another process, whose effort would
// not show in this process's CPU time.
BENCHMARK(BM_PresentationCV)->Unit(benchmark::kMillisecond)->UseRealTime();

// The candidate window shows candidate A (its sections and page come from the window).
void BM_PresentationCVFenetre(benchmark::State &etat) {
  Fusion::Contexte c = Semis::contexteDeBase(3, -2, 0);
  // The CV page is supplied as a function returning a fixed short text. It captures nothing, so it
  // holds no reference that could expire during the loop.
  c.candidat = Fusion::FenetreCandidat{
      "1", "3", "6", Semis::contenuA(), {}, [] { return QStringLiteral("<p>page A</p>"); }};
  QString r;
  for (auto _ : etat) r = TraitementChaines::RemplacerTout(presentation(), c);
  verifier(etat, r, {QStringLiteral("#contenucv#"), QStringLiteral("#suividetail#")});
}
BENCHMARK(BM_PresentationCVFenetre)->Unit(benchmark::kMillisecond)->UseRealTime();

// A letter to contact 1 of company 1, about the company's planned meeting.
void BM_Lettre(benchmark::State &etat) {
  // The last argument is 0 and no window is attached, so no candidate takes part in this merge.
  const Fusion::Contexte c = Semis::contexteDeBase(1, 1, 0);
  QString r;
  for (auto _ : etat) r = TraitementChaines::RemplacerTout(lettre(), c);
  verifier(etat, r, {QStringLiteral("#raisonsociale#"), QStringLiteral("#monnom#")});
}
BENCHMARK(BM_Lettre)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

// The application object comes first because Qt's database drivers rely on it. Initialize then
// takes the benchmark library's own options out of argv before the environment, the database and
// the data are set up in that order.
int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  g_env = std::make_unique<Support::Environnement>();
  // An unset or non-numeric variable reads as 0, which selects SQLite.
  const bool maria = qEnvironmentVariableIntValue("TAMSROW_BENCH_MARIADB") == 1;
  g_base = std::make_unique<Support::BaseDeTest>(maria ? Support::Moteur::MariaDB
                                                       : Support::Moteur::SQLite);
  if (!g_base->ouverte()) {
    std::fprintf(stderr, "%s\n", g_base->erreur());
    return 1;
  }
  // Both settings must precede remplir, which inserts through this connection and writes the
  // photograph under this folder.
  Fonctionnel::UtiliserConnexion(g_base->nomConnexion());
  principale().Chemin = g_base->dossier();
  if (!remplir()) {
    std::fprintf(stderr, "base de mesure impossible à remplir\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Released by hand, database first, while the application object still exists; left to static
  // destruction, they would outlive it.
  g_base.reset();
  g_env.reset();
  return 0;
}
