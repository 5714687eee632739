// Candidate statuses on a seeded base of both engines, driven through the candidate screen's
// menus: a status given to the card's candidate (trigger 7 started) and to a selection (none
// started), a refused statement, new statuses as a table of names, a group renamed over the
// whole base, one status for the candidates of a filter, a group printed, the status list on
// demand. The processes are a recording stand-in; the print preview a recorder of the page.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QtTest>

#include "candidates/formcv.h"
#include "candidates/modelelistecv.h"
#include "candidates/statutscv.h"
#include "candidates/testcv.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/processus.h"
#include "data/sql.h"
#include "documents/impression.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/environnement.h"

using TestsCV::cliquerArbre;
using TestsCV::cliquerCandidat;
using TestsCV::photo;
using TestsCV::suffixe;

namespace {

qint64 ajouter(const QString &nom, const QString &statut) {
  return Support::AjouterCandidat({{QStringLiteral("Nom"), nom},
                                   {QStringLiteral("Prenom"), QStringLiteral("Léa")},
                                   {QStringLiteral("StatutCV"), statut},
                                   {QStringLiteral("DateIntegration"), QDate(2025, 1, 10)}});
}

QString statut(qint64 num) {
  return Sql::valeur(QStringLiteral("SELECT StatutCV FROM CV WHERE Num = ?"), {num}).toString();
}

qint64 numSoc(qint64 num) {
  return Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {num}).toLongLong();
}

// The group the tree shows candidate `num` under ("" when not shown).
QString groupeDe(FormCV &f, qint64 num) {
  const ArbreCV::Noeud *n = f.arbre().noeud(QLatin1Char('s') + QString::number(num));
  return n && n->parent ? n->parent->texte : QString();
}

QAction *itemStatut(FormCV &f, const QString &s) {
  for (QAction *a : std::as_const(f.MenuStatut))
    if (a->data().toString() == s) return a;
  return nullptr;
}

}  // namespace

class TstStatutsCV : public TestsCV::Banc {
  Q_OBJECT
  QList<QMenu *> m_menus;
  QStringList m_saisies;
  QStringList m_invites;
  QStringList m_processus;  // "trigger;company;contact;value"
  std::unique_ptr<Systeme::RepondeurEnregistreur> m_repondeur;

  std::unique_ptr<FormCV> ecran() {
    auto f = std::make_unique<FormCV>();
    f->resize(1366, 700);
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get())) return nullptr;
    return f;
  }

  // A right click on the node keyed `cle`; true when a pop-up menu opened.
  bool clicDroit(FormCV &f, const QString &cle) {
    const ArbreCV::Noeud *n = f.arbre().noeud(cle);
    if (!n) return false;
    const QModelIndex i = f.modele()->indexDe(n);
    f.ListeCV->scrollTo(i);
    const int avant = int(m_menus.size());
    cliquerArbre(f, f.ListeCV->visualRect(i), Qt::RightButton);
    return m_menus.size() > avant;
  }
  bool clicDroitCandidat(FormCV &f, qint64 num) {
    return clicDroit(f, QLatin1Char('s') + QString::number(num));
  }

 private slots:
  void init() {
    preparer(QStringLiteral("Jeanne"));
    Horloge::fixer(QDateTime(QDate(2026, 3, 3), QTime(10, 30)));
    m_menus.clear();
    m_saisies.clear();
    m_invites.clear();
    m_processus.clear();
    FormCV::DefinirAfficheurMenu([this](QMenu *menu, const QPoint &) { m_menus << menu; });
    FormCV::DefinirSaisie([this](const QString &invite, const QString &) {
      m_invites << invite;
      return m_saisies.isEmpty() ? QString() : m_saisies.takeFirst();
    });
    ModProcessus::LancerProcessus.Lier(
        [this](int declencheur, qint64 soc, qint64 contact, const QString &valeur) {
          m_processus
              << QStringLiteral("%1;%2;%3;%4").arg(declencheur).arg(soc).arg(contact).arg(valeur);
        });
    m_repondeur = std::make_unique<Systeme::RepondeurEnregistreur>();
  }
  void cleanup() {
    m_repondeur.reset();
    ModProcessus::LancerProcessus.Delier();
    FormCV::DefinirAfficheurMenu({});
    FormCV::DefinirSaisie({});
    ModImpression::DefinirApercu({});
    Ecrans::DechargerTout();
    liberer();
  }

  void regles_data() {
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<bool>("groupeRefuse");
    QTest::addColumn<QString>("nom");
    QTest::newRow("chiffre") << "3 mois" << true << true << "3 mois";
    QTest::newRow("blancs puis chiffre") << "  7eme" << true << true << "  7eme";
    QTest::newRow("chiffre final") << "relance 2" << false << false << "Relance 2";
    QTest::newRow("zéro puis lettres") << "0bis" << false << false << "0bis";
    QTest::newRow("négatif") << "-2 vivier" << false << true << "-2 vivier";
    QTest::newRow("virgule et casse")
        << "en ATTENTE,relance" << false << false << "En attente relance";
    QTest::newRow("accent en tête") << "été" << false << false << "Été";
  }
  void regles() {
    QFETCH(QString, saisie);
    QFETCH(bool, refuse);
    QFETCH(bool, groupeRefuse);
    QFETCH(QString, nom);
    QCOMPARE(StatutsCV::NomRefuse(saisie), refuse);
    QCOMPARE(StatutsCV::NouveauNomGroupeRefuse(saisie), groupeRefuse);
    if (!refuse) QCOMPARE(StatutsCV::NomNouveauStatut(saisie), nom);
  }

  void menu() {
    const QStringList trois = {QStringLiteral("Vivier"), QStringLiteral("Entretien"),
                               QStringLiteral("Embauché")};
    QCOMPARE(StatutsCV::InsererDansMenu(trois, QStringLiteral("Attente")),
             (QStringList{QStringLiteral("Vivier"), QStringLiteral("Entretien"),
                          QStringLiteral("Attente"), QStringLiteral("Embauché")}));
    QCOMPARE(StatutsCV::InsererDansMenu({}, QStringLiteral("Attente")),
             QStringList{QStringLiteral("Attente")});
  }

  // "Statut" on the card's candidate: written, node moved, trigger 7 for his company, every
  // list cache gone (the synchronised mode's copy in the temporary folder too); on a
  // selection: every one written and moved, no process, the selection emptied; a statement
  // the base refuses: told, nothing moved, no process.
  void donner_data() { Support::moteurs_data(); }
  void donner() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 a = ajouter(QStringLiteral("Alpha"), QStringLiteral("Vivier"));
    const qint64 b = ajouter(QStringLiteral("Bravo"), QStringLiteral("Vivier"));
    const qint64 c = ajouter(QStringLiteral("Charlie"), QStringLiteral("Entretien"));
    const qint64 d = ajouter(QStringLiteral("Delta"), QStringLiteral("Embauché"));
    QVERIFY(a > 0 && b > 0 && c > 0 && d > 0);
    auto f = ecran();
    QVERIFY(f);
    QTRY_VERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(d)));
    QCOMPARE(f->etat().MenuStatut,
             (QStringList{QStringLiteral("Embauché"), QStringLiteral("Entretien"),
                          QStringLiteral("Vivier")}));

    const QStringList caches = {Systeme::FichierCacheCV(1, true, false),
                                Systeme::FichierCacheCV(1, true, true),
                                Systeme::FichierCacheCV(2, false, true)};
    for (const QString &cache : caches) QVERIFY(Systeme::EcrireFichier(cache, QStringLiteral("x")));
    QVERIFY(cliquerCandidat(*f, a));
    QVERIFY(clicDroitCandidat(*f, a));
    QCOMPARE(m_menus.last(), f->MenuCandidat);
    QVERIFY(itemStatut(*f, QStringLiteral("Vivier"))->isChecked());
    itemStatut(*f, QStringLiteral("Entretien"))->trigger();
    QCOMPARE(statut(a), QStringLiteral("Entretien"));
    QCOMPARE(groupeDe(*f, a), QStringLiteral("Entretien"));
    QCOMPARE(f->StatutCVec(), QStringLiteral("Entretien"));
    QCOMPARE(m_processus, QStringList{QStringLiteral("7;%1;0;Entretien").arg(numSoc(a))});
    for (const QString &cache : caches) QVERIFY2(!QFile::exists(cache), qPrintable(cache));
    QVERIFY(f->arbre().noeud(QStringLiteral("Entretien"))->deplie);

    // A selection of Bravo and Delta.
    QVERIFY(cliquerCandidat(*f, b));
    QVERIFY(cliquerCandidat(*f, d, Qt::ControlModifier));
    QCOMPARE(f->SelectionCV(), QStringLiteral("%1 %2 ").arg(b).arg(d));
    QVERIFY(clicDroitCandidat(*f, d));
    photo(f.get(), QStringLiteral("statutscv-selection") + suffixe());
    itemStatut(*f, QStringLiteral("Embauché"))->trigger();
    QCOMPARE(statut(b), QStringLiteral("Embauché"));
    QCOMPARE(statut(d), QStringLiteral("Embauché"));
    QCOMPARE(statut(c), QStringLiteral("Entretien"));
    QCOMPARE(groupeDe(*f, b), QStringLiteral("Embauché"));
    QCOMPARE(m_processus.size(), 1);
    QVERIFY(f->SelectionCV().isEmpty());

    // Refused by the base.
    QVERIFY(TestsCV::refuser(*m_base, QStringLiteral("CV"), QStringLiteral("UPDATE")));
    QVERIFY(cliquerCandidat(*f, c));
    QVERIFY(clicDroitCandidat(*f, c));
    itemStatut(*f, QStringLiteral("Vivier"))->trigger();
    QCOMPARE(m_repondeur->dernier(), QStringLiteral("Le statut n'a pas pu être modifié"));
    QCOMPARE(statut(c), QStringLiteral("Entretien"));
    QCOMPARE(groupeDe(*f, c), QStringLiteral("Entretien"));
    QCOMPARE(m_processus.size(), 1);
  }

  // Without right 13 the entries of the candidate menu that update him are greyed (the
  // statuses, a new status, the update from a CV file, "Modifier"), and a new
  // status run all the same is refused before its name is asked for; nothing is written.
  void sansDroit13_data() { Support::moteurs_data(); }
  void sansDroit13() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 a = ajouter(QStringLiteral("Alpha"), QStringLiteral("Vivier"));
    QVERIFY(a > 0);
    auto f = ecran();
    QVERIFY(f);
    QTRY_VERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(a)));
    QVERIFY(cliquerCandidat(*f, a));
    for (const bool droit : {true, false}) {
      QStringList droits(21, QStringLiteral("1"));
      if (!droit) droits[13] = QStringLiteral("0");
      principale().Droits = droits.join(u';');
      QVERIFY(clicDroitCandidat(*f, a));
      QCOMPARE(m_menus.last(), f->MenuCandidat);
      // (The re-analysis is shown for a PDF only.)
      for (QAction *e : {f->MenuStatutDeb->menuAction(), f->MenuNouveauStatut, f->MenuMAJdepuisCV,
                         f->MenuModifierCand})
        QVERIFY2(e->isEnabled() == droit, qPrintable(e->text()));
    }
    m_saisies << QStringLiteral("Relance");
    f->MenuNouveauStatut->trigger();  // greyed: nothing
    QCOMPARE(m_repondeur->nombre(), 0);
    f->MenuNouveauStatut_Click();
    QVERIFY(m_invites.isEmpty());
    QCOMPARE(m_repondeur->textes(), QStringList{Fonctionnel::TexteSansDroits()});
    QCOMPARE(statut(a), QStringLiteral("Vivier"));
    QVERIFY(m_processus.isEmpty());
  }

  // "Nouveau statut ...": the name's rules, its place in the status menu (before the former
  // last item), the candidate or the selection written, trigger 7 for one candidate only.
  void nouveau_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QString>("attendu");  // "" : nothing written
    QTest::addColumn<QString>("message");
    for (const auto m : {Support::Moteur::SQLite, Support::Moteur::MariaDB}) {
      const QByteArray s = m == Support::Moteur::MariaDB ? "mariadb " : "sqlite ";
      QTest::newRow((s + "un").constData()) << m << QStringLiteral("en attente, relance") << false
                                            << QStringLiteral("En attente  relance") << QString();
      QTest::newRow((s + "sélection").constData())
          << m << QStringLiteral("Relance 2") << true << QStringLiteral("Relance 2") << QString();
      QTest::newRow((s + "zéro").constData())
          << m << QStringLiteral("0bis") << false << QStringLiteral("0bis") << QString();
      QTest::newRow((s + "chiffre").constData())
          << m << QStringLiteral("3 mois") << false << QString()
          << QStringLiteral("Le statut ne doit pas commencer par un chiffre");
      QTest::newRow((s + "vide").constData()) << m << QString() << false << QString() << QString();
    }
  }
  void nouveau() {
    QFETCH(QString, saisie);
    QFETCH(bool, selection);
    QFETCH(QString, attendu);
    QFETCH(QString, message);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 a = ajouter(QStringLiteral("Alpha"), QStringLiteral("Vivier"));
    const qint64 b = ajouter(QStringLiteral("Bravo"), QStringLiteral("Entretien"));
    const qint64 c = ajouter(QStringLiteral("Charlie"), QStringLiteral("Embauché"));
    auto f = ecran();
    QVERIFY(f);
    QTRY_VERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(c)));
    const QStringList avant = f->etat().MenuStatut;
    QCOMPARE(avant.size(), 3);
    QVERIFY(cliquerCandidat(*f, a));
    if (selection) QVERIFY(cliquerCandidat(*f, b, Qt::ControlModifier));
    QVERIFY(clicDroitCandidat(*f, a));
    m_saisies << saisie;
    f->MenuNouveauStatut->trigger();
    QCOMPARE(m_invites.last(), QStringLiteral("Nom du nouveau statut"));
    QCOMPARE(m_repondeur->textes().isEmpty() ? QString() : m_repondeur->dernier(), message);
    if (attendu.isEmpty()) {
      QCOMPARE(f->etat().MenuStatut, avant);
      QCOMPARE(statut(a), QStringLiteral("Vivier"));
      QCOMPARE(statut(b), QStringLiteral("Entretien"));
      QVERIFY(m_processus.isEmpty());
      return;
    }
    QCOMPARE(statut(a), attendu);
    QCOMPARE(statut(b), selection ? attendu : QStringLiteral("Entretien"));
    QCOMPARE(statut(c), QStringLiteral("Embauché"));
    QCOMPARE(m_processus, selection
                              ? QStringList()
                              : QStringList{QStringLiteral("7;%1;0;").arg(numSoc(a)) + attendu});
    QVERIFY(f->SelectionCV().isEmpty());
    // The tree was built again: the new group is there, open, with its candidates.
    QCOMPARE(groupeDe(*f, a), attendu);
    QVERIFY(f->arbre().noeud(attendu)->deplie);
    QCOMPARE(f->etat().MenuStatut.at(2), attendu);
    QCOMPARE(f->etat().MenuStatut.at(3), avant.at(2));
  }

  // "Renommer" on a group changes every candidate of the base holding that status, also those
  // outside the filter in force; a name beginning with a number is refused silently; the
  // entry is offered only grouped by status and outside synchronised mode.
  void renommer_data() { Support::moteurs_data(); }
  void renommer() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 a = ajouter(QStringLiteral("Alpha"), QStringLiteral("Vivier"));
    const qint64 b = ajouter(QStringLiteral("Bravo"), QStringLiteral("Vivier"));
    const qint64 c = ajouter(QStringLiteral("Charlie"), QStringLiteral("Entretien"));
    auto f = ecran();
    QVERIFY(f);
    QTRY_VERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(c)));
    f->setFiltre(Filtre(QStringLiteral("Nom = ?"), {QStringLiteral("Alpha")}));
    f->InitListeCV();
    QVERIFY(!f->arbre().noeud(QStringLiteral("s%1").arg(b)));

    QVERIFY(clicDroit(*f, QStringLiteral("Vivier")));
    QCOMPARE(m_menus.last(), f->MenuParent);
    QVERIFY(f->MenuRenommer->isEnabled());
    m_saisies << QStringLiteral("2e vivier");
    f->MenuRenommer->trigger();
    QCOMPARE(statut(a), QStringLiteral("Vivier"));
    QVERIFY(m_repondeur->textes().isEmpty());

    QVERIFY(clicDroit(*f, QStringLiteral("Vivier")));
    m_saisies << QStringLiteral("Vivier 2026");
    f->MenuRenommer->trigger();
    QCOMPARE(m_invites.last(), QStringLiteral("Nouveau nom du statut"));
    QCOMPARE(statut(a), QStringLiteral("Vivier 2026"));
    QCOMPARE(statut(b), QStringLiteral("Vivier 2026"));
    QCOMPARE(statut(c), QStringLiteral("Entretien"));
    QCOMPARE(groupeDe(*f, a), QStringLiteral("Vivier 2026"));
    QVERIFY(f->etat().MenuStatut.contains(QStringLiteral("Vivier 2026")));
    QVERIFY(!f->etat().MenuStatut.contains(QStringLiteral("Vivier")));
    QVERIFY(m_processus.isEmpty());
    photo(f.get(), QStringLiteral("statutscv-renomme") + suffixe());

    // Grouped by sector, or in synchronised mode: no rename; by sector no group contact or
    // deletion either (they compare the group's text with the status).
    principale().ModeSynchro = true;
    QVERIFY(clicDroit(*f, QStringLiteral("Vivier 2026")));
    QVERIFY(!f->MenuRenommer->isEnabled());
    principale().ModeSynchro = false;
    f->setTri(ArbreCV::TriSecteur);
    const ArbreCV::Noeud *g = f->arbre().parIndex(1);
    QVERIFY(g && !g->enfants.isEmpty());
    QVERIFY(clicDroit(*f, g->cle));
    QVERIFY(!f->MenuRenommer->isEnabled());
    QVERIFY(!f->MenuSupprimerCat->isEnabled());
    const auto *contacter =
        qobject_cast<QMenu *>(f->findChild<QAction *>(QStringLiteral("MenuTelCat"))->parent());
    QVERIFY(contacter && !contacter->menuAction()->isEnabled());
    m_saisies << QStringLiteral("Autre");
    f->MenuRenommer->trigger();
    QCOMPARE(statut(a), QStringLiteral("Vivier 2026"));
  }

  // "Changer la catégorie des CV affichés": exactly the candidates of the filter in force
  // (those presented in the last 30 days), or with no filter every candidate the list shows
  // (the deleted ones it hides are left as they are). No process.
  void categorieListe_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("filtre");
    QTest::addColumn<QString>("changes");  // letters of the candidates changed
    for (const auto m : {Support::Moteur::SQLite, Support::Moteur::MariaDB}) {
      const QByteArray s = m == Support::Moteur::MariaDB ? "mariadb " : "sqlite ";
      QTest::newRow((s + "présentés").constData()) << m << true << QStringLiteral("A");
      QTest::newRow((s + "sans filtre").constData()) << m << false << QStringLiteral("ABC");
    }
  }
  void categorieListe() {
    QFETCH(bool, filtre);
    QFETCH(QString, changes);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QMap<QChar, qint64> n;
    n[u'A'] = ajouter(QStringLiteral("Alpha"), QStringLiteral("Vivier"));
    n[u'B'] = ajouter(QStringLiteral("Bravo"), QStringLiteral("Vivier"));
    n[u'C'] = ajouter(QStringLiteral("Charlie"), QStringLiteral("Entretien"));
    n[u'D'] = ajouter(QStringLiteral("Delta"), QStringLiteral("CV supprimés"));
    const auto evenement = [](qint64 cv, int jours, const QString &texte) {
      return Sql::inserer(QStringLiteral("Evenements"),
                          {{QStringLiteral("NumSoc"), numSoc(cv)},
                           {QStringLiteral("DateEvenement"),
                            Sql::valeurDate(Horloge::maintenant().addDays(-jours))},
                           {QStringLiteral("Detail"), texte}}) > 0;
    };
    QVERIFY(evenement(n[u'A'], 3, QStringLiteral("CV présenté à la société Orbe")));
    QVERIFY(evenement(n[u'B'], 45, QStringLiteral("CV présenté à la société Orbe")));
    QVERIFY(evenement(n[u'C'], 2, QStringLiteral("Appel")));
    auto f = ecran();
    QVERIFY(f);
    QTRY_VERIFY(f->arbre().noeud(QStringLiteral("s%1").arg(n[u'C'])));
    if (filtre) f->MenuCVPresentes30_Click();
    f->Image8_Click();
    QCOMPARE(m_menus.last(), f->MenuParamCV);
    QVERIFY(f->MenuPnChangerCat->isEnabled());
    m_saisies << QStringLiteral("Relancés");
    f->MenuPnChangerCat->trigger();
    QCOMPARE(m_invites.last(), QStringLiteral("Nom de la catégorie"));
    for (const QChar c : QStringLiteral("ABCD")) {
      const QString avant =
          c == u'D' ? QStringLiteral("CV supprimés")
                    : (c == u'C' ? QStringLiteral("Entretien") : QStringLiteral("Vivier"));
      QCOMPARE(statut(n[c]), changes.contains(c) ? QStringLiteral("Relancés") : avant);
    }
    QVERIFY(m_processus.isEmpty());
    QCOMPARE(groupeDe(*f, n[u'A']), QStringLiteral("Relancés"));
  }

  // "Extraire" prints the group's candidates, also a deferred group whose candidates the tree
  // has not loaded; the status list is read once on demand.
  void extraire_data() { Support::moteurs_data(); }
  void extraire() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QCOMPARE(Support::SemerCandidats({1200, 20260316, QDate(2026, 3, 2)}), 1200);
    int apercus = 0;
    ModImpression::DefinirApercu([&apercus](PageWeb &) {
      ++apercus;
      return false;
    });
    auto f = ecran();
    QVERIFY(f);
    QTRY_VERIFY(f->arbre().nombre() > 0);
    // A deferred group: its only child is the placeholder.
    const ArbreCV::Noeud *differe = nullptr;
    for (const ArbreCV::Noeud *r : f->arbre().racines())
      if (r->enfants.size() == 1 && r->enfants.first()->texte.endsWith(QStringLiteral(" Contacts")))
        differe = r;
    QVERIFY(differe);
    const QString groupe = differe->texte;
    const int nombre =
        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM CV WHERE StatutCV = ?"), {groupe}).toInt();
    QVERIFY2(nombre > 20, qPrintable(groupe));
    QVERIFY(clicDroit(*f, differe->cle));
    f->MenuExtraire->trigger();
    QCOMPARE(apercus, 1);
    const QString page = Systeme::LireFichier(ModImpression::CheminPage());
    QVERIFY(page.contains(QStringLiteral("Candidats ") + groupe.toHtmlEscaped()));
    QVERIFY2(page.contains(QStringLiteral("Nombre d'occurrences : %1").arg(nombre)),
             qPrintable(page.right(400)));

    // The status list: read from the base when empty, then kept.
    QVERIFY(!f->listStatutscv().isEmpty());  // the status build filled it
    f->setTri(ArbreCV::TriSecteur);
    QVERIFY(f->listStatutscv().isEmpty());
    f->gelisteStatutCV();
    const QString liste = f->listStatutscv();
    QCOMPARE(liste, StatutsCV::ListeStatuts());
    QVERIFY(liste.split(QStringLiteral("\r\n")).contains(groupe));
    QVERIFY(Sql::modifier(QStringLiteral("CV"),
                          {{QStringLiteral("StatutCV"), QStringLiteral("Zzz")}},
                          Filtre(QStringLiteral("StatutCV = ?"), {groupe})) > 0);
    f->gelisteStatutCV();
    QCOMPARE(f->listStatutscv(), liste);
  }
};

QTEST_MAIN(TstStatutsCV)
#include "tst_statutscv.moc"
