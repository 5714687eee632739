/*
 * Runs a CV search and a job-offer search, each as a chain of page requests that goes back to the
 * event loop between pages. A start function fills the run's state and asks for the first page;
 * the page function downloads it, and the read function adds its links to the tree and calls the
 * page function again until the run ends. A failed download or a missing address is read as an
 * empty page, so the chain goes on to its end. Each search has its own state and downloader, so
 * both can run side by side.
 */
#include "web/executionrecherche.h"

#include <QCoreApplication>
#include <QPointer>

#include "common/horloge.h"
#include "common/journal.h"
#include "data/parametres.h"
#include "web/analyserecherche.h"
#include "web/interfacesrecherche.h"
#include "web/telechargementrecherche.h"

namespace ModCVWeb {

namespace {

constexpr int kImageLanceurExecution = 2;
constexpr int kImageResultatExecution = 19;

int &executionRecherche_debut() {
  static int d = 1;
  return d;
}

// Slot 0 serves the CV search, slot 1 the offers. The application owns the object; the QPointer
// goes null when it is deleted, and the next call makes a new one.
Telechargeur *executionRecherche_telechargeur(int n) {
  static QPointer<Telechargeur> t[2];
  if (!t[n]) t[n] = new Telechargeur(QCoreApplication::instance());
  return t[n];
}

// --- CV search -------------------------------------------------------------------------------

struct ExecutionRecherche_CV {
  bool enCours = false;
  QString racine, requete, dernierTitre;
  int numero = 0, debut = 1, etape = 0;
  // Each page overwrites this mark, so the last page read alone decides on the follow-up entry.
  bool trouveDernier = false;
};

ExecutionRecherche_CV &executionRecherche_cv() {
  static ExecutionRecherche_CV e;
  return e;
}

void executionRecherche_finCV() {
  ExecutionRecherche_CV &e = executionRecherche_cv();
  ArbreRecherche *a = ArbreCV();
  if (a) {
    if (e.trouveDernier)
      a->ajouter(e.racine, QStringLiteral("CVdet%1").arg(e.numero),
                 QStringLiteral("Afficher la suite ..."), kImageLanceurExecution);
    a->definirCompte(QString::number(a->nombreTotal()) + QStringLiteral(" CV"));
    a->attente(false);
  }
  e.enCours = false;
}

void executionRecherche_pageCV();

void executionRecherche_lireCV(const QString &page) {
  ExecutionRecherche_CV &e = executionRecherche_cv();
  // dernierTitre belongs to the run, not the page, so a title that ends one page and opens the
  // next is added once.
  const PageLiens liens = LiensCVDePage(page, e.dernierTitre);
  if (ArbreRecherche *a = ArbreCV())
    for (const LienWeb &l : liens.liens)
      a->ajouter(e.racine, QStringLiteral("http://") + l.adresse, l.titre, kImageResultatExecution);
  e.trouveDernier = liens.trouve;
  ++e.etape;
  executionRecherche_pageCV();
}

void executionRecherche_pageCV() {
  ExecutionRecherche_CV &e = executionRecherche_cv();
  // ArreterRecherches clears enCours, so an empty page still queued at that moment ends its chain
  // here.
  if (!e.enCours) return;
  // Four pages a run: a debut of 1 asks ranks 1, 11, 21 and 31.
  if (e.etape >= 4) {
    executionRecherche_finCV();
    return;
  }
  // The strategy may change between two pages: read it each time.
  const QString adresse = AdresseRechercheCV(e.racine, e.requete, e.debut + 10 * e.etape,
                                             Parametres::Valeur(QStringLiteral("StrategieWeb")));
  if (adresse.isEmpty()) {
    // No address: an empty page, from the event loop as a download would be.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { executionRecherche_lireCV(QString()); },
        Qt::QueuedConnection);
    return;
  }
  executionRecherche_telechargeur(0)->Telecharger(adresse, [](const Telechargement &t) {
    if (!t.ok) Systeme::LogError(QStringLiteral("ModCVWeb.RechercherCVWeb"), 0, t.erreur);
    executionRecherche_lireCV(t.ok ? t.texte() : QString());
  });
}

// --- job-offer search ------------------------------------------------------------------------

struct ExecutionRecherche_AO {
  bool enCours = false;
  QString racine, mots, lieu;
  int numero = 0, debut = 1, etape = 0, compte = 0;
};

ExecutionRecherche_AO &executionRecherche_ao() {
  static ExecutionRecherche_AO e;
  return e;
}

void executionRecherche_finAO() {
  ExecutionRecherche_AO &e = executionRecherche_ao();
  if (ArbreRecherche *a = ArbreAO()) {
    // compte is the last page's number, not the run's total: pages of 10, 10 and 6 offers give the
    // entry, 10, 10 and 5 do not.
    if (e.compte > 5)
      a->ajouter(e.racine, QStringLiteral("AOdet%1").arg(e.numero),
                 QStringLiteral("Afficher la suite ..."), kImageLanceurExecution);
    a->attente(false);
  }
  e.enCours = false;
}

void executionRecherche_pageAO();

void executionRecherche_lireAO(const QString &page) {
  ExecutionRecherche_AO &e = executionRecherche_ao();
  const PageOffres offres = OffresDePage(page);
  e.compte = 0;
  ArbreRecherche *a = ArbreAO();
  for (const LienWeb &o : offres.offres) {
    if (a)
      a->ajouter(e.racine, QStringLiteral("http://") + o.adresse, o.titre, kImageResultatExecution);
    ++e.compte;  // an offer already in the tree counts too
  }
  ++e.etape;
  // At most three pages are read, and a short one stops the run early: 10 offers, then 3, ends it
  // after the second page.
  if (e.compte < 4 || e.etape >= 3) {
    executionRecherche_finAO();
    return;
  }
  executionRecherche_pageAO();
}

void executionRecherche_pageAO() {
  ExecutionRecherche_AO &e = executionRecherche_ao();
  if (!e.enCours) return;
  const QString adresse = AdresseRechercheOffres(e.numero, e.mots, e.lieu, e.debut + 10 * e.etape,
                                                 Horloge::aujourdhui());
  // Queued, so RechercherOffresWeb returns before the run ends. With no offers read, compte stays
  // 0 and the run closes after this step.
  if (adresse.isEmpty()) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { executionRecherche_lireAO(QString()); },
        Qt::QueuedConnection);
    return;
  }
  executionRecherche_telechargeur(1)->Telecharger(adresse, [](const Telechargement &t) {
    if (!t.ok) Systeme::LogError(QStringLiteral("ModCVWeb.RechercherOffresWeb"), 0, t.erreur);
    executionRecherche_lireAO(t.ok ? t.texte() : QString());
  });
}

}  // namespace

bool RechercherCVWeb(const QString &motsCles, const QString &lieu, const QString &cleRacine) {
  ExecutionRecherche_CV &e = executionRecherche_cv();
  if (e.enCours) return false;
  ArbreRecherche *a = ArbreCV();
  if (!a) return false;
  a->marquerCriteres();
  e = ExecutionRecherche_CV();
  e.racine = cleRacine;
  e.numero = cleRacine.right(1).toInt();
  // The follow-up entry sits under the same root; left in place, it would be counted as a result
  // by nombreEnfants below.
  a->retirer(QStringLiteral("CVdet%1").arg(e.numero));
  e.requete = RequeteCV(motsCles, lieu);
  const int nombre = a->nombreEnfants(cleRacine);
  e.debut = DebutPage(nombre);
  executionRecherche_debut() = e.debut;
  // A root of 2 to 24 results offers nothing further.
  if (nombre > 1 && e.debut == 1) return true;
  // Set before the first page is asked, since executionRecherche_pageCV returns at once without
  // it, and after the early return, which must leave no run open.
  e.enCours = true;
  a->attente(true);
  executionRecherche_pageCV();
  return true;
}

bool RechercheCVEnCours() {
  return executionRecherche_cv().enCours;
}

bool RechercherOffresWeb(const QString &texte, const QString &lieu, const QString &cleRacine) {
  ExecutionRecherche_AO &e = executionRecherche_ao();
  if (e.enCours) return false;
  ArbreRecherche *a = ArbreAO();
  if (!a) return false;
  e = ExecutionRecherche_AO();
  e.racine = cleRacine;
  // An empty key gives 99, for which no address is built: the run then reads one empty page and
  // ends.
  e.numero = NumeroTableau(cleRacine);
  a->retirer(QStringLiteral("AOdet%1").arg(e.numero));
  const QPair<QString, QString> ml = MotsEtLieuOffres(texte, lieu, e.numero);
  e.mots = ml.first;
  e.lieu = ml.second;
  e.debut = DebutPage(a->nombreEnfants(cleRacine));
  executionRecherche_debut() = e.debut;
  e.enCours = true;
  a->attente(true);
  executionRecherche_pageAO();
  return true;
}

bool RechercheOffresEnCours() {
  return executionRecherche_ao().enCours;
}

int DernierDebutPage() {
  return executionRecherche_debut();
}

// The waiting state is lifted just for a search still running, so enCours is read before it is
// cleared. The end functions are not called here: no follow-up entry or count is written.
void ArreterRecherches() {
  for (int i = 0; i < 2; ++i) executionRecherche_telechargeur(i)->Annuler();
  if (executionRecherche_cv().enCours)
    if (ArbreRecherche *a = ArbreCV()) a->attente(false);
  if (executionRecherche_ao().enCours)
    if (ArbreRecherche *a = ArbreAO()) a->attente(false);
  executionRecherche_cv().enCours = false;
  executionRecherche_ao().enCours = false;
}

}  // namespace ModCVWeb
