#include "shell/liaisonsoutlook.h"

#include <QLineEdit>

#include "common/avis.h"
#include "common/message.h"
#include "data/base.h"
#include "events/analysetexte.h"
#include "events/modevenements.h"
#include "imports/assistimportsoc.h"
#include "imports/contactsoutlook.h"
#include "mail/relevemail.h"
#include "mail/stockmails.h"
#include "mailfolder/boitereception.h"
#include "mailfolder/dossieroutlook.h"
#include "mailfolder/evtoutlook.h"
#include "shell/basdepage.h"
#include "shell/modes.h"
#include "shell/ouverture.h"
#include "sync/synchrooutlook.h"
#include "ui/dialogues.h"

namespace Shell {

namespace {

// The local mail folder's failure, in the box with "Ok" and "Annuler" it always had (the
// answer changes nothing); the "Auto" copy gets no message to show.
void afficherErreurBoite(const Systeme::Avis &avis) {
  if (!avis.message.isEmpty()) Systeme::AfficherMessage(avis.message, true);
}

}  // namespace

void LierOutlook() {
  // The folder dialogs of the mail and contacts folders, where a run leaves the folder to pick.
  Outlook::ChoixDossierBoite.Lier([] {
    return Dialogues::ChoisirDossierDepuis(QStringLiteral("Choisir un dossier de mails"),
                                           Outlook::Dossier());
  });
  ContactsOutlook::ChoixDossier.Lier([](const QString &racine) {
    return Dialogues::ChoisirDossierDepuis(QStringLiteral("Dossier de contacts"), racine);
  });
  // Each mail of the inbox goes to the store as a POP3 mail would (its duplicate test
  // included), then the integration and the candidates of received mail.
  Outlook::AnalyserMailBoite.Lier([](const QString &, const QByteArray &mime) {
    Releve::Email e;
    if (e.ChargerMime(mime))
      StockMails::AnalyserDonnees(e, QString(), 0, Systeme::AnnonceParMessage());
  });
  // A sender named without an address: the contact of that name in the contacts folder.
  Outlook::ContactExpediteurBoite.Lier([](const QString &nom, Outlook::ExpediteurBoite *c) {
    return ContactsOutlook::ContactParNom(nom, &c->adresse, &c->nom);
  });
  Outlook::MAJbaseCourrierBoite.Lier([] {
    if (Modes::operations().MAJbaseCourrier) Modes::operations().MAJbaseCourrier();
  });
  Outlook::IntegrationCVBoite.Lier([] {
    const Modes::Operations &ops = Modes::operations();
    if (Fonctionnel::ModeODBC()) {
      if (ops.IntegrationCVparEmailAdo) ops.IntegrationCVparEmailAdo();
    } else if (ops.IntegrationCVparEmail) {
      ops.IntegrationCVparEmail();
    }
  });
  AssistImportSoc::ImporterOutlook.Lier([](QString &d, const AssistImportSoc::SuiviOutlook &s) {
    return ContactsOutlook::ImporterOutlook(d, s).avis;
  });
  // Start-up, the "Auto" run and the mailbox's receive icon (the gathering counts go to
  // the splash screen while it is shown).
  const auto lireMails = [](int jours, const QString &dossier) {
    Outlook::SuiviBoite suivi;
    suivi.Statut = [](const QString &t) { FormBasDePage::AfficherInfo(t); };
    afficherErreurBoite(Outlook::LireMailsOutlook(jours, dossier, suivi));
  };
  Modes::operations().LireMailsOutlook = lireMails;
  Ouverture::operations().LireMailsOutlook = lireMails;
  Ouverture::operations().SynchroAgendaOutlook = [] {
    SynchroOutlook::SynchroAgendaOutlook(false);
  };
  // The company import assistant's mail analysis.
  AssistImportSoc::LireMailsOutlook.Lier(
      [](int jours, const QString &dossier, const AssistImportSoc::SuiviOutlook &s) {
        Outlook::SuiviBoite suivi;
        suivi.Info = s.Info;
        suivi.Arret = s.Arret;
        afficherErreurBoite(Outlook::LireMailsOutlook(jours, dossier, suivi));
      });
  // One event into the calendar folder (event card, quick entry, deletion, agenda drag,
  // Google run), with the events' own text analysers.
  Outlook::TitreEvtOutlook.Lier(&ModEvenements::ExtraireTitre);
  Outlook::TypeEvtOutlook.Lier(&ModEvenements::DeterminerTypeAction);
  Outlook::DureeEvtOutlook.Lier(&ModEvenements::AnalyserDuree);
  // The reason the folder could not be used is taken back once the folder is there again,
  // unless another text has replaced it on the line meanwhile.
  Outlook::InfoOutlook.Lier([](const QString &t) {
    static QString raison;
    FormBasDePage *bas = FormBasDePage::Instance();
    if (t.isEmpty()) {
      if (bas && bas->InfoSysteme && !raison.isEmpty() && bas->InfoSysteme->text() == raison)
        FormBasDePage::AfficherInfo(QString());
      raison.clear();
      return;
    }
    FormBasDePage::AfficherInfo(t);
    if (bas && bas->InfoSysteme) raison = bas->InfoSysteme->text();
  });
  ModOutlook::MajEvtOutlook.Lier(&Outlook::MajEvtOutlook);
}

}  // namespace Shell
