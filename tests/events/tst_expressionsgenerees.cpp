// Action texts generated from the parts of the time expressions, on the clock of Monday
// 16 March 2026 at 10:00: an hour form × a range or an end form × a day form × a delay form,
// each part with its meaning, in the orders people write them. The parts include approximate
// delays ("dans une dizaine de jours", "sous quinzaine"), abbreviated weekdays with their day
// ("vend. 27"), week marks ("W17"), dotted dates ("24.03"), a part of the day that sets an
// hour's half of the day ("cet après-midi à 4h et demie") and an end alone ("fin prévue
// 16h30", a length counted from the start). Two parts drawn by seed: one the grammar was
// built on, one held apart; every text must be read as meant.
#include <QRandomGenerator>
#include <QtTest>

#include "common/horloge.h"
#include "events/analysetexte.h"
#include "events/controlejour.h"
#include "support/environnement.h"

using namespace ModEvenements;

namespace {

const QDate Lundi(2026, 3, 16);

struct Activite {
  const char *texte;
  int duree;
  const char *type;
};
const Activite kActivites[] = {
    {"rdv client", 60, "Rendez-vous / Entretien"},
    {"réunion d'équipe", 90, "Réunion"},
    {"rappeler M. Lefort", 15, "Contact téléphonique"},
    {"rdv notaire", 60, "Rendez-vous / Entretien"},
    {"réunion bilan", 90, "Réunion"},
    {"appeler le fournisseur", 15, "Contact téléphonique"},
};

struct Heure {
  const char *texte;
  int minutes;  // after midnight
};
// Hours in figures and words, their fractions and their parts of the day.
const Heure kHeures[] = {
    {"à 14h", 840},          {"14h30", 870},           {"à 9h15", 555},
    {"15:45", 945},          {"à quinze heures", 900}, {"à 4h de l'après-midi", 960},
    {"à 10h30", 630},        {"vers 11h", 660},        {"à 8 heures du soir", 1200},
    {"à 14 h 45", 885},      {"à 2h et demie", 870},   {"à onze heures et quart", 675},
    {"16h moins le quart", 945}};

// A part of the day written before its hour: the hour is of that half of the day, the day the
// part names.
struct Moment {
  const char *texte;
  int minutes;
  QDate jour;
};
const Moment kMoments[] = {
    {"cet après-midi à 4h et demie", 990, Lundi},
    {"cet après-midi à 3h", 900, Lundi},
    {"ce soir à 8h", 1200, Lundi},
    {"ce soir vers 7h30", 1170, Lundi},
    {"ce matin à 11h", 660, Lundi},
    {"demain matin à 9h", 540, {2026, 3, 17}},
    {"demain après-midi à 2h", 840, {2026, 3, 17}},
    {"jeudi après-midi à 5h", 1020, {2026, 3, 19}},
    {"vendredi soir à 7h", 1140, {2026, 3, 20}},
    {"mardi matin à 10h", 600, {2026, 3, 17}},
    {"cet après-midi vers 4h15", 975, Lundi},
};

struct Jour {
  const char *texte;
  QDate jour;
};
// Days: weekday names whole or cut with their day number, dotted and slashed dates, week
// marks of other forms.
const Jour kJours[] = {
    {"jeudi", {2026, 3, 19}},        {"demain", {2026, 3, 17}},
    {"le 19 mars", {2026, 3, 19}},   {"vend. 27", {2026, 3, 27}},
    {"mar. 24", {2026, 3, 24}},      {"jeu 26", {2026, 3, 26}},
    {"lun. 30", {2026, 3, 30}},      {"mer. 1er avril", {2026, 4, 1}},
    {"le 24.03", {2026, 3, 24}},     {"24.03", {2026, 3, 24}},
    {"le 2.04", {2026, 4, 2}},       {"le 24.03.2026", {2026, 3, 24}},
    {"W17", {2026, 4, 20}},          {"W17 jeudi", {2026, 4, 23}},
    {"wk 17", {2026, 4, 20}},        {"KW17 mardi", {2026, 4, 21}},
    {"semaine 15", {2026, 4, 6}},    {"S13 jeudi", {2026, 3, 26}},
    {"sam. 21", {2026, 3, 21}},      {"ven 27/03", {2026, 3, 27}},
};

// Ranges of hours in their joining forms, and an end written alone.
struct Plage {
  const char *texte;
  int debut, duree;
};
const Plage kPlages[] = {
    {"de 14h à 16h", 840, 120},
    {"14h-15h30", 840, 90},
    {"entre 10h et 11h15", 600, 75},
    {"de 9h jusqu'à 11h", 540, 120},
    {"à 14h, fin prévue 16h30", 840, 150},
    {"14h fin prévue à 17h", 840, 180},
    {"à 9h30 fin vers 11h", 570, 90},
    {"10h, se termine à 12h", 600, 120},
    {"à 15h jusqu'à 16h30", 900, 90},
    {"à 13h30, fin à 14h15", 810, 45},
};

// Delays: the day they reach (then an hour after it), or the time of day within today.
struct Delai {
  const char *texte;
  int minutes;  // within today: minutes from now
  QDate jour;
};
const Delai kDelais[] = {
    {"dans une dizaine de jours", 0, {2026, 3, 26}},
    {"sous quinzaine", 0, {2026, 3, 30}},
    {"dans une quinzaine de jours", 0, {2026, 3, 31}},
    {"d'ici une quinzaine", 0, {2026, 3, 30}},
    {"dans une huitaine de jours", 0, {2026, 3, 24}},
    {"sous huitaine", 0, {2026, 3, 23}},
    {"dans une vingtaine de jours", 0, {2026, 4, 5}},
    {"dans 3 jours", 0, {2026, 3, 19}},
    {"dans une dizaine de minutes", 10, {}},
    {"dans une vingtaine de minutes", 20, {}},
    {"dans une trentaine de minutes", 30, {}},
};

struct Texte {
  QString texte;
  QDate jour;
  QTime heure;
  int duree;
  QString type;
};

QString joindre(const QStringList &parts) {
  QStringList l;
  for (const QString &p : parts)
    if (!p.isEmpty()) l << p;
  return l.join(QLatin1Char(' '));
}

QTime temps(int minutes) {
  return QTime(minutes / 60, minutes % 60);
}

template <typename T, std::size_t N>
const T &tirer(const T (&t)[N], QRandomGenerator &g) {
  return t[g.bounded(int(N))];
}

// `nombre` texts drawn by seed `graine`, each a composition of one kind, its parts in one of
// the orders people write.
QList<Texte> generer(int nombre, quint32 graine) {
  QRandomGenerator g(graine);
  QList<Texte> r;
  for (int k = 0; k < nombre; ++k) {
    const Activite &a = tirer(kActivites, g);
    const QString act = QString::fromUtf8(a.texte);
    const QString type = QString::fromUtf8(a.type);
    const bool avant = g.bounded(2);  // the day before the hour, or after
    switch (k % 4) {
      case 0: {  // an hour and a day
        const Heure &h = tirer(kHeures, g);
        const Jour &j = tirer(kJours, g);
        const QString heure = QString::fromUtf8(h.texte), jour = QString::fromUtf8(j.texte);
        r << Texte{avant ? joindre({act, jour, heure}) : joindre({act, heure, jour}), j.jour,
                   temps(h.minutes), a.duree, type};
        break;
      }
      case 1: {  // a part of the day and its hour
        const Moment &m = tirer(kMoments, g);
        r << Texte{joindre({act, QString::fromUtf8(m.texte)}), m.jour, temps(m.minutes), a.duree,
                   type};
        break;
      }
      case 2: {  // a range or an end, and a day
        const Plage &p = tirer(kPlages, g);
        const Jour &j = tirer(kJours, g);
        const QString plage = QString::fromUtf8(p.texte), jour = QString::fromUtf8(j.texte);
        r << Texte{avant ? joindre({act, jour, plage}) : joindre({act, plage, jour}), j.jour,
                   temps(p.debut), p.duree, type};
        break;
      }
      default: {  // a delay, and an hour after a delay in days
        const Delai &d = tirer(kDelais, g);
        const QString delai = QString::fromUtf8(d.texte);
        if (d.minutes) {
          r << Texte{joindre({act, delai}), Lundi, QTime(10, 0).addSecs(d.minutes * 60), a.duree,
                     type};
          break;
        }
        const Heure &h = tirer(kHeures, g);
        const bool avecHeure = g.bounded(2);
        r << Texte{joindre({act, delai, avecHeure ? QString::fromUtf8(h.texte) : QString()}),
                   d.jour, avecHeure ? temps(h.minutes) : QTime(10, 0), a.duree, type};
        break;
      }
    }
  }
  return r;
}

// Days that do not exist, in the forms the day analysis reads: a month's name whole or cut, a
// day and a month in figures joined by a slash, a dot or a dash, with or without a year or a
// weekday. The quick entry refuses them with a French message; none lands on a day unsaid.
const char *const kJoursInexistants[] = {
    "le 31/02",          "31/02",       "le 30.02",        "31.04",           "le 31-06",
    "le 30 février",     "le 31 avril", "le 31 sept.",     "le 29 fév. 2027", "le 29/02/2027",
    "jeudi 31 novembre", "vend. 31/04", "le 31 juin 2026", "31.11.2026",      "le 31 nov"};

QList<Texte> textesInexistants(int nombre, quint32 graine) {
  QRandomGenerator g(graine);
  QList<Texte> r;
  for (int k = 0; k < nombre; ++k) {
    const Activite &a = tirer(kActivites, g);
    const Heure &h = tirer(kHeures, g);
    const QString jour = QString::fromUtf8(kJoursInexistants[k % std::size(kJoursInexistants)]);
    const QString heure = g.bounded(3) ? QString::fromUtf8(h.texte) : QString();
    r << Texte{g.bounded(2) ? joindre({QString::fromUtf8(a.texte), jour, heure})
                            : joindre({QString::fromUtf8(a.texte), heure, jour}),
               QDate(), QTime(), a.duree, QString::fromUtf8(a.type)};
  }
  return r;
}

quint32 graineReserve() {
  bool ok = false;
  const uint g = qEnvironmentVariable("TAMSROW_GRAINE_RESERVE").toUInt(&ok);
  return ok ? g : 20260416u;
}

void lignes(const QList<Texte> &textes) {
  QTest::addColumn<QString>("texte");
  QTest::addColumn<QDate>("jour");
  QTest::addColumn<QTime>("heure");
  QTest::addColumn<int>("duree");
  QTest::addColumn<QString>("type");
  for (const Texte &t : textes)
    QTest::newRow(t.texte.toUtf8().constData()) << t.texte << t.jour << t.heure << t.duree << t.type;
}

}  // namespace

class TstExpressionsGenerees : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> env;

 private slots:
  void initTestCase() {
    env = std::make_unique<Support::Environnement>();
    DefinirEtatEcrans({});
  }
  void init() { Horloge::fixer(QDateTime(Lundi, QTime(10, 0))); }
  void cleanupTestCase() { env.reset(); }

  void reglage_data() { lignes(generer(600, 20260148u)); }
  void reglage() { verifier(); }
  // Held apart: another seed, never looked at while the grammar was built.
  // TAMSROW_GRAINE_RESERVE draws a fresh part, to give a first score on texts never seen.
  void reserve_data() { lignes(generer(600, graineReserve())); }
  void reserve() { verifier(); }

  // A day that does not exist is refused, whatever its form and place in the text.
  void inexistants_data() {
    lignes(textesInexistants(60, 20260148u));
    const QList<Texte> reserve = textesInexistants(60, graineReserve());
    for (const Texte &t : reserve)
      QTest::newRow(("réserve " + t.texte).toUtf8().constData())
          << t.texte << t.jour << t.heure << t.duree << t.type;
  }
  void inexistants() {
    QFETCH(QString, texte);
    QVERIFY2(!RefusJourInexistant(texte, Lundi).isEmpty(), qPrintable(texte));
  }

  // A weekday written with a day number that is not that weekday is said, with the day kept;
  // a weekday that agrees, or a number that counts something else, says nothing.
  void jourSemaineDiscordant_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QDate>("jour");  // the day the analysis kept
    QTest::addColumn<bool>("dit");
    QTest::newRow("date gardée") << QStringLiteral("rdv mardi 19 mars à 14h") << QDate(2026, 3, 19)
                                 << true;
    QTest::newRow("jour gardé") << QStringLiteral("rdv lun. 18 à 9h") << QDate(2026, 3, 23) << true;
    QTest::newRow("accord") << QStringLiteral("rdv jeudi 19 mars") << QDate(2026, 3, 19) << false;
    QTest::newRow("accord abrégé")
        << QStringLiteral("réunion vend. 27") << QDate(2026, 3, 27) << false;
    QTest::newRow("compte") << QStringLiteral("réunion jeudi 3 personnes") << QDate(2026, 3, 19)
                            << false;
  }
  void jourSemaineDiscordant() {
    QFETCH(QString, texte);
    QFETCH(QDate, jour);
    QFETCH(bool, dit);
    QCOMPARE(LireDate(AnalyserDate(texte)), jour);
    const QString note = RemarqueJour(texte, QDate(), jour);
    QCOMPARE(!note.isEmpty(), dit);
    if (dit)
      QVERIFY2(
          note.contains(Horloge::localeFr().toString(jour, QStringLiteral("dddd d MMMM yyyy"))),
          qPrintable(note));
  }

  // An end alone with no start hour: the action starts now (10:00), as its hour does, and
  // lasts until that end.
  void finSeule_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<QTime>("heure");
    QTest::addColumn<int>("duree");
    QTest::addColumn<QString>("type");
    QTest::newRow("fin prévue") << QStringLiteral("réunion d'équipe fin prévue 16h30") << Lundi
                                << QTime(10, 0) << 390 << QStringLiteral("Réunion");
    QTest::newRow("se termine") << QStringLiteral("rdv client se termine à 11h15") << Lundi
                                << QTime(10, 0) << 75 << QStringLiteral("Rendez-vous / Entretien");
    QTest::newRow("fin passée") << QStringLiteral("réunion bilan fin prévue 9h") << Lundi
                                << QTime(10, 0) << 90 << QStringLiteral("Réunion");
  }
  void finSeule() { verifier(); }

 private:
  void verifier() {
    QFETCH(QString, texte);
    QTEST(LireDate(AnalyserDate(texte)), "jour");
    QTEST(LireHeure(AnalyserHeure(texte)), "heure");
    QTEST(AnalyserDuree(texte), "duree");
    QTEST(DeterminerTypeAction(texte), "type");
    // A day that exists is never refused.
    QCOMPARE(RefusJourInexistant(texte, Lundi), QString());
  }
};

QTEST_MAIN(TstExpressionsGenerees)
#include "tst_expressionsgenerees.moc"
