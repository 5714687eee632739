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
// Owners, users, services and categories compare as the base compares texts, case and accents
// ignored (MemeNom, DuService), in SQL and here alike, on both engines: a service stored in
// capitals by the users page ("LYON") is the service its records name ("Lyon").
// Nothing is kept between two questions: a right or a service changed counts from the next one.
//
// Every condition the rule writes carries a mark of its kind (a comment: Marque), by which the
// tests' tripwire of reads (VerifierLecture) knows that a statement asked the rule.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "common/filtre.h"

namespace Visibilite {

// The kinds of records the rule may hide, as bits.
enum Genre { GenreSocietes = 1, GenreCandidats = 2, GenreOffres = 4 };
// The comment a condition of that kind carries ("/*vis_s*/", "/*vis_c*/", "/*vis_o*/").
QString Marque(Genre g);

// Whether two names (a record's owner and a user, two users, two services) are the same name
// as the base compares texts: case and accents ignored, trailing blanks too.
bool MemeNom(const QString &a, const QString &b);
// Whether an owner is of a service: it begins with the service's name (the service's own name
// or one below it), compared as MemeNom compares. False for an empty service.
bool DuService(const QString &proprietaire, const QString &service);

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
  // The current user's kinds restricted, read from what this copy holds (his rights and
  // service as last read), with no statement: the users seen are left out.
  static Regle sansLecture();
  // The rule of the one who acts: the current user's (courante), and none in the hidden "Auto"
  // copy, whose unattended work (mail intake, processes, campaign runs) files, merges and
  // sends for the whole firm; the delegated user's there too (Portail::ActeurDelegue).
  static Regle deQuiAgit();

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
  // The users whose names the user may read (lists of users, the users' rows): himself, and
  // while a restriction is in force the users his service sees; on Utilisateur of `table`.
  Filtre utilisateurs(const QString &table = QStringLiteral("Utilisateurs")) const;
  bool utilisateur(const QString &nom) const;
  // The kinds restricted (Genre bits): 0 when nothing is hidden.
  int genres() const;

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
  bool m_rien = false;  // a user removed by an administrator: he sees no record
};

// The current rule's conditions and answers, for a statement or a record read once.
Filtre Societes(const QString &table = QStringLiteral("Societes"));
Filtre Candidats(const QString &table = QStringLiteral("CV"));
Filtre Offres(const QString &table = QStringLiteral("AO"));
// The users of `utilisateurs` the current user may read (every one while nothing is restricted).
QStringList UtilisateursVisibles(const QStringList &utilisateurs);
// Whether the current user may see the record of that number (its row read now). A number that
// names no row is seen: there is nothing to show.
bool SocieteVisible(qint64 numSoc);
bool CandidatVisible(qint64 numCV);
bool OffreVisible(qint64 numAO);
// What a card says when the company it would show (its own, a contact's, an event's) is one
// the current user may not see: his service's words under right 15, else those of right 12.
QString TexteSocieteCachee();

// A statement typed by a user (the reporting library, the candidate list's query box, their
// prints and exports) sees only the rows the rule lets through, whatever its form (joins,
// UNION, sub-selects, WITH, derived tables): each governed table it names is read through a
// query of the same name (a WITH put before the statement) that holds only the visible rows of
// that table (Regle::vues). The journal of changes and the word index hold nothing for a user
// whose records are restricted, the users' rows only the users he may read. A name qualified
// by the base's own schema ("main.Societes", the base's name on MariaDB) would reach the table
// itself: it is refused. `sql` comes back with its WITH; `refus` (French) says why it may not
// run, and the text is then empty. `db` is the connection the statement runs on.
QString RestreindreRequete(const QString &sql, const Regle &regle, const QSqlDatabase &db,
                           QString *refus);
// The same for a statement the code wrote (a list's print) on the shared handle, for the
// current rule; its "?" values kept. An empty Filtre and `refus` when it may not run.
Filtre RequeteVisible(const Filtre &requete, QString *refus);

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

// --- reads at the gate ------------------------------------------------------------------
// The reads of governed rows that need not take the rule, each for its reason. A statement
// reading companies, contacts, events, finance documents, mail, candidates, offers or their
// links takes the rule's condition for the acting user, or runs inside one of these (or in a
// writer's passage, data/portail.h, or in the hidden "Auto" copy's unattended work).
enum class LectureExempte {
  // The rule's own reading of one record's owner, to answer for that record.
  Regle,
  // A writer's own look-up of the rows it is about to write, which then refuses what the rule
  // hides (the contacts' writer, a record read again to compare).
  Ecrivain,
  // A duplicate check whose outcome for a hidden record neither changes it nor tells of it.
  Doublon,
  // The journal of changes read to bring the open screens up to date: each screen then reads
  // what it shows through the rule.
  JournalChangements,
  // Whole-base upkeep under right 11 (clean-up, duplicates, backup, synchronisation, the
  // structure of the base), which shows no record.
  Maintenance,
  // A figure the program uses for its own behaviour (a threshold, a size) and never shows.
  Interne,
  // The next number of a series the whole firm shares (invoices, quotes), which must count
  // every document of it, and shows only the number given.
  Numerotation,
  // The word index read for the numbers of the candidates whose CV holds a word: they reach
  // the user only through a statement or a count that takes the rule.
  IndexMots,
  // The firm's public page of offers, written whole whoever builds it (the offers published by
  // other services stay on it); the user is shown only the offers he may see.
  PagePublique,
};
QString NomLectureExempte(LectureExempte e);
QString RaisonLectureExempte(LectureExempte e);

// While it lasts, the statements run are exempt reads of that kind.
class Exemption {
 public:
  explicit Exemption(LectureExempte e);
  ~Exemption();
  Exemption(const Exemption &) = delete;
  Exemption &operator=(const Exemption &) = delete;
};

// Tests' own reads (a fixture's checks while a restricted user acts): while it lasts, and only
// while the tripwire of reads is armed, every statement passes it. The program never arms
// the tripwire, so this exempts nothing there.
class LectureDeTest {
 public:
  LectureDeTest();
  ~LectureDeTest();
  LectureDeTest(const LectureDeTest &) = delete;
  LectureDeTest &operator=(const LectureDeTest &) = delete;
};

// The tables whose rows the rule governs, as Genre bits: 0 for a table it does not govern.
int GenresDeTable(const QString &table);

// The tripwire of reads (tests only, armed through common/filecriture.h): called by the query
// layer for each statement; while the acting user's rule hides records of a kind, a statement
// that reads a table of that kind without the rule's mark, outside an exemption, rings.
void VerifierLecture(const QString &sql);

}  // namespace Visibilite
