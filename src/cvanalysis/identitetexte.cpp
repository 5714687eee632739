// The steps every CV text goes through before the identity is read from it, whatever
// document reader gave it: characters made plain, values cut across lines joined again,
// nicknames between a first name and a surname left out, labels and values that a table
// parts put back together; and the grammar and the choice of e-mail addresses.
#include <QSet>

#include "common/chaines.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/identiteinterne.h"
#include "cvanalysis/identitelecture.h"

namespace ModTamsrow::Identite {

namespace {

bool finDeLigne(QChar c) {
  return c == u'\r' || c == u'\n';
}

// Bytes of UTF-8 read as Windows-1252 ("Ã©", "Ã\u00A0"): the second character is left as it
// is, for DecoderTexte to read the pair back.
bool suiteDeMalDecode(const QString &t, qsizetype i) {
  if (i == 0) return false;
  const char16_t avant = t.at(i - 1).unicode();
  const char16_t u = t.at(i).unicode();
  return (avant == 0xC2 || avant == 0xC3) && u >= 0x80 && u <= 0xBF;
}

bool compatibilite(QChar::Decomposition d) {
  return d != QChar::NoDecomposition && d != QChar::Canonical;
}

// What a local part of an address is made of (the printable characters a mail address
// allows before its at sign, the slash and the bar aside, which part words in CV texts).
// Letters of any script are allowed too, as internationalised addresses have them.
bool caractereLocalEmail(QChar c) {
  const char16_t u = c.unicode();
  if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')) return true;
  if (u >= 0x80) return c.isLetter();
  return QStringView(u".!#$%&'*+=?^_`{}~-").contains(c);
}

bool caractereDomaineEmail(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
         u == u'-' || u == u'.';
}

// The blanks and tabs at the end of a line view taken off.
QStringView sansFin(QStringView l) {
  while (!l.isEmpty() && (l.back() == u' ' || l.back() == u'\t')) l.chop(1);
  return l;
}
QStringView sansDebut(QStringView l) {
  while (!l.isEmpty() && (l.front() == u' ' || l.front() == u'\t')) l = l.mid(1);
  return l;
}

// A tab or a gap of three blanks: the line holds columns side by side.
bool ecartDeColonnes(QStringView l) {
  return l.contains(u'\t') || l.contains(QLatin1String("   "));
}

QStringView dernierMot(QStringView l) {
  const qsizetype b = l.lastIndexOf(u' ');
  return b < 0 ? l : l.mid(b + 1);
}
QStringView premierMot(QStringView l) {
  const qsizetype b = l.indexOf(u' ');
  return b < 0 ? l : l.left(b);
}

// Whether line `suite` goes on with what line `ligne` cut: a word cut at its hyphen
// ("Boulogne-" / "Billancourt", "FAURE-" / "DELAGE"), an address cut around its at sign or
// a dot ("melanie.perret@" / "exemple.fr", "anne-laure.vasseur" / "@exemple.fr").
bool coupureRejointe(QStringView ligne, QStringView suite) {
  const QStringView l = sansFin(ligne);
  const QStringView s = sansDebut(suite);
  if (l.size() < 2 || s.isEmpty()) return false;
  const QStringView fin = dernierMot(l);
  const QStringView debut = premierMot(s);
  // A handle ("X : @julie_roy") has nothing before its at sign: no address goes on with the
  // next line.
  if (fin.startsWith(u'@')) return false;
  if (fin.contains(u'@')) {
    const QStringView domaine = fin.mid(fin.indexOf(u'@') + 1);
    const QChar d = fin.back();
    return (d == u'@' || d == u'.' || d == u'-' || d == u'_' || !domaine.contains(u'.')) &&
           (s.front().isLetterOrNumber() || s.front() == u'.') && !debut.contains(u'@');
  }
  if (s.front() == u'@' && debut.size() > 4) {
    for (const QChar c : fin)
      if (!caractereLocalEmail(c)) return false;
    return true;
  }
  // An address alone in a narrow column, cut anywhere in its local part: two lines of one
  // word each, the first in small letters with a dot, a dash, an underscore or a figure
  // ("melanie.pe" / "rret@exemple.fr"); a surname in capitals over an address stays apart.
  if (!l.contains(u' ') && !s.contains(u' ') && debut.contains(u'@') && fin.size() > 1) {
    bool local = true, marque = false;
    int lettres = 0;  // a phone number alone on its line has none
    for (const QChar c : fin) {
      local = local && caractereLocalEmail(c) && !c.isUpper();
      marque = marque || c == u'.' || c == u'-' || c == u'_' || c.isDigit();
      lettres += c.isLetter();
    }
    if (local && marque && lettres >= 2 && s.front().isLetterOrNumber()) return true;
  }
  const QChar d = l.back();
  if ((d == u'.' || d == u'_') && debut.contains(u'@') && fin.size() > 1) {
    for (const QChar c : fin)
      if (!caractereLocalEmail(c)) return false;
    return s.front().isLetterOrNumber();
  }
  // A hyphen glued to a letter, on a line of one column, and a letter after it.
  return d == u'-' && l.at(l.size() - 2).isLetter() && s.front().isLetter() && !ecartDeColonnes(l);
}

// Whether line `suite` goes on with a phone number that line `ligne` cut after a few of its
// groups ("Tél. : 04 65 71 22 10 / 06 39 98" / "47 85"): the line ends with the start of a
// number that is no whole number, and the groups that open the next line make it one,
// ending where a group ends. The two are joined by a blank.
bool numeroCoupe(QStringView ligne, QStringView suite) {
  QStringView l = sansFin(ligne);
  const QStringView s = sansDebut(suite);
  // "06.39.98.": the separator after the last group written before the cut.
  if (l.size() > 1 && (l.back() == u'.' || l.back() == u'-') && l.at(l.size() - 2).isDigit())
    l.chop(1);
  if (l.isEmpty() || s.isEmpty() || !s.front().isDigit() || !l.back().isDigit()) return false;
  // The figures ending the line, with the blanks, dots and dashes between their groups.
  qsizetype d = l.size();
  int chiffres = 0;
  while (d > 0 && d > l.size() - 24) {
    const QChar c = l.at(d - 1);
    if (c.isDigit()) {
      ++chiffres;
    } else if (!((c == u' ' || c == u'.' || c == u'-') && d >= 2 && l.at(d - 2).isDigit())) {
      break;
    }
    --d;
  }
  if (d > 0 && l.at(d - 1) == u'+') --d;
  if (d > 0 && l.at(d - 1).isLetterOrNumber()) return false;
  const QStringView debut = l.mid(d);
  if (chiffres < 2 || chiffres > 8 || (debut.front() != u'0' && debut.front() != u'+'))
    return false;
  // Groups as a phone is written: two at least, none longer than four figures ("06200" is a
  // postcode).
  int groupes = 0, taille = 0;
  for (const QChar c : debut) {
    if (c.isDigit()) {
      if (++taille > 4) return false;
      if (taille == 1) ++groupes;
    } else {
      taille = 0;
    }
  }
  if (groupes < 2) return false;
  if (!Lecture::telephoneEnTete(debut).isEmpty()) return false;
  const QString joint = sansFin(ligne).mid(d).toString() + u' ' + s.left(24).toString();
  qsizetype longueur = 0;
  if (Lecture::telephoneEnTete(joint, &longueur).isEmpty() ||
      longueur <= joint.size() - s.left(24).size())
    return false;
  return longueur == joint.size() || !joint.at(longueur).isDigit();
}

// A lone-quoted nickname: one to three words of letters between quotes.
bool surnom(QStringView dedans) {
  const QStringView d = dedans.trimmed();
  if (d.size() < 2 || d.size() > 24) return false;
  int mots = 1;
  for (const QChar c : d) {
    if (c == u' ')
      ++mots;
    else if (!c.isLetter() && c != u'-' && c != u'.' && c != u'\'')
      return false;
  }
  return mots <= 3;
}

QChar guillemetFermant(QChar c) {
  switch (c.unicode()) {
    case 0x00AB:
      return QChar(0x00BB);
    case 0x201C:
      return QChar(0x201D);
    case 0x2018:
      return QChar(0x2019);
    case u'"':
      return u'"';
    case u'(':
      return u')';
    default:
      return QChar();
  }
}

// The word around position `i` going left (`gauche`) or right, after blanks.
QStringView motVoisin(const QString &l, qsizetype i, bool gauche) {
  if (gauche) {
    qsizetype f = i;
    while (f > 0 && l.at(f - 1) == u' ') --f;
    qsizetype d = f;
    while (d > 0 && l.at(d - 1) != u' ') --d;
    return QStringView(l).mid(d, f - d);
  }
  qsizetype d = i;
  while (d < l.size() && l.at(d) == u' ') ++d;
  qsizetype f = d;
  while (f < l.size() && l.at(f) != u' ') ++f;
  return QStringView(l).mid(d, f - d);
}

bool motCapitalise(QStringView m) {
  return m.size() > 1 && m.front().isLetter() && m.front().isUpper();
}

QString sansSurnom(const QString &ligne) {
  QString l = ligne;
  // "Jean-Pierre DUVAL dit Pierrot", "Marie ROY, dite Mimi": the name given after.
  for (const QLatin1StringView dit : {QLatin1StringView(" dit "), QLatin1StringView(" dite "),
                                      QLatin1StringView(", dit "), QLatin1StringView(", dite ")}) {
    const qsizetype p = l.indexOf(dit);
    if (p <= 0) continue;
    const QStringView apres = QStringView(l).mid(p + dit.size()).trimmed();
    if (surnom(apres) && motCapitalise(apres) && motCapitalise(motVoisin(l, p, true)))
      return l.left(p);
  }
  for (qsizetype i = 0; i < l.size(); ++i) {
    const QChar fermant = guillemetFermant(l.at(i));
    // The nickname stands apart, between blanks: "Nom(s)" is a label's plural.
    if (fermant.isNull() || i == 0 || l.at(i - 1) != u' ') continue;
    const qsizetype f = QStringView(l).mid(i + 1, 26).indexOf(fermant);
    if (f < 0) continue;
    const qsizetype fin = i + 1 + f;
    // "Marie-Claire (Claire)", "Anne-Laure (Laure)": one part of a compound first name in
    // brackets after it is the name in use, which stands for the whole.
    const QStringView dedans = QStringView(l).mid(i + 1, fin - i - 1).trimmed();
    const QStringView avant = motVoisin(l, i, true);
    if (fermant == u')' && avant.contains(u'-') && motCapitalise(dedans) &&
        !dedans.contains(u' ')) {
      bool partie = false;
      for (const QStringView p : avant.split(u'-'))
        partie = partie || Lecture::plier(p.toString()) == Lecture::plier(dedans.toString());
      if (partie) {
        const qsizetype debutAvant = avant.data() - l.constData();
        const QString usuel = dedans.toString();
        l.replace(debutAvant, fin + 1 - debutAvant, usuel);
        return l;
      }
    }
    if (!surnom(QStringView(l).mid(i + 1, fin - i - 1)) || !motCapitalise(motVoisin(l, i, true)) ||
        !motCapitalise(motVoisin(l, fin + 1, false)))
      continue;
    qsizetype apres = fin + 1;
    while (apres < l.size() && l.at(apres) == u' ') ++apres;
    l.remove(i, apres - i);
    return l;
  }
  return l;
}

// The lines of a text with the positions of their ends; `coupure` the length of each break.
struct LigneT {
  qsizetype debut, fin, coupure;
};

QList<LigneT> lignesDe(const QString &t) {
  QList<LigneT> r;
  qsizetype d = 0;
  while (d <= t.size()) {
    qsizetype f = d;
    while (f < t.size() && !finDeLigne(t.at(f))) ++f;
    qsizetype c = 0;
    if (f < t.size()) c = (t.at(f) == u'\r' && f + 1 < t.size() && t.at(f + 1) == u'\n') ? 2 : 1;
    r.append({d, f, c});
    if (c == 0) break;
    d = f + c;
  }
  return r;
}

// The cells of a row as a PDF or a table reader gives them: parted by tabs.
QStringList cellules(QStringView ligne) {
  QStringList r;
  for (const QStringView c : ligne.split(u'\t')) r << c.trimmed().toString();
  return r;
}

// A cell that holds a label of the candidate's identity alone; a heading ("Références",
// "Langues") or a label of figures is no such cell.
bool libelleDeCellule(const QString &cellule) {
  using Lecture::Libelle;
  const Libelle l = Lecture::libelleSeul(cellule);
  return l != Libelle::Aucun && l != Libelle::Autre && l != Libelle::Chiffres;
}

QString avecValeur(QString libelle, const QString &valeur) {
  libelle = sansBlancs(libelle);
  while (!libelle.isEmpty() && (libelle.back() == u':' || libelle.back() == u' ')) libelle.chop(1);
  return libelle + QStringLiteral(" : ") + valeur;
}

}  // namespace

QString TexteUniforme(const QString &texte) {
  const QString t = TraitementChaines::TexteCompose(texte);
  QString r;
  r.reserve(t.size());
  const qsizetype n = t.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = t.at(i);
    const char16_t u = c.unicode();
    if (u < 0x80) {
      if (u == u'\v' || u == u'\f')
        r += QLatin1String("\r\n");
      else
        r += c;
      continue;
    }
    if (suiteDeMalDecode(t, i)) {
      r += c;
      continue;
    }
    if (u == 0x00AD) {
      // A soft hyphen at a line's end: the word goes on on the next line.
      if (i + 1 < n && finDeLigne(t.at(i + 1))) {
        i += (t.at(i + 1) == u'\r' && i + 2 < n && t.at(i + 2) == u'\n') ? 2 : 1;
        while (i + 1 < n && t.at(i + 1) == u' ') ++i;
      }
      continue;
    }
    if (u == 0x2028 || u == 0x2029 || u == 0x0085) {
      r += QLatin1String("\r\n");
      continue;
    }
    if (u == 0x2010 || u == 0x2011 || u == 0x2212) {
      r += u'-';
      continue;
    }
    // Ordinal indicators stay: "Nº" is read as a label.
    if (u == 0x00BA || u == 0x00AA) {
      r += c;
      continue;
    }
    if (c.isHighSurrogate() && i + 1 < n && t.at(i + 1).isLowSurrogate()) {
      const char32_t code = QChar::surrogateToUcs4(c, t.at(i + 1));
      ++i;
      if (QChar::category(code) == QChar::Other_Format) continue;
      const QString s = QString::fromUcs4(&code, 1);
      r += compatibilite(QChar::decompositionTag(code))
               ? s.normalized(QString::NormalizationForm_KC)
               : s;
      continue;
    }
    const QChar::Category cat = c.category();
    if (cat == QChar::Other_Format) continue;
    if (cat == QChar::Separator_Space) {
      r += u' ';
      continue;
    }
    if (compatibilite(c.decompositionTag()))
      r += QString(c).normalized(QString::NormalizationForm_KC);
    else
      r += c;
  }
  return r;
}

// "melanie.perret@ exemple.fr": a blank that a reader put after the at sign of an address,
// in place of the line break that cut it, left out.
QString sansBlancApresArobase(const QString &t) {
  if (!t.contains(QLatin1String("@ "))) return t;
  QString r;
  r.reserve(t.size());
  for (qsizetype i = 0; i < t.size(); ++i) {
    r += t.at(i);
    if (t.at(i) != u'@' || i < 2 || i + 2 >= t.size() || t.at(i + 1) != u' ' ||
        !caractereLocalEmail(t.at(i - 1)) || !caractereLocalEmail(t.at(i - 2)))
      continue;
    qsizetype f = i + 2;
    while (f < t.size() && f - i < 80 && caractereDomaineEmail(t.at(f))) ++f;
    const QStringView domaine = QStringView(t).mid(i + 2, f - i - 2);
    const qsizetype point = domaine.lastIndexOf(u'.');
    if (point > 0 && point + 2 < domaine.size() && domaine.at(point + 1).isLetter() &&
        domaine.front().isLetterOrNumber())
      ++i;  // the blank
  }
  return r;
}

QString RejoindreCoupures(const QString &texte) {
  const QString t = sansBlancApresArobase(texte);
  const QList<LigneT> lignes = lignesDe(t);
  QString r;
  r.reserve(t.size());
  bool change = false;
  for (qsizetype k = 0; k < lignes.size(); ++k) {
    const qsizetype debutSortie = r.size();
    r += QStringView(t).mid(lignes.at(k).debut, lignes.at(k).fin - lignes.at(k).debut);
    while (lignes.at(k).coupure > 0 && k + 1 < lignes.size()) {
      const LigneT &s = lignes.at(k + 1);
      const QStringView suite = QStringView(t).mid(s.debut, s.fin - s.debut);
      // A line of hundreds of characters is no narrow column.
      const QStringView ecrit = QStringView(r).mid(debutSortie);
      const bool numero = r.size() - debutSortie <= 200 && numeroCoupe(ecrit, suite);
      if (r.size() - debutSortie > 200 || (!numero && !coupureRejointe(ecrit, suite))) break;
      while (r.size() > debutSortie && (r.back() == u' ' || r.back() == u'\t')) r.chop(1);
      if (numero) r += u' ';
      r += sansDebut(suite);
      change = true;
      ++k;
    }
    r += QStringView(t).mid(lignes.at(k).fin, lignes.at(k).coupure);
  }
  return change ? r : t;
}

QString OterSurnoms(const QString &t) {
  // Nicknames stand on the name line, in the head.
  const QList<LigneT> lignes = lignesDe(t);
  QString r;
  qsizetype copie = 0;  // what of t is already in r
  for (qsizetype k = 0; k < lignes.size() && k < 30; ++k) {
    const LigneT &l = lignes.at(k);
    const QStringView ligne = QStringView(t).mid(l.debut, l.fin - l.debut);
    if (ligne.size() > 80) continue;
    bool guillemet = ligne.contains(QLatin1String(" dit"));
    for (const QChar c : ligne) guillemet = guillemet || !guillemetFermant(c).isNull();
    if (!guillemet) continue;
    const QString sans = sansSurnom(ligne.toString());
    if (sans.size() == ligne.size()) continue;
    r += QStringView(t).mid(copie, l.debut - copie);
    r += sans;
    copie = l.fin;
  }
  if (copie == 0) return t;
  r += QStringView(t).mid(copie);
  return r;
}

QString NomDUsage(const QString &t) {
  const QList<LigneT> lignes = lignesDe(t);
  QString cleMail;
  for (const QChar c :
       Lecture::plier(ChoisirEmail(AdressesEmail(t.left(20000)), t).section(u'@', 0, 0)))
    if (c.isLetter()) cleMail += c;
  auto dansMail = [&](QStringView mot) {
    QString m;
    for (const QChar c : Lecture::plier(mot.toString()))
      if (c.isLetter()) m += c;
    return m.size() >= 3 && cleMail.contains(m);
  };
  QString r;
  qsizetype copie = 0;  // what of t is already in r
  for (qsizetype k = 0; k < lignes.size() && k < 30; ++k) {
    const LigneT &l = lignes.at(k);
    if (l.fin - l.debut > 80) continue;
    const QString ligne = t.mid(l.debut, l.fin - l.debut);
    const QStringList mots = ligne.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i + 1 < mots.size(); ++i) {
      QString m = Lecture::plier(mots.at(i));
      m.remove(u'.');
      const bool epouse = m == QLatin1String("EPOUSE") || m == QLatin1String("EP") ||
                          m == QLatin1String("EPSE") || m == QLatin1String("EPX");
      const bool nee = m == QLatin1String("NEE") || m == QLatin1String("NE");
      if (!epouse && !nee) continue;
      const QString &avant = mots.at(i - 1), &apres = mots.at(i + 1);
      if (!avant.at(0).isUpper() || !apres.at(0).isUpper() || avant.size() < 2 || apres.size() < 2)
        break;
      // "MARCHAND épouse LECLERC": the name in use is after the word; "BERGER née COLIN":
      // before it. The e-mail address may say the other one is in use.
      const QString &usage = epouse ? apres : avant;
      const QString &naissance = epouse ? avant : apres;
      const QString garde = dansMail(naissance) && !dansMail(usage) ? naissance : usage;
      QStringList nouveaux = mots.mid(0, i - 1);
      nouveaux << garde << mots.mid(i + 2);
      r += QStringView(t).mid(copie, l.debut - copie);
      r += nouveaux.join(u' ');
      copie = l.fin;
      break;
    }
  }
  if (copie == 0) return t;
  r += QStringView(t).mid(copie);
  return r;
}

QString RapprocherCellules(const QString &t) {
  const QList<LigneT> lignes = lignesDe(t);
  // The head is where a table of fields stands.
  const qsizetype n = std::min<qsizetype>(lignes.size(), 120);
  auto texteLigne = [&](qsizetype k) {
    return QStringView(t).mid(lignes.at(k).debut, lignes.at(k).fin - lignes.at(k).debut);
  };
  auto libelleLigne = [&](qsizetype k) {
    const QStringView v = texteLigne(k).trimmed();
    return !v.isEmpty() && !v.contains(u'\t') && libelleDeCellule(v.toString());
  };
  QStringList sortie;  // the new lines of the head
  bool change = false;
  qsizetype k = 0;
  while (k < n) {
    const QStringView v = texteLigne(k);
    // A row of labels each followed by its value ("Nom<tab>RIVIÈRE", "Nom<tab>X<tab>Prénom
    // <tab>Y"), as a PDF reader gives a table of two columns.
    if (v.contains(u'\t')) {
      const QStringList a = cellules(v);
      bool paires = a.size() % 2 == 0;
      for (qsizetype c = 0; c + 1 < a.size() && paires; c += 2)
        paires =
            libelleDeCellule(a.at(c)) && !a.at(c + 1).isEmpty() && !libelleDeCellule(a.at(c + 1));
      if (paires) {
        for (qsizetype c = 0; c + 1 < a.size(); c += 2) sortie << avecValeur(a.at(c), a.at(c + 1));
        change = true;
        ++k;
        continue;
      }
    }
    // A postcode alone in its cell and the town in the next ("87000<tab>Limoges"): one
    // value that a wide gap parted.
    if (v.contains(u'\t')) {
      QStringList a = cellules(v);
      const QString &cp = a.first();
      bool code = (cp.size() == 4 || cp.size() == 5) && a.size() >= 2 && !a.at(1).isEmpty() &&
                  a.at(1).front().isUpper() && a.at(1).split(u' ').size() <= 4 &&
                  !Lecture::estTitre(a.at(1));
      for (const QChar c : cp) code = code && c.isDigit();
      if (code) {
        a[1] = cp + u' ' + a.at(1);
        a.removeFirst();
        sortie << a.join(u'\t');
        change = true;
        ++k;
        continue;
      }
    }
    // A row of labels, then the row of their values, parted by tabs (the labels' row may
    // have lost its tabs: "Né le E-mail" over "03/11/1987<tab>florian@...").
    if (v.contains(u'\t') || k + 1 < n) {
      QStringList a = cellules(v);
      if (a.size() == 1) a = Lecture::libellesSeuls(v.toString());
      const QStringList b = k + 1 < n ? cellules(texteLigne(k + 1)) : QStringList();
      bool libelles = a.size() >= 2 && a.size() == b.size();
      for (qsizetype c = 0; c < a.size() && libelles; ++c)
        libelles = libelleDeCellule(a.at(c)) && !b.at(c).isEmpty() && !libelleDeCellule(b.at(c));
      if (libelles) {
        for (qsizetype c = 0; c < a.size(); ++c) sortie << avecValeur(a.at(c), b.at(c));
        change = true;
        k += 2;
        continue;
      }
    }
    // Labels alone on their lines, then as many values in the same order (a table read
    // column by column), or one label and its value on the next line (one cell a line).
    qsizetype m = 0;
    while (k + m < n && libelleLigne(k + m)) ++m;
    if (m > 0) {
      qsizetype valeurs = 0;
      while (valeurs < m && k + m + valeurs < n) {
        const QStringView w = texteLigne(k + m + valeurs).trimmed();
        if (w.isEmpty() || libelleLigne(k + m + valeurs)) break;
        ++valeurs;
      }
      if (m == 1 && valeurs == 1) {
        sortie << avecValeur(texteLigne(k).toString(), texteLigne(k + 1).trimmed().toString());
        change = true;
        k += 2;
        continue;
      }
      if (m >= 2 && valeurs == m) {
        for (qsizetype c = 0; c < m; ++c)
          sortie << avecValeur(texteLigne(k + c).toString(),
                               texteLigne(k + m + c).trimmed().toString());
        change = true;
        k += 2 * m;
        continue;
      }
      for (qsizetype c = 0; c < m; ++c) sortie << texteLigne(k + c).toString();
      k += m;
      continue;
    }
    sortie << v.toString();
    ++k;
  }
  if (!change) return t;
  QString r = sortie.join(QStringLiteral("\r\n"));
  if (n < lignes.size()) {
    r += QStringLiteral("\r\n");
    r += QStringView(t).mid(lignes.at(n).debut);
  }
  return r;
}

QStringList AdressesEmail(const QString &t) {
  QStringList r;
  const qsizetype n = t.size();
  for (qsizetype i = 1; i + 3 < n; ++i) {
    if (t.at(i) != u'@') continue;
    qsizetype d = i;
    while (d > 0 && i - d < 64 && caractereLocalEmail(t.at(d - 1))) --d;
    // An address starts with a letter or a figure ("*jean@", "'jean@" are a bullet, a quote).
    while (d < i && !t.at(d).isLetterOrNumber()) ++d;
    if (d == i) continue;
    const QStringView local = QStringView(t).mid(d, i - d);
    if (local.back() == u'.' || local.contains(QLatin1String(".."))) continue;
    qsizetype f = i + 1;
    while (f < n && f - i <= 255 && caractereDomaineEmail(t.at(f))) ++f;
    QStringView domaine = QStringView(t).mid(i + 1, f - i - 1);
    while (!domaine.isEmpty() && (domaine.back() == u'.' || domaine.back() == u'-'))
      domaine.chop(1);
    // The last label is letters: "exemple.fr06 39 98..." glued to a phone is "exemple.fr".
    const qsizetype point = domaine.lastIndexOf(u'.');
    if (point <= 0) continue;
    qsizetype lettres = 0;
    const QStringView tld = domaine.mid(point + 1);
    while (lettres < tld.size() && tld.at(lettres).isLetter()) ++lettres;
    if (lettres < 2 || (lettres < tld.size() && !tld.at(lettres).isDigit())) continue;
    domaine = domaine.left(point + 1 + lettres);
    bool ok = domaine.front().isLetterOrNumber();
    for (const QStringView etiquette : domaine.split(u'.'))
      ok = ok && !etiquette.isEmpty() && etiquette.front() != u'-' && etiquette.back() != u'-';
    if (!ok) continue;
    r << local.toString() + u'@' + domaine.toString();
  }
  return r;
}

namespace {

// The bracket group a piece of text opens with (blanks before it allowed): its length, 0
// when the piece opens with none.
qsizetype groupeEnTete(QStringView t) {
  qsizetype i = 0;
  while (i < t.size() && t.at(i) == u' ') ++i;
  if (i >= t.size() || t.at(i) != u'(') return 0;
  const qsizetype f = t.indexOf(u')', i);
  return f < 0 ? 0 : f + 1;
}

// What stands beside an address on its line and tells of it: a label before it, a note
// after it, from the separator or the address before it to the next ones ("Contact :
// a@x.fr – b@y.fr (de préférence) – 06 ..."). Between two addresses of a piece, a bracket
// group right after the first is the first's; the rest labels the second ("a@x.fr Mail perso
// (à privilégier) : b@y.fr"). A bracket a narrow line cut goes on on the next line.
QString entourage(const QString &texte, const QString &adresse) {
  const qsizetype p = texte.indexOf(adresse);
  if (p < 0) return {};
  auto separe = [&](qsizetype i) {
    const QChar c = texte.at(i);
    if (c == u'\n' || c == u'\r' || c == u'|' || c == u';' || c == u'\t' || c == QChar(0x2022) ||
        c == QChar(0x00B7) || c == QChar(0x2013) || c == QChar(0x2014) || c == u'@')
      return true;
    // " / " and " - " between two pieces.
    return (c == u'/' || c == u'-') && i > 0 && i + 1 < texte.size() && texte.at(i - 1) == u' ' &&
           texte.at(i + 1) == u' ';
  };
  // Back from `fin` to a separator; past the address before, the rest of its domain and its
  // own note are not this one's.
  auto debutDe = [&](qsizetype fin) {
    qsizetype d = fin;
    while (d > 0 && fin - d < 60 && !separe(d - 1)) --d;
    if (d > 0 && texte.at(d - 1) == u'@') {
      while (d < fin && caractereDomaineEmail(texte.at(d))) ++d;
      d += groupeEnTete(QStringView(texte).mid(d, fin - d));
    }
    return d;
  };
  qsizetype debut = debutDe(p);
  QString avant = texte.mid(debut, p - debut);
  // An address opening its line under a label a narrow line left at the end of the line
  // above ("Mail perso (à privilégier) :").
  if (sansBlancs(avant).isEmpty() && debut > 0 && finDeLigne(texte.at(debut - 1))) {
    qsizetype f = debut - 1;
    while (f > 0 && (finDeLigne(texte.at(f - 1)) || texte.at(f - 1) == u' ')) --f;
    if (f > 0 && texte.at(f - 1) == u':') avant = texte.mid(debutDe(f), f - debutDe(f));
  }
  const qsizetype fin0 = p + adresse.size();
  qsizetype fin = fin0;
  int parentheses = 0;
  while (fin < texte.size() && fin - fin0 < 60 && texte.at(fin) != u'@' &&
         (!separe(fin) || parentheses > 0)) {
    if (texte.at(fin) == u'(') ++parentheses;
    if (texte.at(fin) == u')') --parentheses;
    ++fin;
  }
  // What follows up to the next address, or up to a colon ending the line, labels the next
  // value: only a bracket group right after the address is its own.
  if ((fin < texte.size() && texte.at(fin) == u'@') ||
      sansBlancs(texte.mid(fin0, fin - fin0)).endsWith(u':'))
    fin = fin0 + groupeEnTete(QStringView(texte).mid(fin0, fin - fin0));
  return avant + u' ' + texte.mid(fin0, fin - fin0);
}

}  // namespace

QString ChoisirEmail(const QStringList &toutes, const QString &texte) {
  if (toutes.size() <= 1) return toutes.value(0);
  // A CV gives one or two addresses, three or four with its referees': the first few only
  // are weighed, so that a text of thousands of addresses is read in linear time.
  const QStringList adresses = toutes.mid(0, 6);
  // Names of organisations the text writes: two or three words glued, none of them a first
  // name (the candidate's own name glued is a personal domain), and the sites it gives.
  const QString plie = Lecture::plier(texte.left(20000));
  const QStringList mots = Lecture::motsDuPlie(plie);
  QSet<QString> colles;
  for (qsizetype k = 0; k + 1 < mots.size(); ++k) {
    if (TraitementChaines::EstPrenom(mots.at(k))) continue;
    QString c = mots.at(k);
    for (qsizetype j = k + 1; j < mots.size() && j <= k + 2; ++j) {
      if (TraitementChaines::EstPrenom(mots.at(j)) || mots.at(j).at(0).isDigit()) break;
      c += mots.at(j);
      c.remove(u'-');
      c.remove(u'\'');
      colles.insert(c);
    }
  }
  auto employeur = [&](const QString &adresse) {
    const qsizetype a = adresse.indexOf(u'@');
    const QString domaine = Lecture::plier(adresse.mid(a + 1));
    QString premier = domaine.section(u'.', 0, 0);
    // The domain as a web site of the text: "www.groupe-armand.example.fr".
    if (plie.contains(QStringLiteral("WWW.") + domaine) ||
        plie.contains(QStringLiteral("//") + domaine))
      return true;
    premier.remove(u'-');
    if (colles.contains(premier)) return true;
    // "E-mail pro :", "Courriel professionnel", "institutionnel" beside the address.
    for (const QString &m : Lecture::motsPlies(entourage(texte, adresse)))
      if (m == QLatin1String("PRO") || m.startsWith(QLatin1String("PROFESSIONNEL")) ||
          m == QLatin1String("TRAVAIL") || m == QLatin1String("BUREAU") ||
          m == QLatin1String("WORK") || m.startsWith(QLatin1String("INSTITUTIONNEL")) ||
          m == QLatin1String("UNIVERSITAIRE") || m == QLatin1String("ACADEMIQUE"))
        return true;
    return false;
  };
  // The address the candidate asks to be written to ("à privilégier", "de préférence"),
  // wherever it stands among the others, then a personal one; an employer's only when all are.
  auto poids = [&](const QString &adresse) {
    int p = employeur(adresse) ? -1 : 0;
    for (const QString &m : Lecture::motsPlies(entourage(texte, adresse))) {
      if (m.startsWith(QLatin1String("PRIVILEGI")) || m.startsWith(QLatin1String("PREFER")))
        return 3;
      if (m == QLatin1String("PERSO") || m.startsWith(QLatin1String("PERSONNEL")) ||
          m == QLatin1String("PRIVE") || m == QLatin1String("PRIVEE") ||
          m == QLatin1String("PERSONAL"))
        p = std::max(p, 1);
    }
    return p;
  };
  const QString *choisie = nullptr;
  int meilleur = 0;
  for (const QString &a : adresses) {
    const int p = poids(a);
    if (!choisie || p > meilleur) {
      choisie = &a;
      meilleur = p;
    }
  }
  return *choisie;
}

}  // namespace ModTamsrow::Identite
