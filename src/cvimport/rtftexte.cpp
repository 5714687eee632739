// The RTF grammar, as far as text goes: groups carry their state (destination, font and so
// code page, hidden text, Unicode fallback length); the tables and destinations that hold
// no shown text are skipped; characters come from literal bytes, \'hh escapes in the
// current code page and \uN values.
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <climits>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cvimport/rtf.h"
#include "cvimport/rtfcodes.h"

namespace ModLectureFic {

namespace {

using namespace RTF;

// Where the characters of a group go.
enum class Dest : std::uint8_t {
  Texte,         // shown text
  Ignorer,       // nothing of it is shown
  Polices,       // the font table
  Groupes,       // not shown itself, but some of its groups are (\upr, shape properties)
  NomPropriete,  // the name of a shape property
};

// Text kept apart while its group is read.
// Bloc: text read in place that stands on lines of its own (WordArt).
enum class Annexe : std::uint8_t { Aucune, EnTete, Fin, Bloc };

enum class Code : std::uint8_t {
  Inconnu,
  // destinations
  Ignorer,
  Polices,
  Upr,
  Ud,
  Entrer,
  EnTete,
  Fin,
  Sp,
  Sn,
  Sv,
  // characters and breaks
  Par,
  Ligne,
  Rangee,
  Saut,
  Tab,
  Cellule,
  Caractere,  // a character named by its control word (\emdash, \bullet...)
  // state
  U,
  Uc,
  Bin,
  F,
  Deff,
  Ansicpg,
  Ansi,
  Mac,
  Pc,
  Pca,
  Fcharset,
  Cpg,
  Plain,
  Pard,
  Intbl,
  Itap,
  Trowd,
  V,
  Deleted,
  Lettrine,
};

struct MotCle {
  Code code = Code::Inconnu;
  char16_t caractere = 0;  // of Code::Caractere
};

const std::unordered_map<std::string_view, MotCle> &motsCles() {
  static const std::unordered_map<std::string_view, MotCle> mots = [] {
    std::unordered_map<std::string_view, MotCle> m;
    // clang-format off
    // Tables, pictures, objects' data, field instructions, document properties, index and
    // contents entries, the fallbacks of old readers: nothing of them is shown.
    for (const char *n : {
             "aftncn", "aftnsep", "aftnsepc", "annotation", "atnauthor", "atndate", "atnicn",
             "atnid", "atnparent", "atnref", "atrfend", "atrfstart", "author", "background",
             "bkmkend", "bkmkstart", "blipuid", "buptim", "bxe", "category",
             "colorschememapping", "colortbl", "comment", "company", "creatim", "datafield",
             "datastore", "defchp", "defpap", "docvar", "doccomm", "expandedcolortbl",
             "factoidname", "falt", "fchars", "ffdeftext", "ffentrymcr", "ffexitmcr", "ffformat",
             "ffhelptext", "ffl", "ffname", "ffstattext", "file", "filetbl", "fldinst", "fname",
             "fontemb", "fontfile", "formfield", "ftncn", "ftnsep", "ftnsepc", "generator", "hl",
             "hlfr", "hlinkbase", "hlloc", "hlsrc", "htmltag", "info", "ixe", "keycode",
             "keywords", "latentstyles", "lchars", "leveltext", "levelnumbers", "listlevel",
             "listname", "listoverridetable", "listpicture", "listtable", "manager", "mhtmltag",
             "mmath", "mmathPr", "NeXTGraphic", "nesttableprops", "nonesttables", "nonshppict",
             "objalias", "objclass", "objdata", "objitem", "objname", "objsect", "objtopic",
             "oldcprops", "oldpprops", "oldsprops", "oldtprops", "operator", "panose",
             "passwordhash", "pgdsctbl", "pgptbl", "pict", "picprop", "pn", "pnseclvl", "pntxta",
             "pntxtb", "printim", "protusertbl", "revtbl", "revtim", "rsidtbl", "rxe", "shppict",
             "shprslt", "stylesheet", "subject", "tc", "tcn", "template", "themedata", "title",
             "txe", "userprops", "wgrffmtfilter", "xe", "xmlattrname", "xmlattrvalue",
             "xmlclose", "xmlnstbl", "xmlopen"})
      m.emplace(n, MotCle{Code::Ignorer});
    // Groups read as text even when marked as optional.
    for (const char *n : {"shp", "shpgrp", "shpinst", "shptxt", "do", "dptxbx", "dptxbxtext",
                          "field", "fldrslt", "result", "listtext", "pntext"})
      m.emplace(n, MotCle{Code::Entrer});
    for (const char *n : {"header", "headerl", "headerr", "headerf"})
      m.emplace(n, MotCle{Code::EnTete});
    for (const char *n : {"footer", "footerl", "footerr", "footerf", "footnote"})
      m.emplace(n, MotCle{Code::Fin});
    const std::pair<const char *, Code> autres[] = {
        {"fonttbl", Code::Polices}, {"upr", Code::Upr}, {"ud", Code::Ud}, {"sp", Code::Sp},
        {"sn", Code::Sn}, {"sv", Code::Sv},
        {"par", Code::Par}, {"line", Code::Ligne}, {"row", Code::Rangee},
        {"nestrow", Code::Rangee}, {"sect", Code::Saut}, {"page", Code::Saut},
        {"column", Code::Saut}, {"tab", Code::Tab}, {"cell", Code::Cellule},
        {"nestcell", Code::Cellule}, {"u", Code::U}, {"uc", Code::Uc}, {"bin", Code::Bin},
        {"f", Code::F}, {"deff", Code::Deff}, {"ansicpg", Code::Ansicpg}, {"ansi", Code::Ansi},
        {"mac", Code::Mac}, {"pc", Code::Pc}, {"pca", Code::Pca},
        {"fcharset", Code::Fcharset}, {"cpg", Code::Cpg}, {"plain", Code::Plain},
        {"pard", Code::Pard}, {"intbl", Code::Intbl}, {"itap", Code::Itap},
        {"trowd", Code::Trowd}, {"v", Code::V}, {"deleted", Code::Deleted},
        {"dropcapli", Code::Lettrine}, {"dropcapt", Code::Lettrine}};
    const std::pair<const char *, char16_t> caracteres[] = {
        {"emdash", u'\u2014'}, {"endash", u'\u2013'}, {"bullet", u'\u2022'},
        {"lquote", u'\u2018'}, {"rquote", u'\u2019'}, {"ldblquote", u'\u201C'},
        {"rdblquote", u'\u201D'}, {"emspace", u' '}, {"enspace", u' '}, {"qmspace", u' '}};
    // clang-format on
    for (const auto &[n, c] : autres) m.emplace(n, MotCle{c});
    for (const auto &[n, c] : caracteres) m.emplace(n, MotCle{Code::Caractere, c});
    return m;
  }();
  return mots;
}

struct Etat {
  Dest dest = Dest::Texte;
  Annexe ouvre = Annexe::Aucune;  // this group opened the text buffer `sortie`
  bool cache = false;             // \v
  bool supprime = false;          // \deleted (a tracked deletion)
  bool intbl = false;
  bool lettrine = false;  // a drop cap: its paragraph mark does not end the line
  bool policeDonnee = false;
  std::uint8_t uc = 1;
  Symboles sym = Symboles::Aucun;
  int police = 0;
  int cp = 1252;
  int sortie = 0;
};

struct Police {
  int cp = 0;  // 0: the document's code page
  Symboles sym = Symboles::Aucun;
};

// Deeper groups share their parent's state: no document nests that far, and a hostile
// one cannot make the reader grow without end.
constexpr size_t kProfondeurMax = 2000;

class Lecteur {
 public:
  explicit Lecteur(const QByteArray &octets)
      : m_d(reinterpret_cast<const unsigned char *>(octets.constData())), m_n(octets.size()) {
    m_pile.reserve(64);
    m_pile.emplace_back();
    m_sorties.emplace_back();
    m_sorties[0].reserve(octets.size() / 8);
  }

  QString lire();

 private:
  Etat &etat() { return m_pile.back(); }
  bool visible() {
    const Etat &e = m_pile.back();
    return e.dest == Dest::Texte && !e.cache && !e.supprime;
  }
  QString &sortie() { return m_sorties[size_t(m_pile.back().sortie)]; }

  void ouvrir();
  void fermer();
  qsizetype controle(qsizetype i);
  void motCle(std::string_view nom, bool avecParametre, int parametre, qsizetype &suite);
  void symbole(unsigned char c);
  void litteral(unsigned char c);
  void octet(unsigned char c);
  void vider();
  void unicode(int valeur);
  void ecrire(char32_t c);
  void ajouter(QChar c) { sortie().append(c); }
  void separateur();
  void finCellule();
  void finLigne();
  void finLigneSiTexte();
  void terminerLigne(int sortie);
  void appliquerPolice(Etat &e);
  void validerPolice();
  void fermerAnnexe(const Etat &e);

  const unsigned char *m_d;
  qsizetype m_n;
  std::vector<Etat> m_pile;
  size_t m_exces = 0;  // groups opened past the deepest kept state
  std::vector<QString> m_sorties;
  QStringList m_fin;        // footers and notes, added after the body
  QSet<QString> m_annexes;  // header, footer and note texts already taken
  Decodeur m_decodeur;

  int m_cpDocument = 1252;
  int m_deff = 0;
  std::unordered_map<int, Police> m_polices;
  // The font entry being read in the font table.
  bool m_policeOuverte = false;
  int m_numPolice = 0, m_jeuPolice = -1, m_cpgPolice = 0;
  QByteArray m_nomPolice;

  QByteArray m_nomPropriete;  // of the shape property being read
  bool m_etoile = false;      // \* seen: the next control word names an optional destination
  int m_aSauter = 0;          // characters of a \uN fallback still to skip
  char16_t m_surrogat = 0;
  bool m_parDansCellule = false;
  int m_sortieSep = -1;  // where the last separator blank was written
  qsizetype m_posSep = -1;

  // Escaped bytes waiting for their neighbours: a code page may take two bytes a letter.
  QByteArray m_octets;
  int m_cpOctets = 0;
  Symboles m_symOctets = Symboles::Aucun;
  bool m_attendSecond = false;
};

void Lecteur::ouvrir() {
  vider();
  m_etoile = false;
  m_aSauter = 0;
  if (m_pile.size() >= kProfondeurMax) {
    ++m_exces;
    return;
  }
  Etat e = m_pile.back();
  e.ouvre = Annexe::Aucune;
  m_pile.push_back(e);
}

void Lecteur::fermer() {
  vider();
  m_etoile = false;
  m_aSauter = 0;
  if (m_exces > 0) {
    --m_exces;
    return;
  }
  if (m_pile.size() <= 1) return;  // a brace too many: nothing to close
  const Etat ferme = m_pile.back();
  m_pile.pop_back();
  if (ferme.dest == Dest::Polices) {
    validerPolice();
    // The table is read: every open group learns what its font stands for.
    if (m_pile.back().dest != Dest::Polices)
      for (Etat &e : m_pile) appliquerPolice(e);
  }
  if (ferme.ouvre == Annexe::Bloc)
    terminerLigne(ferme.sortie);
  else if (ferme.ouvre != Annexe::Aucune)
    fermerAnnexe(ferme);
}

void Lecteur::fermerAnnexe(const Etat &e) {
  QString texte = std::move(m_sorties[size_t(e.sortie)]);
  // Annexes nest, so theirs is the last buffer.
  if (size_t(e.sortie) + 1 == m_sorties.size()) m_sorties.pop_back();
  if (m_sortieSep == e.sortie) m_sortieSep = -1;
  const QString cle = texte.simplified();
  // Headers and footers repeated for odd, even and first pages or for each section.
  if (cle.isEmpty() || m_annexes.contains(cle)) return;
  m_annexes.insert(cle);
  if (!texte.endsWith(u'\n')) texte += u"\r\n";
  if (e.ouvre == Annexe::Fin) {
    m_fin << texte;
    return;
  }
  // A header is read where it stands, at the start of its section.
  QString &corps = m_sorties[size_t(m_pile.back().sortie)];
  if (!corps.isEmpty() && !corps.endsWith(u'\n')) corps += u"\r\n";
  corps += texte;
}

void Lecteur::appliquerPolice(Etat &e) {
  const auto it = m_polices.find(e.police);
  if (it == m_polices.end()) {
    e.cp = m_cpDocument;
    e.sym = Symboles::Aucun;
    return;
  }
  e.cp = it->second.cp ? it->second.cp : m_cpDocument;
  e.sym = it->second.sym;
}

void Lecteur::validerPolice() {
  if (!m_policeOuverte) return;
  Police p;
  p.cp = m_cpgPolice > 0 ? m_cpgPolice : PageDuJeu(m_jeuPolice);
  p.sym = SymbolesPolice(m_nomPolice, m_jeuPolice);
  m_polices[m_numPolice] = p;
  m_policeOuverte = false;
  m_nomPolice.clear();
}

void Lecteur::vider() {
  if (m_octets.isEmpty()) return;
  m_attendSecond = false;
  if (m_symOctets != Symboles::Aucun) {
    for (char c : std::as_const(m_octets)) {
      const char16_t u = CaractereSymbole(m_symOctets, static_cast<unsigned char>(c));
      if (u) ecrire(u);
    }
    m_octets.resize(0);
    return;
  }
  const QString texte = m_decodeur.decoder(m_octets, m_cpOctets);
  m_octets.resize(0);
  for (qsizetype k = 0; k < texte.size(); ++k) {
    const QChar c = texte[k];
    if (c.isHighSurrogate() && k + 1 < texte.size() && texte[k + 1].isLowSurrogate()) {
      ecrire(QChar::surrogateToUcs4(c, texte[k + 1]));
      ++k;
    } else {
      ecrire(c.unicode());
    }
  }
}

void Lecteur::octet(unsigned char c) {
  if (!visible()) return;
  const Etat &e = etat();
  if (!m_octets.isEmpty() && (m_cpOctets != e.cp || m_symOctets != e.sym)) vider();
  m_cpOctets = e.cp;
  m_symOctets = e.sym;
  m_octets.append(char(c));
  if (m_attendSecond)
    m_attendSecond = false;
  else if (e.sym == Symboles::Aucun && OctetDeTete(e.cp, c))
    m_attendSecond = true;
}

void Lecteur::litteral(unsigned char c) {
  m_etoile = false;
  Etat &e = etat();
  if (e.dest == Dest::Polices) {
    if (c == ';') {
      validerPolice();
    } else if (m_policeOuverte && c >= 0x20) {
      m_nomPolice.append(char(c));
    }
    return;
  }
  if (e.dest == Dest::NomPropriete) {
    if (c > 0x20 && c < 0x80 && m_nomPropriete.size() < 64) m_nomPropriete.append(char(c));
    return;
  }
  if (!visible()) return;
  // The second byte of a two-byte letter may be any byte, written as itself.
  if (m_attendSecond || c >= 0x80) {
    octet(c);
    return;
  }
  vider();
  if (c == '\t') {
    separateur();
  } else if (c >= 0x20) {
    if (e.sym != Symboles::Aucun) {
      if (const char16_t u = CaractereSymbole(e.sym, c)) ecrire(u);
    } else {
      ecrire(c);
    }
  }
}

void Lecteur::unicode(int valeur) {
  if (!visible()) return;
  vider();
  // \uN is a signed 16-bit value; some writers put the code point itself.
  char32_t u = valeur < 0 ? char32_t(valeur + 65536) : char32_t(valeur);
  if (valeur < -32768 || u > 0x10FFFF) return;
  if (u >= 0xD800 && u <= 0xDBFF) {
    m_surrogat = char16_t(u);
    return;
  }
  if (u >= 0xDC00 && u <= 0xDFFF) {
    if (m_surrogat) ecrire(QChar::surrogateToUcs4(m_surrogat, char16_t(u)));
    m_surrogat = 0;
    return;
  }
  // A symbol font's glyph given by its private-use code (U+F020-U+F0FF).
  if (u >= 0xF020 && u <= 0xF0FF) {
    const Symboles s = etat().sym == Symboles::Aucun ? Symboles::Autre : etat().sym;
    if (const char16_t g = CaractereSymbole(s, unsigned(u - 0xF000))) ecrire(g);
    return;
  }
  ecrire(u);
}

void Lecteur::ecrire(char32_t c) {
  if (c != 0 && m_surrogat) m_surrogat = 0;
  switch (c) {
    case 0x09:
      separateur();
      return;
    case 0x0A:
    case 0x0B:
    case 0x0D:
    case 0x2028:
    case 0x2029:
      finLigne();
      return;
    // Non-breaking and fixed-width spaces read as blanks, as in the other readers.
    case 0xA0:
    case 0x2007:
    case 0x202F:
      ajouter(u' ');
      return;
    // Soft hyphen, zero-width characters, direction marks and the place of an embedded
    // object are not seen.
    case 0xAD:
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x200E:
    case 0x200F:
    case 0x2060:
    case 0xFEFF:
    case 0xFFFC:
      return;
    default:
      break;
  }
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return;
  if (c >= 0x2000 && c <= 0x200A) {
    ajouter(u' ');
    return;
  }
  // Typographic ligatures, spelled out so that words are found.
  if (c >= 0xFB00 && c <= 0xFB06) {
    static const char16_t *const kLigatures[] = {u"ff", u"fi", u"fl", u"ffi", u"ffl", u"st", u"st"};
    sortie().append(QString::fromUtf16(kLigatures[c - 0xFB00]));
    return;
  }
  if (c >= 0xE000 && c <= 0xF8FF) return;  // private use: a glyph with no meaning as text
  if (c > 0xFFFF) {
    const char32_t v[1] = {c};
    sortie().append(QString::fromUcs4(v, 1));
    return;
  }
  ajouter(QChar(char16_t(c)));
}

void Lecteur::separateur() {
  if (!visible()) return;
  QString &s = sortie();
  if (s.isEmpty() || s.endsWith(u' ') || s.endsWith(u'\t') || s.endsWith(u'\n')) return;
  s.append(u' ');
  m_sortieSep = etat().sortie;
  m_posSep = s.size() - 1;
}

// The end of a short cell: a tab, as the other document readers part the cells of a row, so
// that a label and its value in two cells stay apart from the words around them. The cell's
// trailing blanks give way to it; an empty cell adds none.
void Lecteur::finCellule() {
  if (!visible()) return;
  QString &s = sortie();
  const bool sep = m_sortieSep == etat().sortie;
  while (s.endsWith(u' ')) s.chop(1);
  if (s.isEmpty() || s.endsWith(u'\t') || s.endsWith(u'\n')) {
    if (!sep || m_posSep != s.size() - 1) m_sortieSep = -1;
    return;
  }
  s.append(u'\t');
  m_sortieSep = etat().sortie;
  m_posSep = s.size() - 1;
}

void Lecteur::finLigne() {
  if (!visible()) return;
  QString &s = sortie();
  // A blank or a tab that only separated cells or tab stops does not end a line.
  if (m_sortieSep == etat().sortie && m_posSep == s.size() - 1) s.chop(1);
  m_sortieSep = -1;
  s.append(u"\r\n");
}

void Lecteur::terminerLigne(int sortie) {
  QString &s = m_sorties[size_t(sortie)];
  if (s.isEmpty() || s.endsWith(u'\n')) return;
  if (m_sortieSep == sortie && m_posSep == s.size() - 1) s.chop(1);
  m_sortieSep = -1;
  s.append(u"\r\n");
}

void Lecteur::finLigneSiTexte() {
  if (!visible()) return;
  const QString &s = sortie();
  if (!s.isEmpty() && !s.endsWith(u'\n')) finLigne();
}

void Lecteur::symbole(unsigned char c) {
  switch (c) {
    case '\\':
    case '{':
    case '}':
      litteral(c);
      return;
    case '*':
      m_etoile = true;
      return;
    case '\r':
    case '\n':
      m_etoile = false;
      vider();
      finLigne();
      if (etat().intbl) m_parDansCellule = true;
      return;
    case '\t':
      litteral(c);
      return;
    default:
      break;
  }
  m_etoile = false;
  if (!visible()) return;
  vider();
  if (c == '~')
    ajouter(u' ');  // non-breaking space
  else if (c == '_')
    ajouter(u'-');  // non-breaking hyphen
  // "\-" (optional hyphen), "\|" and "\:" (formula and index marks) show nothing.
}

void Lecteur::motCle(std::string_view nom, bool avecParametre, int p, qsizetype &suite) {
  Etat &e = etat();
  if (e.dest == Dest::Ignorer) {
    if (nom == "bin" && avecParametre && p > 0) suite += qMin<qsizetype>(p, m_n - suite);
    m_etoile = false;
    return;
  }
  const auto &mots = motsCles();
  const auto it = mots.find(nom);
  const MotCle mot = it == mots.end() ? MotCle{} : it->second;
  const Code code = mot.code;
  if (m_etoile) {
    m_etoile = false;
    // An optional destination the reader does not know, or whose text is not shown.
    if (code != Code::Entrer && code != Code::EnTete && code != Code::Fin && code != Code::Ud &&
        code != Code::Upr && code != Code::Polices && code != Code::Sp && code != Code::Sn &&
        code != Code::Sv) {
      vider();
      e.dest = Dest::Ignorer;
      return;
    }
  }
  if (code == Code::Bin) {
    if (avecParametre && p > 0) suite += qMin<qsizetype>(p, m_n - suite);
    return;
  }
  if (e.dest == Dest::Polices) {
    switch (code) {
      case Code::F:
        if (m_policeOuverte && !m_nomPolice.isEmpty()) validerPolice();
        m_policeOuverte = true;
        m_numPolice = p;
        m_jeuPolice = -1;
        m_cpgPolice = 0;
        m_nomPolice.clear();
        break;
      case Code::Fcharset:
        m_jeuPolice = p;
        break;
      case Code::Cpg:
        m_cpgPolice = p;
        break;
      case Code::Ignorer:
        e.dest = Dest::Ignorer;
        break;
      default:
        break;
    }
    return;
  }
  const bool oui = !avecParametre || p != 0;
  switch (code) {
    case Code::Inconnu:
    case Code::Entrer:
      return;
    case Code::Ignorer:
      vider();
      e.dest = Dest::Ignorer;
      return;
    case Code::Polices:
      vider();
      e.dest = Dest::Polices;
      m_policeOuverte = false;
      return;
    case Code::Upr:
    case Code::Sp:
      vider();
      e.dest = Dest::Groupes;
      return;
    case Code::Sn:
      e.dest = Dest::NomPropriete;
      m_nomPropriete.clear();
      return;
    case Code::Sv:
      // WordArt keeps its words in a shape property; the other properties are no text.
      if (m_nomPropriete == "gtextUNICODE" && !e.cache && !e.supprime) {
        e.dest = Dest::Texte;
        e.ouvre = Annexe::Bloc;
        terminerLigne(e.sortie);
      } else {
        e.dest = Dest::Ignorer;
      }
      return;
    case Code::Lettrine:
      e.lettrine = oui;
      return;
    case Code::Ud:
      e.dest = Dest::Texte;
      return;
    case Code::EnTete:
    case Code::Fin:
      if (!visible() || e.ouvre != Annexe::Aucune) return;
      vider();
      e.ouvre = code == Code::EnTete ? Annexe::EnTete : Annexe::Fin;
      e.sortie = int(m_sorties.size());
      m_sorties.emplace_back();
      return;
    case Code::Par:
    case Code::Ligne:
      vider();
      if (code == Code::Par && e.lettrine) return;  // the drop cap begins the next line
      finLigne();
      if (e.intbl) m_parDansCellule = true;
      return;
    case Code::Rangee:
      vider();
      finLigneSiTexte();
      m_parDansCellule = false;
      return;
    case Code::Saut:
      vider();
      finLigneSiTexte();
      return;
    case Code::Tab:
      vider();
      separateur();
      return;
    case Code::Cellule:
      // A cell of several paragraphs ends its own line; short cells of one row share one.
      vider();
      if (m_parDansCellule)
        finLigneSiTexte();
      else
        finCellule();
      m_parDansCellule = false;
      return;
    case Code::Caractere:
      if (visible()) {
        vider();
        ecrire(mot.caractere);
      }
      return;
    case Code::U:
      unicode(p);
      m_aSauter = e.uc;
      return;
    case Code::Uc:
      e.uc = std::uint8_t(qBound(0, p, 255));
      return;
    case Code::F:
      vider();
      e.police = p;
      e.policeDonnee = true;
      appliquerPolice(e);
      return;
    case Code::Deff:
      m_deff = p;
      if (!e.policeDonnee) {
        e.police = p;
        appliquerPolice(e);
      }
      return;
    case Code::Ansicpg:
      vider();
      m_cpDocument = p > 0 && p <= 65535 ? p : 1252;
      appliquerPolice(e);
      return;
    case Code::Ansi:
    case Code::Mac:
    case Code::Pc:
    case Code::Pca:
      vider();
      m_cpDocument = code == Code::Ansi  ? 1252
                     : code == Code::Mac ? 10000
                     : code == Code::Pc  ? 437
                                         : 850;
      appliquerPolice(e);
      return;
    case Code::Plain:
      vider();
      e.police = m_deff;
      appliquerPolice(e);
      e.cache = false;
      e.supprime = false;
      return;
    case Code::Pard:
      e.intbl = false;
      e.lettrine = false;
      return;
    case Code::Intbl:
      e.intbl = oui;
      return;
    case Code::Itap:
      e.intbl = avecParametre && p > 0;
      return;
    case Code::Trowd:
      m_parDansCellule = false;
      return;
    case Code::V:
      vider();
      e.cache = oui;
      return;
    case Code::Deleted:
      vider();
      e.supprime = oui;
      return;
    case Code::Fcharset:
    case Code::Cpg:
    case Code::Bin:
      return;
  }
}

qsizetype Lecteur::controle(qsizetype i) {
  // m_d[i] is the backslash.
  if (i + 1 >= m_n) return m_n;
  const unsigned char c = m_d[i + 1];
  const bool lettre = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (!lettre) {
    if (c == '\'') {
      qsizetype j = i + 2;
      int valeur = 0, chiffres = 0;
      while (j < m_n && chiffres < 2) {
        const unsigned char h = m_d[j];
        int v;
        if (h >= '0' && h <= '9')
          v = h - '0';
        else if (h >= 'a' && h <= 'f')
          v = h - 'a' + 10;
        else if (h >= 'A' && h <= 'F')
          v = h - 'A' + 10;
        else
          break;
        valeur = valeur * 16 + v;
        ++chiffres;
        ++j;
      }
      m_etoile = false;
      if (m_aSauter > 0) {
        --m_aSauter;
      } else if (chiffres == 2 && etat().dest == Dest::Texte) {
        octet(static_cast<unsigned char>(valeur));
      }
      return j;
    }
    if (m_aSauter > 0) {
      --m_aSauter;
      return i + 2;
    }
    symbole(c);
    return i + 2;
  }
  qsizetype j = i + 1;
  while (j < m_n && ((m_d[j] >= 'a' && m_d[j] <= 'z') || (m_d[j] >= 'A' && m_d[j] <= 'Z'))) ++j;
  const std::string_view nom(reinterpret_cast<const char *>(m_d + i + 1), size_t(j - i - 1));
  bool negatif = false, avecParametre = false;
  long long p = 0;
  // A minus sign opens a negative parameter (the last byte of a cut file included).
  if (j < m_n && m_d[j] == '-' && (j + 1 == m_n || (m_d[j + 1] >= '0' && m_d[j + 1] <= '9'))) {
    negatif = true;
    ++j;
  }
  while (j < m_n && m_d[j] >= '0' && m_d[j] <= '9') {
    if (p < 100000000000LL) p = p * 10 + (m_d[j] - '0');
    avecParametre = true;
    ++j;
  }
  if (j < m_n && m_d[j] == ' ') ++j;
  if (negatif) p = -p;
  const int parametre = int(std::clamp<long long>(p, INT_MIN + 1, INT_MAX));
  if (m_aSauter > 0) {
    // A control word counts as one character of a \uN fallback.
    --m_aSauter;
    m_etoile = false;
    if (nom == "bin" && parametre > 0) j += qMin<qsizetype>(parametre, m_n - j);
    return j;
  }
  motCle(nom, avecParametre, parametre, j);
  return j;
}

QString Lecteur::lire() {
  // Bytes that stop the quick walk through skipped groups.
  static const auto speciaux = [] {
    std::array<bool, 256> t{};
    t['\\'] = t['{'] = t['}'] = true;
    return t;
  }();
  qsizetype i = 0;
  while (i < m_n) {
    if (m_pile.back().dest == Dest::Ignorer && m_aSauter == 0)
      while (i < m_n && !speciaux[m_d[i]]) ++i;
    if (i >= m_n) break;
    const unsigned char c = m_d[i];
    switch (c) {
      case '{':
        ouvrir();
        ++i;
        break;
      case '}':
        fermer();
        ++i;
        break;
      case '\\':
        i = controle(i);
        break;
      case '\r':
      case '\n':
        ++i;
        break;  // line ends of the file are not text
      default:
        ++i;
        if (m_aSauter > 0) {
          --m_aSauter;
          break;
        }
        litteral(c);
    }
  }
  vider();
  // A cut file: what its open headers and notes held is kept.
  while (m_pile.size() > 1) fermer();

  QString texte = std::move(m_sorties[0]);
  if (m_sortieSep == 0 && m_posSep == texte.size() - 1) texte.chop(1);
  for (const QString &t : m_fin) {
    if (!texte.isEmpty() && !texte.endsWith(u'\n')) texte += u"\r\n";
    texte += t;
  }
  if (!texte.isEmpty() && !texte.endsWith(u'\n')) texte += u"\r\n";
  return texte;
}

}  // namespace

QString TexteRTF(const QByteArray &octets) {
  // Some programs put a byte-order mark or blank lines before the header.
  const qsizetype debut = octets.left(1024).indexOf("{\\rtf");
  if (debut < 0) return QString();
  const QByteArray rtf = debut == 0 ? octets : octets.mid(debut);
  return Lecteur(rtf).lire();
}

}  // namespace ModLectureFic
