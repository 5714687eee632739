#pragma once
// The deletion journal "Zel_log_suppression.txt" of the private temporary folder: blocks
// describing deleted companies and contacts, appended by every deletion, never read by the
// program. This is its one writer.
#include <QList>
#include <QString>
#include <QVariantMap>

namespace JournalSuppression {

// The journal's path.
QString Fichier();

// The line of a deleted company (a row of Societes), without line end: date, time,
// " - Suppression Société par ", the user, " : " and 24 columns joined by ";".
QString LigneSociete(const QVariantMap &societe, const QString &utilisateur);
// The line of a deleted contact (a row of Contacts), without line end: "Mme;" or "M;", then
// Nom, Prenom, Fonction, Telephone, Mobile each followed by ";", then Remarques.
QString LigneContact(const QVariantMap &contact);
// A company's part of a block: its line, then, when it has contacts, an empty line,
// "Contacts supprimés :" and one line per contact; every line CR LF ended.
QString PartieSociete(const QVariantMap &societe, const QList<QVariantMap> &contacts,
                      const QString &utilisateur);

// Appends a block followed by one more line break (an empty block gives an empty line).
// False, with the reason, when the file cannot be written.
bool Ajouter(const QString &bloc, QString *erreur = nullptr);

}  // namespace JournalSuppression
