#pragma once
// The company identities found in a page of the browsing window, and their capture into
// the base. An identity travels as one line of 13 fields joined by ";" (company name,
// last name, first name, function, street, postcode, town, telephone, fax, mobile,
// e-mail, web site, always empty). No widget here.
#include <QString>
#include <QStringList>

namespace IdentitesWeb {

enum Champ {
  RaisonSociale = 0,
  Nom,
  Prenom,
  Fonction,
  Rue,
  CP,
  Ville,
  Telephone,
  Fax,
  Mobile,
  Email,
  SiteWeb,
  Vide,
  NombreChamps
};

// Pages of the search engine used for sourcing and script addresses: never analysed.
bool PageIgnoree(const QString &adresse);

// The text analysed: the address, CR LF, then the page's text with list numbers and
// separators broken into lines and runs of empty lines reduced to one (CR LF line ends).
QString NettoyerTexte(const QString &adresse, const QString &textePage);

// The directory listings of a cleaned text (a name, a street, a postcode and its town, a
// phone number on consecutive lines), one identity line each.
QStringList IdentitesAnnuaire(const QString &texteNettoye);

// The identities of a cleaned text: the directory listings, else what the analysis of
// free text finds.
QStringList AnalyserTexte(const QString &texteNettoye);

// Adds to `liste` each line longer than 20 characters that it does not hold yet;
// returns how many were added.
int AjouterLignes(QStringList &liste, const QStringList &lignes);

// The fields the company import assistant receives for the review of one line.
struct Revue {
  QString RaisonSociale, Prenom, Nom, Fonction, Adresse1, CP, Ville, Telephone, Fax, Email, SiteWeb,
      Categorie;
};
Revue PourRevue(const QString &ligne);

inline const QString CategorieCapture = QStringLiteral("CAPTURE SUR INTERNET");

// --- capture into the base -----------------------------------------------------------------
struct Capture {
  enum class Issue { Ignoree, Creee, Completee, Echec } issue = Issue::Ignoree;
  QString raisonSociale;  // the company name as stored (the key)
  qint64 numSoc = 0;
  qint64 numContact = 0;  // the contact added, 0 when none
  QString erreur;
};

// Captures one identity line in one transaction (a failing step leaves nothing of it).
// A line with an empty company name or fewer than 11 fields is ignored.
Capture IntegrerIdentite(const QString &ligne);

// The country rule of a new company: the postcode and country as stored.
void AppliquerPays(const QString &ville, QString &cp, QString &pays);

}  // namespace IdentitesWeb
