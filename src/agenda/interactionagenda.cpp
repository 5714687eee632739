/*
 * Turns mouse positions, box texts and dates of the agenda into decisions without touching a
 * widget; only Replanifier reads and writes the base. A drag runs from Deplacable through
 * PasGlisse steps to AssezDeplace. The drop point becomes a text in DeterminerDatePosition, then a
 * date-time in LireDatePosition, which TexteConfirmation words and Replanifier stores. Retour
 * gives the path back of a refused drop. Nothing is remembered between calls: geometry, places and
 * grid come in as arguments, and Chevauchements and PlacerRendezVous change theirs in place.
 */
#include "agenda/interactionagenda.h"

#include <cmath>

#include "agenda/calendrierregles.h"
#include "common/horloge.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "events/analysetexte.h"
#include "events/modevenements.h"
#include "mailfolder/rdvoutlook.h"

namespace InteractionAgenda {

namespace {

const QString iaRecurrent = QStringLiteral("Evènement récurrent");
const QString iaFait = QStringLiteral("Tâche exécutée");
// Its length, 3, is written out as mid(i + 3) in TexteDetail, and left(i + 1) keeps its first
// blank in the heads; a change here must reach them too.
const QString iaSeparateur = QStringLiteral(" - ");
// Must stay the beginning of the note Replanifier writes: it is how a second re-plan sees that the
// note is already there.
const QString iaReplanifie = QStringLiteral("Planification modifiée");

// Column c's left edge for the drag; the eighth column is the Sunday's header, same left.
int iaGaucheColonne(const GeometrieSemaine &g, int c) {
  return g.colonnes[size_t(qBound(0, c, 6))].left();
}

}  // namespace

// --- point to date ---------------------------------------------------------------------------

QString DeterminerDatePosition(const Position &p, int x, int y) {
  if (p.modeVue == VueSemaine) {
    int d = 0;
    for (int c = 0; c < 7; ++c) {
      const QRect &col = p.semaine.colonnes[size_t(c)];
      // The bounds are strict, so a point in no column, or exactly on a left edge, leaves d at 0,
      // Monday.
      if (x - col.left() > 0 && x - col.left() < col.width()) d = c;
    }
    const QRect &c0 = p.semaine.colonnes[0];
    const int t = c0.top(), h = c0.height();
    if (h <= 0) return QString();
    if (y < t + 30) y = t + 30;
    // Only a point below the foot is pulled back up; one exactly on the foot stays and gives
    // quarter 44, 19:00. With h = 8800 and a point 2100 below the top, 2100 × 44 / 8800 is cut to
    // 10: 8 + 10 / 4 = 10 h and 15 × 2 = 30 min.
    if (y > t + h) y = t + h - 30;
    // The quarter from 08:00, rounded down: whole part of 44 × (y − T) / H.
    const int quart = int((qint64(y - t) * 44) / h);
    const QDateTime r(p.debutSemaine.addDays(d), QTime(8 + quart / 4, 15 * (quart % 4)));
    return r.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
  }
  QString r;
  const int hauteur = p.mois.cellules[0].height();
  for (int k = 0; k < ReglesMois::NbCellules; ++k) {
    const QRect &cj = p.mois.cellules[size_t(k)];
    // Cells are placed relative to the frame, so both origins are subtracted. The height of cell 0
    // serves for the 42 or so others alike, and a point on a border belongs to no cell.
    const int cx = x - cj.left() - p.mois.cadre.left();
    const int cy = y - cj.top() - p.mois.cadre.top();
    if (!(cx > 0 && cx < cj.width() && cy > 0 && cy < hauteur)) continue;
    const QDate jour = ReglesMois::DateCellule(k, p.decalage, p.jourConsulte);
    if (jour.isValid()) r = jour.toString(QStringLiteral("dd/MM/yyyy"));
  }
  return r;
}

QDateTime LireDatePosition(const QString &r) {
  // The date alone is exactly 10 characters, so a longer text carries a time. An empty text fails
  // the date parse and ends as an invalid date-time.
  if (r.size() > 10) return QDateTime::fromString(r, QStringLiteral("dd/MM/yyyy HH:mm"));
  const QDate d = QDate::fromString(r, QStringLiteral("dd/MM/yyyy"));
  return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// --- drag ----------------------------------------------------------------------------------

bool Deplacable(const QString &texte, int modeVue) {
  return modeVue != VuePlanning && !texte.contains(iaRecurrent) && !texte.contains(iaFait);
}

// x and y are relative to the box, so y - yDepart is the distance still to catch up. The vertical
// limits look at the place before the step: with columns from 0 to 8800 and a box 400 high, it may
// go down while its top is under 9355.
QRect PasGlisse(const QRect &place, double x, double y, double yDepart, const GeometrieSemaine &g) {
  QRect r = place;
  const int t = g.colonnes[0].top(), h = g.colonnes[0].height();
  if (y < yDepart && r.top() - 45 > t) r.moveTop(int(std::lround(r.top() - (yDepart - y))));
  if (y > yDepart && t + h - r.height() + 1000 > r.top() + 45)
    r.moveTop(int(std::lround(r.top() + (y - yDepart))));
  if (x > r.width() + 100) {
    for (int c = 0; c <= 6; ++c)
      if (std::abs(r.left() - iaGaucheColonne(g, c)) < 100) {
        // The inset of 30 stays within the 100 tolerance, so the next step recognises the column
        // again. Without the break, the loop would find the box in the column just reached and
        // push it on to Sunday. From Sunday, the clamped index keeps it in Sunday.
        r.moveLeft(iaGaucheColonne(g, c + 1) + 30);
        break;
      }
  } else if (x < -100) {
    for (int c = 1; c <= 7; ++c)
      if (std::abs(r.left() - iaGaucheColonne(g, c)) < 100) {
        r.moveLeft(iaGaucheColonne(g, c - 1) + 30);
        break;
      }
  }
  return r;
}

bool AssezDeplace(const QRect &depart, const QRect &arrivee) {
  return std::abs(arrivee.left() - depart.left()) > 200 ||
         std::abs(arrivee.top() - depart.top()) > 200;
}

QString TexteConfirmation(const QDateTime &nouvelle, bool semaine) {
  const QString format =
      semaine ? QStringLiteral("dddd dd MMMM 'à' HH:mm") : QStringLiteral("dddd dd MMMM");
  return QStringLiteral(
             "Confirmez-vous la modification de la planification de cet évènement ?"
             "\r\n\r\nNouvelle planification : ") +
         Horloge::localeFr().toString(nouvelle, format);
}

void Chevauchements(QList<QRect> &places, int i) {
  if (i <= 0 || i >= places.size() || places.at(i).isNull()) return;
  // A copy, so the reference box stays fixed while the others move. A box pushed down is not
  // compared with the rest again.
  const QRect b = places.at(i);
  for (int j = 1; j < places.size(); ++j) {
    if (j == i || places.at(j).isNull()) continue;
    QRect &c = places[j];
    if (std::abs(c.left() - b.left()) >= 100) continue;
    // With b at 1000 and 600 high, a box starting at 1300 goes to 1600. The next line sends one at
    // 800, 400 high, to 1600 as well, since it reaches into b from above.
    if (b.top() <= c.top() && c.top() < b.top() + b.height()) c.moveTop(b.top() + b.height());
    if (c.top() <= b.top() && b.top() < c.top() + c.height()) c.moveTop(b.top() + b.height());
  }
}

Replanification Replanifier(qint64 num, const QDateTime &nouvelle, bool garderHeure,
                            const QString &utilisateur) {
  Replanification r;
  // On a refusal the reason is already in r.refus, and trouve and ok stay false: the base is not
  // read.
  if (!ModEvenements::ExigerDroitEvenements(&r.refus)) return r;
  // An event of a company the user may not see reads as gone.
  const Filtre lu =
      Sql::avecCondition(QStringLiteral("SELECT NumSoc, DateEvenement, Detail FROM Evenements"),
                         Filtre(QStringLiteral("Num = ?"), {num})
                             .et(DonneesCalendrier::Visibles(QStringLiteral("Evenements.NumSoc"))));
  const QVariantMap ligne = Sql::ligne(lu.sql(), lu.valeurs());
  if (ligne.isEmpty()) return r;
  r.trouve = true;
  r.numSoc = ligne.value(QStringLiteral("NumSoc")).isNull()
                 ? -1
                 : ligne.value(QStringLiteral("NumSoc")).toLongLong();
  r.date = nouvelle;
  if (garderHeure) {
    const QDateTime ancienne = Sql::lireDateHeure(ligne.value(QStringLiteral("DateEvenement")));
    // An event at 10:30 dropped on another day stays at 10:30; midnight stands in when the stored
    // date cannot be read.
    r.date = QDateTime(nouvelle.date(), ancienne.isValid() ? ancienne.time() : QTime(0, 0));
  }
  const QString detail = ligne.value(QStringLiteral("Detail")).toString();
  // The new date, and the note put before the text the base holds at that moment.
  const Filtre celuiCi(QStringLiteral("Num = ?"), {num});
  int n;
  if (detail.contains(iaReplanifie)) {
    n = Fiches::Evenements().modifierTous({{QStringLiteral("DateEvenement"), r.date}}, celuiCi);
  } else {
    // The text is joined by the base, so the copy read above is not written back over a newer one.
    // COALESCE matters because joining to NULL could lose the note. The values follow the order of
    // the marks: date, note, then Num.
    n = Fiches::Evenements().calculerTous(
        Filtre(QStringLiteral("DateEvenement = ?, Detail = ") +
                   Sql::concat({QStringLiteral("?"), QStringLiteral("COALESCE(Detail, '')")}),
               {Sql::valeurDate(r.date), QStringLiteral("Planification modifiée par ") +
                                             utilisateur + QStringLiteral("\r\n")}),
        celuiCi);
  }
  // Only a negative count is a failure; an update that touched no row still counts as ok.
  r.ok = n >= 0;
  return r;
}

QList<QRect> Retour(const QRect &place, const QRect &depart) {
  QList<QRect> pas;
  // Kept as doubles so that rounding does not add up. A gap of 600 becomes 500, then about 417,
  // and still about 16 after 20 steps, hence the exact start added as the 21st place.
  double haut = place.top(), gauche = place.left();
  for (int i = 0; i < 20; ++i) {
    haut -= (haut - depart.top()) / 6.0;
    gauche -= (gauche - depart.left()) / 6.0;
    pas << QRect(int(std::lround(gauche)), int(std::lround(haut)), place.width(), place.height());
  }
  pas << QRect(depart.topLeft(), place.size());
  return pas;
}

// --- texts of the box -------------------------------------------------------------------------

Detail TexteDetail(const QString &texte) {
  Detail d;
  const int i = int(texte.indexOf(iaSeparateur));
  // "Societe - Appel" gives label2 "Appel" and label3 "Societe " with its blank. The action type
  // is therefore asked for only when the separator is absent.
  d.label2 = i >= 0 ? texte.mid(i + 3) : texte;
  d.label3 = i >= 0 ? texte.left(i + 1) : QString();
  if (d.label3.isEmpty()) d.label3 = ModEvenements::DeterminerTypeAction(texte);
  return d;
}

QString TeteSociete(const QString &texte) {
  const int i = int(texte.indexOf(iaSeparateur));
  return i >= 0 ? texte.left(i + 1) : QString();
}

QString TeteDoubleClic(const QString &texte, int modeVue, const QString &lignePlanning) {
  QString tete = TeteSociete(texte);
  if (tete.isEmpty() && modeVue == VuePlanning) tete = lignePlanning;
  if (tete.isEmpty()) {
    const int lf = int(texte.indexOf(QLatin1Char('\n')));
    tete = lf >= 0 ? texte.left(lf + 1) : QString();
  }
  return tete;
}

EtatMenu MenuCadre(const QString &texte) {
  EtatMenu m;
  // The done marker is looked for after the first line (the box's title line), from the
  // second character in a text of one line.
  QString t;
  const int crlf = int(texte.indexOf(QLatin1String("\r\n")));
  const int lf = int(texte.indexOf(QLatin1Char('\n')));
  if (crlf >= 0)
    t = texte.mid(crlf + 2);
  else if (lf >= 0)
    t = texte.mid(lf + 1);
  else
    t = texte.mid(1);
  m.marquerRealise = !t.contains(iaFait);
  // At least three characters must precede the separator: "ABC - x" passes, "AB - x" does not, nor
  // does a text without one (-1).
  m.consulterSociete = texte.indexOf(iaSeparateur) >= 3;
  return m;
}

// --- navigation and new action ----------------------------------------------------------------

QDate JourVoisin(const QDate &jour, int modeVue, int sens) {
  if (modeVue == VueMois) return jour.addMonths(sens);  // the day clamped to the month's end
  return jour.addDays(7 * sens);
}

QString TexteNouvelleAction(const QString &position) {
  QString r = position;
  r.replace(QLatin1Char(' '), QStringLiteral(" à ")).replace(QLatin1Char(':'), QLatin1Char('H'));
  return QStringLiteral("Le ") + r + QStringLiteral(", ");
}

// --- appointments of the calendar folder ------------------------------------------------------

void PlacerRendezVous(GrilleSemaine &g, const QDate &debut,
                      const QList<Outlook::RendezVous> &rendezVous) {
  for (const Outlook::RendezVous &v : rendezVous) {
    const int jour = int(debut.daysTo(v.debut.date()));
    // An all-day appointment, or one starting at midnight, goes into the 08:00 cell.
    int quart = 0;
    if (!v.journee && v.debut.time() != QTime(0, 0)) {
      const QTime t = v.debut.time();
      // Floor rather than a cast: 07:50 gives -0.67, which must become -1 and fall outside, where
      // a cast would give 0 and show it at 08:00. 10:40 gives 10.67, quarter 10.
      quart = int(std::floor(4.0 * (t.hour() - 8 + t.minute() / 60.0)));
    }
    // Outside the grid (another week, before 08:00, from 19:30): this one is left out.
    if (!GrilleSemaine::dansGrille(jour, quart)) continue;
    if (!g.libre(jour, quart)) continue;
    // The length decides the cover below: 45 minutes exceeds 15 and 30 but not 45, so two quarters
    // follow the start cell.
    const int minutes = int(v.debut.secsTo(v.fin) / 60);
    const QString sujet = QString(v.sujet).replace(QLatin1Char(';'), QLatin1Char(' '));
    EntreeGrille e;
    e.Societe = QStringLiteral("[Outlook] ") + sujet;
    e.Type = ModEvenements::DeterminerTypeAction(sujet);
    e.Date = v.debut;
    e.Duree = minutes;
    e.Titre = sujet.left(200);
    e.Num = -1;
    e.NumSoc = -1;
    g.ecrireEntree(jour, quart, e);
    // The quarters it lasts, only where nothing else stands.
    for (int k = 1; k <= 5 && minutes > 15 * k; ++k)
      if (g.libre(jour, quart + k)) g.couvrir(jour, quart + k);
  }
}

}  // namespace InteractionAgenda
