// The heavy clean-up's nine steps and the mail purge, on a seeded base of each engine with the
// clock fixed; the settings window's maintenance command.
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

#include "common/avis.h"
#include "common/compterendu.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "maintenance/modmaintenance.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

namespace {

qint64 societe(const QVariantMap &valeurs) {
  QVariantMap v{{"RaisonSociale", "SOCIETE"},
                {"CP", "35000"},
                {"NomContact", ""},
                {"SiteWeb", "x"},
                {"Email", ""},
                {"Telephone", ""}};
  for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it) v.insert(it.key(), it.value());
  return Sql::inserer(QStringLiteral("Societes"), v);
}

QVariant valeur(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v);
}

int compter(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toInt();
}

QDateTime il_y_a(int jours, int heures = 0) {
  return Horloge::maintenant().addDays(-jours).addSecs(-3600 * heures);
}

}  // namespace

class TstMaintenance : public QObject {
  Q_OBJECT

 private slots:
  void etapes_data() { Support::moteurs_data(); }
  void etapes() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());

    // 1: the scheme goes in any case and anywhere; the site comes out in lower case.
    const qint64 http = societe({{"SiteWeb", "HTTP://WWW.Exemple.FR/http://x"}});
    const qint64 sansSchema = societe({{"SiteWeb", "www.Garde.fr"}});
    // 2: a contact name without contact rows.
    const qint64 nomContact = societe(
        {{"NomContact", "Jean Martin"}, {"Telephone", "0299000000"}, {"Email", "j@martin-sa.fr"}});
    // 4: a web site from the e-mail domain; a missing site (NULL) is not selected.
    const qint64 url = societe({{"SiteWeb", ""}, {"Email", "paul@durand-btp.fr"}});
    const qint64 siteNul = societe({{"SiteWeb", QVariant()}, {"Email", "paul@acme-nul.fr"}});
    // 8: the shared-address test counts case.
    const qint64 infoMaj = societe({{"Email", "Info@bretagne-bois.fr"}});
    const qint64 info = societe({{"Email", "info@bretagne-fer.fr"}});
    const qint64 infos = societe({{"Email", "infos@bretagne-or.fr"}});
    const qint64 contact = societe({{"Email", "contact@bretagne-zinc.fr"}});
    const qint64 dejaLa = societe({{"Email", "ventes@deja.fr"}});
    Sql::inserer("Contacts", {{"NumSoc", dejaLa}, {"Nom", "Vendeur"}, {"Email", "VENTES@deja.fr"}});

    // 3: links without a category.
    Sql::inserer("CVAO", {{"NumCV", 1}, {"NumAO", 1}, {"Categorie", QVariant()}});
    Sql::inserer("CVAO", {{"NumCV", 1}, {"NumAO", 2}, {"Categorie", "Proposé"}});
    // 5: undated tasks created 91 and 89 days ago.
    const QDateTime sans(QDate(2030, 1, 1), QTime(0, 0));
    const qint64 vieille = Sql::inserer(
        "Evenements", {{"NumSoc", http}, {"DateEvenement", sans}, {"DateCreationEvt", il_y_a(91)}});
    const qint64 recente = Sql::inserer(
        "Evenements", {{"NumSoc", http}, {"DateEvenement", sans}, {"DateCreationEvt", il_y_a(89)}});
    // 6: leading blanks, an update date far in the future.
    const qint64 blancs =
        Sql::inserer("Contacts", {{"NumSoc", sansSchema}, {"Nom", "  Dupont"}, {"Prenom", " Luc"}});
    // 7: a candidate without contact nor company; one whose contact exists but not his company.
    const qint64 seul =
        Sql::inserer("CV", {{"NumSoc", 9999},
                            {"NumContact", 8888},
                            {"Nom", "Curie"},
                            {"Prenom", " Marie"},
                            {"Fonction", "Chimiste"},
                            {"Utilisateur", "Marc"},
                            {"DateIntegration", QDate(2026, 1, 5)},
                            {"DateModification", Horloge::maintenant().addDays(61)}});
    const qint64 contactGarde = Sql::inserer("Contacts", {{"NumSoc", 7777}, {"Nom", "Pasteur"}});
    const qint64 sansSociete = Sql::inserer("CV", {{"NumSoc", 7777},
                                                   {"NumContact", contactGarde},
                                                   {"Nom", "Pasteur"},
                                                   {"Prenom", "Louis"},
                                                   {"DateModification", QDate(2026, 3, 1)}});
    // 8: candidates' own companies made earlier without owner take their candidate's; one
    // already owned keeps its owner, one whose candidate has none stays without.
    const auto particulier = [](const char *nom, const QVariant &proprietaire,
                                const QVariant &utilisateur) {
      const qint64 soc = societe({{"RaisonSociale", QStringLiteral("PARTICULIER ") + nom},
                                  {"Categorie", "CANDIDATS"},
                                  {"Proprietaire", proprietaire}});
      const qint64 ct = Sql::inserer("Contacts", {{"NumSoc", soc}, {"Nom", nom}});
      Sql::inserer("CV", {{"NumSoc", soc},
                          {"NumContact", ct},
                          {"Nom", nom},
                          {"Utilisateur", utilisateur},
                          {"DateModification", QDate(2026, 3, 1)}});
      return soc;
    };
    const qint64 sansProprietaire = particulier("Valjean", QVariant(), "Lea");
    const qint64 proprietaireVide = particulier("Javert", "", "Lea");
    const qint64 dejaProprietaire = particulier("Cosette", "Zoé", "Lea");
    const qint64 candidatSansProprietaire = particulier("Marius", "", QVariant());
    const int societesAvant = compter("SELECT COUNT(*) FROM Societes");

    Systeme::RepondeurEnregistreur rep;
    const QList<ModMaintenance::Changement> changements = ModMaintenance::MaintenanceLourde();
    QCOMPARE(rep.nombre(), 0);
    // Each step says what it changed.
    QStringList textes;
    for (const ModMaintenance::Changement &ch : changements) {
      QVERIFY(!ch.echec);
      textes << ch.texte;
    }
    QCOMPARE(textes,
             QStringList({QStringLiteral("1 site(s) web sans « http:// »"),
                          QStringLiteral("1 contact(s) créé(s) d'après le nom de contact de sa "
                                         "société"),
                          QStringLiteral("1 lien(s) candidat – poste sans catégorie supprimé(s)"),
                          QStringLiteral("1 site(s) web déduit(s) de l'adresse e-mail de la "
                                         "société"),
                          QStringLiteral("1 tâche(s) sans échéance datée(s) de leur création"),
                          QStringLiteral("4 nom(s) ou date(s) de mise à jour corrigé(s)"),
                          QStringLiteral("2 candidat(s) complété(s) d'un contact ou d'une fiche "
                                         "« PARTICULIER »"),
                          QStringLiteral("2 fiche(s) « PARTICULIER » sans propriétaire données au "
                                         "propriétaire de leur candidat"),
                          QStringLiteral("3 contact(s) « Contact principal » créé(s) pour "
                                         "l'adresse e-mail de sa société")}));

    QCOMPARE(valeur("SELECT SiteWeb FROM Societes WHERE Num = ?", {http}).toString(),
             QStringLiteral("www.exemple.fr/x"));
    QCOMPARE(valeur("SELECT SiteWeb FROM Societes WHERE Num = ?", {sansSchema}).toString(),
             QStringLiteral("www.Garde.fr"));

    const QVariantMap c = Sql::ligne("SELECT * FROM Contacts WHERE NumSoc = ?", {nomContact});
    QCOMPARE(c.value("Nom").toString(), QStringLiteral("Jean Martin"));
    QCOMPARE(c.value("Telephone").toString(), QStringLiteral("0299000000"));
    QCOMPARE(c.value("Email").toString(), QStringLiteral("j@martin-sa.fr"));
    QCOMPARE(compter("SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?", {nomContact}), 1);

    QCOMPARE(compter("SELECT COUNT(*) FROM CVAO"), 1);

    QCOMPARE(valeur("SELECT SiteWeb FROM Societes WHERE Num = ?", {url}).toString(),
             QStringLiteral("www.durand-btp.fr"));
    QVERIFY(valeur("SELECT SiteWeb FROM Societes WHERE Num = ?", {siteNul}).isNull());

    QCOMPARE(
        Sql::lireDateHeure(valeur("SELECT DateEvenement FROM Evenements WHERE Num = ?", {vieille})),
        il_y_a(91));
    QCOMPARE(
        Sql::lireDateHeure(valeur("SELECT DateEvenement FROM Evenements WHERE Num = ?", {recente})),
        sans);

    // One leading blank a run.
    QCOMPARE(valeur("SELECT Nom FROM Contacts WHERE Num = ?", {blancs}).toString(),
             QStringLiteral(" Dupont"));
    QCOMPARE(valeur("SELECT Prenom FROM Contacts WHERE Num = ?", {blancs}).toString(),
             QStringLiteral("Luc"));

    const QVariantMap cv = Sql::ligne("SELECT * FROM CV WHERE Num = ?", {seul});
    QCOMPARE(cv.value("Prenom").toString(), QStringLiteral("Marie"));
    QCOMPARE(Sql::lireDate(cv.value("DateModification")), QDate(2026, 1, 5));
    // Contact and company created, linked to each other and to the candidate by their keys.
    const QVariantMap nouveau =
        Sql::ligne("SELECT * FROM Contacts WHERE Num = ?", {cv.value("NumContact")});
    QCOMPARE(nouveau.value("Remarques").toString(), QStringLiteral("Rattrapage"));
    QCOMPARE(nouveau.value("Nom").toString(), QStringLiteral("Curie"));
    QCOMPARE(nouveau.value("Fonction").toString(), QStringLiteral("Chimiste"));
    QCOMPARE(nouveau.value("NumSoc").toLongLong(), cv.value("NumSoc").toLongLong());
    const QVariantMap prive =
        Sql::ligne("SELECT * FROM Societes WHERE Num = ?", {cv.value("NumSoc")});
    // Step 6 took the blank off the first name before step 7 made the company.
    QCOMPARE(prive.value("Categorie").toString(), QStringLiteral("CANDIDATS"));
    QCOMPARE(prive.value("RaisonSociale").toString(), QStringLiteral("PARTICULIER Marie Curie"));
    QCOMPARE(prive.value("NomContact").toString(), QStringLiteral("Marie Curie"));
    QCOMPARE(prive.value("Ville").toString(), QString());
    QVERIFY(!prive.value("Ville").isNull());
    // Owned as its candidate is, so that only those who see him see it.
    QCOMPARE(prive.value("Proprietaire").toString(), QStringLiteral("Marc"));
    const auto proprietaire = [](qint64 soc) {
      return valeur("SELECT Proprietaire FROM Societes WHERE Num = ?", {soc}).toString();
    };
    QCOMPARE(proprietaire(sansProprietaire), QStringLiteral("Lea"));
    QCOMPARE(proprietaire(proprietaireVide), QStringLiteral("Lea"));
    QCOMPARE(proprietaire(dejaProprietaire), QStringLiteral("Zoé"));
    QCOMPARE(proprietaire(candidatSansProprietaire), QString());

    const QVariantMap cv2 = Sql::ligne("SELECT * FROM CV WHERE Num = ?", {sansSociete});
    QCOMPARE(cv2.value("NumContact").toLongLong(), contactGarde);
    QVERIFY(cv2.value("NumSoc").toLongLong() != 7777);
    // A contact that existed keeps its company.
    QCOMPARE(valeur("SELECT NumSoc FROM Contacts WHERE Num = ?", {contactGarde}).toLongLong(),
             qint64(7777));
    QCOMPARE(compter("SELECT COUNT(*) FROM Societes"), societesAvant + 2);

    auto principal = [](qint64 soc) {
      return compter(
          "SELECT COUNT(*) FROM Contacts WHERE NumSoc = ? AND Fonction = ? "
          "AND Remarques = ?",
          {soc, "Contact principal", "Rattrapage contact principal"});
    };
    QCOMPARE(principal(infoMaj), 1);
    QCOMPARE(principal(info), 0);
    QCOMPARE(principal(infos), 0);
    QCOMPARE(principal(contact), 0);
    QCOMPARE(compter("SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?", {dejaLa}), 1);

    // A second run makes no company again, and takes the second leading blank (and gives a
    // contact to the company made for Pasteur, whose own contact kept its company): that is
    // all it says.
    CompteRendu::Ouvrir();
    const QList<ModMaintenance::Changement> second = ModMaintenance::MaintenanceLourde();
    // An unattended run's account: the changes on one line, no empty item.
    QCOMPARE(CompteRendu::Lignes(),
             QStringList({QStringLiteral("  données modifiées : 1 contact(s) créé(s) d'après le "
                                         "nom de contact de sa société ; 1 nom(s) ou date(s) de "
                                         "mise à jour corrigé(s)")}));
    CompteRendu::Fermer();
    QCOMPARE(ModMaintenance::LigneChangements({}),
             QStringLiteral("aucune donnée n'avait besoin d'être modifiée"));
    QStringList secondes;
    for (const ModMaintenance::Changement &ch : second) secondes << ch.texte;
    QCOMPARE(secondes,
             QStringList({QStringLiteral("1 contact(s) créé(s) d'après le nom de contact de sa "
                                         "société"),
                          QStringLiteral("1 nom(s) ou date(s) de mise à jour corrigé(s)")}));
    QCOMPARE(compter("SELECT COUNT(*) FROM Societes"), societesAvant + 2);
    QCOMPARE(valeur("SELECT Nom FROM Contacts WHERE Num = ?", {blancs}).toString(),
             QStringLiteral("Dupont"));
  }

  // The settings window's command: "Annuler" changes nothing; "Ok" runs and tells.
  void commande() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 s = societe({{"SiteWeb", "http://a.fr"}});
    Systeme::RepondeurEnregistreur rep;
    QStringList questions;
    bool oui = false;
    const Systeme::Question confirmer = [&](const QString &texte) {
      questions << texte;
      return oui;
    };
    const Systeme::Avis refus = ModMaintenance::CommandeMaintenance(confirmer);
    QVERIFY(!refus.ok);
    QCOMPARE(refus.message, QString());
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions.at(0).endsWith(QStringLiteral("Confirmez-vous ?")));
    QCOMPARE(valeur("SELECT SiteWeb FROM Societes WHERE Num = ?", {s}).toString(),
             QStringLiteral("http://a.fr"));
    oui = true;
    QCOMPARE(ModMaintenance::CommandeMaintenance(confirmer).message,
             QStringLiteral("Opérations de maintenance terminées.\r\nDonnées "
                            "modifiées :\r\n- 1 site(s) web sans « http:// »"));
    QCOMPARE(valeur("SELECT SiteWeb FROM Societes WHERE Num = ?", {s}).toString(),
             QStringLiteral("a.fr"));
    // Nothing left to change: it says so.
    QCOMPARE(ModMaintenance::CommandeMaintenance(confirmer).message,
             QStringLiteral("Opérations de maintenance terminées.\r\nAucune "
                            "donnée n'avait besoin d'être modifiée."));
    QCOMPARE(questions.size(), 3);
    QCOMPARE(rep.nombre(), 0);  // the settings window shows them
  }

  // A candidate's rows stand or fall together: a company that cannot be written leaves the
  // candidate and his new contact out.
  void candidatEnUneTransaction() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 cv = Sql::inserer(
        "CV", {{"NumSoc", 0}, {"NumContact", 0}, {"Nom", "Bohr"}, {"Prenom", "Niels"}});
    QSqlQuery q(base.connexion());
    QVERIFY(
        q.exec("CREATE TRIGGER refus BEFORE INSERT ON Societes BEGIN "
               "SELECT RAISE(ABORT, 'refus'); END"));
    QVERIFY(!ModMaintenance::CreerContactsManquants());
    QCOMPARE(compter("SELECT COUNT(*) FROM Contacts"), 0);
    QCOMPARE(valeur("SELECT NumContact FROM CV WHERE Num = ?", {cv}).toLongLong(), qint64(0));
    QVERIFY(q.exec("DROP TRIGGER refus"));
    QVERIFY(ModMaintenance::CreerContactsManquants());
    QCOMPARE(compter("SELECT COUNT(*) FROM Contacts"), 1);
  }

  void purge_data() { Support::moteurs_data(); }
  void purge() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    auto message = [](const QString &type, const QDateTime &quand) {
      return Sql::inserer("Messages", {{"Type", type}, {"DateHeure", quand}, {"Sujet", "s"}});
    };
    const qint64 spam7 = message("SPAM", il_y_a(7));
    const qint64 news5 = message("NEWS", il_y_a(5));
    const qint64 simple34 = message("", il_y_a(34));
    const qint64 simple36 = message("", il_y_a(36));
    // 35 days and one hour ago: past 35 days from now, not from today's midnight.
    const qint64 limite = message("", il_y_a(35, 1));
    // Raw mail files go by their last-write time.
    const QString dossier = PiecesJointes::DossierEMails();
    auto fichier = [&](const QString &nom, int jours) {
      QFile f(dossier + "/" + nom);
      if (!f.open(QIODevice::WriteOnly)) return false;
      f.write("From: a@b.fr\r\n\r\nx");
      f.close();
      return f.open(QIODevice::ReadOnly) &&
             f.setFileTime(il_y_a(jours), QFileDevice::FileModificationTime);
    };
    QVERIFY(fichier("EMail1.eml", 36));
    QVERIFY(fichier("EMail2.eml", 34));

    ModMaintenance::EpurationMails();
    auto present = [](qint64 n) {
      return compter("SELECT COUNT(*) FROM Messages WHERE Num = ?", {n}) == 1;
    };
    QCOMPARE(present(spam7), base.estMariaDB());  // the 6-day rule is the local base's
    QVERIFY(present(news5));
    QVERIFY(present(simple34));
    QVERIFY(!present(simple36));
    QCOMPARE(present(limite), base.estMariaDB());
    QVERIFY(!QFile::exists(dossier + "/EMail1.eml"));
    QVERIFY(QFile::exists(dossier + "/EMail2.eml"));
  }

  // Attachments kept in the MySQL base: a message goes with its stored files; one without
  // any stays; no file of PJ/Emails is touched.
  void purgePjMails() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().ODBCcheminPJ = QStringLiteral("(MySQL)");
    auto message = [](int jours) {
      return Sql::inserer("Messages", {{"Type", "SPAM"}, {"DateHeure", il_y_a(jours)}});
    };
    auto piece = [](qint64 msg) {
      return Sql::inserer("PjMails", {{"NumMsg", msg},
                                      {"NomDocument", "m.eml"},
                                      {"Contenu", QByteArray("x")},
                                      {"Utilisateur", "u"},
                                      {"DateCreation", Horloge::maintenant()}});
    };
    const qint64 vieux = message(40), sansPiece = message(40), recent = message(10);
    QVERIFY(piece(vieux) > 0);
    QVERIFY(piece(vieux) > 0);
    QVERIFY(piece(recent) > 0);
    QFile f(PiecesJointes::DossierEMails() + "/EMail9.eml");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.setFileTime(il_y_a(60), QFileDevice::FileModificationTime));
    f.close();

    ModMaintenance::EpurationMails();
    QCOMPARE(compter("SELECT COUNT(*) FROM Messages WHERE Num = ?", {vieux}), 0);
    QCOMPARE(compter("SELECT COUNT(*) FROM PjMails WHERE NumMsg = ?", {vieux}), 0);
    QCOMPARE(compter("SELECT COUNT(*) FROM Messages WHERE Num = ?", {sansPiece}), 1);
    QCOMPARE(compter("SELECT COUNT(*) FROM Messages WHERE Num = ?", {recent}), 1);
    QCOMPARE(compter("SELECT COUNT(*) FROM PjMails WHERE NumMsg = ?", {recent}), 1);
    QVERIFY(f.exists());
  }
};

QTEST_MAIN(TstMaintenance)
#include "tst_maintenance.moc"
