// The filter window, the merge dialog and the category menu driven on the company screen, on a
// seeded base of both engines, checking what reached the base and the tree. With
// TAMSROW_TEST_SHOTS set, each window is saved there as a picture.
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/alertessocietes.h"
#include "companies/categoriessocietes.h"
#include "companies/formfiltre.h"
#include "companies/formfusion.h"
#include "companies/formsocietes.h"
#include "companies/journalsuppression.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "ui/controles.h"

namespace {

void photo(QWidget *w, const QString &nom) {
  Support::photo(w, nom + Support::suffixe());
}

qint64 societe(const QString &nom, const QString &categorie, const QString &ville = {}) {
  return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom},
                                                   {QStringLiteral("Categorie"), categorie},
                                                   {QStringLiteral("Ville"), ville},
                                                   {QStringLiteral("NomContact"), QString()}});
}

qint64 contact(qint64 numSoc, const QString &nom, const QString &fonction,
               const QString &mobile = {}) {
  return Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), numSoc},
                                                   {QStringLiteral("Nom"), nom},
                                                   {QStringLiteral("Fonction"), fonction},
                                                   {QStringLiteral("Mobile"), mobile}});
}

void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

QStringList noeudsSocietes(const FormProspect *f) {
  QStringList r;
  for (int i = 0; i < f->liste->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *g = f->liste->topLevelItem(i);
    for (int k = 0; k < g->childCount(); ++k) r << g->child(k)->text(0);
  }
  r.sort();
  return r;
}

int compter(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toInt();
}

}  // namespace

class TstFormFiltre : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;

  bool ouvrir() {
    m_base.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    Parametres::InitialiserDefauts();
    AlertesSocietes::ReinitAlertes();
    principale().Utilisateur = QStringLiteral("Paul");
    if (!m_base->ouverte()) return false;
    Support::semerUtilisateurs({QStringLiteral("Paul"), QStringLiteral("O'Neil")});
    return true;
  }

  FormProspect *prospect() {
    Societes::EnregistrerEcrans();
    auto *f = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
    if (!f) return nullptr;
    f->resize(1300, 700);
    f->show();
    return f;
  }

 private slots:
  void cleanup() {
    FormProspect::DefinirSaisie({});
    FormProspect::DefinirChoixFichier({});
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
  }

  // Typing with a quote in every field, the pick lists (the users' one as the base holds them),
  // "Appliquer" switching the tree's mode and "Réinitialiser" bringing every company back.
  void filtre_data() { Support::moteurs_data(); }
  void filtre() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 atelier = societe(QStringLiteral("L'Atelier"), QStringLiteral("Clients d'or"),
                                   QStringLiteral("L'Haÿ-les-Roses"));
    societe(QStringLiteral("Bistrot"), QStringLiteral("Clients d'or"), QStringLiteral("Lyon"));
    societe(QStringLiteral("Corsica"), QStringLiteral("Prospects"), QStringLiteral("Ajaccio"));
    contact(atelier, QStringLiteral("Durand"), QStringLiteral("Chef d'équipe"));
    FormProspect *p = prospect();
    QVERIFY(p);
    QCOMPARE(noeudsSocietes(p).size(), 3);
    p->Recherche->setText(QStringLiteral("texte"));
    p->Image24_Click();
    auto *f = qobject_cast<FormFiltre *>(Ecrans::SiCharge(QStringLiteral("FormFiltre")));
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QVERIFY(p->Recherche->text().isEmpty());
    QVERIFY(f->width() <= 1366 && f->height() <= 768);

    // The categories pick list copies the screen's list, once each.
    f->Image2->click();
    QVERIFY(f->ListeCategories->isVisible());
    f->Image2->click();
    f->Image2->click();
    QCOMPARE(f->ListeCategories->count(), 2);
    QTest::mouseClick(f->ListeCategories->viewport(), Qt::LeftButton, {},
                      f->ListeCategories->visualItemRect(f->ListeCategories->item(0)).center());
    QCOMPARE(f->Categorie->text(), QStringLiteral("Clients d'or"));
    QVERIFY(!f->ListeCategories->isVisible());
    f->Image1->click();
    QCOMPARE(f->ListeUtilisateurs->count(), 2);
    f->ListeUtilisateurs->hide();
    // A user deleted meanwhile (another computer's users page) leaves the users' list at its
    // next opening.
    Support::semer(QStringLiteral("DELETE FROM Utilisateurs WHERE Utilisateur = ?"),
                   {QStringLiteral("O'Neil")});
    f->Image1->click();
    QCOMPARE(f->ListeUtilisateurs->count(), 1);
    QCOMPARE(f->ListeUtilisateurs->item(0)->text(), QStringLiteral("Paul"));
    f->ListeUtilisateurs->hide();

    QTest::keyClicks(f->Ville, QStringLiteral("l'haÿ"));
    cliquer(f->BoutonZel1);
    QCOMPARE(noeudsSocietes(p), QStringList{QStringLiteral("L'Atelier")});
    QVERIFY(!principale().FiltreCourant.estVide());
    QVERIFY(!principale().FiltreCourant.sql().contains(QStringLiteral("l'haÿ")));
    photo(f, QStringLiteral("filtre"));

    // A function sends the tree to the contacts mode.
    f->Fonction->setText(QStringLiteral("chef d'équipe"));
    cliquer(f->BoutonZel1);
    QCOMPARE(p->ModeListe(), 3);
    QStringList contacts;
    for (QTreeWidgetItem *n :
         p->liste->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
      if (n->childCount() == 0) contacts << n->text(0);
    QVERIFY2(contacts.size() == 1 &&
                 contacts.at(0).contains(QStringLiteral("Durand"), Qt::CaseInsensitive),
             qPrintable(contacts.join(QLatin1Char('|'))));
    photo(p, QStringLiteral("filtre-contacts"));

    // A quote in every text field (in the middle of a number in the number bounds): the
    // statement still runs and selects nothing.
    for (QLineEdit *e : f->findChildren<QLineEdit *>()) e->setText(QStringLiteral("x'y"));
    for (QLineEdit *e :
         {f->Effectif0, f->Effectif1, f->CA0, f->CA1, f->Free5B, f->Free5H, f->Free6B, f->Free6H})
      e->setText(QStringLiteral("1'0"));
    f->DateDeb->clear();
    f->DateFin->clear();
    Systeme::RepondeurEnregistreur messages;
    cliquer(f->BoutonZel1);
    QVERIFY2(messages.nombre() == 0, qPrintable(messages.dernier()));
    QCOMPARE(p->ModeListe(), 3);  // the function keeps the contacts mode over the event's
    QCOMPARE(f->DateDeb->text(), QStringLiteral("01/01/1970"));
    QVERIFY(p->liste->findItems(QStringLiteral("Atelier"), Qt::MatchContains | Qt::MatchRecursive)
                .isEmpty());
    // A wrong date stops before the condition is touched.
    const Filtre avant = principale().FiltreCourant;
    f->DateFin->setText(QStringLiteral("31/02/20xx"));
    cliquer(f->BoutonZel1);
    QCOMPARE(messages.dernier(), QStringLiteral("Date de fin incorrecte"));
    QCOMPARE(principale().FiltreCourant, avant);
    // So does a turnover bound that holds no number, with the amounts' message: the list keeps
    // its filter, nothing left out in silence.
    f->DateFin->clear();
    f->CA0->setText(QStringLiteral("beaucoup"));
    const QStringList arbre = noeudsSocietes(p);
    cliquer(f->BoutonZel1);
    QCOMPARE(messages.dernier(), QStringLiteral("Montant saisi incorrect"));
    QCOMPARE(principale().FiltreCourant, avant);
    QCOMPARE(noeudsSocietes(p), arbre);

    cliquer(f->BoutonZel2);
    QVERIFY(f->Ville->text().isEmpty());
    QVERIFY(principale().FiltreCourant.estVide());
    QCOMPARE(p->ModeListe(), 1);
    QCOMPARE(noeudsSocietes(p).size(), 3);

    // The turnover in thousands of euros, read as the company card stores it: "2 000" is
    // 2 000 k€; "2000 €" and "2.000,00 €" are 2 k€, and the field shows the bound so.
    Support::semer(QStringLiteral("UPDATE Societes SET CA = ? WHERE RaisonSociale = ?"),
                   {1500, QStringLiteral("Bistrot")});
    messages.vider();
    f->CA1->setText(QStringLiteral("2 000"));
    cliquer(f->BoutonZel1);
    QCOMPARE(noeudsSocietes(p), QStringList{QStringLiteral("Bistrot")});
    QCOMPARE(f->CA1->text(), QStringLiteral("2 000"));
    for (const QString &euros : {QStringLiteral("2000 €"), QStringLiteral("2.000,00 €")}) {
      f->CA1->setText(euros);
      cliquer(f->BoutonZel1);
      QCOMPARE(f->CA1->text(), QStringLiteral("2 k€"));
      QVERIFY(noeudsSocietes(p).isEmpty());
    }
    QVERIFY2(messages.nombre() == 0, qPrintable(messages.dernier()));
    cliquer(f->BoutonZel2);

    // For the campaign window without a campaign type.
    f->setQuelleListe(QStringLiteral("1"));
    f->Ville->setText(QStringLiteral("Lyon"));
    cliquer(f->BoutonZel1);
    QCOMPARE(messages.dernier(), QStringLiteral("Veuillez choisir le type de campagne"));
    QVERIFY(!principale().FiltreCourant.estVide());
  }

  // "Fusionner" on two selected companies: the dialog, its second option, what reached the base.
  void fusion_data() { Support::moteurs_data(); }
  void fusion() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 un =
        societe(QStringLiteral("Alpha"), QStringLiteral("Clients"), QStringLiteral("Paris"));
    const qint64 deux = societe(QStringLiteral("Alpha SA"), QStringLiteral("Clients"));
    contact(deux, QStringLiteral("Deux"), QString());
    FormProspect *p = prospect();
    Systeme::RepondeurEnregistreur messages;
    p->MenuFusionner->trigger();
    QCOMPARE(messages.dernier(),
             QStringLiteral("Pour fusionner vous devez sélectionner deux fiches"));
    p->setSelectionMultiple(QStringLiteral(" %1 %2").arg(un).arg(deux));
    messages.repondre({2});
    p->MenuFusionner->trigger();
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormFusion")) ||
            !Ecrans::SiCharge(QStringLiteral("FormFusion"))->isVisible());
    p->MenuFusionner->trigger();
    auto *f = qobject_cast<FormFusion *>(Ecrans::SiCharge(QStringLiteral("FormFusion")));
    QVERIFY(f && f->isVisible());
    QCOMPARE(f->windowTitle(), QStringLiteral("Fusion de sociétés"));
    QVERIFY(f->Label2->text().startsWith(QStringLiteral("Société1 : Alpha ; ")));
    QVERIFY(f->Option1->isChecked());
    QVERIFY(f->width() <= 1366 && f->height() <= 768);
    photo(f, QStringLiteral("fusion"));
    // The card shows the company the merge removes: it gives way to the one kept.
    p->AfficherItem(deux);
    QCOMPARE(p->property("Num").toLongLong(), deux);
    f->Option2->click();
    cliquer(f->Valider);
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormFusion")));
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes")), 1);
    QCOMPARE(p->property("Num").toLongLong(), un);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"), {un}), 1);
    QCOMPARE(noeudsSocietes(p), QStringList{QStringLiteral("Alpha")});

    // "Annuler" leaves the base untouched.
    const qint64 trois = societe(QStringLiteral("Gamma"), QStringLiteral("Clients"));
    p->setSelectionMultiple(QStringLiteral("%1 %2").arg(un).arg(trois));
    p->MenuFusionner->trigger();
    f = qobject_cast<FormFusion *>(Ecrans::SiCharge(QStringLiteral("FormFusion")));
    QVERIFY(f);
    cliquer(f->Annuler);
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormFusion")));
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes")), 2);
  }

  // A merge changes both companies and deletes one: with right 1 alone (her cards read-only)
  // "Fusionner" is refused in a box with the one refusal text before the dialog; the dialog
  // left open while right 0 is removed refuses at "Valider" the same way. Nothing is written.
  void fusionSansDroitDeModifier_data() { Support::moteurs_data(); }
  void fusionSansDroitDeModifier() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 un = societe(QStringLiteral("Alpha"), QStringLiteral("Clients"));
    const qint64 deux = societe(QStringLiteral("Alpha SA"), QStringLiteral("Clients"));
    contact(un, QStringLiteral("Un"), QString());
    FormProspect *p = prospect();
    p->setSelectionMultiple(QStringLiteral(" %1 %2").arg(un).arg(deux));
    const auto retablir = qScopeGuard([] { principale().Droits.clear(); });
    QStringList d(21, QStringLiteral("1"));
    d[0] = QStringLiteral("0");
    principale().Droits = d.join(QLatin1Char(';'));
    Systeme::RepondeurEnregistreur messages;
    p->MenuFusionner->trigger();
    QCOMPARE(messages.textes(), QStringList{Fonctionnel::TexteSansDroits()});
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormFusion")));

    principale().Droits.clear();
    messages.vider();
    messages.repondre({1});
    p->MenuFusionner->trigger();
    auto *f = qobject_cast<FormFusion *>(Ecrans::SiCharge(QStringLiteral("FormFusion")));
    QVERIFY(f && f->isVisible());
    principale().Droits = d.join(QLatin1Char(';'));
    messages.vider();
    cliquer(f->Valider);
    QTRY_COMPARE(messages.textes(), QStringList{Fonctionnel::TexteSansDroits()});
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes")), 2);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"), {un}), 1);
  }

  // The category menu: a cancelled deletion, a deletion to the trash, the trash deleted for
  // good, rename, service assignment and the vCard export.
  void categorie_data() { Support::moteurs_data(); }
  void categorie() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 a = societe(QStringLiteral("Azur"), QStringLiteral("Clients d'or"));
    societe(QStringLiteral("Bleu"), QStringLiteral("Clients d'or"));
    societe(QStringLiteral("Delta"), QStringLiteral("Prospects"));
    contact(a, QStringLiteral("Durand"), QStringLiteral("Gérant"), QStringLiteral("0612345678"));
    FormProspect *p = prospect();
    QVERIFY(p->MenuSupprimerCat->isEnabled());
    QList<QMenu *> montres;
    p->DefinirMontreur([&](QMenu *m, const QPoint &) { montres << m; });
    // A right click on the category node opens the menu on it.
    QTreeWidgetItem *groupe = p->liste->Noeud(QStringLiteral("CLIENTS D'OR"));
    QVERIFY(groupe);
    QTest::mouseClick(p->liste->viewport(), Qt::RightButton, {},
                      p->liste->visualItemRect(groupe).center());
    QCOMPARE(p->NodeSel(), QStringLiteral("Clients d'or"));
    QCOMPARE(montres.value(0), p->MenuCategorie);

    // The vCard export: the file the dialog names.
    const QString chemin = m_env->dossierTemp() + QStringLiteral("/export.vcf");
    QString propose;
    FormProspect::DefinirChoixFichier([&](const QString &nom) {
      propose = nom;
      return chemin;
    });
    p->MenuExportGSM->trigger();
    QCOMPARE(propose, QStringLiteral("Clients-d'or.vcf"));
    QVERIFY(Systeme::LireTexte(chemin).contains(QStringLiteral("TEL;HOME:06 12 34 56 78\r\n")));

    Systeme::RepondeurEnregistreur messages;
    messages.repondre({2});
    p->MenuSupprimerCat->trigger();
    QCOMPARE(messages.dernier(),
             QStringLiteral("Confirmez-vous la suppression de tous les éléments "
                            "de la catégorie Clients d'or ?"));
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE Categorie = ?"),
                     {QStringLiteral("Clients d'or")}),
             2);
    p->MenuSupprimerCat->trigger();
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE Categorie = ?"),
                     {QStringLiteral("Corbeille Trash")}),
             2);
    QVERIFY(!p->liste->Noeud(QStringLiteral("CORBEILLE TRASH")));
    p->MenuAfficherCorbeille->trigger();
    QVERIFY(p->liste->Noeud(QStringLiteral("CORBEILLE TRASH")));
    photo(p, QStringLiteral("categorie-corbeille"));
    p->setNodeSel(QStringLiteral("Corbeille Trash"));
    p->MenuSupprimerCat->trigger();
    QVERIFY(messages.dernier().endsWith(QStringLiteral("(cette opération est irréversible)")));
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes")), 1);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Contacts")), 0);
    QVERIFY(Systeme::LireTexte(JournalSuppression::Fichier()).contains(QStringLiteral("Durand")));

    // Rename, then give the category to a service, through the input box.
    QStringList invites;
    FormProspect::DefinirSaisie([&](const QString &invite, const QString &, const QString &) {
      invites << invite;
      return invites.size() == 1 ? QStringLiteral("Pistes") : QStringLiteral("nord");
    });
    p->setNodeSel(QStringLiteral("Prospects"));
    p->MenuRenommerCat->trigger();
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE Categorie = 'Pistes'")),
             1);
    QVERIFY(p->liste->Noeud(QStringLiteral("PISTES")));
    p->setNodeSel(QStringLiteral("Pistes"));
    p->MenuAffCatServ->trigger();
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE Proprietaire = 'NORD'")),
             1);
    QCOMPARE(invites.value(1), QStringLiteral("Veuillez saisir la référence au service."));

    // Without right 0 nothing is renamed.
    QStringList d(21, QStringLiteral("1"));
    d[0] = QStringLiteral("0");
    principale().Droits = d.join(QLatin1Char(';'));
    p->MenuRenommerCat->trigger();
    QCOMPARE(messages.dernier(), Fonctionnel::TexteSansDroits());
    QCOMPARE(invites.size(), 2);

    // "Créer une nouvelle catégorie" with no company on the card: the message only.
    p->MenuCreerCat->trigger();
    QVERIFY(messages.dernier().startsWith(QStringLiteral("Pour créer une nouvelle catégorie")));

    // The purge without right 11: nothing asked, nothing removed; its rule refuses too.
    d = QStringList(21, QStringLiteral("1"));
    d[11] = QStringLiteral("0");
    principale().Droits = d.join(QLatin1Char(';'));
    const qsizetype avantPurge = messages.textes().size();
    QTest::mouseDClick(p->Purge, Qt::LeftButton);
    QCOMPARE(messages.textes().size(), avantPurge);
    QCOMPARE(CategoriesSocietes::PurgerBase().message, Fonctionnel::TexteSansDroits());
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes")), 1);
    // With it: two questions, "Annuler" to the second changes nothing; "Ok" to both empties
    // the base and says how many rows went.
    principale().Droits.clear();
    messages.repondre({1, 2});
    p->Purge_DblClick();
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes")), 1);
    int lignes = 0;
    for (const char *t : {"Societes", "Contacts", "Evenements", "Messages", "Campagnes", "Finance",
                          "CV", "AO", "Lexique", "CVAO"})
      lignes += compter(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t));
    messages.repondre({1, 1});
    QTest::mouseDClick(p->Purge, Qt::LeftButton);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes")), 0);
    QCOMPARE(noeudsSocietes(p), QStringList());
    QVERIFY2(messages.dernier().startsWith(QStringLiteral("Purge de la base terminée : ")),
             qPrintable(messages.dernier()));
    QVERIFY2(messages.dernier().contains(QString::number(lignes) + QStringLiteral(" ligne")),
             qPrintable(messages.dernier()));
  }
};

QTEST_MAIN(TstFormFiltre)
#include "tst_formfiltre.moc"
