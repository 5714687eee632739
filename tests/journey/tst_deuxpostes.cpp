// Two workstations on one base in the real program: the main window started as main() starts
// it, on SQLite and on a MariaDB server, its company card open while another station (a
// connection of its own, through the same writers) writes the same company. A field only the
// other station changed is kept and shown; the same field brings the French question in its
// window, and the user's answer is what the row keeps. With TAMSROW_TEST_SHOTS set, the screen
// is saved there at each step.
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "common/ecrans.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "data/base.h"
#include "data/changements.h"
#include "data/connexion.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "programme.h"
#include "shell/fenetreprincipale.h"
#include "support/data/autreposte.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "ui/controles.h"
#include "ui/formmsgbox.h"
#include "ui/formvide.h"
#include "ui/questionboutons.h"

using Parcours::cliquer;
using Parcours::Programme;
using Parcours::taper;

namespace {

void photo(const QString &nom) {
  Parcours::photoEcran(QStringLiteral("deuxpostes-") + nom);
}

// What the user sees while `action` runs: each box's text, the question answered with the
// button named `choix` (its picture taken first), a message with "Ok".
QStringList regarder(const QString &choix, const std::function<void()> &action) {
  QStringList vus;
  QTimer regard;
  QObject::connect(&regard, &QTimer::timeout, &regard, [&] {
    if (QMessageBox *q = QuestionBoutons::BoiteOuverte(); q && q->isVisible()) {
      if (!vus.isEmpty() && vus.last() == q->text()) return;
      vus << q->text();
      photo(QStringLiteral("question"));
      if (auto *b = q->findChild<QPushButton *>(choix)) QTest::mouseClick(b, Qt::LeftButton);
      return;
    }
    if (FormMsgBox *b = FormMsgBox::Instance(); b && b->isVisible() && b->estRempli()) {
      vus << b->Message->text();
      QTest::mouseClick(b->BoutonZel1, Qt::LeftButton, {}, b->BoutonZel1->zoneLegende().center());
    }
  });
  regard.start(50);
  action();
  QTest::qWait(200);
  regard.stop();
  return vus;
}

void saisir(FicheSociete *c, const char *champ, const QString &texte) {
  QLineEdit *e = c->Champ(QString::fromLatin1(champ));
  QVERIFY(e);
  e->setFocus();
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Delete);
  taper(e, texte);
}

}  // namespace

class TstDeuxPostes : public QObject {
  Q_OBJECT

 private slots:
  void carteSociete_data() { Support::moteurs_data(); }
  void carteSociete() {
    Support::Environnement env;
    Fonctionnel::DefinirIdentite(QStringLiteral("paul"), QStringLiteral("poste1"));
    QString erreur;
    const std::unique_ptr<Support::BaseMariaDB> maria = Parcours::BasePartagee(&erreur);
    QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
    Programme programme;
    QTRY_VERIFY(programme.fenetre->isVisible());
    QCOMPARE(Sql::estMySQL(), Support::moteurCourant() == Support::Moteur::MariaDB);
    const qint64 num =
        Fiches::Societes()
            .inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                      {QStringLiteral("Categorie"), QStringLiteral("Pistes")},
                      {QStringLiteral("Telephone"), QStringLiteral("01 40 00 00 01")},
                      {QStringLiteral("Ville"), QStringLiteral("Paris")},
                      {QStringLiteral("NomContact"), QString()}})
            .num;
    QVERIFY(num > 0);
    Support::AutrePoste b(Fonctionnel::OuvrirBase());
    QVERIFY2(b.ouvert(), b.erreur());

    // A shows the company on the company screen of the main window.
    auto *societes = qobject_cast<FormProspect *>(
        programme.fenetre->AmenerDevant(QStringLiteral("FormProspect")));
    QVERIFY(societes);
    QVERIFY(Ecrans::AppelerEcran(QStringLiteral("FormProspect"), "AfficherItem", {num}));
    FicheSociete *c = societes->Carte;
    c->FinirAnimation();
    QCOMPARE(c->Texte(QStringLiteral("Telephone")), QStringLiteral("01 40 00 00 01"));

    // B changes the telephone; A types a custom field and validates: both stay, no box.
    QVERIFY(b.faire([&] {
               return Fiches::Societes().ecrire(
                   num, {{QStringLiteral("Telephone"), QStringLiteral("02 99 00 00 02")}});
             }).ecrit());
    saisir(c, "Free2", QStringLiteral("Salon A"));
    QStringList vus = regarder(QString(), [&] { cliquer(c->Valider); });
    QCOMPARE(vus, QStringList());
    QVariantMap l = Sql::ligne(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {num});
    QCOMPARE(l.value(QStringLiteral("Telephone")).toString(), QStringLiteral("02 99 00 00 02"));
    QCOMPARE(l.value(QStringLiteral("Free2")).toString(), QStringLiteral("Salon A"));
    QCOMPARE(c->Texte(QStringLiteral("Telephone")), QStringLiteral("02 99 00 00 02"));
    photo(QStringLiteral("champs-differents"));

    // B and A change the same field: A is asked, keeps theirs, and the row holds it.
    QVERIFY(b.faire([&] {
               return Fiches::Societes().ecrire(
                   num, {{QStringLiteral("Free2"), QStringLiteral("Salon B")}});
             }).ecrit());
    saisir(c, "Free2", QStringLiteral("Salon C"));
    vus = regarder(QStringLiteral("Choix1"), [&] { cliquer(c->Valider); });
    QCOMPARE(vus.size(), 1);
    QVERIFY2(vus.first().startsWith(QStringLiteral(
                 "Cette fiche a été modifiée par un autre poste pendant que vous la modifiiez :")),
             qPrintable(vus.first()));
    QVERIFY2(vus.first().contains(QStringLiteral("« Salon C »")) &&
                 vus.first().contains(QStringLiteral("« Salon B »")),
             qPrintable(vus.first()));
    l = Sql::ligne(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {num});
    QCOMPARE(l.value(QStringLiteral("Free2")).toString(), QStringLiteral("Salon C"));
    QCOMPARE(l.value(QStringLiteral("Telephone")).toString(), QStringLiteral("02 99 00 00 02"));
    photo(QStringLiteral("meme-champ"));
  }

  // A pause while typing: the card saves what was typed, the main timer's look at the journal
  // brings that save back, and the next keys still go where the cursor was. Another station's
  // change of the field the user is in leaves it as typed; its other fields follow.
  void pauseEnTapant_data() { Support::moteurs_data(); }
  void pauseEnTapant() {
    Support::Environnement env;
    Fonctionnel::DefinirIdentite(QStringLiteral("paul"), QStringLiteral("poste1"));
    QString erreur;
    const std::unique_ptr<Support::BaseMariaDB> maria = Parcours::BasePartagee(&erreur);
    QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
    Programme programme;
    QTRY_VERIFY(programme.fenetre->isVisible());
    const qint64 num =
        Fiches::Societes()
            .inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                      {QStringLiteral("Telephone"), QStringLiteral("01 40 00 00 01")},
                      {QStringLiteral("NomContact"), QString()}})
            .num;
    QVERIFY(num > 0);
    auto *societes = qobject_cast<FormProspect *>(
        programme.fenetre->AmenerDevant(QStringLiteral("FormProspect")));
    QVERIFY(societes);
    QVERIFY(Ecrans::AppelerEcran(QStringLiteral("FormProspect"), "AfficherItem", {num}));
    FicheSociete *c = societes->Carte;
    c->FinirAnimation();
    const auto enBase = [num](const char *colonne) {
      return Sql::valeur(QStringLiteral("SELECT %1 FROM Societes WHERE Num = ?")
                             .arg(QString::fromLatin1(colonne)),
                         {num})
          .toString();
    };

    programme.fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(programme.fenetre.get()));
    QLineEdit *e = c->Champ(QStringLiteral("Free2"));
    QVERIFY(e);
    e->setFocus();
    QTRY_VERIFY(e->hasFocus());
    taper(e, QStringLiteral("ABC"));
    QTRY_COMPARE_WITH_TIMEOUT(enBase("Free2"), QStringLiteral("ABC"), 5000);
    // The save comes back through the journal within its period; the user still waits.
    QTest::qWait((Changements::kPeriodeTicks + 1) * 1000);
    QCOMPARE(e->text(), QStringLiteral("ABC"));
    QCOMPARE(e->cursorPosition(), 3);
    taper(e, QStringLiteral("DEF"));
    QCOMPARE(e->text(), QStringLiteral("ABCDEF"));
    QTRY_COMPARE_WITH_TIMEOUT(enBase("Free2"), QStringLiteral("ABCDEF"), 5000);
    QTest::qWait((Changements::kPeriodeTicks + 1) * 1000);
    QCOMPARE(e->text(), QStringLiteral("ABCDEF"));
    QCOMPARE(e->cursorPosition(), 6);

    // Another station writes the telephone and the field the user is in.
    Support::AutrePoste b(Fonctionnel::OuvrirBase());
    QVERIFY2(b.ouvert(), b.erreur());
    QVERIFY(b.faire([&] {
               return Fiches::Societes().ecrire(
                   num, {{QStringLiteral("Telephone"), QStringLiteral("02 99 00 00 02")},
                         {QStringLiteral("Free2"), QStringLiteral("Salon B")}});
             }).ecrit());
    QTRY_COMPARE_WITH_TIMEOUT(c->Texte(QStringLiteral("Telephone")),
                              QStringLiteral("02 99 00 00 02"), 6000);
    QCOMPARE(e->text(), QStringLiteral("ABCDEF"));
    QCOMPARE(e->cursorPosition(), 6);
    photo(QStringLiteral("pause"));
  }
};

QTEST_MAIN(TstDeuxPostes)
#include "tst_deuxpostes.moc"
