// The contact window and the business cards driven over a seeded base of both engines: a card
// click opens the contact, another contact loads over it without keeping its texts, Valider
// writes the row (apostrophes, a 31-character name, civility) and the private person's company
// and candidate; a new contact; refusals and a contact deleted meanwhile keep the window open;
// a contact the window could not read (gone, a read refused, the server lost) closes it;
// the contact menu deletes or moves the contact it was opened for; a pasted picture; the vCard
// line by line; the contact's follow-up and its menu; the marks of the company's follow-up.
// With TAMSROW_TEST_SHOTS set, the steps save pictures of the windows there.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest>

#include "common/ecrans.h"
#include "common/fenetres.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "companies/cartesvisite.h"
#include "companies/fichesociete.h"
#include "companies/formcontact.h"
#include "companies/formsocietes.h"
#include "companies/journalsuppression.h"
#include "companies/menucontact.h"
#include "data/base.h"
#include "data/controlesaisie.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/parametres.h"
#include "data/portail.h"
#include "data/processus.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "support/data/autreposte.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/photo.h"
#include "support/data/restreint.h"
#include "support/environnement.h"
#include "support/proxylent.h"
#include "ui/controles.h"

namespace {

// Engine of the row being run. ouvrir() sets it before the base is created, and photo() reads it
// so that a picture's name carries its engine.
Support::Moteur g_moteur = Support::Moteur::SQLite;
const QString kCrLf = QStringLiteral("\r\n");

void photo(QWidget *w, const QString &nom) {
  Support::photo(w, QStringLiteral("contact-") + nom + Support::suffixe(g_moteur));
}

// Seeds a company and returns its number. The map of extra columns is copied first, so
// RaisonSociale and the empty NomContact win over what the caller passed, while Categorie falls
// back to "Pistes" only if the caller gave none, as Semis does with "Particuliers".
qint64 societe(const QString &nom, const QVariantMap &autres = {}) {
  QVariantMap c = autres;
  c.insert(QStringLiteral("RaisonSociale"), nom);
  if (!c.contains(QStringLiteral("Categorie"))) c.insert(QStringLiteral("Categorie"), "Pistes");
  c.insert(QStringLiteral("NomContact"), QString());
  return Sql::inserer(QStringLiteral("Societes"), c);
}

// Seeds a contact of company `numSoc`. The three named columns are inserted after the copy of
// `autres`, so a same-named entry there has no effect.
qint64 contact(qint64 numSoc, const QString &prenom, const QString &nom,
               const QVariantMap &autres = {}) {
  QVariantMap c = autres;
  c.insert(QStringLiteral("NumSoc"), numSoc);
  c.insert(QStringLiteral("Nom"), nom);
  c.insert(QStringLiteral("Prenom"), prenom);
  return Sql::inserer(QStringLiteral("Contacts"), c);
}

// Reads a whole row afresh from the base. A table name cannot be a bound value, hence the
// formatting; pass literals here. A deleted row gives an empty map, which the tests use as their
// proof of deletion.
QVariantMap rangee(const char *table, qint64 num) {
  return Sql::ligne(QStringLiteral("SELECT * FROM %1 WHERE Num = ?").arg(QLatin1String(table)),
                    {num});
}

// Seeds an event of company `numSoc`, dated as created two days before `quand`. No column links it
// to a contact: the follow-up tests tie it to one by writing the name in `detail`.
qint64 evenement(qint64 numSoc, const QDateTime &quand, const QString &detail) {
  return Sql::inserer(QStringLiteral("Evenements"),
                      {{QStringLiteral("NumSoc"), numSoc},
                       {QStringLiteral("DateEvenement"), quand},
                       {QStringLiteral("DateCreationEvt"), quand.addDays(-2)},
                       {QStringLiteral("Detail"), detail},
                       {QStringLiteral("Utilisateur"), QStringLiteral("paul")}});
}

// Builds a rights string of 21 flags joined by semicolons, with "0" at the refused indexes:
// droitsSans({2, 3}) gives "1;1;0;0;1;...". Indexes must stay within 0 to 20. An empty string,
// used elsewhere in the tests, refuses nothing.
QString droitsSans(std::initializer_list<int> refuses) {
  QStringList d(21, QStringLiteral("1"));
  for (int i : refuses) d[i] = QStringLiteral("0");
  return d.join(QLatin1Char(';'));
}

// The candidate screen showing candidate `numCV`.
class CVFactice : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qint64 Num MEMBER num)
 public:
  // Set by particulier() before the save and readable from outside as the property Num, like the
  // number of a real screen.
  qint64 num = 0;
  // Static, so a test reads it without holding the instance that Ecrans created. It outlives the
  // widget, therefore ouvrir() must empty it.
  static inline QList<qint64> affiches;
  Q_INVOKABLE void AfficherItem(qint64 n) { affiches << n; }
};

// Takes the place of the screen "FormAO" and notes the numbers it is asked to show. suivi()
// expects 123 there, taken from the event line "Référence interne : 123".
class AOFactice : public QWidget {
  Q_OBJECT
 public:
  static inline QList<int> affiches;
  Q_INVOKABLE void AfficherAO(int num) { affiches << num; }
};

// Takes the place of "FormAction" and notes the event numbers it is asked to open; the text passed
// as second argument is dropped.
class ActionFactice : public QWidget {
  Q_OBJECT
 public:
  static inline QList<qint64> affiches;
  Q_INVOKABLE void AfficherItem(qint64 num, const QString &) { affiches << num; }
};

// Takes the place of "FormNewWeb": it notes the address, loads nothing and answers true. Only
// champsEtLiens() registers it.
class WebFactice : public QWidget {
  Q_OBJECT
 public:
  static inline QStringList adresses;
  Q_INVOKABLE bool Naviguer(const QString &adresse) {
    adresses << adresse;
    return true;
  }
};

// The common set of rows. The constructor does the inserting, so a Semis must be created after
// ouvrir() has opened the base and before the screens that are to show its rows. The members keep
// the generated numbers; no test relies on their values.
struct Semis {
  qint64 azur = 0, oreal = 0, particulier = 0;
  qint64 paul = 0, zoe = 0, marc = 0, jean = 0, cv = 0;
  Semis() {
    // The address and telephone come back in vcard(), where the street and the country appear
    // recased and the number fills TEL;WORK.
    azur = societe(QStringLiteral("Azur"), {{QStringLiteral("Adresse1"), "12 rue des Lilas"},
                                            {QStringLiteral("CP"), "75011"},
                                            {QStringLiteral("Ville"), "Paris"},
                                            {QStringLiteral("Pays"), "FRANCE"},
                                            {QStringLiteral("Telephone"), "0145678900"}});
    // Two traps are laid in Paul's row: a mobile number sits in the fixed telephone column, and
    // Remarques holds the civility before the first semicolon, so "M.;client fidèle" must show as
    // "M." and "client fidèle".
    paul = contact(azur, QStringLiteral("Paul"), QStringLiteral("Durand"),
                   {{QStringLiteral("Fonction"), "Comptable"},
                    {QStringLiteral("Service"), "Finance"},
                    {QStringLiteral("Telephone"), "0612345678"},
                    {QStringLiteral("Email"), "paul@azur.fr"},
                    {QStringLiteral("Remarques"), "M.;client fidèle"}});
    // She shares Paul's last name, so a check that tells the two apart has to look at the first
    // name. With no stored remark, her civility "Mme" cannot come from the row.
    zoe = contact(azur, QStringLiteral("Zoé"), QStringLiteral("Durand"));
    // Columns Null, not empty: a load must not keep the texts of the contact shown before.
    Support::semer(QStringLiteral("UPDATE Contacts SET Fonction = NULL, Email = NULL, Service = "
                                  "NULL, Telephone = NULL, Mobile = NULL, Remarques = NULL "
                                  "WHERE Num = ?"),
                   {zoe});
    // Marc has a 07 mobile and no address: menuSupprimer() expects the text message command
    // offered and the e-mail one greyed.
    marc = contact(azur, QStringLiteral("Marc"), QStringLiteral("Roux"),
                   {{QStringLiteral("Mobile"), "0711223344"}});
    // The apostrophe, the capital and the accent serve rattacher(), which finds this company by
    // typing "l oreal". It has no contact of its own.
    oreal = societe(QStringLiteral("L'Oréal"));
    // The name of a private person's company is built from its contact, so saving the contact must
    // rewrite it; see particulier().
    particulier = societe(QStringLiteral("PARTICULIER JEAN DUPONT"),
                          {{QStringLiteral("Categorie"), "Particuliers"}});
    jean = contact(particulier, QStringLiteral("Jean"), QStringLiteral("Dupont"));
    // The candidate row is tied to both the company and the contact, and starts with the names the
    // contact has.
    cv = Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("NumSoc"), particulier},
                                             {QStringLiteral("NumContact"), jean},
                                             {QStringLiteral("Nom"), "DUPONT"},
                                             {QStringLiteral("Prenom"), "Jean"}});
  }
};

}  // namespace

// Runs the real contact window, cards and menus on a freshly created base. A test calls ouvrir(),
// seeds rows, shows a company with ecran(), opens the contact by a card or through Ecrans::Devant,
// then checks the window, the recorded messages and the stored rows. Tests with a _data function
// run on the engine of their row; the four without one call ouvrir(false) and stay on SQLite.
class TstFormContact : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  // Declared after m_env so that it is destroyed first: the base goes before the environment, as
  // in ouvrir() and cleanup().
  std::unique_ptr<Support::BaseDeTest> m_base;
  // Menus handed to the recording showers in place of being popped up, in order of appearance. The
  // pointers are not owned and die with their screens, so ouvrir() empties the list.
  QList<QMenu *> m_menus;

  // Starts a test from nothing: new environment, new base, default parameters, user "paul" with no
  // right refused. Pass false from a test that has no _data function, since it has no row to take
  // an engine from. Returns whether the base opened; m_base then holds the reason for a failure.
  bool ouvrir(bool lignes = true) {
    g_moteur = lignes ? Support::moteurCourant() : Support::Moteur::SQLite;
    // The old base is released before its environment, and below the new environment is created
    // before the new base.
    m_base.reset();
    m_env.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(g_moteur);
    Parametres::InitialiserDefauts();
    // Set after the defaults, on top of them.
    Parametres::FixerValeur(QStringLiteral("MonEmail"), QStringLiteral("moi@tamsrow.fr"));
    // This name is expected later in the deletion journal: "Suppression contact par paul".
    principale().Utilisateur = QStringLiteral("paul");
    principale().Droits.clear();
    principale().EcranEnCours = QStringLiteral("0");
    m_menus.clear();
    // These lists are static and would keep what the previous row recorded: on the second engine
    // suivi() would find 123 twice instead of once.
    CVFactice::affiches.clear();
    AOFactice::affiches.clear();
    ActionFactice::affiches.clear();
    WebFactice::adresses.clear();
    // Bound to a function that does nothing, so no external process starts; cleanup() unbinds it.
    ModProcessus::LancerProcessus.Lier([](int, qint64, qint64, const QString &) {});
    // The fakes for the tenders and action screens are registered for each test. Those for
    // candidates and the web are left to the one test that needs them.
    Ecrans::Enregistrer(QStringLiteral("FormAO"), [] { return new AOFactice; });
    Ecrans::Enregistrer(QStringLiteral("FormAction"), [] { return new ActionFactice; });
    return m_base->ouverte();
  }

  // Shows company `num` in a settled state: timer stopped, menus recorded, animation ended. Gives
  // nullptr if the screen cannot be obtained. Call it after the rows are seeded, as the cards are
  // read when the company is shown.
  FormProspect *ecran(qint64 num) {
    Societes::EnregistrerEcrans();
    auto *f = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
    if (!f) return nullptr;
    f->resize(1350, 700);
    f->show();
    // Without the timer, nothing can change the card on its own between two checks.
    f->Carte->Timer1->stop();
    // The card menu is noted in m_menus, so a right click returns at once and the test triggers
    // the commands itself.
    f->Carte->Cartes->Menu->DefinirMontreur([this](QMenu *m, const QPoint &) { m_menus << m; });
    f->AfficherItem(num);
    // Jumps to the end of the animation, so that clicks do not meet cards still on the move.
    f->Carte->FinirAnimation();
    return f;
  }

  // Gives the contact window if it is loaded, else nullptr; it never creates one. Call it again
  // after a window has closed: the next one is another object, with a menu shower still to be
  // installed.
  FormContact *fenetre() {
    auto *c = qobject_cast<FormContact *>(Ecrans::SiCharge(QStringLiteral("FormContact")));
    if (c) c->DefinirMontreur([this](QMenu *m, const QPoint &) { m_menus << m; });
    return c;
  }

  // A left click on the name of card `i`, its deferred handler run.
  static void cliquerCarte(FicheSociete *c, int i, Qt::MouseButton b = Qt::LeftButton) {
    // A QVERIFY that fails here leaves only this helper: the test is marked failed but its next
    // lines still run.
    QLabel *nom = c->NomVcard.value(i);
    QVERIFY(nom);
    QTest::mouseClick(nom, b);
    QCoreApplication::processEvents();
  }

  // Replaces the text one key at a time, so that the limits and handlers which react to typing see
  // each character, as with a user. Setting the text in one go would skip the refusal of the 31st
  // character. It does not leave the field; call sortir() for that.
  static void taper(QLineEdit *e, const QString &texte) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    // The test keyboard types ASCII only; other letters arrive as typed text.
    for (const QChar ch : texte) {
      if (ch.unicode() < 128)
        QTest::keyClick(e, char(ch.unicode()));
      else
        e->insert(QString(ch));
    }
  }

  // Delivers the focus-out event directly, without depending on the test window being the active
  // one. What the field does on leaving, such as upper case, abbreviations or telephone format, is
  // done when this returns, because sendEvent is synchronous.
  static void sortir(QLineEdit *e) {
    QFocusEvent sortie(QEvent::FocusOut);
    QCoreApplication::sendEvent(e, &sortie);
  }

  // Calls the save handler, then lets pending events run: a window that closes is unloaded only
  // after that pass, so EstCharge would still answer true before it. On success the caller's
  // pointer is dead; fetch the window again.
  static void valider(FormContact *c) {
    c->BoutonZel2_Click();
    QCoreApplication::processEvents();
  }

 private slots:
  // Run by QTest after each test and each data row, failed or not. The screens go first, while the
  // base they may still use is open. The static hooks must be removed too: the opener set by
  // vcard() captures a local list by reference, and would point to a dead variable in the next
  // test.
  void cleanup() {
    Ecrans::DechargerTout();
    ModProcessus::LancerProcessus.Delier();
    MenuContact::DefinirSaisie(nullptr);
    FormContact::DefinirOuvreur(nullptr);
    m_base.reset();
    m_env.reset();
  }

  // A card click opens the contact; another contact loads over it; Valider writes the row.
  void ouvrirEtValider_data() { Support::moteurs_data(); }
  // One base, three loads: Paul by his card, Zoé over him in the same window, then Paul again in a
  // new window to be edited and saved.
  void ouvrirEtValider() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran(s.azur);
    FicheSociete *carte = f->Carte;
    // This order fixes the card indexes used throughout: 0 is Zoé, 1 is Paul and 2 is Marc,
    // although Paul was inserted first.
    QCOMPARE(carte->NumerosCartes(), (QList<qint64>{s.zoe, s.paul, s.marc}));
    cliquerCarte(carte, 1);
    FormContact *c = fenetre();
    QVERIFY(c);
    QVERIFY(c->isVisible());
    QCOMPARE(c->Num(), s.paul);
    QCOMPARE(c->NumSoc(), s.azur);
    QCOMPARE(c->Nom(), QStringLiteral("Durand"));
    // The civility has no column: it is what stands before the first semicolon of Remarques, and
    // the remark field shows the rest.
    QCOMPARE(c->Titre->text(), QStringLiteral("M."));
    QCOMPARE(c->Remarques->text(), QStringLiteral("client fidèle"));
    // The label names the civility for a saved contact; nouveauContact() finds plain "Nom" as long
    // as the civility field is hidden.
    QCOMPARE(c->Label1_2->text(), QStringLiteral("Titre - Nom"));
    // The mobile stored as the fixed telephone moved, in display form.
    QVERIFY(c->Telephone().isEmpty());
    QVERIFY(c->Mobile().startsWith(QLatin1String("+33(0)6")));
    QVERIFY(c->ImageMenu.at(1)->isVisibleTo(c));
    QVERIFY(!c->ImageMenu.at(2)->isVisibleTo(c));
    QCOMPARE(c->Label5_4->text(), QStringLiteral("Paul Durand sur le net"));
    photo(c, QStringLiteral("paul"));

    // Zoé's Null columns empty their fields.
    c->setProperty("Num", s.zoe);
    // The first name is the one to check, since both are called Durand.
    QCOMPARE(c->Prenom(), QStringLiteral("Zoé"));
    QVERIFY(c->Fonction->text().isEmpty());
    QVERIFY(c->Email().isEmpty());
    QVERIFY(c->Service->text().isEmpty());
    QVERIFY(c->Remarques->text().isEmpty());
    // Her Remarques column is NULL, so this civility was worked out and not read; it also must not
    // be the "M." left by Paul.
    QCOMPARE(c->Titre->text(), QStringLiteral("Mme"));
    c->BoutonZel2_Click();
    QCoreApplication::processEvents();
    QVariantMap z = rangee("Contacts", s.zoe);
    // NULL and an empty text both read as an empty string here, so either passes. What matters is
    // that "Comptable" from Paul was not saved into her row.
    QCOMPARE(z.value(QStringLiteral("Fonction")).toString(), QString());
    QCOMPARE(z.value(QStringLiteral("Email")).toString(), QString());
    // Civility, separator, then an empty remark: the semicolon is written even with nothing after
    // it.
    QCOMPARE(z.value(QStringLiteral("Remarques")).toString(), QStringLiteral("Mme;"));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormContact")));

    // Paul again: apostrophes, a name of 31 characters, a civility, an abbreviation.
    cliquerCarte(f->Carte, 1);
    // The former window was unloaded by the save, so the old pointer must not be used again.
    c = fenetre();
    QVERIFY(c);
    QCOMPARE(c->Num(), s.paul);
    // 31 characters: the last is refused as it is typed, said once, nothing cut later.
    Systeme::RepondeurEnregistreur dit;
    taper(c->NomChamp, QStringLiteral("d'artagnan de la tour du pinxxy"));
    // The message quotes the whole attempt of 31 characters, although the field keeps the first
    // 30.
    QCOMPARE(dit.textes(), QStringList{ControleSaisie::MessageTropLong(
                               QStringLiteral("Nom"), 30,
                               QStringLiteral("d'artagnan de la tour du pinxxy"))});
    // Emptied here so that the check after the save covers the save alone.
    dit.vider();
    sortir(c->NomChamp);
    // Leaving the field puts the name in capitals but keeps the particle "d'" as typed. The
    // refused "y" is absent, so the name ends in PINXX.
    QCOMPARE(c->Nom(), QStringLiteral("d'ARTAGNAN DE LA TOUR DU PINXX"));
    taper(c->PrenomChamp, QStringLiteral("jean-françois"));
    taper(c->Titre, QStringLiteral("Dr"));
    taper(c->Fonction, QStringLiteral("drh"));
    sortir(c->Fonction);
    // "drh" is expanded when the field is left, not while it is being typed.
    QCOMPARE(c->Fonction->text(), QStringLiteral("Directeur des Ressources Humaines"));
    taper(c->Remarques, QStringLiteral("l'ami d'Anne"));
    photo(c, QStringLiteral("edition"));
    valider(c);
    QCOMPARE(dit.textes(), QStringList());
    const QVariantMap p = rangee("Contacts", s.paul);
    QCOMPARE(p.value(QStringLiteral("Nom")).toString(),
             QStringLiteral("d'ARTAGNAN DE LA TOUR DU PINXX"));
    QCOMPARE(p.value(QStringLiteral("Prenom")).toString(), QStringLiteral("Jean-François"));
    QCOMPARE(p.value(QStringLiteral("Fonction")).toString(),
             QStringLiteral("Directeur des Ressources Humaines"));
    // The two fields are joined again on saving: "Dr", a semicolon, then the remark. The
    // apostrophes must come through unchanged.
    QCOMPARE(p.value(QStringLiteral("Remarques")).toString(), QStringLiteral("Dr;l'ami d'Anne"));
    // Not touched in the window, so the save must leave it as it was.
    QCOMPARE(p.value(QStringLiteral("Service")).toString(), QStringLiteral("Finance"));
    QCOMPARE(p.value(QStringLiteral("NumSoc")).toLongLong(), s.azur);
    // Nothing of Paul reached the other rows.
    QCOMPARE(rangee("Contacts", s.marc).value(QStringLiteral("Nom")).toString(),
             QStringLiteral("Roux"));
    // Below, Paul is looked for on card 0 and no longer on card 1: under his new name he comes
    // before Zoé Durand.
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormContact")));
    // The card shows the saved contact, its name as stored (the particle as typed).
    QVERIFY(f->Carte->NomVcard.at(0)->text().contains(QLatin1String("d'ARTAG")));
  }

  // "Nouveau contact...": no civility field, a new row of the company, the window closes.
  void nouveauContact_data() { Support::moteurs_data(); }
  void nouveauContact() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran(s.azur);
    // Loaded for its side effect alone: saving a new contact must unload it, which could not be
    // seen if it had never been there.
    Ecrans::Obtenir(QStringLiteral("FormMailing"));
    QTest::mouseClick(f->Carte->NouveauContact0, Qt::LeftButton);
    FormContact *c = fenetre();
    QVERIFY(c);
    // Number 0 marks a contact not yet saved; the company is already known from the card.
    QCOMPARE(c->Num(), 0);
    QCOMPARE(c->NumSoc(), s.azur);
    QCOMPARE(c->Label1_2->text(), QStringLiteral("Nom"));
    QVERIFY(!c->Titre->isVisibleTo(c));
    photo(c, QStringLiteral("nouveau"));
    taper(c->NomChamp, QStringLiteral("martin"));
    sortir(c->NomChamp);
    taper(c->PrenomChamp, QStringLiteral("claire"));
    sortir(c->PrenomChamp);
    // Leaving the first name fills the civility, and only then does its field appear.
    QCOMPARE(c->Titre->text(), QStringLiteral("Mme"));
    QVERIFY(c->Titre->isVisibleTo(c));
    taper(c->MobileChamp, QStringLiteral("0798765432"));
    sortir(c->MobileChamp);
    valider(c);
    const QList<QVariantMap> nouveaux =
        Sql::lignes(QStringLiteral("SELECT * FROM Contacts WHERE Nom = 'MARTIN'"));
    // Exactly one row: a save that inserted twice would show here.
    QCOMPARE(nouveaux.size(), 1);
    QCOMPARE(nouveaux.first().value(QStringLiteral("NumSoc")).toLongLong(), s.azur);
    QCOMPARE(nouveaux.first().value(QStringLiteral("Prenom")).toString(), QStringLiteral("Claire"));
    QCOMPARE(nouveaux.first().value(QStringLiteral("Remarques")).toString(),
             QStringLiteral("Mme;"));
    QVERIFY(nouveaux.first()
                .value(QStringLiteral("Mobile"))
                .toString()
                .startsWith(QLatin1String("+33(0)7")));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormMailing")));
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormContact")));
    // Azur's three seeded contacts and the new one: the card reloaded itself.
    QCOMPARE(f->Carte->NbCartes, 4);
  }

  // A mobile typed for a new contact takes the country of the company's card: the country as a
  // French user writes it, else the one its postcode shows; a German mobile with its trunk
  // zero stays German (never a North-American number).
  void mobileDuPaysDeLaFiche_data() {
    // Support::lignesMoteurs fills the "moteur" column, so its calls list only the values of the
    // columns declared after it.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("pays");
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("tape");
    QTest::addColumn<QString>("stocke");
    // The trunk zero goes into the brackets and the other digits are regrouped: 0151 12345678
    // loses its 0, leaving 15112345678, written 15 112 345 678 after +49(0).
    Support::lignesMoteurs("allemand", u"Allemagne"_qs, u"10115"_qs, u"0151 12345678"_qs,
                           u"+49(0)15 112 345 678"_qs);
    // The country is empty, so +41 can come only from the "CH" before the postcode.
    Support::lignesMoteurs("suisse par le code postal", QString(), u"CH1204"_qs,
                           u"079 987 65 43"_qs, u"+41(0)79 987 65 43"_qs);
    // Here the postcode is empty and the country alone decides: 07700 900123 becomes 77 0090 0123
    // after +44(0).
    Support::lignesMoteurs("britannique avec trait d'union", u"Royaume-Uni"_qs, QString(),
                           u"07700 900123"_qs, u"+44(0)77 0090 0123"_qs);
    // The accent in the country's name must not prevent it from being recognised; the result
    // starts with +213.
    Support::lignesMoteurs("algérien accentué", u"Algérie"_qs, u"16000"_qs, u"0550 12 34 56"_qs,
                           u"+213(0)550 12 34 56"_qs);
  }
  // Seeds its own company in place of Semis, with the country and postcode of the row. The contact
  // created is its only one, so a query on NumSoc finds that contact's mobile.
  void mobileDuPaysDeLaFiche() {
    QFETCH(QString, pays);
    QFETCH(QString, cp);
    QFETCH(QString, tape);
    QFETCH(QString, stocke);
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 num = societe(QStringLiteral("Étrangère"),
                               {{QStringLiteral("CP"), cp}, {QStringLiteral("Pays"), pays}});
    FormProspect *f = ecran(num);
    QTest::mouseClick(f->Carte->NouveauContact0, Qt::LeftButton);
    FormContact *c = fenetre();
    QVERIFY(c);
    taper(c->NomChamp, QStringLiteral("weber"));
    sortir(c->NomChamp);
    taper(c->MobileChamp, tape);
    sortir(c->MobileChamp);
    valider(c);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Mobile FROM Contacts WHERE NumSoc = ?"), {num})
                 .toString(),
             stocke);
    // The stored display form and the digits as typed must reduce to the same international number
    // for this country and postcode; otherwise formatting would have changed the number itself.
    QCOMPARE(ModTelephone::NormaliserTelephoneLigne(stocke, ModTelephone::International, pays, cp),
             ModTelephone::NormaliserTelephoneLigne(tape, ModTelephone::International, pays, cp));
  }

  // A refused right or a contact deleted meanwhile: told, nothing written, the window stays.
  void refus_data() { Support::moteurs_data(); }
  // Two refusals in a row on the same window: first the right, then the vanished row. The typed
  // name has to survive both.
  void refus() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    ecran(s.azur);
    Systeme::RepondeurEnregistreur messages;
    // Opens the window without a card. Writing the property Num is what loads the contact.
    Ecrans::Devant(QStringLiteral("FormContact"))->setProperty("Num", s.marc);
    FormContact *c = fenetre();
    taper(c->NomChamp, QStringLiteral("AUTRE"));
    // Right 0 is taken away after the contact was loaded, so the refusal comes from the save.
    principale().Droits = droitsSans({0});
    valider(c);
    QCOMPARE(messages.dernier(), Fonctionnel::TexteSansDroits());
    QVERIFY(c->isVisible());
    QCOMPARE(c->Nom(), QStringLiteral("AUTRE"));
    QCOMPARE(rangee("Contacts", s.marc).value(QStringLiteral("Nom")).toString(),
             QStringLiteral("Roux"));
    principale().Droits.clear();
    // Deleted straight in the base, so the window learns nothing of it before the save.
    Sql::supprimer(QStringLiteral("Contacts"), Filtre(QStringLiteral("Num = ?"), {s.marc}));
    valider(c);
    QCOMPARE(messages.dernier(),
             QStringLiteral("Ce contact a été supprimé par un autre utilisateur"));
    QVERIFY(c->isVisible());
    // The save must not bring the contact back as a new row under the typed name.
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE Nom = 'AUTRE'")).toInt(),
        0);
  }

  // The follow-up's commands the user may not run are greyed when the contact opens: the
  // note, its "Ok", the new event's "+" and "done" without right 2, "delete" without right 3; with
  // them, offered.
  void suiviSansDroits_data() { Support::moteurs_data(); }
  // Both passes use the same base and contact; the rights alone differ.
  void suiviSansDroits() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    ecran(s.azur);
    // The loop value is at once the case and the expected state of the commands: false refuses
    // rights 2 and 3, true refuses none.
    for (const bool droits : {false, true}) {
      principale().Droits = droits ? QString() : droitsSans({2, 3});
      // The commands are set when a contact opens, so the second pass needs a new window; on the
      // first pass nothing is loaded yet.
      Ecrans::Decharger(QStringLiteral("FormContact"));
      Ecrans::Devant(QStringLiteral("FormContact"))->setProperty("Num", s.marc);
      FormContact *c = fenetre();
      QCOMPARE(c->Text1->isEnabled(), droits);
      // The quick entry's "Ok" and the new event's "+" with it.
      QCOMPARE(c->findChild<QWidget *>(QStringLiteral("BoutonZel4"))->isEnabled(), droits);
      QCOMPARE(c->findChild<QWidget *>(QStringLiteral("Ok"))->isEnabled(), droits);
      QCOMPARE(c->MenuFiMarquerEffectue->isEnabled(), droits);
      QCOMPARE(c->MenuFiSupprimerEvt->isEnabled(), droits);
      // The contact itself stays open to change (right 0).
      QVERIFY(c->NomChamp->isEnabled());
    }
  }

  // Another station writes Paul while his window is open: a field it alone changed stays;
  // the same field is asked about (the answer "take theirs" keeps it); Paul deleted refuses
  // the save with a contact's words.
  void deuxPostes_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("quoi");  // what B does: a field "=value", or "contact", "societe"
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("fonction");  // Paul's job title afterwards
    QTest::addColumn<QString>("service");
    const QString question = QStringLiteral(
        "Cette fiche a été modifiée par un autre poste pendant que vous la modifiiez :\r\n"
        "- Fonction : vous avez saisi « Directeur Commercial », l'autre poste a enregistré « "
        "Acheteur »\r\n\r\nGarder vos valeurs, prendre celles de l'autre poste, ou rouvrir "
        "la fiche telle qu'elle est enregistrée ?");
    // Two different fields changed, so there is no question and both survive: the job title typed
    // here and the department written by the other station.
    Support::lignesMoteurs("champ différent", QStringLiteral("Service=Achats"), QStringList(),
                           QStringLiteral("Directeur Commercial"), QStringLiteral("Achats"));
    // The same field changed on both sides: the question is asked, and the answer "take theirs"
    // gives up "Directeur Commercial" for "Acheteur". Service keeps its seeded value.
    Support::lignesMoteurs("même champ", QStringLiteral("Fonction=Acheteur"), QStringList{question},
                           QStringLiteral("Acheteur"), QStringLiteral("Finance"));
    // The row is gone afterwards, hence the empty values expected for its columns.
    Support::lignesMoteurs(
        "contact supprimé", QStringLiteral("contact"),
        QStringList{QStringLiteral("Ce contact a été supprimé par un autre utilisateur")},
        QString(), QString());
  }
  // The order is what makes the conflict: this window loads Paul, the other station writes, then
  // this window types and saves with values read before that write.
  void deuxPostes() {
    QFETCH(QString, quoi);
    QFETCH(QStringList, messages);
    QFETCH(QString, fonction);
    QFETCH(QString, service);
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    // A second station on the same base. What it writes goes through `faire`, and ecrit() confirms
    // that the write took place.
    Support::AutrePoste b(*m_base);
    QVERIFY2(b.ouvert(), b.erreur());
    ecran(s.azur);
    Ecrans::Devant(QStringLiteral("FormContact"))->setProperty("Num", s.paul);
    FormContact *c = fenetre();
    QVERIFY(c);
    QVERIFY(b.faire([&] {
               if (quoi == QLatin1String("contact")) return Fiches::Contacts().supprimer(s.paul);
               // Splits "Service=Achats" at the first equals sign: the column before it, the new
               // value after it.
               return Fiches::Contacts().ecrire(
                   s.paul, {{quoi.section(u'=', 0, 0), quoi.section(u'=', 1)}});
             }).ecrit());
    taper(c->Fonction, QStringLiteral("Directeur Commercial"));
    Systeme::RepondeurEnregistreur dit;
    dit.repondre({2});  // the question, when asked: take theirs
    valider(c);
    // Compares the whole list, so an unexpected question fails the row just as an absent one does.
    QCOMPARE(dit.textes(), messages);
    // Empty when the contact was deleted. Its values then read as empty strings, which is what
    // that row expects.
    const QVariantMap p = rangee("Contacts", s.paul);
    QCOMPARE(p.value(QStringLiteral("Fonction")).toString(), fonction);
    QCOMPARE(p.value(QStringLiteral("Service")).toString(), service);
    // A refused save keeps the window as typed.
    if (p.isEmpty()) QVERIFY(c->isVisible());
    // Nothing else of Paul moved.
    if (!p.isEmpty())
      QCOMPARE(p.value(QStringLiteral("Email")).toString(), QStringLiteral("paul@azur.fr"));
  }

  // A contact whose read fails shows nothing a save could write: deleted by another station,
  // a read the base refuses, the server lost on the way. The window says why, once, and
  // closes; the base is left as it was, row for row.
  void lectureManquee_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("panne");
    QTest::addColumn<QString>("message");  // the whole message, or its beginning ("…")
    const QString echec = QStringLiteral("La lecture du contact a échoué : …");
    Support::lignesMoteurs("supprimé par un autre poste", QStringLiteral("supprime"),
                           QStringLiteral("Ce contact a été supprimé par un autre utilisateur"));
    Support::lignesMoteurs("lecture refusée par la base", QStringLiteral("table"), echec);
    // SQLite has no server to lose, so this row is written out for MariaDB alone.
    QTest::newRow("mariadb serveur perdu")
        << Support::Moteur::MariaDB << QStringLiteral("coupure")
        << QStringLiteral("La lecture du contact a échoué : la connexion au serveur est perdue.");
  }
  // The window is first filled with Zoé, then the fault is set up, then Paul is loaded. One
  // message, a closed window and an unchanged base are expected, whatever the fault.
  void lectureManquee() {
    QFETCH(QString, panne);
    QFETCH(QString, message);
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *p = ecran(s.azur);
    QVERIFY(p);
    p->resize(1024, 768 - 40);
    // The window open on Zoé first: the failed one does not keep her, nor leave her as Paul.
    Ecrans::Devant(QStringLiteral("FormContact"))->setProperty("Num", s.zoe);
    FormContact *c = fenetre();
    QVERIFY(c);
    QCOMPARE(c->NomChamp->text(), QStringLiteral("Durand"));
    // The main screen was reduced to fit in 1024 by 768, and the contact window must fit there
    // too.
    QVERIFY(c->frameGeometry().width() <= 1024 && c->frameGeometry().height() <= 768);
    photo(c, QStringLiteral("avant-lecture-manquee"));
    // Declared before the guard, so it is destroyed after it: the guard removes the connection
    // while the relay still exists.
    std::unique_ptr<Support::ProxyLent> relais;
    // For a check that fails midway: it puts the normal connection back and drops "relais", so the
    // next row does not start on a cut line. On the normal path the relay has been reset by then
    // and the guard does nothing.
    const auto retour = qScopeGuard([&] {
      if (!relais) return;
      Fonctionnel::UtiliserConnexion(m_base->nomConnexion());
      QSqlDatabase::removeDatabase(QStringLiteral("relais"));
    });
    if (panne == QLatin1String("supprime")) {
      Support::AutrePoste b(*m_base);
      QVERIFY2(b.ouvert(), b.erreur());
      QVERIFY(b.faire([&] { return Fiches::Contacts().supprimer(s.paul); }).ecrit());
    }
    // Taken after the other station's deletion, which belongs to the starting state, but before
    // the table is renamed, which is undone ahead of the comparison.
    const QStringList avant = Support::instantaneBase();
    // With the table under another name, a read of Contacts fails on both engines.
    if (panne == QLatin1String("table")) {
      QVERIFY(Support::semer(QStringLiteral("ALTER TABLE Contacts RENAME TO ContactsRanges"))
                  .isActive());
    } else if (panne == QLatin1String("coupure")) {
      // The connection passes through a local relay. It has to be opened and put into use while
      // the relay works; cutting it afterwards gives a connection that was good and is then lost,
      // and not one that never opened.
      const Support::ServeurMariaDB serveur = Support::serveurMariaDB();
      relais = std::make_unique<Support::ProxyLent>(serveur.hote, serveur.port, 0);
      QVERIFY2(relais->ecoute(), qPrintable(relais->erreur()));
      QVERIFY(Support::ouvrirBaseDesignee(m_base->designation(), QStringLiteral("relais"), 0,
                                          relais->port())
                  .isOpen());
      Fonctionnel::UtiliserConnexion(QStringLiteral("relais"));
      relais->couper();
    }
    // Created after the fault is in place, so that it counts the messages of this load alone.
    Systeme::RepondeurEnregistreur dit;
    Ecrans::Devant(QStringLiteral("FormContact"))->setProperty("Num", s.paul);
    // Read without waiting: the load, its failure and the message all take place inside the
    // setting of the property.
    QCOMPARE(dit.nombre(), 1);
    // A message ending in "…" is compared by its beginning, with that last character cut off,
    // because the rest comes from the engine and differs between the two.
    if (message.endsWith(QChar(0x2026)))
      QVERIFY2(dit.dernier().startsWith(message.chopped(1)), qPrintable(dit.dernier()));
    else
      QCOMPARE(dit.dernier(), message);
    // Closed, asking nothing, nothing of it left to save.
    QVERIFY(!c->isVisible());
    // The window is hidden at once but unloaded on the next pass of events, after which `c` must
    // not be used.
    QCoreApplication::processEvents();
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormContact")));
    // The application is moved back to its normal connection before "relais" is removed, and the
    // relay goes last. Resetting it also disarms the guard.
    if (relais) {
      Fonctionnel::UtiliserConnexion(m_base->nomConnexion());
      QSqlDatabase::removeDatabase(QStringLiteral("relais"));
      relais.reset();
    }
    if (panne == QLatin1String("table"))
      QVERIFY(Support::semer(QStringLiteral("ALTER TABLE ContactsRanges RENAME TO Contacts"))
                  .isActive());
    QCOMPARE(Support::instantaneBase(), avant);
    QCOMPARE(rangee("Contacts", s.zoe).value(QStringLiteral("Nom")).toString(),
             QStringLiteral("Durand"));
    // Paul's row is absent in the one case where the other station deleted it; the other two
    // faults leave it in place.
    QCOMPARE(rangee("Contacts", s.paul).isEmpty(), panne == QLatin1String("supprime"));
  }

  // A new contact of a company another station deleted is never written.
  void nouveauContactSocieteSupprimee_data() { Support::moteurs_data(); }
  // The company is deleted after the new contact's window opened on it, so the save is the first
  // to find out. L'Oréal has no seeded contact, so a count of 0 afterwards proves that none was
  // written.
  void nouveauContactSocieteSupprimee() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    Support::AutrePoste b(*m_base);
    QVERIFY2(b.ouvert(), b.erreur());
    FormProspect *f = ecran(s.oreal);
    QTest::mouseClick(f->Carte->NouveauContact0, Qt::LeftButton);
    FormContact *c = fenetre();
    QVERIFY(c);
    QVERIFY(b.faire([&] { return Fiches::Societes().supprimer(s.oreal); }).ecrit());
    taper(c->NomChamp, QStringLiteral("Martin"));
    Systeme::RepondeurEnregistreur dit;
    valider(c);
    QCOMPARE(dit.textes(),
             QStringList{QStringLiteral("Cette société a été supprimée par un autre utilisateur")});
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Contacts WHERE NumSoc = ?"), {s.oreal})
            .toInt(),
        0);
    QVERIFY(c->isVisible());
  }

  // A private person's company takes the saved names; the candidate row follows.
  void particulier_data() { Support::moteurs_data(); }
  // One save must reach three rows, the contact, its company and its candidate, and refresh two
  // screens, the company card and the candidate screen.
  void particulier() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    Ecrans::Enregistrer(QStringLiteral("FormCV"), [] { return new CVFactice; });
    FormProspect *f = ecran(s.particulier);
    QCOMPARE(f->Num(), s.particulier);
    auto *cvEcran = qobject_cast<CVFactice *>(Ecrans::Devant(QStringLiteral("FormCV")));
    // Makes the candidate screen show Jean's row, so the save has a screen to refresh; the single
    // entry expected in CVFactice::affiches is that refresh.
    cvEcran->num = s.cv;
    QWidget *w = Ecrans::Devant(QStringLiteral("FormContact"));
    // The company is given before Num, the property that loads the contact.
    w->setProperty("NumSoc", s.particulier);
    w->setProperty("Num", s.jean);
    FormContact *c = fenetre();
    taper(c->NomChamp, QStringLiteral("o'neil"));
    taper(c->Fonction, QStringLiteral("Chef d'équipe"));
    valider(c);
    const QVariantMap soc = rangee("Societes", s.particulier);
    // The prefix stays, followed by both names in capitals, while NomContact keeps the first name
    // as "Jean".
    QCOMPARE(soc.value(QStringLiteral("RaisonSociale")).toString(),
             QStringLiteral("PARTICULIER JEAN O'NEIL"));
    QCOMPARE(soc.value(QStringLiteral("NomContact")).toString(), QStringLiteral("Jean O'NEIL"));
    const QVariantMap cv = rangee("CV", s.cv);
    QCOMPARE(cv.value(QStringLiteral("Nom")).toString(), QStringLiteral("O'NEIL"));
    QCOMPARE(cv.value(QStringLiteral("Fonction")).toString(), QStringLiteral("Chef d'équipe"));
    QCOMPARE(CVFactice::affiches, QList<qint64>{s.cv});
    // Read from the card on screen, not from the base: the new name must show without the company
    // being opened again.
    QCOMPARE(f->Carte->Texte(QStringLiteral("RaisonSociale")),
             QStringLiteral("PARTICULIER JEAN O'NEIL"));
    // A company not on the card keeps its name.
    f->AfficherItem(s.azur);
    f->Carte->FinirAnimation();
    w = Ecrans::Devant(QStringLiteral("FormContact"));
    w->setProperty("Num", s.jean);
    valider(fenetre());
    QCOMPARE(rangee("Societes", s.particulier).value(QStringLiteral("RaisonSociale")).toString(),
             QStringLiteral("PARTICULIER JEAN O'NEIL"));
  }

  // The card menu deletes the contact it was opened for, journals it, and needs right 1.
  void menuSupprimer_data() { Support::moteurs_data(); }
  // Three attempts with the same menu: right 1 refused, then a deletion the base rejects, then a
  // real one. The journal must stay absent until the third.
  void menuSupprimer() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran(s.azur);
    Systeme::RepondeurEnregistreur messages;
    cliquerCarte(f->Carte, 2, Qt::RightButton);
    QCOMPARE(m_menus.size(), 1);
    MenuContact *m = f->Carte->Cartes->Menu;
    QCOMPARE(m_menus.first(), m->Menu);
    QVERIFY(m->MenuContactTexto->isEnabled());   // 07 mobile
    QVERIFY(!m->MenuContactEmail->isEnabled());  // Marc has no address
    // Another card pressed meanwhile: the menu still acts on Marc.
    QTest::mousePress(f->Carte->NomVcard.at(0), Qt::LeftButton);
    // The press moves the cards' current contact to Zoé, which proves that the menu kept its own
    // target from the right click.
    QCOMPARE(f->Carte->Cartes->NumContact, QString::number(s.zoe));
    principale().Droits = droitsSans({1});
    m->MenuSupprimerContact->trigger();
    QCOMPARE(messages.dernier(),
             QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action"));
    QVERIFY(!rangee("Contacts", s.marc).isEmpty());
    principale().Droits.clear();
    // A base that refuses the deletion: told, and nothing reaches the deletion journal.
    QSqlQuery q(m_base->connexion());
    // A trigger forces the failure inside the base itself. The two engines raise an error with
    // different statements, hence the two texts.
    const bool cree =
        m_base->estMariaDB()
            ? q.exec(QStringLiteral("CREATE TRIGGER refus BEFORE DELETE ON Contacts FOR EACH ROW "
                                    "BEGIN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'; "
                                    "END"))
            : q.exec(QStringLiteral("CREATE TRIGGER refus BEFORE DELETE ON Contacts BEGIN SELECT "
                                    "RAISE(ABORT, 'refus'); END"));
    QVERIFY2(cree, qPrintable(q.lastError().text()));
    // Answer 1 accepts the confirmation; without it the deletion would not reach the base.
    messages.repondre({1});
    m->MenuSupprimerContact->trigger();
    QCOMPARE(messages.dernier(), QStringLiteral("Ce contact n'a pas pu être supprimé"));
    QVERIFY(!rangee("Contacts", s.marc).isEmpty());
    // The journal is written only once a deletion has succeeded, so neither earlier attempt may
    // have created the file.
    QVERIFY(!QFileInfo::exists(JournalSuppression::Fichier()));
    QVERIFY(q.exec(QStringLiteral("DROP TRIGGER refus")));
    // Emptied so that the first text recorded next is the confirmation question.
    messages.vider();
    messages.repondre({1});
    m->MenuSupprimerContact->trigger();
    QCOMPARE(messages.textes().at(0),
             QStringLiteral("Confirmez-vous la suppression de ce contact ?"));
    QVERIFY(rangee("Contacts", s.marc).isEmpty());
    QVERIFY(!rangee("Contacts", s.zoe).isEmpty());
    QCOMPARE(f->Carte->NumerosCartes(), (QList<qint64>{s.zoe, s.paul}));
    QFile journal(JournalSuppression::Fichier());
    QVERIFY(journal.open(QIODevice::ReadOnly));
    const QStringList lignes = QString::fromUtf8(journal.readAll()).split(kCrLf);
    // Compared by its end, as the start of the line is not fixed by the test.
    QVERIFY(lignes.at(0).endsWith(
        QStringLiteral(" - Suppression contact par paul de la société : Azur:")));
    QCOMPARE(lignes.at(1), QStringLiteral("Contact supprimé :"));
    QVERIFY(lignes.at(2).startsWith(QLatin1String("M;Roux;Marc;")));
  }

  // "Plus ....": the window's own contact, whatever card was pressed since; "Ouvrir" hidden.
  void menuFenetre_data() { Support::moteurs_data(); }
  // The window on Paul and the card pressed on Marc name two different contacts, so a command that
  // took the wrong one would be caught.
  void menuFenetre() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran(s.azur);
    Systeme::RepondeurEnregistreur messages;
    cliquerCarte(f->Carte, 1);
    FormContact *c = fenetre();
    QCOMPARE(c->Num(), s.paul);
    QTest::mousePress(f->Carte->NomVcard.at(2), Qt::LeftButton);
    QCOMPARE(f->property("NumContact").toString(), QString::number(s.marc));
    c->BoutonZel3_Click();
    MenuContact *m = c->MenuContact_;
    QCOMPARE(m_menus.last(), m->Menu);
    QVERIFY(!m->MenuOuvrirContact->isVisible());
    QVERIFY(m->MenuContactEmail->isEnabled());
    // Offered thanks to the 06 number that the row holds in its fixed telephone column and that
    // the window shows as a mobile.
    QVERIFY(m->MenuContactTexto->isEnabled());
    // The call window gets this window's numbers.
    m->MenuAppelerContact->trigger();
    // SiCharge creates nothing, so a result proves that the command opened the call window.
    QWidget *appel = Ecrans::SiCharge(QStringLiteral("FormAppelTel"));
    QVERIFY(appel);
    QCOMPARE(appel->property("Nom").toString(), QStringLiteral("Paul Durand"));
    QVERIFY(appel->property("Text1").toString().contains(QLatin1String("+33(0)6 12")));
    messages.repondre({1});
    m->MenuSupprimerContact->trigger();
    // Lets the window unload itself after its contact was deleted.
    QCoreApplication::processEvents();
    QVERIFY(rangee("Contacts", s.paul).isEmpty());
    QVERIFY(!rangee("Contacts", s.marc).isEmpty());
    QVERIFY(!Ecrans::EstCharge(QStringLiteral("FormContact")));
  }

  // The remarks' length beside the civility, the department list, the web links, expand all.
  void champsEtLiens() {
    QVERIFY2(ouvrir(false), m_base->erreur());
    const Semis s;
    // The first link holds the two name markers and the second has none, so the list must show one
    // entry out of two.
    Sql::inserer(
        QStringLiteral("Liens"),
        {{QStringLiteral("TitreLien"), QStringLiteral("Annuaire")},
         {QStringLiteral("Lien"), QStringLiteral("https://annuaire.fr/?q=#prenom#+#nom#")}});
    Sql::inserer(QStringLiteral("Liens"),
                 {{QStringLiteral("TitreLien"), QStringLiteral("Sans nom")},
                  {QStringLiteral("Lien"), QStringLiteral("https://autre.fr/")}});
    Ecrans::Enregistrer(QStringLiteral("FormNewWeb"), [] { return new WebFactice; });
    // The second line of the detail gives the event a node below it, without which there would be
    // nothing to expand.
    evenement(s.azur, QDateTime(QDate(2026, 3, 2), QTime(9, 0)),
              QStringLiteral("Appel de Paul Durand") + kCrLf + QStringLiteral("Devis"));
    ecran(s.azur);
    Ecrans::Devant(QStringLiteral("FormContact"))->setProperty("Num", s.paul);
    FormContact *c = fenetre();
    // "M." leaves 47 characters; the 48th is refused and the text stays as it was.
    taper(c->Remarques, QString(47, u'x'));
    // 47 characters, the two of "M." and the semicolon make 50 for the joined text.
    QCOMPARE(c->Remarques->text().size(), 47);
    QTest::keyClick(c->Remarques, 'y');
    QCOMPARE(c->Remarques->text(), QString(47, u'x'));
    // The department list.
    c->Image2_Click();
    QVERIFY(c->ListeServices->isVisible());
    QCOMPARE(c->ListeServices->count(), 9);
    QListWidgetItem *compta = c->ListeServices->item(2);
    // A real click at the centre of the entry; its choice fills the field and closes the list.
    QTest::mouseClick(c->ListeServices->viewport(), Qt::LeftButton, {},
                      c->ListeServices->visualItemRect(compta).center());
    QCOMPARE(c->Service->text(), QStringLiteral("Comptabilité"));
    QVERIFY(!c->ListeServices->isVisible());
    // Only the links that take the name; a click opens the address with the names in it.
    QCOMPARE(c->ListeLiens->count(), 1);
    c->ListeLiens->setCurrentRow(0);
    c->ListeLiens_Click();
    // Both markers are replaced by the names in lower case; the plus sign between them belongs to
    // the stored link.
    QCOMPARE(WebFactice::adresses,
             QStringList{QStringLiteral("https://annuaire.fr/?q=paul+durand")});
    // Expand all, then collapse.
    c->Label3_Click();
    QCOMPARE(c->Label3->text(), QStringLiteral("Réduire"));
    QVERIFY(c->ListeSuivi->topLevelItem(0)->isExpanded());
    c->Label3_Click();
    QCOMPARE(c->Label3->text(), QStringLiteral("Déployer"));
    QVERIFY(!c->ListeSuivi->topLevelItem(0)->isExpanded());
  }

  // "Rattacher": the typed name's key against the stored names' keys.
  void rattacher_data() { Support::moteurs_data(); }
  // The menu's target is set directly, without a click, and the typed name comes from a function
  // in place of the input box. cleanup() removes that function.
  void rattacher() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    FormProspect *f = ecran(s.azur);
    Systeme::RepondeurEnregistreur messages;
    MenuContact *m = f->Carte->Cartes->Menu;
    MenuContact::Cible cible;
    cible.numContact = s.zoe;
    cible.numSoc = s.azur;
    m->DefinirCible(cible);
    MenuContact::DefinirSaisie([](const QString &) { return QStringLiteral("Inconnue SA"); });
    m->MenuContactRappacher->trigger();
    QCOMPARE(messages.dernier(), QStringLiteral("Cette societe n'existe pas. "));
    MenuContact::DefinirSaisie([](const QString &) { return QStringLiteral("l oreal"); });
    m->MenuContactRappacher->trigger();
    // "l oreal" finds "L'Oréal": the comparison ignores case and accent, and takes the space for
    // the apostrophe.
    QCOMPARE(rangee("Contacts", s.zoe).value(QStringLiteral("NumSoc")).toLongLong(), s.oreal);
    // Zoé has left Azur, so her card goes from the company still on screen.
    QCOMPARE(f->Carte->NumerosCartes(), (QList<qint64>{s.paul, s.marc}));
  }

  // An administrator restricts the user to his service while a contact of another service's
  // company is open: the contact closes, saying why. He may no longer move a contact to that
  // company by its name: it is none for him.
  void restriction_data() { Support::moteurs_data(); }
  // The contact is opened while the user still sees everything; the restriction falls on a window
  // already loaded.
  void restriction() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    Support::UtilisateurRestreint::SemerServices();
    Support::semer(QStringLiteral("UPDATE Societes SET Proprietaire = 'Marc' WHERE Num IN (?, ?)"),
                   {s.azur, s.oreal});
    FormProspect *f = ecran(s.azur);
    Systeme::RepondeurEnregistreur messages;
    Ecrans::Devant(QStringLiteral("FormContact"))->setProperty("Num", s.marc);
    FormContact *c = fenetre();
    QCOMPARE(c->Nom(), QStringLiteral("Roux"));
    // In force until the end of the test, so it must not be created before the contact has been
    // opened.
    const Support::UtilisateurRestreint jean;
    // Sent by hand to announce the change of visibility. The checks after it wait, as the window
    // need not close at once.
    emit Portail::SuiviDroits::instance().VisibiliteChangee();
    QTRY_COMPARE(messages.dernier(), Visibilite::TexteSocieteCachee());
    QVERIFY(!c->isVisible());
    QTRY_VERIFY(!Ecrans::SiCharge(QStringLiteral("FormContact")));
    MenuContact *m = f->Carte->Cartes->Menu;
    MenuContact::Cible cible;
    cible.numContact = s.zoe;
    cible.numSoc = s.azur;
    m->DefinirCible(cible);
    MenuContact::DefinirSaisie([](const QString &) { return QStringLiteral("l oreal"); });
    m->MenuContactRappacher->trigger();
    // The same words as for a name that does not exist in rattacher(), so the answer does not
    // reveal that the company is there.
    QCOMPARE(messages.dernier(), QStringLiteral("Cette societe n'existe pas. "));
    // The restricted user is still in force, so this last read of a hidden company's contact is
    // made as a test read.
    const Visibilite::LectureDeTest l;
    QCOMPARE(rangee("Contacts", s.zoe).value(QStringLiteral("NumSoc")).toLongLong(), s.azur);
  }

  // A pasted picture becomes the contact's photo file; deleting it removes the file.
  void photoCollee() {
    QVERIFY2(ouvrir(false), m_base->erreur());
    const Semis s;
    ecran(s.azur);
    Systeme::RepondeurEnregistreur messages;
    QGuiApplication::clipboard()->clear();
    // Unequal sides, so that a picture scaled or turned on its way to the file would be noticed.
    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QGuiApplication::clipboard()->setImage(image);
    Ecrans::Devant(QStringLiteral("FormContact"));
    FormContact *c = fenetre();
    // Unsaved: nothing is pasted.
    c->Photo_MouseDown(Qt::RightButton, QPoint());
    QCOMPARE(m_menus.last(), c->MenuPhoto);
    c->MenuCollerPhoto->trigger();
    // The file is named after the contact's number, which does not exist before the first save.
    QCOMPARE(messages.dernier(), QStringLiteral("Vous devez d'abord créer le contact"));
    c->setProperty("Num", s.paul);
    QVERIFY(c->Label2->isVisibleTo(c));
    QTest::mouseClick(c->Photo, Qt::RightButton);
    // There is no photo yet, so there is nothing to delete; once one is pasted, the same menu
    // offers it.
    QVERIFY(!c->MenuSupprimerPhoto->isEnabled());
    c->MenuCollerPhoto->trigger();
    const QString fichier = ReglesContact::FichierPhoto(s.paul);
    QVERIFY(QFileInfo::exists(fichier));
    QCOMPARE(QImage(fichier).size(), QSize(300, 150));
    QCOMPARE(c->PhotoAffichee(), fichier);
    // This label is visible only while the contact has no photo.
    QVERIFY(!c->Label2->isVisibleTo(c));
    photo(c, QStringLiteral("photo"));
    QTest::mouseClick(c->Photo, Qt::RightButton);
    QVERIFY(c->MenuSupprimerPhoto->isEnabled());
    messages.repondre({1});
    c->MenuSupprimerPhoto->trigger();
    QVERIFY(!QFileInfo::exists(fichier));
  }

  // The vCard through the shared writer, line by line; a contact gone leaves no stale file.
  void vcard() {
    QVERIFY2(ouvrir(false), m_base->erreur());
    const Semis s;
    ecran(s.azur);
    QStringList ouverts;
    // Replaces the opening of the file by a note of its path, and answers true as if it had
    // opened. The list is captured by reference, so the function must not outlive this test;
    // cleanup() removes it.
    FormContact::DefinirOuvreur([&](const QString &chemin) {
      ouverts << chemin;
      return true;
    });
    Ecrans::Devant(QStringLiteral("FormContact"))->setProperty("Num", s.paul);
    FormContact *c = fenetre();
    c->MenuOuvrirVcard->trigger();
    QCOMPARE(ouverts.size(), 1);
    QCOMPARE(QFileInfo(ouverts.first()).fileName(), QStringLiteral("PAUL DURAND.vcf"));
    QFile f(ouverts.first());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList l = QString::fromUtf8(f.readAll()).split(kCrLf);
    // Closed before the next command, which deletes this very file: Windows would refuse while it
    // is open.
    f.close();
    // The last name is in capitals though stored as "Durand". TEL;WORK is the company's number.
    // The file ends with a line break, so the split leaves a last empty entry.
    const QStringList attendu{QStringLiteral("BEGIN:VCARD"),
                              QStringLiteral("VERSION:3.0"),
                              QStringLiteral("N:DURAND;Paul;;;"),
                              QStringLiteral("FN:Paul DURAND"),
                              QStringLiteral("ORG:Azur"),
                              QStringLiteral("TITLE:Comptable"),
                              QStringLiteral("TEL;HOME:"),
                              QStringLiteral("TEL;WORK:0145678900"),
                              QStringLiteral("ADR:;;12 Rue des Lilas ;Paris;;75011;France"),
                              QStringLiteral("EMAIL:paul@azur.fr"),
                              QStringLiteral("END:VCARD"),
                              QString()};
    QCOMPARE(l, attendu);
    // The row gone: the old file is deleted and nothing is opened.
    Sql::supprimer(QStringLiteral("Contacts"), Filtre(QStringLiteral("Num = ?"), {s.paul}));
    c->MenuOuvrirVcard->trigger();
    // Still one opening, and the old file is gone: a failed export must not leave the former card
    // to be taken for the current one.
    QCOMPARE(ouverts.size(), 1);
    QVERIFY(!QFileInfo::exists(ouverts.first()));
    // An unsaved contact.
    Systeme::RepondeurEnregistreur messages;
    // A window loaded without a number holds a new contact, which has nothing to export.
    Ecrans::Decharger(QStringLiteral("FormContact"));
    Ecrans::Devant(QStringLiteral("FormContact"));
    fenetre()->VCard_Click();
    QCOMPARE(messages.dernier(), QStringLiteral("Veuillez d'abord créer le contact"));
  }

  // The contact's follow-up: built at load, clicks, done and delete through its menu.
  void suivi_data() { Support::moteurs_data(); }
  // Three events of the same company, of which two name Paul; the tree must be built from those
  // two.
  void suivi() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const Semis s;
    const qint64 appel =
        evenement(s.azur, QDateTime(QDate(2026, 3, 2), QTime(9, 0)),
                  QStringLiteral("Appel de Paul Durand") + kCrLf + QStringLiteral("Devis"));
    const qint64 offre = evenement(s.azur, QDateTime(QDate(2026, 3, 5), QTime(10, 0)),
                                   QStringLiteral("Proposition à Paul Durand") + kCrLf +
                                       QStringLiteral("Référence interne : 123"));
    evenement(s.azur, QDateTime(QDate(2026, 3, 6), QTime(10, 0)), QStringLiteral("Note sur Zoé"));
    ecran(s.azur);
    Systeme::RepondeurEnregistreur messages;
    Ecrans::Devant(QStringLiteral("FormContact"))->setProperty("Num", s.paul);
    FormContact *c = fenetre();
    QTreeWidget *t = c->ListeSuivi;
    QStringList cles;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
      cles << t->topLevelItem(i)->data(0, Qt::UserRole).toString();
    // Event nodes have the key "s" followed by the event's number. The third event mentions Zoé
    // only and is absent; a node "Vide" closes the list.
    QCOMPARE(cles, (QStringList{QStringLiteral("s%1").arg(appel), QStringLiteral("s%1").arg(offre),
                                QStringLiteral("Vide")}));
    photo(c, QStringLiteral("suivi"));
    // A quick note names the contact in a new event of its company; the tree shows it.
    taper(c->Text1, QStringLiteral("Rappeler demain"));
    QTest::keyClick(c->Text1, Qt::Key_Return);
    QVERIFY(c->Text1->text().isEmpty());
    // The pattern leaves the start free and fixes the end: the contact's name is put before the
    // typed note.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = ? AND "
                                        "Detail LIKE ?"),
                         {s.azur, QStringLiteral("%Concernant Paul Durand, Rappeler demain")})
                 .toInt(),
             1);
    // The two seeded events, the new note and "Vide".
    QCOMPARE(t->topLevelItemCount(), 4);
    // A black node does nothing.
    c->NumEvtSel = 0;
    // The key with " L1" designates the line under the event's title, here "Devis". NumEvtSel was
    // set to 0 just before, so a selection made by mistake would show.
    c->ListeSuivi_NodeClick(c->NoeudSuivi(QStringLiteral("s%1 L1").arg(appel)), QPoint());
    QCOMPARE(c->NumEvtSel, 0);
    // A right click on the blue reference line: the offer, then the menu.
    QTreeWidgetItem *reference = c->NoeudSuivi(QStringLiteral("s%1 L1").arg(offre));
    QVERIFY(reference);
    // A line under a collapsed event has no rectangle, so without this the click would not land on
    // it.
    t->expandAll();
    QTest::mouseClick(t->viewport(), Qt::RightButton, {}, t->visualItemRect(reference).center());
    // The number is read from the text of the clicked line.
    QCOMPARE(AOFactice::affiches, QList<int>{123});
    QCOMPARE(c->NumEvtSel, offre);
    QCOMPARE(m_menus.last(), c->MenuFiEvt);
    c->MenuFiOuvrirEvt->trigger();
    QCOMPARE(ActionFactice::affiches, QList<qint64>{offre});
    c->MenuFiMarquerEffectue->trigger();
    QVERIFY(rangee("Evenements", offre)
                .value(QStringLiteral("Detail"))
                .toString()
                .contains(QStringLiteral("Tâche exécutée")));
    // Marking as done adds to the detail and must not replace what was there.
    QVERIFY(rangee("Evenements", offre)
                .value(QStringLiteral("Detail"))
                .toString()
                .startsWith(QStringLiteral("Proposition à Paul Durand")));
    messages.repondre({1});
    c->MenuFiSupprimerEvt->trigger();
    QVERIFY(rangee("Evenements", offre).isEmpty());
    // Four nodes before, one deleted: the tree is rebuilt without the event.
    QCOMPARE(c->ListeSuivi->topLevelItemCount(), 3);
  }

  // The company follow-up's marks, the button bar's height and its rows.
  void cartes() {
    QVERIFY2(ouvrir(false), m_base->erreur());
    const Semis s;
    evenement(s.azur, QDateTime(QDate(2026, 3, 2), QTime(9, 0)),
              QStringLiteral("Appel de Paul Durand"));
    evenement(s.azur, QDateTime(QDate(2026, 3, 3), QTime(9, 0)), QStringLiteral("Note Marc Roux"));
    FormProspect *f = ecran(s.azur);
    CartesVisite *cv = f->Carte->Cartes;
    f->Carte->ListeSuivi->expandAll();
    // Card 1 is Paul; the lines that concern him take the mark colour.
    cv->SelectionnerContact(1);
    int marques = 0;
    for (QTreeWidgetItemIterator it(f->Carte->ListeSuivi); *it; ++it)
      if ((*it)->background(0).color() == QColor(QRgb(ReglesCartes::CouleurMarque))) ++marques;
    QVERIFY(marques >= 1);
    // There is no card 99: the call selects nobody and must clear the marks left by Paul.
    cv->SelectionnerContact(99);
    for (QTreeWidgetItemIterator it(f->Carte->ListeSuivi); *it; ++it)
      QVERIFY((*it)->background(0).color() != QColor(QRgb(ReglesCartes::CouleurMarque)));
    // The bar of the last card: address and postal code show every row.
    QLabel *nom = f->Carte->NomVcard.at(2);
    // A hover is imitated by a move event without buttons, sent straight to the label, so the real
    // pointer plays no part.
    QMouseEvent survol(QEvent::MouseMove, QPointF(5, 5), nom->mapToGlobal(QPointF(5, 5)),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(nom, &survol);
    // Ends the opening of the bar, whose height is measured next.
    cv->FinirBoutons();
    QCOMPARE(f->CarteBoutons(), 2);
    // A twip is 1/1440 inch, so 1575 of them make 105 pixels at 96 dpi.
    QCOMPARE(f->Carte->FrameBoutons->height(), Systeme::TwipsEnPixels(1575));
    photo(f, QStringLiteral("barre"));
    // The handler takes a height within the bar: 1000 falls on the SMS row and 100 on the opening
    // row, both inside its 1575 twips.
    cv->Boutons_MouseDown(1000);  // SMS row
    QWidget *sms = Ecrans::SiCharge(QStringLiteral("FormEnvoiSMS"));
    QVERIFY(sms);
    QCOMPARE(sms->property("NumContact").toLongLong(), s.marc);
    cv->Boutons_MouseDown(100);  // open
    QCOMPARE(fenetre()->Num(), s.marc);
    // Raising and lowering the cards.
    const int bas = f->Carte->FrameCarte->y();
    cv->PlusDeCartes_Click();
    cv->FinirDeplacement();
    // A smaller y is higher on the screen: the first click raises the cards by 3100 twips, and the
    // second brings them back to exactly where they were.
    QCOMPARE(f->Carte->FrameCarte->y(), bas - Systeme::TwipsEnPixels(3100));
    cv->PlusDeCartes_Click();
    cv->FinirDeplacement();
    QCOMPARE(f->Carte->FrameCarte->y(), bas);
  }
};

// Creates the application object the widgets need and runs the private slots. The generated file
// included after it is required because classes with Q_OBJECT are defined in this source and not
// in a header.
QTEST_MAIN(TstFormContact)
#include "tst_formcontact.moc"
