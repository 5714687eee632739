/*
 * Defines the operations that link automatic processes to the alert window, along with the answer
 * string they share and the fixed texts they display.
 */
#include "data/alerteprocessus.h"

Operation<void(const QString &, const QString &, const QStringList &)>
    ModProcessus::OuvrirAlerteProcessus("ModProcessus::OuvrirAlerteProcessus");
Operation<void(int, const QString &)> ModProcessus::RemplacerTacheAlerte(
    "ModProcessus::RemplacerTacheAlerte");
// With no window bound, the "N" given here makes a process that needs confirmation stop instead of
// running unconfirmed.
Operation<QString()> ModProcessus::AttendreReponseProcess("ModProcessus::AttendreReponseProcess",
                                                          QStringLiteral("N"));
Operation<void()> ModProcessus::FermerAlerteProcessus("ModProcessus::FermerAlerteProcessus");
Operation<void()> ModProcessus::TerminerAlerteProcessus("ModProcessus::TerminerAlerteProcessus");

namespace ModProcessus {

// The string is built on the first call, so start-up order between source files does not matter; a
// write through the returned reference changes the answer for every caller.
QString &ReponseProcess() {
  static QString reponse;
  return reponse;
}

QString EnteteAlerteProcessus(bool confirmation) {
  return confirmation ? QStringLiteral("Processus automatique soumis à confirmation")
                      : QStringLiteral("Processus automatique");
}

QString TacheRealisee() {
  return QStringLiteral(" Planification/exécution réalisée. ");
}

}  // namespace ModProcessus
