#pragma once
// The vCard text the program writes: one contact's card, and every contact of a category in
// one file. UTF-8, CR LF line ends, "VERSION:3.0" after BEGIN and "N:" before "FN:", and
// backslash, ",", ";" and line breaks escaped in values, so that phones and address books
// take it.
#include <QList>
#include <QString>
#include <QVariantMap>

#include "common/filtre.h"

namespace VCard {

// The columns a card is made of (keys of `ligne` below, as the queries name them):
// Proprietaire, Adresse1, Adresse2, CP, Ville, RaisonSociale, Nom, Prenom, Telephone (the
// contact's), Mobile, Pays, work (the company's telephone), Email, Fonction, Categorie.
QString Colonnes();

// A value escaped for a vCard line.
QString Echapper(const QString &valeur);

// One card, every line CR LF ended. `categorie`: the form of the category export (a
// "TEL;HOME:" line only for a mobile number, both numbers in the export form "01 23 45 67 89");
// otherwise the contact's form (a "TEL;HOME:" line always, the numbers as stored).
QString Carte(const QVariantMap &ligne, bool categorie);

// The contacts of a category node (" N.C.": no category) with a name and a telephone or a
// mobile number, of the companies the user may see, in a stable order.
Filtre RequeteCategorie(const QString &noeud);
// Their cards, one after the other; `nombre` receives how many. An export: right 5 ("Export des
// données"), refused with nothing written and the refusal text in `erreur` (if given). Other
// users' private companies ("Contacts PRIVES") are left out whatever the restriction rights.
QString TexteCategorie(const QString &noeud, int *nombre = nullptr, QString *erreur = nullptr);
// The file name offered for a category: its blanks made "-", ".vcf", cleaned as a file name.
QString NomFichierCategorie(const QString &noeud);

// Writes `texte` to `chemin` as it is; false, with the reason, when it cannot.
bool Ecrire(const QString &chemin, const QString &texte, QString *erreur = nullptr);

}  // namespace VCard
