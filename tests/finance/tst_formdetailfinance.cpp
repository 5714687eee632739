// The finance document window driven on a seeded base, on both engines: a type from its list,
// article lines typed and one taken from the suggestions, quantities changed, a discount,
// "Valider" and the row stored; a refused upgrade that keeps the window and its lines; the
// invoice made from a quote; the PDF of a document read back; the send items; the print of a
// new document; the printing of all invoices of a period on PDF printers. With
// TAMSROW_TEST_SHOTS set, the window is saved there as a PNG.
#include <QtTest/qtestspontaneevent.h>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "compose/ecranscourrier.h"
#include "compose/formenvoimail.h"
#include "data/modelesdefaut.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/sql.h"
#include "documents/impression.h"
#include "finance/documentfinance.h"
#include "finance/ecransfinance.h"
#include "finance/formdetailfinance.h"
#include "support/data/autreposte.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"
#include "support/data/restreint.h"
#include "support/environnement.h"
#include "support/textepdf.h"
#include "ui/controles.h"
#include "ui/pageweb.h"
#include "ui/selectionfocus.h"

namespace {

const QString kFenetre = QStringLiteral("FormDetailFinance");

qint64 societe(const QString &nom, const QString &ville) {
  return Sql::inserer(QStringLiteral("Societes"),
                      {{QStringLiteral("RaisonSociale"), nom},
                       {QStringLiteral("Adresse1"), QStringLiteral("8 quai Est")},
                       {QStringLiteral("CP"), QStringLiteral("33000")},
                       {QStringLiteral("Ville"), ville}});
}

qint64 document(qint64 soc, const QString &type, const QDate &jour, const QString &article,
                double prix, int quantite = 1) {
  return Sql::inserer(QStringLiteral("Finance"),
                      {{QStringLiteral("NumSoc"), soc},
                       {QStringLiteral("TypeDocument"), type},
                       {QStringLiteral("DateCreation"), jour},
                       {QStringLiteral("Article1"), article},
                       {QStringLiteral("Quantite1"), quantite},
                       {QStringLiteral("Montant1"), prix},
                       {QStringLiteral("TVA1"), 20},
                       {QStringLiteral("TotalHT"), prix * quantite},
                       {QStringLiteral("TotalTTC"), prix * quantite * 1.2},
                       {QStringLiteral("Devise"), QStringLiteral("EUR")},
                       {QStringLiteral("Conditions"), QStringLiteral("A la commande")}});
}

void modele(const QString &nom, const QString &contenu) {
  Sql::inserer(QStringLiteral("Modeles"), {{QStringLiteral("NomModele"), nom},
                                           {QStringLiteral("TypeModele"), QStringLiteral("2")},
                                           {QStringLiteral("Contenu"), contenu}});
}

void cliquer(BoutonZel *b) {
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

void cliquerItem(QListWidget *l, int rang) {
  QListWidgetItem *item = l->item(rang);
  QVERIFY(item);
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(item).center());
}

// A click where the user sees `cible`: it lands on whatever stands there, a floating list over
// it included.
void cliquerOu(QWidget *fenetre, QWidget *cible) {
  const QPoint p = cible->mapTo(fenetre, cible->rect().center());
  QWidget *dessus = fenetre->childAt(p);
  QVERIFY(dessus);
  QTest::mouseClick(dessus, Qt::LeftButton, {}, dessus->mapFrom(fenetre, p));
}

void taper(QLineEdit *e, const QString &texte) {
  e->clear();
  QTest::keyClicks(e, texte);
}

QVariantMap ligneFinance(const QString &condition, const QVariantList &valeurs = {}) {
  return Sql::ligne(QStringLiteral("SELECT * FROM Finance WHERE ") + condition, valeurs);
}

}  // namespace

class TstFormDetailFinance : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  qint64 m_soc = 0;

  FormDetailFinance *ouvrirNouveau(qint64 soc) {
    auto *w = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    if (!w) return nullptr;
    w->setProperty("NumSoc", soc);
    w->setProperty("Soc", QStringLiteral("Société %1\r\n8 quai Est").arg(soc));
    w->setProperty("Utilisateur", principale().Utilisateur);
    w->setProperty("DateCreation", QStringLiteral("16/03/2026"));
    w->show();
    return w;
  }

  // A new invoice's window, active, with the focus filter the main window installs.
  FormDetailFinance *factureActive() {
    SelectionAuFocus::Installer();
    FormDetailFinance *w = ouvrirNouveau(m_soc);
    if (!w) return nullptr;
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w)) return nullptr;
    w->ChoisirType(QStringLiteral("Facture"));
    return w;
  }

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Parametres::FixerValeur(QStringLiteral("TVA"), QStringLiteral("20"));
    Parametres::FixerValeur(QStringLiteral("Adresse1"), QStringLiteral("1 place du Marché"));
    Finance::EnregistrerEcrans();
    m_soc = societe(QStringLiteral("Atelier Martin"), QStringLiteral("Bordeaux"));
  }
  void cleanup() {
    Ecrans::DechargerTout();
    FormDetailFinance::DefinirSaisie({});
    FormDetailFinance::DefinirImprimante({});
    FormDetailFinance::DefinirVisionneuse({});
    ModImpression::DefinirApercu({});
    m_base.reset();
    m_env.reset();
  }

  void saisieEtValidation_data() { Support::moteurs_data(); }
  void saisieEtValidation() {
    // Earlier documents feed the suggestions (the first line of each, the last 100 days).
    document(m_soc, QStringLiteral("Devis"), QDate(2026, 3, 1),
             QStringLiteral("MAINTENANCE ANNUELLE"), 150);
    document(m_soc, QStringLiteral("Devis"), QDate(2026, 3, 2),
             QStringLiteral("MAINTENANCE ANNUELLE"), 150);
    document(m_soc, QStringLiteral("Devis"), QDate(2025, 1, 2), QStringLiteral("MATERIEL ANCIEN"),
             9);
    FormDetailFinance *w = ouvrirNouveau(m_soc);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->ListeArticles->count(), 1);

    // The type from its list.
    QTest::mouseClick(w->Image1, Qt::LeftButton);
    QVERIFY(w->ListeTypeDoc->isVisible());
    QCOMPARE(w->ListeTypeDoc->item(4)->text(), QStringLiteral("Facture pro forma"));
    cliquerItem(w->ListeTypeDoc, 3);
    QVERIFY(!w->ListeTypeDoc->isVisible());
    QCOMPARE(w->Champ("TypeDocument")->text(), QStringLiteral("Facture"));
    QCOMPARE(w->Champ("Etat")->text(), QStringLiteral("Non réglé"));
    QCOMPARE(w->Champ("Conditions")->text(), QStringLiteral("A réception"));

    // Line 1 typed, line 6 from the suggestions (typed in lower case).
    taper(w->Champ("Article1"), QStringLiteral("Conseil"));
    taper(w->Champ("Quantite1"), QStringLiteral("2"));
    taper(w->Champ("Montant1"), QStringLiteral("100"));
    taper(w->Champ("TVA1"), QStringLiteral("20"));
    taper(w->Champ("Article6"), QStringLiteral("maint"));
    QVERIFY(w->ListeArticles->isVisible());
    QCOMPARE(w->ligneListe(), 6);
    cliquerItem(w->ListeArticles, 0);
    QCOMPARE(w->Champ("Article6")->text(), QStringLiteral("MAINTENANCE ANNUELLE"));
    QCOMPARE(w->Champ("Montant6")->text(), QStringLiteral("150"));
    QCOMPARE(w->Champ("TVA6")->text(), QStringLiteral("20"));
    QCOMPARE(w->Champ("Article5")->text(), QString());
    QTRY_COMPARE(w->Champ("TotalHT")->text(), QStringLiteral("350,00"));
    // The quantity changed, then a discount of 10 %.
    taper(w->Champ("Quantite6"), QStringLiteral("3"));
    QTRY_COMPARE(w->Champ("TotalHT")->text(), QStringLiteral("650,00"));
    QCOMPARE(w->Champ("PUHT6")->text(), QStringLiteral("450,00"));
    QCOMPARE(w->Champ("TotalTTC")->text(), QStringLiteral("780,00"));
    taper(w->Champ("Pourcentage"), QStringLiteral("10"));
    QTRY_COMPARE(w->Champ("TotalTTC")->text(), QStringLiteral("702,00"));
    QCOMPARE(w->Champ("TotalHT")->text(), QStringLiteral("585,00"));
    QCOMPARE(w->Champ("Remise")->text(), QStringLiteral("78,00"));
    QCOMPARE(w->Champ("TotalTVA")->text(), QStringLiteral("117,00"));
    Support::photo(w, QStringLiteral("formdetailfinance") + Support::suffixe());

    cliquer(w->Valider);
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    const QVariantMap r =
        ligneFinance(QStringLiteral("TypeDocument = ?"), {QStringLiteral("Facture")});
    QCOMPARE(r.value("NumSoc").toLongLong(), m_soc);
    QCOMPARE(r.value("Numero").toInt(), 1);
    QCOMPARE(r.value("TotalHT").toDouble(), 585.0);
    QCOMPARE(r.value("TotalTTC").toDouble(), 702.0);
    QCOMPARE(r.value("Remise").toDouble(), 78.0);
    QCOMPARE(r.value("Article6").toString(), QStringLiteral("MAINTENANCE ANNUELLE"));
    QCOMPARE(r.value("Quantite6").toDouble(), 3.0);
    QCOMPARE(r.value("Montant6").toDouble(), 150.0);
    QCOMPARE(r.value("Etat").toString(), QStringLiteral("Non réglé"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = ?"), {m_soc})
                 .toString(),
             QStringLiteral("Saisie élément financier :\r\nFacture 702,00 € TTC"));
  }

  // Prices typed with their cents as a French keyboard gives them, the decimal comma of the
  // main keys or the point of the numeric keypad: the lines, the totals and the stored row
  // keep the cents whatever the locale the program runs under (the suite runs this under
  // fr_FR.UTF-8 and again under C.UTF-8).
  void centimes_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("pave");  // the point of the numeric keypad rather than the comma
    Support::lignesMoteurs("virgule", false);
    Support::lignesMoteurs("pavé numérique", true);
  }
  void centimes() {
    QFETCH(bool, pave);
    FormDetailFinance *w = ouvrirNouveau(m_soc);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->ChoisirType(QStringLiteral("Devis"));
    QCOMPARE(w->Champ("TypeDocument")->text(), QStringLiteral("Devis"));
    const auto prix = [pave](QLineEdit *e, const char *entier, const char *centimes) {
      e->clear();
      QTest::keyClicks(e, QString::fromLatin1(entier));
      if (pave)
        QTest::keyClick(e, Qt::Key_Period, Qt::KeypadModifier);
      else
        QTest::keyClick(e, Qt::Key_Comma);
      QTest::keyClicks(e, QString::fromLatin1(centimes));
    };
    taper(w->Champ("Article1"), QStringLiteral("Conseil"));
    taper(w->Champ("Quantite1"), QStringLiteral("2"));
    prix(w->Champ("Montant1"), "750", "50");
    QCOMPARE(w->Champ("Montant1")->text(),
             pave ? QStringLiteral("750.50") : QStringLiteral("750,50"));
    taper(w->Champ("TVA1"), QStringLiteral("20"));
    taper(w->Champ("Article2"), QStringLiteral("Fournitures"));
    taper(w->Champ("Quantite2"), QStringLiteral("3"));
    prix(w->Champ("Montant2"), "33", "33");
    taper(w->Champ("TVA2"), QStringLiteral("20"));
    QTRY_COMPARE(w->Champ("TotalHT")->text(), QStringLiteral("1 600,99"));
    QCOMPARE(w->Champ("PUHT1")->text(), QStringLiteral("1 501,00"));
    QCOMPARE(w->Champ("PUHT2")->text(), QStringLiteral("99,99"));
    QCOMPARE(w->Champ("TotalTVA")->text(), QStringLiteral("320,20"));
    QCOMPARE(w->Champ("TotalTTC")->text(), QStringLiteral("1 921,19"));

    cliquer(w->Valider);
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    const QVariantMap r =
        ligneFinance(QStringLiteral("TypeDocument = ?"), {QStringLiteral("Devis")});
    QCOMPARE(r.value("Montant1").toDouble(), 750.5);
    QCOMPARE(r.value("Montant2").toDouble(), 33.33);
    QCOMPARE(r.value("Quantite2").toDouble(), 3.0);
    QCOMPARE(r.value("TotalHT").toDouble(), 1600.99);
    QCOMPARE(r.value("TotalTTC").toDouble(), 1921.19);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = ?"), {m_soc})
                 .toString(),
             QStringLiteral("Saisie élément financier :\r\nDevis 1 921,19 € TTC"));
  }

  // The line's pre-filled quantity "1" and price "0,00" are replaced by what is typed after a
  // click into them (not appended to); a creation date the base cannot hold is refused by
  // name and keeps the window and its lines.
  void saisieSurPreRempli_data() { Support::moteurs_data(); }
  void saisieSurPreRempli() {
    FormDetailFinance *w = factureActive();
    QVERIFY(w);
    taper(w->Champ("Article1"), QStringLiteral("Audit de recrutement"));
    QTRY_COMPARE(w->Champ("Quantite1")->text(), QStringLiteral("1"));
    QCOMPARE(w->Champ("Montant1")->text(), QStringLiteral("0,00"));
    for (const auto &[champ, tape] : {std::pair{"Quantite1", "1"}, std::pair{"Montant1", "6000"}}) {
      QLineEdit *e = w->Champ(QString::fromLatin1(champ));
      QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 3, e->height() / 2));
      QTRY_VERIFY(e->hasFocus());
      QCoreApplication::processEvents();
      QTest::keyClicks(e, QString::fromLatin1(tape));
      QCOMPARE(e->text(), QString::fromLatin1(tape));
    }
    QTRY_COMPARE(w->Champ("TotalHT")->text(), QStringLiteral("6 000,00"));
    QCOMPARE(w->Champ("TotalTTC")->text(), QStringLiteral("7 200,00"));

    Systeme::RepondeurEnregistreur r;
    w->Champ("DateCreation")->setText(QStringLiteral("31/02/2026"));
    cliquer(w->Valider);
    QCOMPARE(r.textes(),
             QStringList{QStringLiteral(
                 "La zone « Date » doit contenir une date (jj/mm/aaaa) : « 31/02/2026 »")});
    QVERIFY(Ecrans::EstCharge(kFenetre));
    QCOMPARE(w->Champ("Article1")->text(), QStringLiteral("Audit de recrutement"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Finance")).toInt(), 0);
  }

  // Typed at a user's pace: the article, then at once a click in the still-empty quantity or
  // price; the line's "1" and "0,00" come with the next totals pass, while the field has the
  // focus. What is typed then replaces them, and the document stores what the fields show.
  void saisieAvantLesValeursDeLigne_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("donnee");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("totalHT");
    Support::lignesMoteurs("quantité", QStringLiteral("Quantite1"), QStringLiteral("1"),
                           QStringLiteral("2"), QStringLiteral("0,00"));
    Support::lignesMoteurs("prix", QStringLiteral("Montant1"), QStringLiteral("0,00"),
                           QStringLiteral("100,50"), QStringLiteral("100,50"));
  }
  void saisieAvantLesValeursDeLigne() {
    QFETCH(QString, champ);
    QFETCH(QString, donnee);
    QFETCH(QString, tape);
    QFETCH(QString, totalHT);
    FormDetailFinance *w = factureActive();
    QVERIFY(w);
    auto *passe = w->findChild<QTimer *>(QStringLiteral("Timer2"));
    QVERIFY(passe);
    passe->start();  // the next pass a whole interval away: the click comes before it
    taper(w->Champ("Article1"), QStringLiteral("Audit de recrutement"));
    QLineEdit *e = w->Champ(champ);
    QVERIFY(e->text().isEmpty());
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 3, e->height() / 2));
    QTRY_VERIFY(e->hasFocus());
    QTRY_COMPARE(e->text(), donnee);
    QTest::keyClicks(e, tape);
    QCOMPARE(e->text(), tape);
    QTRY_COMPARE(w->Champ("TotalHT")->text(), totalHT);
    cliquer(w->Valider);
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    const QVariantMap l = ligneFinance(QStringLiteral("Article1 = ?"), {"Audit de recrutement"});
    QCOMPARE(l.value(champ).toDouble(), QLocale(QLocale::French).toDouble(tape));
  }

  // "Fermer" or the frame's close with lines typed and not saved: "Enregistrer les
  // modifications ?"; Annuler keeps the window and its lines, Non drops them, Oui saves them
  // and closes. A stored document shown and left untouched closes without a question, also
  // once its totals were computed again.
  void fermetureAvecModifications_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("parLeCadre");
    QTest::addColumn<int>("reponse");
    QTest::addColumn<bool>("resteOuverte");
    QTest::addColumn<int>("lignes");
    for (bool cadre : {false, true}) {
      const QByteArray par = cadre ? " par le cadre" : " par Fermer";
      Support::lignesMoteurs((QByteArray("annuler") + par).constData(), cadre, 3, true, 0);
      Support::lignesMoteurs((QByteArray("non") + par).constData(), cadre, 2, false, 0);
      Support::lignesMoteurs((QByteArray("oui") + par).constData(), cadre, 1, false, 1);
    }
  }
  void fermetureAvecModifications() {
    QFETCH(bool, parLeCadre);
    QFETCH(int, reponse);
    QFETCH(bool, resteOuverte);
    QFETCH(int, lignes);
    const auto fermer = [parLeCadre](FormDetailFinance *w) {
      if (parLeCadre) {
        QCloseEvent e;
        QSpontaneKeyEvent::setSpontaneous(&e);  // the window manager's close button
        QApplication::instance()->notify(w, &e);
      } else {
        cliquer(w->Fermer);
      }
      QTest::qWait(0);
    };
    FormDetailFinance *w = ouvrirNouveau(m_soc);
    QVERIFY(w);
    QVERIFY(!w->Modifie());
    w->ChoisirType(QStringLiteral("Facture"));
    taper(w->Champ("Article1"), QStringLiteral("Audit"));
    taper(w->Champ("Montant1"), QStringLiteral("6000"));
    QVERIFY(w->Modifie());
    Systeme::RepondeurEnregistreur r;
    r.repondre({reponse});
    fermer(w);
    QCOMPARE(r.textes(), QStringList{QStringLiteral("Enregistrer les modifications ?")});
    QTRY_COMPARE(Ecrans::EstCharge(kFenetre), resteOuverte);
    if (resteOuverte) QCOMPARE(w->Champ("Article1")->text(), QStringLiteral("Audit"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Finance")).toInt(), lignes);
    if (!lignes) return;

    // The stored document opened again and left untouched.
    const qint64 n = Sql::valeur(QStringLiteral("SELECT MAX(Num) FROM Finance")).toLongLong();
    w = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    QVERIFY(w);
    w->setProperty("Num", n);
    w->show();
    w->CalculerTotaux();
    r.vider();
    fermer(w);
    QCOMPARE(r.nombre(), 0);
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
  }

  // Upgrade refused: the window stays open with what was typed; the same for the invoice made
  // from a quote, whose quote stays as it was.
  void refusGardeLaFenetre_data() { Support::moteurs_data(); }
  void refusGardeLaFenetre() {
    for (const char *col : {"Objet", "Numero"})
      QVERIFY(QSqlQuery(m_base->connexion())
                  .exec(QStringLiteral("ALTER TABLE Finance DROP COLUMN ") + QLatin1String(col)));
    Systeme::RepondeurEnregistreur repondeur(2);
    FormDetailFinance *w = ouvrirNouveau(m_soc);
    QVERIFY(w);
    w->ChoisirType(QStringLiteral("Facture"));
    taper(w->Champ("Article1"), QStringLiteral("Formation"));
    taper(w->Champ("Montant1"), QStringLiteral("500"));
    QTRY_COMPARE(w->Champ("TotalTTC")->text(), QStringLiteral("600,00"));
    cliquer(w->Valider);
    QCOMPARE(repondeur.nombre(), 1);
    QTest::qWait(50);
    QVERIFY(Ecrans::EstCharge(kFenetre));
    QVERIFY(w->isVisible());
    QCOMPARE(w->Champ("Article1")->text(), QStringLiteral("Formation"));
    QCOMPARE(w->Champ("Num")->text(), QString());
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Finance")).toInt(), 0);
    Ecrans::Decharger(kFenetre);

    const qint64 devis =
        document(m_soc, QStringLiteral("Devis"), QDate(2026, 3, 10), QStringLiteral("Étude"), 300);
    auto *d = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    d->setProperty("Num", devis);
    d->show();
    d->PreparerMenu();
    QVERIFY(d->MenuCreerFacture->isEnabled());
    QVERIFY(!d->MenuCreerAvoir->isEnabled());
    d->MenuCreerFacture->trigger();
    QCOMPARE(repondeur.nombre(), 2);
    QCOMPARE(repondeur.dernier(), DocumentFinance::kQuestionMiseANiveau);
    QVERIFY(Ecrans::EstCharge(kFenetre));
    QCOMPARE(d->Champ("Num")->text(), QString::number(devis));
    QCOMPARE(d->Champ("TypeDocument")->text(), QStringLiteral("Devis"));
    QCOMPARE(ligneFinance(QStringLiteral("Num = ?"), {devis}).value("Etat").toString(), QString());
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Finance")).toInt(), 1);
    // Accepted this time: the invoice exists and the quote is accepted.
    repondeur.repondre({1});
    d->MenuCreerFacture->trigger();
    QTRY_VERIFY2(!Ecrans::EstCharge(kFenetre), qPrintable(repondeur.textes().join(u'|')));
    QCOMPARE(ligneFinance(QStringLiteral("Num = ?"), {devis}).value("Etat").toString(),
             QStringLiteral("Accepté"));
    const QVariantMap f =
        ligneFinance(QStringLiteral("TypeDocument = ?"), {QStringLiteral("Facture")});
    QCOMPARE(f.value("Numero").toInt(), 1);
    QCOMPARE(f.value("Conditions").toString(), QStringLiteral("A la commande"));
    QCOMPARE(f.value("NumSoc").toLongLong(), m_soc);
  }

  // A quantity typed just before "Valider", while the window's totals pass has not run (its
  // one-second timer held, as in a copy whose rights changed while it was open, or a click in
  // the second after typing): the document is written with the totals the one pass gives its
  // lines (20 × 50 = 1 000 HT), never the ones shown a moment before (none, or 2 × 50), and
  // the window shows what was written.
  void totauxDuPassageAuMomentDEnregistrer_data() { Support::moteurs_data(); }
  void totauxDuPassageAuMomentDEnregistrer() {
    FormDetailFinance *w = ouvrirNouveau(m_soc);
    QVERIFY(w);
    w->Timer2->stop();
    w->ChoisirType(QStringLiteral("Devis"));
    taper(w->Champ("Article1"), QStringLiteral("Audit"));
    taper(w->Champ("Quantite1"), QStringLiteral("2"));
    taper(w->Champ("Montant1"), QStringLiteral("50"));
    w->CalculerTotaux();
    QCOMPARE(w->Champ("TotalHT")->text(), QStringLiteral("100,00"));
    taper(w->Champ("Quantite1"), QStringLiteral("20"));
    QCOMPARE(w->Champ("TotalHT")->text(), QStringLiteral("100,00"));  // the pass has not run
    QVERIFY(w->Valider_Click());
    const QVariantMap r =
        ligneFinance(QStringLiteral("TypeDocument = ?"), {QStringLiteral("Devis")});
    QCOMPARE(r.value("Quantite1").toDouble(), 20.0);
    QCOMPARE(r.value("TotalHT").toDouble(), 1000.0);
    QCOMPARE(r.value("TotalTTC").toDouble(), 1200.0);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = ?"), {m_soc})
                 .toString(),
             QStringLiteral("Saisie élément financier :\r\nDevis 1 200,00 € TTC"));
  }

  // The credit note of an invoice paid in part, the cancellation of a stored invoice, the
  // deletion asked once.
  void avoirAnnulationSuppression_data() { Support::moteurs_data(); }
  void avoirAnnulationSuppression() {
    const qint64 facture =
        document(m_soc, QStringLiteral("Facture"), QDate(2026, 3, 9), QStringLiteral("Pose"), 200);
    QVERIFY(Sql::modifier(QStringLiteral("Finance"),
                          {{QStringLiteral("MontantRegle"), 100.0},
                           {QStringLiteral("DateReglement"), QDate(2026, 3, 11)},
                           {QStringLiteral("Numero"), 4}},
                          Filtre(QStringLiteral("Num = ?"), {facture})) == 1);
    auto *w = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    w->setProperty("Num", facture);
    w->show();
    QCOMPARE(w->Champ("Etat")->text(), QStringLiteral("Réglé partiellement"));
    // Whatever the order the fields are written in, the paid amount is read with its total.
    for (int i = 0; i < 20; ++i) {
      ReglesFinance::Champs c;
      c[QStringLiteral("TotalTTC")] = QStringLiteral("%1,00").arg(300 + i);
      c[QStringLiteral("MontantRegle")] = QStringLiteral("%1").arg(10 + i);
      c[QStringLiteral("Etat")] = QString();
      w->Appliquer(c);
      QCOMPARE(w->Champ("Etat")->text(), QStringLiteral("Réglé partiellement"));
    }
    w->setProperty("Num", facture);
    w->PreparerMenu();
    QVERIFY(!w->MenuCreerFacture->isEnabled());
    QVERIFY(w->MenuCreerAvoir->isEnabled());
    // The credit note cancels the invoice: asked first; "Annuler" makes nothing.
    Systeme::RepondeurEnregistreur questions(2);
    w->MenuCreerAvoir->trigger();
    QCOMPARE(questions.textes(),
             QStringList{QStringLiteral("Confirmez-vous la création de l'avoir de cette facture ? "
                                        "La facture sera annulée.")});
    QVERIFY(Ecrans::EstCharge(kFenetre));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Finance")).toInt(), 1);
    QCOMPARE(ligneFinance(QStringLiteral("Num = ?"), {facture}).value("Etat").toString(),
             QString());
    questions.repondre({1});
    w->MenuCreerAvoir->trigger();
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    // The credit note: numbered in its own sequence, deducted (negative amounts), naming the
    // invoice's number in its object and the invoice in its payment terms (the link the figures
    // pair them by), not paid; the invoice is marked cancelled in the same writing.
    const QVariantMap avoir =
        ligneFinance(QStringLiteral("TypeDocument = ?"), {QStringLiteral("Avoir")});
    QCOMPARE(avoir.value("Numero").toInt(), 1);
    QCOMPARE(avoir.value("Objet").toString(), QStringLiteral("Avoir relatif à la facture n° 4"));
    QCOMPARE(avoir.value("Conditions").toString(),
             QStringLiteral("Avoir relatif à facture %1-%2").arg(m_soc).arg(facture));
    QCOMPARE(avoir.value("Montant1").toDouble(), -200.0);
    QCOMPARE(avoir.value("Quantite1").toDouble(), 1.0);
    QCOMPARE(avoir.value("TotalHT").toDouble(), -200.0);
    QCOMPARE(avoir.value("TotalTTC").toDouble(), -240.0);
    QVERIFY(avoir.value("MontantRegle").isNull());
    QVERIFY(avoir.value("DateReglement").isNull());
    QCOMPARE(avoir.value("Etat").toString(), QString());
    QCOMPARE(Sql::lireDate(avoir.value("DateCreation")), QDate(2026, 3, 16));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = ?"), {m_soc})
                 .toString(),
             QStringLiteral("Saisie élément financier :\r\nAvoir -240,00 € TTC"));
    QCOMPARE(ligneFinance(QStringLiteral("Num = ?"), {facture}).value("Etat").toString(),
             QStringLiteral("Annulée"));
    // The credit note opened again shows its number and its deduction, not paid.
    w = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    w->setProperty("Num", avoir.value("Num").toLongLong());
    w->show();
    QCOMPARE(w->Champ("Numero")->text(), QStringLiteral("1"));
    QCOMPARE(w->Champ("TotalTTC")->text(), QStringLiteral("-240,00"));
    QCOMPARE(w->Champ("Etat")->text(), QString());
    w->close();
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    QVERIFY(Sql::modifier(QStringLiteral("Finance"), {{QStringLiteral("Etat"), QString()}},
                          Filtre(QStringLiteral("Num = ?"), {facture})) == 1);

    // Cancelling the stored invoice asks first: "Annuler" leaves it and its window as they
    // were; "Ok" updates it and writes no event.
    w = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    w->setProperty("Num", facture);
    w->show();
    questions.vider();
    questions.repondre({2});
    w->MenuAnnulerElement->trigger();
    QCOMPARE(questions.textes(),
             QStringList{QStringLiteral("Confirmez-vous l'annulation de cet élément financier ?")});
    QVERIFY(Ecrans::EstCharge(kFenetre));
    QCOMPARE(w->Champ("Etat")->text(), QStringLiteral("Réglé partiellement"));
    QCOMPARE(ligneFinance(QStringLiteral("Num = ?"), {facture}).value("Etat").toString(),
             QString());
    questions.repondre({1});
    w->MenuAnnulerElement->trigger();
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    QCOMPARE(ligneFinance(QStringLiteral("Num = ?"), {facture}).value("Etat").toString(),
             QStringLiteral("Annulée"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 1);
    // Opened again, the invoice paid in part stays cancelled, and so once saved.
    w = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    w->setProperty("Num", facture);
    w->show();
    QCOMPARE(w->Champ("Etat")->text(), QStringLiteral("Annulée"));
    cliquer(w->Valider);
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    QCOMPARE(ligneFinance(QStringLiteral("Num = ?"), {facture}).value("Etat").toString(),
             QStringLiteral("Annulée"));

    // Deleting asks once; "Annuler" leaves everything as it was.
    Systeme::RepondeurEnregistreur repondeur(2);
    w = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    w->setProperty("Num", facture);
    w->show();
    w->MenuSupprimerFinance->trigger();
    QCOMPARE(
        repondeur.textes(),
        QStringList{QStringLiteral("Confirmez-vous la suppression de cet élément financier ?")});
    QVERIFY(Ecrans::EstCharge(kFenetre));
    QVERIFY(!ligneFinance(QStringLiteral("Num = ?"), {facture}).isEmpty());
    repondeur.repondre({1});
    w->MenuSupprimerFinance->trigger();
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    QVERIFY(ligneFinance(QStringLiteral("Num = ?"), {facture}).isEmpty());
  }

  // The accountant's walk on two workstations: the assistant's window is open on invoice n° 13
  // while another user makes its credit note; the assistant types a payment and validates. He
  // is asked, his typing stays until he answers "Rouvrir la fiche", and the window then shows
  // the cancelled invoice; retyping it as an order is refused at the pick, nothing changed.
  // The credit note cancelled from its own window gives the invoice back its unpaid state, said.
  void deuxPostesAvoirEtType_data() { Support::moteurs_data(); }
  void deuxPostesAvoirEtType() {
    const qint64 facture =
        document(m_soc, QStringLiteral("Facture"), QDate(2026, 3, 9), QStringLiteral("Audit"), 2000);
    {
      const Portail::Semis semis;  // the fixture's issued invoice
      QVERIFY(Sql::modifier(QStringLiteral("Finance"),
                            {{QStringLiteral("Numero"), 13},
                             {QStringLiteral("Etat"), QStringLiteral("Non réglé")},
                             {QStringLiteral("Conditions"), QStringLiteral("A réception")}},
                            Filtre(QStringLiteral("Num = ?"), {facture})) == 1);
    }
    auto *w = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    w->setProperty("Num", facture);
    w->show();
    QCOMPARE(w->Champ("Etat")->text(), QStringLiteral("Non réglé"));
    qint64 avoir = 0;
    {
      Support::AutrePoste autre(*m_base);
      QVERIFY2(autre.ouvert(), autre.erreur());
      autre.faire([&] {
        const DocumentFinance::Chargement f = DocumentFinance::Charger(facture, QDate(2026, 3, 16));
        ReglesFinance::Champs a =
            ReglesFinance::ChampsAvoir(f.champs, QDate(2026, 3, 16), QStringLiteral("20"));
        DocumentFinance::Origine o;
        o.numSoc = m_soc;
        o.utilisateur = QStringLiteral("root");
        o.maintenant = Horloge::maintenant();
        o.sourceAnnulee = facture;
        avoir = DocumentFinance::Enregistrer(a, o).num;
      });
    }
    QVERIFY(avoir > 0);
    taper(w->Champ("MontantRegle"), QStringLiteral("1000"));
    QCOMPARE(w->Champ("Etat")->text(), QStringLiteral("Réglé partiellement"));
    // The box closed without a choice: nothing written, the typing kept, said.
    Systeme::RepondeurEnregistreur repondeur(0);
    cliquer(w->Valider);
    QVERIFY(Ecrans::EstCharge(kFenetre));
    QCOMPARE(repondeur.nombre(), 2);
    QVERIFY2(repondeur.textes().first().contains(QStringLiteral("« Réglé partiellement »")) &&
                 repondeur.textes().first().contains(QStringLiteral("« Annulée »")),
             qPrintable(repondeur.textes().first()));
    QVERIFY2(repondeur.dernier().startsWith(
                 QStringLiteral("Cet élément financier a été modifié par un autre poste")),
             qPrintable(repondeur.dernier()));
    QCOMPARE(w->Champ("MontantRegle")->text(), QStringLiteral("1000"));
    QCOMPARE(ligneFinance(QStringLiteral("Num = ?"), {facture}).value("Etat").toString(),
             QStringLiteral("Annulée"));
    // "Rouvrir la fiche": the invoice as it stands.
    repondeur.vider();
    repondeur.repondre({3});
    cliquer(w->Valider);
    QVERIFY(Ecrans::EstCharge(kFenetre));
    QCOMPARE(w->Champ("Etat")->text(), QStringLiteral("Annulée"));
    QCOMPARE(w->Champ("MontantRegle")->text(), QString());
    QCOMPARE(ligneFinance(QStringLiteral("Num = ?"), {facture}).value("MontantRegle").toDouble(),
             0.0);
    // Retyped as an order: refused at the pick, named.
    repondeur.vider();
    w->ChoisirType(QStringLiteral("Bon de commande"));
    QCOMPARE(repondeur.textes(),
             QStringList{QStringLiteral(
                 "La facture n° 13 est émise : elle reste une facture. Pour l'annuler, créez "
                 "l'avoir correspondant ; pour un autre document, créez-en un nouveau.")});
    QCOMPARE(w->Champ("TypeDocument")->text(), QStringLiteral("Facture"));
    QCOMPARE(w->Champ("Etat")->text(), QStringLiteral("Annulée"));
    w->close();
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    // The credit note cancelled: the invoice counts again, said.
    w = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    w->setProperty("Num", avoir);
    w->show();
    repondeur.vider();
    repondeur.repondre({1});
    w->MenuAnnulerElement->trigger();
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    QCOMPARE(ligneFinance(QStringLiteral("Num = ?"), {avoir}).value("Etat").toString(),
             QStringLiteral("Annulée"));
    QCOMPARE(ligneFinance(QStringLiteral("Num = ?"), {facture}).value("Etat").toString(),
             QStringLiteral("Non réglé"));
    QVERIFY2(repondeur.dernier().startsWith(QStringLiteral("La facture n° 13 (")) &&
                 repondeur.dernier().contains(QStringLiteral("n'est plus annulée")),
             qPrintable(repondeur.dernier()));
  }

  // An invoice already cancelled asks before a second credit note: "Annuler" makes none, "Ok"
  // makes it.
  void secondAvoirDemande_data() { Support::moteurs_data(); }
  void secondAvoirDemande() {
    const qint64 facture =
        document(m_soc, QStringLiteral("Facture"), QDate(2026, 3, 9), QStringLiteral("Pose"), 200);
    QVERIFY(Sql::modifier(QStringLiteral("Finance"),
                          {{QStringLiteral("Etat"), QStringLiteral("Annulée")},
                           {QStringLiteral("Numero"), 7}},
                          Filtre(QStringLiteral("Num = ?"), {facture})) == 1);
    const auto avoirs = [] {
      return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Finance WHERE TypeDocument = ?"),
                         {QStringLiteral("Avoir")})
          .toInt();
    };
    Systeme::RepondeurEnregistreur repondeur(2);
    auto *w = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    w->setProperty("Num", facture);
    w->show();
    QCOMPARE(w->Champ("Etat")->text(), QStringLiteral("Annulée"));
    w->PreparerMenu();
    QVERIFY(w->MenuCreerAvoir->isEnabled());
    w->MenuCreerAvoir->trigger();
    QCOMPARE(repondeur.textes(),
             QStringList{QStringLiteral(
                 "Cette facture est déjà annulée. Créer tout de même un autre avoir ?")});
    QCOMPARE(avoirs(), 0);
    QVERIFY(Ecrans::EstCharge(kFenetre));
    QCOMPARE(w->Champ("Num")->text(), QString::number(facture));
    QCOMPARE(w->Champ("TypeDocument")->text(), QStringLiteral("Facture"));
    repondeur.repondre({1});
    w->MenuCreerAvoir->trigger();
    QTRY_VERIFY2(!Ecrans::EstCharge(kFenetre), qPrintable(repondeur.textes().join(u'|')));
    QCOMPARE(repondeur.nombre(), 2);
    QCOMPARE(avoirs(), 1);
  }

  // The articles already entered float under the line being typed, over the lines below. Only a
  // click on one, or Return on the one the arrows highlighted, takes it with its price; Escape,
  // Return alone, Tab and a click anywhere else close the list and keep what was typed. The
  // user then clicks where line 2 stands, and types the quantity and the price of line 1.
  void suggestionsArticles_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("geste");
    QTest::addColumn<QString>("article");
    QTest::addColumn<QString>("totalHT");
    const QString tape = QStringLiteral("Honoraires de recrutement");
    const QString kTape = QStringLiteral("12 345,67");
    Support::lignesMoteurs("Tab vers la quantité", QStringLiteral("tab"), tape, kTape);
    Support::lignesMoteurs("clic sur la quantité", QStringLiteral("clic-quantite"), tape, kTape);
    Support::lignesMoteurs("clic sur un titre", QStringLiteral("clic-titre"), tape, kTape);
    Support::lignesMoteurs("clic dans l'adresse", QStringLiteral("clic-adresse"), tape, kTape);
    Support::lignesMoteurs("Échap", QStringLiteral("echap"), tape, kTape);
    Support::lignesMoteurs("Entrée sans ligne surlignée", QStringLiteral("entree"), tape, kTape);
    Support::lignesMoteurs("flèche bas puis Entrée", QStringLiteral("bas-entree"),
                           QStringLiteral("Honoraires de recrutement (forfait)"),
                           QStringLiteral("4 850,50"));
    Support::lignesMoteurs("flèche bas puis Échap", QStringLiteral("bas-echap"), tape, kTape);
    Support::lignesMoteurs("clic sur une suggestion", QStringLiteral("clic-suggestion"),
                           QStringLiteral("Approche directe et évaluation (3 candidats présentés)"),
                           QStringLiteral("7 200,00"));
  }
  void suggestionsArticles() {
    QFETCH(QString, geste);
    QFETCH(QString, article);
    QFETCH(QString, totalHT);
    const QString approche =
        QStringLiteral("Approche directe et évaluation (3 candidats présentés)");
    for (const QDate &jour : {QDate(2026, 3, 1), QDate(2026, 3, 2)})
      document(m_soc, QStringLiteral("Facture"), jour, approche, 7200);
    document(m_soc, QStringLiteral("Facture"), QDate(2026, 3, 3),
             QStringLiteral("Honoraires de recrutement (forfait)"), 4850.5);
    FormDetailFinance *w = factureActive();
    QVERIFY(w);
    QCOMPARE(w->ListeArticles->count(), 2);
    QLineEdit *article1 = w->Champ("Article1");
    cliquerOu(w, article1);
    QVERIFY(article1->hasFocus());
    QTest::keyClicks(article1, QStringLiteral("Honoraires de recrutement"));
    QVERIFY(w->ListeArticles->isVisible());
    QVERIFY(w->ListeArticles->selectedItems().isEmpty());  // nothing taken by showing it
    QCOMPARE(article1->text(), QStringLiteral("Honoraires de recrutement"));
    // The list stands over line 2's article.
    QLineEdit *article2 = w->Champ("Article2");
    QVERIFY(w->ListeArticles->geometry().intersects(
        QRect(article2->mapTo(w, QPoint(0, 0)), article2->size())));
    Support::photo(w, QStringLiteral("formdetailfinance-suggestions") + Support::suffixe());

    if (geste == QLatin1String("tab")) {
      QTest::keyClick(article1, Qt::Key_Tab);
      QVERIFY(w->Champ("Quantite1")->hasFocus());
    } else if (geste == QLatin1String("clic-quantite")) {
      cliquerOu(w, w->Champ("Quantite1"));
    } else if (geste == QLatin1String("clic-titre")) {
      const auto titres = w->findChildren<QLabel *>();
      const auto titre = std::find_if(titres.begin(), titres.end(), [](QLabel *l) {
        return l->text() == QLatin1String("Prix Unit");
      });
      QVERIFY(titre != titres.end());
      cliquerOu(w, *titre);
    } else if (geste == QLatin1String("clic-adresse")) {
      cliquerOu(w, w->Soc);
    } else if (geste == QLatin1String("echap")) {
      QTest::keyClick(article1, Qt::Key_Escape);
    } else if (geste == QLatin1String("entree")) {
      QTest::keyClick(article1, Qt::Key_Return);
    } else if (geste == QLatin1String("bas-entree")) {
      QTest::keyClick(article1, Qt::Key_Down);
      QCOMPARE(w->ListeArticles->selectedItems().size(), 1);
      QTest::keyClick(article1, Qt::Key_Return);
    } else if (geste == QLatin1String("bas-echap")) {
      // A highlighted row is not taken by Escape.
      QTest::keyClick(article1, Qt::Key_Down);
      QCOMPARE(w->ListeArticles->selectedItems().size(), 1);
      QTest::keyClick(article1, Qt::Key_Escape);
    } else if (geste == QLatin1String("clic-suggestion")) {
      const auto items = w->ListeArticles->findItems(approche, Qt::MatchStartsWith);
      QCOMPARE(items.size(), 1);
      cliquerItem(w->ListeArticles, w->ListeArticles->row(items.first()));
    }
    QVERIFY(!w->ListeArticles->isVisible());
    QVERIFY(w->isVisible());  // Escape closed the list, not the window
    QCOMPARE(article1->text(), article);

    // Where line 2 stands there is line 2 again.
    cliquerOu(w, article2);
    QVERIFY(article2->hasFocus());
    QCOMPARE(article1->text(), article);
    QCOMPARE(article2->text(), QString());

    taper(w->Champ("Quantite1"), QStringLiteral("1"));
    if (article == QLatin1String("Honoraires de recrutement"))
      taper(w->Champ("Montant1"), QStringLiteral("12 345,67"));
    QTRY_COMPARE(w->Champ("TotalHT")->text(), totalHT);
    QCOMPARE(article1->text(), article);
  }

  // A credit note's negative prices are not offered among the articles already entered: a new
  // quote picking the article gets the invoiced price.
  void articleSansPrixDAvoir_data() { Support::moteurs_data(); }
  void articleSansPrixDAvoir() {
    document(m_soc, QStringLiteral("Facture"), QDate(2026, 3, 2), QStringLiteral("Audit"), 1500);
    for (const QDate &jour : {QDate(2026, 3, 5), QDate(2026, 3, 6)})
      document(m_soc, QStringLiteral("Avoir"), jour, QStringLiteral("Audit"), -1500);
    FormDetailFinance *w = ouvrirNouveau(m_soc);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->ListeArticles->count(), 1);
    w->ChoisirType(QStringLiteral("Devis"));
    taper(w->Champ("Article1"), QStringLiteral("aud"));
    QVERIFY(w->ListeArticles->isVisible());
    cliquerItem(w->ListeArticles, 0);
    QCOMPARE(w->Champ("Article1")->text(), QStringLiteral("Audit"));
    QCOMPARE(w->Champ("Montant1")->text(), QStringLiteral("1500"));
    QTRY_COMPARE(w->Champ("TotalHT")->text(), QStringLiteral("1 500,00"));
  }

  // A user restricted to his service is offered the articles and prices of his companies only;
  // another service's invoice reads as gone, its company unnamed, and is no invoice of the
  // period he prints. An administrator's change of his rights offers them all again.
  void suggestionsRestreintes_data() { Support::moteurs_data(); }
  void suggestionsRestreintes() {
    Support::UtilisateurRestreint jean;
    Support::UtilisateurRestreint::SemerServices();
    const qint64 achats = Sql::inserer(
        QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), QStringLiteral("Achats SA")},
                                     {QStringLiteral("Proprietaire"), QStringLiteral("Marc")}});
    document(m_soc, QStringLiteral("Facture"), QDate(2026, 3, 2), QStringLiteral("Audit"), 1500);
    const qint64 cachee = document(achats, QStringLiteral("Facture"), QDate(2026, 3, 3),
                                   QStringLiteral("Conseil Achats"), 900);
    FormDetailFinance *w = ouvrirNouveau(m_soc);
    QVERIFY(w);
    const auto articles = [w] {
      QStringList t;
      for (int i = 0; i < w->ListeArticles->count(); ++i) t << w->ListeArticles->item(i)->text();
      return t.join(u'|');
    };
    QVERIFY2(articles().contains(QStringLiteral("Audit")), qPrintable(articles()));
    QVERIFY2(!articles().contains(QStringLiteral("Conseil")), qPrintable(articles()));
    QVERIFY(!DocumentFinance::Charger(cachee, QDate(2026, 3, 16)).trouve);
    QVERIFY(DocumentFinance::RaisonSociale(achats).isEmpty());
    bool ok = false;
    QCOMPARE(DocumentFinance::FacturesEntre(QDate(2026, 3, 1), QDate(2026, 3, 31), &ok).size(), 1);
    QVERIFY(ok);

    // The administrator lifts the restriction.
    principale().Droits = QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0;0;0;");
    emit Portail::SuiviDroits::instance().VisibiliteChangee();
    QTRY_VERIFY2(articles().contains(QStringLiteral("Conseil Achats")), qPrintable(articles()));
    QCOMPARE(DocumentFinance::FacturesEntre(QDate(2026, 3, 1), QDate(2026, 3, 31), &ok).size(), 2);
  }

  // An invoice made from a quote is stored unpaid, as the window shows it: the lists and the
  // reports read the state the user saw.
  void factureDeriveeNonReglee_data() { Support::moteurs_data(); }
  void factureDeriveeNonReglee() {
    const qint64 devis =
        document(m_soc, QStringLiteral("Devis"), QDate(2026, 3, 10), QStringLiteral("Étude"), 300);
    auto *d = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    d->setProperty("Num", devis);
    d->show();
    d->PreparerMenu();
    d->MenuCreerFacture->trigger();
    QTRY_VERIFY(!Ecrans::EstCharge(kFenetre));
    const QVariantMap f =
        ligneFinance(QStringLiteral("TypeDocument = ?"), {QStringLiteral("Facture")});
    QCOMPARE(f.value("Etat").toString(), QStringLiteral("Non réglé"));
    QCOMPARE(ligneFinance(QStringLiteral("Num = ?"), {devis}).value("Etat").toString(),
             QStringLiteral("Accepté"));
    // Opened again, the window shows what is stored, before and after its totals pass.
    auto *w = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    w->setProperty("Num", f.value("Num").toLongLong());
    w->show();
    QCOMPARE(w->Champ("Etat")->text(), QStringLiteral("Non réglé"));
    w->CalculerTotaux();
    QCOMPARE(w->Champ("Etat")->text(), QStringLiteral("Non réglé"));
  }

  // The PDF of a stored document, merged for its own company, and the send items.
  void pdfEtEnvoi_data() { Support::moteurs_data(); }
  void pdfEtEnvoi() {
    modele(QStringLiteral("Facture"),
           QStringLiteral("<html><body><h1>#raisonsociale#</h1><p>Ref #Ref#</p>"
                          "<p>#Article1# : #TotalTTC# #Devise#</p>"
                          "<table><tr><td>Net</td><td align=\"right\" width=\"1\">#TotalTTC#</td>"
                          "</tr></table></body></html>"));
    const qint64 num = document(m_soc, QStringLiteral("Facture"), QDate(2026, 3, 12),
                                QStringLiteral("Réparation toiture"), 1000, 2);
    for (const char *mail : {"anne@martin.fr", "", "luc@martin.fr"})
      Sql::inserer(QStringLiteral("Contacts"),
                   {{QStringLiteral("NumSoc"), m_soc},
                    {QStringLiteral("Nom"), QStringLiteral("X")},
                    {QStringLiteral("Email"), QString::fromLatin1(mail)}});
    auto *w = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    w->setProperty("Num", num);
    w->show();
    QCOMPARE(w->Champ("Ref")->text(), QStringLiteral("%1-%2").arg(m_soc).arg(num));
    QVERIFY(w->Soc->toPlainText().startsWith(QStringLiteral("Atelier Martin\n8 quai Est")));
    QVERIFY(w->MenuImprimerToutesFactures->isEnabled());
    QTRY_COMPARE(w->Champ("TotalTTC")->text(), QStringLiteral("2 400,00"));

    QString vu;
    FormDetailFinance::DefinirVisionneuse([&](const QString &f) { vu = f; });
    w->MenuConvertirPDF->trigger();
    QCOMPARE(vu, Plateforme::DossierTemp() + QStringLiteral("/FC-%1-%2.pdf").arg(m_soc).arg(num));
    QVERIFY(QFileInfo(vu).size() > 0);
    const QString texte = Support::textePdf(vu);
    QVERIFY2(texte.contains(QStringLiteral("Atelier Martin")), qPrintable(texte));
    QVERIFY2(texte.contains(QStringLiteral("Réparation toiture")), qPrintable(texte));
    // The amount of the narrow right-aligned cell stays on one line too.
    QVERIFY2(texte.count(QStringLiteral("2 400,00")) == 2, qPrintable(texte));

    // The send items: one per contact with an address; the XPS ones stay disabled and hidden.
    w->PreparerMenu();
    QCOMPARE(w->AdressesEnvoi, (QStringList{"anne@martin.fr", "luc@martin.fr"}));
    QCOMPARE(w->MenuEnvoyerPDF->actions().size(), 2);
    QVERIFY(!w->MenuEnvoyerXPS->menuAction()->isEnabled());
    QVERIFY(!w->MenuEnvoyerXPS->menuAction()->isVisible());
    QCOMPARE(w->MenuConvertirPDF->text(), QStringLiteral("Convertir au format PDF"));
    QVERIFY(!w->MenuEnvoyerXPS->menuAction()->toolTip().isEmpty());
    // The composer, prepared for a new message, gets the recipient and the PDF attached.
    Courrier::EnregistrerEcrans();
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("paul@atelier.fr"));
    QFile ancienne(Plateforme::DossierTemp() + QStringLiteral("/PjMail/ancien.txt"));
    QDir().mkpath(Plateforme::DossierTemp() + QStringLiteral("/PjMail"));
    QVERIFY(ancienne.open(QIODevice::WriteOnly));
    ancienne.close();
    w->MenuEnvoyerPDF->actions().at(1)->trigger();
    auto *composeur =
        qobject_cast<FormEnvoiMail *>(Ecrans::SiCharge(QStringLiteral("FormEnvoiMail")));
    QVERIFY(composeur);
    QCOMPARE(composeur->property("Destinataire").toString(), QStringLiteral("luc@martin.fr"));
    QCOMPARE(composeur->property("NumSoc").toLongLong(), m_soc);
    const QString nomJoint =
        QStringLiteral("Facture Atelier Martin Ref%1-%2.pdf").arg(m_soc).arg(num);
    QCOMPARE(QDir(Plateforme::DossierTemp() + QStringLiteral("/PjMail")).entryList(QDir::Files),
             QStringList{nomJoint});
    QCOMPARE(composeur->File1->count(), 1);
    QCOMPARE(composeur->File1->item(0)->text(), nomJoint);
  }

  // One form of amount on the window and the print: a typed unit price is written as the
  // totals are once the document is printed ("4500" shows "4 500,00", the merge code too), a
  // stored document loads it so, and the currency code merges without a blank before it.
  void montantsUneForme_data() { Support::moteurs_data(); }
  void montantsUneForme() {
    modele(QStringLiteral("devis"),
           QStringLiteral("<p>PU [#Montant1#] HT [#TotalHT#] TTC [#TotalTTC#] (#Devise#)</p>"));
    QString imprime;
    ModImpression::DefinirApercu([&](PageWeb &page) {
      const QString fichier = m_env->racine() + QStringLiteral("/apercu.pdf");
      QSignalSpy fini(&page, &PageWeb::ImprimeEnPdf);
      page.EnregistrerPdf(fichier);
      if (!fini.wait(30000)) return false;
      imprime = Support::textePdf(fichier);
      return true;
    });
    Systeme::RepondeurEnregistreur repondeur(1);
    FormDetailFinance *w = ouvrirNouveau(m_soc);
    w->ChoisirType(QStringLiteral("Devis"));
    taper(w->Champ("Article1"), QStringLiteral("Charpente"));
    taper(w->Champ("Montant1"), QStringLiteral("4500"));
    w->CalculerTotaux();
    QCOMPARE(w->Champ("TotalHT")->text(), QStringLiteral("4 500,00"));
    QTest::mouseClick(w->Imprimer, Qt::LeftButton);
    QCOMPARE(repondeur.nombre(), 0);
    QCOMPARE(w->Champ("Montant1")->text(), QStringLiteral("4 500,00"));
    Support::photo(w, QStringLiteral("formdetailfinance-montants") + Support::suffixe());
    imprime.replace(QChar(0xA0), QLatin1Char(' '));
    QVERIFY2(imprime.contains(QStringLiteral("PU [4 500,00] HT [4 500,00] TTC [5 400,00] (EUR)")),
             qPrintable(imprime));
    const QString num = w->Champ("Num")->text();
    QVERIFY(!num.isEmpty());
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT Montant1 FROM Finance WHERE Num = ?"), {num}).toDouble(),
        4500.0);
    // Loaded again: the unit price in the same form as the totals.
    w->close();
    Ecrans::DechargerTout();
    FormDetailFinance *relu = ouvrirNouveau(m_soc);
    QVERIFY(relu);
    relu->setProperty("Num", num.toLongLong());
    QCOMPARE(relu->Champ("Montant1")->text(), QStringLiteral("4 500,00"));
    QCOMPARE(relu->Champ("TotalTTC")->text(), QStringLiteral("5 400,00"));
  }

  // A new document printed: saved first, then its journal row carries its number.
  // The shipped templates printed from the window: an invoice tells what is already paid
  // (0,00 when nothing is) and the late-payment terms; a credit note, on a base made before
  // its own template was shipped, owes nothing and says so, without those terms.
  void impressionFactureEtAvoir_data() { Support::moteurs_data(); }
  void impressionFactureEtAvoir() {
    QVERIFY(ModelesParDefaut::Installer() > 0);
    QVERIFY(
        Support::semer(QStringLiteral("DELETE FROM Modeles WHERE NomModele = 'Avoir'")).isActive());
    QString imprime;
    ModImpression::DefinirApercu([&](PageWeb &page) {
      const QString fichier = m_env->racine() + QStringLiteral("/apercu.pdf");
      QSignalSpy fini(&page, &PageWeb::ImprimeEnPdf);
      page.EnregistrerPdf(fichier);
      if (!fini.wait(30000)) return false;
      imprime = Support::textePdf(fichier);
      return true;
    });
    Systeme::RepondeurEnregistreur repondeur(1);
    for (const QString &type : {QStringLiteral("Facture"), QStringLiteral("Avoir")}) {
      imprime.clear();
      FormDetailFinance *w = ouvrirNouveau(m_soc);
      QVERIFY(w);
      w->ChoisirType(type);
      taper(w->Champ("Article1"), QStringLiteral("Charpente"));
      taper(w->Champ("Montant1"), QStringLiteral("50"));
      w->CalculerTotaux();
      QTest::mouseClick(w->Imprimer, Qt::LeftButton);
      QVERIFY2(imprime.contains(QStringLiteral("Charpente")), qPrintable(imprime));
      const QString texte = imprime.simplified();
      if (type == QLatin1String("Facture")) {
        QVERIFY2(texte.contains(QStringLiteral("Déjà réglé : 0,00")), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("pénalités de retard")), qPrintable(texte));
      } else {
        QVERIFY2(!texte.contains(QStringLiteral("pénalités")), qPrintable(texte));
        QVERIFY2(!texte.contains(QStringLiteral("Déjà réglé")), qPrintable(texte));
        QVERIFY2(texte.contains(QStringLiteral("en déduction de vos prochaines")),
                 qPrintable(texte));
      }
      Ecrans::DechargerTout();
    }
  }

  void impressionDuNouveau_data() { Support::moteurs_data(); }
  void impressionDuNouveau() {
    modele(QStringLiteral("devis"), QStringLiteral("<p>DEVIS #Article1# #TotalTTC#</p>"));
    QString imprime;
    ModImpression::DefinirApercu([&](PageWeb &page) {
      const QString fichier = m_env->racine() + QStringLiteral("/apercu.pdf");
      QSignalSpy fini(&page, &PageWeb::ImprimeEnPdf);
      page.EnregistrerPdf(fichier);
      if (!fini.wait(30000)) return false;
      imprime = Support::textePdf(fichier);
      return true;
    });
    Systeme::RepondeurEnregistreur repondeur(1);
    FormDetailFinance *w = ouvrirNouveau(m_soc);
    w->ChoisirType(QStringLiteral("Devis"));
    taper(w->Champ("Article1"), QStringLiteral("Charpente"));
    taper(w->Champ("Montant1"), QStringLiteral("50"));
    w->CalculerTotaux();
    QTest::mouseClick(w->Imprimer, Qt::LeftButton);
    QCOMPARE(repondeur.nombre(), 0);
    const QString num = w->Champ("Num")->text();
    QVERIFY(!num.isEmpty());
    QVERIFY2(
        imprime.contains(QStringLiteral("DEVIS")) && imprime.contains(QStringLiteral("Charpente")),
        qPrintable(imprime));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE Detail = ?"),
                         {QStringLiteral("Impression élément financier No ") + num + u' '})
                 .toInt(),
             1);
    // The print is journalled at the moment it was made (the clock of the test: 10:00).
    QCOMPARE(Sql::lireDateHeure(Sql::valeur(
                 QStringLiteral("SELECT DateEvenement FROM Evenements WHERE Detail = ?"),
                 {QStringLiteral("Impression élément financier No ") + num + u' '})),
             Horloge::maintenant());

    // The user's company identity empty: "Ok" opens the settings; once the identity is typed
    // and the settings closed, the print goes on.
    Parametres::FixerValeur(QStringLiteral("Adresse1"), QString());
    Parametres::FixerValeur(QStringLiteral("Detail"), QString());
    imprime.clear();
    repondeur.vider();
    repondeur.repondre({1});
    bool parametresVus = false;
    QTimer::singleShot(300, [&parametresVus] {
      QWidget *p = Ecrans::SiCharge(QStringLiteral("FormParametres"));
      parametresVus = p && p->isVisible();
      Parametres::FixerValeur(QStringLiteral("Adresse1"), QStringLiteral("1 place du Marché"));
      if (p) p->close();
    });
    QTest::mouseClick(w->Imprimer, Qt::LeftButton);
    QVERIFY(repondeur.dernier().startsWith(QStringLiteral("Afin que votre document soit complet")));
    QVERIFY(parametresVus);
    QVERIFY2(imprime.contains(QStringLiteral("Charpente")), qPrintable(imprime));

    // No template at all: the question, and the command stops.
    QVERIFY(Support::semer(QStringLiteral("DELETE FROM Modeles")).isActive());
    imprime.clear();
    repondeur.repondre({2});
    QTest::mouseClick(w->Imprimer, Qt::LeftButton);
    QCOMPARE(
        repondeur.dernier(),
        QStringLiteral("Aucun modèle de document adapté. Souhaitez-vous en créer maintenant ?"));
    QVERIFY(imprime.isEmpty());
  }

  // Every invoice of a period, each on its own PDF printer, with its own company.
  void toutesLesFactures_data() { Support::moteurs_data(); }
  void toutesLesFactures() {
    modele(QStringLiteral("Facture"),
           QStringLiteral("<p>#raisonsociale# / #Ref# / #TotalTTC#</p>"));
    const qint64 autre = societe(QStringLiteral("Boulangerie Roux"), QStringLiteral("Pau"));
    const qint64 f1 =
        document(m_soc, QStringLiteral("Facture"), QDate(2026, 3, 3), QStringLiteral("A"), 100);
    document(m_soc, QStringLiteral("Facture pro format"), QDate(2026, 3, 3), QStringLiteral("B"),
             5);
    document(autre, QStringLiteral("Devis"), QDate(2026, 3, 4), QStringLiteral("C"), 7);
    const qint64 f2 =
        document(autre, QStringLiteral("Facture"), QDate(2026, 3, 4), QStringLiteral("D"), 1000);
    document(autre, QStringLiteral("Facture"), QDate(2026, 4, 4), QStringLiteral("E"), 3);

    QStringList reponses;
    QStringList invites;
    FormDetailFinance::DefinirSaisie([&](const QString &invite, const QString &propose) {
      invites << invite;
      if (propose != QStringLiteral("16/03/2026")) return QStringLiteral("?");
      return reponses.isEmpty() ? QString() : reponses.takeFirst();
    });
    QStringList pdfs;
    FormDetailFinance::DefinirImprimante([&](int rang) {
      auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
      p->setOutputFormat(QPrinter::PdfFormat);
      pdfs << m_env->racine() + QStringLiteral("/facture-%1.pdf").arg(rang);
      p->setOutputFileName(pdfs.last());
      return p;
    });
    Systeme::RepondeurEnregistreur repondeur(1);
    auto *w = Ecrans::Ecran<FormDetailFinance>(kFenetre);
    w->setProperty("Num", f1);
    w->show();

    reponses = {QStringLiteral("12/13"), QStringLiteral("31/03/2026")};
    w->MenuImprimerToutesFactures->trigger();
    QCOMPARE(repondeur.dernier(), QStringLiteral("Date saisie incorrecte"));
    // Both questions written alike.
    QCOMPARE(invites,
             (QStringList{QStringLiteral("Date de début"), QStringLiteral("Date de fin")}));
    reponses = {QStringLiteral("01/03/2026")};  // the second box cancelled
    repondeur.vider();
    w->MenuImprimerToutesFactures->trigger();
    QCOMPARE(repondeur.nombre(), 0);
    reponses = {QStringLiteral("31/03/2026"), QStringLiteral("01/03/2026")};
    w->MenuImprimerToutesFactures->trigger();
    QCOMPARE(repondeur.dernier(), QStringLiteral("Pas de facture entre ces deux dates"));
    QVERIFY(pdfs.isEmpty());

    repondeur.vider();
    reponses = {QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026")};
    w->MenuImprimerToutesFactures->trigger();
    QCOMPARE(repondeur.nombre(), 0);
    QCOMPARE(pdfs.size(), 2);
    const QString p1 = Support::textePdf(pdfs.at(0)), p2 = Support::textePdf(pdfs.at(1));
    QVERIFY2(p1.contains(QStringLiteral("Atelier Martin")) &&
                 p1.contains(QStringLiteral("%1-%2").arg(m_soc).arg(f1)) &&
                 p1.contains(QStringLiteral("120,00")),
             qPrintable(p1));
    QVERIFY2(p2.contains(QStringLiteral("Boulangerie Roux")) &&
                 p2.contains(QStringLiteral("%1-%2").arg(autre).arg(f2)) &&
                 p2.contains(QStringLiteral("1 200,00")),
             qPrintable(p2));
    // The window shows the last invoice printed, with its own company.
    QCOMPARE(w->Champ("Num")->text(), QString::number(f2));
    QVERIFY(w->Soc->toPlainText().startsWith(QStringLiteral("Boulangerie Roux")));
    // Nothing printed is recorded or saved.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements")).toInt(), 0);

    // The run shows its progress and stops when cancelled, after the invoice in print.
    pdfs.clear();
    int maximum = 0;
    FormDetailFinance::DefinirImprimante([&](int rang) {
      auto *progression = w->findChild<QProgressDialog *>(QStringLiteral("ProgressionFactures"));
      if (progression && rang == 0) {
        maximum = progression->maximum();
        progression->cancel();
      }
      auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
      p->setOutputFormat(QPrinter::PdfFormat);
      pdfs << m_env->racine() + QStringLiteral("/annule-%1.pdf").arg(rang);
      p->setOutputFileName(pdfs.last());
      return p;
    });
    reponses = {QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026")};
    w->MenuImprimerToutesFactures->trigger();
    QCOMPARE(maximum, 2);
    QCOMPARE(pdfs.size(), 1);
    QCOMPARE(repondeur.nombre(), 0);
    QVERIFY(w->Timer2->isActive());

    // An edit of the document shown is asked about before the run empties the window:
    // "Annuler" keeps it and prints nothing.
    pdfs.clear();
    w->setProperty("Num", f1);
    taper(w->Champ("Article1"), QStringLiteral("Audit revu"));
    QVERIFY(w->Modifie());
    repondeur.vider();
    repondeur.repondre({3});
    reponses = {QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026")};
    w->MenuImprimerToutesFactures->trigger();
    QCOMPARE(repondeur.textes(), QStringList{QStringLiteral("Enregistrer les modifications ?")});
    QVERIFY(pdfs.isEmpty());
    QCOMPARE(w->Champ("Num")->text(), QString::number(f1));
    QCOMPARE(w->Champ("Article1")->text(), QStringLiteral("Audit revu"));
    QCOMPARE(reponses.size(), 2);  // no date was asked
  }
};

QTEST_MAIN(TstFormDetailFinance)
#include "tst_formdetailfinance.moc"
