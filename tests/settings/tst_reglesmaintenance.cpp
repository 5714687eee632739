// The base and maintenance commands of the settings window without a window: the switch to
// another base file (and what refuses one), the history, the backup while the base is being
// written, the purge (all or nothing), the rebuild of the word index (the same rows as the
// CV-by-CV upkeep, cancelled without loss), the CV text clean-up, the unlocking for the day,
// the compaction and the smaller commands.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <algorithm>

#include "bancparametres.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "companies/categoriessocietes.h"
#include "cvanalysis/modtamsrow.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "maintenance/commandesbase.h"
#include "maintenance/modmaintenance.h"
#include "settings/reglesbase.h"
#include "settings/reglesmaintenance.h"
#include "support/data/autreposte.h"
#include "support/data/instantane.h"

namespace {

qint64 cv(const QString &contenu) {
  return Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("ContenuCV"), contenu}});
}

qint64 societe(const QString &nom) {
  return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom}});
}

int compte(const QString &table) {
  // The test's own count, whoever acts.
  const Visibilite::LectureDeTest lectureDeTest;
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

// The rows of the index, as "word=numbers" sorted.
QStringList lexique() {
  QStringList l;
  for (const QVariantMap &r : Sql::lignes(QStringLiteral("SELECT Mot, NumCV FROM Lexique")))
    l << r.value(QStringLiteral("Mot")).toString() + QLatin1Char('=') +
             r.value(QStringLiteral("NumCV")).toString();
  l.sort();
  return l;
}

// A second base file, empty of users.
QString nouvelleBase(const Support::Environnement &env, const QString &nom) {
  const QString fichier = env.nouveauDossier(nom) + QStringLiteral("/Quelvar.dat");
  QString erreur;
  if (!Schema::creerFichierBase(fichier, &erreur)) qWarning("%s", qPrintable(erreur));
  return fichier;
}

// The lines of the activity journal.
QStringList lignesJournal() {
  return Systeme::LireFichier(Systeme::FichierJournal())
      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// What a whole-base command may change: the rows of the tables it touches, the shared settings
// (the unlocking) and the working copy of the synchronised mode.
QString etatBase(const QString &copie) {
  const Visibilite::LectureDeTest lectureDeTest;
  QStringList t;
  for (const char *table : {"Societes", "Contacts", "Evenements", "CV", "Lexique", "AO"})
    t << QString::fromLatin1(table) + QLatin1Char('=') +
             QString::number(compte(QString::fromLatin1(table)));
  for (const QVariantMap &r :
       Sql::lignes(QStringLiteral("SELECT Num, ContenuCV FROM CV ORDER BY Num")))
    t << r.value(QStringLiteral("ContenuCV")).toString();
  for (const QVariantMap &r :
       Sql::lignes(QStringLiteral("SELECT Num, Detail, Utilisateur FROM Evenements ORDER BY Num")))
    t << r.value(QStringLiteral("Detail")).toString() +
             r.value(QStringLiteral("Utilisateur")).toString();
  t << BancParametres::texteSysteme();
  t << QString::number(QFileInfo::exists(copie));
  return t.join(QLatin1Char('|'));
}

}  // namespace

class TstReglesMaintenance : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    Fonctionnel::FermerBase();
    principale().reinitialiser();
  }

  // Choosing a base: a foreign or broken file is refused before anything changes; a good one
  // becomes the base of the whole program (handle, redirection, history, the user's row), and
  // the MySQL settings file goes.
  void basculer() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    const QString depart = principale().Chemin;
    Fonctionnel::UtiliserConnexion(QString());
    societe(QStringLiteral("Ancienne"));
    const QString autre = nouvelleBase(*banc.env, QStringLiteral("Autre"));
    QVERIFY(QFileInfo(autre).isFile());

    // Refused: another name, a text file named like a base.
    const QString faux =
        banc.env->nouveauDossier(QStringLiteral("Faux")) + QStringLiteral("/Quelvar.dat");
    QVERIFY(Systeme::EcrireFichier(faux, QStringLiteral("pas une base")));
    const QString mauvaisNom = QFileInfo(autre).absolutePath() + QStringLiteral("/Copie.dat");
    QVERIFY(QFile::copy(autre, mauvaisNom));
    for (const QString &f : {faux, mauvaisNom}) {
      r.vider();
      const Systeme::Avis avis = ReglesBase::ChoisirBase(f, {});
      QVERIFY(!avis.ok);
      QCOMPARE(avis.message,
               QStringLiteral(" Un problème est survenu lors de la connexion à cette base. "
                              "Vérifier que le fichier est valide"));
      QCOMPARE(principale().Chemin, depart);
    }
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT RaisonSociale FROM Societes")).toString(),
             QStringLiteral("Ancienne"));

    QVERIFY(Systeme::EcrireConnexionODBC(
        QStringLiteral("ODBC;DRIVER=x;SERVER=s;DATABASE=d;UID=u;PWD=p;OPTION=3")));
    QStringList appels;
    ReglesBase::Ecrans e;
    e.decharger = [&appels] { appels << QStringLiteral("decharger"); };
    e.reinitAlertes = [&appels] { appels << QStringLiteral("alertes"); };
    e.charger = [&appels](bool cv) { appels << QStringLiteral("charger %1").arg(cv); };
    QVERIFY(ReglesBase::ChoisirBase(autre, e).ok);
    QCOMPARE(appels, (QStringList{QStringLiteral("alertes"), QStringLiteral("decharger"),
                                  QStringLiteral("charger 1")}));
    QCOMPARE(principale().Chemin, QFileInfo(autre).absolutePath());
    QVERIFY(!QFileInfo::exists(Systeme::FichierConnexionODBC()));
    QCOMPARE(Systeme::LireFichier(Systeme::FichierRedirection()), principale().Chemin);
    QCOMPARE(ReglesBase::Historique(), QStringList{QFileInfo(autre).absoluteFilePath()});
    // The shared handle is on the new base, where the user was created.
    QCOMPARE(compte(QStringLiteral("Societes")), 0);
    QVERIFY(Sql::existe(QStringLiteral("SELECT * FROM Utilisateurs WHERE UserName = ?"),
                        {QStringLiteral("jean")}));
    // The same base again: switched all the same, no second history line.
    QVERIFY(ReglesBase::Basculer(QFileInfo(autre).absoluteFilePath(), e));
    QCOMPARE(ReglesBase::Historique().size(), 1);
    // Back by the history: asked first; a base gone is refused.
    Questions q;
    q.repondre({true});
    QVERIFY(ReglesBase::BasculerHistorique(depart + QStringLiteral("/Quelvar.dat"), e, q.question())
                .ok);
    QCOMPARE(q.textes(), QStringList{QStringLiteral("Confirmez-vous la connexion à la base ") +
                                     depart + QStringLiteral("/Quelvar.dat ?")});
    QCOMPARE(compte(QStringLiteral("Societes")), 1);
    QCOMPARE(ReglesBase::Historique().size(), 2);
    QCOMPARE(ReglesBase::BasculerHistorique(depart + QStringLiteral("/Disparue/Quelvar.dat"), e,
                                            q.question())
                 .message,
             QStringLiteral("Cette base n'est plus accessible"));
    QVERIFY(ReglesBase::OublierHistorique());
    QVERIFY(ReglesBase::Historique().isEmpty());
    QVERIFY(!ReglesBase::OublierHistorique());
    // The default local base missing.
    const Systeme::Avis locale = ReglesBase::BasculerBaseLocale(e);
    QVERIFY(!locale.ok);
    QCOMPARE(locale.message, QStringLiteral("La base locale n'est pas accessible"));
    QCOMPARE(r.nombre(), 0);
  }

  // The backup of the base in use, on both engines: the local base copied whole (with what its
  // journal holds while it is written), the server's base copied table by table into a local
  // base file, never the unused local file beside it. Read back as a base, every table has its
  // rows; the message says where the copy is and that the documents' folder is not in it.
  void sauvegarde_data() { Support::moteurs_data(); }
  void sauvegarde() {
    const Support::Moteur moteur = Support::moteurCourant();
    BancParametres banc(moteur);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r(2);
    if (moteur == Support::Moteur::SQLite) {
      Fonctionnel::UtiliserConnexion(QString());
      QVERIFY(Fonctionnel::OuvrirBase().isOpen());  // the program's own handle, in WAL mode
    } else {
      // The local file a server base leaves unused: empty, never the backup.
      QString erreur;
      QVERIFY2(
          Schema::creerFichierBase(principale().Chemin + QStringLiteral("/Quelvar.dat"), &erreur),
          qPrintable(erreur));
    }
    const qint64 soc = societe(QStringLiteral("Première Société d'Études"));
    Sql::inserer(QStringLiteral("Contacts"),
                 {{QStringLiteral("NumSoc"), soc}, {QStringLiteral("Nom"), QStringLiteral("Léa")}});
    Sql::inserer(QStringLiteral("Evenements"),
                 {{QStringLiteral("NumSoc"), soc},
                  {QStringLiteral("DateEvenement"), QDateTime(QDate(2026, 3, 16), QTime(9, 30))},
                  {QStringLiteral("Detail"), QStringLiteral("Appel à rappeler")}});
    cv(QStringLiteral("Ingénieur Java"));
    cv(QStringLiteral("Comptable"));
    Sql::inserer(QStringLiteral("AO"),
                 {{QStringLiteral("NumSoc"), soc},
                  {QStringLiteral("Fonction"), QStringLiteral("Magasinier")}});
    const QString copie = ReglesBase::FichierSauvegarde();
    QCOMPARE(QFileInfo(copie).fileName(), QStringLiteral("Quelvar-16-03-2026.dat"));
    Questions q;
    QVERIFY(!ReglesBase::Sauvegarder(q.question()).ok);  // declined
    QVERIFY(!QFileInfo::exists(copie));
    q.repondre({true});
    const Systeme::Avis faite = ReglesBase::Sauvegarder(q.question());
    QVERIFY2(faite.ok, qPrintable(faite.message));
    const QStringList lignesMessage = faite.message.split(QStringLiteral("\r\n"));
    QCOMPARE(lignesMessage.first(),
             QStringLiteral("Sauvegarde effectuée dans ") + QDir::toNativeSeparators(copie));
    QVERIFY2(faite.message.contains(
                 QStringLiteral("n'y sont pas : sauvegardez aussi le dossier ") +
                 QDir::toNativeSeparators(principale().Chemin + QStringLiteral("/PJ"))),
             qPrintable(faite.message));
    societe(QStringLiteral("Seconde"));
    q.repondre({true});
    QVERIFY(ReglesBase::Sauvegarder(q.question()).ok);  // the day's backup replaced
    QCOMPARE(QDir(principale().Chemin).entryList({QStringLiteral("Quelvar-*")}),
             QStringList{QFileInfo(copie).fileName()});

    // Restored: the copy, named as a base in a folder of its own, is a base of this program
    // and holds every table's rows.
    const QString restauree =
        banc.env->nouveauDossier(QStringLiteral("Restauree")) + QStringLiteral("/Quelvar.dat");
    QVERIFY(QFile::copy(copie, restauree));
    const Systeme::Avis verifiee = ReglesBase::VerifierBase(restauree);
    QVERIFY2(verifiee.ok, qPrintable(verifiee.message));
    QStringList tables = Fonctionnel::OuvrirBase().tables(QSql::Tables);
    for (const char *t : {"Societes", "Contacts", "Evenements", "CV", "AO", "Utilisateurs"})
      QVERIFY2(tables.contains(QString::fromLatin1(t), Qt::CaseInsensitive), t);
    {
      QSqlDatabase db =
          QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lecture_copie"));
      db.setDatabaseName(restauree);
      QVERIFY(db.open());
      QSqlQuery lu(db);
      for (const QString &t : std::as_const(tables)) {
        if (t.compare(QStringLiteral("Changements"), Qt::CaseInsensitive) == 0) continue;
        QVERIFY2(lu.exec(QStringLiteral("SELECT COUNT(*) FROM ") + t) && lu.next(),
                 qPrintable(t + QStringLiteral(" : ") + lu.lastError().text()));
        QCOMPARE(QString::number(lu.value(0).toInt()) + QLatin1Char(' ') + t,
                 QString::number(compte(t)) + QLatin1Char(' ') + t);
      }
      QVERIFY(lu.exec(QStringLiteral("SELECT COUNT(*) FROM Societes")) && lu.next());
      QCOMPARE(lu.value(0).toInt(), 2);
      QVERIFY(lu.exec(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ") +
                      QString::number(soc)) &&
              lu.next());
      QCOMPARE(lu.value(0).toString(), QStringLiteral("Première Société d'Études"));
      QVERIFY(lu.exec(QStringLiteral("SELECT DateEvenement, Detail FROM Evenements")) && lu.next());
      QCOMPARE(lu.value(0).toString().left(16), QStringLiteral("2026-03-16 09:30"));
      QCOMPARE(lu.value(1).toString(), QStringLiteral("Appel à rappeler"));
      QVERIFY(lu.exec(QStringLiteral("SELECT COUNT(*) FROM CV")) && lu.next());
      QCOMPARE(lu.value(0).toInt(), 2);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lecture_copie"));
    QCOMPARE(compte(QStringLiteral("Societes")), 2);
  }

  // The purge: declined, nothing goes; accepted, every table but the users, templates and
  // referential is emptied (Documents on MySQL).
  void purge_data() { Support::moteurs_data(); }
  void purge() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    const qint64 s = societe(QStringLiteral("Acme"));
    Sql::inserer(QStringLiteral("Evenements"),
                 {{QStringLiteral("NumSoc"), s}, {QStringLiteral("Detail"), QStringLiteral("x")}});
    cv(QStringLiteral("Java"));
    Sql::inserer(QStringLiteral("Modeles"), {{QStringLiteral("NomModele"), QStringLiteral("M")}});
    // The templates of the base's first start and the one added: all are kept.
    const int modeles = compte(QStringLiteral("Modeles"));
    QVERIFY(modeles > 1);
    Questions q;
    q.repondre({true, false});
    QVERIFY(!ReglesMaintenance::Purger(q.question()));
    QCOMPARE(q.textes().size(), 2);
    QCOMPARE(compte(QStringLiteral("Societes")), 1);
    const QString illisibles = Plateforme::DossierCVMisDeCote(QStringLiteral("Illisibles"));
    QDir().mkpath(illisibles);
    QVERIFY(Systeme::EcrireFichier(illisibles + QStringLiteral("/a.doc"), QStringLiteral("x")));
    bool rafraichi = false;
    q.repondre({true, true});
    QVERIFY(ReglesMaintenance::Purger(q.question(), [&rafraichi] { rafraichi = true; }));
    QVERIFY(rafraichi);
    for (const QString &t : ReglesMaintenance::TablesPurgees(banc.base->estMariaDB()))
      QCOMPARE(compte(t), 0);
    QCOMPARE(compte(QStringLiteral("Modeles")), modeles);
    QVERIFY(compte(QStringLiteral("Utilisateurs")) > 0);
    QVERIFY(QDir(illisibles).isEmpty());
    QCOMPARE(ReglesMaintenance::TablesPurgees(true).last(), QStringLiteral("Documents"));
    QCOMPARE(r.nombre(), 0);  // asked through the window's callback, no box of its own
  }

  // What the purge tells and journals is what it deleted, rows another user adds while it runs
  // included: on MariaDB a count read first would come from the transaction's snapshot.
  void purgeCompteExact() {
    BancParametres banc(Support::Moteur::MariaDB);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    BancParametres::droit11(true);
    QVERIFY(QDir().mkpath(principale().Chemin + QStringLiteral("/PJ")));
    const qint64 s = societe(QStringLiteral("Acme"));
    const QVariantMap evenement{{QStringLiteral("NumSoc"), s},
                                {QStringLiteral("Detail"), QStringLiteral("Appel")}};
    QVERIFY(Sql::inserer(QStringLiteral("Evenements"), evenement) > 0);
    Support::AutrePoste autre(*banc.base);
    QVERIFY2(autre.ouvert(), autre.erreur());
    qint64 ajoute = 0;
    const Systeme::AvisValeur<qint64> purge = CommandesBase::Purger(
        QStringLiteral("Purger toute la base"),
        {QStringLiteral("Societes"), QStringLiteral("Evenements")}, [&](const QString &table) {
          if (table == QLatin1String("Evenements"))
            ajoute =
                autre.faire([&] { return Sql::inserer(QStringLiteral("Evenements"), evenement); });
        });
    QVERIFY(ajoute > 0);
    QVERIFY2(purge.avis.ok, qPrintable(purge.avis.message));
    QCOMPARE(compte(QStringLiteral("Evenements")), 0);
    QCOMPARE(purge.valeur, 3);
    QCOMPARE(purge.avis.message,
             QStringLiteral("Purge de la base terminée : 3 lignes supprimées."));
    QVERIFY2(lignesJournal().last().endsWith(QStringLiteral(" : 3 lignes supprimées")),
             qPrintable(lignesJournal().last()));
  }

  // Every command on the whole base, through the rule each window calls: without right 11 it asks
  // nothing, changes nothing, writes no journal line and answers the refusal text; with it, it
  // runs, tells what it did and writes one journal line naming the command.
  void commandesBaseDroit11_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("droits");
    for (const char *c :
         {"Purger toute la base", "Purge de toutes les données (écran des sociétés)",
          "Recalcul de l'index des CV", "CV : Remplacement caractères",
          "Dédoublonner les évènements", "Maintenance sur les données de la base",
          "Maintenance directe", "Rattrapage PJ", "Gérer et compacter la base de données",
          "Recopie fichiers joints sur MySQL", "Corriger les fichiers joints sur MySQL",
          "Réinitialiser cache", "Déverrouiller la base", "Mise en réseau : déverrouiller la base",
          "Effectuer une sauvegarde"})
      for (const char *droits :
           {"sans droit 11", "droit 11", "droit 11 seul", "droit 11, restreint à son service"}) {
        const QByteArray nom = QByteArray(c) + " (" + droits + ')';
        Support::lignesMoteurs(nom.constData(), QString::fromUtf8(c), QString::fromUtf8(droits));
      }
  }
  void commandesBaseDroit11() {
    QFETCH(QString, commande);
    QFETCH(QString, droits);
    // A whole-base command asks right 11 alone: what it writes on companies, contacts,
    // events or candidates needs no other right of the user.
    const bool accorde = droits != QLatin1String("sans droit 11");
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    QVERIFY(QDir().mkpath(principale().Chemin + QStringLiteral("/PJ")));
    // Something for each command to act on: companies, two events recorded twice, CVs to index
    // and to clean, and a working copy of the synchronised mode.
    const qint64 s = societe(QStringLiteral("Acme"));
    for (int i = 0; i < 2; ++i)
      Sql::inserer(QStringLiteral("Evenements"),
                   {{QStringLiteral("NumSoc"), s},
                    {QStringLiteral("DateEvenement"), Horloge::maintenant().addDays(-1)},
                    {QStringLiteral("Detail"), QStringLiteral("Appel")},
                    {QStringLiteral("Utilisateur"), QStringLiteral("jean")}});
    cv(QStringLiteral("Compétences :\r\n-\u00F0Java"));
    cv(QStringLiteral("Développeur Java et SQL"));
    const QString copie = Plateforme::DossierTemp() + QStringLiteral("/copie.dat");
    QVERIFY(Systeme::EcrireFichier(copie, QStringLiteral("x")));
    principale().BaseSynchro = copie;
    const auto retablir = qScopeGuard([] {
      principale().Terminer = false;
      principale().BaseSynchro.clear();
    });
    BancParametres::droit11(accorde, droits == QLatin1String("droit 11 seul"));
    // An administrator restricted to his service (rights 15 to 17): a whole-base command
    // reads the whole base, and shows no record.
    const bool restreint = droits.contains(QLatin1String("restreint"));
    if (restreint) {
      principale().Droits = QStringList(18, QStringLiteral("1")).join(u';') + u';';
      Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    }
    const auto sansService =
        qScopeGuard([] { Parametres::FixerValeur(QStringLiteral("MonService"), QString()); });
    QCOMPARE(CommandesBase::Permises(), accorde);

    const QString avant = etatBase(copie);
    const QStringList journalAvant = lignesJournal();
    Questions q;
    q.repondre(QList<bool>(6, true));
    Systeme::Avis avis;
    // The commands that tell nothing when they have run.
    const bool silencieuse = commande == QStringLiteral("Réinitialiser cache") ||
                             commande == QStringLiteral("Maintenance directe");
    if (commande == QStringLiteral("Purger toute la base")) {
      avis = ReglesMaintenance::Purger(q.question());
    } else if (commande.startsWith(QStringLiteral("Purge de toutes"))) {
      avis = CategoriesSocietes::PurgerBase();
    } else if (commande == QStringLiteral("Recalcul de l'index des CV")) {
      qint64 lus = 0;
      const ReglesMaintenance::IssueIndex issue =
          ReglesMaintenance::Reindexer({}, q.question(), &lus);
      avis = {issue == ReglesMaintenance::IssueIndex::Terminee,
              ReglesMaintenance::TexteIndex(issue, lus)};
    } else if (commande == QStringLiteral("CV : Remplacement caractères")) {
      avis = ReglesMaintenance::NettoyerCV({}, q.question()).avis;
    } else if (commande == QStringLiteral("Dédoublonner les évènements")) {
      avis = ModMaintenance::CommandeDoublons(q.question());
    } else if (commande == QStringLiteral("Maintenance sur les données de la base")) {
      avis = ModMaintenance::CommandeMaintenance(q.question());
    } else if (commande == QStringLiteral("Maintenance directe")) {
      avis = ModMaintenance::CommandeMaintenanceDirecte();
      commande = QStringLiteral("Maintenance sur les données de la base");
    } else if (commande == QStringLiteral("Effectuer une sauvegarde")) {
      avis = ReglesBase::Sauvegarder(q.question());
    } else if (commande == QStringLiteral("Rattrapage PJ")) {
      avis = ModMaintenance::CommandeRattrapagePJ(false, q.question());
    } else if (commande == QStringLiteral("Gérer et compacter la base de données")) {
      avis = ReglesMaintenance::Compacter();
    } else if (commande == QStringLiteral("Recopie fichiers joints sur MySQL")) {
      avis = ReglesMaintenance::RecopiePJMySQL(q.question());
    } else if (commande == QStringLiteral("Corriger les fichiers joints sur MySQL")) {
      avis = ReglesMaintenance::CorrigerPJMySQL();
    } else if (commande == QStringLiteral("Réinitialiser cache")) {
      avis = ReglesMaintenance::ReinitialiserCache(
          true, q.question(), q.annonce(),
          [](const QString &, const QStringList &) { return true; });
      if (accorde) Fonctionnel::OuvrirBase();  // the reset lets the handle go
    } else if (commande == QStringLiteral("Déverrouiller la base")) {
      avis = ReglesMaintenance::DeverrouillerBase();
    } else {
      avis = ReglesMaintenance::DeverrouillageSimple();
    }
    const QStringList journal = lignesJournal();
    if (!accorde) {
      QVERIFY(!avis.ok);
      QCOMPARE(avis.message, Fonctionnel::TexteSansDroits());
      QCOMPARE(q.textes(), QStringList());
      QCOMPARE(etatBase(copie), avant);
      QCOMPARE(journal, journalAvant);
      QCOMPARE(r.nombre(), 0);
      return;
    }
    QVERIFY(avis.message != Fonctionnel::TexteSansDroits());
    QVERIFY2(!avis.message.isEmpty() || silencieuse, qPrintable(commande));
    // Only a command this base cannot run (the compaction of a server base, the attachments of
    // a local one) may fail with the right: it says why and writes nothing. Any other failure
    // fails the test.
    const bool mariadb = Support::moteurCourant() == Support::Moteur::MariaDB;
    const bool horsBase = mariadb
                              ? commande == QStringLiteral("Gérer et compacter la base de données")
                              : commande.contains(QStringLiteral("MySQL"));
    QVERIFY2(avis.ok != horsBase, qPrintable(commande + QStringLiteral(" : ") + avis.message));
    if (!avis.ok) {
      QCOMPARE(journal, journalAvant);
      QCOMPARE(etatBase(copie), avant);
      return;
    }
    QCOMPARE(journal.size(), journalAvant.size() + 1);
    const QString ligne = journal.last();
    QVERIFY2(ligne.startsWith(QStringLiteral("16/03/2026 10:00:00 ") + principale().Utilisateur +
                              QStringLiteral(" : ") + commande + QStringLiteral(" : ")),
             qPrintable(ligne));
    if (commande.startsWith(QStringLiteral("Purge"))) {
      // Companies, events and CVs: five rows, told to the user and in the journal.
      QVERIFY2(ligne.endsWith(QStringLiteral(" : 5 lignes supprimées")), qPrintable(ligne));
      QCOMPARE(avis.message, QStringLiteral("Purge de la base terminée : 5 lignes supprimées."));
      QCOMPARE(compte(QStringLiteral("Societes")), 0);
    }
    if (commande == QStringLiteral("Dédoublonner les évènements")) {
      QVERIFY2(ligne.endsWith(QStringLiteral(" : 1 ligne supprimée")), qPrintable(ligne));
      QCOMPARE(compte(QStringLiteral("Evenements")), 1);
    }
    if (commande == QStringLiteral("Recalcul de l'index des CV"))
      QCOMPARE(avis.message, QStringLiteral("Réindexation terminée : 2 CV indexés."));
    if (commande == QStringLiteral("CV : Remplacement caractères"))
      QCOMPARE(avis.message, QStringLiteral("Traitement terminé : 1 ligne modifiée."));
    if (commande == QStringLiteral("Maintenance sur les données de la base")) {
      // Each of the two candidates completed with a contact and his own company, every step
      // gone to its end.
      QVERIFY2(ligne.contains(QStringLiteral("2 candidat(s) complété(s)")), qPrintable(ligne));
      QVERIFY2(!ligne.contains(QStringLiteral("interrompu")) &&
                   !avis.message.contains(QStringLiteral("pas pu aller à son terme")),
               qPrintable(avis.message));
      QCOMPARE(compte(QStringLiteral("Contacts")), 2);
    }
  }

  // The rebuild gives the rows the CV-by-CV upkeep gives, every word kept,
  // and a cancelled rebuild leaves the old index whole.
  void reindexer_data() { Support::moteurs_data(); }
  void reindexer() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    QList<qint64> nums;
    for (int i = 0; i < 60; ++i)
      nums << cv(QStringLiteral("Développeur Java %1 ans, SQL et Linux. %2")
                     .arg(i % 7)
                     .arg(i % 3 == 0 ? QStringLiteral("Anglais courant, Kubernetes")
                                     : QStringLiteral("Python")));
    nums << cv(QStringLiteral("Consolidation IFRS"));  // words of one CV only
    for (qint64 n : std::as_const(nums)) ModTamsrow::MAJLexiqueCV(QString(), n, QString());
    const QStringList attendu = lexique();
    // Words of one CV with a small number are in it, and stay after the rebuild.
    QVERIFY(std::any_of(attendu.cbegin(), attendu.cend(),
                        [](const QString &l) { return l.section(u'=', 1).size() < 7; }));
    QVERIFY(attendu.size() >= 5);
    QVERIFY(Sql::executer(QStringLiteral("DELETE FROM Lexique")).isActive());
    Sql::inserer(QStringLiteral("Lexique"),
                 {{QStringLiteral("Mot"), QStringLiteral("ANCIEN")},
                  {QStringLiteral("NumCV"), QStringLiteral("1 2 3 4 5")}});
    // Declined, then cancelled half-way: the old index stays.
    Questions q;
    q.repondre({false});
    QCOMPARE(ReglesMaintenance::Reindexer({}, q.question()),
             ReglesMaintenance::IssueIndex::Declinee);
    QCOMPARE(ReglesMaintenance::Reindexer(
                 [](qint64 fait, qint64, const QString &) { return fait < 30; }),
             ReglesMaintenance::IssueIndex::Annulee);
    QCOMPARE(lexique(), QStringList{QStringLiteral("ANCIEN=1 2 3 4 5")});
    // The index a search reads the words' numbers from, on every engine, whatever the
    // rebuild did with it on its way.
    const auto indexLecture = [] {
      return Schema::indexPresent(Fonctionnel::OuvrirBase(), QStringLiteral("Lexique"),
                                  QStringLiteral("IX_Lexique_Mot_NumCV"));
    };
    QVERIFY(indexLecture());
    qint64 lus = 0;
    QStringList textes;
    QCOMPARE(ReglesMaintenance::Reindexer(
                 [&textes](qint64, qint64, const QString &t) {
                   textes << t;
                   return true;
                 },
                 {}, &lus),
             ReglesMaintenance::IssueIndex::Terminee);
    QCOMPARE(lus, 61);
    QCOMPARE(textes.last(), QStringLiteral("61 / 61"));
    QCOMPARE(lexique(), attendu);
    QVERIFY(indexLecture());
    // No CV: nothing to do.
    {
      Support::SemisDeTest semis;
      QVERIFY(Support::semer(QStringLiteral("DELETE FROM CV")).isActive());
    }
    QCOMPARE(ReglesMaintenance::Reindexer({}), ReglesMaintenance::IssueIndex::Vide);
    QVERIFY(indexLecture());
  }

  // Several pages of CVs, whose words are found by several workers while the next page is read:
  // the rows are those of the CV-by-CV upkeep (a word of every CV over many rows, words of a
  // few CVs on either side of a page's end, words of one CV), and a rebuild cancelled in the
  // second page leaves the index whole.
  void reindexerPlusieursPages_data() { Support::moteurs_data(); }
  void reindexerPlusieursPages() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    const QStringList mots = {QStringLiteral("Java"),      QStringLiteral("Python"),
                              QStringLiteral("comptable"), QStringLiteral("anglais"),
                              QStringLiteral("SAP"),       QStringLiteral("Linux"),
                              QStringLiteral("Excel"),     QStringLiteral("paie")};
    QList<qint64> nums;
    for (int i = 0; i < 1234; ++i) {
      QString texte = QStringLiteral("Consultant ");
      for (qsizetype m = 0; m < mots.size(); ++m)
        if ((i * 7 + m * 3) % (m + 2) == 0) texte += mots.at(m) + u' ';
      // Near the first page's end, and once alone.
      if (i >= 497 && i <= 503) texte += QStringLiteral("frontière ");
      if (i == 900) texte += QStringLiteral("cobol");
      nums << cv(texte);
    }
    for (qint64 n : std::as_const(nums)) ModTamsrow::MAJLexiqueCV(QString(), n, QString());
    const QStringList attendu = lexique();
    QVERIFY(attendu.contains(QStringLiteral("COBOL=") + QString::number(nums.at(900))));
    QVERIFY(std::count_if(attendu.cbegin(), attendu.cend(), [](const QString &l) {
              return l.startsWith(QLatin1String("CONSULTANT="));
            }) > 10);
    QCOMPARE(ReglesMaintenance::Reindexer(
                 [](qint64 fait, qint64, const QString &) { return fait < 700; }),
             ReglesMaintenance::IssueIndex::Annulee);
    QCOMPARE(lexique(), attendu);
    QVERIFY(Sql::executer(QStringLiteral("DELETE FROM Lexique")).isActive());
    qint64 lus = 0;
    QCOMPARE(ReglesMaintenance::Reindexer({}, {}, &lus), ReglesMaintenance::IssueIndex::Terminee);
    QCOMPARE(lus, 1234);
    QCOMPARE(lexique(), attendu);
  }

  // A server base writes the new index into a copy of the table, which then takes its place:
  // what a rebuild cut short by the end of the program left (the copy, or the old table not
  // yet dropped) goes first, and where no copy can be made (a view of that name is in the way)
  // the table is rebuilt in place; either way the rows are those of the CV-by-CV upkeep, a
  // cancelled rebuild leaves the old index whole, and no copy stays behind.
  void reindexerCopieServeur_data() {
    QTest::addColumn<QStringList>("avant");
    QTest::newRow("base propre") << QStringList();
    QTest::newRow("reste d'un recalcul interrompu")
        << QStringList{QStringLiteral("CREATE TABLE Lexique_Recalcul LIKE Lexique"),
                       QStringLiteral("INSERT INTO Lexique_Recalcul (Mot, NumCV) VALUES "
                                      "('PERIME', '1')"),
                       QStringLiteral("CREATE TABLE Lexique_Ancien LIKE Lexique")};
    QTest::newRow("copie impossible")
        << QStringList{QStringLiteral("CREATE VIEW Lexique_Recalcul AS SELECT 1 AS Mot")};
  }
  void reindexerCopieServeur() {
    QFETCH(QStringList, avant);
    BancParametres banc(Support::Moteur::MariaDB);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    QList<qint64> nums;
    for (int i = 0; i < 620; ++i)
      nums << cv(QStringLiteral("Comptable %1 ans, SAP%2")
                     .arg(i % 11)
                     .arg(i % 4 ? QStringLiteral(", anglais") : QStringLiteral(", paie")));
    for (qint64 n : std::as_const(nums)) ModTamsrow::MAJLexiqueCV(QString(), n, QString());
    const QStringList attendu = lexique();
    QVERIFY(attendu.size() > 10);
    for (const QString &sql : std::as_const(avant))
      QVERIFY2(Sql::executer(sql).isActive(), qPrintable(sql));
    // What the base holds under each of the rebuild's two names: "BASE TABLE", "VIEW" or
    // nothing; only the view in the way may stay.
    const auto restes = [] {
      QStringList r;
      for (const char *nom : {"Lexique_Recalcul", "Lexique_Ancien"})
        r << Sql::valeur(QStringLiteral("SELECT TABLE_TYPE FROM information_schema.TABLES WHERE "
                                        "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                         {QString::fromLatin1(nom)})
                 .toString();
      return r;
    };
    const QStringList propre = {
        avant.filter(QStringLiteral("CREATE VIEW")).isEmpty() ? QString() : QStringLiteral("VIEW"),
        QString()};
    QCOMPARE(ReglesMaintenance::Reindexer(
                 [](qint64 fait, qint64, const QString &) { return fait < 510; }),
             ReglesMaintenance::IssueIndex::Annulee);
    QCOMPARE(lexique(), attendu);
    QCOMPARE(restes(), propre);
    QVERIFY(Sql::executer(QStringLiteral("DELETE FROM Lexique")).isActive());
    qint64 lus = 0;
    QCOMPARE(ReglesMaintenance::Reindexer({}, {}, &lus), ReglesMaintenance::IssueIndex::Terminee);
    QCOMPARE(lus, 620);
    QCOMPARE(lexique(), attendu);
    QCOMPARE(restes(), propre);
    // The index taken in place still has what the upkeep reads and writes.
    QVERIFY(Schema::indexPresent(Fonctionnel::OuvrirBase(), QStringLiteral("Lexique"),
                                 QStringLiteral("IX_Lexique_Mot_Place")));
    const qint64 nouveau = cv(QStringLiteral("Comptable"));
    ModTamsrow::MAJLexiqueCV(QString(), nouveau, QString());
    QStringList comptable;
    for (const QString &l : lexique())
      if (l.startsWith(QLatin1String("COMPTABLE=")))
        comptable += l.section(u'=', 1).split(u' ', Qt::SkipEmptyParts);
    QCOMPARE(comptable.size(), 621);
    QCOMPARE(comptable.count(QString::number(nouveau)), 1);
  }

  // An account that may create and drop tables but not rename them (no ALTER right) could
  // not put the copy in place at the end, one that may only write rows cannot even clear the
  // leftovers of a copy: the rebuild finds it out before it starts, rebuilds the table in
  // place, says so in the log and leaves no copy.
  void reindexerCompteSansRenommage_data() {
    QTest::addColumn<QString>("droits");
    QTest::newRow("may create and drop, not rename")
        << "SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, INDEX";
    QTest::newRow("rows only") << "SELECT, INSERT, UPDATE, DELETE";
  }
  void reindexerCompteSansRenommage() {
    QFETCH(QString, droits);
    BancParametres banc(Support::Moteur::MariaDB);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    QList<qint64> nums;
    for (int i = 0; i < 40; ++i)
      nums << cv(QStringLiteral("Technicien %1 ans, Excel, anglais%2")
                     .arg(i % 5)
                     .arg(i % 2 ? "" : ", SAP"));
    for (qint64 n : std::as_const(nums)) ModTamsrow::MAJLexiqueCV(QString(), n, QString());
    const QStringList attendu = lexique();
    QVERIFY2(attendu.size() >= 4, qPrintable(attendu.join(u'|')));
    QSqlDatabase racine = banc.base->connexion();
    const QString compte = QStringLiteral("sans_alter_") + racine.databaseName().right(8);
    QSqlQuery q(racine);
    const auto oterCompte = qScopeGuard([&] {
      Fonctionnel::UtiliserConnexion(QString());
      for (const char *hote : {"%", "localhost"})
        q.exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%2'").arg(compte, QLatin1String(hote)));
    });
    for (const char *hote : {"%", "localhost"}) {
      QVERIFY2(q.exec(QStringLiteral("CREATE USER '%1'@'%2' IDENTIFIED BY 'mdp'")
                          .arg(compte, QLatin1String(hote))),
               qPrintable(q.lastError().text()));
      QVERIFY2(q.exec(QStringLiteral("GRANT %1 ON `%2`.* TO '%3'@'%4'")
                          .arg(droits, racine.databaseName(), compte, QLatin1String(hote))),
               qPrintable(q.lastError().text()));
    }
    const QString nom = QStringLiteral("sans_alter");
    {
      QSqlDatabase db = QSqlDatabase::cloneDatabase(racine, nom);
      db.setUserName(compte);
      db.setPassword(QStringLiteral("mdp"));
      QVERIFY2(db.open(), qPrintable(db.lastError().text()));
      Fonctionnel::UtiliserConnexion(nom);
      QVERIFY(Sql::executer(QStringLiteral("DELETE FROM Lexique")).isActive());
      QFile log(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
      const qint64 dejaLogue = log.exists() ? log.size() : 0;
      qint64 lus = 0;
      QCOMPARE(ReglesMaintenance::Reindexer({}, {}, &lus), ReglesMaintenance::IssueIndex::Terminee);
      QCOMPARE(lus, 40);
      QCOMPARE(lexique(), attendu);
      QVERIFY(log.open(QIODevice::ReadOnly));
      QVERIFY(log.seek(dejaLogue));
      QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("recalculé sur place")));
      Fonctionnel::UtiliserConnexion(QString());
    }
    QSqlDatabase::removeDatabase(nom);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                                        "TABLE_SCHEMA = DATABASE() AND TABLE_NAME LIKE ?"),
                         {QStringLiteral("Lexique\\_%")})
                 .toInt(),
             0);
  }

  // A word met in many CVs: its rows follow one another in the order they filled, full ones
  // first, so that the next CV indexed extends the last one; every number once, in order.
  void reindexerLignesDansLOrdre() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    QStringList nums;
    for (int i = 0; i < 150; ++i)
      nums << QString::number(cv(QStringLiteral("Développeur Java, projet numéro %1").arg(i)));
    QCOMPARE(ReglesMaintenance::Reindexer({}), ReglesMaintenance::IssueIndex::Terminee);
    auto lignes = [] {
      QStringList l;
      for (const QVariantMap &v : Sql::lignes(
               QStringLiteral("SELECT NumCV FROM Lexique WHERE Mot = 'JAVA' ORDER BY rowid")))
        l << v.value(QStringLiteral("NumCV")).toString();
      return l;
    };
    const QStringList avant = lignes();
    QVERIFY(avant.size() >= 2);
    for (qsizetype i = 0; i + 1 < avant.size(); ++i) QVERIFY(avant.at(i).size() >= 250);
    QVERIFY(avant.last().size() < 250);
    QCOMPARE(avant.join(u' '), nums.join(u' '));
    const qint64 nouveau = cv(QStringLiteral("Java"));
    ModTamsrow::MAJLexiqueCV(QString(), nouveau, QString());
    QStringList apres = avant;
    apres.last() += u' ' + QString::number(nouveau);
    QCOMPARE(lignes(), apres);
  }

  // A server base of an older version keeps no word index: its one-time build readies the
  // index (its column and index of the rows with room), reads every CV with its progress told,
  // and from then on each CV is indexed as it is written.
  void constructionServeur() {
    BancParametres banc(Support::Moteur::MariaDB);
    QVERIFY2(banc.ouvert(), banc.erreur());
    QVERIFY(Sql::executer(QStringLiteral("ALTER TABLE Lexique DROP INDEX IX_Lexique_Mot_Place, "
                                         "DROP COLUMN AvecPlace"))
                .isActive());
    QVERIFY(!ModTamsrow::IndexTenu());
    QList<qint64> nums;
    for (int i = 0; i < 1200; ++i)
      nums << cv(QStringLiteral("Comptable %1 ans, SAP et Excel%2")
                     .arg(i % 9)
                     .arg(i % 2 ? QStringLiteral(", anglais") : QString()));
    // Before the build the CVs written add nothing.
    for (qint64 n : std::as_const(nums)) ModTamsrow::MAJLexiqueCV(QString(), n, QString());
    QCOMPARE(compte(QStringLiteral("Lexique")), 0);
    QStringList progression;
    QVERIFY(ReglesMaintenance::ConstruireIndexServeur(
        [&progression](const QString &t) { progression << t; }));
    QVERIFY(ModTamsrow::IndexTenu());
    const QLocale fr(QLocale::French, QLocale::France);
    QCOMPARE(progression.first(),
             QStringLiteral("Construction de l'index des CV : 500 / ") + fr.toString(1200));
    QCOMPARE(progression.last(), QStringLiteral("Construction de l'index des CV : ") +
                                     fr.toString(1200) + QStringLiteral(" / ") + fr.toString(1200));
    const auto liste = [](const QString &mot) {
      QStringList n;
      for (const QVariantMap &v :
           Sql::lignes(QStringLiteral("SELECT NumCV FROM Lexique WHERE Mot = ?"), {mot}))
        n += v.value(QStringLiteral("NumCV")).toString().split(u' ', Qt::SkipEmptyParts);
      return n;
    };
    QCOMPARE(liste(QStringLiteral("COMPTABLE")).size(), 1200);
    QCOMPARE(liste(QStringLiteral("ANGLAIS")).size(), 600);
    // Built once: a second start finds it, and a new CV joins it.
    QStringList encore;
    QVERIFY(
        ReglesMaintenance::ConstruireIndexServeur([&encore](const QString &t) { encore << t; }));
    QVERIFY(encore.isEmpty());
    const qint64 nouveau = cv(QStringLiteral("Comptable"));
    ModTamsrow::MAJLexiqueCV(QString(), nouveau, QString());
    QVERIFY(liste(QStringLiteral("COMPTABLE")).contains(QString::number(nouveau)));
  }

  // The clean-up of the CV texts; a text it would empty keeps its value.
  void nettoyerCV_data() { Support::moteurs_data(); }
  void nettoyerCV() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    const qint64 a = cv(QStringLiteral("Compétences :\r\n-\u00F0Java"));
    const qint64 b = cv(QStringLiteral("\u00FF\u00FE"));
    Questions q;
    q.repondre({true});
    const Systeme::AvisValeur<int> nettoyes = ReglesMaintenance::NettoyerCV({}, q.question());
    QCOMPARE(nettoyes.valeur, 1);
    QCOMPARE(nettoyes.avis.message, QStringLiteral("Traitement terminé : 1 ligne modifiée."));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT ContenuCV FROM CV WHERE Num = ?"), {a}).toString(),
             QStringLiteral("Compétences :\r\n- Java"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT ContenuCV FROM CV WHERE Num = ?"), {b}).toString(),
             QStringLiteral("\u00FF\u00FE"));

    // A base it cannot read is no finished treatment.
    QVERIFY(Sql::executer(QStringLiteral("ALTER TABLE CV RENAME TO CVAbsents")).isActive());
    q.repondre({true});
    const Systeme::AvisValeur<int> illisible = ReglesMaintenance::NettoyerCV({}, q.question());
    QVERIFY(!illisible.avis.ok);
    QCOMPARE(illisible.avis.message,
             QStringLiteral("Le traitement a été interrompu : la base n'a pas pu être lue."));
    QVERIFY(Sql::executer(QStringLiteral("ALTER TABLE CVAbsents RENAME TO CV")).isActive());
  }

  // Unlocking: twice on one day from section 18 is refused, from section 12 always done; the
  // day reaches the shared settings of the base.
  void deverrouiller() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    QCOMPARE(Parametres::Valeur(QStringLiteral("DateVerrou")), QStringLiteral("01/01/1970"));
    Systeme::Avis avis = ReglesMaintenance::DeverrouillerBase();
    QVERIFY(avis.ok);
    QCOMPARE(avis.message, QStringLiteral("La base est déverrouillée pour la journée. (") +
                               principale().Chemin + QLatin1Char(')'));
    QVERIFY(BancParametres::texteSysteme().contains(QStringLiteral("DateVerrou=16/03/2026\r\n")));
    avis = ReglesMaintenance::DeverrouillerBase();
    QVERIFY(!avis.ok);
    QCOMPARE(avis.message, QStringLiteral("La base de données est déjà déverrouillée (") +
                               principale().Chemin + QLatin1Char(')'));
    QCOMPARE(ReglesMaintenance::DeverrouillageSimple().message,
             QStringLiteral("La base est déverrouillée pour la journée."));
    QCOMPARE(r.nombre(), 0);
  }

  // The base refuses the settings record: the unlocking says so, never that it is done, and
  // shows no box of its own.
  void deverrouillageRefuse_data() { Support::moteurs_data(); }
  void deverrouillageRefuse() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    const bool visible = principale().Visible;
    principale().Visible = true;
    const auto retablir = qScopeGuard([visible] { principale().Visible = visible; });
    Systeme::RepondeurEnregistreur r;
    const QString trigger =
        Sql::estMySQL() ? QStringLiteral(
                              "CREATE TRIGGER refus_parametres BEFORE UPDATE ON Utilisateurs FOR "
                              "EACH ROW BEGIN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'; "
                              "END")
                        : QStringLiteral(
                              "CREATE TRIGGER refus_parametres BEFORE UPDATE ON Utilisateurs "
                              "BEGIN SELECT RAISE(ABORT, 'refus'); END");
    QVERIFY(Sql::executer(trigger).isActive());
    const Systeme::Avis avis = ReglesMaintenance::DeverrouillerBase();
    const Systeme::Avis simple = ReglesMaintenance::DeverrouillageSimple();
    QVERIFY(Sql::executer(QStringLiteral("DROP TRIGGER refus_parametres")).isActive());
    for (const Systeme::Avis &a : {avis, simple}) {
      QVERIFY(!a.ok);
      QCOMPARE(a.message, QStringLiteral("Problème lors de l'enregistrement des paramètres"));
    }
    QCOMPARE(r.nombre(), 0);
    // Nothing kept of the refused day: the next unlocking is done, not "déjà déverrouillée".
    QVERIFY(ReglesMaintenance::DeverrouillerBase().ok);
    QVERIFY(BancParametres::texteSysteme().contains(QStringLiteral("DateVerrou=16/03/2026\r\n")));
  }

  // The compaction (refused on MySQL), the update (the download page opened), the working copy
  // reset and the journal without what they need.
  void commandes_data() { Support::moteurs_data(); }
  void commandes() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    societe(QStringLiteral("Acme"));
    // No journal yet: the commands below write their lines in it.
    Systeme::Avis avis = ReglesMaintenance::OuvrirJournal([](const QString &) { return true; });
    QVERIFY(!avis.ok);
    QCOMPARE(avis.message, QStringLiteral("Votre fichier log est vide"));
    QCOMPARE(ReglesMaintenance::Compacter().ok, !banc.base->estMariaDB());
    QCOMPARE(compte(QStringLiteral("Societes")), 1);
    QUrl ouverte;
    Questions q;
    q.repondre({true});
    QVERIFY(ReglesMaintenance::MettreAJour(q.question(), [&ouverte](const QUrl &u) {
              ouverte = u;
              return true;
            }).ok);
    QCOMPARE(ouverte, ReglesMaintenance::AdresseTelechargement());
    avis = ReglesMaintenance::ReinitialiserCache(true, q.question(), q.annonce(), {});
    QVERIFY(!avis.ok);
    QCOMPARE(avis.message,
             QStringLiteral("Pas de fichier cache ou bien le mode synchro n'est pas activé"));
    QVERIFY(!principale().Terminer);
    if (banc.base->estMariaDB()) q.repondre({false});
    avis = ReglesMaintenance::RecopiePJMySQL(q.question());
    QCOMPARE(avis.ok, false);
    if (!banc.base->estMariaDB())
      QCOMPARE(avis.message,
               QStringLiteral(
                   "Vous ne pouvez pas lancer cette opération dans votre configuration actuelle"));
    QCOMPARE(r.nombre(), 0);
  }

  // The working copy reset: the restart is told before the new copy starts, then the copy and
  // its journal files are gone and the quit flag is ticked.
  void reinitialiserCache() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    const QString copie = Plateforme::DossierTemp() + QStringLiteral("/copie.dat");
    for (const QString &f : {copie, copie + QStringLiteral("-wal")})
      QVERIFY(Systeme::EcrireFichier(f, QStringLiteral("x")));
    principale().BaseSynchro = copie;
    Questions q;
    q.repondre({false});
    QVERIFY(!ReglesMaintenance::ReinitialiserCache(true, q.question(), q.annonce(), {}).ok);
    QVERIFY(QFileInfo::exists(copie));
    q.repondre({true});
    QStringList lances;
    const Systeme::Avis avis = ReglesMaintenance::ReinitialiserCache(
        true, q.question(), q.annonce(), [&](const QString &programme, const QStringList &) {
          lances << q.textes().last();
          return !programme.isEmpty();
        });
    QVERIFY(avis.ok);
    QVERIFY(avis.message.isEmpty());
    QCOMPARE(q.textes().size(), 3);
    QVERIFY(q.textes().at(2).startsWith(QStringLiteral("Tamsrow va maintenant redémarrer")));
    QCOMPARE(lances, QStringList{q.textes().at(2)});
    QVERIFY(!QFileInfo::exists(copie));
    QVERIFY(!QFileInfo::exists(copie + QStringLiteral("-wal")));
    QVERIFY(principale().Terminer);
    principale().Terminer = false;
    principale().BaseSynchro.clear();
    QCOMPARE(r.nombre(), 0);
  }

  // The attachments location of section 19.
  void cheminPJ() {
    QCOMPARE(ReglesBase::CheminPJChoisi(QStringLiteral("/srv/base/pj")),
             QStringLiteral("/srv/base"));
    QCOMPARE(ReglesBase::CheminPJChoisi(QStringLiteral("/srv/base")), QStringLiteral("/srv/base"));
    const QString une = ReglesBase::OptionPJ(QStringLiteral("/srv/base"), 1);
    QCOMPARE(ReglesBase::OptionPJ(une, 1), QStringLiteral("/srv/base(MySQL)"));
    QCOMPARE(ReglesBase::OptionDuChemin(une), 1);
    QCOMPARE(ReglesBase::OptionPJ(une, 0), QStringLiteral("/srv/base"));
  }
};

QTEST_MAIN(TstReglesMaintenance)
#include "tst_reglesmaintenance.moc"
