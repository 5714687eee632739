#pragma once
// The previous version's data as the tests see it: a small Tamsrow.mde written with the Jet
// writer, and the folders beside it (Param, ModèlesMails, attachments, photos), made on
// "Windows": folder and file names in other letter cases than the program asks for.
#include <QString>

#include "ecriturejet.h"

namespace BaseAncienne {

// The tables of the small base: CV (accented column names, nulls, dates, memos, one person
// twice), Societes, AppelOffres, Contrat.
QList<Jet::Table> Tables();
// A CV table of `nombre` generated candidates, with their journals and section texts.
Jet::Table CandidatsGeneres(int nombre);

// The key the tests scramble the settings file with.
inline const char *const Cle = "2718";
// A settings line scrambled with `cle` (the reverse of the program's unscrambling).
QByteArray Brouiller(const QByteArray &ligne, const QByteArray &cle);

// Writes Tamsrow.mde with `tables` into `dossier` and the folders beside it; returns the
// base file's path, "" when it could not be written.
QString Ecrire(const QString &dossier, const QList<Jet::Table> &tables);

}  // namespace BaseAncienne
