// What a saved finance document sets off through the calls the start-up binding list ties
// (Shell::LierDemarrage, as main() makes them), on both engines: the users' message log
// announces a new quote, and the processes bound to the creation of that document type plan
// their tasks for the company. A type without announcement or process sets off neither.
#include <QtTest>
#include <memory>

#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "finance/documentfinance.h"
#include "finance/reglesfinance.h"
#include "processes/definitionsprocessus.h"
#include "shell/basdepage.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/shell/liaisonsprogramme.h"

using namespace DocumentFinance;

namespace {

// A process of trigger "creation of a finance document" for documents of type `type`, with
// one reminder task the next day.
bool processusCreation(const QString &type) {
  ModProcessus::Definition d;
  d.description = QStringLiteral("Relance ") + type;
  d.declencheur = ModProcessus::CreationElementFinancier;
  d.param = type;
  d.subordonne =
      ModProcessus::EcrireTaches({ModProcessus::LireTache(QStringLiteral("1;3;Relancer;"))});
  return ModProcessus::EnregistrerDefinition(d);
}

// The company's journal rows written by a process (its planned tasks).
int tachesPlanifiees(qint64 numSoc) {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = ? AND "
                                    "Detail LIKE 'Processus (PRC%'"),
                     {numSoc})
      .toInt();
}

}  // namespace

class TstLiaisonsFinance : public QObject {
  Q_OBJECT

 private slots:
  void creation_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("annonce");  // the users' log tells of it
    QTest::addColumn<int>("taches");    // tasks the process plans
    Support::lignesMoteurs("devis", QStringLiteral("Devis"), true, 1);
    Support::lignesMoteurs("facture", QStringLiteral("Facture"), false, 0);
  }
  void creation() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, type);
    QFETCH(bool, annonce);
    QFETCH(int, taches);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    Horloge::fixer(QDateTime(QDate(2026, 3, 16), QTime(10, 0)));
    principale().Utilisateur = QStringLiteral("Paul");
    Support::LiaisonsProgramme demarrage;
    // The process waits for quotes only.
    QVERIFY(processusCreation(QStringLiteral("Devis")));
    const qint64 soc =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("Alpha SA")}});
    QVERIFY(soc > 0);

    ReglesFinance::Champs c;
    c[QStringLiteral("TypeDocument")] = type;
    c[QStringLiteral("DateCreation")] = QStringLiteral("16/03/2026");
    c[QStringLiteral("Utilisateur")] = QStringLiteral("Paul");
    c[QStringLiteral("Article1")] = QStringLiteral("Conseil");
    c[QStringLiteral("Quantite1")] = QStringLiteral("2");
    c[QStringLiteral("Montant1")] = QStringLiteral("100");
    c[QStringLiteral("TVA1")] = QStringLiteral("20");
    ReglesFinance::CalculerTotaux(c, QStringLiteral("20"));
    Origine o;
    o.numSoc = soc;
    o.utilisateur = QStringLiteral("Paul");
    o.maintenant = Horloge::maintenant();
    QCOMPARE(Enregistrer(c, o).issue, Issue::Ecrit);

    const QString log = Systeme::LireFichier(JournalUtilisateurs::Chemin());
    QCOMPARE(log.contains(QStringLiteral("Nouvelle proposition commerciale (Alpha SA)")), annonce);
    QCOMPARE(tachesPlanifiees(soc), taches);
  }
};

QTEST_MAIN(TstLiaisonsFinance)
#include "tst_liaisonsfinance.moc"
