// The POP3 retrieval against the private dovecot server: an empty mailbox, the first scan that
// passes over old mail and remembers it in the UIDL file, a known newest mail, repeated UIDLs,
// a refused login, TLS (verified against the test authority) directly and through the tunnel
// configuration, the session log without the password, the server still holding every mail,
// a second run refused while one runs, a run stopped half-way, the count, crafted mails that
// once crashed or stalled the reading, and the hidden
// window reached through the screen registry as the shell reaches it.
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include "common/avis.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "mail/formrecupmails.h"
#include "mail/recupmails.h"
#include "mail/relevemail.h"
#include "mail/relevepop3.h"
#include "mail/stockmails.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/mailshostiles.h"
#include "support/serveurs.h"

using RecupMails::BilanLecture;
using RecupMails::FinLecture;

namespace {

QDateTime ilYa(int jours, QTime heure = QTime(9, 0)) {
  return QDateTime(Support::instantDeReference().date().addDays(-jours), heure);
}

// A small mail; `uidl` (optional) becomes its X-UIDL header, which the server then gives as
// its UIDL.
QByteArray mail(const QString &sujet, const QDateTime &date, const QString &uidl = QString(),
                const QString &de = QStringLiteral("client@exterieur.test")) {
  QString t;
  if (!uidl.isEmpty()) t += QStringLiteral("X-UIDL: ") + uidl + QStringLiteral("\r\n");
  t += QStringLiteral("From: Client <") + de + QStringLiteral(">\r\n");
  t += QStringLiteral("To: paul.martin@cabinet.test\r\n");
  t += QStringLiteral("Subject: ") + sujet + QStringLiteral("\r\n");
  t += QStringLiteral("Date: ") + date.toString(Qt::RFC2822Date) + QStringLiteral("\r\n");
  t += QStringLiteral("Message-ID: <%1.%2@exterieur.test>\r\n")
           .arg(date.toSecsSinceEpoch())
           .arg(sujet.size());
  t += QStringLiteral("Content-Type: text/plain; charset=utf-8\r\n\r\n");
  t += QStringLiteral("Bonjour,\r\nvoici le message « ") + sujet +
       QStringLiteral(" ».\r\n.ligne qui commence par un point\r\nCordialement\r\n");
  return t.toUtf8();
}

// The key earlier versions stored: a hash of everything before the first empty line, from the
// first byte (line ends made alike).
QString cleDUneAncienneVersion(const QByteArray &mime) {
  QByteArray bloc = mime;
  for (qsizetype i = 0; i < mime.size();) {
    const qsizetype fin = mime.indexOf('\n', i);
    if (fin < 0) break;
    const QByteArray ligne = mime.mid(i, fin - i);
    if (ligne.isEmpty() || ligne == "\r") {
      bloc = mime.left(i);
      break;
    }
    i = fin + 1;
  }
  bloc.replace("\r\n", "\n");
  while (bloc.endsWith('\n')) bloc.chop(1);
  return QString::fromLatin1(QCryptographicHash::hash(bloc, QCryptographicHash::Sha1).toHex());
}

QStringList sujetsStockes() {
  QStringList r;
  for (const QVariantMap &l :
       Sql::lignes(QStringLiteral("SELECT Sujet FROM Messages ORDER BY Num")))
    r << l.value(QStringLiteral("Sujet")).toString();
  return r;
}

QString contenu(const QString &chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

class TstRecupMails : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  QStringList m_infos;
  RecupMails::EtatRecup m_etat;

  void reglages(const Support::BoitePop3 &boite,
                const QString &serveur = QStringLiteral("localhost"), int port = 0) {
    Parametres::FixerValeur(QStringLiteral("POP3"), serveur);
    Parametres::FixerValeur(QStringLiteral("PorPOP"), QString::number(port ? port : boite.port()));
    Parametres::FixerValeur(QStringLiteral("CodeUtilisateur"), boite.utilisateur());
    Parametres::FixerValeur(QStringLiteral("MotDePasse"), boite.motDePasse());
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("paul.martin@cabinet.test"));
  }
  BilanLecture lire() {
    m_infos.clear();
    return RecupMails::LireMails(m_etat);
  }
  QString cle(const Support::BoitePop3 &boite,
              const QString &serveur = QStringLiteral("localhost")) {
    return RecupMails::CleBoite(boite.utilisateur(), serveur);
  }

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    Parametres::InitialiserDefauts();
    principale().Utilisateur = QStringLiteral("Paul");
    m_etat = RecupMails::EtatRecup();
    LiensFenetre::liens().afficherInfo = [this](const QString &t) { m_infos << t; };
  }
  void cleanup() {
    LiensFenetre::Delier();
    qunsetenv("TAMSROW_CA_BUNDLE");
    RecupMails::MAJbaseCourrier.Delier();
    FormRecupMails::DefinirChoixFichier({});
    Ecrans::DechargerTout();
    m_env.reset();
  }

  void boiteVide() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    reglages(boite);
    Systeme::RepondeurEnregistreur messages;
    QCOMPARE(int(lire().fin), int(FinLecture::PasDeMail));
    QCOMPARE(messages.nombre(), 0);
    QCOMPARE(m_infos.first(), QStringLiteral("Emails (connect)"));
    QCOMPARE(m_infos.last(), QStringLiteral("Pas de mail\r\n"));
    // The session was ended and logged; the UIDL file was not touched.
    const QString journal = contenu(RecupMails::FichierSession(cle(boite)));
    QVERIFY2(journal.contains(QStringLiteral("C: LIST")), qPrintable(journal));
    QVERIFY(!journal.contains(QStringLiteral("C: UIDL")));  // nothing to list
    QVERIFY(journal.contains(QStringLiteral("C: QUIT")));
    QVERIFY(journal.endsWith(QStringLiteral("\r\n\r\n\r\n")));
    QVERIFY(!QFileInfo::exists(RecupMails::FichierUidls(cle(boite))));
    QCOMPARE(m_etat.TailleMessage, qint64(0));
    QCOMPARE(RecupMails::LireNbMails(m_etat), 0);
  }

  // A first run passes over mail older than 31 days and remembers it; the next runs start
  // after the newest mail the base holds; the server keeps every mail.
  void premierPassage_data() { Support::moteurs_data(); }
  void premierPassage() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    reglages(boite);
    const QList<QByteArray> deposes = {mail(QStringLiteral("Très ancien"), ilYa(40)),
                                       mail(QStringLiteral("Ancien"), ilYa(31, QTime(9, 59, 59))),
                                       mail(QStringLiteral("Limite"), ilYa(31, QTime(10, 0))),
                                       mail(QStringLiteral("Récent"), ilYa(0))};
    for (const QByteArray &m : deposes) QVERIFY2(boite.deposer(m), boite.erreur());
    Systeme::RepondeurEnregistreur messages;

    BilanLecture b = lire();
    QCOMPARE(int(b.fin), int(FinLecture::Terminee));
    QCOMPARE(messages.nombre(), 0);
    QCOMPARE(b.ignores, 2);
    QCOMPARE(sujetsStockes(), (QStringList{QStringLiteral("Limite"), QStringLiteral(u"Récent")}));
    QVERIFY(m_infos.contains(QStringLiteral("Récupération entête (1/4)\r\n")));
    QVERIFY(m_infos.contains(QStringLiteral("Traitement Email (4/4)\r\n")));
    QCOMPARE(m_infos.last(), QString());  // the status line is cleared at the end
    // The passed-over UIDLs, the last one on top, an empty line after each.
    Releve::GestionnairePop3 g(RecupMails::ReglagesEnCours());
    std::unique_ptr<Releve::Tache> t = g.OuvrirSession();
    QVERIFY(t && t->Lancer() && t->Attendre());
    t = g.ListerUidls();
    QVERIFY(t && t->Lancer() && t->Attendre());
    const QStringList uidls = t->Uidls();
    QCOMPARE(uidls.size(), 4);
    g.FermerSession();
    QCOMPARE(contenu(RecupMails::FichierUidls(cle(boite))),
             uidls.at(1) + QStringLiteral("\r\n\r\n") + uidls.at(0) + QStringLiteral("\r\n\r\n"));
    // The stored rows carry their UIDL and the mailbox, and their raw mail as received.
    const QVariantMap l = Sql::ligne(QStringLiteral("SELECT * FROM Messages WHERE Sujet = ?"),
                                     {QStringLiteral(u"Récent")});
    QCOMPARE(l.value(QStringLiteral("IP")).toString(), uidls.at(3));
    QCOMPARE(l.value(QStringLiteral("Longueur")).toLongLong(), qint64(deposes.at(3).size()));
    QCOMPARE(l.value(QStringLiteral("Origine")).toString(), QStringLiteral("POP3"));
    QFile eml(PiecesJointes::FichierEMail(l.value(QStringLiteral("Num")).toLongLong()));
    QVERIFY(eml.open(QIODevice::ReadOnly));
    QCOMPARE(eml.readAll(), deposes.at(3));  // dot-stuffed line given back as it was

    // Nothing new: the newest mail is known.
    QCOMPARE(int(lire().fin), int(FinLecture::PasDeNouveau));
    QCOMPARE(m_infos.last(), QStringLiteral("Pas de nouveau mail\r\n"));

    // One more mail: only it is fetched, without the first-scan filter.
    QVERIFY(boite.deposer(mail(QStringLiteral("Nouveau"), ilYa(0, QTime(9, 30)))));
    b = lire();
    QCOMPARE(int(b.fin), int(FinLecture::Terminee));
    QCOMPARE(b.examines, 1);
    QVERIFY(m_infos.contains(QStringLiteral("Récupération Email (1/1)\r\n")));
    QVERIFY(!m_infos.join(QString()).contains(QStringLiteral("entête")));
    QCOMPARE(sujetsStockes().size(), 3);

    // The server still holds every mail, unchanged.
    const QList<QByteArray> restants = boite.messagesRestants();
    QCOMPARE(restants.size(), 5);
    for (int i = 0; i < deposes.size(); ++i) QCOMPARE(restants.at(i), deposes.at(i));
  }

  // All mail older than the limit: nothing stored, every UIDL remembered; the next run
  // knows the newest from the file and leaves it as it is.
  void toutAncien() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    reglages(boite);
    for (int i = 0; i < 3; ++i)
      QVERIFY(boite.deposer(mail(QStringLiteral("Vieux %1").arg(i), ilYa(60 - i))));
    QCOMPARE(lire().ignores, 3);
    QCOMPARE(sujetsStockes(), QStringList());
    const QString fichier = RecupMails::FichierUidls(cle(boite));
    const QString uidls = contenu(fichier);
    QCOMPARE(uidls.count(QStringLiteral("\r\n\r\n")), 3);
    QCOMPARE(int(lire().fin), int(FinLecture::PasDeNouveau));
    QCOMPARE(contenu(fichier), uidls);
  }

  // Crafted mails (address headers nesting 50,000 groups, which overflowed GMime's stack; an
  // HTML body nesting 20,000 lists, minutes to turn into text; a subject of 60,000 encoded
  // words in eight charsets, a converter opened per word, minutes; 300,000 empty MIME parts)
  // fetched and stored like any other, on both engines, within a generous bound (a hang
  // guard).
  void mailsHostiles_data() { Support::moteurs_data(); }
  void mailsHostiles() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    reglages(boite);
    const QStringList noms = {
        QStringLiteral("groupes-imbriques.eml"), QStringLiteral("expediteur-imbrique.eml"),
        QStringLiteral("transfere-imbrique.eml"), QStringLiteral("html-profond.eml")};
    for (const QString &nom : noms) {
      QFile f(Support::fixture(QStringLiteral("mail-hostile/") + nom + QStringLiteral(".qz")));
      QVERIFY(f.open(QIODevice::ReadOnly));
      QVERIFY2(boite.deposer(qUncompress(f.readAll())), boite.erreur());
    }
    const Support::MailHostile mots = Support::mailMotsCodes(60000);
    QVERIFY2(boite.deposer(mots.mime), boite.erreur());
    QVERIFY2(boite.deposer(Support::mailPartiesVides(300000).mime), boite.erreur());
    QElapsedTimer duree;
    duree.start();
    const BilanLecture b = lire();
    qInfo("relève des mails hostiles : %lld ms", duree.elapsed());
    QVERIFY2(duree.elapsed() < 60000, qPrintable(QString::number(duree.elapsed())));
    QCOMPARE(int(b.fin), int(FinLecture::Terminee));
    QCOMPARE(
        sujetsStockes(),
        (QStringList{QStringLiteral("Groupes imbriques"), QStringLiteral("Expediteur imbrique"),
                     QStringLiteral("Transfert imbrique"), QStringLiteral("HTML profond"),
                     StockMails::NettoyerSujet(mots.sujet), QStringLiteral("Parties vides")}));
    QVERIFY(Sql::valeur(QStringLiteral("SELECT Contenu FROM Messages WHERE Sujet = ?"),
                        {QStringLiteral("HTML profond")})
                .toString()
                .contains(QStringLiteral("Fin du texte")));
  }

  // A server that gives two mails one UIDL: both are fetched (by position); the same mail
  // delivered twice is stored once; a UIDL longer than the stored 50 characters is still
  // recognised on the next run.
  void uidlsParticuliers() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    reglages(boite);
    const QByteArray deuxFois = mail(QStringLiteral("Envoyé deux fois"), ilYa(0, QTime(8, 0)));
    QVERIFY(boite.deposer(mail(QStringLiteral("Premier"), ilYa(1), QStringLiteral("meme-uidl"))));
    QVERIFY(boite.deposer(
        mail(QStringLiteral("Second"), ilYa(1, QTime(10, 0)), QStringLiteral("meme-uidl"))));
    QVERIFY(boite.deposer(deuxFois));
    QVERIFY(boite.deposer(deuxFois));
    const QString longue = QStringLiteral("L").repeated(40) + QStringLiteral("-0123456789-fin");
    QVERIFY(boite.deposer(mail(QStringLiteral("Long UIDL"), ilYa(0), longue)));
    const BilanLecture b = lire();
    QCOMPARE(b.transmis, 5);
    QCOMPARE(sujetsStockes(),
             (QStringList{QStringLiteral("Premier"), QStringLiteral("Second"),
                          QStringLiteral(u"Envoyé deux fois"), QStringLiteral("Long UIDL")}));
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT IP FROM Messages WHERE Sujet = 'Long UIDL'")).toString(),
        longue.left(50));
    QCOMPARE(int(lire().fin), int(FinLecture::PasDeNouveau));
  }

  // Mails whose raw text starts with a blank line or a byte-order mark, stored by an earlier
  // version under the key it gave them, are known again when read anew from the server; two
  // such mails of different dates, which shared the old key, stay two.
  void anciennesCles_data() { Support::moteurs_data(); }
  void anciennesCles() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    reglages(boite);
    const QList<QByteArray> deposes = {
        mail(QStringLiteral("Ordinaire"), ilYa(1)),
        "\r\n" + mail(QStringLiteral("Ligne vide"), ilYa(1, QTime(10, 0))),
        "\xEF\xBB\xBF" + mail(QStringLiteral("Marque d'ordre"), ilYa(1, QTime(11, 0))),
        "\r\n" + mail(QStringLiteral("Autre ligne vide"), ilYa(0, QTime(8, 0)))};
    for (const QByteArray &m : deposes) QVERIFY2(boite.deposer(m), boite.erreur());
    QCOMPARE(int(lire().fin), int(FinLecture::Terminee));
    QCOMPARE(sujetsStockes().size(), 4);
    // The rows as the earlier version left them: the old key, and a mailbox whose UIDLs it
    // does not know (the base copied to another machine, the UIDL file gone).
    for (const QByteArray &m : deposes) {
      Releve::Email e;
      QVERIFY(e.ChargerMime(m));
      QVERIFY(Sql::executer(QStringLiteral("UPDATE Messages SET Source = ? WHERE Source = ?"),
                            {cleDUneAncienneVersion(m), e.CleGlobale()})
                  .isActive());
    }
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(DISTINCT Source) FROM Messages")).toInt(), 3);
    QVERIFY(Sql::executer(QStringLiteral("UPDATE Messages SET IP = ?"), {QStringLiteral("x")})
                .isActive());
    QVERIFY(QFile::remove(RecupMails::FichierUidls(cle(boite))));
    const BilanLecture b = lire();
    QCOMPARE(int(b.fin), int(FinLecture::Terminee));
    QCOMPARE(b.transmis, 4);
    QCOMPARE(sujetsStockes().size(), 4);
    // A new mail of that kind is still stored.
    QVERIFY(boite.deposer("\r\n" + mail(QStringLiteral("Nouvelle"), ilYa(0, QTime(9, 0)))));
    lire();
    QCOMPARE(sujetsStockes().size(), 5);
  }

  // A mail of 100 bytes or fewer is fetched but never handed to the store.
  void petitsMails() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    reglages(boite);
    const QByteArray entete =
        "From: a@exterieur.test\r\nDate: " + ilYa(0).toString(Qt::RFC2822Date).toLatin1() +
        "\r\nSubject: ";
    QByteArray cent = entete + "Cent\r\n\r\n";
    cent += QByteArray(100 - cent.size() - 2, 'x') + "\r\n";
    QCOMPARE(cent.size(), 100);
    QByteArray centUn = entete + "Cent un\r\n\r\n";
    centUn += QByteArray(101 - centUn.size() - 2, 'y') + "\r\n";
    QCOMPARE(centUn.size(), 101);
    QVERIFY(boite.deposer(cent));
    QVERIFY(boite.deposer(centUn));
    const BilanLecture b = lire();
    QCOMPARE(b.examines, 2);
    QCOMPARE(b.transmis, 1);
    QCOMPARE(sujetsStockes(), QStringList{QStringLiteral("Cent un")});
  }

  // A refused login ends the run at the session start: its message, no session log, and the
  // password nowhere.
  void loginRefuse() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    reglages(boite);
    QVERIFY(boite.deposer(mail(QStringLiteral("Récent"), ilYa(0))));
    const QString mauvais = QStringLiteral("Mauvais-Secret-%1").arg(boite.utilisateur());
    Parametres::FixerValeur(QStringLiteral("MotDePasse"), mauvais);
    Systeme::RepondeurEnregistreur messages;
    const BilanLecture refus = lire();
    QCOMPARE(int(refus.fin), int(FinLecture::Session));
    QVERIFY(!refus.avis.ok);
    // The step that failed, then the server's cause.
    QCOMPARE(refus.avis.message,
             QStringLiteral("Erreur de l'exécution de la tâche : Ouverture session POP3 (2). Le "
                            "serveur POP3 a refusé le nom d'utilisateur ou le mot de passe."));
    QVERIFY(!refus.avis.message.contains(mauvais));
    QCOMPARE(messages.nombre(), 0);  // the caller shows it
    QVERIFY(!QFileInfo::exists(RecupMails::FichierSession(cle(boite))));
    QCOMPARE(sujetsStockes(), QStringList());
    const QString erreurs = contenu(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    QVERIFY2(erreurs.contains(QStringLiteral("refusé le nom d'utilisateur ou le mot de passe")),
             qPrintable(erreurs));
    QVERIFY(!erreurs.contains(mauvais));
    QString raison;
    Releve::ReglagesPop3 r = RecupMails::ReglagesEnCours();
    QCOMPARE(RecupMails::VerifierPop3(r, &raison), -1);
    QVERIFY(raison.contains(QStringLiteral("mot de passe")));
    QCOMPARE(RecupMails::LireNbMails(m_etat), -1);
  }

  // No POP3 server in the settings (a new user's first fetch, the "Supervision" caption
  // clicked before any setting): the run names what is missing, before any session.
  void sansServeur_data() {
    QTest::addColumn<QString>("serveur");
    QTest::newRow("vide") << QString();
    QTest::newRow("blancs") << QStringLiteral("   ");
  }
  void sansServeur() {
    QFETCH(QString, serveur);
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Parametres::FixerValeur(QStringLiteral("POP3"), serveur);
    Parametres::FixerValeur(QStringLiteral("PorPOP"), QStringLiteral("110"));
    Systeme::RepondeurEnregistreur messages;
    const BilanLecture refus = lire();
    QCOMPARE(int(refus.fin), int(FinLecture::Session));
    QVERIFY(!refus.avis.ok);
    QCOMPARE(refus.avis.message,
             QStringLiteral("Vous devez renseigner les paramètres de messagerie"));
    QCOMPARE(messages.nombre(), 0);  // the caller shows it
    QCOMPARE(sujetsStockes(), QStringList());
  }

  // The "Auto" copy: no status text, and a failure never waits for anyone (the message goes
  // to the error log).
  void copieAuto() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    reglages(boite);
    QVERIFY(boite.deposer(mail(QStringLiteral("Récent"), ilYa(0))));
    principale().Argument = QStringLiteral("Auto");
    QCOMPARE(int(lire().fin), int(FinLecture::Terminee));
    QCOMPARE(m_infos, QStringList());
    QCOMPARE(sujetsStockes(), QStringList{QStringLiteral(u"Récent")});
    Parametres::FixerValeur(QStringLiteral("MotDePasse"), QStringLiteral("faux"));
    Parametres::FixerValeur(QStringLiteral("PorPOP"), QString::number(boite.port()));
    QVERIFY(boite.deposer(mail(QStringLiteral("Autre"), ilYa(0, QTime(9, 30)))));
    const BilanLecture refus = lire();
    QCOMPARE(int(refus.fin), int(FinLecture::Session));
    QVERIFY(refus.avis.message.endsWith(
        QStringLiteral("Ouverture session POP3 (2). Le serveur POP3 a refusé le nom "
                       "d'utilisateur ou le mot de passe.")));
    // Shown as the "Auto" copy's binding shows it: to the error log, waiting for nobody.
    QVERIFY(!Systeme::Afficher(refus.avis));
    QVERIFY(contenu(Systeme::FichierLogErreurs(Horloge::aujourdhui()))
                .contains(QStringLiteral("Ouverture session POP3 (2).")));
  }

  // The session log holds the exchange but never the password.
  void journalSansMotDePasse() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    reglages(boite);
    QVERIFY(boite.deposer(mail(QStringLiteral("Récent"), ilYa(0))));
    QCOMPARE(int(lire().fin), int(FinLecture::Terminee));
    const QString journal = contenu(RecupMails::FichierSession(cle(boite)));
    QVERIFY2(journal.contains(QStringLiteral("C: RETR 1")) ||
                 journal.contains(QStringLiteral("C: RETR")),
             qPrintable(journal));
    QVERIFY(journal.contains(QStringLiteral("****")));
    QVERIFY(!journal.contains(boite.motDePasse()));
    // Neither in clear nor as the SASL exchange carries it.
    const QByteArray plain =
        QByteArray('\0' + boite.utilisateur().toUtf8() + '\0' + boite.motDePasse().toUtf8())
            .toBase64();
    QVERIFY(!journal.contains(QString::fromLatin1(plain)));
    QVERIFY(!journal.contains(QString::fromLatin1(boite.motDePasse().toUtf8().toBase64())));
  }

  // TLS from the first byte, on the server named "localhost", verified against the test
  // authority; refused without it.
  void tlsDirect() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    QVERIFY(boite.portTls() > 0);
    reglages(boite, QStringLiteral("localhost"), boite.portTls());
    principale().vPop3SSL = 1;
    QVERIFY(boite.deposer(mail(QStringLiteral("Chiffré"), ilYa(0))));
    {
      Systeme::RepondeurEnregistreur messages;
      const BilanLecture refus = lire();
      QCOMPARE(int(refus.fin), int(FinLecture::Session));
      QVERIFY(!refus.avis.message.isEmpty());
      QCOMPARE(messages.nombre(), 0);
      QVERIFY(contenu(Systeme::FichierLogErreurs(Horloge::aujourdhui()))
                  .contains(QStringLiteral("certificat du serveur POP3")));
    }
    qputenv("TAMSROW_CA_BUNDLE", QFile::encodeName(boite.certificat()));
    Systeme::RepondeurEnregistreur messages;
    QCOMPARE(int(lire().fin), int(FinLecture::Terminee));
    QCOMPARE(messages.nombre(), 0);
    QCOMPARE(sujetsStockes(), QStringList{QStringLiteral(u"Chiffré")});
  }

  // "127.0.0.1" names the local tunnel when a tunnel is configured: its configuration gives
  // the remote server, which is tested, used with TLS and kept in the settings; a tunnel whose
  // server does not answer ends the run and leaves the settings as they were. Without a
  // configuration it is a mailbox of this computer, read there.
  void tunnel() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    reglages(boite, QStringLiteral("127.0.0.1"), boite.port());
    QVERIFY(boite.deposer(mail(QStringLiteral("Sur ce poste"), ilYa(0))));
    qputenv("TAMSROW_CA_BUNDLE", QFile::encodeName(boite.certificat()));
    principale().CheminInitial = m_env->nouveauDossier(QStringLiteral("programme"));
    QDir().mkpath(principale().CheminInitial + QStringLiteral("/stunnel"));
    const auto configurer = [&](int port) {
      QFile conf(RecupMails::FichierTunnel());
      QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
      conf.write(
          "; tunnel des mails\r\n[smtp]\r\nclient = yes\r\naccept = 127.0.0.1:25\r\n"
          "connect = smtp.ailleurs.test:465\r\n\r\n[pop3s]\r\nclient = yes\r\n"
          "accept = 127.0.0.1:110\r\nconnect = localhost:" +
          QByteArray::number(port) + "\r\n");
    };

    // No configuration: the server answering on this computer is read, and stays named so.
    {
      Systeme::RepondeurEnregistreur messages;
      const BilanLecture direct = lire();
      QCOMPARE(int(direct.fin), int(FinLecture::Terminee));
      QCOMPARE(messages.nombre(), 0);
      QCOMPARE(sujetsStockes(), QStringList{QStringLiteral("Sur ce poste")});
      QCOMPARE(Parametres::Valeur(QStringLiteral("POP3")), QStringLiteral("127.0.0.1"));
      QCOMPARE(principale().vPop3SSL, qint16(0));
    }
    // Nothing listens on port 110 here: what follows comes through the tunnel's server.
    reglages(boite, QStringLiteral("127.0.0.1"), 110);
    QVERIFY(boite.deposer(mail(QStringLiteral("Par le tunnel"), ilYa(0))));

    // A remote server that does not answer in TLS (the plain port).
    configurer(boite.port());
    {
      Systeme::RepondeurEnregistreur messages;
      const BilanLecture refus = lire();
      QCOMPARE(int(refus.fin), int(FinLecture::Tunnel));
      QCOMPARE(refus.avis.message, QStringLiteral("Vérifier les paramètres du serveur POP3."));
      QCOMPARE(messages.nombre(), 0);
      QCOMPARE(Parametres::Valeur(QStringLiteral("POP3")), QStringLiteral("127.0.0.1"));
    }

    configurer(boite.portTls());
    Systeme::RepondeurEnregistreur messages;
    QCOMPARE(int(lire().fin), int(FinLecture::Terminee));
    QCOMPARE(messages.nombre(), 0);
    QCOMPARE(sujetsStockes(),
             QStringList({QStringLiteral("Sur ce poste"), QStringLiteral("Par le tunnel")}));
    QCOMPARE(Parametres::Valeur(QStringLiteral("POP3")), QStringLiteral("localhost"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("PorPOP")), QString::number(boite.portTls()));
    QCOMPARE(principale().vPop3SSL, qint16(1));
    QCOMPARE(m_etat.POP3, QStringLiteral("localhost"));
    // The count asks the server the run put into the boxes.
    QCOMPARE(RecupMails::LireNbMails(m_etat), 2);
  }

  void lireTunnel_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("serveur");
    QTest::addColumn<QString>("port");
    QTest::newRow("section du port") << QStringLiteral(
                                            "[a]\naccept=127.0.0.1:25\nconnect=s:465\n[b]\naccept "
                                            "= 127.0.0.1:110\nconnect = pop.x.test:995\n")
                                     << QStringLiteral("pop.x.test") << QStringLiteral("995");
    QTest::newRow("minuscules et blancs")
        << QStringLiteral("client = yes\n connect = pop.y.test : 995\n")
        << QStringLiteral("pop.y.test") << QStringLiteral("995");
    QTest::newRow("ligne en commentaire") << QStringLiteral("debug = 3\n;CONNECT=pop.z.test:1995\n")
                                          << QStringLiteral("pop.z.test") << QStringLiteral("1995");
    QTest::newRow("sans port") << QStringLiteral("client = yes\nconnect = pop.y.test\n")
                               << QString() << QString();
    QTest::newRow("sans connect") << QStringLiteral("client = yes\naccept = 127.0.0.1:110\n")
                                  << QString() << QString();
  }
  void lireTunnel() {
    QFETCH(QString, texte);
    QFETCH(QString, serveur);
    QFETCH(QString, port);
    QString s, p;
    QCOMPARE(RecupMails::LireTunnel(texte, QStringLiteral("110"), &s, &p), !serveur.isEmpty());
    if (!serveur.isEmpty()) {
      QCOMPARE(s, serveur);
      QCOMPARE(p, port);
    }
  }

  void plusRecent() {
    const QStringList uidls{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                            QStringLiteral("b")};
    QCOMPARE(RecupMails::PlusRecentConnu(uidls, {}), -1);
    QCOMPARE(RecupMails::PlusRecentConnu(uidls, {QStringLiteral("a"), QStringLiteral("b")}), 3);
    QCOMPARE(RecupMails::PlusRecentConnu(uidls, {QStringLiteral("C")}), -1);  // case counts
    QCOMPARE(RecupMails::PlusRecentDuFichier(uidls, QStringLiteral("x\r\n\r\na\r\n\r\nc\r\n")), 0);
    QCOMPARE(RecupMails::PlusRecentDuFichier(uidls, QString()), -1);
  }

  // One run at a time: a run asked while one waits on the server is refused at once; a run
  // stopped half-way keeps what it stored, and the next one goes on after it.
  void reentreeEtArret() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    reglages(boite);
    for (int i = 1; i <= 4; ++i)
      QVERIFY(boite.deposer(mail(QStringLiteral("Mail %1").arg(i), ilYa(0, QTime(8, i)))));
    int refusees = 0;
    LiensFenetre::liens().afficherInfo = [&](const QString &t) {
      m_infos << t;
      if (t.startsWith(QStringLiteral("Récupération Email (1/"))) {
        RecupMails::EtatRecup autre;
        if (RecupMails::LireMails(autre).fin == FinLecture::Refusee) ++refusees;
        QVERIFY(RecupMails::LectureEnCours());
      }
      if (t.startsWith(QLatin1String("Traitement Email (2/"))) RecupMails::AnnulerLecture();
    };
    BilanLecture b = lire();
    QCOMPARE(refusees, 1);
    QCOMPARE(int(b.fin), int(FinLecture::Interrompue));
    QCOMPARE(sujetsStockes(), (QStringList{QStringLiteral("Mail 1"), QStringLiteral("Mail 2")}));
    QVERIFY(QFileInfo::exists(RecupMails::FichierSession(cle(boite))));
    QVERIFY(!RecupMails::LectureEnCours());
    LiensFenetre::liens().afficherInfo = [this](const QString &t) { m_infos << t; };
    b = lire();
    QCOMPARE(int(b.fin), int(FinLecture::Terminee));
    QCOMPARE(b.examines, 2);
    QCOMPARE(sujetsStockes().size(), 4);
  }

  // The window unloaded while its run waits on the server (the program quitting): the run
  // ends on its own values and stores what it fetched.
  void dechargementPendantLaLecture() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    reglages(boite);
    QVERIFY(boite.deposer(mail(QStringLiteral("Un"), ilYa(0, QTime(8, 0)))));
    QVERIFY(boite.deposer(mail(QStringLiteral("Deux"), ilYa(0, QTime(8, 5)))));
    RecupMails::EnregistrerEcrans();
    QPointer<QWidget> w = Ecrans::Obtenir(QStringLiteral("FormRecupMails"));
    LiensFenetre::liens().afficherInfo = [](const QString &t) {
      if (t.startsWith(QStringLiteral("Récupération Email (1/")))
        Ecrans::Decharger(QStringLiteral("FormRecupMails"));
    };
    QVERIFY(QMetaObject::invokeMethod(w, "LireMails"));
    QVERIFY(w.isNull());
    QCOMPARE(sujetsStockes(), (QStringList{QStringLiteral("Un"), QStringLiteral("Deux")}));
    QVERIFY(!RecupMails::LectureEnCours());
  }

  // The window as the shell reaches it: invoked by name, the integration hook after it; the
  // manual integration stores the chosen .eml, integrates it, then tells so.
  void fenetre() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::BoitePop3 boite;
    QVERIFY2(boite.disponible(), boite.erreur());
    reglages(boite);
    QVERIFY(boite.deposer(mail(QStringLiteral("Par la fenêtre"), ilYa(0))));
    int integrations = 0;
    RecupMails::MAJbaseCourrier.Lier([&] { ++integrations; });
    RecupMails::EnregistrerEcrans();
    QWidget *w = Ecrans::Obtenir(QStringLiteral("FormRecupMails"));
    auto *recup = qobject_cast<FormRecupMails *>(w);
    QVERIFY(recup);
    QVERIFY(!recup->isVisible());
    QCOMPARE(recup->POP3->text(), QStringLiteral("localhost"));
    QVERIFY(QMetaObject::invokeMethod(w, "LireMails"));
    QVERIFY(QMetaObject::invokeMethod(w, "MAJbaseCourrier"));
    QCOMPARE(integrations, 1);
    QCOMPARE(sujetsStockes(), QStringList{QStringLiteral(u"Par la fenêtre")});
    QCOMPARE(recup->TailleMessage(), qint64(0));
    int nombre = 0;
    QVERIFY(QMetaObject::invokeMethod(w, "LireNbMails", Q_RETURN_ARG(int, nombre)));
    QCOMPARE(nombre, 1);
    QCOMPARE(w->property("vPop3SSL").toInt(), 0);

    Systeme::RepondeurEnregistreur messages;
    FormRecupMails::DefinirChoixFichier([] { return QString(); });
    recup->IntegrationEmailManuel();
    QCOMPARE(messages.nombre(), 0);
    QCOMPARE(integrations, 1);
    FormRecupMails::DefinirChoixFichier(
        [] { return Support::fixture(QStringLiteral("email/latin1brut.eml")); });
    recup->IntegrationEmailManuel();
    QCOMPARE(messages.textes(), QStringList{QStringLiteral("Intégration terminée")});
    QCOMPARE(integrations, 2);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Origine FROM Messages WHERE Sujet LIKE 'R%ponse%'"))
                 .toString(),
             QStringLiteral("Manuel"));
    // A session the server refuses: the window shows the run's message.
    messages.vider();
    Parametres::FixerValeur(QStringLiteral("MotDePasse"), QStringLiteral("Mauvais-Secret-42"));
    QVERIFY(QMetaObject::invokeMethod(w, "LireMails"));
    QCOMPARE(messages.textes(),
             QStringList{QStringLiteral(
                 "Erreur de l'exécution de la tâche : Ouverture session POP3 (2). Le serveur "
                 "POP3 a refusé le nom d'utilisateur ou le mot de passe.")});
  }
};

QTEST_MAIN(TstRecupMails)
#include "tst_recupmails.moc"
