#include "data/collation.h"

#include <sqlite3.h>

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "common/filecriture.h"
#include "common/journal.h"
#include "data/comparaisontextes.h"
#include "data/portail.h"

namespace Collation {

namespace {

using namespace Comparaison;

// What a local base's indexes are ordered with (PRAGMA user_version): 0, SQLite's own NOCASE
// (a base made before this comparison, or by another tool); 1, this comparison standing in
// for NOCASE; 2, this comparison under its own name. Raise it whenever the weights or the
// rules below change: local bases then rebuild their indexes on their next writable opening.
constexpr int kVersion = 2;

struct SourceUtf16 {
  const char16_t *p;
  const char16_t *fin_;
  bool fin() const { return p >= fin_; }
  char32_t suivant() {
    const char16_t c = *p++;
    if (QChar::isHighSurrogate(c) && p < fin_ && QChar::isLowSurrogate(*p))
      return QChar::surrogateToUcs4(c, *p++);
    return c;
  }
};

SourceUtf16 source(const QString &s) {
  const char16_t *d = reinterpret_cast<const char16_t *>(s.utf16());
  return {d, d + s.size()};
}

// --- LIKE ----------------------------------------------------------------------------------

struct Element {
  enum Genre : uint8_t { Caractere, Un, Tous } genre = Caractere;
  char32_t c = 0;
  Poids poids;
};
using Motif = std::vector<Element>;

template <class Source>
Motif compiler(Source s, bool avecEchappement, char32_t echappement) {
  Motif m;
  while (!s.fin()) {
    Element e;
    e.c = s.suivant();
    // An escape at the very end stands for itself, as in MariaDB.
    if (avecEchappement && e.c == echappement && !s.fin()) {
      e.c = s.suivant();
    } else if (e.c == U'%') {
      if (!m.empty() && m.back().genre == Element::Tous) continue;
      e.genre = Element::Tous;
    } else if (e.c == U'_') {
      e.genre = Element::Un;
    }
    if (e.genre == Element::Caractere) poidsDe(e.c, e.poids);
    m.push_back(e);
  }
  return m;
}

// Two characters match when they weigh the same; those beyond the BMP only match themselves
// (MariaDB compares their code points).
inline bool egal(const Element &e, char32_t c) {
  if (e.c == c) return true;
  if (e.c < 0x80 && c < 0x80) return kAscii[e.c] == kAscii[c];
  if (e.c >= 0x10000 || c >= 0x10000) return false;
  Poids p;
  poidsDe(c, p);
  return p.n == e.poids.n && std::equal(p.donnees(), p.donnees() + p.n, e.poids.donnees());
}

template <class Source>
bool correspond(const Motif &m, Source t) {
  constexpr size_t kAucune = size_t(-1);
  size_t i = 0;
  size_t etoile = kAucune;  // the last % met, and where its run began in the text
  Source reprise = t;
  while (!t.fin()) {
    if (i < m.size()) {
      if (m[i].genre == Element::Tous) {
        etoile = i++;
        reprise = t;
        continue;
      }
      Source apres = t;
      const char32_t c = apres.suivant();
      if (m[i].genre == Element::Un || egal(m[i], c)) {
        ++i;
        t = apres;
        continue;
      }
    }
    if (etoile == kAucune) return false;
    // The % takes one more character.
    i = etoile + 1;
    reprise.suivant();
    t = reprise;
  }
  while (i < m.size() && m[i].genre == Element::Tous) ++i;
  return i == m.size();
}

// --- SQLite --------------------------------------------------------------------------------

SourceUtf8 source(sqlite3_value *v) {
  const unsigned char *t = sqlite3_value_text(v);
  return {t, t + sqlite3_value_bytes(v)};
}

// like(motif, texte[, echappement]): "texte LIKE motif [ESCAPE echappement]". Without ESCAPE
// the backslash escapes, as in MariaDB.
struct MotifCompile {
  Motif motif;
  bool avecEchappement;
  char32_t echappement;
};

void detruireMotif(void *p) {
  delete static_cast<MotifCompile *>(p);
}

void fonctionLike(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  sqlite3 *db = sqlite3_context_db_handle(ctx);
  if (sqlite3_value_bytes(argv[0]) > sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
    sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
    return;
  }
  bool avecEchappement = true;
  char32_t echappement = U'\\';
  if (argc == 3) {
    if (sqlite3_value_type(argv[2]) == SQLITE_NULL) return;
    SourceUtf8 e = source(argv[2]);
    if (e.fin()) {
      avecEchappement = false;
    } else {
      echappement = e.suivant();
      if (!e.fin()) {
        sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        return;
      }
    }
  }
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return;
  // The pattern is compiled once per statement (SQLite keeps it while the value stays).
  auto *compile = static_cast<MotifCompile *>(sqlite3_get_auxdata(ctx, 0));
  const bool nouveau = !compile || compile->avecEchappement != avecEchappement ||
                       compile->echappement != echappement;
  if (nouveau)
    compile = new MotifCompile{compiler(source(argv[0]), avecEchappement, echappement),
                               avecEchappement, echappement};
  sqlite3_result_int(ctx, correspond(compile->motif, source(argv[1])) ? 1 : 0);
  // Last: SQLite may free it at once.
  if (nouveau) sqlite3_set_auxdata(ctx, 0, compile, detruireMotif);
}

void ajouterUtf8(std::string &s, char32_t c) {
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += char(0xC0 | (c >> 6));
    s += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += char(0xE0 | (c >> 12));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
  } else {
    s += char(0xF0 | (c >> 18));
    s += char(0x80 | ((c >> 12) & 0x3F));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
  }
}

// upper() and lower() on every letter (SQLite's own change ASCII only), one character for one
// as MariaDB does ("ß" stays "ß").
void fonctionCasse(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  const bool majuscules = sqlite3_user_data(ctx) != nullptr;
  SourceUtf8 s = source(argv[0]);
  std::string r;
  r.reserve(size_t(s.fin_ - s.p));
  while (!s.fin()) {
    const char32_t c = s.suivant();
    ajouterUtf8(r, majuscules ? QChar::toUpper(c) : QChar::toLower(c));
  }
  sqlite3_result_text(ctx, r.data(), int(r.size()), SQLITE_TRANSIENT);
}

// CONCAT(a, b, ...) as MariaDB gives it, for the statements both engines run (the pairing of a
// credit note with its invoice, the reports' own texts): each value as text, one after the
// other; NULL when one of them is NULL.
void fonctionConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  std::string r;
  for (int i = 0; i < argc; ++i) {
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
      sqlite3_result_null(ctx);
      return;
    }
    const unsigned char *t = sqlite3_value_text(argv[i]);
    if (t) r.append(reinterpret_cast<const char *>(t), size_t(sqlite3_value_bytes(argv[i])));
  }
  sqlite3_result_text(ctx, r.data(), int(r.size()), SQLITE_TRANSIENT);
}

int enregistrer(sqlite3 *db) {
  static int majuscules = 1;
  const int drapeaux = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  int rc = sqlite3_create_collation_v2(db, kNom, SQLITE_UTF8, nullptr, comparerUtf8, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function_v2(db, "like", 2, drapeaux, nullptr, fonctionLike, nullptr,
                                    nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function_v2(db, "like", 3, drapeaux, nullptr, fonctionLike, nullptr,
                                    nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function_v2(db, "upper", 1, drapeaux, &majuscules, fonctionCasse, nullptr,
                                    nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function_v2(db, "lower", 1, drapeaux, nullptr, fonctionCasse, nullptr,
                                    nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_create_function_v2(db, "concat", -1, drapeaux, nullptr, fonctionConcat, nullptr,
                                    nullptr, nullptr);
  return rc;
}

// The tests' tripwires see every statement the program's connections to its base run, the
// query layer's or not (a raw QSqlQuery, a direct SQLite call).
int traceFil(unsigned type, void *, void *, void *x) {
  if (type == SQLITE_TRACE_STMT && x)
    Portail::VerifierInstructionBrute(QString::fromUtf8(static_cast<const char *>(x)));
  return 0;
}

int pointEntree(sqlite3 *db, const char **erreur, const sqlite3_api_routines *) {
  const int rc = enregistrer(db);
  if (rc != SQLITE_OK && erreur)
    *erreur = sqlite3_mprintf("comparaison des textes non installée (%d)", rc);
  return rc;
}

// Before main(): no connection of the process opens without it.
[[maybe_unused]] const bool g_installee = (installer(), true);

sqlite3 *poignee(const QSqlDatabase &db) {
  if (!db.isOpen() || !db.driver()) return nullptr;
  const QVariant v = db.driver()->handle();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3 *const *>(v.constData());
}

int versionBase(QSqlDatabase db) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) return -1;
  return q.value(0).toInt();
}

// The schema entries that still name NOCASE are made to name this comparison: SQLite cannot
// change a column's collation by ALTER TABLE, and the rows are already what they should be,
// so only the text of the definitions changes (the way SQLite's own documentation gives for
// changes that leave the stored rows alone), then every index of text is built again below.
bool renommerDansSchema(QSqlDatabase db) {
  QSqlQuery q(db);
  QList<QPair<QString, QString>> entrees;  // name, new definition
  if (!q.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL AND "
                             "type IN ('table', 'index')")))
    return false;
  while (q.next()) {
    const QString avant = q.value(1).toString();
    const QString apres = renommerNocase(avant);
    if (apres != avant) entrees << qMakePair(q.value(0).toString(), apres);
  }
  if (entrees.isEmpty()) return true;
  if (!q.exec(QStringLiteral("PRAGMA schema_version")) || !q.next()) return false;
  const qint64 version = q.value(0).toLongLong();
  if (!q.exec(QStringLiteral("PRAGMA writable_schema = ON"))) return false;
  bool ok = q.prepare(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE name = ?"));
  for (const auto &e : std::as_const(entrees)) {
    if (!ok) break;
    q.addBindValue(e.second);
    q.addBindValue(e.first);
    ok = q.exec() && q.numRowsAffected() == 1;
  }
  // The new schema cookie makes the other connections read the definitions again; RESET this
  // one (its REINDEX must see the columns' new collation).
  if (ok) ok = q.exec(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1));
  q.finish();
  QSqlQuery(db).exec(QStringLiteral("PRAGMA writable_schema = RESET"));
  return ok;
}

// The first index whose columns the connection still compares with NOCASE ("index.colonne"),
// empty when there is none.
QString indexEnNocase(QSqlDatabase db) {
  QSqlQuery noms(db);
  if (!noms.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")))
    return noms.lastError().text();
  QStringList index;
  while (noms.next()) index << noms.value(0).toString();
  noms.finish();
  for (const QString &i : std::as_const(index)) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA index_xinfo(\"%1\")")
                    .arg(QString(i).replace(u'"', QStringLiteral("\"\"")))))
      return q.lastError().text();
    while (q.next())
      if (q.value(4).toString().compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("index %1 encore en NOCASE").arg(i);
  }
  return {};
}

// Gives the comparison its name in the schema when needed, rebuilds the indexes it orders and
// records the version, in one write transaction (a copy that is already doing it is waited
// for, then found done). On any doubt (an index still compared the old way) nothing of it is
// kept.
bool migrer(QSqlDatabase db) {
  for (int essai = 0; essai < 3; ++essai) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
      const int code = q.lastError().nativeErrorCode().toInt();
      if (code == SQLITE_BUSY || code == SQLITE_LOCKED) continue;
      Systeme::LogError(QStringLiteral("Collation.migrer"), code, q.lastError().text());
      return false;
    }
    bool ok = true;
    QString raison;
    if (versionBase(db) != kVersion) {
      ok = renommerDansSchema(db);
      // The rebuild follows the collations the connection knows: none may still be NOCASE.
      if (ok) {
        raison = indexEnNocase(db);
        ok = raison.isEmpty();
      }
      if (ok) ok = q.exec(QStringLiteral("REINDEX ") + QLatin1String(kNom));
      if (ok) ok = q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kVersion));
    }
    if (ok) ok = q.exec(QStringLiteral("COMMIT"));
    if (ok) return true;
    Systeme::LogError(QStringLiteral("Collation.migrer"), q.lastError().nativeErrorCode().toInt(),
                      (raison.isEmpty() ? q.lastError().text() : raison) + QStringLiteral(" : ") +
                          db.databaseName());
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return false;
  }
  Systeme::LogError(QStringLiteral("Collation.migrer"), SQLITE_BUSY,
                    QStringLiteral("Base occupée, index non reconstruits : ") + db.databaseName());
  return false;
}

}  // namespace

void installer() {
  static std::once_flag fait;
  // void(*)(void) is how SQLite takes any entry point.
  std::call_once(fait,
                 [] { sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(pointEntree)); });
}

QString nom() {
  return QString::fromLatin1(kNom);
}

QString renommerNocase(const QString &sql) {
  // Quoted texts and names are left alone; a NOCASE after COLLATE (words of any case, blanks
  // and comments between them) becomes this comparison's name.
  QString r;
  r.reserve(sql.size());
  const qsizetype n = sql.size();
  qsizetype i = 0;
  QString dernierMot;  // the last word met outside quotes, upper case
  const auto estMot = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
  while (i < n) {
    const QChar c = sql.at(i);
    if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
      const QChar fin = c == u'[' ? QChar(u']') : c;
      qsizetype j = i + 1;
      while (j < n) {
        if (sql.at(j) == fin) {
          if (fin != u']' && j + 1 < n && sql.at(j + 1) == fin) {
            j += 2;  // a doubled quote stands for itself
            continue;
          }
          break;
        }
        ++j;
      }
      j = std::min(j + 1, n);
      // A quoted "NOCASE" after COLLATE names the collation too.
      const QString dedans = sql.mid(i + 1, j - i - 2);
      if (dernierMot == QLatin1String("COLLATE") && c != u'\'' &&
          dedans.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0) {
        r += nom();
      } else {
        r += sql.mid(i, j - i);
      }
      dernierMot.clear();
      i = j;
      continue;
    }
    if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
      qsizetype j = sql.indexOf(u'\n', i);
      j = j < 0 ? n : j;
      r += sql.mid(i, j - i);
      i = j;
      continue;
    }
    if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
      qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
      j = j < 0 ? n : j + 2;
      r += sql.mid(i, j - i);
      i = j;
      continue;
    }
    if (estMot(c)) {
      qsizetype j = i;
      while (j < n && estMot(sql.at(j))) ++j;
      const QString mot = sql.mid(i, j - i);
      if (dernierMot == QLatin1String("COLLATE") &&
          mot.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0)
        r += nom();
      else
        r += mot;
      dernierMot = mot.toUpper();
      i = j;
      continue;
    }
    if (!c.isSpace()) dernierMot.clear();
    r += c;
    ++i;
  }
  return r;
}

int comparer(const QString &a, const QString &b) {
  return comparerSources(source(a), source(b));
}

bool semblable(const QString &texte, const QString &motif, QChar echappement) {
  return correspond(compiler(source(motif), !echappement.isNull(), echappement.unicode()),
                    source(texte));
}

QList<quint16> poids(const QString &texte) {
  QList<quint16> r;
  // Mostly one weight per character: the list grows once instead of at every few.
  r.reserve(texte.size());
  Lecteur<SourceUtf16> l(source(texte));
  for (int p = l.suivant(); p >= 0; p = l.suivant()) r << quint16(p);
  return r;
}

Bornes bornesDebut(const QString &debut) {
  return {debut + QChar(char16_t(kBorneBasse)), debut + QChar(char16_t(kBorneHaute))};
}

int version() {
  return kVersion;
}

bool estInstallee(QSqlDatabase db) {
  QSqlQuery q(db);
  return q.exec(QStringLiteral("SELECT 'é' = 'E' COLLATE ") + nom()) && q.next() &&
         q.value(0).toInt() == 1;
}

bool preparer(QSqlDatabase db, bool ecriture) {
  // A driver built on another copy of SQLite than ours would not see the registration.
  if (!estInstallee(db)) {
    Systeme::LogError(
        QStringLiteral("Collation.preparer"), 0,
        QStringLiteral("Comparaison des textes absente de la connexion : ") + db.databaseName());
    return false;
  }
  const int v = versionBase(db);
  if (v == kVersion) return true;
  if (ecriture && migrer(db)) return true;
  // Left as it is (read-only, or the migration failed): its columns still name NOCASE. Indexes
  // of version 1 were ordered with this comparison under that name, so this connection keeps
  // reading them that way; those of version 0 follow SQLite's own NOCASE, left in place.
  if (v == 1) lireOrdreVersion1(db);
  Systeme::LogError(QStringLiteral("Collation.preparer"), 0,
                    QStringLiteral("Index ordonnés par une comparaison antérieure, lus comme "
                                   "tels (base non migrée) : ") +
                        db.databaseName());
  return false;
}

void suivreParLesFils(QSqlDatabase db) {
  if (!FilEcriture::Arme() && !FilLecture::Arme()) return;
  if (sqlite3 *h = poignee(db)) sqlite3_trace_v2(h, SQLITE_TRACE_STMT, traceFil, nullptr);
}

bool lireOrdreVersion1(QSqlDatabase db) {
  sqlite3 *h = poignee(db);
  return h && sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, nullptr, comparerUtf8,
                                          nullptr) == SQLITE_OK;
}

bool marquer(QSqlDatabase db) {
  if (!estInstallee(db)) return false;
  return QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = %1").arg(kVersion));
}

}  // namespace Collation
