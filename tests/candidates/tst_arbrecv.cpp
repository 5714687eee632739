// The candidate tree built from a real base, on SQLite and on MariaDB: groups, counts and
// deferred groups, the candidates under a condition and their pages, the special roots,
// the cache file, the counters, the right to consult and a rebuild asked for mid-build.
#include <QtTest>

#include "candidates/cachecv.h"
#include "candidates/constructeurcv.h"
#include "candidates/formcv.h"
#include "candidates/testcv.h"
#include "common/chaines.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/data/instantane.h"
#include "support/data/requetes.h"
#include "support/environnement.h"

using namespace ArbreCV;

namespace {

// Candidates without their company rows (the tree reads table CV only), in one transaction.
bool inserer(const QList<QVariantMap> &lignes) {
  Sql::Transaction t;
  for (const QVariantMap &l : lignes)
    if (Sql::inserer(QStringLiteral("CV"), l) <= 0) return false;
  return t.valider();
}

QVariantMap candidat(const QString &nom, const QVariant &statut, const QVariantMap &autres = {}) {
  QVariantMap m = autres;
  m.insert(QStringLiteral("Nom"), nom);
  m.insert(QStringLiteral("Prenom"), QStringLiteral("Jean"));
  m.insert(QStringLiteral("StatutCV"), statut);
  if (!m.contains(QStringLiteral("Fonction")))
    m.insert(QStringLiteral("Fonction"), QStringLiteral("Comptable"));
  if (!m.contains(QStringLiteral("DateIntegration")))
    m.insert(QStringLiteral("DateIntegration"), QDate(2025, 6, 1));
  return m;
}

// n candidates of status `statut`, named NOM<prefixe><i>.
QList<QVariantMap> groupe(const QVariant &statut, int n, const QString &prefixe) {
  QList<QVariantMap> l;
  for (int i = 0; i < n; ++i)
    l << candidat(QStringLiteral("NOM%1%2").arg(prefixe).arg(i, 4, 10, QLatin1Char('0')), statut);
  return l;
}

QStringList cles(const QList<Noeud *> &noeuds) {
  QStringList c;
  for (const Noeud *n : noeuds) c << n->cle;
  return c;
}

QStringList textes(const QList<Noeud *> &noeuds) {
  QStringList c;
  for (const Noeud *n : noeuds) c << n->texte;
  return c;
}

}  // namespace

class TstArbreCV : public TestsCV::Banc {
  Q_OBJECT
  Etat m_etat;
  std::unique_ptr<Arbre> m_arbre;
  std::unique_ptr<Constructeur> m_c;

 private slots:
  void init() {
    preparer(QStringLiteral("Jeanne Durand"));
    m_etat = Etat();
    m_arbre = std::make_unique<Arbre>();
    m_c = std::make_unique<Constructeur>(m_etat, *m_arbre);
  }
  void cleanup() {
    m_c.reset();
    m_arbre.reset();
    liberer();
  }

  // Five statuses of 100, 150, 250, 10 and 3: each may load 200; only 250 waits behind its
  // placeholder; every group counts. A group of exactly the budget is loaded.
  void budget_data() { Support::moteurs_data(); }
  void budget() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QList<QVariantMap> l;
    l << groupe(QStringLiteral("Actif"), 100, QStringLiteral("A"))
      << groupe(QStringLiteral("Entretien"), 150, QStringLiteral("E"))
      << groupe(QStringLiteral("Vivier"), 250, QStringLiteral("V"))
      << groupe(QStringLiteral("Placé"), 10, QStringLiteral("P"))
      << groupe(QStringLiteral("Refusé"), 3, QStringLiteral("R"));
    QVERIFY(inserer(l));
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::Construit);
    QCOMPARE(textes(m_arbre->racines()),
             (QStringList{"Actif", "Entretien", "Placé", "Refusé", "Vivier"}));
    const Noeud *vivier = m_arbre->noeud(QStringLiteral("Vivier"));
    QCOMPARE(vivier->enfants.size(), 1);
    QCOMPARE(vivier->enfants.at(0)->cle, QStringLiteral("sVivier"));
    QCOMPARE(vivier->enfants.at(0)->texte, QStringLiteral(" 250 Contacts"));
    QCOMPARE(m_arbre->noeud(QStringLiteral("Entretien"))->enfants.size(), 150);
    QCOMPARE(m_etat.GroupesDifferes, QStringList{QStringLiteral("Vivier")});
    QCOMPARE(m_etat.NbContacts, QStringLiteral("513 CV"));
    QVERIFY(!m_c->PeutChargerSuite(vivier));
    // The groups come first, so nodes 1 to 5 are the groups, expanded as the counter read
    // below 500 before this build.
    QCOMPARE(m_arbre->parIndex(1)->cle, QStringLiteral("Actif"));
    QVERIFY(m_arbre->parIndex(5)->deplie);
    // Status menu and list, in the groups' order.
    QCOMPARE(m_etat.MenuStatut, (QStringList{"Actif", "Entretien", "Placé", "Refusé", "Vivier"}));
    QCOMPARE(m_etat.listStatutscv,
             QStringLiteral("Actif\r\nEntretien\r\nPlacé\r\nRefusé\r\nVivier"));

    // The placeholder's click: that group is loaded, and only for this build.
    m_etat.GroupeAOuvrir = QStringLiteral("Vivier");
    QVERIFY(QFile::remove(CheminCache(TriStatut)));
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::Construit);
    vivier = m_arbre->noeud(QStringLiteral("Vivier"));
    QCOMPARE(vivier->enfants.size(), 250);
    QVERIFY(!m_arbre->existe(QStringLiteral("sVivier")));
    QVERIFY(vivier->deplie);
    QCOMPARE(m_arbre->noeud(QStringLiteral("Actif"))->enfants.size(), 100);
    QVERIFY(m_etat.GroupeAOuvrir.isEmpty());
    // A status menu that already holds several items is left alone.
    QVERIFY(m_etat.listStatutscv.isEmpty());
  }

  void budgetEgal_data() { Support::moteurs_data(); }
  void budgetEgal() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QList<QVariantMap> l;
    l << groupe(QStringLiteral("A"), 200, QStringLiteral("A"))
      << groupe(QStringLiteral("B"), 201, QStringLiteral("B"))
      << groupe(QStringLiteral("C"), 1, QStringLiteral("C"))
      << groupe(QStringLiteral("D"), 1, QStringLiteral("D"))
      << groupe(QStringLiteral("E"), 1, QStringLiteral("E"));
    QVERIFY(inserer(l));
    m_c->InitListeCV();
    QCOMPARE(m_arbre->noeud(QStringLiteral("A"))->enfants.size(), 200);
    QCOMPARE(cles(m_arbre->noeud(QStringLiteral("B"))->enfants), QStringList{"sB"});
  }

  // Candidates without status: listed under "N.C.", which waits behind its placeholder
  // when large and opens like any other group.
  void sansStatutDiffere_data() { Support::moteurs_data(); }
  void sansStatutDiffere() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QList<QVariantMap> l;
    l << groupe(QVariant(), 150, QStringLiteral("N")) << groupe(QStringLiteral(""), 100, "V")
      << groupe("A", 1, "A") << groupe("B", 1, "B") << groupe("C", 1, "C") << groupe("D", 1, "D");
    QVERIFY(inserer(l));
    m_c->InitListeCV();
    QCOMPARE(cles(m_arbre->noeud(QStringLiteral("N.C."))->enfants), QStringList{"sN.C."});
    QCOMPARE(m_arbre->noeud(QStringLiteral("sN.C."))->texte, QStringLiteral(" 250 Contacts"));
    QCOMPARE(m_etat.NbContacts, QStringLiteral("254 CV"));
    m_etat.GroupeAOuvrir = QStringLiteral("N.C.");
    Systeme::PurgerCacheCV();
    m_c->InitListeCV();
    QCOMPARE(m_arbre->noeud(QStringLiteral("N.C."))->enfants.size(), 250);
    QCOMPARE(m_arbre->noeud(QStringLiteral("A"))->enfants.size(), 1);
  }

  // Over 1,000 groups the budget is 0: every group waits behind its placeholder.
  void milleUnGroupes_data() { Support::moteurs_data(); }
  void milleUnGroupes() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QList<QVariantMap> l;
    for (int i = 0; i < 1001; ++i)
      l << candidat(QStringLiteral("N%1").arg(i),
                    QStringLiteral("Statut %1").arg(i, 4, 10, QLatin1Char('0')));
    QVERIFY(inserer(l));
    m_c->InitListeCV();
    QCOMPARE(m_arbre->racines().size(), 1001);
    QCOMPARE(m_arbre->nombre(), 2002);
    for (const Noeud *g : m_arbre->racines()) {
      QCOMPARE(g->enfants.size(), 1);
      QCOMPARE(g->enfants.at(0)->texte, QStringLiteral(" 1 Contacts"));
    }
    QCOMPARE(m_etat.GroupesDifferes.size(), 1001);
    QCOMPARE(m_etat.NbContacts, QStringLiteral("1001 CV"));
  }

  // Drafts hang under one "Brouillon" root, from the counts and under a condition alike;
  // a salaried group is drawn apart; Null and empty statuses are listed under "N.C.".
  void statuts_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("filtre");
    QTest::newRow("sqlite") << Support::Moteur::SQLite << false;
    QTest::newRow("mariadb") << Support::Moteur::MariaDB << false;
    QTest::newRow("sqlite, filtre") << Support::Moteur::SQLite << true;
    QTest::newRow("mariadb, filtre") << Support::Moteur::MariaDB << true;
  }
  void statuts() {
    QFETCH(bool, filtre);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(inserer({candidat("BROU", "Brouillon"), candidat("REP", "Brouillon - réponse annonce"),
                     candidat("SPON", "Brouillon - Cand. spontanées"), candidat("SAL", "Salarié"),
                     candidat("NUL", QVariant()), candidat("VIDE", ""),
                     candidat("SUP", "CV supprimés"), candidat("ENT", "Entretien")}));
    if (filtre) m_etat.filtre = Filtre(QStringLiteral("1=1"));
    m_c->InitListeCV();
    const Noeud *b = m_arbre->noeud(QStringLiteral("Brouillon"));
    QVERIFY(b && !b->parent);
    QCOMPARE(textes(b->enfants).size(), 3);
    QVERIFY(textes(b->enfants).contains(QStringLiteral("Brouillon - réponse annonce")));
    QVERIFY(textes(b->enfants).contains(QStringLiteral("Brouillon - Cand. spontanées")));
    QVERIFY(cles(b->enfants)
                .contains(QStringLiteral("s") +
                          QString::number(
                              Sql::valeur(QStringLiteral("SELECT Num FROM CV WHERE Nom = 'BROU'"))
                                  .toLongLong())));
    const Noeud *sousGroupe = m_arbre->noeud(QStringLiteral("Brouillon - réponse annonce"));
    QCOMPARE(sousGroupe->parent, b);
    QCOMPARE(sousGroupe->enfants.size(), 1);
    // Null and empty statuses: one group, both listed.
    const Noeud *nc = m_arbre->noeud(QStringLiteral("N.C."));
    QVERIFY(nc);
    QCOMPARE(nc->enfants.size(), 2);
    // Deleted candidates are left out while their menu is not ticked.
    QVERIFY(!m_arbre->noeud(QStringLiteral("CV supprimés")));
    const Noeud *sal = m_arbre->noeud(QStringLiteral("Salarié"));
    if (!filtre) {
      QCOMPARE(sal->couleur, CouleurSalarie);
      QCOMPARE(sal->image, int(ImageSalarie));
      // The hidden deleted one is not counted, as the rebuild from the cache file says.
      QCOMPARE(m_etat.NbContacts, QStringLiteral("7 CV"));
      QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::LuEnCache);
      QCOMPARE(m_etat.NbContacts.trimmed(), QStringLiteral("7 CV"));
    } else {
      QCOMPARE(sal->couleur, CouleurGroupe);
      QVERIFY(sal->deplie);
      QCOMPARE(m_etat.NbContacts, QStringLiteral("7 CV"));  // 8 rows, one hidden, under 40 nodes
      QCOMPARE(m_etat.CouleurLPage2, qint64(0x808080));
      QCOMPARE(m_etat.ToutAfficher, QStringLiteral("Tout afficher"));
    }

    // Ticked, the deleted ones come back grey.
    m_etat.affichage.cvSupprimes = true;
    Systeme::PurgerCacheCV();
    m_c->InitListeCV();
    const Noeud *sup = m_arbre->noeud(QStringLiteral("CV supprimés"));
    QVERIFY(sup);
    QCOMPARE(sup->enfants.size(), 1);
    QCOMPARE(sup->enfants.at(0)->couleur, CouleurSupprime);
    if (!filtre) QCOMPARE(sup->couleur, CouleurSupprime);
  }

  // A base made before the sector and department groupings had their indexes gets each at
  // the first build of its grouping, and only then; the department's candidates are read in
  // its order, without a sort.
  void indexRegroupement_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("groupe");  // where the three candidates go
    Support::lignesMoteurs("secteur", int(TriSecteur), QStringLiteral("IX_CV_Secteur1_Nom"),
                           QStringLiteral("N.C."));
    Support::lignesMoteurs("departement", int(TriDepartement), QStringLiteral("IX_CV_CP_Nom"),
                           QStringLiteral("Département 75"));
  }
  void indexRegroupement() {
    QFETCH(int, mode);
    QFETCH(QString, index);
    QFETCH(QString, groupe);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(inserer(::groupe("Actif", 3, "A")));
    QVERIFY(Support::semer(QStringLiteral("UPDATE CV SET CP = '75011'")).isActive());
    QVERIFY(Support::IndexPresent(index));
    QVERIFY(Support::SupprimerIndex(QStringLiteral("CV"), index));
    QVERIFY(!Support::IndexPresent(index));
    m_etat.ModeTri = TriStatut;
    m_c->InitListeCV();
    QVERIFY(!Support::IndexPresent(index));
    m_etat.ModeTri = mode;
    Support::RequetesSQLite requetes;
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::Construit);
    QVERIFY(Support::IndexPresent(index));
    const Noeud *g = m_arbre->noeud(groupe);
    QVERIFY(g);
    QCOMPARE(g->enfants.size(), 3);
    if (m_base->estMariaDB() || mode != TriDepartement) return;
    // The tree's reading of the department's candidates, as it ran it.
    const QStringList lectures = requetes.contenant(QStringLiteral("ORDER BY CP, Nom, Num"));
    QVERIFY(!lectures.isEmpty());
    for (const QString &r : lectures) {
      const QString plan = Support::PlanSQLite(r);
      QVERIFY2(plan.contains(index) && !plan.contains(QStringLiteral("TEMP B-TREE")),
               qPrintable(r + QStringLiteral(" : ") + plan));
    }
  }

  // The other groupings: departments, years and days, a chosen column.
  void regroupements_data() { Support::moteurs_data(); }
  void regroupements() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QDate t = Horloge::aujourdhui();
    QVERIFY(inserer({candidat("A", "X",
                              {{"CP", "75011"},
                               {"DateIntegration", t},
                               {"Secteur1", "BTP"},
                               {"NbEnfants", 2},
                               {"Fonction", "chargeaffaire senior"}}),
                     candidat("B", "X",
                              {{"CP", ""},
                               {"DateIntegration", t.addDays(-1)},
                               {"Secteur1", "Banque"},
                               {"NbEnfants", 0},
                               {"Fonction", "Chargeaffaire junior"}}),
                     candidat("C", "X",
                              {{"CP", "69003"},
                               {"DateIntegration", QDate(2019, 5, 4)},
                               {"NbEnfants", QVariant()},
                               {"Fonction", "Comptable"}}),
                     candidat("D", "X", {{"DateIntegration", QDate(2019, 1, 1)}})}));
    m_etat.ModeTri = TriDepartement;
    m_c->InitListeCV();
    QCOMPARE(textes(m_arbre->racines()),
             (QStringList{"Département ", "Département 69", "Département 75"}));
    QCOMPARE(m_arbre->noeud(QStringLiteral("Département "))->enfants.size(), 2);

    m_etat.ModeTri = TriDate;
    m_c->InitListeCV();
    QCOMPARE(
        textes(m_arbre->racines()),
        (QStringList{"Intégration en 2019", QStringLiteral("Intégration en %1").arg(t.year())}));
    // Under a condition, one group a day, newest first.
    m_etat.filtre = Filtre(QStringLiteral("DateIntegration >= ?"), {QDate(2019, 1, 1)});
    m_c->InitListeCV();
    QCOMPARE(textes(m_arbre->racines()).first(),
             QStringLiteral("Intégrés le ") + t.toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(m_arbre->racines().size(), 4);

    m_etat.filtre = Filtre();
    m_etat.ModeTri = TriSecteur;
    m_c->InitListeCV();
    QCOMPARE(textes(m_arbre->racines()), (QStringList{"N.C.", "Banque", "BTP"}));
    QCOMPARE(m_arbre->noeud(QStringLiteral("N.C."))->enfants.size(), 2);

    // Mode 0 on NbEnfants, then on Fonction through its group key.
    m_etat.ModeTri = TriChamp;
    m_etat.LegendeTri0 = QStringLiteral("NbEnfants");
    m_c->InitListeCV();
    QCOMPARE(textes(m_arbre->racines()), (QStringList{"N.C.", "NbEnfants : 0", "NbEnfants : 2"}));
    QVERIFY(!QFile::exists(CheminCache(TriChamp)));
    m_etat.LegendeTri0 = QStringLiteral("Fonction");
    m_c->InitListeCV();
    const Noeud *ca = m_arbre->noeud(QStringLiteral("CHARGE D'AFFAIRES"));
    QVERIFY(ca);
    QCOMPARE(ca->enfants.size(), 2);
    QVERIFY(m_arbre->noeud(QStringLiteral("Comptable")));
  }

  // In every grouping, a hidden deleted candidate is left out of the counter of the first
  // build as of the rebuild that reads the cache file.
  void compteSansSupprimes_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("mode");
    Support::lignesMoteurs("departement", int(TriDepartement));
    Support::lignesMoteurs("secteur", int(TriSecteur));
    Support::lignesMoteurs("statut", int(TriStatut));
  }
  void compteSansSupprimes() {
    QFETCH(int, mode);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    // Enough candidates for the cache file to be written.
    QVERIFY(
        inserer(groupe("Entretien", 20, "E") +
                QList{candidat("SUP", "CV supprimés", {{"CP", "75011"}, {"Secteur1", "BTP"}})}));
    m_etat.ModeTri = mode;
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::Construit);
    QCOMPARE(m_etat.NbContacts.trimmed(), QStringLiteral("20 CV"));
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::LuEnCache);
    QCOMPARE(m_etat.NbContacts.trimmed(), QStringLiteral("20 CV"));
  }

  // Every figure the tree shows agrees with the candidates it holds, with deleted candidates
  // hidden or shown, in every grouping: the counter says the candidate nodes and what the
  // placeholders promise, and each placeholder promises what its group then loads. So after
  // a rebuild from the cache file, and when another user who shows them otherwise shares it.
  void comptesDesAttentes_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("montres");  // "Afficher les CV supprimés" ticked
    for (const bool montres : {false, true}) {
      const char *m = montres ? " montrés" : " cachés";
      Support::lignesMoteurs((QByteArray("departement") + m).constData(), int(TriDepartement),
                             montres);
      Support::lignesMoteurs((QByteArray("secteur") + m).constData(), int(TriSecteur), montres);
      Support::lignesMoteurs((QByteArray("date") + m).constData(), int(TriDate), montres);
      Support::lignesMoteurs((QByteArray("champ") + m).constData(), int(TriChamp), montres);
      Support::lignesMoteurs((QByteArray("statut") + m).constData(), int(TriStatut), montres);
    }
  }
  void comptesDesAttentes() {
    QFETCH(int, mode);
    QFETCH(bool, montres);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    // Eight groups of every grouping (a share of 125): a large one of 130 with 12 deleted,
    // seven of 3, two of them with one deleted.
    const QString supprime = StatutSupprime();
    QList<QVariantMap> l;
    for (int i = 0; i < 130; ++i)
      l << candidat(QStringLiteral("GRAND%1").arg(i, 3, 10, QLatin1Char('0')),
                    i % 11 == 0 ? supprime : QStringLiteral("Vivier"),
                    {{"CP", "75011"},
                     {"Secteur1", "BTP"},
                     {"Nationalite", "Française"},
                     {"DateIntegration", QDate(2020, 3, 1)}});
    for (int g = 0; g < 7; ++g)
      for (int i = 0; i < 3; ++i)
        l << candidat(QStringLiteral("PETIT%1%2").arg(g).arg(i),
                      g < 2 && i == 0 ? supprime : QStringLiteral("Actif %1").arg(g),
                      {{"CP", QStringLiteral("%1000").arg(11 + g)},
                       {"Secteur1", QStringLiteral("Secteur %1").arg(g)},
                       {"Nationalite", QStringLiteral("Pays %1").arg(g)},
                       {"DateIntegration", QDate(2010 + g, 5, 1)}});
    QVERIFY(inserer(l));
    const qint64 visibles = 130 - 12 + 21 - 2;

    // The counter, its agreement with the tree, and what each placeholder promises.
    const auto verifier = [&](const Etat &etat, const Arbre &arbre, bool avecSupprimes,
                              QHash<QString, qint64> *attentes) {
      qint64 candidats = 0, promis = 0, gris = 0;
      for (int i = 1; i <= arbre.nombre(); ++i) {
        const Noeud *n = arbre.parIndex(i);
        if (!n->cle.startsWith(u's')) continue;
        bool numero = false;
        n->cle.mid(1).toLongLong(&numero);
        if (numero) {
          ++candidats;
          if (n->couleur == CouleurSupprime) ++gris;
        } else {
          const qint64 p = qint64(TraitementChaines::NombreEnTete(n->texte));
          promis += p;
          if (attentes) attentes->insert(n->parent->cle, p);
        }
      }
      const QString attendu = QString::number(avecSupprimes ? visibles + 14 : visibles);
      QCOMPARE(etat.NbContacts.trimmed(), attendu + QStringLiteral(" CV"));
      QCOMPARE(QString::number(candidats + promis), attendu);
      if (!avecSupprimes) QCOMPARE(gris, 0);
      if (mode == TriStatut) QCOMPARE(bool(arbre.noeud(StatutSupprime())), avecSupprimes);
    };

    m_etat.ModeTri = mode;
    m_etat.LegendeTri0 = QStringLiteral("Nationalite");
    m_etat.affichage.cvSupprimes = montres;
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::Construit);
    const int requetes = m_c->requetes();
    QHash<QString, qint64> attentes;
    verifier(m_etat, *m_arbre, montres, &attentes);
    if (QTest::currentTestFailed()) return;
    // Only the large group waits (by status, "Vivier" without its deleted candidates).
    const qint64 grands = montres && mode != TriStatut ? 130 : 118;
    QCOMPARE(attentes.size(), 1);
    QCOMPARE(attentes.cbegin().value(), grands);
    const QString grand = attentes.cbegin().key();
    // The counts and the candidates: one statement each.
    QCOMPARE(requetes, 2);

    // Rebuilt: from the cache file when it may serve (not in option 0's grouping).
    const bool cache = !montres && mode != TriChamp;
    QCOMPARE(m_c->InitListeCV(),
             cache ? Constructeur::Issue::LuEnCache : Constructeur::Issue::Construit);
    attentes.clear();
    verifier(m_etat, *m_arbre, montres, &attentes);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(attentes.value(grand, -1), grands);

    // Another user who sets the option otherwise, on the same cache file.
    {
      Etat autreEtat;
      autreEtat.ModeTri = mode;
      autreEtat.LegendeTri0 = m_etat.LegendeTri0;
      autreEtat.affichage.cvSupprimes = !montres;
      Arbre autreArbre;
      Constructeur autre(autreEtat, autreArbre);
      autre.InitListeCV();
      verifier(autreEtat, autreArbre, !montres, nullptr);
      if (QTest::currentTestFailed()) return;
    }

    // The placeholder's click loads what it promised, page after page.
    m_etat.GroupeAOuvrir = grand;
    m_c->InitListeCV();
    Noeud *g = m_arbre->noeud(grand);
    QVERIFY(g);
    while (m_c->PeutChargerSuite(g)) QVERIFY(m_c->ChargerSuite(g) > 0);
    QCOMPARE(qint64(g->enfants.size()), grands);
  }

  // Mode 0 defers its large groups too, and an opened group loads the candidates whose
  // column gives its label.
  void champDiffere_data() { Support::moteurs_data(); }
  void champDiffere() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QList<QVariantMap> l;
    for (int i = 0; i < 300; ++i)
      l << candidat(QStringLiteral("C%1").arg(i), "X",
                    {{"Fonction", i % 2 ? "Chargeaffaire senior" : "chargeaffaire junior"}});
    for (int i = 0; i < 5; ++i)
      l << candidat(QStringLiteral("D%1").arg(i), "X",
                    {{"Fonction", QStringLiteral("Métier %1").arg(i)}});
    QVERIFY(inserer(l));
    m_etat.ModeTri = TriChamp;
    m_etat.LegendeTri0 = QStringLiteral("Fonction");
    m_c->InitListeCV();
    // 6 groups: 166 each; the 300 wait.
    QCOMPARE(m_arbre->racines().size(), 6);
    QCOMPARE(cles(m_arbre->noeud(QStringLiteral("CHARGE D'AFFAIRES"))->enfants),
             QStringList{"sCHARGE D'AFFAIRES"});
    QCOMPARE(m_arbre->nombre(), 6 + 1 + 5);
    m_etat.GroupeAOuvrir = QStringLiteral("CHARGE D'AFFAIRES");
    m_c->InitListeCV();
    QCOMPARE(m_arbre->noeud(QStringLiteral("CHARGE D'AFFAIRES"))->enfants.size(), 300);
  }

  // Under a condition the first page is read at once, the rest of each group page by page,
  // in the tree's order, with nothing twice and nothing missing.
  void pages_data() { Support::moteurs_data(); }
  void pages() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QList<QVariantMap> l;
    l << groupe("Actif", 12, "A") << groupe("Entretien", 7, "E") << groupe("Vivier", 9, "V");
    QVERIFY(inserer(l));
    m_c->definirPages(10, 4);
    m_etat.filtre = Filtre(QStringLiteral("Nom LIKE ?"), {QStringLiteral("NOM%")});
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::Construit);
    QCOMPARE(textes(m_arbre->racines()), (QStringList{"Actif", "Entretien", "Vivier"}));
    QCOMPARE(m_etat.NbContacts, QStringLiteral("28 CV"));  // from the count
    Noeud *actif = m_arbre->noeud(QStringLiteral("Actif"));
    Noeud *vivier = m_arbre->noeud(QStringLiteral("Vivier"));
    QCOMPARE(actif->enfants.size(), 10);
    QCOMPARE(vivier->enfants.size(), 0);
    QVERIFY(vivier->deplie);
    QVERIFY(m_c->PeutChargerSuite(actif));
    QCOMPARE(m_c->ChargerSuite(actif), 2);
    QVERIFY(!m_c->PeutChargerSuite(actif));
    while (m_c->PeutChargerSuite(vivier)) QVERIFY(m_c->ChargerSuite(vivier) > 0);
    QStringList attendus;
    for (int i = 0; i < 9; ++i)
      attendus << QStringLiteral("NOMV%1 Jean - Comptable").arg(i, 4, 10, QLatin1Char('0'));
    QCOMPARE(textes(vivier->enfants), attendus);
    QCOMPARE(actif->enfants.last()->texte, QStringLiteral("NOMA0011 Jean - Comptable"));
    // Indexes follow the order of addition.
    QCOMPARE(m_arbre->parIndex(m_arbre->nombre())->texte, attendus.last());
  }

  // The counter of a filtered tree: set under 40 or over 100 nodes, kept between;
  // exactly 300 reads "> 300 CV".
  void compteurs_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("candidats");
    QTest::addColumn<QString>("compteur");
    for (auto [nom, m] : {std::pair{"sqlite", Support::Moteur::SQLite},
                          std::pair{"mariadb", Support::Moteur::MariaDB}}) {
      // One group: nodes = candidates + 1.
      QTest::addRow("%s 39 noeuds", nom) << m << 38 << "38 CV";
      QTest::addRow("%s 40 noeuds", nom) << m << 39 << "du demandeur";
      QTest::addRow("%s 100 noeuds", nom) << m << 99 << "du demandeur";
      QTest::addRow("%s 101 noeuds", nom) << m << 100 << "100 CV";
      QTest::addRow("%s 299", nom) << m << 299 << "299 CV";
      QTest::addRow("%s 300", nom) << m << 300 << "> 300 CV";
      QTest::addRow("%s 301", nom) << m << 301 << "301 CV";
    }
  }
  void compteurs() {
    QFETCH(int, candidats);
    QFETCH(QString, compteur);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(inserer(groupe("Actif", candidats, "A")));
    m_etat.NbContacts = QStringLiteral("du demandeur");
    m_etat.filtre = Filtre(QStringLiteral("Num > ?"), {0});
    m_c->InitListeCV();
    QCOMPARE(m_etat.NbContacts, compteur);
    QCOMPARE(m_etat.CouleurLPage2,
             compteur == QLatin1String("du demandeur") ? qint64(0x404040) : qint64(0x808080));
  }

  // A condition the base refuses: the message, an empty hidden tree.
  void erreurFiltre_data() { Support::moteurs_data(); }
  void erreurFiltre() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(inserer(groupe("Actif", 3, "A")));
    m_c->InitListeCV();
    QVERIFY(m_arbre->nombre() > 0);
    Systeme::RepondeurEnregistreur repondeur;
    m_etat.filtre = Filtre(QStringLiteral("ColonneInconnue = ?"), {1});
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::ErreurFiltre);
    QCOMPARE(repondeur.textes(), QStringList{QStringLiteral("Erreur dans le filtre")});
    QCOMPARE(m_arbre->nombre(), 0);
    QVERIFY(!m_etat.ListeVisible);
    // The base's refusal is in the error log.
    const QString journal = Systeme::LireFichier(Systeme::FichierLogErreurs(Horloge::aujourdhui()));
    QVERIFY2(journal.contains(QStringLiteral("Error in InitListeCV")), qPrintable(journal));
    QVERIFY(journal.contains(QStringLiteral("ColonneInconnue"), Qt::CaseInsensitive));
  }

  // The hidden "Auto" copy rebuilds the status tree without a window, which writes the
  // status cache file again.
  void sansFenetre_data() { Support::moteurs_data(); }
  void sansFenetre() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QCOMPARE(Support::SemerCandidats({300, 9, {}}), 300);
    QVERIFY(!QFile::exists(CheminCache(TriStatut)));
    QCOMPARE(Candidats::InitListeCVSansFenetre(), Constructeur::Issue::Construit);
    QVERIFY(QFile::exists(CheminCache(TriStatut)));
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::LuEnCache);
  }

  // Files the CV import could not take: listed under a condition on the integration date
  // ("Non intégrés") and whenever a condition or a search is set ("Problème integration").
  void racinesFichiers_data() { Support::moteurs_data(); }
  void racinesFichiers() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(inserer(groupe("Actif", 2, "A")));
    // The folders the integration sets documents aside in, under PJ beside its queue.
    const QString illisibles = Plateforme::DossierCVMisDeCote(QStringLiteral("Illisibles"));
    const QString erreurs = Plateforme::DossierCVMisDeCote(QStringLiteral("ErreurInt"));
    QDir().mkpath(illisibles);
    QDir().mkpath(erreurs);
    for (const QString &f :
         {illisibles + QStringLiteral("/(NCV)b.pdf"), illisibles + QStringLiteral("/(DBL)a.doc"),
          erreurs + QStringLiteral("/c.docx")})
      QVERIFY(Systeme::EcrireFichier(f, QStringLiteral("x")));

    m_etat.filtre = Filtre(QStringLiteral("DateIntegration >= ?"), {QDate(2000, 1, 1)});
    m_c->InitListeCV();
    const Noeud *ko = m_arbre->noeud(QStringLiteral("CVKO"));
    QVERIFY(ko);
    QCOMPARE(ko->texte, QStringLiteral("Non intégrés"));
    QCOMPARE(ko->couleur, CouleurRouge);
    QCOMPARE(ko->image, int(ImageDossier));
    QCOMPARE(textes(ko->enfants), (QStringList{"(DBL)a.doc", "(NCV)b.pdf"}));
    QCOMPARE(ko->enfants.at(0)->cle, QStringLiteral("ko%1").arg(ko->index));
    const Noeud *kp = m_arbre->noeud(QStringLiteral("CVKOO"));
    QVERIFY(kp);
    QCOMPARE(kp->texte, QStringLiteral("Problème integration"));
    QCOMPARE(kp->enfants.at(0)->couleur, CouleurEchec);

    m_etat.filtre = Filtre(QStringLiteral("Nom LIKE ?"), {QStringLiteral("NOM%")});
    m_c->InitListeCV();
    QVERIFY(!m_arbre->existe(QStringLiteral("CVKO")));
    QVERIFY(m_arbre->existe(QStringLiteral("CVKOO")));

    m_etat.filtre = Filtre();
    m_c->InitListeCV();
    QVERIFY(!m_arbre->existe(QStringLiteral("CVKOO")));
  }

  // A search: its apostrophes become "?", and a search that finds nobody shows the own-base
  // root above the outside networks.
  void racinesInternet_data() { Support::moteurs_data(); }
  void racinesInternet() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(inserer(groupe("Actif", 2, "A")));
    m_etat.RechercheCV = QStringLiteral("d'artagnan");
    m_etat.filtre = Filtre(QStringLiteral("Nom = ?"), {QStringLiteral("PERSONNE")});
    m_c->InitListeCV();
    QCOMPARE(m_etat.RechercheCV, QStringLiteral("d?artagnan"));
    QCOMPARE(cles(m_arbre->racines()), (QStringList{"CV", "CVroot0"}));
    QCOMPARE(m_arbre->racines().at(0)->texte, QStringLiteral("Candidats base proprétaire"));
    QCOMPARE(textes(m_arbre->racines().at(0)->enfants), QStringList{"Pas de correspondance"});
    const Noeud *web = m_arbre->noeud(QStringLiteral("CVroot0"));
    QVERIFY(!web->deplie);
    QCOMPARE(textes(web->enfants),
             (QStringList{"Réseau DoYouBuzz", "Réseau Viadeo", "Réseau LinkedIn", "Réseau MonCV"}));
    QCOMPARE(m_arbre->noeud(QStringLiteral("CVroot5"))->enfants.at(0)->cle,
             QStringLiteral("CVdet5"));
    // Found: no own-base root; the web roots still follow.
    m_etat.filtre = Filtre(QStringLiteral("Nom LIKE ?"), {QStringLiteral("NOM%")});
    m_c->InitListeCV();
    QVERIFY(!m_arbre->existe(QStringLiteral("CV")));
    QCOMPARE(m_arbre->racines().last()->cle, QStringLiteral("CVroot0"));
  }

  // Without the right to consult candidates nothing changes but the status list.
  void sansDroit_data() { Support::moteurs_data(); }
  void sansDroit() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(inserer(groupe("Actif", 3, "A")));
    m_c->InitListeCV();
    const int avant = m_arbre->nombre();
    QStringList droits(21, QStringLiteral("1"));
    droits[13] = QStringLiteral("0");
    principale().Droits = droits.join(u';');
    m_etat.filtre = Filtre(QStringLiteral("1=0"));
    m_etat.RechercheCV = QStringLiteral("l'un");
    m_etat.NbContacts = QStringLiteral("3 CV");
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::SansDroit);
    QCOMPARE(m_arbre->nombre(), avant);
    QCOMPARE(m_etat.RechercheCV, QStringLiteral("l'un"));
    QCOMPARE(m_etat.NbContacts, QStringLiteral("3 CV"));
    QVERIFY(m_etat.listStatutscv.isEmpty());
    QCOMPARE(m_c->requetes(), 0);
  }

  // The cache: written by an unfiltered build, read back by the next one without a query,
  // a label holding "," kept; in synchronised mode in the temporary folder; the update
  // colours of its writer dropped by a reader without that display.
  void cache_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("synchro");
    QTest::newRow("sqlite") << Support::Moteur::SQLite << false;
    QTest::newRow("mariadb") << Support::Moteur::MariaDB << false;
    QTest::newRow("sqlite, synchronisé") << Support::Moteur::SQLite << true;
  }
  void cache() {
    QFETCH(bool, synchro);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    principale().ModeSynchro = synchro;
    QList<QVariantMap> l;
    // Five groups: each may load 200, so the 300 of "Entretien" wait behind a placeholder.
    l << groupe("Vente, achat", 20, "V") << groupe("Entretien", 300, "E") << groupe("A", 1, "A")
      << groupe("B", 1, "B") << groupe("C", 1, "C");
    QVERIFY(inserer(l));
    const qint64 maj = Support::AjouterCandidat(candidat("MAJ", "Vente, achat"));
    QVERIFY(maj > 0);
    const QVariant soc = Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {maj});
    QVERIFY(Sql::inserer(QStringLiteral("Evenements"),
                         {{"NumSoc", soc},
                          {"DateCreationEvt", Horloge::maintenant().addDays(-1)},
                          {"Detail", "Mise à jour candidat (CV du 12/03)"}}) > 0);
    m_etat.affichage.majRecentes = true;
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::Construit);
    QVERIFY(m_c->cacheEcrit());
    const QString chemin = synchro ? Plateforme::DossierTemp() + QStringLiteral("/CacheCV- 1.txt")
                                   : m_base->dossier() + QStringLiteral("/PJ/CacheCV- 1.txt");
    QCOMPARE(CheminCache(TriStatut), chemin);
    QVERIFY(QFile::exists(chemin));
    const Noeud *n = m_arbre->noeud(QStringLiteral("s%1").arg(maj));
    QCOMPARE(n->couleur, qint64(0xDC3422));
    QVERIFY(n->gras);
    QStringList avant;
    for (int i = 1; i <= m_arbre->nombre(); ++i)
      avant << m_arbre->parIndex(i)->cle + u'|' + m_arbre->parIndex(i)->texte;

    // A reader without the update display.
    m_etat.affichage.majRecentes = false;
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::LuEnCache);
    QCOMPARE(m_c->requetes(), 0);
    QStringList apres;
    for (int i = 1; i <= m_arbre->nombre(); ++i)
      apres << m_arbre->parIndex(i)->cle + u'|' + m_arbre->parIndex(i)->texte;
    QCOMPARE(apres, avant);
    QCOMPARE(m_arbre->noeud(QStringLiteral("Vente, achat"))->enfants.size(), 21);
    QCOMPARE(m_arbre->noeud(QStringLiteral("s%1").arg(maj))->couleur, qint64(0));
    QCOMPARE(m_etat.NbContacts, QStringLiteral(" 324 CV"));
    QCOMPARE(m_etat.listStatutscv, QStringLiteral("A\r\nB\r\nC\r\nEntretien\r\nVente, achat"));
    // The placeholder of the cached tree opens its group from the base.
    QCOMPARE(m_arbre->noeud(QStringLiteral("sEntretien"))->texte, QStringLiteral(" 300 Contacts"));
    m_etat.GroupeAOuvrir = QStringLiteral("Entretien");
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::LuEnCache);
    QCOMPARE(m_arbre->noeud(QStringLiteral("Entretien"))->enfants.size(), 300);
    QVERIFY(m_etat.GroupeAOuvrir.isEmpty());

    // A filter neither reads nor writes the file; a purge makes the next build query.
    QFile::remove(chemin);
    m_etat.filtre = Filtre(QStringLiteral("1=1"));
    m_c->InitListeCV();
    QVERIFY(!m_c->cacheEcrit());
    QVERIFY(!QFile::exists(chemin));
  }

  // A group opened from the cache file marks recent updates only while that display is on,
  // whatever an earlier build of the screen showed.
  void misesAJourGroupeEnCache_data() { Support::moteurs_data(); }
  void misesAJourGroupeEnCache() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QList<QVariantMap> l;
    l << groupe("Entretien", 300, "E") << groupe("A", 10, "A") << groupe("B", 10, "B")
      << groupe("C", 10, "C") << groupe("D", 10, "D");
    QVERIFY(inserer(l));
    const qint64 maj = Support::AjouterCandidat(candidat("MAJ", "Entretien"));
    QVERIFY(maj > 0);
    const QVariant soc = Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {maj});
    QVERIFY(Sql::inserer(QStringLiteral("Evenements"),
                         {{"NumSoc", soc},
                          {"DateCreationEvt", Horloge::maintenant().addDays(-1)},
                          {"Detail", "Mise à jour candidat (CV du 12/03)"}}) > 0);
    m_etat.affichage.majRecentes = true;
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::Construit);
    QVERIFY(m_c->cacheEcrit());
    QVERIFY(m_arbre->existe(QStringLiteral("sEntretien")));

    m_etat.affichage.majRecentes = false;
    m_etat.GroupeAOuvrir = QStringLiteral("Entretien");
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::LuEnCache);
    const Noeud *n = m_arbre->noeud(QStringLiteral("s%1").arg(maj));
    QVERIFY(n);
    QCOMPARE(n->couleur, CouleurDefaut);
    QVERIFY(!n->gras);

    m_etat.affichage.majRecentes = true;
    m_etat.GroupeAOuvrir = QStringLiteral("Entretien");
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::LuEnCache);
    n = m_arbre->noeud(QStringLiteral("s%1").arg(maj));
    QVERIFY(n);
    QCOMPARE(n->couleur, qint64(0xDC3422));
    QVERIFY(n->gras);
  }

  void petitArbreSansCache_data() { Support::moteurs_data(); }
  void petitArbreSansCache() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(inserer(groupe("Actif", 3, "A")));
    m_c->InitListeCV();
    QVERIFY(!m_c->cacheEcrit());
    QVERIFY(!QFile::exists(CheminCache(TriStatut)));
    m_c->InitListeCV();
    QVERIFY(m_c->requetes() > 0);
  }

  // What a candidate node carries: assignment pictures, novelty, age under a condition,
  // score stars and hover cards on the first nodes.
  void marques_data() { Support::moteurs_data(); }
  void marques() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QDate t = Horloge::aujourdhui();
    QVERIFY(inserer({candidat("NEUF", "Actif",
                              {{"DateIntegration", t.addDays(-2)},
                               {"DateModification", t.addDays(-2)},
                               {"ContenuCV", "Comptable JAVA SQL expert"}}),
                     candidat("VIEUX", "Actif",
                              {{"DateIntegration", t.addDays(-3)},
                               {"DateModification", t.addDays(-400)},
                               {"ContenuCV", "Rien à voir"}}),
                     candidat("SANSDATE", "Actif", {{"DateIntegration", QVariant()}})}));
    const qint64 neuf =
        Sql::valeur(QStringLiteral("SELECT Num FROM CV WHERE Nom = 'NEUF'")).toLongLong();
    const qint64 vieux =
        Sql::valeur(QStringLiteral("SELECT Num FROM CV WHERE Nom = 'VIEUX'")).toLongLong();
    m_etat.Affectations = QStringLiteral(" %1 ").arg(neuf);
    m_etat.AffectationsPressenties = QStringLiteral(" %1 %2 ").arg(neuf).arg(vieux);
    m_etat.filtre = Filtre(QStringLiteral("1=1"));
    m_etat.affichage.obsolescence = true;
    m_c->InitListeCV();
    const Noeud *n = m_arbre->noeud(QStringLiteral("s%1").arg(neuf));
    const Noeud *v = m_arbre->noeud(QStringLiteral("s%1").arg(vieux));
    QCOMPARE(n->image, int(ImageAffecte));
    QCOMPARE(v->image, int(ImagePreselectionne));
    QVERIFY(n->gras);
    QVERIFY(!v->gras);
    QCOMPARE(v->couleur, qint64(0x808080));
    QVERIFY(!m_arbre->parIndex(m_arbre->nombre())->gras);

    m_etat.MotsEnGras = QStringLiteral("JAVA SQL");
    m_c->InitListeCV();
    n = m_arbre->noeud(QStringLiteral("s%1").arg(neuf));
    v = m_arbre->noeud(QStringLiteral("s%1").arg(vieux));
    QCOMPARE(n->image, int(ImageScore2));
    QCOMPARE(v->image, int(ImagePreselectionne));
    QVERIFY(m_etat.InfobullesCV.at(n->index).startsWith(QStringLiteral("Jean NEUF;Comptable;")));
    QCOMPARE(m_etat.InfobullesCV.at(n->index).split(u';').size(), 9);
  }

  // A rebuild asked for while the build lets events run starts the build over with the
  // new inputs; the two never mix.
  void relance_data() { Support::moteurs_data(); }
  void relance() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(inserer(groupe("Actif", 5, "A") << groupe("Vivier", 5, "V")));
    int passages = 0;
    Constructeur::Crochets c;
    c.laisserEvenements = [&] {
      if (++passages == 1) {
        m_etat.filtre = Filtre(QStringLiteral("StatutCV = ?"), {QStringLiteral("Vivier")});
        QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::Relancee);
      }
    };
    m_c->definirCrochets(c);
    QCOMPARE(m_c->InitListeCV(), Constructeur::Issue::Construit);
    QCOMPARE(passages, 2);
    QCOMPARE(textes(m_arbre->racines()), QStringList{"Vivier"});
    QCOMPARE(m_arbre->nombre(), 6);
  }

  // The seeded base of the benchmarks groups as a real one does.
  void semis_data() { Support::moteurs_data(); }
  void semis() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QCOMPARE(Support::SemerCandidats({600, 7, {}}), 600);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toInt(), 600);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV c JOIN Contacts k ON "
                                        "k.Num = c.NumContact AND k.NumSoc = c.NumSoc"))
                 .toInt(),
             600);
    m_c->InitListeCV();
    // The seeded deleted candidates stay hidden and uncounted.
    const int supprimes = Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV WHERE StatutCV = ?"),
                                      {QStringLiteral("CV supprimés")})
                              .toInt();
    QVERIFY(supprimes > 0);
    QCOMPARE(m_etat.NbContacts, QString::number(600 - supprimes) + QStringLiteral(" CV"));
    QVERIFY(m_arbre->noeud(QStringLiteral("Brouillon")));
    QVERIFY(m_arbre->noeud(QStringLiteral("N.C.")));
  }
};

QTEST_MAIN(TstArbreCV)
#include "tst_arbrecv.moc"
