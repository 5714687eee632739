#pragma once
// Received applications: the first status of a candidate from the wording of the mail, and
// the links of a candidate to the recent open offers that a mail quotes.
#include <QString>

namespace AssistImport {

// FormAssistImport.ClasserCandidatureEmail: "Brouillon", or one of its four refinements
// (offer answer, spontaneous, internship, application on someone's behalf); the last rule
// that finds one of its words wins.
QString ClasserCandidatureEmail(const QString &texte);

}  // namespace AssistImport
