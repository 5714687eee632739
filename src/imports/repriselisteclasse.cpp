// The guess of a column's field: its heading through a table of synonyms, else the shape of
// its values (civilities, first names, postcodes, at-signs, pairs of digits...).
#include <QRegularExpression>

#include "common/chaines.h"
#include "common/conversions.h"
#include "imports/repriseliste.h"
#include "imports/repriselisteinterne.h"

namespace RepriseListe {

using TraitementChaines::NormaliserChaine;

// Finds which target a column of an imported list belongs to, and shortens a contact's civility. A
// column arrives as one string, heading then cells, separated by ";". ClasserColonne tries the
// heading against this table, whole entry first and then as a fragment, and only afterwards counts
// the words of the column and compares the counts with the total. Heading fragments come last, and
// an empty string means that nothing matched. The order of the tests is part of the result, since
// the first one that succeeds returns.
const QStringList &Correspondances() {
  // Each line holds the target, then its synonyms. The target is matched like a synonym, and some
  // targets have several lines. Entries must be written as NormaliserChaine folds a heading,
  // because the comparison is exact. When two lines could match, the earlier one wins, so moving a
  // line can change the result.
  static const QStringList l = {
      u"RAISONSOCIALE;SOCIETE;COMPANY;AGENCE;SIGLE;COMPANY;RAISON SOCIALE;ENTREPRISE;NOM "
      u"ENTREPRISE;SOCIETES;INSTITUTION"_qs,
      u"STATUTJURIDIQUE;STATUT;FORME;JURIDIQUE;FORME JURIDIQUE"_qs,
      u"ADRESSE1;ADRESSE;ADDRESS;RUE;STREET;RUEBUREAU;ADR1;ADRESSE COMPACTEE;ADRESSE 1"_qs,
      u"ADRESSE2;ADRESSE2;ADR2;BP;ADRESSE 2"_qs,
      u"CP;CP;CODE POSTAL;ZIP CODE;ZIP;POSTAL CODE;POSTCODE;CODEPOSTALBUREAU;CODEPOST"_qs,
      u"VILLE;CITY;VILLEBUREAU;VILLE;COMMUNE POSTALE"_qs,
      u"PAYS;COUNTRY;STATE;PAYSBUREAU"_qs,
      u"APE;NAF;NAFCOD2008;CODE NAF,CODE ACTIVITE,CODE_ACTIVITE"_qs,
      u"SIRET;SIREN;RCS"_qs,
      u"MAISONMERE;FILIALE"_qs,
      u"EMAIL;ADRESSE ELECTRONIQUE;E-MAIL;MAIL;ADRESSE MAIL;ADRESSE EMAIL;DE;ADRESSE DE "
      u"MESSAGERIE;COURRIEL;ADRESSEDEMESSAGERIE;INETADDR"_qs,
      u"TELEPHONE;TEL;PHONE;DOMICILE;BUREAU;PROFESSIONNEL;TELEPHONEMOBILE"_qs,
      u"FAX;NTELECOPIE;TELECOPIE"_qs,
      u"SITEWEB;PAGE WEB;SITE INTERNET;SITE WEB PERSONNEL;SITE WEB PROFESSIONNEL;SITE WEB;WWW"_qs,
      u"CA;CHIFFRE D AFFAIRE;CHIFFRE DAFFAIRE"_qs,
      u"CATEGORIE;CATEGORIES;STATUS"_qs,
      u"DATECREATION;CREATION DATE"_qs,
      u"DATECLIENT;DATE CLIENT"_qs,
      u"DATE EVENEMENT;DATEEVT;DATE"_qs,
      u"NOMCONTACT;NOM;CONTACT;NOM DU CONTACT"_qs,
      u"NOM;SURNAME;FAMILY NAME;NAME;SECOND;SURNOM;MR;DE NOM;DIRNAME2;LAST NAME;LASTNAME"_qs,
      u"PRENOM;FIRSTNAME;PREMIER;DIRNAME1;PRENOMS;FIRST NAME;GIVEN NAME"_qs,
      u"MOBILE;PORTABLE;TELEPHONE MOBILE;TELEPHONE PORTABLE;TEL "
      u"MOBILE;CELULAIRE;CELULAR;CELLULAIRE"_qs,
      u"FONCTION;FUNCTION;TITRE1;DIRFONCT"_qs,
      u"TITRE;TITRE;CIVILITE;TITLE"_qs,
      u"FREE1;PERSO 1;UTILISATEUR 1;SAVOIRFAIRE;ACTIVITE;DOMAINE ACTIVITE;SECTEUR;LIBELLE NAF"_qs,
      u"FREE2;PERSO 2;UTILISATEUR 2"_qs,
      u"FREE3;PERSO 3;UTILISATEUR 3"_qs,
      u"FREE4;PERSO 4;UTILISATEUR 4"_qs,
      u"FREE5;PERSO 5;UTILISATEUR 5"_qs,
      u"FREE6;PERSO 6;UTILISATEUR 6"_qs,
      u"REMARQUES;NOTES;DIVERS;COMMENTAIRES;COMMENTAIRE;OBJET;CORPS;DESCRIPTION"_qs,
      u"EFFECTIF;EFFECTIF TOTAL;EFF"_qs,
      u"CA;CHIFFRE AFFAIRE;CHIFAFF"_qs,
      u"SITEWEB;WEB;SITE WEB;URL"_qs,
      u"MAISONMERE;MAISON MERE;HIERARCHIQUE"_qs,
      u"IP;IP"_qs,
      u"PROPRIETAIRE;UTILISATEUR;ATTRIBUE"_qs,
      u"DATENAISSANCE;DATENAISSANCE"_qs,
      u"LIEUNAISSANCE;LIEUNAISSANCE; "_qs,
      u"CPAYS;CPAYS; "_qs,
      u"NATIONALITE;NATIONALITE"_qs,
      u"SITUATION;SITUATION"_qs,
      u"NBENFANTS;NBENFANTS"_qs,
      u"SEXE;SEXE"_qs,
      u"NIVEAUBAC;NIVEAUBAC"_qs,
      u"DATEINTEGRATION;DATEINTEGRATION"_qs,
      u"DATEMODIFICATION;DATEMODIFICATION"_qs,
      u"MOBILITE;MOBILITE"_qs,
      u"DISPONIBILITE;DISPONIBILITE"_qs,
      u"PRETENTIONS;PRETENTIONS"_qs,
      u"STATUTJURIDIQUE;STATUTJURIDIQUE"_qs,
      u"NBEXP;NBEXP"_qs,
      u"STATUTCV;STATUTCV"_qs,
      u"ORIGINECV;ORIGINECV"_qs};
  return l;
}

namespace {

QString premierMot(const QString &ligne) {
  return ligne.section(QLatin1Char(';'), 0, 0);
}

// The value of a word's leading digits; 0 when it does not start with a digit.
int valeurChiffres(const QString &mot) {
  // "75001A" gives 75001 and "06" gives 6. A word such as "00" gives 0, just as a word without
  // digits does.
  int v = 0;
  for (const QChar c : mot) {
    // isDigit() also accepts digits of other scripts, whose codes would break the subtraction
    // below; the second test stops at them.
    if (!c.isDigit() || c.unicode() > '9') break;
    // Past 100000000 further digits are ignored, which keeps the value within an int: the largest
    // possible result is 1000000009.
    v = v > 100000000 ? v : v * 10 + (c.unicode() - '0');
  }
  return v;
}

// Whether a folded heading names a contact's e-mail: a word of mail and the word CONTACT.
bool enteteEmailContact(const QString &h) {
  // The hyphen becomes a blank so that "E-MAIL DU CONTACT" splits into E, MAIL, DU, CONTACT.
  const QStringList mots = QString(h)
                               .replace(QLatin1Char('-'), QLatin1Char(' '))
                               .split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // CONTACT must stand as a word of its own: "EMAIL CONTACTS" is refused here and only caught by
  // the last test of ClasserColonne.
  if (!mots.contains(QLatin1String("CONTACT"))) return false;
  for (qsizetype i = 0; i < mots.size(); ++i) {
    const QString &m = mots.at(i);
    if (m == QLatin1String("EMAIL") || m == QLatin1String("MAIL") ||
        m == QLatin1String("COURRIEL") || m == QLatin1String("MEL") ||
        (m == QLatin1String("E") && mots.value(i + 1) == QLatin1String("MAIL")))
      return true;
  }
  return false;
}

// Tallies of the words of one column, read by parValeurs as shares of the total. The counters are
// independent, so one word can raise several of them.
struct Compteurs {
  int civilites = 0, prenoms = 0, fonctions = 0, zones = 0, bp = 0, rues = 0, web = 0, cedex = 0,
      arobases = 0, paires = 0, cp = 0, societes = 0;

  void compter(const QString &w) {
    static const QStringList kCivilites = {u"MONSIEUR"_qs, u"M"_qs,   u"MR"_qs,    u"MME"_qs,
                                           u"MLLE"_qs,     u"MLE"_qs, u"MADAME"_qs};
    static const QStringList kZones = {u"ZI"_qs, u"ZA"_qs, u"PA"_qs, u"ZAC"_qs, u"IMMEUBLE"_qs};
    static const QStringList kRues = {u"RUE"_qs,   u"BD"_qs,     u"CHEMIN"_qs,
                                      u"ALLEE"_qs, u"AVENUE"_qs, u"BOULEVARD"_qs};
    static const QStringList kFormes = {u"SARL"_qs, u"SAS"_qs, u"SA"_qs};
    const int v = valeurChiffres(w);
    if (kCivilites.contains(w)) ++civilites;
    // Words of three letters or fewer are not looked up as first names.
    if (w.size() > 3 && TraitementChaines::EstPrenom(w)) ++prenoms;
    if (TraitementChaines::EstFonction(w)) ++fonctions;
    if (kZones.contains(w)) ++zones;
    if (w == QLatin1String("BP")) ++bp;
    if (kRues.contains(w)) ++rues;
    if (w == QLatin1String("WWW")) ++web;
    if (w == QLatin1String("CEDEX")) ++cedex;
    // ARO is the word ClasserColonne puts in place of each "@"; the two spellings must stay the
    // same.
    if (w == QLatin1String("ARO")) ++arobases;
    // One pair of a phone number written in pairs: "06" counts, "00" does not because its value is
    // 0.
    if (w.size() == 2 && v > 0) ++paires;
    // Only five-character words ending in 0 count: "75010" does, "75001" does not, and neither
    // does "01000", whose value is not above 1000.
    if (w.size() == 5 && v > 1000 && w.endsWith(QLatin1Char('0'))) ++cp;
    // Besides the legal forms, a longer word whose leading number is 1 to 9 counts as a company
    // name, such as "3DVISION".
    if (kFormes.contains(w) || (w.size() > 2 && v > 0 && v < 10)) ++societes;
  }
};

// Whether the addresses of a column are, for the most part, persons' ("amandine.joly@",
// "m.petit@", "jean-luc_roux@"): their part before "@" holds two words or more, none of them an
// office's ("contact", "info", "accueil", "service"...). `colonne`: the heading, then the cells,
// each followed by ";".
bool adressesDePersonnes(const QString &colonne) {
  static const QStringList kBureaux = {
      u"contact"_qs,  u"contacts"_qs,    u"info"_qs,     u"infos"_qs,      u"accueil"_qs,
      u"commercial"_qs, u"commerciale"_qs, u"direction"_qs, u"secretariat"_qs, u"admin"_qs,
      u"administration"_qs, u"compta"_qs, u"comptabilite"_qs, u"rh"_qs, u"service"_qs,
      u"services"_qs, u"vente"_qs,       u"ventes"_qs,   u"support"_qs,    u"sav"_qs,
      u"client"_qs,   u"clients"_qs,     u"no"_qs,       u"noreply"_qs,    u"reply"_qs,
      u"facturation"_qs, u"factures"_qs, u"recrutement"_qs, u"reception"_qs, u"standard"_qs,
      u"devis"_qs,    u"bureau"_qs,      u"agence"_qs,   u"office"_qs,     u"mail"_qs};
  const QStringList cellules = colonne.split(QLatin1Char(';'));
  int adresses = 0, personnes = 0;
  // Starts at 1 to leave out the heading.
  for (qsizetype i = 1; i < cellules.size(); ++i) {
    const QString c = cellules.at(i).trimmed();
    const qsizetype a = c.indexOf(QLatin1Char('@'));
    // Skips cells without "@" as well as those with nothing before it.
    if (a < 1) continue;
    ++adresses;
    // Folded to lower case without accents, the form in which kBureaux is written.
    const QStringList mots = TraitementChaines::SansAccents(c.left(a))
                                 .toLower()
                                 .split(QRegularExpression(u"[._\\- ]+"_qs), Qt::SkipEmptyParts);
    bool personne = mots.size() >= 2;
    // A single office word is enough to refuse the address: "contact.paris@" is not a person's.
    for (const QString &m : mots) personne = personne && !kBureaux.contains(m);
    if (personne) ++personnes;
  }
  // A strict majority: 3 persons out of 4 addresses pass, 2 out of 4 do not.
  return adresses > 0 && personnes * 2 > adresses;
}

// The target that the shape of the values gives, or "" (step 8).
QString parValeurs(const Compteurs &k, double u) {
  // The first threshold passed decides, so the stricter test on a counter must precede the looser
  // one. With 30 words, 21 first names give PRENOM, while 7 give only NOMCONTACT.
  if (k.prenoms > u / 1.5) return QStringLiteral("PRENOM");
  if (k.prenoms > u / 5) return QStringLiteral("NOMCONTACT");
  if (k.civilites > u / 2) return QStringLiteral("TITRE");
  if (k.fonctions > u / 6) return QStringLiteral("FONCTION");
  if (k.cp > u / 2) return QStringLiteral("CP");
  if (k.arobases > u / 6) return QStringLiteral("EMAIL");
  if (k.paires > u * 0.8) return QStringLiteral("TELEPHONE");
  if (k.societes > u / 20) return QStringLiteral("RaisonSociale");
  if (k.rues > u / 8) return QStringLiteral("ADRESSE1");
  if (k.zones > u / 5) return QStringLiteral("ADRESSE0");
  if (k.bp > u / 5) return QStringLiteral("ADRESSE2");
  if (k.web > u / 4) return QStringLiteral("SITEWEB");
  // Town cells with CEDEX that also hold enough postcodes are a combined column: in "75010 PARIS
  // CEDEX" one word in three is a postcode, above the fifth required.
  if (k.cedex > u / 8) return k.cp > u / 5 ? QStringLiteral("CP VILLE") : QStringLiteral("VILLE");
  if (k.cp > u / 3 && k.cp < u / 2) return QStringLiteral("CP VILLE");
  return {};
}

}  // namespace

QString ClasserColonne(const QString &colonne) {
  // The heading: the first cell, before any "(".
  QString h = QString(colonne).replace(QLatin1Char(','), QChar(0xE9));
  // Commas have already become "é" at this point, so a heading "Pr,nom" is read as "Prénom".
  h = h.section(QLatin1Char(';'), 0, 0);
  h = h.section(QLatin1Char('('), 0, 0).trimmed();
  h = NormaliserChaine(Systeme::DecoderTexte(h));
  // Must come before the table, where the NOMCONTACT line also lists NOM and stands ahead of the
  // NOM line.
  if (h == QLatin1String("NOM")) return h;
  // A contact's own address ("Email contact", "E-mail du contact", "Mail contact") is no
  // company's e-mail, whatever the shape of its values.
  if (enteteEmailContact(h)) return QStringLiteral("EMAIL CONTACT");
  const QStringList &lignes = Correspondances();
  // The separators on both sides force a whole entry to match: "RUE" is not found inside
  // "RUEBUREAU". An empty heading gives ";;", which no line contains.
  const QString cherche = QLatin1Char(';') + h + QLatin1Char(';');
  for (const QString &l : lignes)
    if ((QLatin1Char(';') + l + QLatin1Char(';')).contains(cherche)) return premierMot(l);
  // The length is tested before the digits go, so "TEL2" qualifies and is then searched as "TEL".
  // The stripped heading is also what the later tests see.
  if (h.size() > 3) {
    h.remove(QLatin1Char('1')).remove(QLatin1Char('2')).remove(QLatin1Char('3'));
    h = TraitementChaines::CouperBlancs(h);
    // A heading made only of those digits would be found in every line.
    if (!h.isEmpty())
      for (const QString &l : lignes)
        if (l.contains(h)) return premierMot(l);
  }
  // Only a default: a target found from the values replaces it.
  QString r = h.contains(QLatin1String("SOCIETE")) ? QStringLiteral("RaisonSociale") : QString();

  // The heading stays in this text, so its words are counted with those of the cells.
  QString valeurs = colonne;
  valeurs.replace(QLatin1Char(';'), QLatin1Char(' '))
      .replace(QLatin1Char('@'), QStringLiteral(" ARO "))
      .replace(QStringLiteral("  "), QStringLiteral(" "));
  const QStringList w = NormaliserChaine(valeurs).split(QLatin1Char(' '));
  // One less than the number of pieces; the loop below stops there too, so the last piece enters
  // neither the counts nor the total.
  const int u = int(w.size()) - 1;
  // With fewer than eight words the shares would mean little, so the shape is not consulted.
  if (u > 7) {
    Compteurs k;
    for (int i = 0; i < u; ++i) k.compter(w.at(i));
    const QString parForme = parValeurs(k, double(u));
    // Addresses no heading names: persons' go to the contact, as an "Email contact" heading's.
    if (parForme == QLatin1String("EMAIL") && adressesDePersonnes(colonne))
      return QStringLiteral("EMAIL CONTACT");
    if (!parForme.isEmpty()) return parForme;
    // These tests overwrite one another, so the last match wins: a heading with both TTC and
    // ARTICLE gives Article.
    if (r.isEmpty()) {
      if (h.startsWith(QLatin1String("TEL"))) r = QStringLiteral("TELEPHONE");
      if (h.startsWith(QLatin1String("FAX"))) r = QStringLiteral("FAX");
      if (h.contains(QLatin1String("ENTREPRISE"))) r = QStringLiteral("RaisonSociale");
      if (h.contains(QLatin1String("TTC"))) r = QStringLiteral("TotalTTC");
      if (h.contains(QLatin1String("HT"))) r = QStringLiteral("TotalHT");
      if (h.contains(QLatin1String("ARTICLE"))) r = QStringLiteral("Article");
      if (h.contains(QLatin1String("CORRESPONDANT"))) r = QStringLiteral("NOMCONTACT");
      if (h.contains(QLatin1String("PRENOM"))) r = QStringLiteral("PRENOM");
    }
    // Outside the test above on purpose of order: LIBELLE replaces even a company default, so
    // "LIBELLE SOCIETE" gives FREE1.
    if (h.contains(QLatin1String("LIBELLE"))) r = QStringLiteral("FREE1");
  }
  // A first-name heading names its column however short the file ("Prénom usuel").
  if (r.isEmpty() && h.contains(QLatin1String("PRENOM"))) r = QStringLiteral("PRENOM");
  if (!r.isEmpty()) return r;
  // Reached only when the table, the shape and the fragments gave nothing; a long enough column of
  // digit pairs has already returned TELEPHONE.
  if (h.contains(QLatin1String("LIGNE DIRECTE"))) return QStringLiteral("LIGNE DIRECTE");
  if (h.contains(QLatin1String("EMAIL CONTACT"))) return QStringLiteral("EMAIL CONTACT");
  return {};
}

}  // namespace RepriseListe

namespace RepriseListe::Interne {

// The title is folded only for the comparison, so "Monsieur" and "MR" both give "M.".
QString CiviliteContact(const QString &titre) {
  const QString k = TraitementChaines::NormaliserChaine(titre).trimmed();
  if (k == QLatin1String("MONSIEUR") || k == QLatin1String("M") || k == QLatin1String("MR"))
    return QStringLiteral("M.");
  if (k == QLatin1String("MADAME") || k == QLatin1String("MME")) return QStringLiteral("Mme");
  if (k == QLatin1String("MADEMOISELLE") || k == QLatin1String("MLLE") || k == QLatin1String("MLE"))
    return QStringLiteral("Mlle");
  // Other titles are passed on as they were written, trimmed but not folded.
  return TraitementChaines::CiviliteCourte(titre.trimmed());
}

}  // namespace RepriseListe::Interne
