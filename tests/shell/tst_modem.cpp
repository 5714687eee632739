// The modem through a real pseudo-terminal pair (socat) with a scripted modem at the other
// end: AT commands, caller-identification set-up, dialling, and incoming calls recorded on
// both database engines.
#include <signal.h>

#include <QProcess>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "data/processus.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "shell/appels.h"
#include "shell/modem.h"
#include "support/data/basedetest.h"
#include "support/data/restreint.h"
#include "support/environnement.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The modem side of the line: answers each AT command (echo, then "OK" unless told
// otherwise) and sends rings and caller numbers on demand.
class ModemScripte : public QObject {
 public:
  // Lines read so far, in order and trimmed, including the marker that Ligne::commandesLues()
  // sends; nothing empties the list between steps of a test, so later checks see the earlier
  // commands too.
  QStringList commandes;
  QHash<QString, QString> reponses;  // command -> answer ("" for none); "OK" otherwise
  QByteArray avantReponse;           // sent before every answer (a ring in mid-command)

  // The scripted modem lives in the test's own thread, so it reads and answers just while that
  // thread processes events. The signal is connected after a successful open; on failure nothing
  // is connected and the caller gets false.
  bool ouvrir(const QString &chemin) {
    m_port.setPortName(chemin);
    if (!m_port.open(QIODevice::ReadWrite)) return false;
    connect(&m_port, &QSerialPort::readyRead, this, [this] { lire(); });
    return true;
  }
  // The flush pushes the bytes out without waiting for the next turn of the event loop, so a test
  // can send and then poll straight away.
  void envoyer(const QByteArray &texte) {
    m_port.write(texte);
    m_port.flush();
  }

 private:
  // Cuts the incoming bytes into commands at each carriage return and answers them one by one, in
  // the order received.
  void lire() {
    m_recu += m_port.readAll();
    qsizetype fin;
    // One read may hold half a command or several: "ATZ\rAT#C" gives ATZ now, while "AT#C" stays
    // in m_recu until the rest arrives.
    while ((fin = m_recu.indexOf('\r')) >= 0) {
      const QString ligne = QString::fromLatin1(m_recu.left(fin)).trimmed();
      m_recu.remove(0, fin + 1);
      // Two terminators in a row, or a line feed left between them, give an empty line after
      // trimming; it must be neither recorded nor answered with an "OK".
      if (ligne.isEmpty()) continue;
      commandes << ligne;
      const QString reponse = reponses.value(ligne, QStringLiteral("OK"));
      // The echo ends with a lone carriage return, before any answer. For "AT" with the default
      // answer the program receives "AT\r" then "\r\nOK\r\n"; with avantReponse set to a ring, the
      // ring lands between the two.
      QByteArray texte = ligne.toLatin1() + "\r" + avantReponse;
      // An empty answer still lets the echo through, so a mute modem is one that echoes and then
      // says nothing more.
      if (!reponse.isEmpty()) texte += "\r\n" + reponse.toLatin1() + "\r\n";
      envoyer(texte);
    }
  }
  QSerialPort m_port;
  QByteArray m_recu;
};

// A pseudo-terminal pair: the program's end is set as the PortCOM setting.
class Ligne {
 public:
  // Declared first, hence destroyed last: the directory holding the two links outlives both the
  // process that created them and the scripted modem's port.
  QTemporaryDir dossier;
  QProcess socat;
  ModemScripte modem;

  // Starts the pair, waits for both ends, then gives one to the program and the other to the
  // scripted modem. The program's port is not opened here; tests call Modem::ouvrir() or go
  // through a function that opens it.
  bool demarrer() {
    const QString cote1 = dossier.filePath(QStringLiteral("modem"));
    const QString cote2 = dossier.filePath(QStringLiteral("programme"));
    // Raw mode without echo keeps the terminals from translating carriage returns or repeating
    // characters; otherwise the test would see bytes that neither side sent. The link option gives
    // each end a path known in advance.
    socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + cote1,
                                          QStringLiteral("pty,raw,echo=0,link=") + cote2});
    if (!socat.waitForStarted(5000)) return false;
    // A started process has not necessarily created its terminals yet, so both links are waited
    // for before anything opens them.
    if (!QTest::qWaitFor([&] { return QFile::exists(cote1) && QFile::exists(cote2); }, 5000))
      return false;
    principale().Perso.insert(QStringLiteral("PortCOM"), cote2);
    return modem.ouvrir(cote1);
  }
  // The commands the modem has read once it has read everything sent so far: the program
  // stops waiting for an answer after its delay, whether the modem has read the command or
  // not, so a last command is sent behind them (the line keeps their order) and left out.
  QStringList commandesLues() {
    const QString repere = QStringLiteral("AT+FIN");
    // The list keeps the marker of an earlier call; left there, it would satisfy the wait below at
    // once, before the new marker has been read.
    modem.commandes.removeAll(repere);
    // The result is ignored on purpose: what counts is that the modem reads the marker, which the
    // next wait checks, not that its answer comes back in time.
    Systeme::CommandeModem(repere);
    if (!QTest::qWaitFor([&] { return modem.commandes.contains(repere); }, 10000))
      return modem.commandes + QStringList{QStringLiteral("(repère non lu)")};
    // The marker is removed from a copy alone. The real commands stay in modem.commandes, so a
    // second call returns the whole history again and the caller skips what it has already
    // checked.
    QStringList l = modem.commandes;
    l.removeAll(repere);
    return l;
  }
  // Modem is a single shared instance, so its port is closed here, before the terminal behind it
  // goes away, and the next test can open its own pair. The wait keeps the process from being
  // destroyed while still running.
  ~Ligne() {
    Modem::instance().fermer();
    socat.terminate();
    socat.waitForFinished(3000);
  }
};

struct Popup {
  QString de, contenu;
};

}  // namespace

// Drives the program's modem code against the scripted modem. Pop-ups and process launches are
// intercepted by handlers bound in init() and land in m_popups and m_processus, while messages and
// events go to a test database. Incoming calls are not pushed to the test: it must poll, as
// attendrePopups() does, for received bytes to be handled. Tests build the environment first, then
// the database if needed, then the line, since starting the line writes the port into the
// settings.
class TstModem : public QObject {
  Q_OBJECT

  QList<Popup> m_popups;
  struct Processus {
    qint16 declencheur;
    QString texte;
    qint64 numSoc, numContact;
  };
  QList<Processus> m_processus;

  // Polls like the main window's timer until `n` pop-ups were asked for.
  bool attendrePopups(int n) {
    // The condition itself does the polling, and events are processed between two attempts so that
    // bytes can cross the line. More pop-ups than asked for also succeed; a test that needs an
    // exact number checks the size afterwards.
    return QTest::qWaitFor(
        [&] {
          ModTelephone::LireAppelEntrant();
          return m_popups.size() >= n;
        },
        5000);
  }

  // A table name cannot be bound as an SQL parameter, hence the concatenation; callers pass fixed
  // names.
  int compter(const QString &table) {
    return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
  }

 private slots:
  // One test object serves every test and data row, so the records are emptied before each. The
  // handlers are bound before any call can be polled.
  void init() {
    m_popups.clear();
    m_processus.clear();
    ModTelephone::AfficherAppelEntrant.Lier([this](const QString &de, const QString &contenu) {
      m_popups.append({de, contenu});
    });
    ModProcessus::LancerProcessus.Lier([this](int d, qint64 s, qint64 c, const QString &t) {
      // The handler receives company, contact, then text, whereas the struct holds the text
      // second; keep the reordering if either side changes.
      m_processus.append({qint16(d), t, s, c});
    });
    // Fixing the language keeps the expected numbers independent of the machine: "+33 1 23 45 67
    // 89" is dialled as 0123456789, a national number.
    ModTelephone::DefinirLangueSysteme(QLocale(QLocale::French, QLocale::France));
  }
  // Qt Test runs this after each row, even a failed one. The handlers capture this object and the
  // language override is global, so both are withdrawn here.
  void cleanup() {
    ModTelephone::AfficherAppelEntrant.Delier();
    ModProcessus::LancerProcessus.Delier();
    ModTelephone::DefinirLangueSysteme(std::nullopt);
    Modem::instance().fermer();
  }

  // A number counts from one while the device counts from zero: "3" gives ttyS2, and "1.4" keeps
  // its whole part and gives ttyS0. An empty setting acts like "3", a bare name gets the /dev/
  // prefix, and a full path is kept.
  void cheminDuPort() {
    QCOMPARE(Modem::CheminPort(QStringLiteral("3")), QStringLiteral("/dev/ttyS2"));
    QCOMPARE(Modem::CheminPort(QString()), QStringLiteral("/dev/ttyS2"));
    QCOMPARE(Modem::CheminPort(QStringLiteral("1.4")), QStringLiteral("/dev/ttyS0"));
    QCOMPARE(Modem::CheminPort(QStringLiteral("ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(Modem::CheminPort(QStringLiteral("/dev/ttyACM1")), QStringLiteral("/dev/ttyACM1"));
  }

  // Success means an "OK" came back: an "ERROR" and a silence both give false.
  void commandes() {
    Support::Environnement env;
    Ligne ligne;
    QVERIFY(ligne.demarrer());
    // Closed port: no answer.
    QVERIFY(!Systeme::CommandeModem(QStringLiteral("AT")));
    QVERIFY(Modem::instance().ouvrir());
    QVERIFY(Systeme::CommandeModem(QStringLiteral("AT")));
    ligne.modem.reponses.insert(QStringLiteral("AT+FOO"), QStringLiteral("ERROR"));
    QVERIFY(!Systeme::CommandeModem(QStringLiteral("AT+FOO")));
    ligne.modem.reponses.insert(QStringLiteral("AT+MUET"), QString());
    QVERIFY(!Systeme::CommandeModem(QStringLiteral("AT+MUET")));
    // "AT" appears once although it was sent twice: the attempt on the closed port left nothing
    // behind to be delivered after opening.
    QCOMPARE(ligne.commandesLues(), (QStringList{"AT", "AT+FOO", "AT+MUET"}));
  }

  // Each row lists the commands the modem answers with "ERROR", whether identification ends up
  // active, and the exact sequence expected, so one command too many fails as surely as one too
  // few.
  void initialisation_data() {
    QTest::addColumn<QStringList>("refuses");
    QTest::addColumn<bool>("actif");
    QTest::addColumn<QStringList>("attendues");
    QTest::addColumn<bool>("ligneFigee");
    QTest::newRow("cid") << QStringList{} << true << QStringList{"ATZ", "AT#CID=1"} << false;
    // AT#CID=1 and AT+VCID=1 are refused, AT#CLS=8#CID=1 is accepted, and the search stops there:
    // AT#CID=2 must not follow.
    QTest::newRow("troisieme-jeu")
        << QStringList{"AT#CID=1", "AT+VCID=1"} << true
        << QStringList{"ATZ", "AT#CID=1", "AT+VCID=1", "AT#CLS=8#CID=1"} << false;
    QTest::newRow("aucun") << QStringList{"AT#CID=1", "AT+VCID=1", "AT#CLS=8#CID=1",
                                          "AT#CID=2", "AT%CCID=1", "AT%CCID=2"}
                           << false
                           << QStringList{"ATZ",      "AT#CID=1",  "AT+VCID=1", "AT#CLS=8#CID=1",
                                          "AT#CID=2", "AT%CCID=1", "AT%CCID=2"}
                           << false;
    // A refused ATZ ends the set-up at once, without trying any identification command.
    QTest::newRow("pas-de-modem") << QStringList{"ATZ"} << false << QStringList{"ATZ"} << false;
    // The line carries nothing while the program waits (a loaded machine, a modem that
    // wakes up late): no identification; ATZ reaches the modem afterwards.
    QTest::newRow("ligne-figee") << QStringList{} << false << QStringList{"ATZ"} << true;
  }
  void initialisation() {
    QFETCH(QStringList, refuses);
    QFETCH(bool, actif);
    QFETCH(QStringList, attendues);
    QFETCH(bool, ligneFigee);
    Support::Environnement env;
    Ligne ligne;
    QVERIFY(ligne.demarrer());
    for (const QString &c : refuses) ligne.modem.reponses.insert(c, QStringLiteral("ERROR"));
    // Suspending the relay process leaves the terminals open, so the program can write normally
    // but gets no echo and no answer.
    if (ligneFigee) QCOMPARE(::kill(pid_t(ligne.socat.processId()), SIGSTOP), 0);
    // Created before the set-up starts, so that the end signal cannot be missed.
    QSignalSpy fin(&Modem::instance(), &Modem::initialisationTerminee);
    Systeme::InitModem();
    QVERIFY(Modem::instance().initialisationEnCours());  // returns at once
    // The result is kept rather than checked here, because a failed QVERIFY returns from the test
    // and would leave the relay suspended; the check comes after it has been resumed.
    const bool termine = fin.wait(10000);
    if (ligneFigee) QCOMPARE(::kill(pid_t(ligne.socat.processId()), SIGCONT), 0);
    QVERIFY(termine);
    QCOMPARE(fin.first().first().toBool(), actif);
    // The search stops at the first accepted command, so the last one expected is also the one
    // retained; a failed set-up retains none.
    QCOMPARE(Modem::instance().commandeIdentification(), actif ? attendues.last() : QString());
    QCOMPARE(ligne.commandesLues(), attendues);
  }

  void portAbsent() {
    Support::Environnement env;
    principale().Perso.insert(QStringLiteral("PortCOM"), QStringLiteral("/nonexistent/tty"));
    QSignalSpy fin(&Modem::instance(), &Modem::initialisationTerminee);
    Systeme::InitModem();
    // The spy counts just what is emitted during the wait, so a port that cannot be opened must
    // still report its failure later, from the event loop, and not from inside InitModem().
    QVERIFY(fin.wait(5000));
    QCOMPARE(fin.first().first().toBool(), false);
    ModTelephone::LireAppelEntrant();  // nothing to read, nothing happens
    QVERIFY(m_popups.isEmpty());
  }

  // Dials twice with different outside-line prefixes, without opening the port beforehand. The
  // recorder must stay at zero, meaning that dialling asked or told the user nothing.
  void numerotationParModem() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur repondeur;
    Ligne ligne;
    QVERIFY(ligne.demarrer());
    principale().Perso.insert(QStringLiteral("UtiliserFixe"), QStringLiteral("1"));
    principale().Perso.insert(QStringLiteral("PourSortir"), QStringLiteral("0"));
    QString numero = QStringLiteral("+33 1 23 45 67 89");
    QVERIFY(ModTelephone::ComposerNumero(numero));
    // The prefix goes out as a command of its own before the number. The trailing semicolon
    // returns the modem to command mode after dialling, which lets the second command follow.
    QCOMPARE(ligne.commandesLues(), (QStringList{"ATDT 0;", "ATDT 0123456789;"}));
    QVERIFY(Modem::instance().estOuvert());
    // A blank outside-line prefix is still sent.
    principale().Perso.insert(QStringLiteral("PourSortir"), QStringLiteral(" "));
    QVERIFY(ModTelephone::ComposerNumero(numero));
    // The history still holds the two commands of the first dialling, hence mid(2). In "ATDT  ;"
    // the first blank is the separator and the second is the prefix itself.
    QCOMPARE(ligne.commandesLues().mid(2), (QStringList{"ATDT  ;", "ATDT 0123456789;"}));
    QCOMPARE(repondeur.nombre(), 0);
  }

  void appels_data() { Support::moteurs_data(); }
  // One long scenario per engine, where each step relies on the rows and counts left by the
  // previous ones. The application's clock moves through Horloge::avancer() and not with real
  // time: qWait() gives bytes time to arrive but does not age a call.
  void appels() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Ligne ligne;
    QVERIFY(ligne.demarrer());
    QVERIFY(Modem::instance().ouvrir());
    principale().Utilisateur = QStringLiteral("Marie");
    // Enables the search for the caller in the database; with "0", as a row of appelsSansNumero()
    // shows, the number is displayed alone and nothing is written.
    principale().Perso.insert(QStringLiteral("MajTel"), QStringLiteral("1"));

    const qint64 soc = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("EXEMPLE")}});
    // The stored mobile is 0033612345678 and the modem will announce 0612345678: they meet on
    // their last nine digits, 612345678.
    const qint64 ctc = Sql::inserer(QStringLiteral("Contacts"),
                                    {{QStringLiteral("NumSoc"), soc},
                                     {QStringLiteral("Nom"), QStringLiteral("DUPONT")},
                                     {QStringLiteral("Prenom"), QStringLiteral("Jean")},
                                     {QStringLiteral("Fonction"), QStringLiteral("Acheteur")},
                                     {QStringLiteral("Mobile"), QStringLiteral("0033612345678")}});
    // Stored with blanks: found all the same.
    const qint64 soc2 = Sql::inserer(QStringLiteral("Societes"),
                                     {{QStringLiteral("RaisonSociale"), QStringLiteral("AUTRE")}});
    const qint64 ctc2 =
        Sql::inserer(QStringLiteral("Contacts"),
                     {{QStringLiteral("NumSoc"), soc2},
                      {QStringLiteral("Nom"), QStringLiteral("MARTIN")},
                      {QStringLiteral("Prenom"), QStringLiteral("Luc")},
                      {QStringLiteral("Telephone"), QStringLiteral("04 78 90 12 34")}});
    // Same last nine digits, read after: the first row is the caller.
    QVERIFY(Sql::inserer(QStringLiteral("Contacts"),
                         {{QStringLiteral("NumSoc"), soc2},
                          {QStringLiteral("Nom"), QStringLiteral("SECOND")},
                          {QStringLiteral("Mobile"), QStringLiteral("+33 6 12 34 56 78")}}) > 0);
    QVERIFY(soc > 0 && ctc > 0 && soc2 > 0 && ctc2 > 0);

    // The clock stands at 10:00: a call in the first minute of the hour is handled.
    const QString attendu = QStringLiteral(
        "De DUPONT Jean\r\n\r\nTéléphone : 0612345678\r\nSociété   : EXEMPLE\r\n"
        "Fonction  : Acheteur\r\n\r\n");
    ligne.modem.envoyer("\r\nRING\r\n\r\nNMBR=0612345678\r\n");
    QVERIFY(attendrePopups(1));
    QCOMPARE(m_popups[0].de, QStringLiteral("Téléphone : Appel externe"));
    QCOMPARE(m_popups[0].contenu, attendu);
    QCOMPARE(m_processus.size(), 1);
    QCOMPARE(m_processus[0].declencheur, qint16(2));
    QCOMPARE(m_processus[0].texte, QString());
    QCOMPARE(m_processus[0].numSoc, soc);
    QCOMPARE(m_processus[0].numContact, ctc);

    const QVariantMap evt = Sql::ligne(QStringLiteral("SELECT * FROM Evenements"));
    QCOMPARE(evt.value("NumSoc").toLongLong(), soc);
    QCOMPARE(evt.value("Utilisateur").toString(), QStringLiteral("Systeme"));
    // The event repeats the pop-up's text word for word after its heading, so a change to one
    // shows up in both checks.
    QCOMPARE(evt.value("Detail").toString(),
             QStringLiteral("Réception appel téléphonique \r\n") + attendu);
    QCOMPARE(Sql::lireDateHeure(evt.value("DateEvenement")), Support::instantDeReference());

    const QVariantMap msg = Sql::ligne(QStringLiteral("SELECT * FROM Messages"));
    QCOMPARE(msg.value("Utilisateur").toString(), QStringLiteral("Systeme"));
    QCOMPARE(msg.value("nomExpediteur").toString(), QStringLiteral("Appel téléphonique"));
    QCOMPARE(msg.value("NomDestinataire").toString(), QStringLiteral("Marie"));
    QCOMPARE(msg.value("Sujet").toString(), QStringLiteral("Appel de DUPONT Jean"));
    // The message keeps the received lines instead of the caller's details, and the blank line
    // sent between RING and NMBR is gone from it.
    QCOMPARE(msg.value("Contenu").toString(),
             QStringLiteral("Appel téléphonique \r\n\r\nRING\r\nNMBR=0612345678\r\n"));
    QCOMPARE(msg.value("Longueur").toInt(), 0);
    QCOMPARE(msg.value("EmailExpediteur").toString(), QString());
    QCOMPARE(Sql::lireDateHeure(msg.value("DateHeure")), Support::instantDeReference());

    // The modem repeats the ring and the number of the same call: nothing more.
    Horloge::avancer(5000);
    ligne.modem.envoyer("RING\r\n\r\nNMBR=0612345678\r\n");
    // The absence of a pop-up cannot be waited for, so the bytes get a fixed time to arrive before
    // a single poll.
    QTest::qWait(200);
    ModTelephone::LireAppelEntrant();
    QCOMPARE(compter(QStringLiteral("Messages")), 1);

    // Another caller in the same minute, the line arriving in pieces, while the pop-up
    // of the first call is still up: handled all the same.
    Horloge::avancer(4000);
    // The pieces "RI", "NG\r\nNMBR=04789" and "01234\r\n" join into RING and NMBR=0478901234, the
    // number stored with blanks for MARTIN. The polls in between must keep the unfinished line.
    ligne.modem.envoyer("RI");
    QTest::qWait(100);
    ModTelephone::LireAppelEntrant();
    ligne.modem.envoyer("NG\r\nNMBR=04789");
    QTest::qWait(100);
    ModTelephone::LireAppelEntrant();
    // RING is complete by now but the number is not: announcing the call here would show it as a
    // hidden number.
    QCOMPARE(m_popups.size(), 1);
    ligne.modem.envoyer("01234\r\n");
    QVERIFY(attendrePopups(2));
    QVERIFY(m_popups.last().contenu.startsWith(QStringLiteral("De MARTIN Luc\r\n")));
    QCOMPARE(compter(QStringLiteral("Evenements")), 2);
    QCOMPARE(m_processus.last().numSoc, soc2);

    // The first caller again after the line fell silent: a new call.
    Horloge::avancer(Modem::kSilenceEntreAppelsMs + 1000);
    // No ring precedes the number this time: the number line alone is enough to announce a call.
    ligne.modem.envoyer("NMBR=0612345678\r\n");
    QVERIFY(attendrePopups(3));
    QCOMPARE(compter(QStringLiteral("Messages")), 3);

    // An unknown number: the message is written, no event, no process.
    Horloge::avancer(Modem::kSilenceEntreAppelsMs + 1000);
    ligne.modem.envoyer("RING\r\nNMBR=0699999999\r\n");
    QVERIFY(attendrePopups(4));
    QCOMPARE(m_popups.last().contenu,
             QStringLiteral("Appel du : +33(0)6 99 99 99 99\r\nNuméro non répertorié dans la "
                            "base\r\n\r\nRING\r\nNMBR=0699999999\r\n"));
    QCOMPARE(compter(QStringLiteral("Messages")), 4);
    // Three events for the three identified calls: DUPONT, MARTIN, then DUPONT again. The unknown
    // number adds a fourth message but no event.
    QCOMPARE(compter(QStringLiteral("Evenements")), 3);
    QCOMPARE(m_processus.size(), 3);
    // The highest Num comes first, so the single value read belongs to the message just written.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Sujet FROM Messages ORDER BY Num DESC")).toString(),
             QStringLiteral("Appel du +33(0)6 99 99 99 99"));
  }

  // A restricted user's box names no caller of a company he may not see, and writes nothing
  // on it: the call reads as a number the base does not hold. His own service's caller is
  // named as before; free, both are.
  void appelCache_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("restreint");
    Support::lignesMoteurs("restreint", true);
    Support::lignesMoteurs("libre", false);
  }
  // The same two calls are made in both rows; the restreint flag reverses the expectations for the
  // first caller and leaves those for the second unchanged.
  void appelCache() {
    QFETCH(bool, restreint);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Support::UtilisateurRestreint::SemerServices();
    const auto societe = [](const QString &nom, const QString &proprietaire, const QString &contact,
                            const QString &mobile) {
      const qint64 s = Sql::inserer(
          QStringLiteral("Societes"),
          {{QStringLiteral("RaisonSociale"), nom}, {QStringLiteral("Proprietaire"), proprietaire}});
      Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), s},
                                                {QStringLiteral("Nom"), contact},
                                                {QStringLiteral("Prenom"), QStringLiteral("P")},
                                                {QStringLiteral("Mobile"), mobile}});
      return s;
    };
    const qint64 achats = societe(QStringLiteral("ACHATS CACHEE"), QStringLiteral("Marc"),
                                  QStringLiteral("ROUX"), QStringLiteral("0611111111"));
    const qint64 ventes = societe(QStringLiteral("VENTES VUE"), QStringLiteral("Jean"),
                                  QStringLiteral("BLANC"), QStringLiteral("0622222222"));
    Ligne ligne;
    QVERIFY(ligne.demarrer());
    QVERIFY(Modem::instance().ouvrir());
    principale().Perso.insert(QStringLiteral("MajTel"), QStringLiteral("1"));
    // Created after the companies and contacts are inserted, and just in the restricted row. Being
    // declared after the database and the line, it is destroyed before them.
    std::optional<Support::UtilisateurRestreint> jean;
    if (restreint) jean.emplace();
    // The reading object lives just for the duration of the query, so the calls handled between
    // two counts run without it.
    const auto evenements = [](qint64 s) {
      const Visibilite::LectureDeTest l;
      return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = ?"), {s})
          .toInt();
    };

    ligne.modem.envoyer("RING\r\nNMBR=0611111111\r\n");
    QVERIFY(attendrePopups(1));
    const QString cache = m_popups.last().contenu;
    QCOMPARE(cache.contains(QStringLiteral("ACHATS CACHEE")), !restreint);
    QCOMPARE(cache.contains(QStringLiteral("ROUX")), !restreint);
    QCOMPARE(cache.contains(QStringLiteral("Numéro non répertorié")), restreint);
    QCOMPARE(evenements(achats), restreint ? 0 : 1);
    QCOMPARE(m_processus.size(), restreint ? 0 : 1);
    {
      const Visibilite::LectureDeTest l;
      const QString sujet =
          Sql::valeur(QStringLiteral("SELECT Sujet FROM Messages ORDER BY Num DESC")).toString();
      // The message is written in both rows; with the restriction its subject must not name the
      // hidden contact, as the pop-up must not.
      QCOMPARE(sujet.contains(QStringLiteral("ROUX")), !restreint);
    }

    Horloge::avancer(Modem::kSilenceEntreAppelsMs + 1000);
    ligne.modem.envoyer("RING\r\nNMBR=0622222222\r\n");
    QVERIFY(attendrePopups(2));
    QVERIFY2(m_popups.last().contenu.contains(QStringLiteral("Société   : VENTES VUE")),
             qPrintable(m_popups.last().contenu));
    QCOMPARE(evenements(ventes), 1);
    QCOMPARE(m_processus.last().numSoc, ventes);
  }

  // Inputs that lead to no search in the database, each with the exact text of its pop-up. A ring
  // alone reads as a hidden number.
  void appelsSansNumero_data() {
    QTest::addColumn<QByteArray>("recu");
    QTest::addColumn<QString>("majTel");
    QTest::addColumn<QString>("contenu");
    QTest::newRow("ring") << QByteArray("\r\nRING\r\n") << "1"
                          << "Appel externe \r\nNuméro masqué";
    // The caller line is present but carries no number, which gives a bare line end and not the
    // hidden-number text.
    QTest::newRow("hors-zone") << QByteArray("RING\r\nNMBR=OUT OF AREA\r\n") << "1"
                               << "\r\n";
    // With blanks around the equals sign the line is not taken as a caller number: it is shown as
    // received, even with the search enabled.
    QTest::newRow("blancs-autour-egal") << QByteArray("NMBR = 0612345678\r\n") << "1"
                                        << "NMBR = 0612345678\r\n";
    QTest::newRow("maj-non-cochee") << QByteArray("RING\r\nNMBR=0612345678\r\n") << "0"
                                    << "0612345678\r\n";
    // The 6000 characters of noise must neither block the reading nor reach the pop-up; the ring
    // after them is still recognised.
    QTest::newRow("bruit-sans-fin-de-ligne") << (QByteArray(6000, 'x') + "\r\nRING\r\n") << "1"
                                             << "Appel externe \r\nNuméro masqué";
    // Echoes and "OK" answers share the line with the calls, so the reader has to drop them
    // without announcing anything.
    QTest::newRow("echo-ok-ignores") << QByteArray("ATZ\r\r\nOK\r\nRING\r\n") << "1"
                                     << "Appel externe \r\nNuméro masqué";
  }
  void appelsSansNumero() {
    QFETCH(QByteArray, recu);
    QFETCH(QString, majTel);
    QFETCH(QString, contenu);
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Ligne ligne;
    QVERIFY(ligne.demarrer());
    QVERIFY(Modem::instance().ouvrir());
    principale().Perso.insert(QStringLiteral("MajTel"), majTel);
    ligne.modem.envoyer(recu);
    QVERIFY(attendrePopups(1));
    // attendrePopups() accepts more than it was asked for; this check is what rules out a second
    // pop-up for the same call.
    QCOMPARE(m_popups.size(), 1);
    QCOMPARE(m_popups[0].contenu, contenu);
    // The same call again once the line fell silent: a second pop-up of the same text.
    Horloge::avancer(Modem::kSilenceEntreAppelsMs + 1000);
    ligne.modem.envoyer(recu);
    QVERIFY(attendrePopups(2));
    QCOMPARE(m_popups.size(), 2);
    QCOMPARE(m_popups[1].contenu, contenu);
    // Both rounds leave the tables empty, even in the rows where the search is enabled.
    QCOMPARE(compter(QStringLiteral("Messages")), 0);
    QCOMPARE(compter(QStringLiteral("Evenements")), 0);
    QVERIFY(m_processus.isEmpty());
  }

  // A ring that arrives in the middle of a command is read by the next poll.
  void sonnerieDuranteUneCommande() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Ligne ligne;
    QVERIFY(ligne.demarrer());
    QVERIFY(Modem::instance().ouvrir());
    // The program now receives the echo, the ring and then "OK" for a single command.
    // CommandeModem() must find its "OK" beyond the ring and still leave the ring for
    // LireAppelEntrant().
    ligne.modem.avantReponse = "\r\nRING\r\n";
    QVERIFY(Systeme::CommandeModem(QStringLiteral("AT")));
    QVERIFY(attendrePopups(1));
    QCOMPARE(m_popups[0].contenu, QStringLiteral("Appel externe \r\nNuméro masqué"));
  }
};

QTEST_MAIN(TstModem)
#include "tst_modem.moc"
