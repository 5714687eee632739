/*
 * Keeps the POP3 server and port in m_etat and shows them in two line edits of a window that never
 * appears on screen. They are read from the settings when the window is built. LireNbMails copies
 * the boxes into m_etat before counting, while LireMails starts from m_etat and writes the values
 * the run ended with back to both. A file chosen by hand takes another path: it is loaded, stored
 * through AnalyserDonnees, then integrated by MAJbaseCourrier.
 */
#include "mail/formrecupmails.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "mail/nomsfichiers.h"
#include "mail/relevemail.h"

namespace {

// Shared by every instance; while it is empty, IntegrationEmailManuel falls back on the file
// dialog.
FormRecupMails::ChoixFichier g_formRecupMailsChoix;

QString formRecupMails_choixParDefaut() {
  // With the main window hidden no dialog opens, and the empty path counts as a cancel.
  if (!principale().Visible) return {};
  return QFileDialog::getOpenFileName(Systeme::FenetreDemandeuse(), QString(), QString(),
                                      QStringLiteral("E-mails (*.eml);;Tous les fichiers (*)"));
}

}  // namespace

FormRecupMails::FormRecupMails(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormRecupMails"));
  setWindowTitle(QStringLiteral("Form1"));
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  auto *grille = new QFormLayout(this);
  POP3 = new QLineEdit(this);
  POP3->setObjectName(QStringLiteral("POP3"));
  PortPOP = new QLineEdit(this);
  PortPOP->setObjectName(QStringLiteral("PortPOP"));
  grille->addRow(QStringLiteral("POP3"), POP3);
  grille->addRow(QStringLiteral("Port"), PortPOP);
  // Never shown: it only carries the retrieval's values.
  setAttribute(Qt::WA_DontShowOnScreen);
  // Must follow the creation of both line edits, since it writes into them.
  chargerBoites();
}

void FormRecupMails::chargerBoites() {
  m_etat.POP3 = Parametres::Valeur(QStringLiteral("POP3"));
  m_etat.PortPOP = Parametres::Valeur(QStringLiteral("PorPOP"));
  POP3->setText(m_etat.POP3);
  PortPOP->setText(m_etat.PortPOP);
}

int FormRecupMails::vPop3SSL() const {
  return principale().vPop3SSL;
}

void FormRecupMails::setVPop3SSL(int v) {
  // The main window holds the switch in 16 bits, so only values from -32768 to 32767 read back
  // unchanged.
  principale().vPop3SSL = qint16(v);
}

StockMails::Resultat FormRecupMails::AnalyserDonnees(const Releve::Email &email,
                                                     const QString &origine) {
  return StockMails::AnalyserDonnees(email, origine, m_etat.TailleMessage,
                                     Systeme::AnnonceParMessage());
}

void FormRecupMails::DefinirChoixFichier(ChoixFichier choix) {
  g_formRecupMailsChoix = std::move(choix);
}

void FormRecupMails::IntegrationEmailManuel() {
  const QString fichier =
      g_formRecupMailsChoix ? g_formRecupMailsChoix() : formRecupMails_choixParDefaut();
  if (fichier.isEmpty()) return;
  Releve::Email email;
  if (!email.ChargerFichier(fichier)) {
    Systeme::LogError(QStringLiteral("IntegrationEmailManuel"), 0, email.DerniereErreur());
    Systeme::AfficherMessage(QStringLiteral("Ce fichier n'est pas un e-mail lisible."));
    return;
  }
  const StockMails::Resultat r = AnalyserDonnees(email, StockMails::kOrigineManuel);
  // A store error is only logged: the integration and the closing message still follow.
  if (!r.erreur.isEmpty()) Systeme::LogError(QStringLiteral("IntegrationEmailManuel"), 0, r.erreur);
  MAJbaseCourrier();
  Systeme::AfficherMessage(QStringLiteral("Intégration terminée"));
}

int FormRecupMails::LireNbMails() {
  // Text edited in the boxes reaches m_etat here, so the count uses what they show.
  m_etat.POP3 = POP3->text();
  m_etat.PortPOP = PortPOP->text();
  return RecupMails::LireNbMails(m_etat);
}

void FormRecupMails::LireMails() {
  // The run lets events run while it waits: the window may be unloaded meanwhile (the program
  // quitting), so the run works on its own copy of the values.
  QPointer<FormRecupMails> moi(this);
  RecupMails::EtatRecup etat = m_etat;
  const RecupMails::BilanLecture bilan = RecupMails::LireMails(etat, Systeme::AnnonceParMessage());
  // Needs only the local result, so it works even if the window is gone; the members are touched
  // only after the check below.
  Systeme::Afficher(bilan.avis);
  if (!moi) return;
  m_bilan = bilan;
  m_etat.POP3 = etat.POP3;
  m_etat.PortPOP = etat.PortPOP;
  // The boxes show the server the run used (a tunnel step changes it).
  POP3->setText(m_etat.POP3);
  PortPOP->setText(m_etat.PortPOP);
}

void FormRecupMails::MAJbaseCourrier() {
  // The qualified name reaches the namespace function; without it the method would call itself.
  RecupMails::MAJbaseCourrier();
}

void FormRecupMails::Annuler() {
  RecupMails::AnnulerLecture();
}

QString FormRecupMails::FileNValide(const QString &texte) {
  return NomsFichiers::FileNValide(texte);
}

namespace RecupMails {

void EnregistrerEcrans() {
  Ecrans::Enregistrer(QStringLiteral("FormRecupMails"), [] { return new FormRecupMails; });
}

}  // namespace RecupMails
