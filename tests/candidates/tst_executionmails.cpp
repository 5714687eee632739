// The mail-folder run of the import assistant, without a window: the choice of the mails
// (start date, the scan's stop, future and undated mails), what counts as an application,
// and a run over the local mail store's inbox on a base of each engine.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include "candidates/executionmails.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "imports/assistimport.h"
#include "mailfolder/dossieroutlook.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

using namespace AssistantImport;

namespace {

QByteArray eml(const QString &date, const QString &sujet, const QString &corps,
               const QString &nomPiece, const QByteArray &piece) {
  QByteArray m = "From: c@exemple.fr\r\nTo: rh@exemple.fr\r\nDate: " + date.toUtf8() +
                 "\r\nSubject: " + sujet.toUtf8() +
                 "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"B\"\r\n\r\n"
                 "--B\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" +
                 corps.toUtf8() + "\r\n";
  if (!nomPiece.isEmpty())
    m += "--B\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
         "Content-Disposition: attachment; filename=\"" +
         nomPiece.toUtf8() + "\"\r\n\r\n" + piece.toBase64() + "\r\n";
  return m + "--B--\r\n";
}

QList<Outlook::EnTeteMail> jours(const QList<int> &ages) {
  // Newest first, as the store lists them; -1 stands for an undated mail, a negative age
  // below -1 for a mail dated in the future.
  QList<Outlook::EnTeteMail> l;
  for (int a : ages)
    l.append({QString::number(a), a == -1 ? QDateTime() : Horloge::maintenant().addDays(-a)});
  return l;
}

}  // namespace

class TstExecutionMails : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    Horloge::fixer(Support::instantDeReference());
    principale().reinitialiser();
    principale().Utilisateur = u"testeur"_qs;
  }
  void cleanup() { m_env.reset(); }

  void dateDebut() {
    QCOMPARE(DateDebutMails(QString()), QDate(1900, 1, 1));
    QCOMPARE(DateDebutMails(u"12/03/2026"_qs), QDate(2026, 3, 12));
    QCOMPARE(DateDebutMails(u"n'importe"_qs), Horloge::aujourdhui().addDays(-1));
  }

  void positions_data() {
    QTest::addColumn<QList<int>>("ages");
    QTest::addColumn<int>("debut");  // age of the start date
    QTest::addColumn<bool>("tout");
    QTest::addColumn<QList<int>>("attendu");
    QTest::newRow("en plage") << QList<int>{0, 2, 4, 30} << 5 << false << QList<int>{2, 1, 0};
    QTest::newRow("rien") << QList<int>{30, 40} << 5 << false << QList<int>{};
    QTest::newRow("vieux entre deux") << QList<int>{0, 8, 3} << 5 << false << QList<int>{2, 0};
    QTest::newRow("tout scanner") << QList<int>{0, 8, 3} << 5 << true << QList<int>{2, 1, 0};
    QTest::newRow("futur et sans date")
        << QList<int>{-3, -1, 1} << 5 << false << QList<int>{2, 1, 0};
    QList<int> longue{1};
    for (int i = 0; i < 26; ++i) longue << 100;
    longue << 2;  // beyond the 26th old mail: never reached
    QTest::newRow("arret du parcours") << longue << 5 << false << QList<int>{0};
  }
  void positions() {
    QFETCH(QList<int>, ages);
    QFETCH(int, debut);
    QFETCH(bool, tout);
    QFETCH(QList<int>, attendu);
    QCOMPARE(PositionsMails(jours(ages), Horloge::aujourdhui().addDays(-debut), tout), attendu);
  }

  void candidature() {
    Outlook::MailLu m;
    m.pieces << Outlook::PieceJointe{u"photo.jpg"_qs, {}};
    QVERIFY(!EstCandidatureMail(m, false));
    QVERIFY(EstCandidatureMail(m, true));
    m.sujet = u"Ma candidature"_qs;
    QVERIFY(EstCandidatureMail(m, false));
    m.sujet.clear();
    m.pieces.first().nom = u"Lettre.pdf"_qs;
    QVERIFY(EstCandidatureMail(m, false));
    QVERIFY(PieceLisible(u"cv.DOCX"_qs) && PieceLisible(u"a.pdf"_qs));
    QVERIFY(!PieceLisible(u"cv.txt"_qs) && !PieceLisible(u"x.jpg"_qs));
  }

  // The inbox holds an application with a DOCX CV quoting an offer, a mail of other
  // attachments, and a mail older than the start date: one line, one candidate from the
  // mail with its origin, its event and its offer link.
  void run_data() { Support::moteurs_data(); }
  void run() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QString racine = m_env->nouveauDossier(u"outlook"_qs);
    QVERIFY(QDir().mkpath(racine + u"/Inbox"_qs));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), racine));
    QFile cv(Support::fixture(u"cvintake/cv06.docx"_qs));
    QVERIFY(cv.open(QIODevice::ReadOnly));
    const QByteArray docx = cv.readAll();
    const QString hier = Horloge::maintenant().addDays(-1).toString(Qt::RFC2822Date);
    const QString vieux = Horloge::maintenant().addDays(-60).toString(Qt::RFC2822Date);
    auto ecrire = [&](const QString &nom, const QByteArray &t) {
      QFile f(racine + u"/Inbox/"_qs + nom);
      return f.open(QIODevice::WriteOnly) && f.write(t) == t.size();
    };
    QVERIFY(
        ecrire(u"1.eml"_qs, eml(hier, u"Candidature AO 7"_qs, u"Bonjour"_qs, u"cv.docx"_qs, docx)));
    QVERIFY(ecrire(u"2.eml"_qs, eml(hier, u"CV"_qs, u"Photo"_qs, u"moi.jpg"_qs, "jpeg")));
    QVERIFY(ecrire(u"3.eml"_qs, eml(vieux, u"CV"_qs, u"ancien"_qs, u"vieux.docx"_qs, docx)));
    const qint64 ao =
        Sql::inserer(u"AO"_qs, {{u"ReferenceAO"_qs, u"AO 7"_qs},
                                {u"Fonction"_qs, u"Comptable"_qs},
                                {u"EtatAO"_qs, u"En cours"_qs},
                                {u"DateCreation"_qs, Horloge::maintenant().addDays(-3)}});
    ReglagesMails r;
    r.dateDebut = Horloge::aujourdhui().addDays(-5).toString(u"dd/MM/yyyy"_qs);
    ExecutionMails run(r);
    QSignalSpy lignes(&run, &ExecutionMails::ligneRemplacee);
    QSignalSpy fin(&run, &ExecutionMails::termine);
    bool arret = false;
    run.demarrer(&arret);
    QVERIFY(fin.count() || fin.wait(120000));
    QVERIFY(run.allerEnFin());
    QCOMPARE(lignes.count(), 1);
    const QString l = lignes.first().first().toString();
    QVERIFY2(
        l.startsWith(u"cv.docx"_qs + QString(23, u' ') + u"QUINTARD"_qs) && l.endsWith(u"Créé"_qs),
        qPrintable(l));
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM CV"_qs).toInt(), 1);
    const QVariantMap c = Sql::ligne(u"SELECT Num, NumSoc, StatutCV, OrigineCV FROM CV"_qs);
    QCOMPARE(c.value(u"StatutCV"_qs).toString(), u"Brouillon"_qs);
    QVERIFY(c.value(u"OrigineCV"_qs).toString().startsWith(u"e-mail"_qs));
    QCOMPARE(Sql::valeur(u"SELECT NumAO FROM CVAO WHERE NumCV = ?"_qs, {c.value(u"Num"_qs)})
                 .toLongLong(),
             ao);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Evenements WHERE NumSoc = ? AND Utilisateur = "
                         "'Reprise' AND Detail LIKE 'Sujet : Candidature AO 7%'"_qs,
                         {c.value(u"NumSoc"_qs)})
                 .toInt(),
             1);

    // The store gone: the Part's message, and no end of run.
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), QString()));
    ExecutionMails absent(r);
    QSignalSpy messages(&absent, &ExecutionMails::message);
    absent.demarrer(&arret);
    QCOMPARE(messages.count(), 1);
    QVERIFY(!absent.allerEnFin());
  }

  // Two mails whose attachments of one name are neither CV nor letter: each is set aside under
  // PJ beside the queue, the second under a free name, never over the first.
  void nonCVMisDeCote_data() { Support::moteurs_data(); }
  void nonCVMisDeCote() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QString racine = m_env->nouveauDossier(u"outlook"_qs);
    QVERIFY(QDir().mkpath(racine + u"/Inbox"_qs));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(), racine));
    // An invoice in a document the run reads (RTF), twice with different bytes.
    const QByteArray premiere =
        "{\\rtf1\\ansi FACTURE N 2026-0042\\par Atelier Brunelle\\par Formation Excel avance "
        "2 x 450,00 EUR\\par Total TTC : 1 176,00 EUR\\par}";
    const QByteArray seconde =
        "{\\rtf1\\ansi FACTURE N 2026-0043\\par Atelier Brunelle\\par Frais de deplacement "
        "Lyon-Paris 1 x 80,00 EUR\\par Total TTC : 96,00 EUR\\par}";
    const QString hier = Horloge::maintenant().addDays(-1).toString(Qt::RFC2822Date);
    int n = 0;
    for (const QByteArray &piece : {premiere, seconde}) {
      QFile f(racine + u"/Inbox/"_qs + QString::number(++n) + u".eml"_qs);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(eml(hier, u"CV"_qs, u"Ci-joint"_qs, u"facture.rtf"_qs, piece));
    }
    ReglagesMails r;
    r.dateDebut = Horloge::aujourdhui().addDays(-5).toString(u"dd/MM/yyyy"_qs);
    ExecutionMails run(r);
    QSignalSpy fin(&run, &ExecutionMails::termine);
    bool arret = false;
    run.demarrer(&arret);
    QVERIFY(fin.count() || fin.wait(120000));
    const QString dossier = AssistImport::DossierIllisibles();
    QStringList presents = QDir(dossier).entryList(QDir::Files);
    presents.sort();
    QCOMPARE(presents, (QStringList{u"(NCV)facture(1).rtf"_qs, u"(NCV)facture.rtf"_qs}));
    QSet<QByteArray> contenus;
    for (const QString &nom : std::as_const(presents)) {
      QFile f(dossier + u'/' + nom);
      QVERIFY(f.open(QIODevice::ReadOnly));
      contenus << f.readAll();
    }
    QCOMPARE(contenus, (QSet<QByteArray>{premiere, seconde}));
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM CV"_qs).toInt(), 0);
  }
};

QTEST_MAIN(TstExecutionMails)
#include "tst_executionmails.moc"
