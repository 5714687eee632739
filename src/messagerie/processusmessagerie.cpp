/*
 * Process and timer hooks with empty bodies; CopieAutoEnCours always answers false.
 */
#include "messagerie/formmessagerie.h"

void FormMessagerie::LancerProcessus() {}

void FormMessagerie::Timer1_Timer() {}

bool FormMessagerie::CopieAutoEnCours() { return false; }
