// The rules of the call, SMS and chat windows without their windows: which lines are numbers
// to dial, the summary texts and the minutes, the gateway address and subject, the counter
// and the sender, the chat file's reading, cutting and privacy filter; then the filing of a
// call and of an SMS and a user's details on both engines.
#include <QFile>
#include <QtTest>

#include "calls/reglesappel.h"
#include "calls/reglessms.h"
#include "calls/reglestchat.h"
#include "common/chaines.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "events/analysetexte.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

using namespace ReglesAppel;

namespace {

// Flattens what AnalyserLignes returns into one string, so a data row can state the expected list
// as plain text: each number becomes "ligne=numero" and the entries are joined with "|". A text
// without a number to dial gives an empty string.
QString numeros(const QString &texte) {
  QStringList l;
  for (const NumeroLu &n : AnalyserLignes(texte))
    l << QStringLiteral("%1=%2").arg(n.ligne).arg(n.numero);
  return l.join(QLatin1Char('|'));
}

// Inserts a journal row with its event date and its creation date given separately, because
// details() needs rows where the two differ. The caller there ignores the returned value.
qint64 evenement(qint64 numSoc, const QDateTime &date, const QDateTime &creation,
                 const QString &detail, const QString &utilisateur) {
  return Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), numSoc},
                                                     {QStringLiteral("DateEvenement"), date},
                                                     {QStringLiteral("DateCreationEvt"), creation},
                                                     {QStringLiteral("Detail"), detail},
                                                     {QStringLiteral("Utilisateur"), utilisateur}});
}

}  // namespace

// Tests the rules directly, without opening a window. The slots whose _data calls
// Support::moteurs_data run on the engine of the current row and build their own environment and
// base inside the slot, so rows left by one run do not reach the next.
class TstReglesAppels : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each data row. The French locale is what lets a bare "0145678902" be
  // expected as "+33(0)1 45 67 89 02", whatever the language of the machine running the tests.
  void init() { ModTelephone::DefinirLangueSysteme(QLocale(QLocale::French, QLocale::France)); }
  // Qt Test calls this after a failed row too, so the forced locale does not outlast the test that
  // needed it.
  void cleanup() { ModTelephone::DefinirLangueSysteme(std::nullopt); }

  // --- call window -----------------------------------------------------------------------
  void analyseLignes_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    // A business card's detail: service and function, phone, empty mobile, e-mail.
    QTest::newRow("carte") << "DRH - Directeur\r\n01 45 67 89 02\r\n\r\npaul@azur.fr"
                           << "0=+33(0)1 45 67 89 02";
    // The digit before "=" is the kind of number and not its position in the text: 0 for a
    // landline, 1 for a mobile. Here the two happen to coincide; the next row tells them apart.
    QTest::newRow("fixe et mobile") << "0145678902\r\n06 12 34 56 78"
                                    << "0=+33(0)1 45 67 89 02|1=+33(0)6 12 34 56 78";
    // Two landlines both carry 0 although they stand on different lines, and a lone "\n" separates
    // lines as well as "\r\n" does.
    QTest::newRow("deux fixes") << "0145678902\n0299887766"
                                << "0=+33(0)1 45 67 89 02|0=+33(0)2 99 88 77 66";
    // A number that already has its country prefix keeps it and gains the "(0)"; the 7 that
    // follows is what makes it kind 1.
    QTest::newRow("international 07") << "+33 7 11 22 33 44"
                                      << "1=+33(0)7 11 22 33 44";
    QTest::newRow("points") << "01.45.67.89.02"
                            << "0=+33(0)1 45 67 89 02";
    // None of these is a number to dial: five digits are too few, a line with letters is refused
    // even though it holds ten digits, and a single digit is refused with or without blanks before
    // it.
    QTest::newRow("court ou lettres") << "12345\r\nTel 0145678902\r\n9\r\n      9"
                                      << "";
    QTest::newRow("vide") << ""
                          << "";
  }
  void analyseLignes() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(numeros(texte), attendu);
  }

  // The rule works on the displayed text, so what counts is which characters stand where, not
  // whether the number exists.
  void mobileAffiche_data() {
    QTest::addColumn<QString>("affichage");
    QTest::addColumn<bool>("mobile");
    QTest::newRow("(0)7") << "+33(0)7 11 22 33 44" << true;
    QTest::newRow("(0)6") << "+41(0)6 11 22 33" << true;
    QTest::newRow("06 en tête") << "06 12 34 56 78" << true;
    // In "+3306 12 34" the "06" begins at the fourth character and still counts; one character
    // further, as in the next row, it no longer does.
    QTest::newRow("06 quatrième") << "+3306 12 34" << true;
    QTest::newRow("06 cinquième") << "+33106 12 34" << false;
    // Unlike "06", a leading "07" is not recognised by itself: a number in 07 has to be shown in
    // its "(0)7" form to be taken for a mobile.
    QTest::newRow("07 sans (0)") << "07 12 34 56 78" << false;
    QTest::newRow("fixe") << "+33(0)1 45 67 89 02" << false;
  }
  void mobileAffiche() {
    QFETCH(QString, affichage);
    QFETCH(bool, mobile);
    QCOMPARE(EstMobileAffiche(affichage), mobile);
  }

  void textesResume() {
    // The seconds are dropped, not rounded: a call begun at 09:05:59 reads 09H05.
    QCOMPARE(
        TexteDebut(QStringLiteral("+33(0)1 45"), QStringLiteral("Paul Durand"), QTime(9, 5, 59)),
        QStringLiteral("Appel vers le +33(0)1 45 (Paul Durand)\r\nDébut : 09H05"));
    // An outcome before any dial: the name in front, then the outcome on its own line.
    QCOMPARE(AppliquerIssue(QString(), 7, QStringLiteral("Paul")),
             QStringLiteral("Paul : \r\nRéponse mais Paul est absent"));
    // With a summary already begun, the outcome is added on a new line and the name is not put in
    // front a second time.
    const QString debut = TexteDebut(QStringLiteral("01"), QStringLiteral("Paul"), QTime(9, 5));
    QCOMPARE(AppliquerIssue(debut, 3, QStringLiteral("Paul")),
             debut + QStringLiteral("\r\nLigne occupée"));
    // The labels that are no outcome append nothing.
    QCOMPARE(AppliquerIssue(debut, 2, QStringLiteral("Paul")), debut);
    const QStringList issues = {"Ligne occupée",
                                "Est intéressé mais reprendra contact par lui-même",
                                "Pas de réponse",
                                "Message laissé sur répondeur",
                                "Réponse mais X est absent",
                                "N'est pas intéressé"};
    // The outcomes are numbered 3 to 8, so outcome i is compared with entry i - 3: number 3 with
    // "Ligne occupée", number 8 with "N'est pas intéressé".
    for (int i = 3; i <= 8; ++i) QCOMPARE(TexteIssue(i, QStringLiteral("X")), issues.at(i - 3));
    // No callee known: still one sentence, no double blank.
    QCOMPARE(TexteIssue(7, QStringLiteral(" ")),
             QStringLiteral("Réponse mais le correspondant est absent"));
  }

  void minutes_data() {
    QTest::addColumn<QString>("duree");
    QTest::addColumn<QString>("attendu");
    // An empty duration counts as zero seconds instead of failing. The decimal sign is a comma in
    // all the rows.
    QTest::newRow("vide") << ""
                          << "0,00";
    QTest::newRow("90 s") << "90"
                          << "1,50";
    // 1 / 60 is 0.0167, which rounds to 0,02, so a one-second call does not show as zero.
    QTest::newRow("1 s") << "1"
                         << "0,02";
    QTest::newRow("une heure") << "3600"
                               << "60,00";
  }
  void minutes() {
    QFETCH(QString, duree);
    QFETCH(QString, attendu);
    QCOMPARE(Minutes(duree), attendu);
    // The filed text must carry the same minutes as Minutes() gives for that duration, after a
    // "Durée :" that has no blank behind its colon.
    QCOMPARE(Detail(QStringLiteral("R"), duree),
             QStringLiteral("Appel téléphonique\r\nR\r\nDurée :") + attendu +
                 QStringLiteral(" minute(s)"));
  }

  // Filing: on the company given, with the user and the time, once; an empty or unreadable
  // company number writes nothing and says why.
  void classerAppel_data() { Support::moteurs_data(); }
  // The environment is declared before the base, so the base is destroyed first, while the
  // environment it was opened in still exists.
  void classerAppel() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul Durand");
    const qint64 soc =
        Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), "Azur"}});
    QString erreur;
    for (const qint64 vide : {qint64(0), qint64(-1)}) {
      QCOMPARE(Classer(vide, QStringLiteral("R"), QStringLiteral("30"), &erreur), 0);
      QVERIFY(erreur.contains(QStringLiteral("Aucune société")));
    }
    // Counted after both refusals, so a row written before the error was reported would show here.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 0);
    // The apostrophe, the double quotes and the line break must come back unchanged from the
    // Detail column, which would not happen if the text were pasted into the SQL statement.
    const QString resume = QStringLiteral("Appel vers l'ami \"Jo\"\r\nDébut : 10H00");
    const qint64 num = Classer(soc, resume, QStringLiteral("90"), &erreur);
    QVERIFY(num > 0);
    const QVariantMap l =
        Sql::ligne(QStringLiteral("SELECT * FROM Evenements WHERE Num = ?"), {num});
    QCOMPARE(l.value(QStringLiteral("NumSoc")).toLongLong(), soc);
    QCOMPARE(l.value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("Paul Durand"));
    QCOMPARE(l.value(QStringLiteral("Detail")).toString(),
             QStringLiteral("Appel téléphonique\r\n") + resume +
                 QStringLiteral("\r\nDurée :1,50 minute(s)"));
    // The event date and the creation date both equal the reference instant of the test
    // environment, so the filing has to take its time from the program's clock and not from the
    // machine's.
    QCOMPARE(Sql::lireDateHeure(l.value(QStringLiteral("DateEvenement"))),
             Support::instantDeReference());
    QCOMPARE(Sql::lireDateHeure(l.value(QStringLiteral("DateCreationEvt"))),
             Support::instantDeReference());
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 1);
  }

  // --- SMS -------------------------------------------------------------------------------
  void adresseSms_data() {
    QTest::addColumn<QString>("modele");
    QTest::addColumn<QString>("attendu");
    // The three codes give the same mobile in three forms: as it is, with the leading 0 replaced
    // by 0033, and with it replaced by +33.
    QTest::newRow("national") << "#mobile#@sms.exemple.fr"
                              << "0612345678@sms.exemple.fr";
    QTest::newRow("00") << "#mobileint#@sms.exemple.fr"
                        << "0033612345678@sms.exemple.fr";
    QTest::newRow("+") << "#mobileint2#@sms.exemple.fr"
                       << "+33612345678@sms.exemple.fr";
    // Two codes in one template are both replaced. The closing "#" is what keeps "#mobile#" from
    // matching the start of "#mobileint2#".
    QTest::newRow("sujet mêlé") << "SMS #mobile# / #mobileint2#"
                                << "SMS 0612345678 / +33612345678";
    QTest::newRow("sans code") << "passerelle@sms.fr"
                               << "passerelle@sms.fr";
    QTest::newRow("vide") << ""
                          << "";
  }
  void adresseSms() {
    QFETCH(QString, modele);
    QFETCH(QString, attendu);
    QCOMPARE(ReglesSMS::Remplacer(modele, QStringLiteral("0612345678")), attendu);
  }

  void mobileSms_data() {
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("telephone");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("mobile") << "06 12 34 56 78"
                            << "0145678902"
                            << "0612345678";
    // The international prefix is brought back to the national 0, since Remplacer() is given the
    // number in its ten-digit form.
    QTest::newRow("international") << "+33 6 12 34 56 78"
                                   << ""
                                   << "0612345678";
    // With no mobile entered, the telephone field is used when it turns out to hold a mobile
    // number, here 0033 6.
    QTest::newRow("336 en fixe") << ""
                                 << "0033612345678"
                                 << "0612345678";
    // A true landline gives an empty string rather than a number that cannot receive an SMS.
    QTest::newRow("fixe seul") << ""
                               << "0145678902"
                               << "";
    QTest::newRow("rien") << ""
                          << ""
                          << "";
  }
  void mobileSms() {
    QFETCH(QString, mobile);
    QFETCH(QString, telephone);
    QFETCH(QString, attendu);
    QCOMPARE(ReglesSMS::MobileCompact(mobile, telephone), attendu);
  }

  void compteurEtExpediteur() {
    QCOMPARE(ReglesSMS::Compteur(QString(20, QLatin1Char('a'))),
             QStringLiteral("Caractères restants : 140"));
    QCOMPARE(ReglesSMS::Compteur(QString(160, QLatin1Char('a'))),
             QStringLiteral("Caractères restants : 0"));
    // The counter starts from 160 and is not stopped at zero: 160 - 165 gives -5. The minus sign
    // takes the place of the blank that precedes a positive count.
    QCOMPARE(ReglesSMS::Compteur(QString(165, QLatin1Char('a'))),
             QStringLiteral("Caractères restants :-5"));
    // The name is recapitalised word by word and its hyphen becomes a blank. The user's own
    // address wins over the general one.
    QCOMPARE(ReglesSMS::Expediteur(QStringLiteral("jean-paul DURAND"), QStringLiteral("jp@a.fr"),
                                   QStringLiteral("contact@a.fr")),
             QStringLiteral("Jean Paul Durand<jp@a.fr>"));
    QCOMPARE(ReglesSMS::Expediteur(QStringLiteral("Paul"), QString(), QStringLiteral("c@a.fr")),
             QStringLiteral("Paul<c@a.fr>"));
    // With neither address the result is empty, not a name followed by empty angle brackets.
    QCOMPARE(ReglesSMS::Expediteur(QStringLiteral("Paul"), QString(), QString()), QString());
  }

  // The contact read by its bound number, and the SMS filed with an apostrophe as typed.
  void contactEtClassementSms_data() { Support::moteurs_data(); }
  void contactEtClassementSms() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    const qint64 soc =
        Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), "Azur"}});
    // The mobile is stored with dots, while the title below shows it compacted to 0612345678.
    const qint64 c =
        Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), soc},
                                                  {QStringLiteral("Nom"), "Durand"},
                                                  {QStringLiteral("Prenom"), "Zoé"},
                                                  {QStringLiteral("Mobile"), "06.12.34.56.78"}});
    const ReglesSMS::Contact lu = ReglesSMS::LireContact(c);
    QVERIFY(lu.trouve);
    QCOMPARE(lu.numSoc, soc);
    QCOMPARE(ReglesSMS::Titre(lu), QStringLiteral("Envoi SMS à Zoé Durand (0612345678)"));
    for (const qint64 faux : {qint64(0), qint64(999), qint64(-1)})
      QVERIFY(!ReglesSMS::LireContact(faux).trouve);
    const qint64 num = ReglesSMS::Classer(soc, QStringLiteral("J'arrive à 10h"));
    QVERIFY(num > 0);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {num})
                 .toString(),
             QStringLiteral("Envoi SMS \r\nJ'arrive à 10h"));
  }

  // --- chat ------------------------------------------------------------------------------
  void couper_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("attendu");
    // Shorter than the limit, the text is not cut, yet its empty line is still removed.
    QTest::newRow("court") << "ab\r\n\r\ncd\r\n" << 250 << "ab\r\ncd\r\n";
    // 300 characters: the last 250, then the partial line up to a line break before 50.
    const QString trois = QString(60, QLatin1Char('x')) + QString(10, QLatin1Char('y')) +
                          QStringLiteral("\r\n") + QString(228, QLatin1Char('z'));
    // The text has 60 + 10 + 2 + 228 = 300 characters. Its last 250 begin with 10 x and 10 y, so
    // the line break stands at position 20, below 50, and all up to it is dropped; the 228 z
    // remain.
    QTest::newRow("coupe la ligne partielle") << trois << 250 << QString(228, QLatin1Char('z'));
    const QString sansSaut = QString(300, QLatin1Char('s'));
    QTest::newRow("sans saut") << sansSaut << 250 << QString(250, QLatin1Char('s'));
    const QString loin = QString(100, QLatin1Char('x')) + QString(60, QLatin1Char('y')) +
                         QStringLiteral("\r\n") + QString(138, QLatin1Char('z'));
    // The last 200 of these 300 characters begin with 60 y, which puts the line break at position
    // 60. That is past the limit of 50, so the partial line is kept rather than losing that much
    // text.
    QTest::newRow("saut trop loin") << loin << 200 << loin.right(200);
  }
  void couper() {
    QFETCH(QString, texte);
    QFETCH(int, n);
    QFETCH(QString, attendu);
    QCOMPARE(ReglesTchat::Couper(texte, n), attendu);
  }

  void filtrePrive_data() {
    QTest::addColumn<QString>("utilisateur");
    QTest::addColumn<QString>("attendu");
    // Paul sees the private line he sent, recognised by the initials PD, and the one addressed to
    // his full name.
    QTest::newRow("Paul") << "Paul Durand"
                          << "10:00 PD : Bonjour à tous\r\n10:01 PD : Zoé Martin > rendez-vous "
                             "?\r\n10:02 ZM : Paul Durand > oui\r\n";
    QTest::newRow("Zoé") << "Zoé Martin"
                         << "10:00 PD : Bonjour à tous\r\n10:01 PD : Zoé Martin > rendez-vous "
                            "?\r\n10:02 ZM : Paul Durand > oui\r\n";
    QTest::newRow("Carl") << "Carl"
                          << "10:00 PD : Bonjour à tous\r\n10:03 AB : Carl > secret\r\n";
    // A public line holding ">" reads as private; its addressee is what stands before it.
    QTest::newRow("a") << "a"
                       << "10:00 PD : Bonjour à tous\r\n10:04 AB : a > b\r\n";
    // Same initials as the sender: the other's private lines show too.
    QTest::newRow("homonyme d'initiales") << "Pierre Dupuis"
                                          << "10:00 PD : Bonjour à tous\r\n10:01 PD : Zoé Martin > "
                                             "rendez-vous ?\r\n";
  }
  void filtrePrive() {
    QFETCH(QString, utilisateur);
    QFETCH(QString, attendu);
    const QString texte = QStringLiteral(
        "10:00 PD : Bonjour à tous\r\n"
        "10:01 PD : Zoé Martin > rendez-vous ?\r\n"
        "10:02 ZM : Paul Durand > oui\r\n"
        "10:03 AB : Carl > secret\r\n"
        "10:04 AB : a > b\r\n");
    // Both the name and the initials are passed because a chat line gives its sender by initials
    // and its addressee by full name.
    QCOMPARE(ReglesTchat::Filtrer(texte, utilisateur, TraitementChaines::Initiales(utilisateur)),
             attendu);
  }

  void saisie() {
    QVERIFY(ReglesTchat::EstEffacement(QStringLiteral("CLS")));
    QVERIFY(ReglesTchat::EstEffacement(QStringLiteral("Effacer")));
    QVERIFY(ReglesTchat::EstEffacement(QStringLiteral("clear")));
    // The comparison ignores case but takes the whole text: a leading blank or a further word
    // makes it an ordinary message.
    QVERIFY(!ReglesTchat::EstEffacement(QStringLiteral(" cls")));
    QVERIFY(!ReglesTchat::EstEffacement(QStringLiteral("clear all")));
    // A message to everybody gets no prefix, and its line break becomes one blank so that it stays
    // on one line of the chat file.
    QCOMPARE(ReglesTchat::TexteMessage(QStringLiteral("Tous"), QStringLiteral("a\r\nb")),
             QStringLiteral("a b"));
    QCOMPARE(ReglesTchat::TexteMessage(QStringLiteral("Zoé Martin"), QStringLiteral("ok")),
             QStringLiteral("Zoé Martin > ok"));
    QCOMPARE(ReglesTchat::Destinataire(QStringLiteral("10:01 PD : Zoé Martin > ok")),
             QStringLiteral("Zoé Martin"));
    // Without " : " before the name and blanks around ">", there is no addressee, and the result
    // is empty.
    QCOMPARE(ReglesTchat::Destinataire(QStringLiteral("10:01 PD>x")), QString());
  }

  // The reader joins the physical lines and turns "§" into line breaks, whatever the
  // encoding a station wrote in.
  void lecture() {
    Support::Environnement env;
    const QString chemin =
        env.nouveauDossier(QStringLiteral("base")) + QStringLiteral("/Marbec.dat");
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The literal is split after \xa7 on purpose: in one piece, the digits of "09:01" would be
    // read as part of the hexadecimal escape. The bytes a7 and e9 are "§" and "é" in Latin-1 and
    // are not valid UTF-8 here, and the text mixes the three separators: "§", "\r\n" and "\n".
    f.write(
        "09:00 PD : un\xa7"
        "09:01 PD : deux\r\n09:02 ZM : \xe9t\xe9\n");
    // Closed before the reading, so that the buffered bytes are on disk.
    f.close();
    bool ok = false;
    QCOMPARE(ReglesTchat::Lire(chemin, &ok),
             QStringLiteral("09:00 PD : un\r\n09:01 PD : deux\r\n09:02 ZM : été\r\n"));
    QVERIFY(ok);
    // ok is still true from the first reading, so this checks that a missing file sets it to false
    // and does not merely leave it alone.
    ReglesTchat::Lire(chemin + QStringLiteral(".absent"), &ok);
    QVERIFY(!ok);
  }

  void entrees() {
    const QList<ReglesTchat::Entree> e = ReglesTchat::Entrees(
        {QStringLiteral("Paul Durand"), QString(), QStringLiteral("Systeme"),
         QStringLiteral("Azur SA"), QStringLiteral("Marie Curie"), QStringLiteral("Paul Durand")},
        QStringLiteral("Azur SA"));
    QStringList vus;
    for (const auto &x : e) vus << QStringLiteral("%1:%2").arg(x.nom).arg(x.image);
    // "Tous" comes first; the empty name, "Systeme" and the company name given as second argument
    // are left out. A user present twice stays listed twice.
    QCOMPARE(vus, QStringList({"Tous:5", "Paul Durand:1", "Marie Curie:2", "Paul Durand:1"}));
    const QList<QColor> c = ReglesTchat::CouleursFlash();
    QCOMPARE(c.size(), 32);
    QCOMPARE(c.first(), QColor(255, 252, 255));  // 255/2 + 125 = 252.5, to the even 252
    // The four colours checked follow the same rule, green = blue / 2 + 125: 105 gives 177.5, to
    // the even 178; 100 gives 175; 250 gives 250. Indexes 15 and 16 are the two sides of the
    // middle of the 32 colours.
    QCOMPARE(c.at(15), QColor(255, 178, 105));
    QCOMPARE(c.at(16), QColor(255, 175, 100));
    QCOMPARE(c.last(), QColor(255, 250, 250));
  }

  // A user's row and last action "as it happened" within one day of now.
  void details_data() { Support::moteurs_data(); }
  void details() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QStringList droits(21, QStringLiteral("0"));
    // The entry at index 12 alone makes the profile "Administrateur". Carl's list below has two
    // entries and no index 12, and must read as a plain user without failing.
    droits[12] = QStringLiteral("1");
    QVERIFY(Sql::inserer(QStringLiteral("Utilisateurs"),
                         {{QStringLiteral("Utilisateur"), "Zoé Martin"},
                          {QStringLiteral("ComputerName"), "poste-zoe"},
                          {QStringLiteral("Droits"), droits.join(QLatin1Char(';'))}}) >= 0);
    QVERIFY(Sql::inserer(QStringLiteral("Utilisateurs"),
                         {{QStringLiteral("Utilisateur"), "Carl"},
                          {QStringLiteral("ComputerName"), "poste-carl"},
                          {QStringLiteral("Droits"), "1;1"}}) >= 0);
    const QDateTime t = Support::instantDeReference();  // 10:00
    // Entered later (another hour), out of the window, someone else's: none counts.
    evenement(1, t.addSecs(-1800), t.addSecs(1800), QStringLiteral("Réunion"), "Zoé Martin");
    evenement(1, t.addDays(-2), t.addDays(-2), QStringLiteral("Réunion"), "Zoé Martin");
    // Ten minutes ahead of the reference instant, this row is still Carl's last action: an event
    // slightly in the future counts.
    evenement(1, t.addSecs(600), t.addSecs(600), QStringLiteral("Réunion"), "Carl");
    // 3000 seconds before 10:00 is 09:10, and the entry was made at 09:11:40, in the same hour, so
    // this is the row that counts for Zoé.
    evenement(1, t.addSecs(-3000), t.addSecs(-2900), QStringLiteral("Appel téléphonique\r\nx"),
              "Zoé Martin");
    const ReglesTchat::Details z = ReglesTchat::LireDetails(QStringLiteral("Zoé Martin"));
    QCOMPARE(z.ordinateur, QStringLiteral("Connecté sur poste-zoe"));
    QCOMPARE(z.profil, QStringLiteral("Administrateur"));
    QCOMPARE(z.derniereAction,
             QStringLiteral("Dernière action à 09:10, ") +
                 ModEvenements::DeterminerTypeAction(QStringLiteral("Appel téléphonique\r\nx")));
    const ReglesTchat::Details c = ReglesTchat::LireDetails(QStringLiteral("Carl"));
    QCOMPARE(c.profil, QStringLiteral("Utilisateur"));
    QVERIFY(c.derniereAction.startsWith(QStringLiteral("Dernière action à 10:10, ")));
    // The name is compared as a value: the quotes and the OR inside it match no user, and the
    // unregistered profile comes back with an empty computer name.
    const ReglesTchat::Details x = ReglesTchat::LireDetails(QStringLiteral("X' OR '1'='1"));
    QCOMPARE(x.profil, QStringLiteral("Utilisateur non enregistré"));
    QCOMPARE(x.ordinateur, QString());
    QCOMPARE(x.derniereAction, QStringLiteral("Pas d'action effectuée aujourd'hui"));
  }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for its
// slots to be known.
QTEST_MAIN(TstReglesAppels)
#include "tst_reglesappels.moc"
