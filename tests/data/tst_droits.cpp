// Rights, visibility through the service hierarchy (both engines), and the icon bar's
// decisions.
#include <QSqlQuery>
#include <QtTest>
#include <map>
#include <memory>

#include "common/plateforme.h"
#include "common/principale.h"
#include "data/base.h"
#include "data/droits.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

namespace {

// One seeded base per engine, shared by the rows of the visibility table.
struct BaseVisibilite {
  std::unique_ptr<Support::BaseDeTest> base;
  // Keys keep their case, so "Ventes Nord" and "ventes nord" are two companies; the key "(null)"
  // stands for the row inserted without an owner.
  QMap<QString, qint64> societes;  // owner -> company number
};

// A failed QVERIFY here marks the running test as failed but returns only from this helper, so the
// seeding that called it goes on. One name may be given twice, which adds a second row.
void utilisateur(const QString &nom, const QString &parametres) {
  QVERIFY(Sql::inserer(QStringLiteral("Utilisateurs"),
                       {{QStringLiteral("UserName"), nom.toLower()},
                        {QStringLiteral("ComputerName"), QStringLiteral("poste")},
                        {QStringLiteral("Utilisateur"), nom},
                        {QStringLiteral("Parametres"), parametres}}) > 0);
}

}  // namespace

// Drives the rights functions through principale(), the state they read: a test sets Droits,
// Utilisateur or Perso there and then asks. That state outlives a row, so each test has to set
// what it depends on. The visibility rows reuse one seeded base per engine, while tests that drop
// a table open a base of their own.
class TstDroits : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  // A std::map does not move its entries on insertion, so the pointer given out for one engine
  // stays valid when the other engine is added.
  std::map<int, BaseVisibilite> m_bases;

  // The seeded base of `moteur`, made the shared handle.
  BaseVisibilite *baseVisibilite(Support::Moteur moteur) {
    BaseVisibilite &b = m_bases[int(moteur)];
    // Seeding happens once per engine. A base that failed to open is kept too, and is not tried
    // again; the caller has to check ouverte().
    if (!b.base) {
      b.base = std::make_unique<Support::BaseDeTest>(moteur);
      if (!b.base->ouverte()) return &b;
      utilisateur(QStringLiteral("Paul"), QStringLiteral("SMTP=a\r\nMonService=Ventes Est\r\n"));
      utilisateur(QStringLiteral("Marc"), QStringLiteral("MonService=VENTES\r\n"));
      utilisateur(QStringLiteral("Alice"), QStringLiteral("MonService=Achats\r\n"));
      // Zoe's first row has no service line: her second one gives it.
      utilisateur(QStringLiteral("Zoe"), QStringLiteral("SMTP=z\r\n"));
      utilisateur(QStringLiteral("Zoe"), QStringLiteral("MonService=Ventes Ouest\r\nWE=1\r\n"));
      utilisateur(QStringLiteral("Nina"), QStringLiteral("SMTP=n\r\n"));
      // An empty service line differs from no line at all: with "Ventes" as own service, Eve's
      // company is expected visible and Nina's is not.
      utilisateur(QStringLiteral("Eve"), QStringLiteral("MonService=\r\nWE=0\r\n"));
      utilisateur(QStringLiteral("Leo"), QStringLiteral("WE=0\r\nMonService=Ventes"));
      for (const char *o : {"Paul", "Marc", "Alice", "Zoe", "Nina", "Eve", "Leo", "Ventes Nord",
                            "ventes nord", "VÉNTES SUD", "", "Moi", "Inconnu"}) {
        const QString owner = QString::fromUtf8(o);
        b.societes[owner] = Sql::inserer(QStringLiteral("Societes"),
                                         {{QStringLiteral("RaisonSociale"), QStringLiteral("S")},
                                          {QStringLiteral("Proprietaire"), owner}});
      }
      // An owner column holding no value at all counts as empty.
      b.societes[QStringLiteral("(null)")] =
          Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), "N"}});
    }
    // Done on later calls too, not only after seeding, because a row for the other engine or
    // another test may have changed the shared connection.
    Fonctionnel::UtiliserConnexion(b.base->nomConnexion());
    return &b;
  }

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() {
    // The bases go first, while the environment created before them still exists.
    m_bases.clear();
    m_env.reset();
  }
  // Runs after every row. icones() installs a callback holding a reference to its local list,
  // which must not be called once that slot has returned.
  void cleanup() { LiensFenetre::Delier(); }

  void droit_data() {
    QTest::addColumn<QString>("droits");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("accorde");
    const QString court = QStringLiteral("1;0;1;");
    QTest::newRow("court 0") << court << 0 << true;
    QTest::newRow("court 1") << court << 1 << false;
    QTest::newRow("court 2") << court << 2 << true;
    QTest::newRow("court vide après ;") << court << 3 << false;
    QTest::newRow("court au-delà") << court << 4 << false;
    QTest::newRow("court 17") << court << 17 << false;
    // Fields are compared untrimmed: here field 0 is " 1" and field 1 is "1 ", both refused, and
    // only field 2 is exactly "1".
    QTest::newRow("blanc avant") << QStringLiteral(" 1;1 ;1") << 0 << false;
    QTest::newRow("blanc après") << QStringLiteral(" 1;1 ;1") << 1 << false;
    QTest::newRow("sans ; final") << QStringLiteral(" 1;1 ;1") << 2 << true;
    QTest::newRow("autre valeur") << QStringLiteral("2;-1;oui") << 0 << false;
    QTest::newRow("négatif") << court << -1 << false;
    // Thirty times "1;" gives fields 0 to 29, then an empty field 30.
    const QString long_ = QStringLiteral("1;").repeated(30);
    QTest::newRow("long 29") << long_ << 29 << true;
    QTest::newRow("long 30 vide") << long_ << 30 << false;
    QList<bool> liste;
    for (int i = 0; i < 18; ++i) liste << (i % 3 != 0);
    // Round trip: what TexteDroits writes, Droit must read back. Rights 0, 3, 6, 9, 12 and 15 are
    // refused and the other twelve granted.
    const QString ecrit = Fonctionnel::TexteDroits(liste);
    for (int i = 0; i < 18; ++i)
      QTest::newRow(qPrintable(QStringLiteral("fenêtre %1").arg(i))) << ecrit << i << (i % 3 != 0);
    QTest::newRow("fenêtre 18") << ecrit << 18 << false;
  }
  void droit() {
    QFETCH(QString, droits);
    QFETCH(int, n);
    QFETCH(bool, accorde);
    principale().Droits = droits;
    QCOMPARE(Fonctionnel::Droit(n), accorde);
    QCOMPARE(principale().Droits, droits);
  }

  void droitsVides() {
    principale().Droits.clear();
    // Asking while the text is empty fills it with 21 granted rights, 0 to 20: 21 digits and 20
    // semicolons make the 41 characters checked below. Right 21 then falls outside and is refused.
    for (int n = 0; n <= 17; ++n) QVERIFY(Fonctionnel::Droit(n));
    QCOMPARE(principale().Droits, QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1"));
    QCOMPARE(principale().Droits.size(), 41);
    QVERIFY(Fonctionnel::Droit(20));
    QVERIFY(!Fonctionnel::Droit(21));
    QCOMPARE(Fonctionnel::TexteDroits({true, false}), QStringLiteral("1;0;"));
    QCOMPARE(Fonctionnel::LibellesDroits().size(), 18);
    QCOMPARE(Fonctionnel::LibellesDroits().at(11), QStringLiteral("Utilisateurs - Droits d'accès"));
  }

  void peutVoir_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("argument");  // "soc:<owner>" for that company's number
    QTest::addColumn<bool>("visible");
    struct Cas {
      const char *nom, *service, *argument;
      bool visible;
    };
    // The expected answers fit this rule: a company or user is visible when the owner's service
    // contains the viewer's, ignoring case. "Ventes Est" contains "Ventes", so Ventes sees Paul;
    // "VENTES" does not contain "Ventes Est", so the reverse fails. An owner or argument that
    // itself contains the service also passes, as "Equipe ventes sud" does.
    const Cas cas[] = {
        {"sans propriétaire", "Ventes", "", true},
        {"aucune société", "Ventes", "-1", true},
        {"tous", "Ventes", "Tous", true},
        // Names compare as the base compares texts, case ignored.
        {"tous en minuscules", "Ventes", "tous", true},
        {"sans service voit tout", "", "soc:Alice", true},
        {"sans service voit tout utilisateur", "", "Alice", true},
        {"service sous le sien", "Ventes", "soc:Paul", true},
        {"même service autre casse", "Ventes", "soc:Marc", true},
        {"autre service", "Ventes", "soc:Alice", false},
        {"service nommé propriétaire", "Ventes", "soc:Ventes Nord", true},
        {"service nommé autre casse", "Ventes", "soc:ventes nord", true},
        {"service nommé sans accent", "Ventes", "soc:VÉNTES SUD", true},
        {"société sans propriétaire", "Ventes", "soc:", true},
        {"propriétaire sans valeur", "Ventes", "soc:(null)", true},
        {"société de l'utilisateur", "Ventes", "soc:Moi", true},
        {"propriétaire inconnu", "Ventes", "soc:Inconnu", false},
        {"propriétaire sans ligne de service", "Ventes", "soc:Nina", false},
        {"propriétaire au service vide", "Ventes", "soc:Eve", true},
        {"service pris à la première ligne qui le porte", "Ventes", "soc:Zoe", true},
        {"ligne de service sans fin de ligne", "Ventes", "soc:Leo", true},
        {"numéro sans société", "Ventes", "999999", true},
        {"service plus précis ne voit pas au-dessus", "Ventes Est", "soc:Marc", false},
        {"service plus précis voit le sien", "Ventes Est", "soc:Paul", true},
        {"utilisateur d'un service dessous", "Ventes", "Paul", true},
        {"utilisateur d'un autre service", "Ventes", "Alice", false},
        {"utilisateur sans ligne de service", "Ventes", "Nina", false},
        {"utilisateur inconnu", "Ventes", "Personne", false},
        {"utilisateur au service vide", "Ventes", "Eve", true},
        {"soi-même autre casse", "Ventes", "MOI", true},
        {"argument contenant le service", "Ventes", "Equipe ventes sud", true},
    };
    for (Support::Moteur m : {Support::Moteur::SQLite, Support::Moteur::MariaDB})
      for (const Cas &c : cas)
        QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(
            m == Support::Moteur::SQLite ? QStringLiteral("sqlite") : QStringLiteral("mariadb"),
            QString::fromUtf8(c.nom))))
            << m << QString::fromUtf8(c.service) << QString::fromUtf8(c.argument) << c.visible;
  }
  void peutVoir() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, service);
    QFETCH(QString, argument);
    QFETCH(bool, visible);
    BaseVisibilite *b = baseVisibilite(moteur);
    QVERIFY2(b->base->ouverte(), b->base->erreur());
    principale().Utilisateur = QStringLiteral("Moi");
    principale().Perso.insert(QStringLiteral("MonService"), service);
    // Company numbers exist only after seeding, so the table names an owner and the number is
    // looked up here. "soc:" alone leaves an empty owner, which was seeded too.
    if (argument.startsWith(QLatin1String("soc:"))) {
      const QString owner = argument.mid(4);
      // value() gives 0 for an owner that was not seeded and a failed insert gives no positive
      // number, so this catches both before the number is used.
      QVERIFY(b->societes.value(owner) > 0);
      argument = QString::number(b->societes.value(owner));
    }
    bool ok = false;
    QCOMPARE(Fonctionnel::PeutVoir(argument, &ok), visible);
    QVERIFY(ok);
  }

  void peutVoirEchec() {
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Moi");
    principale().Perso.insert(QStringLiteral("MonService"), QStringLiteral("Ventes"));
    QVERIFY(Sql::executer(QStringLiteral("DROP TABLE Societes")).isActive());
    bool ok = true;
    // A failed query answers "not visible", and ok set to false is what tells it from a refusal.
    QVERIFY(!Fonctionnel::PeutVoir(QStringLiteral("12"), &ok));
    QVERIFY(!ok);
    // The questions that need no query still answer.
    QVERIFY(Fonctionnel::PeutVoir(QStringLiteral("Tous"), &ok));
    QVERIFY(ok);
  }

  void icones_data() { Support::moteurs_data(); }
  void icones() {
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Principale &p = principale();
    p.CheminInitial.clear();
    QList<Fonctionnel::IconesMenu> recus;
    // Collects each result handed to the window link, so the counts show that every
    // InitIconesMenu() call notifies once.
    LiensFenetre::liens().icones = [&recus](const Fonctionnel::IconesMenu &i) { recus << i; };

    // Every right: the normal pictures, shipped beside the program; recruitment shown.
    p.Droits = QStringLiteral("1;").repeated(18);
    Fonctionnel::IconesMenu r = Fonctionnel::InitIconesMenu();
    QCOMPARE(recus.size(), 1);
    const QString images = Plateforme::DossierProgramme() + QStringLiteral("/share/images/");
    for (int n = 0; n < 7; ++n) {
      QCOMPARE(r.icones[n].image, images + QStringLiteral("Menu%1.bmp").arg(n));
      QVERIFY2(QFileInfo::exists(r.icones[n].image), qPrintable(r.icones[n].image));
      QVERIFY(r.icones[n].visible);
    }
    QVERIFY(r.MenuSupprimerCat && r.MenuSupprimerContact);
    QCOMPARE(r.icones[5].gauche, 15);
    QCOMPARE(r.icones[0].gauche, 2295);
    QCOMPARE(r.icones[4].gauche, 12855);
    QCOMPARE(r.decalageLibelles, 0);
    QVERIFY(r.libellesVisibles[5]);

    // Without rights 1, 6, 7, 9, 10: the four greyed pictures and no delete menus.
    p.Droits = QStringLiteral("1;0;1;1;1;1;0;0;1;0;0;1;1;1;1;0;0;0;");
    r = Fonctionnel::InitIconesMenu();
    QCOMPARE(r.icones[1].image, images + QStringLiteral("Menu1D.bmp"));
    QCOMPARE(r.icones[2].image, images + QStringLiteral("Menu2D.bmp"));
    QCOMPARE(r.icones[3].image, images + QStringLiteral("Menu3D.bmp"));
    QCOMPARE(r.icones[4].image, images + QStringLiteral("Menu4D.bmp"));
    QCOMPARE(r.icones[0].image, images + QStringLiteral("Menu0.bmp"));
    for (int n = 1; n <= 4; ++n) QVERIFY(QFileInfo::exists(r.icones[n].image));
    QVERIFY(!r.MenuSupprimerCat && !r.MenuSupprimerContact);
    for (int n : {1, 2, 3, 4}) QVERIFY(!Fonctionnel::IconeAutorisee(n));
    for (int n : {0, 5, 6}) QVERIFY(Fonctionnel::IconeAutorisee(n));
    // Only right 6 is granted, which is enough for icon 2 but not for icon 4.
    p.Droits = QStringLiteral("0;0;0;0;0;0;1;0;0;0;0;");
    QVERIFY(Fonctionnel::IconeAutorisee(2));
    QVERIFY(!Fonctionnel::IconeAutorisee(4));

    // A base without the candidates table: recruitment hidden, the others 2,000 twips left,
    // however often it is asked; back when the table is there again.
    QVERIFY(Sql::executer(QStringLiteral("DROP TABLE CV")).isActive());
    // Asked twice to show that the shift starts from the fixed positions: icon 0 goes from 2295 to
    // 295 both times, where a shift that added up would reach -1705.
    for (int fois = 0; fois < 2; ++fois) {
      r = Fonctionnel::InitIconesMenu();
      QVERIFY(!r.icones[5].visible);
      QVERIFY(!r.libellesVisibles[5]);
      QCOMPARE(r.decalageLibelles, -2000);
      QCOMPARE(r.icones[0].gauche, 295);
      QCOMPARE(r.icones[3].gauche, 8110);
      for (int n = 0; n < 5; ++n) QVERIFY(r.libellesVisibles[n]);
    }
    // Nothing here calls UtiliserConnexion, so creating this base is what turns the queries away
    // from the one that lost its table.
    Support::BaseDeTest autre(Support::moteurCourant());
    QVERIFY2(autre.ouverte(), autre.erreur());
    r = Fonctionnel::InitIconesMenu();
    QVERIFY(r.icones[5].visible && r.libellesVisibles[5]);
    QCOMPARE(r.icones[0].gauche, 2295);
    // One call with all rights, one with some missing, two in the loop and one on the new base.
    QCOMPARE(recus.size(), 5);

    // Pictures missing from the program folder: the rest still applies.
    p.CheminInitial = m_env->nouveauDossier(QStringLiteral("sans-images"));
    p.Droits = QStringLiteral("1;1;1;1;1;1;0;1;1;1;1;");
    r = Fonctionnel::InitIconesMenu();
    // Right 6 is 0, so the greyed name is expected; the path is given even when the picture is not
    // there.
    QCOMPARE(r.icones[2].image, p.CheminInitial + QStringLiteral("/share/images/Menu2D.bmp"));
    QVERIFY(r.MenuSupprimerContact);
    QVERIFY(r.icones[5].visible);
  }
};

QTEST_GUILESS_MAIN(TstDroits)
#include "tst_droits.moc"
