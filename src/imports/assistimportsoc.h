#pragma once
// The company import assistant's work apart from its window: the Outlook sources (the
// local-folder Outlook layer, provided by the synchronisation folder and bound at start-up),
// the integration of received mail, the Outlook mail analysis with its settings, the day
// count check, and the company list and category list of the company screen.
#include <QString>
#include <QStringList>
#include <functional>

#include "common/avis.h"
#include "common/operation.h"

namespace AssistImportSoc {

// The company screen's name in the registry.
QString EcranSocietes();
// The key of the setting "automatic creation of companies from received mail".
QString CleCreationAuto();

// What an Outlook source tells the assistant, and how it is stopped. Each may be empty.
struct SuiviOutlook {
  std::function<void(const QString &)> Info;  // the status line
  std::function<void(int)> Progression;       // the progress bar, 0 to 100
  std::function<bool()> Arret;                // true: stop before the next item
  Systeme::Annonce Message;                   // the CV integration's notices
};

// ModOutlook.ImporterOutlook: the contacts of the Outlook folder `dossier` into companies and
// contacts. Any text means the default contacts folder; the empty text lets the user pick a
// folder of the Outlook layer, whose name is written back into `dossier`; a folder that
// holds no contacts is refused with a message and `dossier` emptied. The message, or the end's
// "Traitement terminé", comes back for the window to show.
extern Operation<Systeme::Avis(QString &dossier, const SuiviOutlook &suivi)> ImporterOutlook;
// ModOutlook.LireMailsOutlook: the mails received in Outlook from `jours` days ago in the
// folder `dossier` ("Défaut" and "Boîte de réception": the inbox; empty: the user picks one),
// stored as received mail and integrated.
extern Operation<void(int jours, const QString &dossier, const SuiviOutlook &suivi)>
    LireMailsOutlook;
// FormRecupMails.MAJbaseCourrier: the integration run of received mail.
extern Operation<void()> MAJbaseCourrier;

// The day count of the mail analysis: a whole number from 0 to 32767. False, with the
// message to show, for anything else.
bool LireNbJours(const QString &texte, int *jours, QString *message);

// The Outlook mail analysis (after its day count was checked): automatic creation of companies
// forced on unless the mailbox is shown, the mails read and integrated, the setting put back
// whatever happened, then the candidates of received mail when the setting asks for them,
// and the mailbox list reloaded.
// `apresLecture` runs once the mails are read, before their integration. The analysis creates
// companies and contacts: without the right to (right 0) nothing runs and the refusal text
// comes back for the window to show; otherwise a success.
Systeme::Avis AnalyserMailsOutlook(int jours, const QString &dossier, const SuiviOutlook &suivi,
                                   const std::function<void()> &apresLecture = {});

// Drops the company-list caches and rebuilds the company screen's list when that screen is
// loaded; with `saufGrandeListe`, not when it lists 1000 entries or more: company
// `nouvelle` (when given) is then put in its place in that list without rebuilding it.
void RechargerListeSocietes(bool saufGrandeListe = false, qint64 nouvelle = 0);

// The categories of the company screen's pick list (the base's when that screen is not
// loaded, or with `relire`: those of the companies the user may see), in their order.
QStringList Categories(bool relire = false);

}  // namespace AssistImportSoc
