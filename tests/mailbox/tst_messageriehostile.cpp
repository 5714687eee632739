// The mailbox window on crafted mails, through the real window on both engines: a mail of
// 20,000 attachments of one name (their names numbered once each: the numbering went over the
// names taken for each of them, minutes on the window's thread), a mail whose HTML shows
// 10,000 pictures by their Content-ID (put into the page in one pass: one pass over the page
// per picture took seconds), and one whose text holds "images/" 50,000 times with no end of
// attribute after any (each read to the page's end: hours). Each row is bounded in time and
// memory on the window's thread (a guard against a hang, not a speed target). Pictures with
// TAMSROW_TEST_SHOTS.
#include <QDir>
#include <QFile>
#include <QtTest>
#include <memory>

#include "bancmessagerie.h"
#include "bancvuemessagerie.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "mailbox/vuemessagerie.h"
#include "mailfolder/lecturemailmime.h"
#include "support/data/photo.h"
#include "support/mailshostiles.h"
#include "support/ressources.h"
#include "ui/pageweb.h"

namespace {

constexpr qint64 kDureeMaxMs = 10000;
constexpr qint64 kMemoireMaxMo = 512;

// The text a page shows once it holds `attendu` (empty after a generous wait).
QString attendreTexte(PageWeb *page, const QString &attendu) {
  QString t;
  QDeadlineTimer limite(90000);
  while (!limite.hasExpired()) {
    if (!page->enChargement()) {
      const auto etat = std::make_shared<std::pair<QString, bool>>();
      page->LireTexte([etat](const QString &s) {
        etat->first = s;
        etat->second = true;
      });
      QDeadlineTimer lu(30000);
      while (!etat->second && !lu.hasExpired()) QTest::qWait(20);
      t = etat->first;
      if (t.contains(attendu)) return t;
    }
    QTest::qWait(100);
  }
  return t;
}

}  // namespace

class TstMessagerieHostile : public QObject {
  Q_OBJECT

  std::unique_ptr<BancMessagerie> m_banc;

 private slots:
  void cleanup() { m_banc.reset(); }

  void piecesEtImages_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("images");
    for (const auto &[nom, moteur] : {std::pair("sqlite", Support::Moteur::SQLite),
                                      std::pair("mariadb", Support::Moteur::MariaDB)}) {
      QTest::newRow(qPrintable(QStringLiteral("%1, 20 000 pièces d'un nom").arg(nom)))
          << moteur << false;
      QTest::newRow(qPrintable(QStringLiteral("%1, 10 000 images cid").arg(nom))) << moteur << true;
    }
  }
  void piecesEtImages() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, images);
    m_banc = std::make_unique<BancMessagerie>(moteur);
    QVERIFY2(m_banc->ouvert(), m_banc->erreur());
    FormMessagerie *f = m_banc->fenetre();
    QVERIFY(f);
    auto *liste = f->findChild<PageWeb *>(u"ListeMails"_qs);
    auto *vue = f->findChild<PageWeb *>(u"WebBrowser1"_qs);
    QVERIFY(liste && vue);
    const Support::MailHostile m =
        images ? Support::mailImagesCid(10000) : Support::mailPiecesMemeNom(20000);
    const qint64 num = BancVueMessagerie::stockerBrut(m.mime, u"hostile"_qs);
    QVERIFY(num > 0);

    const Support::MesureRessources mesure;
    emit liste->Marqueur(QString::number(num));  // the row clicked
    qInfo("%lld ms sur le fil de la fenêtre, %lld Mo au plus", mesure.millisecondes(),
          mesure.pointeMo());
    QVERIFY2(mesure.millisecondes() < kDureeMaxMs,
             qPrintable(QString::number(mesure.millisecondes())));
    QVERIFY2(mesure.pointeMo() < kMemoireMaxMo, qPrintable(QString::number(mesure.pointeMo())));
    QCOMPARE(f->etat().NumMessageCourant, num);

    if (images) {
      // The mail's own page holds every picture, none by its Content-ID.
      QFile page(VueMessagerie::DossierHtml() + u"/TempEmail.html"_qs);
      QVERIFY(page.open(QIODevice::ReadOnly));
      const QByteArray html = page.readAll();
      QCOMPARE(html.count("src=\"data:image/png;base64,"), 10000);
      QVERIFY(!html.contains("cid:"));
      PageWeb *courrier = f->vueCourrier();
      QVERIFY(courrier);
      QVERIFY(attendreTexte(courrier, u"Corps du message."_qs).contains(u"Corps du message."_qs));
    } else {
      // The parts past the bound are not read: the first kPartiesMax - 1 attachments, each
      // name once.
      const int n = LectureMail::kPartiesMax - 1;
      const QString t = attendreTexte(vue, QStringLiteral("document(%1).pdf").arg(n - 1));
      QVERIFY2(t.contains(u"document.pdf"_qs), qPrintable(t.left(300)));
      QVERIFY(t.contains(u"document(1).pdf"_qs));
      QVERIFY(t.contains(QStringLiteral("document(%1).pdf").arg(n - 1)));
      QVERIFY(!t.contains(QStringLiteral("document(%1).pdf").arg(n)));
      QFile journal(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
      QVERIFY(journal.open(QIODevice::ReadOnly));
      QVERIFY(journal.readAll().contains("parties MIME : les suivantes ne sont pas lues"));
      if (!ModFicODBC::EstModeMySQL())
        QCOMPARE(QDir(VueMessagerie::DossierPJ()).entryList(QDir::Files).size(), n);
    }
    Support::photo(
        f, QStringLiteral("messagerie-hostile-%1").arg(images ? u"images"_qs : u"pieces"_qs) +
               Support::suffixe());
  }

  // A mail showing one picture by its Content-ID whose HTML text also holds "images/" 50,000
  // times on one line, with no end of attribute after any (each read up to the page's end,
  // then tried again at each blank back, it held the window for hours): the picture goes into
  // the page, the text stays as written.
  void texteImagesSansFin_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::newRow("sqlite") << Support::Moteur::SQLite;
    QTest::newRow("mariadb") << Support::Moteur::MariaDB;
  }
  void texteImagesSansFin() {
    QFETCH(Support::Moteur, moteur);
    m_banc = std::make_unique<BancMessagerie>(moteur);
    QVERIFY2(m_banc->ouvert(), m_banc->erreur());
    FormMessagerie *f = m_banc->fenetre();
    QVERIFY(f);
    auto *liste = f->findChild<PageWeb *>(u"ListeMails"_qs);
    QVERIFY(liste);
    Support::MailHostile m = Support::mailImagesCid(1);
    const QByteArray suite = QByteArray("images/ ").repeated(50000) + "fin";
    const QByteArray corps = "<p>Corps du message.</p>";
    QVERIFY(m.mime.contains(corps));
    m.mime.replace(corps, corps + "<p>" + suite + "</p>");
    const qint64 num = BancVueMessagerie::stockerBrut(m.mime, u"hostile"_qs);
    QVERIFY(num > 0);

    const Support::MesureRessources mesure;
    emit liste->Marqueur(QString::number(num));  // the row clicked
    qInfo("%lld ms sur le fil de la fenêtre, %lld Mo au plus", mesure.millisecondes(),
          mesure.pointeMo());
    QVERIFY2(mesure.millisecondes() < kDureeMaxMs,
             qPrintable(QString::number(mesure.millisecondes())));
    QVERIFY2(mesure.pointeMo() < kMemoireMaxMo, qPrintable(QString::number(mesure.pointeMo())));
    QCOMPARE(f->etat().NumMessageCourant, num);
    QFile page(VueMessagerie::DossierHtml() + u"/TempEmail.html"_qs);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    QCOMPARE(html.count("src=\"data:image/png;base64,"), 1);
    QVERIFY(!html.contains("cid:"));
    QVERIFY(html.contains(suite));
  }
};

QTEST_MAIN(TstMessagerieHostile)
#include "tst_messageriehostile.moc"
