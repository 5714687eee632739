#include "shell/liaisons.h"

#include "candidates/formcv.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "companies/arbresocietes.h"
#include "companies/formprospect.h"
#include "cvanalysis/modtamsrow.h"
#include "cvimport/lecturefic.h"
#include "data/liensfenetre.h"
#include "data/reparation.h"
#include "documents/impression.h"
#include "imports/assistimport.h"
#include "messaging/modemails.h"
#include "shell/accueil.h"
#include "shell/appels.h"
#include "shell/basdepage.h"
#include "shell/menusicones.h"
#include "shell/modes.h"
#include "shell/ouverture.h"
#include "ui/formmsgbox.h"

namespace Shell {

void LierMessage() {
  Systeme::DefinirAfficheur(&FormMsgBox::Afficher);
}

void DelierMessage() {
  Systeme::DefinirAfficheur({});
}

namespace {

// Screens of the folders above the shell, each registered in the screen registry.
void enregistrerEcrans() {
  Candidats::EnregistrerEcrans();
  Societes::EnregistrerEcrans();
}

// What the data layer shows through the window: the status line and the splash label.
void lierFenetre() {
  LiensFenetre::Liens &l = LiensFenetre::liens();
  l.afficherInfo = [](const QString &texte) { FormBasDePage::AfficherInfo(texte); };
  l.infoSysteme = [](const QString &texte) {
    if (FormBasDePage *strip = FormBasDePage::Instance())
      if (strip->InfoSysteme) strip->InfoSysteme->setText(texte);
  };
  l.infoAccueil = [](const QString &texte) { Accueil::DefinirInfo(texte); };
}

}  // namespace

void LierOperations() {
  // Command-line modes and the opening of the interactive copy.
  Modes::Operations &modes = Modes::operations();
  modes.VerifierWord = [] { return ModLectureFic::VerifierWord(); };
  modes.BaseAvecCV = [] { return ModTamsrow::BaseAvecCV(); };
  modes.InitListeCV = [] { Candidats::InitListeCVSansFenetre(); };
  modes.RechargerListeCV = [](const Filtre &filtre) { Candidats::RechargerListeCV(filtre); };
  modes.EnvoyerMail = [](const Modes::Mail &m) {
    ModEmails::Mail mail;
    mail.Expediteur = m.de;
    mail.Destinataire = m.a;
    mail.Sujet = m.objet;
    mail.HTML = m.corpsHtml;
    mail.TexteBrut = m.corpsTexte;
    if (!m.pieceJointe.isEmpty()) mail.PJ << m.pieceJointe;
    return ModEmails::EnvoyerMail(mail);
  };
  modes.IntegrationCVpourSynchro = [] { AssistImport::IntegrationCVpourSynchro(); };
  Ouverture::operations().fixFicDoubleODBC = [] { ModFicODBC::fixFicDoubleODBC(); };
  // The company search looks telephone numbers up through the telephony module.
  ArbreSocietes::ChercherContactParTel.Lier(
      [](const QString &numero) { return ModTelephone::ChercherContactParTel(numero); });

  // Prints of the status strip and of the drop-down menu.
  FormBasDePage::DefinirImpression([](const QString &titre, const Filtre &requete) {
    ModImpression::ImprimerRequete(titre, requete);
  });
  FormPopMenu::operations().ImprimerActions = [](int periode) {
    ModImpression::ImprimerActions(periode, QString(), QString());
  };

  lierFenetre();
  enregistrerEcrans();
}

}  // namespace Shell
