#pragma once
// What the mailbox commands read and write in the base, without widgets: the mail or event a
// command acts on, delete and restore, the link of a mail to a company, the company and
// contact of a mail, and where a mail's text is kept with a candidate. Every value is bound.
#include <QString>
#include <optional>

namespace ActionsMessagerie {

// One received mail as the reply, forward and print read it: one the user may read
// (ListeMessagerie::MailsLisibles), its company 0 when he may not see it.
struct Mail {
  qint64 Num = 0;
  QString nomExpediteur, EmailExpediteur, NomDestinataire, emaildestinataire, DateHeure, Sujet,
      Contenu, Type;
  qint64 NumSoc = 0;
};
std::optional<Mail> LireMail(qint64 num);

// One event as the forward of a sent mail reads it.
struct Evenement {
  qint64 Num = 0;
  qint64 NumSoc = -1;
  QString Utilisateur, Detail;
};
std::optional<Evenement> LireEvenement(qint64 num);

// "Supprimer" of the row menu: in folder 3 the row is removed; in folders 1, 5 and 12 it is
// put aside (Type 'DELETED', shown in folder 3). True when a row changed.
bool Supprimer(qint64 num, int dossier);
// "Restaurer": Type '' again.
bool Restaurer(qint64 num);
// Icon 4: the row removed for good (its raw mail and attachments stay).
bool Effacer(qint64 num);

// "Associer à une société": the company of a typed name, the exact name first, then the
// names holding it. A null or blank name finds nothing.
struct Recherche {
  int nombre = 0;     // companies found by the lookup that decided
  qint64 numSoc = 0;  // the one company when nombre is 1
  QString raisonSociale;  // its name as stored
};
Recherche ChercherSociete(const QString &nom);
enum class Association { Aucune, Plusieurs, Associee, Echec, SansDroit };
// Links mail `num` to the one company of `nom`: its NumSoc and ResultatMAJ ("Ajout manuel "
// and the company's name as stored, not the text typed), and an event of that company as the mail
// intake writes it for a received mail (sender, subject, body), dated when the mail was sent, owned
// by `utilisateur` (the user who links it). Both writes stand or fall together. Refused
// (SansDroit, nothing written) without right 2, and for a mail filed on a company the user may
// not see, which stays there.
Association Associer(qint64 num, const QString &nom, const QString &utilisateur,
                     qint64 *numSoc = nullptr);

// The company of mail `num` (0 when none, no such mail, or one the user may not see).
qint64 NumSocMail(qint64 num);
// The first contact (by Num) of that address; -1 when none. An empty address finds none.
qint64 ContactParEmail(const QString &email);

// The raw mail of mail `num` in the base folder, where the received-mail store keeps it.
QString CheminEml(qint64 num);
// The mail's text handed to the CV analysis: <temp>/ContenuMail<n>.txt.
QString FichierTexteMail(qint64 num);
// Whether a CV analysis result lets the mail's text be kept with the candidate.
bool ResultatGardeTexte(const QString &resultat);
// Keeps the text file `fichier` of mail `num` with candidate company `numsocMail` (a number
// above 0): a document row in blob mode, else PJ/S<numsoc>/ContenuMail<n>.txt. The path or
// document kept; empty when nothing was kept.
QString GarderTexteCandidat(const QString &numsocMail, const QString &fichier, qint64 num);

}  // namespace ActionsMessagerie
