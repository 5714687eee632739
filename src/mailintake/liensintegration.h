#pragma once
// What the integration of received mail asks of folders of its own layer, bound at start-up by
// the shell (shell/liaisons.cpp): the company tree's mark of a company that received mail, and
// the telephony's lookup of the contact owning a number.
#include <QString>

#include "common/operation.h"

namespace CourrierRecu {

// The company screen's AjoutAlerte: company `numSoc` has newly received mail (any number accepted).
extern Operation<void(qint64 numSoc)> AjoutAlerte;
// ModTelephone.ChercherContactParTel: "<NumSoc> <Nom> <Prenom>", "<NumSoc> No intra-entreprise",
// "Inconnu <numéro>", or the empty text for a number too short to look up.
extern Operation<QString(const QString &numero)> ChercherContactParTel;

}  // namespace CourrierRecu
