// The XML workbook (.xlsx, .xlsm): a zip archive whose parts are found through their
// relationships (package, workbook), read as a stream of XML tokens so that memory follows
// what the sheet holds, never the size of a part. Elements are known by their local name
// and namespace, whatever prefix the writer chose.
#include <zip.h>

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>
#include <optional>

#include "imports/classeurinterne.h"

namespace Classeur::Interne {

namespace {

// Namespaces of the two editions of the format (transitional, strict).
const QString kNsFeuille =
    QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kNsFeuilleStricte = QStringLiteral("http://purl.oclc.org/ooxml/spreadsheetml/main");
const QString kNsRelations =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kNsRelationsStrictes =
    QStringLiteral("http://purl.oclc.org/ooxml/officeDocument/relationships");

// One cell holds at most 32,767 characters in the program that made the format; more than
// this in one element is no workbook.
constexpr qsizetype kTexteElementMax = 1024 * 1024;

bool espaceFeuille(QStringView ns) {
  // Hand-made files sometimes leave the namespace out.
  return ns.isEmpty() || ns == kNsFeuille || ns == kNsFeuilleStricte;
}

// The parser keeps a token (a text, a tag with its attributes, a comment) whole before it
// gives it, and in UTF-16: a part made of one huge token would cost twice its size. The
// bytes are followed here token by token, and none may run past this.
constexpr qint64 kJetonMax = 4 * 1024 * 1024;

class Jetons {
 public:
  // False when the current token runs past kJetonMax.
  bool suivre(const char *d, qsizetype n);

 private:
  enum Etat { Texte, Chevron, Balise, Guillemets, Bang, Commentaire, Cdata, Pi, Declaration };
  void fin() {
    m_etat = Texte;
    m_longueur = 0;
  }
  Etat m_etat = Texte;
  char m_guillemet = 0;
  qint64 m_longueur = 0;
  QByteArray m_bang;  // the first bytes after "<!"
  int m_crochets = 0;
  char m_avant[2] = {0, 0};
};

bool Jetons::suivre(const char *d, qsizetype n) {
  static const QByteArray cdata("[CDATA["), commentaire("--");
  for (qsizetype i = 0; i < n; ++i) {
    const char c = d[i];
    if (++m_longueur > kJetonMax) return false;
    switch (m_etat) {
      case Texte:
        if (c == '<') {
          m_etat = Chevron;
          m_longueur = 1;
        }
        break;
      case Chevron:
        if (c == '!') {
          m_etat = Bang;
          m_bang.clear();
        } else if (c == '?') {
          m_etat = Pi;
        } else if (c == '>') {
          fin();
        } else {
          m_etat = Balise;
        }
        break;
      case Balise:
        if (c == '"' || c == '\'') {
          m_guillemet = c;
          m_etat = Guillemets;
        } else if (c == '>') {
          fin();
        }
        break;
      case Guillemets:
        if (c == m_guillemet) m_etat = Balise;
        break;
      case Bang:
        m_bang += c;
        if (m_bang == commentaire) {
          m_etat = Commentaire;
        } else if (m_bang == cdata) {
          m_etat = Cdata;
        } else if (!cdata.startsWith(m_bang) && !commentaire.startsWith(m_bang)) {
          m_etat = Declaration;  // <!DOCTYPE ...>, its internal subset in brackets
          m_crochets = c == '[' ? 1 : 0;
          if (c == '>') fin();
        }
        break;
      case Commentaire:
        if (c == '>' && m_avant[0] == '-' && m_avant[1] == '-') fin();
        break;
      case Cdata:
        if (c == '>' && m_avant[0] == ']' && m_avant[1] == ']') fin();
        break;
      case Pi:
        if (c == '>' && m_avant[1] == '?') fin();
        break;
      case Declaration:
        if (c == '[')
          ++m_crochets;
        else if (c == ']')
          --m_crochets;
        else if (c == '>' && m_crochets <= 0)
          fin();
        break;
    }
    m_avant[0] = m_avant[1];
    m_avant[1] = c;
  }
  return true;
}

struct Relation {
  QString type;
  QString cible;  // name of the part in the archive
};

// "xl/worksheets/sheet1.xml" and "../media/x.png" from "xl/workbook.xml".
QString resoudre(const QString &source, QString cible) {
  cible = QUrl::fromPercentEncoding(cible.toUtf8()).replace(QLatin1Char('\\'), QLatin1Char('/'));
  QString chemin;
  if (cible.startsWith(QLatin1Char('/'))) {
    chemin = cible;
  } else {
    const qsizetype barre = source.lastIndexOf(QLatin1Char('/'));
    chemin = (barre >= 0 ? source.left(barre + 1) : QString()) + cible;
  }
  QStringList parties;
  for (const QString &p : chemin.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (p == QLatin1String(".")) continue;
    if (p == QLatin1String("..")) {
      if (!parties.isEmpty()) parties.removeLast();
      continue;
    }
    parties << p;
  }
  return parties.join(QLatin1Char('/'));
}

class Archive {
 public:
  ~Archive() {
    if (m_z) zip_discard(m_z);
  }
  bool ouvrir(const QString &chemin, QString &raison);
  bool contient(const QString &nom) const { return m_entrees.contains(nom.toLower()); }
  std::optional<zip_uint64_t> entree(const QString &nom) const {
    const auto it = m_entrees.constFind(nom.toLower());
    if (it == m_entrees.cend()) return std::nullopt;
    return *it;
  }
  zip_t *zip() const { return m_z; }
  // Bytes the parts may still give once uncompressed.
  qint64 budget = kOctetsXlsxMax;
  // The caller's progress, told against what the archive says its entries hold.
  Suivi *suivi = nullptr;
  qint64 total = 0;

 private:
  zip_t *m_z = nullptr;
  QHash<QString, zip_uint64_t> m_entrees;  // lower-case name, "/" separators
};

bool Archive::ouvrir(const QString &chemin, QString &raison) {
  int rc = 0;
  m_z = zip_open(QFile::encodeName(chemin).constData(), ZIP_RDONLY, &rc);
  if (!m_z) {
    raison = QStringLiteral("archive illisible (%1)").arg(rc);
    return false;
  }
  const zip_int64_t n = zip_get_num_entries(m_z, 0);
  if (n < 0 || n > kEntreesXlsxMax) {
    raison = QStringLiteral("archive de plus de %1 entrées : ce n'est pas un classeur")
                 .arg(kEntreesXlsxMax);
    return false;
  }
  for (zip_int64_t i = 0; i < n; ++i) {
    const char *nom = zip_get_name(m_z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    if (!nom) continue;
    QString cle = QString::fromUtf8(nom).replace(QLatin1Char('\\'), QLatin1Char('/')).toLower();
    while (cle.startsWith(QLatin1Char('/'))) cle.remove(0, 1);
    if (!m_entrees.contains(cle)) m_entrees.insert(cle, zip_uint64_t(i));
    zip_stat_t etat;
    if (zip_stat_index(m_z, zip_uint64_t(i), 0, &etat) == 0 && (etat.valid & ZIP_STAT_SIZE))
      total = std::min<qint64>(kOctetsXlsxMax,
                               total + qint64(std::min<zip_uint64_t>(etat.size, kOctetsXlsxMax)));
  }
  return true;
}

// One part read as XML tokens, its bytes uncompressed as the reader asks for them.
class Partie {
 public:
  Partie(Archive &a, QString nom, QString &raison)
      : m_a(a), m_nom(std::move(nom)), m_raison(raison) {}
  ~Partie() {
    if (m_f) zip_fclose(m_f);
  }
  bool ouvrir();
  // The next token; false at the end of the part or on a fault (then `raison` is set).
  bool suivant();
  QXmlStreamReader &xml() { return m_xml; }
  int profondeur() const { return m_profondeur; }
  bool estDebut(const char *nom) const {
    return m_xml.isStartElement() && m_xml.name() == QLatin1String(nom) &&
           espaceFeuille(m_xml.namespaceUri());
  }
  // The text of the element just opened, to its end (nested elements' text included).
  std::optional<QString> texte();
  // Skips the element just opened.
  bool passer();
  bool enFaute() const { return m_faute; }
  bool faute(const QString &texte) {
    m_raison = texte;
    m_faute = true;
    return false;
  }

 private:
  bool alimenter();

  Archive &m_a;
  QString m_nom;
  QString &m_raison;
  zip_file_t *m_f = nullptr;
  QXmlStreamReader m_xml;
  QByteArray m_tampon;
  Jetons m_jetons;
  bool m_finDonnees = false;
  bool m_faute = false;
  int m_profondeur = 0;
};

bool Partie::ouvrir() {
  const auto e = m_a.entree(m_nom);
  if (!e) return faute(QStringLiteral("partie %1 absente de l'archive").arg(m_nom));
  m_f = zip_fopen_index(m_a.zip(), *e, 0);
  if (!m_f)
    return faute(QStringLiteral("partie %1 illisible (archive chiffrée ou endommagée)").arg(m_nom));
  m_tampon.resize(256 * 1024);
  return true;
}

bool Partie::alimenter() {
  const zip_int64_t lu = zip_fread(m_f, m_tampon.data(), zip_uint64_t(m_tampon.size()));
  if (lu < 0) return faute(QStringLiteral("partie %1 endommagée dans l'archive").arg(m_nom));
  if (lu == 0) {
    m_finDonnees = true;
    return true;
  }
  m_a.budget -= lu;
  if (m_a.suivi && m_a.total > 0 &&
      !m_a.suivi->avancer(
          int(std::min<qint64>(99, (kOctetsXlsxMax - m_a.budget) * 100 / m_a.total))))
    return faute(MessageLectureInterrompue());
  if (m_a.budget < 0)
    return faute(QStringLiteral("classeur de plus de %1 Mo une fois décompressé")
                     .arg(kOctetsXlsxMax / (1024 * 1024)));
  if (!m_jetons.suivre(m_tampon.constData(), qsizetype(lu)))
    return faute(QStringLiteral("partie %1 : plus de %2 Mo d'un seul tenant (texte, balise ou "
                                "commentaire)")
                     .arg(m_nom)
                     .arg(kJetonMax / (1024 * 1024)));
  m_xml.addData(QByteArray(m_tampon.constData(), qsizetype(lu)));
  return true;
}

bool Partie::suivant() {
  if (m_faute) return false;
  for (;;) {
    const QXmlStreamReader::TokenType t = m_xml.readNext();
    if (t == QXmlStreamReader::Invalid) {
      if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_finDonnees) {
        if (!alimenter()) return false;
        continue;
      }
      if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return faute(QStringLiteral("partie %1 vide ou tronquée").arg(m_nom));
      return faute(QStringLiteral("partie %1 mal formée (ligne %2) : %3")
                       .arg(m_nom)
                       .arg(m_xml.lineNumber())
                       .arg(m_xml.errorString()));
    }
    if (t == QXmlStreamReader::EndDocument) return false;
    if (t == QXmlStreamReader::StartElement && ++m_profondeur > kProfondeurXmlMax)
      return faute(QStringLiteral("partie %1 : éléments imbriqués sur plus de %2 niveaux")
                       .arg(m_nom)
                       .arg(kProfondeurXmlMax));
    if (t == QXmlStreamReader::EndElement) --m_profondeur;
    return true;
  }
}

std::optional<QString> Partie::texte() {
  const int niveau = m_profondeur;
  QString t;
  while (suivant()) {
    if (m_xml.isEndElement() && m_profondeur < niveau) return t;
    if (m_xml.isCharacters()) {
      if (t.size() + m_xml.text().size() > kTexteElementMax) {
        faute(QStringLiteral("partie %1 : texte de plus de %2 caractères dans une cellule")
                  .arg(m_nom)
                  .arg(kTexteElementMax));
        return std::nullopt;
      }
      t += m_xml.text();
    }
  }
  if (!m_faute) faute(QStringLiteral("partie %1 tronquée").arg(m_nom));
  return std::nullopt;
}

bool Partie::passer() {
  const int niveau = m_profondeur;
  while (suivant())
    if (m_xml.isEndElement() && m_profondeur < niveau) return true;
  if (!m_faute) faute(QStringLiteral("partie %1 tronquée").arg(m_nom));
  return false;
}

// The text of a shared or inline string: its <t>, or the <t> of its runs; the phonetic
// runs (<rPh>) are a reading aid, not the text.
std::optional<QString> texteChaine(Partie &p) {
  const int niveau = p.profondeur();
  QString t;
  while (p.suivant()) {
    QXmlStreamReader &x = p.xml();
    if (x.isEndElement() && p.profondeur() < niveau) return DecoderEchappements(t);
    if (!x.isStartElement()) continue;
    if (p.estDebut("t")) {
      const auto morceau = p.texte();
      if (!morceau) return std::nullopt;
      t += *morceau;
    } else if (!p.estDebut("r")) {
      if (!p.passer()) return std::nullopt;
    }
  }
  if (!p.enFaute()) p.faute(QStringLiteral("chaîne tronquée"));
  return std::nullopt;
}

// Relationships of a part: Id -> type and target part.
bool lireRelations(Archive &a, const QString &source, QHash<QString, Relation> &relations,
                   QString &raison) {
  const qsizetype barre = source.lastIndexOf(QLatin1Char('/'));
  const QString nom = source.left(barre + 1) + QStringLiteral("_rels/") + source.mid(barre + 1) +
                      QStringLiteral(".rels");
  if (!a.contient(nom)) return true;
  Partie p(a, nom, raison);
  if (!p.ouvrir()) return false;
  while (p.suivant()) {
    const QXmlStreamReader &x = p.xml();
    if (!x.isStartElement() || x.name() != QLatin1String("Relationship")) continue;
    const QXmlStreamAttributes at = x.attributes();
    if (at.value(QLatin1String("TargetMode"))
            .compare(QLatin1String("External"), Qt::CaseInsensitive) == 0)
      continue;
    if (relations.size() >= kEntreesXlsxMax)
      return p.faute(QStringLiteral("%1 : trop de relations").arg(nom));
    relations.insert(at.value(QLatin1String("Id")).toString(),
                     {at.value(QLatin1String("Type")).toString(),
                      resoudre(source, at.value(QLatin1String("Target")).toString())});
  }
  return !p.enFaute();
}

QString cibleDeType(const QHash<QString, Relation> &relations, QLatin1String fin) {
  for (const Relation &r : relations)
    if (r.type.endsWith(fin)) return r.cible;
  return {};
}

// An unsigned decimal number, or -1 when the text is not one or passes `max`.
qint64 entier(QStringView t, qint64 max) {
  t = t.trimmed();
  if (t.isEmpty() || t.size() > 12) return -1;
  qint64 n = 0;
  for (const QChar c : t) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    n = n * 10 + (c.unicode() - '0');
  }
  return n <= max ? n : -1;
}

// A cell reference "BC12": its column (0 without letters) and row (0 without digits). False
// for a reference past the grid, whatever its length.
bool lireReference(QStringView ref, int &colonne, int &ligne) {
  colonne = 0;
  ligne = 0;
  qsizetype i = 0;
  for (; i < ref.size(); ++i) {
    const char16_t c = QChar::toUpper(ref.at(i).unicode());
    if (c < u'A' || c > u'Z') break;
    colonne = colonne * 26 + (c - u'A' + 1);
    if (colonne > kColonnesMax) return false;
  }
  for (; i < ref.size(); ++i) {
    const char16_t c = ref.at(i).unicode();
    if (c < u'0' || c > u'9') return true;  // not a reference: ignored
    ligne = ligne * 10 + (c - u'0');
    if (ligne > kLignesMax) return false;
  }
  return true;
}

// A date written as text (cells of type "d"): its serial number.
QString serieIso(const QString &v) {
  QDateTime dt = QDateTime::fromString(v, Qt::ISODateWithMs);
  if (!dt.isValid()) dt = QDateTime(QDate::fromString(v, Qt::ISODate), QTime(0, 0));
  if (!dt.isValid()) {
    // A time of day alone is the fraction of a day.
    const QTime h = QTime::fromString(v, Qt::ISODateWithMs);
    if (!h.isValid()) return v;
    return TexteNombre(h.msecsSinceStartOfDay() / 86400000.0);
  }
  const QTime h = dt.time();
  return TexteNombre(SerieDate(dt.date().year(), dt.date().month(), dt.date().day(), h.hour(),
                               h.minute(), h.second() + h.msec() / 1000.0));
}

class LecteurXlsx {
 public:
  LecteurXlsx(Archive &a, Feuille &f, QString &raison) : a(a), f(f), raison(raison) {}
  bool lire();

 private:
  bool lireClasseur(const QString &partie, QString &feuille, QString &partagees, QString &styles);
  bool lirePartagees(const QString &partie);
  bool lireStyles(const QString &partie);
  bool lireFeuille(const QString &partie);
  bool cellule(Partie &p, int ligne, int &colonne);
  bool refuser(const QString &texte) {
    raison = texte;
    return false;
  }

  bool placerPartagees();

  Archive &a;
  Feuille &f;
  QString &raison;
  bool m_1904 = false;
  // The cells that show a shared string, read before the strings: only the strings they use
  // are kept, and the reading of the strings stops after the last one used.
  struct Renvoi {
    qint32 ligne, colonne, index;
  };
  std::vector<Renvoi> m_renvois;
  std::vector<bool> m_utilisees;   // shared string -> used by a cell
  std::vector<int> m_partagees;    // shared string -> text of the sheet (-1: not kept)
  std::vector<bool> m_stylesDate;  // cell style -> shows a date
};

bool LecteurXlsx::lire() {
  QHash<QString, Relation> paquet;
  if (!lireRelations(a, QString(), paquet, raison)) return false;
  QString classeur = cibleDeType(paquet, QLatin1String("/officeDocument"));
  if (classeur.isEmpty() || !a.contient(classeur)) classeur = QStringLiteral("xl/workbook.xml");
  if (!a.contient(classeur)) {
    return refuser(a.contient(QStringLiteral("xl/workbook.bin"))
                       ? QStringLiteral("classeur binaire (.xlsb), à enregistrer au format .xlsx")
                       : QStringLiteral("ce n'est pas un classeur (archive sans classeur)"));
  }
  if (classeur.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive))
    return refuser(QStringLiteral("classeur binaire (.xlsb), à enregistrer au format .xlsx"));
  QString feuille, partagees, styles;
  if (!lireClasseur(classeur, feuille, partagees, styles)) return false;
  if (feuille.isEmpty()) return refuser(QStringLiteral("classeur sans feuille de calcul"));
  if (m_1904 && !styles.isEmpty() && !lireStyles(styles)) return false;
  if (!lireFeuille(feuille)) return false;
  if (!m_renvois.empty() && !partagees.isEmpty() && !lirePartagees(partagees)) return false;
  return placerPartagees();
}

// The workbook part: its date system and the parts of its first worksheet, shared strings
// and styles.
bool LecteurXlsx::lireClasseur(const QString &partie, QString &feuille, QString &partagees,
                               QString &styles) {
  QHash<QString, Relation> relations;
  if (!lireRelations(a, partie, relations, raison)) return false;
  Partie p(a, partie, raison);
  if (!p.ouvrir()) return false;
  QStringList ids;
  while (p.suivant()) {
    if (p.estDebut("workbookPr")) {
      const QStringView v = p.xml().attributes().value(QLatin1String("date1904"));
      m_1904 =
          v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    } else if (p.estDebut("sheet")) {
      // The relationship's id, whatever the prefix of its namespace.
      QString id;
      for (const QXmlStreamAttribute &at : p.xml().attributes())
        if (at.name() == QLatin1String("id") &&
            (at.namespaceUri() == kNsRelations || at.namespaceUri() == kNsRelationsStrictes))
          id = at.value().toString();
      if (ids.size() < kEntreesXlsxMax) ids << id;
    }
  }
  if (p.enFaute()) return false;
  // The first worksheet in the workbook's order (a chart sheet holds no cells).
  for (const QString &id : std::as_const(ids)) {
    const auto it = relations.constFind(id);
    if (it != relations.cend() && it->type.endsWith(QLatin1String("/worksheet")) &&
        a.contient(it->cible)) {
      feuille = it->cible;
      break;
    }
  }
  if (feuille.isEmpty() && relations.isEmpty() &&
      a.contient(QStringLiteral("xl/worksheets/sheet1.xml")))
    feuille = QStringLiteral("xl/worksheets/sheet1.xml");
  partagees = cibleDeType(relations, QLatin1String("/sharedStrings"));
  if (partagees.isEmpty() && a.contient(QStringLiteral("xl/sharedStrings.xml")))
    partagees = QStringLiteral("xl/sharedStrings.xml");
  if (!partagees.isEmpty() && !a.contient(partagees)) partagees.clear();
  styles = cibleDeType(relations, QLatin1String("/styles"));
  if (!styles.isEmpty() && !a.contient(styles)) styles.clear();
  return true;
}

bool LecteurXlsx::lirePartagees(const QString &partie) {
  Partie p(a, partie, raison);
  if (!p.ouvrir()) return false;
  m_partagees.assign(m_utilisees.size(), -1);
  size_t i = 0;
  while (i < m_utilisees.size() && p.suivant()) {
    if (!p.estDebut("si")) continue;
    if (!m_utilisees[i]) {
      if (!p.passer()) return false;
      ++i;
      continue;
    }
    const auto t = texteChaine(p);
    if (!t) return false;
    const int n = f.garderTexte(*t);
    if (n < 0)
      return refuser(QStringLiteral("plus de %1 textes ou de %2 caractères : classeur hors "
                                    "de mesure pour une importation")
                         .arg(kCellulesMax)
                         .arg(kCaracteresMax));
    m_partagees[i++] = n;
  }
  return !p.enFaute();
}

bool LecteurXlsx::placerPartagees() {
  for (const Renvoi &r : m_renvois) {
    const int n = size_t(r.index) < m_partagees.size() ? m_partagees[size_t(r.index)] : -1;
    if (n >= 0 && !f.fixerTexte(r.ligne, r.colonne, n)) return refuser(MessageHorsMesure());
  }
  return true;
}

bool LecteurXlsx::lireStyles(const QString &partie) {
  Partie p(a, partie, raison);
  if (!p.ouvrir()) return false;
  QHash<int, QString> formats;
  int niveauXfs = -1;
  while (p.suivant()) {
    QXmlStreamReader &x = p.xml();
    if (x.isEndElement() && p.profondeur() < niveauXfs) niveauXfs = -1;
    if (p.estDebut("numFmt")) {
      const qint64 id = entier(x.attributes().value(QLatin1String("numFmtId")), 1'000'000);
      if (id >= 0 && formats.size() < kEntreesXlsxMax)
        formats.insert(int(id), x.attributes().value(QLatin1String("formatCode")).toString());
    } else if (p.estDebut("cellXfs")) {
      niveauXfs = p.profondeur();
    } else if (niveauXfs >= 0 && p.estDebut("xf")) {
      if (qsizetype(m_stylesDate.size()) >= kEntreesXlsxMax * 10)
        return p.faute(QStringLiteral("%1 : trop de styles").arg(partie));
      const qint64 id = entier(x.attributes().value(QLatin1String("numFmtId")), 1'000'000);
      m_stylesDate.push_back(id >= 0 && FormatDate(int(id), formats.value(int(id))));
    }
  }
  return !p.enFaute();
}

bool LecteurXlsx::lireFeuille(const QString &partie) {
  Partie p(a, partie, raison);
  if (!p.ouvrir()) return false;
  int ligne = 0;
  while (p.suivant()) {
    if (p.estDebut("row")) {
      const QStringView r = p.xml().attributes().value(QLatin1String("r"));
      if (r.isEmpty()) {
        ++ligne;
      } else {
        const qint64 n = entier(r, kLignesMax);
        if (n < 1)
          return refuser(QStringLiteral("ligne %1 hors d'une feuille (1 à %2) : fichier "
                                        "endommagé")
                             .arg(r.left(20).toString())
                             .arg(kLignesMax));
        ligne = int(n);
      }
      if (ligne > kLignesMax)
        return refuser(QStringLiteral("plus de %1 lignes : fichier endommagé").arg(kLignesMax));
      int colonne = 0;
      const int niveau = p.profondeur();
      while (p.suivant()) {
        if (p.xml().isEndElement() && p.profondeur() < niveau) break;
        if (p.estDebut("c")) {
          if (!cellule(p, ligne, colonne)) return false;
        } else if (p.xml().isStartElement() && !p.passer()) {
          return false;
        }
      }
    }
  }
  return !p.enFaute();
}

// One <c>: its place, its type and value, stored.
bool LecteurXlsx::cellule(Partie &p, int ligne, int &colonne) {
  const QXmlStreamAttributes at = p.xml().attributes();
  const QStringView ref = at.value(QLatin1String("r"));
  int c = 0, l = 0;
  if (!lireReference(ref, c, l))
    return refuser(QStringLiteral("cellule %1 hors d'une feuille (colonnes A à XFD, lignes 1 à "
                                  "%2) : fichier endommagé")
                       .arg(ref.left(20).toString())
                       .arg(kLignesMax));
  colonne = c > 0 ? c : colonne + 1;
  if (l > 0) ligne = l;
  if (colonne > kColonnesMax || ligne < 1)
    return refuser(QStringLiteral("cellule hors d'une feuille : fichier endommagé"));
  const QString type = at.value(QLatin1String("t")).toString();
  const qint64 style = entier(at.value(QLatin1String("s")), 10'000'000);
  std::optional<QString> v, inl;
  const int niveau = p.profondeur();
  while (p.suivant()) {
    if (p.xml().isEndElement() && p.profondeur() < niveau) break;
    if (!p.xml().isStartElement()) continue;
    if (p.estDebut("v")) {
      v = p.texte();
      if (!v) return false;
    } else if (p.estDebut("is")) {
      inl = texteChaine(p);
      if (!inl) return false;
    } else if (!p.passer()) {
      return false;
    }
  }
  if (p.enFaute()) return false;
  const QString valeur = v.value_or(QString());
  QString t;
  bool nombre = false;
  if (type == QLatin1String("s")) {
    // A shared string: placed once the strings are read (an index past the import's cells
    // names no string it could keep).
    const qint64 n = entier(valeur, kCellulesMax - 1);
    if (n >= 0) {
      if (qsizetype(m_renvois.size()) >= kCellulesMax) return refuser(MessageHorsMesure());
      m_renvois.push_back({ligne, colonne, qint32(n)});
      if (size_t(n) >= m_utilisees.size()) m_utilisees.resize(size_t(n) + 1, false);
      m_utilisees[size_t(n)] = true;
    }
    return true;
  } else if (type == QLatin1String("inlineStr")) {
    t = inl ? *inl : DecoderEchappements(valeur);
  } else if (type == QLatin1String("str")) {
    t = DecoderEchappements(valeur);
  } else if (type == QLatin1String("e")) {
    // An error value (#N/A, #DIV/0!...) reads as an empty cell.
  } else if (type == QLatin1String("d")) {
    t = serieIso(valeur.trimmed());
  } else if (type == QLatin1String("b")) {
    t = valeur.trimmed() == QLatin1String("true")    ? QStringLiteral("1")
        : valeur.trimmed() == QLatin1String("false") ? QStringLiteral("0")
                                                     : valeur.trimmed();
  } else if (!valeur.isEmpty()) {
    bool ok = false;
    double n = valeur.toDouble(&ok);
    if (ok && m_1904 && style >= 0 && style < qint64(m_stylesDate.size()) &&
        m_stylesDate.at(size_t(style)))
      n += kDecalage1904;
    t = ok ? TexteNombre(n) : valeur;
    nombre = ok;
  }
  // The place is in the grid (checked above): only the limits of an import refuse it.
  if (!(nombre ? f.fixerNombre(ligne, colonne, t) : f.fixer(ligne, colonne, t)))
    return refuser(MessageHorsMesure());
  return true;
}

}  // namespace

QString DecoderEchappements(const QString &texte) {
  if (!texte.contains(QLatin1String("_x"))) return texte;
  QString r;
  r.reserve(texte.size());
  for (qsizetype i = 0; i < texte.size(); ++i) {
    if (texte.at(i) == QLatin1Char('_') && i + 6 < texte.size() &&
        texte.at(i + 1) == QLatin1Char('x') && texte.at(i + 6) == QLatin1Char('_')) {
      bool ok = false;
      const uint code = QStringView(texte).mid(i + 2, 4).toUInt(&ok, 16);
      if (ok) {
        r += QChar(char16_t(code));
        i += 6;
        continue;
      }
    }
    r += texte.at(i);
  }
  return r;
}

bool LireXlsx(const QString &chemin, Feuille &feuille, QString &raison, Suivi &suivi) {
  Archive a;
  a.suivi = &suivi;
  if (!a.ouvrir(chemin, raison)) return false;
  LecteurXlsx l(a, feuille, raison);
  return l.lire();
}

}  // namespace Classeur::Interne
