// Action texts as people type them, read on the clock of Monday 16 March 2026 at 10:00:
// day, hour, duration and type of each, as the writer means them. The table of texts is
// also scored as a whole (right answers out of all), so that the figure can be followed.
#include <QtTest>

#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "events/analysetexte.h"
#include "support/environnement.h"
#include "support/ressources.h"

using namespace ModEvenements;

namespace {

// An hour of "" in a case: the text names none (the analysis answers the current time).
struct Cas {
  // UTF-8 bytes, decoded before analysis. The text also names its data row, so two equal texts in
  // one table would be hard to tell apart in a report. The tables fill these fields by position:
  // inserting or reordering a field shifts the values of every row.
  const char *texte;
  // A weekday means the next one strictly after the clock's day: "vendredi" is 20 March, and
  // "lundi" is 23 March, not the 16th. A range of days keeps its first day, so "3-5 juin" expects
  // 3 June. Parts of a month have fixed days: "début avril" is the 5th, "mi-mai" the 15th, "fin
  // mars" the 25th.
  QDate jour;
  // Plain ASCII, never null, since heureAttendue() dereferences it. A range keeps its first hour,
  // and a delay is added to the clock: "dans deux heures" gives 12:00. A text can get an hour
  // without writing one: "congés du 6 au 10 avril" expects 9:00, "déj" 12:30 and "asap" 10:28.
  const char *heure;
  // Minutes. A range of hours gives its span, 9h-10h30 being 90. Ranges of days count both ends at
  // 1440 minutes a day: 3 to 5 June is 3 x 1440 = 4320, and 6 to 10 April is 5 x 1440 = 7200.
  // Without a written length the value depends on the words, for instance 90 for "réunion" and 60
  // for "rdv".
  int duree;
  // The exact label, accents and spacing included, because it is compared as a whole string. When
  // a text holds several clues, one wins: "relance facture fin mars" is billing, while "appeler le
  // client au sujet de la facture impayée" stays a phone contact.
  const char *type;
};

// The day expected of a task that names no day, hour or delay, such as "rappeler le client". As
// soon as the text gives an hour, the task falls on the clock's day instead: "envoyer le devis à
// 10h" expects 16 March.
const QDate Taches(2030, 1, 1);
// Both the clock's day and the answer for texts that give only an hour or a part of today. Other
// expected dates are written out in the tables, so moving this constant alone would break them.
const QDate Lundi(2026, 3, 16);

// The clock of every case: Monday 16 March 2026, 10:00:00.
const Cas kCas[] = {
    // Ranges of hours: the first hour, and the span as the duration.
    {"réunion vendredi 9h-10h30", {2026, 3, 20}, "9:00", 90, "Réunion"},
    {"conf call 15h-16h", Lundi, "15:00", 60, "Contact téléphonique"},
    {"démo produit jeudi 10h-11h", {2026, 3, 19}, "10:00", 60, "Rendez-vous / Entretien"},
    {"point téléphonique 16h-16h30", Lundi, "16:00", 30, "Contact téléphonique"},
    {"réunion mercredi de 14h à 16h", {2026, 3, 18}, "14:00", 120, "Réunion"},
    {"atelier 9h30 - 11h mardi", {2026, 3, 17}, "9:30", 90, "Divers"},
    {"réunion 14:00-15:30 salle A", Lundi, "14:00", 90, "Réunion"},
    // Hours written with a colon or spaced.
    {"rappeler le client 16:45", Lundi, "16:45", 15, "Contact téléphonique"},
    {"rdv 16 h 45 avec M. Blanc", Lundi, "16:45", 60, "Rendez-vous / Entretien"},
    {"RDV 20/03 à 8:30", {2026, 3, 20}, "8:30", 60, "Rendez-vous / Entretien"},
    {"appel fournisseur à 17 h", Lundi, "17:00", 15, "Contact téléphonique"},
    {"point 9:15 avec Paul", Lundi, "9:15", 30, "Divers"},
    // Durations, never hours.
    {"Entretien pendant 20 min lundi 10h", {2026, 3, 23}, "10:00", 20, "Rendez-vous / Entretien"},
    {"formation durée 2h15 le 14 mai", {2026, 5, 14}, "", 135, "Formation"},
    {"RDV le 2 avril à 14h pendant 1h30", {2026, 4, 2}, "14:00", 90, "Rendez-vous / Entretien"},
    {"réunion de bilan, durée 45 min, jeudi 11h", {2026, 3, 19}, "11:00", 45, "Réunion"},
    // Days written with figures, parts of months, ranges of days.
    {"RDV 12/05 15h", {2026, 5, 12}, "15:00", 60, "Rendez-vous / Entretien"},
    {"rdv 15/04 à 9h30 au cabinet", {2026, 4, 15}, "9:30", 60, "Rendez-vous / Entretien"},
    {"rdv 14h30 le 25/03", {2026, 3, 25}, "14:30", 60, "Rendez-vous / Entretien"},
    {"relancer mi-mai", {2026, 5, 15}, "", 30, "Contact téléphonique"},
    {"rdv début avril", {2026, 4, 5}, "", 60, "Rendez-vous / Entretien"},
    {"relance facture fin mars", {2026, 3, 25}, "", 15, "Facturation / Règlement"},
    {"Forum 3-5 juin", {2026, 6, 3}, "", 4320, "Evènement"},
    {"Forum emploi 3-5 juin à Nantes", {2026, 6, 3}, "", 4320, "Evènement"},
    {"salon du 12 au 14 mai", {2026, 5, 12}, "", 4320, "Evènement"},
    {"congés du 6 au 10 avril", {2026, 4, 6}, "9:00", 7200, "Congés"},
    {"réunion le 18 à 10h30", {2026, 3, 18}, "10:30", 90, "Réunion"},
    {"salon 12-14 mai 2027", {2027, 5, 12}, "", 4320, "Evènement"},
    {"rdv 5/6 à 10h", {2026, 6, 5}, "10:00", 60, "Rendez-vous / Entretien"},
    // Delays.
    {"point dans deux heures", Lundi, "12:00", 30, "Divers"},
    {"rappeler dans 1h", Lundi, "11:00", 15, "Contact téléphonique"},
    {"rappeler dans trois heures", Lundi, "13:00", 15, "Contact téléphonique"},
    {"rappeler dans une heure", Lundi, "11:00", 15, "Contact téléphonique"},
    {"réunion d'équipe dans 3 jours à 9h", {2026, 3, 19}, "9:00", 90, "Réunion"},
    // A weekday, then an hour, then what may follow it.
    {"réunion jeudi 14h30 salle B", {2026, 3, 19}, "14:30", 90, "Réunion"},
    {"visite lundi 8h30 à Lyon", {2026, 3, 23}, "8:30", 30, "Rendez-vous / Entretien"},
    {"rdv mardi 9h au siège", {2026, 3, 17}, "9:00", 60, "Rendez-vous / Entretien"},
    {"rdv vendredi 11h15 chez Durand", {2026, 3, 20}, "11:15", 60, "Rendez-vous / Entretien"},
    {"atelier mercredi 14h30 salle 3", {2026, 3, 18}, "14:30", 30, "Divers"},
    {"rdv lundi 10h au bureau", {2026, 3, 23}, "10:00", 60, "Rendez-vous / Entretien"},
    {"réunion samedi 9h45 agence", {2026, 3, 21}, "9:45", 90, "Réunion"},
    {"rdv jeudi 16 h 30 cabinet", {2026, 3, 19}, "16:30", 60, "Rendez-vous / Entretien"},
    {"rdv jeudi 3 personnes", {2026, 3, 19}, "", 60, "Rendez-vous / Entretien"},
    {"rdv lundi 23 à 9h", {2026, 3, 23}, "9:00", 60, "Rendez-vous / Entretien"},
    {"déjeuner midi 12 participants", Lundi, "12:00", 60, "Divers"},
    {"rdv le 15h30 salle B", Lundi, "15:30", 60, "Rendez-vous / Entretien"},
    // Rules kept as they are.
    {"appeler Mme Roche demain 11h", {2026, 3, 17}, "11:00", 15, "Contact téléphonique"},
    {"envoyer devis lundi", {2026, 3, 23}, "", 15, "Bon de commande / Devis"},
    {"rappeler le client", Taches, "", 15, "Contact téléphonique"},
};

// Texts by the class of what was read wrong in them (relative phrases, abbreviations and
// casual forms, the undated-task rule, durations, typos), on the same clock; the held-out
// ones ("réserve") were written with the others and never tuned on.
struct CasClasse {
  // Only groups the printed figures. Cases of one class need not be adjacent, since the counts are
  // gathered by name in a map; a misspelt name would simply open a new class.
  const char *classe;
  // Decides which of the two counts a case enters. It grants no tolerance: held-out cases are
  // checked row by row like the others and weigh the same in the total.
  bool reserve;
  // Same shape as the plain table, so that analyser() and heureAttendue() serve both.
  Cas cas;
};

// Some idioms do not mean their literal number: "en huit" adds 7 days and "en quinze" 14 to the
// next such weekday, so "mardi en quinze" is 17 + 14 = 31 March. "dans huit jours" in words is 7
// days, the 23rd, but "sous 8 jours" in figures is 8, the 24th. A week number gives its Monday:
// the clock's day opens week 12, so week 22 starts 70 days later, on 25 May. Months keep the day
// number: "d'ici trois mois" is 16 June.
const CasClasse kClasses[] = {
    {"relatif",
     false,
     {"rappeler M. Petit mardi en quinze", {2026, 3, 31}, "", 15, "Contact téléphonique"}},
    {"relatif",
     false,
     {"relancer le devis sous huitaine", {2026, 3, 23}, "", 15, "Bon de commande / Devis"}},
    {"relatif", false, {"point budget fin du mois", {2026, 3, 25}, "", 30, "Divers"}},
    {"relatif", false, {"réunion d'équipe semaine 22", {2026, 5, 25}, "", 90, "Réunion"}},
    {"relatif", false, {"envoyer le contrat d'ici deux semaines", {2026, 3, 30}, "", 30, "Divers"}},
    {"relatif", false, {"salon le dernier vendredi de mai", {2026, 5, 29}, "", 30, "Evènement"}},
    {"relatif", false, {"forum les 12 et 13 juin", {2026, 6, 12}, "", 2880, "Evènement"}},
    {"relatif",
     false,
     {"relancer Mme Durand début juillet", {2026, 7, 5}, "", 30, "Contact téléphonique"}},
    {"relatif",
     false,
     {"rdv jeudi en huit 14h", {2026, 3, 26}, "14:00", 60, "Rendez-vous / Entretien"}},
    {"relatif",
     false,
     {"appeler le fournisseur d'ici vendredi", {2026, 3, 20}, "", 15, "Contact téléphonique"}},
    {"relatif", false, {"bilan fin de semaine", {2026, 3, 20}, "", 30, "Divers"}},
    {"relatif", true, {"rappeler lundi en huit", {2026, 3, 30}, "", 15, "Contact téléphonique"}},
    {"relatif",
     true,
     {"relancer la facture sous quinzaine", {2026, 3, 30}, "", 15, "Facturation / Règlement"}},
    {"relatif", true, {"comité de direction semaine 14", {2026, 3, 30}, "", 30, "Divers"}},
    {"relatif", true, {"livraison fin du mois prochain", {2026, 4, 25}, "", 30, "Livraison"}},
    {"relatif",
     true,
     {"rdv le premier mardi d'avril à 9h", {2026, 4, 7}, "9:00", 60, "Rendez-vous / Entretien"}},
    {"relatif", true, {"point avec Paul les 2 et 3 avril", {2026, 4, 2}, "", 2880, "Divers"}},

    {"abrégé", false, {"rdv mer. matin", {2026, 3, 18}, "9:30", 60, "Rendez-vous / Entretien"}},
    {"abrégé", false, {"appel client sam 9h", {2026, 3, 21}, "9:00", 15, "Contact téléphonique"}},
    {"abrégé", false, {"passer au cabinet cet aprem", Lundi, "14:00", 30, "Divers"}},
    {"abrégé", false, {"déj avec M. Roux jeudi", {2026, 3, 19}, "12:30", 60, "Divers"}},
    {"abrégé",
     false,
     {"R.D.V chez Dupont lun 10h", {2026, 3, 23}, "10:00", 60, "Rendez-vous / Entretien"}},
    {"abrégé",
     false,
     {"tél Mme Blanc ven. 11h30", {2026, 3, 20}, "11:30", 15, "Contact téléphonique"}},
    {"abrégé",
     false,
     {"visio avec le candidat jeu 16h", {2026, 3, 19}, "16:00", 60, "Rendez-vous / Entretien"}},
    // Cut after four letters or more, with or without its hour's "à".
    {"abrégé",
     false,
     {"RDV chez Dupont vend. à 14h", {2026, 3, 20}, "14:00", 60, "Rendez-vous / Entretien"}},
    {"abrégé",
     false,
     {"RDV chez Dupont merc. 14h", {2026, 3, 18}, "14:00", 60, "Rendez-vous / Entretien"}},
    {"abrégé", false, {"rdv ce soir", Lundi, "17:00", 60, "Rendez-vous / Entretien"}},
    {"abrégé", true, {"rdv mar. aprem", {2026, 3, 17}, "14:00", 60, "Rendez-vous / Entretien"}},
    {"abrégé",
     true,
     {"tél fournisseur dim 10h", {2026, 3, 22}, "10:00", 15, "Contact téléphonique"}},
    {"abrégé", true, {"déj équipe ven", {2026, 3, 20}, "12:30", 60, "Divers"}},
    {"abrégé",
     true,
     {"visio client lundi 9h30", {2026, 3, 23}, "9:30", 60, "Rendez-vous / Entretien"}},
    {"abrégé",
     true,
     {"R.D.V. banque jeu. matin", {2026, 3, 19}, "9:30", 60, "Rendez-vous / Entretien"}},

    {"non datée", false, {"planifier l'audit vers 15h", Lundi, "15:00", 30, "Divers"}},
    {"non datée", false, {"négocier le contrat ce soir", Lundi, "17:00", 30, "Divers"}},
    {"non datée", false, {"planifier l'audit qualité", Taches, "", 30, "Divers"}},
    {"non datée", false, {"vérifier les stocks", Taches, "", 30, "Divers"}},
    {"non datée", false, {"envoyer le devis à 10h", Lundi, "10:00", 15, "Bon de commande / Devis"}},
    {"non datée",
     false,
     {"appeler M. Martin vers 10h", Lundi, "10:00", 15, "Contact téléphonique"}},
    {"non datée", false, {"étudier le dossier ce matin", Lundi, "9:30", 30, "Divers"}},
    {"non datée", true, {"photocopier les contrats", Taches, "", 30, "Divers"}},
    {"non datée", true, {"copier le dossier ce soir", Lundi, "17:00", 30, "Divers"}},
    {"non datée",
     true,
     {"vérifier la facture à 10h", Lundi, "10:00", 15, "Facturation / Règlement"}},
    {"non datée", true, {"modifier le planning cet après-midi", Lundi, "14:00", 30, "Divers"}},

    {"durée", false, {"réunion de 9h à 11h", Lundi, "9:00", 120, "Réunion"}},
    {"durée", false, {"audit fournisseur jeudi compter 3h", {2026, 3, 19}, "", 180, "Divers"}},
    {"durée", false, {"réunion 1h30 mardi", {2026, 3, 17}, "", 90, "Réunion"}},
    {"durée", false, {"appel Mme Roux 17h", Lundi, "17:00", 15, "Contact téléphonique"}},
    {"durée",
     false,
     {"entretien candidat 45 min jeudi 14h",
      {2026, 3, 19},
      "14:00",
      45,
      "Rendez-vous / Entretien"}},
    {"durée",
     false,
     {"point téléphonique 20 min demain 11h", {2026, 3, 17}, "11:00", 20, "Contact téléphonique"}},
    {"durée", false, {"rdv M. Blanc 16h", Lundi, "16:00", 60, "Rendez-vous / Entretien"}},
    {"durée", true, {"réunion de 14h à 15h30 vendredi", {2026, 3, 20}, "14:00", 90, "Réunion"}},
    {"durée",
     true,
     {"visite chantier prévoir 2h jeudi", {2026, 3, 19}, "", 120, "Rendez-vous / Entretien"}},
    {"durée", true, {"atelier 1h15 lundi", {2026, 3, 23}, "", 75, "Divers"}},
    {"durée", true, {"appel Mme Petit 9h30", Lundi, "9:30", 15, "Contact téléphonique"}},

    {"faute", false, {"rapeller M. Durand demain", {2026, 3, 17}, "", 15, "Contact téléphonique"}},
    {"faute", false, {"relancr le client jeudi", {2026, 3, 19}, "", 30, "Contact téléphonique"}},
    {"faute",
     false,
     {"entretient avec Mme Leroy mardi 10h",
      {2026, 3, 17},
      "10:00",
      30,
      "Rendez-vous / Entretien"}},
    {"faute", false, {"REUNION CLIENT VENDREDI 14H", {2026, 3, 20}, "14:00", 90, "Réunion"}},
    {"faute", false, {"rdv mecredi 11h", {2026, 3, 18}, "11:00", 60, "Rendez-vous / Entretien"}},
    {"faute", false, {"reunion equipe jeudi a 9h", {2026, 3, 19}, "9:00", 90, "Réunion"}},
    {"faute",
     false,
     {"apeller le fournisseur demian", {2026, 3, 17}, "", 15, "Contact téléphonique"}},
    {"faute", true, {"rapeler Mme Roux vendredi", {2026, 3, 20}, "", 15, "Contact téléphonique"}},
    {"faute",
     true,
     {"RDV DEMAIN 10H30 CHEZ DUPONT", {2026, 3, 17}, "10:30", 60, "Rendez-vous / Entretien"}},
    {"faute", true, {"renuion de service mardi 14h", {2026, 3, 17}, "14:00", 90, "Réunion"}},
    {"faute",
     true,
     {"appeller M. Garnier semaine prochaine", {2026, 3, 23}, "", 15, "Contact téléphonique"}},
    // Held out too, written once the reading was built and scored on their first run.
    {"relatif",
     true,
     {"relancer M. Girard vendredi en huit", {2026, 3, 27}, "", 30, "Contact téléphonique"}},
    {"relatif", true, {"rappel client sous 8 jours", {2026, 3, 24}, "", 15, "Divers"}},
    {"relatif",
     true,
     {"réunion de service fin de semaine à 14h", {2026, 3, 20}, "14:00", 90, "Réunion"}},
    {"relatif", true, {"rdv dentiste sem 13", {2026, 3, 23}, "", 60, "Rendez-vous / Entretien"}},
    {"relatif",
     true,
     {"envoyer la proposition d'ici 3 jours", {2026, 3, 19}, "", 30, "Bon de commande / Devis"}},
    {"relatif",
     true,
     {"contacter le client le dernier lundi du mois d'avril",
      {2026, 4, 27},
      "",
      15,
      "Contact téléphonique"}},
    {"relatif", true, {"salon les 5 et 6 mai à Lyon", {2026, 5, 5}, "", 2880, "Evènement"}},
    {"relatif",
     true,
     {"relancer fournisseur début du mois prochain", {2026, 4, 5}, "", 30, "Contact téléphonique"}},
    {"abrégé", true, {"point équipe jeu. 9h", {2026, 3, 19}, "9:00", 30, "Divers"}},
    {"abrégé", true, {"appel ven aprem", {2026, 3, 20}, "14:00", 15, "Contact téléphonique"}},
    {"abrégé", true, {"visio RH mar 11h", {2026, 3, 17}, "11:00", 60, "Rendez-vous / Entretien"}},
    {"abrégé", true, {"déj client mer midi", {2026, 3, 18}, "12:00", 60, "Divers"}},
    {"non datée",
     true,
     {"vérifier le devis vers 16h", Lundi, "16:00", 15, "Bon de commande / Devis"}},
    {"non datée", true, {"modifier le contrat", Taches, "", 30, "Divers"}},
    {"durée", true, {"formation sécurité prévoir 1h30 mardi", {2026, 3, 17}, "", 90, "Formation"}},
    {"durée",
     true,
     {"entretien 30 minutes lundi 16h", {2026, 3, 23}, "16:00", 30, "Rendez-vous / Entretien"}},
    {"faute", true, {"rapeler le cabinet lundi", {2026, 3, 23}, "", 15, "Contact téléphonique"}},
    {"faute", true, {"reunoin commerciale mercredi 15h", {2026, 3, 18}, "15:00", 90, "Réunion"}},
    {"faute",
     true,
     {"RAPPELER MME DUVAL JEUDI 10H", {2026, 3, 19}, "10:00", 15, "Contact téléphonique"}},

    // Delays with their count in words ("quinze jours" is two weeks), months counted on the
    // calendar.
    {"délai en mots",
     false,
     {"rappeler M. Dubois dans quinze jours", {2026, 3, 30}, "", 15, "Contact téléphonique"}},
    {"délai en mots",
     false,
     {"relancer le client d'ici trois mois", {2026, 6, 16}, "", 30, "Contact téléphonique"}},
    {"délai en mots",
     false,
     {"envoyer le contrat dans huit jours", {2026, 3, 23}, "", 30, "Divers"}},
    {"délai en mots", false, {"bilan de mission dans six mois", {2026, 9, 16}, "", 30, "Divers"}},
    {"délai en mots", false, {"point avec Paul dans dix jours", {2026, 3, 26}, "", 30, "Divers"}},
    {"délai en mots",
     true,
     {"relancer la candidature dans quatre semaines",
      {2026, 4, 13},
      "",
      30,
      "Contact téléphonique"}},
    {"délai en mots", true, {"revoir le contrat d'ici un mois", {2026, 4, 16}, "", 30, "Divers"}},
    {"délai en mots", true, {"audit qualité dans 2 mois", {2026, 5, 16}, "", 30, "Divers"}},
    // A range of hours said with "entre ... et ...".
    {"entre", false, {"réunion entre 14h et 16h", Lundi, "14:00", 120, "Réunion"}},
    {"entre",
     false,
     {"rdv jeudi entre 9h et 10h30", {2026, 3, 19}, "9:00", 90, "Rendez-vous / Entretien"}},
    {"entre",
     true,
     {"visio client entre 15 h et 17 h", Lundi, "15:00", 120, "Rendez-vous / Entretien"}},
    // As soon as possible, this evening: today, soon or this evening.
    {"au plus vite",
     false,
     {"rappeler Mme Leroy asap", Lundi, "10:28", 15, "Contact téléphonique"}},
    {"au plus vite",
     false,
     {"envoyer le devis au plus vite", Lundi, "10:28", 15, "Bon de commande / Devis"}},
    {"au plus vite", false, {"passer à l'agence ce soir", Lundi, "17:00", 30, "Divers"}},
    {"au plus vite", true, {"répondre au candidat dès que possible", Lundi, "10:28", 30, "Divers"}},
    {"au plus vite",
     true,
     {"relire le rapport à tête reposée ce soir", Lundi, "17:00", 30, "Divers"}},
    // A call in everyday words; "dans une heure" says when, not how long.
    {"appel",
     false,
     {"passer un coup de fil à M. Garnier demain", {2026, 3, 17}, "", 15, "Contact téléphonique"}},
    {"appel",
     false,
     {"coup de fil fournisseur jeudi 11h", {2026, 3, 19}, "11:00", 15, "Contact téléphonique"}},
    {"appel", false, {"réunion dans une heure", Lundi, "11:00", 90, "Réunion"}},
    {"appel",
     false,
     {"rdv avec le candidat dans une heure", Lundi, "11:00", 60, "Rendez-vous / Entretien"}},
    {"appel", true, {"point d'équipe dans une heure", Lundi, "11:00", 30, "Divers"}},
    {"appel",
     true,
     {"point téléphonique dans une heure", Lundi, "11:00", 15, "Contact téléphonique"}},
    {"appel",
     true,
     {"visio avec M. Roy dans 1 heure", Lundi, "11:00", 60, "Rendez-vous / Entretien"}},
    {"appel",
     true,
     {"rappeler le client dans une demi-heure", Lundi, "10:30", 15, "Contact téléphonique"}},
    {"appel",
     true,
     {"rdv dans une heure à l'agence de Lyon", Lundi, "11:00", 60, "Rendez-vous / Entretien"}},
    {"appel",
     true,
     {"donner un coup de fil au cabinet lundi", {2026, 3, 23}, "", 15, "Contact téléphonique"}},
};

// Texts written for the forms of hours, parts of the day, days, lengths, moved appointments
// and types that the earlier tables hold none of, on the same clock. The held-out ones
// ("réserve") were written once the reading was built and scored on their first run.
const CasClasse kFormes[] = {
    {"heure",
     false,
     {"rappeler Mme Caron jeudi à 11h et quart",
      {2026, 3, 19},
      "11:15",
      15,
      "Contact téléphonique"}},
    {"heure",
     false,
     {"point téléphonique vendredi 9 heures et demie",
      {2026, 3, 20},
      "9:30",
      15,
      "Contact téléphonique"}},
    {"heure",
     false,
     {"visite du dépôt mardi à 8h moins le quart",
      {2026, 3, 17},
      "7:45",
      30,
      "Rendez-vous / Entretien"}},
    {"heure",
     false,
     {"rdv chez le notaire à 14.30 mercredi",
      {2026, 3, 18},
      "14:30",
      60,
      "Rendez-vous / Entretien"}},
    {"heure",
     false,
     {"réunion fournisseurs demain vers 9.15", {2026, 3, 17}, "9:15", 90, "Réunion"}},
    {"heure",
     false,
     {"appeler le transporteur demain à 5h du matin",
      {2026, 3, 17},
      "5:00",
      15,
      "Contact téléphonique"}},
    {"heure",
     false,
     {"rdv client jeudi midi et demi", {2026, 3, 19}, "12:30", 60, "Rendez-vous / Entretien"}},
    {"heure",
     false,
     {"dîner d'affaires vendredi à 8h du soir", {2026, 3, 20}, "20:00", 90, "Divers"}},
    {"partie du jour",
     false,
     {"rdv banque mercredi en matinée", {2026, 3, 18}, "9:30", 60, "Rendez-vous / Entretien"}},
    {"partie du jour",
     false,
     {"appeler le comptable en fin de matinée", Lundi, "11:30", 15, "Contact téléphonique"}},
    {"partie du jour",
     false,
     {"point avec l'équipe vendredi en début d'après-midi", {2026, 3, 20}, "14:00", 30, "Divers"}},
    {"partie du jour",
     false,
     {"visio partenaire jeudi en fin d'après-midi",
      {2026, 3, 19},
      "17:00",
      60,
      "Rendez-vous / Entretien"}},
    {"partie du jour",
     false,
     {"passer à la poste demain en milieu de matinée", {2026, 3, 17}, "10:30", 30, "Divers"}},
    {"partie du jour",
     false,
     {"réunion de chantier mardi en début de matinée", {2026, 3, 17}, "9:00", 90, "Réunion"}},
    {"jour",
     false,
     {"relancer le devis le surlendemain", {2026, 3, 18}, "", 15, "Bon de commande / Devis"}},
    {"jour",
     false,
     {"entretien candidat J+3 à 10h", {2026, 3, 19}, "10:00", 30, "Rendez-vous / Entretien"}},
    {"jour", false, {"livraison prévue à J+10", {2026, 3, 26}, "", 30, "Livraison"}},
    {"jour",
     false,
     {"rappeler le prospect dans 48h", {2026, 3, 18}, "10:00", 15, "Contact téléphonique"}},
    {"jour",
     false,
     {"confirmer la commande sous 72 heures", {2026, 3, 19}, "", 15, "Bon de commande / Devis"}},
    {"jour", false, {"préparer le dossier la veille du 9 avril", {2026, 4, 8}, "", 30, "Divers"}},
    {"jour",
     false,
     {"rdv la semaine prochaine mardi 15h", {2026, 3, 24}, "15:00", 60, "Rendez-vous / Entretien"}},
    {"jour",
     false,
     {"réunion commerciale jeudi de la semaine prochaine", {2026, 3, 26}, "", 90, "Réunion"}},
    {"jour",
     false,
     {"appeler M. Noël le lendemain du 30 mars", {2026, 3, 31}, "", 15, "Contact téléphonique"}},
    {"durée",
     false,
     {"formation Excel pendant deux jours le 20 avril", {2026, 4, 20}, "", 2880, "Formation"}},
    {"durée", false, {"audit interne, durée estimée 3h, mardi", {2026, 3, 17}, "", 180, "Divers"}},
    {"durée", false, {"atelier RH jeudi 14h (2h)", {2026, 3, 19}, "14:00", 120, "Divers"}},
    {"durée",
     false,
     {"inventaire du stock samedi, temps estimé 4h", {2026, 3, 21}, "", 240, "Divers"}},
    {"durée",
     false,
     {"bilan de compétences mardi 10h (durée 1h30)", {2026, 3, 17}, "10:00", 90, "Divers"}},
    {"durée",
     false,
     {"séminaire à Annecy pendant 3 jours à partir du 8 avril",
      {2026, 4, 8},
      "",
      4320,
      "Evènement"}},
    {"déplacé",
     false,
     {"rdv avec Mme Hardy déplacé du 18 au 20 mars",
      {2026, 3, 20},
      "",
      60,
      "Rendez-vous / Entretien"}},
    {"déplacé",
     false,
     {"réunion de lancement reportée du 2 avril au 9 avril à 10h",
      {2026, 4, 9},
      "10:00",
      90,
      "Réunion"}},
    {"déplacé",
     false,
     {"visio décalée du jeudi au vendredi 16h",
      {2026, 3, 20},
      "16:00",
      60,
      "Rendez-vous / Entretien"}},
    {"type",
     false,
     {"rappel par SMS au candidat demain 9h", {2026, 3, 17}, "9:00", 15, "Contact SMS"}},
    {"type",
     false,
     {"envoyer un texto de confirmation à M. Faure jeudi", {2026, 3, 19}, "", 15, "Contact SMS"}},
    {"type",
     false,
     {"appeler le client au sujet de la facture impayée", Taches, "", 15, "Contact téléphonique"}},
    {"type",
     false,
     {"téléphoner à l'agence concernant la livraison jeudi",
      {2026, 3, 19},
      "",
      15,
      "Contact téléphonique"}},
    {"type",
     false,
     {"répondre par mail au client sur sa facture vendredi",
      {2026, 3, 20},
      "",
      15,
      "Contact E-mail"}},
    {"non datée", false, {"organiser la formation des nouveaux", Taches, "", 180, "Formation"}},
    {"non datée",
     false,
     {"commander des cartouches d'encre", Taches, "", 15, "Bon de commande / Devis"}},
    {"non datée", false, {"préparer la présentation client", Taches, "", 30, "Divers"}},
    {"non datée", false, {"finaliser le planning des astreintes", Taches, "", 30, "Divers"}},
    {"non datée", false, {"signer les contrats des intérimaires", Taches, "", 30, "Divers"}},
    {"non datée", false, {"remplir le dossier de subvention", Taches, "", 30, "Divers"}},
    {"non datée", false, {"relire le mémoire technique", Taches, "", 30, "Divers"}},
    {"heure",
     true,
     {"rappeler Mme Lenoir mercredi vers 10 heures et quart",
      {2026, 3, 18},
      "10:15",
      15,
      "Contact téléphonique"}},
    {"heure",
     true,
     {"rdv expert-comptable jeudi 17.45", {2026, 3, 19}, "17:45", 60, "Rendez-vous / Entretien"}},
    {"heure",
     true,
     {"conférence téléphonique vendredi à 7h du matin",
      {2026, 3, 20},
      "7:00",
      15,
      "Contact téléphonique"}},
    {"heure",
     true,
     {"déjeuner avec le DRH mardi midi et quart", {2026, 3, 17}, "12:15", 60, "Divers"}},
    {"partie du jour",
     true,
     {"visite de l'entrepôt demain en fin de matinée",
      {2026, 3, 17},
      "11:30",
      30,
      "Rendez-vous / Entretien"}},
    {"partie du jour",
     true,
     {"appeler l'avocat mercredi en milieu d'après-midi",
      {2026, 3, 18},
      "15:30",
      15,
      "Contact téléphonique"}},
    {"jour", true, {"relancer le prospect à J+5", {2026, 3, 21}, "", 30, "Contact téléphonique"}},
    {"jour",
     true,
     {"envoyer le compte rendu l'avant-veille du 10 avril", {2026, 4, 8}, "", 30, "Divers"}},
    {"jour",
     true,
     {"point projet lundi de la semaine prochaine à 11h", {2026, 3, 23}, "11:00", 30, "Divers"}},
    {"déplacé",
     true,
     {"réunion du CSE reportée du mardi 24 au jeudi 26 mars", {2026, 3, 26}, "", 90, "Réunion"}},
    {"durée",
     true,
     {"formation sécurité (3 jours) à partir du 13 avril", {2026, 4, 13}, "", 4320, "Formation"}},
    {"durée",
     true,
     {"entretien de recrutement mercredi 14h, durée prévue 1h15",
      {2026, 3, 18},
      "14:00",
      75,
      "Rendez-vous / Entretien"}},
    {"type",
     true,
     {"envoyer un SMS de rappel au candidat mardi", {2026, 3, 17}, "", 15, "Contact SMS"}},
    {"déplacé",
     false,
     {"rdv du 18 mars avec M. Petit déplacé au 25 mars",
      {2026, 3, 25},
      "",
      60,
      "Rendez-vous / Entretien"}},
    {"jour", false, {"livraison prévue sous 10 jours ouvrés", {2026, 3, 30}, "", 30, "Livraison"}},
    {"jour",
     false,
     {"relancer le fournisseur dans 5 jours ouvrables",
      {2026, 3, 23},
      "",
      30,
      "Contact téléphonique"}},
    {"type",
     true,
     {"téléphoner au client concernant le devis de mars", Taches, "", 15, "Contact téléphonique"}},
    {"non datée", true, {"mettre à jour le fichier clients", Taches, "", 30, "Divers"}},
    {"non datée",
     true,
     {"classer les factures fournisseurs", Taches, "", 15, "Facturation / Règlement"}},
};

// What a case's analysis answers, field by field.
struct Reponse {
  // The order of these four fields must match the brace list in analyser(), which fills them by
  // position.
  QDate jour;
  // Held as a time, not as text, so that "9:00" and "09:00" would compare equal once read.
  QTime heure;
  // In minutes, like Cas::duree, so the two compare without conversion.
  int duree;
  QString type;
};

// Runs the four analyses separately on the same text; none receives the result of another. Day and
// hour come back as text and go through LireDate() and LireHeure(), so the tests compare values
// and not a written format. The answers depend on the fixed clock, hence this must be called after
// init().
Reponse analyser(const Cas &c) {
  // The tables hold accented literals. Decoded as Latin-1, "réunion" would no longer be the word
  // the analysis looks for.
  const QString t = QString::fromUtf8(c.texte);
  return {LireDate(AnalyserDate(t)), LireHeure(AnalyserHeure(t)), AnalyserDuree(t),
          DeterminerTypeAction(t)};
}

// A text without an hour is answered with the current time, which init() fixes at 10:00; the
// literal here must change with that clock. It still reveals wrong readings: "rdv jeudi 3
// personnes" has an empty hour, so taking the 3 for 3:00 would fail against 10:00.
QTime heureAttendue(const Cas &c) {
  // Tests the first character: for "" it is the terminating zero, so the clock's time is chosen. A
  // written hour passes through the same LireHeure() as the analysed one.
  return *c.heure ? LireHeure(QString::fromLatin1(c.heure)) : QTime(10, 0);
}

// Prints the figures of a table by class, on the tuned texts and on the held-out ones, and
// the texts read wrong with what was read; answers the texts right.
int noterClasses(const CasClasse *cas, qsizetype n) {
  // Two maps with the same keys, one for the tuned cases and one for the held-out ones. A pair
  // created by operator[] starts at 0/0, so no class has to be registered first.
  QMap<QString, std::pair<int, int>> reglage, reserve;  // texts right, texts
  int justes = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const CasClasse &k = cas[i];
    const Reponse r = analyser(k.cas);
    // All or nothing: a text with the right day, hour and type but 60 minutes instead of 90 counts
    // as wrong.
    const bool juste = r.jour == k.cas.jour && r.heure == heureAttendue(k.cas) &&
                       r.duree == k.cas.duree && r.type == QString::fromUtf8(k.cas.type);
    // Both branches are lvalues of the same type, so the index applies to the chosen map itself.
    // The reference matters: with a copy, the increments below would be lost.
    auto &compte = (k.reserve ? reserve : reglage)[QString::fromUtf8(k.classe)];
    // A bool adds 1 or 0, so first counts the right texts while second counts them all.
    compte.first += juste;
    ++compte.second;
    justes += juste;
    // The five values go to one arg() call, which fills the markers in a single pass, so a percent
    // sign in a text cannot be taken for a later marker. That overload accepts strings only, hence
    // the conversion of the duration.
    if (!juste)
      qInfo().noquote() << QStringLiteral("faux : %1 → %2 %3 %4 %5")
                               .arg(QString::fromUtf8(k.cas.texte), r.jour.toString(Qt::ISODate),
                                    r.heure.toString(), QString::number(r.duree), r.type);
  }
  // Keys come out sorted, so the report has a stable order whatever the order of the table.
  QStringList classes = reglage.keys();
  // Appends the classes that exist only among the held-out cases, which the tuned keys would miss.
  // In kFormes each class has at least one tuned case, so nothing is appended there.
  for (const QString &c : reserve.keys())
    if (!classes.contains(c)) classes << c;
  // value() answers a 0/0 pair for a class missing from one map, and does not insert it as
  // operator[] would.
  for (const QString &c : classes)
    qInfo().noquote() << QStringLiteral("%1 : réglage %2/%3, réserve %4/%5")
                             .arg(c)
                             .arg(reglage.value(c).first)
                             .arg(reglage.value(c).second)
                             .arg(reserve.value(c).first)
                             .arg(reserve.value(c).second);
  qInfo().noquote() << QStringLiteral("textes justes : %1/%2").arg(justes).arg(n);
  // The caller sets the floor; this function only counts and prints.
  return justes;
}

}  // namespace

// Two kinds of tests share the tables. The row tests check each text field by field and stop at
// its first wrong field. The score tests run a whole table in one go, print figures that stay
// visible when all is well, and fail below a floor. A new case therefore enters both, and its
// floor has to be raised by hand.
class TstTextesActions : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> env;

 private slots:
  // Called before each data row, so every text is read in an environment of its own and not in one
  // shared by the whole table.
  void init() {
    env = std::make_unique<Support::Environnement>();
    DefinirEtatEcrans({});
    // Set again for each row. Both the expected days and the 10:00 in heureAttendue() rely on this
    // exact instant.
    Horloge::fixer(QDateTime(Lundi, QTime(10, 0)));
  }
  // Destroys the environment before the next init(). Without it, make_unique would build the new
  // one while the old one is still alive, since the assignment releases the old object only
  // afterwards.
  void cleanup() { env.reset(); }

  void textes_data() {
    // The column carries only the index of the case, an int that QtTest can store without a
    // metatype declaration for Cas.
    QTest::addColumn<int>("cas");
    // The row is named after its text, so a failure shows the sentence concerned and a single one
    // can be run by name.
    for (int k = 0; k < int(std::size(kCas)); ++k) QTest::newRow(kCas[k].texte) << k;
  }
  void textes() {
    QFETCH(int, cas);
    // A reference into a constant table with static lifetime, so nothing is copied and it stays
    // valid throughout the row.
    const Cas &c = kCas[cas];
    const Reponse r = analyser(c);
    // QCOMPARE leaves the function on a mismatch: a wrong day hides whatever is wrong in the hour,
    // duration or type of the same text. The score tests evaluate all four fields.
    QCOMPARE(r.jour, c.jour);
    QCOMPARE(r.heure, heureAttendue(c));
    QCOMPARE(r.duree, c.duree);
    QCOMPARE(r.type, QString::fromUtf8(c.type));
  }

  // The whole table as one figure: the texts whose day, hour, duration and type are all
  // right, and the fields right.
  void score() {
    // Two measures, because one wrong field costs a whole text. A text with three right fields
    // adds 3 to the fields and nothing to the texts.
    int textesJustes = 0, champsJustes = 0;
    QStringList fautes;
    for (const Cas &c : kCas) {
      const Reponse r = analyser(c);
      // The same four comparisons as in textes(), stored instead of asserted so that the loop goes
      // on after a wrong field.
      const bool juste[] = {r.jour == c.jour, r.heure == heureAttendue(c), r.duree == c.duree,
                            r.type == QString::fromUtf8(c.type)};
      int n = 0;
      for (const bool j : juste) n += j;
      champsJustes += n;
      // 4 is the number of entries in juste. Adding a field to the comparison means changing it
      // here and in the printed total.
      if (n == 4)
        ++textesJustes;
      else
        fautes << QString::fromUtf8(c.texte);
    }
    // 49 texts at present, hence 196 fields.
    const int total = int(std::size(kCas));
    qInfo().noquote() << QStringLiteral("textes justes : %1/%2, champs justes : %3/%4")
                             .arg(textesJustes)
                             .arg(total)
                             .arg(champsJustes)
                             .arg(4 * total);
    // Printed on success as well; the line is then empty.
    qInfo().noquote() << fautes.join(QStringLiteral(" ; "));
    // Texts read right when the table was last changed: a change that loses one fails here.
    QVERIFY2(textesJustes >= 49, qPrintable(fautes.join(QStringLiteral(" ; "))));
  }

  // The texts by class, each one as the writer means it.
  void classes_data() {
    QTest::addColumn<int>("cas");
    // The index points into kClasses, and classes() must look it up in that same table. The class
    // and the held-out mark play no part in these rows.
    for (int k = 0; k < int(std::size(kClasses)); ++k) QTest::newRow(kClasses[k].cas.texte) << k;
  }
  void classes() {
    QFETCH(int, cas);
    // Keeps only the inner case. Among these texts "dans une heure" tells when and not how long:
    // "réunion dans une heure" expects 11:00 with the usual 90 minutes of a meeting, not 60.
    const Cas &c = kClasses[cas].cas;
    const Reponse r = analyser(c);
    QCOMPARE(r.jour, c.jour);
    QCOMPARE(r.heure, heureAttendue(c));
    QCOMPARE(r.duree, c.duree);
    QCOMPARE(r.type, QString::fromUtf8(c.type));
  }

  // The figures by class, on the tuned texts and on the held-out ones.
  void scoreClasses() {
    // Counts by class, right texts first and total second, built up exactly as in noterClasses()
    // but without printing the texts read wrong.
    QMap<QString, std::pair<int, int>> reglage, reserve;  // texts right, texts
    int justes = 0;
    for (const CasClasse &k : kClasses) {
      const Reponse r = analyser(k.cas);
      // The four fields must agree together. There is no partial credit, unlike the field count in
      // score().
      const bool juste = r.jour == k.cas.jour && r.heure == heureAttendue(k.cas) &&
                         r.duree == k.cas.duree && r.type == QString::fromUtf8(k.cas.type);
      // Must be a reference, since it is the entry inside the map that is incremented.
      auto &compte = (k.reserve ? reserve : reglage)[QString::fromUtf8(k.classe)];
      compte.first += juste;
      ++compte.second;
      justes += juste;
    }
    // Walks the tuned classes and looks up the held-out figures with value(), which gives 0/0 when
    // there are none. A class made only of held-out cases would get no line of its own, though its
    // texts still count in the total. Each class of kClasses has a tuned case today.
    for (auto it = reglage.cbegin(); it != reglage.cend(); ++it)
      qInfo().noquote() << QStringLiteral("%1 : réglage %2/%3, réserve %4/%5")
                               .arg(it.key())
                               .arg(it.value().first)
                               .arg(it.value().second)
                               .arg(reserve.value(it.key()).first)
                               .arg(reserve.value(it.key()).second);
    qInfo().noquote()
        << QStringLiteral("textes justes : %1/%2").arg(justes).arg(std::size(kClasses));
    // Texts read right when the table was last changed: a change that loses one fails here.
    QVERIFY2(justes >= 108, qPrintable(QString::number(justes)));
  }

  // The forms of hours, parts of the day, days, lengths, moved appointments and types, each
  // one as the writer means it.
  void formes_data() {
    QTest::addColumn<int>("cas");
    // Examples of the rules in this table: "8h moins le quart" is 7:45 and "8h du soir" 20:00. The
    // morning has fixed points: 9:00 at its start, 9:30 for "en matinée", 10:30 in the middle,
    // 11:30 at its end. "dans 48h" moves two days and keeps the clock's time, giving 18 March at
    // 10:00.
    for (int k = 0; k < int(std::size(kFormes)); ++k) QTest::newRow(kFormes[k].cas.texte) << k;
  }
  void formes() {
    QFETCH(int, cas);
    // A moved appointment takes its new day and is not a range: "déplacé du 18 au 20 mars" expects
    // the 20th with 60 minutes, not three days from the 18th. Working days skip the weekend: five
    // from Monday the 16th are 17, 18, 19, 20 and 23, so "dans 5 jours ouvrables" gives the 23rd,
    // Saturday not being counted.
    const Cas &c = kFormes[cas].cas;
    const Reponse r = analyser(c);
    QCOMPARE(r.jour, c.jour);
    QCOMPARE(r.heure, heureAttendue(c));
    QCOMPARE(r.duree, c.duree);
    QCOMPARE(r.type, QString::fromUtf8(c.type));
  }
  void scoreFormes() {
    // The size is passed along because the array decays to a pointer in the call and loses its
    // length.
    const int justes = noterClasses(kFormes, std::size(kFormes));
    // Texts read right when the table was last changed: a change that loses one fails here.
    QVERIFY2(justes >= 63, qPrintable(QString::number(justes)));
  }

  // A weekday followed by any of the words that may come after it names that weekday: the
  // next one after today (today's weekday: a week ahead). Only a day number that falls on
  // that weekday ("vendredi 3" in March 2026 is 3 April) or a month would name another day.
  void jourDeSemaine_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QDate>("attendu");
    // Starts with Monday, like the clock's day, so that the index of a name is also its distance
    // in days from Lundi.
    static const char *const jours[] = {"lundi",    "mardi",  "mercredi", "jeudi",
                                        "vendredi", "samedi", "dimanche"};
    // Mixes hours in several spellings, parts of the day, places, and bare numbers such as "salle
    // 3" or "12 participants", which must not be taken for a day of the month.
    static const char *const suites[] = {"14h",
                                         "14h30",
                                         "14 h",
                                         "14 h 30",
                                         "14:30",
                                         "9h45 salle B",
                                         "à 10h",
                                         "10h au siège",
                                         "salle 3",
                                         "3 personnes",
                                         "12 participants",
                                         "matin",
                                         "après-midi",
                                         "midi",
                                         "18h30 chez Durand",
                                         "10h-11h",
                                         "9h30 - 11h",
                                         "à Lyon",
                                         "au bureau",
                                         "prochain à 9h"};
    for (int j = 0; j < 7; ++j) {
      // Index 0 is today's own weekday and jumps to 23 March. The others are simply added: jeudi
      // has index 3, so 16 + 3 = 19 March.
      const QDate attendu = Lundi.addDays(j == 0 ? 7 : j);
      // Seven weekdays with twenty endings make 140 pairs, and two are skipped: 3 April 2026 is a
      // Friday and 12 April a Sunday, so "vendredi 3" and "dimanche 12" name those dates. A change
      // of the clock's date would call for other exceptions.
      for (const char *suite : suites) {
        // Day numbers that do fall on the weekday name another day.
        if ((j == 4 && qstrcmp(suite, "3 personnes") == 0) ||
            (j == 6 && qstrcmp(suite, "12 participants") == 0))
          continue;
        // The weekday names are plain ASCII, but some endings have accents and need decoding as
        // UTF-8.
        const QString texte =
            QStringLiteral("rdv %1 %2").arg(QLatin1String(jours[j]), QString::fromUtf8(suite));
        // The byte array is a temporary; QtTest keeps its own copy of the row name, so the pointer
        // need not outlive this statement.
        QTest::newRow(texte.toUtf8().constData()) << texte << attendu;
      }
    }
  }
  void jourDeSemaine() {
    QFETCH(QString, texte);
    QFETCH(QDate, attendu);
    // Only the day is compared. The endings give various hours, and those are checked in the other
    // tables.
    QCOMPARE(LireDate(AnalyserDate(texte)), attendu);
  }

  // Crafted texts: every analysis stays linear in the text's length (a hang guard, not a
  // speed target: scripts/bench measures speed), and a text longer than any action is cut
  // with a line in the error log.
  void textesExtremes_data() {
    QTest::addColumn<QString>("texte");
    // 120,000 characters in which every word is a weekday, so each position is a possible start of
    // a date.
    QTest::newRow("jours") << QStringLiteral("lundi ").repeated(20000);
    QTest::newRow("chiffres") << QStringLiteral("1 ").repeated(60000);
    QTest::newRow("plages d'heures") << QStringLiteral("9h-10h30 ").repeated(20000);
    QTest::newRow("plages de jours") << QStringLiteral("3-5 juin ").repeated(20000);
    QTest::newRow("jours et mois") << QStringLiteral("12/05 ").repeated(30000);
    // No separator between repetitions: the text runs on as 16:4516:45, where each group of digits
    // touches the next.
    QTest::newRow("heures à deux-points") << QStringLiteral("16:45").repeated(30000);
    QTest::newRow("du au") << QStringLiteral("du 12 au ").repeated(20000);
    // One repeated sign with no word or space in it, the opposite of the rows built from readable
    // phrases.
    QTest::newRow("arobases") << QString(400000, QLatin1Char('@'));
    // The words people type: abbreviated days, typos of known words, relative days.
    QTest::newRow("jours abrégés") << QStringLiteral("mer. 9h ").repeated(20000);
    QTest::newRow("fautes") << QStringLiteral("rapeller mecredi demian ").repeated(10000);
    // Words of 24 letters made of a known verb repeated. They exercise the comparison with known
    // words on lengths beyond a typing error.
    QTest::newRow("mots longs") << QStringLiteral("rappelerrappelerrappeler ").repeated(10000);
    QTest::newRow("jours relatifs")
        << QStringLiteral("mardi en quinze sous huitaine semaine 22 ").repeated(6000);
    QTest::newRow("deux jours") << QStringLiteral("les 12 et 13 juin ").repeated(15000);
    QTest::newRow("tirets") << QString(300000, QLatin1Char('-'));
    // Hours with a dot, brackets, days counted from J, moved appointments, days around
    // another, parts of the day and the morning or evening after an hour.
    QTest::newRow("heures à point") << QStringLiteral("à 14.30 ").repeated(30000);
    // Brackets that never close. A search that ran to the end of the text from each of them would
    // take about 300,000 x 300,000 / 2 = 45 billion steps.
    QTest::newRow("parenthèses ouvertes") << QString(300000, QLatin1Char('('));
    QTest::newRow("durées entre parenthèses") << QStringLiteral("(2h) ").repeated(50000);
    QTest::newRow("J plus") << QStringLiteral("J+3 J + 4 ").repeated(20000);
    // A move with a start day and no destination, over and over: the phrase begins like a full one
    // but its end never comes.
    QTest::newRow("déplacés") << QStringLiteral("déplacé du 3 ").repeated(20000);
    QTest::newRow("veilles") << QStringLiteral("la veille du ").repeated(20000);
    QTest::newRow("quarts") << QStringLiteral("8h moins le quart du matin ").repeated(10000);
    QTest::newRow("matinées") << QStringLiteral("en fin de matinée ").repeated(15000);
    // Time expressions: hours in words, ranges joined by a sign, delays, lengths, week
    // numbers, days left open, subjects and remarks in brackets.
    QTest::newRow("heures en mots")
        << QStringLiteral("à onze heures moins dix vingt et une heures ").repeated(8000);
    // Joined ranges follow each other closely, so the end of one may look like the start of the
    // next.
    QTest::newRow("plages jointes") << QStringLiteral("15-16h 10h30/11h15 ").repeated(15000);
    QTest::newRow("plages entre") << QStringLiteral("entre 10 et 11h30 de ").repeated(15000);
    QTest::newRow("délais") << QStringLiteral("dans les 24h sous 3 jours ").repeated(12000);
    QTest::newRow("longueurs") << QStringLiteral("(45') 1,5 h 1h30 d'entretien ").repeated(10000);
    QTest::newRow("semaines") << QStringLiteral("S15 jeudi semaine n°16 ").repeated(12000);
    QTest::newRow("dates ouvertes") << QStringLiteral("date à définir ").repeated(20000);
    QTest::newRow("sujets et apartés") << QStringLiteral("mail sur (visio) ").repeated(20000);
    QTest::newRow("deux heures") << QStringLiteral("rdv 2 heures 14h ").repeated(15000);
  }
  void textesExtremes() {
    QFETCH(QString, texte);
    // Built before the first analysis so that the measure covers all of them.
    const Support::MesureRessources mesure;
    // Kept as text and checked after the time is taken, so the final conversion is not part of the
    // measure.
    const QString jour = AnalyserDate(texte);
    // The answer is not checked: for these texts what counts is that the call returns in time.
    AnalyserHeure(texte);
    // A length must never come out negative, even from thousands of reversed or overlapping hours.
    QVERIFY(AnalyserDuree(texte) >= 0);
    DeterminerTypeAction(texte);
    ExtraireTitre(texte);
    // Read once, so the figure printed and the figure tested are the same.
    const qint64 ms = mesure.millisecondes();
    qInfo("%lld ms, %lld Mo", ms, mesure.pointeMo());
    // A usable day is expected even from a text that names none, such as the row of 400,000 at
    // signs.
    QVERIFY(LireDate(jour).isValid());
    // The limit applies to the five analyses together, not to each one. It is wide enough for a
    // slow machine, yet a cost growing with the square of the length would exceed it on these
    // sizes.
    QVERIFY2(ms < 5000, qPrintable(QString::number(ms) + QStringLiteral(" ms")));
    QVERIFY2(mesure.pointeMo() < 256, "mémoire");
  }

  void texteCoupe() {
    // 15 characters of real text followed by 40,000 of filler. The date stands at the very start,
    // so it must survive the cut.
    const QString texte = QStringLiteral("rdv le 20 mars ") + QString(40000, QLatin1Char('x'));
    QCOMPARE(LireDate(AnalyserDate(texte)), QDate(2026, 3, 20));
    // The log's name depends on the day, so it is asked for with the fixed clock, the same day
    // under which the analysis above wrote its line.
    QFile log(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    // Opening read-only does not create the file, so this fails when nothing was logged.
    QVERIFY(log.open(QIODevice::ReadOnly));
    // Looks for a single word of the message, which leaves its wording and figures free to change.
    // The file is decoded as UTF-8 because that word has an accent.
    QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("caractères")));
  }
};

// Generates the main() that runs the private slots, each fed by the slot of the same name ending
// in _data when there is one. The moc include below must stay after the class it describes.
QTEST_MAIN(TstTextesActions)
#include "tst_textesactions.moc"
