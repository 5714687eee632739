// What the candidate screens set off through the calls the start-up binding list ties
// (Shell::LierDemarrage, as main() makes them), on both engines:
// - the quick search by telephone number (the telephony's owner lookup): a number typed as
//   the user types it finds the candidate whose contact row holds it, however it was written
//   there; a number nobody holds finds nobody;
// - a status given on the candidate screen plans the tasks of the process bound to that
//   status for the candidate's company; another status plans none;
// - in the real main window: the first candidates an "Auto" import writes into an empty base
//   reach the open tree at the journal's next look; after a status change and with the End
//   key, the tree's highlight and the open card show the same candidate;
// - the quick search goes a stage further at each Enter on the same text and says where it
//   looked and where Enter goes next.
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTextDocument>
#include <QtTest>

#include "candidates/criterescv.h"
#include "candidates/formcv.h"
#include "candidates/interactioncv.h"
#include "candidates/modelelistecv.h"
#include "candidates/testcv.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/changements.h"
#include "data/processus.h"
#include "data/sql.h"
#include "processes/definitionsprocessus.h"
#include "shell/fenetreprincipale.h"
#include "support/data/candidats.h"
#include "support/data/photo.h"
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

  // The card's status badge follows a status written from the candidate screen at once, by
  // each way the screen writes one: its menu, a new status, the category of the whole list, a
  // status renamed.
  void badgeDuStatut_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("facon");
    QTest::addColumn<QString>("attendu");
    Support::lignesMoteurs("menu", QStringLiteral("menu"), QStringLiteral("Placé"));
    Support::lignesMoteurs("nouveau statut", QStringLiteral("nouveau"),
                           QStringLiteral("Entretien client"));
    Support::lignesMoteurs("catégorie de la liste", QStringLiteral("categorie"),
                           QStringLiteral("Salon 2026"));
    Support::lignesMoteurs("statut renommé", QStringLiteral("renommer"),
                           QStringLiteral("Vivier actif"));
  }
  void badgeDuStatut() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, facon);
    QFETCH(QString, attendu);
    m_base = std::make_unique<Support::BaseDeTest>(moteur);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    const qint64 cv = Support::AjouterCandidat({{"Nom", "Alpha"}, {"StatutCV", "Vivier"}});
    Support::LiaisonsProgramme demarrage;
    Systeme::RepondeurEnregistreur messages(1);
    FormCV::DefinirSaisie([attendu](const QString &, const QString &) { return attendu; });
    const auto sansSaisie = qScopeGuard([] { FormCV::DefinirSaisie({}); });
    FenetrePrincipale fenetre;
    fenetre.setObjectName(QStringLiteral("Principale"));
    fenetre.resize(1366, 735);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    auto *f = qobject_cast<FormCV *>(fenetre.AmenerDevant(QStringLiteral("FormCV")));
    QVERIFY(f);
    QTRY_VERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(cv)));
    f->AfficherItem(cv);
    QCOMPARE(f->Num(), cv);
    auto *badge = f->carte()->findChild<QLineEdit *>(QStringLiteral("StatutCV"));
    QVERIFY(badge);
    QCOMPARE(badge->text(), QStringLiteral("Vivier"));
    if (facon == QLatin1String("menu")) {
      f->MenuStatut_Click(attendu);
    } else if (facon == QLatin1String("nouveau")) {
      f->MenuNouveauStatut_Click();
    } else if (facon == QLatin1String("categorie")) {
      f->MenuPnChangerCat_Click();
    } else {
      // The group "Vivier" clicked in the tree grouped by status, then renamed.
      const ArbreCV::Noeud *groupe = f->arbre().noeud(QStringLiteral("s%1").arg(cv))->parent;
      QVERIFY(groupe && groupe->texte == QStringLiteral("Vivier"));
      TestsCV::cliquerArbre(*f, f->ListeCV->visualRect(f->modele()->indexDe(groupe)));
      QCOMPARE(f->Num(), cv);
      f->MenuRenommer_Click();
    }
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT StatutCV FROM CV WHERE Num = ?"), {cv}).toString(),
             attendu);
    // At once: no look at the journal of changes has been made.
    QCOMPARE(badge->text(), attendu);
    QVERIFY(badge->isVisible());
    QVERIFY(badge->fontMetrics().horizontalAdvance(attendu) <= badge->width());
  }

  void premierImport_data() { Support::moteurs_data(); }
  void premierImport() {
    QFETCH(Support::Moteur, moteur);
    m_base = std::make_unique<Support::BaseDeTest>(moteur);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    Support::LiaisonsProgramme demarrage;
    Systeme::RepondeurEnregistreur messages(1);
    FenetrePrincipale fenetre;
    fenetre.setObjectName(QStringLiteral("Principale"));
    fenetre.resize(1366, 735);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    auto *f = qobject_cast<FormCV *>(fenetre.AmenerDevant(QStringLiteral("FormCV")));
    QVERIFY(f);
    QCoreApplication::processEvents();
    QCOMPARE(f->arbre().nombre(), 0);
    QVERIFY(Changements::Relever() >= 0);
    // The hidden copy's first import.
    const qint64 a = Support::AjouterCandidat({{"Nom", "Alpha"}, {"StatutCV", "Vivier"}});
    const qint64 b = Support::AjouterCandidat({{"Nom", "Bravo"}, {"StatutCV", "Vivier"}});
    // The main timer's next look at the journal.
    QVERIFY(Changements::Relever() > 0);
    QTRY_VERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(a)));
    QVERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(b)));
    Support::photo(&fenetre, QStringLiteral("liaisonscv-premier-import") + Support::suffixe());
  }

  // The quick search in the real main window with the real CV search window: "java" names no
  // candidate and one job title; the first Return shows that one and says it was found among
  // the job titles, and that Return again searches the CV texts; the second Return finds the
  // three whose CV holds it, and says so.
  void rechercheRapideDit_data() { Support::moteurs_data(); }
  void rechercheRapideDit() {
    QFETCH(Support::Moteur, moteur);
    m_base = std::make_unique<Support::BaseDeTest>(moteur);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    const auto candidat = [](const char *nom, const char *fonction, const char *cv) {
      return Support::AjouterCandidat({{"Nom", nom},
                                       {"StatutCV", "Vivier"},
                                       {"Fonction", QString::fromUtf8(fonction)},
                                       {"ContenuCV", QString::fromUtf8(cv)}});
    };
    const qint64 dev = candidat("Martin", "Développeur Java", "Développeur Java depuis 2015.");
    const qint64 ing = candidat("Petit", "Ingénieur", "Ingénieur études, Java et SQL.");
    const qint64 test = candidat("Roux", "Testeur", "Tests automatisés en java.");
    const qint64 autre = candidat("Noir", "Magasinier", "Cariste, préparation de commandes.");
    Support::LiaisonsProgramme demarrage;
    Systeme::RepondeurEnregistreur messages(1);
    FenetrePrincipale fenetre;
    fenetre.resize(1366, 735);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    auto *f = qobject_cast<FormCV *>(fenetre.AmenerDevant(QStringLiteral("FormCV")));
    QVERIFY(f);
    QTRY_VERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(autre)));
    const auto trouves = [f, dev, ing, test, autre] {
      Nums n;
      for (qint64 c : {dev, ing, test, autre})
        if (f->arbre().noeud(QStringLiteral("s%1").arg(c))) n << c;
      return n;
    };
    const auto legende = [f] {
      QTextDocument d;
      d.setHtml(f->LibRecherche->text());
      return d.toPlainText();
    };

    f->RechercheCV->setFocus();
    QTest::keyClicks(f->RechercheCV, QStringLiteral("java"));
    QTest::keyClick(f->RechercheCV, Qt::Key_Return);
    QCOMPARE(trouves(), Nums{dev});
    QCOMPARE(f->EtapeRecherche(), 2);
    QVERIFY(f->LibRecherche->isVisible());
    QCOMPARE(legende(), QStringLiteral("« java » : 1 candidat trouvé dans les fonctions. Entrée de "
                                       "nouveau : chercher dans le texte des CV."));
    Support::photo(&fenetre, QStringLiteral("liaisonscv-recherche-dite") + Support::suffixe());
    QTest::keyClick(f->RechercheCV, Qt::Key_Return);
    QCOMPARE(trouves(), Nums({dev, ing, test}));
    QCOMPARE(f->EtapeRecherche(), 0);
    QVERIFY(f->LibRecherche->isVisible());
    // No name holds "java" but a job title does: Return again shows that title again.
    QCOMPARE(legende(), QStringLiteral("« java » : 3 candidats trouvés dans le texte des CV. "
                                       "Entrée de nouveau : chercher dans les fonctions."));
    QTest::keyClick(f->RechercheCV, Qt::Key_Return);
    QCOMPARE(trouves(), Nums{dev});
    QCOMPARE(f->EtapeRecherche(), 2);
    // "Tout afficher": the whole list again, and no caption of a search no longer shown.
    f->ToutAfficher_Click();
    QVERIFY(f->LibRecherche->isHidden());
    QCOMPARE(trouves(), Nums({dev, ing, test, autre}));
    QCOMPARE(f->EtapeRecherche(), 0);
  }

  void surbrillanceEtCarte_data() { Support::moteurs_data(); }
  void surbrillanceEtCarte() {
    QFETCH(Support::Moteur, moteur);
    m_base = std::make_unique<Support::BaseDeTest>(moteur);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    QList<qint64> vivier;
    for (const char *nom : {"Alpha", "Bravo", "Charlie", "Delta"})
      vivier << Support::AjouterCandidat({{"Nom", nom}, {"StatutCV", "Vivier"}});
    Support::AjouterCandidat({{"Nom", "Papa"}, {"StatutCV", "Placé"}});
    Support::LiaisonsProgramme demarrage;
    Systeme::RepondeurEnregistreur messages(1);
    FenetrePrincipale fenetre;
    fenetre.setObjectName(QStringLiteral("Principale"));
    fenetre.resize(1366, 735);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    auto *f = qobject_cast<FormCV *>(fenetre.AmenerDevant(QStringLiteral("FormCV")));
    QVERIFY(f);
    QTRY_VERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(vivier.at(1))));
    f->ListeCV->expandAll();
    const auto surligne = [f]() -> qint64 {
      const ArbreCV::Noeud *n = f->modele()->noeud(f->ListeCV->currentIndex());
      return n && InteractionCV::GenreNoeud(n) == InteractionCV::Genre::Candidat
                 ? InteractionCV::NumeroNoeud(n)
                 : -1;
    };
    // Bravo clicked, then placed: the highlight goes with her, not onto Charlie.
    QVERIFY(TestsCV::cliquerCandidat(*f, vivier.at(1)));
    QTRY_COMPARE(f->Num(), vivier.at(1));
    QCOMPARE(surligne(), vivier.at(1));
    f->MenuStatut_Click(QStringLiteral("Placé"));
    QCOMPARE(f->arbre().noeud(QStringLiteral("s%1").arg(vivier.at(1)))->parent->texte,
             QStringLiteral("Placé"));
    QCOMPARE(f->Num(), vivier.at(1));
    QCOMPARE(surligne(), f->Num());
    // The End key: the card follows the highlight to the last candidate.
    f->ListeCV->expandAll();
    f->ListeCV->setFocus();
    QTest::keyClick(f->ListeCV, Qt::Key_End);
    QTRY_COMPARE(f->Num(), surligne());
    QVERIFY(f->Num() != vivier.at(1));
    QTest::keyClick(f->ListeCV, Qt::Key_Up);
    QTRY_COMPARE(f->Num(), surligne());
    Support::photo(&fenetre, QStringLiteral("liaisonscv-surbrillance") + Support::suffixe());
  }
};

QTEST_MAIN(TstLiaisonsCV)
#include "tst_liaisonscv.moc"
