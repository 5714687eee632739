// One company put in place in a company tree of thousands of rows (the seeded big base at a
// small size), without building the tree again: a new company in a small group, in a large
// group (its count), in a group of its own, in an opened large group, under a search or a
// filter; a rename or a new postcode that moves it. In each sort mode and on both engines the
// tree must then be the one a rebuild gives, node for node, with the same count caption.
#include <QVBoxLayout>
#include <QtTest>

#include "common/arbres.h"
#include "common/principale.h"
#include "companies/listesocietes.h"
#include "companies/placementarbre.h"
#include "data/changements.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "support/data/autreposte.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/vidagearbre.h"
#include "support/environnement.h"
#include "support/grandebase.h"

using namespace ArbreSocietes;

using VidageArbre::difference;
using VidageArbre::vidage;

namespace {

// The seeded base at this size holds about 3,000 companies and 7,000 contacts: large groups
// ("Prospects", "Clients", some initials) and small ones side by side.
constexpr double kEchelle = 0.06;

// A tree in a window, as on the company screen's left side.
struct Fenetre {
  QWidget fenetre;
  ListeSocietes *liste;
  QString legende;  // last caption of FormProspect.NbContacts
  QStringList categories;

  Fenetre() {
    fenetre.resize(360, 620);
    auto *disposition = new QVBoxLayout(&fenetre);
    liste = new ListeSocietes(&fenetre);
    disposition->addWidget(liste);
    QObject::connect(liste, &ListeSocietes::NbContactsChange,
                     [this](const QString &t) { legende = t; });
    QObject::connect(liste, &ListeSocietes::ListeCategoriesChangee,
                     [this](const QStringList &l) { categories = l; });
    fenetre.show();
  }
};

// The count shown by a large group's count node (" 412 Contacts"), -1 when the group has none.
int compteGroupe(ListeSocietes *l, const QString &groupe) {
  QTreeWidgetItem *g = l->Noeud(groupe);
  if (!g || g->childCount() != 1 || !ListeSocietes::Cle(g->child(0)).startsWith(u's')) return -1;
  bool ok = false;
  const int n = g->child(0)->text(0).section(u' ', 1, 1).toInt(&ok);
  return ok ? n : -1;
}

}  // namespace

class TstPlacementArbre : public QObject {
  Q_OBJECT

 private slots:
  void cleanupTestCase() {
    m_base.reset();
    m_env.reset();
  }

  // Columns: the tree's inputs, the new company (its columns and contacts) or the change of
  // an existing one, and where it must be seen.
  void placement_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("groupeOuvert");
    QTest::addColumn<QString>("recherche");
    QTest::addColumn<QString>("filtre");
    QTest::addColumn<QVariantMap>("societe");  // new company; empty: a change of `modifier`
    QTest::addColumn<QStringList>("contacts");
    QTest::addColumn<QVariantMap>("modifier");  // columns changed on company 17
    QTest::addColumn<QString>("attendu");       // "noeud", "compte:<group>", "absente"
    const auto soc = [](const char *nom, const QVariant &categorie, const char *cp = "75011",
                        const char *pays = "FRANCE") {
      return QVariantMap{{QStringLiteral("RaisonSociale"), QString::fromUtf8(nom)},
                         {QStringLiteral("Categorie"), categorie},
                         {QStringLiteral("CP"), QString::fromUtf8(cp)},
                         {QStringLiteral("Pays"), QString::fromUtf8(pays)},
                         {QStringLiteral("NomContact"), QStringLiteral("Léa Martin")}};
    };
    const QVariantMap rien;
    const QStringList aucun;
    for (Support::Moteur m : {Support::Moteur::SQLite, Support::Moteur::MariaDB}) {
      const QByteArray e = m == Support::Moteur::SQLite ? "sqlite " : "mariadb ";
      const auto ligne = [&](const char *nom) -> QTestData & {
        return QTest::newRow((e + nom).constData()) << m;
      };
      // Categories (counted first; "Prospects" and "Clients" are large).
      ligne("categorie petite") << 1 << ""
                                << ""
                                << "" << soc("Mécanique Vosgienne", "Fournisseurs") << aucun << rien
                                << "noeud";
      ligne("categorie grande") << 1 << ""
                                << ""
                                << "" << soc("Agence Zéphyr", "Prospects") << aucun << rien
                                << "compte:Prospects";
      ligne("categorie nouvelle") << 1 << ""
                                  << ""
                                  << "" << soc("Kiosque Nord", "Mécènes") << aucun << rien
                                  << "noeud";
      ligne("categorie sans") << 1 << ""
                              << ""
                              << "" << soc("Atelier Sans Nom", QVariant()) << aucun << rien
                              << "noeud";
      ligne("categorie ouverte") << 1 << "Prospects"
                                 << ""
                                 << "" << soc("Brasserie Ouest", "Prospects") << aucun << rien
                                 << "noeud";
      ligne("categorie corbeille cachee")
          << 1 << ""
          << ""
          << "" << soc("Vieux Comptoir", "Corbeille Trash") << aucun << rien << "absente";
      ligne("categorie renommee")
          << 1 << ""
          << ""
          << "" << rien << aucun
          << QVariantMap{{QStringLiteral("RaisonSociale"), QStringLiteral("Zoé Conseil")},
                         {QStringLiteral("Categorie"), QStringLiteral("Fournisseurs")}}
          << "noeud";
      // Companies by initial.
      ligne("initiale") << 2 << ""
                        << ""
                        << "" << soc("Quincaillerie Dubois", "Clients") << aucun << rien << "noeud";
      ligne("initiale renommee") << 2 << ""
                                 << ""
                                 << "" << rien << aucun
                                 << QVariantMap{{QStringLiteral("RaisonSociale"),
                                                 QStringLiteral("Wagon Bleu")}}
                                 << "noeud";
      // Contacts by initial of the surname.
      ligne("contacts") << 3 << ""
                        << ""
                        << "" << soc("Horlogerie Martin", "Clients")
                        << QStringList{QStringLiteral("Quéméner Yann"),
                                       QStringLiteral("Xavier Inès")}
                        << rien << "noeud";
      // Regions (no count first): a region, a country of its own, a new postcode.
      ligne("region") << 4 << ""
                      << ""
                      << "" << soc("Crêperie du Port", "Clients", "29200") << aucun << rien
                      << "noeud";
      ligne("pays nouveau") << 4 << ""
                            << ""
                            << "" << soc("Reykjavik Trading", "Clients", "101", "ISLANDE") << aucun
                            << rien << "noeud";
      ligne("region code postal change")
          << 4 << ""
          << ""
          << "" << rien << aucun << QVariantMap{{QStringLiteral("CP"), QStringLiteral("06000")}}
          << "noeud";
      // A search and a filter keep what they show.
      ligne("recherche trouvee") << 1 << ""
                                 << "Zanzibar"
                                 << "" << soc("Zanzibar Voyages", "Clients") << aucun << rien
                                 << "noeud";
      ligne("recherche non trouvee")
          << 1 << ""
          << "Zanzibar"
          << "" << soc("Bora Voyages", "Clients") << aucun << rien << "absente";
      ligne("filtre") << 1 << ""
                      << ""
                      << "CP LIKE '13%'" << soc("Savonnerie Phocéenne", "Prospects", "13002")
                      << aucun << rien << "noeud";
    }
  }

  void placement() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(int, mode);
    QFETCH(QString, groupeOuvert);
    QFETCH(QString, recherche);
    QFETCH(QString, filtre);
    QFETCH(QVariantMap, societe);
    QFETCH(QStringList, contacts);
    QFETCH(QVariantMap, modifier);
    QFETCH(QString, attendu);
    QVERIFY(preparer(moteur));

    Fenetre f;
    Entrees e;
    e.mode = mode;
    e.groupeOuvert = groupeOuvert;
    e.recherche = recherche;
    e.filtre = Filtre(filtre);
    f.liste->entrees() = e;
    f.liste->InitListe();
    if (recherche.isEmpty()) QVERIFY(f.liste->topLevelItemCount() > 0);
    const QString legendeAvant = f.legende;
    const QString groupeCompte = attendu.section(u':', 1);
    const int compteAvant = groupeCompte.isEmpty() ? -1 : compteGroupe(f.liste, groupeCompte);
    if (!groupeCompte.isEmpty()) QVERIFY2(compteAvant > 300, "le groupe n'est pas un grand groupe");

    qint64 num = 0;
    if (!societe.isEmpty()) {
      num = Sql::inserer(QStringLiteral("Societes"), societe);
      QVERIFY(num > 0);
      for (const QString &c : contacts)
        QVERIFY(Sql::inserer(QStringLiteral("Contacts"),
                             {{QStringLiteral("NumSoc"), num},
                              {QStringLiteral("Nom"), c.section(u' ', 0, 0)},
                              {QStringLiteral("Prenom"), c.section(u' ', 1)},
                              {QStringLiteral("Fonction"), QStringLiteral("Gérant")}}) > 0);
      f.liste->PlacerSociete(num);
    } else {
      num = 17;
      const QVariantMap ancienne =
          Sql::ligne(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {num});
      QVERIFY(!ancienne.isEmpty());
      QVERIFY(Sql::modifier(QStringLiteral("Societes"), modifier,
                            Filtre(QStringLiteral("Num = ?"), {num})) == 1);
      f.liste->PlacerSociete(num, ancienne);
    }

    const QStringList place = vidage(f.liste);
    const QString legendePlace = f.legende;
    const QString cle =
        mode == 3 ? QStringLiteral("s%1 ").arg(num) : QStringLiteral("s%1|").arg(num);
    const bool vu = std::any_of(place.cbegin(), place.cend(),
                                [&](const QString &l) { return l.trimmed().startsWith(cle); });
    if (attendu == QLatin1String("noeud")) QVERIFY2(vu, "la société n'est pas dans l'arbre");
    if (attendu != QLatin1String("noeud")) QVERIFY2(!vu, "la société est dans l'arbre");
    if (!groupeCompte.isEmpty()) QCOMPARE(compteGroupe(f.liste, groupeCompte), compteAvant + 1);
    if (!societe.isEmpty() && attendu != QLatin1String("absente"))
      QVERIFY(legendePlace != legendeAvant);  // one more occurrence

    // The tree a rebuild gives.
    f.liste->InitListe();
    const QStringList reconstruit = vidage(f.liste);
    QVERIFY2(place == reconstruit, qPrintable(difference(place, reconstruit)));
    QCOMPARE(legendePlace, f.legende);
  }

  // One company changed several times in a row, each change put in place and compared with
  // a rebuild: a group it leaves empty goes, a large group it leaves counts one less, a group
  // it makes is placed among the others whatever the case and accents of its name.
  void suiteDeChangements_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("groupeOuvert");
    QTest::addColumn<QString>("recherche");
    QTest::addColumn<QString>("filtre");
    QTest::addColumn<QVariantList>("etapes");  // the new company's columns, then its changes
    const auto cols = [](std::initializer_list<std::pair<const char *, const char *>> l) {
      QVariantMap m;
      for (const auto &[c, v] : l) m.insert(QString::fromUtf8(c), QString::fromUtf8(v));
      return QVariant(m);
    };
    for (Support::Moteur m : {Support::Moteur::SQLite, Support::Moteur::MariaDB}) {
      const QByteArray e = m == Support::Moteur::SQLite ? "sqlite " : "mariadb ";
      QTest::newRow((e + "categories").constData())
          << m << 1 << QString() << QString() << QString()
          << QVariantList{cols({{"RaisonSociale", "Kiosque Nord"}, {"Categorie", "Mécènes"}}),
                          cols({{"Categorie", "Fournisseurs"}}), cols({{"Categorie", "Prospects"}}),
                          cols({{"Categorie", "Mécènes"}}), cols({{"Categorie", "mécènes"}})};
      QTest::newRow((e + "initiales").constData())
          << m << 2 << QString() << QString() << QString()
          << QVariantList{cols({{"RaisonSociale", "œuvre Rare"}, {"Categorie", "Clients"}}),
                          cols({{"RaisonSociale", "Zèbre Bleu"}}),
                          cols({{"RaisonSociale", "ébène et fils"}}),
                          cols({{"RaisonSociale", "Ýmir"}})};
      QTest::newRow((e + "ouvert").constData())
          << m << 1 << QStringLiteral("Prospects") << QString() << QString()
          << QVariantList{cols({{"RaisonSociale", "Brasserie Ouest"}, {"Categorie", "Prospects"}}),
                          cols({{"Categorie", "Clients"}}), cols({{"Categorie", "Prospects"}}),
                          cols({{"Categorie", "Corbeille Trash"}}),
                          cols({{"Categorie", "Prospects"}, {"RaisonSociale", "aaa Premier"}})};
      QTest::newRow((e + "filtre").constData())
          << m << 1 << QString() << QString() << QStringLiteral("CP LIKE '13%'")
          << QVariantList{
                 cols({{"RaisonSociale", "Savonnerie"}, {"Categorie", "Mécènes"}, {"CP", "13002"}}),
                 cols({{"CP", "75011"}}), cols({{"CP", "13001"}})};
      QTest::newRow((e + "recherche").constData())
          << m << 1 << QString() << QStringLiteral("Zanzibar") << QString()
          << QVariantList{cols({{"RaisonSociale", "Zanzibar Voyages"}, {"Categorie", "Clients"}}),
                          cols({{"RaisonSociale", "Bora Voyages"}}),
                          cols({{"RaisonSociale", "Zanzibar Tours"}})};
      QTest::newRow((e + "regions").constData())
          << m << 4 << QString() << QString() << QString()
          << QVariantList{cols({{"RaisonSociale", "Reykjavik Trading"},
                                {"Categorie", "Clients"},
                                {"CP", "101"},
                                {"Pays", "ISLANDE"}}),
                          cols({{"Pays", "FRANCE"}, {"CP", "75011"}}),
                          cols({{"Pays", "islande"}, {"CP", "101"}})};
    }
  }

  void suiteDeChangements() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(int, mode);
    QFETCH(QString, groupeOuvert);
    QFETCH(QString, recherche);
    QFETCH(QString, filtre);
    QFETCH(QVariantList, etapes);
    QVERIFY(preparer(moteur));
    Fenetre f;
    f.liste->entrees().mode = mode;
    f.liste->entrees().groupeOuvert = groupeOuvert;
    f.liste->entrees().recherche = recherche;
    f.liste->entrees().filtre = Filtre(filtre);
    f.liste->InitListe();
    const qint64 num = Sql::inserer(QStringLiteral("Societes"), etapes.first().toMap());
    QVERIFY(num > 0);
    f.liste->PlacerSociete(num);
    for (qsizetype i = 0; i < etapes.size(); ++i) {
      if (i > 0) {
        const QVariantMap ancienne =
            Sql::ligne(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {num});
        QCOMPARE(Sql::modifier(QStringLiteral("Societes"), etapes.at(i).toMap(),
                               Filtre(QStringLiteral("Num = ?"), {num})),
                 1);
        f.liste->PlacerSociete(num, ancienne);
      }
      const QStringList place = vidage(f.liste);
      const QString legende = f.legende;
      f.liste->InitListe();
      const QStringList reconstruit = vidage(f.liste);
      QVERIFY2(place == reconstruit,
               qPrintable(QStringLiteral("étape %1, ").arg(i) + difference(place, reconstruit)));
      QVERIFY2(
          legende == f.legende,
          qPrintable(QStringLiteral("étape %1 : %2 au lieu de %3").arg(i).arg(legende, f.legende)));
    }
  }

  // A company deleted meanwhile leaves the tree, its group when it was alone there, and the
  // count of occurrences.
  void societeSupprimee() {
    QVERIFY(preparer(Support::Moteur::SQLite));
    Fenetre f;
    f.liste->entrees().mode = 1;
    f.liste->InitListe();
    const qint64 num = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("Éphémère")},
                                     {QStringLiteral("Categorie"), QStringLiteral("Passagers")}});
    QVERIFY(num > 0);
    f.liste->PlacerSociete(num);
    QVERIFY(f.liste->Noeud(QStringLiteral("s%1").arg(num)));
    const QVariantMap ancienne =
        Sql::ligne(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {num});
    QVERIFY(Support::semer(QStringLiteral("DELETE FROM Societes WHERE Num = ?"), {num}).isActive());
    f.liste->PlacerSociete(num, ancienne);
    QVERIFY(!f.liste->Noeud(QStringLiteral("s%1").arg(num)));
    const QStringList place = vidage(f.liste);
    const QString legende = f.legende;
    f.liste->InitListe();
    QVERIFY2(place == vidage(f.liste), qPrintable(difference(place, vidage(f.liste))));
    QCOMPARE(legende, f.legende);
  }

  // Categories new to the tree that another user's copy writes (through its own connection
  // and the record writer): read from the journal as the company screen reads it, each is
  // captioned as a rebuild captions it, whatever the spellings the lot brings, on both
  // engines.
  void categorieDUnAutrePoste_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QStringList>("categories");  // one new company each, in this order
    Support::lignesMoteurs("une", QStringList{QStringLiteral("Mécènes")});
    Support::lignesMoteurs("minuscules", QStringList{QStringLiteral("partenaires")});
    Support::lignesMoteurs("deux graphies",
                           QStringList{QStringLiteral("sponsors"), QStringLiteral("Sponsors")});
    Support::lignesMoteurs("trois graphies",
                           QStringList{QStringLiteral("Éditeurs"), QStringLiteral("éditeurs"),
                                       QStringLiteral("ÉDITEURS")});
    // A large group: its count moves, and its caption with a spelling that comes first.
    Support::lignesMoteurs("grand groupe", QStringList{GrandeBase::GrandeCategorie().toUpper()});
  }
  void categorieDUnAutrePoste() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QStringList, categories);
    QVERIFY(preparer(moteur));
    Changements::Reinitialiser();
    Fenetre f;
    f.liste->entrees().mode = 1;
    f.liste->InitListe();
    Changements::Abonner(&f.fenetre,
                         [&](const Changements::Lot &l) { f.liste->SuivreChangements(l); });
    Changements::Relever();  // the journal's end
    QList<qint64> nums;
    {
      Support::AutrePoste autre(*m_base);
      QVERIFY2(autre.ouvert(), autre.erreur());
      autre.faire([&] {
        for (const QString &c : categories) {
          const Fiches::Resultat r = Fiches::Societes().inserer(
              {{QStringLiteral("RaisonSociale"), QStringLiteral("Maison ") + c},
               {QStringLiteral("Categorie"), c}});
          if (r.ecrit()) nums << r.num;
        }
      });
    }
    QCOMPARE(nums.size(), categories.size());
    const auto commeReconstruit = [&](const char *etape) {
      const QStringList place = vidage(f.liste);
      const QStringList categoriesPlacees = f.categories;
      const QString legende = f.legende;
      f.liste->InitListe();
      QVERIFY2(place == vidage(f.liste),
               qPrintable(QString::fromUtf8(etape) + QStringLiteral(" : ") +
                          difference(place, vidage(f.liste))));
      QCOMPARE(categoriesPlacees, f.categories);
      QCOMPARE(legende, f.legende);
    };
    QCOMPARE(Changements::Relever(), int(categories.size()));
    commeReconstruit("ajouts");
    if (QTest::currentTestFailed()) return;

    // The last one moves to another category: its spelling leaves the group.
    {
      Support::AutrePoste autre(*m_base);
      QVERIFY2(autre.ouvert(), autre.erreur());
      QVERIFY(autre.faire([&] {
        return Fiches::Societes()
            .ecrire(nums.last(), {{QStringLiteral("Categorie"), QStringLiteral("Fournisseurs")}})
            .ecrit();
      }));
    }
    QCOMPARE(Changements::Relever(), 1);
    commeReconstruit("départ");
  }

  // The category pick list takes a category made by a new company.
  void categorieProposee() {
    QVERIFY(preparer(Support::Moteur::SQLite));
    Fenetre f;
    f.liste->entrees().mode = 1;
    f.liste->InitListe();
    QVERIFY(!f.categories.contains(QStringLiteral("Horlogers")));
    const qint64 num = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("Lip")},
                                     {QStringLiteral("Categorie"), QStringLiteral("Horlogers")}});
    f.liste->PlacerSociete(num);
    const QStringList places = f.categories;
    QVERIFY(places.contains(QStringLiteral("Horlogers")));
    f.liste->InitListe();
    QCOMPARE(places, f.categories);
  }

  // The company on the card keeps its selection when a rename moves its node.
  void selectionGardee() {
    QVERIFY(preparer(Support::Moteur::SQLite));
    Fenetre f;
    f.liste->entrees().mode = 2;
    f.liste->InitListe();
    const qint64 num = 23;
    QTreeWidgetItem *n = f.liste->Noeud(QStringLiteral("s%1").arg(num));
    QVERIFY(n);
    f.liste->setCurrentItem(n);
    const QVariantMap ancienne =
        Sql::ligne(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {num});
    QCOMPARE(Sql::modifier(QStringLiteral("Societes"),
                           {{QStringLiteral("RaisonSociale"), QStringLiteral("Yole Marine")}},
                           Filtre(QStringLiteral("Num = ?"), {num})),
             1);
    f.liste->PlacerSociete(num, ancienne);
    QTreeWidgetItem *apres = f.liste->Noeud(QStringLiteral("s%1").arg(num));
    QVERIFY(apres);
    QCOMPARE(f.liste->currentItem(), apres);
    QCOMPARE(apres->parent()->text(0), QStringLiteral("Y"));
    QVERIFY(apres->text(0).startsWith(QStringLiteral("Yole Marine")));
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;

  // The seeded base on `moteur`, written once per engine (the rows run engine by engine); the
  // changes of earlier rows stay, each row comparing with its own rebuild.
  bool preparer(Support::Moteur moteur) {
    principale().Argument.clear();
    principale().FiltreCourant = Filtre();
    if (m_base && m_base->moteur() == moteur) return true;
    m_base.reset();
    if (!m_env) m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(moteur);
    if (!m_base->ouverte()) {
      qWarning("%s", m_base->erreur());
      return false;
    }
    GrandeBase::Options o;
    o.echelle = kEchelle;
    QString erreur;
    if (!GrandeBase::Ecrire(m_base->connexion(), o, &erreur)) {
      qWarning("%s", qPrintable(erreur));
      return false;
    }
    return true;
  }
};

QTEST_MAIN(TstPlacementArbre)
#include "tst_placementarbre.moc"
