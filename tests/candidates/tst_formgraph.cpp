// The chart window driven as a user does, on a seeded base of both engines: opened by the
// candidate screen's menu command, the whole base counted, a family clicked
// in the tree, a term bar clicked then narrowed with Shift, an age band and a level bar
// clicked (exact, then estimated with its mark), "Afficher le résultat" handing the
// condition to the candidate list, the CSV icon, "Réinitialiser" and "Fermer".
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "candidates/formcv.h"
#include "candidates/formgraph.h"
#include "candidates/motsclescv.h"
#include "candidates/testcv.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "ui/controles.h"

using Nums = QList<qint64>;

using TestsCV::lignes;
using TestsCV::photo;

namespace {

void cliquer(QWidget *w, Qt::KeyboardModifiers touches = {}) {
  QVERIFY(w->isVisible() && w->width() > 0);
  const auto *b = qobject_cast<BoutonZel *>(w);
  QTest::mouseClick(w, Qt::LeftButton, touches, b ? b->zoneLegende().center() : w->rect().center());
}

qint64 candidat(int jours, const QString &sexe, int niveau) {
  return Support::AjouterCandidat(
      {{QStringLiteral("Nom"), QStringLiteral("N")},
       {QStringLiteral("StatutCV"), QStringLiteral("Actif")},
       {QStringLiteral("DateNaissance"), Horloge::aujourdhui().addDays(-jours)},
       {QStringLiteral("Sexe"), sexe},
       {QStringLiteral("NiveauBac"), niveau}});
}

QString texte(const Nums &n) {
  QStringList t;
  for (qint64 x : n) t << QString::number(x);
  return t.join(u' ');
}

}  // namespace

class TstFormGraph : public TestsCV::Banc {
  Q_OBJECT

 private slots:
  void init() {
    preparer(QStringLiteral("Jeanne"));
    Candidats::EnregistrerEcrans();
  }
  void cleanup() {
    Ecrans::DechargerTout();
    LiensFenetre::liens().ouvrirFichier = nullptr;
    liberer();
  }

  void fenetre_data() { Support::moteurs_data(); }
  void fenetre() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    // Four young women of Bac+2, three men of 25 of Bac+3 (one "H"), two without a date.
    Nums jeunes, hommes;
    for (int i = 0; i < 4; ++i) jeunes << candidat(5480 + i, QStringLiteral("F"), 2);
    for (const char *s : {"M", "M", "H"}) hommes << candidat(9200, QString::fromLatin1(s), 3);
    Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Sans date")},
                              {QStringLiteral("Sexe"), QStringLiteral("F")}});
    Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("Sans rien")}});
    const QString commune = QStringLiteral("INFORMATIONS COMMUNES");
    for (const char *t : {"Anglais", "Espagnol", "Allemand"})
      QVERIFY(Sql::inserer(QStringLiteral("Referentiel"),
                           {{QStringLiteral("Activite"), commune},
                            {QStringLiteral("Famille"), QStringLiteral("Langues")},
                            {QStringLiteral("Terme"), QString::fromLatin1(t)},
                            {QStringLiteral("Champ"), QStringLiteral("Langues")}}) >= 0);
    QVERIFY(Sql::inserer(QStringLiteral("Referentiel"),
                         {{QStringLiteral("Activite"), QStringLiteral("INFORMATIQUE")},
                          {QStringLiteral("Famille"), QStringLiteral("Langages")},
                          {QStringLiteral("Terme"), QStringLiteral("Java")},
                          {QStringLiteral("Champ"), QStringLiteral("Compétences")}}) >= 0);
    const Nums anglais = {jeunes.at(0), jeunes.at(1), jeunes.at(2), hommes.at(0)};
    const Nums espagnol = {jeunes.at(1), jeunes.at(2), hommes.at(1)};
    Sql::inserer(QStringLiteral("Lexique"),
                 {{QStringLiteral("Mot"), MotsClesCV::FormeIndex(u"Anglais"_qs)},
                  {QStringLiteral("NumCV"), texte(anglais)}});
    Sql::inserer(QStringLiteral("Lexique"),
                 {{QStringLiteral("Mot"), MotsClesCV::FormeIndex(u"Espagnol"_qs)},
                  {QStringLiteral("NumCV"), texte(espagnol)}});

    auto *cv = Ecrans::Ecran<FormCV>(QStringLiteral("FormCV"));
    QVERIFY(cv);
    cv->resize(1000, 700);
    cv->show();
    QVERIFY(QTest::qWaitForWindowExposed(cv));
    // The candidate screen's menu "Filtre graphique", offered on both engines.
    QMenu *montre = nullptr;
    FormCV::DefinirAfficheurMenu([&montre](QMenu *m, const QPoint &) { montre = m; });
    cv->BoutonZel3_Click();
    FormCV::DefinirAfficheurMenu({});
    QCOMPARE(montre, cv->MenuFiltre);
    QVERIFY(cv->MenuCVFiltreGraphique->isEnabled());
    cv->MenuCVFiltreGraphique->trigger();
    auto *g = qobject_cast<FormGraph *>(Ecrans::SiCharge(QStringLiteral("FormGraph")));
    QVERIFY(g);
    QVERIFY(QTest::qWaitForWindowExposed(g));
    QVERIFY(g->windowFlags() & Qt::Tool);
    QCOMPARE(g->NbContacts->text(), QStringLiteral("9"));
    QCOMPARE(g->NbRes->text(), QStringLiteral("9"));
    QCOMPARE(g->NBF->text(), QStringLiteral("5"));
    QCOMPARE(g->NBM->text(), QStringLiteral("3"));
    QCOMPARE(g->BarreAge[0]->toolTip(), QStringLiteral("4"));
    QCOMPARE(g->LibAge[8]->text(), QStringLiteral(" 55 à 60"));

    // The family tree: activities as roots, the common one in bold.
    QCOMPARE(g->TreeView1->topLevelItemCount(), 2);
    QTreeWidgetItem *racine = g->TreeView1->topLevelItem(0);
    QCOMPARE(racine->text(0), commune);
    QVERIFY(racine->font(0).bold());
    racine->setExpanded(true);
    QTreeWidgetItem *langues = racine->child(0);
    QTest::mouseClick(g->TreeView1->viewport(), Qt::LeftButton, {},
                      g->TreeView1->visualItemRect(langues).center());
    QCOMPARE(g->FamilleChoisie(), QStringLiteral("Langues"));
    QCOMPARE(g->Titregraph->text(), QStringLiteral("Informations Communes, Langues"));
    QVERIFY(g->Barre[0]->isVisible() && g->Barre[1]->isVisible());
    QVERIFY(!g->Barre[2]->isVisible());  // Allemand is in no CV
    const int iAnglais = g->LibBar[0]->text() == QLatin1String("Anglais") ? 0 : 1;
    const int iEspagnol = 1 - iAnglais;
    QCOMPARE(g->Barre[size_t(iAnglais)]->toolTip(), QStringLiteral("4"));

    // A term bar: exact count, the charts recomputed for the selection.
    cliquer(g->Barre[size_t(iAnglais)]);
    QCOMPARE(g->NbRes->text(), QStringLiteral("4"));
    QCOMPARE(g->NbContacts->text(), QStringLiteral("9"));
    QCOMPARE(g->NBM->text(), QStringLiteral("1"));
    QCOMPARE(g->ListeCriteres->count(), 1);
    QCOMPARE(cv->MotsEnGras(), QStringLiteral("Anglais"));
    // Shift narrows it.
    cliquer(g->Barre[size_t(iEspagnol)], Qt::ShiftModifier);
    QCOMPARE(g->NbRes->text(), QStringLiteral("2"));
    QCOMPARE(g->ListeCriteres->count(), 2);
    // Two candidates: the other charts' clicks are ignored.
    cliquer(g->BarreAge[0]);
    QCOMPARE(g->ListeCriteres->count(), 2);

    // Back to one bar; an age band, exact; a level, estimated with its mark.
    cliquer(g->Barre[size_t(iAnglais)]);
    QCOMPARE(g->ListeCriteres->count(), 1);
    cliquer(g->BarreAge[0]);
    QCOMPARE(g->NbRes->text(), QStringLiteral("3"));
    QVERIFY(!g->Estimation->isVisible());
    QCOMPARE(g->ListeCriteres->item(1)->text(), QStringLiteral("AGE :  15 à 20"));
    cliquer(g->ImageBac[2]);
    QVERIFY(g->Estimation->isVisible());
    QCOMPARE(g->NbRes->text(), QStringLiteral("2"));  // 3 x 3 / 4
    QCOMPARE(g->ListeCriteres->count(), 3);
    photo(g, QStringLiteral("formgraph") + TestsCV::suffixe());

    // Handed over: the list shows exactly the selection.
    cliquer(g->Afficher);
    QCOMPARE(lignes(cv->filtre()), (Nums{jeunes.at(0), jeunes.at(1), jeunes.at(2)}));
    QCOMPARE(cv->nbContactsFiltre(), QStringLiteral("Pages"));
    QCOMPARE(cv->etat().CouleurLPage2, qint64(0x808080));

    // The CSV of the family.
    QString ouvert;
    LiensFenetre::liens().ouvrirFichier = [&ouvert](const QString &c) {
      ouvert = c;
      return true;
    };
    QTest::mouseClick(g->Image7, Qt::LeftButton);
    QFile csv(ouvert);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString lu = QString::fromUtf8(csv.readAll());
    QVERIFY(lu.startsWith(QStringLiteral("Données;Nombre de CV\r\n")));
    QVERIFY(lu.contains(QStringLiteral("Anglais;4\r\n")));

    // Reset: the whole base again, no criteria, the candidate list unfiltered.
    cliquer(g->Reinitialiser);
    QCOMPARE(g->NbRes->text(), QStringLiteral("9"));
    QVERIFY(!g->Estimation->isVisible());
    QCOMPARE(g->ListeCriteres->count(), 0);
    QVERIFY(cv->filtre().estVide());
    QVERIFY(g->selection().estVide());

    cliquer(g->Fermer);
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormGraph")));
  }

  // In fast mode nothing is projected at the opening: the count reads 0 and the age, share
  // and level clicks wait for a term bar, whose projection gives both figures.
  void modeRapide_data() { Support::moteurs_data(); }
  void modeRapide() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(Parametres::FixerValeur(QStringLiteral("ModeRapide"), QStringLiteral("1")));
    Nums nums;
    for (int i = 0; i < 5; ++i) nums << candidat(5480 + i, QStringLiteral("F"), 2);
    candidat(9200, QStringLiteral("M"), 3);
    QVERIFY(Sql::inserer(QStringLiteral("Referentiel"),
                         {{QStringLiteral("Activite"), QStringLiteral("INFORMATIQUE")},
                          {QStringLiteral("Famille"), QStringLiteral("Langages")},
                          {QStringLiteral("Terme"), QStringLiteral("Java")},
                          {QStringLiteral("Champ"), QStringLiteral("Compétences")}}) >= 0);
    Sql::inserer(QStringLiteral("Lexique"),
                 {{QStringLiteral("Mot"), MotsClesCV::FormeIndex(u"Java"_qs)},
                  {QStringLiteral("NumCV"), texte(nums.mid(0, 4))}});
    auto *g = qobject_cast<FormGraph *>(Ecrans::Devant(QStringLiteral("FormGraph")));
    QVERIFY(g);
    QCOMPARE(g->NbRes->text(), QStringLiteral("0"));
    QCOMPARE(g->NbContacts->text(), QStringLiteral("0"));
    g->LibSex_Click(1);
    QCOMPARE(g->ListeCriteres->count(), 0);
    QTreeWidgetItem *racine = g->TreeView1->topLevelItem(0);
    racine->setExpanded(true);
    QTest::mouseClick(g->TreeView1->viewport(), Qt::LeftButton, {},
                      g->TreeView1->visualItemRect(racine->child(0)).center());
    cliquer(g->Barre[0]);
    QCOMPARE(g->NbRes->text(), QStringLiteral("4"));
    QCOMPARE(g->NbContacts->text(), QStringLiteral("4"));
    g->LibSex_Click(1);
    QCOMPARE(g->NbRes->text(), QStringLiteral("4"));
    QCOMPARE(g->ListeCriteres->count(), 2);
  }
};

QTEST_MAIN(TstFormGraph)
#include "tst_formgraph.moc"
