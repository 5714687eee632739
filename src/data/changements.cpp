#include "data/changements.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/echececriture.h"
#include "data/insertiongroupee.h"
#include "data/portail.h"
#include "data/retourserveur.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace Changements {

namespace {

const QString kJournal = QStringLiteral("Changements");
// The session variable a MariaDB connection sets while it notes its grouped inserts itself.
const QString kVariableGroupe = QStringLiteral("@tamsrow_journal_groupe");

struct Suivi {
  QString table;
  QStringList colonnes;  // kept as they were before a change or a deletion
};

// What each screen needs to find where a record stood: the company tree's groups and rules,
// a contact's or an event's company, an event's day and owner, a candidate's group, an
// offer's company and state.
const QList<Suivi> &suivis() {
  static const QList<Suivi> s = {
      {QStringLiteral("Societes"),
       {QStringLiteral("RaisonSociale"), QStringLiteral("Categorie"), QStringLiteral("CP"),
        QStringLiteral("Pays"), QStringLiteral("Proprietaire")}},
      {QStringLiteral("Contacts"), {QStringLiteral("NumSoc"), QStringLiteral("Nom")}},
      {QStringLiteral("Evenements"),
       {QStringLiteral("NumSoc"), QStringLiteral("DateEvenement"), QStringLiteral("Utilisateur")}},
      {QStringLiteral("CV"),
       {QStringLiteral("Nom"), QStringLiteral("Prenom"), QStringLiteral("StatutCV"),
        QStringLiteral("Secteur1"), QStringLiteral("CP"), QStringLiteral("Fonction")}},
      {QStringLiteral("AO"), {QStringLiteral("NumSoc"), QStringLiteral("EtatAO")}}};
  return s;
}

const Suivi *suivi(const QString &table) {
  for (const Suivi &s : suivis())
    if (s.table.compare(table, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

QChar lettre(Nature n) {
  return n == Nature::Ajout ? u'A' : n == Nature::Suppression ? u'S' : u'M';
}

QString nomDeclencheur(const QString &table, Nature n) {
  return QStringLiteral("TR_") + table +
         (n == Nature::Ajout         ? QStringLiteral("_Ajout")
          : n == Nature::Suppression ? QStringLiteral("_Suppression")
                                     : QStringLiteral("_Modification"));
}

QStringList nomsDeclencheurs() {
  QStringList r;
  for (const Suivi &s : suivis())
    for (Nature n : {Nature::Ajout, Nature::Modification, Nature::Suppression})
      r << nomDeclencheur(s.table, n);
  return r;
}

QString quoter(const QString &nom, Schema::Moteur m) {
  return m == Schema::Moteur::MySQL ? QLatin1Char('`') + nom + QLatin1Char('`')
                                    : QLatin1Char('"') + nom + QLatin1Char('"');
}

QString declencheur(const Suivi &s, Nature n, Schema::Moteur m, bool siAbsent) {
  const bool my = m == Schema::Moteur::MySQL;
  const QString evenement = n == Nature::Ajout         ? QStringLiteral("INSERT")
                            : n == Nature::Suppression ? QStringLiteral("DELETE")
                                                       : QStringLiteral("UPDATE");
  QString avant = QStringLiteral("NULL");
  if (n != Nature::Ajout) {
    QStringList paires;
    for (const QString &c : s.colonnes)
      paires << QLatin1Char('\'') + c + QStringLiteral("', OLD.") + quoter(c, m);
    avant = (my ? QStringLiteral("JSON_OBJECT(") : QStringLiteral("json_object(")) +
            paires.join(QStringLiteral(", ")) + QLatin1Char(')');
  }
  const QString valeurs =
      QStringLiteral("'%1', %2.%3, '%4', %5")
          .arg(s.table, n == Nature::Suppression ? QStringLiteral("OLD") : QStringLiteral("NEW"),
               quoter(QStringLiteral("Num"), m), QString(lettre(n)), avant);
  const QString insertion =
      QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (%6)")
          .arg(quoter(kJournal, m), quoter(QStringLiteral("NomTable"), m),
               quoter(QStringLiteral("NumFiche"), m), quoter(QStringLiteral("Nature"), m),
               quoter(QStringLiteral("Avant"), m), valeurs);
  const QString tete =
      QStringLiteral("CREATE TRIGGER %1%2 AFTER %3 ON %4 FOR EACH ROW ")
          .arg(siAbsent && !my ? QStringLiteral("IF NOT EXISTS ") : QString(),
               quoter(nomDeclencheur(s.table, n), m), evenement, quoter(s.table, m));
  // On MariaDB the rows of a grouped insert are noted by their writer, in one statement
  // (JournalGroupe): the insert's trigger leaves them while the session says so.
  if (my && n == Nature::Ajout)
    return tete + QStringLiteral("IF ") + kVariableGroupe + QStringLiteral(" IS NULL THEN ") +
           insertion + QStringLiteral("; END IF");
  return my ? tete + insertion
            : tete + QStringLiteral("BEGIN ") + insertion + QStringLiteral("; END");
}

QStringList declencheurs(Schema::Moteur m, bool siAbsent) {
  QStringList r;
  for (const Suivi &s : suivis())
    for (Nature n : {Nature::Ajout, Nature::Modification, Nature::Suppression})
      r << declencheur(s, n, m, siAbsent);
  return r;
}

// A base as one account reaches it (accounts may differ in their rights).
QString cleBase(const QSqlDatabase &db) {
  return db.driverName() + QLatin1Char('|') + db.userName() + QLatin1Char('@') + db.hostName() +
         QLatin1Char('|') + QString::number(db.port()) + QLatin1Char('|') + db.databaseName();
}

// The triggers of the journal the base holds.
QStringList declencheursPresents(QSqlDatabase db) {
  const bool my = Schema::moteurDe(db) == Schema::Moteur::MySQL;
  QSqlQuery q = Sql::executerSur(
      db,
      my ? QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE "
                          "TRIGGER_SCHEMA = DATABASE() AND TRIGGER_NAME LIKE 'TR!_%' ESCAPE '!'")
         : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name "
                          "LIKE 'TR!_%' ESCAPE '!'"));
  QStringList r;
  while (q.next()) r << q.value(0).toString();
  return r;
}

bool tousPresents(QSqlDatabase db) {
  const QStringList presents = declencheursPresents(db);
  for (const QString &n : nomsDeclencheurs())
    if (!presents.contains(n, Qt::CaseInsensitive)) return false;
  return true;
}

bool journalExiste(QSqlDatabase db) {
  const QStringList noms = db.tables(QSql::Tables);
  for (const QString &n : noms)
    if (n.compare(kJournal, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// --- the program-wide state -------------------------------------------------------------------

struct Abonne {
  QPointer<QObject> contexte;
  Abonnement f;
};

struct Etat {
  QHash<QString, Mode> modes;  // by base
  // By base: its insert triggers leave a grouped insert's rows to their writer (MariaDB).
  QHash<QString, bool> groupes;
  QString base;  // the base the position refers to
  qint64 position = -1;
  bool enCours = false;
  int lectures = 0;
  bool echecSignale = false;
  bool perte = false;  // the position could not be taken up again: the next lot says so
  // The outages of the server (Sql::Pertes) the screens have been told of: after one, they
  // read their lists again, since what failed meanwhile shows nothing new.
  int pertesVues = 0;
  QList<Abonne> abonnes;
};

Etat &etat() {
  static Etat e;
  return e;
}

// Where this user's last run on a base stopped reading its journal.
QString fichierPosition(const QString &base) {
  return Plateforme::DossierTemp() + QStringLiteral("/Changements-") +
         QString::fromLatin1(
             QCryptographicHash::hash(base.toUtf8(), QCryptographicHash::Sha1).toHex().left(12)) +
         QStringLiteral(".txt");
}

qint64 lirePosition(const QString &base) {
  QFile f(fichierPosition(base));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  bool ok = false;
  const qint64 p = f.readAll().trimmed().toLongLong(&ok);
  return ok ? p : -1;
}

void ecrirePosition(const QString &base, qint64 position) {
  QSaveFile f(fichierPosition(base));
  if (!f.open(QIODevice::WriteOnly)) return;
  f.write(QByteArray::number(position));
  f.commit();
}

QVariantMap lireAvant(const QString &texte) {
  if (texte.isEmpty()) return {};
  QVariantMap r = QJsonDocument::fromJson(texte.toUtf8()).object().toVariantMap();
  // Dates come as text from both engines (MariaDB may add fractions of seconds).
  for (auto it = r.begin(); it != r.end(); ++it)
    if (it.key().startsWith(QLatin1String("Date")) && !it.value().isNull())
      it.value() = Sql::lireDateHeure(it.value());
  return r;
}

Nature natureDe(const QString &lettre) {
  return lettre == QLatin1String("A")   ? Nature::Ajout
         : lettre == QLatin1String("S") ? Nature::Suppression
                                        : Nature::Modification;
}

qint64 finDuJournal(QSqlDatabase db) {
  const Visibilite::Exemption journal(Visibilite::LectureExempte::JournalChangements);
  QSqlQuery q = Sql::executerSur(db, QStringLiteral("SELECT MAX(Num) FROM Changements"));
  return q.next() ? q.value(0).toLongLong() : -1;
}

// This copy's position on the base of `db`, set when it is new there (a new run, another
// base): where this user's last run stopped when the journal still holds it (else the
// entries between are lost: noted for the next lot), or the journal's end. True when set now.
bool positionner(QSqlDatabase db) {
  Etat &e = etat();
  const QString cle = cleBase(db);
  if (cle == e.base) return false;
  e.base = cle;
  e.position = lirePosition(cle);
  const Visibilite::Exemption journal(Visibilite::LectureExempte::JournalChangements);
  if (e.position >= 0 &&
      !Sql::executerSur(db, QStringLiteral("SELECT Num FROM Changements WHERE Num = ?"),
                        {e.position})
           .next()) {
    e.perte = e.position > 0;
    e.position = -1;
  }
  if (e.position < 0) e.position = std::max<qint64>(0, finDuJournal(db));
  return true;
}

}  // namespace

QSet<qint64> Lot::fiches(const QString &table) const {
  QSet<qint64> r;
  for (const Changement &c : changements)
    if (c.table.compare(table, Qt::CaseInsensitive) == 0) r.insert(c.fiche);
  return r;
}

bool Lot::touche(const QString &table) const {
  if (toutRelire) return true;
  for (const Changement &c : changements)
    if (c.table.compare(table, Qt::CaseInsensitive) == 0) return true;
  return false;
}

const QStringList &Tables() {
  static const QStringList t = [] {
    QStringList r;
    for (const Suivi &s : suivis()) r << s.table;
    return r;
  }();
  return t;
}

QStringList Colonnes(const QString &table) {
  const Suivi *s = suivi(table);
  return s ? s->colonnes : QStringList();
}

QStringList InstructionsDeclencheurs(Schema::Moteur m) {
  return declencheurs(m, false);
}

namespace {

bool creerDeclencheursAbsents(QSqlDatabase db, Schema::Moteur m, const QStringList &presents,
                              QString *erreur) {
  // On SQLite they stand or fall together; MariaDB commits each one by itself.
  Sql::Transaction t(db);
  QSqlQuery q(db);
  int i = 0;
  const QStringList noms = nomsDeclencheurs();
  for (const QString &sql : declencheurs(m, true)) {
    const QString nom = noms.at(i++);
    if (presents.contains(nom, Qt::CaseInsensitive)) continue;
    if (q.exec(sql)) continue;
    // 1359: another copy made it meanwhile.
    if (m == Schema::Moteur::MySQL && q.lastError().nativeErrorCode() == QLatin1String("1359"))
      continue;
    if (erreur) *erreur = q.lastError().text();
    return false;
  }
  return t.valider() || m == Schema::Moteur::MySQL;
}

}  // namespace

bool CreerDeclencheurs(QSqlDatabase db, QString *erreur) {
  const Schema::Moteur m = Schema::moteurDe(db);
  const QStringList presents = declencheursPresents(db);
  // A trigger waits for every open transaction on its table: a copy that holds one for long
  // must not stop this one from starting (MariaDB would wait for a year).
  QString attente;
  if (m == Schema::Moteur::MySQL) {
    QSqlQuery lu(db);
    if (lu.exec(QStringLiteral("SELECT @@SESSION.lock_wait_timeout")) && lu.next())
      attente = lu.value(0).toString();
    lu.exec(QStringLiteral("SET SESSION lock_wait_timeout = 10"));
  }
  const bool ok = creerDeclencheursAbsents(db, m, presents, erreur);
  if (!attente.isEmpty())
    QSqlQuery(db).exec(
        QStringLiteral("SET SESSION lock_wait_timeout = %1").arg(attente.toLongLong()));
  return ok;
}

bool SupprimerDeclencheurs(QSqlDatabase db, QString *erreur) {
  const Schema::Moteur m = Schema::moteurDe(db);
  QSqlQuery q(db);
  for (const QString &nom : nomsDeclencheurs()) {
    if (q.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + quoter(nom, m))) continue;
    if (erreur) *erreur = q.lastError().text();
    return false;
  }
  return true;
}

namespace {

// MariaDB: the insert triggers made before a grouped insert's rows were noted by their writer
// (they do not read the session's variable).
QStringList declencheursAjoutAnciens(QSqlDatabase db) {
  QSqlQuery q = Sql::executerSur(
      db,
      QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE "
                     "TRIGGER_SCHEMA = DATABASE() AND TRIGGER_NAME LIKE 'TR!_%!_Ajout' "
                     "ESCAPE '!' AND ACTION_STATEMENT NOT LIKE ?"),
      {QStringLiteral("%") + kVariableGroupe.mid(1) + QStringLiteral("%")});
  QStringList r;
  while (q.next()) r << q.value(0).toString();
  return r;
}

// Those triggers replaced, each in one statement (never a table left without its trigger);
// false when the base refuses (no right, a server without CREATE OR REPLACE TRIGGER).
bool remplacerDeclencheursAjout(QSqlDatabase db, const QStringList &anciens, QString *erreur) {
  QSqlQuery q(db);
  for (const Suivi &s : suivis()) {
    if (!anciens.contains(nomDeclencheur(s.table, Nature::Ajout), Qt::CaseInsensitive)) continue;
    QString sql = declencheur(s, Nature::Ajout, Schema::Moteur::MySQL, false);
    sql.replace(0, int(qstrlen("CREATE TRIGGER")), QStringLiteral("CREATE OR REPLACE TRIGGER"));
    if (q.exec(sql)) continue;
    *erreur = q.lastError().text();
    return false;
  }
  return true;
}

}  // namespace

bool JournalGroupe(QSqlDatabase db, const QString &table) {
  if (!suivi(table) || !db.isOpen() || Schema::moteurDe(db) != Schema::Moteur::MySQL) return false;
  const QString cle = cleBase(db);
  const auto mode = etat().modes.constFind(cle);
  return mode != etat().modes.constEnd() && *mode == Mode::Declencheurs &&
         etat().groupes.value(cle, false);
}

QString VariableGroupe() {
  return kVariableGroupe;
}

bool NoterAjoutsGroupes(QSqlDatabase db, const QString &table, const QList<qint64> &nums,
                        QSqlError *erreur) {
  const Suivi *s = suivi(table);
  if (!s) return true;
  // The rows just written, read back by the server itself from their keys (runs of consecutive
  // keys, as a statement of several rows is given them): nothing of them crosses the network
  // again, and the journal's rows take their keys' order.
  QList<qint64> tries;
  for (const qint64 n : nums)
    if (n > 0) tries << n;
  std::sort(tries.begin(), tries.end());
  constexpr qsizetype kSuitesParInstruction = 500;
  for (qsizetype i = 0; i < tries.size();) {
    QStringList conditions;
    QVariantList valeurs{s->table};
    while (i < tries.size() && conditions.size() < kSuitesParInstruction) {
      qsizetype j = i;
      while (j + 1 < tries.size() && tries.at(j + 1) == tries.at(j) + 1) ++j;
      conditions << QStringLiteral("Num BETWEEN ? AND ?");
      valeurs << tries.at(i) << tries.at(j);
      i = j + 1;
    }
    QSqlQuery q = Sql::executerSur(
        db,
        QStringLiteral("INSERT INTO %1 (NomTable, NumFiche, Nature, Avant) SELECT ?, Num, '%2', "
                       "NULL FROM %3 WHERE %4 ORDER BY Num")
            .arg(kJournal, QString(lettre(Nature::Ajout)), s->table,
                 conditions.join(QStringLiteral(" OR "))),
        valeurs);
    if (!q.isActive()) {
      if (erreur) *erreur = q.lastError();
      return false;
    }
  }
  return true;
}

Mode Preparer(QSqlDatabase db) {
  if (!db.isOpen()) return Mode::Aucun;
  Etat &e = etat();
  const QString cle = cleBase(db);
  if (auto it = e.modes.constFind(cle); it != e.modes.constEnd()) return *it;
  Mode mode = Mode::Declencheurs;
  QString erreur;
  if (!journalExiste(db)) {
    const Schema::Table *t = Schema::table(kJournal);
    QSqlQuery q(db);
    for (const QString &sql : Schema::instructionsCreation(*t, Schema::moteurDe(db)))
      if (!q.exec(sql) && !journalExiste(db)) {
        erreur = q.lastError().text();
        mode = Mode::Aucun;
        break;
      }
  }
  if (mode != Mode::Aucun && !tousPresents(db)) {
    if (!CreerDeclencheurs(db, &erreur) || !tousPresents(db)) mode = Mode::Programme;
  }
  bool groupe = false;
  if (mode == Mode::Declencheurs && Schema::moteurDe(db) == Schema::Moteur::MySQL) {
    // A base whose insert triggers were made by an earlier version gets the ones that leave
    // a grouped insert's rows to their writer; one that refuses keeps its triggers, which
    // note every row themselves.
    const QStringList anciens = declencheursAjoutAnciens(db);
    QString refus;
    groupe = anciens.isEmpty() || remplacerDeclencheursAjout(db, anciens, &refus);
    if (!groupe)
      Systeme::LogError(QStringLiteral("Changements"), 0,
                        QStringLiteral("Déclencheurs d'ajout non remplacés : chaque ligne d'un "
                                       "import reste notée par son déclencheur (") +
                            refus + QLatin1Char(')'));
  }
  e.groupes.insert(cle, groupe);
  if (mode == Mode::Programme)
    Systeme::LogError(QStringLiteral("Changements"), 0,
                      QStringLiteral("Déclencheurs refusés par la base : seules les écritures du "
                                     "logiciel sont suivies par les autres postes (") +
                          erreur + QLatin1Char(')'));
  else if (mode == Mode::Aucun)
    Systeme::LogError(QStringLiteral("Changements"), 0,
                      QStringLiteral("Journal des changements impossible à créer : les autres "
                                     "postes ne verront les modifications qu'en actualisant (") +
                          erreur + QLatin1Char(')'));
  e.modes.insert(cle, mode);
  return mode;
}

// --- the program's own entries --------------------------------------------------------------

Ecriture::Ecriture(QSqlDatabase db, const QString &table, Nature nature, const Filtre &condition)
    : m_db(db), m_nature(nature) {
  const Suivi *s = suivi(table);
  if (!s || !db.isOpen()) return;
  // Only a base already prepared (at its opening, or by the first look): preparing may create
  // triggers, which MariaDB would not do inside the caller's transaction without ending it.
  const auto mode = etat().modes.constFind(cleBase(db));
  if (mode == etat().modes.constEnd() || *mode != Mode::Programme) return;
  m_table = s->table;
  m_actif = true;
  if (nature == Nature::Ajout) return;
  const Filtre lecture =
      Sql::avecCondition(QStringLiteral("SELECT Num, ") + s->colonnes.join(QStringLiteral(", ")) +
                             QStringLiteral(" FROM ") + s->table,
                         condition);
  QSqlQuery q = Sql::executerSur(db, lecture.sql(), lecture.valeurs());
  while (q.next()) {
    QVariantMap avant;
    for (int i = 0; i < s->colonnes.size(); ++i) avant.insert(s->colonnes.at(i), q.value(i + 1));
    m_lignes.append({q.value(0).toLongLong(), avant});
  }
}

void Ecriture::noter(qint64 num) {
  if (!m_actif) return;
  const QString sql = QStringLiteral(
      "INSERT INTO Changements (NomTable, NumFiche, Nature, Avant) VALUES (?, ?, ?, ?)");
  const QString nature = QString(lettre(m_nature));
  if (m_nature == Nature::Ajout) {
    if (num > 0) Sql::executerSur(m_db, sql, {m_table, num, nature, QVariant()});
    return;
  }
  for (const auto &l : std::as_const(m_lignes)) {
    QJsonObject avant;
    for (auto it = l.second.cbegin(); it != l.second.cend(); ++it) {
      const QVariant &v = it.value();
      if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        avant.insert(it.key(),
                     Sql::lireDateHeure(v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
      else
        avant.insert(it.key(), QJsonValue::fromVariant(v));
    }
    Sql::executerSur(m_db, sql,
                     {m_table, l.first, nature,
                      QString::fromUtf8(QJsonDocument(avant).toJson(QJsonDocument::Compact))});
  }
}

void Ecriture::noterAjouts(const QList<qint64> &nums) {
  if (!m_actif || m_nature != Nature::Ajout) return;
  Sql::InsertionGroupee journal(kJournal, false, m_db);
  for (const qint64 num : nums)
    if (num > 0)
      journal.ajouter({{QStringLiteral("NomTable"), m_table},
                       {QStringLiteral("NumFiche"), num},
                       {QStringLiteral("Nature"), QString(lettre(m_nature))}});
  journal.ecrire();
}

// --- following ------------------------------------------------------------------------------

void Abonner(QObject *contexte, Abonnement f) {
  if (!contexte || !f) return;
  etat().abonnes.append({contexte, std::move(f)});
}

qint64 Fin() {
  QSqlDatabase db = Fonctionnel::BaseOuverte();
  if (!db.isValid() || Preparer(db) == Mode::Aucun) return -1;
  return finDuJournal(db);
}

void Ouverture(QSqlDatabase db) {
  if (!db.isOpen() || Preparer(db) == Mode::Aucun) return;
  // A copy started for one job ("Auto", a document...) follows nothing, and must not move the
  // position the interactive copy of the same user keeps between its runs.
  if (!principale().Argument.isEmpty()) return;
  if (positionner(db)) ecrirePosition(etat().base, etat().position);
}

qint64 Position() {
  return etat().position;
}

void Reinitialiser() {
  Etat &e = etat();
  e.modes.clear();
  e.groupes.clear();
  e.base.clear();
  e.position = -1;
  e.lectures = 0;
  e.echecSignale = false;
  e.perte = false;
  e.pertesVues = Sql::Pertes();
}

int Relever() {
  // The user's rights may have changed as well: the next question reads his row again.
  Portail::RelireDroits();
  Etat &e = etat();
  if (e.enCours) return 0;
  e.abonnes.removeIf([](const Abonne &a) { return a.contexte.isNull(); });
  if (e.abonnes.isEmpty()) return 0;
  // A server lost is not looked at from here until it answers again (data/retourserveur.h).
  e.enCours = true;
  const bool joignable = Fonctionnel::BaseJoignable();
  e.enCours = false;
  if (!joignable) return -1;
  QSqlDatabase db = Fonctionnel::BaseOuverte();
  if (!db.isValid() || Preparer(db) == Mode::Aucun) return -1;
  e.enCours = true;
  Lot lot;
  const QString cle = cleBase(db);
  const bool nouvellePosition = positionner(db);
  lot.toutRelire = e.perte;
  e.perte = false;
  // The journal itself; each subscriber then reads what it shows through the rule.
  std::optional<Visibilite::Exemption> journal(std::in_place,
                                               Visibilite::LectureExempte::JournalChangements);
  QSqlQuery q = Sql::executerSur(db,
                                 QStringLiteral("SELECT Num, NomTable, NumFiche, Nature, Avant "
                                                "FROM Changements WHERE Num >= ? ORDER BY Num") +
                                     Sql::limite(kLectureMax + 2),
                                 {e.position});
  journal.reset();
  if (!q.isActive()) {
    e.enCours = false;
    if (!e.echecSignale)
      Systeme::LogError(QStringLiteral("Changements.Relever"), 0, q.lastError().text());
    e.echecSignale = true;
    return -1;
  }
  e.echecSignale = false;
  if (const int pertes = Sql::Pertes(); pertes != e.pertesVues) {
    e.pertesVues = pertes;
    lot.toutRelire = true;
  }
  const qint64 depart = e.position;
  bool premiere = true;
  while (q.next()) {
    const qint64 num = q.value(0).toLongLong();
    if (premiere) {
      premiere = false;
      if (num == depart) continue;
      // The row this copy stopped at was purged: entries may have gone with it.
      if (depart > 0) lot.toutRelire = true;
    }
    if (lot.changements.size() >= kLectureMax) {
      lot.toutRelire = true;
      lot.changements.clear();
      e.position = std::max(e.position, finDuJournal(db));
      break;
    }
    Changement c;
    c.num = num;
    c.table = q.value(1).toString();
    c.fiche = q.value(2).toLongLong();
    c.nature = natureDe(q.value(3).toString());
    c.avant = lireAvant(q.value(4).toString());
    lot.changements << c;
    e.position = num;
  }
  q.finish();
  if (e.position != depart || nouvellePosition) ecrirePosition(cle, e.position);
  // Now and then the journal loses the rows every copy has long read.
  if (++e.lectures % 100 == 0 && e.position > kGarde && !Fonctionnel::BaseEnLectureSeule())
    Sql::executerSur(db, QStringLiteral("DELETE FROM Changements WHERE Num < ?"),
                     {e.position - kGarde});
  const int n = int(lot.changements.size());
  if (n > 0 || lot.toutRelire) {
    // A subscriber may subscribe another (a screen it opens): the list is walked as it was.
    const QList<Abonne> abonnes = e.abonnes;
    for (const Abonne &a : abonnes)
      if (a.contexte) a.f(lot);
  }
  e.enCours = false;
  return n;
}

}  // namespace Changements
