// The rights' gate of the governed records, on both engines: each writer refuses without the
// right its table asks (nothing written, the one refusal text) and writes with it; the hidden
// "Auto" copy and the named by-products pass; an administrator's change of the rights applies
// after the main timer's look, without a restart; the tripwire rings for a write around the
// writers; and how a statement's written table is read.
#include <QSqlQuery>
#include <QtTest>
#include <cstring>
#include <optional>

#include "common/filecriture.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/changements.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/insertiongroupee.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "data/visibilite.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

namespace {

// Every right but `n` (rights 15 to 17 left off: no restriction).
QString toutSauf(int n) {
  QStringList d;
  for (int i = 0; i < 18; ++i) d << (i == n || i >= 15 ? QStringLiteral("0") : QStringLiteral("1"));
  return d.join(QLatin1Char(';')) + QLatin1Char(';');
}

qint64 societe() {
  Support::SemisDeTest semis;
  return Fiches::Societes()
      .inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("ACME")}})
      .num;
}

// One governed write of `table` of the nature named, through its writer; the writer's answer.
struct Ecriture {
  bool ok = false;
  QString message;
};
Ecriture ecrire(const QString &table, const QString &nature, qint64 soc) {
  Ecriture e;
  auto fiche = [&e](const Fiches::Resultat &r) {
    e.ok = r.ecrit();
    e.message = r.message(QStringLiteral("Échec"));
  };
  auto helper = [&e](qint64 n) {
    e.ok = n >= 0;
    e.message = Sql::MessageEchec(QStringLiteral("Échec"));
  };
  const Fiches::Ecrivain *ecrivain = Fiches::Pour(table);
  if (ecrivain && nature == QLatin1String("creation")) {
    QVariantMap l{{QStringLiteral("NumSoc"), soc}};
    if (table == QLatin1String("Societes"))
      l = {{QStringLiteral("RaisonSociale"), QStringLiteral("B")}};
    fiche(ecrivain->inserer(l));
  } else if (ecrivain && nature == QLatin1String("modification")) {
    fiche(ecrivain->ecrire(soc, {{QStringLiteral("RaisonSociale"), QStringLiteral("C")}}));
  } else if (ecrivain && nature == QLatin1String("suppression")) {
    fiche(ecrivain->supprimer(soc));
  } else if (nature == QLatin1String("creation")) {
    QVariantMap l;
    if (table == QLatin1String("Finance")) l = {{QStringLiteral("NumSoc"), soc}};
    if (table == QLatin1String("Modeles")) l = {{QStringLiteral("NomModele"), QStringLiteral("M")}};
    if (table == QLatin1String("Campagnes"))
      l = {{QStringLiteral("Utilisateur"), QStringLiteral("u")}};
    if (table == QLatin1String("Utilisateurs"))
      l = {{QStringLiteral("UserName"), QStringLiteral("u")}};
    helper(Sql::inserer(table, l));
  }
  return e;
}

}  // namespace

class TstPortail : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { principale().reinitialiser(); }

  // The table a statement writes, as the tripwire reads it.
  void tableEcrite_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("nature");  // -1: writes no table
    QTest::newRow("insert") << "INSERT INTO Societes (Num) VALUES (?)"
                            << "Societes" << 0;
    QTest::newRow("insert or replace, backquotes") << "insert or replace into `CV` (Num) values (1)"
                                                   << "CV" << 0;
    QTest::newRow("replace") << "REPLACE INTO Modeles VALUES (1)"
                             << "Modeles" << 0;
    QTest::newRow("update ignore") << "UPDATE IGNORE Contacts SET Nom = ?"
                                   << "Contacts" << 1;
    QTest::newRow("update after a comment") << " /* x */\n update finance set a=1"
                                            << "Finance" << 1;
    QTest::newRow("delete, double quotes") << "DELETE FROM \"Evenements\" WHERE Num = ?"
                                           << "Evenements" << 2;
    QTest::newRow("set statement prefix")
        << "SET STATEMENT in_predicate_conversion_threshold=0 FOR DELETE FROM AO WHERE Num IN (1)"
        << "AO" << 2;
    QTest::newRow("with before delete")
        << "WITH v AS (SELECT Num FROM Societes) DELETE FROM Contacts WHERE NumSoc IN (SELECT Num "
           "FROM v)"
        << "Contacts" << 2;
    QTest::newRow("delete of a join") << "DELETE e FROM Evenements e JOIN Societes s ON 1"
                                      << "Evenements" << 2;
    QTest::newRow("update with a schema") << "UPDATE main.Societes SET a = 1"
                                          << "Societes" << 1;
    QTest::newRow("multi-table update") << "UPDATE Lexique l, CV c SET c.Nom = l.Mot"
                                        << "Lexique" << 1;
    QTest::newRow("select") << "SELECT * FROM Societes"
                            << "" << -1;
    QTest::newRow("set alone") << "SET SESSION lock_wait_timeout = 10"
                               << "" << -1;
    QTest::newRow("begin") << "BEGIN IMMEDIATE"
                           << "" << -1;
  }
  void tableEcrite() {
    QFETCH(QString, sql);
    QFETCH(QString, table);
    QFETCH(int, nature);
    QString t;
    Portail::Nature n = Portail::Nature::Creation;
    QCOMPARE(Portail::TableEcrite(sql, &t, &n), nature >= 0);
    if (nature < 0) return;
    QCOMPARE(t, table);
    QCOMPARE(int(n), nature);
  }

  // Each governed write through its writer, by a user holding every right but the one its
  // table asks: refused with the one text, the base unchanged row for row; with every right,
  // written.
  void droitParEcriture_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("nature");
    QTest::addColumn<int>("droit");
    const struct {
      const char *table, *nature;
      int droit;
    } cas[] = {{"Societes", "creation", 0},    {"Societes", "modification", 0},
               {"Societes", "suppression", 1}, {"Contacts", "creation", 0},
               {"Evenements", "creation", 2},  {"CV", "creation", 13},
               {"Finance", "creation", 2},     {"Campagnes", "creation", 6},
               {"Modeles", "creation", 8},     {"Utilisateurs", "creation", 11}};
    for (const auto &c : cas) {
      const QByteArray nom = QByteArray(c.table) + ' ' + c.nature;
      Support::lignesMoteurs(nom.constData(), QString::fromLatin1(c.table),
                             QString::fromLatin1(c.nature), c.droit);
    }
  }
  void droitParEcriture() {
    QFETCH(QString, table);
    QFETCH(QString, nature);
    QFETCH(int, droit);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 soc = societe();
    QVERIFY(soc > 0);
    QCOMPARE(Portail::DroitRequis(
                 table, nature == QLatin1String("creation")       ? Portail::Nature::Creation
                        : nature == QLatin1String("modification") ? Portail::Nature::Modification
                                                                  : Portail::Nature::Suppression),
             droit);

    principale().Droits = toutSauf(droit);
    const QStringList avant = Support::instantaneBase();
    const Ecriture refus = ecrire(table, nature, soc);
    QVERIFY(!refus.ok);
    QCOMPARE(refus.message, Fonctionnel::TexteSansDroits());
    QCOMPARE(Support::instantaneBase(), avant);

    principale().Droits = toutSauf(-1);
    const Ecriture faite = ecrire(table, nature, soc);
    QVERIFY2(faite.ok, qPrintable(faite.message));
    QVERIFY(Support::instantaneBase() != avant);
  }

  // A contact is his company's: a user restricted to his service (right 15) writes no contact
  // of a company he may not see, whatever the way (a creation, a change, a move from or to such
  // a company, a deletion, a change of several), with every other right; nor that company
  // itself (a change, a deletion, a change of several). An operation's grant (a list import's
  // right 0 for a company and its contacts) changes nothing: the base stays as it was. The same
  // writes on a company he sees go through, and the Auto copy's pass.
  // The trash is reached only by a deletion: whatever path writes a company's category (typed,
  // renamed, imported, a process), writing the trash's asks right 1, an operation that does not
  // delete grants it not, and the right of deletion lets it through.
  void corbeilleParSuppression_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("categorie");
    QTest::addColumn<bool>("droit1");
    QTest::addColumn<QString>("operation");  // "", "import", "suppression"
    QTest::addColumn<bool>("ecrit");
    Support::lignesMoteurs("sans droit 1", QStringLiteral("Corbeille Trash"), false, QString(),
                           false);
    Support::lignesMoteurs("autre casse", QStringLiteral("CORBEILLE trash"), false, QString(),
                           false);
    Support::lignesMoteurs("dans un import", QStringLiteral("Corbeille Trash"), false,
                           QStringLiteral("import"), false);
    Support::lignesMoteurs("avec le droit 1", QStringLiteral("Corbeille Trash"), true, QString(),
                           true);
    Support::lignesMoteurs("dans une suppression", QStringLiteral("Corbeille Trash"), true,
                           QStringLiteral("suppression"), true);
    Support::lignesMoteurs("autre catégorie", QStringLiteral("Corbeille"), false, QString(), true);
  }
  void corbeilleParSuppression() {
    QFETCH(QString, categorie);
    QFETCH(bool, droit1);
    QFETCH(QString, operation);
    QFETCH(bool, ecrit);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 soc =
        Fiches::Societes().inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("A")}}).num;
    QVERIFY(soc > 0);
    principale().Droits = droit1 ? QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0;0;")
                                 : QStringLiteral("1;0;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0;0;");
    std::optional<Portail::Operation> op;
    if (operation == QLatin1String("import")) op.emplace(0, Portail::TablesSociete());
    if (operation == QLatin1String("suppression"))
      op.emplace(1, Portail::TablesSuppression(), Portail::ToutesNatures);
    const bool modifie =
        Fiches::Societes()
            .modifier(soc, Fiches::Depuis({}, {{QStringLiteral("Categorie"), categorie}}))
            .ecrit();
    const bool cree = Fiches::Societes()
                          .inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("B")},
                                    {QStringLiteral("Categorie"), categorie}})
                          .ecrit();
    QCOMPARE(modifie, ecrit);
    QCOMPARE(cree, ecrit);
    op.reset();
    principale().Droits.clear();
  }

  // Work done for a named user (a process's task) acts with his rights and sees what he sees,
  // in the hidden copy as anywhere: there it no longer passes as the copy's own unattended
  // work. A user unknown to the base, or removed, acts with no right.
  void acteurDelegue_data() { Support::moteurs_data(); }
  void acteurDelegue() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    qint64 achats = 0;
    {
      Support::SemisDeTest semis;
      // Lea of LYON, without right 0, her companies restricted (right 15).
      Sql::inserer(QStringLiteral("Utilisateurs"),
                   {{QStringLiteral("UserName"), QStringLiteral("lea")},
                    {QStringLiteral("ComputerName"), QStringLiteral("p1")},
                    {QStringLiteral("Utilisateur"), QStringLiteral("Lea")},
                    {QStringLiteral("Droits"), QStringLiteral("0;1;1;1;1;1;1;1;1;1;1;0;1;1;1;1;0;0;")},
                    {QStringLiteral("Parametres"), QStringLiteral("MonService=LYON\r\n")}});
      achats = Sql::inserer(QStringLiteral("Societes"),
                            {{QStringLiteral("RaisonSociale"), QStringLiteral("Achats")},
                             {QStringLiteral("Proprietaire"), QStringLiteral("Marc")}});
    }
    principale().Argument = QStringLiteral("Auto");
    QVERIFY(Portail::Autoriser(QStringLiteral("Societes"), Portail::Nature::Modification));
    {
      const Portail::ActeurDelegue lea(QStringLiteral("Lea"));
      QVERIFY(lea.ok());
      QVERIFY(!Fonctionnel::Droit(0));
      QVERIFY(Fonctionnel::Droit(1));
      QVERIFY(!Portail::Autoriser(QStringLiteral("Societes"), Portail::Nature::Modification));
      QVERIFY(!Portail::Operation(0, Portail::TablesSociete()).ok());
      QVERIFY(!Visibilite::SocieteVisible(achats));
      QVERIFY(!Fiches::Societes()
                   .modifier(achats, Fiches::Depuis({}, {{QStringLiteral("Categorie"),
                                                          QStringLiteral("PROSPECTS")}}))
                   .ecrit());
    }
    {
      const Portail::ActeurDelegue inconnu(QStringLiteral("Personne"));
      QVERIFY(!Fonctionnel::Droit(2));
      QVERIFY(!Portail::Autoriser(QStringLiteral("Evenements"), Portail::Nature::Creation));
    }
    // The copy's own work again.
    QVERIFY(Portail::Autoriser(QStringLiteral("Societes"), Portail::Nature::Modification));
    principale().Argument.clear();
  }

  void contactHorsDeVue_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("ecriture");
    QTest::addColumn<bool>("operation");
    QTest::addColumn<bool>("cachee");
    QTest::addColumn<bool>("ecrit");
    const auto lignes = [](const char *table, const char *e, bool operation) {
      const QByteArray nom = QByteArray(table) + ' ' + e + (operation ? " en opération" : "");
      Support::lignesMoteurs((nom + " chez autrui").constData(), QString::fromLatin1(table),
                             QString::fromLatin1(e), operation, true, false);
      Support::lignesMoteurs((nom + " chez soi").constData(), QString::fromLatin1(table),
                             QString::fromLatin1(e), operation, false,
                             std::strcmp(e, "deplacement") != 0);
    };
    for (const char *e : {"creation", "modification", "deplacement", "suppression", "plusieurs"})
      lignes("Contacts", e, false);
    for (const char *e : {"modification", "suppression", "plusieurs"}) lignes("Societes", e, false);
    for (const char *t : {"Contacts", "Societes"})
      for (const char *e : {"modification", "plusieurs"}) lignes(t, e, true);
  }
  void contactHorsDeVue() {
    QFETCH(QString, table);
    QFETCH(QString, ecriture);
    QFETCH(bool, operation);
    QFETCH(bool, cachee);
    QFETCH(bool, ecrit);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    qint64 vue = 0, autre = 0, contactVu = 0, contactAutre = 0;
    {
      Support::SemisDeTest semis;
      for (const auto &[nom, service] :
           {std::pair{QStringLiteral("Jean"), QStringLiteral("VENTES")},
            std::pair{QStringLiteral("Marc"), QStringLiteral("ACHATS")}})
        Sql::inserer(QStringLiteral("Utilisateurs"),
                     {{QStringLiteral("UserName"), nom.toLower()},
                      {QStringLiteral("ComputerName"), QStringLiteral("poste")},
                      {QStringLiteral("Utilisateur"), nom},
                      {QStringLiteral("Parametres"),
                       QStringLiteral("MonService=") + service + QStringLiteral("\r\n")}});
      const auto societeDe = [](const QString &proprietaire) {
        return Fiches::Societes()
            .inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("Soc ") + proprietaire},
                      {QStringLiteral("Proprietaire"), proprietaire}})
            .num;
      };
      vue = societeDe(QStringLiteral("Jean"));
      autre = societeDe(QStringLiteral("Marc"));
      const auto contactDe = [](qint64 soc) {
        return Fiches::Contacts()
            .inserer(
                {{QStringLiteral("NumSoc"), soc}, {QStringLiteral("Nom"), QStringLiteral("X")}})
            .num;
      };
      contactVu = contactDe(vue);
      contactAutre = contactDe(autre);
    }
    principale().Utilisateur = QStringLiteral("Jean");
    QStringList d;
    for (int i = 0; i < 18; ++i)
      d << (i == 16 || i == 17 ? QStringLiteral("0") : QStringLiteral("1"));
    principale().Droits = d.join(QLatin1Char(';')) + QLatin1Char(';');
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    const auto retablir =
        qScopeGuard([] { Parametres::FixerValeur(QStringLiteral("MonService"), QString()); });

    const qint64 soc = cachee ? autre : vue;
    const qint64 contact = cachee ? contactAutre : contactVu;
    std::optional<Portail::Operation> droitAccorde;
    if (operation) {
      droitAccorde.emplace(0, Portail::TablesSociete());
      QVERIFY(droitAccorde->ok());
    }
    const auto ecrire = [&] {
      if (table == QLatin1String("Societes")) {
        if (ecriture == QLatin1String("modification"))
          return Fiches::Societes()
              .ecrire(soc, {{QStringLiteral("Telephone"), QStringLiteral("0102030405")}})
              .ecrit();
        if (ecriture == QLatin1String("suppression"))
          return Fiches::Societes().supprimer(soc).ecrit();
        return Fiches::Societes().modifierTous({{QStringLiteral("Ville"), QStringLiteral("Lyon")}},
                                               Filtre(QStringLiteral("Num = ?"), {soc})) > 0;
      }
      if (ecriture == QLatin1String("creation"))
        return Fiches::Contacts()
            .inserer(
                {{QStringLiteral("NumSoc"), soc}, {QStringLiteral("Nom"), QStringLiteral("N")}})
            .ecrit();
      if (ecriture == QLatin1String("modification"))
        return Fiches::Contacts()
            .ecrire(contact, {{QStringLiteral("Mobile"), QStringLiteral("06")}})
            .ecrit();
      if (ecriture == QLatin1String("deplacement"))
        return Fiches::Contacts()
            .ecrire(contact, {{QStringLiteral("NumSoc"), cachee ? vue : autre}})
            .ecrit();
      if (ecriture == QLatin1String("suppression"))
        return Fiches::Contacts().supprimer(contact).ecrit();
      return Fiches::Contacts().modifierTous({{QStringLiteral("Fonction"), QStringLiteral("DG")}},
                                             Filtre(QStringLiteral("NumSoc = ?"), {soc})) > 0;
    };
    const QStringList avant = Support::instantaneBase();
    QCOMPARE(ecrire(), ecrit);
    if (!ecrit) {
      QCOMPARE(Support::instantaneBase(), avant);
      // The hidden copy's unattended work is not the user's: it passes.
      principale().Argument = QStringLiteral("Auto");
      QVERIFY(ecrire());
      QVERIFY(Support::instantaneBase() != avant);
    }
  }

  // The hidden "Auto" copy does its unattended work whatever the rights; a by-product passes
  // for the tables it names only.
  void autoEtSousProduits_data() { Support::moteurs_data(); }
  void autoEtSousProduits() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 soc = societe();
    principale().Droits = QStringLiteral("0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;");
    QVERIFY(!ecrire(QStringLiteral("Evenements"), QStringLiteral("creation"), soc).ok);
    {
      const Portail::SousProduitEnCours journal(Portail::SousProduit::JournalEnvoi);
      QVERIFY(ecrire(QStringLiteral("Evenements"), QStringLiteral("creation"), soc).ok);
      QVERIFY(!ecrire(QStringLiteral("Societes"), QStringLiteral("creation"), soc).ok);
      QVERIFY(!ecrire(QStringLiteral("Evenements"), QStringLiteral("suppression"), soc).ok);
    }
    QVERIFY(!ecrire(QStringLiteral("Evenements"), QStringLiteral("creation"), soc).ok);
    principale().Argument = QStringLiteral("Auto");
    QVERIFY(ecrire(QStringLiteral("Societes"), QStringLiteral("creation"), soc).ok);
    QVERIFY(ecrire(QStringLiteral("CV"), QStringLiteral("creation"), soc).ok);
  }

  // An administrator removes a right of a user whose copy is open: from the main timer's next
  // look at the base on, that copy's writers refuse, without a restart; given back, it writes.
  void droitsRelusSansRedemarrer_data() { Support::moteurs_data(); }
  void droitsRelusSansRedemarrer() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Fonctionnel::DefinirIdentite(QStringLiteral("jean"), QStringLiteral("poste1"));
    const auto identite = qScopeGuard([] { Fonctionnel::DefinirIdentite({}, {}); });
    Fonctionnel::OuvrirUtilisateur();
    const qint64 soc = societe();
    const QString ligneJean = QStringLiteral("UserName = ? AND ComputerName = ?");
    auto fixerDroits = [&ligneJean](const QString &droits) {
      Support::SemisDeTest autreCopie;  // the administrator's copy
      QCOMPARE(Sql::modifier(QStringLiteral("Utilisateurs"), {{QStringLiteral("Droits"), droits}},
                             Filtre(ligneJean, {QStringLiteral("jean"), QStringLiteral("poste1")})),
               1);
    };
    fixerDroits(toutSauf(2));
    Changements::Relever();
    QVERIFY(!Fonctionnel::Droit(2));
    QVERIFY(!ecrire(QStringLiteral("Evenements"), QStringLiteral("creation"), soc).ok);
    fixerDroits(toutSauf(-1));
    Changements::Relever();
    QVERIFY(ecrire(QStringLiteral("Evenements"), QStringLiteral("creation"), soc).ok);
  }

  // An administrator sets the service of a user whose copy is open: from the main timer's
  // next look on, the visibility rule of that copy follows it (a company of another service
  // hidden under right 15), without a restart; a service the user changed himself in his
  // copy meanwhile stands.
  void serviceReluSansRedemarrer_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("changeLocal");
    Support::lignesMoteurs("service de l'administrateur", false);
    Support::lignesMoteurs("service changé dans la copie", true);
  }
  void serviceReluSansRedemarrer() {
    QFETCH(bool, changeLocal);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Fonctionnel::DefinirIdentite(QStringLiteral("jean"), QStringLiteral("poste1"));
    const auto identite = qScopeGuard([] {
      Fonctionnel::DefinirIdentite({}, {});
      Parametres::FixerValeur(QStringLiteral("MonService"), QString());
    });
    Fonctionnel::OuvrirUtilisateur();
    const QString ligneJean = QStringLiteral("UserName = ? AND ComputerName = ?");
    const QVariantList jean{QStringLiteral("jean"), QStringLiteral("poste1")};
    qint64 marc = 0;
    {
      Support::SemisDeTest semis;
      Sql::inserer(QStringLiteral("Utilisateurs"),
                   {{QStringLiteral("UserName"), QStringLiteral("marc")},
                    {QStringLiteral("ComputerName"), QStringLiteral("poste2")},
                    {QStringLiteral("Utilisateur"), QStringLiteral("Marc")},
                    {QStringLiteral("Parametres"), QStringLiteral("MonService=ACHATS\r\n")}});
      marc = Fiches::Societes()
                 .inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("Soc Marc")},
                           {QStringLiteral("Proprietaire"), QStringLiteral("Marc")}})
                 .num;
      QStringList d;
      for (int i = 0; i < 18; ++i)
        d << (i == 16 || i == 17 ? QStringLiteral("0") : QStringLiteral("1"));
      QCOMPARE(Sql::modifier(QStringLiteral("Utilisateurs"),
                             {{QStringLiteral("Droits"), d.join(QLatin1Char(';'))},
                              {QStringLiteral("Utilisateur"), QStringLiteral("Jean")}},
                             Filtre(ligneJean, jean)),
               1);
    }
    Changements::Relever();
    QVERIFY(Visibilite::SocieteVisible(marc));  // no service yet: nothing hidden
    if (changeLocal)
      Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("ACHATS"));
    {
      Support::SemisDeTest autreCopie;  // the administrator's copy
      const QString texte =
          Sql::valeur(QStringLiteral("SELECT Parametres FROM Utilisateurs WHERE ") + ligneJean,
                      jean)
              .toString();
      QCOMPARE(Sql::modifier(QStringLiteral("Utilisateurs"),
                             {{QStringLiteral("Parametres"),
                               texte + QStringLiteral("MonService=VENTES\r\n")}},
                             Filtre(ligneJean, jean)),
               1);
    }
    Changements::Relever();
    QCOMPARE(Portail::ActualiserDroits(), !changeLocal);
    QCOMPARE(Parametres::Valeur(QStringLiteral("MonService")),
             changeLocal ? QStringLiteral("ACHATS") : QStringLiteral("VENTES"));
    QCOMPARE(Visibilite::SocieteVisible(marc), changeLocal);
  }

  // The tripwire rings for a governed write around the writers, and only for it: not for a
  // writer's statements, a fixture's seeding, or a table the gate does not govern.
  void filDeDeclenchement_data() { Support::moteurs_data(); }
  void filDeDeclenchement() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(FilEcriture::Arme());  // every test runs with it
    QStringList alarmes;
    Portail::ArmerFil([&alarmes](const QString &table, const QString &) { alarmes << table; });
    const qint64 soc =
        Fiches::Societes().inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("A")}}).num;
    QVERIFY(soc > 0);
    QCOMPARE(alarmes, QStringList());
    {
      Support::SemisDeTest semis;
      Sql::executer(QStringLiteral("UPDATE Societes SET Ville = ? WHERE Num = ?"),
                    {QStringLiteral("Lyon"), soc});
    }
    QCOMPARE(alarmes, QStringList());
    Sql::executer(QStringLiteral("UPDATE Lexique SET Mot = Mot WHERE 1 = 0"));
    QCOMPARE(alarmes, QStringList());
    Sql::executer(QStringLiteral("UPDATE Societes SET Ville = ? WHERE Num = ?"),
                  {QStringLiteral("Nantes"), soc});
    Sql::executer(QStringLiteral("DELETE FROM Finance WHERE NumSoc = ?"), {soc});
    QCOMPARE(alarmes, (QStringList{QStringLiteral("Societes"), QStringLiteral("Finance")}));
    // A by-product's passage covers its own tables only.
    {
      const Portail::SousProduitEnCours journal(Portail::SousProduit::JournalAppel);
      Sql::executer(QStringLiteral("DELETE FROM Evenements WHERE Num = 0"));
    }
    QCOMPARE(alarmes.size(), 3);
    QCOMPARE(alarmes.last(), QStringLiteral("Evenements"));
    // Every form a writing statement takes is read (the check comes before the engine: a form
    // one engine refuses rings too), and one that cannot be read rings rather than passes.
    alarmes.clear();
    for (const char *sql :
         {"WITH v AS (SELECT 1 AS n) DELETE FROM Evenements WHERE Num IN (SELECT n FROM v)",
          "DELETE e FROM Evenements e JOIN Societes s ON s.Num = e.NumSoc WHERE 1 = 0",
          "UPDATE Lexique l, CV c SET c.Nom = l.Mot WHERE 1 = 0",
          "UPDATE main.Societes SET Ville = Ville WHERE 1 = 0",
          "UPDATE Societes SET Ville = 'x WHERE 1 = 0"})
      Sql::executer(QString::fromUtf8(sql));
    QCOMPARE(alarmes, (QStringList{QStringLiteral("Evenements"), QStringLiteral("Evenements"),
                                   QStringLiteral("CV"), QStringLiteral("Societes"),
                                   QStringLiteral("?")}));
    // A write around the query layer (a raw statement on the connection) is seen on a local
    // base, which hands every statement it runs to the tripwire.
    if (!Sql::estMySQL()) {
      alarmes.clear();
      QSqlQuery brute(Fonctionnel::OuvrirBase());
      QVERIFY(brute.exec(QStringLiteral("UPDATE Societes SET Ville = 'Brest' WHERE Num = 0")));
      QCOMPARE(alarmes, QStringList{QStringLiteral("Societes")});
    }
    Portail::ArmerFil({});
  }

  // Rows written many at once are statements the tripwire sees like any other: outside a
  // writer's passage it rings, through the writer it does not (SQLite runs them straight on
  // its own connection, MariaDB as texts of several rows).
  void filLignesGroupees_data() { Support::moteurs_data(); }
  void filLignesGroupees() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QStringList alarmes;
    Portail::ArmerFil([&alarmes](const QString &table, const QString &) { alarmes << table; });
    const qint64 soc =
        Fiches::Societes().inserer({{QStringLiteral("RaisonSociale"), QStringLiteral("A")}}).num;
    QVERIFY(soc > 0);
    QList<QVariantMap> evenements;
    for (int i = 0; i < 3; ++i)
      evenements << QVariantMap{{QStringLiteral("NumSoc"), soc},
                                {QStringLiteral("Detail"), QStringLiteral("E%1").arg(i)}};
    QList<qint64> nums;
    QVERIFY(Fiches::Evenements().insererLot(evenements, &nums).ecrit());
    QCOMPARE(nums.size(), 3);
    QCOMPARE(alarmes, QStringList());
    {
      Sql::InsertionGroupee horsPassage(QStringLiteral("Evenements"));
      for (const QVariantMap &e : std::as_const(evenements)) QVERIFY(horsPassage.ajouter(e) >= 0);
      QVERIFY(horsPassage.ecrire());
    }
    QCOMPARE(alarmes, QStringList{QStringLiteral("Evenements")});
    Portail::ArmerFil({});
  }
};

QTEST_MAIN(TstPortail)
#include "tst_portail.moc"
