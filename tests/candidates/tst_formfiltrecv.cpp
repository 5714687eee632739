// The candidate search window driven as a user does, on a seeded base of both engines: opened
// by the candidate screen's menu, a name typed, a region picked from its list, "Afficher la
// sélection" handing the condition to the candidate list; the pick lists opened and closed
// by their arrows; "Enregistrer le filtre" writing the saved search; "Réinitialiser"; the
// saved search read back; the window hidden, not destroyed, when closed.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include "candidates/formcv.h"
#include "candidates/formfiltrecv.h"
#include "candidates/recherchesenregistrees.h"
#include "candidates/reglescv.h"
#include "candidates/testcv.h"
#include "candidates/voletscv.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/data/instantane.h"
#include "support/environnement.h"
#include "ui/controles.h"

using Nums = QList<qint64>;

using namespace TestsCV;

namespace {

void cliquerLigne(QListWidget *l, int ligne) {
  QVERIFY(l->isVisible());
  const QRect r = l->visualItemRect(l->item(ligne));
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
}

qint64 candidat(const QString &nom, const QString &cp) {
  return Support::AjouterCandidat({{QStringLiteral("Nom"), nom},
                                   {QStringLiteral("CP"), cp},
                                   {QStringLiteral("StatutCV"), QStringLiteral("Actif")},
                                   {QStringLiteral("ContenuCV"), QStringLiteral("Commercial")}});
}

}  // namespace

class TstFormFiltreCV : public Banc {
  Q_OBJECT

  int m_arbresAO = 0;
  QStringList m_noms;

 private slots:
  void init() {
    preparer(QStringLiteral("Jeanne"));
    principale().ListeUtilisateurs = {QStringLiteral("Jeanne"), QStringLiteral("Paul")};
    Candidats::EnregistrerEcrans();
    m_arbresAO = 0;
    VoletsCV::InitListeAO.Lier([this] { ++m_arbresAO; });
    FormFiltreCV::DefinirSaisie(
        [this](const QString &invite, const QString &titre, const QString &propose) {
          m_noms << invite + u'|' + titre + u'|' + propose;
          return QStringLiteral("Parisiens");
        });
  }
  void cleanup() {
    Ecrans::DechargerTout();
    VoletsCV::InitListeAO.Delier();
    FormFiltreCV::DefinirSaisie({});
    m_noms.clear();
    liberer();
  }

  // "Tout afficher" and "Derniers CV consultés" of the candidate screen: the window is hidden
  // with its criteria and paging dropped, and stays loaded with its own paging choice; the next
  // "Filtre personnalisé" shows the same window, empty.
  void criteresOublies_data() { Support::moteurs_data(); }
  void criteresOublies() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 martin = candidat(QStringLiteral("Martin"), QStringLiteral("75011"));
    candidat(QStringLiteral("Dupont"), QStringLiteral("75002"));
    auto *cv = Ecrans::Ecran<FormCV>(QStringLiteral("FormCV"));
    QVERIFY(cv);
    cv->resize(1000, 700);
    cv->show();
    QVERIFY(QTest::qWaitForWindowExposed(cv));
    for (const bool derniers : {false, true}) {
      cv->MenuCVFiltrePerso->trigger();
      auto *f = qobject_cast<FormFiltreCV *>(Ecrans::SiCharge(QStringLiteral("FormFiltreCV")));
      QVERIFY(f);
      QVERIFY(QTest::qWaitForWindowExposed(f));
      const bool pageUnique = !f->PageUnique();
      f->setPageUnique(pageUnique);
      QTest::keyClicks(f->champ(QStringLiteral("Nom")), QStringLiteral("Mart"));
      cliquer(f->BoutonZel1);
      QCOMPARE(lignes(cv->filtre()), Nums{martin});
      if (derniers) {
        cv->AfficherItem(martin);
        cv->MenuDerniersCV_Click();
      } else {
        cv->ToutAfficher_Click();
      }
      QCOMPARE(Ecrans::SiCharge(QStringLiteral("FormFiltreCV")), f);
      QVERIFY(!f->isVisible());
      QCOMPARE(f->Nom(), QString());
      QCOMPARE(f->ValDepart(), QStringLiteral("-1"));
      QCOMPARE(f->PageUnique(), pageUnique);
      cv->MenuCVFiltrePerso->trigger();
      QCOMPARE(Ecrans::SiCharge(QStringLiteral("FormFiltreCV")), f);
      QVERIFY(f->isVisible());
      QCOMPARE(f->Nom(), QString());
      f->hide();
    }
  }

  // The window loaded, a status given meanwhile (here, or by another user) is offered when
  // the window shows again; the statuses chosen stay chosen. The users likewise: a colleague
  // come since (his first start on his computer) is listed.
  void nouveauStatutOffert_data() { Support::moteurs_data(); }
  void nouveauStatutOffert() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    candidat(QStringLiteral("Martin"), QStringLiteral("75011"));
    auto *cv = Ecrans::Ecran<FormCV>(QStringLiteral("FormCV"));
    QVERIFY(cv);
    cv->resize(1000, 700);
    cv->show();
    QVERIFY(QTest::qWaitForWindowExposed(cv));
    cv->MenuCVFiltrePerso->trigger();
    auto *f = qobject_cast<FormFiltreCV *>(Ecrans::SiCharge(QStringLiteral("FormFiltreCV")));
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    const QList<QListWidgetItem *> actif =
        f->ListeStatuts->findItems(QStringLiteral("Actif"), Qt::MatchExactly);
    QCOMPARE(actif.size(), 1);
    actif.first()->setSelected(true);
    QVERIFY(
        f->ListeStatuts->findItems(QStringLiteral("Entretien client"), Qt::MatchExactly).isEmpty());
    f->hide();
    Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Roux")},
                              {QStringLiteral("StatutCV"), QStringLiteral("Entretien client")}});
    QVERIFY(Sql::inserer(QStringLiteral("Utilisateurs"),
                         {{QStringLiteral("Utilisateur"), QStringLiteral("Lucie")},
                          {QStringLiteral("UserName"), QStringLiteral("Lucie")},
                          {QStringLiteral("ComputerName"), QStringLiteral("poste2")}}) > 0);
    cv->MenuCVFiltrePerso->trigger();
    QCOMPARE(Ecrans::SiCharge(QStringLiteral("FormFiltreCV")), f);
    QVERIFY(f->isVisible());
    QCOMPARE(
        f->ListeStatuts->findItems(QStringLiteral("Entretien client"), Qt::MatchExactly).size(), 1);
    QVERIFY(f->ListeStatuts->findItems(QStringLiteral("Actif"), Qt::MatchExactly)
                .first()
                ->isSelected());
    QCOMPARE(f->ListeUtilisateurs->findItems(QStringLiteral("Lucie"), Qt::MatchExactly).size(), 1);
  }

  void fenetre_data() { Support::moteurs_data(); }
  void fenetre() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    Support::semerUtilisateurs({QStringLiteral("Jeanne"), QStringLiteral("Paul")});
    const qint64 martin = candidat(QStringLiteral("Martin"), QStringLiteral("75011"));
    const qint64 martine = candidat(QStringLiteral("Martine"), QStringLiteral("92100"));
    candidat(QStringLiteral("Martinez"), QStringLiteral("69003"));
    const qint64 dupont = candidat(QStringLiteral("Dupont"), QStringLiteral("75002"));
    candidat(QStringLiteral("Marteau"), QString());
    const qint64 martel = candidat(QStringLiteral("Martel"), QStringLiteral("77000"));
    Systeme::RepondeurEnregistreur messages;

    auto *cv = Ecrans::Ecran<FormCV>(QStringLiteral("FormCV"));
    QVERIFY(cv);
    cv->resize(1000, 700);
    cv->show();
    QVERIFY(QTest::qWaitForWindowExposed(cv));
    // A status given after the candidate tree was built is offered too.
    Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Roux")},
                              {QStringLiteral("StatutCV"), QStringLiteral("À rencontrer")}});
    cv->MenuCVFiltrePerso->trigger();
    auto *f = qobject_cast<FormFiltreCV *>(Ecrans::SiCharge(QStringLiteral("FormFiltreCV")));
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QCOMPARE(f->windowTitle(), QStringLiteral("Filtre des candidatures"));
    QVERIFY(
        !f->ListeStatuts->findItems(QStringLiteral("À rencontrer"), Qt::MatchExactly).isEmpty());
    QVERIFY(!f->ListeStatuts->findItems(QStringLiteral("Actif"), Qt::MatchExactly).isEmpty());
    QVERIFY(f->Strict());
    QCOMPARE(f->ListeSecteurs->count(), 24);
    QCOMPARE(f->ListeUtilisateurs->count(), 2);
    QCOMPARE(f->DateDisponibilite(), QStringLiteral("16/03/2026"));
    QVERIFY(!f->champ(QStringLiteral("DateDisponibilite"))->isEnabled());

    // A name typed: the name alone decides.
    QTest::keyClicks(f->champ(QStringLiteral("Nom")), QStringLiteral("Mart"));
    cliquer(f->BoutonZel1);
    QCOMPARE(lignes(cv->filtre()).size(), 5);
    QCOMPARE(f->ValDepart(), QStringLiteral("-1"));

    // A region picked from its list; "Strict" leaves out who has no postal code.
    f->champ(QStringLiteral("Nom"))->clear();
    QTest::mouseClick(f->ImageListBox[8], Qt::LeftButton);
    QVERIFY(f->Regions->isVisible());
    photo(f, QStringLiteral("formfiltrecv-regions"));
    cliquerLigne(f->Regions, 11);
    QVERIFY(!f->Regions->isVisible());
    QCOMPARE(f->Departements(), QStringLiteral("91,92,75,77,93,95,78,94"));
    QCOMPARE(f->ChefLieu(), QStringLiteral("Paris"));
    QVERIFY(f->Region().startsWith(QStringLiteral("ILE-DE-FRANCE")));
    photo(f, QStringLiteral("formfiltrecv"));
    cliquer(f->BoutonZel1);
    QCOMPARE(lignes(cv->filtre()), (Nums{martin, martine, dupont, martel}));

    // Typing a postal code empties the region; Enter in the name runs the search.
    QTest::keyClicks(f->champ(QStringLiteral("CP")), QStringLiteral("75"));
    QVERIFY(f->Departements().isEmpty());
    QVERIFY(f->Region().isEmpty());
    cv->setFiltre(Filtre());
    QTest::keyClick(f->champ(QStringLiteral("Nom")), Qt::Key_Return);
    QCOMPARE(lignes(cv->filtre()), (Nums{martin, dupont}));

    // The column list: its arrow toggles it; the second condition's arrow serves Champ
    // while it is empty; a column chosen gives its operator "=".
    QTest::mouseClick(f->ImageListBox[0], Qt::LeftButton);
    QVERIFY(f->ListeChamps->isVisible());
    QTest::mouseClick(f->ImageListBox[0], Qt::LeftButton);
    QVERIFY(!f->ListeChamps->isVisible());
    QTest::mouseClick(f->ImageListBox[2], Qt::LeftButton);
    QCOMPARE(f->cibleListe(), ReglesFiltreCV::Cible::Champ);
    cliquerLigne(f->ListeChamps, int(CriteresRechercheCV::ListeChamps().indexOf(u"Fonction"_qs)));
    QCOMPARE(f->Champ(), QStringLiteral("Fonction"));
    QCOMPARE(f->Condition(), QStringLiteral("="));
    QVERIFY(f->Champ2().isEmpty());
    QTest::mouseClick(f->ImageListBox[2], Qt::LeftButton);
    QCOMPARE(f->cibleListe(), ReglesFiltreCV::Cible::Champ2);
    cliquerLigne(f->ListeChamps, 0);
    QCOMPARE(f->Champ2(), QStringLiteral("Num"));
    QVERIFY(f->CondAvancee[0]->isEnabled());
    f->setChamp(QString());
    f->setCondition(QString());
    f->setChamp2(QString());
    f->setCondition2(QString());
    QVERIFY(!f->CondAvancee[0]->isEnabled());

    // Saved under a name: the offer row, the offer tree rebuilt, the message.
    f->setCompetences(QStringLiteral("commercial terrain"));
    f->ListeSecteurs->item(12)->setSelected(true);
    cliquer(f->BoutonZel3);
    QCOMPARE(m_noms,
             QStringList{QStringLiteral("Nom du filtre|Enregistrer le filtre|commercial terrain")});
    const QVariantMap ao = Sql::ligne(QStringLiteral("SELECT * FROM AO WHERE Fonction = ?"),
                                      {QStringLiteral("Parisiens")});
    QVERIFY(RecherchesEnregistrees::EstRechercheEnregistree(
        ao.value(QStringLiteral("ReferenceAO")).toString()));
    const QString texte = ao.value(QStringLiteral("TexteOriginal")).toString();
    QCOMPARE(texte, QStringLiteral("Competences:commercial terrain\r\nStrict:1\r\n"
                                   "CP:75\r\nListeSecteurs:12 (") +
                        f->ListeSecteurs->item(12)->text() + QStringLiteral(")\r\n"));
    QCOMPARE(m_arbresAO, 1);
    QCOMPARE(messages.dernier(), QStringLiteral("Enregistrement effectué, le filtre est présent "
                                                "dans la liste des postes à pourvoir"));

    // Reset: criteria emptied, the list shows every candidate again.
    cliquer(f->BoutonZel2);
    QVERIFY(f->Nom().isEmpty() && f->CP().isEmpty() && f->Competences().isEmpty());
    QVERIFY(f->ListeSecteurs->selectedItems().isEmpty());
    QVERIFY(cv->filtre().estVide());
    QCOMPARE(cv->ToutAfficher->text(), QStringLiteral("Candidats"));
    QCOMPARE(cv->LPage[1]->text(), QStringLiteral("Page 1"));
    QCOMPARE(cv->etat().CouleurLPage2, qint64(0x404040));
    QCOMPARE(f->ValDepart(), QStringLiteral("-1"));

    // The saved search read back, then run.
    QVERIFY(Ecrans::AppelerEcran(QStringLiteral("FormFiltreCV"), "RestaurerRecherche", {texte}));
    QCOMPARE(f->Competences(), QStringLiteral("commercial terrain"));
    QCOMPARE(f->CP(), QStringLiteral("75"));
    QVERIFY(f->ListeSecteurs->item(12)->isSelected());
    f->setCompetences(QString());
    cliquer(f->BoutonZel1);
    QCOMPARE(lignes(cv->filtre()), Nums{});  // the sector is nobody's

    // Closed: hidden, kept with its criteria; the keywords go to the screen's search box.
    f->setCompetences(QStringLiteral("vendeur"));
    cv->RechercheCV->clear();
    f->close();
    QVERIFY(!f->isVisible());
    QCOMPARE(Ecrans::SiCharge(QStringLiteral("FormFiltreCV")), f);
    QCOMPARE(f->CP(), QStringLiteral("75"));
    QCOMPARE(cv->RechercheCV->text(), QStringLiteral("vendeur"));
  }

  // The start-up's "Résultat non paginé" reaches the window without making it: the window made
  // at its first use takes it, a window already made takes it at once.
  void pageUniqueDuDemarrage_data() {
    QTest::addColumn<bool>("coche");
    QTest::newRow("coché") << true;
    QTest::newRow("décoché") << false;
  }
  void pageUniqueDuDemarrage() {
    QFETCH(bool, coche);
    m_base = std::make_unique<Support::BaseDeTest>(Support::Moteur::SQLite);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    FormFiltreCV::ChoisirPageUnique(coche);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormFiltreCV")));
    auto *f = Ecrans::Ecran<FormFiltreCV>(QStringLiteral("FormFiltreCV"));
    QVERIFY(f);
    QCOMPARE(f->PageUnique(), coche);
    QCOMPARE(f->valeurs().PageUnique, coche);
    FormFiltreCV::ChoisirPageUnique(!coche);
    QCOMPARE(f->PageUnique(), !coche);
    // As a window made without a start-up's choice has it.
    FormFiltreCV::ChoisirPageUnique(false);
  }

  // An administrator restricts Jeanne (VENTES) to her service's candidates while the candidate
  // screen and its search window are open, a search's page shown: at the notice the list, the
  // search run again from its first page (its count with it) and the window's users hold
  // nothing more of Marc (ACHATS), the statuses offered none of his candidates' alone.
  void droitRetire_data() { Support::moteurs_data(); }
  void droitRetire() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    for (const auto &[nom, service] :
         {std::pair{QStringLiteral("Jeanne"), QStringLiteral("VENTES")},
          std::pair{QStringLiteral("Marc"), QStringLiteral("ACHATS")}})
      QVERIFY(Sql::inserer(QStringLiteral("Utilisateurs"),
                           {{QStringLiteral("UserName"), nom.toLower()},
                            {QStringLiteral("ComputerName"), QStringLiteral("poste")},
                            {QStringLiteral("Utilisateur"), nom},
                            {QStringLiteral("Parametres"), QStringLiteral("MonService=") + service +
                                                               QStringLiteral("\r\n")}}) > 0);
    // Every right but the three restrictions (15 to 17): she sees every service's records.
    principale().Droits = QStringLiteral("1;").repeated(15) + QStringLiteral("0;0;0;");
    QVERIFY(Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES")));
    const auto retablir = qScopeGuard([] {
      Parametres::FixerValeur(QStringLiteral("MonService"), QString());
      principale().Droits.clear();
    });
    const auto ajouter = [](const QString &nom, const QString &statut,
                            const QString &proprietaire) {
      return Support::AjouterCandidat({{QStringLiteral("Nom"), nom},
                                       {QStringLiteral("StatutCV"), statut},
                                       {QStringLiteral("Utilisateur"), proprietaire}});
    };
    const qint64 martin =
        ajouter(QStringLiteral("Martin"), QStringLiteral("Actif"), QStringLiteral("Jeanne"));
    const qint64 martel =
        ajouter(QStringLiteral("Martel"), QStringLiteral("Groupe de Marc"), QStringLiteral("Marc"));
    const auto montre = [](FormCV *cv, qint64 n) {
      return cv->arbre().noeud(QLatin1Char('s') + QString::number(n)) != nullptr;
    };
    const auto lignesListe = [](const QListWidget *l) {
      QStringList r;
      for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
      return r;
    };
    auto *cv = Ecrans::Ecran<FormCV>(QStringLiteral("FormCV"));
    QVERIFY(cv);
    cv->resize(1000, 700);
    cv->show();
    QVERIFY(QTest::qWaitForWindowExposed(cv));
    cv->MenuCVFiltrePerso->trigger();
    auto *f = qobject_cast<FormFiltreCV *>(Ecrans::SiCharge(QStringLiteral("FormFiltreCV")));
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QTest::keyClicks(f->champ(QStringLiteral("Nom")), QStringLiteral("Mart"));
    cliquer(f->BoutonZel1);
    QTRY_VERIFY(montre(cv, martel));
    QVERIFY(montre(cv, martin));
    QVERIFY(cv->NbContacts->text().startsWith(QStringLiteral("2 ")));
    QVERIFY(lignesListe(f->ListeUtilisateurs).contains(QStringLiteral("Marc")));

    principale().Droits = QStringLiteral("1;").repeated(18);  // rights 15 to 17
    emit Portail::SuiviDroits::instance().VisibiliteChangee();
    QTRY_VERIFY(!montre(cv, martel));
    QVERIFY(montre(cv, martin));
    QTRY_VERIFY(cv->NbContacts->text().startsWith(QStringLiteral("1 ")));
    QVERIFY(!lignesListe(f->ListeUtilisateurs).contains(QStringLiteral("Marc")));
    QVERIFY(lignesListe(f->ListeUtilisateurs).contains(QStringLiteral("Jeanne")));
    QVERIFY(!ReglesFiltreCV::StatutsDeLaBase().contains(QStringLiteral("Groupe de Marc")));
    QVERIFY(ReglesFiltreCV::StatutsDeLaBase().contains(QStringLiteral("Actif")));
    // Its print and its export read the candidates she may see now.
    const Visibilite::LectureDeTest l;
    QSqlQuery q = Sql::executer(ReglesCV::RequeteImpression(cv->filtre(), Visibilite::Candidats()));
    QStringList imprimes;
    while (q.next()) imprimes << q.value(1).toString();
    QCOMPARE(imprimes, QStringList{QStringLiteral("Martin")});
    photo(cv, QStringLiteral("droit-retire") + suffixe());
  }

  // The fast mode searches names by their beginning: the name's label says so.
  void modeRapide() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::Moteur::SQLite);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    auto *f = Ecrans::Ecran<FormFiltreCV>(QStringLiteral("FormFiltreCV"));
    QCOMPARE(f->LibelleNom->text(), QStringLiteral("Nom et/ou prénom"));
    Ecrans::Decharger(QStringLiteral("FormFiltreCV"));
    QVERIFY(Parametres::FixerValeur(QStringLiteral("ModeRapide"), QStringLiteral("1")));
    f = Ecrans::Ecran<FormFiltreCV>(QStringLiteral("FormFiltreCV"));
    QCOMPARE(f->LibelleNom->text(), QStringLiteral("Nom ou début de nom"));
    QVERIFY(!f->isVisible());  // a reference loads it hidden
  }
};

QTEST_MAIN(TstFormFiltreCV)
#include "tst_formfiltrecv.moc"
