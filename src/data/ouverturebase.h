#pragma once
// The opening of the shared handle as a step of the program's start (and of a switch to another
// base), with what it has to tell the user. Fonctionnel::OuvrirBase() opens on the same rules at
// the first query when nobody called this, but shows nothing: its messages go to the error log.
#include <QSqlDatabase>

#include "common/avis.h"
#include "common/operation.h"

namespace Fonctionnel {

// Opens the shared handle (the rules of OuvrirBase, base.h) and returns it with the outcome:
// ok when it is open, and the last sentence of the opening for the window to show: the refusal
// of a local base another computer holds (PostesBase::MessageRefus, quit flag ticked), the base
// that cannot be read (quit flag ticked), the read-only fallback, the MySQL server that does not
// answer. A sentence followed by another step goes through `annonce` first ("Un problème est
// survenu lors de l'ouverture de la base de données : ..." before the offer of the local base;
// the MySQL failure before the local base that stands in). `baseLocale` asks "Souhaitez-vous
// vous connecter à la base locale ?" (none answers no: the quit flag is ticked).
Systeme::AvisValeur<QSqlDatabase> DemarrerBase(const Systeme::Question &baseLocale,
                                               const Systeme::Annonce &annonce);

// What an opening at a later query asks and tells (the shared handle lost, or closed, and
// opened again while the program runs): the shell binds them to the message box. Unbound (a
// tool, a test), the sentences go to the error log and the question answers no.
extern Operation<bool(const QString &texte)> QuestionOuvertureTardive;
extern Operation<void(const QString &texte)> AnnonceOuvertureTardive;

}  // namespace Fonctionnel
