// Tree state files written from a real tree widget into the temporary folder and read back.
#include <QTreeWidget>
#include <QtTest>

#include "common/arbres.h"
#include "common/plateforme.h"
#include "support/environnement.h"

using namespace Fonctionnel;

namespace {

// Gives the file's raw bytes, with no text mode, so the "\r\n" line ends are compared as they lie
// on disk. A file that cannot be opened gives "<absent>", which keeps it apart from one that
// exists but is empty.
QByteArray octets(const QString &chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// The QFile closes when the helper ends, so the bytes are on disk before the caller reads the tree
// back. On a failed open QVERIFY leaves this helper only; the calling test still runs its next
// lines.
void ecrire(const QString &chemin, const QByteArray &contenu) {
  QFile f(chemin);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(contenu);
}

// With a null parent the item goes to the top level of arbre; otherwise it hangs under parent and
// arbre is not used. Either way the tree owns it, so callers keep no pointer to delete. Key and
// image sit in data roles of column 0, beside the visible text.
QTreeWidgetItem *noeud(QTreeWidget *arbre, QTreeWidgetItem *parent, const QString &cle,
                       const QString &texte, int image) {
  auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(arbre);
  item->setText(0, texte);
  item->setData(0, RoleCleNoeud, cle);
  item->setData(0, RoleImageNoeud, image);
  return item;
}

// The tree of the worked example: A "Clients" (image 1, black, bold) holding B "Alpha"
// (image 2, red, not bold).
void arbreExemple(QTreeWidget &arbre) {
  QTreeWidgetItem *a = noeud(&arbre, nullptr, QStringLiteral("A"), QStringLiteral("Clients"), 1);
  a->setForeground(0, QColor(Qt::black));
  // font() hands back a copy, so the bold flag takes effect only once the copy is set on the item
  // again.
  QFont gras = a->font(0);
  gras.setBold(true);
  a->setFont(0, gras);
  QTreeWidgetItem *b = noeud(&arbre, a, QStringLiteral("B"), QStringLiteral("Alpha"), 2);
  b->setForeground(0, QColor(255, 0, 0));
}

// Lists the keys depth first, a parent before its children, so the example tree gives A then B.
// The iterator's constructor wants a non-const tree, hence the cast; nothing is changed here.
QStringList cles(const QTreeWidget &arbre) {
  QStringList r;
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&arbre)); *it; ++it)
    r << (*it)->data(0, RoleCleNoeud).toString();
  return r;
}

}  // namespace

// The file format is checked from both ends: exact bytes after SauverArbre, and tree or parsed
// nodes after RestaurerArbre or LireTexteArbre. Tests that touch the disk build an Environnement
// first and take their paths from its dossierTemp(); the parsing tests work on strings alone.
class TstArbres : public QObject {
  Q_OBJECT
 private slots:
  void sauverEtRestaurer() {
    Support::Environnement env;
    QTreeWidget arbre;
    arbreExemple(arbre);
    QVERIFY(SauverArbre(&arbre, QStringLiteral("listeao.txt"), QStringLiteral("RechercheAO:")));
    // A row reads parent key, 1 when the node has children, key, text, image, colour, bold. So
    // "A,0,B,Alpha,2,255,0" is B under A, childless, image 2, red, not bold. An empty line closes
    // the file.
    QCOMPARE(octets(env.dossierTemp() + QStringLiteral("/listeao.txt")),
             QByteArray("RechercheAO:\r\n,1,A,Clients,1,0,1\r\nA,0,B,Alpha,2,255,0\r\n\r\n"));
    QTreeWidget relu;
    noeud(&relu, nullptr, QStringLiteral("Z"), QStringLiteral("ancien"), 0);  // emptied first
    const QHash<QString, QString> extras = RestaurerArbre(&relu, QStringLiteral("listeao.txt"));
    // The "?" fallback tells a search that was saved empty from one that is not in the result at
    // all: a missing entry would give "?" and fail.
    QCOMPARE(extras.value(QStringLiteral("RechercheAO"), QStringLiteral("?")), QString());
    QCOMPARE(cles(relu), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    QTreeWidgetItem *a = relu.topLevelItem(0);
    QCOMPARE(a->text(0), QStringLiteral("Clients"));
    QCOMPARE(a->data(0, RoleImageNoeud).toInt(), 1);
    QVERIFY(a->font(0).bold());
    QCOMPARE(a->foreground(0).color(), QColor(Qt::black));
    QVERIFY(a->isExpanded());  // listeao.txt: keys not beginning with "s" are opened
    QTreeWidgetItem *b = a->child(0);
    QCOMPARE(b->text(0), QStringLiteral("Alpha"));
    QCOMPARE(b->foreground(0).color(), QColor(255, 0, 0));
    QVERIFY(!b->font(0).bold());
    QCOMPARE(NoeudsDeLArbre(&relu), NoeudsDeLArbre(&arbre));
  }

  void arbreVideSansTexte() {
    Support::Environnement env;
    QTreeWidget arbre;
    // With no search text the search line is left out altogether, so an empty tree leaves nothing
    // but the closing empty line.
    QVERIFY(SauverArbre(&arbre, QStringLiteral("ListeSoc.txt"), QString()));
    QCOMPARE(octets(env.dossierTemp() + QStringLiteral("/ListeSoc.txt")), QByteArray("\r\n"));
  }

  void couleurSystemeEtAccents() {
    Support::Environnement env;
    QTreeWidget arbre;
    // No foreground is set on this node. It is written as colour 0 and comes back with an explicit
    // black, so "no colour" and black are the same thing once saved.
    noeud(&arbre, nullptr, QStringLiteral("s1"), QStringLiteral("Société Générale"), 0);
    QVERIFY(
        SauverArbre(&arbre, QStringLiteral("ListeSoc.txt"), QStringLiteral("Recherche:Générale")));
    QCOMPARE(octets(env.dossierTemp() + QStringLiteral("/ListeSoc.txt")),
             QStringLiteral("Recherche:Générale\r\n,0,s1,Société Générale,0,0,0\r\n\r\n").toUtf8());
    QTreeWidget relu;
    const auto extras = RestaurerArbre(&relu, QStringLiteral("ListeSoc.txt"));
    QCOMPARE(extras.value(QStringLiteral("Recherche")), QStringLiteral("Générale"));
    QCOMPARE(relu.topLevelItem(0)->text(0), QStringLiteral("Société Générale"));
    QCOMPARE(relu.topLevelItem(0)->foreground(0).color(), QColor(Qt::black));
    QVERIFY(!relu.topLevelItem(0)->isExpanded());  // not listeao.txt
  }

  // A text holding "," or "%" comes back whole; lines written unescaped still read.
  void virgulesDansLesTextes() {
    Support::Environnement env;
    QTreeWidget arbre;
    QTreeWidgetItem *g =
        noeud(&arbre, nullptr, QStringLiteral("Paris, Lyon"), QStringLiteral("Paris, Lyon"), 1);
    noeud(&arbre, g, QStringLiteral("s7"), QStringLiteral("Chef de projet, H/F 100%"), 2);
    QVERIFY(SauverArbre(&arbre, QStringLiteral("listeao.txt"), QString()));
    // The escape covers keys as well as texts: the child's first field must decode to the very key
    // of its parent, or the link between the two is lost. "%" itself becomes "%25", so a text that
    // already holds "%2C" can be told from an escaped comma.
    QCOMPARE(octets(env.dossierTemp() + QStringLiteral("/listeao.txt")),
             QByteArray(",1,Paris%2C Lyon,Paris%2C Lyon,1,0,0\r\n"
                        "Paris%2C Lyon,0,s7,Chef de projet%2C H/F 100%25,2,0,0\r\n\r\n"));
    QTreeWidget relu;
    RestaurerArbre(&relu, QStringLiteral("listeao.txt"));
    QCOMPARE(NoeudsDeLArbre(&relu), NoeudsDeLArbre(&arbre));
    QCOMPARE(relu.topLevelItem(0)->child(0)->text(0), QStringLiteral("Chef de projet, H/F 100%"));

    // In "20% " the percent sign is followed by a blank, not by two hexadecimal digits, so it
    // stays as it is, trailing blank included.
    ecrire(env.dossierTemp() + QStringLiteral("/listeao.txt"),
           ",0,A,Remise 20% ,1,0,0\r\n,0,B,C:\\PJ\\x,1,0,0\r\n");
    RestaurerArbre(&relu, QStringLiteral("listeao.txt"));
    QCOMPARE(relu.topLevelItem(0)->text(0), QStringLiteral("Remise 20% "));
    QCOMPARE(relu.topLevelItem(1)->text(0), QStringLiteral("C:\\PJ\\x"));
  }

  void lignesAbimees_data() {
    QTest::addColumn<QString>("contenu");
    QTest::addColumn<QStringList>("cles");
    QTest::addColumn<QStringList>("textes");
    // The unescaped comma shifts the fields: the text stops at "Dupont" and " Durand" lands in the
    // image's place. The row is kept all the same.
    QTest::newRow("virgule dans le texte") << QStringLiteral(",0,A,Dupont, Durand,3,255,1\r\n\r\n")
                                           << QStringList{"A"} << QStringList{"Dupont"};
    // B names a parent that was not read, so it is dropped, and C goes with it because its own
    // parent B is missing. D, under the known A, stays.
    QTest::newRow("parent inconnu") << QStringLiteral(
                                           ",1,A,a,0,0,0\r\nX,1,B,b,0,0,0\r\n"
                                           "B,0,C,c,0,0,0\r\nA,0,D,d,0,0,0\r\n\r\n")
                                    << QStringList{"A", "D"} << QStringList{"a", "d"};
    // The first row to use a key wins; the second one is left out, text and all.
    QTest::newRow("cle en double") << QStringLiteral(",0,A,a,0,0,0\r\n,0,A,autre,0,0,0\r\n\r\n")
                                   << QStringList{"A"} << QStringList{"a"};
    // Five fields, up to the image, are the least a row needs: A has four and is dropped, B has
    // five and is read.
    QTest::newRow("quatre champs")
        << QStringLiteral(",0,A,a\r\n,0,B,b,0\r\n\r\n") << QStringList{"B"} << QStringList{"b"};
    // B has six fields, more than the minimum, yet it is dropped: a last row without its line end
    // counts as cut.
    QTest::newRow("derniere ligne coupee")
        << QStringLiteral(",0,A,a,0,0,0\r\n,0,B,b,0,0") << QStringList{"A"} << QStringList{"a"};
    QTest::newRow("extra avec virgule") << QStringLiteral("Recherche:a,b\r\n,0,A,a,0,0,0\r\n\r\n")
                                        << QStringList{"A"} << QStringList{"a"};
    QTest::newRow("vide") << QString() << QStringList{} << QStringList{};
  }
  void lignesAbimees() {
    QFETCH(QString, contenu);
    // QFETCH takes the variable's name as the column's name. Inside this test the variable hides
    // the helper function cles.
    QFETCH(QStringList, cles);
    QFETCH(QStringList, textes);
    const ArbreLu lu = LireTexteArbre(contenu);
    QStringList k, t;
    for (const NoeudArbre &n : lu.noeuds) {
      k << n.cle;
      t << n.texte;
    }
    QCOMPARE(k, cles);
    QCOMPARE(t, textes);
  }

  void champsPartiels() {
    // Colour and bold may be missing at the end of a row. 16711680 is 255 x 65536: blue is the
    // high byte and red the low one, hence pure blue below and 255 for red in the saved example.
    const ArbreLu lu = LireTexteArbre(QStringLiteral(",0,A,a,4\r\n,0,B,b,5,16711680\r\n\r\n"));
    QCOMPARE(lu.noeuds.size(), 2);
    QCOMPARE(lu.noeuds[0].image, 4);
    QVERIFY(!lu.noeuds[0].couleur && !lu.noeuds[0].gras);
    QCOMPARE(lu.noeuds[1].couleur.value_or(-1), 16711680);
    QVERIFY(!lu.noeuds[1].gras);
    QTreeWidget arbre;
    RemplirArbre(&arbre, lu.noeuds);
    QCOMPARE(arbre.topLevelItem(1)->foreground(0).color(), QColor(0, 0, 255));
    // A missing colour leaves the item's brush unset, which is not the same as colour 0, read as
    // black.
    QCOMPARE(arbre.topLevelItem(0)->foreground(0).style(), Qt::NoBrush);
  }

  void extrasConnus() {
    // Only the two known names are kept; "Inconnu" and the line without a colon are skipped. A
    // value ends at the next colon, so "a:b" gives "a", and an empty value still makes an entry.
    const ArbreLu lu = LireTexteArbre(
        QStringLiteral("RechercheCV:a:b\r\nInconnu:x\r\nRechercheAO:\r\nrien\r\n\r\n"));
    QCOMPARE(lu.recherches.size(), 2);
    QCOMPARE(lu.recherches.value(QStringLiteral("RechercheCV")), QStringLiteral("a"));
    QVERIFY(lu.recherches.contains(QStringLiteral("RechercheAO")));
  }

  void fichierAbsentEtTropLong() {
    Support::Environnement env;
    QTreeWidget arbre;
    noeud(&arbre, nullptr, QStringLiteral("A"), QStringLiteral("a"), 0);
    // A missing file still empties the tree, so no node of an earlier list is left on show.
    RestaurerArbre(&arbre, QStringLiteral("listecv.txt"));
    QCOMPARE(arbre.topLevelItemCount(), 0);
    // Over 200,000 bytes: the cut line is left out, the ones before it come back.
    QByteArray contenu;
    int n = 0;
    while (contenu.size() < 210000)
      contenu += QStringLiteral(",0,K%1,Nœud numéro %1,0,0,0\r\n").arg(n++).toUtf8();
    ecrire(env.dossierTemp() + QStringLiteral("/listeao.txt"), contenu);
    RestaurerArbre(&arbre, QStringLiteral("listeao.txt"));
    // The limit counts bytes, not characters ("œ" and "é" take two each), so the expected number
    // is that of the line ends within the first 200,000 bytes. Rows are numbered from 0, so the
    // last one read is attendus - 1.
    const int attendus = int(contenu.left(200000).count("\r\n"));
    QCOMPARE(arbre.topLevelItemCount(), attendus);
    QVERIFY(attendus < n);
    QCOMPARE(arbre.topLevelItem(attendus - 1)->text(0),
             QStringLiteral("Nœud numéro %1").arg(attendus - 1));
  }

  void nomDeFichierResteDansLeDossierTemp() {
    Support::Environnement env;
    // The prefix alone would not be enough, since a path such as "<temp>/../../x.txt" also starts
    // with the folder. Hence the second check that no ".." is left.
    QVERIFY(CheminArbre(QStringLiteral("../../x.txt"))
                .startsWith(QDir::cleanPath(env.dossierTemp()) + QLatin1Char('/')));
    QVERIFY(!CheminArbre(QStringLiteral("../../x.txt")).contains(QStringLiteral("..")));
  }

  void echecDeSauvegardeSignale() {
    Support::Environnement env;
    QTreeWidget arbre;
    // A folder, itself not empty, takes the place of the file to be written, so the save has to
    // fail whatever the tree holds.
    QDir().mkpath(env.dossierTemp() + QStringLiteral("/ListeSoc.txt/dossier"));
    QString erreur;
    QVERIFY(!SauverArbre(&arbre, QStringLiteral("ListeSoc.txt"), QString(), &erreur));
    QVERIFY(!erreur.isEmpty());
  }
};

// The tests build real widgets, which need the application object this macro creates before it
// runs them.
QTEST_MAIN(TstArbres)
#include "tst_arbres.moc"
