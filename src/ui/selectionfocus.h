#pragma once
// Pre-filled values are replaced by typing: a field whose text reads as a number, an amount,
// a percentage, a date or an hour selects its whole text when it gains the focus (by the
// keyboard, the mouse or the program), so that clicking into a quantity "1" and typing 3
// gives 3, not 13. Other texts (names, addresses, remarks) keep the cursor where the user put
// it. A list that takes typing is served as its line edit; a spin box always selects its
// value, a date or hour box its first section, and a separator typed there ("05/01/2027")
// passes to the next section. One filter on the application serves every screen.
#include <QString>

namespace SelectionAuFocus {

// Whether `texte` reads as such a value: "1", "0.00", "6 000,00 €", "19,6 %", "-3",
// "16/03/2026", "16/03/2026 14:30", "14:30", "2026-03-16". Digits grouped otherwise than by
// thousands (a telephone "04 78 12 34 56") are a text.
bool EstValeur(const QString &texte);

// Installs the filter on the running application (once; later calls do nothing).
void Installer();

}  // namespace SelectionAuFocus
