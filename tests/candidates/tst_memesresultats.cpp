// One search gives one answer whatever the engine: the same seeded base (support/grandebase.h,
// two thousand candidates with their CV texts, a common word in more than a thousand) written on
// SQLite and on MariaDB, its word index rebuilt by the program on each, then a table of searches
// (words in any order, accents, case, a word that is the start of another, a common word,
// expressions, excluded words, a phrase, criteria) whose candidates must be the same on both: every
// page at once, and the first page as the list shows it. A long list of the index with a criterion
// that an index of the server answers is narrowed by that criterion's rows rather than sent to the
// server in parts.
#include <QtTest>

#include "candidates/criterescv.h"
#include "candidates/formcv.h"
#include "candidates/motsclescv.h"
#include "candidates/recherchemotscles.h"
#include "candidates/testcv.h"
#include "common/principale.h"
#include "cvanalysis/modtamsrow.h"
#include "data/base.h"
#include "data/sql.h"
#include "settings/reglesmaintenance.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/grandebase.h"

using Nums = QList<qint64>;
using Support::Moteur;

class TstMemesResultats : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_sqlite, m_maria;

  struct Reponse {
    Nums tous, premierePage;
    QString nombre;
    bool echec = false;
  };

  static Reponse chercher(const Support::BaseDeTest &base, const CriteresCV &criteres,
                          bool seconde) {
    Fonctionnel::UtiliserConnexion(base.nomConnexion());
    Reponse r;
    MoteurRechercheCV m;
    CriteresCV c = criteres;
    c.PageUnique = true;
    m.NouvelleRecherche(true);
    RemiseRecherche u = seconde ? m.Soumettrenew(c) : m.Soumettre(c);
    r.tous = TestsCV::lignes(u.filtre);
    r.echec = u.echec;
    c.PageUnique = false;
    m.NouvelleRecherche(false);
    u = seconde ? m.Soumettrenew(c) : m.Soumettre(c);
    r.premierePage = TestsCV::lignes(u.filtre);
    r.nombre = u.nbContacts;
    r.echec = r.echec || u.echec;
    return r;
  }

 private slots:
  void initTestCase() {
    m_env = std::make_unique<Support::Environnement>();
    principale().Utilisateur = GrandeBase::UtilisateurPrincipal();
    GrandeBase::Options o;
    o.echelle = 0.02;
    for (const Moteur moteur : {Moteur::SQLite, Moteur::MariaDB}) {
      auto &base = moteur == Moteur::SQLite ? m_sqlite : m_maria;
      base = std::make_unique<Support::BaseDeTest>(moteur);
      QVERIFY2(base->ouverte(), base->erreur());
      QString erreur;
      QVERIFY2(GrandeBase::Ecrire(base->connexion(), o, &erreur), qPrintable(erreur));
      Fonctionnel::UtiliserConnexion(base->nomConnexion());
      qint64 lus = 0;
      QCOMPARE(ReglesMaintenance::Reindexer({}, {}, &lus), ReglesMaintenance::IssueIndex::Terminee);
      QCOMPARE(lus, qint64(GrandeBase::ComptesPour(o).candidats));
    }
    // The two indexes are the same rows.
    const auto index = [](const Support::BaseDeTest &b) {
      Fonctionnel::UtiliserConnexion(b.nomConnexion());
      QStringList l;
      for (const QVariantMap &r : Sql::lignes(QStringLiteral("SELECT Mot, NumCV FROM Lexique")))
        l << r.value(QStringLiteral("Mot")).toString() + u'=' +
                 r.value(QStringLiteral("NumCV")).toString();
      l.sort();
      return l;
    };
    const QStringList s = index(*m_sqlite), m = index(*m_maria);
    QVERIFY(s.size() > 1000);
    QCOMPARE(m, s);
  }
  void cleanupTestCase() {
    Fonctionnel::UtiliserConnexion(QString());
    m_maria.reset();
    m_sqlite.reset();
    m_env.reset();
  }

  void recherche_data() {
    QTest::addColumn<QString>("mots");
    QTest::addColumn<QString>("statut");
    QTest::addColumn<QString>("secteur");
    QTest::addColumn<bool>("seconde");  // the search window's second builder
    QTest::addColumn<bool>("trouve");   // someone must be found
    QTest::addColumn<int>("niveau");    // a Bac level box ticked (0: none)
    QTest::newRow("deux mots") << "java anglais"
                               << ""
                               << "" << false << true << 0;
    QTest::newRow("dans l'autre ordre") << "anglais java"
                                        << ""
                                        << "" << false << true << 0;
    QTest::newRow("casse") << "JAVA Anglais"
                           << ""
                           << "" << false << true << 0;
    QTest::newRow("accents") << "comptabilité"
                             << ""
                             << "" << false << true << 0;
    QTest::newRow("sans accents") << "comptabilite"
                                  << ""
                                  << "" << false << true << 0;
    QTest::newRow("début d'un autre mot") << "java"
                                          << ""
                                          << "" << false << true << 0;
    QTest::newRow("mot plus long") << "javascript"
                                   << ""
                                   << "" << false << true << 0;
    QTest::newRow("mot courant") << "anglais"
                                 << ""
                                 << "" << false << true << 0;
    QTest::newRow("un mot et un statut") << "comptable"
                                         << "Brouillon"
                                         << "" << false << true << 0;
    QTest::newRow("trois mots et un statut") << "commercial anglais permis"
                                             << "Brouillon"
                                             << "" << false << true << 0;
    QTest::newRow("un mot et un secteur") << "anglais"
                                          << ""
                                          << "Banque" << false << true << 0;
    QTest::newRow("ou") << "java OU comptable"
                        << ""
                        << "" << false << true << 0;
    QTest::newRow("mot exclu") << "anglais -java"
                               << ""
                               << "" << false << true << 0;
    QTest::newRow("phrase") << "\"chef de projet\""
                            << ""
                            << "" << false << true << 0;
    QTest::newRow("mot absent") << "java zzzinconnu"
                                << ""
                                << "" << false << false << 0;
    QTest::newRow("second, mots") << "anglais java"
                                  << ""
                                  << "" << true << true << 0;
    QTest::newRow("second, expression") << "( java ET anglais ) OU comptable"
                                        << ""
                                        << "" << true << true << 0;
    QTest::newRow("second, statut") << "commercial"
                                    << "Vivier"
                                    << "" << true << true << 0;
    // A list of more than a thousand numbers with criteria: an indexed status or sector, the
    // rows then tested on their text, a level no index holds.
    QTest::newRow("mot courant et un statut") << "anglais"
                                              << "Vivier"
                                              << "" << false << true << 0;
    QTest::newRow("mot courant et un secteur") << "anglais"
                                               << ""
                                               << "Banque" << false << true << 0;
    QTest::newRow("mot courant, statut, exclu") << "anglais -java"
                                                << "Brouillon"
                                                << "" << false << true << 0;
    QTest::newRow("mot courant et un niveau") << "anglais"
                                              << ""
                                              << "" << false << true << 3;
    QTest::newRow("mot courant, statut, niveau") << "anglais"
                                                 << "Brouillon"
                                                 << "" << false << true << 4;
  }
  void recherche() {
    QFETCH(QString, mots);
    QFETCH(QString, statut);
    QFETCH(QString, secteur);
    QFETCH(bool, seconde);
    QFETCH(bool, trouve);
    QFETCH(int, niveau);
    CriteresCV c;
    c.Competences = mots;
    if (!statut.isEmpty()) c.Statuts = {statut};
    if (!secteur.isEmpty()) c.Secteurs = {secteur};
    if (niveau > 0) c.NiveauEtude[size_t(niveau)] = true;
    const Reponse s = chercher(*m_sqlite, c, seconde), m = chercher(*m_maria, c, seconde);
    QVERIFY(!s.echec);
    QVERIFY(!m.echec);
    QCOMPARE(m.tous, s.tous);
    QCOMPARE(m.premierePage, s.premierePage);
    QCOMPARE(m.nombre, s.nombre);
    QCOMPARE(!s.tous.isEmpty(), trouve);
  }

  // What the first page of a common word with a criterion sends the server: its list in
  // parts (thousands of numbers), or, when an index of the server answers the criterion, the
  // criterion alone. The pages are the same either way (recherche above).
  void listeLongue_data() {
    QTest::addColumn<QString>("statut");
    QTest::addColumn<QString>("secteur");
    QTest::addColumn<int>("niveau");
    QTest::addColumn<bool>("reduite");  // narrowed by the criterion's own rows
    QTest::newRow("statut") << "Vivier"
                            << "" << 0 << true;
    QTest::newRow("secteur") << ""
                             << "Banque" << 0 << true;
    QTest::newRow("niveau, sans index") << ""
                                        << "" << 3 << false;
  }
  void listeLongue() {
    QFETCH(QString, statut);
    QFETCH(QString, secteur);
    QFETCH(int, niveau);
    QFETCH(bool, reduite);
    Fonctionnel::UtiliserConnexion(m_maria->nomConnexion());
    const qsizetype liste = MotsClesCV::ChercherMot(QStringLiteral("ANGLAIS")).numeros.size();
    QVERIFY2(liste > 1000, qPrintable(QString::number(liste)));
    CriteresCV c;
    c.Competences = QStringLiteral("anglais");
    if (!statut.isEmpty()) c.Statuts = {statut};
    if (!secteur.isEmpty()) c.Secteurs = {secteur};
    if (niveau > 0) c.NiveauEtude[size_t(niveau)] = true;
    const auto recus = [] {
      return Sql::ligne(QStringLiteral("SHOW SESSION STATUS LIKE 'Bytes_received'"))
          .value(QStringLiteral("Value"))
          .toLongLong();
    };
    MoteurRechercheCV m;
    const qint64 avant = recus();
    const RemiseRecherche r = m.Soumettre(c);
    const qint64 envoyes = recus() - avant;
    QVERIFY(!r.echec);
    QVERIFY(!TestsCV::lignes(r.filtre).isEmpty());
    // A thousand numbers take at least 4,000 bytes; the statements of a narrowed search
    // name none of them.
    if (reduite)
      QVERIFY2(envoyes < 2000, qPrintable(QString::number(envoyes)));
    else
      QVERIFY2(envoyes > 4000, qPrintable(QString::number(envoyes)));
  }
};

QTEST_MAIN(TstMemesResultats)
#include "tst_memesresultats.moc"
