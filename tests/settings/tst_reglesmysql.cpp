// The MySQL connection page without a window: the connection text and its fields, the test on
// a connection of its own (the shared handle and the tested server left alone), and the switch
// of a seeded local base to a fresh MariaDB database of the server ./test starts, with its
// first-connection copy and the secrets of the base.
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "bancparametres.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/changements.h"
#include "data/connexion.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/schema.h"
#include "data/secrets.h"
#include "data/sql.h"
#include "settings/reglesmysql.h"
#include "support/environnement.h"
#include "support/serveurtls.h"

using namespace ReglesMySQL;

namespace {

// A fresh database on the test server holding the program's structure as the shipped file
// gives it, loaded by the standard client as an administrator loads it (none when `structure`
// is false).
struct Serveur {
  std::unique_ptr<Support::BaseMariaDB> base = std::make_unique<Support::BaseMariaDB>();
  bool preparer(bool structure) {
    if (!base->ouverte()) return false;
    if (!structure) return true;
    QString erreur;
    if (Support::chargerParClient(
            base->nomBase(),
            Support::dossierSources() + QStringLiteral("/share/StructureMySQL.sql"), &erreur))
      return true;
    qWarning("%s", qPrintable(erreur));
    return false;
  }
  Champs champs() const {
    const Support::ServeurMariaDB s = Support::serveurMariaDB();
    Champs c;
    c.serveur = s.hote + QLatin1Char(':') + QString::number(s.port);
    c.base = base->nomBase();
    c.identifiant = s.utilisateur;
    c.motDePasse = s.motDePasse;
    return c;
  }
  int compte(const char *table) const {
    QSqlQuery q(base->connexion());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)) || !q.next()) return -1;
    return q.value(0).toInt();
  }
};

void semer() {
  BancParametres::utilisateur(QStringLiteral("paul"), QStringLiteral("PC-1"), QStringLiteral("Paul d'Arc"),
                              QStringLiteral("1;0;"), QStringLiteral("WE=1\r\n"));
  for (const char *nom : {"Relance \"client\"", "Devis"})
    Sql::inserer(QStringLiteral("Modeles"), {{QStringLiteral("NomModele"), QString::fromUtf8(nom)},
                                             {QStringLiteral("TypeModele"), QStringLiteral("0")},
                                             {QStringLiteral("Contenu"), QStringLiteral("Bonjour")}});
  Sql::inserer(QStringLiteral("Liens"), {{QStringLiteral("TitreLien"), QStringLiteral("Société.com")},
                                         {QStringLiteral("Lien"), QStringLiteral("https://x.fr/?q=#nom#")}});
  int n = 0;
  for (const char *activite : {"INFORMATIONS COMMUNES", "INFORMATIONS COMMUNES", "BTP"})
    Sql::inserer(QStringLiteral("Referentiel"), {{QStringLiteral("Famille"), QStringLiteral("Langues")},
                                                 {QStringLiteral("Terme"), QStringLiteral("Terme %1").arg(++n)},
                                                 {QStringLiteral("Activite"), QString::fromLatin1(activite)},
                                                 {QStringLiteral("Actif"), true}});
}

}  // namespace

class TstReglesMySQL : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::ServeurTLS> m_tls;  // started by the first test that needs it

 private slots:
  void cleanup() {
    Fonctionnel::FermerBase();
    principale().reinitialiser();
  }

  // The text and the fields, both ways.
  void texte_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("serveur");
    QTest::addColumn<QString>("motDePasse");
    QTest::addColumn<QString>("option");
    QTest::newRow("port") << "ODBC;DRIVER=D;SERVER=db.local;PORT=3307;DATABASE=b;UID=u;PWD=p;OPTION=3"
                          << "db.local:3307" << "p" << "3";
    QTest::newRow("sans port") << "ODBC;DRIVER=D;SERVER=db.local;DATABASE=b;UID=u;PWD=p;OPTION=3"
                               << "db.local" << "p" << "3";
    // "PORT=" inside the password: read with the port layout.
    QTest::newRow("PORT= ailleurs") << "ODBC;DRIVER=D;SERVER=h;DATABASE=b;UID=u;PWD=xPORT=1;OPTION=3"
                                    << "h:b" << "3" << "18451";
  }
  void texte() {
    QFETCH(QString, texte);
    QFETCH(QString, serveur);
    QFETCH(QString, motDePasse);
    QFETCH(QString, option);
    Support::Environnement env;
    Champs c;
    LireTexte(texte, c);
    QCOMPARE(c.serveur, serveur);
    QCOMPARE(c.motDePasse, motDePasse);
    QCOMPARE(c.option, option);
  }

  // A host and its port; an address with several ":" (IPv6) is a host alone; the SSL items read from a text stay when a later
  // text lacks them; SSLVERIFY=0 writes no item; an empty text leaves the fields.
  void ssl() {
    Support::Environnement env;
    Champs c;
    c.serveur = QStringLiteral("db.local:3307");
    QVERIFY(ConstruireTexte(c).contains(QLatin1String(";SERVER=db.local;PORT=3307;DATABASE=")));
    c.serveur = QStringLiteral("fe80::1");
    QVERIFY(ConstruireTexte(c).contains(QLatin1String(";SERVER=fe80::1;DATABASE=")));
    QString hote;
    int port = 0;
    SeparerServeur(QStringLiteral("db.local"), &hote, &port);
    QCOMPARE(port, 3306);
    SeparerServeur(QStringLiteral("fe80::1"), &hote, &port);
    QCOMPARE(hote, QStringLiteral("fe80::1"));
    QCOMPARE(port, 3306);
    SeparerServeur(QStringLiteral("db.local:3307"), &hote, &port);
    QCOMPARE(hote, QStringLiteral("db.local"));
    QCOMPARE(port, 3307);
    LireTexte(QStringLiteral("ODBC;DRIVER=D;SERVER=h;DATABASE=b;UID=u;PWD=p;OPTION=3;SSLCA=/ca.pem;SSLVERIFY=0"), c);
    QCOMPARE(principale().vMySQLSSLCA, QStringLiteral("/ca.pem"));
    QCOMPARE(principale().vMySQLSSLVerif, QStringLiteral("0"));
    QCOMPARE(principale().vMySQLSSLNoTLS1, QStringLiteral("0"));
    LireTexte(QStringLiteral("ODBC;DRIVER=D;SERVER=h2;DATABASE=b;UID=u;PWD=p;OPTION=3"), c);
    QCOMPARE(principale().vMySQLSSLCA, QStringLiteral("/ca.pem"));
    const QString rebati = ConstruireTexte(c);
    QVERIFY(rebati.endsWith(QLatin1String(";OPTION=3;SSLCA=/ca.pem")));
    LireTexte(QString(), c);
    QCOMPARE(c.serveur, QStringLiteral("h2"));
    QString message;
    Champs vide;
    vide.serveur.clear();
    QCOMPARE(ChampManquant(vide, &message), QStringLiteral("ODBCserveur"));
    QCOMPARE(message, QStringLiteral("ODBCserveur, Information obligatoire"));
  }

  // The test of a connection that asks for the server's certificate to be verified: a server
  // that shows the check the right certificate and the driver's connection one of another name
  // (a relay in front of a TLS server of its own) fails on the driver's refusal, told whole;
  // the right certificate on both passes.
  void testerServeurVerifie_data() {
    QTest::addColumn<QString>("pilote");
    QTest::newRow("autre nom") << "autre";
    QTest::newRow("bon nom") << "bon";
  }

  void testerServeurVerifie() {
    QFETCH(QString, pilote);
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    if (!m_tls) {
      m_tls = std::make_unique<Support::ServeurTLS>();
      QString erreur;
      if (!m_tls->demarrer(&erreur)) m_tls.reset();
      QVERIFY2(m_tls, qPrintable(QStringLiteral("Serveur MariaDB TLS : ") + erreur));
    }
    QVERIFY(m_tls->servir(QStringLiteral("bon")));
    Support::RelaisCertificat relais;
    // The test probes the server, checks it, then the driver connects.
    const int port = relais.demarrer(*m_tls, pilote, 3);
    QVERIFY(port > 0);
    principale().vMySQLSSLCA = m_tls->chemin("autoriteA.pem");
    principale().vMySQLSSLMode = QStringLiteral("VERIFY_IDENTITY");
    Champs c;
    c.serveur = QStringLiteral("127.0.0.1:%1").arg(port);
    c.base = QStringLiteral("tls");
    c.identifiant = QStringLiteral("tamsrow");
    c.motDePasse = m_tls->motDePasse;
    const Test t = Tester(c);
    principale().vMySQLSSLCA.clear();
    principale().vMySQLSSLMode.clear();
    QVERIFY(m_tls->servir(QStringLiteral("bon")));
    if (pilote == QLatin1String("bon")) {
      QVERIFY2(t.ok, qPrintable(t.message));
      return;
    }
    QVERIFY(!t.ok);
    QVERIFY2(t.message.startsWith(QStringLiteral("Le certificat présenté par le serveur MySQL "
                                                 "127.0.0.1:%1 à la connexion de la base est "
                                                 "refusé (")
                                      .arg(port)) &&
                 t.message.endsWith(QStringLiteral(") : connexion à la base refusée.")),
             qPrintable(t.message));
  }

  void cleanupTestCase() { m_tls.reset(); }

  // The test: a wrong password fails and changes nothing; the right one passes on a connection
  // of its own, and only then does the connection text change (its password to the Secrets
  // store, masked in the debug trace).
  void tester() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Serveur s;
    QVERIFY2(s.preparer(true), s.base->erreur());
    QVERIFY(PiloteDisponible());
    Champs c = s.champs();
    c.motDePasse = QStringLiteral("mauvais");
    Test t = Tester(c);
    QVERIFY(!t.ok);
    QCOMPARE(t.indic[0], Etat::Valide);
    QCOMPARE(t.indic[1], Etat::Valide);
    QVERIFY(!t.message.isEmpty());
    AppliquerTest(t);
    QVERIFY(principale().ODBCconnexion.isEmpty());
    // Nobody listens there: the server is crossed, the open fails.
    Champs ferme = s.champs();
    ferme.serveur = QStringLiteral("127.0.0.1:1");
    t = Tester(ferme);
    QCOMPARE(t.indic[1], Etat::Croix);
    QVERIFY(!t.ok);

    principale().ModeDebug = 1;
    t = Tester(s.champs());
    QVERIFY2(t.ok, qPrintable(t.message));
    QVERIFY(t.message.isEmpty());
    AppliquerTest(t);
    QCOMPARE(principale().ODBCconnexion, t.texte);
    QVERIFY(!Fonctionnel::ModeODBC());  // no settings file written by a test
    QVERIFY(Sql::existe(QStringLiteral("SELECT * FROM Utilisateurs WHERE UserName = ?"), {QStringLiteral("jean")}));
    QCOMPARE(s.compte("Utilisateurs"), 0);  // nothing written into the tested server
    const QString trace = Systeme::LireFichier(Systeme::FichierLogDebug(QDate(2026, 3, 16)));
    QVERIFY(trace.contains(QLatin1String("PWD=****")));
    if (!s.champs().motDePasse.isEmpty()) QVERIFY(!trace.contains(s.champs().motDePasse));
    // A text without its password gets it back from the store.
    const QString sans = Systeme::MasquerMotDePasse(t.texte).replace(QStringLiteral("PWD=****"), QStringLiteral("PWD="));
    QCOMPARE(AvecMotDePasse(sans), t.texte);
  }

  // A verified connection asked of a server that speaks no TLS: the test refuses it with its
  // reason before any account is sent, and the connection text stays as it was.
  void testerVerifie() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Serveur s;
    QVERIFY2(s.preparer(false), s.base->erreur());
    principale().vMySQLSSLMode = QStringLiteral("VERIFY_IDENTITY");
    const Support::ServeurMariaDB m = Support::serveurMariaDB();
    const Test t = Tester(s.champs());
    QVERIFY(!t.ok);
    QCOMPARE(t.message,
             QStringLiteral("Le serveur MySQL %1:%2 n'accepte pas de connexion chiffrée (TLS) "
                            "alors que la vérification de son certificat est demandée : "
                            "connexion à la base refusée.")
                 .arg(m.hote)
                 .arg(m.port));
    AppliquerTest(t);
    QVERIFY(principale().ODBCconnexion.isEmpty());
  }

  // The switch of a seeded local base to an empty server: users, templates, links and the
  // common terms copied (counter keys given by the server), the settings file written
  // owner-only, the program on the server with the user found there, the secrets kept.
  void basculer() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    semer();
    Serveur s;
    QVERIFY2(s.preparer(true), s.base->erreur());
    // A server base made when a postcode held 7 characters: widened at the program's opening.
    QSqlQuery ancienne(s.base->connexion());
    QVERIFY(ancienne.exec(QStringLiteral("ALTER TABLE Societes MODIFY COLUMN CP VARCHAR(7)")));
    Fonctionnel::UtiliserConnexion(QString());
    QVERIFY(Parametres::FixerValeur(QStringLiteral("MotDePasse"), QStringLiteral("secret-pop")));
    QVERIFY(Parametres::SauverSecret(QStringLiteral("MotDePasse")));
    const QString locale = Parametres::IdentiteBase();
    // Every template of the local base goes: the two sown and those of its first start.
    const int modelesLocaux = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Modeles")).toInt();
    QVERIFY(modelesLocaux > 2);
    const Test t = Tester(s.champs());
    QVERIFY2(t.ok, qPrintable(t.message));
    QStringList textes, appels;
    Ecrans e;
    e.progression = [&textes](const QString &x) { textes << x; };
    e.decharger = [&appels] { appels << QStringLiteral("decharger"); };
    e.recharger = [&appels] { appels << QStringLiteral("recharger"); };
    Copie copie;
    principale().ModeDebug = 1;
    const Systeme::AvisValeur<IssueBascule> bascule = Basculer(t, e, &copie);
    QCOMPARE(bascule.valeur, IssueBascule::Basculee);
    QCOMPARE(appels, (QStringList{QStringLiteral("decharger"), QStringLiteral("recharger")}));
    // The debug trace follows the switch step by step, the password masked.
    {
      const QString trace = Systeme::LireFichier(Systeme::FichierLogDebug(QDate(2026, 3, 16)));
      qsizetype avant = -1;
      for (const char *ligne :
           {"label22_click , utilisateurs0;0", "label22_click , modèles;0", "label22_click , liens;0",
            "label22_CLixk , ODBCconnexion;", "label22_click , SupprimeCache;SupprimeCache",
            "label22_click , SupprimeCacheCV;SupprimeCacheCV", "label22_click , Unloads;Unloads",
            "label22_click , OuvrirUtilisateur;OuvrirUtilisateur", "label22_click , loads;loads"}) {
        const qsizetype ici = trace.indexOf(QLatin1String("Formparametres;") + QString::fromUtf8(ligne));
        QVERIFY2(ici > avant, ligne);
        avant = ici;
      }
      if (!s.champs().motDePasse.isEmpty()) QVERIFY(!trace.contains(s.champs().motDePasse));
    }
    principale().ModeDebug = 0;
    QCOMPARE(copie.utilisateurs, 3);  // Systeme, jean, paul
    QCOMPARE(copie.modeles, modelesLocaux);
    QCOMPARE(copie.liens, 1);
    QCOMPARE(copie.referentiel, 2);
    QCOMPARE(copie.refuses, 0);
    QVERIFY(textes.contains(QStringLiteral("Preparation à la première connexion")));
    QVERIFY(textes.contains(QStringLiteral("Preparation à la première connexion (Relance \"client\")")));
    QVERIFY(textes.contains(QStringLiteral("Preparation à la première connexion (2/500)")));
    QCOMPARE(bascule.avis.message,
             QStringLiteral("La base MySQL Orvelle est désignée comme base par défaut"));
    QCOMPARE(r.nombre(), 0);
    // The settings file of the connection: its stored form, for its owner only.
    const QString fichier = Systeme::FichierConnexionODBC();
    QVERIFY(QFileInfo::exists(fichier));
    QCOMPARE(QFileInfo(fichier).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QCOMPARE(Systeme::Debrouiller(Systeme::LireFichier(fichier)), t.texte);
    // The program now works on the server, whose postcodes hold the longest in use.
    QVERIFY(Fonctionnel::ModeODBC());
    QCOMPARE(Fonctionnel::OuvrirBase().driverName(), QStringLiteral("QMYSQL"));
    QCOMPARE(Sql::valeur(
                 QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
                                "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'Societes' "
                                "AND COLUMN_NAME = 'CP'"))
                 .toInt(),
             11);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Utilisateur FROM Utilisateurs WHERE UserName = ?"),
                         {QStringLiteral("paul")}).toString(),
             QStringLiteral("Paul d'Arc"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Utilisateurs WHERE UserName = ?"),
                         {QStringLiteral("jean")}).toInt(), 1);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Lien FROM Liens")).toString(), QStringLiteral("https://x.fr/?q=#nom#"));
    QCOMPARE(s.compte("Referentiel"), 2);
    QVERIFY(Parametres::IdentiteBase() != locale);
    QCOMPARE(Parametres::Valeur(QStringLiteral("MotDePasse")), QStringLiteral("secret-pop"));

    // Connecting again to the same server: nothing is copied again.
    QCOMPARE(Basculer(t, e, &copie).valeur, IssueBascule::Basculee);
    QCOMPARE(copie.utilisateurs, -1);
    QCOMPARE(copie.modeles, -1);
    QCOMPARE(s.compte("Modeles"), modelesLocaux);

    // What is changed on the server outside the program reaches this copy's screens after
    // the switch, without a restart: a company added and one changed.
    QObject ecran;
    QSet<qint64> vues;
    Changements::Abonner(&ecran, [&vues](const Changements::Lot &l) {
      vues += l.fiches(QStringLiteral("Societes"));
    });
    QVERIFY(Fonctionnel::OuvrirBase().isOpen());
    QTRY_VERIFY(Changements::Relever() >= 0);
    QSqlQuery dehors(s.base->connexion());
    QVERIFY(dehors.exec(QStringLiteral("INSERT INTO Societes (RaisonSociale) VALUES ('DEHORS')")));
    const qint64 ajoutee = dehors.lastInsertId().toLongLong();
    QVERIFY(ajoutee > 0);
    QTRY_VERIFY_WITH_TIMEOUT((Changements::Relever(), vues.contains(ajoutee)), 10000);
    QVERIFY(dehors.exec(
        QStringLiteral("UPDATE Societes SET Ville = 'LYON' WHERE Num = %1").arg(ajoutee)));
    vues.clear();
    QTRY_VERIFY_WITH_TIMEOUT((Changements::Relever(), vues.contains(ajoutee)), 10000);
  }

  // Without right 11, "Se connecter à cette base de données" from a local base copies nothing of
  // the firm to the server it names (users, templates, referential) and leaves this computer
  // on its base, the refusal text coming back for the box; the copy itself refuses too.
  void basculerSansDroit11() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    semer();
    Serveur s;
    QVERIFY2(s.preparer(true), s.base->erreur());
    Fonctionnel::UtiliserConnexion(QString());
    const Test t = Tester(s.champs());
    QVERIFY2(t.ok, qPrintable(t.message));
    BancParametres::droit11(false);
    QStringList appels;
    Ecrans e;
    e.decharger = [&appels] { appels << QStringLiteral("decharger"); };
    Copie copie;
    const Systeme::AvisValeur<IssueBascule> bascule = Basculer(t, e, &copie);
    QCOMPARE(bascule.valeur, IssueBascule::Echec);
    QCOMPARE(bascule.avis.message, Fonctionnel::TexteSansDroits());
    QVERIFY(copie.sansDroit);
    QVERIFY(appels.isEmpty());
    QVERIFY(!Fonctionnel::ModeODBC());
    QVERIFY(!QFileInfo::exists(Systeme::FichierConnexionODBC()));
    const Copie c = CopierPremiereConnexion(banc.base->connexion(), s.base->connexion());
    QVERIFY(!c.ok);
    QVERIFY(c.sansDroit);
    for (const char *table : {"Utilisateurs", "Modeles", "Liens", "Referentiel"})
      QVERIFY2(s.compte(table) == 0, table);
  }

  // A server whose users exist but no template: templates, links and terms only. A server
  // without the program's tables: the structure message, switched all the same.
  void partiel() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    semer();
    Serveur s;
    QVERIFY2(s.preparer(true), s.base->erreur());
    QSqlQuery q(s.base->connexion());
    QVERIFY(q.exec(QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName) VALUES ('anne', 'PC-9')")));
    // A title longer than the server's column: that row is refused and skipped, the others go.
    QVERIFY(Sql::executer(QStringLiteral("INSERT INTO Liens (TitreLien, Lien) VALUES (?, ?)"),
                          {QString(400, QLatin1Char('x')), QStringLiteral("https://y.fr")})
                .isActive());
    const int modelesLocaux = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Modeles")).toInt();
    const Copie c = CopierPremiereConnexion(banc.base->connexion(), s.base->connexion());
    QVERIFY(c.ok);
    QCOMPARE(c.utilisateurs, -1);
    QCOMPARE(c.modeles, modelesLocaux);
    QCOMPARE(c.liens, 1);
    QCOMPARE(c.refuses, 1);
    QCOMPARE(s.compte("Utilisateurs"), 1);
    QCOMPARE(s.compte("Liens"), 1);

    Serveur vide;
    QVERIFY2(vide.preparer(false), vide.base->erreur());
    Fonctionnel::UtiliserConnexion(QString());
    const Test t = Tester(vide.champs());
    QVERIFY2(t.ok, qPrintable(t.message));
    QStringList annonces;
    Ecrans e;
    e.annonce = [&annonces](const QString &texte) { annonces << texte; };
    QCOMPARE(Basculer(t, e).valeur, IssueBascule::StructureManquante);
    QVERIFY(annonces.contains(
        QStringLiteral("Vous devez soumettre le fichier de structure de base de données dans votre "
                       "interface MySQL. "
                       "Le fichier de structure est fourni dans le Kit de migration")));
    QVERIFY(Fonctionnel::ModeODBC());
  }

  // A copy whose transaction cannot even begin on the target is a failed copy (the switch
  // then keeps this computer on its base), not a table left uncopied.
  void transactionImpossible() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    semer();
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("cible.dat"));
    QString erreur;
    QVERIFY2(Schema::creerFichierBase(fichier, &erreur), qPrintable(erreur));
    {
      QSqlDatabase cible = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                     QStringLiteral("tst_reglesmysql_cible"));
      cible.setDatabaseName(fichier);
      QVERIFY(cible.open());
      QVERIFY(cible.transaction());  // already in one: the copy cannot begin its own
      const Copie c = CopierPremiereConnexion(banc.base->connexion(), cible);
      QVERIFY(!c.ok);
      QVERIFY(cible.rollback());
      cible.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tst_reglesmysql_cible"));
  }

  // Secrets follow the base only when the new one has none of its own.
  void secrets() {
    Support::Environnement env;
    QVERIFY(Secrets::Ecrire(QStringLiteral("local:/a|MotDePasse"), QStringLiteral("x")));
    QVERIFY(Secrets::Ecrire(QStringLiteral("local:/a|GooglePass"), QStringLiteral("y")));
    QCOMPARE(CopierSecrets(QStringLiteral("local:/a"), QStringLiteral("mysql:u@h:0/b")), 2);
    QCOMPARE(Secrets::Lire(QStringLiteral("mysql:u@h:0/b|GooglePass")), QStringLiteral("y"));
    QVERIFY(Secrets::Ecrire(QStringLiteral("local:/a|MotDePasse"), QStringLiteral("z")));
    QCOMPARE(CopierSecrets(QStringLiteral("local:/a"), QStringLiteral("mysql:u@h:0/b")), 0);
    QCOMPARE(Secrets::Lire(QStringLiteral("mysql:u@h:0/b|MotDePasse")), QStringLiteral("x"));
  }
};

QTEST_MAIN(TstReglesMySQL)
#include "tst_reglesmysql.moc"
