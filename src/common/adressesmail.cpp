// The sender of a mail: provider domains and the person's name.
#include "common/adressesmail.h"

#include <QRegularExpression>
#include <QStringList>

#include "common/chaines.h"

namespace TraitementChaines {

namespace {

// Second-level labels under a country's domain that name no one (yahoo.co.uk, hotmail.com.br).
bool adressesMail_niveauGenerique(const QString &label) {
  static const QStringList generiques{
      QStringLiteral("co"),   QStringLiteral("com"),  QStringLiteral("net"), QStringLiteral("org"),
      QStringLiteral("ne"),   QStringLiteral("or"),   QStringLiteral("ac"),  QStringLiteral("gov"),
      QStringLiteral("gouv"), QStringLiteral("asso"), QStringLiteral("nom"), QStringLiteral("ltd"),
      QStringLiteral("plc"),  QStringLiteral("biz"),  QStringLiteral("info")};
  return generiques.contains(label);
}

bool adressesMail_motFournisseur(const QString &cle) {
  return !cle.isEmpty() && MotsFAI().contains(u' ' + cle + u' ');
}

// The address's part before "@" as a name; an initial glued to the surname gives "J." and
// the surname ("jdupont@" is J. Dupont).
PersonneMail adressesMail_depuisAdresse(const QString &adresse) {
  const qsizetype arobase = adresse.indexOf(u'@');
  const QString avant = arobase < 0 ? QString() : adresse.left(arobase + 1);
  const QString n = NomPropre(NormaliserChaine(avant));
  PersonneMail p;
  if (n.size() >= 2 && !QStringLiteral("AEIOUY").contains(n.at(0)) &&
      !QStringLiteral("aeiouyhrl").contains(n.at(1))) {
    p.prenom = n.left(1) + u'.';
    p.nom = NomPropre(n.mid(1).trimmed());
  } else if (n.contains(u' ')) {
    p.prenom = n.section(u' ', 0, 0);
    p.nom = n.section(u' ', 1).trimmed();
  } else {
    p.nom = n;
  }
  return p;
}

bool adressesMail_majuscules(const QString &mot) {
  bool lettre = false;
  for (const QChar c : mot) {
    if (!c.isLetter()) continue;
    if (c.isLower()) return false;
    lettre = true;
  }
  return lettre;
}

// A surname as written, unless written all in lower case.
QString adressesMail_nom(const QString &nom) {
  return nom == nom.toLower() ? NomPropre(nom) : nom;
}

}  // namespace

bool EstDomaineFournisseur(const QString &domaine) {
  QString d = domaine.trimmed().toLower();
  if (d.contains(u'@')) d = d.section(u'@', -1);
  QStringList labels = d.split(u'.', Qt::SkipEmptyParts);
  if (labels.size() < 2) return false;
  labels.removeLast();  // the top-level domain
  if (adressesMail_motFournisseur(NormaliserChaine(labels.join(u' ')))) return true;
  while (labels.size() > 1 && adressesMail_niveauGenerique(labels.last())) labels.removeLast();
  return adressesMail_motFournisseur(NormaliserChaine(labels.last()));
}

QStringList DomaineEtParents(const QString &domaine) {
  QString d = domaine.trimmed().toLower();
  if (d.contains(u'@')) d = d.section(u'@', -1);
  while (d.endsWith(u'.')) d.chop(1);
  QStringList labels = d.split(u'.');
  if (labels.size() < 2 || labels.contains(QString())) return {};
  // Labels a registered name keeps: its own, a generic second level under a country's domain
  // ("co" in x.co.uk), the top-level one.
  const qsizetype garde =
      labels.size() >= 3 && adressesMail_niveauGenerique(labels.at(labels.size() - 2)) ? 3 : 2;
  QStringList r;
  for (qsizetype debut = 0; labels.size() - debut >= garde; ++debut)
    r << labels.mid(debut).join(u'.');
  return r;
}

PersonneMail PersonneDepuisExpediteur(const QString &nomAffiche, const QString &adresse) {
  const PersonneMail parAdresse = adressesMail_depuisAdresse(adresse);
  QString n = nomAffiche;
  n.remove(u'"');
  n = n.simplified();
  if (n.contains(u'@') || NormaliserChaine(n).isEmpty()) return parAdresse;

  PersonneMail p;
  if (n.contains(u',')) {  // "Dupré, Hélène"
    p.nom = n.section(u',', 0, 0).trimmed();
    p.prenom = n.section(u',', 1).trimmed();
  } else {
    const QStringList mots = n.split(u' ');
    if (mots.size() == 1) {
      // One word: the address's name, its surname spelt as the display name writes it.
      p = parAdresse;
      if (p.nom.isEmpty() || NormaliserChaine(p.nom) == NormaliserChaine(n))
        p.nom = adressesMail_nom(n);
      return p;
    }
    // "DUPRÉ Hélène" and "Dupré Hélène" (a known first name last): the surname first.
    qsizetype coupure = 1;
    bool nomDabord = false;
    if (!EstPrenom(mots.first()) && EstPrenom(mots.last())) {
      nomDabord = true;
      coupure = mots.size() - 1;
    } else if (adressesMail_majuscules(mots.first()) && !adressesMail_majuscules(mots.last())) {
      nomDabord = true;
      while (coupure < mots.size() - 1 && adressesMail_majuscules(mots.at(coupure))) ++coupure;
    }
    if (nomDabord) {
      p.nom = mots.mid(0, coupure).join(u' ');
      p.prenom = mots.mid(coupure).join(u' ');
    } else {
      p.prenom = mots.first();
      p.nom = mots.mid(1).join(u' ');
    }
  }
  if (p.prenom.isEmpty() && p.nom.isEmpty()) return parAdresse;
  p.prenom = NomPropre(p.prenom);
  p.nom = adressesMail_nom(p.nom);
  return p;
}

QString AccentsDepuis(const QString &nom, const QString &modele) {
  const QString cle = NormaliserChaine(nom);
  if (cle.isEmpty() || nom.trimmed().isEmpty()) return nom;
  QString m = modele;
  m.replace(u',', u' ');
  m.remove(u'"');
  const QStringList mots = m.simplified().split(u' ', Qt::SkipEmptyParts);
  // The whole name first ("Marie-Hélène", "Jean Édouard"), then each word.
  for (qsizetype debut = 0; debut < mots.size(); ++debut)
    for (qsizetype fin = mots.size(); fin > debut; --fin) {
      const QString morceau = mots.mid(debut, fin - debut).join(u' ');
      if (NormaliserChaine(morceau) == cle && morceau != nom)
        return adressesMail_majuscules(nom) ? Majuscules(morceau) : NomPropre(morceau);
    }
  return nom;
}

}  // namespace TraitementChaines
