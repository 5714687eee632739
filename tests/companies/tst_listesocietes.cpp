// The company tree control in a window, on a seeded base: what a build shows, how it reports
// to the company screen, the expansion rules, the message of a failing filter, the re-entry
// guard, the filter window's function criterion read through the screen registry, the items
// of a large tree's groups made when needed.
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include "common/arbres.h"
#include "common/ecrans.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/listesocietes.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/vidagearbre.h"
#include "support/environnement.h"

using namespace ArbreSocietes;

namespace {

qint64 societe(const QString &nom, const QVariant &categorie, const QString &cp = {},
               const QString &pays = {}) {
  return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom},
                                                   {QStringLiteral("Categorie"), categorie},
                                                   {QStringLiteral("CP"), cp},
                                                   {QStringLiteral("Pays"), pays},
                                                   {QStringLiteral("NomContact"), QString()}});
}

qint64 contact(qint64 numSoc, const QString &nom, const QString &fonction) {
  return Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), numSoc},
                                                   {QStringLiteral("Nom"), nom},
                                                   {QStringLiteral("Prenom"), QString()},
                                                   {QStringLiteral("Fonction"), fonction}});
}

// The window the tree sits in, as on the company screen's left side.
struct Fenetre {
  QWidget fenetre;
  ListeSocietes *liste;
  QStringList legendes;  // captions of FormProspect.NbContacts, in order
  QList<bool> toutAfficher;
  QList<QStringList> categories;
  int constructions = 0;
  int construites = 0;

  Fenetre() {
    fenetre.setObjectName(QStringLiteral("FormProspect"));
    fenetre.resize(360, 620);
    auto *disposition = new QVBoxLayout(&fenetre);
    liste = new ListeSocietes(&fenetre);
    disposition->addWidget(liste);
    QObject::connect(liste, &ListeSocietes::NbContactsChange,
                     [this](const QString &t) { legendes << t; });
    QObject::connect(liste, &ListeSocietes::ToutAfficherVisible,
                     [this](bool v) { toutAfficher << v; });
    QObject::connect(liste, &ListeSocietes::ListeCategoriesChangee,
                     [this](const QStringList &l) { categories << l; });
    QObject::connect(liste, &ListeSocietes::ConstructionCommencee, [this] { ++constructions; });
    QObject::connect(liste, &ListeSocietes::Construite, [this] { ++construites; });
    fenetre.show();
  }

  void photo(const QString &nom) {
    const QString dossier = qEnvironmentVariable("TAMSROW_TEST_SHOTS");
    if (dossier.isEmpty()) return;
    QDir().mkpath(dossier);
    fenetre.grab().save(dossier + QLatin1Char('/') + nom + QStringLiteral(".png"));
  }
};

QColor couleur(int bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

}  // namespace

class TstListeSocietes : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    principale().Argument.clear();
    principale().FiltreCourant = Filtre();
  }

  void affichage_data() { Support::moteurs_data(); }
  void affichage() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 azur = societe(QStringLiteral("Azur"), QStringLiteral("Clients"));
    societe(QStringLiteral("Bleu"), QStringLiteral("Prospects"));
    societe(QStringLiteral("Rouge"), QStringLiteral("Corbeille Trash"));
    const qint64 bruxelles = societe(QStringLiteral("Bruxelles"), QStringLiteral("Prospects"),
                                     QStringLiteral("1000"), QStringLiteral("Belgique"));
    societe(QStringLiteral("Paris"), QStringLiteral("Clients privés"), QStringLiteral("75008"));

    Fenetre f;
    f.liste->DefinirSourceEntrees([&] {
      Entrees e;
      e.mode = 1;
      e.num = azur;
      e.filtre = principale().FiltreCourant;
      return e;
    });
    principale().FiltreCourant = Filtre(QStringLiteral(" NumSoc IN (SELECT NumSoc FROM CV)"));
    f.liste->InitListe();
    f.photo(QStringLiteral("arbre-categories"));

    // The candidate condition is dropped from the main window's filter too.
    QVERIFY(principale().FiltreCourant.estVide());
    QCOMPARE(f.liste->topLevelItemCount(), 3);  // the trash is hidden
    QVERIFY(!f.liste->Noeud(QStringLiteral("CORBEILLE TRASH")));
    QTreeWidgetItem *clients = f.liste->Noeud(QStringLiteral("clients"));
    QVERIFY(clients);
    QCOMPARE(clients->text(0), QStringLiteral("Clients"));
    QCOMPARE(ListeSocietes::Cle(clients), QStringLiteral("Clients"));
    QCOMPARE(clients->foreground(0).color(), couleur(CouleurClients));
    QCOMPARE(f.liste->Noeud(QStringLiteral("Clients privés"))->foreground(0).color(),
             couleur(CouleurPrives));
    QVERIFY(clients->isExpanded());  // fewer than 200 nodes: all open
    QTreeWidgetItem *feuille = f.liste->Noeud(QStringLiteral("S%1").arg(azur));
    QVERIFY(feuille);
    QCOMPARE(feuille->parent(), clients);
    QCOMPARE(feuille->text(0), QStringLiteral("Azur"));  // empty contact name: no " - "
    QCOMPARE(feuille->background(0).color(), couleur(CouleurFondFiche));
    QCOMPARE(feuille->data(0, Fonctionnel::RoleImageNoeud).toInt(), ImageSociete);
    QVERIFY(!feuille->icon(0).isNull());
    // A mark put on an item later wins over its node's.
    feuille->setForeground(0, QColor(Qt::red));
    QCOMPARE(feuille->foreground(0).color(), QColor(Qt::red));
    feuille->setText(0, QStringLiteral("Azur !"));
    QCOMPARE(feuille->text(0), QStringLiteral("Azur !"));

    QCOMPARE(f.legendes.last(), QStringLiteral(" 4 occurrences"));  // the hidden trash aside
    QCOMPARE(f.toutAfficher, QList<bool>{false});
    QCOMPARE(f.categories.size(), 1);
    QCOMPARE(f.categories.first(),
             (QStringList{QStringLiteral("Clients"), QStringLiteral("Clients privés"),
                          QStringLiteral("Prospects")}));  // the hidden trash is not offered
    QCOMPARE(f.construites, 1);
    QCOMPARE(principale().Public.value(QStringLiteral("CategoriesLourdes")).toString(), QString());

    // Regions: a foreign country is bold.
    f.liste->DefinirSourceEntrees({});
    f.liste->entrees().mode = 4;
    f.liste->InitListe();
    f.photo(QStringLiteral("arbre-regions"));
    QVERIFY(f.liste->Noeud(QStringLiteral("BELGIQUE"))->font(0).bold());
    QVERIFY(!f.liste->Noeud(QStringLiteral("ILE-DE-FRANCE"))->font(0).bold());
    QCOMPARE(f.liste->Noeud(QStringLiteral("s%1").arg(bruxelles))->parent()->text(0),
             QStringLiteral("BELGIQUE"));
    QCOMPARE(f.categories.size(), 1);  // no pick list from regions
  }

  // With 200 nodes or more only the card's category is opened.
  void grandArbre() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    {
      Sql::Transaction t;
      for (int i = 0; i < 120; ++i) {
        societe(QStringLiteral("Client %1").arg(i), QStringLiteral("Clients"));
        societe(QStringLiteral("Prospect %1").arg(i), QStringLiteral("Prospects"));
      }
      QVERIFY(t.valider());
    }
    Fenetre f;
    f.liste->entrees().mode = 1;
    f.liste->entrees().categorie = QStringLiteral("Prospects");
    f.liste->InitListe();
    QVERIFY(f.liste->Noeud(QStringLiteral("PROSPECTS"))->isExpanded());
    QVERIFY(!f.liste->Noeud(QStringLiteral("CLIENTS"))->isExpanded());
    QCOMPARE(f.legendes.last(), QStringLiteral(" 240 occurrences"));
  }

  // A large tree makes a group's items when they are needed: a group opened, a company of a
  // group never opened found (as a search or a card selects it), a company another computer
  // moved into a group never opened, the whole tree for the state file. Each time the tree is
  // the one a build that made everything gives.
  void enfantsALaDemande_data() { Support::moteurs_data(); }
  void enfantsALaDemande() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QList<qint64> paris, lyon;
    {
      Sql::Transaction t;
      for (int i = 0; i < 80; ++i) {
        paris << societe(QStringLiteral("Paris %1").arg(i, 2, 10, QLatin1Char('0')),
                         QStringLiteral("Clients"), QStringLiteral("75008"));
        lyon << societe(QStringLiteral("Lyon %1").arg(i, 2, 10, QLatin1Char('0')),
                        QStringLiteral("Clients"), QStringLiteral("69003"));
        societe(QStringLiteral("Ajaccio %1").arg(i, 2, 10, QLatin1Char('0')),
                QStringLiteral("Clients"), QStringLiteral("20000"));
      }
      QVERIFY(t.valider());
    }
    Fenetre f;
    f.liste->entrees().mode = 4;
    f.liste->InitListe();
    QCOMPARE(f.liste->topLevelItemCount(), 3);
    QCOMPARE(f.legendes.last(), QStringLiteral(" 240 occurrences"));
    for (int i = 0; i < 3; ++i) {
      QTreeWidgetItem *g = f.liste->topLevelItem(i);
      QCOMPARE(g->childCount(), 0);  // not made yet
      QCOMPARE(f.liste->NombreEnfants(g), 80);
      QCOMPARE(g->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
      QVERIFY(!g->isExpanded());
    }
    const auto groupeDe = [&](qint64 num) {
      for (int i = 0; i < f.liste->topLevelItemCount(); ++i) {
        QTreeWidgetItem *g = f.liste->topLevelItem(i);
        for (const ArbreSocietes::Noeud *n : std::as_const(*f.liste).EnfantsEnAttente(g))
          if (n->cle == QStringLiteral("s%1").arg(num)) return g;
        for (int k = 0; k < g->childCount(); ++k)
          if (ListeSocietes::Cle(g->child(k)) == QStringLiteral("s%1").arg(num)) return g;
      }
      return static_cast<QTreeWidgetItem *>(nullptr);
    };
    QTreeWidgetItem *groupeParis = groupeDe(paris.first());
    QTreeWidgetItem *groupeLyon = groupeDe(lyon.first());
    QVERIFY(groupeParis && groupeLyon && groupeParis != groupeLyon);
    QTreeWidgetItem *groupeCorse = nullptr;
    for (int i = 0; i < 3; ++i)
      if (f.liste->topLevelItem(i) != groupeParis && f.liste->topLevelItem(i) != groupeLyon)
        groupeCorse = f.liste->topLevelItem(i);

    // A company of a group never opened, found by its key: its group's items are made.
    QTreeWidgetItem *n = f.liste->Noeud(QStringLiteral("S%1").arg(paris.at(40)));
    QVERIFY(n);
    QCOMPARE(n->parent(), groupeParis);
    QCOMPARE(n->text(0), QStringLiteral("Paris 40"));
    QCOMPARE(groupeParis->childCount(), 80);
    QCOMPARE(groupeLyon->childCount(), 0);
    f.liste->setCurrentItem(n);
    QCOMPARE(f.liste->currentItem(), n);
    // A group opened by the view: its items come as it opens, in order.
    groupeCorse->setExpanded(true);
    QCOMPARE(groupeCorse->childCount(), 80);
    QCOMPARE(groupeCorse->child(0)->text(0), QStringLiteral("Ajaccio 00"));
    QCOMPARE(groupeCorse->child(79)->text(0), QStringLiteral("Ajaccio 79"));
    QVERIFY(f.liste->EnfantsEnAttente(groupeCorse).isEmpty());

    // Another computer moves a company of Paris into Lyon's group, never opened: it is found
    // there, after the companies it follows, and the tree is the one a build gives.
    const qint64 num = paris.at(3);
    const QVariantMap ancienne =
        Sql::ligne(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {num});
    QCOMPARE(Sql::modifier(QStringLiteral("Societes"),
                           {{QStringLiteral("CP"), QStringLiteral("69003")},
                            {QStringLiteral("RaisonSociale"), QStringLiteral("Lyon 40 bis")}},
                           Filtre(QStringLiteral("Num = ?"), {num})),
             1);
    f.liste->PlacerSociete(num, ancienne);
    QTreeWidgetItem *deplacee = f.liste->Noeud(QStringLiteral("s%1").arg(num));
    QVERIFY(deplacee);
    QCOMPARE(deplacee->parent(), groupeLyon);
    QCOMPARE(groupeLyon->indexOfChild(deplacee), 41);
    QCOMPARE(groupeParis->childCount(), 79);
    QCOMPARE(f.liste->NombreEnfants(groupeLyon), 81);

    const QStringList place = VidageArbre::vidage(f.liste);
    f.liste->InitListe();
    QCOMPARE(Fonctionnel::NoeudsDeLArbre(f.liste).size(), 3);  // waiting again
    const QStringList reconstruit = VidageArbre::vidage(f.liste);
    QVERIFY2(place == reconstruit, qPrintable(VidageArbre::difference(place, reconstruit)));

    // The state file lists every node, also those of the groups never opened.
    f.liste->InitListe();
    f.liste->ToutDevelopper();
    const QList<Fonctionnel::NoeudArbre> noeuds = Fonctionnel::NoeudsDeLArbre(f.liste);
    QCOMPARE(noeuds.size(), 243);
    QCOMPARE(std::count_if(noeuds.cbegin(), noeuds.cend(),
                           [&](const Fonctionnel::NoeudArbre &x) {
                             return x.cle == QStringLiteral("s%1").arg(num);
                           }),
             1);
    for (int i = 0; i < 3; ++i)
      QVERIFY(f.liste->EnfantsEnAttente(f.liste->topLevelItem(i)).isEmpty());
  }

  // A build asked for while one runs (events run during a build) runs once, after it.
  void reentree() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    societe(QStringLiteral("Azur"), QStringLiteral("Clients"));
    Fenetre f;
    int pendant = 0;
    QTimer::singleShot(0, f.liste, [&] {
      QVERIFY(f.liste->EnConstruction());
      societe(QStringLiteral("Bleu"), QStringLiteral("Clients"));
      f.liste->InitListe();
      f.liste->InitListe();
      pendant = f.constructions;
    });
    f.liste->InitListe();
    QCOMPARE(pendant, 1);  // not started inside the running build
    QCOMPARE(f.constructions, 2);
    QCOMPARE(f.construites, 2);
    QVERIFY(!f.liste->EnConstruction());
    QCOMPARE(f.liste->Noeud(QStringLiteral("CLIENTS"))->childCount(), 2);
  }

  // A filter the base refuses: the message, the tree as it is, no count, no marks.
  void filtreRefuse() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    societe(QStringLiteral("Azur"), QStringLiteral("Clients"));
    Systeme::RepondeurEnregistreur messages;
    Fenetre f;
    f.liste->entrees().filtre = Filtre(QStringLiteral("Inconnue = 1"));
    f.liste->InitListe();
    QCOMPARE(messages.textes(),
             QStringList{QStringLiteral("Combinaison de recherche trop complexe")});
    QVERIFY(f.liste->isVisible());
    QCOMPARE(f.construites, 0);
    QVERIFY(f.legendes.isEmpty());
    QVERIFY(!f.liste->EnConstruction());
  }

  // The hidden background copy never builds the tree.
  void copieAuto() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    societe(QStringLiteral("Azur"), QStringLiteral("Clients"));
    Fenetre f;
    principale().Argument = QStringLiteral("Auto");
    f.liste->InitListe();
    QCOMPARE(f.constructions, 0);
    QCOMPARE(f.liste->topLevelItemCount(), 0);
    principale().Argument.clear();
  }

  // The filter window's function criterion, found through the screen registry while the
  // window is shown.
  void fonctionDuFiltre_data() { Support::moteurs_data(); }
  void fonctionDuFiltre() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 s = societe(QStringLiteral("Azur"), QStringLiteral("Clients"));
    contact(s, QStringLiteral("Durand"), QStringLiteral("Directeur commercial"));
    contact(s, QStringLiteral("Dupont"), QStringLiteral("Comptable"));
    Ecrans::Enregistrer(QStringLiteral("FormFiltre"), [] {
      auto *w = new QWidget;
      auto *champ = new QLineEdit(w);
      champ->setObjectName(QStringLiteral("Fonction"));
      champ->setText(QStringLiteral("DIRECT"));
      return w;
    });
    Fenetre f;
    f.liste->entrees().mode = 3;
    QWidget *filtre = Ecrans::Obtenir(QStringLiteral("FormFiltre"));
    QVERIFY(filtre);
    filtre->hide();
    f.liste->InitListe();
    QCOMPARE(f.liste->Noeud(QStringLiteral("D"))->childCount(), 2);

    filtre->show();
    f.liste->InitListe();
    f.photo(QStringLiteral("arbre-contacts-fonction"));
    QTreeWidgetItem *d = f.liste->Noeud(QStringLiteral("D"));
    QCOMPARE(d->childCount(), 1);
    QCOMPARE(d->child(0)->text(0), QStringLiteral("Durand - Directeur commercial"));
    Ecrans::Decharger(QStringLiteral("FormFiltre"));
  }
};

QTEST_MAIN(TstListeSocietes)
#include "tst_listesocietes.moc"
