#pragma once
// The user's rights as the icon bar and the status strip test them.
namespace Shell {

// Right n (from 0) of the rights string principale().Droits: items separated by ";",
// "1" granted. An empty string means every right and is first set to 21 items "1"; a
// position beyond the last item is refused.
bool Droit(int n);

}  // namespace Shell
