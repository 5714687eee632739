#pragma once
// What the shell binds into the lower layers at start-up.

namespace Shell {

// Makes Systeme::AfficherMessage show the program's message window (FormMsgBox).
// main() calls it once the QApplication exists.
void LierMessage();
// Undoes LierMessage (tests, program end).
void DelierMessage();

// The whole start-up binding list, as main() runs it once the QApplication exists: the
// message window, the opening of the interactive copy and LierOperations. After it every
// operation of the registry (common/operation.h) is bound but those declared optional.
void LierDemarrage();

// The start-up binding list: ties every operation that a lower folder declares
// (common/operation.h, Modes::operations(), Ouverture::operations(), LiensFenetre) to the
// folder that provides it, and registers the screens of every folder in the registry.
// main() calls it once the QApplication exists; each new provider adds its lines there.
void LierOperations();
// The automatic processes' part of that list (called by LierOperations).
void LierProcessus();
// The integration of received mail's part of that list (called by LierOperations).
void LierCourrierRecu();

}  // namespace Shell
