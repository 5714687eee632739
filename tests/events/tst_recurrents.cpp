// Recurring and collective events: the words of a recurrence and its end, then the two
// loaders on both engines.
#include <QtTest>

#include "common/horloge.h"
#include "common/principale.h"
#include "data/liensfenetre.h"
#include "data/sql.h"
#include "events/recurrents.h"
#include "support/data/instantane.h"
#include "temoinsevenements.h"

using namespace ModEvenements;

namespace {

// Monday 16 March 2026 at 10:00. The dates below are derived from it, so "vendredi" as an end
// means the 20th, and an event one day earlier is past.
const QDateTime Maintenant(QDate(2026, 3, 16), QTime(10, 0));

// Reads the shared menu at the moment of the call and returns a copy, so a label list taken before
// a load does not follow later changes.
QStringList libelles() {
  return principale().MenuEvenementCollectif;
}

}  // namespace

class TstRecurrents : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this before each data row. The clock must be fixed before any reading, since
  // "jusqu'à vendredi" is resolved from today.
  void init() { Horloge::fixer(Maintenant); }
  // Runs after a failed row too, so the fixed clock does not leak into the next one.
  void cleanup() { Horloge::liberer(); }

  // Weekdays are numbered from Sunday = 1 to Saturday = 7, so lundi is 2 and jeudi is 5. This is
  // not QDate::dayOfWeek(), where Monday is 1.
  void recurrence_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QList<int>>("jours");
    QTest::addColumn<QDate>("fin");
    // The date that stands for "no end": expected when the text gives none, or gives one that
    // names no day.
    const QDate ouverte = Principale::FinRecurrenceOuverte();
    auto l = [](const char *nom, const char *t, QList<int> j, const QDate &f) {
      QTest::newRow(nom) << QString::fromUtf8(t) << j << f;
    };
    l("deux jours", "Réunion d'équipe chaque lundi et tous les jeudis", {2, 5}, ouverte);
    // The same words at the very start of the text yield no day, whereas "Point chaque lundi"
    // yields 2.
    l("chaque en tête", "Chaque lundi réunion", {}, ouverte);
    l("pluriel", "Point TOUS LES MARDIS", {3}, ouverte);
    // The list follows the order of the text, 7 then 1, and QCOMPARE on lists is sensitive to that
    // order.
    l("samedi et dimanche", "garde tous les samedis et chaque dimanche", {7, 1}, ouverte);
    l("sans jour", "relancer tous les mois", {}, ouverte);
    l("jusqu'au", "Rappeler tous les mardis jusqu'au 30 juin", {3}, QDate(2026, 6, 30));
    // "fin juin" closes a recurrence on the 28th, while the action texts in tst_textesactions.cpp
    // expect the 25th for "fin mars". The two readings differ.
    l("jusqu'à fin", "Rappeler tous les mardis jusqu'à fin juin", {3}, QDate(2026, 6, 28));
    l("jusqu'à début", "Rappeler tous les mardis jusqu'à début juillet", {3}, QDate(2026, 7, 5));
    l("JUSQU en capitales", "Point chaque lundi JUSQU'AU 4 mai", {2}, QDate(2026, 5, 4));
    l("jusqu'à nouvel ordre", "Point chaque lundi jusqu'à nouvel ordre", {2}, ouverte);
    // The weekday that names the end must not join the recurring days: the list stays {2}, and the
    // end is the first Friday after the clock.
    l("jusqu'à un jour de semaine", "Point chaque lundi jusqu'à vendredi", {2}, QDate(2026, 3, 20));
    l("jusqu'en date", "Point chaque lundi jusqu'au 15/09/2026", {2}, QDate(2026, 9, 15));
  }
  void recurrence() {
    QFETCH(QString, texte);
    QFETCH(QList<int>, jours);
    QFETCH(QDate, fin);
    QCOMPARE(JoursRecurrence(texte), jours);
    QCOMPARE(FinRecurrence(texte), fin);
  }

  void recurrents_data() { Support::moteurs_data(); }
  void recurrents() {
    Banc b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    // Without this setting the loader leaves the list untouched, as recurrentsNonGeres() checks.
    regler("GererReccurrents", true);
    QStringList statut;
    // The hook captures a local by reference, so it must be cleared before this function returns.
    // No check that could return early stands between the two.
    LiensFenetre::liens().afficherInfo = [&statut](const QString &t) { statut << t; };
    const QDateTime lundi(QDate(2026, 3, 23), QTime(9, 30));
    const QDateTime creation = Maintenant.addDays(-10);
    // The opening words take 26 characters, and 224 more make 250. The weekday sits within the
    // first 100, the part that Detail keeps.
    const QString long250 =
        QStringLiteral("Point tous les vendredis, ") + QString(224, QLatin1Char('x'));
    // One record with two weekdays gives two entries sharing its number, one for day 2 and one for
    // day 5.
    const qint64 deux = b.evenement(
        4, lundi, creation, QStringLiteral("Réunion d'équipe chaque lundi et tous les jeudis"));
    // Of the next six records none is loaded: created 91 days ago, dated before its own creation,
    // addressed to "Tous", to Julie, a registration, and recurrence words opening the text.
    b.evenement(4, lundi, Maintenant.addDays(-91), QStringLiteral("Réunion chaque lundi"));
    b.evenement(4, creation.addDays(-1), creation, QStringLiteral("Réunion chaque lundi"));
    b.evenement(4, lundi, creation, QStringLiteral("Réunion chaque lundi"), QStringLiteral("Tous"));
    b.evenement(4, lundi, creation, QStringLiteral("Réunion chaque lundi"),
                QStringLiteral("Julie"));
    b.evenement(4, lundi, creation,
                QStringLiteral("Inscription de Jean Durand à :\r\nRéunion chaque lundi"));
    b.evenement(4, lundi, creation, QStringLiteral("Chaque lundi réunion"));
    const qint64 long_ = b.evenement(-1, lundi, creation, long250);
    const qint64 fin = b.evenement(4, lundi, creation,
                                   QStringLiteral("RAPPELER TOUS LES MARDIS jusqu'au 30 juin"));
    Fonctionnel::ChargerRecurrents();
    LiensFenetre::liens().afficherInfo = nullptr;

    const QList<Principale::Recurrent> &r = principale().Recurrents;
    // Nine records go in and three are kept. The first counts twice for its two weekdays, hence
    // four entries.
    QCOMPARE(r.size(), 4);
    QCOMPARE(r.at(0).Num, deux);
    QCOMPARE(r.at(0).JourSemaine, 2);
    QCOMPARE(r.at(1).Num, deux);
    QCOMPARE(r.at(1).JourSemaine, 5);
    QCOMPARE(r.at(0).NumSoc, 4);
    QCOMPARE(r.at(0).Utilisateur, QStringLiteral("Paul"));
    QCOMPARE(r.at(0).DateEvenement, lundi);
    QCOMPARE(r.at(0).DateCreationEvt, creation);
    QCOMPARE(r.at(0).Fin, Principale::FinRecurrenceOuverte());
    // A comma in the text no longer keeps a record from being drawn.
    QCOMPARE(r.at(2).Num, long_);
    QCOMPARE(r.at(2).NumSoc, -1);
    QCOMPARE(r.at(2).Detail, long250.left(100));
    QCOMPARE(r.at(2).JourSemaine, 6);
    QCOMPARE(r.at(3).Num, fin);
    QCOMPARE(r.at(3).Fin, QDate(2026, 6, 30));
    // The status line is set once, then emptied when the load ends.
    QCOMPARE(statut, (QStringList{QStringLiteral("Chargement récurrents"), QString()}));
  }

  // Not managed, or fast mode: the list stays exactly as it was.
  void recurrentsNonGeres_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("geres");
    QTest::addColumn<bool>("rapide");
    Support::lignesMoteurs("non gérés", false, false);
    Support::lignesMoteurs("mode rapide", true, true);
  }
  void recurrentsNonGeres() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, geres);
    QFETCH(bool, rapide);
    Banc b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    regler("GererReccurrents", geres);
    regler("ModeRapide", rapide);
    // This event would be loaded under normal settings, so an unchanged list shows that the loader
    // did not run, not that it found nothing.
    b.evenement(4, Maintenant.addDays(7), Maintenant, QStringLiteral("Réunion chaque lundi"));
    Principale::Recurrent ancien;
    // A number no inserted record is expected to carry marks the old entry: a cleared or reloaded
    // list would lose it.
    ancien.Num = 77;
    principale().Recurrents = {ancien};
    Fonctionnel::ChargerRecurrents();
    QCOMPARE(principale().Recurrents.size(), 1);
    QCOMPARE(principale().Recurrents.first().Num, 77);
  }

  // The user's future meetings, trainings and events, by date; every one is listed.
  void collectifs_data() { Support::moteurs_data(); }
  void collectifs() {
    Banc b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    // State before any load: a one-item menu and a placeholder word. A load that finds nothing
    // leaves an empty string instead, as the end of this test shows.
    QCOMPARE(libelles(), QStringList{QStringLiteral("Evt")});
    QCOMPARE(principale().Collectifs, QStringLiteral("Collectifs"));
    const QDateTime creation = Maintenant.addDays(-3);
    // Inserted first though it is the latest, so that the order checked below comes from the dates
    // and not from insertion.
    const qint64 avril = b.evenement(4, QDateTime(QDate(2026, 4, 2), QTime(9, 0)), creation,
                                     QStringLiteral("Formation Excel"));
    const qint64 mars14 = b.evenement(4, QDateTime(QDate(2026, 3, 18), QTime(14, 0)), creation,
                                      QStringLiteral("Réunion budget"));
    const qint64 mars15 = b.evenement(4, QDateTime(QDate(2026, 3, 19), QTime(8, 0)), creation,
                                      QStringLiteral("Colloque RH"));
    // Past, a history entry, another user, a registration, another type: none listed.
    b.evenement(4, Maintenant.addDays(-1), creation, QStringLiteral("Réunion passée"));
    // Event and creation times are equal here, which marks a history entry, not a planned meeting.
    b.evenement(4, Maintenant.addDays(5), Maintenant.addDays(5), QStringLiteral("Réunion notée"));
    b.evenement(4, Maintenant.addDays(5), creation, QStringLiteral("Réunion"),
                QStringLiteral("Julie"));
    b.evenement(4, Maintenant.addDays(5), creation,
                QStringLiteral("Inscription de Jean à :\r\nRéunion budget"));
    b.evenement(4, Maintenant.addDays(5), creation, QStringLiteral("Appeler le client"));
    Fonctionnel::ChargerEvtCollectifs();
    QCOMPARE(libelles(),
             (QStringList{QStringLiteral("18/03 - Réunion"), QStringLiteral("19/03 - Evènement"),
                          QStringLiteral("02/04 - Formation")}));
    // The numbers are stored with a leading space, so splitting gives an empty word first: menu
    // item 0 matches word 1.
    const QStringList mots = principale().Collectifs.split(QLatin1Char(' '));
    QCOMPARE(mots, (QStringList{QString(), QString::number(mars14), QString::number(mars15),
                                QString::number(avril)}));

    // More than 21: all of them, item k matching word k + 1.
    for (int i = 0; i < 25; ++i)
      b.evenement(4, Maintenant.addDays(30 + i), creation, QStringLiteral("Réunion d'équipe"));
    Fonctionnel::ChargerEvtCollectifs();
    QCOMPARE(libelles().size(), 28);
    QCOMPARE(principale().Collectifs.split(QLatin1Char(' ')).size(), 29);

    // Hundreds of rows, typed by several threads: each listed row still matches its own
    // text and number, in the order of dates, across the threads' slices.
    QVERIFY(Support::semer(QStringLiteral("DELETE FROM Evenements")).isActive());
    QList<qint64> formations;
    for (int i = 0; i < 700; ++i) {
      // One event a minute from 17 March 10:00. The last, i = 699, falls at 21:39 the same day, so
      // all labels share the date and the order by time equals insertion order.
      const QDateTime jour = Maintenant.addDays(1).addSecs(60 * i);
      if (i % 3 == 0)
        formations << b.evenement(4, jour, creation, QStringLiteral("Formation n°%1").arg(i));
      else
        b.evenement(4, jour, creation, QStringLiteral("Appeler le client n°%1").arg(i));
    }
    Fonctionnel::ChargerEvtCollectifs();
    // Multiples of 3 from 0 to 699 make 234 trainings.
    QCOMPARE(libelles().size(), formations.size());
    QCOMPARE(libelles().constFirst(), QStringLiteral("17/03 - Formation"));
    QStringList attendus{QString()};
    for (qint64 n : formations) attendus << QString::number(n);
    QCOMPARE(principale().Collectifs.split(QLatin1Char(' ')), attendus);

    // The last one deleted: the empty marker again.
    QVERIFY(Support::semer(QStringLiteral("DELETE FROM Evenements")).isActive());
    Fonctionnel::ChargerEvtCollectifs();
    QCOMPARE(libelles(), QStringList{QStringLiteral("Evt")});
    QCOMPARE(principale().Collectifs, QString());
  }

  void collectifsModeRapide_data() { Support::moteurs_data(); }
  void collectifsModeRapide() {
    Banc b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    regler("ModeRapide", true);
    b.evenement(4, Maintenant.addDays(2), Maintenant, QStringLiteral("Réunion budget"));
    Fonctionnel::ChargerEvtCollectifs();
    QCOMPARE(libelles(), QStringList{QStringLiteral("Evt")});
    QCOMPARE(principale().Collectifs, QStringLiteral("Collectifs"));
  }

  // The quick entry's addition keeps the menu and the numbers in step.
  void ajouterCollectif() {
    Support::Environnement env;
    // The first addition replaces both placeholders instead of following them. Dates before the
    // clock's day are accepted: unlike the loader, this call does not filter on the date.
    AjouterCollectif(812, QDateTime(QDate(2026, 3, 14), QTime(9, 0)), QStringLiteral("Réunion"));
    AjouterCollectif(815, QDateTime(QDate(2026, 3, 15), QTime(9, 0)), QStringLiteral("Réunion"));
    QCOMPARE(libelles(),
             (QStringList{QStringLiteral("14/03 - Réunion"), QStringLiteral("15/03 - Réunion")}));
    QCOMPARE(principale().Collectifs, QStringLiteral(" 812 815"));
    QCOMPARE(principale().Collectifs.split(QLatin1Char(' ')).value(1 + 1), QStringLiteral("815"));
  }
};

// The moc include comes after the class, since the generated code needs the full definition of a
// Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TstRecurrents)
#include "tst_recurrents.moc"
