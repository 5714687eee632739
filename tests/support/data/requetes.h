#pragma once
// What the code under test asks of the base, for tests of the base's work: the statements
// the shared SQLite connection runs while a RequetesSQLite lives, SQLite's plan of one of
// them, and the indexes of the base (a base made before an index, on either engine).
#include <QByteArray>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace Support {

class RequetesSQLite {
 public:
  // Records on the shared handle (Fonctionnel::OuvrirBase); records nothing on MariaDB.
  RequetesSQLite();
  ~RequetesSQLite();
  RequetesSQLite(const RequetesSQLite &) = delete;
  RequetesSQLite &operator=(const RequetesSQLite &) = delete;

  // The statements run so far, as prepared (placeholders kept), that contain `morceau`.
  QStringList contenant(const QString &morceau) const;

 private:
  static int trace(unsigned genre, void *moi, void *instruction, void *);

  sqlite3 *m_poignee = nullptr;
  QStringList m_requetes;
};

// The size of the shared SQLite connection's write-ahead journal (the base's "-wal" file), looked
// at before each statement that connection runs while a TailleJournal lives, and at each call
// of plusGrande(): what the journal takes on the disk at its largest. Nothing on MariaDB.
class TailleJournal {
 public:
  TailleJournal();
  ~TailleJournal();
  TailleJournal(const TailleJournal &) = delete;
  TailleJournal &operator=(const TailleJournal &) = delete;

  bool active() const { return m_poignee != nullptr; }
  qint64 plusGrande();
  // How many times it was looked at.
  qint64 regards() const { return m_regards; }

 private:
  static int trace(unsigned genre, void *moi, void *, void *);
  void regarder();

  sqlite3 *m_poignee = nullptr;
  QByteArray m_fichier;
  qint64 m_plusGrande = 0;
  qint64 m_regards = 0;
};

// SQLite's plan of `sql`, its placeholders bound to NULL: the details of its steps joined by
// "|" ("SCAN Societes USING COVERING INDEX IX_Societes_Regions|..."); "" when it fails.
QString PlanSQLite(const QString &sql);

// Whether index `nom` exists in the shared handle's base, on either engine.
bool IndexPresent(const QString &nom);
// Drops index `nom` of `table` (a base made before it); false when that fails.
bool SupprimerIndex(const QString &table, const QString &nom);

}  // namespace Support
