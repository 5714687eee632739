#pragma once
// The views the event operations bring up to date, reached by name through the screen
// registry (not part of the folder's API; the list of what each screen offers is in
// modevenements.h). None of these loads a screen; a refresh that fails is passed over.
#include <QDate>
#include <QString>

class QWidget;

namespace ModEvenements::Vues {

// The loaded screen `nom`, or nullptr.
QWidget *chargee(const QString &nom);

// The company screen's name in the registry.
const QString &ecranSocietes();

// The company screen's property Num (0 when that screen is not loaded or shows none).
qint64 numFicheSociete();
// The company card shows company `numSoc`.
bool ficheSociete(qint64 numSoc);
void initSuivi();
// Company `numSoc` leaves the company screen's set of companies with a pending action.
void supprAlerte(qint64 numSoc);

// The day view, the action list and the agenda, each when shown.
void jourCalendrier(const QString &dateTexte);  // only when its day Dt is that day (empty: any)
void listeJour(const QDate &jour);              // ActualiserJour, or ActualiserTout when invalid
void listeTout();
void listeTaches2030();
void agenda(qint64 num);

// The candidate screen, when shown on the candidate of company row `numSoc`: its follow-up
// shown again and, when `texte` is given, the sentence noted in its fourth free field.
void candidat(qint64 numSoc, const QString &texte = QString());

}  // namespace ModEvenements::Vues
