#pragma once
// What the visibility rights (15 companies, 16 candidates, 17 offers) let the current user see,
// in one place for every way records leave the screen: the lists, their exports and prints,
// the group extracts, the campaign recipients. Each rule answers for one record (a test through
// Fonctionnel::PeutVoir) or as a condition for a statement (its values bound).
#include <QString>

#include "common/filtre.h"

namespace Visibilite {

// Whether the user's candidates are restricted: a service ("MonService") and right 16.
bool CandidatsRestreints();
// The owners the user may see, as a condition on `colonne` (a column holding a user's name):
// no owner, "Tous", an owner beginning with the user's name (when it holds the service's name)
// or with the service's name, and every user Fonctionnel::PeutVoir lets the user see.
Filtre ConditionProprietaires(const QString &colonne, const QString &utilisateur,
                              const QString &service);
// The candidates the current user may see: ConditionProprietaires on `colonne` while his
// candidates are restricted, else no condition.
Filtre CandidatsVisibles(const QString &colonne = QStringLiteral("CV.Utilisateur"));

// Whether the current user may see an offer owned by `proprietaire`: without right 17 every
// offer, with it those Fonctionnel::PeutVoir allows (the offer tree's rule).
bool OffreVisible(const QString &proprietaire);

// Whether the current user may see company `numSoc`: without right 15 every company, with it
// those Fonctionnel::PeutVoir allows (the company card's rule).
bool SocieteVisible(qint64 numSoc);

// The company list's rule (rights 15 and 12), read once per list. Under right 15 a company is
// seen when its owner is in the user's service or is the user, or, for the others, when it is no
// private contact ("Contacts PRIVES") and has no owner or right 12 is granted. While restricted
// (right 15 and a service) the statement keeps only the companies without owner, of the user or
// of the service.
struct ReglesSocietes {
  bool droit15 = false;
  bool droit12 = false;
  QString service;
  QString utilisateur;

  static ReglesSocietes courantes();
  bool restreint() const { return droit15 && !service.isEmpty(); }
  bool visible(const QString &proprietaire, const QString &categorie) const;
  // The condition on the owner column `colonne` while restricted; no condition otherwise.
  Filtre condition(const QString &colonne) const;
  // Whether a company is another user's private contact ("Contacts PRIVES" owned by someone
  // who is neither the user nor of his service): never exported, whatever the rights.
  bool priveeDAutrui(const QString &proprietaire, const QString &categorie) const;
};

// Mail: whether a stored mail addressed to `destinataire` and retrieved by `retirePar`
// (Messages.Utilisateur) is the user's own through his address or his mailbox login. Those are
// only what he typed in his settings, so the mail must also be one he retrieved himself: a user
// who types a colleague's address does not get the colleague's mail. The firm's address is
// the callers' own rule.
bool MailPersonnel(const QString &destinataire, const QString &retirePar, const QString &monEmail,
                   const QString &codeUtilisateur, const QString &utilisateur);

}  // namespace Visibilite
