#include "data/jetonssql.h"

#include <QSet>
#include <vector>

namespace JetonsSql {

namespace {

bool jsLettre(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
         c.unicode() >= 0x80;
}

// Words that end a list of tables at their level, or that cannot be a table's alias.
const QSet<QString> &jsMotsClause() {
  static const QSet<QString> m = {
      QStringLiteral("where"),     QStringLiteral("group"),     QStringLiteral("order"),
      QStringLiteral("having"),    QStringLiteral("limit"),     QStringLiteral("union"),
      QStringLiteral("except"),    QStringLiteral("intersect"), QStringLiteral("window"),
      QStringLiteral("set"),       QStringLiteral("select"),    QStringLiteral("values"),
      QStringLiteral("returning"), QStringLiteral("for"),       QStringLiteral("lock"),
      QStringLiteral("procedure"), QStringLiteral("into"),      QStringLiteral("offset"),
      QStringLiteral("fetch")};
  return m;
}

const QSet<QString> &jsMotsNonAlias() {
  static const QSet<QString> m = [] {
    QSet<QString> s = jsMotsClause();
    for (const char *w : {"join",        "inner",   "left",          "right", "full", "outer",
                          "cross",       "natural", "straight_join", "force", "use",  "ignore",
                          "indexed",     "not",     "partition",     "as",    "from", "lateral",
                          "tablesample", "with",    "and",           "or",    "on",   "using"})
      s.insert(QString::fromLatin1(w));
    return s;
  }();
  return m;
}

// The index of the token closing the bracket opened at `ouvrant`, or the last one.
qsizetype jsFermant(const QList<Jeton> &j, qsizetype ouvrant) {
  int profondeur = 0;
  for (qsizetype k = ouvrant; k < j.size(); ++k) {
    if (j.at(k).estSigne(u'(')) ++profondeur;
    if (j.at(k).estSigne(u')') && --profondeur == 0) return k;
  }
  return j.size() - 1;
}

}  // namespace

bool Lire(const QString &sql, Dialecte dialecte, QList<Jeton> *jetons) {
  const bool mariadb = dialecte != Dialecte::SQLite;
  const qsizetype n = sql.size();
  bool executable = false;  // inside "/*! ... */": its text is code
  for (qsizetype i = 0; i < n;) {
    const QChar c = sql.at(i);
    const QChar s = i + 1 < n ? sql.at(i + 1) : QChar();
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('-') && s == QLatin1Char('-') &&
        (!mariadb || i + 2 >= n || sql.at(i + 2).unicode() <= ' ')) {
      // A comment to the line's end (MariaDB wants a blank after "--": "--x" is code).
      while (i < n && sql.at(i) != QLatin1Char('\n')) ++i;
      continue;
    }
    if (c == QLatin1Char('#')) return false;  // a MariaDB comment, an error for SQLite
    if (c == QLatin1Char('/') && s == QLatin1Char('*')) {
      qsizetype j = i + 2;
      const bool marque =
          mariadb && j < n &&
          (sql.at(j) == QLatin1Char('!') || (sql.at(j).toUpper() == QLatin1Char('M') && j + 1 < n &&
                                             sql.at(j + 1) == QLatin1Char('!')));
      if (marque || executable) {
        if (executable) return false;  // no comment inside an executable one
        // An executable comment: its version number, then code up to "*/".
        j += sql.at(j) == QLatin1Char('!') ? 1 : 2;
        while (j < n && sql.at(j).isDigit()) ++j;
        executable = true;
        i = j;
        continue;
      }
      const qsizetype f = sql.indexOf(QLatin1String("*/"), j);
      if (f < 0) return false;
      i = f + 2;
      continue;
    }
    if (executable && c == QLatin1Char('*') && s == QLatin1Char('/')) {
      executable = false;
      i += 2;
      continue;
    }
    const bool crochet = !mariadb && c == QLatin1Char('[');
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || crochet) {
      const QChar fin = crochet ? QLatin1Char(']') : c;
      // MariaDB reads a backslash in a text (not in a `name`) as an escape, unless the server
      // runs without; SQLite never does.
      const bool echappement = dialecte == Dialecte::MariaDB && c != QLatin1Char('`');
      QString contenu;
      qsizetype j = i + 1;
      bool ferme = false;
      while (j < n) {
        const QChar x = sql.at(j);
        if (echappement && x == QLatin1Char('\\') && j + 1 < n) {
          contenu += sql.at(j + 1);
          j += 2;
          continue;
        }
        if (x == fin) {
          if (!crochet && j + 1 < n && sql.at(j + 1) == fin) {
            contenu += x;
            j += 2;
            continue;
          }
          ferme = true;
          break;
        }
        contenu += x;
        ++j;
      }
      if (!ferme) return false;
      // A text between double quotes is a name for SQLite, and for MariaDB in ANSI mode.
      const bool nom = c != QLatin1Char('\'');
      jetons->append(
          {nom ? Jeton::Nom : Jeton::Texte, nom ? contenu.toLower() : contenu, contenu, i, j + 1});
      i = j + 1;
      continue;
    }
    if (jsLettre(c)) {
      qsizetype j = i;
      while (j < n && jsLettre(sql.at(j))) ++j;
      const QString mot = sql.mid(i, j - i);
      jetons->append({Jeton::Mot, mot.toLower(), mot, i, j});
      i = j;
      continue;
    }
    jetons->append({Jeton::Signe, QString(c), QString(c), i, i + 1});
    ++i;
  }
  return !executable;
}

QStringList NomsRequetesWith(const QList<Jeton> &j) {
  QStringList noms;
  for (qsizetype k = 0; k < j.size(); ++k) {
    if (!j.at(k).estMot("with")) continue;
    qsizetype i = k + 1;
    if (i < j.size() && j.at(i).estMot("recursive")) ++i;
    // name [(columns)] AS [[NOT] MATERIALIZED] (query) [, ...]
    while (i < j.size() && j.at(i).estNom()) {
      noms << j.at(i).texte;
      ++i;
      if (i < j.size() && j.at(i).estSigne(u'(')) i = jsFermant(j, i) + 1;
      if (i >= j.size() || !j.at(i).estMot("as")) break;
      ++i;
      if (i < j.size() && j.at(i).estMot("not")) ++i;
      if (i < j.size() && j.at(i).estMot("materialized")) ++i;
      if (i >= j.size() || !j.at(i).estSigne(u'(')) break;
      i = jsFermant(j, i) + 1;
      if (i >= j.size() || !j.at(i).estSigne(u',')) break;
      ++i;
    }
  }
  return noms;
}

QList<TableNommee> Tables(const QList<Jeton> &j) {
  const QStringList with = NomsRequetesWith(j);
  QList<TableNommee> tables;
  struct Niveau {
    bool requete = true;           // a query's level (not a function's or a column list's)
    bool liste = false;            // in a list of tables: "," brings the next one
    bool attente = false;          // the next name is a table
    bool ecriture = false;         // ... that the statement writes
    bool cibleDelete = false;      // the names before FROM of a multi-table DELETE
    bool semiJointure = false;     // inside a sub-select of a condition
    bool condition = false;        // after WHERE, ON or HAVING at this level
    bool fromDelete = false;       // the tables after DELETE FROM (up to USING) are written
    qsizetype derniereTable = -1;  // in `tables`, for its alias
  };
  std::vector<Niveau> pile(1);
  // Aliases of the statement's tables (a multi-table DELETE names its targets by them).
  QList<QPair<QString, qsizetype>> alias;
  QList<QPair<QString, qsizetype>> ciblesDelete;  // names before FROM, resolved at the end
  const auto mot = [&j](qsizetype k) -> const Jeton * { return k < j.size() ? &j.at(k) : nullptr; };
  for (qsizetype k = 0; k < j.size(); ++k) {
    const Jeton &t = j.at(k);
    Niveau &niv = pile.back();
    if (t.estSigne(u'(')) {
      const Jeton *suivant = mot(k + 1);
      Niveau n;
      n.requete = suivant && (suivant->estMot("select") || suivant->estMot("with") ||
                              suivant->estMot("values") || suivant->estSigne(u'('));
      const Jeton *avant = k > 0 ? &j.at(k - 1) : nullptr;
      n.semiJointure = niv.semiJointure || niv.condition ||
                       (avant && (avant->estMot("in") || avant->estMot("exists")));
      // A derived table or a sub-select where a table stands: its alias may follow.
      if (niv.attente) niv.attente = false;
      pile.push_back(n);
      continue;
    }
    if (t.estSigne(u')')) {
      if (pile.size() > 1) pile.pop_back();
      continue;
    }
    if (t.estSigne(u',')) {
      if (niv.liste || niv.cibleDelete) niv.attente = niv.liste;
      continue;
    }
    if (t.genre == Jeton::Texte || t.genre == Jeton::Signe) continue;
    const bool motCle = t.genre == Jeton::Mot;
    if (!niv.requete) continue;
    if (motCle) {
      if (t.texte == QLatin1String("where") || t.texte == QLatin1String("on") ||
          t.texte == QLatin1String("having"))
        niv.condition = true;
      else if (t.texte == QLatin1String("select") || t.texte == QLatin1String("from") ||
               t.texte == QLatin1String("join") || t.texte == QLatin1String("group") ||
               t.texte == QLatin1String("order") || t.texte == QLatin1String("union") ||
               t.texte == QLatin1String("set") || t.texte == QLatin1String("values"))
        niv.condition = false;
    }
    // A keyword that places tables.
    if (motCle && !niv.attente) {
      const Jeton *avant = k > 0 ? &j.at(k - 1) : nullptr;
      if (t.texte == QLatin1String("from")) {
        niv.liste = true;
        niv.attente = true;
        niv.ecriture = niv.fromDelete;
        niv.cibleDelete = false;
        continue;
      }
      if (t.texte == QLatin1String("join") || t.texte == QLatin1String("straight_join")) {
        niv.attente = true;
        niv.liste = true;
        continue;
      }
      if (t.texte == QLatin1String("into") && avant &&
          (avant->estMot("insert") || avant->estMot("replace") || avant->estMot("ignore") ||
           avant->estMot("low_priority") || avant->estMot("delayed") ||
           avant->estMot("high_priority") || (k >= 2 && j.at(k - 2).estMot("or")))) {
        niv.attente = true;
        niv.ecriture = true;
        niv.liste = false;
        continue;
      }
      if (t.texte == QLatin1String("update") &&
          !(avant && (avant->estMot("key") || avant->estMot("for") || avant->estMot("do")))) {
        // UPDATE [OR x] [LOW_PRIORITY] [IGNORE] t[, u | JOIN u ...] SET
        qsizetype i = k + 1;
        if (mot(i) && mot(i)->estMot("or")) i += 2;
        while (mot(i) && (mot(i)->estMot("low_priority") || mot(i)->estMot("ignore"))) ++i;
        k = i - 1;
        niv.attente = true;
        niv.ecriture = true;
        niv.liste = true;
        continue;
      }
      if (t.texte == QLatin1String("delete")) {
        qsizetype i = k + 1;
        while (mot(i) && (mot(i)->estMot("low_priority") || mot(i)->estMot("quick") ||
                          mot(i)->estMot("ignore")))
          ++i;
        k = i - 1;
        if (mot(i) && mot(i)->estMot("from")) {
          niv.fromDelete = true;  // DELETE FROM t [, u USING ...]
        } else {
          niv.cibleDelete = true;  // DELETE t[, u] FROM ...
          niv.attente = false;
        }
        continue;
      }
      if (t.texte == QLatin1String("using") && niv.fromDelete) {
        niv.fromDelete = false;
        niv.ecriture = false;
        niv.liste = true;
        niv.attente = true;
        continue;
      }
      if (jsMotsClause().contains(t.texte)) {
        niv.liste = false;
        niv.ecriture = false;
        niv.fromDelete = false;
        continue;
      }
    }
    if (niv.cibleDelete) {
      // A target named before FROM: a table or its alias, "t.*" allowed.
      ciblesDelete << qMakePair(t.texte, k);
      if (mot(k + 1) && mot(k + 1)->estSigne(u'.'))
        k += mot(k + 2) && mot(k + 2)->estSigne(u'*') ? 2 : 0;
      continue;
    }
    if (niv.attente) {
      niv.attente = false;
      // A function where a table stands ("json_each(x)") is none.
      qsizetype i = k;
      QString schema;
      QString nom = t.texte;
      if (mot(k + 1) && mot(k + 1)->estSigne(u'.') && mot(k + 2) && mot(k + 2)->estNom()) {
        schema = nom;
        nom = j.at(k + 2).texte;
        i = k + 2;
      }
      // (An INSERT's target is followed by its list of columns.)
      if (!niv.ecriture && mot(i + 1) && mot(i + 1)->estSigne(u'(')) {
        k = i;
        continue;
      }
      if (!(schema.isEmpty() && with.contains(nom))) {
        tables.append({schema, nom, i, niv.ecriture, niv.semiJointure});
        niv.derniereTable = tables.size() - 1;
      }
      k = i;
      // Its alias: "AS x" or a bare name that is no keyword.
      if (mot(k + 1) && mot(k + 1)->estMot("as") && mot(k + 2) && mot(k + 2)->estNom()) {
        alias << qMakePair(j.at(k + 2).texte, niv.derniereTable);
        k += 2;
      } else if (mot(k + 1) && mot(k + 1)->estNom() &&
                 !(mot(k + 1)->genre == Jeton::Mot &&
                   jsMotsNonAlias().contains(mot(k + 1)->texte))) {
        alias << qMakePair(j.at(k + 1).texte, niv.derniereTable);
        k += 1;
      }
      continue;
    }
  }
  // The targets of a multi-table DELETE: the tables they name, directly or by alias.
  for (const auto &[nom, jeton] : ciblesDelete) {
    bool trouve = false;
    for (const auto &[a, index] : alias)
      if (a == nom && index >= 0 && index < tables.size()) {
        tables[index].ecrite = true;
        trouve = true;
      }
    for (TableNommee &t : tables)
      if (!trouve && t.nom == nom) {
        t.ecrite = true;
        trouve = true;
      }
    if (!trouve) tables.append({QString(), nom, jeton, true, false});
  }
  return tables;
}

QList<TableNommee> Tables(const QString &sql, Dialecte dialecte) {
  QList<Jeton> jetons;
  if (!Lire(sql, dialecte, &jetons)) return {};
  return Tables(jetons);
}

}  // namespace JetonsSql
