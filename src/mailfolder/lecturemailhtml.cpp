// clang-format off
#include "mailfolder/lecturemailhtml.h"
// clang-format on

#include <QStringView>
#include <algorithm>
#include <iterator>

namespace LectureMail {

namespace {

struct Entite {
  const char16_t *nom;
  char16_t code;
};

// The named character references of HTML 4 (and &apos;), sorted by name for a binary search.
// clang-format off
const Entite lectureHtml_entites[] = {
    {u"AElig", 0xC6}, {u"Aacute", 0xC1}, {u"Acirc", 0xC2}, {u"Agrave", 0xC0}, {u"Alpha", 0x391},
    {u"Aring", 0xC5}, {u"Atilde", 0xC3}, {u"Auml", 0xC4}, {u"Beta", 0x392}, {u"Ccedil", 0xC7},
    {u"Chi", 0x3A7}, {u"Dagger", 0x2021}, {u"Delta", 0x394}, {u"ETH", 0xD0}, {u"Eacute", 0xC9},
    {u"Ecirc", 0xCA}, {u"Egrave", 0xC8}, {u"Epsilon", 0x395}, {u"Eta", 0x397}, {u"Euml", 0xCB},
    {u"Gamma", 0x393}, {u"Iacute", 0xCD}, {u"Icirc", 0xCE}, {u"Igrave", 0xCC}, {u"Iota", 0x399},
    {u"Iuml", 0xCF}, {u"Kappa", 0x39A}, {u"Lambda", 0x39B}, {u"Mu", 0x39C}, {u"Ntilde", 0xD1},
    {u"Nu", 0x39D}, {u"OElig", 0x152}, {u"Oacute", 0xD3}, {u"Ocirc", 0xD4}, {u"Ograve", 0xD2},
    {u"Omega", 0x3A9}, {u"Omicron", 0x39F}, {u"Oslash", 0xD8}, {u"Otilde", 0xD5},
    {u"Ouml", 0xD6}, {u"Phi", 0x3A6}, {u"Pi", 0x3A0}, {u"Prime", 0x2033}, {u"Psi", 0x3A8},
    {u"Rho", 0x3A1}, {u"Scaron", 0x160}, {u"Sigma", 0x3A3}, {u"THORN", 0xDE}, {u"Tau", 0x3A4},
    {u"Theta", 0x398}, {u"Uacute", 0xDA}, {u"Ucirc", 0xDB}, {u"Ugrave", 0xD9},
    {u"Upsilon", 0x3A5}, {u"Uuml", 0xDC}, {u"Xi", 0x39E}, {u"Yacute", 0xDD}, {u"Yuml", 0x178},
    {u"Zeta", 0x396}, {u"aacute", 0xE1}, {u"acirc", 0xE2}, {u"acute", 0xB4}, {u"aelig", 0xE6},
    {u"agrave", 0xE0}, {u"alefsym", 0x2135}, {u"alpha", 0x3B1}, {u"amp", 0x26},
    {u"and", 0x2227}, {u"ang", 0x2220}, {u"apos", 0x27}, {u"aring", 0xE5}, {u"asymp", 0x2248},
    {u"atilde", 0xE3}, {u"auml", 0xE4}, {u"bdquo", 0x201E}, {u"beta", 0x3B2}, {u"brvbar", 0xA6},
    {u"bull", 0x2022}, {u"cap", 0x2229}, {u"ccedil", 0xE7}, {u"cedil", 0xB8}, {u"cent", 0xA2},
    {u"chi", 0x3C7}, {u"circ", 0x2C6}, {u"clubs", 0x2663}, {u"cong", 0x2245}, {u"copy", 0xA9},
    {u"crarr", 0x21B5}, {u"cup", 0x222A}, {u"curren", 0xA4}, {u"dArr", 0x21D3},
    {u"dagger", 0x2020}, {u"darr", 0x2193}, {u"deg", 0xB0}, {u"delta", 0x3B4},
    {u"diams", 0x2666}, {u"divide", 0xF7}, {u"eacute", 0xE9}, {u"ecirc", 0xEA},
    {u"egrave", 0xE8}, {u"empty", 0x2205}, {u"emsp", 0x2003}, {u"ensp", 0x2002},
    {u"epsilon", 0x3B5}, {u"equiv", 0x2261}, {u"eta", 0x3B7}, {u"eth", 0xF0}, {u"euml", 0xEB},
    {u"euro", 0x20AC}, {u"exist", 0x2203}, {u"fnof", 0x192}, {u"forall", 0x2200},
    {u"frac12", 0xBD}, {u"frac14", 0xBC}, {u"frac34", 0xBE}, {u"frasl", 0x2044},
    {u"gamma", 0x3B3}, {u"ge", 0x2265}, {u"gt", 0x3E}, {u"hArr", 0x21D4}, {u"harr", 0x2194},
    {u"hearts", 0x2665}, {u"hellip", 0x2026}, {u"iacute", 0xED}, {u"icirc", 0xEE},
    {u"iexcl", 0xA1}, {u"igrave", 0xEC}, {u"image", 0x2111}, {u"infin", 0x221E},
    {u"int", 0x222B}, {u"iota", 0x3B9}, {u"iquest", 0xBF}, {u"isin", 0x2208}, {u"iuml", 0xEF},
    {u"kappa", 0x3BA}, {u"lArr", 0x21D0}, {u"lambda", 0x3BB}, {u"lang", 0x2329},
    {u"laquo", 0xAB}, {u"larr", 0x2190}, {u"lceil", 0x2308}, {u"ldquo", 0x201C},
    {u"le", 0x2264}, {u"lfloor", 0x230A}, {u"lowast", 0x2217}, {u"loz", 0x25CA},
    {u"lrm", 0x200E}, {u"lsaquo", 0x2039}, {u"lsquo", 0x2018}, {u"lt", 0x3C}, {u"macr", 0xAF},
    {u"mdash", 0x2014}, {u"micro", 0xB5}, {u"middot", 0xB7}, {u"minus", 0x2212}, {u"mu", 0x3BC},
    {u"nabla", 0x2207}, {u"nbsp", 0xA0}, {u"ndash", 0x2013}, {u"ne", 0x2260}, {u"ni", 0x220B},
    {u"not", 0xAC}, {u"notin", 0x2209}, {u"nsub", 0x2284}, {u"ntilde", 0xF1}, {u"nu", 0x3BD},
    {u"oacute", 0xF3}, {u"ocirc", 0xF4}, {u"oelig", 0x153}, {u"ograve", 0xF2},
    {u"oline", 0x203E}, {u"omega", 0x3C9}, {u"omicron", 0x3BF}, {u"oplus", 0x2295},
    {u"or", 0x2228}, {u"ordf", 0xAA}, {u"ordm", 0xBA}, {u"oslash", 0xF8}, {u"otilde", 0xF5},
    {u"otimes", 0x2297}, {u"ouml", 0xF6}, {u"para", 0xB6}, {u"part", 0x2202},
    {u"permil", 0x2030}, {u"perp", 0x22A5}, {u"phi", 0x3C6}, {u"pi", 0x3C0}, {u"piv", 0x3D6},
    {u"plusmn", 0xB1}, {u"pound", 0xA3}, {u"prime", 0x2032}, {u"prod", 0x220F},
    {u"prop", 0x221D}, {u"psi", 0x3C8}, {u"quot", 0x22}, {u"rArr", 0x21D2}, {u"radic", 0x221A},
    {u"rang", 0x232A}, {u"raquo", 0xBB}, {u"rarr", 0x2192}, {u"rceil", 0x2309},
    {u"rdquo", 0x201D}, {u"real", 0x211C}, {u"reg", 0xAE}, {u"rfloor", 0x230B}, {u"rho", 0x3C1},
    {u"rlm", 0x200F}, {u"rsaquo", 0x203A}, {u"rsquo", 0x2019}, {u"sbquo", 0x201A},
    {u"scaron", 0x161}, {u"sdot", 0x22C5}, {u"sect", 0xA7}, {u"shy", 0xAD}, {u"sigma", 0x3C3},
    {u"sigmaf", 0x3C2}, {u"sim", 0x223C}, {u"spades", 0x2660}, {u"sub", 0x2282},
    {u"sube", 0x2286}, {u"sum", 0x2211}, {u"sup", 0x2283}, {u"sup1", 0xB9}, {u"sup2", 0xB2},
    {u"sup3", 0xB3}, {u"supe", 0x2287}, {u"szlig", 0xDF}, {u"tau", 0x3C4}, {u"there4", 0x2234},
    {u"theta", 0x3B8}, {u"thetasym", 0x3D1}, {u"thinsp", 0x2009}, {u"thorn", 0xFE},
    {u"tilde", 0x2DC}, {u"times", 0xD7}, {u"trade", 0x2122}, {u"uArr", 0x21D1},
    {u"uacute", 0xFA}, {u"uarr", 0x2191}, {u"ucirc", 0xFB}, {u"ugrave", 0xF9}, {u"uml", 0xA8},
    {u"upsih", 0x3D2}, {u"upsilon", 0x3C5}, {u"uuml", 0xFC}, {u"weierp", 0x2118},
    {u"xi", 0x3BE}, {u"yacute", 0xFD}, {u"yen", 0xA5}, {u"yuml", 0xFF}, {u"zeta", 0x3B6},
    {u"zwj", 0x200D}, {u"zwnj", 0x200C},
};
// clang-format on

// Elements whose content is never text to read.
bool lectureHtml_invisible(QStringView nom) {
  static const char16_t *const noms[] = {u"script", u"style",    u"head",
                                         u"title",  u"template", u"xml"};
  for (const char16_t *n : noms)
    if (nom.compare(QStringView(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Elements that start and end a block of lines (a paragraph, a list item, a table cell...).
bool lectureHtml_bloc(QStringView nom) {
  static const char16_t *const noms[] = {
      u"p",       u"div",        u"h1",         u"h2",     u"h3",       u"h4",      u"h5",
      u"h6",      u"ul",         u"ol",         u"li",     u"dl",       u"dt",      u"dd",
      u"table",   u"thead",      u"tbody",      u"tfoot",  u"tr",       u"td",      u"th",
      u"caption", u"blockquote", u"pre",        u"hr",     u"center",   u"form",    u"fieldset",
      u"legend",  u"section",    u"article",    u"header", u"footer",   u"nav",     u"aside",
      u"main",    u"figure",     u"figcaption", u"body",   u"html",     u"address", u"details",
      u"summary", u"menu",       u"dir",        u"option", u"frameset", u"frame",   u"noframes"};
  for (const char16_t *n : noms)
    if (nom.compare(QStringView(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// What the text is built into: lines, blanks collapsed as HTML does outside <pre>.
class Sortie {
 public:
  void caractere(QChar c, bool pre) {
    const bool blanc = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
    if (pre) {
      if (c == u'\r') return;
      if (c == u'\n') {
        saut();
        return;
      }
      m_ligne += c;
      return;
    }
    if (blanc) {
      m_blanc = !m_ligne.isEmpty();
      return;
    }
    if (m_blanc) m_ligne += u' ';
    m_blanc = false;
    m_ligne += c;
  }
  // A line break (<br>): the line ends, even an empty one.
  void saut() {
    m_lignes.append(m_ligne);
    m_ligne.clear();
    m_blanc = false;
  }
  // A block's edge: the line ends unless nothing was written on it.
  void bloc() {
    if (!m_ligne.isEmpty()) saut();
    m_blanc = false;
  }
  QStringList fin() {
    bloc();
    return std::move(m_lignes);
  }

 private:
  QStringList m_lignes;
  QString m_ligne;
  bool m_blanc = false;
};

bool lectureHtml_lettre(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The character a reference "&...;" at `i` stands for, and its length; 0 when there is none.
qsizetype lectureHtml_reference(const QString &html, qsizetype i, char32_t *code) {
  const qsizetype n = html.size();
  qsizetype j = i + 1;
  if (j < n && html.at(j) == u'#') {
    ++j;
    const bool hexa = j < n && (html.at(j) == u'x' || html.at(j) == u'X');
    if (hexa) ++j;
    const qsizetype debut = j;
    char32_t v = 0;
    while (j < n && j - debut < 8) {
      const QChar c = html.at(j);
      int chiffre = -1;
      if (c >= u'0' && c <= u'9')
        chiffre = c.unicode() - u'0';
      else if (hexa && c >= u'a' && c <= u'f')
        chiffre = c.unicode() - u'a' + 10;
      else if (hexa && c >= u'A' && c <= u'F')
        chiffre = c.unicode() - u'A' + 10;
      if (chiffre < 0) break;
      v = v * (hexa ? 16 : 10) + char32_t(chiffre);
      ++j;
    }
    if (j == debut) return 0;
    while (j < n && html.at(j).isDigit()) ++j;  // an absurdly long number
    if (j < n && html.at(j) == u';') ++j;
    // As browsers read them: the C1 range as Windows-1252, nothing outside Unicode.
    static const char16_t c1[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                    0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};
    if (v >= 0x80 && v < 0xA0) v = c1[v - 0x80];
    if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v < 0xE000)) v = 0xFFFD;
    *code = v;
    return j - i;
  }
  const qsizetype debut = j;
  while (j < n && j - debut < 10 && (lectureHtml_lettre(html.at(j)) || html.at(j).isDigit())) ++j;
  if (j == debut || j >= n || html.at(j) != u';') return 0;
  const QStringView nom = QStringView(html).mid(debut, j - debut);
  const auto e = std::lower_bound(
      std::begin(lectureHtml_entites), std::end(lectureHtml_entites), nom,
      [](const Entite &a, QStringView b) { return QStringView(a.nom).compare(b) < 0; });
  if (e == std::end(lectureHtml_entites) || QStringView(e->nom) != nom) return 0;
  *code = e->code;
  return j + 1 - i;
}

// Where the end tag of element `nom` (lower case) starts at `depuis` or after; -1 when there is
// none. "</header>" is no end of a <head>: the name must end there.
qsizetype lectureHtml_finElement(const QString &html, const QString &nom, qsizetype depuis) {
  const QString fermeture = QStringLiteral("</") + nom;
  for (;;) {
    const qsizetype p = html.indexOf(fermeture, depuis, Qt::CaseInsensitive);
    if (p < 0) return -1;
    const qsizetype apres = p + fermeture.size();
    if (apres >= html.size() || html.at(apres) == u'>' || html.at(apres) == u'/' ||
        html.at(apres).isSpace())
      return p;
    depuis = apres;
  }
}

}  // namespace

QString HtmlVersTexte(const QString &html) {
  Sortie sortie;
  const qsizetype n = html.size();
  int pre = 0;  // depth of <pre> elements
  // Invisible elements (lower case) whose end tag is not in the rest of the text: one of the
  // same name further on is not looked for again (else unclosed ones repeated cost their
  // count times the text's length).
  QStringList sansFin;
  qsizetype i = 0;
  while (i < n) {
    const QChar c = html.at(i);
    if (c == u'&') {
      char32_t code = 0;
      if (const qsizetype lg = lectureHtml_reference(html, i, &code)) {
        if (QChar::requiresSurrogates(code)) {
          sortie.caractere(QChar(QChar::highSurrogate(code)), pre > 0);
          sortie.caractere(QChar(QChar::lowSurrogate(code)), pre > 0);
        } else {
          sortie.caractere(QChar(char16_t(code)), pre > 0);
        }
        i += lg;
        continue;
      }
      sortie.caractere(c, pre > 0);
      ++i;
      continue;
    }
    if (c != u'<' || i + 1 >= n) {
      sortie.caractere(c, pre > 0);
      ++i;
      continue;
    }
    const QChar suivant = html.at(i + 1);
    if (suivant == u'!' || suivant == u'?') {
      // A comment runs to "-->"; a declaration or processing instruction to ">".
      qsizetype fin;
      if (QStringView(html).mid(i, 4) == u"<!--") {
        fin = html.indexOf(QLatin1String("-->"), i + 4);
        fin = fin < 0 ? n : fin + 3;
      } else {
        fin = html.indexOf(u'>', i + 2);
        fin = fin < 0 ? n : fin + 1;
      }
      i = fin;
      continue;
    }
    const bool fermante = suivant == u'/';
    qsizetype j = i + (fermante ? 2 : 1);
    if (fermante && (j >= n || !lectureHtml_lettre(html.at(j)))) {
      // "</>" and "</ ...>" hide nothing but themselves, as browsers read them.
      const qsizetype fin = html.indexOf(u'>', j);
      i = fin < 0 ? n : fin + 1;
      continue;
    }
    if (j >= n || !lectureHtml_lettre(html.at(j))) {
      sortie.caractere(c, pre > 0);  // a "<" that opens no tag is text
      ++i;
      continue;
    }
    const qsizetype debutNom = j;
    while (j < n && (html.at(j).isLetterOrNumber() || html.at(j) == u'-' || html.at(j) == u':' ||
                     html.at(j) == u'_'))
      ++j;
    const QStringView nom = QStringView(html).mid(debutNom, j - debutNom);
    // The tag's end: the first ">" outside a quoted attribute value.
    QChar guillemet;
    while (j < n) {
      const QChar x = html.at(j);
      if (!guillemet.isNull()) {
        if (x == guillemet) guillemet = QChar();
      } else if (x == u'"' || x == u'\'') {
        // Only a value's quote: one that follows "=" (blanks between).
        qsizetype k = j - 1;
        while (k > i && html.at(k).isSpace()) --k;
        if (html.at(k) == u'=') guillemet = x;
      } else if (x == u'>') {
        break;
      }
      ++j;
    }
    const qsizetype finBalise = j < n ? j + 1 : n;
    if (!fermante && lectureHtml_invisible(nom)) {
      // Its content is skipped up to its end tag (all of the rest when there is none).
      const QString cle = nom.toString().toLower();
      const qsizetype fin =
          sansFin.contains(cle) ? -1 : lectureHtml_finElement(html, cle, finBalise);
      if (fin < 0) {
        if (!sansFin.contains(cle)) sansFin.append(cle);
        // An unclosed script or style hides the rest; an unclosed head ends where the body
        // starts: only its tag is dropped.
        if (nom.compare(u"script", Qt::CaseInsensitive) == 0 ||
            nom.compare(u"style", Qt::CaseInsensitive) == 0)
          break;
        i = finBalise;
        continue;
      }
      const qsizetype gt = html.indexOf(u'>', fin);
      i = gt < 0 ? n : gt + 1;
      continue;
    }
    if (nom.compare(u"br", Qt::CaseInsensitive) == 0) {
      sortie.saut();
    } else if (nom.compare(u"img", Qt::CaseInsensitive) == 0) {
      // A picture holds a place in its line (its blanks stay), then leaves nothing.
      sortie.caractere(QChar(QChar::ObjectReplacementCharacter), pre > 0);
    } else if (lectureHtml_bloc(nom)) {
      sortie.bloc();
      if (nom.compare(u"pre", Qt::CaseInsensitive) == 0)
        pre = std::max(0, pre + (fermante ? -1 : 1));
    }
    i = finBalise;
  }
  QString t = sortie.fin().join(QStringLiteral("\r\n"));
  t.replace(QChar(0x00A0), QLatin1Char(' '));
  t.remove(QChar(QChar::ObjectReplacementCharacter));
  return t.trimmed();
}

}  // namespace LectureMail
