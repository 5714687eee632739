/*
 * Reads, saves and deletes the rows of table Processus, and turns their task list from stored text
 * into slots and back. Rows read whole go through one converter into a Definition, whose
 * `subordonne` stays raw text until LireTaches or JoursMaximum splits it. A save first brings the
 * table up to date (long text column, then the user column) and only then writes. The sole state
 * kept between calls is the set of connections whose column was already checked. The last
 * functions query the names and categories the editor offers.
 */
#include "processes/definitionsprocessus.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "common/chaines.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/processus.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ModProcessus {

namespace {

const QString kLieuDefinitions = QStringLiteral("ModProcessus.Definitions");

// Expects a row read with SELECT *. A column absent from the map gives an invalid value, hence
// empty text, 0 or false, so a base without Utilisateur still reads.
Definition definitionsProcessus_lire(const QVariantMap &l) {
  Definition d;
  d.num = l.value(QStringLiteral("Num")).toLongLong();
  d.description = l.value(QStringLiteral("Description")).toString();
  d.actif = l.value(QStringLiteral("Actif")).toInt() != 0;
  d.confirmation = l.value(QStringLiteral("Confirmation")).toInt() != 0;
  // NULL is told apart before toInt(), which would turn it into 0, a trigger number like another.
  const QVariant dec = l.value(QStringLiteral("Declencheur"));
  d.declencheur = dec.isNull() ? -1 : dec.toInt();
  d.param = l.value(QStringLiteral("Param")).toString();
  d.subordonne = l.value(QStringLiteral("Subordonne")).toString();
  d.utilisateur = l.value(QStringLiteral("Utilisateur")).toString();
  return d;
}

// A base made before the task list became a long text keeps a 255-character column on the
// server: widened once per connection before the first save, so that nothing is cut.
void definitionsProcessus_elargir() {
  if (!Sql::estMySQL()) return;
  static QSet<QString> faits;
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  // The database name is part of the key, so a connection reopened under the same name on another
  // base is checked again.
  const QString cle = db.connectionName() + QLatin1Char('|') + db.databaseName();
  if (faits.contains(cle)) return;
  const QString type = Sql::valeur(QStringLiteral("SELECT DATA_TYPE FROM "
                                                  "information_schema.columns WHERE "
                                                  "table_schema = DATABASE() AND table_name = ? "
                                                  "AND column_name = ?"),
                                   {QStringLiteral("Processus"), QStringLiteral("Subordonne")})
                           .toString()
                           .toLower();
  // No type read: nothing is remembered, so the next save asks again.
  if (type.isEmpty()) return;
  // "longtext" passes, "varchar" leads to the ALTER.
  if (!type.endsWith(QLatin1String("text"))) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("ALTER TABLE `Processus` MODIFY `Subordonne` LONGTEXT"))) {
      Systeme::LogError(kLieuDefinitions, 0, QStringLiteral("Colonne Subordonne non élargie"));
      // Leaves without remembering the key: the save under way goes on, and the next one tries to
      // widen again.
      return;
    }
  }
  faits.insert(cle);
}

// Takes the first column of each row, in the query's order; a NULL becomes an empty text.
QStringList definitionsProcessus_colonne(const QString &sql, const QVariantList &valeurs = {}) {
  QStringList res;
  QSqlQuery q = Sql::executer(sql, valeurs);
  while (q.next()) res << q.value(0).toString();
  return res;
}

}  // namespace

int Tache::jours() const {
  return NombreEnTete(jPlus);
}

int Tache::tache() const {
  return NombreEnTete(numero);
}

int NombreEnTete(const QString &texte) {
  const double n = TraitementChaines::NombreEnTete(texte);
  // Checked while still a double, since converting one too large for an int is undefined:
  // 5000000000 gives 0.
  if (n > 1e9 || n < -1e9) return 0;
  return int(n);
}

QStringList PiecesTaches(const QString &subordonne) {
  QStringList pieces = subordonne.split(QLatin1Char('|'));
  // split() gives at least one piece, even for an empty text, so there is one to remove.
  // "0;5;A;|;-1;;|" splits in three and keeps two; a text without "|" keeps none.
  pieces.removeLast();  // the piece after the last "|" is not a slot
  if (pieces.size() > kNbTaches) pieces = pieces.mid(0, kNbTaches);
  return pieces;
}

Tache LireTache(const QString &piece) {
  const QStringList c = piece.split(QLatin1Char(';'));
  Tache t;
  // value() gives an empty text past the end, so a short piece is accepted: "2;5;A" leaves param2
  // empty and quatreChamps false. Fields after the fourth are dropped.
  t.jPlus = c.value(0);
  t.numero = c.value(1);
  t.param1 = c.value(2);
  t.param2 = c.value(3);
  t.quatreChamps = c.size() >= 4;
  return t;
}

QList<Tache> LireTaches(const QString &subordonne) {
  QList<Tache> res;
  // Free slots are kept, so the index in the list is the slot's position.
  for (const QString &p : PiecesTaches(subordonne)) res << LireTache(p);
  return res;
}

QString EcrireTaches(const QList<Tache> &taches) {
  QString s;
  // Tasks past the eleventh are not written. Each slot ends with "|", which leaves the empty last
  // piece that PiecesTaches removes. One task 0, 5, A gives "0;5;A;|" and then ten times ";-1;;|".
  for (int i = 0; i < kNbTaches; ++i) {
    const Tache t = i < taches.size() ? taches.at(i) : Tache{{}, QStringLiteral("-1"), {}, {}};
    s += t.jPlus + QLatin1Char(';') + t.numero + QLatin1Char(';') + t.param1 + QLatin1Char(';') +
         t.param2 + QLatin1Char('|');
  }
  return s;
}

int JoursMaximum(const QString &subordonne) {
  int m = 0;
  // Unlike PiecesTaches, looks at every piece, the last one and those past eleven included.
  // "2;4;A;|15;5;B;|" gives 15; starting from 0, a negative offset never counts.
  for (const QString &p : subordonne.split(QLatin1Char('|'))) m = qMax(m, NombreEnTete(p));
  return m;
}

QString LigneAlerte(const Tache &t) {
  QString l = QStringLiteral("J+") + t.jPlus + QStringLiteral(", ") + LibelleTache(t.tache()) +
              QLatin1Char(' ') + t.param1;
  if (!t.param2.isEmpty()) l += QLatin1Char(' ') + t.param2;
  return l;
}

// --- rows ---------------------------------------------------------------------------------

QStringList ListerDescriptions() {
  return definitionsProcessus_colonne(
      QStringLiteral("SELECT Description FROM Processus ORDER BY Description, Num"));
}

std::optional<Definition> LireDefinition(const QString &description) {
  // Exact text: the base compares without regard to case, the window's line is exact.
  const QList<QVariantMap> l = Sql::lignes(
      QStringLiteral("SELECT * FROM Processus WHERE Description = ? ORDER BY Num"), {description});
  // Rows differing only in case are passed over; among exact duplicates the lowest Num wins.
  for (const QVariantMap &r : l)
    if (r.value(QStringLiteral("Description")).toString() == description)
      return definitionsProcessus_lire(r);
  return std::nullopt;
}

std::optional<Definition> LireDefinition(qint64 num) {
  const QVariantMap r = Sql::ligne(QStringLiteral("SELECT * FROM Processus WHERE Num = ?"), {num});
  if (r.isEmpty()) return std::nullopt;
  return definitionsProcessus_lire(r);
}

QList<Definition> DefinitionsActives(int declencheur) {
  QList<Definition> res;
  // SQL equality never matches NULL: a row without a trigger reads as -1, yet asking for -1 does
  // not find it.
  const QList<QVariantMap> l = Sql::lignes(
      QStringLiteral("SELECT * FROM Processus WHERE Actif = %1 AND Declencheur = ? ORDER BY Num")
          .arg(Sql::booleen(true)),
      {declencheur});
  for (const QVariantMap &r : l) res << definitionsProcessus_lire(r);
  return res;
}

bool EnregistrerDefinition(Definition &d) {
  definitionsProcessus_elargir();
  // A process acts for the one who last wrote its tasks: without the column, no save (its
  // tasks would act with the rights of whichever copy runs them).
  QString erreur;
  if (!Schema::ajouterColonnes(Fonctionnel::OuvrirBase(), QStringLiteral("Processus"),
                               {QStringLiteral("Utilisateur")}, &erreur)) {
    Systeme::LogError(kLieuDefinitions, 0,
                      QStringLiteral("Colonne Utilisateur de Processus non ajoutée : ") + erreur);
    return false;
  }
  // The user comes from the session, whatever `d.utilisateur` held; `d` is changed only once the
  // base has accepted the write.
  const QString auteur = principale().Utilisateur;
  const QVariantMap colonnes{{QStringLiteral("Utilisateur"), auteur},
                             {QStringLiteral("Description"), d.description},
                             {QStringLiteral("Actif"), d.actif ? 1 : 0},
                             {QStringLiteral("Confirmation"), d.confirmation ? 1 : 0},
                             {QStringLiteral("Declencheur"), d.declencheur},
                             {QStringLiteral("Param"), d.param},
                             {QStringLiteral("Subordonne"), d.subordonne}};
  // A number whose row has been deleted meanwhile falls through to the insert, and `d` takes a new
  // number.
  const bool existe =
      d.num > 0 && Sql::existe(QStringLiteral("SELECT Num FROM Processus WHERE Num = ?"), {d.num});
  if (existe) {
    // Only a negative result is a refusal; zero rows counts as saved.
    if (Sql::modifier(QStringLiteral("Processus"), colonnes,
                      Filtre(QStringLiteral("Num = ?"), {d.num})) < 0)
      return false;
    d.utilisateur = auteur;
    return true;
  }
  const qint64 n = Sql::inserer(QStringLiteral("Processus"), colonnes);
  if (n <= 0) return false;
  d.num = n;
  d.utilisateur = auteur;
  return true;
}

bool SupprimerDefinition(qint64 num) {
  // Zero rows deleted is a success too.
  return Sql::supprimer(QStringLiteral("Processus"), Filtre(QStringLiteral("Num = ?"), {num})) >= 0;
}

int NombreDefinitions() {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) AS tot FROM Processus")).toInt();
}

// --- choices ------------------------------------------------------------------------------

QStringList CategoriesSocietes() {
  // The editor offers the categories of the companies its user may see.
  const Filtre f =
      Sql::avecCondition(QStringLiteral("SELECT DISTINCT Categorie FROM Societes"),
                         Filtre(QStringLiteral("Categorie <> ?"), {QStringLiteral("CANDIDATS")})
                             .et(Visibilite::Societes()),
                         QStringLiteral("ORDER BY Categorie"));
  // The visibility rule may add its own placeholders, so the text and values of `f` go together. A
  // NULL category fails the "<>" test and is left out; an empty one passes.
  return definitionsProcessus_colonne(f.sql(), f.valeurs());
}

QStringList ModelesEmail() {
  return definitionsProcessus_colonne(
      QStringLiteral("SELECT NomModele FROM Modeles WHERE TypeModele = ? ORDER BY NomModele"),
      {QStringLiteral("0")});
}

QStringList AutresModeles() {
  // A template whose TypeModele is NULL satisfies neither "=" nor "<>", so it is in neither list.
  return definitionsProcessus_colonne(
      QStringLiteral("SELECT NomModele FROM Modeles WHERE TypeModele <> ? ORDER BY NomModele"),
      {QStringLiteral("0")});
}

QStringList StatutsCandidats() {
  // Without a CV table the list is empty and no query is sent.
  if (!Fonctionnel::TableExiste(QStringLiteral("CV"))) return {};
  // The statuses of the candidates its user may see.
  const Filtre f = Sql::avecCondition(QStringLiteral("SELECT DISTINCT StatutCV FROM CV"),
                                      Visibilite::Candidats(), QStringLiteral("ORDER BY StatutCV"));
  return definitionsProcessus_colonne(f.sql(), f.valeurs());
}

}  // namespace ModProcessus
