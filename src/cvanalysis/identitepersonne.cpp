// Surname and first name of a CV head read on its lines as written: the labelled forms
// ("Nom : X", "Prénom : Y", "Nom et prénom : X Y") and the name line, whose words in
// capitals are the surname and whose capitalised words are the first names.
#include <QSet>

#include "common/chaines.h"
#include "common/listes.h"
#include "cvanalysis/identiteinterne.h"
#include "cvanalysis/identitelecture.h"

namespace ModTamsrow::Identite::Lecture {

namespace {

// First names beyond the common list (share/lists/prenomscv.txt), folded.
const QSet<QString> &prenomsEnPlus() {
  static const QSet<QString> liste = [] {
    QSet<QString> l;
    for (const QString &m : Listes::Section(QStringLiteral("prenomscv.txt"), QString()))
      l.insert(plier(m));
    return l;
  }();
  return liste;
}

// First names that are as common as surnames ("MARTIN", "BERNARD"): weak evidence of
// which end of a name line holds the first name.
bool aussiNomDeFamille(const QString &mot) {
  static const QStringList l = {
      QStringLiteral("MARTIN"),   QStringLiteral("BERNARD"),    QStringLiteral("THOMAS"),
      QStringLiteral("ROBERT"),   QStringLiteral("RICHARD"),    QStringLiteral("LAURENT"),
      QStringLiteral("SIMON"),    QStringLiteral("MICHEL"),     QStringLiteral("DAVID"),
      QStringLiteral("BERTRAND"), QStringLiteral("VINCENT"),    QStringLiteral("ROGER"),
      QStringLiteral("GERARD"),   QStringLiteral("ANDRE"),      QStringLiteral("FRANCOIS"),
      QStringLiteral("MARCEL"),   QStringLiteral("HENRY"),      QStringLiteral("HENRI"),
      QStringLiteral("MATHIEU"),  QStringLiteral("NICOLAS"),    QStringLiteral("CLEMENT"),
      QStringLiteral("GAUTHIER"), QStringLiteral("GUILLAUME"),  QStringLiteral("LUCAS"),
      QStringLiteral("PHILIPPE"), QStringLiteral("ETIENNE"),    QStringLiteral("JULIEN"),
      QStringLiteral("LAMBERT"),  QStringLiteral("LEON"),       QStringLiteral("NOEL"),
      QStringLiteral("DENIS"),    QStringLiteral("BENOIT"),     QStringLiteral("GILBERT"),
      QStringLiteral("ARNAUD"),   QStringLiteral("ADAM"),       QStringLiteral("CHARLES"),
      QStringLiteral("COLIN"),    QStringLiteral("GEORGES"),    QStringLiteral("GERMAIN"),
      QStringLiteral("HUBERT"),   QStringLiteral("JACQUES"),    QStringLiteral("LOUIS"),
      QStringLiteral("MAURICE"),  QStringLiteral("OLIVIER"),    QStringLiteral("PASCAL"),
      QStringLiteral("PAUL"),     QStringLiteral("PIERRE"),     QStringLiteral("RAYMOND"),
      QStringLiteral("REMY"),     QStringLiteral("ROLAND"),     QStringLiteral("TANGUY"),
      QStringLiteral("FLEURY"),   QStringLiteral("GREGOIRE"),   QStringLiteral("LEGRAND"),
      QStringLiteral("BLANCHE"),  QStringLiteral("MARGUERITE"), QStringLiteral("AUBIN"),
      QStringLiteral("BASTIEN"),  QStringLiteral("FABRE"),      QStringLiteral("JOSEPH"),
      QStringLiteral("ANTOINE"),  QStringLiteral("CYRILLE"),    QStringLiteral("BRUNO")};
  return l.contains(plier(mot));
}

bool prenomConnu(const QString &mot) {
  if (TraitementChaines::EstPrenom(mot)) return true;
  const QString p = plier(mot);
  return prenomsEnPlus().contains(p) || prenomsEnPlus().contains(p.section(u'-', 0, 0));
}

// Particles of a surname, written in lower case ("de", "van der") or in capitals.
bool estParticule(const QString &mot) {
  static const QStringList l = {
      QStringLiteral("DE"),     QStringLiteral("DU"),     QStringLiteral("DES"),
      QStringLiteral("D'"),     QStringLiteral("LE"),     QStringLiteral("LA"),
      QStringLiteral("VAN"),    QStringLiteral("VON"),    QStringLiteral("DER"),
      QStringLiteral("DEN"),    QStringLiteral("TER"),    QStringLiteral("DA"),
      QStringLiteral("DI"),     QStringLiteral("DEL"),    QStringLiteral("DELLA"),
      QStringLiteral("DOS"),    QStringLiteral("DAS"),    QStringLiteral("EL"),
      QStringLiteral("AL"),     QStringLiteral("BEN"),    QStringLiteral("BIN"),
      QStringLiteral("MAC"),    QStringLiteral("MC"),     QStringLiteral("ST"),
      QStringLiteral("VANDEN"), QStringLiteral("VANDER"), QStringLiteral("TEN")};
  return l.contains(plier(mot));
}

// Words that are never part of a name on a CV head: headings, jobs, documents, firms.
bool motInterdit(const QString &plie) {
  static const QSet<QString> l = {// A mail's or a letter's sign-off, right above the CV's name.
                                  QStringLiteral("CORDIALEMENT"),
                                  QStringLiteral("AMICALEMENT"),
                                  QStringLiteral("RESPECTUEUSEMENT"),
                                  QStringLiteral("SALUTATIONS"),
                                  QStringLiteral("REGARDS"),
                                  QStringLiteral("SINCERELY"),
                                  QStringLiteral("CURRICULUM"),
                                  QStringLiteral("VITAE"),
                                  QStringLiteral("CV"),
                                  QStringLiteral("RESUME"),
                                  QStringLiteral("PAGE"),
                                  QStringLiteral("PHOTO"),
                                  QStringLiteral("CANDIDATURE"),
                                  QStringLiteral("CANDIDAT"),
                                  QStringLiteral("CANDIDATE"),
                                  QStringLiteral("SOCIETE"),
                                  QStringLiteral("SARL"),
                                  QStringLiteral("SAS"),
                                  QStringLiteral("SA"),
                                  QStringLiteral("GROUPE"),
                                  QStringLiteral("CABINET"),
                                  QStringLiteral("ENTREPRISE"),
                                  QStringLiteral("UNIVERSITE"),
                                  QStringLiteral("ECOLE"),
                                  QStringLiteral("LYCEE"),
                                  QStringLiteral("IUT"),
                                  QStringLiteral("BTS"),
                                  QStringLiteral("DUT"),
                                  QStringLiteral("MASTER"),
                                  QStringLiteral("LICENCE"),
                                  QStringLiteral("DIPLOME"),
                                  QStringLiteral("BAC"),
                                  QStringLiteral("DEVELOPPEUR"),
                                  QStringLiteral("DEVELOPPEUSE"),
                                  QStringLiteral("TECHNICIEN"),
                                  QStringLiteral("TECHNICIENNE"),
                                  QStringLiteral("ASSISTANT"),
                                  QStringLiteral("ASSISTANTE"),
                                  QStringLiteral("CHARGE"),
                                  QStringLiteral("CHARGEE"),
                                  QStringLiteral("RESPONSABLE"),
                                  QStringLiteral("INGENIEUR"),
                                  QStringLiteral("INGENIEURE"),
                                  QStringLiteral("CONSULTANT"),
                                  QStringLiteral("CONSULTANTE"),
                                  QStringLiteral("COMPTABLE"),
                                  QStringLiteral("CHAUFFEUR"),
                                  QStringLiteral("INFIRMIER"),
                                  QStringLiteral("INFIRMIERE"),
                                  QStringLiteral("JURISTE"),
                                  QStringLiteral("ELECTRICIEN"),
                                  QStringLiteral("AIDE"),
                                  QStringLiteral("AIDE-SOIGNANTE"),
                                  QStringLiteral("MAGASINIER"),
                                  QStringLiteral("MENUISIER"),
                                  QStringLiteral("SECRETAIRE"),
                                  QStringLiteral("DIRECTEUR"),
                                  QStringLiteral("DIRECTRICE"),
                                  QStringLiteral("CHEF"),
                                  QStringLiteral("MANAGER"),
                                  QStringLiteral("COMMERCIAL"),
                                  QStringLiteral("COMMERCIALE"),
                                  QStringLiteral("VENDEUR"),
                                  QStringLiteral("VENDEUSE"),
                                  QStringLiteral("GESTIONNAIRE"),
                                  QStringLiteral("CONDUCTEUR"),
                                  QStringLiteral("OPERATEUR"),
                                  QStringLiteral("OPERATRICE"),
                                  QStringLiteral("AGENT"),
                                  QStringLiteral("ACHETEUR"),
                                  QStringLiteral("ACHETEUSE"),
                                  QStringLiteral("ANALYSTE"),
                                  QStringLiteral("ARCHITECTE"),
                                  QStringLiteral("AUXILIAIRE"),
                                  QStringLiteral("CAISSIER"),
                                  QStringLiteral("CAISSIERE"),
                                  QStringLiteral("CUISINIER"),
                                  QStringLiteral("SERVEUR"),
                                  QStringLiteral("SERVEUSE"),
                                  QStringLiteral("SOUDEUR"),
                                  QStringLiteral("MECANICIEN"),
                                  QStringLiteral("PLOMBIER"),
                                  QStringLiteral("MACON"),
                                  QStringLiteral("PEINTRE"),
                                  QStringLiteral("CARISTE"),
                                  QStringLiteral("PREPARATEUR"),
                                  QStringLiteral("CONTROLEUR"),
                                  QStringLiteral("AUDITEUR"),
                                  QStringLiteral("FORMATEUR"),
                                  QStringLiteral("FORMATRICE"),
                                  QStringLiteral("ENSEIGNANT"),
                                  QStringLiteral("PROFESSEUR"),
                                  QStringLiteral("EDUCATEUR"),
                                  QStringLiteral("EDUCATRICE"),
                                  QStringLiteral("ANIMATEUR"),
                                  QStringLiteral("ANIMATRICE"),
                                  QStringLiteral("STAGIAIRE"),
                                  QStringLiteral("APPRENTI"),
                                  QStringLiteral("ALTERNANT"),
                                  QStringLiteral("ALTERNANTE"),
                                  QStringLiteral("STAGE"),
                                  QStringLiteral("ALTERNANCE"),
                                  QStringLiteral("EMPLOI"),
                                  QStringLiteral("POSTE"),
                                  QStringLiteral("CDI"),
                                  QStringLiteral("CDD"),
                                  QStringLiteral("ADMINISTRATEUR"),
                                  QStringLiteral("JUNIOR"),
                                  QStringLiteral("SENIOR"),
                                  QStringLiteral("EXPERT"),
                                  QStringLiteral("EXPERTE"),
                                  QStringLiteral("COORDINATEUR"),
                                  QStringLiteral("COORDINATRICE"),
                                  QStringLiteral("ATTACHE"),
                                  QStringLiteral("DELEGUE"),
                                  QStringLiteral("DELEGUEE"),
                                  QStringLiteral("EMPLOYE"),
                                  QStringLiteral("EMPLOYEE"),
                                  QStringLiteral("OUVRIER"),
                                  QStringLiteral("HOTESSE"),
                                  QStringLiteral("GRAPHISTE"),
                                  QStringLiteral("DESIGNER"),
                                  QStringLiteral("OFFICE"),
                                  QStringLiteral("DATA"),
                                  QStringLiteral("FULL"),
                                  QStringLiteral("STACK"),
                                  QStringLiteral("WEB"),
                                  QStringLiteral("RH"),
                                  QStringLiteral("IT"),
                                  QStringLiteral("SAP"),
                                  QStringLiteral("QUALITE"),
                                  QStringLiteral("PROJET"),
                                  QStringLiteral("PROJETS"),
                                  QStringLiteral("LOGISTIQUE"),
                                  QStringLiteral("MARKETING"),
                                  QStringLiteral("SERVICE"),
                                  QStringLiteral("CLIENT"),
                                  QStringLiteral("CLIENTS"),
                                  QStringLiteral("VENTE"),
                                  QStringLiteral("VENTES"),
                                  QStringLiteral("ACHATS"),
                                  QStringLiteral("PAIE"),
                                  QStringLiteral("PERMIS"),
                                  QStringLiteral("DISPONIBLE"),
                                  QStringLiteral("MADAME"),
                                  QStringLiteral("MONSIEUR"),
                                  QStringLiteral("MADEMOISELLE"),
                                  QStringLiteral("FRANCE"),
                                  QStringLiteral("BELGIQUE"),
                                  QStringLiteral("SUISSE"),
                                  QStringLiteral("LUXEMBOURG"),
                                  QStringLiteral("FRANCAISE"),
                                  QStringLiteral("FRANCAIS"),
                                  QStringLiteral("CELIBATAIRE"),
                                  QStringLiteral("MARIEE"),
                                  QStringLiteral("PACSE"),
                                  QStringLiteral("ENFANTS"),
                                  QStringLiteral("ANS"),
                                  QStringLiteral("NE"),
                                  QStringLiteral("NEE"),
                                  QStringLiteral("ADRESSE"),
                                  QStringLiteral("TEL"),
                                  QStringLiteral("TELEPHONE"),
                                  QStringLiteral("PORTABLE"),
                                  QStringLiteral("MOBILE"),
                                  QStringLiteral("EMAIL"),
                                  QStringLiteral("MAIL"),
                                  QStringLiteral("GSM"),
                                  QStringLiteral("FAX"),
                                  QStringLiteral("NOM"),
                                  QStringLiteral("PRENOM"),
                                  QStringLiteral("NAME"),
                                  QStringLiteral("INFORMATIQUE"),
                                  QStringLiteral("TECHNIQUE"),
                                  QStringLiteral("BATIMENT"),
                                  QStringLiteral("INDUSTRIEL"),
                                  QStringLiteral("INDUSTRIELLE"),
                                  QStringLiteral("BANCAIRE"),
                                  QStringLiteral("PRINCIPAL"),
                                  QStringLiteral("GENERAL"),
                                  QStringLiteral("GENERALE"),
                                  QStringLiteral("TRILINGUE"),
                                  QStringLiteral("BILINGUE")};
  if (l.contains(plie)) return true;
  // Street words and headings.
  static const QStringList voies = {
      QStringLiteral("RUE"),       QStringLiteral("AVENUE"),   QStringLiteral("BOULEVARD"),
      QStringLiteral("CHEMIN"),    QStringLiteral("IMPASSE"),  QStringLiteral("ALLEE"),
      QStringLiteral("PLACE"),     QStringLiteral("ROUTE"),    QStringLiteral("QUAI"),
      QStringLiteral("RESIDENCE"), QStringLiteral("CHAUSSEE"), QStringLiteral("LIEU-DIT")};
  return voies.contains(plie) || estMotTitre(plie);
}

enum class Forme { Capitales, Nom, Particule, Initiale, Autre };

Forme formeDe(const QString &mot) {
  // "J." or a capital alone: a middle initial ("Paul J. ROBERT", "Claire M FONTAINE").
  if ((mot.size() == 2 && mot.at(0).isUpper() && mot.at(1) == u'.') ||
      (mot.size() == 1 && mot.at(0).isLetter() && mot.at(0).isUpper()))
    return Forme::Initiale;
  bool lettres = false;
  for (const QChar c : mot) {
    if (c.isLetter()) {
      lettres = true;
      continue;
    }
    if (c != u'-' && c != u'\'') return Forme::Autre;
  }
  if (!lettres) return Forme::Autre;
  if (mot.at(0) == u'-' || mot.back() == u'-') return Forme::Autre;
  const bool particuleMin = mot == mot.toLower() && estParticule(mot);
  if (particuleMin) return Forme::Particule;
  // A surname in capitals keeps its sharp s, which has no capital in most texts ("WEIß").
  const QString sansEszett = QString(mot).remove(u'ß');
  if (mot.size() >= 2 && !sansEszett.isEmpty() && sansEszett == sansEszett.toUpper())
    return estParticule(mot) ? Forme::Particule : Forme::Capitales;
  if (mot == TraitementChaines::NomPropre(mot)) return Forme::Nom;
  // "d'Arcy", "l'Hermite": a particle glued to a capitalised surname.
  if (mot.size() > 3 && (mot.at(0) == u'd' || mot.at(0) == u'l') && mot.at(1) == u'\'' &&
      mot.at(2).isUpper())
    return Forme::Nom;
  // "McDonald", "DeLuca", "d'Argent": capitalised, with more capitals inside.
  if (mot.at(0).isUpper() && mot.mid(1) != mot.mid(1).toUpper()) return Forme::Nom;
  return Forme::Autre;
}

// Whether a word of letters can be part of a name (vowel, length, not a known other word).
bool motDeNom(const QString &mot) {
  const QString p = plier(mot);
  if (motInterdit(p)) return false;
  if (p.size() < 2) return false;
  static const QString voyelles = QStringLiteral("AEIOUY");
  for (const QChar c : p)
    if (voyelles.contains(c)) return true;
  return false;
}

// Words of the local part of the e-mail address, folded ("jp.morel" gives JP, MOREL).
QString cleEmail(const QString &email) {
  QString local = plier(email.section(u'@', 0, 0));
  QString r;
  for (const QChar c : local)
    if (c.isLetter()) r += c;
  return r;
}

bool dansEmail(const QString &cle, const QString &mot) {
  QString m;
  for (const QChar c : plier(mot))
    if (c.isLetter()) m += c;
  return m.size() >= 3 && cle.contains(m);
}

// How strongly the e-mail address says `prenom` is the first name: an initial glued to
// the surname ("jdupont", 3), or the address starting with it ("jean.dupont", 1, as
// "dupont.jean" is written too); 0 when it says nothing.
int ordreEmail(const QString &cle, const QString &prenom, const QString &nom) {
  QString p, n;
  for (const QChar c : plier(prenom))
    if (c.isLetter()) p += c;
  for (const QChar c : plier(nom))
    if (c.isLetter()) n += c;
  if (p.isEmpty() || n.isEmpty() || cle.isEmpty()) return 0;
  if (cle.startsWith(p.left(1) + n) && !cle.startsWith(n)) return 3;
  if (cle.startsWith(p) && p.size() >= 3) return 1;
  return 0;
}

// "Louise*", "Marguerite *": civil-status forms mark the first name in use with an asterisk.
// The marks are taken off the words (a lone "*" left out); the word marked, or "" when none
// is (or when every word is: a form's mark of a required field).
QString sansAsterisques(QStringList &mots) {
  QString marque;
  int marques = 0;
  for (qsizetype k = 0; k < mots.size(); ++k) {
    QString m = mots.at(k);
    const bool etoile = m.endsWith(u'*') || (k + 1 < mots.size() && mots.at(k + 1) == u"*");
    while (m.endsWith(u'*')) m.chop(1);
    while (m.startsWith(u'*')) m.remove(0, 1);
    if (m.isEmpty()) {
      mots.removeAt(k--);
      continue;
    }
    mots[k] = m;
    if (etoile) {
      ++marques;
      if (marque.isEmpty()) marque = m;
    }
  }
  return marques == 1 && mots.size() > 1 ? marque : QString();
}

// The first name marked by an asterisk among those a value lists ("Marie, Louise*, Anne");
// "" when none is.
QString prenomEtoile(const QString &texte) {
  if (!texte.contains(u'*')) return {};
  QString t = texte;
  t.replace(u',', u' ');
  t.replace(u';', u' ');
  QStringList mots = t.split(u' ', Qt::SkipEmptyParts);
  return sansAsterisques(mots);
}

struct Candidat {
  QStringList prenoms, noms;
  int score = 0;
  int ligne = 0;
};

QString joindre(const QStringList &l) {
  return l.join(u' ');
}

// A name read from a list of words, or an empty candidate.
Candidat lireMots(QStringList mots, const QString &cleMail, int ligne) {
  Candidat c;
  c.ligne = ligne;
  // Titles before the name.
  static const QStringList titres = {
      QStringLiteral("M"),        QStringLiteral("MR"),           QStringLiteral("MME"),
      QStringLiteral("MLLE"),     QStringLiteral("MELLE"),        QStringLiteral("MADAME"),
      QStringLiteral("MONSIEUR"), QStringLiteral("MADEMOISELLE"), QStringLiteral("DR"),
      QStringLiteral("ME"),       QStringLiteral("MRS"),          QStringLiteral("MS"),
      QStringLiteral("MISS")};
  while (!mots.isEmpty() && titres.contains(plier(mots.first()).remove(u'.'))) mots.removeFirst();
  // "Paul Henri* GAUTRON": the first name in use marked by an asterisk.
  const QString usuel = sansAsterisques(mots);
  if (mots.size() < 2 || mots.size() > 5) return {};
  // A letter alone is a middle initial, between a first name and a surname only.
  if (mots.first().size() == 1 || mots.last().size() == 1) return {};
  QList<Forme> f;
  for (const QString &m : mots) {
    const Forme x = formeDe(m);
    if (x == Forme::Autre) return {};
    if ((x == Forme::Capitales || x == Forme::Nom) && !motDeNom(m)) return {};
    f << x;
  }
  int nbCap = 0, nbNom = 0;
  for (const Forme x : f) {
    if (x == Forme::Capitales) ++nbCap;
    if (x == Forme::Nom) ++nbNom;
  }
  // "C. LEMOINE", "J. DA SILVA": a first name given by its initial, the surname in capitals.
  if (f.first() == Forme::Initiale && nbCap >= 1 && nbNom == 0) {
    for (qsizetype k = 1; k < f.size(); ++k)
      if (f.at(k) != Forme::Capitales && f.at(k) != Forme::Particule) return {};
    if (f.last() == Forme::Particule) return {};
    c.prenoms = {mots.first()};
    c.noms = mots.mid(1);
    // The e-mail address may give the whole first name: "claire.lemoine" for "C. LEMOINE".
    QString nomColle;
    for (const QChar ch : plier(joindre(c.noms)))
      if (ch.isLetter()) nomColle += ch;
    QString reste;
    if (cleMail.endsWith(nomColle))
      reste = cleMail.chopped(nomColle.size());
    else if (cleMail.startsWith(nomColle))
      reste = cleMail.mid(nomColle.size());
    if (reste.size() >= 2 && reste.at(0) == plier(mots.first()).at(0))
      c.prenoms = {TraitementChaines::NomPropre(reste.toLower())};
    c.score = 5;
    for (const QString &nm : c.noms)
      if (dansEmail(cleMail, nm)) {
        c.score += 25;
        break;
      }
    return c;
  }
  if (nbCap + nbNom < 2) return {};

  if (nbCap > 0 && nbNom > 0) {
    // Mixed: the words in capitals (with their particles) are the surname.
    qsizetype premierCap = -1, dernierCap = -1;
    for (qsizetype k = 0; k < f.size(); ++k)
      if (f.at(k) == Forme::Capitales) {
        if (premierCap < 0) premierCap = k;
        dernierCap = k;
      }
    // Particles just before the surname belong to it.
    qsizetype debutNom = premierCap;
    while (debutNom > 0 && f.at(debutNom - 1) == Forme::Particule) --debutNom;
    for (qsizetype k = debutNom; k <= dernierCap; ++k)
      if (f.at(k) == Forme::Nom || f.at(k) == Forme::Initiale) return {};
    QStringList avant = mots.mid(0, debutNom), apres = mots.mid(dernierCap + 1);
    if (!avant.isEmpty() && !apres.isEmpty()) return {};
    c.noms = mots.mid(debutNom, dernierCap - debutNom + 1);
    c.prenoms = avant.isEmpty() ? apres : avant;
    if (c.prenoms.isEmpty()) return {};
    // A particle inside the first names belongs to them ("Jean de Dieu", "Maria da
    // Conceição"); at either end it is no first name.
    if (formeDe(c.prenoms.first()) == Forme::Particule ||
        formeDe(c.prenoms.last()) == Forme::Particule)
      return {};
    c.score = 30;
  } else {
    // One case throughout: the known first names and the e-mail address decide which
    // end holds the first name, else the first word is the first name, as most CVs
    // write it.
    const bool premier = prenomConnu(mots.first());
    const bool dernier = prenomConnu(mots.last());
    auto poids = [&](const QString &m, bool connu) {
      return connu ? (aussiNomDeFamille(m) ? 1 : 2) : 0;
    };
    // The usual order, first name first, counts for one.
    const int pourPremier =
        1 + poids(mots.first(), premier) + ordreEmail(cleMail, mots.first(), mots.last());
    const int pourDernier =
        poids(mots.last(), dernier) + ordreEmail(cleMail, mots.last(), mots.first());
    if (pourDernier > pourPremier) {
      // "LAMBERT NICOLAS": surname first.
      c.noms = mots.mid(0, mots.size() - 1);
      c.prenoms = {mots.last()};
    } else {
      // Two known first names in a row before the surname ("JEAN PAUL MARTIN").
      // A second first name found in the e-mail address is the surname, unless the
      // address glues it to the first ("annesophie.roux").
      // An initial after a first name is part of it ("Jean M. Dupont").
      qsizetype debutNom = 1;
      while (debutNom < mots.size() - 1 && f.at(debutNom) != Forme::Particule &&
             (f.at(debutNom) == Forme::Initiale ||
              (prenomConnu(mots.at(debutNom)) &&
               (!dansEmail(cleMail, mots.at(debutNom)) ||
                dansEmail(cleMail, joindre(mots.mid(0, debutNom + 1)))))))
        ++debutNom;
      // A particle of the names that come with two first names starts the surname: the
      // words before it are first names, known or not ("Mohamed Amine Ben Ali", "Maria
      // Fernanda Dos Santos", "Jan Willem van Dijk"); not the French ones, as "Dupont de
      // Nemours" is a surname.
      static const QStringList particulesApresPrenoms = {
          QStringLiteral("BEN"), QStringLiteral("BIN"), QStringLiteral("EL"),
          QStringLiteral("AL"),  QStringLiteral("DOS"), QStringLiteral("DAS"),
          QStringLiteral("DA"),  QStringLiteral("VAN"), QStringLiteral("VON")};
      // Such a particle after a third word joins two family names ("Ana Luísa Gomes da
      // Silva"): the surname starts at the third word. A Portuguese or Spanish "de" does
      // so between two first names and two family names ("Carlos Alberto de Sousa Mendes").
      for (qsizetype k = debutNom + 1; k <= 3 && k < mots.size() - 1; ++k) {
        const QString p = plier(mots.at(k));
        if (particulesApresPrenoms.contains(p) ||
            (p == QLatin1String("DE") && k == 2 && mots.size() == 5 &&
             f.at(k) == Forme::Particule)) {
          debutNom = std::min<qsizetype>(k, 2);
          break;
        }
      }
      c.prenoms = mots.mid(0, debutNom);
      c.noms = mots.mid(debutNom);
    }
    if (c.noms.isEmpty() || c.prenoms.isEmpty()) return {};
    c.score = 0;
    if (premier || dernier) c.score += 15;
    if (nbCap > 0) c.score += 5;
  }
  for (const QString &p : c.prenoms)
    if (prenomConnu(p)) {
      c.score += 10;
      break;
    }
  for (const QString &nm : c.noms)
    if (dansEmail(cleMail, nm)) {
      c.score += 25;
      break;
    }
  for (const QString &p : c.prenoms)
    if (dansEmail(cleMail, p)) {
      c.score += 10;
      break;
    }
  if (!usuel.isEmpty() && c.prenoms.contains(usuel)) c.prenoms = {usuel};
  return c;
}

// Words of a segment up to what no name holds: a comma, a figure, an "@", a bracket.
QStringList motsDuSegment(const QString &texte) {
  QString t = texte;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t.at(i);
    if (c == u',' || c == u'(' || c == u'@' || c == u':' || c == u';' || c == u'/' || c.isDigit()) {
      t = t.left(i);
      break;
    }
  }
  return t.split(u' ', Qt::SkipEmptyParts);
}

// Without its headings and labels at either end ("Camille ROCHAT PROFIL" from a
// flattened second column, "Compétences Antoine GRENIER", "Curriculum vitae de Marc X").
QStringList sansTitresAuxBords(QStringList mots) {
  bool cv = false;
  if (mots.size() > 2 && plier(mots.at(0)) == QLatin1String("CURRICULUM") &&
      plier(mots.at(1)) == QLatin1String("VITAE")) {
    mots = mots.mid(2);
    cv = true;
  } else if (!mots.isEmpty() && plier(mots.at(0)) == QLatin1String("CV")) {
    mots = mots.mid(1);
    cv = true;
  }
  if (cv && mots.size() > 2 &&
      (mots.at(0) == QLatin1String("de") || mots.at(0) == QLatin1String("du")))
    mots = mots.mid(1);
  while (!mots.isEmpty() && estMotTitre(plier(mots.first())) && mots.first().size() > 2)
    mots.removeFirst();
  for (qsizetype k = 1; k < mots.size(); ++k) {
    const QString m = mots.at(k);
    if (m.size() > 3 && m == m.toUpper() && estMotTitre(plier(m))) {
      mots = mots.mid(0, k);
      break;
    }
  }
  return mots;
}

// Surname and first name from a labelled value holding both.
// The words of a labelled name, up to a heading or a job a flattened column put after it.
QStringList motsDeValeur(const QString &valeur) {
  QStringList mots = sansTitresAuxBords(motsDuSegment(valeur));
  for (qsizetype k = 1; k < mots.size(); ++k)
    if (motInterdit(plier(mots.at(k)))) {
      mots = mots.mid(0, k);
      break;
    }
  return mots;
}

void separer(const QString &valeur, bool nomDAbord, Lu &lu) {
  QStringList mots = motsDeValeur(valeur);
  const QString usuel = sansAsterisques(mots);
  QStringList cap, nom;
  // A particle goes with the word after it ("VAN DAMME", "de VILLIERS").
  QStringList particules;
  for (const QString &m : mots) {
    const Forme f = formeDe(m);
    if (f == Forme::Particule) {
      particules << m;
      continue;
    }
    if (f == Forme::Capitales)
      cap << particules << m;
    else
      nom << particules << m;
    particules.clear();
  }
  nom << particules;
  if (!cap.isEmpty() && !nom.isEmpty()) {
    lu.nom = joindre(cap);
    lu.prenom = joindre(nom);
  } else if (mots.size() >= 2) {
    if (nomDAbord) {
      lu.nom = mots.first();
      lu.prenom = joindre(mots.mid(1));
    } else {
      lu.prenom = mots.first();
      lu.nom = joindre(mots.mid(1));
    }
  }
  if (!usuel.isEmpty() && lu.prenom.split(u' ').contains(usuel)) lu.prenom = usuel;
}

// "Louise, Marie (usuel), Hélène", "Louise, Marie (prénom usuel)": a first name marked as
// the one in use.
bool marqueUsuel(const QString &texte) {
  return plier(texte).contains(QLatin1String("USUEL"));
}

QString prenomMarque(const QString &texte) {
  const QString p = plier(texte);
  const qsizetype u = p.indexOf(QLatin1String("USUEL"));
  // "(usuel : Sophie)": the name after the mark.
  qsizetype apres = u + 5;
  while (apres < p.size() && p.at(apres).isLetter()) ++apres;  // "USUELLE"
  while (apres < p.size() && (p.at(apres) == u' ' || p.at(apres) == u':' || p.at(apres) == u'='))
    ++apres;
  if (apres < p.size() && p.at(apres - 1) != p.at(u + 4) && texte.at(apres).isUpper()) {
    const QStringList nomme = motsDuSegment(texte.mid(apres).section(u')', 0, 0));
    if (!nomme.isEmpty()) return nomme.first();
  }
  qsizetype f = p.lastIndexOf(u'(', u);
  if (f < 0) f = u;
  const QStringList avant = motsDuSegment(texte.left(f).section(u',', -1).trimmed());
  if (!avant.isEmpty()) return avant.last();
  return joindre(motsDeValeur(texte));
}

}  // namespace

bool motHorsNom(const QString &plie) {
  return motInterdit(plie);
}

void lireNom(const Texte &t, const QString &email, Lu &lu) {
  const int fin = std::min<int>(int(t.lignes.size()), 40);
  const QString cleMail = cleEmail(email);
  // Labelled forms.
  QString nom, prenom;
  bool usuel = false;
  int ligneNom = -1;
  for (int i = 0; i < fin; ++i) {
    for (const Segment &s : t.lignes.at(i).segments) {
      const QString v = joindre(motsDeValeur(s.texte));
      if (v.isEmpty()) continue;
      if (s.libelle == Libelle::Nom && nom.isEmpty()) {
        // A value that is no name ("*", a job) leaves the label to the next one.
        if (!EnForme(Champ::Nom, v)) continue;
        nom = v;
        ligneNom = i;
      } else if (s.libelle == Libelle::PrenomUsuel && !usuel) {
        if (!EnForme(Champ::Prenom, v)) continue;
        // "Prénom usuel : Marie" over "Prénoms : Louise, Marie, Hélène".
        prenom = v;
        usuel = true;
        if (ligneNom < 0) ligneNom = i;
      } else if (s.libelle == Libelle::Prenom &&
                 (prenom.isEmpty() ||
                  (!usuel && (marqueUsuel(s.texte) || !prenomEtoile(s.texte).isEmpty())))) {
        // "Prénoms : Louise, Marie (usuel), Hélène", "Prénoms : Marie, Louise*, Anne": the one
        // marked.
        const QString etoile = prenomEtoile(s.texte);
        const QString lue = !etoile.isEmpty()      ? etoile
                            : marqueUsuel(s.texte) ? prenomMarque(s.texte)
                                                   : v;
        if (!EnForme(Champ::Prenom, lue)) continue;
        prenom = lue;
        usuel = usuel || !etoile.isEmpty();
        if (ligneNom < 0) ligneNom = i;
      } else if ((s.libelle == Libelle::NomPrenom || s.libelle == Libelle::PrenomNom) &&
                 nom.isEmpty()) {
        Lu l;
        separer(v, s.libelle == Libelle::NomPrenom, l);
        if (!EnForme(Champ::Nom, l.nom) ||
            (!l.prenom.isEmpty() && !EnForme(Champ::Prenom, l.prenom)))
          continue;
        nom = l.nom;
        prenom = l.prenom;
        ligneNom = i;
      }
    }
  }
  if (!nom.isEmpty()) {
    if (prenom.isEmpty() && nom.contains(u' ')) {
      // "Nom : Paul DURAND": the label gave the whole name.
      const QStringList mots = nom.split(u' ', Qt::SkipEmptyParts);
      bool cap = false, min = false;
      for (const QString &m : mots) {
        cap = cap || formeDe(m) == Forme::Capitales;
        min = min || formeDe(m) == Forme::Nom;
      }
      // One case throughout ("Gilles Marchand", "DUPONT MARIE"): the known first names
      // and the e-mail address tell the order, as on a name line.
      const Candidat c = cap != min ? lireMots(mots, cleMail, ligneNom) : Candidat();
      bool indice = false;
      for (const QString &p : c.prenoms) indice = indice || prenomConnu(p) || dansEmail(cleMail, p);
      if (!c.noms.isEmpty() && indice) {
        nom = joindre(c.noms);
        prenom = joindre(c.prenoms);
      } else {
        Lu l;
        separer(nom, true, l);
        if (!l.prenom.isEmpty() && formeDe(l.prenom.section(u' ', 0, 0)) == Forme::Nom) {
          nom = l.nom;
          prenom = l.prenom;
        }
      }
    }
    lu.nom = nom;
    lu.prenom = prenom;
    lu.ligneNom = ligneNom;
    return;
  }

  // The name line.
  Candidat meilleur;
  bool trouve = false;
  for (int i = 0; i < fin; ++i) {
    const Ligne &l = t.lignes.at(i);
    for (const Segment &s : l.segments) {
      if (s.libelle != Libelle::Aucun) continue;
      QStringList mots = sansTitresAuxBords(motsDuSegment(s.texte));
      // "Jean DUPONT Ingénieur": the name ends where a job or a heading begins.
      for (qsizetype k = 2; k < mots.size(); ++k)
        if (motInterdit(plier(mots.at(k)))) {
          mots = mots.mid(0, k);
          break;
        }
      Candidat c = lireMots(mots, cleMail, i);
      if (c.noms.isEmpty() || !EnForme(Champ::Nom, joindre(c.noms)) ||
          !EnForme(Champ::Prenom, joindre(c.prenoms)))
        continue;
      // Earlier lines first; a line far down needs the e-mail address to agree.
      c.score -= i;
      if (i > 3 && c.score < 15) continue;
      if (!trouve || c.score > meilleur.score) {
        meilleur = c;
        trouve = true;
      }
    }
    // A surname on its line over a first name on the next (or the reverse); the first
    // segment of each line, as a second column may follow.
    if (i + 1 < fin && !l.segments.isEmpty() && !t.lignes.at(i + 1).segments.isEmpty() &&
        l.segments.first().libelle == Libelle::Aucun &&
        t.lignes.at(i + 1).segments.first().libelle == Libelle::Aucun) {
      const QStringList a = sansTitresAuxBords(motsDuSegment(l.segments.first().texte));
      const QStringList b =
          sansTitresAuxBords(motsDuSegment(t.lignes.at(i + 1).segments.first().texte));
      auto forme = [](const QStringList &m) {
        // One shape for the whole line: capitals (particles allowed) or name form.
        bool cap = true, nom = true;
        for (const QString &w : m) {
          const Forme f = formeDe(w);
          cap = cap && (f == Forme::Capitales || f == Forme::Particule);
          nom = nom && (f == Forme::Nom || f == Forme::Particule);
        }
        return cap ? 1 : nom ? 2 : 0;
      };
      if (!a.isEmpty() && !b.isEmpty() && a.size() <= 3 && b.size() <= 3 &&
          a.size() + b.size() <= 4 && a.size() + b.size() >= 2 && forme(a) != 0 && forme(b) != 0) {
        // The two lines differ in case or in kind, or the e-mail address joins them.
        const bool casses =
            forme(a) != forme(b) ||
            (a.size() == 1 && b.size() == 1 && prenomConnu(a.first()) != prenomConnu(b.first())) ||
            (dansEmail(cleMail, joindre(a)) && dansEmail(cleMail, joindre(b)));
        // A whole name on the first line keeps it: the word below is a heading or a code
        // ("Jean Dupont" over "SIRET"), unless the e-mail address holds it.
        bool complet = false;
        if (a.size() >= 2 && !dansEmail(cleMail, joindre(b))) {
          const Candidat seul = lireMots(a, cleMail, i);
          for (const QString &p : seul.prenoms) complet = complet || prenomConnu(p);
        }
        if (casses && !complet) {
          Candidat c = lireMots(a + b, cleMail, i);
          c.score -= i;
          if (!c.noms.isEmpty() && EnForme(Champ::Nom, joindre(c.noms)) &&
              EnForme(Champ::Prenom, joindre(c.prenoms)) && (i <= 3 || c.score >= 15) &&
              (!trouve || c.score > meilleur.score)) {
            meilleur = c;
            trouve = true;
          }
        }
      }
    }
  }
  if (!trouve) return;
  lu.nom = joindre(meilleur.noms);
  lu.prenom = joindre(meilleur.prenoms);
  lu.ligneNom = meilleur.ligne;
}

}  // namespace ModTamsrow::Identite::Lecture
