// The documents of a job offer: the offer folder's page on the local base (files listed with
// escaped names, added, deleted after confirmation, opened only when the folder holds them)
// and the stored documents of the shared base in blob mode.
#include <QtTest>

#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "offers/piecesao.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

namespace {

// Gives back the path so a test can hand it on; an empty string means the file could not be
// opened. WriteOnly truncates, so writing the same name again replaces the content, which the "C2"
// step below relies on.
QString ecrire(const QString &dossier, const QString &nom, const QByteArray &contenu) {
  QDir().mkpath(dossier);
  QFile f(dossier + QLatin1Char('/') + nom);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(contenu);
  return f.fileName();
}

// A missing file and an empty one both read as an empty string, so a page that was not written
// fails at the contains checks.
QString lire(const QString &chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

class TstPiecesAO : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;

 private slots:
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  // The base goes first, while the environment made before it in init still stands. Resetting a
  // null pointer does nothing, so this also holds when a test stopped before opening its base.
  void cleanup() {
    m_base.reset();
    m_env.reset();
  }

  void dossier() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::Moteur::SQLite);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    const QString source = m_env->nouveauDossier(QStringLiteral("source"));
    const QString a = ecrire(source, QStringLiteral("Fiche R&D été.pdf"), "A");
    const QString b = ecrire(source, QStringLiteral("contrat.doc"), "B");
    const QString dossierAO = PiecesJointes::DossierAO(7);
    // Checked before the page is written, so that the folder found afterwards can be put down to
    // EcrirePage.
    QVERIFY(!QFileInfo::exists(dossierAO));

    // The page of an offer without documents: its folder is created.
    QString page = lire(PiecesAO::EcrirePage(7).valeur);
    QVERIFY(QFileInfo(dossierAO).isDir());
    QVERIFY(page.contains(QStringLiteral("#pjAdd")));
    QVERIFY(!page.contains(QStringLiteral("#pjDel")));

    // Add through the page: both files copied, the page lists them, names escaped.
    PiecesAO::Contexte c;
    c.numAO = 7;
    c.confirmer = Systeme::QuestionParMessage();
    // Takes the place of a file dialog: the add link gets both source paths without a window.
    c.choisirFichiers = [&] { return QStringList{a, b}; };
    QStringList ouverts;
    // Records the path instead of opening it, so the checks below can count and compare what a
    // link would have opened.
    c.ouvrir = [&](const QString &chemin) {
      ouverts << chemin;
      return true;
    };
    PiecesAO::Resultat r = PiecesAO::TraiterLien(QStringLiteral("file:///x/ficpjao.html#pjAdd"), c);
    QVERIFY(r.traite && r.pageReecrite);
    QCOMPARE(PiecesJointes::DocumentsDuDossier(dossierAO).size(), 2);
    page = lire(PiecesAO::EcrirePage(7).valeur);
    QVERIFY(page.contains(QStringLiteral("Fiche R&amp;D été.pdf")));
    QVERIFY(!page.contains(QStringLiteral("R&D")));
    const QString code = TraitementChaines::EncoderURL(QStringLiteral("Fiche R&D été.pdf"));
    // The rank in the link follows the order of the listing, which this test leaves free, hence
    // the two accepted forms.
    QVERIFY(page.contains(QStringLiteral("#pjDel1;") + code) ||
            page.contains(QStringLiteral("#pjDel2;") + code));

    // Open: only a document of the folder.
    r = PiecesAO::TraiterLien(QStringLiteral("#pj1;") + code, c);
    QCOMPARE(ouverts, QStringList{dossierAO + QStringLiteral("/Fiche R&D été.pdf")});
    // The decoded name climbs two folders up. The link still counts as handled, but ouvrir is not
    // called, so ouverts keeps its single entry.
    r = PiecesAO::TraiterLien(QStringLiteral("#pj1;") + TraitementChaines::EncoderURL(
                                                            QStringLiteral("../../Quelvar.dat")),
                              c);
    QVERIFY(r.traite);
    QCOMPARE(ouverts.size(), 1);

    // Delete: refused, then confirmed.
    Systeme::RepondeurEnregistreur messages(2);
    r = PiecesAO::TraiterLien(
        QStringLiteral("#pjDel2;") + TraitementChaines::EncoderURL(QStringLiteral("contrat.doc")),
        c);
    QCOMPARE(messages.dernier(), QStringLiteral("Confirmez-vous la suppression de ce document ?"));
    QCOMPARE(PiecesJointes::DocumentsDuDossier(dossierAO).size(), 2);
    // Answer 2 above left both files in place; answer 1 is the one that lets the deletion through.
    messages.repondre({1});
    r = PiecesAO::TraiterLien(
        QStringLiteral("#pjDel2;") + TraitementChaines::EncoderURL(QStringLiteral("contrat.doc")),
        c);
    QVERIFY(r.pageReecrite);
    QCOMPARE(PiecesJointes::DocumentsDuDossier(dossierAO),
             QStringList{QStringLiteral("Fiche R&D été.pdf")});

    // The label "Ajouter" replaces a file of the same name.
    ecrire(source, QStringLiteral("contrat.doc"), "C2");
    // contrat.doc was deleted above, so the first call copies it afresh and the second meets an
    // existing file: it must succeed too, and the content must be the rewritten "C2".
    QVERIFY(PiecesAO::AjouterFichier(7, b));
    QVERIFY(PiecesAO::AjouterFichier(7, b));
    QCOMPARE(lire(dossierAO + QStringLiteral("/contrat.doc")), QStringLiteral("C2"));
    QVERIFY(!PiecesAO::AjouterFichier(0, b));
  }

  void base() {
    m_base = std::make_unique<Support::BaseDeTest>(Support::Moteur::MariaDB);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    principale().ODBCcheminPJ = m_base->dossier() + QStringLiteral("/pj(MySQL)");
    QVERIFY(ModFicODBC::EstModeMySQL());
    const QString source = m_env->nouveauDossier(QStringLiteral("source"));
    const QString a = ecrire(source, QStringLiteral("offre été.txt"), "contenu");
    QVERIFY(PiecesAO::AjouterFichier(9, a));
    // In blob mode the link carries the number of the stored row, not a rank in a listing, so it
    // has to be read back before the expected link can be built.
    const QVariant num = Sql::valeur(QStringLiteral("SELECT Num FROM DocumentsAo WHERE NumAo = 9"));
    QVERIFY(num.isValid());
    const QString page = lire(PiecesAO::EcrirePage(9).valeur);
    const QString cible = num.toString() + QLatin1Char(';') +
                          TraitementChaines::EncoderURL(QStringLiteral("offre été.txt"));
    QVERIFY(page.contains(QStringLiteral("#pjDel") + cible));
    Systeme::RepondeurEnregistreur messages(1);
    PiecesAO::Contexte c;
    c.numAO = 9;
    c.confirmer = Systeme::QuestionParMessage();
    const PiecesAO::Resultat r = PiecesAO::TraiterLien(QStringLiteral("#pjDel") + cible, c);
    QVERIFY(r.traite);
    // The count has no condition on the offer: the single document added above must be gone and
    // nothing else may be stored.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM DocumentsAo")).toInt(), 0);
  }
};

QTEST_MAIN(TstPiecesAO)
#include "tst_piecesao.moc"
