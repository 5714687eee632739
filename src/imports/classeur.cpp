// Workbook readers: the old binary format through FreeXL, the XML format from its zip
// parts (workbook, relations, shared strings, first sheet).
#include "imports/classeur.h"

#include <freexl.h>
#include <zip.h>

#include <QDate>
#include <QFile>
#include <QTime>
#include <cmath>
#include <pugixml.hpp>

namespace Classeur {

QString Feuille::cellule(int ligne, int colonne) const {
  if (ligne < 1 || colonne < 1 || ligne > m_lignes.size()) return {};
  const QStringList &l = m_lignes.at(ligne - 1);
  return colonne <= l.size() ? l.at(colonne - 1) : QString();
}

void Feuille::fixer(int ligne, int colonne, const QString &valeur) {
  if (ligne < 1 || colonne < 1 || valeur.isEmpty()) return;
  while (m_lignes.size() < ligne) m_lignes.append(QStringList());
  QStringList &l = m_lignes[ligne - 1];
  while (l.size() < colonne) l.append(QString());
  l[colonne - 1] = valeur;
}

QString TexteNombre(double valeur) {
  if (!std::isfinite(valeur)) return {};
  if (valeur == std::floor(valeur) && std::fabs(valeur) < 1e15)
    return QString::number(qint64(valeur));
  // 15 significant digits, as the workbook keeps them, written without an exponent.
  const int entiers = valeur == 0 ? 1 : int(std::floor(std::log10(std::fabs(valeur)))) + 1;
  QString t = QString::number(valeur, 'f', qBound(0, 15 - entiers, 30));
  if (t.contains(QLatin1Char('.'))) {
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  }
  return t;
}

double SerieDate(int annee, int mois, int jour, int heures, int minutes, double secondes) {
  const QDate d(annee, mois, jour);
  if (!d.isValid()) return 0;
  return double(QDate(1899, 12, 30).daysTo(d)) +
         (heures * 3600 + minutes * 60 + secondes) / 86400.0;
}

namespace {

// --- binary workbooks ----------------------------------------------------------------------

// FreeXL gives dates as texts; the list import wants their serial numbers back.
QString serieDepuisTexte(const char *texte, unsigned char type) {
  const QString t = QString::fromUtf8(texte);
  int a = 1899, m = 12, j = 30, h = 0, mi = 0;
  double s = 0;
  if (type == FREEXL_CELL_DATE || type == FREEXL_CELL_DATETIME) {
    const QDate d = QDate::fromString(t.left(10), u"yyyy-MM-dd"_qs);
    if (!d.isValid()) return t;
    a = d.year();
    m = d.month();
    j = d.day();
  }
  const QString heure = type == FREEXL_CELL_DATETIME ? t.mid(11)
                        : type == FREEXL_CELL_TIME   ? t
                                                     : QString();
  if (!heure.isEmpty()) {
    const QStringList p = heure.split(QLatin1Char(':'));
    h = p.value(0).toInt();
    mi = p.value(1).toInt();
    s = p.value(2).toDouble();
  }
  return TexteNombre(SerieDate(a, m, j, h, mi, s));
}

bool lireXls(const QString &chemin, Feuille &f, QString *erreur) {
  const void *h = nullptr;
  const QByteArray nom = QFile::encodeName(chemin);
  int rc = freexl_open(nom.constData(), &h);
  auto fermer = [&] {
    if (h) freexl_close(h);
  };
  if (rc != FREEXL_OK) {
    if (erreur) *erreur = QStringLiteral("FreeXL %1").arg(rc);
    fermer();
    return false;
  }
  unsigned int protege = 0;
  if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &protege) == FREEXL_OK &&
      protege == FREEXL_BIFF_OBFUSCATED) {
    if (erreur) *erreur = QStringLiteral("classeur protégé par un mot de passe");
    fermer();
    return false;
  }
  unsigned int lignes = 0;
  unsigned short colonnes = 0;
  if (freexl_select_active_worksheet(h, 0) != FREEXL_OK ||
      freexl_worksheet_dimensions(h, &lignes, &colonnes) != FREEXL_OK) {
    if (erreur) *erreur = QStringLiteral("première feuille illisible");
    fermer();
    return false;
  }
  for (unsigned int r = 0; r < lignes; ++r) {
    for (unsigned short c = 0; c < colonnes; ++c) {
      FreeXL_CellValue v;
      if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) continue;
      QString t;
      switch (v.type) {
        case FREEXL_CELL_INT:
          t = QString::number(v.value.int_value);
          break;
        case FREEXL_CELL_DOUBLE:
          t = TexteNombre(v.value.double_value);
          break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
          t = QString::fromUtf8(v.value.text_value);
          break;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
          // FreeXL has already turned 1904-system serials into dates: the serial is the
          // 1900 system's whatever the workbook's date mode.
          t = serieDepuisTexte(v.value.text_value, v.type);
          break;
        default:
          break;
      }
      f.fixer(int(r) + 1, int(c) + 1, t);
    }
  }
  fermer();
  return true;
}

// --- XML workbooks -------------------------------------------------------------------------

bool lirePartie(zip_t *z, const char *nom, QByteArray &octets) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(z, nom, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
  // A part is never larger than this in a workbook a user imports.
  if (st.size > 512u * 1024u * 1024u) return false;
  zip_file_t *fz = zip_fopen(z, nom, 0);
  if (!fz) return false;
  octets.resize(qsizetype(st.size));
  const zip_int64_t lu = zip_fread(fz, octets.data(), st.size);
  zip_fclose(fz);
  return lu == zip_int64_t(st.size);
}

// Text of a shared or inline string: its <t>, or the <t> of its runs (phonetic runs aside).
QString texteChaine(const pugi::xml_node &si) {
  QString t;
  for (const pugi::xml_node &n : si.children()) {
    const std::string nom = n.name();
    if (nom == "t")
      t += QString::fromUtf8(n.text().get());
    else if (nom == "r")
      t += QString::fromUtf8(n.child("t").text().get());
  }
  return t;
}

// "BC12" -> column 55 (from 1); 0 when the reference has no letters.
int colonneDeReference(const char *ref) {
  int c = 0;
  for (; *ref >= 'A' && *ref <= 'Z'; ++ref) c = c * 26 + (*ref - 'A' + 1);
  return c;
}

QString cheminFeuille(zip_t *z) {
  QByteArray wb, rels;
  if (!lirePartie(z, "xl/workbook.xml", wb)) return {};
  pugi::xml_document d;
  if (!d.load_buffer(wb.constData(), size_t(wb.size()))) return {};
  const pugi::xml_node feuille = d.child("workbook").child("sheets").child("sheet");
  if (!feuille) return {};
  const std::string id = feuille.attribute("r:id").value();
  if (lirePartie(z, "xl/_rels/workbook.xml.rels", rels)) {
    pugi::xml_document r;
    if (r.load_buffer(rels.constData(), size_t(rels.size()))) {
      for (const pugi::xml_node &rel : r.child("Relationships").children("Relationship")) {
        if (id != rel.attribute("Id").value()) continue;
        QString cible = QString::fromUtf8(rel.attribute("Target").value());
        if (cible.startsWith(QLatin1Char('/'))) return cible.mid(1);
        return QStringLiteral("xl/") + cible;
      }
    }
  }
  return QStringLiteral("xl/worksheets/sheet1.xml");
}

bool lireXlsx(const QString &chemin, Feuille &f, QString *erreur) {
  int rc = 0;
  zip_t *z = zip_open(QFile::encodeName(chemin).constData(), ZIP_RDONLY, &rc);
  if (!z) {
    if (erreur) *erreur = QStringLiteral("archive illisible (%1)").arg(rc);
    return false;
  }
  struct Fermeture {
    zip_t *z;
    ~Fermeture() { zip_discard(z); }
  } fermeture{z};

  QStringList partagees;
  QByteArray octets;
  if (lirePartie(z, "xl/sharedStrings.xml", octets)) {
    pugi::xml_document d;
    if (d.load_buffer(octets.constData(), size_t(octets.size())))
      for (const pugi::xml_node &si : d.child("sst").children("si")) partagees << texteChaine(si);
  }
  const QString partie = cheminFeuille(z);
  if (partie.isEmpty() || !lirePartie(z, partie.toUtf8().constData(), octets)) {
    if (erreur) *erreur = QStringLiteral("première feuille introuvable");
    return false;
  }
  pugi::xml_document d;
  if (!d.load_buffer(octets.constData(), size_t(octets.size()))) {
    if (erreur) *erreur = QStringLiteral("feuille illisible");
    return false;
  }
  int rang = 0;
  for (const pugi::xml_node &row : d.child("worksheet").child("sheetData").children("row")) {
    rang = row.attribute("r") ? row.attribute("r").as_int() : rang + 1;
    int colonne = 0;
    for (const pugi::xml_node &c : row.children("c")) {
      const int ref = colonneDeReference(c.attribute("r").value());
      colonne = ref > 0 ? ref : colonne + 1;
      const std::string type = c.attribute("t").value();
      const char *v = c.child("v").text().get();
      QString t;
      if (type == "s") {
        t = partagees.value(QByteArray(v).toInt());
      } else if (type == "inlineStr") {
        t = texteChaine(c.child("is"));
      } else if (type == "str") {
        t = QString::fromUtf8(v);
      } else if (type == "e") {
        // An error value (#N/A, #DIV/0!...) reads as an empty cell.
      } else if (type == "b") {
        t = QString::fromUtf8(v);
      } else if (*v) {
        bool ok = false;
        const double n = QByteArray(v).toDouble(&ok);
        t = ok ? TexteNombre(n) : QString::fromUtf8(v);
      }
      f.fixer(rang, colonne, t);
    }
  }
  return true;
}

}  // namespace

bool LirePremiereFeuille(const QString &chemin, Feuille &feuille, QString *erreur) {
  feuille = Feuille();
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) {
    if (erreur) *erreur = QStringLiteral("fichier introuvable ou illisible");
    return false;
  }
  const QByteArray debut = fichier.read(8);
  fichier.close();
  if (debut.startsWith("PK\x03\x04")) return lireXlsx(chemin, feuille, erreur);
  if (debut.startsWith("\xD0\xCF\x11\xE0")) return lireXls(chemin, feuille, erreur);
  if (erreur) *erreur = QStringLiteral("ce n'est pas un classeur");
  return false;
}

}  // namespace Classeur
