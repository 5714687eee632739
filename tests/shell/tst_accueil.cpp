// The splash window: hidden in the background copy, its fade-in at the console only, and the
// update check against a local version page: versions compare as numbers, the offer only
// opens the download page.
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

#include "common/fenetres.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/liensfenetre.h"
#include "shell/accueil.h"
#include "shell/liaisons.h"
#include "support/environnement.h"
#include "ui/formvide.h"

// Serves one version page to every request.
class ServeurVersion : public QObject {
  Q_OBJECT
 public:
  explicit ServeurVersion(const QByteArray &page) : m_page(page) {
    m_serveur.listen(QHostAddress::LocalHost);
    connect(&m_serveur, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket *s = m_serveur.nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          m_chemins << QString::fromLatin1(s->readAll().split(' ').value(1));
          s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                   QByteArray::number(m_page.size()) + "\r\n\r\n" + m_page);
          s->disconnectFromHost();
        });
      }
    });
  }
  QUrl adresse() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/maj/").arg(m_serveur.serverPort()));
  }
  QStringList m_chemins;

 private:
  QTcpServer m_serveur;
  QByteArray m_page;
};

// Receives the addresses the program asks the desktop to open.
class Ouvreur : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> adresses;
 public slots:
  void ouvrir(const QUrl &u) { adresses << u; }
};

class TstAccueil : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_repondeur = std::make_unique<Systeme::RepondeurEnregistreur>(1);
    qunsetenv("SSH_CONNECTION");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_ouvreur, "ouvrir");
    m_ouvreur.adresses.clear();
  }
  void cleanup() {
    Accueil::Decharger();
    FormVide::Decharger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    qunsetenv("SSH_CONNECTION");
    m_repondeur.reset();
    m_env.reset();
  }

  // A screen loaded after the start-up (a switch of base from the settings) writes its
  // loading steps on no splash: none comes back over the work (its presence holds the looks
  // at the other users' changes); while the start-up shows it, the steps are written there.
  void etapesDeChargement() {
    Shell::LierOperations();
    LiensFenetre::InfoAccueil(QStringLiteral("Chargement des données (4)"));
    QVERIFY(!Accueil::Instance());
    Accueil *a = Accueil::Charger();
    QVERIFY(a);
    LiensFenetre::InfoAccueil(QStringLiteral("Chargement des données (4d)"));
    QCOMPARE(Accueil::Instance(), a);
    QCOMPARE(a->Info->text(), QStringLiteral("Chargement des données (4d)"));
  }

  void versions_data() {
    QTest::addColumn<QString>("distante");
    QTest::addColumn<bool>("plusRecente");
    QTest::newRow("5.9.1") << "5.9.1" << true;
    QTest::newRow("5.10.0") << "5.10.0" << true;
    QTest::newRow("6.0.0") << "6.0.0" << true;
    QTest::newRow("même") << "5.9.0" << false;
    QTest::newRow("5.9") << "5.9" << false;
    QTest::newRow("5.9.0.1") << "5.9.0.1" << true;
    QTest::newRow("plus ancienne") << "5.8.12" << false;
    QTest::newRow("sans nombre") << "Version 6.0.0" << false;
    QTest::newRow("zéro") << "0.9.9" << false;
    QTest::newRow("vide") << "" << false;
  }
  void versions() {
    QFETCH(QString, distante);
    QTEST(Accueil::VersionPlusRecente(distante, QStringLiteral("5.9.0")), "plusRecente");
  }

  void texteDePage() {
    QCOMPARE(Accueil::TexteDePage(QStringLiteral(
                 "<html><head><title>v</title><script>document.write('x');</script></head>"
                 "<body>\n<p>5.9.1</p>\n</body></html>")),
             QStringLiteral("5.9.1"));
  }

  void copieAuto() {
    principale().Argument = QStringLiteral("Auto");
    principale().Perso.insert(QStringLiteral("ControleMAJ"), 2);
    Accueil *a = Accueil::Charger();
    QVERIFY(a);
    QVERIFY(!a->isVisible());
    QVERIFY(a->etapesOpacite().isEmpty());
    QVERIFY(!a->verificationFaite());
  }

  // The fade-in runs on a timer: the load returns at once (the start-up goes on), then the
  // steps come 40 ms apart, each one due by then taken in order, ending at 241.
  void fonduALaConsole() {
    Accueil *a = Accueil::Charger();
    QVERIFY(a && a->isVisible());
    QVERIFY(a->fonduEnCours());
    QCOMPARE(a->etapesOpacite(), QList<int>{1});
    QList<int> attendues{1};
    for (int alpha = 1; alpha <= 241; alpha += 20) attendues << alpha;
    QTRY_COMPARE(a->etapesOpacite(), attendues);  // ends at 241
    QVERIFY(!a->fonduEnCours());
    QCOMPARE(Systeme::AlphaCourant(a), 241);
    QCOMPARE(
        a->Label1->text(),
        QStringLiteral("Version %1.%2").arg(Accueil::VersionMajeure).arg(Accueil::VersionMineure));
    QCOMPARE(a->Label2->text(), QStringLiteral("Révision %1").arg(Accueil::Revision));
    QCOMPARE(a->Info->text(), QStringLiteral("Ouverture de la base de données"));
    QVERIFY(a->imageChargee());
    QVERIFY(!a->verificationFaite());  // the setting is not 2
    Accueil::DefinirInfo(QStringLiteral("Chargement des sociétés"));
    QCOMPARE(a->Info->text(), QStringLiteral("Chargement des sociétés"));
    // A click hides it.
    QTest::mouseClick(a, Qt::LeftButton);
    QVERIFY(!a->isVisible());
  }

  void sessionDistante() {
    qputenv("SSH_CONNECTION", "10.0.0.1 5000 10.0.0.2 22");
    ServeurVersion serveur("<html><body>9.0.0</body></html>");
    Accueil::DefinirAdresseServeur(serveur.adresse());
    principale().Perso.insert(QStringLiteral("ControleMAJ"), 2);
    Accueil *a = Accueil::Charger();
    QCOMPARE(a->etapesOpacite(), QList<int>{255});
    QVERIFY(a->isVisible());
    QVERIFY(!a->verificationFaite());
    QVERIFY(serveur.m_chemins.isEmpty());
  }

  void finPendantLeFondu() {
    principale().Terminer = true;
    principale().Perso.insert(QStringLiteral("ControleMAJ"), 2);
    Accueil *a = Accueil::Charger();
    QVERIFY(!a->verificationFaite());  // the load ended before the update check
    QTRY_VERIFY(!a->fonduEnCours());
    QVERIFY(!a->isVisible());
    QCOMPARE(a->etapesOpacite(), (QList<int>{1, 1}));
  }

  // A start-up that keeps the interface thread busy: the steps due are taken at its next
  // status line, so the splash is as opaque as the time spent asks.
  void fonduPendantUnTravailLong() {
    Accueil *a = Accueil::Charger();
    QElapsedTimer travail;
    travail.start();
    while (travail.elapsed() < 250) {
    }  // no event runs meanwhile
    Accueil::DefinirInfo(QStringLiteral("Chargement des données"));
    QVERIFY2(a->etapesOpacite().size() >= 7,
             qPrintable(QString::number(a->etapesOpacite().size())));
    QCOMPARE(a->etapesOpacite().mid(0, 7), (QList<int>{1, 1, 21, 41, 61, 81, 101}));
    QCOMPARE(Systeme::AlphaCourant(a), a->etapesOpacite().last());
  }

  // A click hides the splash for good: the rest of the fade-in does not show it again.
  void clicPendantLeFondu() {
    Accueil *a = Accueil::Charger();
    QTRY_VERIFY(a->etapesOpacite().size() >= 3);
    QTest::mouseClick(a, Qt::LeftButton);
    QVERIFY(!a->isVisible());
    QVERIFY(!a->fonduEnCours());
  }

  void miseAJour_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("controle");
    QTest::addColumn<int>("reponse");
    QTest::addColumn<bool>("offre");
    QTest::addColumn<bool>("ouverte");
    const QByteArray plusRecente =
        "<html><body><p>" + Accueil::VersionComplete().toLatin1() + ".1</p></body></html>";
    QTest::newRow("offre acceptée") << plusRecente << 2 << 1 << true << true;
    QTest::newRow("offre refusée") << plusRecente << 2 << 2 << true << false;
    QTest::newRow("même version") << ("<p>" + Accueil::VersionComplete().toLatin1() + "</p>") << 2
                                  << 1 << false << false;
    QTest::newRow("réglage à 1") << plusRecente << 1 << 1 << false << false;
  }
  void miseAJour() {
    QFETCH(QByteArray, page);
    QFETCH(int, controle);
    QFETCH(int, reponse);
    QFETCH(bool, offre);
    QFETCH(bool, ouverte);
    ServeurVersion serveur(page);
    Accueil::DefinirAdresseServeur(serveur.adresse());
    principale().Perso.insert(QStringLiteral("ControleMAJ"), controle);
    m_repondeur->repondre({reponse});
    Accueil *a = Accueil::Charger();
    QVERIFY(a);
    QCOMPARE(a->verificationFaite(), controle == 2);
    if (controle == 2)
      QCOMPARE(serveur.m_chemins, QStringList{QStringLiteral("/maj/versionv5.htm")});
    QCOMPARE(m_repondeur->nombre(), offre ? 1 : 0);
    if (offre) {
      QCOMPARE(m_repondeur->dernier(),
               QStringLiteral("Une mise à jour de TamsrowV5 est disponible, Souhaitez-vous la "
                              "télécharger maintenant ?"));
      QCOMPARE(m_repondeur->questions(), QList<bool>{true});
    }
    QCOMPARE(m_ouvreur.adresses.size(), ouverte ? 1 : 0);
    if (ouverte)
      QCOMPARE(m_ouvreur.adresses.first(),
               serveur.adresse().resolved(QUrl(QStringLiteral("telechargement.htm"))));
    // Nothing ends the program; the splash goes on with the start-up.
    QVERIFY(!principale().Terminer);
    QVERIFY(a->isVisible());
    QCOMPARE(a->Info->text(), QStringLiteral("Ouverture de la base de données"));
  }

  void sousLaCouverture() {
    ServeurVersion serveur("<p>1.0.0</p>");
    Accueil::DefinirAdresseServeur(serveur.adresse());
    principale().Perso.insert(QStringLiteral("ControleMAJ"), 2);
    FormVide::Charger();
    Accueil *a = Accueil::Charger();
    QCOMPARE(a->etapesOpacite(), QList<int>{255});  // no fade-in
    QVERIFY(a->verificationFaite());                // the check still runs
  }

  void serveurInjoignable() {
    QTcpServer ferme;
    QVERIFY(ferme.listen(QHostAddress::LocalHost));
    const quint16 port = ferme.serverPort();
    ferme.close();
    Accueil::DefinirAdresseServeur(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    principale().Perso.insert(QStringLiteral("ControleMAJ"), 2);
    Accueil *a = Accueil::Charger();
    QVERIFY(a->verificationFaite());
    QCOMPARE(m_repondeur->nombre(), 0);
    QVERIFY(a->isVisible());
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Systeme::RepondeurEnregistreur> m_repondeur;
  Ouvreur m_ouvreur;
};

QTEST_MAIN(TstAccueil)
#include "tst_accueil.moc"
