// The import assistant's runs without a window, on a real base of each engine: the result
// line, the folder-tree listing, a file run through the engine (documents read in a worker),
// a stop request honoured at the next document, the deferred queue of synchronised mode and
// the signal file of the "Import" mode.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include "candidates/executionimport.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

using namespace AssistantImport;

namespace {

QString copie(const QString &dossier, const QString &fixture, const QString &nom = {}) {
  const QString source = Support::fixture(u"cv/"_qs + fixture);
  const QString cible = dossier + u'/' + (nom.isEmpty() ? fixture : nom);
  QFile::remove(cible);
  return QFile::copy(source, cible) ? cible : QString();
}

qint64 compte(const QString &table) {
  return Sql::valeur(u"SELECT COUNT(*) FROM "_qs + table).toLongLong();
}

// Runs to the end; the run hands control back to the event loop between documents.
bool executer(ExecutionFichiers &run) {
  QSignalSpy fin(&run, &ExecutionFichiers::termine);
  run.demarrer();
  return fin.count() > 0 || fin.wait(120000);
}

}  // namespace

class TstExecutionImport : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    Horloge::fixer(Support::instantDeReference());
    principale().reinitialiser();
    principale().Utilisateur = u"testeur"_qs;
  }
  void cleanup() { m_env.reset(); }

  void ligneResultat_data() {
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("prenom");
    QTest::addColumn<bool>("blanc");
    QTest::addColumn<QString>("ligne");
    QTest::newRow("court") << u"/a/b/dix_car.ab"_qs << u"DUPONT"_qs << u"Jean"_qs << true
                           << u"dix_car.ab"_qs + QString(20, u' ') + u" DUPONT Jean"_qs +
                                  QString(14, u' ') + u"Créé"_qs;
    QTest::newRow("coupé") << u"/x/un_nom_de_fichier_bien_trop_long_pour_sa_colonne.pdf"_qs
                           << u"DE LA FONTAINE-MARTIN"_qs << u"Jean-Christophe"_qs << true
                           << u"un_nom_de_fichier_bien_trop_lo DE LA FONTAINE-MARTIN JeaCréé"_qs;
    QTest::newRow("mail sans blanc")
        << u"cv.doc"_qs << QString() << QString() << false
        << u"cv.doc"_qs + QString(24, u' ') + QString(25, u' ') + u"Créé"_qs;
  }
  void ligneResultat() {
    QFETCH(QString, chemin);
    QFETCH(QString, nom);
    QFETCH(QString, prenom);
    QFETCH(bool, blanc);
    QFETCH(QString, ligne);
    QCOMPARE(LigneResultat(chemin, nom, prenom, u"Créé"_qs, blanc), ligne);
  }

  // Breadth first: the root's files, then each level's folders in name order; only the
  // document patterns, whatever their case; the folder list is kept between two choices.
  void listerArbre_data() { Support::moteurs_data(); }
  void listerArbre() {
    const QString racine = m_env->nouveauDossier(u"arbre"_qs);
    QVERIFY(QDir().mkpath(racine + u"/b/profond"_qs));
    QVERIFY(QDir().mkpath(racine + u"/a"_qs));
    for (const QString &f : {u"/z.pdf"_qs, u"/image.png"_qs, u"/b/profond/p.doc"_qs, u"/a/x.TXT"_qs,
                             u"/b/y.odt"_qs, u"/a/note.xls"_qs})
      QVERIFY(Systeme::EcrireTexte(racine + f, u"x"_qs));
    QStringList dossiers;
    const QStringList fichiers = ListerArbre(dossiers, racine);
    QCOMPARE(fichiers, QStringList({racine + u"/z.pdf"_qs, racine + u"/a/x.TXT"_qs,
                                    racine + u"/b/y.odt"_qs, racine + u"/b/profond/p.doc"_qs}));
    QCOMPARE(dossiers.size(), 4);
    const QString vide = m_env->nouveauDossier(u"vide"_qs);
    QVERIFY(ListerArbre(dossiers, vide).size() == 4);  // the earlier folders are listed again
    QCOMPARE(dossiers.size(), 5);
  }

  // A run over three documents: two CVs created, a bill refused, one line each, in order;
  // then a stop request after the first document leaves the others untouched.
  void run_data() { Support::moteurs_data(); }
  void run() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QString d = m_env->nouveauDossier(u"cv"_qs);
    const QStringList chemins{copie(d, u"cv01.txt"_qs), copie(d, u"facture33.txt"_qs),
                              copie(d, u"cv02.txt"_qs)};
    ExecutionFichiers run(chemins, false);
    QSignalSpy lignes(&run, &ExecutionFichiers::documentTermine);
    QSignalSpy libelles(&run, &ExecutionFichiers::libelle);
    QVERIFY(executer(run));
    QVERIFY(!run.interrompue());
    QCOMPARE(lignes.count(), 3);
    QCOMPARE(lignes.at(0).at(0).toInt(), 0);
    QVERIFY2(lignes.at(0).at(1).toString().startsWith(u"cv01.txt"_qs + QString(22, u' ') +
                                                      u" ROUSSELOT"_qs),
             qPrintable(lignes.at(0).at(1).toString()));
    QVERIFY(lignes.at(0).at(1).toString().endsWith(u"Créé"_qs));
    QVERIFY2(lignes.at(1).at(1).toString().endsWith(u"Ni CV ni lettre"_qs),
             qPrintable(lignes.at(1).at(1).toString()));
    QVERIFY2(lignes.at(2).at(1).toString().endsWith(u"Créé"_qs),
             qPrintable(lignes.at(2).at(1).toString()));
    QVERIFY(run.cvCree());
    QCOMPARE(compte(u"CV"_qs), 2);
    QCOMPARE(Sql::valeur(u"SELECT Nom FROM CV ORDER BY Num"_qs).toString(), u"ROUSSELOT"_qs);
    QVERIFY(libelles.contains(QVariantList{u"Lecture fichier"_qs}));

    // Stop asked while the first document is read: it is finished, the next is not run.
    ExecutionFichiers arret({copie(d, u"cv03.txt"_qs), copie(d, u"cv04.txt"_qs)}, false);
    QSignalSpy lignes2(&arret, &ExecutionFichiers::documentTermine);
    connect(&arret, &ExecutionFichiers::documentCommence, &arret,
            [&arret] { arret.demanderArret(); });
    QVERIFY(executer(arret));
    QVERIFY(arret.interrompue());
    QCOMPARE(lignes2.count(), 1);
    QCOMPARE(compte(u"CV"_qs), 3);
  }

  // Synchronised mode: nothing analysed, every document queued whole under its own name
  // (an earlier file of that name replaced), no partial copy left; the queue then
  // integrates them.
  void differe_data() { Support::moteurs_data(); }
  void differe() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QString d = m_env->nouveauDossier(u"cv"_qs);
    const QString file = AssistImport::DossierCVaIntegrer();
    QVERIFY(QDir().mkpath(file));
    QVERIFY(Systeme::EcrireTexte(file + u"/cv01.rtf"_qs, u"ancien"_qs));
    const QString cv = copie(d, u"cv01.txt"_qs, u"cv01.rtf"_qs);
    ExecutionFichiers run({cv, d + u"/absent.pdf"_qs}, true);
    QSignalSpy lignes(&run, &ExecutionFichiers::documentTermine);
    QVERIFY(executer(run));
    QCOMPARE(lignes.count(), 2);
    for (const auto &l : lignes)
      QVERIFY(l.at(1).toString().endsWith(u"Soumis en traitement différé"_qs));
    QCOMPARE(compte(u"CV"_qs), 0);
    QCOMPARE(QDir(file).entryList(QDir::Files), QStringList{u"cv01.rtf"_qs});
    QVERIFY(Systeme::FichiersIdentiques(cv, file + u"/cv01.rtf"_qs, 1));
  }

  void signalImport_data() { Support::moteurs_data(); }
  void signalImport() {
    QVERIFY(Systeme::EcrireTexte(FichierSignalImport(), u"vieux\r\ncontenu\r\n"_qs));
    QVERIFY(EcrireSignalImport());
    QCOMPARE(Systeme::LireTexte(FichierSignalImport()), u"Integration\r\n"_qs);
    QCOMPARE(QFileInfo(FichierSignalImport()).absolutePath(),
             QFileInfo(Plateforme::DossierTemp()).absoluteFilePath());
  }
};

QTEST_MAIN(TstExecutionImport)
#include "tst_executionimport.moc"
