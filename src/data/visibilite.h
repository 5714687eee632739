#pragma once
// What the current user may see of companies, candidates and offers: one condition, written
// here only, that every statement showing, printing, exporting, counting or sending such
// records takes (lists, trees, searches, cards, prints, exports, figures, recipients, mail).
//
// The rule, for a user U of service S (his "MonService" setting). Without a service nothing is
// hidden by rights 15 to 17. With one:
// - an owner is "his" when it is empty (or null), "Tous", U, or begins with S (a service's own
//   name or one below it); it is "seen" when it is his or a user whose service S sees
//   (Fonctionnel::PeutVoir of the user's name);
// - right 15: the companies whose owner is seen, and of the private contacts ("Contacts
//   PRIVES") only U's and the service's;
// - right 16: the candidates whose owner (CV.Utilisateur) is seen; a candidate's own company
//   (category "CANDIDATS", owned as its candidate is) follows the same rule;
// - right 17: the offers whose owner (AO.Utilisateur) is seen;
// - without right 12 ("Consultation informations d'autrui"): of the companies (while he has a
//   service) and of the offers (always), only his.
// "His" compares the owner character for character (U, "Tous", the service's first
// characters); the users seen and the categories compare as the base compares texts (case and
// accents ignored), in SQL and here alike.
// Nothing is kept between two questions: a right or a service changed counts from the next one.
#include <QString>
#include <QStringList>

#include "common/filtre.h"

namespace Visibilite {

class Regle {
 public:
  // Hides nothing.
  Regle() = default;
  // The current user's, as his rights and settings are now. With a restriction in force it
  // reads the users his service sees (one question per user).
  static Regle courante();
  // The rule of given values: user, service, rights 12 and 15 to 17, and the users whose
  // records the service sees.
  struct Droits {
    bool autrui = true;                                        // 12
    bool societes = false, candidats = false, offres = false;  // 15, 16, 17
  };
  static Regle avec(const QString &utilisateur, const QString &service, Droits droits,
                    const QStringList &vus = {});

  // Whether the rule may hide a record of that kind.
  bool societesLibres() const;
  bool candidatsLibres() const;
  bool offresLibres() const;
  bool libre() const { return societesLibres() && candidatsLibres() && offresLibres(); }

  // The conditions, on the columns of table (or alias) `table`: Proprietaire and Categorie of a
  // company, Utilisateur of a candidate or an offer. Empty when nothing of that kind is hidden.
  Filtre societes(const QString &table = QStringLiteral("Societes")) const;
  Filtre candidats(const QString &table = QStringLiteral("CV")) const;
  Filtre offres(const QString &table = QStringLiteral("AO")) const;
  // Rows tied to a company, a candidate or an offer by its number in `colonne` (events,
  // contacts, finance documents, links): those of a record he may see, and those of none
  // (a number null, 0 or below). A number that names no row is hidden.
  Filtre parSociete(const QString &colonne) const;
  Filtre parCandidat(const QString &colonne) const;
  Filtre parOffre(const QString &colonne) const;

  // The same rule on one record's values.
  bool societe(const QString &proprietaire, const QString &categorie) const;
  bool candidat(const QString &proprietaire) const;
  bool offre(const QString &proprietaire) const;

 private:
  bool estSien(const QString &proprietaire) const;
  bool estVu(const QString &proprietaire) const;
  Filtre sien(const QString &colonne) const;
  Filtre vu(const QString &colonne) const;

  QString m_utilisateur;
  QString m_service;
  bool m_autrui = true;                                            // right 12
  bool m_societes = false, m_candidats = false, m_offres = false;  // rights 15 to 17
  QStringList m_vus;  // the users whose records his service sees
};

// The current rule's conditions and answers, for a statement or a record read once.
Filtre Societes(const QString &table = QStringLiteral("Societes"));
Filtre Candidats(const QString &table = QStringLiteral("CV"));
Filtre Offres(const QString &table = QStringLiteral("AO"));
// Whether the current user may see the record of that number (its row read now). A number that
// names no row is seen: there is nothing to show.
bool SocieteVisible(qint64 numSoc);
bool CandidatVisible(qint64 numCV);
bool OffreVisible(qint64 numAO);
// What a card says when the company it would show (its own, a contact's, an event's) is one
// the current user may not see: his service's words under right 15, else those of right 12.
QString TexteSocieteCachee();

// A statement typed by a user (the reporting library, the candidate list's query box, their
// prints and exports) reads the tables as they stand: the condition cannot be put into every
// statement one may write. While the rule hides records of a kind, such a statement is refused
// (TexteSansDroits) when it names a table of that kind: CV or CVAO for candidates, AO or CVAO
// for offers, any table holding a company number (Contacts, Evenements, Finance...) for
// companies. Societes itself is left to the callers, which put the companies' condition into
// the statement (ModImpression::RestreindreService). Empty when the statement may run.
// Names are read outside quoted texts, whatever their case.
QString RefusRequeteUtilisateur(const QString &sql, const Regle &regle);
QString RefusRequeteUtilisateur(const QString &sql);

// Whether a company is another user's private contact ("Contacts PRIVES" owned by someone who is
// neither the user nor of his service): never exported as a card, whatever the rights.
bool PriveeDAutrui(const QString &proprietaire, const QString &categorie);

// Mail: whether a stored mail addressed to `destinataire` and retrieved by `retirePar`
// (Messages.Utilisateur) is the user's own through his address or his mailbox login. Those are
// only what he typed in his settings, so the mail must also be one he retrieved himself: a user
// who types a colleague's address does not get the colleague's mail. The firm's address is
// the callers' own rule.
bool MailPersonnel(const QString &destinataire, const QString &retirePar, const QString &monEmail,
                   const QString &codeUtilisateur, const QString &utilisateur);

}  // namespace Visibilite
