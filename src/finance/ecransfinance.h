#pragma once
// The finance folder's screens in the registry.
namespace Finance {

// Registers FormDetailFinance.
void EnregistrerEcrans();

}  // namespace Finance
