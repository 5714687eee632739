// The company tree of a firm's base (the seeded big base, thousands of companies) in the real
// program, started as main() starts it with the start-up bindings: a company created with
// the company assistant shows in the tree at once, in its place, though a list that large is
// not rebuilt; a rename on the card moves its node at once, in the categories and in the
// companies modes. Each time the tree is the one the refresh button gives.
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/instances.h"
#include "common/operation.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "imports/formassistimportsoc.h"
#include "programme.h"
#include "shell/accueil.h"
#include "shell/demarrage.h"
#include "shell/fenetreprincipale.h"
#include "shell/liaisons.h"
#include "shell/menusicones.h"
#include "shell/minuterie.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/data/vidagearbre.h"
#include "support/environnement.h"
#include "support/grandebase.h"
#include "ui/controles.h"
#include "ui/formmsgbox.h"

using Parcours::cliquer;
using Parcours::Programme;
using Parcours::Repondeur;
using Parcours::taper;

using VidageArbre::difference;
using VidageArbre::vidage;

namespace {

// About 1,500 companies: a list of more than 1,000 entries, which a creation does not rebuild.
constexpr double kEchelle = 0.03;

}  // namespace

class TstGrandeListe : public QObject {
  Q_OBJECT

 private slots:
  void creationEtRenommage_data() { Support::moteurs_data(); }
  void creationEtRenommage() {
    Support::Environnement env;
    Fonctionnel::DefinirIdentite(QStringLiteral("jdurand"), QStringLiteral("poste1"));
    GrandeBase::Options o;
    o.echelle = kEchelle;
    QString erreur;
    std::unique_ptr<Support::BaseMariaDB> maria;
    if (Support::moteurCourant() == Support::Moteur::MariaDB) {
      // The shared base: the seeded rows on the private server, named in the connection file.
      maria = std::make_unique<Support::BaseMariaDB>();
      QVERIFY2(maria->ouverte(), maria->erreur());
      QVERIFY(Schema::creerTables(maria->connexion()));
      QVERIFY2(GrandeBase::Ecrire(maria->connexion(), o, &erreur), qPrintable(erreur));
      QVERIFY(Parcours::NommerBasePartagee(*maria));
    }
    // The local base the first start would make, seeded.
    QVERIFY2(GrandeBase::Installer(o, Plateforme::DossierTamsrowV5(), &erreur), qPrintable(erreur));

    Repondeur repondeur;
    Programme programme;
    QVERIFY(!principale().Terminer);
    QTRY_VERIFY(programme.fenetre->isVisible());
    QCOMPARE(Sql::estMySQL(), Support::moteurCourant() == Support::Moteur::MariaDB);
    FenetrePrincipale *f = programme.fenetre.get();
    auto *societes = qobject_cast<FormProspect *>(Ecrans::Devant(QStringLiteral("FormProspect")));
    QVERIFY(societes);
    QTRY_VERIFY(!societes->liste->EnConstruction());
    const int occurrences = societes->NbContacts->text().trimmed().section(u' ', 0, 0).toInt();
    QVERIFY2(occurrences >= 1000, qPrintable(societes->NbContacts->text()));
    const QStringList avant = vidage(societes->liste);

    // "Créer une société" in the companies' drop-down: the boxes typed, "Suivant".
    IconeMenu *icone = f->icone(0);
    QVERIFY(icone);
    const QPoint bas(icone->width() / 2, icone->height() - 4);
    QTest::mouseMove(icone, bas);
    QTest::mouseClick(icone, Qt::LeftButton, {}, bas);
    auto *menu = qobject_cast<FormPopMenu *>(Ecrans::SiCharge(QStringLiteral("FormPopMenu")));
    QVERIFY(menu && menu->isVisible());
    QTest::mouseClick(menu->Menu(1), Qt::LeftButton);
    auto *a = qobject_cast<FormAssistImportSoc *>(
        Ecrans::SiCharge(QStringLiteral("FormAssistImportSoc")));
    QVERIFY(a);
    QTRY_VERIFY(a->isVisible());
    a->setProperty("Categorie", QStringLiteral("Fournisseurs"));
    for (const auto &[boite, texte] : {std::pair{"RaisonSociale", "Mécanique Zénith"},
                                       {"Nom", "Lambert"},
                                       {"Prenom", "Anne"},
                                       {"CP", "25000"},
                                       {"Ville", "Besançon"}}) {
      QLineEdit *e = a->boite(QString::fromLatin1(boite));
      QVERIFY2(e, boite);
      e->setFocus();
      taper(e, QString::fromUtf8(texte));
    }
    cliquer(a->BoutonZel2);
    const QVariantMap ligne = Sql::ligne(
        QStringLiteral("SELECT Num, RaisonSociale, Ville FROM Societes WHERE Num = (SELECT "
                       "MAX(Num) FROM Societes)"));
    QCOMPARE(ligne.value(QStringLiteral("Ville")).toString(), QStringLiteral("Besançon"));
    const qint64 num = ligne.value(QStringLiteral("Num")).toLongLong();
    QVERIFY2(num > 0, "la société n'est pas enregistrée");
    const QString raison = ligne.value(QStringLiteral("RaisonSociale")).toString();
    // At once: no refresh, no rebuild of the list.
    QTreeWidgetItem *noeud = societes->liste->Noeud(QStringLiteral("s%1").arg(num));
    QVERIFY2(noeud, "la société créée n'est pas dans l'arbre");
    QCOMPARE(noeud->parent()->text(0), QStringLiteral("Fournisseurs"));
    QVERIFY2(noeud->text(0).startsWith(raison + QStringLiteral(" - ")), qPrintable(noeud->text(0)));
    QCOMPARE(vidage(societes->liste).size(), avant.size() + 1);
    QCOMPARE(societes->NbContacts->text().trimmed(),
             QStringLiteral("%1 occurrences").arg(occurrences + 1));
    QTRY_COMPARE(societes->Num(), num);
    Support::photo(f, QStringLiteral("grandeliste-creee") + Support::suffixe());
    verifierCommeReconstruit(societes);
    if (QTest::currentTestFailed()) return;

    // A rename on the card, in the companies mode: the node goes to its initial's group.
    societes->ChoisirTri(2);
    QTRY_VERIFY(!societes->liste->EnConstruction());
    societes->AfficherItem(num);
    FicheSociete *c = societes->Carte;
    QTest::mouseClick(c->Resume[0], Qt::LeftButton);
    QLineEdit *nom = c->Champ(QStringLiteral("RaisonSociale"));
    QVERIFY(nom && nom->isVisible());
    nom->selectAll();
    taper(nom, QStringLiteral("Bijouterie Zénith"));
    c->Valider_Click();
    noeud = societes->liste->Noeud(QStringLiteral("s%1").arg(num));
    QVERIFY(noeud);
    QCOMPARE(noeud->parent()->text(0), QStringLiteral("B"));
    QVERIFY(noeud->text(0).startsWith(QStringLiteral("Bijouterie Zénith")));
    QCOMPARE(societes->liste->currentItem(), noeud);
    Support::photo(f, QStringLiteral("grandeliste-renommee") + Support::suffixe());
    verifierCommeReconstruit(societes);
    QVERIFY2(repondeur.textes.isEmpty(), qPrintable(repondeur.textes.join(u'\n')));
  }

 private:
  // The refresh button's tree is the one shown.
  void verifierCommeReconstruit(FormProspect *societes) {
    const QStringList place = vidage(societes->liste);
    const QString legende = societes->NbContacts->text();
    societes->InitListe();
    const QStringList reconstruit = vidage(societes->liste);
    QVERIFY2(place == reconstruit, qPrintable(difference(place, reconstruit)));
    QCOMPARE(legende, societes->NbContacts->text());
  }
};

QTEST_MAIN(TstGrandeListe)
#include "tst_grandeliste.moc"
