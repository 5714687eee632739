// The mail view's plain code on real mails: row markers, the header block of a hostile mail
// (every value escaped, the sender's address visible), attachments saved under cleaned and
// distinct names inside the attachment folder with their size and CV results, blob mode
// listing without writing, the unpacked HTML read in its own charset, the event detail page,
// and "#pj" links: only an attachment of the mail shown opens, never a program.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "bancvuemessagerie.h"
#include "common/chaines.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/remise.h"
#include "imports/candidaturesemail.h"
#include "mail/stockmails.h"
#include "mailbox/vuemessagerie.h"

using namespace VueMessagerie;

class TstVueMessagerie : public QObject {
  Q_OBJECT

 private slots:
  void marqueurs_data() {
    QTest::addColumn<QString>("marqueur");
    QTest::addColumn<bool>("valide");
    QTest::addColumn<qint64>("numero");
    QTest::addColumn<bool>("menu");
    QTest::newRow("clic") << u"57"_qs << true << qint64(57) << false;
    QTest::newRow("clic droit") << u"57contextmenu"_qs << true << qint64(57) << true;
    QTest::newRow("grand") << u"1234567890123"_qs << true << qint64(1234567890123) << false;
    QTest::newRow("arrondi") << u"12.6"_qs << true << qint64(13) << false;
    QTest::newRow("vide") << QString() << false << qint64(0) << false;
    QTest::newRow("lettres") << u"contextmenu"_qs << false << qint64(0) << false;
    QTest::newRow("lien pj") << u"pj%2Ftmp%2Fx"_qs << false << qint64(0) << false;
  }
  void marqueurs() {
    QFETCH(QString, marqueur);
    const MarqueurLigne m = LireMarqueurLigne(marqueur);
    QTEST(m.valide, "valide");
    QTEST(m.numero, "numero");
    QTEST(m.menu, "menu");
  }

  void dossiers() {
    for (int d = 0; d <= 18; ++d)
      QCOMPARE(EstDossierMails(d), d == 1 || d == 3 || d == 5 || d == 12);
    Support::Environnement env;
    // Every file of the view in the private temporary folder.
    for (const QString &c : {FichierPage(), DossierHtml(), DossierPJ()})
      QVERIFY2(c.startsWith(env.dossierTemp() + u'/'), qPrintable(c));
  }

  // The hostile sender, subject and recipients are shown as text; the address keeps its
  // angle brackets as characters; recipients and copies in their order.
  void blocEntete() {
    Releve::Email mail;
    QVERIFY(mail.ChargerMime(BancVueMessagerie::octets(u"vue_html.eml"_qs)));
    const QString bloc = BlocEntete(mail, u"<b>SECTION</b>"_qs);
    const QString attendu =
        u"<div style=\"background: #ffffff;clear: both;padding:5px\"><FONT face=\"Arial\" "
        "size=\"2\"><b>Objet :</b> Offre &lt;b&gt;urgente&lt;/b&gt; &amp; &quot;complète&quot;"
        "<BR><b>De :</b> Jean &lt;b&gt;Dupont&lt;/b&gt; &lt;jean.dupont@exemple.fr&gt;"
        "<BR><b>A :</b> &quot;Paul Martin&quot; &lt;paul@societe.fr&gt; ; &quot;Durand, "
        "Marie&quot; &lt;marie.durand@societe.fr&gt;<BR>"
        "<b>Copie :</B> Service RH &lt;rh@societe.fr&gt;<BR>"
        "<b>SECTION</b></FONT></div><HR>"_qs;
    QCOMPARE(bloc, attendu);

    // Encoded names read in their charset; a sender without name keeps its address once.
    Releve::Email code;
    QVERIFY(
        code.ChargerMime("From: rene@x.fr\r\nTo: =?iso-8859-1?Q?Ren=E9_Dur=E2nd?= "
                         "<rene@x.fr>\r\nSubject: =?iso-8859-1?Q?=E9t=E9?=\r\n\r\nx\r\n"));
    QCOMPARE(BlocEntete(code, QString()),
             u"<div style=\"background: #ffffff;clear: both;padding:5px\"><FONT face=\"Arial\" "
             "size=\"2\"><b>Objet :</b> été<BR><b>De :</b>  &lt;rene@x.fr&gt;<BR><b>A :</b> "
             "René Durând &lt;rene@x.fr&gt;<BR></FONT></div><HR>"_qs);

    // No raw mail (a call, a missing file): empty fields, "De :" followed by " <>".
    Releve::Email vide;
    QCOMPARE(BlocEntete(vide, QString()),
             u"<div style=\"background: #ffffff;clear: both;padding:5px\"><FONT face=\"Arial\" "
             "size=\"2\"><b>Objet :</b> <BR><b>De :</b>  &lt;&gt;<BR><b>A :</b> "
             "</FONT></div><HR>"_qs);
  }

  void adressesCompletes_data() {
    QTest::addColumn<QString>("entete");
    QTest::addColumn<QStringList>("adresses");
    QTest::newRow("virgule dans un nom")
        << u"\"Durand, Marie\" <m@x.fr>, p@x.fr"_qs
        << QStringList{u"\"Durand, Marie\" <m@x.fr>"_qs, u"p@x.fr"_qs};
    QTest::newRow("point-virgule")
        << u"a@x.fr; b@x.fr"_qs << QStringList{u"a@x.fr"_qs, u"b@x.fr"_qs};
    QTest::newRow("vide") << QString() << QStringList();
    QTest::newRow("guillemet protégé") << u"\"Jo \\\"le\\\", chef\" <j@x.fr>"_qs
                                       << QStringList{u"\"Jo \\\"le\\\", chef\" <j@x.fr>"_qs};
  }
  void adressesCompletes() {
    QFETCH(QString, entete);
    QTEST(AdressesCompletes(entete), "adresses");
  }

  // Text mode: a stored "<x>" shows as these characters, a line end becomes a break.
  void pageTexte() {
    const QString page = PageTexte(u"BLOC"_qs, ContenuAffiche(u"a <x> & b\r\nligne 2"_qs));
    QVERIFY(
        page.contains(u"BLOC<font size=2 face='arial' color=#103060>a &lt;x&gt; &amp; "
                      "b<br>ligne 2</font></font></body></html>"_qs));
    QVERIFY(page.contains(u"charset=\"utf-8\""_qs));
    // The CV integration's lines are the program's notes: shown under the attachments, never
    // as part of the sender's text.
    const QString marque = u"Bonjour,\r\nmon CV\r\n"_qs +
                           AssistImport::LigneTraitement(u"Créé"_qs, u"cv.doc"_qs, u"root"_qs);
    QCOMPARE(ContenuAffiche(marque), u"Bonjour,\r\nmon CV"_qs);
    QCOMPARE(LignesIntegration(marque).size(), 2);
    QVERIFY(LignesIntegration(marque).first().startsWith(u"CANDIDATURE TRAITEE -  "_qs));
    QCOMPARE(ContenuAffiche(u"sans marque\r\n"_qs), u"sans marque\r\n"_qs);
  }

  void resultats_data() {
    QTest::addColumn<QString>("contenu");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("attendu");
    const QString l1 = u"CANDIDATURE TRAITEE -  16/03/2026 10:00:00 Créé cv.doc (Paul)"_qs;
    const QString l2 =
        u"CANDIDATURE TRAITEE -  16/03/2026 10:00:01 Ni CV ni Lettre photo.doc (Paul)"_qs;
    const QString vert = u"<font color=\"green\" size=1>"_qs;
    QTest::newRow("une ligne")
        << u"Bonjour\r\n"_qs + l1 + u"\r\n"_qs + l2 + u"\r\n"_qs << u"cv.doc"_qs
        << vert + u"CANDIDATURE TRAITEE -  16/03/2026 10:00:00 Créé  (Paul)"_qs + u"</font>"_qs;
    QTest::newRow("la dernière jamais") << l1 << u"cv.doc"_qs << QString();
    QTest::newRow("sans marque") << u"Bonjour cv.doc\r\nfin\r\n"_qs << u"cv.doc"_qs << QString();
    QTest::newRow("casse du nom") << l1 + u"\r\n"_qs << u"CV.DOC"_qs << QString();
    QTest::newRow("marque en minuscules")
        << u"candidature traitee <b> cv.doc\r\n"_qs << u"cv.doc"_qs
        << vert + u"candidature traitee &lt;b&gt;"_qs + u"</font>"_qs;
  }
  void resultats() {
    QFETCH(QString, contenu);
    QFETCH(QString, nom);
    QTEST(ResultatsFichier(LignesIntegration(contenu), nom), "attendu");
  }

  // File mode: each attachment under its cleaned name inside the attachment folder, the
  // hostile "../../x.txt" too; two attachments of one name kept apart; sizes in Ko; the
  // results of the CV integration under the attachment it names.
  void piecesFichier() {
    BancVueMessagerie banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Releve::Email mail;
    QVERIFY(mail.ChargerMime(BancVueMessagerie::octets(u"vue_html.eml"_qs)));
    ViderDossierPJ();
    const QString contenu =
        u"Bonjour\r\nCANDIDATURE TRAITEE -  16/03/2026 10:00:00 Créé cv Dupont.doc (Paul)\r\n"_qs;
    const SectionPJ s = SectionPiecesFichier(mail, contenu);
    QCOMPARE(s.pieces.size(), 3);
    QCOMPARE(BancVueMessagerie::fichiers(DossierPJ()),
             (QStringList{u"cv Dupont.doc"_qs, u"setup.exe"_qs, u"x.txt"_qs}));
    QVERIFY(!QFileInfo::exists(banc.env->dossierTemp() + u"/x.txt"_qs));
    QVERIFY(!QFileInfo::exists(banc.env->racine() + u"/x.txt"_qs));
    const QString cv = DossierPJ() + u"/cv Dupont.doc"_qs;
    QCOMPARE(QFileInfo(cv).size(), 2500);
    QCOMPARE(s.pieces.at(0).chemin, cv);
    QVERIFY(s.html.startsWith(u"<b>Pièces Jointes :</b><BR><A href='#pj"_qs +
                              TraitementChaines::EncoderURL(cv) + u"'>cv Dupont.doc</a>"_qs));
    QVERIFY(TraitementChaines::EncoderURL(cv).contains(u"cv+Dupont%2Edoc"_qs));
    QVERIFY(
        s.html.contains(u"cv Dupont.doc</a><font size=1> 2 Ko</font>&nbsp;<font "
                        "color=\"green\" size=1>CANDIDATURE TRAITEE -  16/03/2026 10:00:00 "
                        "Créé  (Paul)</font><BR>"_qs));
    QVERIFY(s.html.contains(u"'>x.txt</a><font size=1> 0 Ko</font>&nbsp;<BR>"_qs));
    QCOMPARE(s.html.count(u"green"_qs), 1);

    // One attachment: the label without a break; a name already used gets its number.
    QByteArray deux = BancVueMessagerie::octets(u"vue_html.eml"_qs);
    deux.replace("filename=\"setup.exe\"", "filename=\"cv Dupont.doc\"");
    QVERIFY(mail.ChargerMime(deux));
    ViderDossierPJ();
    const SectionPJ s2 = SectionPiecesFichier(mail, QString());
    QCOMPARE(s2.pieces.at(1).nom, u"cv Dupont(1).doc"_qs);
    QCOMPARE(s2.pieces.at(1).chemin, DossierPJ() + u"/cv Dupont(1).doc"_qs);
    QCOMPARE(QFileInfo(s2.pieces.at(1).chemin).size(), 208);
    QCOMPARE(QFileInfo(DossierPJ() + u"/cv Dupont.doc"_qs).size(), 2500);

    QByteArray une =
        "From: a@x.fr\r\nTo: b@x.fr\r\nSubject: s\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
        "Content-Type: text/plain\r\n\r\ncorps\r\n--b\r\n"
        "Content-Type: application/octet-stream\r\nContent-Disposition: "
        "attachment; filename=\"a.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
        QByteArray(999, 'z').toBase64() + "\r\n--b--\r\n";
    QVERIFY(mail.ChargerMime(une));
    const SectionPJ s3 = SectionPiecesFichier(mail, QString());
    QVERIFY2(s3.html.startsWith(u"<b>Pièce Jointe :</b><A href='#pj"_qs), qPrintable(s3.html));
    QVERIFY(s3.html.endsWith(u"'>a.pdf</a><font size=1> 0 Ko</font>&nbsp;<BR>"_qs));

    // A mail without attachments: an empty section.
    Releve::Email sans;
    QVERIFY(sans.ChargerMime(BancVueMessagerie::octets(u"vue_latin1.eml"_qs)));
    QVERIFY(SectionPiecesFichier(sans, contenu).html.isEmpty());
  }

  // The raw mail is read from its file, or in blob mode from its PjMails row; a missing one
  // leaves an empty mail.
  void chargerEmail_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("blob");
    QTest::newRow("sqlite fichiers") << Support::Moteur::SQLite << false;
    QTest::newRow("mariadb fichiers") << Support::Moteur::MariaDB << false;
    QTest::newRow("mariadb blob") << Support::Moteur::MariaDB << true;
  }
  void chargerEmail() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, blob);
    BancVueMessagerie banc(moteur, blob);
    QVERIFY2(banc.ouvert(), banc.erreur());
    QCOMPARE(ModFicODBC::EstModeMySQL(), blob);
    const qint64 num = BancVueMessagerie::stocker(u"vue_html.eml"_qs);
    QVERIFY(num > 0);
    const LigneMail l = LireMail(num);
    QVERIFY(l.trouvee);
    QCOMPARE(l.emailExpediteur, u"jean.dupont@exemple.fr"_qs);
    QVERIFY(!LireMail(num + 100).trouvee);

    Releve::Email mail;
    QString fichier;
    QVERIFY(ChargerEmail(mail, num, l.source, &fichier));
    // Blob mode keeps the attachments as rows of their own, the raw mail without them.
    QCOMPARE(mail.NbPiecesJointes(), blob ? 0 : 3);
    QVERIFY(mail.AHtml());
    if (!blob) QCOMPARE(fichier, PiecesJointes::FichierEMail(num));

    // Mail 0, a number without raw mail, an empty source in blob mode.
    QVERIFY(!ChargerEmail(mail, 0, l.source));
    QVERIFY(mail.EstCharge());  // nothing changed
    QVERIFY(!ChargerEmail(mail, num + 100, l.source));
    QVERIFY(!mail.EstCharge());
    if (blob) QVERIFY(!ChargerEmail(mail, num, QString()));

    // Blob mode: the section lists the PjMails rows but the raw mail's own, a forwarded mail
    // included, and writes nothing.
    if (blob) {
      BancVueMessagerie::pjMail(num, u"transfert.EML"_qs, "x");
      ViderDossierPJ();
      const SectionPJ s = SectionPiecesBlob(num, QString());
      QCOMPARE(s.pieces.size(), 4);
      const QString brut = StockMails::NomPieceBrute(l.source);
      QVERIFY(Sql::valeur(u"SELECT COUNT(*) FROM PjMails WHERE NumMsg = ? AND NomDocument = ?"_qs,
                          {num, brut})
                  .toInt() == 1);
      QVERIFY(s.html.contains(u"'>transfert.EML</a>"_qs));
      for (const PieceMontree &p : s.pieces) {
        QVERIFY(p.nom != brut);
        QVERIFY(s.html.contains(u"<A href='#pj"_qs + QString::number(p.numPj) + u'/' +
                                TraitementChaines::EncoderURL(p.nom) + u"'>"_qs));
      }
      QVERIFY(BancVueMessagerie::fichiers(DossierPJ()).isEmpty());
      QVERIFY(s.html.contains(u"'>cv Dupont.doc</a>&nbsp;<BR>"_qs));
      QVERIFY(SectionPiecesBlob(num + 100, QString()).html.isEmpty());
    }
  }

  // A link opens only an attachment of the mail shown, and never a program.
  void liensPJ_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("blob");
    QTest::newRow("sqlite fichiers") << Support::Moteur::SQLite << false;
    QTest::newRow("mariadb blob") << Support::Moteur::MariaDB << true;
  }
  void liensPJ() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, blob);
    BancVueMessagerie banc(moteur, blob);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur messages;
    Enregistreur xdg(banc.env->nouveauDossier(u"bin"_qs), u"xdg-open"_qs);
    const qint64 num = BancVueMessagerie::stocker(u"vue_html.eml"_qs);
    const qint64 autre = BancVueMessagerie::stocker(u"vue_latin1.eml"_qs);
    QVERIFY(num > 0 && autre > 0);
    const LigneMail l = LireMail(num);
    Releve::Email mail;
    QVERIFY(ChargerEmail(mail, num, l.source));
    ViderDossierPJ();
    const SectionPJ s =
        blob ? SectionPiecesBlob(num, QString()) : SectionPiecesFichier(mail, QString());
    QCOMPARE(s.pieces.size(), 3);
    QStringList fichiers;
    for (const PieceMontree &p : s.pieces) fichiers << p.chemin;
    auto lien = [&](const PieceMontree &p) {
      return blob
                 ? u"pj"_qs + QString::number(p.numPj) + u'/' + TraitementChaines::EncoderURL(p.nom)
                 : u"pj"_qs + TraitementChaines::EncoderURL(p.chemin);
    };
    // The document: accepted and handed to the desktop.
    const LienPJ doc = ResoudreLienPJ(lien(s.pieces.at(0)), num, fichiers);
    QVERIFY2(doc.accepte, qPrintable(doc.motif));
    QCOMPARE(QFileInfo(doc.chemin).canonicalPath(), QFileInfo(DossierPJ()).canonicalFilePath());
    QCOMPARE(QFileInfo(doc.chemin).size(), 2500);
    QVERIFY(OuvrirPieceJointe(doc));
    QTRY_COMPARE(xdg.appels(), QStringList{doc.chemin});
    if (blob) QCOMPARE(BancVueMessagerie::fichiers(DossierPJ()), QStringList{u"cv Dupont.doc"_qs});
    // No program takes the document: the user reads where it is.
    Remise::OuvrirFichierBureau.Lier([](const QString &, Remise::Programme) { return false; });
    const bool ouvert = OuvrirPieceJointe(doc);
    Remise::OuvrirFichierBureau.Delier();
    QVERIFY(!ouvert);
    QCOMPARE(messages.textes(), QStringList{Remise::TexteAucunProgramme(doc.chemin)});
    QVERIFY(messages.dernier().contains(
        QDir::toNativeSeparators(QFileInfo(doc.chemin).absolutePath())));
    messages.vider();

    // The program: refused with the message, never started.
    const LienPJ exe = ResoudreLienPJ(lien(s.pieces.at(1)), num, fichiers);
    QVERIFY2(exe.accepte, qPrintable(exe.motif));
    // Opening another attachment keeps the one opened before where the user was told it is.
    QVERIFY(QFileInfo(doc.chemin).isFile());
    QCOMPARE(QFileInfo(doc.chemin).size(), 2500);
    QVERIFY(!OuvrirPieceJointe(exe));
    QCOMPARE(messages.nombre(), 1);
    QVERIFY(messages.dernier().contains(u"programme"_qs));
    QVERIFY(messages.dernier().contains(u"setup.exe"_qs));
    QTest::qWait(300);
    QCOMPARE(xdg.appels().size(), 1);

    // Links the mail shown does not hold.
    QStringList refuses;
    if (blob) {
      const QVariant pieceAutre = Sql::valeur(
          u"SELECT Num FROM PjMails WHERE NumMsg = ? ORDER BY Num"_qs, {autre});  // its .eml
      const QVariant emlPropre = Sql::valeur(
          u"SELECT Num FROM PjMails WHERE NumMsg = ? AND NomDocument LIKE '%.eml'"_qs, {num});
      BancVueMessagerie::pjMail(autre, u"autre.pdf"_qs, "autre");
      const QVariant pdfAutre = Sql::valeur(
          u"SELECT Num FROM PjMails WHERE NumMsg = ? AND NomDocument = 'autre.pdf'"_qs, {autre});
      refuses << u"pj"_qs + pieceAutre.toString() + u"/x"_qs
              << u"pj"_qs + emlPropre.toString() + u"/x.eml"_qs
              << u"pj"_qs + pdfAutre.toString() + u"/autre.pdf"_qs << u"pjabc/cv.doc"_qs
              << u"pj%2Fetc%2Fpasswd"_qs;
    } else {
      QFile etranger(DossierPJ() + u"/etranger.pdf"_qs);
      QVERIFY(etranger.open(QIODevice::WriteOnly));
      etranger.write("x");
      etranger.close();
      refuses << u"pj"_qs + TraitementChaines::EncoderURL(u"/etc/passwd"_qs) << u"pj/etc/passwd"_qs
              << u"pj"_qs + TraitementChaines::EncoderURL(DossierPJ() + u"/../TempEmail.html"_qs)
              << u"pj"_qs + TraitementChaines::EncoderURL(DossierPJ() + u"/etranger.pdf"_qs)
              << u"pj"_qs + TraitementChaines::EncoderURL(PiecesJointes::FichierEMail(num))
              << u"pj"_qs;
      QFile page(FichierPage());
      QVERIFY(page.open(QIODevice::WriteOnly));
      page.close();
    }
    for (const QString &r : refuses) {
      const LienPJ x = ResoudreLienPJ(r, num, fichiers);
      QVERIFY2(!x.accepte, qPrintable(r));
      QVERIFY(!OuvrirPieceJointe(x));
    }
    // No mail shown: nothing opens.
    QVERIFY(!ResoudreLienPJ(lien(s.pieces.at(0)), 0, fichiers).accepte);
    QTest::qWait(300);
    QCOMPARE(xdg.appels().size(), 1);
  }

  // The mail's own HTML unpacked: its pictures beside it, the page marked UTF-8 so that a
  // Latin-1 body declaring its charset reads right; a mail without HTML leaves no page.
  void deballer() {
    BancVueMessagerie banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Releve::Email mail;
    QVERIFY(mail.ChargerMime(BancVueMessagerie::octets(u"vue_html.eml"_qs)));
    const QString page = DeballerHtml(mail);
    QCOMPARE(page, DossierHtml() + u"/TempEmail.html"_qs);
    QCOMPARE(BancVueMessagerie::fichiers(DossierHtml() + u"/images"_qs),
             QStringList{u"logo.png"_qs});
    QFile f(page);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray html = f.readAll();
    f.close();
    QVERIFY(html.startsWith("\xEF\xBB\xBF"));
    QVERIFY(html.contains("src=\"data:image/png;base64,iVBORw0KGgo"));
    QVERIFY(!html.contains("cid:"));

    Releve::Email latin;
    QVERIFY(latin.ChargerMime(BancVueMessagerie::octets(u"vue_latin1.eml"_qs)));
    QCOMPARE(DeballerHtml(latin), page);
    // The pictures of the mail before are gone.
    QVERIFY(BancVueMessagerie::fichiers(DossierHtml() + u"/images"_qs).isEmpty());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray l = f.readAll();
    f.close();
    QVERIFY(l.startsWith("\xEF\xBB\xBF"));
    QVERIFY(QString::fromUtf8(l.mid(3)).contains(u"Réunion à Noël : café crème."_qs));

    Releve::Email texte;
    QVERIFY(texte.ChargerMime("From: a@x.fr\r\nSubject: s\r\n\r\nbonjour\r\n"));
    QCOMPARE(DeballerHtml(texte), QString());
    QVERIFY(!QFileInfo::exists(page));
  }

  // The event detail page: its type, user and dates, then its text, escaped, line by line.
  void pageEvenement_data() { Support::moteurs_data(); }
  void pageEvenement() {
    BancVueMessagerie banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    const qint64 soc = BancVueMessagerie::societe(u"Durand & Fils"_qs);
    const QString detail =
        u"(Rendez-vous / Entretien) chez <b>Durand</b>\r\n<script>x()</script>"_qs;
    const qint64 n = BancVueMessagerie::evenement(soc, detail, u"Paul <admin>"_qs,
                                                  QDateTime(QDate(2026, 3, 2), QTime(9, 15, 30)),
                                                  QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
    const LigneEvenement e = LireEvenement(n);
    QVERIFY(e.trouvee);
    QCOMPARE(e.numSoc, soc);
    QCOMPARE(PageEvenement(e),
             u"<html><head><meta charset=\"utf-8\"></head><body><font size=2 face='Arial'><B>"
             "Rendez-vous / Entretien</b><br>Affecté à : Paul &lt;admin&gt;<br>Date de création "
             ": 02/03/2026 09:15:30<br>Date de réalisation : 20/03/2026<hr>(Rendez-vous / "
             "Entretien) chez &lt;b&gt;Durand&lt;/b&gt;<br>&lt;script&gt;x()&lt;/script&gt;"
             "</font></body></html>"_qs);
    // The program's own event names its author in French.
    const qint64 n2 = BancVueMessagerie::evenement(soc, u"Courrier"_qs, u"Systeme"_qs,
                                                   QDateTime(QDate(2026, 3, 2), QTime(9, 0)),
                                                   QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    QVERIFY(PageEvenement(LireEvenement(n2)).contains(u"<br>Affecté à : Système<br>"_qs));
    QVERIFY(!LireEvenement(n + 100).trouvee);
    bool trouvee = false;
    QCOMPARE(RaisonSociale(soc, &trouvee), u"Durand & Fils"_qs);
    QVERIFY(trouvee);
    RaisonSociale(soc + 100, &trouvee);
    QVERIFY(!trouvee);
  }
};

QTEST_MAIN(TstVueMessagerie)
#include "tst_vuemessagerie.moc"
