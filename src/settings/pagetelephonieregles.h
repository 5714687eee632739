#pragma once
// The telephony page (section 5) without its widgets: the four dialling methods kept
// exclusive, the boxes that depend on caller identification, and the two tests. The modem is
// the program's serial line (shared with the caller identification of the main window),
// reached through the line bound at start-up; the tests never make the window wait: each
// command and pause is a timed step.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/avis.h"
#include "common/operation.h"
#include "settings/reglesparametres.h"

namespace PageTelephonie {

// The dialling methods, in the order of the page.
const QStringList &Methodes();
// A method box clicked: when it is ticked, the three others are unticked.
void ChoisirMethode(ReglesParametres::Page &p, const QString &cle);
// PresentationNumero ticked: MajTel and CreerTel enabled and ticked; unticked: both greyed
// with their ticks kept. InformerTel enabled exactly when it is ticked. `clic` false only
// sets what is greyed (the page as it opens).
void PresentationNumero(ReglesParametres::Page &p, bool clic = true);

// The modem line, bound at start-up (one member at a time).
struct Ligne {
  // On that port, unless open; false: failed.
  Operation<bool(const QString &portCOM)> ouvrir{"PageTelephonie::ouvrir"};
  Operation<bool()> estOuvert{"PageTelephonie::estOuvert"};
  Operation<void()> fermer{"PageTelephonie::fermer"};
  // Sends an AT command; fin(true) when "OK" came back (about 200 ms at most).
  Operation<void(const QString &commande, std::function<void(bool)> fin)> commande{
      "PageTelephonie::commande"};
};
Ligne &ligne();

// The caller-identification commands tried in turn.
const QStringList &CommandesIdentification();
// The pause after a refused command, and the one before the dialler (ms; tests shorten them).
int &PauseCommandeMs();
int &PauseNumeroteurMs();

// "Tester les paramètres" / "Tester la ligne": ATZ, then the identification commands; `fin`
// gets the messages (not once `contexte` is gone), then each is told through `annonce` (also
// when the page has closed meanwhile). The port is left open. Not started (false) while a test
// runs.
bool TesterModem(const QString &portCOM, QObject *contexte, std::function<void(QStringList)> fin,
                 Systeme::Annonce annonce);
// The dialler test: the port closed, then the message that no dialler could be started (this
// system has none of its own; calls go through the dialling methods), told through `annonce`
// before `fin` gets it.
bool TesterNumeroteur(QObject *contexte, std::function<void(QString)> fin,
                      Systeme::Annonce annonce);
bool TestEnCours();

}  // namespace PageTelephonie
