/*
 * Counts a selection of candidates for charts and scales the counts to drawing sizes. One SQL row
 * gives the ages, sexes and levels, which small arithmetic functions turn into bars and the needle
 * of a dial. For a family of terms, each term is looked up in the word index, and the list of CVs
 * and a CSV text grow side by side. Both projections keep to the candidates the user may see and
 * set `ok` as their last step, so a caller tests it before using the figures. The CSV text can
 * then be written to a temporary file and opened.
 */
#include "candidates/projectioncv.h"

#include <QDir>
#include <QSet>
#include <QSqlQuery>
#include <optional>
#include <cmath>

#include "candidates/motsclescv.h"
#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/plateforme.h"
#include "data/exportcsv.h"
#include "data/liensfenetre.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ProjectionCV {

namespace {

const QString kCrLfProjection = QStringLiteral("\r\n");
// Leap days are ignored, so the bounds drift a little from true birthdays: 12 bands make 21900
// days, about 15 days short of 60 years.
constexpr int kJoursTranche = 1825;  // five years of 365 days

// SUM over no rows gives NULL, which becomes 0 here, so an empty selection reads as zeros.
qint32 entierProjection(const QVariant &v) {
  return qint32(v.toLongLong());
}

}  // namespace

// --- families ------------------------------------------------------------------------------

QString ActiviteCommune() {
  return QStringLiteral("INFORMATIONS COMMUNES");
}

QList<Famille> Familles(bool *ok) {
  QList<Famille> l;
  QSqlQuery q = Sql::executer(
      QStringLiteral("SELECT DISTINCT Activite, Famille FROM Referentiel WHERE Champ IN "
                     "(?, ?, ?, ?, ?, ?, ?) ORDER BY Activite, Famille"),
      {QStringLiteral("Expériences"), QStringLiteral("Formations"), QStringLiteral("Etudes"),
       QStringLiteral("Fonction"), QStringLiteral("Langues"), QStringLiteral("Compétences"),
       QStringLiteral("Divers")});
  // An empty list with `ok` true means there are no families; with `ok` false the query failed.
  if (ok) *ok = q.isActive();
  while (q.next()) l.append({q.value(0).toString(), q.value(1).toString()});
  return l;
}

// --- ages, sexes, levels -------------------------------------------------------------------

QDate DebutTranche(int i, const QDate &aujourdhui) {
  return aujourdhui.addDays(-qint64(kJoursTranche) * (i + 4));
}

QDate FinTranche(int i, const QDate &aujourdhui) {
  return aujourdhui.addDays(-qint64(kJoursTranche) * (i + 3));
}

QString LibelleAge(int i) {
  return u' ' + QString::number(5 * (i + 3)) + QStringLiteral(" à ") + QString::number(5 * (i + 4));
}

// Builds one aggregate query of 18 columns: the total, nine bands, men, women and six levels. The
// reading below walks them in the same order with `c`, so a column added to the text must be read
// at the same place.
Projection CalculerProjection(const Filtre &selection, const QDate &aujourdhui) {
  Projection p;
  QString sql = QStringLiteral("SELECT COUNT(*)");
  QVariantList valeurs;
  for (int i = 0; i < NbTranches; ++i) {
    sql += QStringLiteral(
        ", SUM(CASE WHEN DateNaissance > ? AND DateNaissance < ? "
        "THEN 1 ELSE 0 END)");
    // Two dates per band, in the order of its two question marks: for band 0, today - 7300 days,
    // then today - 5475 days. A birth date that is missing or falls on a bound adds to no band, so
    // `totalAges` can be below `total`.
    valeurs << DebutTranche(i, aujourdhui) << FinTranche(i, aujourdhui);
  }
  sql += QStringLiteral(
      ", SUM(CASE WHEN Sexe = 'M' OR Sexe = 'H' THEN 1 ELSE 0 END)"
      ", SUM(CASE WHEN Sexe = 'F' THEN 1 ELSE 0 END)");
  for (int n = 0; n < NbNiveaux; ++n)
    sql += QStringLiteral(", SUM(CASE WHEN NiveauBac = %1 THEN 1 ELSE 0 END)").arg(n);
  sql += QStringLiteral(" FROM CV");
  // Only the candidates the user may see are counted.
  QSqlQuery q = Sql::executerFiltre(sql, selection.et(Visibilite::Candidats()), {}, valeurs);
  if (!q.isActive() || !q.next()) return p;
  int c = 0;
  p.total = entierProjection(q.value(c++));
  for (int i = 0; i < NbTranches; ++i) {
    p.ages[size_t(i)] = entierProjection(q.value(c++));
    p.totalAges += p.ages[size_t(i)];
  }
  p.hommes = entierProjection(q.value(c++));
  p.femmes = entierProjection(q.value(c++));
  for (int n = 0; n < NbNiveaux; ++n) p.niveaux[size_t(n)] = entierProjection(q.value(c++));
  p.ok = true;
  return p;
}

int LargeurBarreAge(qint32 nombre, qint32 maximum) {
  // The division is done in double, as whole numbers would give 0 for every bar but the largest: 3
  // out of 7 gives 557.
  return maximum > 0 ? int(double(nombre) / maximum * 1300) : 0;
}

int HauteurBarreNiveau(qint32 nombre, qint32 maximum) {
  return maximum > 0 ? int(double(nombre) / maximum * 1000) : 0;
}

// Traced for 30 men and 10 women: the angle is 10 / 40 * 360 = 90, the needle ends at (850, 0),
// and the captions read 75% and 25%.
Cadran CadranSexes(qint32 hommes, qint32 femmes) {
  Cadran c;
  const double h = hommes, f = femmes;
  // Without men the angle stays 0, the direction a full turn would give as well, and 0 / 0 is
  // never computed.
  c.angle = hommes > 0 ? f / (h + f) * 360 : 0;
  c.hautFemmes = c.angle < 60 ? 4000 : 3420;
  c.femmesVisible = femmes > 0;
  c.hommesVisible = hommes > 0;
  c.ligneFemmes = c.hautFemmes == 4000 && c.femmesVisible;
  const double radians = c.angle * 4 * std::atan(1.0) / 180;
  // The vertical axis points down, hence the minus sign: angle 0 gives (0, -850), straight up.
  c.aiguille =
      QPoint(int(std::lround(std::sin(radians) * 850)), int(std::lround(-std::cos(radians) * 850)));
  if (hommes + femmes > 0) {
    // Whole percents, a half going to the even neighbour.
    c.hommes = QStringLiteral("Hommes ") +
               QString::number(qint64(std::nearbyint(h / (h + f) * 100))) + u'%';
    c.femmes = QStringLiteral("Femmes ") +
               QString::number(qint64(std::nearbyint(f / (h + f) * 100))) + u'%';
  }
  return c;
}

// --- terms -----------------------------------------------------------------------------------

QString CleTerme(const QString &terme, const QString &synonymes) {
  QString cle = MotsClesCV::FormeIndex(terme);
  if (cle.contains(u' ')) {
    // Without synonyms the first piece is empty, and the form of several words stays the key.
    const QString premier = synonymes.split(u',').value(0).trimmed();
    if (!premier.isEmpty()) cle = MotsClesCV::FormeIndex(premier);
  }
  return cle;
}

// Reads the terms, then the visible candidates, then the index once per distinct key. An early
// return can leave some terms and CSV lines already filled, with `ok` false.
ProjectionTermes ProjeterReferentiel(const QString &activite, const QString &famille) {
  ProjectionTermes p;
  p.titre = TraitementChaines::NomPropre(activite) + QStringLiteral(", ") + famille;
  p.texteCSV = QStringLiteral("Données;Nombre de CV") + kCrLfProjection;
  QSqlQuery q = Sql::executer(
      QStringLiteral("SELECT Terme, synonymes FROM Referentiel WHERE Famille = ? AND Activite = ?"),
      {famille, activite});
  if (!q.isActive()) return p;
  QList<std::pair<QString, QString>> termes;
  while (q.next()) termes.append({q.value(0).toString(), q.value(1).toString()});
  // The word index knows every candidate: only those the user may see are counted.
  const Filtre vus = Visibilite::Candidats();
  // No value means that no restriction applies; an empty set means that the user may see nobody.
  std::optional<QSet<qint64>> visibles;
  if (!vus.estVide()) {
    QSqlQuery v = Sql::executer(Sql::avecCondition(QStringLiteral("SELECT Num FROM CV"), vus));
    if (!v.isActive()) return p;
    visibles.emplace();
    while (v.next()) visibles->insert(v.value(0).toLongLong());
  }
  QHash<QString, QList<qint64>> parCle;
  for (const auto &[terme, synonymes] : std::as_const(termes)) {
    const QString cle = CleTerme(terme, synonymes);
    if (cle.isEmpty()) continue;
    // Terms that share a key reuse the list found for the first of them, already narrowed to the
    // visible candidates, even when it is empty.
    auto it = parCle.constFind(cle);
    if (it == parCle.cend()) {
      const MotsClesCV::ListeIndex l = MotsClesCV::ChercherMot(cle);
      if (!l.ok) return p;
      QList<qint64> numeros = l.numeros;
      if (visibles)
        numeros.removeIf([&visibles](qint64 n) { return !visibles->contains(n); });
      it = parCle.insert(cle, numeros);
    }
    // A term left without a visible CV goes neither to the list nor to the CSV, which keeps the
    // two in step.
    if (it->isEmpty()) continue;
    p.termes.append({terme, *it});
    p.texteCSV +=
        Fonctionnel::ChampCSV(terme) + u';' + QString::number(it->size()) + kCrLfProjection;
  }
  p.ok = true;
  return p;
}

int NombreBarresDessinees(int trouves) {
  return qMin(trouves, NbBarresMax);
}

int HauteurBarreTerme(int trouves) {
  const int n = NombreBarresDessinees(trouves);
  // Ten terms would give 570, cut to 500; 34 terms or more give 167, since the divisor is the
  // number of bars drawn.
  return n > 0 ? qMin(5700 / n, 500) : 0;
}

int LargeurBarreTerme(qint32 nombre, qint32 maximum) {
  return maximum > 0 ? int(double(nombre) / maximum * 3000) : 0;
}

QString FichierCSV() {
  return QDir(Plateforme::DossierTemp()).filePath(QStringLiteral("GraphZel5.csv"));
}

// False covers two cases: the file could not be written, or it was written but nothing could open
// it. In the second case the file stays on disk.
bool ExporterCSV(const QString &texteCSV, QString *erreur) {
  const QString chemin = FichierCSV();
  QString raison;
  if (!Systeme::EcrireFichier(chemin, texteCSV, 0, &raison)) {
    if (erreur)
      *erreur = QStringLiteral("Impossible d'écrire le fichier ") + chemin + QStringLiteral(" : ") +
                raison;
    return false;
  }
  if (!LiensFenetre::OuvrirFichier(chemin)) {
    if (erreur) *erreur = QStringLiteral("Aucun programme n'a pu ouvrir le fichier ") + chemin;
    return false;
  }
  return true;
}

}  // namespace ProjectionCV
