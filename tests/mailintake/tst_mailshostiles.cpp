// Crafted mails that once took the program down or held it for minutes, replayed through every
// reader of mail and through the store and the integration on both engines, each run bounded
// in time and memory (a guard against a hang, not a speed target): address headers nesting
// 50,000 groups (To, From, the Reply-To of a forwarded mail), which overflowed GMime's stack,
// and an HTML body nesting 20,000 lists, which took minutes to turn into text. The fixtures
// (mail-hostile/) are stored compressed by qCompress.
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QtTest>

#include "banccourrier.h"
#include "mailfolder/boitereception.h"

namespace {

// The largest resident size the process has had, in KB.
long crete() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

QByteArray hostile(const QString &nom) {
  QFile f(Support::fixture(QStringLiteral("mail-hostile/") + nom + QStringLiteral(".qz")));
  return f.open(QIODevice::ReadOnly) ? qUncompress(f.readAll()) : QByteArray();
}

void hostiles_data() {
  QTest::addColumn<QString>("nom");
  QTest::addColumn<QString>("sujet");
  QTest::addColumn<QString>("adresse");
  QTest::addColumn<QString>("texte");
  QTest::newRow("To imbriqué") << "groupes-imbriques.eml"
                               << "Groupes imbriques"
                               << "client@exterieur.test"
                               << "Corps du message.";
  QTest::newRow("From imbriqué") << "expediteur-imbrique.eml"
                                 << "Expediteur imbrique"
                                 << "client@exterieur.test"
                                 << "Corps du message.";
  QTest::newRow("mail transféré imbriqué") << "transfere-imbrique.eml"
                                           << "Transfert imbrique"
                                           << "client@exterieur.test"
                                           << "Voir le mail joint.";
  QTest::newRow("HTML profond") << "html-profond.eml"
                                << "HTML profond"
                                << "client@exterieur.test"
                                << "Fin du texte";
}

// Generous bounds: each mail is read in milliseconds; before, minutes or a crash.
constexpr qint64 kDureeMaxMs = 10000;
constexpr long kMemoireMaxKo = 512 * 1024;

}  // namespace

class TstMailsHostiles : public QObject {
  Q_OBJECT

 private slots:
  void lecteurs_data() { hostiles_data(); }
  void lecteurs() {
    QFETCH(QString, nom);
    QFETCH(QString, sujet);
    QFETCH(QString, adresse);
    QFETCH(QString, texte);
    Support::Environnement env;
    const QByteArray mime = hostile(nom);
    QVERIFY(mime.size() > 100000);
    const QString dossier = env.nouveauDossier(QStringLiteral("boite"));
    const QString chemin = dossier + QLatin1Char('/') + nom;
    {
      QFile f(chemin);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(mime);
    }
    const long avant = crete();
    QElapsedTimer duree;
    duree.start();

    // The mail object (retrieval, store, mailbox view).
    Releve::Email e;
    QVERIFY(e.ChargerMime(mime));
    QCOMPARE(e.Sujet(), sujet);
    QCOMPARE(e.AdresseExpediteur(), adresse);
    e.Destinataires();
    e.Copies();
    QVERIFY(StockMails::TexteMail(e).contains(texte));
    // The local mail folder: its list, its reading of a mail, what it hands to the store.
    const Outlook::MailLu lu = Outlook::LireMail(chemin);
    QVERIFY(lu.ok);
    QCOMPARE(lu.sujet, sujet);
    QVERIFY(lu.corps.contains(texte));
    QCOMPARE(Outlook::MailsDossier(dossier).size(), 1);
    const QList<Outlook::MailBoite> boite = Outlook::MailsBoite(dossier);
    QCOMPARE(boite.size(), 1);
    QVERIFY(boite.at(0).envoi.isValid());
    QCOMPARE(Outlook::ExpediteurEntetes(Releve::BlocEntetes(mime)).adresse, adresse);
    QCOMPARE(Outlook::MimeMailBoite(chemin), mime);
    // The integration's reading.
    QVERIFY(CourrierRecu::LireMailBrut(mime).ok);

    QVERIFY2(duree.elapsed() < kDureeMaxMs, qPrintable(QString::number(duree.elapsed())));
    QVERIFY2(crete() - avant < kMemoireMaxKo, qPrintable(QString::number(crete() - avant)));
  }

  // Stored by the received-mail store (raw mail kept as received), then integrated, on both
  // engines; in blob mode the raw mail goes to PjMails.
  void stockeEtIntegre_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("blob");
    QTest::newRow("sqlite") << Support::Moteur::SQLite << false;
    QTest::newRow("mariadb") << Support::Moteur::MariaDB << false;
    QTest::newRow("mariadb blob") << Support::Moteur::MariaDB << true;
  }
  void stockeEtIntegre() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, blob);
    BancCourrier b(moteur, blob);
    QVERIFY2(b.ouvert(), b.erreur());
    const long avant = crete();
    QElapsedTimer duree;
    duree.start();
    QStringList sujets;
    for (const char *nom : {"groupes-imbriques.eml", "expediteur-imbrique.eml",
                            "transfere-imbrique.eml", "html-profond.eml"}) {
      const QByteArray mime = hostile(QString::fromLatin1(nom));
      Releve::Email e;
      QVERIFY(e.ChargerMime(mime));
      const StockMails::Resultat r = StockMails::AnalyserDonnees(e, QString());
      QVERIFY2(r.issue == StockMails::Issue::Stocke, qPrintable(r.erreur));
      QVERIFY(r.emlEcrit);
      sujets << e.Sujet();
    }
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Messages")), 4);
    const CourrierRecu::BilanIntegration bilan = CourrierRecu::ExecuterIntegration();
    QCOMPARE(bilan.selectionnes, 4);
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Messages WHERE MAJBase = ?"),
                                  {true}),
             4);
    QVERIFY2(duree.elapsed() < 4 * kDureeMaxMs, qPrintable(QString::number(duree.elapsed())));
    QVERIFY2(crete() - avant < kMemoireMaxKo, qPrintable(QString::number(crete() - avant)));
  }
};

QTEST_MAIN(TstMailsHostiles)
#include "tst_mailshostiles.moc"
