// What both workbook readers share: the stored sheet, numbers and dates as the list import
// wants them, date formats, and the choice of the reader by the file's first bytes.
#include "imports/classeur.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <cmath>

#include "imports/classeurinterne.h"

namespace Classeur {

// --- the sheet -------------------------------------------------------------------------------

void Feuille::ranger() const {
  if (m_rangees) return;
  std::stable_sort(m_cellules.begin(), m_cellules.end(), [](const Cellule &a, const Cellule &b) {
    return a.ligne != b.ligne ? a.ligne < b.ligne : a.colonne < b.colonne;
  });
  // A cell named twice keeps its last value, as the workbook program shows it.
  std::vector<Cellule> uniques;
  uniques.reserve(m_cellules.size());
  for (const Cellule &c : m_cellules) {
    if (!uniques.empty() && uniques.back().ligne == c.ligne && uniques.back().colonne == c.colonne)
      uniques.back() = c;
    else
      uniques.push_back(c);
  }
  m_cellules.swap(uniques);
  m_rangees = true;
}

const Feuille::Cellule *Feuille::trouver(int ligne, int colonne) const {
  if (ligne < 1 || colonne < 1 || ligne > m_derniereLigne) return nullptr;
  ranger();
  const auto it =
      std::lower_bound(m_cellules.begin(), m_cellules.end(), std::pair(ligne, colonne),
                       [](const Cellule &c, const std::pair<int, int> &p) {
                         return c.ligne != p.first ? c.ligne < p.first : c.colonne < p.second;
                       });
  if (it == m_cellules.end() || it->ligne != ligne || it->colonne != colonne || it->texte < 0)
    return nullptr;
  return &*it;
}

QString Feuille::cellule(int ligne, int colonne) const {
  const Cellule *c = trouver(ligne, colonne);
  return c ? m_textes.at(c->texte) : QString();
}

bool Feuille::estNombre(int ligne, int colonne) const {
  const Cellule *c = trouver(ligne, colonne);
  return c && size_t(c->texte) < m_nombres.size() && m_nombres[size_t(c->texte)];
}

qsizetype Feuille::nombreCellules() const {
  ranger();
  return qsizetype(m_cellules.size());
}

QList<Feuille::Valeur> Feuille::valeurs() const {
  ranger();
  QList<Valeur> v;
  v.reserve(qsizetype(m_cellules.size()));
  for (const Cellule &c : m_cellules) v.append({c.ligne, c.colonne, m_textes.at(c.texte)});
  return v;
}

int Feuille::garderTexte(const QString &texte) {
  if (m_textes.size() >= kCellulesMax || m_caracteres + texte.size() > kCaracteresMax) return -1;
  m_caracteres += texte.size();
  m_textes.append(texte);
  return int(m_textes.size() - 1);
}

bool Feuille::fixerTexte(int ligne, int colonne, int texte) {
  if (ligne < 1 || ligne > kLignesMax || colonne < 1 || colonne > kColonnesMax || texte < 0 ||
      texte >= m_textes.size())
    return false;
  if (m_textes.at(texte).isEmpty()) return true;
  if (qsizetype(m_cellules.size()) >= kCellulesMax) return false;
  if (!m_cellules.empty()) {
    const Cellule &d = m_cellules.back();
    if (ligne < d.ligne || (ligne == d.ligne && colonne <= d.colonne)) m_rangees = false;
  }
  m_cellules.push_back({ligne, colonne, texte});
  m_derniereLigne = std::max(m_derniereLigne, ligne);
  return true;
}

bool Feuille::fixer(int ligne, int colonne, const QString &valeur) {
  if (ligne < 1 || ligne > kLignesMax || colonne < 1 || colonne > kColonnesMax) return false;
  if (valeur.isEmpty()) return true;
  const int t = garderTexte(valeur);
  return t >= 0 && fixerTexte(ligne, colonne, t);
}

bool Feuille::fixerNombre(int ligne, int colonne, const QString &valeur) {
  if (ligne < 1 || ligne > kLignesMax || colonne < 1 || colonne > kColonnesMax) return false;
  if (valeur.isEmpty()) return true;
  const int t = garderTexte(valeur);
  if (t < 0) return false;
  // Each number keeps a text of its own: the mark goes with that text.
  if (m_nombres.size() <= size_t(t)) m_nombres.resize(size_t(t) + 1, false);
  m_nombres[size_t(t)] = true;
  return fixerTexte(ligne, colonne, t);
}

// --- numbers and dates -----------------------------------------------------------------------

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
  if (t == QLatin1String("-0")) t = QStringLiteral("0");
  return t;
}

double SerieDate(int annee, int mois, int jour, int heures, int minutes, double secondes) {
  const QDate d(annee, mois, jour);
  if (!d.isValid()) return 0;
  return double(QDate(1899, 12, 30).daysTo(d)) +
         (heures * 3600 + minutes * 60 + secondes) / 86400.0;
}

bool FormatDate(int numero, const QString &code) {
  if (code.isEmpty()) {
    // Built-in formats: 14 to 17 and 22 are dates, 18 to 21 and 45 to 47 times of day; 27 to
    // 36 and 50 to 58 are the dates of the East Asian versions.
    return (numero >= 14 && numero <= 17) || numero == 22 || (numero >= 27 && numero <= 36) ||
           (numero >= 50 && numero <= 58);
  }
  // Only the first section counts (the one for positive numbers); what is quoted, escaped,
  // a padding or fill character, or in brackets (colour, locale, condition, elapsed time)
  // says nothing of a date.
  bool d = false, y = false, m = false, hs = false;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar c = code.at(i).toLower();
    if (c == QLatin1Char(';')) break;
    if (c == QLatin1Char('"')) {
      const qsizetype fin = code.indexOf(QLatin1Char('"'), i + 1);
      if (fin < 0) break;
      i = fin;
    } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
      ++i;
    } else if (c == QLatin1Char('[')) {
      const qsizetype fin = code.indexOf(QLatin1Char(']'), i + 1);
      if (fin < 0) break;
      const QString dedans = code.mid(i + 1, fin - i - 1).toLower();
      if (dedans.startsWith(QLatin1Char('h')) || dedans.startsWith(QLatin1Char('s')) ||
          dedans.startsWith(QLatin1Char('m')))
        hs = true;  // [h]:mm, [mm]:ss: a duration
      i = fin;
    } else if (c == QLatin1Char('d')) {
      d = true;
    } else if (c == QLatin1Char('y')) {
      y = true;
    } else if (c == QLatin1Char('m')) {
      m = true;
    } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
      hs = true;
    }
  }
  // "m" alone is a month; next to hours or seconds it is minutes.
  return d || y || (m && !hs);
}

namespace Interne {

QString MessageHorsMesure() {
  return QStringLiteral(
             "plus de %1 cellules ou de %2 caractères : classeur hors de mesure pour une "
             "importation")
      .arg(kCellulesMax)
      .arg(kCaracteresMax);
}

}  // namespace Interne

// --- choice of the reader --------------------------------------------------------------------

QString MessageLectureInterrompue() {
  return QStringLiteral("lecture interrompue");
}

bool LirePremiereFeuille(const QString &chemin, Feuille &feuille, QString *erreur,
                         const Avancement &avancement) {
  feuille = Feuille();
  QString raison;
  Interne::Suivi suivi;
  suivi.avancement = &avancement;
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) {
    raison = QStringLiteral("fichier introuvable ou illisible");
  } else {
    const QByteArray debut = fichier.read(8);
    fichier.close();
    bool lu = false;
    if (debut.startsWith("PK\x03\x04"))
      lu = Interne::LireXlsx(chemin, feuille, raison, suivi);
    else if (debut.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") || Interne::DebutBiff(debut))
      lu = Interne::LireXls(chemin, feuille, raison, suivi);
    else
      raison = QStringLiteral("ce n'est pas un classeur");
    if (suivi.arrete) {
      lu = false;
      raison = MessageLectureInterrompue();
    }
    if (lu) {
      suivi.avancer(100);
      return true;
    }
  }
  // Nothing of a workbook read in part.
  feuille = Feuille();
  if (erreur) *erreur = raison;
  return false;
}

}  // namespace Classeur
