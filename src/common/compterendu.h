#pragma once
// The account of an unattended run ("Auto"): each step notes what it found or why it failed,
// so that whoever started the run can tell what it did. Outside a run (the interactive copy)
// nothing is kept and the notes cost nothing.
#include <QString>
#include <QStringList>
#include <functional>

namespace CompteRendu {

// Starts a run's account: earlier notes are forgotten. `sortie`, when given, receives each
// line as it is noted (the "Auto" copy prints it and writes it to the activity journal).
void Ouvrir(std::function<void(const QString &ligne)> sortie = {});
// Ends the account (notes stay readable until the next Ouvrir).
void Fermer();
bool Ouvert();

// A step's heading, written as given; a step's finding ("4 e-mails examinés, 3 enregistrés")
// and a step's failure with its reason, written under it (indented; a failure begins with
// "Échec : "). Each does nothing while no account is open.
void Etape(const QString &titre);
void Noter(const QString &constat);
void Echec(const QString &raison);

// What was noted, in order, and how many failures.
QStringList Lignes();
int Echecs();

}  // namespace CompteRendu
