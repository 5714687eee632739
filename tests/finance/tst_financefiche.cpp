// The finance window reached from the company card, on both engines: "Nouvel élément
// financier..." opens it for the card's company, "Valider" stores the invoice, refreshes the
// card's list, makes the company a client today and shows the finance panel; a stored
// document opened while the card shows another company keeps its own company, addressee and
// reference. A user without the right to change finance documents opens another user's quote
// read-only, and whatever is called anyway writes nothing.
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>

#include "common/ecrans.h"
#include "common/editions.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "companies/panneaufinance.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "finance/ecransfinance.h"
#include "finance/formdetailfinance.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "ui/controles.h"

namespace {

const QString kFenetre = QStringLiteral("FormDetailFinance");
const QString kEcran = QStringLiteral("FormProspect");

qint64 societe(const QString &nom, const QString &ville) {
  return Sql::inserer(QStringLiteral("Societes"),
                      {{QStringLiteral("RaisonSociale"), nom},
                       {QStringLiteral("Categorie"), QStringLiteral("Clients")},
                       {QStringLiteral("Adresse1"), QStringLiteral("12 avenue du Port")},
                       {QStringLiteral("CP"), QStringLiteral("13002")},
                       {QStringLiteral("Ville"), ville}});
}

void taper(QLineEdit *e, const QString &texte) {
  e->clear();
  QTest::keyClicks(e, texte);
}

}  // namespace

class TstFinanceFiche : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;

  // The company screen showing company `num`, and its card and finance panel.
  QWidget *m_ecran = nullptr;
  FicheSociete *m_carte = nullptr;
  PanneauFinance *m_finance = nullptr;

  void montrer(qint64 num) {
    Ecrans::Appeler(m_ecran, "AfficherItem", QVariant(num));
    m_carte->FinirAnimation();
  }
  bool ouvrirEcran(qint64 num) {
    m_ecran = Ecrans::Obtenir(kEcran);
    if (!m_ecran) return false;
    m_carte = m_ecran->findChild<FicheSociete *>();
    m_finance = m_ecran->findChild<PanneauFinance *>();
    if (!m_carte || !m_finance) return false;
    m_ecran->resize(1350, 700);
    m_ecran->show();
    m_carte->Timer1->stop();
    montrer(num);
    return true;
  }

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    Parametres::InitialiserDefauts();
    Parametres::FixerValeur(QStringLiteral("TVA"), QStringLiteral("20"));
    principale().Utilisateur = QStringLiteral("paul");
    principale().Droits.clear();
    principale().NbProcessus = QStringLiteral("0");
    Societes::EnregistrerEcrans();
    Finance::EnregistrerEcrans();
  }
  void cleanup() {
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
  }

  void nouvelleFactureDepuisLaFiche_data() { Support::moteurs_data(); }
  void nouvelleFactureDepuisLaFiche() {
    const qint64 azur = societe(QStringLiteral("Azur"), QStringLiteral("Marseille"));
    const qint64 boreal = societe(QStringLiteral("Boréal"), QStringLiteral("Lille"));
    QVERIFY(ouvrirEcran(azur));
    m_finance->NouvelElementFinancier_Click();
    auto *w = qobject_cast<FormDetailFinance *>(Ecrans::SiCharge(kFenetre));
    QVERIFY(w);
    QCOMPARE(w->NumSoc(), azur);
    QVERIFY(w->Soc->toPlainText().startsWith(QStringLiteral("Azur\n")));
    w->ChoisirType(QStringLiteral("Facture"));
    taper(w->Champ("Article1"), QStringLiteral("Installation"));
    taper(w->Champ("Montant1"), QStringLiteral("1500"));
    w->CalculerTotaux();
    QCOMPARE(w->Champ("TotalTTC")->text(), QStringLiteral("1 800,00"));
    Support::photo(w, QStringLiteral("financefiche-nouvelle") + Support::suffixe());
    QVERIFY(w->Valider_Click());
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));

    const QVariantMap r =
        Sql::ligne(QStringLiteral("SELECT * FROM Finance WHERE NumSoc = ?"), {azur});
    QCOMPARE(r.value("TotalTTC").toDouble(), 1800.0);
    QCOMPARE(r.value("Numero").toInt(), 1);
    // Nothing paid: no amount, as the card's quick entry stores it.
    QVERIFY(r.value("MontantRegle").isNull());
    QCOMPARE(m_finance->ListeFinance->count(), 1);
    // A first invoice: the company is a client from today, the card shows its finance panel.
    QCOMPARE(Sql::lireDate(Sql::valeur(
                 QStringLiteral("SELECT DateClient FROM Societes WHERE Num = ?"), {azur})),
             QDate(2026, 3, 16));
    QVERIFY(m_carte->CadreFinance->isVisible());

    // The invoice opened while the card shows another company stays Azur's.
    const qint64 facture = r.value("Num").toLongLong();
    montrer(boreal);
    auto *d = qobject_cast<FormDetailFinance *>(Ecrans::Obtenir(kFenetre));
    d->setProperty("Num", facture);
    d->show();
    QVERIFY(d->Soc->toPlainText().startsWith(
        QStringLiteral("Azur\n12 avenue du Port\n13002 Marseille")));
    QCOMPARE(d->Champ("Ref")->text(), QStringLiteral("%1-%2").arg(azur).arg(facture));
    taper(d->Champ("Reference"), QStringLiteral("BC-77"));
    QVERIFY(d->Valider_Click());
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    const QVariantMap apres =
        Sql::ligne(QStringLiteral("SELECT * FROM Finance WHERE Num = ?"), {facture});
    QCOMPARE(apres.value("NumSoc").toLongLong(), azur);
    QCOMPARE(apres.value("Reference").toString(), QStringLiteral("BC-77"));
    // The company shown on the card meanwhile is untouched.
    QVERIFY(
        !Sql::lireDate(
             Sql::valeur(QStringLiteral("SELECT DateClient FROM Societes WHERE Num = ?"), {boreal}))
             .isValid());
  }
  // A user without right 2 ("Création/MAJ des évènements") double-clicks root's quote in the
  // company's "Financier" panel: "Détail élément financier" shows it read-only, without
  // "Valider" and with the commands that write greyed; each of them called anyway (and the
  // question of the title bar's close answered "Oui") is refused with the refusal text, and
  // the quote stays as root wrote it.
  void documentDAutruiEnLecture_data() { Support::moteurs_data(); }
  void documentDAutruiEnLecture() {
    const qint64 azur = societe(QStringLiteral("Azur"), QStringLiteral("Marseille"));
    const qint64 devis =
        Sql::inserer(QStringLiteral("Finance"),
                     {{QStringLiteral("NumSoc"), azur},
                      {QStringLiteral("TypeDocument"), QStringLiteral("Devis")},
                      {QStringLiteral("DateCreation"), QDateTime(QDate(2026, 3, 2), QTime(0, 0))},
                      {QStringLiteral("Utilisateur"), QStringLiteral("root")},
                      {QStringLiteral("Article1"), QStringLiteral("Audit")},
                      {QStringLiteral("Quantite1"), 1},
                      {QStringLiteral("Montant1"), 12450.75},
                      {QStringLiteral("TVA1"), 20},
                      {QStringLiteral("TotalHT"), 12450.75},
                      {QStringLiteral("TotalTTC"), 14940.9}});
    QVERIFY(devis > 0);
    principale().Droits = QStringLiteral("1;1;0;1;1;1;1;1;1;1;1;1;1;1;1;0;0;0;0;0;0");
    QVERIFY(ouvrirEcran(azur));
    m_finance->BoutonFinance_Click();
    QCOMPARE(m_finance->ListeFinance->count(), 1);
    QListWidgetItem *item = m_finance->ListeFinance->item(0);
    m_finance->ListeFinance->scrollToItem(item);
    QVERIFY(m_finance->ListeFinance->isVisible());
    // A double-click as the user makes it: a press, then the double-click.
    QTest::mouseClick(m_finance->ListeFinance->viewport(), Qt::LeftButton, {},
                      m_finance->ListeFinance->visualItemRect(item).center());
    QTest::mouseDClick(m_finance->ListeFinance->viewport(), Qt::LeftButton, {},
                       m_finance->ListeFinance->visualItemRect(item).center());
    auto *w = qobject_cast<FormDetailFinance *>(Ecrans::SiCharge(kFenetre));
    QVERIFY(w);
    QTRY_VERIFY(w->isVisible());
    QCOMPARE(w->num(), devis);
    QCOMPARE(w->Champ("Montant1")->text(), QStringLiteral("12 450,75"));

    QVERIFY(w->LectureSeule());
    for (const char *nom : {"Article1", "Quantite1", "Montant1", "TVA1", "Objet", "Reference",
                            "DateCreation", "MontantRegle", "Remise", "Pourcentage", "TotalTTC"})
      QVERIFY2(w->Champ(QString::fromLatin1(nom))->isReadOnly(), nom);
    QVERIFY(w->Soc->isReadOnly());
    QVERIFY(!w->Valider->isVisible());
    QVERIFY(w->Fermer->isVisible());
    for (QToolButton *b : {w->Image1, w->Image2, w->Image3, w->BoutonListe})
      QVERIFY(!b->isEnabled());
    w->PreparerMenu();
    for (QAction *a :
         {w->MenuCreerFacture, w->MenuCreerAvoir, w->MenuAnnulerElement, w->MenuSupprimerFinance})
      QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    // Reading stays: print and PDF.
    QVERIFY(w->MenuImprimerElement->isEnabled());
    QVERIFY(w->MenuConvertirPDF->isEnabled());
    // Typing changes nothing.
    w->Champ("Montant1")->setFocus();
    QTest::keyClicks(w->Champ("Montant1"), QStringLiteral("1"));
    QCOMPARE(w->Champ("Montant1")->text(), QStringLiteral("12 450,75"));
    QVERIFY(!w->Modifie());
    // The window fits the small screen.
    QVERIFY2(w->width() <= 1024 && w->height() <= 768,
             qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));
    Support::photo(w, QStringLiteral("financefiche-lecture-1024x768") + Support::suffixe());

    const auto ligne = [devis] {
      return Sql::ligne(QStringLiteral("SELECT * FROM Finance WHERE Num = ?"), {devis});
    };
    const QVariantMap avant = ligne();
    Systeme::RepondeurEnregistreur messages;
    // The program's write of a field, then every command that writes.
    w->Champ("Montant1")->setText(QStringLiteral("1"));
    QVERIFY(!w->Valider_Click());
    QCOMPARE(messages.dernier(), Fonctionnel::TexteSansDroits());
    w->MenuCreerFacture_Click();
    w->MenuAnnulerElement_Click();
    w->MenuSupprimerFinance_Click();
    // Picks from the lists are edits too: none is taken.
    w->ChoisirType(QStringLiteral("Facture"));
    w->ChoisirDevise(QStringLiteral("USD"));
    QCOMPARE(w->Champ("TypeDocument")->text(), QStringLiteral("Devis"));
    QVERIFY(!w->Modifie());
    // The title bar's close of a window edited all the same (its addressee box marked):
    // "Enregistrer ?" answered "Oui" is refused, the window stays.
    w->Soc->document()->setModified(true);
    QVERIFY(w->Modifie());
    messages.repondre({1});
    QVERIFY(!Editions::Conclure(w));
    QVERIFY(Ecrans::EstCharge(kFenetre));
    // No question was asked that the rule would refuse (the deletion's), each refusal told.
    QCOMPARE(messages.textes().count(Fonctionnel::TexteSansDroits()), messages.nombre() - 1);
    QCOMPARE(ligne(), avant);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Finance")).toInt(), 1);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 0);
  }
};

QTEST_MAIN(TstFinanceFiche)
#include "tst_financefiche.moc"
