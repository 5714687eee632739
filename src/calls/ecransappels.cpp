/*
 * Defines the operations through which the call windows reach the shell, and gives the screen
 * registry a way to create each of those windows.
 */
#include "calls/ecransappels.h"

#include "calls/formappeltel.h"
#include "calls/formenvoisms.h"
#include "calls/formtchat.h"
#include "common/ecrans.h"

namespace Appels {

Operation<bool(const QString &)> ComposerNumero("Appels::ComposerNumero", false);
Operation<bool()> Raccrocher("Appels::Raccrocher", false);
Operation<QString(const QString &, const QString &, const QTime &, const QString &)> EcrireJournal(
    "Appels::EcrireJournal");

QString EcranSocietes() {
  return QStringLiteral("FormProspect");
}

void EnregistrerEcrans() {
  // The registry receives factories, not windows: nothing is built until it calls one, and the new
  // window has no parent.
  Ecrans::Enregistrer(QStringLiteral("FormAppelTel"), [] { return new FormAppelTel; });
  Ecrans::Enregistrer(QStringLiteral("FormEnvoiSMS"), [] { return new FormEnvoiSMS; });
  Ecrans::Enregistrer(QStringLiteral("FormTchat"), [] { return new FormTchat; });
}

}  // namespace Appels
