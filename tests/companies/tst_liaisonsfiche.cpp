// What the company card sets off through the calls the start-up binding list ties
// (Shell::LierDemarrage, as main() makes them), on both engines: a company picked into a
// client category is announced in the users' message log, and the processes bound to that
// category plan their tasks for it. Another category sets off neither.
#include <QListWidget>
#include <QTreeWidget>
#include <QtTest>

#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/panneaufinance.h"
#include "data/base.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "processes/definitionsprocessus.h"
#include "shell/basdepage.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/proxylent.h"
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
    QCOMPARE(f->Num(), soc);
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

  // Opening a company card, as a click in the tree does, sends the shared base a bounded
  // number of statements, however many contacts and events the company has: each is a
  // round trip across the network.
  void instructionsOuverture() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("paul");
    Support::LiaisonsProgramme demarrage;
    const qint64 soc = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                                     {QStringLiteral("Categorie"), QStringLiteral("Pistes")}});
    QVERIFY(soc > 0);
    for (int i = 0; i < 12; ++i)
      QVERIFY(Sql::inserer(QStringLiteral("Contacts"),
                           {{QStringLiteral("NumSoc"), soc},
                            {QStringLiteral("Nom"), QStringLiteral("Nom%1").arg(i)},
                            {QStringLiteral("Email"), QStringLiteral("c%1@azur.fr").arg(i)}}) > 0);
    for (int i = 0; i < 40; ++i)
      QVERIFY(Sql::inserer(QStringLiteral("Evenements"),
                           {{QStringLiteral("NumSoc"), soc},
                            {QStringLiteral("DateEvenement"),
                             QDateTime(QDate(2026, 3, 1 + i % 28), QTime(9, 0))},
                            {QStringLiteral("Utilisateur"), QStringLiteral("paul")},
                            {QStringLiteral("Detail"), QStringLiteral("Appel %1").arg(i)}}) > 0);
    const Support::ServeurMariaDB serveur = Support::serveurMariaDB();
    Support::ProxyLent proxy(serveur.hote, serveur.port, 0);
    QVERIFY2(proxy.ecoute(), qPrintable(proxy.erreur()));
    QVERIFY(
        Support::ouvrirBaseDesignee(base.designation(), QStringLiteral("relais"), 0, proxy.port())
            .isOpen());
    Fonctionnel::UtiliserConnexion(QStringLiteral("relais"));
    auto *f = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
    QVERIFY(f);
    f->resize(1350, 660);
    f->show();
    f->Carte->Timer1->stop();
    // A first company shown, so that the second display is the one of a card in use.
    const qint64 autre = Sql::inserer(QStringLiteral("Societes"),
                                      {{QStringLiteral("RaisonSociale"), QStringLiteral("Bleu")}});
    f->AfficherItem(autre);
    f->Carte->FinirAnimation();
    QCoreApplication::processEvents();
    proxy.remettreAZero();
    f->AfficherItem(soc);
    f->Carte->FinirAnimation();
    QCoreApplication::processEvents();
    const Support::ComptesProxy c = proxy.comptes();
    QCOMPARE(f->Num(), soc);
    QCOMPARE(f->Carte->ListeContacts->count(), 12);
    // The follow-up is read within the same statements.
    QVERIFY(f->Carte->ListeSuivi->topLevelItemCount() > 0);
    Ecrans::DechargerTout();
    Fonctionnel::UtiliserConnexion(base.nomConnexion());
    QSqlDatabase::removeDatabase(QStringLiteral("relais"));
    qInfo("%lld instructions, %lld allers-retours", c.instructions, c.allersRetours);
    QVERIFY2(c.instructions <= 20,
             qPrintable(QStringLiteral("%1 instructions").arg(c.instructions)));
  }
};

QTEST_MAIN(TstLiaisonsFiche)
#include "tst_liaisonsfiche.moc"
