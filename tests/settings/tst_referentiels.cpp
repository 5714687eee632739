// The referential editor on both engines: its tree (the hidden family, the family list, number
// terms), the save and its checks, the deletions, the ticks, and the one-word rebuild of the
// word index; then the window itself driven on a seeded base.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

#include "bancparametres.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/sql.h"
#include "settings/formparametres.h"
#include "settings/formreferentiels.h"
#include "settings/reglesreferentiels.h"
#include "support/data/photo.h"
#include "ui/controles.h"

using namespace ReglesReferentiels;

namespace {

// Inserts the row straight through Sql, so none of the checks or the upper-casing of Enregistrer
// apply and the row is stored just as given. A QVERIFY that fails here leaves only this helper:
// the test is marked failed, but the caller goes on.
void terme(const QString &activite, const QString &famille, const QString &t, bool actif,
           const QString &synonymes = QString(),
           const QString &champ = QStringLiteral("Compétences")) {
  QVERIFY(Sql::inserer(QStringLiteral("Referentiel"), {{QStringLiteral("Famille"), famille},
                                                       {QStringLiteral("Terme"), t},
                                                       {QStringLiteral("Activite"), activite},
                                                       {QStringLiteral("Actif"), actif},
                                                       {QStringLiteral("synonymes"), synonymes},
                                                       {QStringLiteral("Champ"), champ}}) >= 0);
}

// Seven rows whose details the tests count on: a family with one active and one inactive term, two
// families that differ only in case, a family name that ends another one, a number as a term, and
// the same family and term under both activities. Adding a row changes the totals expected below.
void semer() {
  terme(QStringLiteral("INFORMATIQUE"), QStringLiteral("Compétences techniques"),
        QStringLiteral("Java"), true, QStringLiteral("Java,J2EE,JEE"));
  terme(QStringLiteral("INFORMATIQUE"), QStringLiteral("Compétences techniques"),
        QStringLiteral("Oracle"), false, QStringLiteral("Oracle"));
  terme(QStringLiteral("INFORMATIQUE"), QStringLiteral("Niveau langue"), QStringLiteral("Courant"),
        false);
  terme(QStringLiteral("INFORMATIQUE"), QStringLiteral("Secteur"), QStringLiteral("Banque"), true);
  terme(QStringLiteral("INFORMATIQUE"), QStringLiteral("secteur"), QStringLiteral("Assurance"),
        true);
  terme(QStringLiteral("LOGISTIQUE"), QStringLiteral("langue"), QStringLiteral("3"), false);
  terme(QStringLiteral("LOGISTIQUE"), QStringLiteral("Niveau langue"), QStringLiteral("Courant"),
        true);
}

// The pointer leads into the tree passed in, so it holds only as long as that Arbre lives
// unchanged. Null when no node has the key.
const Noeud *noeud(const Arbre &a, const QString &cle) {
  for (const Noeud &n : a.noeuds)
    if (n.cle == cle) return &n;
  return nullptr;
}

// Gives back the number of the new CV, which the index tests look for in the Lexique rows.
qint64 cv(const QString &contenu) {
  return Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("ContenuCV"), contenu}});
}

// One string per row of the index, not per CV: a row holds several CV numbers separated by spaces,
// so size() counts rows.
QStringList lexique(const QString &mot) {
  QStringList l;
  for (const QVariantMap &r :
       Sql::lignes(QStringLiteral("SELECT NumCV FROM Lexique WHERE Mot = ? ORDER BY NumCV"), {mot}))
    l << r.value(QStringLiteral("NumCV")).toString();
  return l;
}

// Aims at the centre of the caption area, which need not be the centre of the whole control.
void cliquer(BoutonZel *b) {
  QVERIFY(b);
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

// Follows the path down from the top level, one column 0 text per step. The comparison is
// case-sensitive, which lets the tests tell "Secteur" from "secteur". Null as soon as one step is
// not found, and for an empty path.
QTreeWidgetItem *item(QTreeWidget *t, const QStringList &chemin) {
  QTreeWidgetItem *n = nullptr;
  for (const QString &texte : chemin) {
    QTreeWidgetItem *trouve = nullptr;
    const int nb = n ? n->childCount() : t->topLevelItemCount();
    for (int i = 0; i < nb && !trouve; ++i) {
      QTreeWidgetItem *c = n ? n->child(i) : t->topLevelItem(i);
      if (c->text(0) == texte) trouve = c;
    }
    if (!trouve) return nullptr;
    n = trouve;
  }
  return n;
}

// The scroll comes first because visualItemRect() is in viewport coordinates: a row out of sight
// would put the click outside the visible area. The event goes to the viewport, which is the
// widget that receives the mouse in an item view.
void cliquerNoeud(QTreeWidget *t, QTreeWidgetItem *n) {
  QVERIFY(n);
  t->scrollToItem(n);
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
}

}  // namespace

// Each test builds its own bench as a local variable, so rows written on one engine or by one test
// are not counted by the next. The bench is already destroyed when cleanup() runs.
class TstReferentiels : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each data row, even when a failed check has left the test early; the windows and
  // the shared state of principale() are therefore put back here and not at the end of the tests.
  void cleanup() {
    Ecrans::DechargerTout();
    principale().reinitialiser();
  }

  // The tree: "Secteur" hidden (not "secteur"), a family offered once even when its name
  // ends another one, a number term shown "Valeur 3", ticks from the active terms.
  void arbre_data() { Support::moteurs_data(); }
  void arbre() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    semer();
    const Arbre a = Charger();
    QVERIFY(a.ok);
    QCOMPARE(a.activites,
             (QStringList{QStringLiteral("INFORMATIQUE"), QStringLiteral("LOGISTIQUE")}));
    // "langue;" is found at the end of "Niveau langue;": not offered again.
    QCOMPARE(a.familles, (QStringList{QStringLiteral("Compétences techniques"),
                                      QStringLiteral("Niveau langue"), QStringLiteral("secteur")}));
    // "Banque" is the only term of the hidden "Secteur", so its absence shows that the terms go
    // along with their family.
    for (const Noeud &n : a.noeuds) QVERIFY(n.texte != QLatin1String("Banque"));
    // The family comes first and the activity second, the reverse of terme() and Activer().
    const QString info =
        CleFamille(QStringLiteral("Compétences techniques"), QStringLiteral("INFORMATIQUE"));
    // One active term is enough to tick a family: Java is active, Oracle is not.
    QVERIFY(noeud(a, info) && noeud(a, info)->coche);
    QVERIFY(noeud(a, CleTerme(info, QStringLiteral("Java")))->coche);
    QVERIFY(!noeud(a, CleTerme(info, QStringLiteral("Oracle")))->coche);
    const QString langue = CleFamille(QStringLiteral("langue"), QStringLiteral("LOGISTIQUE"));
    QVERIFY(noeud(a, langue));  // its node is there all the same
    // The key is made with the text shown, "Valeur 3", not with the stored "3"; TermeDuTexte turns
    // the text back into the stored term.
    const Noeud *valeur = noeud(a, CleTerme(langue, QStringLiteral("Valeur 3")));
    QVERIFY(valeur);
    QCOMPARE(valeur->texte, QStringLiteral("Valeur 3"));
    QCOMPARE(TermeDuTexte(valeur->texte), QStringLiteral("3"));
    // Ticked through "Courant" alone, since the other term of this activity, "3", is inactive.
    QVERIFY(noeud(a, QStringLiteral("LOGISTIQUE"))->coche);
    // The tick is worked out per activity: "Niveau langue" has an active term under LOGISTIQUE,
    // but its only one under INFORMATIQUE is inactive.
    QVERIFY(!noeud(a, CleFamille(QStringLiteral("Niveau langue"), QStringLiteral("INFORMATIQUE")))
                 ->coche);
  }

  // The save: its checks in order, a new row (activity in upper case, active), an existing one
  // updated (synonyms and section only), quotes saved as typed.
  void enregistrer_data() { Support::moteurs_data(); }
  void enregistrer() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    semer();
    Fiche f;
    f.activite = QStringLiteral("Informatique");  // the stored activity, in another case
    // With nothing but an activity there is nothing to save, and the answer is to close, without
    // any notice shown.
    QCOMPARE(Enregistrer(f).valeur, Issue::Fermer);
    QCOMPARE(r.nombre(), 0);
    f.famille = QStringLiteral("Compétences techniques");
    // The entity is checked before the search section: both are missing here, and only the entity
    // is named.
    Systeme::AvisValeur<Issue> incomplete = Enregistrer(f);
    QCOMPARE(incomplete.valeur, Issue::Incomplete);
    QCOMPARE(incomplete.avis.message, QStringLiteral("Veuillez renseigner la zone 'Entité'"));
    f.entite = QStringLiteral("Oracle");
    // The empty row in the middle must be skipped, giving "Oracle,PL/SQL" and not two commas in a
    // row.
    f.synonymes = QStringList{QStringLiteral("Oracle"), QString(), QStringLiteral("PL/SQL")};
    incomplete = Enregistrer(f);
    QCOMPARE(incomplete.valeur, Issue::Incomplete);
    QCOMPARE(incomplete.avis.message,
             QStringLiteral("Veuillez indiquer la zone de recherche du CV"));
    // The notices came back in the returned value; showing them is left to the caller, so the
    // recorder has seen none.
    QCOMPARE(r.nombre(), 0);
    f.zone = QStringLiteral("Expériences");
    QCOMPARE(Enregistrer(f).valeur, Issue::Enregistree);
    // Still one row: "Informatique" was matched with the stored "INFORMATIQUE", and the save
    // updated that row instead of adding a second one.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Referentiel WHERE Terme = ?"),
                         {QStringLiteral("Oracle")})
                 .toInt(),
             1);
    const QVariantMap oracle = Sql::ligne(
        QStringLiteral("SELECT * FROM Referentiel WHERE Terme = ?"), {QStringLiteral("Oracle")});
    QCOMPARE(oracle.value(QStringLiteral("synonymes")).toString(), QStringLiteral("Oracle,PL/SQL"));
    QCOMPARE(oracle.value(QStringLiteral("Champ")).toString(), QStringLiteral("Expériences"));
    QVERIFY(!oracle.value(QStringLiteral("Actif")).toBool());  // left as it was

    // A term with more synonyms than the window's rows: those it does not show are kept.
    QStringList douze;
    for (int i = 1; i <= 12; ++i) douze << QStringLiteral("S%1").arg(i);
    QVERIFY(Sql::modifier(QStringLiteral("Referentiel"),
                          {{QStringLiteral("synonymes"), douze.join(QLatin1Char(','))}},
                          Filtre(QStringLiteral("Terme = ?"), {QStringLiteral("Oracle")})) == 1);
    QStringList lus;
    // Only the first NbSynonymes are read. The null pointer stands for the output this test does
    // not want.
    QVERIFY(LireTerme(f.famille, f.entite, nullptr, &lus));
    QCOMPARE(lus, douze.mid(0, NbSynonymes));
    // Only the second synonym changes. The save has to join the rows it is given with the stored
    // ones past NbSynonymes; writing the list as it stands would lose the end, up to S12.
    lus[1] = QStringLiteral("Deux");
    f.synonymes = lus;
    QCOMPARE(Enregistrer(f).valeur, Issue::Enregistree);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT synonymes FROM Referentiel WHERE Terme = ?"),
                         {QStringLiteral("Oracle")})
                 .toString(),
             QStringLiteral("S1,Deux,S3,S4,S5,S6,S7,S8,S9,S10,S11,S12"));

    // An activity, a family and a term that are all new, with an accent, an apostrophe and double
    // quotes: only the activity changes case, and the quotes must come through the SQL unharmed.
    Fiche n;
    n.activite = QStringLiteral("bâtiment");
    n.famille = QStringLiteral("Métiers \"gros œuvre\"");
    n.zone = QStringLiteral("Fonction");
    n.entite = QStringLiteral("Maçon d'art");
    n.synonymes = QStringList{QStringLiteral("Maçon d'art"), QStringLiteral("Tailleur \"pierre\"")};
    QCOMPARE(Enregistrer(n).valeur, Issue::Enregistree);
    const QVariantMap macon =
        Sql::ligne(QStringLiteral("SELECT * FROM Referentiel WHERE Terme = ?"),
                   {QStringLiteral("Maçon d'art")});
    QCOMPARE(macon.value(QStringLiteral("Activite")).toString(), QStringLiteral("BÂTIMENT"));
    QCOMPARE(macon.value(QStringLiteral("Famille")).toString(),
             QStringLiteral("Métiers \"gros œuvre\""));
    QCOMPARE(macon.value(QStringLiteral("synonymes")).toString(),
             QStringLiteral("Maçon d'art,Tailleur \"pierre\""));
    // A new row starts active, whereas the update of Oracle above left its inactive state alone.
    QVERIFY(macon.value(QStringLiteral("Actif")).toBool());
  }

  // Deleting a term or a whole family of one activity, and ticking terms.
  void supprimer_activer_data() { Support::moteurs_data(); }
  void supprimer_activer() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    semer();
    // The term is passed as stored, "3", not as the tree shows it.
    QVERIFY(
        Activer(QStringLiteral("LOGISTIQUE"), QStringLiteral("langue"), QStringLiteral("3"), true));
    QVERIFY(Sql::valeur(QStringLiteral("SELECT Actif FROM Referentiel WHERE Terme = ?"),
                        {QStringLiteral("3")})
                .toBool());
    // The deletions return the number of rows removed. Here the order is family, term, activity,
    // unlike Activer().
    QCOMPARE(SupprimerTerme(QStringLiteral("Compétences techniques"), QStringLiteral("Java"),
                            QStringLiteral("INFORMATIQUE")),
             1);
    // Only the LOGISTIQUE row goes; the family of the same name under INFORMATIQUE keeps its row,
    // the one counted next.
    QCOMPARE(SupprimerFamille(QStringLiteral("Niveau langue"), QStringLiteral("LOGISTIQUE")), 1);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Referentiel WHERE Famille = ?"),
                         {QStringLiteral("Niveau langue")})
                 .toInt(),
             1);
    // Seven seeded rows less the two deleted; Activer changed a row without adding one.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Referentiel")).toInt(), 5);
  }

  // One word of the index built again: the typed form with a slash, a word found only inside
  // longer words, numbers spread over rows of 250 characters, an indexed word deleted (or
  // kept), then rebuilt.
  void reindexMot_data() { Support::moteurs_data(); }
  void reindexMot() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    // The numbers of the first and third CVs are kept because both must be in the index row. The
    // second holds the word only inside "tcp/ipv6", so its number must not appear there.
    const qint64 a = cv(QStringLiteral("Réseaux TCP/IP et routage"));
    cv(QStringLiteral("Protocole tcp/ipv6 seulement"));
    const qint64 c = cv(QStringLiteral("Admin tcp/ip, Linux"));
    QCOMPARE(FormeIndex(QStringLiteral("tcp/ip")), QStringLiteral("TCPIP"));
    int lignes = 0;
    QCOMPARE(ReconstruireMot(QString(), {}, &lignes).valeur, IssueMot::Vide);
    // No question function is needed while the word is not indexed yet: it is called only when
    // there are rows to delete.
    QCOMPARE(ReconstruireMot(QStringLiteral("tcp/ip"), {}, &lignes).valeur, IssueMot::Construit);
    QCOMPARE(lignes, 1);
    QCOMPARE(lexique(QStringLiteral("TCPIP")),
             QStringList{QString::number(a) + QLatin1Char(' ') + QString::number(c)});
    // Indexed: asked, kept, then deleted, then rebuilt.
    QCOMPARE(ReconstruireMot(QStringLiteral("tcp/ip"), [] { return false; }).valeur,
             IssueMot::Conserve);
    QCOMPARE(lexique(QStringLiteral("TCPIP")).size(), 1);
    // A yes deletes the rows and stops there. Building the word again takes another call, which
    // finds nothing indexed and so asks nothing.
    QCOMPARE(ReconstruireMot(QStringLiteral("tcp/ip"), [] { return true; }).valeur,
             IssueMot::Efface);
    QVERIFY(lexique(QStringLiteral("TCPIP")).isEmpty());
    QCOMPARE(ReconstruireMot(QStringLiteral("tcp/ip"), {}).valeur, IssueMot::Construit);
    // Only inside longer words: nothing written, nothing said.
    r.vider();
    // "rout" is found only inside "routage". That differs from "cobol" below, which no CV contains
    // at all and which brings a message.
    QCOMPARE(ReconstruireMot(QStringLiteral("rout"), {}).valeur, IssueMot::SansMotEntier);
    QCOMPARE(r.nombre(), 0);
    const Systeme::AvisValeur<IssueMot> cobol = ReconstruireMot(QStringLiteral("cobol"), {});
    QCOMPARE(cobol.valeur, IssueMot::AucunCV);
    QCOMPARE(cobol.avis.message, QStringLiteral("Aucun CV ne contient ce mot (cobol)"));
    QCOMPARE(r.nombre(), 0);
    // A "%" typed is no wildcard.
    QCOMPARE(ReconstruireMot(QStringLiteral("t%p"), {}).valeur, IssueMot::AucunCV);
    // Enough CVs: rows cut past 250 characters.
    QList<qint64> nums;
    {
      // The 120 inserts share one transaction, validated and closed by the end of the block,
      // before the rebuild reads the CVs.
      Sql::Transaction t;
      for (int i = 0; i < 120; ++i) nums << cv(QStringLiteral("Expert Kubernetes n%1").arg(i));
      QVERIFY(t.valider());
    }
    QCOMPARE(ReconstruireMot(QStringLiteral("kubernetes"), {}, &lignes).valeur,
             IssueMot::Construit);
    // Even the shortest case, numbers 1 to 120, takes 252 digits and 119 spaces, 371 characters,
    // so one row of 250 cannot hold them.
    QVERIFY(lignes >= 2);
    const QStringList rangs = lexique(QStringLiteral("KUBERNETES"));
    QStringList tous;
    for (const QString &rang : rangs) {
      // A space left at either end of a row would give an empty entry in the split and upset the
      // count of 120.
      QVERIFY(!rang.startsWith(QLatin1Char(' ')) && !rang.endsWith(QLatin1Char(' ')));
      tous += rang.split(QLatin1Char(' '));
    }
    QCOMPARE(tous.size(), 120);
    QStringList attendus;
    for (qint64 n : nums) attendus << QString::number(n);
    // Both lists are sorted as text, so only the content counts: a number cut between two rows,
    // lost or written twice would show.
    std::sort(tous.begin(), tous.end());
    std::sort(attendus.begin(), attendus.end());
    QCOMPARE(tous, attendus);

    // The index is the whole base's: without right 11 (a user who may not see every CV),
    // neither whether a CV holds the word nor whether it is indexed is told, and nothing is
    // written.
    BancParametres::droit11(false);
    // The question function would agree to the deletion, so the unchanged rows checked below show
    // that the right is tested before anything is done.
    const Systeme::AvisValeur<IssueMot> refus = ReconstruireMot(
        QStringLiteral("kubernetes"), [] { return true; }, &lignes);
    QCOMPARE(refus.valeur, IssueMot::Refusee);
    QCOMPARE(refus.avis.message, Fonctionnel::TexteSansDroits());
    // "cobol" is in no CV, yet the answer is the same as for an indexed word, so it gives nothing
    // away.
    QCOMPARE(ReconstruireMot(QStringLiteral("cobol"), {}).valeur, IssueMot::Refusee);
    QCOMPARE(lexique(QStringLiteral("KUBERNETES")), rangs);
    principale().Droits.clear();
  }

  // The window on a seeded base: click a term, type an entity, "Valider": the row reaches the
  // base and a green node the tree; the hidden family is not shown; a tick writes the row.
  void fenetre_data() { Support::moteurs_data(); }
  void fenetre() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    Parametrage::EnregistrerEcrans({});
    semer();
    auto *f = qobject_cast<FormReferentiels *>(Ecrans::Devant(QStringLiteral("FormReferentiels")));
    QVERIFY(f);
    QVERIFY(f->width() <= 1366 && f->height() <= 768);
    // The simulated clicks and keys need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QTreeWidget *t = f->Listcol;
    QCOMPARE(t->topLevelItemCount(), 2);
    QVERIFY(!item(t, {QStringLiteral("INFORMATIQUE"), QStringLiteral("Secteur")}));
    QVERIFY(item(t, {QStringLiteral("INFORMATIQUE"), QStringLiteral("secteur")}));
    t->expandAll();

    QTreeWidgetItem *java =
        item(t, {QStringLiteral("INFORMATIQUE"), QStringLiteral("Compétences techniques"),
                 QStringLiteral("Java")});
    cliquerNoeud(t, java);
    QCOMPARE(f->CTD->text(), QStringLiteral("Java"));
    QCOMPARE(f->CFD->currentText(), QStringLiteral("Compétences techniques"));
    QCOMPARE(f->Activite->currentText(), QStringLiteral("INFORMATIQUE"));
    QCOMPARE(f->Zone->currentText(), QStringLiteral("Compétences"));
    QVERIFY(!f->Zone->isEnabled());
    // The rows count from 0: "Java,J2EE,JEE" fills rows 0 to 2. The label of a filled row is green
    // and that of row 3, empty, is white.
    QCOMPARE(f->Slct[2]->text(), QStringLiteral("JEE"));
    QVERIFY(f->Label1[2]->styleSheet().contains(QLatin1String("192,255,192")));
    QVERIFY(f->Label1[3]->styleSheet().contains(QLatin1String("white")));

    // A new entity typed over the term: the synonyms go, the entity is row 1.
    f->CTD->setFocus();
    // With the whole text selected, the first key replaces "Java" instead of adding to it.
    f->CTD->selectAll();
    QTest::keyClicks(f->CTD, QStringLiteral("Kotlin"));
    QCOMPARE(f->Slct[0]->text(), QStringLiteral("Kotlin"));
    QVERIFY(f->Slct[2]->text().isEmpty());
    f->Slct[1]->setFocus();
    QTest::keyClicks(f->Slct[1], QStringLiteral("KTS"));
    QVERIFY(f->Label1[1]->styleSheet().contains(QLatin1String("192,255,192")));
    Support::photo(f, QStringLiteral("referentiels") + Support::suffixe());
    cliquer(f->ActionAjouter);
    // Family, activity and section were never typed: they are still those of the Java term clicked
    // before.
    const QVariantMap kotlin = Sql::ligne(
        QStringLiteral("SELECT * FROM Referentiel WHERE Terme = ?"), {QStringLiteral("Kotlin")});
    QCOMPARE(kotlin.value(QStringLiteral("Famille")).toString(),
             QStringLiteral("Compétences techniques"));
    QCOMPARE(kotlin.value(QStringLiteral("Activite")).toString(), QStringLiteral("INFORMATIQUE"));
    QCOMPARE(kotlin.value(QStringLiteral("synonymes")).toString(), QStringLiteral("Kotlin,KTS"));
    QCOMPARE(kotlin.value(QStringLiteral("Champ")).toString(), QStringLiteral("Compétences"));
    QTreeWidgetItem *nouveau =
        item(t, {QStringLiteral("INFORMATIQUE"), QStringLiteral("Compétences techniques"),
                 QStringLiteral("Kotlin")});
    QVERIFY(nouveau);
    QCOMPARE(nouveau->foreground(0).color(), QColor(0, 128, 0));
    QCOMPARE(nouveau->checkState(0), Qt::Checked);

    // Unticking a family writes each term under it.
    QTreeWidgetItem *famille =
        item(t, {QStringLiteral("INFORMATIQUE"), QStringLiteral("Compétences techniques")});
    // Setting the state from code emits the same itemChanged signal as a click, so the window
    // writes the terms to the base.
    famille->setCheckState(0, Qt::Unchecked);
    QCOMPARE(Sql::valeur(
                 QStringLiteral("SELECT COUNT(*) FROM Referentiel WHERE Famille = ? AND Actif = ?"),
                 {QStringLiteral("Compétences techniques"), true})
                 .toInt(),
             0);
    // This item was found before the family was unticked, so reading it relies on the tree keeping
    // its items when a tick changes.
    QCOMPARE(nouveau->checkState(0), Qt::Unchecked);

    // Deleting the term shown.
    cliquerNoeud(t, item(t, {QStringLiteral("INFORMATIQUE"),
                             QStringLiteral("Compétences techniques"), QStringLiteral("Oracle")}));
    // The answer is set before the click because the confirmation is asked while the click is
    // being handled; 1 accepts the deletion.
    r.repondre({1});
    cliquer(f->ActionSupprimer);
    QCOMPARE(r.dernier(), QStringLiteral("Confirmez-vous la suppression de cette entité ?"));
    QVERIFY(!Sql::existe(QStringLiteral("SELECT * FROM Referentiel WHERE Terme = ?"),
                         {QStringLiteral("Oracle")}));
    QVERIFY(!item(t, {QStringLiteral("INFORMATIQUE"), QStringLiteral("Compétences techniques"),
                      QStringLiteral("Oracle")}));

    // The word rebuild from the blank label.
    cv(QStringLiteral("Développeur Kotlin confirmé"));
    // saisieMot() returns a reference to the function that asks for the word. The test puts its
    // own in place so that no input box waits for a user, then restores the first one, since it is
    // static and would outlive this window.
    const FormReferentiels::Saisie avant = FormReferentiels::saisieMot();
    FormReferentiels::saisieMot() = [](const QString &) { return QStringLiteral("kotlin"); };
    QTest::mouseDClick(f->Label2, Qt::LeftButton);
    QCOMPARE(lexique(QStringLiteral("KOTLIN")).size(), 1);
    FormReferentiels::saisieMot() = avant;
  }
};

// Creates the QApplication the widgets need. The .moc file is included after it because the
// Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TstReferentiels)
#include "tst_referentiels.moc"
