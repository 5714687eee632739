// The agenda window's planning view: its drawing, the boxes kept level with their lines as
// the list scrolls, and the double-click on a line that opens its company.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>

#include "agenda/cadreevt.h"
#include "agenda/formnewcal.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/vuesevenements.h"

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

struct ncpSablier {
  ncpSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~ncpSablier() { QApplication::restoreOverrideCursor(); }
};

QRect ncpPx(const QRect &twips) {
  return QRect(TwipsEnPixels(twips.x()), TwipsEnPixels(twips.y()), TwipsEnPixels(twips.width()),
               TwipsEnPixels(twips.height()));
}

}  // namespace

// The band of day numbers paints the text it is given (formnewcal.cpp).
void ncDefinirJours(QWidget *bande, const QString &texte, int pas);
void ncDefinirGrille(QWidget *grille, const QDate &debut, int pas);

void FormNewCal::ChargerPlanning() {
  EtatCalendrier &e = etat();
  e.CalendrierModifie = false;
  m_debutPeriode = Planning::DebutPeriode(e.JourConsulte);
  m_cal->LabelJour8()->setText(Planning::Legende(m_debutPeriode, m_geo.joursVisibles));
  bool limite = false;
  {
    const ncpSablier sablier;
    {
      // Emptying the list is no scroll of the user's.
      const QSignalBlocker bloqueur(ListePlanning->verticalScrollBar());
      ListePlanning->clear();
    }
    // The boxes of the previous drawing, whichever view made them.
    const int anciens = std::max(e.NbCadres, int(m_cadresPlanning.size()) + 1) + 5;
    for (int i = 1; i <= anciens; ++i) m_cal->dechargerCadre(i);
    m_cadresPlanning.clear();
    m_numJours = Planning::NumJours(m_debutPeriode, e.JourConsulte);
    m_lignesPlanning = QStringList(Planning::MaxCadres);
    placerPlanning();
    ncDefinirJours(NumJours, m_numJours, TwipsEnPixels(m_geo.largeurJour));
    ncDefinirGrille(GrillePlanning, m_debutPeriode, TwipsEnPixels(m_geo.largeurJour));
    // Today's column.
    const int jour = int(m_debutPeriode.daysTo(Horloge::aujourdhui()));
    const int gaucheJour = m_geo.largeurListe + m_geo.largeurJour * jour;
    ImageJour->setGeometry(ncpPx(QRect(gaucheJour, 0, m_geo.largeurJour - 15, m_geo.hauteurCadre)));
    ImageJour->setVisible(jour >= 0 && gaucheJour < m_geo.gaucheImage2 - m_geo.gaucheCadre);
    FramePlanning->repaint();
    e.NbCadres = 1;
    // The list is empty, so its first visible line is the first one.
    m_premiereLigneVue = 0;

    bool ok = false;
    const QList<EvenementAgenda> lignes =
        Planning::LireEvenements(e.UtilisateurAffiche, m_debutPeriode, e.TypesActions[5], &ok);
    QCoreApplication::processEvents();
    if (!ok || lignes.isEmpty()) return;

    Planning::ParametresDessin p;
    p.debut = m_debutPeriode;
    p.courant = principale().Utilisateur;
    p.filtres = e.TypesActions;
    p.maintenant = Horloge::maintenant();
    p.geometrie = m_geo;
    const Planning::Dessin d = Planning::Dessiner(lignes, p);
    const QSize taille(0, TwipsEnPixels(Planning::HauteurLigne));
    {
      const QSignalBlocker bloqueur(ListePlanning->verticalScrollBar());
      for (const Planning::LignePlanning &l : d.lignes) {
        auto *item = new QListWidgetItem(l.texte, ListePlanning);
        item->setData(Qt::UserRole, l.numSoc);
        item->setSizeHint(taille);
        item->setToolTip(l.texte);
      }
      // The scroll range at once, so that a caller can put the list back on a line.
      ListePlanning->doItemsLayout();
    }
    for (int n = 1; n <= d.cadres.size(); ++n) {
      const Planning::CadrePlanning &c = d.cadres.at(n - 1);
      CadreEvt *b = m_cal->chargerCadre(n);
      if (!b) continue;
      b->setData(c.num);
      b->setText(c.texte);
      if (!c.lettre.isEmpty()) b->setBackColor(c.lettre);
      b->raise();
      m_lignesPlanning[n - 1] = d.lignesImpression.value(n - 1);
    }
    m_cadresPlanning = d.cadres;
    e.NbCadres = int(d.cadres.size()) + 1;
    placerCadres();
    limite = d.limite;
  }
  if (limite) Systeme::AfficherMessage(QStringLiteral("200 premières occurrences affichées"));
}

// After a change of one event elsewhere: the planning drawn again, the list back on the line
// it showed (the boxes follow it).
void FormNewCal::majPlanning() {
  const int premiere = ListePlanning->verticalScrollBar()->value();
  ChargerPlanning();
  ListePlanning->verticalScrollBar()->setValue(premiere);
  ListePlanning_Scroll();
}

int FormNewCal::ligneCadre(int n) const {
  if (n < 1 || n > m_cadresPlanning.size()) return -1;
  return m_cadresPlanning.at(n - 1).ligne;
}

// Every box level with its line for the list's first visible line, shown inside the frame.
void FormNewCal::placerCadres() {
  const int premiere = ListePlanning->verticalScrollBar()->value();
  for (int n = 1; n <= m_cadresPlanning.size(); ++n) {
    CadreEvt *b = m_cal->CadreEvt1(n);
    if (!b) continue;
    const Planning::CadrePlanning &c = m_cadresPlanning.at(n - 1);
    const int haut = Planning::HautCadre(m_geo, c.ligne, premiere);
    m_cal->placer(n, QRect(c.gauche, haut, c.largeur, Planning::HauteurCadre));
    b->setVisible(Planning::CadreVisible(m_geo, haut, c.avantImage2));
  }
  m_premiereLigneVue = premiere;
}

void FormNewCal::ListePlanning_Scroll() {
  if (etat().ModeVue != EtatCalendrier::Planning) return;
  if (ListePlanning->verticalScrollBar()->value() == m_premiereLigneVue) return;
  // The boxes move together: one repaint at the end.
  setUpdatesEnabled(false);
  const ncpSablier sablier;
  placerCadres();
  setUpdatesEnabled(true);
}

void FormNewCal::ListePlanning_DblClick() {
  const QListWidgetItem *item = ListePlanning->currentItem();
  if (!item) return;
  const qint64 numSoc = item->data(Qt::UserRole).toLongLong();
  const ncpSablier sablier;
  Ecrans::AfficherSociete(numSoc);
  const Filtre f =
      Sql::avecCondition(QStringLiteral("SELECT Categorie FROM Societes"),
                         Filtre(QStringLiteral("Num = ?"), {numSoc}).et(Visibilite::Societes()));
  const QString categorie = Sql::valeur(f.sql(), f.valeurs()).toString();
  if (categorie != QLatin1String("CANDIDATS")) {
    Ecrans::Devant(ModEvenements::Vues::ecranSocietes());
    principale().EcranEnCours = QStringLiteral("0");
    return;
  }
  // A candidate's own company row: the candidate, when one has it.
  const Filtre candidat =
      Sql::avecCondition(QStringLiteral("SELECT Num FROM CV"),
                         Filtre(QStringLiteral("NumSoc = ?"), {numSoc}).et(Visibilite::Candidats()),
                         QStringLiteral("ORDER BY Num"));
  const QVariant cv = Sql::valeur(candidat.sql(), candidat.valeurs());
  if (!cv.isValid() || cv.isNull()) return;
  Ecrans::AfficherCandidat(cv.toLongLong());
  Ecrans::Devant(QStringLiteral("FormCV"));
  principale().EcranEnCours = QStringLiteral("5");
}

// Every box's mouse goes to the window's handlers (formnewcalsouris.cpp), whichever view
// loaded it.
void FormNewCal::connecterCadre(CadreEvt *c) {
  const QPointer<CadreEvt> cadre(c);
  connect(c, &CadreEvt::MouseDown, this, [this, cadre](int bouton, int, float x, float y) {
    if (cadre) CadreEvt1_MouseDown(indexCadre(cadre), bouton, x, y);
  });
  connect(c, &CadreEvt::MouseMouve, this, [this, cadre](int bouton, int, float x, float y) {
    if (cadre) CadreEvt1_MouseMouve(indexCadre(cadre), bouton, x, y);
  });
  connect(c, &CadreEvt::MouseUp, this, [this, cadre](int bouton, int, float, float) {
    if (cadre) CadreEvt1_MouseUp(indexCadre(cadre), bouton);
  });
  connect(c, &CadreEvt::DblClick, this, [this, cadre] {
    if (cadre) CadreEvt1_DblClick(indexCadre(cadre));
  });
}
