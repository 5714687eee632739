// The candidate list's rules without a window: the conditions of the refine labels and of
// the predefined filters run on a hand-made base of both engines against the rows they
// must give; the export statement; the vocabulary and the suggestions; the quick-search
// cascade; the selection and drop rules on a hand-built tree; the hover card routine.
#include <QtTest>

#include "candidates/infobullecv.h"
#include "candidates/interactioncv.h"
#include "candidates/recherchecv.h"
#include "candidates/reglescv.h"
#include "candidates/testcv.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"
#include "support/environnement.h"

using namespace ArbreCV;

using TestsCV::lignes;

namespace {

qint64 candidat(const QVariantMap &c) {
  return Support::AjouterCandidat(c);
}

// An event hangs on the candidate's NumSoc, not on its Num, so the value is read from the CV row
// first and that row must already exist. QVERIFY leaves this helper alone on failure: the test is
// marked failed, but the caller goes on with its next line.
void evenement(qint64 numCV, const QDateTime &date, const QDateTime &creation,
               const QString &detail, const QString &utilisateur = QString()) {
  const QVariant numSoc =
      Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {numCV});
  QVERIFY(Sql::inserer(QStringLiteral("Evenements"),
                       {{QStringLiteral("NumSoc"), numSoc},
                        {QStringLiteral("DateEvenement"), date},
                        {QStringLiteral("DateCreationEvt"), creation},
                        {QStringLiteral("Detail"), detail},
                        {QStringLiteral("Utilisateur"), utilisateur}}) > 0);
}

// The texts are decoded as UTF-8, so accented literals can be passed as they are. The map comes
// back before any insert, which lets a test add or change columns before it hands the map to
// candidat().
QVariantMap cv(const char *nom, const char *prenom = "", const char *fonction = "") {
  return {{QStringLiteral("Nom"), QString::fromUtf8(nom)},
          {QStringLiteral("Prenom"), QString::fromUtf8(prenom)},
          {QStringLiteral("Fonction"), QString::fromUtf8(fonction)},
          {QStringLiteral("StatutCV"), QStringLiteral("Actif")}};
}

// A hand-built status tree: Actif (s1, s2, s3), Embauché (s4, s5), the "Non intégrés" root.
void arbreStatuts(Arbre &a) {
  // A group's key equals its text here, so a test can name a status group by either. The order of
  // the calls sets the index: Actif is 1, s1 is 2, s2 is 3, which selections() relies on.
  a.ajouter(QString(), QStringLiteral("Actif"), QStringLiteral("Actif"), ImageGroupe);
  for (int i = 1; i <= 3; ++i)
    a.ajouter(QStringLiteral("Actif"), QStringLiteral("s%1").arg(i), QStringLiteral("C%1").arg(i));
  a.ajouter(QString(), QStringLiteral("Embauché"), QStringLiteral("Embauché"), ImageGroupe);
  for (int i = 4; i <= 5; ++i)
    a.ajouter(QStringLiteral("Embauché"), QStringLiteral("s%1").arg(i),
              QStringLiteral("C%1").arg(i));
  // Key and text differ for this root: the text carries a count, while the key CVKO stays fixed.
  // genresEtNumeros() uses the key to fetch the node and the text to ask whether it is a status
  // group.
  a.ajouter(QString(), QStringLiteral("CVKO"), QStringLiteral("Non intégrés (1)"), ImageDossier);
  a.ajouter(QStringLiteral("CVKO"), QStringLiteral("ko7"), QStringLiteral("cv.doc"));
}

// Stands in for the hover card and records what Infobulle::Executer asks of it. Its answer to
// ouverte() follows the earlier ouvrir() and fermer() calls, so a series of Executer calls behaves
// as it would with a card that stays on screen.
class CarteTest : public Infobulle::Carte {
 public:
  bool ouverteFlag = false;
  // Grows by one record for each fill, so its size tells a card that was filled again from one
  // that was only moved.
  QList<Infobulle::Fiche> remplies;
  QPoint position;
  int ouvertures = 0, fermetures = 0;
  bool ouverte() const override { return ouverteFlag; }
  void ouvrir() override {
    ouverteFlag = true;
    ++ouvertures;
  }
  void fermer() override {
    ouverteFlag = false;
    ++fermetures;
  }
  void placer(int x, int y) override { position = QPoint(x, y); }
  void remplir(const Infobulle::Fiche &f) override { remplies << f; }
  // Builds its answer from the first two characters of the postcode: 35000 gives "Région 35". A
  // test can thus tell a region asked of the card from one copied out of the hovered line.
  QString region(const QString &cp) override { return QStringLiteral("Région ") + cp.left(2); }
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows of the
// one it is named after. init() and cleanup() surround each row, so a base test starts again for
// the second engine.
class TstReglesCV : public TestsCV::Banc {
  Q_OBJECT

 private slots:
  void init() {
    preparer(QStringLiteral("Jeanne"));
    // The clock is pinned because the filters count days from it. The third of the month is chosen
    // so that a window of five days reaches back into February.
    Horloge::fixer(QDateTime(QDate(2026, 3, 3), QTime(10, 30)));
  }
  void cleanup() {
    liberer();
    // Executer does not fill an open card again for the record it showed last. Oublier takes no
    // card, so what it drops outlives the CarteTest objects and would otherwise carry over into
    // the next test.
    Infobulle::Oublier();
  }

  // --- without a base ---------------------------------------------------------------------

  void nombreLegende_data() {
    // The number is taken from the start of the caption, after any leading blank. A caption that
    // does not begin with a number gives 0, not an error.
    QTest::addColumn<QString>("legende");
    QTest::addColumn<qint64>("nombre");
    QTest::newRow("cv") << "412 CV" << qint64(412);
    QTest::newRow("cache") << " 412 CV" << qint64(412);
    // The ">" comes before the digits, so the result is 0 and not 300: a ceiling is not passed off
    // as an exact count.
    QTest::newRow("plus de") << "> 300 CV" << qint64(0);
    QTest::newRow("refine") << "CV" << qint64(0);
    QTest::newRow("pages") << "3 pages" << qint64(3);
    QTest::newRow("vide") << "" << qint64(0);
  }
  void nombreLegende() {
    QFETCH(QString, legende);
    QFETCH(qint64, nombre);
    QCOMPARE(ReglesCV::NombreLegende(legende), nombre);
  }

  // French keeps the singular for 0 as well as for 1, so the plural starts at 2.
  void legendePages_data() {
    QTest::addColumn<qint64>("nombre");
    QTest::addColumn<QString>("legende");
    QTest::newRow("aucune") << qint64(0) << "0 page";
    QTest::newRow("une") << qint64(1) << "1 page";
    QTest::newRow("deux") << qint64(2) << "2 pages";
    QTest::newRow("beaucoup") << qint64(125) << "125 pages";
  }
  void legendePages() {
    QFETCH(qint64, nombre);
    QFETCH(QString, legende);
    QCOMPARE(ReglesCV::LegendePages(nombre), legende);
    // The caption is read back through NombreLegende, so the two functions must keep agreeing on
    // the format: "125 pages" has to give 125 again.
    QCOMPARE(ReglesCV::NombreLegende(legende), nombre);
  }

  // Captions are cut at "|". Each name is F, the position from 1, an underscore, then the caption
  // in capitals without accents, blanks or signs: "N°/Réf" in fourth place becomes F4_NREF.
  void nomsChampsLibres_data() {
    QTest::addColumn<QString>("reglage");
    QTest::addColumn<QStringList>("noms");
    QTest::newRow("legendes") << QStringLiteral("Permis B|Véhicule|Langue parlée|N°/Réf")
                              << QStringList{"F1_PERMISB", "F2_VEHICULE", "F3_LANGUEPARLEE",
                                             "F4_NREF"};
    // An empty setting still yields four names that differ from each other: the first is the bare
    // prefix and the others end in their position counted from zero, 1 to 3.
    QTest::newRow("vide") << QString() << QStringList{"F1_", "F2_1", "F3_2", "F4_3"};
    // Digits survive and signs do not: "Bac+2" gives BAC2. The semicolon and the quote must go
    // because these names end up as column names in the statement that requeteExport() runs.
    QTest::newRow("signes") << QStringLiteral("C++|Bac+2|a;b|x'y")
                            << QStringList{"F1_C", "F2_BAC2", "F3_AB", "F4_XY"};
  }
  void nomsChampsLibres() {
    QFETCH(QString, reglage);
    QFETCH(QStringList, noms);
    QCOMPARE(ReglesCV::NomsChampsLibres(reglage), noms);
  }

  // The shipped vocabulary: 2,007 words, upper case, sorted by character code, unique.
  void vocabulaire() {
    const QStringList &t = RechercheCV::Termes();
    QCOMPARE(t.size(), 2007);
    QCOMPARE(t.first(), QStringLiteral("ABONNE"));
    QCOMPARE(t.last(), QStringLiteral("ZONE"));
    // These four hold digits or a plus sign, which the pattern below refuses, so they are let
    // through by name. A new word of that kind has to be added here too.
    const QStringList speciaux = {"AS400", "BAC+4", "BAC+5", "SERVER2003"};
    static const QRegularExpression mot(QStringLiteral("^[A-Z]{4,20}$"));
    for (qsizetype i = 0; i < t.size(); ++i) {
      QVERIFY2(mot.match(t.at(i)).hasMatch() || speciaux.contains(t.at(i)), qPrintable(t.at(i)));
      // The strict comparison checks two rules at once: a word out of order fails, and so does a
      // word that appears twice, since equal strings compare as 0.
      if (i > 0) QVERIFY2(QString::compare(t.at(i - 1), t.at(i)) < 0, qPrintable(t.at(i)));
    }
    for (const char *m : {"AS400", "WORKFLOW", "XHTML", "ARCHITECTE", "COMPTABLE", "INGENIEUR",
                          "ACCOMPAGNEMENT", "AERONAUTIQUE", "LOGISTIQUE", "MARKETING", "TELECOM",
                          "ANGLAIS", "BILINGUE", "ALTERNANCE", "PROJET"})
      QVERIFY2(t.contains(QString::fromLatin1(m)), m);
  }

  // The word after the last blank is looked up with case and accents set aside, and the first term
  // of the list that begins with it is returned: "dév" is read as DEV and gives DEVELOPER.
  void suggestions_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("terme");  // empty: none
    QTest::newRow("accent") << QStringLiteral("dév") << QStringLiteral("DEVELOPER");
    // PROJECT and PROJET both begin with PROJ. The list is sorted by character code and C comes
    // before T, so PROJECT wins.
    QTest::newRow("dernier mot") << QStringLiteral("chef de proj") << QStringLiteral("PROJECT");
    // After a final blank the word being typed is empty. Each term begins with an empty text, so
    // the first of the list is proposed.
    QTest::newRow("blanc final") << QStringLiteral("chef ") << QStringLiteral("ABONNE");
    QTest::newRow("aucun") << QStringLiteral("xqzw") << QString();
    QTest::newRow("exact") << QStringLiteral("zone") << QStringLiteral("ZONE");
    QTest::newRow("apres le dernier") << QStringLiteral("zz") << QString();
  }
  void suggestions() {
    QFETCH(QString, texte);
    QFETCH(QString, terme);
    const int i = RechercheCV::Suggestion(texte);
    // A negative index means no suggestion. It has to be tested before at(), which must not be
    // given an index outside the list.
    QCOMPARE(i < 0 ? QString() : RechercheCV::Termes().at(i), terme);
  }

  // A chosen term replaces the last word typed and leaves the words before it alone. Its case
  // depends on them: after the lower-case "chef de " it becomes "projet", while after "Chef " or
  // on its own it stays PROJET.
  void texteChoisiEtAffinage() {
    QCOMPARE(RechercheCV::TexteChoisi(QStringLiteral("chef de proj"), QStringLiteral("PROJET")),
             QStringLiteral("chef de projet"));
    QCOMPARE(RechercheCV::TexteChoisi(QStringLiteral("Chef proj"), QStringLiteral("PROJET")),
             QStringLiteral("Chef PROJET"));
    QCOMPARE(RechercheCV::TexteChoisi(QStringLiteral("proj"), QStringLiteral("PROJET")),
             QStringLiteral("PROJET"));
    // One letter is too little to offer the refine choices. From there on the flags tell which
    // choice is put in bold: a single word points to the names, digits or a first and last name do
    // not, and a known job title points to the functions.
    QVERIFY(!RechercheCV::AffinageDe(QStringLiteral("d")).visible);
    const auto nom = RechercheCV::AffinageDe(QStringLiteral("dupont"));
    QVERIFY(nom.visible && nom.nomGras && !nom.fonctionGras);
    QVERIFY(!RechercheCV::AffinageDe(QStringLiteral("0612")).nomGras);
    QVERIFY(!RechercheCV::AffinageDe(QStringLiteral("jean dupont")).nomGras);
    const auto fonction = RechercheCV::AffinageDe(QStringLiteral("Développeur Java"));
    QVERIFY(fonction.fonctionGras && !fonction.nomGras);
  }

  // The cascade by stage: names, then job titles, then the full text, then names again; a
  // stage that finds nothing goes on in the same click; an empty tree ends the click. Each
  // stage shown is announced, and the cascade tells what the next click of the text shows.
  void cascade() {
    using E = RechercheCV::Etape;
    // Each callback writes its name here, so a click can be compared as one string that shows
    // which steps ran, in what order and with which text.
    QStringList appels;
    // The callbacks capture these flags by reference. Changing one between two clicks changes what
    // the next stage finds, without building a new cascade that would have lost its memory of the
    // earlier clicks.
    bool nomsTrouves = true, fonctionsTrouvees = true, vide = false;
    bool trouve = false;
    RechercheCV::Cascade::Etapes e;
    // A stage returns nothing itself. It leaves its result in trouve, which the cascade reads
    // through e.trouve after the stage has run, so the callback must set it on each call.
    e.noms = [&] {
      appels << QStringLiteral("noms");
      trouve = nomsTrouves;
    };
    e.fonctions = [&] {
      appels << QStringLiteral("fonctions");
      trouve = fonctionsTrouvees;
    };
    e.critereNom = [&](const QString &t) { appels << QStringLiteral("critereNom ") + t; };
    e.critereFonction = [&](const QString &t) { appels << QStringLiteral("critereFonction ") + t; };
    e.texteIntegral = [&](const QString &t) { appels << QStringLiteral("integral ") + t; };
    e.arbreVide = [&] { return vide; };
    e.trouve = [&] { return trouve; };
    e.texteVide = [&] { appels << QStringLiteral("message"); };
    // The stage is logged as its enum value: 1 for the names, 2 for the job titles, 3 for the full
    // text.
    e.annoncer = [&](E montree, const QString &t) {
      appels << QStringLiteral("dit %1 %2").arg(int(montree)).arg(t);
    };
    RechercheCV::Cascade c(e);
    // The log is emptied before each click, so the string returned holds the steps of that click
    // alone.
    auto clic = [&](const QString &t) {
      appels.clear();
      c.Lancer(t);
      return appels.join(QLatin1Char('|'));
    };
    // suivante() is a forecast and runs no stage. Before any click it answers with the names.
    QCOMPARE(c.suivante(QStringLiteral("java")), E::Noms);
    QCOMPARE(clic("java"), QStringLiteral("noms|critereNom java|dit 1 java"));
    QCOMPARE(c.etape(), 1);
    QCOMPARE(c.suivante(QStringLiteral("java")), E::Fonctions);
    // The second click runs the name stage again but sets no name criterion and does not announce
    // it, even though names are found. The job titles are what this click shows.
    QCOMPARE(clic("java"), QStringLiteral("noms|fonctions|critereFonction java|dit 2 java"));
    QCOMPARE(c.etape(), 2);
    QCOMPARE(c.suivante(QStringLiteral("java")), E::Texte);
    QCOMPARE(clic("java"), QStringLiteral("noms|fonctions|integral java|dit 3 java"));
    // After the full text etape() is back at 0, not 3: the round is complete and the same text
    // will start again at the names.
    QCOMPARE(c.etape(), 0);
    QCOMPARE(c.suivante(QStringLiteral("java")), E::Noms);
    // Another text (the build's "?" for a "'" among them) starts over at the names.
    QCOMPARE(c.suivante(QStringLiteral("jav")), E::Noms);
    QCOMPARE(clic("java"), QStringLiteral("noms|critereNom java|dit 1 java"));
    // Another text starts over; no name found goes to the job titles in the same click.
    nomsTrouves = false;
    // The text differs from the last one, so the cascade starts at the names. They find nothing,
    // and the click moves on to the job titles without waiting for another.
    QCOMPARE(clic("python"), QStringLiteral("noms|fonctions|critereFonction python|dit 2 python"));
    QCOMPARE(c.suivante(QStringLiteral("python")), E::Texte);
    QCOMPARE(clic("python"), QStringLiteral("noms|fonctions|integral python|dit 3 python"));
    // No name, but job titles: after the full text the next click shows the titles again.
    QCOMPARE(c.suivante(QStringLiteral("python")), E::Fonctions);
    // cobol finds neither names nor titles, so one click goes through all three stages. Only the
    // full text is announced, and no criterion is set for the two stages that failed.
    fonctionsTrouvees = false;
    QCOMPARE(clic("cobol"), QStringLiteral("noms|fonctions|integral cobol|dit 3 cobol"));
    // Nothing but the full text: the next click gives the same.
    QCOMPARE(c.suivante(QStringLiteral("cobol")), E::Texte);
    vide = true;
    // With an empty tree the click stops after its first stage: no criterion is set and nothing is
    // announced.
    QCOMPARE(clic("rien"), QStringLiteral("noms"));
    // An empty text runs no stage, only the message. The two checks that follow require it to
    // leave no stage and no last search behind.
    QCOMPARE(clic(QString()), QStringLiteral("message"));
    QCOMPARE(c.etape(), 0);
    QCOMPARE(c.derniereRecherche(), QString());
  }

  // The caption under the search box: the count the list's counter gives, where it was
  // found, and what Enter does next as a link, unless it shows the same again.
  void legende_data() {
    using E = RechercheCV::Etape;
    // The stages travel as int, which Qt Test can store in a column as it is. The test function
    // turns them back into the enum.
    QTest::addColumn<int>("montree");
    QTest::addColumn<int>("suivante");
    QTest::addColumn<QString>("compteur");
    QTest::addColumn<int>("listes");
    QTest::addColumn<QString>("texte");
    // The link is left open on purpose: each row adds the name of the next stage and closes the
    // tag itself.
    const QString lien =
        QStringLiteral(" Entrée de nouveau : <a href=\"#suivante\">chercher dans ");
    QTest::newRow("noms") << int(E::Noms) << int(E::Fonctions) << "2 CV" << 2
                          << "« java » : 2 candidats trouvés dans les noms." + lien +
                                 "les fonctions</a>.";
    QTest::newRow("fonctions") << int(E::Fonctions) << int(E::Texte) << "1 CV" << 1
                               << "« java » : 1 candidat trouvé dans les fonctions." + lien +
                                      "le texte des CV</a>.";
    QTest::newRow("texte") << int(E::Texte) << int(E::Noms) << "3 CV" << 3
                           << "« java » : 3 candidats trouvés dans le texte des CV." + lien +
                                  "les noms</a>.";
    // The counter marks its figure as an estimate and just 60 of the 120 are listed, so the
    // caption says "environ 120".
    QTest::newRow("texte estimé") << int(E::Texte) << int(E::Fonctions) << "120 CV env." << 60
                                  << "« java » : environ 120 candidats trouvés dans le texte des "
                                     "CV." +
                                         lien + "les fonctions</a>.";
    // The estimate is 3 and 3 are listed. As the list already holds them all, the caption drops
    // "environ" and gives the figure as exact.
    QTest::newRow("estimation atteinte")
        << int(E::Texte) << int(E::Fonctions) << "3 CV env." << 3
        << "« java » : 3 candidats trouvés dans le texte des CV." + lien + "les fonctions</a>.";
    // NombreLegende reads this counter as 0, yet the caption must speak of more than 300 and not
    // of no candidate found.
    QTest::newRow("au-delà du plafond") << int(E::Noms) << int(E::Fonctions) << "> 300 CV" << 300
                                        << "« java » : plus de 300 candidats trouvés dans les "
                                           "noms." +
                                               lien + "les fonctions</a>.";
    // The stage shown and the next one are the same, so pressing Enter would change nothing and
    // the link is left out.
    QTest::newRow("texte sans rien") << int(E::Texte) << int(E::Texte) << "0 CV" << 0
                                     << "« java » : aucun candidat trouvé dans le texte des CV.";
    // A counter without a number is not the same as zero: the caption says where the search took
    // place and claims no result.
    QTest::newRow("compteur sans nombre")
        << int(E::Noms) << int(E::Noms) << "CV" << 0 << "« java » : cherché dans les noms.";
  }
  void legende() {
    QFETCH(int, montree);
    QFETCH(int, suivante);
    QFETCH(QString, compteur);
    QFETCH(int, listes);
    QFETCH(QString, texte);
    QCOMPARE(RechercheCV::Legende(RechercheCV::Etape(montree), RechercheCV::Etape(suivante),
                                  QStringLiteral("java"), compteur, listes),
             texte);
    // The user's text is shown, never read as markup.
    QVERIFY(RechercheCV::Legende(RechercheCV::Etape(montree), RechercheCV::Etape(suivante),
                                 QStringLiteral("<b>x</b>"), compteur, listes)
                .startsWith(QStringLiteral("« &lt;b&gt;x&lt;/b&gt; » : ")));
  }

  void genresEtNumeros() {
    Arbre a;
    arbreStatuts(a);
    // This key starts with "s" like a candidate's but has no number after it. It must be taken for
    // a waiting line and give the number 0, or it would pass for a candidate.
    a.ajouter(QStringLiteral("Actif"), QStringLiteral("sAttente"), QStringLiteral(" 812 Contacts"));
    a.ajouter(QString(), QStringLiteral("CVroot0"), QStringLiteral("Candidats sur Internet"));
    a.ajouter(QStringLiteral("CVroot0"), QStringLiteral("CVdet2"),
              QStringLiteral("Lancer la recherche..."));
    a.ajouter(QStringLiteral("CVroot0"), QStringLiteral("http://x/cv:1"),
              QStringLiteral("Jean X - Dev"));
    using G = InteractionCV::Genre;
    QCOMPARE(InteractionCV::GenreNoeud(a.noeud("Actif")), G::Groupe);
    QCOMPARE(InteractionCV::GenreNoeud(a.noeud("s1")), G::Candidat);
    QCOMPARE(InteractionCV::GenreNoeud(a.noeud("sAttente")), G::Attente);
    // The root of the files that were not integrated has the same kind as the files under it, and
    // not the kind of a status group.
    QCOMPARE(InteractionCV::GenreNoeud(a.noeud("CVKO")), G::FichierNonIntegre);
    QCOMPARE(InteractionCV::GenreNoeud(a.noeud("ko7")), G::FichierNonIntegre);
    QCOMPARE(InteractionCV::GenreNoeud(a.noeud("CVdet2")), G::LanceurWeb);
    QCOMPARE(InteractionCV::GenreNoeud(a.noeud("http://x/cv:1")), G::ResultatWeb);
    QCOMPARE(InteractionCV::NumeroNoeud(a.noeud("s3")), qint64(3));
    QCOMPARE(InteractionCV::NumeroNoeud(a.noeud("Actif")), qint64(0));
    QCOMPARE(InteractionCV::NumeroNoeud(a.noeud("sAttente")), qint64(0));
    // The group is looked up by its text. A root that exists but is no status gives false, and so
    // does a name found nowhere in the tree.
    QVERIFY(InteractionCV::EstGroupeStatut(a, QStringLiteral("Embauché")));
    QVERIFY(!InteractionCV::EstGroupeStatut(a, QStringLiteral("Non intégrés (1)")));
    QVERIFY(!InteractionCV::EstGroupeStatut(a, QStringLiteral("Candidats sur Internet")));
    QVERIFY(!InteractionCV::EstGroupeStatut(a, QStringLiteral("Absent")));
    // The numbers are joined by commas with none at the end, unlike the selection text, where a
    // blank follows each number.
    QCOMPARE(InteractionCV::CVDuGroupe(a, a.noeud("Embauché")), QStringLiteral("4,5"));
    // A candidate gives the group it stands in, and a group gives itself, so a drop on either one
    // leads to a status.
    QCOMPARE(InteractionCV::GroupeSous(a.noeud("s4")), QStringLiteral("Embauché"));
    QCOMPARE(InteractionCV::GroupeSous(a.noeud("Actif")), QStringLiteral("Actif"));
  }

  void selections() {
    Arbre a;
    arbreStatuts(a);
    // The selection is a text of candidate numbers, each followed by a blank. The same calls also
    // colour the nodes, so the text and the backgrounds have to change together.
    QString sel;
    // Ctrl: the candidate shown (s2, index 3) joins first; a repeated Ctrl repeats the number.
    InteractionCV::SelectionCtrl(a, sel, a.noeud("s4"), 2, a.noeud("s2")->index);
    QCOMPARE(sel, QStringLiteral("2 4 "));
    QCOMPARE(a.noeud("s2")->fond, InteractionCV::FondSelection);
    InteractionCV::SelectionCtrl(a, sel, a.noeud("s4"), 2, a.noeud("s2")->index);
    QCOMPARE(sel, QStringLiteral("2 4 4 "));
    // A group has no candidate number, so neither the text nor the anchor's part in it changes.
    InteractionCV::SelectionCtrl(a, sel, a.noeud("Actif"), 2, 0);  // a group: nothing
    QCOMPARE(sel, QStringLiteral("2 4 4 "));
    // Clearing goes through the tree as well as the text. Emptying sel alone would leave s2 and s4
    // coloured as selected.
    InteractionCV::EffacerSelection(a, sel);
    QVERIFY(sel.isEmpty());
    QCOMPARE(a.noeud("s2")->fond, InteractionCV::FondNormal);
    // Shift: the range between the candidate shown and the pressed one, in tree order.
    InteractionCV::SelectionShift(a, sel, a.noeud("s4"), 2);
    // The range from s2 to s4 passes over the Embauché group, which lies between them in the tree.
    // The group is skipped and only the candidate numbers are kept.
    QCOMPARE(sel, QStringLiteral("2 3 4 "));
    InteractionCV::EffacerSelection(a, sel);
    InteractionCV::SelectionShift(a, sel, a.noeud("s3"), 3);  // on the candidate shown
    QCOMPARE(sel, QStringLiteral("3 "));
    InteractionCV::EffacerSelection(a, sel);
    // An anchor outside the tree: the pressed candidate alone.
    InteractionCV::SelectionShift(a, sel, a.noeud("s2"), 99);
    QCOMPARE(sel, QStringLiteral("2 "));
    // s5 was never part of a selection, so it must still have the colour it was created with.
    QCOMPARE(a.noeud("s5")->fond, CouleurDefaut);

    // The dragged candidate comes first, then the selection in its own order. Repeats are kept, so
    // 4 appears twice and whoever walks the list must allow for that.
    QCOMPARE(InteractionCV::NumerosDepot(4, QStringLiteral("1 4 2 ")), (QList<qint64>{4, 1, 4, 2}));
    // A move changes the parent and keeps the key and the text. It reports false when the
    // candidate or the target group is unknown, and the node must then stay in place.
    QVERIFY(InteractionCV::DeplacerNoeudCV(a, 2, QStringLiteral("Embauché")));
    QCOMPARE(a.noeud("s2")->parent, a.noeud("Embauché"));
    QCOMPARE(a.noeud("s2")->texte, QStringLiteral("C2"));
    QVERIFY(!InteractionCV::DeplacerNoeudCV(a, 42, QStringLiteral("Embauché")));
    QVERIFY(!InteractionCV::DeplacerNoeudCV(a, 1, QStringLiteral("Absent")));
    QVERIFY(a.noeud("s1"));  // left where it was
  }

  // Setting 0 shows the card whatever the keys, 1 asks for Shift and 2 refuses it even then. The
  // shift value is compared as a whole: 3, which is Shift with Ctrl, does not count as Shift
  // alone.
  void infobulleRegles_data() {
    QTest::addColumn<QString>("reglage");
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("voulue");
    QTest::newRow("toujours") << "0" << 0 << true;
    QTest::newRow("maj seule") << "1" << 1 << true;
    QTest::newRow("sans maj") << "1" << 0 << false;
    QTest::newRow("maj et ctrl") << "1" << 3 << false;
    QTest::newRow("jamais") << "2" << 1 << false;
    QTest::newRow("reglage illisible") << "x" << 1 << true;
  }
  void infobulleRegles() {
    QFETCH(QString, reglage);
    QFETCH(int, shift);
    QFETCH(bool, voulue);
    QCOMPARE(Infobulle::CarteVoulue(reglage, shift), voulue);
  }

  void infobulleComplete() {
    // The number at the start of the text is read, with a point for the decimals. A text without
    // one gives 0.0 and not an error.
    QCOMPARE(Infobulle::ValeurNumerique(QStringLiteral("3.5 ans")), 3.5);
    QCOMPARE(Infobulle::ValeurNumerique(QString()), 0.0);
    QCOMPARE(Infobulle::ValeurNumerique(QStringLiteral("Bac")), 0.0);
    QCOMPARE(Infobulle::Champs(QStringLiteral("Dupont Jean - Dev - 12")).size(), 3);
    CarteTest c;
    // The long form has nine pieces cut at semicolons, with the NumSoc last. The detail may hold a
    // line break, so the line cannot be cut there. This test opens no base: the card has to be
    // filled from this text alone.
    const QString ligne = QStringLiteral(
        "Dupont Jean;Chef de projet;Bretagne (35000);01/02/2026;"
        "03/02/2026;3;8;Prétentions : 45\r\nDisponible;412");
    Infobulle::Executer(c, QStringLiteral("0"), 700, 2500, 0, ligne);
    QCOMPARE(c.ouvertures, 1);
    QCOMPARE(c.position, QPoint(700, 2500));
    QCOMPARE(c.remplies.size(), 1);
    // A reference into the list: it may be used only until the next Executer, since a further fill
    // can move the stored records.
    const Infobulle::Fiche &f = c.remplies.first();
    QCOMPARE(f.nom, QStringLiteral("Dupont Jean"));
    QCOMPARE(f.region, QStringLiteral("Bretagne (35000)"));
    QCOMPARE(f.dates, QStringLiteral("Intégré le : 01/02/2026 Modifié le 03/02/2026"));
    QCOMPARE(f.niveauBac, 3.0);
    QCOMPARE(f.experience, 8.0);
    QCOMPARE(f.numSoc, QStringLiteral("412"));
    // The same record while the card stays open: moved, not filled again.
    Infobulle::Executer(c, QStringLiteral("0"), 710, 2510, 0, ligne);
    QCOMPARE(c.remplies.size(), 1);
    QCOMPARE(c.position, QPoint(710, 2510));
    // Shift released with the setting at 1: closed; pressed again: filled again.
    Infobulle::Executer(c, QStringLiteral("1"), 710, 2510, 0, ligne);
    QVERIFY(!c.ouverteFlag);
    // The record is the same as before, but the card was closed in between. An open card is part
    // of the condition for skipping the fill, so it is filled a second time.
    Infobulle::Executer(c, QStringLiteral("1"), 710, 2510, 1, ligne);
    QCOMPARE(c.remplies.size(), 2);
  }

  // --- on a base of each engine --------------------------------------------------------

  // The short hover record reads the candidate's row; a number that finds none changes
  // only the name and the function.
  void infobulleDepuisLaBase_data() { Support::moteurs_data(); }
  // Runs once for each engine that moteurs_data lists. The base must be open before the first
  // candidate is added, as the rows and the card both go through it.
  void infobulleDepuisLaBase() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVariantMap c = cv("Martin", "Lea", "Comptable");
    c[QStringLiteral("CP")] = QStringLiteral("35000");
    c[QStringLiteral("NiveauBac")] = 5;
    c[QStringLiteral("NbExp")] = 16;
    c[QStringLiteral("Disponibilite")] = QStringLiteral("Immédiate");
    c[QStringLiteral("DateIntegration")] = QDate(2026, 1, 15);
    const qint64 n = candidat(c);
    CarteTest carte;
    // The short form is cut at " - " and ends with the candidate's Num. Region, dates, levels and
    // detail are not in the line, so they can only come from the row.
    Infobulle::Executer(carte, QStringLiteral("0"), 0, 0, 0,
                        QStringLiteral("Martin Lea - Comptable - %1").arg(n));
    QCOMPARE(carte.remplies.size(), 1);
    const Infobulle::Fiche &f = carte.remplies.first();
    QVERIFY(!f.partielle);
    // The row holds a postcode and no region, so the card itself is asked: 35000 becomes "Région
    // 35".
    QCOMPARE(f.region, QStringLiteral("Région 35"));
    // The candidate was given no modification date, so the text stops after the integration date
    // instead of showing an empty one.
    QCOMPARE(f.dates, QStringLiteral("Intégré le : 15/01/2026"));
    QCOMPARE(f.niveauBac, 5.0);
    QCOMPARE(f.experience, 16.0);
    QVERIFY(f.detail.startsWith(QStringLiteral("Disponibilité : Immédiate\r\nPretentions : ")));
    Infobulle::Executer(carte, QStringLiteral("0"), 0, 0, 0, QStringLiteral("Martin Lea - 999"));
    QCOMPARE(carte.remplies.size(), 2);
    QVERIFY(carte.remplies.last().partielle);
    // The number is the last piece: one without row changes only the name and the job.
    QCOMPARE(carte.remplies.last().nom, QStringLiteral("Martin Lea"));
    QCOMPARE(carte.remplies.last().fonction, QString());
  }

  // Refine by name: the name's start, first name, both words either way round, the phone
  // run together raw or national; quick mode keeps only the names.
  void filtreNom_data() { Support::moteurs_data(); }
  // The expected lists follow the order in which the candidates were added, so new rows should be
  // declared in the same order as they are listed.
  void filtreNom() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 dupont = candidat(cv("Dupont", "Jean"));
    const qint64 dupontel = candidat(cv("DUPONTEL", "Marc"));
    const qint64 jeanNom = candidat(cv("Jean", "Dupont"));
    const qint64 martin = candidat(cv("Martin", "Dupont"));
    const qint64 tel = candidat(cv("Bernard", "Luc"));
    const qint64 arc = candidat(cv("d'Arc", "Jeanne"));
    const QVariant contact =
        Sql::valeur(QStringLiteral("SELECT NumContact FROM CV WHERE Num = ?"), {tel});
    // The phone numbers belong to the contact and not to the CV row. One is stored with blanks and
    // the other run together. The count of 1 proves that the contact was there to change;
    // otherwise the phone checks below would fail for the wrong reason.
    QCOMPARE(Sql::modifier(QStringLiteral("Contacts"),
                           {{QStringLiteral("Telephone"), QStringLiteral("02 99 11 22 33")},
                            {QStringLiteral("Mobile"), QStringLiteral("0612345678")}},
                           Filtre(QStringLiteral("Num = ?"), {contact})),
             1);
    QCOMPARE(lignes(ReglesCV::FiltreNom(QStringLiteral("dupont"), false)),
             (QList<qint64>{dupont, dupontel, jeanNom, martin}));
    // Quick mode drops the two candidates who have Dupont as a first name and keeps those whose
    // name begins with it.
    QCOMPARE(lignes(ReglesCV::FiltreNom(QStringLiteral("dupont"), true)),
             (QList<qint64>{dupont, dupontel}));
    // Both words must be matched, in either order. Martin Dupont fits one of the two and stays
    // out.
    QCOMPARE(lignes(ReglesCV::FiltreNom(QStringLiteral("Jean Dupont"), false)),
             (QList<qint64>{dupont, jeanNom}));
    // Typed with blanks, stored without. The next check is the reverse, so blanks have to be
    // ignored on both sides of the comparison.
    QCOMPARE(lignes(ReglesCV::FiltreNom(QStringLiteral("06 12 34 56 78"), false)),
             (QList<qint64>{tel}));
    QCOMPARE(lignes(ReglesCV::FiltreNom(QStringLiteral("0299112233"), false)),
             (QList<qint64>{tel}));
    QCOMPARE(lignes(ReglesCV::FiltreNom(QStringLiteral("d'arc"), false)), (QList<qint64>{arc}));
    // A text that is no number adds no phone condition matching every empty number.
    QCOMPARE(lignes(ReglesCV::FiltreNom(QStringLiteral("zz"), false)), QList<qint64>());
    // Wildcards of SQL in the text are taken literally.
    QCOMPARE(lignes(ReglesCV::FiltreNom(QStringLiteral("%"), false)), QList<qint64>());
  }

  void filtreFonction_data() { Support::moteurs_data(); }
  // Accents and case are set aside, and an apostrophe matches a blank: "d'étude" finds "D ÉTUDE".
  // The text need not end where the title does, so "etudes" fits too. The technician shares just
  // the last words and is left out.
  void filtreFonction() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 a = candidat(cv("A", "", "Ingenieur d'etudes"));
    const qint64 b = candidat(cv("B", "", "INGÉNIEUR D ÉTUDE junior"));
    candidat(cv("C", "", "Technicien d'étude"));
    QCOMPARE(lignes(ReglesCV::FiltreFonction(QStringLiteral("ingénieur d'étude"))),
             (QList<qint64>{a, b}));
  }

  // The predefined filters against their rows; the clock stands on 3 March 2026, so "five
  // days back" crosses the start of the month.
  void filtresPredefinis_data() { Support::moteurs_data(); }
  void filtresPredefinis() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const QDate j = Horloge::aujourdhui();
    const QDateTime maintenant = Horloge::maintenant();
    // The map is taken by value, so calls can be nested to set several columns without touching
    // the map passed in.
    auto avec = [](QVariantMap m, const char *col, const QVariant &v) {
      m[QString::fromLatin1(col)] = v;
      return m;
    };
    const qint64 aujourdhui =
        candidat(avec(avec(cv("Auj"), "DateIntegration", QDateTime(j, QTime(9, 0))), "Utilisateur",
                      QStringLiteral("Jeanne")));
    // Integrated long ago, but an event created today says that the CV was updated. That is enough
    // to list it among today's integrations.
    const qint64 majCV = candidat(avec(avec(cv("Maj"), "DateIntegration", QDate(2025, 5, 1)),
                                       "Utilisateur", QStringLiteral("Jeanne")));
    evenement(majCV, maintenant, maintenant,
              QStringLiteral("Mise à jour du CV à partir de cv.pdf"));
    const qint64 autre =
        candidat(avec(avec(cv("Autre"), "DateIntegration", QDateTime(j, QTime(8, 0))),
                      "Utilisateur", QStringLiteral("Paul")));
    // Owned by VENTES and not by Jeanne, so it appears only once that service is passed. Its
    // integration date and the event's creation date are both old: what places it in today's list
    // is the date of the event itself.
    const qint64 service = candidat(avec(avec(cv("Service"), "DateIntegration", QDate(2025, 1, 1)),
                                         "Utilisateur", QStringLiteral("VENTES")));
    evenement(service, maintenant, QDateTime(QDate(2026, 2, 1), QTime(9, 0)),
              QStringLiteral("Appel"), QStringLiteral("Jeanne"));
    // The 27th of February is four days before the 3rd of March 2026, and the 25th is six days
    // before, so these two stand on either side of the five-day limit.
    const qint64 il4 = candidat(avec(cv("Il4"), "DateIntegration", QDate(2026, 2, 27)));
    const qint64 il6 = candidat(avec(avec(cv("Il6"), "DateIntegration", QDate(2026, 2, 25)),
                                     "DateModification", QDate(2025, 6, 1)));
    const qint64 anniv = candidat(avec(cv("Anniv"), "DateNaissance", QDate(1980, 3, 3)));
    candidat(avec(cv("PasAnniv"), "DateNaissance", QDate(1980, 3, 4)));
    // Two events serve two filters: the meeting of six days ago is for FiltreEntretiens, the
    // presentation of twenty days ago for FiltrePresentes. The old integration date keeps this
    // candidate out of the recent lists.
    const qint64 rdv = candidat(avec(cv("Rdv"), "DateIntegration", QDate(2024, 1, 1)));
    evenement(rdv, maintenant.addDays(-6), maintenant.addDays(-6),
              QStringLiteral("RDV avec le client"));
    evenement(rdv, maintenant.addDays(-20), maintenant.addDays(-20),
              QStringLiteral("CV présenté à ACME"));
    // Its only event is an interview more than two months old, which FiltreEntretiens must not
    // return. The same event is the reference for the FiltreInactifs checks.
    const qint64 vieux = candidat(avec(cv("Vieux"), "DateIntegration", QDate(2020, 1, 1)));
    evenement(vieux, QDateTime(QDate(2025, 12, 31), QTime(17, 0)),
              QDateTime(QDate(2025, 12, 31), QTime(17, 0)), QStringLiteral("Entretien"));
    // Make every other candidate's modification date recent and known.
    Sql::modifier(QStringLiteral("CV"), {{QStringLiteral("DateModification"), QDate(2026, 3, 1)}},
                  Filtre(QStringLiteral("Num <> ?"), {il6}));

    QCOMPARE(lignes(ReglesCV::FiltreIntegresAujourdhui(QStringLiteral("Jeanne"), QString(), j)),
             (QList<qint64>{aujourdhui, majCV}));
    QCOMPARE(lignes(ReglesCV::FiltreIntegresAujourdhui(QStringLiteral("Jeanne"),
                                                       QStringLiteral("VENTES"), j)),
             (QList<qint64>{aujourdhui, majCV, service}));
    Q_UNUSED(autre);
    // Five days back across the month start: the 27th of February counts, the 25th not
    // (its modification is old, and nothing else makes it recent).
    Sql::modifier(QStringLiteral("CV"), {{QStringLiteral("DateModification"), QDate(2025, 6, 1)}},
                  Filtre(QStringLiteral("1=1")));
    const QList<qint64> recus = lignes(ReglesCV::FiltreDernieresCandidatures(j));
    QVERIFY(recus.contains(il4));
    QVERIFY(!recus.contains(il6));
    // Its integration and modification dates are old by now, so the event of today alone keeps it
    // in the list.
    QVERIFY(recus.contains(majCV));
    QVERIFY(!recus.contains(vieux));
    // Jeanne of VENTES, her candidates restricted (right 16): the list keeps to those she sees.
    const Visibilite::Regle jeanne = Visibilite::Regle::avec(
        QStringLiteral("Jeanne"), QStringLiteral("VENTES"), {true, false, true, false});
    // et() joins the two conditions, so a candidate has to be both recent and visible. Jeanne's
    // own stays, while Paul's, integrated the same day, goes.
    const QList<qint64> restreints =
        lignes(ReglesCV::FiltreDernieresCandidatures(j).et(jeanne.candidats()));
    QVERIFY(restreints.contains(aujourdhui));
    QVERIFY(!restreints.contains(autre));

    // The list is written as numbers each followed by a comma. The rows do not come back in the
    // order typed: rdv is given first and anniv is expected first.
    QCOMPARE(
        lignes(ReglesCV::FiltreDerniersConsultes(QStringLiteral("%1,%2,").arg(rdv).arg(anniv))),
        (QList<qint64>{anniv, rdv}));
    // With no number at all the filter must give no candidate, and neither all of them nor an SQL
    // error.
    QCOMPARE(lignes(ReglesCV::FiltreDerniersConsultes(QString())), QList<qint64>());
    // Rests on the second update above, which set each modification date to 1 June 2025. That is
    // 275 days before 3 March 2026 and so beyond 180, which makes the whole table match.
    QCOMPARE(lignes(ReglesCV::FiltreAnciens(180, j)).size(),
             lignes(Filtre(QStringLiteral("1=1"))).size());
    QCOMPARE(lignes(ReglesCV::FiltreAnniversaires(j)), (QList<qint64>{anniv}));
    QCOMPARE(lignes(ReglesCV::FiltreEntretiens(maintenant)), (QList<qint64>{rdv}));
    QCOMPARE(lignes(ReglesCV::FiltrePresentes(maintenant)), (QList<qint64>{rdv}));
    // Inactive since: the latest event on or before the day typed; none without events.
    QCOMPARE(lignes(ReglesCV::FiltreInactifs(QDate(2025, 12, 31))), (QList<qint64>{vieux}));
    // One day earlier than the last event of vieux, and the candidate no longer matches. With the
    // 31st it does, although the event was at 17:00, so the day typed counts as a whole.
    QCOMPARE(lignes(ReglesCV::FiltreInactifs(QDate(2025, 12, 30))), QList<qint64>());
    // Today's events count as well. Candidates without any event stay out, however old they are.
    QCOMPARE(lignes(ReglesCV::FiltreInactifs(QDate(2026, 3, 3))),
             (QList<qint64>{majCV, service, rdv, vieux}));
  }

  // The day comes first with slashes, dashes or points, while a text that starts with a
  // four-figure year is read as ISO. A year of two figures falls in this century: 25 is 2025.
  // Anything else gives a null QDate, which callers have to test for.
  void dateSaisie_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QDate>("date");
    QTest::newRow("barres") << "5/3/2026" << QDate(2026, 3, 5);
    QTest::newRow("tirets") << "05-03-2026" << QDate(2026, 3, 5);
    QTest::newRow("points") << "05.03.2026" << QDate(2026, 3, 5);
    QTest::newRow("iso") << "2026-03-05" << QDate(2026, 3, 5);
    QTest::newRow("annee courte") << "05/03/25" << QDate(2025, 3, 5);
    QTest::newRow("pas une date") << "hier soir" << QDate();
    QTest::newRow("trop court") << "5/3" << QDate();
  }
  void dateSaisie() {
    QFETCH(QString, texte);
    QFETCH(QDate, date);
    QCOMPARE(ReglesCV::LireDateSaisie(texte), date);
  }

  // The export statement: the listed candidates with their contact, a condition naming a
  // bare Num, free-field names with signs, the owner restriction.
  void requeteExport_data() { Support::moteurs_data(); }
  void requeteExport() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 a = candidat(cv("Alpha"));
    const qint64 b = candidat(cv("Beta"));
    candidat(cv("Gamma"));
    // Gives Beta an owner, while Alpha and Gamma keep none. The restricted export further down
    // depends on that difference.
    Sql::modifier(QStringLiteral("CV"), {{QStringLiteral("Utilisateur"), QStringLiteral("Paul")}},
                  Filtre(QStringLiteral("Num = ?"), {b}));
    const QStringList noms = ReglesCV::NomsChampsLibres(QStringLiteral("C++|Bac+2|Langue|N°/Réf"));
    QSqlQuery q = Sql::executer(ReglesCV::RequeteExport(
        ReglesCV::FiltreDerniersConsultes(QStringLiteral("%1,%2,").arg(a).arg(b)), noms, Filtre()));
    // Checked before reading, because a statement that failed would return no row and look like an
    // empty export.
    QVERIFY(q.isActive());
    QStringList lus;
    while (q.next()) lus << q.value(0).toString();
    QCOMPARE(lus, (QStringList{"Alpha", "Beta"}));
    // Columns count from zero, so 21 others come before the first free field. A column added ahead
    // of it moves this position.
    QCOMPARE(q.record().fieldName(21), QStringLiteral("F1_C"));
    // Restricted to the owners the user may see (no user row: the candidates without owner).
    QSqlQuery r = Sql::executer(ReglesCV::RequeteExport(
        Filtre(), noms,
        Visibilite::Regle::avec(QStringLiteral("Jeanne"), QStringLiteral("VENTES"),
                                {true, false, true, false})
            .candidats()));
    QStringList restreints;
    while (r.next()) restreints << r.value(0).toString();
    QCOMPARE(restreints, (QStringList{"Alpha", "Gamma"}));
    QSqlQuery imp = Sql::executer(ReglesCV::RequeteImpression(
        ReglesCV::FiltreDerniersConsultes(QString::number(b) + QLatin1Char(',')), Filtre()));
    QVERIFY(imp.next());
    // The name is the second column of the print statement, whereas the export has it first.
    QCOMPARE(imp.value(1).toString(), QStringLiteral("Beta"));
    QVERIFY(!imp.next());
    QSqlQuery statuts = Sql::executer(ReglesCV::RequeteParStatut(Filtre()));
    QVERIFY(statuts.next());
    // The three candidates share the status Actif, so they form one row with the count in its
    // second column.
    QCOMPARE(statuts.value(1).toInt(), 3);
  }

  void conditionProprietaire_data() { Support::moteurs_data(); }
  void conditionProprietaire() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 vide = candidat(cv("Vide"));
    // Sets the owner after the insert, so that each case below differs from the others by that
    // column alone.
    auto owner = [](qint64 n, const QString &u) {
      Sql::modifier(QStringLiteral("CV"), {{QStringLiteral("Utilisateur"), u}},
                    Filtre(QStringLiteral("Num = ?"), {n}));
    };
    const qint64 service = candidat(cv("Service"));
    // A longer name that begins with the service VENTES: such owners are visible to its members
    // too, as are candidates owned by "Tous" or by nobody.
    owner(service, QStringLiteral("VENTES_OUEST"));
    const qint64 tous = candidat(cv("Tous"));
    owner(tous, QStringLiteral("Tous"));
    const qint64 autre = candidat(cv("Autre"));
    owner(autre, QStringLiteral("ACHATS"));
    const qint64 joker = candidat(cv("Joker"));
    // In LIKE the underscore stands for any one character, so this owner would match VENTES if the
    // column were used as a pattern. It must be compared as plain text and stay hidden.
    owner(joker, QStringLiteral("V_NTES"));
    const Filtre o = Visibilite::Regle::avec(QStringLiteral("Jeanne"), QStringLiteral("VENTES"),
                                             {true, false, true, false})
                         .candidats();
    // Works on a copy because replace() changes the string in place. Only the table prefix is
    // removed: the placeholders keep their number and order, so the values of the original filter
    // still fit.
    QString sql = o.sql();
    QCOMPARE(lignes(Filtre(sql.replace(QStringLiteral("CV."), QString()), o.valeurs())),
             (QList<qint64>{vide, service, tous}));
    Q_UNUSED(autre);
    Q_UNUSED(joker);
  }
};

// Supplies main() for this test program. The generated file included below has to stay, because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstReglesCV)
#include "tst_reglescv.moc"
