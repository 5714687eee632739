/*
 * Decides which user names the agenda may offer, how a name yields initials, a first name and an
 * icon, and how design places scale to the main window. The user list comes from the names handed
 * in or from a query on Utilisateurs, and once read it passes through the same Visibilite filter.
 * CalculerEchelle must fill an Echelle before its methods are of use, since they divide by its
 * ratios or scale fonts from its width.
 */
#include "agenda/reglesagenda.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

#include "common/chaines.h"
#include "data/droits.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace ReglesAgenda {

QString ServiceDeParametres(const QString &parametres, bool sansCasse) {
  static const QString cle = QStringLiteral("MonService=");
  const qsizetype i =
      parametres.indexOf(cle, 0, sansCasse ? Qt::CaseInsensitive : Qt::CaseSensitive);
  if (i < 0) return QString();
  QString t = parametres.mid(i + cle.size());
  // A line ends at CR LF; a text written with bare line feeds ends its lines there too.
  const qsizetype cr = t.indexOf(QLatin1Char('\r')), lf = t.indexOf(QLatin1Char('\n'));
  // An absent character has index -1, so the smaller index counts only when both exist; a bare
  // minimum would pick -1 and keep the lines that follow.
  const qsizetype fin = cr < 0 ? lf : (lf < 0 ? cr : std::min(cr, lf));
  if (fin >= 0) t.truncate(fin);
  return t;
}

QStringList UtilisateursVisibles(const QString &monService, const QStringList &listeUtilisateurs,
                                 bool sansCasse, bool *ok) {
  if (ok) *ok = true;
  QStringList r;
  if (monService.isEmpty()) {
    for (const QString &nom : listeUtilisateurs)
      if (!nom.isEmpty()) r << nom;
    return Visibilite::UtilisateursVisibles(r);
  }
  const Filtre presents = Fonctionnel::UtilisateursPresents();
  QSqlQuery q = Sql::executer(QStringLiteral("SELECT Utilisateur, Parametres FROM Utilisateurs "
                                             "WHERE ") +
                                  presents.sql() + QStringLiteral(" ORDER BY Num"),
                              presents.valeurs());
  if (!q.isActive()) {
    if (ok) *ok = false;
    return r;
  }
  while (q.next()) {
    const QString nom = q.value(0).toString();
    if (nom.isEmpty()) continue;
    if (Fonctionnel::PeutVoir(ServiceDeParametres(q.value(1).toString(), sansCasse))) r << nom;
  }
  // Restricted to his service, he reads the names of the users the rule lets him see, and no
  // other.
  return Visibilite::UtilisateursVisibles(r);
}

QString InitialesUtilisateur(const QString &nom) {
  return TraitementChaines::Initiales(nom);
}

QString PrenomUtilisateur(const QString &nom) {
  const qsizetype blanc = nom.indexOf(QLatin1Char(' '));
  if (blanc < 0) return nom;
  const QString premier = nom.left(blanc);
  // With the surname written first, "Dupont Jean" gives "Jean" as long as "Dupont" is not a known
  // first name.
  return TraitementChaines::EstPrenom(premier) ? premier : nom.mid(blanc + 1);
}

int IconeUtilisateur(const QString &nom) {
  if (nom == QLatin1String("Systeme") || nom == QLatin1String("Reprise")) return 3;
  return TraitementChaines::EstFeminin(PrenomUtilisateur(nom)) ? 2 : 1;
}

QRect Echelle::adapter(const QRect &d) const {
  // The ratios are design size over real size, hence the division: with rH = 0.5 a left of 1000
  // lands at 2000.
  const auto h = [this](int v) { return int(std::lround(v / rH)); };
  const auto v = [this](int x) { return int(std::lround(x / rV)); };
  return QRect(h(d.x()), v(d.y()), h(d.width()), v(d.height()));
}

int Echelle::taillePoliceLegendes() const {
  return int(std::floor(largeur / 15000.0 * 11));
}

int Echelle::taillePoliceTitre() const {
  return int(std::floor(largeur / 15000.0 * 12));
}

Echelle CalculerEchelle(const MesuresPrincipale &m, int largeurDessin, int hauteurDessin) {
  Echelle e;
  const int hauteurUtile = m.hauteur - m.barre - m.basDePage;
  // A usable height of 9200 against a design of 9000 gives (9000 + 200) / 9200 = 1.
  if (hauteurUtile > 0) e.rV = double(hauteurDessin + 200) / hauteurUtile;
  // Zero still counts as a shown list. With a main width of 20000 and a list of 4900, the divisor
  // is 15000, rH is 1 and the width 14900.
  if (m.listeActions >= 0) {
    const int diviseur = m.largeur - m.listeActions - 100;
    if (diviseur > 0) e.rH = double(largeurDessin) / diviseur;
    e.largeur = m.largeur - m.listeActions - 200;
  } else {
    if (m.largeur > 0) e.rH = double(largeurDessin) / m.largeur;
    e.largeur = m.largeur - 200;
  }
  e.hauteur = hauteurUtile - 400;
  return e;
}

}  // namespace ReglesAgenda
