// The message routine: the answerer of the tests, the bound window layer, and the copies
// where nobody can see a box (it never blocks, logs the text and changes nothing).
#include <QApplication>
#include <QDir>
#include <QThread>
#include <QtTest>

#include "common/avis.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "support/environnement.h"

// Follows a message along the ways it can take. An installed answerer records it and supplies the
// answer, even with no main window shown; otherwise the bound window layer is called, provided the
// main window is visible and the caller is on the main thread. Failing that, the text is logged
// and a neutral answer returned: 2 for a question, 1 for a notice. The answerer, the binding and
// the last answer outlive a slot, so init() clears them before each run.
class TstMessage : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this before each test slot and each data row. Several slots bind lambdas that
  // refer to their own locals, so a binding left in place would be called with dangling
  // references.
  void init() {
    Systeme::DefinirRepondeur({});
    Systeme::AfficheurMessage.Delier();
    Systeme::DefinirReponseMessage(0);
  }

  void repondeurRecoitLeTexteEtLaQuestion() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur repondeur;
    // Queued answers are used in order: 2 for the first message, 1 for the second.
    repondeur.repondre({2, 1});
    const QString question = QStringLiteral(
        "Le chargement de ces Contacts peut prendre un certain temps. Confirmez-vous ?");
    QCOMPARE(Systeme::AfficherMessage(question, true), 2);
    // The answer is returned and also kept, where ReponseMessage() can read it afterwards.
    QCOMPARE(Systeme::ReponseMessage(), 2);
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Votre fichier log est vide")), 1);
    // The queue is used up: the default answer follows.
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Encore ?"), true), 1);
    // Messages are recorded whether their answer came from the queue or from the default.
    QCOMPARE(repondeur.textes(),
             (QStringList{question, QStringLiteral("Votre fichier log est vide"),
                          QStringLiteral("Encore ?")}));
    QCOMPARE(repondeur.questions(), (QList<bool>{true, false, true}));
  }

  void reponsesHorsDeUnOuDeuxComptentPourAnnuler_data() {
    // Just 1 and 2 are accepted as answers. Anything else becomes 2, so that an unexpected value
    // cannot confirm a question.
    QTest::addColumn<int>("donnee");
    QTest::addColumn<int>("attendue");
    QTest::newRow("ok") << 1 << 1;
    QTest::newRow("annuler") << 2 << 2;
    QTest::newRow("zero") << 0 << 2;
    QTest::newRow("negatif") << -1 << 2;
    QTest::newRow("trois") << 3 << 2;
  }
  void reponsesHorsDeUnOuDeuxComptentPourAnnuler() {
    QFETCH(int, donnee);
    QFETCH(int, attendue);
    Support::Environnement env;
    // The constructor argument is the answer given when nothing is queued.
    Systeme::RepondeurEnregistreur repondeur(donnee);
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Confirmez-vous ?"), true), attendue);
  }

  void repondeurImbriqueRemisEnPlace() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur exterieur(1);
    {
      // The inner answerer takes over while it exists, and its destruction puts the outer one
      // back. The outer one therefore records "b ?" but not "a ?".
      Systeme::RepondeurEnregistreur interieur(2);
      QCOMPARE(Systeme::AfficherMessage(QStringLiteral("a ?"), true), 2);
    }
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("b ?"), true), 1);
    QCOMPARE(exterieur.textes(), QStringList{QStringLiteral("b ?")});
  }

  // Without a shown main window (the hidden "Auto" copy, "Envoi") nothing is displayed,
  // even with a window layer bound: the text is logged and the answer changes nothing.
  void sansFenetrePrincipaleVisibleRienNeBloque_data() {
    // Covers three of the four combinations; the remaining one, bound and visible, is the case
    // where a window opens and has its own slot below.
    QTest::addColumn<bool>("lie");
    QTest::addColumn<bool>("visible");
    QTest::newRow("rien de lie, fenetre visible") << false << true;
    QTest::newRow("lie, fenetre cachee") << true << false;
    QTest::newRow("rien de lie, fenetre cachee") << false << false;
  }
  void sansFenetrePrincipaleVisibleRienNeBloque() {
    QFETCH(bool, lie);
    QFETCH(bool, visible);
    Support::Environnement env;
    principale().Visible = visible;
    int appels = 0;
    if (lie)
      Systeme::AfficheurMessage.Lier([&](const QString &, bool) {
        ++appels;
        return 1;
      });
    Systeme::DefinirReponseMessage(1);  // a left-over answer must not confirm anything
    // The neutral answer depends on the kind of message: a question gets 2, which refuses, and a
    // plain notice gets 1.
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Supprimer la fiche ?"), true), 2);
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Traitement terminé")), 1);
    QCOMPARE(appels, 0);
    // The log file name depends on the day, so the date is taken from Horloge, the program's own
    // clock.
    QFile log(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
    const QString contenu = QString::fromUtf8(log.readAll());
    QVERIFY2(contenu.contains(QStringLiteral("Supprimer la fiche ?")), qPrintable(contenu));
    QVERIFY(contenu.contains(QStringLiteral("Traitement terminé")));
    // The entry also names the routine that wrote it, not just the message.
    QVERIFY(contenu.contains(QStringLiteral("AfficherMessage")));
  }

  void afficheurLieEtFenetreVisible() {
    Support::Environnement env;
    principale().Visible = true;
    QString recu;
    bool question = false;
    Systeme::AfficheurMessage.Lier([&](const QString &texte, bool bouton2) {
      recu = texte;
      question = bouton2;
      return 2;
    });
    // With a layer bound and the main window visible, the text arrives with its line break intact
    // and the answer of the layer is returned as it is.
    QVERIFY(Systeme::AfficheurDefini());
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Ligne 1\r\nLigne 2 ?"), true), 2);
    QCOMPARE(recu, QStringLiteral("Ligne 1\r\nLigne 2 ?"));
    QVERIFY(question);
    QCOMPARE(Systeme::ReponseMessage(), 2);
  }

  // A box closed by its title bar sets no answer: the routine answers 2, never the answer
  // an earlier box left behind.
  void boiteFermeeSansBoutonRepondAnnuler() {
    Support::Environnement env;
    principale().Visible = true;
    Systeme::AfficheurMessage.Lier([](const QString &, bool) {
      Systeme::DefinirReponseMessage(1);
      return 1;
    });
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Premier ?"), true), 1);
    // This layer sets no answer and returns whatever is stored, as a box closed without a button
    // would. Getting 2 shows that the 1 from the first box was cleared before the layer was
    // called.
    Systeme::AfficheurMessage.Lier([](const QString &, bool) { return Systeme::ReponseMessage(); });
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Second ?"), true), 2);
    QCOMPARE(Systeme::ReponseMessage(), 2);
  }

  // A worker thread never gets a window: the text is logged and nothing is confirmed.
  void depuisUnAutreFilAucuneFenetre() {
    Support::Environnement env;
    principale().Visible = true;
    int appels = 0;
    Systeme::AfficheurMessage.Lier([&](const QString &, bool) {
      ++appels;
      return 1;
    });
    // Starts at 0, which is neither answer, so a 2 afterwards proves that the call ran in the
    // thread.
    int reponse = 0;
    std::unique_ptr<QThread> fil(QThread::create(
        [&] { reponse = Systeme::AfficherMessage(QStringLiteral("Fil ?"), true); }));
    fil->start();
    // Waiting for the thread to end comes before reading the two variables it may write, so no
    // lock is needed.
    QVERIFY(fil->wait(10000));
    QCOMPARE(reponse, 2);
    QCOMPARE(appels, 0);
  }

  // A rule's notice reaches the box only when it has a text; its questions answer "Ok" as yes,
  // and an absent question answers no.
  void avisMontreParLaFenetre() {
    Support::Environnement env;
    Systeme::RepondeurEnregistreur repondeur;
    // Afficher() returns whether the notice is a success, whether or not a box was shown.
    QVERIFY(!Systeme::Afficher(Systeme::Avis::Echec(QStringLiteral("Code incorrect"))));
    QVERIFY(Systeme::Afficher(Systeme::Avis::Reussite()));
    QVERIFY(!Systeme::Afficher(Systeme::Avis::Echec()));
    QCOMPARE(repondeur.textes(), QStringList{QStringLiteral("Code incorrect")});
    repondeur.repondre({2, 1});
    const Systeme::Question question = Systeme::QuestionParMessage();
    // The queued 2 reads as no, and the 1 that follows as yes.
    QVERIFY(!Systeme::Demander(question, QStringLiteral("Confirmez-vous ?")));
    QVERIFY(Systeme::Demander(question, QStringLiteral("Confirmez-vous ?")));
    QVERIFY(!Systeme::Demander({}, QStringLiteral("Sans fenêtre ?")));
    Systeme::Annoncer(Systeme::AnnonceParMessage(), QStringLiteral("Sauvegarde effectuée"));
    // An empty announcer is accepted and drops the text, which is why "Personne" is missing from
    // the list below.
    Systeme::Annoncer({}, QStringLiteral("Personne"));
    QCOMPARE(
        repondeur.textes(),
        (QStringList{QStringLiteral("Code incorrect"), QStringLiteral("Confirmez-vous ?"),
                     QStringLiteral("Confirmez-vous ?"), QStringLiteral("Sauvegarde effectuée")}));
    QCOMPARE(repondeur.questions(), (QList<bool>{false, true, true, false}));
  }

  void reponseNeutre() {
    QCOMPARE(Systeme::ReponseNeutre(true), 2);
    QCOMPARE(Systeme::ReponseNeutre(false), 1);
  }

  void libellesInchanges_data() {
    QTest::addColumn<QString>("texte");
    // A null string, which QCOMPARE treats as equal to an empty one; the isNull() check in the
    // test tells them apart.
    QTest::newRow("vide") << QString();
    QTest::newRow("texte") << QStringLiteral("Réunion à 14h ?\r\nSuite");
    // Blanks alone must come back untrimmed.
    QTest::newRow("blancs") << QStringLiteral("  ");
  }
  void libellesInchanges() {
    QFETCH(QString, texte);
    QCOMPARE(Systeme::Libelle(texte), texte);
    QCOMPARE(Systeme::Libelle2(texte), texte);
    QCOMPARE(Systeme::Libelle(texte).isNull(), texte.isNull());
  }
};

// The slots run in the main thread, which the worker-thread case relies on for its contrast.
QTEST_MAIN(TstMessage)
#include "tst_message.moc"
