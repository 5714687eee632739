/*
 * Waits for the user's consent to Google access. The constructor prepares the random state, the
 * verifier and the local listener; Form_Load then publishes the return address and verifier in
 * GoogleServices and opens the browser. A received code is stored there and closes the window,
 * while a refusal leaves it open for another try. googleUsername must be set before Form_Load,
 * which reads it.
 */
#include "sync/consentgoogle.h"

#include <QCloseEvent>
#include <QHostAddress>
#include <QLabel>
#include <QRandomGenerator>
#include <QUrl>
#include <QVBoxLayout>

#include "common/journal.h"
#include "sync/googleservices.h"
#include "sync/retourconsentement.h"
#include "ui/controles.h"

Form2::Form2(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Configuration Google Calendar"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  auto *l = new QVBoxLayout(this);
  Command1 = new BoutonZel(QStringLiteral("Réessayer"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Info = new QLabel(this);
  Info->setWordWrap(true);
  Info->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  Info->setText(
      QStringLiteral("La page de connexion Google est ouverte dans votre navigateur.\n"
                     "Autorisez l'accès à votre agenda, puis revenez ici.\n\n"
                     "Si la page ne s'est pas ouverte, cliquez sur \"Réessayer\"."));
  Command1->setFixedSize(120, 26);
  l->addWidget(Command1, 0, Qt::AlignLeft);
  l->addWidget(Info, 1);
  resize(460, 180);
  connect(Command1, &BoutonZel::Click, this, &Form2::Command1_Click);

  // Two 64-bit draws from the system's generator, written in base 36. The value lasts as long as
  // the window, so "Réessayer" sends the same one and an answer to the page opened first still
  // matches.
  m_etat = QString::number(QRandomGenerator::system()->generate64(), 36) +
           QString::number(QRandomGenerator::system()->generate64(), 36);
  m_verificateur = GoogleServices::NouveauVerificateur();
  m_retour = new RetourConsentement(m_etat, this);
  connect(m_retour, &RetourConsentement::codeRecu, this, &Form2::codeRecu);
  connect(m_retour, &RetourConsentement::refusRecu, this, &Form2::refusRecu);
}

Form2::~Form2() = default;

QString Form2::AdresseRetour() const {
  return m_retour ? m_retour->adresse() : QString();
}

void Form2::Form_Load() {
  const QString retour = AdresseRetour();
  if (retour.isEmpty()) {
    Info->setText(QStringLiteral("La connexion à Google ne peut pas être reçue sur ce poste."));
    Systeme::LogDebug(QStringLiteral("Form2"), QStringLiteral("Form_Load"),
                      QStringLiteral("aucun port local disponible"));
    return;
  }
  // The code exchange must repeat the return address and verifier of this very request, so both
  // are stored before the browser opens.
  GoogleServices::AdresseRetour = retour;
  GoogleServices::VerificateurCode = m_verificateur;
  GoogleServices::OuvrirNavigateur(GoogleServices::AdresseConsentement(
      googleUsername, retour, m_etat, GoogleServices::DefiCode(m_verificateur)));
}

void Form2::Command1_Click() {
  Form_Load();
}

// The code is stored before the flag is raised, so whoever sees the flag finds the code.
void Form2::codeRecu(const QString &code) {
  GoogleServices::CodeAutorisation = code;
  GoogleServices::ConsentementTermine = true;
  close();
}

// ConsentementTermine is not raised here: the wait goes on until a code arrives or the window
// closes.
void Form2::refusRecu() {
  Info->setText(
      QStringLiteral("Google n'a pas donné l'autorisation. Cliquez sur \"Réessayer\" "
                     "pour recommencer, ou fermez cette fenêtre."));
}

// Also covers a close by the user, where the wait ends without a new code.
void Form2::closeEvent(QCloseEvent *e) {
  GoogleServices::ConsentementTermine = true;
  if (m_retour) m_retour->fermer();
  e->accept();
  emit termine();
}
