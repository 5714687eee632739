#pragma once
// The internet links page of the settings window, without its widgets: the rows of Liens
// (a title in search-key form and an address holding merge codes between "#" signs), listed,
// saved and deleted with bound values.
#include <QString>
#include <QStringList>

#include "common/avis.h"

namespace ReglesLiens {

// The help text of the page: the merge codes the cards replace.
QString TexteInfoLiens();

// One line of the list: the title, three tabs, the address.
QString LigneLien(const QString &titre, const QString &lien);
// The title and the address of a list line (the text before the first tab, and the text
// three characters after it).
QString TitreDeLigne(const QString &ligne);
QString LienDeLigne(const QString &ligne);

// Every row in the order of the base; `ok` false when the table could not be read.
QStringList ChargerLiens(bool *ok = nullptr);

enum class Resultat { Incomplet, Enregistre, Echec };
// Saves the link: "Veuillez saisir titre et lien" when either is empty; otherwise the row of
// the title's search key takes the address cut to 250 characters (a new row when none). A
// refusal or failure comes with its message.
Systeme::AvisValeur<Resultat> ValiderLien(const QString &titre, const QString &lien);
// Deletes the rows whose title equals `titre` as typed (its search key is not computed).
// The number of rows deleted, -1 when the statement failed.
int SupprimerLien(const QString &titre);

}  // namespace ReglesLiens
