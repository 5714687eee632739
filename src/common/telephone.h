#pragma once
// Telephone numbers: the one place that knows countries and their prefixes.
// Every number the program stores, compares, dials or shows goes through
// ModTelephone::NormaliserTelephone (a number typed on or read from the card in front, in
// that card's country) or NormaliserTelephoneLigne (a number that comes with its own row: a
// list import, a vCard, a pasted signature, a received mail, a CV, a contact of the mail
// folder, in that row's country whatever card is open).
#include <QList>
#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

#include "common/operation.h"

namespace ModTelephone {

// Forms made by NormaliserTelephone (its second argument).
enum Format : qint16 {
  Affichage = 0,             // +33(0)1 23 45 67 89
  International = 1,         // 0033123456789
  InternationalSms = 2,      // same as 1
  InternationalCompare = 3,  // same as 1
  National = 4,              // 0123456789
  Export = 5,                // 01 23 45 67 89
};

// Returns `numero` in the form `format`; `pays` is accepted and not used (the card in
// front decides). Any other format gives an empty text; 5 characters or fewer are
// returned unchanged.
QString NormaliserTelephone(const QString &numero, int format, const QString &pays = QString());

// The country a row's numbers belong to: the row's own country (CodePays: "Royaume-Uni",
// "Germany", "DE"), else the country its postcode (and town) shows (PaysDuCodePostal), else
// France. Never the card in front. One of the table's codes.
QString PaysDeLigne(const QString &pays, const QString &cp = QString(),
                    const QString &ville = QString());

// The country a postcode shows, for a card or a row whose country is empty, as the name a
// card stores ("SUISSE"), and the postcode as it is then written:
// - a country's letters before its digits alone name that country ("CH1204", "D-80331",
//   "LU 1611", "B-1000", "F-75001"; not a British "DE1 2AB");
// - five digits are France's (Corsica's "2A004" too), Monaco's 980xx Monaco's;
// - four digits with a Swiss, Luxembourg or Belgian town name its country, the postcode taking
//   the country's letters ("1204" in Genève gives "CH1204").
// Nothing else says a country: `pays` empty, `cp` as given. Every path that gives an empty
// country one (the company card's save, the simplified entry, the web capture, a candidate's
// private company, the numbers of a row) reads it here.
struct PaysCodePostal {
  QString pays;
  QString cp;
};
PaysCodePostal PaysDuCodePostal(const QString &cp, const QString &ville = QString());
// `numero` of a row of country `pays`, postcode `cp` and town `ville` (PaysDeLigne) in the form
// `format`, by the same rules as NormaliserTelephone.
QString NormaliserTelephoneLigne(const QString &numero, int format, const QString &pays,
                                 const QString &cp = QString(), const QString &ville = QString());

// What the label before a number on a line announces.
enum class Etiquette { Aucune, Telephone, Mobile, Fax };
struct NumeroEtiquete {
  Etiquette etiquette = Etiquette::Aucune;
  QString numero;  // as written, without its label nor the words after it
};
// The numbers of a line made of labels and numbers, each with what its label announces, the
// labels of the languages mail and CVs come in ("Mobil 0171 2345678", "Tél. : 01 23 45 67 89",
// "T +44 20 7946 0958 | F +44 20 7946 0959", "Telemóvel: 912 345 678", "Tel./Fax 0211 123456",
// "Handy", "Cell", "Móvil", "Cellulare", "GSM", "Natel"...). Empty when the line holds no
// label, or a word before a number that is no label (a street, "Königsallee 92"): it is then no
// labelled number line. The one reader of a labelled number line: no label's letter ever
// enters a number.
QList<NumeroEtiquete> NumerosEtiquetes(const QString &ligne);
// A number read out of free text (a signature, a pasted block) in its one stored form: the
// international digits of NormaliserTelephoneLigne ("0049171…"), read in the row's country
// unless it writes its own calling code; empty when the numbering plans cannot read it
// (LireNumero: a word in it, a length no plan has), so that no text is stored as a number.
QString NumeroDuTexte(const QString &numero, const QString &pays, const QString &cp = QString(),
                      const QString &ville = QString());

// Whether `numero` is a French mobile number (06 or 07 after the trunk zero), in any form
// NormaliserTelephone reads: "06 12 34 56 78", "+33 6 12…", "+33(0)7…", "0033 6…". A
// national number without prefix is read in the country of the card in front, like every
// number the normaliser takes.
bool EstMobile(const QString &numero);

// Country code of the system's default language, or an empty text when it is not one
// the program knows.
QString PaysDepuisLangue();
QString PaysDepuisLangue(const QLocale &langue);

// The country code the normaliser uses right now (one of the table's codes): the card's
// country read by CodePays, else the system's language, else France.
QString PaysCourant();

// The one reader of a country a user or a file writes: the two-letter code of a country named
// in French, English or its own language, whatever its case, accents, hyphens and blanks
// ("ALLEMAGNE", "Germany", "DE" give "DE"; "Royaume-Uni", "royaume uni" "GB"; "Algérie" "AL";
// "Etats-Unis" "US"; "Pays-Bas" "NL"); empty for a country the program does not know. The
// country of the card in front (PaysCourant) is read by it too.
QString CodePays(const QString &nom);
// The name a card stores for code `code` ("SUISSE" for "CH"); empty for an unknown code.
QString NomPays(const QString &code);

// The international prefix put in front of a national number of `code` ("0033"...),
// empty for an unknown code.
QString PrefixePays(const QString &code);

// --- The world's numbering plans ----------------------------------------------------------
// The ISO 3166 code of one of the program's country codes: the program writes Morocco,
// Tunisia and Algeria "MO", "TU" and "AL" (ISO "MA", "TN", "DZ"); every other code is ISO's
// already. Empty for an empty code.
QString CodeIso(const QString &code);

// What kind of line a number is, as its country's plan says.
enum class Genre {
  Inconnu,
  Fixe,
  Mobile,
  FixeOuMobile,  // a plan that does not tell them apart (North America)
  Service,       // free, shared-cost and premium numbers
  Autre,         // personal, voice over IP, voicemail
};

// A number read with the plans of every country.
struct NumeroLu {
  // A number of a calling code the plans know, of a length its country's plan allows.
  bool lu = false;
  // A number of a range in use (a number the CV texts invent, "06 39 98 …", is read but not
  // valid).
  bool valide = false;
  // The number wrote its own calling code ("+225 …", "00 212 …", "0033 (0)1 …").
  bool prefixeEcrit = false;
  QString pays;  // ISO code of the number's country ("FR", "CI", "MA"), "" when unknown
  int indicatif = 0;
  // Its kind: the range's when valid, else the nearest range in use of its country's plan.
  Genre genre = Genre::Inconnu;
  QString national;       // as dialled in its country: "06 12 34 56 78", "0661-234567"
  QString international;  // "+33 6 12 34 56 78", "+225 07 07 12 3456"
  QString e164;           // "+33612345678"
};

// Reads one number as written (figures and the signs written between them: blanks, dots,
// dashes, slashes, brackets, "(0)"; a letter O for a zero; "00" or "+" before a calling code)
// as a number of its own calling code's country, else of country `pays` (as CodePays reads it,
// or an ISO code; France when empty or unknown). Text with words, or a length no plan has,
// gives a record whose `lu` is false. Never the card in front.
NumeroLu LireNumero(const QString &numero, const QString &pays = QString());

// Where the card's country comes from: the candidate card's hidden two-letter country code
// (bound at start-up) and the company card's free-text country field (bound by the card
// while it exists). Unbound, or a screen not open, counts as an empty field.
extern Operation<QString()> PaysCarteCV;
extern Operation<QString()> PaysFicheSociete;
using SourcePays = std::function<QString()>;
void DefinirSourcePaysCV(SourcePays source);
void DefinirSourcePaysSociete(SourcePays source);
// Replaces the system locale that PaysDepuisLangue() reads (tests); nullopt restores it.
void DefinirLangueSysteme(std::optional<QLocale> langue);

}  // namespace ModTelephone
