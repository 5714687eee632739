// The check of a statement typed by a user, on its tokens as the engine reads them: comments
// and quoted texts set aside, MariaDB's executable comments ("/*! ... */", "/*M! ... */")
// read as the code they are.
#include <QSet>
#include <QStringList>

#include "data/jetonssql.h"
#include "data/sql.h"

namespace Sql {

const QString kRefusLecture =
    QStringLiteral("La requête doit être une seule instruction de lecture.");

namespace {

using JetonLecture = JetonsSql::Jeton;

enum class Regles { SQLite, MariaDB, MariaDBSansEchappement };

JetonsSql::Dialecte sqlLecture_dialecte(Regles r) {
  switch (r) {
    case Regles::SQLite:
      return JetonsSql::Dialecte::SQLite;
    case Regles::MariaDB:
      return JetonsSql::Dialecte::MariaDB;
    case Regles::MariaDBSansEchappement:
      return JetonsSql::Dialecte::MariaDBSansEchappement;
  }
  return JetonsSql::Dialecte::SQLite;
}

QString sqlLecture_refus(const QString &sql, Regles regles) {
  QList<JetonLecture> jetons;
  if (!JetonsSql::Lire(sql, sqlLecture_dialecte(regles), &jetons)) return kRefusLecture;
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
