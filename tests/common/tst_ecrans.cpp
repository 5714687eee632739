// The screen registry creates each screen once, on demand, and stands in a placeholder
// for a screen whose factory is not registered. A screen unloaded while a message box waits
// (the box lets events run under the handler that asked) lives on, hidden, until no box
// waits; a screen unloaded with the focus in one of its fields loses it while it is whole.
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/operation.h"
#include "support/environnement.h"

// A screen with public operations, as the screens of the program expose them.
class EcranEssai : public QWidget {
  Q_OBJECT
 public:
  QStringList appels;
  Q_INVOKABLE void InitListe() { appels << QStringLiteral("InitListe"); }
  Q_INVOKABLE void AfficherItem(qlonglong num) {
    appels << QStringLiteral("AfficherItem %1").arg(num);
  }
  Q_INVOKABLE QString Libelle(int num, const QString &prefixe) {
    return prefixe + QString::number(num);
  }
};

// An operation declared by a lower folder, as the program declares them.
Operation<int(const QString &)> CompterMots("Essai::CompterMots", -1);
Operation<void(int)> Prevenir("Essai::Prevenir");
Operation<QString()> Facultative("Essai::Facultative", Optionnelle{"essai : rien à lier"});

class TstEcrans : public QObject {
  Q_OBJECT
 private slots:
  void uneSeuleInstanceCreeeAuPremierUsage() {
    int creations = 0;
    Ecrans::Enregistrer(QStringLiteral("FormEssai"), [&] {
      ++creations;
      return new QWidget;
    });
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormEssai")));
    QWidget *a = Ecrans::Obtenir(QStringLiteral("FormEssai"));
    QWidget *b = Ecrans::Obtenir(QStringLiteral("FormEssai"));
    QCOMPARE(a, b);
    QCOMPARE(creations, 1);
    QCOMPARE(a->objectName(), QStringLiteral("FormEssai"));
    Ecrans::Decharger(QStringLiteral("FormEssai"));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormEssai")));
    Ecrans::Obtenir(QStringLiteral("FormEssai"));
    QCOMPARE(creations, 2);
    Ecrans::DechargerTout();
  }

  void dechargeSousUnMessage() {
    Ecrans::Enregistrer(QStringLiteral("FormEssai"), [] { return new EcranEssai; });
    QPointer<QWidget> ecran = Ecrans::Obtenir(QStringLiteral("FormEssai"));
    ecran->show();
    bool vivantSousLaBoite = false;
    // The user closes the screen while its box waits: the answerer stands in for the box.
    Systeme::DefinirRepondeur([&](const QString &, bool) {
      Ecrans::Decharger(QStringLiteral("FormEssai"));
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      vivantSousLaBoite = ecran && !ecran->isVisible();
      return 1;
    });
    const auto fin = qScopeGuard([] { Systeme::DefinirRepondeur({}); });
    QCOMPARE(Systeme::AfficherMessage(QStringLiteral("Création effectuée")), 1);
    QVERIFY(vivantSousLaBoite);
    QVERIFY(ecran);  // the handler under the box goes on with its screen
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormEssai")));
    QTRY_VERIFY(!ecran);  // then it goes
  }

  // The screen asked for again while its unloaded instance waits to go: a new one, never the
  // one going, through the registry or by name; once the box closes the old one goes and the
  // new one stays, destroyed once when unloaded in turn.
  void redemandeSousUnMessage() {
    Ecrans::Enregistrer(QStringLiteral("FormEssai"), [] { return new EcranEssai; });
    QPointer<QWidget> ancien = Ecrans::Obtenir(QStringLiteral("FormEssai"));
    ancien->show();
    QPointer<QWidget> nouveau, parNom;
    Systeme::DefinirRepondeur([&](const QString &, bool) {
      Ecrans::Decharger(QStringLiteral("FormEssai"));
      parNom = Systeme::FeuilleChargee(QStringLiteral("FormEssai"));
      nouveau = Ecrans::Devant(QStringLiteral("FormEssai"));
      return 1;
    });
    const auto fin = qScopeGuard([] { Systeme::DefinirRepondeur({}); });
    Systeme::AfficherMessage(QStringLiteral("Création effectuée"));
    QVERIFY(ancien);
    QVERIFY(!parNom);
    QVERIFY(nouveau && nouveau != ancien);
    QCOMPARE(Systeme::FeuilleChargee(QStringLiteral("FormEssai")), nouveau.data());
    QTRY_VERIFY(!ancien);
    QVERIFY(nouveau && nouveau->isVisible());
    QCOMPARE(Ecrans::SiCharge(QStringLiteral("FormEssai")), nouveau.data());
    Ecrans::Decharger(QStringLiteral("FormEssai"));
    QVERIFY(!nouveau);
  }

  // The same under any wait that runs events (a dialog, a transfer's wait): the screen
  // unloaded inside it lives, hidden, until that wait is over, then goes.
  void dechargeSousUneAttente() {
    Ecrans::Enregistrer(QStringLiteral("FormEssai"), [] { return new EcranEssai; });
    QPointer<QWidget> ecran = Ecrans::Obtenir(QStringLiteral("FormEssai"));
    ecran->show();
    bool vivantPendantAttente = false, vivantApresAttente = false;
    QEventLoop programme;  // the program's own loop
    QTimer::singleShot(0, &programme, [&] {
      QEventLoop attente;  // a dialog's or a transfer's wait, under a handler of the screen
      QTimer::singleShot(0, &attente, [&] {
        Ecrans::Decharger(QStringLiteral("FormEssai"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vivantPendantAttente = ecran && !ecran->isVisible();
        attente.quit();
      });
      attente.exec();
      vivantApresAttente = !ecran.isNull();  // the handler goes on with its screen
      QTimer::singleShot(200, &programme, &QEventLoop::quit);
    });
    programme.exec();
    QVERIFY(vivantPendantAttente);
    QVERIFY(vivantApresAttente);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormEssai")));
    QTRY_VERIFY(!ecran);
  }

  void focusQuitteUnEcranEntier() {
    Ecrans::Enregistrer(QStringLiteral("FormEssai"), [] {
      auto *e = new EcranEssai;
      auto *champ = new QLineEdit(e);
      champ->setObjectName(QStringLiteral("Champ"));
      return e;
    });
    auto *ecran = qobject_cast<EcranEssai *>(Ecrans::Obtenir(QStringLiteral("FormEssai")));
    QVERIFY(ecran);
    auto *champ = ecran->findChild<QLineEdit *>(QStringLiteral("Champ"));
    QStringList vus;
    connect(champ, &QLineEdit::editingFinished, this, [&vus, champ] {
      vus << (qobject_cast<EcranEssai *>(champ->parentWidget()) ? QStringLiteral("entier")
                                                                : QStringLiteral("détruit"));
    });
    ecran->show();
    QApplication::setActiveWindow(ecran);
    champ->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), champ);
    QTest::keyClicks(champ, QStringLiteral("16/03/2026"));
    Ecrans::Decharger(QStringLiteral("FormEssai"));
    QVERIFY(!vus.isEmpty());
    QCOMPARE(vus, QStringList{QStringLiteral("entier")});
  }

  void substitutPourUnEcranNonConstruit() {
    QWidget *w = Ecrans::Obtenir(QStringLiteral("FormInconnu"));
    QVERIFY(w->property("substitut").toBool());
    QCOMPARE(w->windowTitle(), QStringLiteral("FormInconnu"));
    // A screen deleted elsewhere is no longer reported as loaded.
    delete w;
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormInconnu")));
    QVERIFY(!Ecrans::Charges().contains(QStringLiteral("FormInconnu")));
  }

  // Another folder reaches a screen's public operations by name through the registry:
  // arguments are converted to the parameters' types, results come back.
  void operationsPubliquesParLeRegistre() {
    Ecrans::Enregistrer(QStringLiteral("FormOperations"), [] { return new EcranEssai; });
    QVERIFY(Ecrans::AppelerEcran(QStringLiteral("FormOperations"), "InitListe"));
    QVERIFY(Ecrans::AppelerEcran(QStringLiteral("FormOperations"), "AfficherItem",
                                 {QStringLiteral("42")}));
    QVariant retour;
    QVERIFY(Ecrans::AppelerEcran(QStringLiteral("FormOperations"), "Libelle",
                                 {7, QStringLiteral("n°")}, &retour));
    QCOMPARE(retour.toString(), QStringLiteral("n°7"));
    auto *e = Ecrans::Ecran<EcranEssai>(QStringLiteral("FormOperations"));
    QCOMPARE(e->appels,
             (QStringList{QStringLiteral("InitListe"), QStringLiteral("AfficherItem 42")}));
    // Wrong name, wrong number of arguments, an argument that does not convert, and a
    // placeholder screen: refused, nothing called.
    QVERIFY(!Ecrans::AppelerEcran(QStringLiteral("FormOperations"), "Inconnue"));
    QVERIFY(!Ecrans::AppelerEcran(QStringLiteral("FormOperations"), "AfficherItem"));
    QVERIFY(!Ecrans::AppelerEcran(QStringLiteral("FormOperations"), "AfficherItem",
                                  {QVariant::fromValue(QPoint(1, 2))}));
    QVERIFY(!Ecrans::AppelerEcran(QStringLiteral("FormPasConstruit"), "InitListe"));
    QCOMPARE(e->appels.size(), 2);
    Ecrans::DechargerTout();
  }

  // Devant goes through the placement the main window binds, else shows the screen.
  void devantParLePlaceur() {
    QWidget *w = Ecrans::Devant(QStringLiteral("FormDevant"));
    QVERIFY(w && w->isVisible());
    QStringList places;
    Ecrans::DefinirPlaceur([&](const QString &nom) {
      places << nom;
      return Ecrans::Obtenir(nom);
    });
    QCOMPARE(Ecrans::Devant(QStringLiteral("FormDevant")), w);
    QCOMPARE(places, QStringList{QStringLiteral("FormDevant")});
    Ecrans::DefinirPlaceur({});
    Ecrans::DechargerTout();
  }

  // An unbound operation answers its neutral value and says so once in the error log;
  // bound, it calls the provider.
  void operationNonLieeRepondNeutre() {
    Support::Environnement env;
    QCOMPARE(CompterMots(QStringLiteral("a b")), -1);
    Prevenir(3);
    Prevenir(4);
    QFile log(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(log.readAll());
    QCOMPARE(texte.count(QStringLiteral("Essai::Prevenir")), 1);
    QCOMPARE(texte.count(QStringLiteral("Essai::CompterMots")), 1);

    QList<int> recus;
    Prevenir.Lier([&](int n) { recus << n; });
    CompterMots.Lier([](const QString &t) { return int(t.split(QLatin1Char(' ')).size()); });
    Prevenir(5);
    QCOMPARE(recus, QList<int>{5});
    QCOMPARE(CompterMots(QStringLiteral("a b c")), 3);
    CompterMots.Delier();
    QVERIFY(!CompterMots.EstLiee());
    QCOMPARE(CompterMots(QStringLiteral("a")), -1);
  }

  // The registry holds every operation from its construction (the file-scope ones from the
  // program's start) to its destruction, and names those neither bound nor optional.
  void registreDesOperations() {
    auto nomsRegistre = [] {
      QStringList noms;
      for (const OperationDeclaree *o : RegistreOperations::Toutes())
        noms << QString::fromLatin1(o->Nom());
      return noms;
    };
    QVERIFY(nomsRegistre().contains(QStringLiteral("Essai::CompterMots")));
    QVERIFY(nomsRegistre().contains(QStringLiteral("Essai::Facultative")));
    QVERIFY(Facultative.EstOptionnelle());
    QCOMPARE(QString::fromUtf8(Facultative.RaisonOptionnelle()),
             QStringLiteral("essai : rien à lier"));
    QVERIFY(!CompterMots.EstOptionnelle());

    CompterMots.Delier();
    Prevenir.Delier();
    QStringList attendu{QStringLiteral("Essai::CompterMots"), QStringLiteral("Essai::Prevenir")};
    // (The library's own operations are unbound here: only this test's are looked at.)
    auto nonLieesEssai = [] {
      return RegistreOperations::NonLiees().filter(QRegularExpression(QStringLiteral("^Essai::")));
    };
    QCOMPARE(nonLieesEssai(), attendu);  // the optional one is not named
    {
      Operation<void()> locale("Essai::Locale");
      QVERIFY(nonLieesEssai().contains(QStringLiteral("Essai::Locale")));
      locale = [] {};  // an assignment binds as Lier does
      QVERIFY(locale.EstLiee());
      QVERIFY(!nonLieesEssai().contains(QStringLiteral("Essai::Locale")));
      locale = nullptr;
      QVERIFY(!locale);
    }
    QVERIFY(!nomsRegistre().contains(QStringLiteral("Essai::Locale")));

    Prevenir.Lier([](int) {});
    CompterMots.Lier([](const QString &) { return 0; });
    QVERIFY(nonLieesEssai().isEmpty());
    // Unbinding by name space reaches them all, and them only.
    Facultative.Lier([] { return QString(); });
    RegistreOperations::DelierEspace("Essai::C");
    QVERIFY(!CompterMots.EstLiee());
    QVERIFY(Prevenir.EstLiee());
    RegistreOperations::DelierEspace("Essai::");
    QVERIFY(!Prevenir.EstLiee() && !Facultative.EstLiee());
  }
};

QTEST_MAIN(TstEcrans)
#include "tst_ecrans.moc"
