// Postcode and town, street, country and birth date of a CV head, read on its lines as
// written (see identitelecture.cpp for the lines and labels; identitetelephone.cpp for phones).
#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/monde.h"
#include "cvanalysis/fonctionnelcv.h"
#include "cvanalysis/identiteinterne.h"
#include "cvanalysis/identitelecture.h"

namespace ModTamsrow::Identite::Lecture {

// --- postcode, town and street ---------------------------------------------------------

namespace {

// --- streets ---

bool motVoieDouteux(const QString &m) {
  static const QStringList l = {
      QStringLiteral("PLACE"),   QStringLiteral("PL"),      QStringLiteral("COURS"),
      QStringLiteral("LOT"),     QStringLiteral("PARC"),    QStringLiteral("VOIE"),
      QStringLiteral("DOMAINE"), QStringLiteral("CLOS"),    QStringLiteral("VILLA"),
      QStringLiteral("PASSAGE"), QStringLiteral("GALERIE"), QStringLiteral("MAIL"),
      QStringLiteral("JARDIN"),  QStringLiteral("JARDINS"), QStringLiteral("SQ"),
      QStringLiteral("CH"),      QStringLiteral("R"),       QStringLiteral("QUARTIER")};
  return l.contains(m);
}

// German, Dutch, Flemish and Scandinavian streets are one word: Bahnhofstrasse, Lozanastraat,
// Drottninggatan, Stortorget, Vesterbrogade.
bool motVoieSuffixe(const QString &m) {
  if (m.size() < 6) return false;
  for (const char *s : {"STRASSE", "STRAßE", "GASSE", "STRAAT", "STEENWEG", "LAAN",   "PLATZ",
                        "DREEF",   "WEG",    "PLEIN", "GRACHT", "KADE",     "SINGEL", "GATAN",
                        "VAGEN",   "TORGET", "GADE",  "VEJ",    "VEIEN",    "GATE"})
    if (m.endsWith(QString::fromUtf8(s))) return true;
  return false;
}

// A street with no street word, as the Nordic countries and the Netherlands write it
// ("Damrak 70", "Storgata 12", "Thorvald Meyers gate 40"), or its number first ("12
// Kingsway"): a capitalised word, up to three more, and a house number, nothing else. Read
// only where the address block's shape tells it (the line over a postcode and its town, or
// before the code on its segment): a name and a number are many other things elsewhere.
bool rueSansMot(const QString &texte) {
  QString t = sansBlancs(texte);
  while (!t.isEmpty() && (t.back() == u',' || t.back() == u';')) t.chop(1);
  static const QRegularExpression re(QStringLiteral(
      "^(?:\\p{Lu}[\\p{L}'\u2019.-]+(?:\\s+[\\p{L}'\u2019.-]+){0,3}\\s+(\\d{1,4})[A-Za-z]?"
      "|(\\d{1,4})[A-Za-z]?,?\\s+\\p{Lu}[\\p{L}'\u2019.-]+(?:\\s+[\\p{L}'\u2019.-]+){0,3})$"));
  const QRegularExpressionMatch m = re.match(t);
  if (!m.hasMatch()) return false;
  // A year is no house number ("Promotion 2019"), a country or a month no street.
  const int numero = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt();
  if (numero == 0 || (numero >= 1900 && numero <= 2100)) return false;
  for (const QString &w : motsPlies(t))
    if (TraitementChaines::NumeroMois(w) > 0 && w.size() >= 3) return false;
  return paysDeLaListe(t.section(u' ', 0, 0)).isEmpty();
}

bool estNumeroRue(const QString &m) {
  static const QRegularExpression re(QStringLiteral("^\\d{1,4}[A-Za-z]?,?$"));
  return re.match(m).hasMatch();
}

// Words that mark a building, a flat or a recipient: the complement of an address.
bool estComplement(const QString &texte) {
  const QStringList m = motsPlies(texte);
  if (m.isEmpty()) return false;
  static const QStringList l = {
      QStringLiteral("BAT"),         QStringLiteral("BATIMENT"), QStringLiteral("APPT"),
      QStringLiteral("APPARTEMENT"), QStringLiteral("APT"),      QStringLiteral("ESCALIER"),
      QStringLiteral("ESC"),         QStringLiteral("ETAGE"),    QStringLiteral("CHEZ"),
      QStringLiteral("ENTREE"),      QStringLiteral("IMMEUBLE"), QStringLiteral("RESIDENCE"),
      QStringLiteral("BOITE"),       QStringLiteral("BTE"),      QStringLiteral("TOUR")};
  return l.contains(m.first());
}

struct Rue {
  QString texte;
  bool numero = false;  // a house number comes with it
  QString avant;        // what the segment holds before it (a residence, a building)
  QString apres;        // a building or flat written after it ("…, Bât. 2")
};

// The street written in `texte` before `fin`, if any; a numbered street rather than a
// residence or a hamlet written before it ("Résidence du Parc, 4 allée des Érables").
Rue rueDans(const QString &texte, qsizetype fin) {
  const QList<Mot> mots = motsEcrits(texte, 0, fin);
  Rue premiere;
  for (qsizetype k = 0; k < mots.size(); ++k) {
    const QString brut = sansPonctuationFin(mots.at(k).texte);
    const QString m = plier(brut);
    const bool abrege = mots.at(k).texte.endsWith(u'.');
    // A post-office box stands for the street ("Case postale 45", "Postfach 12").
    const bool boite =
        m == QLatin1String("POSTFACH") ||
        (m == QLatin1String("CASE") && k + 1 < mots.size() &&
         plier(sansPonctuationFin(mots.at(k + 1).texte)) == QLatin1String("POSTALE"));
    bool voie = motVoieSur(m) || motVoieSuffixe(m) || boite;
    bool douteux = !voie && motVoieDouteux(m);
    if (m == QLatin1String("CH") || m == QLatin1String("R")) douteux = douteux && abrege;
    if (!voie && !douteux) continue;
    // The house number before the street word ("12", "12,", "12 bis").
    qsizetype debut = -1;
    bool numero = false;
    if (k >= 1 && estNumeroRue(mots.at(k - 1).texte)) {
      debut = k - 1;
      numero = true;
    } else if (k >= 2 && estNumeroRue(mots.at(k - 2).texte) &&
               QStringList({QStringLiteral("BIS"), QStringLiteral("TER"), QStringLiteral("B"),
                            QStringLiteral("A"), QStringLiteral("QUATER")})
                   .contains(plier(sansPonctuationFin(mots.at(k - 1).texte)))) {
      debut = k - 2;
      numero = true;
    }
    // "22 Baker Street", "350 Fifth Avenue": the house number before the street's name,
    // the street word after it (capitalised words between).
    for (qsizetype j = k - 2; debut < 0 && voie && j >= 0 && j >= k - 4; --j) {
      if (!estNumeroRue(sansPonctuationFin(mots.at(j).texte))) continue;
      bool noms = true;
      for (qsizetype x = j + 1; x < k && noms; ++x) noms = commenceMajuscule(mots.at(x).texte);
      if (noms && !mots.at(j).texte.endsWith(u',')) {
        debut = j;
        numero = true;
      }
      break;
    }
    // A number after it ("Rue de Fer 42", "Bahnhofstrasse 12").
    bool numeroApres = false;
    for (qsizetype j = k + 1; j < mots.size() && j <= k + 8; ++j)
      if (estNumeroRue(sansPonctuationFin(mots.at(j).texte))) numeroApres = true;
    if (debut < 0) {
      if (!(numeroApres || (voie && !motVoieSuffixe(m)))) continue;
      // "Résidence du Parc, 4 allée des Érables": the number is the next street's.
      bool autreRue = false;
      for (qsizetype j = k + 2; j < mots.size(); ++j) {
        const QString w = plier(sansPonctuationFin(mots.at(j).texte));
        if ((motVoieSur(w) || motVoieDouteux(w)) && estNumeroRue(mots.at(j - 1).texte))
          autreRue = true;
      }
      if (autreRue) continue;
      if (k == 0) {
        debut = 0;
      } else if (!commenceMajuscule(mots.at(k).texte) && numeroApres) {
        // "ul. Długa 12", "rua das Flores 8": a street word in small letters opens the
        // street; what stands before it is something else.
        debut = k;
      } else if (k <= 2) {
        // "Lange Lozanastraat 14", "Grande Rue", "Witte de Withstraat 45": the words before
        // are part of the name when they are capitalised, or particles after the first.
        static const QStringList liens = {QStringLiteral("de"),  QStringLiteral("van"),
                                          QStringLiteral("der"), QStringLiteral("den"),
                                          QStringLiteral("het"), QStringLiteral("ter")};
        bool noms = true;
        for (qsizetype j = 0; j < k; ++j)
          noms = noms && (commenceMajuscule(mots.at(j).texte) ||
                          (j > 0 && liens.contains(mots.at(j).texte)));
        if (!noms || !numeroApres) continue;
        debut = 0;
      } else {
        continue;
      }
      numero = numeroApres;
    }
    if (douteux && !numero) continue;
    // The street runs to the end, before a heading that a flattened column put after it.
    qsizetype finRue = mots.back().fin;
    for (qsizetype j = k + 1; j < mots.size(); ++j) {
      const QString w = mots.at(j).texte;
      const QString sans = sansPonctuationFin(w);
      // A year glued on by the next column is no house number; "rue du 8 Mai 1945" holds
      // its year.
      const bool annee = sans.size() == 4 && sans.toInt() >= 1940 && sans.toInt() <= 2040 &&
                         !(mots.at(j - 1).texte.at(0).isLetter() &&
                           TraitementChaines::NumeroMois(plier(mots.at(j - 1).texte)) > 0);
      // A firm's legal numbers glued on are no part of it either ("3 rue des Jardins SIRET
      // 512 345 678 00034").
      const QString p = plier(sans);
      const bool legal = p == QLatin1String("SIRET") || p == QLatin1String("SIREN") ||
                         p == QLatin1String("RCS") || p == QLatin1String("TVA");
      if ((w.size() > 3 && w == w.toUpper() && estMotTitre(plier(sans))) || annee || legal) {
        finRue = mots.at(j - 1).fin;
        break;
      }
    }
    QString r = texte.mid(mots.at(debut).debut, finRue - mots.at(debut).debut);
    // "7 allée des Roses, Bât. 2": the building after a comma is the second line.
    QString apres;
    for (qsizetype v = r.indexOf(u','); v >= 0; v = r.indexOf(u',', v + 1)) {
      if (estComplement(r.mid(v + 1))) {
        apres = sansBlancs(r.mid(v + 1));
        r.truncate(v);
        break;
      }
    }
    while (!r.isEmpty() && QStringLiteral(" ,;-–:").contains(r.back())) r.chop(1);
    while (!apres.isEmpty() && QStringLiteral(" ,;-–:").contains(apres.back())) apres.chop(1);
    QString avant = texte.left(mots.at(debut).debut);
    while (!avant.isEmpty() && QStringLiteral(" ,;-–:").contains(avant.back())) avant.chop(1);
    // "Flat 3, 22 Baker Street": a flat written before the street on its line is part of it.
    static const QRegularExpression reAppartement(
        QStringLiteral("^(?:FLAT|APARTMENT|APT|UNIT|SUITE)\\b"));
    if (!avant.isEmpty() && reAppartement.match(plier(sansBlancs(avant))).hasMatch()) {
      r = sansBlancs(avant) + QStringLiteral(", ") + r;
      avant.clear();
    }
    const Rue trouvee{sansBlancs(r), numero, sansBlancs(avant), apres};
    if (numero) return trouvee;
    if (premiere.texte.isEmpty()) premiere = trouvee;
  }
  return premiere;
}

// Whether the town read before a code at `pos` belongs to what the segment writes before it:
// the words of its street, a building or a flat, one letter, or a code set apart by a comma
// or a dash from words that end the street. A town set apart from the street by a comma or
// a dash is the town ("12 rue des Lilas, Lyon 69003", "27 rue Nationale, Tours, 37000").
bool villeDeLaRue(const QString &texte, qsizetype pos, const QString &ville) {
  const QString avant = sansBlancs(texte.left(pos));
  if (ville.size() < 2 || estComplement(avant)) return true;
  QString sansVirgule = avant;
  while (!sansVirgule.isEmpty() && QStringLiteral(",-\u2013 ").contains(sansVirgule.back()))
    sansVirgule.chop(1);
  // A state's or a province's two capitals between the town and its code, as the town was
  // read ("San Francisco, CA 94110").
  static const QRegularExpression reEtat(QStringLiteral("[ ,]\\p{Lu}\\p{Lu}$"));
  if (const QRegularExpressionMatch m = reEtat.match(sansVirgule);
      m.hasMatch() && !sansVirgule.endsWith(ville)) {
    sansVirgule.chop(2);
    while (!sansVirgule.isEmpty() && QStringLiteral(",-\u2013 ").contains(sansVirgule.back()))
      sansVirgule.chop(1);
  }
  if (sansVirgule.endsWith(ville)) {
    QString devant = sansBlancs(sansVirgule.chopped(ville.size()));
    if (devant.endsWith(u',') || devant.endsWith(u'-') || devant.endsWith(QChar(0x2013)))
      return false;
  }
  if (avant.endsWith(u',') || avant.endsWith(u'-') || avant.endsWith(QChar(0x2013))) return true;
  const Rue rue = rueDans(texte, pos);
  return !rue.texte.isEmpty() && plier(rue.texte).contains(plier(ville));
}

struct CandidatCP {
  QString cp, ville, pays;
  int ligne = -1, segment = -1;
  qsizetype position = 0;  // of the code in the segment
  int score = 0;
  bool quatre = false;
  bool villeAvantCode = false;
  QString boite;             // a post-office box that stands for the code ("01 BP 4521")
  bool villeDessus = false;  // the town is the line above a code alone ("London" / "NW1 6XE")
};

bool codeValide(const QString &cp) {
  const int n = cp.toInt();
  if (cp.size() == 5) {
    const int dep = n / 1000;
    return n >= 1000 && (dep <= 95 || dep == 97 || dep == 98);
  }
  return cp.size() == 4 && n >= 1000;
}

// A career line: a range of years ("2017 - 2026", "2012-2018") or "Depuis 2019".
bool ligneDeCarriere(const QString &texte) {
  static const QRegularExpression re(QStringLiteral(
      "(?:^|\\D)(?:19[5-9]\\d|20\\d\\d)\\s*[-\u2013\u2014]\\s*(?:19[5-9]\\d|20\\d\\d)(?!\\d)|"
      "^\\s*DEPUIS\\s+(?:\\d{1,2}/)?(?:19[5-9]\\d|20\\d\\d)(?!\\d)"));
  return re.match(plier(texte)).hasMatch();
}

// A heading of the contact block: "CONTACT", "Coordonnées", "Informations personnelles".
bool titreDeContact(const QString &texte) {
  const QStringList m = motsPlies(texte);
  if (m.isEmpty() || m.size() > 3) return false;
  const QString &w = m.first();
  return w == QLatin1String("CONTACT") || w == QLatin1String("CONTACTS") ||
         w == QLatin1String("COORDONNEES") ||
         (w == QLatin1String("INFORMATIONS") && m.size() >= 2 &&
          m.at(1) == QLatin1String("PERSONNELLES"));
}

bool ligneDatee(const QString &texte) {
  static const QRegularExpression annee(QStringLiteral("(?<!\\d)(19[4-9]\\d|20[0-4]\\d)(?!\\d)"));
  return annee.match(texte).hasMatch();
}

// A word of a place's name: letters, hyphens and apostrophes only, capitalised or a
// particle, and no word that ends a town.
bool motDeLieu(const QString &w) {
  for (const QChar c : w)
    if (!(c.isLetter() || c == u'-' || c == u'\'')) return false;
  return (commenceMajuscule(w) || particules().contains(w.toLower())) && !finDeVille(plier(w));
}

// A named place that stands for a street: an article, then one to four capitalised words
// ("La Grande Noue", "Le Bourg", "Les Hauts de Bel Air"), no figure, no label.
bool estLieuDit(const QString &texte) {
  const QStringList mots = texte.split(u' ', Qt::SkipEmptyParts);
  if (mots.size() < 2 || mots.size() > 5) return false;
  static const QStringList articles = {QStringLiteral("La"),  QStringLiteral("Le"),
                                       QStringLiteral("Les"), QStringLiteral("LA"),
                                       QStringLiteral("LE"),  QStringLiteral("LES")};
  if (!articles.contains(mots.first())) return false;
  for (qsizetype k = 1; k < mots.size(); ++k) {
    const QString &w = mots.at(k);
    if (!motDeLieu(w) || motHorsNom(plier(w))) return false;
  }
  return true;
}

// Whether a text names a street in a language of no country where French is written.
bool voieEtrangere(const QString &texte) {
  static const QStringList mots = {
      QStringLiteral("CALLE"),  QStringLiteral("CARRER"), QStringLiteral("AVENIDA"),
      QStringLiteral("RUA"),    QStringLiteral("VIA"),    QStringLiteral("VIALE"),
      QStringLiteral("STRADA"), QStringLiteral("STREET"), QStringLiteral("ROAD")};
  for (const QString &m : motsPlies(texte))
    if (mots.contains(m)) return true;
  return false;
}

// Where a Canadian town ends before its code at `pos`: before the province written between
// brackets ("Québec (Québec)") or in two letters ("Québec, QC").
qsizetype finVilleCanadienne(const QString &texte, qsizetype pos) {
  qsizetype f = pos;
  while (f > 0 && texte.at(f - 1) == u' ') --f;
  if (f > 0 && texte.at(f - 1) == u')') {
    const qsizetype ouvre = texte.lastIndexOf(u'(', f - 1);
    if (ouvre >= 0 && f - ouvre < 40) return ouvre;
  }
  static const QStringList provinces = {
      QStringLiteral("QC"), QStringLiteral("ON"), QStringLiteral("NB"), QStringLiteral("NS"),
      QStringLiteral("BC"), QStringLiteral("AB"), QStringLiteral("MB"), QStringLiteral("SK"),
      QStringLiteral("PE"), QStringLiteral("NL"), QStringLiteral("YT"), QStringLiteral("NT"),
      QStringLiteral("NU")};
  if (f >= 3 && texte.at(f - 3) == u' ' && provinces.contains(texte.mid(f - 2, 2))) return f - 3;
  return pos;
}

// The first heading of the career or the studies ("Expérience", "Parcours", "Formation"):
// what stands below it is about employers and schools; -1 when there is none.
int titreDuParcours(const Texte &t) {
  static const QStringList mots = {
      QStringLiteral("EXPERIENCE"), QStringLiteral("EXPERIENCES"),  QStringLiteral("PARCOURS"),
      QStringLiteral("EMPLOI"),     QStringLiteral("EMPLOIS"),      QStringLiteral("CARRIERE"),
      QStringLiteral("HISTORIQUE"), QStringLiteral("PROFESSIONAL"), QStringLiteral("WORK"),
      QStringLiteral("EMPLOYMENT"), QStringLiteral("FORMATION"),    QStringLiteral("FORMATIONS"),
      QStringLiteral("EDUCATION"),  QStringLiteral("ETUDES"),       QStringLiteral("CURSUS")};
  for (int i = 0; i < t.lignes.size(); ++i) {
    const QString &l = t.lignes.at(i).texte;
    if (l.size() > 60) continue;
    const QStringList m = motsPlies(l);
    if (!m.isEmpty() && m.size() <= 4 && mots.contains(m.first())) return i;
  }
  return -1;
}

// A location line of an online-profile export, near the name and above the career:
// "Quimper, Bretagne, France", "Gand, Région flamande, Belgique" (a town, maybe a region,
// a country; no figure). The town and the country's code; false when there is none.
bool lieuDeProfil(const Texte &t, int avant, QString &ville, QString &pays) {
  const int fin = std::min<int>(int(t.lignes.size()), avant >= 0 ? avant : 10);
  for (int i = 0; i < fin; ++i) {
    // The line's text, its label taken off ("Localisation : Quimper, Bretagne, France").
    const QList<Segment> &S = t.lignes.at(i).segments;
    const QString &l = S.size() == 1 && (S.first().libelle == Libelle::CPVille ||
                                         S.first().libelle == Libelle::Adresse)
                           ? S.first().texte
                           : t.lignes.at(i).texte;
    if (l.size() > 80 || l.count(u',') < 1 || l.count(u',') > 3) continue;
    bool chiffre = false;
    for (const QChar c : l) chiffre = chiffre || c.isDigit();
    if (chiffre) continue;
    const QStringList parties = l.split(u',');
    const QString p = paysNomme(sansBlancs(parties.last()));
    if (p.isEmpty()) continue;
    const QStringList mots = sansBlancs(parties.first()).split(u' ', Qt::SkipEmptyParts);
    if (mots.isEmpty() || mots.size() > 4 || !commenceMajuscule(mots.first()) ||
        !std::all_of(mots.begin(), mots.end(), motDeLieu))
      continue;
    ville = mots.join(u' ');
    pays = p;
    return true;
  }
  return false;
}

// A town written without its code near the contact lines: "Lyon (69)", "Paris 15e",
// "Lyon, France", or a line of one to three capitalised words.
void villeSeule(const Texte &t, const QList<bool> &contact, Lu &lu) {
  static const QRegularExpression reDepartement(
      QStringLiteral("^([^\\d(),;:]+?)\\s*(?:\\((?:\\d{2}|2A|2B|9\\d\\d)\\)|\\d{1,2}\\s*(?:e|E|er|"
                     "ème|eme|EME)\\b.*)$"));
  static const QStringList pasUneVille = {
      QStringLiteral("PERMIS"),      QStringLiteral("VEHICULE"),    QStringLiteral("VEHICULEE"),
      QStringLiteral("DISPONIBLE"),  QStringLiteral("ANGLAIS"),     QStringLiteral("FRANCAIS"),
      QStringLiteral("ALLEMAND"),    QStringLiteral("ESPAGNOL"),    QStringLiteral("BILINGUE"),
      QStringLiteral("FREELANCE"),   QStringLiteral("TELETRAVAIL"), QStringLiteral("MOBILITE"),
      QStringLiteral("PORTFOLIO"),   QStringLiteral("LINKEDIN"),    QStringLiteral("GITHUB"),
      QStringLiteral("NATIONALITE"), QStringLiteral("CONTACT"),     QStringLiteral("COORDONNEES"),
      QStringLiteral("CELIBATAIRE"), QStringLiteral("MARIE"),       QStringLiteral("MARIEE"),
      QStringLiteral("CV"),          QStringLiteral("CURRICULUM"),  QStringLiteral("VITAE"),
      QStringLiteral("PROFIL"),      QStringLiteral("AUTONOME"),    QStringLiteral("DYNAMIQUE"),
      QStringLiteral("RIGOUREUX"),   QStringLiteral("RIGOUREUSE"),  QStringLiteral("MOTIVE"),
      QStringLiteral("MOTIVEE"),     QStringLiteral("SPORT"),       QStringLiteral("LECTURE"),
      QStringLiteral("MUSIQUE"),     QStringLiteral("VOYAGES"),     QStringLiteral("CUISINE")};
  const int fin = std::min<int>(int(t.lignes.size()), 20);
  int meilleure = -1;
  QString ville, paysVille;
  for (int i = 0; i < fin; ++i) {
    // Distance to the nearest contact line: the town on a contact line comes first; a
    // town marked by its country or department ("Rennes, Bretagne, France") may stand
    // further down (rank 3).
    int distance = 4;
    for (int k = std::max(0, i - 2); k <= std::min(int(t.lignes.size()) - 1, i + 2); ++k)
      if (contact.at(k)) distance = std::min(distance, std::abs(k - i));
    if (i >= 8) distance = 4;
    if (meilleure >= 0 && std::min(distance, 3) >= meilleure) continue;
    // A job line cut at its slash ("Développeur Java / Kotlin") holds no town but a
    // marked one ("Jean DUPONT | Développeur | Paris 11e").
    const bool ligneMetier = TraitementChaines::EstFonction(t.lignes.at(i).texte);
    for (const Segment &s : t.lignes.at(i).segments) {
      if (s.libelle != Libelle::Aucun && s.libelle != Libelle::CPVille &&
          s.libelle != Libelle::Adresse)
        continue;
      QString x = s.texte;
      QString pays;
      // "Lyon, France", "Rennes, Bretagne, France".
      const qsizetype virgule = x.lastIndexOf(u',');
      if (virgule > 0 && !paysDeLaListe(sansBlancs(x.mid(virgule + 1))).isEmpty()) {
        pays = paysDeLaListe(sansBlancs(x.mid(virgule + 1)));
        x = sansBlancs(x.left(x.indexOf(u',')));
      }
      // A country's name alone is no town ("Côte d'Ivoire", "CAMEROON"); before its country
      // it is ("Luxembourg, Luxembourg").
      if (pays.isEmpty() && !paysDuMonde(x).isEmpty()) continue;
      const QRegularExpressionMatch m = reDepartement.match(x);
      const bool marque = m.hasMatch() || !pays.isEmpty() || s.libelle != Libelle::Aucun;
      if ((distance > 2 || ligneMetier) && !(m.hasMatch() || !pays.isEmpty())) continue;
      if (m.hasMatch()) x = sansBlancs(m.captured(1));
      // "Lyon (69)", "Paris 15e": a French department's number or an arrondissement.
      if (m.hasMatch() && pays.isEmpty()) pays = QStringLiteral("FR");
      const QStringList mots = x.split(u' ', Qt::SkipEmptyParts);
      if (mots.isEmpty() || mots.size() > 3) continue;
      bool estVille = commenceMajuscule(mots.first());
      for (const QString &w : mots) {
        const QString p = plier(w);
        bool lettres = true;
        for (const QChar c : w) lettres = lettres && (c.isLetter() || c == u'-' || c == u'\'');
        // A country's name is a town before its country ("Luxembourg, Luxembourg").
        const bool capitale = !pays.isEmpty() && paysNomme(w) == pays;
        if (!lettres || p.size() < 2 || pasUneVille.contains(p) || (motHorsNom(p) && !capitale) ||
            (!commenceMajuscule(w) && !particules().contains(w.toLower())))
          estVille = false;
      }
      if (!estVille) continue;
      // The name line is no town; a lone word that is a first name or a job neither,
      // without a mark.
      const QStringList nom = motsPlies(lu.nom + u' ' + lu.prenom);
      bool duNom = false;
      for (const QString &w : mots) duNom = duNom || nom.contains(plier(w));
      if (duNom) continue;
      if (!marque && (TraitementChaines::EstFonction(x) ||
                      (mots.size() == 1 && TraitementChaines::EstPrenom(x))))
        continue;
      meilleure = std::min(distance, 3);
      ville = x;
      paysVille = pays;
      break;
    }
  }
  if (meilleure < 0) return;
  lu.ville = ville;
  if (!paysVille.isEmpty()) lu.pays = paysVille;
}

}  // namespace

namespace {

// A British postcode and its town on a line of the head ("London NW1 6XE", "M14 5RT
// Manchester"), with the street of the line above: the address when no other code is read.
bool codePostalBritanniqueLu(const Texte &t, Lu &lu) {
  static const QRegularExpression reCode(
      QStringLiteral("(?<![A-Za-z0-9])([A-Z]{1,2}[0-9][A-Z0-9]?) ([0-9][A-Z]{2})(?![A-Za-z0-9])"));
  const QList<Ligne> &L = t.lignes;
  const int fin = std::min<int>(int(L.size()), t.titre >= 0 ? t.titre : 40);
  for (int i = 0; i < fin; ++i)
    for (const Segment &s : L.at(i).segments) {
      if (s.libelle != Libelle::Aucun && s.libelle != Libelle::Adresse &&
          s.libelle != Libelle::CPVille)
        continue;
      const QRegularExpressionMatch m = reCode.match(s.texte);
      if (!m.hasMatch()) continue;
      // The town on the code's own segment (a code alone on its line is the passes' own).
      QString ville = villeAvant(s.texte, m.capturedStart(0));
      if (ville.isEmpty()) ville = villeApres(s.texte, m.capturedEnd(0), nullptr);
      if (ville.isEmpty()) continue;
      lu.cp = m.captured(1) + u' ' + m.captured(2);
      lu.ville = ville;
      lu.pays = QStringLiteral("GB");
      lu.ligneCP = i;
      if (i > 0 && i - 1 != lu.ligneNom) {
        const QString &dessus = L.at(i - 1).texte;
        bool chiffre = false;
        for (const QChar c : dessus) chiffre = chiffre || c.isDigit();
        if (chiffre && !dessus.contains(u'@') && plagesTelephone(dessus).isEmpty())
          lu.adresse1 = dessus;
      }
      return true;
    }
  return false;
}

}  // namespace

namespace {

// +8 for an address the lines mark as the candidate's home, -6 for one they mark as a
// workplace, 0 otherwise: the code's line and up to three lines above it (the home marks)
// or two above and one under it (the work marks), within the lines of no other code, in the
// code's column, headings aside.
// Whether a line holds a word that may mark whose an address is: the lines that hold none
// are not read word by word.
bool ligneAMarque(const QString &ligne) {
  static const char *const marques[] = {"DOMICILE", "PERSO",    "PRIVEE",      "HOME",
                                        "PROFESSI", "TRAVAIL",  "BUREAU",      "EMPLOYEUR",
                                        "ACTUELLE", "STANDARD", "SECRETARIAT", "ACCUEIL"};
  const QString p = plier(ligne);
  for (const char *m : marques)
    if (p.contains(QLatin1String(m))) return true;
  return false;
}

int marqueDeBloc(const Texte &t, QList<qint8> &marquees, const QList<CandidatCP> &candidats,
                 const CandidatCP &c) {
  auto autreCode = [&](int ligne) {
    for (const CandidatCP &x : candidats)
      if (x.ligne == ligne && x.ligne != c.ligne) return true;
    return false;
  };
  const int colonne = t.lignes.at(c.ligne).segments.at(c.segment).colonne;
  auto motsDuBloc = [&](int j) {
    QStringList r;
    // Each line is looked at once, and only the lines around a code.
    if (marquees.at(j) < 0) marquees[j] = ligneAMarque(t.lignes.at(j).texte) ? 1 : 0;
    if (marquees.at(j) == 0) return r;
    for (const Segment &x : t.lignes.at(j).segments)
      // A contact block's own heading says whose it is ("Coordonnées personnelles").
      if (x.colonne == colonne && (!estTitre(x.texte) || titreDeContact(x.texte)))
        r << motsPlies(x.texte);
    // A label alone ("Domicile :") was taken off its value: the line says it.
    const QList<Segment> &S = t.lignes.at(j).segments;
    if (S.size() == 1 && S.first().colonne == colonne && S.first().texte.isEmpty() &&
        S.first().libelle != Libelle::Aucun)
      r << motsPlies(t.lignes.at(j).texte);
    return r;
  };
  bool domicile = false, travail = false;
  for (int j = c.ligne; j >= std::max(0, c.ligne - 3) && !autreCode(j); --j) {
    for (const QString &m : motsDuBloc(j)) {
      domicile = domicile || m == QLatin1String("DOMICILE") || m == QLatin1String("PERSO") ||
                 m == QLatin1String("PERSONNELLE") || m == QLatin1String("PERSONNELLES") ||
                 m == QLatin1String("PRIVEE") || m == QLatin1String("HOME");
      if (j >= c.ligne - 2)
        travail = travail || m == QLatin1String("PROFESSIONNELLE") ||
                  m == QLatin1String("TRAVAIL") || m == QLatin1String("BUREAU") ||
                  m == QLatin1String("EMPLOYEUR") || m == QLatin1String("ACTUELLEMENT");
    }
  }
  const int dessous = c.ligne + 1;
  if (dessous < t.lignes.size() && !autreCode(dessous))
    for (const QString &m : motsDuBloc(dessous))
      travail = travail || m == QLatin1String("STANDARD") || m == QLatin1String("SECRETARIAT") ||
                m == QLatin1String("ACCUEIL");
  return domicile ? 8 : travail ? -6 : 0;
}

}  // namespace

void lireAdresse(const Texte &t, Lu &lu) {
  const QList<Ligne> &L = t.lignes;
  const int n = int(L.size());
  // Lines holding a phone or an e-mail address: the contact block.
  QList<bool> contact(n, false);
  for (int i = 0; i < n; ++i)
    for (const Segment &s : L.at(i).segments)
      // The numbers were cut apart with a phone label when the lines were read.
      if (s.texte.contains(u'@') || s.libelle == Libelle::Telephone || s.libelle == Libelle::Mobile)
        contact[i] = true;
  auto presDuContact = [&](int i) {
    for (int k = std::max(0, i - 2); k <= std::min(n - 1, i + 2); ++k)
      if (contact.at(k)) return true;
    return false;
  };
  // A street with no street word where the block's shape puts one: before the code on its
  // segment ("Storgata 12, 0155 Oslo"), or the line just over a code that opens its segment,
  // in its column, neither the name's line nor a contact line ("Damrak 70" / "1012 LM
  // Amsterdam").
  auto rueDeLaForme = [&](int i, int seg, qsizetype pos) -> QString {
    const Segment &s = L.at(i).segments.at(seg);
    QString avant = s.texte.left(pos);
    while (!avant.isEmpty() && QStringLiteral(" ,;-\u2013").contains(avant.back())) avant.chop(1);
    if (pos > 0 && rueSansMot(avant)) return sansBlancs(avant);
    if (!sansBlancs(avant).isEmpty() || i == 0 || i - 1 == lu.ligneNom || contact.at(i - 1))
      return {};
    for (const Segment &au : L.at(i - 1).segments)
      if (au.colonne == s.colonne &&
          (au.libelle == Libelle::Aucun || au.libelle == Libelle::Adresse) && rueSansMot(au.texte))
        return sansBlancs(au.texte);
    return {};
  };
  // A street on the line or on one of the two lines above.
  // Whether a whole segment holds a street, found once per segment.
  QHash<qint64, bool> rues;
  auto segmentARue = [&](int i, int k) {
    const qint64 cle = (qint64(i) << 32) | qint64(k);
    const auto it = rues.constFind(cle);
    if (it != rues.constEnd()) return *it;
    const QString &x = L.at(i).segments.at(k).texte;
    const bool r = !rueDans(x, x.size()).texte.isEmpty();
    rues.insert(cle, r);
    return r;
  };
  auto rueAuDessus = [&](int i, int seg, qsizetype pos) {
    const QList<Segment> &S = L.at(i).segments;
    if (!rueDans(S.at(seg).texte, pos).texte.isEmpty()) return true;
    // A street in another column of the line is another story ("8 allée des Pins   Sogeti,
    // 33700 Mérignac"), unless the code starts its own piece ("12 rue X     75001 Paris").
    for (int k = seg - 1; k >= 0; --k)
      if ((S.at(k).colonne == S.at(seg).colonne || pos == 0) && segmentARue(i, k)) return true;
    for (int j = i - 1; j >= std::max(0, i - 2); --j)
      for (int k = 0; k < L.at(j).segments.size(); ++k)
        if (segmentARue(j, k) || L.at(j).segments.at(k).libelle == Libelle::Adresse) return true;
    return !rueDeLaForme(i, seg, pos).isEmpty();
  };

  static const QRegularExpression reCode(
      QStringLiteral("(?<![\\d+/.,\\-])(?:(F|FR|B|BE|CH|L|LU|D)\\s?-\\s?)?(\\d{2} "
                     "\\d{3}|\\d{4,5})(?![\\d/.\\-])"));
  static const QRegularExpression reParenthese(QStringLiteral("\\(\\s*(\\d{4,5})\\s*\\)"));
  static const QRegularExpression reCanada(
      QStringLiteral("(?<![A-Za-z0-9])([ABCEGHJ-NPRSTVXY]\\d[ABCEGHJ-NPRSTV-Z])[ "
                     "-]?(\\d[ABCEGHJ-NPRSTV-Z]\\d)(?![A-Za-z0-9])"));

  // A CV head gives a few codes, its experience one a line: past this many, the lines are
  // no CV and reading more codes would only cost time.
  constexpr qsizetype kCandidatsMax = 100;
  QList<CandidatCP> candidats;
  for (int i = 0; i < n && candidats.size() < kCandidatsMax; ++i) {
    const QList<Segment> &S = L.at(i).segments;
    for (int k = 0; k < S.size(); ++k) {
      const Segment &s = S.at(k);
      if (s.libelle == Libelle::Telephone || s.libelle == Libelle::Mobile ||
          s.libelle == Libelle::Fax || s.libelle == Libelle::Email ||
          s.libelle == Libelle::Naissance || s.libelle == Libelle::Age ||
          s.libelle == Libelle::Nationalite || s.libelle == Libelle::LieuNaissance ||
          s.libelle == Libelle::Chiffres || s.libelle == Libelle::Pays)
        continue;
      // "PA 19103 – États-Unis": a country's name alone in the next piece of the line ends
      // this address as it would after a comma.
      QString x = s.texte;
      if (k + 1 < S.size() && S.at(k + 1).libelle == Libelle::Aucun &&
          !paysDeLaListe(S.at(k + 1).texte).isEmpty() && !x.isEmpty() && x.back().isDigit())
        x += QStringLiteral(", ") + S.at(k + 1).texte;
      // Every code below holds three figures at least, a French, Belgian or Swiss one four:
      // most segments hold none and are not searched.
      qsizetype nChiffres = 0;
      for (const QChar c : x) nChiffres += c.isDigit() ? 1 : 0;
      // A British code holds two ("M3 4LY").
      if (nChiffres < 2) continue;
      // Codes written with letters or a dash ("3012 BP Rotterdam", "4000-447 Porto"): the
      // whole code, its country told by its shape; a code of figures alone is not read again
      // where one starts.
      const QList<CodeEcrit> ecrits = CodesAvecLettresOuTiret(x);
      for (const CodeEcrit &ce : ecrits) {
        CandidatCP c;
        c.cp = ce.code;
        c.ligne = i;
        c.segment = k;
        c.position = ce.debut;
        c.quatre = ce.pays == QLatin1String("NL");
        QString pays;
        c.ville = villeApres(x, ce.fin, &pays);
        if (c.ville.isEmpty() && sansBlancs(x.mid(ce.fin)).isEmpty() && i + 1 < n &&
            !L.at(i + 1).segments.isEmpty())
          c.ville = villeApres(L.at(i + 1).segments.first().texte, 0, &pays);
        if (c.ville.isEmpty() || !paysNomme(c.ville).isEmpty()) continue;
        c.pays = ce.pays;
        candidats << c;
      }
      auto it = reCode.globalMatch(nChiffres >= 4 ? x : QString());
      while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        bool pris = false;
        for (const CodeEcrit &ce : ecrits) pris = pris || ce.debut == m.capturedStart(2);
        if (pris) continue;
        QString cp = m.captured(2);
        cp.remove(u' ');
        // Five figures of another country's shape: "00184 Roma" in Italy.
        const QString paysTexte = PaysDesNumeros::courant();
        if (!codeValide(cp) && !(paysTexte != QLatin1String("FR") && !paysTexte.isEmpty() &&
                                 Monde::CodeDuPays(cp, paysTexte)))
          continue;
        // "35000 € brut", "45 000 euros": a salary.
        static const QRegularExpression reMontant(
            QStringLiteral("^\\s*(?:€|\\$|EUR|EUROS?|K€|KE\\b|CHF|BRUT|NET|PAR AN)"));
        if (reMontant.match(plier(x.mid(m.capturedEnd(2)))).hasMatch()) continue;
        // A code in two groups inside a phone number or a date is no code.
        CandidatCP c;
        c.cp = cp;
        c.ligne = i;
        c.segment = k;
        c.position = m.capturedStart(0);
        c.quatre = cp.size() == 4;
        const QString prefixe = m.captured(1);
        c.ville = villeApres(x, m.capturedEnd(2), &c.pays);
        // "New York, NY 10118, États-Unis": a country's name ending the segment after the
        // code is the country, the town before the code ("1611 Luxembourg, Luxembourg" keeps
        // its town).
        if (!c.ville.isEmpty() && !paysDeLaListe(c.ville).isEmpty()) {
          const qsizetype apresVille = x.indexOf(c.ville, m.capturedEnd(2)) + c.ville.size();
          const QString avant = villeAvant(x, m.capturedStart(0));
          // The words before that town, back to a comma, hold no street word ("98, boulevard
          // Gambetta, L-1611 Luxembourg": "Gambetta" is the street's).
          const qsizetype debutVille = x.lastIndexOf(avant, m.capturedStart(0));
          const QString devant = debutVille > 0 ? x.left(debutVille) : QString();
          bool voie = false;
          for (const QString &w : motsPlies(devant.mid(devant.lastIndexOf(u',') + 1)))
            voie = voie || motVoieSur(w);
          if (sansBlancs(x.mid(apresVille)).isEmpty() && !avant.isEmpty() && !voie) {
            c.pays = paysDeLaListe(c.ville);
            c.ville = avant;
            c.villeAvantCode = true;
          }
        }
        // "Code postal : 62000   Ville : ARRAS": the town in the next field.
        if (c.ville.isEmpty() && sansBlancs(x.mid(m.capturedEnd(2))).isEmpty()) {
          const Segment *suivant = k + 1 < S.size() ? &S.at(k + 1)
                                   : (i + 1 < n && !L.at(i + 1).segments.isEmpty())
                                       ? &L.at(i + 1).segments.first()
                                       : nullptr;
          if (suivant && (suivant->libelle == Libelle::CPVille ||
                          (suivant->libelle == Libelle::Aucun && s.libelle == Libelle::CPVille)))
            c.ville = villeApres(suivant->texte, 0, &c.pays);
        }
        if (c.ville.isEmpty() && sansBlancs(x.mid(m.capturedEnd(2))).isEmpty()) {
          // "Paris 75008": the town before a code that ends the segment; but the words of
          // a street or a building before it are none ("27 rue Paul Bert 69003",
          // "Bâtiment B, 57000"): a narrow cell or a PDF line puts the town on the next line.
          if (cp.size() == 5) {
            c.ville = villeAvant(x, m.capturedStart(0));
            c.villeAvantCode = true;
          }
          if (c.ville.isEmpty() || villeDeLaRue(x, m.capturedStart(0), c.ville)) {
            const QString suivante = i + 1 < n && !L.at(i + 1).segments.isEmpty()
                                         ? L.at(i + 1).segments.first().texte
                                         : QString();
            QString pays;
            const QString ville = suivante.isEmpty() ? QString() : villeApres(suivante, 0, &pays);
            if (!ville.isEmpty() || !c.ville.isEmpty()) {
              c.ville = ville;
              c.villeAvantCode = false;
              if (!pays.isEmpty()) c.pays = pays;
            }
          }
        }
        if (c.ville.isEmpty()) continue;
        if (!prefixe.isEmpty()) {
          const QString p = prefixe.toUpper();
          c.pays = p.startsWith(u'B')         ? QStringLiteral("BE")
                   : p == QLatin1String("CH") ? QStringLiteral("CH")
                   : p.startsWith(u'L')       ? QStringLiteral("LU")
                   : p == QLatin1String("D")  ? QStringLiteral("DE")
                                              : QStringLiteral("FR");
        }
        candidats << c;
      }
      auto ip = reParenthese.globalMatch(nChiffres >= 4 ? x : QString());
      while (ip.hasNext()) {
        const QRegularExpressionMatch m = ip.next();
        const QString cp = m.captured(1);
        if (!codeValide(cp) || cp.size() != 5) continue;
        CandidatCP c;
        c.cp = cp;
        c.ligne = i;
        c.segment = k;
        c.position = m.capturedStart(0);
        c.ville = villeAvant(x, m.capturedStart(0));
        c.villeAvantCode = true;
        if (c.ville.isEmpty()) continue;
        candidats << c;
      }
      // Canadian codes after their town: "Québec (Québec) G1R 1P8", "Sherbrooke J1H 5C7".
      auto ic = reCanada.globalMatch(x);
      while (ic.hasNext()) {
        const QRegularExpressionMatch m = ic.next();
        CandidatCP c;
        c.cp = m.captured(1) + u' ' + m.captured(2);
        c.ligne = i;
        c.segment = k;
        c.position = m.capturedStart(0);
        c.pays = QStringLiteral("CA");
        c.villeAvantCode = true;
        c.ville = villeAvant(x, finVilleCanadienne(x, m.capturedStart(0)));
        if (c.ville.isEmpty()) continue;
        candidats << c;
      }
      // The postcodes of the other countries by their shapes, and post-office boxes, where no
      // form above read one.
      qsizetype lus = candidats.size();
      QList<CodeDuMonde> monde = codesDuMonde(t, i, k);
      // A post-office box alone on its line, its town on the next one (as a card writes it).
      const QString suivante = k + 1 == S.size() && i + 1 < n && !L.at(i + 1).segments.isEmpty()
                                   ? L.at(i + 1).segments.first().texte
                                   : QString();
      monde += boitesPostales(x, suivante);
      for (const CodeDuMonde &cm : std::as_const(monde)) {
        // A post-office box, or a longer code, holds the figures a form above read as a code
        // ("01 BP 4521", "SLM 1234"): it wins over them; a code they read whole stays theirs.
        QList<qsizetype> dedans;
        bool pris = false;
        for (qsizetype j = 0; j < lus && j < candidats.size(); ++j) {
          const CandidatCP &y = candidats.at(j);
          if (y.ligne != i || y.segment != k || y.position >= cm.fin ||
              y.position + y.cp.size() <= cm.debut)
            continue;
          if (cm.boite.isEmpty() && y.cp.size() >= cm.cp.size())
            pris = true;
          else
            dedans << j;
        }
        if (pris) continue;
        for (qsizetype j = dedans.size() - 1; j >= 0; --j) candidats.removeAt(dedans.at(j));
        lus -= dedans.size();
        CandidatCP c;
        c.cp = cm.cp;
        c.ville = cm.ville;
        c.pays = cm.pays;
        c.ligne = i;
        c.segment = k;
        c.position = cm.debut;
        c.villeAvantCode = cm.villeAvant;
        c.quatre = cm.court;
        c.boite = cm.boite;
        c.villeDessus = cm.lignePrecedente;
        candidats << c;
      }
    }
  }
  // The marks only rank several addresses.
  QList<qint8> marquees(n, -1);
  QList<int> marques(candidats.size(), 0);
  bool horsTravail = false;  // an address not marked as a workplace
  for (qsizetype k = 0; k < candidats.size() && candidats.size() > 1; ++k) {
    marques[k] = marqueDeBloc(t, marquees, candidats, candidats.at(k));
    horsTravail = horsTravail || marques.at(k) >= 0;
  }
  for (qsizetype k = 0; k < candidats.size(); ++k) {
    CandidatCP &c = candidats[k];
    const Segment &s = L.at(c.ligne).segments.at(c.segment);
    const bool rue = rueAuDessus(c.ligne, c.segment, c.position);
    int score = 0;
    if (rue) score += 6;
    if (s.libelle == Libelle::Adresse || s.libelle == Libelle::CPVille) score += 5;
    if (!c.pays.isEmpty()) score += 3;
    if (c.ligne + 1 < n && !paysNomme(L.at(c.ligne + 1).texte).isEmpty()) score += 3;
    if (presDuContact(c.ligne)) score += 2;
    // Of two addresses, the one in a country where French is written wins over a street
    // named in another language ("Calle Mayor 12, 28013 Madrid" over "69006 Lyon" below).
    if (voieEtrangere(s.texte.left(c.position))) score -= 3;
    if (c.ligne < 12) score += 2;
    // Under a contact heading ("CONTACT", "Coordonnées"), the candidate's; a few lines under
    // a career line of its column ("2017 - 2026 : Acheteuse" then the firm and its address),
    // an employer's.
    for (int j = c.ligne - 1; j >= std::max(0, c.ligne - 4); --j) {
      bool pris = false;
      for (const Segment &x : L.at(j).segments) {
        if (x.colonne != s.colonne && L.at(j).segments.size() > 1) continue;
        if (titreDeContact(x.texte)) {
          score += 3;
          pris = true;
        } else if (ligneDeCarriere(x.texte)) {
          score -= 3;
          pris = true;
        }
      }
      if (pris) break;
    }
    // The block says whose address it is: "Domicile", "Adresse personnelle" over or on the
    // code's line, the candidate's; "Adresse professionnelle", "Lieu de travail", an employer's
    // switchboard under it, an employer's, passed over while another address is given. The
    // block ends at a line holding another code.
    if (marques.at(k) > 0 || horsTravail) score += marques.at(k);
    // An experience or training line: dates, or a code after a dash that follows a year.
    QString sansCode = s.texte;
    sansCode.replace(c.cp, QString());
    if (ligneDatee(sansCode)) score -= 5;
    if (c.quatre) {
      // Four figures are a year as often as a code: a code stands after its street (on its
      // segment, or at the start of the segment under the street), or comes with a label,
      // a country prefix or a country line.
      const int a = c.cp.toInt();
      const bool annee = a >= 1940 && a <= 2040;
      const bool paysLigne = c.ligne + 1 < n && !paysNomme(L.at(c.ligne + 1).texte).isEmpty();
      const bool marque = s.libelle == Libelle::Adresse || s.libelle == Libelle::CPVille ||
                          !c.pays.isEmpty() || paysLigne;
      bool rueJuste = !rueDans(s.texte, c.position).texte.isEmpty();
      // The street on the line above a code, or a town and its code, opening their segment.
      const bool enTete = c.position == 0 || (c.villeAvantCode && s.texte.startsWith(c.ville));
      if (!rueJuste && enTete && c.ligne > 0) {
        const QList<Segment> &P = L.at(c.ligne - 1).segments;
        if (c.segment < P.size())
          rueJuste = !rueDans(P.at(c.segment).texte, P.at(c.segment).texte.size()).texte.isEmpty();
      }
      if (!rueJuste && c.segment > 0 && c.position == 0) {
        const Segment &avant = L.at(c.ligne).segments.at(c.segment - 1);
        rueJuste = !rueDans(avant.texte, avant.texte.size()).texte.isEmpty();
      }
      if (!rueJuste) rueJuste = !rueDeLaForme(c.ligne, c.segment, c.position).isEmpty();
      if (!(rueJuste || marque)) score -= 20;
      // Years are written more often than codes.
      if (annee && !marque) score -= 4;
      // "2019 – 2025 Assistant": a year in a range.
      if (annee && !(c.pays.length() && !c.villeAvantCode) && s.libelle != Libelle::Adresse &&
          s.libelle != Libelle::CPVille && ligneDatee(QString(s.texte).remove(c.cp)))
        score -= 20;
    }
    c.score = score;
  }
  // A whole address block above the candidate's name, with neither a mobile nor an e-mail
  // address of its own, is someone else's (an employer's, a school's) when an address
  // follows the name.
  if (lu.ligneNom >= 0) {
    bool apresLeNom = false;
    for (const CandidatCP &c : candidats)
      apresLeNom =
          apresLeNom || (c.score >= 0 && c.ligne > lu.ligneNom && c.ligne <= lu.ligneNom + 8);
    auto personnel = [&](int de) {
      for (int i = std::max(0, de - 3); i < lu.ligneNom; ++i)
        for (const Segment &s : L.at(i).segments) {
          if (s.texte.contains(u'@') || s.libelle == Libelle::Mobile) return true;
          for (const Plage &p : plagesTelephone(s.texte))
            if (estMobile(p.numero)) return true;
        }
      return false;
    };
    if (apresLeNom)
      for (CandidatCP &c : candidats)
        if (c.score >= 0 && c.ligne < lu.ligneNom && !personnel(c.ligne)) c.score = -1;
  }
  const CandidatCP *meilleur = nullptr;
  for (const CandidatCP &c : candidats)
    if (c.score >= 0 && (!meilleur || c.score > meilleur->score)) meilleur = &c;
  // A profile's location line above the career is the candidate's town; a code read in the
  // career below it is an employer's.
  const int parcours = titreDuParcours(t);
  QString villeProfil, paysProfil;
  if (lieuDeProfil(t, parcours, villeProfil, paysProfil) &&
      (!meilleur || (parcours >= 0 && meilleur->ligne > parcours))) {
    lu.ville = villeProfil;
    lu.pays = paysProfil;
    return;
  }
  if (!meilleur) {
    if (codePostalBritanniqueLu(t, lu)) return;
    villeSeule(t, contact, lu);
    return;
  }
  const CandidatCP &c = *meilleur;
  // The lines of the other addresses (an employer's, a school's, a career line's) in their
  // columns, and under each the line that holds nothing but a number in that column ("Standard
  // : 01 ..."): their numbers are not the candidate's.
  for (const CandidatCP &x : candidats) {
    if (x.ligne == c.ligne) continue;
    const int colonne = L.at(x.ligne).segments.at(x.segment).colonne;
    lu.autresAdresses.append({x.ligne, colonne, x.segment});
    const int dessous = x.ligne + 1;
    bool code = false;
    for (const CandidatCP &y : candidats) code = code || y.ligne == dessous;
    if (dessous >= n || dessous == c.ligne || code) continue;
    int lettres = 0;
    bool numero = false;
    for (const Segment &y : L.at(dessous).segments) {
      if (y.colonne != colonne) continue;
      if (y.texte.contains(u'@')) lettres += 100;
      for (const QChar ch : y.texte) lettres += ch.isLetter() ? 1 : 0;
      numero = numero || !plagesTelephone(y.texte).isEmpty();
    }
    if (numero && lettres <= 20) lu.autresAdresses.append({dessous, colonne, -1});
  }
  lu.cp = c.cp;
  lu.ville = c.ville;
  lu.ligneCP = c.ligne;
  if (!c.pays.isEmpty()) lu.pays = c.pays;
  if (!c.boite.isEmpty()) {
    // A post-office box stands for the street and the code.
    lu.adresse1 = c.boite;
    lu.boite = true;
    return;
  }

  // The street: before the code on its segment, on the segments before it, or on the
  // lines above; the lines between street and code are the second address line.
  const QList<Segment> &S = L.at(c.ligne).segments;
  const Segment &s = S.at(c.segment);
  // "4 rue des Fleurs, Poitiers (86000)": the street ends where the town begins, blanks
  // and a bracket standing between town and code.
  qsizetype finRue = c.position;
  if (c.villeAvantCode) {
    const qsizetype v = s.texte.lastIndexOf(c.ville, c.position);
    finRue = v >= 0 ? v : c.position - c.ville.size();
  }
  Rue rue = rueDans(s.texte, std::max<qsizetype>(0, finRue));
  // "… des Fleurs à Poitiers": the word that led to the town is no part of the street.
  if (rue.texte.endsWith(QStringLiteral(" à"), Qt::CaseInsensitive) ||
      rue.texte.endsWith(QLatin1String(" a")))
    rue.texte = sansBlancs(rue.texte.chopped(2));
  if (rue.texte.isEmpty() && (s.libelle == Libelle::Adresse)) {
    // "Adresse : 5 Les Hauts de Bel Air, 13100 ...": what the label gives before the code,
    // and before the town written ahead of it ("Home: 233 Wacker Drive, Chicago, IL 60606").
    QString avant = s.texte.left(finRue);
    while (!avant.isEmpty() && QStringLiteral(" ,;-–").contains(avant.back())) avant.chop(1);
    rue.texte = sansBlancs(avant);
  }
  for (int k = c.segment - 1; k >= 0 && rue.texte.isEmpty(); --k)
    rue = rueDans(S.at(k).texte, S.at(k).texte.size());
  QStringList entre;
  if (rue.texte.isEmpty()) {
    Rue sansNumero;
    int ligneSansNumero = -1;
    for (int j = c.ligne - 1; j >= std::max(0, c.ligne - 3); --j) {
      const QList<Segment> &SJ = L.at(j).segments;
      // Of two columns side by side, the street is the one over the code ("5 allée des
      // Cèdres   Restaurant Le Carré, 18 rue Nationale" over "37000 Tours   37100 Tours").
      bool memeColonne = false;
      for (const Segment &x : SJ) memeColonne = memeColonne || x.colonne == s.colonne;
      for (int k = int(SJ.size()) - 1; k >= 0; --k) {
        if (memeColonne && SJ.at(k).colonne != s.colonne) continue;
        const Rue r = rueDans(SJ.at(k).texte, SJ.at(k).texte.size());
        if (r.texte.isEmpty()) {
          if (SJ.at(k).libelle == Libelle::Adresse && !SJ.at(k).texte.isEmpty() &&
              sansNumero.texte.isEmpty() && j == c.ligne - 1) {
            sansNumero = {SJ.at(k).texte, false, {}, {}};
            ligneSansNumero = j;
          }
          continue;
        }
        if (r.numero && !estComplement(SJ.at(k).texte)) {
          rue = r;
          for (int m = j + 1; m < c.ligne; ++m)
            if (!(c.villeDessus && m == c.ligne - 1)) entre << L.at(m).texte;
          // A building or flat line just above the street.
          if (entre.isEmpty() && j > 0 && estComplement(L.at(j - 1).texte))
            entre << L.at(j - 1).texte;
          break;
        }
        if (sansNumero.texte.isEmpty()) {
          sansNumero = r;
          ligneSansNumero = j;
        }
      }
      if (!rue.texte.isEmpty()) break;
    }
    if (rue.texte.isEmpty() && !sansNumero.texte.isEmpty()) {
      rue = sansNumero;
      for (int m = ligneSansNumero + 1; m < c.ligne; ++m)
        if (!(c.villeDessus && m == c.ligne - 1)) entre << L.at(m).texte;
    }
  }
  // An online form lists its fields in its own order: a numbered street under an "Adresse"
  // label a few lines under the code and town is theirs.
  for (int j = c.ligne + 1; j <= std::min(n - 1, c.ligne + 3) && rue.texte.isEmpty(); ++j)
    for (const Segment &x : L.at(j).segments) {
      if (x.libelle != Libelle::Adresse || x.colonne != s.colonne) continue;
      const Rue r = rueDans(x.texte, x.texte.size());
      if (r.numero) {
        rue = r;
        break;
      }
    }
  // A street without a street word, as Japan writes its blocks ("1-2-3 Marunouchi,
  // Chiyoda-ku"): a house number and words, before the code on its segment or on the line
  // just above it.
  static const QRegularExpression reBloc(QStringLiteral("^\\d{1,4}(?:-\\d{1,4})+\\s+\\p{L}"));
  if (rue.texte.isEmpty()) {
    QString avant = s.texte.left(finRue);
    while (!avant.isEmpty() && QStringLiteral(" ,;-–").contains(avant.back())) avant.chop(1);
    if (reBloc.match(sansBlancs(avant)).hasMatch()) rue.texte = sansBlancs(avant);
  }
  if (rue.texte.isEmpty() && c.position == 0 && c.ligne > 0 && c.ligne - 1 != lu.ligneNom)
    for (const Segment &au : L.at(c.ligne - 1).segments)
      if (au.colonne == s.colonne && au.libelle == Libelle::Aucun &&
          reBloc.match(au.texte).hasMatch() && !au.texte.contains(u'@') &&
          plagesTelephone(au.texte).isEmpty())
        rue.texte = au.texte;
  if (rue.texte.isEmpty()) rue.texte = rueDeLaForme(c.ligne, c.segment, finRue);
  // A hamlet or a named place over the code, with no street word ("La Grande Noue").
  if (rue.texte.isEmpty() && c.position == 0 && c.ligne > 0 && c.ligne - 1 != lu.ligneNom) {
    for (const Segment &au : L.at(c.ligne - 1).segments)
      if (au.colonne == s.colonne && au.libelle == Libelle::Aucun && estLieuDit(au.texte))
        rue.texte = au.texte;
  }
  lu.adresse1 = rue.texte;
  // "12,rue des Lilas" is written "12, rue des Lilas".
  static const QRegularExpression reColle(QStringLiteral("^(\\d+),(?=\\p{L})"));
  lu.adresse1.replace(reColle, QStringLiteral("\\1, "));
  if (entre.isEmpty() && !rue.avant.isEmpty() && estComplement(rue.avant)) entre << rue.avant;
  if (entre.isEmpty() && !rue.apres.isEmpty()) entre << rue.apres;
  // Only a building, a flat or a short line stands between street and code.
  if (entre.size() == 1 && entre.first().size() < 40 && plagesTelephone(entre.first()).isEmpty() &&
      !entre.first().contains(u'@'))
    lu.adresse2 = entre.first();
}

// --- birth -------------------------------------------------------------------------------

namespace {

int anneeSur4(const QString &a) {
  int y = a.toInt();
  if (a.size() == 2) {
    const int courante = Horloge::aujourdhui().year();
    y += 1900;
    if (y + 100 <= courante - 10) y += 100;
  }
  return y;
}

bool anneeDeNaissance(int y) {
  const int courante = Horloge::aujourdhui().year();
  return y >= courante - 90 && y <= courante - 14;
}

// The birth date that starts `valeur` ("12/03/1985", "1er mars 1985", "12 June 1983",
// "June 12, 1983", "en 1980"), as day/month/year; its place after " à " in `lieu`.
// `ordre`: the order of the parts its label's format gives ("MJA": "03/14/1990" is 14 March).
QString dateEnTete(const QString &valeur, QString *lieu, QString *ecartee = nullptr,
                   const QString &ordre = QString()) {
  const QString v = plier(valeur);
  static const QRegularExpression reJMA(
      QStringLiteral("^\\s*(?:LE\\s+)?(\\d{1,2})(?:ER)?[\\s./-]+(\\d{1,2}|[A-Z]{3,9}\\.?)[\\s./"
                     "-]+(\\d{4}|\\d{2})(?!\\d)"));
  static const QRegularExpression reMJA(
      QStringLiteral("^\\s*([A-Z]{3,9})\\.?\\s+(\\d{1,2})(?:ST|ND|RD|TH)?,?\\s+(\\d{4})(?!\\d)"));
  // Year first, as forms and exports write it: "1991-04-23", "1991/04/23", "1991.04.23".
  static const QRegularExpression reAMJ(
      QStringLiteral("^\\s*(?:LE\\s+)?(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})(?!\\d)"));
  static const QRegularExpression reA(QStringLiteral("^\\s*(?:EN\\s+|IN\\s+)?(\\d{4})(?!\\d)"));
  QString jour, mois, annee;
  qsizetype fin = 0;
  QRegularExpressionMatch m = reJMA.match(v);
  if (m.hasMatch()) {
    jour = m.captured(1);
    mois = m.captured(2);
    annee = m.captured(3);
    fin = m.capturedEnd(0);
    if (ordre == QLatin1String("MJA") && mois.at(0).isDigit()) std::swap(jour, mois);
  } else if ((m = reAMJ.match(v)).hasMatch()) {
    annee = m.captured(1);
    mois = m.captured(3);
    jour = m.captured(4);
    fin = m.capturedEnd(0);
  } else if ((m = reMJA.match(v)).hasMatch()) {
    mois = m.captured(1);
    jour = m.captured(2);
    annee = m.captured(3);
    fin = m.capturedEnd(0);
  } else if ((m = reA.match(v)).hasMatch()) {
    if (!anneeDeNaissance(m.captured(1).toInt())) return {};
    fin = m.capturedEnd(0);
    if (lieu) *lieu = QString();
    return QStringLiteral("01/01/") + m.captured(1);
  } else {
    return {};
  }
  if (mois.endsWith(u'.')) mois.chop(1);
  int numMois = 0;
  if (mois.at(0).isDigit()) {
    numMois = mois.toInt();
  } else {
    numMois = TraitementChaines::NumeroMois(mois);
    if (numMois == 0) return {};
    mois = QString::number(numMois);
  }
  const int y = anneeSur4(annee);
  if (!QDate(y, numMois, jour.toInt()).isValid() || !anneeDeNaissance(y)) {
    // "31/04/1986": a day the month does not have, written as a birth date.
    if (ecartee && anneeDeNaissance(y) && numMois >= 1 && numMois <= 12 && jour.toInt() >= 1 &&
        jour.toInt() <= 31)
      *ecartee = QString::number(jour.toInt()) + u'/' + QString::number(numMois) + u'/' +
                 QString::number(y);
    return {};
  }
  if (lieu) {
    // "à Lyon", "à Saint-Denis (974)", ", Namur".
    static const QRegularExpression reLieu(QStringLiteral("^\\s*(?:,\\s*)?(?:A|IN)\\s+"));
    const QRegularExpressionMatch ml = reLieu.match(v.mid(fin));
    if (ml.hasMatch()) {
      const QString v2 = valeur.mid(fin + ml.capturedEnd(0));
      const QString ville = villeApres(v2, 0, nullptr);
      *lieu = TraitementChaines::NormaliserChaine(ville);
    }
  }
  return jour + u'/' + mois + u'/' + QString::number(y);
}

}  // namespace

void lireNaissance(const Texte &t, Lu &lu) {
  const int fin = std::min<int>(int(t.lignes.size()), 60);
  // An age ("38 ans", "Âge : 38 ans") tells no birth date: none is made up from it.
  QString lieuLibelle;
  for (int i = 0; i < fin; ++i)
    for (const Segment &s : t.lignes.at(i).segments)
      if (s.libelle == Libelle::LieuNaissance && lieuLibelle.isEmpty())
        lieuLibelle = TraitementChaines::NormaliserChaine(villeApres(s.texte, 0, nullptr));
  for (int i = 0; i < fin; ++i) {
    for (const Segment &s : t.lignes.at(i).segments) {
      if (s.libelle == Libelle::Naissance) {
        QString lieu, ecartee;
        QString d = dateEnTete(s.texte, &lieu, &ecartee, s.ordre);
        // A date cut by a line break in a narrow column: "Né le 14", then "janvier 1996".
        if (d.isEmpty() && ecartee.isEmpty() && &s == &t.lignes.at(i).segments.constLast() &&
            i + 1 < fin)
          d = dateEnTete(s.texte + u' ' + t.lignes.at(i + 1).texte, &lieu, &ecartee, s.ordre);
        // A date the calendar does not have is none: the next one is tried.
        if (lu.naissanceEcartee.isEmpty()) lu.naissanceEcartee = ecartee;
        if (!d.isEmpty()) {
          lu.naissance = d;
          lu.lieuNaissance = lieu.isEmpty() ? lieuLibelle : lieu;
          return;
        }
      }
    }
  }
}

}  // namespace ModTamsrow::Identite::Lecture
