#include "common/chaines.h"
#include "common/horloge.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/modtamsrow.h"
#include "cvanalysis/outilstexte.h"

namespace ModTamsrow {

using namespace Interne;

namespace {

// Digits, ASCII letters, ; < = > ? @ [ \ ] ^ _ ` . and -: what an address is made of.
bool caractereAdresse(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'z' && u != u':') || u == u'.' || u == u'-' || u == u'_';
}

bool caractereLocal(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
         u == u'.' || u == u'_' || u == u'-' || u == u'+' || u == u'%';
}

bool caractereDomaine(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
         u == u'-';
}

// The marker word at `i` ("at", "arobase", "dot", "point"...), lower case, and its end.
QString motMarqueur(const QString &t, qsizetype i, qsizetype &fin) {
  qsizetype f = i;
  while (f < t.size() && f - i <= 8 && t.at(f).isLetter()) ++f;
  if (f < t.size() && t.at(f).isLetter()) return {};
  fin = f;
  return t.mid(i, f - i).toLower();
}

// '@' or '.' for a marker word, 0 otherwise.
char16_t signeDuMarqueur(const QString &mot) {
  if (mot == QLatin1String("at") || mot == QLatin1String("arobase") ||
      mot == QLatin1String("arobas"))
    return u'@';
  if (mot == QLatin1String("dot") || mot == QLatin1String("point")) return u'.';
  return 0;
}

// The closing bracket of an opening one, 0 for any other character.
char16_t fermante(QChar c) {
  switch (c.unicode()) {
    case u'[':
      return u']';
    case u'(':
      return u')';
    case u'{':
      return u'}';
    case u'<':
      return u'>';
    default:
      return 0;
  }
}

// A marker written at `p` between two pieces of an address, blanks around it included:
// "[at]", "(dot)", " at ", " point "... Gives its sign ('@' or '.') and where the next piece
// starts, or 0 when there is none. A bare word needs a blank on each side.
char16_t marqueurA(const QString &t, qsizetype p, qsizetype &suite) {
  qsizetype q = p;
  while (q < t.size() && t.at(q) == u' ') ++q;
  if (q >= t.size()) return 0;
  char16_t signe = 0;
  qsizetype f = q;
  if (const char16_t ferme = fermante(t.at(q))) {
    qsizetype m = q + 1;
    while (m < t.size() && t.at(m) == u' ') ++m;
    if (m < t.size() && t.at(m) == u'@') {
      signe = u'@';
      f = m + 1;
    } else {
      signe = signeDuMarqueur(motMarqueur(t, m, f));
    }
    while (f < t.size() && t.at(f) == u' ') ++f;
    if (!signe || f >= t.size() || t.at(f) != QChar(ferme)) return 0;
    ++f;
  } else {
    if (q == p) return 0;  // a bare word needs the blank before it
    signe = signeDuMarqueur(motMarqueur(t, q, f));
    if (!signe || f >= t.size() || t.at(f) != u' ') return 0;
  }
  while (f < t.size() && t.at(f) == u' ') ++f;
  if (f >= t.size() || !caractereDomaine(t.at(f))) return 0;
  suite = f;
  return signe;
}

// The domain written from `i`, its parts joined by dots or by markers ("exemple.fr",
// "exemple dot fr", "example(dot)org"), when it has two parts or more and its last part is
// two letters or more: its end, and the domain as it must be written in `domaine`; -1 when
// there is none.
qsizetype finDomaine(const QString &t, qsizetype i, QString &domaine) {
  domaine.clear();
  QString lu;
  qsizetype p = i;
  int parties = 0;
  qsizetype fin = -1;
  for (;;) {
    const qsizetype d = p;
    while (p < t.size() && caractereDomaine(t.at(p))) ++p;
    if (p == d || p - d > 63) break;
    const QStringView partie = QStringView(t).mid(d, p - d);
    lu += partie;
    ++parties;
    bool lettres = partie.size() >= 2;
    for (const QChar c : partie) lettres = lettres && c.isLetter();
    if (parties >= 2 && lettres) {
      fin = p;
      domaine = lu;
    }
    if (p + 1 < t.size() && t.at(p) == u'.' && caractereDomaine(t.at(p + 1))) {
      lu += u'.';
      ++p;
      continue;
    }
    qsizetype suite = 0;
    if (marqueurA(t, p, suite) == u'.') {
      lu += u'.';
      p = suite;
      continue;
    }
    break;
  }
  return fin;
}

}  // namespace

namespace Identite {

QString RetablirColonnes(const QString &texte) {
  static const QString kFin = QStringLiteral("\r\n");
  static const QString kEcart = QStringLiteral("   ");
  // A gap of exactly two blanks between two signs of a line (not after a full stop, where
  // typists put two), its position or -1 from `depuis`.
  const auto ecartSerre = [](const QString &l, qsizetype depuis) -> qsizetype {
    for (qsizetype i = std::max<qsizetype>(depuis, 1); i + 2 < l.size(); ++i) {
      if (l.at(i) != u' ' || l.at(i + 1) != u' ') continue;
      const QChar avant = l.at(i - 1), apres = l.at(i + 2);
      if (avant != u' ' && avant != u'.' && avant != u'!' && avant != u'?' && apres != u' ')
        return i;
      while (i + 1 < l.size() && l.at(i + 1) == u' ') ++i;
    }
    return -1;
  };
  // The rest of a line cut by a wide gap: it opens with a blank, then a sign that is no
  // bullet's dash.
  const auto suite = [](const QString &l) {
    qsizetype i = 0;
    while (i < l.size() && l.at(i) == u' ') ++i;
    return i > 0 && i < l.size() && l.at(i) != u'-' && l.at(i) != QChar(0x2013) &&
           l.at(i) != QChar(0x2022);
  };
  const auto coupee = [](const QString &l) {
    return !l.isEmpty() && l.at(0) != u' ' && l.at(0) != u'\t';
  };
  // One look at the text first: most have neither shape.
  if (!texte.contains(QLatin1String("  ")) && !texte.contains(QLatin1String("\r\n "))) return texte;
  QStringList lignes = texte.split(kFin);
  int serrees = 0, coupees = 0;
  for (qsizetype i = 0; i < lignes.size(); ++i) {
    if (ecartSerre(lignes.at(i), 0) >= 0) ++serrees;
    if (i > 0 && suite(lignes.at(i)) && coupee(lignes.at(i - 1))) ++coupees;
  }
  if (serrees < 3 && coupees < 2) return texte;
  if (coupees >= 2) {
    QStringList jointes;
    jointes.reserve(lignes.size());
    for (qsizetype i = 0; i < lignes.size(); ++i) {
      if (i + 1 < lignes.size() && coupee(lignes.at(i)) && suite(lignes.at(i + 1))) {
        jointes << lignes.at(i) + kEcart + lignes.at(i + 1).trimmed();
        ++i;
      } else {
        jointes << lignes.at(i);
      }
    }
    lignes = jointes;
  }
  if (serrees >= 3) {
    // Each line copied once, a blank added at each squeezed gap: linear in its length.
    for (QString &l : lignes) {
      qsizetype i = ecartSerre(l, 0);
      if (i < 0) continue;
      QString large;
      large.reserve(l.size() + l.size() / 2);
      qsizetype copie = 0;
      for (; i >= 0; i = ecartSerre(l, i + 2)) {
        large += QStringView(l).mid(copie, i - copie);
        large += u' ';
        copie = i;
      }
      large += QStringView(l).mid(copie);
      l = large;
    }
  }
  return lignes.join(kFin);
}

QString RetablirEmails(const QString &t) {
  // Most texts hold no such marker: one look at each "at" word and at each at sign in
  // brackets ("[@]", "( @ )") settles it.
  bool marqueur = false;
  for (qsizetype i = 1; i + 1 < t.size() && !marqueur; ++i) {
    const QChar a = t.at(i);
    if (a == u'@') {
      qsizetype k = i - 1;
      while (k > 0 && t.at(k) == u' ') --k;
      marqueur = fermante(t.at(k)) != 0;
      continue;
    }
    if ((a != u'a' && a != u'A') || (t.at(i - 1) != u' ' && !fermante(t.at(i - 1)))) continue;
    qsizetype f = 0;
    marqueur = signeDuMarqueur(motMarqueur(t, i, f)) == u'@';
  }
  if (!marqueur) return t;
  QString r;
  r.reserve(t.size());
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t.at(i);
    // An at sign written as a word, right after a local part (no blank inside it) and before
    // a whole domain: the address is written back.
    if ((c == u' ' || fermante(c)) && !r.isEmpty() && caractereLocal(r.back()) &&
        r.back() != u'.') {
      qsizetype suite = 0;
      QString domaine;
      // The local part is the whole word before the marker ("Ingénieur at ..." is none).
      qsizetype k = r.size();
      while (k > 0 && caractereLocal(r.at(k - 1))) --k;
      if (marqueurA(t, i, suite) == u'@' && (k == 0 || !r.at(k - 1).isLetterOrNumber())) {
        const qsizetype fin = finDomaine(t, suite, domaine);
        if (fin > 0) {
          r += u'@';
          r += domaine;
          i = fin - 1;
          continue;
        }
      }
    }
    r += c;
  }
  return r;
}

}  // namespace Identite

QString ExtraireEmail(const QString &texte) {
  qsizetype pos = texte.indexOf(u'@');
  if (pos < 0) return QString();
  // "rendez-vous @ 10h": an at sign followed by a blank is not an address.
  if (pos + 1 < texte.size() && texte.at(pos + 1) == u' ') {
    const qsizetype suivant = texte.indexOf(u'@', pos + 1);
    if (suivant >= 0) pos = suivant;
  }
  for (;;) {
    QString r;
    for (qsizetype j = pos + 1; j < texte.size() && caractereAdresse(texte.at(j)); ++j)
      r += texte.at(j);
    for (qsizetype k = pos; k >= 0 && caractereAdresse(texte.at(k)); --k) {
      r.prepend(texte.at(k));
      if (k == 0) return r;
    }
    if (r.size() > 6) return r;
    const qsizetype suivant = texte.indexOf(u'@', pos + 1);
    if (suivant < 0) return r;
    pos = suivant;
  }
}

QString NettoyerTitreOffre(const QString &ligne) {
  QString reponse;
  // A short job-ad line carrying "H/F" after its first ten characters is a title.
  if (ligne.size() < 50 && majuscules(ligne).indexOf(QStringLiteral("H/F")) + 1 >= 11)
    reponse = ligne;

  QString coupee = ligne;
  if (coupee.contains(u'(')) coupee = coupee.left(coupee.indexOf(u'('));
  for (const char *mot : {" chez ", " pour "}) {
    const qsizetype p = minuscules(coupee).indexOf(QLatin1String(mot));
    if (p >= 0) coupee = coupee.left(p);
  }

  const QStringList mots = coupee.split(u' ');
  for (qsizetype k = 0; k < mots.size(); ++k) {
    if (!TraitementChaines::EstFonction(mots.at(k))) continue;
    QString titre = mots.at(k);
    if (k + 1 < mots.size()) titre += u' ' + mots.at(k + 1);
    if (k + 2 < mots.size()) titre += u' ' + mots.at(k + 2);
    if (k + 3 < mots.size() && mots.at(k + 3).size() > 3) titre += u' ' + mots.at(k + 3);
    return titre;
  }
  if (!TraitementChaines::EstFonction(coupee)) return reponse;

  const int annee = Horloge::aujourdhui().year();
  QString t = coupee;
  for (int a = annee - 10; a <= annee; ++a) {
    const qsizetype p = t.indexOf(QString::number(a));
    if (p >= 0) t = t.mid(p + 5);
  }
  for (const auto &[quoi, par] : {std::pair{"OFFRE D EMPLOI", ""},
                                  {" DETAIL ", " "},
                                  {" OFFRE ", " "},
                                  {" POSTE ", " "},
                                  {" H F ", " "},
                                  {" H/F ", " "}})
    t.replace(QLatin1String(quoi), QLatin1String(par));
  t = TraitementChaines::NomPropre(t);
  for (const auto &[quoi, par] : {std::pair{u" De ", u" de "},
                                  {u" Et ", u" et "},
                                  {u" D ", u" d'"},
                                  {u" L ", u" l'"},
                                  {u" A ", u" à "},
                                  {u" Trice ", u" "},
                                  {u" Ve ", u" "},
                                  {u"ee ", u"ée "},
                                  {u" Ere ", u" "}})
    t.replace(QString::fromUtf16(quoi), QString::fromUtf16(par));
  t.replace(QStringLiteral(" DIPLOME "), QStringLiteral(" "), Qt::CaseInsensitive);
  t = sansEspacesBords(t).left(100);
  for (int a = annee - 30; a <= annee; ++a) t.remove(u' ' + QString::number(a));
  return t;
}

namespace {

// How recent a career line is: 10000 for a current job ("depuis 2019", "2018 - à ce jour",
// "aujourd'hui", "present"...), else its latest year, 0 for a line with no date.
int recence(const QString &ligne) {
  const QString cle = u' ' + TraitementChaines::NormaliserChaine(ligne) + u' ';
  for (const char *marque : {" AUJOURD ", " AUJOURD HUI ", " A CE JOUR ", " PRESENT ",
                             " ACTUELLEMENT ", " ACTUEL ", " EN COURS ", " DEPUIS ", " NOW "})
    if (cle.contains(QLatin1String(marque))) return 10000;
  int annee = 0;
  for (qsizetype i = 0; i + 3 < ligne.size(); ++i) {
    if (!ligne.at(i).isDigit() || (i > 0 && ligne.at(i - 1).isDigit())) continue;
    qsizetype f = i;
    while (f < ligne.size() && ligne.at(f).isDigit()) ++f;
    if (f - i == 4) {
      const int a = ligne.mid(i, 4).toInt();
      if (a >= 1950 && a <= 2100) annee = std::max(annee, a);
    }
    i = f - 1;
  }
  return annee;
}

// A title read on a career line stops at the employer written after a comma.
QString sansEmployeur(QString titre) {
  const qsizetype virgule = titre.indexOf(u',');
  if (virgule > 0) titre.truncate(virgule);
  return sansEspacesBords(titre);
}

// A line that gives no title: a label of the identity block and its value ("Prénom :
// Baptiste"), an e-mail address, a first name and a surname alone ("Hélène VASSEUR",
// "PERRIN Julien"), whose words may end as jobs do, or a sentence.
bool ligneIdentite(const QString &ligne) {
  const QString cle = TraitementChaines::NormaliserChaine(ligne.left(40));
  static const char *const libelles[] = {
      "NOM ",    "PRENOM ", "ADRESSE ",  "TEL ",      "TELEPHONE ", "PORTABLE ", "MOBILE ",
      "E MAIL ", "EMAIL ",  "COURRIEL ", "CANDIDAT ", "CANDIDATE ", "CIVILITE "};
  if (ligne.left(25).contains(u':'))
    for (const char *l : libelles)
      if (cle.startsWith(QLatin1String(l))) return true;
  // An e-mail address spells the name too ("helene.vasseur@...").
  if (ligne.contains(u'@')) return true;
  const QStringList mots = ligne.split(u' ', Qt::SkipEmptyParts);
  // A sentence of a profile ("Comptable expérimentée, autonome et rigoureuse, ...") is no
  // title, though it starts with a job.
  if (mots.size() >= 6 && sansEspacesBords(ligne).endsWith(u'.')) return true;
  if (mots.size() < 2 || mots.size() > 4) return false;
  for (const QString &m : mots)
    if (!m.at(0).isLetter() || !m.at(0).isUpper()) return false;
  return TraitementChaines::EstPrenom(mots.at(0)) || TraitementChaines::EstPrenom(mots.at(1));
}

// A long line whose sentence goes on on the next line, as a PDF's narrow column cuts it
// ("Comptable expérimentée, autonome et rigoureuse, à l'aise avec les clôtures" /
// "mensuelles."): no title either.
bool phraseCoupee(const QStringList &lignes, qsizetype i) {
  if (i + 1 >= lignes.size() || lignes.at(i).split(u' ', Qt::SkipEmptyParts).size() < 6)
    return false;
  const QString suite = sansEspacesBords(lignes.at(i + 1));
  return !suite.isEmpty() && suite.at(0).isLower();
}

}  // namespace

QString TitreDuCV(const QStringList &lignes) {
  // Lines past these are training, skills and hobbies: no title of the head or the career.
  constexpr qsizetype kLignesLues = 200;
  const qsizetype fin = std::min(lignes.size(), kLignesLues);
  qsizetype premiere = 0;
  QString titre;
  for (; premiere < fin && titre.isEmpty(); ++premiere)
    if (!ligneIdentite(lignes.at(premiere)) && !phraseCoupee(lignes, premiere))
      titre = NettoyerTitreOffre(lignes.at(premiere));
  if (titre.isEmpty()) {
    // As before: the first title of the whole text.
    for (qsizetype i = fin; i < lignes.size() && titre.isEmpty(); ++i)
      titre = NettoyerTitreOffre(lignes.at(i));
    return titre;
  }
  --premiere;
  int meilleure = recence(lignes.at(premiere));
  // A title under the name keeps its place; one from the career may be an older job.
  if (meilleure == 0) return titre;
  titre = sansEmployeur(titre);
  for (qsizetype i = premiere + 1; i < fin; ++i) {
    const int r = recence(lignes.at(i));
    if (r <= meilleure) continue;
    const QString t = NettoyerTitreOffre(lignes.at(i));
    if (t.isEmpty()) continue;
    titre = sansEmployeur(t);
    meilleure = r;
  }
  return titre;
}

}  // namespace ModTamsrow
