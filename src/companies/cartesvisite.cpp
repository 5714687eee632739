/*
 * Runs the mouse side of the contact cards on a company's card. eventFilter receives the mouse
 * events, finds the card by the position of its label in the lists, and reads the contact number
 * from the tooltip of the name label. Pointing at a card unfolds the button bar beside it and
 * marks the follow-up events that name the contact; clicks open screens or the contact menu. Two
 * timers animate the bar and the sliding card frame. CartesPosees hooks the labels present when it
 * runs, so labels made later need another call.
 */
#include "companies/cartesvisite.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/ecranscomposeur.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "companies/commandessocietes.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/menucontact.h"
#include "data/destinataires.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "ui/controles.h"

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace ReglesCartes {

// The tests run from the lowest button to the highest and a later one wins, so the bar reaches the
// last usable button: an address with a postcode gives 1575 twips (five rows of 315) even without
// a telephone. A close next card overrides them all and leaves one row.
int HauteurBarre(const QString &d, const QString &telephoneSociete, const QString &adresse1,
                 const QString &cp, bool suivanteProche) {
  int h = 300;
  if (d.contains(QLatin1Char('@'))) h = 630;
  if (!telephoneSociete.isEmpty() || d.contains(QLatin1Char('0'))) h = 945;
  if (DetailAvecMobile(d) || d.contains(QLatin1String("336")) || d.contains(QLatin1String("337")))
    h = 1260;
  if (!adresse1.isEmpty() && !cp.isEmpty()) h = 1575;
  if (suivanteProche) h = 300;
  return h;
}

// Maps a height in twips to a button row from 1 to 5: 400 gives 2. A value exactly on a limit,
// such as 330 or 650, gives 0, for which Boutons_MouseDown does nothing.
int LigneBouton(int y) {
  if (y < 330) return 1;
  if (y > 330 && y < 650) return 2;
  if (y > 650 && y < 990) return 3;
  if (y > 990 && y < 1300) return 4;
  if (y > 1300) return 5;
  return 0;
}

// The line feed in front ties 06 and 07 to the start of a line, so the same digits inside another
// number, as in "01 06", do not count.
bool DetailAvecMobile(const QString &d) {
  for (const char *m : {"(0)6", "(0)7", "\n06", "\n07"})
    if (d.contains(QLatin1String(m))) return true;
  return false;
}

// The name key is first name, blank, surname when both are given, else the one that is there.
// Parts that are missing leave their key empty, and MarquerEvenements ignores an empty key.
Cles ClesContact(const QString &nom, const QString &prenom, const QString &email) {
  Cles c;
  const QString n = TraitementChaines::NormaliserChaine(nom);
  const QString p = TraitementChaines::NormaliserChaine(prenom);
  if (!nom.isEmpty() && !prenom.isEmpty())
    c.nom = p + QLatin1Char(' ') + n;
  else if (!nom.isEmpty())
    c.nom = n;
  else if (!prenom.isEmpty())
    c.nom = p;
  if (!email.isEmpty()) c.mail = TraitementChaines::NormaliserChaine(email);
  return c;
}

// Compares the leaves of the tree with the keys and colours the parent of a match. The result
// counts matching leaves, not events: two matching lines under one event give 2. Texts and keys go
// through the same normalisation, without which they would not compare.
int MarquerEvenements(QTreeWidget *arbre, const Cles &cles) {
  if (!arbre) return 0;
  QList<QTreeWidgetItem *> noeuds;
  noeuds.reserve(arbre->topLevelItemCount() * 4);
  for (QTreeWidgetItemIterator it(arbre); *it; ++it) noeuds << *it;
  const QBrush blanc(Qt::white);
  for (QTreeWidgetItem *n : noeuds)
    if (n->childCount() > 0) n->setBackground(0, blanc);
  // Placed after the reset to white, so a call with empty keys serves to clear the earlier marks.
  if (cles.nom.isEmpty() && cles.mail.isEmpty()) return 0;
  const QBrush marque{QColor(QRgb(CouleurMarque))};
  int trouves = 0;
  for (qsizetype i = noeuds.size() - 1; i >= 0; --i) {
    QTreeWidgetItem *n = noeuds.at(i);
    if (n->childCount() > 0) continue;
    const QString k = TraitementChaines::NormaliserChaine(n->text(0));
    if ((!cles.nom.isEmpty() && k.contains(cles.nom)) ||
        (!cles.mail.isEmpty() && k.contains(cles.mail))) {
      ++trouves;
      if (QTreeWidgetItem *p = n->parent()) p->setBackground(0, marque);
    }
  }
  return trouves;
}

}  // namespace ReglesCartes

namespace {

QPixmap cvImage(const char *fichier) {
  return QPixmap(Plateforme::DossierPartage() + QStringLiteral("/images/") +
                 QString::fromLatin1(fichier));
}

// Accepts a null screen, so the callers can pass on what Ecrans::Devant returned without a test.
// Writing by property name spares this code the headers of those screens.
void cvEcrire(QWidget *ecran, const char *nom, const QVariant &valeur) {
  if (ecran) ecran->setProperty(nom, valeur);
}

// The four frames of the bar's unfolding and the pause after each.
const char *const kCvImages[] = {"Bt01.png", "BT02.png", "BT4.png", "Boutons.png"};
// One pause fewer than the pictures: the last picture stays, so nothing is waited for after it.
constexpr int kCvPauses[] = {60, 50, 40};

const QString &kCvPasDeDroit = Fonctionnel::TexteSansDroits();

}  // namespace

// The object is a child of the card and its timers are children of the object, so they go when the
// card is destroyed.
CartesVisite::CartesVisite(FormProspect *ecran, FicheSociete *carte)
    : QObject(carte), m_ecran(ecran), m_carte(carte) {
  Menu = new MenuContact(carte);
  m_boutons = new QTimer(this);
  // Single shot because the pause changes from step to step: etapeBoutons starts the timer again
  // with the next value.
  m_boutons->setSingleShot(true);
  connect(m_boutons, &QTimer::timeout, this, &CartesVisite::etapeBoutons);
  m_deplacement = new QTimer(this);
  m_deplacement->setInterval(10);
  connect(m_deplacement, &QTimer::timeout, this, &CartesVisite::etapeDeplacement);

  Cadre = new QFrame(carte->FrameBoutons);
  Cadre->setObjectName(QStringLiteral("Cadre"));
  Cadre->setStyleSheet(QStringLiteral("border: 1px solid #FF8000; background: transparent;"));
  // Lets the mouse events through to the Boutons picture under the frame; otherwise the frame
  // would swallow the moves and presses on the very row it outlines.
  Cadre->setAttribute(Qt::WA_TransparentForMouseEvents);
  // One button row high and parked above the visible area; -400 twips is the hidden position used
  // wherever the frame is put away.
  Cadre->setGeometry(0, TwipsEnPixels(-400), carte->FrameBoutons->width(), TwipsEnPixels(315));
  Image25 = new QLabel(QStringLiteral("►"), carte->FrameCarte);
  Image25->setObjectName(QStringLiteral("Image25"));
  Image25->setStyleSheet(QStringLiteral("color: #FF8000; background: transparent;"));
  Image25->hide();

  carte->Boutons->setMouseTracking(true);
  carte->Boutons->installEventFilter(this);
  carte->ListeContacts->viewport()->setMouseTracking(true);
  // The mouse events of a list arrive at its viewport, not at the list itself, and without
  // tracking moves come only while a button is held.
  carte->ListeContacts->viewport()->installEventFilter(this);
  connect(carte->ListeContacts, &QListWidget::itemClicked, this, [this] { ListeContacts_Click(); });
  connect(carte->PlusDeCartes, &EtiquetteFiche::Click, this, &CartesVisite::PlusDeCartes_Click);
  connect(carte->ImageOrganigramme, &EtiquetteFiche::Click, this,
          &CartesVisite::ImageOrganigramme_Click);
  carte->ImageOrganigramme->installEventFilter(this);
  connect(carte->NouveauContact0, &EtiquetteFiche::Click, this,
          &CartesVisite::NouveauContact_Click);
  // A click on the identity frame itself (not one passed on by its fields or pictures).
  carte->CadreBleu1->installEventFilter(this);
  // A follow-up search of 3 letters or more: the next pointing marks again.
  connect(carte->RechercheS, &QLineEdit::textChanged, this, [this](const QString &t) {
    if (t.size() >= 3) CarteSelection = -1;
  });
  if (ecran->NouveauProspect) {
    ecran->NouveauProspect->setCursor(Qt::PointingHandCursor);
    ecran->NouveauProspect->installEventFilter(this);
  }
}

void CartesVisite::CartesPosees() {
  for (QList<QLabel *> *l : {&m_carte->NomVcard, &m_carte->DetailVCard})
    for (QLabel *w : *l) {
      w->setMouseTracking(true);
      w->setCursor(Qt::PointingHandCursor);
      w->installEventFilter(this);
    }
  m_levees = false;
  // Forgets the resting height of the card frame, so the next PlusDeCartes_Click measures it
  // again, and stops a slide still aiming at the old one.
  m_hautBas = -1;
  m_deplacement->stop();
  Image25->hide();
}

QString CartesVisite::nom(int index) const {
  // value() gives a null pointer for an index outside the list, so a wrong index yields an empty
  // text; detail() works the same way.
  const QLabel *l = m_carte->NomVcard.value(index);
  return l ? l->text() : QString();
}

QString CartesVisite::detail(int index) const {
  const QLabel *l = m_carte->DetailVCard.value(index);
  return l ? l->text() : QString();
}

// Keeps the members and the screen's properties of the same names in step; both properties are
// written as text, the index included.
void CartesVisite::noterContact(const QString &num, int index) {
  NumContact = num;
  NumCarte = index;
  m_ecran->setProperty("NumContact", num);
  m_ecran->setProperty("NumCarte", QString::number(index));
}

// --- the button bar -------------------------------------------------------------------------

void CartesVisite::AfficherBoutonsCarte(int index) {
  // Moves arrive in a stream while the mouse is over a card: this lets the first one through, then
  // ignores the rest during the unfolding and as long as the bar stands at that card.
  if (m_ecran->m_ouvertureBoutons || index == m_ecran->m_carteBoutons) return;
  const int n = m_carte->NbCartes;
  if (index < 0 || index >= n || index >= m_carte->ImageVCard.size()) return;
  Image25->hide();
  for (int j = 0; j < n && j < m_carte->ImageVCard.size(); ++j) {
    QLabel *c = m_carte->ImageVCard.at(j);
    c->resize(TwipsEnPixels(j == index ? 3750 : 3780), TwipsEnPixels(j == index ? 1700 : 1725));
  }
  // Blocks further openings until the last step of etapeBoutons clears it. Stopping the timer
  // without running the remaining steps would leave the bar stuck; FinirBoutons runs them.
  m_ecran->m_ouvertureBoutons = true;
  m_carte->Boutons->setPixmap(cvImage(kCvImages[0]));
  const QLabel *carte = m_carte->ImageVCard.at(index);
  const int hautCarte = PixelsEnTwips(carte->y());
  bool proche = false;
  // The last card has no next one and is never close. A next card starting less than 1000 twips
  // lower cuts the bar to one row.
  if (index < n - 1 && index + 1 < m_carte->ImageVCard.size())
    proche = PixelsEnTwips(m_carte->ImageVCard.at(index + 1)->y()) - hautCarte < 1000;
  const int h = ReglesCartes::HauteurBarre(
      detail(index), m_carte->Texte(QStringLiteral("Telephone")),
      m_carte->Texte(QStringLiteral("Adresse1")), m_carte->Texte(QStringLiteral("CP")), proche);
  QWidget *barre = m_carte->FrameBoutons;
  // The card's y counts inside FrameCarte, so the position of that frame is added to place the
  // bar.
  barre->setGeometry(m_carte->FrameCarte->x() + TwipsEnPixels(3345),
                     m_carte->FrameCarte->y() + carte->y() + TwipsEnPixels(45), TwipsEnPixels(510),
                     TwipsEnPixels(h));
  barre->raise();
  m_ecran->m_carteBoutons = index;
  // A card without a name keeps the contact noted before. The test also guards the at() call,
  // since nom() gives an empty text for a missing label.
  noterContact(nom(index).isEmpty() ? NumContact : m_carte->NomVcard.at(index)->toolTip(), index);
  Cadre->move(0, TwipsEnPixels(-400));
  m_indexBoutons = index;
  m_etapeBoutons = 0;
  m_boutons->start(kCvPauses[0]);
}

// Steps 1 to 3 each show the picture of their number: after picture 0 come waits of 60, 50 and 40
// ms, then the last picture ends the unfolding. A step of -1 means none is running; FinirBoutons
// may leave a timer started by its own loop, whose timeout ends at this test.
void CartesVisite::etapeBoutons() {
  if (m_etapeBoutons < 0) return;
  ++m_etapeBoutons;
  m_carte->Boutons->setPixmap(cvImage(kCvImages[m_etapeBoutons]));
  if (m_etapeBoutons < 3) {
    m_boutons->start(kCvPauses[m_etapeBoutons]);
    return;
  }
  m_etapeBoutons = -1;
  const int index = m_indexBoutons;
  if (QLabel *nomCarte = m_carte->NomVcard.value(index)) {
    Image25->setGeometry(2, nomCarte->y() - TwipsEnPixels(30), 14, 18);
    int noeuds = 0;
    // Counting stops at 101 nodes, enough to answer the question below without walking the whole
    // of a long tree.
    for (QTreeWidgetItemIterator it(m_carte->ListeSuivi); *it && noeuds <= 100; ++it) ++noeuds;
    Image25->setVisible(m_carte->NbCartes > 1 && noeuds > 100);
    Image25->raise();
  }
  m_ecran->m_ouvertureBoutons = false;
}

// Plays the remaining steps at once, with their closing work. The loop ends because the third step
// sets the counter to -1.
void CartesVisite::FinirBoutons() {
  m_boutons->stop();
  while (m_etapeBoutons >= 0) etapeBoutons();
}

void CartesVisite::SelectionnerContact(int index) {
  if (SelectionEnCours || index == CarteSelection || m_carte->NbCartes <= 1) return;
  // Set before the search box is cleared: the empty text is under 3 letters, so the textChanged
  // handler leaves this value alone.
  CarteSelection = index;
  SelectionEnCours = true;
  m_carte->RechercheS->clear();
  QString num;
  // From MaxCartes on, the index is a row of ListeContacts; below it, it is a card, also when it
  // comes from the list. An index of -1 matches neither and leaves no number.
  if (index >= ReglesFiche::MaxCartes) {
    if (QListWidgetItem *i = m_carte->ListeContacts->item(index))
      num = i->data(Qt::UserRole).toString();
  } else if (index >= 0 && index < m_carte->NomVcard.size()) {
    num = m_carte->NomVcard.at(index)->toolTip();
  }
  ReglesCartes::Cles cles;
  if (!num.isEmpty()) {
    const Filtre f = Sql::avecCondition(
        QStringLiteral("SELECT Nom, Prenom, Email FROM Contacts"),
        Filtre(QStringLiteral("Num = ?"), {num.toLongLong()})
            .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))));
    const QVariantMap c = Sql::ligne(f.sql(), f.valeurs());
    cles = ReglesCartes::ClesContact(c.value(QStringLiteral("Nom")).toString(),
                                     c.value(QStringLiteral("Prenom")).toString(),
                                     c.value(QStringLiteral("Email")).toString());
  }
  // Called even without a contact: the empty keys then just take the earlier marks away.
  ReglesCartes::MarquerEvenements(m_carte->ListeSuivi, cles);
  SelectionEnCours = false;
}

void CartesVisite::Boutons_MouseMove(int y) {
  // The integer division snaps to the row under the mouse: 700 / 315 gives 2, so the frame goes to
  // 630 twips.
  Cadre->move(0, TwipsEnPixels((y / 315) * 315));
  Cadre->raise();
}

void CartesVisite::Boutons_MouseDown(int y) {
  // The bar itself does not know its card: the press applies to the one last noted by
  // noterContact, and a stale or unset index is refused.
  const int index = NumCarte;
  if (index < 0 || index >= m_carte->NomVcard.size()) return;
  noterContact(m_carte->NomVcard.at(index)->toolTip(), index);
  const QString num = NumContact, nomCarte = nom(index), d = detail(index);
  const qint64 numSoc = m_ecran->Num();
  switch (ReglesCartes::LigneBouton(y)) {
    case 1:
      ouvrirContact(num.toLongLong());
      break;
    case 2: {
      if (!d.contains(QLatin1Char('@'))) {
        Systeme::AfficherMessage(QStringLiteral("Ce contact ne possède pas d'adresse E-mail"));
        return;
      }
      if (!CommandesSocietes::AdresseUtilisateur()) return;
      QString adresse;
      // No break: when several lines hold an address, the last one is taken.
      for (const QString &l : d.split(QLatin1Char('\n')))
        if (l.contains(QLatin1Char('@'))) adresse = l.trimmed();
      // A guarded pointer, because ComposerNouveau runs before the writes: if the window were
      // destroyed meanwhile, cvEcrire would get null and do nothing.
      QPointer<QWidget> composeur = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
      if (composeur) Ecrans::ComposerNouveau();
      cvEcrire(composeur, "Destinataire", Destinataires::Entree(QString(), nomCarte, adresse));
      cvEcrire(composeur, "Nom", nomCarte);
      cvEcrire(composeur, "NumSoc", numSoc);
      break;
    }
    case 3: {
      QWidget *appel = Ecrans::Devant(QStringLiteral("FormAppelTel"));
      cvEcrire(appel, "Nom", nomCarte);
      cvEcrire(appel, "Text1", d);
      break;
    }
    case 4:
      cvEcrire(Ecrans::Devant(QStringLiteral("FormEnvoiSMS")), "NumContact", num.toLongLong());
      break;
    case 5:
      Ecrans::Devant(QStringLiteral("FormEnvoiCourrier"));
      break;
    default:
      break;
  }
}

// --- clicks -------------------------------------------------------------------------------------

void CartesVisite::ouvrirContact(qint64 num) {
  // Also covers an empty or non-numeric tooltip, which converts to 0.
  if (num <= 0) return;
  const qint64 numSoc = m_ecran->Num();
  QWidget *f = Ecrans::Devant(QStringLiteral("FormContact"));
  if (!f) return;
  f->show();
  cvEcrire(f, "NumSoc", numSoc);
  f->raise();
  // The contact number goes last, once the window is shown and has its company.
  cvEcrire(f, "Num", num);
}

void CartesVisite::NomVcard_MouseDown(int index) {
  if (index < 0 || index >= m_carte->NomVcard.size()) return;
  // The press only notes the contact; opening it or showing the menu waits for the release.
  noterContact(m_carte->NomVcard.at(index)->toolTip(), index);
}

void CartesVisite::menuCarte(int index, bool depuisDetail, const QPoint &global) {
  const QString d = detail(index);
  const QString cp = m_carte->Texte(QStringLiteral("CP"));
  MenuContact *m = Menu;
  m->MenuOuvrirContact->setVisible(true);
  m->TR6->setVisible(true);
  m->MenuContactEmail->setEnabled(d.contains(QLatin1Char('@')));
  // From the detail text a town without a postcode is enough for a letter; from the name a
  // postcode is needed.
  m->MenuContactCourrier2->setEnabled(
      !cp.isEmpty() || (depuisDetail && !m_carte->Texte(QStringLiteral("Ville")).isEmpty()));
  m->MenuRTEC->setEnabled(principale().MenuEvenementCollectif.value(0) != QLatin1String("Evt"));
  m->MenuAppelerContact->setEnabled(d.contains(QLatin1Char('0')) ||
                                    !m_carte->Texte(QStringLiteral("Telephone")).isEmpty());
  m->MenuContactTexto->setEnabled(ReglesCartes::DetailAvecMobile(d));
  // Deleting needs right 1 in both cases; from the detail text it is refused as well for a company
  // of the CANDIDATS category.
  if (depuisDetail)
    m->MenuSupprimerContact->setEnabled(m_carte->Texte(QStringLiteral("Categorie")) !=
                                            QLatin1String("CANDIDATS") &&
                                        Fonctionnel::Droit(1));
  else
    m->MenuSupprimerContact->setEnabled(Fonctionnel::Droit(1));
  MenuContact::Cible c;
  c.numContact =
      m_carte->NomVcard.value(index) ? m_carte->NomVcard.at(index)->toolTip().toLongLong() : 0;
  c.numSoc = m_ecran->Num();
  c.nomCarte = nom(index);
  c.detailCarte = d;
  m->Montrer(c, global);
}

void CartesVisite::NomVcard_MouseUp(int index, Qt::MouseButton bouton, const QPoint &global) {
  if (index < 0 || index >= m_carte->NomVcard.size()) return;
  // Any button other than the right one opens the contact, the middle one included.
  if (bouton == Qt::RightButton)
    menuCarte(index, false, global);
  else
    ouvrirContact(m_carte->NomVcard.at(index)->toolTip().toLongLong());
}

void CartesVisite::DetailVCard_MouseUp(int index, Qt::MouseButton bouton, const QPoint &global) {
  if (index < 0 || index >= m_carte->NomVcard.size()) return;
  // The contact is taken before the save, whose redisplay lays the cards again.
  const qint64 num = m_carte->NomVcard.at(index)->toolTip().toLongLong();
  QPointer<CartesVisite> moi(this);
  // Unlike a click on the name, one on the detail text first saves a changed company.
  if (m_ecran->FicheModifiee()) {
    m_ecran->Valider_Click();
    if (!moi) return;
  }
  // The card may be another one now: find the contact's card again.
  const int carte = int(m_carte->NumerosCartes().indexOf(num));
  if (bouton == Qt::RightButton) {
    // No card left for this contact means no menu, whereas opening needs the number alone.
    if (carte >= 0) menuCarte(carte, true, global);
  } else {
    ouvrirContact(num);
  }
}

void CartesVisite::PlusDeCartes_Click() {
  QWidget *f = m_carte->FrameCarte;
  if (m_hautBas < 0) m_hautBas = f->y();
  m_levees = !m_levees;
  // Raising enlarges the frame before it moves, so it reaches the bottom of the card all along the
  // slide; lowering shrinks it back once it has arrived.
  if (m_levees) f->resize(f->width(), m_carte->height() - (m_hautBas - TwipsEnPixels(3100)));
  m_deplacement->start();
}

// Moves the frame 150 twips per tick towards its goal. The 3100 twips take about 21 ticks, the
// last one shortened so that the frame lands exactly on the goal, which the equality test below
// relies on.
void CartesVisite::etapeDeplacement() {
  QWidget *f = m_carte->FrameCarte;
  const int pas = TwipsEnPixels(150);
  const int haut = m_hautBas - TwipsEnPixels(3100);
  int y = f->y();
  if (m_levees) {
    y = y - pas > haut ? y - pas : haut;
  } else {
    y = y + pas < m_hautBas ? y + pas : m_hautBas;
  }
  f->move(f->x(), y);
  if (y == (m_levees ? haut : m_hautBas)) {
    m_deplacement->stop();
    if (!m_levees) f->resize(f->width(), m_carte->height() - m_hautBas);
    // Follows the frame at each tick: subtracting its y keeps the label 500 twips above the bottom
    // of the card while the frame slides.
    m_carte->PlusDeCartes->move(
        m_carte->PlusDeCartes->x(),
        TwipsEnPixels(PixelsEnTwips(m_carte->height()) - PixelsEnTwips(f->y()) - 500) -
            m_carte->PlusDeCartes->height());
  }
}

// Ends because each tick brings the frame nearer and the one that reaches the goal stops the
// timer.
void CartesVisite::FinirDeplacement() {
  while (m_deplacement->isActive()) etapeDeplacement();
}

void CartesVisite::ListeContacts_Click() {
  QListWidgetItem *i = m_carte->ListeContacts->currentItem();
  if (!i) return;
  const qint64 num = i->data(Qt::UserRole).toLongLong();
  if (num <= 0) return;
  ouvrirContact(num);
  // noterContact is not used here: a list row is not a card, so NumCarte keeps its value.
  NumContact = QString::number(num);
  m_ecran->setProperty("NumContact", NumContact);
}

// A row of -1, when the mouse is below the last contact, clears the marks.
void CartesVisite::ListeContacts_MouseMove(int ligne) {
  SelectionnerContact(ligne);
}

void CartesVisite::ImageOrganigramme_Click() {
  QWidget *courrier = Ecrans::Devant(QStringLiteral("FormEnvoiCourrier"));
  if (!courrier) return;
  Ecrans::Appeler(courrier, "SelectModele", QVariant(QStringLiteral("Organigramme")));
  Ecrans::Devant(QStringLiteral("FormEnvoiCourrier"));
}

void CartesVisite::NouveauContact_Click() {
  const qint64 numSoc = m_ecran->Num();
  // Unloaded first so that the screen opens anew instead of with the contact it last showed; it
  // then gets the company and no contact number.
  Ecrans::Decharger(QStringLiteral("FormContact"));
  QWidget *f = Ecrans::Devant(QStringLiteral("FormContact"));
  cvEcrire(f, "NumSoc", numSoc);
}

void CartesVisite::NouvelleSociete_Click() {
  // Synchronisation mode is tested before the right, so a user lacking both sees the first message
  // alone.
  if (principale().ModeSynchro) {
    Systeme::AfficherMessage(
        QStringLiteral("En mode synchronisation cette action n'est pas autorisée"));
    return;
  }
  if (!Fonctionnel::Droit(0)) {
    Systeme::AfficherMessage(kCvPasDeDroit);
    return;
  }
  Ecrans::Devant(QStringLiteral("FormAssistImportSoc"));
}

void CartesVisite::CadreBleu1_Click() {
  m_carte->ListeCategories->hide();
  m_carte->ListeStatutsJuridiques->hide();
}

// The branches return false so that the widget still handles the event itself, for example to
// select a list row. Other event types leave at once, which makes the cast to QMouseEvent valid.
bool CartesVisite::eventFilter(QObject *objet, QEvent *e) {
  const QEvent::Type t = e->type();
  if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseMove)
    return QObject::eventFilter(objet, e);
  auto *m = static_cast<QMouseEvent *>(e);
  if (objet == m_carte->Boutons) {
    const int y = PixelsEnTwips(int(m->position().y()));
    if (t == QEvent::MouseMove) Boutons_MouseMove(y);
    if (t == QEvent::MouseButtonPress) Boutons_MouseDown(y);
    return false;
  }
  if (objet == m_carte->ListeContacts->viewport()) {
    if (t == QEvent::MouseMove) {
      const QModelIndex i = m_carte->ListeContacts->indexAt(m->position().toPoint());
      ListeContacts_MouseMove(i.isValid() ? i.row() : -1);
    }
    return false;
  }
  if (objet == m_carte->ImageOrganigramme) {
    if (t == QEvent::MouseMove)
      m_carte->ImageOrganigramme->setToolTip(QStringLiteral("Organigramme"));
    return false;
  }
  if (objet == m_carte->CadreBleu1) {
    // childAt gives null on the bare frame, so releases over a field or picture are left out.
    if (t == QEvent::MouseButtonRelease && !m_carte->CadreBleu1->childAt(m->position().toPoint()))
      CadreBleu1_Click();
    return false;
  }
  if (objet == m_ecran->NouveauProspect) {
    if (t == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton) NouvelleSociete_Click();
    return false;
  }
  // The cast pointer is only compared with the labels of the lists, never used, so an object of
  // another type simply gives -1.
  const int iNom = int(m_carte->NomVcard.indexOf(static_cast<QLabel *>(objet)));
  const int iDetail = int(m_carte->DetailVCard.indexOf(static_cast<QLabel *>(objet)));
  const int index = iNom >= 0 ? iNom : iDetail;
  if (index < 0) return QObject::eventFilter(objet, e);
  if (t == QEvent::MouseButtonPress) {
    NomVcard_MouseDown(index);
  } else if (t == QEvent::MouseMove) {
    AfficherBoutonsCarte(index);
    // Pointing at the detail text puts the row outline away, even when the bar was already open at
    // this card.
    if (iDetail >= 0) Cadre->move(0, TwipsEnPixels(-400));
    SelectionnerContact(index);
  } else {
    // Never in the card's own handler: the action may lay the cards again.
    const Qt::MouseButton bouton = m->button();
    const QPoint global = m->globalPosition().toPoint();
    const bool surDetail = iDetail >= 0;
    const qint64 num = m_carte->NomVcard.at(index)->toolTip().toLongLong();
    QPointer<CartesVisite> moi(this);
    // The values are captured now, since the event is gone when this runs. Naming `this` as
    // context cancels the call if the object is destroyed first.
    QTimer::singleShot(0, this, [moi, num, bouton, global, surDetail] {
      if (!moi) return;
      // The cards may have been laid again meanwhile: the contact names its card.
      const int i = int(moi->m_carte->NumerosCartes().indexOf(num));
      // The contact has no card any more: it can still be opened by its number, but the menu needs
      // a card and is not shown.
      if (i < 0) {
        if (bouton != Qt::RightButton) moi->ouvrirContact(num);
      } else if (surDetail) {
        moi->DetailVCard_MouseUp(i, bouton, global);
      } else {
        moi->NomVcard_MouseUp(i, bouton, global);
      }
    });
  }
  return false;
}
