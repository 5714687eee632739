// The received-mail store on both engines: one row per mail with its fields and its raw mail
// named by the row's own number, duplicates refused (same key, size within 11, same second),
// the date window, the mailbox a mail belongs to, spam texts cut, attachments as PjMails rows
// in MySQL attachment mode; then the class given to received mail.
#include <QSqlError>
#include <QtTest>

#include "common/plateforme.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "mail/relevemail.h"
#include "mail/stockmails.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

using Releve::Email;
using StockMails::Issue;

namespace {

// One attachment for mail() to build in. The name goes unescaped between the quotes of the
// filename parameter, so it must hold no double quote; the bytes are free, as they travel in
// base64.
struct Piece {
  QString nom;
  QByteArray contenu;
};

// A small mail as a server gives it (CR LF line ends).
QByteArray mail(const QString &de, const QString &a, const QString &sujet, const QString &corps,
                const QDateTime &date, const QList<Piece> &pieces = {},
                const QString &enPlus = QString()) {
  // The mail is built as a QString and turned into UTF-8 at the very end, so accents in a subject
  // or a name go out as raw UTF-8 bytes and not as encoded words. Header values are pasted in as
  // given: a line break in one of them would start another header.
  QString t;
  t += QStringLiteral("From: ") + de + QStringLiteral("\r\n");
  // An empty recipient drops the To header, while the subject is tested for null: a null subject
  // gives a mail without a Subject header, an empty one that is not null gives a header with
  // nothing in it. The classification rows rely on this difference.
  if (!a.isEmpty()) t += QStringLiteral("To: ") + a + QStringLiteral("\r\n");
  if (!sujet.isNull()) t += QStringLiteral("Subject: ") + sujet + QStringLiteral("\r\n");
  // An invalid date leaves the header out. As no Received header is written either, such a mail
  // has no date at all, which the "sans date" row of fenetreDeDates needs.
  if (date.isValid())
    t += QStringLiteral("Date: ") + date.toString(Qt::RFC2822Date) + QStringLiteral("\r\n");
  // The identifier follows from sender, subject, body and date, so the same arguments give the
  // same mail again. Recipient, attachments and extra headers do not enter into it.
  t += QStringLiteral("Message-ID: <%1@test>\r\n").arg(qHash(de + sujet + corps + date.toString()));
  // Extra headers must be whole lines with their own CR LF, such as "X-Autre: 1\r\n"; without it
  // the MIME-Version line below would become part of the last one.
  t += enPlus;
  t += QStringLiteral("MIME-Version: 1.0\r\n");
  // Without attachments the mail is a single text part: the doubled CR LF after Content-Type is
  // the blank line that ends the headers, and what follows is the body.
  if (pieces.isEmpty()) {
    t += QStringLiteral("Content-Type: text/plain; charset=utf-8\r\n\r\n") + corps +
         QStringLiteral("\r\n");
    return t.toUtf8();
  }
  // The first blank line ends the mail's own headers, "--b" opens the first part, and the second
  // blank line ends the headers of that part. A body holding a line that starts with "--b" would
  // cut the mail short.
  t += QStringLiteral(
           "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
           "Content-Type: text/plain; charset=utf-8\r\n\r\n") +
       corps + QStringLiteral("\r\n");
  // Each attachment opens with the separator line and closes with a CR LF, so that the next "--b"
  // starts on a line of its own. The base64 text is written as one line, which suits the small
  // contents used here.
  for (const Piece &p : pieces)
    t += QStringLiteral(
             "--b\r\nContent-Type: application/octet-stream\r\n"
             "Content-Disposition: attachment; filename=\"") +
         p.nom + QStringLiteral("\"\r\nContent-Transfer-Encoding: base64\r\n\r\n") +
         QString::fromLatin1(p.contenu.toBase64()) + QStringLiteral("\r\n");
  // The two hyphens after the boundary mark the end of the last part.
  t += QStringLiteral("--b--\r\n");
  return t.toUtf8();
}

// Days are counted back from the date of the reference instant and the hour is set apart, so a
// test can sit just before or after midnight. A negative count gives the future: ilYa(-2) is two
// days after the reference date.
QDateTime ilYa(int jours, QTime heure = QTime(9, 0)) {
  return QDateTime(Support::instantDeReference().date().addDays(-jours), heure);
}

// The identifier is set after loading, so it takes the place of one read from an X-UIDL header.
// The result of ChargerMime is not looked at here; the tests notice a failed load by their checks
// on the stored row or the type.
Email charge(const QByteArray &octets, const QString &uidl = QStringLiteral("UID1")) {
  Email e;
  e.ChargerMime(octets);
  e.FixerUidl(uidl);
  return e;
}

// Counts the whole table, whatever the origin or date of the rows. Tests comparing it with a fixed
// number rely on a base that opens with no messages in it.
int nombreMessages() {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Messages")).toInt();
}

// A file that cannot be opened reads as empty, the same as an empty one, so comparisons should
// expect some content, as those below do.
QByteArray fichier(const QString &chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Qt Test calls init() and cleanup() around each test function and again around each of its data
// rows, so no row sees the settings folder or files of the one before through m_env. A function
// ending in _data fills the table that the function of the same name reads with QFETCH.
class TstStockMails : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

  // The login "pmartin" contains neither "paul.martin" nor "contact", so in ODBC mode it points at
  // neither mailbox and the user's address is taken; boiteODBC replaces it to try the other cases.
  // The name "Paul" comes back in the Utilisateur column.
  void reglages() {
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("paul.martin@cabinet.test"));
    Parametres::FixerValeur(QStringLiteral("EmailSociete"), QStringLiteral("contact@cabinet.test"));
    Parametres::FixerValeur(QStringLiteral("CodeUtilisateur"), QStringLiteral("pmartin"));
    principale().Utilisateur = QStringLiteral("Paul");
  }

 private slots:
  // The order counts: the environment must stand before settings are touched, and the test's own
  // values go in after the defaults so that these cannot replace them.
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    Parametres::InitialiserDefauts();
    reglages();
  }
  // Destroying the environment here, and not by the assignment in init(), matters: make_unique
  // would build the new one while the old one was still alive. Qt Test also calls this after a
  // failed test.
  void cleanup() { m_env.reset(); }

  // One real-world mail: every column, the raw mail beside the row, the progress line.
  void stocker_data() { Support::moteurs_data(); }
  void stocker() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QFile f(Support::fixture(QStringLiteral("email/encodage.eml")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray brut = f.readAll();
    const Email e = charge(brut, QStringLiteral("UIDL-0001"));
    // The null origin is recorded as "POP3", and 4321 is the size announced by the server: it goes
    // into Longueur as given, although the real mail has another length.
    const StockMails::Resultat r = StockMails::AnalyserDonnees(e, QString(), 4321);
    // The enum is compared as int so that a failure prints the two numbers.
    QCOMPARE(int(r.issue), int(Issue::Stocke));
    QVERIFY(r.num > 0);
    QVERIFY(r.emlEcrit);
    const QVariantMap l =
        Sql::ligne(QStringLiteral("SELECT * FROM Messages WHERE Num = ?"), {r.num});
    QCOMPARE(Sql::lireDateHeure(l.value(QStringLiteral("DateHeure"))),
             QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    QCOMPARE(l.value(QStringLiteral("nomExpediteur")).toString(), QStringLiteral(u"Marie Dupré"));
    QCOMPARE(l.value(QStringLiteral("EmailExpediteur")).toString(),
             QStringLiteral("marie.dupont@exemple-rh.fr"));
    QCOMPARE(l.value(QStringLiteral("NomDestinataire")).toString(),
             QStringLiteral("paul.martin@cabinet.test"));
    // Two recipients: the first that is the user's or the firm's; in ODBC mode the settings.
    QCOMPARE(l.value(QStringLiteral("emaildestinataire")).toString(),
             QStringLiteral("paul.martin@cabinet.test"));
    // Source holds the key of the mail, by which a later copy is recognised as a duplicate.
    QCOMPARE(l.value(QStringLiteral("Source")).toString(), e.CleGlobale());
    QCOMPARE(l.value(QStringLiteral("Sujet")).toString(),
             QStringLiteral(u"Proposition été 2026 [Devis] – suite"));
    QCOMPARE(l.value(QStringLiteral("Longueur")).toLongLong(), qint64(4321));
    QCOMPARE(l.value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("Paul"));
    QCOMPARE(l.value(QStringLiteral("Origine")).toString(), QStringLiteral("POP3"));
    // A mail that matches no class has an empty type, not a word for "ordinary".
    QCOMPARE(l.value(QStringLiteral("Type")).toString(), QString());
    QVERIFY(
        l.value(QStringLiteral("Contenu")).toString().contains(QStringLiteral(u"l'été : début")));
    // The identifier given by the server is kept in the column named IP.
    QCOMPARE(l.value(QStringLiteral("IP")).toString(), QStringLiteral("UIDL-0001"));
    QCOMPARE(l.value(QStringLiteral("vu")).toString(), QString());
    QCOMPARE(l.value(QStringLiteral("MAJBase")).toInt(), 0);
    QCOMPARE(l.value(QStringLiteral("NumSoc")).toInt(), 0);
    // The comparison is byte for byte: the raw mail must be kept as received, without any change
    // of line ends or charset.
    QCOMPARE(fichier(PiecesJointes::FichierEMail(r.num)), brut);
    const QString suivi =
        fichier(Plateforme::DossierTemp() + QStringLiteral("/SuiviProcessVyn.txt"));
    // The subject is looked for up to "[Devis]" only, so the check says nothing about how the rest
    // of the line is written.
    QVERIFY2(suivi.contains(QStringLiteral(
                 u" : RETR Email 16/03/2026 09:00:00 Marie Dupré : Proposition été 2026 [Devis]")),
             qPrintable(suivi));
  }

  // The raw mail takes the number the insert gave the row (a deleted last row leaves a gap
  // that "largest number + 1" would fill), and a row that cannot be written leaves no file.
  void numeroDeLInsertion_data() { Support::moteurs_data(); }
  void numeroDeLInsertion() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    qint64 dernier = 0;
    // Three old rows bring the counter forward; dernier ends up with the number of the last one,
    // which is then deleted.
    for (int i = 0; i < 3; ++i)
      dernier = Sql::inserer(QStringLiteral("Messages"),
                             {{QStringLiteral("Sujet"), QStringLiteral("ancien")},
                              {QStringLiteral("DateHeure"), ilYa(50)}});
    QVERIFY(dernier > 0);
    QCOMPARE(
        Sql::supprimer(QStringLiteral("Messages"), Filtre(QStringLiteral("Num = ?"), {dernier})),
        1);
    const Email e =
        charge(mail(QStringLiteral("a@exterieur.test"), QStringLiteral("paul.martin@cabinet.test"),
                    QStringLiteral("Devis"), QStringLiteral("Bonjour"), ilYa(0)));
    const StockMails::Resultat r = StockMails::AnalyserDonnees(e, QString(), 0);
    QCOMPARE(int(r.issue), int(Issue::Stocke));
    // With rows 1, 2 and 3 and the third deleted, the largest number left is 2, and adding one
    // would give 3 again. The counter of the base gives 4, which is dernier + 1, and the file must
    // bear that number.
    QCOMPARE(r.num, dernier + 1);
    QVERIFY(QFileInfo::exists(PiecesJointes::FichierEMail(r.num)));
    // A file under the deleted number would mean that the name had been worked out from the
    // largest number left and not taken from the insert.
    QVERIFY(!QFileInfo::exists(PiecesJointes::FichierEMail(dernier)));

    // A base that refuses the row: nothing stored, no raw mail, the reason for the log.
    const QString refus = base.estMariaDB()
                              ? QStringLiteral(
                                    "CREATE TRIGGER refus BEFORE INSERT ON Messages FOR EACH ROW "
                                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'")
                              : QStringLiteral(
                                    "CREATE TRIGGER refus BEFORE INSERT ON Messages "
                                    "BEGIN SELECT RAISE(ABORT, 'refus'); END");
    // The refusal comes from the base itself, through a trigger written in the dialect of each
    // engine, so the store meets a real failed insert. It stays in force for the rest of this
    // test.
    QSqlQuery declencheur(base.connexion());
    QVERIFY2(declencheur.exec(refus), qPrintable(declencheur.lastError().text()));
    // Another sender and subject, so that the mail passes the duplicate check and really reaches
    // the insert that the trigger refuses.
    const Email autre =
        charge(mail(QStringLiteral("b@exterieur.test"), QStringLiteral("paul.martin@cabinet.test"),
                    QStringLiteral("Autre"), QStringLiteral("Bonjour"), ilYa(0)),
               QStringLiteral("UID2"));
    const int avant = nombreMessages();
    // The folder already holds the raw mail stored above, so it is compared with its own earlier
    // list and not with an empty one.
    const QStringList emlAvant = QDir(PiecesJointes::DossierEMails()).entryList(QDir::Files);
    const StockMails::Resultat echec = StockMails::AnalyserDonnees(autre, QString(), 0);
    QCOMPARE(int(echec.issue), int(Issue::EchecEcriture));
    QVERIFY(!echec.erreur.isEmpty());
    QCOMPARE(nombreMessages(), avant);
    QCOMPARE(QDir(PiecesJointes::DossierEMails()).entryList(QDir::Files), emlAvant);
  }

  // The same mail met again: refused while its size stays within 11 bytes and its second is
  // the same; the local base also wants the same key, ODBC mode finds it by its key alone.
  void doublons_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<qint64>("seconde");
    // The number of rows expected at the end also tells the expected result of the second call: 1
    // means it was refused as a duplicate, 2 that it was stored beside the first.
    QTest::addColumn<int>("lignes");
    Support::lignesMoteurs("taille +11", qint64(10011), 1);
    Support::lignesMoteurs("taille -11", qint64(9989), 1);
    // The first copy is stored with size 10000, so 10011 and 9989 are exactly 11 away and still
    // refused, while 10012 is 12 away: the local base then takes it as another mail, ODBC mode
    // does not. The casts to qint64 are needed because Qt Test wants the exact type of the column.
    QTest::newRow("sqlite taille +12") << Support::Moteur::SQLite << qint64(10012) << 2;
    QTest::newRow("mariadb taille +12") << Support::Moteur::MariaDB << qint64(10012) << 1;
  }
  void doublons() {
    QFETCH(Support::Moteur, moteur);
    // Despite its name this is the size given with the second copy, not a time.
    QFETCH(qint64, seconde);
    QFETCH(int, lignes);
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    // The same object is analysed twice, so key and date cannot differ and only the size varies.
    // The time has seconds other than zero, so a date stored to the minute would not match.
    const Email e = charge(
        mail(QStringLiteral("a@exterieur.test"), QStringLiteral("paul.martin@cabinet.test"),
             QStringLiteral("Relance"), QStringLiteral("Bonjour"), ilYa(1, QTime(14, 5, 37))));
    QCOMPARE(int(StockMails::AnalyserDonnees(e, QString(), 10000).issue), int(Issue::Stocke));
    const StockMails::Resultat r = StockMails::AnalyserDonnees(e, QString(), seconde);
    QCOMPARE(int(r.issue), int(lignes == 1 ? Issue::Doublon : Issue::Stocke));
    QCOMPARE(nombreMessages(), lignes);
  }

  // Another origin (the local mail folder) is matched by date, size, sender and subject.
  void doublonsAutreOrigine() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    const QDateTime d = ilYa(2);
    // The apostrophes in the address and the subject are deliberate test data: they would end a
    // text literal if the search pasted these values into its SQL.
    const Email a =
        charge(mail(QStringLiteral("o'neil@azur.test"), QStringLiteral("paul.martin@cabinet.test"),
                    QStringLiteral("L'offre d'Azur"), QStringLiteral("Texte"), d));
    // One more character in the body and an extra header give this copy another key, while date,
    // sender and subject stay the same and the size hardly moves.
    const Email b =
        charge(mail(QStringLiteral("o'neil@azur.test"), QStringLiteral("paul.martin@cabinet.test"),
                    QStringLiteral("L'offre d'Azur"), QStringLiteral("Texte."), d, {},
                    QStringLiteral("X-Autre: 1\r\n")));
    // Guards the premise: with equal keys, a refusal below would not show that the other fields
    // are enough to recognise the mail.
    QVERIFY(a.CleGlobale() != b.CleGlobale());
    QCOMPARE(int(StockMails::AnalyserDonnees(a, StockMails::kOrigineOutlook).issue),
             int(Issue::Stocke));
    QCOMPARE(int(StockMails::AnalyserDonnees(b, StockMails::kOrigineOutlook).issue),
             int(Issue::Doublon));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Origine FROM Messages")).toString(),
             QStringLiteral("Outlook"));
    // A sender address longer than the column is found again as the row keeps it.
    const QString longue =
        QStringLiteral("tres.long.prenom.compose@service-recrutement-regional.test");
    // The address has 58 characters and the column keeps 50. A search by the full address would
    // miss the row, and the second call would store the mail again.
    const Email c = charge(mail(longue, QStringLiteral("paul.martin@cabinet.test"),
                                QStringLiteral("Relance"), QStringLiteral("Texte"), d));
    QCOMPARE(int(StockMails::AnalyserDonnees(c, StockMails::kOrigineOutlook).issue),
             int(Issue::Stocke));
    QCOMPARE(int(StockMails::AnalyserDonnees(c, StockMails::kOrigineOutlook).issue),
             int(Issue::Doublon));
    // The four calls leave two rows: the first mail and the one with the long address.
    QCOMPARE(nombreMessages(), 2);
  }

  // The dates sit close to midnight to show where the window ends. The oldest accepted and the
  // newest refused are two seconds apart (00:00:01 on the 35th day back, 23:59:59 on the 36th),
  // and 61 seconds part the two future ones, so the limits fall on whole days and not on hours.
  void fenetreDeDates_data() {
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<bool>("stocke");
    QTest::newRow("35 jours avant") << ilYa(35, QTime(0, 0, 1)) << true;
    QTest::newRow("36 jours avant") << ilYa(36, QTime(23, 59, 59)) << false;
    QTest::newRow("après-demain") << ilYa(-2, QTime(23, 59)) << true;
    QTest::newRow("dans trois jours") << ilYa(-3, QTime(0, 0, 1)) << false;
    QTest::newRow("sans date") << QDateTime() << false;
  }
  void fenetreDeDates() {
    QFETCH(QDateTime, date);
    QFETCH(bool, stocke);
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    const Email e =
        charge(mail(QStringLiteral("a@exterieur.test"), QStringLiteral("paul.martin@cabinet.test"),
                    QStringLiteral("Daté"), QStringLiteral("Bonjour"), date));
    const StockMails::Resultat r = StockMails::AnalyserDonnees(e, QString(), 0);
    QCOMPARE(r.issue == Issue::Stocke, stocke);
    QCOMPARE(nombreMessages(), stocke ? 1 : 0);
    // A refused mail leaves no trace at all when it has no date.
    if (!date.isValid())
      QVERIFY(
          !QFileInfo::exists(Plateforme::DossierTemp() + QStringLiteral("/SuiviProcessVyn.txt")));
  }

  void nettoyerSujet_data() {
    QTest::addColumn<QString>("sujet");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("vide") << QString() << QStringLiteral("Sans objet");
    QTest::newRow("signes gardés") << QStringLiteral("[Offre] en hausse de 3 % ref_12 *urgent*")
                                   << QStringLiteral("[Offre] en hausse de 3 % ref_12 *urgent*");
    QTest::newRow("150 étoiles") << QString(150, u'*') << QString(100, u'*');
    QTest::newRow("long") << QString(QStringLiteral("ab").repeated(80))
                          << QString(QStringLiteral("ab").repeated(50));
  }
  void nettoyerSujet() {
    QFETCH(QString, sujet);
    QFETCH(QString, attendu);
    QCOMPARE(StockMails::NettoyerSujet(sujet), attendu);
  }

  // A subject holding "%", "[" and "]" is stored and read back whole on both engines; a row
  // stored by an earlier version without those signs still counts as the same mail.
  void sujetAvecSignes_data() { Support::moteurs_data(); }
  void sujetAvecSignes() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QString sujet = QStringLiteral(u"[Marché] Prix en hausse de 3 % ref_12");
    const QDateTime d = ilYa(1);
    const Email e =
        charge(mail(QStringLiteral("client@azur.test"), QStringLiteral("paul.martin@cabinet.test"),
                    sujet, QStringLiteral("Texte"), d));
    // No size is passed here nor in the second call below, so both work from the same value and
    // the size cannot be what tells the copies apart.
    const StockMails::Resultat r = StockMails::AnalyserDonnees(e, QString());
    QCOMPARE(int(r.issue), int(Issue::Stocke));
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT Sujet FROM Messages WHERE Num = ?"), {r.num}).toString(),
        sujet);
    if (base.estMariaDB()) return;  // the key alone finds a mail there
    // The local folder's copy of a mail an earlier version stored.
    QVERIFY(Sql::modifier(QStringLiteral("Messages"),
                          {{QStringLiteral("Sujet"), StockMails::SujetAncienneForme(sujet)},
                           {QStringLiteral("Origine"), StockMails::kOrigineOutlook}},
                          Filtre(QStringLiteral("Num = ?"), {r.num})) > 0);
    // The row now has the old form of the subject and the mail the full one. Comparing only the
    // present form would find no match and add a second row; the origin was changed too, because
    // this kind of search is the one used for the local folder.
    QCOMPARE(int(StockMails::AnalyserDonnees(e, StockMails::kOrigineOutlook).issue),
             int(Issue::Doublon));
    QCOMPARE(nombreMessages(), 1);
  }

  // The columns that follow their own rules: long senders, spam texts, the mailbox.
  void colonnes_data() { Support::moteurs_data(); }
  void colonnes() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // MariaDB stands for ODBC mode here; several columns follow other rules there, hence the
    // checks made for the local base alone.
    const bool odbc = base.estMariaDB();
    const QString longue =
        QStringLiteral("tres.long.prenom.compose@service-recrutement-regional.test");
    // Guards the premise: an address that fitted the column would never reach the rules for long
    // senders. This one has 58 characters.
    QVERIFY(longue.size() > 50);

    // A sender of more than 50 characters whose name holds "@" (local base).
    Email e = charge(mail(QStringLiteral("\"rh@groupe.test\" <") + longue + QLatin1Char('>'),
                          QStringLiteral("inconnu@ailleurs.test"), QStringLiteral("Bonjour"),
                          QStringLiteral("Texte"), ilYa(0)),
                     QStringLiteral("U1"));
    // The size 0 means that no server gave one, which the check on Longueur below depends on.
    StockMails::Resultat r = StockMails::AnalyserDonnees(e, QString(), 0);
    QCOMPARE(int(r.issue), int(Issue::Stocke));
    QVariantMap l = Sql::ligne(QStringLiteral("SELECT * FROM Messages WHERE Num = ?"), {r.num});
    if (!odbc)
      QCOMPARE(l.value(QStringLiteral("EmailExpediteur")).toString(),
               QStringLiteral("rh@groupe.test"));
    // One recipient that is neither the user's nor the firm's: the user's address (local);
    // the settings in ODBC mode (the login holds no part of either address: the user's).
    QCOMPARE(l.value(QStringLiteral("emaildestinataire")).toString(),
             QStringLiteral("paul.martin@cabinet.test"));
    // No size from a server: the size is that of the text.
    QCOMPARE(l.value(QStringLiteral("Longueur")).toLongLong(),
             qint64(StockMails::TexteMail(e).size()));

    // Without "@" in the name: the first 50 characters of the address (local base).
    e = charge(mail(QStringLiteral("Service RH <") + longue + QLatin1Char('>'),
                    QStringLiteral("a@x.test, contact@cabinet.test"), QStringLiteral("Bonjour 2"),
                    QStringLiteral("Texte"), ilYa(0)),
               QStringLiteral("U2"));
    r = StockMails::AnalyserDonnees(e, QString(), 0);
    l = Sql::ligne(QStringLiteral("SELECT * FROM Messages WHERE Num = ?"), {r.num});
    // The ODBC mailbox comes from the settings and not from the recipients, so the second address
    // of the To header can only be seen in the local base.
    if (!odbc) {
      QCOMPARE(l.value(QStringLiteral("EmailExpediteur")).toString(), longue.left(50));
      // Two recipients, the second the firm's: that one.
      QCOMPARE(l.value(QStringLiteral("emaildestinataire")).toString(),
               QStringLiteral("contact@cabinet.test"));
    }

    // A spam text is cut: 5,000 characters locally, 300 in ODBC mode, then " [...]".
    const QString corps =
        QStringLiteral("Pour ne plus recevoir nos offres, UNSUBSCRIBE ici. ") + QString(8000, u'x');
    // The body has 8,051 characters, more than either limit, so it is cut on both engines.
    e = charge(mail(QStringLiteral("promo@vente.test"), QStringLiteral("paul.martin@cabinet.test"),
                    QStringLiteral("Promotions"), corps, ilYa(0)),
               QStringLiteral("U3"));
    r = StockMails::AnalyserDonnees(e, QString(), 0);
    QCOMPARE(r.type, QStringLiteral("SPAM"));
    const QString contenu =
        Sql::valeur(QStringLiteral("SELECT Contenu FROM Messages WHERE Num = ?"), {r.num})
            .toString();
    // The mark " [...]" is added after the cut and counts six characters with its leading space:
    // 5,006 in all locally, 306 in ODBC mode.
    QCOMPARE(contenu.size(), (odbc ? 300 : 5000) + 6);
    QVERIFY(contenu.endsWith(QStringLiteral(" [...]")));
  }

  // The mailbox a mail belongs to in ODBC mode: from the settings only.
  void boiteODBC_data() {
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("boite");
    // The rows go from the strictest match to none: the login is a whole address, it contains the
    // part of an address before the "@" ("paul.martin" in "cab\paul.martin", "contact" in
    // "contact.pop"), or it contains neither and the user's address is taken.
    QTest::newRow("login = adresse")
        << QStringLiteral("contact@cabinet.test") << QStringLiteral("contact@cabinet.test");
    QTest::newRow("login contient l'utilisateur")
        << QStringLiteral("cab\\paul.martin") << QStringLiteral("paul.martin@cabinet.test");
    QTest::newRow("login contient la société")
        << QStringLiteral("contact.pop") << QStringLiteral("contact@cabinet.test");
    QTest::newRow("aucun") << QStringLiteral("xyz") << QStringLiteral("paul.martin@cabinet.test");
  }
  void boiteODBC() {
    QFETCH(QString, login);
    QFETCH(QString, boite);
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    // Replaces the login set by init(), and must come before the analysis, which reads it.
    Parametres::FixerValeur(QStringLiteral("CodeUtilisateur"), login);
    // The mail is addressed to the user in each row, so the rows expecting the firm's address show
    // that the To header has no say.
    const Email e =
        charge(mail(QStringLiteral("a@exterieur.test"), QStringLiteral("paul.martin@cabinet.test"),
                    QStringLiteral("Devis"), QStringLiteral("Bonjour"), ilYa(0)));
    const StockMails::Resultat r = StockMails::AnalyserDonnees(e, QString(), 0);
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT emaildestinataire FROM Messages WHERE Num = ?"), {r.num})
            .toString(),
        boite);
  }

  // An invalid sender address: stored in the local base only for the local mail folder.
  void expediteurInvalide_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("origine");
    QTest::addColumn<bool>("stocke");
    // The same mail is tried with both origins on the local base, so only the origin can make the
    // difference; in ODBC mode even the local folder's copy is refused.
    QTest::newRow("sqlite pop3") << Support::Moteur::SQLite << QString() << false;
    QTest::newRow("sqlite outlook") << Support::Moteur::SQLite << QStringLiteral("Outlook") << true;
    QTest::newRow("mariadb outlook")
        << Support::Moteur::MariaDB << QStringLiteral("Outlook") << false;
  }
  void expediteurInvalide() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, origine);
    QFETCH(bool, stocke);
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    // The address is just "paie", without "@" or domain, which makes it invalid.
    const Email e = charge(mail(QStringLiteral("Service Paie <paie>"),
                                QStringLiteral("paul.martin@cabinet.test"),
                                QStringLiteral("Bulletin"), QStringLiteral("Bonjour"), ilYa(0)));
    const StockMails::Resultat r = StockMails::AnalyserDonnees(e, origine, 0);
    QCOMPARE(r.issue == Issue::Stocke, stocke);
    QCOMPARE(nombreMessages(), stocke ? 1 : 0);
  }

  // MySQL attachment mode: each attachment and the raw mail without them as PjMails rows;
  // no file under PJ.
  void piecesMySQL() {
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().ODBCcheminPJ = QStringLiteral("(MySQL)");
    // Confirms that the setting has switched the mode; otherwise the attachments would take
    // another path and the checks below would test something else.
    QVERIFY(ModFicODBC::EstModeMySQL());
    QFile f(Support::fixture(QStringLiteral("email/piecesjointes.eml")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const Email e = charge(f.readAll());
    const StockMails::Resultat r = StockMails::AnalyserDonnees(e, QString(), 0);
    QCOMPARE(int(r.issue), int(Issue::Stocke));
    QCOMPARE(r.type, QStringLiteral("CAND"));
    // Sorted by number, the rows come back in the order they were written: the attachments as they
    // stand in the mail, then the raw mail. The fixed positions 0 and 3 below depend on it.
    const QList<QVariantMap> rangs = Sql::lignes(
        QStringLiteral("SELECT NomDocument, Contenu FROM PjMails WHERE NumMsg = ? ORDER BY Num"),
        {r.num});
    QStringList noms;
    for (const QVariantMap &p : rangs) noms << p.value(QStringLiteral("NomDocument")).toString();
    // The names are cleaned as they are for files: "../../CV Jean Martin.pdf" loses its path,
    // "C:\docs\lettre [motivation].doc" loses the colon, backslashes and opening bracket, and ".."
    // becomes "fichier". The raw mail is named by its key.
    QCOMPARE(noms,
             (QStringList{QStringLiteral("CV Jean Martin.pdf"),
                          QStringLiteral("Cdocslettre motivation].doc"), QStringLiteral("fichier"),
                          e.CleGlobale() + QStringLiteral(".eml")}));
    QVERIFY(rangs.at(0).value(QStringLiteral("Contenu")).toByteArray().startsWith("%PDF-1.4"));
    Email brut;
    QVERIFY(brut.ChargerMime(rangs.at(3).value(QStringLiteral("Contenu")).toByteArray()));
    // The attachments already have rows of their own, so the stored mail goes without them but
    // keeps its headers.
    QCOMPARE(brut.NbPiecesJointes(), 0);
    QCOMPARE(brut.Sujet(), e.Sujet());
    QVERIFY(!QFileInfo::exists(PiecesJointes::FichierEMail(r.num)));
    // The temporary copies are gone.
    QCOMPARE(QDir(Plateforme::DossierTemp())
                 .entryList({QStringLiteral("*.pdf"), QStringLiteral("*.eml")}, QDir::Files),
             QStringList());
  }

  // The same when the base refuses one attachment: none of them is written as a row (they go
  // together), and the raw mail keeps them all, so that none is lost.
  void piecesMySQLRefusees() {
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().ODBCcheminPJ = QStringLiteral("(MySQL)");
    // Only names ending in ".doc" are refused, which is the second attachment. The PDF before it
    // is accepted at first, so its row must be taken back when the next one fails; the raw mail,
    // ending in ".eml", still passes.
    QVERIFY(Sql::executer(
                QStringLiteral("CREATE TRIGGER refusPieces BEFORE INSERT ON PjMails FOR EACH ROW "
                               "BEGIN IF NEW.NomDocument LIKE '%.doc' THEN SIGNAL SQLSTATE '45000' "
                               "SET MESSAGE_TEXT = 'pièce refusée'; END IF; END"))
                .isActive());
    QFile f(Support::fixture(QStringLiteral("email/piecesjointes.eml")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const Email e = charge(f.readAll());
    const StockMails::Resultat r = StockMails::AnalyserDonnees(e, QString(), 0);
    // Refused attachments do not make the mail fail: it counts as stored, since the raw mail still
    // carries them.
    QCOMPARE(int(r.issue), int(Issue::Stocke));
    QVERIFY(r.emlEcrit);
    const QList<QVariantMap> rangs = Sql::lignes(
        QStringLiteral("SELECT NomDocument, Contenu FROM PjMails WHERE NumMsg = ? ORDER BY Num"),
        {r.num});
    QCOMPARE(rangs.size(), 1);
    QCOMPARE(rangs.at(0).value(QStringLiteral("NomDocument")).toString(),
             e.CleGlobale() + QStringLiteral(".eml"));
    Email brut;
    QVERIFY(brut.ChargerMime(rangs.at(0).value(QStringLiteral("Contenu")).toByteArray()));
    // Unlike in piecesMySQL, the stored mail holds all three attachments, as no other row has
    // them.
    QCOMPARE(brut.NbPiecesJointes(), 3);
    QCOMPARE(brut.NomPieceJointe(0), e.NomPieceJointe(0));
    QVERIFY(brut.ContenuPieceJointe(0).startsWith("%PDF-1.4"));
  }

  // --- classification ------------------------------------------------------------------------
  void classement_data() {
    QTest::addColumn<QString>("expediteur");
    QTest::addColumn<QString>("sujet");  // null: no Subject header
    QTest::addColumn<QString>("corps");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("type");
    const QString inconnu = QStringLiteral("jean.dupont@candidat.test");
    const QString contact = QStringLiteral("client@azur.test");
    // Candidature words in the subject are not enough by themselves: without an attachment this
    // mail gets no class.
    QTest::newRow("sans pièce, sujet de candidature")
        << contact << QStringLiteral("CANDIDATURE avec CV joint") << QStringLiteral("Bonjour")
        << QStringList() << QString();
    QTest::newRow("cv, sans sujet, CANDIDATURE")
        << inconnu << QString() << QStringLiteral("Ma CANDIDATURE.")
        << QStringList{QStringLiteral("cv.pdf")} << QStringLiteral("CAND");
    QTest::newRow("pièce neutre, sujet CANDIDATURE")
        << inconnu << QStringLiteral("Candidature") << QString()
        << QStringList{QStringLiteral("photo.jpg")} << QStringLiteral("CAND");
    QTest::newRow("SPONTANÉE accentué")
        << contact << QStringLiteral(u"Démarche spontanée") << QString()
        << QStringList{QStringLiteral("photo.jpg")} << QString();
    QTest::newRow("sujet commençant par CV")
        << contact << QStringLiteral("CV de Jean") << QString()
        << QStringList{QStringLiteral("photo.jpg")} << QString();
    QTest::newRow("parcours professionnel")
        << inconnu << QStringLiteral("Bonjour")
        << QStringLiteral("Mon parcours  professionnel et mes competences")
        << QStringList{QStringLiteral("lettre.pdf")} << QStringLiteral("CAND");
    // This row and the next two fix where the word must stand: at the head of the subject it does
    // not count, nor in brackets there, but after the stars it does.
    QTest::newRow("SPAM en tête") << contact << QStringLiteral("Spam reçu hier")
                                  << QStringLiteral("Bonjour") << QStringList() << QString();
    QTest::newRow("SPAM entre crochets") << contact << QStringLiteral("[SPAM] lot")
                                         << QStringLiteral("Bonjour") << QStringList() << QString();
    QTest::newRow("SPAM après étoiles")
        << contact << QStringLiteral("*** SPAM *** lot") << QStringLiteral("Bonjour")
        << QStringList() << QStringLiteral("SPAM");
    // Same sender and same body as the next row, yet SPAM and not NEWS: the address in the subject
    // tips it.
    QTest::newRow("contact, @ dans le sujet, NEWS")
        << contact << QStringLiteral("Lettre de info@azur")
        << QStringLiteral("Notre NEWSLETTER de mars") << QStringList() << QStringLiteral("SPAM");
    QTest::newRow("contact, NEWS")
        << contact << QStringLiteral("Mars") << QStringLiteral("Notre NEWSLETTER de mars")
        << QStringList() << QStringLiteral("NEWS");
    // The capitals in the address must not matter. The next row has the same sender without the
    // phrase and gets no class, so the phrase decides and not the address.
    QTest::newRow("LinkedIn avec la phrase")
        << QStringLiteral("Jobs-Listings@LinkedIn.com") << QStringLiteral("Nouveau")
        << QStringLiteral(u"Vous avez reçu une candidature pour le poste") << QStringList()
        << QStringLiteral("CAND");
    QTest::newRow("LinkedIn sans la phrase")
        << QStringLiteral("jobs-listings@linkedin.com") << QStringLiteral("Nouveau")
        << QStringLiteral("Voici les offres de la semaine") << QStringList() << QString();
    // Here and in the Cadremploi row there is no attachment, so the wording of these notices must
    // be enough for CAND.
    QTest::newRow("Pôle emploi") << QStringLiteral("ne-pas-repondre@pole-emploi.fr")
                                 << QStringLiteral("Offre 123")
                                 << QStringLiteral(
                                        "Un candidat vous adresse son CV et le message ci-dessous.")
                                 << QStringList() << QStringLiteral("CAND");
    QTest::newRow("Cadremploi")
        << inconnu << QStringLiteral("Cadremploi : nouveau candidat")
        << QStringLiteral(
               u"Vous avez reçu une nouvelle candidature ! Un candidat a postulé "
               u"à votre annonce. Vous pouvez consulter son CV en pièce jointe ou "
               u"sur votre espace pro")
        << QStringList() << QStringLiteral("CAND");
    // The name of this row is read again in classement(), which adds the server's header only for
    // it; renaming it here alone would drop the header and the VIRUS class with it.
    QTest::newRow("filtre du serveur")
        << inconnu << QStringLiteral("Bonjour") << QStringLiteral("Texte") << QStringList()
        << QStringLiteral("VIRUS");
  }
  void classement() {
    QFETCH(QString, expediteur);
    QFETCH(QString, sujet);
    QFETCH(QString, corps);
    QFETCH(QStringList, pieces);
    QFETCH(QString, type);
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    // The company goes in first because the contact row needs its number.
    const qint64 soc = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")}});
    QVERIFY(Sql::inserer(QStringLiteral("Contacts"),
                         {{QStringLiteral("NumSoc"), soc},
                          {QStringLiteral("Email"), QStringLiteral("client@azur.test")}}) > 0);
    QList<Piece> p;
    // All attachments get the same dummy bytes; the rows differ only by the file names.
    for (const QString &n : pieces) p.append({n, QByteArray("contenu")});
    const QString filtre =
        QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("filtre du serveur")
            ? QStringLiteral("X-SpamState: virus\r\n")
            : QString();
    const Email e = charge(mail(expediteur, QStringLiteral("paul.martin@cabinet.test"), sujet,
                                corps, ilYa(0), p, filtre));
    // The classifier is given the subject in its older form, without the signs, while the text,
    // address and raw mail come straight from the mail. It is called directly, so nothing is
    // stored in Messages.
    const QString nettoye = StockMails::SujetAncienneForme(e.Sujet());
    QCOMPARE(StockMails::DeterminerTypeMail(e, nettoye, StockMails::TexteMail(e),
                                            e.AdresseExpediteur(), e.MimeTexte()),
             type);
  }

  void score_data() {
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("sujet");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("score");
    // Without an attachment the score is 0, however many candidature words the subject and text
    // hold.
    QTest::newRow("sans pièce") << QStringList() << QStringLiteral("CANDIDATURE CV")
                                << QStringLiteral(" CV ") << 0;
    QTest::newRow("CV et LDM") << QStringList{QStringLiteral("CV_LDM.pdf")}
                               << QStringLiteral("Sans objet") << QString() << 5;
    // The sum is 6 although "offre" stands twice: a word adds its points once, however often it
    // comes. The capitals of "ANNONCE" make no difference.
    QTest::newRow("règles du texte une fois")
        << QStringList{QStringLiteral("a.pdf")} << QStringLiteral("Sans objet")
        << QStringLiteral("offre offre ANNONCE competence candidature") << 1 + 1 + 1 + 1 + 2;
    // The text is empty, so the total of 10 comes from the attachment and the subject alone.
    QTest::newRow("sujet") << QStringList{QStringLiteral("a.pdf")}
                           << QStringLiteral("Re: REPONSE A L'OFFRE, mon cv ci-joint") << QString()
                           << 1 + 5 + 4;
  }
  void score() {
    QFETCH(QStringList, pieces);
    QFETCH(QString, sujet);
    QFETCH(QString, texte);
    QFETCH(int, score);
    // The score needs only names and texts, so no base is opened here.
    QCOMPARE(StockMails::ScoreCandidature(pieces, sujet, texte), score);
  }
};

// The macro supplies main() and runs the private slots as tests. The include after it is needed
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstStockMails)
#include "tst_stockmails.moc"
