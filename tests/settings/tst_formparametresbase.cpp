// The settings window's base and maintenance commands driven on a seeded base: the MySQL page
// typed, tested and connected to a fresh database of the server ./test starts; the index
// rebuild, the backup, the history and the unlocking from their labels; a base chosen through
// the file picker.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>
#include <QtTest>

#include "bancparametres.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/droits.h"
#include "data/formodbcssl.h"
#include "data/parametres.h"
#include "data/schema.h"
#include "data/sql.h"
#include "settings/formparametres.h"
#include "settings/reglesbase.h"
#include "settings/reglesmaintenance.h"
#include "support/data/photo.h"
#include "ui/controles.h"

namespace {

template <class T>
T *controle(QWidget *w, const char *nom) {
  T *c = w->findChild<T *>(QString::fromUtf8(nom));
  if (!c) qWarning("controle absent : %s", nom);
  return c;
}

void cliquer(QWidget *w) {
  QVERIFY(w);
  QVERIFY(w->isVisible());
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
}

void taper(QLineEdit *t, const QString &texte) {
  QVERIFY(t);
  t->setFocus();
  t->selectAll();
  QTest::keyClick(t, Qt::Key_Delete);
  QTest::keyClicks(t, texte);
}

FormParametres *ouvrir(int section) {
  Ecrans::AfficherParam(section);
  return FormParametres::Instance();
}

int compteServeur(const Support::BaseMariaDB &b, const char *table) {
  QSqlQuery q(b.connexion());
  if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)) || !q.next()) return -1;
  return q.value(0).toInt();
}

}  // namespace

class TstFormParametresBase : public QObject {
  Q_OBJECT

 private slots:
  void init() { Parametrage::EnregistrerEcrans({}); }
  void cleanup() {
    Ecrans::DechargerTout();
    FormParametres::RetablirDialogues();
    Fonctionnel::FermerBase();
    principale().reinitialiser();
  }

  // Section 19: the fields typed, "Tester les paramètres de connexion" (the test runs aside and
  // answers), then "Se connecter à cette base de données": the server receives the users and
  // templates and becomes the base of the program; the window stays open.
  void mysql() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    Sql::inserer(QStringLiteral("Modeles"), {{QStringLiteral("NomModele"), QStringLiteral("Relance")}});
    // Every template of the local base goes: the one added and those of its first start.
    const int modeles = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Modeles")).toInt();
    QVERIFY(modeles > 1);
    Support::BaseMariaDB serveur;
    QVERIFY2(serveur.ouverte(), serveur.erreur());
    QVERIFY(Schema::creerTables(serveur.connexion()));
    Fonctionnel::UtiliserConnexion(QString());
    const Support::ServeurMariaDB s = Support::serveurMariaDB();

    FormParametres *f = ouvrir(19);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QCOMPARE(f->TitreParam->text(), QStringLiteral("Paramètres de connexion à un serveur de base de données MySQL"));
    // A required field empty: its message, nothing tested.
    cliquer(controle<QLabel>(f, "Label21"));
    QCOMPARE(r.dernier(), QStringLiteral("ODBCserveur, Information obligatoire"));
    QVERIFY(!f->TestEnCours());
    taper(controle<QLineEdit>(f, "ODBCserveur"), s.hote + QLatin1Char(':') + QString::number(s.port));
    taper(controle<QLineEdit>(f, "ODBCdatabase"), serveur.nomBase());
    taper(controle<QLineEdit>(f, "ODBCid"), s.utilisateur);
    taper(controle<QLineEdit>(f, "ODBCpws"), s.motDePasse);
    QVERIFY(controle<QLineEdit>(f, "ODBCconnexion")->text().contains(QLatin1String(";PWD=****;")));
    r.vider();
    cliquer(controle<QLabel>(f, "Label21"));
    QTRY_COMPARE_WITH_TIMEOUT(r.dernier(), QStringLiteral("Connexion réussie"), 15000);
    for (ReglesMySQL::Etat e : f->page().Indic) QCOMPARE(e, ReglesMySQL::Etat::Valide);
    QVERIFY(!Fonctionnel::ModeODBC());
    QCOMPARE(compteServeur(serveur, "Utilisateurs"), 0);
    Support::photo(f, QStringLiteral("parametres-mysql-teste"));

    r.vider();
    cliquer(controle<QLabel>(f, "Label22"));
    QTRY_COMPARE_WITH_TIMEOUT(r.dernier(), QStringLiteral("La base MySQL Orvelle est désignée comme base par défaut"),
                              15000);
    QVERIFY(Fonctionnel::ModeODBC());
    QCOMPARE(compteServeur(serveur, "Modeles"), modeles);
    QVERIFY(compteServeur(serveur, "Utilisateurs") >= 2);
    QCOMPARE(FormParametres::Instance(), f);
    QCOMPARE(controle<QLineEdit>(f, "ODBCdatabase")->text(), serveur.nomBase());
    Support::photo(f, QStringLiteral("parametres-mysql-connecte"));
    Fonctionnel::FermerBase();
  }

  // Section 19, "Configuration SSL": what the SSL window validates shows at once in the
  // connection text; what it cancels changes nothing.
  void ssl() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    FormParametres *f = ouvrir(19);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    taper(controle<QLineEdit>(f, "ODBCserveur"), QStringLiteral("db.exemple.fr"));
    auto *bouton = controle<BoutonZel>(f, "BoutonZel4");
    QVERIFY(bouton);
    QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->zoneLegende().center());
    auto *fenetre = f->findChild<FormODBCSSL *>();
    QVERIFY(fenetre);
    QTRY_VERIFY(fenetre->isVisible());
    auto *connexion = controle<QLineEdit>(f, "ODBCconnexion");
    QVERIFY(!connexion->text().contains(QLatin1String("SSLCERT=")));
    taper(controle<QLineEdit>(fenetre, "SSLCert"), QStringLiteral("/etc/ssl/poste.pem"));
    QTest::mouseClick(controle<QWidget>(fenetre, "Annuler"), Qt::LeftButton);
    QVERIFY(!connexion->text().contains(QLatin1String("SSLCERT=")));
    QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->zoneLegende().center());
    QTRY_VERIFY(fenetre->isVisible());
    taper(controle<QLineEdit>(fenetre, "SSLCert"), QStringLiteral("/etc/ssl/poste.pem"));
    QTest::mouseClick(controle<QWidget>(fenetre, "Valider"), Qt::LeftButton);
    QVERIFY(!fenetre->isVisible());
    QVERIFY2(connexion->text().contains(QLatin1String("SSLCERT=/etc/ssl/poste.pem")),
             qPrintable(connexion->text()));
    // A verified server asked: the page says the check made before each connection, and what
    // stays kept but not applied.
    auto *ssl = controle<QLabel>(f, "SSLNonAppliquees");
    QVERIFY(ssl);
    QVERIFY(!ssl->isVisible());
    QTest::mouseClick(bouton, Qt::LeftButton, {}, bouton->zoneLegende().center());
    QTRY_VERIFY(fenetre->isVisible());
    auto *mode = controle<QComboBox>(fenetre, "SSLMode");
    QVERIFY(mode);
    mode->setCurrentText(QStringLiteral("VERIFY_IDENTITY"));
    taper(controle<QLineEdit>(fenetre, "RSAKey"), QStringLiteral("/etc/ssl/rsa.pem"));
    Support::photo(fenetre, QStringLiteral("parametres-mysql-ssl-fenetre"));
    QTest::mouseClick(controle<QWidget>(fenetre, "Valider"), Qt::LeftButton);
    QVERIFY(connexion->text().contains(QLatin1String("SSLMODE=VERIFY_IDENTITY")));
    QTRY_VERIFY(ssl->isVisible());
    QCOMPARE(ssl->text(),
             QStringLiteral("Certificat du serveur vérifié avant chaque connexion (autorité de "
                            "certification et nom du serveur).\nOptions SSL conservées mais non "
                            "appliquées : RSAKEY"));
    Support::photo(f, QStringLiteral("parametres-mysql-ssl"));
  }

  // "Dédoublonner" whose deletion the base refuses: the window says it failed and why,
  // instead of showing nothing.
  void doublonsRefuses_data() { Support::moteurs_data(); }
  void doublonsRefuses() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    const qint64 soc = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("DUPRE")}});
    for (int i = 0; i < 2; ++i)
      Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), soc},
                                                {QStringLiteral("Nom"), QStringLiteral("Martin")},
                                                {QStringLiteral("Email"), QStringLiteral("m@d.fr")}});
    const QString refus =
        banc.base->estMariaDB()
            ? QStringLiteral("CREATE TRIGGER refus BEFORE DELETE ON Contacts FOR EACH ROW "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'suppression interdite'")
            : QStringLiteral("CREATE TRIGGER refus BEFORE DELETE ON Contacts BEGIN SELECT "
                             "RAISE(ABORT, 'suppression interdite'); END");
    QVERIFY(Sql::executer(refus).isActive());
    FormParametres *f = ouvrir(16);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    r.repondre({1, 2});
    cliquer(controle<QLabel>(f, "Label12"));
    QVERIFY2(r.dernier().startsWith(
                 QStringLiteral("La suppression des contacts en double a échoué")),
             qPrintable(r.textes().join(QStringLiteral(" | "))));
    QVERIFY2(r.dernier().contains(QStringLiteral("suppression interdite")), qPrintable(r.dernier()));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"), {soc})
                 .toInt(),
             2);
  }

  // Sections 16, 8, 11, 12 and 18: the index rebuilt, a backup, the history shown and
  // forgotten, the update page, the unlocking.
  void commandes() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    Fonctionnel::UtiliserConnexion(QString());
    for (int i = 0; i < 4; ++i)
      Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("ContenuCV"), QStringLiteral("Ingénieur Java")}});
    QVERIFY(ReglesBase::AjouterHistorique(QStringLiteral("/srv/ancienne/Quelvar.dat")));

    FormParametres *f = ouvrir(16);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    r.repondre({1});
    cliquer(controle<QLabel>(f, "Label15"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT NumCV FROM Lexique WHERE Mot = ?"), {QStringLiteral("JAVA")}).toString(),
             QStringLiteral("1 2 3 4"));
    r.repondre({1});
    cliquer(controle<QLabel>(f, "Label5_50"));
    QVERIFY2(r.dernier().startsWith(QStringLiteral("Sauvegarde effectuée dans ") +
                                    QDir::toNativeSeparators(ReglesBase::FichierSauvegarde())),
             qPrintable(r.dernier()));
    QVERIFY(QFileInfo::exists(ReglesBase::FichierSauvegarde()));
    QVERIFY(!controle<QWidget>(f, "ModeSynchro")->isEnabled());  // a base of this computer's disks
    // The maintenance commands ask first: "Annuler" leaves it there; "Ok" runs and tells, the
    // duplicates' result even when nothing was found (no event at all here).
    r.vider();
    r.repondre({2});
    cliquer(controle<QLabel>(f, "Label12"));
    QCOMPARE(r.nombre(), 1);
    QVERIFY(r.questions().at(0));
    r.repondre({1});
    cliquer(controle<QLabel>(f, "Label12"));
    QCOMPARE(r.nombre(), 3);
    QCOMPARE(r.dernier(), QStringLiteral("Aucun doublon trouvé : rien n'a été supprimé."));
    r.vider();
    r.repondre({2});
    cliquer(controle<QLabel>(f, "Label8"));
    QCOMPARE(r.nombre(), 1);
    r.repondre({1});
    cliquer(controle<QLabel>(f, "Label8"));
    QCOMPARE(r.nombre(), 3);
    QVERIFY2(r.dernier().startsWith(QStringLiteral("Opérations de maintenance terminées.\r\n")),
             qPrintable(r.dernier()));
    r.vider();
    r.repondre({2});
    cliquer(controle<QLabel>(f, "Label10"));
    QCOMPARE(r.textes(),
             QStringList{QStringLiteral(
                 "Cette opération effectue un réafectation des documents aux candidats")});

    ouvrir(8);
    auto *liste = controle<QListWidget>(f, "ListeBases");
    QCOMPARE(liste->count(), 1);
    Support::photo(f, QStringLiteral("parametres-base-commandes"));
    cliquer(controle<QLabel>(f, "Label13"));
    QCOMPARE(liste->count(), 0);
    QVERIFY(!QFileInfo::exists(ReglesBase::FichierHistorique()));

    QUrl ouverte;
    FormParametres::dialogues().adresse = [&ouverte](const QUrl &u) {
      ouverte = u;
      return true;
    };
    ouvrir(11);
    r.repondre({1});
    cliquer(controle<QLabel>(f, "Label16"));
    QVERIFY(ouverte.isValid());

    ouvrir(12);
    QCOMPARE(f->TitreParam->text(), QStringLiteral("Mise en réseau de l'application"));
    // The advice: a local base is refused by a second computer; several computers share a
    // MariaDB base, never the local file in a network folder.
    {
      // The page: the first parent of the unlocking command that holds the whole procedure.
      QWidget *cadre = controle<QLabel>(f, "Label7")->parentWidget();
      while (cadre && !cadre->findChild<QLabel *>(QStringLiteral("Label6")))
        cadre = cadre->parentWidget();
      QVERIFY(cadre);
      QStringList textes;
      for (const QLabel *l : cadre->findChildren<QLabel *>())
        if (l->isVisibleTo(f)) textes << l->text();
      const QString page = textes.join(u'\n');
      QVERIFY2(page.contains(QStringLiteral("passez à une base MariaDB (ou MySQL) partagée")),
               qPrintable(page));
      QVERIFY(page.contains(QStringLiteral("« Se connecter à une base MySQL »")));
      QVERIFY(
          !page.contains(QStringLiteral("accessible en lecture et en écriture à tous les postes")));
      QVERIFY(!page.contains(QStringLiteral("désigner le fichier Quelvar.dat du dossier partagé")));
    }
    Support::photo(f, QStringLiteral("parametres-reseau"));
    cliquer(controle<QLabel>(f, "Label7"));
    QCOMPARE(r.dernier(), QStringLiteral("La base est déverrouillée pour la journée."));
    ouvrir(18);
    cliquer(controle<QLabel>(f, "Label20"));
    QVERIFY(r.dernier().startsWith(QStringLiteral("La base de données est déjà déverrouillée (")));
  }

  // A user without right 11: every command on the whole base (sections 12, 16, 18 and 19) is
  // greyed with the refusal as its tip, a click asks nothing and the purge's rule refuses too.
  // With the right, the purge from its label asks twice, empties the base, tells how many rows
  // went and writes its line in the activity journal.
  void commandesBaseDroit11_data() { Support::moteurs_data(); }
  void commandesBaseDroit11() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    QVERIFY(QDir().mkpath(principale().Chemin + QStringLiteral("/PJ")));
    Sql::inserer(QStringLiteral("Societes"),
                 {{QStringLiteral("RaisonSociale"), QStringLiteral("Acme")}});
    Sql::inserer(QStringLiteral("CV"),
                 {{QStringLiteral("ContenuCV"), QStringLiteral("Ingénieur Java")}});
    const auto compte = [](const char *table) {
      return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
    };
    const char *commandes[] = {"ToutPurger", "Label15", "Label26",  "Label12",   "Label8",
                               "Label10",    "Label23", "Label18",  "Compacter", "Label7",
                               "Label20",    "Label27", "Label5_50"};

    BancParametres::droit11(false);
    FormParametres *f = ouvrir(16);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    for (const char *nom : commandes) {
      auto *l = controle<QLabel>(f, nom);
      QVERIFY(l);
      QVERIFY2(!l->isEnabled(), nom);
      QCOMPARE(l->toolTip(), Fonctionnel::TexteSansDroits());
    }
    // The other commands of the page stay.
    QVERIFY(controle<QLabel>(f, "Label14")->isEnabled());
    Support::photo(f, QStringLiteral("parametres-systeme-sans-droit11") + Support::suffixe());
    r.vider();
    for (const char *nom : {"ToutPurger", "Label15", "Label12", "Label8"})
      cliquer(controle<QLabel>(f, nom));
    QCOMPARE(r.nombre(), 0);
    QCOMPARE(compte("Societes"), 1);
    QCOMPARE(compte("CV"), 1);
    const Systeme::Avis refus = ReglesMaintenance::Purger(Systeme::QuestionParMessage());
    QCOMPARE(refus.message, Fonctionnel::TexteSansDroits());
    QCOMPARE(r.nombre(), 0);
    QCOMPARE(compte("Societes"), 1);
    Ecrans::DechargerTout();

    BancParametres::droit11(true);
    f = ouvrir(16);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    auto *purge = controle<QLabel>(f, "ToutPurger");
    QVERIFY(purge->isEnabled());
    const int lignes = Systeme::LireFichier(Systeme::FichierJournal())
                           .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                           .size();
    r.repondre({1, 1});
    cliquer(purge);
    QCOMPARE(r.nombre(), 3);
    QCOMPARE(r.dernier(), QStringLiteral("Purge de la base terminée : 2 lignes supprimées."));
    QCOMPARE(compte("Societes"), 0);
    QCOMPARE(compte("CV"), 0);
    const QStringList journal = Systeme::LireFichier(Systeme::FichierJournal())
                                    .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(journal.size(), lignes + 1);
    QCOMPARE(journal.last(), QStringLiteral("16/03/2026 10:00:00 ") + principale().Utilisateur +
                                 QStringLiteral(" : Purger toute la base : 2 lignes supprimées"));
    // The index rebuilt from its label tells what it did.
    Sql::inserer(QStringLiteral("CV"),
                 {{QStringLiteral("ContenuCV"), QStringLiteral("Ingénieur Java")}});
    r.vider();
    r.repondre({1});
    cliquer(controle<QLabel>(f, "Label15"));
    QCOMPARE(r.dernier(), QStringLiteral("Réindexation terminée : 1 CV indexé."));
    QVERIFY(Systeme::LireFichier(Systeme::FichierJournal())
                .contains(QStringLiteral(" : Recalcul de l'index des CV : 1 CV lu, ")));
  }

  // "Se connecter à une base collaborative": the file picked becomes the base; the window goes.
  void choisirBase() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    Fonctionnel::UtiliserConnexion(QString());
    const QString autre = banc.env->nouveauDossier(QStringLiteral("Partage")) + QStringLiteral("/Quelvar.dat");
    QVERIFY(Schema::creerFichierBase(autre));
    FormParametres::dialogues().fichierBase = [autre] { return autre; };
    FormParametres *f = ouvrir(8);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    cliquer(controle<QLabel>(f, "Label5_88"));
    QCOMPARE(principale().Chemin, QFileInfo(autre).absolutePath());
    QTRY_VERIFY(!FormParametres::Instance());
    QCOMPARE(ReglesBase::Historique(), QStringList{autre});
    QVERIFY(Sql::existe(QStringLiteral("SELECT * FROM Utilisateurs WHERE UserName = ?"), {QStringLiteral("jean")}));
  }
};

QTEST_MAIN(TstFormParametresBase)
#include "tst_formparametresbase.moc"
