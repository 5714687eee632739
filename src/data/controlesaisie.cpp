#include "data/controlesaisie.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "common/horloge.h"
#include "data/schema.h"

namespace ControleSaisie {

namespace {

// The dates both engines hold (MariaDB's DATETIME starts at year 1000).
bool dateTenue(const QDateTime &d) {
  return d.isValid() && d.date().year() >= 1000 && d.date().year() <= 9999;
}

// The largest amount a DECIMAL(15,2) column holds.
constexpr double kMontantMax = 9999999999999.99;

}  // namespace

QString MessageDate(const QString &libelle, const QString &texte) {
  return QStringLiteral("La zone « %1 » doit contenir une date (jj/mm/aaaa) : « %2 »")
      .arg(libelle, texte);
}

QString MessageNombre(const QString &libelle, const QString &texte) {
  return QStringLiteral("La zone « %1 » doit contenir un nombre : « %2 »").arg(libelle, texte);
}

QString MessageMontant() {
  return QStringLiteral("Montant saisi incorrect");
}

QString MessageEntier(const QString &libelle, const QString &texte) {
  return QStringLiteral("La zone « %1 » doit contenir un nombre entier : « %2 »")
      .arg(libelle, texte);
}

QString MessageCoupe(const QString &libelle, int taille) {
  return QStringLiteral("La zone « %1 » a été tronquée à %2 caractères").arg(libelle).arg(taille);
}

QString MessageTropLong(const QString &libelle, int taille, const QString &texte) {
  return QStringLiteral(
             "La zone « %1 » ne peut pas dépasser %2 caractères : « %3 » n'a pas été "
             "pris.")
      .arg(libelle)
      .arg(taille)
      .arg(texte);
}

namespace {

// A typed number taken apart: its figure, the power of ten a "K" (3) or "M" (6) after it asks
// for, whether a currency was written.
struct NombreEcrit {
  double valeur = 0;
  int puissance = 0;
  bool monnaie = false;
};

std::optional<NombreEcrit> lireNombreEcrit(const QString &texte) {
  NombreEcrit r;
  QString t;
  t.reserve(texte.size());
  // Blanks of every kind (plain, no-break, thin, tab, line ends) and apostrophes group the
  // digits.
  for (const QChar c : texte)
    if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r' && c != QChar(0xA0) &&
        c != QChar(0x202F) && c != QChar(0x2009) && c != u'\'' && c != QChar(0x2019))
      t += c;
  // The currency, after or before the figure: "€", "EUR", "euros", "$", "£".
  static const QRegularExpression monnaieFin(QStringLiteral("(€|eur|euros?|\\$|£)$"),
                                             QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression monnaieDebut(QStringLiteral("^(€|\\$|£)"));
  if (const auto m = monnaieFin.match(t); m.hasMatch()) {
    r.monnaie = true;
    t.chop(m.capturedLength());
  } else if (const auto d = monnaieDebut.match(t); d.hasMatch()) {
    r.monnaie = true;
    t.remove(0, d.capturedLength());
  }
  // Thousands ("45 K€", "45 k€") or millions ("1,5 M€"); a lower-case "m" is no unit of money.
  if (t.endsWith(u'K') || t.endsWith(u'k')) {
    r.puissance = 3;
    t.chop(1);
  } else if (t.endsWith(u'M')) {
    r.puissance = 6;
    t.chop(1);
  }
  // A comma or a point marks the decimals; with both, the last one does and the other groups
  // ("1.234,56", "1,234.56"); the same mark written more than once groups ("1.234.567").
  const qsizetype virgule = t.lastIndexOf(u','), point = t.lastIndexOf(u'.');
  QChar decimal, groupe;
  if (virgule >= 0 && point >= 0) {
    decimal = virgule > point ? QChar(u',') : QChar(u'.');
    groupe = virgule > point ? QChar(u'.') : QChar(u',');
  } else if (virgule >= 0) {
    (t.count(u',') > 1 ? groupe : decimal) = QChar(u',');
  } else if (point >= 0) {
    (t.count(u'.') > 1 ? groupe : decimal) = QChar(u'.');
  }
  if (!groupe.isNull()) {
    // A grouping mark stands between groups of three digits ("1,2,3" is no number).
    const QString g = QRegularExpression::escape(QString(groupe));
    const QString d = decimal.isNull() ? QString() : QRegularExpression::escape(QString(decimal));
    const QRegularExpression groupes(
        QStringLiteral("^[-+]?\\d{1,3}(%1\\d{3})+%2$")
            .arg(g, d.isEmpty() ? QString() : QStringLiteral("(%1\\d*)?").arg(d)));
    if (!groupes.match(t).hasMatch()) return std::nullopt;
    t.remove(groupe);
  }
  if (!decimal.isNull()) t.replace(decimal, QLatin1Char('.'));
  static const QRegularExpression forme(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
  if (!forme.match(t).hasMatch()) return std::nullopt;
  bool ok = false;
  r.valeur = t.toDouble(&ok);
  if (!ok || !std::isfinite(r.valeur)) return std::nullopt;
  return r;
}

}  // namespace

std::optional<double> LireNombre(const QString &texte) {
  const auto n = lireNombreEcrit(texte);
  if (!n) return std::nullopt;
  const double v = n->valeur * std::pow(10.0, n->puissance);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<double> LireMilliersEuros(const QString &texte, bool sansUniteEnEuros) {
  const auto n = lireNombreEcrit(texte);
  if (!n) return std::nullopt;
  if (n->puissance > 0) return n->valeur * std::pow(10.0, n->puissance - 3);
  if (n->monnaie || sansUniteEnEuros) return n->valeur / 1000;
  return n->valeur;
}

QString PartieNombre(const QString &texte) {
  if (LireNombre(texte)) return texte;
  // The leading figure with its separators, then a unit of thousands or millions and a
  // currency written right after it ("45 K€ environ", "12 salariés").
  static const QRegularExpression tete(
      QStringLiteral("^\\s*[-+]?\\s*\\d[\\d \\x{00A0}\\x{202F}\\x{2009}'.,]*"
                     "(?:[kKM](?![\\p{L}]))?\\s*(?:€|(?i:eur(?:os?)?)(?![\\p{L}])|\\$|£)?"));
  const QRegularExpressionMatch m = tete.match(texte);
  if (!m.hasMatch()) return QString();
  QString t = m.captured(0);
  // A separator the figure ends on ("12, 13") is no decimal mark: the figure before it.
  while (!t.isEmpty() && !LireNombre(t)) {
    const QChar c = t.back();
    t.chop(1);
    if (c.isDigit()) {
      // Cut inside the figure: only its whole part before the first separator is left.
      static const QRegularExpression entier(QStringLiteral("^\\s*[-+]?\\s*\\d+"));
      const QRegularExpressionMatch e = entier.match(m.captured(0));
      return e.hasMatch() ? e.captured(0) : QString();
    }
  }
  return t;
}

std::optional<double> LireNombreEnTete(const QString &texte) {
  const QString t = PartieNombre(texte);
  if (t.isEmpty()) return std::nullopt;
  return LireNombre(t);
}

std::optional<QDateTime> LireDate(const QString &texte) {
  const QString t = texte.trimmed().simplified();
  if (t.isEmpty()) return std::nullopt;
  const QLocale &fr = Horloge::localeFr();
  static const char *const formatsHeure[] = {
      "d/M/yyyy H:mm:ss", "d/M/yyyy H:mm", "yyyy-M-d H:mm:ss", "yyyy-M-d H:mm", "yyyy-M-dTH:mm:ss"};
  for (const char *f : formatsHeure) {
    const QDateTime d = fr.toDateTime(t, QLatin1String(f));
    if (d.isValid()) return d;
  }
  static const char *const formats[] = {"d/M/yyyy",    "d/M/yy",     "d-M-yyyy",        "d-M-yy",
                                        "d.M.yyyy",    "d.M.yy",     "yyyy-M-d",        "yyyy/M/d",
                                        "d MMMM yyyy", "d MMM yyyy", "dddd d MMMM yyyy"};
  for (const char *f : formats) {
    QDate d = fr.toDate(t, QLatin1String(f));
    if (!d.isValid()) continue;
    // Two-digit years are of this century or the last, as users mean them.
    if (QByteArray(f).endsWith("yy") && !QByteArray(f).endsWith("yyyy") && d.year() < 1930)
      d = d.addYears(100);
    return d.startOfDay();
  }
  return std::nullopt;
}

Valeur Convertir(const Schema::Colonne &c, const QString &texte, const QString &libelle,
                 const Lecteurs &lecteurs) {
  Valeur r;
  const bool vide = texte.trimmed().isEmpty();
  const auto nombre = lecteurs.nombre ? lecteurs.nombre : LireNombre;
  const auto date = lecteurs.date ? lecteurs.date : LireDate;
  switch (c.genre) {
    case Schema::Genre::Long:
    case Schema::Genre::Entier16: {
      if (vide) return r;
      const auto n = nombre(texte);
      const double borne = c.genre == Schema::Genre::Long ? 2147483647.0 : 32767.0;
      if (!n || *n != std::floor(*n) || std::fabs(*n) > borne) {
        r.refus = MessageEntier(libelle, texte);
        return r;
      }
      r.valeur = qint64(*n);
      return r;
    }
    case Schema::Genre::Nombre:
    case Schema::Genre::Montant: {
      if (vide) return r;
      const auto n = nombre(texte);
      if (!n || (c.genre == Schema::Genre::Montant && std::fabs(*n) > kMontantMax) ||
          std::fabs(*n) > std::numeric_limits<double>::max()) {
        r.refus = MessageNombre(libelle, texte);
        return r;
      }
      r.valeur = *n;
      return r;
    }
    case Schema::Genre::Date:
    case Schema::Genre::DateHeure: {
      if (vide) return r;
      const auto d = date(texte);
      if (!d || !dateTenue(*d)) {
        r.refus = MessageDate(libelle, texte);
        return r;
      }
      r.valeur = c.genre == Schema::Genre::Date ? QVariant(d->date().startOfDay()) : QVariant(*d);
      return r;
    }
    case Schema::Genre::Texte:
      if (c.taille > 0 && texte.size() > c.taille) {
        r.valeur = texte.left(c.taille);
        r.coupe = MessageCoupe(libelle, c.taille);
        return r;
      }
      r.valeur = texte;
      return r;
    case Schema::Genre::TexteLong:
      r.valeur = texte;
      return r;
    case Schema::Genre::OuiNon: {
      const QString t = texte.trimmed().toLower();
      r.valeur = !(t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("false") ||
                   t == QLatin1String("non"));
      return r;
    }
    case Schema::Genre::Compteur:
    case Schema::Genre::Blob:
      break;
  }
  r.refus = QStringLiteral("La zone « %1 » ne peut pas être saisie").arg(libelle);
  return r;
}

Resultat Verifier(const QString &table, const QMap<QString, QString> &textes,
                  const QMap<QString, QString> &libelles, const Lecteurs &lecteurs) {
  Resultat r;
  const Schema::Table *t = Schema::table(table);
  if (!t) {
    r.message = QStringLiteral("Table inconnue : ") + table;
    return r;
  }
  // In the table's order, so that the first refusal is the first field of the card.
  for (const Schema::Colonne &c : t->colonnes) {
    if (c.genre == Schema::Genre::Compteur) continue;
    const auto it = textes.constFind(c.nom);
    if (it == textes.cend()) continue;
    const QString libelle =
        libelles.value(c.nom).trimmed().isEmpty() ? c.nom : libelles.value(c.nom);
    const Valeur v = Convertir(c, it.value(), libelle, lecteurs);
    if (!v.refus.isEmpty()) {
      if (r.message.isEmpty()) {
        r.message = v.refus;
        r.champ = c.nom;
      }
      continue;
    }
    if (!v.coupe.isEmpty()) {
      r.avertissements << v.coupe;
      r.coupes.insert(c.nom, v.valeur.toString());
    }
    r.colonnes.insert(c.nom, v.valeur);
  }
  return r;
}

void MontrerTextesEcrits(const Resultat &r, QMap<QString, QString> &textes) {
  for (auto it = r.coupes.cbegin(); it != r.coupes.cend(); ++it)
    if (textes.contains(it.key())) textes.insert(it.key(), it.value());
}

}  // namespace ControleSaisie
