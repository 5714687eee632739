#pragma once
// The pages of the mail accounts (section 4), the send mode (9), the incoming mail (10),
// telephony (5) and the other calendars (13) with their reactions and tests. Sections 4, 5, 9
// and 10 take the layout of their first builder (pagesparametres.cpp) and add their commands;
// section 13 is built here whole.
#include <QString>
#include <functional>

#include "common/operation.h"

class FormParametres;
class QLabel;
class QWidget;

namespace PagesComptes {

void PageComptesMail(FormParametres &f, QWidget *cadre);     // 4
void PageTelephonie(FormParametres &f, QWidget *cadre);      // 5
void PageMessagerie(FormParametres &f, QWidget *cadre);      // 9
void PageEmailsEntrants(FormParametres &f, QWidget *cadre);  // 10
void PageAgendas(FormParametres &f, QWidget *cadre);         // 13

// A caption used as a link: underlined, a pointing hand, `action` on each click.
QLabel *Lien(const QString &texte, QWidget *parent, const char *nom, std::function<void()> action);

// The folder chooser of the local Outlook folder ("" when cancelled); tests replace it.
using ChoixDossier = std::function<QString(const QString &initial)>;
ChoixDossier &choixDossier();

// "Choisir un calendrier Outlook par défaut": the whole Outlook calendar synchronisation at
// once with the default calendar (ModOutlook::SynchroAgendaOutlook(true)), bound at start-up.
extern Operation<void(bool calendrierParDefaut)> SynchroAgendaOutlook;

}  // namespace PagesComptes
