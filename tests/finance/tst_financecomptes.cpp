// The finance window as an accountant checks it, on a real X screen of a user's size, on both
// engines: amounts typed in French or English forms read alike by the live totals and the save,
// every line of a credit note deducted as it is typed, a decimal discount that survives
// reopening and a payment, a line with a price and no article refused with its message, a
// credit note made from an invoice then edited to part of it told at the save. With
// TAMSROW_TEST_SHOTS set, each state is saved there as a PNG (the second run: 1024 x 768).
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QtTest>
#include <memory>

#include "common/conversions.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/chiffreaffaires.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "finance/ecransfinance.h"
#include "finance/formdetailfinance.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "ui/controles.h"

namespace {

const QString kFenetre = QStringLiteral("FormDetailFinance");

// The text of column `nom` of the current _data row.
#define QFETCH_VALUE_TEXTE(nom) \
  (*static_cast<QString *>(QTest::qData(#nom, ::qMetaTypeId<QString>())))

void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

// Typed key by key; a character no key of the test's keyboard gives ("€", typed with AltGr+E)
// comes as the key event of its text.
void taper(QLineEdit *e, const QString &texte) {
  e->clear();
  for (const QChar c : texte) {
    if (c.unicode() < 128)
      QTest::keyClick(e, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

QVariantMap ligne(qint64 num) {
  return Sql::ligne(QStringLiteral("SELECT * FROM Finance WHERE Num = ?"), {num});
}

qint64 dernier() {
  return Sql::valeur(QStringLiteral("SELECT MAX(Num) FROM Finance")).toLongLong();
}

}  // namespace

class TstFinanceComptes : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  qint64 m_soc = 0;

  FormDetailFinance *nouveau(const QString &type) {
    auto *w = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    if (!w) return nullptr;
    w->setProperty("NumSoc", m_soc);
    w->setProperty("Soc", QStringLiteral("Atelier Martin\r\n8 quai Est\r\n33000 Bordeaux"));
    w->setProperty("Utilisateur", principale().Utilisateur);
    w->setProperty("DateCreation", QStringLiteral("16/03/2026"));
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) return nullptr;
    w->ChoisirType(type);
    return w;
  }

  FormDetailFinance *ouvrir(qint64 num) {
    auto *w = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    if (!w) return nullptr;
    w->setProperty("Num", num);
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) return nullptr;
    return w;
  }

  // The window stands whole on the screen.
  static bool surLEcran(QWidget *w) {
    const QRect ecran = w->screen()->availableGeometry();
    return ecran.contains(w->frameGeometry()) || ecran.contains(w->geometry());
  }

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Parametres::FixerValeur(QStringLiteral("TVA"), QStringLiteral("20"));
    Finance::EnregistrerEcrans();
    m_soc = Sql::inserer(QStringLiteral("Societes"),
                         {{QStringLiteral("RaisonSociale"), QStringLiteral("Atelier Martin")},
                          {QStringLiteral("Ville"), QStringLiteral("Bordeaux")}});
  }
  void cleanup() {
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
  }

  // A price typed with its thousands grouped by points, or with blanks and the euro sign, and a
  // rate with its percent sign: the live totals read them as the save does, and the save keeps
  // them (never 1,23 on screen and a refusal at the save).
  void montantsTapes_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("prix");
    QTest::addColumn<QString>("tva");
    QTest::addColumn<QString>("totalHT");
    QTest::addColumn<QString>("totalTTC");
    QTest::addColumn<double>("stocke");
    for (const auto &paire : {std::pair{Support::Moteur::SQLite, "sqlite"},
                              std::pair{Support::Moteur::MariaDB, "mariadb"}}) {
      const auto l = [&](const char *nom, const char *prix, const char *tva, const char *ht,
                         const char *ttc, double stocke) {
        QTest::newRow(qPrintable(
            QStringLiteral("%1 %2").arg(QLatin1String(paire.second), QString::fromUtf8(nom))))
            << paire.first << QString::fromUtf8(prix) << QString::fromUtf8(tva)
            << QString::fromUtf8(ht) << QString::fromUtf8(ttc) << stocke;
      };
      // 2 x 1 234,56 = 2 469,12 HT; 20 %: 2 962,94 TTC.
      l("milliers à l'allemande", "1.234,56", "20", "2 469,12", "2 962,94", 1234.56);
      // 2 x 1 200,50 = 2 401,00 HT; 10 %: 2 641,10 TTC.
      l("euros et taux en pour cent", "1 200,50 €", "10 %", "2 401,00", "2 641,10", 1200.5);
      // 2 x 1 234,56 HT at 20 %.
      l("milliers à l'anglaise", "1,234.56", "20", "2 469,12", "2 962,94", 1234.56);
    }
  }
  void montantsTapes() {
    QFETCH(QString, prix);
    QFETCH(QString, tva);
    QFETCH(double, stocke);
    Systeme::RepondeurEnregistreur repondeur;
    FormDetailFinance *w = nouveau(QStringLiteral("Facture"));
    QVERIFY(w);
    QVERIFY(surLEcran(w));
    taper(w->Champ("Article1"), QStringLiteral("Charpente"));
    taper(w->Champ("Quantite1"), QStringLiteral("2"));
    taper(w->Champ("Montant1"), prix);
    taper(w->Champ("TVA1"), tva);
    QTRY_COMPARE(w->Champ("TotalHT")->text(), QFETCH_VALUE_TEXTE(totalHT));
    QCOMPARE(w->Champ("TotalTTC")->text(), QFETCH_VALUE_TEXTE(totalTTC));
    Support::photo(w, QStringLiteral("financecomptes-montants") + Support::suffixe());
    cliquer(w->Valider);
    QCOMPARE(repondeur.textes(), QStringList());
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    const QVariantMap r = ligne(dernier());
    QCOMPARE(r.value("Montant1").toDouble(), stocke);
    QCOMPARE(Systeme::TexteMontant(r.value("TotalTTC").toDouble()), QFETCH_VALUE_TEXTE(totalTTC));
  }

  // A credit note typed with a line of -1 000 and one of 50 without "-": the window shows both
  // deducted as they are typed (-1 050,00 HT, never -950,00), says so under the totals, and
  // stores both negative.
  void avoirSignesMeles_data() { Support::moteurs_data(); }
  void avoirSignesMeles() {
    Systeme::RepondeurEnregistreur repondeur;
    FormDetailFinance *w = nouveau(QStringLiteral("Avoir"));
    QVERIFY(w);
    QVERIFY(w->NoteAvoir->isVisible());
    taper(w->Champ("Article1"), QStringLiteral("Prestation"));
    taper(w->Champ("Montant1"), QStringLiteral("-1000"));
    taper(w->Champ("Article2"), QStringLiteral("Frais"));
    taper(w->Champ("Montant2"), QStringLiteral("50"));
    QTRY_COMPARE(w->Champ("TotalHT")->text(), QStringLiteral("-1 050,00"));
    QCOMPARE(w->Champ("PUHT2")->text(), QStringLiteral("-50,00"));
    QCOMPARE(w->Champ("TotalTTC")->text(), QStringLiteral("-1 260,00"));
    Support::photo(w, QStringLiteral("financecomptes-avoir") + Support::suffixe());
    cliquer(w->Valider);
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    const QVariantMap r = ligne(dernier());
    QCOMPARE(r.value("Montant2").toDouble(), -50.0);
    QCOMPARE(r.value("TotalHT").toDouble(), -1050.0);
    QCOMPARE(r.value("TotalTTC").toDouble(), -1260.0);
    // Reopened, it shows what it stored.
    w = ouvrir(r.value("Num").toLongLong());
    QVERIFY(w);
    QCOMPARE(w->Champ("Montant2")->text(), QStringLiteral("-50,00"));
    w->CalculerTotaux();
    QCOMPARE(w->Champ("TotalTTC")->text(), QStringLiteral("-1 260,00"));
  }

  // A discount of 12,5 %: reopened, the window shows 12,5 and the totals stored; a payment
  // recorded then stores the same total (1 050,00, never 1 056,00).
  void remiseDecimaleRouverte_data() { Support::moteurs_data(); }
  void remiseDecimaleRouverte() {
    Systeme::RepondeurEnregistreur repondeur;
    FormDetailFinance *w = nouveau(QStringLiteral("Facture"));
    QVERIFY(w);
    taper(w->Champ("Article1"), QStringLiteral("Audit"));
    taper(w->Champ("Montant1"), QStringLiteral("1000"));
    taper(w->Champ("TVA1"), QStringLiteral("20"));
    taper(w->Champ("Pourcentage"), QStringLiteral("12,5"));
    QTRY_COMPARE(w->Champ("TotalTTC")->text(), QStringLiteral("1 050,00"));
    QCOMPARE(w->Champ("Remise")->text(), QStringLiteral("150,00"));
    cliquer(w->Valider);
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    const qint64 num = dernier();
    w = ouvrir(num);
    QVERIFY(w);
    QCOMPARE(w->Champ("Pourcentage")->text(), QStringLiteral("12,5"));
    // The window's pass, a second later, keeps the stored totals.
    QTest::qWait(1200);
    QCOMPARE(w->Champ("TotalTTC")->text(), QStringLiteral("1 050,00"));
    QCOMPARE(w->Champ("TotalHT")->text(), QStringLiteral("875,00"));
    w->ChoisirMode(QStringLiteral("Virement"));
    QCOMPARE(w->Champ("MontantRegle")->text(), QStringLiteral("1 050,00"));
    QCOMPARE(w->Champ("Etat")->text(), QStringLiteral("Réglé"));
    Support::photo(w, QStringLiteral("financecomptes-remise") + Support::suffixe());
    cliquer(w->Valider);
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    const QVariantMap r = ligne(num);
    QCOMPARE(r.value("TotalTTC").toDouble(), 1050.0);
    QCOMPARE(r.value("Remise").toDouble(), 150.0);
    QCOMPARE(r.value("MontantRegle").toDouble(), 1050.0);
    QCOMPARE(r.value("Etat").toString(), QStringLiteral("Réglé"));
    QCOMPARE(repondeur.textes(), QStringList());
  }

  // A line with a quantity and a price but no article: the totals leave it out, the save is
  // refused with a message naming the line, the window stays with what was typed, nothing is
  // stored; once its article is typed, the line counts and is stored.
  void ligneSansArticle_data() { Support::moteurs_data(); }
  void ligneSansArticle() {
    Systeme::RepondeurEnregistreur repondeur;
    FormDetailFinance *w = nouveau(QStringLiteral("Facture"));
    QVERIFY(w);
    taper(w->Champ("Article1"), QStringLiteral("Audit"));
    taper(w->Champ("Montant1"), QStringLiteral("1000"));
    taper(w->Champ("Quantite2"), QStringLiteral("2"));
    taper(w->Champ("Montant2"), QStringLiteral("100"));
    QTRY_COMPARE(w->Champ("TotalHT")->text(), QStringLiteral("1 000,00"));
    QCOMPARE(w->Champ("PUHT2")->text(), QString());
    Support::photo(w, QStringLiteral("financecomptes-sansarticle") + Support::suffixe());
    cliquer(w->Valider);
    QCOMPARE(repondeur.textes(),
             QStringList{QStringLiteral(
                 "La ligne 2 a un prix mais aucun article : aucun total ne la compterait. "
                 "Saisissez son article, ou effacez son prix et sa quantité.")});
    QTest::qWait(50);
    QVERIFY(Ecrans::EstCharge(kFenetre));
    QCOMPARE(w->Champ("Quantite2")->text(), QStringLiteral("2"));
    QCOMPARE(w->Champ("Montant2")->text(), QStringLiteral("100,00"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Finance")).toInt(), 0);
    taper(w->Champ("Article2"), QStringLiteral("Déplacement"));
    QTRY_COMPARE(w->Champ("TotalHT")->text(), QStringLiteral("1 200,00"));
    cliquer(w->Valider);
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    QCOMPARE(ligne(dernier()).value("TotalHT").toDouble(), 1200.0);
    QCOMPARE(repondeur.nombre(), 1);
  }

  // "Créer l'avoir correspondant", then the credit note edited to part of the invoice: the save
  // tells that the invoice is no longer cancelled and counts again; the invoice shows it.
  void avoirPartielDit_data() { Support::moteurs_data(); }
  void avoirPartielDit() {
    Systeme::RepondeurEnregistreur repondeur;
    FormDetailFinance *w = nouveau(QStringLiteral("Facture"));
    QVERIFY(w);
    taper(w->Champ("Article1"), QStringLiteral("Audit"));
    taper(w->Champ("Montant1"), QStringLiteral("1000"));
    taper(w->Champ("TVA1"), QStringLiteral("20"));
    QTRY_COMPARE(w->Champ("TotalTTC")->text(), QStringLiteral("1 200,00"));
    cliquer(w->Valider);
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    const qint64 facture = dernier();
    w = ouvrir(facture);
    QVERIFY(w);
    w->PreparerMenu();
    w->MenuCreerAvoir->trigger();  // "Confirmez-vous la création de l'avoir ... ?": Ok
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    const qint64 avoir = dernier();
    QCOMPARE(ligne(avoir).value("Conditions").toString(),
             ChiffreAffaires::LienAvoir(m_soc, facture));
    QCOMPARE(ligne(facture).value("Etat").toString(), QStringLiteral("Annulée"));
    repondeur.vider();

    w = ouvrir(avoir);
    QVERIFY(w);
    QCOMPARE(w->Champ("Conditions")->text(), ChiffreAffaires::LienAvoir(m_soc, facture));
    taper(w->Champ("Montant1"), QStringLiteral("250"));
    QTRY_COMPARE(w->Champ("TotalTTC")->text(), QStringLiteral("-300,00"));
    Support::photo(w, QStringLiteral("financecomptes-avoirpartiel") + Support::suffixe());
    cliquer(w->Valider);
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    QCOMPARE(repondeur.nombre(), 1);
    QCOMPARE(repondeur.dernier(),
             QStringLiteral("La facture n° 1 (1 200,00 TTC) n'est plus annulée : aucun avoir ne "
                            "crédite plus tout son montant. Elle compte de nouveau dans le "
                            "chiffre d'affaires et les créances, avec l'état « Non réglé », et "
                            "ses avoirs en sont déduits pour leur montant."));
    QCOMPARE(ligne(facture).value("Etat").toString(), QStringLiteral("Non réglé"));
    QCOMPARE(ligne(avoir).value("TotalTTC").toDouble(), -300.0);
    w = ouvrir(facture);
    QVERIFY(w);
    QCOMPARE(w->Champ("Etat")->text(), QStringLiteral("Non réglé"));
  }
};

QTEST_MAIN(TstFinanceComptes)
#include "tst_financecomptes.moc"
