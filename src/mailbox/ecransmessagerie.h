#pragma once
// The mailbox folder's screens in the registry.
namespace Messagerie {

// Registers FormMessagerie.
void EnregistrerEcrans();

}  // namespace Messagerie
