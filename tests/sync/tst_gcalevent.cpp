// The Google event record: the two JSON bodies (members, escaping, UTC dates, the hour that
// daylight time skips), the reading of Google's answers and the clearing.
#include <QJsonDocument>
#include <QtTest>

#include "data/parametres.h"
#include "support/environnement.h"
#include "sync/gcalevent.h"

namespace {

// A text that is not JSON gives an empty object, so comparisons with expected members then fail
// instead of crashing.
QJsonObject objet(const QString &texte) {
  QJsonParseError e;
  const QJsonDocument d = QJsonDocument::fromJson(texte.toUtf8(), &e);
  return d.object();
}

// The quotes, the backslash and the CR LF line ends, one of them final, are there to exercise
// escaping. Place, visibility and numloc stay unset, and the tests rely on that. Dates are local
// time.
GCalEvent exemple() {
  GCalEvent e;
  e.id = QStringLiteral("0123456789abcdef0123456789abcdef");
  e.Titre = QStringLiteral("Durand \"et fils\" : Réunion");
  e.Description = QStringLiteral("Ligne A\r\nLigne B \\ fin\r\n");
  e.dateheureDebut = QDateTime(QDate(2024, 5, 1), QTime(10, 30));
  e.dateheureFin = QDateTime(QDate(2024, 5, 1), QTime(11, 0));
  e.created = QDateTime(QDate(2024, 4, 20), QTime(9, 0));
  e.updated = QDateTime(QDate(2024, 4, 21), QTime(9, 0));
  e.Couleur = QStringLiteral("10");
  e.RaisonSociale = QStringLiteral("Durand & fils");
  return e;
}

}  // namespace

class TstGCalEvent : public QObject {
  Q_OBJECT

 private slots:
  void insertion() {
    Support::Environnement env;
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("moi@exemple.fr"));
    GCalEvent e = exemple();
    bool ok = false;
    const QString t = e.evtToJson(&ok);
    QVERIFY(ok);
    // A raw line break inside a JSON string is invalid, so line ends may appear only as escapes.
    QVERIFY2(!t.contains(QLatin1Char('\r')) && !t.contains(QLatin1Char('\n')), qPrintable(t));
    const QJsonObject o = objet(t);
    // The count catches a member added or dropped even if no check below names it.
    QCOMPARE(o.keys().size(), 11);
    // Checked on the raw text because QJsonObject sorts its keys and loses the order in which they
    // were written.
    QVERIFY(
        t.startsWith(QStringLiteral("{\"id\":\"0123456789abcdef0123456789abcdef\",\"summary\"")));
    QCOMPARE(o.value(u"summary"_qs).toString(), e.Titre);
    // Two lines separated by the escape, no final one.
    QCOMPARE(o.value(u"description"_qs).toString(), u"Ligne A\nLigne B \\ fin"_qs);
    QVERIFY(t.contains(QStringLiteral("\"Ligne A\\nLigne B \\\\ fin\"")));
    QCOMPARE(o.value(u"location"_qs).toString(), QString());
    // toString() gives an empty text for a missing member too, so presence needs its own check.
    QVERIFY(o.contains(u"location"_qs));
    QVERIFY(!o.contains(u"visibility"_qs));
    QCOMPARE(o.value(u"creator"_qs).toObject().value(u"email"_qs).toString(), u"moi@exemple.fr"_qs);
    // 10:30 local is 08:30 UTC in May. The expected texts here and in datesUTC_data hold only
    // where local time is two hours ahead of UTC in summer and one in winter.
    QCOMPARE(o.value(u"start"_qs).toObject().value(u"dateTime"_qs).toString(),
             u"2024-05-01T08:30:00.000+00:00"_qs);
    QVERIFY(!o.value(u"start"_qs).toObject().contains(u"timeZone"_qs));
    QCOMPARE(o.value(u"created"_qs).toString(), u"2024-04-20T07:00:00.000+00:00"_qs);
    const QJsonObject prive =
        o.value(u"extendedProperties"_qs).toObject().value(u"private"_qs).toObject();
    QCOMPARE(prive.value(u"Editeur"_qs).toString(), u"Orvelle"_qs);
    QCOMPARE(prive.value(u"NumLoc"_qs).toString(), QString());
    QCOMPARE(prive.value(u"RaisonSociale"_qs).toString(), u"Durand & fils"_qs);
  }

  void miseAJour() {
    GCalEvent e = exemple();
    e.Lieu = QStringLiteral("Lyon");
    e.visibilite = QStringLiteral("private");
    const QJsonObject o = objet(e.MAJevtToJson());
    // keys() comes back sorted, hence the alphabetical list. An exact match also proves that id,
    // created and creator, present on insertion, are left out of an update.
    QCOMPARE(o.keys(),
             (QStringList{u"colorId"_qs, u"description"_qs, u"end"_qs, u"extendedProperties"_qs,
                          u"location"_qs, u"start"_qs, u"summary"_qs, u"visibility"_qs}));
    QCOMPARE(o.value(u"extendedProperties"_qs).toObject().value(u"private"_qs).toObject().keys(),
             QStringList{u"RaisonSociale"_qs});
    // Without a place or a company: neither member.
    GCalEvent f = exemple();
    // exemple() sets no place, so clearing the company is enough to lack both.
    f.RaisonSociale.clear();
    const QJsonObject p = objet(f.MAJevtToJson());
    QVERIFY(!p.contains(u"location"_qs));
    QVERIFY(!p.contains(u"extendedProperties"_qs));
    QVERIFY(!p.contains(u"visibility"_qs));
  }

  void datesUTC_data() {
    QTest::addColumn<QDateTime>("local");
    QTest::addColumn<QString>("texte");
    QTest::newRow("heure d'été") << QDateTime(QDate(2024, 5, 1), QTime(10, 30))
                                 << u"2024-05-01T08:30:00.000+00:00"_qs;
    // In winter the offset is one hour, so 23:30 becomes 22:30 and the date stays in the old year.
    QTest::newRow("veille du nouvel an")
        << QDateTime(QDate(2024, 12, 31), QTime(23, 30)) << u"2024-12-31T22:30:00.000+00:00"_qs;
    // 2:30 occurs twice that night. The first pass is still summer time, two hours ahead, giving
    // 00:30; the second would give 01:30.
    QTest::newRow("heure répétée: le premier passage")
        << QDateTime(QDate(2024, 10, 27), QTime(2, 30)) << u"2024-10-27T00:30:00.000+00:00"_qs;
    // Clocks go from 2:00 to 3:00 that night, so 2:30 does not exist. The empty text tells
    // datesUTC to expect a refusal.
    QTest::newRow("heure sautée") << QDateTime(QDate(2024, 3, 31), QTime(2, 30)) << QString();
  }
  void datesUTC() {
    QFETCH(QDateTime, local);
    QFETCH(QString, texte);
    QCOMPARE(GCalEvent::TexteDateUTC(local), texte);
    GCalEvent e = exemple();
    e.dateheureDebut = local;
    e.dateheureFin = local.addSecs(3600 * 5);
    // Starts as true so that a refusal has to set it to false to pass.
    bool ok = true;
    const QString insert = e.evtToJson(&ok);
    QCOMPARE(ok, !texte.isEmpty());
    QCOMPARE(insert.isEmpty(), texte.isEmpty());
    const QString maj = e.MAJevtToJson(&ok);
    QCOMPARE(ok, !texte.isEmpty());
    QCOMPARE(maj.isEmpty(), texte.isEmpty());
    // The conversion itself must signal the skipped hour with an invalid date; the two bodies
    // refuse the same start.
    QCOMPARE(GCalEvent::LocalTimeToUTC(local).isValid(), !texte.isEmpty());
  }

  void lectureRecherche() {
    // In the raw literal the backslash sequences reach the JSON parser, which turns them into real
    // CR and LF. The description mixes LF, CR LF, lone CR and CR CR LF.
    const QJsonObject item = objet(QStringLiteral(R"({
      "id": "evt1", "status": "confirmed", "summary": "Point", "location": "Paris",
      "description": "A\nB\r\nC\rD\r\r\nE", "colorId": "5", "visibility": "private",
      "created": "2024-04-20T07:00:00.000Z", "updated": "2024-04-21T07:00:00.250Z",
      "start": {"dateTime": "2024-05-01T10:30:00+02:00"},
      "end": {"dateTime": "2024-05-01T09:30:00Z"},
      "RecurringEventId": "r1",
      "extendedProperties": {"private": {"NumLoc": "12", "RaisonSociale": "Durand"}},
      "attendees": [{"email": "a@x.fr", "displayName": "Anne"}, {"email": "b@x.fr"},
                    {"email": "c@x.fr", "displayName": "Carl"}]})"));
    GCalEvent e;
    // An entry already held shows whether reading appends or replaces.
    e.attendees << QStringLiteral("déjà");
    e.fromJSONObject(item);
    QCOMPARE(e.id, u"evt1"_qs);
    // Every line end, however written, one CR LF: a CR LF read back stays one.
    QCOMPARE(e.Description, u"A\r\nB\r\nC\r\nD\r\nE"_qs);
    QCOMPARE(e.dateheureDebut, QDateTime(QDate(2024, 5, 1), QTime(10, 30)));
    // 09:30 UTC becomes 11:30 local, while the start above carries its own +02:00 offset: both
    // forms end up as local time.
    QCOMPARE(e.dateheureFin, QDateTime(QDate(2024, 5, 1), QTime(11, 30)));
    QCOMPARE(e.created, QDateTime(QDate(2024, 4, 20), QTime(9, 0)));
    QCOMPARE(e.updated, QDateTime(QDate(2024, 4, 21), QTime(9, 0)));  // to the second
    QCOMPARE(e.numloc, u"12"_qs);
    QCOMPARE(e.RaisonSociale, u"Durand"_qs);
    QCOMPARE(e.Couleur, u"5"_qs);
    QCOMPARE(e.visibilite, u"private"_qs);
    QCOMPARE(e.RecurringEventId, u"r1"_qs);
    // Appended to what was held, in the answer's order; both lists parallel.
    QCOMPARE(e.attendees, (QStringList{u"déjà"_qs, u"Anne"_qs, QString(), u"Carl"_qs}));
    QCOMPARE(e.attendeesMail, (QStringList{u"a@x.fr"_qs, u"b@x.fr"_qs, u"c@x.fr"_qs}));
    e.Clear();
    QVERIFY(e.attendees.isEmpty());
    QVERIFY(e.id.isEmpty() && e.Titre.isEmpty() && e.status.isEmpty());
    // DateVide() is the cleared state of a date, and also what a date missing from the answer
    // yields, as the all-day event's created shows below.
    QCOMPARE(e.dateheureDebut, GCalEvent::DateVide());
    // An all-day event: its day at midnight.
    GCalEvent j;
    j.fromJSONObject(
        objet(u"{\"start\":{\"date\":\"2024-05-02\"},\"end\":{\"date\":\"2024-05-03\"}}"_qs));
    QCOMPARE(j.dateheureDebut, QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
    QCOMPARE(j.created, GCalEvent::DateVide());
  }

  // A description Google holds with CR LF (or already spoilt with CR CR LF) goes back and forth
  // through any number of synchronisations without growing.
  void allerRetourLignes_data() {
    QTest::addColumn<QString>("google");
    QTest::newRow("LF") << u"Appel\nRappeler lundi"_qs;
    QTest::newRow("CR LF") << u"Appel\r\nRappeler lundi"_qs;
    QTest::newRow("CR CR LF") << u"Appel\r\r\nRappeler lundi"_qs;
  }
  void allerRetourLignes() {
    QFETCH(QString, google);
    QJsonObject item = objet(
        u"{\"start\":{\"dateTime\":\"2024-05-01T10:30:00Z\"},\"end\":{\"dateTime\":"
        "\"2024-05-01T11:30:00Z\"}}"_qs);
    item.insert(u"description"_qs, google);
    // Each turn reads what the previous one sent, so a line end that grew by one character per
    // trip would show by the third turn.
    for (int tour = 0; tour < 3; ++tour) {
      GCalEvent e;
      e.fromJSONObject(item);
      QCOMPARE(e.Description, u"Appel\r\nRappeler lundi"_qs);
      const QJsonObject envoye = objet(e.MAJevtToJson());
      // Line ends are CR LF in the record and LF in what is sent; the two conversions must undo
      // each other.
      QCOMPARE(envoye.value(u"description"_qs).toString(), u"Appel\nRappeler lundi"_qs);
      item.insert(u"description"_qs, envoye.value(u"description"_qs));
    }
  }

  void lectureReponse() {
    GCalEvent e;
    e.numloc = QStringLiteral("garde");
    // Unreadable text is refused and the record keeps what it held.
    QVERIFY(!e.fromJson(QStringLiteral("pas du json")));
    QCOMPARE(e.numloc, u"garde"_qs);
    QVERIFY(e.fromJson(QStringLiteral(
        R"({"id":"g1","summary":"S","start":{"dateTime":"2024-05-01T10:30:00+02:00"},)"
        R"("end":{"dateTime":"2024-05-01T11:00:00+02:00"},"colorId":"9","description":"a\nb"})")));
    QCOMPARE(e.id, u"g1"_qs);
    QCOMPARE(e.numloc, u"garde"_qs);  // no private property in the answer: kept
    QCOMPARE(e.Description, u"a\nb"_qs);
    // Unlike fromJSONObject, fromJson keeps the UTC clock reading: 10:30+02:00 is held as 08:30.
    // It leaves LF line ends as they are too.
    QCOMPARE(e.dateheureDebut, QDateTime(QDate(2024, 5, 1), QTime(8, 30)));  // UTC kept
    QCOMPARE(e.Couleur, u"9"_qs);
  }

  void texteBrut() {
    GCalEvent e = exemple();
    // The quote and brace would close the string and its object early if they were inserted
    // without escaping.
    e.numloc = QStringLiteral("7\"}");
    const QJsonObject o = objet(e.toJsonString());
    QCOMPARE(o.value(u"summary"_qs).toString(), e.Titre);
    // This text names its time zone, which evtToJson must not do.
    QCOMPARE(o.value(u"start"_qs).toObject().value(u"timeZone"_qs).toString(), u"Etc/UTC"_qs);
    QCOMPARE(o.value(u"extendedProperties"_qs)
                 .toObject()
                 .value(u"private"_qs)
                 .toObject()
                 .value(u"NumLoc"_qs)
                 .toString(),
             e.numloc);
    QVERIFY(e.toString().startsWith(QStringLiteral("Titre:Durand")));
    QVERIFY(e.toString().endsWith(QStringLiteral("\r\nIdGoogle:0123456789abcdef0123456789abcdef")));
  }
};

QTEST_MAIN(TstGCalEvent)
#include "tst_gcalevent.moc"
