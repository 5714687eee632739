// The type of received mail: the key-phrase classifier as a table of real-looking texts, the
// header verdicts, scores and subject marks, and the known senders looked up on both engines
// (an address holding a quote is bound, never a broken statement).
#include <QtTest>

#include "data/parametres.h"
#include "data/sql.h"
#include "mail/classementmails.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

using namespace ModEmails;

namespace {

// A received mail as the mail layer hands it over.
MailRecu recu(const QString &entetes, const QString &sujet = QString(),
              const QString &corps = QStringLiteral("Bonjour, voici le devis demandé."),
              const QString &expediteur = QStringLiteral("inconnu@exterieur.fr")) {
  // The header block is stored twice: alone in entetes, and again at the start of source, so that
  // a header row also reaches the whole-source classifier. The default body is an ordinary
  // sentence and the default sender is unknown to the base, so a row that gives only headers or a
  // subject tests just those.
  MailRecu m;
  m.expediteur = expediteur;
  m.entetes = entetes;
  m.sujet = sujet;
  // The header strings passed in already end with CR LF, so the CR LF added here makes the empty
  // line that separates headers from body. With empty headers the source simply starts with that
  // empty line.
  m.source = entetes + QStringLiteral("\r\n") + corps;
  return m;
}

}  // namespace

// Most tests are tables: a _data slot fills the rows and the slot of the same name runs once for
// each of them. An empty type stands for ordinary mail throughout. ClasserMessage, the score
// readers and EstNumerique are called directly on text, while the DetecterSpam tests first open a
// test base, because the sender is looked up there.
class TstClassementMails : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  // Qt Test calls this before each test function and before each row of a table, so a parameter
  // written by one row is not seen by the next. The environment has to exist before the defaults
  // are set in it.
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    Parametres::InitialiserDefauts();
  }
  // The environment is released here and not at the next init(), so nothing of a row outlives it,
  // even when a failed check has made the test return early.
  void cleanup() { m_env.reset(); }

  // The order of the columns is the order in which each row streams its values: first the raw
  // text, then the expected type. A null QString as type means that no phrase decided.
  void classerMessage_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("type");
    QTest::newRow("ordinaire") << QStringLiteral(
                                      "Bonjour Paul,\r\nJe vous confirme notre rendez-vous de "
                                      "jeudi.\r\nCordialement")
                               << QString();
    QTest::newRow("bounce") << QStringLiteral(
                                   "This is the mail system.\r\nYour message could not be "
                                   "delivered to one or more recipients.")
                            << kTypeAccuse;
    QTest::newRow("absence") << QStringLiteral(
                                    "Bonjour, je suis absent jusqu'au 3 janvier. En cas "
                                    "d'urgence contactez Marie.")
                             << kTypeAccuse;
    // The classifier gets the undecoded source, so a phrase with accents has to be recognised
    // while é is still written =C3=A9.
    QTest::newRow("accusé de lecture quoted-printable")
        << QStringLiteral("Votre message a =C3=A9t=C3=A9 lu le 12/03/2026 =C3=A0 10:02.")
        << kTypeAccuse;
    // The failure phrase alone would make this an acknowledgement, as in the bounce row above;
    // naming a job board turns the result back to ordinary mail.
    QTest::newRow("bounce nommant un site d'emploi")
        << QStringLiteral("Delivery has failed to these recipients: rh@indeed.com") << QString();
    // The board's name is in mixed case here, and the result must be the same as for a lower-case
    // one.
    QTest::newRow("casse du site d'emploi")
        << QStringLiteral("Mail delivery failed - LinkedIn") << QString();
    // The site names are compared on the text in upper case, letters outside ASCII included:
    // a dotless i written by a Turkish keyboard still names the site.
    QTest::newRow("site d'emploi, i sans point")
        << QStringLiteral("Mail delivery failed - L\u0131nkedIn") << QString();
    QTest::newRow("lien .ru") << QStringLiteral("Voir http://promo.example.ru/offre") << kTypeSpam;
    QTest::newRow("newsletter") << QStringLiteral("La newsletter de mars : nos nouveautés")
                                << kTypeNews;
    QTest::newRow("lettre d'information")
        << QStringLiteral("Voici notre lettre d'information mensuelle") << kTypeNews;
    // A word about an application outweighs the newsletter word, so that a candidate's answer is
    // not filed as news.
    QTest::newRow("newsletter et candidature")
        << QStringLiteral("Suite à votre newsletter, voici ma candidature.") << QString();
    // With an unsubscribe phrase added, the word candidature no longer protects the mail. Together
    // with the two rows before it, this fixes the precedence: newsletter gives NEWS, adding
    // candidature gives ordinary, adding the unsubscribe phrase gives spam.
    QTest::newRow("newsletter et candidature, désabonnement")
        << QStringLiteral("Newsletter candidature. Pour vous désabonner : désabonnement ici")
        << kTypeSpam;
    // This row and the next go together: English wording is harmless by itself and counts as spam
    // only when RU also stands in the text.
    QTest::newRow("anglais avec RU") << QStringLiteral(
                                            "Dear friend, we send you the best offers from "
                                            "ru partners")
                                     << kTypeSpam;
    QTest::newRow("anglais sans RU")
        << QStringLiteral("Dear Paul, thank you for the meeting with the team.") << QString();
    QTest::newRow("cliquer ici") << QStringLiteral("Pour voir l'offre, cliquer ici.") << kTypeSpam;
    // Same phrase as the row above, but the mention of Apec makes the mail a job offer, which must
    // stay ordinary.
    QTest::newRow("cliquer ici et APEC")
        << QStringLiteral("Offre Apec : cliquer ici pour postuler") << QString();
    QTest::newRow("noreply") << QStringLiteral("From: no-reply@boutique.fr\r\nnoreply@x.fr")
                             << kTypeSpam;
    QTest::newRow("se désinscrire accentué")
        << QStringLiteral("Pour vous désinscrire, cliquez ici") << kTypeSpam;
    // The unsubscribe word would point to spam; the sentence sent with a shared profile has to win
    // over it.
    QTest::newRow("recruteur viadeo")
        << QStringLiteral("Un contact a souhaité vous envoyer ce profil. Désabonnement")
        << QString();
    QTest::newRow("si vous n'arrivez pas à lire")
        << QStringLiteral("Bonjour. Si vous n'arrivez pas à lire ce message, ouvrez la version web")
        << kTypeSpam;
    // The one telling word, Unsubscribe, stands after the marker that introduces the returned
    // headers, and the mail must still come out ordinary.
    QTest::newRow("entêtes originaux coupés")
        << QStringLiteral("Rapport de remise.\r\nOriginal message headers:\r\nUnsubscribe")
        << QString();
    // From 18,000 characters of key on, a bounce phrase is no longer looked for.
    QTest::newRow("long texte sans accusé")
        << (QStringLiteral("Delivery failed. ") + QStringLiteral("Bonjour Paul. ").repeated(1400))
        << QString();
    // Empty input is a valid call and gives the empty type.
    QTest::newRow("texte vide") << QString() << QString();
    // A server's delivery report is told by its own Content-Type (a folded line too) and its
    // recipients' "Action:" lines, before the job-board names of the returned mail.
    const QString rapport = QStringLiteral(
        "From: postmaster@exemple.fr\r\nContent-Type: multipart/report;\r\n\t"
        "report-type=delivery-status; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: "
        "message/delivery-status\r\n\r\nFinal-Recipient: rfc822;rh@exemple.fr\r\n"
        "Action: %1\r\n\r\n--b\r\nContent-Type: text/rfc822-headers\r\n\r\n"
        "Subject: Votre annonce LinkedIn\r\n--b--\r\n");
    // The returned headers inside the report name LinkedIn, which would cancel an ordinary bounce
    // phrase. The expected acknowledgement therefore shows that the report's structure is judged
    // first.
    QTest::newRow("rapport d'échec") << rapport.arg(QStringLiteral("failed")) << kTypeAccuse;
    // The action is written with a capital here, so its value has to be compared without regard to
    // case.
    QTest::newRow("rapport de retard") << rapport.arg(QStringLiteral("Delayed")) << kTypeAccuse;
    // A successful delivery has the same structure as the two reports above and differs only in
    // its Action line, so the multipart/report type alone must not be enough.
    QTest::newRow("rapport de remise réussie")
        << rapport.arg(QStringLiteral("delivered")) << QString();
    // The same report forwarded by a person inside an ordinary mail is that person's mail.
    QTest::newRow("rapport transféré")
        << (QStringLiteral("From: jean@exemple.fr\r\nContent-Type: multipart/mixed; "
                           "boundary=\"m\"\r\n\r\n--m\r\nContent-Type: message/rfc822\r\n\r\n") +
            QString(rapport.arg(QStringLiteral("delayed")))
                .replace(QStringLiteral("Votre annonce LinkedIn"), QStringLiteral("Point")) +
            QStringLiteral("--m--\r\n"))
        << QString();
    // The text has three parts: the notice from "Hi." on, the refused address with its reason, and
    // the returned copy after the "Below this line" marker. The job board is named only in the
    // copy, so it must not cancel the notice. The last row cuts its quoted notice out of this
    // string by searching for "Hi." and "<rh@", so both have to stay in it.
    const QString qmail = QStringLiteral(
        "Subject: failure notice\r\n\r\nHi. This is the qmail-send program at "
        "mx.exemple.net.\r\nI'm afraid I wasn't able to deliver your message to the "
        "following addresses.\r\nThis is a permanent error; I've given up. Sorry it didn't "
        "work out.\r\n\r\n<rh@exemple.fr>:\r\nSorry, no mailbox here by that name. "
        "(#5.1.1)\r\n\r\n--- Below this line is a copy of the message.\r\n\r\n"
        "Subject: Offre Indeed\r\n");
    QTest::newRow("avis d'échec qmail") << qmail << kTypeAccuse;
    // Only the notice counts, not a notice quoted in the returned copy.
    QTest::newRow("avis qmail dans la copie")
        << (QStringLiteral("Bonjour Paul.\r\n--- Below this line is a copy of the message."
                           "\r\n") +
            qmail.mid(qmail.indexOf(QStringLiteral("Hi.")),
                      qmail.indexOf(QStringLiteral("<rh@")) - qmail.indexOf(QStringLiteral("Hi."))))
        << QString();
  }
  // No base is opened here: ClasserMessage works on the text alone, which is what separates these
  // rows from the DetecterSpam ones.
  void classerMessage() {
    QFETCH(QString, texte);
    QFETCH(QString, type);
    QCOMPARE(ClasserMessage(texte), type);
  }

  // Each row sets headers or a subject that should decide by themselves; the body is the ordinary
  // default of recu(), so a spam or virus result cannot come from it.
  void detecterSpam_data() {
    QTest::addColumn<QString>("entetes");
    QTest::addColumn<QString>("sujet");
    QTest::addColumn<QString>("type");
    QTest::newRow("aucun indice") << QStringLiteral("From: a@b.fr\r\nSubject: Devis\r\n")
                                  << QStringLiteral("Devis") << QString();
    QTest::newRow("spamstate virus")
        << QStringLiteral("X-SpamState: virus infected\r\n") << QString() << kTypeVirus;
    // The value is matched by the word it contains, so "notspam" gives spam although it reads as a
    // denial. The row pins that behaviour; a change to whole-word matching would show up here.
    QTest::newRow("spamstate négatif en un mot")
        << QStringLiteral("X-SpamState: notspam\r\n") << QString() << kTypeSpam;
    QTest::newRow("spamstate propre")
        << QStringLiteral("X-SpamState: clean\r\n") << QString() << QString();
    // Two differently written flag headers stand together: one with a hyphen and YES, the other
    // without a hyphen, with an equals sign and the value spam.
    QTest::newRow("spamflag yes = spam")
        << QStringLiteral("X-Spam-Flag: YES\r\nX-SpamFlag = spam\r\n") << QString() << kTypeSpam;
    QTest::newRow("spamtag") << QStringLiteral("X-SpamTag: YES\r\n") << QString() << kTypeSpam;
    QTest::newRow("spamtag non") << QStringLiteral("X-SpamTag: no\r\n") << QString() << QString();
    // A numeric score decides only against a threshold: 9 against 5 is spam. The next two rows
    // vary one side each: 4.9 stays under 5, which also shows that decimals are kept, and 9
    // without any threshold decides nothing.
    QTest::newRow("score et seuil")
        << QStringLiteral("X-SpamScore: 9\r\nX-Spam-Threshold: 5\r\n") << QString() << kTypeSpam;
    QTest::newRow("score décimal sous le seuil")
        << QStringLiteral("X-SpamScore: 4.9\r\nX-Spam-Threshold: 5\r\n") << QString() << QString();
    QTest::newRow("score sans seuil")
        << QStringLiteral("X-SpamScore: 9\r\n") << QString() << QString();
    // The level is a count of stars: six of them make 6, which is over the 5.0 read from required=
    // in the second header.
    QTest::newRow("niveau en étoiles")
        << QStringLiteral("X-SpamLevel: ******\r\nX-Spam-Status: Yes, required=5.0 tests=X\r\n")
        << QString() << kTypeSpam;
    // "Spam-Status" with score= and required=: a threshold but no SPAMSCORE, no step 5.
    QTest::newRow("statut avec trait d'union")
        << QStringLiteral("X-Spam-Status: Yes, score=12.3 required=5.0 tests=BAYES_99\r\n")
        << QString() << QString();
    // The opening bracket with SPAM is enough at the start of a subject. The rows after it check
    // the bare word: it counts at the end or between apostrophes, but not as the beginning of a
    // longer word such as Spammeurs.
    QTest::newRow("sujet [SPAM") << QString() << QStringLiteral("[SPAM] Gagnez") << kTypeSpam;
    QTest::newRow("sujet SPAM en fin")
        << QString() << QStringLiteral("Offre du jour SPAM") << kTypeSpam;
    QTest::newRow("sujet d'un mot en SPAM")
        << QString() << QStringLiteral("Spammeurs") << QString();
    QTest::newRow("sujet SPAM entre apostrophes")
        << QString() << QStringLiteral("Le 'spam' du jour") << kTypeSpam;
  }
  void detecterSpam() {
    QFETCH(QString, entetes);
    QFETCH(QString, sujet);
    QFETCH(QString, type);
    // DetecterSpam looks the sender up, so a base must be open even though no row here concerns a
    // known sender. It is a new one for each row, and the default sender is not in it.
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    QCOMPARE(DetecterSpam(recu(entetes, sujet)), type);
  }

  // The source is classified last: a newsletter with clean headers is "NEWS".
  void sourceClasseeEnDernier() {
    // Neither the headers nor the subject give a clue here, so the NEWS result can only come from
    // the body inside the source.
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    QCOMPARE(DetecterSpam(recu(QStringLiteral("From: info@club.fr\r\n"), QStringLiteral("Mars"),
                               QStringLiteral("Notre newsletter de mars"))),
             kTypeNews);
  }

  // The two functions are given header text already in upper case and without blanks, so the rows
  // are written in that form. An expected 0 means that nothing usable was found.
  void seuilsEtScores_data() {
    QTest::addColumn<QString>("entete");
    QTest::addColumn<double>("seuil");
    QTest::addColumn<double>("score");
    QTest::newRow("rien") << QStringLiteral("FROM:A@B.FR") << 0.0 << 0.0;
    // With the blanks gone, the threshold runs straight into the next word: from REQUIRED:5.0TESTS
    // the reader must take 5.0 and stop before the T. The score stays 0 because SCORE inside the
    // status header is not the SPAMSCORE header.
    QTest::newRow("required suivi de tests")
        << QStringLiteral("X-SPAM-STATUS:YES,SCORE:7.2REQUIRED:5.0TESTS:BAYES") << 5.0 << 0.0;
    // A decimal comma must be read like a point: 6,5 becomes 6.5 and 4,5 becomes 4.5.
    QTest::newRow("virgule française")
        << QStringLiteral("X-SPAMSCORE:6,5\nX-THRESHOLD:4,5") << 4.5 << 6.5;
    // ABC is no number, so the score falls back to the level header, where three stars give 3.
    QTest::newRow("score illisible puis niveau")
        << QStringLiteral("X-SPAMSCORE:ABC\nX-SPAMLEVEL:***") << 0.0 << 3.0;
    // The carriage return left at the end of each line must not make the number unreadable.
    QTest::newRow("fins de ligne CRLF")
        << QStringLiteral("X-SPAMSCORE:8\r\nX-SPAM-THRESHOLD:6\r\n") << 6.0 << 8.0;
  }
  void seuilsEtScores() {
    QFETCH(QString, entete);
    QFETCH(double, seuil);
    QFETCH(double, score);
    // QCOMPARE on doubles allows a tiny relative difference, which is none at all around zero: an
    // expected 0.0 is met by an exact zero alone.
    QCOMPARE(LireSeuilSpam(entete), seuil);
    QCOMPARE(AnalyserEnteteSpam(entete), score);
  }

  void estNumerique_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("numerique");
    QTest::newRow("entier") << QStringLiteral(" 12 ") << true;
    QTest::newRow("virgule") << QStringLiteral("3,5") << true;
    QTest::newRow("point") << QStringLiteral("3.5") << true;
    QTest::newRow("exposant") << QStringLiteral("1E3") << true;
    // This is what one character too many of "5.0TESTS" looks like; it has to be refused for a
    // threshold to end at the right place. Blanks around a number, a comma, a point and an
    // exponent are all accepted by the rows above.
    QTest::newRow("lettres") << QStringLiteral("5.0T") << false;
    QTest::newRow("vide") << QString() << false;
  }
  void estNumerique() {
    QFETCH(QString, texte);
    QFETCH(bool, numerique);
    QCOMPARE(EstNumerique(texte), numerique);
  }

  // Own, company, contact and company addresses are ordinary whatever the headers say; the
  // address is bound (a quote in it neither breaks the lookup nor matches everything).
  void expediteursConnus_data() { Support::moteurs_data(); }
  void expediteursConnus() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // The user's own two addresses come from the parameters, whereas the company's and the
    // contact's below come from records.
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("moi@cabinet.fr"));
    Parametres::FixerValeur(QStringLiteral("EmailSociete"), QStringLiteral("contact@cabinet.fr"));
    // The company is inserted first because its number is needed to attach the contact to it.
    const qint64 soc = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                                     {QStringLiteral("Email"), QStringLiteral("accueil@azur.fr")}});
    QVERIFY(soc > 0);
    // The quote is in both the name and the address, so the insertion is tested with it as well as
    // the later lookup.
    QVERIFY(Sql::inserer(QStringLiteral("Contacts"),
                         {{QStringLiteral("NumSoc"), soc},
                          {QStringLiteral("Nom"), QStringLiteral("O'Neil")},
                          {QStringLiteral("Email"), QStringLiteral("o'neil@azur.fr")}}) > 0);
    // These headers make an unknown sender's mail spam, as the last checks confirm. An empty
    // result in the loop can therefore only come from the address being known.
    const QString spam = QStringLiteral("X-SpamState: spam\r\n");
    for (const QString &connu :
         {QStringLiteral("moi@cabinet.fr"), QStringLiteral("contact@cabinet.fr"),
          QStringLiteral("accueil@azur.fr"), QStringLiteral("o'neil@azur.fr")})
      QVERIFY2(DetecterSpam(recu(spam, QString(), QString(), connu)).isEmpty(), qPrintable(connu));
    // Case counts for the user's own address; not for the base's lookups.
    QCOMPARE(DetecterSpam(recu(spam, QString(), QString(), QStringLiteral("MOI@cabinet.fr"))),
             kTypeSpam);
    // Taken as a plain value, this text equals no stored address, so the sender stays unknown and
    // the header verdict stands.
    QCOMPARE(DetecterSpam(recu(spam, QString(), QString(), QStringLiteral("x' OR '1'='1"))),
             kTypeSpam);
    // An empty sender must not count as known, for instance by matching a record or a parameter
    // without an address.
    QCOMPARE(DetecterSpam(recu(spam, QString(), QString(), QString())), kTypeSpam);
  }
};

// A core application is enough, as no test here creates a widget, so the program runs without a
// display.
QTEST_GUILESS_MAIN(TstClassementMails)
#include "tst_classementmails.moc"
