/*
 * Opens a Jet database through libmdb and turns its tables into typed Qt values. ouvrir keeps the
 * handle and the user table names; colonnes and lire then look the table up in the catalog and
 * load a definition that they free themselves. In lire each fetched row is cracked into fields,
 * and each field goes through valeur, which picks the decoding by column type. While no base is
 * open, these lookups find nothing and give empty results.
 */
#include "imports/mdblecture.h"

// libmdb's header pulls glib in; nothing of it leaves this file.
#include <mdbtools.h>

#include <QDateTime>
#include <QFileInfo>
#include <cstring>

#include "common/journal.h"

namespace Mdb {

namespace {

const QString kLieuMdb = QStringLiteral("Mdb");

// Memos longer than this are cut by libmdb's text conversion; the previous version's memos
// are far shorter.
constexpr size_t kTailleTexte = 4u * 1024u * 1024u;

// The cast truncates towards zero, so the sign stays with the day alone: 1.75 gives 31/12/1899
// 18:00, and -1.25 gives day -1 with fraction 0.25, so 29/12/1899 06:00.
QDateTime dateJet(double jours) {
  // Days since 30/12/1899; the fraction (taken positive, as Jet does for older dates) is the
  // time of day.
  const qint64 jour = qint64(jours);
  double fraction = jours - double(jour);
  if (fraction < 0) fraction = -fraction;
  qint64 secondes = qint64(fraction * 86400.0 + 0.5);
  // Rounding can reach a full day: 0.999999 gives 86400, which QTime would wrap to 00:00 of the
  // same day. The last second is kept instead.
  if (secondes >= 86400) secondes = 86399;
  return QDateTime(QDate(1899, 12, 30).addDays(jour), QTime(0, 0).addSecs(int(secondes)));
}

// Little-endian signed integer of 1 to 8 bytes, the highest byte taken first: FE FF with a size of
// 2 gives 0xFFFE, then -2 after sign extension. Eight bytes skip the extension, as a shift by 64
// is undefined.
qint64 entier(const unsigned char *p, int taille) {
  quint64 v = 0;
  for (int i = taille - 1; i >= 0; --i) v = (v << 8) | p[i];
  // Sign extension.
  if (taille < 8 && (p[taille - 1] & 0x80)) v |= ~quint64(0) << (taille * 8);
  return qint64(v);
}

template <typename T>
T brut(const unsigned char *p) {
  T v;
  // Copied rather than read through a cast pointer, since a field may start at an unaligned offset
  // of the page.
  std::memcpy(&v, p, sizeof v);
  return v;
}

QString texteLibmdb(MdbHandle *mdb, const MdbField &f, int type) {
  char *s = mdb_col_to_string(mdb, mdb->pg_buf, f.start, type, f.siz);
  if (!s) return QString();
  const QString t = QString::fromUtf8(s);
  // The string was allocated by libmdb with glib and belongs to the caller.
  g_free(s);
  return t;
}

// The value of one cracked field.
QVariant valeur(MdbHandle *mdb, const MdbColumn *col, const MdbField &f) {
  // Must come before the null test: Jet keeps a yes/no value in the row's null bitmap, so "null"
  // here means false.
  if (col->col_type == MDB_BOOL) return QVariant(!f.is_null);
  if (f.is_null) return QVariant();
  const unsigned char *p = mdb->pg_buf + f.start;
  switch (col->col_type) {
    case MDB_BYTE:
      return f.siz >= 1 ? QVariant(qlonglong(p[0])) : QVariant();
    case MDB_INT:
      return f.siz >= 2 ? QVariant(qlonglong(entier(p, 2))) : QVariant();
    case MDB_LONGINT:
      return f.siz >= 4 ? QVariant(qlonglong(entier(p, 4))) : QVariant();
    case MDB_MONEY:
      // Jet stores currency as an integer scaled by 10000: 123400 is 12.34.
      return f.siz >= 8 ? QVariant(double(entier(p, 8)) / 10000.0) : QVariant();
    case MDB_FLOAT:
      return f.siz >= 4 ? QVariant(double(brut<float>(p))) : QVariant();
    case MDB_DOUBLE:
      return f.siz >= 8 ? QVariant(brut<double>(p)) : QVariant();
    case MDB_DATETIME:
      return f.siz >= 8 ? QVariant(dateJet(brut<double>(p))) : QVariant();
    case MDB_TEXT:
      return f.siz > 0 ? texteLibmdb(mdb, f, MDB_TEXT) : QString(u""_qs);
    case MDB_MEMO:
      return f.siz > 0 ? texteLibmdb(mdb, f, MDB_MEMO) : QString(u""_qs);
    case MDB_NUMERIC: {
      bool ok = false;
      const double d = texteLibmdb(mdb, f, MDB_NUMERIC).toDouble(&ok);
      return ok ? QVariant(d) : QVariant();
    }
    default:
      return QVariant();
  }
}

}  // namespace

struct Base::Interne {
  MdbHandle *mdb = nullptr;
  QStringList tables;  // user tables in catalog order

  // The entry belongs to the libmdb handle, so the pointer is dead once fermer has run.
  MdbCatalogEntry *entree(const QString &nom) const {
    if (!mdb) return nullptr;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
      auto *e = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
      if (e->object_type == MDB_TABLE &&
          QString::fromUtf8(e->object_name).compare(nom, Qt::CaseInsensitive) == 0)
        return e;
    }
    return nullptr;
  }
};

int Table::colonne(const QString &n) const {
  for (int i = 0; i < colonnes.size(); ++i)
    if (colonnes.at(i).compare(n, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The order of `noms` decides, not that of the table: for {"A", "B"} and columns B, A the result
// is 1.
int Table::colonne(const QStringList &noms) const {
  for (const QString &n : noms)
    if (const int i = colonne(n); i >= 0) return i;
  return -1;
}

QVariant Table::valeur(int ligne, int index) const {
  if (index < 0 || ligne < 0 || ligne >= lignes.size()) return QVariant();
  const QVariantList &l = lignes.at(ligne);
  return index < l.size() ? l.at(index) : QVariant();
}

Base::Base() : d(std::make_unique<Interne>()) {}

Base::~Base() {
  fermer();
}

// Can run repeatedly: the handle is reset, so the destructor or the next ouvrir does not close it
// twice.
void Base::fermer() {
  if (d->mdb) mdb_close(d->mdb);
  d->mdb = nullptr;
  d->tables.clear();
  m_chemin.clear();
}

bool Base::estOuverte() const {
  return d->mdb != nullptr;
}

bool Base::ouvrir(const QString &chemin) {
  fermer();
  const QFileInfo fi(chemin);
  // A folder or a missing file: libmdb would look it up in MDBPATH or read a folder.
  if (!fi.isFile() || !fi.isReadable()) return false;
  MdbHandle *mdb = mdb_open(QFile::encodeName(fi.absoluteFilePath()).constData(), MDB_NOFLAGS);
  if (!mdb) {
    Systeme::LogDebug(kLieuMdb, QStringLiteral("ouvrir"), chemin);
    return false;
  }
  mdb_set_bind_size(mdb, kTailleTexte);
  if (!mdb_read_catalog(mdb, MDB_TABLE)) {
    mdb_close(mdb);
    Systeme::LogDebug(kLieuMdb, QStringLiteral("catalogue"), chemin);
    return false;
  }
  // Kept only once the catalog has been read, so a failed opening leaves the object closed.
  d->mdb = mdb;
  m_chemin = chemin;
  for (unsigned i = 0; i < mdb->num_catalog; ++i) {
    auto *e = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
    if (mdb_is_user_table(e)) d->tables << QString::fromUtf8(e->object_name);
  }
  return true;
}

QStringList Base::tables() const {
  return d->tables;
}

QStringList Base::colonnes(const QString &table) const {
  MdbCatalogEntry *e = d->entree(table);
  if (!e) return {};
  MdbTableDef *t = mdb_read_table(e);
  if (!t) return {};
  QStringList noms;
  if (mdb_read_columns(t))
    for (unsigned i = 0; i < t->num_cols; ++i)
      noms << QString::fromUtf8(static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i))->name);
  mdb_free_tabledef(t);
  return noms;
}

Table Base::lire(const QString &table, bool *ok) const {
  Table r;
  if (ok) *ok = false;
  MdbCatalogEntry *e = d->entree(table);
  if (!e) return r;
  MdbHandle *mdb = d->mdb;
  MdbTableDef *t = mdb_read_table(e);
  if (!t) return r;
  // The limit matches the 256 entries of `champs` below; mdb_crack_row fills one per column and
  // would write past the end for a wider table.
  if (!mdb_read_columns(t) || t->num_cols > 256) {
    mdb_free_tabledef(t);
    return r;
  }
  r.nom = QString::fromUtf8(e->object_name);
  const unsigned n = t->num_cols;
  QList<const MdbColumn *> cols;
  for (unsigned i = 0; i < n; ++i) {
    const auto *c = static_cast<const MdbColumn *>(g_ptr_array_index(t->columns, i));
    cols << c;
    r.colonnes << QString::fromUtf8(c->name);
  }
  std::vector<MdbField> champs(256);
  mdb_rewind_table(t);
  // No column is bound: each row is cracked again here, so that a null stays apart from an
  // empty text and numbers and dates are read from their bytes.
  while (mdb_fetch_row(t)) {
    int debut = 0;
    size_t taille = 0;
    // mdb_fetch_row has already moved cur_row past the row it found, hence the - 1.
    if (t->cur_row == 0 || mdb_find_row(mdb, int(t->cur_row) - 1, &debut, &taille) != 0) continue;
    // The low 13 bits are the row's offset in the page, the upper ones are flags: 0x4E10 becomes
    // 0x0E10.
    debut &= 0x1fff;
    if (mdb_crack_row(t, debut, taille, champs.data()) < 0) continue;
    QVariantList ligne;
    ligne.reserve(int(n));
    for (unsigned i = 0; i < n; ++i) {
      const MdbField &f = champs[i];
      const int c = (f.colnum >= 0 && unsigned(f.colnum) < n) ? f.colnum : int(i);
      ligne << valeur(mdb, cols.at(c), f);
    }
    r.lignes << ligne;
  }
  mdb_free_tabledef(t);
  // Set only after the whole walk, so a table without rows still reports true, unlike a missing
  // one.
  if (ok) *ok = true;
  return r;
}

}  // namespace Mdb
