// Connection files and base location: the scrambling, ConnexionODBC.txt in both of its forms,
// the start-up choice of the base folder, the data-source files, and what QMYSQL receives.
#include <QtTest>

#include "common/avis.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/connexion.h"
#include "support/environnement.h"

namespace {

// A QVERIFY that fails in a plain function returns from that function only: the failure is
// recorded, but the calling test runs on to its next line. Missing folders are made first because
// opening a QFile does not create them. WriteOnly empties a file that already exists, so a second
// call replaces the text, and the file is closed on return, before the code under test reads it.
void ecrire(const QString &chemin, const QByteArray &octets) {
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  QFile f(chemin);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(octets);
}

// One byte is not a real base, yet the choice of the folder accepts it in the tests below: they
// depend on the file being present, not on what it holds.
void baseVide(const QString &dossier) {
  ecrire(dossier + QStringLiteral("/Quelvar.dat"), "x");
}

// As the start-up runs it: the notice and the failure's message in the message box.
bool choisirDossierBase() {
  return Systeme::Afficher(Systeme::ChoisirDossierBase(Systeme::AnnonceParMessage()));
}

// The password contains an equals sign, so an item must be split at its first one; cutting at the
// last would give a wrong name and a wrong password. The port has its own item here, whereas
// parametresMySQL also tries a port written inside SERVER.
const QString kTexte = QStringLiteral(
    "ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=srv.local;PORT=3307;DATABASE=zel;UID=jean;"
    "PWD=s3cr=t!;OPTION=18451");

}  // namespace

// The tests share the one object given by principale(), and several fill its SSL variables. Each
// test that touches it therefore makes its own Environnement first: parametresMySQL, for one,
// expects no SSL option at its start, although constructionEtFichiersDSN has set a key and an
// authority just before. A new test that reads or writes these variables needs the same first
// line.
class TstConnexion : public QObject {
  Q_OBJECT
 private slots:
  void brouillage_data() {
    QTest::addColumn<QString>("texte");
    QTest::newRow("connexion") << kTexte;
    QTest::newRow("ssl") << kTexte + QStringLiteral(";DSN=ssl1;SSLCA=c:\\ca.pem;SSLVERIFY=1");
    QTest::newRow("accents") << QStringLiteral("ODBC;PWD=élève~ÿ€ 😀;UID= x ");
    QTest::newRow("vide") << QString();
    // The edges of the range: the space, the last printable ASCII character, the last code unit
    // before the surrogates, and a control character. The 0x1F makes this row skip the line-break
    // check below, but it must still come back unchanged.
    QTest::newRow("bords") << QString(QChar(0x20)) + QChar(0x7E) + QChar(0xD7FF) + QChar(0x1F);
  }
  void brouillage() {
    QFETCH(QString, texte);
    const QString b = Systeme::Brouiller(texte);
    // Sizes are in UTF-16 units, so the emoji of the "accents" row counts for two. The scrambled
    // text must have exactly as many units as the clear one.
    QCOMPARE(b.size(), texte.size());
    QCOMPARE(Systeme::Debrouiller(b), texte);
    // The empty text scrambles to itself, so very short texts are exempt; the "bords" row, with
    // four units, is the shortest one that has to differ.
    if (texte.size() > 3) QVERIFY(b != texte);
    // A text without control characters must not gain a line break once scrambled, because the
    // connection file is a line ended by CR LF. An empty text never enters the loop, stays
    // printable and passes both checks.
    bool imprimable = true;
    for (QChar c : texte) imprimable &= c.unicode() >= 0x20;
    if (imprimable) {
      QVERIFY(!b.contains(QLatin1Char('\r')));
      QVERIFY(!b.contains(QLatin1Char('\n')));
    }
  }

  void fichierConnexionBrouilleEtPrive() {
    Support::Environnement env;
    QVERIFY(Systeme::EcrireConnexionODBC(kTexte));
    QFile f(Systeme::FichierConnexionODBC());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    QVERIFY(octets.endsWith("\r\n"));
    // Neither the password nor an item name may be readable in the raw bytes. The size check in
    // brouillage would not notice a text written in clear.
    QVERIFY(!octets.contains("s3cr=t!"));
    QVERIFY(!octets.contains("SERVER"));
    // Only the read bits of the group and of the others are kept by the mask, and both must be
    // off. The owner's bits and the write bits are not compared.
    QCOMPARE(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    Systeme::LireConnexionODBC();
    QCOMPARE(principale().ODBCconnexion, kTexte);  // the form without a data source stays whole
  }

  void lectureFormeSourceDeDonnees() {
    Support::Environnement env;
    Principale &p = principale();
    p.vMySQLSSLCipher = QStringLiteral("AES");  // kept when the file does not hold it
    // Everything from DSN onwards goes to the separate variables when the file is read, and
    // ODBCconnexion gets back the plain text, equal to kTexte.
    QVERIFY(Systeme::EcrireConnexionODBC(
        kTexte + QStringLiteral(";DSN=ssl1;SSLCA=/etc/ca.pem;SSLCERT=/c.pem;SSLKEY=/k.pem;"
                                "SSLMODE=REQUIRED;SSLVERIFY=1;NO_TLS_1_0=1")));
    Systeme::LireConnexionODBC();
    QCOMPARE(p.ODBCconnexion, kTexte);
    QCOMPARE(p.vMySQLSSLDSN, QStringLiteral("ssl1"));
    QCOMPARE(p.vMySQLSSLCA, QStringLiteral("/etc/ca.pem"));
    // SSLCAPATH is not in the file and nothing has set its variable, so it stays empty; the
    // cipher, also absent from the file, keeps the value set above.
    QCOMPARE(p.vMySQLSSLCAPath, QString());
    QCOMPARE(p.vMySQLSSLCert, QStringLiteral("/c.pem"));
    QCOMPARE(p.vMySQLSSLKey, QStringLiteral("/k.pem"));
    QCOMPARE(p.vMySQLSSLMode, QStringLiteral("REQUIRED"));
    QCOMPARE(p.vMySQLSSLVerif, QStringLiteral("1"));
    QCOMPARE(p.vMySQLSSLNoTLS0, QStringLiteral("1"));
    QCOMPARE(p.vMySQLSSLCipher, QStringLiteral("AES"));
    // Then the form without a data source empties the data-source name only.
    QVERIFY(Systeme::EcrireConnexionODBC(kTexte));
    Systeme::LireConnexionODBC();
    QCOMPARE(p.vMySQLSSLDSN, QString());
    QCOMPARE(p.vMySQLSSLCA, QStringLiteral("/etc/ca.pem"));
    // No file: nothing changes.
    QFile::remove(Systeme::FichierConnexionODBC());
    // A marker value: a reading that cleared or rebuilt the connection when the file is missing
    // would lose it.
    p.ODBCconnexion = QStringLiteral("garde");
    Systeme::LireConnexionODBC();
    QCOMPARE(p.ODBCconnexion, QStringLiteral("garde"));
  }

  void constructionEtFichiersDSN() {
    Support::Environnement env;
    Principale &p = principale();
    // The server is given as host:port and comes out as two items, SERVER=srv.local and PORT=3307.
    // With the SSL variables still empty no DSN item is added, so the result is exactly kTexte.
    QCOMPARE(Systeme::ConstruireConnexionODBC(QStringLiteral("MySQL ODBC 5.1 Driver"),
                                              QStringLiteral("srv.local:3307"),
                                              QStringLiteral("zel"), QStringLiteral("jean"),
                                              QStringLiteral("s3cr=t!"), QStringLiteral("18451")),
             kTexte);
    p.vMySQLSSLDSN = QStringLiteral("ssl1");
    p.vMySQLSSLKey = QStringLiteral("/k.pem");
    p.vMySQLSSLCA = QStringLiteral("/ca.pem");
    // A "0" adds no SSLVERIFY item to the text, while the "1" of the next variable adds
    // NO_TLS_1_2=1.
    p.vMySQLSSLVerif = QStringLiteral("0");
    p.vMySQLSSLNoTLS2 = QStringLiteral("1");
    const QString texte = Systeme::ConstruireConnexionODBC(
        QStringLiteral("D"), QStringLiteral("h"), QStringLiteral("b"), QStringLiteral("u"),
        QStringLiteral("p"), QStringLiteral("3"));
    // The items follow a fixed order, not the order in which the variables were set: the authority
    // comes before the key although the key was set first. A host without a colon gives no PORT
    // item.
    QCOMPARE(texte,
             QStringLiteral("ODBC;DRIVER=D;SERVER=h;DATABASE=b;UID=u;PWD=p;OPTION=3;DSN=ssl1;"
                            "SSLCA=/ca.pem;SSLKEY=/k.pem;NO_TLS_1_2=1"));
    // The leading ODBC becomes the section header and each item takes a line ended by CR LF. The
    // DSN item is left out of the lines; the same name serves as the file's name.
    QCOMPARE(Systeme::TexteFichierDSN(texte),
             QStringLiteral("[ODBC]\r\nDRIVER=D\r\nSERVER=h\r\nDATABASE=b\r\nUID=u\r\nPWD=p\r\n"
                            "OPTION=3\r\nSSLCA=/ca.pem\r\nSSLKEY=/k.pem\r\nNO_TLS_1_2=1\r\n"));
    QVERIFY(Systeme::EcrireFichiersDSN(texte));
    const QString temporaire = Systeme::FichierDSNTemporaire();
    QCOMPARE(temporaire, Plateforme::DossierTemp() + QStringLiteral("/ssl1.dsn"));
    QFile t(temporaire);
    QVERIFY(t.open(QIODevice::ReadOnly));
    // The temporary file holds the text in clear, password included, hence the check of its
    // permissions and its removal further down. The second file, in the program's folder, has the
    // same name but is scrambled.
    QCOMPARE(QString::fromUtf8(t.readAll()), Systeme::TexteFichierDSN(texte));
    QCOMPARE(t.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    QFile b(Plateforme::DossierTamsrowV5() + QStringLiteral("/ssl1.dsn"));
    QVERIFY(b.open(QIODevice::ReadOnly));
    QCOMPARE(Systeme::Debrouiller(QString::fromUtf8(b.readAll())), Systeme::TexteFichierDSN(texte));
    Systeme::SupprimerFichierDSNTemporaire();
    QVERIFY(!QFileInfo::exists(temporaire));
    // A data-source name cannot name a file elsewhere.
    p.vMySQLSSLDSN = QStringLiteral("../../etc/x");
    // The text still says DSN=ssl1, so the refusal shows that the name is taken from the variable
    // and not from the text.
    QVERIFY(!Systeme::EcrireFichiersDSN(texte));
  }

  void parametresMySQL() {
    Support::Environnement env;
    Principale &p = principale();
    Systeme::ParametresMySQL m = Systeme::LireParametresMySQL(kTexte);
    QCOMPARE(m.hote, QStringLiteral("srv.local"));
    QCOMPARE(m.port, 3307);
    QCOMPARE(m.base, QStringLiteral("zel"));
    QCOMPARE(m.utilisateur, QStringLiteral("jean"));
    QCOMPARE(m.motDePasse, QStringLiteral("s3cr=t!"));
    QVERIFY(!m.options.contains(QLatin1String("SSL")));
    QVERIFY(m.ignores.isEmpty());
    // A server typed as host:port without its own item.
    m = Systeme::LireParametresMySQL(
        QStringLiteral("ODBC;DRIVER=D;SERVER=h:3310;DATABASE=b;UID=u;PWD=p;OPTION=3"));
    // The port is cut from the server: h:3310 gives the host h and the port 3310.
    QCOMPARE(m.hote, QStringLiteral("h"));
    QCOMPARE(m.port, 3310);
    QCOMPARE(m.tls.niveau, Systeme::VerificationTLS::Niveau::Aucune);
    QVERIFY(m.options.contains(QLatin1String("MYSQL_OPT_RECONNECT=1")));
    // SSL from the text and from the variables; what is not applied is listed.
    p.vMySQLSSLCert = QStringLiteral("C:\\certs\\client.pem");
    p.vMySQLSSLMode = QStringLiteral("PREFERRED");
    p.vMySQLSSLNoTLS1 = QStringLiteral("1");
    p.vMySQLSSLVerif = QStringLiteral("0");
    m = Systeme::LireParametresMySQL(kTexte +
                                     QStringLiteral(";SSLCA=/ca.pem;SSLCIPHER=AES;RSAKEY=/r.pem"));
    const QStringList options = m.options.split(QLatin1Char(';'));
    QVERIFY(options.contains(QStringLiteral("SSL_CA=/ca.pem")));
    QVERIFY(options.contains(QStringLiteral("SSL_CERT=C:/certs/client.pem")));
    QVERIFY(options.contains(QStringLiteral("SSL_CIPHER=AES")));
    QCOMPARE(m.tls.niveau, Systeme::VerificationTLS::Niveau::Aucune);
    // The order counts: what the text holds comes first, then what the variables add. SSLVERIFY,
    // set to "0", asks for nothing and is not listed.
    QCOMPARE(m.ignores, QStringList({"RSAKEY=/r.pem", "SSLMODE=PREFERRED", "NO_TLS_1_1=1"}));
    // Each item set aside must have its name, the part before the first equals sign, in the
    // published list of unsupported options, so the two cannot drift apart.
    for (const QString &i : m.ignores)
      QVERIFY(Systeme::OptionsSSLNonPrisesEnCharge().contains(i.section(QLatin1Char('='), 0, 0)));
    // The mode is shown with its value, since the value matters to the reader; RSAKEY loses its
    // path and NO_TLS_1_1 its "=1".
    QCOMPARE(Systeme::DescriptionSSL(m),
             QStringLiteral("Options SSL conservées mais non appliquées : RSAKEY, "
                            "SSLMODE=PREFERRED, NO_TLS_1_1"));
  }

  // A check of the server's certificate asked by the text or the variables: its level, its
  // authorities and TLS versions, the driver always on TLS and never reconnecting by itself,
  // and what stays not applied.
  void verificationDemandee_data() {
    QTest::addColumn<QString>("items");  // added to the connection text
    QTest::addColumn<QString>("mode");   // principale().vMySQLSSLMode
    QTest::addColumn<int>("niveau");
    QTest::addColumn<QString>("autorite");
    QTest::addColumn<QString>("dossier");
    QTest::addColumn<bool>("refus12");
    QTest::addColumn<QStringList>("ignores");
    QTest::addColumn<QString>("description");
    using N = Systeme::VerificationTLS::Niveau;
    const QString identite = QStringLiteral(
        "Certificat du serveur vérifié avant chaque connexion (autorité de certification et nom "
        "du serveur).");
    const QString autorite = QStringLiteral(
        "Certificat du serveur vérifié avant chaque connexion (autorité de certification).");
    QTest::newRow("VERIFY_IDENTITY") << "SSLCA=/ca.pem;SSLMODE=VERIFY_IDENTITY" << ""
                                     << int(N::Identite) << "/ca.pem" << "" << false
                                     << QStringList() << identite;
    // SSLVERIFY=1 without a mode asks for the strictest level, the authority and the server's
    // name, and a folder of authorities serves as well as a single file.
    QTest::newRow("SSLVERIFY=1") << "SSLCAPATH=/autorites;SSLVERIFY=1" << "" << int(N::Identite)
                                 << "" << "/autorites" << false << QStringList() << identite;
    // The mode is accepted in lower case. Once a check is asked for, the refusals of TLS 1.0, 1.1
    // and 1.2 are no longer listed as ignored; the one for 1.2 sets refus12 and leaves TLS 1.3
    // alone. chopped(1) drops the final full stop so that the sentence can go on.
    QTest::newRow("VERIFY_CA des variables")
        << "SSLCA=/ca.pem;NO_TLS_1_0=1;NO_TLS_1_1=1;NO_TLS_1_2=1" << "verify_ca"
        << int(N::Autorite) << "/ca.pem" << "" << true << QStringList()
        << autorite.chopped(1) + QStringLiteral(", en TLS 1.3.");
    QTest::newRow("VERIFY_CA sans autorité")
        << "SSLMODE=VERIFY_CA;RSAKEY=/r.pem" << "" << int(N::Autorite) << "" << "" << false
        << QStringList{"RSAKEY=/r.pem"}
        << autorite + QStringLiteral("\nOptions SSL conservées mais non appliquées : RSAKEY");
    // REQUIRED asks for encryption but for no check of the certificate: the level stays Aucune,
    // the authority is not kept for a check, and NO_TLS_1_2 goes back among the ignored items
    // instead of setting refus12.
    QTest::newRow("REQUIRED") << "SSLCA=/ca.pem;SSLMODE=REQUIRED;NO_TLS_1_2=1" << ""
                              << int(N::Aucune) << "" << "" << false
                              << QStringList{"SSLMODE=REQUIRED", "NO_TLS_1_2=1"}
                              << "Options SSL conservées mais non appliquées : SSLMODE=REQUIRED, "
                                 "NO_TLS_1_2";
  }
  void verificationDemandee() {
    QFETCH(QString, items);
    QFETCH(QString, mode);
    QFETCH(int, niveau);
    QFETCH(QString, autorite);
    QFETCH(QString, dossier);
    QFETCH(bool, refus12);
    QFETCH(QStringList, ignores);
    QFETCH(QString, description);
    Support::Environnement env;
    principale().vMySQLSSLMode = mode;
    const Systeme::ParametresMySQL m =
        Systeme::LireParametresMySQL(kTexte + QLatin1Char(';') + items);
    QCOMPARE(int(m.tls.niveau), niveau);
    QCOMPARE(m.tls.autorite, autorite);
    QCOMPARE(m.tls.dossierAutorites, dossier);
    QCOMPARE(m.tls.refusTLS12, refus12);
    QCOMPARE(m.ignores, ignores);
    QCOMPARE(Systeme::DescriptionSSL(m), description);
    const QStringList options = m.options.split(QLatin1Char(';'));
    // The certificate is checked before each connection. A driver that reconnected by itself would
    // open one that had not been checked, so the option is present exactly when no check is asked
    // for.
    QCOMPARE(options.contains(QStringLiteral("MYSQL_OPT_RECONNECT=1")), !m.tls.demandee());
    // A verified connection always reaches the driver with an authority: it then speaks TLS.
    if (m.tls.demandee() && autorite.isEmpty() && dossier.isEmpty())
      QVERIFY(options.contains(QStringLiteral("SSL_CAPATH=/etc/ssl/certs")));
    if (!autorite.isEmpty()) QVERIFY(options.contains(QStringLiteral("SSL_CA=") + autorite));
  }

  void masquage() {
    // The mask always has four stars here for a password of seven characters, so its length is not
    // given away, and the part after the inner equals sign is hidden too.
    QCOMPARE(Systeme::MasquerMotDePasse(kTexte),
             QStringLiteral("ODBC;DRIVER=MySQL ODBC 5.1 Driver;SERVER=srv.local;PORT=3307;"
                            "DATABASE=zel;UID=jean;PWD=****;OPTION=18451"));
  }

  // --- choosing the base folder at start-up ----------------------------------------------
  void dossierParDefaut() {
    Support::Environnement env;
    // Made before the start-up runs, so that it receives the messages shown; nombre() then counts
    // them, and zero means that the choice was silent.
    Systeme::RepondeurEnregistreur rep;
    baseVide(Plateforme::DossierTamsrowV5());
    QVERIFY(choisirDossierBase());
    QCOMPARE(principale().Chemin, Plateforme::DossierTamsrowV5());
    // Only Quelvar.dat was put in the folder, so the start-up itself has created these subfolders.
    for (const char *d : {"PJ", "PJ/Photos", "PJ/Emails", "PJ/CVaIntegrer"})
      QVERIFY(QFileInfo(principale().Chemin + QLatin1Char('/') + QLatin1String(d)).isDir());
    QCOMPARE(rep.nombre(), 0);
  }

  void redirection_data() {
    QTest::addColumn<bool>("baseLa");
    QTest::addColumn<bool>("connexionODBC");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("suite");
    QTest::addColumn<bool>("deplace");
    QTest::addColumn<bool>("message");
    QTest::newRow("base-la") << true << false << "" << true << true << false;
    // A stored ODBC connection wins over the redirection: the folder stays local even though the
    // shared one holds a base.
    QTest::newRow("base-la-odbc") << true << true << "" << true << false << false;
    QTest::newRow("sans-base") << false << false << "" << true << false << true;
    QTest::newRow("sans-base-odbc") << false << true << "" << true << false << false;
    // With the "Auto" argument the program stops without a message, where the same case without it
    // warns and goes on with the local base.
    QTest::newRow("sans-base-auto") << false << false << "Auto" << false << false << false;
  }
  void redirection() {
    QFETCH(bool, baseLa);
    QFETCH(bool, connexionODBC);
    QFETCH(QString, argument);
    QFETCH(bool, suite);
    QFETCH(bool, deplace);
    QFETCH(bool, message);
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    // The local base is present in every row, so the outcome depends only on the shared folder,
    // the connection file and the argument.
    baseVide(Plateforme::DossierTamsrowV5());
    const QString partage = env.nouveauDossier(QStringLiteral("partage"));
    if (baseLa) baseVide(partage);
    ecrire(Systeme::FichierRedirection(), partage.toUtf8() + "\r\n");
    if (connexionODBC) QVERIFY(Systeme::EcrireConnexionODBC(kTexte));
    principale().Argument = argument;
    QCOMPARE(choisirDossierBase(), suite);
    QCOMPARE(principale().Terminer, !suite);
    // Chemin is compared only when the start-up goes on; after a stop its value is left open.
    if (suite) QCOMPARE(principale().Chemin, deplace ? partage : Plateforme::DossierTamsrowV5());
    QCOMPARE(rep.nombre(), message ? 1 : 0);
    if (message)
      QCOMPARE(rep.dernier(),
               QStringLiteral("Connexion à la base ") + partage +
                   QStringLiteral(" impossible, la connexion va s'effectuer en local"));
    if (connexionODBC && suite) QCOMPARE(principale().ODBCconnexion, kTexte);
  }

  void redirectionODBCEtChemins() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    baseVide(Plateforme::DossierTamsrowV5());
    // The redirection file may hold a connection text in clear instead of a folder: it then
    // becomes the connection, and the folder stays local.
    ecrire(Systeme::FichierRedirection(), kTexte.toUtf8() + "\r\n");
    QVERIFY(choisirDossierBase());
    QCOMPARE(principale().ODBCconnexion, kTexte);
    QCOMPARE(principale().Chemin, Plateforme::DossierTamsrowV5());
    // A stored Windows path is read with forward slashes.
    const QString partage = env.nouveauDossier(QStringLiteral("partage"));
    baseVide(partage);
    QString windows = partage;
    windows.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The path also ends with a backslash before the CR LF; both must go, since Chemin is compared
    // with the folder's name without a final separator.
    ecrire(Systeme::FichierRedirection(), windows.toUtf8() + "\\\r\n");
    // The first half has left a connection here; clearing it lets the second half begin with a
    // redirection to a folder alone.
    principale().ODBCconnexion.clear();
    QVERIFY(choisirDossierBase());
    QCOMPARE(principale().Chemin, partage);
    QCOMPARE(rep.nombre(), 0);
  }

  // The local file is needed in both modes.
  void baseAbsente() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur rep;
    // The connection text is valid, but no Quelvar.dat has been written in the local folder, so
    // the start-up must still stop. The text has no line end this time.
    ecrire(Systeme::FichierRedirection(), kTexte.toUtf8());
    QVERIFY(!choisirDossierBase());
    QVERIFY(principale().Terminer);
    QCOMPARE(rep.nombre(), 1);
    QCOMPARE(rep.dernier(),
             QStringLiteral("La base de données est introuvable, problème d'installation"));
    // The rule itself shows nothing: its caller does.
    principale().Terminer = false;
    // Called without a notice function, the rule returns its message in the Avis; the count below
    // stays at one, the message shown by the first call.
    const Systeme::Avis avis = Systeme::ChoisirDossierBase({});
    QVERIFY(!avis.ok);
    QCOMPARE(avis.message, rep.dernier());
    QCOMPARE(rep.nombre(), 1);
  }
};

QTEST_MAIN(TstConnexion)
#include "tst_connexion.moc"
