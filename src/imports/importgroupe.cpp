#include "imports/importgroupe.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <utility>

#include "data/base.h"
#include "data/collation.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/insertiongroupee.h"
#include "data/portail.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/transactionexclusive.h"

namespace ImportGroupe {

namespace {

// Values of one lookup statement at most: a thousand on a server (one round trip each), a few
// hundred on SQLite, whose binding costs grow with the square of a statement's values.
constexpr qsizetype kValeursParLectureServeur = 1000;
constexpr qsizetype kValeursParLectureLocale = 256;
// Lookup statements a run keeps prepared on SQLite (a few kinds of key, each in full lots and
// one last shorter lot per block).
constexpr qsizetype kLecturesPreparees = 32;

// The French reason of a failed step (data/echececriture.h), also for a step the base gave
// no error for.
QString raison(const QSqlError &e) {
  const QString r = Sql::RaisonEchec(e);
  return r.isEmpty() ? QStringLiteral("erreur de la base de données") : r;
}

// The error of the query layer's statement that just failed (`quoi` when it recorded none).
QSqlError erreurInstruction(const QString &quoi) {
  const QSqlError e = Sql::DerniereErreur();
  return e.isValid() ? e : QSqlError(quoi, QString(), QSqlError::StatementError);
}

// The rows of `table` matching `filtre` given `colonnes`: through the table's writer when it
// has one (a command's write: the file's values, whatever the rows hold). The error, invalid
// when written.
QSqlError modifierLignes(const QString &table, const QVariantMap &colonnes, const Filtre &filtre) {
  if (const Fiches::Ecrivain *ecrivain = Fiches::Pour(table)) {
    QSqlError e;
    if (ecrivain->modifierTous(colonnes, filtre, &e) >= 0) return {};
    return e.isValid() ? e : erreurInstruction(QStringLiteral("modification non écrite"));
  }
  if (Sql::modifier(table, colonnes, filtre) >= 0) return {};
  return erreurInstruction(QStringLiteral("modification non écrite"));
}

// " AND (…)" for the rows `condition` lets through, nothing when it lets every row.
QString etCondition(const Filtre &condition) {
  return condition.estVide() ? QString() : QStringLiteral(" AND (") + condition.sql() + u')';
}

}  // namespace

int LignesParBlocListe() {
  return Sql::estMySQL() ? kLignesParBlocListeServeur : kLignesParBlocListeLocale;
}

QByteArray Cle(const QString &texte) {
  static const quint16 blanc = Collation::poids(QStringLiteral(" ")).value(0);
  QList<quint16> p = Collation::poids(texte);
  while (!p.isEmpty() && p.last() == blanc) p.removeLast();
  return QByteArray(reinterpret_cast<const char *>(p.constData()),
                    p.size() * qsizetype(sizeof(quint16)));
}

// --- Memoire ------------------------------------------------------------------------------

bool Memoire::charger(const QString &table, const QStringList &colonnes, const QString &colonne,
                      const QStringList &valeurs, const Filtre &condition) {
  const Schema::Table *t = Schema::table(table);
  const QString nomColonne = Sql::identifiant(colonne);
  if (!t || !t->colonne(colonne) || nomColonne.isEmpty()) return false;
  QStringList cherchees;
  QSet<QByteArray> vues;
  for (const QString &v : valeurs) {
    if (v.isEmpty()) continue;
    const qsizetype avant = vues.size();
    vues.insert(Cle(v));
    if (vues.size() > avant) cherchees << v;
  }
  const qsizetype parLecture =
      Sql::estMySQL() ? kValeursParLectureServeur : kValeursParLectureLocale;
  for (qsizetype debut = 0; debut < cherchees.size(); debut += parLecture) {
    const QStringList lot = cherchees.mid(debut, parLecture);
    QVariantList liees;
    for (const QString &v : lot) liees << v;
    liees += condition.valeurs();
    if (!lireLot(*t, colonnes,
                 nomColonne + QStringLiteral(" IN (") +
                     QStringList(lot.size(), QStringLiteral("?")).join(u',') + u')' +
                     etCondition(condition),
                 liees))
      return false;
  }
  return true;
}

bool Memoire::chargerPaires(const QString &table, const QStringList &colonnes,
                            const QString &colonneA, const QString &colonneB,
                            const QList<std::pair<QString, QString>> &paires,
                            const Filtre &condition) {
  const Schema::Table *t = Schema::table(table);
  const QString a = Sql::identifiant(colonneA), b = Sql::identifiant(colonneB);
  if (!t || !t->colonne(colonneA) || !t->colonne(colonneB) || a.isEmpty() || b.isEmpty())
    return false;
  QList<std::pair<QString, QString>> cherchees;
  QSet<std::pair<QByteArray, QByteArray>> vues;
  for (const auto &[va, vb] : paires) {
    if (va.isEmpty() || vb.isEmpty()) continue;
    const qsizetype avant = vues.size();
    vues.insert({Cle(va), Cle(vb)});
    if (vues.size() > avant) cherchees << std::pair{va, vb};
  }
  // Each pair is one range of an index that begins with the two columns.
  const QString une = u'(' + a + QStringLiteral(" = ? AND ") + b + QStringLiteral(" = ?)");
  const qsizetype parLecture =
      (Sql::estMySQL() ? kValeursParLectureServeur : kValeursParLectureLocale) / 2;
  for (qsizetype debut = 0; debut < cherchees.size(); debut += parLecture) {
    const auto lot = cherchees.mid(debut, parLecture);
    QVariantList liees;
    for (const auto &[va, vb] : lot) liees << va << vb;
    liees += condition.valeurs();
    if (!lireLot(*t, colonnes,
                 u'(' + QStringList(lot.size(), une).join(QStringLiteral(" OR ")) + u')' +
                     etCondition(condition),
                 liees))
      return false;
  }
  return true;
}

bool Memoire::lireLot(const Schema::Table &t, const QStringList &colonnes, const QString &condition,
                      const QVariantList &liees) {
  QStringList lues{QStringLiteral("Num")};
  if (t.colonne(QStringLiteral("NumSoc"))) lues << QStringLiteral("NumSoc");
  for (const QString &c : colonnes)
    if (!lues.contains(c, Qt::CaseInsensitive) && t.colonne(c)) lues << t.colonne(c)->nom;
  Table &memoire = m_tables[t.nom];
  const bool serveur = Sql::estMySQL();
  // On a server the rows read stay as read until the block commits: another user deleting a
  // company the block gives a contact waits for it (SQLite's write lock, taken at the start,
  // already keeps every row).
  const QString verrou = serveur ? QStringLiteral(" LOCK IN SHARE MODE") : QString();
  const QString sql = Sql::prefixeListeLongue() + QStringLiteral("SELECT ") +
                      lues.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + t.nom +
                      QStringLiteral(" WHERE ") + condition + verrou;
  QSqlQuery executee;
  QSqlQuery &q = serveur ? (executee = Sql::executer(sql, liees)) : lectureLocale(sql, liees);
  if (!q.isActive()) {
    m_erreur = q.lastError();
    return false;
  }
  QList<qint64> lus;
  while (q.next()) {
    const qint64 num = q.value(0).toLongLong();
    lus << num;
    Ligne *l = memoire.parNum.value(num);
    if (!l) {
      memoire.lignes.push_back(std::make_unique<Ligne>());
      l = memoire.lignes.back().get();
      l->ref = Ref::base(num);
      memoire.parNum.insert(num, l);
    }
    for (int i = 0; i < lues.size(); ++i) l->valeurs.insert(lues.at(i), q.value(i));
    if (lues.size() > 1 && lues.at(1) == QLatin1String("NumSoc"))
      l->societe = Ref::base(q.value(1).toLongLong());
  }
  q.finish();
  // Held until the block ends: the writers take them as parents without reading them again.
  Fiches::Retenues(t.nom, lus);
  memoire.trie = false;
  memoire.index.clear();
  return true;
}

QSqlQuery &Memoire::lectureLocale(const QString &sql, const QVariantList &valeurs) {
  // A run asks the same statement of a few hundred values again and again (a lot of each kind
  // of key per block): SQLite parses it once.
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isOpen()) {
    // The query layer says a base that is not open as it says it everywhere.
    m_lecture = Sql::executer(sql, valeurs);
    return m_lecture;
  }
  const QString cle = db.connectionName() + u'|' + sql;
  auto it = m_lectures.find(cle);
  if (it == m_lectures.end()) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
      Sql::JournaliserEchec(QStringLiteral("ImportGroupe.Memoire"), q.lastError(), sql);
      m_lecture = std::move(q);
      return m_lecture;
    }
    if (m_lectures.size() >= kLecturesPreparees) m_lectures.clear();
    it = m_lectures.insert(cle, std::move(q));
  }
  QSqlQuery &q = *it;
  for (qsizetype i = 0; i < valeurs.size(); ++i)
    q.bindValue(int(i), Sql::valeurLiee(valeurs.at(i), db));
  if (!q.exec()) Sql::JournaliserEchec(QStringLiteral("ImportGroupe.Memoire"), q.lastError(), sql);
  return q;
}

void Memoire::trier(Table &t) {
  if (t.trie) return;
  // The base's rows by their Num, then the new ones in the order they came.
  std::stable_sort(t.lignes.begin(), t.lignes.end(), [](const auto &a, const auto &b) {
    const bool na = a->ref.nouvelle(), nb = b->ref.nouvelle();
    if (na != nb) return nb;
    return !na && a->ref.num < b->ref.num;
  });
  t.trie = true;
}

QList<Memoire::Ligne *> Memoire::trouver(const QString &table, const QString &colonne,
                                         const QString &valeur) {
  const Schema::Table *t = Schema::table(table);
  if (!t || !t->colonne(colonne)) return {};
  auto it = m_tables.find(t->nom);
  if (it == m_tables.end()) return {};
  Table &memoire = it->second;
  trier(memoire);
  const QString nom = t->colonne(colonne)->nom;
  auto index = memoire.index.find(nom);
  if (index == memoire.index.end()) {
    // Each key computed once: the block looks up hundreds of rows among as many.
    index = memoire.index.insert(nom, {});
    for (const auto &l : memoire.lignes) indexer(*index, nom, l.get());
  }
  return index->value(Cle(valeur));
}

void Memoire::indexer(QHash<QByteArray, QList<Ligne *>> &index, const QString &colonne, Ligne *l) {
  const auto v = l->valeurs.constFind(colonne);
  if (v != l->valeurs.cend() && !v->isNull()) index[Cle(v->toString())] << l;
}

void Memoire::ajouter(const QString &table, const Ligne &l) {
  const Schema::Table *t = Schema::table(table);
  Table &memoire = m_tables[t ? t->nom : table];
  memoire.lignes.push_back(std::make_unique<Ligne>(l));
  if (l.ref.nouvelle() && !memoire.parRang.contains(l.ref.rang))
    memoire.parRang.insert(l.ref.rang, memoire.lignes.back().get());
  for (auto it = memoire.index.begin(); it != memoire.index.end(); ++it)
    indexer(*it, it.key(), memoire.lignes.back().get());
}

Memoire::Ligne *Memoire::parRef(const QString &table, Ref ref) {
  const Schema::Table *t = Schema::table(table);
  auto it = m_tables.find(t ? t->nom : table);
  if (it == m_tables.end() || !ref.existe()) return nullptr;
  return ref.nouvelle() ? it->second.parRang.value(ref.rang) : it->second.parNum.value(ref.num);
}

void Memoire::vider() {
  qsizetype lignes = 0;
  for (const auto &[nom, table] : m_tables) lignes += qsizetype(table.lignes.size());
  m_debarras.jeter(std::exchange(m_tables, {}), lignes);
  m_erreur = QSqlError();
}

// --- Ecritures ----------------------------------------------------------------------------

Ref Ecritures::societe(const QVariantMap &colonnes) {
  m_societes << Nouvelle{QStringLiteral("Societes"), colonnes, {}, {}};
  return {-1, int(m_societes.size()) - 1};
}

Ref Ecritures::contact(const QVariantMap &colonnes, Ref societe) {
  m_contacts << Nouvelle{QStringLiteral("Contacts"), colonnes, societe, {}};
  return {-1, int(m_contacts.size()) - 1};
}

Ref Ecritures::candidat(const QVariantMap &colonnes, Ref societe, Ref contact) {
  m_candidats << Nouvelle{QStringLiteral("CV"), colonnes, societe, contact};
  return {-1, int(m_candidats.size()) - 1};
}

void Ecritures::ajouter(const QString &table, const QVariantMap &colonnes, Ref societe) {
  m_autres << Nouvelle{table, colonnes, societe, {}};
}

void Ecritures::relier(const QString &table, qint64 num, Ref societe, Ref contact) {
  m_liens << Nouvelle{table, {{QStringLiteral("Num"), num}}, societe, contact};
}

void Ecritures::modifierBase(const QString &table, const QVariantMap &colonnes,
                             const Filtre &filtre) {
  if (m_erreur.isValid() || colonnes.isEmpty()) return;
  m_erreur = modifierLignes(table, colonnes, filtre);
}

void Ecritures::modifier(const QString &table, Ref ref, const QVariantMap &changes) {
  if (!ref.nouvelle()) return;
  QList<Nouvelle> *liste = table == QLatin1String("Societes")   ? &m_societes
                           : table == QLatin1String("Contacts") ? &m_contacts
                           : table == QLatin1String("CV")       ? &m_candidats
                                                                : nullptr;
  if (!liste || ref.rang >= liste->size()) return;
  QVariantMap &c = (*liste)[ref.rang].colonnes;
  for (auto it = changes.cbegin(); it != changes.cend(); ++it) c.insert(it.key(), it.value());
}

QVariantMap Ecritures::colonnes(const QString &table, Ref ref) const {
  const QList<Nouvelle> *liste = table == QLatin1String("Societes")   ? &m_societes
                                 : table == QLatin1String("Contacts") ? &m_contacts
                                 : table == QLatin1String("CV")       ? &m_candidats
                                                                      : nullptr;
  if (!liste || !ref.nouvelle() || ref.rang >= liste->size()) return {};
  return liste->at(ref.rang).colonnes;
}

int Ecritures::nouvelles(const QString &table) const {
  if (table == QLatin1String("Societes")) return int(m_societes.size());
  if (table == QLatin1String("Contacts")) return int(m_contacts.size());
  if (table == QLatin1String("CV")) return int(m_candidats.size());
  int n = 0;
  for (const Nouvelle &a : m_autres) n += a.table == table;
  return n;
}

qint64 Ecritures::num(const QString &table, Ref r) const {
  if (r.rang < 0) return r.num;
  if (table == QLatin1String("Societes")) return m_numsSocietes.value(r.rang, -1);
  if (table == QLatin1String("Contacts")) return m_numsContacts.value(r.rang, -1);
  return -1;
}

bool Ecritures::ecrire() {
  if (m_erreur.isValid()) return false;  // a change of the base's rows was refused
  const auto lier = [this](Nouvelle &n) {
    if (n.societe.existe())
      n.colonnes.insert(QStringLiteral("NumSoc"), num(QStringLiteral("Societes"), n.societe));
    if (n.contact.existe())
      n.colonnes.insert(QStringLiteral("NumContact"), num(QStringLiteral("Contacts"), n.contact));
  };
  // Each table in its turn, the rows that others name first; a table of the shared records
  // through its writer (which takes the block's rows and the rows it read as their parents).
  const auto ecrireListe = [&](QList<Nouvelle> &liste, const QString &table, bool cles,
                               QList<qint64> *nums) {
    if (liste.isEmpty()) return true;
    if (const Fiches::Ecrivain *ecrivain = Fiches::Pour(table)) {
      QList<QVariantMap> lignes;
      lignes.reserve(liste.size());
      for (Nouvelle &n : liste) {
        lier(n);
        lignes << n.colonnes;
      }
      QList<qint64> cles;
      const Fiches::Resultat r = ecrivain->insererLot(lignes, &cles);
      if (!r.ecrit()) {
        m_erreur = r.issue == Fiches::Issue::Echec
                       ? r.erreur
                       : QSqlError(r.message(QString()), QString(), QSqlError::StatementError);
        return false;
      }
      if (nums) *nums += cles;
      return true;
    }
    // Another governed table (the finance documents of a list) asks its own right at the gate.
    const Portail::Entree entree(table, Portail::Nature::Creation);
    if (!entree.ok()) {
      m_erreur = Sql::ErreurSansDroits();
      return false;
    }
    Sql::InsertionGroupee ins(table, cles);
    for (Nouvelle &n : liste) {
      lier(n);
      if (ins.ajouter(n.colonnes) < 0) {
        m_erreur = QSqlError(QStringLiteral("colonne inconnue dans ") + table, QString(),
                             QSqlError::StatementError);
        return false;
      }
    }
    if (!ins.ecrire()) {
      m_erreur = ins.erreur();
      return false;
    }
    if (nums)
      for (int i = 0; i < liste.size(); ++i) *nums << ins.cle(i);
    return true;
  };
  if (!ecrireListe(m_societes, QStringLiteral("Societes"), true, &m_numsSocietes) ||
      !ecrireListe(m_contacts, QStringLiteral("Contacts"), true, &m_numsContacts) ||
      !ecrireListe(m_candidats, QStringLiteral("CV"), false, nullptr))
    return false;
  QStringList ordre;
  for (const Nouvelle &a : std::as_const(m_autres))
    if (!ordre.contains(a.table)) ordre << a.table;
  if (ordre.size() == 1) {
    // Rows of one table (a list's events): written as they stand, without a copy of each.
    if (!ecrireListe(m_autres, ordre.first(), false, nullptr)) return false;
  } else {
    QHash<QString, QList<Nouvelle>> parTable;
    for (const Nouvelle &a : std::as_const(m_autres)) parTable[a.table] << a;
    for (const QString &table : std::as_const(ordre))
      if (!ecrireListe(parTable[table], table, false, nullptr)) return false;
  }
  for (Nouvelle &l : m_liens) {
    const qint64 num = l.colonnes.value(QStringLiteral("Num")).toLongLong();
    l.colonnes.clear();
    lier(l);
    if (l.colonnes.isEmpty()) continue;
    m_erreur = modifierLignes(l.table, l.colonnes, Filtre(QStringLiteral("Num = ?"), {num}));
    if (m_erreur.isValid()) return false;
  }
  return true;
}

void Ecritures::vider() {
  const qsizetype lignes = m_societes.size() + m_contacts.size() + m_candidats.size() +
                          m_autres.size() + m_liens.size();
  m_debarras.jeter(std::array<QList<Nouvelle>, 5>{std::exchange(m_societes, {}),
                                                  std::exchange(m_contacts, {}),
                                                  std::exchange(m_candidats, {}),
                                                  std::exchange(m_autres, {}),
                                                  std::exchange(m_liens, {})},
                   lignes);
  m_numsSocietes.clear();
  m_numsContacts.clear();
  m_erreur = QSqlError();
}

bool EcrireBloc(Memoire &memoire, Ecritures &ecritures, const std::function<bool(Memoire &)> &lire,
                const std::function<void()> &decider, QString *erreur) {
  memoire.vider();
  ecritures.vider();
  Sql::TransactionExclusive transaction(QStringLiteral("import"));
  if (!transaction.active()) {
    *erreur = transaction.erreur();
    return false;
  }
  if (!lire(memoire)) {
    *erreur = raison(memoire.erreur());
    return false;
  }
  decider();
  if (!ecritures.ecrire()) {
    *erreur = raison(ecritures.erreur());
    return false;
  }
  if (!transaction.valider()) {
    *erreur = transaction.erreur().isEmpty() ? raison(Sql::DerniereErreur()) : transaction.erreur();
    return false;
  }
  return true;
}

}  // namespace ImportGroupe
