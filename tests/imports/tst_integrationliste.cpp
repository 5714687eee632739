// Runs of the list import on a base of each engine: a Windows text file with quotes and
// apostrophes, LF-only lines, known contacts and companies, narrow files, categories,
// finance lines, a stop in the middle, and workbooks of both formats with the update option.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "data/base.h"
#include "data/changements.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "imports/repriseliste.h"
#include "imports/repriselisteinterne.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/restreint.h"
#include "support/environnement.h"
#include "support/proxylent.h"

using namespace RepriseListe;

namespace {

qint64 compte(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toLongLong();
}

QString texte(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toString();
}

struct Messages {
  QStringList recus;
  Suivi suivi() {
    Suivi s;
    s.message = [this](const QString &m) { recus << m; };
    return s;
  }
};

}  // namespace

class TstIntegrationListe : public QObject {
  Q_OBJECT

 private slots:
  // Every test runs on a base of the engine of its row.
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_dossier = m_env->nouveauDossier(u"fichiers"_qs);
    principale().Utilisateur = u"Testeur"_qs;
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    // As the program prepares the journal of changes when it opens its base: on MariaDB the
    // import's grouped inserts then note their rows themselves.
    Changements::Reinitialiser();
    QCOMPARE(Changements::Preparer(m_base->connexion()), Changements::Mode::Declencheurs);
  }
  void cleanup() {
    Fiches::IndexerCV.Delier();
    m_base.reset();
    m_env.reset();
  }

  void fichierWindows_data() { Support::moteurs_data(); }
  void fichierWindows() {
    const QString chemin = m_dossier + u"/Clients windows.csv"_qs;
    QVERIFY(QFile::copy(Support::fixture(u"listimport/clients-windows.csv"_qs), chemin));
    EtatReprise e = analyser(chemin);
    QCOMPARE(
        e.ChampColonne.mid(0, 9),
        (QStringList{u"RAISONSOCIALE"_qs, u"NOM"_qs, u"PRENOM"_qs, u"EMAIL"_qs, u"TELEPHONE"_qs,
                     u"CP"_qs, u"VILLE"_qs, u"REMARQUES"_qs, u"DATE EVENEMENT"_qs}));
    Messages m;
    const ResultatRun r = Integrer(e, m.suivi());
    QCOMPARE(r.message,
             u"Traitement terminé.\r\n3 occurrences lues, 3 créations ou mises à jour"_qs);
    QVERIFY(e.Fic.isEmpty());
    QVERIFY(!e.IntegrerVisible);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 3);

    // A ";" between quotes stays in its value; a doubled quote is one quote.
    const QVariantMap dupont =
        Sql::ligne(u"SELECT * FROM Societes WHERE RaisonSociale = ?"_qs, {u"DUPONT FILS"_qs});
    QCOMPARE(dupont.value(u"Categorie"_qs).toString(), u"CLIENTS WINDOWS"_qs);
    QCOMPARE(dupont.value(u"Telephone"_qs).toString(), u"0033142685310"_qs);
    QCOMPARE(dupont.value(u"CP"_qs).toString(), u"75010"_qs);
    QCOMPARE(dupont.value(u"SiteWeb"_qs).toString(), u"www.dupont-fils.fr"_qs);
    QCOMPARE(Sql::lireDate(dupont.value(u"DateCreation"_qs)), Horloge::aujourdhui());
    const qint64 numDupont = dupont.value(u"Num"_qs).toLongLong();
    QCOMPARE(texte(u"SELECT Prenom FROM Contacts WHERE NumSoc = ? AND Nom = ?"_qs,
                   {numDupont, u"Dupont"_qs}),
             u"André"_qs);
    const QVariantMap evt = Sql::ligne(
        u"SELECT * FROM Evenements WHERE NumSoc = ? AND Utilisateur = 'Reprise'"_qs, {numDupont});
    QCOMPARE(evt.value(u"Detail"_qs).toString(), u"Client fidèle, \"très\" exigeant\r\n"_qs);
    QCOMPARE(Sql::lireDate(evt.value(u"DateEvenement"_qs)), QDate(2020, 3, 15));
    const QString creation =
        texte(u"SELECT Detail FROM Evenements WHERE NumSoc = ? AND Utilisateur = 'System'"_qs,
              {numDupont});
    QVERIFY(
        creation.startsWith(u"Création du contact par intégration CSV. (Testeur)\r\n"
                            u"Données brutes :\r\n\"Dupont; Fils\";Dupont;André;"_qs));

    // A quoted line break continues the record; a date with its time; a serial number.
    const qint64 numLac =
        compte(u"SELECT Num FROM Societes WHERE RaisonSociale = ?"_qs, {u"HOTEL DU LAC"_qs});
    const QVariantMap lac = Sql::ligne(
        u"SELECT * FROM Evenements WHERE NumSoc = ? AND Utilisateur = 'Reprise'"_qs, {numLac});
    QCOMPARE(lac.value(u"Detail"_qs).toString(), u"Note sur\r\ndeux lignes\r\n"_qs);
    QCOMPARE(Sql::lireDate(lac.value(u"DateEvenement"_qs)), QDate(2021, 6, 1));
    const qint64 numAtelier =
        compte(u"SELECT Num FROM Societes WHERE RaisonSociale = ?"_qs, {u"L ATELIER"_qs});
    QCOMPARE(Sql::lireDate(Sql::valeur(
                 u"SELECT DateEvenement FROM Evenements WHERE NumSoc = ? AND Utilisateur = "
                 u"'Reprise'"_qs,
                 {numAtelier})),
             QDate(2020, 6, 18));
    QCOMPARE(texte(u"SELECT Nom FROM Contacts WHERE NumSoc = ?"_qs, {numAtelier}), u"O'Brien"_qs);
  }

  // The end message counts every record read: 20 rows are 20 occurrences, for a text file
  // (header dropped, blank lines passed over) and for a workbook whose header is its third
  // row.
  void occurrencesLues_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("message");
    for (const auto &[nom, moteur] : {std::pair{"sqlite", Support::Moteur::SQLite},
                                      std::pair{"mariadb", Support::Moteur::MariaDB}}) {
      QTest::newRow(qPrintable(QString::fromLatin1(nom) + u" texte"_qs))
          << moteur << u"vingt.csv"_qs
          << u"Traitement terminé.\r\n20 occurrences lues, 20 créations ou mises à jour"_qs;
      QTest::newRow(qPrintable(QString::fromLatin1(nom) + u" classeur"_qs))
          << moteur << u"entete3.xlsx"_qs
          << u"Traitement terminé.\r\n1 occurrence lue, 1 création ou mise à jour"_qs;
    }
  }
  void occurrencesLues() {
    QFETCH(QString, fichier);
    QString chemin = m_dossier + u"/"_qs + fichier;
    if (fichier.endsWith(u".csv"_qs)) {
      QByteArray contenu = "Soci\xC3\xA9t\xC3\xA9;Nom;Pr\xC3\xA9nom;Email\r\n\r\n";
      for (int i = 1; i <= 20; ++i)
        contenu += u"Société Éole %1;Lefèvre%1;Zoé;z%1@eole%1.fr\r\n"_qs.arg(i).toUtf8();
      chemin = ecrire(fichier, contenu + "\r\n");
    } else {
      QVERIFY(QFile::copy(Support::fixture(u"listimport/"_qs + fichier), chemin));
    }
    EtatReprise e = analyser(chemin);
    QCOMPARE(e.EnteteCols, u"Oui"_qs);
    const ResultatRun r = Integrer(e, {});
    QTEST(r.message, "message");
  }

  // A civility column holds words or abbreviations ("Monsieur", "Madame", "M.", "MLLE"):
  // each contact keeps the program's civility ("M.", "Mme"...), whole, with no line in the
  // error log; a text file and a workbook alike.
  void civilites_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("fichier");
    for (const auto &[nom, moteur] : {std::pair{"sqlite", Support::Moteur::SQLite},
                                      std::pair{"mariadb", Support::Moteur::MariaDB}}) {
      QTest::newRow(qPrintable(QString::fromLatin1(nom) + u" texte"_qs))
          << moteur << u"civilites.csv"_qs;
      QTest::newRow(qPrintable(QString::fromLatin1(nom) + u" classeur"_qs))
          << moteur << u"civilites.xlsx"_qs;
    }
  }
  void civilites() {
    QFETCH(QString, fichier);
    QString chemin = m_dossier + u"/"_qs + fichier;
    if (fichier.endsWith(u".csv"_qs))
      chemin = ecrire(fichier,
                      "Soci\xC3\xA9t\xC3\xA9;Civilit\xC3\xA9;Nom;Email\r\n"
                      "Alpha;Monsieur;Martin;m@alpha.fr\r\n"
                      "Beta;Madame;Durand;d@beta.fr\r\n"
                      "Gamma;M.;Petit;p@gamma.fr\r\n"
                      "Delta;MLLE;Roux;r@delta.fr\r\n"
                      "Epsilon;Docteur;Blanc;b@epsilon.fr\r\n");
    else
      QVERIFY(QFile::copy(Support::fixture(u"listimport/"_qs + fichier), chemin));
    EtatReprise e = analyser(chemin);
    QCOMPARE(e.ChampColonne.value(1), u"TITRE"_qs);
    const ResultatRun r = Integrer(e, {});
    QVERIFY2(r.message.startsWith(u"Traitement terminé.\r\n5 occurrences lues"_qs),
             qPrintable(r.message));
    const QList<std::pair<QString, QString>> attendus = {{u"Martin"_qs, u"M."_qs},
                                                         {u"Durand"_qs, u"Mme"_qs},
                                                         {u"Petit"_qs, u"M."_qs},
                                                         {u"Roux"_qs, u"Mlle"_qs},
                                                         {u"Blanc"_qs, u"Dr"_qs}};
    for (const auto &[nom, titre] : attendus) {
      const QVariantMap c =
          Sql::ligne(u"SELECT Titre, Remarques FROM Contacts WHERE Nom = ?"_qs, {nom});
      QCOMPARE(c.value(u"Titre"_qs).toString(), titre);
      QCOMPARE(c.value(u"Remarques"_qs).toString(), titre + u';');
    }
    QFile journal(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    const QString lu =
        journal.open(QIODevice::ReadOnly) ? QString::fromUtf8(journal.readAll()) : QString();
    QVERIFY2(!lu.contains(u"Contacts.Titre"_qs), qPrintable(lu));
  }

  // Bad cells are told, and nothing read is lost in silence: a value longer than its column
  // is cut to it with a line in the error log; a quote never closed ends its record at its
  // line's end, with a line in the error log, and the next line is a record of its own.
  void cellulesDouteuses_data() { Support::moteurs_data(); }
  void cellulesDouteuses() {
    const QString ville = QString(60, QLatin1Char('V'));
    EtatReprise e = analyser(ecrire(u"douteuses.csv"_qs,
                                    "Soci\xC3\xA9t\xC3\xA9;Nom;Email;Ville;Remarques\r\n"
                                    "Alpha;Martin;m@alpha.fr;" +
                                        ville.toUtf8() +
                                        ";ok\r\n"
                                        "Beta;Durand;d@beta.fr;Lyon;\"jamais ferm\xC3\xA9"
                                        "e\r\n"
                                        "Gamma;Petit;p@gamma.fr;Nantes;fin\r\n"));
    Messages m;
    const ResultatRun r = Integrer(e, m.suivi());
    QCOMPARE(m.recus, QStringList());
    QCOMPARE(r.message,
             u"Traitement terminé.\r\n3 occurrences lues, 3 créations ou mises à jour"_qs);
    QCOMPARE(texte(u"SELECT Ville FROM Societes WHERE RaisonSociale = 'ALPHA'"_qs), ville.left(40));
    QFile journal(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    QVERIFY(journal.open(QIODevice::ReadOnly));
    const QString lu = QString::fromUtf8(journal.readAll());
    QVERIFY(lu.contains(u"Valeur de 60 caractères coupée à 40 pour Societes.Ville"_qs));
    // The open quote's record ends at its line's end, logged; Gamma is a company of its own.
    QVERIFY2(lu.contains(u"Ligne 3 : guillemet isolé, l'occurrence s'arrête à la fin de la ligne : "
                         u"Beta;Durand;d@beta.fr;Lyon;\"jamais fermée"_qs),
             qPrintable(lu));
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE RaisonSociale = 'GAMMA'"_qs), 1);
    const QString detail =
        texte(u"SELECT Detail FROM Evenements WHERE Detail LIKE ?"_qs, {u"%Beta;Durand%"_qs});
    QVERIFY2(detail.contains(u"\"jamais fermée"_qs) && !detail.contains(u"Gamma"_qs),
             qPrintable(detail));
  }

  // Lines that end with LF alone are records of their own.
  void finsDeLigneLF_data() { Support::moteurs_data(); }
  void finsDeLigneLF() {
    EtatReprise e = analyser(ecrire(u"lf.csv"_qs,
                                    "Soci\xC3\xA9t\xC3\xA9;Nom;Email\n"
                                    "Alpha;Martin;m@alpha.fr\n"
                                    "Beta;Durand;d@beta.fr\n"));
    const ResultatRun r = Integrer(e, {});
    QCOMPARE(r.integres, 2);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE RaisonSociale IN ('ALPHA', 'BETA')"_qs),
             2);
  }

  // A company name keeps every letter: folded where it has a plain form, kept where not,
  // "ß" written as upper case writes it.
  void lettresSansFormeSimple_data() { Support::moteurs_data(); }
  void lettresSansFormeSimple() {
    EtatReprise e =
        analyser(ecrire(u"lettres.csv"_qs,
                        "Soci\xC3\xA9t\xC3\xA9;Nom;Email\r\n"
                        "Stra\xC3\x9F"
                        "e Import;M\xC3\xBCller;m@strasse.de\r\n"
                        "S\xC3\xB8ren & \xC3\x85se;Berg;b@soren.dk\r\n"
                        "\xC3\x89lectricit\xC3\xA9 G\xC3\xA9n\xC3\xA9rale;Roux;r@eg.fr\r\n"));
    const ResultatRun r = Integrer(e, {});
    QCOMPARE(r.integres, 3);
    QStringList noms;
    for (const QVariantMap &l : Sql::lignes(u"SELECT RaisonSociale FROM Societes ORDER BY Num"_qs))
      noms << l.value(u"RaisonSociale"_qs).toString();
    QCOMPARE(noms,
             (QStringList{u"STRASSE IMPORT"_qs, u"SØREN ASE"_qs, u"ELECTRICITE GENERALE"_qs}));
  }

  // A known e-mail files the record's event on its company, where its person stays, and the
  // company the record names ("Autre") is made all the same, without him; a known company name
  // takes the new contacts.
  void fichesConnues_data() { Support::moteurs_data(); }
  void fichesConnues() {
    const qint64 connue = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"CONNUE"_qs}});
    Sql::inserer(
        u"Contacts"_qs,
        {{u"NumSoc"_qs, connue}, {u"Nom"_qs, u"Zed"_qs}, {u"Email"_qs, u"z@connue.fr"_qs}});
    EtatReprise e = analyser(ecrire(u"connues.csv"_qs,
                                    "Soci\xC3\xA9t\xC3\xA9;Nom;Email;Remarques;Date\r\n"
                                    "Autre;Zed;z@connue.fr;Vu au salon;02/03/2026\r\n"
                                    "Alpha;Martin;m@alpha.fr;;\r\n"
                                    "Alpha;Petit;p@alpha.fr;;\r\n"
                                    "Alpha;Martin;m@alpha.fr;;\r\n"));
    const ResultatRun r = Integrer(e, {});
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 3);
    const qint64 autre =
        compte(u"SELECT Num FROM Societes WHERE RaisonSociale = ?"_qs, {u"AUTRE"_qs});
    QVERIFY(autre > 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {autre}), 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements WHERE NumSoc = ? AND Utilisateur = "
                    u"'Reprise' AND Detail = ?"_qs,
                    {connue, u"Vu au salon\r\n"_qs}),
             1);
    const qint64 alpha =
        compte(u"SELECT Num FROM Societes WHERE RaisonSociale = ?"_qs, {u"ALPHA"_qs});
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {alpha}), 2);
    QCOMPARE(r.integres, 3);
  }

  void categorie_data() { Support::moteurs_data(); }
  void categorie() {
    EtatReprise e = analyser(ecrire(u"cat.csv"_qs,
                                    "Soci\xC3\xA9t\xC3\xA9;Email;CA\r\n"
                                    "Alpha;contact@alpha.fr;1 500 000\r\n"));
    QCOMPARE(e.EnteteCols, u"Oui"_qs);
    e.Categorie.clear();
    ResultatRun r = Integrer(e, {});
    QVERIFY(!r.lance);
    QCOMPARE(r.message, Interne::MessageCategorie());
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 0);

    e.Categorie = u"2019"_qs;
    r = Integrer(e, {});
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 1);
    const QVariantMap s = Sql::ligne(u"SELECT * FROM Societes"_qs);
    QCOMPARE(s.value(u"Categorie"_qs).toString(), u"N2019"_qs);
    QCOMPARE(s.value(u"CA"_qs).toDouble(), 1500.0);
  }

  // The cells of numbers are read by the one reader of typed numbers: the turnover in
  // thousands of euros with its decimals, a numeric column with blanks or a "€" read whole;
  // a cell that holds no number is left out and said in the error log.
  void nombresLus_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("ca");
    QTest::addColumn<QString>("free5");
    QTest::addColumn<QVariant>("caStocke");
    QTest::addColumn<QVariant>("free5Stocke");
    Support::lignesMoteurs("euros à la française", u"12 500,75 €"_qs, u"1 234,5"_qs,
                           QVariant(12.50075), QVariant(1234.5));
    Support::lignesMoteurs("insécables", u"12\u00A0500,75\u00A0€"_qs, u"1\u00A0234 €"_qs,
                           QVariant(12.50075), QVariant(1234.0));
    Support::lignesMoteurs("K€", u"45,5 K€"_qs, u"12.5"_qs, QVariant(45.5), QVariant(12.5));
    Support::lignesMoteurs("illisible", u"beaucoup"_qs, u"n/c"_qs, QVariant(), QVariant());
  }
  void nombresLus() {
    QFETCH(QString, ca);
    QFETCH(QString, free5);
    QFETCH(QVariant, caStocke);
    QFETCH(QVariant, free5Stocke);
    const QString contenu = u"Société;CA;Free5\r\nAlpha;"_qs + ca + u";"_qs + free5 + u"\r\n"_qs;
    EtatReprise e = analyser(ecrire(u"nombres.csv"_qs, contenu.toUtf8()));
    e.EnteteCols = u"Oui"_qs;  // as the user says it: one row of data under the heading
    const ResultatRun r = Integrer(e, {});
    QCOMPARE(r.integres, 1);
    const QVariantMap s =
        Sql::ligne(u"SELECT CA, Free5 FROM Societes WHERE RaisonSociale = ?"_qs, {u"ALPHA"_qs});
    const auto lu = [](const QVariant &v) { return v.isNull() ? 0.0 : v.toDouble(); };
    QCOMPARE(lu(s.value(u"CA"_qs)), lu(caStocke));
    QCOMPARE(lu(s.value(u"Free5"_qs)), lu(free5Stocke));
    if (caStocke.isNull()) {
      QFile journal(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
      QVERIFY(journal.open(QIODevice::ReadOnly));
      const QString t = QString::fromUtf8(journal.readAll());
      QVERIFY2(t.contains(u"La valeur « beaucoup » de la colonne « CA » n'est pas un nombre"_qs),
               qPrintable(t.right(400)));
    }
  }

  // One block whose turnover cells are given, empty or unreadable, row after row: the
  // companies are numbered in the order of the file, as a row-by-row import numbers them, and
  // each company's creation event comes before its history event, company after company.
  void ordreDuFichier_data() { Support::moteurs_data(); }
  void ordreDuFichier() {
    const QStringList noms{u"ALPHA"_qs,   u"BETA"_qs, u"GAMMA"_qs, u"DELTA"_qs,
                           u"EPSILON"_qs, u"ZETA"_qs, u"ETA"_qs};
    const QStringList montants{u"12 500"_qs, u""_qs,      u"beaucoup"_qs, u"3,5 K€"_qs,
                               u""_qs,       u"7 000"_qs, u"n/c"_qs};
    QString contenu = u"Société;CA;Remarques;Date\r\n"_qs;
    for (qsizetype i = 0; i < noms.size(); ++i)
      contenu += noms.at(i) + u';' + montants.at(i) + u";Vu au salon;0"_qs +
                 QString::number(i + 1) + u"/03/2025\r\n"_qs;
    EtatReprise e = analyser(ecrire(u"ordre.csv"_qs, contenu.toUtf8()));
    e.EnteteCols = u"Oui"_qs;
    const ResultatRun r = Integrer(e, {});
    QCOMPARE(r.lus, int(noms.size()));
    QStringList lues;
    QList<qint64> societes;
    for (const QVariantMap &l :
         Sql::lignes(u"SELECT Num, RaisonSociale, CA FROM Societes ORDER BY Num"_qs)) {
      lues << l.value(u"RaisonSociale"_qs).toString();
      societes << l.value(u"Num"_qs).toLongLong();
      const qsizetype i = noms.indexOf(lues.last());
      QVERIFY(i >= 0);
      // Each company kept its own amount (an empty or unreadable one stays empty).
      QCOMPARE(l.value(u"CA"_qs).isNull(), i == 1 || i == 2 || i == 4 || i == 6);
    }
    QCOMPARE(lues, noms);
    QStringList evenements;
    for (const QVariantMap &l :
         Sql::lignes(u"SELECT NumSoc, Detail FROM Evenements ORDER BY Num"_qs))
      evenements << QString::number(societes.indexOf(l.value(u"NumSoc"_qs).toLongLong())) +
                        (l.value(u"Detail"_qs).toString().startsWith(u"Création"_qs)
                             ? u" création"_qs
                             : u" historique"_qs);
    QStringList attendus;
    for (qsizetype i = 0; i < noms.size(); ++i)
      attendus << QString::number(i) + u" création"_qs << QString::number(i) + u" historique"_qs;
    QCOMPARE(evenements, attendus);
  }

  // A list of foreign prospects (listimport/prospects-etrangers: Geneva, Berlin, London,
  // Algiers, Munich), as a text file and as a workbook, with a German company's card the one
  // shown: each number takes its own row's country (its country as a French user writes it,
  // "Royaume-Uni", "Algérie", or its postcode's, "CH1204", "D-80331"), a German mobile with its
  // trunk zero stays German; each postcode is kept as written, "SW1A 2AA" whole; an empty
  // turnover stays empty.
  void paysCodesPostauxMontants_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("fichier");
    for (const char *f : {"prospects-etrangers.csv", "prospects-etrangers.xlsx"})
      Support::lignesMoteurs(f, QString::fromLatin1(f));
  }
  void paysCodesPostauxMontants() {
    QFETCH(QString, fichier);
    ModTelephone::DefinirSourcePaysSociete([] { return u"Allemagne"_qs; });
    const QString chemin = m_dossier + u"/"_qs + fichier;
    QVERIFY(QFile::copy(Support::fixture(u"listimport/"_qs + fichier), chemin));
    EtatReprise e = analyser(chemin);
    const ResultatRun r = Integrer(e, {});
    ModTelephone::DefinirSourcePaysSociete(nullptr);
    // Every postcode in use is held whole ("SW1A 2AA" was left out when the column held 7).
    QCOMPARE(r.message,
             u"Traitement terminé.\r\n5 occurrences lues, 5 créations ou mises à jour"_qs);
    const auto societe = [](const QString &nom) {
      return Sql::ligne(u"SELECT * FROM Societes WHERE RaisonSociale = ?"_qs, {nom});
    };
    const auto mobile = [](const QVariant &numSoc) {
      return texte(u"SELECT Mobile FROM Contacts WHERE NumSoc = ?"_qs, {numSoc});
    };
    const struct {
      const char *nom, *cp, *telephone, *mobile;
      QVariant ca;
    } attendues[] = {
        {"LEMAN SA", "CH1204", "0041221234567", "0041791234567", QVariant()},
        {"SPREE GMBH", "10115", "0049301234567", "004915112345678", QVariant(1.2)},
        {"LONDRES LTD", "SW1A 2AA", "00442079460958", "", QVariant()},
        {"ALGER NEGOCE", "16000", "0021321123456", "", QVariant()},
        {"MUNCHNER WERKE", "D-80331", "0049891234567", "", QVariant()},
    };
    for (const auto &a : attendues) {
      const QVariantMap s = societe(QString::fromUtf8(a.nom));
      QVERIFY2(!s.isEmpty(), a.nom);
      QCOMPARE(s.value(u"CP"_qs).toString(), QString::fromLatin1(a.cp));
      QCOMPARE(s.value(u"Telephone"_qs).toString(), QString::fromLatin1(a.telephone));
      QCOMPARE(mobile(s.value(u"Num"_qs)), QString::fromLatin1(a.mobile));
      QCOMPARE(s.value(u"CA"_qs).isNull(), a.ca.isNull());
      if (!a.ca.isNull()) QCOMPARE(s.value(u"CA"_qs).toDouble(), a.ca.toDouble());
    }
    // The company filter's "C.A. de 0" finds none of the unknown turnovers.
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE CA = 0"_qs), 0);
  }

  // Files of three columns or fewer update the second column's field, only when the schema
  // has a column of that name.
  void fichiersEtroits_data() { Support::moteurs_data(); }
  void fichiersEtroits() {
    Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"ALPHA"_qs}, {u"Ville"_qs, u""_qs}});
    EtatReprise e = analyser(ecrire(u"villes.csv"_qs, "Raison sociale;Ville\r\nAlpha;Paris\r\n"));
    QCOMPARE(e.ChampColonne.at(1), u"VILLE"_qs);
    Integrer(e, {});
    QCOMPARE(texte(u"SELECT Ville FROM Societes WHERE RaisonSociale = 'ALPHA'"_qs), u"Paris"_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 1);

    e = analyser(ecrire(u"faux.csv"_qs, "Raison sociale;Ville\r\nAlpha;Lyon\r\n"));
    e.ChampColonne[1] = u"Ville = 'Nice', CP"_qs;
    Integrer(e, {});
    QCOMPARE(texte(u"SELECT Ville FROM Societes WHERE RaisonSociale = 'ALPHA'"_qs), u"Paris"_qs);

    const qint64 soc = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"CANDIDAT"_qs}});
    Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, soc}, {u"Email"_qs, u"c@cand.fr"_qs}});
    Sql::inserer(u"CV"_qs, {{u"NumSoc"_qs, soc}, {u"Nom"_qs, u"Cand"_qs}});
    e = analyser(ecrire(u"pretentions.csv"_qs, "Email;Pretentions\r\nc@cand.fr;45000\r\n"));
    QCOMPARE(e.ChampColonne.at(1), u"PRETENTIONS"_qs);
    Integrer(e, {});
    QCOMPARE(compte(u"SELECT Pretentions FROM CV WHERE NumSoc = ?"_qs, {soc}), 45000);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 2);
  }

  // A narrow file's row rewrites the company it names and gives its contact to: another
  // company of the same name (in another town) keeps its main contact.
  void fichierEtroitHomonymes_data() { Support::moteurs_data(); }
  void fichierEtroitHomonymes() {
    const qint64 amiens = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"GROUPE ROUX"_qs},
                                                        {u"CP"_qs, u"80000"_qs},
                                                        {u"NomContact"_qs, u"Marc ROUX"_qs}});
    const qint64 clichy =
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"GROUPE ROUX"_qs},
                                      {u"CP"_qs, u"92100"_qs},
                                      {u"NomContact"_qs, u"Philippe LEFEBVRE"_qs}});
    EtatReprise e = analyser(ecrire(u"etroit.csv"_qs,
                                    "Soci\xC3\xA9t\xC3\xA9;Contact;E-mail\r\n"
                                    "Groupe Roux;NOUVEAU Pierre;p.nouveau@roux.fr\r\n"));
    QCOMPARE(e.ChampColonne.at(1), u"NOMCONTACT"_qs);
    e.MajI = true;
    const ResultatRun r = Integrer(e, {});
    QVERIFY2(r.message.startsWith(u"Traitement terminé."_qs), qPrintable(r.message));
    const qint64 recoit =
        compte(u"SELECT NumSoc FROM Contacts WHERE Email = 'p.nouveau@roux.fr'"_qs);
    QVERIFY(recoit == amiens || recoit == clichy);
    QCOMPARE(texte(u"SELECT NomContact FROM Societes WHERE Num = ?"_qs, {recoit}),
             u"NOUVEAU Pierre"_qs);
    QCOMPARE(texte(u"SELECT NomContact FROM Societes WHERE Num = ?"_qs,
                   {recoit == amiens ? clichy : amiens}),
             recoit == amiens ? u"Philippe LEFEBVRE"_qs : u"Marc ROUX"_qs);
  }

  // A narrow file finds the known company it names as the wide one does: by the name as the
  // file writes it, an apostrophe, a "&" or an "@" kept, in its capitals or others, and by the
  // form an earlier import stored ("TRANSPORTS D ARC" for "Transports d'Arc"); the name as
  // written first, so the copy an earlier import made ("L ATELIER SAVOIE") is left. The known
  // companies take the row's town, none is made. The apostrophe is one letter whichever sign
  // the file or the base writes: "L’Atelier Savoie" finds "L'Atelier Savoie", and a base's
  // "Les Jardins de l’Ouest" is found by "Les Jardins de l'Ouest" (`signe`: the sign the file
  // writes for the base's ' and ’ alike; none: as the base writes them).
  void fichierEtroitNomsPonctues_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("capitales");
    QTest::addColumn<QString>("signe");
    Support::lignesMoteurs("telle quelle", false, QString());
    Support::lignesMoteurs("autre casse", true, QString());
    Support::lignesMoteurs("apostrophe typographique", false, u"\u2019"_qs);
    Support::lignesMoteurs("apostrophe droite", true, u"'"_qs);
    Support::lignesMoteurs("apostrophe de lettre", false, u"\u02BC"_qs);
  }
  void fichierEtroitNomsPonctues() {
    QFETCH(bool, capitales);
    QFETCH(QString, signe);
    QList<std::pair<QString, QString>> nomsEcrits{
        {u"L'Atelier Savoie"_qs, u"L'Atelier Savoie"_qs},
        {u"Garcia & Fils"_qs, u"Garcia & Fils"_qs},
        {u"@telier Web l'Ouest"_qs, u"@telier Web l'Ouest"_qs},
        {u"TRANSPORTS D ARC"_qs, u"Transports d'Arc"_qs}};
    if (!signe.isEmpty()) {
      nomsEcrits << std::pair{u"Les Jardins de l\u2019Ouest"_qs, u"Les Jardins de l\u2019Ouest"_qs};
      for (auto &[nom, ecrit] : nomsEcrits) ecrit.replace(u'\'', signe).replace(u'\u2019', signe);
    }
    QList<qint64> connues;
    QByteArray contenu = "Raison sociale;Ville\r\n";
    for (const auto &[nom, ecrit] : nomsEcrits) {
      connues << Sql::inserer(u"Societes"_qs,
                              {{u"RaisonSociale"_qs, nom}, {u"Ville"_qs, u"Annecy"_qs}});
      contenu += (capitales ? ecrit.toUpper() : ecrit).toUtf8() + ";Lyon\r\n";
    }
    const qint64 copie =
        Sql::inserer(u"Societes"_qs,
                     {{u"RaisonSociale"_qs, u"L ATELIER SAVOIE"_qs}, {u"Ville"_qs, u"Annecy"_qs}});
    EtatReprise e = analyser(ecrire(u"etroit.csv"_qs, contenu));
    QCOMPARE(e.ChampColonne.at(1), u"VILLE"_qs);
    const ResultatRun r = Integrer(e, {});
    QVERIFY2(r.message.startsWith(u"Traitement terminé."_qs), qPrintable(r.message));
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), connues.size() + 1);
    for (qsizetype i = 0; i < connues.size(); ++i) {
      QCOMPARE(texte(u"SELECT RaisonSociale FROM Societes WHERE Num = ?"_qs, {connues.at(i)}),
               nomsEcrits.at(i).first);
      QCOMPARE(texte(u"SELECT Ville FROM Societes WHERE Num = ?"_qs, {connues.at(i)}), u"Lyon"_qs);
    }
    QCOMPARE(texte(u"SELECT Ville FROM Societes WHERE Num = ?"_qs, {copie}), u"Annecy"_qs);
  }

  // A narrow file's "Contact" gives its company its main contact's name only from a contact
  // the row writes there (made there, or found there with no other contact's address): not
  // from a person who stays in another company, whether the company is made or known, nor from
  // a known contact given a colleague's address.
  void fichierEtroitNomContact_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QByteArray>("ligne");
    QTest::addColumn<QString>("raison");
    QTest::addColumn<QString>("nomContact");
    Support::lignesMoteurs("nouvelle, personne d'une autre société",
                           QByteArray("Nouvelle Etroite;THOMAS Laurent;laurent.thomas@kappa.fr"),
                           u"NOUVELLE ETROITE"_qs, QString());
    Support::lignesMoteurs(
        "connue, personne d'une autre société",
        QByteArray("Carrosserie Marchand;THOMAS Laurent;laurent.thomas@kappa.fr"),
        u"CARROSSERIE MARCHAND"_qs, u"Amandine JOLY"_qs);
    Support::lignesMoteurs(
        "connue, adresse d'un collègue",
        QByteArray("Carrosserie Marchand;MARTIN Camille;amandine.joly@carrosserie.fr"),
        u"CARROSSERIE MARCHAND"_qs, u"Amandine JOLY"_qs);
    Support::lignesMoteurs("connue, contact créé",
                           QByteArray("Carrosserie Marchand;PETIT Marc;marc.petit@carrosserie.fr"),
                           u"CARROSSERIE MARCHAND"_qs, u"PETIT Marc"_qs);
    Support::lignesMoteurs("nouvelle, contact créé sans l'adresse d'un autre",
                           QByteArray("Etroite Deux;LEGRAND Yves;laurent.thomas@kappa.fr"),
                           u"ETROITE DEUX"_qs, u"LEGRAND Yves"_qs);
  }
  void fichierEtroitNomContact() {
    QFETCH(QByteArray, ligne);
    QFETCH(QString, raison);
    const qint64 kappa =
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"KAPPA AUTOMATISMES"_qs},
                                      {u"NomContact"_qs, u"Laurent THOMAS"_qs}});
    Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, kappa},
                                  {u"Nom"_qs, u"THOMAS"_qs},
                                  {u"Prenom"_qs, u"Laurent"_qs},
                                  {u"Email"_qs, u"laurent.thomas@kappa.fr"_qs}});
    const qint64 carrosserie =
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"CARROSSERIE MARCHAND"_qs},
                                      {u"NomContact"_qs, u"Amandine JOLY"_qs}});
    Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, carrosserie},
                                  {u"Nom"_qs, u"JOLY"_qs},
                                  {u"Prenom"_qs, u"Amandine"_qs},
                                  {u"Email"_qs, u"amandine.joly@carrosserie.fr"_qs}});
    Sql::inserer(
        u"Contacts"_qs,
        {{u"NumSoc"_qs, carrosserie}, {u"Nom"_qs, u"MARTIN"_qs}, {u"Prenom"_qs, u"Camille"_qs}});
    EtatReprise e = analyser(
        ecrire(u"etroit.csv"_qs, "Soci\xC3\xA9t\xC3\xA9;Contact;E-mail\r\n" + ligne + "\r\n"));
    QCOMPARE(e.ChampColonne.at(1), u"NOMCONTACT"_qs);
    e.MajI = true;
    const ResultatRun r = Integrer(e, {});
    QVERIFY2(r.message.startsWith(u"Traitement terminé.\r\n1 occurrence lue"_qs),
             qPrintable(r.message));
    const QList<QVariantMap> societes =
        Sql::lignes(u"SELECT NomContact FROM Societes WHERE RaisonSociale = ?"_qs, {raison});
    QCOMPARE(societes.size(), 1);
    QTEST(societes.first().value(u"NomContact"_qs).toString(), "nomContact");
    // THOMAS stays Kappa's main contact and its one contact of his name.
    QCOMPARE(texte(u"SELECT NomContact FROM Societes WHERE Num = ?"_qs, {kappa}),
             u"Laurent THOMAS"_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE Nom LIKE 'THOMAS%'"_qs), 1);
  }

  // A finance file: the date read as a date, the amount with its comma, no second line for
  // the same amount, date and article.
  void finance_data() { Support::moteurs_data(); }
  void finance() {
    const QString chemin = ecrire(u"ventes.csv"_qs,
                                  "Client;Article;Total TTC;Date facture\r\n"
                                  "Alpha;Conseil;1 234,50;15/03/2020\r\n");
    for (int passage = 0; passage < 2; ++passage) {
      EtatReprise e = analyser(chemin);
      QVERIFY(e.ModeFinance);
      ChoisirChamp(e, 0, u"RAISONSOCIALE"_qs);
      ChoisirChamp(e, 1, u"Article"_qs);
      ChoisirChamp(e, 2, u"TotalTTC"_qs);
      ChoisirChamp(e, 3, u"DateFinance"_qs);
      Integrer(e, {});
    }
    const QList<QVariantMap> lignes = Sql::lignes(u"SELECT * FROM Finance"_qs);
    QCOMPARE(lignes.size(), 1);
    QCOMPARE(lignes.first().value(u"TotalTTC"_qs).toDouble(), 1234.5);
    QCOMPARE(lignes.first().value(u"Article1"_qs).toString(), u"Conseil"_qs);
    QCOMPARE(lignes.first().value(u"TypeDocument"_qs).toString(), u"Divers"_qs);
    QCOMPARE(Sql::lireDate(lignes.first().value(u"DateCreation"_qs)), QDate(2020, 3, 15));
    QCOMPARE(lignes.first().value(u"NumSoc"_qs).toLongLong(),
             compte(u"SELECT Num FROM Societes WHERE RaisonSociale = 'ALPHA'"_qs));
  }

  // A finance file writes finance documents: without right 2 the run is refused with the one
  // text before any company is written; with it, the line is there.
  void financeSansDroit2_data() { Support::moteurs_data(); }
  void financeSansDroit2() {
    const QString chemin = ecrire(u"ventes.csv"_qs,
                                  "Client;Article;Total TTC;Date facture\r\n"
                                  "Alpha;Conseil;1 234,50;15/03/2020\r\n");
    const qint64 societes = compte(u"SELECT COUNT(*) FROM Societes"_qs);
    for (const bool droit2 : {false, true}) {
      principale().Droits = droit2 ? u"1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0;0;0;"_qs
                                   : u"1;1;0;1;1;1;1;1;1;1;1;1;1;1;1;0;0;0;"_qs;
      EtatReprise e = analyser(chemin);
      QVERIFY(e.ModeFinance);
      ChoisirChamp(e, 0, u"RAISONSOCIALE"_qs);
      ChoisirChamp(e, 1, u"Article"_qs);
      ChoisirChamp(e, 2, u"TotalTTC"_qs);
      ChoisirChamp(e, 3, u"DateFinance"_qs);
      const ResultatRun r = Integrer(e, {});
      QCOMPARE(r.lance, droit2);
      QCOMPARE(r.message == Fonctionnel::TexteSansDroits(), !droit2);
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs) > societes, droit2);
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE RaisonSociale = 'ALPHA'"_qs),
               droit2 ? 1 : 0);
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Finance"_qs), droit2 ? 1 : 0);
    }
  }

  // A value longer than its column, in a narrow file's update or in a finance line, is cut to
  // it with a line in the error log, as a new row's is.
  void valeurLongueSignalee_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("requete");
    QTest::addColumn<QString>("ligne");  // the line the log must hold
    QTest::addColumn<int>("largeur");
    const QByteArray ville(60, 'V'), type(300, 'T');
    Support::lignesMoteurs("fichier étroit", "Raison sociale;Ville\r\nAlpha;" + ville + "\r\n",
                           u"SELECT Ville FROM Societes WHERE RaisonSociale = 'ALPHA'"_qs,
                           u"Valeur de 60 caractères coupée à 40 pour Societes.Ville"_qs, 40);
    Support::lignesMoteurs("finance",
                           "Client;Article;Type;Total TTC;Date facture\r\nAlpha;Conseil;" + type +
                               ";1 234,50;15/03/2020\r\n",
                           u"SELECT TypeDocument FROM Finance"_qs,
                           u"Valeur de 300 caractères coupée à 255 pour Finance.TypeDocument"_qs,
                           255);
  }
  void valeurLongueSignalee() {
    QFETCH(QByteArray, contenu);
    QFETCH(QString, requete);
    QFETCH(QString, ligne);
    QFETCH(int, largeur);
    Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"ALPHA"_qs}});
    EtatReprise e = analyser(ecrire(u"long.csv"_qs, contenu));
    if (e.ModeFinance) {
      ChoisirChamp(e, 0, u"RAISONSOCIALE"_qs);
      ChoisirChamp(e, 1, u"Article"_qs);
      ChoisirChamp(e, 2, u"TypeDocument"_qs);
      ChoisirChamp(e, 3, u"TotalTTC"_qs);
      ChoisirChamp(e, 4, u"DateFinance"_qs);
    }
    Integrer(e, {});
    QCOMPARE(texte(requete).size(), largeur);
    QFile journal(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    QVERIFY(journal.open(QIODevice::ReadOnly));
    const QString lu = QString::fromUtf8(journal.readAll());
    QVERIFY2(lu.contains(ligne), qPrintable(lu));
  }

  // A stop between rows keeps what was written, committed; the next run stops at once.
  void interruption_data() { Support::moteurs_data(); }
  void interruption() {
    QByteArray contenu = "Soci\xC3\xA9t\xC3\xA9;Nom;Email\r\n";
    for (int i = 1; i <= 20; ++i)
      contenu += QStringLiteral("Societe %1;Nom%1;n%1@societe%1.fr\r\n").arg(i).toUtf8();
    EtatReprise e = analyser(ecrire(u"long.csv"_qs, contenu));
    Suivi suivi;
    suivi.avancer = [](EtatReprise &etat) {
      if (etat.Label1 == QLatin1String("6")) etat.Interruption = true;
    };
    ResultatRun r = Integrer(e, suivi);
    QVERIFY(r.interrompu);
    QCOMPARE(r.message,
             u"Traitement interrompu.\r\nLes 5 premières occurrences ont été intégrées "
             u"(5 créations ou mises à jour)."_qs);
    // The counter shows the rows saved, not the row read when the stop came.
    QCOMPARE(e.Label1, u"5"_qs);
    QVERIFY(!e.Fic.isEmpty());
    // Another connection sees the rows: they were committed before the stop was handled.
    {
      QSqlDatabase autre = QSqlDatabase::cloneDatabase(m_base->connexion(), u"autre"_qs);
      QVERIFY(autre.open());
      QSqlQuery q(u"SELECT COUNT(*) FROM Societes"_qs, autre);
      QVERIFY(q.next());
      QCOMPARE(q.value(0).toInt(), 5);
    }
    QSqlDatabase::removeDatabase(u"autre"_qs);
    r = Integrer(e, suivi);
    QCOMPARE(r.message, u"Traitement interrompu.\r\nAucune occurrence n'a été intégrée."_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 5);
  }

  // A stop keeps the end sentence about a line giving the address of another company's
  // contact: the lines written before it are named as after a full run.
  void interruptionAdresseAilleurs_data() { Support::moteurs_data(); }
  void interruptionAdresseAilleurs() {
    const qint64 kappa = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"KAPPA"_qs}});
    Sql::inserer(
        u"Contacts"_qs,
        {{u"NumSoc"_qs, kappa}, {u"Nom"_qs, u"THOMAS"_qs}, {u"Email"_qs, u"l.thomas@kappa.fr"_qs}});
    EtatReprise e = analyser(ecrire(u"arret.csv"_qs,
                                    "Soci\xC3\xA9t\xC3\xA9;Nom;Email\r\n"
                                    "Nord;LEFEBVRE;l.thomas@kappa.fr\r\n"
                                    "Sud;PETIT;p@sud.fr\r\n"
                                    "Est;LEGRAND;l@est.fr\r\n"));
    Suivi suivi;
    suivi.avancer = [](EtatReprise &etat) {
      if (etat.Label1 == QLatin1String("3")) etat.Interruption = true;
    };
    const ResultatRun r = Integrer(e, suivi);
    QVERIFY(r.interrompu);
    // The row is named in the file of the rows left, which the message names.
    QVERIFY(QFile::exists(r.fichierLaissees));
    QCOMPARE(r.message,
             u"Traitement interrompu.\r\nLes 2 premières occurrences ont été intégrées "
             u"(2 créations ou mises à jour)."_qs +
                 Interne::MessageLignesLaissees(r.fichierLaissees) +
                 u"\r\nLa ligne 2 donne l'adresse e-mail "
                 u"d'un contact d'une autre société : ce contact est resté dans sa "
                 u"société, son adresse n'a pas été reprise."_qs);
    QCOMPARE(compte(u"SELECT NumSoc FROM Contacts WHERE Nom = 'LEFEBVRE'"_qs),
             compte(u"SELECT Num FROM Societes WHERE RaisonSociale = 'NORD'"_qs));
  }

  // From the CV import assistant: each person a company "Particulier ...", a contact and a
  // candidate; a date column given as a serial number.
  void candidats_data() { Support::moteurs_data(); }
  void candidats() {
    EtatReprise e = analyser(ecrire(u"candidats.csv"_qs,
                                    "Nom;Pr\xC3\xA9nom;Email;Fonction;DateNaissance\r\n"
                                    "durand;sophie;s.durand@mail.fr;Comptable;45000\r\n"));
    e.ModeCandidats = true;
    e.AssistantCVVisible = true;
    // Written by the candidate writer, the new candidate's text reaches the word index.
    QStringList indexes;
    Fiches::IndexerCV.Lier([&indexes](qint64 num, const QString &contenu, const QString &ancien) {
      indexes << QStringLiteral("%1|%2|%3").arg(num).arg(contenu, ancien);
    });
    Integrer(e, {});
    const QVariantMap s = Sql::ligne(u"SELECT * FROM Societes"_qs);
    QCOMPARE(s.value(u"RaisonSociale"_qs).toString(), u"Particulier SOPHIE DURAND"_qs);
    QCOMPARE(s.value(u"Categorie"_qs).toString(), u"CANDIDATS"_qs);
    const QVariantMap cv = Sql::ligne(u"SELECT * FROM CV"_qs);
    QCOMPARE(cv.value(u"Nom"_qs).toString(), u"Durand"_qs);
    QCOMPARE(cv.value(u"Prenom"_qs).toString(), u"Sophie"_qs);
    QCOMPARE(cv.value(u"StatutCV"_qs).toString(), u"Candidats sans CV"_qs);
    QCOMPARE(cv.value(u"ContenuCV"_qs).toString(),
             u"Comptable||||||||CV créé par intégration d'un fichier Excel"_qs);
    QCOMPARE(Sql::lireDate(cv.value(u"DateNaissance"_qs)), QDate(2023, 3, 15));
    QCOMPARE(cv.value(u"NumSoc"_qs).toLongLong(), s.value(u"Num"_qs).toLongLong());
    QCOMPARE(cv.value(u"NumContact"_qs).toLongLong(),
             compte(u"SELECT Num FROM Contacts WHERE NumSoc = ?"_qs, {s.value(u"Num"_qs)}));
    QCOMPARE(indexes, QStringList{cv.value(u"Num"_qs).toString() + u'|' +
                                  cv.value(u"ContenuCV"_qs).toString() + u'|'});
  }

  void classeur_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("fichier");
    for (const QString &f : {u"clients.xlsx"_qs, u"clients.xls"_qs}) {
      QTest::newRow(qPrintable(u"sqlite "_qs + f)) << Support::Moteur::SQLite << f;
      QTest::newRow(qPrintable(u"mariadb "_qs + f)) << Support::Moteur::MariaDB << f;
    }
  }
  void classeur() {
    QFETCH(QString, fichier);
    // An empty company that the run did not create stays.
    const qint64 vide =
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u""_qs}, {u"NomContact"_qs, u""_qs}});
    const QString chemin = m_dossier + u"/"_qs + fichier;
    QVERIFY(QFile::copy(Support::fixture(u"listimport/"_qs + fichier), chemin));
    EtatReprise e = analyser(chemin);
    Messages m;
    ResultatRun r = Integrer(e, m.suivi());
    QCOMPARE(r.message,
             u"Traitement terminé.\r\n3 occurrences lues, 3 créations ou mises à jour"_qs);
    QCOMPARE(m.recus.size(), 1);
    QVERIFY(m.recus.first().contains(u"pas une date"_qs));
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE Num = ?"_qs, {vide}), 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 4);

    const QVariantMap alpha =
        Sql::ligne(u"SELECT * FROM Societes WHERE RaisonSociale = 'ALPHA BOIS'"_qs);
    QCOMPARE(alpha.value(u"CA"_qs).toDouble(), 1500.0);
    QCOMPARE(alpha.value(u"SiteWeb"_qs).toString(), u"http://www.alpha-bois.fr"_qs);
    const qint64 numAlpha = alpha.value(u"Num"_qs).toLongLong();
    const QVariantMap evt = Sql::ligne(
        u"SELECT * FROM Evenements WHERE NumSoc = ? AND Utilisateur = 'Testeur'"_qs, {numAlpha});
    QCOMPARE(evt.value(u"Detail"_qs).toString(), u"Premier contact; salon\r\n"_qs);
    QCOMPARE(Sql::lireDate(evt.value(u"DateEvenement"_qs)), QDate(2020, 3, 15));
    QCOMPARE(texte(u"SELECT Email FROM Contacts WHERE NumSoc = ?"_qs, {numAlpha}),
             u"paul.martin@alpha-bois.fr"_qs);
    // The creation event, as a text file's run writes it, names the workbook.
    QVERIFY(texte(u"SELECT Detail FROM Evenements WHERE NumSoc = ? AND Utilisateur = 'System'"_qs,
                  {numAlpha})
                .startsWith(u"Création du contact par intégration MS Excel. (Testeur)\r\n"
                            u"Données brutes :\r\n"_qs));
    const qint64 numGamma =
        compte(u"SELECT Num FROM Societes WHERE RaisonSociale = 'GAMMA SERVICES'"_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements WHERE NumSoc = ? AND Utilisateur = "
                    u"'Testeur'"_qs,
                    {numGamma}),
             0);
    QFile journal(Plateforme::DossierTemp() + u"/Integrationzel_"_qs +
                  Horloge::aujourdhui().toString(u"dd-MM-yyyy"_qs) + u".txt"_qs);
    QVERIFY(journal.open(QIODevice::ReadOnly));
    QCOMPARE(journal.readAll().count("\r\n"), 3);

    // Again without the update option: nothing doubles.
    e.Fic = chemin;
    r = Integrer(e, {});
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 4);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 3);
    // With it: the company whose town changed takes the row's; the rows repeating what the base
    // holds write nothing and count as already there.
    Sql::modifier(u"Societes"_qs, {{u"Ville"_qs, u"Ailleurs"_qs}},
                  Filtre(u"Num = ?"_qs, {numAlpha}));
    e.Fic = chemin;
    e.MajI = true;
    r = Integrer(e, {});
    QCOMPARE(r.integres, 1);
    QCOMPARE(r.connus, 2);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 4);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 3);
    QCOMPARE(texte(u"SELECT Ville FROM Societes WHERE Num = ?"_qs, {numAlpha}), u"Paris"_qs);
  }

  // A workbook cell longer than its column is cut to it with a line in the error log, as a
  // text file's is, whether the run creates the company or rewrites a known one
  // (listimport/longues.xlsx: a header row, then a 60-character town).
  void classeurValeurLongue_data() { Support::moteurs_data(); }
  void classeurValeurLongue() {
    const QString chemin = m_dossier + u"/longues.xlsx"_qs;
    QVERIFY(QFile::copy(Support::fixture(u"listimport/longues.xlsx"_qs), chemin));
    const QString ville = QString(60, QLatin1Char('V'));
    const QString ligne = u"Valeur de 60 caractères coupée à 40 pour Societes.Ville"_qs;
    const auto signalees = [&ligne] {
      QFile journal(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
      return journal.open(QIODevice::ReadOnly) ? QString::fromUtf8(journal.readAll()).count(ligne)
                                               : -1;
    };
    EtatReprise e = analyser(chemin);
    ResultatRun r = Integrer(e, {});
    QCOMPARE(r.message,
             u"Traitement terminé.\r\n2 occurrences lues, 2 créations ou mises à jour"_qs);
    const QString alpha = u"SELECT Ville FROM Societes WHERE RaisonSociale = 'ALPHA BOIS'"_qs;
    QCOMPARE(texte(alpha), ville.left(40));
    QCOMPARE(signalees(), 1);
    // Found again and rewritten with the update option.
    Sql::modifier(u"Societes"_qs, {{u"Ville"_qs, u"Ailleurs"_qs}},
                  Filtre(u"RaisonSociale = ?"_qs, {u"ALPHA BOIS"_qs}));
    e.Fic = chemin;
    e.MajI = true;
    r = Integrer(e, {});
    QCOMPARE(texte(alpha), ville.left(40));
    QCOMPARE(signalees(), 2);
  }

  // A rewrite of a row of the base that the base refuses (here a full disk, injected on the
  // companies' updates) fails the run as a failed insert does: the workbook's update of a
  // known company, the narrow file's update of a company by its name; nothing of the block
  // is left, and the message says why.
  void miseAJourRefusee_data() { Support::moteurs_data(); }
  void miseAJourRefusee() {
    const QString chemin = m_dossier + u"/clients.xlsx"_qs;
    QVERIFY(QFile::copy(Support::fixture(u"listimport/clients.xlsx"_qs), chemin));
    EtatReprise e = analyser(chemin);
    Integrer(e, {});
    const qint64 numAlpha =
        compte(u"SELECT Num FROM Societes WHERE RaisonSociale = 'ALPHA BOIS'"_qs);
    QVERIFY(numAlpha > 0);
    Sql::modifier(u"Societes"_qs, {{u"Ville"_qs, u"Ailleurs"_qs}},
                  Filtre(u"Num = ?"_qs, {numAlpha}));
    const qint64 evenements = compte(u"SELECT COUNT(*) FROM Evenements"_qs);
    QSqlQuery q(m_base->connexion());
    QVERIFY2(q.exec(m_base->estMariaDB()
                        ? u"CREATE TRIGGER plein BEFORE UPDATE ON Societes FOR EACH ROW SIGNAL "
                          u"SQLSTATE 'HY000' SET MESSAGE_TEXT = 'The table ''Societes'' is full', "
                          u"MYSQL_ERRNO = 1114"_qs
                        : u"CREATE TRIGGER plein BEFORE UPDATE ON Societes BEGIN SELECT "
                          u"RAISE(ABORT, 'database or disk is full'); END"_qs),
             qPrintable(q.lastError().text()));
    const QString raison = u"(le disque est plein : rien n'a été enregistré)."_qs;

    e.Fic = chemin;
    e.MajI = true;
    ResultatRun r = Integrer(e, {});
    QVERIFY(r.echec);
    QCOMPARE(r.ecrites, 0);
    QVERIFY2(r.message.startsWith(u"Le traitement s'est arrêté à la ligne "_qs) &&
                 r.message.contains(raison),
             qPrintable(r.message));
    QCOMPARE(texte(u"SELECT Ville FROM Societes WHERE Num = ?"_qs, {numAlpha}), u"Ailleurs"_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements"_qs), evenements);

    e = analyser(ecrire(u"villes.csv"_qs, "Raison sociale;Ville\r\nAlpha Bois;Nice\r\n"));
    QCOMPARE(e.ChampColonne.at(1), u"VILLE"_qs);
    r = Integrer(e, {});
    QVERIFY(r.echec);
    QVERIFY2(r.message.startsWith(u"Le traitement s'est arrêté à la ligne 2 du fichier "_qs) &&
                 r.message.contains(raison),
             qPrintable(r.message));
    QVERIFY(QSqlQuery(m_base->connexion()).exec(u"DROP TRIGGER plein"_qs));
    QCOMPARE(texte(u"SELECT Ville FROM Societes WHERE Num = ?"_qs, {numAlpha}), u"Ailleurs"_qs);
  }

  // The first names and civilities of contacts arrive whatever the heading real exports give
  // their columns: accented or not, in Windows-1252 or UTF-8 with its mark before the first
  // heading, with a word after it, or in English; in a short file, where only the headings
  // guide the guess.
  void entetesPrenom_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("entete");
    QTest::addColumn<QString>("codage");
    for (const auto &[nom, entete, codage] :
         {std::tuple{"Prénom Windows-1252", "Prénom;Nom;Société;Civilité;Email", "Windows-1252"},
          {"Prénom UTF-8 BOM", "Prénom;Nom;Société;Civilité;Email", "UTF-8 BOM"},
          {"PRENOM", "PRENOM;NOM;SOCIETE;CIVILITE;EMAIL", "UTF-8"},
          {"Prenom", "Prenom;Nom;Societe;Civilite;Email", "UTF-8"},
          {"Prénom contact", "Prénom contact;Nom contact;Société;Civilité;Email", "UTF-8"},
          {"First Name", "First Name;Last Name;Company;Title;E-mail", "UTF-8"},
          {"FirstName", "FirstName;LastName;Company;Title;Email", "Windows-1252"}})
      Support::lignesMoteurs(nom, QString::fromUtf8(entete), QString::fromLatin1(codage));
  }
  void entetesPrenom() {
    QFETCH(QString, entete);
    QFETCH(QString, codage);
    const QString contenu = entete +
                            u"\r\n"
                            u"Pierre;Durand;Dupré & Fils;M.;p.durand@dupre.fr\r\n"
                            u"Hélène;Morel;Ateliers Morel;Mme;h.morel@morel.fr\r\n"
                            u"Jérôme;Lefèvre;Boulangerie Lefèvre;M.;j.lefevre@lefevre.fr\r\n"_qs;
    // The letters here are alike in Windows-1252 and Latin-1.
    const QByteArray octets =
        codage == QLatin1String("Windows-1252")
            ? contenu.toLatin1()
            : (codage == QLatin1String("UTF-8 BOM") ? QByteArray("\xEF\xBB\xBF") : QByteArray()) +
                  contenu.toUtf8();
    EtatReprise e = analyser(ecrire(u"contacts.csv"_qs, octets));
    QCOMPARE(e.ColPrenom, 0);
    QCOMPARE(e.ChampColonne.mid(0, 2), (QStringList{u"PRENOM"_qs, u"NOM"_qs}));
    QCOMPARE(e.ChampColonne.at(3), u"TITRE"_qs);
    Integrer(e, {});
    const QVariantMap morel = Sql::ligne(
        u"SELECT Nom, Prenom, Titre FROM Contacts WHERE Email = ?"_qs, {u"h.morel@morel.fr"_qs});
    QCOMPARE(morel.value(u"Prenom"_qs).toString(), u"Hélène"_qs);
    QCOMPARE(morel.value(u"Nom"_qs).toString(), u"Morel"_qs);
    QCOMPARE(morel.value(u"Titre"_qs).toString(), u"Mme"_qs);
    QCOMPARE(texte(u"SELECT Prenom FROM Contacts WHERE Email = ?"_qs, {u"j.lefevre@lefevre.fr"_qs}),
             u"Jérôme"_qs);
  }

  // Two copies importing the same list at the same moment (two users, or "Auto" and a user):
  // each company and each contact of the list is created once; each copy files its own
  // history events, as one run after the other would.
  void deuxImportsEnMemeTemps_data() { Support::moteurs_data(); }
  void deuxImportsEnMemeTemps() {
    // 1,500 rows naming 1,000 companies; each of the last 500 a second contact of one of them.
    QByteArray contenu = "Soci\xC3\xA9t\xC3\xA9;Nom;Email;CP;Remarques;Date\r\n";
    for (int i = 0; i < 1500; ++i)
      contenu += QStringLiteral("Société %1;Nom%2;c%2@s%1.fr;75000;Salon;02/03/2026\r\n")
                     .arg(i % 1000)
                     .arg(i)
                     .toUtf8();
    const QString chemin = ecrire(u"commune.csv"_qs, contenu);
    const QString depart = m_dossier + u"/depart"_qs;
    const QString programme = QCoreApplication::applicationDirPath() + u"/copieimport"_qs;
    QProcess a, b;
    for (QProcess *p : {&a, &b}) {
      p->start(programme, {m_base->designation(), chemin, depart});
      QVERIFY(p->waitForStarted());
    }
    QFile(depart).open(QIODevice::WriteOnly);
    for (QProcess *p : {&a, &b}) {
      QVERIFY(p->waitForFinished(180000));
      QVERIFY2(p->exitCode() == 0, p->readAll().constData());
    }
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 1000);
    QCOMPARE(compte(u"SELECT COUNT(DISTINCT RaisonSociale) FROM Societes"_qs), 1000);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 1500);
    QCOMPARE(compte(u"SELECT COUNT(DISTINCT Email) FROM Contacts"_qs), 1500);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements WHERE Utilisateur = 'System'"_qs), 1000);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements WHERE Utilisateur = 'Reprise'"_qs), 3000);
  }

  // A write that fails part-way (a full disk, the server lost) stops the run: the message says
  // why, how many rows the base holds and which lines of the file it does not, and the
  // failed block leaves nothing behind, no contact or event without its company.
  void echecEnCours_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("panne");
    QTest::addColumn<QString>("raison");
    const QString plein = u"le disque est plein : rien n'a été enregistré"_qs;
    QTest::newRow("sqlite disque plein") << Support::Moteur::SQLite << u"plein"_qs << plein;
    QTest::newRow("mariadb disque plein") << Support::Moteur::MariaDB << u"plein"_qs << plein;
    QTest::newRow("mariadb serveur perdu")
        << Support::Moteur::MariaDB << u"coupure"_qs << u"la connexion au serveur est perdue"_qs;
  }
  void echecEnCours() {
    QFETCH(QString, panne);
    QFETCH(QString, raison);
    // A block and a half of rows: the failure comes while the second block is read.
    const int kBloc = ImportGroupe::LignesParBlocListe();
    const int lignes = kBloc + kBloc / 2;
    QByteArray contenu = "Soci\xC3\xA9t\xC3\xA9;Nom;Email;Remarques;Date\r\n";
    for (int i = 1; i <= lignes; ++i)
      contenu += QStringLiteral("Société %1;Nom%1;n%1@s%1.fr;Salon;02/03/2026\r\n").arg(i).toUtf8();
    EtatReprise e = analyser(ecrire(u"panne.csv"_qs, contenu));
    const Support::ServeurMariaDB serveur = Support::serveurMariaDB();
    std::unique_ptr<Support::ProxyLent> proxy;
    if (panne == u"coupure"_qs) {
      // The run reaches the server through a relay that is then cut.
      proxy = std::make_unique<Support::ProxyLent>(serveur.hote, serveur.port, 0);
      QVERIFY2(proxy->ecoute(), qPrintable(proxy->erreur()));
      QVERIFY(Support::ouvrirBaseDesignee(m_base->designation(), u"relais"_qs, 0, proxy->port())
                  .isOpen());
      Fonctionnel::UtiliserConnexion(u"relais"_qs);
    }
    Suivi suivi;
    Messages m;
    suivi.message = m.suivi().message;
    suivi.avancer = [&](EtatReprise &etat) {
      // Between the first block and the second one.
      if (etat.Label1 != QString::number(kBloc + 200)) return;
      if (panne == u"coupure"_qs) {
        proxy->couper();
      } else if (m_base->estMariaDB()) {
        QSqlQuery q(m_base->connexion());
        QVERIFY(
            q.exec(u"CREATE TRIGGER plein BEFORE INSERT ON Contacts FOR EACH ROW SIGNAL "
                   u"SQLSTATE 'HY000' SET MESSAGE_TEXT = 'The table ''Contacts'' is full', "
                   u"MYSQL_ERRNO = 1114"_qs));
      } else {
        const qint64 pages = compte(u"PRAGMA page_count"_qs);
        QVERIFY(Sql::executer(u"PRAGMA max_page_count = %1"_qs.arg(pages)).isActive());
      }
    };
    const ResultatRun r = Integrer(e, suivi);
    Fonctionnel::UtiliserConnexion(m_base->nomConnexion());
    QSqlDatabase::removeDatabase(u"relais"_qs);
    QVERIFY(r.echec);
    QCOMPARE(r.ecrites, kBloc);
    // Each row saved created its company and contact (and its event): one creation each.
    QCOMPARE(r.integres, kBloc);
    const QLocale fr(QLocale::French, QLocale::France);
    QCOMPARE(
        r.message,
        u"Le traitement s'est arrêté à la ligne %1 du fichier ("_qs.arg(fr.toString(kBloc + 2)) +
            raison +
            u").\r\nLes %1 premières occurrences ont été intégrées (%2 créations ou mises à "
            u"jour) ; les lignes %3 à %4 du fichier n'ont pas été enregistrées."_qs.arg(
                fr.toString(kBloc), fr.toString(kBloc), fr.toString(kBloc + 2),
                fr.toString(lignes + 1)));
    // The file stays chosen for another try; the counter shows the rows saved, as the message.
    QVERIFY(!e.Fic.isEmpty());
    QCOMPARE(e.Label1, QString::number(kBloc));
    if (m_base->estMariaDB())
      QSqlQuery(m_base->connexion()).exec(u"DROP TRIGGER IF EXISTS plein"_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), kBloc);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), kBloc);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts c LEFT JOIN Societes s ON s.Num = c.NumSoc "
                    u"WHERE s.Num IS NULL"_qs),
             0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements e LEFT JOIN Societes s ON s.Num = "
                    u"e.NumSoc WHERE s.Num IS NULL"_qs),
             0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements"_qs), 2 * kBloc);
    // The last row of the first block is there, the first one of the second is not.
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE RaisonSociale = ?"_qs,
                    {u"SOCIETE %1"_qs.arg(kBloc)}),
             1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE RaisonSociale = ?"_qs,
                    {u"SOCIETE %1"_qs.arg(kBloc + 1)}),
             0);
  }

  // On a shared base, a company of the list that another user is deleting at that moment gets
  // no contact or event naming it once gone: the block waits for that user's deletion (here
  // longer than the wait allowed: the block fails as the base being busy), and tried again
  // after it, the run creates the company anew.
  void societeSupprimeeEnCours_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::newRow("mariadb") << Support::Moteur::MariaDB;
  }
  void societeSupprimeeEnCours() {
    const qint64 num = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"ALPHA"_qs}});
    QVERIFY(num > 0);
    const QString chemin = ecrire(u"alpha.csv"_qs,
                                  "Soci\xC3\xA9t\xC3\xA9;Nom;Email;Remarques;Date\r\n"
                                  "Alpha;Martin;m@alpha.fr;Salon;02/03/2026\r\n");
    EtatReprise e = analyser(chemin);
    const QString orphelins =
        u"SELECT COUNT(*) FROM Contacts c LEFT JOIN Societes s ON s.Num = c.NumSoc WHERE s.Num "
        u"IS NULL"_qs;
    ResultatRun r;
    {
      QSqlDatabase autre = Support::ouvrirBaseDesignee(m_base->designation(), u"autre"_qs);
      QVERIFY(autre.isOpen());
      QVERIFY(autre.transaction());
      QSqlQuery suppression(autre);
      QVERIFY(suppression.prepare(u"DELETE FROM Societes WHERE Num = ?"_qs));
      suppression.addBindValue(num);
      QVERIFY2(suppression.exec(), qPrintable(suppression.lastError().text()));
      QVERIFY(Sql::executer(u"SET SESSION innodb_lock_wait_timeout = 1"_qs).isActive());
      r = Integrer(e, {});
      QVERIFY(autre.commit());
    }
    QSqlDatabase::removeDatabase(u"autre"_qs);
    QVERIFY(r.echec);
    QVERIFY2(r.message.startsWith(u"Le traitement s'est arrêté à la ligne 2 du fichier (la base "
                                  u"est occupée par un autre poste, réessayez)."_qs),
             qPrintable(r.message));
    QCOMPARE(compte(orphelins), 0);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements e LEFT JOIN Societes s ON s.Num = "
                    u"e.NumSoc WHERE s.Num IS NULL"_qs),
             0);

    e = analyser(chemin);
    r = Integrer(e, {});
    QVERIFY2(!r.echec, qPrintable(r.message));
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE RaisonSociale = 'ALPHA'"_qs), 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE Email = 'm@alpha.fr'"_qs), 1);
    QCOMPARE(compte(orphelins), 0);
  }

  // A row that names no company (no name, no address, no person) is told, not created; one
  // whose company takes the person's name is told too.
  void sansNomDeSociete_data() { Support::moteurs_data(); }
  void sansNomDeSociete() {
    EtatReprise e = analyser(ecrire(u"sansnom.csv"_qs,
                                    "Soci\xC3\xA9t\xC3\xA9;Nom;Pr\xC3\xA9nom;Email\r\n"
                                    "Alpha;Martin;Jean;j@alpha.fr\r\n"
                                    ";;Paul;\r\n"
                                    "  ;   ;;\r\n"
                                    ";Durand;;\r\n"));
    const ResultatRun r = Integrer(e, {});
    QCOMPARE(r.sansNom, (QList<qint64>{3, 4}));
    QCOMPARE(r.message,
             u"Traitement terminé.\r\n4 occurrences lues, 2 créations ou mises à jour"_qs +
                 Interne::MessageLignesLaissees(r.fichierLaissees) +
                 u"\r\n2 lignes ne nomment aucune société et n'ont pas été intégrées (lignes "
                 u"3, 4).\r\nLa ligne 5 ne nomme aucune société : la société a pris le nom tiré "
                 u"de son adresse e-mail ou de la personne."_qs);
    // Both rows left in the file the message names, with their line and reason.
    QFile laissees(r.fichierLaissees);
    QVERIFY(laissees.open(QIODevice::ReadOnly));
    const QString ecrites = QString::fromUtf8(laissees.readAll());
    QCOMPARE(ecrites.count(u"Aucune société nommée : ligne non intégrée"_qs), 2);
    QCOMPARE(r.nomDeduit, QList<qint64>{5});
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 2);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE RaisonSociale = 'PARTICULIER DURAND'"_qs),
             1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE TRIM(RaisonSociale) IN ('', "
                    u"'Particulier')"_qs),
             0);
  }

  // A company cell left empty: the company is named from the row's address (its domain) and
  // its contact from the address's name, as the import always did; the end message names
  // those lines, with its own sentence for one and for several, and none for a named row.
  void nomTireDeLAdresse_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QByteArray>("lignes");
    QTest::addColumn<QList<qint64>>("deduits");
    QTest::addColumn<QString>("phrase");
    for (const auto &[nom, moteur] : {std::pair{"sqlite", Support::Moteur::SQLite},
                                      std::pair{"mariadb", Support::Moteur::MariaDB}}) {
      const QString n = QString::fromLatin1(nom);
      QTest::newRow(qPrintable(n + u" une ligne"_qs))
          << moteur << QByteArray(";;;contact304@soc304.fr;\r\n") << QList<qint64>{3}
          << u"\r\nLa ligne 3 ne nomme aucune société : la société a pris le nom tiré de son "
             u"adresse e-mail ou de la personne."_qs;
      QTest::newRow(qPrintable(n + u" deux lignes"_qs))
          << moteur
          << QByteArray(";Petit;Luc;l.petit@soc303.fr;Lyon\r\n;;;contact304@soc304.fr;\r\n")
          << QList<qint64>{3, 4}
          << u"\r\n2 lignes ne nomment aucune société : chaque société a pris le nom tiré de "
             u"l'adresse e-mail ou de la personne (lignes 3, 4)."_qs;
    }
  }
  void nomTireDeLAdresse() {
    QFETCH(QByteArray, lignes);
    QFETCH(QList<qint64>, deduits);
    QFETCH(QString, phrase);
    EtatReprise e = analyser(ecrire(u"sansraison.csv"_qs,
                                    "Soci\xC3\xA9t\xC3\xA9;Nom;Pr\xC3\xA9nom;Email;Ville\r\n"
                                    "Alpha;Martin;Jean;j@alpha.fr;Paris\r\n" +
                                        lignes));
    QCOMPARE(e.ChampColonne.at(0), u"RAISONSOCIALE"_qs);
    const ResultatRun r = Integrer(e, {});
    QVERIFY2(!r.echec, qPrintable(r.message));
    QCOMPARE(r.nomDeduit, deduits);
    QVERIFY2(r.message.endsWith(phrase), qPrintable(r.message));
    QCOMPARE(r.message.count(u"ne nomme"_qs), 1);
    const qint64 soc304 = compte(u"SELECT Num FROM Societes WHERE RaisonSociale = 'SOC304'"_qs);
    QVERIFY(soc304 > 0);
    QCOMPARE(texte(u"SELECT Nom FROM Contacts WHERE NumSoc = ?"_qs, {soc304}), u"Contact304"_qs);
  }

  // A contact's own address ("Email contact", beside the company's "Email") goes to the
  // contact, and the mapping tells the two apart. A contact its company already has, by the
  // same name (Martin) or the same address (Leroy), is updated with the option and left as it
  // is without it (counted in the end message); the same contact twice in the file is one.
  // The company takes the row's town with the option only (once: the rows after repeat it).
  void emailDuContact_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("maj");
    QTest::addColumn<QString>("message");
    for (const auto &[nom, moteur] : {std::pair{"sqlite", Support::Moteur::SQLite},
                                      std::pair{"mariadb", Support::Moteur::MariaDB}}) {
      const QString n = QString::fromLatin1(nom);
      QTest::newRow(qPrintable(n + u" sans mise à jour"_qs))
          << moteur << false
          << u"Traitement terminé.\r\n4 occurrences lues, 1 création ou mise à jour, 3 "
             u"contacts déjà présents"_qs;
      QTest::newRow(qPrintable(n + u" avec mise à jour"_qs))
          << moteur << true
          << u"Traitement terminé.\r\n4 occurrences lues, 3 créations ou mises à jour, 1 "
             u"contact déjà présent"_qs;
    }
  }
  void emailDuContact() {
    QFETCH(bool, maj);
    const qint64 alpha = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"ALPHA"_qs},
                                                       {u"Email"_qs, u"contact@alpha.fr"_qs}});
    const qint64 martin = Sql::inserer(
        u"Contacts"_qs,
        {{u"NumSoc"_qs, alpha}, {u"Nom"_qs, u"Martin"_qs}, {u"Prenom"_qs, u"Jean"_qs}});
    const qint64 leroy = Sql::inserer(
        u"Contacts"_qs,
        {{u"NumSoc"_qs, alpha}, {u"Nom"_qs, u"Leroy"_qs}, {u"Email"_qs, u"a.leroy@alpha.fr"_qs}});
    EtatReprise e = analyser(
        ecrire(u"contacts.csv"_qs,
               "Soci\xC3\xA9t\xC3\xA9;Nom;Pr\xC3\xA9nom;Fonction;Email;Email contact;Ville\r\n"
               "Alpha;Martin;Jean;Directeur;contact@alpha.fr;j.martin@alpha.fr;Paris\r\n"
               "Alpha;Leroy;Anne;Acheteuse;contact@alpha.fr;a.leroy@alpha.fr;Paris\r\n"
               "Alpha;Durand;Paul;Comptable;contact@alpha.fr;p.durand@alpha.fr;Paris\r\n"
               "Alpha;Durand;Paul;Comptable;contact@alpha.fr;p.durand@alpha.fr;Paris\r\n"));
    QCOMPARE(e.ChampColonne.mid(4, 2), (QStringList{u"EMAIL"_qs, u"EMAIL CONTACT"_qs}));
    QVERIFY2(LigneMappageAffichee(e, 4).endsWith(u"E-mail de la société"_qs),
             qPrintable(LigneMappageAffichee(e, 4)));
    QVERIFY2(LigneMappageAffichee(e, 5).endsWith(u"E-mail du contact"_qs),
             qPrintable(LigneMappageAffichee(e, 5)));
    e.MajI = maj;
    const ResultatRun r = Integrer(e, {});
    QTEST(r.message, "message");
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {alpha}), 3);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE Email = 'contact@alpha.fr'"_qs), 0);
    QCOMPARE(texte(u"SELECT Email FROM Contacts WHERE NumSoc = ? AND Nom = 'Durand'"_qs, {alpha}),
             u"p.durand@alpha.fr"_qs);
    const QVariantMap m = Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {martin});
    const QVariantMap l = Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {leroy});
    QCOMPARE(m.value(u"Email"_qs).toString(), maj ? u"j.martin@alpha.fr"_qs : QString());
    QCOMPARE(m.value(u"Fonction"_qs).toString(), maj ? u"Directeur"_qs : QString());
    QCOMPARE(l.value(u"Prenom"_qs).toString(), maj ? u"Anne"_qs : QString());
    QCOMPARE(l.value(u"Email"_qs).toString(), u"a.leroy@alpha.fr"_qs);
    QCOMPARE(texte(u"SELECT Ville FROM Societes WHERE Num = ?"_qs, {alpha}),
             maj ? u"Paris"_qs : QString());
  }

  // A quote never closed before the line's end packs the cells after it into one: that line is
  // refused and named at the end, the lines around it are imported.
  void guillemetNonFerme_data() { Support::moteurs_data(); }
  void guillemetNonFerme() {
    EtatReprise e = analyser(ecrire(u"guillemet.csv"_qs,
                                    "Soci\xC3\xA9t\xC3\xA9;Adresse;CP;Ville;Email\r\n"
                                    "Alpha;1 rue Haute;75001;Paris;a@alpha.fr\r\n"
                                    "Guillemet Ouvert SA;\"12 rue sans fin;75001;Paris;g@go.fr\r\n"
                                    "Beta;2 rue Basse;69001;Lyon;b@beta.fr\r\n"));
    Messages m;
    const ResultatRun r = Integrer(e, m.suivi());
    QCOMPARE(r.guillemetsNonFermes, QList<qint64>{3});
    QCOMPARE(r.message,
             u"Traitement terminé.\r\n3 occurrences lues, 2 créations ou mises à jour"_qs +
                 Interne::MessageLignesLaissees(r.fichierLaissees) +
                 u"\r\nGuillemet non fermé à la ligne 3 : ses cellules ne peuvent pas être "
                 u"séparées, elle n'a pas été intégrée."_qs);
    QFile laissees(r.fichierLaissees);
    QVERIFY(laissees.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(laissees.readAll())
                .contains(u";3;Guillemet non fermé : ligne non intégrée;"_qs));
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 2);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE Adresse1 LIKE '%sans fin%'"_qs), 0);
    QCOMPARE(texte(u"SELECT Ville FROM Societes WHERE RaisonSociale = 'BETA'"_qs), u"Lyon"_qs);
  }

  // A company name longer than its column is cut, and the end message says which lines.
  void raisonTropLongue_data() { Support::moteurs_data(); }
  void raisonTropLongue() {
    const QString longue =
        u"Transports et Logistique du Grand Sud-Ouest Atlantique SA"_qs;  // 58 characters
    QVERIFY(longue.size() > 50);
    EtatReprise e =
        analyser(ecrire(u"longue.csv"_qs, "Soci\xC3\xA9t\xC3\xA9;Nom;Email\r\n" + longue.toUtf8() +
                                              ";Martin;j@tlgso.fr\r\n"
                                              "Alpha;Durand;d@alpha.fr\r\n" +
                                              QByteArray(50, 'B') + ";Petit;p@b.fr\r\n"));
    const ResultatRun r = Integrer(e, {});
    QVERIFY2(!r.echec, qPrintable(r.message));
    QCOMPARE(r.raisonsCoupees, QList<qint64>{2});
    QVERIFY2(r.message.endsWith(u"\r\nLa raison sociale de la ligne 2 dépassait 50 caractères : "
                                u"elle a été tronquée."_qs),
             qPrintable(r.message));
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE RaisonSociale = ?"_qs,
                    {TraitementChaines::NormaliserNom(longue).left(50)}),
             1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 3);
  }

  // The rows a run writes do not depend on the engine nor on where the blocks of the list end:
  // a company whose rows straddle the end of a block (its contacts met again by their e-mail,
  // its name written in other cases) is made once, with each contact once and every event;
  // long texts are cut alike. In one block, a company of the base is found by its name and
  // postcode (its new contact added to it), the same name with another postcode is a new
  // company, and a contact of the base known by its e-mail gets only its event. The same file
  // gives, column by column, the same companies, contacts and events on SQLite and MariaDB.
  void memesLignesSurLesDeuxMoteurs_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::newRow("sqlite-mariadb") << Support::Moteur::SQLite;
  }
  void memesLignesSurLesDeuxMoteurs() {
    // The local blocks' ends, which are block ends on the server too.
    constexpr int kBloc = ImportGroupe::kLignesParBlocListeLocale;
    static_assert(kBloc % ImportGroupe::kLignesParBlocListeServeur == 0);
    const int lignes = 2 * kBloc + 100;
    QByteArray contenu =
        "Soci\xC3\xA9t\xC3\xA9;Nom;Pr\xC3\xA9nom;Email;CP;Ville;Remarques;Date\r\n";
    for (int i = 0; i < lignes; ++i) {
      QString ligne;
      if (i >= kBloc - 10 && i < kBloc + 10)
        // Three contacts of one company, in turn, across the end of the first block.
        ligne =
            u"Groupe Fronti\u00e8re;Dupont%1;Luc;d%1@frontiere.fr;69001;Lyon;"
            u"\"Rappel; semaine %2\";03/02/2026"_qs.arg(i % 3)
                .arg(i);
      else if (i >= 2 * kBloc - 5 && i < 2 * kBloc + 5)
        // One company in other cases and blanks, across the end of the second block; half
        // of its contacts have no e-mail and are known by their name.
        ligne = u"%1;Martin%2;;%3;13001;%4;Salon %2;04/02/2026"_qs
                    .arg(i % 2 ? u"SOCI\u00c9T\u00c9 BIS"_qs : u"soci\u00e9t\u00e9 bis "_qs)
                    .arg(i % 4)
                    .arg(i % 2 ? u"m%1@bis.fr"_qs.arg(i % 4) : QString())
                    .arg(QString(70, u'v'));
      else if (i == 300)
        ligne = u"Base Connue;Dupuis;Paul;nouveau@base.fr;69002;Lyon;Vu;05/02/2026"_qs;
      else if (i == 301)
        ligne = u"Base Connue;Durand;Lea;autre@base.fr;13000;Marseille;Vu;05/02/2026"_qs;
      else if (i == 302)
        ligne = u"Inconnue;Connu;Jean;connu@base.fr;75000;Paris;Revu;06/02/2026"_qs;
      else
        ligne =
            u"Entreprise %1;Nom%1;Anne;c%1@e%1.fr;%2;Ville %1;\"Vu; le %1\";%3/01/2026"_qs.arg(i)
                .arg(75000 + i % 20)
                .arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
      contenu += ligne.toUtf8() + "\r\n";
    }
    const QString chemin = ecrire(u"blocs.csv"_qs, contenu);
    // Rows of their own company each.
    const int propres = lignes - 20 - 10 - 3;
    QStringList parMoteur[2];
    for (const Support::Moteur moteur : {Support::Moteur::SQLite, Support::Moteur::MariaDB}) {
      m_base.reset();
      m_base = std::make_unique<Support::BaseDeTest>(moteur);
      QVERIFY2(m_base->ouverte(), m_base->erreur());
      // A company of the base and its contact.
      const qint64 connue = Sql::inserer(
          u"Societes"_qs, {{u"RaisonSociale"_qs, u"BASE CONNUE"_qs}, {u"CP"_qs, u"69002"_qs}});
      QVERIFY(connue > 0);
      QVERIFY(Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, connue},
                                            {u"Nom"_qs, u"Connu"_qs},
                                            {u"Email"_qs, u"connu@base.fr"_qs}}) > 0);
      EtatReprise e = analyser(chemin);
      const ResultatRun r = Integrer(e, {});
      QVERIFY2(!r.echec, qPrintable(r.message));
      // Their own companies, "GROUPE FRONTIERE", "SOCIETE BIS", the base's, its namesake and
      // "INCONNUE", made for its row whose person stays in the base's company.
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), propres + 5);
      const qint64 frontiere =
          compte(u"SELECT Num FROM Societes WHERE RaisonSociale = ?"_qs, {u"GROUPE FRONTIERE"_qs});
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {frontiere}), 3);
      // Its contact's creation, then the twenty rows' events.
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements WHERE NumSoc = ?"_qs, {frontiere}), 21);
      const qint64 bis =
          compte(u"SELECT Num FROM Societes WHERE RaisonSociale = ?"_qs, {u"SOCIETE BIS"_qs});
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {bis}), 4);
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements WHERE NumSoc = ?"_qs, {bis}), 11);
      // The base's company: its contact and the new one, the two rows' events and no creation.
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {connue}), 2);
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements WHERE NumSoc = ?"_qs, {connue}), 2);
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE RaisonSociale = ? AND CP = ?"_qs,
                      {u"BASE CONNUE"_qs, u"13000"_qs}),
               1);
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), propres + 3 + 4 + 3);
      // ... and the creation of "INCONNUE".
      QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements"_qs), 2 * propres + 21 + 11 + 2 + 2 + 1);
      parMoteur[moteur == Support::Moteur::SQLite ? 0 : 1] = lignesEcrites();
    }
    QCOMPARE(parMoteur[0].size(), (propres + 5) + (propres + 10) + (2 * propres + 37));
    for (qsizetype i = 0; i < parMoteur[0].size(); ++i)
      QCOMPARE(parMoteur[1].value(i), parMoteur[0].at(i));
  }

  // The statements a run sends the server: a few per block of the list, not a few per row
  // (a shared base sits across a network, where each statement is a round trip).
  void instructionsParBloc_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::newRow("mariadb") << Support::Moteur::MariaDB;
  }
  void instructionsParBloc() {
    QByteArray contenu = "Soci\xC3\xA9t\xC3\xA9;Nom;Email;Remarques;Date\r\n";
    for (int i = 1; i <= 1200; ++i)
      contenu += QStringLiteral("Société %1;Nom%1;n%1@s%1.fr;Salon;02/03/2026\r\n").arg(i).toUtf8();
    // A tenth of the rows name a company of the base: its contact is added to it.
    for (int i = 1; i <= 1200; i += 10)
      Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"SOCIETE %1"_qs.arg(i)}});
    EtatReprise e = analyser(ecrire(u"blocs.csv"_qs, contenu));
    const Support::ServeurMariaDB serveur = Support::serveurMariaDB();
    Support::ProxyLent proxy(serveur.hote, serveur.port, 0);
    QVERIFY2(proxy.ecoute(), qPrintable(proxy.erreur()));
    QVERIFY(
        Support::ouvrirBaseDesignee(m_base->designation(), u"relais"_qs, 0, proxy.port()).isOpen());
    Fonctionnel::UtiliserConnexion(u"relais"_qs);
    proxy.remettreAZero();
    const ResultatRun r = Integrer(e, {});
    const Support::ComptesProxy c = proxy.comptes();
    Fonctionnel::UtiliserConnexion(m_base->nomConnexion());
    QSqlDatabase::removeDatabase(u"relais"_qs);
    QCOMPARE(r.message,
             u"Traitement terminé.\r\n1200 occurrences lues, 1200 créations ou mises à jour"_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 1200);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 1200);
    // Per block: the lock taken and given back, the transaction's two ends, three lookups,
    // the companies, the contacts, and the events (creation and history together) written;
    // the connection's first look at the server's settings. One round trip each.
    QVERIFY2(c.instructions <= 3 * 10 + 2 && c.allersRetours == c.instructions,
             qPrintable(QStringLiteral("%1 instructions, %2 allers-retours")
                            .arg(c.instructions)
                            .arg(c.allersRetours)));
  }

  // The trash is reached only by a deletion: a row whose category cell names it, in any case,
  // with blanks around or a character one cannot see, is left whole and named at the end, and
  // the other rows go on; a category holding an invisible character is stored without it.
  void categorieCorbeille_data() { Support::moteurs_data(); }
  void categorieCorbeille() {
    EtatReprise e = analyser(ecrire(u"categories.csv"_qs,
                                    "Raison sociale;Cat\xC3\xA9gorie;Email\r\n"
                                    "Alpha Bois;Clients;a@alpha-bois.fr\r\n"
                                    "Beta Fer; corbeille ;b@beta-fer.fr\r\n"
                                    "Gamma Verre;CORBEILLE;c@gamma-verre.fr\r\n"
                                    "Delta Cuir;Corbeille\xE2\x80\x8B;d@delta-cuir.fr\r\n"
                                    "Epsilon Zinc;Corbeille Trash;e@epsilon-zinc.fr\r\n"
                                    "Zeta Lin;Prospects\xE2\x80\x8B;z@zeta-lin.fr\r\n"));
    const ResultatRun r = Integrer(e, {});
    QVERIFY2(r.message.endsWith(u"\r\n4 lignes ont pour catégorie le nom de la corbeille : une "
                                u"société n'y va que par « Supprimer ». Ces lignes n'ont pas été "
                                u"intégrées (lignes 3, 4, 5, 6)."_qs),
             qPrintable(r.message));
    QCOMPARE(r.corbeille, (QList<qint64>{3, 4, 5, 6}));
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 2);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes WHERE UPPER(Categorie) LIKE '%CORBEILLE%'"_qs),
             0);
    QCOMPARE(texte(u"SELECT Categorie FROM Societes WHERE Email = 'z@zeta-lin.fr'"_qs).toUpper(),
             u"PROSPECTS"_qs);
    QCOMPARE(texte(u"SELECT Categorie FROM Societes WHERE Email = 'a@alpha-bois.fr'"_qs).toUpper(),
             u"CLIENTS"_qs);
  }

  // A user restricted to his service (right 15) imports a list naming a company of another
  // service, which he may not see, and one of his own. The hidden company is neither confirmed
  // nor denied: for him it does not exist, so its rows make a company of his own of that name
  // (as any unknown name does), nothing is written on the hidden one or its contacts, and no
  // message names it or tells that a line was left for it. A narrow file (company, contact,
  // e-mail), whose rows also rewrite their company by its name, passes over a company of the
  // same name that he may not see.
  void societeDAutreService_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("maj");
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<bool>("homonyme");
    const QByteArray large =
        "Raison sociale;T\xC3\xA9l\xC3\xA9phone;Nom;Pr\xC3\xA9nom;Fonction\r\n"
        "Institut Martin;0299999999;Roche;Nathalie;DRH adjointe\r\n"
        "Institut Martin;;Lenoir;Paul;Comptable\r\n"
        "Groupe Roux;0299999998;Petit;Luc;DG\r\n";
    const QByteArray etroit =
        "Soci\xC3\xA9t\xC3\xA9;Contact;E-mail\r\n"
        "Institut Martin;ROCHE Nathalie;nathalie.roche@institutmartin.fr\r\n"
        "Groupe Roux;PETIT Luc;luc.petit@groupe-roux.fr\r\n";
    const QByteArray etroitCP =
        "Soci\xC3\xA9t\xC3\xA9;CP;Contact\r\n"
        "Institut Martin;97410;ROCHE Nathalie\r\n"
        "Groupe Roux;75001;PETIT Luc\r\n";
    Support::lignesMoteurs("sans mise à jour", false, large, false);
    Support::lignesMoteurs("avec mise à jour", true, large, false);
    Support::lignesMoteurs("étroit sans mise à jour", false, etroit, false);
    Support::lignesMoteurs("étroit avec mise à jour", true, etroit, false);
    Support::lignesMoteurs("étroit, société du même nom", true, etroitCP, true);
  }
  void societeDAutreService() {
    QFETCH(bool, maj);
    QFETCH(QByteArray, fichier);
    QFETCH(bool, homonyme);
    qint64 autre = 0, sienne = 0, roche = 0;
    {
      Support::SemisDeTest semis;
      Support::UtilisateurRestreint::SemerServices();
      autre = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"INSTITUT MARTIN"_qs},
                                            {u"Proprietaire"_qs, u"Marc"_qs},
                                            {u"Telephone"_qs, u"0258723597"_qs}});
      sienne = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"GROUPE ROUX"_qs},
                                             {u"Proprietaire"_qs, u"Jean"_qs},
                                             {u"Telephone"_qs, u"0362163757"_qs}});
      if (homonyme)
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"GROUPE ROUX"_qs},
                                      {u"Proprietaire"_qs, u"Marc"_qs},
                                      {u"CP"_qs, u"13001"_qs}});
      roche = Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, autre},
                                            {u"Nom"_qs, u"Roche"_qs},
                                            {u"Prenom"_qs, u"Nathalie"_qs},
                                            {u"Fonction"_qs, u"DRH"_qs},
                                            {u"Email"_qs, u"nathalie.roche@institutmartin.fr"_qs}});
    }
    const Support::UtilisateurRestreint jean;
    const auto fiches = [] {
      const Visibilite::LectureDeTest lectureDeTest;
      return Sql::lignes(
                 u"SELECT Num, Telephone, CP, NomContact, Proprietaire FROM Societes WHERE "
                 u"Proprietaire = 'Marc' ORDER BY Num"_qs) +
             Sql::lignes(
                 u"SELECT Num, Nom, Fonction, Email FROM Contacts WHERE NumSoc IN (SELECT Num "
                 u"FROM Societes WHERE Proprietaire = 'Marc') ORDER BY Num"_qs);
    };
    const QList<QVariantMap> avant = fiches();
    EtatReprise e = analyser(ecrire(u"services.csv"_qs, fichier));
    e.MajI = maj;
    const ResultatRun r = Integrer(e, {});
    // Nothing tells of the hidden company: no line left, no sentence about it.
    const QString message = QString(r.message).replace(u"\r\n"_qs, u" / "_qs);
    QVERIFY2(!r.message.contains(u"voyez"_qs) && !r.message.contains(u"autre société"_qs) &&
                 !r.message.contains(u"n'a pas été intégrée"_qs) &&
                 !r.message.contains(u"n'ont pas été intégrées"_qs),
             qPrintable(message));
    QVERIFY(r.cachees.isEmpty() && r.adressesCachees.isEmpty());
    // The test's own reads of what the run left.
    const Visibilite::LectureDeTest lectureDeTest;
    QCOMPARE(fiches(), avant);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Evenements WHERE NumSoc = ?"_qs, {autre}), 0);
    QCOMPARE(texte(u"SELECT Fonction FROM Contacts WHERE Num = ?"_qs, {roche}), u"DRH"_qs);
    // The rows naming it made one company of his own of that name, with their people.
    const QList<QVariantMap> siennes = Sql::lignes(
        u"SELECT Num, Proprietaire FROM Societes WHERE UPPER(RaisonSociale) = 'INSTITUT MARTIN' "
        u"AND Num <> ?"_qs,
        {autre});
    QCOMPARE(siennes.size(), 1);
    QVERIFY(siennes.first().value(u"Proprietaire"_qs).toString() != u"Marc"_qs);
    QVERIFY(
        compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ? AND UPPER(Nom) LIKE 'ROCHE%'"_qs,
               {siennes.first().value(u"Num"_qs)}) == 1);
    // His own company takes the last row: its new contact, and the phone a wide file gives it
    // with the update option.
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ? AND Nom LIKE 'Petit%'"_qs,
                    {sienne}),
             1);
    QCOMPARE(
        texte(u"SELECT Telephone FROM Societes WHERE Num = ?"_qs, {sienne}) != u"0362163757"_qs,
        maj && fichier.contains("T\xC3\xA9l\xC3\xA9phone"));
    // The narrow file's postcode rewrites his company of that name, and only his.
    if (homonyme)
      QCOMPARE(texte(u"SELECT CP FROM Societes WHERE Num = ?"_qs, {sienne}), u"75001"_qs);
  }

  // A user restricted to his service imports rows naming his own company (Groupe Roux) with
  // the address of a contact of a company he may not see (ROCHE Nathalie, Institut Martin):
  // for him that contact does not exist. The first row makes ROCHE Nathalie in his company
  // with the address; the second, another person given the same address, is made without it
  // (that address is now his colleague's). The hidden company and its contact stay as they
  // were, and no line is named as giving another company's contact's address.
  void adresseDUneSocieteCachee_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("maj");
    Support::lignesMoteurs("sans mise à jour", false);
    Support::lignesMoteurs("avec mise à jour", true);
  }
  void adresseDUneSocieteCachee() {
    QFETCH(bool, maj);
    qint64 autre = 0, sienne = 0, roche = 0;
    {
      Support::SemisDeTest semis;
      Support::UtilisateurRestreint::SemerServices();
      autre = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"INSTITUT MARTIN"_qs},
                                            {u"Proprietaire"_qs, u"Marc"_qs}});
      sienne = Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"GROUPE ROUX"_qs},
                                             {u"Proprietaire"_qs, u"Jean"_qs}});
      roche = Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, autre},
                                            {u"Nom"_qs, u"ROCHE"_qs},
                                            {u"Prenom"_qs, u"Nathalie"_qs},
                                            {u"Fonction"_qs, u"DRH"_qs},
                                            {u"Email"_qs, u"n.roche@institutmartin.fr"_qs}});
    }
    const Support::UtilisateurRestreint jean;
    EtatReprise e =
        analyser(ecrire(u"cachee.csv"_qs,
                        "Raison sociale;Nom;Pr\xC3\xA9nom;Fonction;Email contact\r\n"
                        "Groupe Roux;ROCHE;Nathalie;Directrice;n.roche@institutmartin.fr\r\n"
                        "Groupe Roux;LEMAIRE;Paul;Comptable;n.roche@institutmartin.fr\r\n"));
    e.MajI = maj;
    const ResultatRun r = Integrer(e, {});
    QVERIFY2(r.message.endsWith(u"\r\nLa ligne 3 donne l'adresse e-mail d'un autre contact de la "
                                u"société : son adresse n'a pas été reprise."_qs),
             qPrintable(r.message));
    QVERIFY2(!r.message.contains(u"autre société"_qs) && !r.message.contains(u"voyez"_qs),
             qPrintable(r.message));
    QVERIFY(r.cachees.isEmpty() && r.adressesCachees.isEmpty());
    // The test's own reads of what the run left.
    const Visibilite::LectureDeTest lectureDeTest;
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {autre}), 1);
    const QVariantMap n = Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {roche});
    QCOMPARE(n.value(u"Fonction"_qs).toString(), u"DRH"_qs);
    QCOMPARE(n.value(u"Email"_qs).toString(), u"n.roche@institutmartin.fr"_qs);
    const QList<QVariantMap> siens = Sql::lignes(
        u"SELECT Nom, Prenom, Email FROM Contacts WHERE NumSoc = ? ORDER BY Nom"_qs, {sienne});
    QCOMPARE(siens.size(), 2);
    QCOMPARE(siens.at(0).value(u"Nom"_qs).toString().toUpper(), u"LEMAIRE"_qs);
    QCOMPARE(siens.at(0).value(u"Email"_qs).toString(), QString());
    QCOMPARE(siens.at(1).value(u"Nom"_qs).toString().toUpper(), u"ROCHE"_qs);
    QCOMPARE(siens.at(1).value(u"Email"_qs).toString(), u"n.roche@institutmartin.fr"_qs);
  }

  // Two people of one office given one address and their surname: a different first name is a
  // different person, whether the file gives it in a "Prénom" column or in the name's cell
  // ("DUPONT Jean"). Jean becomes a contact beside Marie, who stays as she was, with or
  // without the update option, and is made without Marie's address (its line named); Marie's
  // own row is hers again.
  void memeAdresseAutrePrenom_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("uneCellule");
    QTest::addColumn<bool>("maj");
    for (const bool uneCellule : {false, true})
      for (const bool maj : {false, true})
        Support::lignesMoteurs(
            (QByteArray(uneCellule ? "nom et prénom en une cellule" : "colonne prénom") +
             (maj ? ", mise à jour" : ""))
                .constData(),
            uneCellule, maj);
  }
  void memeAdresseAutrePrenom() {
    QFETCH(bool, uneCellule);
    QFETCH(bool, maj);
    const qint64 cabinet =
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"CABINET NOUVEAU"_qs}});
    const qint64 marie = Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, cabinet},
                                                       {u"Nom"_qs, u"DUPONT"_qs},
                                                       {u"Prenom"_qs, u"Marie"_qs},
                                                       {u"Fonction"_qs, u"Associée"_qs},
                                                       {u"Email"_qs, u"accueil@cabinet.fr"_qs}});
    const QByteArray fichier =
        uneCellule ? QByteArray(
                         "Raison sociale;Nom;Fonction;Email contact\r\n"
                         "Cabinet Nouveau;DUPONT Jean;Associé;accueil@cabinet.fr\r\n"
                         "Cabinet Nouveau;DUPONT Marie;Associée;accueil@cabinet.fr\r\n")
                   : QByteArray(
                         "Raison sociale;Nom;Pr\xC3\xA9nom;Fonction;Email contact\r\n"
                         "Cabinet Nouveau;DUPONT;Jean;Associé;accueil@cabinet.fr\r\n"
                         "Cabinet Nouveau;DUPONT;Marie;Associée;accueil@cabinet.fr\r\n");
    EtatReprise e = analyser(ecrire(u"cabinet.csv"_qs, fichier));
    QCOMPARE(e.ColPrenom >= 0, !uneCellule);
    e.MajI = maj;
    const ResultatRun r = Integrer(e, {});
    QVERIFY2(r.message.contains(u", 1 contact déjà présent"_qs),
             qPrintable(QString(r.message).replace(u"\r\n"_qs, u" / "_qs)));
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Societes"_qs), 1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"_qs, {cabinet}), 2);
    const QVariantMap m = Sql::ligne(u"SELECT * FROM Contacts WHERE Num = ?"_qs, {marie});
    QCOMPARE(m.value(u"Nom"_qs).toString(), u"DUPONT"_qs);
    QCOMPARE(m.value(u"Prenom"_qs).toString(), u"Marie"_qs);
    QCOMPARE(m.value(u"Fonction"_qs).toString(), u"Associée"_qs);
    const QVariantMap j =
        Sql::ligne(u"SELECT * FROM Contacts WHERE NumSoc = ? AND Num <> ?"_qs, {cabinet, marie});
    // Jean's name cut as the "Prénom" column gives it, when the one cell holds both.
    QCOMPARE(j.value(u"Nom"_qs).toString() + u'|' + j.value(u"Prenom"_qs).toString(),
             u"DUPONT|Jean"_qs);
    QCOMPARE(j.value(u"Email"_qs).toString(), QString());
    QVERIFY2(r.message.endsWith(u"\r\nLa ligne 2 donne l'adresse e-mail d'un autre contact de la "
                                u"société : son adresse n'a pas été reprise."_qs),
             qPrintable(r.message));
  }

  // A narrow file (Société;Contact;E-mail) with the update option: a row naming a known
  // contact of the company (MARTIN Camille) with the address of a colleague there (JOLY) writes
  // it onto no one; MARTIN keeps none and the line is named.
  void fichierEtroitAdresseDUnCollegue_data() { Support::moteurs_data(); }
  void fichierEtroitAdresseDUnCollegue() {
    const qint64 carrosserie =
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"CARROSSERIE MARCHAND"_qs},
                                      {u"NomContact"_qs, u"Amandine JOLY"_qs}});
    Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, carrosserie},
                                  {u"Nom"_qs, u"JOLY"_qs},
                                  {u"Prenom"_qs, u"Amandine"_qs},
                                  {u"Email"_qs, u"amandine.joly@carrosserie.fr"_qs}});
    const qint64 martin = Sql::inserer(
        u"Contacts"_qs,
        {{u"NumSoc"_qs, carrosserie}, {u"Nom"_qs, u"MARTIN"_qs}, {u"Prenom"_qs, u"Camille"_qs}});
    EtatReprise e =
        analyser(ecrire(u"etroit.csv"_qs,
                        "Soci\xC3\xA9t\xC3\xA9;Contact;E-mail\r\n"
                        "Carrosserie Marchand;MARTIN Camille;amandine.joly@carrosserie.fr\r\n"));
    QCOMPARE(e.ChampColonne.at(1), u"NOMCONTACT"_qs);
    e.MajI = true;
    const ResultatRun r = Integrer(e, {});
    QVERIFY2(r.message.endsWith(u"\r\nLa ligne 2 donne l'adresse e-mail d'un autre contact de la "
                                u"société : son adresse n'a pas été reprise."_qs),
             qPrintable(r.message));
    QCOMPARE(texte(u"SELECT Email FROM Contacts WHERE Num = ?"_qs, {martin}), QString());
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE Email = ?"_qs,
                    {u"amandine.joly@carrosserie.fr"_qs}),
             1);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 2);
  }

  // A column of persons' addresses under a heading that names no e-mail ("Coordonnées") goes
  // to the contacts, as an "Email contact" column does: with the update option the company's
  // own address stays, and a new company takes none of its contacts' addresses.
  void adressesDePersonnesSansEntete_data() { Support::moteurs_data(); }
  void adressesDePersonnesSansEntete() {
    const qint64 carrosserie =
        Sql::inserer(u"Societes"_qs, {{u"RaisonSociale"_qs, u"CARROSSERIE MARCHAND"_qs},
                                      {u"Email"_qs, u"contact@carrosserie.fr"_qs}});
    EtatReprise e = analyser(ecrire(
        u"coordonnees.csv"_qs,
        "Raison sociale;Nom;Pr\xC3\xA9nom;Coordonn\xC3\xA9\x65s\r\n"
        "Carrosserie Marchand;JOLY;Amandine;amandine.joly@carrosserie.fr\r\n"
        "Atelier Rivi\xC3\xA8re;LEGRAND;H\xC3\xA9l\xC3\xA8ne;h.legrand@atelier-riviere.fr\r\n"
        "Atelier Rivi\xC3\xA8re;PETIT;Marc;m.petit@atelier-riviere.fr\r\n"));
    QCOMPARE(e.ChampColonne.value(3), u"EMAIL CONTACT"_qs);
    e.MajI = true;
    const ResultatRun r = Integrer(e, {});
    QVERIFY2(r.message.startsWith(u"Traitement terminé."_qs), qPrintable(r.message));
    QCOMPARE(texte(u"SELECT Email FROM Societes WHERE Num = ?"_qs, {carrosserie}),
             u"contact@carrosserie.fr"_qs);
    QCOMPARE(texte(u"SELECT Email FROM Contacts WHERE NumSoc = ?"_qs, {carrosserie}),
             u"amandine.joly@carrosserie.fr"_qs);
    QCOMPARE(
        texte(u"SELECT Email FROM Societes WHERE RaisonSociale = ?"_qs, {u"ATELIER RIVIÈRE"_qs}),
        QString());
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts WHERE Email LIKE '%@atelier-riviere.fr'"_qs),
             2);
  }

  // The end message's figures count what they name: each row read once, each row that created
  // or rewrote something (a company, a contact, both) once, the contacts left as they were
  // apart; never more than the rows read. One row reads in the singular.
  void chiffresDeFin_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("lignes");
    QTest::addColumn<QString>("message");
    Support::lignesMoteurs("quatre lignes", 4,
                           u"Traitement terminé.\r\n4 occurrences lues, 3 créations ou mises à "
                           u"jour, 1 contact déjà présent"_qs);
    Support::lignesMoteurs(
        "une ligne", 1, u"Traitement terminé.\r\n1 occurrence lue, 1 création ou mise à jour"_qs);
  }
  void chiffresDeFin() {
    QFETCH(int, lignes);
    const qint64 alpha = Sql::inserer(
        u"Societes"_qs, {{u"RaisonSociale"_qs, u"ALPHA"_qs}, {u"Ville"_qs, u"Nice"_qs}});
    Sql::inserer(u"Contacts"_qs, {{u"NumSoc"_qs, alpha},
                                  {u"Nom"_qs, u"Martin"_qs},
                                  {u"Prenom"_qs, u"Jean"_qs},
                                  {u"Fonction"_qs, u"Adjoint"_qs}});
    // A company and its contact rewritten, a contact added, a company created, a row that
    // changes nothing.
    const QList<QByteArray> rangs{"Alpha;Paris;Martin;Jean;Directeur;15/03/2020;Appel\r\n",
                                  "Alpha;Paris;Durand;Paul;Comptable;;\r\n",
                                  "Beta;Lyon;Petit;Luc;DG;15/03/2020;Salon\r\n",
                                  "Alpha;Paris;Martin;Jean;Directeur;;\r\n"};
    QByteArray contenu =
        "Soci\xC3\xA9t\xC3\xA9;Ville;Nom;Pr\xC3\xA9nom;Fonction;Date \xC3\xA9v\xC3\xA9nement;"
        "Remarques\r\n";
    for (int i = 0; i < lignes; ++i) contenu += rangs.at(i);
    EtatReprise e = analyser(ecrire(u"chiffres.csv"_qs, contenu));
    QCOMPARE(e.ChampColonne.mid(5, 2), (QStringList{u"DATE EVENEMENT"_qs, u"REMARQUES"_qs}));
    e.MajI = true;
    const ResultatRun r = Integrer(e, {});
    QTEST(r.message, "message");
    QCOMPARE(e.Label1, QString::number(lignes));
    QCOMPARE(
        texte(u"SELECT Fonction FROM Contacts WHERE NumSoc = ? AND Nom = 'Martin'"_qs, {alpha}),
        u"Directeur"_qs);
  }

  // No contact without a person: a row giving a company and its own address ("contact@...")
  // and no person makes the company alone, with no contact named after that address and no
  // main contact either; a known company given its address alone takes it and no contact.
  void societeSansPersonne_data() { Support::moteurs_data(); }
  void societeSansPersonne() {
    const qint64 marchand =
        Sql::inserer(u"Societes"_qs,
                     {{u"RaisonSociale"_qs, u"CARROSSERIE MARCHAND"_qs}, {u"CP"_qs, u"25200"_qs}});
    EtatReprise e = analyser(
        ecrire(u"seule.csv"_qs,
               "Raison sociale;Adresse;CP;Ville;Pays;Email;Telephone;CA;Nom;Prenom;Fonction;Email "
               "contact\r\n"
               "Soci\xC3\xA9t\xC3\xA9 Seule SARL;1 rue Seule;75012;Paris;France;contact@seule.fr;"
               "0140000009;;;;;\r\n"
               "Carrosserie Marchand;;25200;;;accueil@carrosserie.fr;;;;;;\r\n"));
    QCOMPARE(e.ChampColonne.value(5), u"EMAIL"_qs);
    e.MajI = true;
    const ResultatRun r = Integrer(e, {});
    QCOMPARE(r.message,
             u"Traitement terminé.\r\n2 occurrences lues, 2 créations ou mises à jour"_qs);
    const QVariantMap seule =
        Sql::ligne(u"SELECT * FROM Societes WHERE Email = ?"_qs, {u"contact@seule.fr"_qs});
    QCOMPARE(seule.value(u"Telephone"_qs).toString(), u"0033140000009"_qs);
    QCOMPARE(seule.value(u"NomContact"_qs).toString(), QString());
    QCOMPARE(texte(u"SELECT Email FROM Societes WHERE Num = ?"_qs, {marchand}),
             u"accueil@carrosserie.fr"_qs);
    QCOMPARE(compte(u"SELECT COUNT(*) FROM Contacts"_qs), 0);
  }

 private:
  QString ecrire(const QString &nom, const QByteArray &octets) {
    const QString chemin = m_dossier + QLatin1Char('/') + nom;
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly)) f.write(octets);
    return chemin;
  }
  // Every column of the companies, contacts and events written: keys as the rank of the
  // company they name, dates as read back, the journal's own stamp left out. Companies and
  // contacts in the order written; events sorted (SQLite writes a block's events of each set
  // of columns in its turn, MariaDB all in one statement, so their numbers come in another
  // order).
  static QStringList lignesEcrites() {
    QStringList lignes;
    QHash<qint64, qint64> rangSociete;
    for (const QString &table : {u"Societes"_qs, u"Contacts"_qs, u"Evenements"_qs}) {
      QStringList deLaTable;
      const Schema::Table *t = Schema::table(table);
      for (const QVariantMap &l : Sql::lignes(u"SELECT * FROM "_qs + table + u" ORDER BY Num"_qs)) {
        QStringList valeurs{table};
        for (const Schema::Colonne &c : t->colonnes) {
          const QVariant v = l.value(c.nom);
          if (c.nom == u"dtmaj"_qs || c.nom == u"Num"_qs) continue;
          if (c.nom == u"NumSoc"_qs)
            valeurs << c.nom + u'=' + QString::number(rangSociete.value(v.toLongLong(), -1));
          else if (v.isNull())
            valeurs << c.nom + u"=NULL"_qs;
          else if (c.genre == Schema::Genre::Date || c.genre == Schema::Genre::DateHeure)
            valeurs << c.nom + u'=' + Sql::lireDateHeure(v).toString(Qt::ISODate);
          else
            valeurs << c.nom + u'=' + v.toString();
        }
        if (table == u"Societes"_qs)
          rangSociete.insert(l.value(u"Num"_qs).toLongLong(), rangSociete.size());
        deLaTable << valeurs.join(u'|');
      }
      if (table == u"Evenements"_qs) deLaTable.sort();
      lignes += deLaTable;
    }
    return lignes;
  }
  static EtatReprise analyser(const QString &chemin) {
    EtatReprise e;
    Initialiser(e, {});
    e.Fic = chemin;
    AnalyserFichier(e);
    return e;
  }

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  QString m_dossier;
};

QTEST_GUILESS_MAIN(TstIntegrationListe)
#include "tst_integrationliste.moc"
