/*
 * Runs a statement and hands out its rows forward, one at a time. The constructor first tries to
 * prepare it on the SQLite handle of the open base; on another engine, or with a value of a kind
 * not bound here, executer runs it and the cells come from a QSqlQuery. m_stmt tells the two paths
 * apart, and each cell method tests it before reading. A cell is read only after suivant() has
 * returned true. The prepared statement ends at the last row, on a read error, or with the reader.
 */
#include "data/lecteurrangs.h"

#include <sqlite3.h>

#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include "common/journal.h"
#include "data/base.h"
#include "data/echececriture.h"
#include "data/schema.h"
#include "data/sql.h"

namespace Sql {

namespace {

// The driver gives its handle as a QVariant holding a pointer. The type's name is compared before
// the cast, since another driver's handle would be read as a wrong address. The connection stays
// the driver's and is not closed here.
sqlite3 *poigneeLecteur(const QSqlDatabase &db) {
  if (!db.isOpen() || !db.driver()) return nullptr;
  const QVariant v = db.driver()->handle();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3 *const *>(v.constData());
}

// What the driver's error of a failed step or statement holds.
QSqlError erreurLecteur(sqlite3 *db, int code, const QString &texte) {
  // SQLite's message is that of the connection's latest call, so callers build this error before
  // they finalize the statement.
  return QSqlError(texte, QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                   QString::number(code));
}

void journaliserLecteur(const QSqlError &e, const Filtre &requete) {
  JournaliserEchec(QStringLiteral("Sql.LecteurRangs"), e, requete.sql());
}

// Whether the driver binds `v` as it is bound below (the same SQLite types); other kinds go
// through the driver.
bool liableDirect(const QVariant &v) {
  if (v.isNull()) return true;
  switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QByteArray:
      return true;
    default:
      return false;
  }
}

int lier(sqlite3_stmt *s, int i, const QVariant &v) {
  if (v.isNull()) return sqlite3_bind_null(s, i);
  switch (v.typeId()) {
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      // SQLITE_TRANSIENT has SQLite copy the bytes during the call: the local array is gone once
      // this returns, well before the first step.
      return sqlite3_bind_blob(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
      return sqlite3_bind_int(s, i, v.toInt());
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return sqlite3_bind_int64(s, i, v.toLongLong());
    case QMetaType::Double:
      return sqlite3_bind_double(s, i, v.toDouble());
    // Only strings come here, liableDirect having turned the other kinds away. The length is in
    // bytes, not characters: "abc" is bound with 6.
    default: {
      const QString t = v.toString();
      return sqlite3_bind_text16(s, i, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
  }
}

}  // namespace

LecteurRangs::LecteurRangs(const Filtre &requete) {
  if (ouvrirDirect(requete)) return;
  m_requete = executer(requete);
  m_actif = m_requete.isActive();
}

LecteurRangs::~LecteurRangs() {
  if (m_stmt) sqlite3_finalize(m_stmt);
}

// True means the statement was dealt with here, even if it failed; false sends it to executer.
// Each false comes before anything is prepared or logged, so a statement is not tried on both
// paths.
bool LecteurRangs::ouvrirDirect(const Filtre &requete) {
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isValid() || !db.isOpen() || Schema::moteurDe(db) != Schema::Moteur::SQLite) return false;
  sqlite3 *base = poigneeLecteur(db);
  if (!base) return false;
  QVariantList valeurs;
  valeurs.reserve(requete.valeurs().size());
  for (const QVariant &v : requete.valeurs()) {
    // The kind is tested after valeurLiee, on the very value that will be bound.
    valeurs << valeurLiee(v, db);
    if (!liableDirect(valeurs.constLast())) return false;
  }
  NoterErreur(QSqlError());
  const QString sql = requete.sql();
  sqlite3_stmt *s = nullptr;
  int rc = sqlite3_prepare16_v2(base, sql.utf16(), int(sql.size() * sizeof(QChar)), &s, nullptr);
  // An empty text or a lone comment prepares with SQLITE_OK but gives no statement, hence the
  // second test.
  if (rc != SQLITE_OK || !s) {
    journaliserLecteur(erreurLecteur(base, rc, QStringLiteral("Unable to execute statement")),
                       requete);
    if (s) sqlite3_finalize(s);
    return true;  // inactive, as executer's failed query
  }
  // SQLite reads a parameter left unbound as NULL without an error: two "?" with one value would
  // run and give wrong rows.
  if (sqlite3_bind_parameter_count(s) != int(valeurs.size())) {
    sqlite3_finalize(s);
    journaliserLecteur(
        QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError),
        requete);
    return true;
  }
  for (qsizetype i = 0; i < valeurs.size(); ++i) {
    // SQLite numbers parameters from 1, the list from 0.
    rc = lier(s, int(i + 1), valeurs.at(i));
    if (rc != SQLITE_OK) {
      journaliserLecteur(erreurLecteur(base, rc, QStringLiteral("Unable to bind parameters")),
                         requete);
      sqlite3_finalize(s);
      return true;
    }
  }
  // Kept only once every value is bound, so a failure above leaves the reader inactive with
  // nothing to finalize. No step has run yet: an error in running the statement shows at the first
  // suivant().
  m_stmt = s;
  m_actif = true;
  return true;
}

bool LecteurRangs::suivant() {
  if (!m_actif) return false;
  if (!m_stmt) {
    if (m_requete.next()) return true;
    m_requete.finish();
    m_actif = false;
    return false;
  }
  const int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) {
    sqlite3 *base = sqlite3_db_handle(m_stmt);
    const QSqlError e = erreurLecteur(base, rc, QStringLiteral("Unable to fetch row"));
    NoterErreur(e);
    Systeme::LogError(QStringLiteral("Sql.LecteurRangs"), rc, e.text());
  }
  // Done: the statement lets go of its read lock now, not when the reader goes.
  sqlite3_finalize(m_stmt);
  // Cleared so that the destructor does not finalize the statement a second time.
  m_stmt = nullptr;
  m_actif = false;
  return false;
}

QString LecteurRangs::texte(int colonne) const {
  if (!m_stmt) return m_requete.value(colonne).toString();
  // What the driver's QVariant of each kind of cell gives as a text.
  switch (sqlite3_column_type(m_stmt, colonne)) {
    case SQLITE_NULL:
      return QString();
    case SQLITE_INTEGER:
      return QString::number(sqlite3_column_int64(m_stmt, colonne));
    case SQLITE_FLOAT:
      // The fewest digits that read back as the same double: 0.1 gives "0.1".
      return QString::number(sqlite3_column_double(m_stmt, colonne), 'g',
                             QLocale::FloatingPointShortest);
    case SQLITE_BLOB: {
      const auto *b = static_cast<const char *>(sqlite3_column_blob(m_stmt, colonne));
      return QString::fromUtf8(QByteArray(b, sqlite3_column_bytes(m_stmt, colonne)));
    }
    default: {
      // Never a null pointer for a text, even empty: "" stays apart from NULL.
      const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, colonne));
      return QString::fromUtf8(t, sqlite3_column_bytes(m_stmt, colonne));
    }
  }
}

QString LecteurRangs::texte(int colonne, const QString &precedent) const {
  // An empty precedent takes the ordinary path, which keeps NULL and "" apart.
  if (!m_stmt || precedent.isEmpty() || sqlite3_column_type(m_stmt, colonne) != SQLITE_TEXT)
    return texte(colonne);
  const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, colonne));
  const int n = sqlite3_column_bytes(m_stmt, colonne);
  // Compared byte for byte when the cell is plain ASCII (its UTF-8 is then its Latin-1).
  if (n != precedent.size()) return texte(colonne);
  // Equal sizes do not prove equal texts: "é" is 2 bytes in UTF-8, as many as the characters of
  // "ab". Any byte from 0x80 up goes to the full decoding.
  for (int i = 0; i < n; ++i)
    if (static_cast<unsigned char>(t[i]) >= 0x80) return texte(colonne);
  if (precedent == QLatin1StringView(t, n)) return precedent;
  return texte(colonne);
}

bool LecteurRangs::entier(int colonne, qint64 *valeur) const {
  if (!m_stmt) {
    const QVariant v = m_requete.value(colonne);
    // The type decides, not whether the value converts: a text "12" gives false and leaves *valeur
    // untouched.
    switch (v.typeId()) {
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
        *valeur = v.toLongLong();
        return true;
      default:
        return false;
    }
  }
  if (sqlite3_column_type(m_stmt, colonne) != SQLITE_INTEGER) return false;
  *valeur = sqlite3_column_int64(m_stmt, colonne);
  return true;
}

bool LecteurRangs::estNul(int colonne) const {
  // The driver's own test: no text made of the cell.
  if (!m_stmt) return m_requete.isNull(colonne);
  return sqlite3_column_type(m_stmt, colonne) == SQLITE_NULL;
}

QByteArrayView LecteurRangs::octets(int colonne) const {
  if (!m_stmt) {
    // The view returned owns nothing, so the member keeps the bytes alive after this call.
    m_octets = m_requete.value(colonne).toByteArray();
    return m_octets;
  }
  // A blob's bytes as stored; any other cell as SQLite gives it as text (UTF-8).
  const void *d = sqlite3_column_type(m_stmt, colonne) == SQLITE_BLOB
                      ? sqlite3_column_blob(m_stmt, colonne)
                      : static_cast<const void *>(sqlite3_column_text(m_stmt, colonne));
  // Asked after the pointer, since reading an integer as text converts the cell: 42 then counts 2
  // bytes.
  const int n = sqlite3_column_bytes(m_stmt, colonne);
  // An empty text or blob gives the same empty view as NULL; estNul() tells them apart.
  if (!d || n <= 0) return QByteArrayView();
  return QByteArrayView(static_cast<const char *>(d), n);
}

}  // namespace Sql
