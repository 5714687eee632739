#include "data/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

#include "common/journal.h"
#include "data/base.h"
#include "data/changements.h"
#include "data/collation.h"
#include "data/echececriture.h"

namespace Schema {

namespace {

// Width of the text columns that no writer cuts.
constexpr int kTexte = 255;

Colonne num() {
  return {QStringLiteral("Num"), Genre::Compteur, 0, {}};
}
Colonne lng(const char *n) {
  return {QString::fromUtf8(n), Genre::Long, 0, {}};
}
Colonne nb(const char *n) {
  return {QString::fromUtf8(n), Genre::Nombre, 0, {}};
}
Colonne mt(const char *n) {
  return {QString::fromUtf8(n), Genre::Montant, 0, {}};
}
Colonne tx(const char *n, int taille = kTexte) {
  return {QString::fromUtf8(n), Genre::Texte, taille, {}};
}
Colonne memo(const char *n) {
  return {QString::fromUtf8(n), Genre::TexteLong, 0, {}};
}
Colonne dt(const char *n) {
  return {QString::fromUtf8(n), Genre::Date, 0, {}};
}
Colonne dh(const char *n) {
  return {QString::fromUtf8(n), Genre::DateHeure, 0, {}};
}
Colonne oui(const char *n) {
  return {QString::fromUtf8(n), Genre::OuiNon, 0, {}};
}

Index ix(const QString &table, QStringList colonnes) {
  return {QStringLiteral("IX_") + table + QLatin1Char('_') + colonnes.join(QLatin1Char('_')),
          colonnes,
          {},
          {},
          {},
          {}};
}

Table societes() {
  Table t{QStringLiteral("Societes"), {}, {}, false, false};
  // CP holds the longest postcode in use (Iran's "13145-35411"), as CV.CP does.
  t.colonnes = {num(),
                tx("RaisonSociale", 50),
                tx("StatutJuridique", 5),
                tx("Adresse1", 60),
                tx("Adresse2", 50),
                tx("CP", 11),
                tx("Ville", 40),
                tx("Pays", 25),
                tx("APE", 10),
                tx("Siret", 20),
                tx("MaisonMere", 30),
                tx("Email", 50),
                tx("Telephone", 20),
                tx("Fax", 20),
                tx("SiteWeb", 80),
                nb("Effectif"),
                nb("CA"),
                tx("Categorie", 50),
                dt("DateCreation"),
                tx("NomContact", 50),
                tx("Free1", 50),
                tx("Free2", 50),
                tx("Free3", 50),
                tx("Free4", 250),
                nb("Free5"),
                nb("Free6"),
                tx("IP", 20),
                tx("Proprietaire"),
                dt("DateClient"),
                memo("Remarques"),
                tx("Alerte"),
                dh("dtmaj")};
  // Categories with their names: the company list walks it in order, with no sort. It holds
  // the other columns the list reads in that mode (contact name, owner) so that a category of
  // tens of thousands of rows is read from it alone: without them MariaDB sorted the rows of
  // the regions index instead. The regions mode reads every company by country, postcode and
  // name: its index holds every column that mode reads, so the list is walked in order
  // without a sort or a row read. It holds only the companies the tree shows (not the
  // candidates', twice as many): a first regions tree reads a third of the index. On MariaDB,
  // which has no partial index, its computed column leads it: the tree's query walks the
  // companies' rows alone. (A base made before held every company in IX_Societes_Regions.)
  Index regions{QStringLiteral("IX_Societes_Regions_Societes"),
                {"Pays", "CP", "RaisonSociale", "Categorie", "NomContact", "Proprietaire"},
                QStringLiteral("(Categorie IS NULL OR Categorie <> 'CANDIDATS')"),
                QStringLiteral("ArbreSocietes"),
                QStringLiteral("`Categorie` IS NULL OR `Categorie` <> 'CANDIDATS'"),
                {},
                true};
  t.index = {ix(t.nom, {"RaisonSociale"}),
             {QStringLiteral("IX_Societes_Categorie_Arbre"),
              {"Categorie", "RaisonSociale", "NomContact", "Proprietaire"},
              {},
              {},
              {},
              {}},
             ix(t.nom, {"CP"}),
             ix(t.nom, {"Email"}),
             ix(t.nom, {"Telephone"}),
             ix(t.nom, {"Proprietaire"}),
             regions};
  return t;
}

Table contacts() {
  Table t{QStringLiteral("Contacts"), {}, {}, false, false};
  t.colonnes = {num(),
                lng("NumSoc"),
                tx("Nom", 30),
                tx("Prenom", 30),
                tx("Titre", 5),
                tx("Fonction", 50),
                tx("Service", 50),
                tx("Telephone", 50),
                tx("Mobile", 50),
                tx("Email", 50),
                tx("Remarques", 50),
                dh("dtmaj")};
  t.index = {ix(t.nom, {"NumSoc"}), ix(t.nom, {"Email"}), ix(t.nom, {"Nom", "Prenom"}),
             ix(t.nom, {"Telephone"}), ix(t.nom, {"Mobile"})};
  return t;
}

Table evenements() {
  Table t{QStringLiteral("Evenements"), {}, {}, false, false};
  t.colonnes = {num(),          lng("NumSoc"),     dh("DateEvenement"), dh("DateCreationEvt"),
                memo("Detail"), tx("Utilisateur"), dh("dtmaj")};
  // A user's agenda is an equality on Utilisateur and a range of dates.
  t.index = {ix(t.nom, {"NumSoc", "DateEvenement"}), ix(t.nom, {"Utilisateur", "DateEvenement"}),
             ix(t.nom, {"DateEvenement"}), ix(t.nom, {"DateCreationEvt"})};
  return t;
}

Table cv() {
  Table t{QStringLiteral("CV"), {}, {}, false, false};
  t.colonnes = {num(),
                lng("NumSoc"),
                lng("NumContact"),
                tx("Nom", 30),
                tx("Prenom", 30),
                tx("Sexe", 1),
                dt("DateNaissance"),
                tx("LieuNaissance", 30),
                tx("CP", 11),
                tx("CPays", 2),
                tx("Nationalite", 20),
                tx("Situation", 1),
                nb("NbEnfants"),
                tx("Fonction", 50),
                nb("NbExp"),
                nb("NiveauBac"),
                tx("Secteur1", 40),
                tx("Secteur2", 40),
                nb("Pourcent1"),
                nb("Pourcent2"),
                tx("Mobilite", 20),
                tx("Disponibilite", 20),
                nb("Pretentions"),
                tx("SocieteActuelle"),
                tx("StatutJuridique", 25),
                tx("StatutCV"),
                tx("OrigineCV", 20),
                dt("DateIntegration"),
                dt("DateModification"),
                tx("Utilisateur"),
                tx("Free1"),
                tx("Free2"),
                tx("Free3"),
                tx("Free4", 250),
                tx("NomFichier"),
                memo("ContenuCV")};
  t.index = {ix(t.nom, {"Nom", "Prenom", "CP"}),
             ix(t.nom, {"NumSoc"}),
             ix(t.nom, {"NumContact"}),
             ix(t.nom, {"StatutCV", "Nom", "Prenom", "CP"}),
             ix(t.nom, {"DateIntegration"}),
             ix(t.nom, {"Utilisateur"}),
             ix(t.nom, {"Secteur1", "Nom"}),  // the candidate tree grouped by sector
             ix(t.nom, {"CP", "Nom"})};       // ... and by department
  return t;
}

Table cvao() {
  Table t{QStringLiteral("CVAO"), {}, {}, false, false};
  t.colonnes = {lng("NumCV"), lng("NumAO"), tx("Categorie"), dh("DateLien"), tx("Utilisateur")};
  t.index = {ix(t.nom, {"NumCV", "NumAO"}), ix(t.nom, {"NumAO", "Categorie"}),
             ix(t.nom, {"DateLien"})};
  return t;
}

Table ao() {
  Table t{QStringLiteral("AO"), {}, {}, false, false};
  t.colonnes = {num(),
                lng("NumSoc"),
                lng("NumContact"),
                tx("ReferenceAO"),
                tx("Fonction", 50),
                tx("TypeAO", 20),
                tx("EtatAO", 20),
                tx("TypeContrat", 30),
                tx("Utilisateur", 30),
                tx("Horaires", 20),
                nb("NiveauEtude"),
                tx("Diplome", 50),
                tx("DomaineAO", 30),
                dt("DateCreation"),
                dt("DateLimite"),
                dt("DateDebut"),
                nb("Duree"),
                nb("Tarif"),
                tx("Lieu", 30),
                tx("Langues", 50),
                tx("Competences", 100),
                memo("Remarques"),
                memo("TexteOriginal")};
  t.index = {ix(t.nom, {"NumSoc"}), ix(t.nom, {"ReferenceAO"}), ix(t.nom, {"EtatAO"})};
  return t;
}

Table modeles() {
  Table t{QStringLiteral("Modeles"), {}, {}, false, false};
  t.colonnes = {num(),           tx("NomModele", 50), tx("TypeModele"), tx("Sujet", 250),
                memo("Contenu"), tx("Utilisateur")};
  t.index = {ix(t.nom, {"NomModele"})};
  return t;
}

Table messages() {
  Table t{QStringLiteral("Messages"), {}, {}, false, false};
  t.colonnes = {num(),
                dh("DateHeure"),
                tx("nomExpediteur"),
                tx("EmailExpediteur", 50),
                tx("NomDestinataire"),
                tx("emaildestinataire"),
                tx("Source"),
                tx("Sujet"),
                lng("Longueur"),
                tx("Utilisateur"),
                tx("Origine"),
                tx("Type"),
                memo("Contenu"),
                tx("IP", 50),
                tx("vu"),
                oui("MAJBase"),
                lng("NumSoc"),
                tx("ResultatMAJ")};
  t.index = {ix(t.nom, {"IP"}), ix(t.nom, {"Source"}), ix(t.nom, {"DateHeure"}),
             ix(t.nom, {"EmailExpediteur"}), ix(t.nom, {"NumSoc"}), ix(t.nom, {"Type"}),
             ix(t.nom, {"MAJBase"}),
             // The mailbox list: one user's mailboxes, newest first, with their types.
             ix(t.nom, {"emaildestinataire", "DateHeure", "Type"})};
  return t;
}

Table utilisateurs() {
  Table t{QStringLiteral("Utilisateurs"), {}, {}, false, false};
  t.colonnes = {
      num(),        tx("Utilisateur"), tx("UserName"), tx("ComputerName"), dh("DateConnexion"),
      tx("Droits"), memo("Parametres")};
  t.index = {ix(t.nom, {"UserName", "ComputerName"}), ix(t.nom, {"Utilisateur"})};
  return t;
}

Table processus() {
  Table t{QStringLiteral("Processus"), {}, {}, false, false};
  t.colonnes = {num(),
                tx("Description"),
                oui("Actif"),
                oui("Confirmation"),
                {QStringLiteral("Declencheur"), Genre::Entier16, 0, {}},
                tx("Param"),
                memo("Subordonne"),
                // The user whose rights and sight its tasks act with: the last who saved it.
                tx("Utilisateur")};
  return t;
}

Table finance() {
  Table t{QStringLiteral("Finance"), {}, {}, false, false};
  t.colonnes = {num(), lng("NumSoc"), tx("TypeDocument"), dt("DateCreation"), tx("Utilisateur")};
  for (int i = 1; i <= 7; ++i)
    t.colonnes << tx(QStringLiteral("Article%1").arg(i).toUtf8().constData(), 250);
  for (int i = 1; i <= 7; ++i)
    t.colonnes << nb(QStringLiteral("Quantite%1").arg(i).toUtf8().constData());
  for (int i = 1; i <= 7; ++i)
    t.colonnes << mt(QStringLiteral("Montant%1").arg(i).toUtf8().constData());
  for (int i = 1; i <= 7; ++i)
    t.colonnes << nb(QStringLiteral("TVA%1").arg(i).toUtf8().constData());
  t.colonnes << mt("TotalHT") << mt("TotalTTC") << mt("Remise") << tx("Reference") << tx("Etat")
             << mt("MontantRegle") << dt("DateReglement") << tx("Conditions") << tx("Devise")
             << tx("Objet", 250) << lng("Numero");
  t.index = {ix(t.nom, {"NumSoc"}), ix(t.nom, {"TypeDocument", "DateCreation"})};
  return t;
}

Table referentiel() {
  Table t{QStringLiteral("Referentiel"), {}, {}, false, false};
  t.colonnes = {tx("Famille"), tx("Terme"),     tx("Activite"),
                oui("Actif"),  tx("synonymes"), tx("Champ")};
  t.index = {ix(t.nom, {"Famille", "Terme"}), ix(t.nom, {"Activite"})};
  return t;
}

Table visuel() {
  Table t{QStringLiteral("Visuel"), {}, {}, false, false};
  t.colonnes = {tx("FamilleDonnées"), tx("Données"), tx("Zone"), tx("Métier")};
  return t;
}

Table lexique() {
  Table t{QStringLiteral("Lexique"), {}, {}, false, false};
  // A row of numbers grows past 250 characters by one number before a new row starts.
  t.colonnes = {tx("Mot", 20), tx("NumCV", 300)};
  // A search reads every row of its words: the numbers are in the index too, so that a
  // word's rows are read side by side rather than one table page each (the rows of a word are
  // written over the whole rebuild, far apart). Bases made before it kept an index of the
  // words alone (IX_Lexique_Mot on the local base), which this one replaces.
  // The rows that still take numbers, by word: adding a CV finds a word's row with room in
  // one seek, however many full rows the word has. The local base's writers name it (SQLite
  // would read the first index, which holds the columns they read, walking every full row).
  t.index = {ix(t.nom, {"Mot", "NumCV"}),
             {QStringLiteral("IX_Lexique_Mot_Place"),
              {QStringLiteral("Mot")},
              QStringLiteral("length(NumCV) < 250"),
              QStringLiteral("AvecPlace"),
              QStringLiteral("CHAR_LENGTH(`NumCV`) < 250"),
              {}}};
  return t;
}

Table liens() {
  Table t{QStringLiteral("Liens"), {}, {}, false, false};
  t.colonnes = {num(), tx("TitreLien"), tx("Lien", 250)};
  t.index = {ix(t.nom, {"TitreLien"})};
  return t;
}

Table campagnes() {
  Table t{QStringLiteral("Campagnes"), {}, {}, false, false};
  t.colonnes = {num(),           dh("DateCampagne"), tx("Utilisateur"), nb("NbDestinataires"),
                nb("NbRealise"), tx("TypeModele"),   tx("Modele"),      tx("Stats")};
  return t;
}

Table syncgcal() {
  Table t{QStringLiteral("SyncGCal"), {}, {}, false, true};
  t.colonnes = {memo("AgendaId"), memo("EventId"), tx("NumEvt", 250), dh("DtMaj"), oui("Deleted")};
  t.index = {ix(t.nom, {"NumEvt"})};
  return t;
}

// The journal of changes (data/changements.h): what was written to the records that open
// screens show, for the other copies to follow. Triggers on those tables fill it.
Table changements() {
  Table t{QStringLiteral("Changements"), {}, {}, false, false};
  t.colonnes = {num(), tx("NomTable", 20), lng("NumFiche"), tx("Nature", 1), memo("Avant")};
  return t;
}

// The attachment tables keep their fixed MariaDB definitions.
Table blob(const char *nom, const char *proprietaire, bool indexProprietaire) {
  Table t{QString::fromUtf8(nom), {}, {}, true, false};
  const QString p = QString::fromUtf8(proprietaire);
  t.colonnes = {
      {QStringLiteral("Num"), Genre::Compteur, 0,
       QStringLiteral("INT(11) NOT NULL AUTO_INCREMENT")},
      {p, Genre::Long, 0, QStringLiteral("INT(11) NOT NULL DEFAULT '-1'")},
      {QStringLiteral("DateCreation"), Genre::DateHeure, 0, QStringLiteral("DATETIME NOT NULL")},
      {QStringLiteral("NomDocument"), Genre::Texte, 250, QStringLiteral("VARCHAR(250) NOT NULL")},
      {QStringLiteral("Contenu"), Genre::Blob, 0, QStringLiteral("LONGBLOB NOT NULL")},
      {QStringLiteral("Utilisateur"), Genre::Texte, 25, QStringLiteral("VARCHAR(25) NOT NULL")}};
  if (indexProprietaire)
    t.index = {{p, {p}, {}, {}, {}, {}}};
  else
    t.index = {{QStringLiteral("IX_") + t.nom + QStringLiteral("_NumSoc"), {p}, {}, {}, {}, {}}};
  return t;
}

QList<Table> construire() {
  return {societes(),
          contacts(),
          evenements(),
          cv(),
          cvao(),
          ao(),
          modeles(),
          messages(),
          utilisateurs(),
          processus(),
          finance(),
          referentiel(),
          visuel(),
          lexique(),
          liens(),
          campagnes(),
          changements(),
          syncgcal(),
          blob("Documents", "NumSoc", false),
          blob("DocumentsAo", "NumAo", true),
          blob("PjMails", "NumMsg", true)};
}

QString quoter(const QString &nom, Moteur m) {
  return m == Moteur::MySQL ? QLatin1Char('`') + nom + QLatin1Char('`')
                            : QLatin1Char('"') + nom + QLatin1Char('"');
}

bool executer(QSqlDatabase &db, const QString &sql, QString *erreur) {
  QSqlQuery q(db);
  if (q.exec(sql)) return true;
  if (erreur) *erreur = q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
  return false;
}

// Whether `i` exists in engine `m` (a partial index exists on MariaDB only through its column).
bool indexDans(const Index &i, Moteur m) {
  if (i.seulement) return *i.seulement == m;
  return m == Moteur::SQLite || i.conditionSQLite.isEmpty() || !i.colonneMySQL.isEmpty();
}

// The indexed columns of `i` in engine `m`, quoted.
QStringList colonnesIndex(const Index &i, Moteur m) {
  QStringList cols;
  for (const QString &c : i.colonnes) cols << quoter(c, m);
  if (m == Moteur::MySQL && !i.conditionSQLite.isEmpty()) {
    if (i.colonneEnTete)
      cols.prepend(quoter(i.colonneMySQL, m));
    else
      cols << quoter(i.colonneMySQL, m);
  }
  return cols;
}

// The MariaDB definition of the computed column of partial index `i`: invisible, so that
// SELECT * and the table's columns stay those of the schema.
QString definitionColonneIndex(const Index &i) {
  return quoter(i.colonneMySQL, Moteur::MySQL) + QStringLiteral(" TINYINT AS (") +
         i.conditionMySQL + QStringLiteral(") VIRTUAL INVISIBLE");
}

// The statement that adds index `i` to table `t` (a new MariaDB table declares its indexes
// inside CREATE TABLE).
QString creationIndex(const Table &t, const Index &i, Moteur m) {
  const QStringList cols = colonnesIndex(i, m);
  QString sql = QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                    .arg(quoter(i.nom, m), quoter(t.nom, m), cols.join(QStringLiteral(", ")));
  if (!i.conditionSQLite.isEmpty()) sql += QStringLiteral(" WHERE ") + i.conditionSQLite;
  return sql;
}

bool tableExiste(QSqlDatabase db, const QString &nom) {
  const QStringList noms = db.tables(QSql::Tables);
  for (const QString &n : noms)
    if (n.compare(nom, Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

const Colonne *Table::colonne(const QString &n) const {
  // The name as the schema spells it first: a plain comparison, where the case-insensitive
  // one costs a tenth of a list import in the writers' checks.
  for (const Colonne &c : colonnes)
    if (c.nom == n) return &c;
  for (const Colonne &c : colonnes)
    if (c.nom.compare(n, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

bool Table::aCompteur() const {
  return !colonnes.isEmpty() && colonnes.first().genre == Genre::Compteur;
}

const QList<Table> &tables() {
  static const QList<Table> t = construire();
  return t;
}

const Table *table(const QString &nom) {
  const QList<Table> &toutes = tables();
  for (const Table &t : toutes)
    if (t.nom == nom) return &t;
  for (const Table &t : toutes)
    if (t.nom.compare(nom, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

QString typeColonne(const Colonne &c, Moteur m) {
  const bool my = m == Moteur::MySQL;
  if (my && !c.definitionMySQL.isEmpty()) return c.definitionMySQL;
  switch (c.genre) {
    case Genre::Compteur:
      return my ? QStringLiteral("INT NOT NULL AUTO_INCREMENT")
                : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case Genre::Long:
      return my ? QStringLiteral("INT") : QStringLiteral("INTEGER");
    case Genre::Entier16:
      return QStringLiteral("SMALLINT");
    case Genre::Nombre:
      return QStringLiteral("DOUBLE");
    case Genre::Montant:
      // SQLite has no exact decimal: a REAL column keeps every amount a double.
      return my ? QStringLiteral("DECIMAL(15,2)") : QStringLiteral("DOUBLE");
    // Every text compares as the table's utf8mb4_unicode_ci: on SQLite through the program's
    // own collation, under its own name (data/collation.h).
    case Genre::Texte:
      return my ? QStringLiteral("VARCHAR(%1)").arg(c.taille)
                : QStringLiteral("VARCHAR(%1) COLLATE %2").arg(c.taille).arg(Collation::nom());
    case Genre::TexteLong:
      return my ? QStringLiteral("LONGTEXT") : QStringLiteral("TEXT COLLATE ") + Collation::nom();
    case Genre::Date:
    case Genre::DateHeure:
      return QStringLiteral("DATETIME");
    case Genre::OuiNon:
      return my ? QStringLiteral("TINYINT(1) NOT NULL DEFAULT 0")
                : QStringLiteral("BOOLEAN NOT NULL DEFAULT 0");
    case Genre::Blob:
      return my ? QStringLiteral("LONGBLOB") : QStringLiteral("BLOB");
  }
  return QString();
}

QStringList instructionsCreation(const Table &t, Moteur m) {
  QStringList lignes;
  for (const Colonne &c : t.colonnes)
    lignes << QStringLiteral("  ") + quoter(c.nom, m) + QLatin1Char(' ') + typeColonne(c, m);
  QStringList res;
  if (m == Moteur::MySQL) {
    for (const Index &i : t.index)
      if (!i.conditionSQLite.isEmpty() && indexDans(i, m))
        lignes << QStringLiteral("  ") + definitionColonneIndex(i);
    if (t.aCompteur()) lignes << QStringLiteral("  PRIMARY KEY (`Num`)");
    for (const Index &i : t.index) {
      if (!indexDans(i, m)) continue;
      lignes << QStringLiteral("  KEY %1 (%2)")
                    .arg(quoter(i.nom, m), colonnesIndex(i, m).join(QStringLiteral(", ")));
    }
    res << QStringLiteral(
               "CREATE TABLE %1 (\n%2\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 "
               "COLLATE=utf8mb4_unicode_ci")
               .arg(quoter(t.nom, m), lignes.join(QStringLiteral(",\n")));
  } else {
    res << QStringLiteral("CREATE TABLE %1 (\n%2\n)")
               .arg(quoter(t.nom, m), lignes.join(QStringLiteral(",\n")));
    for (const Index &i : t.index)
      if (indexDans(i, m)) res << creationIndex(t, i, m);
  }
  return res;
}

QStringList instructionsBase(Moteur m) {
  QStringList res;
  for (const Table &t : tables()) {
    if (t.surDemande) continue;
    if (t.mysqlSeulement && m != Moteur::MySQL) continue;
    res += instructionsCreation(t, m);
  }
  return res + Changements::InstructionsDeclencheurs(m);
}

QString nomFichierStructure() {
  return QStringLiteral("StructureMySQL.sql");
}

QString fichierStructureMySQL() {
  QString s = QStringLiteral(
      "-- Tamsrow: structure of a MariaDB / MySQL base.\n"
      "-- Load it into a new, empty database (mariadb NAME < StructureMySQL.sql, or the import\n"
      "-- of any administration tool), then connect Tamsrow to it from the settings. Every\n"
      "-- statement ends with \";\" and holds none inside: no DELIMITER is needed.\n"
      "-- Generated from the program's schema.\n"
      "SET NAMES utf8mb4;\n\n");
  for (const QString &i : instructionsBase(Moteur::MySQL)) s += i + QStringLiteral(";\n\n");
  return s;
}

Moteur moteurDe(const QSqlDatabase &db) {
  return db.driverName() == QLatin1String("QMYSQL") || db.driverName() == QLatin1String("QMARIADB")
             ? Moteur::MySQL
             : Moteur::SQLite;
}

bool creerTables(QSqlDatabase db, QString *erreur) {
  const Moteur m = moteurDe(db);
  const QStringList instr = instructionsBase(m);
  // SQLite runs DDL inside a transaction; MariaDB commits each one by itself.
  const bool transaction = m == Moteur::SQLite && db.transaction();
  for (const QString &i : instr) {
    if (!executer(db, i, erreur)) {
      if (transaction) db.rollback();
      return false;
    }
  }
  if (transaction && !db.commit()) {
    if (erreur) *erreur = db.lastError().text();
    return false;
  }
  // The indexes of the new base are ordered with this program's comparison of texts.
  if (m == Moteur::SQLite) Collation::marquer(db);
  return true;
}

bool creerFichierBase(const QString &fichier, QString *erreur) {
  if (QFileInfo::exists(fichier)) {
    if (erreur) *erreur = QStringLiteral("Le fichier existe déjà : ") + fichier;
    return false;
  }
  const QString dossier = QFileInfo(fichier).absolutePath();
  static int compteur = 0;
  const QString nom = QStringLiteral("tamsrow_creation_%1").arg(++compteur);
  bool ok = false;
  QString detail;  // the system's or the engine's words, for the log
  QString raison;  // the user's
  if (!QDir().mkpath(dossier)) {
    detail = QStringLiteral("dossier non créé : ") + dossier;
    raison = Sql::DisquePlein(dossier)
                 ? Sql::RaisonEchecFichier(QSqlError(), dossier)
                 : QStringLiteral("le dossier « %1 » ne peut pas être créé").arg(dossier);
  } else {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
    db.setDatabaseName(fichier);
    if (!db.open()) {
      detail = db.lastError().text();
      raison = Sql::RaisonEchecFichier(db.lastError(), dossier);
    } else {
      ok = creerTables(db, &detail);
      // Its reason read while the file is open: a full disk is the cause of an I/O error.
      if (!ok) raison = Sql::RaisonEchecFichier(QSqlError(QString(), detail), dossier);
      if (ok) QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(nom);
  if (!ok) {
    QFile::remove(fichier);
    Systeme::LogError(QStringLiteral("Schema.creerFichierBase"), 0,
                      fichier + QStringLiteral(" : ") + detail);
    if (erreur) *erreur = raison;
  }
  return ok;
}

bool creerSyncGCal(QSqlDatabase db, QString *erreur) {
  if (tableExiste(db, QStringLiteral("SyncGCal"))) return true;
  const Table *t = table(QStringLiteral("SyncGCal"));
  for (const QString &i : instructionsCreation(*t, moteurDe(db)))
    if (!executer(db, i, erreur)) return false;
  return tableExiste(db, QStringLiteral("SyncGCal"));
}

namespace {

// Whether every text column of `nomTable` in MariaDB base `db` is as wide as the schema's.
bool elargiesDans(QSqlDatabase db, const QString &nomTable) {
  const Table *t = table(nomTable);
  QSqlQuery q(db);
  q.prepare(
      QStringLiteral("SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM "
                     "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                     "TABLE_NAME = ? AND DATA_TYPE = 'varchar'"));
  q.addBindValue(nomTable);
  if (!t || !q.exec()) return false;
  while (q.next()) {
    const Colonne *c = t->colonne(q.value(0).toString());
    if (c && c->genre == Genre::Texte && c->definitionMySQL.isEmpty() &&
        q.value(1).toInt() < c->taille)
      return false;
  }
  return true;
}

}  // namespace

int largeur(const QString &nomTable, const QString &nomColonne) {
  const Table *t = table(nomTable);
  const Colonne *c = t ? t->colonne(nomColonne) : nullptr;
  return c && c->genre == Genre::Texte ? c->taille : 0;
}

bool elargirColonnes(QSqlDatabase db, QString *erreur) {
  if (moteurDe(db) != Moteur::MySQL) return true;
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral(
          "SELECT TABLE_NAME, COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH, CHARACTER_SET_NAME, "
          "COLLATION_NAME, IS_NULLABLE, COLUMN_DEFAULT FROM information_schema.COLUMNS WHERE "
          "TABLE_SCHEMA = DATABASE() AND DATA_TYPE = 'varchar'"))) {
    if (erreur) *erreur = q.lastError().text();
    return false;
  }
  // Each table's narrower columns, restated whole in one statement.
  QMap<QString, QStringList> parTable;
  while (q.next()) {
    const Table *t = table(q.value(0).toString());
    const Colonne *c = t ? t->colonne(q.value(1).toString()) : nullptr;
    if (!c || c->genre != Genre::Texte || !c->definitionMySQL.isEmpty() ||
        q.value(2).toInt() >= c->taille)
      continue;
    QString definition =
        quoter(c->nom, Moteur::MySQL) + QStringLiteral(" VARCHAR(%1)").arg(c->taille);
    if (!q.value(3).isNull())
      definition += QStringLiteral(" CHARACTER SET ") + q.value(3).toString() +
                    QStringLiteral(" COLLATE ") + q.value(4).toString();
    if (q.value(5).toString() == QLatin1String("NO")) definition += QStringLiteral(" NOT NULL");
    // The server writes a default as its SQL text ('', 'x', NULL).
    if (!q.value(6).isNull()) definition += QStringLiteral(" DEFAULT ") + q.value(6).toString();
    parTable[t->nom] << QStringLiteral("MODIFY COLUMN ") + definition;
  }
  q.finish();
  for (auto it = parTable.cbegin(); it != parTable.cend(); ++it) {
    const QString sql = QStringLiteral("ALTER TABLE ") + quoter(it.key(), Moteur::MySQL) + u' ' +
                        it.value().join(QStringLiteral(", "));
    // Another copy of the program widening them at the same moment is no failure.
    QString echec;
    if (!executer(db, sql, &echec) && !elargiesDans(db, it.key())) {
      if (erreur) *erreur = echec;
      return false;
    }
  }
  return true;
}

bool financeAJour(QSqlDatabase db) {
  const QSqlRecord r = db.record(QStringLiteral("Finance"));
  return r.indexOf(QStringLiteral("Objet")) >= 0 && r.indexOf(QStringLiteral("Numero")) >= 0;
}

bool ajouterColonnes(QSqlDatabase db, const QString &nomTable, const QStringList &noms,
                     QString *erreur) {
  const Moteur m = moteurDe(db);
  const Table *t = table(nomTable);
  if (!t) return false;
  for (const QString &nom : noms) {
    const Colonne *c = t->colonne(nom);
    if (!c) return false;
    if (db.record(t->nom).indexOf(nom) >= 0) continue;
    const QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                            .arg(quoter(t->nom, m), quoter(nom, m), typeColonne(*c, m));
    // Another copy adding it at the same moment makes the statement fail: the column is then
    // there all the same.
    if (!executer(db, sql, erreur) && db.record(t->nom).indexOf(nom) < 0) return false;
  }
  const QSqlRecord r = db.record(t->nom);
  for (const QString &nom : noms)
    if (r.indexOf(nom) < 0) return false;
  return true;
}

bool ajouterColonnesFinance(QSqlDatabase db, QString *erreur) {
  if (!ajouterColonnes(db, QStringLiteral("Finance"),
                       {QStringLiteral("Objet"), QStringLiteral("Numero")}, erreur))
    return false;
  return financeAJour(db);
}

namespace {

// The rows of MariaDB base `db`'s catalogue `vue` for table `table` whose `colonne` is `nom`;
// -1 when the catalogue cannot be read.
int lignesCatalogue(QSqlDatabase db, const QString &vue, const QString &colonne,
                    const QString &table, const QString &nom) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.%1 WHERE "
                           "table_schema = DATABASE() AND table_name = ? AND %2 = ?")
                .arg(vue, colonne));
  q.addBindValue(table);
  q.addBindValue(nom);
  if (!q.exec() || !q.next()) return -1;
  return q.value(0).toInt();
}

int indexCatalogue(QSqlDatabase db, const QString &table, const QString &nom) {
  return lignesCatalogue(db, QStringLiteral("statistics"), QStringLiteral("index_name"), table,
                         nom);
}

// A MariaDB base made before partial index `ix`: its computed column and the index, in one
// statement. Another copy of the program adding them at the same moment makes it fail: the
// index is then looked for again.
bool ajouterColonneIndex(QSqlDatabase db, const Table &t, const Index &ix, QString *erreur) {
  const bool colonne = lignesCatalogue(db, QStringLiteral("columns"), QStringLiteral("column_name"),
                                       t.nom, ix.colonneMySQL) > 0;
  QString sql = QStringLiteral("ALTER TABLE ") + quoter(t.nom, Moteur::MySQL);
  if (!colonne) sql += QStringLiteral(" ADD COLUMN ") + definitionColonneIndex(ix) + u',';
  sql += QStringLiteral(" ADD INDEX %1 (%2)")
             .arg(quoter(ix.nom, Moteur::MySQL),
                  colonnesIndex(ix, Moteur::MySQL).join(QStringLiteral(", ")));
  QString echec;
  if (executer(db, sql, &echec) || indexCatalogue(db, t.nom, ix.nom) > 0) return true;
  if (erreur) *erreur = echec;
  return false;
}

}  // namespace

bool indexPresent(QSqlDatabase db, const QString &table, const QString &nom) {
  if (moteurDe(db) == Moteur::MySQL) return indexCatalogue(db, table, nom) > 0;
  QSqlQuery q(db);
  // An index's name is unique in a local base, whatever its table.
  q.prepare(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"));
  q.addBindValue(nom);
  return q.exec() && q.next() && q.value(0).toInt() > 0;
}

bool supprimerIndexSiPresent(QSqlDatabase db, const QString &table, const QString &nom,
                             QString *erreur) {
  const Moteur m = moteurDe(db);
  if (m == Moteur::SQLite)
    return executer(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoter(nom, m)), erreur);
  // Unreadable catalogue: the drop is tried all the same.
  if (indexCatalogue(db, table, nom) == 0) return true;
  return executer(
             db,
             QStringLiteral("ALTER TABLE %1 DROP INDEX %2").arg(quoter(table, m), quoter(nom, m)),
             erreur) ||
         indexCatalogue(db, table, nom) == 0;
}

namespace {

bool assurer(QSqlDatabase db, const Table &t, const Index &ix, QString *erreur) {
  const Moteur m = moteurDe(db);
  if (!indexDans(ix, m)) return true;
  if (indexPresent(db, t.nom, ix.nom)) return true;
  if (m == Moteur::MySQL && !ix.conditionSQLite.isEmpty())
    return ajouterColonneIndex(db, t, ix, erreur);
  QString creation = creationIndex(t, ix, m);
  // Another copy of the program may add it at the same moment.
  if (m == Moteur::SQLite)
    creation.replace(QStringLiteral("CREATE INDEX "),
                     QStringLiteral("CREATE INDEX IF NOT EXISTS "));
  return executer(db, creation, erreur);
}

// The answer of the first call for the base and index, kept.
bool uneFois(const QString &table, const QString &index, const QString &lieu,
             const std::function<bool(QSqlDatabase, QString *)> &assurerSur) {
  static QHash<QString, bool> faits;
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  if (!db.isOpen()) return false;
  const QString cle = db.connectionName() + QLatin1Char('|') + db.databaseName() +
                      QLatin1Char('|') + table + QLatin1Char('|') + index;
  if (const auto fait = faits.constFind(cle); fait != faits.constEnd()) return *fait;
  QString erreur;
  const bool ok = assurerSur(db, &erreur);
  if (!ok) Systeme::LogError(lieu, 0, erreur);
  faits.insert(cle, ok);
  return ok;
}

}  // namespace

bool assurerIndex(QSqlDatabase db, const QString &nomTable, const QStringList &colonnes,
                  QString *erreur) {
  const Table *t = table(nomTable);
  if (!t) return false;
  const Index *ix = nullptr;
  for (const Index &i : t->index)
    if (i.colonnes == colonnes && i.conditionSQLite.isEmpty()) ix = &i;
  if (!ix) return false;
  return assurer(db, *t, *ix, erreur);
}

bool assurerIndexNomme(QSqlDatabase db, const QString &nomTable, const QString &nom,
                       QString *erreur) {
  const Table *t = table(nomTable);
  if (!t) return false;
  for (const Index &i : t->index)
    if (i.nom == nom) return assurer(db, *t, i, erreur);
  return false;
}

void assurerIndexUneFois(const QString &table, const QStringList &colonnes, const QString &lieu) {
  uneFois(table, colonnes.join(u','), lieu, [&](QSqlDatabase db, QString *erreur) {
    return assurerIndex(db, table, colonnes, erreur);
  });
}

void assurerIndexNommeUneFois(const QString &table, const QString &nom, const QString &lieu) {
  uneFois(table, nom, lieu, [&](QSqlDatabase db, QString *erreur) {
    return assurerIndexNomme(db, table, nom, erreur);
  });
}

bool remplacerIndexUneFois(const QString &table, const QString &ancien, const QString &nom,
                           const QString &lieu) {
  return uneFois(table, nom, lieu, [&](QSqlDatabase db, QString *erreur) {
    if (!assurerIndexNomme(db, table, nom, erreur)) return false;
    // The new index is there: an old one left is only logged.
    QString echec;
    if (!supprimerIndexSiPresent(db, table, ancien, &echec)) Systeme::LogError(lieu, 0, echec);
    return true;
  });
}

QString conditionIndex(QSqlDatabase db, const QString &nomTable, const QString &nom) {
  const Table *t = table(nomTable);
  if (!t) return QString();
  for (const Index &i : t->index) {
    if (i.nom != nom || i.conditionSQLite.isEmpty()) continue;
    if (moteurDe(db) == Moteur::SQLite) return i.conditionSQLite;
    return quoter(i.colonneMySQL, Moteur::MySQL) + QStringLiteral(" = 1");
  }
  return QString();
}

QStringList colonnesBase(QSqlDatabase db, const QString &table) {
  // The computed columns of MariaDB's partial indexes are no columns of the schema: no
  // statement names them but their index's.
  QStringList calculees;
  if (const Table *t = Schema::table(table))
    for (const Index &i : t->index)
      if (!i.colonneMySQL.isEmpty()) calculees << i.colonneMySQL;
  QStringList res;
  const QSqlRecord r = db.record(table);
  for (int i = 0; i < r.count(); ++i)
    if (!calculees.contains(r.fieldName(i), Qt::CaseInsensitive)) res << r.fieldName(i);
  return res;
}

}  // namespace Schema
