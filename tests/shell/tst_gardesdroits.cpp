// The screens a right guards (campaigns 6, supervision 7, the template editor 8, the agenda and
// the day agenda 9, the prospect browser 10), bound as the program binds them: every way into
// the registry is refused without the right, creates nothing and tells the refusal text; with
// the right the screen opens. Then the entries that went round the icons, on the real main
// window: the status strip's day agenda, the home guide's prospect browser, the icon menu's
// template editor and day agenda; and a card's link, which without right 10 opens in the
// desktop's browser instead of the prospect browser.
#include <QUrl>
#include <QtTest>
#include <memory>

#include "common/ecrans.h"
#include "common/gardesecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/formsocietes.h"
#include "companies/liensfiche.h"
#include "companies/reglessocietes.h"
#include "data/droits.h"
#include "data/sql.h"
#include "shell/basdepage.h"
#include "shell/fenetreprincipale.h"
#include "shell/formaccueil.h"
#include "shell/gardesdroits.h"
#include "shell/menusicones.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/shell/liaisonsprogramme.h"

namespace {

QString droitsGardes(std::initializer_list<int> refuses) {
  QStringList d;
  for (int i = 0; i < 21; ++i) d << QStringLiteral("1");
  for (int r : refuses) d[r] = QStringLiteral("0");
  return d.join(QLatin1Char(';'));
}

}  // namespace

class TstGardesDroits : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::Moteur::SQLite);
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    m_repondeur = std::make_unique<Systeme::RepondeurEnregistreur>(1);
  }
  void cleanup() {
    m_liaisons.reset();
    Ecrans::DechargerTout();
    principale().Droits.clear();
    m_repondeur.reset();
    m_base.reset();
    m_env.reset();
  }

  // Each guarded screen by the registry's three ways in: brought to the front, obtained, and
  // one of its operations called.
  void ecrans_data() {
    QTest::addColumn<QString>("ecran");
    QTest::addColumn<int>("droit");
    QTest::addColumn<bool>("accorde");
    for (const Shell::EcranGarde &g : Shell::EcransGardes())
      for (bool accorde : {false, true})
        QTest::addRow("%s, droit %d %s", g.ecran, g.droit, accorde ? "accordé" : "refusé")
            << QString::fromLatin1(g.ecran) << g.droit << accorde;
  }
  void ecrans() {
    QFETCH(QString, ecran);
    QFETCH(int, droit);
    QFETCH(bool, accorde);
    m_liaisons = std::make_unique<Support::LiaisonsProgramme>();
    QCOMPARE(Ecrans::Gardes().contains(ecran), true);
    principale().Droits = accorde ? droitsGardes({}) : droitsGardes({droit});
    if (!accorde) {
      // Asked silently by a caller with a way of its own.
      QVERIFY(!Ecrans::Ouvrable(ecran));
      QVERIFY(m_repondeur->textes().isEmpty());
      QCOMPARE(Ecrans::Devant(ecran), nullptr);
      QCOMPARE(Ecrans::Obtenir(ecran), nullptr);
      QVERIFY(!Ecrans::AppelerEcran(ecran, "show"));
      QVERIFY(!Ecrans::EstCharge(ecran));
      QCOMPARE(m_repondeur->textes(), QStringList(3, Fonctionnel::TexteSansDroits()));
      return;
    }
    QCOMPARE(Ecrans::Refus(ecran), QString());
    QVERIFY(Ecrans::Obtenir(ecran) != nullptr);
    QVERIFY(Ecrans::EstCharge(ecran));
    QVERIFY(!m_repondeur->textes().contains(Fonctionnel::TexteSansDroits()));
  }

  // A campaign refused (right 6) from a selection of companies leaves the current screen and
  // the recipients' condition as they were.
  void campagneRefusee() {
    m_liaisons = std::make_unique<Support::LiaisonsProgramme>();
    principale().Droits = droitsGardes({6});
    QString selection;
    for (const char *nom : {"Acme", "Bolt"})
      selection = ReglesProspect::AjouterSelection(
          selection, Sql::inserer(QStringLiteral("Societes"),
                                  {{QStringLiteral("RaisonSociale"), QString::fromLatin1(nom)}}));
    auto *societes = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
    QVERIFY(societes);
    societes->setSelectionMultiple(selection);
    principale().EcranEnCours = QStringLiteral("0");
    const Filtre avant(QStringLiteral("NumSoc = ?"), {7});
    principale().FiltreCourant = avant;
    m_repondeur->vider();
    societes->MenuProspectTel_Click();
    QCOMPARE(m_repondeur->dernier(), Fonctionnel::TexteSansDroits());
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormMailing")));
    QCOMPARE(principale().EcranEnCours, QStringLiteral("0"));
    QCOMPARE(principale().FiltreCourant.sql(), avant.sql());
    QCOMPARE(principale().FiltreCourant.valeurs(), avant.valeurs());
  }

  // The ways round the icons, without rights 6, 8, 9 and 10, on the real main window.
  void entrees() {
    m_liaisons = std::make_unique<Support::LiaisonsProgramme>();
    principale().Droits = droitsGardes({6, 8, 9, 10});
    FenetrePrincipale fenetre;
    // A window narrower than 18,000 twips: the strip's button opens the day agenda there.
    fenetre.resize(1024, 700);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    const auto refuse = [this](const QString &ecran) {
      QVERIFY2(!Ecrans::EstCharge(ecran), qPrintable(ecran));
      QCOMPARE(m_repondeur->dernier(), Fonctionnel::TexteSansDroits());
      m_repondeur->vider();
    };
    // The status strip's day agenda.
    FormBasDePage strip;
    strip.ImageBDP_Click(2);
    refuse(QStringLiteral("FormJourCalendrier"));
    // The home guide's prospect browser.
    QVERIFY(FormAccueil::OuvrirFormulaire(QStringLiteral("FormWeb")));
    refuse(QStringLiteral("FormNewWeb"));
    // The icon menus: the template editor (recruitment icon), the day's agenda.
    FormPopMenu menu;
    menu.Menu_Click(20);
    refuse(QStringLiteral("FormNewModeles"));
    menu.Menu_Click(15);
    refuse(QStringLiteral("FormJourCalendrier"));
    // A card's link: right 10 governs the prospect browser, not a company's own page, which
    // opens in the desktop's browser, nothing refused.
    QUrl bureau;
    LiensFiche::DefinirOuvreur([&bureau](const QUrl &a) {
      bureau = a;
      return true;
    });
    QVERIFY(LiensFiche::OuvrirAdresse(QUrl(QStringLiteral("https://www.exemple.fr"))));
    LiensFiche::DefinirOuvreur({});
    QCOMPARE(bureau, QUrl(QStringLiteral("https://www.exemple.fr")));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormNewWeb")));
    QVERIFY(m_repondeur->textes().isEmpty());
    // The campaign window from any selection's "Contacter".
    QCOMPARE(Ecrans::Devant(QStringLiteral("FormMailing")), nullptr);
    refuse(QStringLiteral("FormMailing"));

    // With the rights, the same ways open them; a card's link in the prospect browser.
    principale().Droits = droitsGardes({});
    bureau.clear();
    LiensFiche::DefinirOuvreur([&bureau](const QUrl &a) {
      bureau = a;
      return true;
    });
    LiensFiche::OuvrirAdresse(QUrl(QStringLiteral("https://www.exemple.fr")));
    LiensFiche::DefinirOuvreur({});
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormNewWeb")));
    menu.Menu_Click(20);
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormNewModeles")));
    strip.ImageBDP_Click(2);
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormJourCalendrier")) ||
            Ecrans::EstCharge(QStringLiteral("FormListeActions")));
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  std::unique_ptr<Systeme::RepondeurEnregistreur> m_repondeur;
  std::unique_ptr<Support::LiaisonsProgramme> m_liaisons;
};

QTEST_MAIN(TstGardesDroits)
#include "tst_gardesdroits.moc"
