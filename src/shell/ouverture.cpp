/*
 * Plays the opening of the interactive copy as one fixed sequence: splash, first screens, optional
 * mail and Outlook steps, then closing messages and settings. Executer holds the order and the
 * conditions; it reaches the windows through the Interface it is given, and the data work through
 * two tables of operations, its own and that of Modes. InterfaceProgramme fills the Interface with
 * the real windows, and LierOuverture binds the two together as Modes' OuvrirCopieInteractive. The
 * steps share the principale() record, and some of them change settings in it for later readers.
 */
#include "shell/ouverture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include "candidates/formfiltrecv.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/piecesjointes.h"
#include "shell/accueil.h"
#include "shell/basdepage.h"
#include "shell/fenetreprincipale.h"
#include "shell/formaccueil.h"
#include "shell/menusicones.h"
#include "shell/menusysteme.h"
#include "shell/modem.h"
#include "shell/modes.h"
#include "ui/formvide.h"
#include "ui/pageweb.h"
#include "ui/premierplan.h"

namespace Ouverture {

namespace {

Operations &stockageOuverture() {
  static Operations o;
  return o;
}
// Built at static initialisation, so that the registry of operations lists them.
[[maybe_unused]] const Operations &g_ouvertureDeclarees = stockageOuverture();

template <class F, class... A>
void appelerOuverture(const F &f, A &&...a) {
  // An empty function is passed over silently, which lets Executer run with a partly filled
  // Interface; the result of a bound one is dropped.
  if (f) f(std::forward<A>(a)...);
}

void traceOuverture(const QString &etape) {
  if (principale().ModeDebug == 1)
    Systeme::LogDebug(QStringLiteral("princiaple - load"), etape, QString());
}

// Unticks a check-box setting where it is kept (the personal half first).
void decocher(const QString &cle) {
  // A key held only by the shared half is cleared there; one present in both halves, or in
  // neither, gets "0" in the personal half. A key at "1" in both thus ends as Perso "0" and Public
  // "1", and reads as unticked because the personal half is looked up first.
  Principale &p = principale();
  if (p.Perso.contains(cle) || !p.Public.contains(cle))
    p.Perso.insert(cle, QStringLiteral("0"));
  else
    p.Public.insert(cle, QStringLiteral("0"));
}

// Asks this table first, then that of Modes, and looks for the CV table itself only when neither
// is bound.
bool baseAvecCV() {
  const Operations &ops = stockageOuverture();
  if (ops.BaseAvecCV) return ops.BaseAvecCV();
  if (Modes::operations().BaseAvecCV) return Modes::operations().BaseAvecCV();
  return Fonctionnel::TableExiste(QStringLiteral("CV"));
}

bool modeMySQL() {
  const Operations &ops = stockageOuverture();
  return ops.EstModeMySQL ? ops.EstModeMySQL() : ModFicODBC::EstModeMySQL();
}

bool modeODBC() {
  const Operations &ops = stockageOuverture();
  return ops.ModeODBC ? ops.ModeODBC() : Fonctionnel::ModeODBC();
}

}  // namespace

Operations &operations() {
  return stockageOuverture();
}

void ReinitialiserOperations() {
  RegistreOperations::DelierEspace("Ouverture::");
}

// The argument may be non-empty here, since a text that matches no mode also selects the
// interactive copy. The screens then open all the same, but without the loading messages, the
// cover window, the word index and the alerts, which depend on sansArgument.
void Executer(const QString &argument, const Interface &ui) {
  Principale &p = principale();
  const Operations &ops = stockageOuverture();
  const Modes::Operations &modes = Modes::operations();
  const bool sansArgument = argument.isEmpty();
  auto info = [&](const QString &texte) { appelerOuverture(ui.infoSplash, texte); };
  auto chargement = [&](const QString &suffixe) {
    if (sansArgument) info(Systeme::Libelle(QStringLiteral("Chargement des données")) + suffixe);
  };
  auto coche = [](const char *cle) { return Modes::ReglageCoche(QString::fromLatin1(cle)); };
  // Read once: the synchronised mode may untick ModeRapide further down, yet this opening keeps
  // the value it started with.
  const bool modeRapide = coche("ModeRapide");

  // 1-3
  appelerOuverture(ui.amenerSplash);
  traceOuverture(QStringLiteral(" zorder0"));
  appelerOuverture(ui.preparerFenetre);
  info(QStringLiteral("Opérations de maintenance (2)"));
  // 4-6
  if (coche("PresentationNumero")) appelerOuverture(ui.initModem);
  QDir().mkpath(Plateforme::DossierTemp() + QStringLiteral("/PjMail"));
  appelerOuverture(ui.subNbProcAuto);
  // 7-11: collective then recurring events, except in fast mode
  chargement(QStringLiteral(" (1a)"));
  if (!modeRapide) appelerOuverture(ops.ChargerEvtCollectifs);
  chargement(QStringLiteral(" (1b)"));
  if (coche("GererReccurrents") && !modeRapide) appelerOuverture(ops.ChargerRecurrents);
  chargement(QStringLiteral(" (1c)"));
  // 12-14
  traceOuverture(QStringLiteral(" adpatmenu"));
  // One answer for the whole opening, so that the menu icons, the word index and the FormCV screen
  // agree.
  const bool avecCV = baseAvecCV();
  appelerOuverture(ui.initIconesMenu, avecCV);
  appelerOuverture(ui.minimiserEtMontrer);
  appelerOuverture(ui.ecrireLog, p.Utilisateur + QStringLiteral(", ") +
                                     Systeme::Libelle(QStringLiteral("bonjour.")));
  // 15: the splash is closed and reopened around the cover window
  appelerOuverture(ui.fermerSplash);
  if (sansArgument) appelerOuverture(ui.chargerVide);
  appelerOuverture(ui.amenerSplash);
  // The word index of a server base that has none yet, before the screens search it.
  if (sansArgument && avecCV) appelerOuverture(ops.ConstruireIndexCV, info);
  // 16-18: the first screens
  appelerOuverture(ui.definirEcranEnCours, QStringLiteral("0"));
  appelerOuverture(ui.ouvrir, QStringLiteral("FormProspect"));
  // Stays 0 when the Interface gives no width function. The program's own one answers in twips, so
  // the limits compared with it are in twips too.
  const int largeur = ui.largeurFenetre ? ui.largeurFenetre() : 0;
  if (largeur > LargeurListeActions)
    appelerOuverture(ui.ouvrir, QStringLiteral("FormListeActions"));
  if (avecCV) {
    chargement(QStringLiteral(" (5)"));
    appelerOuverture(ui.definirEcranEnCours, QStringLiteral("5"));
    appelerOuverture(ui.ouvrir, QStringLiteral("FormCV"));
    if (sansArgument) {
      info(QStringLiteral("Initialisation terminée"));
      // Lets the splash text be painted before the sequence goes on. Other pending events are
      // handled as well, so their handlers can run in the middle of this function.
      appelerOuverture(ui.laisserEvenements);
    }
  }
  // 19
  appelerOuverture(ui.maximiser);
  if (sansArgument) appelerOuverture(ui.dechargerVide);
  // 20: mailbox check at start
  if (p.vMailCheckStart == 1) {
    // Retrieval takes exactly one ticked box; the attachment analysis further down takes at least
    // one, along with RecupPJ.
    const bool pop = coche("InterroPOP3"), mso = coche("InterroMSO");
    const QString recup = Systeme::Libelle(QStringLiteral("Recupération mails"));
    if (pop && !mso) {
      if (sansArgument) info(recup);
      Modes::EcrireSuivi(QStringLiteral(" : Récupération des Emails POP"));
      // This table's binding wins over that of Modes. Unbound in both, the step is skipped, though
      // its progress line is already written.
      appelerOuverture(ops.LireMails ? ops.LireMails : modes.LireMails);
    }
    if (mso && !pop) {
      if (sansArgument) info(recup);
      Modes::EcrireSuivi(QStringLiteral(" : Récupération des Emails Outlook"));
      appelerOuverture(ops.LireMailsOutlook ? ops.LireMailsOutlook : modes.LireMailsOutlook, 3,
                       QStringLiteral("Défaut"));
    }
    if ((pop || mso) && coche("RecupPJ")) {
      if (sansArgument) info(Systeme::Libelle(QStringLiteral("Analyse Candidature")));
      if (modeMySQL())
        appelerOuverture(ops.IntegrationCVparEmailAdo ? ops.IntegrationCVparEmailAdo
                                                      : modes.IntegrationCVparEmailAdo);
      else
        appelerOuverture(ops.IntegrationCVparEmail ? ops.IntegrationCVparEmail
                                                   : modes.IntegrationCVparEmail);
      // The import may leave its assistant showing; it is put out of sight before the opening goes
      // on.
      if (ui.feuilleVisible && ui.feuilleVisible(QStringLiteral("FormAssistImport")))
        appelerOuverture(ui.masquer, QStringLiteral("FormAssistImport"));
    }
  }
  // 21
  if (Modes::Reglage(QStringLiteral("MAJOutlook")).trimmed().toInt() == 1) {
    Modes::EcrireSuivi(QStringLiteral(" : Synchronisation Outlook"));
    appelerOuverture(ops.SynchroAgendaOutlook ? ops.SynchroAgendaOutlook
                                              : modes.SynchroAgendaOutlook);
  }
  // 22-24. The splash stays closed at step 23: writing to it would only bring it back
  // over the screens just opened.
  appelerOuverture(ui.fermerSplash);
  const bool cvVisible = ui.feuilleVisible && ui.feuilleVisible(QStringLiteral("FormCV"));
  // Another chance for the action list, under its own width limit and with FormCV out of sight.
  // NbSoc is a text: "3" passes, while "2", or an empty text read as 0, does not.
  if (largeur > LargeurListeActionsFin && p.NbSoc.trimmed().toDouble() > 2 && !cvVisible)
    appelerOuverture(ui.ouvrir, QStringLiteral("FormListeActions"));
  appelerOuverture(ui.amenerDevant, QStringLiteral("FormAccueil"));
  // 25-26
  if (modeRapide) appelerOuverture(ui.infoSysteme, QStringLiteral("Mode optimisé"));
  if (p.ModeSynchro && !p.BaseSynchro.isEmpty()) {
    // Both mode texts go to the same label in the program's Interface, so "Mode synchronisé"
    // replaces "Mode optimisé" when the two modes are on.
    appelerOuverture(ui.infoSysteme, QStringLiteral("Mode synchronisé"));
    decocher(QStringLiteral("ModeRapide"));
  }
  // 27
  if (!modeODBC()) {
    // Looked at only outside ODBC mode. A missing file gives no message, and size() counts bytes,
    // so TailleBaseMax has to be in bytes.
    const QFileInfo base(p.Chemin + QStringLiteral("/Quelvar.dat"));
    if (base.exists() && base.size() > TailleBaseMax) Systeme::AfficherMessage(MessageCompactage());
  }
  // 28-31
  if (modeMySQL()) appelerOuverture(ops.fixFicDoubleODBC);
  p.FormCVPremPlan = true;
  // A bound operation takes precedence over the shared record; the value 1 ticks the single-page
  // box and any other clears it.
  const int pagination = ops.Pagination ? ops.Pagination() : p.vPagination;
  appelerOuverture(ui.pageUnique, pagination == 1);
  // Unconditional: whatever was set before, the option reads as unticked once the opening is done.
  decocher(QStringLiteral("UseGoogleAccount"));
  // Last, and only started here: its steps wait until the screens above are drawn and the
  // program is idle.
  if (!p.Terminer) appelerOuverture(ui.preparerPages);
  // What the processes owe the user since his last start: shown now, not minutes later.
  if (!p.Terminer && sansArgument) appelerOuverture(ui.alertesDues);
}

// The functions look the main window up at each call instead of keeping a pointer to it. When
// there is none, the step is skipped or takes a fallback, as DefinirEcranEnCours does by writing
// the number straight into the shared record.
Interface InterfaceProgramme() {
  Interface ui;
  auto fenetre = [] { return FenetrePrincipale::Instance(); };
  ui.amenerSplash = [] {
    if (Accueil *a = Accueil::Charger()) {
      PremierPlan::Montrer(a);
      if (a->isVisible()) a->raise();
    }
  };
  ui.infoSplash = [](const QString &t) { Accueil::DefinirInfo(t); };
  ui.fermerSplash = [] { Accueil::Decharger(); };
  ui.preparerFenetre = [fenetre] {
    FenetrePrincipale *f = fenetre();
    if (!f) return;
    if (QToolBar *b = f->barreOutils())
      b->setFixedHeight(Systeme::TwipsEnPixels(FenetrePrincipale::HauteurBande));
    if (QWidget *strip = Ecrans::Obtenir(QStringLiteral("FormBasDePage"))) strip->show();
  };
  ui.initModem = [] { Systeme::InitModem(); };
  ui.subNbProcAuto = [fenetre] {
    if (FenetrePrincipale *f = fenetre()) f->SubNbProcAuto();
  };
  ui.initIconesMenu = [fenetre](bool avecCV) {
    if (FenetrePrincipale *f = fenetre()) f->InitIconesMenu(avecCV);
  };
  ui.minimiserEtMontrer = [fenetre] {
    if (FenetrePrincipale *f = fenetre()) {
      f->showMinimized();
      principale().Visible = true;
    }
  };
  ui.ecrireLog = [](const QString &t) { FormBasDePage::EcrireLog(t); };
  // The main window is minimised while the first screens are made in it: nothing shows
  // through the cover while it fades in, and the start-up goes on meanwhile.
  ui.chargerVide = [] { FormVide::ChargerSansAttendre(); };
  ui.dechargerVide = [] { FormVide::Decharger(); };
  ui.definirEcranEnCours = [fenetre](const QString &n) {
    if (FenetrePrincipale *f = fenetre())
      f->DefinirEcranEnCours(n);
    else
      principale().EcranEnCours = n;
  };
  ui.ouvrir = [fenetre](const QString &nom) {
    if (FenetrePrincipale *f = fenetre())
      f->AmenerDevant(nom);
    else
      Ecrans::Obtenir(nom);
  };
  // Copies the function assigned just above, so it must stay after it: placed earlier it would
  // copy an empty one, and FormAccueil would not be brought to the front.
  ui.amenerDevant = ui.ouvrir;
  ui.feuilleVisible = [](const QString &nom) { return Systeme::FeuilleVisible(nom); };
  ui.masquer = [](const QString &nom) {
    if (QWidget *w = Ecrans::SiCharge(nom)) w->hide();
  };
  ui.largeurFenetre = [] {
    // The window is minimised at that moment: the width it takes once maximised.
    const QScreen *s = QGuiApplication::primaryScreen();
    // The available area leaves out taskbars and docks, as a maximised window does; without a
    // screen the width is 0.
    return s ? Systeme::PixelsEnTwips(s->availableGeometry().width()) : 0;
  };
  ui.maximiser = [fenetre] {
    if (FenetrePrincipale *f = fenetre()) f->showMaximized();
  };
  ui.laisserEvenements = [] { QApplication::processEvents(); };
  ui.infoSysteme = [](const QString &t) {
    if (FormBasDePage *b = FormBasDePage::Instance(); b && b->InfoSysteme)
      b->InfoSysteme->setText(t);
  };
  // The CV search window takes the box when it is made, at its first use.
  ui.pageUnique = [](bool coche) { FormFiltreCV::ChoisirPageUnique(coche); };
  ui.preparerPages = [] { PageWeb::PreparerMoteur(); };
  // Once the event loop has drawn the main window, in front of it.
  ui.alertesDues = [] {
    // A zero delay queues the call until control is back in the event loop, after Executer has
    // returned. With the application object as context, the call is dropped if that object is
    // destroyed first.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
      const auto &alertes = Modes::operations().AlertesProcessus;
      // Terminer is tested again because the quit flag may have been ticked since the call was
      // queued.
      if (alertes && !principale().Terminer) alertes();
    });
  };
  return ui;
}

}  // namespace Ouverture

namespace Shell {

// Registers how three screens are made and binds the opening; no screen is built here. It has to
// run before the opening, which asks for FormAccueil by name.
void LierOuverture() {
  Ecrans::Enregistrer(QStringLiteral("MenuSysteme"), [] { return new MenuSysteme; });
  Ecrans::Enregistrer(QStringLiteral("FormPopMenu"), [] { return new FormPopMenu; });
  Ecrans::Enregistrer(QStringLiteral("FormAccueil"), [] { return new FormAccueil; });
  Modes::operations().OuvrirCopieInteractive = [] {
    Ouverture::Executer(principale().Argument, Ouverture::InterfaceProgramme());
  };
}

}  // namespace Shell
