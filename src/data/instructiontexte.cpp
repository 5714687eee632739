#include "data/instructiontexte.h"

#include <QLocale>
#include <QSqlDriver>
#include <QSqlField>
#include <cmath>

namespace Sql {

namespace {

// The positions of the "?" of `sql` outside quoted texts, quoted names and comments, as
// MariaDB reads them.
QList<qsizetype> texte_marques(const QString &sql) {
  QList<qsizetype> res;
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = sql.at(i);
    const QChar s = i + 1 < n ? sql.at(i + 1) : QChar();
    if (c == u'?') {
      res << i;
    } else if (c == u'\'' || c == u'"' || c == u'`') {
      for (++i; i < n; ++i) {
        const QChar x = sql.at(i);
        if (x == u'\\' && c != u'`') {
          ++i;
        } else if (x == c) {
          if (i + 1 < n && sql.at(i + 1) == c)
            ++i;
          else
            break;
        }
      }
    } else if (c == u'#' ||
               (c == u'-' && s == u'-' && (i + 2 >= n || sql.at(i + 2).unicode() <= ' '))) {
      while (i < n && sql.at(i) != u'\n') ++i;
    } else if (c == u'/' && s == u'*') {
      const qsizetype f = sql.indexOf(QLatin1String("*/"), i + 2);
      i = f < 0 ? n : f + 1;
    }
  }
  return res;
}

// Whether mysql_real_escape_string leaves `s` as it is, in either quoting mode: none of the
// characters it escapes (NUL, line ends, backslash, quotes, Ctrl-Z) and no surrogate (an
// unpaired one would not come back the same from UTF-8; a paired one is left to the driver
// too).
bool texte_sansEchappement(const QString &s) {
  for (const QChar c : s) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
      if (u == 0 || u == u'\n' || u == u'\r' || u == u'\\' || u == u'\'' || u == u'"' || u == 0x1a)
        return false;
    } else if (u >= 0xd800 && u <= 0xdfff) {
      return false;
    }
  }
  return true;
}

// The literal of one value, empty when it is of a kind sent only as a bound value.
QString texte_litteral(const QSqlDriver *pilote, QSqlField &champ, const QVariant &v) {
  // A null of any kind (a number left empty) is NULL, as a bound null is: never its kind's 0.
  if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
  switch (v.typeId()) {
    case QMetaType::QString: {
      const QString s = v.toString();
      if (s.isNull()) return QStringLiteral("NULL");
      if (s.isEmpty()) return QStringLiteral("''");
      // A text with nothing the driver's escaping changes is written as it stands, quoted:
      // the same literal without its trip through UTF-8 twice (an import writes tens of
      // thousands of texts).
      if (texte_sansEchappement(s)) return u'\'' + s + u'\'';
      // As bytes, the driver escapes with the connection's own function and character set.
      champ.setValue(s.toUtf8());
      return pilote->formatValue(champ);
    }
    case QMetaType::Int:
      return QString::number(v.toInt());
    case QMetaType::UInt:
      return QString::number(v.toUInt());
    case QMetaType::LongLong:
      return QString::number(v.toLongLong());
    case QMetaType::ULongLong:
      return QString::number(v.toULongLong());
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double: {
      const double d = v.toDouble();
      if (!std::isfinite(d)) return QString();
      // The exponent makes it a double for the server, as a bound one is (a plain "0.1" would
      // be an exact decimal).
      return QString::number(d, 'e', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      if (dt.isNull()) return QStringLiteral("NULL");
      if (!dt.isValid() || dt.date().year() < 1000 || dt.date().year() > 9999) return QString();
      const QTime t = dt.time();
      QString l = QStringLiteral("TIMESTAMP'") + texteDateHeure(dt.date(), t);
      if (t.msec()) l += u'.' + QString::number(t.msec()).rightJustified(3, u'0');
      return l + u'\'';
    }
    default:
      return QString();
  }
}

}  // namespace

QString texteDateHeure(const QDate &jour, const QTime &heure) {
  const int a = jour.year();
  if (a < 1 || a > 9999 || !heure.isValid())
    return QDateTime(jour, heure).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  char16_t t[19];
  const auto deux = [&t](int i, int v) {
    t[i] = char16_t(u'0' + v / 10);
    t[i + 1] = char16_t(u'0' + v % 10);
  };
  deux(0, a / 100);
  deux(2, a % 100);
  t[4] = u'-';
  deux(5, jour.month());
  t[7] = u'-';
  deux(8, jour.day());
  t[10] = u' ';
  deux(11, heure.hour());
  t[13] = u':';
  deux(14, heure.minute());
  t[16] = u':';
  deux(17, heure.second());
  return QString(reinterpret_cast<const QChar *>(t), 19);
}

QString instructionEnTexte(const QSqlDatabase &db, const QString &sql,
                           const QVariantList &valeurs) {
  const QSqlDriver *pilote = db.driver();
  if (!pilote || !db.isOpen()) return QString();
  // A backslash in the statement's own quotes reads differently under NO_BACKSLASH_ESCAPES,
  // which the scan below does not follow: such a statement stays prepared.
  if (sql.contains(u'\\')) return QString();
  if (valeurs.isEmpty()) return texte_marques(sql).isEmpty() ? sql : QString();
  const QList<qsizetype> positions = texte_marques(sql);
  if (positions.size() != valeurs.size()) return QString();
  QString texte;
  texte.reserve(sql.size() + valeurs.size() * 8);
  qsizetype depuis = 0;
  QSqlField champ{QString(), QMetaType(QMetaType::QByteArray)};
  for (qsizetype k = 0; k < positions.size(); ++k) {
    const QString l = texte_litteral(pilote, champ, valeurs.at(k));
    if (l.isEmpty()) return QString();
    texte += QStringView(sql).mid(depuis, positions.at(k) - depuis);
    texte += l;
    depuis = positions.at(k) + 1;
  }
  texte += QStringView(sql).mid(depuis);
  return texte;
}

}  // namespace Sql
