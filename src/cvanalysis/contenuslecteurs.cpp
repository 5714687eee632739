// Line readers of identity text: telephone, e-mail, street, postal code and town, company
// name, person's name, job title and web address of one prepared line.
#include "common/chaines.h"
#include "cvanalysis/analysedescontenus.h"
#include "cvanalysis/outilstexte.h"

namespace AnalyseDesContenus {

namespace {

using ModTamsrow::Interne::sansEspacesBords;

double valeur(const QString &t) {
  return TraitementChaines::NombreEnTete(t);
}

}  // namespace

bool EstNumerique(const QString &mot) {
  // The loop below would let an empty word pass, so it is refused here. Two blanks in a row inside
  // a number therefore make LigneTelephone reject the line.
  if (mot.isEmpty()) return false;
  for (const QChar c : mot)
    if (!((c >= u'0' && c <= u'9') || c == u'+')) return false;
  return true;
}

bool EstTypeVoie(const QString &mot) {
  static const QString voies = QStringLiteral(
      " RUE AVENUE QUAI ZA ZAC ZI AV R RTE CHEM SQ IMP PARC BOULEVARD SQUARE BD BLV BVD BV "
      "BAT ALLEE ESPLANADE PLACE BP ROUTE TSA CHEMIN LOT RN ALL COURS IMPASSE ");
  // The blanks on both sides make this a whole-word test: "RU" does not match although "RUE" is
  // listed.
  return voies.contains(u' ' + TraitementChaines::NormaliserChaine(mot) + u' ');
}

QString LigneTelephone(const QString &ligne) {
  QString s = ligne;
  s.replace(u'-', u' ');
  const qsizetype fax = s.indexOf(QStringLiteral("FAX"));
  // FAX among the first ten characters marks a fax line. Further right, it leaves the number
  // before it readable.
  if (fax >= 0 && fax < 10) return {};
  // Longer words come before the ones they contain: removing TEL first would leave "EPHONE" of
  // TELEPHONE.
  for (const char *mot : {"TELEPHONE", "TEL", "PHONE", "CEL", "MOBILE", "MOB", "PORTABLE"})
    s.remove(QString::fromLatin1(mot));
  s = sansEspacesBords(s);
  const QStringList mots = s.split(u' ');
  if (mots.size() < 4) return {};
  for (int k = 0; k < 4; ++k)
    if (!EstNumerique(mots.at(k))) return {};
  if (s.size() < 16) return s.remove(QStringLiteral("RIEN"));
  qsizetype coupe = s.size();
  // The first four words are numeric, so the scan can start inside the number. "01 02 03 04 05
  // PARIS" is cut at index 15, the P, and the trailing blank is then trimmed.
  for (qsizetype k = 9; k < s.size(); ++k) {
    const QChar c = s.at(k);
    if (c != u' ' && c > u'9') {
      coupe = k;
      break;
    }
  }
  return sansEspacesBords(s.left(coupe));
}

QString LigneEmail(const QString &ligne) {
  QString trouve;
  for (const QString &mot : ligne.split(u' '))
    if (mot.contains(u'@') && mot.contains(u'.')) trouve = mot;
  return trouve.toLower();
}

QString LigneAdresse(const QString &ligne) {
  const QStringList mots = ligne.split(u' ');
  if (mots.size() < 3) return {};
  // Accepts "RUE DU PORT" as well as "12 RUE DU PORT"; a number alone is not enough.
  if (EstTypeVoie(mots.at(0)) || (valeur(mots.at(0)) > 0 && EstTypeVoie(mots.at(1)))) return ligne;
  return {};
}

QString LigneCPVille(const QString &ligne) {
  const QStringList mots = ligne.split(u' ');
  if (mots.size() < 2 || ligne.size() >= 35) return {};
  const QString &a = mots.at(0), &b = mots.at(1);
  // The bound is 999 because a code such as 01000 reads as 1000. The second form takes a code cut
  // in two, as in "75 008 PARIS".
  if (valeur(a) > 999 || (a.size() == 2 && b.size() == 3 && valeur(a) > 0 && valeur(b) > 0))
    return ligne;
  return {};
}

QString LigneRaisonSociale(const QString &ligne) {
  // A company name has no mark of its own, so it is found by elimination: whatever another reader
  // or the word list claims is refused.
  if (!LigneCPVille(ligne).isEmpty() || !LigneAdresse(ligne).isEmpty()) return {};
  if (ligne.contains(QStringLiteral("WWW"))) return {};
  const QString maj = ligne.toUpper();
  for (const char *mot : {"HORAIRES", "AFFICHE", "ITINERAIRE", "ECONOMIQUE", "LISTE", "DETAIL"})
    if (maj.contains(QString::fromLatin1(mot))) return {};
  if (ligne.toLower().contains(QStringLiteral("itinéraire"))) return {};
  if (ligne.size() <= 2 || ligne.size() >= 50) return {};
  QString p = TraitementChaines::NormaliserChaine(ligne);
  // A list number of one or two digits before the name goes.
  if (valeur(p) > 0 && p.indexOf(u' ') == 1) p = p.mid(2);
  // This tests what the step above left, so "1 23 X" loses both numbers and gives "X".
  if (valeur(p) > 0 && p.indexOf(u' ') == 2) p = p.mid(3);
  return p;
}

QString LigneNomPersonne(const QString &ligne) {
  QString s = ligne;
  s.replace(u'-', u' ');
  const QStringList mots = s.split(u' ');
  if (mots.size() < 2) return {};
  // On a short line the next-to-last word may be the first name, which covers a title in front, as
  // in "M JEAN DUPONT".
  if (TraitementChaines::EstPrenom(mots.at(0)) ||
      (s.size() < 25 && TraitementChaines::EstPrenom(mots.at(mots.size() - 2))))
    return TraitementChaines::NomPropre(s);
  return {};
}

QString LigneFonction(const QString &ligne) {
  QString s = ligne;
  s.replace(u'-', u' ');
  const QStringList mots = s.split(u' ');
  if (mots.size() < 2) return {};
  // The test runs on the copy cut at hyphens, but the result is built from the line itself.
  if (TraitementChaines::EstFonction(mots.at(0))) return TraitementChaines::NomPropre(ligne);
  return {};
}

QString LigneSiteWeb(const QString &ligne) {
  const qsizetype p = ligne.indexOf(QStringLiteral("WWW"));
  if (p < 0) return {};
  qsizetype f = ligne.indexOf(u' ', p);
  if (f < 0) f = ligne.size();
  return ligne.mid(p, f - p).toLower();
}

bool EmailValide(const QString &texte) {
  if (texte.contains(u' ')) return false;
  const qsizetype a = texte.indexOf(u'@');
  if (a <= 0 || !texte.contains(u'.')) return false;
  qsizetype b = texte.indexOf(u'@', a + 1);
  if (b < 0) b = texte.size();
  // The dot must stand after the first @ and before a second one: "a.b@c" holds a dot but is
  // refused.
  return texte.mid(a + 1, b - a - 1).contains(u'.');
}

}  // namespace AnalyseDesContenus
