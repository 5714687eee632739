#pragma once
// Names that come from outside (attachment names of received mails, subjects, document
// names) made into file names: FileNValide keeps one fixed class of characters and drops the
// rest, the way stored documents have always been named; CheminPropre then places the name in
// its folder through Plateforme::CheminDansDossier (no separator, no "..", never empty, a length
// limit, always inside the folder), which every caller that writes such a file goes through.
#include <QString>

namespace NomsFichiers {

// The characters of `texte` that belong to the class (ASCII letters and digits, the 29 accented
// lower-case letters áàâäãåçéèêëíìîïñóòôöõúùûüýÿæœ and their capitals, and @ ° . _ ' ( ) ] { }
// - and the blank), in order; then every run of three blanks made one blank, then every run of
// two blanks made one blank (each in one pass from the left). Not trimmed; may be empty.
QString FileNValide(const QString &texte);

// Whether one character belongs to the class above.
bool CaractereValide(QChar c);

// `dossier`/the name: FileNValide of `nom`, trimmed, made safe by Plateforme::CheminDansDossier.
QString CheminPropre(const QString &dossier, const QString &nom);

}  // namespace NomsFichiers
