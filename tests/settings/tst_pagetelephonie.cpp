// Section 5 of the settings window: the dialling methods kept exclusive, the boxes that follow
// caller identification, and the two tests driven on the window against a scripted modem at
// the other end of a pseudo-terminal pair (socat): a silent modem, one that takes a caller
// identification command, one without any; the dialler test closing the line.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

#include "bancparametres.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "settings/formparametres.h"
#include "settings/pagetelephonieregles.h"
#include "shell/liaisonscomptes.h"
#include "shell/modem.h"
#include "support/data/photo.h"

namespace {

// The modem side of the line: echoes each command, then answers "OK" unless told otherwise
// ("" for silence).
class PageTelModem : public QObject {
 public:
  QStringList commandes;
  QHash<QString, QString> reponses;

  bool ouvrir(const QString &chemin) {
    m_port.setPortName(chemin);
    if (!m_port.open(QIODevice::ReadWrite)) return false;
    connect(&m_port, &QSerialPort::readyRead, this, [this] { lire(); });
    return true;
  }

 private:
  void lire() {
    m_recu += m_port.readAll();
    qsizetype fin;
    while ((fin = m_recu.indexOf('\r')) >= 0) {
      const QString ligne = QString::fromLatin1(m_recu.left(fin)).trimmed();
      m_recu.remove(0, fin + 1);
      if (ligne.isEmpty()) continue;
      commandes << ligne;
      const QString reponse = reponses.value(ligne, QStringLiteral("OK"));
      QByteArray texte = ligne.toLatin1() + "\r";
      if (!reponse.isEmpty()) texte += "\r\n" + reponse.toLatin1() + "\r\n";
      m_port.write(texte);
      m_port.flush();
    }
  }
  QSerialPort m_port;
  QByteArray m_recu;
};

// A pseudo-terminal pair: `programme()` is the device the page's PortCOM names.
class PageTelLigne {
 public:
  QTemporaryDir dossier;
  QProcess socat;
  PageTelModem modem;

  QString programme() const { return dossier.filePath(QStringLiteral("programme")); }
  bool demarrer() {
    const QString cote = dossier.filePath(QStringLiteral("modem"));
    socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + cote,
                                          QStringLiteral("pty,raw,echo=0,link=") + programme()});
    if (!socat.waitForStarted(5000)) return false;
    if (!QTest::qWaitFor([&] { return QFile::exists(cote) && QFile::exists(programme()); }, 5000))
      return false;
    return modem.ouvrir(cote);
  }
  ~PageTelLigne() {
    Modem::instance().fermer();
    socat.terminate();
    socat.waitForFinished(3000);
  }
};

template <class T>
T *pageTel_controle(QWidget *w, const char *nom) {
  T *c = w->findChild<T *>(QString::fromUtf8(nom));
  if (!c) qWarning("controle absent : %s", nom);
  return c;
}

void pageTel_cliquer(QWidget *w) {
  QVERIFY(w && w->isVisible());
  if (auto *c = qobject_cast<QCheckBox *>(w))
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
  else
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void pageTel_taper(QLineEdit *t, const QString &texte) {
  QVERIFY(t);
  t->setFocus();
  t->selectAll();
  QTest::keyClick(t, Qt::Key_Delete);
  QTest::keyClicks(t, texte);
}

FormParametres *pageTel_ouvrir() {
  Ecrans::AfficherParam(5);
  FormParametres *f = FormParametres::Instance();
  if (f && !QTest::qWaitForWindowExposed(f)) return nullptr;
  return f;
}

}  // namespace

class TstPageTelephonie : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    PageTelephonie::PauseCommandeMs() = 30;
    PageTelephonie::PauseNumeroteurMs() = 20;
    // The test line is another process: on a loaded machine its "OK" may come after the
    // modems' 200 ms, and the page would then go on to the next command.
    Modem::DelaiReponseMs() = 3000;
  }
  void init() {
    Parametrage::EnregistrerEcrans([](const QString &, const QStringList &) { return true; });
    Shell::LierComptes();
  }
  void cleanup() {
    Ecrans::DechargerTout();
    Modem::instance().fermer();
    principale().reinitialiser();
  }

  // Each method box unticks the three others when it is ticked; unticking leaves none.
  void methodes_data() {
    QTest::addColumn<QStringList>("coches");
    QTest::addColumn<QString>("clic");
    QTest::addColumn<QStringList>("apres");
    QTest::newRow("fixe après Skype")
        << QStringList{"UtiliserSkype"} << "UtiliserFixe" << QStringList{"UtiliserFixe"};
    QTest::newRow("la seule décochée")
        << QStringList{"Numeroteur"} << "Numeroteur" << QStringList{};
    QTest::newRow("ligne de commande") << QStringList{"UtiliserSkype", "UtiliserFixe"}
                                       << "UtiliserXLite" << QStringList{"UtiliserXLite"};
  }
  void methodes() {
    QFETCH(QStringList, coches);
    QFETCH(QString, clic);
    QFETCH(QStringList, apres);
    BancParametres banc(Support::Moteur::SQLite);
    for (const QString &m : PageTelephonie::Methodes())
      Parametres::FixerValeur(m, coches.contains(m) ? QStringLiteral("1") : QStringLiteral("0"));
    FormParametres *f = pageTel_ouvrir();
    QVERIFY(f);
    pageTel_cliquer(pageTel_controle<QCheckBox>(f, clic.toLatin1().constData()));
    QStringList cochees;
    for (const QString &m : PageTelephonie::Methodes())
      if (pageTel_controle<QCheckBox>(f, m.toLatin1().constData())->isChecked()) cochees << m;
    QCOMPARE(cochees, apres);
    for (const QString &m : PageTelephonie::Methodes())
      QCOMPARE(f->page().coche(m), apres.contains(m));
  }

  // Unticking PresentationNumero greys MajTel, CreerTel and InformerTel with their ticks kept;
  // ticking it again ticks MajTel and CreerTel.
  void presentationNumero() {
    BancParametres banc(Support::Moteur::SQLite);
    Parametres::FixerValeur(QStringLiteral("PresentationNumero"), QStringLiteral("1"));
    Parametres::FixerValeur(QStringLiteral("MajTel"), QStringLiteral("0"));
    Parametres::FixerValeur(QStringLiteral("CreerTel"), QStringLiteral("1"));
    Parametres::FixerValeur(QStringLiteral("InformerTel"), QStringLiteral("1"));
    FormParametres *f = pageTel_ouvrir();
    QVERIFY(f);
    auto *presentation = pageTel_controle<QCheckBox>(f, "PresentationNumero");
    auto *maj = pageTel_controle<QCheckBox>(f, "MajTel");
    auto *creer = pageTel_controle<QCheckBox>(f, "CreerTel");
    auto *informer = pageTel_controle<QCheckBox>(f, "InformerTel");
    QVERIFY(maj->isEnabled() && informer->isEnabled());
    pageTel_cliquer(presentation);
    QVERIFY(!maj->isEnabled() && !creer->isEnabled() && !informer->isEnabled());
    QVERIFY(!maj->isChecked() && creer->isChecked() && informer->isChecked());
    pageTel_cliquer(presentation);
    QVERIFY(maj->isEnabled() && creer->isEnabled() && informer->isEnabled());
    QVERIFY(maj->isChecked() && creer->isChecked() && informer->isChecked());
    QCOMPARE(f->page().valeur(QStringLiteral("MajTel")), QStringLiteral("1"));
  }

  // "Tester les paramètres" on the port typed on the page (not saved): the commands sent and
  // the messages shown, the window live meanwhile and the port left open.
  void testModem_data() {
    QTest::addColumn<QStringList>("refuses");
    QTest::addColumn<QStringList>("commandes");
    QTest::addColumn<QStringList>("messages");
    const QString correct = QStringLiteral("Connexion correcte au modem");
    QTest::newRow("muet") << QStringList{"ATZ"} << QStringList{"ATZ"}
                          << QStringList{QStringLiteral("Le modem 56Kb ne répond pas")};
    QTest::newRow("AT+VCID") << QStringList{"AT#CID=1"}
                             << QStringList{"ATZ", "AT#CID=1", "AT+VCID=1"} << QStringList{correct};
    QTest::newRow("sans présentation")
        << QStringList{"AT#CID=1", "AT+VCID=1", "AT#CLS=8#CID=1",
                       "AT#CID=2", "AT%CCID=1", "AT%CCID=2"}
        << QStringList{"ATZ",      "AT#CID=1",  "AT+VCID=1", "AT#CLS=8#CID=1",
                       "AT#CID=2", "AT%CCID=1", "AT%CCID=2"}
        << QStringList{QStringLiteral("Votre modem semble ne pas être compatible avec la "
                                      "présentation du numéro"),
                       correct};
  }
  void testModem() {
    QFETCH(QStringList, refuses);
    QFETCH(QStringList, commandes);
    QFETCH(QStringList, messages);
    BancParametres banc(Support::Moteur::SQLite);
    Systeme::RepondeurEnregistreur r;
    PageTelLigne ligne;
    QVERIFY(ligne.demarrer());
    // "ATZ" refused means silent: the modem answers nothing.
    for (const QString &c : refuses)
      ligne.modem.reponses.insert(c,
                                  c == QLatin1String("ATZ") ? QString() : QStringLiteral("ERROR"));
    FormParametres *f = pageTel_ouvrir();
    QVERIFY(f);
    pageTel_taper(pageTel_controle<QLineEdit>(f, "PortCOM"), ligne.programme());
    pageTel_cliquer(pageTel_controle<QLabel>(
        f, QTest::currentDataTag() == QByteArray("muet") ? "Label3" : "Label4"));
    QVERIFY(PageTelephonie::TestEnCours());  // back at once
    QTRY_VERIFY_WITH_TIMEOUT(!PageTelephonie::TestEnCours(), 10000);
    QCOMPARE(r.textes(), messages);
    QVERIFY(Modem::instance().estOuvert());
    // The test stops waiting for an answer after its delay, whether the modem has read the
    // command or not: a last command sent behind them tells when the modem has read all.
    Systeme::CommandeModem(QStringLiteral("AT+FIN"));
    QTRY_VERIFY_WITH_TIMEOUT(ligne.modem.commandes.contains(QStringLiteral("AT+FIN")), 10000);
    QCOMPARE(ligne.modem.commandes, commandes + QStringList{QStringLiteral("AT+FIN")});
    QVERIFY(!QApplication::overrideCursor());
    // The typed port was not saved.
    QCOMPARE(Parametres::Valeur(QStringLiteral("PortCOM")), QStringLiteral("3"));
    if (QTest::currentDataTag() == QByteArray("AT+VCID"))
      Support::photo(
          f, QStringLiteral("parametres-telephonie") + Support::suffixe(Support::Moteur::SQLite));
  }

  // A port that does not exist reads as a silent modem.
  void portAbsent() {
    BancParametres banc(Support::Moteur::SQLite);
    Systeme::RepondeurEnregistreur r;
    FormParametres *f = pageTel_ouvrir();
    QVERIFY(f);
    pageTel_taper(pageTel_controle<QLineEdit>(f, "PortCOM"), QStringLiteral("/nonexistent/tty"));
    pageTel_cliquer(pageTel_controle<QLabel>(f, "Label4"));
    QTRY_VERIFY(!PageTelephonie::TestEnCours());
    QCOMPARE(r.textes(), QStringList{QStringLiteral("Le modem 56Kb ne répond pas")});
  }

  // The dialler test closes the line, then tells that no dialler could be started.
  void numeroteur() {
    BancParametres banc(Support::Moteur::SQLite);
    Systeme::RepondeurEnregistreur r;
    PageTelLigne ligne;
    QVERIFY(ligne.demarrer());
    QVERIFY(Modem::instance().ouvrir(ligne.programme()));
    FormParametres *f = pageTel_ouvrir();
    QVERIFY(f);
    pageTel_cliquer(pageTel_controle<QLabel>(f, "ParamNumeroteur"));
    QVERIFY(!Modem::instance().estOuvert());
    QTRY_COMPARE(r.textes(),
                 QStringList{QStringLiteral("Tamsrow n'arrive pas à lancer le numéroteur")});
  }
};

QTEST_MAIN(TstPageTelephonie)
#include "tst_pagetelephonie.moc"
