#pragma once
// The web searches of the candidate screen bound to its trees and card.
namespace Shell {
void LierRechercheWeb();
}
