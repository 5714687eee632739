// The one rule of the windows that edit stored data: a pending edit is written (autosave) or
// asked about on the way out, "Annuler" keeps it, nobody to ask means written; the walk over
// the loaded screens finds editors inside screens and stops at the first that stays. Also
// the fingerprint of what a user can type, and the long work that never starts twice.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QtTest>

#include "common/ecrans.h"
#include "common/editions.h"
#include "common/message.h"
#include "common/travail.h"
#include "support/environnement.h"

namespace {

// An editing window as the program's are: a field, a save that may fail.
class FicheEssai : public QWidget, public FenetreEdition {
 public:
  explicit FicheEssai(Regle regle = Regle::Demander, QWidget *parent = nullptr)
      : QWidget(parent), m_regle(regle) {
    champ = new QLineEdit(this);
    lu = Editions::Empreinte(this);
  }
  bool EditionEnCours() const override { return Editions::Empreinte(this) != lu; }
  bool EnregistrerEdition() override {
    ++enregistrements;
    if (!enregistrementPossible) return false;
    ecrit = champ->text();
    lu = Editions::Empreinte(this);
    return true;
  }
  void AbandonnerEdition() override {
    ++abandons;
    lu = Editions::Empreinte(this);
  }
  Regle RegleSortie() const override { return m_regle; }

  QLineEdit *champ = nullptr;
  QString lu, ecrit;
  bool enregistrementPossible = true;
  int enregistrements = 0, abandons = 0;

 private:
  Regle m_regle;
};

}  // namespace

class TstEditions : public QObject {
  Q_OBJECT

 private slots:
  void conclure_data() {
    QTest::addColumn<bool>("autosave");
    QTest::addColumn<bool>("possible");
    QTest::addColumn<bool>("sansQuestion");
    QTest::addColumn<int>("reponse");  // 1 Oui, 2 Non, 3 Annuler
    QTest::addColumn<bool>("libre");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("ecrit");
    QTest::addColumn<bool>("enCours");
    const QString t = QStringLiteral("Lyon");
    QTest::newRow("question oui") << false << true << false << 1 << true << 1 << t << false;
    QTest::newRow("question non") << false << true << false << 2 << true << 1 << QString() << false;
    QTest::newRow("question annuler")
        << false << true << false << 3 << false << 1 << QString() << true;
    QTest::newRow("oui mais refusé")
        << false << false << false << 1 << false << 1 << QString() << true;
    QTest::newRow("autosave") << true << true << false << 3 << true << 0 << t << false;
    // A refused autosave asks; "Non" then drops the edit, "Annuler" keeps it.
    QTest::newRow("autosave refusé non")
        << true << false << false << 2 << true << 1 << QString() << false;
    QTest::newRow("autosave refusé annuler")
        << true << false << false << 3 << false << 1 << QString() << true;
    // Nobody to ask (the session ends): written, whatever the rule; a failure goes on.
    QTest::newRow("sans question") << false << true << true << 3 << true << 0 << t << false;
    QTest::newRow("sans question refusé")
        << false << false << true << 3 << true << 0 << QString() << true;
  }
  void conclure() {
    QFETCH(bool, autosave);
    QFETCH(bool, possible);
    QFETCH(bool, sansQuestion);
    QFETCH(int, reponse);
    QFETCH(bool, libre);
    QFETCH(int, questions);
    QFETCH(QString, ecrit);
    QFETCH(bool, enCours);
    Support::Environnement env;
    Systeme::RepondeurEnregistreur messages(reponse);
    FicheEssai f(autosave ? FenetreEdition::Regle::Enregistrer : FenetreEdition::Regle::Demander);
    // Nothing typed: nothing asked, nothing written.
    QVERIFY(Editions::Conclure(&f));
    QCOMPARE(f.enregistrements, 0);
    f.enregistrementPossible = possible;
    f.champ->setText(QStringLiteral("Lyon"));
    QCOMPARE(Editions::Conclure(
                 &f, sansQuestion ? Editions::Facon::SansQuestion : Editions::Facon::Utilisateur),
             libre);
    QCOMPARE(messages.nombre(), questions);
    if (questions) {
      QCOMPARE(messages.dernier(), QStringLiteral("Enregistrer les modifications ?"));
      QVERIFY(messages.questions().last());
    }
    QCOMPARE(f.ecrit, ecrit);
    QCOMPARE(f.EditionEnCours(), enCours);
  }

  // The main window's walk: the editors of every loaded screen, those inside a screen too, in
  // the order of loading; the first "Annuler" stops the walk, what came before stays done.
  void conclureToutes() {
    Support::Environnement env;
    FicheEssai *carte = nullptr;
    Ecrans::Enregistrer(QStringLiteral("EcranSocietes"), [&carte] {
      auto *ecran = new QWidget;
      carte = new FicheEssai(FenetreEdition::Regle::Enregistrer, ecran);
      return ecran;
    });
    Ecrans::Enregistrer(QStringLiteral("FicheContact"), [] { return new FicheEssai; });
    Ecrans::Enregistrer(QStringLiteral("FicheOffre"), [] { return new FicheEssai; });
    Ecrans::Obtenir(QStringLiteral("EcranSocietes"));
    auto *contact = static_cast<FicheEssai *>(Ecrans::Obtenir(QStringLiteral("FicheContact")));
    auto *offre = static_cast<FicheEssai *>(Ecrans::Obtenir(QStringLiteral("FicheOffre")));
    QCOMPARE(Editions::Ouvertes().size(), 3);
    QVERIFY(Editions::EnCours().isEmpty());
    QVERIFY(Editions::ConclureToutes());

    carte->champ->setText(QStringLiteral("Villeurbanne"));
    contact->champ->setText(QStringLiteral("DURAND"));
    offre->champ->setText(QStringLiteral("Comptable"));
    QCOMPARE(Editions::EnCours().size(), 3);
    Systeme::RepondeurEnregistreur messages;
    messages.repondre({1, 3});
    QVERIFY(!Editions::ConclureToutes());
    QCOMPARE(carte->ecrit, QStringLiteral("Villeurbanne"));  // its autosave, no question
    QCOMPARE(contact->ecrit, QStringLiteral("DURAND"));
    QCOMPARE(offre->ecrit, QString());
    QCOMPARE(messages.nombre(), 2);
    QCOMPARE(Editions::EnCours(), QList<FenetreEdition *>{offre});

    // Then nobody can answer: the rest is written.
    QVERIFY(Editions::ConclureToutes(Editions::Facon::SansQuestion));
    QCOMPARE(offre->ecrit, QStringLiteral("Comptable"));
    QCOMPARE(messages.nombre(), 2);
    QVERIFY(Editions::EnCours().isEmpty());
    Ecrans::DechargerTout();
    QVERIFY(Editions::Ouvertes().isEmpty());
  }

  // The fingerprint follows each kind of field a user types in, and nothing read-only.
  void empreinte_data() {
    QTest::addColumn<QString>("genre");
    for (const char *g : {"ligne", "texte", "liste", "case", "nombre", "lecture seule"})
      QTest::newRow(g) << QString::fromLatin1(g);
  }
  void empreinte() {
    QFETCH(QString, genre);
    QWidget w;
    auto *ligne = new QLineEdit(&w);
    auto *texte = new QPlainTextEdit(&w);
    auto *liste = new QComboBox(&w);
    liste->setEditable(true);
    liste->addItems({QStringLiteral("CDI"), QStringLiteral("CDD")});
    auto *coche = new QCheckBox(&w);
    auto *nombre = new QSpinBox(&w);
    auto *lecture = new QLineEdit(&w);
    lecture->setReadOnly(true);
    const QString avant = Editions::Empreinte(&w);
    if (genre == QLatin1String("ligne")) ligne->setText(QStringLiteral("x"));
    if (genre == QLatin1String("texte")) texte->setPlainText(QStringLiteral("x"));
    if (genre == QLatin1String("liste")) liste->setCurrentIndex(1);
    if (genre == QLatin1String("case")) coche->setChecked(true);
    if (genre == QLatin1String("nombre")) nombre->setValue(4);
    if (genre == QLatin1String("lecture seule")) lecture->setText(QStringLiteral("x"));
    QCOMPARE(Editions::Empreinte(&w) != avant, genre != QLatin1String("lecture seule"));
  }

  // A long work shows the busy pointer and is never started twice at once.
  void travailLong() {
    QVERIFY(!QGuiApplication::overrideCursor());
    {
      TravailLong premier(QStringLiteral("apercu"));
      QVERIFY(!premier.refuse());
      QVERIFY(TravailLong::EnCours(QStringLiteral("apercu")));
      QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
      {
        TravailLong second(QStringLiteral("apercu"));
        QVERIFY(second.refuse());
        TravailLong autre(QStringLiteral("rapport"));
        QVERIFY(!autre.refuse());
      }
      QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
      premier.finirAttente();
      QVERIFY(!QGuiApplication::overrideCursor());
      TravailLong encore(QStringLiteral("apercu"));
      QVERIFY(encore.refuse());
    }
    QVERIFY(!TravailLong::EnCours(QStringLiteral("apercu")));
    QVERIFY(!QGuiApplication::overrideCursor());
    TravailLong apres(QStringLiteral("apercu"));
    QVERIFY(!apres.refuse());
  }
};

QTEST_MAIN(TstEditions)
#include "tst_editions.moc"
