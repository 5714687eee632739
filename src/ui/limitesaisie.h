#pragma once
// A field of a card whose column holds at most so many characters refuses, as it is typed or
// pasted, a text longer than that: the field keeps what it held and the user is told at once
// which zone and what was not taken (ControleSaisie::MessageTropLong), rather than at the save,
// where the text would be cut. A text already longer (read from an older base) may be
// shortened. Every card applies it to its fields with their columns' widths (Schema::largeur).
#include <QString>

class QLineEdit;

namespace LimiteSaisie {

// `champ` refuses a text of more than `largeur` characters (nothing for 0); `libelle` names
// the zone in the message.
void Limiter(QLineEdit *champ, int largeur, const QString &libelle);

}  // namespace LimiteSaisie
