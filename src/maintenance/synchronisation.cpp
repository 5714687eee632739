// The synchronisation pass between the base in use and another base file.
#include "maintenance/synchronisation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QWidget>
#include <memory>
#include <unordered_map>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/collation.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/piecesjointes.h"
#include "data/portail.h"
#include "data/processus.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace Synchronisation {

namespace {

const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString texteSynchro(const QVariant &v) {
  return v.isNull() ? QString() : v.toString();
}

// One connection and the statements prepared on it, each prepared once for the whole pass.
class Connexion {
 public:
  Connexion(QSqlDatabase db, bool propre) : m_db(db), m_propre(propre) {
    m_my = Schema::moteurDe(db) == Schema::Moteur::MySQL;
  }
  ~Connexion() {
    m_requetes.clear();
    if (m_propre) {
      const QString nom = m_db.connectionName();
      m_db.close();
      m_db = QSqlDatabase();
      QSqlDatabase::removeDatabase(nom);
    }
  }
  Connexion(const Connexion &) = delete;
  Connexion &operator=(const Connexion &) = delete;

  QSqlDatabase db() const { return m_db; }
  bool mysql() const { return m_my; }
  bool ouverte() const { return m_db.isValid() && m_db.isOpen(); }

  // Runs a prepared statement with its values; nullptr when it failed (logged).
  QSqlQuery *executer(const QString &sql, const QVariantList &valeurs, QString *erreur = nullptr) {
    if (!ouverte()) {
      if (erreur) *erreur = QStringLiteral("Base non ouverte");
      return nullptr;
    }
    auto it = m_requetes.find(sql);
    if (it == m_requetes.end()) {
      auto q = std::make_unique<QSqlQuery>(m_db);
      q->setForwardOnly(true);
      if (!q->prepare(sql)) {
        journaliser(q->lastError(), sql, erreur);
        return nullptr;
      }
      it = m_requetes.emplace(sql, std::move(q)).first;
    }
    QSqlQuery *q = it->second.get();
    q->finish();
    for (int i = 0; i < valeurs.size(); ++i) q->bindValue(i, adapter(valeurs.at(i)));
    if (!q->exec()) {
      journaliser(q->lastError(), sql, erreur);
      return nullptr;
    }
    return q;
  }

  // First column of the first row: `trouve` tells whether there was one; false on failure.
  bool premier(const QString &sql, const QVariantList &valeurs, QVariant *valeur) {
    QSqlQuery *q = executer(sql, valeurs);
    if (!q) return false;
    *valeur = q->next() ? q->value(0) : QVariant();
    q->finish();
    return true;
  }

  // Every row, read whole.
  bool lignes(const QString &sql, const QVariantList &valeurs, QList<QSqlRecord> *res,
              QString *erreur = nullptr) {
    QSqlQuery *q = executer(sql, valeurs, erreur);
    if (!q) return false;
    while (q->next()) res->append(q->record());
    q->finish();
    return true;
  }

  // A value as this engine stores it: dates as "yyyy-MM-dd HH:mm:ss" text in SQLite and
  // DATETIME in MariaDB; NULL stays NULL.
  QVariant adapter(const QVariant &v) const {
    if (v.isNull()) return v;
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
      return date(Sql::lireDateHeure(v));
    return v;
  }
  QVariant date(const QDateTime &dt) const {
    if (!dt.isValid()) return QVariant(QMetaType(QMetaType::QString));
    return m_my ? QVariant(dt) : QVariant(dt.toString(kFormat));
  }

  // Comparison of the day part of a date column with a bound "yyyy-MM-dd".
  QString jourDe(const QString &colonne) const {
    return m_my ? QStringLiteral("DATE(%1)").arg(colonne)
                : QStringLiteral("SUBSTR(%1, 1, 10)").arg(colonne);
  }
  // The first n characters of a text column, compared as the columns compare.
  QString gauche(const QString &colonne, int n) const {
    const QString g = QStringLiteral("SUBSTR(%1, 1, %2)").arg(colonne).arg(n);
    return m_my ? g
                : QLatin1Char('(') + g + QStringLiteral(" COLLATE ") + Collation::nom() +
                      QLatin1Char(')');
  }

  // The columns of a table as this base holds them, read once.
  const QStringList &colonnes(const QString &table) {
    auto it = m_colonnes.find(table);
    if (it == m_colonnes.end()) it = m_colonnes.insert(table, Schema::colonnesBase(m_db, table));
    return *it;
  }

 private:
  void journaliser(const QSqlError &e, const QString &sql, QString *erreur) {
    if (erreur) *erreur = e.text();
    Systeme::LogError(QStringLiteral("Synchronisation"), e.nativeErrorCode().toInt(),
                      e.text() + QStringLiteral(" [") + sql.simplified() + QLatin1Char(']'));
  }

  QSqlDatabase m_db;
  bool m_propre = false;
  bool m_my = false;
  std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_requetes;
  QHash<QString, QStringList> m_colonnes;
};

int g_compteur = 0;

// The other base file on a connection of its own. nullptr when it cannot be opened.
std::unique_ptr<Connexion> ouvrirFichier(const QString &chemin, bool lectureSeule) {
  if (chemin.isEmpty() || !QFileInfo(chemin).isFile()) {
    Systeme::LogError(QStringLiteral("Synchronisation"), 0,
                      QStringLiteral("Base introuvable : ") + chemin);
    return nullptr;
  }
  const QString nom = QStringLiteral("tamsrow_synchro_%1").arg(++g_compteur);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
    db.setDatabaseName(chemin);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
    if (lectureSeule) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    bool ok = db.open();
    if (ok) {
      QSqlQuery q(db);
      // A file that is no base fails here.
      ok = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
      if (ok && !lectureSeule) q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
      if (!ok)
        Systeme::LogError(QStringLiteral("Synchronisation"), 0,
                          q.lastError().text() + QStringLiteral(" : ") + chemin);
    } else {
      Systeme::LogError(QStringLiteral("Synchronisation"), 0,
                        db.lastError().text() + QStringLiteral(" : ") + chemin);
    }
    if (ok) Collation::preparer(db, !lectureSeule);
    if (!ok) {
      db.close();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(nom);
      return nullptr;
    }
  }
  return std::make_unique<Connexion>(QSqlDatabase::database(nom, false), true);
}

// Equality of a text column with a value, where a missing value counts as the empty text.
void egal(const QString &colonne, const QVariant &valeur, QStringList *conditions,
          QVariantList *valeurs) {
  const QString t = texteSynchro(valeur);
  if (t.isEmpty()) {
    *conditions << QStringLiteral("(%1 = '' OR %1 IS NULL)").arg(colonne);
  } else {
    *conditions << colonne + QStringLiteral(" = ?");
    *valeurs << t;
  }
}

// A missing value of a column of kind `g` as a writer binds it: NULL for a number, a date or
// bytes (a missing text is written as the empty text, as every writer writes it).
QVariant nulPour(Schema::Genre g) {
  switch (g) {
    case Schema::Genre::Texte:
    case Schema::Genre::TexteLong:
      return QVariant(QMetaType(QMetaType::QString));
    case Schema::Genre::Date:
    case Schema::Genre::DateHeure:
      return QVariant(QMetaType(QMetaType::QDateTime));
    case Schema::Genre::Blob:
      return QVariant(QMetaType(QMetaType::QByteArray));
    default:
      return QVariant(QMetaType(QMetaType::Double));
  }
}

// The INSERT of one table from the source rows' columns, by name.
struct Copie {
  QString sql;
  QList<int> indexSource;       // source column of each inserted column
  QList<Schema::Genre> genres;  // kind of each inserted column
  QStringList noms;
  int numSoc = -1, numContact = -1;  // place of NumSoc and NumContact among the values
};

class Passe {
 public:
  Passe(const Parametres &p, const Rappels &r) : m_p(p), m_r(r) {}

  Resultat executer();

 private:
  void info(const QString &t) {
    if (m_r.info) m_r.info(t);
  }
  void evenements() {
    if (m_r.evenements) m_r.evenements();
  }
  bool arret() { return m_r.arret && m_r.arret(); }

  const Copie &copie(const QString &table, const QSqlRecord &source);
  // Inserts a copy of `ligne`; the new key, or -1.
  qint64 inserer(const QString &table, const QSqlRecord &ligne, const QVariant &numSoc,
                 const QVariant &numContact = QVariant());
  // The source rows of a company's table.
  bool lignesSource(const QString &sql, const QVariantList &valeurs, QList<QSqlRecord> *res) {
    return m_source->lignes(sql, valeurs, res);
  }
  QVariant valeurSource(const QVariant &v, Schema::Genre g) const;

  // One company and what hangs from it. False when a stop ended it.
  bool societe(const QSqlRecord &s);
  void piecesJointes(qint64 numSource, qint64 numDestination);
  void liens();
  QString dossierSociete(bool source, qint64 num) const;

  Parametres m_p;
  Rappels m_r;
  Resultat m_res;
  int m_jours = 0;
  QDateTime m_depuis;
  std::unique_ptr<Connexion> m_source, m_destination;
  bool m_sourceActuelle = false;  // the base in use is the source
  QHash<QString, Copie> m_copies;
  int m_faites = 0, m_total = 0;
  qint64 m_contactSociete = 0;
  // The company's contacts: source number -> destination number, for the offers naming them.
  QHash<qint64, qint64> m_contactsDestination;
  // The progress line names only the contacts of companies the user may see.
  const Visibilite::Regle m_regle = Visibilite::Regle::courante();
  bool m_societeVue = true;
};

QVariant Passe::valeurSource(const QVariant &v, Schema::Genre g) const {
  if (v.isNull()) return v;
  if (g == Schema::Genre::Date || g == Schema::Genre::DateHeure)
    return m_destination->date(Sql::lireDateHeure(v));
  return m_destination->adapter(v);
}

const Copie &Passe::copie(const QString &table, const QSqlRecord &source) {
  auto it = m_copies.find(table);
  if (it != m_copies.end()) return *it;
  Copie c;
  const Schema::Table *t = Schema::table(table);
  QStringList noms, marques;
  for (const QString &colonne : m_destination->colonnes(table)) {
    if (colonne.compare(QLatin1String("Num"), Qt::CaseInsensitive) == 0 && t && t->aCompteur())
      continue;
    int index = -1;
    for (int i = 0; i < source.count(); ++i)
      if (source.fieldName(i).compare(colonne, Qt::CaseInsensitive) == 0) index = i;
    const bool numSoc = colonne.compare(QLatin1String("NumSoc"), Qt::CaseInsensitive) == 0;
    const bool numContact = colonne.compare(QLatin1String("NumContact"), Qt::CaseInsensitive) == 0;
    // A column the source lacks keeps its default in the destination.
    if (index < 0 && !numSoc) continue;
    if (numSoc) c.numSoc = int(c.indexSource.size());
    if (numContact) c.numContact = int(c.indexSource.size());
    const Schema::Colonne *sc = t ? t->colonne(colonne) : nullptr;
    // The shared records' writers know only the program's columns: a column of the base's
    // own is left at its default (said once in the log).
    if (!sc && Fiches::Pour(table)) {
      Systeme::LogError(QStringLiteral("Synchronisation"), 0,
                        QStringLiteral("Colonne non copiée : ") + table + u'.' + colonne);
      continue;
    }
    c.indexSource << index;
    c.genres << (sc ? sc->genre : Schema::Genre::TexteLong);
    c.noms << colonne;
    noms << m_destination->db().driver()->escapeIdentifier(colonne, QSqlDriver::FieldName);
    marques << QStringLiteral("?");
  }
  c.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(table, noms.join(QStringLiteral(", ")), marques.join(QStringLiteral(", ")));
  return *m_copies.insert(table, c);
}

qint64 Passe::inserer(const QString &table, const QSqlRecord &ligne, const QVariant &numSoc,
                      const QVariant &numContact) {
  const Copie &c = copie(table, ligne);
  QVariantList valeurs;
  valeurs.reserve(c.indexSource.size());
  for (int i = 0; i < c.indexSource.size(); ++i) {
    if (i == c.numSoc) {
      valeurs << numSoc;
    } else if (i == c.numContact && numContact.isValid()) {
      valeurs << numContact;
    } else {
      QVariant v = valeurSource(ligne.value(c.indexSource.at(i)), c.genres.at(i));
      if (c.genres.at(i) == Schema::Genre::Texte && v.typeId() == QMetaType::QString && !v.isNull())
        v = Sql::couper(table, c.noms.at(i), v.toString());
      valeurs << v;
    }
  }
  // The shared records through their writer, on the destination's connection: it checks the
  // company or contact each row names and keeps the journal of changes (and, on the base in
  // use, a candidate's words in the word index).
  if (const Fiches::Ecrivain *ecrivain = Fiches::Pour(table)) {
    QVariantMap colonnes;
    for (int i = 0; i < c.noms.size(); ++i)
      colonnes.insert(c.noms.at(i),
                      valeurs.at(i).isNull() ? nulPour(c.genres.at(i)) : valeurs.at(i));
    // A planned task's row goes whole, its "Au nom de" line as the planner wrote it on the
    // other base (data/processus.h).
    const ModProcessus::EcritureDuPlanificateur tacheCopiee;
    const Fiches::Resultat r = ecrivain->sur(m_destination->db()).inserer(colonnes);
    if (r.ecrit()) return r.num;
    Systeme::LogError(QStringLiteral("Synchronisation"), r.erreur.nativeErrorCode().toInt(),
                      QStringLiteral("Ligne non copiée dans ") + table + QStringLiteral(" : ") +
                          r.message(QString()));
    return -1;
  }
  // A table without a writer of its own (the finance documents): the copy is its writer, under
  // the operation's right.
  const Portail::Entree entree(table, Portail::Nature::Creation);
  if (!entree.ok()) {
    Systeme::LogError(QStringLiteral("Synchronisation"), 0,
                      QStringLiteral("Ligne non copiée dans ") + table + QStringLiteral(" : ") +
                          entree.erreur());
    return -1;
  }
  QSqlQuery *q = m_destination->executer(c.sql, valeurs);
  if (!q) return -1;
  const qint64 n = q->lastInsertId().toLongLong();
  q->finish();
  return n;
}

QString Passe::dossierSociete(bool source, qint64 num) const {
  // The base in use keeps its attachments where the program's own rules say.
  if (source == m_sourceActuelle) return PiecesJointes::DossierSociete(num);
  return QFileInfo(m_p.autreBase).absolutePath() + QStringLiteral("/PJ/S") + QString::number(num);
}

// Whether two files hold the same bytes.
bool memesOctetsSynchro(const QString &a, const QString &b) {
  QFile fa(a), fb(b);
  if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
    return false;
  while (!fa.atEnd()) {
    const QByteArray x = fa.read(1 << 16), y = fb.read(1 << 16);
    if (x != y) return false;
  }
  return fb.atEnd();
}

void Passe::piecesJointes(qint64 numSource, qint64 numDestination) {
  const QDir source(dossierSociete(true, numSource));
  if (!source.exists()) return;
  const QFileInfoList fichiers = source.entryInfoList(QDir::Files, QDir::Name);
  if (fichiers.isEmpty()) return;
  const bool blobs = !m_sourceActuelle && ModFicODBC::EstModeMySQL();
  if (blobs) {
    // The blob store keeps a same-named file of other content under a numbered name.
    for (const QFileInfo &f : fichiers) {
      const Systeme::AvisValeur<qint64> r =
          ModFicODBC::AjoutFicODBC(int(numDestination), f.absoluteFilePath(), true);
      Systeme::AnnoncerOuJournaliser(m_r.message, QStringLiteral("SynchroniserBases"), r.avis);
      if (r.valeur > 0) ++m_res.fichiers;
    }
    return;
  }
  const QString cible = dossierSociete(false, numDestination);
  if (!PiecesJointes::CreerDossier(cible)) return;
  for (const QFileInfo &f : fichiers) {
    // Only adds: a file of that name holding other bytes stays, and the source's goes beside it
    // as "name(1).ext", "name(2).ext"... unless one of those already holds the same bytes.
    const QString nom = Plateforme::NettoyerNomFichier(f.fileName());
    const QFileInfo decoupe(nom);
    const QString base = decoupe.completeBaseName();
    const QString extension =
        decoupe.suffix().isEmpty() ? QString() : QLatin1Char('.') + decoupe.suffix();
    for (int n = 0; n < 1000; ++n) {
      const QString essai = n == 0 ? nom : base + QStringLiteral("(%1)").arg(n) + extension;
      const QString chemin = Plateforme::CheminDansDossier(cible, essai);
      if (QFileInfo::exists(chemin)) {
        if (memesOctetsSynchro(f.absoluteFilePath(), chemin)) break;
        continue;
      }
      if (QFile::copy(f.absoluteFilePath(), chemin))
        ++m_res.fichiers;
      else
        Systeme::LogError(QStringLiteral("Synchronisation"), 0,
                          QStringLiteral("Copie impossible : ") + f.absoluteFilePath());
      break;
    }
  }
}

bool Passe::societe(const QSqlRecord &s) {
  const QVariant numSource = s.value(QStringLiteral("Num"));
  const QString progres = QStringLiteral("Synchronisation  %1/ %2").arg(m_faites).arg(m_total);
  info(progres);
  evenements();

  Connexion &d = *m_destination;
  // The company: by name and postcode.
  QStringList cond;
  QVariantList val;
  egal(QStringLiteral("RaisonSociale"), s.value(QStringLiteral("RaisonSociale")), &cond, &val);
  egal(QStringLiteral("CP"), s.value(QStringLiteral("CP")), &cond, &val);
  const QString sqlSociete =
      QStringLiteral("SELECT Num FROM Societes WHERE ") + cond.join(QStringLiteral(" AND "));
  QVariant trouve;
  if (!d.premier(sqlSociete, val, &trouve)) {
    // The base in use opened again, once.
    if (m_sourceActuelle || !Fonctionnel::OuvrirBase().isOpen() ||
        !d.premier(sqlSociete, val, &trouve))
      return true;
  }
  Sql::Transaction transaction(d.db());
  // What the counts were before this company: a company whose transaction fails adds nothing.
  const Resultat avant = m_res;
  qint64 numSoc = 0;
  if (trouve.isValid()) {
    numSoc = trouve.toLongLong();
  } else {
    numSoc = inserer(QStringLiteral("Societes"), s, QVariant());
    if (numSoc <= 0) return true;
    ++m_res.societes;
  }
  m_contactSociete = 0;
  m_contactsDestination.clear();
  m_societeVue = m_regle.societe(s.value(QStringLiteral("Proprietaire")).toString(),
                                 s.value(QStringLiteral("Categorie")).toString());
  bool arrete = false;
  QList<QSqlRecord> lignes;

  // Contacts: by name and e-mail under the company.
  if (lignesSource(QStringLiteral("SELECT * FROM Contacts WHERE NumSoc = ? ORDER BY Num"),
                   {numSource}, &lignes)) {
    for (const QSqlRecord &c : lignes) {
      QStringList cc;
      QVariantList vc;
      egal(QStringLiteral("Nom"), c.value(QStringLiteral("Nom")), &cc, &vc);
      egal(QStringLiteral("Email"), c.value(QStringLiteral("Email")), &cc, &vc);
      cc << QStringLiteral("NumSoc = ?");
      vc << numSoc;
      QVariant contact;
      if (d.premier(
              QStringLiteral("SELECT Num FROM Contacts WHERE ") + cc.join(QStringLiteral(" AND ")),
              vc, &contact)) {
        if (contact.isValid()) {
          m_contactSociete = contact.toLongLong();
        } else {
          const qint64 n = inserer(QStringLiteral("Contacts"), c, numSoc);
          if (n > 0) {
            m_contactSociete = n;
            ++m_res.contacts;
          }
        }
        if (m_contactSociete > 0)
          m_contactsDestination.insert(c.value(QStringLiteral("Num")).toLongLong(),
                                       m_contactSociete);
      }
      info(m_societeVue ? progres + QStringLiteral(" (") +
                              texteSynchro(c.value(QStringLiteral("Nom"))) + QLatin1Char(')')
                        : progres);
      evenements();
      if (arret()) {
        arrete = true;
        break;
      }
    }
  }

  // Events of the last N days: by date and time, the first 35 characters of the text.
  lignes.clear();
  if (!arrete && lignesSource(QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ? AND "
                                             "DateEvenement > ? ORDER BY Num"),
                              {numSource, m_source->date(m_depuis)}, &lignes)) {
    for (const QSqlRecord &e : lignes) {
      const QDateTime date = Sql::lireDateHeure(e.value(QStringLiteral("DateEvenement")));
      QStringList ce;
      QVariantList ve;
      ce << (date.isValid() ? QStringLiteral("DateEvenement = ?")
                            : QStringLiteral("DateEvenement IS NULL"));
      if (date.isValid()) ve << d.date(date);
      egal(d.gauche(QStringLiteral("Detail"), 35),
           texteSynchro(e.value(QStringLiteral("Detail"))).left(35), &ce, &ve);
      ce << QStringLiteral("NumSoc = ?");
      ve << numSoc;
      QVariant present;
      if (!d.premier(QStringLiteral("SELECT Num FROM Evenements WHERE ") +
                         ce.join(QStringLiteral(" AND ")),
                     ve, &present))
        continue;
      if (!present.isValid() && inserer(QStringLiteral("Evenements"), e, numSoc) > 0)
        ++m_res.evenements;
    }
  }

  // Finance lines, whatever their date: by day of creation, type and first article.
  lignes.clear();
  if (!arrete && lignesSource(QStringLiteral("SELECT * FROM Finance WHERE NumSoc = ? ORDER BY Num"),
                              {numSource}, &lignes)) {
    for (const QSqlRecord &f : lignes) {
      const QDateTime date = Sql::lireDateHeure(f.value(QStringLiteral("DateCreation")));
      QStringList cf;
      QVariantList vf;
      if (date.isValid()) {
        cf << d.jourDe(QStringLiteral("DateCreation")) + QStringLiteral(" = ?");
        vf << date.toString(QStringLiteral("yyyy-MM-dd"));
      } else {
        cf << QStringLiteral("DateCreation IS NULL");
      }
      egal(QStringLiteral("TypeDocument"), f.value(QStringLiteral("TypeDocument")), &cf, &vf);
      egal(QStringLiteral("Article1"), f.value(QStringLiteral("Article1")), &cf, &vf);
      cf << QStringLiteral("NumSoc = ?");
      vf << numSoc;
      QVariant present;
      if (!d.premier(
              QStringLiteral("SELECT Num FROM Finance WHERE ") + cf.join(QStringLiteral(" AND ")),
              vf, &present))
        continue;
      if (!present.isValid() && inserer(QStringLiteral("Finance"), f, numSoc) > 0) ++m_res.finances;
    }
  }

  // Candidates: by name, first name and postcode, whatever their company.
  lignes.clear();
  if (!arrete && lignesSource(QStringLiteral("SELECT * FROM CV WHERE NumSoc = ? ORDER BY Num"),
                              {numSource}, &lignes)) {
    for (const QSqlRecord &c : lignes) {
      QStringList cc;
      QVariantList vc;
      egal(QStringLiteral("Nom"), c.value(QStringLiteral("Nom")), &cc, &vc);
      egal(QStringLiteral("Prenom"), c.value(QStringLiteral("Prenom")), &cc, &vc);
      egal(QStringLiteral("CP"), c.value(QStringLiteral("CP")), &cc, &vc);
      QVariant present;
      if (d.premier(QStringLiteral("SELECT Num FROM CV WHERE ") + cc.join(QStringLiteral(" AND ")),
                    vc, &present) &&
          !present.isValid()) {
        // The candidate writer puts its words in the base in use's index.
        if (inserer(QStringLiteral("CV"), c, numSoc, m_contactSociete) > 0) ++m_res.candidats;
      }
      evenements();
      if (arret()) {
        arrete = true;
        break;
      }
    }
  }

  // Offers: by job title and reference, whatever their company.
  lignes.clear();
  if (!arrete && lignesSource(QStringLiteral("SELECT * FROM AO WHERE NumSoc = ? ORDER BY Num"),
                              {numSource}, &lignes)) {
    for (const QSqlRecord &o : lignes) {
      QStringList co;
      QVariantList vo;
      egal(QStringLiteral("Fonction"), o.value(QStringLiteral("Fonction")), &co, &vo);
      egal(QStringLiteral("ReferenceAO"), o.value(QStringLiteral("ReferenceAO")), &co, &vo);
      QVariant present;
      // The source's contact number means nothing in the destination: the offer names the
      // same contact there, or none when it is not one of the company's.
      const qint64 contactSource = o.value(QStringLiteral("NumContact")).toLongLong();
      if (d.premier(QStringLiteral("SELECT Num FROM AO WHERE ") + co.join(QStringLiteral(" AND ")),
                    vo, &present) &&
          !present.isValid() &&
          inserer(QStringLiteral("AO"), o, numSoc, m_contactsDestination.value(contactSource, 0)) >
              0)
        ++m_res.offres;
      evenements();
      if (arret()) {
        arrete = true;
        break;
      }
    }
  }
  // What was written stays, stop or not: every row is whole.
  if (!transaction.valider()) {
    Systeme::LogError(QStringLiteral("Synchronisation"), 0,
                      QStringLiteral("Société non enregistrée : ") +
                          texteSynchro(s.value(QStringLiteral("RaisonSociale"))));
    m_res = avant;
    if (arrete) return false;
    return true;
  }
  if (arrete) return false;
  piecesJointes(numSource.toLongLong(), numSoc);
  return true;
}

void Passe::liens() {
  if (m_r.devant) m_r.devant();
  info(QStringLiteral("Synchronisation AOCV"));
  QList<QSqlRecord> sources;
  QString erreur;
  if (!m_source ||
      !m_source->lignes(
          QStringLiteral("SELECT CVAO.NumCV, CVAO.Categorie, CVAO.DateLien, CV.Nom, CV.Prenom, "
                         "CV.CP, AO.ReferenceAO FROM CVAO, CV, AO WHERE CV.Num = CVAO.NumCV "
                         "AND AO.Num = CVAO.NumAO AND CVAO.DateLien >= ? ORDER BY CVAO.DateLien"),
          {m_source->date(m_depuis)}, &sources, &erreur)) {
    if (!m_source) erreur = QStringLiteral("Base introuvable : ") + m_p.autreBase;
    info(QStringLiteral("Synchronisation ") + erreur);
    Systeme::Journaliser(QStringLiteral("Synchro CVAO : ") + erreur);
    return;
  }
  Connexion &d = *m_destination;
  Sql::Transaction transaction(d.db());
  for (const QSqlRecord &l : sources) {
    info(QStringLiteral("Synchronisation AOCV : ") +
         texteSynchro(l.value(QStringLiteral("NumCV"))));
    const QDateTime date = Sql::lireDateHeure(l.value(QStringLiteral("DateLien")));
    QStringList c;
    QVariantList v;
    c << QStringLiteral("CV.Num = CVAO.NumCV") << QStringLiteral("AO.Num = CVAO.NumAO");
    c << d.jourDe(QStringLiteral("CVAO.DateLien")) + QStringLiteral(" = ?");
    v << date.toString(QStringLiteral("yyyy-MM-dd"));
    egal(QStringLiteral("CV.Nom"), l.value(QStringLiteral("Nom")), &c, &v);
    egal(QStringLiteral("CV.Prenom"), l.value(QStringLiteral("Prenom")), &c, &v);
    egal(QStringLiteral("CV.CP"), l.value(QStringLiteral("CP")), &c, &v);
    egal(QStringLiteral("AO.ReferenceAO"), l.value(QStringLiteral("ReferenceAO")), &c, &v);
    egal(QStringLiteral("CVAO.Categorie"), l.value(QStringLiteral("Categorie")), &c, &v);
    QSqlQuery *q = d.executer(QStringLiteral("SELECT CVAO.NumCV FROM CVAO, CV, AO WHERE ") +
                                  c.join(QStringLiteral(" AND ")),
                              v, &erreur);
    if (!q) {
      info(QStringLiteral("Synchronisation ") + erreur);
      Systeme::Journaliser(QStringLiteral("Synchro CVAO Enreg4 : ") + erreur);
      evenements();
      continue;
    }
    const bool present = q->next();
    q->finish();
    if (!present) {
      QStringList cc;
      QVariantList vc;
      egal(QStringLiteral("Nom"), l.value(QStringLiteral("Nom")), &cc, &vc);
      egal(QStringLiteral("Prenom"), l.value(QStringLiteral("Prenom")), &cc, &vc);
      egal(QStringLiteral("CP"), l.value(QStringLiteral("CP")), &cc, &vc);
      QStringList co;
      QVariantList vo;
      egal(QStringLiteral("ReferenceAO"), l.value(QStringLiteral("ReferenceAO")), &co, &vo);
      QVariant cv, ao;
      if (d.premier(QStringLiteral("SELECT Num FROM CV WHERE ") + cc.join(QStringLiteral(" AND ")) +
                        QStringLiteral(" ORDER BY Num"),
                    vc, &cv) &&
          d.premier(QStringLiteral("SELECT Num FROM AO WHERE ") + co.join(QStringLiteral(" AND ")) +
                        QStringLiteral(" ORDER BY Num"),
                    vo, &ao) &&
          cv.isValid() && ao.isValid()) {
        if (d.executer(QStringLiteral("INSERT INTO CVAO (NumCV, NumAO, Categorie, DateLien, "
                                      "Utilisateur) VALUES (?, ?, ?, ?, ?)"),
                       {cv, ao, texteSynchro(l.value(QStringLiteral("Categorie"))), d.date(date),
                        QStringLiteral("Synchro")}))
          ++m_res.liens;
      }
    }
    evenements();
  }
  transaction.valider();
}

Resultat Passe::executer() {
  // Start: the right, the days, the two bases.
  if (!Fonctionnel::Droit(11)) {
    m_res.fin = Fin::SansDroit;
    m_res.avis = Systeme::Avis::Echec(Fonctionnel::TexteSansDroits());
    return m_res;
  }
  if (!Fonctionnel::ModeODBC() && MemeFichier(m_p.autreBase, FichierBaseActuelle())) {
    m_res.fin = Fin::Refusee;
    return m_res;
  }
  m_jours = JoursDe(m_p.jours);
  m_res.jours = QString::number(m_jours);
  m_depuis = Horloge::maintenant().addDays(-m_jours);
  m_sourceActuelle = m_p.sens == Sens::MettreAJourAutre && !Fonctionnel::ModeODBC();
  const QSqlDatabase actuelle = Fonctionnel::OuvrirBase();
  if (m_sourceActuelle) {
    m_source = std::make_unique<Connexion>(actuelle, false);
    m_destination = ouvrirFichier(m_p.autreBase, false);
  } else {
    m_source = ouvrirFichier(m_p.autreBase, true);
    m_destination = std::make_unique<Connexion>(actuelle, false);
  }
  if (m_source && !m_source->ouverte()) m_source.reset();
  if (!m_destination) {
    // Every lookup of a destination that cannot be opened fails: nothing is added.
    m_destination = std::make_unique<Connexion>(QSqlDatabase(), false);
  }

  bool liensAFaire = true;
  if (!m_p.liensSeuls) {
    QList<QSqlRecord> societes;
    bool lues = false;
    if (m_source) {
      if (m_jours > 900)
        lues =
            m_source->lignes(QStringLiteral("SELECT * FROM Societes ORDER BY Num"), {}, &societes);
      else
        lues = m_source->lignes(
            QStringLiteral("SELECT * FROM Societes WHERE DateCreation >= ? OR Num IN "
                           "(SELECT DISTINCT NumSoc FROM Evenements WHERE DateCreationEvt >= ?) "
                           "ORDER BY Num"),
            {m_source->date(m_depuis), m_source->date(m_depuis)}, &societes);
    }
    // Nothing to read from: the end comes without the links step.
    if (!lues) liensAFaire = false;
    m_total = int(societes.size());
    for (const QSqlRecord &s : societes) {
      if (!societe(s)) {
        liensAFaire = false;
        break;
      }
      ++m_faites;
      if (arret()) {
        m_source.reset();
        m_destination.reset();
        m_res.avis = Systeme::Avis::Echec(QStringLiteral("Traitement interrompu"));
        m_res.fin = Fin::Interrompue;
        return m_res;
      }
    }
  }
  if (liensAFaire) liens();
  m_res.fin = liensAFaire ? Fin::Normale : Fin::SansLiens;

  // End: the count of companies, the bases closed, the lists rebuilt.
  if (!m_sourceActuelle)
    principale().NbSoc = QString::number(principale().NbSoc.toLongLong() + m_res.societes);
  m_source.reset();
  m_destination.reset();
  info(QStringLiteral("Réinitialisation listes"));
  Systeme::PurgerCache();
  Systeme::PurgerCacheCV();
  if (QWidget *cv = Ecrans::SiCharge(QStringLiteral("FormCV"))) {
    Ecrans::Appeler(cv, "InitListeAO");
    Ecrans::RechargerCandidats();
  }
  if (Ecrans::EstCharge(QStringLiteral("FormProspect"))) Ecrans::RechargerSocietes();
  info(QStringLiteral("Synchronisation terminée"));
  return m_res;
}

}  // namespace

int JoursDe(const QString &t) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d+)"));
  const QRegularExpressionMatch m = re.match(t);
  if (!m.hasMatch()) return 0;
  bool ok = false;
  const int n = m.captured(1).left(9).toInt(&ok);
  return ok ? n : 0;
}

QString FichierBaseActuelle() {
  return principale().Chemin + QStringLiteral("/Quelvar.dat");
}

bool MemeFichier(const QString &a, const QString &b) {
  const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
  return !ca.isEmpty() && ca == cb;
}

Resultat SynchroniserBases(const Parametres &p, const Rappels &r) {
  // A whole-base command: right 11 for all it copies, in both bases (the pass says SansDroit
  // itself when refused).
  const Portail::Operation operation(
      11, {QStringLiteral("Societes"), QStringLiteral("Contacts"), QStringLiteral("Evenements"),
           QStringLiteral("CV"), QStringLiteral("AO"), QStringLiteral("Finance"),
           QStringLiteral("Documents")},
      Portail::ToutesNatures);
  if (!operation.ok()) {
    // Refused in front, as every refusal: nothing is copied.
    Resultat refus;
    refus.fin = Fin::SansDroit;
    refus.avis = Systeme::Avis::Echec(operation.erreur());
    return refus;
  }
  // Whole-base copy between the two bases: what it reads is shown to no one (it reads on its own
  // connections, past the query layer, and says only how many rows it copied).
  const Visibilite::Exemption e(Visibilite::LectureExempte::Maintenance);
  Passe passe(p, r);
  return passe.executer();
}

}  // namespace Synchronisation
