#pragma once
// What every test stands on: its own data and temp folders, the French locale, a clock
// set to a fixed date, a fresh program state, and the address of the MariaDB server
// that ./test starts. The mail, FTP and web servers it starts too are in serveurs.h.
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace Support {

// The fixed instant tests start from: Monday 16 March 2026, 10:00 local time.
QDateTime instantDeReference();

// Creates a fresh temporary root holding data/ and temp/, points TAMSROW_DATA and
// TAMSROW_TEMP at them, sets the French locale, fixes the clock and resets the
// program state. Destroying it removes the folders and frees the clock.
class Environnement {
 public:
  Environnement();
  ~Environnement();
  Environnement(const Environnement &) = delete;
  Environnement &operator=(const Environnement &) = delete;

  QString racine() const;
  QString dossierDonnees() const;  // TAMSROW_DATA
  QString dossierTemp() const;     // TAMSROW_TEMP
  // A fresh empty folder under the root (for a base folder, a mailbox...).
  QString nouveauDossier(const QString &nom) const;

 private:
  std::unique_ptr<QTemporaryDir> m_racine;
};

// Connection parameters of the private MariaDB server (from the environment that ./test
// sets: TAMSROW_TEST_MYSQL_HOST, _PORT, _USER, _PASSWORD, _SOCKET).
struct ServeurMariaDB {
  QString hote, utilisateur, motDePasse, socket;
  int port = 0;
  bool disponible() const { return port > 0 && !hote.isEmpty(); }
};
ServeurMariaDB serveurMariaDB();
// Loads the SQL file `fichier` into database `base` of the private server through the standard
// command-line client, as an administrator does (mariadb NAME < FILE; the mysql client where
// mariadb is missing), with the test account (its password in the client's environment, never
// on its command line). False, with the client's own words in `erreur`, when it fails.
bool chargerParClient(const QString &base, const QString &fichier, QString *erreur);

// A new empty database on the private server with a unique name; dropped on destruction.
// When the server is missing, ouverte() is false and erreur() says why: tests must then
// fail (QVERIFY2(base.ouverte(), base.erreur())), never skip.
class BaseMariaDB {
 public:
  BaseMariaDB();
  ~BaseMariaDB();
  BaseMariaDB(const BaseMariaDB &) = delete;
  BaseMariaDB &operator=(const BaseMariaDB &) = delete;

  bool ouverte() const { return m_ouverte; }
  const char *erreur() const { return m_erreur.constData(); }
  QString nomBase() const { return m_nom; }
  // A QMYSQL connection on that database (connection name is unique per instance).
  QSqlDatabase connexion() const;
  QString nomConnexion() const { return m_connexion; }

 private:
  bool m_ouverte = false;
  QByteArray m_erreur;
  QString m_nom, m_connexion;
};

// A QSQLITE connection on `fichier` under a unique connection name.
QSqlDatabase ouvrirSqlite(const QString &fichier, const QString &nomConnexion);

// A connection on a base a test names to another process of its own ("a second copy of the
// program"): "mariadb:<database>" on the private server, anything else an SQLite file. Opened
// as the program opens its base (SQLite waits `attenteMs` for the write lock); `port`, when
// given, reaches the server through another port of 127.0.0.1 (a relay, support/proxylent.h).
// Check isOpen().
QSqlDatabase ouvrirBaseDesignee(const QString &designation, const QString &nomConnexion,
                                int attenteMs = 20000, int port = 0);

// Path of a committed test fixture under tests/fixtures/.
QString fixture(const QString &relatif);

// The source tree's root (for files kept in the sources, such as share/).
QString dossierSources();

}  // namespace Support
