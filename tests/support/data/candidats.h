#pragma once
// Candidates for a test base: one written by hand with the columns a test needs, or many
// written with the spread of a real recruitment base (statuses with their drafts, sectors,
// departments, job titles written in many ways, ten years of integrations, deleted ones,
// some values missing). Each candidate gets its own company row ("PARTICULIER" and the
// name, category CANDIDATS) and contact, as the CV import makes them.
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace Support {

// Adds one candidate on the shared handle: `colonnes` are CV columns (Nom, StatutCV,
// DateIntegration as QDate...); NumSoc and NumContact are the new company and contact.
// Returns the candidate's Num, -1 on failure.
qint64 AjouterCandidat(const QVariantMap &colonnes);

struct Semis {
  int nombre = 1000;
  quint32 graine = 20260316;
  QDate aujourdhui;  // the newest integration day; null: the clock's today
};
// Writes `semis.nombre` candidates in batches inside one transaction. Returns how many
// were written (0 on failure).
int SemerCandidats(const Semis &semis);

}  // namespace Support
