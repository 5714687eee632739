#pragma once
// The candidate tree of the job-offer card, without a window: the configured categories in
// the setting's order (empty ones included), then the categories only links name, each
// candidate once under the category of his newest link; and the rules of the card's group
// actions (the group of a category as a condition, the card stepping aside).
#include <QList>
#include <QString>
#include <QStringList>

#include "common/filtre.h"

namespace CandidatsAO {

struct Candidat {
  qint64 num = 0;
  QString texte;  // "Nom Prenom - Fonction"
};
struct Categorie {
  QString nom;
  bool configuree = false;  // named by the groups setting (blue), else named by a link only
  QList<Candidat> candidats;
};
struct Arbre {
  QStringList menu;  // captions of the "Catégorie de rattachement" items, in order
  QList<Categorie> categories;
};
// The tree of offer `numAO` (none for 0 or less: the configured categories alone).
Arbre Construire(qint64 numAO, const QString &listeGroupes);

// The candidates of a category as a candidate-list condition ("Num IN (...)").
Filtre FiltreGroupe(const QList<qint64> &numeros);
// The same group as the owner companies of the candidates (campaign recipients).
Filtre FiltreSocietesGroupe(const QList<qint64> &numeros);
// The candidates whose follow-up names the offer's reference.
Filtre FiltreSuiviReference(const QString &reference);

// Positions in twips. Near: the card's left edge less than 5000 from the main window's.
bool Proche(int gaucheCarte, int gaucheFenetre);
// Overlap: the card's left edge strictly inside the main window's width.
bool Chevauche(int gaucheCarte, int gaucheFenetre, int largeurFenetre);

}  // namespace CandidatsAO
