// Sections 4, 9 and 10 of the settings window: the port defaults of the SSL boxes, the
// incoming-mail boxes that take effect at once, the sending test against the local SMTP
// server and the reading test against the local POP3 server (section 4 filled, the test run,
// its answer read in its own frame), the local Outlook folder chosen on sections 9 and 13, and
// "Appliquer les changements" refusing the server or folder their runs would refuse.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTcpServer>
#include <QToolButton>
#include <QtTest>

#include "bancparametres.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/message.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "mail/modemails.h"
#include "mail/recupmails.h"
#include "mailfolder/dossieroutlook.h"
#include "settings/comptespages.h"
#include "settings/comptesregles.h"
#include "settings/formparametres.h"
#include "shell/liaisonscomptes.h"
#include "support/data/photo.h"
#include "support/serveurs.h"
#include "ui/controles.h"

namespace {

template <class T>
T *comptes_controle(QWidget *w, const char *nom) {
  T *c = w->findChild<T *>(QString::fromUtf8(nom));
  if (!c) qWarning("controle absent : %s", nom);
  return c;
}

void comptes_cliquer(QWidget *w) {
  QVERIFY(w && w->isVisible());
  if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
  else
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

void comptes_taper(QWidget *f, const char *nom, const QString &texte) {
  auto *t = comptes_controle<QLineEdit>(f, nom);
  QVERIFY(t);
  t->setFocus();
  t->selectAll();
  QTest::keyClick(t, Qt::Key_Delete);
  QTest::keyClicks(t, texte);
}

FormParametres *comptes_ouvrir(int section) {
  Ecrans::AfficherParam(section);
  FormParametres *f = FormParametres::Instance();
  if (f && !QTest::qWaitForWindowExposed(f)) return nullptr;
  return f;
}

// A port nothing listens on.
int comptes_portFerme() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

QString comptes_trace(FormParametres *f) {
  return comptes_controle<QPlainTextEdit>(f, "Text1")->toPlainText();
}

// The reading test's answer, in the reading frame.
QString comptes_lecture(FormParametres *f) {
  return comptes_controle<QPlainTextEdit>(f, "TraceLecture")->toPlainText();
}

// The title of the group a control stands in.
QString comptes_groupe(QWidget *w) {
  while (w && !qobject_cast<QGroupBox *>(w)) w = w->parentWidget();
  return w ? static_cast<QGroupBox *>(w)->title() : QString();
}

}  // namespace

class TstComptes : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Parametrage::EnregistrerEcrans([](const QString &, const QStringList &) { return true; });
    Shell::LierComptes();
  }
  void cleanup() {
    Ecrans::DechargerTout();
    PagesComptes::choixDossier() = {};
    principale().reinitialiser();
  }

  // The SSL boxes: the port follows the protocol's default unless it holds another port.
  void portsSSL_data() {
    QTest::addColumn<QString>("boite");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("avant");
    QTest::addColumn<QString>("coche");
    QTest::addColumn<QString>("decoche");
    QTest::newRow("POP3 110") << "Pop3SSL"
                              << "PorPOP"
                              << "110"
                              << "995"
                              << "110";
    QTest::newRow("POP3 2110") << "Pop3SSL"
                               << "PorPOP"
                               << "2110"
                               << "2110"
                               << "2110";
    QTest::newRow("SMTP vide") << "UseSSL"
                               << "PorSMTP"
                               << ""
                               << "465"
                               << "25";
    QTest::newRow("SMTP 587") << "UseSSL"
                              << "PorSMTP"
                              << "587"
                              << "587"
                              << "587";
  }
  void portsSSL() {
    QFETCH(QString, boite);
    QFETCH(QString, port);
    QFETCH(QString, avant);
    QFETCH(QString, coche);
    QFETCH(QString, decoche);
    BancParametres banc(Support::Moteur::SQLite);
    Parametres::FixerValeur(port, avant);
    FormParametres *f = comptes_ouvrir(4);
    QVERIFY(f);
    auto *c = comptes_controle<QCheckBox>(f, boite.toLatin1().constData());
    auto *t = comptes_controle<QLineEdit>(f, port.toLatin1().constData());
    QVERIFY(!c->isChecked());
    comptes_cliquer(c);
    QCOMPARE(t->text(), coche);
    if (boite == QLatin1String("Pop3SSL")) QCOMPARE(principale().vPop3SSL, 1);
    comptes_cliquer(c);
    QCOMPARE(t->text(), decoche);
    if (boite == QLatin1String("Pop3SSL")) QCOMPARE(principale().vPop3SSL, 0);
    // The port reaches the record only with the save.
    QCOMPARE(Parametres::Valeur(port), avant);
  }

  // InterroPOP3, InterroMSO and RecupPJ change their setting at once, the others stay.
  void casesImmediates() {
    BancParametres banc(Support::Moteur::SQLite);
    for (const char *c : {"InterroPOP3", "InterroMSO", "RecupPJ"})
      Parametres::FixerValeur(QString::fromLatin1(c), QStringLiteral("0"));
    FormParametres *f = comptes_ouvrir(10);
    QVERIFY(f);
    comptes_cliquer(comptes_controle<QCheckBox>(f, "InterroMSO"));
    QVERIFY(Parametres::Coche(QStringLiteral("InterroMSO")));
    QVERIFY(!Parametres::Coche(QStringLiteral("InterroPOP3")));
    comptes_cliquer(comptes_controle<QCheckBox>(f, "RecupPJ"));
    QVERIFY(Parametres::Coche(QStringLiteral("RecupPJ")));
    comptes_cliquer(comptes_controle<QCheckBox>(f, "InterroMSO"));
    QVERIFY(!Parametres::Coche(QStringLiteral("InterroMSO")));
    QVERIFY(!Parametres::Coche(QStringLiteral("InterroPOP3")));
  }

  // "Tester les paramètres d'envoi" with the values typed on section 4 against the local SMTP
  // server: the steps in Text1 ending with "CR = 0", the mail received, nothing written into
  // the settings record, no password shown; a refused account has no "CR = 0".
  void testEnvoi() {
    BancParametres banc(Support::Moteur::SQLite);
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    Systeme::RepondeurEnregistreur r;
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
    Parametres::FixerValeur(QStringLiteral("SMTP"), QStringLiteral("smtp.ailleurs.fr"));
    FormParametres *f = comptes_ouvrir(4);
    QVERIFY(f);
    comptes_taper(f, "EmailExpediteurPerso", serveur.adresse(QStringLiteral("moi")));
    comptes_taper(f, "SMTP", serveur.hote());
    comptes_taper(f, "PorSMTP", QString::number(serveur.port()));
    comptes_taper(f, "CodeUtilisateurOut", serveur.compte());
    comptes_taper(f, "MotDePasseOut", serveur.motDePasse());
    auto *trace = comptes_controle<QPlainTextEdit>(f, "Text1");
    QVERIFY(!trace->isVisible());
    comptes_cliquer(comptes_controle<QLabel>(f, "testerEnvoi"));
    QVERIFY(trace->isVisible());
    // Sent with authentication and without SSL: the password went in clear, and both the
    // page and the test say so.
    QCOMPARE(comptes_trace(f),
             QStringLiteral("Tentative d'envoi\nEnvoi OK\nMessage de test envoyé à %1.\nCR = 0\n"
                            "Attention : sans SSL, le mot de passe circule en clair.")
                 .arg(serveur.adresse(QStringLiteral("moi"))));
    QVERIFY(comptes_controle<QLabel>(f, "AvertissementEnvoi")->isVisible());
    QCOMPARE(serveur.messagesRecus().size(), 1);
    QCOMPARE(serveur.messagesRecus().first().compte, serveur.compte());
    QCOMPARE(Parametres::Valeur(QStringLiteral("SMTP")), QStringLiteral("smtp.ailleurs.fr"));
    QVERIFY(Parametres::Valeur(QStringLiteral("MotDePasseOut")).isEmpty());
    Support::photo(
        f, QStringLiteral("parametres-comptes-envoi") + Support::suffixe(Support::Moteur::SQLite));

    comptes_taper(f, "MotDePasseOut", QStringLiteral("mauvais-secret-42"));
    comptes_cliquer(comptes_controle<QLabel>(f, "testerEnvoi"));
    QVERIFY(!comptes_trace(f).contains(QLatin1String("CR = 0")));
    QVERIFY(comptes_trace(f).startsWith(QLatin1String("Echec de l'authentification.")));
    QVERIFY(!comptes_trace(f).contains(QLatin1String("mauvais-secret-42")));
    QCOMPARE(serveur.messagesRecus().size(), 1);
    // A click on the trace hides it.
    QTest::mouseClick(trace->viewport(), Qt::LeftButton);
    QVERIFY(!trace->isVisible());
  }

  // The sending test says in words what happened: a mode that writes no step (the local mail
  // folder) reads "Message de test envoyé à ..." before "CR = 0"; a failure ends the trace with
  // its cause, also one no message box told (a sender address refused before any sending).
  void testEnvoiEnClair() {
    BancParametres banc(Support::Moteur::SQLite);
    Systeme::RepondeurEnregistreur r;
    const QString dossier = banc.env->nouveauDossier(QStringLiteral("Messagerie"));
    Parametres::FixerValeur(Outlook::CleReglage(), dossier);
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("0"));
    FormParametres *f = comptes_ouvrir(4);
    QVERIFY(f);
    ReglesParametres::Changer(f->page(), QStringLiteral("EnvoiDirectOutlook"), QStringLiteral("1"));
    comptes_taper(f, "EmailExpediteurPerso", QStringLiteral("moi@exemple.fr"));
    comptes_cliquer(comptes_controle<QLabel>(f, "testerEnvoi"));
    QCOMPARE(comptes_trace(f), QStringLiteral("Message de test envoyé à moi@exemple.fr.\nCR = 0"));
    QCOMPARE(QDir(dossier + QStringLiteral("/Outbox")).entryList({QStringLiteral("*.eml")}).size(),
             1);
    comptes_taper(f, "EmailExpediteurPerso", QStringLiteral("moi-sans-domaine"));
    comptes_cliquer(comptes_controle<QLabel>(f, "testerEnvoi"));
    QVERIFY2(comptes_trace(f).startsWith(QStringLiteral("Échec de l'envoi du message de test : ")),
             qPrintable(comptes_trace(f)));
    QVERIFY(!comptes_trace(f).contains(QLatin1String("CR = 0")));
    QVERIFY2(comptes_trace(f).contains(ModEmails::DerniereErreur()) &&
                 !ModEmails::DerniereErreur().isEmpty(),
             qPrintable(comptes_trace(f)));
    QCOMPARE(QDir(dossier + QStringLiteral("/Outbox")).entryList({QStringLiteral("*.eml")}).size(),
             1);
  }

  // "Tester les paramètres d'envoi" with an empty "Adresse Email personnelle": the address is
  // asked, the test mail sent from and to it, and the answer put in the box (the page keeps it
  // for its save; the record is not written by the test). Cancelled, nothing is sent and the
  // trace says why.
  void testEnvoiSansAdresse_data() {
    QTest::addColumn<bool>("repondu");
    QTest::newRow("adresse donnée") << true;
    QTest::newRow("question annulée") << false;
  }
  void testEnvoiSansAdresse() {
    QFETCH(bool, repondu);
    BancParametres banc(Support::Moteur::SQLite);
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    Systeme::RepondeurEnregistreur r;
    Parametres::FixerValeur(QStringLiteral("TypeEnvoi"), QStringLiteral("2"));
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QString());
    const QString adresse = serveur.adresse(QStringLiteral("moi"));
    QStringList invites;
    ModEmails::SaisieAdresse.Lier([&](const QString &invite) -> std::optional<QString> {
      invites << invite;
      return repondu ? adresse : QString();
    });
    FormParametres *f = comptes_ouvrir(4);
    QVERIFY(f);
    QCOMPARE(comptes_controle<QLineEdit>(f, "EmailExpediteurPerso")->text(), QString());
    comptes_taper(f, "SMTP", serveur.hote());
    comptes_taper(f, "PorSMTP", QString::number(serveur.port()));
    comptes_taper(f, "CodeUtilisateurOut", serveur.compte());
    comptes_taper(f, "MotDePasseOut", serveur.motDePasse());
    comptes_cliquer(comptes_controle<QLabel>(f, "testerEnvoi"));
    ModEmails::SaisieAdresse.Delier();
    QCOMPARE(invites, QStringList{ModEmails::InviteAdresse()});
    if (repondu) {
      QVERIFY2(comptes_trace(f).contains(QLatin1String("CR = 0")), qPrintable(comptes_trace(f)));
      QVERIFY(!comptes_trace(f).contains(QLatin1String("Email incorrect")));
      QCOMPARE(serveur.messagesRecus().size(), 1);
      QCOMPARE(serveur.messagesRecus().first().expediteur, adresse);
      QCOMPARE(serveur.messagesRecus().first().destinataires, QStringList{adresse});
      QCOMPARE(comptes_controle<QLineEdit>(f, "EmailExpediteurPerso")->text(), adresse);
      QCOMPARE(f->page().valeur(QStringLiteral("MonEmail")), adresse);
    } else {
      QCOMPARE(comptes_trace(f), QStringLiteral("Aucune adresse d'expéditeur."));
      QCOMPARE(serveur.messagesRecus().size(), 0);
      QCOMPARE(comptes_controle<QLineEdit>(f, "EmailExpediteurPerso")->text(), QString());
    }
    QCOMPARE(Parametres::Valeur(QStringLiteral("MonEmail")), QString());
  }

  // "Tester les paramètres de lecture" with section 4 filled in against the local POP3 server:
  // a good account gives the three lines, a wrong password the lines of the refused login, a
  // closed port those of the connection; the window stays live while the server answers and
  // the password never shows. A blank server gives the message alone.
  void testLecture_data() {
    QTest::addColumn<QString>("cas");
    QTest::newRow("compte correct") << "correct";
    QTest::newRow("mauvais mot de passe") << "refuse";
    QTest::newRow("port fermé") << "ferme";
    // Over TLS, a certificate that cannot be verified reads as a failed connection.
    QTest::newRow("TLS non vérifié") << "tls";
    QTest::newRow("TLS vérifié") << "tlsverifie";
    // 127.0.0.1 is the local tunnel's address when a tunnel is configured (its server is the
    // one tested, over TLS); without one it is the mailbox of this computer, tested there.
    QTest::newRow("adresse du tunnel") << "adressetunnel";
    QTest::newRow("tunnel configuré") << "tunnel";
  }
  void testLecture() {
    QFETCH(QString, cas);
    BancParametres banc(Support::Moteur::SQLite);
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    QVERIFY(boite.deposer("From: a@b.fr\r\nSubject: un\r\n\r\nCorps\r\n"));
    QVERIFY(boite.deposer("From: a@b.fr\r\nSubject: deux\r\n\r\nCorps\r\n"));
    Systeme::RepondeurEnregistreur r;
    const QString mauvais = QStringLiteral("mauvais-secret-42");
    const bool tls = cas.startsWith(QLatin1String("tls"));
    if (tls) QVERIFY(boite.portTls() > 0);
    if (cas == QLatin1String("tlsverifie"))
      qputenv("TAMSROW_CA_BUNDLE", QFile::encodeName(boite.certificat()));
    else
      qunsetenv("TAMSROW_CA_BUNDLE");
    const bool tunnel = cas == QLatin1String("tunnel");
    if (tunnel) {
      qputenv("TAMSROW_CA_BUNDLE", QFile::encodeName(boite.certificat()));
      principale().CheminInitial = banc.env->nouveauDossier(QStringLiteral("programme"));
      QVERIFY(QDir().mkpath(principale().CheminInitial + QStringLiteral("/stunnel")));
      QFile conf(RecupMails::FichierTunnel());
      QVERIFY(conf.open(QIODevice::WriteOnly));
      conf.write("[pop3s]\r\nclient = yes\r\naccept = 127.0.0.1:110\r\nconnect = localhost:" +
                 QByteArray::number(boite.portTls()) + "\r\n");
    }
    FormParametres *f = comptes_ouvrir(4);
    QVERIFY(f);
    // The test servers listen on 127.0.0.1, which "localhost" names without the tunnel's
    // meaning.
    const bool adresseTunnel = cas == QLatin1String("adressetunnel") || tunnel;
    comptes_taper(f, "POP3",
                  adresseTunnel ? QStringLiteral("127.0.0.1") : QStringLiteral("localhost"));
    if (tls) comptes_cliquer(comptes_controle<QCheckBox>(f, "Pop3SSL"));
    const int port = cas == QLatin1String("ferme") ? comptes_portFerme()
                     : tunnel                      ? 110
                     : tls                         ? boite.portTls()
                                                   : boite.port();
    comptes_taper(f, "PorPOP", QString::number(port));
    comptes_taper(f, "CodeUtilisateur", boite.utilisateur());
    comptes_taper(f, "MotDePasse", cas == QLatin1String("refuse") ? mauvais : boite.motDePasse());
    // The answer in the reading frame, its lines wrapped; the sending frame stays as it was.
    auto *trace = comptes_controle<QPlainTextEdit>(f, "TraceLecture");
    auto *testerEnvoi = comptes_controle<QLabel>(f, "testerEnvoi");
    QVERIFY(trace && testerEnvoi);
    QCOMPARE(comptes_groupe(trace), QStringLiteral("Réception des E-mails"));
    QCOMPARE(trace->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    const QPoint avantEnvoi = testerEnvoi->mapTo(f, QPoint(0, 0));
    comptes_cliquer(comptes_controle<QLabel>(f, "tester"));
    QVERIFY(trace->isVisible());
    QVERIFY(!comptes_controle<QPlainTextEdit>(f, "Text1")->isVisible());
    // Back from the click at once, the test running in the background.
    QVERIFY(QApplication::overrideCursor());
    QString attendu;
    if (cas == QLatin1String("tlsverifie") || adresseTunnel)
      attendu = QStringLiteral(
          "Authentification réussie\nNombre d'e-mails dans la boîte : 2\n"
          "Les paramètres POP sont bien configurés");
    else if (cas == QLatin1String("correct"))
      attendu = QStringLiteral(
          "Authentification réussie\nNombre d'e-mails dans la boîte : 2\n"
          "Les paramètres POP sont bien configurés\nAttention : sans SSL, le mot de passe "
          "circule en clair.");
    else if (cas == QLatin1String("refuse"))
      attendu = QStringLiteral("Connexion au serveur réussie\nUSER : ") + boite.utilisateur() +
                QStringLiteral(
                    "\nPASSWORD : *********\nVérification de l'authentification\n\n"
                    "Echec d'authentification\nVeuillez vérifier votre nom "
                    "d'utilisateur et votre mot de passe de connexion à votre serveur "
                    "POP\n");
    else
      attendu = QStringLiteral(
          "Connexion au serveur en échec\nVeuillez vérifier l'adresse et le "
          "port de votre serveur POP\n");
    QTRY_COMPARE_WITH_TIMEOUT(comptes_lecture(f), attendu, 20000);
    QCoreApplication::processEvents();
    QCOMPARE(testerEnvoi->mapTo(f, QPoint(0, 0)), avantEnvoi);
    QCOMPARE(comptes_controle<QLabel>(f, "AvertissementLecture")->isVisible(),
             !tls && !adresseTunnel);
    // Nothing listens on port 110 here: the success came through the tunnel's server.
    qunsetenv("TAMSROW_CA_BUNDLE");
    QTRY_VERIFY(!QApplication::overrideCursor());
    QCOMPARE(r.nombre(), 0);
    QVERIFY(!comptes_lecture(f).contains(mauvais));
    QVERIFY(!comptes_lecture(f).contains(boite.motDePasse()));
    // Nothing typed reached the settings record, and the mails are still in the box.
    QVERIFY(Parametres::Valeur(QStringLiteral("POP3")).isEmpty());
    QVERIFY(Parametres::Valeur(QStringLiteral("MotDePasse")).isEmpty());
    QCOMPARE(boite.messagesRestants().size(), 2);
    if (cas == QLatin1String("correct"))
      Support::photo(f, QStringLiteral("parametres-comptes-lecture") +
                            Support::suffixe(Support::Moteur::SQLite));

    comptes_taper(f, "POP3", QStringLiteral("   "));
    comptes_cliquer(comptes_controle<QLabel>(f, "tester"));
    QCOMPARE(r.textes(),
             QStringList{QStringLiteral("Vous devez renseigner les paramètres de messagerie")});
    QVERIFY(trace->isVisible());
    QVERIFY(comptes_lecture(f).isEmpty());
  }

  // The warning of a password in clear appears while the user types the server: the fields
  // below it keep their place under the pointer.
  void avertissementSansDecalage() {
    BancParametres banc(Support::Moteur::SQLite);
    Systeme::RepondeurEnregistreur r;
    FormParametres *f = comptes_ouvrir(4);
    QVERIFY(f);
    auto *avertissement = comptes_controle<QLabel>(f, "AvertissementLecture");
    auto *smtp = comptes_controle<QLineEdit>(f, "SMTP");
    auto *tester = comptes_controle<QLabel>(f, "tester");
    QVERIFY(avertissement && smtp && tester);
    QVERIFY(!avertissement->isVisible());
    const QPoint avantSmtp = smtp->mapTo(f, QPoint(0, 0));
    const QPoint avantTester = tester->mapTo(f, QPoint(0, 0));
    comptes_taper(f, "POP3", QStringLiteral("pop.exemple.fr"));
    QTRY_VERIFY(avertissement->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(smtp->mapTo(f, QPoint(0, 0)), avantSmtp);
    QCOMPARE(tester->mapTo(f, QPoint(0, 0)), avantTester);
  }

  // The local Outlook folder: one setting shown on sections 9 and 13, chosen on either, saved
  // by "Appliquer les changements".
  void dossierOutlook() {
    BancParametres banc(Support::Moteur::SQLite);
    Systeme::RepondeurEnregistreur r;
    const QString dossier = banc.env->dossierDonnees() + QStringLiteral("/Outlook");
    PagesComptes::choixDossier() = [dossier](const QString &) { return dossier; };
    FormParametres *f = comptes_ouvrir(9);
    QVERIFY(f);
    comptes_cliquer(comptes_controle<QRadioButton>(f, "Choix0"));
    comptes_cliquer(comptes_controle<QToolButton>(f, "ParcourirOutlook9"));
    QCOMPARE(comptes_controle<QLineEdit>(f, "DossierOutlook9")->text(), dossier);
    Support::photo(
        f, QStringLiteral("parametres-messagerie") + Support::suffixe(Support::Moteur::SQLite));
    f->AfficherParam(13);
    QCOMPARE(comptes_controle<QLineEdit>(f, "DossierOutlook")->text(), dossier);
    QVERIFY(QDir().mkpath(dossier + QStringLiteral("2")));
    comptes_taper(f, "DossierOutlook", dossier + QStringLiteral("2"));
    f->AfficherParam(9);
    QCOMPARE(comptes_controle<QLineEdit>(f, "DossierOutlook9")->text(),
             dossier + QStringLiteral("2"));
    QVERIFY(Parametres::Valeur(QStringLiteral("DossierOutlook")).isEmpty());
    comptes_cliquer(f->BoutonZel2);
    QCOMPARE(Parametres::Valeur(QStringLiteral("DossierOutlook")), dossier + QStringLiteral("2"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("TypeEnvoi")), QStringLiteral("0"));
  }

  // "Appliquer les changements" refuses what the reading test, the mail fetch and the calendar
  // synchronisation refuse, with the reason whole, and keeps nothing; what they take is kept.
  void refusAppliquer_data() {
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("cas");
    // 127.0.0.1 without a tunnel is a server of this computer, kept as any other.
    QTest::newRow("adresse du tunnel sans tunnel") << 4 << "tunnel";
    QTest::newRow("dossier absent") << 13 << "absent";
    QTest::newRow("synchronisation sans dossier") << 13 << "sansdossier";
    QTest::newRow("dossier présent") << 13 << "present";
    QTest::newRow("serveur ordinaire") << 4 << "serveur";
  }
  void refusAppliquer() {
    QFETCH(int, section);
    QFETCH(QString, cas);
    BancParametres banc(Support::Moteur::SQLite);
    Systeme::RepondeurEnregistreur r;
    FormParametres *f = comptes_ouvrir(section);
    QVERIFY(f);
    const QString absent = banc.env->dossierDonnees() + QStringLiteral("/Outlook absent");
    const QString present = banc.env->nouveauDossier(QStringLiteral("Outlook"));
    QString refus, cle, valeur;
    if (cas == QLatin1String("tunnel") || cas == QLatin1String("serveur")) {
      cle = QStringLiteral("POP3");
      valeur = cas == QLatin1String("tunnel") ? QStringLiteral("127.0.0.1")
                                              : QStringLiteral("pop.exemple.fr");
      comptes_taper(f, "POP3", valeur);
    } else {
      cle = QStringLiteral("DossierOutlook");
      valeur = cas == QLatin1String("absent")    ? absent
               : cas == QLatin1String("present") ? present
                                                 : QString();
      if (!valeur.isEmpty()) comptes_taper(f, "DossierOutlook", valeur);
      comptes_cliquer(comptes_controle<QCheckBox>(f, "MAJOutlook"));
      if (cas == QLatin1String("absent"))
        refus = QStringLiteral(
                    "Les changements ne sont pas enregistrés.\r\nLe dossier de "
                    "messagerie locale %1 n'existe pas.")
                    .arg(absent);
      else if (cas == QLatin1String("sansdossier"))
        refus = QStringLiteral(
            "Les changements ne sont pas enregistrés.\r\nAucun dossier de "
            "messagerie locale n'est choisi dans les paramètres.");
    }
    comptes_cliquer(f->BoutonZel2);
    if (!refus.isEmpty()) {
      QCOMPARE(r.textes(), QStringList{refus});
      QVERIFY(Parametres::Valeur(cle).isEmpty());
      QVERIFY(!Parametres::Coche(QStringLiteral("MAJOutlook")));
      // The typed value stays on the page, to be mended.
      QCOMPARE(f->page().valeur(cle), valeur);
    } else {
      QCOMPARE(r.textes(), QStringList{QStringLiteral("Enregistrement effectué")});
      QCOMPARE(Parametres::Valeur(cle), valeur);
    }
  }

  // "Choisir un calendrier Outlook par défaut" runs the Outlook calendar synchronisation with
  // the default calendar when it is there, and says so when it is not.
  void calendrierOutlook() {
    BancParametres banc(Support::Moteur::SQLite);
    Systeme::RepondeurEnregistreur r;
    FormParametres *f = comptes_ouvrir(13);
    QVERIFY(f);
    // No local folder: the reason is told.
    comptes_cliquer(comptes_controle<QLabel>(f, "Label25"));
    QCOMPARE(r.textes(),
             QStringList{QStringLiteral("Synchronisation impossible : Aucun dossier de messagerie "
                                        "locale n'est choisi dans les paramètres.")});
    // A folder typed on the page, not yet applied, with nothing in it: its calendar folder is
    // made and the user's planned event of the coming days written there as an appointment.
    const QString dossier = banc.env->nouveauDossier(QStringLiteral("Outlook"));
    comptes_taper(f, "DossierOutlook", dossier);
    const QDateTime rdv(Horloge::aujourdhui().addDays(2), QTime(14, 30));
    QVERIFY(Sql::inserer(QStringLiteral("Evenements"),
                         {{QStringLiteral("NumSoc"), 0},
                          {QStringLiteral("DateEvenement"), rdv},
                          {QStringLiteral("DateCreationEvt"), Horloge::maintenant()},
                          {QStringLiteral("Utilisateur"), principale().Utilisateur},
                          {QStringLiteral("Detail"), QStringLiteral("Rendez-vous chez Durand")}}) >
            0);
    r.vider();
    comptes_cliquer(comptes_controle<QLabel>(f, "Label25"));
    const QDir calendrier(dossier + QStringLiteral("/Calendrier"));
    QCOMPARE(calendrier.entryList({QStringLiteral("*.ics")}, QDir::Files).size(), 1);
    QCOMPARE(r.nombre(), 1);
    QVERIFY2(r.dernier().contains(QStringLiteral("1 évènement(s) écrit(s)")),
             qPrintable(r.dernier()));
    QVERIFY(r.dernier().contains(QDir::toNativeSeparators(calendrier.path())));
    // The settings record keeps its own folder until the changes are applied.
    QVERIFY(Parametres::Valeur(QStringLiteral("DossierOutlook")).isEmpty());
    r.vider();
    QList<bool> appels;
    PagesComptes::SynchroAgendaOutlook.Lier([&appels](bool d) { appels << d; });
    comptes_cliquer(comptes_controle<QLabel>(f, "Label25"));
    PagesComptes::SynchroAgendaOutlook.Delier();
    QCOMPARE(appels, QList<bool>{true});
    QCOMPARE(r.nombre(), 0);
  }
};

QTEST_MAIN(TstComptes)
#include "tst_comptes.moc"
