/*
 * Writes a report statement from the builder's state and reads a saved line back into that same
 * state. Both ways meet in EtatConstructeur: ChoisirTable fills its table names and columns,
 * ConstruireRequete turns it into text, and ChargerLigne rebuilds it from stored fields and, where
 * those are missing, from the words of the statement. Names must pass through NomTable first,
 * because Jointure compares them by exact case. The condition is held as an index into two
 * parallel lists, captions and operators. The columns come from a reader handed in by the caller,
 * of which ColonnesDeLaBase is the one working on the base.
 */
#include "reports/requeteconstruction.h"

#include <QHash>
#include <QSqlRecord>

#include "common/chaines.h"
#include "data/base.h"
#include "data/exportcsv.h"
#include "data/schema.h"
#include "data/sql.h"

namespace Reporting {

const QString kMessageTableInaccessible =
    QStringLiteral("Cette table n'est pas accessible sur cette base");

const QStringList &TablesConstructeur() {
  static const QStringList l = {QStringLiteral("Societes"),     QStringLiteral("Contacts"),
                                QStringLiteral("Evenements"),   QStringLiteral("Finance"),
                                QStringLiteral("Messages"),     QStringLiteral("Campagnes"),
                                QStringLiteral("Utilisateurs"), QStringLiteral("AO"),
                                QStringLiteral("CV"),           QStringLiteral("CVAO")};
  return l;
}

QString LibelleTable(const QString &table) {
  return Fonctionnel::LibelleTable(table);
}

// Compares normalised forms of the text, the table's name and its caption, so that what the user
// sees and what the base calls it lead to the same table. The drop-down's order decides if two
// would match.
QString TableDuLibelle(const QString &texte) {
  const QString cle = TraitementChaines::NormaliserChaine(texte);
  if (cle.isEmpty()) return texte;
  for (const QString &t : TablesConstructeur())
    if (cle == TraitementChaines::NormaliserChaine(t) ||
        cle == TraitementChaines::NormaliserChaine(LibelleTable(t)))
      return t;
  return texte;
}

QString LibelleColonne(const QString &colonne) {
  const QString l = Fonctionnel::EnteteColonne(colonne);
  return l.isEmpty() ? colonne : l;
}

// Two passes, so that a column's real name wins over the caption of a column placed earlier in the
// list. The result has the list's spelling, not the typed one.
QString ColonneDuLibelle(const QString &texte, const QStringList &colonnes) {
  const QString t = texte.trimmed();
  if (t.isEmpty()) return texte;
  for (const QString &c : colonnes)
    if (c.compare(t, Qt::CaseInsensitive) == 0) return c;
  for (const QString &c : colonnes)
    if (LibelleColonne(c).compare(t, Qt::CaseInsensitive) == 0) return c;
  return texte;
}

// The position in this list is the value of EtatConstructeur::condition and must match
// OperateursConditions line for line: 3 is "Contient" here and " like " there. Inserting a caption
// in one list alone would shift the operators written.
const QStringList &LegendesConditions() {
  static const QStringList l = {QStringLiteral("="),
                                QStringLiteral(">"),
                                QStringLiteral("<"),
                                QStringLiteral("Contient"),
                                QStringLiteral("ne contient pas"),
                                QStringLiteral(">="),
                                QStringLiteral("<="),
                                QStringLiteral("<>")};
  return l;
}

// The spaces around each operator are needed: ConstruireRequete joins field, operator and
// placeholder without adding its own, and looks for " like " to add the wildcards.
const QStringList &OperateursConditions() {
  static const QStringList l = {QStringLiteral(" = "),        QStringLiteral(" > "),
                                QStringLiteral(" < "),        QStringLiteral(" like "),
                                QStringLiteral(" not like "), QStringLiteral(" >= "),
                                QStringLiteral(" <= "),       QStringLiteral(" <> ")};
  return l;
}

// Pairs with Societes are settled first, by NumSoc, then the table below is tried in both orders.
// With a single table, or a pair that is not listed, the clause is empty and the statement gets no
// join.
QString Jointure(const QString &t1, const QString &t2) {
  const QString societes = QStringLiteral("Societes");
  QString clause;
  if (t1 == societes && !t2.isEmpty())
    clause += QStringLiteral(" where (Societes.num = ") + t2 + QStringLiteral(".NumSoc) ");
  if (!t1.isEmpty() && t2 == societes)
    clause += QStringLiteral(" where (Societes.num = ") + t1 + QStringLiteral(".NumSoc) ");
  if (!clause.isEmpty()) return clause;
  // Each text is appended right after the table list. That is why the CV and AO entry starts with
  // a comma: "from CV,AO" followed by ",CVAO where (...)" brings in the linking table before the
  // where.
  static const struct {
    const char *a, *b, *texte;
  } paires[] = {
      {"AO", "Finance", " where (AO.NumSoc = Finance.NumSoc) "},
      {"CV", "Finance", " where (CV.NumSoc = Finance.NumSoc) "},
      {"Contacts", "AO", " where (Contacts.NumSoc = AO.NumSoc) "},
      {"Contacts", "Evenements", " where (Contacts.NumSoc = Evenements.NumSoc) "},
      {"CV", "CVAO", " where (CV.Num = CVAO.NumCV) "},
      {"CV", "Contacts", " where (CV.NumContact = Contacts.num) "},
      {"CV", "Messages", " where (CV.NumSoc = Messages.NumSoc) "},
      {"CV", "AO", ",CVAO where (CV.Num = CVAO.NumCV and CVAO.NumAO = AO.Num) "},
      {"CV", "Evenements", " where (CV.NumSoc = Evenements.NumSoc) "},
  };
  for (const auto &p : paires) {
    const QString a = QString::fromLatin1(p.a), b = QString::fromLatin1(p.b);
    if ((t1 == a && t2 == b) || (t1 == b && t2 == a)) return QString::fromLatin1(p.texte);
  }
  return QString();
}

// The tests are case-sensitive and the number test comes first, so a name holding both Num and
// Date gets the bare placeholder. For example NumSoc gives parametre, DateCreation gives
// #parametre# and Ville gives 'parametre'.
QString Emplacement(const QString &champ) {
  if (champ.contains(QLatin1String("Num")) || champ.contains(QLatin1String("Nb")) ||
      champ.contains(QLatin1String("Tot")))
    return QStringLiteral("parametre");
  if (champ.contains(QLatin1String("Date"))) return QStringLiteral("#parametre#");
  return QStringLiteral("'parametre'");
}

// The limit of five characters keeps AO, CV and CVAO in capitals, the spelling Jointure expects,
// while words read from a statement in upper case, such as CONTACTS, become proper names.
QString NomTable(const QString &table) {
  if (table.size() < 5) return table.toUpper();
  return TraitementChaines::NomPropre(table);
}

QString ConstruireRequete(EtatConstructeur &e) {
  const QString &t1 = e.table1, &t2 = e.table2;
  QString r = QStringLiteral("Select ");
  // The break field goes first in the select list because the closing "order by 1" sorts on the
  // first column, which brings the lines of a group together.
  if (!e.champRupture.isEmpty()) r += e.champRupture + QStringLiteral(" as rupture, ");
  // The label is not part of the statement. It is filled here in the caller's state, from the
  // first condition field or else the second, and an existing label is kept.
  if (e.libCond.isEmpty() && !e.champCond1.isEmpty()) e.libCond = e.champCond1;
  if (e.libCond.isEmpty() && !e.champCond2.isEmpty()) e.libCond = e.champCond2;
  // Columns take their table's prefix as soon as a second table is chosen, since both may have a
  // column of the same name. ChargerLigne relies on this prefix to tick the right box.
  for (const ColonneConstructeur &c : e.colonnes1)
    if (c.cochee)
      r += (t2.isEmpty() ? c.nom : t1 + QLatin1Char('.') + c.nom) + QStringLiteral(", ");
  for (const ColonneConstructeur &c : e.colonnes2)
    if (c.cochee) r += t2 + QLatin1Char('.') + c.nom + QStringLiteral(", ");
  // Only the separator after the last column is cut: with nothing chosen the statement keeps
  // its "Select" (and the run tells what is missing).
  if (r.endsWith(QLatin1String(", "))) r.chop(2);
  r += QStringLiteral(" from ") + t1;
  if (!t2.isEmpty()) r += QLatin1Char(',') + t2;
  r += Jointure(t1, t2);
  if (!e.champCond1.isEmpty() || !e.champCond2.isEmpty()) {
    // One condition is written at most: when both boxes have a field, the first box's is used and
    // the second's is ignored.
    const bool premier = !e.champCond1.isEmpty();
    const QString &champ = premier ? e.champCond1 : e.champCond2;
    const QString &table = premier ? t1 : t2;
    // A join has already written its "where", so the condition continues with "and"; without a
    // join it opens the where itself.
    r += r.contains(QLatin1String("where")) ? QStringLiteral(" and ") : QStringLiteral(" where ");
    r += table + QLatin1Char('.') + champ;
    // An index outside the list falls back to " = ".
    r += OperateursConditions().value(e.condition, OperateursConditions().first());
    r += Emplacement(champ);
    // " not like " contains " like " too, so both get the wildcards. Only the quoted placeholder
    // is changed: number and date placeholders stay as they are.
    if (r.contains(QLatin1String(" like ")))
      r.replace(QStringLiteral("'parametre'"), QStringLiteral("'*parametre*'"));
  }
  if (!e.champRupture.isEmpty()) r += QStringLiteral(" order by 1 ");
  return r;
}

// The list is emptied before anything can fail, so false leaves it empty. A name known to the
// schema takes the schema's spelling; another is tried as given, provided it passes as an
// identifier. A table that the base does not describe gives an empty record, hence false.
bool ColonnesDeLaBase(const QString &table, QStringList *colonnes) {
  colonnes->clear();
  const Schema::Table *t = Schema::table(table);
  const QString nom = t ? t->nom : table;
  if (Sql::identifiant(nom).isEmpty()) return false;
  // The table's columns as the base describes them: no row is read.
  const QSqlRecord r = Fonctionnel::OuvrirBase().record(nom);
  if (r.isEmpty()) return false;
  for (int i = 0; i < r.count(); ++i) *colonnes << r.fieldName(i);
  return true;
}

// Any box number other than 1 means the second box. An empty table name clears the box and counts
// as success. When the columns cannot be read, the name stays in the state although its list is
// empty.
bool ChoisirTable(EtatConstructeur &e, int boite, const QString &table,
                  const LecteurColonnes &lire) {
  QString &nom = boite == 1 ? e.table1 : e.table2;
  QList<ColonneConstructeur> &colonnes = boite == 1 ? e.colonnes1 : e.colonnes2;
  QString &condition = boite == 1 ? e.champCond1 : e.champCond2;
  nom = table;
  colonnes.clear();
  condition.clear();
  if (nom.isEmpty()) return true;
  nom = NomTable(nom);
  QStringList noms;
  if (!lire(nom, &noms)) return false;
  for (const QString &n : noms) colonnes.append({n, false});
  return true;
}

// Restores the state in a fixed order: tables first, since ChoisirTable empties the condition
// field and the ticks, then ticked columns, then condition, operator and pre-filled value. Fields
// beyond the third may be missing, and what they would have said is then sought in the statement's
// words.
ChargementLigne ChargerLigne(const QStringList &f, int conditionPrecedente,
                             const LecteurColonnes &lire, const QString &utilisateur,
                             const QDate &aujourdhui) {
  ChargementLigne c;
  if (f.size() < 3) return c;
  c.ok = true;
  EtatConstructeur &e = c.etat;
  e.condition = conditionPrecedente;
  e.titre = f.at(0);
  c.requete = f.at(2);
  e.champRupture = f.value(3);
  const QString table1 = f.value(4), table2 = f.value(5);

  const QStringList mots =
      TraitementChaines::NormaliserChaine(c.requete).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const auto prendre = [&](int boite, const QString &table) {
    if (!ChoisirTable(e, boite, table, lire)) ++c.tablesInaccessibles;
  };
  if (!table1.isEmpty()) prendre(1, table1);
  if (!table2.isEmpty()) prendre(2, table2);

  // The words that open a section of the statement. ORDER, HAVING and LIMIT close the table
  // list too, so that a one-table statement sorted or limited finds no second table there.
  enum class Section { Aucune, Select, From, Where };
  const auto section = [](const QString &mot, Section courante) {
    if (mot == QLatin1String("SELECT")) return Section::Select;
    if (mot == QLatin1String("FROM")) return Section::From;
    if (mot == QLatin1String("WHERE")) return Section::Where;
    if (mot == QLatin1String("GROUP") || mot == QLatin1String("ORDER") ||
        mot == QLatin1String("HAVING") || mot == QLatin1String("LIMIT"))
      return Section::Aucune;
    return courante;
  };
  const auto motCle = [](const QString &mot) {
    return mot == QLatin1String("SELECT") || mot == QLatin1String("FROM") ||
           mot == QLatin1String("WHERE");
  };

  // Runs only when the line stores neither table. The first two words of the from section become
  // the tables, and the first word of the where section that is not one of them becomes the
  // condition field: "from Societes where Societes.Ville" gives Societes, then Ville.
  if (e.table1.isEmpty() && e.table2.isEmpty()) {
    Section s = Section::Aucune;
    for (const QString &mot : mots) {
      const Section suivante = section(mot, s);
      // The second test catches a keyword that repeats the current section, such as a second
      // SELECT, which would otherwise be read as a name.
      if (suivante != s || motCle(mot)) {
        s = suivante;
        continue;
      }
      if (s == Section::From) {
        if (e.table1.isEmpty())
          prendre(1, mot);
        else if (e.table2.isEmpty())
          prendre(2, mot);
      } else if (s == Section::Where && e.champCond1.isEmpty()) {
        if (mot.compare(e.table1, Qt::CaseInsensitive) != 0 &&
            mot.compare(e.table2, Qt::CaseInsensitive) != 0)
          e.champCond1 = TraitementChaines::NomPropre(mot);
      }
    }
  }

  {
    Section s = Section::Aucune;
    for (int i = 0; i < mots.size(); ++i) {
      const QString &mot = mots.at(i);
      const Section suivante = section(mot, s);
      if (suivante != s || motCle(mot)) {
        s = suivante;
        continue;
      }
      if (s != Section::Select) continue;
      if (mot == QLatin1String("RUPTURE")) {
        // In "Ville as rupture" the field stands two words before RUPTURE. It replaces the break
        // field stored in the line.
        if (i >= 2) e.champRupture = mots.at(i - 2);
        continue;
      }
      const QString avant = i > 0 ? mots.at(i - 1) : QString();
      // With two tables the column's word must follow its table's name, so Contacts.Nom does not
      // tick Nom in Societes. With one table the name alone is enough.
      if (!e.table2.isEmpty()) {
        for (ColonneConstructeur &col : e.colonnes1)
          if (col.nom.toUpper() == mot && avant == e.table1.toUpper()) col.cochee = true;
        for (ColonneConstructeur &col : e.colonnes2)
          if (col.nom.toUpper() == mot && avant == e.table2.toUpper()) col.cochee = true;
      } else {
        for (ColonneConstructeur &col : e.colonnes1)
          if (col.nom.toUpper() == mot) col.cochee = true;
      }
    }
  }

  // Stored condition fields replace what the where section suggested, even when they are empty.
  // The size test matters: a shorter line keeps the suggestion.
  if (f.size() > 6) e.champCond1 = f.at(6);
  if (f.size() > 7) e.champCond2 = f.at(7);
  if (f.size() > 8) e.libCond = f.at(8);

  const QStringList &legendes = LegendesConditions();
  // The loop does not stop at the first match, so the last one in the list wins. In a joined
  // statement the join's " = " matches at 0 and a later " > " then sets 1. The spaces keep " > "
  // from matching inside " >= ".
  for (int k = 0; k < legendes.size(); ++k)
    if (c.requete.contains(QLatin1Char(' ') + legendes.at(k) + QLatin1Char(' '))) e.condition = k;

  const QString cinqJours = aujourdhui.addDays(-5).toString(QStringLiteral("dd/MM/yyyy"));
  const QString ensemble =
      (f.at(1) + QLatin1Char(' ') + e.champCond1 + QLatin1Char(' ') + e.champCond2)
          .trimmed()
          .toLower();
  // The later tests win: a user prompt on a DateCreation condition gives the user, but a prompt
  // that itself holds "date" puts back the date of five days earlier, even when the condition is
  // on a user field.
  if (ensemble.contains(QLatin1String("date"))) c.parametre = cinqJours;
  if (ensemble.contains(QLatin1String("utilisateur"))) c.parametre = utilisateur;
  c.libelleParam = f.at(1);
  e.libCond = f.at(1);
  const QString invite = c.libelleParam.toUpper();
  if (invite.contains(QLatin1String("DEPUIS LE")) || invite.contains(QLatin1String("DATE")))
    c.parametre = cinqJours;
  return c;
}

}  // namespace Reporting
