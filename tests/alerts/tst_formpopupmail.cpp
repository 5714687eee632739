// The alert window driven through its buttons: "Fermer" through a mixed queue, "Détail" on
// the company screen, "Répondre" into the mail composer, the scan run against the window on
// both engines with a set clock (interactive and "Auto"), the incoming call, and a process
// asking for confirmation. With TAMSROW_TEST_SHOTS set, each window is saved there as a PNG.
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QtTest>

#include "alerts/affichagealertes.h"
#include "alerts/formpopupmail.h"
#include "alerts/scanalertes.h"
#include "bancalertes.h"
#include "common/ecrans.h"
#include "data/alerteprocessus.h"
#include "support/data/photo.h"
#include "ui/controles.h"

using namespace Alertes;

namespace {

const QDate Jour(2026, 3, 16);
const QString EcranSocietes = QStringLiteral("FormProspect");

QDateTime a(int h, int m, int s = 0, int jours = 0) {
  return QDateTime(Jour.addDays(jours), QTime(h, m, s));
}

void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

FormPopupMail *fenetre() {
  return FormPopupMail::Instance();
}

QString boutons(const FormPopupMail *f) {
  const Boutons b = f->BoutonsVisibles();
  QStringList l;
  if (b.Valider) l << QStringLiteral("Valider");
  if (b.Annuler) l << QStringLiteral("Annuler");
  if (b.Repondre) l << QStringLiteral("Répondre");
  if (b.Detail) l << QStringLiteral("Détail");
  if (!f->Fermer->isHidden()) l << QStringLiteral("Fermer");
  return l.join(QLatin1Char(' '));
}

// What the window shows, in one line a test compares.
QString vue(const FormPopupMail *f) {
  return f->De() + QStringLiteral(" | ") + f->TexteCorps->toPlainText() + QStringLiteral(" | ") +
         f->CleMail() + QLatin1Char('/') + f->CleSoc() + QStringLiteral(" | ") + boutons(f);
}

// The screens the buttons reach, recording what they are asked.
class EcranTemoin : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Emetteur MEMBER Emetteur)
  Q_PROPERTY(QString Destinataire MEMBER Destinataire)
  Q_PROPERTY(QString Sujet MEMBER Sujet)
 public:
  explicit EcranTemoin(QStringList *journal) : m_journal(journal) {}
  QString Emetteur, Destinataire, Sujet;
  Q_INVOKABLE void AfficherItem(qint64 num) {
    m_journal->append(objectName() + QStringLiteral(".AfficherItem ") + QString::number(num));
  }

 private:
  QStringList *m_journal;
};

}  // namespace

class TstFormPopupMail : public QObject {
  Q_OBJECT

  QStringList m_journal;
  std::unique_ptr<Support::Environnement> m_env;
  QTimer m_garde;

  void temoins() {
    for (const QString &nom :
         {EcranSocietes, QStringLiteral("FormEnvoiMail"), QStringLiteral("FormAccueil")})
      Ecrans::Enregistrer(nom, [this] { return new EcranTemoin(&m_journal); });
    EnregistrerEcrans();
  }
  // Runs `etape` once the scan under way has opened the window; closes the window after ten
  // seconds should a step fail, so that a fault fails the test instead of hanging it.
  void pendantLeScan(std::function<void()> etape) {
    QTimer::singleShot(0, this, std::move(etape));
    m_garde.setSingleShot(true);
    m_garde.callOnTimeout(this, [] {
      if (FormPopupMail *f = fenetre()) f->close();
    });
    m_garde.start(10000);
  }

 private slots:
  void init() {
    m_journal.clear();
    Marques().Vider();
    temoins();
  }
  void cleanup() {
    m_garde.stop();
    m_garde.disconnect();
    Ecrans::DechargerTout();
    DefinirDelaiAuto(2000);
    principale().Argument.clear();
    m_env.reset();
    Horloge::liberer();
  }

  // The window: a tool window above the others, 500 twips from the screen's top and right.
  void fenetreEtPlace() {
    m_env = std::make_unique<Support::Environnement>();
    LeverAlerte(AlerteEmail(12, 3, QStringLiteral("Jean Dupont"), QStringLiteral("Devis 2026"),
                            QStringLiteral("Bonjour,\r\nVoici le devis <b>demandé</b>.")));
    FormPopupMail *f = fenetre();
    QVERIFY(f && f->isVisible());
    QVERIFY(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(f->windowType(), Qt::Tool);
    QCOMPARE(f->windowTitle(), QStringLiteral("Tamsrow - Alerte"));
    const QRect ecran = f->screen()->availableGeometry();
    QCOMPARE(f->frameGeometry().top(), ecran.top() + 33);
    QCOMPARE(f->frameGeometry().right(), ecran.right() - 33);
    QCOMPARE(f->size(), QSize(357, 312));
    // Mail content stays text: the markup shows as typed.
    QVERIFY(f->TexteCorps->toPlainText().contains(QStringLiteral("<b>demandé</b>")));
    QCOMPARE(boutons(f), QStringLiteral("Répondre Détail Fermer"));
    Support::photo(f, QStringLiteral("formpopupmail-email"));
  }

  // "Fermer" through a mixed queue: each alert with its own heading, body and keys, the most
  // recently queued first; a ";" in a subject stays in the body; then the window closes.
  void fermerFileMixte() {
    m_env = std::make_unique<Support::Environnement>();
    LeverAlerte(AlerteEmail(10, 1, QStringLiteral("Anne"), QStringLiteral("Premier"),
                            QStringLiteral("Un")));
    LeverAlerte(AlerteRappel(QStringLiteral(" Immédiat"), 7, QStringLiteral("ACME"), a(9, 0, 0, -2),
                             QStringLiteral("Rappeler")));
    LeverAlerte(AlerteEmail(12, 3, QStringLiteral("Bruno"), QStringLiteral("Devis; lot 2"),
                            QStringLiteral("Prix; délais")));
    FormPopupMail *f = fenetre();
    QCOMPARE(f->Liste().Taille(), 2);
    QCOMPARE(vue(f),
             QStringLiteral("E-mail de : Anne | Premier\nUn | 10/1 | Répondre Détail Fermer"));
    cliquer(f->Fermer);
    QCOMPARE(vue(f), QStringLiteral("E-mail de : Bruno | Devis; lot 2\nPrix; délais | 12/3 | "
                                    "Répondre Détail Fermer"));
    cliquer(f->Fermer);
    QCOMPARE(vue(f), QStringLiteral("Rappel : Action programmée |  Immédiat\n\nACME\n\nLe "
                                    "14/03/2026 09:00:00 vous avez écrit :\nRappeler | /7 | "
                                    "Détail Fermer"));
    Support::photo(f, QStringLiteral("formpopupmail-rappel"));
    cliquer(f->Detail);
    QCOMPARE(m_journal, QStringList{EcranSocietes + QStringLiteral(".AfficherItem 7")});
    QVERIFY(FormPopupMail::Visible());
    cliquer(f->Fermer);
    QVERIFY(!FormPopupMail::Visible());
    QTRY_VERIFY(!Ecrans::EstCharge(FormPopupMail::Nom()));

    // An alert raised before a closed window is unloaded gets a window of its own.
    AppelEntrant(EnteteTelephone(), QStringLiteral("Premier appel"));
    cliquer(fenetre()->Fermer);
    AppelEntrant(EnteteTelephone(), QStringLiteral("Second appel"));
    QCoreApplication::processEvents();
    QVERIFY(FormPopupMail::Visible());
    QCOMPARE(fenetre()->Contenu(), QStringLiteral("Second appel"));
  }

  // The scan's three new messages: the first opens the window and the scan returns at once
  // (the window stays shown); "Fermer" then shows the third, then the second, then closes.
  void scanTroisMessages_data() { Support::moteurs_data(); }
  void scanTroisMessages() {
    BancAlertes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    temoins();
    Horloge::fixer(a(10, 0));
    BancAlertes::cocher("AlerteTousMails", true);
    BancAlertes::cocher("AlerteActions", true);
    for (const char *nom : {"Un", "Deux", "Trois"})
      b.message(a(9, 0), QStringLiteral("paul@societe.fr"), QStringLiteral("x@y.fr"),
                QStringLiteral("Texte"), QString(""), QString(""), QString::fromLatin1(nom));
    // Due now, but held back: mail was found and the window is shown.
    b.evenement(0, a(10, 0), a(9, 0, 0, -1), QStringLiteral("Rappel"));
    Fonctionnel::AfficherAlerte();
    FormPopupMail *f = fenetre();
    QVERIFY(f && FormPopupMail::Visible());
    QVERIFY(!ScanEnCours());
    QStringList vus{f->De()};
    while (FormPopupMail::Visible()) {
      cliquer(f->Fermer);
      if (FormPopupMail::Visible()) vus << f->De();
    }
    QCOMPARE(vus,
             QStringList({QStringLiteral("E-mail de : Un"), QStringLiteral("E-mail de : Trois"),
                          QStringLiteral("E-mail de : Deux")}));
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Messages WHERE vu = '(Paul)'")).toInt(),
        3);
  }

  // In the interactive copy a reminder keeps the scan waiting, window events running, until
  // the window is closed ("Fermer", or unloaded by the main window's icons). A scan started
  // meanwhile returns at once. Unticked mail alerts raise nothing, even from a known sender.
  void scanAttend_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("decharger");
    Support::lignesMoteurs("Fermer", false);
    Support::lignesMoteurs("menu icon", true);
  }
  void scanAttend() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, decharger);
    BancAlertes b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    temoins();
    Horloge::fixer(a(14, 5));
    BancAlertes::cocher("AlerteTousMails", false);
    BancAlertes::cocher("AlerteActions", true);
    BancAlertes::droit12(false);
    BancAlertes::regler("EmailConnu1", QStringLiteral("client@acme.fr"));
    BancAlertes::cocher("Alerte1", true);
    const qint64 m = b.message(a(9, 0), QStringLiteral("contact@societe.fr"),
                               QStringLiteral("client@acme.fr"), QStringLiteral("Texte"));
    const qint64 soc = b.societe(QStringLiteral("Bois & Fils"));
    b.evenement(soc, a(14, 0), a(9, 0, 0, -1), QStringLiteral("RDV chantier"));
    Ecrans::Obtenir(QStringLiteral("FormAccueil"));

    QString affiche;
    bool secondRevenu = false, enCours = false;
    pendantLeScan([&] {
      FormPopupMail *f = fenetre();
      if (!f) return;
      affiche = f->De() + QStringLiteral(" | ") + boutons(f);
      enCours = ScanEnCours();
      Fonctionnel::AfficherAlerte();
      secondRevenu = true;
      cliquer(f->Detail);
      if (decharger)
        Ecrans::Decharger(FormPopupMail::Nom());
      else
        cliquer(f->Fermer);
    });
    Fonctionnel::AfficherAlerte();
    QCOMPARE(affiche, QStringLiteral("Rappel : Action programmée | Détail Fermer"));
    QVERIFY(enCours);
    QVERIFY(secondRevenu);
    QVERIFY(!ScanEnCours());
    QVERIFY(!FormPopupMail::Visible());
    QCOMPARE(m_journal, QStringList{EcranSocietes + QStringLiteral(".AfficherItem %1").arg(soc)});
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAccueil")));
    QCOMPARE(b.vu(m).toString(), QString());
    // Reminded once for as long as the program runs.
    Fonctionnel::AfficherAlerte();
    QVERIFY(!FormPopupMail::Visible());
  }

  // The "Auto" run never waits for someone to close the window: a shown alert stays the
  // delay, with events running, then the scan returns and the window stays up. Neither
  // "Répondre" nor "Détail" is offered there.
  void scanAuto_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("mail");
    Support::lignesMoteurs("e-mail", true);
    Support::lignesMoteurs("reminder", false);
  }
  void scanAuto() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, mail);
    BancAlertes b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    temoins();
    principale().Argument = QStringLiteral("Auto");
    DefinirDelaiAuto(40);
    Horloge::fixer(a(14, 5));
    BancAlertes::cocher("AlerteTousMails", mail);
    BancAlertes::cocher("AlerteActions", true);
    if (mail)
      b.message(a(14, 0), QStringLiteral("paul@societe.fr"), QStringLiteral("x@y.fr"),
                QStringLiteral("Texte"));
    b.evenement(0, a(14, 0), a(9, 0, 0, -1), QStringLiteral("RDV"));
    int tours = 0;
    QTimer tic;
    connect(&tic, &QTimer::timeout, [&] { ++tours; });
    tic.start(1);
    Fonctionnel::AfficherAlerte();
    tic.stop();
    QVERIFY(tours > 0);
    FormPopupMail *f = fenetre();
    QVERIFY(f && FormPopupMail::Visible());
    QCOMPARE(f->De(), mail ? QStringLiteral("E-mail de : Jean Dupont") : EnteteRappel());
    QCOMPARE(boutons(f), QStringLiteral("Fermer"));
    // After mail, the reminders wait for a later run.
    QCOMPARE(f->Liste().Taille(), 0);
  }

  // "Répondre": the composer gets the message's sender and subject, unchanged; a key naming
  // no message opens nothing.
  void repondre_data() { Support::moteurs_data(); }
  void repondre() {
    BancAlertes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    temoins();
    const QString sujet = QStringLiteral("Re: Devis; lot n°2 « urgent »");
    const qint64 m = b.message(a(9, 0), QStringLiteral("paul@societe.fr"),
                               QStringLiteral("jean.dupont@client.fr"), QStringLiteral("Texte"),
                               QString(""), QString(""), QStringLiteral("Jean"), sujet);
    LeverAlerte(AlerteEmail(m + 100, 0, QStringLiteral("Fantôme"), QStringLiteral("x"),
                            QStringLiteral("y")));
    LeverAlerte(AlerteEmail(m, 0, QStringLiteral("Jean"), sujet, QStringLiteral("Texte")));
    FormPopupMail *f = fenetre();
    cliquer(f->Repondre);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")));
    cliquer(f->Fermer);
    cliquer(f->Repondre);
    auto *composeur =
        qobject_cast<EcranTemoin *>(Ecrans::SiCharge(QStringLiteral("FormEnvoiMail")));
    QVERIFY(composeur && composeur->isVisible());
    QCOMPARE(composeur->Destinataire, QStringLiteral("jean.dupont@client.fr"));
    QCOMPARE(composeur->Sujet, sujet);
    QVERIFY(FormPopupMail::Visible());
  }

  // An incoming call opens the window only when it is not shown; it is never queued.
  void appelEntrant() {
    m_env = std::make_unique<Support::Environnement>();
    const QString de = EnteteTelephone();
    AppelEntrant(de, QStringLiteral("Appel externe \r\n0612345678"));
    FormPopupMail *f = fenetre();
    QVERIFY(FormPopupMail::Visible());
    QCOMPARE(vue(f), QStringLiteral("Téléphone : Appel externe | Appel externe \n0612345678 | / | "
                                    "Fermer"));
    Support::photo(f, QStringLiteral("formpopupmail-telephone"));
    f->Afficher(
        AlerteEmail(4, 2, QStringLiteral("Jean"), QStringLiteral("S"), QStringLiteral("T")));
    AppelEntrant(de, QStringLiteral("Numéro masqué"));
    QCOMPARE(f->De(), QStringLiteral("E-mail de : Jean"));
    QCOMPARE(f->Liste().Taille(), 0);
  }

  // A process asking for confirmation waits for its answer: "Valider" gives "O"; "Annuler",
  // "Fermer" and an unload by the main window give "N", so the process never waits forever.
  void confirmation_data() {
    QTest::addColumn<QString>("geste");
    QTest::addColumn<QString>("reponse");
    QTest::newRow("Valider") << "Valider"
                             << "O";
    QTest::newRow("Annuler") << "Annuler"
                             << "N";
    QTest::newRow("Fermer") << "Fermer"
                            << "N";
    QTest::newRow("menu icon") << "decharger"
                               << "N";
  }
  void confirmation() {
    QFETCH(QString, geste);
    QFETCH(QString, reponse);
    m_env = std::make_unique<Support::Environnement>();
    ModProcessus::ReponseProcess() = QStringLiteral("O");
    OuvrirProcessus(ModProcessus::EnteteAlerteProcessus(true),
                    QStringLiteral("Société : ACME\r\nDéclencheur : Saisie rapide"),
                    {QStringLiteral("Envoi du E-mail modèle « Relance »"),
                     QStringLiteral("Création d'une action dans 3 jours")});
    FormPopupMail *f = fenetre();
    QVERIFY(ModProcessus::ReponseProcess().isEmpty());
    QCOMPARE(boutons(f), QStringLiteral("Valider Annuler Fermer"));
    QVERIFY(f->ListeTaches->isVisible());
    QCOMPARE(f->ListeTaches->currentRow(), 1);
    if (geste == QLatin1String("Valider"))
      Support::photo(f, QStringLiteral("formpopupmail-confirmation"));
    QTimer::singleShot(0, this, [geste] {
      FormPopupMail *g = fenetre();
      if (!g) return;
      if (geste == QLatin1String("decharger"))
        Ecrans::Decharger(FormPopupMail::Nom());
      else
        cliquer(geste == QLatin1String("Valider")   ? g->Valider
                : geste == QLatin1String("Annuler") ? g->Annuler
                                                    : g->Fermer);
    });
    QCOMPARE(AttendreReponseProcess(), reponse);
    QCOMPARE(ModProcessus::ReponseProcess(), reponse);
    QVERIFY(!FormPopupMail::Visible());
  }

  // A process arriving over a shown e-mail: the e-mail goes back to the queue and, once the
  // confirmation is answered, shows again with its own keys.
  void processusSurEmail() {
    m_env = std::make_unique<Support::Environnement>();
    LeverAlerte(
        AlerteEmail(21, 4, QStringLiteral("Anne"), QStringLiteral("S"), QStringLiteral("T")));
    OuvrirProcessus(ModProcessus::EnteteAlerteProcessus(true), QStringLiteral("Corps"),
                    {QStringLiteral("Tâche")});
    FormPopupMail *f = fenetre();
    QCOMPARE(f->Liste().Taille(), 1);
    cliquer(f->Valider);
    QCOMPARE(ModProcessus::ReponseProcess(), QStringLiteral("O"));
    QCOMPARE(vue(f), QStringLiteral("E-mail de : Anne | S\nT | 21/4 | Répondre Détail Fermer"));
    QVERIFY(!f->ListeTaches->isVisible());
  }

  // The usual ending of a process: each task line done in turn, then the window closes; a
  // window that shows something else meanwhile is left alone.
  void finDeProcessus() {
    m_env = std::make_unique<Support::Environnement>();
    OuvrirProcessus(ModProcessus::EnteteAlerteProcessus(false), QStringLiteral("Corps"),
                    {QStringLiteral("Un"), QStringLiteral("Deux")});
    FormPopupMail *f = fenetre();
    QCOMPARE(boutons(f), QStringLiteral("Fermer"));
    QStringList aLaFermeture;
    connect(f, &FormPopupMail::ferme, this, [&] { aLaFermeture = f->Taches(); });
    TerminerProcessus(5, 5);
    QTRY_VERIFY(!FormPopupMail::Visible());
    const QString fait = ModProcessus::TacheRealisee();
    QCOMPARE(aLaFermeture, QStringList({fait, fait}));

    OuvrirProcessus(ModProcessus::EnteteAlerteProcessus(false), QStringLiteral("Corps"),
                    {QStringLiteral("Un")});
    TerminerProcessus(5, 5);
    LeverAlerte(AlerteRappel(QStringLiteral(" Immédiat"), 1, QStringLiteral("A"), a(9, 0),
                             QStringLiteral("x")));
    f = fenetre();
    f->Fermer_Click();  // the user steps on to the queued reminder
    // Past the process's own steps (timers fire in the order of their deadlines).
    bool passe = false;
    QTimer::singleShot(30, this, [&] { passe = true; });
    QTRY_VERIFY(passe);
    QVERIFY(FormPopupMail::Visible());
    QCOMPARE(f->De(), EnteteRappel());
  }
};

QTEST_MAIN(TstFormPopupMail)
#include "tst_formpopupmail.moc"
