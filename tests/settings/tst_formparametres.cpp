// The settings window driven on a seeded base, on both engines: opened through the screen
// registry on a section, the users page (pick a user, tick a right, "Appliquer les
// changements"), edits kept between sections and lost by "Fermer", the access code asked of a
// user without right 11, the links page, and the pictures of the pages.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QtTest>

#include "bancparametres.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "settings/formparametres.h"
#include "settings/pagegoogleregles.h"
#include "support/data/photo.h"
#include "ui/controles.h"

namespace {

void cliquer(BoutonZel *b) {
  QVERIFY(b);
  QTest::mouseClick(b, Qt::LeftButton, {}, b->zoneLegende().center());
}

template <class T>
T *controle(QWidget *w, const char *nom) {
  T *c = w->findChild<T *>(QString::fromUtf8(nom));
  if (!c) qWarning("controle absent : %s", nom);
  return c;
}

void cliquerLigne(QListWidget *l, const QString &texte) {
  const QList<QListWidgetItem *> items = l->findItems(texte, Qt::MatchExactly);
  QVERIFY2(items.size() == 1, qPrintable(texte));
  l->scrollToItem(items.first());
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(items.first()).center());
}

// A click on an option button's own mark (the button may be wider than its caption).
void choisir(QRadioButton *b) {
  QVERIFY(b);
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

void taper(QLineEdit *t, const QString &texte) {
  QVERIFY(t);
  t->setFocus();
  t->selectAll();
  QTest::keyClick(t, Qt::Key_Delete);
  QTest::keyClicks(t, texte);
}

FormParametres *ouvrir(int section) {
  Ecrans::AfficherParam(section);
  return FormParametres::Instance();
}

// The marker stands just left of the menu entry of `section`, level with it.
void verifierMarque(FormParametres *f, int section) {
  QCoreApplication::processEvents();
  const QLabel *entree = f->Parametre[size_t(section)];
  QVERIFY(entree);
  QVERIFY(f->ImageSel->isVisible());
  const QRect m = f->ImageSel->geometry();
  QVERIFY2(qAbs(m.center().y() - entree->geometry().center().y()) <= 2,
           qPrintable(
               QStringLiteral("%1 / %2").arg(m.center().y()).arg(entree->geometry().center().y())));
  QVERIFY(m.right() < entree->x());
  QVERIFY(m.x() >= 0);
}

// The company and candidate screens as the save and the page commands reach them by name.
class EcranTemoin : public QWidget {
  Q_OBJECT
 public:
  EcranTemoin(const QString &nom, const char *libelles, int premier, int nombre,
              QStringList *journal)
      : m_journal(journal) {
    setObjectName(nom);
    for (int i = premier; i < premier + nombre; ++i)
      (new QLabel(this))->setObjectName(QString::fromLatin1(libelles) + QString::number(i));
  }
  Q_INVOKABLE QStringList ElementsListeActivites() const {
    return {QStringLiteral("Agences"), QStringLiteral("Banques")};
  }
  Q_INVOKABLE void ViderListeActivites() { *m_journal << objectName() + QStringLiteral(".Vider"); }
  Q_INVOKABLE void AfficherImageCV() {
    *m_journal << objectName() + QStringLiteral(".AfficherImageCV");
  }
  QString libelle(const QString &nom) const { return findChild<QLabel *>(nom)->text(); }

 private:
  QStringList *m_journal;
};

}  // namespace

class TstFormParametres : public QObject {
  Q_OBJECT

  QStringList m_lances;
  QStringList m_journal;  // outlives the screens the registry may create later

 private slots:
  void init() {
    m_lances.clear();
    Parametrage::EnregistrerEcrans([this](const QString &programme, const QStringList &) {
      m_lances << programme;
      return true;
    });
  }
  void cleanup() {
    Ecrans::DechargerTout();
    FormParametres::RetablirDialogues();
    principale().reinitialiser();
  }

  // Section 18: pick a user, tick a right, apply: the right reaches the user's row; the user's
  // own row cannot have its rights changed.
  void droits_data() { Support::moteurs_data(); }
  void droits() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    const qint64 paul = BancParametres::utilisateur(
        QStringLiteral("paul"), QStringLiteral("PC-1"), QStringLiteral("Paul"),
        QStringLiteral("1;1;1;1;1;0;1;1;1;1;1;0;1;1;1;1;1;0;"), QStringLiteral("WE=1\r\n"));
    BancParametres::utilisateur(QStringLiteral("anne"), QStringLiteral("PC-2"),
                                QStringLiteral("Anne"));
    FormParametres *f = ouvrir(18);
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("Paramètres et préférences"));
    QCOMPARE(f->Section(), 18);
    QCOMPARE(f->TitreParam->text(), QStringLiteral("Gestion des utilisateurs"));
    QVERIFY(f->width() <= 1366 && f->height() <= 768);
    auto *liste = controle<QListWidget>(f, "ListeUtilisateurs");
    // The users, each once in the count; the shared-settings row is none of them.
    QCOMPARE(liste->count(), 3);
    QVERIFY(liste->findItems(QStringLiteral("Systeme"), Qt::MatchStartsWith).isEmpty());
    QCOMPARE(controle<QLabel>(f, "Label5_93")->text(),
             QStringLiteral("Utilisateurs identifiés (3)"));

    cliquerLigne(liste, QStringLiteral("Paul sur PC-1"));
    QCOMPARE(controle<QLineEdit>(f, "UserName")->text(), QStringLiteral("paul"));
    auto *droits = controle<QListWidget>(f, "ListeDroits");
    QVERIFY(droits->isEnabled());
    QCOMPARE(droits->item(5)->checkState(), Qt::Unchecked);
    droits->setCurrentRow(5);
    droits->setFocus();
    QTest::keyClick(droits, Qt::Key_Space);
    QCOMPARE(droits->item(5)->checkState(), Qt::Checked);
    taper(controle<QLineEdit>(f, "Service"), QStringLiteral("Ventes"));
    Support::photo(f, QStringLiteral("parametres-utilisateurs") + Support::suffixe());
    cliquer(f->BoutonZel2);
    QCOMPARE(r.dernier(), QStringLiteral("Enregistrement effectué"));
    QCOMPARE(BancParametres::colonne(paul, "Droits"),
             QStringLiteral("1;1;1;1;1;1;1;1;1;1;1;0;1;1;1;1;1;0;"));
    QCOMPARE(BancParametres::colonne(paul, "Parametres"),
             QStringLiteral("WE=1\r\nMonService=Ventes\r\nCalendrierMasquéPourAutrui=0\r\n"));

    // One's own row: the rights and the service are greyed, and "Supprimer" refuses.
    cliquerLigne(liste, QStringLiteral("jean sur poste1"));
    QVERIFY(!droits->isEnabled());
    QVERIFY(!controle<QLineEdit>(f, "Service")->isEnabled());
    r.vider();
    cliquer(controle<BoutonZel>(f, "SupprimerUtilisateur"));
    QCOMPARE(r.textes(), QStringList{QStringLiteral("Vous ne pouvez pas vous supprimer.")});

    // Deleting Anne: the list is read again, nobody selected; she stays in it, removed, until
    // an administrator gives her rights again, and is counted no more.
    cliquerLigne(liste, QStringLiteral("Anne sur PC-2"));
    r.vider();
    cliquer(controle<BoutonZel>(f, "SupprimerUtilisateur"));
    QCOMPARE(r.textes(),
             QStringList{QStringLiteral("Confirmez-vous la suppression de cet Utilisateur ?")});
    QCOMPARE(liste->count(), 3);
    QCOMPARE(liste->findItems(QStringLiteral("Anne sur PC-2 (retiré)"), Qt::MatchExactly).size(), 1);
    QCOMPARE(controle<QLabel>(f, "Label5_93")->text(),
             QStringLiteral("Utilisateurs identifiés (2)"));
    QVERIFY(liste->selectedItems().isEmpty());
    QVERIFY(controle<QLineEdit>(f, "UserName")->text().isEmpty());
  }

  // Brought to the front as the main window does (no section asked): the marker stands by
  // the first entry once the menu is laid out.
  void marqueALaPremiereOuverture() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    auto *f = qobject_cast<FormParametres *>(Ecrans::Devant(QStringLiteral("FormParametres")));
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    verifierMarque(f, 0);
  }

  // Other screens open the window on a section; pages without menu entry keep the previous
  // title; edits are kept until "Appliquer les changements" or lost by "Fermer".
  void navigation() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    FormParametres *f = ouvrir(9);
    QCOMPARE(f->TitreParam->text(), QStringLiteral("Serveur de messagerie"));
    verifierMarque(f, 9);  // from the first showing, once the menu is laid out
    QVERIFY(controle<QRadioButton>(f, "Choix1")->isChecked());  // MAPI by default
    Support::photo(f, QStringLiteral("parametres-messagerie"));
    cliquer(controle<BoutonZel>(f, "BoutonZel3"));  // "Paramètres du compte"
    QCOMPARE(f->Pages->currentIndex(), 4);
    QCOMPARE(f->TitreParam->text(), QStringLiteral("Serveur de messagerie"));
    Support::photo(f, QStringLiteral("parametres-comptes"));
    taper(controle<QLineEdit>(f, "EmailExpediteurPerso"), QStringLiteral("jean@acme.fr"));
    ouvrir(0);
    taper(controle<QLineEdit>(f, "RaisonSociale"), QStringLiteral("Acme"));
    Support::photo(f, QStringLiteral("parametres-societe"));
    QCOMPARE(ouvrir(1), f);  // the same window, the edits kept
    QCOMPARE(controle<QLineEdit>(f, "MonEmail")->text(), QStringLiteral("jean@acme.fr"));
    Support::photo(f, QStringLiteral("parametres-identite"));
    ouvrir(20);
    QCOMPARE(f->Pages->currentIndex(), 20);
    QCOMPARE(f->TitreParam->text(), QStringLiteral("Identité personnelle"));
    // The SMTP mode without a server refuses the whole save.
    ouvrir(9);
    choisir(controle<QRadioButton>(f, "Choix2"));
    cliquer(f->BoutonZel2);
    QCOMPARE(r.dernier(), QStringLiteral("Vous devez configurer le serveur SMTP."));
    QVERIFY(Parametres::Valeur(QStringLiteral("RaisonSociale")).isEmpty());
    choisir(controle<QRadioButton>(f, "Choix1"));
    cliquer(f->BoutonZel2);
    QCOMPARE(r.dernier(), QStringLiteral("Enregistrement effectué"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("RaisonSociale")), QStringLiteral("Acme"));
    QVERIFY(BancParametres::texteJean().contains(QStringLiteral("\r\nMonEmail=jean@acme.fr\r\n")));
    // "Fermer" with a change not applied asks; "Annuler" keeps the window, "Non" drops the
    // change and the next opening copies the settings afresh.
    taper(controle<QLineEdit>(f, "Ville"), QStringLiteral("Lyon"));
    r.vider();
    r.repondre({3});
    cliquer(f->BoutonZel1);
    QCOMPARE(r.textes(), QStringList{QStringLiteral("Enregistrer les modifications ?")});
    QCoreApplication::processEvents();
    QCOMPARE(FormParametres::Instance(), f);
    r.repondre({2});
    cliquer(f->BoutonZel1);
    QTRY_VERIFY(!FormParametres::Instance());
    QVERIFY(Parametres::Valeur(QStringLiteral("Ville")).isEmpty());
    f = ouvrir(0);
    QCOMPARE(controle<QLineEdit>(f, "Ville")->text(), QString());
    QCOMPARE(controle<QLineEdit>(f, "RaisonSociale")->text(), QStringLiteral("Acme"));

    // The other pages, for a person to look at.
    const QList<QPair<int, const char *>> pages = {
        {3, "parametres-champs"},   {5, "parametres-telephonie"}, {6, "parametres-fax"},
        {7, "parametres-actions"},  {8, "parametres-base"},       {10, "parametres-entrants"},
        {11, "parametres-apropos"}, {13, "parametres-agendas"},   {14, "parametres-recrutement"},
        {15, "parametres-cv"},      {16, "parametres-systeme"},   {19, "parametres-mysql"}};
    for (const auto &[section, nom] : pages) {
      ouvrir(section);
      QCOMPARE(f->Pages->currentIndex(), section);
      if (f->Parametre[size_t(section)]) verifierMarque(f, section);
      Support::photo(f, QString::fromLatin1(nom));
    }
    // The template list beside a group row.
    ouvrir(14);
    auto *liste = controle<QListWidget>(f, "ListeModelesMails");
    QVERIFY(!liste->isVisible());
    QTest::mouseClick(controle<QWidget>(f, "BoutonListe2"), Qt::LeftButton);
    QVERIFY(liste->isVisible());
    Support::photo(f, QStringLiteral("parametres-recrutement-liste"));
    QTest::mouseClick(controle<QWidget>(f, "BoutonListe2"), Qt::LeftButton);
    QVERIFY(!liste->isVisible());
  }

  // Without right 11, section 18 asks for the access code; none is set until a manager sets
  // one on that page.
  void codeAcces() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    QStringList invites;
    QString reponse;
    FormParametres::dialogues().saisie = [&](const QString &invite) {
      invites << invite;
      return reponse;
    };
    // A manager sets the code.
    FormParametres *f = ouvrir(18);
    taper(controle<QLineEdit>(f, "NouveauCodeAcces"), QStringLiteral("Orchidee 42"));
    cliquer(controle<BoutonZel>(f, "DefinirCodeAcces"));
    QCOMPARE(r.dernier(), QStringLiteral("Le code d'accès a été enregistré."));
    QVERIFY(invites.isEmpty());
    cliquer(f->BoutonZel1);
    QTRY_VERIFY(!FormParametres::Instance());

    BancParametres::droit11(false);
    f = ouvrir(7);
    QCOMPARE(f->Parametre[18]->styleSheet().contains(QStringLiteral("#A0A0A0")), true);
    r.vider();
    reponse = QStringLiteral("20261216");
    ouvrir(18);
    QCOMPARE(invites, QStringList{QStringLiteral("Code d'accès à ce paramètre")});
    QCOMPARE(r.textes(), QStringList{QStringLiteral("Code incorrect")});
    QCOMPARE(f->Pages->currentIndex(), 7);
    reponse.clear();
    r.vider();
    ouvrir(18);
    QVERIFY(r.textes().isEmpty());
    QCOMPARE(f->Pages->currentIndex(), 7);
    reponse = QStringLiteral("Orchidee 42");
    ouvrir(18);
    QCOMPARE(f->Pages->currentIndex(), 18);
    // The list stays as it was: never filled without right 11.
    QCOMPARE(controle<QListWidget>(f, "ListeUtilisateurs")->count(), 0);
    QVERIFY(!controle<BoutonZel>(f, "DefinirCodeAcces")->isEnabled());
  }

  // Without right 11 the firm's settings are greyed (its identity and VAT rate, the shared
  // pages, the firm's address repeated on the mail page, "Se connecter à cette base de
  // données" from a local base), a user's own stay open, and a save keeps the stored values.
  void societeSansDroit11_data() { Support::moteurs_data(); }
  void societeSansDroit11() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    BancParametres::droit11(false);
    Systeme::RepondeurEnregistreur r;
    FormParametres *f = ouvrir(0);
    QVERIFY(f);
    QVERIFY(f->width() <= 1024 && f->height() <= 768);
    for (const char *nom : {"RaisonSociale", "TVA", "Siret", "Ville"})
      QVERIFY2(!controle<QLineEdit>(f, nom)->isEnabled(), nom);
    Support::photo(f, QStringLiteral("parametres-societe-sansdroit11") + Support::suffixe());
    ouvrir(1);
    QVERIFY(controle<QLineEdit>(f, "MonEmail")->isEnabled());
    taper(controle<QLineEdit>(f, "MonEmail"), QStringLiteral("jean@acme.fr"));
    ouvrir(4);
    QVERIFY(!controle<QLineEdit>(f, "EmailExpediteurSoc")->isEnabled());
    QVERIFY(controle<QLineEdit>(f, "EmailExpediteurPerso")->isEnabled());
    ouvrir(3);
    QVERIFY(!controle<QLineEdit>(f, "LibelleFree0")->isEnabled());
    if (!banc.base->estMariaDB()) {
      ouvrir(19);
      QVERIFY(!controle<QLabel>(f, "Label22")->isEnabled());
      Support::photo(f, QStringLiteral("parametres-base-sansdroit11"));
    }
    const QString tva = Parametres::Valeur(QStringLiteral("TVA"));
    cliquer(f->BoutonZel2);
    QCOMPARE(r.dernier(), QStringLiteral("Enregistrement effectué"));
    QCOMPARE(Parametres::EnTable(BancParametres::texteSysteme()).value("TVA"), tva);
    QCOMPARE(Parametres::EnTable(BancParametres::texteJean()).value("MonEmail"),
             QStringLiteral("jean@acme.fr"));

    // With right 11 they open again.
    cliquer(f->BoutonZel1);
    QTRY_VERIFY(!FormParametres::Instance());
    BancParametres::droit11(true);
    f = ouvrir(0);
    QVERIFY(controle<QLineEdit>(f, "TVA")->isEnabled());
  }

  // What the pages ask of the other screens: the captions of the custom fields after a save,
  // the company card's pick list file, the CV colour, the signature logo, and the heavy
  // clean-up behind a click on the title.
  void ecransVoisins() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    QStringList ouverts;
    QStringList &journal = m_journal;
    Ecrans::Enregistrer(FormParametres::EcranSocietes(), [this] {
      return new EcranTemoin(FormParametres::EcranSocietes(), "LabelFree", 0, 6, &m_journal);
    });
    Ecrans::Enregistrer(QStringLiteral("FormCV"), [this] {
      return new EcranTemoin(QStringLiteral("FormCV"), "LibelleFree", 1, 4, &m_journal);
    });
    auto *cv = qobject_cast<EcranTemoin *>(Ecrans::Devant(QStringLiteral("FormCV")));
    QVERIFY(cv);
    FormParametres::dialogues().ouvrir = [&ouverts](const QString &f) {
      ouverts << f;
      return true;
    };
    FormParametres::dialogues().couleur = [](const QColor &) { return QColor(0, 0, 255); };
    FormParametres::dialogues().image = [] {
      return QStringLiteral("/home/jean/Mes images/logo.png");
    };

    FormParametres *f = ouvrir(3);
    taper(controle<QLineEdit>(f, "LibelleFree0"), QStringLiteral("Secteur"));
    taper(controle<QLineEdit>(f, "LibelleFree1CV"), QStringLiteral("Permis"));
    Support::photo(f, QStringLiteral("parametres-champs-saisis"));
    cliquer(f->BoutonZel2);
    QCOMPARE(r.dernier(), QStringLiteral("Enregistrement effectué"));
    auto *societes = qobject_cast<EcranTemoin *>(Ecrans::SiCharge(FormParametres::EcranSocietes()));
    QVERIFY(!societes);  // not loaded: nothing to refresh
    societes = qobject_cast<EcranTemoin *>(Ecrans::Obtenir(FormParametres::EcranSocietes()));
    cliquer(f->BoutonZel2);
    QCOMPARE(societes->libelle(QStringLiteral("LabelFree0")), QStringLiteral("Secteur"));
    QCOMPARE(societes->libelle(QStringLiteral("LabelFree1")), QStringLiteral("Personnalisable"));
    QCOMPARE(cv->libelle(QStringLiteral("LibelleFree1")), QStringLiteral("Permis"));
    QCOMPARE(cv->libelle(QStringLiteral("LibelleFree4")), QStringLiteral("Personnalisable"));

    cliquer(controle<BoutonZel>(f, "ContenuListeFree"));
    const QString fichier = principale().Chemin + QStringLiteral("/PJ/listeFree1.txt");
    QCOMPARE(ouverts, QStringList{fichier});
    QCOMPARE(Systeme::LireFichier(fichier), QStringLiteral("Agences\r\nBanques"));
    QVERIFY(journal.contains(FormParametres::EcranSocietes() + QStringLiteral(".Vider")));

    ouvrir(15);
    cliquer(controle<BoutonZel>(f, "Label1"));
    QCOMPARE(controle<QLineEdit>(f, "CouleurCV")->text(), QStringLiteral("16711680"));
    QCOMPARE(Parametres::Valeur(QStringLiteral("CouleurCV")), QStringLiteral("16711680"));
    QVERIFY(journal.contains(QStringLiteral("FormCV.AfficherImageCV")));
    QVERIFY(controle<QRadioButton>(f, "OptionChoixMef1")
                ->styleSheet()
                .contains(QStringLiteral("#0000ff")));
    Support::photo(f, QStringLiteral("parametres-cv-couleur"));

    ouvrir(1);
    cliquer(controle<BoutonZel>(f, "InsererLogo"));
    QVERIFY(
        controle<QPlainTextEdit>(f, "MaSignature")
            ->toPlainText()
            .endsWith(QStringLiteral("<img src=\"/home/jean/Mes images/logo.png\" Width=150>")));
    QCOMPARE(r.dernier(), QStringLiteral("La balise HTML de l'image de votre logo a été rajoutée "
                                         "dans votre signature"));

    const qint64 soc =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("Acme")},
                      {QStringLiteral("SiteWeb"), QStringLiteral("http://www.Acme.fr")}});
    QVERIFY(soc > 0);
    QTest::mouseClick(f->TitreParam, Qt::LeftButton);
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT SiteWeb FROM Societes WHERE Num = ?"), {soc}).toString(),
        QStringLiteral("www.acme.fr"));
  }

  // Section 17: a link saved, listed, clicked and deleted.
  void liens_data() { Support::moteurs_data(); }
  void liens() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    FormParametres *f = ouvrir(17);
    auto *liste = controle<QListWidget>(f, "ListeLiens");
    QCOMPARE(liste->count(), 0);
    taper(controle<QLineEdit>(f, "TitreLien"), QStringLiteral("Pages jaunes"));
    taper(controle<QLineEdit>(f, "Lien"), QStringLiteral("https://pj.fr/?q=#raisonsociale#"));
    cliquer(controle<BoutonZel>(f, "Valider"));
    QCOMPARE(liste->count(), 1);
    QCOMPARE(liste->item(0)->text(),
             QStringLiteral("PAGES JAUNES\t\t\thttps://pj.fr/?q=#raisonsociale#"));
    Support::photo(f, QStringLiteral("parametres-liens") + Support::suffixe());
    cliquer(controle<BoutonZel>(f, "Nouveau"));
    QVERIFY(controle<QLineEdit>(f, "TitreLien")->text().isEmpty());
    cliquerLigne(liste, liste->item(0)->text());
    QCOMPARE(controle<QLineEdit>(f, "TitreLien")->text(), QStringLiteral("PAGES JAUNES"));
    cliquer(controle<BoutonZel>(f, "Supprimer"));
    QCOMPARE(liste->count(), 0);
    QVERIFY(r.textes().isEmpty());
    // The web search strategy: chosen with the mouse or the keyboard alike.
    auto *secondaire = controle<QRadioButton>(f, "StrategieCVWeb1");
    secondaire->setFocus();
    QTest::keyClick(secondaire, Qt::Key_Space);
    QCOMPARE(f->page().valeur(QStringLiteral("StrategieWeb")), QStringLiteral("1"));
  }

  // Section 8: the route in use pulses with the window's timer. Section 13: the calendar list
  // opens under the calendar in use and a pick becomes the calendar in use. Section 19: the
  // attachments path is written in black at the save of a MySQL base.
  void diagrammeEtAgendas_data() { Support::moteurs_data(); }
  void diagrammeEtAgendas() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    const bool mysql = Support::moteurCourant() == Support::Moteur::MariaDB;
    Principale &pr = principale();
    pr.ListeAgenda = {QStringLiteral("Travail"), QStringLiteral("Famille")};
    pr.ListeAgendasIds = {QStringLiteral("id-travail"), QStringLiteral("id-famille")};
    pr.AgendaId = QStringLiteral("id-travail");
    pr.GoogleAgenda = QStringLiteral("Travail");
    // Google's calendar list, as the page asks it before taking a pick.
    QStringList demandes;
    PageGoogle::services().listeAgendas = [&demandes](QObject *, PageGoogle::FinListe fin) {
      demandes << QStringLiteral("liste");
      fin({true, 200, R"({"items":[{"id":"id-travail"},{"id":"id-famille"}]})"});
    };
    FormParametres *f = ouvrir(8);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QFrame *active = controle<QFrame>(f, mysql ? "Line8" : "Line10");
    QFrame *locale = controle<QFrame>(f, "Line5");
    QVERIFY(active->height() >= 2);
    QCOMPARE(locale->height(), 1);
    QTRY_COMPARE(active->height(), 2);
    QTRY_COMPARE(active->height(), 3);
    QCOMPARE(locale->height(), 1);
    Support::photo(f, QStringLiteral("parametres-base-routes") + Support::suffixe());

    ouvrir(13);
    auto *liste = controle<QListWidget>(f, "ListeAgenda");
    QCOMPARE(controle<QLineEdit>(f, "GoogleAgenda")->text(), QStringLiteral("Travail"));
    QVERIFY(!liste->isVisible());
    QTest::mouseClick(controle<QWidget>(f, "Image15"), Qt::LeftButton);
    QVERIFY(liste->isVisible());
    Support::photo(f, QStringLiteral("parametres-agendas-liste") + Support::suffixe());
    cliquerLigne(liste, QStringLiteral("Famille"));
    QCOMPARE(demandes, QStringList{QStringLiteral("liste")});
    QVERIFY(!liste->isVisible());
    QCOMPARE(controle<QLineEdit>(f, "GoogleAgenda")->text(), QStringLiteral("Famille"));
    QCOMPARE(pr.AgendaId, QStringLiteral("id-famille"));

    ouvrir(19);
    auto *chemin = controle<QLineEdit>(f, "ODBCcheminPJ");
    chemin->setStyleSheet(QStringLiteral("color: red;"));
    taper(chemin, QStringLiteral("/srv/pieces/"));
    cliquer(f->BoutonZel2);
    QCOMPARE(r.dernier(), QStringLiteral("Enregistrement effectué"));
    QCOMPARE(chemin->styleSheet(), mysql ? QStringLiteral("color: #000000;") : QString());
    QCOMPARE(Parametres::Valeur(QStringLiteral("ODBCcheminPJ")),
             mysql ? QStringLiteral("/srv/pieces") : QStringLiteral("/srv/pieces/"));
    RegistreOperations::DelierEspace("PageGoogle::");
  }
};

QTEST_MAIN(TstFormParametres)
#include "tst_formparametres.moc"
