/*
 * Handlers for the messaging form's commands on messages, companies and contacts; every body here
 * is empty, so calling one leaves the form and its state as they were.
 */
#include "messagerie/formmessagerie.h"

void FormMessagerie::PreparerReponse(bool) {}
void FormMessagerie::ImprimerMessage() {}
void FormMessagerie::ImprimerVue() {}
void FormMessagerie::EffacerMessage() {}
void FormMessagerie::ImporterSocietesOutlook() {}
void FormMessagerie::MenuDetailHTML_Click() {}
void FormMessagerie::MenuAssocier_Click() {}
void FormMessagerie::MenuSupprimer_Click() {}
void FormMessagerie::MenuRestaurer_Click() {}
void FormMessagerie::MenuFIcheSoc_Click() {}
void FormMessagerie::ConsulterSoc_Click() {}
void FormMessagerie::ConsulterContact_Click() {}
void FormMessagerie::BoutonZel2_Click() {}
void FormMessagerie::MinimiserSurPrincipale() {}
