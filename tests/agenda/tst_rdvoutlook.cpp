// The appointments of the local calendar folder as the agenda's week reads them: one VEVENT
// per file with its start, end or duration and subject (escapes, folded lines, time zones,
// a day without time), the repeat rules the calendars write (daily, weekly on named days,
// monthly, count, end date, excluded dates, a moved occurrence), broken files passed over
// and the folder absent.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "common/horloge.h"
#include "common/journal.h"
#include "data/parametres.h"
#include "mailfolder/dossieroutlook.h"
#include "mailfolder/rdvoutlook.h"
#include "support/environnement.h"
#include "support/ressources.h"

using Outlook::RendezVous;

namespace {

// Monday 13 to Monday 20 December 2010, both at midnight in local time. The upper bound is
// excluded: an appointment starting exactly at Fin is left out. The expected lists of the tests
// that use this pair were worked out from it by hand, so moving either date means recomputing
// them.
const QDateTime Debut(QDate(2010, 12, 13), QTime(0, 0));
const QDateTime Fin(QDate(2010, 12, 20), QTime(0, 0));

// Puts the given property lines inside one VEVENT of a minimal calendar. Each line handed in must
// end with its own CRLF, the last one included, because END:VEVENT is appended directly behind it
// and would otherwise become part of the last value.
QString vevent(const QString &lignes) {
  return QStringLiteral(
             "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//FR\r\nBEGIN:VEVENT\r\n") +
         lignes + QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
}

// Flattens appointments to text so that a failed comparison prints something readable. Only the
// start carries its day: an all-day entry from the 17th at 00:00 to the 18th at 00:00 reads "17
// 00:00-00:00", and so would an entry without length. The order of the list is kept, so the
// comparisons check sorting too.
QStringList resume(const QList<RendezVous> &l) {
  QStringList r;
  for (const RendezVous &v : l)
    r << v.debut.toString(QStringLiteral("dd HH:mm")) + QLatin1Char('-') +
             v.fin.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + v.sujet;
  return r;
}

}  // namespace

// Feeds calendar text to LireCalendrierIcs and compares what comes out for a fixed week, then does
// the same through a real folder with RendezVousEntre. The data-driven tests pair a _data slot,
// which lists the inputs and expected results, with the slot that runs once per row. Expected
// hours are local and suppose a zone one hour ahead of UTC in December: 13:00Z must read 14:00.
class TstRdvOutlook : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  // One environment serves the whole class, so a setting changed by one test is still there for
  // the next. dossier() relies on finding no folder chosen at its start and clears its choice at
  // its end.
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  // Each row gives a whole calendar text and the lines resume() must produce for the week. An
  // event with neither end nor duration is expected to end when it starts, hence the many
  // "08:00-08:00".
  void lecture_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("attendu");
    QTest::newRow("start and end, escapes")
        << vevent(QStringLiteral("UID:1\r\nDTSTART:20101214T103000\r\nDTEND:20101214T113000\r\n"
                                 "SUMMARY:Rdv Dupont\\, Durand\\; budget\r\n"))
        << QStringList{QStringLiteral("14 10:30-11:30 Rdv Dupont, Durand; budget")};
    // Unfolding removes the line break and the single space after it, so the space before the
    // break is the one left between the two words. The alarm has a SUMMARY of its own, "Rappel",
    // which must not replace the event's.
    QTest::newRow("folded line, duration, alarm inside")
        << vevent(QStringLiteral("DTSTART:20101215T090000\r\nDURATION:PT45M\r\nSUMMARY:Réunion \r\n"
                                 " d'équipe\r\nBEGIN:VALARM\r\nTRIGGER:-PT15M\r\nSUMMARY:Rappel\r\n"
                                 "END:VALARM\r\n"))
        << QStringList{QStringLiteral("15 09:00-09:45 Réunion d'équipe")};
    QTest::newRow("UTC time")
        << vevent(QStringLiteral(
               "DTSTART:20101216T130000Z\r\nDTEND:20101216T140000Z\r\nSUMMARY:Appel\r\n"))
        << QStringList{QStringLiteral("16 14:00-15:00 Appel")};
    // 08:00 in New York in December is 13:00 UTC, hence 14:00 local. The zone is given on the
    // start and on the end, and both have to be converted.
    QTest::newRow("time zone named")
        << vevent(
               QStringLiteral("DTSTART;TZID=America/New_York:20101216T080000\r\n"
                              "DTEND;TZID=America/New_York:20101216T083000\r\nSUMMARY:Visio\r\n"))
        << QStringList{QStringLiteral("16 14:00-14:30 Visio")};
    // A DTEND given as a date is exclusive in iCalendar: the 18th means that the event covers the
    // 17th alone.
    QTest::newRow("day without time")
        << vevent(QStringLiteral(
               "DTSTART;VALUE=DATE:20101217\r\nDTEND;VALUE=DATE:20101218\r\nSUMMARY:Congés\r\n"))
        << QStringList{QStringLiteral("17 00:00-00:00 Congés")};
    // The start equals Fin to the second, which pins the upper bound of the week as exclusive.
    QTest::newRow("outside the week")
        << vevent(QStringLiteral("DTSTART:20101220T000000\r\nSUMMARY:Lundi suivant\r\n"))
        << QStringList{};
    QTest::newRow("no start") << vevent(QStringLiteral("SUMMARY:Sans date\r\n")) << QStringList{};
    QTest::newRow("cancelled")
        << vevent(
               QStringLiteral("DTSTART:20101214T100000\r\nSTATUS:CANCELLED\r\nSUMMARY:Annulé\r\n"))
        << QStringList{};
    // COUNT is consumed from DTSTART, not from the start of the week: the four occurrences fall on
    // the 11th, 12th, 13th and 14th, and the first two are already spent when the week begins.
    // Counting from Monday would wrongly give four lines.
    QTest::newRow("daily, count 3, started before the week")
        << vevent(QStringLiteral("DTSTART:20101211T080000\r\nDTEND:20101211T081500\r\n"
                                 "RRULE:FREQ=DAILY;COUNT=4\r\nSUMMARY:Point\r\n"))
        << QStringList{QStringLiteral("13 08:00-08:15 Point"),
                       QStringLiteral("14 08:00-08:15 Point")};
    // The rule starts on Monday 29 November and gives Monday 13 and Thursday 16 in this week.
    // EXDATE names the Monday by its exact start time, so only the Thursday is left. UNTIL is a
    // bare date here while DTSTART has a time.
    QTest::newRow("weekly on two days, one excluded")
        << vevent(QStringLiteral("DTSTART:20101129T170000\r\nDTEND:20101129T180000\r\n"
                                 "RRULE:FREQ=WEEKLY;BYDAY=MO,TH;UNTIL=20101231\r\n"
                                 "EXDATE:20101213T170000\r\nSUMMARY:Sport\r\n"))
        << QStringList{QStringLiteral("16 17:00-18:00 Sport")};
    // From Monday 6 December a step of two weeks leads to the 20th at 09:00, past the end of the
    // week. Ignoring INTERVAL would show the event on the 13th.
    QTest::newRow("every other week")
        << vevent(QStringLiteral(
               "DTSTART:20101206T090000\r\nRRULE:FREQ=WEEKLY;INTERVAL=2\r\nSUMMARY:Bilan\r\n"))
        << QStringList{};
    // No BYMONTHDAY is written, so the day of the month comes from DTSTART: 15 September leads to
    // 15 December.
    QTest::newRow("monthly on the 15th")
        << vevent(QStringLiteral("DTSTART:20100915T110000\r\nDTEND:20100915T120000\r\n"
                                 "RRULE:FREQ=MONTHLY\r\nSUMMARY:Paie\r\n"))
        << QStringList{QStringLiteral("15 11:00-12:00 Paie")};
    // Rules a hand-written reader would miss, walked by libical.
    QTest::newRow("second Tuesday of the month")
        << vevent(QStringLiteral("DTSTART:20101012T100000\r\nDURATION:PT1H\r\n"
                                 "RRULE:FREQ=MONTHLY;BYDAY=2TU\r\nSUMMARY:Comité\r\n"))
        << QStringList{QStringLiteral("14 10:00-11:00 Comité")};
    // BYSETPOS=-1 keeps the last of the month's weekdays. In December 2010 that is Friday the
    // 31st, outside the week, so taking BYDAY alone would show up here as five unwanted lines.
    QTest::newRow("last working day of the month, week of the 31st")
        << vevent(QStringLiteral("DTSTART:20101029T160000\r\nRRULE:FREQ=MONTHLY;"
                                 "BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1\r\nSUMMARY:Clôture\r\n"))
        << QStringList{};
    // The yearly rule lands on 13 December 2010 and the EXDATE removes it, although it names a
    // whole day and not the 09:00 start. The RDATE then adds the 15th, which no rule produces.
    QTest::newRow("yearly, added date, day excluded")
        << vevent(QStringLiteral("DTSTART:20091213T090000\r\nRRULE:FREQ=YEARLY\r\n"
                                 "RDATE:20101215T090000\r\nEXDATE;VALUE=DATE:20101213\r\n"
                                 "SUMMARY:Inventaire\r\n"))
        << QStringList{QStringLiteral("15 09:00-09:00 Inventaire")};
    // Rules libical would search for centuries: read as not understood.
    QTest::newRow("hourly, only on a day of October")
        << vevent(QStringLiteral("DTSTART:20101214T080000\r\nRRULE:FREQ=HOURLY;BYMONTH=10;"
                                 "BYDAY=-1SU\r\nSUMMARY:Heure\r\n"))
        << QStringList{QStringLiteral("14 08:00-08:00 Heure")};
    // 30 February does not exist, so a search for the next match would never end. The event still
    // has to appear once, at its DTSTART.
    QTest::newRow("every minute on a day that never comes")
        << vevent(QStringLiteral("DTSTART:20101214T080000\r\nRRULE:FREQ=MINUTELY;BYMONTH=2;"
                                 "BYMONTHDAY=30\r\nSUMMARY:Minute\r\n"))
        << QStringList{QStringLiteral("14 08:00-08:00 Minute")};
    // An ordinal such as 2TU has a meaning only in monthly and yearly rules. In a weekly one the
    // rule is dropped and the event keeps its own start.
    QTest::newRow("ordinal day in a weekly rule")
        << vevent(QStringLiteral("DTSTART:20101214T080000\r\nRRULE:FREQ=WEEKLY;BYDAY=2TU\r\n"
                                 "SUMMARY:Semaine\r\n"))
        << QStringList{QStringLiteral("14 08:00-08:00 Semaine")};
    // A frequent rule is not refused for its frequency alone. The five occurrences run from 21:00
    // on the 19th to 01:00 on the 20th, and the last two fall at or after Fin.
    QTest::newRow("every hour, no filter")
        << vevent(QStringLiteral("DTSTART:20101219T210000\r\nRRULE:FREQ=HOURLY;COUNT=5\r\n"
                                 "SUMMARY:Veille\r\n"))
        << QStringList{QStringLiteral("19 21:00-21:00 Veille"),
                       QStringLiteral("19 22:00-22:00 Veille"),
                       QStringLiteral("19 23:00-23:00 Veille")};
    QTest::newRow("rule not understood: its first occurrence")
        << vevent(QStringLiteral("DTSTART:20101214T080000\r\nRRULE:FREQ=PARFOIS;BYDAY=XX\r\n"
                                 "SUMMARY:Flou\r\n"))
        << QStringList{QStringLiteral("14 08:00-08:00 Flou")};
    // The rule has run for 7,651 days when the week opens, so the reader has to get past those
    // occurrences without giving up. The EXDATE also holds two values separated by a comma, and
    // both the 15th and the 16th must go.
    QTest::newRow("endless daily rule from long ago")
        << vevent(QStringLiteral("DTSTART:19900101T070000\r\nRRULE:FREQ=DAILY\r\n"
                                 "EXDATE:20101215T070000,20101216T070000\r\nSUMMARY:Café\r\n"))
        << QStringList{QStringLiteral("13 07:00-07:00 Café"), QStringLiteral("14 07:00-07:00 Café"),
                       QStringLiteral("17 07:00-07:00 Café"), QStringLiteral("18 07:00-07:00 Café"),
                       QStringLiteral("19 07:00-07:00 Café")};
    // Windows calendars write their own zone names instead of IANA ones. This name has to lead to
    // the same offset as America/New_York: 08:00 becomes 14:00.
    QTest::newRow("Windows zone name")
        << vevent(QStringLiteral("DTSTART;TZID=Eastern Standard Time:20101216T080000\r\n"
                                 "DURATION:PT30M\r\nSUMMARY:Visio\r\n"))
        << QStringList{QStringLiteral("16 14:00-14:30 Visio")};
    // Zones named with a program's prefix, without a VTIMEZONE: the IANA name at their end.
    QTest::newRow("prefixed zone of an old calendar add-on")
        << vevent(QStringLiteral(
               "DTSTART;TZID=/mozilla.org/20070129_1/America/New_York:20101216T080000\r\n"
               "DTEND;TZID=/mozilla.org/20070129_1/America/New_York:20101216T083000\r\n"
               "SUMMARY:Visio\r\n"))
        << QStringList{QStringLiteral("16 14:00-14:30 Visio")};
    // The IANA name itself has three parts, so keeping just the last two pieces of the path would
    // not find it. Buenos Aires is at UTC-3: 08:00 there is 11:00 UTC and 12:00 local.
    QTest::newRow("prefixed zone of three parts")
        << vevent(QStringLiteral(
               "DTSTART;TZID=/softwarestudio.org/Olson_20011030_5/America/Argentina/Buenos_Aires:"
               "20101216T080000\r\nSUMMARY:Appel\r\n"))
        << QStringList{QStringLiteral("16 12:00-12:00 Appel")};
    // No end of this path is a known zone. The hour is then taken as local and stays 08:00, and
    // the appointment is not lost.
    QTest::newRow("prefix without a zone: floating time")
        << vevent(QStringLiteral("DTSTART;TZID=/mozilla.org/20070129_1/Nulle_Part:20101216T080000"
                                 "\r\nSUMMARY:Flottant\r\n"))
        << QStringList{QStringLiteral("16 08:00-08:00 Flottant")};
    // The name means nothing outside this calendar, so the offset can come only from the
    // VTIMEZONE: 12:00 at +03:00 is 09:00 UTC and 10:00 local.
    QTest::newRow("zone the file describes")
        << QStringLiteral(
               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Fuseau maison\r\n"
               "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0300\r\n"
               "TZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\n"
               "DTSTART;TZID=Fuseau maison:20101215T120000\r\nSUMMARY:Appel\r\nEND:VEVENT\r\n"
               "END:VCALENDAR\r\n")
        << QStringList{QStringLiteral("15 10:00-10:00 Appel")};
  }
  void lecture() {
    QFETCH(QString, texte);
    QFETCH(QStringList, attendu);
    QCOMPARE(resume(Outlook::LireCalendrierIcs(texte, Debut, Fin)), attendu);
  }

  // A zone the file describes under a name the system knows too: the file's own rules hold
  // (its sender's calendar placed the appointment by them, and a zone's rules change), unless
  // they are rules libical would expand without end, then the system's. The system has
  // Fiji at UTC+13 in December 2014 (daylight time that year).
  void zoneDuFichier_data() {
    // The event runs from 10:00 to 11:00 in Fiji on 15 December 2014. The expected UTC start tells
    // which rules were applied: 22:00 on the 14th when the offset is +12:00, 21:00 when it is
    // +13:00.
    QTest::addColumn<QString>("vtimezone");
    QTest::addColumn<QDateTime>("utc");
    // Each VTIMEZONE takes the TZID that the event refers to, so the rows differ only in the
    // observances placed inside it.
    const auto zone = [](const char *observances) {
      return QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:Pacific/Fiji\r\n") +
             QString::fromLatin1(observances) + QStringLiteral("END:VTIMEZONE\r\n");
    };
    const QDateTime a22h(QDate(2014, 12, 14), QTime(22, 0), QTimeZone::utc());
    const QDateTime a21h(QDate(2014, 12, 14), QTime(21, 0), QTimeZone::utc());
    QTest::newRow("no daylight time in the file's rules")
        << zone("BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+1200\r\n"
                "TZOFFSETTO:+1200\r\nEND:STANDARD\r\n")
        << a22h;
    // The latest change before 15 December is the first Sunday of November, which moves to +13:00:
    // 10:00 is then 21:00 UTC.
    QTest::newRow("the file's yearly rules, daylight time from November")
        << zone("BEGIN:STANDARD\r\nDTSTART:19700118T030000\r\nTZOFFSETFROM:+1300\r\n"
                "TZOFFSETTO:+1200\r\nRRULE:FREQ=YEARLY;BYMONTH=1;BYDAY=3SU\r\nEND:STANDARD\r\n"
                "BEGIN:DAYLIGHT\r\nDTSTART:19701101T020000\r\nTZOFFSETFROM:+1200\r\n"
                "TZOFFSETTO:+1300\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:DAYLIGHT\r\n")
        << a21h;
    // The same two dates with the offsets exchanged. In December the file now says +12:00 where
    // the system says +13:00, so 22:00 proves that the yearly rules were taken from the file.
    QTest::newRow("the file's yearly rules, daylight time from January")
        << zone("BEGIN:STANDARD\r\nDTSTART:19701101T020000\r\nTZOFFSETFROM:+1300\r\n"
                "TZOFFSETTO:+1200\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\n"
                "BEGIN:DAYLIGHT\r\nDTSTART:19700118T030000\r\nTZOFFSETFROM:+1200\r\n"
                "TZOFFSETTO:+1300\r\nRRULE:FREQ=YEARLY;BYMONTH=1;BYDAY=3SU\r\nEND:DAYLIGHT\r\n")
        << a22h;
    // Followed literally, these observances would give +12:00 and 22:00 UTC. The 21:00 expected
    // shows that they were set aside for the system's.
    QTest::newRow("hourly changes: the system's rules")
        << zone("BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+1200\r\n"
                "TZOFFSETTO:+1200\r\nRRULE:FREQ=HOURLY\r\nEND:STANDARD\r\n")
        << a21h;
    // The frequency is yearly, yet BYHOUR multiplies it into twelve changes a year. Looking at
    // FREQ alone would let this rule through.
    QTest::newRow("every hour of a yearly rule: the system's rules")
        << zone("BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+1200\r\n"
                "TZOFFSETTO:+1200\r\nRRULE:FREQ=YEARLY;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11\r\n"
                "END:STANDARD\r\n")
        << a21h;
    QTest::newRow("no VTIMEZONE: the system's rules") << QString() << a21h;
  }
  void zoneDuFichier() {
    QFETCH(QString, vtimezone);
    QFETCH(QDateTime, utc);
    const QString texte =
        QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n") + vtimezone +
        QStringLiteral("BEGIN:VEVENT\r\nUID:fidji\r\nDTSTART;TZID=Pacific/Fiji:20141215T100000\r\n"
                       "DTEND;TZID=Pacific/Fiji:20141215T110000\r\nSUMMARY:Appel Suva\r\n"
                       "END:VEVENT\r\nEND:VCALENDAR\r\n");
    const QList<RendezVous> lus = Outlook::LireCalendrierIcs(
        texte, QDateTime(QDate(2014, 12, 10), QTime(0, 0)), QDateTime(QDate(2014, 12, 20), QTime(0, 0)));
    // Checked before first(), which must not be called on an empty list. The end is compared as
    // well because it has a TZID of its own to convert.
    QCOMPARE(lus.size(), 1);
    QCOMPARE(lus.first().debut.toUTC(), utc);
    QCOMPARE(lus.first().fin.toUTC(), utc.addSecs(3600));
  }

  // Files shaped to exhaust the reader: libical's recursion, rules repeating every second,
  // thousands of rules or excluded dates. Each ends quickly in bounded memory, with what a
  // real calendar would give, or nothing and a line in the error log.
  void hostile_data() {
    // The texts are bytes here, not strings, and go to the reader with a name to report. An empty
    // journal column means that no line about the file may be logged; otherwise it holds words the
    // line must contain.
    QTest::addColumn<QByteArray>("texte");
    QTest::addColumn<QStringList>("attendu");
    QTest::addColumn<QString>("journal");
    // The full size is reserved first, so that building the very large inputs does not copy them
    // again and again.
    auto repete = [](const QByteArray &motif, int n) {
      QByteArray r;
      r.reserve(motif.size() * n);
      for (int i = 0; i < n; ++i) r += motif;
      return r;
    };
    // The opening and closing lines balance, so depth is the only thing wrong with this calendar.
    // The innermost event is valid and dated in the week, yet nothing of the file is kept.
    QTest::newRow("60,000 nested components")
        << QByteArray("BEGIN:VCALENDAR\r\n") + repete("BEGIN:VEVENT\r\n", 60000) +
               "DTSTART:20101214T100000\r\nSUMMARY:Profond\r\n" + repete("END:VEVENT\r\n", 60000) +
               "END:VCALENDAR\r\n"
        << QStringList{} << QStringLiteral("trop imbriqués");
    // One such event has 604,800 occurrences in the week, so a thousand of them would make over
    // 600 million appointments. The reader must give up on the file rather than return a part of
    // it.
    QTest::newRow("1,000 events every second")
        << QByteArray("BEGIN:VCALENDAR\r\n") +
               repete(
                   "BEGIN:VEVENT\r\nDTSTART:20101213T000000\r\nRRULE:FREQ=SECONDLY\r\n"
                   "SUMMARY:Seconde\r\nEND:VEVENT\r\n",
                   1000) +
               "END:VCALENDAR\r\n"
        << QStringList{} << QStringLiteral("répétitions trop nombreuses");
    {
      // Found by the fuzzer: an hourly rule libical searched for centuries, among broken lines.
      QFile f(Support::fixture(QStringLiteral("hostile/ics/regle-horaire-sans-fin.ics")));
      // A failed QVERIFY returns from the data function, so without the fixture the rows below are
      // not added either.
      QVERIFY(f.open(QIODevice::ReadOnly));
      QTest::newRow("fuzzer: hourly rule without end") << f.readAll() << QStringList{} << QString();
    }
    // All the repetition sits in a single event here, so a limit that looked only at the number of
    // events would not stop it.
    QTest::newRow("200 rules every second")
        << vevent(QStringLiteral("DTSTART:20101213T000000\r\nSUMMARY:Règles\r\n") +
                  QString::fromLatin1(repete("RRULE:FREQ=SECONDLY\r\n", 200)))
               .toUtf8()
        << QStringList{} << QStringLiteral("répétitions trop nombreuses");
    // 20,000 excluded days, two of them in the week: the rest of the week stays.
    QByteArray exclus;
    // Every second day going back from 15 December 2010: the 15th, the 13th, the 11th and so on,
    // over about 110 years. The daily rule covers 1 to 30 December, which leaves the 14th and the
    // 16th to the 19th.
    for (int i = 0; i < 20000; ++i)
      exclus += "EXDATE:" + QDate(2010, 12, 15).addDays(-i * 2).toString(u"yyyyMMdd").toLatin1() +
                "T070000\r\n";
    QTest::newRow("20,000 excluded dates")
        << vevent(QStringLiteral("DTSTART:20101201T070000\r\nRRULE:FREQ=DAILY;COUNT=30\r\n"
                                 "SUMMARY:Café\r\n") +
                  QString::fromLatin1(exclus))
               .toUtf8()
        << QStringList{QStringLiteral("14 07:00-07:00 Café"), QStringLiteral("16 07:00-07:00 Café"),
                       QStringLiteral("17 07:00-07:00 Café"), QStringLiteral("18 07:00-07:00 Café"),
                       QStringLiteral("19 07:00-07:00 Café")}
        << QString();
  }
  void hostile() {
    QFETCH(QByteArray, texte);
    QFETCH(QStringList, attendu);
    QFETCH(QString, journal);
    // Lines left by an earlier row would satisfy or spoil the check of this one, so the day's log
    // is removed before reading.
    QFile::remove(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    const Support::MesureRessources mesure;
    const QList<RendezVous> lus = Outlook::LireCalendrierIcs(texte, Debut, Fin, "hostile.ics");
    // Time and memory are checked before the result. The limits, 10 seconds and 500 MB, are wide
    // enough for a slow machine and serve to catch a runaway expansion, not to measure speed.
    QVERIFY2(mesure.millisecondes() < 10000, qPrintable(QString::number(mesure.millisecondes())));
    QVERIFY2(mesure.pointeMo() < 500, qPrintable(QString::number(mesure.pointeMo())));
    QCOMPARE(resume(lus), attendu);
    QFile log(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    // No log at all is a normal outcome when nothing was reported, so a failed open counts as an
    // empty log.
    const QString ecrit =
        log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    if (journal.isEmpty()) {
      // Only lines naming this calendar are forbidden; anything else written to the day's log does
      // not fail the row.
      QVERIFY2(!ecrit.contains(QStringLiteral("hostile.ics")), qPrintable(ecrit));
    } else {
      QVERIFY2(ecrit.contains(journal) && ecrit.contains(QStringLiteral("hostile.ics")),
               qPrintable(ecrit));
    }
  }

  // A moved occurrence replaces the one of the rule; several VEVENTs in one file.
  void occurrenceDeplacee() {
    // Both events share the UID r1. The RECURRENCE-ID gives the original start of the occurrence
    // it replaces, the 14th at 09:00, while DTSTART gives the new one at 16:00. Without that match
    // the 14th would be listed twice.
    const QString texte = QStringLiteral(
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:r1\r\nDTSTART:20101213T090000\r\n"
        "DTEND:20101213T093000\r\nRRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Stand-up\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:r1\r\nRECURRENCE-ID:20101214T090000\r\nDTSTART:20101214T160000\r\n"
        "DTEND:20101214T163000\r\nSUMMARY:Stand-up déplacé\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    QCOMPARE(resume(Outlook::LireCalendrierIcs(texte, Debut, Fin)),
             (QStringList{QStringLiteral("13 09:00-09:30 Stand-up"),
                          QStringLiteral("14 16:00-16:30 Stand-up déplacé"),
                          QStringLiteral("15 09:00-09:30 Stand-up")}));
  }

  // The folder: every .ics file read and sorted by start; the rest passed over; nothing when
  // no folder is chosen.
  void dossier() {
    // The steps go from no setting, to a folder without its calendar subfolder, to a filled one.
    // The first two must give an empty list and not an error.
    QVERIFY(Outlook::RendezVousEntre(Debut, Fin).isEmpty());
    const QString racine = m_env->nouveauDossier(QStringLiteral("outlook"));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), racine));
    QVERIFY(Outlook::RendezVousEntre(Debut, Fin).isEmpty());  // no Calendar folder yet
    QVERIFY(QDir().mkpath(Outlook::DossierCalendrier()));
    auto ecrire = [](const QString &nom, const QByteArray &contenu) {
      QFile f(Outlook::DossierCalendrier() + QLatin1Char('/') + nom);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(contenu);
    };
    // The later appointment is written first, so the order of writing is not the order expected
    // back.
    ecrire(QStringLiteral("b.ics"),
           vevent(QStringLiteral("DTSTART:20101215T140000\r\nSUMMARY:Deuxième\r\n")).toUtf8());
    ecrire(QStringLiteral("a.ics"),
           vevent(QStringLiteral("DTSTART:20101214T140000\r\nSUMMARY:Première\r\n")).toUtf8());
    // The size is passed explicitly because the content starts with a null byte, which would
    // otherwise end the string at once. This one bears the .ics extension but is no calendar, and
    // it must not keep the other two from being read.
    ecrire(QStringLiteral("c.ics"), QByteArray("\x00\x01 pas un calendrier", 20));
    // A valid event dated before the two others: if the extension were not checked, it would come
    // first in the list.
    ecrire(QStringLiteral("d.txt"),
           vevent(QStringLiteral("DTSTART:20101213T140000\r\nSUMMARY:Ignoré\r\n")).toUtf8());
    QCOMPARE(resume(Outlook::RendezVousEntre(Debut, Fin)),
             (QStringList{QStringLiteral("14 14:00-14:00 Première"),
                          QStringLiteral("15 14:00-14:00 Deuxième")}));
    // The environment is shared by the class, so the chosen folder is cleared for whatever runs
    // next.
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), QString()));
  }
};

// The test class is declared in a source file, so its moc output has to be included after it for
// the slots to be found and run.
QTEST_MAIN(TstRdvOutlook)
#include "tst_rdvoutlook.moc"
