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

QString RemarqueJour(const QString &texte, const QDate &chome, const QDate &jour) {
  QString r = RemarqueJour(chome, jour);
  if (!jour.isValid()) return r;
  // A weekday written with a day number that is not that weekday ("mardi 19 mars" when the
  // 19th is a Thursday, "lun. 18"): the day kept is said, whichever of the two it follows.
  static const QRegularExpression reJour(QStringLiteral(
      "(?:^| )(LUNDI|MARDI|MERCREDI|JEUDI|VENDREDI|SAMEDI|DIMANCHE|LUN|MAR|MER|MERC|JEU|VEN|"
      "VEND|SAM|DIM) (\\d{1,2})(?:ER)?(?: (\\S+))?(?= |$)"));
  static const QStringList noms = {
      QStringLiteral("LUN"), QStringLiteral("MAR"), QStringLiteral("MER"), QStringLiteral("JEU"),
      QStringLiteral("VEN"), QStringLiteral("SAM"), QStringLiteral("DIM")};
  const QString cle = TraitementChaines::NormaliserChaine(TraitementChaines::TexteCompose(texte));
  for (auto it = reJour.globalMatch(cle); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const int semaine = int(noms.indexOf(m.captured(1).left(3))) + 1;
    const int numero = m.captured(2).toInt();
    if (semaine < 1 || numero < 1 || numero > 31) continue;
    // "jeudi 3 personnes": a number followed by a noun is no day number.
    const QString suivant = m.captured(3);
    static const QStringList liens = {QStringLiteral("A"),     QStringLiteral("AU"),
                                      QStringLiteral("DE"),    QStringLiteral("VERS"),
                                      QStringLiteral("POUR"),  QStringLiteral("ET"),
                                      QStringLiteral("ENTRE"), QStringLiteral("DES")};
    if (!suivant.isEmpty() && !suivant.at(0).isDigit() && !liens.contains(suivant) &&
        !(suivant.size() >= 3 && TraitementChaines::NumeroMois(suivant) > 0))
      continue;
    if (QDate(jour.year(), jour.month(), 1).addDays(numero - 1).dayOfWeek() == semaine &&
        numero <= jour.daysInMonth())
      continue;  // that weekday is that day number in the month kept
    if (jour.day() != numero && jour.dayOfWeek() != semaine) continue;  // another day
    const QString note =
        QStringLiteral(
            "Le jour de la semaine et le numéro écrits ne s'accordent pas (%1 %2) : "
            "l'action est placée le %3.")
            .arg(Horloge::localeFr().dayName(semaine, QLocale::LongFormat))
            .arg(numero)
            .arg(Horloge::localeFr().toString(jour, QStringLiteral("dddd d MMMM yyyy")));
    return r.isEmpty() ? note : r + u' ' + note;
  }
  return r;
}

}  // namespace ModEvenements
