// The CV integration engine on a real base of each engine, with real documents of the
// synthetic corpus: statuses with their rows and files, duplicates and updates, creation
// rolled back on a failure in the middle, photos, blob mode, the deferred queue and sectors.
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "common/avis.h"
#include "common/compterendu.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "cvanalysis/corpuscv.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/modtamsrow.h"
#include "cvimport/lecturefic.h"
#include "data/base.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/assistimport.h"
#include "imports/integration.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/restreint.h"
#include "support/environnement.h"
#include "support/proxylent.h"

using AssistImport::Contexte;
using AssistImport::Resultat;
using Support::BaseDeTest;
using Support::Moteur;

namespace {

QString fixture(const QString &nom) {
  return Support::fixture(nom.contains(u'/') ? nom : u"cvintake/"_qs + nom);
}

// Integrates a document as the file runs do: read it, then hand its text to the engine.
Resultat integrerFichier(const QString &chemin, int source = 0) {
  Contexte ctx;
  ctx.FichierCourant = chemin;
  ctx.NomFichierCourant = QFileInfo(chemin).fileName();
  ctx.SourceChoisie = source;
  return AssistImport::AnalyseCV(ModLectureFic::LireDocument(chemin), false, ctx);
}

// A corpus text copied as a file of the given name into `dossier`.
QString fichierCorpus(const QString &dossier, const QString &corpus, const QString &nom) {
  const QString chemin = dossier + u'/' + nom;
  return Systeme::EcrireTexte(chemin, CorpusCV::lire(corpus)) ? chemin : QString();
}

qint64 compte(const QString &table, const QString &condition = u"1=1"_qs,
              const QVariantList &valeurs = {}) {
  return Sql::valeur(u"SELECT COUNT(*) FROM "_qs + table + u" WHERE "_qs + condition, valeurs)
      .toLongLong();
}

QString journal() {
  return Systeme::LireTexte(Systeme::FichierJournal());
}

// A trigger that makes every insert into (or update of) `table` fail.
bool refuser(const BaseDeTest &base, const QString &table, const QString &quand) {
  const QString sql =
      base.estMariaDB()
          ? u"CREATE TRIGGER refus_%1 BEFORE %2 ON %1 FOR EACH ROW SIGNAL SQLSTATE '45000' "
            "SET MESSAGE_TEXT = 'refus'"_qs.arg(table, quand)
          : u"CREATE TRIGGER refus_%1 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'refus'); END"_qs
                .arg(table, quand);
  QSqlQuery q(base.connexion());
  if (!q.exec(sql)) qWarning() << q.lastError().text();
  return q.isActive() || q.lastError().type() == QSqlError::NoError;
}

void accepter(const BaseDeTest &base, const QString &table) {
  QSqlQuery q(base.connexion());
  q.exec(u"DROP TRIGGER refus_"_qs + table);
}

}  // namespace

class TstAssistImport : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  QString m_arrivee;  // where the tests drop the documents they integrate

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }
  void cleanup() {
    Fiches::IndexerCV.Delier();
    Fiches::RetirerCVIndex.Delier();
  }
  void init() {
    Horloge::fixer(Support::instantDeReference());
    Principale &p = principale();
    p.reinitialiser();
    p.Utilisateur = u"testeur"_qs;
    p.vCVMAJOK = 1;
    // The candidate writer's word index, bound as the program binds it (the shell's binding
    // itself is tested in tests/shell).
    Fiches::IndexerCV.Lier([](qint64 num, const QString &contenu, const QString &ancien) {
      ModTamsrow::MAJLexiqueCV(contenu, num, ancien);
    });
    Fiches::RetirerCVIndex.Lier([](const QString &l) { return ModTamsrow::SupprimerCVLexique(l); });
    QDir(AssistImport::DossierIllisibles()).removeRecursively();
    QDir(AssistImport::DossierErreurInt()).removeRecursively();
    m_arrivee = m_env->nouveauDossier(u"arrivee"_qs +
                                      QString::number(QRandomGenerator::global()->generate()));
  }

  // Each kind of document gives its status, with the rows and files that go with it.
  void statuts_data() {
    QTest::addColumn<Moteur>("moteur");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("statut");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("rejet");  // copy expected under PJ of the base folder
    const struct {
      const char *document, *statut, *nom, *rejet;
    } cas[] = {
        {"cv05.pdf", "Créé", "BERTHEVIN", ""},
        {"cv06.docx", "Créé", "QUINTARD", ""},
        {"cv/cv01.txt", "Créé", "ROUSSELOT", ""},
        {"cv/facture33.txt", "Ni CV ni lettre", "", "Illisibles/(NCV)facture33.txt"},
        {"casse.pdf", "Ignoré, contenu illisible", "", "Illisibles/(ILL)casse.pdf"},
        {"casse.docx", "Ignoré, contenu illisible", "", "Illisibles/(ILL)casse.docx"},
    };
    for (const auto &m : {Moteur::SQLite, Moteur::MariaDB})
      for (const auto &c : cas)
        QTest::addRow("%s-%s", m == Moteur::SQLite ? "sqlite" : "mariadb", c.document)
            << m << QString::fromUtf8(c.document) << QString::fromUtf8(c.statut)
            << QString::fromUtf8(c.nom) << QString::fromUtf8(c.rejet);
  }
  void statuts() {
    QFETCH(Moteur, moteur);
    QFETCH(QString, document);
    QFETCH(QString, statut);
    QFETCH(QString, nom);
    QFETCH(QString, rejet);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString chemin = fixture(document);
    const Resultat r = integrerFichier(chemin);
    QCOMPARE(r.Statut, statut);
    if (nom.isEmpty()) {
      QCOMPARE(compte(u"CV"_qs), 0);
      QCOMPARE(compte(u"Societes"_qs), 0);
      // Set aside under PJ, beside the queue, where every user of the base finds it.
      QVERIFY(QFileInfo::exists(principale().Chemin + u"/PJ/"_qs + rejet));
      QVERIFY(r.Fiche.valeur(u"Num"_qs).isEmpty());
      return;
    }
    // One CV row linked to its private company and contact, and the creation event.
    const QVariantMap cv = Sql::ligne(u"SELECT * FROM CV"_qs);
    QCOMPARE(compte(u"CV"_qs), 1);
    QCOMPARE(cv.value(u"Nom"_qs).toString(), nom);
    QCOMPARE(r.NumCandidat, cv.value(u"Num"_qs).toLongLong());
    QCOMPARE(r.Fiche.valeur(u"Num"_qs), cv.value(u"Num"_qs).toString());
    QCOMPARE(r.NumCV, cv.value(u"Num"_qs).toString());
    QVERIFY(r.CVCree);
    const qint64 numSoc = cv.value(u"NumSoc"_qs).toLongLong();
    QCOMPARE(r.numsocMail, QString::number(numSoc));
    const QVariantMap soc = Sql::ligne(u"SELECT * FROM Societes WHERE Num = ?"_qs, {numSoc});
    QCOMPARE(soc.value(u"Categorie"_qs).toString(), u"CANDIDATS"_qs);
    QVERIFY(soc.value(u"RaisonSociale"_qs).toString().startsWith(u"PARTICULIER "_qs));
    QVERIFY(soc.value(u"RaisonSociale"_qs).toString().endsWith(u' ' + nom));
    const QVariantMap contact =
        Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {cv.value(u"NumContact"_qs)});
    QCOMPARE(contact.value(u"NumSoc"_qs).toLongLong(), numSoc);
    QCOMPARE(contact.value(u"Nom"_qs).toString(), nom);
    QCOMPARE(Sql::valeur(u"SELECT Detail FROM Evenements WHERE NumSoc = ?"_qs, {numSoc}).toString(),
             u"Création candidat par analyse CV ("_qs + QFileInfo(chemin).fileName() + u')');
    QCOMPARE(cv.value(u"StatutCV"_qs).toString(), u"Brouillon"_qs);
    QCOMPARE(cv.value(u"OrigineCV"_qs).toString(), u"Local"_qs);
    QCOMPARE(cv.value(u"Utilisateur"_qs).toString(), u"testeur"_qs);
    QCOMPARE(Sql::lireDate(cv.value(u"DateIntegration"_qs)), QDate(2026, 3, 16));
    QVERIFY(!cv.value(u"ContenuCV"_qs).toString().isEmpty());
    // The document lies in the company's folder.
    QVERIFY(QFileInfo::exists(principale().Chemin + u"/PJ/S"_qs + QString::number(numSoc) + u'/' +
                              QFileInfo(chemin).fileName()));
    QVERIFY(journal().contains(u"Création "_qs));
    QCOMPARE(r.Libelle, u"Intégration terminé"_qs);
  }

  // The engine's own rules on a text, without file: the text is recorded as "Internet".
  void texteSansFichier() {
    BaseDeTest base(Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Contexte ctx;
    ctx.SourceChoisie = 3;
    QStringList libelles;
    ctx.Libelle = [&](const QString &t) { libelles << t; };
    const Resultat r = AssistImport::AnalyseCV(CorpusCV::lire(u"cv03.txt"_qs), false, ctx);
    QCOMPARE(r.Statut, u"Créé"_qs);
    QVERIFY(r.OuvrirFiche);
    QCOMPARE(libelles, (QStringList{u"Verification existence"_qs, u"Création CV"_qs,
                                    u"Création contact correspondant"_qs, u"MAJ Lexique"_qs,
                                    u"Intégration terminé"_qs}));
    const QVariantMap cv = Sql::ligne(u"SELECT * FROM CV"_qs);
    QCOMPARE(cv.value(u"NomFichier"_qs).toString(), u"Internet"_qs);
    QCOMPARE(cv.value(u"OrigineCV"_qs).toString(), u"Copier/coller"_qs);
    QCOMPARE(Sql::valeur(u"SELECT Detail FROM Evenements"_qs).toString(),
             u"Création candidat par analyse CV (Copier/coller ou Internet)"_qs);
    // NbExp from the career's first dated job (June 2019), not from the birth year.
    QCOMPARE(cv.value(u"NbExp"_qs).toInt(), 2026 - 2019);
    // The word index holds the CV.
    QVERIFY(compte(u"Lexique"_qs, u"NumCV LIKE ?"_qs,
                   {u"%"_qs + cv.value(u"Num"_qs).toString() + u"%"_qs}) > 0);
  }

  // What a CV does not give is not made up: no birth date, no civility from a first name
  // the lists are not sure of (neither on the CV nor on its contact), and the years of
  // experience from what the CV states or from its first dated job, not from a birth year.
  void champsNonDonnes_data() {
    QTest::addColumn<Moteur>("moteur");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("sexe");
    QTest::addColumn<QString>("titre");  // the contact's civility
    QTest::addColumn<int>("experience");
    const struct {
      const char *document, *sexe, *titre;
      int experience;
    } cas[] = {
        {"champs-01.txt", "F", "Mme", 12},  // Hélène, first job in 2014
        {"champs-02.txt", "", "", 11},      // Camille, jobs under "Postes occupés"
        {"champs-05.txt", "F", "Mme", 11},  // "11 ans d'expérience" stated
    };
    for (const auto &m : {Moteur::SQLite, Moteur::MariaDB})
      for (const auto &c : cas)
        QTest::addRow("%s-%s", m == Moteur::SQLite ? "sqlite" : "mariadb", c.document)
            << m << QString::fromUtf8(c.document) << QString::fromUtf8(c.sexe)
            << QString::fromUtf8(c.titre) << c.experience;
  }
  void champsNonDonnes() {
    QFETCH(Moteur, moteur);
    QFETCH(QString, document);
    QFETCH(QString, sexe);
    QFETCH(QString, titre);
    QFETCH(int, experience);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const Resultat r = integrerFichier(fixture(u"cv/classes/"_qs + document));
    QCOMPARE(r.Statut, u"Créé"_qs);
    const QVariantMap cv = Sql::ligne(u"SELECT * FROM CV"_qs);
    QVERIFY2(cv.value(u"DateNaissance"_qs).isNull(),
             qPrintable(cv.value(u"DateNaissance"_qs).toString()));
    QCOMPARE(cv.value(u"Sexe"_qs).toString(), sexe);
    QCOMPARE(cv.value(u"NbExp"_qs).toInt(), experience);
    const QVariantMap contact = Sql::ligne(u"SELECT * FROM Contacts"_qs);
    QCOMPARE(contact.value(u"Titre"_qs).toString(), titre);
  }

  // What the new candidate's company, contact and CV row take from the text, the source and
  // the settings: country rules of four-digit postcodes, web site from a company address,
  // the title of a woman, the status of a folder-tree import, the service as user.
  // The candidate's own company is named as every name is stored: folded, no letter lost
  // (TraitementChaines::NormaliserNom), as the list import and the manual entry store theirs.
  void nomParticulierPlie_data() { Support::moteurs_data(); }
  void nomParticulierPlie() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    QString texte = CorpusCV::lire(u"cv03.txt"_qs);
    texte.replace(u"Marchenoir"_qs, u"Müller"_qs);
    texte.replace(u"marchenoir"_qs, u"muller"_qs);
    const QString chemin = m_arrivee + u"/muller.txt"_qs;
    QVERIFY(Systeme::EcrireTexte(chemin, texte));
    const Resultat r = integrerFichier(chemin, 0);
    QCOMPARE(r.Statut, u"Créé"_qs);
    QCOMPARE(Sql::valeur(u"SELECT RaisonSociale FROM Societes"_qs).toString(),
             u"PARTICULIER SOPHIE MULLER"_qs);
  }

  void champsCreation_data() {
    QTest::addColumn<Moteur>("moteur");
    QTest::addColumn<QString>("adresse");  // postcode and town line
    QTest::addColumn<QString>("email");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("cp");  // company's postcode
    QTest::addColumn<QString>("pays");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("statut");
    QTest::addColumn<QString>("origine");
    const struct {
      const char *nom, *adresse, *email;
      int source;
      const char *cp, *pays, *site, *statut, *origine;
    } cas[] = {
        // A country read from the address's e-mail domain keeps the postcode as it is.
        {"geneve", "1204 Genève", "sophie.marchenoir@lacdemo.com", 0, "CH1204", "SUISSE",
         "www.lacdemo.com", "Brouillon", "Local"},
        {"liege", "4000 Liège", "sophie.marchenoir@hotmail.com", 1, "BE4000", "BELGIQUE", "",
         "Brouillon", "E-mail "},
        {"luxembourg", "1911 Luxembourg", "", 7, "LU1911", "LUXEMBOURG", "", "CV COMMERCIAUX",
         "Local"},
        {"bordeaux", "33000 Bordeaux", "sophie.marchenoir@exemple.com", 3, "33000", "FR",
         "www.exemple.com", "Brouillon", "Copier/coller"},
        {"pays-lu", "1204 Genève", "sophie.marchenoir@exemple.fr", 0, "1204", "FR",
         "www.exemple.fr", "Brouillon", "Local"},
        {"autre", "1234 Villeneuve", "", 0, "1234", "", "", "Brouillon", "Local"},
    };
    for (const auto &m : {Moteur::SQLite, Moteur::MariaDB})
      for (const auto &c : cas)
        QTest::addRow("%s-%s", m == Moteur::SQLite ? "sqlite" : "mariadb", c.nom)
            << m << QString::fromUtf8(c.adresse) << QString::fromUtf8(c.email) << c.source
            << QString::fromUtf8(c.cp) << QString::fromUtf8(c.pays) << QString::fromUtf8(c.site)
            << QString::fromUtf8(c.statut) << QString::fromUtf8(c.origine);
  }
  void champsCreation() {
    QFETCH(Moteur, moteur);
    QFETCH(QString, adresse);
    QFETCH(QString, email);
    QFETCH(int, source);
    QFETCH(QString, cp);
    QFETCH(QString, pays);
    QFETCH(QString, site);
    QFETCH(QString, statut);
    QFETCH(QString, origine);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().vServicepourCV = 1;
    principale().Perso.insert(u"MonService"_qs, u"RH/Paris"_qs);
    QString texte = CorpusCV::lire(u"cv03.txt"_qs);
    texte.replace(u"27 cours Victor Hugo, 33000 Bordeaux"_qs,
                  u"27 cours Victor Hugo\r\n"_qs + adresse);
    texte.replace(u"sophie.marchenoir@exemple.fr"_qs, email);
    // Without the French phone number the parser reads no country.
    texte.remove(u"0639980321\r\n"_qs);
    const QString dossier = m_arrivee + u"/CV/Commerciaux"_qs;
    QVERIFY(QDir().mkpath(dossier));
    const QString chemin = dossier + u"/marchenoir.txt"_qs;
    QVERIFY(Systeme::EcrireTexte(chemin, texte));
    const Resultat r = integrerFichier(chemin, source);
    QCOMPARE(r.Statut, u"Créé"_qs);
    // The test's own reads (the user of a service is restricted to it).
    const Visibilite::LectureDeTest lectureDeTest;
    const QVariantMap soc = Sql::ligne(u"SELECT * FROM Societes"_qs);
    QCOMPARE(soc.value(u"RaisonSociale"_qs).toString(), u"PARTICULIER SOPHIE MARCHENOIR"_qs);
    QCOMPARE(soc.value(u"CP"_qs).toString(), cp);
    QCOMPARE(soc.value(u"Pays"_qs).toString(), pays);
    QCOMPARE(soc.value(u"SiteWeb"_qs).toString(), site);
    QCOMPARE(soc.value(u"NomContact"_qs).toString(), u"Sophie MARCHENOIR"_qs);
    const QVariantMap contact = Sql::ligne(u"SELECT * FROM Contacts"_qs);
    QCOMPARE(contact.value(u"Titre"_qs).toString(), u"Mme"_qs);
    QCOMPARE(contact.value(u"Remarques"_qs).toString(), u"Mme;"_qs);
    const QVariantMap cv = Sql::ligne(u"SELECT * FROM CV"_qs);
    QCOMPARE(cv.value(u"StatutCV"_qs).toString(), statut);
    QCOMPARE(cv.value(u"OrigineCV"_qs).toString(), origine);
    QCOMPARE(cv.value(u"Utilisateur"_qs).toString(), u"RH/Paris"_qs);
    QCOMPARE(cv.value(u"Sexe"_qs).toString(), u"F"_qs);
    QCOMPARE(Sql::lireDate(cv.value(u"DateNaissance"_qs)), QDate(1978, 11, 24));
  }

  // Country rules of a new company without country: a five-digit code is French; four
  // digits and a Swiss, Luxembourg or Belgian town take the country's prefix.
  void reglesPays_data() {
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("ville");
    QTest::addColumn<QString>("pays");
    QTest::addColumn<QString>("cpAttendu");
    QTest::addColumn<QString>("paysAttendu");
    QTest::newRow("france") << u"33000"_qs << u"Bordeaux"_qs << u""_qs << u"33000"_qs
                            << u"FRANCE"_qs;
    QTest::newRow("geneve") << u"1204"_qs << u"Genève"_qs << u""_qs << u"CH1204"_qs << u"SUISSE"_qs;
    QTest::newRow("lausanne") << u"1003"_qs << u"Lausanne"_qs << u""_qs << u"CH1003"_qs
                              << u"SUISSE"_qs;
    QTest::newRow("lauzanne") << u"1003"_qs << u"LAUZANNE"_qs << u""_qs << u"CH1003"_qs
                              << u"SUISSE"_qs;
    QTest::newRow("luxembourg") << u"1911"_qs << u"Luxembourg"_qs << u""_qs << u"LU1911"_qs
                                << u"LUXEMBOURG"_qs;
    QTest::newRow("bruxelles") << u"1000"_qs << u"Bruxelles"_qs << u""_qs << u"BE1000"_qs
                               << u"BELGIQUE"_qs;
    QTest::newRow("autre ville") << u"1234"_qs << u"Villeneuve"_qs << u""_qs << u"1234"_qs
                                 << u""_qs;
    QTest::newRow("ville composee")
        << u"1204"_qs << u"Genève Centre"_qs << u""_qs << u"1204"_qs << u""_qs;
    QTest::newRow("pays lu") << u"1204"_qs << u"Genève"_qs << u"ch"_qs << u"1204"_qs << u"ch"_qs;
    QTest::newRow("trois chiffres") << u"120"_qs << u"Genève"_qs << u""_qs << u"120"_qs << u""_qs;
  }
  void reglesPays() {
    QFETCH(QString, cp);
    QFETCH(QString, ville);
    QFETCH(QString, pays);
    QFETCH(QString, cpAttendu);
    QFETCH(QString, paysAttendu);
    QVariantMap soc{{u"CP"_qs, cp}, {u"Ville"_qs, ville}, {u"Pays"_qs, pays}};
    AssistImport::Interne::ReglesPays(soc);
    QCOMPARE(soc.value(u"CP"_qs).toString(), cpAttendu);
    QCOMPARE(soc.value(u"Pays"_qs).toString(), paysAttendu);
  }

  // The date of the CV: a file written in the last 28.8 minutes gives its own date, an older
  // one of today the date the text gives.
  void dateDuCV() {
    BaseDeTest base(Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString chemin = fichierCorpus(m_arrivee, u"cv04.txt"_qs, u"delaporte.txt"_qs);
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const QDateTime maintenant = Support::instantDeReference();
    QVERIFY(f.setFileTime(maintenant.addSecs(-600), QFileDevice::FileModificationTime));
    f.close();
    Contexte ctx;
    ctx.FichierCourant = chemin;
    const QString texte = CorpusCV::lire(u"cv04.txt"_qs);
    Resultat r = AssistImport::AnalyseCV(texte, false, ctx);
    QCOMPARE(r.Fiche.valeur(u"DateModification"_qs), u"16/03/2026 09:50:00"_qs);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(maintenant.addSecs(-7200), QFileDevice::FileModificationTime));
    f.close();
    r = AssistImport::AnalyseCV(texte, false, ctx);
    QVERIFY(r.Fiche.valeur(u"DateModification"_qs) != u"16/03/2026 08:00:00"_qs);
    QCOMPARE(r.Fiche.valeur(u"DateModification"_qs),
             ModTamsrow::AnalyserIdentite(texte).DateModification);
  }

  // A name the parser cannot find comes from the file's name and the e-mail; with neither,
  // nothing is created unless forced. Forced, even an unreadable text is analysed.
  void sansNom() {
    BaseDeTest base(Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString texte =
        u"expérience professionnelle\r\ndéveloppement de logiciels de gestion pendant dix ans\r\n"
        "formation\r\ndiplôme d'ingénieur en informatique\r\ncompétences\r\njava, sql, "
        "linux\r\ncontact : zx4571@exemple.fr\r\n"_qs;
    QCOMPARE(ModTamsrow::AnalyserIdentite(texte).Nom, u"???"_qs);
    const QString chemin = m_arrivee + u"/CV_Dupont2019.txt"_qs;
    QVERIFY(Systeme::EcrireTexte(chemin, texte));
    Contexte ctx;
    ctx.FichierCourant = chemin;
    Resultat r = AssistImport::AnalyseCV(texte, false, ctx);
    QCOMPARE(r.Statut, u"Créé"_qs);
    QCOMPARE(r.Fiche.valeur(u"Nom"_qs), u"DUPONT"_qs);
    QCOMPARE(r.Fiche.valeur(u"Prenom"_qs), u"zx4571"_qs);

    QString sansEmail = texte;
    sansEmail.remove(u"contact : zx4571@exemple.fr\r\n"_qs);
    r = AssistImport::AnalyseCV(sansEmail, false, Contexte{});
    QCOMPARE(r.Statut, QString());
    QCOMPARE(r.Libelle, u"Contenu illisible"_qs);
    QCOMPARE(compte(u"CV"_qs), 1);

    r = AssistImport::AnalyseCV(u"abc"_qs, true, Contexte{});
    QCOMPARE(r.Statut, u"Créé"_qs);
    QCOMPARE(compte(u"CV"_qs), 2);
  }

  // A postcode its country writes with a blank keeps it; a French one typed with a blank is
  // written whole (saisieManuelle).
  void codePostalEtranger() {
    BaseDeTest base(Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString texte =
        u"Oliver SMITH\r\nComptable\r\n14 Baker Street\r\nLondon\r\nNW1 6XE\r\n"
        u"United Kingdom\r\nMobile : +44 7700 900123\r\nE-mail : oliver.smith@example.com\r\n"
        u"\r\nEXPÉRIENCE PROFESSIONNELLE\r\n2019 - 2026 : Comptable, Barclays, London\r\n"
        u"2014 - 2019 : Assistant comptable, Société Delta, Lyon\r\n\r\nFORMATION\r\n"
        u"2013 : Master de comptabilité, Université de Lyon\r\n\r\nLANGUES\r\n"
        u"Anglais, français\r\n\r\nCOMPÉTENCES\r\nConsolidation, audit, fiscalité\r\n"_qs;
    const Resultat r = AssistImport::AnalyseCV(texte, false, Contexte{});
    QCOMPARE(r.Statut, u"Créé"_qs);
    QCOMPARE(Sql::valeur(u"SELECT CP FROM CV"_qs).toString(), u"NW1 6XE"_qs);
  }

  // The manual-entry window's boxes replace the parsed identity.
  void saisieManuelle() {
    BaseDeTest base(Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Contexte ctx;
    ctx.SourceChoisie = 3;
    ctx.ModifCVVisible = true;
    ctx.ModifNom = u"AUTRENOM"_qs;
    ctx.ModifPrenom = u"Autreprenom"_qs;
    ctx.ModifEmail = u"autre@exemple.org"_qs;
    ctx.ModifCP = u"75 011"_qs;
    const Resultat r = AssistImport::AnalyseCV(CorpusCV::lire(u"cv04.txt"_qs), false, ctx);
    QCOMPARE(r.Statut, u"Créé"_qs);
    const QVariantMap cv = Sql::ligne(u"SELECT Nom, Prenom, CP FROM CV"_qs);
    QCOMPARE(cv.value(u"Nom"_qs).toString(), u"AUTRENOM"_qs);
    QCOMPARE(cv.value(u"CP"_qs).toString(), u"75011"_qs);
    QCOMPARE(Sql::valeur(u"SELECT Email FROM Contacts"_qs).toString(), u"autre@exemple.org"_qs);

    // The same entry again in an "Import" copy: a duplicate, told through the context's
    // message, never by the engine itself.
    QStringList dits;
    ctx.Message = [&dits](const QString &t) { dits << t; };
    principale().Argument = u"Import"_qs;
    Systeme::RepondeurEnregistreur messages;
    const Resultat r2 = AssistImport::AnalyseCV(CorpusCV::lire(u"cv04.txt"_qs), false, ctx);
    principale().Argument.clear();
    QCOMPARE(r2.Statut, u"Ignoré, déjà présent"_qs);
    QCOMPARE(dits, QStringList{u"CV déjà présent dans la base"_qs});
    QCOMPARE(messages.nombre(), 0);
    QCOMPARE(compte(u"CV"_qs), 1);
  }

  // The same CV twice: a duplicate; a week later it also leaves a "(DBL)" copy; a deleted CV
  // is said so.
  void doublons_data() { Support::moteurs_data(); }
  void doublons() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString chemin = fixture(u"cv/cv02.txt"_qs);
    QCOMPARE(integrerFichier(chemin).Statut, u"Créé"_qs);
    const Resultat r = integrerFichier(chemin);
    QCOMPARE(r.Statut, u"Ignoré, déjà présent"_qs);
    QCOMPARE(r.Libelle, u"Doublon"_qs);
    QCOMPARE(compte(u"CV"_qs), 1);
    QVERIFY(!QFileInfo::exists(AssistImport::DossierIllisibles() + u"/(DBL)cv02.txt"_qs));
    QVERIFY(journal().contains(u"Doublon : Julien FAVRELIERE("_qs + chemin + u')'));
    const qint64 num = Sql::valeur(u"SELECT Num FROM CV"_qs).toLongLong();
    QCOMPARE(r.NumCandidat, num);
    QCOMPARE(r.numsocMail, Sql::valeur(u"SELECT NumSoc FROM CV"_qs).toString());

    Horloge::fixer(Support::instantDeReference().addDays(7));
    QCOMPARE(integrerFichier(chemin).Statut, u"Ignoré, déjà présent"_qs);
    QVERIFY(QFileInfo::exists(AssistImport::DossierIllisibles() + u"/(DBL)cv02.txt"_qs));

    QCOMPARE(Sql::modifier(u"CV"_qs, {{u"StatutCV"_qs, u"CV supprimés"_qs}},
                           Filtre(u"Num = ?"_qs, {num})),
             1);
    QCOMPARE(integrerFichier(chemin).Statut, u"Ignoré, CV supprimé"_qs);
    QCOMPARE(compte(u"CV"_qs), 1);
  }

  // The candidate searches: by e-mail (narrowed to candidates' contacts when several share
  // it), by name and first name whatever the accents and case, by swapped names only with
  // the same postcode or none. A shared phone number alone matches nobody.
  void recherche_data() {
    QTest::addColumn<Moteur>("moteur");
    QTest::addColumn<QString>("cas");
    for (const auto &m : {Moteur::SQLite, Moteur::MariaDB})
      for (const char *c : {"email", "email-narrow", "nom-accents", "nom-inverse-cp",
                            "nom-inverse-autre-cp", "telephone-seul"})
        QTest::addRow("%s-%s", m == Moteur::SQLite ? "sqlite" : "mariadb", c)
            << m << QString::fromLatin1(c);
  }
  void recherche() {
    QFETCH(Moteur, moteur);
    QFETCH(QString, cas);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    // cv05: BERTHEVIN Amélie, 44000 Nantes, bertheviname5@courriel-exemple.fr.
    QString texte = CorpusCV::lire(u"cv05.txt"_qs);
    auto candidat = [&](const QString &categorie, const QString &nom, const QString &prenom,
                        const QString &cp, const QString &email, const QString &mobile) {
      const qint64 soc = Sql::inserer(
          u"Societes"_qs,
          {{u"RaisonSociale"_qs, u"PARTICULIER "_qs + nom}, {u"Categorie"_qs, categorie}});
      const qint64 contact = Sql::inserer(
          u"Contacts"_qs,
          {{u"NumSoc"_qs, soc}, {u"Nom"_qs, nom}, {u"Email"_qs, email}, {u"Mobile"_qs, mobile}});
      return Sql::inserer(u"CV"_qs, {{u"NumSoc"_qs, soc},
                                     {u"NumContact"_qs, contact},
                                     {u"Nom"_qs, nom},
                                     {u"Prenom"_qs, prenom},
                                     {u"CP"_qs, cp},
                                     {u"ContenuCV"_qs, texte + texte},
                                     {u"StatutCV"_qs, u"Brouillon"_qs},
                                     {u"DateIntegration"_qs, QDate(2026, 3, 16)},
                                     {u"DateModification"_qs, QDate(2030, 1, 1)}});
    };
    const QString email = u"bertheviname5@courriel-exemple.fr"_qs;
    qint64 attendu = 0;
    if (cas == u"email") {
      attendu = candidat(u"CANDIDATS"_qs, u"AUTRE"_qs, u"Nom"_qs, u""_qs, email, QString());
    } else if (cas == u"email-narrow") {
      candidat(u"CLIENTS"_qs, u"AUTRE"_qs, u"Nom"_qs, u""_qs, email.toUpper(), QString());
      attendu = candidat(u"Candidats"_qs, u"BERTHEVIN"_qs, u"Amélie"_qs, u""_qs, email, QString());
    } else {
      texte.remove(u" - Email : "_qs + email);
      if (cas == u"nom-accents")
        attendu = candidat(u"CANDIDATS"_qs, u"Berthévin"_qs, u"AMELIE"_qs, u"75001"_qs, u""_qs,
                           QString());
      else if (cas == u"nom-inverse-cp")
        attendu = candidat(u"CANDIDATS"_qs, u"Amélie"_qs, u"BERTHEVIN"_qs, u"44000"_qs, u""_qs,
                           QString());
      else if (cas == u"nom-inverse-autre-cp")
        candidat(u"CANDIDATS"_qs, u"Amélie"_qs, u"BERTHEVIN"_qs, u"75001"_qs, u""_qs, QString());
      else
        candidat(u"CANDIDATS"_qs, u"DURAND"_qs, u"Paul"_qs, u"44000"_qs, u""_qs,
                 u"06 39 98 05 35"_qs);
    }
    const qint64 avant = compte(u"CV"_qs);
    Contexte ctx;
    ctx.SourceChoisie = 0;
    const Resultat r = AssistImport::AnalyseCV(texte, false, ctx);
    if (attendu > 0) {
      QCOMPARE(r.Statut, u"Ignoré, déjà présent"_qs);
      QCOMPARE(r.NumCandidat, attendu);
      QCOMPARE(compte(u"CV"_qs), avant);
    } else {
      QCOMPARE(r.Statut, u"Créé"_qs);
      QCOMPARE(compte(u"CV"_qs), avant + 1);
    }
  }

  // A CV of a candidate stored by another service, whom the user (of VENTES, restricted to his
  // service for companies, candidates and offers) may not see: by his e-mail, by his name, as
  // a newer CV, or typed in the "Import" copy's manual entry, the document makes a candidate of
  // the user's own; the hidden one is neither matched nor changed (his row, his events) nor
  // said to exist. A candidate of a colleague his service sees is found as before, and the
  // "Auto" copy's unattended intake finds the hidden one as it always did.
  void candidatCache_data() {
    QTest::addColumn<Moteur>("moteur");
    QTest::addColumn<QString>("cas");
    QTest::addColumn<QString>("proprietaire");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("statut");  // the engine's status: "Créé" when not matched
    const struct {
      const char *nom, *cas, *proprietaire, *argument, *statut;
    } lignes[] = {
        {"email cache", "email", "Marc", "", "Créé"},
        {"nom cache", "nom", "Marc", "", "Créé"},
        {"cv plus recent cache", "recent", "Marc", "", "Créé"},
        {"saisie import cache", "saisie", "Marc", "Import", "Créé"},
        {"email vu", "email", "Lea", "", "Ignoré, déjà présent"},
        {"cv plus recent vu", "recent", "Lea", "", "Mis à jour (CV)"},
        {"email cache, copie Auto", "email", "Marc", "Auto", "Ignoré, déjà présent"},
    };
    for (const auto &l : lignes)
      Support::lignesMoteurs(l.nom, QString::fromUtf8(l.cas), QString::fromUtf8(l.proprietaire),
                             QString::fromUtf8(l.argument), QString::fromUtf8(l.statut));
  }
  void candidatCache() {
    QFETCH(Moteur, moteur);
    QFETCH(QString, cas);
    QFETCH(QString, proprietaire);
    QFETCH(QString, argument);
    QFETCH(QString, statut);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    // cv05: BERTHEVIN Amélie, 44000 Nantes, bertheviname5@courriel-exemple.fr.
    QString texte = CorpusCV::lire(u"cv05.txt"_qs);
    const QString email = u"bertheviname5@courriel-exemple.fr"_qs;
    if (cas == u"nom") texte.remove(u" - Email : "_qs + email);
    qint64 numSoc = 0, num = 0;
    {
      Support::SemisDeTest semis;
      Support::UtilisateurRestreint::SemerServices();
      Sql::inserer(u"Utilisateurs"_qs, {{u"UserName"_qs, u"lea"_qs},
                                        {u"ComputerName"_qs, u"poste"_qs},
                                        {u"Utilisateur"_qs, u"Lea"_qs},
                                        {u"Parametres"_qs, u"MonService=VENTES_OUEST\r\n"_qs}});
      numSoc =
          Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"PARTICULIER AMELIE BERTHEVIN"_qs},
                                        {u"Categorie"_qs, u"CANDIDATS"_qs},
                                        {u"Proprietaire"_qs, proprietaire}});
      const qint64 contact = Sql::inserer(
          u"Contacts"_qs,
          {{u"NumSoc"_qs, numSoc}, {u"Nom"_qs, u"BERTHEVIN"_qs}, {u"Email"_qs, email}});
      // Stored longer than the document (nothing new), or shorter (a newer CV).
      num = Sql::inserer(u"CV"_qs,
                         {{u"NumSoc"_qs, numSoc},
                          {u"NumContact"_qs, contact},
                          {u"Nom"_qs, u"BERTHEVIN"_qs},
                          {u"Prenom"_qs, u"Amélie"_qs},
                          {u"CP"_qs, u"44000"_qs},
                          {u"ContenuCV"_qs, cas == u"recent" ? texte.left(50) : texte + texte},
                          {u"StatutCV"_qs, u"Brouillon"_qs},
                          {u"Utilisateur"_qs, proprietaire},
                          {u"DateIntegration"_qs, QDate(2026, 3, 16)},
                          {u"DateModification"_qs, QDate(2026, 3, 16)}});
      QVERIFY(num > 0);
    }
    const auto cache = [&] {
      const Visibilite::LectureDeTest lectureDeTest;
      return Sql::lignes(u"SELECT * FROM CV WHERE Num = ?"_qs, {num}) +
             Sql::lignes(u"SELECT * FROM Evenements WHERE NumSoc = ? ORDER BY Num"_qs, {numSoc}) +
             Sql::lignes(u"SELECT * FROM Contacts WHERE NumSoc = ? ORDER BY Num"_qs, {numSoc});
    };
    const QList<QVariantMap> avant = cache();
    const Support::UtilisateurRestreint jean;
    principale().Droits = QStringList(18, u"1"_qs).join(u';') + u';';
    principale().vCVMAJOK = 1;
    principale().Argument = argument;
    const auto remettre = qScopeGuard([] { principale().Argument.clear(); });
    Contexte ctx;
    ctx.SourceChoisie = 0;
    if (cas == u"saisie") {
      ctx.SourceChoisie = 3;
      ctx.ModifCVVisible = true;
      ctx.ModifNom = u"BERTHEVIN"_qs;
      ctx.ModifPrenom = u"Amélie"_qs;
      ctx.ModifEmail = email;
      ctx.ModifCP = u"44000"_qs;
    }
    QStringList dits;
    ctx.Message = [&dits](const QString &t) { dits << t; };
    const QString journalAvant = journal();
    const Resultat r = AssistImport::AnalyseCV(texte, false, ctx);
    principale().Argument.clear();
    QCOMPARE(r.Statut, statut);
    if (statut != u"Créé") {
      QCOMPARE(r.NumCandidat, num);
      return;
    }
    // A candidate of the user's own, seen by him; the hidden one as he was, and said nowhere.
    QVERIFY(r.NumCandidat > 0 && r.NumCandidat != num);
    QVERIFY(Visibilite::CandidatVisible(r.NumCandidat));
    QVERIFY(Visibilite::SocieteVisible(r.NumSocCandidat));
    QCOMPARE(cache(), avant);
    QCOMPARE(dits, QStringList());
    // None of the captions of a candidate found.
    for (const QString &l : {u"Doublon"_qs, u"MAJ Disponible"_qs, u"MAJ Effectuée"_qs})
      QVERIFY2(!r.Libelles.contains(l), qPrintable(r.Libelles.join(u", "_qs)));
    const QString ajoute = journal().mid(journalAvant.size());
    QVERIFY2(!ajoute.contains(u"Doublon"_qs) && !ajoute.contains(u"MAJ "_qs), qPrintable(ajoute));
  }

  // A newer CV of a stored candidate: updated with CVMAJOK set (names, title, status and
  // origin kept, the deferred-write journal told); with CVMAJOK at 0 the file only joins the
  // candidate's documents, once, under a free name when another file has its name.
  void miseAJour_data() { Support::moteurs_data(); }
  void miseAJour() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().ModeSynchro = true;
    const QString court = m_arrivee + u"/quintard.txt"_qs;
    const QString entete = CorpusCV::lire(u"cv06.txt"_qs).left(400);
    QVERIFY(Systeme::EcrireTexte(court, entete));
    QCOMPARE(integrerFichier(court).Statut, u"Créé"_qs);
    const QVariantMap avant = Sql::ligne(u"SELECT * FROM CV"_qs);
    const qint64 num = avant.value(u"Num"_qs).toLongLong();
    // An earlier, shorter text of the same CV.
    QCOMPARE(Sql::modifier(u"CV"_qs,
                           {{u"StatutCV"_qs, u"Retenus"_qs},
                            {u"Mobilite"_qs, u"Nord"_qs},
                            {u"ContenuCV"_qs, entete}},
                           Filtre(u"Num = ?"_qs, {num})),
             1);

    // The whole CV, twice as long: an update.
    const QString complet = fichierCorpus(m_arrivee, u"cv06.txt"_qs, u"quintard-complet.txt"_qs);
    Resultat r = integrerFichier(complet);
    QCOMPARE(r.Statut, u"Mis à jour (CV)"_qs);
    QCOMPARE(r.Libelle, u"MAJ Effectuée"_qs);
    QCOMPARE(r.NumCandidat, num);
    QCOMPARE(r.Fiche.valeur(u"Num"_qs), QString::number(num));
    const QVariantMap apres = Sql::ligne(u"SELECT * FROM CV"_qs);
    for (const char *garde : {"Nom", "Prenom", "Fonction", "OrigineCV", "DateIntegration"})
      QCOMPARE(apres.value(QString::fromLatin1(garde)), avant.value(QString::fromLatin1(garde)));
    QCOMPARE(apres.value(u"StatutCV"_qs).toString(), u"Retenus"_qs);
    QCOMPARE(apres.value(u"Mobilite"_qs).toString(), u"Nord"_qs);
    QVERIFY(apres.value(u"ContenuCV"_qs).toString().size() >
            avant.value(u"ContenuCV"_qs).toString().size());
    QCOMPARE(
        compte(u"Evenements"_qs, u"Detail = ?"_qs, {u"Mise à jour candidat par analyse CV"_qs}), 1);
    QVERIFY(QFile(principale().Chemin + u"/PJ/MajClient.txt"_qs).size() > 0);
    QVERIFY(QFile::exists(principale().Chemin + u"/PJ/S"_qs + apres.value(u"NumSoc"_qs).toString() +
                          u"/quintard-complet.txt"_qs));

    // CVMAJOK at 0: a newer file is only added, under a free name when the name is taken.
    principale().vCVMAJOK = 0;
    QVERIFY(Sql::modifier(u"CV"_qs, {{u"ContenuCV"_qs, u"court"_qs}},
                          Filtre(u"Num = ?"_qs, {num})) == 1);
    const QString dossierSoc =
        principale().Chemin + u"/PJ/S"_qs + apres.value(u"NumSoc"_qs).toString();
    r = integrerFichier(complet);
    QCOMPARE(r.Statut, u"Ignoré, déjà présent"_qs);  // same bytes already stored
    QVERIFY(!r.FichierStocke);
    const QString autre = m_arrivee + u"/autre"_qs;
    QVERIFY(QDir().mkpath(autre));
    const QString memeNom = fichierCorpus(autre, u"cv06.txt"_qs, u"quintard-complet.txt"_qs);
    QFile g(memeNom);
    QVERIFY(g.open(QIODevice::Append));
    g.write("\r\nPermis B\r\n");
    g.close();
    r = integrerFichier(memeNom);
    QCOMPARE(r.Statut, u"MAJ Disponible"_qs);
    QCOMPARE(r.Fiche.valeur(u"NomFichier"_qs), u"quintard-complet(1).txt"_qs);
    QVERIFY(QFile::exists(dossierSoc + u"/quintard-complet(1).txt"_qs));
    QCOMPARE(
        compte(
            u"Evenements"_qs, u"Detail = ?"_qs,
            {u"Mise à jour disponible, CV ajouté au PJ du candidat. Fichier : quintard-complet(1).txt"_qs}),
        1);
    QCOMPARE(Sql::valeur(u"SELECT ContenuCV FROM CV"_qs).toString(), u"court"_qs);
  }

  // A newer CV whose birth date does not exist on the calendar: the candidate is updated
  // without it, and the result says the date was refused, as a new candidate's does.
  void miseAJourDateRefusee_data() { Support::moteurs_data(); }
  void miseAJourDateRefusee() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString court = m_arrivee + u"/quintard.txt"_qs;
    QVERIFY(Systeme::EcrireTexte(court, CorpusCV::lire(u"cv06.txt"_qs).left(400)));
    Resultat r = integrerFichier(court);
    QCOMPARE(r.Statut, u"Créé"_qs);
    QVERIFY(r.Refus.isEmpty());
    // The stored text is the shorter one: the next is more complete.
    QCOMPARE(Sql::modifier(u"CV"_qs, {{u"ContenuCV"_qs, CorpusCV::lire(u"cv06.txt"_qs).left(400)}},
                           Filtre(u"Num = ?"_qs, {r.NumCandidat})),
             1);
    QString complet = CorpusCV::lire(u"cv06.txt"_qs);
    QVERIFY(complet.contains(u"Né le 2/9/1995"_qs));
    complet.replace(u"Né le 2/9/1995"_qs, u"Né le 31/2/1995"_qs);
    const QString chemin = m_arrivee + u"/quintard-complet.txt"_qs;
    QVERIFY(Systeme::EcrireTexte(chemin, complet));
    r = integrerFichier(chemin);
    QCOMPARE(r.Statut, u"Mis à jour (CV)"_qs);
    QCOMPARE(r.Refus, QStringList{u"date de naissance refusée : « 31/2/1995 »"_qs});
    QVERIFY(journal().contains(u"date de naissance refusée : « 31/2/1995 »"_qs));
  }

  // A text whose accents are combining marks (pasted from another system, a mail's body) is
  // analysed and stored composed, as the same text typed composed is.
  void texteDecompose_data() { Support::moteurs_data(); }
  void texteDecompose() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString decompose = CorpusCV::lire(u"fields/decompose-01.txt"_qs);
    QVERIFY(decompose != decompose.normalized(QString::NormalizationForm_C));
    Contexte ctx;
    ctx.SourceChoisie = 3;
    const Resultat r = AssistImport::AnalyseCV(decompose, false, ctx);
    QCOMPARE(r.Statut, u"Créé"_qs);
    QCOMPARE(r.Fiche.valeur(u"Nom"_qs), u"FERRIÈRE"_qs);
    QCOMPARE(r.Fiche.valeur(u"Prenom"_qs), u"Hélène"_qs);
    QCOMPARE(r.Fiche.valeur(u"Ville"_qs), u"EPINAL"_qs);
    QCOMPARE(r.Fiche.valeur(u"DateNaissance"_qs), u"14/2/1987"_qs);
    const QVariantMap cv = Sql::ligne(u"SELECT * FROM CV"_qs);
    const QString contenu = cv.value(u"ContenuCV"_qs).toString();
    QVERIFY(contenu.contains(u"Épinal"_qs));
    QCOMPARE(contenu, contenu.normalized(QString::NormalizationForm_C));
    QCOMPARE(Sql::lireDate(cv.value(u"DateNaissance"_qs)), QDate(1987, 2, 14));
    const QVariantMap soc = Sql::ligne(u"SELECT * FROM Societes"_qs);
    QCOMPARE(soc.value(u"NomContact"_qs).toString(), u"Hélène FERRIÈRE"_qs);
    QCOMPARE(soc.value(u"CP"_qs).toString(), u"88000"_qs);
  }

  // A cover letter for a stored candidate: its text and the letter-added event, NumCV "-1"
  // while the result still names the candidate; a second letter is already there.
  void lettre_data() { Support::moteurs_data(); }
  void lettre() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    QCOMPARE(integrerFichier(fixture(u"cv/cv01.txt"_qs)).Statut, u"Créé"_qs);
    const qint64 num = Sql::valeur(u"SELECT Num FROM CV"_qs).toLongLong();
    const qint64 numSoc = Sql::valeur(u"SELECT NumSoc FROM CV"_qs).toLongLong();
    QString texte = CorpusCV::lire(u"lettre31.txt"_qs);
    texte.replace(u"camille.rousselot@exemple.fr"_qs, u"crousselot@exemple.com"_qs);
    const QString chemin = m_arrivee + u"/lettre.txt"_qs;
    QVERIFY(Systeme::EcrireTexte(chemin, texte));
    Resultat r = integrerFichier(chemin);
    QCOMPARE(r.Statut, u"Mis à jour (Lettre)"_qs);
    QCOMPARE(r.NumCV, u"-1"_qs);
    QCOMPARE(principale().NumCV, u"-1"_qs);
    QCOMPARE(r.NumCandidat, num);
    QCOMPARE(r.NumSocCandidat, numSoc);
    QCOMPARE(compte(u"Evenements"_qs, u"NumSoc = ? AND Detail = ?"_qs,
                    {numSoc, u"Ajout lettre de motivation (lettre.txt)"_qs}),
             1);
    QCOMPARE(compte(u"Evenements"_qs, u"NumSoc = ?"_qs, {numSoc}), 3);
    r = integrerFichier(chemin);
    QCOMPARE(r.Statut, u"Lettre déjà présente"_qs);
    QCOMPARE(compte(u"Evenements"_qs, u"NumSoc = ?"_qs, {numSoc}), 3);
    QCOMPARE(compte(u"CV"_qs), 1);
  }

  // A failure in the middle of a creation leaves no row of it, keeps every row stored
  // before, sets the document aside in ErreurInt and journals why.
  void annulation_data() {
    QTest::addColumn<Moteur>("moteur");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("quand");
    QTest::addColumn<QString>("ligneJournal");
    for (const auto &m : {Moteur::SQLite, Moteur::MariaDB}) {
      const char *e = m == Moteur::SQLite ? "sqlite" : "mariadb";
      QTest::addRow("%s-cv", e) << m << u"CV"_qs << u"INSERT"_qs
                                << u"Erreur Intégration - Erreur MAJ CV("_qs;
      QTest::addRow("%s-societe", e) << m << u"Societes"_qs << u"INSERT"_qs
                                     << u"Erreur Intégration - Erreur création Société("_qs;
      QTest::addRow("%s-contact", e) << m << u"Contacts"_qs << u"INSERT"_qs
                                     << u"Erreur Intégration - Erreur création Contact("_qs;
    }
  }
  void annulation() {
    QFETCH(Moteur, moteur);
    QFETCH(QString, table);
    QFETCH(QString, quand);
    QFETCH(QString, ligneJournal);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    QCOMPARE(integrerFichier(fixture(u"cv/cv10.txt"_qs)).Statut, u"Créé"_qs);
    const qint64 cv = compte(u"CV"_qs), soc = compte(u"Societes"_qs),
                 contacts = compte(u"Contacts"_qs), evts = compte(u"Evenements"_qs);
    const QString ancienNumCV = principale().NumCV;

    QVERIFY(refuser(base, table, quand));
    const QString chemin = fixture(u"cv05.pdf"_qs);
    const Resultat r = integrerFichier(chemin);
    QCOMPARE(r.Statut, QString());
    QVERIFY(!r.CVCree);
    QCOMPARE(r.NumCandidat, 0);
    QVERIFY(r.Fiche.valeur(u"Num"_qs).isEmpty());
    QVERIFY(r.numsocMail.isEmpty());
    QCOMPARE(principale().NumCV, ancienNumCV);
    QCOMPARE(r.Libelle, u"Erreur Intégration"_qs);
    QCOMPARE(compte(u"CV"_qs), cv);
    QCOMPARE(compte(u"Societes"_qs), soc);
    QCOMPARE(compte(u"Contacts"_qs), contacts);
    QCOMPARE(compte(u"Evenements"_qs), evts);
    QCOMPARE(compte(u"CV"_qs, u"Nom = ?"_qs, {u"POULAINVILLE"_qs}), 1);
    QVERIFY(QFileInfo::exists(AssistImport::DossierErreurInt() + u"/cv05.pdf"_qs));
    QVERIFY(journal().contains(ligneJournal + chemin + u')'));

    // Once the base accepts it again, the same document is created.
    accepter(base, table);
    QCOMPARE(integrerFichier(chemin).Statut, u"Créé"_qs);
    QCOMPARE(compte(u"CV"_qs), cv + 1);
  }

  // A new candidate's rows are each written once, the CV row with its links: no update of
  // the row it has just written (the creation succeeds where the base refuses one), and on
  // a server the whole creation, word index included, takes a dozen statements.
  void ecritureUnique_data() { Support::moteurs_data(); }
  void ecritureUnique() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    // The checks made once per connection are made by a first candidate.
    QCOMPARE(integrerFichier(fixture(u"cv/cv10.txt"_qs)).Statut, u"Créé"_qs);
    QVERIFY(refuser(base, u"CV"_qs, u"UPDATE"_qs));
    std::optional<Support::ProxyLent> proxy;
    if (moteur == Moteur::MariaDB) {
      const Support::ServeurMariaDB serveur = Support::serveurMariaDB();
      proxy.emplace(serveur.hote, serveur.port, 0);
      QVERIFY2(proxy->ecoute(), qPrintable(proxy->erreur()));
      QSqlDatabase relais = Support::ouvrirBaseDesignee(base.designation(),
                                                        QStringLiteral("relais"), 0, proxy->port());
      QVERIFY2(relais.isOpen(), qPrintable(relais.lastError().text()));
      Fonctionnel::UtiliserConnexion(QStringLiteral("relais"));
      QCOMPARE(integrerFichier(fixture(u"cv/cv01.txt"_qs)).Statut, u"Créé"_qs);
      proxy->remettreAZero();
    }
    const Resultat r = integrerFichier(fixture(u"cv05.pdf"_qs));
    if (proxy) {
      const Support::ComptesProxy c = proxy->comptes();
      Fonctionnel::UtiliserConnexion(base.nomConnexion());
      QSqlDatabase::database(QStringLiteral("relais")).close();
      QSqlDatabase::removeDatabase(QStringLiteral("relais"));
      // The duplicate search; the transaction's two ends; the company, its contact, the CV
      // and the creation event; the word index's lock taken and given back, and its read,
      // update and insert; and, when a second has passed since it was last read (a loaded
      // machine), the acting user's row, his rights asked again at the moment of writing.
      QVERIFY2(c.instructions <= 13,
               qPrintable(QStringLiteral("%1 instructions").arg(c.instructions)));
    }
    accepter(base, u"CV"_qs);
    QCOMPARE(r.Statut, u"Créé"_qs);
    const QVariantMap cv =
        Sql::ligne(u"SELECT Num, NumSoc, NumContact FROM CV WHERE Num = ?"_qs, {r.NumCandidat});
    QCOMPARE(cv.value(u"NumSoc"_qs).toLongLong(), r.NumSocCandidat);
    QCOMPARE(
        Sql::valeur(u"SELECT NumSoc FROM Contacts WHERE Num = ?"_qs, {cv.value(u"NumContact"_qs)})
            .toLongLong(),
        r.NumSocCandidat);
    QCOMPARE(compte(u"Changements"_qs, u"NomTable = 'CV' AND NumFiche = ?"_qs, {r.NumCandidat}), 1);
  }

  // The photo of a Word or OpenDocument CV goes beside the document, named as the card
  // looks for it; a PDF read afterwards leaves no stale picture to its candidate.
  void photo() {
    BaseDeTest base(Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    const auto dossier = [] {
      return principale().Chemin + u"/PJ/S"_qs +
             Sql::valeur(u"SELECT NumSoc FROM CV ORDER BY Num DESC"_qs).toString();
    };
    QCOMPARE(integrerFichier(fixture(u"cv07-photo.docx"_qs)).Statut, u"Créé"_qs);
    QVERIFY(QFileInfo::exists(dossier() + u"/image1.png"_qs));
    QVERIFY(QFileInfo::exists(dossier() + u"/cv07-photo.docx"_qs));
    QCOMPARE(integrerFichier(fixture(u"cv08-photo.odt"_qs)).Statut, u"Créé"_qs);
    QVERIFY(QFileInfo::exists(dossier() + u"/image1.png"_qs));
    // A folder named like a Word document does not make a PDF's candidate take its picture.
    const QString trompeur = m_arrivee + u"/docx odt"_qs;
    QVERIFY(QDir().mkpath(trompeur));
    QVERIFY(QFile::copy(fixture(u"cv09.pdf"_qs), trompeur + u"/cv09.pdf"_qs));
    QCOMPARE(integrerFichier(trompeur + u"/cv09.pdf"_qs).Statut, u"Créé"_qs);
    QCOMPARE(QDir(dossier()).entryList(QDir::Files), QStringList{u"cv09.pdf"_qs});
  }

  // Attachments stored in the base: the document and the photo become rows of Documents.
  void modeBlob() {
    BaseDeTest base(Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().ODBCcheminPJ = base.dossier() + u"/pj(MySQL)"_qs;
    const Resultat r = integrerFichier(fixture(u"cv07-photo.docx"_qs));
    QCOMPARE(r.Statut, u"Créé"_qs);
    const qint64 numSoc = r.NumSocCandidat;
    QVERIFY(numSoc > 0);
    QStringList noms;
    for (const QVariantMap &l :
         Sql::lignes(u"SELECT NomDocument FROM Documents WHERE NumSoc = ? ORDER BY NomDocument"_qs,
                     {numSoc}))
      noms << l.value(u"NomDocument"_qs).toString();
    QCOMPARE(noms, (QStringList{u"cv07-photo.docx"_qs, u"image1.png"_qs}));

    // A newer file with CVMAJOK at 0 is stored once: "MAJ Disponible", then a duplicate.
    principale().vCVMAJOK = 0;
    QVERIFY(Sql::modifier(u"CV"_qs, {{u"ContenuCV"_qs, u"court"_qs}},
                          Filtre(u"NumSoc = ?"_qs, {numSoc})) == 1);
    const QString autre = fichierCorpus(m_arrivee, u"cv07.txt"_qs, u"valmonte.txt"_qs);
    QCOMPARE(integrerFichier(autre).Statut, u"MAJ Disponible"_qs);
    QCOMPARE(integrerFichier(autre).Statut, u"Ignoré, déjà présent"_qs);
    QCOMPARE(compte(u"Documents"_qs, u"NumSoc = ?"_qs, {numSoc}), 3);

    // The purge of inconsistent candidates keeps this one (it has documents) and removes a
    // candidate company without any, never a company of another category.
    const qint64 orphelin = Sql::inserer(
        u"Societes"_qs,
        {{u"RaisonSociale"_qs, u"PARTICULIER X"_qs}, {u"Categorie"_qs, u"CANDIDATS"_qs}});
    Sql::inserer(u"CV"_qs, {{u"NumSoc"_qs, orphelin}, {u"Nom"_qs, u"X"_qs}});
    const qint64 client = Sql::inserer(
        u"Societes"_qs, {{u"RaisonSociale"_qs, u"CLIENT"_qs}, {u"Categorie"_qs, u"CLIENTS"_qs}});
    Sql::inserer(u"CV"_qs, {{u"NumSoc"_qs, client}, {u"Nom"_qs, u"Y"_qs}});
    QCOMPARE(AssistImport::SupprInconsistantsODBC(), 1);
    QCOMPARE(compte(u"Societes"_qs, u"Num = ?"_qs, {orphelin}), 0);
    QCOMPARE(compte(u"CV"_qs, u"NumSoc = ?"_qs, {orphelin}), 0);
    QCOMPARE(compte(u"Societes"_qs, u"Num = ?"_qs, {client}), 1);
    QCOMPARE(compte(u"CV"_qs, u"NumSoc = ?"_qs, {numSoc}), 1);
  }

  // Outside blob mode the purge touches nothing.
  void purgeHorsModeBlob() {
    BaseDeTest base(Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    QCOMPARE(integrerFichier(fixture(u"cv/cv11.txt"_qs)).Statut, u"Créé"_qs);
    QCOMPARE(AssistImport::SupprInconsistantsODBC(), 0);
    QCOMPARE(compte(u"CV"_qs), 1);
  }

  // The deferred queue: complete documents (a plain-text CV too) are integrated and removed; a
  // file still being written under its temporary name stays; ".old" files are only deleted.
  void fileDifferee_data() { Support::moteurs_data(); }
  void fileDifferee() {
    QFETCH(Moteur, moteur);
    BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), 0);  // no queue folder yet
    const QString file = AssistImport::DossierCVaIntegrer();
    QVERIFY(QDir().mkpath(file));
    QVERIFY(QFile::copy(fixture(u"cv05.pdf"_qs), file + u"/a.pdf"_qs));
    QVERIFY(QFile::copy(fixture(u"cv06.docx"_qs), file + u"/b.DOCX"_qs));
    QVERIFY(QFile::copy(fixture(u"cv/cv12.txt"_qs), file + u"/c.txt"_qs));
    QVERIFY(QFile::copy(fixture(u"cv09.pdf"_qs), file + u"/d.pdf.part"_qs));
    QVERIFY(QFile::copy(fixture(u"cv/cv11.txt"_qs), file + u"/e.doc.old"_qs));
    // A .doc read by the word processor, as the copy does where it is installed.
    principale().vIsWordInstalled = ModLectureFic::VerifierWord() ? 1 : 0;
    QVERIFY(QFile::copy(fixture(u"documents/cv.doc"_qs), file + u"/f.doc"_qs));
    // The plain-text CV is taken too, as the import assistant takes it; the copy still being
    // written stays and is not counted as a file of another format.
    CompteRendu::Ouvrir();
    QCOMPARE(AssistImport::IntegrationCVpourSynchro({}), 4);
    principale().vIsWordInstalled = 0;
    QCOMPARE(QDir(file).entryList(QDir::Files, QDir::Name), (QStringList{u"d.pdf.part"_qs}));
    QVERIFY2(!CompteRendu::Lignes().join(u'|').contains(u"non pris"_qs),
             qPrintable(CompteRendu::Lignes().join(u'|')));
    CompteRendu::Fermer();
    QCOMPARE(compte(u"CV"_qs), 4);
    QCOMPARE(
        compte(u"CV"_qs, u"Nom IN (?, ?, ?)"_qs, {u"BERTHEVIN"_qs, u"QUINTARD"_qs, u"DUPONT"_qs}),
        3);
  }

  // Sectors: the three best counts share the percentages; a better sector pushes the former
  // first one down to second place.
  void secteurs_data() {
    QTest::addColumn<QString>("mots");
    QTest::addColumn<QString>("secteur1");
    QTest::addColumn<QString>("pourcent1");
    QTest::addColumn<QString>("secteur2");
    QTest::addColumn<QString>("pourcent2");
    QTest::newRow("un seul") << u"java sql informatique"_qs
                             << u"INFORMATIQUE ET TELECOMMUNICATION"_qs << u"100"_qs << u""_qs
                             << u"0"_qs;
    // SOCIAL 2, teaching 1 (EDUCATEUR), then computing 5: SOCIAL pushed to second, the
    // teaching sector's 1 still counts in the total.
    QTest::newRow("pousse") << u"educateur handicap java sql php cobol linux"_qs
                            << u"INFORMATIQUE ET TELECOMMUNICATION"_qs << u"62,5"_qs << u"SOCIAL"_qs
                            << u"25"_qs;
    QTest::newRow("trois")
        << u"java sql php cobol linux banque credit taux educateur handicap psychologie"_qs
        << u"INFORMATIQUE ET TELECOMMUNICATION"_qs << u"45,4545454545455"_qs << u"SOCIAL"_qs
        << u"27,2727272727273"_qs;
    QTest::newRow("accents et tirets")
        << u"agro-alimentaire bâtiment"_qs << u""_qs << u"7"_qs << u""_qs << u"8"_qs;
  }
  void secteurs() {
    QFETCH(QString, mots);
    QFETCH(QString, secteur1);
    QFETCH(QString, pourcent1);
    QFETCH(QString, secteur2);
    QFETCH(QString, pourcent2);
    AssistImport::FicheCV fiche;
    fiche[u"Pourcent1"_qs] = u"7"_qs;
    fiche[u"Pourcent2"_qs] = u"8"_qs;
    // Padding without keywords so that the text is long enough; keywords at neither end.
    const QString texte =
        u"Curriculum vitae de la personne "_qs + mots +
        u" et encore quelques mots ordinaires pour atteindre la longueur voulue du texte"_qs;
    AssistImport::CalculSecteurs(texte, fiche);
    QCOMPARE(fiche.valeur(u"Secteur1"_qs), secteur1);
    QCOMPARE(fiche.valeur(u"Pourcent1"_qs), pourcent1);
    QCOMPARE(fiche.valeur(u"Secteur2"_qs), secteur2);
    QCOMPARE(fiche.valeur(u"Pourcent2"_qs), pourcent2);
    // The shares are stored with their decimals, as the analysis wrote them ("45,45").
    const QVariantMap v = AssistImport::Interne::ValeursColonnes(u"CV"_qs, fiche, false, {});
    QCOMPARE(v.value(u"Pourcent1"_qs).toDouble(),
             QString(pourcent1).replace(u',', u'.').toDouble());
    QCOMPARE(v.value(u"Pourcent2"_qs).toDouble(),
             QString(pourcent2).replace(u',', u'.').toDouble());
  }

  void viderFiche() {
    AssistImport::FicheCV fiche;
    for (const QString &c : AssistImport::FicheCV::Champs()) fiche[c] = u"x"_qs;
    fiche[u"Nom"_qs] = u"DUPONT"_qs;
    fiche[u"CP"_qs] = u"75001"_qs;
    AssistImport::ViderFicheCV(fiche);
    QCOMPARE(AssistImport::FicheCV::Champs().size(), 42);
    for (const QString &c : AssistImport::FicheCV::Champs())
      QVERIFY2(fiche.valeur(c).isEmpty(), qPrintable(c));
    QCOMPARE(fiche.valeur(u"Nom"_qs), u"DUPONT"_qs);
    QCOMPARE(fiche.valeur(u"CP"_qs), u"75001"_qs);
  }
};

QTEST_MAIN(TstAssistImport)
#include "tst_assistimport.moc"
