#pragma once
// The window of a question with buttons of its own (Systeme::DemanderParmi): the text with
// one button per choice, over the window the user works in. Bound by the shell to
// Systeme::AfficheurBoutons.
#include <QString>
#include <QStringList>

class QMessageBox;

namespace QuestionBoutons {

// Shows the question and waits (events keep running); the number of the button clicked, from
// 1, or 0 when the box was closed otherwise.
int Afficher(const QString &texte, const QStringList &boutons);

// The box while it is shown (tests and the journeys answer it), else nullptr. Its buttons are
// named "Choix1", "Choix2"...
QMessageBox *BoiteOuverte();

}  // namespace QuestionBoutons
