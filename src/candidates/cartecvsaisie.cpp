// The candidate card's "Autres informations" panel at work: the autosave of the editable
// fields, the pick list that follows the focused field, the sector list and the sector
// highlight, the study-level knob and the captions of the free fields.
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolButton>

#include "candidates/cartecv.h"
#include "candidates/formcv.h"
#include "candidates/saisiecv.h"
#include "common/avis.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "data/droits.h"
#include "data/echececriture.h"

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

const char *const kCouleurCadre = "rgb(158, 186, 226)";
const char *const kCouleurErreur = "rgb(192, 64, 0)";

void colorerCadre(QFrame *cadre, const char *couleur) {
  cadre->setStyleSheet(
      QStringLiteral("QFrame#Frame2 { background: #F4F6FB; border: 1px solid %1; }")
          .arg(QLatin1String(couleur)));
}

// The fields the pick-list button follows, and those whose focus hides it.
const char *const kChampsListe[] = {"StatutJuridique", "Mobilite", "Disponibilite", "Utilisateur",
                                    "Free1",           "Free2",    "Free3"};

// Top of the knob in twips, as the card places it (its rest for level 5 is 2,265).
constexpr int kHautOrigine = 2265;
constexpr int kHautMax = 3380;

// What a write made at once by the card (a sector picked, the level let go) says when it
// was not made: the user's rights first, else the base's failure (nothing for a server outage
// already told).
Systeme::Avis echecEcritureImmediate() {
  if (QString refus; !Fonctionnel::ExigerDroit(13, &refus)) return Systeme::Avis::Echec(refus);
  return Systeme::Avis::Echec(
      Sql::MessageADire(QStringLiteral("La mise à jour du candidat a échoué")));
}

}  // namespace

void CarteCV::construireSaisie() {
  colorerCadre(Frame2, kCouleurCadre);
  QWidget *champs = Champs.value(QStringLiteral("Free1"))->parentWidget();
  Picture1 = new QToolButton(champs);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setText(QStringLiteral("▾"));
  Picture1->setFocusPolicy(Qt::NoFocus);
  Picture1->setFixedSize(TwipsEnPixels(210), TwipsEnPixels(255));
  Picture1->hide();
  connect(Picture1, &QToolButton::clicked, this, &CarteCV::Picture1_Click);

  ListeValeurs = new QListWidget(this);
  ListeValeurs->setObjectName(QStringLiteral("ListeValeurs"));
  ListeValeurs->hide();
  ListeValeurs->installEventFilter(this);
  connect(ListeValeurs, &QListWidget::itemClicked, this, &CarteCV::ListeValeurs_Click);

  ListeSecteurs = new QListWidget(this);
  ListeSecteurs->setObjectName(QStringLiteral("ListeSecteurs"));
  ListeSecteurs->addItems(SaisieCV::Secteurs());
  ListeSecteurs->hide();
  ListeSecteurs->installEventFilter(this);
  connect(ListeSecteurs, &QListWidget::itemClicked, this, &CarteCV::ListeSecteurs_Click);

  for (const char *c : kChampsListe) Champs.value(QLatin1String(c))->installEventFilter(this);
  for (const char *c : {"SocieteActuelle", "Free4"})
    Champs.value(QLatin1String(c))->installEventFilter(this);
  Champs.value(QStringLiteral("Free4"))->setMaxLength(255);
  for (QLabel *l : LibSecteur) {
    l->installEventFilter(this);
    l->setCursor(Qt::PointingHandCursor);
  }
  for (QFrame *b : BarreSecteur) {
    b->installEventFilter(this);
    b->setCursor(Qt::PointingHandCursor);
  }
  for (QLabel *l : LibelleFree) {
    l->installEventFilter(this);
    l->setCursor(Qt::PointingHandCursor);
  }
  Image6->installEventFilter(this);
  Image6->setCursor(Qt::SizeVerCursor);
}

bool CarteCV::filtreSaisie(QObject *o, QEvent *e) {
  const QEvent::Type t = e->type();
  if (t == QEvent::FocusIn) {
    if (auto *champ = qobject_cast<QLineEdit *>(o)) {
      const QString nom = champ->objectName();
      if (nom == QLatin1String("SocieteActuelle")) {
        Picture1->hide();
        ListeValeurs->hide();
      } else if (nom == QLatin1String("Free4")) {
        Picture1->hide();
      } else if (!SaisieCV::NomChampListe(nom).isEmpty()) {
        placerPicture1(champ);
      }
    }
    return false;
  }
  if (o == ListeValeurs && t == QEvent::KeyRelease &&
      static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
    ListeValeurs->hide();
    return true;
  }
  if (o == ListeSecteurs && t == QEvent::FocusOut) {
    ListeSecteurs->hide();
    return false;
  }
  if (t == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
    for (int i = 0; i < 2; ++i) {
      if (o == LibSecteur[size_t(i)]) {
        LibSecteur_Click(i);
        return true;
      }
      if (o == BarreSecteur[size_t(i)]) {
        BarreSecteur_Click(i);
        return true;
      }
    }
    for (int i = 0; i < 4; ++i)
      if (o == LibelleFree[size_t(i)]) {
        LibelleFree_Click(i + 1);
        return true;
      }
  }
  if (o == Image6) {
    // The knob writes the level as it is let go: on a card the user may not update it stays.
    const bool souris =
        t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonRelease;
    if (souris && !Fonctionnel::ExigerDroit(13)) return true;
    auto *m = static_cast<QMouseEvent *>(e);
    if (t == QEvent::MouseButtonPress) {
      m_yCurseur = int(m->position().y());
      return true;
    }
    if (t == QEvent::MouseMove && m->buttons() == Qt::LeftButton) {
      deplacerCurseur(int(m->position().y()) - m_yCurseur);
      return true;
    }
    if (t == QEvent::MouseButtonRelease) {
      Image6_MouseUp(PixelsEnTwips(Image6->y()) + kHautOrigine);
      return true;
    }
  }
  return false;
}

// --- autosave ------------------------------------------------------------------------------

bool CarteCV::EnregistrerEdition() {
  EnregistrerFicheCV();
  return !FicheModifiee();
}

void CarteCV::AbandonnerEdition() {
  QMap<QString, QString> t;
  for (const QString &c : FicheCV::ChampsEmpreinte()) t.insert(c, Champ(c));
  m_empreinte = FicheCV::Empreinte(t);
}

void CarteCV::EnregistrerSiModifiee() {
  if (FicheModifiee()) EnregistrerFicheCV();
}

void CarteCV::EnregistrerFicheCV() {
  // The failure message lets events run: a trigger met meanwhile waits for this save.
  if (m_enregistrement) return;
  m_enregistrement = true;
  QMap<QString, QString> t;
  for (const QString &c : FicheCV::ChampsEmpreinte()) t.insert(c, Champ(c));
  if (!FicheCV::Empreinte(t).isEmpty()) {
    // Free4 as it is saved (the last event shown in it is display only and stays).
    const QString free4 = t.value(QStringLiteral("Free4"));
    if (free4 != m_affichage.free4Evenement) {
      definirChamp(QStringLiteral("Free4"), SaisieCV::NettoyerFree4(free4));
      t.insert(QStringLiteral("Free4"), Champ(QStringLiteral("Free4")));
    }
    // A value the row cannot hold is refused before anything is written; the card keeps it.
    QString champ;
    if (const QString refus = SaisieCV::RefusSaisie(t, m_affichage, &champ); !refus.isEmpty()) {
      QPointer<CarteCV> moi(this);
      Systeme::AfficherMessage(refus);
      if (!moi) return;
      m_enregistrement = false;
      if (QLineEdit *e = Champs.value(champ)) {
        e->setFocus();
        e->selectAll();
      }
      return;
    }
    const SaisieCV::Issue issue = SaisieCV::Enregistrer(Champ(QStringLiteral("Num")), t,
                                                        m_affichage, Systeme::AnnonceParMessage());
    if (issue == SaisieCV::Issue::Enregistre) {
      // Only a written card counts as saved: a failure is tried again at the next trigger.
      m_empreinte = FicheCV::Empreinte(t);
      const QString pretentions = t.value(QStringLiteral("Pretentions"));
      m_affichage.pretentionsStockees =
          SaisieCV::ValeursAutosave(t, m_affichage).value(QStringLiteral("Pretentions"));
      m_affichage.pretentionsAffichees = pretentions;
    } else if (issue == SaisieCV::Issue::SansDroit) {
      // Nothing was written; the card opens read-only for such a user, so this is told once.
      m_empreinte = FicheCV::Empreinte(t);
      QPointer<CarteCV> moi(this);
      Systeme::AfficherMessage(Fonctionnel::TexteSansDroits());
      if (!moi) return;
    } else if (issue == SaisieCV::Issue::Echec) {
      colorerCadre(Frame2, kCouleurErreur);
      // The base's own failure (a full disk, a lock, a lost server) is said as such; a value
      // it refused keeps the message about the data typed.
      // A server outage is told once, whatever saves meet it.
      const Sql::CauseEchec cause = Sql::Cause(Sql::DerniereErreur());
      Systeme::Afficher(Systeme::Avis::Echec(
          cause == Sql::CauseEchec::Aucune || cause == Sql::CauseEchec::Autre
              ? SaisieCV::MessageEchec()
              : Sql::MessageADire(QStringLiteral("La mise à jour du candidat a échoué"))));
      colorerCadre(Frame2, kCouleurCadre);
    }
  }
  m_enregistrement = false;
}

// --- pick list -------------------------------------------------------------------------------

void CarteCV::placerPicture1(QLineEdit *champ) {
  // Inside the field, at its right end, the field's text kept to its left: a long value never
  // runs under the arrow (a narrow card, the offers pane open).
  if (m_champPicture1 && m_champPicture1 != champ) m_champPicture1->setTextMargins(0, 0, 0, 0);
  m_champPicture1 = champ;
  if (Picture1->parentWidget() != champ) Picture1->setParent(champ);
  Picture1->setFixedSize(std::min(TwipsEnPixels(210), champ->height() - 2),
                         std::max(1, champ->height() - 2));
  Picture1->move(champ->width() - Picture1->width() - 1, 1);
  champ->setTextMargins(0, 0, Picture1->width(), 0);
  Picture1->setProperty("champ", champ->objectName());
  ListeValeurs->hide();
  Picture1->show();
  Picture1->raise();
}

void CarteCV::Picture1_Click() {
  ListeValeurs->setVisible(!ListeValeurs->isVisible());
  if (!ListeValeurs->isVisible()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString champ = Picture1->property("champ").toString();
  if (const QString nom = SaisieCV::NomChampListe(champ); !nom.isEmpty()) m_nomChampListe = nom;
  ListeValeurs->clear();
  ListeValeurs->addItems(SaisieCV::ValeursListe(m_nomChampListe));
  QApplication::restoreOverrideCursor();
  // Under the button, as wide as the field.
  const QLineEdit *e = Champs.value(champ);
  const QPoint bas = Picture1->mapTo(this, QPoint(0, Picture1->height()));
  const int gauche = e ? e->mapTo(this, QPoint(0, 0)).x() : bas.x() - 150;
  const int largeur = e ? e->width() : 150;
  ListeValeurs->setGeometry(gauche, bas.y(), largeur,
                            TwipsEnPixels(SaisieCV::HauteurListe(ListeValeurs->count())));
  ListeValeurs->raise();
  ListeValeurs->setFocus();
}

void CarteCV::ListeValeurs_Click(QListWidgetItem *item) {
  if (item && !m_nomChampListe.isEmpty()) {
    // The field of that name, whatever its case.
    for (auto it = Champs.cbegin(); it != Champs.cend(); ++it)
      if (it.key().compare(m_nomChampListe, Qt::CaseInsensitive) == 0) {
        if (!it.value()->isReadOnly()) it.value()->setText(item->text());
        break;
      }
  }
  ListeValeurs->hide();
}

// --- sectors ---------------------------------------------------------------------------------

void CarteCV::LibSecteur_Click(int index) {
  if (index != 0 || Num() == 0) return;
  // A pick writes at once: a card the user may not update offers none.
  if (!Fonctionnel::ExigerDroit(13)) return;
  ListeSecteurs->setVisible(!ListeSecteurs->isVisible());
  if (!ListeSecteurs->isVisible()) return;
  const QPoint p = LibSecteur[1]->mapTo(this, QPoint(0, LibSecteur[1]->height()));
  ListeSecteurs->setGeometry(p.x(), p.y(), TwipsEnPixels(2925),
                             qMin(TwipsEnPixels(2550), height() - p.y()));
  ListeSecteurs->raise();
  ListeSecteurs->setFocus();
}

void CarteCV::ListeSecteurs_Click(QListWidgetItem *item) {
  const QString secteur = item ? item->text() : QString();
  if (secteur.isEmpty()) return;
  ListeSecteurs->hide();
  // Shown once written: a refused or failed write leaves the card as stored, and says why.
  if (!SaisieCV::ChoisirSecteur(Champ(QStringLiteral("Num")), secteur)) {
    Systeme::Afficher(echecEcritureImmediate());
    return;
  }
  definirChamp(QStringLiteral("Secteur1"), secteur);
  LibSecteur[0]->setText(secteur);
  definirChamp(QStringLiteral("Secteur2"), QString());
  definirChamp(QStringLiteral("Pourcent2"), QStringLiteral("0"));
  BarreSecteur[0]->setFixedWidth(TwipsEnPixels(2000));
  BarreSecteur[1]->setFixedWidth(TwipsEnPixels(15));
}

void CarteCV::BarreSecteur_Click(int index) {
  if (index < 0 || index > 1) return;
  if (const auto mots = SaisieCV::MotsSecteur(LibSecteur[size_t(index)]->text())) {
    setMotsEnGras(*mots);
    const QString couleur = SaisieCV::CouleurSecteur(index);
    if (auto *f = qobject_cast<FormCV *>(formCV())) f->etat().CouleurRecherche = couleur;
    m_couleurRecherche = couleur;
  }
  AfficherImageCV();
}

void CarteCV::LibelleFree_Click(int) {
  Ecrans::AfficherParam(3);
  if (QWidget *p = Ecrans::SiCharge(QStringLiteral("FormParametres")))
    if (auto *w = p->findChild<QWidget *>(QStringLiteral("LibelleFree1CV"))) w->setFocus();
}

// --- study level -----------------------------------------------------------------------------

void CarteCV::deplacerCurseur(int dy) {
  // The knob stays on its track, between the rests of levels 5 and 0.
  const int y = qBound(0, Image6->y() + dy, TwipsEnPixels(kHautMax - kHautOrigine));
  Image6->move(Image6->x(), y);
  const int haut = PixelsEnTwips(y) + kHautOrigine;
  const double largeur = (kHautMax - haut) / 2.2;
  if (largeur > 0) CadreEtude->setFixedWidth(TwipsEnPixels(int(largeur)));
}

void CarteCV::Image6_MouseUp(int haut) {
  if (Num() == 0) return;
  const int niveau = SaisieCV::NiveauCurseur(haut);
  if (!SaisieCV::EnregistrerNiveau(Champ(QStringLiteral("Num")), niveau)) {
    // The knob goes back to the stored level, and the user is told why.
    placerNiveau(m_niveau);
    Systeme::Afficher(echecEcritureImmediate());
    return;
  }
  m_niveau = niveau;
}
