// The candidate quick search by telephone number through the call the start-up binding list
// ties (Shell::LierDemarrage, as main() makes them: the telephony's owner lookup), on both
// engines: a number typed as the user types it finds the candidate whose contact row holds
// it, however it was written there; a number nobody holds finds nobody.
#include <QtTest>

#include "candidates/criterescv.h"
#include "candidates/testcv.h"
#include "common/principale.h"
#include "data/sql.h"
#include "support/data/candidats.h"
#include "support/shell/liaisonsprogramme.h"

using Nums = QList<qint64>;
using TestsCV::lignes;

class TstLiaisonsRechercheCV : public TestsCV::Banc {
  Q_OBJECT

 private slots:
  void init() { preparer(QStringLiteral("Jeanne")); }
  void cleanup() { liberer(); }

  void telephone_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("stocke");  // the mobile as the contact row holds it
    QTest::addColumn<QString>("tape");
    QTest::addColumn<bool>("trouve");  // the candidate with that mobile is the only one found
    Support::lignesMoteurs("blancs", QStringLiteral("06 12 34 56 78"),
                           QStringLiteral("06 12 34 56 78"), true);
    Support::lignesMoteurs("stocké avec des points", QStringLiteral("06.12.34.56.78"),
                           QStringLiteral("0612345678"), true);
    Support::lignesMoteurs("international", QStringLiteral("06 12 34 56 78"),
                           QStringLiteral("+33 6 12 34 56 78"), true);
    Support::lignesMoteurs("inconnu", QStringLiteral("06 12 34 56 78"),
                           QStringLiteral("06 99 88 77 66"), false);
  }
  void telephone() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, stocke);
    QFETCH(QString, tape);
    QFETCH(bool, trouve);
    m_base = std::make_unique<Support::BaseDeTest>(moteur);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    Support::AjouterCandidat({{"Nom", "Alpha"}});
    const qint64 beta = Support::AjouterCandidat({{"Nom", "Beta"}});
    const QVariant socBeta =
        Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {beta});
    QCOMPARE(Sql::modifier(QStringLiteral("Contacts"), {{QStringLiteral("Mobile"), stocke}},
                           Filtre(QStringLiteral("NumSoc = ?"), {socBeta})),
             1);
    Support::LiaisonsProgramme demarrage;

    CriteresCV c;
    c.Competences = tape;
    const CriteresRechercheCV::Condition r = CriteresRechercheCV::Construire(c);
    QCOMPARE(r.raccourci, CriteresRechercheCV::Raccourci::Telephone);
    QCOMPARE(lignes(r.criteres), trouve ? Nums{beta} : Nums{});
  }
};

QTEST_MAIN(TstLiaisonsRechercheCV)
#include "tst_liaisonsrecherchecv.moc"
