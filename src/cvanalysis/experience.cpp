// Years of experience a CV tells.
#include <QRegularExpression>

#include "common/chaines.h"
#include "common/horloge.h"
#include "cvanalysis/modtamsrow.h"
#include "cvanalysis/outilstexte.h"
#include "data/base.h"

namespace ModTamsrow {

namespace {

// "12 ans d'expérience", "plus de 15 années d'expérience", "une expérience de 8 ans".
int anneesEcrites(const QString &texte) {
  const QString cle = TraitementChaines::NormaliserChaine(texte.left(4000));
  static const QRegularExpression re(QStringLiteral(
      "\\b(\\d{1,2}) (?:ANS|ANNEES) (?:D |DE )?EXPERIENCE\\b|\\bEXPERIENCE DE (?:PLUS DE )?"
      "(\\d{1,2}) (?:ANS|ANNEES)\\b"));
  const QRegularExpressionMatch m = re.match(cle);
  if (!m.hasMatch()) return -1;
  const int n = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt();
  return n >= 1 && n <= 50 ? n : -1;
}

// The year a career line starts: a line that begins with its date ("2015 - 2019 :",
// "Depuis 2019", "De juin 2014 à ...", "09/2014 - 06/2016") or that holds a range of
// years or "depuis" and a year ("Comptable, Sté X (2015-2019)"); 0 for any other line.
// Internships and summer jobs are training, not a career.
int debutDeCarriere(const QString &ligne, int anneeCourante) {
  const QString cle = TraitementChaines::NormaliserChaine(ligne.left(200));
  if (cle.isEmpty()) return 0;
  const QString entoure = u' ' + cle + u' ';
  for (const char *m : {" STAGE ", " STAGES ", " STAGIAIRE ", " JOB D ETE ", " JOBS D ETE ",
                        " JOB ETUDIANT ", " JOBS ETUDIANTS "})
    if (entoure.contains(QLatin1String(m))) return 0;
  static const QRegularExpression reDebut(QStringLiteral(
      "^(?:DEPUIS |DE |DU |D |EN )?(?:\\d{1,2} )?(?:(?:JANVIER|JANV|FEVRIER|FEVR|FEV|MARS|AVRIL|"
      "AVR|MAI|JUIN|JUILLET|JUIL|AOUT|SEPTEMBRE|SEPT|OCTOBRE|OCT|NOVEMBRE|NOV|DECEMBRE|DEC) )?"
      "(?:\\d{1,2} )?((?:19|20)\\d\\d)\\b"));
  static const QRegularExpression rePlage(QStringLiteral(
      "\\b((?:19|20)\\d\\d) (?:\\d{1,2} )?(?:A |AU )?(?:(?:19|20)\\d\\d|AUJOURD|CE JOUR|"
      "PRESENT|ACTUELLEMENT|MAINTENANT|EN COURS)\\b|\\bDEPUIS (?:\\d{1,2} )?((?:19|20)\\d\\d)\\b"));
  // The search key turns "2015-2019" into "2015 2019" and "09/2014" into "09/2014".
  QString t = cle;
  t.replace(u'/', u' ');
  QRegularExpressionMatch m = reDebut.match(t);
  int annee = 0;
  if (m.hasMatch()) {
    annee = m.captured(1).toInt();
  } else {
    m = rePlage.match(t);
    if (m.hasMatch()) annee = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt();
  }
  return annee >= 1950 && annee <= anneeCourante ? annee : 0;
}

}  // namespace

int AnneesExperience(const SectionsCV &sections, const QString &dateNaissance, int niveauBac) {
  const int anneeCourante = Horloge::aujourdhui().year();
  const int ecrites = anneesEcrites(sections.TexteCV);
  if (ecrites > 0) return ecrites;
  // The career's first dated job.
  int premiere = 0;
  const QStringList lignes = sections.Experience.split(QStringLiteral("\r\n"));
  for (const QString &l : lignes) {
    const int a = debutDeCarriere(l, anneeCourante);
    if (a > 0 && (premiere == 0 || a < premiere)) premiere = a;
  }
  if (premiere > 0) return anneeCourante - premiere;
  // No dated job: the years since the age of 18, less the years of study after the
  // baccalaureate, from a birth date the CV gives.
  QDate naissance;
  if (!TraitementChaines::EstDate(dateNaissance) ||
      !Systeme::LireDateTexte(dateNaissance, &naissance) || !naissance.isValid())
    return 0;
  return std::max(0, anneeCourante - naissance.year() - 18 - niveauBac);
}

}  // namespace ModTamsrow
