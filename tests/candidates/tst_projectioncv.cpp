// The selection projection without its window, on both engines: the families of the
// referential, the counts by age band (strict bounds), sex and level past 32,767
// candidates, the term counts read from the word index in its stored form (exact at any
// base size, a term of several words under its first synonym), the CSV with its quoting;
// and the narrowing rules of the chart window: a term bar holds all its numbers, a bar
// without numbers selects nobody, estimates and their zero totals.
#include <QtTest>

#include "candidates/formgraphregles.h"
#include "candidates/motsclescv.h"
#include "candidates/projectioncv.h"
#include "candidates/testcv.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "data/liensfenetre.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

using Nums = QList<qint64>;

using TestsCV::lignes;

namespace {

qint64 candidat(const QVariant &naissance, const QString &sexe, const QVariant &niveau) {
  return Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("N")},
                                   {QStringLiteral("DateNaissance"), naissance},
                                   {QStringLiteral("Sexe"), sexe},
                                   {QStringLiteral("NiveauBac"), niveau}});
}

// `n` candidates in one statement; their numbers.
Nums enMasse(int n, const QString &sexe, int niveau, const QDate &naissance) {
  const qint64 avant =
      Sql::valeur(QStringLiteral("SELECT COALESCE(MAX(Num), 0) FROM CV")).toLongLong();
  // One statement: a generated sequence of rows on each engine.
  const QString suite = Sql::estMySQL()
                            ? QStringLiteral("seq_1_to_%1").arg(n)
                            : QStringLiteral(
                                  "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                  "WHERE i < %1) SELECT i FROM n)")
                                  .arg(n);
  QSqlQuery q = Support::semer(
      QStringLiteral("INSERT INTO CV (Nom, Sexe, NiveauBac, DateNaissance) SELECT 'Masse', ?, ?, ? "
                     "FROM ") +
          suite,
      {sexe, niveau, naissance});
  if (!q.isActive()) return {};
  Nums r;
  QSqlQuery l =
      Sql::executer(QStringLiteral("SELECT Num FROM CV WHERE Num > ? ORDER BY Num"), {avant});
  while (l.next()) r << l.value(0).toLongLong();
  return r;
}

void terme(const QString &activite, const QString &famille, const QString &t,
           const QString &synonymes = {}, const QString &champ = QStringLiteral("Langues")) {
  QVERIFY(Sql::inserer(QStringLiteral("Referentiel"), {{QStringLiteral("Activite"), activite},
                                                       {QStringLiteral("Famille"), famille},
                                                       {QStringLiteral("Terme"), t},
                                                       {QStringLiteral("synonymes"), synonymes},
                                                       {QStringLiteral("Champ"), champ}}) >= 0);
}

void indexer(const QString &mot, const QString &liste) {
  QVERIFY(
      Sql::inserer(QStringLiteral("Lexique"), {{QStringLiteral("Mot"), MotsClesCV::FormeIndex(mot)},
                                               {QStringLiteral("NumCV"), liste}}) >= 0);
}

}  // namespace

class TstProjectionCV : public TestsCV::Banc {
  Q_OBJECT

 private slots:
  void init() { preparer(); }
  void cleanup() {
    LiensFenetre::liens().ouvrirFichier = nullptr;
    liberer();
  }

  // Band bounds are strict; under 15 and over 60 in no band; "H" is a man; a level of 6 or
  // none in no bar; the selection narrows every count.
  void projection_data() { Support::moteurs_data(); }
  void projection() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QDate j = Horloge::aujourdhui();
    const qint64 borne = candidat(j.addDays(-5475), QStringLiteral("F"), 0);  // exactly 15
    const qint64 b0 = candidat(j.addDays(-5476), QStringLiteral("F"), 2);
    const qint64 b1 = candidat(j.addDays(-7301), QStringLiteral("M"), 5);
    const qint64 b8 = candidat(j.addDays(-1825 * 12 + 1), QStringLiteral("H"), 6);
    candidat(j.addDays(-1825 * 12 - 10), QStringLiteral("x"), QVariant());
    candidat(j.addDays(-100), QString(), 2);
    candidat(QVariant(), QStringLiteral("F"), 2);

    const ProjectionCV::Projection p = ProjectionCV::CalculerProjection(Filtre(), j);
    QVERIFY(p.ok);
    QCOMPARE(p.total, 7);
    QCOMPARE(p.ages, (std::array<qint32, 9>{1, 1, 0, 0, 0, 0, 0, 0, 1}));
    QCOMPARE(p.totalAges, 3);
    QCOMPARE(p.femmes, 3);
    QCOMPARE(p.hommes, 2);
    QCOMPARE(p.niveaux, (std::array<qint32, 6>{1, 0, 3, 0, 0, 1}));

    const Filtre deux(QStringLiteral("Num IN (?, ?, ?)"), {b0, b1, borne});
    const ProjectionCV::Projection q = ProjectionCV::CalculerProjection(deux, j);
    QCOMPARE(q.total, 3);
    QCOMPARE(q.ages, (std::array<qint32, 9>{1, 1, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(q.femmes, 2);
    QCOMPARE(q.hommes, 1);
    Q_UNUSED(b8);
  }

  // Counts past 32,767 are whole (16-bit counts left every chart wrong there).
  void grandsComptes_data() { Support::moteurs_data(); }
  void grandsComptes() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QDate j = Horloge::aujourdhui();
    QCOMPARE(enMasse(40000, QStringLiteral("F"), 3, j.addDays(-1825 * 5 - 3)).size(), 40000);
    QCOMPARE(enMasse(100, QStringLiteral("M"), 3, j.addDays(-1825 * 5 - 3)).size(), 100);
    const ProjectionCV::Projection p = ProjectionCV::CalculerProjection(Filtre(), j);
    QCOMPARE(p.total, 40100);
    QCOMPARE(p.ages[2], 40100);
    QCOMPARE(p.femmes, 40000);
    QCOMPARE(p.niveaux[3], 40100);
    QCOMPARE(ProjectionCV::LargeurBarreAge(p.ages[2], ProjectionCV::Maximum(p.ages)), 1300);
    QCOMPARE(ProjectionCV::LargeurBarreAge(p.ages[1], ProjectionCV::Maximum(p.ages)), 0);
    const ProjectionCV::Cadran c = ProjectionCV::CadranSexes(p.hommes, p.femmes);
    QCOMPARE(c.femmes, QStringLiteral("Femmes 100%"));
    QCOMPARE(c.hommes, QStringLiteral("Hommes 0%"));

    // A selection as large: the chart's condition keeps every number of the bar.
    SelectionGraphique::Selection s;
    const Nums tous = lignes(Filtre());
    s.Terme(tous.mid(0, 30000), QStringLiteral("ANGLAIS"), false);
    QCOMPARE(lignes(s.filtre()).size(), 30000);
    QCOMPARE(s.nbRes(), 30000);
  }

  void cadran_data() {
    QTest::addColumn<int>("hommes");
    QTest::addColumn<int>("femmes");
    QTest::addColumn<QString>("h");
    QTest::addColumn<QString>("f");
    QTest::addColumn<int>("haut");
    QTest::addColumn<bool>("ligne");
    QTest::newRow("nobody keeps the captions") << 0 << 0 << ""
                                               << "" << 4000 << false;
    QTest::newRow("63 percent") << 63 << 37 << "Hommes 63%"
                                << "Femmes 37%" << 3420 << false;
    QTest::newRow("halves to even") << 1 << 7 << "Hommes 12%"
                                    << "Femmes 88%" << 3420 << false;
    QTest::newRow("few women, leader line") << 9 << 1 << "Hommes 90%"
                                            << "Femmes 10%" << 4000 << true;
  }
  void cadran() {
    QFETCH(int, hommes);
    QFETCH(int, femmes);
    QFETCH(QString, h);
    QFETCH(QString, f);
    QFETCH(int, haut);
    QFETCH(bool, ligne);
    const ProjectionCV::Cadran c = ProjectionCV::CadranSexes(hommes, femmes);
    QCOMPARE(c.hommes, h);
    QCOMPARE(c.femmes, f);
    QCOMPARE(c.hautFemmes, haut);
    QCOMPARE(c.ligneFemmes, ligne);
    QCOMPARE(c.hommesVisible, hommes > 0);
    QCOMPARE(c.femmesVisible, femmes > 0);
    if (hommes == 0) QCOMPARE(c.aiguille, QPoint(0, -850));
    if (hommes == 1 && femmes == 1) QCOMPARE(c.aiguille, QPoint(0, 850));
  }

  // Families, term counts exact from the index's stored form, the CSV.
  void termes_data() { Support::moteurs_data(); }
  void termes() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QString commune = QStringLiteral("INFORMATIONS COMMUNES");
    terme(commune, QStringLiteral("Langues"), QStringLiteral("Anglais"));
    terme(commune, QStringLiteral("Langues"), QStringLiteral("Espagnol"));
    terme(commune, QStringLiteral("Langues"), QStringLiteral("Allemand"));
    terme(commune, QStringLiteral("Langues"), QStringLiteral("Langue des signes"),
          QStringLiteral("LSF,signes"));
    terme(commune, QStringLiteral("Langues"), QStringLiteral("Créole; réunionnais"),
          QStringLiteral("Créole"));
    terme(QStringLiteral("INFORMATIQUE"), QStringLiteral("Langages"), QStringLiteral("Java"), {},
          QStringLiteral("Compétences"));
    terme(QStringLiteral("INFORMATIQUE"), QStringLiteral("Notes"), QStringLiteral("x"), {},
          QStringLiteral("Autre"));
    indexer(QStringLiteral("Anglais"), QStringLiteral(" 12 45 7"));
    // One word on two rows, an empty piece, a number repeated across rows.
    indexer(QStringLiteral("Espagnol"), QStringLiteral("1  2 3 "));
    indexer(QStringLiteral("Espagnol"), QStringLiteral("3 4"));
    indexer(QStringLiteral("LSF"), QStringLiteral("9"));
    indexer(QStringLiteral("Créole"), QStringLiteral("5 6"));

    bool ok = false;
    const QList<ProjectionCV::Famille> f = ProjectionCV::Familles(&ok);
    QVERIFY(ok);
    QCOMPARE(f.size(), 2);
    QCOMPARE(f.at(0).activite, commune);
    QCOMPARE(f.at(0).famille, QStringLiteral("Langues"));
    QCOMPARE(f.at(1).famille, QStringLiteral("Langages"));

    const ProjectionCV::ProjectionTermes p =
        ProjectionCV::ProjeterReferentiel(commune, QStringLiteral("Langues"));
    QVERIFY(p.ok);
    QCOMPARE(p.titre, QStringLiteral("Informations Communes, Langues"));
    QMap<QString, Nums> parTerme;
    for (const ProjectionCV::Terme &t : p.termes) parTerme.insert(t.terme, t.numeros);
    QCOMPARE(parTerme.size(), 4);  // Allemand is in no CV
    QCOMPARE(parTerme.value(QStringLiteral("Anglais")), (Nums{7, 12, 45}));
    QCOMPARE(parTerme.value(QStringLiteral("Espagnol")), (Nums{1, 2, 3, 4}));
    QCOMPARE(parTerme.value(QStringLiteral("Langue des signes")), Nums{9});
    QVERIFY(p.texteCSV.startsWith(QStringLiteral("Données;Nombre de CV\r\n")));
    QVERIFY(p.texteCSV.contains(QStringLiteral("Espagnol;4\r\n")));
    QVERIFY(p.texteCSV.contains(QStringLiteral("\"Créole; réunionnais\";2\r\n")));
    QVERIFY(!p.texteCSV.contains(QStringLiteral("Allemand")));

    // The file, UTF-8, opened by the desktop.
    QString ouvert;
    LiensFenetre::liens().ouvrirFichier = [&ouvert](const QString &c) {
      ouvert = c;
      return true;
    };
    QString erreur;
    QVERIFY2(ProjectionCV::ExporterCSV(p.texteCSV, &erreur), qPrintable(erreur));
    QCOMPARE(ouvert, ProjectionCV::FichierCSV());
    QFile fichier(ouvert);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    const QString lu = QString::fromUtf8(fichier.readAll());
    QCOMPARE(lu, p.texteCSV + QStringLiteral("\r\n"));
    const QStringList ligne = lu.split(QStringLiteral("\r\n"));
    QCOMPARE(ligne.size(), 7);  // header, four terms, the empty line, after the last CR LF
  }

  void geometrieTermes_data() {
    QTest::addColumn<int>("trouves");
    QTest::addColumn<int>("dessines");
    QTest::addColumn<int>("hauteur");
    QTest::newRow("one") << 1 << 1 << 500;
    QTest::newRow("thirty-four") << 34 << 34 << 5700 / 34;
    QTest::newRow("forty") << 40 << 34 << 5700 / 34;
    QTest::newRow("none") << 0 << 0 << 0;
  }
  void geometrieTermes() {
    QFETCH(int, trouves);
    QFETCH(int, dessines);
    QFETCH(int, hauteur);
    QCOMPARE(ProjectionCV::NombreBarresDessinees(trouves), dessines);
    QCOMPARE(ProjectionCV::HauteurBarreTerme(trouves), hauteur);
  }

  // The narrowing clicks: first age band, estimates, exclusive categories, a bar without
  // numbers, the reset; the conditions run on both engines.
  void narrowing_data() { Support::moteurs_data(); }
  void narrowing() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QDate j = Horloge::aujourdhui();
    Nums jeunes;
    for (int i = 0; i < 4; ++i) jeunes << candidat(j.addDays(-5476 - i), QStringLiteral("F"), 2);
    for (int i = 0; i < 4; ++i) candidat(j.addDays(-7301 - i), QStringLiteral("M"), 3);
    candidat(j.addDays(-7301), QStringLiteral("H"), 3);

    SelectionGraphique::Selection s;
    QVERIFY(!s.Age(0, j));  // nothing projected yet: ignored
    s.Projetee(ProjectionCV::CalculerProjection(s.filtre(), j));
    QCOMPARE(s.nbContacts(), QStringLiteral("9"));
    QCOMPARE(s.nbRes(), 9);
    QVERIFY(s.Age(0, j));
    QCOMPARE(s.nbRes(), 4);
    QVERIFY(!s.estimation());
    QCOMPARE(s.criteres(), QStringList{QStringLiteral("AGE :  15 à 20")});
    QCOMPARE(lignes(s.filtre()), jeunes);
    // A second band excludes the first: nobody, exactly.
    QVERIFY(s.Age(1, j));
    QCOMPARE(s.nbRes(), 0);
    QVERIFY(lignes(s.filtre()).isEmpty());

    s.Reinitialiser();
    s.Projetee(ProjectionCV::CalculerProjection(s.filtre(), j));
    // Men, "H" included, then a level: an estimate from the last projection.
    QVERIFY(s.Sexe(false));
    QCOMPARE(s.nbRes(), 5);
    QCOMPARE(lignes(s.filtre()).size(), 5);
    QVERIFY(s.Niveau(3));
    QVERIFY(s.estimation());
    QCOMPARE(s.nbRes(), SelectionGraphique::Selection::Estimer(5, 5, 9));
    QCOMPARE(s.nbRes(), 2);
    QCOMPARE(lignes(s.filtre()).size(), 5);
    QVERIFY(!s.Age(0, j));  // two or fewer: ignored
    // Women after men: both tests ask for women.
    s.Reinitialiser();
    s.CompterTout();
    QVERIFY(s.Sexe(false));
    QVERIFY(s.Sexe(true));
    QCOMPARE(lignes(s.filtre()).size(), 4);
    QCOMPARE(s.criteres().size(), 2);

    // A term bar restarts the condition (or narrows it with a key); a bar without numbers
    // selects nobody.
    s.Terme(jeunes.mid(0, 3), QStringLiteral("ANGLAIS"), false);
    QVERIFY(!s.estimation());
    QCOMPARE(s.criteres(), QStringList{QStringLiteral("ANGLAIS")});
    s.Projetee(ProjectionCV::CalculerProjection(s.filtre(), j));
    QCOMPARE(s.nbRes(), 3);
    QCOMPARE(s.nbContacts(), QStringLiteral("9"));  // kept from the first projection
    s.Terme(jeunes.mid(2), QStringLiteral("JAVA"), true);
    s.Projetee(ProjectionCV::CalculerProjection(s.filtre(), j));
    QCOMPARE(s.nbRes(), 1);
    QCOMPARE(lignes(s.filtre()), Nums{jeunes.at(2)});
    s.Terme({}, QStringLiteral("VIDE"), false);
    QCOMPARE(s.nbRes(), 0);
    QVERIFY(lignes(s.filtre()).isEmpty());
    s.Projetee(ProjectionCV::CalculerProjection(s.filtre(), j));
    QCOMPARE(s.nbRes(), 0);
  }

  void estimation_data() {
    QTest::addColumn<qint64>("nbRes");
    QTest::addColumn<qint64>("nombre");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("attendu");
    QTest::newRow("integer part") << qint64(10) << qint64(1) << qint64(3) << qint64(3);
    QTest::newRow("zero total") << qint64(10) << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("large") << qint64(100000) << qint64(40000) << qint64(80000) << qint64(50000);
  }
  void estimation() {
    QFETCH(qint64, nbRes);
    QFETCH(qint64, nombre);
    QFETCH(qint64, total);
    QFETCH(qint64, attendu);
    QCOMPARE(SelectionGraphique::Selection::Estimer(nbRes, nombre, total), attendu);
  }
};

QTEST_GUILESS_MAIN(TstProjectionCV)
#include "tst_projectioncv.moc"
