#pragma once
// The main window's one-second timer and the program's exit.
//
// Minuterie holds what a tick does; the main window owns a QTimer that calls Tick() every
// 1,000 ms. Everything it touches goes through Actions, so tests drive it tick by tick with
// their own. The program never ends from a close: closing ticks the quit flag, and the next
// tick ends the process.
#include <QDateTime>
#include <QString>
#include <functional>

#include "common/filtre.h"

class QCloseEvent;
class QWidget;

class Minuterie {
 public:
  struct Actions {
    std::function<bool()> copieCommande;  // started with a mode argument
    std::function<void()> masquerFenetre;
    std::function<void()> quitter;  // ends the process's event loop
    std::function<bool(const QString &nom)> feuilleVisible;
    std::function<QString()> infoSysteme;  // the status line's text
    std::function<void(const QString &texte)> afficherInfo;
    std::function<bool()> cheminLocal;     // the base folder is on a local disk
    std::function<void()> afficherAlerte;  // the alert scan
    // The processes' alerts owed to the user alone, where the scan does not run.
    std::function<void()> alertesProcessus;
    std::function<int()> nbCopies;           // copies of this user and base
    std::function<bool()> lancerAuto;        // starts the hidden "Auto" copy
    std::function<void()> lireAppelEntrant;  // modem poll
    std::function<void()> fermerMessage;     // abandons a waiting question
    // A box or dialog is waiting for the user's answer (a modal window is shown).
    std::function<bool()> questionOuverte;
    std::function<QString()> fichierSignal;  // integrationZel5.txt
    std::function<void(const Filtre &filtre)> rechargerListeCV;
    // A look at the journal of other users' changes (data/changements.h), every
    // Changements::kPeriodeTicks ticks of an interactive copy.
    std::function<void()> releverChangements;
  };
  // The program's own: the main window `fenetre`, the registered operations, the modem.
  static Actions ActionsProgramme(QWidget *fenetre);

  explicit Minuterie(Actions actions);

  // What the last tick did (tests). Attente: the start-up ended the program on a box that
  // waits for the user's answer; the program ends once it is answered.
  enum class Resultat { Fin, Commande, Scan, Normal, Attente };
  Resultat Tick();

  int compteur() const { return m_compteur; }
  void reinitialiser() { m_compteur = 0; }
  // Scan period: (number of users listed) x 100 + 500 ticks.
  static int Seuil(int nombreUtilisateurs);

  // Whether a signal file written at `ecrit` asks for a candidate refresh at `maintenant`:
  // it was written within the last ten minutes (full date and time compared).
  static bool SignalRecent(const QDateTime &ecrit, const QDateTime &maintenant);

  // Network file systems, where the alert scan does not run from the timer.
  static bool SystemeFichiersReseau(const QString &type);

 private:
  bool visible(const QString &nom) const;
  void scan();
  void rafraichirCV();

  Actions m_a;
  int m_compteur = 0;
  int m_ticksChangements = 0;
  int m_ticksSansBande = 0;  // watchdog: ticks in a row without the status strip
};

namespace Sortie {

struct Actions {
  std::function<bool()> copieCommande;
  // Lets every open editing window save or ask (common/editions.h); false keeps the program.
  std::function<bool()> conclureEditions;
  std::function<bool()> sauverParametres;
  std::function<void(const QString &nom)> fermerEcran;
  std::function<void()> masquerFenetre;
  std::function<void()> fermerBase;
  std::function<void()> supprimerFichierDSN;
};
Actions ActionsProgramme(QWidget *fenetre);

// A request to close the main window. The first one lets every editing window save or ask
// first (an "Annuler" there cancels the close and the program goes on), then saves the
// settings (interactive copy), ticks the quit flag, cancels the close and hides the window;
// the next tick ends the program. One that comes while the flag is already ticked closes the
// remaining screens and lets the window close. Returns true when the close is let through.
bool Fermer(const Actions &a);
// The main window's own close event, with the program's actions.
void Fermer(QCloseEvent *evenement, QWidget *fenetre);
// The end of the main window: remaining screens and the shared base.
void Terminer(const Actions &a);

}  // namespace Sortie
