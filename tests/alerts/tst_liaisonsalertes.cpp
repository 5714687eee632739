// The start-up binding list ties the alerts to their callers: the main timer's and the "Auto"
// run's scan step, the processes' way into the window, and the window in the registry.
#include <QtTest>

#include "alerts/affichagealertes.h"
#include "alerts/formpopupmail.h"
#include "alerts/scanalertes.h"
#include "bancalertes.h"
#include "common/ecrans.h"
#include "data/alerteprocessus.h"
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
