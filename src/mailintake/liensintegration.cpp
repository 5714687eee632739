/*
 * Holds the one definition of each operation object declared extern in the header.
 */
#include "mailintake/liensintegration.h"

Operation<void(qint64)> CourrierRecu::AjoutAlerte("CourrierRecu::AjoutAlerte");
Operation<QString(const QString &)> CourrierRecu::ChercherContactParTel(
    "CourrierRecu::ChercherContactParTel");
