// The merge engine by families of codes: tables of templates and expected texts on one seeded
// base of each engine.
#include <QtTest>

#include "common/message.h"
#include "common/principale.h"
#include "cvanalysis/cvhtml.h"
#include "data/base.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "documents/fusion.h"
#include "events/analysetexte.h"
#include "semis.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/data/restreint.h"
#include "support/environnement.h"

using Support::Moteur;

namespace {

// One row of a merge table: the template, who it is addressed to, the open windows and settings,
// and the text wanted back. Rows are written as plain brace lists, so the order of the fields here
// is the order of the values in each table; swapping two of the ints would still compile and
// change the meaning of the rows. In the rows, contact -2 stands for no contact at all, -1 leaves
// it to be found from the company.
struct Cas {
  // A plain pointer is enough because the names are string literals; it is joined to the engine's
  // prefix when the row is made.
  const char *nom;
  QString modele;
  int soc, contact, cv;
  // A list cut on ";", each entry a bare word or a word with a value. Values may hold commas and
  // "=", not ";".
  QString options;  // "ao=1;fiche;action;courrier=Devis;finance=0,5;texte;mef=3;couleur=255;ante"
  QString attendu;  // "{base}" stands for the base folder
};

// Turns a list of cases into QtTest rows, once per engine, so both engines must produce the same
// text from the same row. The columns are declared in the order in which the values are streamed
// below, and their names are the ones verifier() fetches; a new field of Cas has to be added in
// all three places.
void tableau(const QList<Cas> &cas) {
  QTest::addColumn<Moteur>("moteur");
  QTest::addColumn<QString>("modele");
  QTest::addColumn<int>("soc");
  QTest::addColumn<int>("contact");
  QTest::addColumn<int>("cv");
  QTest::addColumn<QString>("options");
  QTest::addColumn<QString>("attendu");
  for (Moteur m : {Moteur::SQLite, Moteur::MariaDB}) {
    // The prefix keeps the row names distinct between engines: "sans code" becomes "sqlite: sans
    // code" and "mariadb: sans code", and either can be run alone from the command line.
    const QByteArray prefixe = m == Moteur::SQLite ? "sqlite: " : "mariadb: ";
    for (const Cas &c : cas)
      QTest::newRow((prefixe + c.nom).constData())
          << m << c.modele << c.soc << c.contact << c.cv << c.options << c.attendu;
  }
}

// Reads "ao=1;fiche" as {"ao": "1", "fiche": null string}. A bare word and a word with an empty
// value both give an empty string, so flags must be tested with contains() and not by their value.
// Empty entries are skipped, and of two entries with the same name the last one wins.
QMap<QString, QString> lireOptions(const QString &options) {
  QMap<QString, QString> r;
  for (const QString &o : options.split(u';', Qt::SkipEmptyParts)) {
    // The first "=" alone separates name and value, so "couleur=#FF0000" or a value with its own
    // "=" comes through whole.
    const qsizetype egal = o.indexOf(u'=');
    r.insert(egal < 0 ? o : o.left(egal), egal < 0 ? QString() : o.mid(egal + 1));
  }
  return r;
}

}  // namespace

// Most tests come in pairs: x_data() fills the table and x() runs verifier() on each row. The
// others take the engine as their only column and build their context by hand. Both bases are
// seeded once, in initTestCase(), and shared by all tests, so the expected texts depend on the
// seeded rows staying as they are; a test that adds rows to a seeded company or offer has to take
// them out again.
class TstFusion : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  // Both stay open for the whole run; utiliser() decides which one the next queries go to.
  std::unique_ptr<Support::BaseDeTest> m_sqlite, m_maria;

  // Dereferences without a test: valid only between initTestCase() and cleanupTestCase(), which is
  // where QtTest runs the test functions.
  Support::BaseDeTest &base(Moteur m) { return m == Moteur::SQLite ? *m_sqlite : *m_maria; }

  // Switches the connection and the program's folder together, and has to come before any merge or
  // insertion. If only the connection changed, the photograph paths would still point into the
  // other engine's folder and "{base}" would not match.
  void utiliser(Moteur m) {
    Fonctionnel::UtiliserConnexion(base(m).nomConnexion());
    principale().Chemin = base(m).dossier();
  }

  // Starts from the seeded default context and lays the options over it, one test per word. A word
  // it doesn't know changes nothing and raises no error, so a misspelt option shows up only as a
  // wrong merged text. Later lines win: with both "fiche" and "fichevide", the empty record is the
  // one kept.
  Fusion::Contexte contexte(int soc, int contact, int cv, const QString &options) {
    Fusion::Contexte c = Semis::contexteDeBase(soc, contact, cv);
    const auto o = lireOptions(options);
    // Set without a contains() test: no "ao" gives a null string, "ao=" an empty one. The rows of
    // offre_data() want both "ao=" and "ao=0" to leave the offer codes in place.
    c.numAO = o.value(QStringLiteral("ao"));
    if (o.contains(QStringLiteral("fiche"))) c.fiche = Semis::ficheModifiee();
    if (o.contains(QStringLiteral("fichevide")))
      c.fiche = Fusion::FicheSociete{QString(), {{"RaisonSociale", ""}, {"Ville", ""}}};
    // The angle brackets check the escaping: the merged text must read "Point &lt;projet&gt;". The
    // date comes back in two forms, "20 mars 2026" for #JourJ# and "20/03/2026" within
    // #DateEvenement#.
    if (o.contains(QStringLiteral("action")))
      c.action = Fusion::FicheAction{"20/03/2026", "09:15", "Réunion", "Point <projet>"};
    // The value is the name of the letter template, which can decide the document type: "Relance
    // impayés" asks for the invoice, "Devis" for the quotation.
    if (o.contains(QStringLiteral("courrier")))
      c.courrier = Fusion::FenetreCourrier{o.value(QStringLiteral("courrier"))};
    // Only the discount varies from row to row. The address holds a CRLF so that the merge has a
    // line break to turn into "<br>" ("a<br>b").
    if (o.contains(QStringLiteral("finance")))
      c.finance = Fusion::FenetreFinance{{{"TypeDocument", "Facture"},
                                          {"Remise", o.value(QStringLiteral("finance"))},
                                          {"Pourcentage", "3"},
                                          {"TotalHT", "100,00"},
                                          {"Adresse", "a\r\nb"}}};
    if (o.contains(QStringLiteral("candidat"))) {
      // Two states of the candidate window. "candidat=A" shows a saved candidate, with his number,
      // his company 3 and a function that supplies the page; any other value, such as "champs", is
      // a window without numbers, whose typed fields are all there is to merge.
      Fusion::FenetreCandidat f;
      if (o.value(QStringLiteral("candidat")) == u"A") {
        f = {"1", "3", "6", Semis::contenuA(), {}, [] { return QStringLiteral("<p>page A</p>"); }};
      } else {
        f.contenuCV = Semis::contenuA();
        // The first of January stands for a birth year known without its day: 01/01/1979 is
        // expected back as "1979". No telephone is given here, and the matching row wants
        // #TelephoneCV# left as it is.
        f.controles = {{"Nom", "Martin"},
                       {"Email", "alice@example.com"},
                       {"Situation", "M"},
                       {"DateNaissance", "01/01/1979"}};
      }
      c.candidat = f;
    }
    // Plain text form: values are no longer escaped, "&" stays "&" instead of becoming "&amp;".
    if (o.contains(QStringLiteral("texte"))) c.html = false;
    // This setting and the colour are replaced only when asked for, so the other rows run on the
    // defaults of the base context, a grey frame among them (#808080).
    if (o.contains(QStringLiteral("mef"))) c.reglages.choixMEF = o.value(QStringLiteral("mef"));
    if (o.contains(QStringLiteral("couleur")))
      c.reglages.couleurCV = o.value(QStringLiteral("couleur"));
    if (o.contains(QStringLiteral("ante"))) c.reglages.anteChrono = true;
    if (o.contains(QStringLiteral("vider"))) c.viderCodesRestants = true;
    return c;
  }

  // The body shared by all the table tests. The engine is selected first, then the context is
  // built and the template merged, since the merge reads the base in use at that moment.
  void verifier() {
    QFETCH(Moteur, moteur);
    QFETCH(QString, modele);
    QFETCH(int, soc);
    QFETCH(int, contact);
    QFETCH(int, cv);
    QFETCH(QString, options);
    QFETCH(QString, attendu);
    utiliser(moteur);
    // Must exist before the merge starts, to record what it would put to the user; the last check
    // wants its count still at zero, so a merge that gives the right text but stops on a message
    // fails as well.
    Systeme::RepondeurEnregistreur repondeur(2);
    const QString resultat =
        TraitementChaines::RemplacerTout(modele, contexte(soc, contact, cv, options));
    // The rows are shared by both engines while each base has its own folder, so the path can only
    // be put in here, once the engine is known.
    attendu.replace(QStringLiteral("{base}"), base(moteur).dossier());
    // The action type of the planned event comes from the event text analysis.
    attendu.replace(QStringLiteral("{TYPE}"), ModEvenements::DeterminerTypeAction(QStringLiteral(
                                                  "Rendez-vous avec Claire\r\nprésentation")));
    // QCOMPARE leaves the function on failure, so the count of messages is looked at only when the
    // text is right.
    QCOMPARE(resultat, attendu);
    QCOMPARE(repondeur.nombre(), 0);
  }

 private slots:
  // Runs once, before the tests; if a check fails here QtTest skips them all, which keeps a base
  // that would not open from being dereferenced in base(). The environment comes first because the
  // bases are built within it.
  void initTestCase() {
    m_env = std::make_unique<Support::Environnement>();
    QString erreur;
    m_sqlite = std::make_unique<Support::BaseDeTest>(Moteur::SQLite);
    QVERIFY2(m_sqlite->ouverte(), m_sqlite->erreur());
    // semer() is not told which base to fill, so each call has to follow directly the opening of
    // the base it is meant for. Opening both first and seeding afterwards would break this.
    QVERIFY2(Semis::semer(&erreur), qPrintable(erreur));
    m_maria = std::make_unique<Support::BaseDeTest>(Moteur::MariaDB);
    QVERIFY2(m_maria->ouverte(), m_maria->erreur());
    QVERIFY2(Semis::semer(&erreur), qPrintable(erreur));
    // Photographs of the candidates, in both base folders.
    for (Support::BaseDeTest *b : {m_sqlite.get(), m_maria.get()}) {
      // mkpath() creates the missing parents too and succeeds when the folder is already there.
      QVERIFY(QDir().mkpath(b->dossier() + "/PJ/S3"));
      QVERIFY(QDir().mkpath(b->dossier() + "/PJ/Photos"));
      // Two places where the merge finds a photograph: the folder of the candidate's company (S3
      // for company 3) and the common folder under the contact's number (P7 for contact 7). Two
      // rows of candidat_data() expect exactly these paths.
      for (const char *f : {"/PJ/S3/PhotoIdentite.bmp", "/PJ/Photos/P7.bmp"}) {
        QFile photo(b->dossier() + QLatin1String(f));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        // The two letters that open a BMP file are enough: the merge writes an IMG tag with the
        // path, and the rows compare that tag, not the picture. The file is closed when "photo"
        // goes out of scope, at the end of each turn.
        photo.write("BM");
      }
    }
  }

  // The reverse of the order of creation, so that the environment outlives the bases. Resetting a
  // pointer that was never filled does nothing.
  void cleanupTestCase() {
    m_maria.reset();
    m_sqlite.reset();
    m_env.reset();
  }

  void expediteur_data() {
    // The codes of the user who sends the text need no recipient, hence company 0 and contact -2
    // nearly everywhere. They are found whatever their case. Values are escaped in HTML ("&amp;")
    // except the signature, which is HTML already and goes in as it is. "16 mars 2026" is the
    // fixed day of the whole run; the ages and planned dates of the other tables count on it too.
    tableau({
        {"sans code", "Bonjour à tous", 0, -2, 0, "", "Bonjour à tous"},
        {"casse du code", "#monnom#|#MONNOM#|#Monnom#", 0, -2, 0, "",
         "Paul Dubois|Paul Dubois|Paul Dubois"},
        {"prénom toujours vide", "[#monprenom#][#MonPrenom#]", 0, -2, 0, "", "[][]"},
        {"société échappée", "#masociete#, #monadresse1# #monadresse2# #moncp# #maville#", 0, -2, 0,
         "", "Quelvar &amp; Associés, 5 rue Haute BP 12 35000 Rennes"},
        {"identifiants", "#monsiret# #monsiren# #monnaf# #montelephone# #monfax# #rib#", 0, -2, 0,
         "", "55566677700088 555666777 7022Z 01 00 00 00 00 01 00 00 00 01 FR76 1234"},
        {"signature en HTML", "#masignature#", 0, -2, 0, "", "<b>Paul</b><br>Commercial"},
        {"Detail de l'expéditeur", "#Detail# #detail#", 1, -2, 0, "",
         "Capital 10 000 € Capital 10 000 €"},
        {"mail et site", "#monemail# #monsiteweb#", 0, -2, 0, "",
         "paul@quelvar.example www.quelvar.example"},
        {"date longue", "#datelong#", 0, -2, 0, "", "16 mars 2026"},
        {"forme texte", "#masociete#", 0, -2, 0, "texte", "Quelvar & Associés"},
    });
  }
  void expediteur() { verifier(); }

  void contact_data() {
    // Three civility codes side by side, because they follow different rules and can disagree for
    // the same contact: short form, long form, and the title used in the greeting.
    const QString m = "#titrecourt#|#titrelong#|#titre#|#Prénom# #nom#|#nommaj#|#mailto#";
    // A stored title goes before what the first name suggests: contact 3 has a woman's name and
    // the title "M.", and reads "Monsieur". The contact also decides the company: with company 2
    // and contact 1, #raisonsociale# gives company 1. Some codes need another to open the contact,
    // so #Prénom# alone is just emptied. Without a contact, #titre# and #titrelong# become
    // "Madame, Monsieur", #nom# is emptied, and #titrecourt# and #nommaj# stay.
    tableau({
        {"titre nul, prénom féminin", m, 0, 1, 0, "",
         "Mme|Madame|Madame|Claire Durand|DURAND|<A "
         "HREF=mailto:claire.durand@example.com>claire.durand@example.com</a>"},
        {"civilité des remarques", m, 0, 2, 0, "",
         "Mme|Madame|M.|Paul Martin|MARTIN|<A HREF=mailto:></a>"},
        {"titre avant le prénom", m, 0, 3, 0, "",
         "M.|Monsieur|M.|Marie Leroy|LEROY|<A "
         "HREF=mailto:m.leroy@example.com>m.leroy@example.com</a>"},
        {"sans prénom", m, 0, 4, 0, "", "M.|Monsieur|Monsieur| Petit|PETIT|<A HREF=mailto:></a>"},
        {"forme longue inconnue", m, 0, 5, 0, "",
         "Madame|||Luc Bernard|BERNARD|<A HREF=mailto:></a>"},
        {"#Prénom# seul n'ouvre pas le contact", "Bonjour #Prénom#", 0, 1, 0, "", "Bonjour "},
        {"le contact donne sa société", "#nom# de #raisonsociale#", 2, 1, 0, "",
         "Durand de Pelmatic"},
        {"colonnes du contact", "#nom# #fonction# #Mobile# #telephone# #email#", 0, 1, 0, "",
         "Durand Directrice 06 11 11 11 11 01 11 11 11 11 claire.durand@example.com"},
        {"sans contact", "#titre#, #titrelong#, #titrecourt#, #nommaj#, #nom#", 0, -2, 0, "",
         "Madame, Monsieur, Madame, Monsieur, #titrecourt#, #nommaj#, "},
    });
  }
  void contact() { verifier(); }

  void evenement_data() {
    const QString m =
        "#JourJ# à #Heure# : #TypedAction# (#Utilisateur#) #DateEvenement# #TexteAction#";
    // The company whose planned action is merged is looked for in order: the recipient's, the
    // contact's when the company is -1, and the displayed record's when the company is 0. So
    // company 6 with record 1 displayed still gives "16/03/2026 10:00", the current moment used
    // when nothing is planned, not the 18 March of company 1. A displayed action window replaces
    // the planned event; it fills #TexteAction# and leaves #Utilisateur#, the stored event does
    // the opposite.
    tableau({
        {"action prévue de la société", m, 1, -2, 0, "",
         "18 mars 2026 à 14:30 : {TYPE} (Paul) 18/03/2026 14:30:00 #TexteAction#"},
        {"fiche d'action affichée", m, 1, -2, 0, "action",
         "20 mars 2026 à 09:15 : Réunion (#Utilisateur#) 20/03/2026 à 09:15 Point &lt;projet&gt;"},
        {"sans action prévue", "#JourJ# #Heure# [#TypedAction#]", 6, -2, 0, "",
         "16/03/2026 10:00 []"},
        {"sans société", "#JourJ#", 0, -2, 0, "", "#JourJ#"},
        {"société de la fiche", "#JourJ#", 0, -2, 0, "fiche", "18 mars 2026"},
        {"société du destinataire avant la fiche", "#JourJ# #Heure#", 6, -2, 0, "fiche",
         "16/03/2026 10:00"},
        {"société du contact", "#JourJ#", -1, 1, 0, "", "18 mars 2026"},
    });
  }
  void evenement() { verifier(); }

  void societe_data() {
    // #siren# is the first nine characters of the SIRET: 12345678900011 gives 123456789. It is
    // filled only if the template also holds "#siret", and the prefix is enough, as "#siretAO#"
    // shows. A displayed record counts only for its own company: the changed values of record 1
    // are merged for company 1 and ignored for company 2. A code that gets no value here, such as
    // a null telephone, stays in the text rather than being emptied.
    tableau({
        {"ligne de la société",
         "#raisonsociale# #Adresse1# [#adresse2#] #cp# #VILLE# #siret# #siren# #telephonedest# "
         "#TelephoneDest# #naf#",
         1, -2, 0, "",
         "Pelmatic 12 rue des Lilas [] 75011 Paris 12345678900011 123456789 +33(0)1 45 67 89 01 "
         "+33(0)1 45 67 89 01 #naf#"},
        {"sauts de ligne de la ligne", "#siteweb# #Remarques#", 1, -2, 0, "",
         "www.pelmatic.example Client fidèle\r\nDepuis 2010"},
        {"valeurs échappées", "#raisonsociale# / #free1#", 2, -2, 0, "",
         "Azurine &lt;SA&gt; / #free1#"},
        {"valeurs échappées 2", "#ville# #Free1#", 1, -2, 0, "", "Paris Mécanique &amp; outillage"},
        {"forme texte", "#raisonsociale#", 2, -2, 0, "texte", "Azurine <SA>"},
        {"fiche affichée",
         "#RaisonSociale# #adresse1# #telephonedest# #TelephoneDest# #siren# #remarques#", 1, -2, 0,
         "fiche",
         "Pelmatic (modifiée) 1 place Neuve<br>Bât. B +33(0)1 45 67 89 01 #TelephoneDest# "
         "111222333 "
         "#remarques#"},
        {"fiche d'une autre société", "#RaisonSociale#", 2, -2, 0, "fiche", "Azurine &lt;SA&gt;"},
        {"fiche vide et société 0", "[#raisonsociale#]", 0, -2, 0, "fichevide", "[]"},
        {"société du contact", "#raisonsociale#", -1, 2, 0, "", "Pelmatic"},
        {"ni société ni contact", "#raisonsociale#", -1, -1, 0, "", "#raisonsociale#"},
        {"#siren# seul", "#siren#", 1, -2, 0, "", "#siren#"},
        {"#siret préfixe", "#siretAO# #siren#", 1, -2, 0, "", "#siretAO# 123456789"},
        {"SIRET court", "#siret# #siren#", 2, -2, 0, "", "987654321 987654321"},
        {"téléphone nul", "#ville# #telephonedest#", 2, -2, 0, "", "Lyon #telephonedest#"},
    });
  }
  void societe() { verifier(); }

  void offre_data() {
    // Offer codes are filled only when certain codes are present in their exact case:
    // "#fonctionao#" alone opens nothing. Once the offer is open, a missing date gives an empty
    // string, while a missing company contact leaves #NomCAO# in place. With contact 0, the
    // offer's own contact becomes the recipient, so that #nom# and #prenom# name him.
    tableau({
        {"codes de l'offre", "#FonctionAO# #villeao# #ReferenceAO# #TypeContratAO#", 0, -2, 0,
         "ao=1", "Comptable<br>confirmé #villeao# AO-1 CDI"},
        {"présence sensible à la casse", "#fonctionao#", 0, -2, 0, "ao=1", "#fonctionao#"},
        {"sans offre choisie", "#FonctionAO# #datefinAO#", 0, -2, 0,
         "ao=", "#FonctionAO# #datefinAO#"},
        {"offre 0", "#FonctionAO#", 0, -2, 0, "ao=0", "#FonctionAO#"},
        {"société de l'offre", "#RaisonSocialeAO# #VilleAO# #NomContactAO# #ReferenceAO#", 0, -2, 0,
         "ao=1", "Azurine &lt;SA&gt; Lyon #NomContactAO# AO-1"},
        {"nom seul de la société", "#raisonsocialeAO# #VilleAO#", 0, -2, 0, "ao=1",
         "Azurine &lt;SA&gt; #VilleAO#"},
        {"correspondant", "#NomCAO# #PrenomCAO# #titrecao# #FonctionCAO#", 0, -2, 0, "ao=1",
         "Girard Hélène Madame DRH"},
        {"offre sans correspondant", "#NomCAO#[#titrecao#]", 0, -2, 0, "ao=2", "#NomCAO#[]"},
        {"dates", "#datedebutAO#|#datefinAO#", 0, -2, 0, "ao=1", "01/04/2026|"},
        {"dates absentes", "#DateDebutAO#|#datefinAO#", 0, -2, 0, "ao=2", "|"},
        {"candidats", "#CandidatsAO#", 0, -2, 0, "ao=1",
         "<table border=1 cellSpacing=0 borderColor=#c0c0c0 cellPadding=2><tr "
         "bgcolor=#e0e0e0><td>Catégorie</td><td>Nom</td><td>Prénom</td><td>Fonction</"
         "td><td>Code postal</td></tr>\r\n<tr><td>Pressentis</td><td>Martin</td><td>Alice</"
         "td><td>Développeuse web</td><td>75015</td></tr>\r\n<tr><td>Retenus</td><td>Lefort</"
         "td><td>Bruno</td><td>Comptable</td><td>13008</td></tr>\r\n</table>"},
        {"sans candidat", "[#CandidatsAO#]", 0, -2, 0, "ao=2", "[]"},
        {"le contact devient celui de l'offre", "#FonctionAO# : #nom# #prenom#", 1, 0, 0, "ao=2",
         "Chef de projet : Durand Claire"},
        {"contact de l'offre pour le candidat", "#ReferenceAO# #mobileCV#", 0, 1, 0,
         "ao=1;candidat=A", "AO-1 06 44 44 44 44"},
    });
  }
  void offre() { verifier(); }

  void contactParSociete_data() {
    // The two special contact numbers next to each other: -1 takes the first contact of the
    // company, -2 takes nobody, and #Prenom# and #nom# are then emptied, which leaves the single
    // blank between them. A company without contacts gives empty codes too, not an error.
    tableau({
        {"premier contact",
         "#Prenom# #Nom# #titrecourt# #titrelong# [#titre#] #mailto# #Email# #Departement#", 1, -1,
         0, "",
         "Claire Durand Mme Madame [] <A "
         "HREF=mailto:claire.durand@example.com>claire.durand@example.com</a> "
         "claire.durand@example.com 75"},
        {"société sans contact", "[#nom#][#prenom#]", 6, -1, 0, "", "[][]"},
        {"contact -2 : rien", "#Prenom# #nom#", 1, -2, 0, "", " "},
    });
  }
  void contactParSociete() { verifier(); }

  void affectation_data() {
    // #datedeb# comes first because it opens the whole group; without it, or for a company without
    // placement, the codes remain as typed.
    const QString m = "#datedeb#|#datefin#|#duree#|#typecontrat#|#nature#|#lieu#|#Cout#|#Coût#";
    // Offers 1, 12 and 123 share their first digits on purpose, so that a number matched by its
    // beginning would be noticed: 1 must not bring the placement of 12. The length is counted in
    // whole months, 01/02/2024 to 31/07/2024 giving 6, and an end on 31/12/2099 reads
    // "Indéterminée".
    tableau({
        {"placement de l'offre", m, 4, -2, 0, "ao=12",
         "01/02/2024|31/07/2024|6|CDD|Comptable|Azurine &lt;SA&gt;|3000 €|3000 €"},
        {"offre 12 n'est pas 123", m, 4, -2, 0, "ao=1",
         "01/03/2026|31/12/2099|Indéterminée|Intérim|Comptable|Pelmatic|2500 €|2500 €"},
        {"placement de l'offre 123", m, 4, -2, 0, "ao=123",
         "01/03/2026|31/12/2099|Indéterminée|Intérim|Comptable|Pelmatic|2500 €|2500 €"},
        {"sans code d'ouverture", "#datefin# #duree# #lieu#", 4, -2, 0, "ao=12",
         "#datefin# #duree# #lieu#"},
        {"sans placement", "#datedeb#", 1, -2, 0, "ao=12", "#datedeb#"},
    });
  }
  void affectation() { verifier(); }

  void candidat_data() {
    // The identity codes together, merged once by the candidate's number and once through his
    // contact, to show that both ways lead to the same set of fields.
    const QString identite =
        "#PrenomCV# #NomCV# #Situation# #NbEnfants# #Age# #InitialesCV# #DepartementCV# #titre# "
        "#titrecourt# #NationaliteCV# [#LieuNaissance#] #FonctionCapsCV# #Free1CV#";
    // The candidate is looked for in order: the number given, the one shown in the window, then
    // the contact. With number 2 and window A it is candidate 2; with window A and contact 7,
    // candidate 1. Groups of codes have their openers: #mobileCV# for telephone and mail, #NomCV#
    // for the colours. A colour is a decimal number with red in its low byte, so 255 gives #FF0000
    // and the pale #FFDEDE; one that can't be read counts as 0. #MétiersIT# looks for its terms in
    // the template itself.
    tableau({
        {"candidat par son numéro", identite, 0, -2, 1, "",
         "Alice Martin Mariée 3 enfants 36 ans A.M. 75 Madame Mme Française [] DÉVELOPPEUSE WEB "
         "&lt;b&gt;gras&lt;/b&gt;"},
        {"candidat par son contact", identite, 0, 7, 0, "",
         "Bruno Lefort Célibataire 1 enfant 41 ans B.L. 13 Monsieur M.  [] COMPTABLE #Free1CV#"},
        {"prénom court, sans naissance",
         "#PrenomCV# #Situation# [#NbEnfants#] [#Age#] [#age#] #titrecourt# #FonctionCapsCV#", 0,
         -2, 3, "", "Al V [] [] [#age#] #titrecourt# #FonctionCapsCV#"},
        {"sans candidat rien ne bouge", "#NomCV# #Age#", 0, -2, 0, "", "#NomCV# #Age#"},
        {"portes de la phase", "#Experience# #langues# #Age# #etudes#", 0, -2, 1, "",
         "#Experience# #langues# #Age# #etudes#"},
        {"coordonnées du candidat", "#mobileCV# #TelephoneCV# #emailCV#", 0, -2, 1, "",
         "06 22 22 22 22 01 22 22 22 22 alice@example.com"},
        {"coordonnées sans #mobileCV#", "#TelephoneCV# #emailCV# #NomCV#", 0, -2, 1, "",
         "#TelephoneCV# #emailCV# Martin"},
        {"sections brutes", "#NomCV# #reste#|#objectifs#|#texteo#|#divers#", 0, -2, 1, "",
         "Martin Références sur demande&nbsp;|Devenir lead&nbsp;|Alice Martin<br>Développeuse "
         "web<br>Excel Word EXCELLENT C++<br>Master informatique Sorbonne&nbsp;|Permis "
         "B<br>Voyages"},
        {"naissance au premier janvier", "#DateNaissanceCV# #NomCV# le 01/01/2020 #telephone#", 0,
         -2, 2, "", "1985 Lefort le 01/01/2020 01 00 00 00 00"},
        {"fenêtre sans candidat : ses champs",
         "#NomCV# #emailCV# #Situation# [#TelephoneCV#] #DateNaissanceCV#", 0, 0, 0,
         "candidat=champs", "Martin alice@example.com M [#TelephoneCV#] 1979"},
        {"fenêtre : le candidat montré", "#PrenomCV# #mobileCV#", 0, 7, 0, "candidat=A",
         "Alice 07 33 33 33 33"},
        {"fenêtre sans numéro : le contact", "#PrenomCV#", 0, 7, 0, "candidat=champs", "Bruno"},
        {"fenêtre : le numéro donné d'abord", "#PrenomCV#", 0, 7, 2, "candidat=A", "Bruno"},
        {"fenêtre : sections de la fenêtre", "#NomCV# #reste#", 0, -2, 2, "candidat=A",
         "Lefort Références sur demande&nbsp;"},
        {"page de la fenêtre", "#contenucv#", 0, -2, 0, "candidat=A", "<p>page A</p>"},
        {"photographie du candidat", "#NomCV# #Photographie#", 0, -2, 1, "couleur=255",
         "Martin <IMG border=3 WIDTH=100px style='border-color:#FF0000' align=right "
         "SRC='file://{base}/PJ/S3/PhotoIdentite.bmp'>"},
        {"photographie du contact", "#NomCV# #Photographie#", 4, 7, 0, "",
         "Lefort <IMG border=3 WIDTH=100px style='border-color:#808080' align=right "
         "SRC='file://{base}/PJ/Photos/P7.bmp'>"},
        {"sans photographie", "#NomCV# [#Photographie#]", 0, -2, 3, "", "Ng []"},
        {"couleurs gris", "#NomCV# #808080 #c0c0c0 #C0C0C0", 0, -2, 1, "",
         "Martin #808080 #EEEEEE #C0C0C0"},
        {"couleurs rouge", "#NomCV# #808080 #c0c0c0", 0, -2, 1, "couleur=255",
         "Martin #FF0000 #FFDEDE"},
        {"couleur illisible", "#NomCV# #808080 #c0c0c0", 0, -2, 1, "couleur=#FF0000",
         "Martin #000000 #DEDEDE"},
        {"couleurs sans la phase", "#808080 #c0c0c0 #Photographie#", 0, -2, 1, "",
         "#808080 #c0c0c0 #Photographie#"},
        {"termes du référentiel",
         "#NomCV# [#CompétencesOutils#] [#CompétencesLangages#] [#Domainesd'activité#] "
         "[#Écolesetuniversités#] [#Diplômes#] [#Sociétésimmobilier,construction#] "
         "[#Certifications#]",
         0, -2, 1, "",
         "Martin [Excel, Word] [C, ] [Informatique] [Sorbonne] [Master, ] [] [#Certifications#]"},
        {"termes d'un autre CV",
         "#NomCV# [#CompétencesOutils#] [#Diplômes#] [#Domainesd'activité#]", 0, -2, 2, "",
         "Lefort [Excel] [BTS, ] []"},
        {"garde en minuscules", "#NomCV# #compétencesoutils#", 0, -2, 1, "",
         "Martin #compétencesoutils#"},
        {"métiers du document",
         "<p>Poste visé : chef de projet</p><p>#MétiersIT#</p><p>#NomCV#</p>", 0, -2, 1, "",
         "<p>Poste visé : chef de projet</p><p>Chef de projet, </p><p>Martin</p>"},
    });
  }
  void candidat() { verifier(); }

  // The rendered sections go through the renderer the settings choose.
  void sectionsRendues_data() { Support::moteurs_data(); }
  // The expected text is made by calling the renderers directly, so this test is about which
  // renderer each setting picks and which section goes to which code, not about the look of the
  // rendering.
  void sectionsRendues() {
    utiliser(Support::moteurCourant());
    // The content is one string cut on "|". The places used here are 1 skills, 2 experience, 3
    // studies, 4 languages and 6 the remaining details.
    const QStringList f = Semis::contenuA().split(u'|');
    for (const QString &mef : {QStringLiteral("0"), QStringLiteral("3")}) {
      Fusion::Contexte c = contexte(0, -2, 1, "mef=" + mef);
      // Has to carry the same colour and layout choice as the merge's own settings, otherwise the
      // two renderings would differ for a reason that has nothing to do with the test.
      ModTamsrow::ContexteCV r;
      r.couleurCV = c.reglages.couleurCV;
      r.choixMEF = mef;
      auto rendre = [&](const QString &t) {
        return mef == u"3" ? ModTamsrow::CVenHTMLSimple(t, 0, r) : ModTamsrow::CVenHTML(t, 0, r);
      };
      // The last section follows a rule of its own: layout "3" renders it and then turns its line
      // ends into "<br>", while layout "0" puts it in unrendered, with the same "<br>" between
      // lines.
      const QString divers = mef == u"3" ? rendre(f.at(6)).replace("\r\n", "<br>")
                                         : QStringLiteral("Permis B<br>Voyages");
      // One merge for the five sections, separated by "|" to show where each ends. The "&nbsp;"
      // after the languages is added by the merge, not by the renderer.
      QCOMPARE(TraitementChaines::RemplacerTout(
                   "#Competences#|#Experience#|#Etudes#|#langues#|#divers#", c),
               rendre(f.at(1)) + '|' + rendre(f.at(2)) + '|' + rendre(f.at(3)) + '|' +
                   rendre(f.at(4)) + "&nbsp;|" + divers);
    }
  }

  // The follow-up of candidate A (company 3): order, headings, duplicates, dates, links,
  // hidden panels and the interview report's own block.
  void suivi_data() { Support::moteurs_data(); }
  void suivi() {
    utiliser(Support::moteurCourant());
    const QString f =
        TraitementChaines::RemplacerTout("<div>#suividetail#</div>", contexte(0, -2, 1, ""));
    // indexOf() gives -1 for a missing mark. As the first check wants a place above 0 and each
    // next mark must come later, a mark that is absent breaks the chain, so the order checks prove
    // presence as well.
    auto pos = [&f](const QString &t) { return f.indexOf(t); };
    QVERIFY(pos("href='#4'") > 0);
    QVERIFY(pos("href='#4'") < pos("href='#5'"));
    QVERIFY(pos("href='#5'") < pos("Actions futures"));
    QVERIFY(pos("Actions futures") < pos("href='#6'"));
    QVERIFY(pos("href='#6'") < pos("getElementById('detent9')"));
    QVERIFY(pos("getElementById('detent9')") < pos("<div id=detent9 "));
    QVERIFY(pos("<div id=detent9 ") < pos("href='#8'"));
    // Several events lie ahead, and the heading must be written before the first of them only.
    QCOMPARE(f.count("Actions futures"), 1);
    QCOMPARE(pos("href='#7'"), -1);                       // same day and text as the one before
    QVERIFY(f.contains("color=grey>01 mars 2026</td>"));  // midnight: no time
    QVERIFY(f.contains("05 mars 2026<br><small>14:30</small>"));
    QVERIFY(f.contains("Tâche à faire</td>"));
    QVERIFY(f.contains(
        "<br><A href='#AO-57'><font size=2 color=#505050>Consulter le poste</font></a>"));
    QVERIFY(!f.contains("OTL"));
    // The comment of the event is escaped before it goes into the page; the next check makes sure
    // that no raw "<bonne>" slipped through elsewhere, for instance in the hidden panel.
    QVERIFY(f.contains("Entretien passé avec Alice, très &lt;bonne&gt; impression...</font>"));
    QVERIFY(!f.contains("<bonne>"));
    QVERIFY(f.contains("<div id='det4' style='display:none;"));
    QVERIFY(f.contains("<img src='file:///opt/tamsrow/images/down.png'>"));
    // The interview report is broken up into its labelled fields in a hidden panel of its own, and
    // its values are escaped too. The id must be the one used by the arrow's getElementById, or a
    // click would open nothing.
    QVERIFY(
        f.contains("<div id=detent9 style='display:none'><hr><b>Poste</b> : Développeuse "
                   "Web<br><b>Avis</b> : Très Bon &lt;profil&gt;<br></div>"));
    QVERIFY(f.startsWith("<div>") && f.endsWith("</div>"));

    // Newest first.
    const QString g = TraitementChaines::RemplacerTout("#suivi#", contexte(0, -2, 1, "ante"));
    // Same device as above: the first mark is checked for presence, the others by their order.
    // With the newest first, the future events lead and "Historique du suivi" marks the passage to
    // the past ones.
    auto pg = [&g](const QString &t) { return g.indexOf(t); };
    QVERIFY(pg("href='#8'") >= 0);
    QVERIFY(pg("href='#8'") < pg("detent9"));
    QVERIFY(pg("detent9") < pg("href='#6'"));
    QVERIFY(pg("href='#6'") < pg("Historique du suivi"));
    QVERIFY(pg("Historique du suivi") < pg("href='#5'"));
    QVERIFY(pg("href='#5'") < pg("href='#4'"));
    // "#suivi#" alone: the arrow cells, no hidden panel.
    QVERIFY(g.contains("getElementById('det4')"));
    QVERIFY(!g.contains("<div id='det4'"));

    // The candidate window's company; an empty one removes the codes; without a candidate the
    // codes stay.
    QCOMPARE(TraitementChaines::RemplacerTout("#suivi#", contexte(0, -2, 0, "candidat=A")),
             TraitementChaines::RemplacerTout("#suivi#", contexte(0, -2, 1, "")));
    // An open window without a company is not the same as no candidate: here both codes are
    // removed, in the next check the code stays in the text.
    QCOMPARE(TraitementChaines::RemplacerTout("[#suivi#][#SuiviDetail#]",
                                              contexte(0, -2, 0, "candidat=champs")),
             QStringLiteral("[][]"));
    QCOMPARE(TraitementChaines::RemplacerTout("#suivi#", contexte(0, -2, 0, "")),
             QStringLiteral("#suivi#"));

    // An entry of the program itself reads "(Système)", not the name it is stored under.
    const qint64 programme = Sql::inserer(
        QStringLiteral("Evenements"),
        {{QStringLiteral("NumSoc"), 3},
         {QStringLiteral("DateEvenement"), QDateTime(QDate(2026, 3, 2), {})},
         {QStringLiteral("DateCreationEvt"), QDateTime(QDate(2026, 3, 2), {})},
         {QStringLiteral("Utilisateur"), QStringLiteral("System")},
         {QStringLiteral("Detail"), QStringLiteral("Création du contact par import")}});
    QVERIFY(programme > 0);
    // Merged again: the earlier texts were made before the new event existed.
    const QString h = TraitementChaines::RemplacerTout("#suivi#", contexte(0, -2, 1, ""));
    QVERIFY2(h.contains(QStringLiteral(" (Système)")), qPrintable(h));
    QVERIFY(!h.contains(QStringLiteral("(System)")));
    // Taken out by its number, so the seeded follow-up is back as it was for the tests that come
    // after.
    QVERIFY(Support::semer(QStringLiteral("DELETE FROM Evenements WHERE Num = ?"), {programme})
                .isActive());
  }

  // A long journal stops growing once the fragment passes 50,000 characters.
  void suiviLimite_data() { Support::moteurs_data(); }
  // 300 events with 200 letters of padding make over 60,000 characters before any markup, so the
  // limit has to be met well before the last one.
  void suiviLimite() {
    utiliser(Support::moteurCourant());
    // A company of its own, so that the long journal doesn't weigh on the seeded ones.
    const qint64 societe = Sql::inserer("Societes", {{"RaisonSociale", "Journal long"}});
    QVERIFY(societe > 0);
    {
      // One transaction for the 300 insertions. The block ends before the merge, which therefore
      // reads rows already committed.
      Sql::Transaction tr;
      // One event a day from 1 January 2025, the last on 27 October 2025: all are past on the
      // fixed day of the run and none shares its day and text with another, so neither the heading
      // of future actions nor the removal of duplicates gets in the way.
      for (int i = 0; i < 300; ++i)
        QVERIFY(Sql::inserer(
                    "Evenements",
                    Semis::evenement(societe, QDateTime(QDate(2025, 1, 1).addDays(i), QTime(9, 0)),
                                     QDateTime(QDate(2025, 1, 1), QTime(8, 0)),
                                     QString("Événement %1 ").arg(i) + QString(200, u'x'))) > 0);
      QVERIFY(tr.valider());
    }
    Fusion::Contexte c = contexte(0, -2, 0, "");
    // Only the company number is filled: the follow-up needs nothing else from the window, neither
    // a candidate nor a contact.
    c.candidat = Fusion::FenetreCandidat{{}, QString::number(societe), {}, {}, {}, {}};
    const QString f = TraitementChaines::RemplacerTout("#suividetail#", c);
    // The upper bound leaves room for the entry that crosses the limit, which is written whole,
    // and for the closing markup.
    QVERIFY2(f.size() > 50000 && f.size() < 52000, qPrintable(QString::number(f.size())));
    // The blank after the number matters: it keeps "Événement 0 " from being looked for as the
    // beginning of a longer number. Oldest first, the beginning of the journal is kept and its end
    // is dropped.
    QVERIFY(f.contains("Événement 0 "));
    QVERIFY(!f.contains("Événement 299 "));
    // The count proves that the 300 events were in the base, so those missing from the text were
    // cut by the merge.
    QVERIFY(Sql::supprimer("Evenements", Filtre("NumSoc = ?", {societe})) == 300);
  }

  // Amounts in the program's one form ("1 000,00") from the stored document; the window's
  // fields as shown, an empty one keeping its cell open ("&nbsp;"), a filled one without a
  // blank before it.
  void finance_data() {
    // For a stored document, the plain word TotalHT or TotalTTC in the template is what opens the
    // group, hence the word at the head of so many rows; a finance window opens it by itself. Tax
    // is the difference of the totals: 1 200,00 less 1 000,00 gives 200,00. Without a discount,
    // the words "Remise exceptionnelle" go along with the percentage. In the window, #Pourcentage#
    // prints "3 %" and #pourcentage# the bare "3", so these two are told apart by case.
    tableau({
        {"dernier document",
         "#TypeDocument# #TotalHT# #TotalTTC# #Montant1# #Quantite1# #Remise# #Objet# #Reference# "
         "#DateCreation#",
         1, -2, 0, "", "Devis 1 000,00 1 200,00 500,00 2 0 Audit réseau D-1 01/03/2026"},
        // A line without article counts for nothing and shows no totals.
        {"montants des lignes", "TotalHT #PUHT1#|#TTC1#|#TVA#|#PUHT2#", 1, -2, 0, "",
         "TotalHT 1 000,00|1 200,00|200,00|&nbsp;"},
        {"cellules nulles", "TotalHT <td>#Quantite2#</td><td>#Montant2#</td>", 1, -2, 0, "",
         "TotalHT <td>&nbsp;</td><td>&nbsp;</td>"},
        {"sans remise", "TotalTTC Remise exceptionnelle #Pourcentage#", 1, -2, 0, "",
         "TotalTTC    "},
        // The discount's share of the lines' totals with VAT, as the finance window shows it
        // (10 of 1 481,40: 0,68 %), never of the total left after it (10 of 200 would be 5 %).
        {"modèle de facture", "TotalHT #TypeDocument# #Pourcentage# #Ref#", 1, -2, 0,
         "courrier=Relance impayés", "TotalHT Facture 0,68 % 1-2"},
        {"autre modèle", "TotalHT #TypeDocument#", 1, -2, 0, "courrier=Devis", "TotalHT Devis"},
        {"pas d'autre document", "TotalHT #TypeDocument#", 2, -2, 0, "courrier=Devis",
         "TotalHT Facture"},
        // The tax total the finance window names, from the stored document's totals too.
        {"TVA totale", "TotalHT #TotalTVA#|#totaltva#", 1, -2, 0, "", "TotalHT 200,00|200,00"},
        {"destinataire de la ligne", "TotalHT #Soc#", 1, -2, 0, "",
         "TotalHT Pelmatic<br>12 rue des Lilas<br><br>75011 Paris"},
        {"destinataire de la fiche", "TotalHT #Soc#", 1, -2, 0, "fiche",
         "TotalHT Pelmatic (modifiée)<br>1 place Neuve\r\nBât. B<br><br>75012 Paris"},
        {"destinataire échappé", "TotalTTC #Soc# #Pourcentage#", 2, -2, 0, "",
         "TotalTTC Azurine &lt;SA&gt;<br>3 av. Foch<br><br>69002 Lyon  "},
        // A line without its quantity gives no line totals; the tax total is the totals'
        // difference, as the finance window shows it.
        {"colonnes nulles", "TotalHT #Quantite1#|#quantite1#|#PUHT1#|#TVA#|#TTC1#", 2, -2, 0, "",
         "TotalHT  |#quantite1#|#PUHT1#|0,00|#TTC1#"},
        // Nothing paid merges alike, stored as no amount (1) or as 0 (2).
        {"rien de réglé", "TotalHT Déjà réglé : #MontantRegle#", 1, -2, 0, "",
         "TotalHT Déjà réglé : 0,00"},
        {"réglé zéro", "TotalHT Déjà réglé : #MontantRegle#", 2, -2, 0, "",
         "TotalHT Déjà réglé : 0,00"},
        {"sans document", "TotalHT #TotalHT#", 6, -2, 0, "", "TotalHT #TotalHT#"},
        {"sans TotalHT ni TotalTTC", "#TypeDocument#", 1, -2, 0, "", "#TypeDocument#"},
        {"société du destinataire, pas de la fiche", "TotalHT #TypeDocument# #Ref#", 2, -2, 0,
         "fiche", "TotalHT Facture 2-3"},
        // A discount below one unit is a discount: its percentage and its words are printed.
        {"fenêtre : remise décimale",
         "#Pourcentage# #pourcentage# | TTC | Remise exceptionnelle | #Adresse#", 0, -2, 0,
         "finance=0,5", "3 % 3 | TTC | Remise exceptionnelle | a<br>b"},
        {"fenêtre : remise", "#Pourcentage# #pourcentage# #typedocument# Remise", 0, -2, 0,
         "finance=10", "3 % 3 Facture Remise"},
        {"fenêtre : libellés seuls", "TotalHT Remise exceptionnelle", 0, -2, 0, "finance=0",
         "TotalHT &nbsp;"},
    });
  }
  void finance() { verifier(); }

  void organigramme_data() {
    const QString m =
        "<p>#Direction#</p><p>#Commercial#</p><p>#Ressourceshumaines#</p><p>"
        "#Comptabilite#</p><p>#Exploitation#</p><p>#Secretariat#</p><p>#Juridique#"
        "</p>";
    // Each service lists its people, each followed by "<br>". Someone whose name already stands in
    // the template, in any case, is left out of the list, so that a letter addressed to one
    // manager names only the other. #Direction# opens the group in either case, yet only its exact
    // form is replaced. A company without contacts leaves every code.
    tableau({
        {"services", m, 5, -2, 0, "",
         "<p>Jeanne Vidal<br>Henri Morel<br></p><p>Pierre Lucas<br></p><p>Sophie Garnier<br>"
         "</p><p>Marc Chevalier<br></p><p>Anne Robin<br></p><p>Emma Dupuis<br></p><p>Louise "
         "Perrin<br></p>"},
        {"déjà nommé", "Cher M. VIDAL, #Direction#", 5, -2, 0, "",
         "Cher M. VIDAL, Henri Morel<br>"},
        {"sans code d'ouverture", "#Commercial#", 5, -2, 0, "", "#Commercial#"},
        {"codes en minuscules", "#direction# #Secretariat#", 5, -2, 0, "",
         "#direction# Emma Dupuis<br>"},
        {"société sans contact", "#Direction# #Commercial#", 6, -2, 0, "",
         "#Direction# #Commercial#"},
    });
  }
  void organigramme() { verifier(); }

  void fin_data() {
    // The last steps of a merge, which need no recipient. A template that begins with "%PDF", in
    // capitals, is taken as plain text: "<br>" becomes " - " and values are not escaped; "%pdf" is
    // left alone. #NationaliteCV# is emptied even without a candidate. The leftover codes are
    // cleared only on request, and only those the program knows.
    tableau({
        {"saut de page", "a#-SautDePage-#b#-sautdepage-#", 0, -2, 0, "",
         "a<DIV STYLE=\"PAGE-BREAK-BEFORE: always\"></DIV>b<DIV STYLE=\"PAGE-BREAK-BEFORE: "
         "always\"></DIV>"},
        {"date", "Rennes, le #date# #DATE#", 0, -2, 0, "", "Rennes, le 16 mars 2026 16 mars 2026"},
        {"nationalité", "#NationaliteCV#|#nationalitecv#", 0, -2, 0, "", "|#nationalitecv#"},
        {"texte de PDF", "%PDF a&nbsp;b<br>c<BR>#masociete#", 0, -2, 0, "",
         "%PDF a;b - c - Quelvar & Associés"},
        {"texte de PDF en minuscules", "%pdf a&nbsp;b<br>c", 0, -2, 0, "", "%pdf a&nbsp;b<br>c"},
        // A text for a person: the program's codes left unfilled go (no document, no
        // candidate, no contact to list); any other "#...#" stays, the closing sign of one
        // may open the next.
        {"codes restants vidés",
         "TotalHT #TotalHT#|[#NomCV#]|#999999#|#inconnu#|color:#abc#Soc#|#Direction#|#FonctionAO#",
         6, -2, 0, "vider", "TotalHT |[]|#999999#|#inconnu#|color:#abc||"},
        {"codes restants gardés", "TotalHT #TotalHT#|[#NomCV#]", 6, -2, 0, "",
         "TotalHT #TotalHT#|[#NomCV#]"},
    });
  }
  void fin() { verifier(); }

  // A user restricted to his service (rights 15 to 17): the codes that name records fill in
  // only those he may see. Another service's company, contact, event, candidate and offer
  // leave their codes empty, and an offer's list of candidates names none of that service's.
  void restreint_data() { Support::moteurs_data(); }
  void restreint() {
    utiliser(Support::moteurCourant());
    // One record of each kind, owned by a user of another service either directly or through the
    // company it hangs from. The values are found nowhere in the seeded rows the test merges, so
    // that finding one in a text can only mean it was let through.
    const qint64 soc = Sql::inserer(
        "Societes",
        {{"RaisonSociale", "Cachée SA"}, {"Proprietaire", "Marc"}, {"Ville", "Nantes"}});
    const qint64 contact =
        Sql::inserer("Contacts", {{"NumSoc", soc}, {"Nom", "Zorro"}, {"Prenom", "Diego"}});
    const qint64 evt =
        Sql::inserer("Evenements", Semis::evenement(soc, QDateTime(QDate(2026, 4, 2), QTime(9, 30)),
                                                    QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
                                                    QStringLiteral("Rendez-vous secret")));
    const qint64 cv =
        Sql::inserer("CV", {{"Nom", "Secret"}, {"Prenom", "Sam"}, {"Utilisateur", "Marc"}});
    const qint64 ao = Sql::inserer(
        "AO", {{"Fonction", "Poste secret"}, {"Utilisateur", "Marc"}, {"NumSoc", soc}});
    // Links the hidden candidate to seeded offer 1, which the restricted user may see: the list
    // itself is open, one of its names is not.
    QVERIFY(Sql::inserer("CVAO", {{"NumCV", cv}, {"NumAO", 1}, {"Categorie", "Pressentis"}}) >= 0);
    QVERIFY(soc > 0 && contact > 0 && evt > 0 && cv > 0 && ao > 0);
    // Runs on every way out, including a failed check, which returns from the middle of the test.
    // Without it the restricted user, his rights and his service would carry over into the tests
    // that follow. The numbers are captured by value, and the link between candidate and offer
    // goes before the two records it joins.
    const auto nettoyer = qScopeGuard([=] {
      Parametres::FixerValeur(QStringLiteral("MonService"), QString());
      principale().Droits.clear();
      principale().Utilisateur = QStringLiteral("Paul");
      Sql::supprimer("CVAO", Filtre("NumCV = ?", {cv}));
      Sql::supprimer("AO", Filtre("Num = ?", {ao}));
      Sql::supprimer("CV", Filtre("Num = ?", {cv}));
      Sql::supprimer("Evenements", Filtre("Num = ?", {evt}));
      Sql::supprimer("Contacts", Filtre("Num = ?", {contact}));
      Sql::supprimer("Societes", Filtre("Num = ?", {soc}));
    });
    // The bases last for the whole run, so the users of the services are seeded only if they are
    // not there yet.
    if (!Sql::existe("SELECT Num FROM Utilisateurs WHERE Utilisateur = 'Marc'"))
      Support::UtilisateurRestreint::SemerServices();
    // One code for each kind of record, in the same order as the values in "secrets" below.
    const QString modele =
        QStringLiteral("[#raisonsociale#|#ville#|#nom#|#DateEvenement#|#NomCV#|#FonctionAO#]");
    // "vider" clears the codes that found nothing, so a hidden record leaves an empty place and
    // not its code. Each call builds the context anew and so follows the user and service set at
    // that moment.
    const auto fusionner = [&] {
      return TraitementChaines::RemplacerTout(
          modele, contexte(int(soc), int(contact), int(cv),
                           QStringLiteral("vider;ao=") + QString::number(ao)));
    };
    // Uses the seeded offer and no recipient, so that only the filter on the candidates is at
    // work.
    const auto candidatsAO = [&] {
      return TraitementChaines::RemplacerTout("#CandidatsAO#", contexte(0, -2, 0, "ao=1"));
    };
    const QStringList secrets = {"Cachée",     "Nantes", "Zorro",
                                 "02/04/2026", "Secret", "Poste secret"};

    principale().Utilisateur = QStringLiteral("Jean");
    // Eighteen entries set to 1, counted from 0, reach up to right 17 and so include 15 to 17, the
    // ones that restrict a user to his service.
    principale().Droits = QStringLiteral("1;").repeated(18);
    Parametres::FixerValeur(QStringLiteral("MonService"), QStringLiteral("VENTES"));
    const QString cache = fusionner();
    for (const QString &s : secrets) QVERIFY2(!cache.contains(s), qPrintable(cache));
    const QString liste = candidatsAO();
    // The visible candidate must still be listed: an empty list would hide the other one too,
    // without proving any filter.
    QVERIFY2(liste.contains(QStringLiteral("Martin")) && !liste.contains(QStringLiteral("Secret")),
             qPrintable(liste));

    // The same merges with nothing hidden (no service of his) name them all.
    Parametres::FixerValeur(QStringLiteral("MonService"), QString());
    // The counterpart of the checks above: same user, same rights, same rows, only the service is
    // gone. Were a value missing here as well, its absence earlier would have proved nothing.
    const QString libre = fusionner();
    for (const QString &s : secrets) QVERIFY2(libre.contains(s), qPrintable(libre));
    QVERIFY(candidatsAO().contains(QStringLiteral("Secret")));
  }

  // A letter to a private person (a candidate's own record): no company name, and the
  // civility of his candidate card, whatever his first name suggests.
  void particulier_data() { Support::moteurs_data(); }
  void particulier() {
    utiliser(Support::moteurCourant());
    const qint64 soc = Sql::inserer("Societes", {{"RaisonSociale", "PARTICULIER CAMILLE MOREAU"},
                                                 {"Categorie", "CANDIDATS"},
                                                 {"Adresse1", "2 rue Basse"}});
    const qint64 contact =
        Sql::inserer("Contacts", {{"NumSoc", soc}, {"Nom", "Moreau"}, {"Prenom", "Camille"}});
    // The card carries the sex but is not given to the context, where the candidate is 0: the
    // merge has to find it from the recipient. The first name is one that both men and women bear,
    // so "Monsieur" can come only from the card.
    const qint64 cv = Sql::inserer(
        "CV", {{"NumSoc", soc}, {"NumContact", contact}, {"Nom", "Moreau"}, {"Sexe", "M"}});
    QVERIFY(soc > 0 && contact > 0 && cv > 0);
    // "vider" is set as for a real letter; the company name leaves an empty "<b></b>" while the
    // address of the same record is still printed.
    Fusion::Contexte c = contexte(int(soc), int(contact), 0, QStringLiteral("vider"));
    QCOMPARE(TraitementChaines::RemplacerTout(
                 "<b>#raisonsociale#</b><br>#prenom# #nom#<br>#adresse1#<p>#titrelong#,</p>", c),
             QStringLiteral("<b></b><br>Camille Moreau<br>2 rue Basse<p>Monsieur,</p>"));
    // Another company keeps its name.
    QCOMPARE(TraitementChaines::RemplacerTout("#raisonsociale#", contexte(1, -2, 0, "")),
             QStringLiteral("Pelmatic"));
    // The candidate and the contact go before the company they point to, and each deletion must
    // touch exactly one row.
    QVERIFY(Sql::supprimer("CV", Filtre("Num = ?", {cv})) == 1);
    QVERIFY(Sql::supprimer("Contacts", Filtre("Num = ?", {contact})) == 1);
    QVERIFY(Sql::supprimer("Societes", Filtre("Num = ?", {soc})) == 1);
  }
};

QTEST_MAIN(TstFusion)
#include "tst_fusion.moc"
