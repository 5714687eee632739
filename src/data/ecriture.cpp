/*
 * Writes the rows of the record tables: insertions, edits checked against other users' changes,
 * updates and deletions by condition, locked reads. A single-row edit goes through the visibility
 * and rights checks, then the Portail passage, then a transaction in which the row is locked,
 * compared with the values the edit started from, its parents locked, and the UPDATE run and
 * journalled. Single-row calls return a Resultat (written, gone, conflict or failure), while the
 * calls by condition return a count or -1. A writer with no handle of its own works on the shared
 * connection, and only such a writer feeds the CV word index, after validating its transaction.
 * Parent rows held by an open transaction are remembered per connection, so later rows naming them
 * need no new read.
 */
#include "data/ecriture.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

#include "common/journal.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/categories.h"
#include "data/changements.h"
#include "data/echececriture.h"
#include "data/insertiongroupee.h"
#include "data/portail.h"
#include "data/processus.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/transactionexclusive.h"
#include "data/visibilite.h"

namespace Fiches {

// Called with the row's number, the new text and the text before it, which is empty for an
// insertion. The call comes after the transaction is validated, so a refused write changes no
// index entry.
Operation<void(qint64, const QString &, const QString &)> IndexerCV("Fiches::IndexerCV");
// Takes numbers as one string: a single deletion passes "12", a deletion by condition passes them
// separated by spaces, as in "12 15".
Operation<bool(const QString &)> RetirerCVIndex("Fiches::RetirerCVIndex");

namespace {

const QString kProc = QStringLiteral("Fiches");

// An invalid variant, a NULL, an empty string and an empty byte array all count as empty. A
// numeric 0 and a false do not: the callers that want 0 to mean "none" say so themselves.
bool videOuNul(const QVariant &v) {
  if (!v.isValid() || v.isNull()) return true;
  const int t = v.typeId();
  return (t == QMetaType::QString || t == QMetaType::QByteArray) && v.toString().isEmpty();
}

// A date read to the second: MariaDB's DATETIME keeps no fraction.
QDateTime dateAuxSecondes(const QVariant &v) {
  QDateTime d = Sql::lireDateHeure(v);
  if (!d.isValid()) return d;
  const QTime h = d.time();
  // The three-argument QTime has zero milliseconds, so 10:15:30.750 becomes 10:15:30 and compares
  // equal to what the server hands back.
  d.setTime(QTime(h.hour(), h.minute(), h.second()));
  return d;
}

// Carries a refusal decided here, not by the engine, in the same error field as a failed
// statement. The text goes in as the driver's text and the database text stays empty.
QSqlError erreurInterne(const QString &texte) {
  return QSqlError(texte, QString(), QSqlError::StatementError);
}

// The query must already stand on a row. Values are keyed by the names the result gives, which is
// why readers go through valeurDans.
QVariantMap ligneDe(const QSqlQuery &q) {
  QVariantMap m;
  const QSqlRecord r = q.record();
  for (int i = 0; i < r.count(); ++i) m.insert(r.fieldName(i), q.value(i));
  return m;
}

// The value of `colonne` in a row whose names may differ in case from the schema's.
QVariant valeurDans(const QVariantMap &ligne, const QString &colonne) {
  // The exact name is tried first because it is a direct look-up; the scan that ignores case runs
  // only when it fails. An absent column gives an invalid variant, which videOuNul counts as
  // empty.
  const auto it = ligne.constFind(colonne);
  if (it != ligne.cend()) return it.value();
  for (auto i = ligne.cbegin(); i != ligne.cend(); ++i)
    if (i.key().compare(colonne, Qt::CaseInsensitive) == 0) return i.value();
  return QVariant();
}

// The column's own name in the schema, or empty when `table` has no such column.
QString nomColonne(const Schema::Table *t, const QString &colonne) {
  const Schema::Colonne *c = t ? t->colonne(colonne) : nullptr;
  return c ? c->nom : QString();
}

// Only strings are cut to the column; numbers, dates and byte arrays pass unchanged. `t` must not
// be null.
QVariant valeurEcrite(const Schema::Table *t, const QString &colonne, const QVariant &v) {
  if (v.typeId() != QMetaType::QString) return v;
  return Sql::couper(t->nom, colonne, v.toString());
}

Resultat resultatEchec(const QSqlError &e) {
  Resultat r;
  r.issue = Issue::Echec;
  r.erreur = e;
  // A window that tells the failure with Sql::MessageEchec() reads it there.
  Sql::NoterErreur(e);
  return r;
}

// `num` is the number of the missing record, which may be a parent and not the row being written.
// ecrireLigne and inserer put their own number back before returning.
Resultat resultatSupprime(const QString &phrase, qint64 num) {
  Resultat r;
  r.issue = Issue::Supprime;
  r.supprime = phrase;
  r.num = num;
  return r;
}

// Partage lets other transactions read the row and share the lock but not change or delete it;
// Ecriture keeps it for this transaction alone. Both last until the transaction ends, so they
// protect nothing beyond the statement when none is open.
enum class Verrou { Aucun, Partage, Ecriture };

// The row `num` of `table` read on `db` with the lock asked (MariaDB; SQLite holds its write
// lock already). `trouve` false when there is none.
bool lireLigne(const QSqlDatabase &db, const QString &table, qint64 num, Verrou verrou,
               bool toutesColonnes, QVariantMap *ligne, bool *trouve, QSqlError *erreur) {
  QString sql =
      (toutesColonnes ? QStringLiteral("SELECT * FROM ") : QStringLiteral("SELECT Num FROM ")) +
      Sql::identifiant(table) + QStringLiteral(" WHERE Num = ?");
  if (Sql::estMySQL(db)) {
    if (verrou == Verrou::Ecriture) sql += QStringLiteral(" FOR UPDATE");
    if (verrou == Verrou::Partage) sql += QStringLiteral(" LOCK IN SHARE MODE");
  }
  QSqlQuery q = Sql::executerSur(db, sql, {num});
  if (!q.isActive()) {
    *erreur = q.lastError();
    return false;
  }
  *trouve = q.next();
  // Callers that only ask whether the row exists pass a null `ligne`, and `*ligne` is left as it
  // was when no row is found.
  if (*trouve && ligne) *ligne = ligneDe(q);
  return true;
}

// The schema's columns of the keys of the rows of one batch: rows of a batch mostly give the
// same keys, looked up once.
struct ColonnesDesCles {
  // Two parallel lists in the sorted key order of a QVariantMap: colonnes.at(i) is the schema
  // column of cles.at(i). They must be filled and cleared together.
  QStringList cles;
  QList<const Schema::Colonne *> colonnes;
};

QVariantMap colonnesConnues(const Schema::Table *t, const QVariantMap &colonnes, QString *inconnue,
                            ColonnesDesCles *connues = nullptr) {
  ColonnesDesCles locales;
  ColonnesDesCles &cc = connues ? *connues : locales;
  // The cached columns serve again only when this row has the same keys in the same order; a
  // differing count or a single differing key rebuilds the lists from the schema.
  bool memes = cc.cles.size() == colonnes.size();
  if (memes) {
    qsizetype i = 0;
    for (auto it = colonnes.cbegin(); memes && it != colonnes.cend(); ++it, ++i)
      memes = it.key() == cc.cles.at(i);
  }
  if (!memes) {
    cc.cles.clear();
    cc.colonnes.clear();
    for (auto it = colonnes.cbegin(); it != colonnes.cend(); ++it) {
      const Schema::Colonne *c = t->colonne(it.key());
      if (!c) {
        // Cleared so that the next row is not compared with a half-filled list. The empty map
        // returned here is told from an empty row by `inconnue`, which callers must look at.
        cc.cles.clear();
        cc.colonnes.clear();
        *inconnue = it.key();
        return {};
      }
      cc.cles << it.key();
      cc.colonnes << c;
    }
  }
  // The row itself when every key is the schema's name and no text is wider than its column.
  bool telle = true;
  qsizetype i = 0;
  for (auto it = colonnes.cbegin(); telle && it != colonnes.cend(); ++it, ++i) {
    const Schema::Colonne *c = cc.colonnes.at(i);
    // The first key spelt otherwise than in the schema, or the first value wider than its column,
    // ends the test and has the whole map rebuilt below.
    telle = it.key() == c->nom && !c->deborde(it.value());
  }
  if (telle) return colonnes;
  QVariantMap v;
  i = 0;
  for (auto it = colonnes.cbegin(); it != colonnes.cend(); ++it, ++i) {
    const QString &nom = cc.colonnes.at(i)->nom;
    // Two keys that resolve to the same column end as one entry, the later in map order winning:
    // with "Nom" and "nom", capitals sort first, so the value of "nom" is kept.
    v.insert(nom, valeurEcrite(t, nom, it.value()));
  }
  return v;
}

// The UPDATE of `colonnes` of row `num`.
bool mettreAJour(const QSqlDatabase &db, const Schema::Table *t, qint64 num,
                 const QVariantMap &colonnes, QSqlError *erreur) {
  QStringList affectations;
  QVariantList valeurs;
  // `colonnes` must not be empty, or the SET clause would have no assignment; ecrireLigne tests
  // this before calling. The names must already be the schema's.
  for (auto it = colonnes.cbegin(); it != colonnes.cend(); ++it) {
    affectations << Sql::identifiant(it.key()) + QStringLiteral(" = ?");
    valeurs << it.value();
  }
  // Added last because the placeholder of the WHERE comes after those of the SET list.
  valeurs << num;
  ::Changements::Ecriture journal(db, t->nom, ::Changements::Nature::Modification,
                                  Filtre(QStringLiteral("Num = ?"), {num}));
  QSqlQuery q =
      Sql::executerSur(db,
                       QStringLiteral("UPDATE %1 SET %2 WHERE Num = ?")
                           .arg(Sql::identifiant(t->nom), affectations.join(QStringLiteral(", "))),
                       valeurs);
  if (q.isActive()) {
    // The journal entry is opened before the UPDATE but noted only once the statement has
    // succeeded, so a refused update leaves no trace of a change.
    journal.noter();
    return true;
  }
  *erreur = q.lastError();
  return false;
}

// After the candidate writer wrote a CV text: its words join the index.
void indexerApres(const Schema::Table *t, qint64 num, const QVariantMap &ecrites,
                  const QVariant &ancien) {
  if (t->nom != QLatin1String("CV")) return;
  // `ecrites` holds just the columns really written, so an update that left ContenuCV alone stops
  // here and the index is not touched.
  const auto it = ecrites.constFind(QStringLiteral("ContenuCV"));
  if (it == ecrites.cend() || videOuNul(it.value())) return;
  IndexerCV(num, it.value().toString(), ancien.toString());
}

}  // namespace

// --- values ----------------------------------------------------------------------------------

bool MemeValeur(const QString &table, const QString &colonne, const QVariant &a,
                const QVariant &b) {
  const Schema::Table *t = Schema::table(table);
  const Schema::Colonne *c = t ? t->colonne(colonne) : nullptr;
  // The column's kind in the schema decides what "same" means, not the types of the two variants.
  // An unknown table or column is compared as text.
  const Schema::Genre genre = c ? c->genre : Schema::Genre::Texte;
  switch (genre) {
    case Schema::Genre::Compteur:
    case Schema::Genre::Long:
    case Schema::Genre::Entier16: {
      // A key's NULL and 0 both mean "none".
      const qint64 x = videOuNul(a) ? 0 : qint64(std::llround(a.toDouble()));
      const qint64 y = videOuNul(b) ? 0 : qint64(std::llround(b.toDouble()));
      return x == y;
    }
    case Schema::Genre::Nombre:
    case Schema::Genre::Montant: {
      // Unlike a key, an empty amount is not a zero: NULL against 0 is a change, NULL against an
      // empty string is not.
      if (videOuNul(a) || videOuNul(b)) return videOuNul(a) == videOuNul(b);
      bool okA = false, okB = false;
      const double x = a.toDouble(&okA), y = b.toDouble(&okB);
      if (!okA || !okB) return a.toString() == b.toString();
      // The tolerance grows with the values and never falls below 1e-9. For 1000000 it is 0.001,
      // so 1000000.00 and 1000000.01 still differ, while the rounding noise of a computed double
      // does not count as a change.
      return std::fabs(x - y) <= 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)});
    }
    case Schema::Genre::Date:
    case Schema::Genre::DateHeure: {
      if (videOuNul(a) || videOuNul(b)) return videOuNul(a) == videOuNul(b);
      const QDateTime x = dateAuxSecondes(a), y = dateAuxSecondes(b);
      if (x.isValid() && y.isValid()) return x == y;
      return a.toString() == b.toString();  // an unreadable text, as written
    }
    case Schema::Genre::OuiNon:
      // An empty yes/no field is the same as false, so a box left unticked over a NULL is no
      // change.
      return (videOuNul(a) ? false : a.toBool()) == (videOuNul(b) ? false : b.toBool());
    case Schema::Genre::Blob:
      return a.toByteArray() == b.toByteArray();
    case Schema::Genre::Texte:
    case Schema::Genre::TexteLong:
      break;
  }
  if (videOuNul(a) || videOuNul(b)) return videOuNul(a) == videOuNul(b);
  if (!t || !c) return a.toString() == b.toString();
  // Both sides are cut as a write would cut them. If a column kept three characters, a typed
  // "abcd" would equal the stored "abc"; without the cut, an overlong text would look changed by
  // someone else at the next save.
  return Sql::couper(t->nom, c->nom, a.toString()) == Sql::couper(t->nom, c->nom, b.toString());
}

Changements Difference(const QString &table, const QVariantMap &lue, const QVariantMap &avant,
                       const QVariantMap &apres) {
  Changements ch;
  for (auto it = apres.cbegin(); it != apres.cend(); ++it) {
    // Whether the user changed a field is judged against what the window first showed, `avant`,
    // and against the row read only when `avant` lacks the key. If the row holds "lyon", and the
    // window showed "Lyon" and still does, nothing is recorded.
    const QVariant debut =
        avant.contains(it.key()) ? avant.value(it.key()) : valeurDans(lue, it.key());
    if (MemeValeur(table, it.key(), debut, it.value())) continue;
    // The start value recorded comes from the row read, not from the window's form of it, because
    // ecrireLigne compares it with the stored value to find conflicts.
    ch.insert(it.key(), {valeurDans(lue, it.key()), it.value()});
  }
  return ch;
}

// No filtering here, unlike Difference: each column given is kept with its start value. Those
// whose stored value is already the wanted one are dropped later, under the lock, by ecrireLigne.
Changements Depuis(const QVariantMap &lue, const QVariantMap &colonnes) {
  Changements ch;
  for (auto it = colonnes.cbegin(); it != colonnes.cend(); ++it)
    ch.insert(it.key(), {valeurDans(lue, it.key()), it.value()});
  return ch;
}

QString Resultat::messageADire(const QString &texteEchec) const {
  // Only a failure can be silenced, when Sql::ADire says its error is not to be told; a conflict
  // or a deleted record still gives its message.
  if (issue == Issue::Echec && !Sql::ADire(erreur)) return QString();
  return message(texteEchec);
}

// An empty text means there is nothing to tell, which is the case of a successful write.
// `texteEchec` matters for failures alone: the other outcomes have fixed phrases.
QString Resultat::message(const QString &texteEchec) const {
  switch (issue) {
    case Issue::Ecrit:
      return QString();
    case Issue::Supprime:
      return supprime;
    case Issue::Conflit:
      return QStringLiteral(
          "Cette fiche a été modifiée par un autre poste : rien n'a été "
          "enregistré");
    case Issue::Echec:
      break;
  }
  // The base's reason in French ("la base est occupée par un autre poste, réessayez").
  if (texteEchec.isEmpty()) return Sql::RaisonEchec(erreur);
  return Sql::MessageEchec(texteEchec, erreur);
}

// --- the writer -------------------------------------------------------------------------------

Ecrivain::Ecrivain(QString table, QString supprime, QList<Parent> parents, Corbeille corbeille)
    : m_table(std::move(table)),
      m_supprime(std::move(supprime)),
      m_parents(std::move(parents)),
      m_corbeille(std::move(corbeille)) {}

namespace {

bool dansCorbeille(const Corbeille &c, const QVariantMap &ligne) {
  // An empty column name means the table has no trash, and an empty row means nothing was read;
  // neither counts as being in it. Otherwise surrounding spaces and case are ignored in the
  // comparison.
  if (c.colonne.isEmpty() || ligne.isEmpty()) return false;
  return valeurDans(ligne, c.colonne).toString().trimmed().compare(c.valeur, Qt::CaseInsensitive) ==
         0;
}

}  // namespace

bool Ecrivain::enCorbeille(const QVariantMap &ligne) const {
  return dansCorbeille(m_corbeille, ligne);
}

namespace {

// Rows a caller's transaction holds (Retenues), per connection then table, until it ends.
QHash<QString, QHash<QString, QSet<qint64>>> &retenuesParConnexion() {
  // Table names inside are the schema's spelling, as Retenues stores them. A connection's entry
  // lives until the callback set by Retenues removes it at the end of the transaction.
  static QHash<QString, QHash<QString, QSet<qint64>>> r;
  return r;
}

bool estRetenue(const QSqlDatabase &db, const QString &table, qint64 num) {
  const auto c = retenuesParConnexion().constFind(db.connectionName());
  if (c == retenuesParConnexion().cend()) return false;
  // The table name is matched exactly. A name spelt otherwise is simply not found, and the parent
  // is then read and locked again, which costs a statement but changes no result.
  const auto t = c->constFind(table);
  return t != c->cend() && t->contains(num);
}

// A row its own transaction deletes is no longer a checked parent (num <= 0: every row of
// `table` the transaction holds, for a deletion by condition).
void oublierRetenue(const QSqlDatabase &db, const QString &table, qint64 num) {
  const auto c = retenuesParConnexion().find(db.connectionName());
  if (c == retenuesParConnexion().end()) return;
  const Schema::Table *t = Schema::table(table);
  // Without this step, a row written later in the same transaction could name the deleted record
  // and pass Parents::verifier without any read. Only the table's entry goes: the connection's
  // stays, so Retenues does not register its callback twice.
  const auto tenues = c->find(t ? t->nom : table);
  if (tenues == c->end()) return;
  if (num > 0)
    tenues->remove(num);
  else
    c->erase(tenues);
}

// The records rows name, checked a few hundred a statement and locked against deletion.
class Parents {
 public:
  Parents(const QSqlDatabase &db, const QList<Parent> &parents) : m_db(db), m_parents(parents) {}
  // Issue Ecrit when every positive key of every row of `lignes` names a record that exists.
  Resultat verifier(const QList<QVariantMap> &lignes) {
    const bool serveur = Sql::estMySQL(m_db);
    // Keys go in slices, the last one shorter: 2500 keys make three statements on MariaDB (1000,
    // 1000, 500), and 600 make three on SQLite (256, 256, 88).
    const qsizetype parLecture = serveur ? 1000 : 256;
    for (const Parent &p : m_parents) {
      QList<qint64> aLire;
      QSet<qint64> vus;
      for (const QVariantMap &l : lignes) {
        // A row that does not give the key column yields an invalid value and is skipped. This is
        // how an update that leaves NumSoc alone asks nothing about the company.
        const QVariant v = valeurDans(l, p.colonne);
        if (videOuNul(v)) continue;
        const qint64 n = v.toLongLong();
        // Zero and negative keys mean no parent, a key repeated across rows is read once, and a
        // record the transaction already holds is not read at all.
        if (n <= 0 || vus.contains(n) || estRetenue(m_db, p.table, n)) continue;
        vus.insert(n);
        aLire << n;
      }
      for (qsizetype debut = 0; debut < aLire.size(); debut += parLecture) {
        const QList<qint64> lot = aLire.mid(debut, parLecture);
        QVariantList valeurs;
        for (const qint64 n : lot) valeurs << n;
        const QString sql = (lot.size() > 1 ? Sql::prefixeListeLongue(m_db) : QString()) +
                            QStringLiteral("SELECT Num FROM ") + Sql::identifiant(p.table) +
                            QStringLiteral(" WHERE Num IN (") +
                            QStringList(lot.size(), QStringLiteral("?")).join(u',') + u')' +
                            (serveur ? QStringLiteral(" LOCK IN SHARE MODE") : QString());
        QSqlQuery q = Sql::executerSur(m_db, sql, valeurs);
        if (!q.isActive()) return resultatEchec(q.lastError());
        QSet<qint64> trouves;
        while (q.next()) trouves.insert(q.value(0).toLongLong());
        // Walks the keys in the order the rows gave them, so the first missing one is reported,
        // with the phrase of its own table and its own number. The shared locks hold only if the
        // caller has a transaction open.
        for (const qint64 n : lot) {
          if (trouves.contains(n)) continue;
          Systeme::LogError(kProc, 0,
                            QStringLiteral("Refusé : ") + p.table + QLatin1Char(' ') +
                                QString::number(n) + QStringLiteral(" n'existe plus"));
          return resultatSupprime(p.supprime, n);
        }
      }
    }
    Resultat r;
    r.issue = Issue::Ecrit;
    return r;
  }

 private:
  QSqlDatabase m_db;
  // A reference, not a copy: the list must outlive this object. The writers use it as a temporary
  // within one statement, over their own list.
  const QList<Parent> &m_parents;
};

}  // namespace

namespace {

// Whether writing `valeur` into `colonne` of `table` puts a company in the trash: the trash is
// reached only by a deletion, whichever path writes the category (a category typed or renamed,
// an import's, a process's), so such a write asks what a deletion asks.
bool versCorbeille(const QString &table, const QString &colonne, const QVariant &valeur) {
  return table.compare(QLatin1String("Societes"), Qt::CaseInsensitive) == 0 &&
         colonne.compare(QLatin1String("Categorie"), Qt::CaseInsensitive) == 0 &&
         Visibilite::MemeNom(valeur.toString(), Categories::Corbeille());
}
// True when the write may go on; false with the refusal logged (Portail::Autoriser).
bool corbeillePermise(const QString &table, bool corbeille) {
  // The right to delete is asked only when the write really leads to the trash, so ordinary writes
  // need no such right.
  return !corbeille || Portail::Autoriser(table, Portail::Nature::Suppression);
}

// A planned task's "Au nom de" line, which names whose rights the task runs with, is the
// planner's alone (data/processus.h): the Detail a write gives an event.
QVariant detailDans(const QVariantMap &colonnes) {
  // An invalid variant means that the write gives no Detail at all, which differs from giving an
  // empty one: ecrireLigne tests isValid() for that reason.
  for (auto it = colonnes.cbegin(); it != colonnes.cend(); ++it)
    if (it.key().compare(QLatin1String("Detail"), Qt::CaseInsensitive) == 0) return it.value();
  return QVariant();
}

// A contact is his company's: the acting user writes none of a company he may not see, nor
// that company itself (a write covered by a by-product, a writer's passage or the Auto copy
// asks nothing; an operation's grant still asks). `lignes`: the stored rows written (none for a
// creation); `societes`: the company numbers contacts are given. False, and the refusal
// logged, when one of them is hidden from him.
bool contactsVus(QSqlDatabase db, const QString &table, Portail::Nature nature,
                 const Filtre &lignes, const QList<qint64> &societes = {}) {
  const bool contacts = table.compare(QLatin1String("Contacts"), Qt::CaseInsensitive) == 0;
  const bool societe = table.compare(QLatin1String("Societes"), Qt::CaseInsensitive) == 0;
  // Other tables pass at once, and so does a company being created, which has no stored row that
  // could be hidden.
  if ((!contacts && !societe) || (societe && nature == Portail::Nature::Creation) ||
      Portail::VueCouverte(table, nature))
    return true;
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  if (regle.societesLibres()) return true;
  // The writer's own look-up: it refuses what the rule hides, and names nothing.
  const Visibilite::Exemption ecrivain(Visibilite::LectureExempte::Ecrivain);
  const Filtre vue = contacts ? regle.parSociete(QStringLiteral("Contacts.NumSoc"))
                              : regle.societes(QStringLiteral("Societes"));
  const QString nomTable = contacts ? QStringLiteral("Contacts") : QStringLiteral("Societes");
  bool vus = true;
  if (!lignes.estVide()) {
    QSqlQuery q =
        Sql::executerSur(db,
                         QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (%2) AND NOT (%3)")
                             .arg(nomTable, lignes.sql(), vue.sql()),
                         lignes.valeurs() + vue.valeurs());
    // Counts the targeted rows that the rule hides: none may remain. A failed query counts as a
    // refusal. A row already deleted counts as zero, so it passes here and the locked read later
    // reports it as gone.
    vus = q.isActive() && q.next() && q.value(0).toLongLong() == 0;
  }
  for (const qint64 n : societes) {
    // Checks the companies that contacts are being moved to, since seeing the contact's present
    // company says nothing of the next one. Once one is hidden the others are not read.
    if (!contacts || !vus || n <= 0) continue;
    QSqlQuery q = Sql::executerSur(
        db, QStringLiteral("SELECT Proprietaire, Categorie FROM Societes WHERE Num = ?"), {n});
    if (!q.isActive())
      vus = false;
    else if (q.next())
      vus = regle.societe(q.value(0).toString(), q.value(1).toString());
  }
  if (!vus)
    Systeme::LogError(kProc, 0,
                      (contacts ? QStringLiteral("Refusé : contact d'une société que %1 ne voit pas")
                                : QStringLiteral("Refusé : société que %1 ne voit pas"))
                          .arg(principale().Utilisateur));
  return vus;
}

}  // namespace

Resultat Ecrivain::inserer(const QVariantMap &colonnes) const {
  QList<qint64> nums;
  Resultat r = insererLot({colonnes}, &nums);
  // After a refusal `r.num` may hold the missing parent's number, so it is overwritten with -1: a
  // caller never takes it for the new row's key.
  r.num = r.ecrit() ? nums.value(0, -1) : -1;
  return r;
}

Ecrivain Ecrivain::sur(QSqlDatabase db) const {
  Ecrivain e(*this);
  const QSqlDatabase partagee = Fonctionnel::BaseOuverte();
  // Connections are compared by name. An unbound writer given the shared connection keeps m_db
  // unset, and so goes on feeding the CV index; a writer bound to another connection does not.
  if (!partagee.isValid() || db.connectionName() != partagee.connectionName()) e.m_db = db;
  return e;
}

QSqlDatabase Ecrivain::base() const {
  return m_db.isValid() ? m_db : Fonctionnel::OuvrirBase();
}

// The caller vouches for these rows: they must be written or locked by the transaction open on
// `db`, since later parent checks trust the list without reading. Outside a transaction nothing is
// recorded, as no lock would last.
void Retenues(const QString &table, const QList<qint64> &nums, QSqlDatabase db) {
  if (!db.isValid()) db = Fonctionnel::OuvrirBase();
  const Schema::Table *t = Schema::table(table);
  if (!t || nums.isEmpty() || !Sql::EnTransaction(db)) return;
  const QString connexion = db.connectionName();
  auto &parConnexion = retenuesParConnexion();
  // The clean-up is registered once per transaction, when the connection has no entry yet; the
  // line after it creates that entry, so later calls skip this. Without it, the next transaction
  // would believe it held rows it never locked.
  if (!parConnexion.contains(connexion))
    Sql::ApresTransaction(db, [connexion] { retenuesParConnexion().remove(connexion); });
  QSet<qint64> &tenues = parConnexion[connexion][t->nom];
  for (const qint64 n : nums)
    if (n > 0) tenues.insert(n);
}

Resultat Ecrivain::insererLot(const QList<QVariantMap> &lignes, QList<qint64> *nums) const {
  // Emptied at once, so that after any failure the caller finds no keys left from an earlier call.
  if (nums) nums->clear();
  QSqlDatabase db = base();
  if (!db.isValid() || !db.isOpen()) return resultatEchec(Sql::ErreurBaseFermee());
  const Schema::Table *t = Schema::table(m_table);
  if (!t) return resultatEchec(erreurInterne(QStringLiteral("table inconnue : ") + m_table));
  QList<qint64> societes;
  bool corbeille = false;
  // These checks read the caller's own keys, before the schema's names replace them, hence the
  // comparison that ignores case. One row going to the trash is enough to ask the right to delete
  // for the whole batch.
  for (const QVariantMap &l : lignes)
    for (auto it = l.cbegin(); it != l.cend(); ++it) {
      if (it.key().compare(QLatin1String("NumSoc"), Qt::CaseInsensitive) == 0)
        societes << it.value().toLongLong();
      corbeille = corbeille || versCorbeille(t->nom, it.key(), it.value());
    }
  if (!contactsVus(db, t->nom, Portail::Nature::Creation, Filtre(), societes) ||
      !corbeillePermise(t->nom, corbeille))
    return resultatEchec(Sql::ErreurSansDroits());
  for (const QVariantMap &l : lignes)
    if (!ModProcessus::MandatsGardes(db, t->nom, detailDans(l)))
      return resultatEchec(erreurInterne(ModProcessus::RefusMandat()));
  const Portail::Entree entree(t->nom, Portail::Nature::Creation);
  if (!entree.ok()) return resultatEchec(Sql::ErreurSansDroits());
  // Must be read before `tx` is made: afterwards a transaction is open in either case, and the
  // caller's could not be told from this one.
  const bool jointe = Sql::EnTransaction(db);
  Sql::Transaction tx(db);
  if (!tx.active()) return resultatEchec(tx.erreur());
  // Every row checked before any is written: a refusal leaves the caller's transaction as it
  // was. The rows then go in statements of several rows (one per row on SQLite).
  QList<QVariantMap> ecrites;
  ecrites.reserve(lignes.size());
  ColonnesDesCles connues;
  for (const QVariantMap &brute : lignes) {
    QString inconnue;
    ecrites << colonnesConnues(t, brute, &inconnue, &connues);
    if (!inconnue.isEmpty()) {
      tx.relacher();
      return resultatEchec(
          erreurInterne(QStringLiteral("colonne inconnue : ") + m_table + u'.' + inconnue));
    }
  }
  if (Resultat p = Parents(db, m_parents).verifier(ecrites); !p.ecrit()) {
    tx.relacher();
    return p;
  }
  Sql::InsertionGroupee insertion(t->nom, true, db);
  for (const QVariantMap &v : std::as_const(ecrites)) {
    if (insertion.ajouter(v) < 0) {
      tx.relacher();
      return resultatEchec(erreurInterne(QStringLiteral("ligne refusée : ") + m_table));
    }
  }
  if (!insertion.ecrire()) {
    // Unlike the refusals above, a failure here may come after earlier statements of the batch
    // have written rows, so the work is undone and not merely let go.
    tx.annuler();
    return resultatEchec(insertion.erreur());
  }
  // Keys follow the order of the rows received: cles.at(i) belongs to lignes.at(i), which the
  // indexing below and the callers of `nums` rely on.
  QList<qint64> cles;
  for (qsizetype i = 0; i < ecrites.size(); ++i) {
    // A key the caller gave is the row's key when the engine hands none back.
    qint64 n = insertion.cle(int(i));
    // If the caller gave Num 42 and the engine returns 0, the key is 42. With neither, the batch
    // is undone, because nobody could name the row just created.
    if (n <= 0) n = valeurDans(ecrites.at(i), QStringLiteral("Num")).toLongLong();
    if (n <= 0) {
      tx.annuler();
      return resultatEchec(
          erreurInterne(QStringLiteral("aucune clé donnée à la ligne de ") + m_table));
    }
    cles << n;
  }
  if (!tx.valider()) return resultatEchec(tx.erreur());
  // Rows of the caller's transaction: the rows naming them later in it need not read them.
  if (jointe) Retenues(t->nom, cles, db);
  if (!m_db.isValid())
    for (qsizetype i = 0; i < cles.size(); ++i)
      indexerApres(t, cles.at(i), ecrites.at(i), QVariant());
  if (nums) *nums = cles;
  Resultat r;
  r.issue = Issue::Ecrit;
  r.num = cles.value(0, -1);
  return r;
}

namespace {

// What modifier and ecrire share: the locked read, the parents of changed keys, the UPDATE.
// `comparer` false: a command's write, with no start values to check.
// `indexer`: the candidate's words go to the word index (the writer is on the shared handle).
Resultat ecrireLigne(QSqlDatabase db, bool indexer, const QString &table,
                     const QString &phraseSupprime, const QList<Parent> &listeParents, qint64 num,
                     const Changements &ch, bool comparer, const Corbeille &corbeille = {},
                     const QVariantMap &lue = {}, int essai = 0) {
  if (!db.isValid() || !db.isOpen()) return resultatEchec(Sql::ErreurBaseFermee());
  const Schema::Table *t = Schema::table(table);
  if (!t) return resultatEchec(erreurInterne(QStringLiteral("table inconnue : ") + table));
  QList<qint64> societes;
  bool versLaCorbeille = false;
  for (auto it = ch.cbegin(); it != ch.cend(); ++it) {
    if (it.key().compare(QLatin1String("NumSoc"), Qt::CaseInsensitive) == 0)
      societes << it.value().valeur.toLongLong();
    versLaCorbeille = versLaCorbeille || versCorbeille(t->nom, it.key(), it.value().valeur);
  }
  if (!contactsVus(db, t->nom, Portail::Nature::Modification,
                   Filtre(QStringLiteral("Num = ?"), {num}), societes) ||
      !corbeillePermise(t->nom, versLaCorbeille))
    return resultatEchec(Sql::ErreurSansDroits());
  const Portail::Entree entree(t->nom, Portail::Nature::Modification);
  if (!entree.ok()) return resultatEchec(Sql::ErreurSansDroits());
  // Column names as the schema spells them, values as they will be stored.
  Changements changements;
  for (auto it = ch.cbegin(); it != ch.cend(); ++it) {
    const QString nom = nomColonne(t, it.key());
    // The key itself cannot be changed by an edit. No transaction is open yet at this point, so
    // the refusal has nothing to release.
    if (nom.isEmpty() || nom == QLatin1String("Num"))
      return resultatEchec(
          erreurInterne(QStringLiteral("colonne refusée : ") + table + u'.' + it.key()));
    // The new value is cut here, so what is compared, written and returned in `r.ligne` is the
    // same text. The start value stays as read, since MemeValeur cuts both sides itself.
    changements.insert(nom, {it.value().depart, valeurEcrite(t, nom, it.value().valeur)});
  }
  Sql::Transaction tx(db);
  if (!tx.active()) return resultatEchec(tx.erreur());
  QVariantMap ligne;
  bool trouve = false;
  QSqlError e;
  // Every column is read under the write lock, so the values compared below are the very ones the
  // UPDATE replaces: no other user can slip a change between the comparison and the write.
  if (!lireLigne(db, t->nom, num, Verrou::Ecriture, true, &ligne, &trouve, &e)) {
    tx.relacher();
    return resultatEchec(e);
  }
  if (!trouve) {
    // Released before the test that follows: Sql::EnTransaction must then speak of the caller's
    // transaction and not of this one.
    tx.relacher();
    // Inside a caller's transaction the locked read is the base as it stands. Outside, the
    // record is said gone only when a plain read, made afresh, finds no row either; one it
    // finds was missed (logged) and is written after all, its locked read made once more.
    if (Sql::EnTransaction(db)) return resultatSupprime(phraseSupprime, num);
    bool revue = false;
    if (!lireLigne(db, t->nom, num, Verrou::Aucun, false, nullptr, &revue, &e))
      return resultatEchec(e);
    if (!revue) return resultatSupprime(phraseSupprime, num);
    Systeme::LogError(kProc, 0,
                      QStringLiteral("Lecture verrouillée sans la ligne, relue ensuite : ") +
                          t->nom + QLatin1Char(' ') + QString::number(num));
    // One new attempt only, with the caller's original changes; `essai` is 1 there, so a second
    // miss ends in an error instead of looping.
    if (essai == 0)
      return ecrireLigne(db, indexer, table, phraseSupprime, listeParents, num, ch, comparer,
                         corbeille, lue, 1);
    return resultatEchec(
        erreurInterne(QStringLiteral("la fiche n'a pas pu être relue, réessayez")));
  }
  // Put in the trash by another user since the window read it: gone for this edit, unless the
  // edit itself takes it out.
  if (dansCorbeille(corbeille, ligne) && !lue.isEmpty() && !dansCorbeille(corbeille, lue) &&
      !changements.contains(corbeille.colonne)) {
    tx.relacher();
    Resultat r = resultatSupprime(corbeille.phrase, num);
    // The stored row goes back with the refusal, which a record really deleted cannot offer.
    r.ligne = ligne;
    return r;
  }
  Resultat r;
  r.num = num;
  QVariantMap aEcrire;
  for (auto it = changements.cbegin(); it != changements.cend(); ++it) {
    // Take an edit from "Lyon" to "Paris". If the base holds "Paris" already, there is nothing to
    // do, whoever wrote it. If it still holds "Lyon", the column is written. If it holds "Nice",
    // someone else changed it and it joins the conflicts, unless `comparer` is false, in which
    // case "Paris" is written over it.
    const QVariant actuelle = valeurDans(ligne, it.key());
    if (MemeValeur(t->nom, it.key(), actuelle, it.value().valeur)) continue;
    if (comparer && !MemeValeur(t->nom, it.key(), actuelle, it.value().depart)) {
      r.conflits << Divergence{it.key(), it.value().depart, it.value().valeur, actuelle};
      continue;
    }
    aEcrire.insert(it.key(), it.value().valeur);
  }
  // A single conflict stops the whole edit, including the columns that had none, so a record is
  // never half saved. The row as it now stands is returned with the divergences.
  if (!r.conflits.isEmpty()) {
    tx.relacher();
    r.issue = Issue::Conflit;
    r.ligne = ligne;
    return r;
  }
  // Tested after the comparison, so a Detail left as it was asks nothing, and against the locked
  // row's text, which may be newer than the one the window read.
  if (const QVariant detail = detailDans(aEcrire);
      detail.isValid() && t->nom == QLatin1String("Evenements") &&
      !ModProcessus::MandatInchange(valeurDans(ligne, QStringLiteral("Detail")).toString(),
                                    detail.toString())) {
    Systeme::LogError(kProc, 0, ModProcessus::RefusMandat());
    tx.relacher();
    return resultatEchec(erreurInterne(ModProcessus::RefusMandat()));
  }
  // Only the keys really changing are checked. A row that already names a vanished company can
  // thus still have its other columns edited.
  if (Resultat p = Parents(db, listeParents).verifier({aEcrire}); !p.ecrit()) {
    tx.relacher();
    // The refusal carried the parent's number; the caller expects that of the row it was editing.
    p.num = num;
    return p;
  }
  // With nothing left to write, no UPDATE is sent and no journal entry made, yet the result is
  // still a success, with an empty list of written columns.
  if (!aEcrire.isEmpty() && !mettreAJour(db, t, num, aEcrire, &e)) {
    tx.relacher();  // the refused statement wrote nothing
    return resultatEchec(e);
  }
  if (!tx.valider()) return resultatEchec(tx.erreur());
  // Taken before the next line puts the new values over the old ones in `ligne`; the index needs
  // the text that was replaced.
  const QVariant ancienContenu = valeurDans(ligne, QStringLiteral("ContenuCV"));
  for (auto it = aEcrire.cbegin(); it != aEcrire.cend(); ++it) ligne.insert(it.key(), it.value());
  r.issue = Issue::Ecrit;
  r.ligne = ligne;
  r.colonnesEcrites = aEcrire.keys();
  if (indexer) indexerApres(t, num, aEcrire, ancienContenu);
  return r;
}

}  // namespace

// The edit of a window: conflicts are checked, and `lue` also lets the writer see that the record
// went to the trash after it was read. With an empty `lue` that second check is not made.
Resultat Ecrivain::modifier(qint64 num, const Changements &changements,
                            const QVariantMap &lue) const {
  return ecrireLigne(base(), !m_db.isValid(), m_table, m_supprime, m_parents, num, changements,
                     true, m_corbeille, lue);
}

Resultat Ecrivain::ecrire(qint64 num, const QVariantMap &colonnes) const {
  Changements ch;
  // The start values are left invalid because they are never looked at: the call passes `comparer`
  // false. No trash and no row read are passed either, so this writes to a record in the trash as
  // to any other.
  for (auto it = colonnes.cbegin(); it != colonnes.cend(); ++it)
    ch.insert(it.key(), {QVariant(), it.value()});
  return ecrireLigne(base(), !m_db.isValid(), m_table, m_supprime, m_parents, num, ch, false);
}

Resultat Ecrivain::supprimer(qint64 num) const {
  QSqlDatabase db = base();
  if (!db.isValid() || !db.isOpen()) return resultatEchec(Sql::ErreurBaseFermee());
  if (!contactsVus(db, m_table, Portail::Nature::Suppression,
                   Filtre(QStringLiteral("Num = ?"), {num})))
    return resultatEchec(Sql::ErreurSansDroits());
  const Portail::Entree entree(m_table, Portail::Nature::Suppression);
  if (!entree.ok()) return resultatEchec(Sql::ErreurSansDroits());
  Sql::Transaction tx(db);
  if (!tx.active()) return resultatEchec(tx.erreur());
  bool trouve = false;
  QSqlError e;
  // The locked read separates a row another user has already deleted, reported as such, from a
  // DELETE that fails. It also ensures that the row journalled and the row deleted are the same.
  if (!lireLigne(db, m_table, num, Verrou::Ecriture, false, nullptr, &trouve, &e)) {
    tx.relacher();
    return resultatEchec(e);
  }
  if (!trouve) {
    tx.relacher();
    return resultatSupprime(m_supprime, num);
  }
  ::Changements::Ecriture journal(db, m_table, ::Changements::Nature::Suppression,
                                  Filtre(QStringLiteral("Num = ?"), {num}));
  QSqlQuery q = Sql::executerSur(
      db, QStringLiteral("DELETE FROM %1 WHERE Num = ?").arg(Sql::identifiant(m_table)), {num});
  if (!q.isActive()) {
    tx.relacher();
    return resultatEchec(q.lastError());
  }
  journal.noter();
  // Done before validating, because the caller's transaction may go on after this call and must no
  // longer count the row as an existing parent.
  oublierRetenue(db, m_table, num);
  if (!tx.valider()) return resultatEchec(tx.erreur());
  if (m_table == QLatin1String("CV") && !m_db.isValid()) RetirerCVIndex(QString::number(num));
  Resultat r;
  r.issue = Issue::Ecrit;
  r.num = num;
  return r;
}

Resultat Ecrivain::lire(qint64 num) const {
  QSqlDatabase db = base();
  if (!db.isValid() || !db.isOpen()) return resultatEchec(Sql::ErreurBaseFermee());
  Resultat r;
  bool trouve = false;
  QSqlError e;
  if (!lireLigne(db, m_table, num, Verrou::Aucun, true, &r.ligne, &trouve, &e))
    return resultatEchec(e);
  if (!trouve) return resultatSupprime(m_supprime, num);
  // For a read, Ecrit simply means success: nothing was written. The row is read without any lock,
  // so it may change right after.
  r.issue = Issue::Ecrit;
  r.num = num;
  return r;
}

// Opens no transaction of its own: the caller must have one, or the lock ends with the read. It
// returns the whole row, so the caller can decide on values that no one else can change meanwhile.
Resultat Ecrivain::verrouiller(qint64 num) const {
  QSqlDatabase db = base();
  if (!db.isValid() || !db.isOpen()) return resultatEchec(Sql::ErreurBaseFermee());
  Resultat r;
  bool trouve = false;
  QSqlError e;
  if (!lireLigne(db, m_table, num, Verrou::Ecriture, true, &r.ligne, &trouve, &e))
    return resultatEchec(e);
  if (!trouve) return resultatSupprime(m_supprime, num);
  r.issue = Issue::Ecrit;
  r.num = num;
  return r;
}

// Holds the row against deletion while letting others share it, and returns no columns. It does
// not add the row to the list kept by Retenues, so a later parent check still reads it.
Resultat Ecrivain::retenir(qint64 num) const {
  QSqlDatabase db = base();
  if (!db.isValid() || !db.isOpen()) return resultatEchec(Sql::ErreurBaseFermee());
  bool trouve = false;
  QSqlError e;
  if (!lireLigne(db, m_table, num, Verrou::Partage, false, nullptr, &trouve, &e))
    return resultatEchec(e);
  if (!trouve) return resultatSupprime(m_supprime, num);
  Resultat r;
  r.issue = Issue::Ecrit;
  r.num = num;
  return r;
}

// Returns the number of rows changed, or -1 when refused. Nothing is compared with earlier values
// and the parents of the keys are not checked, unlike the single-row calls.
int Ecrivain::modifierTous(const QVariantMap &colonnes, const Filtre &condition,
                           QSqlError *erreur) const {
  const Schema::Table *t = Schema::table(m_table);
  QString inconnue;
  const QVariantMap v = t ? colonnesConnues(t, colonnes, &inconnue) : QVariantMap();
  // An empty condition would rewrite the entire table, so it is refused. An unknown column ends
  // here too, since colonnesConnues then returns an empty map.
  if (!t || condition.estVide() || v.isEmpty()) {
    Systeme::LogError(
        kProc, 0,
        QStringLiteral("Modification refusée : ") + m_table + QLatin1Char(' ') + inconnue);
    if (erreur) *erreur = erreurInterne(QStringLiteral("modification refusée"));
    return -1;
  }
  QList<qint64> societes;
  bool corbeille = false;
  for (auto it = v.cbegin(); it != v.cend(); ++it) {
    // An exact comparison is enough here, unlike in insererLot, because colonnesConnues has
    // already put the schema's names in `v`.
    if (it.key() == QLatin1String("NumSoc")) societes << it.value().toLongLong();
    corbeille = corbeille || versCorbeille(t->nom, it.key(), it.value());
  }
  const QSqlDatabase db = base();
  // Asked before the writer's own passage opens: that passage covers the table.
  const bool vus = contactsVus(db, t->nom, Portail::Nature::Modification, condition, societes) &&
                   corbeillePermise(t->nom, corbeille);
  if (vus && !ModProcessus::MandatsGardes(db, t->nom, detailDans(v), condition)) {
    const QSqlError refus = erreurInterne(ModProcessus::RefusMandat());
    if (erreur) *erreur = refus;
    Sql::NoterErreur(refus);
    return -1;
  }
  const Portail::Entree entree(t->nom, Portail::Nature::Modification);
  if (!vus || !entree.ok()) {
    if (erreur) *erreur = Sql::ErreurSansDroits();
    Sql::NoterErreur(Sql::ErreurSansDroits());
    return -1;
  }
  QStringList affectations;
  QVariantList valeurs;
  for (auto it = v.cbegin(); it != v.cend(); ++it) {
    affectations << Sql::identifiant(it.key()) + QStringLiteral(" = ?");
    valeurs << it.value();
  }
  // The SET values come first and the condition's after them, in the order of the placeholders in
  // the statement.
  valeurs += condition.valeurs();
  ::Changements::Ecriture journal(db, t->nom, ::Changements::Nature::Modification, condition);
  const QSqlQuery q = Sql::executerSur(
      db,
      QStringLiteral("UPDATE %1 SET %2 WHERE %3")
          .arg(Sql::identifiant(t->nom), affectations.join(QStringLiteral(", ")), condition.sql()),
      valeurs);
  if (!q.isActive() && erreur) *erreur = q.lastError();
  if (Sql::lignesModifiees(q) > 0) journal.noter();
  return Sql::lignesModifiees(q);
}

// `affectations` is the SET list itself as SQL with its values, for writes computed by the base,
// such as X = X + ?. The column names in it are not checked against the schema and its texts are
// not cut, so the caller must supply both correctly.
int Ecrivain::calculerTous(const Filtre &affectations, const Filtre &condition,
                           QSqlError *erreur) const {
  if (condition.estVide() || affectations.estVide()) {
    Systeme::LogError(kProc, 0, QStringLiteral("Modification sans condition refusée : ") + m_table);
    if (erreur) *erreur = erreurInterne(QStringLiteral("modification refusée"));
    return -1;
  }
  // A line the base appends to each row's text (its own text is kept) brings no mandate line.
  for (const QVariant &v : affectations.valeurs())
    if (v.typeId() == QMetaType::QString && !ModProcessus::MandatsGardes(base(), m_table, v)) {
      if (erreur) *erreur = erreurInterne(ModProcessus::RefusMandat());
      Sql::NoterErreur(erreurInterne(ModProcessus::RefusMandat()));
      return -1;
    }
  const bool vus = contactsVus(base(), m_table, Portail::Nature::Modification, condition);
  const Portail::Entree entree(m_table, Portail::Nature::Modification);
  if (!vus || !entree.ok()) {
    if (erreur) *erreur = Sql::ErreurSansDroits();
    Sql::NoterErreur(Sql::ErreurSansDroits());
    return -1;
  }
  const QSqlDatabase db = base();
  ::Changements::Ecriture journal(db, m_table, ::Changements::Nature::Modification, condition);
  const QSqlQuery q =
      Sql::executerSur(db,
                       QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                           .arg(Sql::identifiant(m_table), affectations.sql(), condition.sql()),
                       affectations.valeurs() + condition.valeurs());
  if (!q.isActive() && erreur) *erreur = q.lastError();
  // Noted only when at least one row changed: a condition that matched nothing leaves no entry.
  if (Sql::lignesModifiees(q) > 0) journal.noter();
  return Sql::lignesModifiees(q);
}

int Ecrivain::supprimerTous(const Filtre &condition, QSqlError *erreur) const {
  if (condition.estVide()) {
    Systeme::LogError(kProc, 0, QStringLiteral("Suppression sans condition refusée : ") + m_table);
    if (erreur) *erreur = erreurInterne(QStringLiteral("suppression refusée"));
    return -1;
  }
  const QSqlDatabase db = base();
  const bool vus = contactsVus(db, m_table, Portail::Nature::Suppression, condition);
  const Portail::Entree entree(m_table, Portail::Nature::Suppression);
  if (!vus || !entree.ok()) {
    if (erreur) *erreur = Sql::ErreurSansDroits();
    Sql::NoterErreur(Sql::ErreurSansDroits());
    return -1;
  }
  // Decided once for the two halves of the index work: gathering the numbers before the DELETE,
  // when the condition still finds the rows, and removing them from the index once the transaction
  // is validated.
  const bool cv = m_table == QLatin1String("CV") && !m_db.isValid();
  Sql::Transaction tx(db);
  QStringList nums;
  if (cv) {
    // The index loses the candidates that go.
    QSqlQuery l = Sql::executerSur(
        db, QStringLiteral("SELECT Num FROM CV WHERE ") + condition.sql(), condition.valeurs());
    if (!l.isActive()) {
      if (erreur) *erreur = l.lastError();
      return -1;
    }
    while (l.next()) nums << l.value(0).toString();
  }
  ::Changements::Ecriture journal(db, m_table, ::Changements::Nature::Suppression, condition);
  const QSqlQuery q = Sql::executerSur(
      db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(Sql::identifiant(m_table), condition.sql()),
      condition.valeurs());
  if (!q.isActive()) {
    if (erreur) *erreur = q.lastError();
    tx.relacher();
    return -1;
  }
  if (Sql::lignesModifiees(q) > 0) journal.noter();
  const int n = Sql::lignesModifiees(q);
  // Which rows the condition took is not known here, so all the rows of this table held by the
  // transaction are forgotten. Those that remain are just read again when next named.
  if (n > 0) oublierRetenue(db, m_table, 0);
  if (!tx.valider()) {
    if (erreur) *erreur = tx.erreur();
    return -1;
  }
  if (cv && !nums.isEmpty()) RetirerCVIndex(nums.join(u' '));
  return n;
}

// --- the five kinds ----------------------------------------------------------------------------

namespace {

const QString kSocieteSupprimee =
    QStringLiteral("Cette société a été supprimée par un autre utilisateur");
const QString kContactSupprime =
    QStringLiteral("Ce contact a été supprimé par un autre utilisateur");
const QString kEvenementSupprime =
    QStringLiteral("Cet évènement a été supprimé par un autre utilisateur");
const QString kCandidatSupprime =
    QStringLiteral("Ce candidat a été supprimé par un autre utilisateur");
const QString kOffreSupprimee =
    QStringLiteral("Cette offre a été supprimée par un autre utilisateur");

// In order: the key column in the child row, the table it points to, and the phrase told when that
// record is gone. The phrase is the one the company's own writer uses, so both cases read alike.
Parent societeParent() {
  return {QStringLiteral("NumSoc"), QStringLiteral("Societes"), kSocieteSupprimee};
}
Parent contactParent() {
  return {QStringLiteral("NumContact"), QStringLiteral("Contacts"), kContactSupprime};
}

}  // namespace

// Built on the first call and kept, like the writers below. It is the only one given a trash, so
// the trash test in ecrireLigne has effect for companies alone.
const Ecrivain &Societes() {
  static const Ecrivain e(
      QStringLiteral("Societes"), kSocieteSupprimee, {},
      {QStringLiteral("Categorie"), Categories::Corbeille(),
       QStringLiteral("Cette société a été mise à la corbeille par un autre utilisateur")});
  return e;
}
const Ecrivain &Contacts() {
  static const Ecrivain e(QStringLiteral("Contacts"), kContactSupprime, {societeParent()});
  return e;
}
const Ecrivain &Evenements() {
  static const Ecrivain e(QStringLiteral("Evenements"), kEvenementSupprime, {societeParent()});
  return e;
}
// Parents are checked in the order listed: if both the company and the contact are gone, the user
// is told about the company.
const Ecrivain &Candidats() {
  static const Ecrivain e(QStringLiteral("CV"), kCandidatSupprime,
                          {societeParent(), contactParent()});
  return e;
}
const Ecrivain &Offres() {
  static const Ecrivain e(QStringLiteral("AO"), kOffreSupprimee,
                          {societeParent(), contactParent()});
  return e;
}

// No parents are listed, so keys in these rows are written without checking that the records they
// name exist; the same holds for the two writers that follow.
const Ecrivain &ElementsFinanciers() {
  static const Ecrivain e(
      QStringLiteral("Finance"),
      QStringLiteral("Cet élément financier a été supprimé par un autre utilisateur"), {});
  return e;
}

const Ecrivain &DocumentsJoints() {
  static const Ecrivain e(QStringLiteral("Documents"),
                          QStringLiteral("Ce document a été supprimé par un autre utilisateur"),
                          {});
  return e;
}

const Ecrivain &LignesUtilisateurs() {
  static const Ecrivain e(QStringLiteral("Utilisateurs"),
                          QStringLiteral("Cet utilisateur a été supprimé par un autre utilisateur"),
                          {});
  return e;
}

// Knows only the five kinds listed. The writers of Finance, Documents and Utilisateurs are not
// found through it, so the caller must be ready for a null pointer.
const Ecrivain *Pour(const QString &table) {
  for (const Ecrivain *e : {&Societes(), &Contacts(), &Evenements(), &Candidats(), &Offres()})
    if (e->table().compare(table, Qt::CaseInsensitive) == 0) return e;
  return nullptr;
}

}  // namespace Fiches
