// The status strip and the users' message log Marbec.dat: records, size limits, the
// re-read with its messages to one user, the fade, the status line in the background copy,
// and the statistics button's query on both engines.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "mailfolder/evtoutlook.h"
#include "shell/basdepage.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "support/shell/liaisonsprogramme.h"

namespace {

// Checks the strip through its real widgets and static entry points, and the log through the bytes
// left on disk. Each test gets a fresh data folder, a user whose initials are JD and a recorder
// for the message boxes, so the tests can run in any order. The helpers here put chosen bytes into
// the log and set its file time, playing the part of another copy of the program. Tests then call
// the timer and click handlers directly and read the text, colours and loaded screens that result.
// Tests that need a database open their own.
QByteArray lire(const QString &chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole file, and closes it on return so that the bytes are on disk for the next
// reader. A failed QVERIFY here records the failure but leaves only this helper; the calling test
// goes on.
void ecrireBrut(const QString &chemin, const QByteArray &octets) {
  QFile f(chemin);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(octets);
}

// File times are compared to the second: give the log a write time of its own.
void dater(const QString &chemin, int secondes) {
  // Setting a file time needs an open file. ReadWrite keeps the contents, where WriteOnly alone
  // would empty the log.
  QFile f(chemin);
  if (!f.open(QIODevice::ReadWrite)) return;
  f.setFileTime(QDateTime::currentDateTime().addSecs(secondes), QFileDevice::FileModificationTime);
}

// Adds a record as another copy of the program would, then moves the file time by the given
// seconds from the system clock, not from the clock fixed by Horloge.
void ajouter(const QString &chemin, const QByteArray &ligne, int secondes) {
  {
    // The inner block closes the file before it is dated; a write flushed afterwards would put the
    // current time back.
    QFile f(chemin);
    if (!f.open(QIODevice::Append)) return;
    f.write(ligne);
  }
  dater(chemin, secondes);
}

}  // namespace

// Qt Test runs init and cleanup around each test function, and around each row of a data-driven
// one, so no row sees the log written by another.
class TstBasDePage : public QObject {
  Q_OBJECT

 private slots:
  // The environment comes first because the data folder is created through it. The user's name
  // matters too: the log records carry its initials, JD.
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    principale().Chemin = m_env->nouveauDossier(QStringLiteral("base"));
    principale().Utilisateur = QStringLiteral("Jean Dupont");
    m_repondeur = std::make_unique<Systeme::RepondeurEnregistreur>(1);
  }
  // Undoes init in reverse: the screens are unloaded while the recorder and the environment still
  // exist.
  void cleanup() {
    Ecrans::DechargerTout();
    m_repondeur.reset();
    m_env.reset();
  }

  void ligne_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("simple") << QStringLiteral("Nouveau client : Dupré")
                            << QStringLiteral("09:05 JD : Nouveau client : Dupré");
    // A doubled line break is reduced to one, and the next row turns a bare LF into CRLF, so both
    // inputs end as the same record.
    QTest::newRow("saut doublé") << QStringLiteral("a\r\n\r\nb")
                                 << QStringLiteral("09:05 JD : a\r\nb");
    QTest::newRow("saut simple LF")
        << QStringLiteral("a\nb") << QStringLiteral("09:05 JD : a\r\nb");
  }
  // The time has 41 seconds, which the record drops without rounding: 09:05:41 gives 09:05.
  void ligne() {
    QFETCH(QString, texte);
    QTEST(JournalUtilisateurs::Ligne(QTime(9, 5, 41), QStringLiteral("JD"), texte), "attendu");
  }

  void ecrireLog() {
    Horloge::fixer(QDateTime(QDate(2026, 3, 16), QTime(9, 5)));
    FormBasDePage::EcrireLog(QStringLiteral("bonjour."));
    FormBasDePage::EcrireLog(QStringLiteral("Proposition à Dupré"));
    const QString chemin = JournalUtilisateurs::Chemin();
    QCOMPARE(chemin, principale().Chemin + QStringLiteral("/Marbec.dat"));
    // Two calls leave two records, each ended by CRLF, in the order written and in UTF-8. The
    // record holds the time but not the date.
    QCOMPARE(QString::fromUtf8(lire(chemin)),
             QStringLiteral("09:05 JD : bonjour.\r\n09:05 JD : Proposition à Dupré\r\n"));
  }

  void limitesDeTaille() {
    const QString chemin = JournalUtilisateurs::Chemin();
    // Over 10,000 bytes: the next message starts a new log.
    ecrireBrut(chemin, QByteArray(10500, 'x'));
    Horloge::fixer(QDateTime(QDate(2026, 3, 16), QTime(14, 30)));
    FormBasDePage::EcrireLog(QStringLiteral("seul"));
    QCOMPARE(lire(chemin), QByteArray("14:30 JD : seul\r\n"));
    // At 10,000 bytes or less it is kept.
    ecrireBrut(chemin, QByteArray(9000, 'x') + "\r\n");
    FormBasDePage::EcrireLog(QStringLiteral("suite"));
    // The 9,000 letters and their CRLF make 9,002 bytes. "14:30 JD : suite" is 16 characters and
    // its CRLF 2 more, hence 18: one record was appended and nothing was cut.
    QCOMPARE(lire(chemin).size(), 9002 + 18);
    // Over 3,000 bytes: a re-read deletes it, after reading it.
    ecrireBrut(chemin, QByteArray(3200, 'x') + "\r\n14:31 PM : dernier\r\n");
    // The file is now 3,222 bytes. The empty date stands for no earlier reading, so the log counts
    // as new. Only its last line comes back as the message, and the result stays usable although
    // the file is gone.
    const auto l = JournalUtilisateurs::Relire(chemin, QString(), QStringLiteral("Jean Dupont"),
                                               QStringLiteral("JD"));
    QVERIFY(l.nouveau);
    QCOMPARE(l.message, QStringLiteral("14:31 PM : dernier"));
    QVERIFY(!QFile::exists(chemin));
  }

  void ecritureImpossible() {
    // Opening a file for writing does not create its parent folders, so the log cannot be opened
    // here.
    principale().Chemin = m_env->racine() + QStringLiteral("/absent/dossier");
    FormBasDePage::EcrireLog(QStringLiteral("perdu"));  // dropped silently
    QVERIFY(!QFile::exists(JournalUtilisateurs::Chemin()));
    QCOMPARE(m_repondeur->nombre(), 0);
  }

  // The same log is read by three users. The addressee gets the message and the chat window, the
  // sender gets the message alone, and a third user gets an empty message.
  void destinataires_data() {
    QTest::addColumn<QString>("utilisateur");
    QTest::addColumn<QString>("initiales");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("tchat");
    const QString chat =
        QStringLiteral("10:00 JD : Bonjour à tous§10:02 PM : Xavier > tu passes ?");
    QTest::newRow("destinataire") << "Xavier"
                                  << "XA" << QStringLiteral("10:02 PM : Xavier > tu passes ?")
                                  << true;
    QTest::newRow("expéditeur") << "Paul Martin"
                                << "PM" << QStringLiteral("10:02 PM : Xavier > tu passes ?")
                                << false;
    QTest::newRow("autre") << "Jean Dupont"
                           << "JD" << QString() << false;
  }
  void destinataires() {
    QFETCH(QString, utilisateur);
    QFETCH(QString, initiales);
    const QString chemin = JournalUtilisateurs::Chemin();
    // The last line holds two messages joined by "§". Only the part after the sign is used, so the
    // greeting to everyone before it is not returned, even to the third user.
    ecrireBrut(chemin, QStringLiteral("09:00 JD : bonjour.\r\n10:00 JD : Bonjour à tous§10:02 PM : "
                                      "Xavier > tu passes ?\r\n")
                           .toUtf8());
    const auto l = JournalUtilisateurs::Relire(chemin, QString(), utilisateur, initiales);
    // "New" speaks of the file, not of the reader: it is true even in the row whose message is
    // empty. The addressee is likewise reported to each of the three users.
    QVERIFY(l.nouveau);
    QTEST(l.message, "message");
    QTEST(l.ouvrirTchat, "tchat");
    QCOMPARE(l.destinataire, QStringLiteral("Xavier"));
  }

  void messagePourTous() {
    const QString chemin = JournalUtilisateurs::Chemin();
    ecrireBrut(chemin, "11:00 PM : Nouveau client Durand\r\n");
    auto l = JournalUtilisateurs::Relire(chemin, QString(), QStringLiteral("Jean Dupont"),
                                         QStringLiteral("JD"));
    QCOMPARE(l.message, QStringLiteral("11:00 PM : Nouveau client Durand"));
    // Without a "name >" part after the initials, the message is for everyone and the addressee
    // stays empty.
    QVERIFY(l.destinataire.isEmpty());
    // Unchanged since: nothing new.
    l = JournalUtilisateurs::Relire(chemin, l.date, QStringLiteral("Jean Dupont"),
                                    QStringLiteral("JD"));
    QVERIFY(!l.nouveau);
    // An older log in Windows-1252 reads too.
    ecrireBrut(chemin,
               "11:05 PM : Proposition envoy\xe9"
               "e\r\n");
    // The date is empty again because the rewrite may fall within the same second as the first
    // one. Byte E9 followed by "e" is not valid UTF-8, so the text comes out right only if it is
    // read as Windows-1252.
    l = JournalUtilisateurs::Relire(chemin, QString(), QStringLiteral("Jean Dupont"),
                                    QStringLiteral("JD"));
    QCOMPARE(l.message, QStringLiteral("11:05 PM : Proposition envoyée"));
  }

  // Follows the fade from orange: the sixth step reaches white and the seventh stays there. Other
  // tests rely on this count when they tick Timer1 six times.
  void fondu() {
    QColor c = FormBasDePage::Orange();
    QList<QColor> suite;
    for (int i = 0; i < 7; ++i) {
      c = FormBasDePage::CouleurSuivante(c);
      suite << c;
    }
    QCOMPARE(suite,
             (QList<QColor>{QColor(255, 153, 51), QColor(255, 170, 85), QColor(255, 187, 153),
                            QColor(255, 221, 187), QColor(255, 238, 221), Qt::white, Qt::white}));
    // A colour outside the sequence is returned unchanged, so a background that is not fading
    // keeps its colour.
    QCOMPARE(FormBasDePage::CouleurSuivante(QColor(255, 224, 192)), QColor(255, 224, 192));
  }

  void bandeau() {
    Horloge::fixer(QDateTime(QDate(2026, 3, 16), QTime(9, 5)));
    FormBasDePage strip;
    strip.resize(1200, strip.height());
    strip.show();
    // At 15 twips to a pixel, 645 / 15 = 43.
    QCOMPARE(strip.height(), 43);  // 645 twips
    QCOMPARE(strip.Rafraichissement->interval(), 2000);
    QCOMPARE(strip.Timer1->interval(), 1000);
    QCOMPARE(strip.Log->toPlainText(), QStringLiteral("Bonjour\n"));

    // The status line turns orange and fades back in six ticks.
    FormBasDePage::AfficherInfo(QStringLiteral("Chargement des sociétés"));
    QCOMPARE(strip.InfoSysteme->text(), QStringLiteral("Chargement des sociétés"));
    QCOMPARE(strip.fondInfo(), FormBasDePage::Orange());
    // The ticks are called by hand, so the test does not have to wait six seconds.
    for (int i = 0; i < 6; ++i) strip.Timer1_Timer();
    QCOMPARE(strip.fondInfo(), QColor(Qt::white));

    // Our own message shows at once and the re-read does not show it again.
    FormBasDePage::EcrireLog(QStringLiteral("bonjour."));
    QCOMPARE(strip.Log->toPlainText(), QStringLiteral("09:05 JD : bonjour."));
    strip.Rafraichissement_Timer();
    // A white background shows that the user's own message did not start a fade, as a message
    // found by the re-read would.
    QCOMPARE(strip.fondLog(), QColor(Qt::white));

    // Another copy writes: the re-read shows it and starts the fade; during the fade no
    // re-read happens; afterwards the newest message shows.
    const QString chemin = JournalUtilisateurs::Chemin();
    // The 10 seconds make the file time differ from the one the strip last noted. Without them, a
    // write within the same second could pass for no change. The later writes use 20 and 30 for
    // the same reason.
    ajouter(chemin, "09:06 PM : Nouveau client Durand\r\n", 10);
    strip.Rafraichissement_Timer();
    QCOMPARE(strip.Log->toPlainText(), QStringLiteral("09:06 PM : Nouveau client Durand"));
    QCOMPARE(strip.fondLog(), FormBasDePage::Orange());
    ajouter(chemin, "09:07 PM : Appel de Martin\r\n", 20);
    strip.Rafraichissement_Timer();
    QCOMPARE(strip.Log->toPlainText(), QStringLiteral("09:06 PM : Nouveau client Durand"));
    // Six ticks bring the background back to white, which lets the next re-read pick up the
    // message that was waiting.
    for (int i = 0; i < 6; ++i) strip.Timer1_Timer();
    strip.Rafraichissement_Timer();
    QCOMPARE(strip.Log->toPlainText(), QStringLiteral("09:07 PM : Appel de Martin"));

    // A message to this user opens the chat window.
    for (int i = 0; i < 6; ++i) strip.Timer1_Timer();
    // Checked just before the message arrives, so that the window found afterwards can only come
    // from it.
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormTchat")));
    // The addressee is matched on the user's full name, "Jean Dupont", not on the initials that
    // sign the records.
    ecrireBrut(chemin, "09:08 PM : Jean Dupont > on d\xc3\xa9jeune ?\r\n");
    dater(chemin, 30);
    strip.Rafraichissement_Timer();
    QCOMPARE(strip.Log->toPlainText(), QStringLiteral("09:08 PM : Jean Dupont > on déjeune ?"));
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormTchat")));
  }

  // The status line shows its text from the start, in a type small enough to hold it
  // whole when it can; the text itself is kept as written (the timer reads it back).
  void ligneDEtatLisible_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("tient");
    QTest::newRow("court") << QStringLiteral("Prêt") << true;
    QTest::newRow("analyse terminée") << QStringLiteral("Analyse cand. emails terminée") << true;
    QTest::newRow("récupération") << QStringLiteral("Récupération entête (125/3400)") << true;
    QTest::newRow("très long")
        << QStringLiteral(
               "Intégration des candidatures reçues par e-mail : 1250 messages "
               "analysés, 37 candidats créés, 12 mis à jour")
        << false;
  }
  void ligneDEtatLisible() {
    QFETCH(QString, texte);
    QFETCH(bool, tient);
    FormBasDePage strip;
    strip.resize(1200, strip.height());
    strip.show();
    // A longer text goes first so that anything it leaves behind, such as smaller type, a moved
    // cursor or a tooltip, would show up in the checks on the second text.
    FormBasDePage::AfficherInfo(QStringLiteral("Texte précédent bien plus long que la case"));
    FormBasDePage::AfficherInfo(texte);
    QLineEdit *l = strip.InfoSysteme;
    QCOMPARE(l->text(), texte);
    QCOMPARE(l->cursorPosition(), 0);  // shown from its first letter, not scrolled to its end
    // The type may shrink to 7 points but no further; past that, the text is cut.
    QVERIFY(l->font().pointSizeF() >= 7.0);
    // Six pixels are kept back from the width of the field when deciding whether the text fits.
    const bool entier = l->fontMetrics().horizontalAdvance(texte) <= l->width() - 6;
    QCOMPARE(entier, tient);
    // The tooltip is there exactly when the text does not fit, as the way to read it whole.
    QCOMPARE(l->toolTip().isEmpty(), tient);
    Support::photo(&strip, QStringLiteral("basdepage-") +
                               QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-'));
  }

  // An event written while the local calendar folder is missing: the reason on the status
  // line; once the folder is there, the next write
  // takes the reason back, but never a text put on the line since.
  void raisonDossierCalendrier() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::LiaisonsProgramme demarrage;
    FormBasDePage strip;
    strip.resize(1024, strip.height());
    strip.show();
    const QString dossier = m_env->dossierDonnees() + QStringLiteral("/Outlook");
    // The setting names a folder that has not been created yet, which is what brings up the
    // reason.
    Parametres::FixerValeur(QStringLiteral("DossierOutlook"), dossier);
    const qint64 evt = Sql::inserer(
        QStringLiteral("Evenements"),
        {{QStringLiteral("NumSoc"), 0},
         {QStringLiteral("DateEvenement"), QDateTime(Horloge::aujourdhui().addDays(1), QTime(14, 0))},
         {QStringLiteral("DateCreationEvt"), Horloge::maintenant()},
         {QStringLiteral("Utilisateur"), principale().Utilisateur},
         {QStringLiteral("Detail"), QStringLiteral("Rendez-vous chez Durand")}});
    QVERIFY(evt > 0);
    const QString raison =
        QStringLiteral("Le dossier de messagerie locale %1 n'existe pas.").arg(dossier);
    Outlook::MajEvtOutlook(evt, false, false);
    QCOMPARE(strip.InfoSysteme->text(), raison);
    QVERIFY(QDir().mkpath(dossier));
    Outlook::MajEvtOutlook(evt, false, false);
    QCOMPARE(strip.InfoSysteme->text(), QString());
    // The first write failed and left nothing, so the second accounts for the single file. The
    // test creates only the parent folder; the Calendrier folder comes from the write.
    QCOMPARE(QDir(dossier + QStringLiteral("/Calendrier")).entryList({QStringLiteral("*.ics")}).size(),
             1);
    // Another text put on the line since the reason: it stays.
    QVERIFY(QDir(dossier).removeRecursively());
    Outlook::MajEvtOutlook(evt, false, false);
    QCOMPARE(strip.InfoSysteme->text(), raison);
    FormBasDePage::AfficherInfo(QStringLiteral("Chargement des sociétés"));
    QVERIFY(QDir().mkpath(dossier));
    Outlook::MajEvtOutlook(evt, false, false);
    // The reason is withdrawn only while the line still shows it; here the later text has replaced
    // it, so the successful write leaves the line alone.
    QCOMPARE(strip.InfoSysteme->text(), QStringLiteral("Chargement des sociétés"));
  }

  void copieAuto() {
    // Set before the strip is built, so that it is already in force during construction.
    principale().Argument = QStringLiteral("Auto");
    FormBasDePage strip;
    FormBasDePage::AfficherInfo(QStringLiteral("Traitement"));
    QVERIFY(strip.InfoSysteme->text().isEmpty());
    // The log is still written; the re-read stays idle.
    FormBasDePage::EcrireLog(QStringLiteral("Alerte processus"));
    QVERIFY(QFile::exists(JournalUtilisateurs::Chemin()));
    ecrireBrut(JournalUtilisateurs::Chemin(), "10:00 PM : autre\r\n");
    // The later file time makes the log count as changed, so an unchanged text shows that the
    // re-read is really idle.
    dater(JournalUtilisateurs::Chemin(), 10);
    const QString avant = strip.Log->toPlainText();
    strip.Rafraichissement_Timer();
    QCOMPARE(strip.Log->toPlainText(), avant);
  }

  void modeRapide() {
    // Set before construction, where the interval is chosen: 5,000 ms instead of the usual 2,000.
    principale().Perso.insert(QStringLiteral("ModeRapide"), 1);
    FormBasDePage strip;
    QCOMPARE(strip.Rafraichissement->interval(), 5000);
  }

  void boutons() {
    FormBasDePage strip;
    QCOMPARE(strip.dernierSurvol(), 1);
    QCOMPARE(strip.imageBouton(0), QStringLiteral("MenuBDP0.bmp"));
    strip.ImageBDP_MouseMove(0);
    QCOMPARE(strip.imageBouton(0), QStringLiteral("MenuBDP0H.bmp"));
    QCOMPARE(strip.imageBouton(1), QStringLiteral("MenuBDP1.bmp"));
    // Moving to another button gives the previous one its plain picture back, so the "H" picture
    // marks the button under the mouse.
    strip.ImageBDP_MouseMove(3);
    QCOMPARE(strip.imageBouton(0), QStringLiteral("MenuBDP0.bmp"));
    QCOMPARE(strip.imageBouton(3), QStringLiteral("MenuBDP3H.bmp"));

    // Statistics need right 11.
    QString titre;
    // The handler stands in for the print screen and keeps only the title. It refers to a local
    // variable, so it is unbound at the end of the test.
    FormBasDePage::Impression.Lier([&](const QString &t, const Filtre &) { titre = t; });
    // Rights are counted from zero, so right 11 is the twelfth and last field, the only one that
    // differs between the two strings.
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0");
    strip.ImageBDP_Click(3);
    QCOMPARE(m_repondeur->dernier(), Fonctionnel::TexteSansDroits());
    QVERIFY(titre.isEmpty());
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1");
    strip.ImageBDP_Click(3);
    QCOMPARE(titre, QStringLiteral("Statistique des actions par sociétés"));
    FormBasDePage::Impression.Delier();
  }

  void requeteStatistiques_data() { Support::moteurs_data(); }
  void requeteStatistiques() {
    QFETCH(Support::Moteur, moteur);
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    // Event dates are set relative to the program's clock, so the period covered by the report
    // moves with them.
    const QDateTime maintenant = Horloge::maintenant();
    auto societe = [](const QString &nom, const QString &categorie) {
      return Sql::inserer(QStringLiteral("Societes"),
                          {{QStringLiteral("RaisonSociale"), nom},
                           {QStringLiteral("Categorie"), categorie},
                           {QStringLiteral("Proprietaire"), QStringLiteral("JD")}});
    };
    const qint64 a = societe(QStringLiteral("Alpha"), QStringLiteral("PROSPECTS"));
    const qint64 b = societe(QStringLiteral("Beta"), QStringLiteral("Anciens clients"));
    const qint64 c = societe(QStringLiteral("Gamma"), QStringLiteral("CANDIDATS"));
    QVERIFY(a > 0 && b > 0 && c > 0);
    auto evt = [](qint64 soc, const QDateTime &d) {
      return Sql::inserer(QStringLiteral("Evenements"),
                          {{QStringLiteral("NumSoc"), soc}, {QStringLiteral("DateEvenement"), d}});
    };
    QVERIFY(evt(a, maintenant.addDays(-1)) > 0);
    QVERIFY(evt(a, maintenant.addDays(-10)) > 0);
    QVERIFY(evt(a, maintenant.addDays(-90)) > 0);  // too old
    QVERIFY(evt(b, maintenant.addDays(-1)) > 0);   // a client
    QVERIFY(evt(c, maintenant.addDays(-1)) > 0);   // candidates
    // The trash is counted by no report; a company without a category is.
    const qint64 d = societe(QStringLiteral("Delta"), QStringLiteral("Corbeille Trash"));
    // The category is left out of the insert. In SQL, a plain "differs from" test on NULL is not
    // true, so the query has to let such a company through explicitly.
    const qint64 e = Sql::inserer(QStringLiteral("Societes"),
                                  {{QStringLiteral("RaisonSociale"), QStringLiteral("Epsilon")}});
    QVERIFY(evt(d, maintenant.addDays(-1)) > 0);
    QVERIFY(evt(e, maintenant.addDays(-1)) > 0);
    const auto lignes = Sql::lignes(FormBasDePage::RequeteStatistiques().sql(),
                                    FormBasDePage::RequeteStatistiques().valeurs());
    // Of the five companies only Alpha and Epsilon remain. Alpha counts 2 of its 3 events, since
    // the one 90 days old falls outside the period.
    QCOMPARE(lignes.size(), 2);
    QCOMPARE(lignes.first().value(QStringLiteral("RaisonSociale")).toString(),
             QStringLiteral("Alpha"));
    QCOMPARE(lignes.first().value(QStringLiteral("NbActions")).toInt(), 2);
    QCOMPARE(lignes.last().value(QStringLiteral("RaisonSociale")).toString(),
             QStringLiteral("Epsilon"));
  }

  void tchat_data() { Support::moteurs_data(); }
  // Two clicks lead to the chat: the picture and the log itself. On MariaDB each is refused with
  // its own message, hence two identical texts; on SQLite the window opens without any message.
  void tchat() {
    QFETCH(Support::Moteur, moteur);
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    FormBasDePage strip;
    strip.Image5_Click();
    strip.Log_Click();
    if (moteur == Support::Moteur::MariaDB) {
      QCOMPARE(m_repondeur->textes(),
               (QStringList{QStringLiteral("Fonction indisponible en mode MySQL"),
                            QStringLiteral("Fonction indisponible en mode MySQL")}));
      QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormTchat")));
    } else {
      QCOMPARE(m_repondeur->nombre(), 0);
      QVERIFY(Ecrans::SiCharge(QStringLiteral("FormTchat"))->isVisible());
    }
  }

 private:
  // Owned here and rebuilt by init for each test. The environment is declared first, so even
  // without cleanup it would be destroyed after the recorder.
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Systeme::RepondeurEnregistreur> m_repondeur;
};

// This form of main creates a QApplication, which the widgets need.
QTEST_MAIN(TstBasDePage)
#include "tst_basdepage.moc"
