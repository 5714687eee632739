// Candidate operations of the candidate screen on a seeded base of both engines, driven
// through its menus: contacting the card's candidate (the card's own windows), a selection, a
// status group and the whole list (campaigns of a recording campaign screen, whose condition
// is run against the base), the basket across a restart, the CV files the import did not
// integrate (consulted, forced into a candidate, refused as a duplicate, deleted by file and
// by root), the merge of two selected candidates (a recording merge dialog) and "Nouveau(x)
// CV". With TAMSROW_TEST_SHOTS set, the steps save pictures of the window there.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "candidates/cartecv.h"
#include "candidates/contactcv.h"
#include "candidates/fichiersnonintegres.h"
#include "candidates/formcv.h"
#include "candidates/modelelistecv.h"
#include "candidates/testcv.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "cvimport/lecturefic.h"
#include "data/droits.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "imports/assistimport.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/environnement.h"
#include "ui/pageweb.h"

using TestsCV::cliquerArbre;
using TestsCV::cliquerCandidat;
using TestsCV::photo;
using TestsCV::suffixe;

// The campaign screen as the list hands campaigns to it: the kind started and the condition
// in force then, and its recipient tree.
class MailingTemoin : public QWidget {
  Q_OBJECT
 public:
  QStringList types;
  QList<Filtre> filtres;
  QTreeWidget *liste = nullptr;
  MailingTemoin() {
    liste = new QTreeWidget(this);
    liste->setObjectName(QStringLiteral("liste"));
    auto *c = new QTreeWidgetItem(liste, {QStringLiteral("CANDIDATS")});
    new QTreeWidgetItem(c, {QStringLiteral("PARTICULIER")});
    new QTreeWidgetItem(liste, {QStringLiteral("CLIENTS")});
  }
  Q_INVOKABLE void TypePhone() { noter(QStringLiteral("TypePhone")); }
  Q_INVOKABLE void TypeMailCV() { noter(QStringLiteral("TypeMailCV")); }
  Q_INVOKABLE void TypeAdr() { noter(QStringLiteral("TypeAdr")); }

 private:
  void noter(const QString &t) {
    types << t;
    filtres << principale().FiltreCourant;
  }
};

// The merge dialog as the list hands two candidates to it.
class FusionTemoin : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qint64 Num1 MEMBER num1)
  Q_PROPERTY(qint64 Num2 MEMBER num2)
  Q_PROPERTY(QString TableOri MEMBER table)
 public:
  qint64 num1 = 0, num2 = 0;
  QString table;
  int configurations = 0;
  Q_INVOKABLE bool configfusion() {
    ++configurations;
    return true;
  }
};

namespace {

MailingTemoin *g_mailing = nullptr;
FusionTemoin *g_fusion = nullptr;
int g_assistants = 0;

qint64 ajouter(const QString &nom, const QString &statut) {
  const qint64 n = Support::AjouterCandidat(
      {{QStringLiteral("Nom"), nom},
       {QStringLiteral("Prenom"), QStringLiteral("Léa")},
       {QStringLiteral("StatutCV"), statut},
       {QStringLiteral("Utilisateur"), QStringLiteral("Jeanne")},
       {QStringLiteral("ContenuCV"),
        QStringLiteral("Comptable|||||||||") + nom + QStringLiteral(" comptable")},
       {QStringLiteral("DateIntegration"), QDate(2026, 3, 3)}});
  if (n > 0)
    Sql::modifier(QStringLiteral("Contacts"),
                  {{QStringLiteral("Email"), nom.toLower() + QStringLiteral("@exemple.fr")}},
                  Filtre(QStringLiteral("NumSoc IN (SELECT NumSoc FROM CV WHERE Num = ?)"), {n}));
  return n;
}

qint64 numSoc(qint64 num) {
  return Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {num}).toLongLong();
}

// The companies a condition of the campaign screen selects, by number.
QList<qint64> societes(const Filtre &f) {
  QList<qint64> r;
  QSqlQuery q = Sql::executerFiltre(
      QStringLiteral("SELECT Num AS NumSoc FROM Societes"),
      Filtre(QString(f.sql()).replace(QStringLiteral("NumSoc IN"), QStringLiteral("Num IN")),
             f.valeurs()),
      QStringLiteral("ORDER BY Num"));
  if (!q.isActive()) r << -999;
  while (q.next()) r << q.value(0).toLongLong();
  return r;
}

QString ecrireFichier(const QString &dossier, const QString &nom, const QByteArray &octets) {
  QDir().mkpath(dossier);
  QFile f(dossier + QLatin1Char('/') + nom);
  if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size()) return {};
  return f.fileName();
}

QByteArray octets(const QString &chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TstOperationsCV : public TestsCV::Banc {
  Q_OBJECT
  QList<QMenu *> m_menus;
  std::unique_ptr<Systeme::RepondeurEnregistreur> m_repondeur;

  std::unique_ptr<FormCV> ecran() {
    auto f = std::make_unique<FormCV>();
    f->resize(1366, 700);
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get())) return nullptr;
    return f;
  }
  CarteCV *carte(FormCV &f) { return qobject_cast<CarteCV *>(f.carte()); }

  bool clicDroit(FormCV &f, const QString &cle) {
    const ArbreCV::Noeud *n = f.arbre().noeud(cle);
    if (!n) return false;
    const QModelIndex i = f.modele()->indexDe(n);
    f.ListeCV->scrollTo(i);
    const int avant = int(m_menus.size());
    cliquerArbre(f, f.ListeCV->visualRect(i), Qt::RightButton);
    return m_menus.size() > avant;
  }
  // The file node of a root showing `nom` ("" when none).
  static QString cleFichier(FormCV &f, const QString &racine, const QString &nom) {
    const ArbreCV::Noeud *r = f.arbre().noeud(racine);
    if (!r) return {};
    for (const ArbreCV::Noeud *n : r->enfants)
      if (n->texte == nom) return n->cle;
    return {};
  }

 private slots:
  void init() {
    preparer(QStringLiteral("Jeanne"));
    Horloge::fixer(QDateTime(QDate(2026, 3, 3), QTime(10, 30)));
    CarteCV::LierVolets();
    CarteCV::DefinirAfficheurMenu([](QMenu *, const QPoint &) {});
    m_menus.clear();
    FormCV::DefinirAfficheurMenu([this](QMenu *menu, const QPoint &) { m_menus << menu; });
    Ecrans::Enregistrer(QStringLiteral("FormMailing"), [] {
      g_mailing = new MailingTemoin;
      return g_mailing;
    });
    Ecrans::Enregistrer(QStringLiteral("FormFusion"), [] {
      g_fusion = new FusionTemoin;
      return g_fusion;
    });
    Ecrans::Enregistrer(QStringLiteral("FormAssistImport"), [] {
      ++g_assistants;
      auto *w = new QWidget;
      w->setObjectName(QStringLiteral("FormAssistImport"));
      return w;
    });
    g_mailing = nullptr;
    g_fusion = nullptr;
    g_assistants = 0;
    m_repondeur = std::make_unique<Systeme::RepondeurEnregistreur>();
  }
  void cleanup() {
    m_repondeur.reset();
    FormCV::DefinirAfficheurMenu({});
    CarteCV::DefinirAfficheurMenu({});
    Ecrans::DechargerTout();
    CarteCV::DelierVolets();
    QDir(AssistImport::DossierIllisibles()).removeRecursively();
    QDir(AssistImport::DossierErreurInt()).removeRecursively();
    liberer();
  }

  // Each contact entry: without a selection the card's own window on the candidate; with
  // one, a status group or the whole list, a campaign of the right kind on exactly the
  // candidates' own companies.
  void contacter_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("entree");
    QTest::addColumn<QString>("cas");        // "un", "selection", "groupe", "liste"
    QTest::addColumn<QString>("attendu");    // window brought up, or the campaign's kind
    QTest::addColumn<QString>("candidats");  // letters whose companies are selected
    const struct {
      const char *entree, *cas, *attendu, *candidats;
    } cas[] = {
        {"MenuTelCand", "un", "FormAppelTel", ""},
        {"MenuEmailCand", "un", "FormEnvoiMail", ""},
        {"MenuCourrierCand", "un", "FormEnvoiCourrier", ""},
        {"MenuSMS", "un", "FormEnvoiSMS", ""},
        {"MenuTelCand", "selection", "TypePhone", "BC"},
        {"MenuEmailCand", "selection", "TypeMailCV", "BC"},
        {"MenuCourrierCand", "selection", "TypeAdr", "BC"},
        {"MenuTelCat", "groupe", "TypePhone", "AB"},
        {"MenuEmailCat", "groupe", "TypeMailCV", "AB"},
        {"MenuCourrierCat", "groupe", "TypeAdr", "AB"},
        {"MenuPnEnvoiEmail", "liste", "TypeMailCV", "AC"},
    };
    for (const auto m : {Support::Moteur::SQLite, Support::Moteur::MariaDB})
      for (const auto &c : cas)
        QTest::addRow("%s %s %s", m == Support::Moteur::MariaDB ? "mariadb" : "sqlite", c.entree,
                      c.cas)
            << m << QString::fromLatin1(c.entree) << QString::fromLatin1(c.cas)
            << QString::fromLatin1(c.attendu) << QString::fromLatin1(c.candidats);
  }
  void contacter() {
    QFETCH(QString, entree);
    QFETCH(QString, cas);
    QFETCH(QString, attendu);
    QFETCH(QString, candidats);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QMap<QChar, qint64> n;
    n[u'A'] = ajouter(QStringLiteral("Alpha"), QStringLiteral("Vivier"));
    n[u'B'] = ajouter(QStringLiteral("Bravo"), QStringLiteral("Vivier"));
    n[u'C'] = ajouter(QStringLiteral("Charlie"), QStringLiteral("Entretien"));
    QVERIFY(n[u'A'] > 0 && n[u'B'] > 0 && n[u'C'] > 0);
    auto f = ecran();
    QVERIFY(f);
    QTRY_VERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(n[u'C'])));
    // The tree shows Alpha and Charlie only; Bravo holds Alpha's status all the same.
    f->setFiltre(Filtre(QStringLiteral("Nom <> ?"), {QStringLiteral("Bravo")}));
    f->InitListeCV();
    QVERIFY(!f->arbre().noeud(QStringLiteral("s%1").arg(n[u'B'])));

    if (cas == QLatin1String("un")) {
      QVERIFY(cliquerCandidat(*f, n[u'A']));
      QCOMPARE(f->Num(), n[u'A']);
      QCOMPARE(carte(*f)->Champ(QStringLiteral("Email")), QStringLiteral("alpha@exemple.fr"));
      QVERIFY(clicDroit(*f, QStringLiteral("s%1").arg(n[u'A'])));
    } else if (cas == QLatin1String("selection")) {
      f->setFiltre(Filtre());
      f->InitListeCV();
      QVERIFY(cliquerCandidat(*f, n[u'B']));
      QVERIFY(cliquerCandidat(*f, n[u'C'], Qt::ControlModifier));
      QVERIFY(clicDroit(*f, QStringLiteral("s%1").arg(n[u'C'])));
      QVERIFY(!f->MenuSMS->isEnabled());
    } else if (cas == QLatin1String("groupe")) {
      QVERIFY(clicDroit(*f, QStringLiteral("Vivier")));
      QCOMPARE(m_menus.last(), f->MenuParent);
    } else {
      f->Image8_Click();
      QVERIFY(f->MenuPnEnvoiEmail->isEnabled());
    }
    const QString selection = f->SelectionCV();
    principale().EcranEnCours = QStringLiteral("5");
    f->findChild<QAction *>(entree)->trigger();
    QCOMPARE(f->SelectionCV(), selection);
    if (cas == QLatin1String("un")) {
      QVERIFY2(Ecrans::EstCharge(attendu),
               qPrintable(Ecrans::Charges().join(u',') + m_repondeur->textes().join(u'|')));
      QWidget *w = Ecrans::SiCharge(attendu);
      const qint64 contact =
          Sql::valeur(QStringLiteral("SELECT NumContact FROM CV WHERE Num = ?"), {n[u'A']})
              .toLongLong();
      if (attendu == QLatin1String("FormAppelTel"))
        QCOMPARE(w->property("Nom").toString(), QStringLiteral("Léa Alpha"));
      if (attendu == QLatin1String("FormEnvoiMail"))
        QCOMPARE(w->property("Destinataire").toString(),
                 QStringLiteral("Léa Alpha<alpha@exemple.fr>"));
      if (attendu == QLatin1String("FormEnvoiSMS"))
        QCOMPARE(w->property("NumContact").toLongLong(), contact);
      QVERIFY(!g_mailing);
      return;
    }
    QVERIFY(g_mailing);
    QCOMPARE(g_mailing->types, QStringList{attendu});
    QList<qint64> socs;
    for (const QChar c : candidats) socs << numSoc(n[c]);
    std::sort(socs.begin(), socs.end());
    QCOMPARE(societes(g_mailing->filtres.first()), socs);
    QCOMPARE(principale().EcranEnCours,
             cas == QLatin1String("selection") ? QStringLiteral("2") : QStringLiteral("5"));
    if (cas == QLatin1String("liste")) {
      QVERIFY(g_mailing->liste->topLevelItem(0)->isExpanded());
      QVERIFY(!g_mailing->liste->topLevelItem(1)->isExpanded());
    }
  }

  void panierRegles() {
    QCOMPARE(ContactCV::AjouterAuPanier(QString(), {12, 34}), QStringLiteral(" 12 34"));
    QCOMPARE(ContactCV::AjouterAuPanier(QStringLiteral(" 12 34"), {56}),
             QStringLiteral(" 12 34 56"));
    QCOMPARE(ContactCV::LegendePanier(QStringLiteral(" 12 34 56")), QStringLiteral("3 Candidats"));
    QCOMPARE(ContactCV::NumerosPanier(QStringLiteral(" 12 12 7")), (QList<qint64>{12, 12, 7}));
    QCOMPARE(ContactCV::FiltrePanier(QStringLiteral(" 12 12 7")).valeurs(),
             (QVariantList{qint64(12), qint64(7)}));
  }

  // The basket: the card's candidate twice (two names), a selection (the count), shown as the
  // list (each candidate once), the listed candidates added without a rebuild, then kept
  // across a restart of the screen.
  void panier_data() { Support::moteurs_data(); }
  void panier() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 a = ajouter(QStringLiteral("Alpha"), QStringLiteral("Vivier"));
    const qint64 b = ajouter(QStringLiteral("Bravo"), QStringLiteral("Vivier"));
    const qint64 c = ajouter(QStringLiteral("Charlie"), QStringLiteral("Entretien"));
    const qint64 d = ajouter(QStringLiteral("Delta"), QStringLiteral("Entretien"));
    {
      auto f = ecran();
      QVERIFY(f);
      QTRY_VERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(d)));
      QVERIFY(f->FramePanier->isHidden());
      QVERIFY(cliquerCandidat(*f, a));
      f->MenuAjoutPanier->trigger();
      f->MenuAjoutPanier->trigger();
      QCOMPARE(f->Panier(), QStringLiteral(" %1 %1").arg(a));
      QVERIFY(f->FramePanier->isVisible());
      QCOMPARE(f->LibPanier->text(), QStringLiteral("Léa Alpha\nLéa Alpha"));
      photo(f.get(), QStringLiteral("operationscv-panier") + suffixe());
      QVERIFY(cliquerCandidat(*f, b));
      QVERIFY(cliquerCandidat(*f, c, Qt::ControlModifier));
      f->MenuAjoutPanier->trigger();
      QCOMPARE(f->Panier(), QStringLiteral(" %1 %1 %2 %3").arg(a).arg(b).arg(c));
      QCOMPARE(f->LibPanier->text(), QStringLiteral("4 Candidats"));
      // A click on the caption lists the basket.
      QTest::mouseClick(f->LibPanier, Qt::LeftButton);
      QTRY_VERIFY(!f->arbre().noeud(QStringLiteral("s%1").arg(d)));
      for (const qint64 x : {a, b, c}) QVERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(x)));
      // The listed candidates added: no rebuild now, the basket is the next build's filter.
      f->MenuPnAjoutPanier->trigger();
      QCOMPARE(ContactCV::NumerosPanier(f->Panier()).size(), 7);
      QCOMPARE(f->LibPanier->text(), QStringLiteral("7 Candidats"));
      QVERIFY(f->filtre().sql().startsWith(QStringLiteral("Num IN")));
    }
    // The next run reads it back.
    auto f = ecran();
    QVERIFY(f);
    QCOMPARE(ContactCV::NumerosPanier(f->Panier()).size(), 7);
    QCOMPARE(f->LibPanier->text(), QStringLiteral("7 Candidats"));
    QVERIFY(f->FramePanier->isVisible());
    QTest::mouseClick(f->Image7, Qt::LeftButton);
    QVERIFY(f->FramePanier->isHidden());
  }

  void chemins() {
    const QString d = m_env->dossierTemp() + QStringLiteral("/Illisibles");
    QCOMPARE(FichiersNonIntegres::CheminDans(d, QStringLiteral("(NCV)cv.txt")),
             d + QStringLiteral("/(NCV)cv.txt"));
    for (const QString &nom :
         {QStringLiteral(""), QStringLiteral("."), QStringLiteral(".."),
          QStringLiteral("../cv.txt"), QStringLiteral("a/b.txt"), QStringLiteral("a\\b.txt")})
      QVERIFY2(FichiersNonIntegres::CheminDans(d, nom).isEmpty(), qPrintable(nom));
  }

  // The files the import refused: consulted on the card; forced into a candidate (stored in
  // his folder, deleted from the list); a duplicate refused (file and node stay); a file and
  // a whole root deleted, each root its own folder.
  void fichiers_data() { Support::moteurs_data(); }
  void fichiers() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 a = ajouter(QStringLiteral("Alpha"), QStringLiteral("Vivier"));
    QVERIFY(a > 0);
    // A candidate already in the base, and the same CV refused again as a duplicate.
    const QString cv01 = Support::fixture(QStringLiteral("cv/cv01.txt"));
    const AssistImport::Resultat existant =
        AssistImport::AnalyseCV(ModLectureFic::LireDocument(cv01), false, {});
    QCOMPARE(existant.Statut, QStringLiteral("Créé"));
    const QString illisibles = AssistImport::DossierIllisibles();
    const QString erreurs = AssistImport::DossierErreurInt();
    const QString facture =
        ecrireFichier(illisibles, QStringLiteral("(NCV)facture33.txt"),
                      octets(Support::fixture(QStringLiteral("cv/facture33.txt"))));
    const QString doublon =
        ecrireFichier(illisibles, QStringLiteral("(DBL)cv01.txt"), octets(cv01));
    const QString page = ecrireFichier(illisibles, QStringLiteral("(NCV)page.html"),
                                       "<html><body><p>Bonjour</p></body></html>");
    const QString panne = ecrireFichier(erreurs, QStringLiteral("panne.txt"), "x");
    QVERIFY(!facture.isEmpty() && !doublon.isEmpty() && !page.isEmpty() && !panne.isEmpty());

    auto f = ecran();
    QVERIFY(f);
    // "Non intégrés" shows under a condition on the integration day.
    f->MenuCVJour1_Click();
    QVERIFY(f->arbre().noeud(QStringLiteral("CVKO")));
    QVERIFY(f->arbre().noeud(QStringLiteral("CVKOO")));
    const QString cleFacture =
        cleFichier(*f, QStringLiteral("CVKO"), QStringLiteral("(NCV)facture33.txt"));
    const QString cleDoublon =
        cleFichier(*f, QStringLiteral("CVKO"), QStringLiteral("(DBL)cv01.txt"));
    const QString clePage =
        cleFichier(*f, QStringLiteral("CVKO"), QStringLiteral("(NCV)page.html"));
    QVERIFY(!cleFacture.isEmpty() && !cleDoublon.isEmpty() && !clePage.isEmpty());

    // On a root, only "Supprimer".
    QVERIFY(clicDroit(*f, QStringLiteral("CVKO")));
    QCOMPARE(m_menus.last(), f->MenuCandidatsKO);
    QVERIFY(!f->MenuKoConsulter->isEnabled());
    QVERIFY(!f->MenuKoForcer->isEnabled());

    // "Consulter": a web page as it is, any other document as its text.
    QVERIFY(clicDroit(*f, clePage));
    QVERIFY(f->MenuKoConsulter->isEnabled());
    f->MenuKoConsulter->trigger();
    QCOMPARE(carte(*f)->WebBrowser1->contenu(), PageWeb::Contenu::Web);
    QTRY_COMPARE(carte(*f)->WebBrowser1->Adresse(), QUrl::fromLocalFile(page));
    QVERIFY(clicDroit(*f, cleFacture));
    f->MenuKoConsulter->trigger();
    // Each try asks the page again; the answers of earlier tries may still come after the
    // test has moved on, so they write into a text that outlives this function.
    const auto texte = std::make_shared<QString>();
    QTRY_VERIFY_WITH_TIMEOUT(
        (carte(*f)->WebBrowser1->LireTexte([texte](const QString &t) { *texte = t; }),
         texte->contains(QStringLiteral("FACTURE"), Qt::CaseInsensitive)),
        20000);
    photo(f.get(), QStringLiteral("operationscv-consulter") + suffixe());

    // A duplicate forced: refused by the engine, file and node stay.
    const qint64 avant = TestsCV::compte(QStringLiteral("CV"));
    QVERIFY(clicDroit(*f, cleDoublon));
    f->MenuKoForcer->trigger();
    QVERIFY2(m_repondeur->dernier().startsWith(QStringLiteral("Ignoré")),
             qPrintable(m_repondeur->dernier()));
    QVERIFY(QFile::exists(doublon));
    QVERIFY(f->arbre().noeud(cleDoublon));
    QCOMPARE(TestsCV::compte(QStringLiteral("CV")), avant);

    // Forced: created, shown, the file in his folder and gone from the list.
    QVERIFY(clicDroit(*f, cleFacture));
    f->MenuKoForcer->trigger();
    QCOMPARE(m_repondeur->dernier(), QStringLiteral("Créé"));
    QCOMPARE(TestsCV::compte(QStringLiteral("CV")), avant + 1);
    const qint64 cree = f->Num();
    QVERIFY(cree > 0 && cree != a);
    const QString stocke =
        PiecesJointes::DossierSociete(numSoc(cree)) + QStringLiteral("/(NCV)facture33.txt");
    QCOMPARE(octets(stocke), octets(Support::fixture(QStringLiteral("cv/facture33.txt"))));
    QVERIFY(!QFile::exists(facture));
    QVERIFY(!f->arbre().noeud(cleFacture));

    // A file deleted; then the root "Problème integration": its own folder only.
    QVERIFY(clicDroit(*f, clePage));
    f->MenuKoSupprimer->trigger();
    QVERIFY(!QFile::exists(page));
    QVERIFY(!f->arbre().noeud(clePage));
    QVERIFY(clicDroit(*f, QStringLiteral("CVKOO")));
    f->MenuKoSupprimer->trigger();
    QVERIFY(!QDir(erreurs).exists());
    QVERIFY(!f->arbre().noeud(QStringLiteral("CVKOO")));
    QVERIFY(QFile::exists(doublon));
    QVERIFY(f->arbre().noeud(QStringLiteral("CVKO")));
    // Then "Non intégrés" whole.
    QVERIFY(clicDroit(*f, QStringLiteral("CVKO")));
    f->MenuKoSupprimer->trigger();
    QVERIFY(!QDir(illisibles).exists());
    QVERIFY(!f->arbre().noeud(QStringLiteral("CVKO")));
  }

  // "Fusionner": two different candidates in the selection's order go to the merge dialog;
  // nothing selected, or one candidate picked twice, is refused; "Annuler" opens nothing.
  void fusion_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("selection");  // letters
    QTest::addColumn<int>("reponse");
    QTest::addColumn<QString>("paire");  // letters sent, "" : no dialog
    for (const auto m : {Support::Moteur::SQLite, Support::Moteur::MariaDB}) {
      const QByteArray s = m == Support::Moteur::MariaDB ? "mariadb " : "sqlite ";
      QTest::newRow((s + "aucune").constData()) << m << QString() << 1 << QString();
      QTest::newRow((s + "deux fois").constData()) << m << QStringLiteral("AA") << 1 << QString();
      QTest::newRow((s + "trois").constData())
          << m << QStringLiteral("CAB") << 1 << QStringLiteral("CA");
      QTest::newRow((s + "annulée").constData()) << m << QStringLiteral("AB") << 2 << QString();
    }
  }
  void fusion() {
    QFETCH(QString, selection);
    QFETCH(int, reponse);
    QFETCH(QString, paire);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QMap<QChar, qint64> n;
    n[u'A'] = ajouter(QStringLiteral("Alpha"), QStringLiteral("Vivier"));
    n[u'B'] = ajouter(QStringLiteral("Bravo"), QStringLiteral("Vivier"));
    n[u'C'] = ajouter(QStringLiteral("Charlie"), QStringLiteral("Vivier"));
    auto f = ecran();
    QVERIFY(f);
    QTRY_VERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(n[u'C'])));
    if (!selection.isEmpty()) QVERIFY(cliquerCandidat(*f, n[selection.at(0)]));
    for (qsizetype i = 1; i < selection.size(); ++i)
      QVERIFY(cliquerCandidat(*f, n[selection.at(i)], Qt::ControlModifier));
    if (selection == QLatin1String("AA")) QCOMPARE(f->SelectionCV().count(u' '), 2);
    m_repondeur->repondre({reponse});
    f->MenuFusionCand->trigger();
    if (paire.isEmpty()) {
      QVERIFY(!g_fusion || g_fusion->configurations == 0);
      if (reponse == 1)
        QCOMPARE(m_repondeur->dernier(),
                 QStringLiteral("Pour fusionner vous devez sélectionner deux fiches"));
      return;
    }
    QVERIFY(g_fusion);
    QCOMPARE(g_fusion->configurations, 1);
    QCOMPARE(g_fusion->num1, n[paire.at(0)]);
    QCOMPARE(g_fusion->num2, n[paire.at(1)]);
    QCOMPARE(g_fusion->table, QStringLiteral("CV"));
    QVERIFY(g_fusion->isVisible());
  }

  // "Nouveau(x) CV": refused without right 13; else the assistant opened afresh.
  void nouveauCV_data() { Support::moteurs_data(); }
  void nouveauCV() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    auto f = ecran();
    QVERIFY(f);
    // The label under the tree, as the user sees it.
    QToolButton *nouveaux = nullptr;
    for (QToolButton *b : f->findChildren<QToolButton *>())
      if (b->text() == QStringLiteral("Nouveau(x) CV")) nouveaux = b;
    QVERIFY(nouveaux);
    QStringList droits(21, QStringLiteral("1"));
    droits[13] = QStringLiteral("0");
    principale().Droits = droits.join(u';');
    QTest::mouseClick(nouveaux, Qt::LeftButton);
    QCOMPARE(m_repondeur->dernier(), Fonctionnel::TexteSansDroits());
    QCOMPARE(g_assistants, 0);
    principale().Droits = QString();
    QTest::mouseClick(nouveaux, Qt::LeftButton);
    QCOMPARE(g_assistants, 1);
    QPointer<QWidget> premier = Ecrans::SiCharge(QStringLiteral("FormAssistImport"));
    QVERIFY(premier && premier->isVisible());
    QTest::mouseClick(nouveaux, Qt::LeftButton);
    QCOMPARE(g_assistants, 2);
    QTRY_VERIFY(!premier);
  }
};

QTEST_MAIN(TstOperationsCV)
#include "tst_operationscv.moc"
