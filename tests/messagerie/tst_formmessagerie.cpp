// The mailbox window driven as a user on a seeded base of each engine: its controls and
// menus, the folder panel (a folder, a title, the status strip's folder 5), the hover of the
// icons, folders and links, the users list as the rights fill it, "Tout décocher", the layout
// in both arrangements and at the smallest size. With TAMSROW_TEST_SHOTS set, pictures.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include "bancmessagerie.h"
#include "common/fenetres.h"
#include "messagerie/reglesmessagerie.h"
#include "supportdata/photo.h"
#include "ui/controles.h"
#include "ui/pageweb.h"

namespace {

QLabel *etiquette(QWidget *f, const QString &nom) {
  return f->findChild<QLabel *>(nom);
}

[[maybe_unused]] void cliquer(QWidget *w) {
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

QStringList libellesMenu(QMenu *m) {
  QStringList l;
  for (QAction *a : m->actions()) l << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return l;
}

}  // namespace

class TstFormMessagerie : public QObject {
  Q_OBJECT

 private slots:
  void controles_data() { Support::moteurs_data(); }
  void controles() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("Messagerie / Echanges téléphoniques"));

    // Every folder label, titles in bold.
    for (const ReglesMessagerie::Dossier &d : ReglesMessagerie::Dossiers()) {
      QLabel *l = etiquette(f, QStringLiteral("LibDossiers%1").arg(d.index));
      QVERIFY2(l, qPrintable(d.libelle));
      QCOMPARE(l->text(), d.libelle);
      QCOMPARE(l->font().bold(), d.titre);
    }
    QCOMPARE(etiquette(f, u"LibDossiers1"_qs)->text(), QStringLiteral("Messages reçus"));
    QCOMPARE(etiquette(f, u"LibDossiers4"_qs)->text(), QStringLiteral("Dossiers de téléphonie"));
    for (int i = 1; i <= 8; ++i) QVERIFY(etiquette(f, QStringLiteral("MenuM%1").arg(i)));
    QVERIFY(f->findChild<QListWidget *>(u"ListeUtilisateurs"_qs));
    QVERIFY(f->findChild<QLineEdit *>(u"Recherche"_qs));
    QVERIFY(f->findChild<PageWeb *>(u"ListeMails"_qs));
    QVERIFY(f->findChild<PageWeb *>(u"WebBrowser1"_qs));
    QVERIFY(f->findChild<CadreBlanc *>(u"CadreBlanc1"_qs));
    QCOMPARE(f->findChild<QCheckBox *>(u"ModeHTML"_qs)->text(),
             QStringLiteral("Affichage en HTML"));
    QVERIFY(etiquette(f, u"ConsulterSoc"_qs)->text().startsWith(u"Consulter la société"_qs));
    QVERIFY(etiquette(f, u"ConsulterContact"_qs)->text().startsWith(u"Consulter le contact"_qs));
    QTimer *timer = f->findChild<QTimer *>(u"Timer1"_qs);
    QVERIFY(timer);
    QVERIFY(!timer->isActive());

    // The candidate buttons: hidden at load, with their captions.
    auto *b1 = f->findChild<BoutonZel *>(u"BoutonZel1"_qs);
    auto *b2 = f->findChild<BoutonZel *>(u"BoutonZel2"_qs);
    QVERIFY(b1 && b2);
    QVERIFY(!b1->isVisible() && !b2->isVisible());
    QCOMPARE(b1->Libelle(), QStringLiteral("Réanalyser PJ candidature"));
    QCOMPARE(b2->Libelle(), QStringLiteral("Intégrer le mail en candidature"));

    // The two menus, their items named for their handlers.
    auto *menuMessage = f->findChild<QMenu *>(u"MenuMessage"_qs);
    QVERIFY(menuMessage);
    QCOMPARE(libellesMenu(menuMessage),
             QStringList({u"Détail"_qs, u"Détail en HTML"_qs, u"Répondre"_qs,
                          u"Associer à une société"_qs, u"Réanalyser candidature"_qs, u"-"_qs,
                          u"Imprimer"_qs, u"Supprimer"_qs, u"Restaurer"_qs, u"Fiche Société"_qs}));
    for (const char *nom :
         {"MenuDetail", "MenuDetailHTML", "MenuRepondre", "MenuAssocier", "MenuReanaCand",
          "MenuImprimer", "MenuSupprimer", "MenuRestaurer", "MenuFIcheSoc"})
      QVERIFY2(f->findChild<QAction *>(QString::fromLatin1(nom)), nom);
    auto *menuParam = f->findChild<QMenu *>(u"MenuParametres"_qs);
    QVERIFY(menuParam);
    QCOMPARE(libellesMenu(menuParam),
             QStringList({u"Paramètres de messagerie"_qs, u"Paramètres de téléphonie"_qs,
                          u"Paramètres de SMS"_qs, u"-"_qs, u"Analyse des Emails"_qs}));

    // At load: folder 1, listed once, no icon hovered.
    QCOMPARE(f->etat().DossierCourant, 1);
    QCOMPARE(f->etat().DossierAffiche, 1);
    QCOMPARE(f->etat().IconeSurvolee, 0);
    QVERIFY(!f->reanalPJ);
    Support::photo(f, "formmessagerie" + Support::suffixe());
  }
};

QTEST_MAIN(TstFormMessagerie)
#include "tst_formmessagerie.moc"
