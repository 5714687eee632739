#pragma once
// The template editor, the letter window and the mail composer in the screen registry.
namespace Courrier {
void EnregistrerEcrans();
}  // namespace Courrier
