/*
 * Turns the texts typed in a card into values its table's columns can hold, and words the French
 * messages for those that cannot. Verifier walks the columns of the schema table and passes each
 * supplied text to Convertir, which picks the reading by column kind and returns a value, a
 * refusal or a cut. Number reading is delegated to the Systeme functions, date reading is done
 * here, and a caller may replace either one. Nothing is written to a base: the caller checks the
 * Resultat, writes its columns, then may call MontrerTextesEcrits.
 */
#include "data/controlesaisie.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "common/horloge.h"
#include "common/lecturenombres.h"
#include "data/schema.h"

namespace ControleSaisie {

namespace {

// The dates both engines hold (MariaDB's DATETIME starts at year 1000).
bool dateTenue(const QDateTime &d) {
  // Both ends are included: 01/01/1000 passes, 31/12/0999 is refused.
  return d.isValid() && d.date().year() >= 1000 && d.date().year() <= 9999;
}

// The largest amount a DECIMAL(15,2) column holds.
constexpr double kMontantMax = 9999999999999.99;

}  // namespace

QString MessageDate(const QString &libelle, const QString &texte) {
  // Both values go in through one arg call, so a "%1" typed by the user is shown as it stands
  // instead of being replaced in turn.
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

// The one reader of typed numbers lives below every folder (common/lecturenombres.h), so that
// the amount readings of the finance window and the reports share it.
std::optional<double> LireNombre(const QString &texte) {
  return Systeme::LireNombre(texte);
}

std::optional<double> LireMilliersEuros(const QString &texte, bool sansUniteEnEuros) {
  return Systeme::LireMilliersEuros(texte, sansUniteEnEuros);
}

QString PartieNombre(const QString &texte) {
  return Systeme::PartieNombre(texte);
}

std::optional<double> LireNombreEnTete(const QString &texte) {
  return Systeme::LireNombreEnTete(texte);
}

std::optional<QDateTime> LireDate(const QString &texte) {
  const QString t = texte.trimmed().simplified();
  if (t.isEmpty()) return std::nullopt;
  const QLocale &fr = Horloge::localeFr();
  static const char *const formatsHeure[] = {
      "d/M/yyyy H:mm:ss", "d/M/yyyy H:mm", "yyyy-M-d H:mm:ss", "yyyy-M-d H:mm", "yyyy-M-dTH:mm:ss"};
  // A format must match the whole text, so a date without a time fails here and falls through to
  // the second list.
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
  // Each reader is replaced on its own: a card that gives only a date reader keeps LireNombre.
  const auto nombre = lecteurs.nombre ? lecteurs.nombre : LireNombre;
  const auto date = lecteurs.date ? lecteurs.date : LireDate;
  switch (c.genre) {
    case Schema::Genre::Long:
    case Schema::Genre::Entier16: {
      if (vide) return r;
      const auto n = nombre(texte);
      // The bound applies to the absolute value, so -32768 is refused for an Entier16 just as
      // 32768 is. Checking it before the cast keeps qint64(*n) within range.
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
      // The DECIMAL limit concerns Montant only; the last test refuses an infinite result for both
      // kinds.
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
      // A Date column drops the time: "31/12/2026 14:30" is kept as the start of that day.
      r.valeur = c.genre == Schema::Genre::Date ? QVariant(d->date().startOfDay()) : QVariant(*d);
      return r;
    }
    case Schema::Genre::Texte:
      // Texts are neither trimmed nor turned into Null when empty, unlike numbers and dates.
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
      // Empty, "0", "false" and "non" in any case give false; every other text gives true.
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
    // Skipped before Convertir, which would refuse a key and so block the whole card.
    if (c.genre == Schema::Genre::Compteur) continue;
    const auto it = textes.constFind(c.nom);
    // A column without a text stays out of the result, whereas an emptied date or number field
    // goes in as Null.
    if (it == textes.cend()) continue;
    const QString libelle =
        libelles.value(c.nom).trimmed().isEmpty() ? c.nom : libelles.value(c.nom);
    const Valeur v = Convertir(c, it.value(), libelle, lecteurs);
    // The loop goes on after a refusal, so colonnes may be partly filled: test ok() before writing
    // it.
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
  // Only fields already in `textes` are changed; none is added.
  for (auto it = r.coupes.cbegin(); it != r.coupes.cend(); ++it)
    if (textes.contains(it.key())) textes.insert(it.key(), it.value());
}

}  // namespace ControleSaisie
