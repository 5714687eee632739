// The e-mail object of received mail on real-world oddities: encoded words, a mail without a
// Date header, raw Latin-1 without a declared charset, attachment names holding paths and
// "..", an inline image that is no attachment; its key stays the same for the same mail
// whatever its line ends; attachments are only ever written inside their folder.
#include <QtTest>

#include "mail/relevemail.h"
#include "mailfolder/lecturemailmime.h"
#include "support/environnement.h"

using Releve::Email;

namespace {

QByteArray lire(const QString &nom) {
  QFile f(Support::fixture(QStringLiteral("email/") + nom));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TstReleveMail : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanup() { m_env.reset(); }

  void motsCodes() {
    Email e;
    QVERIFY(e.ChargerMime(lire(QStringLiteral("encodage.eml"))));
    QCOMPARE(e.Sujet(), QStringLiteral(u"Proposition été 2026 [Devis] – suite"));
    QCOMPARE(e.NomExpediteur(), QStringLiteral(u"Marie Dupré"));
    QCOMPARE(e.AdresseExpediteur(), QStringLiteral("marie.dupont@exemple-rh.fr"));
    QCOMPARE(e.Destinataires(), (QStringList{QStringLiteral("paul.martin@cabinet.test"),
                                             QStringLiteral("contact@cabinet.test")}));
    QCOMPARE(e.Copies(), QStringList{QStringLiteral("elodie@cabinet.test")});
    QCOMPARE(e.TexteDate(), QStringLiteral("Mon, 16 Mar 2026 09:00:00 +0100"));
    QCOMPARE(e.DateLocale(), QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    QVERIFY(e.ATexte());
    QVERIFY(e.Texte().contains(QStringLiteral(u"proposition pour l'été : début des travaux")));
    QVERIFY(e.AHtml());
    // The HTML as text: no title, style or script; paragraphs as lines, entities decoded.
    const QString texte = Releve::HtmlVersTexte(e.Html());
    QVERIFY2(texte.startsWith(QStringLiteral("Bonjour Paul,\r\n")), qPrintable(texte));
    QVERIFY(texte.contains(QStringLiteral(u"pour l'été : début")));
    QVERIFY(texte.contains(QStringLiteral("Cordialement,\r\nMarie")));
    for (const char *absent : {"Titre", "color", "alert"})
      QVERIFY2(!texte.contains(QLatin1String(absent)), absent);
    // A picture leaves nothing in the text.
    QCOMPARE(Releve::HtmlVersTexte(QStringLiteral("<p>Avant <img src=\"cid:logo\"> après</p>")),
             QStringLiteral(u"Avant  après"));
    QCOMPARE(e.NbPiecesJointes(), 0);
    QVERIFY(e.Entetes().startsWith(QStringLiteral("Return-Path:")));
    QVERIFY(!e.Entetes().contains(QStringLiteral("frontiere-1\r\nContent-Type: text/plain")));
  }

  // The header block shown on the unpacked page: markup escaped, lines kept.
  void entetesEnHtml_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("html");
    QTest::newRow("adresse") << QStringLiteral("De : Marie <marie@exemple.fr>")
                             << QStringLiteral("De : Marie &lt;marie@exemple.fr&gt;");
    QTest::newRow("lignes") << QStringLiteral("Objet : a & b\r\nA : \"Paul\" <p@x.fr>\n")
                            << QStringLiteral("Objet : a &amp; b<br>\nA : &quot;Paul&quot; "
                                              "&lt;p@x.fr&gt;<br>\n");
    QTest::newRow("script") << QStringLiteral("<script>alert(1)</script>")
                            << QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;");
    QTest::newRow("blancs") << QStringLiteral("a    b") << QStringLiteral("a&nbsp; &nbsp; b");
    QTest::newRow("vide") << QString() << QString();
  }
  void entetesEnHtml() {
    QFETCH(QString, texte);
    QFETCH(QString, html);
    QCOMPARE(Releve::EntetesEnHtml(texte), html);
  }

  // Without a Date header the receiving server's date stands in.
  void sansDate() {
    Email e;
    QVERIFY(e.ChargerMime(lire(QStringLiteral("sansdate.eml"))));
    QCOMPARE(e.TexteDate(), QStringLiteral("Mon, 16 Mar 2026 07:45:12 +0100"));
    QCOMPARE(e.DateLocale(), QDateTime(QDate(2026, 3, 16), QTime(7, 45, 12)));
    QVERIFY(e.Texte().contains(QStringLiteral("12 commandes")));
    // Neither Date nor Received: no date at all.
    Email nue;
    QVERIFY(nue.ChargerMime("From: a@b.test\r\nSubject: x\r\n\r\ncorps\r\n"));
    QVERIFY(nue.TexteDate().isEmpty());
    QVERIFY(!nue.DateLocale().isValid());
  }

  void latin1Brut() {
    Email e;
    QVERIFY(e.ChargerMime(lire(QStringLiteral("latin1brut.eml"))));
    QCOMPARE(e.Sujet(), QStringLiteral(u"Réponse à votre demande de catalogue"));
    QCOMPARE(e.NomExpediteur(), QStringLiteral(u"Société Générale d'Équipement"));
    QVERIFY(e.Texte().contains(QStringLiteral(u"tarifs négociés pour l'année")));
    QVERIFY(e.Texte().contains(QStringLiteral(u"Hélène Lefèvre")));
    QVERIFY(e.MimeTexte().contains(QStringLiteral(u"Hélène")));
    QCOMPARE(e.MimeTexte().size(), e.TailleMime());
  }

  void piecesJointes() {
    Email e;
    QVERIFY(e.ChargerMime(lire(QStringLiteral("piecesjointes.eml"))));
    QCOMPARE(e.Sujet(), QStringLiteral(u"Candidature spontanée"));
    // The inline logo shown by the HTML body is not an attachment.
    QCOMPARE(e.NbPiecesJointes(), 3);
    QCOMPARE(e.NomPieceJointe(0), QStringLiteral("../../CV Jean Martin.pdf"));
    QCOMPARE(e.NomPieceJointe(1), QStringLiteral("C:\\docs\\lettre [motivation].doc"));
    QCOMPARE(e.NomPieceJointe(2), QStringLiteral(".."));
    QCOMPARE(e.TaillePieceJointe(1), qint64(20));
    QVERIFY(!e.ATexte());
    QVERIFY(e.AHtml());

    const QString dossier = m_env->nouveauDossier(QStringLiteral("S12"));
    QVERIFY(e.EnregistrerPiecesJointes(dossier));
    QStringList ecrits = QDir(dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(ecrits, (QStringList{QStringLiteral("CV Jean Martin.pdf"),
                                  QStringLiteral("Cdocslettre motivation].doc"),
                                  QStringLiteral("fichier")}));
    // Nothing was written above the folder.
    QCOMPARE(QDir(m_env->racine()).entryList(QDir::Files), QStringList());
    QFile cv(dossier + QStringLiteral("/CV Jean Martin.pdf"));
    QVERIFY(cv.open(QIODevice::ReadOnly));
    QVERIFY(cv.readAll().startsWith("%PDF-1.4"));
  }

  // Dropping the attachments keeps the body; the raw mail is written as received otherwise.
  void enregistrerEml() {
    const QByteArray brut = lire(QStringLiteral("piecesjointes.eml"));
    Email e;
    QVERIFY(e.ChargerMime(brut));
    const QString tel = m_env->nouveauDossier(QStringLiteral("eml")) + QStringLiteral("/a.eml");
    QVERIFY(e.EnregistrerEml(tel));
    QFile f(tel);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), brut);
    f.close();

    e.SupprimerPiecesJointes();
    QCOMPARE(e.NbPiecesJointes(), 0);
    const QString sans = m_env->nouveauDossier(QStringLiteral("eml")) + QStringLiteral("/b.eml");
    QVERIFY(e.EnregistrerEml(sans));
    Email relu;
    QVERIFY(relu.ChargerFichier(sans));
    QCOMPARE(relu.NbPiecesJointes(), 0);
    QVERIFY(relu.Html().contains(QStringLiteral("lettre de motivation")));
    QCOMPARE(relu.Sujet(), e.Sujet());
    QVERIFY(QFileInfo(sans).size() < brut.size());
  }

  // The key: the same for the same mail (also with other line ends, or fetched as a header
  // alone), another for another mail; hexadecimal.
  void cleGlobale() {
    const QByteArray brut = lire(QStringLiteral("encodage.eml"));
    Email a, b, c, d;
    QVERIFY(a.ChargerMime(brut));
    QByteArray lf = brut;
    lf.replace("\r\n", "\n");
    QVERIFY(b.ChargerMime(lf));
    QVERIFY(c.ChargerMime(LectureMail::BlocEntetes(brut)));
    QVERIFY(d.ChargerMime(lire(QStringLiteral("latin1brut.eml"))));
    QCOMPARE(a.CleGlobale(), b.CleGlobale());
    QCOMPARE(a.CleGlobale(), c.CleGlobale());
    QVERIFY(a.CleGlobale() != d.CleGlobale());
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{40}$"));
    QVERIFY(hex.match(a.CleGlobale()).hasMatch());
    // A header alone is a mail without body.
    QCOMPARE(c.Sujet(), a.Sujet());
    QVERIFY(c.TexteParDefaut().isEmpty());
    // Saved with a blank line before its headers: the key is still that of its headers, so two
    // such mails do not share one.
    Email e, f;
    QVERIFY(e.ChargerMime("\r\n" + brut));
    QVERIFY(f.ChargerMime("\r\n" + lire(QStringLiteral("latin1brut.eml"))));
    QCOMPARE(e.CleGlobale(), a.CleGlobale());
    QCOMPARE(f.CleGlobale(), d.CleGlobale());
    QCOMPARE(e.Entetes(), a.Entetes());
    // The key earlier versions gave them, which the store looks up too: that of an empty block
    // after a blank line, the block with its mark after a byte-order mark; none otherwise.
    QCOMPARE(a.CleAncienne(), QString());
    QCOMPARE(e.CleAncienne(), QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
    QCOMPARE(f.CleAncienne(), e.CleAncienne());
    Email g;
    QVERIFY(g.ChargerMime("\xEF\xBB\xBF" + brut));
    QCOMPARE(g.CleGlobale(), a.CleGlobale());
    QVERIFY(!g.CleAncienne().isEmpty());
    QVERIFY(g.CleAncienne() != a.CleGlobale());
    QVERIFY(g.CleAncienne() != e.CleAncienne());
  }

  // The HTML body unpacked for viewing: the inline logo beside the page, the page pointing
  // at it; the attachments are not written there.
  void deballerHtml() {
    Email e;
    QVERIFY(e.ChargerMime(lire(QStringLiteral("piecesjointes.eml"))));
    const QString dossier = m_env->nouveauDossier(QStringLiteral("tempemail"));
    QVERIFY2(e.DeballerHtml(dossier), qPrintable(e.DerniereErreur()));
    QFile page(dossier + QStringLiteral("/TempEmail.html"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY2(html.contains(QStringLiteral("src=\"images/logo.png\"")), qPrintable(html));
    QVERIFY(!html.contains(QStringLiteral("cid:")));
    QVERIFY(QFileInfo(dossier + QStringLiteral("/images/logo.png")).size() > 8);
    QCOMPARE(QDir(dossier).entryList(QDir::Files), QStringList{QStringLiteral("TempEmail.html")});
    Email texte;
    QVERIFY(texte.ChargerMime(lire(QStringLiteral("sansdate.eml"))));
    QVERIFY(!texte.DeballerHtml(dossier));
  }

  // However the page writes its picture's address (bare, in another case, its angle brackets
  // %-escaped), the page points at the picture written beside it; an address naming no part
  // of the mail is left as it is.
  void deballerHtmlAdresses_data() {
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("nue") << u"cid:logo@cabinet.test"_qs << u"images/logo.png"_qs;
    QTest::newRow("casse") << u"CID:Logo@Cabinet.test"_qs << u"images/logo.png"_qs;
    QTest::newRow("chevrons encodés") << u"cid:%3Clogo@cabinet.test%3E"_qs << u"images/logo.png"_qs;
    QTest::newRow("inconnue") << u"cid:autre@cabinet.test"_qs << u"cid:autre@cabinet.test"_qs;
  }
  void deballerHtmlAdresses() {
    QFETCH(QString, adresse);
    QFETCH(QString, attendu);
    const QByteArray mime =
        "From: a@cabinet.test\r\nSubject: Logo\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/related; boundary=\"b\"\r\n\r\n"
        "--b\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
        "<p><img src=\"" +
        adresse.toUtf8() +
        "\"> <img src=\"cid:logo@cabinet.test\"></p>\r\n"
        "--b\r\nContent-Type: image/png; name=\"logo.png\"\r\n"
        "Content-Disposition: inline; filename=\"logo.png\"\r\n"
        "Content-ID: <logo@cabinet.test>\r\nContent-Transfer-Encoding: base64\r\n\r\n"
        "iVBORw0KGgoAAAANSUhEUg==\r\n--b--\r\n";
    Email e;
    QVERIFY(e.ChargerMime(mime));
    const QString dossier = m_env->nouveauDossier(QStringLiteral("tempemail"));
    QVERIFY2(e.DeballerHtml(dossier), qPrintable(e.DerniereErreur()));
    QFile page(dossier + QStringLiteral("/TempEmail.html"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY2(
        html.contains(u"<p><img src=\""_qs + attendu + u"\"> <img src=\"images/logo.png\"></p>"_qs),
        qPrintable(html));
    QVERIFY(QFileInfo(dossier + QStringLiteral("/images/logo.png")).size() > 8);
  }

  void illisible() {
    Email e;
    QVERIFY(!e.ChargerFichier(QStringLiteral("/nulle/part.eml")));
    QVERIFY(!e.EstCharge());
    QVERIFY(!e.DerniereErreur().isEmpty());
    QVERIFY(e.TexteDate().isEmpty());
    QVERIFY(!e.EnregistrerEml(m_env->racine() + QStringLiteral("/x.eml")));
  }

  void uidlDeLEntete() {
    Email e;
    QVERIFY(e.ChargerMime("X-UIDL: GmailId18e3\r\nFrom: a@b.test\r\n\r\nx\r\n"));
    QCOMPARE(e.Uidl(), QStringLiteral("GmailId18e3"));
    e.FixerUidl(QStringLiteral("autre"));
    QCOMPARE(e.Uidl(), QStringLiteral("autre"));
  }
};

QTEST_MAIN(TstReleveMail)
#include "tst_relevemail.moc"
