#pragma once
// The statistics screens of this folder in the screen registry: the dashboard and the
// campaign statistics.

namespace Tableau {

void EnregistrerEcrans();

}  // namespace Tableau
