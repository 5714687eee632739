// Crafted mails that once took the program down or held it for minutes, replayed through every
// reader of mail and through the store and the integration on both engines, each run bounded
// in time and memory (a guard against a hang, not a speed target): address headers nesting
// 50,000 groups (To, From, the Reply-To of a forwarded mail), which overflowed GMime's stack,
// an HTML body nesting 20,000 lists, which took minutes to turn into text (the fixtures of
// mail-hostile/, stored compressed by qCompress); and, made at run time, a subject of 60,000
// encoded words in eight charsets (a charset converter opened per word: minutes), 300,000
// empty MIME parts (half a gigabyte), and a mail saved with a byte-order mark before its
// first header (its sender lost).
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QtTest>

#include "banccourrier.h"
#include "mailfolder/boitereception.h"
#include "mailfolder/lecturemailmime.h"
#include "support/mailshostiles.h"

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

// The mails of the tests: name, bytes, subject, sender's address, a part of the body.
struct MailCas {
  QString nom;
  QByteArray mime;
  QString sujet, adresse, texte;
};

QList<MailCas> mailsHostiles() {
  QList<MailCas> l = {
      {u"groupes-imbriques.eml"_qs, hostile(u"groupes-imbriques.eml"_qs), u"Groupes imbriques"_qs,
       u"client@exterieur.test"_qs, u"Corps du message."_qs},
      {u"expediteur-imbrique.eml"_qs, hostile(u"expediteur-imbrique.eml"_qs),
       u"Expediteur imbrique"_qs, u"client@exterieur.test"_qs, u"Corps du message."_qs},
      {u"transfere-imbrique.eml"_qs, hostile(u"transfere-imbrique.eml"_qs),
       u"Transfert imbrique"_qs, u"client@exterieur.test"_qs, u"Voir le mail joint."_qs},
      {u"html-profond.eml"_qs, hostile(u"html-profond.eml"_qs), u"HTML profond"_qs,
       u"client@exterieur.test"_qs, u"Fin du texte"_qs}};
  const Support::MailHostile mots = Support::mailMotsCodes(60000);
  l.append({u"mots-codes.eml"_qs, mots.mime, mots.sujet, u"client@exterieur.test"_qs,
            u"Corps du message."_qs});
  const Support::MailHostile vides = Support::mailPartiesVides(300000, "Corps du message.");
  l.append({u"parties-vides.eml"_qs, vides.mime, vides.sujet, u"client@exterieur.test"_qs,
            u"Corps du message."_qs});
  const Support::MailHostile marque = Support::mailPiecesMemeNom(0);
  l.append({u"marque-utf8.eml"_qs, "\xEF\xBB\xBF" + marque.mime, marque.sujet,
            u"client@exterieur.test"_qs, u"Corps du message."_qs});
  return l;
}

void hostiles_data() {
  QTest::addColumn<QString>("nom");
  QTest::addColumn<QByteArray>("mime");
  QTest::addColumn<QString>("sujet");
  QTest::addColumn<QString>("adresse");
  QTest::addColumn<QString>("texte");
  for (const MailCas &m : mailsHostiles())
    QTest::newRow(qPrintable(m.nom)) << m.nom << m.mime << m.sujet << m.adresse << m.texte;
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
    QFETCH(QByteArray, mime);
    QFETCH(QString, sujet);
    QFETCH(QString, adresse);
    QFETCH(QString, texte);
    Support::Environnement env;
    QVERIFY(!mime.isEmpty());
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
    QCOMPARE(Outlook::ExpediteurEntetes(LectureMail::BlocEntetes(mime)).adresse, adresse);
    QCOMPARE(Outlook::MimeMailBoite(chemin), mime);
    // The integration's reading.
    QVERIFY(CourrierRecu::LireMailBrut(mime).ok);

    qInfo("%s : %lld ms, pic de mémoire + %ld Mo", qPrintable(nom), duree.elapsed(),
          (crete() - avant) / 1024);
    QVERIFY2(duree.elapsed() < kDureeMaxMs, qPrintable(QString::number(duree.elapsed())));
    QVERIFY2(crete() - avant < kMemoireMaxKo, qPrintable(QString::number(crete() - avant)));
  }

  // The parts past the bound are not read, and the mail says so in the log; up to it, each
  // part counts (a closing delimiter, a "--" line of the body, an undeclared boundary do not).
  void bornerParties_data() {
    QTest::addColumn<int>("parties");
    QTest::addColumn<bool>("coupe");
    QTest::newRow("au plus juste") << LectureMail::kPartiesMax - 1 << false;
    QTest::newRow("une de trop") << LectureMail::kPartiesMax << true;
  }
  void bornerParties() {
    QFETCH(int, parties);
    QFETCH(bool, coupe);
    Support::Environnement env;
    // The text part counts as one; lines of its text that start with dashes but name no
    // boundary do not.
    QByteArray mime = Support::mailPartiesVides(parties, "--bx\r\n--c\r\n-- \r\nFin.").mime;
    bool coupee = false;
    const QByteArray borne = LectureMail::BornerParties(mime, &coupee);
    QCOMPARE(coupee, coupe);
    if (!coupe) {
      QCOMPARE(borne, mime);
      return;
    }
    QCOMPARE(borne.count("\r\n--b\r\n"), LectureMail::kPartiesMax);
    QVERIFY(borne.endsWith("\r\n--b--\r\n"));
    Releve::Email e;
    QVERIFY(e.ChargerMime(mime));
    QVERIFY(e.Texte().startsWith(QStringLiteral("--bx\r\n--c\r\n-- \r\nFin.")));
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
    const QList<MailCas> mails = mailsHostiles();
    const int n = int(mails.size());
    for (const MailCas &m : mails) {
      Releve::Email e;
      QVERIFY(e.ChargerMime(m.mime));
      const StockMails::Resultat r = StockMails::AnalyserDonnees(e, QString());
      QVERIFY2(r.issue == StockMails::Issue::Stocke, qPrintable(r.erreur));
      QVERIFY(r.emlEcrit);
      QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Messages WHERE "
                                                   "EmailExpediteur = ? AND Num = ?"),
                                    {m.adresse, r.num}),
               1);
    }
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Messages")), n);
    const CourrierRecu::BilanIntegration bilan = CourrierRecu::ExecuterIntegration();
    QCOMPARE(bilan.selectionnes, n);
    QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM Messages WHERE MAJBase = ?"),
                                  {true}),
             n);
    QVERIFY2(duree.elapsed() < n * kDureeMaxMs, qPrintable(QString::number(duree.elapsed())));
    QVERIFY2(crete() - avant < kMemoireMaxKo, qPrintable(QString::number(crete() - avant)));
  }

  // A mail of 20,000 attachments of one name, retrieved (the store) and filed to the company
  // of its sender: every attachment the reader takes (the parts up to the bound) is filed
  // under a name of its own among the company's documents (files of its folder, or rows in
  // blob mode, where the store keeps each part as a row of its own), numbered on from the one
  // before rather than from 1 each time, none lost past a thousand of one name.
  void piecesMemeNom_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("blob");
    QTest::newRow("sqlite") << Support::Moteur::SQLite << false;
    QTest::newRow("mariadb") << Support::Moteur::MariaDB << false;
    QTest::newRow("mariadb blob") << Support::Moteur::MariaDB << true;
  }
  void piecesMemeNom() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, blob);
    BancCourrier b(moteur, blob);
    QVERIFY2(b.ouvert(), b.erreur());
    QCOMPARE(ModFicODBC::EstModeMySQL(), blob);
    const qint64 soc = b.societe(QStringLiteral("Exterieur"));
    b.contact(soc, QStringLiteral("Client"), QStringLiteral("Claude"),
              QStringLiteral("client@exterieur.test"));
    const Support::MailHostile m = Support::mailPiecesMemeNom(20000);
    QElapsedTimer duree;
    duree.start();
    Releve::Email e;
    QVERIFY(e.ChargerMime(m.mime));
    const StockMails::Resultat r = StockMails::AnalyserDonnees(e, QString());
    QVERIFY2(r.issue == StockMails::Issue::Stocke, qPrintable(r.erreur));
    QVERIFY(r.emlEcrit);
    const qint64 stocke = duree.elapsed();
    const CourrierRecu::BilanIntegration bilan = CourrierRecu::ExecuterIntegration();
    QCOMPARE(bilan.selectionnes, 1);
    qInfo("stocké en %lld ms, classé en %lld ms", stocke, duree.elapsed() - stocke);
    QCOMPARE(b.message(r.num).value(QStringLiteral("NumSoc")).toLongLong(), soc);
    const int pieces = LectureMail::kPartiesMax - 1;
    QStringList noms;
    if (blob) {
      // The mail's parts and its raw text, then the company's documents.
      QCOMPARE(BancCourrier::compte(QStringLiteral("SELECT COUNT(*) FROM PjMails WHERE NumMsg = ?"),
                                    {r.num}),
               pieces + 1);
      for (const QVariantMap &l :
           Sql::lignes(QStringLiteral("SELECT NomDocument FROM Documents WHERE NumSoc = ?"), {soc}))
        noms << l.value(QStringLiteral("NomDocument")).toString();
      QVERIFY(!QDir(PiecesJointes::DossierSociete(soc)).exists());
    } else {
      noms = QDir(PiecesJointes::DossierSociete(soc)).entryList(QDir::Files);
    }
    QCOMPARE(noms.size(), pieces);
    QSet<QString> attendus{QStringLiteral("document.pdf")};
    for (int n = 2; n <= pieces; ++n) attendus.insert(QStringLiteral("document (%1).pdf").arg(n));
    QCOMPARE(QSet<QString>(noms.cbegin(), noms.cend()), attendus);
    // The last one holds its part's content, decoded.
    const QString dernier = QStringLiteral("document (%1).pdf").arg(pieces);
    QByteArray contenu;
    if (blob) {
      contenu = Sql::valeur(QStringLiteral("SELECT Contenu FROM Documents WHERE NumSoc = ? AND "
                                           "NomDocument = ?"),
                            {soc, dernier})
                    .toByteArray();
    } else {
      QFile f(QDir(PiecesJointes::DossierSociete(soc)).filePath(dernier));
      QVERIFY(f.open(QIODevice::ReadOnly));
      contenu = f.readAll();
    }
    QCOMPARE(contenu, QByteArray("%PDF-1.4\n"));
  }
};

QTEST_MAIN(TstMailsHostiles)
#include "tst_mailshostiles.moc"
