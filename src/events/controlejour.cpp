#include "events/controlejour.h"

#include <QRegularExpression>

#include "common/chaines.h"
#include "common/horloge.h"
#include "events/analysetexte.h"

namespace ModEvenements {

namespace {

// A day written without its year exists when it does this year or next (29 February).
bool controleJour_existe(int jour, int mois, int annee, const QDate &aujourdhui) {
  if (annee > 0) return QDate(annee, mois, jour).isValid();
  return QDate(aujourdhui.year(), mois, jour).isValid() ||
         QDate(aujourdhui.year() + 1, mois, jour).isValid();
}

int controleJour_annee(const QString &t) {
  if (t.isEmpty()) return 0;
  const int a = t.toInt();
  return t.size() == 2 ? 2000 + a : a;
}

}  // namespace

QString RefusJourInexistant(const QString &texte, const QDate &aujourdhui) {
  const QString compose = TraitementChaines::TexteCompose(texte);
  // The key: upper case, accents folded ("février" is FEVRIER, also when its accent is
  // written as a combining mark).
  const QString cle = TraitementChaines::NormaliserChaine(compose);
  static const QStringList noms = {
      QStringLiteral("janvier"), QStringLiteral("février"),  QStringLiteral("mars"),
      QStringLiteral("avril"),   QStringLiteral("mai"),      QStringLiteral("juin"),
      QStringLiteral("juillet"), QStringLiteral("août"),     QStringLiteral("septembre"),
      QStringLiteral("octobre"), QStringLiteral("novembre"), QStringLiteral("décembre")};
  const auto refus = [](const QString &ecrit) {
    return QStringLiteral("La date « %1 » n'existe pas : l'action n'a pas été enregistrée.")
        .arg(ecrit);
  };
  // A day number and a month's name, whole or cut ("30 février", "31 sept.", "le 1er fév"),
  // maybe a year: the month is any word the day analysis reads as one.
  static const QRegularExpression enLettres(
      QStringLiteral("(?:^| )(\\d{1,2})(?:ER)? ([A-Z]{3,})(?: (\\d{4}))?(?= |$)"));
  for (auto it = enLettres.globalMatch(cle); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const int jour = m.captured(1).toInt();
    const int numMois = TraitementChaines::NumeroMois(m.captured(2));
    if (jour < 1 || jour > 31 || numMois < 1) continue;  // no day of a month: another figure
    if (!controleJour_existe(jour, numMois, controleJour_annee(m.captured(3)), aujourdhui))
      return refus(QString::number(jour) + u' ' + noms.at(numMois - 1) +
                   (m.captured(3).isEmpty() ? QString() : u' ' + m.captured(3)));
  }
  // A day and a month in figures, joined by a slash, a dot or a dash ("31/02", "31.04.2026",
  // "30-02"), as the day analysis reads them; not a piece of a longer run of figures (a phone
  // number "06.12.34.56.78", a decimal) nor an hour ("14.30" has no month 30).
  static const QRegularExpression enChiffres(QStringLiteral(
      "(?<![\\d.,/-])(\\d{1,2})([/.-])(\\d{1,2})(?:\\2(\\d{4}|\\d{2}))?(?![\\d,]|[/.-]\\d)"));
  for (auto it = enChiffres.globalMatch(compose); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const int jour = m.captured(1).toInt(), numMois = m.captured(3).toInt();
    if (jour < 1 || jour > 31 || numMois < 1 || numMois > 12) continue;
    if (!controleJour_existe(jour, numMois, controleJour_annee(m.captured(4)), aujourdhui))
      return refus(m.captured(0).trimmed());
  }
  return QString();
}

QString RemarqueJour(const QDate &chome, const QDate &jour) {
  if (chome.isValid() && jour.isValid()) return TexteJourChome(chome, jour);
  if (jour.isValid() && jour.dayOfWeek() == 7)
    return QStringLiteral("L'action est placée un dimanche, le %1.")
        .arg(Horloge::localeFr().toString(jour, QStringLiteral("d MMMM yyyy")));
  return QString();
}

}  // namespace ModEvenements
