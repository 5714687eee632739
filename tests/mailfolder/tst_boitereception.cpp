// The reading of the local mail folder's inbox: SentOn from the Date header in every form
// sending programs write, the counting pass over a folder newest first, the folder a caller
// names, and whole runs on both engines through the received-mail store: only the mails
// inside the window stored, oldest first, nothing written in the mail folder, a second run
// that changes nothing, and a missing folder reported in the "Auto" progress file.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QtTest>

#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "imports/contactsoutlook.h"
#include "mail/relevemail.h"
#include "mail/stockmails.h"
#include "mailfolder/boitereception.h"
#include "mailfolder/dossieroutlook.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

namespace {

QDateTime le(int jour, int h = 9, int m = 0) {
  return QDateTime(QDate(2026, 3, jour), QTime(h, m));
}

// The fixture inbox copied into `dossier`/Inbox with its received times (file times).
void copierBoite(const QString &dossier) {
  const QString boite = dossier + QStringLiteral("/Inbox");
  QVERIFY(QDir().mkpath(boite));
  const QList<QPair<QString, QDateTime>> fichiers = {
      {QStringLiteral("retard.eml"), le(15, 20)},  // received last, sent on 1 March
      {QStringLiteral("rdv.eml"), le(15, 19, 41)},
      {QStringLiteral("devis.eml"), le(14, 9, 13)},
      {QStringLiteral("relance.eml"), le(13, 10, 1)}};
  for (const auto &[nom, recu] : fichiers) {
    const QString cible = boite + QLatin1Char('/') + nom;
    QVERIFY(QFile::copy(Support::fixture(QStringLiteral("mailfolder/inbox/") + nom), cible));
    QFile f(cible);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(recu, QFileDevice::FileModificationTime));
  }
}

// Every file under `dossier` with a hash of its bytes and its time.
QMap<QString, QByteArray> empreinte(const QString &dossier) {
  QMap<QString, QByteArray> r;
  QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString c = it.next();
    QFile f(c);
    if (!f.open(QIODevice::ReadOnly)) continue;
    r.insert(c, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) +
                    it.fileInfo().lastModified().toString(Qt::ISODateWithMs).toUtf8());
  }
  return r;
}

QList<QVariantMap> messages() {
  return Sql::lignes(
      QStringLiteral("SELECT Num, Sujet, DateHeure, Origine FROM Messages ORDER BY Num"));
}

// The store as the program binds it at start-up.
void lierMagasin(int *integrations) {
  Outlook::AnalyserMailBoite.Lier([](const QString &, const QByteArray &mime) {
    Releve::Email e;
    if (e.ChargerMime(mime)) StockMails::AnalyserDonnees(e, QString());
  });
  Outlook::ContactExpediteurBoite.Lier([](const QString &nom, Outlook::ExpediteurBoite *c) {
    return ContactsOutlook::ContactParNom(nom, &c->adresse, &c->nom);
  });
  Outlook::MAJbaseCourrierBoite.Lier([integrations] { ++*integrations; });
}

}  // namespace

class TstBoiteReception : public QObject {
  Q_OBJECT

 private slots:
  void dateEnvoi_data() {
    QTest::addColumn<QByteArray>("entetes");
    QTest::addColumn<QDateTime>("attendu");  // in UTC; invalid: none
    const QDateTime utc(QDate(2026, 3, 14), QTime(8, 12, 38), Qt::UTC);
    QTest::newRow("usuel") << QByteArray("Subject: x\r\nDate: Sat, 14 Mar 2026 09:12:38 +0100\r\n")
                           << utc;
    QTest::newRow("plie et commentaire")
        << QByteArray("DATE: Sat, 14 Mar 2026\r\n\t09:12:38 +0100 (CET)\r\nTo: a@b.fr\r\n") << utc;
    QTest::newRow("sans jour ni secondes, GMT")
        << QByteArray("date: 14 Mar 2026 08:12 GMT\n")
        << QDateTime(QDate(2026, 3, 14), QTime(8, 12), Qt::UTC);
    QTest::newRow("annee sur deux chiffres")
        << QByteArray("Date: Sat, 14 Mar 26 08:12:38 +0000\n") << utc;
    QTest::newRow("fuseau negatif") << QByteArray("Date: Sat, 14 Mar 2026 03:12:38 -0500\n") << utc;
    QTest::newRow("pas de date") << QByteArray("From: a@b.fr\r\nX-Date: hier\r\n") << QDateTime();
    QTest::newRow("date illisible") << QByteArray("Date: demain matin\r\n") << QDateTime();
    // No readable Date: the date the last receiving server wrote (the top Received).
    const QByteArray recus =
        "Received: from a by b;\r\n\tSat, 14 Mar 2026 09:12:38 +0100\r\n"
        "Received: from c by a; Fri, 13 Mar 2026 23:00:00 +0100\r\n";
    QTest::newRow("Received seul") << recus << utc;
    QTest::newRow("date illisible, Received")
        << QByteArray("Date: demain matin\r\n") + recus << utc;
    QTest::newRow("Received sans date") << QByteArray("Received: from a by b\r\n") << QDateTime();
    QTest::newRow("Date dans le corps seulement")
        << QByteArray("From: a@b.fr\r\nSubject: Date: Sat, 14 Mar 2026 09:12:38 +0100\r\n")
        << QDateTime();
  }
  void dateEnvoi() {
    QFETCH(QByteArray, entetes);
    QFETCH(QDateTime, attendu);
    const QDateTime d = Outlook::DateEnvoiEntetes(entetes);
    QCOMPARE(d.isValid(), attendu.isValid());
    if (attendu.isValid()) QCOMPARE(d.toUTC(), attendu);
  }

  // Days = 2 on 16 March: the window starts on 14 March.
  void comptage_data() {
    QTest::addColumn<QList<int>>("joursEnvoi");  // day of March of each mail, newest received first
    QTest::addColumn<int>("dansFenetre");
    QTest::addColumn<int>("derniere");
    QTest::addColumn<QList<int>>("lus");  // days of the mails analysed, in order
    QTest::newRow("vide") << QList<int>{} << 0 << -1 << QList<int>{};
    QTest::newRow("limite du 14") << QList<int>{16, 14, 13, 15} << 3 << 3 << QList<int>{15, 14, 16};
    QTest::newRow("retard en tete") << QList<int>{1, 15, 13} << 1 << 1 << QList<int>{15};
    // 26 mails sent before 4 March (more than 10 days before the 14th) stop the pass.
    QList<int> arret{15};
    for (int i = 0; i < 26; ++i) arret << 2;
    arret << 16;
    QTest::newRow("26 anciens arretent") << arret << 1 << 0 << QList<int>{15};
    QList<int> vingtCinq{15};
    for (int i = 0; i < 25; ++i) vingtCinq << 2;
    vingtCinq << 16;
    QTest::newRow("25 anciens n'arretent pas") << vingtCinq << 2 << 26 << QList<int>{16, 15};
    // Mails of 4 to 13 March neither count towards the run nor reset it.
    QList<int> melange{15};
    for (int i = 0; i < 25; ++i) melange << 2;
    melange << 10 << 2 << 16;
    QTest::newRow("recents sans effet sur la serie") << melange << 1 << 0 << QList<int>{15};
  }
  void courrier_data() {
    QTest::addColumn<QByteArray>("entetes");
    QTest::addColumn<bool>("courrier");
    QTest::newRow("texte") << QByteArray("Content-Type: text/plain; charset=utf-8\r\n") << true;
    QTest::newRow("sans type") << QByteArray("Subject: x\r\n") << true;
    QTest::newRow("pieces jointes")
        << QByteArray("Content-Type: multipart/mixed;\r\n boundary=\"b\"\r\n") << true;
    QTest::newRow("avis de non remise")
        << QByteArray("Content-Type: Multipart/Report;\r\n report-type=delivery-status\r\n")
        << false;
    QTest::newRow("invitation") << QByteArray("Content-Type: text/calendar; method=REQUEST\r\n")
                                << false;
  }
  void courrier() {
    QFETCH(QByteArray, entetes);
    QFETCH(bool, courrier);
    QCOMPARE(Outlook::EstCourrierEntetes(entetes), courrier);
  }

  // A report or an invitation inside the window counts for nothing and is not read; among
  // old mails it neither adds to the run nor sets it back.
  void comptageHorsCourrier() {
    QList<Outlook::MailBoite> mails;
    mails.append({u"rapport"_qs, QDateTime(), le(16), false});
    mails.append({u"a"_qs, QDateTime(), le(15)});
    for (int i = 0; i < 25; ++i) mails.append({u"vieux"_qs, QDateTime(), le(2)});
    mails.append({u"invitation"_qs, QDateTime(), le(15), false});
    mails.append({u"vieux"_qs, QDateTime(), le(2)});
    mails.append({u"b"_qs, QDateTime(), le(16)});
    const QDate debut(2026, 3, 14);
    const Outlook::ComptageBoite c = Outlook::CompterMailsBoite(mails, debut);
    QCOMPARE(c.dansFenetre, 1);
    QCOMPARE(c.derniere, 1);
    const QList<Outlook::MailBoite> lus = Outlook::MailsAAnalyser(mails, debut);
    QCOMPARE(lus.size(), 1);
    QCOMPARE(lus.first().chemin, u"a"_qs);
  }

  void comptage() {
    QFETCH(QList<int>, joursEnvoi);
    QFETCH(int, dansFenetre);
    QFETCH(int, derniere);
    QFETCH(QList<int>, lus);
    QList<Outlook::MailBoite> mails;
    for (int j : joursEnvoi) mails.append({QString::number(j), QDateTime(), le(j)});
    const QDate debut(2026, 3, 14);
    const Outlook::ComptageBoite c = Outlook::CompterMailsBoite(mails, debut);
    QCOMPARE(c.dansFenetre, dansFenetre);
    QCOMPARE(c.derniere, derniere);
    QList<int> obtenus;
    for (const Outlook::MailBoite &m : Outlook::MailsAAnalyser(mails, debut))
      obtenus << m.envoi.date().day();
    QCOMPARE(obtenus, lus);
  }

  void dossierNomme_data() {
    QTest::addColumn<QString>("dossier");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("choix");  // the picker is shown
    QTest::newRow("Défaut") << QStringLiteral("Défaut") << true << false;
    QTest::newRow("Boîte de réception") << QStringLiteral("Boîte de réception") << true << false;
    QTest::newRow("vide, copie cachée") << QString() << false << false;
    QTest::newRow("vide, fenêtre montrée") << QString() << true << true;
    QTest::newRow("Archives") << QStringLiteral("Archives") << false << true;
    QTest::newRow("casse differente") << QStringLiteral("défaut") << false << true;
    QTest::newRow("Archives, copie Auto") << QStringLiteral("Archives") << false << false;
  }
  void dossierNomme() {
    QFETCH(QString, dossier);
    QFETCH(bool, visible);
    QFETCH(bool, choix);
    Support::Environnement env;
    const QString racine = env.nouveauDossier(QStringLiteral("Messagerie"));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), racine));
    principale().Visible = visible;
    const bool automatique = QString::fromUtf8(QTest::currentDataTag()).endsWith(u"Auto"_qs);
    if (automatique) principale().Argument = QStringLiteral("Auto");
    int choixMontres = 0;
    QVERIFY(QDir().mkpath(racine + QStringLiteral("/Archives")));
    Outlook::ChoixDossierBoite.Lier([&] {
      ++choixMontres;
      return racine + QStringLiteral("/Archives");
    });
    const QString d = Outlook::DossierBoite(dossier);
    Outlook::ChoixDossierBoite.Lier({});
    principale().Visible = false;
    principale().Argument.clear();
    QCOMPARE(choixMontres, choix ? 1 : 0);
    if (automatique)
      QVERIFY(d.isEmpty());  // nothing read rather than a dialog nobody answers
    else
      QCOMPARE(d, racine + (choix ? QStringLiteral("/Archives") : QStringLiteral("/Inbox")));
  }

  void lecture_data() { Support::moteurs_data(); }
  void lecture() {
    QFETCH(Support::Moteur, moteur);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString racine = env.nouveauDossier(QStringLiteral("Messagerie"));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), racine));
    copierBoite(racine);
    if (QTest::currentTestFailed()) return;
    int integrations = 0;
    lierMagasin(&integrations);
    const QMap<QString, QByteArray> avantBoite = empreinte(racine);

    principale().ModeDebug = 1;  // the trace of both passes, in this first run
    QStringList statuts, infos;
    Outlook::SuiviBoite suivi;
    suivi.Statut = [&](const QString &t) { statuts << t; };
    suivi.Info = [&](const QString &t) { infos << t; };
    Outlook::LireMailsOutlook(2, QStringLiteral("Défaut"), suivi);
    principale().ModeDebug = 0;
    QCOMPARE(infos, (QStringList{QStringLiteral("Récupération mails 1/2"),
                                 QStringLiteral("Récupération mails 2/2")}));
    // Counting: the four mails; gathering: up to the last inside the window (the third).
    QStringList trace;
    for (const QString &l : Systeme::LireFichier(Systeme::FichierLogDebug(QDate(2026, 3, 16)))
                                .split(u'\n', Qt::SkipEmptyParts))
      if (l.contains(QStringLiteral(";lire mail outlook;"))) trace << l.trimmed().section(u';', 2);
    QCOMPARE(
        trace,
        (QStringList{
            u"comparaison date;numMail 1, date outlook 01/03/2026, date  début 14/03/2026"_qs,
            u"comparaison date;numMail 2, date outlook 15/03/2026, date  début 14/03/2026"_qs,
            u"comparaison date;numMail 3, date outlook 14/03/2026, date  début 14/03/2026"_qs,
            u"comparaison date;numMail 4, date outlook 13/03/2026, date  début 14/03/2026"_qs,
            u"comparaison date 2;numMail 1, date outlook 01/03/2026, date début 14/03/2026"_qs,
            u"comparaison date 2;numMail 2, date outlook 15/03/2026, date début 14/03/2026"_qs,
            u"comparaison date 2;numMail 3, date outlook 14/03/2026, date début 14/03/2026"_qs}));

    // The two mails sent since 14 March, the oldest analysed first; the delayed mail of
    // 1 March and the one of 13 March are left.
    QList<QVariantMap> lignes = messages();
    QCOMPARE(lignes.size(), 2);
    QCOMPARE(lignes.at(0).value(QStringLiteral("Sujet")).toString(),
             QStringLiteral("Proposition révisée"));
    QCOMPARE(
        lignes.at(0).value(QStringLiteral("DateHeure")).toDateTime(),
        QDateTime(QDate(2026, 3, 14), QTime(9, 12, 38), Qt::OffsetFromUTC, 3600).toLocalTime());
    QCOMPARE(lignes.at(1).value(QStringLiteral("Sujet")).toString(),
             QStringLiteral("Rendez-vous jeudi"));
    QCOMPARE(lignes.at(0).value(QStringLiteral("Origine")).toString(), QStringLiteral("POP3"));
    QCOMPARE(integrations, 1);
    QCOMPARE(statuts, (QStringList{QStringLiteral("Verification mails outlook"),
                                   QStringLiteral("Analyse mails 2/2"),
                                   QStringLiteral("Analyse mails 1/2"), QString()}));
    // The stored mail keeps both attachments, whose names clean to the same one.
    Releve::Email stocke;
    QVERIFY(stocke.ChargerFichier(
        StockMails::FichierEml(lignes.at(0).value(QStringLiteral("Num")).toLongLong())));
    QCOMPARE(stocke.NbPiecesJointes(), 2);
    // The mail folder is read only; the store holds the only copies.
    QCOMPARE(empreinte(racine), avantBoite);

    // A second run stores nothing more and writes no file.
    // (the splash screen shown this time: the gathering counts on its label instead)
    const QMap<QString, QByteArray> avantBase = empreinte(base.dossier());
    QWidget accueil;
    accueil.setObjectName(QStringLiteral("Accueil"));
    accueil.show();
    QStringList legendes;
    LiensFenetre::liens().infoAccueil = [&legendes](const QString &t) { legendes << t; };
    infos.clear();
    Outlook::LireMailsOutlook(2, QStringLiteral("Défaut"), suivi);
    LiensFenetre::liens().infoAccueil = nullptr;
    accueil.hide();
    QCOMPARE(legendes, (QStringList{QStringLiteral("Récupération Outlook 1/2"),
                                    QStringLiteral("Récupération Outlook 2/2")}));
    QVERIFY(infos.isEmpty());
    QCOMPARE(messages(), lignes);
    QCOMPARE(empreinte(base.dossier()).keys(), avantBase.keys());
    QCOMPARE(empreinte(racine), avantBoite);

    // A window of one day only: nothing inside, so no integration run.
    Outlook::LireMailsOutlook(0, QStringLiteral("Défaut"), suivi);
    QCOMPARE(integrations, 2);
    Outlook::AnalyserMailBoite.Delier();
    Outlook::MAJbaseCourrierBoite.Delier();
    Outlook::ContactExpediteurBoite.Delier();
  }

  void expediteur_data() {
    QTest::addColumn<QByteArray>("entetes");
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<QString>("nom");
    QTest::newRow("usuel") << QByteArray("From: \"Service RH\" <rh@exemple.fr>\r\n")
                           << u"rh@exemple.fr"_qs << u"Service RH"_qs;
    QTest::newRow("encodé, plié")
        << QByteArray("To: x@y.fr\r\nFrom: =?UTF-8?Q?H=C3=A9l=C3=A8ne?=\r\n Dupond <>\r\n")
        << QString() << u"Hélène Dupond"_qs;
    QTest::newRow("nom seul") << QByteArray("From: Jean Dupont\r\n") << QString()
                              << u"Jean Dupont"_qs;
    QTest::newRow("adresse sans @")
        << QByteArray("From: Jean <jdupont>\r\n") << QString() << u"Jean"_qs;
    QTest::newRow("sans From") << QByteArray("Subject: x\r\n") << QString() << QString();
  }
  void expediteur() {
    QFETCH(QByteArray, entetes);
    QFETCH(QString, adresse);
    QFETCH(QString, nom);
    const Outlook::ExpediteurBoite e = Outlook::ExpediteurEntetes(entetes);
    QCOMPARE(e.adresse, adresse);
    QCOMPARE(e.nom, nom);
  }

  // A mail whose sender is a name without an address is stored under the address and name of
  // the contact of that name (a sub-folder of the contacts folder), its From header rewritten
  // in the stored copy only; a sender no contact bears keeps its mail out of the store, as
  // before; the mail folder is not written.
  void expediteurParContact_data() { Support::moteurs_data(); }
  void expediteurParContact() {
    QFETCH(Support::Moteur, moteur);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString racine = env.nouveauDossier(QStringLiteral("Messagerie"));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), racine));
    QVERIFY(QDir().mkpath(racine + u"/Inbox"_qs));
    QVERIFY(QDir().mkpath(racine + u"/Contacts/Fournisseurs"_qs));
    const auto ecrire = [](const QString &chemin, const QByteArray &octets) {
      QFile f(chemin);
      return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
    };
    QVERIFY(ecrire(racine + u"/Contacts/Fournisseurs/dupont.vcf"_qs,
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Dupont;Jean;;;\r\nFN:Jean Dupont\r\n"
                   "EMAIL:jean.dupont@fournisseur.fr\r\nEND:VCARD\r\n"));
    QVERIFY(ecrire(racine + u"/Inbox/sansadresse.eml"_qs,
                   "From: =?UTF-8?Q?Jean_Dupont?= <>\r\nTo: paul@cabinet-conseil.fr\r\n"
                   "Subject: Livraison\r\nDate: Mon, 16 Mar 2026 08:00:00 +0100\r\n"
                   "Message-ID: <l1@fournisseur.fr>\r\n\r\nLivraison jeudi.\r\n"));
    QVERIFY(ecrire(racine + u"/Inbox/inconnu.eml"_qs,
                   "From: Anne Inconnue\r\nTo: paul@cabinet-conseil.fr\r\n"
                   "Subject: Question\r\nDate: Mon, 16 Mar 2026 08:30:00 +0100\r\n"
                   "Message-ID: <q1@ailleurs.fr>\r\n\r\nBonjour.\r\n"));
    int integrations = 0;
    lierMagasin(&integrations);
    const QMap<QString, QByteArray> avant = empreinte(racine);
    Outlook::LireMailsOutlook(2, QStringLiteral("Défaut"));
    const QList<QVariantMap> lignes = Sql::lignes(
        u"SELECT Num, Sujet, nomExpediteur, EmailExpediteur FROM Messages ORDER BY Num"_qs);
    QCOMPARE(lignes.size(), 1);
    QCOMPARE(lignes.at(0).value(u"Sujet"_qs).toString(), u"Livraison"_qs);
    QCOMPARE(lignes.at(0).value(u"EmailExpediteur"_qs).toString(),
             u"jean.dupont@fournisseur.fr"_qs);
    QCOMPARE(lignes.at(0).value(u"nomExpediteur"_qs).toString(), u"Dupont Jean"_qs);
    Releve::Email stocke;
    QVERIFY(
        stocke.ChargerFichier(StockMails::FichierEml(lignes.at(0).value(u"Num"_qs).toLongLong())));
    QCOMPARE(stocke.AdresseExpediteur(), u"jean.dupont@fournisseur.fr"_qs);
    QCOMPARE(stocke.Texte().trimmed(), u"Livraison jeudi."_qs);
    QCOMPARE(empreinte(racine), avant);
    Outlook::AnalyserMailBoite.Delier();
    Outlook::MAJbaseCourrierBoite.Delier();
    Outlook::ContactExpediteurBoite.Delier();
  }

  void outlookAbsent_data() {
    QTest::addColumn<QString>("argument");
    QTest::newRow("Auto") << QStringLiteral("Auto");
    QTest::newRow("interactif") << QString();
  }
  void outlookAbsent() {
    QFETCH(QString, argument);
    Support::Environnement env;
    QVERIFY(
        Parametres::FixerValeur(Outlook::CleReglage(), env.racine() + QStringLiteral("/absent")));
    principale().Argument = argument;
    int analyses = 0, integrations = 0, cv = 0;
    Outlook::AnalyserMailBoite.Lier([&](const QString &, const QByteArray &) { ++analyses; });
    Outlook::MAJbaseCourrierBoite.Lier([&] { ++integrations; });
    Outlook::IntegrationCVBoite.Lier([&] { ++cv; });
    Systeme::RepondeurEnregistreur repondeur;
    const Systeme::Avis avis = Outlook::LireMailsOutlook(2, QStringLiteral("Défaut"));
    principale().Argument.clear();
    QVERIFY(!avis.ok);
    // The reading itself shows nothing; its callers show the message in the box with "Annuler".
    QCOMPARE(repondeur.nombre(), 0);
    if (!avis.message.isEmpty()) Systeme::AfficherMessage(avis.message, true);
    const QString suivi = Systeme::LireFichier(Plateforme::CheminDansDossier(
        Plateforme::DossierTemp(), QStringLiteral("SuiviProcessVyn.txt")));
    if (argument == QStringLiteral("Auto")) {
      QCOMPARE(repondeur.nombre(), 0);
      QVERIFY2(suivi.contains(QStringLiteral(" : Erreur Outlook Le dossier de messagerie locale")),
               qPrintable(suivi));
      QCOMPARE(suivi.count(QStringLiteral("\r\n")), 0);  // one line
    } else {
      QCOMPARE(repondeur.nombre(), 1);
      QVERIFY(repondeur.dernier().startsWith(QStringLiteral("Erreur GET objet : ")));
      QCOMPARE(repondeur.questions(), QList<bool>{true});
      QVERIFY(suivi.isEmpty());
    }
    QCOMPARE(analyses + integrations + cv, 0);
    Outlook::AnalyserMailBoite.Delier();
    Outlook::MAJbaseCourrierBoite.Delier();
    Outlook::IntegrationCVBoite.Delier();
  }

  // An empty inbox still runs the candidates of received mail when the setting asks for it;
  // a cancelled pick runs nothing.
  void boiteVideEtChoixAnnule() {
    Support::Environnement env;
    const QString racine = env.nouveauDossier(QStringLiteral("Messagerie"));
    QVERIFY(QDir().mkpath(racine + QStringLiteral("/Inbox")));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), racine));
    QVERIFY(Parametres::FixerValeur(QStringLiteral("RecupPJ"), QStringLiteral("1")));
    QVERIFY(Parametres::Coche(QStringLiteral("RecupPJ")));
    int integrations = 0, cv = 0;
    Outlook::MAJbaseCourrierBoite.Lier([&] { ++integrations; });
    Outlook::IntegrationCVBoite.Lier([&] { ++cv; });
    Outlook::LireMailsOutlook(3, QStringLiteral("Défaut"));
    QCOMPARE(integrations, 0);
    QCOMPARE(cv, 1);
    Outlook::ChoixDossierBoite.Lier([] { return QString(); });
    Outlook::LireMailsOutlook(3, QStringLiteral("Archives"));
    // A folder picked outside the local mail folder is read no more than a cancelled pick.
    const QString dehors = env.nouveauDossier(QStringLiteral("Ailleurs"));
    Outlook::ChoixDossierBoite.Lier([dehors] { return dehors; });
    QVERIFY(Outlook::DossierBoite(QStringLiteral("Archives")).isEmpty());
    Outlook::LireMailsOutlook(3, QStringLiteral("Archives"));
    // Unbound, the engine opens no dialog of its own: nothing is picked.
    Outlook::ChoixDossierBoite.Lier({});
    QVERIFY(Outlook::DossierBoite(QStringLiteral("Archives")).isEmpty());
    QCOMPARE(cv, 1);
    Outlook::MAJbaseCourrierBoite.Delier();
    Outlook::IntegrationCVBoite.Delier();
  }
};

QTEST_MAIN(TstBoiteReception)
#include "tst_boitereception.moc"
