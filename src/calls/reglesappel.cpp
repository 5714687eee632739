/*
 * Picks the numbers to dial out of a block of text, builds the summary of a call step by step and
 * files it as one event row. AnalyserLignes keeps a line according to ValeurLigne and sorts it
 * with EstMobileAffiche. TexteDebut opens the summary, AppliquerIssue adds to it, and Classer
 * wraps it through Detail and Minutes before the insert. No state is kept here between calls: the
 * caller carries the summary string from one step to the next.
 */
#include "calls/reglesappel.h"

#include <QDateTime>

#include "common/avis.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "data/base.h"
#include "data/ecriture.h"
#include "data/processus.h"
#include "data/sql.h"
#include "events/modevenements.h"

namespace ReglesAppel {

double ValeurLigne(const QString &piece) {
  qsizetype i = 0;
  while (i < piece.size() && piece.at(i).isSpace()) ++i;
  double signe = 1;
  // A minus makes the value negative, so AnalyserLignes drops the line; "+33 6" reads 336.
  if (i < piece.size() && (piece.at(i) == QLatin1Char('+') || piece.at(i) == QLatin1Char('-'))) {
    if (piece.at(i) == QLatin1Char('-')) signe = -1;
    ++i;
  }
  double valeur = 0;
  bool chiffre = false;
  for (; i < piece.size(); ++i) {
    const QChar c = piece.at(i);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      valeur = valeur * 10 + (c.unicode() - '0');
      chiffre = true;
    } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') ||
               (chiffre && (c == QLatin1Char('.') || c == QLatin1Char('-')))) {
      // Separators people write inside a number ("01.23.45.67.89") do not end it.
    } else {
      break;
    }
  }
  return signe * valeur;
}

bool EstMobileAffiche(const QString &affichage) {
  if (affichage.contains(QLatin1String("(0)6")) || affichage.contains(QLatin1String("(0)7")))
    return true;
  // Only the first "06" is looked at: in "01 42 06 11 22" it starts at index 6, so the number
  // stays a landline. An absent "06" gives -1, hence the lower bound.
  const qsizetype p = affichage.indexOf(QLatin1String("06"));
  return p >= 0 && p <= 3;
}

QList<NumeroLu> AnalyserLignes(const QString &texte) {
  QList<NumeroLu> numeros;
  QString t = texte;
  // Done before the split, so that no CR stays at the end of a piece and counts in its length.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (const QString &piece : t.split(QLatin1Char('\n'))) {
    // The length is that of the raw piece, blanks included. A line that starts with a letter, such
    // as "Tel 0123456789", reads 0 and is skipped.
    if (piece.size() <= 5 || ValeurLigne(piece) <= 9) continue;
    const QString affichage = ModTelephone::NormaliserTelephone(piece, ModTelephone::Affichage);
    numeros.append({EstMobileAffiche(affichage) ? LigneMobile : LigneFixe, affichage});
  }
  return numeros;
}

// AppliquerIssue looks for the words "Appel vers" to know that a dial opened the summary: change
// both together.
QString TexteDebut(const QString &numero, const QString &nom, const QTime &heure) {
  return QStringLiteral("Appel vers le ") + numero + QStringLiteral(" (") + nom +
         QStringLiteral(")\r\nDébut : ") + heure.toString(QStringLiteral("HH'H'mm"));
}

QString TexteIssue(int index, const QString &nom) {
  switch (index) {
    case 3:
      return QStringLiteral("Ligne occupée");
    case 4:
      return QStringLiteral("Est intéressé mais reprendra contact par lui-même");
    case 5:
      return QStringLiteral("Pas de réponse");
    case 6:
      return QStringLiteral("Message laissé sur répondeur");
    case 7:
      // A call of no known callee still reads as a sentence.
      return QStringLiteral("Réponse mais ") +
             (nom.trimmed().isEmpty() ? QStringLiteral("le correspondant") : nom.trimmed()) +
             QStringLiteral(" est absent");
    case 8:
      return QStringLiteral("N'est pas intéressé");
    default:
      return {};
  }
}

// The outcome goes at the end first, then the name in front if needed. An index without a text
// adds no outcome but still goes through the prefix test.
QString AppliquerIssue(const QString &resume, int index, const QString &nom) {
  QString r = resume;
  const QString issue = TexteIssue(index, nom);
  if (!issue.isEmpty()) r += QStringLiteral("\r\n") + issue;
  if (!r.contains(QLatin1String("Appel vers"))) r = nom + QStringLiteral(" : ") + r;
  return r;
}

// "90" gives 1.5 and reads "1,50"; text that is not a number converts to 0 and reads "0,00".
QString Minutes(const QString &duree) {
  const double secondes = duree.trimmed().isEmpty() ? 0 : duree.trimmed().toDouble();
  return Horloge::localeFr().toString(secondes / 60.0, 'f', 2);
}

QString Detail(const QString &resume, const QString &duree) {
  return QStringLiteral("Appel téléphonique\r\n") + resume + QStringLiteral("\r\nDurée :") +
         Minutes(duree) + QStringLiteral(" minute(s)");
}

// The right, then the company, are checked before anything is written. Each refusal returns 0, and
// `erreur` may be null.
qint64 Classer(qint64 numSoc, const QString &resume, const QString &duree, QString *erreur,
               const Systeme::Annonce &annonce) {
  const qint64 societe = numSoc;
  // What the user typed about the call is an event of his own: right 2, asked first.
  if (!ModEvenements::ExigerDroitEvenements(erreur)) return 0;
  if (societe <= 0) {
    if (erreur)
      *erreur = QStringLiteral(
          "Aucune société n'est affichée sur la fiche : l'appel ne peut pas être classé.");
    return 0;
  }
  // One reading of the clock, cut to whole seconds, fills both date columns.
  // ReglesTchat::LireDetails keeps only events whose two dates share day and hour, which this
  // ensures.
  QDateTime maintenant = Horloge::maintenant();
  maintenant.setTime(
      QTime(maintenant.time().hour(), maintenant.time().minute(), maintenant.time().second()));
  const qint64 num = Fiches::Evenements()
                         .inserer({{QStringLiteral("NumSoc"), societe},
                                   {QStringLiteral("DateEvenement"), maintenant},
                                   {QStringLiteral("DateCreationEvt"), maintenant},
                                   {QStringLiteral("Utilisateur"), principale().Utilisateur},
                                   {QStringLiteral("Detail"), Detail(resume, duree)}})
                         .num;
  if (num <= 0) {
    if (erreur)
      *erreur = QStringLiteral(
          "L'appel n'a pas pu être enregistré dans la base. Le résumé reste affiché.");
    Systeme::LogError(QStringLiteral("FormAppelTel.Ok_Click"), 0,
                      QStringLiteral("insertion de l'événement refusée"));
    return 0;
  }
  // The row is already in the base here, so the outcome of the journal goes to `annonce` and does
  // not change the returned number.
  if (!Fonctionnel::ModeODBC())
    Systeme::Annoncer(annonce, ModProcessus::JournaliserEcritureDifferee(
                                   QStringLiteral("Evenements"), num, QStringLiteral("C")));
  return num;
}

}  // namespace ReglesAppel
