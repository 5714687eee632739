// The check of a statement typed by a user, on its tokens as the engine reads them: comments
// and quoted texts set aside, MariaDB's executable comments ("/*! ... */", "/*M! ... */")
// read as the code they are.
#include <QSet>
#include <QStringList>

#include "data/sql.h"

namespace Sql {

const QString kRefusLecture =
    QStringLiteral("La requête doit être une seule instruction de lecture.");

namespace {

struct JetonLecture {
  enum Genre { Mot, Nom, Texte, Signe } genre = Signe;
  QString texte;  // a word or a quoted name in lower case; a sign as it is
};

enum class Regles { SQLite, MariaDB, MariaDBSansEchappement };

bool sqlLecture_lettre(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
         c.unicode() >= 0x80;
}

// The tokens of `sql`, or false (with `refus`) when it cannot be read safely: a comment or a
// quote left open, a "#", a comment inside an executable comment.
bool sqlLecture_jetons(const QString &sql, Regles regles, QList<JetonLecture> &jetons,
                       QString *refus) {
  const bool mariadb = regles != Regles::SQLite;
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
    if (c == QLatin1Char('#')) {  // a MariaDB comment, an error for SQLite: refused
      *refus = kRefusLecture;
      return false;
    }
    if (c == QLatin1Char('/') && s == QLatin1Char('*')) {
      qsizetype j = i + 2;
      const bool marque =
          mariadb && j < n &&
          (sql.at(j) == QLatin1Char('!') || (sql.at(j).toUpper() == QLatin1Char('M') && j + 1 < n &&
                                             sql.at(j + 1) == QLatin1Char('!')));
      if (marque || executable) {
        if (executable) {  // no comment inside an executable one
          *refus = kRefusLecture;
          return false;
        }
        // An executable comment: its version number, then code up to "*/".
        j += sql.at(j) == QLatin1Char('!') ? 1 : 2;
        while (j < n && sql.at(j).isDigit()) ++j;
        executable = true;
        i = j;
        continue;
      }
      const qsizetype f = sql.indexOf(QLatin1String("*/"), j);
      if (f < 0) {
        *refus = kRefusLecture;
        return false;
      }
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
      const bool echappement = regles == Regles::MariaDB && c != QLatin1Char('`');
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
      if (!ferme) {
        *refus = kRefusLecture;
        return false;
      }
      // A text between double quotes is a name for SQLite, and for MariaDB in ANSI mode.
      const bool nom = c != QLatin1Char('\'');
      jetons.append({nom ? JetonLecture::Nom : JetonLecture::Texte, contenu.toLower()});
      i = j + 1;
      continue;
    }
    if (sqlLecture_lettre(c)) {
      qsizetype j = i;
      while (j < n && sqlLecture_lettre(sql.at(j))) ++j;
      jetons.append({JetonLecture::Mot, sql.mid(i, j - i).toLower()});
      i = j;
      continue;
    }
    jetons.append({JetonLecture::Signe, QString(c)});
    ++i;
  }
  if (executable) {
    *refus = kRefusLecture;
    return false;
  }
  return true;
}

QString sqlLecture_refus(const QString &sql, Regles regles) {
  QList<JetonLecture> jetons;
  QString refus;
  if (!sqlLecture_jetons(sql, regles, jetons, &refus)) return refus;
  // One statement: one ";" at most, at the end.
  if (!jetons.isEmpty() && jetons.last().genre == JetonLecture::Signe &&
      jetons.last().texte == QLatin1String(";"))
    jetons.removeLast();
  if (jetons.isEmpty()) return kRefusLecture;
  // What it starts with, past its opening brackets: SELECT, or WITH whose statement is one.
  qsizetype premier = 0;
  while (premier < jetons.size() && jetons.at(premier).texte == QLatin1String("(")) ++premier;
  if (premier == jetons.size() || jetons.at(premier).genre != JetonLecture::Mot)
    return kRefusLecture;
  const QString &verbe = jetons.at(premier).texte;
  if (verbe != QLatin1String("select") && verbe != QLatin1String("with")) return kRefusLecture;
  static const QSet<QString> instructions = {QStringLiteral("select"),  QStringLiteral("insert"),
                                             QStringLiteral("update"),  QStringLiteral("delete"),
                                             QStringLiteral("replace"), QStringLiteral("values"),
                                             QStringLiteral("table"),   QStringLiteral("merge")};
  // Words no reading needs: writing into a file or a variable, reading a file of the server,
  // loading a library, moving a sequence.
  static const QSet<QString> interdits = {
      QStringLiteral("into"),      QStringLiteral("outfile"),        QStringLiteral("dumpfile"),
      QStringLiteral("load_file"), QStringLiteral("load_extension"), QStringLiteral("readfile"),
      QStringLiteral("writefile"), QStringLiteral("fts3_tokenizer"), QStringLiteral("nextval"),
      QStringLiteral("setval"),    QStringLiteral("sys_exec"),       QStringLiteral("sys_eval")};
  // The server's own schemas: accounts, settings, other users' sessions.
  static const QSet<QString> schemas = {
      QStringLiteral("mysql"), QStringLiteral("information_schema"),
      QStringLiteral("performance_schema"), QStringLiteral("sys")};
  int profondeur = 0;
  bool apresWith = verbe == QLatin1String("with");
  for (qsizetype k = 0; k < jetons.size(); ++k) {
    const JetonLecture &j = jetons.at(k);
    if (j.genre == JetonLecture::Signe) {
      if (j.texte == QLatin1String(";")) return kRefusLecture;
      if (j.texte == QLatin1String("(")) ++profondeur;
      if (j.texte == QLatin1String(")")) --profondeur;
      continue;
    }
    if (j.genre == JetonLecture::Texte) continue;
    const auto suiviDe = [&](const char *signe) {
      return k + 1 < jetons.size() && jetons.at(k + 1).genre == JetonLecture::Signe &&
             jetons.at(k + 1).texte == QLatin1String(signe);
    };
    // A quoted name counts as a word where it is called (`load_file`(...)): elsewhere it
    // may be a text (MariaDB's double quotes).
    if (interdits.contains(j.texte) && (j.genre == JetonLecture::Mot || suiviDe("("))) {
      if (j.texte == QLatin1String("load_file"))
        return QStringLiteral("Requête non autorisée : la fonction LOAD_FILE n'est pas permise.");
      if (j.texte == QLatin1String("into") || j.texte == QLatin1String("outfile") ||
          j.texte == QLatin1String("dumpfile"))
        return QStringLiteral(
            "Requête non autorisée : une requête de lecture n'écrit rien (INTO n'est pas "
            "permis).");
      return QStringLiteral("Requête non autorisée : la fonction %1 n'est pas permise.")
          .arg(j.texte.toUpper());
    }
    // A name qualified by a schema of the server ("mysql.user", `information_schema`.x).
    if (schemas.contains(j.texte) && suiviDe("."))
      return QStringLiteral(
                 "Requête non autorisée : seules les tables de la base peuvent être lues (%1).")
          .arg(j.texte);
    // The statement a WITH leads to: the first of its level after the named queries.
    if (apresWith && j.genre == JetonLecture::Mot && k > premier && profondeur == premier &&
        instructions.contains(j.texte)) {
      if (j.texte != QLatin1String("select")) return kRefusLecture;
      apresWith = false;
    }
  }
  return apresWith ? kRefusLecture : QString();
}

}  // namespace

QString RefusLecture(const QString &sql, bool mariadb) {
  if (!mariadb) return sqlLecture_refus(sql, Regles::SQLite);
  // A server may read backslashes in texts as escapes or not (NO_BACKSLASH_ESCAPES): the
  // statement must pass both readings.
  const QString refus = sqlLecture_refus(sql, Regles::MariaDB);
  return refus.isEmpty() ? sqlLecture_refus(sql, Regles::MariaDBSansEchappement) : refus;
}

}  // namespace Sql
