/*
 * Turns the raw bytes of an RTF document's fonts into Unicode text. When the grammar reader closes
 * a font entry, PageDuJeu and SymbolesPolice reduce its charset number and name to a code page and
 * a symbol kind, which the reader then copies into the state of its groups. That state decides the
 * path of later bytes: with a symbol kind, each goes through CaractereSymbole and the glyph
 * tables; otherwise OctetDeTete helps keep two-byte letters together and Decodeur converts the
 * whole run. The only state kept here is the map of iconv converters inside Decodeur.
 */
#include "cvimport/rtfcodes.h"

#include <errno.h>
#include <iconv.h>

#include <cstring>

#include "common/encodage.h"

namespace ModLectureFic::RTF {

namespace {

// The Symbol font from 0x20 to 0xFF: Greek letters, mathematical signs, bullets and arrows.
// Pieces of large brackets and braces draw no text.
const char16_t kSymbol[224] = {
    // 0x20
    u' ', u'!', u'∀', u'#', u'∃', u'%', u'&', u'∋', u'(', u')', u'∗', u'+', u',', u'−', u'.', u'/',
    // 0x30
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    // 0x40
    u'≅', u'Α', u'Β', u'Χ', u'Δ', u'Ε', u'Φ', u'Γ', u'Η', u'Ι', u'ϑ', u'Κ', u'Λ', u'Μ', u'Ν', u'Ο',
    // 0x50
    u'Π', u'Θ', u'Ρ', u'Σ', u'Τ', u'Υ', u'ς', u'Ω', u'Ξ', u'Ψ', u'Ζ', u'[', u'∴', u']', u'⊥', u'_',
    // 0x60
    u'‾', u'α', u'β', u'χ', u'δ', u'ε', u'φ', u'γ', u'η', u'ι', u'ϕ', u'κ', u'λ', u'μ', u'ν', u'ο',
    // 0x70
    u'π', u'θ', u'ρ', u'σ', u'τ', u'υ', u'ϖ', u'ω', u'ξ', u'ψ', u'ζ', u'{', u'|', u'}', u'∼', 0,
    // 0x80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0x90
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    u'€', u'ϒ', u'′', u'≤', u'⁄', u'∞', u'ƒ', u'♣', u'♦', u'♥', u'♠', u'↔', u'←', u'↑', u'→', u'↓',
    // 0xB0
    u'°', u'±', u'″', u'≥', u'×', u'∝', u'∂', u'•', u'÷', u'≠', u'≡', u'≈', u'…', u'|', u'—', u'↵',
    // 0xC0
    u'ℵ', u'ℑ', u'ℜ', u'℘', u'⊗', u'⊕', u'∅', u'∩', u'∪', u'⊃', u'⊇', u'⊄', u'⊂', u'⊆', u'∈', u'∉',
    // 0xD0
    u'∠', u'∇', u'®', u'©', u'™', u'∏', u'√', u'⋅', u'¬', u'∧', u'∨', u'⇔', u'⇐', u'⇑', u'⇒', u'⇓',
    // 0xE0
    u'◊', u'〈', u'®', u'©', u'™', u'∑', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xF0
    0, u'〉', u'∫', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// One entry of a sparse table: codes that are absent draw no text. No entry may map to character
// 0, which chercher returns for "not found".
struct Glyphe {
  unsigned char code;
  char16_t car;
};

// Wingdings, the pictures CVs use: telephone, envelope, hands, bullets, arrows, ticks.
const Glyphe kWingdings[] = {
    {0x20, u' '}, {0x21, u'✏'}, {0x22, u'✂'}, {0x23, u'✁'}, {0x28, u'☎'}, {0x29, u'✆'},
    {0x2A, u'✉'}, {0x3F, u'✍'}, {0x41, u'✌'}, {0x46, u'☞'}, {0x47, u'☝'}, {0x48, u'☟'},
    {0x4A, u'☺'}, {0x4C, u'☹'}, {0x4E, u'☠'}, {0x51, u'✈'}, {0x52, u'☼'}, {0x54, u'❄'},
    {0x6C, u'●'}, {0x6D, u'❍'}, {0x6E, u'■'}, {0x6F, u'□'}, {0x70, u'◻'}, {0x71, u'❑'},
    {0x72, u'❒'}, {0x73, u'⬧'}, {0x74, u'⧫'}, {0x75, u'◆'}, {0x76, u'❖'}, {0x77, u'⬥'},
    {0x78, u'⌧'}, {0x7A, u'⌘'}, {0x7B, u'❀'}, {0x7C, u'✿'}, {0x7D, u'❝'}, {0x7E, u'❞'},
    {0x80, u'⓪'}, {0x81, u'①'}, {0x82, u'②'}, {0x83, u'③'}, {0x84, u'④'}, {0x85, u'⑤'},
    {0x86, u'⑥'}, {0x87, u'⑦'}, {0x88, u'⑧'}, {0x89, u'⑨'}, {0x8A, u'⑩'}, {0x9E, u'·'},
    {0x9F, u'•'}, {0xA0, u'▪'}, {0xA1, u'○'}, {0xA4, u'◉'}, {0xA5, u'◎'}, {0xA7, u'▪'},
    {0xA8, u'◻'}, {0xAA, u'✦'}, {0xAB, u'★'}, {0xAC, u'✶'}, {0xAD, u'✴'}, {0xAE, u'✹'},
    {0xAF, u'✵'}, {0xD8, u'➢'}, {0xDF, u'←'}, {0xE0, u'→'}, {0xE1, u'↑'}, {0xE2, u'↓'},
    {0xE8, u'➔'}, {0xEF, u'⇦'}, {0xF0, u'⇨'}, {0xF1, u'⇧'}, {0xF2, u'⇩'}, {0xFB, u'✗'},
    {0xFC, u'✓'}, {0xFD, u'☒'}, {0xFE, u'☑'}};

// Other picture fonts (and private-use characters with no font to tell): the codes that
// serve as bullets in most of them.
const Glyphe kPuces[] = {{0x20, u' '}, {0x6C, u'●'}, {0x6E, u'■'}, {0x76, u'❖'}, {0x9F, u'•'},
                         {0xA7, u'▪'}, {0xB7, u'•'}, {0xD8, u'➢'}, {0xFC, u'✓'}};

template <size_t N>
char16_t chercher(const Glyphe (&table)[N], unsigned code) {
  for (const Glyphe &g : table)
    if (g.code == code) return g.car;
  return 0;
}

// Prefix test without regard to ASCII case. The size is checked first, so a name shorter than the
// prefix never matches.
bool commencePar(const QByteArray &nom, const char *debut) {
  const size_t n = std::strlen(debut);
  return nom.size() >= qsizetype(n) && qstrnicmp(nom.constData(), debut, n) == 0;
}

// A run of escaped bytes in a document said to be Windows-1252 that is valid UTF-8 and
// reads as Latin letters and punctuation: a generator that wrote UTF-8 bytes.
bool utf8Egare(const QByteArray &octets, QString &texte) {
  // A run of plain ASCII reads the same either way, so only one with a high byte is worth testing
  // as UTF-8.
  bool haut = false;
  for (char c : octets)
    if (static_cast<unsigned char>(c) >= 0x80) haut = true;
  if (!haut || octets.size() < 2 || !Systeme::EstUtf8Valide(octets)) return false;
  texte = QString::fromUtf8(octets);
  for (QChar c : texte) {
    const char16_t u = c.unicode();
    // Bytes C3 A9 give U+00E9, inside the Latin range, and are accepted as "é". One character
    // outside these ranges rejects the whole run; `texte` is then already filled, so the caller
    // must look at the result before using it.
    if (u < 0x80 || (u >= 0xA0 && u <= 0x24F) || (u >= 0x2010 && u <= 0x206F) || u == 0x20AC)
      continue;
    return false;
  }
  return true;
}

// The converter's name of the code pages documents use; nullptr for any other number, read
// as Windows-1252 (a hostile file must not make us open a converter per number).
const char *nomIconv(int cp, char *tampon, size_t taille) {
  // These pages have converter names that cannot be built from their number, unlike the two
  // families below.
  switch (cp) {
    case 10000:
      return "MACINTOSH";
    case 10006:
      return "MACGREEK";
    case 10007:
      return "MACCYRILLIC";
    case 10029:
      return "MACCENTRALEUROPE";
    case 1361:
      return "JOHAB";
    case 20866:
      return "KOI8-R";
    case 21866:
      return "KOI8-U";
    default:
      break;
  }
  // The ISO-8859 part is the page number less 28590: 28605 gives ISO-8859-15. 28602 is left out
  // because part 12 of the standard does not exist.
  if (cp >= 28591 && cp <= 28606 && cp != 28602) {
    std::snprintf(tampon, taille, "ISO-8859-%d", cp - 28590);
    return tampon;
  }
  static const int kPages[] = {437, 720,  737,  775,  850,  852,  855,  857,  860, 861,
                               862, 863,  864,  865,  866,  869,  874,  932,  936, 949,
                               950, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258};
  for (int p : kPages)
    if (p == cp) {
      // The name returned lives in the caller's buffer, so it is good only as long as that buffer.
      std::snprintf(tampon, taille, "CP%d", cp);
      return tampon;
    }
  return nullptr;
}

}  // namespace

// An unlisted charset, including the reader's -1 for a font that gave none, yields 0, which
// appliquerPolice replaces by the document's page. Charset 0 is different: it fixes 1252 whatever
// the document says.
int PageDuJeu(int jeu) {
  switch (jeu) {
    case 0:
      return 1252;
    case 77:
      return 10000;
    case 78:
      return 10001;
    case 128:
      return 932;
    case 129:
      return 949;
    case 130:
      return 1361;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    case 254:
      return 437;
    case 255:
      return 850;
    default:
      return 0;
  }
}

// The name decides before the charset, which counts only for names not recognised. "Wingdings 2"
// and "Wingdings 3" must be tested before "Wingdings": that shorter prefix matches them too and
// would give them the wrong table.
Symboles SymbolesPolice(const QByteArray &nom, int jeu) {
  QByteArray n = nom.trimmed();
  if (commencePar(n, "Symbol")) return Symboles::Symbol;
  if (commencePar(n, "Wingdings 2") || commencePar(n, "Wingdings 3")) return Symboles::Autre;
  if (commencePar(n, "Wingdings")) return Symboles::Wingdings;
  if (commencePar(n, "Webdings") || commencePar(n, "Zapf") || commencePar(n, "ZapfDingbats") ||
      commencePar(n, "Marlett") || commencePar(n, "Monotype Sorts"))
    return Symboles::Autre;
  return jeu == 2 ? Symboles::Inconnu : Symboles::Aucun;
}

bool PageDoubleOctet(int cp) {
  return cp == 932 || cp == 936 || cp == 949 || cp == 950 || cp == 1361 || cp == 10001;
}

// On a true result the reader takes the next byte into the same run even if it is plain ASCII. For
// page 932, 0x83 followed by 0x41 is thus one letter, not a stray byte and an "A". The gap from
// 0xA0 to 0xDF is deliberate: half-width katakana there take a single byte.
bool OctetDeTete(int cp, unsigned char o) {
  if (cp == 932 || cp == 10001) return (o >= 0x81 && o <= 0x9F) || (o >= 0xE0 && o <= 0xFC);
  if (PageDoubleOctet(cp)) return o >= 0x81 && o <= 0xFE;
  return false;
}

char16_t CaractereSymbole(Symboles s, unsigned code) {
  switch (s) {
    case Symboles::Aucun:
      return code < 0x80 ? char16_t(code) : 0;
    case Symboles::Symbol:
      // The table starts at 0x20, hence the offset: code 0x61 reads entry 0x41, "α". The range
      // test keeps the index within the 224 entries.
      return code >= 0x20 && code <= 0xFF ? kSymbol[code - 0x20] : 0;
    case Symboles::Wingdings:
      return chercher(kWingdings, code);
    case Symboles::Autre:
      return chercher(kPuces, code);
    case Symboles::Inconnu:
      // ASCII codes stay letters, since the font may hold real ones: 0x6C gives "l" here, not the
      // bullet of kPuces. Only higher codes try the bullets, then Windows-1252.
      if (code < 0x80) return char16_t(code);
      if (const char16_t c = chercher(kPuces, code)) return c;
      return Systeme::CaractereCp1252(int(code)).unicode();
  }
  return 0;
}

Decodeur::~Decodeur() {
  for (auto &[cp, c] : m_convertisseurs)
    if (c) iconv_close(static_cast<iconv_t>(c));
}

// Returns the converter for `cp`, opened on first use and owned by this object. A failure is
// stored as nullptr too, so a page without a converter is tried once, however many runs name it.
void *Decodeur::convertisseur(int cp) {
  auto it = m_convertisseurs.find(cp);
  if (it != m_convertisseurs.end()) return it->second;
  char tampon[32];
  const char *nom = nomIconv(cp, tampon, sizeof tampon);
  iconv_t c = nom ? iconv_open("UTF-8", nom) : reinterpret_cast<iconv_t>(-1);
  void *v = c == reinterpret_cast<iconv_t>(-1) ? nullptr : static_cast<void *>(c);
  m_convertisseurs.emplace(cp, v);
  return v;
}

QString Decodeur::decoder(const QByteArray &octets, int cp) {
  if (cp == 65001) return QString::fromUtf8(octets);
  if (cp != 1252 && cp > 0) {
    if (void *v = convertisseur(cp)) {
      iconv_t c = static_cast<iconv_t>(v);
      // The converter is reused between runs, so it goes back to its initial state first;
      // otherwise what an earlier run left could alter this one.
      iconv(c, nullptr, nullptr, nullptr, nullptr);
      // A character takes at most four bytes in UTF-8, so four per input byte is ample room.
      QByteArray sortie(octets.size() * 4 + 8, Qt::Uninitialized);
      char *entree = const_cast<char *>(octets.constData());
      size_t resteEntree = size_t(octets.size());
      char *ecrit = sortie.data();
      size_t resteSortie = size_t(sortie.size());
      while (resteEntree > 0) {
        // iconv moves the pointers and counts itself, so after an undefined byte is skipped the
        // loop resumes where it stopped, keeping the text already written.
        if (iconv(c, &entree, &resteEntree, &ecrit, &resteSortie) != size_t(-1)) break;
        if (errno == EILSEQ) {
          // A byte the code page does not define: left out.
          ++entree;
          --resteEntree;
          continue;
        }
        break;  // a character cut by the end of the run, or no room (cannot happen)
      }
      return QString::fromUtf8(sortie.constData(), ecrit - sortie.constData());
    }
  }
  QString texte;
  // Reached for 1252, for no page and for pages without a converter. The UTF-8 test must come
  // first, as Windows-1252 would turn the same bytes into accented gibberish: C3 A9 would read
  // "Ã©".
  if (utf8Egare(octets, texte)) return texte;
  return Systeme::DepuisCp1252(octets);
}

}  // namespace ModLectureFic::RTF
