/*
 * Raises alerts in the one alert window and waits on it with nested event loops. AfficherAlerte()
 * runs the passes for processes, mail and reminders, each handing its alerts to LeverAlerte(),
 * which shows or queues them; AttendreFenetre() then holds the scan until the window goes or the
 * delay ends. A process opens the window, waits for its answer if it asked for one, and then has
 * its tasks ticked off and the window closed. Since events run during each wait, window pointers
 * are guarded and the scan flag stops a second scan.
 */
#include "alerts/affichagealertes.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

#include "alerts/formpopupmail.h"
#include "alerts/scanalertes.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/alerteprocessus.h"

namespace {

const QString kLieuAffichage = QStringLiteral("afficher alerte");

// Held in a function so that DelaiAuto() and DefinirDelaiAuto() share one value through the
// reference.
int &delaiAutoMs() {
  static int d = 2000;
  return d;
}

bool &scanEnCours() {
  static bool b = false;
  return b;
}

}  // namespace

namespace Alertes {

void LancerScan() {
  if (principale().Argument == QLatin1String("Auto")) {
    Fonctionnel::AfficherAlerte();
    return;
  }
  // Runs at the next turn of the event loop, after the calling handler has returned.
  QTimer::singleShot(0, QCoreApplication::instance(), [] { Fonctionnel::AfficherAlerte(); });
}

void MontrerAlertesProcessus() {
  if (principale().Argument == QLatin1String("Auto") || scanEnCours()) return;
  PasseAlertesProcessus(ReglagesScan::DuProgramme(), Horloge::maintenant(), &LeverAlerte);
}

void LeverAlerte(const Alerte &alerte) {
  if (FormPopupMail::Visible()) {
    FormPopupMail::Instance()->Liste().Ajouter(alerte);
    return;
  }
  if (FormPopupMail *f = FormPopupMail::Ouvrir()) {
    f->Afficher(alerte);
    // Lets the window paint before the scan pass goes on. The user may also close it here, which
    // is why the next alert tests Visible() again.
    QCoreApplication::processEvents();
  }
}

void AppelEntrant(const QString &de, const QString &contenu) {
  if (FormPopupMail::Visible()) return;
  Alerte a = AlerteTelephone(contenu);
  // Replaces the standard telephone heading with the caller's; the kind stays Telephone whatever
  // this text says.
  a.De = de;
  if (FormPopupMail *f = FormPopupMail::Ouvrir()) {
    f->Afficher(a);
    QCoreApplication::processEvents();
  }
}

void AttendreFenetre(int delaiMs) {
  // Guarded because the window may be destroyed while the loop runs.
  QPointer<FormPopupMail> f = FormPopupMail::Instance();
  if (!f || !FormPopupMail::Visible()) return;
  QEventLoop boucle;
  // Emitted when the window really closes, not when Fermer moves on to a queued alert, so the wait
  // lasts until the queue is used up.
  QObject::connect(f, &FormPopupMail::ferme, &boucle, &QEventLoop::quit);
  QObject::connect(f, &FormPopupMail::masquee, &boucle, &QEventLoop::quit);
  QObject::connect(f, &QObject::destroyed, &boucle, &QEventLoop::quit);
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &boucle,
                   &QEventLoop::quit);
  // The delay ends the wait but leaves the window shown. With -1 no timer is set.
  if (delaiMs >= 0) QTimer::singleShot(delaiMs, &boucle, &QEventLoop::quit);
  boucle.exec(QEventLoop::AllEvents);
}

int DelaiAuto() {
  return delaiAutoMs();
}

void DefinirDelaiAuto(int ms) {
  delaiAutoMs() = ms;
}

bool ScanEnCours() {
  return scanEnCours();
}

// --- processes ---------------------------------------------------------------------------------

void OuvrirProcessus(const QString &entete, const QString &corps, const QStringList &taches) {
  // Cleared first, so that an answer given to an earlier process is not taken for this one's.
  ModProcessus::ReponseProcess().clear();
  FormPopupMail *f = FormPopupMail::Instance();
  if (FormPopupMail::Visible()) {
    // The mail or reminder on display waits its turn again rather than being lost.
    const Alerte &affichee = f->Affichee();
    if (affichee.genre == Genre::Email || affichee.genre == Genre::Rappel)
      f->Liste().Ajouter(affichee);
  } else {
    f = FormPopupMail::Ouvrir();
  }
  if (!f) return;
  // The heading decides whether an answer is expected, by the same rule that shows Valider, so the
  // window cannot wait for an answer without offering the button.
  const bool confirmation = BoutonsSelonEntete(entete, false).Valider;
  Alerte a = AlerteProcessus(confirmation, corps);
  a.De = entete;
  f->Afficher(a);
  f->AfficherTaches(taches);
  // Must come before processEvents(): a click handled there counts as an answer only once the
  // window is waiting for one.
  if (confirmation) f->AttendreConfirmation();
  QCoreApplication::processEvents();
}

void RemplacerTacheProcessus(int ligne, const QString &texte) {
  if (FormPopupMail *f = FormPopupMail::Instance()) f->RemplacerTache(ligne, texte);
}

QString AttendreReponseProcess() {
  QPointer<FormPopupMail> f = FormPopupMail::Instance();
  // The answer may already have come while OuvrirProcessus() was handling events; waiting then
  // would miss the signal and hang.
  if (ModProcessus::ReponseProcess().isEmpty() && f && f->ConfirmationEnAttente()) {
    QEventLoop boucle;
    QObject::connect(f, &FormPopupMail::repondu, &boucle, &QEventLoop::quit);
    QObject::connect(f, &QObject::destroyed, &boucle, &QEventLoop::quit);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &boucle,
                     &QEventLoop::quit);
    boucle.exec(QEventLoop::AllEvents);
  }
  // Nobody can answer any more (no window, program ending): refused.
  if (ModProcessus::ReponseProcess().isEmpty())
    ModProcessus::ReponseProcess() = QStringLiteral("N");
  return ModProcessus::ReponseProcess();
}

namespace {
bool processusAffiche(const FormPopupMail *f) {
  const Genre g = f->Affichee().genre;
  return g == Genre::Processus || g == Genre::Confirmation;
}
}  // namespace

void FermerProcessus() {
  FormPopupMail *f = FormPopupMail::Instance();
  // By now the window may show a mail or a call, which must not be closed in the process's name.
  if (!f || !FormPopupMail::Visible() || !processusAffiche(f)) return;
  f->ListeTaches->hide();
  f->Fermer_Click();
}

void TerminerProcessus(int pasMs, int avantMs) {
  FormPopupMail *f = FormPopupMail::Instance();
  if (!f) return;
  const int n = f->ListeTaches->count();
  // Afficher() changes this number at each alert, so a timer can tell that its process is no
  // longer on display.
  const int affichage = f->NumeroAffichage();
  // Timers owned by the window: they die with it, and each step does nothing once the window
  // shows something else.
  const auto toujours = [f, affichage] { return f->NumeroAffichage() == affichage; };
  for (int i = 0; i < n; ++i)
    QTimer::singleShot(pasMs * (i + 1), f, [f, i, toujours] {
      if (toujours()) f->RemplacerTache(i, ModProcessus::TacheRealisee());
    });
  // With three tasks and the default times, the lines change at 800, 1600 and 2400 ms and the
  // close comes at 3400 ms.
  QTimer::singleShot(pasMs * n + avantMs, f, [toujours] {
    if (toujours()) FermerProcessus();
  });
}

void EnregistrerEcrans() {
  // Ouvrir() asks the registry for the window by this name, so this has to run before the first
  // alert.
  Ecrans::Enregistrer(FormPopupMail::Nom(), [] { return new FormPopupMail; });
}

}  // namespace Alertes

namespace Fonctionnel {

void AfficherAlerte() {
  using namespace Alertes;
  // The main timer keeps ticking while a scan waits for the window.
  if (scanEnCours()) return;
  scanEnCours() = true;
  // Lowers the flag on every way out, the early return after new mail included; left raised, it
  // would block all later scans.
  struct Fin {
    ~Fin() { scanEnCours() = false; }
  } fin;

  Systeme::LogDebug(kLieuAffichage, QStringLiteral("star"), QString());
  const ReglagesScan r = ReglagesScan::DuProgramme();
  // Read once, so that the three passes judge what is due at the same instant.
  const QDateTime maintenant = Horloge::maintenant();
  const int attente = r.ModeAuto ? DelaiAuto() : -1;
  // The processes' alerts to this user first: whatever the mail and reminder settings.
  PasseAlertesProcessus(r, maintenant, &LeverAlerte);
  bool ok = true;
  if (r.AlerteTousMails) {
    const ResultatEmails e = PasseEmails(r, maintenant, &LeverAlerte);
    ok = e.ok;
    // New mail and the window shown: the reminders wait for a later scan.
    if (ok && e.lignes > 0 && FormPopupMail::Visible()) {
      if (r.ModeAuto) AttendreFenetre(attente);
      return;
    }
  }
  // A failed mail pass skips the reminders, yet the wait below still covers process alerts already
  // shown.
  if (ok && r.AlerteActions) PasseRappels(r, maintenant, Marques(), &LeverAlerte);
  AttendreFenetre(attente);
  Systeme::LogDebug(kLieuAffichage, QStringLiteral("end"), QString());
}

}  // namespace Fonctionnel
