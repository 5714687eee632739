// The candidate screen's list pane driven as a user and the other screens drive it, on a
// seeded base of both engines: the tree shown at the first display, the grouping options
// clicked, a condition handed through the "Filtre" property, the pages of a group read as
// the user scrolls, a refused condition, the search text. With TAMSROW_TEST_SHOTS set, each
// step saves a picture of the window there.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include "candidates/formcv.h"
#include "candidates/modelelistecv.h"
#include "candidates/testcv.h"
#include "candidates/voletscv.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/sql.h"
#include "imports/candidaturesemail.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/environnement.h"

using namespace ArbreCV;

using TestsCV::photo;
using TestsCV::suffixe;

namespace {

// The texts of the view's top level, as the user sees them.
QStringList racinesVues(const QAbstractItemModel *m) {
  QStringList t;
  for (int i = 0; i < m->rowCount(); ++i) t << m->index(i, 0).data().toString();
  return t;
}

QStringList valeursDistinctes(const QString &sql) {
  QStringList v;
  QSqlQuery q = Sql::executer(sql);
  while (q.next()) v << q.value(0).toString();
  return v;
}

}  // namespace

class TstFormCV : public TestsCV::Banc {
  Q_OBJECT

 private slots:
  void init() { preparer(QStringLiteral("Jeanne Durand")); }
  void cleanup() {
    Ecrans::DechargerTout();
    liberer();
  }

  // First display: the status tree of the base, its counter, the first groups open; the
  // grouping options rebuild it; the registry hands out the same screen.
  void ouverture_data() { Support::moteurs_data(); }
  void ouverture() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QCOMPARE(Support::SemerCandidats({700, 11, {}}), 700);
    Candidats::EnregistrerEcrans();
    auto *f = qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
    QVERIFY(f);
    f->resize(1000, 700);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QTRY_VERIFY(f->ListeCV->isVisible());
    const QAbstractItemModel *m = f->ListeCV->model();
    const int supprimes = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV WHERE StatutCV = ?"),
                                      {QStringLiteral("CV supprimés")})
                              .toInt();
    QVERIFY(supprimes > 0);
    // The hidden deleted candidates are not counted.
    const QString nombre = QString::number(700 - supprimes) + QStringLiteral(" CV");
    QCOMPARE(f->NbContacts->text(), nombre);
    QCOMPARE(f->property("NbContacts").toString(), nombre);
    QCOMPARE(f->ToutAfficher->text(), QStringLiteral("Candidats"));
    // Roots: the statuses but the deleted ones, drafts under "Brouillon".
    const QStringList racines = racinesVues(m);
    QVERIFY(racines.contains(QStringLiteral("Brouillon")));
    QVERIFY(racines.contains(QStringLiteral("N.C.")));
    QVERIFY(!racines.contains(QStringLiteral("CV supprimés")));
    QVERIFY(!racines.contains(QStringLiteral("Brouillon - réponse annonce")));
    // 700 candidates: the counter reads 500 or more, so nothing was opened but the groups
    // the candidates of the query made.
    const QModelIndex brouillon = m->index(int(racines.indexOf(QStringLiteral("Brouillon"))), 0);
    QVERIFY(m->rowCount(brouillon) > 0);
    photo(f, QStringLiteral("formcv-statuts") + suffixe());

    // The sector option, clicked.
    QTest::mouseClick(f->TriOption[2], Qt::LeftButton, {},
                      QPoint(8, f->TriOption[2]->height() / 2));
    QCOMPARE(f->Tri(), int(TriSecteur));
    QStringList secteurs = valeursDistinctes(
        QStringLiteral("SELECT DISTINCT Secteur1 FROM CV WHERE Secteur1 <> '' ORDER BY 1"));
    QStringList vues = racinesVues(m);
    QCOMPARE(vues.first(), QStringLiteral("N.C."));
    vues.removeFirst();
    QCOMPARE(vues.size(), secteurs.size());
    for (const QString &s : secteurs) QVERIFY2(vues.contains(s), qPrintable(s));
    photo(f, QStringLiteral("formcv-secteurs") + suffixe());

    // Back to the statuses: read from the cache file the first build wrote, which holds
    // the groups shown (the deleted candidates were counted by the build, not written).
    QTest::mouseClick(f->TriOption[1], Qt::LeftButton, {},
                      QPoint(8, f->TriOption[1]->height() / 2));
    QCOMPARE(f->derniereIssue(), Constructeur::Issue::LuEnCache);
    QCOMPARE(racinesVues(m), racines);
    QCOMPARE(f->NbContacts->text(), QStringLiteral(" %1 CV").arg(700 - supprimes));
    QCOMPARE(Ecrans::Obtenir(QStringLiteral("FormCV")), f);
  }

  // A job title typed in capitals shows in the tree shortened, with its small words in small
  // letters ("Tech de Maint Industrielle", not "Tech DE Maint Ind...").
  void fonctionEnCapitales_data() { Support::moteurs_data(); }
  void fonctionEnCapitales() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QCOMPARE(Support::SemerCandidats({3, 11, {}}), 3);
    const qint64 numCV = Sql::valeur(QStringLiteral("SELECT MIN(Num) FROM CV")).toLongLong();
    QCOMPARE(Sql::modifier(QStringLiteral("CV"),
                           {{QStringLiteral("Nom"), QStringLiteral("RIOU")},
                            {QStringLiteral("Prenom"), QStringLiteral("Gaëlle")},
                            {QStringLiteral("StatutCV"), QStringLiteral("Brouillon")},
                            {QStringLiteral("Fonction"),
                             QStringLiteral("TECHNICIEN DE MAINTENANCE INDUSTRIELLE")}},
                           Filtre(QStringLiteral("Num = ?"), {numCV})),
             1);
    Candidats::EnregistrerEcrans();
    auto *f = qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
    QVERIFY(f);
    f->resize(1000, 700);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QTRY_VERIFY(f->ListeCV->isVisible());
    QVERIFY(TestsCV::cliquerCandidat(*f, numCV));
    const ArbreCV::Noeud *n = f->arbre().noeud(QLatin1Char('s') + QString::number(numCV));
    QVERIFY(n);
    const QString attendu = QStringLiteral("RIOU Gaëlle - Tech de Maint Industrielle");
    QCOMPARE(n->texte, attendu);
    QCOMPARE(f->modele()->indexDe(n).data().toString(), attendu);
    photo(f, QStringLiteral("formcv-fonction-capitales") + suffixe());
  }

  // A candidate's mail quotes an open offer: the link is written and the candidate screen,
  // loaded, counts him among the pre-selected ones, also when the number of another
  // pre-selected candidate holds his number's digits.
  void offreCiteeParMail_data() { Support::moteurs_data(); }
  void offreCiteeParMail() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QCOMPARE(Support::SemerCandidats({3, 11, {}}), 3);
    const qint64 numCV = Sql::valeur(QStringLiteral("SELECT MIN(Num) FROM CV")).toLongLong();
    const qint64 numSoc =
        Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {numCV}).toLongLong();
    const QString autre = QStringLiteral(" %1 ").arg(numCV * 10 + 7);
    VoletsCV::ChargerAffectations.Lier([autre] {
      return VoletsCV::Affectations{QString(), autre};
    });
    struct Delier {
      ~Delier() { VoletsCV::ChargerAffectations.Delier(); }
    } delier;
    Candidats::EnregistrerEcrans();
    auto *f = qobject_cast<FormCV *>(Ecrans::Obtenir(QStringLiteral("FormCV")));
    QVERIFY(f);
    QCOMPARE(f->AffectationsPressenties(), autre);
    const qint64 ao = Sql::inserer(QStringLiteral("AO"),
                                   {{QStringLiteral("ReferenceAO"), QStringLiteral("AO 12")},
                                    {QStringLiteral("Fonction"), QStringLiteral("Comptable")},
                                    {QStringLiteral("EtatAO"), QStringLiteral("En cours")},
                                    {QStringLiteral("DateCreation"), Horloge::maintenant()}});
    const QString recherche = AssistImport::TexteRechercheMail(
        QStringLiteral("Candidature"), QStringLiteral("Je réponds à l'annonce AO 12."));
    QCOMPARE(AssistImport::LierOffresCitees(numCV, numSoc, recherche, 90,
                                            AssistImport::FormeMission::Normalisee),
             QList<qint64>{ao});
    QCOMPARE(f->AffectationsPressenties(), autre + QString::number(numCV) + QLatin1Char(' '));
  }

  // Another screen hands a condition through the properties and asks for the list; the
  // candidates beyond the first page come as the user scrolls down.
  void conditionEtDefilement_data() { Support::moteurs_data(); }
  void conditionEtDefilement() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QCOMPARE(Support::SemerCandidats({400, 5, {}}), 400);
    FormCV f;
    f.constructeur().definirPages(30, 25);
    f.resize(1000, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const Filtre condition(QStringLiteral("StatutCV = ?"), {QStringLiteral("Brouillon")});
    const int attendus = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV WHERE StatutCV = ?"),
                                     {QStringLiteral("Brouillon")})
                             .toInt();
    QVERIFY(attendus > 100);
    QVERIFY(f.setProperty("Filtre", QVariant::fromValue(condition)));
    QVERIFY(QMetaObject::invokeMethod(&f, "InitListeCV"));
    QCOMPARE(f.property("Filtre").value<Filtre>(), condition);
    QCOMPARE(f.ToutAfficher->text(), QStringLiteral("Tout afficher"));
    QVERIFY(f.ToutAfficher->font().underline());
    QCOMPARE(f.NbContacts->text(), QString::number(attendus) + QStringLiteral(" CV"));
    ModeleListeCV *m = f.modele();
    QCOMPARE(racinesVues(m), QStringList{QStringLiteral("Brouillon")});
    const QModelIndex groupe = m->index(0, 0);
    QVERIFY(f.ListeCV->isExpanded(groupe));
    // The first page, then as many pages as the window shows.
    QTRY_VERIFY(m->rowCount(groupe) >= 30);
    const int avant = m->rowCount(groupe);
    QVERIFY(avant < attendus);
    // Down to the end, again and again: every candidate comes, once, in name order.
    for (int i = 0; i < 40 && m->rowCount(groupe) < attendus; ++i) {
      f.ListeCV->scrollToBottom();
      QCoreApplication::processEvents();
    }
    QCOMPARE(m->rowCount(groupe), attendus);
    QVERIFY(!m->canFetchMore(groupe));
    QStringList cles;
    for (int i = 0; i < attendus; ++i)
      cles << m->index(i, 0, groupe).data(ModeleListeCV::RoleCle).toString();
    QStringList ordre;
    QSqlQuery q = Sql::executer(
        QStringLiteral("SELECT Num FROM CV WHERE StatutCV = ? ORDER BY Nom, Prenom, CP, Num"),
        {QStringLiteral("Brouillon")});
    while (q.next()) ordre << QStringLiteral("s") + q.value(0).toString();
    QCOMPARE(cles, ordre);
    photo(&f, QStringLiteral("formcv-condition") + suffixe());
  }

  // A condition the base refuses: the message, the list hidden. The search text keeps no
  // apostrophe; a search that finds nobody offers the outside networks.
  void refusEtRecherche_data() { Support::moteurs_data(); }
  void refusEtRecherche() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QCOMPARE(Support::SemerCandidats({50, 3, {}}), 50);
    FormCV f;
    f.resize(1000, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_VERIFY(f.ListeCV->isVisible());
    Systeme::RepondeurEnregistreur repondeur;
    f.setFiltre(Filtre(QStringLiteral("ColonneInconnue = ?"), {1}));
    f.InitListeCV();
    QCOMPARE(repondeur.textes(), QStringList{QStringLiteral("Erreur dans le filtre")});
    QVERIFY(f.ListeCV->isHidden());
    QCOMPARE(f.modele()->rowCount(), 0);

    f.setFiltre(Filtre(QStringLiteral("Nom = ?"), {QStringLiteral("PERSONNE")}));
    QTest::keyClicks(f.RechercheCV, QStringLiteral("d'artagnan"));
    f.InitListeCV();
    QCOMPARE(f.RechercheCV->text(), QStringLiteral("d?artagnan"));
    QVERIFY(f.ListeCV->isVisible());
    QCOMPARE(racinesVues(f.modele()), (QStringList{QStringLiteral("Candidats base proprétaire"),
                                                   QStringLiteral("Candidats sur Internet")}));
    photo(&f, QStringLiteral("formcv-recherche") + suffixe());
  }
};

QTEST_MAIN(TstFormCV)
#include "tst_formcv.moc"
