#pragma once
// Telephone numbers: the one place that knows countries and their prefixes.
// Every number the program stores, compares, dials or shows goes through
// ModTelephone::NormaliserTelephone (a number typed on or read from the card in front, in
// that card's country) or NormaliserTelephoneLigne (a number that comes with its own row: a
// list import, a vCard, a pasted signature, a received mail, a CV, a contact of the mail
// folder, in that row's country whatever card is open).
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

// The country a row's numbers belong to: the row's own country (a name or a code the program
// knows: "ALLEMAGNE", "Germany", "DE"), else the country its postcode names ("CH1204",
// "LU-1611", "D-10115"; a French five-digit postcode is France), else France. Never the card
// in front. One of the fourteen codes.
QString PaysDeLigne(const QString &pays, const QString &cp = QString());
// `numero` of a row of country `pays` and postcode `cp` (PaysDeLigne) in the form `format`,
// by the same rules as NormaliserTelephone.
QString NormaliserTelephoneLigne(const QString &numero, int format, const QString &pays,
                                 const QString &cp = QString());

// Whether `numero` is a French mobile number (06 or 07 after the trunk zero), in any form
// NormaliserTelephone reads: "06 12 34 56 78", "+33 6 12…", "+33(0)7…", "0033 6…". A
// national number without prefix is read in the country of the card in front, like every
// number the normaliser takes.
bool EstMobile(const QString &numero);

// Country code of the system's default language, or an empty text when it is not one
// the program knows.
QString PaysDepuisLangue();
QString PaysDepuisLangue(const QLocale &langue);

// The country code the normaliser uses right now (one of the fourteen codes).
QString PaysCourant();

// The two-letter code of a country named in French or English ("ALLEMAGNE", "Germany", "DE"
// give "DE"); empty for a country the program does not know.
QString CodePays(const QString &nom);

// The international prefix put in front of a national number of `code` ("0033"...),
// empty for an unknown code.
QString PrefixePays(const QString &code);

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
