/*
 * Turns agenda rows into a drawing made of company lines, boxes placed in twips and matching print
 * lines. LireEvenements fetches the rows for a period, and Dessiner passes each through Garder,
 * then derives its column, width, line and text with the small helpers here. Dessiner recognises a
 * company by comparing a row with the one before, so it depends on the company order the query
 * asks for. Boxes store a line index and no top; HautCadre and CadreVisible work that out from the
 * list's first shown line.
 */
#include "agenda/planning.h"

#include <QSqlQuery>
#include <algorithm>

#include "agenda/calendrierregles.h"
#include "common/horloge.h"
#include "data/sql.h"
#include "events/analysetexte.h"
#include "events/evenement.h"

namespace Planning {

namespace {

// The bounds are midnights compared strictly: an event at 10:00 on the bound's own day is after
// it, one at exactly 00:00 is not.
QDateTime planning_minuit(const QDate &jour) {
  return QDateTime(jour, QTime(0, 0));
}

}  // namespace

// For Wednesday 10 January 2024 the weekday number is 4, so 10 days are taken off, giving Sunday
// 31 December 2023.
QDate DebutPeriode(const QDate &jourConsulte) {
  return jourConsulte.addDays(-ReglesCalendrier::JourSemaine(jourConsulte) - 6);
}

QString Legende(const QDate &debut, int jours) {
  const QLocale &fr = Horloge::localeFr();
  const QDate fin = debut.addDays(std::max(jours, JoursMinimum) - 1);
  return QStringLiteral("Du ") + fr.toString(debut, QStringLiteral("dd MMM")) +
         QStringLiteral(" au ") + fr.toString(fin, QStringLiteral("dd MMM yyyy"));
}

// Both ends are included, so a consulted Wednesday gives 10 + 56 + 1 = 67 days, or 201 characters.
QString NumJours(const QDate &debut, const QDate &jourConsulte) {
  QString t;
  const QDate fin = jourConsulte.addDays(56);
  for (QDate d = debut; d <= fin; d = d.addDays(1))
    t += QString::number(d.day()).rightJustified(3, QLatin1Char(' '));
  return t;
}

QList<EvenementAgenda> LireEvenements(const QString &utilisateur, const QDate &debut,
                                      bool processus, bool *ok) {
  const QVariant avant = planning_minuit(debut.addDays(-60));
  const QVariant apres = planning_minuit(debut.addDays(60));
  const QVariant premier = planning_minuit(debut);
  const QString planning = ::Evenement::UtilisateurPlanning();
  // Dessiner needs each company's rows together and in date order, both to open one line per
  // company and to compare a box with the previous one.
  const QString ordre = QStringLiteral("ORDER BY e.NumSoc, e.DateEvenement, e.Num");
  // Values bind to the question marks by position, and the two queries order them differently: a
  // change to a condition must be carried into its list.
  if (!processus)
    return DonneesCalendrier::LireLignes(
        Filtre(QStringLiteral("(e.Utilisateur = ? OR e.Utilisateur = ?) AND ((e.DateEvenement > "
                              "? AND e.DateEvenement < ? AND e.Utilisateur = ?) OR "
                              "(e.DateEvenement > e.DateCreationEvt AND e.DateEvenement > ?))"),
               {planning, utilisateur, avant, apres, planning, premier}),
        ordre, ok);
  return DonneesCalendrier::LireLignes(
      Filtre(QStringLiteral("(e.DateEvenement > ? AND e.DateEvenement < ? AND (e.Utilisateur = ? "
                            "OR e.Utilisateur = ?)) OR (e.DateEvenement > e.DateCreationEvt AND "
                            "e.DateEvenement > ? AND e.Utilisateur = ?)"),
             {avant, apres, planning, ::Evenement::UtilisateurSysteme(), premier, utilisateur}),
      ordre, ok);
}

// Rows of the planning user skip the done, to-do and "(PRC" tests, but not the private-event and
// "Déclencheur" ones.
bool Garder(const EvenementAgenda &e, const Filtres &filtres, const QString &courant,
            const QDate &debut) {
  const QString &d = e.Detail;
  const bool processus = filtres[5];
  const bool planning = e.Utilisateur == ::Evenement::UtilisateurPlanning();
  const bool realise = d.contains(::Evenement::TexteRealise());
  if (e.NumSocNul) return false;
  if (processus && !d.contains(QStringLiteral("Durée")) && e.DateEvenement.date() < debut)
    return false;
  if (e.Utilisateur != courant && d.contains(QStringLiteral("Evènement privé"))) return false;
  if (!planning && !filtres[0] && realise) return false;
  if (!planning && !filtres[1] && !realise) return false;
  if (!planning && !processus && d.contains(QStringLiteral("(PRC"))) return false;
  if (processus && !d.contains(QStringLiteral("Déclencheur"))) return false;
  return true;
}

// Only a null name is replaced; an empty one is kept as it is.
QString NomSociete(const EvenementAgenda &e) {
  return e.RaisonSociale.isNull() ? QStringLiteral("Indéterminé") : e.RaisonSociale;
}

QString NomAffiche(const QString &nom) {
  return QString(nom).remove(QStringLiteral("PARTICULIER "));
}

int JoursDeMinutes(int minutes) {
  const int q = minutes / 1440, reste = minutes % 1440;
  if (minutes < 0) return -JoursDeMinutes(-minutes);
  if (2 * reste > 1440) return q + 1;
  if (2 * reste == 1440) return q % 2 ? q + 1 : q;
  return q;
}

// A quick-entry text of a single line gives an empty result.
QString TexteCadre(const QString &detail) {
  if (!detail.contains(QStringLiteral("vous avez écrit"))) return detail;
  const QStringList lignes = detail.split(QStringLiteral("\r\n"));
  QString t = lignes.value(1);
  if (lignes.size() >= 3) t += QStringLiteral("\r\n") + lignes.at(2);
  return t;
}

// The first shown line gives 90 + 225 = 315 below the frame's top, which is HautListe. The line
// just above gives 90, which CadreVisible rejects.
int HautCadre(const Geometrie &g, int ligne, int premiere) {
  return g.hautCadre + 90 + HauteurLigne * (ligne - premiere + 1);
}

bool CadreVisible(const Geometrie &g, int haut, bool avantImage2) {
  return avantImage2 && haut > g.hautCadre + 200 && haut < g.hautCadre + g.hauteurCadre - 200;
}

QString LigneImpression(const QString &nomAffiche, const QDateTime &debut, int jours) {
  return nomAffiche + QLatin1Char(';') + ReglesCalendrier::TexteDate(debut) + QLatin1Char(';') +
         ReglesCalendrier::TexteDate(debut.addDays(jours)) + QLatin1Char(';') +
         QString::number(jours);
}

Dessin Dessiner(const QList<EvenementAgenda> &evenements, const ParametresDessin &p) {
  Dessin d;
  const Geometrie &g = p.geometrie;
  const QDateTime horizon = p.maintenant.addDays(1000);
  QString precedent;
  for (const EvenementAgenda &e : evenements) {
    if (!Garder(e, p.filtres, p.courant, p.debut)) continue;
    const QString nom = NomSociete(e);
    if (e.DateEvenement >= horizon) continue;
    const QString affiche = NomAffiche(nom);
    if (nom != precedent) d.lignes << LignePlanning{affiche, e.NumSoc};

    // Column of the event, negative when it began before the period. A 5-day event begun 2 days
    // earlier has f = -2 and k = 3: its box starts in the first column, 3 days wide.
    int f = int(p.debut.daysTo(e.DateEvenement.date()));
    const int entier = JoursDeMinutes(ModEvenements::AnalyserDuree(e.Detail));
    int k = entier;
    if (f < 0) {
      k += f;  // the days before the period are cut off
    }
    // A length that rounds to zero days still takes one column; a negative k makes no box.
    if (k == 0) k = 1;
    if (k > 0) {
      CadrePlanning c;
      c.num = e.Num;
      c.ligne = int(d.lignes.size()) - 1;
      // The box starts 15 before its column and is 15 wider, so its right side falls exactly on a
      // column boundary.
      c.gauche = g.gaucheCadre + g.largeurListe + g.largeurJour * std::max(f, 0) - 15;
      c.largeur = g.largeurJour * k + 15;
      if (c.gauche + c.largeur > g.gaucheImage2 && c.gauche < g.gaucheImage2)
        c.largeur = g.gaucheImage2 - c.gauche;
      // A box starting at or past the edge keeps its full width, and this flag makes CadreVisible
      // hide it.
      c.avantImage2 = c.gauche < g.gaucheImage2;
      c.texte = TexteCadre(e.Detail);
      c.lettre = ReglesCalendrier::LettreCouleur(ModEvenements::DeterminerTypeAction(e.Detail));
      if (!d.cadres.isEmpty()) {
        CadrePlanning &avant = d.cadres.last();
        // A one-day box shows its text from its second line on.
        if (avant.largeur == 330) avant.texte.prepend(QStringLiteral("\r\n"));
        // Overlapping the previous box of the same company by more than 30: a line below.
        if (avant.gauche + avant.largeur - 30 > c.gauche && nom == precedent) {
          // Boxes on consecutive days overlap by only 15, within the tolerance of 30, and share a
          // line. The index moves with the added line, so it still points at the last one, where
          // the company's next box starts too.
          ++c.ligne;
          d.lignes << LignePlanning{affiche, e.NumSoc};
        }
      }
      // An event begun before the period is printed with its real start, end and length.
      const int jours = f < 0 ? std::max(entier, 1) : k;
      // For the 5-day event above, the print gets 5 days from its real start, not the 3 drawn.
      d.lignesImpression << LigneImpression(affiche, e.DateEvenement, jours);
      d.cadres << c;
    }
    // Set even when no box was made, so the company's next row doesn't add its line again.
    precedent = nom;
    if (d.cadres.size() + 1 > MaxCadres) {
      d.limite = true;
      break;
    }
  }
  return d;
}

}  // namespace Planning
