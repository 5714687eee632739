// What a saved finance document sets off through the calls the start-up binding list ties
// (Shell::LierDemarrage, as main() makes them), on both engines: the users' message log
// announces a new quote, and the processes bound to the creation of that document type plan
// their tasks for the company. A type without announcement or process sets off neither.
// "Convertir au format PDF" on a desktop where no program opens a PDF: the firm's identity
// asked as "Imprimer" asks it, then the PDF kept where the user chooses, or its folder told.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/remise.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "finance/documentfinance.h"
#include "finance/formdetailfinance.h"
#include "finance/reglesfinance.h"
#include "processes/definitionsprocessus.h"
#include "shell/basdepage.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/shell/liaisonsprogramme.h"
#include "ui/formmsgbox.h"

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

  void pdfSansProgramme_data() { Support::moteurs_data(); }
  void pdfSansProgramme() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Parametres::FixerValeur(QStringLiteral("TVA"), QStringLiteral("20"));
    Support::LiaisonsProgramme demarrage;
    QVERIFY(Sql::inserer(QStringLiteral("Modeles"),
                         {{QStringLiteral("NomModele"), QStringLiteral("Facture")},
                          {QStringLiteral("TypeModele"), QStringLiteral("2")},
                          {QStringLiteral("Contenu"),
                           QStringLiteral("<html><body><h1>#raisonsociale#</h1>"
                                          "<p>#Article1# : #TotalTTC#</p></body></html>")}}) > 0);
    const qint64 soc =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("Atelier Martin")}});
    const qint64 num = Sql::inserer(QStringLiteral("Finance"),
                                    {{QStringLiteral("NumSoc"), soc},
                                     {QStringLiteral("TypeDocument"), QStringLiteral("Facture")},
                                     {QStringLiteral("DateCreation"), QDate(2026, 3, 12)},
                                     {QStringLiteral("Article1"), QStringLiteral("Toiture")},
                                     {QStringLiteral("Quantite1"), 1},
                                     {QStringLiteral("Montant1"), 100},
                                     {QStringLiteral("TVA1"), 20},
                                     {QStringLiteral("TotalHT"), 100},
                                     {QStringLiteral("TotalTTC"), 120}});
    QVERIFY(soc > 0 && num > 0);
    // No program opens anything here: PATH holds no opener, no office suite.
    const QByteArray chemin = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(env.nouveauDossier(QStringLiteral("bin"))));
    auto *w = Ecrans::Ecran<FormDetailFinance>(QStringLiteral("FormDetailFinance"));
    QVERIFY(w);
    w->setProperty("Num", num);
    w->show();
    const QString pdf =
        Plateforme::DossierTemp() + QStringLiteral("/FC-%1-%2.pdf").arg(soc).arg(num);

    // The identity not typed: asked first; "Annuler" makes the PDF without it. The program's
    // dialog then asks where to keep it: declined.
    Systeme::RepondeurEnregistreur repondeur(2);
    QString titre;
    QTimer regard;
    QObject::connect(&regard, &QTimer::timeout, [&] {
      auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
      if (!d) return;
      regard.stop();
      titre = d->windowTitle();
      QMetaObject::invokeMethod(d, "reject");
    });
    regard.start(20);
    w->MenuConvertirPDF->trigger();
    regard.stop();
    QCOMPARE(titre, Remise::kTitreCopie);
    QCOMPARE(repondeur.nombre(), 2);
    QVERIFY2(repondeur.textes().at(0).startsWith(
                 QStringLiteral("Afin que votre document soit complet")),
             qPrintable(repondeur.textes().at(0)));
    QVERIFY(QFileInfo(pdf).size() > 0);
    // Where it is, told.
    QCOMPARE(repondeur.textes().at(1),
             QStringLiteral("Aucun programme n'a ouvert le fichier « FC-%1-%2.pdf ».\r\n"
                            "Il se trouve dans le dossier : ")
                     .arg(soc)
                     .arg(num) +
                 QDir::toNativeSeparators(Plateforme::DossierTemp()));

    // The identity typed: no question; the copy goes where the user chooses.
    Parametres::FixerValeur(QStringLiteral("Adresse1"), QStringLiteral("1 place du Marché"));
    const QString copie = env.nouveauDossier(QStringLiteral("Documents")) +
                          QStringLiteral("/Facture Martin.pdf");
    QStringList proposes;
    Remise::EmplacementCopie.Lier([&](const QString &, const QString &nom) {
      proposes << nom;
      return copie;
    });
    repondeur.vider();
    w->MenuConvertirPDF->trigger();
    qputenv("PATH", chemin);
    QCOMPARE(proposes, QStringList{QStringLiteral("FC-%1-%2.pdf").arg(soc).arg(num)});
    QCOMPARE(repondeur.textes(), QStringList{Remise::TexteCopieEnregistree(pdf, copie)});
    QCOMPARE(QFileInfo(copie).size(), QFileInfo(pdf).size());
  }

  // "Annuler l'élément financier" on an issued invoice: the program's box asks first and the
  // keyboard answers it; Escape leaves the invoice and its window as they were, Return cancels
  // it (its window then goes).
  void annulationAuClavier_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("touche");
    QTest::addColumn<bool>("annulee");
    Support::lignesMoteurs("Échap", int(Qt::Key_Escape), false);
    Support::lignesMoteurs("Entrée", int(Qt::Key_Return), true);
  }
  void annulationAuClavier() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(int, touche);
    QFETCH(bool, annulee);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Support::LiaisonsProgramme demarrage;
    principale().Visible = true;
    const qint64 soc =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("Atelier Martin")}});
    const qint64 num = Sql::inserer(QStringLiteral("Finance"),
                                    {{QStringLiteral("NumSoc"), soc},
                                     {QStringLiteral("TypeDocument"), QStringLiteral("Facture")},
                                     {QStringLiteral("Numero"), 12},
                                     {QStringLiteral("DateCreation"), QDate(2026, 3, 12)},
                                     {QStringLiteral("Article1"), QStringLiteral("Toiture")},
                                     {QStringLiteral("Quantite1"), 1},
                                     {QStringLiteral("Montant1"), 100},
                                     {QStringLiteral("TVA1"), 20},
                                     {QStringLiteral("TotalHT"), 100},
                                     {QStringLiteral("TotalTTC"), 120}});
    QVERIFY(soc > 0 && num > 0);
    QPointer<FormDetailFinance> w =
        Ecrans::Ecran<FormDetailFinance>(QStringLiteral("FormDetailFinance"));
    QVERIFY(w);
    w->setProperty("Num", num);
    w->show();

    // The user reads each box and answers the first with the key (any other with Return).
    QStringList boites;
    QPointer<FormMsgBox> vue;
    QTimer utilisateur;
    utilisateur.setInterval(20);
    QObject::connect(&utilisateur, &QTimer::timeout, [&] {
      FormMsgBox *b = FormMsgBox::Instance();
      if (!b || !b->estRempli() || !b->isVisible() || b == vue) return;
      vue = b;
      boites << b->Message->text();
      QWidget *cible = b->focusWidget() ? b->focusWidget() : b;
      QTest::keyClick(cible, boites.size() == 1 ? Qt::Key(touche) : Qt::Key_Return);
    });
    utilisateur.start();
    w->MenuAnnulerElement->trigger();
    utilisateur.stop();

    QCOMPARE(boites,
             QStringList{QStringLiteral("Confirmez-vous l'annulation de cet élément financier ?")});
    const QString etat =
        Sql::valeur(QStringLiteral("SELECT Etat FROM Finance WHERE Num = ?"), {num}).toString();
    if (annulee) {
      QCOMPARE(etat, QStringLiteral("Annulée"));
      QTRY_VERIFY(!w);
    } else {
      QCOMPARE(etat, QString());
      QVERIFY(w && w->isVisible());
      QCOMPARE(w->Champ("Etat")->text(), QString());
    }
  }
};

QTEST_MAIN(TstLiaisonsFinance)
#include "tst_liaisonsfinance.moc"
