#include "shell/liaisonsoutlook.h"

#include "data/base.h"
#include "imports/assistimportsoc.h"
#include "messaging/relevemail.h"
#include "messaging/stockmails.h"
#include "outlook/boitereception.h"
#include "shell/basdepage.h"
#include "shell/modes.h"

namespace Shell {

void LierOutlook() {
  // Each mail of the inbox goes to the store as a POP3 mail would (its duplicate test
  // included), then the integration and the candidates of received mail.
  Outlook::AnalyserMailBoite.Lier([](const QString &chemin) {
    Releve::Email e;
    if (e.ChargerFichier(chemin)) StockMails::AnalyserDonnees(e, QString());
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
  // Start-up, the "Auto" run and the mailbox's receive icon.
  Modes::operations().LireMailsOutlook = [](int jours, const QString &dossier) {
    Outlook::SuiviBoite suivi;
    suivi.Statut = [](const QString &t) { FormBasDePage::AfficherInfo(t); };
    Outlook::LireMailsOutlook(jours, dossier, suivi);
  };
  // The company import assistant's mail analysis.
  AssistImportSoc::LireMailsOutlook.Lier(
      [](int jours, const QString &dossier, const AssistImportSoc::SuiviOutlook &s) {
        Outlook::SuiviBoite suivi;
        suivi.Info = s.Info;
        suivi.Arret = s.Arret;
        Outlook::LireMailsOutlook(jours, dossier, suivi);
      });
}

}  // namespace Shell
