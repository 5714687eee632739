// The shared event operations on both engines: the quick entry of a sentence, the delete, the
// done mark and the event card's two buttons, with the views, the Outlook copy, the
// processes and the company tree they reach through recording stand-ins.
#include <QtTest>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/sql.h"
#include "events/evenement.h"
#include "events/modevenements.h"
#include "events/recurrents.h"
#include "temoinsevenements.h"

using namespace ModEvenements;

namespace {

// The expected instants below are worked out from this one: Monday 16 March 2026 at 10:00.
// "demain" is therefore the 17th, "jeudi" the 19th, and "chaque lundi" starts on the 23rd, because
// the entry is made on a Monday.
const QDateTime Maintenant(QDate(2026, 3, 16), QTime(10, 0));
// Midnight, because a day typed without an hour is stored at 00:00. Rows that need an hour add
// seconds to it: 9 * 3600 gives 09:00 on the 17th.
const QDateTime Demain(QDate(2026, 3, 17), QTime(0, 0));
// The line the done mark adds to the text of an event. It carries the day and the user, and the
// tests compare the whole stored text, so both must match the bench's clock and user.
const QString Fait = QStringLiteral("Tâche exécutée le 16/03/2026 par Paul");
// Stored texts separate their lines with CR LF. The comparisons are exact, so a lone line feed
// would fail them.
const QString Cr = QStringLiteral("\r\n");

// A function rather than a constant like those above: the text is asked for when a row or a check
// needs it, not during static initialisation.
QString refus() {
  return Fonctionnel::TexteSansDroits();
}
QString question() {
  return QStringLiteral("Confirmez-vous la suppression de cet évènement ?");
}

// Every right but `n`.
QString droitsSans(int n) {
  // Builds 21 fields, numbered 0 to 20, joined by semicolons. droitsSans(2) gives "1;1;0;1;..."
  // with the zero in third place. An n outside that range would leave all the rights granted.
  QStringList d;
  for (int i = 0; i < 21; ++i) d << (i == n ? QStringLiteral("0") : QStringLiteral("1"));
  return d.join(QLatin1Char(';'));
}

// Reads the column through the data layer, so that the tests compare QDateTime values whichever
// engine stored the row.
QDateTime dateDe(const QVariantMap &ligne) {
  return Sql::lireDateHeure(ligne.value(QStringLiteral("DateEvenement")));
}
// A null column, or a row that is gone, gives an empty string here. Use ligne(num).isEmpty() to
// tell whether the row still exists.
QString detailDe(const QVariantMap &ligne) {
  return ligne.value(QStringLiteral("Detail")).toString();
}

// Makes the next statement on events fail, to reach the error paths. Once it has run there is no
// table to count or read, so the tests that use it check messages and journals, and skip the row
// count. The result says whether the drop itself worked, and callers must verify it.
bool casserTable() {
  return Sql::executer(QStringLiteral("DROP TABLE Evenements")).isActive();
}

// The operations as the screens call them: the outcome shown in the message box, the
// deletion's question asked there.
qint64 creer(const QString &texte, qint64 numSoc, const QString &dateTexte) {
  // Shows the notice before handing back the number, so a test that goes through this helper finds
  // the message already counted in b.messages. Tests that need to see the notice before it is
  // shown call CreerEvenementAction themselves.
  const Systeme::AvisValeur<qint64> r = CreerEvenementAction(texte, numSoc, dateTexte);
  Systeme::Afficher(r.avis);
  return r.valeur;
}
bool supprimer(qint64 num, qint64 numSoc, const QString &dateTexte, const QString &detail) {
  // The question is passed as a callback and goes through the same message box as the notices, so
  // b.messages holds both and b.messages.repondre() supplies the answer. A declined question gives
  // true as well: true does not prove that the row is gone.
  return Systeme::Afficher(
      SupprimerEvenement(num, numSoc, dateTexte, detail, Systeme::QuestionParMessage()));
}
bool realiser(qint64 num, qint64 numSoc, const QString &dateTexte, const QString &texte,
              const QString &marque = QString()) {
  // An empty marque means the event has no Outlook mark to put back after the done line.
  return Systeme::Afficher(MarquerRealise(num, numSoc, dateTexte, texte, marque));
}
// The card is taken by value because the question callback is set on it here; the caller's card
// stays as it was. The result says what the card's window does next, not whether a row was
// deleted.
SuiteFiche supprimerFiche(FicheEvenement f) {
  f.confirmer = Systeme::QuestionParMessage();
  const Systeme::AvisValeur<SuiteFiche> r = SupprimerDepuisFiche(f);
  Systeme::Afficher(r.avis);
  return r.valeur;
}
// Unlike the deletion, the done mark asks nothing, so the card is passed on unchanged.
SuiteFiche realiserFiche(const FicheEvenement &f) {
  const Systeme::AvisValeur<SuiteFiche> r = RealiserDepuisFiche(f);
  Systeme::Afficher(r.avis);
  return r.valeur;
}

}  // namespace

// Runs the event operations against a bench that each test opens for itself. The order matters:
// open the bench and check it, then set the preferences, rights, views and tree pictures, then
// call the operation, and last compare the row, the messages and the recorded calls. The data
// slots put the engine in the first column, and lignesMoteurs spares them from repeating a row for
// each engine.
class TstOperationsEvenements : public QObject {
  Q_OBJECT

 private slots:
  // --- quick entry --------------------------------------------------------------------------
  void saisie_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("dateTexte");
    // Sets UseGoogleAccount. With it an action without an hour is stored at 09:00 instead of
    // midnight, as the two "premier créneau" rows show.
    QTest::addColumn<bool>("google");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("utilisateur");
    // Whether the entry counts as planned rather than as a note of the moment. This one flag
    // decides the heading put before the text, the Outlook copy and the pictures in the tree, so a
    // wrong value fails several checks at once.
    QTest::addColumn<bool>("programme");
    auto s = [](const char *t) { return QString::fromUtf8(t); };
    const QDateTime aujourdhui15h(QDate(2026, 3, 16), QTime(15, 0));
    // 1 January 2030 at midnight is the day given to a task without a date. It is a real date in
    // the column, so code that reads it must treat that day apart.
    const QDateTime tache(QDate(2030, 1, 1), QTime(0, 0));
    // No day and no hour in the text: the entry is a note dated with the current minute, and it is
    // not planned.
    Support::lignesMoteurs("note du jour", s("Devis envoyé au client"), QString(), false,
                           Maintenant, s("Paul"), false);
    Support::lignesMoteurs("demain", s("Rappeler le client demain"), QString(), false, Demain,
                           s("Paul"), true);
    Support::lignesMoteurs("demain au premier créneau", s("Rappeler le client demain"), QString(),
                           true, Demain.addSecs(9 * 3600), s("Paul"), true);
    // Ten minutes ahead (600 s, so 10:10) is still a note, while the next row, fifteen minutes
    // ahead (900 s, so 10:15), is planned. The pair holds the limit: at exactly a quarter of an
    // hour the entry is already planned.
    Support::lignesMoteurs("dans le quart d'heure", s("Point avec Jeanne à 10h10"), QString(),
                           false, Maintenant.addSecs(600), s("Paul"), false);
    Support::lignesMoteurs("passé le quart d'heure", s("Point avec Jeanne à 10h15"), QString(),
                           false, Maintenant.addSecs(900), s("Paul"), true);
    // An undated task is not planned while it sits at midnight. In the next row the 09:00 slot
    // gives it an hour, and the same text becomes a planned entry.
    Support::lignesMoteurs("tâche non datée", s("Appeler le fournisseur"), QString(), false, tache,
                           s("Paul"), false);
    Support::lignesMoteurs("tâche au premier créneau", s("Appeler le fournisseur"), QString(), true,
                           tache.addSecs(9 * 3600), s("Paul"), true);
    // The name after the @ becomes the user, with a capital. The stored text keeps "@julie" as
    // typed, since the test compares it with the whole sentence.
    Support::lignesMoteurs("@ et un nom", s("@julie rappeler le client demain"), QString(), false,
                           Demain, s("Julie"), true);
    // The name ends at the end of the text when no blank follows it. Nothing else is written, so
    // the entry is a note of the current minute.
    Support::lignesMoteurs("@ sans blanc", s("@julie"), QString(), false, Maintenant, s("Julie"),
                           false);
    // The name stops at the hyphen: "@marie-claire" gives "Marie".
    Support::lignesMoteurs("@ trait d'union", s("@marie-claire rappeler demain"), QString(), false,
                           Demain, s("Marie"), true);
    // 1000 minutes is the last length that stays with the person named. At 1001, in the next row,
    // the user becomes "Planning" although the text still names julie.
    Support::lignesMoteurs("1000 minutes", s("@julie séminaire pendant 1000 minutes demain"),
                           QString(), false, Demain, s("Julie"), true);
    Support::lignesMoteurs("1001 minutes", s("@julie séminaire pendant 1001 minutes demain"),
                           QString(), false, Demain, s("Planning"), true);
    // The caller's day serves when the text names neither a day nor an hour. The next row has an
    // hour, and then the text decides alone: 15:00 today, not on the 20th.
    Support::lignesMoteurs("jour de la fiche", s("Réunion client"), s("20/03/2026"), false,
                           QDateTime(QDate(2026, 3, 20), QTime(0, 0)), s("Paul"), true);
    Support::lignesMoteurs("heure: jour du texte", s("Réunion client à 15h"), s("20/03/2026"),
                           false, aujourdhui15h, s("Paul"), true);
    // The 32nd cannot be read as a day, so the caller's date counts for nothing and the entry
    // falls back to a note of the current minute.
    Support::lignesMoteurs("jour de la fiche invalide", s("Réunion client"), s("32/03/2026"), false,
                           Maintenant, s("Paul"), false);
    // The time expressions of the text: a range at its start (an hour written that is the
    // current minute is an hour all the same), a length after the hour that does not move it,
    // a delay in hours, the words of a day left open.
    Support::lignesMoteurs("plage", s("Réunion de 10 à 12h jeudi"), QString(), false,
                           QDateTime(QDate(2026, 3, 19), QTime(10, 0)), s("Paul"), true);
    Support::lignesMoteurs("durée après l'heure", s("Entretien jeudi 11h (45')"), QString(), false,
                           QDateTime(QDate(2026, 3, 19), QTime(11, 0)), s("Paul"), true);
    // A delay in hours keeps the minute: 24 hours after Monday 10:00 is Tuesday 10:00, not Tuesday
    // at midnight as "demain" would give.
    Support::lignesMoteurs("délai en heures", s("Rappeler le client dans les 24h"), QString(),
                           false, Maintenant.addDays(1), s("Paul"), true);
    // Planned is false as for an undated task: the words put the meeting off, so it goes to 1
    // January 2030 and gets neither a heading nor an Outlook copy.
    Support::lignesMoteurs("date ultérieure", s("Réunion reportée à une date ultérieure"),
                           QString(), false, tache, s("Paul"), false);
  }
  void saisie() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, texte);
    QFETCH(QString, dateTexte);
    QFETCH(bool, google);
    QFETCH(QDateTime, date);
    QFETCH(QString, utilisateur);
    QFETCH(bool, programme);
    Banc b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    regler("UseGoogleAccount", google);
    regler("MAJOutlook", true);
    // Company 5 receives the entry; company 6 is there to show that a neighbour's picture does not
    // move.
    b.arbre({5, 6});

    const qint64 num = creer(texte, 5, dateTexte);
    QVERIFY(num > 0);
    // Exactly one row: the entry must not leave a second one behind, for instance when the user or
    // the day is taken from the text.
    QCOMPARE(b.nombreLignes(), 1);
    const QVariantMap l = b.ligne(num);
    QCOMPARE(dateDe(l), date);
    // The creation date is the moment of entry, whatever day the event is planned for. The heading
    // of a planned entry names that same day.
    QCOMPARE(Sql::lireDateHeure(l.value(QStringLiteral("DateCreationEvt"))), Maintenant);
    QCOMPARE(l.value(QStringLiteral("NumSoc")).toLongLong(), 5);
    QCOMPARE(l.value(QStringLiteral("Utilisateur")).toString(), utilisateur);
    // A row just created has no update date.
    QVERIFY(l.value(QStringLiteral("dtmaj")).isNull());
    // A planned entry is stored behind the heading of the day of entry.
    QCOMPARE(detailDe(l),
             programme ? QStringLiteral("Le 16/03/2026 vous avez écrit :") + Cr + texte : texte);
    // A note sends nothing to Outlook. The second value recorded is false for an entry and true
    // for a deletion, as the suppression test shows.
    QCOMPARE(b.outlook,
             (programme ? QList<QVariantList>{{num, false, false}} : QList<QVariantList>{}));
    // Picture 5 marks a company with a planned action, and 7 the group above it; 2 and 6 are the
    // pictures without one. The nodes "s5 40" and "s6" must stay at 2, so only the company's own
    // node and its group change.
    QCOMPARE(b.image(QStringLiteral("s5")), programme ? 5 : 2);
    QCOMPARE(b.image(QStringLiteral("A")), programme ? 7 : 6);
    QCOMPARE(b.image(QStringLiteral("s5 40")), 2);
    QCOMPARE(b.image(QStringLiteral("s6")), 2);
    // The processes run for notes as well as for planned entries, and they receive the sentence as
    // typed, without the heading that the stored text may carry.
    QCOMPARE(b.processus, (QList<QVariantList>{{6, 5, 0, texte}}));
    QCOMPARE(b.messages.nombre(), 0);
  }

  // A Saturday or Sunday typed with weekends not worked: the action goes to the Monday and
  // the user is told so once it is stored; a day given by the caller, or worked weekends, say
  // nothing.
  void saisieJourChome_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("dateTexte");
    // True means that Saturday and Sunday are not worked: it is the value given to the WE
    // preference, so it reads the other way round from "works on weekends".
    QTest::addColumn<bool>("weekEnd");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("message");
    auto s = [](const char *t) { return QString::fromUtf8(t); };
    const QString dimanche = QStringLiteral(
        "Le dimanche 5 avril 2026 est chômé (samedi et dimanche chômés dans vos préférences) : "
        "l'action est placée le lundi 6 avril 2026.");
    // "le 5" typed on 16 March means 5 April, since 5 March is past. That is a Sunday, so the
    // action moves to Monday the 6th and keeps its hour, 14:00.
    Support::lignesMoteurs("dimanche à 14h", s("RDV avec M. Durand le 5 à 14h"), QString(), true,
                           QDateTime(QDate(2026, 4, 6), QTime(14, 0)), dimanche);
    Support::lignesMoteurs("dimanche sans heure", s("Relancer Durand le 5"), QString(), true,
                           QDateTime(QDate(2026, 4, 6), QTime(0, 0)), dimanche);
    // Worked weekends: the Sunday is kept, and said, as the event card says it.
    QTest::newRow("week-ends travaillés")
        << Support::Moteur::SQLite << s("RDV avec M. Durand le 5 à 14h") << QString() << false
        << QDateTime(QDate(2026, 4, 5), QTime(14, 0))
        << s("L'action est placée un dimanche, le 5 avril 2026.");
    // With worked weekends a Saturday is kept without a word, whereas the Sunday of the row above
    // is kept but mentioned.
    QTest::newRow("samedi travaillé")
        << Support::Moteur::SQLite << s("RDV avec M. Durand le 4 à 14h") << QString() << false
        << QDateTime(QDate(2026, 4, 4), QTime(14, 0)) << QString();
    // The caller's day, Monday the 6th, wins over "le 5" in the text. No day was moved, so no
    // message is expected.
    QTest::newRow("jour de la fiche")
        << Support::Moteur::SQLite << s("Relancer Durand le 5") << s("06/04/2026") << true
        << QDateTime(QDate(2026, 4, 6), QTime(0, 0)) << QString();
  }
  void saisieJourChome() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, texte);
    QFETCH(QString, dateTexte);
    QFETCH(bool, weekEnd);
    QFETCH(QString, message);
    Banc b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    regler("WE", weekEnd);
    // Called directly and not through creer(), so that the test can check that nothing is shown
    // until the caller shows the notice.
    const Systeme::AvisValeur<qint64> r = CreerEvenementAction(texte, 5, dateTexte);
    const qint64 num = r.valeur;
    QVERIFY(num > 0);
    QTEST(dateDe(b.ligne(num)), "date");
    // A notice of a stored event: the screen shows it.
    QVERIFY(r.avis.ok);
    QCOMPARE(b.messages.nombre(), 0);
    Systeme::Afficher(r.avis);
    QCOMPARE(b.messages.textes(), message.isEmpty() ? QStringList() : QStringList{message});
  }

  // A day the sentence names that does not exist is refused by name before anything is
  // written (the analysis would read no day and place the action today), also when the event
  // card gives its own day.
  void saisieJourInexistant_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("dateTexte");
    // The refusal quotes the date in a set form: figures as typed, a month written in words in
    // full, and the year when the text gives one.
    QTest::addColumn<QString>("refus");  // empty: stored
    auto s = [](const char *t) { return QString::fromUtf8(t); };
    Support::lignesMoteurs("31 novembre", s("Entretien avec Durand le 31 novembre à 10h"),
                           QString(),
                           s("La date « 31 novembre » n'existe pas : l'action n'a pas été "
                             "enregistrée."));
    Support::lignesMoteurs("30 février", s("Relancer le 30 février"), QString(),
                           s("La date « 30 février » n'existe pas : l'action n'a pas été "
                             "enregistrée."));
    Support::lignesMoteurs("en chiffres", s("RDV le 31/04 à 9h"), QString(),
                           s("La date « 31/04 » n'existe pas : l'action n'a pas été "
                             "enregistrée."));
    // 2027 is not a leap year, so it has no 29 February. The year must be read with the day:
    // without it the check could not settle the case.
    Support::lignesMoteurs("29 février non bissextile", s("Relancer le 29 février 2027"), QString(),
                           s("La date « 29 février 2027 » n'existe pas : l'action n'a pas été "
                             "enregistrée."));
    Support::lignesMoteurs("30 novembre", s("Entretien avec Durand le 30 novembre à 10h"),
                           QString(), QString());
    // Two figures around a slash that are no date: 30 cannot be a month. The entry must be stored,
    // not refused.
    Support::lignesMoteurs("heure en chiffres", s("Appeler à 10/30 minutes"), QString(), QString());
    // The event card's day is no answer: the text still names a day that does not exist,
    // and the action would land on the card's day (today for a new card) unsaid.
    Support::lignesMoteurs("jour de la fiche", s("RDV le 31/02 à 9h"), s("16/03/2026"),
                           s("La date « 31/02 » n'existe pas : l'action n'a pas été "
                             "enregistrée."));
    Support::lignesMoteurs("date pointée", s("Réunion le 31.04 à 14h"), QString(),
                           s("La date « 31.04 » n'existe pas : l'action n'a pas été "
                             "enregistrée."));
    // The message spells the month out, "31 septembre", where the text has the short form "sept.";
    // a date in figures is quoted as typed.
    Support::lignesMoteurs("mois abrégé", s("Relancer le 31 sept."), QString(),
                           s("La date « 31 septembre » n'existe pas : l'action n'a pas été "
                             "enregistrée."));
    // The number contains "31.02", which taken alone would be 31 February. Inside a longer run of
    // figures and dots it must not be read as a date, so the entry is stored.
    Support::lignesMoteurs("numéro de téléphone", s("Rappeler au 06.31.02.45.78 demain"),
                           QString(), QString());
  }
  void saisieJourInexistant() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, texte);
    QFETCH(QString, dateTexte);
    // This local hides the refus() helper of the namespace; inside this test the name means the
    // message expected, empty when the entry goes through.
    QFETCH(QString, refus);
    Banc b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    // Counted just before the call, so the check is on the difference: one more row when the entry
    // is accepted, none when it is refused.
    const qint64 avant =
        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toLongLong();
    const Systeme::AvisValeur<qint64> r = CreerEvenementAction(texte, 5, dateTexte);
    const qint64 apres =
        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toLongLong();
    if (refus.isEmpty()) {
      QVERIFY(r.valeur > 0);
      QCOMPARE(apres, avant + 1);
      return;
    }
    // A refusal is told in three ways that must agree: number 0, a notice that is not ok, and the
    // exact sentence. The count then proves that nothing was written.
    QCOMPARE(r.valeur, qint64(0));
    QVERIFY(!r.avis.ok);
    QCOMPARE(r.avis.message, refus);
    QCOMPARE(apres, avant);
  }

  // The views shown and concerned are brought up to date, in order; hidden or unconcerned
  // ones are left alone.
  void saisieVues_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("texte");
    // The company loaded on the company card. The entry is made for company 7 in each row, so 8
    // means that the card shows another company and must not reload its follow-up.
    QTest::addColumn<qint64>("ficheSociete");
    QTest::addColumn<bool>("visibles");
    // The comparison covers the order as well as the calls themselves, so a view refreshed earlier
    // or later than listed fails the row.
    QTest::addColumn<QStringList>("attendu");  // "#" stands for the new number
    auto s = [](const char *t) { return QString::fromUtf8(t); };
    Support::lignesMoteurs(
        "action de demain", s("Rappeler le client demain"), qint64(7), true,
        QStringList{appelSocietes(s("InitSuivi")), s("FormJourCalendrier.ActualiserActions"),
                    s("FormListeActions.ActualiserJour 17/03/2026"), s("FormNewCal.MajEvt #"),
                    s("FormCV.AfficherSuiviCV")});
    Support::lignesMoteurs("autre société sur la fiche", s("Rappeler le client demain"), qint64(8),
                           true,
                           QStringList{s("FormJourCalendrier.ActualiserActions"),
                                       s("FormListeActions.ActualiserJour 17/03/2026"),
                                       s("FormNewCal.MajEvt #"), s("FormCV.AfficherSuiviCV")});
    // An undated task refreshes the list of 2030 tasks instead of a day. Below, a note of the day
    // does not touch the action list at all, and a recurrence reloads the whole list because it
    // falls on many days.
    Support::lignesMoteurs(
        "tâche non datée", s("Appeler le fournisseur"), qint64(7), true,
        QStringList{appelSocietes(s("InitSuivi")), s("FormJourCalendrier.ActualiserActions"),
                    s("FormListeActions.ActualiserTaches2030"), s("FormNewCal.MajEvt #"),
                    s("FormCV.AfficherSuiviCV")});
    Support::lignesMoteurs(
        "note du jour", s("Devis envoyé"), qint64(7), true,
        QStringList{appelSocietes(s("InitSuivi")), s("FormJourCalendrier.ActualiserActions"),
                    s("FormNewCal.MajEvt #"), s("FormCV.AfficherSuiviCV")});
    Support::lignesMoteurs(
        "récurrence", s("Réunion d'équipe chaque lundi"), qint64(7), true,
        QStringList{appelSocietes(s("InitSuivi")), s("FormJourCalendrier.ActualiserActions"),
                    s("FormListeActions.ActualiserTout"), s("FormNewCal.MajEvt #"),
                    s("FormCV.AfficherSuiviCV")});
    // The company card is loaded for good: hidden, it still reloads its follow-up.
    Support::lignesMoteurs("vues cachées", s("Rappeler le client demain"), qint64(7), false,
                           QStringList{appelSocietes(s("InitSuivi"))});
  }
  void saisieVues() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, texte);
    QFETCH(qint64, ficheSociete);
    QFETCH(bool, visibles);
    QFETCH(QStringList, attendu);
    Banc b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    regler("GererReccurrents", true);
    b.toutesVues(7);
    // Set after toutesVues(7), so that the number of this row is the one in force when the entry
    // is made.
    b.ecran(ecranSocietes())->Num = ficheSociete;
    for (const QString &nom :
         {ecranSocietes(), QStringLiteral("FormJourCalendrier"), QStringLiteral("FormListeActions"),
          QStringLiteral("FormNewCal"), QStringLiteral("FormCV")})
      b.ecran(nom, visibles);

    const qint64 num = creer(texte, 7, QString());
    QVERIFY(num > 0);
    // The number is known only once the entry is stored, so the mark in the expected calls is
    // replaced here, just before the comparison.
    attendu.replaceInStrings(QStringLiteral("#"), QString::number(num));
    QCOMPARE(b.journal, attendu);
  }

  // A recurring entry is drawn at once; a meeting joins the collective-events menu.
  void saisieRecurrenteEtCollective_data() { Support::moteurs_data(); }
  void saisieRecurrenteEtCollective() {
    Banc b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    // Recurrences are an option; it is switched on before the entry because the operation itself
    // adds the new one to the list in memory.
    regler("GererReccurrents", true);
    const qint64 num = creer(QStringLiteral("Réunion d'équipe chaque lundi"), 7, QString());
    QVERIFY(num > 0);
    const QList<Principale::Recurrent> &r = principale().Recurrents;
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.first().Num, num);
    // Monday is 2 in this list. Qt's QDate::dayOfWeek() gives 1 for the same day, so the two must
    // not be compared directly.
    QCOMPARE(r.first().JourSemaine, 2);
    QCOMPARE(principale().MenuEvenementCollectif, QStringList{QStringLiteral("23/03 - Réunion")});
    // The numbers are kept in one string, each with a blank before it: after two entries numbered
    // 12 and 13 it is " 12 13". The leading blank is part of the format.
    QCOMPARE(principale().Collectifs, QLatin1Char(' ') + QString::number(num));
    const qint64 deux = creer(QStringLiteral("Formation Excel le 2 avril"), 7, QString());
    QCOMPARE(principale().MenuEvenementCollectif,
             (QStringList{QStringLiteral("23/03 - Réunion"), QStringLiteral("02/04 - Formation")}));
    QCOMPARE(principale().Collectifs,
             QLatin1Char(' ') + QString::number(num) + QLatin1Char(' ') + QString::number(deux));
  }

  // The candidate screen of that company shows its follow-up again and notes the sentence in
  // a comment field that already holds a dated note.
  void saisieCandidat_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("libelle");
    // The content of the fourth free field before the entry. The rows trace the rule: the label
    // speaks of comments, notes or remarks, in capitals or not, and the first character other than
    // a blank is a digit. "  12 : y" qualifies; an empty field and "Disponible 2027" do not, and
    // stay as they are.
    QTest::addColumn<QString>("free4");
    QTest::addColumn<QString>("attendu");
    const QString note = QStringLiteral("16/03/2026 : Entretien fait");
    Support::lignesMoteurs("commentaire daté", QStringLiteral("Commentaires"),
                           QStringLiteral("01/03/2026 : x"), note);
    Support::lignesMoteurs("notes", QStringLiteral("Mes notes"), QStringLiteral("3"), note);
    Support::lignesMoteurs("remarque", QStringLiteral("REMARQUES"), QStringLiteral("  12 : y"),
                           note);
    Support::lignesMoteurs("champ vide", QStringLiteral("Commentaires"), QString(), QString());
    Support::lignesMoteurs("champ commencé par un mot", QStringLiteral("Commentaires"),
                           QStringLiteral("Disponible 2027"), QStringLiteral("Disponible 2027"));
    Support::lignesMoteurs("autre libellé", QStringLiteral("Permis"),
                           QStringLiteral("01/03/2026 : x"), QStringLiteral("01/03/2026 : x"));
  }
  void saisieCandidat() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, libelle);
    QFETCH(QString, free4);
    QFETCH(QString, attendu);
    Banc b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    EcranTemoin *cv = b.ecran(QStringLiteral("FormCV"));
    cv->NumSoc = QStringLiteral("7");
    // The labels go with the fields by position: the fourth one, index 3, names Free4.
    cv->LibelleFree = {QStringLiteral("Free1"), QStringLiteral("Free2"), QStringLiteral("Free3"),
                       libelle};
    cv->Free4 = free4;
    QVERIFY(creer(QStringLiteral("Entretien fait"), 7, QString()) > 0);
    QCOMPARE(b.journal, QStringList{QStringLiteral("FormCV.AfficherSuiviCV")});
    QCOMPARE(cv->Free4, attendu);
    // Another candidate's company: nothing.
    b.journal.clear();
    QVERIFY(creer(QStringLiteral("Entretien fait"), 8, QString()) > 0);
    QVERIFY(b.journal.isEmpty());
  }

  // Only 0 asks for the company named in the text; -1 stays without company.
  void saisieSociete_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<qint64>("numSoc");
    QTest::addColumn<bool>("trouvee");
    Support::lignesMoteurs("0 cherche", qint64(0), true);
    Support::lignesMoteurs("fiche gardée", qint64(7), false);
    Support::lignesMoteurs("aucune", qint64(-1), false);
  }
  void saisieSociete() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(qint64, numSoc);
    QFETCH(bool, trouvee);
    Banc b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    // Inserted before the tree is built, because the tree node is named after the number that the
    // base gives the company.
    const qint64 pelmatic =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("Pelmatic")}});
    QVERIFY(pelmatic > 0);
    b.arbre({pelmatic});
    const qint64 num = creer(QStringLiteral("rdv chez Pelmatic demain"), numSoc, QString());
    // With 7 or -1 the number given is kept although the text names a known company, and that
    // company's picture stays at 2.
    const qint64 attendu = trouvee ? pelmatic : numSoc;
    QCOMPARE(b.ligne(num).value(QStringLiteral("NumSoc")).toLongLong(), attendu);
    QCOMPARE(b.image(QLatin1Char('s') + QString::number(pelmatic)), trouvee ? 5 : 2);
    // The processes must get the company found in the text, not the 0 passed in. value() gives a
    // default when nothing was recorded, so the check fails instead of reading outside the list.
    QCOMPARE(b.processus.value(0).value(1).toLongLong(), attendu);
  }

  // Without right 2 only the message; a row that cannot be stored is said and nothing runs on
  // it: the caller keeps the text.
  void saisieRefusee_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("droit");
    QTest::addColumn<QString>("message");
    Support::lignesMoteurs(
        "sans droit 2", false,
        QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action"));
    Support::lignesMoteurs("ligne refusée", true,
                           QStringLiteral("Cet évènement n'a pas pu être enregistré"));
  }
  void saisieRefusee() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, droit);
    QFETCH(QString, message);
    Banc b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    // Outlook and the views are switched on so that the empty records checked at the end mean that
    // nothing ran, not that nothing was there to be called.
    regler("MAJOutlook", true);
    b.toutesVues(7);
    // Each row leaves a single reason for the refusal: with the right granted the table is
    // missing, and with the table present the right is missing.
    if (droit)
      QVERIFY(casserTable());
    else
      principale().Droits = droitsSans(2);
    // The entry itself shows nothing: the screen shows the message it returns.
    const Systeme::AvisValeur<qint64> r =
        CreerEvenementAction(QStringLiteral("Rappeler le client demain"), 7, QString());
    QCOMPARE(r.valeur, 0);
    QVERIFY(!r.avis.ok);
    QCOMPARE(b.messages.nombre(), 0);
    Systeme::Afficher(r.avis);
    // A refused row is told with the base's reason after the message.
    QCOMPARE(b.messages.nombre(), 1);
    // Compared by its beginning only, since the base's own reason follows and depends on the
    // engine.
    QVERIFY2(b.messages.dernier().startsWith(message), qPrintable(b.messages.dernier()));
    QVERIFY(b.journal.isEmpty());
    QVERIFY(b.outlook.isEmpty());
    QVERIFY(b.processus.isEmpty());
    // The count needs the table, which exists only in the row without the right.
    if (!droit) QCOMPARE(b.nombreLignes(), 0);
  }

  // --- delete ----------------------------------------------------------------------------
  void suppression_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("numeroNul");
    QTest::addColumn<bool>("droit");
    QTest::addColumn<int>("reponse");
    // A declined question gives true and keeps the row: the user's no is not an error. False is
    // kept for an invalid number, a missing right or a failed statement.
    QTest::addColumn<bool>("resultat");
    QTest::addColumn<bool>("supprime");
    QTest::addColumn<QStringList>("messages");
    Support::lignesMoteurs(
        "numéro 0", true, true, 1, false, false,
        QStringList{QStringLiteral("Cet évènement n'est pas valide, il ne peut être supprimé")});
    Support::lignesMoteurs("sans droit 3", false, false, 1, false, false, QStringList{refus()});
    Support::lignesMoteurs("déclinée", false, true, 2, true, false, QStringList{question()});
    Support::lignesMoteurs("confirmée", false, true, 1, true, true, QStringList{question()});
  }
  void suppression() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, numeroNul);
    QFETCH(bool, droit);
    QFETCH(int, reponse);
    QFETCH(bool, resultat);
    QFETCH(bool, supprime);
    QFETCH(QStringList, messages);
    Banc b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    regler("MAJOutlook", true);
    if (!droit) principale().Droits = droitsSans(3);
    // The answer is queued before the call because the question is asked in the middle of the
    // deletion: 1 confirms and 2 declines.
    b.messages.repondre({reponse});
    b.toutesVues(7);
    const qint64 num =
        b.evenement(7, Demain.addSecs(9 * 3600), Maintenant, QStringLiteral("Rappeler"));
    QCOMPARE(supprimer(numeroNul ? 0 : num, 7, QStringLiteral("17/03/2026"), QString()), resultat);
    QCOMPARE(b.messages.textes(), messages);
    QCOMPARE(b.ligne(num).isEmpty(), supprime);
    // The Outlook copy goes first, while the row still holds its mark.
    QCOMPARE(b.outlook,
             (supprime ? QList<QVariantList>{{num, true, false}} : QList<QVariantList>{}));
    // Records whether the row could still be read at the moment Outlook was called. If the row
    // were deleted first, this would hold false.
    QCOMPARE(b.ligneAuMomentOutlook, supprime ? QList<bool>{true} : QList<bool>{});
    if (!supprime) QVERIFY(b.journal.isEmpty());
  }

  void suppressionEchouee_data() { Support::moteurs_data(); }
  void suppressionEchouee() {
    Banc b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    b.toutesVues(7);
    QVERIFY(casserTable());
    // The number names no stored row; with the table dropped the statement fails before that could
    // matter.
    QVERIFY(!supprimer(12, 7, QString(), QString()));
    // The refusal is told, not only logged: the screens show the avis as it comes.
    QCOMPARE(b.messages.dernier(), QStringLiteral("Cet évènement n'a pas pu être supprimé"));
    QVERIFY(b.journal.isEmpty());
  }

  // Views after a delete; the last pending action of the company shown takes its alert away.
  void suppressionVues_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<qint64>("numSoc");  // passed by the caller
    QTest::addColumn<QString>("dateTexte");
    QTest::addColumn<bool>("autreAction");     // company 7 keeps another pending action
    QTest::addColumn<bool>("voisineMarquee");  // another company of the group shows 5
    QTest::addColumn<QStringList>("attendu");
    QTest::addColumn<int>("imageSociete");
    QTest::addColumn<int>("imageGroupe");
    auto s = [](const char *t) { return QString::fromUtf8(t); };
    // The calls of a full deletion, in order. FormCV is not among them although it is open: the
    // event card's buttons refresh it, as the ficheSupprimer test shows.
    const QStringList complet{appelSocietes(s("InitSuivi")),
                              s("FormJourCalendrier.ActualiserActions"),
                              s("FormListeActions.ActualiserJour 17/03/2026"),
                              s("FormNewCal.MajEvt #"), appelSocietes(s("SupprAlerte 7"))};
    Support::lignesMoteurs("dernière action", qint64(7), s("17/03/2026 09:00"), false, false,
                           complet, 2, 6);
    // The company itself returns to 2, but the group stays at 7 because company 8 still shows 5.
    Support::lignesMoteurs("voisine en attente", qint64(7), s("17/03/2026"), false, true, complet,
                           2, 7);
    // Another action is pending, so the alert stays: the expected list keeps the first four calls
    // and drops SupprAlerte, and the pictures remain at 5 and 7.
    Support::lignesMoteurs("autre action de la société", qint64(7), s("17/03/2026"), true, false,
                           complet.mid(0, 4), 5, 7);
    // From the agenda: any company card reloads, no day, no alert change.
    Support::lignesMoteurs(
        "agenda", qint64(0), QString(), false, false,
        QStringList{appelSocietes(s("InitSuivi")), s("FormJourCalendrier.ActualiserActions"),
                    s("FormListeActions.ActualiserTout"), s("FormNewCal.MajEvt #")},
        5, 7);
    // The day view shows another day.
    Support::lignesMoteurs(
        "autre jour", qint64(7), s("18/03/2026"), false, false,
        QStringList{appelSocietes(s("InitSuivi")), s("FormListeActions.ActualiserJour 18/03/2026"),
                    s("FormNewCal.MajEvt #"), appelSocietes(s("SupprAlerte 7"))},
        2, 6);
  }
  void suppressionVues() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(qint64, numSoc);
    QFETCH(QString, dateTexte);
    QFETCH(bool, autreAction);
    QFETCH(bool, voisineMarquee);
    QFETCH(QStringList, attendu);
    QFETCH(int, imageSociete);
    QFETCH(int, imageGroupe);
    Banc b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    b.toutesVues(7);
    // The day that the day view shows. It is refreshed when the caller's date falls on it or is
    // empty; with 18/03/2026 it is left out.
    b.ecran(QStringLiteral("FormJourCalendrier"))->Dt = QStringLiteral("17/03/2026");
    b.arbre({7, 8});
    // The row is inserted directly and not through the quick entry, so the pictures that the entry
    // would have set are put in place by hand.
    b.fixerImage(QStringLiteral("s7"), 5);
    b.fixerImage(QStringLiteral("A"), 7);
    if (voisineMarquee) b.fixerImage(QStringLiteral("s8"), 5);
    const qint64 num = b.evenement(7, Demain.addSecs(9 * 3600), Maintenant, QStringLiteral("Rdv"));
    // History and done actions are no pending actions.
    b.evenement(7, Maintenant.addDays(-2), Maintenant.addDays(-2), QStringLiteral("Appel"));
    b.evenement(7, Demain, Maintenant, QStringLiteral("Visite") + Cr + Fait);
    // Dated 20 March and not marked done, so it is still pending after the deletion.
    if (autreAction) b.evenement(7, Demain.addDays(3), Maintenant, QStringLiteral("Relance"));

    QVERIFY(supprimer(num, numSoc, dateTexte, QString()));
    attendu.replaceInStrings(QStringLiteral("#"), QString::number(num));
    QCOMPARE(b.journal, attendu);
    QCOMPARE(b.image(QStringLiteral("s7")), imageSociete);
    QCOMPARE(b.image(QStringLiteral("A")), imageGroupe);
    // The other group of the tree, which must not be touched by what happens to company 7.
    QCOMPARE(b.image(QStringLiteral("B")), 6);
  }

  // A deleted recurrence is drawn no more, even when the caller gave no text (the card, the
  // agenda); a text with the words reloads the list.
  void suppressionRecurrence_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("detail");
    Support::lignesMoteurs("sans texte", QString());
    Support::lignesMoteurs("avec texte", QStringLiteral("Réunion chaque lundi"));
  }
  void suppressionRecurrence() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, detail);
    Banc b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    regler("GererReccurrents", true);
    // 23 March, a Monday; the other recurrence is on 19 March, a Thursday. Two are needed to see
    // that the deletion removes the right one from memory and keeps the other.
    const qint64 lundi = b.evenement(7, Demain.addDays(6), Maintenant.addDays(-1),
                                     QStringLiteral("Réunion chaque lundi"));
    const qint64 jeudi = b.evenement(7, Demain.addDays(2), Maintenant.addDays(-1),
                                     QStringLiteral("Appel tous les jeudis"));
    // The rows were written straight to the table, so the list in memory knows nothing of them
    // until it is loaded.
    Fonctionnel::ChargerRecurrents();
    QCOMPARE(principale().Recurrents.size(), 2);
    QVERIFY(supprimer(lundi, 7, QString(), detail));
    QCOMPARE(principale().Recurrents.size(), 1);
    QCOMPARE(principale().Recurrents.first().Num, jeudi);
  }

  // --- done --------------------------------------------------------------------------------
  void realise_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<qint64>("numSoc");
    QTest::addColumn<QString>("dateTexte");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("marque");
    // A QVariant and not a string, so that a row can store a true null.
    QTest::addColumn<QVariant>("stocke");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<QDateTime>("dateAttendue");
    const QDateTime rdv(QDate(2026, 3, 17), QTime(14, 0));
    const QDateTime tache(QDate(2030, 1, 1), QTime(0, 0));
    const QVariant appel = QStringLiteral("Appel");
    // When the stored text is kept, a blank comes before the line break. When the caller gives a
    // text, the done line follows the line break alone. The two forms differ by that one
    // character.
    const QString ajoute = QStringLiteral("Appel \r\n") + Fait;
    Support::lignesMoteurs("texte de la fiche", qint64(7), QString(), QStringLiteral("Nouveau"),
                           QString(), appel, rdv, QStringLiteral("Nouveau") + Cr + Fait, rdv);
    // The mark goes last, after the done line, and the stored text is replaced by the caller's.
    Support::lignesMoteurs("marque Outlook après la ligne", qint64(7), QString(),
                           QStringLiteral("Nouveau"), QStringLiteral("(OTL00AB)"), appel, rdv,
                           QStringLiteral("Nouveau") + Cr + Fait + Cr + QStringLiteral("(OTL00AB)"),
                           rdv);
    Support::lignesMoteurs("sans texte", qint64(7), QString(), QString(), QString(), appel, rdv,
                           ajoute, rdv);
    // The row belongs to company 7, so with 8 nothing is updated. The call still succeeds: no
    // matching row is not a failure.
    Support::lignesMoteurs("autre société", qint64(8), QString(), QStringLiteral("Nouveau"),
                           QString(), appel, rdv, QStringLiteral("Appel"), rdv);
    Support::lignesMoteurs("sans société: texte ignoré", qint64(0), QString(),
                           QStringLiteral("Nouveau"), QString(), appel, rdv, ajoute, rdv);
    // Without a company, the day given must be that of the event. The 17th matches the row
    // although it is stored at 14:00, so the hour does not count; in the next row the 18th leaves
    // the event unchanged.
    Support::lignesMoteurs("sans société, son jour", qint64(0), QStringLiteral("17/03/2026"),
                           QString(), QString(), appel, rdv, ajoute, rdv);
    Support::lignesMoteurs("sans société, autre jour", qint64(-1), QStringLiteral("18/03/2026"),
                           QString(), QString(), appel, rdv, QStringLiteral("Appel"), rdv);
    // A null text counts as empty: the result is the blank, the line break and the done line, not
    // another null.
    Support::lignesMoteurs("texte nul", qint64(0), QString(), QString(), QString(), QVariant(), rdv,
                           QStringLiteral(" \r\n") + Fait, rdv);
    // A done task takes the current date and time in place of 1 January 2030, so it joins the
    // history and leaves the undated tasks. A dated event keeps its own date.
    Support::lignesMoteurs("tâche non datée", qint64(7), QStringLiteral("01/01/2030"), QString(),
                           QString(), appel, tache, ajoute, Maintenant);
  }
  void realise() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(qint64, numSoc);
    QFETCH(QString, dateTexte);
    QFETCH(QString, texte);
    QFETCH(QString, marque);
    QFETCH(QVariant, stocke);
    QFETCH(QDateTime, date);
    QFETCH(QString, attendu);
    QFETCH(QDateTime, dateAttendue);
    Banc b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 num = Sql::inserer(QStringLiteral("Evenements"),
                                    {{QStringLiteral("NumSoc"), 7},
                                     {QStringLiteral("DateEvenement"), date},
                                     {QStringLiteral("DateCreationEvt"), Maintenant},
                                     {QStringLiteral("Detail"), stocke},
                                     {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
    QVERIFY(num > 0);
    // True is expected even in the rows where no event matches, so what was really done has to be
    // read from the row.
    QVERIFY(realiser(num, numSoc, dateTexte, texte, marque));
    const QVariantMap l = b.ligne(num);
    QCOMPARE(detailDe(l), attendu);
    QCOMPARE(dateDe(l), dateAttendue);
    QCOMPARE(b.messages.nombre(), 0);
  }

  void realiseDeuxFois_data() { Support::moteurs_data(); }
  void realiseDeuxFois() {
    Banc b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 num = b.evenement(7, Demain, Maintenant, QStringLiteral("Appel"));
    QVERIFY(realiser(num, 0, QString(), QString()));
    // Marking again is not refused: a second done line is added after the first, so callers that
    // want a single one must check the text beforehand.
    QVERIFY(realiser(num, 0, QString(), QString()));
    QCOMPARE(detailDe(b.ligne(num)),
             QStringLiteral("Appel \r\n") + Fait + QStringLiteral(" \r\n") + Fait);
  }

  void realiseEchec_data() { Support::moteurs_data(); }
  void realiseEchec() {
    Banc b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    b.toutesVues(7);
    QVERIFY(casserTable());
    QVERIFY(!realiser(12, 7, QString(), QStringLiteral("Texte")));
    QCOMPARE(b.messages.textes(),
             QStringList{QStringLiteral("Cet évènement n'a pas pu être marqué comme réalisé")});
    // A failed update must not refresh the views, which would otherwise show the event as if it
    // had been marked.
    QVERIFY(b.journal.isEmpty());
  }

  // The agenda is not refreshed; the company loses its alert, its group keeps its picture.
  void realiseVues_data() { Support::moteurs_data(); }
  void realiseVues() {
    Banc b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    b.toutesVues(7);
    b.arbre({7});
    b.fixerImage(QStringLiteral("s7"), 5);
    b.fixerImage(QStringLiteral("A"), 7);
    const qint64 num = b.evenement(7, Demain, Maintenant, QStringLiteral("Rdv"));
    QVERIFY(realiser(num, 7, QString(), QString()));
    // No day was given, so the whole list is reloaded. The FormNewCal.MajEvt call that a deletion
    // makes is absent here.
    QCOMPARE(b.journal, (QStringList{appelSocietes(QStringLiteral("InitSuivi")),
                                     QStringLiteral("FormJourCalendrier.ActualiserActions"),
                                     QStringLiteral("FormListeActions.ActualiserTout"),
                                     appelSocietes(QStringLiteral("SupprAlerte 7"))}));
    QCOMPARE(b.image(QStringLiteral("s7")), 2);
    // Company 7 is the only one in the tree and goes back to 2, yet the group keeps 7; after a
    // deletion in the same state the group would go to 6.
    QCOMPARE(b.image(QStringLiteral("A")), 7);
  }

  // --- the event card's buttons -------------------------------------------------------------
  void ficheSupprimer_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("cas");
    Support::lignesMoteurs("nouvel évènement", QStringLiteral("nouveau"));
    Support::lignesMoteurs("sans droit 3", QStringLiteral("droit"));
    Support::lignesMoteurs("évènement ordinaire", QStringLiteral("ordinaire"));
    Support::lignesMoteurs("entête de processus", QStringLiteral("processus"));
    Support::lignesMoteurs("entête de processus sans société", QStringLiteral("processus -1"));
  }
  void ficheSupprimer() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, cas);
    Banc b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    // The case name carries the company: "processus -1" stands for a process run without one. It
    // shares its beginning with "processus", so the startsWith below covers both.
    const qint64 numSoc = cas == QLatin1String("processus -1") ? -1 : 7;
    b.toutesVues(numSoc);
    const bool processus = cas.startsWith(QLatin1String("processus"));
    const QString entete = QStringLiteral("Processus automatique (PRC12) Déclencheur : Saisie");
    const qint64 num =
        b.evenement(numSoc, Maintenant, Maintenant, processus ? entete : QStringLiteral("Visite"),
                    QStringLiteral("Systeme"));
    // An action of the same run: it carries the same (PRC12) as the heading, and must go with it.
    const qint64 tacheRun = b.evenement(numSoc, Demain, Maintenant,
                                        QStringLiteral("Processus (PRC12) (TRC3) Durée de 2 j"));
    // PRC123 begins with PRC12. It must stay, which requires the search to include the closing
    // parenthesis.
    const qint64 autreRun = b.evenement(numSoc, Demain, Maintenant,
                                        QStringLiteral("Processus (PRC123) (TRC3) Durée de 2 j"));
    // The same run number but in company 8: the deletion has to filter on the company as well as
    // on the run.
    const qint64 autreSociete =
        b.evenement(8, Demain, Maintenant, QStringLiteral("Processus (PRC12) (TRC3)"));
    if (cas == QLatin1String("droit")) principale().Droits = droitsSans(3);
    int masquee = 0;
    // An empty number is a card that has not been stored yet. The row created above then serves to
    // show that the button deletes nothing.
    FicheEvenement f{cas == QLatin1String("nouveau") ? QString() : QString::number(num),
                     QString::number(numSoc),
                     QStringLiteral("16/03/2026"),
                     processus ? entete : QStringLiteral("Visite"),
                     QString(),
                     [&masquee] { ++masquee; },
                     {}};

    const SuiteFiche suite = supprimerFiche(f);
    const auto reste = [&b](qint64 n) { return !b.ligne(n).isEmpty(); };
    if (cas == QLatin1String("nouveau")) {
      QCOMPARE(suite, SuiteFiche::ResteOuverte);
      QCOMPARE(b.messages.nombre(), 0);
      QVERIFY(reste(num));
    } else if (cas == QLatin1String("droit")) {
      // The card closes even though the right is missing; the message is the only trace of the
      // refusal.
      QCOMPARE(suite, SuiteFiche::Fermer);
      QCOMPARE(b.messages.textes(), QStringList{refus()});
      QVERIFY(reste(num));
      QVERIFY(b.journal.isEmpty());
    } else if (cas == QLatin1String("ordinaire")) {
      QCOMPARE(suite, SuiteFiche::Fermer);
      QCOMPARE(b.messages.textes(), QStringList{question()});
      QVERIFY(!reste(num));
      QVERIFY(reste(tacheRun));
      // The card's button adds this refresh after the views that the deletion itself updates, so
      // it comes last.
      QCOMPARE(b.journal.last(), QStringLiteral("FormCV.AfficherSuiviCV"));
    } else {
      // The whole run of that company goes, without a question.
      QCOMPARE(b.messages.nombre(), 0);
      // The card is hidden once for the whole run, not once for each row deleted.
      QCOMPARE(masquee, 1);
      QVERIFY(!reste(num));
      QVERIFY(!reste(tacheRun));
      QVERIFY(reste(autreRun));
      QVERIFY(reste(autreSociete));
      if (numSoc == -1) {
        // Without a company no view is refreshed and the card stays hidden instead of closing, so
        // its caller still has to deal with the window.
        QCOMPARE(suite, SuiteFiche::ResteMasquee);
        QVERIFY(b.journal.isEmpty());
      } else {
        QCOMPARE(suite, SuiteFiche::Fermer);
        // The views are told of the heading's number only, although other rows went with it.
        QCOMPARE(b.journal,
                 (QStringList{appelSocietes(QStringLiteral("InitSuivi")),
                              QStringLiteral("FormJourCalendrier.ActualiserActions"),
                              QStringLiteral("FormListeActions.ActualiserJour 16/03/2026"),
                              QStringLiteral("FormNewCal.MajEvt ") + QString::number(num),
                              QStringLiteral("FormCV.AfficherSuiviCV")}));
      }
    }
  }

  void ficheRealiser_data() { Support::moteurs_data(); }
  void ficheRealiser() {
    Banc b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    b.toutesVues(7);
    // The stored text ends with the Outlook mark, while the card below holds the text and the mark
    // in two separate fields.
    const qint64 num = b.evenement(7, Demain, Maintenant, QStringLiteral("Visite\r\n(OTL00AB)"));
    FicheEvenement f{QString::number(num),
                     QStringLiteral("7"),
                     QStringLiteral("17/03/2026"),
                     QStringLiteral("Visite \"usine\""),
                     QStringLiteral("(OTL00AB)"),
                     {},
                     {}};
    QCOMPARE(realiserFiche(f), SuiteFiche::Fermer);
    // The done line is placed between the card's text and the mark, so the mark stays at the end.
    // The quotation marks must reach the base unchanged.
    QCOMPARE(detailDe(b.ligne(num)),
             QStringLiteral("Visite \"usine\"") + Cr + Fait + Cr + QStringLiteral("(OTL00AB)"));
    QCOMPARE(b.journal.last(), QStringLiteral("FormCV.AfficherSuiviCV"));
    // A failed update keeps the card open with its text.
    QVERIFY(casserTable());
    // Closing here would lose what the user typed.
    QCOMPARE(realiserFiche(f), SuiteFiche::ResteOuverte);
    // One message in all: the successful press before it showed nothing, so the single message
    // belongs to the failure.
    QCOMPARE(b.messages.nombre(), 1);
  }
};

// Supplies main() for this test program. The class with Q_OBJECT is declared in a .cpp file, so
// its generated .moc must be included after the class, or its meta-object code would be missing at
// link time.
QTEST_MAIN(TstOperationsEvenements)
#include "tst_operationsevenements.moc"
