/*
 * Builds the strip at the bottom of the main window: four picture buttons, a status line, the last
 * line of a log shared between users, and a chat button. The log is a file in the folder of the
 * base; a line written by one copy is noticed by the others when their refresh timer sees another
 * write time. New text turns its field orange, and a second timer walks the colour back to white.
 * The background colour is itself the state of the fade, and the refresh waits for white before it
 * reads again. Texts and log lines can be sent before the strip exists, through static methods.
 */
#include "shell/basdepage.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include "common/chaines.h"
#include "common/ecrans.h"
#include "common/encodage.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/operation.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/categories.h"
#include "data/droits.h"
#include "data/sql.h"
#include "shell/fenetreprincipale.h"

using Systeme::PixelsEnTwips;
using Systeme::TwipsEnPixels;

namespace {

QPointer<FormBasDePage> &instanceCouranteBasDePage() {
  static QPointer<FormBasDePage> instance;
  return instance;
}

// Last-write time of the log when this copy last wrote or read it.
QString &dateConnue() {
  // Shared by EcrireLog and the refresh timer. It starts empty, so a log already present at
  // start-up counts as new at the first reading.
  static QString date;
  return date;
}

// The status line's text while the strip is not loaded.
QString &infoEnAttente() {
  static QString texte;
  return texte;
}

// In such a copy the status line and the log refresh do nothing.
bool copieAuto() {
  return principale().Argument == QLatin1String("Auto");
}

// In front of the main window's screens when there is one, else as a window of its own.
void amenerDevant(const QString &nom) {
  if (FenetrePrincipale *p = FenetrePrincipale::Instance()) {
    p->AmenerDevant(nom);
    return;
  }
  if (QWidget *w = Ecrans::Obtenir(nom)) {
    w->show();
    w->raise();
  }
}

// Seven colours from orange to white, one step per tick of Timer1, so a fade lasts about six
// seconds. They must stay distinct, since CouleurSuivante finds its place by value, and white must
// stay last, since the refresh waits for it.
const QList<QColor> &fondu() {
  static const QList<QColor> couleurs = {
      QColor(255, 153, 17),  QColor(255, 153, 51),  QColor(255, 170, 85), QColor(255, 187, 153),
      QColor(255, 221, 187), QColor(255, 238, 221), QColor(255, 255, 255)};
  return couleurs;
}

void placerBasDePage(QWidget *w, int gauche, int haut, int largeur, int hauteur) {
  w->setGeometry(TwipsEnPixels(gauche), TwipsEnPixels(haut), TwipsEnPixels(largeur),
                 TwipsEnPixels(hauteur));
}

QWidget *panneau(QWidget *parent, const QColor &c) {
  auto *p = new QWidget(parent);
  // Without this a plain child widget does not paint the window colour of its palette.
  p->setAutoFillBackground(true);
  QPalette pal = p->palette();
  pal.setColor(QPalette::Window, c);
  p->setPalette(pal);
  return p;
}

QLabel *legende(QWidget *parent, const QString &texte) {
  auto *l = new QLabel(texte, parent);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(6.75);
  l->setFont(f);
  l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  l->setWordWrap(true);
  l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  return l;
}

}  // namespace

// --- the log file ------------------------------------------------------------------------

namespace JournalUtilisateurs {

QString Chemin() {
  const QString base = principale().Chemin;
  // An empty path means that no base folder is known; Ecrire and Relire then do nothing.
  return base.isEmpty() ? QString() : base + QStringLiteral("/Marbec.dat");
}

QString Ligne(const QTime &heure, const QString &initiales, const QString &texte) {
  QString t = texte;
  // All kinds of line breaks are first brought to "\n", so that a pair can be reduced to one, and
  // only then turned into CR LF. At 9:05, for PM, "a", a blank line and "b" give "09:05 PM : a"
  // followed directly by "b".
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  t.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
  t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return heure.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + initiales +
         QStringLiteral(" : ") + t;
}

// Appends one record and returns it without its final line break; an empty result tells the caller
// that nothing was recorded.
QString Ecrire(const QString &chemin, const QString &texte, const QTime &heure,
               const QString &initiales) {
  if (chemin.isEmpty()) return {};
  const QFileInfo fi(chemin);
  // A log above 10000 bytes is deleted and started afresh. If it cannot be deleted, the record is
  // dropped instead of letting the file grow.
  if (fi.exists() && fi.size() > 10000 && !QFile::remove(chemin)) return {};
  QFile f(chemin);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return {};
  const QString ligne = Ligne(heure, initiales, texte);
  const QByteArray octets = (ligne + QStringLiteral("\r\n")).toUtf8();
  if (f.write(octets) != octets.size()) return {};
  f.close();
  return ligne;
}

// The text is only compared for equality, to the second; a missing file gives an empty text.
QString DateEcriture(const QString &chemin) {
  const QFileInfo fi(chemin);
  if (chemin.isEmpty() || !fi.exists()) return {};
  return fi.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Destinataire(const QString &message) {
  // "hh:mm XX : Name > text": the first ">" at the 11th character or later closes the name,
  // which starts at the 12th.
  const qsizetype chevron = message.indexOf(QLatin1Char('>'));
  if (chevron < 10) return {};
  // In "09:05 PM : Paul > hi" the ">" is at index 16, so 16 - 12 = 4 characters are taken from
  // index 11: "Paul", without the blank before the sign. These positions hold for two-letter
  // initials.
  return message.mid(11, chevron - 12);
}

// Reads the log when its write time differs from `connue` and works out what this user may see of
// its last line. `nouveau` stays false when there is nothing to show, and the caller then keeps
// its old date.
Lecture Relire(const QString &chemin, const QString &connue, const QString &utilisateur,
               const QString &initiales) {
  Lecture l;
  if (chemin.isEmpty() || !QFileInfo::exists(chemin)) return l;
  const QString date = DateEcriture(chemin);
  if (date != connue) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return l;  // the next tick reads again
    // Set only once the file is open: a file locked for a moment is not marked as read.
    l.nouveau = true;
    l.date = date;
    QString texte = Systeme::DecoderOctets(f.readAll());
    f.close();
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lignes = texte.split(QLatin1Char('\n'));
    while (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
    QString derniere = lignes.isEmpty() ? QString() : lignes.last();
    // A chat record holds its conversation on one line, "§" between its lines.
    derniere.replace(QStringLiteral("§"), QStringLiteral("\n"));
    const QStringList morceaux = derniere.split(QLatin1Char('\n'));
    // Of a whole conversation only the last line is kept; the sender and the addressee are read
    // from that line.
    l.message = morceaux.isEmpty() ? QString() : morceaux.last();
    l.destinataire = Destinataire(l.message);
    if (!l.destinataire.isEmpty()) {
      // An addressed message opens the chat at its addressee only. In the test below, characters 6
      // and 7 are the sender's initials, as in "09:05 PM". Clearing the text leaves `nouveau` set,
      // so the date is still recorded and the line is not read again.
      l.ouvrirTchat = l.destinataire == utilisateur;
      // A message to one user shows only to its sender and its addressee.
      if (l.message.mid(6, 2) != initiales && l.destinataire != utilisateur) l.message.clear();
    }
  }
  // Done after the reading, and also when the date has not changed, so any copy that refreshes may
  // trim the log. The next record creates the file again.
  if (QFileInfo(chemin).size() > 3000) QFile::remove(chemin);
  return l;
}

}  // namespace JournalUtilisateurs

// --- ImageCliquable ----------------------------------------------------------------------

ImageCliquable::ImageCliquable(int index, QWidget *parent) : QLabel(parent), m_index(index) {
  // Without tracking, move events come only while a button is held, and Survol would not fire on a
  // simple hover.
  setMouseTracking(true);
  setAlignment(Qt::AlignCenter);
  setCursor(Qt::PointingHandCursor);
}

void ImageCliquable::mouseMoveEvent(QMouseEvent *e) {
  emit Survol(m_index);
  QLabel::mouseMoveEvent(e);
}

void ImageCliquable::mouseReleaseEvent(QMouseEvent *e) {
  // The click counts on release and inside the picture, so dragging off before letting go cancels
  // it.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Clic(m_index);
  QLabel::mouseReleaseEvent(e);
}

// --- FormBasDePage -----------------------------------------------------------------------

FormBasDePage::FormBasDePage(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormBasDePage"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(196, 212, 228));
  setPalette(pal);
  setFixedHeight(TwipsEnPixels(645));
  instanceCouranteBasDePage() = this;

  const QString images = Plateforme::DossierPartage() + QStringLiteral("/images/");
  // Left, top, width and height of the four buttons, in twips.
  const int places[4][4] = {
      {150, 15, 450, 420}, {1875, 15, 630, 420}, {3510, 15, 420, 435}, {5355, 15, 420, 435}};
  static const char *const bulles[4] = {"Messagerie", "Appels reçus", "Liste des actions",
                                        "Statistique des actions par sociétés"};
  for (int n = 0; n < 4; ++n) {
    ImageBDP[n] = new ImageCliquable(n, this);
    ImageBDP[n]->setObjectName(QStringLiteral("ImageBDP%1").arg(n));
    ImageBDP[n]->setToolTip(QString::fromUtf8(bulles[n]));
    placerBasDePage(ImageBDP[n], places[n][0], places[n][1], places[n][2], places[n][3]);
    connect(ImageBDP[n], &ImageCliquable::Survol, this, &FormBasDePage::ImageBDP_MouseMove);
    connect(ImageBDP[n], &ImageCliquable::Clic, this, &FormBasDePage::ImageBDP_Click);
    // The entry has to exist before chargerImage writes m_images[n].
    m_images << QString();
    chargerImage(n, QStringLiteral("MenuBDP%1.bmp").arg(n));
  }

  placerBasDePage(panneau(this, QColor(127, 170, 227)), 7215, 30, 2535, 525);
  placerBasDePage(legende(this, QStringLiteral("Informations système")), 7260, 30, 2160, 210);
  InfoSysteme = new QLineEdit(this);
  InfoSysteme->setObjectName(QStringLiteral("InfoSysteme"));
  InfoSysteme->setFrame(false);
  InfoSysteme->setReadOnly(true);
  QFont fInfo(QStringLiteral("Arial"));
  fInfo.setPointSizeF(9.75);
  InfoSysteme->setFont(fInfo);
  placerBasDePage(InfoSysteme, 7230, 225, 2505, 315);
  // This first colour is not part of the fade, so Timer1 leaves it alone until a text arrives.
  fond(InfoSysteme, QColor(255, 224, 192));
  // Every change of the status line starts the fade from orange, and the line is fitted.
  connect(InfoSysteme, &QLineEdit::textChanged, this, [this] {
    fond(InfoSysteme, Orange());
    ajusterInfo();
  });

  placerBasDePage(panneau(this, QColor(127, 170, 227)), 9750, 15, 870, 945);
  placerBasDePage(legende(this, QStringLiteral("Emulateur d'activité")), 9840, 60, 735, 345);

  Log = new QTextEdit(this);
  Log->setObjectName(QStringLiteral("Log"));
  Log->setReadOnly(true);
  Log->setFrameShape(QFrame::NoFrame);
  Log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont fLog(QStringLiteral("Arial"));
  fLog.setPointSizeF(9);
  Log->setFont(fLog);
  QPalette pLog = Log->palette();
  pLog.setColor(QPalette::Text, QColor(0, 85, 160));
  Log->setPalette(pLog);
  // White from the start, because Rafraichissement_Timer does not read the log on any other
  // colour.
  fond(Log, Qt::white);
  Log->setPlainText(QStringLiteral("Bonjour\n"));
  // A text edit receives its mouse events on its viewport, so a filter on the Log itself would
  // miss the clicks.
  Log->viewport()->installEventFilter(this);
  placerBasDePage(Log, 10605, 30, 3960, 495);

  // Index 5 lies outside the four menu buttons; this picture has its own connection and does not
  // reach ImageBDP_Click.
  Image5 = new ImageCliquable(5, this);
  Image5->setObjectName(QStringLiteral("Image5"));
  Image5->setToolTip(QStringLiteral("Discussion entre utilisateurs"));
  const QPixmap tchat(images + QStringLiteral("Tchat.bmp"));
  if (!tchat.isNull()) Image5->setPixmap(tchat);
  placerBasDePage(Image5, 14640, 30, 555, 450);
  connect(Image5, &ImageCliquable::Clic, this, [this] { Image5_Click(); });

  // Both lines get their place and width in resizeEvent.
  m_ligneBlanche = panneau(this, Qt::white);
  m_ligneBleue = panneau(this, QColor(102, 136, 221));

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &FormBasDePage::Timer1_Timer);
  Rafraichissement = new QTimer(this);
  Rafraichissement->setObjectName(QStringLiteral("Rafraichissement"));
  const QVariant rapide = principale().Perso.value(QStringLiteral("ModeRapide"));
  // The log is read every 5 seconds when ModeRapide is 1, and every 2 seconds otherwise.
  Rafraichissement->setInterval(rapide.toInt() == 1 ? 5000 : 2000);
  connect(Rafraichissement, &QTimer::timeout, this, &FormBasDePage::Rafraichissement_Timer);
  Timer1->start();
  Rafraichissement->start();

  // Comes after the connection above, so the waiting text is fitted and starts its fade like a
  // later one.
  if (!infoEnAttente().isEmpty() && !copieAuto()) InfoSysteme->setText(infoEnAttente());
  infoEnAttente().clear();
}

FormBasDePage::~FormBasDePage() = default;

FormBasDePage *FormBasDePage::Instance() {
  return instanceCouranteBasDePage();
}

void FormBasDePage::fond(QWidget *w, const QColor &c) {
  // Text fields paint their background with the Base role, unlike the panels, which use Window.
  QPalette p = w->palette();
  p.setColor(QPalette::Base, c);
  w->setPalette(p);
}

QColor FormBasDePage::fondInfo() const {
  return InfoSysteme->palette().color(QPalette::Base);
}
QColor FormBasDePage::fondLog() const {
  return Log->palette().color(QPalette::Base);
}

const QColor &FormBasDePage::Orange() {
  return fondu().first();
}

// (255, 153, 51) gives (255, 170, 85). White and colours outside the list come back unchanged,
// which ends a fade without a separate flag.
QColor FormBasDePage::CouleurSuivante(const QColor &couleur) {
  const QList<QColor> &c = fondu();
  const qsizetype i = c.indexOf(couleur);
  if (i < 0 || i == c.size() - 1) return couleur;
  return c.at(i + 1);
}

void FormBasDePage::chargerImage(int n, const QString &fichier) {
  const QPixmap image(Plateforme::DossierPartage() + QStringLiteral("/images/") + fichier);
  if (image.isNull()) return;  // the button stays as it was
  ImageBDP[n]->setPixmap(image);
  // Recorded only after a successful load, so m_images tells which picture is really shown.
  m_images[n] = fichier;
}

void FormBasDePage::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  const int w = PixelsEnTwips(width());
  placerBasDePage(m_ligneBlanche, 0, 0, w + 100, 15);
  placerBasDePage(m_ligneBleue, 0, 15, w + 100, 15);
  // The log takes the width left between its start at 10605 and the 900 twips kept for the chat
  // button. At 15000 twips it is 3495 wide and ends at 14100, and the button starts at 14200. The
  // lower bound of 0 covers a narrow window.
  Log->resize(TwipsEnPixels(std::max(0, w - 10605 - 900)), height() - TwipsEnPixels(30));
  Image5->move(TwipsEnPixels(w - 800), Image5->y());
}

bool FormBasDePage::eventFilter(QObject *o, QEvent *e) {
  // The event is then passed on, so selecting text in the log still works; a release after a
  // selection opens the chat too.
  if (o == Log->viewport() && e->type() == QEvent::MouseButtonRelease) Log_Click();
  return QWidget::eventFilter(o, e);
}

void FormBasDePage::ajusterInfo() {
  // A line edit scrolls to its end: a text wider than the box lost its beginning. The text
  // is shown from its start, in a smaller type down to 7 points, and whole in its tooltip.
  const QString texte = InfoSysteme->text();
  QFont f = InfoSysteme->font();
  const int place = InfoSysteme->width() - 6;
  // Tries twelve sizes, from 9.75 down to 7 in quarter points, which a floating number holds
  // exactly, and stops at the first that fits. If none does, 7 points is kept and the tooltip
  // carries the full text.
  for (qreal taille = 9.75; taille >= 7.0; taille -= 0.25) {
    f.setPointSizeF(taille);
    if (QFontMetrics(f).horizontalAdvance(texte) <= place) break;
  }
  InfoSysteme->setFont(f);
  InfoSysteme->setToolTip(QFontMetrics(f).horizontalAdvance(texte) > place ? texte : QString());
  InfoSysteme->setCursorPosition(0);
}

void FormBasDePage::AfficherInfo(const QString &texte) {
  if (copieAuto()) return;
  FormBasDePage *f = Instance();
  if (!f) {
    // Only the latest text is kept; the constructor shows it when the strip is built.
    infoEnAttente() = texte;
    return;
  }
  f->InfoSysteme->setText(Systeme::Libelle(texte));
  // Long operations pump no events: draw it now.
  f->InfoSysteme->repaint();
}

// Records a line and shows it here without the orange fade. When the write fails, the strip keeps
// its former text.
void FormBasDePage::EcrireLog(const QString &texte) {
  const QString chemin = JournalUtilisateurs::Chemin();
  const QString ligne =
      JournalUtilisateurs::Ecrire(chemin, texte, Horloge::maintenant().time(),
                                  TraitementChaines::Initiales(principale().Utilisateur));
  if (ligne.isEmpty()) return;
  if (FormBasDePage *f = Instance()) f->Log->setPlainText(Systeme::Libelle(ligne));
  // The strip's own re-read must not show it again.
  dateConnue() = JournalUtilisateurs::DateEcriture(chemin);
}

void FormBasDePage::Timer1_Timer() {
  // Both fields fade independently, each from its own current colour.
  fond(InfoSysteme, CouleurSuivante(fondInfo()));
  fond(Log, CouleurSuivante(fondLog()));
}

void FormBasDePage::Rafraichissement_Timer() {
  if (copieAuto()) return;
  // A record that arrives meanwhile is not marked as read, so it is picked up once the fade has
  // ended; if several came, only the last line is shown.
  if (fondLog() != QColor(Qt::white)) return;  // a fade is under way
  const JournalUtilisateurs::Lecture l = JournalUtilisateurs::Relire(
      JournalUtilisateurs::Chemin(), dateConnue(), principale().Utilisateur,
      TraitementChaines::Initiales(principale().Utilisateur));
  if (!l.nouveau) return;
  // The new date is stored before the chat is opened, so a later tick does not take the same
  // record for a new one.
  dateConnue() = l.date;
  Log->setPlainText(Systeme::Libelle(l.message));
  fond(Log, Orange());
  if (l.ouvrirTchat) amenerDevant(QStringLiteral("FormTchat"));
}

void FormBasDePage::ImageBDP_MouseMove(int index) {
  // Survol fires at each move of the mouse; the test avoids loading the same picture again and
  // again.
  if (index == m_dernier) return;
  chargerImage(index, QStringLiteral("MenuBDP%1H.bmp").arg(index));
  // The former button gets its plain picture back only when another one is entered, so the last
  // button hovered stays lit. The bounds skip a value that is not one of the four buttons.
  if (m_dernier >= 0 && m_dernier < 4)
    chargerImage(m_dernier, QStringLiteral("MenuBDP%1.bmp").arg(m_dernier));
  m_dernier = index;
}

void FormBasDePage::ImageBDP_Click(int index) {
  FenetrePrincipale *p = FenetrePrincipale::Instance();
  switch (index) {
    case 0: {
      QWidget *m = Ecrans::Obtenir(QStringLiteral("FormMessagerie"));
      // A minimised window is restored directly; otherwise the main window brings the screen
      // forward.
      if (m && m->isMinimized())
        m->showNormal();
      else if (p)
        p->AmenerDevant(QStringLiteral("FormMessagerie"));
      break;
    }
    case 1:
      if (p) {
        QWidget *m = p->AmenerDevant(QStringLiteral("FormMessagerie"));
        // The method is looked up by name at run time: renaming it or changing its int parameter
        // would still compile, but the folder would no longer open.
        if (m) QMetaObject::invokeMethod(m, "LibDossiers_Click", Q_ARG(int, 5));
      }
      break;
    case 2:
      if (!p) break;
      // On a window wider than 18000 twips the list is placed beside FormProspect, which is
      // narrowed to make room: 20000 wide with a list of 6000 leaves 20000 - 6000 - 200 = 13800.
      // On a narrower window, or when the list is already visible, the calendar day is shown with
      // today's date.
      if (p->largeurTwips() > 18000 &&
          !Systeme::FeuilleVisible(QStringLiteral("FormListeActions"))) {
        QWidget *prospect = p->AmenerDevant(QStringLiteral("FormProspect"));
        QWidget *liste = Ecrans::Obtenir(QStringLiteral("FormListeActions"));
        if (prospect && liste) {
          QWidget *cadre = prospect->parentWidget() ? prospect->parentWidget() : prospect;
          const int largeur = p->largeurTwips() - PixelsEnTwips(liste->width()) - 200;
          cadre->resize(TwipsEnPixels(std::max(0, largeur)), cadre->height());
        }
        p->DefinirEcranEnCours(QStringLiteral("0"));
        p->AmenerDevant(QStringLiteral("FormListeActions"));
      } else {
        QWidget *jour = p->AmenerDevant(QStringLiteral("FormJourCalendrier"));
        if (jour)
          jour->setProperty("Dt", Horloge::localeFr().toString(Horloge::aujourdhui(),
                                                               QStringLiteral("dd/MM/yyyy")));
      }
      break;
    case 3:
      if (!Fonctionnel::Droit(11)) {
        Systeme::AfficherMessage(Fonctionnel::TexteSansDroits());
        break;
      }
      // The report is started through a hook that has to be bound elsewhere; while it is not, the
      // click only leaves a line in the error log.
      if (Impression)
        Impression(QStringLiteral("Statistique des actions par sociétés"), RequeteStatistiques());
      else
        Systeme::LogError(QStringLiteral("FormBasDePage.ImageBDP_Click"), 0,
                          QStringLiteral("Impression des rapports indisponible"));
      break;
    default:
      break;
  }
}

Operation<void(const QString &, const Filtre &)> FormBasDePage::Impression(
    "FormBasDePage::Impression");

// The two values follow the order of the question marks, date first, so the condition inserted
// before them must not bring a question mark of its own. The test for NULL is needed because NULL
// NOT LIKE gives NULL, which would drop companies without a category. ORDER BY 4 sorts on the
// number of actions, and a company with no action in the period does not appear.
Filtre FormBasDePage::RequeteStatistiques() {
  // Actions of the last 60 days per company: the companies every report counts
  // (data/categories.h: no trash, no candidate's own record, those without a category
  // included), clients left out.
  return Filtre(
      QStringLiteral("SELECT Societes.Categorie, Societes.RaisonSociale, Societes.Proprietaire, "
                     "COUNT(*) AS NbActions FROM Evenements, Societes WHERE Societes.Num = "
                     "Evenements.NumSoc AND ") +
          Categories::ConditionSocietesComptees(QStringLiteral("Societes.")) +
          QStringLiteral(" AND Evenements.DateEvenement > ? AND (Societes.Categorie IS NULL OR "
                         "Societes.Categorie NOT LIKE ?) GROUP BY Societes.Categorie, "
                         "Societes.RaisonSociale, Societes.Proprietaire ORDER BY 4 DESC"),
      {Horloge::maintenant().addDays(-60), QStringLiteral("%CLIENT%")});
}

// Both ways into the chat end here; `depuisLog` only changes what is written in the debug log.
void FormBasDePage::ouvrirTchat(bool depuisLog) {
  if (Fonctionnel::ModeODBC()) {
    Systeme::AfficherMessage(QStringLiteral("Fonction indisponible en mode MySQL"));
    return;
  }
  Systeme::LogDebug(QStringLiteral("FormBasDePAge"),
                    depuisLog ? QStringLiteral("Log_Click()") : QStringLiteral("Image5_Click()"),
                    depuisLog ? QStringLiteral("Log Cliqué !!! Ouverture Tchat")
                              : QStringLiteral("Image5 Cliqué !!! Ouverture Tchat"));
  amenerDevant(QStringLiteral("FormTchat"));
}

void FormBasDePage::Image5_Click() {
  ouvrirTchat(false);
}
void FormBasDePage::Log_Click() {
  ouvrirTchat(true);
}
