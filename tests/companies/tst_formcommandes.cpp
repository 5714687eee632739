// The company menu driven on the company screen, on a seeded base of both engines: a right
// click on a company, then "Supprimer" (to the trash, then for good), "Fusionner", a category
// and a new one; the contact commands and their screens; the predefined filters, the refresh,
// the export and the prints of the list. With TAMSROW_TEST_SHOTS set, the screen and its menu
// are saved there as pictures.
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QtTest>

#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "companies/alertessocietes.h"
#include "companies/categoriessocietes.h"
#include "companies/commandessocietes.h"
#include "companies/fichesociete.h"
#include "companies/formfusion.h"
#include "companies/formsocietes.h"
#include "companies/journalsuppression.h"
#include "companies/reglesfiche.h"
#include "data/categories.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "imports/listeemails.h"
#include "imports/repriseliste.h"
#include "imports/saisiesimplifiee.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"
#include "ui/controles.h"

// A stand-in for the screens of other folders: records the operations called on it.
class EcranTemoin : public QWidget {
  Q_OBJECT
 public:
  QStringList appels;
  Q_INVOKABLE void AfficherItem(qint64 num) {
    appels << QStringLiteral("AfficherItem %1").arg(num);
  }
  Q_INVOKABLE void EcrireChamp(const QString &nom, const QString &valeur) {
    appels << nom + QLatin1Char('=') + valeur;
  }
  Q_INVOKABLE void AfficherRepondre() { appels << QStringLiteral("AfficherRepondre"); }
};

namespace {

void photo(QWidget *w, const QString &nom) {
  Support::photo(w, nom + Support::suffixe());
}

qint64 societe(const QString &nom, const QString &categorie, const QVariantMap &autres = {}) {
  QVariantMap c{{QStringLiteral("RaisonSociale"), nom}, {QStringLiteral("Categorie"), categorie}};
  for (auto it = autres.cbegin(); it != autres.cend(); ++it) c.insert(it.key(), it.value());
  return Sql::inserer(QStringLiteral("Societes"), c);
}

int compter(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toInt();
}

QString categorie(qint64 num) {
  return Sql::valeur(QStringLiteral("SELECT Categorie FROM Societes WHERE Num = ?"), {num})
      .toString();
}

QString cle(qint64 num) {
  return QStringLiteral("s") + QString::number(num);
}

void cliquer(FormProspect *f, qint64 num, Qt::MouseButton bouton = Qt::LeftButton,
             Qt::KeyboardModifiers touches = {}) {
  QTreeWidgetItem *n = f->liste->Noeud(cle(num));
  QVERIFY2(n, qPrintable(cle(num)));
  f->liste->scrollToItem(n);
  QTest::mouseClick(f->liste->viewport(), bouton, touches, f->liste->visualItemRect(n).center());
}

QAction *article(QMenu *menu, const QString &texte) {
  for (QAction *a : menu->actions()) {
    if (a->text() == texte) return a;
    if (a->menu())
      if (QAction *b = article(a->menu(), texte)) return b;
  }
  return nullptr;
}

// Every right but `refuse`.
QString droitsSans(int refuse) {
  QStringList d(21, QStringLiteral("1"));
  d[refuse] = QStringLiteral("0");
  return d.join(QLatin1Char(';'));
}

EcranTemoin *temoin(const QString &nom) {
  return qobject_cast<EcranTemoin *>(Ecrans::SiCharge(nom));
}

}  // namespace

class TstFormCommandes : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  QList<QMenu *> m_menus;
  QStringList m_processus;
  QStringList m_impressions;

  bool ouvrir() {
    m_base.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    Parametres::InitialiserDefauts();
    AlertesSocietes::ReinitAlertes();
    principale().Utilisateur = QStringLiteral("Paul");
    m_menus.clear();
    m_processus.clear();
    m_impressions.clear();
    ModProcessus::LancerProcessus.Lier([this](int declencheur, qint64 numSoc, qint64 numContact,
                                              const QString &valeur) {
      m_processus
          << QStringLiteral("%1 %2 %3 %4").arg(declencheur).arg(numSoc).arg(numContact).arg(valeur);
    });
    CommandesSocietes::impressions().imprimerRequete = [this](const QString &titre,
                                                              const Filtre &requete) {
      QStringList noms;
      QSqlQuery q = Sql::executer(requete);
      while (q.next()) noms << q.value(1).toString();
      m_impressions << titre + QStringLiteral(" : ") + noms.join(QLatin1Char(','));
    };
    CommandesSocietes::impressions().imprimerDossierSociete = [this](qint32 num) {
      m_impressions << QStringLiteral("dossier %1").arg(num);
    };
    for (const char *nom : {"FormCV", "FormAO", "FormEnvoiMail"})
      Ecrans::Enregistrer(QString::fromLatin1(nom), [nom] {
        auto *e = new EcranTemoin;
        e->setObjectName(QString::fromLatin1(nom));
        return e;
      });
    return m_base->ouverte();
  }

  FormProspect *ecran() {
    Societes::EnregistrerEcrans();
    auto *f = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
    if (!f) return nullptr;
    f->resize(1300, 700);
    f->show();
    f->DefinirMontreur([this](QMenu *m, const QPoint &) { m_menus << m; });
    return f;
  }

  // A right click on company `num` opens the company menu; its item `texte` is chosen.
  bool choisir(FormProspect *f, qint64 num, const QString &texte) {
    m_menus.clear();
    cliquer(f, num, Qt::RightButton);
    if (m_menus.value(0) != f->MenuProspect) return false;
    QAction *a = article(f->MenuProspect, texte);
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
  }

 private slots:
  void cleanup() {
    FormProspect::DefinirSaisie({});
    ModProcessus::LancerProcessus.Delier();
    CommandesSocietes::RetablirImpressions();
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
  }

  // "Supprimer" to the trash, cancelled from the trash, then for good; "Fusionner" with the
  // card's company twice and then with two; a category and a new one for a selection.
  // Out of the trash by a category, and back: the category menu reads the trash in French,
  // its item carrying the stored name.
  void corbeilleParCategorie_data() { Support::moteurs_data(); }
  void corbeilleParCategorie() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 azur = societe(QStringLiteral("Azur"), QStringLiteral("Clients"));
    const qint64 ancienne = societe(QStringLiteral("Ancienne"), QStringLiteral("Corbeille Trash"));
    FormProspect *p = ecran();
    QVERIFY(p);
    QVERIFY(!article(p->MenuCategorieSoc, QStringLiteral("Corbeille Trash")));
    QAction *aLaCorbeille = article(p->MenuCategorieSoc, QStringLiteral("Corbeille"));
    QVERIFY(aLaCorbeille);
    p->MenuAfficherCorbeille->trigger();
    cliquer(p, ancienne);
    article(p->MenuCategorieSoc, QStringLiteral("Clients"))->trigger();
    QCOMPARE(categorie(ancienne), QStringLiteral("Clients"));
    cliquer(p, azur);
    aLaCorbeille->trigger();
    QCOMPARE(categorie(azur), QStringLiteral("Corbeille Trash"));
  }

  // The trash is reached only by "Supprimer": its name, stored or as read, in any case, with
  // accents or blanks, is refused with its sentence wherever a category is typed for companies
  // (a new category, a rename, the card's field, the quick entry, a pasted list, a list file),
  // even for a user holding every right; nothing is written. A name that only resembles it
  // passes. Characters one cannot see (a zero-width space, a soft hyphen, a direction mark,
  // blanks of other kinds) are dropped before the check and the store: they neither hide the
  // trash's name nor stay in a category stored.
  void nomDeLaCorbeille_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QString>("stockee");  // the new category's key, when not refused
    Support::lignesMoteurs("nom stocké", QStringLiteral("Corbeille Trash"), true, QString());
    Support::lignesMoteurs("casse et blancs", QStringLiteral("  corbeille   TRASH "), true,
                           QString());
    Support::lignesMoteurs("accents", QStringLiteral("Corbéille Träsh"), true, QString());
    Support::lignesMoteurs("nom lu", QStringLiteral("CORBEILLE"), true, QString());
    Support::lignesMoteurs("espace de largeur nulle", QStringLiteral("Corbeille\u200B"), true,
                           QString());
    Support::lignesMoteurs("tiret conditionnel et marque de sens",
                           QStringLiteral("Corb\u00ADeil\u200Ele Tr\u2060ash"), true, QString());
    Support::lignesMoteurs("blancs insécables", QStringLiteral("\u00A0Corbeille\u202F"), true,
                           QString());
    Support::lignesMoteurs("nom voisin", QStringLiteral("Corbeilles"), false,
                           QStringLiteral("CORBEILLES"));
    Support::lignesMoteurs("nom voisin et invisible", QStringLiteral("Clients\u200B\uFEFF VIP"),
                           false, QStringLiteral("CLIENTS VIP"));
  }
  void nomDeLaCorbeille() {
    QFETCH(QString, nom);
    QFETCH(bool, refuse);
    QFETCH(QString, stockee);
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 azur = societe(QStringLiteral("Azur"), QStringLiteral("Clients"));
    const QString refus = Categories::RefusNomCategorie(nom);
    QCOMPARE(refus.isEmpty(), !refuse);
    if (refuse) QVERIFY2(refus.contains(QStringLiteral("corbeille")), qPrintable(refus));
    FormProspect *p = ecran();
    QVERIFY(p);
    Systeme::RepondeurEnregistreur messages;
    FormProspect::DefinirSaisie(
        [&](const QString &, const QString &, const QString &) { return nom; });

    // "Nouvelle catégorie" on the company.
    QVERIFY(choisir(p, azur, QStringLiteral("Nouvelle catégorie")));
    if (refuse) {
      QCOMPARE(messages.textes(), QStringList{refus});
      QCOMPARE(categorie(azur), QStringLiteral("Clients"));
    } else {
      QCOMPARE(categorie(azur), stockee);
      if (Categories::NomCategorie(nom) == nom) return;
      // The card's field stores it without what one cannot see.
      ReglesFiche::Champs affiches{{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                                   {QStringLiteral("Categorie"), stockee}};
      ReglesFiche::Champs champs = affiches;
      champs[QStringLiteral("Categorie")] = nom;
      const QVariantMap lue{{QStringLiteral("Num"), azur},
                            {QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                            {QStringLiteral("Categorie"), stockee}};
      QString erreur;
      const Fiches::Changements ch =
          ReglesFiche::ChangementsFiche(lue, affiches, champs, QStringLiteral("Paul"), {}, &erreur);
      QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
      QCOMPARE(ch.value(QStringLiteral("Categorie")).valeur.toString(),
               QStringLiteral("Clients VIP"));
      return;
    }
    // The category's "Renommer".
    QTreeWidgetItem *groupe = p->liste->Noeud(QStringLiteral("CLIENTS"));
    QVERIFY(groupe);
    QTest::mouseClick(p->liste->viewport(), Qt::RightButton, {},
                      p->liste->visualItemRect(groupe).center());
    messages.vider();
    p->MenuRenommerCat->trigger();
    QCOMPARE(messages.textes(), QStringList{refus});
    QCOMPARE(categorie(azur), QStringLiteral("Clients"));
    QString erreur;
    QCOMPARE(CategoriesSocietes::Renommer(QStringLiteral("Clients"), nom, &erreur), -1);
    QCOMPARE(erreur, refus);

    // The card's category field.
    ReglesFiche::Champs affiches{{QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                                 {QStringLiteral("Categorie"), QStringLiteral("Clients")}};
    ReglesFiche::Champs champs = affiches;
    champs[QStringLiteral("Categorie")] = nom;
    const QVariantMap lue{{QStringLiteral("Num"), azur},
                          {QStringLiteral("RaisonSociale"), QStringLiteral("Azur")},
                          {QStringLiteral("Categorie"), QStringLiteral("Clients")}};
    erreur.clear();
    QVERIFY(
        ReglesFiche::ChangementsFiche(lue, affiches, champs, QStringLiteral("Paul"), {}, &erreur)
            .isEmpty());
    QCOMPARE(erreur, refus);

    // The imports' typed category: the quick entry, a pasted list, a list file.
    SaisieSimplifiee::Saisie s;
    s.RaisonSociale = QStringLiteral("Dauphin Conseil");
    s.Nom = QStringLiteral("Morel");
    s.Categorie = nom;
    const SaisieSimplifiee::Resultat rs = SaisieSimplifiee::Enregistrer(s);
    QVERIFY(!rs.ok);
    QCOMPARE(rs.message, refus);
    const ListeEmails::Resultat rl =
        ListeEmails::ImporterListeEmails(QStringLiteral("l.morel@dauphin.fr"), nom);
    QVERIFY(rl.refuse);
    QCOMPARE(rl.avis.message, refus);
    RepriseListe::EtatReprise e;
    RepriseListe::Initialiser(e, {});
    // A copy: a run may write beside its file.
    e.Fic = QDir(Plateforme::DossierTemp()).filePath(QStringLiteral("clients-windows.csv"));
    QFile::remove(e.Fic);
    QVERIFY(QFile::copy(Support::fixture(QStringLiteral("listimport/clients-windows.csv")), e.Fic));
    RepriseListe::AnalyserFichier(e);
    e.Categorie = nom;
    const RepriseListe::ResultatRun rr = RepriseListe::Integrer(e, {});
    QVERIFY(!rr.lance);
    QCOMPARE(rr.message, refus);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toInt(), 1);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Contacts")).toInt(), 0);
  }

  // Without right 0 the company menu greys what would change the company's category (a
  // category, a new one): refused before it is chosen, not after.
  void categorieSansDroit0_data() { Support::moteurs_data(); }
  void categorieSansDroit0() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 azur = societe(QStringLiteral("Azur"), QStringLiteral("Clients"));
    FormProspect *p = ecran();
    QVERIFY(p);
    for (const bool droit : {false, true}) {
      QStringList droits(21, QStringLiteral("1"));
      if (!droit) droits[0] = QStringLiteral("0");
      principale().Droits = droits.join(u';');
      m_menus.clear();
      cliquer(p, azur, Qt::RightButton);
      QCOMPARE(m_menus.value(0), p->MenuProspect);
      QCOMPARE(p->MenuCategorieSoc->menuAction()->isEnabled(), droit);
      QCOMPARE(p->MenuNewCat->isEnabled(), droit);
    }
  }

  // The category menu's commands and the company file's print are greyed by the rights as
  // they are at each right click: a right removed while the screen is open counts at the next
  // one, and nothing greyed is offered first and refused after.
  void menusSelonDroits_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<int>("droit");
    QTest::addColumn<QStringList>("grises");
    Support::lignesMoteurs(
        "sans droit 0", 0,
        QStringList{QStringLiteral("MenuRenommerCat"), QStringLiteral("MenuAffCatServ")});
    Support::lignesMoteurs(
        "sans droit 1", 1,
        QStringList{QStringLiteral("MenuSupprimerCat"), QStringLiteral("MenuImprimerProspect")});
    Support::lignesMoteurs(
        "sans droit 4", 4,
        QStringList{QStringLiteral("ImprimerCategorie"), QStringLiteral("ImprimerToutesCat")});
  }
  void menusSelonDroits() {
    QFETCH(int, droit);
    QFETCH(QStringList, grises);
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 azur = societe(QStringLiteral("Azur"), QStringLiteral("Clients"));
    FormProspect *p = ecran();
    QVERIFY(p);
    const auto retablir = qScopeGuard([] { principale().Droits.clear(); });
    const QStringList noms{
        QStringLiteral("MenuRenommerCat"),   QStringLiteral("MenuAffCatServ"),
        QStringLiteral("MenuSupprimerCat"),  QStringLiteral("ImprimerCategorie"),
        QStringLiteral("ImprimerToutesCat"), QStringLiteral("MenuImprimerProspect")};
    for (const bool retire : {false, true}) {
      QStringList droits(21, QStringLiteral("1"));
      if (retire) droits[droit] = QStringLiteral("0");
      principale().Droits = droits.join(u';');
      m_menus.clear();
      cliquer(p, azur, Qt::RightButton);
      QCOMPARE(m_menus.value(0), p->MenuProspect);
      QTreeWidgetItem *groupe = p->liste->Noeud(QStringLiteral("CLIENTS"));
      QVERIFY(groupe);
      QTest::mouseClick(p->liste->viewport(), Qt::RightButton, {},
                        p->liste->visualItemRect(groupe).center());
      QCOMPARE(m_menus.value(1), p->MenuCategorie);
      for (const QString &nom : noms) {
        const QAction *a = p->findChild<QAction *>(nom);
        QVERIFY2(a, qPrintable(nom));
        QVERIFY2(a->isEnabled() == !(retire && grises.contains(nom)),
                 qPrintable(nom + (retire ? QStringLiteral(" retiré") : QString())));
      }
    }
  }

  void menuSociete_data() { Support::moteurs_data(); }
  void menuSociete() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 azur = societe(QStringLiteral("Azur"), QStringLiteral("Clients"));
    const qint64 bleu = societe(QStringLiteral("Bleu"), QStringLiteral("Clients"));
    const qint64 cyan = societe(QStringLiteral("Cyan"), QStringLiteral("Pistes"),
                                {{QStringLiteral("CP"), QStringLiteral("69001")}});
    const qint64 delta = societe(QStringLiteral("Delta"), QStringLiteral("Pistes"));
    const qint64 roux = Sql::inserer(
        QStringLiteral("Contacts"),
        {{QStringLiteral("NumSoc"), cyan}, {QStringLiteral("Nom"), QStringLiteral("Roux")}});
    FormProspect *p = ecran();
    QVERIFY(p);
    Systeme::RepondeurEnregistreur messages;
    const auto nombre = [p] {
      return p->NbContacts->text().split(u' ', Qt::SkipEmptyParts).value(0).toInt();
    };
    const int avant = nombre();

    // To the trash: the question, the row, the tree, the card and the count; the user is told
    // where it went.
    cliquer(p, cyan, Qt::LeftButton);
    QTRY_VERIFY(!p->Carte->Resume[0]->text().isEmpty() && !p->Carte->NomVcard.isEmpty());
    QTRY_VERIFY(p->Carte->Croix->isVisible());
    QVERIFY(choisir(p, cyan, QStringLiteral("Supprimer")));
    QCOMPARE(messages.textes().value(messages.textes().size() - 2),
             QStringLiteral("Confirmez-vous la suppression de cette société ?"));
    QVERIFY2(messages.dernier().startsWith(
                 QStringLiteral("La société a été placée dans la corbeille.")) &&
                 messages.dernier().contains(QStringLiteral("« Afficher la Corbeille »")),
             qPrintable(messages.dernier()));
    QCOMPARE(categorie(cyan), QStringLiteral("Corbeille Trash"));
    QVERIFY(!p->liste->Noeud(cle(cyan)));
    QCOMPARE(p->Num(), 0);
    // Nothing of it stays on the card: name, fields, business cards, its mark on the map.
    QCOMPARE(p->Carte->Resume[0]->text(), QString());
    QVERIFY(!p->Carte->Croix->isVisible());
    QCOMPARE(p->Carte->Champ(QStringLiteral("RaisonSociale"))->text(), QString());
    QVERIFY(p->Carte->NomVcard.isEmpty());
    QCOMPARE(p->Carte->ListeContacts->count(), 0);
    QCOMPARE(nombre(), avant - 1);
    // Nor its contact in the contacts' view.
    p->ChoisirTri(3);
    QVERIFY(!p->liste->Noeud(QStringLiteral("s%1 %2").arg(cyan).arg(roux)));
    p->ChoisirTri(1);
    QVERIFY(Systeme::LireTexte(Systeme::FichierJournal())
                .contains(QStringLiteral("Suppression société dans Corbeille-Trash: Cyan (") +
                          QString::number(cyan) + QLatin1Char(')')));

    // From the trash, "Annuler": nothing changes but the tree is built again.
    p->MenuAfficherCorbeille->trigger();
    QVERIFY(p->liste->Noeud(cle(cyan)));
    QCOMPARE(nombre(), avant);
    QTreeWidgetItem *corbeille = p->liste->Noeud(cle(cyan))->parent();
    QVERIFY(corbeille);
    QCOMPARE(corbeille->text(0), QStringLiteral("Corbeille"));
    Ecrans::Obtenir(QStringLiteral("FormNewCal"));
    Ecrans::Obtenir(QStringLiteral("FormJourCalendrier"));
    messages.repondre({2, 2});
    QVERIFY(choisir(p, cyan, QStringLiteral("Supprimer")));
    QVERIFY(messages.dernier().startsWith(
        QStringLiteral("Confirmez-vous la suppression définitive de Cyan ?")));
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Contacts")), 1);
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormNewCal")));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormJourCalendrier")));
    cliquer(p, cyan, Qt::LeftButton, Qt::ControlModifier);
    QVERIFY(!p->SelectionMultiple().isEmpty());
    p->MenuSupprimer_Click();
    QVERIFY(messages.dernier().contains(QStringLiteral("TOUTES ces sociétés")));
    QVERIFY(p->SelectionMultiple().isEmpty());
    QCOMPARE(categorie(cyan), QStringLiteral("Corbeille Trash"));
    photo(p, QStringLiteral("commandes-corbeille"));
    QVERIFY(choisir(p, cyan, QStringLiteral("Supprimer")));
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes WHERE Num = ?"), {cyan}), 0);
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Contacts")), 0);
    QVERIFY(Systeme::LireTexte(JournalSuppression::Fichier()).contains(QStringLiteral("Roux")));
    QCOMPARE(p->Num(), 0);
    QVERIFY(!p->liste->Noeud(cle(cyan)));

    // Without right 1 the command refuses, whatever the menu showed.
    principale().Droits = droitsSans(1);
    cliquer(p, delta);
    p->MenuSupprimer_Click();
    QCOMPARE(messages.dernier(), CommandesSocietes::RefusDroits());
    QCOMPARE(categorie(delta), QStringLiteral("Pistes"));
    principale().Droits.clear();

    // "Fusionner": a first Ctrl+click on the card's company puts it in twice, which is one.
    cliquer(p, azur);
    cliquer(p, azur, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(p->SelectionMultiple().trimmed(), QStringLiteral("%1 %1").arg(azur));
    messages.vider();
    QVERIFY(choisir(p, azur, QStringLiteral("Fusionner")));
    QCOMPARE(messages.dernier(),
             QStringLiteral("Il faut deux entités de sélectionnées pour réaliser une fusion"));
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormFusion")));
    cliquer(p, bleu, Qt::LeftButton, Qt::ControlModifier);
    QVERIFY(choisir(p, azur, QStringLiteral("Fusionner")));
    auto *fusion = qobject_cast<FormFusion *>(Ecrans::SiCharge(QStringLiteral("FormFusion")));
    QVERIFY(fusion && fusion->isVisible());
    QCOMPARE(fusion->Num1(), azur);
    QCOMPARE(fusion->Num2(), bleu);
    QCOMPARE(fusion->TableOri(), QStringLiteral("Societes"));
    fusion->Annuler_Click();
    QTRY_VERIFY(!Ecrans::EstCharge(QStringLiteral("FormFusion")));
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM Societes")), 3);

    // A category for a selection: both rows, the selection emptied, the group opened, the
    // processes planned for the card's company only.
    cliquer(p, azur);
    cliquer(p, bleu, Qt::LeftButton, Qt::ControlModifier);
    m_menus.clear();
    cliquer(p, bleu, Qt::RightButton);
    QCOMPARE(m_menus.value(0), p->MenuProspect);
    p->MenuProspect->popup(p->mapToGlobal(QPoint(200, 200)));
    p->MenuCategorieSoc->popup(p->mapToGlobal(QPoint(380, 260)));
    photo(p->MenuProspect, QStringLiteral("commandes-menu"));
    photo(p->MenuCategorieSoc, QStringLiteral("commandes-menu-categories"));
    p->MenuCategorieSoc->hide();
    p->MenuProspect->hide();
    QAction *piste = article(p->MenuCategorieSoc, QStringLiteral("Pistes"));
    QVERIFY(piste);
    piste->trigger();
    QCOMPARE(categorie(azur), QStringLiteral("Pistes"));
    QCOMPARE(categorie(bleu), QStringLiteral("Pistes"));
    QVERIFY(p->SelectionMultiple().isEmpty());
    QCOMPARE(m_processus, QStringList{QStringLiteral("3 %1 0 Pistes").arg(bleu)});
    QCOMPARE(p->Fiche().value(QStringLiteral("Categorie")).toString(), QStringLiteral("Pistes"));
    QVERIFY(p->liste->Noeud(QStringLiteral("PISTES"))->isExpanded());

    // A new category typed with accents and doubled blanks; a name beginning with a year.
    QStringList invites;
    FormProspect::DefinirSaisie([&](const QString &invite, const QString &, const QString &) {
      invites << invite;
      return invites.size() == 1 ? QStringLiteral("2024 salons")
                                 : QStringLiteral(" grands   comptes d'été ");
    });
    cliquer(p, delta);
    QVERIFY(choisir(p, delta, QStringLiteral("Nouvelle catégorie")));
    QCOMPARE(invites.value(0), QStringLiteral("Nom de la nouvelle catégorie"));
    QCOMPARE(categorie(delta), QStringLiteral("Pistes"));
    QVERIFY(choisir(p, delta, QStringLiteral("Nouvelle catégorie")));
    QCOMPARE(categorie(delta), QStringLiteral("GRANDS COMPTES D ETE"));
    QVERIFY(p->liste->Noeud(QStringLiteral("GRANDS COMPTES D ETE"))->isExpanded());
    QVERIFY(article(p->MenuCategorieSoc, QStringLiteral("GRANDS COMPTES D ETE")));
    QVERIFY(p->ListeCategories().contains(QStringLiteral("GRANDS COMPTES D ETE")));
    // Without right 0 the category commands refuse.
    principale().Droits = droitsSans(0);
    QVERIFY(choisir(p, delta, QStringLiteral("Pistes")));
    QCOMPARE(messages.dernier(), CommandesSocietes::RefusModification());
    QCOMPARE(categorie(delta), QStringLiteral("GRANDS COMPTES D ETE"));
  }

  // Reaching a company or a selection by mail, telephone, fax and letter; its candidate, a job
  // description and the company file.
  void contacter_data() { Support::moteurs_data(); }
  void contacter() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 azur = societe(QStringLiteral("Azur"), QStringLiteral("Clients"),
                                {{QStringLiteral("NomContact"), QStringLiteral("Jean Roux")},
                                 {QStringLiteral("Email"), QStringLiteral("jr@azur.example")},
                                 {QStringLiteral("Fax"), QStringLiteral("01.23 45")},
                                 {QStringLiteral("Telephone"), QStringLiteral("0102030405")},
                                 {QStringLiteral("Ville"), QStringLiteral("Lyon")}});
    const qint64 bleu = societe(QStringLiteral("PARTICULIER Bleu"), QStringLiteral("Clients"));
    FormProspect *p = ecran();
    QVERIFY(p);
    Systeme::RepondeurEnregistreur messages;
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QString());
    messages.repondre({2});
    QVERIFY(choisir(p, azur, QStringLiteral("Contacter par E-mail")));
    QCOMPARE(messages.dernier(), CommandesSocietes::QuestionAdresse());
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormEnvoiMail")));

    Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("paul@example.org"));
    QVERIFY(choisir(p, azur, QStringLiteral("Contacter par E-mail")));
    EcranTemoin *mail = temoin(QStringLiteral("FormEnvoiMail"));
    QVERIFY(mail);
    QCOMPARE(mail->property("Destinataire").toString(),
             QStringLiteral("Jean Roux<jr@azur.example>"));
    QCOMPARE(mail->property("Nom").toString(), QStringLiteral("Jean Roux"));
    QCOMPARE(mail->property("NumSoc").toLongLong(), azur);
    QCOMPARE(mail->appels, QStringList{QStringLiteral("AfficherRepondre")});

    Parametres::FixerValeur(QStringLiteral("MailFax"), QStringLiteral("#fax#@fax.example"));
    Parametres::FixerValeur(QStringLiteral("ObjetFax"), QStringLiteral("Télécopie"));
    Parametres::FixerValeur(QStringLiteral("EmailSociete"), QStringLiteral("contact@moi.example"));
    QVERIFY(choisir(p, azur, QStringLiteral("Contacter par FAX")));
    QCOMPARE(mail->property("Destinataire").toString(), QStringLiteral("012345@fax.example"));
    QCOMPARE(mail->property("Sujet").toString(), QStringLiteral("Télécopie"));
    QCOMPARE(mail->property("Emetteur").toString(), QStringLiteral("contact@moi.example"));
    QCOMPARE(mail->property("Nom").toString(), QString());

    QVERIFY(choisir(p, azur, QStringLiteral("Contacter par téléphone")));
    QWidget *appel = Ecrans::SiCharge(QStringLiteral("FormAppelTel"));
    QVERIFY(appel && appel->property("Text1").isValid());
    // The call window names whom it calls: its "Absent" outcome says it.
    QVERIFY2(
        appel->property("Nom").toString().contains(QStringLiteral("Roux"), Qt::CaseInsensitive),
        qPrintable(appel->property("Nom").toString()));

    // A selection: the campaigns, on exactly the selected companies.
    cliquer(p, bleu, Qt::LeftButton, Qt::ControlModifier);
    for (const auto &[texte, type] : {std::pair{"Contacter par E-mail", "TypeMail"},
                                      std::pair{"Contacter par téléphone", "TypePhone"},
                                      std::pair{"Contacter par courrier postal", "TypeAdr"}}) {
      principale().EcranEnCours = QStringLiteral("0");
      m_menus.clear();
      cliquer(p, bleu, Qt::RightButton);
      QAction *a = article(p->MenuProspect, QString::fromUtf8(texte));
      QVERIFY(a && a->isEnabled());
      a->trigger();
      QWidget *campagne = Ecrans::SiCharge(QStringLiteral("FormMailing"));
      QVERIFY(campagne);
      QCOMPARE(campagne->property("TypeCampagne").toString(), QString::fromLatin1(type));
      QCOMPARE(principale().EcranEnCours, QStringLiteral("2"));
      QCOMPARE(principale().FiltreCourant.sql(),
               QStringLiteral("Societes.Num IN (%1,%2)").arg(azur).arg(bleu));
    }
    principale().FiltreCourant = Filtre();

    // A letter for the company alone.
    cliquer(p, azur);
    QVERIFY(choisir(p, azur, QStringLiteral("Contacter par courrier postal")));
    QVERIFY(Ecrans::EstCharge(QStringLiteral("FormEnvoiCourrier")));

    // The candidate of a private company, or the message when it has none.
    QVERIFY(choisir(p, bleu, QStringLiteral("Consulter son CV")));
    QCOMPARE(messages.dernier(), CommandesSocietes::PasDeCV());
    const qint64 cv = Sql::inserer(
        QStringLiteral("CV"),
        {{QStringLiteral("NumSoc"), bleu}, {QStringLiteral("Nom"), QStringLiteral("Bleu")}});
    QVERIFY(choisir(p, bleu, QStringLiteral("Consulter son CV")));
    QCOMPARE(temoin(QStringLiteral("FormCV"))->appels,
             QStringList{QStringLiteral("AfficherItem %1").arg(cv)});

    // A job description for the company, and its file.
    QVERIFY(choisir(p, azur, QStringLiteral("Créer une description de poste")));
    const QStringList ao = temoin(QStringLiteral("FormAO"))->appels;
    QVERIFY2(ao.contains(QStringLiteral("NumSoc=%1").arg(azur)) &&
                 ao.contains(QStringLiteral("RaisonSociale=Azur")) &&
                 ao.contains(QStringLiteral("Ville=Lyon")) &&
                 ao.contains(QStringLiteral("Email=jr@azur.example")),
             qPrintable(ao.join(QLatin1Char('|'))));
    QVERIFY(choisir(p, azur, QStringLiteral("Imprimer le dossier société")));
    QCOMPARE(m_impressions, QStringList{QStringLiteral("dossier %1").arg(azur)});

    // "Modifier" shows the identity frame.
    p->CadreBleu1->hide();
    QVERIFY(choisir(p, azur, QStringLiteral("Modifier")));
    QVERIFY(p->CadreBleu1->isVisible());
  }

  // The predefined filters from the filter menu, the refresh, and the list's export and prints
  // with their rights.
  void filtresEtListe_data() { Support::moteurs_data(); }
  void filtresEtListe() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const QDateTime t = Horloge::maintenant();
    const qint64 azur = societe(QStringLiteral("Azur"), QStringLiteral("Clients"),
                                {{QStringLiteral("DateCreation"), t.addDays(-3)}});
    const qint64 bleu = societe(QStringLiteral("Bleu"), QStringLiteral("Clients"),
                                {{QStringLiteral("DateCreation"), t.addDays(-60)}});
    societe(QStringLiteral("Privée"), QStringLiteral("CANDIDATS"));
    Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), bleu},
                                                {QStringLiteral("DateEvenement"), t.addDays(-40)}});
    Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), azur},
                                                {QStringLiteral("DateEvenement"), t.addDays(-1)}});
    FormProspect *p = ecran();
    QVERIFY(p);
    Systeme::RepondeurEnregistreur messages;

    // "Sociétés inactives" from the Régions mode: the Catégories mode and the inactive ones.
    p->ChoisirTri(4);
    QString reponse = t.addDays(-30).toString(QStringLiteral("dd/MM/yyyy"));
    QStringList invites;
    FormProspect::DefinirSaisie([&](const QString &invite, const QString &titre, const QString &) {
      invites << invite + QStringLiteral(" | ") + titre;
      return reponse;
    });
    p->MenuFiltre[7]->trigger();
    QCOMPARE(invites.value(0), QStringLiteral("Indiquer la date limite (dernier évènement) | "
                                              "Sociétés inactives depuis..."));
    QCOMPARE(p->ModeListe(), 1);
    QVERIFY(p->liste->Noeud(cle(bleu)));
    QVERIFY(!p->liste->Noeud(cle(azur)));
    photo(p, QStringLiteral("commandes-inactives"));
    // Cancelled: the condition is emptied, the tree stays until its next build.
    reponse.clear();
    p->MenuFiltre[7]->trigger();
    QVERIFY(principale().FiltreCourant.estVide());
    QVERIFY(!p->liste->Noeud(cle(azur)));
    p->MenuFiltre[0]->trigger();
    QVERIFY(p->liste->Noeud(cle(azur)));
    QVERIFY(!p->liste->Noeud(cle(bleu)));

    // The refresh shows a company added meanwhile (the filter still applies).
    const qint64 cyan = societe(QStringLiteral("Cyan"), QStringLiteral("Clients"),
                                {{QStringLiteral("DateCreation"), t.addDays(-1)}});
    QVERIFY(!p->liste->Noeud(cle(cyan)));
    QTest::mouseClick(p->Image3, Qt::LeftButton);
    QVERIFY(p->liste->Noeud(cle(cyan)));

    // Export: the listed companies into the CSV file of the temporary folder.
    const QString csv = m_env->dossierTemp() + QStringLiteral("/Quelvar.csv");
    QTest::mouseClick(p->Image14, Qt::LeftButton);
    QString texte = Systeme::LireTexte(csv);
    QVERIFY2(texte.contains(QStringLiteral("Azur")) && texte.contains(QStringLiteral("Cyan")) &&
                 !texte.contains(QStringLiteral("Bleu")),
             qPrintable(texte.left(300)));
    // Above 500 listed, the question first; "Annuler" exports nothing.
    QFile::remove(csv);
    p->NbContacts->setText(QStringLiteral(" 501 occurrences"));
    messages.repondre({2, 2});
    p->Image14_Click();
    QCOMPARE(messages.dernier(), QStringLiteral("Confirmez-vous l'export des 501 occurrences ?"));
    QVERIFY(!QFile::exists(csv));
    p->Image20_Click();
    QCOMPARE(messages.dernier(),
             QStringLiteral("Confirmez-vous l'impression des 501 occurrences ?"));
    QVERIFY(m_impressions.isEmpty());

    // Print: the same companies, under its title; the count per category takes them all.
    p->Recherche->setText(QStringLiteral("Azur"));
    p->InitListe();
    QTest::mouseClick(p->Image20, Qt::LeftButton);
    QCOMPARE(m_impressions.value(0), QStringLiteral("Liste des sociétés : Azur"));
    QTest::mouseClick(p->NbContacts, Qt::LeftButton);
    QCOMPARE(m_impressions.value(1), QStringLiteral("Nombre de Contacts pas catégories : 1,3"));

    // Right 4 without right 5, then right 5 without right 4: no list print, no export.
    principale().Droits = droitsSans(5);
    messages.vider();
    p->Image14_Click();
    p->Image20_Click();
    principale().Droits = droitsSans(4);
    p->Image20_Click();
    QCOMPARE(messages.textes(), QStringList(3, CommandesSocietes::RefusDroits()));
    QCOMPARE(m_impressions.size(), 2);
    p->NbContacts_Click();
    QCOMPARE(m_impressions.size(), 3);
  }
};

QTEST_MAIN(TstFormCommandes)
#include "tst_formcommandes.moc"
