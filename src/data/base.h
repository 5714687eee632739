#pragma once
// The one shared database handle: the local SQLite base (Quelvar.dat in the base folder) or a
// MariaDB/MySQL server described by the connection text. Every subsystem asks for it through
// OuvrirBase() before each use; nothing caches the mode.
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

#include "data/verificationtls.h"

namespace Fonctionnel {

// The shared handle, open and usable, or an invalid QSqlDatabase when none can be had (quit
// flag ticked, logoff.txt in the base folder, base unreachable). Reuses the open handle; opens
// it otherwise with one retry, falls back to a read-only local base or, from MySQL, to the
// local base when the main window is shown. It shows nothing: the program's start opens the
// base first with Fonctionnel::DemarrerBase (ouverturebase.h), which returns what the opening
// has to tell; an opening here (a lost handle) tells it through the operations of
// ouverturebase.h, which the shell binds to the message box (unbound: the error log).
QSqlDatabase OuvrirBase();
// The shared handle when it is open (the injected connection of a test too), else an invalid
// QSqlDatabase: for work that must never open the base itself (a timer's look at it).
QSqlDatabase BaseOuverte();
// True when the MySQL road is in force: a connection text is set and ConnexionODBC.txt exists
// (or, in tests, the shared handle is a MariaDB connection).
bool ModeODBC();
// Largest Num of `table`; -1 when the table has no row or cannot be read. Never use it for the
// key of a new row: that comes from the insert itself (Sql::inserer).
qint64 MaxNum(const QString &table);
// Whether the base holds a table of that name (case-insensitive).
bool TableExiste(const QString &table);

// The MySQL server the shared handle reaches across the network (`hote`, `port`) and the check
// of its certificate that its opening makes. False for the local base, and for a server reached
// through this computer's own socket (lost, it refuses a connection at once).
bool ServeurDistant(QString *hote, int *port, Systeme::VerificationTLS *tls);
// The shared handle once its lost server answers again: a verified connection, which the driver
// never reconnects by itself, is tried at once and, lost, opened (and checked) again; any other is
// handed out as it is, the driver reconnecting it at its next statement.
QSqlDatabase RouvrirBase();

// Closes the shared handle (exit, switching bases); the next OuvrirBase() opens a new one.
void FermerBase();
// True while the shared handle is the read-only fallback of the local base.
bool BaseEnLectureSeule();

// The passwords of the original engine, kept as shared settings (principale().Public,
// "MotDePasseBaseLocale" and "MotDePasseConnexionLocale") with their values as defaults.
// SQLite has no password: they are accepted and ignored.
QString MotDePasseBaseLocale();       // default "560284931570"
QString MotDePasseConnexionLocale();  // default "560284"
void DefinirMotsDePasseBase(const QString &base, const QString &connexion);

// A connection of its own for code that needs one beside the shared handle (the MySQL-only
// statements, blobs, two result sets at once). Built closed: the caller opens it, uses it and
// lets it go; the connection is removed when the object dies.
class ConnexionSeparee {
 public:
  explicit ConnexionSeparee(const QString &nomConnexion);
  ~ConnexionSeparee();
  ConnexionSeparee(const ConnexionSeparee &) = delete;
  ConnexionSeparee &operator=(const ConnexionSeparee &) = delete;

  QSqlDatabase base() const;
  // Opens unless already open; false with the reason logged. A MySQL connection given a check
  // of its server's certificate (verifierServeur) opens only once the check passed.
  bool ouvrir();
  bool estMySQL() const;
  void verifierServeur(const Systeme::VerificationTLS &v) { m_tls = v; }
  // Why the check of the server's certificate refused the last ouvrir(), in French; else empty.
  QString refusTLS() const { return m_refusTLS; }

 private:
  QString m_nom;
  Systeme::VerificationTLS m_tls;
  QString m_refusTLS;
};
// A new, unopened connection to the base in use, or nullptr (quit flag ticked, logoff.txt in
// local mode, a connection text that cannot be read: logged under "GetDbConnection").
std::unique_ptr<ConnexionSeparee> GetDbConnection();
// The connection string of the second connection as the MySQL ODBC form writes it
// ("driver={...};server=...;port=...;uid=...;pwd=...;database=...;option=..." then the DSN and
// SSL items). Holds the password: show it masked, never log it. Empty when the text has fewer
// than seven items.
QString ChaineConnexionSeparee(const QString &texteConnexion);

// --- for tests -----------------------------------------------------------------------------
// Makes the connection named `nomConnexion` the shared handle (empty: back to normal rules).
void UtiliserConnexion(const QString &nomConnexion);
// Waits before the retries (2,000 ms local, 200 ms MySQL by default).
void DefinirDelais(int localMs, int mysqlMs);
// The idle time after which the verified MySQL connection is tried before it is handed out
// (30,000 ms by default).
void DefinirInactiviteVerifiee(int ms);

}  // namespace Fonctionnel

namespace Systeme {

// The date of `texte` as SQL date text: "yyyy-MM-dd" on the local base, "MM/dd/yyyy" on MySQL;
// today's date as "MM/dd/yyyy" when `texte` is no date. The time is dropped. Kept for callers
// that show or compare date texts: queries bind dates instead (Sql::executer).
QString DateSQL(const QString &texte);
QString DateSQL(const QDate &date);
// Whether `texte` reads as a date (longer than five characters, French day/month/year order,
// or ISO), and that date.
bool LireDateTexte(const QString &texte, QDate *date = nullptr);

}  // namespace Systeme
