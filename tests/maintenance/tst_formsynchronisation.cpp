// The synchronisation window driven as a user would, on a seeded base in use (each engine) and
// another base file: its start-up fields, the refusals of "Synchroniser", a pass, "Stopper",
// a second start and "Fermer" during a pass, the two-way option and "derniers jours". With
// TAMSROW_TEST_SHOTS set, the window is saved there as PNG pictures.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "autrebase.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "sync/formsynchronisation.h"
#include "ui/controles.h"

namespace {

using Support::photo;

QString suffixe() {
  return Support::moteurCourant() == Support::Moteur::MariaDB ? QStringLiteral("-mariadb")
                                                              : QString();
}

void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

void taper(QLineEdit *e, const QString &texte) {
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Delete);
  QTest::keyClicks(e, texte);
}

QDateTime il_y_a(int jours) {
  return Horloge::maintenant().addDays(-jours);
}

// Companies of the other base, each with a contact and an event.
void semer(Support::AutreBase &a, const QString &prefixe, int n) {
  for (int i = 0; i < n; ++i) {
    const qint64 s = a.inserer("Societes", {{"RaisonSociale", prefixe + QString::number(i)},
                                            {"CP", "35000"},
                                            {"DateCreation", il_y_a(1)}});
    a.inserer("Contacts", {{"NumSoc", s}, {"Nom", "Contact " + QString::number(i)}});
    a.inserer("Evenements", {{"NumSoc", s},
                             {"DateEvenement", il_y_a(1)},
                             {"DateCreationEvt", il_y_a(1)},
                             {"Detail", "Appel"},
                             {"Utilisateur", "Léa"}});
  }
}

// A row of the base in use written by the fixture, past the tripwire.
qint64 semerIci(const QString &table, const QVariantMap &colonnes) {
  const Support::SemisDeTest semis;
  return Sql::inserer(table, colonnes);
}

int societes() {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toInt();
}

}  // namespace

class TstFormSynchronisation : public QObject {
  Q_OBJECT

 private slots:
  void init() { Synchro::EnregistrerEcrans(); }
  void cleanup() { Ecrans::DechargerTout(); }

  // The window's rules without the window.
  void regles() {
    Support::Environnement env;
    const QString installee =
        Systeme::DossierDonneesCommunes() + QStringLiteral("/TamsrowV5/Quelvar.dat");
    QCOMPARE(ReglesSynchro::AutreBaseInitiale(QStringLiteral("/ailleurs/Quelvar.dat")), installee);
    QCOMPARE(ReglesSynchro::AutreBaseInitiale(installee), QString());
    using ReglesSynchro::Option;
    using Synchronisation::Sens;
    QCOMPARE(ReglesSynchro::SensDe(Option::Bilaterale),
             (QList<Sens>{Sens::MettreAJourActuelle, Sens::MettreAJourAutre}));
    QCOMPARE(ReglesSynchro::SensDe(Option::MettreAJourAutre), QList<Sens>{Sens::MettreAJourAutre});
    QCOMPARE(int(ReglesSynchro::SensLiens(Option::Bilaterale)), int(Sens::MettreAJourActuelle));
    QCOMPARE(ReglesSynchro::Refus(QStringLiteral(" "), QStringLiteral("/a/Quelvar.dat")),
             QStringLiteral("Veuillez indiquer l'emplacement de l'autre base"));
    QCOMPARE(
        ReglesSynchro::Refus(QStringLiteral("/a/Quelvar.dat"), QStringLiteral("/a/Quelvar.dat")),
        QStringLiteral("Vous ne pouvez synchroniser la base avec elle-même"));
    QCOMPARE(
        ReglesSynchro::Refus(QStringLiteral("/b/Quelvar.dat"), QStringLiteral("/a/Quelvar.dat")),
        QString());
  }

  void fenetre_data() { Support::moteurs_data(); }
  void fenetre() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    semerIci("Societes",
                 {{"RaisonSociale", "Ici SA"}, {"CP", "22000"}, {"DateCreation", il_y_a(1)}});
    Support::AutreBase autre(env.nouveauDossier("autre"));
    QVERIFY2(autre.ouverte(), qPrintable(autre.erreur()));
    semer(autre, "Source ", 3);

    auto *f = qobject_cast<FormSynchronisation *>(Ecrans::Devant("FormSynchronisation"));
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QCOMPARE(f->windowTitle(), QStringLiteral("Synchronisation de bases de données"));
    QVERIFY(f->width() <= 1366 && f->height() <= 768);
    QCOMPARE(f->DerniereSynchro->text(), QStringLiteral("5"));
    QVERIFY(f->Option1[0]->isChecked());
    QCOMPARE(f->AutreBase->text(),
             Systeme::DossierDonneesCommunes() + QStringLiteral("/TamsrowV5/Quelvar.dat"));
    if (base.estMariaDB()) {
      QCOMPARE(f->BaseActuelle->text(), QStringLiteral("Base de données MySQL"));
      QVERIFY(!f->Option1[1]->isEnabled());
      QVERIFY(!f->Option1[2]->isEnabled());
    } else {
      QCOMPARE(f->BaseActuelle->text(), base.fichier());
      QVERIFY(f->Option1[1]->isEnabled());
    }

    Systeme::RepondeurEnregistreur rep;
    taper(f->AutreBase, QString());
    cliquer(f->BoutonZel2);
    QCOMPARE(rep.dernier(), QStringLiteral("Veuillez indiquer l'emplacement de l'autre base"));
    if (!base.estMariaDB()) {
      // The base in use written another way is still the base in use.
      taper(f->AutreBase, base.dossier() + QStringLiteral("/./PJ/../Quelvar.dat"));
      cliquer(f->BoutonZel2);
      QCOMPARE(rep.dernier(), QStringLiteral("Vous ne pouvez synchroniser la base avec elle-même"));
      QCOMPARE(societes(), 1);
    }
    rep.vider();

    // "Synchroniser": the three companies come in.
    taper(f->AutreBase, autre.fichier());
    taper(f->DerniereSynchro, QStringLiteral("5 jours"));
    cliquer(f->BoutonZel2);
    QCOMPARE(rep.nombre(), 0);
    QCOMPARE(societes(), 4);
    QCOMPARE(f->Info->text(), QStringLiteral("Synchronisation terminée"));
    QCOMPARE(f->DerniereSynchro->text(), QStringLiteral("5"));
    photo(f, QStringLiteral("formsynchronisation") + suffixe());

    // "Stopper" while the first company is handled; a second start and "Fermer" clicked
    // during the pass are refused.
    semer(autre, "Nouvelle ", 10);
    bool enCours = false, resteOuverte = false;
    QTimer::singleShot(0, f, [&] {
      enCours = f->EnCours();
      cliquer(f->BoutonZel2);
      cliquer(f->BoutonZel1);
      resteOuverte = f->isVisible();
      photo(f, QStringLiteral("formsynchronisation-encours") + suffixe());
      cliquer(f->Interrompre);
    });
    cliquer(f->BoutonZel2);
    QVERIFY(enCours);
    QVERIFY(resteOuverte);
    QVERIFY(f->isVisible());
    QVERIFY(!f->EnCours());
    QCOMPARE(int(f->DernierResultat().fin), int(Synchronisation::Fin::SansLiens));
    QCOMPARE(f->DernierResultat().societes, 0);  // "Source 0" was there already
    QCOMPARE(societes(), 4);
    QCOMPARE(f->Info->text(), QStringLiteral("Synchronisation terminée"));
    QCOMPARE(rep.nombre(), 0);
    // The next start goes on with a cleared stop flag.
    cliquer(f->BoutonZel2);
    QCOMPARE(societes(), 14);

    // "derniers jours": the links step alone.
    const qint64 s =
        autre.valeur("SELECT Num FROM Societes WHERE RaisonSociale = 'Source 0'").toLongLong();
    const qint64 cv = autre.inserer("CV", {{"NumSoc", s}, {"Nom", "Lien"}, {"Prenom", "Seul"}});
    const qint64 ao =
        autre.inserer("AO", {{"NumSoc", s}, {"Fonction", "F"}, {"ReferenceAO", "L-1"}});
    autre.inserer(
        "CVAO", {{"NumCV", cv}, {"NumAO", ao}, {"Categorie", "Proposé"}, {"DateLien", il_y_a(1)}});
    semerIci("CV", {{"NumSoc", 1}, {"Nom", "Lien"}, {"Prenom", "Seul"}});
    semerIci("AO", {{"NumSoc", 1}, {"Fonction", "F"}, {"ReferenceAO", "L-1"}});
    QTest::mouseClick(f->Label5, Qt::LeftButton);
    QCOMPARE(f->DernierResultat().liens, 1);
    QCOMPARE(f->DernierResultat().societes, 0);
    QCOMPARE(Sql::valeur("SELECT Utilisateur FROM CVAO").toString(), QStringLiteral("Synchro"));

    cliquer(f->BoutonZel1);
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormSynchronisation")));
  }

  // Without right 11 "Synchroniser" and the links step are refused in a box in front, in the
  // program's one refusal text, and nothing comes in; the days field stays as typed.
  void sansDroit_data() { Support::moteurs_data(); }
  void sansDroit() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    semerIci("Societes",
                 {{"RaisonSociale", "Ici SA"}, {"CP", "22000"}, {"DateCreation", il_y_a(1)}});
    Support::AutreBase autre(env.nouveauDossier("autre"));
    QVERIFY2(autre.ouverte(), qPrintable(autre.erreur()));
    semer(autre, "Source ", 2);
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0;1;1;1;1;1;1;");
    auto *f = qobject_cast<FormSynchronisation *>(Ecrans::Devant("FormSynchronisation"));
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QVERIFY(f->width() <= 1024 && f->height() <= 768);
    taper(f->AutreBase, autre.fichier());
    taper(f->DerniereSynchro, QStringLiteral("7 jours"));
    Systeme::RepondeurEnregistreur rep;
    cliquer(f->BoutonZel2);
    QCOMPARE(rep.nombre(), 1);
    QCOMPARE(rep.dernier(), Fonctionnel::TexteSansDroits());
    QCOMPARE(int(f->DernierResultat().fin), int(Synchronisation::Fin::SansDroit));
    QCOMPARE(f->DerniereSynchro->text(), QStringLiteral("7 jours"));
    QTest::mouseClick(f->Label5, Qt::LeftButton);
    QCOMPARE(rep.nombre(), 2);
    QCOMPARE(rep.dernier(), Fonctionnel::TexteSansDroits());
    QCOMPARE(societes(), 1);
    photo(f, QStringLiteral("formsynchronisation-sansdroit") + suffixe());
  }

  // The two-way option runs both directions; the update-other option is left selected.
  void bilaterale() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    semerIci("Societes",
                 {{"RaisonSociale", "Ici SA"}, {"CP", "22000"}, {"DateCreation", il_y_a(1)}});
    Support::AutreBase autre(env.nouveauDossier("autre"));
    semer(autre, "Source ", 2);
    auto *f = qobject_cast<FormSynchronisation *>(Ecrans::Devant("FormSynchronisation"));
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    taper(f->AutreBase, autre.fichier());
    QTest::mouseClick(f->Option1[2], Qt::LeftButton, {}, QPoint(8, f->Option1[2]->height() / 2));
    QVERIFY(f->Option1[2]->isChecked());
    Systeme::RepondeurEnregistreur rep;
    cliquer(f->BoutonZel2);
    QCOMPARE(societes(), 3);
    QCOMPARE(autre.compter("SELECT COUNT(*) FROM Societes"), 3);
    QVERIFY(f->Option1[1]->isChecked());
    photo(f, QStringLiteral("formsynchronisation-bilaterale"));
  }

  // A stop during the first direction of a two-way run ends that direction only.
  void bilateraleStoppee() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    semerIci("Societes",
                 {{"RaisonSociale", "Ici SA"}, {"CP", "22000"}, {"DateCreation", il_y_a(1)}});
    Support::AutreBase autre(env.nouveauDossier("autre"));
    semer(autre, "Source ", 2);
    auto *f = qobject_cast<FormSynchronisation *>(Ecrans::Devant("FormSynchronisation"));
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    taper(f->AutreBase, autre.fichier());
    f->Option1[2]->setChecked(true);
    Systeme::RepondeurEnregistreur rep;
    QTimer::singleShot(0, f, [&] { cliquer(f->Interrompre); });
    cliquer(f->BoutonZel2);
    // "Source 0" came in before the stop, "Source 1" did not; the base in use went over whole.
    QCOMPARE(societes(), 2);
    QCOMPARE(autre.compter("SELECT COUNT(*) FROM Societes WHERE RaisonSociale = 'Ici SA'"), 1);
    QCOMPARE(int(f->DernierResultat().fin), int(Synchronisation::Fin::Normale));
  }
};

QTEST_MAIN(TstFormSynchronisation)
#include "tst_formsynchronisation.moc"
