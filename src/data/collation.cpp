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

#include "common/journal.h"
#include "data/poidsunicode.h"

namespace Collation {

namespace {

// Raise it whenever the weights or the rules below change: local bases then rebuild their
// indexes on their next writable opening.
constexpr int kVersion = 1;

// What PAD SPACE compares the rest of the longer text with.
constexpr uint16_t kPoidsEspace = 0x0209;

// --- weights -------------------------------------------------------------------------------

// The primary weights of one character: the table's for the pages it holds (Latin, Greek,
// Cyrillic, punctuation, symbols, ligatures, full-width forms), else UCA's implicit weights.
// Those are MariaDB's own for the characters it does not list (CJK ideographs...); the other
// scripts, which MariaDB lists and the table does not hold, get them too: each character is a
// letter of its own, sorted after the table's. Every character beyond the BMP weighs FFFD, as
// in utf8mb4_unicode_ci.
struct Poids {
  const uint16_t *table = nullptr;  // null: the weights are in `propres`
  uint16_t propres[2] = {0, 0};
  int n = 0;
  const uint16_t *donnees() const { return table ? table : propres; }
};

// Two noncharacters, which no text holds, bound the texts starting with a given text: U+FFFE
// weighs less than any character (and than the blanks PAD SPACE adds), U+FFFF more (bornesDebut).
constexpr char32_t kBorneBasse = 0xFFFE;
constexpr char32_t kBorneHaute = 0xFFFF;
constexpr uint16_t kPoidsBorneBasse = 0x0001;
constexpr uint16_t kPoidsBorneHaute = 0xFFFF;

inline void poidsDe(char32_t c, Poids &r) {
  if (c == kBorneBasse || c == kBorneHaute) {
    r.table = nullptr;
    r.propres[0] = c == kBorneBasse ? kPoidsBorneBasse : kPoidsBorneHaute;
    r.n = 1;
    return;
  }
  if (c < 0x10000) {
    const int page = Table::kPage[c >> 8];
    if (page >= 0) {
      const int i = page * 256 + int(c & 0xFF);
      r.table = Table::kValeurs + Table::kDebut[i];
      r.n = Table::kDebut[i + 1] - Table::kDebut[i];
      return;
    }
    const uint16_t base = (c >= 0x3400 && c <= 0x4DB5)   ? 0xFB80
                          : (c >= 0x4E00 && c <= 0x9FA5) ? 0xFB40
                                                         : 0xFBC0;
    r.table = nullptr;
    r.propres[0] = uint16_t(base + (c >> 15));
    r.propres[1] = uint16_t((c & 0x7FFF) | 0x8000);
    r.n = 2;
    return;
  }
  r.table = nullptr;
  r.propres[0] = 0xFFFD;
  r.n = 1;
}

// The weight of each ASCII character (0: it weighs nothing); none weighs more than one.
constexpr std::array<uint16_t, 128> poidsAscii() {
  std::array<uint16_t, 128> r{};
  for (int c = 0; c < 128; ++c)
    r[c] = Table::kDebut[c + 1] > Table::kDebut[c] ? Table::kValeurs[Table::kDebut[c]] : 0;
  return r;
}
constexpr std::array<uint16_t, 128> kAscii = poidsAscii();
static_assert(Table::kPage[0] == 0);
static_assert([] {
  for (int c = 0; c < 128; ++c)
    if (Table::kDebut[c + 1] - Table::kDebut[c] > 1) return false;
  return true;
}());

// Characters of a UTF-8 text (SQLite's) or of a QString. A broken sequence reads as U+FFFD.
struct SourceUtf8 {
  const unsigned char *p;
  const unsigned char *fin_;
  bool fin() const { return p >= fin_; }
  char32_t suivant() {
    const unsigned char c = *p++;
    if (c < 0x80) return c;
    int n;
    char32_t v;
    if ((c & 0xE0) == 0xC0) {
      n = 1;
      v = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      v = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      v = c & 0x07;
    } else {
      return 0xFFFD;
    }
    for (int k = 0; k < n; ++k) {
      if (p >= fin_ || (*p & 0xC0) != 0x80) return 0xFFFD;
      v = (v << 6) | (*p++ & 0x3F);
    }
    return v;
  }
};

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

// The weights of a text one after the other, characters that weigh nothing skipped.
template <class Source>
class Lecteur {
 public:
  explicit Lecteur(Source s) : m_source(s) {}
  int suivant() {  // -1 at the end
    while (m_reste == 0) {
      if (m_source.fin()) return -1;
      poidsDe(m_source.suivant(), m_poids);
      m_i = 0;
      m_reste = m_poids.n;
    }
    --m_reste;
    return m_poids.donnees()[m_i++];
  }

 private:
  Source m_source;
  Poids m_poids;
  int m_i = 0;
  int m_reste = 0;
};

template <class A, class B>
int comparerSources(A a, B b) {
  Lecteur<A> la(a);
  Lecteur<B> lb(b);
  for (;;) {
    int pa = la.suivant();
    int pb = lb.suivant();
    if (pa >= 0 && pb >= 0) {
      if (pa != pb) return pa < pb ? -1 : 1;
      continue;
    }
    // PAD SPACE: the shorter text goes on with blanks.
    for (; pb >= 0; pb = lb.suivant())
      if (pb != kPoidsEspace) return pb > kPoidsEspace ? -1 : 1;
    for (; pa >= 0; pa = la.suivant())
      if (pa != kPoidsEspace) return pa > kPoidsEspace ? 1 : -1;
    return 0;
  }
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

int comparerUtf8(void *, int n1, const void *p1, int n2, const void *p2) {
  const auto *a = static_cast<const unsigned char *>(p1);
  const auto *b = static_cast<const unsigned char *>(p2);
  // Equal characters weigh the same: the bytes both texts start with are skipped (back to the
  // start of a character), which spares most of the work between neighbours of an index.
  const int m = std::min(n1, n2);
  int n = 0;
  while (n < m && a[n] == b[n]) ++n;
  while (n > 0 && ((n < n1 && (a[n] & 0xC0) == 0x80) || (n < n2 && (b[n] & 0xC0) == 0x80))) --n;
  // Then ASCII characters that weigh something, one weight each, as long as both texts have some.
  for (; n < m && a[n] < 0x80 && b[n] < 0x80; ++n) {
    const uint16_t pa = kAscii[a[n]];
    const uint16_t pb = kAscii[b[n]];
    if (pa == 0 || pb == 0) break;
    if (pa != pb) return pa < pb ? -1 : 1;
  }
  return comparerSources(SourceUtf8{a + n, a + n1}, SourceUtf8{b + n, b + n2});
}

// SQLite's own NOCASE, byte for byte (ASCII letters folded, the rest compared as bytes): what
// indexes built by SQLite without this program are ordered with.
int comparerAscii(void *, int n1, const void *p1, int n2, const void *p2) {
  const auto *a = static_cast<const unsigned char *>(p1);
  const auto *b = static_cast<const unsigned char *>(p2);
  const auto bas = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : int(c); };
  int n = std::min(n1, n2);
  while (n-- > 0 && *a != 0 && bas(*a) == bas(*b)) {
    ++a;
    ++b;
  }
  const int r = n < 0 ? 0 : bas(*a) - bas(*b);
  return r != 0 ? r : n1 - n2;
}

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

int enregistrer(sqlite3 *db) {
  static int majuscules = 1;
  const int drapeaux = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  int rc = sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, comparerUtf8, nullptr);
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
  return rc;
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

// Rebuilds the indexes ordered with NOCASE and records the version, in one write transaction
// (a copy that is already doing it is waited for, then found done).
bool reindexer(QSqlDatabase db) {
  for (int essai = 0; essai < 3; ++essai) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
      const int code = q.lastError().nativeErrorCode().toInt();
      if (code == SQLITE_BUSY || code == SQLITE_LOCKED) continue;
      Systeme::LogError(QStringLiteral("Collation.reindexer"), code, q.lastError().text());
      return false;
    }
    bool ok = true;
    if (versionBase(db) != kVersion) {
      ok = q.exec(QStringLiteral("REINDEX NOCASE")) &&
           q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kVersion));
    }
    if (ok) ok = q.exec(QStringLiteral("COMMIT"));
    if (ok) return true;
    Systeme::LogError(QStringLiteral("Collation.reindexer"),
                      q.lastError().nativeErrorCode().toInt(),
                      q.lastError().text() + QStringLiteral(" : ") + db.databaseName());
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return false;
  }
  Systeme::LogError(QStringLiteral("Collation.reindexer"), SQLITE_BUSY,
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

int comparer(const QString &a, const QString &b) {
  return comparerSources(source(a), source(b));
}

bool semblable(const QString &texte, const QString &motif, QChar echappement) {
  return correspond(compiler(source(motif), !echappement.isNull(), echappement.unicode()),
                    source(texte));
}

QList<quint16> poids(const QString &texte) {
  QList<quint16> r;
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
  return q.exec(QStringLiteral("SELECT 'é' = 'E' COLLATE NOCASE")) && q.next() &&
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
  if (versionBase(db) == kVersion) return true;
  if (ecriture && reindexer(db)) return true;
  sqlite3 *h = poignee(db);
  if (h) sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, nullptr, comparerAscii, nullptr);
  Systeme::LogError(QStringLiteral("Collation.preparer"), 0,
                    QStringLiteral("Index ordonnés par une autre comparaison : majuscules et "
                                   "accents comparés comme avant sur ") +
                        db.databaseName());
  return false;
}

bool marquer(QSqlDatabase db) {
  if (!estInstallee(db)) return false;
  return QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = %1").arg(kVersion));
}

}  // namespace Collation
