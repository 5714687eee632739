// The browsing window driven on a seeded base against the local web server: the home page
// asked with its request header, a company link filled and followed, the address bar, a
// directory form submitted, the identities found (once each), their review in the import
// assistant, "Sélectionner toutes les identités" and "Intégrer les identités
// sélectionnées" (right 0) writing the companies, on both engines.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "support/serveurs.h"
#include "ui/controles.h"
#include "ui/pageweb.h"
#include "web/formnewweb.h"
#include "web/navwebregles.h"

namespace {

// The company screen as the browser sees it: the company shown and its list's rebuilds.
class SocietesFactices : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qint64 Num MEMBER Num)
  Q_PROPERTY(QString RaisonSociale MEMBER RaisonSociale)
 public:
  qint64 Num = 0;
  QString RaisonSociale;
  int listes = 0;
  Q_INVOKABLE void InitListe() { ++listes; }
};

const QByteArray PageAnnuaire =
    "<html><body><h1>Annuaire</h1><p>Résultats 1 Boulangerie Martin<br>12, rue des Lilas<br>"
    "75009 Paris<br>01 42 00 00 00</p><p>Annonce 2 Pâtisserie Dupont<br>3 rue Neuve<br>"
    "75010 Paris<br>06 12 34 56 78</p></body></html>";
const QByteArray PageResultats =
    "<html><body><p>Plomberie Roux</p><p>8 rue Haute</p><p>31000 Toulouse</p>"
    "<p>05 61 00 00 00</p></body></html>";
const QByteArray PageFormulaire =
    "<html><body><form action='resultats' method='get'><input name='q' value='plombier' "
    "autofocus><input type='submit' value='Chercher'></form></body></html>";

void cliquerBouton(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

bool attendrePage(FormNewWeb *f, const std::function<void()> &action) {
  QSignalSpy analyse(f, &FormNewWeb::PageAnalysee);
  action();
  return analyse.wait(30000);
}

void cliquerItem(QListWidget *l, int ligne, bool double_ = false) {
  const QPoint p = l->visualItemRect(l->item(ligne)).center() + QPoint(40, 0);
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
  // A double click follows a press on the same item.
  if (double_) QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, p);
}

}  // namespace

class TstFormNewWeb : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;

 private slots:
  void cleanup() {
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
  }

  // The window never stays blank: without the network (here a server that does not answer)
  // it says the page could not be loaded, the address kept in the bar; without a home page it
  // says where to type one.
  void pagesDeSecours_data() {
    QTest::addColumn<bool>("accueil");
    QTest::addColumn<QStringList>("textes");
    QTest::newRow("serveur muet") << true
                                  << QStringList{
                                         QStringLiteral("Page inaccessible"),
                                         QStringLiteral("n'a pas pu être chargée"),
                                         QStringLiteral("Vérifiez la connexion à Internet")};
    QTest::newRow("sans page d'accueil")
        << false
        << QStringList{QStringLiteral("Aucune page d'accueil"),
                       QStringLiteral("Saisissez une adresse Internet")};
  }
  void pagesDeSecours() {
    QFETCH(bool, accueil);
    QFETCH(QStringList, textes);
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::Moteur::SQLite);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    QString adresse;
    if (accueil) {
      QTcpServer ferme;
      QVERIFY(ferme.listen(QHostAddress::LocalHost, 0));
      adresse = QStringLiteral("http://127.0.0.1:%1/accueil").arg(ferme.serverPort());
    }
    Parametres::FixerValeur(QStringLiteral("AccueilWeb"), adresse);
    Ecrans::Enregistrer(QStringLiteral("FormProspect"), [] { return new SocietesFactices; });
    Ecrans::Enregistrer(QStringLiteral("FormAssistImportSoc"), [] { return new QWidget; });
    Ecrans::Obtenir(QStringLiteral("FormProspect"));
    NavWeb::EnregistrerEcran();
    auto *f = qobject_cast<FormNewWeb *>(Ecrans::Devant(QStringLiteral("FormNewWeb")));
    QVERIFY(f);
    // The page's answers may come after this test: they go to a text that outlives it.
    const auto texte = std::make_shared<QString>();
    QTRY_VERIFY_WITH_TIMEOUT((f->WebBrowser1->LireTexte([texte](const QString &t) { *texte = t; }),
                              texte->contains(textes.first())),
                             30000);
    for (const QString &t : textes) QVERIFY2(texte->contains(t), qPrintable(*texte));
    if (accueil) QVERIFY(texte->contains(adresse));
    QCOMPARE(f->AdresseURL->text(), adresse);
  }

  void navigation_data() { Support::moteurs_data(); }
  void navigation() {
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    Support::ServeurWeb web;
    QVERIFY2(web.disponible(), web.erreur());
    QVERIFY(web.repondrePage(QStringLiteral("/accueil"), "<html><body>Accueil</body></html>"));
    QVERIFY(web.repondrePage(QStringLiteral("/recherche*"), PageAnnuaire));
    QVERIFY(web.repondrePage(QStringLiteral("/formulaire"), PageFormulaire));
    QVERIFY(web.repondrePage(QStringLiteral("/resultats*"), PageResultats));
    principale().Utilisateur = QStringLiteral("Paul");
    principale().Droits.clear();
    Parametres::FixerValeur(QStringLiteral("AccueilWeb"), web.url(QStringLiteral("/accueil")));

    const qint64 societe =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("Dupont Frères")},
                      {QStringLiteral("CP"), QStringLiteral("75009")},
                      {QStringLiteral("NomContact"), QStringLiteral("Jean Martin")}});
    Sql::inserer(
        QStringLiteral("Liens"),
        {{QStringLiteral("TitreLien"), QStringLiteral("Annuaire des entreprises")},
         {QStringLiteral("Lien"), web.url(QStringLiteral("/recherche?q=#raisonsociale#+#cp#"))}});
    Sql::inserer(QStringLiteral("Liens"),
                 {{QStringLiteral("TitreLien"), QStringLiteral("Plan")},
                  {QStringLiteral("Lien"), web.url(QStringLiteral("/plan/#ville#"))}});
    Sql::inserer(QStringLiteral("Liens"),
                 {{QStringLiteral("TitreLien"), QStringLiteral("Réseau")},
                  {QStringLiteral("Lien"), web.url(QStringLiteral("/recherche?nom=#nom#"))}});

    SocietesFactices *societes = nullptr;
    Ecrans::Enregistrer(QStringLiteral("FormProspect"), [&societes] {
      societes = new SocietesFactices;
      return societes;
    });
    Ecrans::Enregistrer(QStringLiteral("FormAssistImportSoc"), [] { return new QWidget; });
    Ecrans::Obtenir(QStringLiteral("FormProspect"));
    societes->Num = societe;
    societes->RaisonSociale = QStringLiteral("Dupont Frères");
    NavWeb::EnregistrerEcran();

    // The home page, asked with the request header.
    auto *f = qobject_cast<FormNewWeb *>(Ecrans::Obtenir(QStringLiteral("FormNewWeb")));
    QVERIFY(f);
    QVERIFY(attendrePage(f, [&] { Ecrans::Devant(QStringLiteral("FormNewWeb")); }));
    QTRY_VERIFY_WITH_TIMEOUT(!web.requetes().isEmpty(), 10000);
    QCOMPARE(web.requetes().first().chemin, QStringLiteral("/accueil"));
    QVERIFY(web.requetes().first().entete("User-Agent").contains("MSIE 8.0"));
    QCOMPARE(f->RaisonSociale->text(), QStringLiteral("Dupont Frères"));
    QCOMPARE(f->ListeLiens->count(), 1);  // "Plan" needs a town
    QCOMPARE(f->ListeLiens->item(0)->text(), QStringLiteral("Annuaire des entreprises"));
    QCOMPARE(f->ListeLiens2->count(), 1);

    // A company link: filled, followed without the header, its listings found.
    QVERIFY(attendrePage(f, [&] { cliquerItem(f->ListeLiens, 0); }));
    const QString recherche = web.url(QStringLiteral("/recherche?q=dupont+freres+75009"));
    QCOMPARE(f->AdresseURL->text(), recherche);
    QCOMPARE(web.requetes().last().chemin, QStringLiteral("/recherche?q=dupont+freres+75009"));
    QVERIFY(!web.requetes().last().entete("User-Agent").contains("MSIE"));
    QCOMPARE(f->Identites(),
             (QStringList{QStringLiteral("Boulangerie Martin;;;;12 rue des Lilas;75009;Paris;01 42 "
                                         "00 00 00;;;;;"),
                          QStringLiteral("Pâtisserie Dupont;;;;3 rue Neuve;75010;Paris;;;06 12 34 "
                                         "56 78;;;")}));

    // The same page through the address bar: nothing new.
    QVERIFY(attendrePage(f, [&] {
      f->AdresseURL->setText(recherche);
      QTest::keyClick(f->AdresseURL, Qt::Key_Return);
    }));
    QCOMPARE(f->List3->count(), 2);

    // A directory's form is sent (and never reported).
    // Another screen's address: the waiting page first (no script), then the address, asked
    // with the request header.
    QStringList vues;  // scheme and text of each page shown
    const auto lien = connect(f->WebBrowser1, &PageWeb::Charge, f, [&] {
      const QString schema = f->WebBrowser1->Adresse().scheme();
      f->WebBrowser1->LireTexte(
          [&vues, schema](const QString &t) { vues << schema + QLatin1Char(' ') + t.trimmed(); });
    });
    const qsizetype avant = web.requetes().size();
    QVERIFY(attendrePage(f, [&] { QVERIFY(f->Naviguer(web.url(QStringLiteral("/formulaire")))); }));
    disconnect(lien);
    QTRY_COMPARE(vues.size(), 2);
    QCOMPARE(vues.first(), QStringLiteral("data chargement en cours..."));
    QVERIFY(vues.last().startsWith(QStringLiteral("http ")));
    QCOMPARE(web.requetes().size(), avant + 1);
    QCOMPARE(web.requetes().last().chemin, QStringLiteral("/formulaire"));
    QVERIFY(web.requetes().last().entete("User-Agent").contains("MSIE 8.0"));
    // The new page takes keys only once it is painted: Return until the form is sent.
    {
      f->WebBrowser1->vue()->setFocus();
      QSignalSpy analyse(f, &FormNewWeb::PageAnalysee);
      const auto envoye = [&] {
        return web.requetes().last().chemin.startsWith(QStringLiteral("/resultats"));
      };
      for (int essai = 0; essai < 60 && !envoye(); ++essai) {
        QWidget *cible = f->WebBrowser1->vue()->focusProxy();
        QTest::keyClick(cible ? cible : f->WebBrowser1->vue(), Qt::Key_Return);
        QTest::qWait(250);
      }
      QVERIFY(envoye());
      QVERIFY(analyse.count() > 0 || analyse.wait(30000));
    }
    QCOMPARE(web.requetes().last().chemin, QStringLiteral("/resultats?q=plombier"));
    QCOMPARE(f->List3->count(), 3);
    QCOMPARE(f->AdresseURL->text(), web.url(QStringLiteral("/resultats?q=plombier")));
    // Back to the form and forward again, once no load is under way (on a loaded machine a
    // second "Entrée" of the loop above may have sent the form again).
    QTRY_VERIFY_WITH_TIMEOUT(!f->WebBrowser1->enChargement(), 30000);
    QVERIFY(attendrePage(f, [&] { cliquerBouton(f->Precedent); }));
    QCOMPARE(f->AdresseURL->text(), web.url(QStringLiteral("/formulaire")));
    QVERIFY(attendrePage(f, [&] { cliquerBouton(f->Suivant); }));
    QCOMPARE(f->AdresseURL->text(), web.url(QStringLiteral("/resultats?q=plombier")));
    QCOMPARE(f->List3->count(), 3);
    // No address other than http(s) is shown.
    QVERIFY(!f->Naviguer(QStringLiteral("file:///etc/passwd")));

    // The review of a line in the import assistant ticks it.
    cliquerItem(f->List3, 1, true);
    QCOMPARE(f->List3->item(1)->checkState(), Qt::Checked);
    QWidget *assistant = Ecrans::SiCharge(QStringLiteral("FormAssistImportSoc"));
    QVERIFY(assistant);
    QCOMPARE(assistant->property("RaisonSociale").toString(), QStringLiteral("Pâtisserie Dupont"));
    QCOMPARE(assistant->property("CP").toString(), QStringLiteral("75010"));
    QCOMPARE(assistant->property("Categorie").toString(), QStringLiteral("CAPTURE SUR INTERNET"));
    QCOMPARE(assistant->property("GaucheSaisieManuelle").toInt(), 560);
    Support::photo(f, QStringLiteral("navweb") + Support::suffixe());

    // Capture: refused without right 0, then all but the second line.
    Systeme::RepondeurEnregistreur messages;
    principale().Droits = QStringLiteral("0;1;1;1");
    QTest::mouseClick(f->SelectionnerTout, Qt::LeftButton);
    for (int i = 0; i < 3; ++i) QCOMPARE(f->List3->item(i)->checkState(), Qt::Checked);
    f->List3->item(1)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(f->IntegrerTout, Qt::LeftButton);
    QCOMPARE(messages.dernier(),
             QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action"));
    QCOMPARE(f->List3->count(), 3);
    principale().Droits = QStringLiteral("1;1;1;1");
    QTest::mouseClick(f->IntegrerTout, Qt::LeftButton);
    QCOMPARE(f->List3->count(), 0);
    QCOMPARE(societes->listes, 1);
    QStringList noms;
    for (const QVariantMap &r :
         Sql::lignes(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Categorie = 'CAPTURE "
                                    "SUR INTERNET' ORDER BY Num")))
      noms << r.value(QStringLiteral("RaisonSociale")).toString();
    QCOMPARE(noms,
             (QStringList{QStringLiteral("BOULANGERIE MARTIN"), QStringLiteral("PLOMBERIE ROUX")}));
    QCOMPARE(f->RaisonSociale->text(), QStringLiteral("PLOMBERIE ROUX"));

    // An empty list.
    QTest::mouseClick(f->IntegrerTout, Qt::LeftButton);
    QCOMPARE(messages.dernier(), QStringLiteral("Pas de contact identifié."));
  }
};

QTEST_MAIN(TstFormNewWeb)
#include "tst_formnewweb.moc"
