// Month steps with the reference day, the Shell sort, and UTC / local time conversions
// across the daylight-saving changes.
#include <QtTest>

#include "common/dates.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "support/environnement.h"

// Exercises month steps, the sort, conversions between UTC and local time, and the reading and
// display of dates. The month steps depend on shared state, `principale().JourReference`, and on
// the clock, so those slots create an `Environnement` first and set their values afterwards. Time
// zone slots mostly pass the zone explicitly, though local QDateTime values and the default zone
// follow the TZ of the process. Date reading is compared with a slower reference written out in
// the test itself.
class TstDates : public QObject {
  Q_OBJECT
 private slots:
  void moisSuivant_data() {
    QTest::addColumn<int>("reference");
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<QDate>("attendu");
    // The target day comes from the reference, not from `jour`: 10 January with reference 31 aims
    // at 31 February and is cut back to the 29th.
    QTest::newRow("janvier bissextile") << 31 << QDate(2024, 1, 10) << QDate(2024, 2, 29);
    QTest::newRow("janvier 2023") << 31 << QDate(2023, 1, 31) << QDate(2023, 2, 28);
    // The shorter month doesn't wear the day down: from February the step returns to the 31st,
    // because the reference still says 31.
    QTest::newRow("fevrier") << 31 << QDate(2024, 2, 1) << QDate(2024, 3, 31);
    QTest::newRow("mars") << 31 << QDate(2024, 3, 5) << QDate(2024, 4, 30);
    QTest::newRow("decembre") << 31 << QDate(2024, 12, 20) << QDate(2025, 1, 31);
    // The 31st of January leads to 15 February, which shows that the day of `jour` is ignored.
    QTest::newRow("le 15") << 15 << QDate(2024, 1, 31) << QDate(2024, 2, 15);
    // 1900 is divisible by 100 but not by 400, so its February has 28 days.
    QTest::newRow("1900") << 30 << QDate(1900, 1, 3) << QDate(1900, 2, 28);
  }
  void moisSuivant() {
    QFETCH(int, reference);
    QFETCH(QDate, jour);
    QFETCH(QDate, attendu);
    Support::Environnement env;
    // January accepts days 1 to 31, so any reference in the table makes a valid date; just its day
    // counts for the step.
    principale().JourReference = QDate(2020, 1, reference);
    QCOMPARE(Fonctionnel::MoisSuivant(jour), attendu);
    QCOMPARE(principale().JourReference, QDate(2020, 1, reference));  // never moved by a step
  }

  void moisPrecedent_data() {
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<QDate>("attendu");
    // With the reference on the 31st, each row lands on the last day of the previous month; the
    // two March rows tell 1900, a common year, from 2000, a leap year.
    QTest::newRow("mars 1900") << QDate(1900, 3, 12) << QDate(1900, 2, 28);
    QTest::newRow("mars 2000") << QDate(2000, 3, 1) << QDate(2000, 2, 29);
    QTest::newRow("janvier 2025") << QDate(2025, 1, 15) << QDate(2024, 12, 31);
    QTest::newRow("mai") << QDate(2025, 5, 31) << QDate(2025, 4, 30);
    QTest::newRow("aout") << QDate(2025, 8, 2) << QDate(2025, 7, 31);
  }
  void moisPrecedent() {
    QFETCH(QDate, jour);
    QFETCH(QDate, attendu);
    Support::Environnement env;
    principale().JourReference = QDate(2026, 3, 31);
    QCOMPARE(Fonctionnel::MoisPrecedent(jour), attendu);
  }

  void referenceNulleDevientAujourdhui() {
    Support::Environnement env;
    Horloge::fixer(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
    // Earlier slots set this same field, so a fresh environment has to start with it cleared for
    // the fallback to be tested.
    QVERIFY(!principale().JourReference.isValid());
    QCOMPARE(Fonctionnel::MoisSuivant(QDate(2026, 3, 31)), QDate(2026, 4, 30));
    // The fallback is stored, not just used: the first step writes today's date into the shared
    // field, and later steps rely on it.
    QCOMPARE(principale().JourReference, QDate(2026, 3, 31));
    // Cleared again so that MoisPrecedent has to fill it by itself. Day 31 of today then gives 28
    // February, where the day of `jour` would have given the 2nd.
    principale().JourReference = QDate();
    QCOMPARE(Fonctionnel::MoisPrecedent(QDate(2026, 3, 2)), QDate(2026, 2, 28));
  }

  void triShell() {
    QList<int> a{5, 3, 9, 1};
    Fonctionnel::TriShell(a);
    QCOMPARE(a, (QList<int>{1, 3, 5, 9}));
    QList<int> un{7};
    Fonctionnel::TriShell(un);
    QCOMPARE(un, QList<int>{7});
    QList<int> vide;
    Fonctionnel::TriShell(vide);
    QVERIFY(vide.isEmpty());
    // Already sorted, with a duplicate: equal values must neither vanish nor make the sort loop.
    QList<double> trie{1, 2, 2, 3};
    Fonctionnel::TriShell(trie);
    QCOMPARE(trie, (QList<double>{1, 2, 2, 3}));
    // Only the range asked for moves.
    QList<int> partiel{9, 8, 7, 6, 5, 0};
    // Both bounds are included: indexes 1 to 4 hold 8, 7, 6, 5 and are reversed, while the 9
    // before and the 0 after stay in place.
    Fonctionnel::TriShell(partiel, 1, 4);
    QCOMPARE(partiel, (QList<int>{9, 5, 6, 7, 8, 0}));
    // A long array goes through the larger gaps.
    std::vector<int> grand;
    // 503 is prime and doesn't divide 7919, so the 500 values are distinct and well scattered, and
    // the same at each run. The largest product, 499 * 7919, fits easily in an int.
    for (int i = 0; i < 500; ++i) grand.push_back((i * 7919) % 503);
    Fonctionnel::TriShell(grand);
    QVERIFY(std::is_sorted(grand.begin(), grand.end()));
    QStringList textes{QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a")};
    Fonctionnel::TriShell(textes);
    // Strings sort by character code, not by dictionary order: "B" (0x42) comes before "a" (0x61).
    QCOMPARE(textes, (QStringList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}));
  }

  void utcVersLocal() {
    const QTimeZone paris("Europe/Paris");
    QVERIFY(paris.isValid());
    // A summer date converts with daylight time whatever the season of the clock.
    QCOMPARE(
        TimeMod::UTCversLocal(QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC), paris).time(),
        QTime(14, 0));
    // Winter adds one hour instead of two, and the 900 milliseconds are dropped, not rounded up to
    // second 31.
    QCOMPARE(
        TimeMod::UTCversLocal(QDateTime(QDate(2026, 1, 15), QTime(12, 0, 30, 900), Qt::UTC), paris)
            .time(),
        QTime(13, 0, 30));
  }

  void localVersUtc_data() {
    QTest::addColumn<QDateTime>("local");
    QTest::addColumn<QList<QDateTime>>("attendu");
    const auto utc = [](int a, int m, int j, int h, int mi) {
      return QDateTime(QDate(a, m, j), QTime(h, mi), Qt::UTC);
    };
    // Built without a zone, as a local time; the zone to interpret it in is given later to
    // LocalVersUTC.
    const auto loc = [](int a, int m, int j, int h, int mi) {
      return QDateTime(QDate(a, m, j), QTime(h, mi));
    };
    QTest::newRow("hiver") << loc(2026, 1, 15, 10, 0) << QList<QDateTime>{utc(2026, 1, 15, 9, 0)};
    QTest::newRow("ete") << loc(2026, 7, 1, 14, 0) << QList<QDateTime>{utc(2026, 7, 1, 12, 0)};
    // On 25 October 2026 Paris goes back from 3:00 to 2:00, so 2:30 happens twice: at UTC+2 it is
    // 0:30 UTC, at UTC+1 it is 1:30. Both are returned, earliest first.
    QTest::newRow("heure repetee")
        << loc(2026, 10, 25, 2, 30)
        << QList<QDateTime>{utc(2026, 10, 25, 0, 30), utc(2026, 10, 25, 1, 30)};
    // On 29 March the clock jumps from 2:00 to 3:00, so 2:30 never exists and the list is empty.
    // Callers must handle zero, one or two results.
    QTest::newRow("heure sautee") << loc(2026, 3, 29, 2, 30) << QList<QDateTime>{};
    QTest::newRow("juste avant le saut")
        << loc(2026, 3, 29, 1, 59) << QList<QDateTime>{utc(2026, 3, 29, 0, 59)};
    // One minute of UTC separates this row from the previous one, 0:59 and 1:00, though the local
    // clocks differ by an hour and a minute.
    QTest::newRow("juste apres le saut")
        << loc(2026, 3, 29, 3, 0) << QList<QDateTime>{utc(2026, 3, 29, 1, 0)};
  }
  void localVersUtc() {
    QFETCH(QDateTime, local);
    QFETCH(QList<QDateTime>, attendu);
    const QList<QDateTime> r = TimeMod::LocalVersUTC(local, QTimeZone("Europe/Paris"));
    QCOMPARE(r, attendu);
    // QDateTime equality compares instants, so a result in local time would pass the line above;
    // the UTC form needs its own check.
    for (const QDateTime &t : r) QCOMPARE(t.timeSpec(), Qt::UTC);
  }

  // A zero or missing date shows as an empty field, in every form a record holds it.
  void dateZeroVide_data() {
    QTest::addColumn<QVariant>("valeur");
    QTest::addColumn<bool>("nulle");
    QTest::addColumn<QString>("texte");
    QTest::newRow("absente") << QVariant() << true << QString();
    // A typed null, distinct from the QVariant without type in the previous row, must be
    // recognised as well.
    QTest::newRow("nulle SQL") << QVariant(QMetaType(QMetaType::QDateTime)) << true << QString();
    QTest::newRow("texte vide") << QVariant(QString()) << true << QString();
    // 30 December 1899 is day zero of OLE automation dates, so a stored 0 reads as this day.
    QTest::newRow("zéro instant") << QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0))) << true
                                  << QString();
    QTest::newRow("zéro date") << QVariant(QDate(1899, 12, 30)) << true << QString();
    QTest::newRow("zéro texte stocké")
        << QVariant(QStringLiteral("1899-12-30 00:00:00")) << true << QString();
    QTest::newRow("zéro texte français")
        << QVariant(QStringLiteral("30/12/1899")) << true << QString();
    // The day before zero is an ordinary date and is displayed: the test is for equality with day
    // zero, not for being at or before it.
    QTest::newRow("veille du zéro")
        << QVariant(QDate(1899, 12, 29)) << false << QStringLiteral("29/12/1899");
    QTest::newRow("instant") << QVariant(QDateTime(QDate(2026, 3, 16), QTime(10, 0))) << false
                             << QStringLiteral("16/03/2026");
    QTest::newRow("texte stocké") << QVariant(QStringLiteral("2026-03-01 08:30:00")) << false
                                  << QStringLiteral("01/03/2026");
    // Text that isn't a date counts as null but is still shown as written, so an empty display
    // can't be deduced from EstDateNulle alone.
    QTest::newRow("pas une date") << QVariant(QStringLiteral("bientôt")) << true
                                  << QStringLiteral("bientôt");
  }
  void dateZeroVide() {
    QFETCH(QVariant, valeur);
    QFETCH(bool, nulle);
    QFETCH(QString, texte);
    QCOMPARE(Systeme::EstDateNulle(valeur), nulle);
    QCOMPARE(Systeme::TexteDate(valeur), texte);
  }

  // A date text reads as the first of its formats that takes it, whether the text has one of
  // the forms the lists read at once (the bases' and the French day) or another.
  void lireTexteDate_data() {
    QTest::addColumn<QString>("texte");
    // Beside the plain forms, rows cover fields just out of range (month 13, second 60), leap
    // days, misplaced signs or separators, and the hours skipped or repeated in Paris. The text
    // also serves as the row's name.
    for (const char *t : {"2026-03-01 08:30:00",
                          "2026-03-01",
                          "01/03/2026",
                          "01/03/2026 08:30:00",
                          " 2026-03-01 ",
                          "2024-02-29 23:59:59",
                          "2023-02-29",
                          "29/02/2023",
                          "2026-13-01",
                          "2026-00-10",
                          "2026-01-32",
                          "2026-01-01 24:00:00",
                          "2026-01-01 12:60:00",
                          "2026-01-01 12:00:60",
                          "1899-12-30 00:00:00",
                          "0001-01-01",
                          "0000-01-01",
                          "2026-01-0a",
                          "2026/01/01",
                          "2026-01-01T08:30:00",
                          "2026-01-01 08:30:00.250",
                          "01/03/2026 08:30",
                          "1/3/2026",
                          "2026-03-29 02:30:00",
                          "2026-03-29 03:00:00",
                          "2026-10-25 02:30:00",
                          "2026-10-25 01:59:59",
                          "2026-10-25 03:00:00",
                          "25/10/2026 02:30:00",
                          "2026-1-01",
                          "+026-01-01",
                          "2026-01-01x12:00:00",
                          "2026-01-01 12:00:0",
                          "bientôt",
                          ""})
      QTest::newRow(t) << QString::fromUtf8(t);
  }
  void lireTexteDate() {
    QFETCH(QString, texte);
    // The formats in turn, as every text was read before its forms were read at once.
    QDateTime attendu;
    // Order matters, as the first format that fits wins and ends the loop.
    for (const char *f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                          "yyyy-MM-dd", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
      QDateTime dt = QDateTime::fromString(texte.trimmed(), QString::fromLatin1(f));
      if (!dt.isValid()) {
        // Second chance with the date alone: startOfDay() gives the first instant of that day,
        // which in some zones isn't midnight.
        const QDate d = QDate::fromString(texte.trimmed(), QString::fromLatin1(f));
        if (d.isValid()) dt = d.startOfDay();
      }
      if (dt.isValid()) {
        attendu = dt;
        break;
      }
    }
    const QDateTime lu = Systeme::LireTexteDate(texte);
    QCOMPARE(lu.isValid(), attendu.isValid());
    // Both are invalid at this point, so there is nothing further to compare.
    if (!attendu.isValid()) return;
    // The instant is compared as well as the clock fields below, because 2:30 on 25 October has
    // the same date and time in both passes; the milliseconds tell which one was chosen.
    QCOMPARE(lu.toMSecsSinceEpoch(), attendu.toMSecsSinceEpoch());
    QCOMPARE(lu.timeSpec(), attendu.timeSpec());
    QCOMPARE(lu.date(), attendu.date());
    QCOMPARE(lu.time(), attendu.time());
  }

  void zoneSansHeureDEte() {
    // Tokyo has kept one offset all year since 1952.
    const QTimeZone tokyo("Asia/Tokyo");
    // 25 October at 2:30 is ambiguous in Paris but not in Tokyo, so a result that leaned on the
    // zone of the process would give two instants.
    for (const int mois : {1, 3, 7, 10}) {
      const QList<QDateTime> r =
          TimeMod::LocalVersUTC(QDateTime(QDate(2026, mois, 25), QTime(2, 30)), tokyo);
      // QCOMPARE leaves the slot on failure, which keeps first() from being called on an empty
      // list.
      QCOMPARE(r.size(), 1);
      // Tokyo is nine hours ahead, so 2:30 on the 25th falls on the previous day in UTC, at 17:30.
      QCOMPARE(r.first(), QDateTime(QDate(2026, mois, 24), QTime(17, 30), Qt::UTC));
    }
  }

  // The zone argument is left out here, so 14:00 becomes 12:00 UTC just where the process runs on
  // Paris summer time; another TZ would make the slot fail.
  void zoneDuPoste() {
    // The tests run with TZ=Europe/Paris: the default zone is the computer's.
    QCOMPARE(TimeMod::LocalVersUTC(QDateTime(QDate(2026, 7, 1), QTime(14, 0))),
             QList<QDateTime>{QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC)});
  }
};

QTEST_GUILESS_MAIN(TstDates)
#include "tst_dates.moc"
