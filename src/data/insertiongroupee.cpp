#include "data/insertiongroupee.h"

#include <sqlite3.h>

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QVersionNumber>
#include <algorithm>
#include <vector>

#include "common/journal.h"
#include "data/base.h"
#include "data/changements.h"
#include "data/echececriture.h"
#include "data/portail.h"
#include "data/schema.h"
#include "data/sql.h"

namespace Sql {

namespace {

const QString kLieuInsertion = QStringLiteral("Sql.InsertionGroupee");
// Values at most in one statement and characters of text: a statement stays far below
// MariaDB's packet size (and its 65,535 values). On SQLite, binding costs grow with the square
// of a statement's values (Qt looks each one's name up among all of them), and a statement
// saves no round trip: a few hundred values a statement.
constexpr int kMaxValeursServeur = 30000;
constexpr int kMaxValeursLocale = 256;
constexpr qsizetype kMaxCaracteres = 4 * 1024 * 1024;

qsizetype taille(const QVariant &v) {
  return v.typeId() == QMetaType::QString ? v.toString().size() : 8;
}

// The SQLite connection under the driver's handle; nullptr for another engine.
sqlite3 *poigneeSQLite(const QSqlDatabase &db) {
  if (!db.isOpen() || !db.driver()) return nullptr;
  const QVariant v = db.driver()->handle();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3 *const *>(v.constData());
}

// Whether lierSQLite binds `v` (a row's value as given) as the query layer and Qt's SQLite
// driver would: texts, dates, numbers, booleans, bytes, null values.
bool liableSQLite(const QVariant &v) {
  switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QByteArray:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Double:
      return true;
    default:
      return v.isNull();
  }
}

// A text bound as the UTF-8 the base keeps: an empty one without a copy, one with a surrogate
// as UTF-16 for SQLite to translate (as the driver hands every text); `tampon` holds the
// bytes until the row is written.
int lierTexteSQLite(sqlite3_stmt *s, int i, const QString &t, QByteArray &tampon) {
  if (t.isEmpty()) return sqlite3_bind_text(s, i, "", 0, SQLITE_STATIC);
  for (const QChar c : t)
    if (c.isSurrogate())
      return sqlite3_bind_text16(s, i, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
  tampon = t.toUtf8();
  return sqlite3_bind_text(s, i, tampon.constData(), int(tampon.size()), SQLITE_STATIC);
}

// Value `v` bound as Sql::valeurLiee then the driver bind it: a text (a null one as ""), a
// date as the query layer's text (an invalid one as NULL), integers and booleans as integers,
// a real as a real, bytes as a blob, a null value as NULL.
int lierSQLite(sqlite3_stmt *s, int i, const QVariant &v, const QSqlDatabase &db,
               QByteArray &tampon) {
  switch (v.typeId()) {
    case QMetaType::QString:
      return lierTexteSQLite(s, i, *static_cast<const QString *>(v.constData()), tampon);
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
      const QVariant texte = valeurLiee(v, db);
      return texte.isNull() ? sqlite3_bind_null(s, i)
                            : lierTexteSQLite(s, i, texte.toString(), tampon);
    }
    default:
      break;
  }
  if (v.isNull()) return sqlite3_bind_null(s, i);
  switch (v.typeId()) {
    case QMetaType::QByteArray: {
      const auto *b = static_cast<const QByteArray *>(v.constData());
      if (b->isNull()) return sqlite3_bind_null(s, i);
      return sqlite3_bind_blob(s, i, b->constData(), int(b->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
      return sqlite3_bind_int(s, i, v.toInt());
    case QMetaType::UInt:
    case QMetaType::LongLong:
      return sqlite3_bind_int64(s, i, v.toLongLong());
    case QMetaType::Double:
      return sqlite3_bind_double(s, i, v.toDouble());
    default:
      return sqlite3_bind_null(s, i);
  }
}

// A failed step's error as the driver gives it: its words, SQLite's message, the code.
QSqlError erreurSQLite(sqlite3 *base, int code, const QString &texte) {
  return QSqlError(texte, QString::fromUtf8(sqlite3_errmsg(base)), QSqlError::ConnectionError,
                   QString::number(code));
}

}  // namespace

ClesGroupees clesGroupees(QSqlDatabase db) {
  static QHash<QString, ClesGroupees> connus;
  const QString cle =
      db.connectionName() + u'|' + db.hostName() + u'|' + QString::number(db.port());
  auto it = connus.constFind(cle);
  if (it != connus.cend()) return *it;
  ClesGroupees c;
  if (estMySQL(db)) {
    // The rows of one statement take consecutive keys (one step of the server's increment
    // apart) unless the server hands keys out "interleaved" (lock mode 2): the first one is
    // the insert's key.
    QSqlQuery q = executerSur(
        db, QStringLiteral("SELECT @@innodb_autoinc_lock_mode, @@auto_increment_increment"));
    if (q.isActive() && q.next() && q.value(0).toInt() <= 1) {
      c.mode = ClesGroupees::Consecutives;
      c.pas = qMax(1, q.value(1).toInt());
    }
  } else {
    QSqlQuery q = executerSur(db, QStringLiteral("SELECT sqlite_version()"));
    if (q.isActive() && q.next() &&
        QVersionNumber::fromString(q.value(0).toString()) >= QVersionNumber(3, 35))
      c.mode = ClesGroupees::Retour;
  }
  connus.insert(cle, c);
  return c;
}

InsertionGroupee::InsertionGroupee(const QString &table, bool avecCles, QSqlDatabase db)
    : m_db(db.isValid() ? db : Fonctionnel::OuvrirBase()), m_table(table), m_avecCles(avecCles) {
  m_schema = Schema::table(table);
  if (m_schema) {
    m_table = m_schema->nom;
    m_compteur = m_schema->aCompteur();
  }
}

const InsertionGroupee::Forme *InsertionGroupee::formeDe(const QVariantMap &colonnes) {
  // Rows of one import give the same few sets of keys, row after row (a list's events take two
  // in turn): compared with the last ones met before any lookup in the schema.
  for (const auto &[dernieres, forme] : m_dernieres) {
    if (dernieres.size() != colonnes.size()) continue;
    qsizetype i = 0;
    for (auto it = colonnes.cbegin(); it != colonnes.cend() && it.key() == dernieres.at(i); ++it)
      ++i;
    if (i == colonnes.size()) return forme;
  }
  const QStringList cles = colonnes.keys();
  const QString jointes = cles.join(u',');
  auto connue = m_formesDesCles.constFind(jointes);
  if (connue == m_formesDesCles.cend()) {
    auto f = std::make_shared<Forme>();
    QStringList noms;
    for (const QString &cle : cles) {
      const Schema::Colonne *c = m_schema ? m_schema->colonne(cle) : nullptr;
      if (!c) {
        Systeme::LogError(kLieuInsertion, 0,
                          QStringLiteral("Colonne inconnue : ") + m_table + u'.' + cle);
        return nullptr;
      }
      noms << c->nom;
      f->colonnes << c;
    }
    f->nom = noms.join(u',');
    if (!m_formes.contains(f->nom)) {
      QStringList cites;
      for (const QString &n : std::as_const(noms))
        cites << m_db.driver()->escapeIdentifier(n, QSqlDriver::FieldName);
      m_formes.insert(f->nom, cites);
    }
    connue = m_formesDesCles.insert(jointes, f);
  }
  if (m_dernieres.size() >= kFormesRetenues) m_dernieres.removeFirst();
  m_dernieres.append({cles, connue->get()});
  return connue->get();
}

int InsertionGroupee::ajouter(const QVariantMap &colonnes) {
  const Forme *forme = formeDe(colonnes);
  if (!forme) return -1;
  Ligne l;
  l.rang = int(m_cles.size());
  l.forme = forme->nom;
  l.valeurs.reserve(colonnes.size());
  qsizetype i = 0;
  for (auto it = colonnes.cbegin(); it != colonnes.cend(); ++it, ++i) {
    const QVariant &v = it.value();
    const Schema::Colonne *c = forme->colonnes.at(i);
    // A text wider than its column is cut to it.
    l.valeurs << (c->deborde(v) ? QVariant(c->couper(v.toString())) : v);
  }
  m_attente << l;
  m_cles << 0;
  return l.rang;
}

ClesGroupees::Mode InsertionGroupee::modeCles() const {
  return clesVoulues() ? clesGroupees(m_db).mode : ClesGroupees::Retour;
}

bool InsertionGroupee::ecrireForme(const QStringList &colonnes,
                                   const QList<const Ligne *> &lignes) {
  const QString table = m_db.driver()->escapeIdentifier(m_cible.isEmpty() ? m_table : m_cible,
                                                        QSqlDriver::TableName);
  const QString debut = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                        colonnes.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
  const QString uneLigne =
      u'(' + QStringList(colonnes.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
  const auto marquesDe = [&uneLigne](const Ligne *l) {
    return l->marques.isEmpty() ? uneLigne : l->marques;
  };
  // Keys wanted and not given back by the engine: a row a statement, its key from the insert.
  const ClesGroupees cles = clesGroupees(m_db);
  const ClesGroupees::Mode mode = modeCles();
  if (mode == ClesGroupees::UneParUne) {
    for (const Ligne *l : lignes) {
      QSqlQuery q = executerSur(m_db, debut + marquesDe(l), l->valeurs);
      if (!q.isActive()) {
        m_erreur = q.lastError();
        return false;
      }
      m_cles[l->rang] = q.lastInsertId().toLongLong();
      ++m_ecrites;
    }
    return true;
  }
  const bool avecRetour = clesVoulues() && mode == ClesGroupees::Retour;
  const bool consecutives = clesVoulues() && mode == ClesGroupees::Consecutives;
  const int maxValeurs = estMySQL(m_db) ? kMaxValeursServeur : kMaxValeursLocale;
  const int parInstruction = std::max(
      1,
      std::min(kLignesParInstruction, maxValeurs / int(std::max<qsizetype>(1, colonnes.size()))));
  for (qsizetype debutLot = 0; debutLot < lignes.size();) {
    QVariantList valeurs;
    QStringList marques;
    qsizetype caracteres = 0, fin = debutLot;
    while (fin < lignes.size() && fin - debutLot < parInstruction &&
           (fin == debutLot || caracteres < kMaxCaracteres)) {
      for (const QVariant &v : lignes.at(fin)->valeurs) caracteres += taille(v);
      valeurs += lignes.at(fin)->valeurs;
      marques << marquesDe(lignes.at(fin));
      ++fin;
    }
    QSqlQuery q = executerSur(
        m_db,
        debut + marques.join(u',') + (avecRetour ? QStringLiteral(" RETURNING Num") : QString()),
        valeurs);
    if (!q.isActive()) {
      m_erreur = q.lastError();
      return false;
    }
    if (avecRetour) {
      // The rows are numbered in the order they are inserted, which is the order given; the
      // engine may hand the keys back in another one.
      QList<qint64> cles;
      while (q.next()) cles << q.value(0).toLongLong();
      q.finish();
      if (cles.size() != fin - debutLot) {
        m_erreur = QSqlError(QStringLiteral("clés des lignes écrites incomplètes"), QString(),
                             QSqlError::StatementError);
        return false;
      }
      std::sort(cles.begin(), cles.end());
      for (qsizetype k = debutLot; k < fin; ++k) m_cles[lignes.at(k)->rang] = cles.at(k - debutLot);
    } else if (consecutives) {
      bool ok = false;
      const qint64 premiere = q.lastInsertId().toLongLong(&ok);
      if (!ok || premiere <= 0) {
        m_erreur = QSqlError(QStringLiteral("clé des lignes écrites inconnue"), QString(),
                             QSqlError::StatementError);
        return false;
      }
      for (qsizetype k = debutLot; k < fin; ++k)
        m_cles[lignes.at(k)->rang] = premiere + (k - debutLot) * cles.pas;
    }
    m_ecrites += int(fin - debutLot);
    debutLot = fin;
  }
  return true;
}

bool InsertionGroupee::ecrireLocale(const QList<const Ligne *> &lignes) {
  // One row's statement for each shape, prepared once; the rows go in the order they were
  // added, whatever their shapes, so that the base numbers them in that order.
  const QString table = m_db.driver()->escapeIdentifier(m_table, QSqlDriver::TableName);
  QHash<QString, QString> instructions;
  QStringList ordre;
  for (const Ligne *l : lignes) {
    if (instructions.contains(l->forme)) continue;
    const QStringList colonnes = m_formes.value(l->forme);
    const QString sql =
        colonnes.isEmpty()
            ? QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES")
            : QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                  colonnes.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                  QStringList(colonnes.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                  u')';
    instructions.insert(l->forme, sql);
    // The tripwire sees each statement as the query layer shows it every other one.
    if (Portail::FilArme()) Portail::VerifierInstruction(sql);
    Portail::InstructionVerifiee(sql);
  }
  sqlite3 *base = poigneeSQLite(m_db);
  if (!base) return ecrirePilote(instructions, lignes);
  // Every value bound as the query layer and the driver bind it (liableSQLite); rows with
  // another kind of value go through the driver.
  for (const Ligne *l : lignes)
    for (const QVariant &v : l->valeurs)
      if (!liableSQLite(v)) return ecrirePilote(instructions, lignes);
  // Straight through SQLite's own statements: the driver's binding, which looks each value's
  // name up among all of them and copies it, costs more than the insert itself.
  QHash<QString, sqlite3_stmt *> preparees;
  const auto finaliser = qScopeGuard([&preparees] {
    for (sqlite3_stmt *s : std::as_const(preparees)) sqlite3_finalize(s);
  });
  // The bytes of the row's texts, kept until it is written.
  std::vector<QByteArray> tampons;
  int rc = SQLITE_OK;
  for (const Ligne *l : lignes) {
    sqlite3_stmt *s = preparees.value(l->forme);
    if (!s) {
      const QString &sql = instructions[l->forme];
      rc = sqlite3_prepare16_v2(base, sql.utf16(), int(sql.size() * sizeof(QChar)), &s, nullptr);
      if (rc != SQLITE_OK || !s) {
        m_erreur = erreurSQLite(base, rc, QStringLiteral("Unable to execute statement"));
        if (s) sqlite3_finalize(s);
        return false;
      }
      preparees.insert(l->forme, s);
    }
    if (tampons.size() < size_t(l->valeurs.size())) tampons.resize(size_t(l->valeurs.size()));
    for (qsizetype i = 0; i < l->valeurs.size() && rc == SQLITE_OK; ++i)
      rc = lierSQLite(s, int(i + 1), l->valeurs.at(i), m_db, tampons[size_t(i)]);
    if (rc != SQLITE_OK) {
      m_erreur = erreurSQLite(base, rc, QStringLiteral("Unable to bind parameters"));
      break;
    }
    rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
      // The driver's words and kind for a failed step (the cause is read from the code).
      m_erreur = erreurSQLite(base, rc, QStringLiteral("Unable to fetch row"));
      break;
    }
    m_cles[l->rang] = m_compteur ? qint64(sqlite3_last_insert_rowid(base)) : 0;
    ++m_ecrites;
    rc = sqlite3_reset(s);
  }
  return !m_erreur.isValid();
}

bool InsertionGroupee::ecrirePilote(const QHash<QString, QString> &instructions,
                                   const QList<const Ligne *> &lignes) {
  QHash<QString, QSqlQuery> preparees;
  for (const Ligne *l : lignes) {
    auto q = preparees.find(l->forme);
    if (q == preparees.end()) {
      q = preparees.insert(l->forme, QSqlQuery(m_db));
      if (!q->prepare(instructions.value(l->forme))) {
        m_erreur = q->lastError();
        return false;
      }
    }
    for (int i = 0; i < l->valeurs.size(); ++i)
      q->bindValue(i, valeurLiee(l->valeurs.at(i), m_db));
    if (!q->exec()) {
      m_erreur = q->lastError();
      return false;
    }
    m_cles[l->rang] = m_compteur ? q->lastInsertId().toLongLong() : 0;
    ++m_ecrites;
  }
  return true;
}

bool InsertionGroupee::ecrire() {
  m_erreur = QSqlError();
  if (m_attente.isEmpty()) return true;
  if (!m_db.isValid() || !m_db.isOpen()) {
    m_erreur = QSqlError(QStringLiteral("la base n'est pas ouverte"), QString(),
                         QSqlError::ConnectionError);
    return false;
  }
  // The program's own journal wants the keys of the rows, whatever the caller asked.
  Changements::Ecriture journal(m_db, m_table, Changements::Nature::Ajout);
  m_journal = journal.actif();
  // On MariaDB the journal's rows of the statement's rows are written here, in one statement,
  // instead of by the insert trigger once per row (which costs the server more than the row):
  // the session says so to the trigger while the rows go in.
  const bool groupe = !m_journal && Changements::JournalGroupe(m_db, m_table);
  if (groupe) {
    if (!executerSur(m_db, QStringLiteral("SET ") + Changements::VariableGroupe() +
                               QStringLiteral(" = 1"))
             .isActive()) {
      m_erreur = DerniereErreur();
      NoterErreur(m_erreur);
      Systeme::LogError(kLieuInsertion, m_erreur.nativeErrorCode().toInt(),
                        m_erreur.text() + QStringLiteral(" [INSERT INTO ") + m_table + u']');
      m_attente.clear();
      return false;
    }
    m_journal = true;
  }
  // Shapes in the order they first come; each shape's rows in their order.
  QStringList ordre;
  QHash<QString, QList<const Ligne *>> parForme;
  if (estMySQL(m_db))
    for (const Ligne &l : std::as_const(m_attente)) {
      if (!parForme.contains(l.forme)) ordre << l.forme;
      parForme[l.forme] << &l;
    }
  bool ok = true;
  const auto echec = [&] {
    ok = false;
    // The first cause, for the message that names it, whatever way the rows went.
    NoterErreur(m_erreur);
    Systeme::LogError(kLieuInsertion, m_erreur.nativeErrorCode().toInt(),
                      m_erreur.text() + QStringLiteral(" [INSERT INTO ") +
                          (m_cible.isEmpty() ? m_table : m_cible) + u']');
  };
  if (!estMySQL(m_db)) {
    // SQLite, in the program's own process, saves no round trip by grouping rows, and parses
    // a statement at a cost that grows with its values: one row's statement per shape, each
    // prepared once, the rows run in the order they came, each key from its insert.
    QList<const Ligne *> lignes;
    lignes.reserve(m_attente.size());
    for (const Ligne &l : std::as_const(m_attente)) lignes << &l;
    if (!ecrireLocale(lignes)) echec();
  } else if (ordre.size() > 1) {
    QStringList colonnes;
    const QList<Ligne> fusion = fusionner(ordre, &colonnes);
    QList<const Ligne *> lignes;
    lignes.reserve(fusion.size());
    for (const Ligne &l : fusion) lignes << &l;
    if (!ecrireForme(colonnes, lignes)) echec();
    ordre.clear();
  }
  for (const QString &forme : std::as_const(ordre)) {
    if (!ecrireForme(m_formes.value(forme), parForme.value(forme))) {
      echec();
      break;
    }
  }
  if (m_journal) {
    // Every row written, those of a statement before a failure too (the caller's transaction
    // undoes them and their notes alike).
    QList<qint64> ecrites;
    for (const Ligne &l : std::as_const(m_attente))
      if (m_cles.at(l.rang) > 0) ecrites << m_cles.at(l.rang);
    if (!groupe) {
      journal.noterAjouts(ecrites);
    } else {
      // The session's later inserts are noted by their triggers again; a journal or a session
      // left unwritten is a failure (the other workstations would not see the rows).
      const bool remis = executerSur(m_db, QStringLiteral("SET ") + Changements::VariableGroupe() +
                                               QStringLiteral(" = NULL"))
                             .isActive();
      QSqlError erreurJournal = remis ? QSqlError() : DerniereErreur();
      if (ok && (!remis ||
                 !Changements::NoterAjoutsGroupes(m_db, m_table, ecrites, &erreurJournal))) {
        m_erreur = erreurJournal;
        echec();
      }
    }
    m_journal = false;
  }
  m_attente.clear();
  return ok;
}

QList<InsertionGroupee::Ligne> InsertionGroupee::fusionner(const QStringList &ordre,
                                                           QStringList *colonnes) const {
  // The columns of every shape, in the order they first come.
  QHash<QString, int> place;
  for (const QString &forme : ordre)
    for (const QString &c : m_formes.value(forme))
      if (!place.contains(c)) {
        place.insert(c, int(colonnes->size()));
        *colonnes << c;
      }
  QHash<QString, QList<int>> placesDeForme;
  for (const QString &forme : ordre)
    for (const QString &c : m_formes.value(forme)) placesDeForme[forme] << place.value(c);
  QList<Ligne> fusion;
  fusion.reserve(m_attente.size());
  for (const Ligne &l : m_attente) {
    const QList<int> &places = placesDeForme[l.forme];
    QVariantList valeurs(colonnes->size());
    QList<bool> donnee(colonnes->size(), false);
    for (qsizetype k = 0; k < places.size(); ++k) {
      valeurs[places.at(k)] = l.valeurs.at(k);
      donnee[places.at(k)] = true;
    }
    Ligne f{l.rang, QString(), {}, QString()};
    QStringList marques;
    for (qsizetype k = 0; k < colonnes->size(); ++k) {
      if (donnee.at(k)) f.valeurs << valeurs.at(k);
      marques << (donnee.at(k) ? QStringLiteral("?") : QStringLiteral("DEFAULT"));
    }
    f.marques = u'(' + marques.join(QStringLiteral(", ")) + u')';
    fusion << f;
  }
  return fusion;
}

void InsertionGroupee::vider() {
  m_attente.clear();
  m_cles.clear();
  m_ecrites = 0;
  m_erreur = QSqlError();
}

}  // namespace Sql
