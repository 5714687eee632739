#pragma once
// The users page of the settings window, without its widgets: the list of the users of the
// base, the details and rights of one of them, what may be edited, the deletion, and the save
// of the edited user's row (rename everywhere, rights, service, calendar hiding).
//
// Every statement binds its values; the writes to another user's row need right 11. The
// questions go through the callback the window gives; what to tell comes back as a value.
#include <QList>
#include <QString>

#include "common/avis.h"

namespace ReglesUtilisateurs {

constexpr int NbDroits = 18;

struct Ligne {
  QString texte;  // "Paul sur PC-01", or the display name alone for a row without computer
  qint64 num = 0;
};
struct Liste {
  QList<Ligne> lignes;
  QString legende;  // "Utilisateurs identifiés (n)"
  bool ok = false;  // false when the base could not be read (nothing changed then)
};
// Every row of Utilisateurs ordered by display name, the shared-settings row included but
// not counted in the caption; a user removed by an administrator is listed with "(retiré)",
// not counted either.
Liste Charger();

// The user shown on the page.
struct Fiche {
  qint64 num = -1;  // -1: nobody selected
  QString ComputerName, UserName, NomUtilisateur, DateConnexion, Service;
  bool CalendrierMasque = false;
  QList<bool> droits;              // NbDroits ticks
  bool droitsModifiables = false;  // the rights list and the service box are enabled
  bool retire = false;             // removed by an administrator: rights given back re-add him
  bool selectionne() const { return num >= 0; }
};
// The row `num` (an empty page, num -1, when it cannot be read).
Fiche Lire(qint64 num);

// The ticks of a rights string: "1" ticks, anything else leaves unticked; an empty string
// reads as positions 0 to 16 granted; flags beyond the list are ignored.
QList<bool> DroitsAffiches(const QString &droits);
// The rights string of the ticks: "1;" or "0;" each.
QString TexteDroits(const QList<bool> &droits);

// Whether the row is the shared-settings row or the one of the user running the program.
bool EstLigneSysteme(const QString &userName);
bool EstUtilisateurCourant(const QString &userName, const QString &computerName);

// One key of a settings text set: appended (key, value, CR LF) when the key is missing; when
// present, every line kept in order and the line starting with the key replaced by the key
// and the value in upper case.
QString MettreAJourCle(const QString &texte, const QString &cle, const QString &valeur,
                       bool majusculesSiPresente);

enum class Suppression {
  SansSelection,  // nobody selected: nothing deleted, nothing said
  Refusee,        // "Vous ne pouvez pas vous supprimer.", or already removed
  SansDroit,      // right 11 missing
  Annulee,        // the question answered "Annuler"
  Echec,          // the statement failed (its message)
  Faite
};
// Removes the user shown after `question` confirms: his row stays, its rights replaced by the
// mark of a removed user (Fonctionnel::DroitsRetire), so that he is refused at his next start
// and his open copy writes nothing more, until an administrator gives him rights again (a
// save of his row). The records bearing his name keep it. The users list of this copy is read
// again (Fonctionnel::RelireUtilisateurs): the lists shown drop him.
Systeme::AvisValeur<Suppression> Supprimer(const Fiche &fiche, const Systeme::Question &question);

enum class FinFiche {
  Suite,  // the save of the settings goes on with its last step
  Arret   // "Le service de rattachement ne peut être un nombre": the save stops there
};
// Writes the user shown: a rename of the display name everywhere (after a question; refused
// when another user bears the name, Fonctionnel::RefusNomUtilisateur), the rights string (a
// removed user given rights is back) and, when the service box is enabled, the service and
// the calendar hiding in the row's settings text. `ancienNom` is the name when the user was selected; it takes the
// new name after a rename; the users list of this copy is then read again, the lists shown
// take the new name. A refusal or a failure comes with its message.
Systeme::AvisValeur<FinFiche> Enregistrer(const Fiche &fiche, QString *ancienNom,
                                          const Systeme::Question &question);

}  // namespace ReglesUtilisateurs
