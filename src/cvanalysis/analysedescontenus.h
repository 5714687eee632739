#pragma once
// Company identities read out of free text (a web page, a directory page, an e-mail
// signature, a pasted address block), and the line readers they are built from.
#include <QString>
#include <QStringList>

namespace AnalyseDesContenus {

// Identity lines of 13 fields joined by ";" and ended by CR LF: company name, contact
// name, first name, job title, street, postal code, town, telephone, fax, (empty),
// e-mail, web site, (empty). One line for a single company, one per entry for a
// listing, "" when no company comes out.
QString IdentiteContenu(const QString &texte);

// The text in capitals, lines separated by " RC ", ended by two blanks and "RIEN".
QString PreparerTexte(const QString &texte);

// --- line readers (one prepared line each) ------------------------------------------------
bool EstNumerique(const QString &mot);
bool EstTypeVoie(const QString &mot);
QString LigneTelephone(const QString &ligne);
QString LigneEmail(const QString &ligne);
QString LigneAdresse(const QString &ligne);
QString LigneCPVille(const QString &ligne);
QString LigneRaisonSociale(const QString &ligne);
QString LigneNomPersonne(const QString &ligne);
QString LigneFonction(const QString &ligne);
QString LigneSiteWeb(const QString &ligne);
// A plausible e-mail address: no blank, an "@" that is not first, a "." after it.
bool EmailValide(const QString &texte);

// The listing scan over the framed line array (entries 0 and 1, and the last two, are
// guards); `annuaire`: the text came from a business directory.
QString IdentitesAnnuaire(const QStringList &lignes, bool annuaire);

}  // namespace AnalyseDesContenus
