// What the company card sets off through the calls the start-up binding list ties
// (Shell::LierDemarrage, as main() makes them), on both engines: a company picked into a
// client category is announced in the users' message log, and the processes bound to that
// category plan their tasks for it. Another category sets off neither.
#include <QtTest>

#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/panneaufinance.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "processes/definitionsprocessus.h"
#include "shell/basdepage.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/shell/liaisonsprogramme.h"
#include "ui/controles.h"

namespace {

// A process of trigger "change of category" into `categorie`, with one reminder task the
// next day.
bool processusCategorie(const QString &categorie) {
  ModProcessus::Definition d;
  d.description = QStringLiteral("Accueil ") + categorie;
  d.declencheur = ModProcessus::PassageCategorie;
  d.param = categorie;
  d.subordonne =
      ModProcessus::EcrireTaches({ModProcessus::LireTache(QStringLiteral("1;3;Appeler;"))});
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

class TstLiaisonsFiche : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { Ecrans::DechargerTout(); }

  void categorie_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("categorie");
    QTest::addColumn<bool>("annonce");  // the users' log tells of a new client
    QTest::addColumn<int>("taches");    // tasks the process plans
    Support::lignesMoteurs("client", QStringLiteral("CLIENTS"), true, 1);
    Support::lignesMoteurs("autre", QStringLiteral("Partenaires"), false, 0);
  }
  void categorie() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, categorie);
    QFETCH(bool, annonce);
    QFETCH(int, taches);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    Horloge::fixer(QDateTime(QDate(2026, 3, 16), QTime(10, 0)));
    principale().Utilisateur = QStringLiteral("paul");
    Support::LiaisonsProgramme demarrage;
    // The process waits for the client category only.
    QVERIFY(processusCategorie(QStringLiteral("CLIENTS")));
    const qint64 soc = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                                     {QStringLiteral("Categorie"), QStringLiteral("Pistes")}});
    QVERIFY(soc > 0);

    auto *f = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
    QVERIFY(f);
    f->resize(1350, 660);
    f->show();
    f->Carte->Timer1->stop();  // no autosave in the test's back
    f->AfficherItem(soc);
    f->Carte->FinirAnimation();
    QCOMPARE(f->Num(), QString::number(soc));
    f->Carte->ListeCategories_Click(categorie);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Categorie FROM Societes WHERE Num = ?"), {soc})
                 .toString(),
             categorie);

    const QString log = Systeme::LireFichier(JournalUtilisateurs::Chemin());
    QCOMPARE(log.contains(QStringLiteral("Nouveau client (Azur)")), annonce);
    QCOMPARE(tachesPlanifiees(soc), taches);
  }

  // The finance panel's quick entry numbers invoices and credit notes, each in its own
  // sequence after the numbers the finance window gave; a quote takes none.
  void numerotationSaisieRapide_data() { Support::moteurs_data(); }
  void numerotationSaisieRapide() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Horloge::fixer(QDateTime(QDate(2026, 3, 16), QTime(10, 0)));
    principale().Utilisateur = QStringLiteral("paul");
    Support::LiaisonsProgramme demarrage;
    QVERIFY(Parametres::FixerValeur(QStringLiteral("TVA"), QStringLiteral("20")));
    const qint64 soc = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")}});
    for (const auto &[type, numero] : {std::pair{"Facture", 41}, {"Avoir", 6}})
      QVERIFY(Sql::inserer(QStringLiteral("Finance"),
                           {{QStringLiteral("NumSoc"), soc},
                            {QStringLiteral("TypeDocument"), QString::fromLatin1(type)},
                            {QStringLiteral("Numero"), numero}}) > 0);
    auto *f = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
    QVERIFY(f);
    f->resize(1350, 660);
    f->show();
    f->Carte->Timer1->stop();
    f->AfficherItem(soc);
    f->Carte->FinirAnimation();
    PanneauFinance *p = f->Finance;
    emit f->Carte->BoutonFinance->Click();
    for (const char *type : {"Facture", "Avoir", "Devis", "Facture"}) {
      p->TypeDocument->setText(QString::fromLatin1(type));
      p->TotalHT->setText(QStringLiteral("100"));
      emit p->ValiderFinance->Click();
      QVERIFY(p->TotalHT->text().isEmpty());  // stored
    }
    QList<qint64> numeros;  // 0: none
    for (const QVariantMap &l : Sql::lignes(QStringLiteral(
             "SELECT Numero FROM Finance WHERE Article1 = 'Saisie rapide' ORDER BY Num")))
      numeros << l.value(QStringLiteral("Numero")).toLongLong();
    QCOMPARE(numeros, (QList<qint64>{42, 7, 0, 43}));
  }
};

QTEST_MAIN(TstLiaisonsFiche)
#include "tst_liaisonsfiche.moc"
