#pragma once
// Labels and codes of the recruitment side: the place label of a postal code, the two
// business sectors of a text, the education level a text mentions, country codes.
#include <QString>
#include <QStringList>

namespace Fonctionnel {

// "ILE-DE-FRANCE (75001)" for a French (or country-less) code, "BE (BELGIUM )" for a
// foreign country, "" when nothing matches.
QString LibelleCP(const QString &cp, const QString &codePays);

// "first;second;share1;share2" from the sector referential, or "" (text of 200 characters
// or fewer, no word found, database unavailable). A better sector pushes the former best
// down to second place.
QString DetecterSecteur(const QString &texte);

// Years of higher education after the baccalaureate that the text mentions: 0, 2, 3, 4
// or 5; the highest level found wins.
int DetecterNiveau(const QString &texte);

// Two-letter code of a country named in English, French or by a known alias (compared
// without case); the argument unchanged when no name matches.
QString CodePays(const QString &pays);

namespace Listes {
// The shipped region list (name padded to 30 characters, then department codes) and the
// country label list ("BE - Belgium "), loaded once from share/cvanalysis.
const QStringList &Regions();
const QStringList &LibPays();
}  // namespace Listes

}  // namespace Fonctionnel
