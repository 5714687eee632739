#pragma once
// The ready-made conditions of the company list's filter menu (its items MenuFiltre), as
// bound conditions on Societes for Principale.Filtre. Every "now" is the instant handed in
// (the program clock), bound as a value; nothing here reads the clock itself.
#include <QDate>
#include <QDateTime>
#include <QString>

#include "common/filtre.h"

namespace FiltresPredefinis {

// Items of the filter menu, by index (3 and 8 are separators).
constexpr int NbEntrees = 12;
enum Entree : int {
  SocietesRecentes = 0,       // created in the last 30 days
  SocietesAnciennes = 1,      // created over 30 days ago
  PropositionsEnAttente = 2,  // "Propositions commerciales en attente émises dans les 60 jours"
  ClientsRecents = 4,         // "Clients de moins de 30 jours"
  AnniversaireClient = 5,     // "Date anniversaire annuelle client dans moins de 30 jours"
  ClientsEnCreance = 6,       // "Clients en créance"
  SocietesInactives = 7,      // "Sociétés inactives" (asks for a date)
  MessagesRecus = 9,          // "Messages reçus depuis 5 jours"
  AppelsRecus = 10,           // "Appels téléphoniques reçus depuis 5 jours"
  ActionsProgrammees = 11,    // "Actions programmées pour les 5 prochains jours"
};

// The caption of item `index`; empty for a separator or outside the menu.
QString Libelle(int index);
bool EstSeparateur(int index);

// The condition of item `index` at instant `maintenant`. Empty for a separator, an index
// outside the menu, and for "Sociétés inactives" (see Inactives).
Filtre Condition(int index, const QDateTime &maintenant);

// The month whose days up to today's day number close the client anniversary window: the
// month of the date 30 days ahead, except when that date skips a month (30 and 31 January:
// 30 days ahead is already March), where it is the month after today's.
int MoisFenetreAnniversaire(const QDate &aujourdhui);

// "Sociétés inactives": the companies (candidates' private ones aside) whose latest event
// falls on `limite` or before. Companies without any event are not taken.
Filtre Inactives(const QDate &limite);
// The input box of "Sociétés inactives".
inline QString InviteInactives() {
  return QStringLiteral("Indiquer la date limite (dernier évènement)");
}
inline QString TitreInactives() {
  return QStringLiteral("Sociétés inactives depuis...");
}
// The date typed in that box; invalid when the answer is no date (cancel, empty, text).
QDate DateSaisie(const QString &reponse);

}  // namespace FiltresPredefinis
