// The mailbox window on crafted mails, through the real window on both engines: a mail of
// 20,000 attachments of one name (their names numbered once each: the numbering went over the
// names taken for each of them, minutes on the window's thread), a mail whose HTML shows
// 10,000 pictures by their Content-ID (put into the page in one pass: one pass over the page
// per picture took seconds), and one whose text holds "images/" 50,000 times with no end of
// attribute after any (each read to the page's end: hours). Each mail is read on a worker:
// the window's own events go on meanwhile (a timer of the window's thread ticks), another row
// clicked or the window closed during the reading drops its result. Each row is bounded in
// time and memory (a guard against a hang, not a speed target). Pictures with
// TAMSROW_TEST_SHOTS.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "bancmessagerie.h"
#include "bancvuemessagerie.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "mailbox/vuemessagerie.h"
#include "mailfolder/lecturemailmime.h"
#include "support/data/photo.h"
#include "support/mailshostiles.h"
#include "support/ressources.h"
#include "ui/pageweb.h"

namespace {

// A bound against a reading that never ends, not a speed goal (the benchmarks measure that):
// generous, so that a machine busy with other work still passes.
constexpr qint64 kDureeMaxMs = 60000;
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

// A row of the list clicked, then the reading of its mail waited for (at most the hang guard's
// time): what it cost, and how the window's thread fared meanwhile.
struct Lecture {
  qint64 ms = 0;                 // from the click to the mail shown
  qint64 mo = 0;                 // peak memory growth
  qint64 clicMs = 0;             // time the click itself held the window's thread
  int battements = 0;            // ticks of a 10 ms timer of the window's thread while it was read
  qint64 plusLongueAttente = 0;  // longest time between two ticks
  bool enCoursApresClic = false;
};
Lecture lire(FormMessagerie *f, PageWeb *liste, qint64 num) {
  Lecture l;
  QElapsedTimer depuis;
  QTimer battement;
  battement.setInterval(10);
  QObject::connect(&battement, &QTimer::timeout, [&] {
    if (!f->ChargementEnCours()) return;
    ++l.battements;
    l.plusLongueAttente = std::max(l.plusLongueAttente, depuis.restart());
  });
  const Support::MesureRessources mesure;
  battement.start();
  depuis.start();
  emit liste->Marqueur(QString::number(num));  // the row clicked
  l.clicMs = mesure.millisecondes();
  l.enCoursApresClic = f->ChargementEnCours();
  QDeadlineTimer limite(kDureeMaxMs);
  while (f->ChargementEnCours() && !limite.hasExpired()) QTest::qWait(5);
  l.ms = mesure.millisecondes();
  l.mo = mesure.pointeMo();
  qInfo(
      "%lld ms du clic au mail montré (%lld ms dans le clic), %lld Mo au plus ; %d battements "
      "du fil de la fenêtre pendant la lecture, %lld ms au plus entre deux",
      l.ms, l.clicMs, l.mo, l.battements, l.plusLongueAttente);
  return l;
}

// The mail was read away from the window's thread (the click returned with the reading under
// way), within the guards.
#define VERIFIER_LECTURE(l)                                                \
  do {                                                                     \
    QVERIFY((l).enCoursApresClic);                                         \
    QVERIFY2((l).ms < kDureeMaxMs, qPrintable(QString::number((l).ms)));   \
    QVERIFY2((l).mo < kMemoireMaxMo, qPrintable(QString::number((l).mo))); \
  } while (false)
// A reading of a second or so: the window's timer kept ticking through it.
#define VERIFIER_BATTEMENTS(l) \
  QVERIFY2((l).battements >= 3, qPrintable(QString::number((l).battements)))

}  // namespace

class TstMessagerieHostile : public QObject {
  Q_OBJECT

  std::unique_ptr<BancMessagerie> m_banc;

  // The mailbox window on a fresh base of `moteur`, shown; null when it could not be.
  FormMessagerie *ouvrir(Support::Moteur moteur) {
    m_banc = std::make_unique<BancMessagerie>(moteur);
    return m_banc->ouvert() ? m_banc->fenetre() : nullptr;
  }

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
    FormMessagerie *f = ouvrir(moteur);
    QVERIFY2(f, m_banc->erreur());
    auto *liste = f->findChild<PageWeb *>(u"ListeMails"_qs);
    auto *vue = f->findChild<PageWeb *>(u"WebBrowser1"_qs);
    QVERIFY(liste && vue);
    const Support::MailHostile m =
        images ? Support::mailImagesCid(10000) : Support::mailPiecesMemeNom(20000);
    const qint64 num = BancVueMessagerie::stockerBrut(m.mime, u"hostile"_qs);
    QVERIFY(num > 0);

    const Lecture l = lire(f, liste, num);
    VERIFIER_LECTURE(l);
    VERIFIER_BATTEMENTS(l);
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

  // Another row clicked while the mail of 20,000 attachments is read: the view says it reads,
  // then shows the mail clicked last; the first one's result is dropped (neither its header
  // nor its attachments reach the view or the folder its links open), and what the base and
  // the mail folder hold is left as it was.
  void autreMailPendantLecture_data() { Support::moteurs_data(); }
  void autreMailPendantLecture() {
    QFETCH(Support::Moteur, moteur);
    FormMessagerie *f = ouvrir(moteur);
    QVERIFY2(f, m_banc->erreur());
    auto *liste = f->findChild<PageWeb *>(u"ListeMails"_qs);
    auto *vue = f->findChild<PageWeb *>(u"WebBrowser1"_qs);
    QVERIFY(liste && vue);
    const qint64 lourd =
        BancVueMessagerie::stockerBrut(Support::mailPiecesMemeNom(20000).mime, u"lourd"_qs);
    const qint64 leger = BancVueMessagerie::stocker(u"vue_html.eml"_qs);
    QVERIFY(lourd > 0 && leger > 0);
    const QString brut = PiecesJointes::FichierEMail(lourd);
    const qint64 taille = QFileInfo(brut).size();
    QVERIFY(taille > 0);

    emit liste->Marqueur(QString::number(lourd));
    QVERIFY(f->ChargementEnCours());
    emit liste->Marqueur(QString::number(leger));  // before the first one is read
    QCOMPARE(f->etat().NumMessageCourant, leger);
    QVERIFY(f->ChargementEnCours());
    // Said at once; the page may never draw it when the mail clicked last is ready first.
    QVERIFY(vue->TexteDemande().contains(u"Chargement en cours"_qs));
    Support::photo(f, u"messagerie-chargement"_qs + Support::suffixe());
    QTRY_VERIFY_WITH_TIMEOUT(!f->ChargementEnCours(), kDureeMaxMs);

    const QString t = attendreTexte(vue, u"cv Dupont.doc"_qs);
    QVERIFY2(t.contains(u"Objet : Offre <b>urgente</b>"_qs), qPrintable(t.left(300)));
    QVERIFY(!t.contains(u"document"_qs));
    QCOMPARE(f->etat().NumMessageCourant, leger);
    // The worker of the first mail has ended: nothing of it comes later.
    QTest::qWait(300);
    QVERIFY(!attendreTexte(vue, u"cv Dupont.doc"_qs).contains(u"document"_qs));
    const QStringList fichiers = QDir(VueMessagerie::DossierPJ()).entryList(QDir::Files);
    QVERIFY2(fichiers.contains(u"cv Dupont.doc"_qs), qPrintable(fichiers.join(u", "_qs)));
    QVERIFY2(fichiers.filter(u"document"_qs).isEmpty(), qPrintable(fichiers.join(u", "_qs)));
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Messages WHERE Num IN (?, ?)"_qs, {lourd, leger})
                 .toInt(),
             2);
    QCOMPARE(QFileInfo(brut).size(), taille);

    // The HTML mode left, then asked again before the text mode is shown: the mail is shown
    // whole in HTML mode.
    QCheckBox *mode = f->findChild<QCheckBox *>(u"ModeHTML"_qs);
    QVERIFY(mode && mode->isChecked());
    mode->setChecked(false);
    f->ModeHTML_MouseUp();
    QVERIFY(f->ChargementEnCours());
    mode->setChecked(true);
    f->ModeHTML_MouseUp();
    QTRY_VERIFY_WITH_TIMEOUT(!f->ChargementEnCours(), kDureeMaxMs);
    QVERIFY(f->vueCourrier());
    QTRY_VERIFY_WITH_TIMEOUT(f->vueCourrier()->isVisible(), 60000);
    const QString entete = attendreTexte(vue, u"cv Dupont.doc"_qs);
    QVERIFY2(entete.contains(u"Objet : Offre <b>urgente</b>"_qs), qPrintable(entete.left(300)));
    QVERIFY(attendreTexte(f->vueCourrier(), u"Bonjour, voici notre offre"_qs)
                .contains(u"Bonjour, voici notre offre"_qs));

    // Back to the first one: read in full this time.
    const Lecture l = lire(f, liste, lourd);
    VERIFIER_LECTURE(l);
    VERIFIER_BATTEMENTS(l);
    const int n = LectureMail::kPartiesMax - 1;
    QVERIFY(attendreTexte(vue, QStringLiteral("document(%1).pdf").arg(n - 1))
                .contains(QStringLiteral("document(%1).pdf").arg(n - 1)));
  }

  // The window closed while the mail of 20,000 attachments is read: it goes away at once, the
  // late result reaches no destroyed widget, and the next window shows its mail once the
  // reading left has stopped; nothing stored is touched.
  void fermerPendantLecture_data() { Support::moteurs_data(); }
  void fermerPendantLecture() {
    QFETCH(Support::Moteur, moteur);
    QPointer<FormMessagerie> f = ouvrir(moteur);
    QVERIFY2(f, m_banc->erreur());
    const qint64 lourd =
        BancVueMessagerie::stockerBrut(Support::mailPiecesMemeNom(20000).mime, u"lourd"_qs);
    const qint64 leger = BancVueMessagerie::stocker(u"vue_html.eml"_qs);
    QVERIFY(lourd > 0 && leger > 0);
    const qint64 taille = QFileInfo(PiecesJointes::FichierEMail(lourd)).size();

    emit f->findChild<PageWeb *>(u"ListeMails"_qs)->Marqueur(QString::number(lourd));
    QVERIFY(f->ChargementEnCours());
    QVERIFY(f->close());
    QTRY_VERIFY_WITH_TIMEOUT(f.isNull(), kDureeMaxMs);

    FormMessagerie *g = m_banc->fenetre();
    QVERIFY(g);
    auto *vue = g->findChild<PageWeb *>(u"WebBrowser1"_qs);
    emit g->findChild<PageWeb *>(u"ListeMails"_qs)->Marqueur(QString::number(leger));
    QTRY_VERIFY_WITH_TIMEOUT(!g->ChargementEnCours(), kDureeMaxMs);
    const QString t = attendreTexte(vue, u"cv Dupont.doc"_qs);
    QVERIFY2(t.contains(u"cv Dupont.doc"_qs), qPrintable(t.left(300)));
    QVERIFY(!t.contains(u"document"_qs));
    QCOMPARE(QFileInfo(PiecesJointes::FichierEMail(lourd)).size(), taille);
    QCOMPARE(Sql::valeur(u"SELECT COUNT(*) FROM Messages"_qs).toInt(), 2);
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
    FormMessagerie *f = ouvrir(moteur);
    QVERIFY2(f, m_banc->erreur());
    auto *liste = f->findChild<PageWeb *>(u"ListeMails"_qs);
    QVERIFY(liste);
    Support::MailHostile m = Support::mailImagesCid(1);
    const QByteArray suite = QByteArray("images/ ").repeated(50000) + "fin";
    const QByteArray corps = "<p>Corps du message.</p>";
    QVERIFY(m.mime.contains(corps));
    m.mime.replace(corps, corps + "<p>" + suite + "</p>");
    const qint64 num = BancVueMessagerie::stockerBrut(m.mime, u"hostile"_qs);
    QVERIFY(num > 0);

    const Lecture l = lire(f, liste, num);
    VERIFIER_LECTURE(l);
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
