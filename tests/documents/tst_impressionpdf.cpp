// The print steps on a real web engine, offscreen: the page written in this copy's own file,
// loaded into the hidden page and printed to a PDF whose text is read back. With
// TAMSROW_TEST_SHOTS set, the first page of each PDF is saved there as a PNG.

#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "common/fichiers.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/base.h"
#include "documents/impression.h"
#include "semisimpression.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/textepdf.h"
#include "ui/pageweb.h"

using Support::Moteur;
using namespace ModImpression;

class TstImpressionPdf : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  QStringList m_pdfs;  // one per preview opened
  QString m_nom;

  // The preview replaced by a PDF printer: the loaded page printed to a file.
  void lierApercu() {
    DefinirApercu([this](PageWeb &page) {
      const QString fichier = m_env->racine() + QStringLiteral("/%1.pdf").arg(m_nom);
      QSignalSpy fini(&page, &PageWeb::ImprimeEnPdf);
      page.EnregistrerPdf(fichier);
      if (!fini.wait(30000) || !fini.first().at(1).toBool()) return false;
      m_pdfs << fichier;
      return true;
    });
  }

  QString lirePdf() {
    if (m_pdfs.isEmpty()) return {};
    const QString dossier = qEnvironmentVariable("TAMSROW_TEST_SHOTS");
    if (!dossier.isEmpty())
      Support::imagePdf(m_pdfs.last(), dossier + QStringLiteral("/impression-%1.png").arg(m_nom),
                        72);
    return Support::textePdf(m_pdfs.last());
  }

 private slots:
  void initTestCase() {
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Moteur::SQLite);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    QString erreur;
    QVERIFY2(SemisImpression::semer(&erreur), qPrintable(erreur));
    principale().Utilisateur = QStringLiteral("Paul");
    lierApercu();
  }
  void cleanupTestCase() {
    DefinirApercu({});
    m_base.reset();
    m_env.reset();
  }
  void init() { m_pdfs.clear(); }

  void listeImprimee() {
    m_nom = QStringLiteral("liste");
    Systeme::RepondeurEnregistreur repondeur;
    const Systeme::AvisValeur<QString> liste = ImprimerRequete(
        QStringLiteral("Sociétés par catégorie"),
        Filtre(QStringLiteral("SELECT Categorie AS Rupture, RaisonSociale, Ville FROM Societes "
                              "ORDER BY Categorie, RaisonSociale")));
    QVERIFY(liste.avis.ok && liste.avis.message.isEmpty());
    const QString chemin = liste.valeur;
    QCOMPARE(repondeur.nombre(), 0);
    QCOMPARE(chemin, CheminPage());
    QVERIFY(chemin.startsWith(m_env->dossierTemp()));
    QCOMPARE(m_pdfs.size(), 1);
    const QString t = lirePdf();
    for (const char *attendu : {"Sociétés par catégorie", "CLIENT", "PROSPECT", "Azurine <SA>",
                                "Pelmatic & fils", "Orphée", "Nombre d'occurrences : 5"})
      QVERIFY2(t.contains(QString::fromUtf8(attendu)), attendu);
    // The page on disk is UTF-8 and says so.
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    QVERIFY(octets.startsWith("<meta charset=\"utf-8\">"));
    QVERIFY(octets.contains(QStringLiteral("Orphée").toUtf8()));
  }

  void reportingSansImpression() {
    m_nom = QStringLiteral("reporting");
    const QString chemin =
        ImprimerRequete(QStringLiteral("Reporting. Sociétés"),
                        Filtre(QStringLiteral("SELECT RaisonSociale FROM Societes")))
            .valeur;
    QVERIFY(QFile::exists(chemin));
    QVERIFY(m_pdfs.isEmpty());
  }

  void dossierImprime() {
    m_nom = QStringLiteral("dossier");
    Systeme::RepondeurEnregistreur repondeur;
    QVERIFY(Systeme::Afficher(ImprimerDossierSociete(1)));
    QCOMPARE(repondeur.nombre(), 0);
    QCOMPARE(m_pdfs.size(), 1);
    const QString t = lirePdf();
    for (const char *attendu : {"Dossier société", "Pelmatic & fils", "Claire Durand", "Lefèvre",
                                "Audit <sécurité>", "Suivi et évènements"})
      QVERIFY2(t.contains(QString::fromUtf8(attendu)), attendu);
  }

  void agendaEtFicheImprimes() {
    m_nom = QStringLiteral("agenda");
    QVERIFY(ImprimerActions(4, QStringLiteral("18/03/2026"), QString()).ok);
    QCOMPARE(m_pdfs.size(), 1);
    QVERIFY(lirePdf().contains(QStringLiteral("Semaine du 16/03/2026 au 22/03/2026")));
    m_nom = QStringLiteral("evenement");
    QVERIFY(ImprimerEvenement(1).ok);
    QCOMPARE(m_pdfs.size(), 2);
    QVERIFY(lirePdf().contains(QStringLiteral("avec Claire <directrice>")));
    m_nom = QStringLiteral("postes");
    QVERIFY(ImprimerPostes(1, false).ok);
    QCOMPARE(m_pdfs.size(), 3);
    QVERIFY(lirePdf().contains(QStringLiteral("25 Candidats")));
  }

  // A print asked while another is still being prepared or previewed is refused with its own
  // message, not as a fault of the file; the first one prints its own page, though the refused
  // one wrote the shared page while the first was loading it.
  void impressionDejaEnCours_data() {
    QTest::addColumn<bool>("pendantChargement");
    QTest::newRow("pendant le chargement") << true;
    QTest::newRow("pendant l'aperçu") << false;
  }
  void impressionDejaEnCours() {
    QFETCH(bool, pendantChargement);
    m_nom = QStringLiteral("occupe");
    Systeme::RepondeurEnregistreur repondeur;
    int apercus = 0;
    // The second print as a window asks for it, showing what it returns.
    const auto seconde = [] {
      Systeme::Afficher(
          ImprimerRequete(QStringLiteral("Sociétés"),
                          Filtre(QStringLiteral("SELECT RaisonSociale FROM Societes")))
              .avis);
    };
    QMetaObject::Connection lien;
    if (pendantChargement)
      lien = connect(Navigateur(), &PageWeb::Debut, this, [&] {
        disconnect(lien);
        seconde();
      });
    DefinirApercu([&](PageWeb &page) {
      ++apercus;
      if (!pendantChargement) seconde();
      const QString fichier = m_env->racine() + QStringLiteral("/%1.pdf").arg(m_nom);
      QSignalSpy fini(&page, &PageWeb::ImprimeEnPdf);
      page.EnregistrerPdf(fichier);
      if (!fini.wait(30000) || !fini.first().at(1).toBool()) return false;
      m_pdfs << fichier;
      return true;
    });
    QVERIFY(EcrirePage(QStringLiteral("<html><body>Statistiques</body></html>")));
    const Systeme::AvisValeur<Issue> impression = ImprimerPage(CheminPage());
    const Issue premiere = impression.valeur;
    QVERIFY(impression.avis.ok && impression.avis.message.isEmpty());
    disconnect(lien);
    lierApercu();
    QCOMPARE(premiere, Issue::Imprime);
    QCOMPARE(apercus, 1);
    QCOMPARE(repondeur.textes(), QStringList{kMessageOccupe});
    const QString t = lirePdf();
    QVERIFY2(t.contains(QStringLiteral("Statistiques")), qPrintable(t));
    QVERIFY2(!t.contains(QStringLiteral("Pelmatic")), qPrintable(t));
    // The refused print's page is still written (what a later send to Word reads), and the
    // first print's private copy is gone.
    QVERIFY(Systeme::LireFichier(CheminPage()).contains(QStringLiteral("Pelmatic")));
    QCOMPARE(
        QDir(m_env->dossierTemp()).entryList({QStringLiteral("TempOrvelle*-*.html")}, QDir::Files),
        QStringList());
  }

  void pageIntrouvable() {
    // A page that never loads: no preview, the list print's message.
    m_nom = QStringLiteral("absente");
    Systeme::RepondeurEnregistreur repondeur;
    const Systeme::AvisValeur<Issue> impression =
        ImprimerPage(m_env->racine() + QStringLiteral("/absente.html"));
    QCOMPARE(impression.valeur, Issue::DelaiDepasse);
    // Its caller tells it in its own words.
    QVERIFY(!impression.avis.ok && impression.avis.message.isEmpty());
    QVERIFY(m_pdfs.isEmpty());
  }
};

QTEST_MAIN(TstImpressionPdf)
#include "tst_impressionpdf.moc"
