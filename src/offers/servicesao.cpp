/*
 * Gives the offer screens two fixed names and defines the three Operation objects declared in the
 * header, each built with its own qualified name as text.
 */
#include "offers/servicesao.h"

namespace ServicesAO {

QString EcranSocietes() {
  return QStringLiteral("FormProspect");
}

QString ModelePropositionCV() {
  return QStringLiteral("Prospect - Proposition de CV");
}

Operation<void(qint64, const QString &)> ProposerCourrierGroupe(
    "ServicesAO::ProposerCourrierGroupe");
Operation<void(const QString &, const QString &, const QString &)> RechercherOffresWeb(
    "ServicesAO::RechercherOffresWeb");
Operation<void(const QString &)> AfficherOffreWeb("ServicesAO::AfficherOffreWeb");

}  // namespace ServicesAO
