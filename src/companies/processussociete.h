#pragma once
// Rules of the card's processes panel, without a window: the explanation shown when the
// company has no process line (the processes defined in the base), what a double click on a
// line names (an event or a job offer), and the trigger number of a manual run.
#include <QString>
#include <optional>

namespace ProcessusSociete {

// The explanation's text and size (points): with processes defined, the heading, an empty
// line and one line per process ("- ", the trigger's label, a blank, its parameter) in the
// base's order, size 8; without, the question, size 12. `nbProcessus` is the count the
// program keeps. A failed read leaves the heading alone.
struct Explication {
  QString texte;
  int taillePoints = 12;
};
Explication ExpliquerProcessus(int nbProcessus);

// A line that names a job offer: it holds " - " and "Appel d'offre".
bool EstLigneOffre(const QString &ligne);
// The event number a line begins with (its leading digits), 0 when none.
qint64 NumeroEvenement(const QString &ligne);
// The offer's reference: after the first " : ", up to the next " - ".
QString ReferenceOffre(const QString &ligne);
// The offer of that reference, 0 when none (or when the base cannot be read: `ok` false).
qint64 OffreParReference(const QString &reference, bool *ok = nullptr);

// The trigger number typed for a manual run: a whole number of the trigger list, else none.
std::optional<int> DeclencheurManuel(const QString &reponse);

}  // namespace ProcessusSociete
