#pragma once
// The gate of the governed records: companies, contacts, events, finance documents,
// candidates, offers, campaigns, templates, attachments and users (with their settings). Their
// writers (data/ecriture.h, the Sql helpers of data/sql.h) ask Autoriser before they write and
// write nothing when it refuses; the refusal is Fonctionnel::TexteSansDroits().
//
// Who acts is explicit:
// - the interactive user, with his rights as the base holds them now: the rights are read
//   again from his row of Utilisateurs after the main timer's look at the base
//   (RelireDroits), so that an administrator's change applies without a restart, at the cost
//   of one small read per look and only when something asks;
// - the hidden "Auto" copy doing its unattended work: every write passes;
// - a by-product of an action that really happened, named in data/sousproduits.h
//   (SousProduitEnCours);
// - an operation whose right was asked once for all it writes (Operation: a CV integrated
//   with its company, contact and event under right 13; a company deleted with its rows).
//
// The tripwire (tests only): once armed, every statement run through the query layer that
// writes one of the governed tables must be a writer's own (inside the passage a writer opens
// once the gate said yes); otherwise the alarm is called with the table and the statement. An
// operation's or a by-product's grant lets the writers through, never a statement of its own.
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

#include "data/sousproduits.h"

namespace Portail {

enum class Nature { Creation, Modification, Suppression };
// Natures as bits, for what an operation grants.
constexpr int BitNature(Nature n) {
  return 1 << int(n);
}
inline constexpr int CreationEtModification =
    BitNature(Nature::Creation) | BitNature(Nature::Modification);
inline constexpr int ToutesNatures = CreationEtModification | BitNature(Nature::Suppression);

// Whether `table` is one the gate governs (case-insensitive).
bool Gouvernee(const QString &table);
// The right that governs `nature` on `table`; -1 when none does (the write still goes through
// its writer), or for a table the gate does not govern.
int DroitRequis(const QString &table, Nature nature);

// Whether right `n` is granted to the one who acts: always in the "Auto" copy's own work; the
// delegated user's (ActeurDelegue); otherwise the interactive user's right as his row holds
// it at this moment (read again for each question: a window left open does not keep a right
// an administrator removed).
bool DroitActeur(int n);

// The check of a writer before it writes `nature` on `table`: true when a passage already
// covers it (a by-product, an operation, the Auto copy) or when the acting user holds the
// right DroitRequis names; otherwise false, `erreur` (if given) receives TexteSansDroits(),
// the refusal is logged, and the writer writes nothing.
bool Autoriser(const QString &table, Nature nature, QString *erreur = nullptr);
// The same with the right named by the writer (-1: none).
bool Autoriser(const QString &table, Nature nature, int droit, QString *erreur);

// Whether a passage already covers `nature` on `table` (a by-product, an operation, the Auto
// copy, a table the gate does not govern): the writer then asks the acting user nothing.
bool Couvert(const QString &table, Nature nature);
// Whether a writer's own passage (or a fixture's seeding, while the tripwire is armed) is open
// on this thread: what is read then is the writer's own look-up (data/visibilite.h).
bool EcrivainOuvert();
// Whether the writer may leave the visibility rule (data/visibilite.h) unasked for `nature` on
// `table`: in the Auto copy, inside a by-product's passage or a writer's own. An operation
// grants a right once for all it writes, never a company (nor its contacts) the acting user
// may not see: its writes still ask.
bool VueCouverte(const QString &table, Nature nature);

// A writer's passage for its own statements: opened once Autoriser said yes, it lets the
// tripwire see those statements as granted. Closed when destroyed. Only the data layer's
// writers open one (the form without nature: a writer of every nature of one table, such as
// the settings or the stored documents).
class Passage {
 public:
  Passage(const QString &table, Nature nature);
  explicit Passage(const QString &table);
  ~Passage();
  Passage(const Passage &) = delete;
  Passage &operator=(const Passage &) = delete;
};

// Autoriser and its passage at once: ok() tells whether the writer may go on. The second form
// names the right itself, for a table whose rows ask different rights (a company's document
// asks right 0, a saved report query none): -1, none.
class Entree {
 public:
  Entree(const QString &table, Nature nature);
  Entree(const QString &table, Nature nature, int droit);
  ~Entree();
  Entree(const Entree &) = delete;
  Entree &operator=(const Entree &) = delete;
  bool ok() const { return m_ok; }
  const QString &erreur() const { return m_erreur; }

 private:
  bool m_ok = false;
  bool m_ouvert = false;
  QString m_erreur;
};

// A by-product of data/sousproduits.h: while it lasts, the writes of the tables that
// by-product covers pass the gate, whatever the acting user's rights.
class SousProduitEnCours {
 public:
  explicit SousProduitEnCours(SousProduit s);
  ~SousProduitEnCours();
  SousProduitEnCours(const SousProduitEnCours &) = delete;
  SousProduitEnCours &operator=(const SousProduitEnCours &) = delete;
};

// One user action that writes several tables under one right (asked once, here, for the one
// who acts): `tables` are the tables it may write, in the natures of `natures` (an import
// creates and changes, never deletes: a deletion inside it asks its own right at its writer).
// ok() false: the right is refused, the caller writes nothing and says erreur()
// (TexteSansDroits). A right of -1: an operation no right governs (the repair of stored
// documents), which still names its tables. An operation inside another passage (a
// by-product, an outer operation) asks its own right all the same.
class Operation {
 public:
  Operation(int droit, const QStringList &tables, int natures = CreationEtModification);
  ~Operation();
  Operation(const Operation &) = delete;
  Operation &operator=(const Operation &) = delete;
  bool ok() const { return m_ok; }
  const QString &erreur() const { return m_erreur; }

 private:
  bool m_ok = false;
  QString m_erreur;
};

// Who acts, for what is written and read while it lasts, when it is not the copy's own user: a
// user of the base named by the work itself (the maker of an automatic process whose task
// runs), with his rights and service as his rows hold them now (a right granted on each of his
// rows; a user unknown or removed acts with none). In the hidden "Auto" copy too: the delegated
// work does not pass as the copy's own unattended work. ok() false when his rows cannot be read
// (nothing may then be done on his behalf).
class ActeurDelegue {
 public:
  explicit ActeurDelegue(const QString &utilisateur);
  ~ActeurDelegue();
  ActeurDelegue(const ActeurDelegue &) = delete;
  ActeurDelegue &operator=(const ActeurDelegue &) = delete;
  bool ok() const { return m_ok; }

 private:
  bool m_ok = false;
};
// The delegated user while one acts: his name, rights text and service; null otherwise.
struct Delegation {
  QString utilisateur, droits, service;
};
const Delegation *DelegationEnCours();

// What the operations of one right write together. A company created or imported: the
// company, its contacts, the journal events of its creation, its documents.
const QStringList &TablesSociete();
// A candidate created or saved: his row and his own company, contact, events and documents.
const QStringList &TablesCandidat();
// A deletion or merge of companies, candidates or offers: the records and what hangs on them.
const QStringList &TablesSuppression();

// After the main timer's look at the base: the next rights question reads the user's row
// again (Changements::Relever calls it).
void RelireDroits();
// Reads the user's row now if RelireDroits asked for it (Fonctionnel::Droit calls it): his
// rights, and his service when an administrator changed it (Fonctionnel::ReprendreService).
// True when what the visibility rule reads changed (rights 12, 15 to 17, the service): the
// lists then have to be built again.
bool ActualiserDroits();

// Tells the open screens of this copy that what the user may see changed (an administrator
// changed his rights 12, 15 to 17 or his service), or that he was removed from the base, as
// ActualiserDroits finds it, whoever asked (a right's question or the main timer's look). The
// signals are sent at once; a screen connects queued and rebuilds its lists, trees, searches
// and print sources, as it does for another user's change.
class SuiviDroits : public QObject {
  Q_OBJECT
 public:
  static SuiviDroits &instance();
 signals:
  void VisibiliteChangee();
  void UtilisateurRetire();
};

// --- the tripwire (tests) ---------------------------------------------------------------
using Alarme = std::function<void(const QString &table, const QString &sql)>;
// Arms the tripwire with `alarme` (an empty function disarms it; common/filecriture.h holds it).
void ArmerFil(Alarme alarme);
bool FilArme();
// Called by the query layer for each statement on `db`: rings the alarm when it writes a
// governed table outside any passage, and for a statement that may write but cannot be read
// (a quote or a comment left open).
void VerifierInstruction(const QString &sql);
// The query layer's note that it checked `sql` (both tripwires), and the check of a statement
// run on a local base's connection around the query layer (a raw QSqlQuery, SQLite's own
// statements): SQLite hands every statement it runs to the second (when a tripwire was armed as
// the connection opened), which checks those the layer did not.
void InstructionVerifiee(const QString &sql);
void VerifierInstructionBrute(const QString &sql);

// The tables a writing statement writes, with its nature (data/jetonssql.h reads them: every
// table of a multi-table UPDATE or DELETE, after WITH or "SET STATEMENT ... FOR ", qualified by
// a schema or quoted); empty for a statement that writes no table (SELECT, BEGIN, PRAGMA...).
// `lisible` (if given) false when the statement cannot be read.
QList<QPair<QString, Nature>> TablesEcrites(const QString &sql, bool *lisible = nullptr);
// The first of them, for one table.
bool TableEcrite(const QString &sql, QString *table, Nature *nature);

// Test fixtures' own seeding: while it lasts, and only while the tripwire is armed, every
// write passes the gate and the tripwire. The program never arms the tripwire, so this grants
// nothing there.
class Semis {
 public:
  Semis();
  ~Semis();
  Semis(const Semis &) = delete;
  Semis &operator=(const Semis &) = delete;
};

}  // namespace Portail
