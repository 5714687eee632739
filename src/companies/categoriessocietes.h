#pragma once
// Commands on a whole category of companies, without their window: the category pop-up menu
// (rename, give to a service, export, print), the deletion of a category's companies (to the
// trash, or for good from the trash) and the purge of the whole base.
//
// A category is the text of a node of the company tree: " N.C." stands for the companies
// without category (empty or null), "N C" for the category "N.C.". Deletion, export, prints and
// the service assignment keep to the companies the user may see (Visibilite); deletion
// and the print of the listed companies also keep to the list's condition
// (Principale.Filtre). Every value is bound.
#include <QList>
#include <QString>

#include "common/avis.h"
#include "common/filtre.h"
#include "data/categories.h"

namespace CategoriesSocietes {

// The stored trash category.
inline QString Corbeille() {
  return Categories::Corbeille();
}
// The node text is the trash (whatever its case).
bool EstCorbeille(const QString &noeud);
// "Categorie = ?" for a node text (" N.C." matches the empty and the null category).
Filtre ConditionCategorie(const QString &noeud);

// The list's condition (Principale.Filtre) as a condition on Societes alone: a condition
// naming the contact's function keeps the companies having such a contact.
Filtre ConditionListe(const Filtre &conditionListe);

// The companies of a category node that the current user may see: what every command of the
// category menu (rename, assign to a service, delete, print, export) touches.
Filtre SocietesVisibles(const QString &noeud);

// The statements of the menu's entries.
Filtre RequeteExport(const QString &noeud);
Filtre RequeteImpression(const QString &noeud);
Filtre RequeteImpressionToutes(const Filtre &conditionListe);
QString TitreImpression(const QString &noeud);  // "Sociétés de la catégorie " + node

// Every company of the category the user may see takes the name `nouveau` (whatever the
// list's condition). Number of rows changed, -1 on failure (`erreur`, if given, says why in
// French: the trash's name refused, the right refused, the base's reason).
int Renommer(const QString &noeud, const QString &nouveau, QString *erreur = nullptr);
// The owner of every company of the category the user may see becomes `reference` in upper
// case. Number of rows changed, -1 on failure.
int AffecterService(const QString &noeud, const QString &reference);

struct ResultatSuppression {
  bool ok = false;
  QString erreur;           // why it failed (nothing was changed)
  QList<qint64> societes;   // the companies moved or deleted
  bool definitive = false;  // deleted for good (the trash)
  QString bloc;             // the journal block of a definitive deletion
};
// The companies of the category that the list's condition selects and the user may see:
// moved to the trash, or, for the trash itself, deleted with their contacts, finance lines and
// events. One transaction: all or nothing. Nothing is journaled here (see Journaliser). Needs
// the right to delete (right 1): without it nothing changes and `erreur` is the refusal text.
ResultatSuppression Supprimer(const QString &noeud, const Filtre &conditionListe,
                              const QString &utilisateur);
// After a committed deletion: the journal block of a definitive one, the list caches dropped,
// the activity journal line. False, with the reason, when the block could not be written.
bool Journaliser(const QString &noeud, const ResultatSuppression &r, QString *erreur = nullptr);

// The purge of the whole base: companies, contacts, events, messages, campaigns, finance
// lines, candidates, offers, vocabulary and offer links, in one transaction, through the one
// purge of the whole base (CommandesBase::Purger: right 11, the journal line); the company and
// candidate list caches dropped after it. Its message tells the rows deleted; a failure names
// its cause and nothing was removed.
Systeme::Avis PurgerBase();

}  // namespace CategoriesSocietes
