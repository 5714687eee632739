// The binary workbook (.xls): the compound file that holds it (sectors chained by the
// allocation table, a directory of storages and streams), then the BIFF records of its
// workbook stream: the globals (date system, code page, formats, the sheets and the shared
// strings) and the records of the first worksheet. BIFF8 (Excel 97 and later, and what
// other programs write), BIFF5/7 (Excel 5 and 95) and the single-sheet files of BIFF2 to
// BIFF4 are read. Every offset, length and chain is checked against the bytes there are.
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <cstring>
#include <optional>

#include "cvimport/fichiercomposite.h"
#include "imports/classeurinterne.h"

namespace Classeur::Interne {

namespace {

quint16 u16(const uchar *p) {
  return quint16(p[0] | (p[1] << 8));
}
quint32 u32(const uchar *p) {
  return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
double f64(const uchar *p) {
  const quint64 v = quint64(u32(p)) | (quint64(u32(p + 4)) << 32);
  double d;
  std::memcpy(&d, &v, sizeof d);
  return d;
}

// --- BIFF records ----------------------------------------------------------------------------

struct Enregistrement {
  quint16 type = 0;
  const uchar *d = nullptr;
  int n = 0;
};

// The records of a stream, one after the other.
class Records {
 public:
  Records(const QByteArray &flux, qsizetype debut = 0, Suivi *suivi = nullptr)
      : m_d(reinterpret_cast<const uchar *>(flux.constData())),
        m_n(flux.size()),
        m_pos(debut),
        m_suivi(suivi) {}
  bool suivant(Enregistrement &e) {
    if (m_pos + 4 > m_n) return false;
    // The progress now and then; a reading stopped ends here.
    if (m_suivi && (++m_lus & 0xFFF) == 0 && !m_suivi->avancer(int(m_pos * 100 / m_n)))
      return false;
    e.type = u16(m_d + m_pos);
    e.n = u16(m_d + m_pos + 2);
    if (m_pos + 4 + e.n > m_n) {
      m_coupe = true;
      return false;
    }
    e.d = m_d + m_pos + 4;
    m_pos += 4 + e.n;
    return true;
  }
  // The type of the next record, 0 at the end.
  quint16 prochain() const { return m_pos + 4 <= m_n ? u16(m_d + m_pos) : 0; }
  bool coupe() const { return m_coupe; }

 private:
  const uchar *m_d;
  qsizetype m_n, m_pos;
  bool m_coupe = false;
  Suivi *m_suivi;
  quint32 m_lus = 0;
};

constexpr quint16 kContinue = 0x003C;

// Bytes of a record and the CONTINUE records after it, read as one. A string's characters
// cut by a CONTINUE go on after a new option byte (one or two bytes per character).
class Suite {
 public:
  void ajouter(const uchar *d, int n) { m_segments.push_back({d, n}); }
  bool octets(int n, uchar *dest) {
    for (int i = 0; i < n; ++i) {
      if (!avancer()) return false;
      const Segment &s = m_segments[m_seg];
      if (dest) dest[i] = s.d[m_pos];
      ++m_pos;
    }
    return true;
  }
  bool sauter(qint64 n) {
    while (n > 0) {
      if (!avancer()) return false;
      const qint64 pas = std::min<qint64>(n, m_segments[m_seg].n - m_pos);
      m_pos += int(pas);
      n -= pas;
    }
    return true;
  }
  bool u16(quint16 &v) {
    uchar b[2];
    if (!octets(2, b)) return false;
    v = quint16(b[0] | (b[1] << 8));
    return true;
  }
  bool u32(quint32 &v) {
    uchar b[4];
    if (!octets(4, b)) return false;
    v = Interne::u32(b);
    return true;
  }
  bool fini() { return !avancer(); }
  // `nb` characters, the first ones one byte each when `large` is false.
  bool caracteres(int nb, bool large, QString &t) {
    t.reserve(t.size() + nb);
    for (int i = 0; i < nb; ++i) {
      if (m_pos >= m_segments[m_seg].n) {
        // Cut by a CONTINUE: its first byte tells how the rest is written.
        if (m_seg + 1 >= m_segments.size()) return false;
        ++m_seg;
        m_pos = 0;
        if (m_segments[m_seg].n < 1) return false;
        large = m_segments[m_seg].d[0] & 1;
        m_pos = 1;
      }
      const Segment &s = m_segments[m_seg];
      if (large) {
        if (m_pos + 2 > s.n) return false;
        t += QChar(char16_t(s.d[m_pos] | (s.d[m_pos + 1] << 8)));
        m_pos += 2;
      } else {
        t += QChar(char16_t(s.d[m_pos]));
        ++m_pos;
      }
    }
    return true;
  }

 private:
  // To the next byte, across the end of a record.
  bool avancer() {
    while (m_seg < m_segments.size() && m_pos >= m_segments[m_seg].n) {
      ++m_seg;
      m_pos = 0;
    }
    return m_seg < m_segments.size();
  }
  struct Segment {
    const uchar *d;
    int n;
  };
  std::vector<Segment> m_segments;
  size_t m_seg = 0;
  int m_pos = 0;
};

// A BIFF8 string: character count (one or two bytes), options, rich-text runs and extra
// data counted, characters, then the runs and extra data skipped.
bool chaineBiff8(Suite &s, bool compte16, QString &t) {
  quint16 nb = 0;
  if (compte16) {
    if (!s.u16(nb)) return false;
  } else {
    uchar b = 0;
    if (!s.octets(1, &b)) return false;
    nb = b;
  }
  uchar options = 0;
  if (!s.octets(1, &options)) return false;
  quint16 runs = 0;
  quint32 extra = 0;
  if ((options & 0x08) && !s.u16(runs)) return false;
  if ((options & 0x04) && !s.u32(extra)) return false;
  return s.caracteres(nb, options & 0x01, t) && s.sauter(4 * qint64(runs)) && s.sauter(extra);
}

class LecteurXls {
 public:
  LecteurXls(const QByteArray &flux, bool tronque, Feuille &f, QString &raison, Suivi &suivi)
      : m_flux(flux), m_tronque(tronque), f(f), raison(raison), m_suivi(suivi) {}
  bool lire(int version);

 private:
  bool globales(Records &r);
  bool lireSst(Records &r, const Enregistrement &e);
  bool feuille(Records &r);
  bool cellule(const Enregistrement &e, Records &r);
  bool texteFormule(const Enregistrement &e, Records &r);
  QString texte8(const uchar *d, int n);
  bool placer(int ligne, int colonne, const QString &t);
  // `style` is a cell's XF, or for BIFF2 its number format.
  bool placerNombre(int ligne, int colonne, int style, double v);
  bool horsMesure() { return refuser(MessageHorsMesure()); }
  // Records of the globals; up to BIFF4 they come in the sheet's own records.
  bool globale(const Enregistrement &e, Records &r);
  bool refuser(const QString &texte) {
    raison = texte;
    return false;
  }

  const QByteArray &m_flux;
  bool m_tronque;
  Feuille &f;
  QString &raison;
  Suivi &m_suivi;
  int m_version = 8;  // 2, 3, 4, 5 or 8
  bool m_1904 = false;
  QByteArray m_codePage = "windows-1252";
  const char16_t *m_table = nullptr;  // a Mac code page no decoder knows: its upper half
  std::optional<QStringDecoder> m_decodeur;
  QHash<int, QString> m_formats;
  int m_formatsLus = 0;  // BIFF2 to BIFF4 number their formats by order
  std::vector<int> m_formatsXf;
  std::vector<int> m_sst;
  struct Feuillet {
    quint32 position;
    int type;
  };
  std::vector<Feuillet> m_feuillets;
  // A formula whose text result comes in the next STRING record.
  int m_attenteLigne = -1, m_attenteColonne = -1;
};

// Whether the bytes of a BIFF5 string under code page 1200 are UTF-16 text: some writers
// (Gnumeric) put there UTF-16 for a text that needs it and single bytes for plain ASCII.
bool semblableUtf16(const uchar *d, int n) {
  if (n < 2 || n % 2) return false;
  for (int i = 0; i < n; i += 2) {
    const char16_t c = char16_t(d[i] | (d[i + 1] << 8));
    const bool courant = c >= 0x20 && c < 0x2000;
    const bool ponctuation = c == 0x2013 || c == 0x2014 || c == 0x2018 || c == 0x2019 ||
                             c == 0x201C || c == 0x201D || c == 0x2026 || c == 0x20AC;
    if (!courant && !ponctuation && c != u'\t' && c != u'\n' && c != u'\r') return false;
  }
  return true;
}

QString LecteurXls::texte8(const uchar *d, int n) {
  const bool unicode = m_codePage == "UTF-16LE";
  if (unicode && semblableUtf16(d, n)) {
    QString t(n / 2, Qt::Uninitialized);
    for (int i = 0; i < n / 2; ++i) t[i] = QChar(char16_t(d[2 * i] | (d[2 * i + 1] << 8)));
    return t;
  }
  if (m_table) {
    QString t(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) t[i] = QChar(d[i] < 0x80 ? char16_t(d[i]) : m_table[d[i] - 0x80]);
    return t;
  }
  // One decoder for the whole sheet (opening one costs more than a short text); the single
  // bytes of a code page 1200 workbook are Western.
  if (!m_decodeur) m_decodeur.emplace(unicode ? "windows-1252" : m_codePage.constData());
  if (!m_decodeur->isValid()) return QString::fromLatin1(reinterpret_cast<const char *>(d), n);
  return (*m_decodeur)(QByteArrayView(d, n));
}

bool LecteurXls::placer(int ligne, int colonne, const QString &t) {
  if (colonne > kColonnesMax)
    return refuser(
        QStringLiteral("cellule hors d'une feuille (colonne %1) : fichier endommagé").arg(colonne));
  return f.fixer(ligne, colonne, t) || horsMesure();
}

bool LecteurXls::placerNombre(int ligne, int colonne, int style, double v) {
  if (m_1904) {
    int format = -1;
    if (m_version == 2)
      format = style;
    else if (style >= 0 && style < int(m_formatsXf.size()))
      format = m_formatsXf[size_t(style)];
    const auto it = m_formats.constFind(format);
    // Up to BIFF4 every format is written in the file: none is known by its number.
    if (format >= 0 &&
        FormatDate(m_version >= 5 ? format : -1, it == m_formats.cend() ? QString() : *it))
      v += kDecalage1904;
  }
  if (colonne > kColonnesMax) return placer(ligne, colonne, QString());
  return f.fixerNombre(ligne, colonne, TexteNombre(v)) || horsMesure();
}

// The shared strings: the SST record and its CONTINUE records.
bool LecteurXls::lireSst(Records &r, const Enregistrement &e) {
  Suite s;
  s.ajouter(e.d, e.n);
  Enregistrement c;
  while (r.prochain() == kContinue && r.suivant(c)) s.ajouter(c.d, c.n);
  quint32 total = 0, uniques = 0;
  if (!s.u32(total) || !s.u32(uniques)) return true;  // an empty table
  // The count of the header is not trusted (some writers get it wrong): the strings are
  // read as long as there are bytes.
  while (!s.fini()) {
    QString t;
    if (!chaineBiff8(s, true, t))
      return refuser(
          QStringLiteral("table des textes endommagée (texte %1)").arg(m_sst.size() + 1));
    const int n = f.garderTexte(t);
    if (n < 0) return horsMesure();
    m_sst.push_back(n);
  }
  return true;
}

bool LecteurXls::globales(Records &r) {
  Enregistrement e;
  while (r.suivant(e)) {
    if (e.type == 0x000A) return true;  // EOF
    if (!globale(e, r)) return false;
  }
  return refuser(QStringLiteral("classeur tronqué (fin des données générales absente)"));
}

bool LecteurXls::globale(const Enregistrement &e, Records &r) {
  switch (e.type) {
    case 0x002F:  // FILEPASS
      return refuser(QStringLiteral("classeur protégé par un mot de passe"));
    case 0x0042:  // CODEPAGE
      if (e.n >= 2) {
        const CodePage page = CodePageBiff(u16(e.d));
        m_codePage = page.nom;
        m_table = page.table;
        m_decodeur.reset();
      }
      break;
    case 0x0022:  // DATEMODE
      if (e.n >= 2) m_1904 = u16(e.d) == 1;
      break;
    case 0x001E:  // FORMAT (BIFF2, BIFF3)
    case 0x041E: {
      if (m_version == 8 && e.n >= 5) {
        Suite s;
        s.ajouter(e.d + 2, e.n - 2);
        QString code;
        if (chaineBiff8(s, true, code)) m_formats.insert(u16(e.d), code);
      } else if (m_version == 5 && e.n >= 3) {
        const int nb = std::min<int>(e.d[2], e.n - 3);
        m_formats.insert(u16(e.d), texte8(e.d + 3, nb));
      } else if (m_version <= 4) {
        const int saut = m_version == 4 ? 2 : 0;
        if (e.n > saut) {
          const int nb = std::min<int>(e.d[saut], e.n - saut - 1);
          m_formats.insert(m_formatsLus, texte8(e.d + saut + 1, nb));
        }
        ++m_formatsLus;
      }
      break;
    }
    case 0x00E0:  // XF (BIFF5, BIFF8)
      if (e.n >= 4) m_formatsXf.push_back(u16(e.d + 2));
      break;
    case 0x0043:  // XF (BIFF2: its cells carry their format themselves)
      break;
    case 0x0243:  // XF (BIFF3)
    case 0x0443:  // XF (BIFF4)
      if (e.n >= 2) m_formatsXf.push_back(e.d[1]);
      break;
    case 0x0085:  // BOUNDSHEET
      if (e.n >= 6) m_feuillets.push_back({u32(e.d), e.d[5]});
      break;
    case 0x00FC:  // SST
      return lireSst(r, e);
    default:
      break;
  }
  return true;
}

bool LecteurXls::lire(int version) {
  m_version = version;
  Records r(m_flux, 0, &m_suivi);
  Enregistrement bof;
  if (!r.suivant(bof) || (bof.type & 0xFF) != 0x09)
    return refuser(QStringLiteral("flux de classeur sans en-tête"));
  if (version <= 4) {
    // An Excel 4 workbook of several sheets is not read as an empty sheet.
    if (bof.n >= 4 && u16(bof.d + 2) == 0x0100)
      return refuser(
          QStringLiteral("classeur Excel 4 de plusieurs feuilles, à enregistrer au "
                         "format .xls ou .xlsx"));
    // A file of one sheet: its formats come before its cells, in the same records.
    return feuille(r);
  }
  if (!globales(r)) return false;
  // The first worksheet: where its record says it starts, else the first worksheet that
  // follows the globals.
  for (const Feuillet &ft : m_feuillets) {
    if (ft.type != 0) continue;  // chart, macro or module sheet
    Records s(m_flux, ft.position, &m_suivi);
    Enregistrement b;
    if (s.suivant(b) && b.type == 0x0809 && b.n >= 4 && u16(b.d + 2) == 0x0010) return feuille(s);
    break;
  }
  Enregistrement e;
  while (r.suivant(e)) {
    if (e.type != 0x0809 || e.n < 4) continue;
    if (u16(e.d + 2) == 0x0010) return feuille(r);
    // Another kind of sheet: passed over to its end.
    int niveau = 1;
    while (niveau > 0 && r.suivant(e)) {
      if (e.type == 0x0809) ++niveau;
      if (e.type == 0x000A) --niveau;
    }
  }
  return refuser(QStringLiteral("classeur sans feuille de calcul"));
}

bool LecteurXls::feuille(Records &r) {
  Enregistrement e;
  int niveau = 1;
  while (r.suivant(e)) {
    if (e.type == 0x0009 || e.type == 0x0209 || e.type == 0x0409 || e.type == 0x0809) {
      ++niveau;  // a chart inside the sheet
      continue;
    }
    if (e.type == 0x000A) {
      if (--niveau == 0) return true;
      continue;
    }
    if (niveau > 1) continue;
    if (m_version <= 4 && !globale(e, r)) return false;
    if (!cellule(e, r)) return false;
  }
  // A sheet without its end record is whole only when the stream ends where it should.
  if (r.coupe() || m_tronque)
    return refuser(QStringLiteral("classeur tronqué ou endommagé (feuille incomplète)"));
  return true;
}

double valeurRk(quint32 rk) {
  double v;
  if (rk & 2) {
    v = double(qint32(rk) >> 2);
  } else {
    const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&v, &bits, sizeof v);
  }
  return (rk & 1) ? v / 100 : v;
}

bool LecteurXls::cellule(const Enregistrement &e, Records &r) {
  const uchar *d = e.d;
  const int n = e.n;
  if (e.type != 0x0207 && e.type != 0x0007 && e.type != 0x04BC && e.type != 0x0221 &&
      e.type != 0x0021 && e.type != 0x0236 && e.type != 0x0036 && e.type != kContinue)
    m_attenteLigne = -1;  // only these may stand between a formula and its text
  if ((e.type == 0x0207 || e.type == 0x0007) && m_attenteLigne > 0) return texteFormule(e, r);
  if (n < 4) return true;
  const int ligne = u16(d) + 1, colonne = u16(d + 2) + 1;
  // BIFF2 cells carry three bytes of attributes where later versions have a style.
  const int xf = n >= 6 ? u16(d + 4) : -1;
  const auto formatBiff2 = [&] { return n >= 7 ? d[5] & 0x3F : -1; };
  switch (e.type) {
    case 0x00FD:  // LABELSST
      if (n >= 10) {
        const quint32 i = u32(d + 6);
        if (i < m_sst.size()) {
          if (colonne > kColonnesMax) return placer(ligne, colonne, QString());
          if (!f.fixerTexte(ligne, colonne, m_sst[i])) return horsMesure();
        }
      }
      return true;
    case 0x0204:  // LABEL
    case 0x00D6:  // RSTRING
      if (m_version == 8) {
        Suite s;
        s.ajouter(d + 6, n - 6);
        Enregistrement c;
        while (r.prochain() == kContinue && r.suivant(c)) s.ajouter(c.d, c.n);
        QString t;
        if (n >= 9 && chaineBiff8(s, true, t)) return placer(ligne, colonne, t);
        return true;
      }
      if (n >= 8) return placer(ligne, colonne, texte8(d + 8, std::min<int>(u16(d + 6), n - 8)));
      return true;
    case 0x0004:  // LABEL (BIFF2)
      if (n >= 8) return placer(ligne, colonne, texte8(d + 8, std::min<int>(d[7], n - 8)));
      return true;
    case 0x0203:  // NUMBER
      if (n >= 14) return placerNombre(ligne, colonne, xf, f64(d + 6));
      return true;
    case 0x0003:  // NUMBER (BIFF2)
      if (n >= 15) return placerNombre(ligne, colonne, formatBiff2(), f64(d + 7));
      return true;
    case 0x0002:  // INTEGER (BIFF2)
      if (n >= 9) return placerNombre(ligne, colonne, formatBiff2(), u16(d + 7));
      return true;
    case 0x027E:  // RK
      if (n >= 10) return placerNombre(ligne, colonne, xf, valeurRk(u32(d + 6)));
      return true;
    case 0x00BD: {  // MULRK: style and value for each column from the first
      for (int i = 0; 4 + 6 * i + 6 <= n - 2; ++i)
        if (!placerNombre(ligne, colonne + i, u16(d + 4 + 6 * i), valeurRk(u32(d + 6 + 6 * i))))
          return false;
      return true;
    }
    case 0x0205:  // BOOLERR
    case 0x0005: {
      const int p = e.type == 0x0005 ? 7 : 6;
      if (n >= p + 2 && d[p + 1] == 0) return placer(ligne, colonne, d[p] ? u"1"_qs : u"0"_qs);
      return true;  // an error value reads as an empty cell
    }
    case 0x0006:    // FORMULA (BIFF2, BIFF5, BIFF8)
    case 0x0206:    // FORMULA (BIFF3)
    case 0x0406: {  // FORMULA (BIFF4)
      // Its last computed value: a number, or a marked result (text, boolean, error, "").
      const int p = (e.type == 0x0006 && m_version == 2) ? 7 : 6;
      if (n < p + 8) return true;
      const uchar *v = d + p;
      if (u16(v + 6) != 0xFFFF)
        return placerNombre(ligne, colonne, m_version == 2 ? formatBiff2() : xf, f64(v));
      switch (v[0]) {
        case 0:  // the text follows in a STRING record
          m_attenteLigne = ligne;
          m_attenteColonne = colonne;
          return true;
        case 1:
          return placer(ligne, colonne, v[2] ? u"1"_qs : u"0"_qs);
        default:  // error, empty text
          return true;
      }
    }
    default:
      break;
  }
  return true;
}

// The STRING record after a formula: its text result.
bool LecteurXls::texteFormule(const Enregistrement &e, Records &r) {
  const int l = m_attenteLigne, c = m_attenteColonne;
  m_attenteLigne = -1;
  QString t;
  if (m_version == 8) {
    Suite s;
    s.ajouter(e.d, e.n);
    Enregistrement k;
    while (r.prochain() == kContinue && r.suivant(k)) s.ajouter(k.d, k.n);
    if (!chaineBiff8(s, true, t)) return true;
  } else if (e.type == 0x0007) {
    if (e.n < 1) return true;
    t = texte8(e.d + 1, std::min<int>(e.d[0], e.n - 1));
  } else {
    if (e.n < 2) return true;
    t = texte8(e.d + 2, std::min<int>(u16(e.d), e.n - 2));
  }
  return placer(l, c, t);
}

}  // namespace

bool DebutBiff(const QByteArray &debut) {
  if (debut.size() < 6) return false;
  const auto *d = reinterpret_cast<const uchar *>(debut.constData());
  const quint16 type = u16(d), longueur = u16(d + 2);
  return (type == 0x0009 || type == 0x0209 || type == 0x0409 || type == 0x0809) && longueur >= 4 &&
         longueur <= 32;
}

bool LireXls(const QString &chemin, Feuille &feuille, QString &raison, Suivi &suivi) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) {
    raison = QStringLiteral("fichier introuvable ou illisible");
    return false;
  }
  if (fichier.size() > kTailleXlsMax) {
    raison = QStringLiteral("classeur de plus de %1 Mo").arg(kTailleXlsMax / (1024 * 1024));
    return false;
  }
  const uchar *d = fichier.size() > 0 ? fichier.map(0, fichier.size()) : nullptr;
  QByteArray copie;
  if (!d && fichier.size() > 0) {
    copie = fichier.readAll();
    d = reinterpret_cast<const uchar *>(copie.constData());
  }
  const qint64 n = fichier.size();
  QByteArray flux;
  bool tronque = false;
  int version = 8;
  if (DebutBiff(QByteArray::fromRawData(reinterpret_cast<const char *>(d),
                                        int(std::min<qint64>(n, 8))))) {
    // A bare stream, as the first versions wrote a sheet.
    flux = QByteArray(reinterpret_cast<const char *>(d), qsizetype(n));
  } else {
    ModLectureFic::FichierComposite c;
    if (!c.ouvrir(d, n, raison)) return false;
    // Excel 97 and later name the stream "Workbook", Excel 5 and 95 "Book".
    bool trouve = c.flux(QStringLiteral("Workbook"), flux, tronque, raison);
    if (!trouve && raison.isEmpty()) {
      trouve = c.flux(QStringLiteral("Book"), flux, tronque, raison);
      version = 5;
    }
    if (!raison.isEmpty()) return false;
    if (!trouve) {
      // An .xlsx protected by a password is a compound file holding the encrypted archive.
      QByteArray rien;
      raison = c.flux(QStringLiteral("EncryptedPackage"), rien, tronque, raison)
                   ? QStringLiteral("classeur protégé par un mot de passe")
                   : QStringLiteral(
                         "fichier composite sans classeur (document d'un autre "
                         "programme ?)");
      return false;
    }
  }
  // The version is told by the first record: its type up to BIFF4, its field after.
  if (flux.size() >= 8) {
    const auto *b = reinterpret_cast<const uchar *>(flux.constData());
    const quint16 type = u16(b);
    if (type == 0x0009)
      version = 2;
    else if (type == 0x0209)
      version = 3;
    else if (type == 0x0409)
      version = 4;
    else if (type == 0x0809 && u16(b + 4) == 0x0500)
      version = 5;
    else if (type == 0x0809 && u16(b + 4) == 0x0600)
      version = 8;
  }
  LecteurXls l(flux, tronque, feuille, raison, suivi);
  return l.lire(version);
}

}  // namespace Classeur::Interne
