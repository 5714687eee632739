#pragma once
// Conventions of an Evenements row: what its dates and owner mean, and the fixed texts the
// program writes into Detail and later searches for. Every writer and reader of events
// goes through these names so that the texts stay byte for byte the same.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Evenement {

// --- the undated task -------------------------------------------------------------------
// Stored data relies on this exact day: an undated task is a planned action on 2030-01-01.
inline constexpr int AnneeTacheNonDatee = 2030;
QDate DateTacheNonDatee();                              // 2030-01-01
QString TexteTacheNonDatee();                           // "01/01/2030"
bool EstTacheNonDatee(const QDateTime &dateEvenement);  // any time on or after that day

// --- history entry, planned action ------------------------------------------------------
// A history entry is dated on or before its entry; a planned action after it.
bool EstHistorique(const QDateTime &dateEvenement, const QDateTime &dateCreation);
bool EstActionProgrammee(const QDateTime &dateEvenement, const QDateTime &dateCreation);

// --- special owners (compared exactly, case included) -------------------------------------
QString UtilisateurTous();      // "Tous"
QString UtilisateurPlanning();  // "Planning": assignments longer than DureeMinPlanning
QString UtilisateurSysteme();   // "Systeme"
QString UtilisateurReprise();   // "Reprise"
QString UtilisateurSupprime();  // "DELETED"
inline constexpr int DureeMinPlanning = 1000;  // minutes; a longer event goes to "Planning"
// The owner as a user reads it: the program's own work, stored "System" (imports) or
// "Systeme" (vCards), is "Système"; "DELETED" is "Supprimé"; any other name as stored.
QString AuteurAffiche(const QString &utilisateur);

// --- natures offered by the event card (the row stores none of them) ----------------------
enum class Nature { Information = 0, ActionIndividuelle, Collectif, Planning, Tache };
QString LibelleNature(Nature n);
QStringList LibellesNatures();

// --- action types -------------------------------------------------------------------------
// The fixed list of action types offered by the event card; its items in order.
const QStringList &TypesAct();
QString TypesActTexte();  // the same, joined by ","

// --- fixed texts of Detail -----------------------------------------------------------------
QString FinDeLigne();  // CR LF
// "Le dd/MM/yyyy vous avez écrit :" + CR LF, written in front of a quick-entry text.
QString EnteteSaisie(const QDate &jour);
// "(" + type + ")" + CR LF at the head of the text, when chosen in the card's list.
QString MarqueType(const QString &type);
// "Pendant " + duree + ", " at the start, when chosen in the card's list of durations.
QString PrefixeDuree(const QString &duree);
// "Tâche exécutée le dd/MM/yyyy par <user>".
QString MarqueRealise(const QDate &jour, const QString &utilisateur);
QString TexteRealise();  // "Tâche exécutée"
// A text holding "Tâche exécutée" anywhere is done, whoever typed it.
bool EstRealise(const QString &detail);
// "Brouillon d'E-mail à ": the head of a mail the composer kept unsent. Such an event is no
// contact made: its action type is "Divers", never "Contact E-mail".
QString DebutBrouillonEmail();

// The Outlook link in a text: "(OTL" + identifier + ")", written at its end. `marque`
// receives the mark up to its first ")", `texte` the detail without it: what followed the
// mark (a done line appended later) is kept, and the line break before a mark that ended its
// line goes with the mark. Returns false (texte = whole detail, marque empty) without a mark.
bool SeparerMarqueOutlook(const QString &detail, QString *texte, QString *marque);

// Recurrence words: the save looks for them in the search key without blanks, the delete
// in the upper-case text with a blank on each side.
bool ContientRecurrenceCle(const QString &cleRecherche);
bool ContientRecurrenceMajuscules(const QString &detail);

// Rows of one automatic-process run carry "(PRC" + n + ")".
QString MarqueProcessus(qint64 numEntete);

// Dates as the texts of this subsystem write them: "dd/MM/yyyy" and "dd/MM/yyyy HH:mm:ss".
QString TexteDate(const QDate &jour);
QString TexteDateHeure(const QDateTime &instant);

}  // namespace Evenement
