/*
 * Shows one alert at a time in a small window kept on top of the others, with the rest waiting in
 * m_liste. Ouvrir() gets the window from the screen registry, Afficher() fills it from a record,
 * and Fermer_Click() moves on to the next queued alert or closes it through fermerFenetre(). While
 * m_confirmation is set a process awaits an answer, and each way of closing the window gives one.
 * Once m_fermee is set the window counts as gone, even though its object lives until it is
 * unloaded.
 */
#include "alerts/formpopupmail.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

#include "common/ecrans.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/principale.h"
#include "data/alerteprocessus.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "ui/controles.h"

using Systeme::TwipsEnPixels;

namespace {

int pxPopup(int twips) {
  return TwipsEnPixels(twips);
}

bool modeAutoPopup() {
  return principale().Argument == QLatin1String("Auto");
}

// Key 0 means no record and reads as an empty text. The setters mirror this: toLongLong() gives 0
// for an empty or non-numeric text.
QString texteCle(qint64 cle) {
  return cle == 0 ? QString() : QString::number(cle);
}

const QColor kBleuLegende(51, 85, 204);

// The company screen, in the registry.
const QString &ecranSocietesPopup() {
  static const QString nom = QStringLiteral("FormProspect");
  return nom;
}

}  // namespace

// CustomizeWindowHint drops the default title bar controls, so the title and the close button are
// asked for by name.
FormPopupMail::FormPopupMail(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(Nom());
  setWindowTitle(QStringLiteral("Tamsrow - Alerte"));
  // The window appears without taking the focus, so what the user is typing does not land in an
  // alert.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(pxPopup(5355), pxPopup(4680));
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(8.25);
  setFont(police);

  Entete = new QLabel(QStringLiteral("De :"), this);
  Entete->setObjectName(QStringLiteral("De"));
  // A QLabel otherwise guesses the format, and a sender's name holding tags would be rendered as
  // rich text.
  Entete->setTextFormat(Qt::PlainText);
  QFont fDe(QStringLiteral("Arial Black"));
  fDe.setPointSizeF(8.25);
  fDe.setBold(true);
  Entete->setFont(fDe);
  Entete->setStyleSheet(QStringLiteral("color: rgb(176, 208, 255); background: transparent;"));
  Entete->setGeometry(pxPopup(120), pxPopup(120), pxPopup(4455), pxPopup(255));

  // Mail content is shown as plain text only: nothing in it is rendered or followed.
  TexteCorps = new QPlainTextEdit(this);
  TexteCorps->setObjectName(QStringLiteral("Contenu"));
  TexteCorps->setReadOnly(true);
  TexteCorps->setFrameShape(QFrame::NoFrame);
  TexteCorps->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lets the gradient drawn by paintEvent() show behind the text.
  TexteCorps->viewport()->setAutoFillBackground(false);
  QFont fCorps(QStringLiteral("Verdana"));
  fCorps.setPointSizeF(9);
  TexteCorps->setFont(fCorps);
  TexteCorps->setStyleSheet(
      QStringLiteral("QPlainTextEdit { color: rgb(51, 85, 170); background: transparent; }"));
  TexteCorps->setGeometry(pxPopup(480), pxPopup(615), pxPopup(4725), pxPopup(3405));

  ListeTaches = new QListWidget(this);
  ListeTaches->setObjectName(QStringLiteral("ListeTaches"));
  ListeTaches->setStyleSheet(
      QStringLiteral("QListWidget { background: rgb(246, 249, 255); color: rgb(51, 85, 170); }"));
  ListeTaches->setGeometry(pxPopup(120), pxPopup(1500), pxPopup(5085), pxPopup(2340));
  ListeTaches->hide();

  QFont fLegende(QStringLiteral("Verdana"));
  fLegende.setPointSizeF(6.75);
  for (const auto &[texte, gauche] :
       {std::pair{QStringLiteral("Processus"), 180}, {QStringLiteral("Message / Alerte"), 2280}}) {
    auto *l = new QLabel(texte, this);
    l->setFont(fLegende);
    l->setStyleSheet(QStringLiteral("color: rgb(51, 85, 204); background: transparent;"));
    l->setGeometry(pxPopup(gauche), pxPopup(4020), pxPopup(1920), pxPopup(195));
  }

  // Buttons are 1005 twips wide and start 1020 apart (180, 1200, 2220, 3240, 4260), which leaves a
  // gap of 15.
  const auto bouton = [this](const QString &libelle, const char *nom, int gauche) {
    auto *b = new BoutonZel(libelle, this);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(pxPopup(gauche), pxPopup(4260), pxPopup(1005), pxPopup(300));
    return b;
  };
  Valider = bouton(QStringLiteral("Valider"), "Valider", 180);
  Annuler = bouton(QStringLiteral("Annuler"), "Annuler", 1200);
  Repondre = bouton(QStringLiteral("Répondre"), "Repondre", 2220);
  Detail = bouton(QStringLiteral("Détail"), "Detail", 3240);
  Fermer = bouton(QStringLiteral("Fermer"), "Fermer", 4260);
  connect(Valider, &BoutonZel::Click, this, &FormPopupMail::Valider_Click);
  connect(Annuler, &BoutonZel::Click, this, &FormPopupMail::Annuler_Click);
  connect(Repondre, &BoutonZel::Click, this, &FormPopupMail::Repondre_Click);
  connect(Detail, &BoutonZel::Click, this, &FormPopupMail::Detail_Click);
  connect(Fermer, &BoutonZel::Click, this, &FormPopupMail::Fermer_Click);
  // Needs the buttons to exist, so it closes the constructor.
  appliquerBoutons();
}

FormPopupMail::~FormPopupMail() {
  // Unloaded while a process waits for its confirmation: the process is refused.
  if (m_confirmation) repondre(QStringLiteral("N"));
}

FormPopupMail *FormPopupMail::Instance() {
  return qobject_cast<FormPopupMail *>(Ecrans::SiCharge(Nom()));
}

bool FormPopupMail::Visible() {
  FormPopupMail *f = Instance();
  // m_fermee is set before the window is hidden, so code run by the signals of a closing window
  // already sees it as not visible and does not queue an alert in it.
  return f && f->isVisible() && !f->m_fermee;
}

FormPopupMail *FormPopupMail::Ouvrir() {
  // A window closed a moment ago waits for its unload: a new alert gets a new window rather
  // than one about to go.
  if (FormPopupMail *vieille = Instance(); vieille && vieille->m_fermee) Ecrans::Decharger(Nom());
  // Asked for after the old window is unloaded; otherwise the registry could hand the closed one
  // back.
  auto *f = qobject_cast<FormPopupMail *>(Ecrans::Obtenir(Nom()));
  if (!f) return nullptr;
  if (!f->isVisible()) {
    // Shown before it is placed, because the size of the title bar and borders is known only once
    // the window system has framed the window.
    f->show();
    f->placer();
  }
  f->raise();
  return f;
}

QPoint FormPopupMail::Position(const QRect &ecran, const QSize &cadre) {
  // QRect::right() is one less than the true edge: on a screen 1920 wide starting at 0 it is 1919,
  // and the + 1 restores 1920. A frame 360 wide then starts at 1560 less the margin.
  return QPoint(ecran.right() + 1 - cadre.width() - pxPopup(500), ecran.top() + pxPopup(500));
}

void FormPopupMail::placer() {
  QScreen *ecran = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!ecran) return;
  QSize cadre = frameGeometry().size();
  // A frame narrower than the window itself cannot be right, so the bare window size is used.
  if (cadre.width() < width()) cadre = size();
  const QPoint coin = Position(ecran->availableGeometry(), cadre);
  move(coin);
}

// --- the alert on display ----------------------------------------------------------------------

void FormPopupMail::Afficher(const Alertes::Alerte &alerte) {
  m_affichee = alerte;
  // Marks a new display, even of an identical alert; the timers of TerminerProcessus() compare it
  // before they act.
  ++m_numeroAffichage;
  TexteCorps->setPlainText(alerte.Contenu);
  ecrireEntete(alerte.De);
}

void FormPopupMail::setDe(const QString &de) {
  // A heading set by hand also settles the kind, whereas Afficher() keeps the kind its record
  // carries.
  m_affichee.genre = Alertes::GenreDe(de);
  ecrireEntete(de);
}

void FormPopupMail::ecrireEntete(const QString &de) {
  // Stored before the buttons are set, since appliquerBoutons() reads the heading from the record
  // and not from the label.
  m_affichee.De = de;
  // Only a different heading sets the buttons.
  if (Entete->text() == de) return;
  Entete->setText(de);
  appliquerBoutons();
  // The unattended copy keeps its main window hidden.
  if (modeAutoPopup())
    if (QWidget *p = Systeme::FenetrePrincipale()) p->hide();
}

void FormPopupMail::setContenu(const QString &contenu) {
  m_affichee.Contenu = contenu;
  TexteCorps->setPlainText(contenu);
}

QString FormPopupMail::CleMail() const {
  return texteCle(m_affichee.CleMail);
}

void FormPopupMail::setCleMail(const QString &cle) {
  m_affichee.CleMail = cle.trimmed().toLongLong();
}

QString FormPopupMail::CleSoc() const {
  return texteCle(m_affichee.CleSoc);
}

void FormPopupMail::setCleSoc(const QString &cle) {
  m_affichee.CleSoc = cle.trimmed().toLongLong();
}

void FormPopupMail::appliquerBoutons() {
  const Alertes::Boutons b = Alertes::BoutonsSelonEntete(m_affichee.De, modeAutoPopup());
  Valider->setVisible(b.Valider);
  Annuler->setVisible(b.Annuler);
  Repondre->setVisible(b.Repondre);
  Detail->setVisible(b.Detail);
}

Alertes::Boutons FormPopupMail::BoutonsVisibles() const {
  Alertes::Boutons b;
  // isHidden() tells what was asked of the button itself; isVisible() would be false for all of
  // them while the window is hidden.
  b.Valider = !Valider->isHidden();
  b.Annuler = !Annuler->isHidden();
  b.Repondre = !Repondre->isHidden();
  b.Detail = !Detail->isHidden();
  return b;
}

// --- processes ---------------------------------------------------------------------------------

void FormPopupMail::AfficherTaches(const QStringList &taches) {
  ListeTaches->clear();
  ListeTaches->addItems(taches);
  // Makes the last task the current row. An empty list has no row to select, but is shown all the
  // same.
  if (ListeTaches->count() > 0) ListeTaches->setCurrentRow(ListeTaches->count() - 1);
  ListeTaches->show();
}

void FormPopupMail::RemplacerTache(int ligne, const QString &texte) {
  // item() returns null for a row outside the list, so a late or wrong line number changes
  // nothing.
  if (QListWidgetItem *item = ListeTaches->item(ligne)) item->setText(texte);
}

QStringList FormPopupMail::Taches() const {
  QStringList l;
  for (int i = 0; i < ListeTaches->count(); ++i) l << ListeTaches->item(i)->text();
  return l;
}

void FormPopupMail::AttendreConfirmation() {
  // Cleared before the wait begins, because an empty answer is what AttendreReponseProcess() takes
  // as "not answered yet".
  ModProcessus::ReponseProcess().clear();
  m_confirmation = true;
}

void FormPopupMail::repondre(const QString &reponse) {
  // The first answer wins. Valider_Click() answers "O" and then calls Fermer_Click(), whose "N" is
  // dropped here because the flag is already down.
  if (!m_confirmation) return;
  m_confirmation = false;
  // Written before the signal, which ends the loop in AttendreReponseProcess(); that function then
  // reads the answer from here.
  ModProcessus::ReponseProcess() = reponse;
  emit repondu();
}

// --- buttons -----------------------------------------------------------------------------------

void FormPopupMail::Fermer_Click() {
  // A confirmation closed without an answer is a refusal.
  repondre(QStringLiteral("N"));
  // The newest alert comes out first: with A then B waiting, one click shows B, the next A, and
  // the third closes the window.
  if (m_liste.EstVide()) {
    fermerFenetre();
    return;
  }
  // The tasks belong to the alert being left, and Afficher() does not touch the list.
  ListeTaches->hide();
  Afficher(m_liste.Prendre());
}

void FormPopupMail::Valider_Click() {
  repondre(QStringLiteral("O"));
  Fermer_Click();
}

void FormPopupMail::Annuler_Click() {
  repondre(QStringLiteral("N"));
  Fermer_Click();
}

void FormPopupMail::Detail_Click() {
  // Copied before other screens are opened, so the company stays that of the alert that was
  // clicked.
  const qint64 soc = m_affichee.CleSoc;
  Ecrans::Devant(ecranSocietesPopup());
  Ecrans::AfficherSociete(soc);
  if (Ecrans::EstCharge(QStringLiteral("FormAccueil")))
    Ecrans::Decharger(QStringLiteral("FormAccueil"));
  // Comes last, to bring the alert back above the company screen.
  raise();
}

void FormPopupMail::Repondre_Click() {
  // Keys start above 0; a reminder, a call or a process has no mail to answer.
  if (m_affichee.CleMail <= 0) return;
  // A mail of a company the user may not see reads as none.
  const Filtre f = Sql::avecCondition(
      QStringLiteral("SELECT EmailExpediteur, Sujet FROM Messages"),
      Filtre(QStringLiteral("Num = ?"), {m_affichee.CleMail})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"))));
  const QVariantMap message = Sql::ligne(f.sql(), f.valeurs());
  if (message.isEmpty()) return;
  QWidget *composeur = Ecrans::Devant(QStringLiteral("FormEnvoiMail"));
  if (!composeur) return;
  // Handed over as named Qt properties, so the composer's class need not be known here. The alert
  // stays open behind it.
  composeur->setProperty("Destinataire", message.value(QStringLiteral("EmailExpediteur")));
  composeur->setProperty("Sujet", message.value(QStringLiteral("Sujet")));
  composeur->raise();
  composeur->activateWindow();
}

// --- closing -----------------------------------------------------------------------------------

void FormPopupMail::fermerFenetre() {
  // Closing can come from the button, the title bar or both in turn; the flag lets the work run
  // once.
  if (m_fermee) return;
  m_fermee = true;
  repondre(QStringLiteral("N"));
  // Whatever still waits goes with the window: closing from the title bar does not step through
  // the queue as Fermer does.
  m_liste.Vider();
  hide();
  emit ferme();
  // The object is not deleted on the spot, because this often runs inside a click of one of its
  // own buttons. A window the registry does not hold under this name looks after its own deletion.
  if (Ecrans::SiCharge(Nom()) == this)
    Ecrans::DechargerPlusTard(Nom(), this);
  else
    deleteLater();
}

void FormPopupMail::closeEvent(QCloseEvent *e) {
  e->accept();
  fermerFenetre();
}

void FormPopupMail::hideEvent(QHideEvent *e) {
  QWidget::hideEvent(e);
  // Sent for any hiding, not just a close, so a scan waiting in AttendreFenetre() does not stay
  // stuck on a window nobody can see.
  emit masquee();
}

void FormPopupMail::paintEvent(QPaintEvent *) {
  QPainter p(this);
  // Stands for the design's background picture: a blue band under the heading over a pale
  // field that fades to white.
  QLinearGradient fond(0, 0, 0, height());
  fond.setColorAt(0, QColor(236, 242, 255));
  fond.setColorAt(1, Qt::white);
  // The pale field goes first because the band and the lines are drawn over it.
  p.fillRect(rect(), fond);
  const int bande = pxPopup(420);
  QLinearGradient haut(0, 0, width(), 0);
  haut.setColorAt(0, QColor(24, 48, 112));
  haut.setColorAt(1, QColor(52, 90, 170));
  p.fillRect(0, 0, width(), bande, haut);
  p.setPen(QColor(176, 192, 255));
  p.drawLine(pxPopup(105), pxPopup(360), pxPopup(5280), pxPopup(360));
  p.setPen(kBleuLegende);
  // The two lines run along the foot of the captions, whose labels start at 180 and 2280 and end
  // at 4020 + 195 = 4215.
  p.drawLine(pxPopup(180), pxPopup(4215), pxPopup(2160), pxPopup(4215));
  p.drawLine(pxPopup(2280), pxPopup(4215), pxPopup(4200), pxPopup(4215));
}
