#pragma once
// The screens of this folder for publication and browsing: FormNewWeb, FormPublicationAO
// and FormAffectation, registered at start-up.
namespace Publication {
void EnregistrerEcrans();
}  // namespace Publication
