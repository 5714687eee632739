// The settings record and its text: fields and defaults, the text round trip, the reading
// rules, the two halves and their precedence, the extra keys and the Google block, and the
// secrets that never reach the text.
#include <QtTest>

#include "common/principale.h"
#include "data/parametres.h"
#include "data/secrets.h"
#include "support/environnement.h"

using Parametres::Moitie;

namespace {
QString V(const char *cle) {
  return Parametres::Valeur(QString::fromUtf8(cle));
}
}  // namespace

class TstParametres : public QObject {
  Q_OBJECT
 private slots:
  void champs() {
    int texte[2] = {0, 0}, cases[2] = {0, 0};
    QSet<QString> cles;
    for (const Parametres::Champ &c : Parametres::Champs()) {
      const int m = c.moitie == Moitie::Public ? 0 : 1;
      (c.genre == Parametres::Genre::Texte ? texte : cases)[m]++;
      QVERIFY2(!cles.contains(c.cle), qPrintable(c.cle));
      cles << c.cle;
    }
    QCOMPARE(texte[0], 58);  // with the address of the published report queries, the day
                             // the base was last unlocked, the Google client and the
                             // read-only account of the users' queries
    QCOMPARE(cases[0], 13);  // with the permission of clear FTP
    QCOMPARE(texte[1], 32);  // with the browser's home page and the publication command
    QCOMPARE(cases[1], 30);
    // Window order: the text of each half starts and ends with the right fields.
    QVERIFY(Parametres::LignesChamps(Moitie::Public).startsWith(QStringLiteral("CouleurCV=")));
    QVERIFY(
        Parametres::LignesChamps(Moitie::Perso).startsWith(QStringLiteral("StrategieWeb=0\r\n")));
    QVERIFY(Parametres::LignesChamps(Moitie::Perso)
                .endsWith(QStringLiteral("MaSignature=\r\nDossierOutlook=\r\n")));
  }

  void defauts() {
    Support::Environnement env;
    principale().Public.insert(QStringLiteral("TVA"), QStringLiteral("5.5"));
    Parametres::InitialiserDefauts();
    QCOMPARE(V("TVA"), QStringLiteral("5.5"));  // a value already held stays
    QCOMPARE(V("Devise"), QStringLiteral("Eur"));
    QCOMPARE(V("LibelleFree0"), QStringLiteral("Domaine d'activité"));
    QCOMPARE(V("LibelleFree3"), QStringLiteral("Personnalisable"));
    QCOMPARE(V("TypeEnvoi"), QStringLiteral("1"));
    QCOMPARE(V("PorPOP"), QStringLiteral("110"));
    QCOMPARE(V("PorSMTP"), QStringLiteral("25"));
    QCOMPARE(V("JoursAlertes"), QStringLiteral("5"));
    QCOMPARE(V("AffichageInitialCV"), QStringLiteral("CV"));
    QCOMPARE(V("WE"), QStringLiteral("0"));
    QVERIFY(V("ListeGroupes").startsWith(QStringLiteral("Pressentis;|Rejetés;Cand - Rejet|")));
    QVERIFY(V("ListeGroupes").endsWith(QStringLiteral("|;|;|;|;|;|;\r\n")));
    QCOMPARE(V("ListeGroupes").count(QLatin1Char('|')), 13);
    // A text without a line for a key leaves the default in force.
    Parametres::AppliquerTexte(QStringLiteral("Devise=USD\r\n"), Moitie::Public);
    QCOMPARE(V("Devise"), QStringLiteral("USD"));
    QCOMPARE(V("PremierMois"), QStringLiteral("1"));
  }

  void allerRetour_data() {
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<QString>("ligne");  // as written in the text
    QTest::addColumn<QString>("relue");  // as read back
    const QString crlf = QStringLiteral("\r\n");
    QTest::newRow("deux lignes") << "MaSignature"
                                 << "Cordialement,\r\nJean Dupont"
                                 << "MaSignature=Cordialement,§Jean Dupont"
                                 << "Cordialement,\r\nJean Dupont";
    QTest::newRow("saut nu") << "MaSignature"
                             << "a\nb\rc"
                             << "MaSignature=a§b§c"
                             << "a\r\nb\r\nc";
    QTest::newRow("paragraphe tapé") << "Detail"
                                     << "Article § 3"
                                     << "Detail=Article § 3"
                                     << "Article \r\n 3";
    QTest::newRow("égal") << "Rib"
                          << "cle=valeur=x"
                          << "Rib=cle=valeur=x"
                          << "cle=valeur=x";
    QTest::newRow("accents") << "RaisonSociale"
                             << "Société Générale — été €"
                             << "RaisonSociale=Société Générale — été €"
                             << "Société Générale — été €";
    QTest::newRow("guillemets") << "RaisonSociale"
                                << "La \"Belle\" Époque"
                                << "RaisonSociale=La  Belle  Époque"
                                << "La  Belle  Époque";
    QTest::newRow("vide") << "Ville"
                          << ""
                          << "Ville="
                          << "";
    QTest::newRow("case cochée") << "WE"
                                 << "1"
                                 << "WE=1"
                                 << "1";
    QTest::newRow("case grisée") << "Anal3"
                                 << "2"
                                 << "Anal3=2"
                                 << "2";
    Q_UNUSED(crlf);
  }
  void allerRetour() {
    QFETCH(QString, cle);
    QFETCH(QString, valeur);
    QFETCH(QString, ligne);
    QFETCH(QString, relue);
    Support::Environnement env;
    Parametres::InitialiserDefauts();
    QVERIFY(Parametres::FixerValeur(cle, valeur));
    const Moitie m = Parametres::TrouverChamp(cle)->moitie;
    const QString texte = Parametres::Texte(m);
    QVERIFY2(texte.contains(QStringLiteral("\r\n") + ligne + QStringLiteral("\r\n")) ||
                 texte.startsWith(ligne + QStringLiteral("\r\n")),
             qPrintable(texte));
    QVERIFY(!texte.contains(QLatin1Char('"')));
    QVERIFY(texte.endsWith(QStringLiteral("\r\n")));
    // Each line of the text is one setting: no bare line break inside a value.
    QCOMPARE(texte.count(QLatin1Char('\n')), texte.count(QStringLiteral("\r\n")));

    principale().reinitialiser();
    Parametres::InitialiserDefauts();
    Parametres::AppliquerTexte(texte, m);
    QCOMPARE(Parametres::Valeur(cle), relue);
  }

  void regles() {
    Support::Environnement env;
    Principale &p = principale();
    Parametres::InitialiserDefauts();
    p.ODBCconnexion = QStringLiteral("ODBC;SERVER=srv");
    Parametres::FixerValeur(QStringLiteral("MajTel"), QStringLiteral("1"));
    p.vPagination = 4;
    const QString texte = QStringLiteral(
        "SMTP=premier\r\n"
        "Inconnue=rien\r\n"
        "\r\n"
        "sans signe egal\r\n"
        "SMTP=second\r\n"  // the later line wins
        "MajTel=oui\r\n"   // not a state: the box stays ticked
        "UseSSL=3\r\n"     // a state a box cannot take
        "WE=2\r\n"
        "Pagination=beaucoup\r\n"  // a whole number that is none: unchanged
        "TousAO=7\r\n"
        "Pop3SSL=70000\r\n"                    // beyond 16 bits: unchanged
        "CVMAJOK=9\r\n"                        // shared extra key in the personal text: ignored
        "ODBCconnexion=ODBC;SERVER=autre\r\n"  // never loaded
        "DebugMode=1\r\n"
        "CalendrierMasquéPourAutrui=1\r\n"
        "EnvoiSecur=TLS\r\n"
        "ModeSynchro=1\r\n"
        "ODBCcheminPJ=/srv/pj\r\n"
        "smtp=minuscules\r\n");  // keys respect case
    Parametres::AppliquerTexte(texte, Moitie::Perso);
    QCOMPARE(Parametres::Valeur(QStringLiteral("SMTP")), QStringLiteral("second"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("MajTel")), QStringLiteral("1"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("UseSSL")), QStringLiteral("0"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("WE")), QStringLiteral("2"));
    QCOMPARE(p.vPagination, qint16(4));
    QCOMPARE(p.vTousAO, qint16(7));
    QCOMPARE(p.vPop3SSL, qint16(0));
    QCOMPARE(p.vCVMAJOK, 0);
    QCOMPARE(p.ODBCconnexion, QStringLiteral("ODBC;SERVER=srv"));
    QCOMPARE(p.ModeDebug, 1);
    QCOMPARE(p.vCalendrierMasquePourAutrui, qint16(1));
    QCOMPARE(p.vEnvoiSecur, QStringLiteral("TLS"));
    QVERIFY(p.ModeSynchro);
    QCOMPARE(p.ODBCcheminPJ, QStringLiteral("/srv/pj"));
    QVERIFY(!p.Perso.contains(QStringLiteral("Inconnue")));
    QVERIFY(!p.Perso.contains(QStringLiteral("smtp")));

    // The shared text's own extras.
    Parametres::AppliquerTexte(QStringLiteral("CVMAJOK=3\r\nServicepourCV=1\r\nDebugMode=0\r\n"),
                               Moitie::Public);
    QCOMPARE(p.vCVMAJOK, 3);
    QCOMPARE(p.vServicepourCV, qint16(1));
    QCOMPARE(p.ModeDebug, 1);  // a personal extra key in the shared text names nothing
  }

  void precedence() {
    Support::Environnement env;
    Parametres::InitialiserDefauts();
    // Applied in the order of the start of work: shared text first, personal after.
    Parametres::AppliquerTexte(
        QStringLiteral("MonService=Achats\r\nTVA=20\r\nRaisonSociale=Alpha\r\n"), Moitie::Public);
    Parametres::AppliquerTexte(QStringLiteral("MonService=Ventes\r\nRaisonSociale=Beta\r\n"),
                               Moitie::Perso);
    QCOMPARE(V("MonService"), QStringLiteral("Ventes"));
    QCOMPARE(V("TVA"), QStringLiteral("20"));
    QCOMPARE(V("RaisonSociale"), QStringLiteral("Beta"));
    // The frame alone decides where a field is written.
    QVERIFY(
        Parametres::Texte(Moitie::Public).contains(QStringLiteral("\r\nRaisonSociale=Beta\r\n")));
    QVERIFY(!Parametres::Texte(Moitie::Perso).contains(QStringLiteral("RaisonSociale")));
    QVERIFY(Parametres::Texte(Moitie::Perso).contains(QStringLiteral("\r\nMonService=Ventes\r\n")));
    QVERIFY(!Parametres::Texte(Moitie::Public).contains(QStringLiteral("MonService")));
    // A second reading over the current values: missing keys keep them, not the defaults.
    Parametres::AppliquerTexte(QStringLiteral("Ville=Lyon\r\n"), Moitie::Public);
    QCOMPARE(V("TVA"), QStringLiteral("20"));
    QCOMPARE(V("Ville"), QStringLiteral("Lyon"));
  }

  void supplementaires() {
    Support::Environnement env;
    Principale &p = principale();
    Parametres::InitialiserDefauts();
    p.vCVMAJOK = 2;
    p.vServicepourCV = 1;
    p.EnvoiDirectOutlook = 1;
    p.ModeDebug = 0;
    p.vEnvoiSecur = QStringLiteral("SSL");
    QVERIFY(Parametres::Texte(Moitie::Public)
                .endsWith(QStringLiteral("EmailSociete=\r\nGoogleClientId=\r\nGoogleClientSecret="
                                         "\r\nCompteRequetes=\r\nMotDePasseRequetes="
                                         "\r\nCVMAJOK=2\r\nServicepourCV=1\r\n")));
    const QString finPerso = QStringLiteral(
        "MaSignature=\r\nDossierOutlook=\r\nEnvoiDirectOutlook=1\r\nPop3SSL=0\r\nPagination="
        "0\r\nTousAO=0\r\n"
        "DebugMode=0\r\nMailCheckStart=0\r\nEvtAnalSem=0\r\nCalendrierMasquéPourAutrui=0\r\n"
        "EnvoiSecur=SSL\r\n");
    QVERIFY(Parametres::Texte(Moitie::Perso).endsWith(finPerso));

    // The Google block, only with a user name and an access token.
    p.GoogleUsername = QStringLiteral("jean@example.org");
    QVERIFY(Parametres::Texte(Moitie::Perso).endsWith(finPerso));
    p.GoogleJetonAcces = QStringLiteral("ya29.secret-acces");
    p.GoogleJetonRafraichissement = QStringLiteral("1//secret-rafraichissement");
    p.GoogleExpiration = QDateTime(QDate(2026, 3, 16), QTime(11, 0));
    p.GoogleTypeJeton = QStringLiteral("Bearer");
    p.GoogleAgenda = QStringLiteral("Travail");
    p.AgendaId = QStringLiteral("id2");
    p.ListeAgenda = QStringList{"Perso", "Travail", "Équipe"};
    p.ListeAgendasIds = QStringList{"id1", "id2", "id3"};
    const QString texte = Parametres::Texte(Moitie::Perso);
    QVERIFY2(texte.endsWith(finPerso + QStringLiteral("\r\nGoogleUsername=jean@example.org\r\n"
                                                      "GoogleAgenda=Travail\r\nAgendaId=id2\r\n"
                                                      "ListeAgenda=Perso;;;Travail;;;Équipe\r\n"
                                                      "ListeAgendasIds=id1;;;id2;;;id3\r\n"
                                                      "GTokenAccess=\r\n")),
             qPrintable(texte));
    QVERIFY(!texte.contains(QStringLiteral("secret")));

    // Read back: lists replaced (not appended), the token cleared by its empty line.
    principale().ListeAgenda = QStringList{"Ancien"};
    Parametres::AppliquerTexte(texte, Moitie::Perso);
    QCOMPARE(p.ListeAgenda, (QStringList{"Perso", "Travail", "Équipe"}));
    QCOMPARE(p.ListeAgendasIds, (QStringList{"id1", "id2", "id3"}));
    QCOMPARE(p.GoogleJetonAcces, QString());

    // The token text: five fields, the expiry read back as a date and time.
    p.GoogleJetonAcces = QStringLiteral("a");
    p.GoogleJetonRafraichissement = QStringLiteral("r");
    p.GoogleExpiration = QDateTime(QDate(2026, 3, 16), QTime(11, 0));
    p.GoogleTypeJeton = QStringLiteral("Bearer");
    p.GoogleChampCinq = QStringLiteral("cinq");
    const QString jeton = Parametres::TexteJetonGoogle();
    QCOMPARE(jeton, QStringLiteral("a;;;r;;;2026-03-16 11:00:00;;;Bearer;;;cinq"));
    p.GoogleExpiration = QDateTime();
    Parametres::LireJetonGoogle(jeton);
    QCOMPARE(p.GoogleExpiration, QDateTime(QDate(2026, 3, 16), QTime(11, 0)));
    QCOMPARE(p.GoogleChampCinq, QStringLiteral("cinq"));
  }

  void secrets() {
    Support::Environnement env;
    Principale &p = principale();
    p.Chemin = env.nouveauDossier(QStringLiteral("base"));
    Parametres::InitialiserDefauts();
    Parametres::FixerValeur(QStringLiteral("MotDePasse"), QStringLiteral("pop-secret"));
    Parametres::FixerValeur(QStringLiteral("MotDePasseOut"), QStringLiteral("smtp-secret"));
    Parametres::FixerValeur(QStringLiteral("GooglePass"), QStringLiteral("g-secret"));
    Parametres::FixerValeur(QStringLiteral("PasswordFTP"), QStringLiteral("ftp-secret"));
    Parametres::FixerValeur(QStringLiteral("GoogleClientSecret"), QStringLiteral("client-secret"));
    Parametres::FixerValeur(QStringLiteral("GoogleClientId"), QStringLiteral("123.apps"));
    Parametres::FixerValeur(QStringLiteral("CodeUtilisateur"), QStringLiteral("jean"));
    p.ODBCconnexion = QStringLiteral(
        "ODBC;DRIVER={MySQL};SERVER=db;UID=jean;PWD=odbc-secret;"
        "DATABASE=crm");
    p.GoogleUsername = QStringLiteral("jean@example.org");
    p.GoogleJetonAcces = QStringLiteral("token-secret");
    const QString tout = Parametres::Texte(Moitie::Public) + Parametres::Texte(Moitie::Perso);
    QVERIFY2(!tout.contains(QStringLiteral("secret")), qPrintable(tout));
    for (const char *cle :
         {"MotDePasse", "MotDePasseOut", "GooglePass", "PasswordFTP", "GoogleClientSecret"})
      QVERIFY(tout.contains(QStringLiteral("\r\n%1=\r\n").arg(QLatin1String(cle))));
    QVERIFY(tout.contains(QStringLiteral("\r\nCodeUtilisateur=jean\r\n")));
    QVERIFY(tout.contains(QStringLiteral("\r\nGoogleClientId=123.apps\r\n")));
    QVERIFY(tout.contains(
        QStringLiteral("ODBCconnexion=ODBC;DRIVER={MySQL};SERVER=db;UID=jean;PWD=;DATABASE=crm")));

    QVERIFY(Parametres::SauverSecrets());
    QFile f(Secrets::Fichier());
    QVERIFY(f.exists());
    QCOMPARE(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions());

    // A new run on the same base finds them again, whatever the stored text says.
    const QString chemin = p.Chemin;
    p.reinitialiser();
    p.Chemin = chemin;
    Parametres::InitialiserDefauts();
    Parametres::AppliquerTexte(tout, Moitie::Perso);
    QCOMPARE(V("MotDePasse"), QString());
    QCOMPARE(V("GoogleClientSecret"), QString());
    Parametres::ChargerSecrets();
    QCOMPARE(V("MotDePasse"), QStringLiteral("pop-secret"));
    QCOMPARE(V("MotDePasseOut"), QStringLiteral("smtp-secret"));
    QCOMPARE(V("GooglePass"), QStringLiteral("g-secret"));
    QCOMPARE(V("PasswordFTP"), QStringLiteral("ftp-secret"));
    QCOMPARE(V("GoogleClientSecret"), QStringLiteral("client-secret"));
    QCOMPARE(p.GoogleJetonAcces, QStringLiteral("token-secret"));

    // Another base has secrets of its own.
    p.reinitialiser();
    p.Chemin = env.nouveauDossier(QStringLiteral("autre"));
    Parametres::InitialiserDefauts();
    Parametres::ChargerSecrets();
    QCOMPARE(V("MotDePasse"), QString());

    // A password stored in clear by an older copy is kept until the next save files it away.
    Parametres::AppliquerTexte(QStringLiteral("MotDePasse=ancien\r\n"), Moitie::Perso);
    Parametres::ChargerSecrets();
    QCOMPARE(V("MotDePasse"), QStringLiteral("ancien"));
    QVERIFY(!Parametres::Texte(Moitie::Perso).contains(QStringLiteral("ancien")));
    // An emptied password leaves the store.
    QVERIFY(Parametres::SauverSecrets());
    Parametres::FixerValeur(QStringLiteral("MotDePasse"), QString());
    QVERIFY(Parametres::SauverSecrets());
    Parametres::FixerValeur(QStringLiteral("MotDePasse"), QStringLiteral("x"));
    Parametres::ChargerSecrets();
    QCOMPARE(V("MotDePasse"), QStringLiteral("x"));
  }
};

QTEST_GUILESS_MAIN(TstParametres)
#include "tst_parametres.moc"
