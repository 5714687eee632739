// The word index of CV texts (table Lexique) and the other reads of the base done by the
// CV analysis.
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringTokenizer>

#include "common/chaines.h"
#include "common/journal.h"
#include "common/tablevues.h"
#include "cvanalysis/lectureindex.h"
#include "cvanalysis/modtamsrow.h"
#include "cvanalysis/outilstexte.h"
#include "data/base.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/transactionexclusive.h"
#include "data/visibilite.h"

namespace ModTamsrow {

using namespace Interne;

namespace {

const QString kProc = QStringLiteral("ModTamsrow.MAJLexiqueCV");

// Whether a word can start a number as nombreEnTete reads it (blanks, sign, digit, point).
bool peutEtreNombre(QStringView mot) {
  const char16_t c = mot.isEmpty() ? u'0' : mot.front().unicode();
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'+' || c == u'-' || c == u'.' ||
         (c >= u'0' && c <= u'9');
}

bool estMotIndexable(QStringView mot) {
  return !mot.startsWith(u'-') && mot.size() >= 2 && mot.size() <= 20 &&
         mot != QLatin1String("POINT") &&
         (!peutEtreNombre(mot) || nombreEnTete(mot.toString()) == 0);
}

}  // namespace

bool BaseAvecCV() {
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isValid() || !db.isOpen()) return false;
  // Whether the table is there: no row is read.
  const Visibilite::Exemption sansLigne(Visibilite::LectureExempte::Interne);
  QSqlQuery q(db);
  const bool ok = q.exec(QStringLiteral("SELECT * FROM CV WHERE Num = -1"));
  q.finish();
  return ok;
}

namespace Interne {

QString LexiqueAvecPlace(QSqlDatabase db) {
  if (Sql::estMySQL(db) ||
      !Schema::indexPresent(db, QStringLiteral("Lexique"), QStringLiteral("IX_Lexique_Mot_Place")))
    return QStringLiteral("Lexique");
  return QStringLiteral("Lexique INDEXED BY \"IX_Lexique_Mot_Place\"");
}

QString RequeteAjoutLexique(QSqlDatabase db) {
  // One atomic statement extends the first row with room: two copies indexing at once
  // cannot both read the same old list and lose one number. The rows with room have an index
  // of their own (SQLite: a partial index, MariaDB: its computed column), which the condition
  // lets the query use.
  return Sql::estMySQL(db) ? QStringLiteral(
                                 "UPDATE Lexique SET NumCV = CONCAT(NumCV, ' ', ?) WHERE Mot = ? "
                                 "AND `AvecPlace` = 1 LIMIT 1")
                           : QStringLiteral(
                                 "UPDATE Lexique SET NumCV = NumCV || ' ' || ? WHERE rowid = "
                                 "(SELECT rowid FROM ") +
                                 LexiqueAvecPlace(db) +
                                 QStringLiteral(" WHERE Mot = ? AND length(NumCV) < 250 LIMIT 1)");
}

QString termesDuReferentiel(const QString &famille, const QString &activite, const QString &texte) {
  QString sql = QStringLiteral("SELECT Terme, synonymes FROM Referentiel WHERE Famille = ?");
  QVariantList valeurs{famille};
  if (!activite.isEmpty()) {
    sql += QStringLiteral(" AND Activite = ?");
    valeurs << activite;
  }
  QSqlQuery q = Sql::executer(sql, valeurs);
  QString r;
  if (!q.isActive()) return r;
  const QString normalise = NormaliserTexte(texte, false);
  while (q.next()) {
    const QString terme = q.value(0).toString();
    const QString synonymes = q.value(1).toString();
    if (synonymes.isEmpty()) continue;
    for (const QString &piece : synonymes.split(u',')) {
      // An empty piece is found in any text, as a plain substring search would.
      if (normalise.contains(NormaliserTexte(piece, false)) && !r.contains(terme)) {
        r += terme + u',';
      }
    }
  }
  return r;
}

}  // namespace Interne

bool IndexTenu() {
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isValid() || !db.isOpen()) return false;
  if (!Sql::estMySQL(db)) return true;
  // Known once true: the index is never given up. Until then each call looks again, so a
  // build finished by another copy is seen at once.
  static QSet<QString> tenus;
  const QString cle = db.connectionName() + u'|' + db.hostName() + u'|' +
                      QString::number(db.port()) + u'|' + db.databaseName();
  if (tenus.contains(cle)) return true;
  const bool tenu =
      Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM information_schema.statistics WHERE "
                                 "table_schema = DATABASE() AND table_name = 'Lexique' AND "
                                 "index_name = 'IX_Lexique_Mot_Place'"))
          .toInt() > 0;
  if (tenu) tenus.insert(cle);
  return tenu;
}

void PreparerLectureIndex() {
  Schema::remplacerIndexUneFois(QStringLiteral("Lexique"), QStringLiteral("IX_Lexique_Mot"),
                                QStringLiteral("IX_Lexique_Mot_NumCV"),
                                QStringLiteral("ModTamsrow.PreparerLectureIndex"));
}

namespace {

// Words looked up and written per statement.
constexpr qsizetype kMotsParInstruction = 500;

QString marques(qsizetype n) {
  return QStringList(n, QStringLiteral("?")).join(u',');
}

// Adds `numero` to the rows of `mots` (distinct, indexable) in statements of a few hundred
// words: the rows with room are read at once, each word that has one is extended by one
// common UPDATE, the others get their first row by one INSERT of several rows. A word with
// two rows with room (an older base, or two copies that created it at once) gets the number
// on its first one only. False when a statement failed (logged).
bool ajouterAuxMots(QSqlDatabase db, const QStringList &mots, const QString &numero, bool mysql) {
  // The index's writer reads the rows of the words it is about to write.
  const Visibilite::Exemption ecrivain(Visibilite::LectureExempte::Ecrivain);
  const QString place =
      Schema::conditionIndex(db, QStringLiteral("Lexique"), QStringLiteral("IX_Lexique_Mot_Place"));
  const QString table = Interne::LexiqueAvecPlace(db);
  const QString concat =
      mysql ? QStringLiteral("CONCAT(NumCV, ' ', ?)") : QStringLiteral("NumCV || ' ' || ?");
  for (qsizetype debut = 0; debut < mots.size(); debut += kMotsParInstruction) {
    const QStringList lot = mots.mid(debut, kMotsParInstruction);
    QVariantList valeurs;
    for (const QString &m : lot) valeurs << m;
    QSqlQuery q = Sql::executerSur(
        db,
        Sql::prefixeListeLongue(db) + QStringLiteral("SELECT Mot FROM ") + table +
            QStringLiteral(" WHERE ") + place + QStringLiteral(" AND Mot IN (") +
            marques(lot.size()) + u')' + (mysql ? QStringLiteral(" FOR UPDATE") : QString()),
        valeurs);
    if (!q.isActive()) return false;
    QHash<QString, int> avecPlace;
    while (q.next()) ++avecPlace[q.value(0).toString().toUpper()];
    q.finish();
    QVariantList uniques{numero}, nouveaux;
    QStringList doubles;
    for (const QString &m : lot) {
      const int n = avecPlace.value(m);
      if (n == 1)
        uniques << m;
      else if (n > 1)
        doubles << m;
      else
        nouveaux << m << numero;
    }
    if (uniques.size() > 1) {
      QSqlQuery maj = Sql::executerSur(
          db,
          Sql::prefixeListeLongue(db) + QStringLiteral("UPDATE ") + table +
              QStringLiteral(" SET NumCV = ") + concat + QStringLiteral(" WHERE ") + place +
              QStringLiteral(" AND Mot IN (") + marques(uniques.size() - 1) + u')',
          uniques);
      if (!maj.isActive()) return false;
    }
    if (!doubles.isEmpty()) {
      const QString ajout = Interne::RequeteAjoutLexique(db);
      for (const QString &m : std::as_const(doubles))
        if (!Sql::executerSur(db, ajout, {numero, m}).isActive()) return false;
    }
    if (!nouveaux.isEmpty()) {
      QStringList lignes(nouveaux.size() / 2, QStringLiteral("(?, ?)"));
      if (!Sql::executerSur(
               db, QStringLiteral("INSERT INTO Lexique (Mot, NumCV) VALUES ") + lignes.join(u','),
               nouveaux)
               .isActive())
        return false;
    }
  }
  return true;
}

// A row of numbers takes one more while it is shorter than this (the index of rows with room).
constexpr qsizetype kLongueurAvecPlace = 250;

// What the CVs of a lot do to one word's rows, played in their order before anything is
// written.
struct EtatMot {
  int avecPlace = 0;       // rows with room when read
  qint64 rowid = 0;        // SQLite: that row when it is the only one
  qsizetype longueur = 0;  // its length, as the numbers added leave it
  bool ouverte = false;    // it still takes numbers
  QString suite;           // what they add to it (" 12 57")
  qsizetype nouvelle = -1; // the new row that still takes numbers, in `nouvelles`
};

// Adds each CV of `entrees`, in their order, to the rows of its words, leaving the rows as
// ajouterAuxMots called for each in turn would: a word's row with room read once (with its
// length), the numbers of every CV appended by one UPDATE over all the words, a row filled
// on the way continued by a new one, the new rows by one INSERT in the order they start. The
// words with two rows with room (rare) go CV by CV through ajouterAuxMots. False when a
// statement failed (logged).
bool ajouterLot(QSqlDatabase db, const QList<LotIndexCV::Entree> &entrees, bool mysql) {
  // The index's writer reads the rows of the words it is about to write.
  const Visibilite::Exemption ecrivain(Visibilite::LectureExempte::Ecrivain);
  QStringList tous;
  QHash<QString, EtatMot> etats;
  for (const LotIndexCV::Entree &e : entrees)
    for (const QString &m : e.mots)
      if (!etats.contains(m)) {
        etats.insert(m, EtatMot());
        tous << m;
      }
  if (tous.isEmpty()) return true;
  const QString place =
      Schema::conditionIndex(db, QStringLiteral("Lexique"), QStringLiteral("IX_Lexique_Mot_Place"));
  const QString lecture = (mysql ? QStringLiteral("SELECT Mot, CHAR_LENGTH(NumCV) FROM ")
                                 : QStringLiteral("SELECT Mot, length(NumCV), rowid FROM ")) +
                          Interne::LexiqueAvecPlace(db) + QStringLiteral(" WHERE ");
  for (qsizetype debut = 0; debut < tous.size(); debut += kMotsParInstruction) {
    const QStringList lot = tous.mid(debut, kMotsParInstruction);
    QVariantList valeurs;
    valeurs.reserve(lot.size());
    for (const QString &m : lot) valeurs << m;
    QSqlQuery q = Sql::executerSur(
        db,
        Sql::prefixeListeLongue(db) + lecture + place + QStringLiteral(" AND Mot IN (") +
            marques(lot.size()) + u')' + (mysql ? QStringLiteral(" FOR UPDATE") : QString()),
        valeurs);
    if (!q.isActive()) return false;
    while (q.next()) {
      auto it = etats.find(q.value(0).toString().toUpper());
      if (it == etats.end()) continue;
      if (++it->avecPlace == 1) {
        it->longueur = q.value(1).toLongLong();
        it->ouverte = true;
        if (!mysql) it->rowid = q.value(2).toLongLong();
      }
    }
    q.finish();
  }

  // The CVs in turn, as one call each would find the rows.
  QList<QPair<QString, QString>> nouvelles;  // word, numbers
  QList<QStringList> doubles;                // per CV, its words with two rows with room
  bool avecDoubles = false;
  for (const LotIndexCV::Entree &e : entrees) {
    QStringList &d = doubles.emplace_back();
    for (const QString &m : e.mots) {
      EtatMot &s = etats[m];
      if (s.avecPlace > 1) {
        d << m;
        avecDoubles = true;
      } else if (s.ouverte) {
        s.suite += u' ' + e.numero;
        s.longueur += 1 + e.numero.size();
        s.ouverte = s.longueur < kLongueurAvecPlace;
      } else if (s.nouvelle >= 0) {
        QString &numeros = nouvelles[s.nouvelle].second;
        numeros += u' ' + e.numero;
        if (numeros.size() >= kLongueurAvecPlace) s.nouvelle = -1;
      } else {
        nouvelles.append({m, e.numero});
        s.nouvelle = e.numero.size() < kLongueurAvecPlace ? nouvelles.size() - 1 : -1;
      }
    }
  }

  // The rows read, extended: each by its own numbers, in statements of a few hundred rows.
  QVariantList suites;
  qsizetype nSuites = 0;
  auto ecrireSuites = [&]() {
    if (nSuites == 0) return true;
    QString sql;
    if (mysql) {
      QStringList lignes(nSuites, QStringLiteral("SELECT ?, ?"));
      lignes[0] = QStringLiteral("SELECT ? AS Mot, ? AS Suite");
      sql = QStringLiteral("UPDATE Lexique L INNER JOIN (") +
            lignes.join(QStringLiteral(" UNION ALL ")) +
            QStringLiteral(") V ON L.Mot = V.Mot SET L.NumCV = CONCAT(L.NumCV, V.Suite) WHERE L.") +
            place;
    } else {
      sql = QStringLiteral(
                "UPDATE Lexique SET NumCV = NumCV || V.Suite FROM (SELECT column1 AS Ligne, "
                "column2 AS Suite FROM (VALUES ") +
            QStringList(nSuites, QStringLiteral("(?, ?)")).join(u',') +
            QStringLiteral(")) AS V WHERE Lexique.rowid = V.Ligne");
    }
    const bool ok = Sql::executerSur(db, sql, suites).isActive();
    suites.clear();
    nSuites = 0;
    return ok;
  };
  for (const QString &m : std::as_const(tous)) {
    const EtatMot &s = etats.value(m);
    if (s.avecPlace != 1 || s.suite.isEmpty()) continue;
    if (mysql)
      suites << m << s.suite;
    else
      suites << s.rowid << s.suite;
    if (++nSuites == kMotsParInstruction && !ecrireSuites()) return false;
  }
  if (!ecrireSuites()) return false;

  if (avecDoubles)
    for (qsizetype i = 0; i < entrees.size(); ++i)
      if (!doubles.at(i).isEmpty() &&
          !ajouterAuxMots(db, doubles.at(i), entrees.at(i).numero, mysql))
        return false;

  for (qsizetype debut = 0; debut < nouvelles.size(); debut += kMotsParInstruction) {
    const qsizetype n = std::min(kMotsParInstruction, nouvelles.size() - debut);
    QVariantList valeurs;
    valeurs.reserve(2 * n);
    for (qsizetype i = debut; i < debut + n; ++i)
      valeurs << nouvelles.at(i).first << nouvelles.at(i).second;
    if (!Sql::executerSur(db,
                          QStringLiteral("INSERT INTO Lexique (Mot, NumCV) VALUES ") +
                              QStringList(n, QStringLiteral("(?, ?)")).join(u','),
                          valeurs)
             .isActive())
      return false;
  }
  return true;
}

LotIndexCV *g_lotIndex = nullptr;

const QString kIndexNonEnregistre = QStringLiteral("Index des mots non enregistré pour le CV ");

// Adds `numero` under `mots` (its words not in the index yet): kept by the living lot once the
// write running on `db` is committed (a CV rolled back leaves nothing), else written at once.
// False when written at once and failed (logged).
bool ecrireMotsCV(QSqlDatabase db, const QString &numero, const QStringList &mots) {
  if (g_lotIndex) {
    Sql::ApresValidation(db, [numero, mots] {
      if (g_lotIndex) g_lotIndex->garder({numero, mots});
    });
    return true;
  }
  // One writer of the index at a time: each finds the row with room another one just made.
  Sql::TransactionExclusive transaction(db, QStringLiteral("lexique"));
  if (!transaction.active() || !ajouterLot(db, {{numero, mots}}, Sql::estMySQL(db)) ||
      !transaction.valider()) {
    Systeme::LogError(kProc, 3146, kIndexNonEnregistre + numero);
    return false;
  }
  return true;
}

}  // namespace

LotIndexCV::LotIndexCV() : m_precedent(g_lotIndex) {
  g_lotIndex = this;
}

LotIndexCV::~LotIndexCV() {
  ecrire();
  if (g_lotIndex == this) g_lotIndex = m_precedent;
}

QSet<QString> LotIndexCV::motsGardes(const QString &numero) const {
  QSet<QString> r;
  for (const Entree &e : m_entrees)
    if (e.numero == numero)
      for (const QString &m : e.mots) r.insert(m);
  return r;
}

bool LotIndexCV::ecrire(QSet<QString> *nonEcrits) {
  if (m_entrees.isEmpty()) return true;
  QList<Entree> entrees;
  entrees.swap(m_entrees);
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  bool ok = db.isValid() && db.isOpen();
  if (ok) {
    Sql::TransactionExclusive transaction(db, QStringLiteral("lexique"));
    ok = transaction.active() && ajouterLot(db, entrees, Sql::estMySQL(db)) &&
         transaction.valider();
  }
  if (!ok && entrees.size() > 1 && db.isValid() && db.isOpen()) {
    // The lot is written again one CV at a time: what one CV's words meet (a lock held a
    // moment too long, a refused row) leaves the others in the index, and the log names only
    // the CVs left out.
    ok = true;
    for (const Entree &e : std::as_const(entrees)) {
      Sql::TransactionExclusive transaction(db, QStringLiteral("lexique"));
      if (!(transaction.active() && ajouterLot(db, {e}, Sql::estMySQL(db)) &&
            transaction.valider())) {
        Systeme::LogError(kProc, 3146, kIndexNonEnregistre + e.numero);
        if (nonEcrits) nonEcrits->insert(e.numero);
        ok = false;
      }
    }
    return ok;
  }
  if (!ok)
    for (const Entree &e : std::as_const(entrees)) {
      Systeme::LogError(kProc, 3146, kIndexNonEnregistre + e.numero);
      if (nonEcrits) nonEcrits->insert(e.numero);
    }
  return ok;
}

void MAJLexiqueCV(const QString &contenu, qint64 numCV, const QString &motsConnus,
                  const std::function<void(const QString &)> &progression) {
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isValid() || !db.isOpen()) {
    Systeme::LogError(kProc, 3, QStringLiteral("Base non disponible"));
    return;
  }
  // A server base keeps the index once it has been built (ReglesMaintenance::Reindexer): that
  // build reads every CV, this one included.
  if (!IndexTenu()) return;

  // A local base made before the index of the rows with room gets it once, outside any
  // transaction.
  Schema::assurerIndexNommeUneFois(QStringLiteral("Lexique"),
                                   QStringLiteral("IX_Lexique_Mot_Place"), kProc);

  QString texte = contenu;
  if (texte.isEmpty()) {
    // The text of the CV whose words the index is about to take.
    const Visibilite::Exemption ecrivain(Visibilite::LectureExempte::Ecrivain);
    QSqlQuery q = Sql::executer(QStringLiteral("SELECT ContenuCV FROM CV WHERE Num = ?"), {numCV});
    if (!q.isActive() || !q.next()) {
      Systeme::LogError(kProc, 3021, QStringLiteral("CV introuvable : ") + QString::number(numCV));
      return;
    }
    texte = q.value(0).toString();
  }

  const QStringList mots =
      TraitementChaines::NormaliserChaine(NormaliserTexte(texte, false)).split(u' ');
  // The known words: those of the previous text, then each word met, so that a word is
  // written once per call.
  QSet<QString> connus;
  for (const QString &m : NormaliserTexte(motsConnus, false).split(u' '))
    if (!m.isEmpty()) connus.insert(m);
  QStringList nouveaux;
  const qsizetype dernier = mots.size() - 1;
  for (qsizetype i = 0; i <= dernier; ++i) {
    const QString &mot = mots.at(i);
    if (estMotIndexable(mot) && !connus.contains(mot)) nouveaux << mot;
    connus.insert(mot);
    if (progression && i % 10 == 0 && dernier > 0)
      progression(QStringLiteral("MAJ Lexique ") + QString::number(i * 100 / dernier) +
                  QStringLiteral(" %"));
  }
  if (nouveaux.isEmpty()) return;
  ecrireMotsCV(db, QString::number(numCV), nouveaux);
}

bool CompleterIndexCV(qint64 numCV) {
  const QString proc = QStringLiteral("ModTamsrow.CompleterIndexCV");
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isValid() || !db.isOpen()) {
    Systeme::LogError(proc, 3, QStringLiteral("Base non disponible"));
    return false;
  }
  if (!IndexTenu()) return true;
  // The index's writer reads the CV and the rows of the words it is about to complete.
  const Visibilite::Exemption ecrivain(Visibilite::LectureExempte::Ecrivain);
  QSqlQuery cv = Sql::executer(QStringLiteral("SELECT ContenuCV FROM CV WHERE Num = ?"), {numCV});
  if (!cv.isActive() || !cv.next()) {
    Systeme::LogError(proc, 3021, QStringLiteral("CV introuvable : ") + QString::number(numCV));
    return false;
  }
  const QStringList mots = MotsIndex(cv.value(0).toString());
  cv.finish();
  const QString numero = QString::number(numCV);
  // The words whose rows hold the number, read on the index of the words with their numbers;
  // those the living lot keeps count as there.
  QSet<QString> presents = g_lotIndex ? g_lotIndex->motsGardes(numero) : QSet<QString>();
  const bool mysql = Sql::estMySQL(db);
  const QString liste =
      mysql ? QStringLiteral("CONCAT(' ', NumCV, ' ')") : QStringLiteral("(' ' || NumCV || ' ')");
  for (qsizetype debut = 0; debut < mots.size(); debut += kMotsParInstruction) {
    const QStringList lot = mots.mid(debut, kMotsParInstruction);
    QVariantList valeurs;
    valeurs.reserve(lot.size() + 1);
    for (const QString &m : lot) valeurs << m;
    valeurs << QStringLiteral("% ") + numero + QStringLiteral(" %");
    QSqlQuery q = Sql::executerSur(
        db,
        Sql::prefixeListeLongue(db) +
            QStringLiteral("SELECT DISTINCT Mot FROM Lexique WHERE Mot IN (") +
            marques(lot.size()) + QStringLiteral(") AND ") + liste + QStringLiteral(" LIKE ?"),
        valeurs);
    if (!q.isActive()) {
      Systeme::LogError(proc, 3146,
                        QStringLiteral("Index des mots illisible pour le CV ") + numero);
      return false;
    }
    while (q.next()) presents.insert(q.value(0).toString().toUpper());
  }
  QStringList manquants;
  for (const QString &m : mots)
    if (!presents.contains(m)) manquants << m;
  if (manquants.isEmpty()) return true;
  return ecrireMotsCV(db, numero, manquants);
}

void ParcourirMotsIndex(const QString &texte, const std::function<void(QStringView)> &rendre) {
  const QString normalise = TraitementChaines::NormaliserChaine(NormaliserTexte(texte, false));
  // The words are looked at in place, each once.
  TablesVues::TableVues<char> vus(512);
  for (const QStringView mot : QStringTokenizer(normalise, u' ')) {
    if (!vus.inserer(mot, 0).second) continue;
    if (estMotIndexable(mot)) rendre(mot);
  }
}

QStringList MotsIndex(const QString &texte) {
  QStringList r;
  ParcourirMotsIndex(texte, [&r](QStringView mot) { r << mot.toString(); });
  return r;
}

bool SupprimerCVLexique(const QString &listeNum, const std::function<void(const QString &)> &etat) {
  const QString proc = QStringLiteral("ModTamsrow.SupprimerCVLexique");
  const QStringList numeros = sansEspacesBords(listeNum).split(u' ');
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  bool ok = db.isValid() && db.isOpen();
  if (!ok) Systeme::LogError(proc, 3, QStringLiteral("Base non disponible"));
  const bool mysql = ok && Sql::estMySQL(db);
  for (const QString &n : numeros) {
    if (!ok) break;
    // Only whole numbers are CV numbers; anything else selects no row.
    bool estNombre = false;
    n.toLongLong(&estNombre);
    if (n.isEmpty() || !estNombre || n.startsWith(u'+') || n.startsWith(u'-')) continue;
    if (etat) etat(QStringLiteral("Suppression ") + n);

    // The index's writers one at a time, so that a copy indexing at the same time cannot
    // change a list between its reading and its rewriting here.
    Sql::TransactionExclusive transaction(db, QStringLiteral("lexique"));
    if (!transaction.active()) {
      ok = false;
      break;
    }
    // Rows holding n as a whole number: alone, first, last or between others, about to be
    // rewritten without it.
    const Visibilite::Exemption ecrivain(Visibilite::LectureExempte::Ecrivain);
    QSqlQuery q = Sql::executer(
        QStringLiteral("SELECT Mot, NumCV FROM Lexique WHERE NumCV = ? OR NumCV LIKE ? "
                       "OR NumCV LIKE ? OR NumCV LIKE ?") +
            (mysql ? QStringLiteral(" FOR UPDATE") : QString()),
        {n, n + QStringLiteral(" %"), QStringLiteral("% ") + n,
         QStringLiteral("% ") + n + QStringLiteral(" %")});
    if (!q.isActive()) {
      ok = false;
      break;
    }
    QList<QPair<QString, QString>> lignes;
    while (q.next()) lignes << qMakePair(q.value(0).toString(), q.value(1).toString());
    q.finish();
    const QString motif = u' ' + n + u' ';
    for (const auto &[mot, liste] : lignes) {
      QString nouvelle = u' ' + liste + u' ';
      nouvelle.replace(motif, QStringLiteral(" "));
      nouvelle = sansEspacesBords(nouvelle) + u' ';
      QSqlQuery maj =
          Sql::executer(QStringLiteral("UPDATE Lexique SET NumCV = ? WHERE Mot = ? AND NumCV = ?"),
                        {nouvelle, mot, liste});
      if (!maj.isActive() || Sql::lignesModifiees(maj) < 1) ok = false;
    }
    if (!ok || !transaction.valider()) {
      ok = false;
      break;
    }
  }
  if (etat) etat(QString());
  if (!ok) Systeme::LogError(proc, 3146, QStringLiteral("Suppression interrompue"));
  return ok;
}

}  // namespace ModTamsrow
