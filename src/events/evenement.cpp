/*
 * Fixes the dates, owner names and marker texts that event rows carry, and recognises them again.
 * Text builders such as EnteteSaisie and MarqueRealise share TexteDate, while EstRealise searches
 * for the same TexteRealise that MarqueRealise writes, so changing a literal stops rows already
 * stored from being recognised. No state is kept apart from the list cached in TypesAct.
 */
#include "events/evenement.h"

namespace Evenement {

QDate DateTacheNonDatee() {
  return QDate(AnneeTacheNonDatee, 1, 1);
}

QString TexteTacheNonDatee() {
  // Written out separately from AnneeTacheNonDatee, so both must change together to name the same
  // day.
  return QStringLiteral("01/01/2030");
}

bool EstTacheNonDatee(const QDateTime &dateEvenement) {
  // Later days count too: 2030-01-01 00:00 and 2031-05-03 are both undated, 2029-12-31 23:59 is
  // not.
  return dateEvenement.isValid() && dateEvenement.date() >= DateTacheNonDatee();
}

bool EstHistorique(const QDateTime &dateEvenement, const QDateTime &dateCreation) {
  // Equal instants are history; EstActionProgrammee is the strict opposite, so no row is both.
  return dateEvenement <= dateCreation;
}

bool EstActionProgrammee(const QDateTime &dateEvenement, const QDateTime &dateCreation) {
  return dateEvenement > dateCreation;
}

QString UtilisateurTous() {
  return QStringLiteral("Tous");
}
QString UtilisateurPlanning() {
  return QStringLiteral("Planning");
}
QString UtilisateurSysteme() {
  return QStringLiteral("Systeme");
}
QString AuteurAffiche(const QString &utilisateur) {
  if (utilisateur == QLatin1String("System") || utilisateur == UtilisateurSysteme())
    return QStringLiteral("Système");
  if (utilisateur == UtilisateurSupprime()) return QStringLiteral("Supprimé");
  return utilisateur;
}
QString UtilisateurReprise() {
  return QStringLiteral("Reprise");
}
QString UtilisateurSupprime() {
  return QStringLiteral("DELETED");
}

QStringList LibellesNatures() {
  return {QStringLiteral("Information"), QStringLiteral("Action programmée individuelle"),
          QStringLiteral("Evènement collectif"), QStringLiteral("Affectation - Planning"),
          QStringLiteral("Tâche à réaliser")};
}

QString LibelleNature(Nature n) {
  // The enum value is the index, so the list must keep the enum's order: Tache is 4, the fifth
  // label. A value out of range gives an empty string.
  return LibellesNatures().value(static_cast<int>(n));
}

const QStringList &TypesAct() {
  // Split once, on the first call; a type may hold " / " but no comma, which would cut it in two.
  static const QStringList liste = TypesActTexte().split(QLatin1Char(','));
  return liste;
}

QString TypesActTexte() {
  return QStringLiteral(
      "Contact téléphonique,Contact E-mail,Bon de commande / Devis,Facturation / Règlement,"
      "Rendez-vous / Entretien,Abonnement,Livraison,Mailing,Avis positif,Avis négatif,Divers");
}

QString DebutBrouillonEmail() {
  return QStringLiteral("Brouillon d'E-mail à ");
}

QString FinDeLigne() {
  return QStringLiteral("\r\n");
}

QString EnteteSaisie(const QDate &jour) {
  return QStringLiteral("Le ") + TexteDate(jour) + QStringLiteral(" vous avez écrit :") +
         FinDeLigne();
}

QString MarqueType(const QString &type) {
  return QLatin1Char('(') + type + QLatin1Char(')') + FinDeLigne();
}

QString PrefixeDuree(const QString &duree) {
  return QStringLiteral("Pendant ") + duree + QStringLiteral(", ");
}

QString TexteRealise() {
  return QStringLiteral("Tâche exécutée");
}

QString MarqueRealise(const QDate &jour, const QString &utilisateur) {
  return TexteRealise() + QStringLiteral(" le ") + TexteDate(jour) + QStringLiteral(" par ") +
         utilisateur;
}

bool EstRealise(const QString &detail) {
  return detail.contains(TexteRealise());
}

bool SeparerMarqueOutlook(const QString &detail, QString *texte, QString *marque) {
  const qsizetype p = detail.indexOf(QStringLiteral("(OTL"));
  if (p < 0) {
    if (texte) *texte = detail;
    if (marque) marque->clear();
    return false;
  }
  const qsizetype fin = detail.indexOf(QLatin1Char(')'), p);
  // Without a closing parenthesis the mark runs to the end of the text.
  const qsizetype apres = fin < 0 ? detail.size() : fin + 1;
  // For "Appel\r\n(OTL12)\r\nFait", p is 7 and apres 14; the break before the mark is dropped,
  // leaving "Appel\r\nFait" without a blank line.
  QString avant = detail.left(p);
  const QString suite = detail.mid(apres);
  // The line break written before the mark goes with it when the mark ended its line; what
  // follows the mark (a done line appended later) stays with the text.
  if (avant.endsWith(FinDeLigne()) && (suite.isEmpty() || suite.startsWith(FinDeLigne())))
    avant.chop(2);
  if (texte) *texte = avant + suite;
  if (marque) *marque = detail.mid(p, apres - p);
  return true;
}

bool ContientRecurrenceCle(const QString &cleRecherche) {
  return cleRecherche.contains(QStringLiteral("TOUS LES")) ||
         cleRecherche.contains(QStringLiteral("CHAQUE"));
}

bool ContientRecurrenceMajuscules(const QString &detail) {
  const QString haut = detail.toUpper();
  return haut.contains(QStringLiteral(" TOUS LES ")) || haut.contains(QStringLiteral(" CHAQUE "));
}

QString MarqueProcessus(qint64 numEntete) {
  // The closing parenthesis keeps runs apart: "(PRC12)" is not found inside "(PRC123)".
  return QStringLiteral("(PRC") + QString::number(numEntete) + QLatin1Char(')');
}

QString TexteDate(const QDate &jour) {
  return jour.toString(QStringLiteral("dd/MM/yyyy"));
}

QString TexteDateHeure(const QDateTime &instant) {
  // Case matters in the format: "MM" is the month, "mm" the minutes.
  return instant.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

}  // namespace Evenement
