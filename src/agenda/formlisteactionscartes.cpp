// FormListeActions: the action cards of the day (refresh, slide, scrolling, mouse), their
// menus, the print menu, the undated tasks, the exports and the hover strips.
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "agenda/formlisteactions.h"
#include "common/avis.h"
#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "events/modevenements.h"
#include "ui/controles.h"

using namespace ListeActions;

namespace {

int flcPx(int twips) {
  return Systeme::TwipsEnPixels(twips);
}

// Dynamic property that ties a title or text label to its card slot. eventFilter() recognises card
// labels by its presence, so other widgets of this window must not carry it.
const char *const kflcIndexCarte = "indexCarte";

QString flcCouleur(const QColor &c) {
  return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

qint64 flcNombre(const QString &texte, bool *ok) {
  return texte.trimmed().toLongLong(ok);
}

}  // namespace

// Title and text are children of their card, so one move or hide of the CadreBleu carries both.
// The window owns the cards and reuses the same NbCartes slots from day to day; afficherCarte()
// refills them.
void FormListeActions::construireCartes() {
  for (int i = 0; i < NbCartes; ++i) {
    auto *carte = new CadreBleu(this);
    carte->setObjectName(QStringLiteral("ActionC%1").arg(i));
    carte->setGeometry(0, flcPx(HautCarte(i)), flcPx(2655), flcPx(1035));
    auto *titre = new QLabel(carte);
    titre->setObjectName(QStringLiteral("TitreAction%1").arg(i));
    titre->setGeometry(flcPx(120), flcPx(60), flcPx(2415), flcPx(255));
    auto *texte = new QLabel(carte);
    texte->setObjectName(QStringLiteral("TexteAction%1").arg(i));
    texte->setGeometry(flcPx(300), flcPx(300), flcPx(2295), flcPx(615));
    texte->setWordWrap(true);
    texte->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel *l : {titre, texte}) {
      l->setProperty(kflcIndexCarte, i);
      l->setMouseTracking(true);
      l->setCursor(Qt::PointingHandCursor);
      l->installEventFilter(this);
    }
    ActionC[size_t(i)] = carte;
    TitreAction[size_t(i)] = titre;
    TexteAction[size_t(i)] = texte;
    carte->hide();
  }
}

void FormListeActions::construireMenus() {
  MenuListeActions = new QMenu(this);
  MenuListeActions->setObjectName(QStringLiteral("MenuListeActions"));
  const auto item = [this](const char *nom, const QString &texte,
                           void (FormListeActions::*slot)()) {
    QAction *a = Shell::ActionNommee(MenuListeActions, texte, nom);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  OuvrirSoc =
      item("OuvrirSoc", QStringLiteral("Consulter la société"), &FormListeActions::OuvrirSoc_Click);
  MenuConsultEvt = item("MenuConsultEvt", QStringLiteral("Editer l'évènement"),
                        &FormListeActions::MenuConsultEvt_Click);
  MenuImprEVT = item("MenuImprEVT", QStringLiteral("Imprimer l'évènement"),
                     &FormListeActions::MenuImprEVT_Click);
  MenuListeActions->addSeparator();
  MenuMarquerRealise = item("MenuMarquerRealise", QStringLiteral("Marquer comme réalisé"),
                            &FormListeActions::MenuMarquerRealise_Click);
  MenuSupprimer =
      item("MenuSupprimer", QStringLiteral("Supprimer"), &FormListeActions::MenuSupprimer_Click);
  MenuListeActions->setDefaultAction(OuvrirSoc);

  MenuImprimerListeActions = new QMenu(this);
  MenuImprimerListeActions->setObjectName(QStringLiteral("MenuImprimerListeActions"));
  const QString libelles[] = {QStringLiteral("Actions de la journée en cours"),
                              QStringLiteral("Actions de la journée de demain"),
                              QStringLiteral("Action de la semaine affichée"), QString(),
                              QStringLiteral("Rapport d'activité semaine affichée")};
  // The loop index is also the period code passed to ImprimerActions, and the empty label at 3
  // becomes the separator, so the codes sent are 0, 1, 2 and 4. Adding or moving a label shifts
  // them.
  for (int k = 0; k < 5; ++k) {
    if (libelles[k].isEmpty()) {
      MenuImprimerListeActions->addSeparator();
      continue;
    }
    const QByteArray nom = "MenuImprListAct" + QByteArray::number(k);
    QAction *a = Shell::ActionNommee(MenuImprimerListeActions, libelles[k], nom.constData());
    connect(a, &QAction::triggered, this, [this, k] { MenuImprListAct_Click(k); });
  }
}

// --- refresh of the cards -------------------------------------------------------------------

void FormListeActions::ActualiserListe() {
  // A refresh asked for during a slide (or a load) runs after it, never inside it.
  if (glissementEnCours() || m_enChargement) {
    m_relance = true;
    return;
  }
  placerCartes(0);
  const QDate jour = m_dateEnCours;
  if (m_jourAffiche.isValid() && jour != m_jourAffiche) {
    glisser(true, jour > m_jourAffiche ? 1 : -1);
    return;
  }
  charger();
}

// Reads the day, fills m_cartes and from there the widgets, the task list and the counter, then
// checks the grid. Placing the task frame uses m_cartes.premierLibre(), so the cards must be
// filled before ActualiserTaches2030() is called.
void FormListeActions::charger() {
  m_enChargement = true;
  setCursor(Qt::WaitCursor);
  const Principale &p = principale();
  const QDate jour = m_dateEnCours;
  bool ok = false;
  const ActionsJour actions = LireActionsJour(p.Utilisateur, jour, &ok);
  // A day that cannot be read shows no card rather than half of them.
  m_cartes.Remplir(actions, ok ? p.Recurrents : QList<Principale::Recurrent>(), p.Utilisateur,
                   jour);
  for (int i = 0; i < NbCartes; ++i) afficherCarte(i);
  ActualiserTaches2030();
  m_jourAffiche = jour;
  Label2->setVisible(!m_cartes.emplacement(0).visible);
  const int total = m_cartes.total();
  ActionsRestantes->setText(TexteCompteur(total, m_cartes.realisees()));
  ActionsRestantes->move(0, flcPx(HautCompteur(total)));
  ActionsRestantes->setVisible(total > 0);
  ActionsRestantes->raise();
  // The grid disagrees with the cards: the month is read again from the base.
  if (ok && m_cartes.aFaire() != m_grille.jourMarque) {
    // Reached only after a successful reading: a failed one could leave no cards and look like a
    // disagreement. The cache file goes first so that the old marks are not taken from it again,
    // and nothing here calls charger() back, so a lasting disagreement cannot loop.
    QFile::remove(m_fichierCacheCal);
    ChargerJoursMarques();
    DessinerCalendrier();
  }
  unsetCursor();
  m_enChargement = false;
}

void FormListeActions::afficherCarte(int i) {
  const Cartes::Emplacement &e = m_cartes.emplacement(i);
  const QString couleur = flcCouleur(CouleurGenre(e.carte.genre));
  // A title wider than its card ends in "…" (its last letters ran into the card's edge),
  // the whole title in the tooltip.
  QFont police(QStringLiteral("Arial"));
  // Size and weight must match the title's style sheet below, because the cut is measured with
  // this font and drawn with that one.
  police.setPointSizeF(8.25);
  police.setBold(true);
  QLabel *titre = TitreAction[size_t(i)];
  const QString court =
      QFontMetrics(police).elidedText(e.carte.Titre, Qt::ElideRight, titre->width() - 2);
  titre->setText(court);
  titre->setToolTip(court == e.carte.Titre ? QString() : e.carte.Titre);
  titre->setStyleSheet(
      QStringLiteral("QLabel { color: %1; font: bold 8.25pt \"Arial\"; }").arg(couleur));
  QString texte = e.carte.Texte;
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  TexteAction[size_t(i)]->setText(texte.trimmed());
  TexteAction[size_t(i)]->setStyleSheet(
      QStringLiteral("QLabel { color: %1; font: 7.5pt \"Arial\"; }").arg(couleur));
  ActionC[size_t(i)]->setVisible(e.visible);
}

void FormListeActions::placerCartes(int gauche) {
  m_gaucheCartes = gauche;
  for (int i = 0; i < NbCartes; ++i) ActionC[size_t(i)]->move(flcPx(gauche), flcPx(HautCarte(i)));
}

// --- the slide ------------------------------------------------------------------------------

bool FormListeActions::glissementEnCours() const {
  return m_glissement->isActive();
}

void FormListeActions::glisser(bool sortie, int sens) {
  m_sortie = sortie;
  m_sens = sens;
  m_positions.clear();
  // Eleven positions 300 twips apart, one every 10 ms: out towards the side the day lies
  // in, back in from the other.
  for (int k = 0; k <= 10; ++k) m_positions << (sortie ? -sens * 300 * k : sens * (3000 - 300 * k));
  placerCartes(m_positions.takeFirst());
  m_glissement->start();
}

// Ten ticks each take a position, the first of the eleven having been applied by glisser(); the
// next tick finds the list empty and ends the phase. The timer is stopped before finGlissement(),
// which may start it again and whose refresh would otherwise see a slide still running.
void FormListeActions::etapeGlissement() {
  if (!m_positions.isEmpty()) {
    placerCartes(m_positions.takeFirst());
    return;
  }
  m_glissement->stop();
  finGlissement();
}

// Ends one half of the slide. After the way out the cards are beyond the edge, so charger() can
// swap their content before the way in begins with the same direction; after the way in they rest
// at 0 and a postponed refresh is run.
void FormListeActions::finGlissement() {
  if (m_sortie) {
    charger();
    glisser(false, m_sens);
    return;
  }
  placerCartes(0);
  if (m_relance) {
    m_relance = false;
    ActualiserListe();
  }
}

// Loops because ending the way out starts the way in, and a postponed refresh may start a further
// slide; it returns when the timer stays stopped. Jumping to the last position skips the ones
// between.
void FormListeActions::terminerGlissement() {
  while (m_glissement->isActive()) {
    m_glissement->stop();
    if (!m_positions.isEmpty()) placerCartes(m_positions.last());
    m_positions.clear();
    finGlissement();
  }
}

// --- undated tasks --------------------------------------------------------------------------

void FormListeActions::ActualiserTaches2030() {
  ListeTaches2030->clear();
  m_taches = LireTaches(principale().Utilisateur, Horloge::maintenant());
  for (const ListeActions::Tache &t : m_taches) {
    auto *item = new QListWidgetItem(t.Texte, ListeTaches2030);
    item->setData(Qt::UserRole, t.Num);
  }
  placerCadreTaches();
}

// Works in twips from the window's height: the number of tasks gives a first rectangle, then
// DecalerCadreTaches() adjusts it to the first free card slot. It therefore has to run again after
// a change of tasks, cards or window height.
void FormListeActions::placerCadreTaches() {
  if (!CadreListeTaches) return;
  const int h = Systeme::PixelsEnTwips(height());
  CadreTaches c = PlacerCadreTaches(int(m_taches.size()), h);
  c = DecalerCadreTaches(c, m_cartes.premierLibre(), h);
  CadreListeTaches->setGeometry(0, flcPx(c.haut), flcPx(2655), flcPx(c.hauteur));
  // The list starts 540 below the frame's top, under its two labels, and leaves 60 at the bottom:
  // a frame of 1500 gives a list of 900. The floor of 180 holds for low frames, so 700 gives 180
  // and not 100.
  ListeTaches2030->setGeometry(flcPx(60), flcPx(540), flcPx(2535),
                               flcPx(std::max(c.hauteur - 600, 180)));
  CadreListeTaches->setVisible(c.visible);
  CadreListeTaches->raise();
}

void FormListeActions::ListeTaches2030_Click(int ligne) {
  QListWidgetItem *item = ListeTaches2030->item(ligne);
  if (!item) return;
  const qint64 num = item->data(Qt::UserRole).toLongLong();
  const QString societe = SocieteDeTache(item->text());
  // Held in a QPointer because filling the event card can run code that destroys it; the pointer
  // then reads null and the second test skips the property.
  QPointer<QWidget> fiche = Ecrans::Devant(QStringLiteral("FormAction"));
  if (!fiche) return;
  Ecrans::Appeler(fiche, "AfficherItem", QVariantList{num});
  if (fiche && !societe.isNull()) fiche->setProperty("Societe", societe);
}

// --- exports and print ----------------------------------------------------------------------

void FormListeActions::Label6_Click() {
  Systeme::Afficher(ExporterTaches(principale().Utilisateur, Horloge::maintenant()).avis);
}

void FormListeActions::ActionsRestantes_Click() {
  Systeme::Afficher(ExporterJour(m_utilisateurListe, m_dateEnCours).avis);
}

void FormListeActions::Imprimer_Click() {
  MenuImprimerListeActions->popup(Imprimer->mapToGlobal(Imprimer->rect().center()));
}

// The date passed is the chosen day for all entries, so the index alone tells the service which
// period is meant.
void FormListeActions::MenuImprListAct_Click(int index) {
  ImprimerActions(index, dateEnCours(), m_utilisateurListe);
}

void FormListeActions::Image2_Click() {
  // A blank event card.
  if (Ecrans::EstCharge(QStringLiteral("FormAction")))
    Ecrans::Decharger(QStringLiteral("FormAction"));
  Ecrans::Devant(QStringLiteral("FormAction"));
}

// --- the card menu --------------------------------------------------------------------------

qint64 FormListeActions::numFicheSociete() const {
  const QWidget *societes = Ecrans::SiCharge(QStringLiteral("FormProspect"));
  return societes ? societes->property("Num").toLongLong() : 0;
}

// m_carteCourante is set by the mouse press that opened the menu; it is -1 until a card has been
// pressed.
void FormListeActions::OuvrirSoc_Click() {
  if (m_carteCourante < 0) return;
  const QString numSoc = m_cartes.emplacement(m_carteCourante).carte.NumSoc;
  bool ok = false;
  const qint64 n = flcNombre(numSoc, &ok);
  if (ok && n != numFicheSociete()) Ecrans::AfficherSociete(n);
  if (principale().EcranEnCours != QLatin1String("5")) {
    Ecrans::Devant(QStringLiteral("FormProspect"));
    principale().EcranEnCours = QStringLiteral("0");
  }
}

void FormListeActions::MenuConsultEvt_Click() {
  if (m_carteCourante < 0) return;
  // A copy, not a reference: opening and filling the event card could lead to a refresh of
  // m_cartes while NumEvt, NumSoc and Titre are still needed.
  const CarteAction c = m_cartes.emplacement(m_carteCourante).carte;
  if (c.NumSoc.isEmpty()) return;
  QPointer<QWidget> fiche = Ecrans::Devant(QStringLiteral("FormAction"));
  if (!fiche) return;
  Ecrans::Appeler(fiche, "AfficherItem", QVariantList{c.NumEvt.toLongLong(), c.NumSoc});
  const QString societe = SocieteDeTitre(c.Titre);
  if (fiche && !societe.isNull()) fiche->setProperty("Societe", societe);
}

void FormListeActions::MenuImprEVT_Click() {
  if (m_carteCourante < 0) return;
  ModEvenements::ImprimerEvenement(m_cartes.emplacement(m_carteCourante).carte.NumEvt.toLongLong());
}

void FormListeActions::MenuMarquerRealise_Click() {
  if (m_carteCourante < 0) return;
  const CarteAction c = m_cartes.emplacement(m_carteCourante).carte;
  Systeme::Afficher(ModEvenements::MarquerRealise(c.NumEvt.toLongLong(), c.NumSoc.toLongLong(),
                                                  QString(), QString()));
}

void FormListeActions::MenuSupprimer_Click() {
  if (m_carteCourante < 0) return;
  const CarteAction c = m_cartes.emplacement(m_carteCourante).carte;
  Systeme::Afficher(ModEvenements::SupprimerEvenement(c.NumEvt.toLongLong(), c.NumSoc.toLongLong(),
                                                      dateEnCours(), c.Texte,
                                                      Systeme::QuestionParMessage()));
}

// --- the mouse on a card --------------------------------------------------------------------

void FormListeActions::TexteAction_Click(int i) {
  const QString numSoc = m_cartes.emplacement(i).carte.NumSoc.trimmed();
  bool ok = false;
  const qint64 n = flcNombre(numSoc, &ok);
  if (ok && n > 0 && n != numFicheSociete()) Ecrans::AfficherSociete(n);
}

void FormListeActions::TitreAction_Click(int i) {
  bool ok = false;
  const qint64 n = flcNombre(m_cartes.emplacement(i).carte.NumSoc, &ok);
  // A card whose company number is no number opens nothing.
  if (ok) Ecrans::AfficherSociete(n);
}

// Any button selects the card, because the menu handlers later work from m_carteCourante. Marking
// as done is switched off for cards already done and for those whose title contains "récurrent";
// popup() returns at once, so the entry must be set before it.
void FormListeActions::Carte_MouseDown(int i, Qt::MouseButton bouton, const QPoint &global) {
  m_carteCourante = i;
  const CarteAction &c = m_cartes.emplacement(i).carte;
  MenuMarquerRealise->setEnabled(!c.Titre.contains(QStringLiteral("récurrent")) &&
                                 c.genre != Genre::Realise);
  if (bouton == Qt::RightButton) MenuListeActions->popup(global);
}

// A move within the same card returns early, or it would restart the animation. m_carteSurvolee
// keeps its value afterwards, so the strips play again for a card only after another one has been
// hovered.
void FormListeActions::SurvolerCarte(int i) {
  if (i == m_carteSurvolee) return;
  m_bande1 = QRect(100, HautCarte(i) - 60, 405, 165);
  m_bande2 = QRect(2400, HautCarte(i) + 920, 345, 165);
  afficherBandeaux();
  Picture1->show();
  Picture2->show();
  Picture1->raise();
  Picture2->raise();
  Timer1->start(20);
  m_carteSurvolee = i;
}

// Moves the strips in opposite directions, 60 twips a tick, while they shrink by 15 down to a
// width of 15. The first starts at 100 and passes 2000 at tick 32 (100 + 32 * 60 = 2020), so at 20
// ms a tick the effect lasts about 0.64 s.
void FormListeActions::Timer1_Timer() {
  m_bande1.translate(60, 0);
  if (m_bande1.width() > 15) m_bande1.setWidth(m_bande1.width() - 15);
  m_bande2.translate(-60, 0);
  if (m_bande2.width() > 15) m_bande2.setWidth(m_bande2.width() - 15);
  if (m_bande1.left() > 2000) {
    Picture1->hide();
    Picture2->hide();
    Timer1->stop();
  }
  afficherBandeaux();
}

void FormListeActions::afficherBandeaux() {
  Picture1->setGeometry(flcPx(m_bande1.left()), flcPx(m_bande1.top()), flcPx(m_bande1.width()),
                        flcPx(m_bande1.height()));
  Picture2->setGeometry(flcPx(m_bande2.left()), flcPx(m_bande2.top()), flcPx(m_bande2.width()),
                        flcPx(m_bande2.height()));
}

void FormListeActions::UpListe_Click() {
  m_cartes.Monter();
  // The slots for events are redrawn after the shift; the remaining ones keep their content.
  for (int i = 0; i < NbCartesEvenements; ++i) afficherCarte(i);
}

// --- the window's mouse ---------------------------------------------------------------------

void FormListeActions::mouseMoveEvent(QMouseEvent *e) {
  // The background: both picture buttons at rest.
  Image1->show();
  Image3->show();
  Image2->hide();
  QWidget::mouseMoveEvent(e);
}

// Gives plain labels their clicks and hover: card labels are recognised by their property, the
// others by identity. Returning true ends the event here; events not dealt with go on to the base
// class.
bool FormListeActions::eventFilter(QObject *objet, QEvent *e) {
  const QEvent::Type t = e->type();
  if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease &&
      t != QEvent::MouseButtonDblClick && t != QEvent::MouseMove)
    return QWidget::eventFilter(objet, e);
  auto *souris = static_cast<QMouseEvent *>(e);
  const bool clic = t == QEvent::MouseButtonRelease && souris->button() == Qt::LeftButton;

  const QVariant index = objet->property(kflcIndexCarte);
  if (index.isValid()) {
    const int i = index.toInt();
    const bool titre = objet == TitreAction[size_t(i)];
    if (t == QEvent::MouseMove) {
      SurvolerCarte(i);
    } else if (t == QEvent::MouseButtonPress) {
      m_apresDouble = false;
      Carte_MouseDown(i, souris->button(), souris->globalPosition().toPoint());
    } else if (t == QEvent::MouseButtonDblClick) {
      m_carteCourante = i;
      // Qt sends press, release, double click, release. The first release has already acted as a
      // single click; this flag makes the last one do nothing, and a new press clears it as well.
      m_apresDouble = true;
      MenuConsultEvt_Click();
    } else if (clic) {
      // The release that ends a double click is no second click.
      if (m_apresDouble)
        m_apresDouble = false;
      else if (titre)
        TitreAction_Click(i);
      else
        TexteAction_Click(i);
    }
    return true;
  }
  if (t == QEvent::MouseMove) {
    if (objet == Image3) {
      // Image2 now lies under the pointer and receives the click, which is why both pictures lead
      // to Image2_Click().
      Image3->hide();
      Image2->show();
      return true;
    }
    if (objet == Image1) {
      Image1->hide();
      return true;
    }
    // Swallowed so that the move does not climb to mouseMoveEvent(), which would put the pictures
    // back to rest under the pointer.
    if (objet == Image2 || objet == Imprimer) return true;
    return QWidget::eventFilter(objet, e);
  }
  if (!clic) return QWidget::eventFilter(objet, e);
  for (int i = 0; i < GrilleMois::NbCellules; ++i)
    if (objet == Jour[size_t(i)]) {
      Jour_Click(i);
      return true;
    }
  if (objet == MoisPrecedent)
    MoisPrecedent_Click();
  else if (objet == MoisSuivant)
    MoisSuivant_Click();
  else if (objet == Fermer)
    Fermer_Click();
  else if (objet == Reduire)
    Reduire_Click();
  else if (objet == Image2 || objet == Image3)
    Image2_Click();
  else if (objet == Imprimer || objet == Image1)
    Imprimer_Click();
  else if (objet == UpListe)
    UpListe_Click();
  else if (objet == ActionsRestantes)
    ActionsRestantes_Click();
  else if (objet == Label6)
    Label6_Click();
  else
    return QWidget::eventFilter(objet, e);
  return true;
}
