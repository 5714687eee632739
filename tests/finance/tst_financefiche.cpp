// The finance window reached from the company card, on both engines: "Nouvel élément
// financier..." opens it for the card's company, "Valider" stores the invoice, refreshes the
// card's list, makes the company a client today and shows the finance panel; a stored
// document opened while the card shows another company keeps its own company, addressee and
// reference. A user without the right to change finance documents opens another user's quote
// read-only, and whatever is called anyway writes nothing. Credit notes typed with positive
// amounts on the card's quick entry and in the window, then an invoice's own credit note: the
// dashboard, its ranking lists and prints, and the company's printed file deduct them.
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "common/ecrans.h"
#include "common/editions.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/fichesociete.h"
#include "companies/financesociete.h"
#include "companies/formsocietes.h"
#include "companies/panneaufinance.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "documents/impression.h"
#include "finance/documentfinance.h"
#include "finance/ecransfinance.h"
#include "finance/formdetailfinance.h"
#include "reports/ecranstableau.h"
#include "reports/formstats.h"
#include "reports/tableaudonnees.h"
#include "reports/tableauregles.h"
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

QStringList colonne(QTreeWidget *t, int c) {
  QStringList l;
  for (int i = 0; i < t->topLevelItemCount(); ++i) l << t->topLevelItem(i)->text(c);
  return l;
}

// The text of the ranking list's row named `nom` in column `c`, "" when none.
QString rangee(QTreeWidget *t, const QString &nom, int c) {
  for (int i = 0; i < t->topLevelItemCount(); ++i)
    if (t->topLevelItem(i)->text(0) == nom) return t->topLevelItem(i)->text(c);
  return QString();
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
    FinanceSociete::ProchainNumero.Delier();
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
  // Invoices of 1 200 (Azur) and 600 (Boréal) with VAT; a credit note of 120 typed positive on
  // Azur's card ("Avoir" in the quick entry, the amount with VAT), one of 60 typed with a
  // positive price in Boréal's finance window: both are stored deducted and every figure gives
  // 1 080 + 540. Then "Créer l'avoir correspondant" of Azur's invoice: the invoice leaves the
  // turnover with no amount of it left behind (what remains of Azur is the credit note of 120
  // typed by hand: -120), each figure, list, print and the printed file alike.
  void avoirTapePositif_data() { Support::moteurs_data(); }
  void avoirTapePositif() {
    qputenv("TAMSROW_SHARE", (Support::dossierSources() + QStringLiteral("/share")).toUtf8());
    Tableau::EnregistrerEcrans();
    FormStats::DefinirGraineCarte(7);
    const qint64 azur = societe(QStringLiteral("Azur"), QStringLiteral("Marseille"));
    const qint64 boreal = societe(QStringLiteral("Boréal"), QStringLiteral("Lille"));
    QVERIFY(ouvrirEcran(azur));
    Systeme::RepondeurEnregistreur messages;
    // An invoice per company, typed in the window.
    const auto facture = [&](const QString &article, const QString &prix) {
      m_finance->NouvelElementFinancier_Click();
      auto *d = qobject_cast<FormDetailFinance *>(Ecrans::SiCharge(kFenetre));
      if (!d) return false;
      d->ChoisirType(QStringLiteral("Facture"));
      taper(d->Champ("Article1"), article);
      taper(d->Champ("Montant1"), prix);
      if (!d->Valider_Click()) return false;
      return QTest::qWaitFor([] { return !Ecrans::EstCharge(kFenetre); });
    };
    QVERIFY(facture(QStringLiteral("Installation"), QStringLiteral("1000")));
    // The quick entry: a credit note of 120 with VAT, typed positive as the box offers it. Its
    // number comes from the finance documents' numbering, as the program binds it.
    FinanceSociete::ProchainNumero.Lier(&DocumentFinance::ProchainNumero);
    m_finance->BoutonFinance_Click();
    m_finance->ListeTypeDoc_Click(QStringLiteral("Avoir"));
    QCOMPARE(m_finance->TotalTTC->placeholderText(), QStringLiteral("à déduire"));
    QVERIFY(m_finance->TotalTTC->toolTip().contains(QStringLiteral("enregistré en négatif")));
    taper(m_finance->TotalTTC, QStringLiteral("120"));
    m_finance->ValiderFinance_Click();
    QVERIFY2(messages.nombre() == 0, qPrintable(messages.dernier()));
    const QVariantMap geste =
        Sql::ligne(QStringLiteral("SELECT * FROM Finance WHERE NumSoc = ? AND TypeDocument = ?"),
                   {azur, QStringLiteral("Avoir")});
    QCOMPARE(geste.value("TotalTTC").toDouble(), -120.0);
    QCOMPARE(geste.value("TotalHT").toDouble(), -100.0);
    QVERIFY(
        Sql::existe(QStringLiteral("SELECT 1 FROM Evenements WHERE NumSoc = ? AND Detail = ?"),
                    {azur, QStringLiteral("Saisie élément financier :\r\nAvoir -120,00 € TTC")}));

    // Boréal: an invoice of 500 + VAT, then a credit note typed in the window with a positive
    // price; the window says which sign the amounts take.
    montrer(boreal);
    QVERIFY(facture(QStringLiteral("Conseil"), QStringLiteral("500")));
    m_finance->NouvelElementFinancier_Click();
    auto *w = qobject_cast<FormDetailFinance *>(Ecrans::SiCharge(kFenetre));
    QVERIFY(w);
    QVERIFY(!w->NoteAvoir->isVisible());
    w->ChoisirType(QStringLiteral("Avoir"));
    QVERIFY(w->NoteAvoir->isVisible());
    taper(w->Champ("Article1"), QStringLiteral("Conseil"));
    taper(w->Champ("Montant1"), QStringLiteral("50"));
    Support::photo(w, QStringLiteral("financefiche-avoir") + Support::suffixe());
    QVERIFY(w->Valider_Click());
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    const QVariantMap avoirBoreal =
        Sql::ligne(QStringLiteral("SELECT * FROM Finance WHERE NumSoc = ? AND TypeDocument = ?"),
                   {boreal, QStringLiteral("Avoir")});
    QCOMPARE(avoirBoreal.value("Montant1").toDouble(), -50.0);
    QCOMPARE(avoirBoreal.value("TotalHT").toDouble(), -50.0);
    QCOMPARE(avoirBoreal.value("TotalTTC").toDouble(), -60.0);

    // The dashboard: turnover, the invoiced amounts' series, the ranking lists.
    const auto tableau = [] {
      Ecrans::Decharger(QStringLiteral("FormStats"));
      auto *f = qobject_cast<FormStats *>(Ecrans::Devant(QStringLiteral("FormStats")));
      if (!f) return f;
      f->resize(1366, 700);
      f->show();
      DonneesTableau::AttendreTout();
      return f;
    };
    FormStats *f = tableau();
    QVERIFY(f);
    QCOMPARE(f->ChiffreCle[0]->text(), QStringLiteral("1\u00A0620"));  // 1 080 + 540
    QCOMPARE(f->ChiffreCle[5]->text(), QStringLiteral("1\u00A0620"));
    QCOMPARE(rangee(f->ListView2, QStringLiteral("Azur"), 1), QStringLiteral("1\u00A0080,00"));
    QCOMPARE(rangee(f->ListView2, QStringLiteral("Boréal"), 1), QStringLiteral("540,00"));
    QCOMPARE(rangee(f->ListView1, QStringLiteral("Conseil"), 1), QStringLiteral("450,00"));
    QTest::mouseClick(f->DonneeGraph[2], Qt::LeftButton, {},
                      QPoint(8, f->DonneeGraph[2]->height() / 2));
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->Total1an->text(), QStringLiteral("1\u00A0620"));
    Support::photo(f, QStringLiteral("financefiche-avoirs-tableau") + Support::suffixe());

    // "Créer l'avoir correspondant" of Azur's invoice, as the window's menu gives it.
    montrer(azur);
    const qint64 numFacture =
        Sql::valeur(QStringLiteral("SELECT Num FROM Finance WHERE NumSoc = ? AND TypeDocument = ?"),
                    {azur, QStringLiteral("Facture")})
            .toLongLong();
    w = qobject_cast<FormDetailFinance *>(Ecrans::Obtenir(kFenetre));
    QVERIFY(w);
    w->setProperty("Num", numFacture);
    w->show();
    w->PreparerMenu();
    QVERIFY(w->MenuCreerAvoir->isEnabled());
    w->MenuCreerAvoir->trigger();
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Etat FROM Finance WHERE Num = ?"), {numFacture})
                 .toString(),
             QStringLiteral("Annulée"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Finance WHERE NumSoc = ? AND "
                                        "TypeDocument = ? AND TotalTTC = ?"),
                         {azur, QStringLiteral("Avoir"), -1200.0})
                 .toInt(),
             1);
    f = tableau();
    QVERIFY(f);
    // 540 for Boréal, -120 for Azur: nothing of the credited invoice is left.
    QCOMPARE(f->ChiffreCle[0]->text(), QStringLiteral("420"));
    QCOMPARE(rangee(f->ListView2, QStringLiteral("Azur"), 1), QStringLiteral("-120,00"));
    QCOMPARE(rangee(f->ListView1, QStringLiteral("Installation"), 1), QString());
    QCOMPARE(colonne(f->ListView2, 0).value(0), QStringLiteral("Boréal"));
    QTest::mouseClick(f->DonneeGraph[2], Qt::LeftButton, {},
                      QPoint(8, f->DonneeGraph[2]->height() / 2));
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->Total1an->text(), QStringLiteral("420"));
    // The key figure's print lists what it sums, each credit note deducted.
    const DonneesTableau::Resultat imprime = DonneesTableau::LecteurCommun()(
        ReglesTableau::ImpressionChiffre(0, Horloge::maintenant()).requete);
    QVERIFY(imprime.ok);
    double somme = 0;
    for (const QVariantList &l : imprime.lignes) somme += l.at(4).toDouble();
    QCOMPARE(somme, 420.0);
    // Azur's printed file: its credit notes deducted.
    const QString dossier = ModImpression::PageDossierSociete(qint32(azur), {});
    QVERIFY(dossier.contains(QStringLiteral("-120,00")));
    QVERIFY(dossier.contains(QStringLiteral("-1&nbsp;200,00")));
    FormStats::DefinirGraineCarte(std::nullopt);
  }

  // Krause: two invoices of 1 200 with VAT and one of 600. "Créer l'avoir correspondant" of the
  // first cancels it with its credit note; a credit note of 1 200 is then typed on the card for
  // the second, still valid. Each cancelled invoice stands for one credit note only: the typed
  // one is deducted (1 200 + 600 - 1 200), on the key figures, the series, the ranking lists and
  // the key figure's print.
  void avoirDUneFactureValide_data() { Support::moteurs_data(); }
  void avoirDUneFactureValide() {
    qputenv("TAMSROW_SHARE", (Support::dossierSources() + QStringLiteral("/share")).toUtf8());
    Tableau::EnregistrerEcrans();
    FormStats::DefinirGraineCarte(7);
    const qint64 krause = societe(QStringLiteral("Krause GmbH"), QStringLiteral("Berlin"));
    QVERIFY(ouvrirEcran(krause));
    Systeme::RepondeurEnregistreur messages;
    const auto facture = [&](const QString &article, const QString &prix) -> qint64 {
      m_finance->NouvelElementFinancier_Click();
      auto *d = qobject_cast<FormDetailFinance *>(Ecrans::SiCharge(kFenetre));
      if (!d) return 0;
      d->ChoisirType(QStringLiteral("Facture"));
      taper(d->Champ("Article1"), article);
      taper(d->Champ("Montant1"), prix);
      if (!d->Valider_Click()) return 0;
      if (!QTest::qWaitFor([] { return !Ecrans::EstCharge(kFenetre); })) return 0;
      return Sql::valeur(QStringLiteral("SELECT MAX(Num) FROM Finance WHERE NumSoc = ?"), {krause})
          .toLongLong();
    };
    const qint64 premiere =
        facture(QStringLiteral("Mission de recrutement"), QStringLiteral("1000"));
    QVERIFY(premiere > 0);
    QVERIFY(facture(QStringLiteral("Mission de recrutement"), QStringLiteral("1000")) > 0);
    QVERIFY(facture(QStringLiteral("Conseil"), QStringLiteral("500")) > 0);

    auto *w = qobject_cast<FormDetailFinance *>(Ecrans::Obtenir(kFenetre));
    QVERIFY(w);
    w->setProperty("Num", premiere);
    w->show();
    w->PreparerMenu();
    w->MenuCreerAvoir->trigger();
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Etat FROM Finance WHERE Num = ?"), {premiere})
                 .toString(),
             QStringLiteral("Annulée"));

    FinanceSociete::ProchainNumero.Lier(&DocumentFinance::ProchainNumero);
    montrer(krause);
    const int questions = messages.nombre();  // the credit note's confirmation, answered Ok
    m_finance->BoutonFinance_Click();
    m_finance->ListeTypeDoc_Click(QStringLiteral("Avoir"));
    // As typed, with its unit (keyClicks knows no "€").
    m_finance->TotalHT->setText(QStringLiteral("1 000 €"));
    m_finance->TotalTTC->setText(QStringLiteral("1 200 €"));
    m_finance->ValiderFinance_Click();
    QVERIFY2(messages.nombre() == questions, qPrintable(messages.dernier()));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Finance WHERE NumSoc = ? AND "
                                        "TypeDocument = ? AND TotalTTC = ?"),
                         {krause, QStringLiteral("Avoir"), -1200.0})
                 .toInt(),
             2);

    Ecrans::Decharger(QStringLiteral("FormStats"));
    auto *f = qobject_cast<FormStats *>(Ecrans::Devant(QStringLiteral("FormStats")));
    QVERIFY(f);
    f->resize(1366, 700);
    f->show();
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->ChiffreCle[0]->text(), QStringLiteral("600"));
    QCOMPARE(f->ChiffreCle[5]->text(), QStringLiteral("600"));
    QCOMPARE(rangee(f->ListView2, QStringLiteral("Krause GmbH"), 1), QStringLiteral("600,00"));
    QCOMPARE(rangee(f->ListView1, QStringLiteral("Conseil"), 1), QStringLiteral("500,00"));
    QTest::mouseClick(f->DonneeGraph[2], Qt::LeftButton, {},
                      QPoint(8, f->DonneeGraph[2]->height() / 2));
    QVERIFY(DonneesTableau::AttendreTout());
    QCOMPARE(f->Total1an->text(), QStringLiteral("600"));
    const DonneesTableau::Resultat imprime = DonneesTableau::LecteurCommun()(
        ReglesTableau::ImpressionChiffre(0, Horloge::maintenant()).requete);
    QVERIFY(imprime.ok);
    double somme = 0;
    for (const QVariantList &l : imprime.lignes) somme += l.at(4).toDouble();
    QCOMPARE(somme, 600.0);
    FormStats::DefinirGraineCarte(std::nullopt);
  }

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
