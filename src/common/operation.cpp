#include "common/operation.h"

#include "common/journal.h"

namespace OperationsInternes {

void SignalerNonLiee(const char *nom, bool *dejaSignalee) {
  if (*dejaSignalee) return;
  *dejaSignalee = true;
  Systeme::LogError(QString::fromLatin1(nom), 0,
                    QStringLiteral("Opération non disponible dans cette copie du programme"));
}

}  // namespace OperationsInternes
