/*
 * Turns a stored query into SQL text with bound values, and an engine's error text into French.
 * TraduireRequete walks the query once from left to right; each branch copies a piece to sql, or
 * writes a ? and adds its value to valeurs at the same moment, which keeps both in the same order.
 * The first message put in erreur ends the walk. The finished text must then pass EstSelectUnique
 * and Sql::RefusLecture for both engines before ok is set. MessageMoteur stands apart and works on
 * the error text alone.
 */
#include "reports/requetetraduction.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QVariantList>

#include "common/horloge.h"
#include "data/base.h"
#include "data/schema.h"
#include "data/sql.h"

namespace Reporting {

const QString kMessageSelectSeul =
    QStringLiteral("Requête non autorisée : seule une instruction SELECT peut être exécutée.");

namespace {

const QString kMotParametreTraduction = QStringLiteral("parametre");

// Sets where a word ends, for the walk in TraduireRequete and for EstSelectUnique. With "_"
// counted in, parametre_2 is one word and not the placeholder.
bool requeteTraduction_caractereMot(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// A date written between two "#" by users or by the old date helper: "yyyy-MM-dd" (local
// base), "MM/dd/yyyy" (shared base, "." also accepted), each with an optional time. A day and
// month that cannot be read month first are read day first.
QDateTime requeteTraduction_dateLitterale(const QString &texte) {
  QString t = texte.trimmed();
  t.replace(QLatin1Char('.'), QLatin1Char('/'));
  // The C locale keeps the reading the same whatever the language of the machine.
  const QLocale c = QLocale::c();
  static const char *const formatsIso[] = {"yyyy-M-d", "yyyy-M-d H:mm", "yyyy-M-d H:mm:ss",
                                           "yyyy/M/d"};
  for (const char *f : formatsIso) {
    const QDateTime d = c.toDateTime(t, QLatin1String(f));
    if (d.isValid()) return d;
  }
  // The order settles the ambiguous dates: 02/01/2024 is taken month first, as 1 February, while
  // 25/12/2024 fails there for want of a month 25 and is then read as 25 December.
  static const char *const formatsUs[] = {"M/d/yyyy", "M/d/yyyy H:mm", "M/d/yyyy H:mm:ss",
                                          "d/M/yyyy", "d/M/yyyy H:mm", "d/M/yyyy H:mm:ss"};
  for (const char *f : formatsUs) {
    const QDateTime d = c.toDateTime(t, QLatin1String(f));
    if (d.isValid()) return d;
  }
  return QDateTime();
}

// The typed value as a number: a whole number when it has no decimals, the French comma read
// as a point.
QVariant requeteTraduction_nombre(const QString &texte) {
  QString t = texte.trimmed();
  // Plain, no-break and narrow no-break blanks can stand between thousands: "1 250,5" becomes
  // "1250,5", then 1250.5.
  t.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
  bool ok = false;
  const qlonglong n = t.toLongLong(&ok);
  if (ok) return n;
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
  if (!decimal.match(t).hasMatch()) return QVariant();
  const double d = t.toDouble(&ok);
  return ok ? QVariant(d) : QVariant();
}

// Expects the text with its doubled quotes already reduced to one, as the walk leaves it in
// contenu: l'eau gives 'l''eau'.
QString requeteTraduction_entreApostrophes(const QString &texte) {
  QString t = texte;
  t.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

}  // namespace

bool EstSelectUnique(const QString &sql) {
  qsizetype i = 0;
  const qsizetype n = sql.size();
  while (i < n) {
    const QChar c = sql.at(i);
    if (c.isSpace() || c == QLatin1Char('(')) {
      ++i;
    } else if (sql.mid(i, 2) == QLatin1String("--")) {
      while (i < n && sql.at(i) != QLatin1Char('\n')) ++i;
    } else if (sql.mid(i, 2) == QLatin1String("/*")) {
      const qsizetype f = sql.indexOf(QLatin1String("*/"), i + 2);
      // A comment that is not closed swallows the rest, so no first word can be found.
      if (f < 0) return false;
      i = f + 2;
    } else {
      break;
    }
  }
  if (sql.mid(i, 6).compare(QLatin1String("select"), Qt::CaseInsensitive) != 0) return false;
  // Without this test a longer word that begins with the same six letters, such as SELECTION,
  // would pass.
  if (i + 6 < n && requeteTraduction_caractereMot(sql.at(i + 6))) return false;
  return Sql::instructionUnique(sql);
}

Traduction TraduireRequete(const QString &s, const QString &parametre, bool essai,
                           const QDate &aujourdhuiDonne) {
  const QDate aujourdhui = aujourdhuiDonne.isValid() ? aujourdhuiDonne : Horloge::aujourdhui();
  Traduction r;
  QString sql;
  sql.reserve(s.size() + 16);
  QVariantList valeurs;
  QString erreur;

  const QString texteParam = essai ? kMotParametreTraduction : parametre;
  // dateParam and nombreParam report a failure through erreur and return an empty value. The ? is
  // still written after that, but the walk stops and the text is dropped. An error already set is
  // kept.
  auto dateParam = [&]() -> QVariant {
    if (essai) return QDateTime(aujourdhui, QTime(0, 0));
    QDate d;
    if (Systeme::LireDateTexte(parametre.trimmed(), &d)) return QDateTime(d, QTime(0, 0));
    if (erreur.isEmpty())
      erreur = parametre.trimmed().isEmpty()
                   ? QStringLiteral("Ce rapport attend une date en paramètre (jj/mm/aaaa).")
                   : QStringLiteral("« ") + parametre.trimmed() +
                         QStringLiteral(
                             " » n'est pas une date : ce rapport attend une date en "
                             "paramètre (jj/mm/aaaa).");
    return QVariant();
  };
  auto nombreParam = [&]() -> QVariant {
    if (essai) return 1;
    // The number is tried before the date: 2024 is bound as the number 2024, and only a text that
    // is no number goes on to LireDateTexte.
    const QVariant n = requeteTraduction_nombre(parametre);
    if (n.isValid()) return n;
    QDate d;
    if (Systeme::LireDateTexte(parametre.trimmed(), &d)) return QDateTime(d, QTime(0, 0));
    if (erreur.isEmpty())
      erreur = parametre.trimmed().isEmpty()
                   ? QStringLiteral("Ce rapport attend un nombre en paramètre.")
                   : QStringLiteral("« ") + parametre.trimmed() +
                         QStringLiteral(
                             " » n'est pas un nombre : ce rapport attend un nombre en "
                             "paramètre.");
    return QVariant();
  };

  // The last word met when only blanks followed it: tells a LIKE pattern.
  QString motPrecedent;
  const qsizetype n = s.size();
  qsizetype i = 0;
  // Each branch must move i past what it has consumed, otherwise the walk would not end. Literals,
  // dates, backquoted names and comments are tested before words because they are taken whole: the
  // word parametre in a comment stays as it is.
  while (i < n && erreur.isEmpty()) {
    const QChar c = s.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      // A text literal; a doubled quote stands for one.
      QString contenu;
      qsizetype j = i + 1;
      bool ferme = false;
      while (j < n) {
        // Only the quote that opened the literal can close it; the other kind is ordinary text.
        // 'l''eau' gives l'eau in contenu.
        if (s.at(j) == c) {
          if (j + 1 < n && s.at(j + 1) == c) {
            contenu += c;
            j += 2;
            continue;
          }
          ferme = true;
          break;
        }
        contenu += s.at(j++);
      }
      if (!ferme) {
        erreur = QStringLiteral("Un texte entre apostrophes n'est pas fermé dans la requête.");
        break;
      }
      // The star is a wildcard only after LIKE: LIKE 'A*' becomes LIKE 'A%', while = 'A*' keeps
      // its star.
      const bool like = motPrecedent == QLatin1String("LIKE");
      if (contenu.contains(kMotParametreTraduction)) {
        QString v = contenu;
        v.replace(kMotParametreTraduction, texteParam);
        // '*parametre*' counts as a pattern even without LIKE before it. The stars are replaced
        // after the value has gone in, so a star typed by the user becomes a wildcard too: A*B is
        // bound as %A%B%.
        if (like || contenu == QLatin1String("*parametre*"))
          v.replace(QLatin1Char('*'), QLatin1Char('%'));
        sql += QLatin1Char('?');
        valeurs << v;
      } else if (like) {
        contenu.replace(QLatin1Char('*'), QLatin1Char('%'));
        sql += requeteTraduction_entreApostrophes(contenu);
      } else if (c == QLatin1Char('"')) {
        sql += requeteTraduction_entreApostrophes(contenu);
      } else {
        // Copied from the source and not from contenu, whose doubled apostrophes have been reduced
        // to one.
        sql += s.mid(i, j + 1 - i);
      }
      i = j + 1;
      motPrecedent.clear();
    } else if (c == QLatin1Char('#')) {
      const qsizetype f = s.indexOf(QLatin1Char('#'), i + 1);
      if (f < 0) {
        erreur = QStringLiteral("Une date entre « # » n'est pas fermée dans la requête.");
        break;
      }
      const QString contenu = s.mid(i + 1, f - i - 1);
      QVariant v;
      if (contenu.trimmed() == kMotParametreTraduction) {
        v = dateParam();
      } else {
        const QDateTime d = requeteTraduction_dateLitterale(contenu);
        if (d.isValid())
          v = d;
        else
          erreur =
              QStringLiteral("Date illisible dans la requête : #") + contenu + QLatin1Char('#');
      }
      sql += QLatin1Char('?');
      valeurs << v;
      i = f + 1;
      motPrecedent.clear();
    } else if (c == QLatin1Char('`')) {
      const qsizetype f = s.indexOf(QLatin1Char('`'), i + 1);
      // Without a closing backquote the rest of the text is copied as written, and no error is set
      // here. An unclosed block comment below is treated the same way.
      const qsizetype fin = f < 0 ? n : f + 1;
      sql += s.mid(i, fin - i);
      i = fin;
      motPrecedent.clear();
    } else if (s.mid(i, 2) == QLatin1String("--")) {
      // The newline is left for the next turn, which copies it through the last branch; without it
      // the comment would swallow the line that follows.
      qsizetype f = s.indexOf(QLatin1Char('\n'), i);
      if (f < 0) f = n;
      sql += s.mid(i, f - i);
      i = f;
    } else if (s.mid(i, 2) == QLatin1String("/*")) {
      const qsizetype f = s.indexOf(QLatin1String("*/"), i + 2);
      const qsizetype fin = f < 0 ? n : f + 2;
      sql += s.mid(i, fin - i);
      i = fin;
    } else if (requeteTraduction_caractereMot(c)) {
      qsizetype j = i;
      while (j < n && requeteTraduction_caractereMot(s.at(j))) ++j;
      const QString mot = s.mid(i, j - i);
      // A name after "." is a column (or a table of another database): left as written.
      qsizetype k = i - 1;
      while (k >= 0 && s.at(k).isSpace()) --k;
      const bool qualifie = k >= 0 && s.at(k) == QLatin1Char('.');
      // The comparison respects case: Parametre or PARAMETRE goes on as an ordinary name.
      if (mot == kMotParametreTraduction) {
        sql += QLatin1Char('?');
        valeurs << nombreParam();
      } else if (const Schema::Table *t = qualifie ? nullptr : Schema::table(mot)) {
        sql += t->nom;
      } else {
        sql += mot;
      }
      // Upper case lets like and Like meet the test made on the next literal.
      motPrecedent = mot.toUpper();
      i = j;
    } else {
      sql += c;
      if (!c.isSpace()) motPrecedent.clear();
      ++i;
    }
  }
  if (!erreur.isEmpty()) {
    r.erreur = erreur;
    return r;
  }
  // The checks read the translated text, since that is the one that runs and the stored form still
  // holds quotes and dates of the old dialect.
  if (!EstSelectUnique(sql)) {
    r.erreur = kMessageSelectSeul;
    return r;
  }
  // Read on its tokens as either engine reads them (the library serves both): no file, no
  // INTO, no schema of the server. Run, it is checked again on its engine.
  for (const bool mariadb : {false, true}) {
    const QString refus = Sql::RefusLecture(sql, mariadb);
    if (!refus.isEmpty()) {
      // A refusal equal to Sql::kRefusLecture gets the same message as a text that is not a single
      // SELECT; any other wording is passed on as it came.
      r.erreur = refus == Sql::kRefusLecture ? kMessageSelectSeul : refus;
      return r;
    }
  }
  r.ok = true;
  r.requete = Filtre(sql, valeurs);
  return r;
}

QString MessageMoteur(const QString &texteMoteur) {
  QString t = texteMoteur.trimmed();
  // The query layer's own prefix and the drivers' words.
  for (const char *prefixe : {"La requête a échoué : ", "La requête a échoué :"})
    if (t.startsWith(QString::fromUtf8(prefixe))) t = t.mid(QString::fromUtf8(prefixe).size());
  // The list is gone through once, in order. The longer endings must come before the bare "Unable
  // to execute statement", which would otherwise be cut first and leave "QMYSQL3:" behind.
  for (const char *suffixe :
       {"QMYSQL: Unable to execute query", "QMYSQL: Unable to prepare statement",
        "QMYSQL3: Unable to execute statement", "QMYSQL3: Unable to prepare statement",
        "QMYSQL: Unable to store result", "Unable to execute statement", "Unable to fetch row",
        "Unable to execute multiple statements at a time", "No query"}) {
    const QString s = QString::fromLatin1(suffixe);
    if (t.endsWith(s)) t = t.left(t.size() - s.size()).trimmed();
  }
  struct Regle {
    const char *motif;
    const char *francais;  // %1: the name caught
  };
  // The first pattern that matches gives the answer. Where the French text has a %1, the pattern
  // needs its first group to be the name: "Table 'base.clients' doesn't exist" drops the base and
  // gives "Table inconnue : clients".
  static const Regle regles[] = {
      {"^no such column: (.+)$", "Colonne inconnue : %1"},
      {"^Unknown column '([^']+)' in .*$", "Colonne inconnue : %1"},
      {"^no such table: (.+)$", "Table inconnue : %1"},
      {"^Table '(?:[^'.]+\\.)?([^']+)' doesn't exist$", "Table inconnue : %1"},
      {"^no such function: (.+)$", "Fonction inconnue : %1"},
      {"^FUNCTION (?:[^ .]+\\.)?(\\S+) does not exist.*$", "Fonction inconnue : %1"},
      {"^ambiguous column name: (.+)$", "Nom de colonne ambigu : %1"},
      {"^Column '([^']+)' in .* is ambiguous$", "Nom de colonne ambigu : %1"},
      {"^near \"(.*)\": syntax error$", "Erreur de syntaxe près de « %1 »"},
      {"^You have an error in your SQL syntax; .* near '(.*)' at line \\d+$",
       "Erreur de syntaxe près de « %1 »"},
      {"^incomplete input$", "Requête incomplète"},
      {"^(?:attempt to write a readonly database|Cannot execute statement in a READ ONLY "
       "transaction.*)$",
       "Ecriture refusée : un rapport ne peut que lire la base"},
      {"^(?:Lost connection to .*|MySQL server has gone away|Can't connect to .*)$",
       "Le serveur de la base ne répond pas"},
  };
  for (const Regle &regle : regles) {
    // A syntax error quotes a piece of the query, which can run over several lines, so the dot has
    // to match newlines too.
    const QRegularExpression re(QString::fromLatin1(regle.motif),
                                QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch()) continue;
    QString f = QString::fromUtf8(regle.francais);
    // QString::arg warns when the text has no place marker, as in "Requête incomplète", hence the
    // test.
    if (f.contains(QLatin1String("%1"))) f = f.arg(m.captured(1).trimmed());
    return f;
  }
  return t;
}

}  // namespace Reporting
