// The company tree's building, without a window: the four sort modes, large groups, the
// search, the filter, the service rules, the tree dump, on SQLite and on MariaDB.
#include <QSqlQuery>
#include <QtTest>

#include "common/chaines.h"
#include "common/principale.h"
#include "companies/arbresocietes.h"
#include "data/base.h"
#include "data/parametres.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/requetes.h"
#include "support/environnement.h"

using namespace ArbreSocietes;

namespace {

// A company; a QVariant() category or contact name is null.
qint64 societe(const QString &nom, const QVariant &categorie = QStringLiteral("Prospects"),
               const QString &proprietaire = {}, const QString &cp = {}, const QString &pays = {},
               const QVariant &nomContact = QString(), const QString &email = {},
               const QString &maisonMere = {}) {
  // Returns what the insert gives back; callers use it as the company's number, the one that node
  // keys carry after "s". With the defaults alone, a call makes a "Prospects" company without
  // owner, postcode, country or contact name.
  return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom},
                                                   {QStringLiteral("Categorie"), categorie},
                                                   {QStringLiteral("Proprietaire"), proprietaire},
                                                   {QStringLiteral("CP"), cp},
                                                   {QStringLiteral("Pays"), pays},
                                                   {QStringLiteral("NomContact"), nomContact},
                                                   {QStringLiteral("Email"), email},
                                                   {QStringLiteral("MaisonMere"), maisonMere}});
}

qint64 contact(qint64 numSoc, const QString &nom, const QString &prenom = {},
               const QString &fonction = {}, const QString &email = {}) {
  // The contact hangs on its company through NumSoc. The returned number is the second half of the
  // node key in the contacts mode, "s<company> <contact>".
  return Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), numSoc},
                                                   {QStringLiteral("Nom"), nom},
                                                   {QStringLiteral("Prenom"), prenom},
                                                   {QStringLiteral("Fonction"), fonction},
                                                   {QStringLiteral("Email"), email}});
}

// n companies named prefixe + number in one category (one transaction).
void plusieurs(int n, const QString &prefixe, const QVariant &categorie,
               const QString &proprietaire = {}) {
  // One commit for the whole batch keeps the seeding of hundreds of rows quick. Numbers run from
  // 1, so prefixe "Gros " with n = 301 makes "Gros 1" to "Gros 301".
  Sql::Transaction t;
  for (int i = 1; i <= n; ++i) societe(prefixe + QString::number(i), categorie, proprietaire);
  // A failed QVERIFY records the failure and returns from this helper alone; the test that called
  // it goes on. It also needs a function that returns void.
  QVERIFY(t.valider());
}

// Modes as the tests use them: 1 groups by category, 2 by initial, 3 lists contacts by initial, 4
// groups by region. The mode is set before `regler` runs, and an empty std::function tests false,
// so a bare construire(1) builds from the default entries.
Resultat construire(int mode, const std::function<void(Entrees &)> &regler = {}) {
  Entrees e;
  e.mode = mode;
  if (regler) regler(e);
  return Construire(e);
}

// Keys compare without regard to case, as in the tree.
int indexDe(const Resultat &r, const QString &cle) {
  // A linear scan that gives the first match, or -1 when no node has the key. The index found is
  // also what the nodes' `parent` field holds, which is how enfants ties children to their root.
  for (int i = 0; i < r.noeuds.size(); ++i)
    if (CleComparee(r.noeuds.at(i).cle) == CleComparee(cle)) return i;
  return -1;
}

// The pointer aims into r's own list, so it holds while r lives and is not assigned again. Use it
// at once rather than across a later `r = construire(...)`; a missing key gives null.
const Noeud *noeud(const Resultat &r, const QString &cle) {
  const int i = indexDe(r, cle);
  return i < 0 ? nullptr : &r.noeuds.at(i);
}

// A negative parent marks a root. The captions come out in node order, so comparisons with this
// list also check the order of the groups.
QStringList racines(const Resultat &r) {
  QStringList l;
  for (const Noeud &n : r.noeuds)
    if (n.parent < 0) l << n.texte;
  return l;
}

// Texts of the children of the root keyed `cle`, in node order.
QStringList enfants(const Resultat &r, const QString &cle) {
  // Children point at their parent by its index in the list, not by its key, hence the lookup
  // first. A missing key and a node without children both give an empty list.
  const int i = indexDe(r, cle);
  QStringList l;
  if (i < 0) return l;
  for (const Noeud &n : r.noeuds)
    if (n.parent == i) l << n.texte;
  return l;
}

// Rights string with every right but those listed.
QString droitsSauf(const QList<int> &refuses) {
  // Builds 21 flags joined by semicolons, where position i is "0" if i is listed and "1"
  // otherwise. droitsSauf({15}) thus has fifteen "1", one "0", then five "1".
  QStringList l;
  for (int i = 0; i < 21; ++i)
    l << (refuses.contains(i) ? QStringLiteral("0") : QStringLiteral("1"));
  return l.join(QLatin1Char(';'));
}

}  // namespace

// Slots that need a base make their own Environnement and then their own BaseDeTest, so no rows or
// settings are meant to pass from one to the next. The order matters: locals are destroyed in
// reverse, so the base goes before the environment it was opened in. A slot named with _data
// supplies the rows for the test of the same name.
class TstArbreSocietes : public QObject {
  Q_OBJECT

 private slots:
  // The rows name the database engines; the test body learns which one it is on through
  // Support::moteurCourant().
  void categories_data() { Support::moteurs_data(); }
  void categories() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // Nine companies follow, of which six must be counted: Delta goes to the hidden trash, and
    // Theta and Iota belong to the candidates. Alpha's number is kept to play the company shown on
    // the card.
    const qint64 a =
        societe(QStringLiteral("Alpha"), QStringLiteral("Clients"), {}, {}, {}, QStringLiteral(""));
    societe(QStringLiteral("Beta"), QStringLiteral("Clients"), {}, {}, {},
            QStringLiteral("Jean Roux"));
    // Starts with "clients" but is a category of its own: it must get its own root and the private
    // colour, not join the Clients group.
    societe(QStringLiteral("Gamma"), QStringLiteral("clients privés"));
    societe(QStringLiteral("Delta"), QStringLiteral("Corbeille Trash"));
    // A null category here and an empty one on the next company must both land in the " N.C."
    // group.
    societe(QStringLiteral("Epsilon"), QVariant(), {}, {}, {}, QVariant());
    societe(QStringLiteral("Zeta"), QStringLiteral(""));
    // An all-digit category must come out as "N12", in the tree, in the category list and in the
    // base itself.
    societe(QStringLiteral("Eta"), QStringLiteral("12"));
    societe(QStringLiteral("Theta"), QStringLiteral("CANDIDATS"));
    // The same category as Theta's in lower case: candidates must be left out whatever the case.
    // The number is kept to check that this company has no node.
    const qint64 c = societe(QStringLiteral("Iota"), QStringLiteral("candidats"));
    QVERIFY(a > 0 && c > 0);

    // `num` is the company on the card; its node is the one to be highlighted.
    Resultat r = construire(1, [&](Entrees &e) { e.num = a; });
    QCOMPARE(racines(r), (QStringList{QStringLiteral(" N.C."), QStringLiteral("Clients"),
                                      QStringLiteral("clients privés"), QStringLiteral("N12")}));
    // The row pass's key CLIENTS finds the root Clients; no empty NomContact gives " - ".
    QCOMPARE(enfants(r, QStringLiteral("CLIENTS")),
             (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta - Jean Roux")}));
    // The null and the empty category share one group, listed by company name.
    QCOMPARE(enfants(r, QStringLiteral(" N.C.")),
             (QStringList{QStringLiteral("Epsilon"), QStringLiteral("Zeta")}));
    QCOMPARE(noeud(r, QStringLiteral("Clients"))->couleur, CouleurClients);
    QCOMPARE(noeud(r, QStringLiteral("clients privés"))->couleur, CouleurPrives);
    QCOMPARE(noeud(r, QStringLiteral(" N.C."))->couleur, CouleurGroupe);
    QCOMPARE(noeud(r, QStringLiteral(" N.C."))->image, ImageGroupe);
    QVERIFY(noeud(r, QStringLiteral("s%1").arg(a))->surligne);
    QCOMPARE(noeud(r, QStringLiteral("s%1").arg(a))->image, ImageSociete);
    // a + 1 is Beta, inserted right after Alpha; this relies on the new base giving consecutive
    // numbers.
    QVERIFY(!noeud(r, QStringLiteral("s%1").arg(a + 1))->surligne);
    QVERIFY(!noeud(r, QStringLiteral("s%1").arg(c)));
    // The hidden trash's company is not counted: the count is of what the user can find.
    QCOMPARE(r.nbOccurrences, 6);
    // No group here is large enough to be shown as a mere count, so the list of heavy categories
    // stays empty.
    QVERIFY(r.categoriesLourdes.isEmpty());
    QVERIFY(r.listeCategories.has_value());
    // The list holds real categories: neither the " N.C." group nor the hidden trash is in it, and
    // "12" already appears as "N12".
    QCOMPARE(*r.listeCategories,
             (QStringList{QStringLiteral("Clients"), QStringLiteral("clients privés"),
                          QStringLiteral("N12")}));
    // This flag is set when a filter or a search is on, as the filtres and recherche tests check;
    // a plain build leaves it false.
    QVERIFY(!r.toutAfficher);
    // The numeric category is renamed in the base.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE Categorie = ?"),
                         {QStringLiteral("N12")})
                 .toInt(),
             1);

    // With the trash asked for, its group appears with its own colour and its category joins the
    // list. The root is looked up in capitals to show again that case does not count in keys.
    r = construire(1, [](Entrees &e) { e.afficherCorbeille = true; });
    QCOMPARE(noeud(r, QStringLiteral("CORBEILLE TRASH"))->couleur, CouleurCorbeille);
    QCOMPARE(enfants(r, QStringLiteral("Corbeille Trash")), QStringList{QStringLiteral("Delta")});
    QVERIFY(r.listeCategories->contains(QStringLiteral("Corbeille Trash")));
  }

  // A base made before the list's index (categories with names) gets it at its first build;
  // one made with the narrower category index of an earlier version loses that one then.
  void indexAncienneBase_data() {
    // This test needs a second column beside the engine, so it declares its own rows: two engines
    // times with and without the older index, four in all.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("ancienIndex");
    for (const Support::Moteur m : {Support::Moteur::SQLite, Support::Moteur::MariaDB}) {
      const char *nom = m == Support::Moteur::SQLite ? "sqlite" : "mariadb";
      QTest::addRow("%s, sans index", nom) << m << false;
      QTest::addRow("%s, index de la version précédente", nom) << m << true;
    }
  }
  void indexAncienneBase() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(bool, ancienIndex);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString nom = QStringLiteral("IX_Societes_Categorie_Arbre");
    const QString ancien = QStringLiteral("IX_Societes_Categorie_RaisonSociale");
    // A new test base already has the current index and not the older one. Checking both first
    // makes sure that the drop below really changes something.
    QVERIFY(Support::IndexPresent(nom));
    QVERIFY(!Support::IndexPresent(ancien));
    QVERIFY(Support::SupprimerIndex(QStringLiteral("Societes"), nom));
    QVERIFY(!Support::IndexPresent(nom));
    // The narrower index is made by hand, so that the build has both something to add and
    // something to remove.
    if (ancienIndex) {
      QVERIFY(Sql::executer(QStringLiteral("CREATE INDEX ") + ancien +
                            QStringLiteral(" ON Societes (Categorie, RaisonSociale)"))
                  .isActive());
      QVERIFY(Support::IndexPresent(ancien));
    }
    societe(QStringLiteral("Alpha"), QStringLiteral("Clients"));
    // The build itself must bring the indexes up to date; nothing else runs between the drop above
    // and the two checks below.
    const Resultat r = construire(1);
    QCOMPARE(enfants(r, QStringLiteral("Clients")), QStringList{QStringLiteral("Alpha")});
    QVERIFY(Support::IndexPresent(nom));
    QVERIFY(!Support::IndexPresent(ancien));
  }

  void grosGroupes_data() { Support::moteurs_data(); }
  void grosGroupes() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // 301 and 300 sit on either side of the limit: a group of 301 is replaced by a count, one of
    // 300 is still read row by row.
    plusieurs(301, QStringLiteral("Gros "), QStringLiteral("Gros"));
    plusieurs(300, QStringLiteral("Juste "), QStringLiteral("Juste"));
    // The apostrophe is there for the list of heavy categories, which is SQL text: the name must
    // come out as 'L''Est' with its quote doubled.
    plusieurs(301, QStringLiteral("Est "), QStringLiteral("L'Est"));
    // 160 null and 150 empty categories are each under the limit but make 310 together, so " N.C."
    // must be weighed as one group.
    plusieurs(160, QStringLiteral("Nul "), QVariant());
    plusieurs(150, QStringLiteral("Vide "), QStringLiteral(""));
    // Case variants make one group; accents make two, on both engines.
    plusieurs(200, QStringLiteral("Pa "), QStringLiteral("Prospects"));
    // 200 + 150 = 350 once the case variants are joined, which is over the limit, although neither
    // spelling reaches it alone.
    plusieurs(150, QStringLiteral("Pb "), QStringLiteral("PROSPECTS"));
    // The reverse check: 200 "Écoles" and 150 "ECOLES" would be over the limit if they were
    // joined. Each must stay a separate group, read in full.
    plusieurs(200, QStringLiteral("Ea "), QStringLiteral("Écoles"));
    plusieurs(150, QStringLiteral("Eb "), QStringLiteral("ECOLES"));

    Resultat r = construire(1);
    QVERIFY(r.echec.isEmpty());
    // The heavy categories come as quoted SQL literals joined by commas. Juste, with exactly 300
    // companies, is not among them.
    QCOMPARE(r.categoriesLourdes, QStringLiteral("' N.C.','Gros','L''Est','PROSPECTS'"));
    // A heavy group has a single child that carries the count. That child's key is "s" followed by
    // the group's name, as "sGros" on the next line.
    QCOMPARE(enfants(r, QStringLiteral("Gros")), QStringList{QStringLiteral(" 301 Contacts")});
    QCOMPARE(noeud(r, QStringLiteral("sGros"))->image, 0);
    QCOMPARE(noeud(r, QStringLiteral("sGros"))->couleur, CouleurDefaut);
    QCOMPARE(enfants(r, QStringLiteral("L'Est")), QStringList{QStringLiteral(" 301 Contacts")});
    QCOMPARE(enfants(r, QStringLiteral(" N.C.")), QStringList{QStringLiteral(" 310 Contacts")});
    QCOMPARE(enfants(r, QStringLiteral("PROSPECTS")), QStringList{QStringLiteral(" 350 Contacts")});
    QCOMPARE(enfants(r, QStringLiteral("Juste")).size(), 300);
    QCOMPARE(enfants(r, QStringLiteral("ÉCOLES")).size(), 200);
    QCOMPARE(enfants(r, QStringLiteral("ECOLES")).size(), 150);
    // Heavy groups count for their real size and not for their single node: 1,912 companies in
    // all.
    QCOMPARE(r.nbOccurrences, 301 + 300 + 301 + 310 + 350 + 200 + 150);
    // Seven roots, one count node for each of the four heavy groups, and the 300 + 200 + 150
    // companies read in full: 661 nodes.
    QCOMPARE(r.noeuds.size(), 7 + 4 + 300 + 200 + 150);

    // The group the user opened is read in full; the category list is left alone.
    r = construire(1, [](Entrees &e) { e.groupeOuvert = QStringLiteral("Gros"); });
    QCOMPARE(enfants(r, QStringLiteral("Gros")).size(), 301);
    // Once the group is open, its count node must be gone and its companies stand in its place.
    QVERIFY(!noeud(r, QStringLiteral("sGros")));
    // The opened group leaves the heavy list while the other three stay in it.
    QCOMPARE(r.categoriesLourdes, QStringLiteral("' N.C.','L''Est','PROSPECTS'"));
    QVERIFY(!r.listeCategories.has_value());
    // GroupeFerme() stands for a rebuild with no group open. The groups fold back to their counts,
    // and the category list is still left alone, unlike in a plain build.
    r = construire(1, [](Entrees &e) { e.groupeOuvert = GroupeFerme(); });
    QCOMPARE(enfants(r, QStringLiteral("Gros")), QStringList{QStringLiteral(" 301 Contacts")});
    QVERIFY(!r.listeCategories.has_value());
    // Opening " N.C." must bring back both the null and the empty categories, 160 + 150 rows,
    // while PROSPECTS stays folded.
    r = construire(1, [](Entrees &e) { e.groupeOuvert = QStringLiteral(" N.C."); });
    QCOMPARE(enfants(r, QStringLiteral(" N.C.")).size(), 310);
    QCOMPARE(enfants(r, QStringLiteral("PROSPECTS")), QStringList{QStringLiteral(" 350 Contacts")});
  }

  // A group keeps its caption when the user opens it, however its stored spellings mix.
  void groupeOuvertGardeSonLibelle_data() {
    // Its own columns again: each row carries the spellings to store, one company per entry of the
    // list.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QStringList>("categories");
    const QString p = QStringLiteral("Prospects");
    Support::lignesMoteurs("melanges", QStringList{p, p, QStringLiteral("PROSPECTS")});
    Support::lignesMoteurs("melanges minuscules", QStringList{p, p, QStringLiteral("prospects")});
    Support::lignesMoteurs("une graphie", QStringList{p, p});
  }
  void groupeOuvertGardeSonLibelle() {
    QFETCH(QStringList, categories);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    for (int i = 0; i < categories.size(); ++i)
      societe(QStringLiteral("Société %1").arg(i + 1), categories.at(i));
    // "Clients" sorts before the group under test, which is therefore the second root;
    // `avant.value(1)` below depends on it.
    societe(QStringLiteral("Autre"), QStringLiteral("Clients"));

    const QStringList avant = racines(construire(1));
    const QString libelle = avant.value(1);
    // The caption's case is left open here, as any of the stored spellings may win. What is fixed
    // is its compared form, which is lower case.
    QCOMPARE(CleComparee(libelle), QStringLiteral("prospects"));
    const Resultat r = construire(1, [&](Entrees &e) { e.groupeOuvert = libelle; });
    // The whole list of roots must match the one before the opening, so both the caption and the
    // order of the groups are held.
    QCOMPARE(racines(r), avant);
    QCOMPARE(enfants(r, libelle).size(), categories.size());
  }

  // A large opened group stays open when another spelling of its category, one that
  // captions the group, arrives: the opened group is known whatever its caption's case.
  void grosGroupeOuvertResteOuvert_data() { Support::moteurs_data(); }
  void grosGroupeOuvertResteOuvert() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // One company over the limit and a single spelling, so the group starts out heavy and its
    // caption can be no other than "prospects".
    plusieurs(SeuilGrosGroupe + 1, QStringLiteral("Entre "), QStringLiteral("prospects"));
    const QString ouvert = racines(construire(1)).value(0);
    QCOMPARE(ouvert, QStringLiteral("prospects"));
    // The same caption, taken before the new spelling arrives, is used for both builds, as a
    // user's open group would be.
    auto ouvrir = [&](Entrees &e) { e.groupeOuvert = ouvert; };
    QCOMPARE(enfants(construire(1, ouvrir), ouvert).size(), SeuilGrosGroupe + 1);

    // This capital spelling may now caption the group, so the remembered "prospects" has to be
    // matched without regard to case.
    societe(QStringLiteral("Nouvelle"), QStringLiteral("PROSPECTS"));
    const Resultat r = construire(1, ouvrir);
    const QString libelle = racines(r).value(0);
    QCOMPARE(CleComparee(libelle), QStringLiteral("prospects"));
    // If the opened group were no longer recognised, it would be listed as heavy here and folded
    // to a count.
    QVERIFY(r.categoriesLourdes.isEmpty());
    // The companies of the first batch (limit + 1) plus the new one.
    QCOMPARE(enfants(r, libelle).size(), SeuilGrosGroupe + 2);
  }

  void initiales_data() { Support::moteurs_data(); }
  void initiales() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // Two names with the same plain initial, one accented and in lower case, to check that they
    // share the "E" group.
    societe(QStringLiteral("éditions X"));
    societe(QStringLiteral("Editions Y"));
    const qint64 alpha = societe(QStringLiteral("alpha"));
    const qint64 azur = societe(QStringLiteral("Azur"), QStringLiteral("Clients"), {}, {}, {},
                                QStringLiteral("Marc"));
    // A name that starts with a digit has no initial and belongs to " N.C.".
    societe(QStringLiteral("3M"));
    societe(QStringLiteral("Candidat"), QStringLiteral("CANDIDATS"));

    // An accented initial joins its plain letter, as the count pass has it: one "E" group.
    Resultat r = construire(2);
    // In this mode " N.C." comes after the letters, whereas in the category mode it is the first
    // root.
    QCOMPARE(racines(r),
             (QStringList{QStringLiteral("A"), QStringLiteral("E"), QStringLiteral(" N.C.")}));
    // The order ignores accent and case: what separates the two names is X before Y.
    QCOMPARE(enfants(r, QStringLiteral("E")),
             (QStringList{QStringLiteral("éditions X"), QStringLiteral("Editions Y")}));
    QCOMPARE(enfants(r, QStringLiteral(" N.C.")), QStringList{QStringLiteral("3M")});
    QVERIFY(!r.listeCategories.has_value());  // initials are no categories
    // The dump: a root, its children; the children of " N.C." are not written.
    const QStringList lignes = r.vidage.split(QStringLiteral("\r\n"));
    // Read field by field: no parent key, 2 children, key A, text A, image 6, then the colour as a
    // decimal number.
    QCOMPARE(lignes.at(0), QStringLiteral(",2,A,A,6,%1").arg(0xDD7755));
    QCOMPARE(lignes.mid(3, 2), (QStringList{QStringLiteral("A,0,s%1,alpha,2,0").arg(alpha),
                                            QStringLiteral("A,0,s%1,Azur - Marc,2,0").arg(azur)}));
    QVERIFY(!r.vidage.contains(QStringLiteral("3M")));

    // E and É counted together: one large group, the accented rows not read.
    plusieurs(299, QStringLiteral("Entre "), QStringLiteral("Prospects"));
    // 299 new names in E and the two already there make 301, just over the limit. Counted apart,
    // neither E nor É would reach it.
    r = construire(2);
    QCOMPARE(r.categoriesLourdes, QStringLiteral("'E'"));
    QCOMPARE(enfants(r, QStringLiteral("E")), QStringList{QStringLiteral(" 301 Contacts")});
    QVERIFY(!noeud(r, QStringLiteral("É")));
    // 301 under E, plus alpha, Azur and 3M.
    QCOMPARE(r.nbOccurrences, 301 + 3);
  }

  void contacts_data() { Support::moteurs_data(); }
  void contacts() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 s1 = societe(QStringLiteral("Azur"));
    const qint64 s2 = societe(QStringLiteral("Bleu"));
    // The accented surname must be filed under E with Eric, and the accented function serves the
    // criterion tests further down.
    const qint64 evelyne = contact(s1, QStringLiteral("Évelyne"), QStringLiteral("Zoé"),
                                   QStringLiteral("Directrice générale"));
    const qint64 eric =
        contact(s2, QStringLiteral("Eric"), QStringLiteral("Paul"), QStringLiteral("Comptable"));
    // The digit sends this contact to " N.C.", and the empty first name must leave no extra blank
    // in "12 rue - sous-direction".
    contact(s2, QStringLiteral("12 rue"), QStringLiteral(""), QStringLiteral("sous-direction"));

    Resultat r = construire(3, [&](Entrees &e) { e.num = s1; });
    QCOMPARE(racines(r), (QStringList{QStringLiteral("E"), QStringLiteral(" N.C.")}));
    // Eric comes before Évelyne because accents are ignored in the order: r sorts before v.
    QCOMPARE(enfants(r, QStringLiteral("E")),
             (QStringList{QStringLiteral("Eric Paul - Comptable"),
                          QStringLiteral("Évelyne Zoé - Directrice générale")}));
    // A contact's key is "s", its company's number, a blank and its own number, so several
    // contacts of one company keep distinct keys.
    const QString cleEvelyne = QStringLiteral("s%1 %2").arg(s1).arg(evelyne);
    QVERIFY(noeud(r, cleEvelyne));
    // The contacts of the company on the card are shaded.
    QVERIFY(noeud(r, cleEvelyne)->surligne);
    QVERIFY(!noeud(r, QStringLiteral("s%1 %2").arg(s2).arg(eric))->surligne);

    // The filter window's function criterion, in any case.
    r = construire(3, [](Entrees &e) { e.fonction = QStringLiteral("direct"); });
    // "direct" is looked for anywhere in the function: it finds both "Directrice" and
    // "sous-direction", and leaves out the accountant.
    QCOMPARE(enfants(r, QStringLiteral("E")),
             QStringList{QStringLiteral("Évelyne Zoé - Directrice générale")});
    QCOMPARE(enfants(r, QStringLiteral(" N.C.")),
             QStringList{QStringLiteral("12 rue - sous-direction")});
    // The function criterion narrows the nodes but not the count: two contacts are shown and three
    // are still counted.
    QCOMPARE(r.nbOccurrences, 3);
    // Accents and case fold on both sides.
    for (const char *f : {"generale", "GÉNÉRALE", "Directrice Générale"}) {
      // The source strings are UTF-8 bytes, and two of the three hold accents, hence the explicit
      // conversion.
      r = construire(3, [f](Entrees &e) { e.fonction = QString::fromUtf8(f); });
      QCOMPARE(enfants(r, QStringLiteral("E")),
               QStringList{QStringLiteral("Évelyne Zoé - Directrice générale")});
      // "sous-direction" does not contain the longer text, so nothing is left under " N.C.".
      QVERIFY(enfants(r, QStringLiteral(" N.C.")).isEmpty());
    }

    // A large initial: counted, not read; accented initials count with the plain letter.
    {
      // 299 more contacts beside Eric and Évelyne bring the initial E to 301, one over the limit.
      Sql::Transaction t;
      for (int i = 0; i < 299; ++i) contact(s2, QStringLiteral("Evrard%1").arg(i));
      QVERIFY(t.valider());
    }
    r = construire(3);
    QCOMPARE(enfants(r, QStringLiteral("E")), QStringList{QStringLiteral(" 301 Contacts")});
    // The 301 contacts under E and the one under " N.C.".
    QCOMPARE(r.nbOccurrences, 302);
  }

  void contactsService_data() { Support::moteurs_data(); }
  void contactsService() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // The owner "VENTES/Nord" belongs to the service VENTES, set below, through the part before
    // the slash.
    const qint64 ventes =
        societe(QStringLiteral("Ventes"), QStringLiteral("Clients"), QStringLiteral("VENTES/Nord"));
    const qint64 achats =
        societe(QStringLiteral("Achats"), QStringLiteral("Clients"), QStringLiteral("ACHATS"));
    const qint64 prive = societe(QStringLiteral("Privé"), QStringLiteral("Contacts PRIVES"));
    {
      Sql::Transaction t;
      // 301 contacts in M for each service: the user's own are enough for a heavy group, and a
      // count of 602 would betray the other service's.
      for (int i = 0; i < 301; ++i) {
        contact(ventes, QStringLiteral("Martin%1").arg(i));
        contact(achats, QStringLiteral("Moreau%1").arg(i));
      }
      contact(prive, QStringLiteral("Dubois"));
      contact(achats, QStringLiteral("Durand"));
      contact(ventes, QStringLiteral("Dupont"));
      QVERIFY(t.valider());
    }
    // The service and the user have to be in place before the builds below, which take their
    // visibility from them.
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    principale().Utilisateur = QStringLiteral("Paul");

    principale().Droits = droitsSauf({});
    // With every right granted, the count under M covers the user's service alone.
    Resultat r = construire(3);
    QCOMPARE(enfants(r, QStringLiteral("M")), QStringList{QStringLiteral(" 301 Contacts")});
    // Neither the contact of a private company without owner nor the other service's is read.
    QCOMPARE(enfants(r, QStringLiteral("D")), QStringList{QStringLiteral("Dupont")});
    QCOMPARE(r.nbOccurrences, 301 + 1);
    // Under a filter, even one that keeps all rows, a group over the limit is read in full rather
    // than folded to a count. The service rule still holds.
    r = construire(3, [&](Entrees &e) { e.filtre = Filtre(QStringLiteral("1 = 1")); });
    QCOMPARE(enfants(r, QStringLiteral("M")).size(), 301);
    QCOMPARE(enfants(r, QStringLiteral("D")), QStringList{QStringLiteral("Dupont")});

    // With flag 15 at "0", the service no longer narrows the contacts: both services are counted
    // under M, 2 x 301 = 602, and Dubois, Durand and Dupont are all listed under D.
    principale().Droits = droitsSauf({15});
    r = construire(3);
    QCOMPARE(enfants(r, QStringLiteral("M")), QStringList{QStringLiteral(" 602 Contacts")});
    QCOMPARE(enfants(r, QStringLiteral("D")).size(), 3);
  }

  // No base is needed here: LibelleRegion turns a code into a caption on its own. The rows cover
  // plain departments, Corsica's letter code, overseas, a country code, and codes that must fall
  // back to " N.C.": a single digit, an unknown number and nothing.
  void regions_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("region");
    QTest::newRow("32") << "32"
                        << "MIDI-PYRÉNÉES";
    QTest::newRow("7") << "7"
                       << " N.C.";
    QTest::newRow("2A") << "2A"
                        << "CORSE";
    QTest::newRow("97") << "97"
                        << "DOM-TOM";
    QTest::newRow("75") << "75"
                        << "ILE-DE-FRANCE";
    QTest::newRow("84") << "84"
                        << "PROVENCE-ALPES-CÔTE D'AZUR";
    QTest::newRow("BE") << "BE"
                        << "Belgique";
    QTest::newRow("99") << "99"
                        << " N.C.";
    QTest::newRow("vide") << ""
                          << " N.C.";
  }
  void regions() {
    QFETCH(QString, code);
    QFETCH(QString, region);
    QCOMPARE(LibelleRegion(code), region);
  }

  void modeRegions_data() { Support::moteurs_data(); }
  void modeRegions() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // The first two characters of the postcode choose the region: 75 here, 2A for Ajaccio, 97 for
    // Réunion.
    societe(QStringLiteral("Paris"), QStringLiteral("Clients"), {}, QStringLiteral("75008"));
    societe(QStringLiteral("Ajaccio"), QStringLiteral("Clients"), {}, QStringLiteral("2A004"));
    societe(QStringLiteral("Réunion"), QStringLiteral("Clients"), {}, QStringLiteral("97400"));
    // A country is given, so the company goes under that country in capitals and its postcode
    // chooses no region.
    societe(QStringLiteral("Bruxelles"), QStringLiteral("Clients"), {}, QStringLiteral("1000"),
            QStringLiteral("Belgique"));
    // France written out as a country makes a root of its own here, not in bold, unlike Belgium's.
    societe(QStringLiteral("Lyon"), QStringLiteral("Clients"), {}, QStringLiteral("6900"),
            QStringLiteral("France"));
    // 99 matches no region, so this company goes to " N.C.".
    societe(QStringLiteral("Nulle part"), QStringLiteral("Clients"), {}, QStringLiteral("99000"));
    societe(QStringLiteral("Candidat"), QStringLiteral("CANDIDATS"), {}, QStringLiteral("75001"));

    const Resultat r = construire(4);
    // Roots come in the order in which the rows are read, by country and then postcode, not by
    // name: 2A, 75, 97 and 99 without a country, then Belgique and France.
    QCOMPARE(racines(r), (QStringList{QStringLiteral("CORSE"), QStringLiteral("ILE-DE-FRANCE"),
                                      QStringLiteral("DOM-TOM"), QStringLiteral(" N.C."),
                                      QStringLiteral("BELGIQUE"), QStringLiteral("FRANCE")}));
    QVERIFY(noeud(r, QStringLiteral("BELGIQUE"))->gras);
    QVERIFY(!noeud(r, QStringLiteral("FRANCE"))->gras);
    QVERIFY(!noeud(r, QStringLiteral("CORSE"))->gras);
    QCOMPARE(enfants(r, QStringLiteral(" N.C.")), QStringList{QStringLiteral("Nulle part")});
    QCOMPARE(r.nbOccurrences, 6);
    // The regions mode writes no tree dump and gives no category list.
    QVERIFY(r.vidage.isEmpty());
    QVERIFY(!r.listeCategories.has_value());
  }

  // The regions mode reads the companies in the order of an index that holds what it reads,
  // and the category counts group in the order of theirs: neither sorts. A base made before
  // the regions index gets it at its first build in that mode, and loses its older index of
  // every company. The index holds only the companies a tree shows: a partial index, and on
  // MariaDB, which has none, an index led by an invisible computed column.
  void ordresServisParIndex_data() { Support::moteurs_data(); }
  void ordresServisParIndex() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QString nom = QStringLiteral("IX_Societes_Regions_Societes");
    QVERIFY(Support::IndexPresent(nom));
    QVERIFY(Support::SupprimerIndex(QStringLiteral("Societes"), nom));
    QVERIFY(!Support::IndexPresent(nom));
    // 40 companies to show and 40 candidates to leave out, so that an index holding both kinds
    // would be seen in the number of rows planned.
    for (int i = 0; i < 40; ++i) {
      societe(QStringLiteral("Paris %1").arg(i), QStringLiteral("Clients"), {},
              QStringLiteral("75008"));
      societe(QStringLiteral("Candidat %1").arg(i), QStringLiteral("CANDIDATS"), {},
              QStringLiteral("75001"));
    }
    // Starts recording before the category build. The check on SQLite at the end picks out its
    // statements by their GROUP BY, so what the later build adds does not matter.
    Support::RequetesSQLite categories;
    construire(1);
    QVERIFY(!Support::IndexPresent(nom));  // only the regions mode asks for it
    const QString ancien = QStringLiteral("IX_Societes_Regions");
    // The older index covers all companies. It is made after the category build and before the
    // regions one, which has to remove it.
    QVERIFY(Sql::executer(QStringLiteral("CREATE INDEX IX_Societes_Regions ON Societes (Pays, "
                                         "CP, RaisonSociale, Categorie, NomContact, "
                                         "Proprietaire)"))
                .isActive());
    // A second recorder, opened just before the regions build, from which its ordered read is
    // taken.
    Support::RequetesSQLite regions;
    const Resultat arbre = construire(4);
    QCOMPARE(racines(arbre), QStringList{QStringLiteral("ILE-DE-FRANCE")});
    QCOMPARE(arbre.nbOccurrences, 40);  // the candidates' companies left out
    QVERIFY(Support::IndexPresent(nom));
    QVERIFY(!Support::IndexPresent(ancien));
    // The recorders hold statements on SQLite alone, so on MariaDB the same read is written out
    // here and explained directly.
    if (Sql::estMySQL()) {
      // The computed column is no column of the table's.
      QVERIFY(!Schema::colonnesBase(base.connexion(), QStringLiteral("Societes"))
                   .contains(QStringLiteral("ArbreSocietes"), Qt::CaseInsensitive));
      // The WHERE clause comes from the schema's own condition for this index. Without a condition
      // that fits the index, the server could not be expected to choose it.
      QSqlQuery plan = Sql::executer(
          QStringLiteral("EXPLAIN SELECT Num, RaisonSociale, NomContact, Categorie, Proprietaire "
                         "FROM Societes WHERE ") +
          Schema::conditionIndex(base.connexion(), QStringLiteral("Societes"), nom) +
          QStringLiteral(" ORDER BY Pays, CP, RaisonSociale"));
      QVERIFY(plan.next());
      const QString extra = plan.value(QStringLiteral("Extra")).toString();
      // The plan must use the index by name, and the absence of "filesort" shows that the order
      // comes from the index and not from a sort.
      QCOMPARE(plan.value(QStringLiteral("key")).toString(), nom);
      QVERIFY2(!extra.contains(QLatin1String("filesort")), qPrintable(extra));
      QVERIFY(plan.value(QStringLiteral("rows")).toInt() < 80);  // not the candidates' rows
      // What follows reads the recorded SQLite statements, which do not exist on this engine.
      return;
    }
    // The plans of the queries the tree ran.
    const auto sansTri = [](const QStringList &requetes, const QString &index) {
      // An empty list has to fail: the loop below would otherwise find nothing wrong and the check
      // would pass without testing anything.
      if (requetes.isEmpty()) return QStringLiteral("aucune requête");
      for (const QString &r : requetes) {
        const QString plan = Support::PlanSQLite(r);
        // In a SQLite plan "TEMP B-TREE" means that rows are sorted or grouped in a temporary
        // structure. The plan is returned with its statement so that a failure shows both.
        if (!plan.contains(index) || plan.contains(QStringLiteral("TEMP B-TREE")))
          return r + QStringLiteral(" : ") + plan;
      }
      return QString();
    };
    // "COVERING INDEX" asks for more than the use of the index: all the columns read must be in
    // it, so the table's rows are not fetched.
    const QString r = sansTri(regions.contenant(QStringLiteral("ORDER BY Pays, CP, RaisonSociale")),
                              QStringLiteral("COVERING INDEX IX_Societes_Regions_Societes"));
    QVERIFY2(r.isEmpty(), qPrintable(r));
    const QString c = sansTri(categories.contenant(QStringLiteral("GROUP BY Categorie")),
                              QStringLiteral("INDEX IX_Societes_Categorie_Arbre"));
    QVERIFY2(c.isEmpty(), qPrintable(c));
  }

  void service_data() { Support::moteurs_data(); }
  void service() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // One company for each kind of owner seen by Paul of VENTES: his service, another service,
    // himself, nobody, and nobody on a private category.
    societe(QStringLiteral("Nord"), QStringLiteral("Clients"), QStringLiteral("VENTES/Nord"));
    societe(QStringLiteral("Achats"), QStringLiteral("Clients"), QStringLiteral("ACHATS"));
    societe(QStringLiteral("Paul SA"), QStringLiteral("Clients"), QStringLiteral("Paul"));
    societe(QStringLiteral("Libre"), QStringLiteral("Clients"), QStringLiteral(""));
    societe(QStringLiteral("Privée"), QStringLiteral("Contacts PRIVES"), QStringLiteral(""));
    const qint64 sansProprietaire = societe(QStringLiteral("Ancienne"), QStringLiteral("Clients"));
    // The helper takes the owner as a QString, so an UPDATE sets the NULL. A null owner must be
    // treated like an empty one.
    Support::semer(QStringLiteral("UPDATE Societes SET Proprietaire = NULL WHERE Num = ?"),
                   {sansProprietaire});
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    principale().Utilisateur = QStringLiteral("Paul");
    // Flag 12 at "0" together with a service set is what makes the rule for companies apply; the
    // next line confirms it before the trees are built.
    principale().Droits = droitsSauf({12});
    QVERIFY(!Visibilite::Regle::courante().societesLibres());

    Resultat r = construire(1);
    // Shown are the companies without owner, null or empty, the service's own, and the one that
    // belongs to Paul himself. Achats is left out.
    QCOMPARE(enfants(r, QStringLiteral("Clients")),
             (QStringList{QStringLiteral("Ancienne"), QStringLiteral("Libre"),
                          QStringLiteral("Nord"), QStringLiteral("Paul SA")}));
    // A private contact without owner is no one's of the service: neither shown nor counted.
    QVERIFY(!racines(r).contains(QStringLiteral("Contacts PRIVES")));
    QCOMPARE(r.nbOccurrences, 4);
    // A filter whose terms are joined by "or" stays inside the service.
    r = construire(1, [](Entrees &e) {
      e.filtre = Filtre(QStringLiteral("RaisonSociale = ? or RaisonSociale = ?"),
                        {QStringLiteral("Achats"), QStringLiteral("Nord")});
    });
    // AND binds tighter than OR in SQL, so the filter must be wrapped as a whole; unwrapped, one
    // of its two terms would escape the service rule and Achats would appear.
    QCOMPARE(enfants(r, QStringLiteral("CLIENTS")), QStringList{QStringLiteral("Nord")});
    QCOMPARE(r.nbOccurrences, 1);

    // Without a service, nothing is restricted.
    Parametres::FixerValeur(QStringLiteral("MonService"), QString());
    // The right is still withheld at this point; clearing the service alone is enough to free the
    // companies.
    QVERIFY(Visibilite::Regle::courante().societesLibres());
    r = construire(1);
    // All six companies, the private one included.
    QCOMPARE(r.nbOccurrences, 6);
    QCOMPARE(enfants(r, QStringLiteral("Contacts PRIVES")), QStringList{QStringLiteral("Privée")});
  }

  void filtres_data() { Support::moteurs_data(); }
  void filtres() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    societe(QStringLiteral("Alpha"), QStringLiteral("Clients"));
    const qint64 beta = societe(QStringLiteral("Beta"), QStringLiteral("Prospects"));
    contact(beta, QStringLiteral("Bernard"), QStringLiteral("Luc"), QStringLiteral("Directeur"));
    societe(QStringLiteral("Candidat"), QStringLiteral("CANDIDATS"));

    // A candidate condition left for a campaign is dropped: the whole list.
    Resultat r = construire(1, [&](Entrees &e) {
      e.filtre = Filtre(QStringLiteral(" NumSoc IN (SELECT NumSoc FROM CV)"));
    });
    // The caller learns through this flag that its filter was dropped. The build then acts as if
    // there had been none: toutAfficher is false and the candidate is not counted.
    QVERIFY(r.filtreEfface);
    QVERIFY(!r.toutAfficher);
    QCOMPARE(r.nbOccurrences, 2);

    // A filter keeps its rows; the candidates' companies only go if it leaves them out.
    r = construire(1, [](Entrees &e) {
      e.filtre = Filtre(QStringLiteral("RaisonSociale <> ?"), {QStringLiteral("Alpha")});
    });
    QVERIFY(r.toutAfficher);
    // Captions are in capitals under a filter, although the category is stored as "Prospects". The
    // candidates' company is there because the filter did not exclude it.
    QCOMPARE(racines(r), (QStringList{QStringLiteral("CANDIDATS"), QStringLiteral("PROSPECTS")}));
    QVERIFY(r.categoriesLourdes.isEmpty());
    QVERIFY(!r.listeCategories.has_value());
    // In the contacts mode the filter runs on the companies, the function on the contact.
    r = construire(3, [](Entrees &e) {
      e.filtre = Filtre(QStringLiteral("Categorie = ? AND fonction LIKE ?"),
                        {QStringLiteral("prospects"), QStringLiteral("dir%")});
    });
    // One filter mixes a company column and a contact column: the category is matched without
    // regard to case and `dir%` finds "Directeur".
    QCOMPARE(enfants(r, QStringLiteral("B")),
             QStringList{QStringLiteral("Bernard Luc - Directeur")});

    // A filter naming a missing column: the message in modes 1 to 3, an empty tree in mode 4.
    for (int mode : {1, 2, 3}) {
      r = construire(mode, [](Entrees &e) { e.filtre = Filtre(QStringLiteral("Inconnue = 1")); });
      // In these modes a refused query ends as a message in `echec`, to be shown to the user,
      // rather than as an empty tree.
      QCOMPARE(r.echec, QStringLiteral("Combinaison de recherche trop complexe"));
    }
    r = construire(4, [](Entrees &e) { e.filtre = Filtre(QStringLiteral("Inconnue = 1")); });
    QVERIFY(r.echec.isEmpty());
    QVERIFY(r.noeuds.isEmpty());
    QCOMPARE(r.nbOccurrences, 0);
  }

  void recherche_data() { Support::moteurs_data(); }
  void recherche() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 oneil = societe(QStringLiteral("O'Neil SA"));
    // The searches work by near misses. "O'Neil" becomes "O?Neil", where ? stands for exactly one
    // character: it finds O'Neil and O Neil but not ONeil.
    const qint64 oneil2 = societe(QStringLiteral("O Neil SARL"));
    societe(QStringLiteral("ONeil"));
    const qint64 remise = societe(QStringLiteral("Remise 50%"));
    // Would be found by "50%" if the percent sign acted as a SQL wildcard; it must not be.
    societe(QStringLiteral("Remise 500"));
    const qint64 kabo = societe(QStringLiteral("Ka_bo"));
    const qint64 kazoo = societe(QStringLiteral("Kazoo"), QStringLiteral("Clients"), {}, {}, {},
                                 QString(), QStringLiteral("info@kazoo.fr"));
    // Would be found by "a_b" if the underscore acted as a SQL wildcard. With the typed wildcard
    // "Ka?bo" it is rightly found beside Ka_bo.
    const qint64 kaxbo = societe(QStringLiteral("Kaxbo"));
    const qint64 filiale = societe(QStringLiteral("Filiale"), QStringLiteral("Clients"), {}, {}, {},
                                   QString(), {}, QStringLiteral("Holding Nord"));
    // The parent company's name is matched from its start: "Holding" finds "Holding Nord", but
    // "Groupe" must not find "Le Groupe".
    societe(QStringLiteral("Autre"), QStringLiteral("Clients"), {}, {}, {}, QString(), {},
            QStringLiteral("Le Groupe"));
    const qint64 candidat = societe(QStringLiteral("Candide"), QStringLiteral("CANDIDATS"));
    contact(kazoo, QStringLiteral("Durand"));
    contact(remise, QStringLiteral("Martin"), {}, {}, QStringLiteral("jean@remise.fr"));
    contact(candidat, QStringLiteral("Candide"), QStringLiteral("Jean"), {},
            QStringLiteral("cand@mail.fr"));
    bool appele = false;
    // The telephone lookup is bound only to notice a call: a number typed with blanks must be
    // searched as plain text.
    ChercherContactParTel.Lier([&](const QString &) {
      appele = true;
      return QStringLiteral("Inconnu");
    });

    // One search: the typed text, the pattern it must become, the mode, then the leaves shown and
    // the numbers found. The last two differ for candidates, who are found but not shown in the
    // category mode.
    struct Cas {
      const char *nom, *texte, *motif;
      int mode;
      QStringList trouves;  // leaf texts, in tree order
      QList<qint64> numeros;
    };
    // Apostrophes, dots and blanks each turn into "?", while % and _ stay as typed. A search
    // without result gives the list {-1} rather than an empty one.
    const QList<Cas> cas = {
        {"apostrophe", "O'Neil", "O?Neil", 1, {"O Neil SARL", "O'Neil SA"}, {oneil, oneil2}},
        {"pour cent littéral", "50%", "50%", 1, {"Remise 50%"}, {remise}},
        {"souligné littéral", "a_b", "a_b", 1, {"Ka_bo"}, {kabo}},
        {"joker", "Ka?bo", "Ka?bo", 1, {"Ka_bo", "Kaxbo"}, {kabo, kaxbo}},
        {"maison mère au début", "Holding", "Holding", 1, {"Filiale"}, {filiale}},
        {"maison mère au milieu", "Groupe", "Groupe", 1, {}, {-1}},
        {"nom de contact", "Durand", "Durand", 1, {"Kazoo"}, {kazoo}},
        {"e-mail de société", "info@kazoo.fr", "info@kazoo?fr", 1, {"Kazoo"}, {kazoo}},
        {"e-mail de contact", " jean@remise.fr ", "?jean@remise?fr?", 1, {"Remise 50%"}, {remise}},
        {"e-mail de candidat", "cand@mail.fr", "cand@mail?fr", 1, {}, {candidat}},
        {"contact de candidat", "cand@mail.fr", "cand@mail?fr", 3, {"Candide Jean"}, {candidat}},
        {"candidat par nom", "Candide", "Candide", 1, {}, {candidat}},
        {"rien", "Zorglub", "Zorglub", 1, {}, {-1}},
        {"chiffres séparés", "01 23 45 67 89", "01?23?45?67?89", 1, {}, {-1}},
    };
    for (const Cas &c : cas) {
      const QByteArray quoi = c.nom;
      const Resultat r =
          construire(c.mode, [&](Entrees &e) { e.recherche = QString::fromUtf8(c.texte); });
      QVERIFY2(r.recherche == QString::fromUtf8(c.motif), quoi.constData());
      QVERIFY2(r.toutAfficher, quoi.constData());
      QStringList feuilles;
      for (const Noeud &n : r.noeuds)
        if (n.parent >= 0) feuilles << n.texte;
      QVERIFY2(feuilles == c.trouves,
               (quoi + ": " + feuilles.join(QLatin1Char('|')).toUtf8()).constData());
      // Sorted because the order of the numbers is not under test; the expected lists are written
      // in ascending order.
      QList<qint64> numeros = r.listeNumRecherche;
      std::sort(numeros.begin(), numeros.end());
      QVERIFY2(numeros == c.numeros, quoi.constData());
      // The count follows what is shown: a candidate found in mode 1 gives a number in the list
      // but a count of 0.
      QVERIFY2(r.nbOccurrences == int(c.trouves.size()), quoi.constData());
      QVERIFY2(!r.listeCategories.has_value(), quoi.constData());
    }
    // The bound function refers to a local variable, so it has to be unbound before the test ends.
    ChercherContactParTel.Delier();
    QVERIFY(!appele);
  }

  void rechercheTelephone_data() {
    QTest::addColumn<QString>("reponse");
    QTest::addColumn<qint64>("numero");
    // The answer starts with the company's number. Here the name after it starts with a digit too,
    // and the number read must still be 12.
    QTest::newRow("trouvé") << "12 3M Jean" << qint64(12);
    QTest::newRow("inconnu") << "Inconnu 0123456789" << qint64(0);
    QTest::newRow("trop court") << "" << qint64(0);
  }
  void rechercheTelephone() {
    QFETCH(QString, reponse);
    QFETCH(qint64, numero);
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    QString demande;
    // Keeps the number it was asked for, so the test can check that the digits reach the lookup
    // unchanged.
    ChercherContactParTel.Lier([&](const QString &n) {
      demande = n;
      return reponse;
    });
    const ResultatRecherche r = Rechercher(QStringLiteral("0123456789"));
    ChercherContactParTel.Delier();
    QCOMPARE(demande, QStringLiteral("0123456789"));
    // A telephone search always gives one entry in these rows, and 0 when nobody is found, where a
    // text search without result gives -1.
    QCOMPARE(r.numeros, QList<qint64>{numero});
  }

  // The search box finds a name however its letters were typed: the names are stored folded
  // (TraitementChaines::NormaliserNom: the manual entry, the list import, the vCard import), and
  // the typed text is looked up folded the same way (MotifNom), as well as typed for the names
  // stored before.
  void rechercheNomPlie_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("recherche");
    QTest::addColumn<int>(
        "trouve");  // 1 the folded company, 2 the one stored as typed, 3 the contact's
    for (const Support::Moteur m : {Support::Moteur::SQLite, Support::Moteur::MariaDB}) {
      const QString e =
          m == Support::Moteur::SQLite ? QStringLiteral("sqlite ") : QStringLiteral("mariadb ");
      // Adds a row under the engine's name, so the same six searches run on both engines.
      auto l = [&](const char *nom, const QString &r, int t) {
        QTest::newRow(qPrintable(e + QString::fromUtf8(nom))) << m << r << t;
      };
      l("eszett", QStringLiteral("goethestraße"), 1);
      l("plié", QStringLiteral("goethestrasse"), 1);
      // The star stands for any run of characters: it spans the whole middle word between "Müller"
      // and "Bau".
      l("tréma et joker", QStringLiteral("müller*bau"), 1);
      l("stocké tel que tapé", QStringLiteral("Ørsted"), 2);
      l("nom de contact", QStringLiteral("strauß"), 3);
      l("nom de contact plié", QStringLiteral("lœwe"), 3);
    }
  }
  void rechercheNomPlie() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, recherche);
    QFETCH(int, trouve);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    // Stored folded, as an entry form would store it. The next company is stored raw, to be found
    // by the text as typed.
    const qint64 plie = Sql::inserer(
        QStringLiteral("Societes"),
        {{QStringLiteral("RaisonSociale"),
          TraitementChaines::NormaliserNom(QStringLiteral("Müller Goethestraße Bau"))}});
    const qint64 tape = Sql::inserer(QStringLiteral("Societes"),
                                     {{QStringLiteral("RaisonSociale"), QStringLiteral("Ørsted")}});
    // Its own name matches none of the searches; it can be found through its two contacts alone.
    const qint64 autre = Sql::inserer(QStringLiteral("Societes"),
                                      {{QStringLiteral("RaisonSociale"), QStringLiteral("HOLZ")}});
    Sql::inserer(QStringLiteral("Contacts"),
                 {{QStringLiteral("NumSoc"), autre},
                  {QStringLiteral("Nom"), TraitementChaines::CasseNom(QStringLiteral("Strauß"))}});
    Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), autre},
                                              {QStringLiteral("Nom"), QStringLiteral("LOEWE")}});
    QVERIFY(plie > 0 && tape > 0 && autre > 0);
    const QList<qint64> attendu{trouve == 1 ? plie : trouve == 2 ? tape : autre};
    // The comparison is with a list of one number, so it also fails if the folded search catches
    // one of the other companies.
    QCOMPARE(Rechercher(recherche).numeros, attendu);
  }

  // A search that finds more companies than SQLite binds values still builds.
  void rechercheGrandeListe() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    // Just above 32,766, SQLite's usual default limit on the values bound to one statement.
    constexpr int n = 33000;
    {
      // The block ends the seeding guard, the query and the transaction before the tree is built.
      const Support::SemisDeTest semis;
      QSqlQuery q(Fonctionnel::OuvrirBase());
      Sql::Transaction t;
      q.prepare(QStringLiteral("INSERT INTO Societes (RaisonSociale, Categorie) VALUES (?, ?)"));
      for (int i = 0; i < n; ++i) {
        // Each name contains an "a", so the one-letter search below finds all 33,000.
        q.bindValue(0, QStringLiteral("Societa %1").arg(i));
        q.bindValue(1, QStringLiteral("C%1").arg(i % 40));
        QVERIFY(q.exec());
      }
      QVERIFY(t.valider());
    }
    const Resultat r = construire(1, [](Entrees &e) { e.recherche = QStringLiteral("a"); });
    QCOMPARE(r.listeNumRecherche.size(), n);
    QCOMPARE(r.nbOccurrences, n);
    // 40 roots and one node per company. Each category holds 825, well over the limit for large
    // groups, yet a search shows them all.
    QCOMPARE(r.noeuds.size(), n + 40);
  }

  void vidage() {
    // Long texts: the walk stops after the line that passes 120,000 characters.
    QList<Noeud> noeuds;
    const QString longue(100, QLatin1Char('x'));
    for (int i = 0; i < 2000; ++i) {
      Noeud n;
      n.cle = n.texte = QStringLiteral("R%1").arg(i) + longue;
      n.image = ImageGroupe;
      n.couleur = CouleurGroupe;
      noeuds << n;
    }
    QStringList racinesVues;
    const QString dump = Vidage(noeuds, 1, &racinesVues);
    const QStringList lignes = dump.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The walk reports the roots it wrote, and as there are no children here, there must be
    // exactly one per line.
    QCOMPARE(racinesVues.size(), lignes.size());
    QVERIFY(lignes.size() < 2000);
    QVERIFY(dump.size() > 120000);
    // Without its last line, and the 2 characters of that line's ending, the dump is still within
    // the limit: the walk stopped at the first line that passed it.
    QVERIFY(dump.size() - lignes.last().size() - 2 <= 120000);

    // Children of " N.C." are written in mode 1 only, those of "Contacts PRIVES" never.
    Arbre a;
    // A child can be attached by its parent's key, matched without case (" n.c." finds " N.C."),
    // or by its parent's index as in clesDeNoeuds.
    a.ajouterRacine(QStringLiteral(" N.C."), QStringLiteral(" N.C."), ImageGroupe);
    a.ajouterEnfant(QStringLiteral(" n.c."), QStringLiteral("s1"), QStringLiteral("Un"), 2);
    a.ajouterRacine(QStringLiteral("Contacts PRIVES"), QStringLiteral("Contacts PRIVES"), 6);
    a.ajouterEnfant(QStringLiteral("CONTACTS PRIVES"), QStringLiteral("s2"), QStringLiteral("Deux"),
                    2);
    // Keys are unique over the whole tree, not among brothers: "S1" is already taken by the child
    // "s1" of another root, so the root is refused with -1.
    QCOMPARE(a.ajouterRacine(QStringLiteral("S1"), QStringLiteral("Doublon"), 6), -1);
    QCOMPARE(Vidage(a.noeuds(), 1), QStringLiteral(",1, N.C., N.C.,6,0\r\n N.C.,0,s1,Un,2,0\r\n"
                                                   ",1,Contacts PRIVES,Contacts PRIVES,6,0\r\n"));
    // Without its child's line, the " N.C." root still announces 1 child in its second field.
    QCOMPARE(Vidage(a.noeuds(), 2),
             QStringLiteral(",1, N.C., N.C.,6,0\r\n,1,Contacts PRIVES,Contacts PRIVES,6,0\r\n"));
    // Removing a root takes its children with it: four nodes become two, and "s2" can no longer be
    // found.
    QVERIFY(a.supprimer(QStringLiteral("contacts prives")));
    QCOMPARE(a.nombre(), 2);
    QCOMPARE(a.chercher(QStringLiteral("s2")), -1);
  }

  // Keys compare without regard to case; company keys ("s" and a number) too, where a
  // leading zero or anything after the number makes another key. A tree of many thousand
  // companies keeps every one, and a removal frees its key.
  void clesDeNoeuds_data() {
    QTest::addColumn<QString>("premiere");
    QTest::addColumn<QString>("seconde");
    QTest::addColumn<bool>("memeCle");
    QTest::newRow("casse societe") << "s1234"
                                   << "S1234" << true;
    // "s1234" and "s01234" would collide if the part after "s" were compared as a number alone.
    QTest::newRow("zero en tete") << "s1234"
                                  << "s01234" << false;
    QTest::newRow("contact") << "s12 34"
                             << "S12 34" << true;
    QTest::newRow("societe et contact") << "s12"
                                        << "s12 34" << false;
    QTest::newRow("groupe") << "Clients"
                            << "CLIENTS" << true;
    QTest::newRow("s seul") << "s"
                            << "S" << true;
    // Eighteen digits, far beyond what 32 bits can hold: the key must still be found in either
    // case.
    QTest::newRow("nombre geant") << "s123456789012345678"
                                  << "S123456789012345678" << true;
    QTest::newRow("zero") << "s0"
                          << "S0" << true;
  }
  void clesDeNoeuds() {
    QFETCH(QString, premiere);
    QFETCH(QString, seconde);
    QFETCH(bool, memeCle);
    Arbre a;
    const int r = a.ajouterRacine(QStringLiteral("G"), QStringLiteral("G"), ImageGroupe);
    const int p = a.ajouterEnfant(r, premiere, QStringLiteral("1"), ImageSociete);
    QVERIFY(p > r);
    QCOMPARE(a.chercher(premiere), p);
    QCOMPARE(a.chercher(premiere.toUpper()), p);
    // Adding the second key is the test itself: it gives -1 when the tree takes it for the first
    // one, and a new index otherwise.
    const int s = a.ajouterEnfant(r, seconde, QStringLiteral("2"), ImageSociete);
    QCOMPARE(s == -1, memeCle);
    // Looking up the second key leads to the first node when the keys are the same, and to its own
    // node when they differ.
    QCOMPARE(a.chercher(seconde), memeCle ? p : s);
    // Each addition must take the next index. With the root at 0 and the first key at 1, a
    // distinct second key sits at 2 and the loop starts at 1 + 1 + 1 = 3. The offset of 100,000
    // keeps these keys apart from those in the rows.
    for (int i = 1; i <= 20000; ++i)
      QCOMPARE(a.ajouterEnfant(r, QStringLiteral("s%1").arg(i + 100000), QString(), 2),
               p + (s < 0 ? 0 : 1) + i);
    // "s120000" was the last one added, so its index is the last of the tree.
    QCOMPARE(a.chercher(QStringLiteral("S120000")), a.nombre() - 1);
    QVERIFY(a.supprimer(QStringLiteral("S100001")));
    QCOMPARE(a.chercher(QStringLiteral("s100001")), -1);
    // The key was removed just above; adding it again must be accepted instead of being refused as
    // a duplicate.
    QVERIFY(a.ajouterEnfant(r, QStringLiteral("s100001"), QString(), 2) > 0);
  }

  // A leading plus sign is accepted; an empty text, a trailing letter or an inner blank is not.
  void estNumerique_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("numerique");
    QTest::newRow("12") << "12" << true;
    QTest::newRow("+33") << "+33" << true;
    QTest::newRow("vide") << "" << false;
    QTest::newRow("12a") << "12a" << false;
    QTest::newRow("1 2") << "1 2" << false;
  }
  void estNumerique() {
    QFETCH(QString, texte);
    QFETCH(bool, numerique);
    QCOMPARE(EstNumerique(texte), numerique);
  }
};

// Supplies main(), which creates the application object and runs the slots. The moc file is
// included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TstArbreSocietes)
#include "tst_arbresocietes.moc"
