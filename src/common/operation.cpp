/*
 * Keeps a list of pointers to the operations alive in the program, without owning them: the base
 * constructor adds an object and the destructor takes it out. The functions of RegistreOperations
 * read that list to find unbound operations or to unbind them by name.
 */
#include "common/operation.h"

#include <algorithm>
#include <cstring>

#include "common/journal.h"

namespace {

// Built on first use, so that operations of any library can register at static
// initialisation whatever the order of the libraries.
std::vector<OperationDeclaree *> &registre() {
  static std::vector<OperationDeclaree *> r;
  return r;
}

}  // namespace

namespace OperationsInternes {

void SignalerNonLiee(const char *nom, bool *dejaSignalee) {
  if (*dejaSignalee) return;
  *dejaSignalee = true;
  Systeme::LogError(QString::fromLatin1(nom), 0,
                    QStringLiteral("Opération non disponible dans cette copie du programme"));
}

}  // namespace OperationsInternes

OperationDeclaree::OperationDeclaree(const char *nom, const char *raison)
    : m_nom(nom), m_raison(raison) {
  // Only the address is kept here: the derived part is not built yet, so EstLiee and Delier cannot
  // be called at this point.
  registre().push_back(this);
}

OperationDeclaree::~OperationDeclaree() {
  std::vector<OperationDeclaree *> &r = registre();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

namespace RegistreOperations {

std::vector<OperationDeclaree *> Toutes() {
  return registre();
}

QStringList NonLiees() {
  QStringList noms;
  for (const OperationDeclaree *o : registre())
    if (!o->EstLiee() && !o->EstOptionnelle()) noms << QString::fromLatin1(o->Nom());
  noms.sort();
  return noms;
}

void DelierEspace(const char *prefixe) {
  // An empty prefix has length 0 and matches every name, so it unbinds all operations.
  const size_t n = std::strlen(prefixe);
  for (OperationDeclaree *o : registre())
    if (std::strncmp(o->Nom(), prefixe, n) == 0) o->Delier();
}

}  // namespace RegistreOperations
