// What the candidate screens set off through the calls the start-up binding list ties
// (Shell::LierDemarrage, as main() makes them), on both engines:
// - the quick search by telephone number (the telephony's owner lookup): a number typed as
//   the user types it finds the candidate whose contact row holds it, however it was written
//   there; a number nobody holds finds nobody;
// - a status given on the candidate screen plans the tasks of the process bound to that
//   status for the candidate's company; another status plans none.
#include <QtTest>

#include "candidates/criterescv.h"
#include "candidates/formcv.h"
#include "candidates/testcv.h"
#include "common/ecrans.h"
#include "common/principale.h"
#include "data/processus.h"
#include "data/sql.h"
#include "processes/definitionsprocessus.h"
#include "support/data/candidats.h"
#include "support/shell/liaisonsprogramme.h"

using Nums = QList<qint64>;
using TestsCV::lignes;

class TstLiaisonsCV : public TestsCV::Banc {
  Q_OBJECT

 private slots:
  void init() { preparer(QStringLiteral("Jeanne")); }
  void cleanup() {
    Ecrans::DechargerTout();
    liberer();
  }

  void telephone_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("stocke");  // the mobile as the contact row holds it
    QTest::addColumn<QString>("tape");
    QTest::addColumn<bool>("trouve");  // the candidate with that mobile is the only one found
    Support::lignesMoteurs("blancs", QStringLiteral("06 12 34 56 78"),
                           QStringLiteral("06 12 34 56 78"), true);
    Support::lignesMoteurs("stocké avec des points", QStringLiteral("06.12.34.56.78"),
                           QStringLiteral("0612345678"), true);
    Support::lignesMoteurs("international", QStringLiteral("06 12 34 56 78"),
                           QStringLiteral("+33 6 12 34 56 78"), true);
    Support::lignesMoteurs("inconnu", QStringLiteral("06 12 34 56 78"),
                           QStringLiteral("06 99 88 77 66"), false);
  }
  void telephone() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, stocke);
    QFETCH(QString, tape);
    QFETCH(bool, trouve);
    m_base = std::make_unique<Support::BaseDeTest>(moteur);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    Support::AjouterCandidat({{"Nom", "Alpha"}});
    const qint64 beta = Support::AjouterCandidat({{"Nom", "Beta"}});
    const QVariant socBeta =
        Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {beta});
    QCOMPARE(Sql::modifier(QStringLiteral("Contacts"), {{QStringLiteral("Mobile"), stocke}},
                           Filtre(QStringLiteral("NumSoc = ?"), {socBeta})),
             1);
    Support::LiaisonsProgramme demarrage;

    CriteresCV c;
    c.Competences = tape;
    const CriteresRechercheCV::Condition r = CriteresRechercheCV::Construire(c);
    QCOMPARE(r.raccourci, CriteresRechercheCV::Raccourci::Telephone);
    QCOMPARE(lignes(r.criteres), trouve ? Nums{beta} : Nums{});
  }

  void statut_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("statut");
    QTest::addColumn<int>("taches");  // tasks the process plans
    Support::lignesMoteurs("statut du processus", QStringLiteral("Entretien"), 1);
    Support::lignesMoteurs("autre statut", QStringLiteral("Embauché"), 0);
  }
  void statut() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, statut);
    QFETCH(int, taches);
    m_base = std::make_unique<Support::BaseDeTest>(moteur);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    const qint64 cv =
        Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Alpha")},
                                  {QStringLiteral("StatutCV"), QStringLiteral("Vivier")}});
    const qint64 soc =
        Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {cv}).toLongLong();
    QVERIFY(soc > 0);
    // The process waits for the status "Entretien" only.
    ModProcessus::Definition d;
    d.description = QStringLiteral("Convocation");
    d.declencheur = ModProcessus::PassageStatutCandidat;
    d.param = QStringLiteral("Entretien");
    d.subordonne =
        ModProcessus::EcrireTaches({ModProcessus::LireTache(QStringLiteral("1;3;Convoquer;"))});
    QVERIFY(ModProcessus::EnregistrerDefinition(d));
    Support::LiaisonsProgramme demarrage;

    auto *f = qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
    QVERIFY(f);
    f->AfficherItem(cv);
    QCOMPARE(f->Num(), cv);
    f->MenuStatut_Click(statut);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT StatutCV FROM CV WHERE Num = ?"), {cv}).toString(),
             statut);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = ? AND "
                                        "Detail LIKE 'Processus (PRC%'"),
                         {soc})
                 .toInt(),
             taches);
  }
};

QTEST_MAIN(TstLiaisonsCV)
#include "tst_liaisonscv.moc"
