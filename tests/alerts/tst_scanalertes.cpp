// The alert scan's rules without a window: the buttons a heading shows, which messages alert
// the user, the reminder windows; then on both engines with a set clock, the e-mail pass (its
// marks in Messages.vu) and the reminder pass (its marks per event and window).
#include <QtTest>

#include "alerts/alerte.h"
#include "alerts/scanalertes.h"
#include "bancalertes.h"
#include "support/data/restreint.h"

using namespace Alertes;

// QtTest carries table values in a QVariant, so the button set must be a known metatype before
// addColumn and QFETCH can use it. The macro has to stand at global scope, hence the full name
// despite the using directive.
Q_DECLARE_METATYPE(Alertes::Boutons)

namespace {

// The day all the instants below are counted from. Some expected texts spell it out (16/03/2026,
// and 13/03/2026 for three days earlier), so moving it means rewriting them too.
const QDate Jour(2026, 3, 16);

// The last argument shifts the day: a(14, 0, 0, -1) is 14:00 on 15 March 2026. The seconds must be
// given to reach it.
QDateTime a(int h, int m, int s = 0, int jours = 0) {
  return QDateTime(Jour.addDays(jours), QTime(h, m, s));
}

// A user who passes the message rules unless a test changes one field. EmailConnu and Alerte go
// together by index: the first known sender is ticked and the second is not, while the last two
// slots are empty and unticked.
ReglagesScan reglages() {
  ReglagesScan r;
  r.Utilisateur = QStringLiteral("Paul");
  r.AlerteTousMails = r.AlerteActions = true;
  r.MonEmail = QStringLiteral("paul@societe.fr");
  r.EmailSociete = QStringLiteral("contact@societe.fr");
  r.EmailConnu = {QStringLiteral("client@acme.fr"), QStringLiteral("fournisseur@bois.fr"), {}, {}};
  r.Alerte = {true, false, false, false};
  r.Droit12 = true;
  return r;
}

}  // namespace

// QtTest runs each private slot as a test, apart from init and cleanup, which surround every row,
// and the slots ending in _data, which fill the table of the test bearing the same name. Renaming
// a test therefore means renaming its _data slot as well.
class TstScanAlertes : public QObject {
  Q_OBJECT

 private slots:
  // The shared marks outlive a row. Without this, reminders raised on one engine could count as
  // already given when the same test runs on the next.
  void init() { Marques().Vider(); }
  // Runs even when a check fails and returns early, so the clock set by passeRappels never stays
  // fixed for the next row.
  void cleanup() { Horloge::liberer(); }

  // --- headings and buttons --------------------------------------------------------------------

  void boutons_data() {
    QTest::addColumn<QString>("entete");
    QTest::addColumn<bool>("modeAuto");
    QTest::addColumn<Boutons>("attendus");
    // The values are positional and follow the field order of the struct. The first set has no
    // initialiser and stands for the struct's defaults.
    const Boutons rien, detail{false, false, false, true}, mail{false, false, true, true},
        confirmer{true, true, false, false};
    QTest::newRow("e-mail") << EnteteEmail(QStringLiteral("Jean Dupont")) << false << mail;
    QTest::newRow("e-mail en Auto") << EnteteEmail(QStringLiteral("Jean")) << true << rien;
    // The sender's name is part of the heading, so a mention of the telephone in it is enough to
    // take away the buttons of an ordinary e-mail. The next row shows that case does not matter,
    // even on accented letters.
    QTest::newRow("sender téléphonique")
        << EnteteEmail(QStringLiteral("Permanence téléphonique")) << false << rien;
    QTest::newRow("sender TELEPHONE")
        << EnteteEmail(QStringLiteral("TÉLÉPHONE Orange")) << false << rien;
    QTest::newRow("rappel") << EnteteRappel() << false << detail;
    QTest::newRow("rappel en Auto") << EnteteRappel() << true << rien;
    QTest::newRow("confirmation") << QStringLiteral("Processus automatique soumis à confirmation")
                                  << false << confirmer;
    // Auto mode removes the buttons of e-mails and reminders but not these: a process waiting for
    // confirmation still needs its answer.
    QTest::newRow("confirmation en Auto")
        << QStringLiteral("Processus automatique soumis à confirmation") << true << confirmer;
    QTest::newRow("processus") << QStringLiteral("Processus automatique") << false << rien;
    QTest::newRow("téléphone") << EnteteTelephone() << false << rien;
    QTest::newRow("design text") << QStringLiteral("De :") << false << rien;
  }
  void boutons() {
    QFETCH(QString, entete);
    QFETCH(bool, modeAuto);
    QFETCH(Boutons, attendus);
    const Boutons b = BoutonsSelonEntete(entete, modeAuto);
    QCOMPARE(b.Valider, attendus.Valider);
    QCOMPARE(b.Annuler, attendus.Annuler);
    QCOMPARE(b.Repondre, attendus.Repondre);
    QCOMPARE(b.Detail, attendus.Detail);
  }

  // The records keep their own keys and a body cut before the Outlook mark.
  void enregistrements() {
    // The subject and the body are joined by one line break, and semicolons pass through
    // unchanged. The cut falls just before "(OTL", so the line break preceding the mark stays in
    // the text.
    const Alerte m = AlerteEmail(12, 3, QStringLiteral("Jean"), QStringLiteral("Devis; urgent"),
                                 TexteAvantMarqueOutlook(QStringLiteral("Bonjour;\r\n(OTL42)x")));
    QCOMPARE(m.De, QStringLiteral("E-mail de : Jean"));
    QCOMPARE(m.Contenu, QStringLiteral("Devis; urgent\r\nBonjour;\r\n"));
    QCOMPARE(m.CleMail, 12);
    QCOMPARE(m.CleSoc, 3);
    QCOMPARE(GenreDe(m.De), Genre::Email);
    const Alerte r = AlerteRappel(QStringLiteral(" Immédiat"), 7, QStringLiteral("ACME"), a(9, 30),
                                  QStringLiteral("Rappeler"));
    QCOMPARE(r.Contenu, QStringLiteral(" Immédiat\r\n\r\nACME\r\n\r\nLe 16/03/2026 09:30:00 vous "
                                       "avez écrit :\r\nRappeler"));
    QCOMPARE(r.CleMail, 0);
    QCOMPARE(r.CleSoc, 7);
    QCOMPARE(GenreDe(r.De), Genre::Rappel);
    // The mark is case-sensitive: "(otl)" is ordinary text, and a text without a mark comes back
    // whole.
    QCOMPARE(TexteAvantMarqueOutlook(QStringLiteral("sans marque (otl)")),
             QStringLiteral("sans marque (otl)"));
  }

  // --- which messages alert ----------------------------------------------------------------

  void messageAlerte_data() {
    QTest::addColumn<bool>("droit12");
    QTest::addColumn<QString>("destinataire");
    QTest::addColumn<QString>("retirePar");
    QTest::addColumn<QString>("expediteur");
    QTest::addColumn<QString>("contenu");
    QTest::addColumn<bool>("attendu");
    const QString moi = QStringLiteral("paul@societe.fr"),
                  soc = QStringLiteral("contact@societe.fr"), texte = QStringLiteral("Bonjour");
    QTest::newRow("own address") << false << moi << "Paul"
                                 << "x@y.fr" << texte << true;
    QTest::newRow("own address, other case") << false << "Paul@Societe.FR"
                                             << "Paul"
                                             << "x@y.fr" << texte << true;
    // With right 12 the company's mail alerts whoever retrieved it, here Anne. Without the right,
    // the next rows leave only a ticked known sender to raise the alert.
    QTest::newRow("company, right 12") << true << soc << "Anne"
                                       << "x@y.fr" << texte << true;
    QTest::newRow("company, no right 12") << false << soc << "Paul"
                                          << "x@y.fr" << texte << false;
    QTest::newRow("company, ticked known sender") << false << soc << "Paul"
                                                  << "Client@ACME.fr" << texte << true;
    QTest::newRow("company, unticked known sender") << false << soc << "Paul"
                                                    << "fournisseur@bois.fr" << texte << false;
    // Right 12 and a ticked sender are not enough by themselves: the recipient must first be the
    // user's address or the company's.
    QTest::newRow("other recipient, known sender") << true << "autre@societe.fr"
                                                   << "Paul"
                                                   << "client@acme.fr" << texte << false;
    QTest::newRow("blank content") << true << moi << "Paul"
                                   << "x@y.fr"
                                   << " \r\n\t " << false;
    // The user's address as he typed it, but the mail another user retrieved: another's mail.
    QTest::newRow("own address, retrieved by another") << false << moi << "Anne"
                                                       << "x@y.fr" << texte << false;
    // The same mail as in the row above with only the right changed: right 12 lifts the condition
    // on who retrieved it.
    QTest::newRow("own address, retrieved by another, right 12") << true << moi << "Anne"
                                                                 << "x@y.fr" << texte << true;
    QTest::newRow("empty recipient") << true << ""
                                     << "Paul"
                                     << "x@y.fr" << texte << false;
  }
  void messageAlerte() {
    QFETCH(bool, droit12);
    QFETCH(QString, destinataire);
    QFETCH(QString, retirePar);
    QFETCH(QString, expediteur);
    QFETCH(QString, contenu);
    QFETCH(bool, attendu);
    ReglagesScan r = reglages();
    r.Droit12 = droit12;
    QCOMPARE(MessageAlerte(r, destinataire, retirePar, expediteur, contenu), attendu);
  }

  // An empty setting matches nothing, not even an empty recipient or sender.
  void reglagesVides() {
    // Two empty strings compare equal, so each address needs a test for emptiness before the
    // comparison. Right 12 is on here, which means an empty recipient taken for the empty company
    // address would raise an alert.
    ReglagesScan r = reglages();
    r.MonEmail.clear();
    r.EmailSociete.clear();
    QVERIFY(!MessageAlerte(r, QString(), QString(), QString(), QStringLiteral("x")));
    r = reglages();
    // The right is removed so that only the known senders can decide. All four slots are ticked,
    // and the last two hold no address: an empty sender must not match them.
    r.Droit12 = false;
    r.Alerte = {true, true, true, true};
    QVERIFY(!MessageAlerte(r, r.EmailSociete, r.Utilisateur, QString(), QStringLiteral("x")));
  }

  // --- reminder windows ------------------------------------------------------------------------

  void fenetres_data() {
    QTest::addColumn<QTime>("maintenant");
    QTest::addColumn<int>("fenetre");
    // For an action at 14:00, the first window covers more than 1 and less than 15 minutes left,
    // the second less than 1 minute left down to less than 30 minutes past. Both exclude their
    // bounds, so 13:45, 13:59 and 14:30 exactly give none.
    QTest::newRow("13:44 too early") << QTime(13, 44) << int(FenetreRappel::Aucune);
    QTest::newRow("13:45 bound") << QTime(13, 45) << int(FenetreRappel::Aucune);
    QTest::newRow("13:50") << QTime(13, 50) << int(FenetreRappel::Quinze);
    // 61 seconds remain here, 60 in the next row and 30 in the one after, with three different
    // results. The gap must keep its fraction of a minute; rounding it to whole minutes would
    // merge these cases.
    QTest::newRow("13:58:59") << QTime(13, 58, 59) << int(FenetreRappel::Quinze);
    QTest::newRow("13:59 bound") << QTime(13, 59) << int(FenetreRappel::Aucune);
    QTest::newRow("13:59:30") << QTime(13, 59, 30) << int(FenetreRappel::Immediat);
    QTest::newRow("14:05") << QTime(14, 5) << int(FenetreRappel::Immediat);
    QTest::newRow("14:29:59") << QTime(14, 29, 59) << int(FenetreRappel::Immediat);
    QTest::newRow("14:30 bound") << QTime(14, 30) << int(FenetreRappel::Aucune);
  }
  void fenetres() {
    QFETCH(QTime, maintenant);
    QFETCH(int, fenetre);
    QCOMPARE(int(FenetreDe(EcartMinutes(maintenant, QTime(14, 0)))), fenetre);
  }

  // --- the e-mail pass on both engines -------------------------------------------------------

  void passeEmails_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QDateTime>("recu");
    QTest::addColumn<QString>("contenu");
    QTest::addColumn<QVariant>("vu");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("lu");        // read by the query
    QTest::addColumn<QString>("corps");  // the body raised, empty when none
    QTest::addColumn<QVariant>("vuApres");
    const QString texte = QStringLiteral("Bonjour Paul");
    const QString corps = QStringLiteral("Devis\r\nBonjour Paul");
    // The helper supplies the engine column itself, so the values start at the reception time.
    // QString("") is empty but not null, and the difference counts: an empty mark field is read by
    // the query, a null one is not.
    Support::lignesMoteurs("new", a(9, 0), texte, QVariant(QString("")), QString(""), true, corps,
                           QVariant(QStringLiteral("(Paul)")));
    Support::lignesMoteurs("seen by another", a(9, 0), texte, QVariant(QStringLiteral("(Marie)")),
                           QString(""), true, corps, QVariant(QStringLiteral("(Marie)(Paul)")));
    // A mark is looked for with both its parentheses. "(Paul)" is found neither in "(Paulette)"
    // nor in "(Jean-Paul)", so these users' marks do not hide the message, and the new mark is
    // added after theirs.
    Support::lignesMoteurs("seen by Paulette", a(9, 0), texte,
                           QVariant(QStringLiteral("(Paulette)")), QString(""), true, corps,
                           QVariant(QStringLiteral("(Paulette)(Paul)")));
    Support::lignesMoteurs("seen by Jean-Paul", a(9, 0), texte,
                           QVariant(QStringLiteral("(Jean-Paul)")), QString(""), true, corps,
                           QVariant(QStringLiteral("(Jean-Paul)(Paul)")));
    Support::lignesMoteurs("already seen", a(9, 0), texte, QVariant(QStringLiteral("(Paul)")),
                           QString(""), false, QString(), QVariant(QStringLiteral("(Paul)")));
    // A null mark field keeps the message out of the query, and the pass must leave it null
    // instead of writing a mark.
    Support::lignesMoteurs("vu null", a(9, 0), texte, QVariant(), QString(""), false, QString(),
                           QVariant());
    Support::lignesMoteurs("spam", a(9, 0), texte, QVariant(QString("")), QStringLiteral("SPAM"),
                           false, QString(), QVariant(QString("")));
    // The scan takes place on 16 March at 10:00. A message of the 14th at 11:00 is 47 hours old
    // and still read; one of 9:00, in the next row, is 49 hours old and left alone.
    Support::lignesMoteurs("47 hours old", a(11, 0, 0, -2), texte, QVariant(QString("")),
                           QString(""), true, corps, QVariant(QStringLiteral("(Paul)")));
    Support::lignesMoteurs("49 hours old", a(9, 0, 0, -2), texte, QVariant(QString("")),
                           QString(""), false, QString(), QVariant(QString("")));
    // The only row that is read without being raised. It receives no mark, which is why a later
    // scan reads it again.
    Support::lignesMoteurs("blank content", a(9, 0), QStringLiteral("  \r\n "),
                           QVariant(QString("")), QString(""), true, QString(),
                           QVariant(QString("")));
    Support::lignesMoteurs("Outlook mark", a(9, 0), QStringLiteral("Avant\r\n(OTL00AB12)après"),
                           QVariant(QString("")), QString(""), true,
                           QStringLiteral("Devis\r\nAvant\r\n"),
                           QVariant(QStringLiteral("(Paul)")));
  }
  void passeEmails() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QDateTime, recu);
    QFETCH(QString, contenu);
    QFETCH(QVariant, vu);
    QFETCH(QString, type);
    QFETCH(bool, lu);
    QFETCH(QString, corps);
    QFETCH(QVariant, vuApres);
    BancAlertes b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 num =
        b.message(recu, QStringLiteral("paul@societe.fr"), QStringLiteral("jd@client.fr"), contenu,
                  vu, type, QStringLiteral("Jean Dupont"), QStringLiteral("Devis"), 5);
    QList<Alerte> levees;
    const ResultatEmails r =
        PasseEmails(reglages(), a(10, 0), [&](const Alerte &x) { levees << x; });
    QVERIFY(r.ok);
    // This counts the rows the query returned, not the alerts: the blank message gives 1 here and
    // no alert below.
    QCOMPARE(r.lignes, lu ? 1 : 0);
    QCOMPARE(levees.size(), corps.isEmpty() ? 0 : 1);
    if (!corps.isEmpty()) {
      QCOMPARE(levees.at(0).Contenu, corps);
      QCOMPARE(levees.at(0).De, QStringLiteral("E-mail de : Jean Dupont"));
      QCOMPARE(levees.at(0).CleMail, num);
      QCOMPARE(levees.at(0).CleSoc, 5);
    }
    const QVariant apres = b.vu(num);
    // Null is compared separately because toString gives an empty text for a null value as well as
    // for an empty one.
    QCOMPARE(apres.isNull(), vuApres.isNull());
    QCOMPARE(apres.toString(), vuApres.toString());
    // A blank message is examined again by the next scan; the others are done with.
    const ResultatEmails encore = PasseEmails(reglages(), a(10, 1), {});
    // The && binds tighter than the ?:, so 1 is expected only for a message that was read but not
    // raised. The scan gets no callback, since it should have nothing to raise.
    QCOMPARE(encore.lignes, lu && corps.isEmpty() ? 1 : 0);
    QCOMPARE(encore.alertes, 0);
  }

  // Three messages: raised in the order they arrived, each marked once; the next scan raises
  // none of them again. A message marked by another copy meanwhile is not raised twice.
  void troisMessages_data() { Support::moteurs_data(); }
  void troisMessages() {
    BancAlertes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    QList<qint64> nums;
    // Received at 8:00, 9:00 and 10:00. The last one bears the very time of the scan, so the upper
    // bound must include the present instant.
    for (int i = 0; i < 3; ++i)
      nums << b.message(a(8 + i, 0), QStringLiteral("paul@societe.fr"), QStringLiteral("x@y.fr"),
                        QStringLiteral("Texte %1").arg(i), QString(""), QString(""),
                        QStringLiteral("Exp %1").arg(i));
    QList<qint64> levees;
    const ResultatEmails r =
        PasseEmails(reglages(), a(10, 0), [&](const Alerte &x) { levees << x.CleMail; });
    QCOMPARE(r.lignes, 3);
    QCOMPARE(levees, nums);
    for (qint64 n : nums) QCOMPARE(b.vu(n).toString(), QStringLiteral("(Paul)"));
    QCOMPARE(PasseEmails(reglages(), a(10, 0), {}).lignes, 0);

    // Another copy of Paul marks the second of two fresh messages while the first is raised:
    // that one is not raised again nor marked twice.
    const qint64 n4 = b.message(a(9, 30), QStringLiteral("paul@societe.fr"),
                                QStringLiteral("x@y.fr"), QStringLiteral("Quatre"));
    const qint64 n5 = b.message(a(9, 40), QStringLiteral("paul@societe.fr"),
                                QStringLiteral("x@y.fr"), QStringLiteral("Cinq"));
    levees.clear();
    // The callback runs in the middle of the pass, when both rows already count as read. To leave
    // the second one out, the pass must check its mark in the base when it reaches it, not rely on
    // the value read at the start.
    const ResultatEmails r2 = PasseEmails(reglages(), a(10, 0), [&](const Alerte &x) {
      levees << x.CleMail;
      Sql::executer(QStringLiteral("UPDATE Messages SET vu = '(Paul)' WHERE Num = ?"), {n5});
    });
    QVERIFY(r2.ok);
    QCOMPARE(r2.lignes, 2);
    QCOMPARE(levees, QList<qint64>{n4});
    QCOMPARE(b.vu(n5).toString(), QStringLiteral("(Paul)"));
  }

  // --- the reminder pass on both engines -------------------------------------------------------

  void passeRappels_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QDateTime>("maintenant");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("utilisateur");
    QTest::addColumn<QString>("mot");  // the window word raised, empty when none
    const QString texte = QStringLiteral("Rappeler M. Durand");
    const QString paul = QStringLiteral("Paul");
    const QString quinze = QStringLiteral(" Dans 15 minutes"),
                  immediat = QStringLiteral(" Immédiat");
    Support::lignesMoteurs("13:50 for 14:00", a(13, 50), a(14, 0), texte, paul, quinze);
    Support::lignesMoteurs("13:44 for 14:00", a(13, 44), a(14, 0), texte, paul, QString());
    Support::lignesMoteurs("13:59:30 for 14:00", a(13, 59, 30), a(14, 0), texte, paul, immediat);
    Support::lignesMoteurs("14:05 for 14:00", a(14, 5), a(14, 0), texte, paul, immediat);
    Support::lignesMoteurs("14:30 for 14:00", a(14, 30), a(14, 0), texte, paul, QString());
    Support::lignesMoteurs("done", a(14, 5), a(14, 0),
                           texte + QStringLiteral("\r\nTâche exécutée le 16/03/2026 par Paul"),
                           paul, QString());
    // Eight hours late, far beyond the 30 minutes of the last window, yet reminded: an action
    // dated at midnight does not follow the ordinary windows.
    Support::lignesMoteurs("midnight today, first scan", a(8, 0), a(0, 0), texte, paul, immediat);
    // Once its day has come, an unfinished action is judged by the time of day alone: 13:50
    // against 14:00 leaves 10 minutes, although the date is yesterday's.
    Support::lignesMoteurs("yesterday 14:00 at 13:50", a(13, 50), a(14, 0, 0, -1), texte, paul,
                           quinze);
    // Only 5 minutes separate the two times of day, but the action's day has not come, so the date
    // must be tested as well as the time.
    Support::lignesMoteurs("tomorrow 13:55 at 13:50", a(13, 50), a(13, 55, 0, 1), texte, paul,
                           QString());
    Support::lignesMoteurs("another user's", a(14, 5), a(14, 0), texte, QStringLiteral("Marie"),
                           QString());
    Support::lignesMoteurs("everyone's", a(14, 5), a(14, 0), texte, QStringLiteral("Tous"),
                           QString());
    // The gap does not wrap round midnight. By time of day, 23:55 is 23 hours 50 minutes ahead of
    // 00:05, not 10 minutes behind it.
    Support::lignesMoteurs("just after midnight", a(0, 5), a(23, 55, 0, -1), texte, paul,
                           QString());
  }
  void passeRappels() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QDateTime, maintenant);
    QFETCH(QDateTime, date);
    QFETCH(QString, detail);
    QFETCH(QString, utilisateur);
    QFETCH(QString, mot);
    BancAlertes b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    Horloge::fixer(maintenant);
    const qint64 soc = b.societe(QStringLiteral("ACME"));
    const QDateTime creation = a(9, 30, 0, -3);
    // Created on 13 March, before every date in the table, while the entry added next is created
    // 60 seconds after its own date.
    b.evenement(soc, date, creation, detail, utilisateur);
    // A history entry of the same moment never reminds.
    b.evenement(soc, date, date.addSecs(60), detail);
    QList<Alerte> levees;
    // The same object serves both passes. The second one comes 30 seconds later, still inside the
    // same window, so only these marks keep it from raising the reminder again.
    MarquesRappel marques;
    const ResultatRappels r =
        PasseRappels(reglages(), maintenant, marques, [&](const Alerte &x) { levees << x; });
    QVERIFY(r.ok);
    QCOMPARE(levees.size(), mot.isEmpty() ? 0 : 1);
    // Nothing was raised, so the list is empty and at(0) below would be out of range.
    if (mot.isEmpty()) return;
    QCOMPARE(levees.at(0).De, QStringLiteral("Rappel : Action programmée"));
    QCOMPARE(levees.at(0).Contenu, mot +
                                       QStringLiteral("\r\n\r\nACME\r\n\r\nLe 13/03/2026 "
                                                      "09:30:00 vous avez écrit :\r\n") +
                                       detail);
    QCOMPARE(levees.at(0).CleSoc, soc);
    QCOMPARE(levees.at(0).CleMail, 0);
    // Once per event and window while the program runs.
    QCOMPARE(PasseRappels(reglages(), maintenant.addSecs(30), marques, {}).alertes, 0);
  }

  // Two actions of one company, and two without a company: each is reminded in each window,
  // once. The text shown stops before the Outlook mark.
  void marquesParEvenement_data() { Support::moteurs_data(); }
  void marquesParEvenement() {
    BancAlertes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 soc = b.societe(QStringLiteral("ACME"));
    const QDateTime creation = a(9, 0, 0, -1);
    // Two actions share a company, and two have none, under the keys 0 and -1. Marks kept by
    // company would silence the second action of the pair; they must be kept by event.
    b.evenement(soc, a(14, 0), creation, QStringLiteral("Un\r\n(OTL0042)"));
    b.evenement(soc, a(14, 4), creation, QStringLiteral("Deux"));
    b.evenement(0, a(14, 0), creation, QStringLiteral("Trois"));
    b.evenement(-1, a(14, 4), creation, QStringLiteral("Quatre"));
    MarquesRappel &marques = Marques();
    QStringList vus;
    const auto lever = [&](const Alerte &x) {
      vus << x.Contenu.section(QStringLiteral("écrit :\r\n"), 1);
    };
    QCOMPARE(PasseRappels(reglages(), a(13, 50), marques, lever).alertes, 4);
    // The reminders come by date, 14:00 before 14:04, then in the order of entry for equal dates.
    QCOMPARE(vus, QStringList({QStringLiteral("Un\r\n"), QStringLiteral("Trois"),
                               QStringLiteral("Deux"), QStringLiteral("Quatre")}));
    QCOMPARE(PasseRappels(reglages(), a(13, 52), marques, lever).alertes, 0);
    vus.clear();
    // At 14:06 the actions are 6 and 2 minutes past, in the second window. The marks left by the
    // first window must not stop them, hence four more reminders.
    QCOMPARE(PasseRappels(reglages(), a(14, 6), marques, lever).alertes, 4);
    QCOMPARE(PasseRappels(reglages(), a(14, 20), marques, lever).alertes, 0);
    // Without company the name is empty.
    QList<Alerte> levees;
    // Fresh marks make the four actions due again at the same instant. The second raised is
    // "Trois", without a company, so its empty name leaves four line breaks in a row.
    MarquesRappel neuves;
    PasseRappels(reglages(), a(14, 6), neuves, [&](const Alerte &x) { levees << x; });
    QCOMPARE(levees.size(), 4);
    QVERIFY(levees.at(1).Contenu.startsWith(QStringLiteral(" Immédiat\r\n\r\n\r\n\r\nLe ")));
  }

  // A user restricted to his service is alerted of no mail and reminded of no action of a
  // company he may not see: neither its name nor its text reach the pop-up. Free, of both.
  void societeCachee_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("restreint");
    Support::lignesMoteurs("restreint", true);
    Support::lignesMoteurs("libre", false);
  }
  void societeCachee() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, restreint);
    BancAlertes b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    Support::UtilisateurRestreint::SemerServices();
    // Inserts the company directly in order to set its owner, the only thing besides the name that
    // tells the two companies apart.
    const auto societe = [](const QString &nom, const QString &proprietaire) {
      return Sql::inserer(
          QStringLiteral("Societes"),
          {{QStringLiteral("RaisonSociale"), nom}, {QStringLiteral("Proprietaire"), proprietaire}});
    };
    const qint64 cachee = societe(QStringLiteral("ACHATS MARC"), QStringLiteral("Marc"));
    const qint64 vue = societe(QStringLiteral("BETA"), QStringLiteral("Paul"));
    const QDateTime creation = a(9, 0, 0, -1);
    QList<qint64> messages;
    for (const qint64 s : {cachee, vue}) {
      messages << b.message(a(9, 0), QStringLiteral("paul@societe.fr"), QStringLiteral("x@y.fr"),
                            QStringLiteral("Texte %1").arg(s), QString(""), QString(""),
                            QStringLiteral("Exp %1").arg(s), QStringLiteral("Sujet %1").arg(s), s);
      b.evenement(s, a(14, 0), creation, QStringLiteral("Action %1").arg(s));
    }
    // The restriction comes after the seeding, so both companies exist in either case. The 21
    // rights are all granted, which leaves the service setting, not a missing right, to hide the
    // company.
    if (restreint) {
      BancAlertes::regler("MonService", QStringLiteral("VENTES"));
      principale().Droits = QStringList(21, QStringLiteral("1")).join(QLatin1Char(';'));
    }
    QList<qint64> mails, rappels;
    QString textes;
    const ResultatEmails e = PasseEmails(reglages(), a(10, 0), [&](const Alerte &x) {
      mails << x.CleSoc;
      textes += x.De + x.Contenu;
    });
    QVERIFY(e.ok);
    MarquesRappel marques;
    const ResultatRappels r = PasseRappels(reglages(), a(13, 50), marques, [&](const Alerte &x) {
      rappels << x.CleSoc;
      textes += x.Contenu;
    });
    QVERIFY(r.ok);
    const QList<qint64> attendues = restreint ? QList<qint64>{vue} : QList<qint64>{cachee, vue};
    QCOMPARE(mails, attendues);
    QCOMPARE(rappels, attendues);
    // The check works both ways: the three texts must be absent for the restricted user and
    // present for the free one. A mistyped text would fail the second case instead of passing
    // unnoticed.
    for (const QString &cache :
         {QStringLiteral("ACHATS MARC"), QStringLiteral("Exp %1").arg(cachee),
          QStringLiteral("Action %1").arg(cachee)})
      QCOMPARE(textes.contains(cache), !restreint);
    // The hidden company's mail bears no mark of this user: nothing was shown to him.
    BancAlertes::regler("MonService", QString());
    principale().Droits.clear();
    // QString treats null and empty as equal, so the expected QString() accepts the empty mark the
    // message was created with.
    QCOMPARE(b.vu(messages.at(0)).toString(), restreint ? QString() : QStringLiteral("(Paul)"));
    QCOMPARE(b.vu(messages.at(1)).toString(), QStringLiteral("(Paul)"));
  }
};

QTEST_MAIN(TstScanAlertes)
#include "tst_scanalertes.moc"
