/*
 * Lays a user's week out on a grid of quarter hours starting at 08:00, then turns the grid into
 * boxes with place, text and colour letter. Disposer filters the events, places them in the order
 * given, lets a callback add to the grid, and fits recurring entries in last. Placing an entry
 * takes its first slot and covers the following ones, which can push others down; whatever loses
 * its place goes to the day's horsPlage list. Cadres reads the finished grid, while
 * PlaceRafraichie and TexteRafraichi serve a single event without it.
 */
#include "agenda/grillesemaine.h"

#include <cmath>

#include "common/chaines.h"
#include "common/horloge.h"
#include "events/analysetexte.h"

namespace VuesAgenda {
Operation<void(GrilleSemaine &, const QDate &, const QDate &)> PlacerRdvOutlook(
    "VuesAgenda::PlacerRdvOutlook");
}  // namespace VuesAgenda

// ---------------------------------------------------------------------------------------
// GrilleSemaine

GrilleSemaine::Case GrilleSemaine::cellule(int jour, int quart) const {
  // Reading outside the grid gives an empty case and writing there returns false, so the loops
  // below need not test each neighbour.
  if (!dansGrille(jour, quart)) return {};
  return m_cases[size_t(jour)][size_t(quart)];
}

bool GrilleSemaine::ecrire(int jour, int quart, const Case &c) {
  if (!dansGrille(jour, quart)) return false;
  m_cases[size_t(jour)][size_t(quart)] = c;
  return true;
}

void GrilleSemaine::vider() {
  for (auto &jour : m_cases) jour.fill(Case{});
}

namespace ReglesSemaine {

namespace {

// Slots from which an event read from the base has no place (18:15), the last slot a
// recurring entry may take (19:00), the last slot that gives a box, the slot from which a
// covered quarter no longer pushes what lies under it.
constexpr int QuartLimite = 41;
constexpr int DernierQuartRecurrent = 44;
constexpr int QuartSansPoussee = 40;
// Slot 45 is 19:15, one past the last slot Cadres draws. It catches what is pushed down, and
// Disposer lists what is left there.
constexpr int BasPoussee = 45;

// An entry about to be overwritten has no place left: it is listed, never lost.
void perdre(SemaineDisposee &s, int jour, int quart) {
  // Does nothing on a free or merely covered slot, so callers may call it without testing first.
  // It does not clear the slot; the caller overwrites it.
  const GrilleSemaine::Case c = s.grille.cellule(jour, quart);
  if (c.etat != GrilleSemaine::Etat::Entree || jour < 0 || jour > 6) return;
  s.horsPlage[size_t(jour)] << LigneHorsPlage(c.entree.Date, c.entree.Type);
}

bool contient(const QString &texte, const QString &mot) {
  return texte.contains(mot, Qt::CaseInsensitive);
}

int colonneDeJourSemaine(int jourSemaine) {
  return (jourSemaine + 5) % 7;  // 2 Monday -> 0 .. 1 Sunday -> 6
}

}  // namespace

int ColonneJour(const QDate &jour) {
  // An invalid date has weekday 0 and so gives -1, which PlacerEvenement refuses.
  return jour.dayOfWeek() - 1;
}

int QuartDebut(const QDateTime &date) {
  const QTime t = date.time();
  // Midnight stands for a day without an hour and goes to the top of the column; LigneHorsPlage
  // likewise prints no hour for it.
  if (t == QTime(0, 0)) return 0;
  const int minutes = (t.hour() - 8) * 60 + t.minute();
  // floor rather than integer division: 07:50 is -10 minutes and must give -1, outside the grid,
  // where truncation would give 0 and show it at 08:00. 09:20 gives 80 / 15, slot 5.
  return int(std::floor(minutes / 15.0));
}

// Rounds a 44th of the column to the nearest whole number, a half going to the even one: 10010 /
// 44 = 227.5 gives 228, and 10054 / 44 = 228.5 gives 228 as well.
int HauteurQuart(int hauteurColonnes) {
  const int q = hauteurColonnes / 44, r = hauteurColonnes % 44;
  if (2 * r > 44) return q + 1;
  if (2 * r < 44) return q;
  return q + (q % 2);
}

int DureeAffichee(const QString &detail, int hauteurFenetre) {
  int d = ModEvenements::AnalyserDuree(detail);
  // The order matters: a duration above 1000 becomes 15 first, and can then become 30 like any
  // other quarter hour when the window is low.
  if (d > 1000) d = 15;
  if (d == 15 && hauteurFenetre < 12000) d = 30;
  return d;
}

bool AvecJournal(const Filtres &f) {
  return f[2] || f[3] || f[4] || f[5];
}

// An entry whose event and creation times are equal is a journal line and can pass only through
// filters 2 to 4. Others are tasks, shown by filter 0 when done and by filter 1 when not.
bool Montre(const EvenementAgenda &e, const QString &type, const Filtres &f) {
  const bool journal = e.DateEvenement == e.DateCreationEvt;
  const bool fait = contient(e.Detail, QStringLiteral("Tâche exécutée"));
  const bool tel = contient(type, QStringLiteral("tél"));
  if (f[0] && !journal && fait) return true;
  if (f[1] && !journal && !fait) return true;
  if (f[2] && journal && tel) return true;
  if (f[3] && journal && contient(type, QStringLiteral("-mail"))) return true;
  if (f[4] && journal && !tel && !contient(type, QStringLiteral("mail"))) return true;
  return false;
}

// The wording alone is not enough: the type must also be exactly one of the three, case aside.
// Disposer leaves such entries out.
bool EstInscription(const QString &detail, const QString &type) {
  if (!contient(detail, QStringLiteral("Inscription de "))) return false;
  for (const char *t : {"Evènement", "Formation", "Réunion"})
    if (type.compare(QString::fromUtf8(t), Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString LigneHorsPlage(const QDateTime &date, const QString &type) {
  const QString heure =
      date.time() == QTime(0, 0) ? QString() : date.toString(QStringLiteral("HH:mm"));
  QString t = type;
  t.replace(QStringLiteral("Bon de commande"), QStringLiteral("BDC"));
  return heure + QLatin1Char(' ') + t;
}

void Couvrir(SemaineDisposee &s, int jour, int quart, int duree) {
  GrilleSemaine &g = s.grille;
  // The entry's own slot is not counted: 15 minutes cover nothing more, 30 cover one further slot
  // and 60 cover three.
  for (int k = 1; 30 + 15 * (k - 1) <= duree; ++k) {
    const int t = quart + k;
    if (t >= GrilleSemaine::NbQuarts) break;  // nothing more of the event lies in the grid
    if (t < QuartSansPoussee) {
      // What lies under the event moves down one slot, down to the first free cell.
      int m = 0;
      while (t + m < BasPoussee && !g.libre(jour, t + m)) ++m;
      if (m > 0 && t + m == BasPoussee) perdre(s, jour, BasPoussee);
      // Runs from the bottom up so that no cell is overwritten before it is copied: with t = 10
      // and m = 2, 11 goes to 12, then 10 to 11.
      for (int j = m; j >= 1; --j) g.ecrire(jour, t + j, g.cellule(jour, t + j - 1));
    } else if (t < BasPoussee) {
      // From 18:00 on nothing is pushed any more: the entry found there is listed, then covered.
      perdre(s, jour, t);
    }
    if (t < BasPoussee) g.couvrir(jour, t);
  }
}

void PlacerEvenement(SemaineDisposee &s, int jour, int quart, const EntreeGrille &e) {
  if (jour < 0 || jour > 6) return;
  if (quart < 0 || quart >= QuartLimite) {
    s.horsPlage[size_t(jour)] << LigneHorsPlage(e.Date, e.Type);
    return;
  }
  // Looks for the first free slot at or after the wanted one, so an entry at a taken hour is drawn
  // lower, while its Date keeps the real time. Reaching 18:15 means the day has no room left.
  int q = quart;
  while (!s.grille.libre(jour, q) && q < QuartLimite) ++q;
  if (q == QuartLimite)
    s.horsPlage[size_t(jour)] << LigneHorsPlage(e.Date, e.Type);
  else
    s.grille.ecrireEntree(jour, q, e);
  Couvrir(s, jour, q, e.Duree);
}

void PlacerRecurrent(SemaineDisposee &s, int jour, int quart, const EntreeGrille &e) {
  // Unlike an event, a recurring entry outside the grid is dropped without being listed.
  if (jour < 0 || jour > 6 || quart < 0 || quart >= DernierQuartRecurrent + 1) return;
  int q = quart;
  while (!s.grille.libre(jour, q) && q < DernierQuartRecurrent) ++q;
  // If every slot down to 19:00 is taken, the search stops on an occupied one; its entry is listed
  // before the recurring one replaces it.
  perdre(s, jour, q);
  s.grille.ecrireEntree(jour, q, e);
  Couvrir(s, jour, q, e.Duree);
}

int JourRecurrent(const Principale::Recurrent &r) {
  if (r.JourSemaine >= 1 && r.JourSemaine <= 7) return r.JourSemaine;
  // Falls back on the date's weekday, counted from Sunday as 1: a Wednesday gives 4, which
  // colonneDeJourSemaine turns into column 2.
  return r.DateEvenement.date().dayOfWeek() % 7 + 1;
}

bool RecurrentDansSemaine(const Principale::Recurrent &r, const QString &utilisateur,
                          const QDate &debut, const QDate &fin) {
  Q_UNUSED(debut);
  if (r.Utilisateur.compare(utilisateur, Qt::CaseInsensitive) != 0) return false;
  if (!r.DateCreationEvt.isValid() || !r.DateEvenement.isValid() || !r.Fin.isValid()) return false;
  // With a week ending on 10 March, the entry must have been created before 3 March at 00:00, so
  // one created during the week itself does not show yet. Its end must also lie beyond the week's
  // end.
  return r.DateCreationEvt.addDays(7) < QDateTime(fin, QTime(0, 0)) && r.Fin > fin;
}

SemaineDisposee Disposer(const QList<EvenementAgenda> &lignes,
                         const QList<Principale::Recurrent> &recurrents, const ParametresSemaine &p,
                         const std::function<void(GrilleSemaine &)> &apresEvenements) {
  SemaineDisposee s;
  for (const EvenementAgenda &e : lignes) {
    const QString type = ModEvenements::DeterminerTypeAction(e.Detail);
    if (!Montre(e, type, p.filtres)) continue;
    if (EstInscription(e.Detail, type)) continue;
    EntreeGrille entree;
    entree.Societe = ReglesCalendrier::LibelleSociete(e.NumSoc, e.RaisonSociale);
    entree.Type = type;
    entree.Date = e.DateEvenement;
    entree.Duree = DureeAffichee(e.Detail, p.hauteurFenetre);
    entree.Titre = ModEvenements::ExtraireTitre(e.Detail).left(100);
    entree.Num = e.Num;
    entree.NumSoc = e.NumSoc;
    PlacerEvenement(s, ColonneJour(e.DateEvenement.date()), QuartDebut(e.DateEvenement), entree);
  }
  // Runs between the events and the recurring entries, so what it writes already occupies its
  // slots when the latter look for a free one. An empty function is skipped, as calling it would
  // throw.
  if (apresEvenements) apresEvenements(s.grille);
  // Recurring entries count as tasks still to do and so follow filter 1.
  if (p.filtres[1]) {
    for (const Principale::Recurrent &r : recurrents) {
      if (!RecurrentDansSemaine(r, p.utilisateurAffiche, p.debut, p.fin)) continue;
      EntreeGrille entree;
      entree.Societe = QStringLiteral("Recurrent");
      entree.Type = ModEvenements::DeterminerTypeAction(r.Detail);
      entree.Date = r.DateEvenement;
      // The duration the type's name gives, not the text's.
      entree.Duree = ModEvenements::AnalyserDuree(entree.Type);
      entree.Titre = r.Detail;
      entree.Num = r.Num;
      entree.NumSoc = r.NumSoc;
      PlacerRecurrent(s, colonneDeJourSemaine(JourRecurrent(r)), QuartDebut(r.DateEvenement),
                      entree);
    }
  }
  // An entry pushed to the last slot has no box: it is listed.
  for (int j = 0; j < GrilleSemaine::NbJours; ++j) perdre(s, j, BasPoussee);
  return s;
}

QString TexteCadre(const EntreeGrille &e) {
  if (e.Societe.isEmpty()) return e.Titre;
  return e.Societe + QStringLiteral(" - ") + e.Type + QLatin1Char('\n') + e.Titre;
}

QList<CadreSemaine> Cadres(const GrilleSemaine &g, const GeometrieSemaine &geo) {
  QList<CadreSemaine> r;
  // Tops and heights come from the first column for all seven days, which keeps the same hour
  // level across the week; only left and width come from the day's own column.
  const QRect &c0 = geo.colonnes[0];
  const int qh = HauteurQuart(c0.height());
  const int bas = c0.top() + c0.height();
  for (int d = 0; d < GrilleSemaine::NbJours; ++d) {
    for (int q = 0; q <= DernierQuartRecurrent; ++q) {
      const GrilleSemaine::Case c = g.cellule(d, q);
      if (c.etat != GrilleSemaine::Etat::Entree) continue;
      CadreSemaine b;
      b.jour = d;
      b.quart = q;
      b.entree = c.entree;
      const QRect &col = geo.colonnes[size_t(d)];
      const int haut = c0.top() + q * qh + 30;
      // With a column of 10010 a slot is 228 high: 30 minutes give 436, while 15 minutes give 208
      // and are raised to 250.
      int hauteur = int(std::lround(c.entree.Duree / 15.0 * qh - 20));
      if (hauteur < 250) hauteur = 250;
      // Cut at the foot of the columns; a box with no room left keeps its height.
      if (haut + hauteur > bas && bas - haut - 30 > 0) hauteur = bas - haut - 30;
      b.place = QRect(col.left() + 30, haut, col.width() - 60, hauteur);
      b.texte = TexteCadre(c.entree);
      b.lettre = ReglesCalendrier::LettreCouleur(c.entree.Type);
      // A type without a colour letter gets Z, so a box always has one.
      if (b.lettre.isEmpty()) b.lettre = QStringLiteral("Z");
      r << b;
    }
  }
  return r;
}

// Places a single box without reading the grid. The day is clamped to the seven columns. Slot
// height, margin and the minimum of 300 are its own and differ from those in Cadres, so a change
// to one does not reach the other.
QRect PlaceRafraichie(const GeometrieSemaine &geo, int jour, int quart, int duree) {
  const QRect &c0 = geo.colonnes[0];
  const QRect &col = geo.colonnes[size_t(qBound(0, jour, 6))];
  const double haut = c0.top() + c0.height() / 44.0 * quart + 30;
  double hauteur = duree / 15.0 * (c0.height() / 42.0) + 15;
  if (hauteur < 300) hauteur = 300;
  return QRect(col.left() + 30, int(std::lround(haut)), c0.width() - 60, int(std::lround(hauteur)));
}

QString TexteRafraichi(const EvenementAgenda &e) {
  const QString titre = ModEvenements::ExtraireTitre(e.Detail);
  // The company is named only with a positive number and a name that is not null; unlike
  // TexteCadre, the type is left out.
  if (e.NumSoc > 0 && !e.RaisonSociale.isNull())
    return e.RaisonSociale + QStringLiteral(" - ") + titre;
  return titre;
}

QString TitreSemaine(const QDate &debut) {
  const QLocale &fr = Horloge::localeFr();
  // The year appears once, with the last day: a week starting on 4 March 2024 reads "Semaine du 04
  // mars au 10 mars 2024".
  return QStringLiteral("Semaine du ") + fr.toString(debut, QStringLiteral("dd MMM")) +
         QStringLiteral(" au ") + fr.toString(debut.addDays(6), QStringLiteral("dd MMM yyyy"));
}

QString NomJour(const QDate &jour) {
  return TraitementChaines::NomPropre(Horloge::localeFr().toString(jour, QStringLiteral("dddd")));
}

QString DateJour(const QDate &jour) {
  return Horloge::localeFr().toString(jour, QStringLiteral("dd MMMM"));
}

}  // namespace ReglesSemaine
