#pragma once
// The template editor and the letter window in the screen registry.
namespace Courrier {
void EnregistrerEcrans();
}  // namespace Courrier
