#pragma once
// Received applications: the first status of a candidate from the wording of the mail, the
// links of a candidate to the recent open offers that a mail quotes, and the integration of
// the mails that mail retrieval classed as applications ("CAND").
#include <QDateTime>
#include <QList>
#include <QString>

#include "common/avis.h"

namespace AssistImport {

// FormAssistImport.ClasserCandidatureEmail: "Brouillon", or one of its four refinements
// (offer answer, spontaneous, internship, application on someone's behalf); the last rule
// that finds one of its words wins.
QString ClasserCandidatureEmail(const QString &texte);

// The offers created within `jours` days whose state does not contain "clos" (any case; an
// offer without state is left out) and whose normalised reference, longer than 2
// characters, occurs in `recherche` with or without its blanks. Each not yet linked to
// candidate `numCV` gets a "Candidatures reçues" link and an event on the candidate's
// company `numSoc`; the candidate screen's assigned list gains the number. `texteMission`
// gives the job text the event names (the job title as stored, or its normalised form).
// Returns the numbers of the offers newly linked.
enum class FormeMission { Telle, Normalisee };
QList<qint64> LierOffresCitees(qint64 numCV, qint64 numSoc, const QString &recherche, int jours,
                               FormeMission forme);

// The mail's search text: the search key of the subject, a blank and the first 500
// characters of the body.
QString TexteRechercheMail(const QString &sujet, const QString &contenu);
// One processing line of a mail (ended by CR LF): "CANDIDATURE TRAITEE -  <date> <time>
// <result> <file> (<user>)".
QString LigneTraitement(const QString &resultat, const QString &nomPiece,
                        const QString &utilisateur);
// Where the processing lines begin in a mail's stored text (the first "CANDIDATURE TRAITEE",
// case ignored); -1 when there are none.
qsizetype DebutTraitement(const QString &contenu);
// The stored text without the processing lines: what the sender wrote, as the mail viewer
// shows it and a reply quotes it (the lines are the program's own notes, never sent).
QString TexteSansTraitement(const QString &contenu);

// FormAssistImport.IntegrationCVparEmail: every "CAND" mail, its attachments taken from its
// stored .eml file. FormAssistImport.IntegrationCVparEmailAdo: the same with the attachments
// stored in PjMails (blob mode). `message` is each CV's Contexte::Message. Each returns the
// number of mails marked as processed.
int IntegrationCVparEmail(const Systeme::Annonce &message);
int IntegrationCVparEmailAdo(const Systeme::Annonce &message);

}  // namespace AssistImport
