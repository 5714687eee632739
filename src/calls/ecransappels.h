#pragma once
// The call window FormAppelTel, the SMS window FormEnvoiSMS and the chat window FormTchat in
// the screen registry, and what they need of the shell: the dialling path, the modem line
// and the users' message log writer of the status strip.
#include <QString>
#include <QTime>

#include "common/operation.h"

namespace Appels {

// The registry's name of the company screen, whose card the call window reads and files on.
QString EcranSocietes();

// Registers the three windows (called once by the shell's start-up binding list).
void EnregistrerEcrans();

// Dials `numero` through the path ticked in the telephony settings; false when nothing was
// launched (the dialling service has told the user why).
extern Operation<bool(const QString &numero)> ComposerNumero;
// Hangs the modem line up: closes its serial port. False when the port was not open.
extern Operation<bool()> Raccrocher;
// Appends one message to the users' message log `chemin` as the status strip does ("hh:mm",
// the initials, " : ", the text); the line written, empty when the file could not be written.
extern Operation<QString(const QString &chemin, const QString &texte, const QTime &heure,
                         const QString &initiales)>
    EcrireJournal;

}  // namespace Appels
