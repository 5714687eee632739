// French time expressions in action texts, read on the clock of Monday 16 March 2026 at
// 10:00: an hour in figures or in words with its fractions and parts of the day, a range in
// every joining form (its start and its length), a delay, a length in every unit and
// punctuation, a day, a week number, the words of a task left undated. Two sets: texts as
// users type them (the held-out part was written with the others and never tuned on), and
// texts composed from the parts of the expressions, each composition with the meaning its
// parts give it.
#include <QtTest>

#include "common/horloge.h"
#include "events/analysetexte.h"
#include "events/controlejour.h"
#include "support/environnement.h"

using namespace ModEvenements;

namespace {

const QDate Lundi(2026, 3, 16);
const QDate Taches(2030, 1, 1);

// An hour of "" in a case: the text names none (the analysis answers the current time).
struct Cas {
  const char *texte;
  QDate jour;
  const char *heure;
  int duree;
  const char *type;
};

// Texts as users type them: hours in figures and words, ranges, delays, lengths, days and
// weeks, undated tasks, words that are neither times nor types.
const Cas kCorpus[] = {
    {"rappeler M. Lefort jeudi 15h", {2026, 3, 19}, "15:00", 15, "Contact téléphonique"},
    {"rdv notaire mardi 15 h 30", {2026, 3, 17}, "15:30", 60, "Rendez-vous / Entretien"},
    {"visio fournisseur vendredi 15:30", {2026, 3, 20}, "15:30", 60, "Rendez-vous / Entretien"},
    {"point RH demain 8h45", {2026, 3, 17}, "8:45", 30, "Divers"},
    {"rappeler Mme Girard demain à quinze heures",
     {2026, 3, 17},
     "15:00",
     15,
     "Contact téléphonique"},
    {"rdv banque jeudi à onze heures moins dix",
     {2026, 3, 19},
     "10:50",
     60,
     "Rendez-vous / Entretien"},
    {"déjeuner client mercredi midi et quart", {2026, 3, 18}, "12:15", 60, "Divers"},
    {"visite atelier vendredi à dix heures et demie",
     {2026, 3, 20},
     "10:30",
     30,
     "Rendez-vous / Entretien"},
    {"appeler le transporteur à la première heure demain",
     {2026, 3, 17},
     "9:00",
     15,
     "Contact téléphonique"},
    {"réunion bilan jeudi en soirée", {2026, 3, 19}, "18:00", 90, "Réunion"},
    {"passer chez le client en fin de matinée mardi", {2026, 3, 17}, "11:30", 30, "Divers"},
    {"conférence téléphonique à dix-sept heures", Lundi, "17:00", 15, "Contact téléphonique"},
    {"dîner d'affaires jeudi à vingt heures trente", {2026, 3, 19}, "20:30", 90, "Divers"},
    {"entretien candidat lundi à neuf heures et quart",
     {2026, 3, 23},
     "9:15",
     30,
     "Rendez-vous / Entretien"},
    {"rappeler le garage à 2h de l'après-midi", Lundi, "14:00", 15, "Contact téléphonique"},
    {"appel fournisseur jeudi midi moins le quart",
     {2026, 3, 19},
     "11:45",
     15,
     "Contact téléphonique"},
    {"appel Singapour demain 7h du matin", {2026, 3, 17}, "7:00", 15, "Contact téléphonique"},
    {"réunion de 10 à 12h", Lundi, "10:00", 120, "Réunion"},
    {"RDV 15-16h jeudi", {2026, 3, 19}, "15:00", 60, "Rendez-vous / Entretien"},
    {"atelier 10h30/11h15 vendredi", {2026, 3, 20}, "10:30", 45, "Divers"},
    {"visio client entre 14h et 15h30 mardi",
     {2026, 3, 17},
     "14:00",
     90,
     "Rendez-vous / Entretien"},
    {"formation de 9h à 12h30 lundi", {2026, 3, 23}, "9:00", 210, "Formation"},
    {"point équipe 9h-9h30 mercredi", {2026, 3, 18}, "9:00", 30, "Divers"},
    {"réunion commerciale demain de 14 à 16 heures", {2026, 3, 17}, "14:00", 120, "Réunion"},
    {"permanence jeudi de 9h jusqu'à 12h", {2026, 3, 19}, "9:00", 180, "Divers"},
    {"entretien entre 11 et 12h vendredi", {2026, 3, 20}, "11:00", 60, "Rendez-vous / Entretien"},
    {"rdv 14h/15h chez Durand lundi", {2026, 3, 23}, "14:00", 60, "Rendez-vous / Entretien"},
    {"séance de travail 16h – 17h30 jeudi", {2026, 3, 19}, "16:00", 90, "Divers"},
    {"réunion de quatorze heures à seize heures", Lundi, "14:00", 120, "Réunion"},
    {"rappeler le client dans 30 min", Lundi, "10:30", 15, "Contact téléphonique"},
    {"répondre au devis dans les 24h", {2026, 3, 17}, "10:00", 15, "Bon de commande / Devis"},
    {"envoyer les documents sous huitaine", {2026, 3, 23}, "", 30, "Divers"},
    {"relancer la candidate dans 2 semaines", {2026, 3, 30}, "", 30, "Contact téléphonique"},
    {"rappeler dans un quart d'heure", Lundi, "10:15", 15, "Contact téléphonique"},
    {"point avec Paul dans 1h30", Lundi, "11:30", 30, "Divers"},
    {"rappeler M. Petit dans trois jours à 10h",
     {2026, 3, 19},
     "10:00",
     15,
     "Contact téléphonique"},
    {"confirmer le rdv dans 45 minutes", Lundi, "10:45", 60, "Rendez-vous / Entretien"},
    {"relancer le client dans 10 jours", {2026, 3, 26}, "", 30, "Contact téléphonique"},
    {"envoyer la facture d'ici 48h", {2026, 3, 18}, "10:00", 15, "Facturation / Règlement"},
    {"entretien jeudi 11h (45')", {2026, 3, 19}, "11:00", 45, "Rendez-vous / Entretien"},
    {"1h30 d'entretien avec Mme Moreau mardi 14h",
     {2026, 3, 17},
     "14:00",
     90,
     "Rendez-vous / Entretien"},
    {"réunion budget pour une durée de 2 heures jeudi 10h", {2026, 3, 19}, "10:00", 120, "Réunion"},
    {"point téléphonique trois quarts d'heure vendredi 9h",
     {2026, 3, 20},
     "9:00",
     45,
     "Contact téléphonique"},
    {"formation sécurité 3 jours à partir du 13 avril", {2026, 4, 13}, "", 4320, "Formation"},
    {"audit durée 1 h 30 mercredi", {2026, 3, 18}, "", 90, "Divers"},
    {"entretien de 45 minutes lundi 11h", {2026, 3, 23}, "11:00", 45, "Rendez-vous / Entretien"},
    {"visio 30' avec le client demain 16h", {2026, 3, 17}, "16:00", 30, "Rendez-vous / Entretien"},
    {"séminaire 2 jours le 4 mai", {2026, 5, 4}, "", 2880, "Evènement"},
    {"rdv avec l'expert pendant une heure et demie mardi",
     {2026, 3, 17},
     "",
     90,
     "Rendez-vous / Entretien"},
    {"formation de deux jours du 7 au 8 avril", {2026, 4, 7}, "", 2880, "Formation"},
    {"appel de 20 min avec le candidat vendredi 14h",
     {2026, 3, 20},
     "14:00",
     20,
     "Contact téléphonique"},
    {"webinaire 1h15 jeudi 11h", {2026, 3, 19}, "11:00", 75, "Divers"},
    {"rdv client mardi 10h pour 1h", {2026, 3, 17}, "10:00", 60, "Rendez-vous / Entretien"},
    {"inventaire une demi-journée vendredi", {2026, 3, 20}, "", 240, "Divers"},
    {"salon professionnel S15", {2026, 4, 6}, "", 30, "Evènement"},
    {"comité de pilotage semaine 15", {2026, 4, 6}, "", 30, "Divers"},
    {"relancer le fournisseur sem. 14", {2026, 3, 30}, "", 30, "Contact téléphonique"},
    {"inventaire annuel semaine n°16", {2026, 4, 13}, "", 30, "Divers"},
    {"rdv S13 jeudi 10h", {2026, 3, 26}, "10:00", 60, "Rendez-vous / Entretien"},
    {"rappeler M. Lefort à 14 h 45 semaine 15", {2026, 4, 6}, "14:45", 15, "Contact téléphonique"},
    {"réunion mardi 24 mars 9h30", {2026, 3, 24}, "9:30", 90, "Réunion"},
    {"rdv le 3 avril à 16h", {2026, 4, 3}, "16:00", 60, "Rendez-vous / Entretien"},
    {"point le 07/04 à 14h", {2026, 4, 7}, "14:00", 30, "Divers"},
    {"réunion reportée à une date ultérieure", Taches, "", 90, "Réunion"},
    {"salon annulé, reporté à une date ultérieure", Taches, "", 30, "Evènement"},
    {"formation interne date à définir", Taches, "", 180, "Formation"},
    {"rdv avec le client à programmer ultérieurement", Taches, "", 60, "Rendez-vous / Entretien"},
    {"répondre au mail du comptable sur le règlement", Taches, "", 15, "Contact E-mail"},
    {"envoyer le mail au client du salon", Taches, "", 15, "Contact E-mail"},
    {"préparer le dossier du candidat au poste de comptable", Taches, "", 30, "Divers"},
    {"réunion sur le règlement intérieur jeudi", {2026, 3, 19}, "", 90, "Réunion"},
    {"point sur le paiement des fournisseurs vendredi",
     {2026, 3, 20},
     "",
     30,
     "Facturation / Règlement"},
    {"rdv 4 personnes jeudi 10h", {2026, 3, 19}, "10:00", 60, "Rendez-vous / Entretien"},
};

// Held out: written with the texts above, never looked at while the reading was built.
const Cas kReserve[] = {
    {"rdv jeudi à seize heures trente", {2026, 3, 19}, "16:30", 60, "Rendez-vous / Entretien"},
    {"appeler le cabinet vendredi à 9 heures moins le quart",
     {2026, 3, 20},
     "8:45",
     15,
     "Contact téléphonique"},
    {"réunion d'équipe mardi de 9 à 10h30", {2026, 3, 17}, "9:00", 90, "Réunion"},
    {"visio 11-12h mercredi", {2026, 3, 18}, "11:00", 60, "Rendez-vous / Entretien"},
    {"rdv 9h15/10h jeudi", {2026, 3, 19}, "9:15", 45, "Rendez-vous / Entretien"},
    {"atelier entre 10 et 11h30 lundi", {2026, 3, 23}, "10:00", 90, "Divers"},
    {"relancer M. Roux dans 20 min", Lundi, "10:20", 30, "Contact téléphonique"},
    {"envoyer le contrat dans les 48h", {2026, 3, 18}, "10:00", 30, "Divers"},
    {"rappeler la candidate dans deux semaines", {2026, 3, 30}, "", 15, "Contact téléphonique"},
    {"entretien mardi 14h (30')", {2026, 3, 17}, "14:00", 30, "Rendez-vous / Entretien"},
    {"2h de formation jeudi 9h", {2026, 3, 19}, "9:00", 120, "Formation"},
    {"point client pour une durée d'une heure vendredi 15h", {2026, 3, 20}, "15:00", 60, "Divers"},
    {"rdv un quart d'heure avec le DRH lundi 11h",
     {2026, 3, 23},
     "11:00",
     15,
     "Rendez-vous / Entretien"},
    {"séminaire 2 jours à partir du 20 mai", {2026, 5, 20}, "", 2880, "Evènement"},
    {"salon de l'emploi S16", {2026, 4, 13}, "", 30, "Evènement"},
    {"réunion de service semaine 17", {2026, 4, 20}, "", 90, "Réunion"},
    {"entretien annuel reporté à une date ultérieure", Taches, "", 30, "Rendez-vous / Entretien"},
    {"répondre au mail du fournisseur sur la commande", Taches, "", 15, "Contact E-mail"},
    {"appeler l'expert en début de soirée", Lundi, "18:00", 15, "Contact téléphonique"},
    {"passer au dépôt dans la soirée", Lundi, "18:00", 30, "Divers"},
    {"rdv fournisseur jeudi à la première heure",
     {2026, 3, 19},
     "9:00",
     60,
     "Rendez-vous / Entretien"},
    {"réunion 14h-15h vendredi (visio)", {2026, 3, 20}, "14:00", 60, "Réunion"},
    {"rappeler Mme Noël à quatorze heures quinze", Lundi, "14:15", 15, "Contact téléphonique"},
    {"formation de 13h30 à 17h mardi", {2026, 3, 17}, "13:30", 210, "Formation"},
    {"point trésorerie 45 min lundi 9h", {2026, 3, 23}, "9:00", 45, "Divers"},
    {"relancer le devis sous quinzaine", {2026, 3, 30}, "", 15, "Bon de commande / Devis"},
    {"visite de chantier durée 2 h jeudi", {2026, 3, 19}, "", 120, "Rendez-vous / Entretien"},
    {"rappeler le client dans 1 heure 30", Lundi, "11:30", 15, "Contact téléphonique"},
    {"dîner avec les associés vendredi 20h", {2026, 3, 20}, "20:00", 90, "Divers"},
    {"inventaire S18 vendredi", {2026, 5, 1}, "", 30, "Divers"},
};

struct Reponse {
  QDate jour;
  QTime heure;
  int duree;
  QString type;
};

Reponse analyser(const QString &t) {
  return {LireDate(AnalyserDate(t)), LireHeure(AnalyserHeure(t)), AnalyserDuree(t),
          DeterminerTypeAction(t)};
}

QTime heureDe(const char *heure) {
  return *heure ? LireHeure(QString::fromLatin1(heure)) : QTime(10, 0);
}

void lignesCas(const Cas *cas, qsizetype n) {
  QTest::addColumn<QString>("texte");
  QTest::addColumn<QDate>("jour");
  QTest::addColumn<QTime>("heure");
  QTest::addColumn<int>("duree");
  QTest::addColumn<QString>("type");
  for (qsizetype k = 0; k < n; ++k)
    QTest::newRow(cas[k].texte) << QString::fromUtf8(cas[k].texte) << cas[k].jour
                                << heureDe(cas[k].heure) << cas[k].duree
                                << QString::fromUtf8(cas[k].type);
}

// --- The composed set ----------------------------------------------------------------------
// Each part of an expression with its meaning; a text is an activity, then its parts in one
// of a few orders, and means what its parts mean.

struct Heure {
  const char *texte;
  int minutes;  // after midnight
};
// An hour in figures or words, with its fractions and the part of the day that qualifies it.
const Heure kHeures[] = {
    {"15h", 900},
    {"15 h", 900},
    {"15H30", 930},
    {"15 h 30", 930},
    {"15:30", 930},
    {"à 15h", 900},
    {"à 14.45", 885},
    {"à quinze heures", 900},
    {"quinze heures trente", 930},
    {"15 heures 30", 930},
    {"à 15 heures et demie", 930},
    {"16h moins le quart", 945},
    {"à 3h de l'après-midi", 900},
    {"midi et quart", 735},
    {"à onze heures moins dix", 650},
    {"9h du matin", 540},
    {"à 8 heures du soir", 1200},
    {"vers dix-sept heures", 1020},
    {"11h et quart", 675},
};

// A range: its ends, and how they are joined.
struct Bornes {
  const char *debut, *fin;
  int minutes, duree;
  bool nu;  // the first end is a bare number that takes the unit of the last
};
const Bornes kBornes[] = {
    {"9h", "11h", 540, 120, false},
    {"9h30", "11h", 570, 90, false},
    {"14h", "15h30", 840, 90, false},
    {"14 h", "15 h 30", 840, 90, false},
    {"10h30", "11h15", 630, 45, false},
    {"14:00", "15:30", 840, 90, false},
    {"15", "16h", 900, 60, true},
    {"10", "12h30", 600, 150, true},
    {"quatorze heures", "seize heures", 840, 120, false},
};
struct Jonction {
  const char *modele;  // %1 the first end, %2 the last
  bool nu;             // also with a bare first end
};
const Jonction kJonctions[] = {
    {"de %1 à %2", true}, {"%1-%2", true},          {"%1 - %2", true},
    {"%1/%2", false},     {"entre %1 et %2", true}, {"de %1 jusqu'à %2", true},
    {"%1 – %2", true},    {"%1 à %2", false},
};

struct Jour {
  const char *texte;
  QDate jour;
};
const Jour kJours[] = {
    {"jeudi", {2026, 3, 19}},         {"demain", {2026, 3, 17}},
    {"le 19 mars", {2026, 3, 19}},    {"le 25/03", {2026, 3, 25}},
    {"lundi 23 mars", {2026, 3, 23}}, {"", Lundi},
    {"dans 3 jours", {2026, 3, 19}},  {"S13 jeudi", {2026, 3, 26}},
};

struct Longueur {
  const char *texte;
  int minutes;  // 0: none written, the activity's own
};
const Longueur kLongueurs[] = {
    {"", 0},
    {"(45')", 45},
    {"(45 min)", 45},
    {"pendant 45 minutes", 45},
    {"durée 1h30", 90},
    {"pour 1h30", 90},
    {"(1h)", 60},
    {"pendant trois quarts d'heure", 45},
    {"pour une durée de 2 heures", 120},
    {"pendant une demi-heure", 30},
    {"[1 h 15]", 75},
    {"pendant 1 heure 30 minutes", 90},
    {"durée 1,5 h", 90},
    {"(1h30mn)", 90},
};

struct Activite {
  const char *texte;
  int duree;
  const char *type;
};
const Activite kActivites[] = {
    {"rdv", 60, "Rendez-vous / Entretien"},
    {"réunion", 90, "Réunion"},
};

struct Compose {
  QString texte;
  QDate jour;
  QTime heure;
  int duree;
  QString type;
};

QString joindre(std::initializer_list<QString> parts) {
  QStringList l;
  for (const QString &p : parts)
    if (!p.isEmpty()) l << p;
  return l.join(QLatin1Char(' '));
}

QTime temps(int minutes) {
  return QTime(minutes / 60, minutes % 60);
}

// Every hour × day × length, in two orders; every range × joining form × day, in two orders.
QList<Compose> textesComposes() {
  QList<Compose> r;
  int n = 0;
  for (const Heure &h : kHeures)
    for (const Jour &j : kJours)
      for (const Longueur &l : kLongueurs) {
        const Activite &a = kActivites[n++ % std::size(kActivites)];
        const QString act = QString::fromUtf8(a.texte), jour = QString::fromUtf8(j.texte),
                      heure = QString::fromUtf8(h.texte), longueur = QString::fromUtf8(l.texte);
        const int duree = l.minutes ? l.minutes : a.duree;
        const QString type = QString::fromUtf8(a.type);
        r << Compose{joindre({act, jour, heure, longueur}), j.jour, temps(h.minutes), duree, type};
        r << Compose{joindre({act, longueur, heure, jour}), j.jour, temps(h.minutes), duree, type};
      }
  for (const Bornes &b : kBornes)
    for (const Jonction &jn : kJonctions) {
      if (b.nu && !jn.nu) continue;
      const QString plage =
          QString::fromUtf8(jn.modele).arg(QString::fromUtf8(b.debut), QString::fromUtf8(b.fin));
      for (const Jour &j : kJours) {
        const Activite &a = kActivites[n++ % std::size(kActivites)];
        const QString act = QString::fromUtf8(a.texte), jour = QString::fromUtf8(j.texte);
        const QString type = QString::fromUtf8(a.type);
        r << Compose{joindre({act, jour, plage}), j.jour, temps(b.minutes), b.duree, type};
        r << Compose{joindre({act, plage, jour}), j.jour, temps(b.minutes), b.duree, type};
      }
    }
  return r;
}

// Delays: within the day (the hour they reach, today), or in days and weeks (the day they
// reach, then an hour written after it).
struct Delai {
  const char *texte;
  int minutes;  // within the day: minutes from now
  QDate jour;   // in days: the day reached
};
const Delai kDelais[] = {
    {"dans 30 min", 30, {}},
    {"dans 45 minutes", 45, {}},
    {"dans les 2h", 120, {}},
    {"dans 1h30", 90, {}},
    {"dans une demi-heure", 30, {}},
    {"dans un quart d'heure", 15, {}},
    {"d'ici 2 heures", 120, {}},
    {"dans trois heures", 180, {}},
    {"dans une heure et demie", 90, {}},
    {"dans 3 jours", 0, {2026, 3, 19}},
    {"dans les 15 jours", 0, {2026, 3, 31}},
    {"dans 2 semaines", 0, {2026, 3, 30}},
    {"sous huitaine", 0, {2026, 3, 23}},
    {"d'ici 10 jours", 0, {2026, 3, 26}},
    {"sous 3 jours", 0, {2026, 3, 19}},
    {"dans deux semaines", 0, {2026, 3, 30}},
};

// Week numbers, alone (their Monday) or with a weekday.
const char *const kSemaines[] = {"S15", "semaine 15", "sem. 15", "semaine n°15", "S 15", "sem 15"};

// Words that leave a task undated.
const char *const kNonDates[] = {
    "reporté à une date ultérieure", "date à définir", "à une date ultérieure",
    "à programmer ultérieurement",   "date à fixer",   "à planifier ultérieurement"};

// Days that do not exist: refused by the day check, whatever the hour written after them.
const char *const kJoursInexistants[] = {"le 31 novembre", "le 30/02", "le 31/04", "le 30 février",
                                         "le 31 juin"};

}  // namespace

class TstExpressionsTemps : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> env;

 private slots:
  // The analyses write nothing: one environment serves every row.
  void initTestCase() {
    env = std::make_unique<Support::Environnement>();
    DefinirEtatEcrans({});
  }
  void init() { Horloge::fixer(QDateTime(Lundi, QTime(10, 0))); }
  void cleanupTestCase() { env.reset(); }

  void corpus_data() { lignesCas(kCorpus, std::size(kCorpus)); }
  void corpus() { verifier(); }

  void reserve_data() { lignesCas(kReserve, std::size(kReserve)); }
  void reserve() { verifier(); }

  // Hours × days × lengths, ranges × joining forms × days, in two orders each.
  void composes_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<QTime>("heure");
    QTest::addColumn<int>("duree");
    QTest::addColumn<QString>("type");
    for (const Compose &c : textesComposes())
      QTest::newRow(c.texte.toUtf8().constData())
          << c.texte << c.jour << c.heure << c.duree << c.type;
  }
  void composes() { verifier(); }

  // Delays, alone or followed by an hour (a delay in days), with an activity before them.
  void delais_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<QTime>("heure");
    QTest::addColumn<int>("duree");
    QTest::addColumn<QString>("type");
    int n = 0;
    for (const Delai &d : kDelais) {
      const Activite &a = kActivites[n++ % std::size(kActivites)];
      const QString act = QString::fromUtf8(a.texte), delai = QString::fromUtf8(d.texte);
      if (d.minutes) {
        QTest::newRow(qPrintable(joindre({act, delai})))
            << joindre({act, delai}) << Lundi << QTime(10, 0).addSecs(d.minutes * 60) << a.duree
            << QString::fromUtf8(a.type);
        continue;
      }
      // A day reached and no hour: the current time.
      QTest::newRow(qPrintable(joindre({act, delai})))
          << joindre({act, delai}) << d.jour << QTime(10, 0) << a.duree
          << QString::fromUtf8(a.type);
      for (const Heure &h : kHeures) {
        const QString texte = joindre({act, delai, QString::fromUtf8(h.texte)});
        QTest::newRow(qPrintable(texte))
            << texte << d.jour << temps(h.minutes) << a.duree << QString::fromUtf8(a.type);
      }
    }
  }
  void delais() { verifier(); }

  // A week number names its Monday, or the weekday written with it.
  void semaines_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QDate>("jour");
    for (const char *s : kSemaines) {
      const QString semaine = QString::fromUtf8(s);
      QTest::newRow(s) << joindre({QStringLiteral("salon"), semaine}) << QDate(2026, 4, 6);
      QTest::newRow(qPrintable(semaine + QStringLiteral(" jeudi")))
          << joindre({QStringLiteral("visite"), semaine, QStringLiteral("jeudi")})
          << QDate(2026, 4, 9);
      QTest::newRow(qPrintable(QStringLiteral("vendredi ") + semaine))
          << joindre({QStringLiteral("relancer"), QStringLiteral("vendredi"), semaine})
          << QDate(2026, 4, 10);
    }
    // "S1", "S2" are the halves of a year, not weeks; a week already past is next year's.
    QTest::newRow("S2 jeudi") << QStringLiteral("bilan S2 jeudi") << QDate(2026, 3, 19);
    QTest::newRow("S1 lundi") << QStringLiteral("objectifs S1 lundi") << QDate(2026, 3, 23);
    QTest::newRow("semaine 2 jeudi")
        << QStringLiteral("bilan semaine 2 jeudi") << QDate(2027, 1, 14);
    QTest::newRow("S02") << QStringLiteral("inventaire S02") << QDate(2027, 1, 11);
  }
  void semaines() {
    QFETCH(QString, texte);
    QFETCH(QDate, jour);
    QCOMPARE(LireDate(AnalyserDate(texte)), jour);
  }

  // Undated words: the undated task, no hour, whatever the action.
  void nonDates_data() {
    QTest::addColumn<QString>("texte");
    for (const char *mots : kNonDates)
      for (const char *act : {"réunion d'équipe", "rappeler le client", "salon"}) {
        const QString texte = joindre({QString::fromUtf8(act), QString::fromUtf8(mots)});
        QTest::newRow(qPrintable(texte)) << texte;
      }
  }
  void nonDates() {
    QFETCH(QString, texte);
    QCOMPARE(LireDate(AnalyserDate(texte)), Taches);
    QCOMPARE(AnalyserHeure(texte), QStringLiteral("10:00"));
  }

  // Accents written as combining marks (text from some systems) read as composed ones: every
  // typed text the same, and a day that does not exist still refused.
  void decompose_data() { lignesCas(kCorpus, std::size(kCorpus)); }
  void decompose() {
    QFETCH(QString, texte);
    const QString nfd = texte.normalized(QString::NormalizationForm_D);
    const Reponse r = analyser(nfd);
    QTEST(r.jour, "jour");
    QTEST(r.heure, "heure");
    QTEST(r.duree, "duree");
    QTEST(r.type, "type");
    for (const char *j : kJoursInexistants) {
      const QString jour = QString::fromUtf8(j).normalized(QString::NormalizationForm_D);
      QVERIFY2(!RefusJourInexistant(nfd + u' ' + jour, Lundi).isEmpty(), qPrintable(jour));
    }
  }

  // A day that does not exist is refused by the day check, with every hour and range; the
  // same texts on a day that exists are not.
  void joursInexistants_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("refuse");
    for (const char *j : kJoursInexistants) {
      for (const Heure &h : kHeures) {
        const QString texte =
            joindre({QStringLiteral("rdv"), QString::fromUtf8(j), QString::fromUtf8(h.texte)});
        QTest::newRow(qPrintable(texte)) << texte << true;
      }
      const QString plage =
          joindre({QStringLiteral("réunion"), QString::fromUtf8(j), QStringLiteral("15-16h")});
      QTest::newRow(qPrintable(plage)) << plage << true;
    }
    for (const Jour &j : kJours) {
      for (const Bornes &b : kBornes) {
        const QString texte =
            joindre({QStringLiteral("rdv"), QString::fromUtf8(j.texte),
                     QStringLiteral("de %1 à %2")
                         .arg(QString::fromUtf8(b.debut), QString::fromUtf8(b.fin))});
        QTest::newRow(qPrintable(texte)) << texte << false;
      }
    }
  }
  void joursInexistants() {
    QFETCH(QString, texte);
    QFETCH(bool, refuse);
    QCOMPARE(!RefusJourInexistant(texte, Lundi).isEmpty(), refuse);
  }

 private:
  void verifier() {
    QFETCH(QString, texte);
    const Reponse r = analyser(texte);
    QTEST(r.jour, "jour");
    QTEST(r.heure, "heure");
    QTEST(r.duree, "duree");
    QTEST(r.type, "type");
  }
};

QTEST_MAIN(TstExpressionsTemps)
#include "tst_expressionstemps.moc"
