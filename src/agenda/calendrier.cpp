/*
 * Builds the agenda's month and week views out of a pool of numbered boxes, and replaces one
 * event's box in the week view when that event changes. ChargerCalendrier compares the consulted
 * week's Monday with the loaded key, empties the pool, then lets the month or week builder read
 * the events, work out places in twips and load boxes from index 1 up, NbCadres being the next
 * free index. Builders let window events run midway, so m_enCours marks a build and calls arriving
 * meanwhile wait in m_enAttente. Resizing rescales the panels and schedules a rebuild of a view
 * already drawn.
 */
#include "agenda/calendrier.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cmath>

#include "agenda/cadreevt.h"
#include "agenda/grillesemainepanneau.h"
#include "agenda/vuemoispanneau.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "events/analysetexte.h"
#include "events/recurrents.h"

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

// Size of the views at the agenda window's design, in twips.
constexpr int LargeurVues = 11700, HauteurVues = 8700;
// Unloaded boxes kept for the next builds: a very busy month's worth.
constexpr qsizetype kReserveMax = 4000;

QRect pxCalendrier(const QRect &twips) {
  return QRect(TwipsEnPixels(twips.x()), TwipsEnPixels(twips.y()), TwipsEnPixels(twips.width()),
               TwipsEnPixels(twips.height()));
}

QRect twipsCalendrier(const QRect &px) {
  return QRect(PixelsEnTwips(px.x()), PixelsEnTwips(px.y()), PixelsEnTwips(px.width()),
               PixelsEnTwips(px.height()));
}

QLabel *titreVue(QWidget *parent, const QRect &place, qreal points, Qt::Alignment a) {
  auto *l = new QLabel(parent);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(points);
  f.setBold(true);
  l->setFont(f);
  l->setStyleSheet(QStringLiteral("color: #24345c;"));
  l->setAlignment(a | Qt::AlignVCenter);
  l->setGeometry(pxCalendrier(place));
  return l;
}

// The hourglass while a view is rebuilt, given back whatever happens.
struct Sablier {
  // Qt stacks override cursors, so each set needs its own restore; the destructor gives it on
  // every way out of the scope.
  Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Sablier() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

Calendrier::Calendrier(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Calendrier"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xF7, 0xF9, 0xFE));
  setPalette(pal);
  setMinimumSize(TwipsEnPixels(LargeurVues), TwipsEnPixels(HauteurVues));
  resize(minimumSize());
  m_titre = titreVue(this, QRect(1170, 60, 4800, 450), 12, Qt::AlignLeft);
  m_titre->setObjectName(QStringLiteral("Label1"));
  m_titrePeriode = titreVue(this, QRect(6000, 60, 5550, 450), 11, Qt::AlignRight);
  m_titrePeriode->setObjectName(QStringLiteral("LabelJour8"));
  m_semaine = new PanneauSemaine(this);
  m_semaine->setGeometry(0, 0, TwipsEnPixels(LargeurVues), TwipsEnPixels(HauteurVues));
  m_mois = new PanneauMois(this);
  connect(m_semaine, &PanneauSemaine::LoupeCliquee, this, &Calendrier::LoupeCliquee);
  // Slot 0 is filled with an empty entry in both lists, so that box numbers serve directly as
  // indexes from 1.
  m_cadres << nullptr;
  m_places << QRect();
  m_etat.UtilisateurAffiche = principale().Utilisateur;
  m_etat.JourConsulte = Horloge::aujourdhui();
}

Calendrier::~Calendrier() = default;

// Besides a bad index, a slot whose box was unloaded or destroyed gives nullptr, since the
// QPointer clears itself.
CadreEvt *Calendrier::CadreEvt1(int i) const {
  if (i <= 0 || i >= m_cadres.size()) return nullptr;
  return m_cadres.at(i).data();
}

QList<CadreEvt *> Calendrier::cadres() const {
  QList<CadreEvt *> r;
  for (int i = 1; i < m_cadres.size(); ++i)
    if (m_cadres.at(i)) r << m_cadres.at(i).data();
  return r;
}

QRect Calendrier::placeCadre(const CadreEvt *c) const {
  for (int i = 1; i < m_cadres.size(); ++i)
    if (m_cadres.at(i) == c) return m_places.at(i);
  return {};
}

// A null `c` must be refused here: it would otherwise equal the first empty slot and return that
// slot's index.
int Calendrier::indexCadre(const CadreEvt *c) const {
  for (int i = 1; i < m_cadres.size(); ++i)
    if (c && m_cadres.at(i) == c) return i;
  return -1;
}

QString Calendrier::titre() const {
  return m_titre->text();
}

QString Calendrier::titrePeriode() const {
  return m_titrePeriode->text();
}

GeometrieSemaine Calendrier::geometrieSemaine() const {
  GeometrieSemaine g;
  for (int d = 0; d < 7; ++d) {
    const QRect r = m_semaine->Shape3(d)->geometry();
    // Shape3 places are relative to the week panel; mapTo brings them to this widget's
    // coordinates, the ones `placer` expects once in twips.
    g.colonnes[size_t(d)] = twipsCalendrier(QRect(m_semaine->mapTo(this, r.topLeft()), r.size()));
  }
  return g;
}

void Calendrier::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  ajusterVues();
}

void Calendrier::ajusterVues() {
  // A resize may come before the constructor has made both panels.
  if (!m_semaine || !m_mois) return;
  // Factors never go under 1: below the design size the views keep their design places.
  const double sx = std::max(1.0, width() / double(TwipsEnPixels(LargeurVues)));
  const double sy = std::max(1.0, height() / double(TwipsEnPixels(HauteurVues)));
  auto etire = [sx, sy](const QRect &t) {
    // Both edges are scaled and the width is their difference, so neighbouring areas still meet
    // after rounding. With sx 1.5, left 101 and width 101 give edges 152 and 303, hence width 151;
    // scaling the width alone would give 152 and overlap the next area.
    const int g = int(std::lround(t.left() * sx)), h = int(std::lround(t.top() * sy));
    return pxCalendrier(QRect(g, h, int(std::lround((t.left() + t.width()) * sx)) - g,
                              int(std::lround((t.top() + t.height()) * sy)) - h));
  };
  m_semaine->setGeometry(0, 0, width(), height());
  m_mois->setGeometry(etire(PanneauMois::PlaceCadre()));
  // The period's title keeps its size, right-aligned over the last column.
  const QRect periode = pxCalendrier(QRect(6000, 60, 5550, 450));
  const int droite = etire(QRect(6000, 60, 5550, 450)).right();
  // QRect::right() is x + width - 1, hence the + 1 that puts the title's last pixel column on
  // `droite`.
  m_titrePeriode->setGeometry(droite - periode.width() + 1, periode.y(), periode.width(),
                              periode.height());
  // The places above are set at every call, but rescaling the panels' contents and rebuilding are
  // needed only when a factor changed.
  if (sx == m_sx && sy == m_sy) return;
  m_sx = sx;
  m_sy = sy;
  m_semaine->echelle(sx, sy);
  m_mois->echelle(sx, sy);
  // The boxes stand where the old size put them: a view already drawn is drawn again, once
  // the resizing is over.
  if (m_reconstruction || m_etat.ModeVue == EtatCalendrier::Planning ||
      m_etat.PeriodeChargee == ReglesCalendrier::PeriodeForcee())
    return;
  // Raised until the timer fires, so the many steps of one window drag end in a single rebuild.
  m_reconstruction = true;
  QTimer::singleShot(0, this, [this] {
    // Lowered before the build, so that a resize handled during it can schedule another one.
    m_reconstruction = false;
    if (m_etat.ModeVue == EtatCalendrier::Planning) return;
    // The week has not changed, so without this reset construire would find its key already loaded
    // and return.
    m_etat.PeriodeChargee = ReglesCalendrier::PeriodeForcee();
    ChargerCalendrier();
  });
}

int Calendrier::hauteurFenetre() const {
  return PixelsEnTwips(window()->height());
}

// --- the pool of boxes --------------------------------------------------------------------

CadreEvt *Calendrier::chargerCadre(int i) {
  // Both lists grow together, since a box and its place share one index. A box already loaded at
  // `i` is returned untouched; otherwise the caller gets a hidden, unplaced box and must set its
  // data, place it and show it.
  if (i <= 0) return nullptr;
  while (m_cadres.size() <= i) {
    m_cadres << nullptr;
    m_places << QRect();
  }
  if (m_cadres.at(i)) return m_cadres.at(i).data();
  // A box of an earlier build is taken again: a busy month holds thousands, which are not
  // made and destroyed at each build. Its host's connections stay with it.
  CadreEvt *c = nullptr;
  while (!c && !m_reserve.isEmpty()) c = m_reserve.takeLast().data();
  const bool nouveau = !c;
  if (nouveau) {
    c = new CadreEvt(this);
  } else {
    c->reinitialiser();
  }
  c->setObjectName(QStringLiteral("CadreEvt1_%1").arg(i));
  c->hide();
  m_cadres[i] = c;
  m_places[i] = QRect();
  // Sent for new boxes only, as a reused one still has its connections and would react twice to
  // each click. The box is already in the pool, so a receiver can look up its index.
  if (nouveau) emit CadreCharge(c);
  return c;
}

void Calendrier::dechargerCadre(int i) {
  if (i <= 0 || i >= m_cadres.size() || !m_cadres.at(i)) return;
  CadreEvt *c = m_cadres.at(i).data();
  // The slot is emptied before the box goes to the reserve, so one box is never both loaded and
  // waiting for reuse.
  m_cadres[i] = nullptr;
  m_places[i] = QRect();
  c->hide();
  // Kept for the next build; beyond a large month's worth, let go (a box may be unloaded
  // from one of its own mouse handlers: it goes once that is over).
  if (m_reserve.size() < kReserveMax)
    m_reserve << c;
  else
    c->deleteLater();
}

void Calendrier::placer(int i, const QRect &place) {
  CadreEvt *c = CadreEvt1(i);
  if (!c) return;
  // The twips are stored as given: reading them back from the pixel geometry would bring in
  // rounding.
  m_places[i] = place;
  c->setGeometry(pxCalendrier(place));
}

// Handlers run here can change the state or ask for another build. Call it only while m_enCours is
// set, so that such requests are queued and don't empty the pool under the builder.
void Calendrier::laisserPasser() {
  QCoreApplication::processEvents();
}

// --- entry ----------------------------------------------------------------------------------

void Calendrier::ChargerCalendrier() {
  if (m_enCours) {
    m_enAttente << [this] { ChargerCalendrier(); };
    return;
  }
  m_enCours = true;
  construire();
  m_enCours = false;
  reprendre();
}

// Each call leaves the queue before it runs. It may finish with its own reprendre, which then
// carries on with the next entry and can't run the same one twice.
void Calendrier::reprendre() {
  while (!m_enCours && !m_enAttente.isEmpty()) m_enAttente.takeFirst()();
}

void Calendrier::construire() {
  m_etat.CalendrierModifie = false;
  if (m_etat.ModeVue == EtatCalendrier::Planning) return;
  if (Ecrans::EstCharge(QStringLiteral("FormAccueil")))
    Ecrans::Decharger(QStringLiteral("FormAccueil"));
  m_etat.DebutSemaine = ReglesCalendrier::DebutSemaine(m_etat.JourConsulte);
  // The key holds only the Monday: going from Tuesday to Friday of one week rebuilds nothing. A
  // change of view, user or filter within the week shows only if PeriodeChargee was set to
  // PeriodeForcee first.
  if (m_etat.DebutSemaine == m_etat.PeriodeChargee) return;
  // Set before the build rather than after: if an event let through midway resets the key, the
  // reset survives and the queued call really rebuilds.
  m_etat.PeriodeChargee = m_etat.DebutSemaine;
  // The whole pool is emptied, not just the indexes below NbCadres, because the planning view
  // fills it too.
  for (int i = 1; i < m_cadres.size(); ++i) dechargerCadre(i);
  m_etat.NbCadres = 1;
  m_etat.Grille.vider();
  ++m_constructions;
  const Sablier sablier;
  // The view is drawn once, built: not its empty grid first, for the time of the read (each
  // drawing of the agenda's large area costs its share of the click).
  setUpdatesEnabled(false);
  if (m_etat.ModeVue == EtatCalendrier::Mois)
    construireMois();
  else
    construireSemaine();
  // The builders return early when the read fails, so drawing is switched on again and the signal
  // sent in that case as well.
  setUpdatesEnabled(true);
  // m_enCours is still set here: a receiver that asks for a build or refresh has it queued, not
  // nested.
  emit VueConstruite();
}

// --- month ----------------------------------------------------------------------------------

void Calendrier::construireMois() {
  EtatCalendrier &e = m_etat;
  m_mois->show();
  m_mois->raise();
  m_semaine->afficherHeures(false);
  laisserPasser();
  m_titre->setText(QStringLiteral("Calendrier mensuel"));
  m_titrePeriode->setText(ReglesMois::TitreMois(e.JourConsulte));
  e.Decalage = ReglesMois::Decalage(e.JourConsulte);
  for (int d = 0; d < 7; ++d) m_semaine->LabelJour2(d)->clear();
  m_mois->afficherMois(e.JourConsulte, e.Decalage);
  // The texts are emptied one by one because the list must keep its size: summaries are written by
  // index below.
  for (int i = 0; i < ReglesMois::NbCellules; ++i) e.Resumes[i].clear();

  bool ok = false;
  const QList<EvenementAgenda> lignes =
      DonneesCalendrier::Evenements(e.UtilisateurAffiche, ReglesMois::PremierJour(e.JourConsulte),
                                    ReglesMois::MoisSuivant(e.JourConsulte), false, &ok);
  if (!ok) return;  // the query failed: nothing more is drawn
  const GeometrieMois geo = m_mois->geometrie();
  const int hauteurCellule = geo.cellules[0].height();
  // Where each event's box goes. A day's boxes stack within its own cell: only the boxes of
  // that cell are looked at.
  struct BoiteMois {
    // Points into `lignes`, which must stay alive and unchanged until the boxes are loaded.
    const EvenementAgenda *ev;
    QString libelle;
    QRect place;
  };
  QList<BoiteMois> boites;
  boites.reserve(lignes.size());
  std::array<QList<QRect>, ReglesMois::NbCellules> parCellule;
  for (const EvenementAgenda &ev : lignes) {
    const bool fait = ReglesCalendrier::EstFaitMois(ev);
    // Filter 0 lets done events through and filter 1 those still to do; with neither ticked no
    // event is shown.
    if (!((e.TypesActions[0] && fait) || (e.TypesActions[1] && !fait))) continue;
    // Day 1 falls on cell `Decalage`: with an offset of 2, the 15th goes to cell 2 + 15 - 1 = 16.
    const int c = e.Decalage + ev.DateEvenement.date().day() - 1;
    if (c < 0 || c >= ReglesMois::NbCellules) continue;
    QRect place = ReglesMois::PlaceCadre(geo, c);
    QList<QRect> &cellule = parCellule[size_t(c)];
    // The shift depends on the boxes already in the cell, so each place is recorded right after.
    // Rows come latest first, so a day's latest event is placed first.
    place.translate(0, ReglesMois::DecalageEmpile(cellule, place, hauteurCellule));
    cellule << place;
    boites.append({&ev, ReglesCalendrier::LibelleSociete(ev.NumSoc, ev.RaisonSociale), place});
  }
  // A full cell puts its further boxes each in front of the last, at one place: those under
  // another are loaded with their event but never seen, and stay hidden (a busy month holds
  // thousands of them; showing each costs the window system).
  QHash<quint64, qsizetype> dessus;
  const auto clePlace = [](const QRect &r) {
    // Casting to 32 bits first keeps a negative y from spreading its sign over the half that holds
    // x.
    return (quint64(quint32(r.x())) << 32) | quint32(r.y());
  };
  // insert overwrites, so each place keeps its last index: if boxes 4, 7 and 9 share a place, only
  // 9 is shown.
  for (qsizetype i = 0; i < boites.size(); ++i) dessus.insert(clePlace(boites.at(i).place), i);
  // Each box's type of action (its colour, the day's summary), the month's texts together.
  QStringList details;
  // Filled in the order of `boites`, because types.at(i) is read for box i further down.
  details.reserve(boites.size());
  for (const BoiteMois &x : std::as_const(boites)) details << x.ev->Detail;
  const QStringList types = ModEvenements::DeterminerTypesAction(details);
  for (qsizetype i = 0; i < boites.size(); ++i) {
    const BoiteMois &x = boites.at(i);
    const EvenementAgenda &ev = *x.ev;
    const int jour = ev.DateEvenement.date().day();
    CadreEvt *b = chargerCadre(e.NbCadres);
    b->setData(ev.Num);
    placer(e.NbCadres, x.place);
    b->setText(ReglesMois::TexteCadre(x.libelle, ModEvenements::ExtraireTitre(ev.Detail)));
    if (dessus.value(clePlace(x.place)) == i) {
      b->show();
      b->raise();
    }
    const QString &type = types.at(i);
    // A box left hidden still adds its line, so the day's summary lists every event kept by the
    // filters.
    if (jour >= 1 && jour <= e.Resumes.size())
      e.Resumes[jour - 1] += ReglesCalendrier::LigneResume(x.libelle, type);
    const QString lettre = ReglesCalendrier::LettreCouleur(type);
    if (!lettre.isEmpty()) b->setBackColor(lettre);
    ++e.NbCadres;
  }

  // The recurring records are the current user's: they belong only in that user's agenda.
  const Principale &p = principale();
  if (e.UtilisateurAffiche.compare(p.Utilisateur, Qt::CaseInsensitive) == 0) {
    for (const Principale::Recurrent &r : p.Recurrents) {
      if (r.Utilisateur.compare(p.Utilisateur, Qt::CaseInsensitive) != 0) continue;
      const QString lettre =
          ReglesCalendrier::LettreCouleur(ModEvenements::DeterminerTypeAction(r.Detail));
      for (int i = 0; i < ReglesMois::NbCellules; ++i) {
        // isVisibleTo asks whether the cell would show inside the panel; isVisible would say no
        // for every cell while the agenda window itself is hidden.
        if (!m_mois->CJ(i)->isVisibleTo(m_mois)) continue;
        if (!ReglesMois::RecurrentCeJour(r, ReglesMois::DateCellule(i, e.Decalage, e.JourConsulte)))
          continue;
        CadreEvt *b = chargerCadre(e.NbCadres);
        b->setData(r.Num);
        // Recurring boxes are not stacked: they take the cell's base place at a fixed height,
        // raised in front of the events' boxes.
        QRect place = ReglesMois::PlaceCadre(geo, i);
        place.setHeight(ReglesMois::HauteurRecurrent);
        placer(e.NbCadres, place);
        b->setText(ReglesMois::TexteRecurrent(r.Detail));
        b->show();
        b->raise();
        if (!lettre.isEmpty()) b->setBackColor(lettre);
        ++e.NbCadres;
      }
    }
  }
  e.EchangesActifs = false;
}

// --- week -----------------------------------------------------------------------------------

void Calendrier::construireSemaine() {
  EtatCalendrier &e = m_etat;
  e.EchangesActifs = true;
  m_mois->hide();
  m_semaine->afficherHeures(true);
  laisserPasser();
  m_titre->setText(QStringLiteral("Calendrier hebdomadaire"));
  e.FinSemaine = e.DebutSemaine.addDays(7);
  m_titrePeriode->setText(ReglesSemaine::TitreSemaine(e.DebutSemaine));
  for (int d = 0; d < 7; ++d) {
    const QDate jour = e.DebutSemaine.addDays(d);
    m_semaine->LabelJour(d)->setText(ReglesSemaine::NomJour(jour));
    m_semaine->LabelJour2(d)->setText(ReglesSemaine::DateJour(jour));
    // Emptied before the read, so a failed query doesn't leave the previous week's leftovers on
    // screen.
    m_semaine->definirReste(d, {});
  }
  laisserPasser();
  bool ok = false;
  const QList<EvenementAgenda> lignes =
      DonneesCalendrier::Evenements(e.UtilisateurAffiche, e.DebutSemaine, e.FinSemaine,
                                    ReglesSemaine::AvecJournal(e.TypesActions), &ok);
  laisserPasser();
  if (!ok) return;  // the query failed: no box, no recurring entry

  ReglesSemaine::ParametresSemaine p;
  p.debut = e.DebutSemaine;
  p.fin = e.FinSemaine;
  p.utilisateurAffiche = e.UtilisateurAffiche;
  p.utilisateurCourant = principale().Utilisateur;
  p.filtres = e.TypesActions;
  p.hauteurFenetre = hauteurFenetre();
  const bool agendaCourant =
      e.UtilisateurAffiche.compare(p.utilisateurCourant, Qt::CaseInsensitive) == 0;
  const SemaineDisposee s =
      ReglesSemaine::Disposer(lignes, principale().Recurrents, p, [&](GrilleSemaine &g) {
        laisserPasser();
        // The current user's Outlook appointments go into the cells still free.
        if (agendaCourant && VuesAgenda::PlacerRdvOutlook.EstLiee())
          VuesAgenda::PlacerRdvOutlook(g, p.debut, p.fin);
      });
  e.Grille = s.grille;
  for (int d = 0; d < 7; ++d) m_semaine->definirReste(d, s.horsPlage[size_t(d)]);
  // The columns are measured here, after the last pause for window events, so a resize handled
  // during the read is taken into account.
  for (const CadreSemaine &c : ReglesSemaine::Cadres(e.Grille, geometrieSemaine())) {
    CadreEvt *b = chargerCadre(e.NbCadres);
    b->setData(c.entree.Num);
    placer(e.NbCadres, c.place);
    b->setText(c.texte);
    b->show();
    b->raise();
    b->setBackColor(QStringLiteral("Z"));
    if (c.lettre != QLatin1String("Z")) b->setBackColor(c.lettre);
    ++e.NbCadres;
  }
}

// --- refresh of one event -------------------------------------------------------------------

void Calendrier::MajEvt(qint64 num) {
  if (m_enCours) {
    m_enAttente << [this, num] { MajEvt(num); };
    return;
  }
  switch (m_etat.ModeVue) {
    case EtatCalendrier::Planning:
      // Calling an empty std::function throws, hence the test.
      if (ChargerPlanning) ChargerPlanning();
      return;
    case EtatCalendrier::Mois:
      // One event can shift the other boxes of its cell and changes its day's summary, so the
      // whole month is rebuilt.
      m_etat.PeriodeChargee = ReglesCalendrier::PeriodeForcee();
      ChargerCalendrier();
      return;
    default:
      break;
  }
  m_enCours = true;
  rafraichirSemaine(num);
  m_enCours = false;
  // m_enCours is already down here, unlike in construire: a receiver's request runs at once,
  // before the queued ones.
  emit VueConstruite();
  reprendre();
}

void Calendrier::rafraichirSemaine(qint64 num) {
  EtatCalendrier &e = m_etat;
  int libere = -1;
  for (int k = 1; k <= e.NbCadres && k < m_cadres.size(); ++k) {
    if (m_cadres.at(k) && m_cadres.at(k)->Data() == num) {
      // Every box carrying this number goes; the last index freed is the one used again.
      dechargerCadre(k);
      libere = k;
    }
  }
  bool recurrent = false;
  // The event is read again within the week shown. If it was deleted or moved to another week
  // nothing comes back, and its box simply stays unloaded.
  if (const auto ev = DonneesCalendrier::Evenement(num, e.UtilisateurAffiche, e.DebutSemaine,
                                                   e.DebutSemaine.addDays(7))) {
    const int jour = ReglesSemaine::ColonneJour(ev->DateEvenement.date());
    const int quart = ReglesSemaine::QuartDebut(ev->DateEvenement);
    // If box 5 was freed, the event returns in slot 5 and NbCadres stays; if none was, it takes
    // the next free index, which then moves on by one.
    const int b = libere >= 0 ? libere : e.NbCadres;
    CadreEvt *c = chargerCadre(b);
    c->setData(ev->Num);
    c->raise();
    placer(b, ReglesSemaine::PlaceRafraichie(geometrieSemaine(), jour, quart,
                                             ModEvenements::AnalyserDuree(ev->Detail)));
    c->setText(ReglesSemaine::TexteRafraichi(*ev));
    c->show();
    const QString lettre =
        ReglesCalendrier::LettreCouleur(ModEvenements::DeterminerTypeAction(ev->Detail));
    if (!lettre.isEmpty()) c->setBackColor(lettre);
    if (libere < 0) ++e.NbCadres;
    // The text itself marks a recurring event; the loaded list of recurring records is then read
    // again.
    recurrent = ev->Detail.contains(QStringLiteral("tous les"));
  }
  e.CalendrierModifie = true;
  if (recurrent) Fonctionnel::ChargerRecurrents();
}
