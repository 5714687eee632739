// Word and line tests of the identity reader, and the helpers its stages share.
#include <QCoreApplication>
#include <QHash>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/telephone.h"
#include "cvanalysis/identiteinterne.h"
#include "cvanalysis/modtamsrow.h"

namespace ModTamsrow {

namespace Identite {

// Cuts, searches, decodes and repairs CV text, then judges from words and figures whether a line
// holds a name, a street, a postcode with its town, or a phone number. The line readers cut their
// line with mots, which gives at least one item even for an empty line, so the first word can be
// read unchecked; two blanks in a row give an empty word. They return the line, put in shape, or
// an empty string as refusal. Their labels and keywords are compared in capitals, so lines must
// come in upper case. No state is kept here beyond constant tables; laisserVivre uses the
// caller's.
QStringList mots(const QString &ligne) {
  // As split(' ', KeepEmptyParts), the list sized once: the working text has thousands of words.
  const QChar *p = ligne.constData();
  const qsizetype n = ligne.size();
  qsizetype blancs = 0;
  for (qsizetype i = 0; i < n; ++i) blancs += p[i] == u' ' ? 1 : 0;
  QStringList r;
  r.reserve(blancs + 1);
  qsizetype debut = 0;
  for (qsizetype i = 0; i < n; ++i) {
    if (p[i] != u' ') continue;
    r.append(QString(p + debut, i - debut));
    debut = i + 1;
  }
  r.append(QString(p + debut, n - debut));
  return r;
}

namespace {

// How often a character comes in a CV text, roughly: the rarest character of a pattern
// gives the fewest candidates to check.
int frequence(char16_t c) {
  // The blank has the highest score, so it becomes the anchor only of a pattern made of nothing
  // but blanks; chercherDepuis relies on this.
  if (c == u' ') return 100;
  // Lower case is scored as its capital. Accented letters are not folded: they fall to the default
  // score of 10 and make good anchors.
  if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  switch (c) {
    case u'E':
    case u'A':
    case u'I':
    case u'S':
    case u'N':
    case u'R':
    case u'T':
    case u'O':
    case u'L':
    case u'U':
      return 50;
    case u'D':
    case u'C':
    case u'M':
    case u'P':
      return 30;
    case u'G':
    case u'B':
    case u'V':
    case u'H':
    case u'F':
    case u'Q':
      return 15;
    default:
      return c >= u'0' && c <= u'9' ? 20 : 10;
  }
}

// Where the candidates of a pattern are looked for: its rarest character.
qsizetype ancreDe(QStringView motif) {
  // The pattern must not be empty. On a tie the first position stays: in "TELEPHONE" the H (15)
  // beats the P (30) and the letters at 50, which gives 5.
  qsizetype k = 0;
  for (qsizetype i = 1; i < motif.size(); ++i)
    if (frequence(motif.at(i).unicode()) < frequence(motif.at(k).unicode())) k = i;
  return k;
}

// The first match of `motif` starting at `depuis` or after, or -1.
qsizetype chercherDepuis(QStringView texte, QStringView motif, qsizetype k, qsizetype depuis) {
  const qsizetype n = motif.size();
  // Negative when the pattern is longer than the text; both loops below then end without a
  // comparison.
  const qsizetype dernier = texte.size() - n;  // last possible start
  const char16_t *t = texte.utf16();
  const char16_t *m = motif.utf16();
  // Compares without a bounds check: `s` must lie between 0 and `dernier`.
  auto egal = [&](qsizetype s) {
    qsizetype j = 0;
    while (j < n && t[s + j] == m[j]) ++j;
    return j == n;
  };
  if (m[k] == u' ') {
    // A pattern of blanks: blanks are everywhere, a plain scan costs least.
    for (qsizetype s = depuis; s <= dernier; ++s)
      if (t[s + k] == u' ' && egal(s)) return s;
    return -1;
  }
  // Jumps from one anchor character to the next and steps back by `k` to the start of the match.
  // Searching from `depuis + k` keeps that start from falling before `depuis`, and the test
  // against `dernier` keeps egal inside the text.
  for (qsizetype p = texte.indexOf(QChar(m[k]), depuis + k); p >= 0 && p - k <= dernier;
       p = texte.indexOf(QChar(m[k]), p + 1))
    if (egal(p - k)) return p - k;
  return -1;
}

}  // namespace

qsizetype chercher(QStringView texte, QStringView motif, qsizetype depuis) {
  // An empty pattern has no anchor to pick; it is found where the search starts, the end of the
  // text included.
  if (motif.isEmpty()) return depuis <= texte.size() ? depuis : -1;
  return chercherDepuis(texte, motif, ancreDe(motif), depuis);
}

// Returns the number of replacements and leaves the text untouched when there are none. The search
// resumes after each match in the old text, so inserted text is not searched again and matches do
// not overlap: "aa" in "aaa" is replaced once.
qsizetype remplacerTout(QString &texte, QStringView de, QStringView vers) {
  if (de.isEmpty()) return 0;
  const qsizetype k = ancreDe(de);
  // This view points into `texte`, which must therefore stay unchanged until the loop is over; the
  // result is built apart in `r`.
  const QStringView vue(texte);
  qsizetype p = chercherDepuis(vue, de, k, 0);
  if (p < 0) return 0;
  QString r;
  r.reserve(texte.size() + 16);
  qsizetype copie = 0, compte = 0;
  for (; p >= 0; p = chercherDepuis(vue, de, k, copie)) {
    r += vue.mid(copie, p - copie);
    r += vers;
    copie = p + de.size();
    ++compte;
  }
  // The tail after the last match, which the loop has not copied.
  r += vue.mid(copie);
  texte = r;
  return compte;
}

bool enCapitales(const QString &mot) {
  return mot == maj(mot);
}

// The word must come out of NomPropre exactly as it went in, accents and inner capitals included.
bool enFormeNom(const QString &mot) {
  return mot == TraitementChaines::NomPropre(mot);
}

bool initialeMajuscule(const QString &mot) {
  // An empty word passes, which also guards the access to the first character.
  if (mot.isEmpty()) return true;
  return mot.at(0) == TraitementChaines::Majuscule(mot.at(0));
}

// `texte` is taken by value: the caller's string stays as it was and the result is the return
// value.
QString remplacerCI(QString texte, const QString &quoi, const QString &par) {
  return texte.replace(quoi, par, Qt::CaseInsensitive);
}

// Lets the event loop run during a long reading, at most about once every 5 ms unless a pass is
// starting. Pending events are handled inside this call, so other code of the application may run
// before it returns.
void laisserVivre(Etat &e, bool debutPasse) {
  if (!QCoreApplication::instance()) return;
  if (!debutPasse && e.depuisEvenements.isValid() && e.depuisEvenements.elapsed() < 5) return;
  QCoreApplication::processEvents();
  // Restarted after the events, so that the time they took does not count towards the next 5 ms.
  e.depuisEvenements.start();
}

void DecouperCPVille(const QString &reponse, QString &cp, QString &ville) {
  // "4000 LIEGE": a four-digit code would lose the town's first letter to a cut after
  // six characters.
  bool quatre = reponse.size() > 5 && reponse.at(4) == u' ';
  for (int k = 0; quatre && k < 4; ++k) quatre = reponse.at(k).isDigit();
  if (quatre) {
    cp = reponse.left(4);
    ville = sansBlancs(reponse.mid(5));
    return;
  }
  // A five-digit code, its blank, then the town: "75008 PARIS" gives "75008" and "PARIS". A code
  // written "75 008" fills the six characters too.
  cp = sansBlancs(reponse.left(6));
  ville = sansBlancs(reponse.mid(6));
}

// Works in two passes: HTML entities first, then text whose UTF-8 bytes were each read as one
// character. An unknown or malformed entity stays as written.
QString DecoderTexte(const QString &texte) {
  static const QHash<QString, QChar> nommees = [] {
    QHash<QString, QChar> h;
    const std::pair<const char *, char16_t> table[] = {
        {"amp", u'&'},     {"lt", u'<'},      {"gt", u'>'},      {"quot", u'"'},
        {"apos", u'\''},   {"nbsp", u' '},    {"eacute", 0xE9},  {"Eacute", 0xC9},
        {"egrave", 0xE8},  {"Egrave", 0xC8},  {"ecirc", 0xEA},   {"Ecirc", 0xCA},
        {"euml", 0xEB},    {"Euml", 0xCB},    {"agrave", 0xE0},  {"Agrave", 0xC0},
        {"acirc", 0xE2},   {"Acirc", 0xC2},   {"auml", 0xE4},    {"Auml", 0xC4},
        {"aacute", 0xE1},  {"icirc", 0xEE},   {"Icirc", 0xCE},   {"iuml", 0xEF},
        {"Iuml", 0xCF},    {"iacute", 0xED},  {"ocirc", 0xF4},   {"Ocirc", 0xD4},
        {"ouml", 0xF6},    {"Ouml", 0xD6},    {"oacute", 0xF3},  {"ugrave", 0xF9},
        {"Ugrave", 0xD9},  {"ucirc", 0xFB},   {"Ucirc", 0xDB},   {"uuml", 0xFC},
        {"Uuml", 0xDC},    {"uacute", 0xFA},  {"ccedil", 0xE7},  {"Ccedil", 0xC7},
        {"ntilde", 0xF1},  {"Ntilde", 0xD1},  {"oelig", 0x153},  {"OElig", 0x152},
        {"aelig", 0xE6},   {"AElig", 0xC6},   {"laquo", 0xAB},   {"raquo", 0xBB},
        {"deg", 0xB0},     {"euro", 0x20AC},  {"rsquo", 0x2019}, {"lsquo", 0x2018},
        {"ndash", 0x2013}, {"mdash", 0x2014}, {"bull", 0x2022},  {"hellip", 0x2026},
        {"copy", 0xA9},    {"reg", 0xAE},     {"yuml", 0xFF},    {"szlig", 0xDF}};
    // Names are case-sensitive, since "eacute" and "Eacute" are two letters.
    for (const auto &[nom, c] : table) h.insert(QString::fromLatin1(nom), QChar(c));
    return h;
  }();
  QString r;
  r.reserve(texte.size());
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte.at(i);
    if (c == u'&') {
      // An entity is short: its ";" is looked for within the next ten characters only.
      const qsizetype pointVirgule = QStringView(texte).mid(i + 1, 10).indexOf(u';');
      const qsizetype fin = pointVirgule < 0 ? -1 : i + 1 + pointVirgule;
      // Refuses "&;", which has no name between its marks.
      if (fin > i + 1 && fin - i <= 10) {
        const QString nom = texte.mid(i + 1, fin - i - 1);
        bool ok = false;
        uint code = 0;
        if (nom.startsWith(u'#')) {
          code = nom.startsWith(QLatin1String("#x"), Qt::CaseInsensitive)
                     ? nom.mid(2).toUInt(&ok, 16)
                     : nom.mid(1).toUInt(&ok);
          // Zero and values beyond the last Unicode code point are not decoded. The others go
          // through UCS-4 because a code above 0xFFFF takes two QChars.
          if (ok && code > 0 && code < 0x110000) {
            r += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
            // Moves to the semicolon, which the loop then steps over. Decoded characters are not
            // read again: "&amp;lt;" gives "&lt;", not "<".
            i = fin;
            continue;
          }
        } else if (const auto it = nommees.constFind(nom); it != nommees.constEnd()) {
          r += *it;
          i = fin;
          continue;
        }
      }
    }
    r += c;
  }
  // UTF-8 read as Windows-1252 or Latin-1: "Ã©" for "é".
  if (r.contains(QChar(0xC3)) || r.contains(QChar(0xC2))) {
    // The repair needs each character to fit in one byte; a single one above 0xFF would be lost in
    // toLatin1, so the text is then left alone.
    bool latin = true;
    for (const QChar c : r)
      if (c.unicode() > 0xFF) {
        latin = false;
        break;
      }
    if (latin) {
      const QByteArray octets = r.toLatin1();
      const QString essai = QString::fromUtf8(octets);
      // The repair is all or nothing. A correctly read "é" is the lone byte 0xE9, which is invalid
      // UTF-8 before a plain letter: it yields a replacement character and the text stays as it
      // was.
      if (!essai.contains(QChar::ReplacementCharacter)) r = essai;
    }
  }
  return r;
}

// Repairs each part between blanks and hyphens on its own and keeps the separators. A part found
// in the table takes the table's capitals too, so "lea" becomes "Léa"; other parts keep their
// spelling.
QString ReparerAccentsPrenom(const QString &prenom) {
  // Only names whose spelling without the accent is not itself in use.
  static const QHash<QString, QString> reparations = [] {
    QHash<QString, QString> h;
    const std::pair<const char *, const char *> table[] = {{"chloe", "Chloé"},
                                                           {"zoe", "Zoé"},
                                                           {"lea", "Léa"},
                                                           {"leane", "Léane"},
                                                           {"leana", "Léana"},
                                                           {"joel", "Joël"},
                                                           {"joelle", "Joëlle"},
                                                           {"noel", "Noël"},
                                                           {"noelle", "Noëlle"},
                                                           {"leo", "Léo"},
                                                           {"leon", "Léon"},
                                                           {"leonie", "Léonie"},
                                                           {"leonard", "Léonard"},
                                                           {"leonce", "Léonce"},
                                                           {"leopold", "Léopold"},
                                                           {"leonore", "Léonore"},
                                                           {"theo", "Théo"},
                                                           {"theodore", "Théodore"},
                                                           {"theophile", "Théophile"},
                                                           {"cleo", "Cléo"},
                                                           {"raphael", "Raphaël"},
                                                           {"raphaelle", "Raphaëlle"},
                                                           {"gael", "Gaël"},
                                                           {"gaelle", "Gaëlle"},
                                                           {"mael", "Maël"},
                                                           {"maelle", "Maëlle"},
                                                           {"maelys", "Maëlys"},
                                                           {"ismael", "Ismaël"},
                                                           {"nathanael", "Nathanaël"},
                                                           {"anael", "Anaël"},
                                                           {"anaelle", "Anaëlle"},
                                                           {"azelie", "Azélie"},
                                                           {"cleophee", "Cléophée"}};
    for (const auto &[de, vers] : table) h.insert(QString::fromLatin1(de), QString::fromUtf8(vers));
    return h;
  }();
  QString r;
  QString mot;
  auto vider = [&] {
    if (mot.isEmpty()) return;
    const auto it = reparations.constFind(min(mot));
    // The table holds plain letters only: a word written with an accent never matches.
    r += it != reparations.constEnd() ? *it : mot;
    mot.clear();
  };
  for (const QChar c : prenom) {
    if (c == u' ' || c == u'-') {
      vider();
      r += c;
    } else {
      mot += c;
    }
  }
  // The last part has no separator after it and would be lost without this call.
  vider();
  return r;
}

}  // namespace Identite

using namespace Identite;

// Refuses by successive tests and accepts what is left. Only the part before the first hyphen is
// judged: "JEAN-PIERRE" is tested as "JEAN".
bool EstMotNom(const QString &motDonne) {
  QString mot = maj(motDonne);
  const qsizetype tiret = mot.indexOf(u'-');
  if (tiret >= 0) mot = mot.left(tiret);
  if (mot == QLatin1String("IDF") || mot.size() < 2 || mot == QLatin1String("AND")) return false;
  if (N(mot) != 0) return false;
  // A word with none of these vowels, such as "DRH", is taken for an abbreviation.
  static const QString voyelles = QStringLiteral("EAÉOIUY");
  bool voyelle = false;
  for (const QChar c : voyelles) voyelle = voyelle || mot.contains(c);
  if (!voyelle) return false;
  static const QString interdits = QStringLiteral(".,/;21:&@)0");
  for (const QChar c : interdits)
    if (mot.contains(c)) return false;
  if (mot.size() <= 2) return false;
  static const QString rejetsPartiels = QStringLiteral(
      " DEPUIS JOBINGENIEUR PROFIL CV ACCUEIL PAGE WORK IDF PRENOM NOM COMPETENCES EXPERIENCE "
      "PROFESSIONNELLE PARCOURS RESUME PERSONAL EDUCATION ACCOUNT NOMBRE INGÉNIEUR CVTHEQUE "
      "CIVIL ENGINEER CONSULTANT FORMATEUR ");
  // The list is searched for the word as a fragment, so pieces of its entries are refused too:
  // "COMPETENCE" falls with "COMPETENCES".
  if (rejetsPartiels.contains(mot)) return false;
  static const QString rejetsEntiers = QStringLiteral(
      " CONTACT VITAE CURRICULUM TELEPHONE FAMILLE TECHNICIEN INGENIEUR CELIBATAIRE MARIEE TEL "
      "MOBILE UTILISATEUR SOCIETE SOCIÉTÉ COM ENGINEERING IMG GESTION SYSTEME MADAME MONSIEUR ");
  // The blanks on both sides force a whole-word match. Without them "MARIE" would be refused as a
  // piece of "MARIEE".
  if (rejetsEntiers.contains(u' ' + mot + u' ')) return false;
  return !EstTitreSection(mot, 0);
}

bool EstArticle(const QString &mot) {
  if (mot.size() != 2) return false;
  const QString m = maj(mot);
  return m == QLatin1String("DE") || m == QLatin1String("LE") || m == QLatin1String("EL");
}

bool EstMotVoie(const QString &mot) {
  static const QString voies = QStringLiteral(
      " RUE CITE RUELLE AVENUE QUAI ZA ZAC ZI AV R PARC RESIDENCE IMPASSE BOULEVARD SQUARE BD "
      "BLV BVD BLD BV BAT ALLEE ESPLANADE PLACE BP ROUTE TSA CHEMIN LOT RN ALL ALLE COURS BIS "
      "TER JARDINS JARDIN CORNICHE PASSAGE GALERIE VILLA BLOC ");
  // The surrounding blanks allow whole words only: "RUE" matches, "RU" does not.
  return voies.contains(u' ' + TraitementChaines::NormaliserChaine(mot) + u' ');
}

QString ExtraireLigneAdresse(const QString &ligne) {
  if (ligne.indexOf(u' ') <= 0 || ligne.size() >= 40) return {};
  QString l = ligne;
  l.remove(QStringLiteral("ADRESSE"));
  // "PLACE" is a street word, so this phrase would pass for an address if it stayed.
  l.remove(QStringLiteral("MISE EN PLACE"));
  l = sansBlancs(l);
  // Nothing left but the removed words: no street to look at.
  if (l.isEmpty()) return {};
  const QStringList m = mots(l);
  // "PLACE OF BIRTH" also starts with a street word; the flag blocks both ways of accepting the
  // line.
  const bool naissance = l.contains(QLatin1String("BIRTH"));
  bool accepte = false;
  // The street word may come third, as in "12 BIS RUE HAUTE". "DRIVE" may stand anywhere, but then
  // the line must begin with a number.
  if (m.size() >= 3 && l.size() > 7 && !naissance)
    accepte = EstMotVoie(m.at(0)) || EstMotVoie(m.at(1)) || EstMotVoie(m.at(2)) ||
              (l.contains(QLatin1String("DRIVE")) && N(m.at(0)) > 0);
  // A line that opens with the street word needs no minimum length: "RUE HAUTE" is enough.
  if (EstMotVoie(m.at(0)) && !naissance) accepte = true;
  return accepte ? l : QString();
}

namespace {
// "64000 PAU", "40100 DAX": a five-digit code and a town of two or three letters make a
// line too short for the length test, yet read as nothing else.
bool codeEtVilleCourte(const QString &ligne) {
  // The length test makes the fixed positions below readable and leaves at least two characters
  // for the town.
  if (ligne.size() < 8 || ligne.at(5) != u' ') return false;
  for (int k = 0; k < 5; ++k)
    if (!ligne.at(k).isDigit()) return false;
  for (qsizetype k = 6; k < ligne.size(); ++k)
    if (!ligne.at(k).isLetter()) return false;
  return true;
}
}  // namespace

QString ExtraireCPVille(const QString &ligneDonnee) {
  QString ligne = ligneDonnee;
  if (ligne.size() <= 9 && !codeEtVilleCourte(ligne)) return {};
  // Puts a code written last in front: "PARIS 75008" becomes "75008 PARIS". The floor of 2050
  // keeps a closing year such as 2019 from being taken for a code.
  if (N(ligne.right(5)) > 2050 && N(ligne) == 0)
    ligne = sansBlancs(ligne.right(5) + u' ' + ligne.left(ligne.size() - 6));
  const QStringList m = mots(ligne);
  // A single word cannot hold both code and town, and the tests below read the second word.
  if (m.size() == 1) return {};
  const double n = N(ligne);
  const int annee = Horloge::aujourdhui().year();
  // Numbers within 40 of the current year are taken for years: in 2020, that refuses 1980 to 2060.
  // A second word made of figures points to a longer number rather than a town.
  if (n > 1100 && n < 99999 && std::abs(n - annee) > 40 && !EstNumeroTel(m.at(1)) &&
      ligne.size() < 38)
    return ligne;
  // A code split after the department, "75 008 PARIS": two figures, three figures, then a word
  // that is no number. The line is returned with its inner blank.
  if (m.at(0).size() == 2 && N(m.at(0)) > 0 && EstNumeroTel(m.at(1)) && m.at(1).size() == 3 &&
      m.size() > 2 && !EstNumeroTel(m.at(2)) && ligne.size() < 38)
    return ligne;
  return {};
}

QString ExtraireTelephone(const QString &ligneDonnee, const QString &pays, const QString &cp) {
  QString ligne = ligneDonnee;
  const double fin = N(ligne.right(4));
  // A line ending in a year from 1951 to the current one is taken for a date.
  if (fin > 1950 && fin <= Horloge::aujourdhui().year()) return {};
  // Done before the tests below, so that "12-05-2003" shows the " 200" they look for and
  // "06-12-34-56-78" splits into groups.
  ligne.replace(u'-', u' ');
  // Only a FAX label near the start refuses the line; one from the eleventh character on may
  // follow a phone number.
  const qsizetype fax = ligne.indexOf(QLatin1String("FAX"));
  if ((fax >= 0 && fax < 10) || ligne.contains(QLatin1String(" 200")) ||
      ligne.contains(QLatin1String(" 199")))
    return {};
  const qsizetype barre = ligne.indexOf(u'/');
  // Of two numbers separated by a slash, only the first is kept.
  if (barre >= 0) ligne = ligne.left(barre);
  // Longer labels go before the shorter ones they contain: removing "MOB" first would leave "ILE"
  // of "MOBILE".
  for (const char *mot :
       {"TELEPHONE", "TEL", "PHONE", "CEL", "MOBILE", "MOB", "FIXE", "HOME", "PORTABLE"})
    ligne.remove(QLatin1String(mot));
  ligne = sansBlancs(ligne);
  const QStringList m = mots(ligne);
  QString reponse;
  if (m.size() < 4) {
    QString colle = ligne;
    colle.remove(u' ');
    // The glued figures serve only for this size test, which discards short numbers; the line
    // itself, blanks included, goes to the normaliser.
    if (N(TraitementChaines::NormaliserChaine(colle)) > 100000)
      reponse = ModTelephone::NormaliserTelephoneLigne(ligne, 0, pays, cp);
  } else {
    const bool groupes = EstNumeroTel(m.at(0)) && EstNumeroTel(m.at(1)) && EstNumeroTel(m.at(2)) &&
                         EstNumeroTel(m.at(3));
    // "12 05 1987 10" is four groups of figures but opens with a day, a month and a year.
    const bool date = N(m.at(0)) < 32 && N(m.at(1)) < 13 && N(m.at(2)) > 1920;
    if (groupes && !date) {
      reponse = ligne;
      reponse.remove(QStringLiteral("RIEN"));
      // Ten figures in pairs take 14 characters, so only a longer line can carry text after such a
      // number: "06 12 34 56 78 PARIS" is cut at the P, then trimmed.
      if (reponse.size() > 15) {
        // Text after the number, from the 10th character on, is cut off.
        qsizetype coupe = reponse.size();
        for (qsizetype k = 9; k < reponse.size(); ++k) {
          const QChar c = reponse.at(k);
          if (c != u' ' && c.unicode() > u'9') {
            coupe = k;
            break;
          }
        }
        reponse = sansBlancs(reponse.left(coupe));
      }
    }
  }
  // At most 20 characters, and empty when no test accepted the line. Numbers in four groups or
  // more come back as written, without the normaliser.
  return reponse.left(20);
}

// Tests the characters only, not the length: "75" passes, which lets ExtraireCPVille use it to
// tell figures from words. An empty word fails.
bool EstNumeroTel(const QString &texte) {
  if (texte.isEmpty()) return false;
  for (const QChar c : texte)
    if (c != u'+' && (c < u'0' || c > u'9')) return false;
  return true;
}

}  // namespace ModTamsrow
