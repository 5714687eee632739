// The mailbox window driven as a user on a seeded base of each engine: its controls and
// menus, the folder panel (a folder, a title, the status strip's folder 5), the hover of the
// icons, folders and links, the users list as the rights fill it, "Tout décocher", the layout
// in both arrangements and at the smallest size. With TAMSROW_TEST_SHOTS set, pictures.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include "bancmessagerie.h"
#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "data/parametres.h"
#include "mailbox/reglesmessagerie.h"
#include "support/data/photo.h"
#include "ui/controles.h"
#include "ui/pageweb.h"

namespace {

QLabel *etiquette(QWidget *f, const QString &nom) {
  return f->findChild<QLabel *>(nom);
}

void cliquer(QWidget *w) {
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

QStringList libellesMenu(QMenu *m) {
  QStringList l;
  for (QAction *a : m->actions()) l << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return l;
}

}  // namespace

// The settings window, recording the sections asked for.
class ParametresMessagerieTest : public QWidget {
  Q_OBJECT
 public:
  Q_INVOKABLE void AfficherParam(int page) { pages << page; }
  QList<int> pages;
};

class TstFormMessagerie : public QObject {
  Q_OBJECT

 private slots:
  void controles_data() { Support::moteurs_data(); }
  void controles() {
    QFETCH(Support::Moteur, moteur);
    BancMessagerie banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    const qint64 s = banc.societe(u"Durand SA"_qs, u"contact@durand.fr"_qs);
    const qint64 commande =
        banc.mail(u"Commande de mars"_qs, u"Bonjour,\r\nVoici notre commande."_qs, {},
                  u"achats@durand.fr"_qs, s);
    // Two mails of the same minute make one row of the list: this one came earlier.
    Sql::modifier(u"Messages"_qs, {{u"DateHeure"_qs, Horloge::maintenant().addSecs(-3 * 3600)}},
                  Filtre(u"Num = ?"_qs, {commande}));
    const qint64 m = banc.mail(u"Candidature comptable"_qs,
                               u"Madame, Monsieur,\r\nJe vous "
                               u"propose ma candidature au poste de comptable."_qs);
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
    // The list of folder 1, then a mail shown by its row.
    auto *liste = f->findChild<PageWeb *>(u"ListeMails"_qs);
    QString texte;
    for (int i = 0; i < 300 && !texte.contains(u"Commande de mars"_qs); ++i) {
      liste->LireTexte([&](const QString &t) { texte = t; });
      QTest::qWait(100);
    }
    QVERIFY2(texte.contains(u"Commande de mars"_qs), qPrintable(texte));
    f->ListeMails_Marqueur(QString::number(m));
    QCOMPARE(f->etat().NumMessageCourant, m);
    QVERIFY(b1->isVisible() && b2->isVisible());
    auto *vue = f->findChild<PageWeb *>(u"WebBrowser1"_qs);
    for (int i = 0; i < 300 && !texte.contains(u"poste de comptable"_qs); ++i) {
      vue->LireTexte([&](const QString &t) { texte = t; });
      QTest::qWait(100);
    }
    QVERIFY2(texte.contains(u"poste de comptable"_qs), qPrintable(texte));
    QTest::qWait(300);  // the page read is painted a moment later: for the picture only
    Support::photo(f, "formmessagerie" + Support::suffixe());
  }

  // A folder lists itself and becomes current; a title only becomes current; the marker
  // follows; the search box empties; the status strip's call opens folder 5.
  void dossiers() {
    BancMessagerie banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    auto *marque = f->findChild<QWidget *>(u"Shape3"_qs);
    auto *recherche = f->findChild<QLineEdit *>(u"Recherche"_qs);
    QVERIFY(marque && recherche);
    QCOMPARE(marque->y(), etiquette(f, u"LibDossiers1"_qs)->y());
    recherche->setText(u"devis"_qs);
    cliquer(etiquette(f, u"LibDossiers12"_qs));
    QCOMPARE(f->etat().DossierCourant, 12);
    QCOMPARE(f->etat().DossierAffiche, 12);
    QCOMPARE(marque->y(), etiquette(f, u"LibDossiers12"_qs)->y());
    QVERIFY(recherche->text().isEmpty());
    cliquer(etiquette(f, u"LibDossiers14"_qs));
    QCOMPARE(f->etat().DossierCourant, 14);
    QCOMPARE(f->etat().DossierAffiche, 12);
    QCOMPARE(marque->y(), etiquette(f, u"LibDossiers14"_qs)->y());
    // The next reload lists the title's index.
    f->InitListe();
    QCOMPARE(f->etat().DossierAffiche, 14);
    // AfficherVue lists another folder and leaves the current one.
    f->AfficherVue(3);
    QCOMPARE(f->etat().DossierAffiche, 3);
    QCOMPARE(f->etat().DossierCourant, 14);
    QVERIFY(QMetaObject::invokeMethod(f, "LibDossiers_Click", Q_ARG(int, 5)));
    QCOMPARE(f->etat().DossierCourant, 5);
    QCOMPARE(f->etat().DossierAffiche, 5);
    // The magnifier and Enter in the search box reload the current folder.
    f->AfficherVue(1);
    cliquer(f->findChild<QLabel *>(u"LoupeCV"_qs));
    QCOMPARE(f->etat().DossierAffiche, 5);
    f->AfficherVue(1);
    recherche->setFocus();
    QTest::keyClick(recherche, Qt::Key_Return);
    QCOMPARE(f->etat().DossierAffiche, 5);
  }

  // The icon under the pointer shows its other picture until another one is touched; a
  // folder label under the pointer is underlined, a title changes nothing; the links.
  void survols() {
    BancMessagerie banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    const qint64 s = banc.societe(u"Client"_qs);
    banc.contact(s, u"Client"_qs, u"jean@client.fr"_qs);
    const qint64 m = banc.mail(u"Devis"_qs, u"Bonjour"_qs, {}, u"jean@client.fr"_qs, s);
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    QLabel *i2 = etiquette(f, u"MenuM2"_qs);
    QLabel *i5 = etiquette(f, u"MenuM5"_qs);
    const QImage repos2 = i2->pixmap().toImage();
    QVERIFY(!repos2.isNull());
    QTest::mouseMove(i2);
    QTRY_COMPARE(f->etat().IconeSurvolee, 2);
    QVERIFY(i2->pixmap().toImage() != repos2);
    Support::photo(f, u"formmessagerie-survol"_qs);
    QTest::mouseMove(i5);
    QTRY_COMPARE(f->etat().IconeSurvolee, 5);
    QCOMPARE(i2->pixmap().toImage(), repos2);
    // The word under an icon lights it as the icon does.
    QTest::mouseMove(etiquette(f, u"LegendeM2"_qs));
    QTRY_COMPARE(f->etat().IconeSurvolee, 2);
    QVERIFY(i2->pixmap().toImage() != repos2);
    QTest::mouseMove(i5);
    QTRY_COMPARE(f->etat().IconeSurvolee, 5);
    // The pictures are the shipped ones.
    QCOMPARE(repos2, QImage(Plateforme::DossierPartage() + u"/images/MenuMail2B.bmp"_qs)
                         .convertToFormat(repos2.format()));

    QLabel *d6 = etiquette(f, u"LibDossiers6"_qs);
    QLabel *d7 = etiquette(f, u"LibDossiers7"_qs);
    QTest::mouseMove(d6);
    QTRY_VERIFY(d6->font().underline());
    QTest::mouseMove(d7);
    QTRY_VERIFY(d7->font().underline());
    QVERIFY(!d6->font().underline());
    QTest::mouseMove(etiquette(f, u"LibDossiers10"_qs));
    QTest::qWait(50);
    QVERIFY(d7->font().underline());

    QLabel *soc = etiquette(f, u"ConsulterSoc"_qs);
    QLabel *contact = etiquette(f, u"ConsulterContact"_qs);
    // No mail shown: no contact to offer. A mail of a contact's: its link.
    QVERIFY(!contact->isEnabled());
    f->ListeMails_Marqueur(QString::number(m));
    QVERIFY(contact->isEnabled());
    QCOMPARE(contact->text(), u"Consulter le contact Jean Client"_qs);
    QTest::mouseMove(soc);
    QTRY_VERIFY(soc->font().underline());
    QVERIFY(!contact->font().underline());
    QTest::mouseMove(contact);
    QTRY_VERIFY(contact->font().underline());
    QVERIFY(!soc->font().underline());
    QTest::mouseMove(f, QPoint(f->width() - 5, f->height() - 5));
    QTRY_VERIFY(!contact->font().underline());
    QVERIFY(!soc->font().underline());
  }

  // The users list by the rights, greyed; "Tout décocher" unticks and blanks the pages.
  void utilisateurs() {
    BancMessagerie banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    principale().Droits = u"1;1;1;1;1;1;1;1;1;1;1;1;0;1"_qs;  // no right 12
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    auto *liste = f->findChild<QListWidget *>(u"ListeUtilisateurs"_qs);
    QStringList textes;
    for (int i = 0; i < liste->count(); ++i)
      textes << liste->item(i)->text() +
                    (liste->item(i)->checkState() == Qt::Checked ? u"*"_qs : QString());
    // The program's own account reads in French; its stored name stays behind for the lists.
    QCOMPARE(textes, (QStringList{u"Paul*"_qs, u"Société Test*"_qs, u"Système"_qs}));
    QCOMPARE(liste->item(2)->data(Qt::UserRole + 1).toString(), u"Systeme"_qs);
    QVERIFY(!liste->isEnabled());
    QCOMPARE(liste->currentItem()->text(), u"Paul"_qs);
    QVERIFY(f->etat().UtilisateursCharges);
    QVERIFY(!f->etat().ChoixUtilisateurs);
    cliquer(etiquette(f, u"Label5"_qs));
    for (int i = 0; i < liste->count(); ++i) QCOMPARE(liste->item(i)->checkState(), Qt::Unchecked);
    QVERIFY(f->findChild<PageWeb *>(u"ListeMails"_qs)->Adresse().toString().isEmpty() ||
            f->findChild<PageWeb *>(u"ListeMails"_qs)->Adresse().toString() == u"about:blank"_qs);
    QVERIFY(!f->etat().ChoixUtilisateurs);
    Ecrans::Decharger(FormMessagerie::Nom());
    principale().Droits.clear();  // every right
    f = banc.fenetre();
    QVERIFY(f);
    liste = f->findChild<QListWidget *>(u"ListeUtilisateurs"_qs);
    QCOMPARE(liste->count(), 4);
    QCOMPARE(liste->item(0)->text(), u"Anne"_qs);
    QCOMPARE(liste->item(0)->checkState(), Qt::Unchecked);
  }

  // The layout in twips: the list 2800 from the left at 1365, beside or above the view;
  // icon 6 switches; the smallest window keeps every control inside.
  void disposition() {
    BancMessagerie banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    auto *liste = f->findChild<PageWeb *>(u"ListeMails"_qs);
    auto *vue = f->findChild<PageWeb *>(u"WebBrowser1"_qs);
    auto *cadre = f->findChild<CadreBlanc *>(u"CadreBlanc1"_qs);
    f->resize(1200, 700);
    QTRY_COMPARE(f->size(), QSize(1200, 700));
    QCOMPARE(liste->pos(), QPoint(Systeme::TwipsEnPixels(2800), Systeme::TwipsEnPixels(1365)));
    QVERIFY(liste->geometry().right() < cadre->geometry().left());
    QVERIFY(cadre->geometry().contains(vue->geometry()));
    QVERIFY(f->rect().contains(cadre->geometry()));
    cliquer(etiquette(f, u"MenuM6"_qs));
    QCOMPARE(f->etat().VueEnLigne, 1);
    QCOMPARE(liste->pos(), QPoint(Systeme::TwipsEnPixels(2800), Systeme::TwipsEnPixels(1365)));
    QVERIFY(liste->geometry().bottom() < cadre->geometry().top());
    QCOMPARE(cadre->x(), liste->x());
    QVERIFY(f->rect().contains(cadre->geometry()));
    Support::photo(f, u"formmessagerie-enligne"_qs);
    cliquer(etiquette(f, u"MenuM6"_qs));
    QCOMPARE(f->etat().VueEnLigne, 0);
    // 1366 x 768: the window and its controls fit.
    f->resize(1366 - 8, 768 - 40);
    QTRY_COMPARE(f->width(), 1366 - 8);
    for (QWidget *w :
         {static_cast<QWidget *>(liste), static_cast<QWidget *>(cadre),
          static_cast<QWidget *>(f->findChild<QCheckBox *>(u"ModeHTML"_qs)),
          static_cast<QWidget *>(f->findChild<QListWidget *>(u"ListeUtilisateurs"_qs))})
      QVERIFY2(f->rect().contains(w->geometry()), qPrintable(w->objectName()));
    Support::photo(f, u"formmessagerie-1366"_qs);
    // Below the smallest size the window keeps 5000 twips.
    f->resize(100, 100);
    QTRY_VERIFY(f->width() >= Systeme::TwipsEnPixels(5000 - 120));
    QVERIFY(f->height() >= Systeme::TwipsEnPixels(5000 - 465));
    QCOMPARE(liste->pos(), QPoint(Systeme::TwipsEnPixels(2800), Systeme::TwipsEnPixels(1365)));
  }

  // The settings menu: each item opens its section of the settings window.
  void menuParametres() {
    BancMessagerie banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Ecrans::Enregistrer(u"FormParametres"_qs, [] { return new ParametresMessagerieTest; });
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    auto *menu = f->findChild<QMenu *>(u"MenuParametres"_qs);
    cliquer(etiquette(f, u"MenuM7"_qs));
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
    for (const char *nom :
         {"MenuParamMail", "MenuParamTel", "MenuParamSMS", "MemnuParamAnalyseMails"})
      f->findChild<QAction *>(QString::fromLatin1(nom))->trigger();
    auto *p = qobject_cast<ParametresMessagerieTest *>(Ecrans::SiCharge(u"FormParametres"_qs));
    QVERIFY(p);
    QCOMPARE(p->pages, (QList<int>{9, 5, 6, 10}));
  }

  // Without an address, "Ok" to the question opens the settings; the mailbox, shown and
  // raised after its load, leaves them in front.
  void adresseManquanteParametresDevant() {
    BancMessagerie banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Parametres::FixerValeur(u"MonEmail"_qs, QString());
    Parametres::FixerValeur(u"EmailSociete"_qs, QString());
    Ecrans::Enregistrer(u"FormParametres"_qs, [] { return new ParametresMessagerieTest; });
    Systeme::RepondeurEnregistreur messages(1);
    // As the main window brings a floating screen forward.
    QWidget *m = Ecrans::Obtenir(FormMessagerie::Nom());
    QVERIFY(m);
    m->show();
    m->raise();
    m->activateWindow();
    QCOMPARE(messages.dernier(), QStringLiteral("Pour visualiser vos emails vous devez renseigner "
                                                "votre adresse email dans Tamsrow. Souhaitez-vous "
                                                "le faire maintenant ?"));
    auto *p = qobject_cast<ParametresMessagerieTest *>(Ecrans::SiCharge(u"FormParametres"_qs));
    QVERIFY(p);
    QCOMPARE(p->pages, QList<int>{1});
    QVERIFY(p->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), p);
  }

  // Opened over the main window: a little smaller, centred across it, near its top.
  void placement() {
    BancMessagerie banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    QMainWindow principale;
    principale.setObjectName(u"Principale"_qs);
    principale.setGeometry(60, 40, 1300, 720);
    principale.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principale));
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    const QRect p = principale.frameGeometry();
    const QRect m = f->geometry();
    QVERIFY2(std::abs((m.left() + m.right()) / 2 - (p.left() + p.right()) / 2) <= 6,
             qPrintable(u"%1 %2"_qs.arg(m.left()).arg(m.right())));
    QVERIFY(m.top() <= Systeme::TwipsEnPixels(500));
    QVERIFY(m.width() < p.width() && m.height() < p.height());
    QVERIFY(m.width() >= p.width() - Systeme::TwipsEnPixels(2000) - 10);
  }

  // Closed, the window is unloaded: the next one starts again from folder 1, layout 0.
  void fermeture() {
    BancMessagerie banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    FormMessagerie *f = banc.fenetre();
    QVERIFY(f);
    cliquer(etiquette(f, u"LibDossiers5"_qs));
    cliquer(etiquette(f, u"MenuM6"_qs));
    QCOMPARE(f->etat().VueEnLigne, 1);
    QPointer<FormMessagerie> ancienne(f);
    f->close();
    QTRY_VERIFY(!ancienne);
    QVERIFY(!Ecrans::EstCharge(FormMessagerie::Nom()));
    f = banc.fenetre();
    QVERIFY(f);
    QCOMPARE(f->etat().DossierCourant, 1);
    QCOMPARE(f->etat().VueEnLigne, 0);
  }
};

QTEST_MAIN(TstFormMessagerie)
#include "tst_formmessagerie.moc"
