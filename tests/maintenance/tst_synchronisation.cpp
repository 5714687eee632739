// The synchronisation pass between the base in use (both engines) and another base file, with
// the clock fixed: what is added, what is recognised, files, links, stops and refusals.
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

#include "autrebase.h"
#include "common/avis.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "data/ecriture.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "maintenance/synchronisation.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

using namespace Synchronisation;

namespace {

QDateTime il_y_a(int jours) {
  return Horloge::maintenant().addDays(-jours);
}

int compter(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toInt();
}

QByteArray lire(const QString &chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// The other base's companies: Alpha (also in the base in use), L'Oréal (new, with quotes in
// its values) and Vieille (too old for 5 days).
struct Source {
  qint64 alpha = 0, oreal = 0, vieille = 0;
};

Source remplir(Support::AutreBase &a) {
  Source s;
  s.alpha = a.inserer("Societes", {{"RaisonSociale", "Alpha"},
                                   {"CP", "35000"},
                                   {"Ville", "Rennes"},
                                   {"DateCreation", il_y_a(2)}});
  a.inserer("Contacts", {{"NumSoc", s.alpha}, {"Nom", "Martin"}, {"Email", "m@alpha.fr"}});
  a.inserer(
      "Contacts",
      {{"NumSoc", s.alpha}, {"Nom", "Bernard"}, {"Email", "b@alpha.fr"}, {"Fonction", "DRH"}});
  a.inserer("Evenements", {{"NumSoc", s.alpha},
                           {"DateEvenement", il_y_a(2)},
                           {"DateCreationEvt", il_y_a(2)},
                           {"Detail", "Appel de suivi"},
                           {"Utilisateur", "Léa"}});
  a.inserer("Evenements", {{"NumSoc", s.alpha},
                           {"DateEvenement", il_y_a(-3)},
                           {"DateCreationEvt", il_y_a(1)},
                           {"Detail", "Rendez-vous"},
                           {"Utilisateur", "Léa"}});
  a.inserer("Evenements", {{"NumSoc", s.alpha},
                           {"DateEvenement", il_y_a(10)},
                           {"DateCreationEvt", il_y_a(10)},
                           {"Detail", "Trop ancien"},
                           {"Utilisateur", "Léa"}});
  // Differs from the base in use's event only after its 35th character: present.
  a.inserer("Evenements", {{"NumSoc", s.alpha},
                           {"DateEvenement", il_y_a(1)},
                           {"DateCreationEvt", il_y_a(1)},
                           {"Detail", "Compte rendu de la réunion de lancement : version B"},
                           {"Utilisateur", "Léa"}});
  a.inserer("Finance", {{"NumSoc", s.alpha},
                        {"TypeDocument", "Facture"},
                        {"DateCreation", QDateTime(QDate(2024, 1, 10), QTime(15, 30))},
                        {"Article1", "Conseil"},
                        {"TotalHT", 1500}});
  const qint64 cv = a.inserer("CV", {{"NumSoc", s.alpha},
                                     {"Nom", "Dupont"},
                                     {"Prenom", "Jean"},
                                     {"CP", "35000"},
                                     {"ContenuCV", "soudeur chaudronnier"}});
  const qint64 ao = a.inserer(
      "AO",
      {{"NumSoc", s.alpha}, {"Fonction", "Soudeur"}, {"ReferenceAO", "R-1"}, {"Lieu", "Rennes"}});
  a.inserer("CVAO", {{"NumCV", cv},
                     {"NumAO", ao},
                     {"Categorie", "Proposé"},
                     {"DateLien", il_y_a(1)},
                     {"Utilisateur", "Léa"}});
  a.ecrireFichier(s.alpha, "plan.pdf", "plan de la source");
  a.ecrireFichier(s.alpha, "devis.pdf", "devis");

  s.oreal = a.inserer(
      "Societes",
      {{"RaisonSociale", "L'Oréal \"Luxe\""}, {"CP", "75008"}, {"DateCreation", il_y_a(1)}});
  a.inserer("Contacts", {{"NumSoc", s.oreal}, {"Nom", "O'Brien"}, {"Email", "o@oreal.fr"}});
  s.vieille = a.inserer(
      "Societes", {{"RaisonSociale", "Vieille"}, {"CP", "29000"}, {"DateCreation", il_y_a(100)}});
  return s;
}

Parametres parametres(const QString &autre, Sens sens = Sens::MettreAJourActuelle,
                      const QString &jours = QStringLiteral("5")) {
  Parametres p;
  p.sens = sens;
  p.autreBase = autre;
  p.jours = jours;
  return p;
}

}  // namespace

class TstSynchronisation : public QObject {
  Q_OBJECT

 private slots:
  // The candidate writer's word index, bound as the program binds it (the shell's binding
  // itself is tested in tests/shell).
  void init() {
    Fiches::IndexerCV.Lier([](qint64 num, const QString &contenu, const QString &ancien) {
      ModTamsrow::MAJLexiqueCV(contenu, num, ancien);
    });
  }
  void cleanup() { Fiches::IndexerCV.Delier(); }

  void jours_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("jours");
    QTest::newRow("nombre") << "5" << 5;
    QTest::newRow("lettres") << "abc" << 0;
    QTest::newRow("suite") << "12 j" << 12;
    QTest::newRow("vide") << "" << 0;
    QTest::newRow("blancs") << " 7" << 7;
  }
  void jours() {
    QFETCH(QString, texte);
    QFETCH(int, jours);
    QCOMPARE(JoursDe(texte), jours);
  }

  void actuelle_data() { Support::moteurs_data(); }
  void actuelle() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Support::AutreBase autre(env.nouveauDossier("autre"));
    QVERIFY2(autre.ouverte(), qPrintable(autre.erreur()));
    const Source s = remplir(autre);

    // The base in use holds Alpha already, with Martin, one event and a file "plan.pdf" of
    // other bytes.
    const qint64 alpha =
        Sql::inserer("Societes", {{"RaisonSociale", "ALPHA"}, {"CP", "35000"}, {"Ville", "Ici"}});
    const qint64 martin =
        Sql::inserer("Contacts", {{"NumSoc", alpha}, {"Nom", "Martin"}, {"Email", "m@alpha.fr"}});
    Sql::inserer("Evenements", {{"NumSoc", alpha},
                                {"DateEvenement", il_y_a(1)},
                                {"Detail", "Compte rendu de la réunion de lancement : version A"},
                                {"Utilisateur", "Max"}});
    QDir().mkpath(PiecesJointes::DossierSociete(alpha));
    {
      QFile f(PiecesJointes::DossierSociete(alpha) + "/plan.pdf");
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("plan de la destination");
    }
    principale().NbSoc = QStringLiteral("10");

    QStringList infos;
    Rappels r;
    r.info = [&](const QString &t) { infos << t; };
    Systeme::RepondeurEnregistreur rep;
    const Resultat res = SynchroniserBases(parametres(autre.fichier()), r);
    QCOMPARE(rep.nombre(), 0);
    QCOMPARE(int(res.fin), int(Fin::Normale));
    QCOMPARE(res.societes, 1);
    QCOMPARE(res.contacts, 2);    // Bernard, O'Brien
    QCOMPARE(res.evenements, 2);  // 2 days ago and the future one
    QCOMPARE(res.finances, 1);
    QCOMPARE(res.candidats, 1);
    QCOMPARE(res.offres, 1);
    QCOMPARE(res.liens, 1);
    QCOMPARE(res.fichiers, 2);
    QCOMPARE(principale().NbSoc, QStringLiteral("11"));
    QVERIFY(infos.contains(QStringLiteral("Synchronisation  0/ 2")));
    QVERIFY(infos.contains(QStringLiteral("Synchronisation  0/ 2 (Bernard)")));
    QVERIFY(infos.contains(QStringLiteral("Synchronisation AOCV")));
    QCOMPARE(infos.last(), QStringLiteral("Synchronisation terminée"));

    // Alpha unchanged; what hangs from it under its number in the base in use.
    QCOMPARE(compter("SELECT COUNT(*) FROM Societes WHERE RaisonSociale = 'Alpha'"), 1);
    QCOMPARE(Sql::valeur("SELECT Ville FROM Societes WHERE Num = ?", {alpha}).toString(),
             QStringLiteral("Ici"));
    QCOMPARE(compter("SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?", {alpha}), 2);
    QCOMPARE(Sql::valeur("SELECT Fonction FROM Contacts WHERE Nom = 'Bernard'").toString(),
             QStringLiteral("DRH"));
    QCOMPARE(compter("SELECT COUNT(*) FROM Evenements WHERE NumSoc = ?", {alpha}), 3);
    QCOMPARE(compter("SELECT COUNT(*) FROM Evenements WHERE Detail = 'Trop ancien'"), 0);
    const QVariantMap f = Sql::ligne("SELECT * FROM Finance WHERE NumSoc = ?", {alpha});
    QCOMPARE(Sql::lireDateHeure(f.value("DateCreation")).date(), QDate(2024, 1, 10));
    QCOMPARE(f.value("TotalHT").toDouble(), 1500.0);
    const QVariantMap cv = Sql::ligne("SELECT * FROM CV WHERE Nom = 'Dupont'");
    QCOMPARE(cv.value("NumSoc").toLongLong(), alpha);
    const qint64 bernard =
        Sql::valeur("SELECT Num FROM Contacts WHERE Nom = 'Bernard'").toLongLong();
    QCOMPARE(cv.value("NumContact").toLongLong(), bernard);
    QVERIFY(cv.value("NumContact").toLongLong() != martin);
    const QVariantMap lien = Sql::ligne("SELECT * FROM CVAO");
    QCOMPARE(lien.value("Utilisateur").toString(), QStringLiteral("Synchro"));
    QCOMPARE(lien.value("NumCV").toLongLong(), cv.value("Num").toLongLong());
    QCOMPARE(lien.value("Categorie").toString(), QStringLiteral("Proposé"));
    // Quotes in values find their own rows.
    const qint64 oreal = Sql::valeur("SELECT Num FROM Societes WHERE CP = '75008'").toLongLong();
    QCOMPARE(Sql::valeur("SELECT RaisonSociale FROM Societes WHERE Num = ?", {oreal}).toString(),
             QStringLiteral("L'Oréal \"Luxe\""));
    QCOMPARE(Sql::valeur("SELECT Nom FROM Contacts WHERE NumSoc = ?", {oreal}).toString(),
             QStringLiteral("O'Brien"));
    // A file of the same name with other bytes stays; the source's goes beside it.
    const QString dossier = PiecesJointes::DossierSociete(alpha);
    QCOMPARE(lire(dossier + "/plan.pdf"), QByteArray("plan de la destination"));
    QCOMPARE(lire(dossier + "/plan(1).pdf"), QByteArray("plan de la source"));
    QCOMPARE(lire(dossier + "/devis.pdf"), QByteArray("devis"));
    // The word index of the local base.
    if (!base.estMariaDB())
      QVERIFY(compter("SELECT COUNT(*) FROM Lexique WHERE Mot = 'CHAUDRONNIER'") == 1);

    // A second pass over unchanged bases adds nothing.
    const Resultat deux = SynchroniserBases(parametres(autre.fichier()), r);
    QCOMPARE(deux.societes + deux.contacts + deux.evenements + deux.finances + deux.candidats +
                 deux.offres + deux.liens + deux.fichiers,
             0);
    QVERIFY(!QFile::exists(dossier + "/plan(2).pdf"));
    // The source was only read.
    QCOMPARE(autre.compter("SELECT COUNT(*) FROM Societes"), 3);
    Q_UNUSED(s);
  }

  // Over 900 days every company is taken; "abc" takes none and no link.
  void jourPasse_data() { Support::moteurs_data(); }
  void jourPasse() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Support::AutreBase autre(env.nouveauDossier("autre"));
    remplir(autre);
    Resultat r = SynchroniserBases(parametres(autre.fichier(), Sens::MettreAJourActuelle, "abc"));
    QCOMPARE(r.jours, QStringLiteral("0"));
    QCOMPARE(int(r.fin), int(Fin::Normale));
    QCOMPARE(r.societes + r.liens, 0);
    r = SynchroniserBases(parametres(autre.fichier(), Sens::MettreAJourActuelle, "901"));
    QCOMPARE(r.societes, 3);
    QCOMPARE(r.evenements, 4);  // every event of Alpha within 901 days
  }

  // Columns are copied by name: a base whose table lists them in another order copies right.
  void ordreDesColonnes() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::AutreBase autre(env.nouveauDossier("autre"));
    QSqlQuery q(autre.connexion());
    QVERIFY(q.exec("DROP TABLE Contacts"));
    QVERIFY(
        q.exec("CREATE TABLE Contacts (Email TEXT, Remarques TEXT, Prenom TEXT, Nom TEXT, "
               "NumSoc INTEGER, Num INTEGER PRIMARY KEY AUTOINCREMENT, Fonction TEXT)"));
    const qint64 s = autre.inserer(
        "Societes", {{"RaisonSociale", "Beta"}, {"CP", "1"}, {"DateCreation", il_y_a(1)}});
    autre.inserer("Contacts", {{"NumSoc", s},
                               {"Nom", "Nom1"},
                               {"Prenom", "Prenom1"},
                               {"Email", "e@beta.fr"},
                               {"Fonction", "PDG"}});
    const Resultat r = SynchroniserBases(parametres(autre.fichier()));
    QCOMPARE(r.contacts, 1);
    const QVariantMap c = Sql::ligne("SELECT * FROM Contacts");
    QCOMPARE(c.value("Nom").toString(), QStringLiteral("Nom1"));
    QCOMPARE(c.value("Prenom").toString(), QStringLiteral("Prenom1"));
    QCOMPARE(c.value("Email").toString(), QStringLiteral("e@beta.fr"));
    QCOMPARE(c.value("Fonction").toString(), QStringLiteral("PDG"));
  }

  // The other direction: the base in use is only read, the other base gets the rows and files.
  void autre() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Support::AutreBase autre(env.nouveauDossier("autre"));
    const qint64 s = Sql::inserer(
        "Societes", {{"RaisonSociale", "Gamma"}, {"CP", "44000"}, {"DateCreation", il_y_a(1)}});
    Sql::inserer("Contacts", {{"NumSoc", s}, {"Nom", "Leroy"}});
    QDir().mkpath(PiecesJointes::DossierSociete(s));
    QFile f(PiecesJointes::DossierSociete(s) + "/note.txt");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("note");
    f.close();
    principale().NbSoc = QStringLiteral("4");
    const Resultat r = SynchroniserBases(parametres(autre.fichier(), Sens::MettreAJourAutre));
    QCOMPARE(int(r.fin), int(Fin::Normale));
    QCOMPARE(r.societes, 1);
    QCOMPARE(principale().NbSoc, QStringLiteral("4"));
    QCOMPARE(compter("SELECT COUNT(*) FROM Societes"), 1);
    const qint64 n =
        autre.valeur("SELECT Num FROM Societes WHERE RaisonSociale = 'Gamma'").toLongLong();
    QVERIFY(n > 0);
    QCOMPARE(autre.compter("SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?", {n}), 1);
    QCOMPARE(lire(autre.dossierSociete(n) + "/note.txt"), QByteArray("note"));
    QCOMPARE(compter("SELECT COUNT(*) FROM Lexique"), 0);
  }

  // An offer names the destination's own number of its contact, whatever the numbers of the
  // source; a contact of the source the destination does not get leaves the offer with none.
  void contactDeLOffre_data() { Support::moteurs_data(); }
  void contactDeLOffre() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // The destination's first numbers go to another company's contacts.
    const qint64 autreSoc = Sql::inserer("Societes", {{"RaisonSociale", "Autre"}, {"CP", "1"}});
    for (const char *nom : {"Un", "Deux", "Trois"})
      QVERIFY(Sql::inserer("Contacts", {{"NumSoc", autreSoc}, {"Nom", nom}}) > 0);
    Support::AutreBase autre(env.nouveauDossier("autre"));
    QVERIFY2(autre.ouverte(), qPrintable(autre.erreur()));
    const qint64 beta = autre.inserer(
        "Societes", {{"RaisonSociale", "Beta"}, {"CP", "44000"}, {"DateCreation", il_y_a(1)}});
    const qint64 leroy = autre.inserer("Contacts", {{"NumSoc", beta}, {"Nom", "Leroy"}});
    const qint64 ailleurs = autre.inserer(
        "Societes", {{"RaisonSociale", "Gamma"}, {"CP", "1"}, {"DateCreation", il_y_a(100)}});
    const qint64 etranger = autre.inserer("Contacts", {{"NumSoc", ailleurs}, {"Nom", "Petit"}});
    autre.inserer(
        "AO",
        {{"NumSoc", beta}, {"NumContact", leroy}, {"Fonction", "Soudeur"}, {"ReferenceAO", "R-1"}});
    autre.inserer("AO", {{"NumSoc", beta},
                         {"NumContact", etranger},
                         {"Fonction", "Tourneur"},
                         {"ReferenceAO", "R-2"}});
    const Resultat r = SynchroniserBases(parametres(autre.fichier()));
    QCOMPARE(r.offres, 2);
    const qint64 leroyIci =
        Sql::valeur("SELECT Num FROM Contacts WHERE Nom = 'Leroy'").toLongLong();
    QVERIFY(leroyIci > 0 && leroyIci != leroy);
    QCOMPARE(Sql::valeur("SELECT NumContact FROM AO WHERE ReferenceAO = 'R-1'").toLongLong(),
             leroyIci);
    QCOMPARE(Sql::valeur("SELECT NumContact FROM AO WHERE ReferenceAO = 'R-2'").toLongLong(),
             qint64(0));
  }

  // One base reached by two paths is refused; without right 11 nothing happens.
  void refus() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Sql::inserer("Societes", {{"RaisonSociale", "Delta"}, {"DateCreation", il_y_a(1)}});
    const QString detour = base.dossier() + "/PJ/../Quelvar.dat";
    QVERIFY(MemeFichier(detour, FichierBaseActuelle()));
    QCOMPARE(int(SynchroniserBases(parametres(detour)).fin), int(Fin::Refusee));
    QCOMPARE(int(SynchroniserBases(parametres(detour, Sens::MettreAJourAutre)).fin),
             int(Fin::Refusee));
    QCOMPARE(compter("SELECT COUNT(*) FROM Societes"), 1);

    Support::AutreBase autre(env.nouveauDossier("autre"));
    remplir(autre);
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0;1");
    QStringList infos;
    Rappels r;
    r.info = [&](const QString &t) { infos << t; };
    QCOMPARE(int(SynchroniserBases(parametres(autre.fichier()), r).fin), int(Fin::SansDroit));
    QVERIFY(infos.isEmpty());
    QCOMPARE(compter("SELECT COUNT(*) FROM Societes"), 1);
  }

  // A stop after a contact ends the pass as finished without the links; a stop seen between
  // two companies shows "Traitement interrompu" and reloads nothing.
  void arret_data() { Support::moteurs_data(); }
  void arret() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Support::AutreBase autre(env.nouveauDossier("autre"));
    remplir(autre);
    QStringList infos;
    bool stop = false;
    Rappels r;
    r.info = [&](const QString &t) {
      infos << t;
      if (t.endsWith("(Martin)")) stop = true;
    };
    r.arret = [&] { return stop; };
    Systeme::RepondeurEnregistreur rep;
    Resultat res = SynchroniserBases(parametres(autre.fichier()), r);
    QCOMPARE(int(res.fin), int(Fin::SansLiens));
    QCOMPARE(res.societes, 1);  // Alpha, stopped after its first contact
    QCOMPARE(res.contacts, 1);
    QCOMPARE(res.liens, 0);
    QCOMPARE(infos.last(), QStringLiteral("Synchronisation terminée"));
    QCOMPARE(rep.nombre(), 0);

    // Stop set from the start: the flag is read after the first company (Alpha has its
    // contacts, so that is the finished end again); a base whose first company has nothing
    // under it stops between companies.
    Support::AutreBase seule(env.nouveauDossier("seule"));
    seule.inserer("Societes", {{"RaisonSociale", "Epsilon"}, {"DateCreation", il_y_a(1)}});
    seule.inserer("Societes", {{"RaisonSociale", "Zeta"}, {"DateCreation", il_y_a(1)}});
    infos.clear();
    r.arret = [] { return true; };
    res = SynchroniserBases(parametres(seule.fichier()), r);
    QCOMPARE(int(res.fin), int(Fin::Interrompue));
    QCOMPARE(res.societes, 1);
    QVERIFY(!res.avis.ok);
    QCOMPARE(res.avis.message, QStringLiteral("Traitement interrompu"));
    QCOMPARE(rep.nombre(), 0);  // the window shows it
    QVERIFY(!infos.contains(QStringLiteral("Synchronisation terminée")));
  }

  // Attachments into a MySQL base that keeps them as rows: a same-named document of other
  // content stays, the source's is stored under a numbered name; a second pass adds nothing.
  void blobs() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().ODBCcheminPJ = QStringLiteral("(MySQL)");
    Support::AutreBase autre(env.nouveauDossier("autre"));
    const Source s = remplir(autre);
    const qint64 alpha = Sql::inserer("Societes", {{"RaisonSociale", "Alpha"}, {"CP", "35000"}});
    Sql::inserer("Documents", {{"NumSoc", alpha},
                               {"NomDocument", "plan.pdf"},
                               {"Contenu", QByteArray("plan de la destination")},
                               {"Utilisateur", "u"},
                               {"DateCreation", Horloge::maintenant()}});
    Systeme::RepondeurEnregistreur rep;
    SynchroniserBases(parametres(autre.fichier()));
    const auto contenu = [&](const QString &nom) {
      return Sql::valeur("SELECT Contenu FROM Documents WHERE NumSoc = ? AND NomDocument = ?",
                         {alpha, nom})
          .toByteArray();
    };
    QCOMPARE(contenu("plan.pdf"), QByteArray("plan de la destination"));
    QCOMPARE(contenu("plan(1).pdf"), QByteArray("plan de la source"));
    QCOMPARE(contenu("devis.pdf"), QByteArray("devis"));
    SynchroniserBases(parametres(autre.fichier()));
    QCOMPARE(compter("SELECT COUNT(*) FROM Documents WHERE NumSoc = ?", {alpha}), 3);
    QCOMPARE(rep.nombre(), 0);
    Q_UNUSED(s);
  }

  // The links step alone on a missing base: its error is shown and journalled, and the pass
  // ends as usual.
  void liensSansBase() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Parametres p = parametres(QString());
    p.liensSeuls = true;
    QStringList infos;
    Rappels r;
    r.info = [&](const QString &t) { infos << t; };
    const Resultat res = SynchroniserBases(p, r);
    QCOMPARE(int(res.fin), int(Fin::Normale));
    QVERIFY(infos.size() >= 2);
    QVERIFY(infos.at(1).startsWith("Synchronisation "));
    QCOMPARE(infos.last(), QStringLiteral("Synchronisation terminée"));
    QVERIFY(Systeme::LireFichier(Systeme::FichierJournal()).contains("Synchro CVAO : "));
  }
};

QTEST_MAIN(TstSynchronisation)
#include "tst_synchronisation.moc"
