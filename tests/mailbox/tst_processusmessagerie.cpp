// Icon 5 of the mailbox on each engine: the address asked for first; the "Auto" copy started
// and followed by Timer1 (a real child process that registers and ends when the test says),
// the copy just started counting as running until it has registered or ended, the progress
// line, the reload of folder 1 on new mail, the ticks of another folder; and the run in this
// copy (Outlook or POP3 way, the candidates' integration, the reload of the current folder).
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QtTest>
#include <csignal>

#include "bancmessagerie.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/instances.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "data/liensfenetre.h"
#include "mailbox/actionsmessagerie.h"
#include "mailbox/reglesmessagerie.h"
#include "mailfolder/dossieroutlook.h"
#include "ui/pageweb.h"

namespace {

void cliquer(QWidget *w) {
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The text `page` shows once it has loaded something (empty after 30 s).
QString texteVue(PageWeb *page) {
  QString texte;
  for (int i = 0; i < 300 && texte.trimmed().isEmpty(); ++i) {
    bool lu = false;
    page->LireTexte([&](const QString &t) {
      texte = t;
      lu = true;
    });
    for (int j = 0; j < 100 && !lu; ++j) QTest::qWait(50);
    if (texte.trimmed().isEmpty()) QTest::qWait(100);
  }
  return texte;
}

QString fichierSuivi() {
  return Plateforme::DossierTemp() + u"/SuiviProcessVyn.txt"_qs;
}

}  // namespace

// The settings window, recording the section asked for.
class ParametresTest : public QWidget {
  Q_OBJECT
 public:
  Q_INVOKABLE void AfficherParam(int page) { pages << page; }
  QList<int> pages;
};

class TstProcessusMessagerie : public QObject {
  Q_OBJECT

  QStringList m_infos;    // AfficherInfo
  QStringList m_statuts;  // InfoSysteme

  void lierStatut() {
    m_infos.clear();
    m_statuts.clear();
    LiensFenetre::liens().afficherInfo = [this](const QString &t) { m_infos << t; };
    LiensFenetre::liens().infoSysteme = [this](const QString &t) { m_statuts << t; };
  }
  static QLabel *icone(FormMessagerie *f, int i) {
    return f->findChild<QLabel *>(QStringLiteral("MenuM%1").arg(i));
  }
  static void dossier(FormMessagerie *f, int index) {
    cliquer(f->findChild<QLabel *>(QStringLiteral("LibDossiers%1").arg(index)));
  }
  static QTimer *timer(FormMessagerie *f) { return f->findChild<QTimer *>(u"Timer1"_qs); }

 private slots:
  void cleanup() { LiensFenetre::Delier(); }

  void adresseManquante() {
    BancMessagerie banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Ecrans::Enregistrer(u"FormParametres"_qs, [] { return new ParametresTest; });
    Parametres::FixerValeur(u"MonEmail"_qs, QString());
    Parametres::FixerValeur(u"EmailSociete"_qs, QString());
    Parametres::FixerValeur(u"ModeRapide"_qs, u"1"_qs);
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    Systeme::RepondeurEnregistreur messages(2);
    cliquer(icone(f, 5));
    QCOMPARE(messages.textes(), QStringList{ReglesMessagerie::QuestionAdresse()});
    QCOMPARE(messages.questions(), QList<bool>{true});
    QVERIFY(!timer(f)->isActive());
    QVERIFY(!Ecrans::EstCharge(u"FormParametres"_qs));
    messages.repondre({1});
    cliquer(icone(f, 5));
    auto *p = qobject_cast<ParametresTest *>(Ecrans::SiCharge(u"FormParametres"_qs));
    QVERIFY(p);
    QCOMPARE(p->pages, QList<int>{1});
    QVERIFY(!timer(f)->isActive());
  }

  void copieAuto_data() { Support::moteurs_data(); }
  void copieAuto() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    lierStatut();
    // The program folder holds the stand-in of the program; this copy is registered.
    const QString programme = banc.env->nouveauDossier(u"programme"_qs);
    QVERIFY(QFile::link(QStringLiteral(COPIE_AUTO), programme + u"/tamsrow"_qs));
    principale().CheminInitial = programme;
    const QString pilote = banc.env->nouveauDossier(u"pilote"_qs);
    qputenv("TAMSROW_TEST_AUTO_DOSSIER", QFile::encodeName(pilote));
    qputenv("TAMSROW_TEST_AUTO_BASE", QFile::encodeName(principale().Chemin));
    QVERIFY(Instances::Enregistrer(Instances::TitresParDefaut(), principale().Chemin));
    QCOMPARE(Systeme::NbFenetres(u"Tamsrow V5"_qs), 1);
    Parametres::FixerValeur(u"ModeRapide"_qs, u"1"_qs);
    const qint64 ancien = banc.mail(u"Ancien"_qs, u"Texte de l'ancien mail"_qs);
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    Systeme::RepondeurEnregistreur messages;

    cliquer(icone(f, 5));
    QCOMPARE(m_infos, (QStringList{u"Exécution des processus"_qs, u"En cours..."_qs}));
    QVERIFY(timer(f)->isActive());
    QCOMPARE(timer(f)->interval(), 300);
    const qint64 pid = f->m_pidAuto;
    QVERIFY(pid > 0);
    QVERIFY(::kill(pid_t(pid), 0) == 0);

    // Started, not yet registered: it runs. A second start is refused; a tick goes on.
    QCOMPARE(Systeme::NbFenetres(u"Tamsrow V5"_qs), 1);
    cliquer(icone(f, 5));
    QCOMPARE(messages.textes(), QStringList{ReglesMessagerie::MessageProcessusEnCours()});
    f->Timer1_Timer();
    QVERIFY(!m_statuts.contains(u"Fin d'exécution des processus"_qs));
    QVERIFY(timer(f)->isActive());
    // The first tick that sees the rows reloads folder 1.
    QCOMPARE(f->etat().NbMessages, 1);
    QVERIFY(!f->etat().RafraichissementAuto);

    // Registered: the progress file's last step on the status line, new rows reload.
    QVERIFY(QFile(pilote + u"/inscrire"_qs).open(QIODevice::WriteOnly));
    QTRY_COMPARE(Systeme::NbFenetres(u"Tamsrow V5"_qs), 2);
    QVERIFY(Systeme::EcrireFichier(fichierSuivi(),
                                   u"Process lancé depuis le poste de Paul\r\n\r\n"
                                   u"16/03/2026 10:00:01 : Lancement du processus\r\n"
                                   u"16/03/2026 10:00:02 : Traitement des Emails"_qs,
                                   0));
    m_statuts.clear();
    f->Timer1_Timer();
    QVERIFY(!f->etat().RafraichissementAuto);
    QCOMPARE(m_statuts, QStringList{u"10:00:02 : Traitement des Emails"_qs});
    // A mail being read stays on the view through the timer's reload of the list.
    f->ListeMails_Marqueur(QString::number(ancien));
    QCOMPARE(f->etat().NumMessageCourant, ancien);
    auto *vue = f->findChild<PageWeb *>(u"WebBrowser1"_qs);
    QVERIFY(texteVue(vue).contains(u"Texte de l'ancien mail"_qs));
    banc.mail(u"Nouveau"_qs, u"n"_qs);
    f->Timer1_Timer();
    QCOMPARE(f->etat().NbMessages, 2);
    QVERIFY(!f->etat().RafraichissementAuto);
    QCOMPARE(f->etat().DossierAffiche, 1);
    QCOMPARE(f->etat().NumMessageCourant, ancien);
    QVERIFY(texteVue(vue).contains(u"Texte de l'ancien mail"_qs));

    // Another folder: the ticks do nothing, even once the copy has ended.
    dossier(f, 5);
    QCOMPARE(f->etat().DossierAffiche, 5);
    QVERIFY(QFile(pilote + u"/finir"_qs).open(QIODevice::WriteOnly));
    QTRY_COMPARE(Systeme::NbFenetres(u"Tamsrow V5"_qs), 1);
    m_statuts.clear();
    banc.mail(u"Encore"_qs, u"e"_qs);
    f->Timer1_Timer();
    QVERIFY(m_statuts.isEmpty());
    QCOMPARE(f->etat().DossierAffiche, 5);
    QVERIFY(timer(f)->isActive());
    // Back to folder 1: the end is noticed.
    dossier(f, 1);
    f->Timer1_Timer();
    QCOMPARE(m_statuts, QStringList{u"Fin d'exécution des processus"_qs});
    QVERIFY(!timer(f)->isActive());

    // A copy that ends before registering ends the wait too.
    QVERIFY(QFile::remove(pilote + u"/inscrire"_qs));
    m_statuts.clear();
    cliquer(icone(f, 5));
    QVERIFY(timer(f)->isActive());
    // "finir" is still there: the copy ends at once, and the wait with it.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          f->Timer1_Timer();
          return !timer(f)->isActive();
        }(),
        10000);
    QCOMPARE(m_statuts.last(), u"Fin d'exécution des processus"_qs);
    Instances::Retirer();
  }

  // The run in this copy: the Outlook way writes its progress line; the POP3 way runs the
  // integration of the received applications; then the current folder is listed again.
  void dansLaCopie_data() { Support::moteurs_data(); }
  void dansLaCopie() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    lierStatut();
    Parametres::FixerValeur(u"ModeRapide"_qs, u"0"_qs);
    Parametres::FixerValeur(u"InterroMSO"_qs, u"1"_qs);
    Parametres::FixerValeur(u"InterroPOP3"_qs, u"0"_qs);
    Parametres::FixerValeur(Outlook::CleReglage(), banc.env->nouveauDossier(u"outlook"_qs));
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    Systeme::RepondeurEnregistreur messages;
    dossier(f, 12);
    cliquer(icone(f, 5));
    const QString suivi = Systeme::LireFichier(fichierSuivi());
    QVERIFY2(suivi.endsWith(u" : Récupération des Emails Outlook"_qs), qPrintable(suivi));
    QVERIFY(suivi.startsWith(u"16/03/2026 10:00:"_qs));
    QVERIFY(!timer(f)->isActive());
    QCOMPARE(f->etat().DossierCourant, 12);
    QCOMPARE(f->etat().DossierAffiche, 12);

    // POP3 way (both ticked reads POP3 only): the candidates' mails are integrated.
    Parametres::FixerValeur(u"InterroPOP3"_qs, u"1"_qs);
    Parametres::FixerValeur(u"RecupPJ"_qs, u"1"_qs);
    QFile::remove(fichierSuivi());
    const qint64 cand =
        banc.mail(u"Candidature"_qs, u"Bonjour, voici ma candidature."_qs, u"CAND"_qs);
    const QString eml = ActionsMessagerie::CheminEml(cand);
    QVERIFY(QDir().mkpath(QFileInfo(eml).path()));
    QVERIFY(Systeme::EcrireFichier(
        eml,
        u"From: Jean <jean@client.fr>\r\nTo: paul@societe.fr\r\nSubject: Candidature\r\n"
        u"Content-Type: text/plain; charset=utf-8\r\n\r\nBonjour, voici ma candidature."_qs,
        0));
    dossier(f, 3);
    cliquer(icone(f, 5));
    QVERIFY(!QFile::exists(fichierSuivi()));
    QCOMPARE(Sql::valeur(u"SELECT Type FROM Messages WHERE Num = ?"_qs, {cand}).toString(),
             QString());
    QVERIFY(m_infos.contains(u"Analyse cand. emails terminée"_qs));
    QCOMPARE(f->etat().DossierAffiche, 3);
  }
};

QTEST_MAIN(TstProcessusMessagerie)
#include "tst_processusmessagerie.moc"
