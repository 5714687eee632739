#pragma once
// Opening of the interactive copy: once the common start has opened the base and loaded the
// user and the settings, and no command-line mode ran, the first screens are opened in a
// fixed order under the splash and the cover window, the optional mailbox check and the
// Outlook calendar synchronisation run, and the home screen comes to the front.
//
// The sequence is plain logic: the window side comes in as callbacks (Interface) and the
// work of later folders as registrable operations (Operations), so that tests run it
// without a display and record the order of the calls.
#include <QString>
#include <functional>

#include "common/operation.h"

namespace Ouverture {

// Window side; every callback may be left empty (the step then does nothing).
struct Interface {
  std::function<void()> amenerSplash;               // splash to the front (loads it)
  std::function<void(const QString &)> infoSplash;  // splash status (loads it)
  std::function<void()> fermerSplash;
  std::function<void()> preparerFenetre;  // hover index, toolbar, hidden browser
  std::function<void()> initModem;
  std::function<void()> subNbProcAuto;
  std::function<void(bool baseAvecCV)> initIconesMenu;
  std::function<void()> minimiserEtMontrer;
  std::function<void(const QString &)> ecrireLog;  // users' message log
  std::function<void()> chargerVide;               // cover window
  std::function<void()> dechargerVide;
  std::function<void(const QString &)> definirEcranEnCours;
  std::function<void(const QString &nom)> ouvrir;  // opens (loads and shows) a screen
  std::function<void(const QString &nom)> amenerDevant;
  std::function<bool(const QString &nom)> feuilleVisible;
  std::function<void(const QString &nom)> masquer;
  std::function<int()> largeurFenetre;  // main window width once maximised, twips
  std::function<void()> maximiser;
  std::function<void()> laisserEvenements;
  std::function<void(const QString &)> infoSysteme;  // status box of the bottom strip
  std::function<void(bool)> pageUnique;              // "Résultat non paginé" of the CV search
  // The web engine made ready ahead of the first page, in the background once the program is
  // idle (ui/pageweb.h): the first screen that shows a page does not wait for it.
  std::function<void()> preparerPages;
  // The processes' alerts owed to the user, looked at once the main window shows (not after
  // the main timer's first period).
  std::function<void()> alertesDues;
};

// Work of later folders, bound at start-up (Shell::LierOuverture and the binding list).
struct Operations {
  Operation<void()> ChargerEvtCollectifs{"Ouverture::ChargerEvtCollectifs"};
  Operation<void()> ChargerRecurrents{"Ouverture::ChargerRecurrents"};
  Operation<void(int jours, const QString &dossier)> LireMailsOutlook{
      "Ouverture::LireMailsOutlook"};
  Operation<void()> SynchroAgendaOutlook{"Ouverture::SynchroAgendaOutlook"};
  Operation<void()> fixFicDoubleODBC{"Ouverture::fixFicDoubleODBC"};
  // A server base of an older version has no word index: it is built once, its progress
  // shown through `info` (the splash).
  Operation<void(const std::function<void(const QString &)> &info)> ConstruireIndexCV{
      "Ouverture::ConstruireIndexCV"};
  // Stand-ins the tests put in place of the program's own answers.
  static constexpr Optionnelle kModes{"unbound, the operation of Modes::operations() runs"};
  Operation<void()> LireMails{"Ouverture::LireMails", kModes};  // POP3 retrieval
  Operation<void()> IntegrationCVparEmail{"Ouverture::IntegrationCVparEmail", kModes};
  Operation<void()> IntegrationCVparEmailAdo{"Ouverture::IntegrationCVparEmailAdo", kModes};
  Operation<bool()> BaseAvecCV{"Ouverture::BaseAvecCV", kModes};
  Operation<bool()> EstModeMySQL{"Ouverture::EstModeMySQL",
                                 Optionnelle{"unbound, the data layer answers"}};
  Operation<bool()> ModeODBC{"Ouverture::ModeODBC", Optionnelle{"unbound, the data layer answers"}};
  Operation<int()> Pagination{"Ouverture::Pagination",
                              Optionnelle{"unbound, the setting FormCV.vPagination answers"}};
};
Operations &operations();
void ReinitialiserOperations();

// Width above which the action list opens beside the company screen (step 17), and above
// which it opens at the end when the candidate screen is not shown (step 23).
constexpr int LargeurListeActions = 18000;
constexpr int LargeurListeActionsFin = 19000;
// Size of the local base file above which a compaction is advised.
constexpr qint64 TailleBaseMax = 1'700'000'000;
inline const QString &MessageCompactage() {
  static const QString m = QStringLiteral("Votre base de données nécessite d'être recompactée");
  return m;
}

// Runs the opening for the command line `argument` ("" is the plain interactive start;
// any other text runs the steps said to run only without argument as silent ones).
void Executer(const QString &argument, const Interface &ui);

// The interface over the real main window (FenetrePrincipale::Instance()).
Interface InterfaceProgramme();

}  // namespace Ouverture

namespace Shell {
// Binds the opening of the interactive copy into the start-up (Modes::operations()).
// main() calls it once, next to the other bindings.
void LierOuverture();
}  // namespace Shell
