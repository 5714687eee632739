// Reads at the gate: the exempt reads, the tests' tripwire of reads, and the restriction of a
// statement typed by a user to the rows he may see (data/visibilite.h).
#include <QSet>
#include <QSqlDriver>
#include <QSqlField>
#include <vector>

#include "common/filecriture.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/jetonssql.h"
#include "data/portail.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace Visibilite {

namespace {

thread_local std::vector<LectureExempte> t_exemptions;
thread_local int t_lecturesDeTest = 0;

bool visLect_estAuto() {
  return principale().Argument == QLatin1String("Auto") && !Portail::DelegationEnCours();
}

// "(colonne IS NULL OR colonne <= 0 OR EXISTS a row of `table` (as `alias`) numbered colonne
// that `condition` lets through)": the rows tied by number to a record the rule shows, or to
// none.
Filtre visLect_parNumero(const QString &colonne, const QString &table, const QString &alias,
                         const Filtre &condition) {
  if (condition.estVide()) return Filtre();
  return Filtre(QStringLiteral("(%1 IS NULL OR %1 <= 0 OR EXISTS (SELECT 1 FROM %2 %3 WHERE "
                               "%3.Num = %1 AND %4))")
                    .arg(colonne, table, alias, condition.sql()),
                condition.valeurs());
}

const Filtre &visLect_rien() {
  static const Filtre f(QStringLiteral("1 = 0"));
  return f;
}

// The rows of `t` (as `alias`) the rule lets a typed statement read; empty: all of them.
// `qualifier` names a table of the base itself (its schema before it).
Filtre visLect_vue(const Schema::Table &t, const Regle &r, const QString &alias,
                   const std::function<QString(const QString &)> &qualifier) {
  const QString &nom = t.nom;
  if (nom == QLatin1String("Changements")) return r.libre() ? Filtre() : visLect_rien();
  if (nom == QLatin1String("Lexique")) return r.candidatsLibres() ? Filtre() : visLect_rien();
  if (nom == QLatin1String("Utilisateurs")) return r.utilisateurs(alias);
  if (nom == QLatin1String("Societes")) return r.societes(alias);
  if (nom == QLatin1String("CV")) return r.candidats(alias);
  if (nom == QLatin1String("AO")) return r.offres(alias);
  const auto societes = [&](const QString &colonne) {
    return visLect_parNumero(alias + QLatin1Char('.') + colonne,
                             qualifier(QStringLiteral("Societes")), QStringLiteral("vis_s"),
                             r.societes(QStringLiteral("vis_s")));
  };
  if (nom == QLatin1String("PjMails")) {
    // A mail's attachments follow their mail, which follows its company.
    const Filtre m = r.societes(QStringLiteral("vis_s"));
    if (m.estVide()) return Filtre();
    return Filtre(QStringLiteral("EXISTS (SELECT 1 FROM %1 vis_m WHERE vis_m.Num = %2.NumMsg AND "
                                 "(vis_m.NumSoc IS NULL OR vis_m.NumSoc <= 0 OR EXISTS (SELECT 1 "
                                 "FROM %3 vis_s WHERE vis_s.Num = vis_m.NumSoc AND %4)))")
                      .arg(qualifier(QStringLiteral("Messages")), alias,
                           qualifier(QStringLiteral("Societes")), m.sql()),
                  m.valeurs());
  }
  Filtre f;
  for (const Schema::Colonne &c : t.colonnes) {
    if (c.nom == QLatin1String("NumSoc")) f = f.et(societes(c.nom));
    if (c.nom == QLatin1String("NumCV"))
      f = f.et(visLect_parNumero(alias + QStringLiteral(".NumCV"), qualifier(QStringLiteral("CV")),
                                 QStringLiteral("vis_c"), r.candidats(QStringLiteral("vis_c"))));
    if (c.nom.compare(QLatin1String("NumAO"), Qt::CaseInsensitive) == 0)
      f = f.et(visLect_parNumero(alias + QLatin1Char('.') + c.nom, qualifier(QStringLiteral("AO")),
                                 QStringLiteral("vis_a"), r.offres(QStringLiteral("vis_a"))));
  }
  return f;
}

// `sql` with each "?" replaced by its value written as the driver writes a literal (its own
// escaping: doubled quotes on SQLite, mysql_real_escape_string on MariaDB). `sql` is the code's
// own text: its "?" are its placeholders.
QString visLect_litteraux(const QString &sql, const QVariantList &valeurs, const QSqlDatabase &db,
                          bool *ok) {
  QList<JetonsSql::Jeton> jetons;
  *ok = JetonsSql::Lire(sql, JetonsSql::Dialecte::SQLite, &jetons);
  if (!*ok) return {};
  QString r;
  qsizetype depuis = 0;
  int k = 0;
  for (const JetonsSql::Jeton &j : jetons) {
    if (!j.estSigne(u'?')) continue;
    if (k >= valeurs.size()) {
      *ok = false;
      return {};
    }
    const QVariant &v = valeurs.at(k++);
    QSqlField champ(QString(), v.metaType());
    champ.setValue(v.typeId() == QMetaType::QString && v.toString().isNull()
                       ? QVariant(QString(QLatin1String("")))
                       : v);
    const QString litteral = db.driver()->formatValue(champ);
    if (litteral.isEmpty()) {
      *ok = false;
      return {};
    }
    r += QStringView(sql).mid(depuis, j.debut - depuis);
    r += litteral;
    depuis = j.fin;
  }
  *ok = k == valeurs.size();
  r += QStringView(sql).mid(depuis);
  return r;
}

const QString kRefusQualifie = QStringLiteral(
    "Requête non autorisée : une table de la base se lit par son seul nom, sans celui de la base "
    "(%1).");
const QString kRefusSysteme = QStringLiteral(
    "Requête non autorisée : les tables propres au moteur de la base ne se lisent pas (%1).");
const QString kRefusWithInterne = QStringLiteral(
    "Requête non autorisée : une requête nommée (WITH) ne peut se trouver qu'en tête de la "
    "requête.");
const QString kRefusNomTable = QStringLiteral(
    "Requête non autorisée : « %1 » est le nom d'une table de la base ; donnez un autre nom à "
    "cette requête nommée.");

}  // namespace

QString NomLectureExempte(LectureExempte e) {
  switch (e) {
    case LectureExempte::Regle:
      return QStringLiteral("règle de visibilité");
    case LectureExempte::Ecrivain:
      return QStringLiteral("lecture d'un écrivain");
    case LectureExempte::Doublon:
      return QStringLiteral("contrôle de doublon");
    case LectureExempte::JournalChangements:
      return QStringLiteral("journal des changements");
    case LectureExempte::Maintenance:
      return QStringLiteral("maintenance de la base");
    case LectureExempte::Interne:
      return QStringLiteral("chiffre interne");
    case LectureExempte::Numerotation:
      return QStringLiteral("numérotation");
    case LectureExempte::IndexMots:
      return QStringLiteral("index des mots");
    case LectureExempte::PagePublique:
      return QStringLiteral("page publique des postes");
  }
  return {};
}

QString RaisonLectureExempte(LectureExempte e) {
  switch (e) {
    case LectureExempte::Regle:
      return QStringLiteral(
          "the rule reads one record's owner to answer for that record; it shows nothing");
    case LectureExempte::Ecrivain:
      return QStringLiteral(
          "a writer reads the rows it is about to write, then refuses what the rule hides");
    case LectureExempte::Doublon:
      return QStringLiteral(
          "a duplicate check whose outcome for a hidden record neither changes it nor tells "
          "of it");
    case LectureExempte::JournalChangements:
      return QStringLiteral(
          "the journal of changes is read to refresh the open screens, each of which reads "
          "what it shows through the rule");
    case LectureExempte::Maintenance:
      return QStringLiteral("whole-base upkeep under right 11, which shows no record");
    case LectureExempte::Interne:
      return QStringLiteral(
          "a figure the program uses for its own behaviour (a threshold, a size), never shown");
    case LectureExempte::Numerotation:
      return QStringLiteral(
          "the next number of a series the whole firm shares must count every document of it");
    case LectureExempte::IndexMots:
      return QStringLiteral(
          "the word index gives the numbers of the candidates holding a word, which reach the "
          "user only through a statement or a count that takes the rule");
    case LectureExempte::PagePublique:
      return QStringLiteral(
          "the firm's public page of offers is written whole whoever builds it; the user is "
          "shown only the offers he may see");
  }
  return {};
}

Exemption::Exemption(LectureExempte e) {
  t_exemptions.push_back(e);
}
Exemption::~Exemption() {
  t_exemptions.pop_back();
}

LectureDeTest::LectureDeTest() {
  ++t_lecturesDeTest;
}
LectureDeTest::~LectureDeTest() {
  --t_lecturesDeTest;
}

int GenresDeTable(const QString &table) {
  struct Ligne {
    const char *table;
    int genres;
  };
  static constexpr Ligne kTables[] = {
      {"Societes", GenreSocietes},
      {"Contacts", GenreSocietes},
      {"Evenements", GenreSocietes},
      {"Finance", GenreSocietes},
      {"Documents", GenreSocietes},
      {"Messages", GenreSocietes},
      {"PjMails", GenreSocietes},
      {"CV", GenreCandidats},
      {"Lexique", GenreCandidats},
      {"AO", GenreOffres},
      {"DocumentsAo", GenreOffres},
      {"CVAO", GenreCandidats | GenreOffres},
      {"Changements", GenreSocietes | GenreCandidats | GenreOffres},
  };
  for (const Ligne &l : kTables)
    if (table.compare(QLatin1String(l.table), Qt::CaseInsensitive) == 0) return l.genres;
  return 0;
}

void VerifierLecture(const QString &sql) {
  if (!FilLecture::Arme()) return;
  if (!t_exemptions.empty() || t_lecturesDeTest > 0 || visLect_estAuto() ||
      Portail::EcrivainOuvert())
    return;
  const int restreints = Regle::sansLecture().genres();
  if (restreints == 0) return;
  QList<JetonsSql::Jeton> jetons;
  if (!JetonsSql::Lire(sql, JetonsSql::Dialecte::SQLite, &jetons)) {
    FilLecture::Sonner(QStringLiteral("?"), sql.simplified());
    return;
  }
  // A table named only in a sub-select that narrows rows the rule already restricts ("Num IN
  // (SELECT NumSoc FROM Evenements ...)" under the candidates' condition) gives none of its
  // values: the statement's own mark covers it.
  const bool marquee = sql.contains(Marque(GenreSocietes).trimmed()) ||
                       sql.contains(Marque(GenreCandidats).trimmed()) ||
                       sql.contains(Marque(GenreOffres).trimmed());
  for (const JetonsSql::TableNommee &t : JetonsSql::Tables(jetons)) {
    // The table a statement writes gives no row back: the gate of writes governs it.
    if (t.ecrite || (t.semiJointure && marquee)) continue;
    const int genres = GenresDeTable(t.nom) & restreints;
    for (const Genre g : {GenreSocietes, GenreCandidats, GenreOffres})
      if ((genres & g) && !sql.contains(Marque(g).trimmed())) {
        FilLecture::Sonner(t.nom, sql.simplified());
        return;
      }
  }
}

QString RestreindreRequete(const QString &sql, const Regle &regle, const QSqlDatabase &db,
                           QString *refus) {
  refus->clear();
  const bool mysql = Sql::estMySQL(db);
  // Every reading of the text the engine might make (MariaDB's backslashes either way).
  QList<QList<JetonsSql::Jeton>> lectures;
  for (const JetonsSql::Dialecte d :
       mysql ? QList<JetonsSql::Dialecte>{JetonsSql::Dialecte::MariaDB,
                                          JetonsSql::Dialecte::MariaDBSansEchappement}
             : QList<JetonsSql::Dialecte>{JetonsSql::Dialecte::SQLite}) {
    QList<JetonsSql::Jeton> j;
    if (!JetonsSql::Lire(sql, d, &j)) {
      *refus = Sql::kRefusLecture;
      return {};
    }
    lectures << j;
  }
  // The base's own schema before a name reaches the table itself, past the views.
  QSet<QString> schemas;
  if (mysql)
    schemas << db.databaseName().toLower();
  else
    schemas << QStringLiteral("main") << QStringLiteral("temp");
  QSet<QString> noms;
  for (const QList<JetonsSql::Jeton> &j : std::as_const(lectures)) {
    for (qsizetype k = 0; k < j.size(); ++k) {
      const JetonsSql::Jeton &t = j.at(k);
      // SQLite takes a quoted text for a name where a name stands ("FROM 'Societes'",
      // "'main'.Societes").
      const bool texteNom = t.genre == JetonsSql::Jeton::Texte && !mysql;
      if (!t.estNom() && !texteNom) continue;
      const QString nom = t.texte.toLower();
      noms.insert(nom);
      if (schemas.contains(nom) && k + 1 < j.size() && j.at(k + 1).estSigne(u'.')) {
        *refus = kRefusQualifie.arg(t.original);
        return {};
      }
      // The engine's own tables and table functions (the highest number of each table...).
      if (!mysql && (nom.startsWith(QLatin1String("sqlite_")) ||
                     nom.startsWith(QLatin1String("pragma_")) || nom == QLatin1String("dbstat"))) {
        *refus = kRefusSysteme.arg(t.original);
        return {};
      }
    }
  }
  if (regle.libre()) return sql;
  // Whatever its spelling, a table named with a schema is not read through the views (a user
  // free of the rule may read another base of the server as far as the statements' account
  // lets him).
  for (const QList<JetonsSql::Jeton> &j : std::as_const(lectures))
    for (const JetonsSql::TableNommee &t : JetonsSql::Tables(j))
      if (!t.schema.isEmpty()) {
        *refus = kRefusQualifie.arg(t.schema + QLatin1Char('.') + t.nom);
        return {};
      }
  // A WITH inside the statement (in a derived table, a sub-select) names queries the engine may
  // resolve against the tables themselves rather than the views put before the statement:
  // only a WITH at its head is read through them. (WITH ROLLUP is no named query.)
  for (const QList<JetonsSql::Jeton> &j : std::as_const(lectures)) {
    for (qsizetype k = 1; k < j.size(); ++k) {
      if (!j.at(k).estMot("with")) continue;
      qsizetype i = k + 1;
      if (i < j.size() && j.at(i).estMot("recursive")) ++i;
      if (i < j.size() && j.at(i).estNom() && !j.at(i).estMot("rollup")) {
        *refus = kRefusWithInterne;
        return {};
      }
    }
  }
  const QString base = mysql
                           ? db.driver()->escapeIdentifier(db.databaseName(), QSqlDriver::TableName)
                           : QStringLiteral("main");
  const auto qualifier = [&](const QString &table) {
    return base + QLatin1Char('.') + db.driver()->escapeIdentifier(table, QSqlDriver::TableName);
  };
  const QStringList leursNoms = JetonsSql::NomsRequetesWith(lectures.first());
  QStringList vues;
  QVariantList valeurs;
  for (const Schema::Table &t : Schema::tables()) {
    if (!noms.contains(t.nom.toLower())) continue;
    const Filtre condition = visLect_vue(t, regle, QStringLiteral("vis_t"), qualifier);
    if (condition.estVide()) continue;
    if (leursNoms.contains(t.nom.toLower())) {
      *refus = kRefusNomTable.arg(t.nom);
      return {};
    }
    vues << QStringLiteral("%1 AS (SELECT vis_t.* FROM %2 vis_t WHERE %3)")
                .arg(db.driver()->escapeIdentifier(t.nom, QSqlDriver::TableName), qualifier(t.nom),
                     condition.sql());
    valeurs += condition.valeurs();
  }
  if (vues.isEmpty()) return sql;
  bool ok = false;
  const QString prefixe = visLect_litteraux(vues.join(QStringLiteral(", ")), valeurs, db, &ok);
  if (!ok) {
    *refus = Sql::kRefusLecture;
    return {};
  }
  // After MariaDB's "SET STATEMENT ... FOR " (the code's prefix of a long list), if any.
  const QList<JetonsSql::Jeton> &j = lectures.first();
  qsizetype premier = 0;
  if (j.size() > 1 && j.at(0).estMot("set") && j.at(1).estMot("statement")) {
    int profondeur = 0;
    for (qsizetype k = 2; k < j.size(); ++k) {
      if (j.at(k).estSigne(u'(')) ++profondeur;
      if (j.at(k).estSigne(u')')) --profondeur;
      if (profondeur == 0 && j.at(k).estMot("for")) {
        premier = k + 1;
        break;
      }
    }
  }
  if (premier >= j.size()) return sql;
  const QString avant = sql.left(j.at(premier).debut);
  // A statement that has its own WITH takes the views first in it.
  if (j.at(premier).estMot("with")) {
    qsizetype apres = j.at(premier).fin;
    QString debut = QStringLiteral("WITH ");
    if (premier + 1 < j.size() && j.at(premier + 1).estMot("recursive")) {
      apres = j.at(premier + 1).fin;
      debut = QStringLiteral("WITH RECURSIVE ");
    }
    return avant + debut + prefixe + QStringLiteral(", ") + sql.mid(apres).trimmed();
  }
  return avant + QStringLiteral("WITH ") + prefixe + QLatin1Char(' ') +
         sql.mid(j.at(premier).debut);
}

Filtre RequeteVisible(const Filtre &requete, QString *refus) {
  const Regle regle = Regle::courante();
  QString r;
  refus->clear();
  if (regle.libre()) return requete;
  const QString sql = RestreindreRequete(requete.sql(), regle, Fonctionnel::OuvrirBase(), &r);
  if (!r.isEmpty()) {
    *refus = r;
    return Filtre();
  }
  return Filtre(sql, requete.valeurs());
}

}  // namespace Visibilite
