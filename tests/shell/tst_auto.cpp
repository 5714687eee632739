// The real program started as the hidden copies start it: "Auto" on a fresh data folder
// builds the base, writes its progress file and ends by itself; "Envoi" sends the mail it is
// asked for and answers its request.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "data/collation.h"
#include "support/copiesprogramme.h"
#include "support/environnement.h"
#include "support/serveurs.h"

namespace {

QString lire(const QString &chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

}  // namespace

class TstAuto : public QObject {
  Q_OBJECT

 private:
  // Runs the program with `argument` on the test's folders, without any display.
  // `chemin`, when given, is the whole PATH (the programs the copy may start).
  int lancer(const Support::Environnement &env, const QString &argument, QString *sortie = nullptr,
             const QString &chemin = QString()) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TAMSROW_DATA"), env.dossierDonnees());
    e.insert(QStringLiteral("TAMSROW_TEMP"), env.dossierTemp());
    e.remove(QStringLiteral("DISPLAY"));
    e.remove(QStringLiteral("WAYLAND_DISPLAY"));
    e.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!chemin.isEmpty()) e.insert(QStringLiteral("PATH"), chemin);
    p.setProcessChannelMode(QProcess::MergedChannels);
    Support::lancerProgramme(p, {argument}, e);
    if (!p.waitForStarted(10000)) return -100;
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished();
      return -200;
    }
    if (sortie) *sortie = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -300;
  }

 private slots:
  void initTestCase() {
    QVERIFY2(QFileInfo(Support::programmeEssai()).isExecutable(),
             qPrintable(Support::programmeEssai()));
  }

  void autoSurDossierVide() {
    Support::Environnement env;
    QString sortie;
    QCOMPARE(lancer(env, QStringLiteral("Auto"), &sortie), 0);
    const QString dossier = env.dossierDonnees() + QStringLiteral("/TamsrowV5");
    QVERIFY2(QFileInfo(dossier + QStringLiteral("/Quelvar.dat")).size() > 0, qPrintable(sortie));
    for (const char *sous : {"PJ", "PJ/Photos", "PJ/Emails", "PJ/CVaIntegrer"})
      QVERIFY2(QFileInfo(dossier + QLatin1Char('/') + QLatin1String(sous)).isDir(), sous);

    const QStringList lignes = lire(env.dossierTemp() + QStringLiteral("/SuiviProcessVyn.txt"))
                                   .split(QStringLiteral("\r\n"));
    QVERIFY2(lignes.size() > 4, qPrintable(lignes.join(QLatin1Char('|'))));
    QVERIFY(lignes.at(0).startsWith(QStringLiteral("Process lancé depuis le poste de ")));
    QVERIFY(lignes.at(0).size() > 33);  // the user is named
    QCOMPARE(lignes.at(1), QString());
    static const QRegularExpression ligne(
        QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d : .+$"));
    for (int i = 2; i < lignes.size(); ++i)
      if (!lignes.at(i).isEmpty())
        QVERIFY2(ligne.match(lignes.at(i)).hasMatch(), qPrintable(lignes.at(i)));
    QVERIFY(lignes.at(2).endsWith(QStringLiteral(" : Lancement du processus")));
    QVERIFY(lire(env.dossierTemp() + QStringLiteral("/SuiviProcessVyn.txt"))
                .contains(QStringLiteral(" : Epuration des Emails")));
    QVERIFY(lire(env.dossierTemp() + QStringLiteral("/SuiviProcessVyn.txt"))
                .contains(QStringLiteral(" : Intégration des CVaIntegrer")));
    // The first run did the heavy maintenance and left its witness.
    QVERIFY(lire(dossier + QStringLiteral("/PJ/TemoinMaintenance.txt"))
                .startsWith(QStringLiteral("Maintenance lancée depuis le poste de ")));

    // A second run on the same folders keeps the base and starts its progress file afresh,
    // without the maintenance this time.
    const qint64 taille = QFileInfo(dossier + QStringLiteral("/Quelvar.dat")).size();
    QCOMPARE(lancer(env, QStringLiteral("Auto")), 0);
    QVERIFY(QFileInfo(dossier + QStringLiteral("/Quelvar.dat")).size() >= taille);
    const QString suivi = lire(env.dossierTemp() + QStringLiteral("/SuiviProcessVyn.txt"));
    QCOMPARE(suivi.count(QStringLiteral("Process lancé")), 1);
    QVERIFY(!suivi.contains(QStringLiteral("maintenance lourdes")));
  }

  // What a run did can be told: each step on the standard output with what it found, the
  // steps the settings leave out and why, one line in the activity journal; a failed step
  // ends the copy with status 1 and its reason.
  void autoDitCeQuIlFait() {
    Support::Environnement env;
    QString sortie;
    QCOMPARE(lancer(env, QStringLiteral("Auto"), &sortie), 0);
    QVERIFY2(sortie.contains(QStringLiteral("Tamsrow Auto : base ")), qPrintable(sortie));
    QVERIFY(sortie.contains(QStringLiteral(
        "Relève des e-mails POP3 : non lancée (case « Interrogation du compte de messagerie "
        "POP3 » des paramètres)")));
    QVERIFY(sortie.contains(QStringLiteral("Processus automatiques\n  aucune tâche due")));
    QVERIFY(sortie.contains(QStringLiteral("Maintenance de la base\n")));
    // The mail integration says what it did; the upkeep's changes have no empty item.
    QVERIFY2(sortie.contains(
                 QStringLiteral("Intégration des e-mails reçus\n  aucun e-mail à intégrer\n")),
             qPrintable(sortie));
    QVERIFY(!sortie.contains(QStringLiteral(": ;")));
    QVERIFY(!sortie.contains(QStringLiteral("Intégration des e-mails reçus\n  terminé")));
    QVERIFY(sortie.contains(QStringLiteral("Fin : toutes les étapes ont abouti")));
    const QString dossier = env.dossierDonnees() + QStringLiteral("/TamsrowV5");
    QVERIFY(
        lire(dossier + QStringLiteral("/PJ/Log.txt")).contains(QStringLiteral("Copie Auto : ")));

    // The local calendar asked for, without any local folder: the step fails with its reason.
    {
      QSqlDatabase base =
          Support::ouvrirSqlite(dossier + QStringLiteral("/Quelvar.dat"), QStringLiteral("auto"));
      QSqlQuery q(base);
      QVERIFY(
          q.exec(QStringLiteral("UPDATE Utilisateurs SET Parametres = Parametres || "
                                "'\r\nMAJOutlook=1\r\n' WHERE UserName <> 'Systeme'")));
      QVERIFY(q.numRowsAffected() > 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("auto"));
    QCOMPARE(lancer(env, QStringLiteral("Auto"), &sortie), 1);
    QVERIFY2(sortie.contains(QStringLiteral("Synchronisation du calendrier local\n  Échec : Aucun "
                                            "dossier de messagerie locale n'est choisi dans les "
                                            "paramètres.")),
             qPrintable(sortie));
    QVERIFY(sortie.contains(QStringLiteral("Fin : 1 étape(s) en échec")));
  }

  // What a run could not do is said with its cause, where the copy's starter reads: the POP3
  // server's refusal, not only the step that failed; the files of the CV queue it did not take,
  // how many and which formats (a plain-text CV is taken, as the import assistant takes it);
  // and a copy that cannot start prints the cause beside the log that holds it.
  void autoDitSesCauses() {
    Support::Environnement env;
    QCOMPARE(lancer(env, QStringLiteral("Auto")), 0);
    const QString dossier = env.dossierDonnees() + QStringLiteral("/TamsrowV5");
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    {
      QSqlDatabase base =
          Support::ouvrirSqlite(dossier + QStringLiteral("/Quelvar.dat"), QStringLiteral("auto"));
      QSqlQuery q(base);
      // No password is stored for this account: the server refuses the login.
      QVERIFY(
          q.prepare(QStringLiteral("UPDATE Utilisateurs SET Parametres = Parametres || ? "
                                   "WHERE UserName <> 'Systeme'")));
      q.addBindValue(QStringLiteral("\r\nInterroPOP3=1\r\nPOP3=localhost\r\nPorPOP=%1\r\n"
                                    "CodeUtilisateur=%2\r\n")
                         .arg(boite.port())
                         .arg(boite.utilisateur()));
      QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
      QVERIFY(q.numRowsAffected() > 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("auto"));
    const QString file = dossier + QStringLiteral("/PJ/CVaIntegrer");
    QVERIFY(QDir().mkpath(file));
    const QByteArray cv =
        "MARCHAND Sylvie\n14 rue des Acacias - 44000 Nantes\nPortable : 06 12 34 56 78 - Email "
        ": sylvie.marchand@exemple.fr\n\nCOMPTABLE\n\nExpérience professionnelle\n2018 - "
        "2024 : Comptable, Cabinet Ravel\n- Tenue de la comptabilité générale\n\nFormation\n"
        "2016 : BTS Comptabilité et gestion, Nantes\n\nCompétences\nSage, Excel\n";
    for (const auto &[nom, octets] :
         {std::pair{"cv marchand.txt", cv}, std::pair{"photo.png", QByteArray("\x89PNG")}}) {
      QFile f(file + u'/' + QString::fromLatin1(nom));
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size());
    }

    QString sortie;
    QCOMPARE(lancer(env, QStringLiteral("Auto"), &sortie), 1);
    QVERIFY2(sortie.contains(QStringLiteral(
                 "Relève des e-mails POP3\n  Échec : Erreur de l'exécution de la tâche : "
                 "Ouverture session POP3 (2). Le serveur POP3 a refusé le nom d'utilisateur ou le "
                 "mot de passe.")),
             qPrintable(sortie));
    QVERIFY2(sortie.contains(QStringLiteral(
                 "CV déposés dans PJ/CVaIntegrer\n  1 fichier(s) non pris dans PJ/CVaIntegrer : "
                 "format que l'intégration des CV ne lit pas (.png)")),
             qPrintable(sortie));
    QCOMPARE(QDir(file).entryList(QDir::Files), QStringList{QStringLiteral("photo.png")});
    QVERIFY(sortie.contains(QStringLiteral("Fin : 1 étape(s) en échec")));

    // A base file the program cannot read: the copy does not start, and says why.
    QFile base(dossier + QStringLiteral("/Quelvar.dat"));
    QVERIFY(base.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(base.write(QByteArray(4096, 'x')) == 4096);
    base.close();
    QCOMPARE(lancer(env, QStringLiteral("Auto"), &sortie), 1);
    const QString journal = QStringLiteral("%1/ZelLog/").arg(env.dossierTemp());
    QVERIFY2(sortie.contains(QStringLiteral("Tamsrow Auto : démarrage impossible, la cause est "
                                            "écrite dans ")),
             qPrintable(sortie));
    QVERIFY(sortie.contains(journal));
    QVERIFY2(sortie.contains(QStringLiteral("\nCause : ")) &&
                 sortie.contains(QStringLiteral("lire le fichier de base de données")),
             qPrintable(sortie));
  }

  // "Envoi" from request to answer: the mail leaves through the user's SMTP server with its
  // attachment, and the answer says so.
  void envoiParSmtp() {
    Support::Environnement env;
    Support::ServeurSmtp serveur;
    QVERIFY2(serveur.disponible(), serveur.erreur());
    QCOMPARE(lancer(env, QStringLiteral("Auto")), 0);  // the base and the user's row
    // Written from here as another SQLite tool would, with the base's comparison of texts.
    Collation::installer();
    {
      QSqlDatabase base = Support::ouvrirSqlite(
          env.dossierDonnees() + QStringLiteral("/TamsrowV5/Quelvar.dat"), QStringLiteral("envoi"));
      QSqlQuery q(base);
      q.prepare(
          QStringLiteral("UPDATE Utilisateurs SET Parametres = Parametres || ? WHERE "
                         "UserName <> 'Systeme'"));
      q.addBindValue(QStringLiteral("\r\nTypeEnvoi=2\r\nSMTP=%1\r\nPorSMTP=%2\r\nCDOAuth=0\r\n")
                         .arg(serveur.hote())
                         .arg(serveur.port()));
      QVERIFY2(q.exec() && q.numRowsAffected() > 0, qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("envoi"));
    QFile cv(env.dossierTemp() + QStringLiteral("/cv été.pdf"));
    QVERIFY(cv.open(QIODevice::WriteOnly));
    cv.write("%PDF-1.4 cv");
    cv.close();
    const QString demande = env.dossierTemp() + QStringLiteral("/MessageAEnvoyer.txt");
    QFile f(demande);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write((serveur.adresse(QStringLiteral("moi")) + QLatin1Char(';') +
             serveur.adresse(QStringLiteral("toi")) +
             QStringLiteral(";Candidature été;cv été.pdf;<p>Bonjour, prix 5$pv$ merci</p>\r\n"))
                .toUtf8());
    f.close();
    QString sortie;
    QCOMPARE(lancer(env, QStringLiteral("Envoi"), &sortie), 0);
    QVERIFY(!QFileInfo::exists(demande));
    QCOMPARE(lire(env.dossierTemp() + QStringLiteral("/MessageEnvoye.txt")),
             QStringLiteral("Vrai\r\n"));
    const QList<Support::MessageRecu> recus = serveur.messagesRecus();
    QCOMPARE(recus.size(), 1);
    QCOMPARE(recus.first().destinataires, QStringList{serveur.adresse(QStringLiteral("toi"))});
    const QByteArray &eml = recus.first().donnees;
    QVERIFY2(eml.contains("Subject: Candidature =?"), eml.constData());  // encoded word
    QVERIFY(eml.contains("multipart/mixed"));
    QVERIFY(eml.contains(QByteArray("%PDF-1.4 cv").toBase64()));
    QVERIFY(eml.contains("prix 5; merci"));
  }

  // With the default path, the desktop mail client is handed the mail (a recording program
  // stands in for it); without any mail client the answer is "Faux".
  void envoiParClientEtEchec() {
    Support::Environnement env;
    const QString bin = env.nouveauDossier(QStringLiteral("bin"));
    const QString trace = bin + QStringLiteral("/args");
    QFile script(bin + QStringLiteral("/xdg-email"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nPATH=/usr/bin:/bin\nfor a in \"$@\"; do printf '%s\\n' "
                                "\"$a\"; done > '%1.tmp' "
                                "&& mv '%1.tmp' '%1'\n")
                     .arg(trace)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString demande = env.dossierTemp() + QStringLiteral("/MessageAEnvoyer.txt");
    auto ecrireDemande = [&] {
      QFile f(demande);
      if (!f.open(QIODevice::WriteOnly)) return false;
      f.write("moi@exemple.fr;toi@exemple.fr;Objet;;<p>Bonjour</p>\r\n");
      return true;
    };
    QVERIFY(ecrireDemande());
    QCOMPARE(lancer(env, QStringLiteral("Envoi"), nullptr, bin), 0);
    QVERIFY(!QFileInfo::exists(demande));
    QCOMPARE(lire(env.dossierTemp() + QStringLiteral("/MessageEnvoye.txt")),
             QStringLiteral("Vrai\r\n"));
    QTRY_VERIFY(QFileInfo::exists(trace));
    const QStringList args = lire(trace).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(
        args.contains(QStringLiteral("toi@exemple.fr")) && args.contains(QStringLiteral("Objet")),
        qPrintable(args.join(QLatin1Char('|'))));

    // No mail client at all: the answer is "Faux", the request consumed.
    QVERIFY(ecrireDemande());
    QCOMPARE(
        lancer(env, QStringLiteral("Envoi"), nullptr, env.nouveauDossier(QStringLiteral("vide"))),
        0);
    QVERIFY(!QFileInfo::exists(demande));
    QCOMPARE(lire(env.dossierTemp() + QStringLiteral("/MessageEnvoye.txt")),
             QStringLiteral("Faux\r\n"));
  }

  void cheminDeDocument() {
    Support::Environnement env;
    const QString cv = env.dossierTemp() + QStringLiteral("/cv.txt");
    QFile f(cv);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Jean Dupont\r\n");
    f.close();
    QCOMPARE(lancer(env, cv), 0);
    QVERIFY(QFileInfo::exists(cv));
  }
};

QTEST_GUILESS_MAIN(TstAuto)
#include "tst_auto.moc"
