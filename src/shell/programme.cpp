#include "shell/programme.h"

#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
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

}  // namespace

int tamsrow_programme(int argc, char *argv[]) {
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
