#include "shell/finsession.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>

#include "common/editions.h"
#include "common/fenetres.h"
#include "common/journal.h"
#include "common/principale.h"
#include "shell/minuterie.h"

namespace FinSession {

namespace {

// The signal handler only writes a byte; the event loop does the work.
int g_paire[2] = {-1, -1};
QPointer<QSocketNotifier> g_veilleur;
QMetaObject::Connection g_session;
constexpr int kSignaux[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void signalFinSession(int) {
  const char octet = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_paire[0], &octet, 1);
}

}  // namespace

bool Terminer(QWidget *fenetre, bool interaction) {
  if (principale().Terminer) {
    // Ending already, held by a box the user has not answered (a start-up that ends on the
    // refusal of the base): the stop request does not wait for him.
    if (QWidget *boite = Systeme::FeuilleChargee(QStringLiteral("FormMsgBox"))) boite->close();
    return true;
  }
  if (!Editions::ConclureToutes(interaction ? Editions::Facon::Utilisateur
                                            : Editions::Facon::SansQuestion))
    return false;
  // The main window's own exit: settings, quit flag, base closed; the next tick ends. The
  // editing windows were settled above: none is asked again.
  Sortie::Actions actions = Sortie::ActionsProgramme(fenetre);
  actions.conclureEditions = nullptr;
  Sortie::Fermer(actions);
  return true;
}

void Installer(QWidget *fenetre) {
  QPointer<QWidget> f(fenetre);
  if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
    QObject::disconnect(g_session);
    g_session = QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                                 [f](QSessionManager &gestionnaire) {
                                   const bool parler = gestionnaire.allowsInteraction();
                                   const bool fini = Terminer(f, parler);
                                   if (parler) gestionnaire.release();
                                   if (!fini) gestionnaire.cancel();
                                 });
  }
  if (g_paire[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_paire) != 0) {
    Systeme::LogError(QStringLiteral("FinSession"), errno,
                      QStringLiteral("Signaux de fin de session non suivis"));
    g_paire[0] = g_paire[1] = -1;
    return;
  }
  g_veilleur = new QSocketNotifier(g_paire[1], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(g_veilleur, &QSocketNotifier::activated, g_veilleur, [f] {
    char octet = 0;
    [[maybe_unused]] const ssize_t n = ::read(g_paire[1], &octet, 1);
    Terminer(f, false);
  });
  struct sigaction action = {};
  action.sa_handler = signalFinSession;
  sigemptyset(&action.sa_mask);
  // Once: a second request of the same kind (a run stuck in a step that does not give the
  // event loop back, a user pressing Ctrl+C again) stops the program at once.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int s : kSignaux) ::sigaction(s, &action, nullptr);
}

void Desinstaller() {
  QObject::disconnect(g_session);
  if (g_paire[0] < 0) return;
  for (int s : kSignaux) ::signal(s, SIG_DFL);
  delete g_veilleur.data();
  ::close(g_paire[0]);
  ::close(g_paire[1]);
  g_paire[0] = g_paire[1] = -1;
}

}  // namespace FinSession
