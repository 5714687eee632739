// The campaign rules on a seeded base of each engine: the recipient tree of a new campaign
// (addresses, skipped rows, shared categories, colours), ticks and counts, the store and its
// journal in one transaction, the tree of a stored campaign, the tags that keep campaigns
// apart, the deletion, the phoning neighbours and the preparation of one recipient's mail.
#include <QColor>
#include <QtTest>
#include <optional>

#include "campaigns/arbredestinataires.h"
#include "campaigns/executioncampagne.h"
#include "campaigns/reglescampagne.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "maintenance/modmaintenance.h"
#include "support/data/basedetest.h"
#include "support/data/restreint.h"
#include "support/environnement.h"

using namespace ReglesCampagne;

namespace {

qint64 societe(const QString &nom, const QString &categorie, const QVariantMap &autres = {}) {
  QVariantMap c = autres;
  c.insert(QStringLiteral("RaisonSociale"), nom);
  c.insert(QStringLiteral("Categorie"), categorie);
  return Sql::inserer(QStringLiteral("Societes"), c);
}

qint64 contact(qint64 soc, const QString &prenom, const QString &nom,
               const QVariantMap &autres = {}) {
  QVariantMap c = autres;
  c.insert(QStringLiteral("NumSoc"), soc);
  c.insert(QStringLiteral("Prenom"), prenom);
  c.insert(QStringLiteral("Nom"), nom);
  c.insert(QStringLiteral("Fonction"), QStringLiteral("Directeur"));
  return Sql::inserer(QStringLiteral("Contacts"), c);
}

QVariantMap email(const QString &e) {
  return {{QStringLiteral("Email"), e}};
}

// The texts of the nodes, depth first, indented by level.
QStringList plan(const ArbreDestinataires &a) {
  QStringList l;
  std::function<void(int, int)> parcourir = [&](int i, int niveau) {
    l << QString(niveau * 2, QLatin1Char(' ')) + a.noeud(i).texte;
    for (int e : a.noeud(i).enfants) parcourir(e, niveau + 1);
  };
  for (int r : a.racines()) parcourir(r, 0);
  return l;
}

int compterEvenements(const QString &motif) {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE Detail LIKE ?"),
                     {QLatin1Char('%') + motif + QLatin1Char('%')})
      .toInt();
}

}  // namespace

class TstReglesCampagne : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;

  bool ouvrir() {
    m_base.reset();
    m_env.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    Parametres::InitialiserDefauts();
    principale().Utilisateur = QStringLiteral("Jean Dupont");
    return m_base->ouverte();
  }

 private slots:
  void cleanupTestCase() {
    m_base.reset();
    m_env.reset();
  }

  void etat_data() {
    QTest::addColumn<QString>("realise");
    QTest::addColumn<QString>("destinataires");
    QTest::addColumn<QString>("etat");
    QTest::newRow("rien fait") << "0"
                               << "12"
                               << "En création";
    QTest::newRow("vide") << ""
                          << "12"
                          << "En création";
    QTest::newRow("en cours") << "3"
                              << "12"
                              << "En cours";
    QTest::newRow("tous") << "12"
                          << "12"
                          << "Réalisée";
    QTest::newRow("aucun destinataire") << "0"
                                        << "0"
                                        << "En création";
  }
  void etat() {
    QFETCH(QString, realise);
    QFETCH(QString, destinataires);
    QFETCH(QString, etat);
    QCOMPARE(Etat(realise, destinataires), etat);
  }

  void cles() {
    QCOMPARE(TexteSigne(12), QStringLiteral(" 12"));
    QCOMPARE(TexteSigne(-3), QStringLiteral("-3"));
    QCOMPARE(CleContact(12, 345), QStringLiteral(" 12n 345"));
    QCOMPARE(ValeurNombre(QStringLiteral(" 987n 12")), qint64(987));
    QCOMPARE(SecondNombre(QStringLiteral(" 987n 12")), qint64(12));
    QCOMPARE(Etiquette(12), QStringLiteral("(CPG12)"));
    QCOMPARE(AdresseDeLigne(QStringLiteral("Anne Roy, Vendeur(se) (anne@roy.fr)[4]")),
             QStringLiteral("anne@roy.fr"));
    QCOMPARE(SansTerminaisons(QStringLiteral("Directeur(rice) Vendeur(se) Chef(ESSE)")),
             QStringLiteral("Directeur Vendeur Chef(ESSE)"));
  }

  // A new campaign's tree: one node per reachable contact, under its category and company.
  void arbreNouvelle_data() { Support::moteurs_data(); }
  void arbreNouvelle() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 a = societe(QStringLiteral("Alpha"), QStringLiteral("Clients"),
                             {{QStringLiteral("Adresse1"), QStringLiteral("1 rue Neuve")},
                              {QStringLiteral("CP"), QStringLiteral("75001")},
                              {QStringLiteral("Ville"), QStringLiteral("Paris")}});
    const qint64 b = societe(QStringLiteral("Beta"), QStringLiteral("CLIENTS"));
    const qint64 p = societe(QStringLiteral("Perso"), QStringLiteral("Contacts PRIVES"));
    const qint64 q = societe(QStringLiteral("Perso2"), QStringLiteral("CONTACTS PRIVES"));
    const qint64 n = societe(QStringLiteral("Sans"), QString());
    contact(a, QStringLiteral("Anne"), QStringLiteral("Roy"),
            {{QStringLiteral("Email"), QStringLiteral("a@bc.frx")},  // 8 characters
             {QStringLiteral("Telephone"), QString()},
             {QStringLiteral("Mobile"), QStringLiteral("06 11 22 33 44")}});
    contact(a, QStringLiteral("Bob"), QStringLiteral("Lin"), email(QStringLiteral("a@bc.frx")));
    contact(a, QStringLiteral("Cyd"), QStringLiteral("Mar"), email(QStringLiteral(" a@bc.fr ")));
    contact(b, QStringLiteral("Dan"), QStringLiteral("Nys"), email(QStringLiteral("dan@beta.fr")));
    contact(b, QStringLiteral("Eve"), QStringLiteral("O'Hara"),
            email(QStringLiteral("eve@beta.fr")));
    contact(b, QStringLiteral("Fay"), QStringLiteral("Pol"), email(QStringLiteral("dan@beta.fr")));
    contact(p, QStringLiteral("Gus"), QStringLiteral("Qui"), email(QStringLiteral("gus@perso.fr")));
    contact(q, QStringLiteral("Hal"), QStringLiteral("Rio"), email(QStringLiteral("hal@perso.fr")));
    contact(n, QStringLiteral("Ida"), QStringLiteral("Sol"), email(QStringLiteral("ida@sans.fr")));

    ArbreDestinataires arbre;
    QVERIFY(arbre.ConstruireNouvelle(Filtre(), 0));
    // "Clients" and "CLIENTS" share one node; the 7-character address and the private
    // category in its own letter case give none; an address already reached gives no second
    // mail, wherever it comes again.
    QCOMPARE(plan(arbre),
             (QStringList{
                 QStringLiteral(" N.C."), QStringLiteral("  Sans"),
                 QStringLiteral("    Ida Sol, Directeur (ida@sans.fr)"), QStringLiteral("CLIENTS"),
                 QStringLiteral("  Alpha"), QStringLiteral("    Anne Roy, Directeur (a@bc.frx)"),
                 QStringLiteral("  Beta"), QStringLiteral("    Dan Nys, Directeur (dan@beta.fr)"),
                 QStringLiteral("    Eve O'Hara, Directeur (eve@beta.fr)"),
                 QStringLiteral("CONTACTS PRIVES"), QStringLiteral("  Perso2"),
                 QStringLiteral("    Hal Rio, Directeur (hal@perso.fr)")}));
    QCOMPARE(arbre.NbNoeudsDestinataires(), 5);
    const int clients = arbre.indexDe(QStringLiteral("CLIENTS"));
    QCOMPARE(arbre.noeud(clients).couleur, 24797);
    QCOMPARE(arbre.noeud(arbre.indexDe(QStringLiteral("CONTACTS PRIVES"))).couleur, 40960);
    QCOMPARE(arbre.noeud(arbre.indexDe(QStringLiteral(" N.C."))).couleur, 14514005);
    QCOMPARE(arbre.data(arbre.indexNoeud(clients), Qt::ForegroundRole).value<QColor>(),
             QColor(221, 96, 0));
    QVERIFY(arbre.indexDe(CleContact(a, 1)) >= 0);

    // Ticks go down, never up, and count the ticked contacts.
    arbre.Cocher(clients, true);
    QCOMPARE(arbre.NbCoches(), 3);
    arbre.Cocher(arbre.indexDe(QStringLiteral("CLIENTSBeta")), false);
    QCOMPARE(arbre.NbCoches(), 1);
    QVERIFY(arbre.noeud(clients).coche);
    arbre.Cocher(arbre.indexDe(QStringLiteral(" N.C.")), true);
    QCOMPARE(arbre.NbCoches(), 2);

    // Telephone, else mobile; the postal address with the company and the name.
    QVERIFY(arbre.ConstruireNouvelle(Filtre(QStringLiteral("Societes.Num = ?"), {a}), 3));
    QCOMPARE(plan(arbre).value(2), QStringLiteral("    Anne Roy, Directeur (06 11 22 33 44)"));
    QCOMPARE(arbre.NbNoeudsDestinataires(), 1);
    // Each contact of a company gets its own letter address (it ends with the name).
    QVERIFY(arbre.ConstruireNouvelle(Filtre(), 1));
    QCOMPARE(arbre.NbNoeudsDestinataires(), 3);
    QCOMPARE(
        plan(arbre).value(2),
        QStringLiteral("    Anne Roy, Directeur (1 rue Neuve -  - 75001 - Paris - Alpha - Roy)"));
    // A condition that cannot run leaves the tree empty.
    QVERIFY(!arbre.ConstruireNouvelle(Filtre(QStringLiteral("ColonneInconnue = 1")), 0));
    QCOMPARE(arbre.taille(), 0);
  }

  // The contact that upkeep adds under the company's contact name, at the company's address,
  // is the same person as the company's contact of that name: one mail to her (the contact
  // with a first name), in an e-mail campaign as in a letter campaign; a company whose only
  // contact is that one keeps it; an address written in another letter case is one address.
  void unParPersonneEtParAdresse_data() { Support::moteurs_data(); }
  void unParPersonneEtParAdresse() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 gamma = societe(QStringLiteral("Gamma"), QStringLiteral("Clients"),
                                 {{QStringLiteral("NomContact"), QStringLiteral("Claire Durand")},
                                  {QStringLiteral("Email"), QStringLiteral("commandes@gamma.fr")},
                                  {QStringLiteral("Adresse1"), QStringLiteral("2 rue Basse")},
                                  {QStringLiteral("CP"), QStringLiteral("69001")},
                                  {QStringLiteral("Ville"), QStringLiteral("Lyon")}});
    contact(gamma, QStringLiteral("Claire"), QStringLiteral("Durand"),
            email(QStringLiteral("claire@gamma.fr")));
    const qint64 delta = societe(QStringLiteral("Delta"), QStringLiteral("Clients"),
                                 {{QStringLiteral("NomContact"), QStringLiteral("Marc Morel")},
                                  {QStringLiteral("Email"), QStringLiteral("accueil@delta.fr")}});
    contact(delta, QStringLiteral("Léa"), QStringLiteral("Petit"),
            email(QStringLiteral("Lea@Delta.fr")));
    contact(delta, QStringLiteral("Léo"), QStringLiteral("Petit"),
            email(QStringLiteral("lea@delta.fr ")));
    int crees = 0;
    QVERIFY(ModMaintenance::CreerContactsPrincipaux(&crees));
    QCOMPARE(crees, 2);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"), {gamma})
                 .toInt(),
             2);

    ArbreDestinataires arbre;
    QVERIFY(arbre.ConstruireNouvelle(Filtre(), 0));
    QCOMPARE(plan(arbre),
             (QStringList{QStringLiteral("CLIENTS"), QStringLiteral("  Delta"),
                          QStringLiteral("    Léa Petit, Directeur (Lea@Delta.fr)"),
                          QStringLiteral("     Marc Morel, Contact principal (accueil@delta.fr)"),
                          QStringLiteral("  Gamma"),
                          QStringLiteral("    Claire Durand, Directeur (claire@gamma.fr)")}));
    QCOMPARE(arbre.NbNoeudsDestinataires(), 3);
    // Letters: one to Claire Durand, not a second one to the same person.
    QVERIFY(arbre.ConstruireNouvelle(Filtre(QStringLiteral("Societes.Num = ?"), {gamma}), 1));
    QCOMPARE(arbre.NbNoeudsDestinataires(), 1);
    QVERIFY2(plan(arbre).value(2).startsWith(QStringLiteral("    Claire Durand, Directeur (")),
             qPrintable(plan(arbre).join(u'|')));
  }

  // The program's own categories read in French; their nodes keep the stored names as keys.
  // The trash is never among the recipients, whatever the selection names, nor, for a user
  // restricted to his service, a company of another service.
  void categoriesDuProgramme_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("restreint");
    Support::lignesMoteurs("libre", false);
    Support::lignesMoteurs("restreint", true);
  }
  void categoriesDuProgramme() {
    QFETCH(bool, restreint);
    QVERIFY2(ouvrir(), m_base->erreur());
    Support::UtilisateurRestreint::SemerServices();
    const QVariantMap jean{{QStringLiteral("Proprietaire"), QStringLiteral("Jean")}};
    const qint64 corbeille =
        societe(QStringLiteral("Ancienne"), QStringLiteral("Corbeille Trash"), jean);
    const qint64 majuscules =
        societe(QStringLiteral("Oubliée"), QStringLiteral("CORBEILLE TRASH"), jean);
    const qint64 cartes =
        societe(QStringLiteral("Salon"), QStringLiteral("DRAG AND DROP VCARD"), jean);
    const qint64 achats =
        societe(QStringLiteral("Achats Marc"), QStringLiteral("DRAG AND DROP VCARD"),
                {{QStringLiteral("Proprietaire"), QStringLiteral("Marc")}});
    contact(corbeille, QStringLiteral("Léa"), QStringLiteral("Roy"),
            email(QStringLiteral("lea@ancienne.fr")));
    contact(majuscules, QStringLiteral("Théo"), QStringLiteral("Mas"),
            email(QStringLiteral("theo@oubliee.fr")));
    contact(cartes, QStringLiteral("Max"), QStringLiteral("Nys"),
            email(QStringLiteral("max@salon.fr")));
    contact(achats, QStringLiteral("Paul"), QStringLiteral("Roux"),
            email(QStringLiteral("paul@achats.fr")));
    std::optional<Support::UtilisateurRestreint> restriction;
    if (restreint) restriction.emplace();
    ArbreDestinataires arbre;
    QVERIFY(arbre.ConstruireNouvelle(Filtre(), 0));
    QStringList affiches;
    for (int r : arbre.racines())
      affiches << arbre.data(arbre.indexNoeud(r), Qt::DisplayRole).toString();
    QCOMPARE(affiches, QStringList{QStringLiteral("CARTES DE VISITE DÉPOSÉES")});
    QVERIFY(arbre.indexDe(QStringLiteral("CORBEILLE TRASH")) < 0);
    const int categorie = arbre.indexDe(QStringLiteral("DRAG AND DROP VCARD"));
    QVERIFY(categorie >= 0);
    // A company's and a contact's own words are left as they are.
    QStringList societes;
    for (int e : arbre.noeud(categorie).enfants)
      societes << arbre.data(arbre.indexNoeud(e), Qt::DisplayRole).toString();
    QCOMPARE(societes, restreint
                           ? QStringList{QStringLiteral("Salon")}
                           : QStringList({QStringLiteral("Achats Marc"), QStringLiteral("Salon")}));
    QCOMPARE(arbre.NbNoeudsDestinataires(), restreint ? 1 : 2);
    // A selection of the trash itself, its category in any case, reaches no one.
    for (const QString &c :
         {QStringLiteral("Corbeille Trash"), QStringLiteral("corbeille trash")}) {
      QVERIFY(arbre.ConstruireNouvelle(Filtre(QStringLiteral("Categorie = ?"), {c}), 0));
      QCOMPARE(arbre.taille(), 0);
    }
    QVERIFY(arbre.ConstruireNouvelle(Filtre(QStringLiteral("Societes.Num = ?"), {achats}), 0));
    QCOMPARE(arbre.NbNoeudsDestinataires(), restreint ? 0 : 1);
  }

  // The campaign list of a user restricted to his service names only the users he may read
  // (his service's, and a campaign of no one); free, every campaign.
  void listeDesCampagnes_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("restreint");
    Support::lignesMoteurs("libre", false);
    Support::lignesMoteurs("restreint", true);
  }
  void listeDesCampagnes() {
    QFETCH(bool, restreint);
    QVERIFY2(ouvrir(), m_base->erreur());
    Support::UtilisateurRestreint::SemerServices();
    const QDateTime instant = Horloge::maintenant();
    for (const QString &u : {QStringLiteral("Jean"), QStringLiteral("Marc"), QString()})
      QVERIFY(Sql::inserer(QStringLiteral("Campagnes"),
                           {{QStringLiteral("DateCampagne"), instant},
                            {QStringLiteral("Utilisateur"), u},
                            {QStringLiteral("NbDestinataires"), 3},
                            {QStringLiteral("TypeModele"), QStringLiteral("0")},
                            {QStringLiteral("Modele"), QStringLiteral("Relance")}}) > 0);
    std::optional<Support::UtilisateurRestreint> restriction;
    if (restreint) restriction.emplace();
    QStringList utilisateurs;
    for (const Campagne &c : Liste()) utilisateurs << c.utilisateur;
    QCOMPARE(utilisateurs,
             restreint ? QStringList({QStringLiteral("Jean"), QString()})
                       : QStringList({QStringLiteral("Jean"), QStringLiteral("Marc"), QString()}));
  }

  // The save writes the row and its journal at one instant, in one transaction; the stored
  // tree reads the journal back; each campaign's tag finds its own events only.
  void enregistrementEtJournal_data() { Support::moteurs_data(); }
  void enregistrementEtJournal() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 s = societe(QStringLiteral("Alpha"), QStringLiteral("CLIENT"));
    const qint64 c1 = contact(s, QStringLiteral("Anne"), QStringLiteral("L'Roy"),
                              email(QStringLiteral("anne@alpha.fr")));
    const qint64 c2 = contact(s, QStringLiteral("Bob"), QStringLiteral("Lin"),
                              email(QStringLiteral("bob@alpha.fr")));
    const qint64 c3 = contact(s, QStringLiteral("Cyd"), QStringLiteral("Mar"),
                              email(QStringLiteral("cyd@alpha.fr")));
    // Just before midnight: every event keeps the campaign's instant.
    const QDateTime instant(QDate(2026, 3, 16), QTime(23, 59, 59));
    Campagne c;
    c.date = instant;
    c.utilisateur = QStringLiteral("Jean Dupont");
    c.typeModele = QStringLiteral("0");
    c.modele = QStringLiteral("Offre");
    c.nbDestinataires = 3;
    const QList<Destinataire> dest = {
        {s, c1, QStringLiteral("Anne L'Roy, Directeur (anne@alpha.fr)")},
        {s, c2, QStringLiteral("Bob Lin, Directeur (bob@alpha.fr)")},
        {s, c3, QStringLiteral("Cyd Mar, Directeur (cyd@alpha.fr)")},
        {s, c3, QStringLiteral("Sans adresse, Directeur ()")}};
    const ResultatEnregistrement r = Enregistrer(c, QStringLiteral("Mailing"), dest);
    QVERIFY(r.num > 0);
    QCOMPARE(r.evenements, 3);
    const QList<QVariantMap> evts = Sql::lignes(
        QStringLiteral("SELECT Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail "
                       "FROM Evenements ORDER BY Num"));
    QCOMPARE(evts.size(), 3);
    for (const QVariantMap &e : evts) {
      QCOMPARE(Sql::lireDateHeure(e.value(QStringLiteral("DateEvenement"))), instant);
      QCOMPARE(Sql::lireDateHeure(e.value(QStringLiteral("DateCreationEvt"))), instant);
      // Filed under the user who ran the campaign, so that his sent mail lists it.
      QCOMPARE(e.value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("Jean Dupont"));
      QCOMPARE(e.value(QStringLiteral("NumSoc")).toLongLong(), s);
    }
    QCOMPARE(
        evts.first().value(QStringLiteral("Detail")).toString(),
        QStringLiteral("Campagne Mailing (CPG%1)\r\nAnne L'Roy, Directeur (anne@alpha.fr)[%2]\r\n"
                       "Etat : Initialisé")
            .arg(r.num)
            .arg(c1));
    const std::optional<Campagne> lu = Lire(r.num);
    QVERIFY(lu);
    QCOMPARE(lu->date, instant);
    QCOMPARE(TexteNoeudCampagne(*lu, QString()),
             QStringLiteral("23:59 Offre (E-mails, JD, 3 dest.)"));

    // Outcomes appended through the dialect's concatenation.
    const qint64 e1 = evts.at(0).value(QStringLiteral("Num")).toLongLong();
    const qint64 e2 = evts.at(1).value(QStringLiteral("Num")).toLongLong();
    QVERIFY(AjouterLigne(e1, QStringLiteral("10:00:00 : Envoi réussi")));
    QVERIFY(AjouterLigne(e2, QStringLiteral("10:00:01 : Echec d envoi")));
    QVERIFY(!AjouterLigne(999999, QStringLiteral("rien")));

    ArbreDestinataires arbre;
    QCOMPARE(arbre.ConstruireStockee(r.num, instant.date(), QStringLiteral("Mailing")), 1);
    QCOMPARE(arbre.taille(), 3);
    const ArbreDestinataires::Noeud &envoye = arbre.noeud(0);
    QCOMPARE(envoye.cle, TexteSigne(e1) + QLatin1Char('n') + TexteSigne(s));
    QCOMPARE(envoye.texte, QStringLiteral("Anne L'Roy, Directeur (anne@alpha.fr)[%1]").arg(c1));
    QVERIFY(!envoye.coche);
    QCOMPARE(envoye.couleur, 10526880);
    QVERIFY(arbre.noeud(1).coche);  // failed: to send again, black
    QCOMPARE(arbre.noeud(1).couleur, 0);
    QVERIFY(arbre.noeud(2).coche);
    QCOMPARE(arbre.NbCoches(), 2);
    // The day after holds none of its events.
    QCOMPARE(arbre.ConstruireStockee(r.num, instant.date().addDays(1), QStringLiteral("Mailing")),
             -1);

    // Campaigns up to number 12: the tag of 1 finds none of 12's events, the deletion of 1
    // leaves 12's journal.
    qint64 douze = r.num;
    while (douze < 12) {
      douze = Enregistrer(c, QStringLiteral("Mailing"), {dest.first()}).num;
      QVERIFY(douze > 0);
    }
    QCOMPARE(douze, qint64(12));
    QCOMPARE(compterEvenements(QStringLiteral("(CPG12)")), 1);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE ") +
                             FiltreJournal(1, instant.date()).sql(),
                         FiltreJournal(1, instant.date()).valeurs())
                 .toInt(),
             3);
    // Without right 3 its journal lines stay, and so does the campaign.
    principale().Droits = QStringLiteral("1;1;1;0;1;1;1;1;1;1;1;1;1;1;");
    const Systeme::Avis refus = Supprimer(1);
    QVERIFY(!refus);
    QCOMPARE(refus.message, Fonctionnel::TexteSansDroits());
    QVERIFY(Lire(1));
    QCOMPARE(compterEvenements(QStringLiteral("(CPG1)")), 3);
    principale().Droits.clear();
    QVERIFY(Supprimer(1));
    // The activity journal says what went.
    QVERIFY2(
        Systeme::LireFichier(Systeme::FichierJournal())
            .contains(QStringLiteral("Suppression de la campagne (CPG1) et de 3 évènement(s)")),
        qPrintable(Systeme::LireFichier(Systeme::FichierJournal())));
    QCOMPARE(compterEvenements(QStringLiteral("(CPG1)")), 0);
    QCOMPARE(compterEvenements(QStringLiteral("(CPG12)")), 1);
    QCOMPARE(compterEvenements(QStringLiteral("(CPG2)")), 1);
    QVERIFY(!Lire(1));
    QVERIFY(Lire(12));
    QCOMPARE(Liste().size(), 11);
  }

  // A journal that cannot be written leaves no campaign row either.
  void enregistrementEchoue_data() { Support::moteurs_data(); }
  void enregistrementEchoue() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 s = societe(QStringLiteral("Alpha"), QStringLiteral("CLIENT"));
    Sql::executer(QStringLiteral("DROP TABLE Evenements"));
    Campagne c;
    c.date = Horloge::maintenant();
    c.typeModele = QStringLiteral("0");
    c.nbDestinataires = 1;
    const ResultatEnregistrement r =
        Enregistrer(c, QStringLiteral("Mailing"), {{s, 1, QStringLiteral("A B, C (a@b.fr)")}});
    QCOMPARE(r.num, qint64(-1));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Campagnes")).toInt(), 0);
  }

  // The phoning neighbours: the next on the campaign's day, the previous from that day on;
  // an outcome recorded twice keeps one state line.
  void suiviPhoning_data() { Support::moteurs_data(); }
  void suiviPhoning() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 s = societe(QStringLiteral("Alpha"), QStringLiteral("CLIENT"),
                             {{QStringLiteral("Adresse1"), QStringLiteral("1 rue Neuve")},
                              {QStringLiteral("CP"), QStringLiteral("75001")},
                              {QStringLiteral("Ville"), QStringLiteral("Paris")}});
    const QDateTime instant = Horloge::maintenant();
    Campagne c;
    c.date = instant;
    c.typeModele = QStringLiteral("3");
    c.nbDestinataires = 3;
    const ResultatEnregistrement r =
        Enregistrer(c, QStringLiteral("Phoning"),
                    {{s, 1, QStringLiteral("Anne Roy, Directeur (01 02 03 04 05)")},
                     {s, 2, QStringLiteral("Bob Lin, Directeur (01 02 03 04 06)")},
                     {s, 3, QStringLiteral("Cyd Mar, Directeur (01 02 03 04 07)")}});
    QVERIFY(r.num > 0);
    const QList<QVariantMap> evts =
        Sql::lignes(QStringLiteral("SELECT Num FROM Evenements ORDER BY Num"));
    const qint64 e1 = evts.at(0).value(QStringLiteral("Num")).toLongLong();
    const qint64 e3 = evts.at(2).value(QStringLiteral("Num")).toLongLong();
    // The third one moved by hand to the next day.
    QVERIFY(Sql::modifier(QStringLiteral("Evenements"),
                          {{QStringLiteral("DateEvenement"), instant.addDays(1)}},
                          Filtre(QStringLiteral("Num = ?"), {e3})) == 1);
    const QDate jour = instant.date();
    QCOMPARE(Voisin(r.num, jour, -1, true)->num, e1);
    QVERIFY(!Voisin(r.num, jour, e1 + 1, true));
    QCOMPARE(Voisin(r.num, jour, e3 + 1, false)->num, e3);
    QVERIFY(!Voisin(r.num, jour, e1, false));
    QCOMPARE(BlocSociete(s, QStringLiteral("Anne Roy, Directeur (01 02 03 04 05)")),
             QStringLiteral("Alpha\r\n1 rue Neuve\r\n75001 Paris\r\nAnne Roy, Directeur\r\n"
                            "(01 02 03 04 05)"));

    const QDateTime t(QDate(2026, 3, 16), QTime(10, 5));
    QString d = Voisin(r.num, jour, -1, true)->detail;
    d = DetailApresResultat(d, t, QStringLiteral("Paul"), kResultats.at(4));
    d = DetailApresResultat(d, t.addSecs(60), QStringLiteral("Paul"), kResultats.at(3));
    // A campaign without a user's name keeps the program's, and the event keeps it when
    // another user notes the call on it.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Utilisateur FROM Evenements WHERE Num = ?"), {e1})
                 .toString(),
             QStringLiteral("Systeme"));
    QVERIFY(EnregistrerDetail(r.num, jour, e1, d, QStringLiteral("Paul")));
    QVERIFY(!EnregistrerDetail(r.num, jour, 999999, d, QStringLiteral("Paul")));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Utilisateur FROM Evenements WHERE Num = ?"), {e1})
                 .toString(),
             QStringLiteral("Systeme"));
    const QString lu =
        Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {e1}).toString();
    QCOMPARE(lu.count(QStringLiteral("Etat : ")), 1);
    QVERIFY(
        lu.endsWith(QStringLiteral("Etat : Appelé\r\n16/03/2026 10:05:00 Paul : Intéressé\r\n"
                                   "16/03/2026 10:06:00 Paul : Pas intéressé")));
    ArbreDestinataires arbre;
    QCOMPARE(arbre.ConstruireStockee(r.num, jour, QStringLiteral("Phoning")), 1);
    QCOMPARE(arbre.noeud(0).couleur, 12632256);
  }

  // A call's outcome noted from the phoning pane: on the caller's own line it follows the
  // campaign; on another's it is a change of that event (right 2); on a company the caller may
  // not see (right 15, another service's) the line is neither shown nor written. The result box
  // writes that campaign's own line only: another event of the caller's, or a line of another
  // campaign, is refused whatever his rights. The event keeps its owner in every case.
  void resultatAppel_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("sienne");
    QTest::addColumn<bool>("droit2");
    QTest::addColumn<bool>("cachee");
    QTest::addColumn<QString>("avant");
    QTest::addColumn<bool>("ecrit");
    const QString ligne =
        QStringLiteral("Campagne Phoning (CPG1)\r\nAnne Roy (01)[1]\r\nEtat : Initialisé");
    const QString autreCampagne =
        QStringLiteral("Campagne Phoning (CPG12)\r\nAnne Roy (01)[1]\r\nEtat : Initialisé");
    const QString rdv = QStringLiteral("Rendez-vous chez Alpha : budget 2027");
    Support::lignesMoteurs("sa ligne, sans droit 2", true, false, false, ligne, true);
    Support::lignesMoteurs("ligne d'autrui, droit 2", false, true, false, ligne, true);
    Support::lignesMoteurs("ligne d'autrui, sans droit 2", false, false, false, ligne, false);
    Support::lignesMoteurs("société d'un autre service, droit 2", false, true, true, ligne, false);
    Support::lignesMoteurs("sa ligne sur une société d'un autre service", true, true, true, ligne,
                           false);
    Support::lignesMoteurs("son autre événement, sans droit 2", true, false, false, rdv, false);
    Support::lignesMoteurs("son autre événement, droit 2", true, true, false, rdv, false);
    Support::lignesMoteurs("sa ligne d'une autre campagne", true, true, false, autreCampagne,
                           false);
  }
  void resultatAppel() {
    QFETCH(bool, sienne);
    QFETCH(bool, droit2);
    QFETCH(bool, cachee);
    QFETCH(QString, avant);
    QFETCH(bool, ecrit);
    QVERIFY2(ouvrir(), m_base->erreur());
    for (const auto &[nom, service] :
         {std::pair{QStringLiteral("Jean Dupont"), QStringLiteral("VENTES")},
          std::pair{QStringLiteral("Marc"), QStringLiteral("ACHATS")}})
      Sql::inserer(QStringLiteral("Utilisateurs"),
                   {{QStringLiteral("UserName"), nom.toLower()},
                    {QStringLiteral("ComputerName"), QStringLiteral("poste")},
                    {QStringLiteral("Utilisateur"), nom},
                    {QStringLiteral("Parametres"),
                     QStringLiteral("MonService=") + service + QStringLiteral("\r\n")}});
    const qint64 s = societe(QStringLiteral("Alpha"), QStringLiteral("CLIENT"),
                             {{QStringLiteral("Proprietaire"),
                               cachee ? QStringLiteral("Marc") : QStringLiteral("Jean Dupont")}});
    const QString proprietaire = sienne ? QStringLiteral("Jean Dupont") : QStringLiteral("Marc");
    const bool ligne = avant.contains(QStringLiteral("(CPG1)"));
    const QDateTime maintenant = Horloge::maintenant();
    const qint64 evt =
        Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), s},
                                                    {QStringLiteral("Utilisateur"), proprietaire},
                                                    {QStringLiteral("DateEvenement"), maintenant},
                                                    {QStringLiteral("DateCreationEvt"), maintenant},
                                                    {QStringLiteral("Detail"), avant}});
    QVERIFY(evt > 0);
    QStringList d;
    for (int i = 0; i < 18; ++i)
      d << ((i == 2 && !droit2) || i == 16 || i == 17 ? QStringLiteral("0") : QStringLiteral("1"));
    principale().Droits = d.join(QLatin1Char(';')) + QLatin1Char(';');
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    const auto retablir = qScopeGuard([] {
      Parametres::FixerValeur(QStringLiteral("MonService"), QString());
      principale().Droits.clear();
    });

    // The pane shows the line only on a company the caller may see.
    QCOMPARE(Voisin(1, maintenant.date(), -1, true).has_value(), ligne && !cachee);
    QCOMPARE(PeutNoterResultat(1, maintenant.date(), evt, QStringLiteral("Jean Dupont")), ecrit);
    const QString apres =
        DetailApresResultat(avant, maintenant, QStringLiteral("Jean Dupont"), kResultats.at(4));
    QString refus;
    QCOMPARE(
        EnregistrerDetail(1, maintenant.date(), evt, apres, QStringLiteral("Jean Dupont"), &refus),
        ecrit);
    // A hidden company's line reads as no line of the campaign: nothing told of it.
    QCOMPARE(refus, ecrit              ? QString()
                    : !ligne || cachee ? kPasLigneDeCampagne
                                       : Fonctionnel::TexteSansDroits());
    const Visibilite::LectureDeTest l;
    const QVariantMap lu = Sql::ligne(
        QStringLiteral("SELECT Detail, Utilisateur FROM Evenements WHERE Num = ?"), {evt});
    QCOMPARE(lu.value(QStringLiteral("Detail")).toString(), ecrit ? apres : avant);
    QCOMPARE(lu.value(QStringLiteral("Utilisateur")).toString(), proprietaire);
  }

  // One recipient's mail: merged for its own contact, confirmed by the line's address.
  void preparation_data() { Support::moteurs_data(); }
  void preparation() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 s = societe(QStringLiteral("Alpha"), QStringLiteral("CLIENT"));
    const qint64 t = societe(QStringLiteral("Tau"), QStringLiteral("CLIENT"));
    const qint64 anne = contact(s, QStringLiteral("Anne"), QStringLiteral("Roy"),
                                email(QStringLiteral("anne@alpha.fr")));
    const qint64 bob = contact(s, QStringLiteral("Bob"), QStringLiteral("Lin"),
                               email(QStringLiteral("bob@neuf.fr")));
    contact(t, QStringLiteral("Bob"), QStringLiteral("Lin"), email(QStringLiteral("bob@alpha.fr")));
    ExecutionCampagne::Reglages r;
    r.contenu = QStringLiteral(
        "<!-- brouillon --><html><body>Bonjour #prenom# #nom# de "
        "#raisonsociale#</body></html>");
    r.sujet = QStringLiteral("Pour #prenom#");
    r.raisonSociale = QStringLiteral("Ma Société");
    r.emailSociete = QStringLiteral("contact@societe.fr");

    ExecutionCampagne::Preparation p = ExecutionCampagne::Preparer(
        QStringLiteral("Anne Roy, Vendeur(se) (anne@alpha.fr)[%1]").arg(anne), r);
    QVERIFY(p.confirme);
    QCOMPARE(p.mail.Destinataire, QStringLiteral("anne@alpha.fr"));
    QCOMPARE(p.mail.Expediteur, QStringLiteral("Ma Société<contact@societe.fr>"));
    QCOMPARE(p.mail.Sujet, QStringLiteral("Pour Anne"));
    QVERIFY(p.mail.HTML.startsWith(QStringLiteral("  <html>")));
    QVERIFY2(p.mail.HTML.contains(QStringLiteral("Bonjour Anne Roy de Alpha")),
             qPrintable(p.mail.HTML));

    // Bob's address changed: the contact of the line's address whose first name is in the line.
    p = ExecutionCampagne::Preparer(
        QStringLiteral("Bob Lin, Directeur (bob@alpha.fr)[%1]").arg(bob), r);
    QVERIFY(p.confirme);
    QVERIFY2(p.mail.HTML.contains(QStringLiteral("de Tau")), qPrintable(p.mail.HTML));
    // Nobody holds the address any more: nothing to send.
    p = ExecutionCampagne::Preparer(
        QStringLiteral("Zoé Nul, Directeur (zoe@nulle.fr)[%1]").arg(bob), r);
    QVERIFY(!p.confirme);
    // A line without a contact number takes its surname from the line, never another's.
    r.expediteur = QStringLiteral("moi@ici.fr");
    p = ExecutionCampagne::Preparer(QStringLiteral("Léa Vidal, Directeur (lea@vidal.fr)"), r);
    QVERIFY(p.confirme);
    QCOMPARE(p.mail.Expediteur, QStringLiteral("moi@ici.fr"));
    QVERIFY2(p.mail.HTML.contains(QStringLiteral("Bonjour  Vidal de")), qPrintable(p.mail.HTML));
    QVERIFY(!p.mail.HTML.contains(QStringLiteral("Roy")));
    // The line's address stands in the page as text.
    ExecutionCampagne::Reglages ra = r;
    ra.contenu = QStringLiteral("<html><body>Votre adresse : #adresse1#</body></html>");
    p = ExecutionCampagne::Preparer(QStringLiteral("Léa Vidal, Directeur (<b>lea&co@vidal.fr)"),
                                    ra);
    QVERIFY(p.confirme);
    QVERIFY2(p.mail.HTML.contains(QStringLiteral("Votre adresse : &lt;b&gt;lea&amp;co@vidal.fr")),
             qPrintable(p.mail.HTML));

    // Letters: one per recipient, a page break between two, none after the last.
    const QString page = ExecutionCampagne::PageCourrier(
        {{0,
          QStringLiteral("Anne Roy, Directeur (1 rue - B - 75001 - Paris - Alpha - Roy)[%1]")
              .arg(anne),
          QString()},
         {1, QStringLiteral("Léa Vidal, Directeur (2 rue -  - 69001 - Lyon - Beta - Vidal)"),
          QString()}},
        QStringLiteral("<p>#prenom# #nom#, #cp# #ville# #raisonsociale#</p>"));
    QCOMPARE(page.count(QStringLiteral("page-break-before")), 1);
    QVERIFY2(page.contains(QStringLiteral("<p>Anne Roy")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("<p>L&eacute;a Vidal, 69001 Lyon Beta</p>")) ||
                 page.contains(QStringLiteral("<p>Léa Vidal, 69001 Lyon Beta</p>")),
             qPrintable(page));
  }
};

QTEST_MAIN(TstReglesCampagne)
#include "tst_reglescampagne.moc"
