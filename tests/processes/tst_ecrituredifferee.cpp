// The deferred-write journal: which file a save appends to, the exact line, failures told
// without stopping the save, and two copies appending at once.
#include <QProcess>
#include <QtTest>

#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/processus.h"
#include "support/environnement.h"

namespace {

QStringList lignes(const QString &fichier) {
  QFile f(fichier);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList l = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
  // The file's closing "\r\n" makes split() return one empty piece at the end, so "a\r\nb\r\n"
  // gives "a", "b" and "", and two lines remain. An empty file gives an empty list, just like one
  // that cannot be opened.
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}

}  // namespace

class TstEcritureDifferee : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  // Set by init() before each test; client() and maitre() build their paths from it, so they mean
  // nothing earlier.
  QString m_base;

  QString client() const { return m_base + QStringLiteral("/PJ/MajClient.txt"); }
  QString maitre() const { return m_base + QStringLiteral("/PJ/MajMaitre.txt"); }

 private slots:
  // The environment comes first because it hands out the base folder. PJ is made here since the
  // journal call does not create it: dossierManquant() relies on that.
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_base = m_env->nouveauDossier(QStringLiteral("base"));
    QDir().mkpath(m_base + QStringLiteral("/PJ"));
    principale().Chemin = m_base;
    principale().Utilisateur = QStringLiteral("Commercial1");
  }
  void cleanup() { m_env.reset(); }

  void fichierSelonLesReglages_data() {
    QTest::addColumn<bool>("modeSynchro");
    QTest::addColumn<bool>("posteSynchro");
    QTest::addColumn<bool>("versClient");
    QTest::addColumn<bool>("versMaitre");
    QTest::newRow("ni l'un ni l'autre") << false << false << false << false;
    QTest::newRow("copie locale") << true << false << true << false;
    QTest::newRow("poste maître") << false << true << false << true;
    // With both settings on, the local copy wins and MajMaitre.txt must not appear.
    QTest::newRow("les deux : client seulement") << true << true << true << false;
  }
  void fichierSelonLesReglages() {
    QFETCH(bool, modeSynchro);
    QFETCH(bool, posteSynchro);
    QFETCH(bool, versClient);
    QFETCH(bool, versMaitre);
    principale().ModeSynchro = modeSynchro;
    principale().PosteSynchro = posteSynchro;
    // Built before the call so that it counts any message box the call would open; the test
    // expects none.
    Systeme::RepondeurEnregistreur repondeur;
    // Success is expected in the first row too, where neither setting is on and no file is
    // written.
    QVERIFY(ModProcessus::JournaliserEcritureDifferee(QStringLiteral("Contacts"), 1523,
                                                      QStringLiteral("C")));
    QCOMPARE(QFile::exists(client()), versClient);
    QCOMPARE(QFile::exists(maitre()), versMaitre);
    QCOMPARE(repondeur.nombre(), 0);
  }

  // The first line creates the file, later ones follow it; the date is French, the number
  // of an unsaved row is written as it is.
  void lignesAjoutees() {
    principale().ModeSynchro = true;
    // A fixed clock lets the whole line be compared, seconds included.
    Horloge::fixer(QDateTime(QDate(2024, 12, 25), QTime(14, 3, 7)));
    ModProcessus::JournaliserEcritureDifferee(QStringLiteral("Contacts"), 1523,
                                              QStringLiteral("C"));
    // Changed between two saves to show that the name is taken at each call: the second line must
    // end with Hélène.
    principale().Utilisateur = QStringLiteral("Hélène");
    ModProcessus::JournaliserEcritureDifferee(QStringLiteral("CV"), -1, QStringLiteral("M"));
    QCOMPARE(lignes(client()),
             (QStringList{QStringLiteral("Contacts;1523;C;25/12/2024 14:03:07;Commercial1"),
                          QStringLiteral("CV;-1;M;25/12/2024 14:03:07;Hélène")}));
  }

  // No PJ folder: each save comes back with the message for the user, without a box; nothing
  // is created, the caller goes on.
  void dossierManquant() {
    principale().ModeSynchro = true;
    QDir(m_base + QStringLiteral("/PJ")).removeRecursively();
    Systeme::RepondeurEnregistreur repondeur;
    QStringList dits;
    // Two failures in a row, to show that the second save is told as the first was, not silenced.
    for (const qint64 num : {4, 5}) {
      const Systeme::Avis a =
          ModProcessus::JournaliserEcritureDifferee(QStringLiteral("AO"), num, QStringLiteral("M"));
      QVERIFY(!a.ok);
      dits << a.message;
    }
    QCOMPARE(dits, QStringList(2, QStringLiteral("Problème de mise à jour en écriture différée")));
    QCOMPARE(repondeur.nombre(), 0);
    QVERIFY(!QFile::exists(client()));
  }

  // Two copies appending at once: every line arrives whole, none is lost.
  void deuxCopiesEnMemeTemps() {
    const QString programme =
        QCoreApplication::applicationDirPath() + QStringLiteral("/ecrivain_differe");
    const int n = 400;
    QProcess a, b;
    // A child process does not share this one's principale(), so the base folder travels as an
    // argument.
    a.start(programme, {m_base, QStringLiteral("Contacts"), QString::number(n)});
    b.start(programme, {m_base, QStringLiteral("Evenements"), QString::number(n)});
    QVERIFY(a.waitForFinished(60000) && b.waitForFinished(60000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    const QStringList l = lignes(client());
    QCOMPARE(l.size(), 2 * n);
    // Anchored at both ends, so two lines run together or a cut one cannot match.
    const QRegularExpression forme(QStringLiteral(
        "^(Contacts|Evenements);(\\d+);M;\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d;Copie$"));
    QSet<QString> vus;
    for (const QString &ligne : l) {
      const auto m = forme.match(ligne);
      QVERIFY2(m.hasMatch(), qPrintable(ligne));
      // The key joins table and number, as in "Contacts7". With n = 400, 800 distinct keys are
      // needed, which catches a duplicate hiding a lost line that the count alone would miss.
      vus.insert(m.captured(1) + m.captured(2));
    }
    QCOMPARE(vus.size(), 2 * n);
  }
};

QTEST_GUILESS_MAIN(TstEcritureDifferee)
#include "tst_ecrituredifferee.moc"
