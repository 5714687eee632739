#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <clocale>

#include "common/fenetres.h"
#include "common/instances.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "shell/accueil.h"
#include "shell/basdepage.h"
#include "shell/demarrage.h"
#include "shell/fenetreprincipale.h"
#include "shell/finsession.h"
#include "shell/liaisons.h"
#include "shell/mesure.h"
#include "shell/minuterie.h"
#include "shell/modes.h"
#include "shell/ouverture.h"
#include "ui/pageweb.h"
#include "ui/premierplan.h"
#include "ui/traductions.h"

namespace {

// A copy that does one job shows no window; without any display it still runs.
void choisirAffichage(int argc, char *argv[]) {
  if (argc < 2) return;
  const QString argument = QString::fromLocal8Bit(argv[1]);
  if (argument.isEmpty() || argument == QLatin1String("Import")) return;
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The memory allocator asks the system for huge pages (2 MB) for its large areas: building a
// tree of 50,000 companies or a month of the agenda then touches hundreds of pages instead of
// tens of thousands, each first touch a fault of the processor (measured on the big local
// base: start-up 0.78 s -> 0.60 s, the regions tree 164 -> 100 ms). The C library reads that
// setting only when a program starts: the program starts itself again once with it, the same
// process, file and arguments (TAMSROW_RELANCE marks the second start: never a third). A
// setting of the user's own (GLIBC_TUNABLES naming glibc.malloc.hugetlb, 0 to refuse) is
// kept, and nothing is done where the system gives no huge pages.
void pagesLarges(char *argv[]) {
  if (qEnvironmentVariableIsSet("TAMSROW_RELANCE")) {
    ::unsetenv("TAMSROW_RELANCE");  // the copies this one starts decide for themselves
    return;
  }
  const QByteArray reglages = qgetenv("GLIBC_TUNABLES");
  if (reglages.contains("glibc.malloc.hugetlb")) return;
  QFile systeme(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
  if (!systeme.open(QIODevice::ReadOnly) || systeme.readAll().contains("[never]")) return;
  // The program's own file (its name stays the program's in the process list).
  char fichier[4096];
  const ssize_t n = ::readlink("/proc/self/exe", fichier, sizeof fichier - 1);
  if (n <= 0) return;
  fichier[n] = '\0';
  const QByteArray avec = reglages.isEmpty() ? QByteArray("glibc.malloc.hugetlb=1")
                                             : reglages + ":glibc.malloc.hugetlb=1";
  if (::setenv("GLIBC_TUNABLES", avec.constData(), 1) != 0 ||
      ::setenv("TAMSROW_RELANCE", "1", 1) != 0)
    return;
  ::execv(fichier, argv);
  // Not started again: this copy goes on as it is, and its children without the setting.
  ::unsetenv("TAMSROW_RELANCE");
  if (reglages.isEmpty())
    ::unsetenv("GLIBC_TUNABLES");
  else
    ::setenv("GLIBC_TUNABLES", reglages.constData(), 1);
}

}  // namespace

int main(int argc, char *argv[]) {
  pagesLarges(argv);
  choisirAffichage(argc, argv);
  // The web engine refuses to start its sandbox as root (./run on a fresh machine is root).
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // Pages drawn by the processor, as the rest of the window. No Qt::AA_ShareOpenGLContexts
  // here: should the user ask for pages drawn through OpenGL, that would make an OpenGL
  // context (and load the GL driver) inside QApplication at every start; the page component
  // makes the engine's shared context then, before it loads the engine (ui/pageweb.cpp).
  PageWeb::ChoisirRendu();
  QApplication app(argc, argv);
  // Qt has just taken the desktop's locale for the C library too: its number reading and
  // writing go back to the point (the program's own readers and writers never follow it;
  // this keeps any library beneath them from reading 750.50 as 750 on a French desktop).
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Tamsrow"));
  QApplication::setQuitOnLastWindowClosed(false);  // only the quit flag ends the program
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  Traductions::Installer(app);
  Shell::LierDemarrage();

  Principale &p = principale();
  p.CheminInitial = Plateforme::DossierProgramme();
  const QStringList args = app.arguments();
  const QString argument = args.size() > 1 ? args.at(1) : QString();
  p.Argument = argument;

  FenetrePrincipale fenetre;
  fenetre.setObjectName(QStringLiteral("Principale"));

  // The main timer runs from the window's existence on, also during the start-up.
  Minuterie minuterie(Minuterie::ActionsProgramme(&fenetre));
  QObject::connect(fenetre.Timer1, &QTimer::timeout, &fenetre, [&minuterie] { minuterie.Tick(); });
  QObject::connect(&fenetre, &FenetrePrincipale::Fermeture, &fenetre,
                   [&fenetre](QCloseEvent *e) { Sortie::Fermer(e, &fenetre); });
  fenetre.Timer1->start();
  // A logout or a stop request ends as the window's close does, edits written first.
  FinSession::Installer(&fenetre);

  Demarrage::Interface ui;
  ui.montrerFenetre = [&fenetre] {
    fenetre.show();
    principale().Visible = true;
  };
  ui.masquerFenetre = [&fenetre] {
    fenetre.hide();
    principale().Visible = false;
  };
  ui.montrerAccueil = [] { Accueil::Charger(); };
  ui.masquerAccueil = [] { PremierPlan::Masquer(Accueil::Instance()); };
  ui.placerFenetre = [&fenetre] {
    if (const QScreen *s = QGuiApplication::primaryScreen())
      fenetre.setGeometry(0, 0, s->availableGeometry().width(),
                          s->availableGeometry().height() - Systeme::TwipsEnPixels(500));
  };
  ui.laisserEvenements = [] { QCoreApplication::processEvents(); };

  Demarrage::Executer(argument, ui);
  Mesure::Armer(&fenetre);  // a timed run for scripts/bench (TAMSROW_MESURE) only

  // Every end, a finished mode included, comes through the quit flag and the next tick.
  const int code = app.exec();
  Sortie::Terminer(Sortie::ActionsProgramme(&fenetre));
  FinSession::Desinstaller();
  Instances::Retirer();
  Shell::DelierMessage();
  return code;
}
