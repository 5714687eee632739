#pragma once
// Saved candidate searches: the criteria of the search window kept under a name as an open
// offer ("FLT-" and its number) of the company "FILTRES PERSONNALISES", their criteria as
// key lines in the offer's original text. The one writer and the one reader of that text
// (the search window restores it, and so does the offer matching of the candidate screen).
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "candidates/formfiltrecvregles.h"

namespace RecherchesEnregistrees {

// The holder company and the reference prefix of a saved search.
QString SocieteTitulaire();  // "FILTRES PERSONNALISES"
QString PrefixeReference();  // "FLT-"
// Whether an offer reference names a saved search.
bool EstRechercheEnregistree(const QString &referenceAO);

// The name the save proposes: the first 30 characters of the keywords.
QString NomPropose(const QString &competences);

// The criteria text: one "key:value" line per field filled, each followed by CR LF.
QString Ecrire(const ReglesFiltreCV::Valeurs &v);

// What a criteria text restores.
struct Lecture {
  QList<QPair<QString, QString>> champs;  // text fields in line order
  bool strict = true;
  bool nEstPas = false;          // "N'est pas" (else "Est rattaché")
  bool condEt = false;           // "ET" (else "OU")
  QList<int> niveaux;            // boxes 1 to 5 to tick
  QList<int> statuts, secteurs;  // positions to select
  QStringList refuses;           // "Champ:x" lines whose column or operator is not in the lists
};
// A line carries the key written before its first ":"; the rest is the value.
Lecture Lire(const QString &texte);
// The reading applied to a reset window: fields in line order (a postal code empties the
// departments before it), then the boxes and the lines chosen by position.
void Appliquer(const Lecture &l, ReglesFiltreCV::Valeurs &v);

// The save: the holder company (with its contact and its event) created when missing, then
// the offer row of that name under it written anew or added, in one transaction.
struct Enregistrement {
  bool ok = false;
  qint64 numAO = 0;
  qint64 numSociete = 0;
  bool societeCreee = false;
};
Enregistrement Enregistrer(const QString &nom, const QString &texteCriteres,
                           const QString &utilisateur);

}  // namespace RecherchesEnregistrees
