/*
 * Looks up a contact's mobile and sends the typed text to it as an e-mail, whose address is made
 * from the EmailSMS setting and the number. The contact's number must be written first: the lookup
 * fills NumSoc and the mobile, which the send reads on the click. A text that left is then filed
 * under that company. Boxes shown on the way can end the window, so the code tests a QPointer
 * before it touches a member again.
 */
#include "calls/formenvoisms.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "calls/lienappels.h"
#include "calls/reglessms.h"
#include "common/avis.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "mail/modemails.h"
#include "ui/controles.h"

namespace {

// One constant for the object name and for the lookup and unloading in fermer(), so that the names
// cannot drift apart.
const QString kNomEnvoiSms = QStringLiteral("FormEnvoiSMS");

}  // namespace

FormEnvoiSMS::FormEnvoiSMS(QWidget *parent) : QWidget(parent, Qt::Window) {
  setObjectName(kNomEnvoiSms);
  setWindowTitle(QStringLiteral("Envoi SMS"));
  setAutoFillBackground(true);
  QPalette fond = palette();
  fond.setColor(QPalette::Window, Qt::white);
  setPalette(fond);

  auto *racine = new QVBoxLayout(this);
  racine->setContentsMargins(14, 12, 14, 12);
  racine->setSpacing(8);

  // The two hidden fields the openers and the lookup fill.
  NumSoc = new QLineEdit(this);
  NumSoc->setObjectName(QStringLiteral("NumSoc"));
  // Carries the company's number as text from the lookup to the send, which turns it back into an
  // integer.
  NumSoc->hide();

  // The caption repeated inside the window: who the text goes to.
  Entete = new QLabel(QStringLiteral("Envoi SMS"), this);
  Entete->setObjectName(QStringLiteral("Entete"));
  Entete->setStyleSheet(QStringLiteral("color: #1F3A78; font-weight: bold;"));
  racine->addWidget(Entete);
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  QFont gras = Text1->font();
  gras.setBold(true);
  Text1->setFont(gras);
  // Label1 is still null here: a text put into Text1 before the label is created below would make
  // Text1_Change write through that null pointer.
  connect(Text1, &QPlainTextEdit::textChanged, this, &FormEnvoiSMS::Text1_Change);
  racine->addWidget(Text1, 1);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setStyleSheet(QStringLiteral("color: #606060;"));
  racine->addWidget(Label1);

  auto *bas = new QHBoxLayout;
  Label7 = new LienAppels(QStringLiteral("Paramètres d'envoi"), this);
  Label7->setObjectName(QStringLiteral("Label7"));
  Label7->setStyleSheet(QStringLiteral("color: #3355CC; text-decoration: underline;"));
  connect(Label7, &LienAppels::Click, this, &FormEnvoiSMS::Label7_Click);
  bas->addWidget(Label7);
  bas->addStretch(1);
  BoutonZel1 = new BoutonZel(QStringLiteral("Envoyer"), this);
  BoutonZel1->setObjectName(QStringLiteral("BoutonZel1"));
  connect(BoutonZel1, &BoutonZel::Click, this, &FormEnvoiSMS::BoutonZel1_Click);
  BoutonZel2 = new BoutonZel(QStringLiteral("Annuler"), this);
  BoutonZel2->setObjectName(QStringLiteral("BoutonZel2"));
  connect(BoutonZel2, &BoutonZel::Click, this, &FormEnvoiSMS::BoutonZel2_Click);
  bas->addWidget(BoutonZel1);
  bas->addWidget(BoutonZel2);
  racine->addLayout(bas);

  resize(420, 260);
  // 9,700 twips right of the main window's left edge, 5,000 twips from the top of the
  // screen, kept on the screen.
  const QRect zone = QGuiApplication::primaryScreen()
                         ? QGuiApplication::primaryScreen()->availableGeometry()
                         : QRect(0, 0, 1366, 768);
  // Without a main window the offset counts from the screen's left edge.
  int gauche = zone.left() + Systeme::TwipsEnPixels(9700);
  if (QWidget *fenetre = Systeme::FenetrePrincipale())
    gauche = fenetre->frameGeometry().left() + Systeme::TwipsEnPixels(9700);
  const int haut = zone.top() + Systeme::TwipsEnPixels(5000);
  // The resize must come first, as width() and height() bound the position. std::clamp needs a
  // lower bound no greater than the upper one, hence the max: on a zone 400 pixels wide starting
  // at 0, 399 - 420 gives -21, which becomes 0, and the window starts at the left edge.
  move(std::clamp(gauche, zone.left(), std::max(zone.left(), zone.right() - width())),
       std::clamp(haut, zone.top(), std::max(zone.top(), zone.bottom() - height())));
}

void FormEnvoiSMS::setNumContact(qint64 num) {
  m_numContact = num;
  const ReglesSMS::Contact c = ReglesSMS::LireContact(num);
  QPointer<FormEnvoiSMS> moi(this);
  // The user reads the reason before the window goes; the pointer is tested after the box because
  // the window may have been destroyed while it was open.
  if (!c.trouve) {
    Systeme::AfficherMessage(QStringLiteral("Problème d'accès à ce contact"));
    if (moi) fermer();
    return;
  }
  NumSoc->setText(QString::number(c.numSoc));
  m_mobile = c.mobile;
  if (m_mobile.isEmpty()) {
    Systeme::AfficherMessage(
        QStringLiteral("Ce contact ne possède pas de numéro de téléphone mobile"));
    if (moi) fermer();
    return;
  }
  setWindowTitle(ReglesSMS::Titre(c));
  Entete->setText(windowTitle());
}

void FormEnvoiSMS::Text1_Change() {
  Label1->setText(ReglesSMS::Compteur(Text1->toPlainText()));
}

void FormEnvoiSMS::Label7_Click() {
  Ecrans::AfficherParam(6);
  // The settings window is searched by object name, so renaming the EmailSMS field there would
  // silently end this focus step.
  if (QWidget *parametres = Ecrans::SiCharge(QStringLiteral("FormParametres")))
    if (QWidget *champ = parametres->findChild<QWidget *>(QStringLiteral("EmailSMS")))
      champ->setFocus();
}

void FormEnvoiSMS::BoutonZel2_Click() {
  fermer();
}

// Checks the gateway, then the text and mobile, then the sender, before anything is sent. A
// missing gateway keeps the window and its text; an empty text or mobile closes the window without
// a message.
void FormEnvoiSMS::BoutonZel1_Click() {
  if (m_envoi) return;
  // Message boxes and the mail path let events run: another screen may close this window.
  QPointer<FormEnvoiSMS> moi(this);
  const QString gabarit = Parametres::Valeur(QStringLiteral("EmailSMS"));
  if (gabarit.isEmpty()) {
    // The window stays with the text typed: it is sent once the gateway is set.
    if (Systeme::AfficherMessage(QStringLiteral("Vous n'avez pas configuré l'envoi des SMS. "
                                                "Souhaitez vous le faire maintenant ?"),
                                 true) == 1)
      Ecrans::AfficherParam(6);
    return;
  }
  const QString message = Text1->toPlainText();
  if (m_mobile.isEmpty() || message.isEmpty()) {
    fermer();
    return;
  }
  const QString destinataire = ReglesSMS::Remplacer(gabarit, m_mobile);
  const QString sujet =
      ReglesSMS::Remplacer(Parametres::Valeur(QStringLiteral("ObjetSMS")), m_mobile);
  m_expediteur = ReglesSMS::Expediteur(principale().Utilisateur,
                                       Parametres::Valeur(QStringLiteral("MonEmail")),
                                       Parametres::Valeur(QStringLiteral("EmailSociete")));
  if (!m_expediteur.contains(QLatin1Char('.')) && !m_expediteur.contains(QLatin1Char('@'))) {
    if (Systeme::AfficherMessage(
            QStringLiteral("Vous n'avez pas renseigné votre e-mail pour pouvoir émettre et "
                           "recevoir des Messages. Souhaitez-vos le faire maintenant ?"),
            true) == 1)
      Ecrans::AfficherParam(1);
    // Nothing has left yet, so losing the window here simply gives up the send. After the mail
    // call the rule is the reverse: the filing goes on without the window.
    if (!moi) return;
  }
  if (principale().ModeDebug == 1)
    Systeme::LogDebug(
        QStringLiteral("FormenvoiSMS"), QStringLiteral("BoutonZel1_Click"),
        QStringList{m_expediteur, destinataire, sujet, message}.join(QLatin1Char(';')));

  // No second send while the mail path waits for the server.
  const qint64 numSoc = NumSoc->text().toLongLong();
  // The flag stops a direct call of the handler, the disabled button stops the user's click. Both
  // are undone below if the window still exists.
  m_envoi = true;
  BoutonZel1->setEnabled(false);
  ModEmails::Mail mail;
  mail.Expediteur = m_expediteur;
  mail.Destinataire = destinataire;
  mail.Sujet = sujet;
  mail.TexteBrut = message;
  mail.HTML = message;
  const Systeme::Avis envoi = ModEmails::EnvoyerMail(mail, Systeme::AnnonceParMessage());
  // Read before any box of the notice lets another send change it.
  const bool remis = ModEmails::DernierEnvoiRemisAuClient();
  // Showing the notice also gives the verdict: true leads to the filing, false files nothing.
  const bool parti = Systeme::Afficher(envoi);
  if (moi) {
    m_envoi = false;
    BoutonZel1->setEnabled(true);
  }
  if (parti) {
    // The text left (or went to the desktop mail client, which sends it or not, unknown to the
    // program): it is filed as it went, even when the window was closed meanwhile.
    QString erreur;
    // Works on local copies only, because NumSoc and Text1 may have gone with the window. A result
    // above 0 means filed; otherwise the user gets the text put in erreur.
    if (ReglesSMS::Classer(numSoc, message, &erreur, remis) > 0)
      Systeme::AfficherMessage(
          remis ? QStringLiteral("SMS remis au client de messagerie (envoi non confirmé)")
                : QStringLiteral("SMS envoyé"));
    else
      Systeme::AfficherMessage(erreur);
  }
  if (moi) fermer();
}

void FormEnvoiSMS::fermer() {
  // The loaded window is unloaded later, not at once, because this runs inside its own handlers,
  // which still have to return. An instance that is not the loaded one is only hidden.
  if (Ecrans::SiCharge(kNomEnvoiSms) == this)
    Ecrans::DechargerPlusTard(kNomEnvoiSms, this);
  else
    hide();
}
