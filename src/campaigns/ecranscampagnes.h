#pragma once
// The screens of the campaign folder, registered in the screen registry at start-up.
namespace Campagnes {
void EnregistrerEcrans();
}  // namespace Campagnes
