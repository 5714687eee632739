#pragma once
// The program file this program starts its own copies from (the hidden "Auto" copy, a new
// window): the program folder's "tamsrow", else the running file. A program file that runs the
// program otherwise (the tests' build of it, whose copies must be that build too) names itself
// with FixerProgrammeCopies before the program starts.
#include <QString>

namespace Plateforme {

QString ProgrammeCopies();
void FixerProgrammeCopies(const QString &fichier);
// The program file named with FixerProgrammeCopies; empty when none was.
QString ProgrammeCopiesFixe();

}  // namespace Plateforme
