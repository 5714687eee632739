/*
 * Fills the database with companies, contacts, offers, candidates and events whose dates, owners
 * and states sit on either side of the limits that printed lists depend on. All rows are first
 * collected in one list, partly written out and partly generated by loops, and only then inserted
 * in that order within one transaction. Links between rows are literal numbers, so the position of
 * a row in the list fixes what other rows must call it. The date helper is public, so callers can
 * build the same dates.
 */
#include "semisimpression.h"

#include <QVariantMap>

#include "data/sql.h"
#include "support/environnement.h"

namespace SemisImpression {

namespace {

const QString CRLF = QStringLiteral("\r\n");

}  // namespace

// The defaults for hour, minute and second stand in the header, so dh(2026, 3, 16) is midnight at
// the start of that Monday. Midnight carries meaning in the events below, so give the time
// whenever an event has one.
QDateTime dh(int a, int m, int j, int h, int mi, int s) {
  return QDateTime(QDate(a, m, j), QTime(h, mi, s));
}

// Needs tables whose numbering starts at 1, since offers, links and events name their company,
// candidate or offer by literal number. `erreur` must point to a string.
bool semer(QString *erreur) {
  // Opened before the list is built, though nothing reaches the database until the insertion loop
  // near the end.
  Sql::Transaction tr;
  // Not const, because the loops below append to it. Offer ages matter: counted to Monday 16 March
  // 2026, offer 3 of 17 December is 89 days old and offer 5 of 15 December is 91, one on each side
  // of 90. Offer 7 names company 99 although only five companies are written, so its company
  // cannot be found. The states include "Ouvert", "ouvert" and "Poste ouvert", so case and
  // position of the word both vary.
  QList<QPair<QString, QVariantMap>> lignes = {
      {"Societes",
       {{"RaisonSociale", "Pelmatic & fils"},
        {"Adresse1", "12 rue des Lilas"},
        {"Adresse2", ""},
        {"CP", "75011"},
        {"Ville", "Paris"},
        {"Pays", "France"},
        {"Telephone", "0145678901"},
        {"Fax", "0145678902"},
        {"Email", "contact@pelmatic.example"},
        {"Categorie", "CLIENT"},
        {"NomContact", "Claire Durand"},
        {"Proprietaire", "Paul"},
        {"Free1", "Mécanique"},
        {"Free6", 6.5},
        {"CA", 1250000},
        {"DateCreation", QDateTime(QDate(1899, 12, 30), QTime(0, 0))}}},
      {"Societes",
       {{"RaisonSociale", "Azurine <SA>"},
        {"Adresse1", "3 av. Foch"},
        {"CP", "69002"},
        {"Ville", ""},
        {"Siret", "987654321"},
        {"Categorie", "PROSPECT"},
        {"Proprietaire", ""}}},
      {"Societes",
       {{"RaisonSociale", "Écluse"},
        {"Ville", "Lyon"},
        {"Proprietaire", "VENTE-Nord"},
        {"Categorie", "PROSPECT"}}},
      {"Societes",
       {{"RaisonSociale", "Orphée"},
        {"Ville", "Nantes"},
        {"Proprietaire", "Zoé"},
        {"Categorie", "CLIENT"}}},
      {"Societes", {{"RaisonSociale", "Sans rien"}, {"Categorie", "CLIENT"}}},
      {"Contacts",
       {{"NumSoc", 1},
        {"Nom", "Durand"},
        {"Prenom", "Claire"},
        {"Fonction", "Directrice"},
        {"Email", "claire@pelmatic.example"},
        {"Telephone", "0111111111"},
        {"Mobile", "0611111111"}}},
      {"Contacts", {{"NumSoc", 1}, {"Nom", "Lefèvre"}, {"Prenom", "Jérôme"}}},
      {"Finance",
       {{"NumSoc", 1},
        {"TypeDocument", "Facture"},
        {"DateCreation", dh(2026, 2, 3)},
        {"Article1", "Audit <sécurité>"},
        {"TotalHT", 10.5},
        {"TotalTTC", 12.6},
        {"MontantRegle", 0}}},
      // Offers.
      {"AO",
       {{"NumSoc", 1},
        {"ReferenceAO", "AO-1"},
        {"Fonction", "Soudeur"},
        {"EtatAO", "Ouvert"},
        {"Utilisateur", "Paul"},
        {"DateCreation", dh(2026, 3, 1)},
        {"DateLimite", QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {"DateDebut", dh(2026, 4, 1)},
        {"TexteOriginal", "Ligne 1\r\nLigne <2>"},
        {"Remarques", "Urgent\r\nà voir"}}},
      {"AO",
       {{"NumSoc", 2},
        {"ReferenceAO", "AO-2"},
        {"Fonction", "Comptable"},
        {"EtatAO", "Fermé"},
        {"Utilisateur", "Paul"},
        {"DateCreation", dh(2026, 3, 2)}}},
      {"AO",
       {{"NumSoc", 4},
        {"ReferenceAO", "AO-3"},
        {"Fonction", "Chauffeur"},
        {"EtatAO", "Poste ouvert"},
        {"Utilisateur", "Paul"},
        {"DateCreation", dh(2025, 12, 17)},
        {"TexteOriginal", "court"}}},
      {"AO",
       {{"NumSoc", 4},
        {"ReferenceAO", "AO-4"},
        {"Fonction", "Closed"},
        {"EtatAO", "Pourvu"},
        {"Utilisateur", "Paul"},
        {"DateCreation", dh(2026, 3, 10)}}},
      {"AO",
       {{"NumSoc", 4},
        {"ReferenceAO", "AO-5"},
        {"Fonction", "Ancien"},
        {"EtatAO", "Ouvert"},
        {"Utilisateur", "Paul"},
        {"DateCreation", dh(2025, 12, 15)}}},
      {"AO",
       {{"NumSoc", 4},
        {"ReferenceAO", "AO-6"},
        {"Fonction", "De Zoé"},
        {"EtatAO", "Ouvert"},
        {"Utilisateur", "Zoé"},
        {"DateCreation", dh(2026, 3, 10)}}},
      {"AO",
       {{"NumSoc", 99},
        {"ReferenceAO", "AO-7"},
        {"Fonction", "Pour tous"},
        {"EtatAO", "ouvert"},
        {"Utilisateur", "Tous"},
        {"DateCreation", dh(2026, 3, 12)},
        {"TexteOriginal", QString(1200, u'x')}}},
  };
  // 25 candidates linked to offer 1, ten of them "Pressentis"; offer 2 has none; candidate 1
  // is linked twice to offer 3 (older "Pressentis", newer "Retenus").
  for (int i = 1; i <= 25; ++i)
    lignes.append({"CV",
                   {{"Nom", QStringLiteral("Nom%1").arg(i, 2, 10, QLatin1Char('0'))},
                    {"Prenom", "Léa"},
                    {"Fonction", "Soudeuse"},
                    {"Pretentions", 30000},
                    {"Free4", i == 1 ? "Disponible <vite>" : ""}}});
  // Relies on the candidates just appended getting numbers 1 to 25. Numbers 1 to 10 are
  // "Pressentis" and the other 15 "Retenus". Each link is a minute later than the one before, from
  // 00:01 to 00:25, so a sort by link date has no ties.
  for (int i = 1; i <= 25; ++i)
    lignes.append({"CVAO",
                   {{"NumCV", i},
                    {"NumAO", 1},
                    {"Categorie", i <= 10 ? "Pressentis" : "Retenus"},
                    {"DateLien", dh(2026, 3, 1).addSecs(60 * i)}}});
  // First of two links between the same candidate and offer; the date, 1 March, makes it the older
  // one.
  lignes.append(
      {"CVAO",
       {{"NumCV", 1}, {"NumAO", 3}, {"Categorie", "Pressentis"}, {"DateLien", dh(2026, 3, 1)}}});
  // Same candidate and offer four days later, in another category, so the outcome depends on which
  // of the two links is kept.
  lignes.append(
      {"CVAO",
       {{"NumCV", 1}, {"NumAO", 3}, {"Categorie", "Retenus"}, {"DateLien", dh(2026, 3, 5)}}});
  // A second candidate on this offer, dated between the two links of the first: the order of the
  // two people changes with the link chosen for candidate 1.
  lignes.append(
      {"CVAO",
       {{"NumCV", 2}, {"NumAO", 3}, {"Categorie", "Pressentis"}, {"DateLien", dh(2026, 3, 2)}}});

  // Events. Company 1: 3; company 2: 4; company 3: 21; company 5: 2 undated tasks; of Paul in the
  // week of 16 March 2026.
  const auto evt = [](int soc, const QDateTime &quand, const QDateTime &creation,
                      const QString &detail, const QString &user) {
    // Gives an event the same shape as the rows above, so it joins the one list and goes through
    // the same insertion loop.
    return QPair<QString, QVariantMap>{"Evenements",
                                       {{"NumSoc", soc},
                                        {"DateEvenement", quand},
                                        {"DateCreationEvt", creation},
                                        {"Detail", detail},
                                        {"Utilisateur", user}}};
  };
  // Event 1: planned meeting, Monday 16 at 14:30.
  lignes << evt(1, dh(2026, 3, 16, 14, 30), dh(2026, 3, 10, 9),
                "Rendez-vous chez Pelmatic\r\navec Claire <directrice>", "Paul");
  // Event 2: phone call recorded at midnight (information), Monday 16.
  lignes << evt(1, dh(2026, 3, 16), dh(2026, 3, 16), "Appel téléphonique de Claire", "Paul");
  // Event 3: hidden offer link, Tuesday 17.
  lignes << evt(1, dh(2026, 3, 17, 9), dh(2026, 3, 1), "Référence interne : AO-1\r\nlien", "Paul");
  // Events 4-7 of company 2: Wednesday 18 (lower-case words shown), a quote Thursday 19,
  // an event of "Tous", an event of Zoé.
  lignes << evt(2, dh(2026, 3, 18, 11), dh(2026, 3, 1), "référence interne en minuscules", "Paul");
  lignes << evt(2, dh(2026, 3, 19, 16), dh(2026, 3, 1), "Envoyer le devis signé", "Paul");
  // Events 6 and 7 fall on the same Monday as events 1 and 2 of Paul, so only the user tells them
  // apart, not the week.
  lignes << evt(2, dh(2026, 3, 16, 8), dh(2026, 3, 1), "Réunion générale", "Tous");
  lignes << evt(2, dh(2026, 3, 16, 9), dh(2026, 3, 1), "Appel de Zoé", "Zoé");
  // Event 8: without company, Sunday 22 (last day of the week).
  lignes << evt(-1, dh(2026, 3, 22, 10), dh(2026, 3, 1), "Préparer le salon", "Paul");
  // Events 9-10: undated tasks of Paul, one done.
  lignes << evt(5, dh(2030, 1, 1), dh(2026, 3, 2), "Relancer Pelmatic\r\nsans date", "Paul");
  // Has the same company, user and date as the task before it; the words "Tâche exécutée" are what
  // mark it as done.
  lignes << evt(5, dh(2030, 1, 1), dh(2026, 3, 1), "Tâche exécutée : archiver", "Paul");
  // Events 11-31: 21 events of company 3.
  for (int i = 0; i < 21; ++i)
    lignes << evt(3, dh(2026, 1, 1 + i, 9), dh(2026, 1, 1),
                  i == 0 ? QStringLiteral("Court")
                         : QStringLiteral("Suivi numéro %1 ").arg(i) + QString(80, u'é'),
                  i % 2 ? "Paul" : "DELETED");
  // Insertion follows the list, so the last 21 events get numbers 11 to 31: i = 0 is event 11 on 1
  // January, and i = 20 is event 31 on 21 January.
  for (const auto &l : lignes) {
    // Zero or more is a success; the first negative result ends the run, before valider is
    // reached.
    if (Sql::inserer(l.first, l.second) < 0) {
      *erreur = QStringLiteral("insertion impossible dans ") + l.first;
      return false;
    }
  }
  // A false from here comes without a message, as `erreur` is set only when an insertion fails.
  return tr.valider();
}

}  // namespace SemisImpression
