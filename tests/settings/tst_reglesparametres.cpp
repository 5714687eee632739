// The settings window's rules without a window: the catalogue against the record, the load of
// a page, the option groups, the save (what it copies back, its checks, the screens it asks to
// refresh, the switch to synchronised mode) and the page reactions, on both engines where the
// base is read or written.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "bancparametres.h"
#include "common/avis.h"
#include "common/fichiers.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/secrets.h"
#include "data/sql.h"
#include "data/utilisateurs.h"
#include "settings/catalogueparametres.h"
#include "settings/reglesparametres.h"
#include "support/data/instantane.h"

using namespace ReglesParametres;
using Parametres::Moitie;

namespace {

// The window's side of the rules: each rule's message shown when it returns, as the settings
// window does.
Fin enregistrerFenetre(Page &p, const Contexte &c) {
  // The rule hands back its outcome and its notice apart; it shows nothing itself. Passing the
  // notice through Systeme::Afficher is what lets a test find it in RepondeurEnregistreur, so a
  // test that needs the notice itself calls the rule directly, as enregistrementRefuse does.
  const Systeme::AvisValeur<Fin> r = ReglesParametres::Enregistrer(p, c);
  Systeme::Afficher(r.avis);
  return r.valeur;
}
// The bool of Systeme::Afficher is the answer of the rule, true when the section may open.
// `demander` supplies the code typed by the user; codeAcces passes one that returns a fixed text.
bool accesSectionFenetre(int index, const std::function<QString()> &demander) {
  return Systeme::Afficher(ReglesParametres::AccesSection(index, demander));
}
bool definirCodeAccesFenetre(const QString &code) {
  return Systeme::Afficher(ReglesParametres::DefinirCodeAcces(code));
}
// `k` is a row of the calendar list. `verifier` receives the identifier of that row and answers 1
// when Google still lists it, 0 when it is gone and -1 when no answer came.
ChoixAgenda choisirAgendaFenetre(Page &p, int k,
                                 const std::function<int(const QString &id)> &verifier) {
  const Systeme::AvisValeur<ChoixAgenda> r = ReglesParametres::ChoisirAgenda(p, k, verifier);
  Systeme::Afficher(r.avis);
  return r.valeur;
}

// The screens the save reaches, recording what it asks of them.
struct Temoin {
  // One text per request, in the order received, so a comparison of the whole list checks the
  // order, the arguments and the absence of other requests.
  QStringList appels;
  // Names of the screens reported as shown. Empty at first, which is why a plain save asks for the
  // company captions alone.
  QStringList visibles;
  // The answer given to a request to start a program; no process is really started.
  bool lance = true;
  // The callbacks capture `this`, so the Temoin has to outlive the Contexte it gives and must not
  // be moved while that one is in use.
  Contexte contexte() {
    Contexte c;
    c.feuilleVisible = [this](const QString &nom) { return visibles.contains(nom); };
    c.legendesSocietes = [this] { appels << QStringLiteral("legendesSocietes"); };
    c.legendesCV = [this](const QStringList &l) {
      appels << QStringLiteral("legendesCV ") + l.join(QLatin1Char('|'));
    };
    c.initListeCandidats = [this] { appels << QStringLiteral("initListeCandidats"); };
    c.griserMenusCV = [this] { appels << QStringLiteral("griserMenusCV"); };
    c.lancer = [this](const QString &programme, const QStringList &arguments) {
      // Only the file name is kept, so the expected text does not depend on the folder the program
      // runs from. The space before the arguments is added only when there are some.
      appels << QStringLiteral("lancer ") + QFileInfo(programme).fileName() +
                    (arguments.isEmpty() ? QString() : QStringLiteral(" ") + arguments.join(u' '));
      return lance;
    };
    // Questions and announcements take the ordinary message path, where RepondeurEnregistreur
    // answers and records them. Without these two, modeSynchro could neither cancel nor read what
    // was asked.
    c.question = Systeme::QuestionParMessage();
    c.annonce = Systeme::AnnonceParMessage();
    return c;
  }
};

// Reads the record in memory, not the base. Checks of what was really stored use
// BancParametres::texteSysteme() for the shared half and texteJean() for the personal one.
QString V(const char *cle) {
  return Parametres::Valeur(QString::fromUtf8(cle));
}

}  // namespace

// Qt Test runs each private slot as a test, once per row when a slot of the same name ending in
// _data supplies rows. Those fed by Support::moteurs_data() run on the engine named by
// moteurCourant(); the others use SQLite or open no base.
class TstReglesParametres : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each test and each data row, even a failed one. The tests write straight into the
  // shared principale() object (vPop3SSL, ModeDebug, Terminer and so on), and a value left there
  // would change the next result.
  void cleanup() { principale().reinitialiser(); }

  // --- catalogue ---------------------------------------------------------------------------------

  // Every setting the window shows is a field of the record (or one of its variables), so
  // the load and the save reach it; every section's caption is the menu's.
  void catalogue() {
    // A key listed twice in the catalogue would have two places to load from and save to, so the
    // second one met fails here.
    QSet<QString> vus;
    for (const CatalogueParametres::Reglage &r : CatalogueParametres::Reglages()) {
      QVERIFY2(!vus.contains(r.cle), qPrintable(r.cle));
      vus << r.cle;
      QVERIFY2(r.section >= 0 && r.section < CatalogueParametres::NbSections, qPrintable(r.cle));
      // A setting kept in a variable has no field in the record and TrouverChamp would find
      // nothing for it. Its uniqueness and its section number have been checked by this point.
      if (r.stockage == CatalogueParametres::Stockage::Variable) continue;
      const Parametres::Champ *c = Parametres::TrouverChamp(r.cle);
      QVERIFY2(c, qPrintable(r.cle));
      // The equality works both ways: a field is in the public half exactly when it is stored as
      // Partage, or is one of the three secrets named here. Any other secret must be in the
      // personal half, so a new shared secret has to be added to this list.
      QCOMPARE(c->moitie == Moitie::Public,
               r.stockage == CatalogueParametres::Stockage::Partage ||
                   (r.stockage == CatalogueParametres::Stockage::Secret &&
                    (r.cle == QLatin1String("MotDePasseImages") ||
                     r.cle == QLatin1String("GoogleClientSecret") ||
                     r.cle == QLatin1String("MotDePasseRequetes"))));
      // Also checked both ways: a secret stored in the catalogue as an ordinary setting fails, and
      // so does an ordinary setting stored as a secret.
      QCOMPARE(Parametres::EstSecret(r.cle), r.stockage == CatalogueParametres::Stockage::Secret);
    }
    QCOMPARE(CatalogueParametres::Menu(18), QStringLiteral("Gestion des utilisateurs"));
    QVERIFY(CatalogueParametres::Menu(4).isEmpty());
    QVERIFY(CatalogueParametres::Menu(20).isEmpty());
    // The four picture-server settings are on the pages.
    for (const char *cle : {"ServeurImages", "CompteImages", "AdresseImages", "MotDePasseImages"})
      QVERIFY(CatalogueParametres::Trouver(QString::fromLatin1(cle)));
  }

  // --- load --------------------------------------------------------------------------------

  void chargerDefauts_data() {
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("PorPOP") << "PorPOP" << "110";
    QTest::newRow("PorSMTP") << "PorSMTP" << "25";
    QTest::newRow("PortCOM") << "PortCOM" << "3";
    QTest::newRow("TypeEnvoi") << "TypeEnvoi" << "1";
    QTest::newRow("TVA") << "TVA" << "20";
    QTest::newRow("Devise") << "Devise" << "Eur";
    QTest::newRow("candidats") << "LibelleFree2CV" << "Personnalisable";
    // This row and the next read the two parts of one entry of ListeGroupes, "Rejetés;Cand -
    // Rejet": the group, then its e-mail template.
    QTest::newRow("groupe 1") << "Groupe1" << "Rejetés";
    QTest::newRow("modèle 1") << "ModeleEmail1" << "Cand - Rejet";
    QTest::newRow("groupe 12") << "Groupe12" << "";
    QTest::newRow("sécurité") << "EnvoiSecur" << "SSL/TLS";
  }
  void chargerDefauts() {
    QFETCH(QString, cle);
    QFETCH(QString, attendu);
    Support::Environnement env;
    Parametres::InitialiserDefauts();
    // No base is opened, so the page shows what InitialiserDefauts put in place and nothing stored
    // by a user.
    QCOMPARE(Charger().valeur(cle), attendu);
  }

  void chargerValeurs() {
    Support::Environnement env;
    Parametres::InitialiserDefauts();
    Principale &p = principale();
    // Five captions for the company screen, of which the candidate page takes the first four by
    // position: A goes to LibelleFree1CV and D to LibelleFree4CV.
    Parametres::FixerValeur(QStringLiteral("LibelleFree"), QStringLiteral("A|B|C|D|E"));
    Parametres::FixerValeur(QStringLiteral("EmailSociete"), QStringLiteral("contact@acme.fr"));
    Parametres::FixerValeur(QStringLiteral("UseGoogleAccount"), QStringLiteral("1"));
    Parametres::FixerValeur(QStringLiteral("CouleurCV"), QStringLiteral("255"));
    // These three are set in the variables of principale() instead of through FixerValeur; Charger
    // has to fetch them there and turn the numbers into page text, 1 becoming "1".
    p.vPop3SSL = 1;
    p.ModeDebug = 1;
    p.vEnvoiSecur = QStringLiteral("StartTLS");
    const Page page = Charger();
    QCOMPARE(page.valeur(QStringLiteral("LibelleFree1CV")), QStringLiteral("A"));
    QCOMPARE(page.valeur(QStringLiteral("LibelleFree4CV")), QStringLiteral("D"));
    QCOMPARE(page.valeur(QStringLiteral("EmailExpediteurSoc")), QStringLiteral("contact@acme.fr"));
    QCOMPARE(page.valeur(QStringLiteral("Pop3SSL")), QStringLiteral("1"));
    QCOMPARE(page.valeur(QStringLiteral("chkDebug")), QStringLiteral("1"));
    QCOMPARE(page.valeur(QStringLiteral("EnvoiSecur")), QStringLiteral("StartTLS"));
    // The record holds "1" since the lines above, yet the page starts at "0"; google() follows the
    // same setting through the save.
    QCOMPARE(page.valeur(QStringLiteral("UseGoogleAccount")), QStringLiteral("0"));
    // The colour a new pick is compared with, so that ChoisirCouleur can refuse the one already in
    // use.
    QCOMPARE(page.CouleurPrecedente, 255);
    // -1 means that no group row has the template list beside it.
    QCOMPARE(page.IndexGroupe, -1);
    QVERIFY(page.Version.startsWith(QStringLiteral("VERSION 5.0 REVISION ")));
    // A short caption list leaves the candidate captions as they are.
    Parametres::FixerValeur(QStringLiteral("LibelleFree"), QStringLiteral("A|B"));
    // The two-entry list is not used in part: the first caption is still "Personnalisable" and not
    // "A".
    QCOMPARE(Charger().valeur(QStringLiteral("LibelleFree1CV")), QStringLiteral("Personnalisable"));
  }

  // --- option groups -----------------------------------------------------------------------

  void options_data() {
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("option");
    // For TypeEnvoi the stored number is the index of the option itself: "2" selects option 2 and
    // "0" option 0.
    QTest::newRow("SMTP") << "TypeEnvoi" << "2" << 2;
    QTest::newRow("Outlook") << "TypeEnvoi" << "0" << 0;
    // A number with no matching option selects none (-1), instead of falling back on the first or
    // the last one.
    QTest::newRow("sans option") << "TypeEnvoi" << "5" << -1;
    // Only the number at the head of the text counts, so "1 abc" selects option 1. Text without
    // any number counts as 0 and selects option 0, as the next row shows.
    QTest::newRow("nombre en tête") << "StrategieWeb" << "1 abc" << 1;
    QTest::newRow("texte") << "StrategieWeb" << "abc" << 0;
    // ChoixMEF is stored from 1 while its options count from 0: "1" gives option 0, "3" gives
    // option 2, and "0" falls before the first option, hence -1.
    QTest::newRow("MEF 0") << "ChoixMEF" << "0" << -1;
    QTest::newRow("MEF 1") << "ChoixMEF" << "1" << 0;
    QTest::newRow("MEF 3") << "ChoixMEF" << "3" << 2;
    QTest::newRow("infobulles") << "Infobulles" << "2" << 2;
  }
  void options() {
    QFETCH(QString, cle);
    QFETCH(QString, texte);
    QFETCH(int, option);
    Page p;
    p.valeurs.insert(cle, texte);
    QCOMPARE(OptionSelectionnee(p, cle), option);
    // -1 is no option to choose, so those rows stop here. For the others the choice must write a
    // value that reads back as the same option: with ChoixMEF, storing "2" for option 2 would read
    // back as 1 and fail.
    if (option >= 0) {
      ChoisirOption(p, cle, option);
      QCOMPARE(OptionSelectionnee(p, cle), option);
    }
  }

  // --- reactions ---------------------------------------------------------------------------

  void reactions() {
    Support::Environnement env;
    Parametres::InitialiserDefauts();
    Page p = Charger();
    // One address appears under two keys of the page. Changer fills the second as the first is
    // typed: EmailExpediteurPerso goes to MonEmail, and EmailSociete below goes to
    // EmailExpediteurSoc.
    Changer(p, QStringLiteral("EmailExpediteurPerso"), QStringLiteral("moi@acme.fr"));
    QCOMPARE(p.valeur(QStringLiteral("MonEmail")), QStringLiteral("moi@acme.fr"));
    Changer(p, QStringLiteral("EmailSociete"), QStringLiteral("info@acme.fr"));
    QCOMPARE(p.valeur(QStringLiteral("EmailExpediteurSoc")), QStringLiteral("info@acme.fr"));
    // The boxes whose setting holds at once, even if the window is closed unsaved.
    Changer(p, QStringLiteral("checkmailstart"), QStringLiteral("1"));
    Changer(p, QStringLiteral("EvtAnalSem"), QStringLiteral("1"));
    Changer(p, QStringLiteral("EnvoiSecur"), QStringLiteral("StartTLS"));
    QCOMPARE(principale().vMailCheckStart, 1);
    QCOMPARE(principale().vEvtAnalSem, 1);
    QCOMPARE(principale().vEnvoiSecur, QStringLiteral("StartTLS"));
    // Not the others before the save.
    Changer(p, QStringLiteral("Pop3SSL"), QStringLiteral("1"));
    QCOMPARE(principale().vPop3SSL, 0);
    // MonEmail was filled on the page at the top of this test, but the record stays empty until
    // Enregistrer copies the page back.
    QCOMPARE(V("MonEmail"), QString());

    // The template list beside the group rows.
    QCOMPARE(p.IndexGroupe, -1);
    // The result tells whether the list is shown after the call. The same row shows it, hides it,
    // then shows it again: true, false, true.
    QVERIFY(BasculerListeModeles(p, 3));
    QVERIFY(!BasculerListeModeles(p, 3));
    QVERIFY(BasculerListeModeles(p, 3));
    QVERIFY(BasculerListeModeles(p, 5));  // another row: moved, still shown
    // The choice goes to the row the list was last moved to, 5 and not 3, and then hides the list.
    ChoisirModele(p, QStringLiteral("Cand - Relance"));
    QCOMPARE(p.valeur(QStringLiteral("ModeleEmail5")), QStringLiteral("Cand - Relance"));
    QVERIFY(!p.listeModelesVisible);
  }

  void couleur() {
    Support::Environnement env;
    Parametres::InitialiserDefauts();
    // The stored number has red in its lowest byte, then green, then blue: 0x12 + 0x34 * 0x100 +
    // 0x56 * 0x10000 = 0x563412. Pure red is therefore 255, the value expected further down.
    QCOMPARE(NombreWindows(QColor(0x12, 0x34, 0x56)), 0x563412);
    QCOMPARE(CouleurWindows(0x563412), QColor(0x12, 0x34, 0x56));
    Page p = Charger();
    // With no colour stored the samples get an invalid QColor, which a caller must test for before
    // painting.
    QVERIFY(!CouleurEchantillons(p).isValid());
    QVERIFY(!ChoisirCouleur(p, QColor()));          // cancelled
    QVERIFY(!ChoisirCouleur(p, QColor(0, 0, 0)));   // black
    QCOMPARE(p.valeur(QStringLiteral("CouleurCV")), QString());
    // An accepted colour goes to the page and to the record in the same call, without waiting for
    // the save, and becomes the previous colour that the next pick is compared with.
    QVERIFY(ChoisirCouleur(p, QColor(255, 0, 0)));
    QCOMPARE(p.valeur(QStringLiteral("CouleurCV")), QStringLiteral("255"));
    QCOMPARE(V("CouleurCV"), QStringLiteral("255"));  // at once in the record
    QCOMPARE(CouleurEchantillons(p), QColor(255, 0, 0));
    QVERIFY(!ChoisirCouleur(p, QColor(255, 0, 0)));  // the previous one
    // A text that is no number gives an invalid colour; it is not read as 0, which would be black.
    p.valeurs.insert(QStringLiteral("CouleurCV"), QStringLiteral("rouge"));
    QVERIFY(!CouleurEchantillons(p).isValid());
  }

  void logo() {
    Support::Environnement env;
    Page p;
    p.valeurs.insert(QStringLiteral("MaSignature"), QStringLiteral("Jean"));
    // The tag goes on a line of its own after the existing signature. The quotes of the file name
    // become &quot; because the path stands inside a quoted attribute, which a bare quote would
    // end; spaces and slashes stay as they are.
    AjouterLogo(p, QStringLiteral("/home/jean/Mes images/logo \"A\".png"));
    QCOMPARE(p.valeur(QStringLiteral("MaSignature")),
             QStringLiteral("Jean\r\n<img src=\"/home/jean/Mes images/logo &quot;A&quot;.png\" "
                            "Width=150>"));
  }

  void listeFree() {
    Support::Environnement env;
    // A new folder, so the first call finds no list and has to write one.
    principale().Chemin = env.nouveauDossier(QStringLiteral("base"));
    const QString f = PreparerListeFree({QStringLiteral("A")});
    QCOMPARE(f, FichierListeFree());
    QFile fichier(f);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    // Read as raw bytes to see the closing line end. Systeme::LireFichier would hide it: further
    // down it gives "A" for this same file.
    QCOMPARE(fichier.readAll(), QByteArray("A\r\n"));
    fichier.close();
    // An existing file is left as it is.
    QCOMPARE(PreparerListeFree({QStringLiteral("B"), QStringLiteral("C")}), f);
    QCOMPARE(Systeme::LireFichier(f), QStringLiteral("A"));
  }

  // The calendar hiding box changes the running user's own setting only when his own row is
  // shown; for another user it goes to that user's row with the save.
  void calendrierMasque() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    const qint64 paul = BancParametres::utilisateur(QStringLiteral("paul"), QStringLiteral("PC-1"),
                                                    QStringLiteral("Paul"));
    Page p = Charger();
    // jean runs the program, so showing paul makes the page edit a row that is not the running
    // user's.
    AfficherUtilisateur(p, paul);
    Changer(p, QStringLiteral("CalendrierMasquéPourAutrui"), QStringLiteral("1"));
    QVERIFY(p.utilisateur.CalendrierMasque);
    QCOMPARE(principale().vCalendrierMasquePourAutrui, 0);
    // Showing another user reloads the box from that user's row: it is "0" again although it has
    // just been ticked for paul.
    AfficherUtilisateur(p, BancParametres::numDe(QStringLiteral("jean")));
    QCOMPARE(p.valeur(QStringLiteral("CalendrierMasquéPourAutrui")), QStringLiteral("0"));
    Changer(p, QStringLiteral("CalendrierMasquéPourAutrui"), QStringLiteral("1"));
    QCOMPARE(principale().vCalendrierMasquePourAutrui, 1);
  }

  // --- save --------------------------------------------------------------------------------

  // The base refuses the settings record: the page says so, never "Enregistrement effectué".
  void enregistrementRefuse_data() { Support::moteurs_data(); }
  void enregistrementRefuse() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    const bool visible = principale().Visible;
    principale().Visible = true;
    // QVERIFY and QCOMPARE leave the function at the first failure, so the flag is put back by a
    // guard and not by a last line that might not be reached.
    const auto retablir = qScopeGuard([visible] { principale().Visible = visible; });
    Systeme::RepondeurEnregistreur r;
    Page p = Charger();
    Changer(p, QStringLiteral("RaisonSociale"), QStringLiteral("Acme"));
    // A trigger that fails each update of a row in Utilisateurs, where both halves of the settings
    // are stored. The two engines raise an error in different ways: SIGNAL on MySQL, RAISE(ABORT)
    // on SQLite.
    const QString trigger =
        Sql::estMySQL()
            ? QStringLiteral("CREATE TRIGGER refus_parametres BEFORE UPDATE ON Utilisateurs FOR "
                             "EACH ROW BEGIN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'; "
                             "END")
            : QStringLiteral("CREATE TRIGGER refus_parametres BEFORE UPDATE ON Utilisateurs "
                             "BEGIN SELECT RAISE(ABORT, 'refus'); END");
    QVERIFY(Sql::executer(trigger).isActive());
    Temoin t;
    // Called without the window wrapper, because the notice itself is checked below.
    const Systeme::AvisValeur<Fin> fin = ReglesParametres::Enregistrer(p, t.contexte());
    // Dropped before the checks, so that a failed one cannot leave the trigger in the base.
    QVERIFY(Sql::executer(QStringLiteral("DROP TRIGGER refus_parametres")).isActive());
    // The outcome is Terminee even though the base refused the write. Only avis.ok tells the
    // failure, so a caller must not take Terminee for success.
    QCOMPARE(fin.valeur, Fin::Terminee);
    QVERIFY(!fin.avis.ok);
    QCOMPARE(fin.avis.message, QStringLiteral("Problème lors de l'enregistrement des paramètres"));
    QVERIFY(!r.textes().contains(QStringLiteral("Enregistrement effectué")));
  }

  // Only what the page changed goes back: a shared setting another user stored meanwhile
  // and a setting another screen changed meanwhile are kept; the changed ones reach the base.
  void enregistrer_data() { Support::moteurs_data(); }
  void enregistrer() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    Page p = Charger();
    // The quotes are there on purpose: in the stored text each one is replaced by a space.
    Changer(p, QStringLiteral("RaisonSociale"), QStringLiteral("Acme \"SA\""));
    Changer(p, QStringLiteral("EmailExpediteurPerso"), QStringLiteral("jean@acme.fr"));
    Changer(p, QStringLiteral("Pop3SSL"), QStringLiteral("1"));
    Changer(p, QStringLiteral("MotDePasseImages"), QStringLiteral("s3cret"));
    Changer(p, QStringLiteral("LibelleFree2CV"), QStringLiteral("Permis"));
    Changer(p, QStringLiteral("Groupe0"), QStringLiteral("Contactés"));
    // Another user stores the town meanwhile, and another screen changes a setting here.
    const QString autre = BancParametres::texteSysteme() + QStringLiteral("Ville=Lyon\r\n");
    // Writes the base directly, behind the record already loaded. A save that sent back the whole
    // record would put the old, empty town over Lyon.
    QVERIFY(
        Support::semer(QStringLiteral("UPDATE Utilisateurs SET Parametres = ? WHERE UserName = ?"),
                       {autre, QStringLiteral("Systeme")})
            .isActive());
    // Changed in the record and not on the page. The save must neither overwrite it with the older
    // value seen by the page nor leave it out of the personal half.
    Parametres::FixerValeur(QStringLiteral("AnteChrono"), QStringLiteral("1"));

    Temoin t;
    QCOMPARE(enregistrerFenetre(p, t.contexte()), Fin::Terminee);
    QCOMPARE(r.dernier(), QStringLiteral("Enregistrement effectué"));
    const QString partage = BancParametres::texteSysteme();
    // Two spaces after Acme, the original one and that of the opening quote, then one at the end
    // for the closing quote.
    QVERIFY(partage.contains(QStringLiteral("\r\nRaisonSociale=Acme  SA \r\n")));
    QVERIFY(partage.contains(QStringLiteral("\r\nVille=Lyon\r\n")));
    QVERIFY(partage.contains(QStringLiteral("LibelleFree=Personnalisable|Permis|Personnalisable|"
                                            "Personnalisable\r\n")));
    // Each entry is a group, a semicolon and its template. Contactés has no template, so its
    // semicolon is directly followed by the separator.
    QVERIFY(partage.contains(QStringLiteral("ListeGroupes=Contactés;|Rejetés;Cand - Rejet|")));
    // Groups left empty keep their separators: an entry is known by its position alone, and
    // dropping an empty one would shift those after it.
    QCOMPARE(V("ListeGroupes").count(QLatin1Char('|')), 12);
    // The picture server's password: in the Secrets store, never in the base.
    QVERIFY(partage.contains(QStringLiteral("\r\nMotDePasseImages=\r\n")));
    QVERIFY(!partage.contains(QStringLiteral("s3cret")));
    QVERIFY(Secrets::Cles().join(u' ').contains(QStringLiteral("MotDePasseImages")));
    const QString perso = BancParametres::texteJean();
    QVERIFY(perso.contains(QStringLiteral("\r\nMonEmail=jean@acme.fr\r\n")));
    QVERIFY(perso.contains(QStringLiteral("\r\nPop3SSL=1\r\n")));
    QVERIFY(perso.contains(QStringLiteral("\r\nAnteChrono=1\r\n")));
    QCOMPARE(V("AnteChrono"), QStringLiteral("1"));
    QCOMPARE(principale().vPop3SSL, 1);
    // No screen is reported as shown, so only the company captions are refreshed.
    QCOMPARE(t.appels, QStringList{QStringLiteral("legendesSocietes")});

    // Candidate screen and job-offer screen shown, section 14 open.
    t.appels.clear();
    // The same page is saved a second time with nothing changed since. The refresh depends on the
    // screens shown and the section open, not on what was edited.
    t.visibles = {QStringLiteral("FormCV"), QStringLiteral("FormAO")};
    p.section = 14;
    QCOMPARE(enregistrerFenetre(p, t.contexte()), Fin::Terminee);
    QCOMPARE(t.appels,
             (QStringList{QStringLiteral("legendesSocietes"),
                          QStringLiteral("legendesCV Personnalisable|Permis|Personnalisable|"
                                         "Personnalisable"),
                          QStringLiteral("initListeCandidats")}));
  }

  void enregistrerRefus_data() { Support::moteurs_data(); }
  void enregistrerRefus() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    const QString avant = BancParametres::texteSysteme();
    Page p = Charger();
    Changer(p, QStringLiteral("RaisonSociale"), QStringLiteral("Beta"));
    // Option 2 is sending by SMTP, and no server has been given yet.
    ChoisirOption(p, QStringLiteral("TypeEnvoi"), 2);
    Temoin t;
    QCOMPARE(enregistrerFenetre(p, t.contexte()), Fin::Refusee);
    QCOMPARE(r.textes(), QStringList{QStringLiteral("Vous devez configurer le serveur SMTP.")});
    // The check comes before any write: neither the base nor, on the next line, the record has
    // taken RaisonSociale, although that change had nothing wrong with it.
    QCOMPARE(BancParametres::texteSysteme(), avant);
    QCOMPARE(V("RaisonSociale"), QString());

    // A notice on the status line: saved, nothing refreshed, no final message.
    r.vider();
    // Giving the server removes the reason for the refusal. The page still holds the company name
    // changed before it, and this save stores both.
    Changer(p, QStringLiteral("SMTP"), QStringLiteral("smtp.acme.fr"));
    Contexte c = t.contexte();
    c.notice = QStringLiteral("Mode synchronisé");
    QCOMPARE(enregistrerFenetre(p, c), Fin::Notice);
    QVERIFY(r.textes().isEmpty());
    QVERIFY(t.appels.isEmpty());
    QVERIFY(BancParametres::texteSysteme().contains(QStringLiteral("\r\nRaisonSociale=Beta\r\n")));
    QVERIFY(BancParametres::texteJean().contains(QStringLiteral("\r\nTypeEnvoi=2\r\n")));
  }

  // A stored Google sign-in is asked again: loaded unticked, saved as 0.
  void google() {
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    Parametres::FixerValeur(QStringLiteral("UseGoogleAccount"), QStringLiteral("1"));
    Page p = Charger();
    Temoin t;
    // The page has not been touched, yet the setting goes back as "0". It is an exception to the
    // rule that only changed fields are saved, and comes from the box being loaded unticked.
    QCOMPARE(enregistrerFenetre(p, t.contexte()), Fin::Terminee);
    QCOMPARE(V("UseGoogleAccount"), QStringLiteral("0"));
    QVERIFY(BancParametres::texteJean().contains(QStringLiteral("\r\nUseGoogleAccount=0\r\n")));
  }

  // --- synchronised mode ---------------------------------------------------------------------

  void modeSynchro_data() {
    QTest::addColumn<int>("cas");  // 0 folder already there, 1 Annuler, 2 Ok
    QTest::newRow("copie existante") << 0;
    QTest::newRow("annulé") << 1;
    QTest::newRow("confirmé") << 2;
  }
  void modeSynchro() {
    QFETCH(int, cas);
    BancParametres banc(Support::Moteur::SQLite);
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    // 2 is the Annuler answer. The confirmed case queues nothing and relies on the default answer
    // of the recorder.
    if (cas == 1) r.repondre({2});
    Page p = Charger();
    p.valeurs.insert(QStringLiteral("BaseActuelle"), QStringLiteral("/srv/partage/Base commune/Quelvar.dat"));
    const QString nom = NomCopieSynchro(p.valeur(QStringLiteral("BaseActuelle")));
    // Each word of the folder path gets a capital and the separators and spaces go, the file name
    // being left out: /srv/partage/Base commune gives SrvPartageBaseCommune.
    QCOMPARE(nom, QStringLiteral("SrvPartageBaseCommune"));
    const QString dossier = Systeme::DossierDonneesCommunes() + QLatin1Char('/') + nom;
    // For the save, the folder being there means that a copy already exists.
    if (cas == 0) QVERIFY(QDir().mkpath(dossier));
    Changer(p, QStringLiteral("NePasExecuterProcessus"), QStringLiteral("1"));
    Changer(p, QStringLiteral("ModeSynchro"), QStringLiteral("1"));
    Temoin t;
    const Fin fin = enregistrerFenetre(p, t.contexte());
    // Ticked just above, and back to "0" in all three cases, the cancelled one included.
    QCOMPARE(p.valeur(QStringLiteral("NePasExecuterProcessus")), QStringLiteral("0"));
    switch (cas) {
      case 0:
        QCOMPARE(fin, Fin::Terminee);
        // One message only: with a copy in place nothing is asked and the program is not
        // restarted. It just takes the copy as BaseSynchro.
        QCOMPARE(r.textes(), QStringList{QStringLiteral("Enregistrement effectué")});
        QCOMPARE(principale().BaseSynchro, dossier + QStringLiteral("/Quelvar.dat"));
        QVERIFY(t.appels.contains(QStringLiteral("griserMenusCV")));
        break;
      case 1:
        // Cancelling drops the synchronised mode, not the save: the outcome is Terminee and
        // ModeSynchro goes to the base as 0.
        QCOMPARE(fin, Fin::Terminee);
        QVERIFY(r.textes().first().startsWith(QStringLiteral("Vous avez choisi de fonctionner")));
        QVERIFY(!QFileInfo::exists(dossier));
        QVERIFY(principale().BaseSynchro.isEmpty());
        QVERIFY(!principale().ModeSynchro);
        QVERIFY(BancParametres::texteJean().contains(QStringLiteral("\r\nModeSynchro=0\r\n")));
        break;
      default:
        QCOMPARE(fin, Fin::Redemarrage);
        // The question first, then the announcement of the restart. "Enregistrement effectué" is
        // not shown on this path.
        QCOMPARE(r.textes().size(), 2);
        QVERIFY(r.textes().at(1).startsWith(QStringLiteral("Tamsrow va maintenant redémarrer")));
        QVERIFY(QFileInfo(dossier).isDir());
        // The last request is to start this same program again, without arguments, since nothing
        // follows the file name.
        QCOMPARE(t.appels.last(),
                 QStringLiteral("lancer ") +
                     QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QVERIFY(principale().Terminer);
        // The exit save is skipped: nothing is written while the quit flag is ticked.
        Parametres::FixerValeur(QStringLiteral("Ville"), QStringLiteral("Nantes"));
        // Returns true although nothing is written, so its result alone does not prove that the
        // settings reached the base.
        QVERIFY(Fonctionnel::SauverParametres());
        principale().Terminer = false;  // to read the base back
        QVERIFY(!BancParametres::texteSysteme().contains(QStringLiteral("Nantes")));
        QVERIFY(BancParametres::texteJean().contains(QStringLiteral("\r\nModeSynchro=1\r\n")));
    }
  }

  // --- history of bases --------------------------------------------------------------------

  void historique() {
    Support::Environnement env;
    Page p;
    // The folder as it is written, never its search key in capitals.
    p.valeurs.insert(QStringLiteral("BaseActuelle"),
                     QStringLiteral("/srv/Données-partagées/Tamsrow/Quelvar.dat"));
    HistoriqueBases(p);
    // No history file exists yet: the list is empty, but the label is still worked out from the
    // current base, with its file name removed.
    QVERIFY(p.ListeBases.isEmpty());
    QCOMPARE(p.libelleBase, QStringLiteral("Base sur : /srv/Données-partagées/Tamsrow"));
    p.valeurs.insert(QStringLiteral("BaseActuelle"), QStringLiteral("/data/tamsrow/Quelvar.dat"));
    HistoriqueBases(p);
    QCOMPARE(p.libelleBase, QStringLiteral("Base sur : /data/tamsrow"));
    QCOMPARE(p.couleurBase, QStringLiteral("#404040"));
    // The history is a text file with one base path per line, kept in the temporary folder. Both
    // paths come back in the order of the file.
    QVERIFY(Systeme::EcrireFichier(Plateforme::DossierTemp() + QStringLiteral("/histobases.txt"),
                                   QStringLiteral("/srv/a/Quelvar.dat\r\n/data/tamsrow/Quelvar.dat")));
    HistoriqueBases(p);
    QCOMPARE(p.ListeBases, (QStringList{QStringLiteral("/srv/a/Quelvar.dat"),
                                        QStringLiteral("/data/tamsrow/Quelvar.dat")}));
    // The tooltip gives the full path of the file, where the label stops at the folder.
    QCOMPARE(p.infobulleBase, QStringLiteral("/data/tamsrow/Quelvar.dat"));
  }

  // The diagram's route in use, and its pulse: only the first line 2 or 3 wide alternates.
  void routes_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("active");
    QTest::newRow("base du programme")
        << QStringLiteral("C:\\Program Files\\Tamsrow\\Quelvar.dat") << 2;
    QTest::newRow("base collaborative") << QStringLiteral("/srv/partage/Quelvar.dat") << 0;
  }
  void routes() {
    QFETCH(QString, base);
    QFETCH(int, active);
    Page p;
    p.valeurs.insert(QStringLiteral("BaseActuelle"), base);
    TracerRoutes(p);
    std::array<int, 3> attendu{1, 1, 1};
    attendu[size_t(active)] = 3;
    QCOMPARE(p.Routes, attendu);
    // Starting from 3, each pulse switches the width between 3 and 2 and so gives 2, 3, 2. It
    // never falls to 1, which would make the route in use look idle and end the pulse.
    for (int e : {2, 3, 2}) {
      PulsationRoute(p);
      attendu[size_t(active)] = e;
      QCOMPARE(p.Routes, attendu);
    }
    // Two lines drawn wide (a route changed meanwhile): the first alone pulses.
    p.Routes = {1, 3, 2};
    PulsationRoute(p);
    QCOMPARE(p.Routes, (std::array<int, 3>{1, 2, 2}));
    p.Routes = {1, 1, 1};
    PulsationRoute(p);
    QCOMPARE(p.Routes, (std::array<int, 3>{1, 1, 1}));
  }

  // Saved on section 19 with a MySQL base: the attachments path loses one trailing separator
  // and is written in black; on a base file nothing of it changes. The MySQL route is drawn.
  void cheminPJ_data() { Support::moteurs_data(); }
  void cheminPJ() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    const bool mysql = Support::moteurCourant() == Support::Moteur::MariaDB;
    Page p = Charger();
    if (mysql) QCOMPARE(p.Routes, (std::array<int, 3>{1, 3, 1}));
    // The trimming of the path is tied to this section being open at the time of the save.
    OuvrirSection(p, 19);
    Changer(p, QStringLiteral("ODBCcheminPJ"), QStringLiteral("/srv/pieces/(MySQL)/"));
    Temoin t;
    QCOMPARE(enregistrerFenetre(p, t.contexte()), Fin::Terminee);
    QCOMPARE(p.couleurCheminPJ, mysql ? QStringLiteral("#000000") : QString());
    // The value is saved on both engines; only the last character differs. The colour of the line
    // above stays empty on SQLite because that step is skipped there.
    QCOMPARE(V("ODBCcheminPJ"), mysql ? QStringLiteral("/srv/pieces/(MySQL)")
                                      : QStringLiteral("/srv/pieces/(MySQL)/"));
  }

  // A calendar picked in the list of section 13: kept when Google still lists it; otherwise
  // the user is told and the calendar in use stays.
  void choisirAgenda_data() {
    QTest::addColumn<int>("etat");
    QTest::addColumn<int>("resultat");
    QTest::addColumn<QString>("message");
    QTest::newRow("listé") << 1 << int(ChoixAgenda::Choisi) << QString();
    QTest::newRow("disparu") << 0 << int(ChoixAgenda::Disparu)
                             << QStringLiteral(
                                    "Cet agenda n'existe plus, veuillez en sélectionner un autre.");
    QTest::newRow("sans réponse") << -1 << int(ChoixAgenda::SansReponse)
                                  << QStringLiteral("Pas de réponse du serveur Google.");
  }
  void choisirAgenda() {
    QFETCH(int, etat);
    QFETCH(int, resultat);
    QFETCH(QString, message);
    Systeme::RepondeurEnregistreur r;
    Principale &pr = principale();
    // The two lists go in pairs: row 1 is Famille in the first and id-famille in the second, so
    // they must keep the same order and length.
    pr.ListeAgenda = {QStringLiteral("Travail"), QStringLiteral("Famille")};
    pr.ListeAgendasIds = {QStringLiteral("id-travail"), QStringLiteral("id-famille")};
    pr.AgendaId = QStringLiteral("id-travail");
    pr.GoogleAgenda = QStringLiteral("Travail");
    Page p;
    BasculerListeAgenda(p);
    QVERIFY(p.listeAgendaVisible);
    QString demande;
    const ChoixAgenda c = choisirAgendaFenetre(p, 1, [&](const QString &id) {
      demande = id;
      return etat;
    });
    QCOMPARE(int(c), resultat);
    // Google is asked about the identifier, not the name shown in the list.
    QCOMPARE(demande, QStringLiteral("id-famille"));
    QCOMPARE(r.textes(), message.isEmpty() ? QStringList() : QStringList{message});
    const bool choisi = etat == 1;
    QCOMPARE(pr.AgendaId, choisi ? QStringLiteral("id-famille") : QStringLiteral("id-travail"));
    QCOMPARE(pr.GoogleAgenda, choisi ? QStringLiteral("Famille") : QStringLiteral("Travail"));
    // The list closes once the calendar is chosen or found to be gone, and stays open only when no
    // answer came, so that the user can pick again.
    QCOMPARE(p.listeAgendaVisible, etat == -1);
  }

  // --- access code of section 18 ----------------------------------------------------------------

  void codeAcces_data() { Support::moteurs_data(); }
  void codeAcces() {
    BancParametres banc(Support::moteurCourant());
    QVERIFY2(banc.ouvert(), banc.erreur());
    Systeme::RepondeurEnregistreur r;
    BancParametres::droit11(false);
    // The inner lambda keeps its own copy of the text, which must live on after `repondre` has
    // returned.
    auto repondre = [](const QString &t) { return [t] { return t; }; };
    // No code set: every answer is wrong, an empty one is silent.
    QVERIFY(!CodeAccesDefini());
    QVERIFY(!accesSectionFenetre(18, repondre(QStringLiteral("20261216"))));
    QCOMPARE(r.textes(), QStringList{QStringLiteral("Code incorrect")});
    r.vider();
    QVERIFY(!accesSectionFenetre(18, repondre(QString())));
    QVERIFY(r.textes().isEmpty());
    // The same empty answer opens section 17: the code protects section 18 and is not required
    // here.
    QVERIFY(accesSectionFenetre(17, repondre(QString())));
    // Only a user who manages the users sets it.
    QVERIFY(!definirCodeAccesFenetre(QStringLiteral("7Lune!")));
    QCOMPARE(r.dernier(), Fonctionnel::TexteSansDroits());
    BancParametres::droit11(true);
    QVERIFY(definirCodeAccesFenetre(QStringLiteral("7Lune!")));
    const QString stocke = BancParametres::texteSysteme();
    // The code is kept as a SHA-256 digest in the shared half, so it can be compared with what is
    // typed but not read back from the base.
    QVERIFY(stocke.contains(QStringLiteral("\r\nCodeAccesUtilisateurs=sha256:")));
    QVERIFY(!stocke.contains(QStringLiteral("7Lune!")));
    BancParametres::droit11(false);
    r.vider();
    // The right to manage users has been removed again, so the code alone opens the section.
    // Capitals count: "7lune!" is refused on the next line.
    QVERIFY(accesSectionFenetre(18, repondre(QStringLiteral("7Lune!"))));
    QVERIFY(!accesSectionFenetre(18, repondre(QStringLiteral("7lune!"))));
    QCOMPARE(r.textes(), QStringList{QStringLiteral("Code incorrect")});
    // Another copy of the program reads the code from the shared settings.
    principale().reinitialiser();
    Fonctionnel::ReinitialiserParametres();
    principale().Chemin = banc.base->dossier();
    Fonctionnel::OuvrirUtilisateur();
    QVERIFY(CodeAccesValide(QStringLiteral("7Lune!")));
    // Removed: wrong again.
    BancParametres::droit11(true);
    // An empty text removes the code. Section 18 is then back to its first state, where no answer
    // is right.
    QVERIFY(definirCodeAccesFenetre(QString()));
    QVERIFY(!CodeAccesValide(QStringLiteral("7Lune!")));
  }
};

// Starts a QCoreApplication with no window system, which is enough here: QColor is a plain value,
// and applicationFilePath(), used by modeSynchro, only needs the core application.
QTEST_GUILESS_MAIN(TstReglesParametres)
#include "tst_reglesparametres.moc"
