// A process's alert to a user, due while he was away, reaches him when he next starts the
// program, in front, as soon as the main window shows, not at the main timer's first alert
// scan minutes later; on SQLite and on a MariaDB base. On Monday the program plans "Relance
// devis" on a company's quick entry (an alert to paul two days on); it is quit; on Thursday it is
// started again.
#include <QtTest>
#include <memory>

#include "alerts/formpopupmail.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/alerteprocessus.h"
#include "data/connexion.h"
#include "data/ecriture.h"
#include "data/processus.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "processes/definitionsprocessus.h"
#include "processes/planificateur.h"
#include "programme.h"
#include "shell/fenetreprincipale.h"
#include "shell/minuterie.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

using Parcours::Programme;

class TstAlerteDemarrage : public QObject {
  Q_OBJECT

 private slots:
  void alerteAuDemarrage_data() { Support::moteurs_data(); }
  void alerteAuDemarrage() {
    Support::Environnement env;
    QString erreur;
    const std::unique_ptr<Support::BaseMariaDB> maria = Parcours::BasePartagee(&erreur);
    QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
    const QDateTime lundi(QDate(2026, 3, 16), QTime(10, 0));
    Horloge::fixer(lundi);
    {
      Fonctionnel::DefinirIdentite(QStringLiteral("paul"), QStringLiteral("poste1"));
      Programme programme;
      QVERIFY(!principale().Terminer);
      QTRY_VERIFY(programme.fenetre->isVisible());
      const Fiches::Resultat soc =
          Fiches::Societes().inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("KRAUSE")},
                                      {QStringLiteral("Categorie"), QStringLiteral("Prospects")},
                                      {QStringLiteral("Proprietaire"), QStringLiteral("paul")},
                                      {QStringLiteral("DateCreation"), lundi}});
      QVERIFY2(soc.ecrit(), qPrintable(soc.erreur.text()));
      ModProcessus::Definition d;
      d.description = QStringLiteral("Relance devis");
      d.declencheur = ModProcessus::SaisieRapide;
      d.param = QStringLiteral("relance");
      ModProcessus::Tache t;
      t.jPlus = QStringLiteral("2");
      t.numero = QStringLiteral("0");
      t.param1 = QStringLiteral("paul");
      t.param2 = QStringLiteral("Rappeler Krause pour le devis");
      d.subordonne = ModProcessus::EcrireTaches({t});
      QVERIFY(ModProcessus::EnregistrerDefinition(d));
      const ModProcessus::BilanPlanification plan = ModProcessus::PlanifierProcessus(
          ModProcessus::SaisieRapide, soc.num, 0, QStringLiteral("relance du devis"), {});
      QCOMPARE(plan.entetes.size(), 1);
      programme.fenetre->close();
      QTRY_VERIFY(principale().Terminer);
      QCOMPARE(programme.finir(), 0);
    }

    // Thursday, the program started again.
    Principale::instance().reinitialiser();
    Horloge::fixer(lundi.addDays(3));
    Fonctionnel::DefinirIdentite(QStringLiteral("paul"), QStringLiteral("poste1"));
    Programme programme;
    QVERIFY(!principale().Terminer);
    QTRY_VERIFY(programme.fenetre->isVisible());
    QTRY_VERIFY(FormPopupMail::Visible());
    FormPopupMail *alerte = FormPopupMail::Instance();
    QCOMPARE(alerte->De(), ModProcessus::EnteteAlerteProcessus(false));
    QVERIFY2(alerte->Contenu().contains(QStringLiteral("Rappeler Krause pour le devis")),
             qPrintable(alerte->Contenu()));
    QVERIFY2(alerte->Contenu().contains(QStringLiteral("KRAUSE")), qPrintable(alerte->Contenu()));
    // Before the main timer's first alert scan.
    QVERIFY(programme.minuterie->compteur() <
            Minuterie::Seuil(int(principale().ListeUtilisateurs.size())));
    Parcours::photoEcran(QStringLiteral("alertedemarrage"));
    alerte->Fermer_Click();
    QTRY_VERIFY(!FormPopupMail::Visible());
    QVERIFY(Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Detail LIKE ?"),
                        {QStringLiteral("%Alerte remise à paul le 19/03/2026%")})
                .isValid());
    programme.fenetre->close();
    QTRY_VERIFY(principale().Terminer);
    QCOMPARE(programme.finir(), 0);
  }
};

QTEST_MAIN(TstAlerteDemarrage)
#include "tst_alertedemarrage.moc"
