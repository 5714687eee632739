#pragma once
// What the card's lower panels share: the tabs that need a company shown, the panel shown
// among the four of the same place, the marker under the tab buttons, the fixed-pitch font
// of their lists and the look of their titles and links.
#include <QFont>
#include <QString>

class EtiquetteFiche;
class FicheSociete;
class FormProspect;
class QLabel;
class QWidget;

namespace PanneauxFiche {

// True when the card shows a company. Otherwise tells the user: "Veuillez sélectionner un
// contact" when the company tree holds a node, else the home screen comes to the front with
// the empty-base message.
bool SocieteMontree(FormProspect *ecran);
// A panel opens for a company: the home screen goes.
void FermerAccueil();
// Shows `panneau` (one of the four lower panels, or none) and hides the others.
void Montrer(FicheSociete *carte, QWidget *panneau);
// Puts the tab marker 15 twips left of tab button `bouton`.
void Marquer(FicheSociete *carte, QWidget *bouton);

// The lists' fixed-pitch font.
QFont PoliceFixe();
// A panel's title strip and a clickable link label.
QLabel *Titre(QWidget *parent, const QString &texte);
EtiquetteFiche *Lien(QWidget *parent, const char *nom, const QString &texte);

}  // namespace PanneauxFiche
