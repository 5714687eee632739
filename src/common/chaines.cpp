#include "common/chaines.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "common/adressesmail.h"
#include "common/horloge.h"
#include "common/listes.h"

namespace TraitementChaines {

namespace {

const QChar kBlanc(QLatin1Char(' '));

bool dansCle(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'/' || c == u'+' ||
         c == u' ';
}

// Text between blanks: " A B C " from a list of words.
QString entreBlancs(const QStringList &mots) {
  return kBlanc + mots.join(kBlanc) + kBlanc;
}

bool finitPar(const QString &k, const QStringList &fins) {
  for (const QString &f : fins)
    if (k.endsWith(f)) return true;
  return false;
}

bool contientUn(const QString &s, const QStringList &mots) {
  for (const QString &m : mots)
    if (s.contains(m)) return true;
  return false;
}

}  // namespace

QChar Majuscule(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'a' && u <= u'z') return QChar(char16_t(u - 32));
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return QChar(char16_t(u - 32));
  switch (u) {
    case 0x153:
      return QChar(char16_t(0x152));  // œ
    case 0x161:
      return QChar(char16_t(0x160));  // š
    case 0x17E:
      return QChar(char16_t(0x17D));  // ž
    case 0xFF:
      return QChar(char16_t(0x178));  // ÿ
    default:
      return c;
  }
}

QChar Minuscule(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'A' && u <= u'Z') return QChar(char16_t(u + 32));
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return QChar(char16_t(u + 32));
  switch (u) {
    case 0x152:
      return QChar(char16_t(0x153));
    case 0x160:
      return QChar(char16_t(0x161));
    case 0x17D:
      return QChar(char16_t(0x17E));
    case 0x178:
      return QChar(char16_t(0xFF));
    default:
      return c;
  }
}

QString Majuscules(const QString &texte) {
  QString r(texte.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < texte.size(); ++i) r[i] = Majuscule(texte.at(i));
  return r;
}

// Only blanks (U+0020) are trimmed, as everywhere in the program's text handling.
QString CouperBlancs(const QString &texte) {
  qsizetype debut = 0, fin = texte.size();
  while (debut < fin && texte.at(debut) == kBlanc) ++debut;
  while (fin > debut && texte.at(fin - 1) == kBlanc) --fin;
  return texte.mid(debut, fin - debut);
}

namespace {

// What a number out of a double's range reads as: infinity when it is too large, zero when
// too small, as the C library gives them. `chiffres` holds digits, at most one point and an
// optional exponent "e" with its sign.
double horsLimites(const char *chiffres) {
  long long ordre = 0;  // the power of ten of the first significant digit, plus one
  bool point = false, significatif = false;
  const char *p = chiffres;
  for (; *p && *p != 'e'; ++p) {
    if (*p == '.') {
      point = true;
    } else if (*p != '0' || significatif) {
      significatif = true;
      if (!point) ++ordre;
    } else if (point) {
      --ordre;  // a zero between the point and the first significant digit
    }
  }
  if (*p == 'e') {
    ++p;
    const bool moins = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long e = 0;
    for (; *p >= '0' && *p <= '9'; ++p) e = std::min(e * 10 + (*p - '0'), 1000000000LL);
    ordre += moins ? -e : e;
  }
  return ordre > 0 ? HUGE_VAL : 0.0;
}

}  // namespace

double NombreEnTete(const QString &texte) {
  std::string n;
  bool chiffres = false, point = false, exposant = false, chiffresExposant = false;
  for (const QChar qc : texte) {
    const char16_t c = qc.unicode();
    if (c == u' ' || c == u'\t' || c == u'\n') continue;
    if (n.empty() && (c == u'+' || c == u'-')) {
      n += char(c);
      continue;
    }
    if (c >= u'0' && c <= u'9') {
      n += char(c);
      (exposant ? chiffresExposant : chiffres) = true;
      continue;
    }
    if (c == u'.' && !point && !exposant) {
      n += '.';
      point = true;
      continue;
    }
    if ((c == u'E' || c == u'e' || c == u'D' || c == u'd') && chiffres && !exposant) {
      n += 'e';
      exposant = true;
      continue;
    }
    if ((c == u'+' || c == u'-') && exposant && n.back() == 'e') {
      n += char(c);
      continue;
    }
    break;
  }
  if (!chiffres) return 0.0;
  // An exponent without digits does not count.
  if (exposant && !chiffresExposant) n.erase(n.find('e'));
  // Read with a "." whatever the process's locale (a French desktop's would stop the C
  // library's reading at the point: 750.50 read as 750). The sign is put back afterwards:
  // the fixed-form reader takes none in front.
  const bool negatif = n.front() == '-';
  const char *debut = n.data() + (n.front() == '-' || n.front() == '+' ? 1 : 0);
  double v = 0.0;
  const auto [fin, erreur] = std::from_chars(debut, n.data() + n.size(), v);
  if (erreur == std::errc::result_out_of_range) v = horsLimites(debut);
  return negatif ? -v : v;
}

namespace {

// A letter the key's table does not fold, for a name kept whole: its plain letter when it has
// one (Ä, Ø has none), else itself in upper case; ß as upper case writes it, SS.
void plierLettre(std::u16string &plie, char16_t c) {
  if (c == 0xDF) {
    plie += u"SS";
    return;
  }
  const QChar majuscule = QChar(c).toUpper();
  const QString decomposee = majuscule.decomposition();
  if (!decomposee.isEmpty() && decomposee.at(0) >= u'A' && decomposee.at(0) <= u'Z')
    plie += decomposee.at(0).unicode();
  else
    plie += majuscule.unicode();
}

QString cleTexte(const QString &texte, bool garderLettres) {
  const qsizetype n = std::min<qsizetype>(texte.size(), 30000);
  const QChar *p = texte.constData();
  // Upper case, fold accents, punctuation that separates words.
  std::u16string plie;
  plie.reserve(std::size_t(n) + 16);
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = Majuscule(p[i]).unicode();
    const char16_t suivant = i + 1 < n ? p[i + 1].unicode() : 0;
    switch (c) {
      case 0xC9:
      case 0xC8:
      case 0xCA:
      case 0xCB:
        plie += u'E';
        break;
      case 0x152:
        plie += u"OE";
        break;
      case 0xC0:
        if (suivant == 0xAD) {  // À and a soft hyphen
          plie += u'I';
          ++i;
          break;
        }
        [[fallthrough]];
      case 0xC1:
      case 0xC2:
      case u'A':
        if (suivant == 0xB3) {  // A and a superscript three
          plie += u'O';
          ++i;
        } else {
          plie += u'A';
        }
        break;
      case 0xCF:
      case 0xCE:
      case 0xCD:
        plie += u'I';
        break;
      case 0xDB:
      case 0xDC:
        plie += u'U';
        break;
      case 0xD4:
      case 0xD3:
        plie += u'O';
        break;
      case 0xC7:
        plie += u'C';
        break;
      case 0xD1:
        plie += u'N';
        break;
      case u'-':
      case u'\'':
      case u'(':
      case u')':
      case u'\t':
      case 0x08:
        plie += u' ';
        break;
      default:
        if (garderLettres && !dansCle(c) && QChar(c).isLetter())
          plierLettre(plie, c);
        else
          plie += c;
    }
  }
  // Only the allowed characters (a line break of a long text keeps a " . " marker), runs
  // of blanks shortened as five passes of "two blanks become one" would (ceil(r/2) five
  // times), no blank at either end.
  const bool marqueLignes = plie.size() > 50;
  std::u16string cle;
  cle.reserve(plie.size());
  qsizetype blancs = 0;
  auto poser = [&](char16_t c) {
    if (!cle.empty()) {
      for (int passe = 0; passe < 5; ++passe) blancs = (blancs + 1) / 2;
      cle.append(std::size_t(blancs), u' ');
    }
    blancs = 0;
    cle += c;
  };
  for (const char16_t c : plie) {
    if (c == u' ') {
      ++blancs;
    } else if (dansCle(c) || (garderLettres && QChar(c).isLetter())) {
      poser(c);
    } else if (marqueLignes && c == u'\r') {
      blancs += 2;
      poser(u'.');
      blancs = 1;
    } else {
      ++blancs;
    }
  }
  return QString::fromStdU16String(cle);
}

}  // namespace

QString NormaliserChaine(const QString &texte) {
  return cleTexte(texte, false);
}

QString NormaliserNom(const QString &texte) {
  return cleTexte(texte, true);
}

QString CleNom(const QString &texte) {
  return cleTexte(cleTexte(texte, true), false);
}

QString CleTranslitteree(const QString &texte) {
  const QString cle = CleNom(texte);
  QString r;
  r.reserve(cle.size());
  for (const QChar c : cle) {
    if (c == kBlanc) continue;
    // The E a German transliteration writes after A, O or U ("MUELLER" for "MÜLLER").
    if (c == u'E' && !r.isEmpty() && (r.back() == u'A' || r.back() == u'O' || r.back() == u'U'))
      continue;
    r += c;
  }
  return r;
}

QString TexteCompose(const QString &texte) {
  // Qt checks the text first and copies nothing when it is already composed.
  return texte.normalized(QString::NormalizationForm_C);
}

QString SansAccents(const QString &texte) {
  static const std::pair<const char16_t *, const char *> remplacements[] = {
      {u"é", "e"}, {u"œ", "oe"}, {u"è", "e"}, {u"ê", "e"},  {u"ë", "e"},  {u"à", "a"},
      {u"â", "a"}, {u"ï", "i"},  {u"û", "u"}, {u"ô", "o"},  {u"ç", "c"},  {u"É", "E"},
      {u"È", "E"}, {u"Ê", "E"},  {u"Ë", "E"}, {u"Œ", "OE"}, {u"À", "A"},  {u"Â", "A"},
      {u"Ï", "I"}, {u"Û", "U"},  {u"Ô", "O"}, {u"Ç", "C"},  {u"+", " "},  {u"-", " "},
      {u"'", " "}, {u"(", " "},  {u")", " "}, {u"\t", " "}, {u"\b", " "}, {u"&", " et "}};
  QString r = texte;
  for (const auto &[de, vers] : remplacements)
    r.replace(QString::fromUtf16(de), QLatin1String(vers));
  return CouperBlancs(r);
}

QString NomPropre(const QString &texte) {
  QString r(texte.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const bool debutMot =
        i == 0 || texte.at(i - 1) == kBlanc || texte.at(i - 1) == QLatin1Char('-');
    r[i] = debutMot ? Majuscule(texte.at(i)) : Minuscule(texte.at(i));
  }
  // Linking words inside a name, a street or a title stay in lower case ("12 Rue des Écoles",
  // "Directrice des Ressources Humaines"); a replaced word is not examined again, so each
  // list runs twice for "rue des des".
  static const std::pair<const char *, const char *> remplacements[] = {
      {" D ", " d "}, {" De ", " de "},      {" D'", " d'"},
      {" L'", " l'"}, {" R d ", " R et D "}, {" Et ", " et "}};
  for (const auto &[de, vers] : remplacements) r.replace(QLatin1String(de), QLatin1String(vers));
  static const std::pair<const char *, const char *> liaisons[] = {
      {" Des ", " des "}, {" Du ", " du "}, {" Aux ", " aux "}};
  for (int passe = 0; passe < 2; ++passe)
    for (const auto &[de, vers] : liaisons) r.replace(QLatin1String(de), QLatin1String(vers));
  return r;
}

QString MotifNom(const QString &texte) {
  // Letters only: every other character (wildcards, separators, "%", digits) stays as typed.
  QString r;
  r.reserve(texte.size() + 8);
  for (const QChar c : texte) {
    if (c.isLetter()) {
      const QString plie = NormaliserNom(QString(c));
      r += plie.isEmpty() ? QString(c) : plie;
    } else {
      r += c;
    }
  }
  return r;
}

QStringList FormesRecherche(const QString &texte) {
  QStringList l{texte};
  const QString plie = MotifNom(texte);
  // LIKE ignores case already: a form that differs only by it finds nothing more.
  if (plie != Majuscules(texte)) l << plie;
  return l;
}

namespace {

// A particle of a surname typed in lower case, kept so: "de", "du", "des", "van", "von", "der",
// "den", "di", "da", "del" (the elided "d'" and "l'" are seen apart).
bool estParticule(const QString &mot, const QString &precedent) {
  static const QStringList particules = {
      QStringLiteral("de"),  QStringLiteral("du"),  QStringLiteral("des"), QStringLiteral("van"),
      QStringLiteral("von"), QStringLiteral("der"), QStringLiteral("den"), QStringLiteral("di"),
      QStringLiteral("da"),  QStringLiteral("del")};
  // "la", "le", "les" only after "de" ("de la Tour"): "Le Goff" is a name of its own.
  if (precedent == QLatin1String("de") &&
      (mot == QLatin1String("la") || mot == QLatin1String("le") || mot == QLatin1String("les")))
    return true;
  return particules.contains(mot);
}

bool toutEnMinuscules(const QString &t) {
  for (const QChar c : t)
    if (c.isUpper()) return false;
  return true;
}

bool toutEnMajuscules(const QString &t) {
  for (const QChar c : t)
    if (c.isLower() && c.unicode() != 0xDF) return false;
  return true;
}

}  // namespace

QString CasseNom(const QString &texte) {
  // ß has no single capital: written SS, as the folded names and every search box write it
  // ("strauß" and "strauss" both find "STRAUSS").
  const auto capitales = [](const QString &mot) {
    return Majuscules(mot).replace(QChar(0x00DF), QLatin1String("SS"));
  };
  const QString t = texte.simplified();
  const QStringList mots = t.split(kBlanc, Qt::SkipEmptyParts);
  QStringList r;
  // Only particles before the name proper keep their lower case ("de la TOUR").
  bool debut = true;
  QString precedent;
  for (const QString &mot : mots) {
    if (debut && mots.size() > 1 && estParticule(mot, precedent)) {
      r << mot;
      precedent = mot;
      continue;
    }
    // "d'Arvieux", "l'Hermite": the elided particle as typed, the rest in capitals.
    if (debut && mot.size() > 2 && (mot.at(0) == u'd' || mot.at(0) == u'l') &&
        (mot.at(1) == u'\'' || mot.at(1) == QChar(0x2019))) {
      r << mot.left(2) + capitales(mot.mid(2));
      debut = false;
      continue;
    }
    debut = false;
    r << capitales(mot);
  }
  return r.join(kBlanc);
}

QString CassePrenom(const QString &texte) {
  const QString t = texte.simplified();
  if (toutEnMinuscules(t) || toutEnMajuscules(t)) return NomPropre(t);
  return t;
}

QString CasseLibelle(const QString &texte) {
  return texte.simplified();
}

QString Initiales(const QString &texte) {
  const QString k = NormaliserChaine(texte);
  const qsizetype blanc = k.indexOf(kBlanc);
  if (blanc < 0) return k.left(2);
  return QString(k.at(0)) + k.at(blanc + 1);
}

bool EstDate(const QString &texte) {
  if (texte.size() < 6) return false;
  const QString t = texte.trimmed();
  const QLocale &fr = Horloge::localeFr();
  static const char *const formatsDate[] = {
      "d/M/yyyy", "d/M/yy",      "d-M-yyyy",   "d-M-yy", "d.M.yyyy",  "d.M.yy",          "yyyy-M-d",
      "yyyy/M/d", "d MMMM yyyy", "d MMM yyyy", "d MMMM", "MMMM yyyy", "dddd d MMMM yyyy"};
  for (const char *f : formatsDate)
    if (fr.toDate(t, QLatin1String(f)).isValid()) return true;
  static const char *const formatsDateHeure[] = {"d/M/yyyy H:mm", "d/M/yyyy H:mm:ss",
                                                 "yyyy-M-d H:mm:ss", "yyyy-M-dTH:mm:ss"};
  for (const char *f : formatsDateHeure)
    if (fr.toDateTime(t, QLatin1String(f)).isValid()) return true;
  return false;
}

bool EstFeminin(const QString &prenom) {
  const QString k = NormaliserChaine(prenom);
  static const QString noms = [] {
    const QStringList l = Listes::Section(QStringLiteral("feminin.txt"), QStringLiteral("prenoms"));
    return l.join(kBlanc) + kBlanc;
  }();
  if (k.startsWith(QLatin1String("MARIE")) || noms.contains(k + kBlanc)) return true;
  const QStringList &finsMasculines =
      Listes::Section(QStringLiteral("feminin.txt"), QStringLiteral("terminaisons-masculines"));
  const QStringList &masculins =
      Listes::Section(QStringLiteral("feminin.txt"), QStringLiteral("prenoms-masculins"));
  if (finitPar(k, finsMasculines) || masculins.contains(k)) return false;
  const QStringList &finsFeminines =
      Listes::Section(QStringLiteral("feminin.txt"), QStringLiteral("terminaisons-feminines"));
  return !k.startsWith(QLatin1String("JEAN")) && finitPar(k, finsFeminines);
}

bool EstFonction(const QString &ligne) {
  if (NombreEnTete(ligne) > 0 || ligne.size() < 3) return false;
  const QString cle = NormaliserChaine(ligne);
  const QString s = kBlanc + cle + kBlanc;
  const QString w = cle.section(kBlanc, 0, 0);
  static const QString premiersMots = entreBlancs(
      Listes::Section(QStringLiteral("fonctions.txt"), QStringLiteral("premiers-mots")));
  // An empty first word (a line of symbols only) is found too: such a line is no job.
  if (premiersMots.contains(kBlanc + w)) return false;
  if (s.size() >= 160) return false;
  if (!contientUn(s, Listes::Section(QStringLiteral("fonctions.txt"), QStringLiteral("marqueurs"))))
    return false;
  return !contientUn(
      s, Listes::Section(QStringLiteral("fonctions.txt"), QStringLiteral("exclusions")));
}

const QStringList &ListePrenoms() {
  // Held sorted by character code so that the scan below finds every plain name
  // (display order would hide names that follow an accented or hyphenated one).
  static const QStringList liste = [] {
    QStringList l = Listes::Section(QStringLiteral("prenoms.txt"), QString());
    // Folded as the looked-up word is ("JERÔME" is found from "Jérôme" and "JEROME").
    for (QString &p : l) p = NormaliserChaine(p);
    std::sort(l.begin(), l.end());
    return l;
  }();
  return liste;
}

const QString &MotsFAI() {
  static const QString fai = [] {
    const QStringList l = Listes::Section(QStringLiteral("fai.txt"), QString());
    return l.isEmpty() ? QString(kBlanc) : l.first();
  }();
  return fai;
}

bool EstPrenom(const QString &mot) {
  if (mot.size() < 3 || mot.size() > 18) return false;
  QString t = mot.section(kBlanc, 0, 0);
  t = t.section(QLatin1Char('-'), 0, 0);
  // Folded with no letter lost: "Weiß" is "WEISS", never the first name "WEI".
  const QString k = NormaliserChaine(NormaliserNom(t));
  if (k.isEmpty()) return false;
  const QStringList &liste = ListePrenoms();
  const qsizetype taille = liste.size();
  // Coarse scan by strides of ten, then entry by entry.
  qsizetype debut = 0;
  bool trouve = false;
  qsizetype dernier = 0;
  for (qsizetype pos = 0; pos <= taille - 10; pos += 10) {
    dernier = pos;
    if (liste.at(pos) > k) {
      debut = std::max<qsizetype>(0, pos - 10);
      trouve = true;
      break;
    }
  }
  if (!trouve) debut = dernier;
  for (qsizetype i = debut; i < taille; ++i) {
    const int c = QString::compare(liste.at(i), k);
    if (c == 0) return true;
    if (c > 0) return false;
  }
  return false;
}

QString SocieteDepuisEmail(const QString &adresse) {
  if (!adresse.contains(QLatin1Char('.')) || !adresse.contains(QLatin1Char('@'))) return {};
  QString d = adresse.mid(adresse.indexOf(QLatin1Char('@')) + 1);
  const qsizetype point = d.lastIndexOf(QLatin1Char('.'));
  if (point < 0) return {};
  if (EstDomaineFournisseur(d)) return {};
  d.truncate(point);  // the top-level label goes with its dot
  return NormaliserChaine(d);
}

int NumeroMois(const QString &texte) {
  if (texte.size() < 3) {
    const double n = NombreEnTete(texte);
    if (n > 0 && n < 13 && !texte.contains(QLatin1Char('h'), Qt::CaseInsensitive))
      return int(std::nearbyint(n));  // halves to the even number
    return 0;
  }
  static const QStringList francais =
      QStringLiteral(
          "JANVIER FEVRIER MARS AVRIL MAI JUIN JUILLET AOUT SEPTEMBRE OCTOBRE NOVEMBRE DECEMBRE")
          .split(kBlanc);
  static const QStringList anglais =
      QStringLiteral(
          "JANUARY FEBRUARY MARCH APRIL MAY JUNE JULY AUGUST SEPTEMBER OCTOBER NOVEMBER DECEMBER")
          .split(kBlanc);
  for (const QStringList *noms : {&francais, &anglais}) {
    for (int m = 12; m >= 1; --m)
      if (noms->at(m - 1).startsWith(texte)) return m;
  }
  return 0;
}

bool EstChiffre(const QString &texte) {
  return !texte.isEmpty() && texte.at(0) >= QLatin1Char('0') && texte.at(0) <= QLatin1Char('9');
}

int NumeroJour(const QString &texte) {
  const QString k = NormaliserChaine(texte);
  if (k.size() < 4) return 0;
  static const char *const jours[] = {"DIMANCHE", "LUNDI",    "MARDI", "MERCREDI",
                                      "JEUDI",    "VENDREDI", "SAMEDI"};
  for (int j = 0; j < 7; ++j) {
    const QLatin1String nom(jours[j]);
    if (k == nom || k == nom + QLatin1Char('S')) return j + 1;
  }
  return 0;
}

QString CiviliteLongue(const QString &texte) {
  const QString k = NormaliserChaine(texte);
  if (k == QLatin1String("MR") || k == QLatin1String("M")) return QStringLiteral("Monsieur");
  if (k == QLatin1String("MME")) return QStringLiteral("Madame");
  if (k == QLatin1String("MLE") || k == QLatin1String("MLLE"))
    return QStringLiteral("Mademoiselle");
  if (k == QLatin1String("ME")) return QStringLiteral("Maître");
  if (k == QLatin1String("DR")) return QStringLiteral("Docteur");
  if (k == QLatin1String("CDT")) return QStringLiteral("Commandant");
  if (k == QLatin1String("SGT")) return QStringLiteral("Sergent");
  if (k == QLatin1String("PDT")) return QStringLiteral("Président");
  return {};
}

QString CiviliteCourte(const QString &texte) {
  const QString k = NormaliserChaine(texte);
  if (k == QLatin1String("MONSIEUR")) return QStringLiteral("M.");
  if (k == QLatin1String("MADAME")) return QStringLiteral("Mme");
  if (k == QLatin1String("MADEMOISELLE")) return QStringLiteral("Mlle");
  if (k == QLatin1String("MAITRE")) return QStringLiteral("Me");
  if (k == QLatin1String("DOCTEUR")) return QStringLiteral("Dr");
  return texte;
}

}  // namespace TraitementChaines

namespace TraitementChaines {

QString SansInvisibles(const QString &texte) {
  // Shown as nothing though not of a format category.
  const auto invisible = [](char32_t u) {
    return u == 0x034F || (u >= 0xFE00 && u <= 0xFE0F) || (u >= 0xE0100 && u <= 0xE01EF) ||
           u == 0x115F || u == 0x1160 || u == 0x3164 || u == 0xFFA0 || u == 0x2800 || u == 0x17B4 ||
           u == 0x17B5 || u == 0xFFFC;
  };
  QString r;
  r.reserve(texte.size());
  bool blanc = false;
  for (const char32_t u : texte.toUcs4()) {
    const QChar::Category c = QChar::category(u);
    if (QChar::isSpace(u)) {
      blanc = !r.isEmpty();
      continue;
    }
    if (c == QChar::Other_Format || c == QChar::Other_Control || c == QChar::Other_Surrogate ||
        c == QChar::Other_NotAssigned || c == QChar::Other_PrivateUse || invisible(u))
      continue;
    if (blanc) r += QLatin1Char(' ');
    blanc = false;
    r += QString::fromUcs4(&u, 1);
  }
  return r;
}

}  // namespace TraitementChaines
