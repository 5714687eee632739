#pragma once
// An import (a list, a workbook, a vCard file) handled block by block, in few statements: a
// shared base sits across a network, where every statement is a round trip.
//
// For each block of rows the run takes the import lock (Sql::TransactionExclusive: another
// copy importing the same list at the same moment waits, then sees what this one wrote),
// reads at once the rows of the base its rows may name (Memoire::charger: one statement per
// kind of key), decides row by row in memory what to create, as the base would answer once the
// earlier rows are written (Memoire::trouver), gathers the new rows (Ecritures), writes them
// in statements of several rows and commits. A block that fails is undone whole: the rows of
// the earlier blocks stay, none of the failed block's does.
#include <QHash>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "common/filtre.h"

namespace Schema {
struct Table;
}

namespace ImportGroupe {

// Rows a block holds at most.
constexpr int kLignesParBloc = 500;
// Rows a block of a list import (a text file, a workbook) holds at most, each block taking the
// import lock, reading its rows of the base and committing once. On a server, two thousand: a
// list of ten thousand companies goes in five blocks, whose rows the program holds in memory
// a block at a time. On SQLite, three times as many: each commit writes to the log every index
// page its rows changed, and fewer, larger blocks write once a page several blocks would each
// change (the 10,000-row list goes in two blocks), a block still holding the base's lock for
// about a second, well within the wait of another user's save. The local size is a multiple of
// the server's: a file's block ends on one engine are block ends on the other.
constexpr int kLignesParBlocListeServeur = 2000;
constexpr int kLignesParBlocListeLocale = 3 * kLignesParBlocListeServeur;
// The size for the base in use.
int LignesParBlocListe();

// A row: already in the base (num, which may be 0 for a link that names none), or made by the
// block and written at its end (rang: its place among the block's new rows of its table).
// Neither: no row.
struct Ref {
  qint64 num = -1;
  int rang = -1;
  bool existe() const { return num >= 0 || rang >= 0; }
  bool nouvelle() const { return rang >= 0; }
  // The same row: the same new row of the block, or the same row of the base.
  bool meme(Ref autre) const {
    return nouvelle() ? autre.nouvelle() && rang == autre.rang
                      : !autre.nouvelle() && num == autre.num;
  }
  static Ref base(qint64 n) { return {n, -1}; }
};

// What a block leaves in memory (its rows read and made, by the thousand), freed on a worker
// thread while the next block goes on; the one before is waited for first, and at the end.
class Debarras {
 public:
  Debarras() = default;
  Debarras(const Debarras &) = delete;
  Debarras &operator=(const Debarras &) = delete;
  ~Debarras() { attendre(); }
  // `objet` (taken) freed; on the worker when it holds `lignes` rows or more, a thread costing
  // more than a few rows' freeing.
  template <typename T>
  void jeter(T &&objet, qsizetype lignes) {
    attendre();
    if (lignes < kLignesEnFond) return;  // `objet` goes here, with the caller's temporary
    m_fil = std::thread([o = std::forward<T>(objet)]() mutable { const T perdu = std::move(o); });
  }

 private:
  void attendre() {
    if (m_fil.joinable()) m_fil.join();
  }
  static constexpr qsizetype kLignesEnFond = 200;
  std::thread m_fil;
};

// The key under which the base finds a text with "=": case, accents and trailing blanks
// ignored (data/collation.h).
QByteArray Cle(const QString &texte);

// The rows of the base a block looks at, and the rows it adds.
class Memoire {
 public:
  struct Ligne {
    Ref ref;              // the row itself
    QVariantMap valeurs;  // its columns as read or as the block writes them
    Ref societe;          // the company it belongs to (its NumSoc), when it has one
  };

  // Reads the rows of `table` whose `colonne` is one of `valeurs` (empty ones left out), with
  // `colonnes` (Num and NumSoc always), in one statement per thousand values (a few hundred on
  // SQLite); on a server the rows are locked against changes until the block's transaction
  // ends. A row read twice keeps one place. Only the rows `condition` lets through are read
  // (on the columns of `table` named after it). False when a statement failed (`erreur`).
  bool charger(const QString &table, const QStringList &colonnes, const QString &colonne,
               const QStringList &valeurs, const Filtre &condition = {});
  // The same for the rows whose `colonneA` and `colonneB` hold one of `paires` (pairs with an
  // empty value left out): a person known by his name and first name, never by his name alone.
  bool chargerPaires(const QString &table, const QStringList &colonnes, const QString &colonneA,
                     const QString &colonneB, const QList<std::pair<QString, QString>> &paires,
                     const Filtre &condition = {});
  // The rows of `table` whose `colonne` holds `valeur` as the base compares: the base's rows
  // in the order of their Num, then the block's new ones in the order they were added.
  QList<Ligne *> trouver(const QString &table, const QString &colonne, const QString &valeur);
  // A row the block adds (its ref a new one), found by the next lookups.
  void ajouter(const QString &table, const Ligne &l);
  // The row `ref` of `table` when it is known here.
  Ligne *parRef(const QString &table, Ref ref);
  void vider();
  QSqlError erreur() const { return m_erreur; }

 private:
  struct Table {
    std::vector<std::unique_ptr<Ligne>> lignes;
    QHash<qint64, Ligne *> parNum;
    QHash<int, Ligne *> parRang;  // the block's new rows, by their rank (the first one added)
    bool trie = true;
    // Per column looked up: its rows by key, in the order trouver() gives them.
    QHash<QString, QHash<QByteArray, QList<Ligne *>>> index;
  };
  void trier(Table &t);
  // The rows of `t` matching `condition` (its values `liees`) read into the block's memory.
  bool lireLot(const Schema::Table &t, const QStringList &colonnes, const QString &condition,
               const QVariantList &liees);
  // SQLite: statement `sql` run with `valeurs`, prepared once per run (a failure is logged and
  // leaves the query inactive, its error in lastError()).
  QSqlQuery &lectureLocale(const QString &sql, const QVariantList &valeurs);
  static void indexer(QHash<QByteArray, QList<Ligne *>> &index, const QString &colonne, Ligne *l);
  std::map<QString, Table> m_tables;
  QSqlError m_erreur;
  // Lookup statements kept prepared (SQLite), by connection and text; the last one refused.
  QHash<QString, QSqlQuery> m_lectures;
  QSqlQuery m_lecture;
  Debarras m_debarras;
};

// The new rows of a block, in the order the run decides them, linked to the block's other new
// rows (a contact to the company made two rows before). Written by ecrire(): the companies
// first (their keys given back), then the contacts, the candidates, the rest.
class Ecritures {
 public:
  Ref societe(const QVariantMap &colonnes);
  Ref contact(const QVariantMap &colonnes, Ref societe);
  Ref candidat(const QVariantMap &colonnes, Ref societe, Ref contact);
  // A row of another table (Evenements, Finance) that names its company.
  void ajouter(const QString &table, const QVariantMap &colonnes, Ref societe);
  // A row of the base that takes, once the block's rows are written, their keys as its
  // company and contact (NumSoc, NumContact).
  void relier(const QString &table, qint64 num, Ref societe, Ref contact);
  // The columns of a new row of the block, changed before it is written.
  void modifier(const QString &table, Ref ref, const QVariantMap &changes);
  // Rows of the base changed now, inside the block's transaction (the block's later lookups
  // see them). A refusal is kept: ecrire() then writes nothing and fails with it.
  void modifierBase(const QString &table, const QVariantMap &colonnes, const Filtre &filtre);
  QVariantMap colonnes(const QString &table, Ref ref) const;

  int nouvelles(const QString &table) const;
  // Writes every row. False when a statement failed, or a change of the base's rows was
  // refused before: `erreur` says why, and the caller's transaction undoes the rows already
  // written.
  bool ecrire();
  QSqlError erreur() const { return m_erreur; }
  // The key a row was given (after ecrire), or its own for a row of the base; -1 for none.
  qint64 num(const QString &table, Ref r) const;
  void vider();

 private:
  struct Nouvelle {
    QString table;
    QVariantMap colonnes;
    Ref societe, contact;
  };
  QList<Nouvelle> m_societes, m_contacts, m_candidats, m_autres, m_liens;
  QList<qint64> m_numsSocietes, m_numsContacts;
  QSqlError m_erreur;
  Debarras m_debarras;
};

// The work of a block under the import lock (Sql::TransactionExclusive: another copy importing
// at the same moment waits, then sees what this one wrote): `lire` reads into `memoire` what
// the rows may find in the base, `decider` handles the rows in memory into `ecritures`, then the
// new rows are written and the block committed. False, with the French reason in `erreur`,
// when a step failed: nothing of the block is left in the base.
bool EcrireBloc(Memoire &memoire, Ecritures &ecritures, const std::function<bool(Memoire &)> &lire,
                const std::function<void()> &decider, QString *erreur);

}  // namespace ImportGroupe
