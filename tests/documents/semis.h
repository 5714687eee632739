#pragma once
// The base the merge tests read: companies, contacts of every civility, an organisation
// chart, two candidates with their follow-up and placements, two job offers, finance
// documents and referential terms. Rows are written in a fixed order so that both engines
// give them the same numbers (listed below).
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include "documents/fusion.h"

namespace Semis {

// Companies: 1 Pelmatic, 2 "Azurine <SA>", 3 candidate A's own row, 4 candidate B's own row,
// 5 Orgatec (organisation chart), 6 "Sans contact" (nothing attached).
// Contacts: 1 Claire Durand, 2 Paul Martin (Remarques "Mme;..."), 3 Marie Leroy (Titre M.),
// 4 Petit (no first name), 5 Luc Bernard (Remarques "Madame;x") of company 1; 6 Alice Martin
// (candidate A), 7 Bruno Lefort (candidate B), 8 Hélène Girard (offer 1's contact, company 2);
// 9 to 18 the chart of company 5.
// Candidates: 1 Alice Martin (A), 2 Bruno Lefort (B), 3 Al Ng.
// Offers: 1 of company 2 with contact 8, 2 of company 1 without contact.
bool semer(QString *erreur);

// An event row of company `numSoc`.
QVariantMap evenement(qint64 numSoc, const QDateTime &quand, const QDateTime &creation,
                      const QString &detail, const QString &utilisateur = QStringLiteral("Paul"));

// The sections records of candidates A and B.
QString contenuA();
QString contenuB();

// The sender and settings every table row starts from.
Fusion::Contexte contexteDeBase(qint32 numSoc, qint32 numContact, qint32 numCV);

// The company card as the user edited it (company 1, unsaved address and SIRET).
Fusion::FicheSociete ficheModifiee();

}  // namespace Semis
