// A user's second day in the real program, on SQLite and on a MariaDB base: on the first day
// (Monday 16 March 2026) a company with its contact, an appointment typed on its card for the
// next morning, two CVs integrated and an offer; the program quit. On the next day the program
// is started again and the user finds what he made: the company in the tree, the appointment
// in the agenda and in the action list, then a quote and its invoice, a letter to the contact,
// a keyword search among the candidates with the CV card opened, and the offer's matching;
// every figure and date read on the way is checked. With TAMSROW_TEST_SHOTS set, the screen is
// saved there at each step.

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "agenda/cadreevt.h"
#include "agenda/calendrier.h"
#include "agenda/formjourcalendrier.h"
#include "agenda/formlisteactions.h"
#include "agenda/formnewcal.h"
#include "candidates/cartecv.h"
#include "candidates/formassistimport.h"
#include "candidates/formcv.h"
#include "candidates/formfiltrecv.h"
#include "candidates/modelelistecv.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "companies/cartesvisite.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/listesocietes.h"
#include "companies/panneaufinance.h"
#include "compose/formenvoicourrier.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "documents/editeurhtml.h"
#include "finance/formdetailfinance.h"
#include "offers/cadreao.h"
#include "offers/formao.h"
#include "programme.h"
#include "shell/fenetreprincipale.h"
#include "shell/formaccueil.h"
#include "shell/minuterie.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/textepage.h"
#include "support/textepdf.h"
#include "ui/controles.h"
#include "ui/formmsgbox.h"
#include "ui/questionenregistrer.h"
#include "web/formnewweb.h"

using Parcours::cliquer;
using Parcours::Programme;
using Parcours::taper;

namespace {

void photo(const QString &nom) {
  Parcours::photoEcran(QStringLiteral("deuxiemejour-") + nom);
}

// The boxes that come while `action` runs: message boxes answered "Ok" (or "Annuler" for the
// texts starting with one of `annuler`), the print preview printed to `pdf` (closed when
// empty); every text kept in order.
QStringList pendant(const std::function<void()> &action, const QString &pdf = QString(),
                    const QStringList &annuler = {}) {
  QStringList textes;
  QTimer regard;
  QObject::connect(&regard, &QTimer::timeout, &regard, [&] {
    if (FormMsgBox *b = FormMsgBox::Instance(); b && b->isVisible() && b->estRempli()) {
      const QString t = b->Message->text();
      if (!textes.isEmpty() && textes.last() == t && !b->BoutonZel1->isVisible()) return;
      textes << t;
      bool non = false;
      for (const QString &a : annuler) non = non || t.startsWith(a);
      BoutonZel *bouton = non ? b->BoutonZel2 : b->BoutonZel1;
      QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->zoneLegende().center());
      return;
    }
    if (QMessageBox *q = QuestionEnregistrer::BoiteOuverte(); q && q->isVisible()) {
      textes << q->text();
      if (auto *b = q->findChild<QPushButton *>(QStringLiteral("Oui")))
        QTest::mouseClick(b, Qt::LeftButton);
      return;
    }
    if (QPrintPreviewDialog *apercu = Parcours::apercuPret()) {
      textes << QStringLiteral("aperçu");
      Parcours::repondreApercu(apercu, pdf);
    }
  });
  regard.start(50);
  action();
  QTest::qWait(200);
  return textes;
}

// A click on the upper part of icon `k` of the main window: its screen in front.
void ouvrirIcone(FenetrePrincipale *f, int k) {
  IconeMenu *icone = f->icone(k);
  QVERIFY(icone);
  const QPoint haut(icone->width() / 2, 6);
  QTest::mouseMove(icone, haut);
  QTest::mouseClick(icone, Qt::LeftButton, {}, haut);
}

// Every text of a tree model, depth first.
QStringList textesArbre(const QAbstractItemModel *m, const QModelIndex &parent = {}) {
  QStringList l;
  for (int r = 0; r < m->rowCount(parent); ++r) {
    const QModelIndex i = m->index(r, 0, parent);
    l << i.data().toString();
    l += textesArbre(m, i);
  }
  return l;
}

}  // namespace

class TstDeuxiemeJour : public QObject {
  Q_OBJECT

 private slots:
  void deuxiemeJour_data() { Support::moteurs_data(); }
  void deuxiemeJour() {
    Support::Environnement env;
    m_env = &env;
    QString erreur;
    const std::unique_ptr<Support::BaseMariaDB> maria = Parcours::BasePartagee(&erreur);
    QVERIFY2(erreur.isEmpty(), qPrintable(erreur));

    premierJour();
    if (QTest::currentTestFailed()) return;

    // The next morning: a new start of the program, as main() starts it.
    Principale::instance().reinitialiser();
    Horloge::fixer(QDateTime(QDate(2026, 3, 17), QTime(9, 0)));
    Fonctionnel::DefinirIdentite(QStringLiteral("paul"), QStringLiteral("poste1"));
    Programme programme;
    QVERIFY(!principale().Terminer);
    QTRY_VERIFY(programme.fenetre->isVisible());
    QCOMPARE(Sql::estMySQL(), Support::moteurCourant() == Support::Moteur::MariaDB);
    FenetrePrincipale *f = programme.fenetre.get();
    photo(QStringLiteral("00-demarrage"));
    accueil(f);
    if (QTest::currentTestFailed()) return;
    retrouverSociete(f);
    if (QTest::currentTestFailed()) return;
    rechercheWeb(f);
    if (QTest::currentTestFailed()) return;
    retrouverAction(f);
    if (QTest::currentTestFailed()) return;
    devisPuisFacture();
    if (QTest::currentTestFailed()) return;
    lettre();
    if (QTest::currentTestFailed()) return;
    chercherCandidat(f);
    if (QTest::currentTestFailed()) return;
    matching();
  }

 private:
  Support::Environnement *m_env = nullptr;
  qint64 m_societe = 0, m_contact = 0, m_evenement = 0, m_offre = 0;
  qint64 m_garnieron = 0, m_berthevin = 0;

  // Monday: the records of the first day, then the program quit by its close button.
  void premierJour() {
    Fonctionnel::DefinirIdentite(QStringLiteral("paul"), QStringLiteral("poste1"));
    Programme programme;
    QVERIFY(!principale().Terminer);
    QTRY_VERIFY(programme.fenetre->isVisible());
    FenetrePrincipale *f = programme.fenetre.get();

    // The company and its contact as the creation window writes them.
    const Fiches::Resultat soc = Fiches::Societes().inserer(
        {{QStringLiteral("RaisonSociale"), QStringLiteral("ATELIERS MORVAN")},
         {QStringLiteral("Adresse1"), QStringLiteral("12 rue des Tanneurs")},
         {QStringLiteral("CP"), QStringLiteral("69007")},
         {QStringLiteral("Ville"), QStringLiteral("LYON")},
         {QStringLiteral("Categorie"), QStringLiteral("Prospects")},
         {QStringLiteral("NomContact"), QStringLiteral("Pierre DURAND")},
         {QStringLiteral("Proprietaire"), QStringLiteral("paul")},
         {QStringLiteral("DateCreation"), Horloge::maintenant()}});
    QVERIFY2(soc.ecrit(), qPrintable(soc.erreur.text()));
    m_societe = soc.num;
    const Fiches::Resultat contact =
        Fiches::Contacts().inserer({{QStringLiteral("NumSoc"), m_societe},
                                    {QStringLiteral("Titre"), QStringLiteral("M.")},
                                    {QStringLiteral("Nom"), QStringLiteral("DURAND")},
                                    {QStringLiteral("Prenom"), QStringLiteral("Pierre")},
                                    {QStringLiteral("Fonction"), QStringLiteral("Gérant")}});
    QVERIFY2(contact.ecrit(), qPrintable(contact.erreur.text()));
    m_contact = contact.num;

    // The appointment typed on the card's quick entry.
    auto *societes = qobject_cast<FormProspect *>(Ecrans::Devant(QStringLiteral("FormProspect")));
    QVERIFY(societes);
    societes->InitListe();
    societes->AfficherItem(m_societe);
    FicheSociete *c = societes->Carte;
    QTRY_VERIFY(c->TexteSaisi->isVisible());
    QTest::mouseClick(c->TexteSaisi, Qt::LeftButton);
    taper(c->TexteSaisi, QStringLiteral("RDV avec M. Durand demain à 10h30"));
    const QStringList vus = pendant([&] { QTest::mouseClick(c->ValiderSaisie, Qt::LeftButton); });
    QVERIFY2(vus.isEmpty(), qPrintable(vus.join(u'|')));
    const QVariantMap evt =
        Sql::ligne(QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ? AND Detail LIKE ?"),
                   {m_societe, QStringLiteral("%RDV avec M. Durand%")});
    QVERIFY2(!evt.isEmpty(), "l'évènement n'est pas enregistré");
    m_evenement = evt.value(QStringLiteral("Num")).toLongLong();
    QCOMPARE(Sql::lireDateHeure(evt.value(QStringLiteral("DateEvenement"))),
             QDateTime(QDate(2026, 3, 17), QTime(10, 30)));

    // Two CVs through the assistant of the recruitment drop-down.
    const QString dossier = m_env->nouveauDossier(QStringLiteral("cv"));
    QStringList fichiers;
    for (const QString &nom : {QStringLiteral("cv05.pdf"), QStringLiteral("cv09.pdf")}) {
      fichiers << dossier + u'/' + nom;
      QVERIFY(QFile::copy(Support::fixture(QStringLiteral("cvintake/") + nom), fichiers.last()));
    }
    FormAssistImport::ChoisirFichiers = [fichiers] { return fichiers; };
    QVERIFY(Ecrans::Devant(QStringLiteral("FormAssistImport")));
    auto *a =
        qobject_cast<FormAssistImport *>(Ecrans::SiCharge(QStringLiteral("FormAssistImport")));
    QVERIFY(a);
    QTRY_VERIFY(a->isVisible());
    QSignalSpy fin(a, &FormAssistImport::runTermine);
    const QStringList integration = pendant([&] {
      cliquer(a->BoutonZel2);
      QVERIFY(fin.count() || fin.wait(120000));
    });
    QVERIFY2(integration.contains(QStringLiteral("Intégration terminée")),
             qPrintable(integration.join(u'|')));
    cliquer(a->BoutonZel1);
    FormAssistImport::ChoisirFichiers = {};
    m_berthevin = Sql::valeur(QStringLiteral("SELECT Num FROM CV WHERE Nom = ?"),
                              {QStringLiteral("BERTHEVIN")})
                      .toLongLong();
    m_garnieron = Sql::valeur(QStringLiteral("SELECT Num FROM CV WHERE Nom = ?"),
                              {QStringLiteral("GARNIERON")})
                      .toLongLong();
    QVERIFY(m_berthevin > 0 && m_garnieron > 0);

    // The offer of the company.
    const Fiches::Resultat ao = Fiches::Offres().inserer(
        {{QStringLiteral("NumSoc"), m_societe},
         {QStringLiteral("ReferenceAO"), QStringLiteral("AO-MORVAN-1")},
         {QStringLiteral("Fonction"), QStringLiteral("Conducteur de travaux H/F")},
         {QStringLiteral("Competences"), QStringLiteral("cahiers des charges")},
         {QStringLiteral("EtatAO"), QStringLiteral("En cours")},
         {QStringLiteral("Utilisateur"), QStringLiteral("paul")},
         {QStringLiteral("DateCreation"), Horloge::maintenant()}});
    QVERIFY2(ao.ecrit(), qPrintable(ao.erreur.text()));
    m_offre = ao.num;

    const QStringList fermeture = pendant([&] { f->close(); });
    QTRY_VERIFY(principale().Terminer);
    QVERIFY(!f->isVisible());
    QVERIFY2(fermeture.isEmpty(), qPrintable(fermeture.join(u'|')));
    // Ticks of the program come first, as they may while a test goes on: its exit is then
    // called outside any application loop, and the end must still leave the later event loops
    // of this process (the print page's, the signal waits) working. The normal exit code.
    QTest::qWait(f->Timer1->interval() * 2);
    QCOMPARE(programme.finir(), 0);
  }

  // The welcome window over the candidate screen counts today's action and yesterday's CVs;
  // "Fermer" leaves the candidate screen in front, the one its icon marks, whose offer pane
  // counts the offer.
  void accueil(FenetrePrincipale *f) {
    auto *a = qobject_cast<FormAccueil *>(Ecrans::SiCharge(QStringLiteral("FormAccueil")));
    QVERIFY(a);
    QTRY_VERIFY(a->isVisible());
    QCOMPARE(a->Label6->text(), QStringLiteral("Vous avez 1 action programmée pour aujourd'hui"));
    QCOMPARE(a->Label2->text(), QStringLiteral("2 nouvelles candidatures reçues/intégrées "
                                               "durant les 5 derniers jours."));
    QCOMPARE(principale().EcranEnCours, QStringLiteral("5"));
    cliquer(a->Fermer);
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormAccueil")));
    auto *zone = f->findChild<QMdiArea *>();
    QVERIFY(zone);
    QTRY_VERIFY(zone->activeSubWindow());
    QCOMPARE(zone->activeSubWindow()->widget()->objectName(), QStringLiteral("FormCV"));
    QCOMPARE(principale().EcranEnCours, QStringLiteral("5"));
    auto *offres = Ecrans::SiCharge(QStringLiteral("FormCV"))->findChild<CadreAO *>();
    QVERIFY(offres);
    QCOMPARE(offres->NbAO->text(), QStringLiteral("1 poste"));
    photo(QStringLiteral("00-accueil-ferme"));
  }

  // The company screen from its icon: the company of yesterday in the tree, counted once,
  // opened by a click; its card shows what was typed.
  void retrouverSociete(FenetrePrincipale *f) {
    ouvrirIcone(f, 0);
    auto *societes = qobject_cast<FormProspect *>(Ecrans::SiCharge(QStringLiteral("FormProspect")));
    QVERIFY(societes);
    QTRY_VERIFY(societes->isVisible());
    QTRY_VERIFY(societes->liste->Noeud(QStringLiteral("s%1").arg(m_societe)));
    // One company of the user's own (a candidate's private record is no company): counted
    // once, in the singular.
    QTRY_COMPARE(societes->NbContacts->text().trimmed(), QStringLiteral("1 occurrence"));
    societes->AfficherItem(m_societe);
    QTRY_COMPARE(societes->Num(), m_societe);
    QCOMPARE(societes->Carte->Champ(QStringLiteral("RaisonSociale"))->text(),
             QStringLiteral("ATELIERS MORVAN"));
    QCOMPARE(societes->Carte->Champ(QStringLiteral("Ville"))->text(), QStringLiteral("LYON"));
    photo(QStringLiteral("01-societe"));
  }

  // The web search from its icon, the first screen with a page: the company of the card is the
  // one searched, and the page says what to do without a home page.
  void rechercheWeb(FenetrePrincipale *f) {
    ouvrirIcone(f, 3);
    auto *web = qobject_cast<FormNewWeb *>(Ecrans::SiCharge(QStringLiteral("FormNewWeb")));
    QVERIFY(web);
    QTRY_VERIFY(web->isVisible());
    QCOMPARE(web->RaisonSociale->text(), QStringLiteral("ATELIERS MORVAN"));
    const QString texte = Support::attendreTextePage(
        web->WebBrowser1, QStringLiteral("Aucune page d'accueil"), 60000);
    QVERIFY2(texte.contains(QStringLiteral("Aucune page d'accueil")), qPrintable(texte));
    photo(QStringLiteral("01b-recherche-web"));
  }

  // The agenda from its icon: Tuesday's appointment in the week and in the month; the action
  // list of the day holds it.
  void retrouverAction(FenetrePrincipale *f) {
    ouvrirIcone(f, 1);
    auto *agenda = qobject_cast<FormNewCal *>(Ecrans::SiCharge(QStringLiteral("FormNewCal")));
    QVERIFY(agenda);
    QTRY_VERIFY(agenda->isVisible());
    const auto boite = [&]() -> CadreEvt * {
      for (CadreEvt *c : agenda->calendrier()->cadres())
        if (c->Data() == m_evenement && c->isVisibleTo(agenda)) return c;
      return nullptr;
    };
    QTRY_VERIFY(boite());
    QVERIFY2(boite()->Text().contains(QStringLiteral("RDV avec M. Durand")),
             qPrintable(boite()->Text()));
    photo(QStringLiteral("02-agenda-semaine"));
    agenda->Image_Click(1);
    QTRY_VERIFY(boite());
    photo(QStringLiteral("02-agenda-mois"));
    agenda->Image_Click(0);

    auto *liste =
        qobject_cast<FormListeActions *>(Ecrans::Devant(QStringLiteral("FormListeActions")));
    QVERIFY(liste);
    QTRY_VERIFY(liste->isVisible());
    liste->ActualiserTout();
    QCOMPARE(liste->DateEnCoursLongue->text(), QStringLiteral("Le mardi 17 mars 2026"));
    QTRY_COMPARE(liste->ActionsRestantes->text(), QStringLiteral("1 / 1 action(s) restante(s)"));
    int trouvee = -1;
    QTRY_VERIFY([&] {
      for (int i = 0; i < ListeActions::NbCartes; ++i)
        if (liste->ActionC[size_t(i)]->isVisible() &&
            liste->cartes().emplacement(i).carte.NumEvt == QString::number(m_evenement))
          trouvee = i;
      return trouvee >= 0;
    }());
    // The card says when the action was typed and what.
    QCOMPARE(liste->TexteAction[size_t(trouvee)]->text(),
             QStringLiteral("Le 16/03/2026 vous avez écrit \nRDV avec M. Durand demain à 10h30"));
    QVERIFY(liste->TitreAction[size_t(trouvee)]->text().startsWith(QStringLiteral("ATELIERS")));
    photo(QStringLiteral("03-liste-actions"));

    // The day's detail lists the appointment under a French caption.
    auto *jour =
        qobject_cast<FormJourCalendrier *>(Ecrans::Devant(QStringLiteral("FormJourCalendrier")));
    QVERIFY(jour);
    jour->setProperty("Dt", QStringLiteral("17/03/2026"));
    QTRY_VERIFY(jour->isVisible());
    QCOMPARE(jour->DateJour->text(), QStringLiteral("mardi 17 mars 2026"));
    QVERIFY2(jour->Legende->text().endsWith(QStringLiteral("Objet")),
             qPrintable(jour->Legende->text()));
    QVERIFY(jour->NbLignes() >= 1);
    QCOMPARE(jour->ligne(0).at(2), QStringLiteral("ATELIERS MORVAN"));
    photo(QStringLiteral("03-detail-journee"));
    jour->Fermer_Click();
  }

  // A quote typed on the company's finance panel, then its invoice made from it.
  void devisPuisFacture() {
    auto *societes = qobject_cast<FormProspect *>(Ecrans::Devant(QStringLiteral("FormProspect")));
    QVERIFY(societes);
    societes->AfficherItem(m_societe);
    FormDetailFinance *w = nullptr;
    Parcours::saisirElementFinancier(societes, QStringLiteral("Devis"),
                                     QStringLiteral("Recrutement conducteur de travaux"),
                                     QStringLiteral("2"), QStringLiteral("1999.5"), &w);
    if (QTest::currentTestFailed()) return;
    QTRY_COMPARE(w->Champ(QStringLiteral("TotalHT"))->text(), QStringLiteral("3 999,00"));
    QCOMPARE(w->Champ(QStringLiteral("TotalTVA"))->text(), QStringLiteral("799,80"));
    QCOMPARE(w->Champ(QStringLiteral("TotalTTC"))->text(), QStringLiteral("4 798,80"));
    QCOMPARE(w->Champ(QStringLiteral("DateCreation"))->text(), QStringLiteral("17/03/2026"));
    photo(QStringLiteral("04-devis"));
    QStringList vus = pendant([&] { cliquer(w->Valider); });
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormDetailFinance")));
    QVERIFY2(vus.isEmpty(), qPrintable(vus.join(u'|')));
    const QVariantMap q =
        Sql::ligne(QStringLiteral("SELECT * FROM Finance WHERE NumSoc = ?"), {m_societe});
    QCOMPARE(q.value(QStringLiteral("TypeDocument")).toString(), QStringLiteral("Devis"));
    QCOMPARE(q.value(QStringLiteral("TotalTTC")).toDouble(), 4798.8);
    const qint64 numDevis = q.value(QStringLiteral("Num")).toLongLong();

    // The finance list of the card: the quote's day and its amount before tax, in French.
    QTRY_COMPARE(societes->Finance->ListeFinance->count(), 1);
    QVERIFY(societes->Finance->Label5_24->text().contains(QStringLiteral("Total HT")));
    // Where the card is wide enough for its header, the lines carry the TTC too.
    const bool large = societes->Finance->Label5_24->text().contains(QStringLiteral("TTC"));
    const QString ttc = large ? QStringLiteral(" 4 798,80") : QString();
    const QString ligneDevis = societes->Finance->ListeFinance->item(0)->text().simplified();
    QCOMPARE(ligneDevis, QStringLiteral("17/03/2026 Devis 3 999,00") + ttc);
    photo(QStringLiteral("04-devis-liste"));

    // The quote opened from the list, its invoice made from the window's menu.
    QListWidget *l = societes->Finance->ListeFinance;
    const QPoint ligne = l->visualItemRect(l->item(0)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, ligne);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, ligne);
    w = qobject_cast<FormDetailFinance *>(Ecrans::SiCharge(QStringLiteral("FormDetailFinance")));
    QVERIFY(w);
    QTRY_VERIFY(w->isVisible());
    QCOMPARE(w->Champ(QStringLiteral("Num"))->text(), QString::number(numDevis));
    QCOMPARE(w->Champ(QStringLiteral("TotalTTC"))->text(), QStringLiteral("4 798,80"));
    w->PreparerMenu();
    QVERIFY(w->MenuCreerFacture->isEnabled());
    vus = pendant([&] { w->MenuCreerFacture->trigger(); });
    QVERIFY2(vus.isEmpty(), qPrintable(vus.join(u'|')));
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormDetailFinance")));
    const QVariantMap fac =
        Sql::ligne(QStringLiteral("SELECT * FROM Finance WHERE NumSoc = ? AND TypeDocument = ?"),
                   {m_societe, QStringLiteral("Facture")});
    QVERIFY(!fac.isEmpty());
    QCOMPARE(fac.value(QStringLiteral("TotalTTC")).toDouble(), 4798.8);
    QCOMPARE(fac.value(QStringLiteral("Numero")).toInt(), 1);
    QCOMPARE(Sql::lireDate(fac.value(QStringLiteral("DateCreation"))), QDate(2026, 3, 17));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Etat FROM Finance WHERE Num = ?"), {numDevis})
                 .toString(),
             QStringLiteral("Accepté"));
    QTRY_COMPARE(societes->Finance->ListeFinance->count(), 2);
    // The quote is now accepted; the invoice carries the same amount before tax, unpaid.
    QCOMPARE(societes->Finance->ListeFinance->item(0)->text().simplified(),
             QStringLiteral("17/03/2026 Devis 3 999,00") + ttc + QStringLiteral(" Accepté"));
    QCOMPARE(societes->Finance->ListeFinance->item(1)->text().simplified(),
             QStringLiteral("17/03/2026 Facture 3 999,00") + ttc + QStringLiteral(" Non réglé"));
    photo(QStringLiteral("05-facture-liste"));
  }

  // "Contacter par courrier postal" with M. Durand chosen on the card: the shipped letter
  // addressed to him, printed to a PDF.
  void lettre() {
    auto *societes = qobject_cast<FormProspect *>(Ecrans::Devant(QStringLiteral("FormProspect")));
    QVERIFY(societes);
    societes->AfficherItem(m_societe);
    societes->Carte->FinirAnimation();
    QTRY_VERIFY(!societes->Carte->NomVcard.isEmpty() &&
                societes->Carte->NomVcard.at(0)->isVisible());
    QTest::mousePress(societes->Carte->NomVcard.at(0), Qt::LeftButton);
    QTest::mouseRelease(societes->Carte->NomVcard.at(0), Qt::LeftButton);
    QCOMPARE(societes->Carte->Cartes->NumContact, QString::number(m_contact));
    // The contact card opens once the click is over; the user then clicks the company screen's
    // menu, which brings the main window (and the floating windows after it) to the front.
    QTRY_VERIFY(Systeme::FeuilleVisible(QStringLiteral("FormContact")));
    FenetrePrincipale::Instance()->activateWindow();
    societes->MenuContactCourrier_Click();
    auto *l =
        qobject_cast<FormEnvoiCourrier *>(Ecrans::SiCharge(QStringLiteral("FormEnvoiCourrier")));
    QVERIFY(l);
    QString texte;
    Parcours::choisirModeleCourrier(l, QStringLiteral("Lettre - Présentation de nos services"),
                                    &texte);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(texte.contains(QStringLiteral("ATELIERS MORVAN")) &&
                 texte.contains(QStringLiteral("Pierre DURAND")) &&
                 texte.contains(QStringLiteral("Monsieur,")) &&
                 texte.contains(QStringLiteral("17 mars 2026")) && !texte.contains(u'#'),
             qPrintable(texte));
    photo(QStringLiteral("06-lettre"));
    // The letter, opened after the contact card, stays above it when the main window comes
    // back to the front.
    const QStringList pile = Parcours::fenetresEmpilees();
    QVERIFY2(pile.contains(QStringLiteral("FormContact")) &&
                 pile.indexOf(QStringLiteral("FormEnvoiCourrier")) >
                     pile.indexOf(QStringLiteral("FormContact")),
             qPrintable(pile.join(QStringLiteral(", "))));
    const QString pdf = m_env->dossierTemp() + QStringLiteral("/lettre.pdf");
    // The page is read and printed after the click returns: answered until the window is done.
    const QStringList vus = pendant(
        [&] {
          l->Imprimer_Click();
          QTRY_VERIFY_WITH_TIMEOUT(!l->occupe(), 60000);
        },
        pdf);
    QCOMPARE(vus, QStringList{QStringLiteral("aperçu")});
    const QString imprime = Support::textePdf(pdf);
    QVERIFY2(imprime.contains(QStringLiteral("Pierre DURAND")), qPrintable(imprime));
    l->close();
  }

  // The candidate screen from its icon, the search window from its menu: two keywords find
  // the one CV that holds both; a click on it opens its card.
  void chercherCandidat(FenetrePrincipale *f) {
    ouvrirIcone(f, 5);
    auto *cv = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
    QVERIFY(cv);
    QTRY_VERIFY(cv->isVisible());
    QTRY_VERIFY(cv->ListeCV->isVisible());
    QCOMPARE(cv->NbContacts->text(), QStringLiteral("2 CV"));
    cv->MenuCVFiltrePerso->trigger();
    auto *r = qobject_cast<FormFiltreCV *>(Ecrans::SiCharge(QStringLiteral("FormFiltreCV")));
    QVERIFY(r);
    QTRY_VERIFY(r->isVisible());
    QLineEdit *mots = r->champ(QStringLiteral("Competences"));
    QVERIFY(mots);
    QTest::mouseClick(mots, Qt::LeftButton);
    taper(mots, QStringLiteral("conducteur travaux"));
    photo(QStringLiteral("07-recherche"));
    cliquer(r->BoutonZel1);
    const QAbstractItemModel *m = cv->ListeCV->model();
    QTRY_VERIFY(textesArbre(m).join(u'|').contains(QStringLiteral("GARNIERON")));
    QCOMPARE(cv->NbContacts->text(), QStringLiteral("1 CV env."));
    QVERIFY(!textesArbre(m).join(u'|').contains(QStringLiteral("BERTHEVIN")));
    r->hide();
    cv->AfficherItem(m_garnieron);
    auto *carte = cv->findChild<CarteCV *>();
    QVERIFY(carte);
    QTRY_COMPARE(carte->property("Num").toLongLong(), m_garnieron);
    QCOMPARE(carte->Champ(QStringLiteral("Nom")), QStringLiteral("GARNIERON"));
    QCOMPARE(carte->Champ(QStringLiteral("Prenom")), QStringLiteral("Léa"));
    photo(QStringLiteral("08-carte-cv"));
  }

  // The offer's card, "Rechercher": the search of its words finds the one candidate.
  void matching() {
    auto *carte = qobject_cast<FormAO *>(Ecrans::Devant(QStringLiteral("FormAO")));
    QVERIFY(carte);
    carte->AfficherAO(int(m_offre));
    QTRY_VERIFY(carte->isVisible());
    cliquer(carte->RechercheCV);
    auto *r = qobject_cast<FormFiltreCV *>(Ecrans::SiCharge(QStringLiteral("FormFiltreCV")));
    QVERIFY(r);
    // The words of the offer the index holds: no "H/F".
    QVERIFY2(r->Competences().startsWith(QStringLiteral("Conducteur de travaux")) &&
                 !r->Competences().contains(QStringLiteral("H/F")),
             qPrintable(r->Competences()));
    auto *cv = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
    QVERIFY(cv);
    const QAbstractItemModel *m = cv->ListeCV->model();
    QTRY_VERIFY(textesArbre(m).join(u'|').contains(QStringLiteral("GARNIERON")));
    QVERIFY(!textesArbre(m).join(u'|').contains(QStringLiteral("BERTHEVIN")));
    photo(QStringLiteral("09-matching"));
  }
};

QTEST_MAIN(TstDeuxiemeJour)
#include "tst_deuxiemejour.moc"
