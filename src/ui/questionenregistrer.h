#pragma once
// The window of the question a window asks when the user closes it with unsaved changes:
// the text with "Oui", "Non" and "Annuler", over the window the user works in. Bound by the
// shell to Systeme::AfficheurChoix; screens call Systeme::DemanderEnregistrement.
#include <QString>

class QMessageBox;

namespace QuestionEnregistrer {

// Shows the question and waits (events keep running); 1 "Oui", 2 "Non", 3 "Annuler" or the
// box closed without a button.
int Afficher(const QString &texte);

// The box while it is shown (tests and the journey answer it), else nullptr.
QMessageBox *BoiteOuverte();

}  // namespace QuestionEnregistrer
