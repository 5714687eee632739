// clang-format off
// GMime pulls in GLib headers with a struct member named "signals", a keyword macro
// of Qt: it must come before any Qt header (this file takes no precompiled header).
#include <gmime/gmime.h>
#include "mailfolder/lecturemailhtml.h"
#include "mailfolder/lecturemailmime.h"
// clang-format on
// The reading every reader of mail shares: bodies decoded by their charset, address headers
// bounded before GMime reads them, the sender, the subject and the date, the walk that tells
// bodies from attachments, the HTML body as text; and the mail folder's list sorted by the
// dates it reads.

#include <QtTest>

#include "mailfolder/lecturemail.h"
#include "support/environnement.h"

using namespace LectureMail;

namespace {

// A mail parsed for a test, released at the end of the scope.
struct Mail {
  // Null when Analyser gives no message, so each test checks it before use.
  GMimeMessage *m;
  explicit Mail(const QByteArray &mime) : m(Analyser(mime)) {}
  // g_object_unref takes only a real object, hence the test for null.
  ~Mail() {
    if (m) g_object_unref(m);
  }
  // A copy would hold the same pointer without a reference of its own, and the message would be
  // released twice.
  Mail(const Mail &) = delete;
  Mail &operator=(const Mail &) = delete;
};

// Lets the mails below be written with plain "\n". Every "\n" is replaced, so text that already
// holds "\r\n" would come out as "\r\r\n" and must not be passed in.
QByteArray crlf(QByteArray t) {
  return t.replace("\n", "\r\n");
}

}  // namespace

// Mostly table-driven tests: a slot ending in _data fills the rows, and the slot of the same name
// runs once for each. QtTest calls init before and cleanup after every such run, so m_env is new
// each time and no row sees what another left behind.
class TstLectureMail : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanup() { m_env.reset(); }

  // Each row gives raw bytes, the charset the mail declares and the text wanted. Many declare a
  // charset the bytes do not follow, since the reading has to weigh one against the other.
  void decoderTexte_data() {
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QString>("texte");
    QTest::newRow("windows-1252") << QByteArray("L\x92\x9c\x80\x96") << QByteArray("windows-1252")
                                  << QStringLiteral(u"L’œ€–");
    // In true ISO-8859-1 the byte 0x92 is an invisible control; read as Windows-1252 it is the
    // apostrophe that was meant.
    QTest::newRow("Latin-1 lu en Windows-1252")
        << QByteArray("\x92 caf\xe9") << QByteArray("ISO-8859-1") << QStringLiteral(u"’ café");
    // Must not be folded into Windows-1252 as Latin-1 is: there 0xA4 and 0xBD would give "¤" and
    // "½" instead of "€" and "œ".
    QTest::newRow("ISO-8859-15") << QByteArray("45 \xa4 man\xbduvre") << QByteArray("iso-8859-15")
                                 << QStringLiteral(u"45 € manœuvre");
    QTest::newRow("UTF-8") << QByteArray("1 200 \xe2\x82\xac \xe2\x80\x93") << QByteArray("utf-8")
                           << QStringLiteral(u"1 200 € –");
    // A lone 0xE9 at the end is not valid UTF-8, and nothing else in the text is either beyond
    // ASCII: the declared charset is dropped and the byte read as "é".
    QTest::newRow("UTF-8 déclaré, Latin-1 écrit")
        << QByteArray("caf\xe9") << QByteArray("UTF-8") << QStringLiteral(u"café");
    // The counterpart of the row above: real UTF-8 sequences surround the bad byte, so only 0xFF
    // becomes U+FFFD. Falling back for the whole text would turn each "é" into "Ã©".
    QTest::newRow("UTF-8 avec un octet égaré")
        << QByteArray("\xc3\xa9t\xc3\xa9 \xff") << QByteArray("utf-8")
        << QStringLiteral(u"été \uFFFD");
    QTest::newRow("non déclaré, UTF-8")
        << QByteArray("\xc3\xa9") << QByteArray() << QStringLiteral(u"é");
    // 0xE9 opens a three-byte UTF-8 sequence but one byte follows, so the pair cannot be UTF-8 and
    // is read byte by byte.
    QTest::newRow("non déclaré, Windows-1252")
        << QByteArray("\xe9\x80") << QByteArray() << QStringLiteral(u"é€");
    QTest::newRow("inconnu lu comme non déclaré")
        << QByteArray("\xe9") << QByteArray("x-inconnu") << QStringLiteral(u"é");
    QTest::newRow("US-ASCII à 8 bits")
        << QByteArray("\xe9") << QByteArray("us-ascii") << QStringLiteral(u"é");
    // The quotes around the name are not part of it.
    QTest::newRow("entre guillemets")
        << QByteArray("\xe9") << QByteArray("\"windows-1252\"") << QStringLiteral(u"é");
    QTest::newRow("GB2312 lu en GB18030")
        << QByteArray("\xc4\xe3\xba\xc3") << QByteArray("gb2312") << QStringLiteral(u"你好");
    // These six bytes also form three valid GB pairs, E4BD A0E5 A5BD, so decoding by the declared
    // charset would raise no error and give wrong characters. Valid UTF-8 has to be noticed first.
    QTest::newRow("GB2312 déclaré, UTF-8 écrit") << QByteArray("\xe4\xbd\xa0\xe5\xa5\xbd")
                                                 << QByteArray("gb2312") << QStringLiteral(u"你好");
    // Here the declared charset must be followed: the bytes are all 7-bit, hence valid UTF-8 too,
    // and would otherwise show as escape codes. ESC $ B enters the two-byte set, "$3" and "$s" are
    // the two characters, ESC ( B returns to ASCII.
    QTest::newRow("ISO-2022-JP") << QByteArray("\x1b$B$3$s\x1b(B") << QByteArray("iso-2022-jp")
                                 << QStringLiteral(u"こん");
    // 0x82 0xA0 is one character; the byte that cannot be decoded costs only itself.
    QTest::newRow("octet illisible")
        << QByteArray("\x82\xa0\xff") << QByteArray("shift_jis") << QStringLiteral(u"あ\uFFFD");
    // The length 4 is given because the text holds a zero byte, where QByteArray would otherwise
    // stop. The literal is split so that "a" is not taken as another hex digit of \xfe. The mark
    // FF FE says little-endian and must not appear in the result.
    QTest::newRow("UTF-16 à marque") << QByteArray(
                                            "\xff\xfe"
                                            "a\x00",
                                            4)
                                     << QByteArray("utf-16") << QStringLiteral("a");
    // "+APY-" is base64 for the two bytes 00 F6, which is "ö". As with ISO-2022-JP, plain ASCII
    // bytes do not make the text ASCII.
    QTest::newRow("UTF-7") << QByteArray("Fr+APY-sche") << QByteArray("utf-7")
                           << QStringLiteral(u"Frösche");
    // A Windows-1252 text converted twice (read as Latin-1, written in UTF-8): its C1 controls
    // are the characters it meant.
    QTest::newRow("C1 d'une double conversion")
        << QByteArray(
               "L\xc2\x92"
               "annonce, c\xc2\x9c"
               "ur")
        << QByteArray("utf-8") << QStringLiteral(u"L’annonce, cœur");
  }
  void decoderTexte() {
    QFETCH(QByteArray, octets);
    QFETCH(QByteArray, charset);
    QFETCH(QString, texte);
    QCOMPARE(DecoderTexte(octets, charset), texte);
  }

  // Address headers holding more colons than any real mail are flattened (same length), every
  // other header and every reasonable group left as it is.
  void bornerEntetes_data() {
    // `changes` is the number of headers expected to be flattened, not the number of colons.
    QTest::addColumn<QByteArray>("mime");
    QTest::addColumn<int>("changes");
    // One colon more than the limit, the shortest value that must be flattened. Each "a:" opens a
    // group inside the one before.
    const QByteArray groupes = QByteArray("a:").repeated(kDeuxPointsAdressesMax + 1) + "x@y.fr";
    QTest::newRow("groupes ordinaires")
        << crlf("From: a@b.fr\nTo: Equipe: c@d.fr, e@f.fr;, undisclosed-recipients:;\n\nx\n") << 0;
    // The same value as in the flattened rows, but a subject is not parsed as addresses.
    QTest::newRow("sujet aux deux-points") << crlf("Subject: " + groupes + "\n\nx\n") << 0;
    QTest::newRow("To imbriqué") << crlf("From: a@b.fr\nTo: " + groupes + "\n\nx\n") << 1;
    // The 60 colons of the first line and the 60 of its continuation are counted together, as one
    // header.
    QTest::newRow("Cc plié sur des lignes") << crlf("Cc: " + QByteArray("g:").repeated(60) + "\n " +
                                                    QByteArray("g:").repeated(60) + "\n\nx\n")
                                            << 1;
    // The header name is recognised in lower case and with blanks before its colon.
    QTest::newRow("blancs avant les deux-points") << crlf("cc  : " + groupes + "\n\nx\n") << 1;
    // A body's text is never a header, whatever it looks like.
    QTest::newRow("corps de texte")
        << crlf("From: a@b.fr\nSubject: journal\n\nTo: " + groupes + "\n 10:30:00\n") << 0;
    // Inside multipart/digest a part without a type is itself a mail. The empty line after "--f"
    // ends the part's own headers, so this To is a header of the inner mail and not body text.
    QTest::newRow("partie d'un condensé (sans type)")
        << crlf("From: a@b.fr\nContent-Type: multipart/digest; boundary=f\n\n--f\n\nTo: " +
                groupes + "\n\nx\n--f--\n")
        << 1;
    QTest::newRow("mail transféré")
        << crlf(
               "From: a@b.fr\nContent-Type: multipart/mixed; boundary=f\n\n--f\n"
               "Content-Type: message/rfc822\n\nReply-To: " +
               groupes + "\n\nx\n--f--\n")
        << 1;
  }
  // n starts at -1 so that a row expecting 0 also proves that the count was written. The colon
  // check holds exactly at the limit: losing max + 1 colons leaves one fewer than the count minus
  // max.
  void bornerEntetes() {
    QFETCH(QByteArray, mime);
    QFETCH(int, changes);
    int n = -1;
    const QByteArray borne = BornerEntetesAdresses(mime, &n);
    QCOMPARE(n, changes);
    QCOMPARE(borne.size(), mime.size());
    if (changes == 0) QCOMPARE(borne, mime);
    // What is left has nothing to nest.
    if (changes > 0) QVERIFY(borne.count(':') < mime.count(':') - kDeuxPointsAdressesMax);
    // Parsed from the raw bytes, not from `borne`: Analyser itself has to give a message for the
    // overloaded headers too.
    Mail m(mime);
    QVERIFY(m.m);
  }

  // The header block every reader takes of a raw mail: up to the first empty line, the blank
  // lines and byte-order mark before the first header left out (they do not end it).
  void blocEntetes_data() {
    // `bloc` keeps the line ending of the last header but not the empty line that closes the
    // block.
    QTest::addColumn<QByteArray>("mime");
    QTest::addColumn<QByteArray>("bloc");
    QTest::newRow("crlf") << QByteArray("From: a@b.fr\r\nSubject: x\r\n\r\ncorps\r\n")
                          << QByteArray("From: a@b.fr\r\nSubject: x\r\n");
    // Only the first empty line counts; the one between "corps" and "suite" belongs to the body.
    QTest::newRow("lf") << QByteArray("From: a@b.fr\nSubject: x\n\ncorps\n\nsuite\n")
                        << QByteArray("From: a@b.fr\nSubject: x\n");
    // With no empty line at all, the whole mail is headers.
    QTest::newRow("sans corps") << QByteArray("From: a@b.fr\r\nSubject: x\r\n")
                                << QByteArray("From: a@b.fr\r\nSubject: x\r\n");
    QTest::newRow("lignes vides avant")
        << QByteArray("\r\n\r\nFrom: a@b.fr\r\n\r\ncorps") << QByteArray("From: a@b.fr\r\n");
    // The mark and the line break after it both go; otherwise that break would pass for the end of
    // an empty block.
    QTest::newRow("marque d'ordre")
        << QByteArray("\xEF\xBB\xBF\nFrom: a@b.fr\n\ncorps") << QByteArray("From: a@b.fr\n");
    QTest::newRow("vide") << QByteArray() << QByteArray();
  }
  void blocEntetes() {
    QFETCH(QByteArray, mime);
    QFETCH(QByteArray, bloc);
    QCOMPARE(BlocEntetes(mime), bloc);
  }

  void expediteur_data() {
    QTest::addColumn<QByteArray>("valeur");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("adresse");
    QTest::newRow("nom et adresse")
        << QByteArray("Jean Dupont <jean@exemple.fr>") << QStringLiteral("Jean Dupont")
        << QStringLiteral("jean@exemple.fr");
    // An empty address does not discard the name beside it.
    QTest::newRow("adresse vide") << QByteArray("MAILER DAEMON <>")
                                  << QStringLiteral("MAILER DAEMON") << QString();
    // The comma is inside quotes, so it does not separate two senders, and the quotes do not stay
    // in the name.
    QTest::newRow("nom entre guillemets")
        << QByteArray("\"Dupont, Jean\" <j@exemple.fr>") << QStringLiteral("Dupont, Jean")
        << QStringLiteral("j@exemple.fr");
    QTest::newRow("mot codé") << QByteArray("=?utf-8?Q?Ren=C3=A9e?= <r@exemple.fr>")
                              << QStringLiteral(u"Renée") << QStringLiteral("r@exemple.fr");
    // The older form, where the name follows the address as a comment in parentheses.
    QTest::newRow("nom en commentaire")
        << QByteArray("j@exemple.fr (Jean Dupont)") << QStringLiteral("Jean Dupont")
        << QStringLiteral("j@exemple.fr");
    // The first member of the group gives the address. The group's own name is not passed off as
    // the sender's.
    QTest::newRow("groupe") << QByteArray("Equipe: a@exemple.fr, b@exemple.fr;") << QString()
                            << QStringLiteral("a@exemple.fr");
    QTest::newRow("rien") << QByteArray("<>") << QString() << QString();
  }
  void expediteur() {
    QFETCH(QByteArray, valeur);
    QFETCH(QString, nom);
    QFETCH(QString, adresse);
    const Expediteur e = AnalyserExpediteur(valeur);
    // A null and an empty QString compare equal, so the rows written with QString() accept either.
    QCOMPARE(e.nom, nom);
    QCOMPARE(e.adresse, adresse);
    // The same From read in a whole mail.
    Mail m(crlf("From: " + valeur + "\nSubject: x\n\ncorps\n"));
    // On a null message QVERIFY leaves the test here, before ExpediteurMail is given the pointer.
    QVERIFY(m.m);
    QCOMPARE(ExpediteurMail(m.m).nom, nom);
    QCOMPARE(ExpediteurMail(m.m).adresse, adresse);
  }

  // `entetes` may hold more than the subject: some rows add a Content-Type, which decides how raw
  // 8-bit bytes are read.
  void sujet_data() {
    QTest::addColumn<QByteArray>("entetes");
    QTest::addColumn<QString>("sujet");
    QTest::newRow("mot codé Q") << QByteArray("Subject: =?iso-8859-1?Q?R=E9ponse?= du jury\n")
                                << QStringLiteral(u"Réponse du jury");
    // Blanks between two neighbouring encoded words only separate them and are dropped, a folded
    // line included.
    QTest::newRow("blancs entre deux mots codés")
        << QByteArray("Subject: =?utf-8?Q?a?= \n =?utf-8?Q?b?=\n") << QStringLiteral("ab");
    // "UsM=" decodes to 52 C3 and the next word starts with A9: the two halves of "é" lie in
    // different words. The bytes must be joined across the padding before the charset is applied,
    // or each half would be unreadable.
    QTest::newRow("caractère coupé, mots complétés")
        << QByteArray("Subject: =?UTF-8?B?UsM=?=\n =?UTF-8?B?qXVuaW9u?=\n")
        << QStringLiteral(u"Réunion");
    // The charset changes from one word to the next, so the bytes may not be joined here: C3 A9 is
    // UTF-8, E8 is Latin-1.
    QTest::newRow("deux jeux") << QByteArray("Subject: =?utf-8?B?w6k=?= =?iso-8859-1?Q?=E8?=\n")
                               << QStringLiteral(u"éè");
    // Unlike blanks between encoded words, those in or beside raw text are kept, all three after
    // "Re:" included.
    QTest::newRow("texte brut gardé") << QByteArray("Subject: Re:   =?utf-8?Q?caf=C3=A9?= noir\n")
                                      << QStringLiteral(u"Re:   café noir");
    // The markers alone do not make an encoded word; the text stays as written.
    QTest::newRow("faux mot codé")
        << QByteArray("Subject: 1 =? 2 ?= 3\n") << QStringLiteral("1 =? 2 ?= 3");
    // 160,000 words of an unknown encoding before one end: each told apart by its encoding,
    // not by copying the rest of the subject (1 MB: 2.8 s, and four times longer for twice
    // the size, before).
    QTest::newRow("mots d'un codage inconnu par milliers")
        << QByteArray("Subject: " + QByteArray("=?x?z? ").repeated(160000) + "?=\n")
        << QString::fromLatin1(QByteArray("=?x?z? ").repeated(160000) + "?=");
    // Raw 8-bit bytes in the charset of the mail's text.
    QTest::newRow("8 bits du jeu du texte")
        << QByteArray("Subject: \xc4\xe3\xba\xc3\nContent-Type: text/plain; charset=gb2312\n")
        << QStringLiteral(u"你好");
    // UTF-8 is declared but 0xE9 followed by "d" is not valid in it, so the byte is read as
    // Windows-1252. The literal is split because "d" is a hex digit and would extend the escape.
    QTest::newRow("8 bits Windows-1252") << QByteArray(
                                                "Subject: Cr\xe9"
                                                "dit\nContent-Type: text/plain; charset=utf-8\n")
                                         << QStringLiteral(u"Crédit");
  }
  void sujet() {
    QFETCH(QByteArray, entetes);
    QFETCH(QString, sujet);
    Mail m(crlf("From: a@exemple.fr\n" + entetes + "\ncorps\n"));
    QVERIFY(m.m);
    QCOMPARE(SujetMail(m.m), sujet);
  }

  void date_data() {
    QTest::addColumn<QByteArray>("entetes");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("texte");
    // QTimeZone takes the offset in seconds: 3600 is +0100.
    const QDateTime neufHeures(QDate(2026, 3, 16), QTime(9, 0), QTimeZone(3600));
    const QDateTime recue(QDate(2026, 3, 16), QTime(7, 45, 12), QTimeZone(3600));
    // Each server adds its Received line above the others, so the first one is the latest, here
    // 07:45:12 and not 07:40:00.
    const QByteArray recu =
        "Received: from a by b; Mon, 16 Mar 2026 07:45:12 +0100\n"
        "Received: from c by a; Mon, 16 Mar 2026 07:40:00 +0100\n";
    QTest::newRow("Date") << QByteArray("Date: Mon, 16 Mar 2026 09:00:00 +0100\n") << neufHeures
                          << QStringLiteral("Mon, 16 Mar 2026 09:00:00 +0100");
    QTest::newRow("Received du haut")
        << recu << recue << QStringLiteral("Mon, 16 Mar 2026 07:45:12 +0100");
    // When Received replaces an unreadable Date, the text returned is that of the Received line as
    // well, so date and text agree.
    QTest::newRow("Date illisible, Received") << QByteArray("Date: bientôt\n") + recu << recue
                                              << QStringLiteral("Mon, 16 Mar 2026 07:45:12 +0100");
    QTest::newRow("deux Date : la première")
        << QByteArray(
               "Date: Mon, 16 Mar 2026 09:00:00 +0100\nDate: Tue, 17 Mar 2026 09:00:00 "
               "+0100\n")
        << neufHeures << QStringLiteral("Mon, 16 Mar 2026 09:00:00 +0100");
    QTest::newRow("aucune") << QByteArray() << QDateTime() << QString();
    // With nothing to fall back on, the date is invalid but the text still hands back what the
    // header said.
    QTest::newRow("Date illisible seule")
        << QByteArray("Date: bientôt\n") << QDateTime() << QStringLiteral(u"bientôt");
  }
  void date() {
    QFETCH(QByteArray, entetes);
    QFETCH(QDateTime, date);
    QFETCH(QString, texte);
    Mail m(crlf("From: a@exemple.fr\n" + entetes + "Subject: x\n\ncorps\n"));
    QVERIFY(m.m);
    QString lu;
    const QDateTime d = DateMail(m.m, &lu);
    QCOMPARE(d.isValid(), date.isValid());
    // Compared as instants in UTC, so the time zone DateMail chooses to express the date in does
    // not matter. Rows without a date stop at the validity check.
    if (date.isValid()) QCOMPARE(d.toUTC(), date.toUTC());
    QCOMPARE(lu, texte);
  }

  // Which parts are the bodies, which the attachments.
  void parcourir_data() {
    // `pieces` lists the attachment names in order, `lies` counts the parts kept apart because the
    // HTML shows them.
    QTest::addColumn<QByteArray>("parties");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<int>("lies");
    // The reference is percent-encoded and capitalised, while the image's Content-ID is
    // logo@societe. The two match only once "%40" is decoded to "@" and case is ignored.
    const QByteArray html = "--f\nContent-Type: text/html\n\n<img src=\"cid:Logo%40Societe\">\n";
    // Stops inside the part's headers: each row adds its own disposition, the empty line and the
    // content.
    const QByteArray image =
        "--f\nContent-Type: image/png; name=logo.png\nContent-ID: "
        "<logo@societe>\n";
    QTest::newRow("image montrée par l'HTML")
        << html + image + "Content-Disposition: inline\n\nPNG\n"
        << QString() << QStringList() << 1;
    // An explicit "attachment" outweighs the reference in the HTML: the image stays in the list of
    // attachments.
    QTest::newRow("image jointe qu'il montre aussi")
        << html + image + "Content-Disposition: attachment\n\nPNG\n"
        << QString() << QStringList{QStringLiteral("logo.png")} << 0;
    // Being marked inline is not enough to be hidden: no body refers to this image, so it must be
    // listed or the reader would never learn of it.
    QTest::newRow("image en ligne qu'il ne montre pas")
        << QByteArray("--f\nContent-Type: text/html\n\n<p>x</p>\n") + image +
               "Content-Disposition: inline\n\nPNG\n"
        << QString() << QStringList{QStringLiteral("logo.png")} << 0;
    // The missing name is made up, with an extension taken from the type: application/pdf gives
    // ".pdf".
    QTest::newRow("pièce sans nom")
        << QByteArray(
               "--f\nContent-Type: text/plain\n\nvoir\n--f\nContent-Type: "
               "application/pdf\nContent-Disposition: attachment\n\n%PDF\n")
        << QStringLiteral("voir") << QStringList{QStringLiteral("Pièce jointe.pdf")} << 0;
    // A delivery report is left out of the attachments even when it has a name and is marked as
    // one.
    QTest::newRow("rapport nommé")
        << QByteArray(
               "--f\nContent-Type: text/plain\n\nechec\n--f\nContent-Type: "
               "message/delivery-status; name=dsn.txt\nContent-Disposition: attachment; "
               "filename=dsn.txt\n\nAction: failed\n")
        << QStringLiteral("echec") << QStringList() << 0;
    // A name alone does not make a text an attachment: the first text is the body all the same,
    // and the next becomes a piece since the body is already found.
    QTest::newRow("corps nommé, second texte joint")
        << QByteArray(
               "--f\nContent-Type: text/plain; name=a.txt\n\npremier\n--f\nContent-Type: "
               "text/plain; name=b.txt\n\nsecond\n")
        << QStringLiteral("premier") << QStringList{QStringLiteral("b.txt")} << 0;
    // The only text of the mail, yet marked as attached: it must not be promoted to body.
    QTest::newRow("texte joint seul")
        << QByteArray(
               "--f\nContent-Type: text/plain\nContent-Disposition: attachment; "
               "filename=notes.txt\n\nnotes\n")
        << QString() << QStringList{QStringLiteral("notes.txt")} << 0;
    // The name comes from the mail and could point outside the folder it is saved in. The path
    // "../../" is removed, as are ":" and "?", which Windows refuses in file names.
    QTest::newRow("mail transféré au nom de chemin")
        << QByteArray(
               "--f\nContent-Type: message/rfc822; name=\"../../Re: offre?.eml\"\n\n"
               "Subject: y\n\nz\n")
        << QString() << QStringList{QStringLiteral("Re offre.eml")} << 0;
  }
  void parcourir() {
    QFETCH(QByteArray, parties);
    QFETCH(QString, texte);
    QFETCH(QStringList, pieces);
    QFETCH(int, lies);
    Mail m(crlf("From: a@exemple.fr\nContent-Type: multipart/mixed; boundary=f\n\n" + parties +
                "--f--\n"));
    QVERIFY(m.m);
    const Structure s = Parcourir(m.m);
    // s.texte is null when the mail has no plain text body, as in the rows with HTML alone. The
    // trim removes the line ending that the part's content keeps.
    QCOMPARE(s.texte ? TexteDePartie(s.texte).trimmed() : QString(), texte);
    QStringList noms;
    for (const Piece &p : s.pieces) noms << p.nom;
    QCOMPARE(noms, pieces);
    QCOMPARE(int(s.lies.size()), lies);
  }

  void htmlVersTexte_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("texte");
    QTest::newRow("paragraphes") << QStringLiteral("<p>Bonjour,</p>\n<p>Merci.</p>")
                                 << QStringLiteral("Bonjour,\r\nMerci.");
    // Each <br> counts: two in a row leave one empty line between "b" and "c".
    QTest::newRow("sauts de ligne")
        << QStringLiteral("a<br>b<BR/><br>c") << QStringLiteral("a\r\nb\r\n\r\nc");
    // The <br> and the end of its <div> make one break together; counting both would show two
    // empty lines instead of one.
    QTest::newRow("ligne vide de Gmail")
        << QStringLiteral("<div>a</div><div><br></div><div>b</div>")
        << QStringLiteral("a\r\n\r\nb");
    // The second <li> is never closed: the next one has to start the new line by itself.
    QTest::newRow("listes") << QStringLiteral("<ul><li>un</li><li>deux<li>trois</ul>fin")
                            << QStringLiteral("un\r\ndeux\r\ntrois\r\nfin");
    QTest::newRow("tableau") << QStringLiteral("<table><tr><td>a</td><td>b</td></tr></table>")
                             << QStringLiteral("a\r\nb");
    // A block breaks the line both where it opens and where it closes, so "c" does not run on
    // after "b".
    QTest::newRow("blocs imbriqués")
        << QStringLiteral("<div>a<div>b</div>c</div>") << QStringLiteral("a\r\nb\r\nc");
    // Runs of blanks fold into one even across the <b> tag, and those at both ends are dropped.
    QTest::newRow("blancs") << QStringLiteral("  un \n\t deux  <b> trois</b> ")
                            << QStringLiteral("un deux trois");
    // Blanks inside <pre> are kept as typed and its line breaks become "\r\n". Its end breaks the
    // line too, before "d".
    QTest::newRow("pre") << QStringLiteral("<pre>a  b\n  c</pre>d")
                         << QStringLiteral("a  b\r\n  c\r\nd");
    QTest::newRow("entités") << QStringLiteral("&eacute;&amp;&lt;&#233;&#xE9;&euro;&apos;")
                             << QStringLiteral(u"é&<éé€'");
    // 146 is 0x92, a control in Unicode, but is taken by its Windows-1252 meaning. Zero and
    // 0x110000, one past the last code point, become U+FFFD. An unknown name, or "&amp" without
    // its semicolon, stays as text.
    QTest::newRow("entités à la façon des navigateurs")
        << QStringLiteral("&#146;&#0;&#x110000;&bogus;&amp x")
        << QStringLiteral(u"’\uFFFD\uFFFD&bogus;&amp x");
    QTest::newRow("insécable") << QStringLiteral("a&nbsp;&nbsp;b") << QStringLiteral("a  b");
    // The "<p>" in the script's string must not be read as a tag, and upper-case tags hide their
    // content too.
    QTest::newRow("invisibles")
        << QStringLiteral(
               "<HEAD><TITLE>Titre</TITLE><style>p{color:red}</style></HEAD>"
               "<script type=\"x\">alert('<p>')</script>texte<SCRIPT>x</SCRIPT>")
        << QStringLiteral("texte");
    // An unclosed script hides everything to the end, for its code must not show as text.
    QTest::newRow("script non fermé") << QStringLiteral("a<script>b") << QStringLiteral("a");
    // An unclosed head, on the contrary, must not swallow the page: only its own tags go.
    QTest::newRow("tête non fermée")
        << QStringLiteral("<head><meta x=1><p>corps</p>") << QStringLiteral("corps");
    // "<header>" begins with the same letters as "<head>", and taking one for the other would lose
    // the title.
    QTest::newRow("tête non fermée, en-tête de page")
        << QStringLiteral("<head><meta x=1><body><header><h1>Offre</h1></header><p>corps</p>")
        << QStringLiteral("Offre\r\ncorps");
    // The comment ends at "-->", not at the first ">", so the tags and text inside it go with it.
    // The "d" meant for one program goes the same way.
    QTest::newRow("commentaires")
        << QStringLiteral("a<!-- <p>b</p> -->c<!--[if mso]>d<![endif]-->e<!DOCTYPE html>f")
        << QStringLiteral("acef");
    // The image gives no text but still keeps the blanks on its two sides apart, where a <b> lets
    // them merge.
    QTest::newRow("image") << QStringLiteral("<p>Avant <img src=\"cid:logo\"> après</p>")
                           << QStringLiteral(u"Avant  après");
    // A "<" followed by a blank or by ">" opens no tag and stays as text.
    QTest::newRow("chevron de texte")
        << QStringLiteral("a < b et c<>d") << QStringLiteral("a < b et c<>d");
    QTest::newRow("fermetures vides") << QStringLiteral("G</>U</ x>I") << QStringLiteral("GUI");
    // A ">" inside an attribute value does not end the tag, with either kind of quote.
    QTest::newRow("chevron entre guillemets")
        << QStringLiteral("<a title=\"a > b\" href='x>y'>lien</a>") << QStringLiteral("lien");
    // A tag cut off at the end of the text is dropped rather than shown.
    QTest::newRow("balise non fermée")
        << QStringLiteral("texte<div class=\"x") << QStringLiteral("texte");
    // Unclosed heads and titles by the hundred thousand: each is looked for its end once at
    // most (else the reading held the program for minutes).
    QTest::newRow("têtes et titres non fermés par milliers")
        << QStringLiteral("<head><title>").repeated(100000) + QStringLiteral("fin")
        << QStringLiteral("fin");
  }
  void htmlVersTexte() {
    QFETCH(QString, html);
    QFETCH(QString, texte);
    QCOMPARE(HtmlVersTexte(html), texte);
  }

  // The folder's list sorts by the date each mail's headers give, its top Received when it has
  // no Date.
  void mailsDossier() {
    const QString dossier = m_env->nouveauDossier(QStringLiteral("boite"));
    // The file closes as `f` leaves the lambda, so its content is on disk before the folder is
    // listed. A failed QVERIFY in here leaves only the lambda, not the test.
    const auto ecrire = [&](const QString &nom, const QByteArray &entetes) {
      QFile f(dossier + QLatin1Char('/') + nom);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(crlf("From: a@exemple.fr\n" + entetes + "Subject: x\n\ncorps\n"));
    };
    ecrire(QStringLiteral("a.eml"), "Date: Mon, 16 Mar 2026 09:00:00 +0100\n");
    // Both Received lines are later than the Date of a.eml, so the order alone cannot tell which
    // was read. The comparison of `recu` with 17 March 07:00 does.
    ecrire(QStringLiteral("b.eml"),
           "Received: from x by y; Tue, 17 Mar 2026 07:00:00 +0100\n"
           "Received: from z by x; Mon, 16 Mar 2026 23:00:00 +0100\n");
    // No Date and no Received: this mail must still be listed.
    ecrire(QStringLiteral("c.eml"), QByteArray());
    // Saved with blank lines before its first header: its Date still reads.
    QFile d(dossier + QStringLiteral("/d.eml"));
    QVERIFY(d.open(QIODevice::WriteOnly));
    d.write(crlf("\n\nFrom: a@exemple.fr\nDate: Sun, 15 Mar 2026 09:00:00 +0100\n\ncorps\n"));
    // Unlike the files written by the lambda, `d` lives until the end of the test; without this
    // close its content could still be in the buffer when the folder is read.
    d.close();
    const QList<Outlook::EnTeteMail> mails = Outlook::MailsDossier(dossier);
    // Latest first: b (17 March), a (16 March), d (15 March), then c, which has no date and comes
    // last.
    QCOMPARE(mails.size(), 4);
    QVERIFY(mails.at(0).chemin.endsWith(QLatin1String("b.eml")));
    QCOMPARE(mails.at(0).recu, QDateTime(QDate(2026, 3, 17), QTime(7, 0), QTimeZone(3600)));
    QVERIFY(mails.at(1).chemin.endsWith(QLatin1String("a.eml")));
    QVERIFY(mails.at(2).chemin.endsWith(QLatin1String("d.eml")));
    QCOMPARE(mails.at(2).recu, QDateTime(QDate(2026, 3, 15), QTime(9, 0), QTimeZone(3600)));
    QVERIFY(!mails.at(3).recu.isValid());
  }
};

QTEST_MAIN(TstLectureMail)
#include "tst_lecturemail.moc"
