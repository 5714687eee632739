#pragma once
// The commands that act on the whole base rather than on one record (the purge, the rebuild of
// the word index, the clean-ups, the copies of attachments, the working copy, the unlocking):
// the right they need, the one line each writes in the activity journal, and the purge that
// both of its windows run. The settings window and the company screen grey or hide them with
// Permises(); each command checks it again where it is carried out. The "Auto" copy's own
// unattended steps do not go through here.
#include <QString>
#include <QStringList>
#include <functional>

#include "common/avis.h"

namespace CommandesBase {

// Right 11 ("Utilisateurs - Droits d'accès"): whether the current user may run them. Refused,
// `erreur` (if given) receives Fonctionnel::TexteSansDroits().
bool Permises(QString *erreur = nullptr);
// The refusal as a command's answer: not ok, with Fonctionnel::TexteSansDroits().
Systeme::Avis Refus();

// "1 ligne supprimée", "12 345 lignes supprimées" (French grouping) for `participe` "supprimée".
QString Lignes(qint64 n, const QString &participe);

// The one line of the activity journal for a command run: who and when (Systeme::Journaliser),
// the command's name and what it did ("Purger toute la base : 1 234 lignes supprimées").
void Journaliser(const QString &commande, const QString &resultat);

// The purge of `tables`, in this order, in one transaction (all or nothing), after the right
// is checked: `avant` is told each table before it is emptied. Writes the journal line under
// `commande` (its failure too). The rows deleted; a failure names its first cause and nothing
// was deleted.
Systeme::AvisValeur<qint64> Purger(const QString &commande, const QStringList &tables,
                                   const std::function<void(const QString &table)> &avant = {});

}  // namespace CommandesBase
