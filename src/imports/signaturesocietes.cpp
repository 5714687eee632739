#include "imports/signaturesocietes.h"

#include "common/adressesmail.h"
#include "common/chaines.h"
#include "common/filtre.h"
#include "data/sql.h"

namespace Fonctionnel {

QString MotifCle(const QString &cle) {
  QString motif;
  motif.reserve(cle.size() + 1);
  for (qsizetype i = 0; i < cle.size(); ++i) {
    const QChar c = cle.at(i);
    if (c == QLatin1Char(' ')) {
      if (!motif.endsWith(QLatin1Char('%'))) motif += QLatin1Char('%');
    } else if ((c == QLatin1Char('O') && i + 1 < cle.size() && cle.at(i + 1) == QLatin1Char('E')) ||
               (c == QLatin1Char('S') && i + 1 < cle.size() && cle.at(i + 1) == QLatin1Char('S'))) {
      // "OE" may be one "Œ", "SS" one "ß".
      if (!motif.endsWith(QLatin1Char('%'))) motif += QLatin1Char('%');
      ++i;
    } else if (QStringLiteral("AEIOUCN").contains(c)) {
      motif += QLatin1Char('_');
    } else {
      motif += c;
    }
  }
  // Punctuation after the last word ("SA.") is dropped by the key too.
  if (!motif.endsWith(QLatin1Char('%'))) motif += QLatin1Char('%');
  return motif;
}

QString MotifCleTranslitteree(const QString &cle) {
  // Any run may stand between two letters of the key (the blanks and punctuation it drops, the
  // E of a transliteration); a letter an accent may fold to stands for any one character, "SS"
  // for any run (one "ß").
  QString motif;
  motif.reserve(cle.size() * 2 + 1);
  for (qsizetype i = 0; i < cle.size(); ++i) {
    const QChar c = cle.at(i);
    if (i > 0 && !motif.endsWith(QLatin1Char('%'))) motif += QLatin1Char('%');
    if (c == QLatin1Char('S') && i + 1 < cle.size() && cle.at(i + 1) == QLatin1Char('S')) {
      if (!motif.endsWith(QLatin1Char('%'))) motif += QLatin1Char('%');
      ++i;
    } else if (QStringLiteral("AEIOUCNY").contains(c)) {
      motif += QLatin1Char('_');
    } else if (c == QLatin1Char('_') || c == QLatin1Char('%')) {
      motif += QLatin1Char('_');
    } else {
      motif += c;
    }
  }
  if (!motif.endsWith(QLatin1Char('%'))) motif += QLatin1Char('%');
  return motif;
}

namespace {

// The companies (within `condition`) whose name LIKE `motif` and whose key by `cle` is `valeur`,
// lowest number first; `ok` false when the query failed.
QList<qint64> societesSignature_parCle(const QString &motif, QString (*cle)(const QString &),
                                       const QString &valeur, const Filtre &condition, bool *ok) {
  const Filtre f =
      Sql::avecCondition(QStringLiteral("SELECT Num, RaisonSociale FROM Societes"),
                         Filtre(QStringLiteral("RaisonSociale LIKE ?"), {motif}).et(condition),
                         QStringLiteral("ORDER BY Num") + Sql::limite(MaxSocietesCle));
  bool lu = false;
  const QList<QVariantMap> lignes = Sql::lignes(f.sql(), f.valeurs(), &lu);
  *ok = lu;
  QList<qint64> nums;
  for (const QVariantMap &l : lignes)
    if (cle(l.value(QStringLiteral("RaisonSociale")).toString()) == valeur)
      nums << l.value(QStringLiteral("Num")).toLongLong();
  return nums;
}

}  // namespace

QList<qint64> SocietesDeCle(const QString &nom, bool *ok, const Filtre &condition) {
  bool lu = true;
  if (ok) *ok = true;
  // The one name key (TraitementChaines::CleNom): a name stored by an import ("MULLER SOHNE")
  // and the same name as a mail or a signature writes it ("Müller & Söhne") share it.
  const QString cle = TraitementChaines::CleNom(nom);
  if (cle.isEmpty()) return {};
  QList<qint64> nums =
      societesSignature_parCle(MotifCle(cle), &TraitementChaines::CleNom, cle, condition, &lu);
  if (!lu) {
    if (ok) *ok = false;
    return {};
  }
  if (!nums.isEmpty()) return nums;
  // None: the looser key, transliterations and blanks aside ("MUELLERSOEHNE" of a domain for
  // "MULLER SOHNE").
  const QString large = TraitementChaines::CleTranslitteree(nom);
  if (large.isEmpty()) return {};
  nums = societesSignature_parCle(MotifCleTranslitteree(large),
                                  &TraitementChaines::CleTranslitteree, large, condition, &lu);
  if (!lu) {
    if (ok) *ok = false;
    return {};
  }
  return nums;
}

namespace {

// A company whose web site is on `domaine` or one of its hosts (lowest number), else the company
// of the first contact writing from it; 0 when none.
qint64 societesSignature_surDomaine(const QString &domaine) {
  // LIKE finds the candidates, the host of each site then decides ("www.x.fr/contact" is on
  // x.fr, "www.ax.fr" is not).
  QString motif = domaine;
  for (const QChar c : {QLatin1Char('!'), QLatin1Char('%'), QLatin1Char('_')})
    motif.replace(c, QStringLiteral("!") + c);
  const QList<QVariantMap> sites =
      Sql::lignes(QStringLiteral("SELECT Num, SiteWeb FROM Societes WHERE LOWER(SiteWeb) LIKE ? "
                                 "ESCAPE '!' ORDER BY Num"),
                  {QStringLiteral("%") + motif + QStringLiteral("%")});
  for (const QVariantMap &l : sites) {
    QString hote = l.value(QStringLiteral("SiteWeb")).toString().trimmed().toLower();
    hote = hote.section(QStringLiteral("://"), -1).section(QLatin1Char('/'), 0, 0);
    hote = hote.section(QLatin1Char(':'), 0, 0);
    if (hote == domaine || hote.endsWith(QLatin1Char('.') + domaine))
      return l.value(QStringLiteral("Num")).toLongLong();
  }
  const QVariant parContact = Sql::valeur(
      QStringLiteral("SELECT c.NumSoc FROM Contacts c, Societes s WHERE s.Num = c.NumSoc AND "
                     "LOWER(c.Email) LIKE ? ESCAPE '!' ORDER BY c.Num") +
          Sql::limite(1),
      {QStringLiteral("%@") + motif});
  return parContact.isValid() ? parContact.toLongLong() : 0;
}

}  // namespace

qint64 SocieteDuDomaine(const QString &adresse) {
  const QString domaine = adresse.section(QLatin1Char('@'), -1).trimmed().toLower();
  if (!adresse.contains(QLatin1Char('@')) || !domaine.contains(QLatin1Char('.')) ||
      TraitementChaines::EstDomaineFournisseur(domaine))
    return 0;
  // A mail server's host ("mail.x.fr") is its company's domain: the nearest domain first.
  for (const QString &d : TraitementChaines::DomaineEtParents(domaine))
    if (const qint64 num = societesSignature_surDomaine(d); num > 0) return num;
  return 0;
}

}  // namespace Fonctionnel
