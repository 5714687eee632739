// The start-up binding list ties the alerts to their callers: the main timer's and the "Auto"
// run's scan step, the processes' way into the window, and the window in the registry; a
// process's alert to a user reaches that user's copy, with its clock moved to the alert's day.
#include <QtTest>

#include "alerts/affichagealertes.h"
#include "alerts/formpopupmail.h"
#include "alerts/scanalertes.h"
#include "bancalertes.h"
#include "common/ecrans.h"
#include "data/alerteprocessus.h"
#include "data/processus.h"
#include "processes/definitionsprocessus.h"
#include "processes/executiontaches.h"
#include "processes/planificateur.h"
#include "processes/servicesprocessus.h"
#include "shell/liaisons.h"
#include "shell/modes.h"

class TstLiaisonsAlertes : public QObject {
  Q_OBJECT

 private slots:
  void init() { Alertes::Marques().Vider(); }
  void cleanup() {
    Alertes::DefinirDelaiAuto(2000);
    Ecrans::DechargerTout();
    Modes::ReinitialiserOperations();
    ModProcessus::RemplacerTacheAlerte.Delier();
    ModProcessus::OuvrirAlerteProcessus.Delier();
    ModProcessus::AttendreReponseProcess.Delier();
    ModProcessus::FermerAlerteProcessus.Delier();
    ModProcessus::TerminerAlerteProcessus.Delier();
  }

  void liaisons_data() { Support::moteurs_data(); }
  void liaisons() {
    BancAlertes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    // Unbound, nobody can confirm: the process is refused.
    QCOMPARE(ModProcessus::AttendreReponseProcess(), QStringLiteral("N"));
    Shell::LierOperations();
    QVERIFY(qobject_cast<FormPopupMail *>(Ecrans::Obtenir(FormPopupMail::Nom())));
    Ecrans::Decharger(FormPopupMail::Nom());

    // The "Auto" run's step: a due reminder is shown and the step returns.
    principale().Argument = QStringLiteral("Auto");
    Alertes::DefinirDelaiAuto(10);
    Horloge::fixer(QDateTime(QDate(2026, 3, 16), QTime(14, 5)));
    BancAlertes::cocher("AlerteActions", true);
    b.evenement(0, QDateTime(QDate(2026, 3, 16), QTime(14, 0)),
                QDateTime(QDate(2026, 3, 15), QTime(9, 0)), QStringLiteral("RDV"));
    QVERIFY(Modes::operations().AfficherAlerte);
    Modes::operations().AfficherAlerte();
    QVERIFY(FormPopupMail::Visible());
    QCOMPARE(FormPopupMail::Instance()->De(), QStringLiteral("Rappel : Action programmée"));

    // A process over it, refused by "Annuler"; the reminder comes back.
    ModProcessus::OuvrirAlerteProcessus(ModProcessus::EnteteAlerteProcessus(true),
                                        QStringLiteral("Corps"), {QStringLiteral("Tâche")});
    QTimer::singleShot(0, this, [] { FormPopupMail::Instance()->Annuler_Click(); });
    QCOMPARE(ModProcessus::AttendreReponseProcess(), QStringLiteral("N"));
    QCOMPARE(FormPopupMail::Instance()->De(), QStringLiteral("Rappel : Action programmée"));
  }

  // A process's "Alerte invasive à l'utilisateur >" two days after its trigger, planned and run
  // by the hidden "Auto" copy: on its day the runner leaves it (not marked done, nothing to its
  // own status line); another user's copy never shows it; before its day the user's copy shows
  // nothing; the user away on its day gets it at his next start, in front, with the process's
  // message and the company, once.
  void alerteDUnProcessus_data() { Support::moteurs_data(); }
  void alerteDUnProcessus() {
    BancAlertes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    Shell::LierOperations();
    QStringList journal;
    ModProcessus::EcrireLogUtilisateurs.Lier([&journal](const QString &t) { journal << t; });
    const QDateTime depart(QDate(2026, 3, 16), QTime(10, 0));
    Horloge::fixer(depart);
    const qint64 soc = b.societe(QStringLiteral("Atelier Martin"));
    ModProcessus::Definition d;
    d.description = QStringLiteral("Relance des devis");
    d.declencheur = ModProcessus::SaisieRapide;
    d.param = QStringLiteral("devis");
    ModProcessus::Tache t;
    t.jPlus = QStringLiteral("2");
    t.numero = QStringLiteral("0");
    t.param1 = QStringLiteral("Paul");
    t.param2 = QStringLiteral("Rappeler le client pour son devis");
    d.subordonne = ModProcessus::EcrireTaches({t});
    QVERIFY(ModProcessus::EnregistrerDefinition(d));

    // The hidden copy plans it on a quick entry's trigger, then runs the due tasks two days on.
    principale().Argument = QStringLiteral("Auto");
    principale().Visible = false;
    const ModProcessus::BilanPlanification plan = ModProcessus::PlanifierProcessus(
        ModProcessus::SaisieRapide, soc, 0, QStringLiteral("devis envoyé"), {});
    QCOMPARE(plan.entetes.size(), 1);
    Ecrans::DechargerTout();
    const auto ligneAlerte = [] {
      return Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Detail LIKE ?"),
                         {QStringLiteral("%(TRC0)%")})
          .toString();
    };
    QVERIFY2(ligneAlerte().contains(QStringLiteral("\r\nMessage : PA, ")),
             qPrintable(ligneAlerte()));
    Horloge::fixer(depart.addDays(2).addSecs(1800));
    const ModProcessus::BilanExecution bilan = ModProcessus::ExecuterTaches({});
    QCOMPARE(bilan.executees, 0);
    QVERIFY(!ligneAlerte().contains(QStringLiteral("Tâche exécutée")));
    QCOMPARE(journal, QStringList());

    // The interactive copies: each scan shows what falls to its user, the user closes it.
    principale().Argument.clear();
    principale().Visible = true;
    const auto scan = [this] {
      QStringList vues;
      QTimer regard;
      regard.setInterval(5);
      connect(&regard, &QTimer::timeout, this, [&vues] {
        if (!FormPopupMail::Visible()) return;
        FormPopupMail *f = FormPopupMail::Instance();
        vues << f->De() + u'|' + f->Contenu();
        f->Fermer_Click();
      });
      regard.start();
      Fonctionnel::AfficherAlerte();
      return vues;
    };
    principale().Utilisateur = QStringLiteral("Anne");
    QCOMPARE(scan(), QStringList());
    principale().Utilisateur = QStringLiteral("Paul");
    Horloge::fixer(depart.addDays(1));
    QCOMPARE(scan(), QStringList());
    // Paul was away on its day: his copy started on the fifth day shows it.
    Horloge::fixer(depart.addDays(5));
    const QStringList vues = scan();
    QCOMPARE(vues.size(), 1);
    QVERIFY2(vues.first().startsWith(ModProcessus::EnteteAlerteProcessus(false) + u'|'),
             qPrintable(vues.first()));
    QVERIFY2(vues.first().contains(QStringLiteral("Atelier Martin")), qPrintable(vues.first()));
    QVERIFY2(vues.first().contains(QStringLiteral("Rappeler le client pour son devis")),
             qPrintable(vues.first()));
    QVERIFY(ligneAlerte().contains(QStringLiteral("\r\nAlerte remise à Paul le 21/03/2026")));
    QVERIFY(ligneAlerte().contains(QStringLiteral("\r\nTâche exécutée le 21/03/2026")));
    // Shown once.
    QCOMPARE(scan(), QStringList());
    ModProcessus::EcrireLogUtilisateurs.Delier();
  }

  // The interactive copy's main timer goes on ticking while the scan it started waits for
  // the window; closing the window ends the scan.
  void minuterieContinue_data() { Support::moteurs_data(); }
  void minuterieContinue() {
    BancAlertes b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    Shell::LierOperations();
    Horloge::fixer(QDateTime(QDate(2026, 3, 16), QTime(14, 5)));
    BancAlertes::cocher("AlerteActions", true);
    b.evenement(0, QDateTime(QDate(2026, 3, 16), QTime(14, 0)),
                QDateTime(QDate(2026, 3, 15), QTime(9, 0)), QStringLiteral("RDV"));
    int tours = 0, toursPendantAttente = 0;
    bool vueAvantFermeture = false;
    QTimer minuterie;
    connect(&minuterie, &QTimer::timeout, this, [&] {
      if (++tours == 1) Modes::operations().AfficherAlerte();
      if (!Alertes::ScanEnCours()) return;
      // Ticks arriving while the scan waits; after a few, the user closes the alert.
      if (++toursPendantAttente == 4) {
        vueAvantFermeture = FormPopupMail::Visible();
        FormPopupMail::Instance()->Fermer_Click();
      }
    });
    minuterie.start(1);
    QTRY_VERIFY(toursPendantAttente >= 4 && !Alertes::ScanEnCours());
    QVERIFY(vueAvantFermeture);
    QVERIFY(!FormPopupMail::Visible());
    minuterie.stop();
  }
};

QTEST_MAIN(TstLiaisonsAlertes)
#include "tst_liaisonsalertes.moc"
