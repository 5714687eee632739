#include "common/conversions.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/lecturenombres.h"

namespace {

using Paire = std::pair<const char16_t *, const char16_t *>;

// Replaces the pairs one after the other, as QString::replace would (every occurrence, left
// to right, without overlap, each pair on the text the earlier ones left), but looks for a
// pattern only where its first character stands. The positions of that character are found
// by one scan and carried through each change (those of the replaced stretches dropped,
// those of the new text added), so a list of thirty patterns costs one scan of a 50 KB mail
// instead of thirty.
void remplacer(QString &t, const Paire *debut, const Paire *fin) {
  char16_t premier = 0;
  bool connues = false;
  std::vector<qsizetype> positions, suivantes;
  std::vector<std::pair<char16_t, bool>> presents;
  for (const Paire *p = debut; p != fin; ++p) {
    const std::u16string_view avant(p->first);
    if (avant.empty()) continue;
    // A pattern holding a character the text lacks cannot occur: one vectorised search per
    // character, remembered for the list (a character only comes in through a replacement).
    bool possible = true;
    for (const char16_t c : avant) {
      auto vu = std::find_if(presents.begin(), presents.end(),
                             [c](const auto &e) { return e.first == c; });
      if (vu == presents.end())
        vu = presents.insert(presents.end(), {c, QStringView(t).contains(QChar(c))});
      if (!vu->second) {
        possible = false;
        break;
      }
    }
    if (!possible) continue;
    if (!connues || avant.front() != premier) {
      premier = avant.front();
      positions.clear();
      for (qsizetype i = t.indexOf(QChar(premier)); i >= 0; i = t.indexOf(QChar(premier), i + 1))
        positions.push_back(i);
      connues = true;
    }
    const std::u16string_view vue(reinterpret_cast<const char16_t *>(t.constData()),
                                  std::size_t(t.size()));
    const std::u16string_view apres(p->second);
    const qsizetype taille = qsizetype(avant.size());
    std::u16string r;
    qsizetype copie = 0;
    bool change = false;
    suivantes.clear();
    for (const qsizetype i : std::as_const(positions)) {
      if (i < copie) continue;  // inside a stretch just replaced
      if (vue.substr(std::size_t(i), std::size_t(taille)) != avant) {
        suivantes.push_back(qsizetype(r.size()) + (i - copie));
        continue;
      }
      if (!change) r.reserve(vue.size());
      change = true;
      r.append(vue.substr(std::size_t(copie), std::size_t(i - copie)));
      for (std::size_t k = 0; k < apres.size(); ++k)
        if (apres[k] == premier) suivantes.push_back(qsizetype(r.size() + k));
      r.append(apres);
      copie = i + taille;
    }
    if (change) {
      r.append(vue.substr(std::size_t(copie)));
      t = QString::fromStdU16String(r);
      for (const char16_t c : apres)
        for (auto &e : presents)
          if (e.first == c) e.second = true;
      positions.swap(suivantes);
    }
  }
}

template <std::size_t N>
void remplacer(QString &t, const Paire (&liste)[N]) {
  remplacer(t, liste, liste + N);
}

// Numeric references. "&#224;", "&#160;" and "&#8211;" give their character (a blank for
// the no-break space, "-" for the dash) instead of nothing, which dropped letters and
// glued words together.
const Paire kNumeriques[] = {
    {u"&#0183;", u""},      {u"&#160;", u" "},    {u"&#039;", u"'"},  {u"&#032;", u" "},
    {u"&#191;", u" "},      {u"&#206;", u"I"},    {u"&#201;", u"E"},  {u"&#207;", u"I"},
    {u"&#202;", u"Ê"},      {u"&#214;", u"Ö"},    {u"&#224;", u"à"},  {u"&#228;", u"ä"},
    {u"&#232;", u"è"},      {u"&#231;", u"ç"},    {u"&#233;", u"é"},  {u"&#234;", u"ê"},
    {u"&#235;", u"ë"},      {u"&#238;", u"î"},    {u"&#239;", u"ï"},  {u"&#244;", u"ô"},
    {u"&#246;", u"ö"},      {u"&#252;", u"ü"},    {u"&#339;", u"oe"}, {u"&#39;", u"'"},
    {u"&#32;", u" "},       {u"&#61656;", u"- "}, {u"&#8211;", u"-"}, {u"&#8217;", u"'"},
    {u"&#8226;", u"\r\n- "}};

const Paire kNommees[] = {
    {u"&agrave;", u"à"}, {u"&apos;", u"'"},  {u"&amp;", u" et "}, {u"&eacute;", u"é"},
    {u"&ocirc;", u"ô"},  {u"&icirc;", u"î"}, {u"&Icirc;", u"î"},  {u"&ecirc;", u"ê"},
    {u"&egrave;", u"è"}, {u"&euro;", u"€"},  {u"&gt;", u" "},     {u"&deg;", u"°"},
    {u"&nbsp;", u" "},   {u"&quot;", u"'"},  {u"&raquo;", u">>"}, {u"&rsquo;", u"'"}};

const Paire kQpDebut[] = {
    {u"=\r\n", u""},   {u"=09", u""},      {u"=0A", u"\r\n"},  {u"=0D", u""},    {u"=20", u" "},
    {u"=25", u"%"},    {u"=2C", u","},     {u"=2E", u"."},     {u"=2", u" "},    {u"=3A", u":"},
    {u"=3D", u""},     {u"=3F", u"?"},     {u"=40", u"@"},     {u"=85", u"..."}, {u"=92", u"'"},
    {u"=9C", u"oe"},   {u"=A0", u""},      {u"=AB", u"''"},    {u"=B0", u""},    {u"=B", u"o"},
    {u"=C0", u"A"},    {u"=C2=AB", u"''"}, {u"=C2=BB", u"''"}, {u"=C2", u""},    {u"=C3=AE", u"î"},
    {u"=C3=A9", u"é"}, {u"=C3=A0", u"à"},  {u"=C3", u"à"},     {u"=C9", u"E"}};

const Paire kQpE[] = {{u"=E2=80=99", u"'"}, {u"=E0", u"à"}, {u"=E2", u"â"}, {u"=E7", u"ç"},
                      {u"=E8", u"è"},       {u"=E9", u"é"}, {u"=EA", u"ê"}, {u"=EB", u"ë"},
                      {u"=EE", u"i"},       {u"=EF", u"i"}, {u"=E", u"e"}};

const Paire kQpFin[] = {{u"=F4", u"o"},  {u"=F6", u"ö"},     {u"=FB", u"u"},
                        {u"=oB", u"''"}, {u"â=80=99", u"'"}, {u"â=82=AC", u"Eur"},
                        {u"à=A8", u"ê"}, {u"à=AA", u"è"},    {u"à=AE", u"î"}};

const Paire kUtf8Ponctuation[] = {{u"\u00e2\u20ac\u00a6", u""},  {u"\u00e2\u20ac\u00f4", u"-"},
                                  {u"\u00e2\u20ac\u2122", u"'"}, {u"\u00e2\u20ac\u00a2", u"- "},
                                  {u"\u00e2\u20ac\u201d", u"à"}, {u"\u00e2\u20ac\u00af", u""},
                                  {u"\u00e2\u20ac\u201c", u"-"}};

const Paire kUtf8Lettres[] = {
    {u"\u00c3\u00ab", u"ë"}, {u"\u00c5\u00bd", u"Z"}, {u"\u00c3\u2013", u"Ö"},
    {u"\u00c3\u00e8", u"Ê"}, {u"\u00c3\u00a4", u"ä"}, {u"\u00c3\u00bb", u"û"},
    {u"\u00c3\u00a7", u"ç"}, {u"\u00c3\u00a9", u"é"}, {u"\u00c3\u00ae", u"i"},
    {u"\u00c3\u00a8", u"è"}, {u"\u00c3\u00b4", u"ô"}, {u"\u00c3\u2039", u"E"},
    {u"\u00c3\u00a0", u"à"}, {u"\u00c3\u201a", u"A"}, {u"\u00c3\u20ac", u"A"},
    {u"\u00c3\u00a2", u"â"}, {u"\u00c3\u2030", u"E"}, {u"\u00c3\u201d", u"O"},
    {u"\u00c3\u00b6", u"ö"}, {u"\u00c3\u00aa", u"ê"}, {u"\u00c3\u00bc", u"ü"},
    {u"\u00c2", u""}};

// The single replacements of DecoderTexte, in its order.
const Paire kDecoderA2030[] = {{u"a\u2030", u"E"}};
const Paire kDecoderFinEncodage[] = {{u"?=", u"."}};
const Paire kDecoderEchappes[] = {{u"\\'", u"'"}, {u"\\351", u"é"}};
const Paire kDecoderCoupure[] = {{u"=\r\n", u""}};

// Whether a text with "=" is quoted-printable: a soft line break, an encoded "=", or an
// encoded byte of the upper half (accented letters). Ordinary text such as "x=2" or
// "A=B" is then left alone instead of being turned into "x " and "Ao".
bool ressembleQuotedPrintable(const QString &t) {
  if (t.contains(QLatin1String("=\r\n")) || t.contains(QLatin1String("=3D"))) return true;
  const auto hex = [](QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
  };
  for (qsizetype i = t.indexOf(QLatin1Char('=')); i >= 0 && i + 2 < t.size();
       i = t.indexOf(QLatin1Char('='), i + 1)) {
    const QChar h = t.at(i + 1);
    if (h >= QLatin1Char('8') && hex(h) && hex(t.at(i + 2))) return true;
  }
  return false;
}

// A letter of the DOS code page read as Windows-1252 sits inside a word; the same
// character after a blank or at the start is a real quotation mark or letter (the
// opening quote “, the low quote ‚, the Š of Škoda) and stays.
void remplacerDansMot(QString &t, QChar lu, QChar lettre) {
  for (qsizetype i = 1; i < t.size(); ++i)
    if (t.at(i) == lu && t.at(i - 1).isLetter()) t[i] = lettre;
}

}  // namespace

namespace Systeme {

QString DecoderTexte(const QString &texte) {
  QString t = texte;
  if (t.contains(QLatin1String("&#"))) remplacer(t, kNumeriques);
  if (t.contains(QLatin1Char('&'))) remplacer(t, kNommees);
  if (t.contains(QLatin1Char('=')) && ressembleQuotedPrintable(t)) {
    remplacer(t, kQpDebut);
    if (t.contains(QLatin1String("=E"))) remplacer(t, kQpE);
    remplacer(t, kQpFin);
  }
  t.replace(QChar(0x2021), QChar(0xE7));  // ‡ -> ç
  if (t.contains(QChar(0xE2))) remplacer(t, kUtf8Ponctuation);
  if (t.contains(QChar(0xC3))) remplacer(t, kUtf8Lettres);
  remplacer(t, kDecoderA2030);
  remplacerDansMot(t, QChar(0x160), QChar(0xE8));  // Š -> è
  t.replace(QChar(0xFF), QLatin1Char('_'));
  remplacer(t, kDecoderFinEncodage);
  remplacer(t, kDecoderEchappes);
  t.replace(QChar(0x2C6), QChar(0xEA));             // ˆ -> ê
  remplacerDansMot(t, QChar(0x201A), QChar(0xE9));  // ‚ -> é
  remplacerDansMot(t, QChar(0x201C), QChar(0xF4));  // “ -> ô
  remplacer(t, kDecoderCoupure);
  return t;
}

QString HtmlVersTexte(const QString &texte) {
  QString t = texte;
  t.replace(QLatin1String("</text:p"), QLatin1String("<br></text:p"));
  t.remove(QLatin1Char('\t'));
  t.remove(QLatin1Char('\n'));
  t.remove(QLatin1Char('\r'));
  const QStringList morceaux = t.split(QLatin1Char('>'));
  static const char *const interdits[] = {"{", "[", "()", "//", "document."};
  QString r;
  for (qsizetype i = 1; i < morceaux.size(); ++i) {
    const QString m = TraitementChaines::CouperBlancs(morceaux.at(i));
    const qsizetype k = m.indexOf(QLatin1Char('<'));
    if (k <= 3) continue;  // no tag after it (k = -1) or a run of three characters or fewer
    bool garde = true;
    for (const char *x : interdits)
      if (m.contains(QLatin1String(x))) garde = false;
    if (garde) r += m.left(k) + QStringLiteral("\r\n");
  }
  r.replace(QStringLiteral(" \r\n"), QStringLiteral("\r\n"));
  static const char *const liaisons[] = {" of", " in",   " by", " the", " for",
                                         " de", " pour", " du", " des", " et"};
  for (const char *l : liaisons)
    r.replace(QLatin1String(l) + QStringLiteral("\r\n"), QLatin1String(l) + QLatin1Char(' '));
  if (r.endsWith(QStringLiteral("\r\n"))) r.chop(2);
  return TraitementChaines::CouperBlancs(DecoderTexte(r));
}

QString TexteVersHtml(const QString &texte) {
  static const Paire liste[] = {
      {u"é", u"&eacute;"}, {u"è", u"&egrave;"}, {u"ê", u"&ecirc;"},  {u"à", u"&agrave;"},
      {u"â", u"&acirc;"},  {u"ë", u"&euml;"},   {u"ü", u"&uuml;"},   {u"ö", u"&ouml;"},
      {u"ä", u"&auml;"},   {u"Ë", u"&Euml;"},   {u"Ü", u"&Uuml;"},   {u"Ö", u"&Ouml;"},
      {u"Ä", u"&Auml;"},   {u"ß", u"&szlig;"},  {u"€", u"&euro;"},   {u"û", u"&ucirc;"},
      {u"ù", u"&ugrave;"}, {u"œ", u"oe"},       {u"ô", u"&ocirc;"},  {u"ï", u"i"},
      {u"î", u"&icirc;"},  {u"ñ", u"&ntilde;"}, {u"ç", u"&ccedil;"}, {u"\u2019", u"&acute;"},
      {u"«", u"&laquo;"},  {u"»", u"&raquo;"}};
  QString t = texte;
  remplacer(t, liste);
  t.replace(QChar(0), QLatin1Char(' '));
  return t;
}

double ValeurMontant(const QString &texte) {
  // The one reader of typed numbers: "1.234,56" and "1 234,56 €" are 1234.56 here as in every
  // card, entry and report.
  const double v = ValeurNombre(texte);
  return std::nearbyint(v * 100.0) / 100.0;  // halves to the even hundredth
}

QString TexteMontant(double valeur) {
  if (!std::isfinite(valeur)) return QString();
  QString t = QString::number(valeur, 'f', 2);
  const bool negatif = t.startsWith(QLatin1Char('-'));
  if (negatif) t.remove(0, 1);
  const qsizetype point = t.indexOf(QLatin1Char('.'));
  t[point] = QLatin1Char(',');
  for (qsizetype i = point - 3; i > 0; i -= 3) t.insert(i, QLatin1Char(' '));
  return negatif && t != QLatin1String("0,00") ? QLatin1Char('-') + t : t;
}

QString DateDuJour() {
  return Horloge::aujourdhui().toString(QStringLiteral("dd/MM/yyyy"));
}

int CompterCaractere(const QString &texte, const QString &caractere) {
  if (caractere.size() != 1) return 0;
  return int(texte.count(caractere.at(0)));
}

}  // namespace Systeme
