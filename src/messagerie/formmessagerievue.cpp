/*
 * Message view side of the form: the handlers do nothing, and ShocMessage and ChargerEmail answer
 * false whatever message is asked.
 */
#include "messagerie/formmessagerie.h"

#include "messaging/relevemail.h"

void FormMessagerie::ListeMails_Marqueur(const QString &) {}

bool FormMessagerie::ShocMessage(qint64) { return false; }

bool FormMessagerie::ChargerEmail(qint64, const QString &) { return false; }

void FormMessagerie::ModeHTML_MouseUp() {}

void FormMessagerie::WebBrowser1_Marqueur(const QString &) {}

void FormMessagerie::ViderDossierPJ() {}

void FormMessagerie::MenuReanaCand_Click() {}
