// The offer card in the real main window with the program's start-up bindings and its real
// message box, on both engines. The box is not modal: while "Création effectuée" waits, the
// user closes the card with "Fermer"; the save's handler then ends on a card still alive,
// journals the right offer, and the offer list answers a right-click afterwards.
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "candidates/formcv.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/sql.h"
#include "offers/cadreao.h"
#include "offers/formao.h"
#include "shell/fenetreprincipale.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "support/shell/liaisonsprogramme.h"
#include "ui/controles.h"
#include "ui/formmsgbox.h"

namespace {

void cliquerBouton(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

void evenementSouris(QWidget *w, QEvent::Type type, const QPoint &p, Qt::MouseButton bouton,
                     Qt::MouseButtons boutons) {
  QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), bouton, boutons, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

QString journalSecurite() {
  QFile f(principale().Chemin + QStringLiteral("/PJ/LogSecu.txt"));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

class TstLiaisonsAO : public QObject {
  Q_OBJECT

 private slots:
  void fermeeSousLeMessage_data() { Support::moteurs_data(); }
  void fermeeSousLeMessage() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Jeanne");
    Sql::inserer(QStringLiteral("Utilisateurs"),
                 {{QStringLiteral("Utilisateur"), QStringLiteral("Jeanne")}});
    Support::LiaisonsProgramme demarrage;
    Systeme::DefinirRepondeur({});
    QList<QMenu *> menus;
    CadreAO::DefinirAfficheurMenu([&menus](QMenu *m, const QPoint &) { menus << m; });
    const auto finMenus = qScopeGuard([] { CadreAO::DefinirAfficheurMenu({}); });

    FenetrePrincipale fenetre;
    fenetre.setObjectName(QStringLiteral("Principale"));
    fenetre.resize(1366, 735);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    principale().Visible = true;
    QVERIFY(fenetre.AmenerDevant(QStringLiteral("FormCV")));
    CadreAO *volet = CadreAO::instance();
    QVERIFY(volet);

    volet->NouveauPoste_Click();
    QPointer<FormAO> carte = qobject_cast<FormAO *>(Ecrans::SiCharge(QStringLiteral("FormAO")));
    QVERIFY(carte);
    QTRY_VERIFY(carte->isVisible());
    carte->Fonction->setText(QStringLiteral("Magasinier"));
    // 31 characters where the offer holds 20: the save cuts it and says so.
    carte->champ(QStringLiteral("Horaires"))
        ->setText(QStringLiteral("du lundi au vendredi, 8h à 17h"));

    // The user at the boxes: Ok to the cut, then "Fermer" on the card while "Création
    // effectuée" waits, then Ok.
    QStringList boites;
    QPointer<FormMsgBox> vue;
    bool fermee = false;
    QTimer utilisateur;
    utilisateur.setInterval(20);
    connect(&utilisateur, &QTimer::timeout, this, [&] {
      FormMsgBox *b = FormMsgBox::Instance();
      if (!b || !b->estRempli() || !b->isVisible()) return;
      const QString texte = b->Message->text();
      if (b != vue) {
        vue = b;
        boites << texte;
      }
      if (texte == QStringLiteral("Création effectuée") && !fermee) {
        fermee = true;
        if (carte) cliquerBouton(carte->BoutonZel2);
        return;  // the next turn, once the card's unload has had its events, answers Ok
      }
      cliquerBouton(b->BoutonZel1);
    });
    utilisateur.start();
    cliquerBouton(carte->BoutonZel1);
    utilisateur.stop();

    QCOMPARE(boites.size(), 2);
    QVERIFY2(boites.first().contains(QLatin1String("Horaires")), qPrintable(boites.first()));
    QCOMPARE(boites.last(), QStringLiteral("Création effectuée"));
    QVERIFY(fermee);
    const QVariantMap ao =
        Sql::ligne(QStringLiteral("SELECT Num, ReferenceAO, Horaires FROM AO WHERE Fonction = ?"),
                   {QStringLiteral("Magasinier")});
    QVERIFY(ao.value(QStringLiteral("Num")).toLongLong() > 0);
    QCOMPARE(ao.value(QStringLiteral("Horaires")).toString(),
             QStringLiteral("du lundi au vendredi"));
    // The journal names this offer: the handler read the card after the box, not freed memory.
    const QString reference = ao.value(QStringLiteral("ReferenceAO")).toString();
    QVERIFY(!reference.isEmpty());
    QVERIFY2(journalSecurite().contains(QStringLiteral("Modification AO reférence : ") + reference),
             qPrintable(journalSecurite()));
    // The card goes once the handler is over.
    QTRY_VERIFY(!carte);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormAO")));

    // A right-click on the new offer in the list opens its menu.
    const qint64 num = ao.value(QStringLiteral("Num")).toLongLong();
    QTreeWidgetItem *noeud = volet->noeud(QStringLiteral("s%1").arg(num));
    QVERIFY(noeud);
    volet->ListeAO->scrollToItem(noeud);
    const QPoint p = volet->ListeAO->visualItemRect(noeud).center();
    QWidget *liste = volet->ListeAO->viewport();
    evenementSouris(liste, QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
    evenementSouris(liste, QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
    QVERIFY(!menus.isEmpty());
    QCOMPARE(menus.last()->objectName(), QStringLiteral("MenuAO"));
    Support::photo(&fenetre, QStringLiteral("offre-fermee-sous-le-message") + Support::suffixe());
  }
};

QTEST_MAIN(TstLiaisonsAO)
#include "tst_liaisonsao.moc"
