// The start of a user's work and the saving of the settings, on both engines: rows created on
// first use with their default rights (right 11 for the first user only), the settings read
// back, the user list, secrets kept out of the base, saves that write only what changed and
// keep what another user stored meanwhile, and failures told only while the window is shown.
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

using Parametres::Moitie;

namespace {

const QString kTous17 = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;");
const QString kSans11_17 = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0;1;1;1;1;1;");
const QString kSans11_13 = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0;1;");

// A row of Utilisateurs written by hand (another user, an older copy).
void ajouterLigne(const QString &userName, const QString &ordinateur, const QString &utilisateur,
                  const QString &droits, const QString &parametres) {
  QVERIFY(Sql::inserer(QStringLiteral("Utilisateurs"),
                       {{QStringLiteral("UserName"), userName},
                        {QStringLiteral("ComputerName"), ordinateur},
                        {QStringLiteral("Utilisateur"), utilisateur},
                        {QStringLiteral("Droits"), droits},
                        {QStringLiteral("Parametres"), parametres}}) > 0);
}

QVariantMap ligneDe(const QString &userName, const QString &ordinateur = QString()) {
  if (userName == QLatin1String("Systeme"))
    return Sql::ligne(QStringLiteral("SELECT * FROM Utilisateurs WHERE UserName = ?"), {userName});
  return Sql::ligne(
      QStringLiteral("SELECT * FROM Utilisateurs WHERE UserName = ? AND ComputerName = ?"),
      {userName, ordinateur});
}

QString parametresDe(const QString &userName, const QString &ordinateur = QString()) {
  return ligneDe(userName, ordinateur).value(QStringLiteral("Parametres")).toString();
}

// A write of another copy of the program (another user's, the administrator's): not this
// copy's, so outside its gate.
QSqlQuery autreCopie(const QString &sql, const QVariantList &valeurs = {}) {
  Support::SemisDeTest semis;
  return Sql::executer(sql, valeurs);
}

int nombreLignes() {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Utilisateurs")).toInt();
}

// A fresh run of the program: the state of a program that has just started, same base.
void redemarrer() {
  const QString chemin = principale().Chemin;
  principale().reinitialiser();
  principale().Chemin = chemin;
  Fonctionnel::ReinitialiserParametres();
}

}  // namespace

class TstUtilisateurs : public QObject {
  Q_OBJECT
 private slots:
  void init() { Fonctionnel::DefinirIdentite(QStringLiteral("jean"), QStringLiteral("poste1")); }
  void cleanup() {
    Fonctionnel::DefinirIdentite(QString(), QString());
    Fonctionnel::ReinitialiserParametres();
    LiensFenetre::Delier();
  }

  void premierDemarrage_data() { Support::moteurs_data(); }
  void premierDemarrage() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Principale &p = principale();
    QStringList accueil;
    LiensFenetre::liens().infoAccueil = [&accueil](const QString &t) { accueil << t; };
    Fonctionnel::OuvrirUtilisateur();

    const QVariantMap systeme = ligneDe(QStringLiteral("Systeme"));
    QCOMPARE(systeme.value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("Systeme"));
    QCOMPARE(systeme.value(QStringLiteral("Parametres")).toString(), QString());
    QCOMPARE(systeme.value(QStringLiteral("Droits")).toString(), QString());
    QCOMPARE(Sql::lireDate(systeme.value(QStringLiteral("DateConnexion"))), QDate(2026, 3, 16));
    // The first user of the base holds every right of the default, right 11 included.
    const QVariantMap moi = ligneDe(QStringLiteral("jean"), QStringLiteral("poste1"));
    QCOMPARE(moi.value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("jean"));
    QCOMPARE(moi.value(QStringLiteral("Droits")).toString(), kTous17);
    QCOMPARE(moi.value(QStringLiteral("Parametres")).toString(), QString());
    QCOMPARE(p.Utilisateur, QStringLiteral("jean"));
    // The rights written apply at once: right 13 (candidates) too, without a restart.
    QCOMPARE(p.Droits, kTous17);
    QVERIFY(Fonctionnel::Droit(11));
    QVERIFY(Fonctionnel::Droit(13));
    QCOMPARE(p.ListeUtilisateurs, (QStringList{"jean", "Systeme"}));
    QCOMPARE(p.NbSoc, QStringLiteral("0"));
    QVERIFY(!p.PosteSynchro);
    QVERIFY(!p.Terminer);
    // The record keeps its defaults.
    QCOMPARE(Parametres::Valeur(QStringLiteral("TVA")), QStringLiteral("20"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("PorPOP")), QStringLiteral("110"));
    QCOMPARE(accueil, QStringList{QStringLiteral("Chargement des Utilisateurs")});

    // A second start finds both rows again, and does not add them twice.
    redemarrer();
    p.Argument = QStringLiteral("Auto");
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(nombreLignes(), 2);
    QCOMPARE(p.Droits, kTous17);
    QCOMPARE(accueil.size(), 1);  // the splash label is left alone with an argument
  }

  void droitsParDefaut_data() { Support::moteurs_data(); }
  void droitsParDefaut() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Principale &p = principale();
    ajouterLigne(QStringLiteral("admin"), QStringLiteral("serveur"), QStringLiteral("Admin"),
                 kTous17, QString());
    // A later user does not receive right 11, neither in the row nor during this run.
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(ligneDe(QStringLiteral("jean"), QStringLiteral("poste1"))
                 .value(QStringLiteral("Droits"))
                 .toString(),
             kSans11_17);
    QCOMPARE(p.Droits, kSans11_17);
    QVERIFY(!Fonctionnel::Droit(11));
    QVERIFY(Fonctionnel::Droit(0) && Fonctionnel::Droit(12) && Fonctionnel::Droit(13));

    // A row whose rights are empty gets the default in the row and in memory alike.
    redemarrer();
    autreCopie(QStringLiteral("UPDATE Utilisateurs SET Droits = '' WHERE UserName = 'jean'"));
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(ligneDe(QStringLiteral("jean"), QStringLiteral("poste1"))
                 .value(QStringLiteral("Droits"))
                 .toString(),
             kSans11_17);
    QCOMPARE(p.Droits, kSans11_17);
    QVERIFY(Fonctionnel::Droit(13));

    // Fewer than 11 characters: replaced in memory only; 11 characters stay as stored.
    redemarrer();
    autreCopie(
        QStringLiteral("UPDATE Utilisateurs SET Droits = '0;0;0;0;0;' WHERE UserName = 'jean'"));
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(p.Droits, kSans11_13);
    QCOMPARE(ligneDe(QStringLiteral("jean"), QStringLiteral("poste1"))
                 .value(QStringLiteral("Droits"))
                 .toString(),
             QStringLiteral("0;0;0;0;0;"));
    redemarrer();
    autreCopie(
        QStringLiteral("UPDATE Utilisateurs SET Droits = '0;1;0;1;0;1' WHERE UserName = 'jean'"));
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(p.Droits, QStringLiteral("0;1;0;1;0;1"));
  }

  void identite_data() { Support::moteurs_data(); }
  void identite() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Principale &p = principale();
    Fonctionnel::DefinirIdentite(QStringLiteral("o'neil"), QStringLiteral("poste1"));
    QCOMPARE(Fonctionnel::CleUtilisateur(), QStringLiteral("o neil"));
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(p.Utilisateur, QStringLiteral("o neil"));
    QVERIFY(!ligneDe(QStringLiteral("o neil"), QStringLiteral("poste1")).isEmpty());
    redemarrer();
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(nombreLignes(), 2);

    // The same account on another computer is another row of the same person: the display
    // name comes from the row, apostrophes made blanks, and follows him to a new computer.
    redemarrer();
    autreCopie(QStringLiteral("UPDATE Utilisateurs SET Utilisateur = ? WHERE UserName = ?"),
               {QStringLiteral("Patrick O'Neil"), QStringLiteral("o neil")});
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(p.Utilisateur, QStringLiteral("Patrick O Neil"));
    Fonctionnel::DefinirIdentite(QStringLiteral("o'neil"), QStringLiteral("portable"));
    redemarrer();
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(nombreLignes(), 3);
    QCOMPARE(p.Utilisateur, QStringLiteral("Patrick O Neil"));
  }

  void listeEtSynchro_data() { Support::moteurs_data(); }
  void listeEtSynchro() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Principale &p = principale();
    ajouterLigne(QStringLiteral("jean"), QStringLiteral("poste1"), QStringLiteral("Jérôme"),
                 kTous17, QStringLiteral("MonService=Ventes\r\n"));
    // The same display name on another computer in deferred-write mode: not another user.
    ajouterLigne(QStringLiteral("jean"), QStringLiteral("portable"), QStringLiteral("Jérôme"),
                 kTous17, QStringLiteral("ModeSynchro=1\r\n"));
    ajouterLigne(QStringLiteral("anne"), QStringLiteral("poste2"), QStringLiteral("Anne"), kTous17,
                 QStringLiteral("ModeSynchro=0\r\n"));
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(p.Utilisateur, QStringLiteral("Jérôme"));
    QVERIFY(!p.PosteSynchro);
    QCOMPARE(p.ListeUtilisateurs.count(QStringLiteral("Jérôme")), 2);
    QVERIFY(p.ListeUtilisateurs.contains(QStringLiteral("Anne")));
    QCOMPARE(p.ListeUtilisateurs.size(), 4);  // the Systeme row included
    QCOMPARE(Parametres::Valeur(QStringLiteral("MonService")), QStringLiteral("Ventes"));

    // Another user working on a local copy makes this computer the master.
    redemarrer();
    autreCopie(QStringLiteral("UPDATE Utilisateurs SET Parametres = ? WHERE UserName = ?"),
               {QStringLiteral("ModeSynchro=1\r\n"), QStringLiteral("anne")});
    Fonctionnel::OuvrirUtilisateur();
    QVERIFY(p.PosteSynchro);
  }

  // The users list read again while the program runs is the base's list as the start-up reads
  // it: a user come since joins it, one deleted or renamed since (here or on another computer)
  // leaves it, this user always in it; one name a row. The lists shown are told only when it
  // changed; a base that cannot be read leaves it as it was.
  void relire_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("instruction");  // another copy's write to the users' rows
    QTest::addColumn<QVariantList>("valeurs");
    QTest::addColumn<QStringList>("liste");  // the list read again
    QTest::addColumn<bool>("signale");
    const QString anne = QStringLiteral("Anne"), jerome = QStringLiteral("Jérôme"),
                  systeme = QStringLiteral("Systeme");
    Support::lignesMoteurs("rien de changé", QStringLiteral("SELECT 1"), QVariantList(),
                           QStringList{anne, jerome, systeme}, false);
    Support::lignesMoteurs(
        "arrivée",
        QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur) "
                       "VALUES (?, ?, ?)"),
        QVariantList{QStringLiteral("lucie"), QStringLiteral("poste3"), QStringLiteral("Lucie")},
        QStringList{anne, jerome, QStringLiteral("Lucie"), systeme}, true);
    Support::lignesMoteurs(
        "suppression", QStringLiteral("DELETE FROM Utilisateurs WHERE UserName = ?"),
        QVariantList{QStringLiteral("anne")}, QStringList{jerome, systeme}, true);
    Support::lignesMoteurs(
        "renommage", QStringLiteral("UPDATE Utilisateurs SET Utilisateur = ? WHERE UserName = ?"),
        QVariantList{QStringLiteral("Zoé"), QStringLiteral("anne")},
        QStringList{jerome, systeme, QStringLiteral("Zoé")}, true);
    // The user's own row gone: he stays in the list, at its end.
    Support::lignesMoteurs(
        "sa propre ligne supprimée", QStringLiteral("DELETE FROM Utilisateurs WHERE UserName = ?"),
        QVariantList{QStringLiteral("jean")}, QStringList{anne, systeme, jerome}, true);
    Support::lignesMoteurs("table illisible", QStringLiteral("DROP TABLE Utilisateurs"),
                           QVariantList(), QStringList{anne, jerome, systeme}, false);
  }
  void relire() {
    QFETCH(QString, instruction);
    QFETCH(QVariantList, valeurs);
    QFETCH(QStringList, liste);
    QFETCH(bool, signale);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    ajouterLigne(QStringLiteral("anne"), QStringLiteral("poste2"), QStringLiteral("Anne"), kTous17,
                 QString());
    Fonctionnel::OuvrirUtilisateur();
    Principale &p = principale();
    QCOMPARE(p.Utilisateur, QStringLiteral("jean"));
    // Jean's display name, as his next start reads it.
    autreCopie(QStringLiteral("UPDATE Utilisateurs SET Utilisateur = ? WHERE UserName = ?"),
               {QStringLiteral("Jérôme"), QStringLiteral("jean")});
    p.Utilisateur = QStringLiteral("Jérôme");
    QCOMPARE(
        Fonctionnel::RelireUtilisateurs(),
        (QStringList{QStringLiteral("Anne"), QStringLiteral("Jérôme"), QStringLiteral("Systeme")}));
    QSignalSpy signal(&Fonctionnel::SuiviUtilisateurs::instance(),
                      &Fonctionnel::SuiviUtilisateurs::ListeChangee);
    autreCopie(instruction, valeurs);
    QCOMPARE(Fonctionnel::RelireUtilisateurs(), liste);
    QCOMPARE(p.ListeUtilisateurs, liste);
    QCOMPARE(signal.size(), signale ? 1 : 0);
    // Read again with nothing new: nothing more said.
    Fonctionnel::RelireUtilisateurs();
    QCOMPARE(signal.size(), signale ? 1 : 0);
  }

  void nombreSocietes() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    for (int i = 0; i < 2; ++i)
      QVERIFY(Sql::inserer(QStringLiteral("Societes"),
                           {{QStringLiteral("RaisonSociale"), QStringLiteral("S%1").arg(i)}}) > 0);
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(principale().NbSoc, QStringLiteral("2"));
    // A local base file of more than 9,000,000 bytes is not counted.
    const QString grand = env.nouveauDossier(QStringLiteral("grande"));
    QFile f(grand + QStringLiteral("/Quelvar.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(9000001));
    f.close();
    redemarrer();
    principale().Chemin = grand;
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(principale().NbSoc, QStringLiteral("1000"));
  }

  void menus_data() { Support::moteurs_data(); }
  void menus() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    ajouterLigne(QStringLiteral("jean"), QStringLiteral("poste1"), QStringLiteral("Jean"),
                 QStringLiteral("1;0;1;1;0;1;1;1;1;1;1;1;1;1;1;0;0;0;"), QString());
    QList<Fonctionnel::MenusDroits> recus;
    LiensFenetre::liens().menus = [&recus](const Fonctionnel::MenusDroits &m) { recus << m; };
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(recus.size(), 1);
    QVERIFY(!recus[0].MenuSupprimerCat && !recus[0].MenuSupprimerContact);
    QVERIFY(recus[0].MenuSupprEvenement);
    QVERIFY(!recus[0].ImprimerCategorie);
    QVERIFY(!recus[0].EnvoiCatGoogle);  // right 5 without a Google account
    Parametres::FixerValeur(QStringLiteral("GoogleAccount"), QStringLiteral("jean@example.org"));
    QVERIFY(Fonctionnel::MenusSelonDroits().EnvoiCatGoogle);
  }

  void sauverEtRelire_data() { Support::moteurs_data(); }
  void sauverEtRelire() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Principale &p = principale();
    Fonctionnel::OuvrirUtilisateur();
    p.Visible = true;
    QStringList statut;
    LiensFenetre::liens().infoSysteme = [&statut](const QString &t) { statut << t; };
    Parametres::FixerValeur(QStringLiteral("RaisonSociale"), QStringLiteral("Les \"Amis\" réunis"));
    Parametres::FixerValeur(QStringLiteral("MaSignature"), QStringLiteral("Bien à vous,\r\nJean"));
    Parametres::FixerValeur(QStringLiteral("Detail"), QStringLiteral("C:\\Dossiers\\Été; 50%"));
    Parametres::FixerValeur(QStringLiteral("MotDePasse"), QStringLiteral("pop-secret"));
    Parametres::FixerValeur(QStringLiteral("PasswordFTP"), QStringLiteral("ftp-secret"));
    Parametres::FixerValeur(QStringLiteral("WE"), QStringLiteral("1"));
    p.vPagination = 1;
    Horloge::fixer(QDateTime(QDate(2026, 3, 17), QTime(9, 30)));
    QVERIFY(Fonctionnel::SauverParametres());
    QCOMPARE(statut, QStringList{QString()});

    const QString commun = parametresDe(QStringLiteral("Systeme"));
    const QString perso = parametresDe(QStringLiteral("jean"), QStringLiteral("poste1"));
    QVERIFY(commun.contains(QStringLiteral("\r\nRaisonSociale=Les  Amis  réunis\r\n")));
    QVERIFY(commun.contains(QStringLiteral("\r\nDetail=C:\\Dossiers\\Été; 50%\r\n")));
    QVERIFY(commun.endsWith(QStringLiteral("CVMAJOK=0\r\nServicepourCV=0\r\n")));
    QVERIFY(perso.contains(QStringLiteral("\r\nMaSignature=Bien à vous,§Jean\r\n")));
    QVERIFY(perso.contains(QStringLiteral("\r\nWE=1\r\n")));
    QVERIFY(perso.contains(QStringLiteral("\r\nPagination=1\r\n")));
    QVERIFY(!perso.contains(QStringLiteral("GoogleUsername")));
    // Secrets never reach the base.
    QVERIFY(!(commun + perso).contains(QStringLiteral("secret")));
    QVERIFY(perso.contains(QStringLiteral("\r\nMotDePasse=\r\n")));
    QCOMPARE(Sql::lireDateHeure(ligneDe(QStringLiteral("jean"), QStringLiteral("poste1"))
                                    .value(QStringLiteral("DateConnexion"))),
             QDateTime(QDate(2026, 3, 17), QTime(9, 30)));

    // A new run reads everything back, the secrets from their store.
    redemarrer();
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(Parametres::Valeur(QStringLiteral("RaisonSociale")),
             QStringLiteral("Les  Amis  réunis"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("MaSignature")),
             QStringLiteral("Bien à vous,\r\nJean"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("Detail")),
             QStringLiteral("C:\\Dossiers\\Été; 50%"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("MotDePasse")), QStringLiteral("pop-secret"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("PasswordFTP")), QStringLiteral("ftp-secret"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("WE")), QStringLiteral("1"));
    QCOMPARE(p.vPagination, qint16(1));
    // The shared row is stamped at each start that found its text.
    QCOMPARE(Sql::lireDateHeure(
                 ligneDe(QStringLiteral("Systeme")).value(QStringLiteral("DateConnexion"))),
             QDateTime(QDate(2026, 3, 17), QTime(9, 30)));
  }

  void ecrireSeulementCeQuiChange_data() { Support::moteurs_data(); }
  void ecrireSeulementCeQuiChange() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Principale &p = principale();
    Fonctionnel::OuvrirUtilisateur();
    // The first save of a run writes both halves, even unchanged.
    QVERIFY(Fonctionnel::SauverParametres());
    QVERIFY(!parametresDe(QStringLiteral("Systeme")).isEmpty());
    const QString perso1 = parametresDe(QStringLiteral("jean"), QStringLiteral("poste1"));
    QVERIFY(!perso1.isEmpty());
    const QDateTime t1 = Sql::lireDateHeure(
        ligneDe(QStringLiteral("jean"), QStringLiteral("poste1")).value("DateConnexion"));
    QCOMPARE(Fonctionnel::DernierTextePerso(), perso1);

    // Nothing changed since: nothing written.
    Horloge::avancer(3600 * 1000);
    autreCopie(QStringLiteral("UPDATE Utilisateurs SET Parametres = 'x' WHERE UserName = ?"),
               {QStringLiteral("Systeme")});
    QVERIFY(Fonctionnel::SauverParametres());
    QCOMPARE(Sql::lireDateHeure(
                 ligneDe(QStringLiteral("jean"), QStringLiteral("poste1")).value("DateConnexion")),
             t1);
    QCOMPARE(parametresDe(QStringLiteral("Systeme")), QStringLiteral("x"));

    // A personal change writes the personal half only.
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("jean@example.org"));
    QVERIFY(Fonctionnel::SauverParametres());
    QVERIFY(parametresDe(QStringLiteral("jean"), QStringLiteral("poste1"))
                .contains(QStringLiteral("\r\nMonEmail=jean@example.org\r\n")));
    QCOMPARE(parametresDe(QStringLiteral("Systeme")), QStringLiteral("x"));

    // A password change reaches the store but not the base.
    Parametres::FixerValeur(QStringLiteral("MotDePasseOut"), QStringLiteral("smtp-secret"));
    const QString avant = parametresDe(QStringLiteral("jean"), QStringLiteral("poste1"));
    QVERIFY(Fonctionnel::SauverParametres());
    QCOMPARE(parametresDe(QStringLiteral("jean"), QStringLiteral("poste1")), avant);
    redemarrer();
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(Parametres::Valeur(QStringLiteral("MotDePasseOut")), QStringLiteral("smtp-secret"));

    // Once the quit flag is ticked nothing is saved.
    Fonctionnel::SauverParametres();
    p.Terminer = true;
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("autre@example.org"));
    Parametres::FixerValeur(QStringLiteral("Ville"), QStringLiteral("Nantes"));
    QVERIFY(Fonctionnel::SauverParametres());
    QVERIFY(!parametresDe(QStringLiteral("jean"), QStringLiteral("poste1"))
                 .contains(QStringLiteral("autre@example.org")));
    QVERIFY(!parametresDe(QStringLiteral("Systeme")).contains(QStringLiteral("Nantes")));
  }

  void changementsDAutrui_data() { Support::moteurs_data(); }
  void changementsDAutrui() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    ajouterLigne(QStringLiteral("Systeme"), QString(), QStringLiteral("Systeme"), QString(),
                 QStringLiteral("TVA=20\r\nDevise=Eur\r\nRaisonSociale=Alpha\r\nVille=Paris\r\n"
                                "PasswordFTP=ancien-secret\r\n"));
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(Parametres::Valeur(QStringLiteral("RaisonSociale")), QStringLiteral("Alpha"));

    // The first save of the run, with nothing changed here, keeps a change made meanwhile.
    QString autre = parametresDe(QStringLiteral("Systeme"));
    autre.replace(QStringLiteral("Devise=Eur"), QStringLiteral("Devise=USD"));
    autreCopie(QStringLiteral("UPDATE Utilisateurs SET Parametres = ? WHERE UserName = ?"),
               {autre, QStringLiteral("Systeme")});
    QVERIFY(Fonctionnel::SauverParametres());
    QCOMPARE(Parametres::EnTable(parametresDe(QStringLiteral("Systeme"))).value("Devise"),
             QStringLiteral("USD"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("Devise")), QStringLiteral("USD"));
    autre = parametresDe(QStringLiteral("Systeme"));
    autre.replace(QStringLiteral("Devise=USD"), QStringLiteral("Devise=Eur"));
    autreCopie(QStringLiteral("UPDATE Utilisateurs SET Parametres = ? WHERE UserName = ?"),
               {autre, QStringLiteral("Systeme")});

    // Another user changes the firm's name and town after this copy read them.
    autre = parametresDe(QStringLiteral("Systeme"));
    autre.replace(QStringLiteral("RaisonSociale=Alpha"), QStringLiteral("RaisonSociale=Beta"));
    autre.replace(QStringLiteral("Ville=Paris"), QStringLiteral("Ville=Lille"));
    autreCopie(QStringLiteral("UPDATE Utilisateurs SET Parametres = ? WHERE UserName = ?"),
               {autre, QStringLiteral("Systeme")});

    // This copy changes the VAT rate and the town, and saves.
    Parametres::FixerValeur(QStringLiteral("TVA"), QStringLiteral("5.5"));
    Parametres::FixerValeur(QStringLiteral("Ville"), QStringLiteral("Lyon"));
    QVERIFY(Fonctionnel::SauverParametres());
    const QMap<QString, QString> stocke =
        Parametres::EnTable(parametresDe(QStringLiteral("Systeme")));
    QCOMPARE(stocke.value(QStringLiteral("TVA")), QStringLiteral("5.5"));             // ours
    QCOMPARE(stocke.value(QStringLiteral("RaisonSociale")), QStringLiteral("Beta"));  // theirs kept
    QCOMPARE(stocke.value(QStringLiteral("Ville")), QStringLiteral("Lyon"));  // both: the later
    QCOMPARE(stocke.value(QStringLiteral("Devise")), QStringLiteral("Eur"));
    // The password left in clear by an older copy is filed away, not written back.
    QCOMPARE(stocke.value(QStringLiteral("PasswordFTP")), QString());
    QCOMPARE(Parametres::Valeur(QStringLiteral("PasswordFTP")), QStringLiteral("ancien-secret"));
    // This copy now holds the other user's change too.
    QCOMPARE(Parametres::Valeur(QStringLiteral("RaisonSociale")), QStringLiteral("Beta"));

    // A later change by the other user survives this copy's next save of something else.
    autre = parametresDe(QStringLiteral("Systeme"));
    autre.replace(QStringLiteral("Devise=Eur"), QStringLiteral("Devise=CHF"));
    autreCopie(QStringLiteral("UPDATE Utilisateurs SET Parametres = ? WHERE UserName = ?"),
               {autre, QStringLiteral("Systeme")});
    Parametres::FixerValeur(QStringLiteral("Siret"), QStringLiteral("123"));
    QVERIFY(Fonctionnel::SauverParametres());
    const QMap<QString, QString> apres =
        Parametres::EnTable(parametresDe(QStringLiteral("Systeme")));
    QCOMPARE(apres.value(QStringLiteral("Devise")), QStringLiteral("CHF"));
    QCOMPARE(apres.value(QStringLiteral("Siret")), QStringLiteral("123"));
    QCOMPARE(apres.value(QStringLiteral("TVA")), QStringLiteral("5.5"));
  }

  // The firm's own settings (its identity, the VAT rate) are an administrator's: a user without
  // right 11 who changed them gets the refusal text, the stored values stay and come back in
  // his copy; his own settings and a shared value the program keeps for everyone are written
  // all the same, and the next save says nothing more. With right 11 they are written.
  void reservesSansDroit11_data() { Support::moteurs_data(); }
  void reservesSansDroit11() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    {
      Portail::Semis semis;
      ajouterLigne(QStringLiteral("Systeme"), QString(), QStringLiteral("Systeme"), QString(),
                   QStringLiteral("TVA=20\r\nRaisonSociale=Alpha\r\n"));
      ajouterLigne(QStringLiteral("jean"), QStringLiteral("poste1"), QStringLiteral("jean"),
                   kSans11_17, QStringLiteral("MaSignature=Jean\r\n"));
    }
    Fonctionnel::OuvrirUtilisateur();
    QVERIFY(!Fonctionnel::Droit(11));
    Parametres::FixerValeur(QStringLiteral("TVA"), QStringLiteral("5,5"));
    Parametres::FixerValeur(QStringLiteral("RaisonSociale"), QStringLiteral("Beta"));
    Parametres::FixerValeur(QStringLiteral("CategoriesLourdes"), QStringLiteral("Clients"));
    Parametres::FixerValeur(QStringLiteral("MaSignature"), QStringLiteral("Jean D."));
    const Systeme::Avis refus = Fonctionnel::SauverParametres();
    QVERIFY(!refus);
    QCOMPARE(refus.message, Fonctionnel::TexteSansDroits());
    QMap<QString, QString> stocke = Parametres::EnTable(parametresDe(QStringLiteral("Systeme")));
    QCOMPARE(stocke.value(QStringLiteral("TVA")), QStringLiteral("20"));
    QCOMPARE(stocke.value(QStringLiteral("RaisonSociale")), QStringLiteral("Alpha"));
    QCOMPARE(stocke.value(QStringLiteral("CategoriesLourdes")), QStringLiteral("Clients"));
    QCOMPARE(Parametres::EnTable(parametresDe(QStringLiteral("jean"), QStringLiteral("poste1")))
                 .value(QStringLiteral("MaSignature")),
             QStringLiteral("Jean D."));
    QCOMPARE(Parametres::Valeur(QStringLiteral("TVA")), QStringLiteral("20"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("RaisonSociale")), QStringLiteral("Alpha"));
    const Systeme::Avis ensuite = Fonctionnel::SauverParametres();
    QVERIFY(ensuite);
    QVERIFY(ensuite.message.isEmpty());

    // An administrator gives him right 11: his next change of the VAT rate is written.
    autreCopie(QStringLiteral("UPDATE Utilisateurs SET Droits = ? WHERE UserName = ?"),
               {kTous17, QStringLiteral("jean")});
    Portail::RelireDroits();
    Parametres::FixerValeur(QStringLiteral("TVA"), QStringLiteral("5,5"));
    QVERIFY(Fonctionnel::SauverParametres());
    stocke = Parametres::EnTable(parametresDe(QStringLiteral("Systeme")));
    QCOMPARE(stocke.value(QStringLiteral("TVA")), QStringLiteral("5,5"));
  }

  // Two copies' worth of a user's settings: the administrator sets this user's service from
  // his own copy while this user's copy runs; this copy's saves (one with a change of its own,
  // then the save when it quits, with nothing changed) write back only what this copy changed,
  // field by field: the service set meanwhile survives, and this copy takes it.
  void serviceDeLAdministrateurGarde_data() { Support::moteurs_data(); }
  void serviceDeLAdministrateurGarde() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    {
      Portail::Semis semis;
      ajouterLigne(QStringLiteral("jean"), QStringLiteral("poste1"), QStringLiteral("jean"),
                   kTous17, QStringLiteral("MonService=\r\nMaSignature=Jean\r\n"));
    }
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(Parametres::Valeur(QStringLiteral("MonService")), QString());

    // The administrator's copy writes the service into jean's row.
    QString texte = parametresDe(QStringLiteral("jean"), QStringLiteral("poste1"));
    QVERIFY2(texte.contains(QStringLiteral("MonService=\r\n")), qPrintable(texte));
    texte.replace(QStringLiteral("MonService=\r\n"), QStringLiteral("MonService=VENTES\r\n"));
    {
      Portail::Semis autreCopie;
      QVERIFY(Sql::modifier(QStringLiteral("Utilisateurs"), {{QStringLiteral("Parametres"), texte}},
                            Filtre(QStringLiteral("UserName = ? AND ComputerName = ?"),
                                   {QStringLiteral("jean"), QStringLiteral("poste1")})) == 1);
    }

    // jean's copy changes his signature and saves: his change, and the service kept.
    Parametres::FixerValeur(QStringLiteral("MaSignature"), QStringLiteral("Jean D."));
    QVERIFY(Fonctionnel::SauverParametres());
    QMap<QString, QString> stocke =
        Parametres::EnTable(parametresDe(QStringLiteral("jean"), QStringLiteral("poste1")));
    QCOMPARE(stocke.value(QStringLiteral("MaSignature")), QStringLiteral("Jean D."));
    QCOMPARE(stocke.value(QStringLiteral("MonService")), QStringLiteral("VENTES"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("MonService")), QStringLiteral("VENTES"));

    // The administrator changes it again; jean's copy quits: its last save keeps that too.
    texte = parametresDe(QStringLiteral("jean"), QStringLiteral("poste1"));
    texte.replace(QStringLiteral("MonService=VENTES"), QStringLiteral("MonService=ACHATS"));
    {
      Portail::Semis autreCopie;
      QVERIFY(Sql::modifier(QStringLiteral("Utilisateurs"), {{QStringLiteral("Parametres"), texte}},
                            Filtre(QStringLiteral("UserName = ? AND ComputerName = ?"),
                                   {QStringLiteral("jean"), QStringLiteral("poste1")})) == 1);
    }
    QVERIFY(Fonctionnel::SauverParametres());
    stocke = Parametres::EnTable(parametresDe(QStringLiteral("jean"), QStringLiteral("poste1")));
    QCOMPARE(stocke.value(QStringLiteral("MonService")), QStringLiteral("ACHATS"));
    QCOMPARE(stocke.value(QStringLiteral("MaSignature")), QStringLiteral("Jean D."));
  }

  void echec_data() { Support::moteurs_data(); }
  void echec() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Principale &p = principale();
    Fonctionnel::OuvrirUtilisateur();
    QStringList statut;
    LiensFenetre::liens().infoSysteme = [&statut](const QString &t) { statut << t; };
    Systeme::RepondeurEnregistreur repondeur;
    QVERIFY(Sql::executer(QStringLiteral("DROP TABLE Utilisateurs")).isActive());

    // Hidden window: nothing to tell.
    Systeme::Avis a = Fonctionnel::SauverParametres();
    QVERIFY(!a.ok);
    QVERIFY(a.message.isEmpty());
    QVERIFY(statut.isEmpty());

    // Shown: the reason on the status line and the message for the window; the next save
    // tries again.
    p.Visible = true;
    a = Fonctionnel::SauverParametres();
    QVERIFY(!a.ok);
    QCOMPARE(a.message, QStringLiteral("Problème lors de l'enregistrement des paramètres"));
    QCOMPARE(repondeur.nombre(), 0);
    QCOMPARE(statut.size(), 1);
    QVERIFY(!statut[0].isEmpty());
    QVERIFY(Fonctionnel::DernierTextePublic() != Parametres::Texte(Moitie::Public));
  }

  // The user's row cannot be written: the opening stops the program and returns why, for the
  // window to show; nothing is shown here.
  void inscriptionRefusee_data() { Support::moteurs_data(); }
  void inscriptionRefusee() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QString trigger =
        Sql::estMySQL() ? QStringLiteral(
                              "CREATE TRIGGER refus_inscription BEFORE INSERT ON Utilisateurs FOR "
                              "EACH ROW BEGIN IF NEW.UserName <> 'Systeme' THEN SIGNAL SQLSTATE "
                              "'45000' SET MESSAGE_TEXT = 'refus'; END IF; END")
                        : QStringLiteral(
                              "CREATE TRIGGER refus_inscription BEFORE INSERT ON Utilisateurs "
                              "WHEN NEW.UserName <> 'Systeme' BEGIN SELECT RAISE(ABORT, 'refus'); "
                              "END");
    QVERIFY(Sql::executer(trigger).isActive());
    Systeme::RepondeurEnregistreur repondeur;
    const Systeme::Avis a = Fonctionnel::OuvrirUtilisateur();
    QVERIFY(!a.ok);
    QCOMPARE(a.message, QStringLiteral("Problème d'inscription de l'utilisateur"));
    QVERIFY(principale().Terminer);
    QCOMPARE(repondeur.nombre(), 0);
    QVERIFY(Sql::executer(QStringLiteral("DROP TRIGGER refus_inscription")).isActive());
  }

  // One name one user. A new account whose name another account's row already bears (a user
  // who renamed himself so before it first started) is given its computer's name beside it;
  // the same account on another computer keeps its name.
  void nomUnique_data() { Support::moteurs_data(); }
  void nomUnique() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    {
      Portail::Semis semis;
      ajouterLigne(QStringLiteral("marie"), QStringLiteral("poste2"), QStringLiteral("Jéan"),
                   kTous17, QString());
      ajouterLigne(QStringLiteral("jean"), QStringLiteral("poste9"), QStringLiteral("jean"),
                   kTous17, QString());
      ajouterLigne(QStringLiteral("luc"), QStringLiteral("poste3"), QStringLiteral("Luc"), kTous17,
                   QStringLiteral("MonService=Lyon\r\n"));
    }
    // A service's name is no user's: its records would read as his.
    QCOMPARE(Fonctionnel::RefusNomUtilisateur(QStringLiteral(" LYON"), QStringLiteral("paul")),
             QStringLiteral("Le nom « Lyon » est celui d'un service de la base : "
                            "choisissez-en un autre."));
    QCOMPARE(Fonctionnel::RefusNomUtilisateur(QStringLiteral("JEAN "), QStringLiteral("paul")),
             QStringLiteral("Le nom « Jéan » est déjà celui d'un autre utilisateur de la base : "
                            "choisissez-en un autre."));
    QCOMPARE(Fonctionnel::RefusNomUtilisateur(QStringLiteral("tous"), QStringLiteral("paul")),
             QStringLiteral("Vous ne pouvez pas prendre ce nom"));
    QVERIFY(!Fonctionnel::RefusNomUtilisateur(QString(), QStringLiteral("paul")).isEmpty());
    QCOMPARE(Fonctionnel::RefusNomUtilisateur(QStringLiteral("Paul"), QStringLiteral("paul")),
             QString());
    // jean's own rows bear his name on any computer; marie's "Jéan" is another's.
    Fonctionnel::DefinirIdentite(QStringLiteral("paulo"), QStringLiteral("poste1"));
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(principale().Utilisateur, QStringLiteral("paulo"));
    redemarrer();
    {
      Portail::Semis semis;
      autreCopie(QStringLiteral("DELETE FROM Utilisateurs WHERE UserName = 'jean'"));
    }
    Fonctionnel::DefinirIdentite(QStringLiteral("jean"), QStringLiteral("poste1"));
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(principale().Utilisateur, QStringLiteral("jean (poste1)"));
    QCOMPARE(ligneDe(QStringLiteral("jean"), QStringLiteral("poste1"))
                 .value(QStringLiteral("Utilisateur"))
                 .toString(),
             QStringLiteral("jean (poste1)"));
    // A character one cannot see: the base would read "Ly\u200Bon" as "Lyon".
    QVERIFY(Fonctionnel::RefusNomUtilisateur(QStringLiteral("Ly\u200Bon"), QStringLiteral("paul"))
                .contains(QStringLiteral("invisible")));
  }

  // The same account on another computer is the same person: his name, rights and service
  // follow him to his new row, and a removal too.
  void autreOrdinateur_data() { Support::moteurs_data(); }
  void autreOrdinateur() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QString restreint = QStringLiteral("1;1;0;1;1;1;1;1;1;1;1;0;1;1;1;1;1;");
    {
      Portail::Semis semis;
      ajouterLigne(QStringLiteral("luc"), QStringLiteral("poste3"), QStringLiteral("Luc Martin"),
                   restreint, QStringLiteral("MonService=Lyon\r\n"));
      ajouterLigne(QStringLiteral("eve"), QStringLiteral("poste4"), QStringLiteral("Eve"),
                   Fonctionnel::DroitsRetire(), QString());
    }
    const auto retablir = qScopeGuard([] {
      redemarrer();
      Parametres::FixerValeur(QStringLiteral("MonService"), QString());
    });
    redemarrer();
    Fonctionnel::DefinirIdentite(QStringLiteral("luc"), QStringLiteral("poste7"));
    QVERIFY(Fonctionnel::OuvrirUtilisateur());
    QCOMPARE(principale().Utilisateur, QStringLiteral("Luc Martin"));
    QCOMPARE(principale().Droits, restreint);
    QCOMPARE(Parametres::Valeur(QStringLiteral("MonService")), QStringLiteral("Lyon"));
    const QVariantMap ligne = ligneDe(QStringLiteral("luc"), QStringLiteral("poste7"));
    QCOMPARE(ligne.value(QStringLiteral("Droits")).toString(), restreint);
    QVERIFY(ligne.value(QStringLiteral("Parametres")).toString().contains(
        QStringLiteral("MonService=Lyon")));
    // Removed on one computer, refused on another.
    redemarrer();
    Fonctionnel::DefinirIdentite(QStringLiteral("eve"), QStringLiteral("poste5"));
    const Systeme::Avis a = Fonctionnel::OuvrirUtilisateur();
    QVERIFY(!a);
    QCOMPARE(a.message, Fonctionnel::TexteUtilisateurRetire());
    QVERIFY(principale().Terminer);
  }

  // A user the administrator removed: refused at his next start (not made anew with the
  // default rights), and his open copy, at its next look at his row, writes nothing more (no
  // record, no settings) and sees no record.
  void utilisateurRetire_data() { Support::moteurs_data(); }
  void utilisateurRetire() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Fonctionnel::OuvrirUtilisateur();
    QVERIFY(!Fonctionnel::UtilisateurRetire());
    QVERIFY(Portail::Autoriser(QStringLiteral("Societes"), Portail::Nature::Creation));
    const qint64 societe = Sql::inserer(QStringLiteral("Societes"),
                                        {{QStringLiteral("RaisonSociale"), QStringLiteral("A")}});
    QVERIFY(societe > 0);
    // The administrator's copy removes him.
    autreCopie(QStringLiteral("UPDATE Utilisateurs SET Droits = ? WHERE UserName = 'jean'"),
               {Fonctionnel::DroitsRetire()});
    Portail::RelireDroits();
    QVERIFY(!Fonctionnel::Droit(0));
    QVERIFY(Fonctionnel::UtilisateurRetire());
    QString erreur;
    QVERIFY(!Portail::Autoriser(QStringLiteral("Societes"), Portail::Nature::Creation, &erreur));
    QCOMPARE(erreur, Fonctionnel::TexteUtilisateurRetire());
    {
      // Not even through a by-product of a mail sent.
      Portail::SousProduitEnCours journal(Portail::SousProduit::JournalEnvoi);
      QVERIFY(Sql::inserer(QStringLiteral("Evenements"),
                           {{QStringLiteral("NumSoc"), societe},
                            {QStringLiteral("Detail"), QStringLiteral("x")}}) < 0);
    }
    QVERIFY(!Portail::Operation(0, Portail::TablesSociete()).ok());
    QVERIFY(!Visibilite::SocieteVisible(societe));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE ") +
                             Visibilite::Societes().sql(),
                         Visibilite::Societes().valeurs())
                 .toInt(),
             0);
    const QString avant = parametresDe(QStringLiteral("jean"), QStringLiteral("poste1"));
    Parametres::FixerValeur(QStringLiteral("MaSignature"), QStringLiteral("après"));
    QVERIFY(Fonctionnel::SauverParametres());
    QCOMPARE(parametresDe(QStringLiteral("jean"), QStringLiteral("poste1")), avant);

    // His next start is refused, and no row is made for him.
    redemarrer();
    const int lignes = nombreLignes();
    Systeme::RepondeurEnregistreur repondeur;
    const Systeme::Avis a = Fonctionnel::OuvrirUtilisateur();
    QVERIFY(!a.ok);
    QCOMPARE(a.message, Fonctionnel::TexteUtilisateurRetire());
    QVERIFY(principale().Terminer);
    QVERIFY(Fonctionnel::UtilisateurRetire());
    QCOMPARE(nombreLignes(), lignes);
    QCOMPARE(repondeur.nombre(), 0);
  }

  void jetonGoogle_data() { Support::moteurs_data(); }
  void jetonGoogle() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Principale &p = principale();
    ajouterLigne(QStringLiteral("jean"), QStringLiteral("poste1"), QStringLiteral("Jean"), kTous17,
                 QStringLiteral("SMTP=smtp.example.org\r\n"));
    Fonctionnel::OuvrirUtilisateur();
    // No Google block stored: the renewed token waits for the next save.
    p.GoogleUsername = QStringLiteral("jean@example.org");
    p.GoogleJetonAcces = QStringLiteral("acces-1");
    Fonctionnel::EnregistrerJetonGoogle();
    redemarrer();
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(p.GoogleJetonAcces, QString());

    // With a block holding an old token in clear: the line is emptied, the token filed away,
    // every other line unchanged.
    const QString stocke = QStringLiteral(
        "SMTP=smtp.example.org\r\n\r\nGoogleUsername=jean@example.org\r\n"
        "GTokenAccess=ancien;;;r;;;2026-03-16 10:00:00;;;Bearer;;;\r\n");
    autreCopie(QStringLiteral("UPDATE Utilisateurs SET Parametres = ? WHERE UserName = ?"),
               {stocke, QStringLiteral("jean")});
    p.GoogleJetonAcces = QStringLiteral("acces-2");
    p.GoogleJetonRafraichissement = QStringLiteral("r2");
    Fonctionnel::EnregistrerJetonGoogle();
    QCOMPARE(parametresDe(QStringLiteral("jean"), QStringLiteral("poste1")),
             QStringLiteral("SMTP=smtp.example.org\r\n\r\nGoogleUsername=jean@example.org\r\n"
                            "GTokenAccess=\r\n"));
    redemarrer();
    Fonctionnel::OuvrirUtilisateur();
    QCOMPARE(p.GoogleUsername, QStringLiteral("jean@example.org"));
    QCOMPARE(p.GoogleJetonAcces, QStringLiteral("acces-2"));
    QCOMPARE(p.GoogleJetonRafraichissement, QStringLiteral("r2"));
    // Saving again keeps the block while the user name and the token are held...
    QVERIFY(Fonctionnel::SauverParametres());
    QVERIFY(parametresDe(QStringLiteral("jean"), QStringLiteral("poste1"))
                .contains(QStringLiteral("\r\n\r\nGoogleUsername=jean@example.org\r\n")));
    // ...and drops it once the token is forgotten.
    p.GoogleJetonAcces.clear();
    p.GoogleJetonRafraichissement.clear();
    QVERIFY(Fonctionnel::SauverParametres());
    QVERIFY(!parametresDe(QStringLiteral("jean"), QStringLiteral("poste1"))
                 .contains(QStringLiteral("GoogleUsername")));
    QVERIFY(!parametresDe(QStringLiteral("jean"), QStringLiteral("poste1"))
                 .contains(QStringLiteral("GTokenAccess")));
  }
};

QTEST_GUILESS_MAIN(TstUtilisateurs)
#include "tst_utilisateurs.moc"
