#pragma once
// Rules of the card's links panel and of the first custom field's value list, without a
// window: which shared links apply to a company, the address a link gives for it, which web
// addresses may be opened, and the activity list (French activity divisions, or the custom
// list listeFree1.txt) with what picking an entry writes.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "companies/reglesfiche.h"

namespace LiensFiche {

// --- links ------------------------------------------------------------------------------
struct Lien {
  QString titre, adresse;
};
// Whether a link's address applies to the company (its fields by column name): never a
// contact's link ("#nom#"); else one of its placeholders (in any case) names a filled field.
bool LienApplicable(const QString &adresse, const ReglesFiche::Champs &societe);
// The shared links that apply to the company, in the base's order. `ok` false when the
// table could not be read (the links read so far are kept).
QList<Lien> LiensSociete(const ReglesFiche::Champs &societe, bool *ok = nullptr);
// The company name as one query word: trimmed, lower case, URL-encoded (é is %E9, a blank +).
QString EncoderNom(const QString &raisonSociale);
// The address of a link for the company: its placeholders replaced, blanks made "+".
QString AdresseLien(const QString &adresse, const ReglesFiche::Champs &societe);

// Where addresses open while the program has no web screen (the desktop's browser; tests
// put a recorder in its place). Returns whether it opened.
using Ouvreur = std::function<bool(const QUrl &)>;
void DefinirOuvreur(Ouvreur o);
// Opens `adresse` in the web screen when the program has one, else through the opener.
bool OuvrirAdresse(const QUrl &adresse);

// --- the value list of the first custom field -----------------------------------------
// At this size or above the list is the activity list, below it a custom list.
constexpr int TailleListeActivites = 99;
// The 99 French activity divisions: "10\tIndustries alimentaires"; free codes "Réservé".
const QStringList &ListeActivites();
// PJ/listeFree1.txt of the base folder.
QString FichierListePerso();
// Its non-empty lines (UTF-8, else Windows-1252); empty when the file is missing.
QStringList LireListePerso();

struct Choix {
  QString free1;  // the value for the first custom field
  QString ape;    // the new activity code, or a null text to leave it
};
// What picking `item` writes, the list holding `taille` entries, the activity code being `ape`.
Choix Choisir(const QString &item, int taille, const QString &ape);

}  // namespace LiensFiche
