/*
 * Shows a chat kept in one shared text file. A timer compares the file's signature with the last
 * one recorded and, on a difference, rereads the file, rebuilds this user's history and flashes
 * its background. Clicking a user sets the addressee; Enter writes a line for that addressee and
 * rereads the file at once, which records the new signature so that the station's own message does
 * not flash as news. The constructor must create the widgets before it loads the users and the
 * history, since both steps write into them.
 */
#include "calls/formtchat.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "calls/ecransappels.h"
#include "common/chaines.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"

namespace {

// The pictures of the list: another user, a user with a woman's first name, everybody.
QPixmap tchat_image(int image) {
  QPixmap p(40, 40);
  // A new pixmap holds undefined pixels, so it is cleared before the figures are drawn.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  // Draws a head and a body from the left edge x; the scale changes widths and sizes, not the top
  // positions. With x = 7 and scale 1 the body spans 9 to 31 and the head 14 to 26, both centred
  // on 20 in the 40-pixel picture.
  auto personne = [&g](qreal x, qreal echelle, const QColor &c) {
    g.setBrush(c);
    g.drawEllipse(QRectF(x + 7 * echelle, 4, 12 * echelle, 12 * echelle));
    g.drawRoundedRect(QRectF(x + 2 * echelle, 17, 22 * echelle, 20 * echelle), 8, 8);
  };
  if (image == ReglesTchat::ImageTous) {
    // Two smaller figures: the first body ends at 20.4 and the second starts at 18.7, so the
    // second, drawn last, slightly covers the first.
    personne(0, 0.85, QColor(120, 150, 200));
    personne(17, 0.85, QColor(51, 85, 204));
  } else {
    personne(7, 1.0,
             image == ReglesTchat::ImageUtilisatrice ? QColor(205, 90, 150) : QColor(51, 85, 204));
  }
  return p;
}

QLabel *tchat_titre(const QString &texte, QWidget *parent) {
  auto *l = new QLabel(texte, parent);
  l->setStyleSheet(QStringLiteral("color: #1F3A78; font-weight: bold;"));
  return l;
}

}  // namespace

FormTchat::FormTchat(const QString &utilisateur, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_utilisateur(utilisateur.isEmpty() ? principale().Utilisateur : utilisateur) {
  setObjectName(QStringLiteral("FormTchat"));
  setWindowTitle(QStringLiteral("Tamsrow - Dialogue entre utilisateurs locaux"));
  m_initiales = TraitementChaines::Initiales(m_utilisateur);
  if (principale().ModeDebug == 1)
    Systeme::LogDebug(QStringLiteral("FormTchat"), QStringLiteral("Form_Load"),
                      QStringLiteral("Tchat ouvert !!!"));
  m_chemin = ReglesTchat::Chemin();

  auto *grille = new QGridLayout(this);
  grille->setContentsMargins(12, 10, 12, 10);
  grille->setHorizontalSpacing(12);
  grille->setVerticalSpacing(6);

  grille->addWidget(tchat_titre(QStringLiteral("Utilisateurs actifs"), this), 0, 0);
  ListeUtilisateurs = new QListWidget(this);
  ListeUtilisateurs->setObjectName(QStringLiteral("ListeUtilisateurs"));
  ListeUtilisateurs->setViewMode(QListView::IconMode);
  ListeUtilisateurs->setIconSize(QSize(40, 40));
  ListeUtilisateurs->setGridSize(QSize(96, 70));
  ListeUtilisateurs->setResizeMode(QListView::Adjust);
  // Icon mode lets the user drag items about by default; Static keeps them on the grid.
  ListeUtilisateurs->setMovement(QListView::Static);
  ListeUtilisateurs->setWordWrap(true);
  ListeUtilisateurs->setFixedWidth(220);
  connect(ListeUtilisateurs, &QListWidget::itemClicked, this,
          &FormTchat::ListeUtilisateurs_ItemClick);
  ListeUtilisateurs->viewport()->installEventFilter(this);
  grille->addWidget(ListeUtilisateurs, 1, 0, 2, 1);

  // The selected entry.
  auto *fiche = new QWidget(this);
  auto *ficheGrille = new QGridLayout(fiche);
  ficheGrille->setContentsMargins(0, 0, 0, 0);
  Image2 = new QLabel(fiche);
  Image2->setObjectName(QStringLiteral("Image2"));
  ficheGrille->addWidget(Image2, 0, 0, 4, 1, Qt::AlignTop);
  NomUtilisateur = new QLabel(QStringLiteral("Tous"), fiche);
  NomUtilisateur->setObjectName(QStringLiteral("NomUtilisateur"));
  NomUtilisateur->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Ordinateur = new QLabel(fiche);
  Ordinateur->setObjectName(QStringLiteral("Ordinateur"));
  Profil = new QLabel(fiche);
  Profil->setObjectName(QStringLiteral("Profil"));
  DerniereAction = new QLabel(fiche);
  DerniereAction->setObjectName(QStringLiteral("DerniereAction"));
  int ligne = 0;
  for (QLabel *l : {NomUtilisateur, Ordinateur, Profil, DerniereAction}) {
    l->setWordWrap(true);
    ficheGrille->addWidget(l, ligne++, 1);
  }
  ficheGrille->setColumnStretch(1, 1);
  grille->addWidget(fiche, 3, 0, 2, 1, Qt::AlignTop);

  grille->addWidget(tchat_titre(QStringLiteral("Echanges"), this), 0, 1);
  Log = new QPlainTextEdit(this);
  Log->setObjectName(QStringLiteral("Log"));
  Log->setReadOnly(true);
  Log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Mouse events of a scrolling widget arrive at its viewport, so a filter on Log itself would not
  // see the clicks.
  Log->viewport()->installEventFilter(this);
  grille->addWidget(Log, 1, 1, 3, 1);
  Label5 = new QLabel(QStringLiteral("Vous écrivez à : Tous"), this);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->setStyleSheet(QStringLiteral("color: #3355CC;"));
  grille->addWidget(Label5, 4, 1);
  MessageInstantane = new QLineEdit(this);
  MessageInstantane->setObjectName(QStringLiteral("MessageInstantane"));
  MessageInstantane->setPlaceholderText(QStringLiteral("Votre message, puis Entrée"));
  connect(MessageInstantane, &QLineEdit::returnPressed, this, &FormTchat::MessageInstantane_Enter);
  grille->addWidget(MessageInstantane, 5, 0, 1, 2);
  grille->setColumnStretch(1, 1);
  grille->setRowStretch(2, 1);
  fond(Qt::white);

  Rafraichissement = new QTimer(this);
  Rafraichissement->setObjectName(QStringLiteral("Rafraichissement"));
  Rafraichissement->setInterval(2000);
  connect(Rafraichissement, &QTimer::timeout, this, &FormTchat::Rafraichissement_Timer);
  m_flash = new QTimer(this);
  // Each tick shows one colour, and the tick after the last one stops the timer and restores
  // white: ten colours would take eleven ticks, about 220 ms.
  m_flash->setInterval(20);
  connect(m_flash, &QTimer::timeout, this, [this] {
    const QList<QColor> &couleurs = ReglesTchat::CouleursFlash();
    if (m_etapeFlash < couleurs.size()) {
      fond(couleurs.at(m_etapeFlash++));
    } else {
      pasFlash();
    }
  });

  resize(640, 430);
  // The bottom-right corner of the main window (500 and 1,000 twips inside it).
  const QRect zone = QGuiApplication::primaryScreen()
                         ? QGuiApplication::primaryScreen()->availableGeometry()
                         : QRect(0, 0, 1366, 768);
  // The screen stands in for the main window when there is none.
  QRect cadre = zone;
  if (QWidget *fenetre = Systeme::FenetrePrincipale()) cadre = fenetre->frameGeometry();
  const int gauche = cadre.left() + cadre.width() - width() - Systeme::TwipsEnPixels(500);
  const int haut = cadre.top() + cadre.height() - height() - Systeme::TwipsEnPixels(1000);
  // Keeps the window on the screen even when the main window hangs over its edge. On the fallback
  // zone of 1366 x 768, the left edge stays within 0 to 725 and the top within 0 to 337.
  move(std::clamp(gauche, zone.left(), std::max(zone.left(), zone.right() - width())),
       std::clamp(haut, zone.top(), std::max(zone.top(), zone.bottom() - height())));

  ChargerUtilisateurs();
  // Called directly so that the history does not wait two seconds for the first tick.
  Rafraichissement_Timer();
  Rafraichissement->start();
  // An administrator changed what the user may see: the users' list follows.
  connect(&Portail::SuiviDroits::instance(), &Portail::SuiviDroits::VisibiliteChangee, this,
          &FormTchat::ChargerUtilisateurs, Qt::QueuedConnection);
}

void FormTchat::fond(const QColor &c) {
  // The text area is painted with the Base role; changing Window would not colour it.
  QPalette pal = Log->palette();
  pal.setColor(QPalette::Base, c);
  Log->setPalette(pal);
}

bool FormTchat::flashEnCours() const {
  return m_flash->isActive();
}

void FormTchat::pasFlash() {
  m_flash->stop();
  m_etapeFlash = 0;
  fond(Qt::white);
}

// Runs at opening and again when the visible users change. It ends on the first entry whatever was
// selected before, so the addressee always comes from the new list, if that list has an entry.
void FormTchat::ChargerUtilisateurs() {
  ListeUtilisateurs->clear();
  for (const ReglesTchat::Entree &e :
       ReglesTchat::Entrees(Visibilite::UtilisateursVisibles(Fonctionnel::RelireUtilisateurs()),
                            Parametres::Valeur(QStringLiteral("RaisonSociale")))) {
    // Giving the list as parent appends the item and hands over its ownership, which is why
    // clear() is enough to free the old ones.
    auto *item = new QListWidgetItem(QIcon(tchat_image(e.image)), e.nom, ListeUtilisateurs);
    item->setData(Qt::UserRole, e.image);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }
  // item(0) is null for an empty list; the click handler returns at once on null.
  QListWidgetItem *tous = ListeUtilisateurs->item(0);
  ListeUtilisateurs->setCurrentItem(tous);
  // Selecting by code does not emit itemClicked, so the handler is called by hand to set the
  // addressee and the details.
  ListeUtilisateurs_ItemClick(tous);
}

void FormTchat::ListeUtilisateurs_ItemClick(QListWidgetItem *item) {
  if (!item) return;
  // The name is copied, not the item, because a reload of the list deletes the items.
  m_destinataire = item->text();
  Label5->setText(QStringLiteral("Vous écrivez à : ") + m_destinataire);
  NomUtilisateur->setText(m_destinataire);
  Image2->setPixmap(tchat_image(item->data(Qt::UserRole).toInt()));
  // The entry for everybody has no details; clearing the labels removes those of the user shown
  // before.
  if (m_destinataire == QLatin1String("Tous")) {
    Profil->clear();
    DerniereAction->clear();
    Ordinateur->clear();
    return;
  }
  const ReglesTchat::Details d = ReglesTchat::LireDetails(m_destinataire);
  Ordinateur->setText(d.ordinateur);
  Profil->setText(d.profil);
  DerniereAction->setText(d.derniereAction);
}

void FormTchat::MessageInstantane_Enter() {
  const QString saisie = MessageInstantane->text();
  // Tested before the write, so that the erasing command is carried out and not posted as a
  // message. It removes the shared file, hence the log of every station.
  if (ReglesTchat::EstEffacement(saisie)) {
    if (QFile::exists(m_chemin)) QFile::remove(m_chemin);
    Log->clear();
    m_historique.clear();
    // Records the state after the removal, so the timer no longer compares with the erased file.
    m_dateFichier = ReglesTchat::SignatureFichier(m_chemin);
    MessageInstantane->clear();
    return;
  }
  // A message that could not be written stays in the input for another try.
  if (EcrireLog(saisie)) MessageInstantane->clear();
}

bool FormTchat::EcrireLog(QString texte) {
  // The writer returns the line it wrote; an empty result is the sign of failure.
  const QString ligne =
      Appels::EcrireJournal(m_chemin, ReglesTchat::TexteMessage(m_destinataire, texte),
                            Horloge::maintenant().time(), m_initiales);
  if (ligne.isEmpty()) {
    Systeme::LogError(QStringLiteral("FormTchat.EcrireLog"), 0,
                      QStringLiteral("écriture impossible : ") + m_chemin);
    Systeme::AfficherMessage(QStringLiteral(
        "Le message n'a pas pu être écrit dans le fichier des échanges. Il reste dans la "
        "zone de saisie : réessayez dans un instant."));
    return false;
  }
  // The file as every station now reads it, this message and the others' included.
  relire(true, false);
  // The result speaks of the write alone: a reread that fails does not turn it into false.
  return true;
}

void FormTchat::Rafraichissement_Timer() {
  relire(false, true);
}

void FormTchat::relire(bool force, bool flash) {
  // Taken before the read: if another station writes between the two, the recorded signature is
  // the older one, and the next tick sees a difference and reads again.
  const ReglesTchat::Signature s = ReglesTchat::SignatureFichier(m_chemin);
  // While the file is missing the display stays as it is, even with force.
  if (!s.existe) return;
  if (!force && s == m_dateFichier) return;
  // Recorded before the read: a read that fails is not tried again until the file changes.
  m_dateFichier = s;
  bool ok = false;
  const QString texte = ReglesTchat::Lire(m_chemin, &ok);
  if (!ok) return;
  m_historique = ReglesTchat::Historique(texte, m_utilisateur, m_initiales);
  QString affiche = m_historique;
  // Only the copy on display gets plain line feeds; m_historique keeps the CR LF that Historique()
  // promises.
  affiche.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // The last line feed would show as an empty line at the bottom: "a\nb\n" would take three lines
  // instead of two.
  if (affiche.endsWith(QLatin1Char('\n'))) affiche.chop(1);
  Log->setPlainText(affiche);
  // Setting the text returns the view to the top, so it is scrolled down to the newest message.
  Log->verticalScrollBar()->setValue(Log->verticalScrollBar()->maximum());
  if (flash) {
    // A change that arrives during a flash starts it over from the first colour.
    m_etapeFlash = 0;
    m_flash->start();
  }
}

bool FormTchat::eventFilter(QObject *o, QEvent *e) {
  // Brings the keyboard back to the input after a click in the history or the list. The list is
  // watched on release, when the click that selects a user completes. The focus moves through a
  // zero timer, once the clicked widget has handled the event, and the timer is dropped if the
  // input is destroyed first.
  if ((o == Log->viewport() && e->type() == QEvent::MouseButtonPress) ||
      (o == ListeUtilisateurs->viewport() && e->type() == QEvent::MouseButtonRelease))
    QTimer::singleShot(0, MessageInstantane, [m = MessageInstantane] { m->setFocus(); });
  // The event is passed on, so selecting a user or text still works.
  return QWidget::eventFilter(o, e);
}
