/*
 * Classifies single lines of a CV by their wording: period of employment or study, section title,
 * bullet, or label before a colon. The period test runs cheap refusals first, then searches a
 * normalised key for words of duration, years and month pairs. The title test compares the
 * normalised first words with lists from listes(), some of which count only near the top or the
 * bottom of the text. Its answer also depends on the shared flag TitreFormationVu, so the order in
 * which lines are tested matters.
 */
#include <cmath>

#include "common/chaines.h"
#include "common/horloge.h"
#include "cvanalysis/listescv.h"
#include "cvanalysis/modtamsrow.h"
#include "cvanalysis/outilstexte.h"

namespace ModTamsrow {

using namespace Interne;

// EstTitreSection reads this flag but never sets it. While false, a word of the "formation" list
// makes a title at any position; once true, that list is skipped and a lone FORMATION is accepted
// instead.
bool TitreFormationVu = false;

namespace {

// 1-based position of the first occurrence, 0 when missing.
qsizetype positionLignes(const QString &dans, const QString &quoi) {
  return dans.indexOf(quoi) + 1;
}

// Thrown by nombre and caught in EstLignePeriode: the whole line is then no period, even if an
// earlier word had already set reponse.
struct NombreTropGrand {};

// The leading number, with the overflow that ends the period test.
double nombre(const QString &texte) {
  const double n = nombreEnTete(texte);
  if (std::isinf(n) || std::isnan(n)) throw NombreTropGrand{};
  return n;
}

bool estLignePeriode(const QString &ligne) {
  const QString minus = minuscules(ligne);
  // Positions are 1-based and a missing marker adds 0, so "+33 (0)6" gives 5 + 1 = 6 and the line
  // is refused as a phone number.
  const qsizetype somme =
      positionLignes(ligne, QStringLiteral("(0)")) + positionLignes(ligne, QStringLiteral("+33")) +
      positionLignes(minus, QStringLiteral("tel")) + positionLignes(minus, QStringLiteral("tél"));
  if ((somme > 0 && somme < 50) || ligne.startsWith(QStringLiteral("06.")) ||
      ligne.startsWith(QStringLiteral("06 ")))
    return false;

  const qsizetype tiret = positionLignes(ligne, QStringLiteral("\u2013"));
  const qsizetype deuxPoints = positionLignes(ligne, QStringLiteral(":"));
  const bool forme =
      (tiret >= 1 && tiret <= 29) || (deuxPoints >= 1 && deuxPoints <= 29) || ligne.size() < 350;
  if (!forme) return false;
  for (const char *mot : {"tel", "tél", "mob", "cel"})
    if (minus.contains(QString::fromUtf8(mot))) return false;

  QString cle;
  // The leading space lets " DEPUIS " match on the first word. A long line keeps only its two
  // ends, where dates are looked for.
  if (ligne.size() <= 70)
    cle = u' ' + TraitementChaines::NormaliserChaine(ligne);
  else
    cle =
        u' ' + TraitementChaines::NormaliserChaine(ligne.left(70) + u' ' + ligne.right(10)) + u' ';
  cle.replace(u'/', u' ');

  const qsizetype depuis = positionLignes(cle, QStringLiteral(" DEPUIS "));
  if ((depuis >= 1 && depuis <= 4) || cle.contains(QStringLiteral("AUJOURD")) ||
      cle.contains(QStringLiteral(" PRESENT ")) || cle.contains(QStringLiteral("ACTUELLEMENT")) ||
      cle.contains(QStringLiteral(" EN COURS")) ||
      (cle.contains(QStringLiteral(" MOIS ")) && cle.size() > 6 && cle.size() < 50))
    return true;

  // A line naming one of these terms goes on only if it starts with a number above 1970.
  for (const QString &logiciel : listes().periodeLogiciels)
    if (cle.contains(logiciel) && nombre(cle) <= 1970) return false;

  const QStringList mots = sansEspacesBords(cle).split(u' ');
  const qsizetype nb = mots.size();
  const int annee = Horloge::aujourdhui().year();
  bool reponse = false;
  for (qsizetype i = 0; i < nb; ++i) {
    // Only the first eight and last three words can give a year, from 1951 up to next year.
    if (mots.at(i).isEmpty() || !(i <= 7 || i >= nb - 3)) continue;
    const double n = nombre(mots.at(i));
    if (n > 1950 && n < annee + 2) reponse = true;
  }
  if (nombre(cle) > 0 && cle.contains(QStringLiteral(" A ")) && cle.size() < 30) reponse = true;
  for (qsizetype i = 0; i + 1 < nb; ++i) {
    const QString &a = mots.at(i), &b = mots.at(i + 1);
    if (a.isEmpty() || b.isEmpty()) continue;
    const int moisA = TraitementChaines::NumeroMois(a), moisB = TraitementChaines::NumeroMois(b);
    const double na = nombre(a), nb2 = nombre(b);
    if (moisA > 0 && nb2 > 0) reponse = true;
    if (moisA > 0 && moisB > 0) reponse = true;
    // A month number followed by a number, as in "03 98", is a period; "9H 30" is a time, and
    // "3.5" in the raw line is one number.
    if (na > 0 && na < 13 && !a.contains(u'H') && nb2 > 0 && !ligne.contains(a + u'.' + b))
      reponse = true;
  }
  return reponse;
}

}  // namespace

bool EstLignePeriode(const QString &ligne) {
  if (ligne.size() >= 1150) return false;
  const QString debut = ligne.left(4);
  if (debut == QStringLiteral("Née ") || debut == QStringLiteral("Né l") ||
      debut == QStringLiteral("Date"))
    return false;
  try {
    return estLignePeriode(ligne);
  } catch (const NombreTropGrand &) {
    return false;
  }
}

bool EstTitreSection(const QString &ligne, double position) {
  enum Bande { Haut, Milieu, Bas };
  const Bande bande = position < 0.3 ? Haut : (position > 0.6 ? Bas : Milieu);

  QString prepare = TraitementChaines::NormaliserChaine(ligne);
  prepare.replace(u'/', u' ');
  prepare += u' ';
  // Plurals are cut, the space added above letting the last word match too: "SES COMPETENCES"
  // becomes "SE COMPETENCE", the form tested below.
  prepare.replace(QStringLiteral("ES "), QStringLiteral("E "));
  prepare = sansEspacesBords(prepare);
  const QString cle = TraitementChaines::NormaliserChaine(prepare);
  QStringList mots = cle.isEmpty() ? QStringList() : cle.split(u' ');

  bool reponse = prepare == QLatin1String("SE COMPETENCE");
  if (mots.size() >= 7 || mots.isEmpty()) return reponse;

  QString premier = mots.at(0);
  if (premier.endsWith(u'S') && premier != QLatin1String("CONTACTS")) premier.chop(1);
  if (prepare == QLatin1String("PUBLICATION") || prepare == QLatin1String("CENTRE D INTERET"))
    reponse = true;

  const auto &T = listes().titresSection;
  // The surrounding spaces make the lists match on whole words only.
  const QString entoure = u' ' + premier + u' ';
  if (bande == Haut && T.value(QStringLiteral("haut")).contains(entoure)) reponse = true;
  if (!TitreFormationVu && prepare.size() < 60 &&
      T.value(QStringLiteral("formation")).contains(entoure))
    reponse = true;
  if (T.value(QStringLiteral("toujours1")).contains(entoure) ||
      T.value(QStringLiteral("toujours2")).contains(entoure))
    reponse = true;
  if (bande == Bas && T.value(QStringLiteral("bas")).contains(entoure)) reponse = true;

  if (mots.size() == 1) {
    if (TitreFormationVu && premier == QLatin1String("FORMATION")) reponse = true;
    if (premier == QLatin1String("INFORMATIQUE")) reponse = true;
    return reponse;
  }
  // Five or six words are judged on the first word alone; the tests below take two to four, so
  // mots.at(1) exists.
  if (mots.size() >= 5) return reponse;
  if (T.value(QStringLiteral("secondMot")).contains(u' ' + mots.at(1) + u' ')) reponse = true;
  if ((prepare.contains(QStringLiteral("EXPERTISE")) ||
       prepare.contains(QStringLiteral("COMPETENCE")) ||
       prepare.contains(QStringLiteral("ACTIVITE"))) &&
      prepare.contains(QStringLiteral("DOMAINE")))
    reponse = true;
  return reponse;
}

bool EstLignePuce(const QString &ligne) {
  if (ligne.size() < 3) return false;
  // O and 0 are left out, so "o Gestion" counts as a bullet while "A Paris" does not.
  static const QString pasPuce = QStringLiteral("ABCDEFGHIJKLMNPQRSTUVWXYZ123456789");
  return !pasPuce.contains(majuscules(ligne.left(1))) && ligne.at(1) == u' ';
}

bool EstLigneLibelle(const QString &ligne) {
  const qsizetype p = ligne.indexOf(u':') + 1;
  return p >= 1 && p <= 49 && !ligne.contains(QStringLiteral("http"));
}

}  // namespace ModTamsrow
