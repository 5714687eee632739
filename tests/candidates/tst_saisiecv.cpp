// The card's action rules without the card: salary amounts, the autosave's statement and
// journal on both engines, the pick-list values, the sector and the knob's level, the
// follow-up page and quick entries, page markers, addresses, "CV Original", the documents
// folder page and the age of a newer CV file.
#include <QFile>
#include <QtTest>

#include "candidates/actionscv.h"
#include "candidates/documentscv.h"
#include "candidates/saisiecv.h"
#include "candidates/suivicv.h"
#include "candidates/testcv.h"
#include "common/fichiers.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/processus.h"
#include "data/sql.h"
#include "support/data/candidats.h"

namespace {

// Returns one entry for each field of ChampsEmpreinte: a field missing from `champs` becomes an
// empty text, and a key outside that list is dropped. textes({}) is therefore a form with every
// field blank, not an empty map.
QMap<QString, QString> textes(const QVariantMap &champs) {
  QMap<QString, QString> t;
  for (const QString &c : FicheCV::ChampsEmpreinte()) t.insert(c, champs.value(c).toString());
  return t;
}

// A file that can't be opened reads as an empty text, like an empty file, so a missing file shows
// up as a failed comparison in the caller.
QString lire(const QString &chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// Qt Test runs each slot between init() and cleanup(), once per row when a slot of the same name
// ending in _data fills a table. The tests on a base call ouvrirBase() before anything else, since
// the helpers that add and read rows work on the open base.
class TstSaisieCV : public TestsCV::Banc {
  Q_OBJECT

 private slots:
  void init() { preparer(QStringLiteral("Jeanne")); }
  void cleanup() { liberer(); }

  void montantSaisi_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("montant");
    QTest::newRow("vide") << "" << 0.0;
    QTest::newRow("blancs ignorés") << "45 000 €" << 45000.0;
    // The amount is read from the start of the text: a word in front gives 0 even though digits
    // follow.
    QTest::newRow("mot d'abord") << "environ 40000" << 0.0;
    // The K multiplies by a thousand, 40 x 1000 = 40000, and the euro sign after it changes
    // nothing.
    QTest::newRow("forme K€") << "40 K€" << 40000.0;
    QTest::newRow("k minuscule") << "38k" << 38000.0;
    // A daily rate stays a daily figure: "/J" is ignored and nothing is converted to a year.
    QTest::newRow("par jour") << "500 €/J" << 500.0;
    QTest::newRow("décimale point") << "12.5" << 12.5;
    QTest::newRow("centimes") << "42 500.50" << 42500.5;
    QTest::newRow("centimes par jour") << "450.75 €/J" << 450.75;
    // The French forms: decimal comma, blanks of every kind between thousands, "K€".
    QTest::newRow("virgule décimale") << "12,5" << 12.5;
    QTest::newRow("centimes à la française") << "42 500,50" << 42500.5;
    // U+00A0 is the no-break space, here both between the thousands and before the euro sign.
    QTest::newRow("insécable") << "42\u00A0500,50\u00A0€" << 42500.5;
    // The comma has to be read as a decimal mark before the K applies: 45.5 x 1000 = 45500.
    QTest::newRow("K€ décimal") << "45,5 K€" << 45500.0;
    QTest::newRow("centimes par jour virgule") << "450,75 €/J" << 450.75;
    // Blanks are removed even between digits, so 3, 5 and 000 join into 35000.
    QTest::newRow("tabulation et saut") << "3\t5\n000" << 35000.0;
    QTest::newRow("signe seul") << "-" << 0.0;
  }
  void montantSaisi() {
    QFETCH(QString, texte);
    QFETCH(double, montant);
    // QCOMPARE on doubles allows a tiny relative difference, but an expected 0 leaves practically
    // no tolerance.
    QCOMPARE(SaisieCV::MontantSaisi(texte), montant);
  }

  // The stored amount while the field shows its display form; a typed text by the rule.
  void valeursAutosave() {
    // The pair links what the field shows to what the base holds; ValeursAutosave needs both to
    // tell an untouched amount from a typed one.
    FicheCV::Affichage a;
    a.pretentionsAffichees = QStringLiteral("35 K€");
    a.pretentionsStockees = 35000;
    // Free4 gets 301 double quotes, to exercise the length limit and the replacement of quotes
    // together.
    QMap<QString, QString> t = textes({{QStringLiteral("Pretentions"), QStringLiteral("35 K€")},
                                       {QStringLiteral("Free4"), QString(301, u'"')},
                                       {QStringLiteral("DateIntegration"), "01/01/2026"}});
    QVariantMap v = SaisieCV::ValeursAutosave(t, a);
    QCOMPARE(v.value(QStringLiteral("Pretentions")).toDouble(), 35000.0);
    // The text is cut to 250 characters and each double quote becomes a blank, hence 250 blanks
    // from 301 quotes.
    QCOMPARE(v.value(QStringLiteral("Free4")).toString(), QString(250, u' '));
    QVERIFY(!v.contains(QStringLiteral("DateIntegration")));
    // The number of columns the autosave writes; adding or removing a saved field changes it.
    QCOMPARE(v.size(), 10);
    // "35" differs from the displayed "35 K€", so it counts as typed and gives 35, not the stored
    // 35000.
    t.insert(QStringLiteral("Pretentions"), QStringLiteral("35"));
    QCOMPARE(SaisieCV::ValeursAutosave(t, a).value(QStringLiteral("Pretentions")).toDouble(), 35.0);
    t.insert(QStringLiteral("Pretentions"), QStringLiteral("42 K€"));
    QCOMPARE(SaisieCV::ValeursAutosave(t, a).value(QStringLiteral("Pretentions")).toDouble(),
             42000.0);
  }

  // The track runs from 2280 (level 5) down to 3380 (level 0), so a level spans 1100 / 5 = 220.
  // The rows fit 5 minus the rounded distance from the top: for 2705, 425 / 220 is about 1.93,
  // rounded to 2, which gives level 3.
  void niveauCurseur_data() {
    QTest::addColumn<int>("haut");
    QTest::addColumn<int>("niveau");
    QTest::newRow("haut de piste") << 2280 << 5;
    QTest::newRow("bas de piste") << 3380 << 0;
    QTest::newRow("repos niveau 3") << 2705 << 3;
    // Exactly half a step: 110 / 220 = 0.5 goes to the even neighbour 0, so the level stays 5.
    // Rounding halves up would give 4.
    QTest::newRow("demi vers pair 0") << 2390 << 5;
    QTest::newRow("un entier") << 2500 << 4;
    // Positions beyond either end are held to the range 0 to 5. Without that, 3600 would give 5 -
    // 6 = -1.
    QTest::newRow("au-dessus tenu") << 1500 << 5;
    QTest::newRow("en dessous tenu") << 3600 << 0;
  }
  void niveauCurseur() {
    QFETCH(int, haut);
    QFETCH(int, niveau);
    QCOMPARE(SaisieCV::NiveauCurseur(haut), niveau);
  }

  // The autosave on a real row: quotes as typed, the journal line in synchronised mode only,
  // nothing for an empty key, a refused statement written nowhere and not journalled.
  void enregistrer_data() { Support::moteurs_data(); }
  void enregistrer() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    principale().Chemin = m_base->dossier();
    QDir().mkpath(m_base->dossier() + QStringLiteral("/PJ"));
    const qint64 num = Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("MARTIN")},
                                                 {QStringLiteral("Pretentions"), 35000}});
    QVERIFY(num > 0);
    FicheCV::Affichage a;
    a.pretentionsAffichees = QStringLiteral("35 K€");
    a.pretentionsStockees = 35000;
    // The amount is left in its display form, so this save takes the untouched-amount path of
    // ValeursAutosave, while the other texts carry the quotes and the apostrophe to be checked.
    const QMap<QString, QString> t =
        textes({{QStringLiteral("SocieteActuelle"), QStringLiteral("L'atelier \"Bois\"")},
                {QStringLiteral("Mobilite"), QStringLiteral("Nationale")},
                {QStringLiteral("Pretentions"), QStringLiteral("35 K€")},
                {QStringLiteral("Free1"), QStringLiteral("Permis B")},
                {QStringLiteral("Free4"), QStringLiteral("dit \"oui\"")},
                {QStringLiteral("Utilisateur"), QStringLiteral("Jeanne")}});
    // Must be on before the first save, or there would be no journal line to read. It stays on to
    // the end, so the later checks that the journal hasn't grown mean something.
    principale().ModeSynchro = true;
    QCOMPARE(SaisieCV::Enregistrer(QString::number(num), t, a), SaisieCV::Issue::Enregistre);
    const QVariantMap l = Sql::ligne(QStringLiteral("SELECT * FROM CV WHERE Num = ?"), {num});
    QCOMPARE(l.value(QStringLiteral("SocieteActuelle")).toString(),
             QStringLiteral("L'atelier \"Bois\""));
    // Free4 loses its double quotes: each becomes a blank, which leaves two blanks before "oui"
    // and one after. SocieteActuelle above keeps its own.
    QCOMPARE(l.value(QStringLiteral("Free4")).toString(), QStringLiteral("dit  oui "));
    QCOMPARE(l.value(QStringLiteral("Pretentions")).toDouble(), 35000.0);
    QCOMPARE(l.value(QStringLiteral("Mobilite")).toString(), QStringLiteral("Nationale"));
    // Kept as the reference for the last check of this test, which compares the whole file with
    // it.
    const QString journal = lire(ModProcessus::FichierEcritureDifferee());
    QVERIFY2(journal.startsWith(QStringLiteral("CV;%1;M;").arg(num)), qPrintable(journal));

    // Nothing for an empty key, nor for a number that is no candidate's.
    QCOMPARE(SaisieCV::Enregistrer(QString::number(num), textes({}), a), SaisieCV::Issue::Rien);
    // The texts are filled in and only the number is bad, so the outcome is Echec, where the blank
    // form just above gave Rien. The number has to be judged as a whole, not by its leading 12.
    QCOMPARE(SaisieCV::Enregistrer(QStringLiteral("12 OR 1=1"), t, a), SaisieCV::Issue::Echec);
    // A refused statement: an error, the row as it was, no journal line.
    QVERIFY(TestsCV::refuser(*m_base, QStringLiteral("CV"), QStringLiteral("UPDATE")));
    // Only Mobilite changes, so an update that went through in spite of the refusal would show as
    // "Régionale" in the row.
    QMap<QString, QString> t2 = t;
    t2.insert(QStringLiteral("Mobilite"), QStringLiteral("Régionale"));
    QCOMPARE(SaisieCV::Enregistrer(QString::number(num), t2, a), SaisieCV::Issue::Echec);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Mobilite FROM CV WHERE Num = ?"), {num}).toString(),
             QStringLiteral("Nationale"));
    // The file is identical to the text read after the first save, so none of the three later
    // calls added a line: the blank form, the bad number and the refused statement.
    QCOMPARE(lire(ModProcessus::FichierEcritureDifferee()), journal);
  }

  // The free values: sorted, each split on ",", an empty item for an empty value and at the
  // end; the fixed lists; the users; heights.
  void listes_data() { Support::moteurs_data(); }
  void listes() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    for (const char *v : {"B,C", "A", ""})
      QVERIFY(Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("X")},
                                        {QStringLiteral("Free2"), QString::fromLatin1(v)}}) > 0);
    // The stored values sort as "", "A", "B,C". Splitting gives "", A, B, C, and the closing empty
    // item makes five entries.
    QCOMPARE(SaisieCV::ValeursListe(QStringLiteral("Free2")), QStringList({"", "A", "B", "C", ""}));
    QCOMPARE(SaisieCV::ValeursListe(QStringLiteral("Mobilite")).size(), 4);
    QCOMPARE(SaisieCV::ValeursListe(QStringLiteral("Statutjuridique")).first(),
             QStringLiteral("Salarié"));
    // A field without a pick list gives an empty list, not an error.
    QVERIFY(SaisieCV::ValeursListe(QStringLiteral("Sexe")).isEmpty());
    principale().ListeUtilisateurs = {QStringLiteral("Jeanne"), QStringLiteral("Paul")};
    // The users come from principale(), so the list has to be set before the call.
    QCOMPARE(SaisieCV::ValeursListe(QStringLiteral("utilisateur")), principale().ListeUtilisateurs);
    // 200 for the empty list plus 200 per line gives 1200 for five lines. Six lines would make
    // 1400 at that rate, but the height expected is 1290.
    QCOMPARE(SaisieCV::HauteurListe(0), 200);
    QCOMPARE(SaisieCV::HauteurListe(5), 1200);
    QCOMPARE(SaisieCV::HauteurListe(6), 1290);
  }

  // A sector with an apostrophe is found (bound), its synonyms as words; the chosen sector.
  void secteurs_data() { Support::moteurs_data(); }
  void secteurs() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    QVERIFY(Sql::inserer(QStringLiteral("Referentiel"),
                         {{QStringLiteral("Famille"), QStringLiteral("Secteur")},
                          {QStringLiteral("Terme"), QStringLiteral("ARTS D'INTÉRIEUR")},
                          {QStringLiteral("Activite"), QStringLiteral("INFORMATIONS COMMUNES")},
                          {QStringLiteral("synonymes"), QStringLiteral("décoration,ébéniste")}}) >=
            0);
    // Accents are removed, letters put in capitals and the comma turned into a blank. value_or
    // makes a sector that isn't found fail the comparison instead of reading an empty optional.
    QCOMPARE(SaisieCV::MotsSecteur(QStringLiteral("ARTS D'INTÉRIEUR")).value_or(QString()),
             QStringLiteral("DECORATION EBENISTE"));
    // An unknown sector gives no value at all, which the caller can tell from an empty text.
    QVERIFY(!SaisieCV::MotsSecteur(QStringLiteral("DROIT")).has_value());
    QCOMPARE(SaisieCV::Secteurs().size(), 24);
    // The row starts with a second sector at 30 %, so that its clearing by ChoisirSecteur can be
    // seen.
    const qint64 num = Support::AjouterCandidat({{QStringLiteral("Nom"), QStringLiteral("X")},
                                                 {QStringLiteral("Secteur2"), QStringLiteral("Y")},
                                                 {QStringLiteral("Pourcent2"), 30}});
    // Choosing a sector makes it the first one at 50 % and clears the second. It succeeds although
    // MotsSecteur finds nothing for "DROIT".
    QVERIFY(SaisieCV::ChoisirSecteur(QString::number(num), QStringLiteral("DROIT")));
    const QVariantMap l = Sql::ligne(
        QStringLiteral("SELECT Secteur1, Secteur2, Pourcent1, Pourcent2 FROM CV WHERE Num = ?"),
        {num});
    QCOMPARE(l.value(QStringLiteral("Secteur1")).toString(), QStringLiteral("DROIT"));
    QCOMPARE(l.value(QStringLiteral("Secteur2")).toString(), QString());
    QCOMPARE(l.value(QStringLiteral("Pourcent1")).toInt(), 50);
    // toInt() gives 0 for NULL as well, so either way of clearing the column passes.
    QCOMPARE(l.value(QStringLiteral("Pourcent2")).toInt(), 0);
    // A level above the scale is brought down to its top before it is written: 9 is stored as 5.
    QVERIFY(SaisieCV::EnregistrerNiveau(QString::number(num), 9));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT NiveauBac FROM CV WHERE Num = ?"), {num}).toInt(),
             5);
  }

  void pageSuivi() {
    SuiviCV::EntreePage e;
    e.prenom = QStringLiteral("léa");
    e.nom = QStringLiteral("<Durand>");
    e.evenements = QStringLiteral("<EVTS>");
    e.cheminInitial = QStringLiteral("/opt/prog");
    e.utilisateur = QStringLiteral("Jeanne");
    e.date = QStringLiteral("03/03/2026");
    QString p = SuiviCV::Page(e);
    // Capitals come before escaping: the other order would turn "&lt;" into "&LT;". The accent is
    // kept, léa becoming LÉA.
    QVERIFY(p.contains(QStringLiteral("SUIVI DU CANDIDAT LÉA &lt;DURAND&gt;<hr>\r\n")));
    // The events go into the page unescaped, so the caller has to supply finished HTML. By default
    // they stand above the entry form.
    QVERIFY(p.indexOf(QLatin1String("<EVTS>")) < p.indexOf(QLatin1String("<FORM")));
    QVERIFY(p.contains(QLatin1String("file:///opt/prog/images/fondsaisie.jpg")));
    QVERIFY(p.contains(QLatin1String("name=\"texte\" size=54")));
    QVERIFY(p.endsWith(
        QLatin1String("<hr><font size=1>le 03/03/2026 par Jeanne</font></font></html>\r\n")));
    // With anteChrono the same block moves below the form.
    e.anteChrono = true;
    p = SuiviCV::Page(e);
    QVERIFY(p.indexOf(QLatin1String("<EVTS>")) > p.indexOf(QLatin1String("</FORM>")));
  }

  void saisieRapide_data() {
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<QString>("texte");
    // A two-character entry counts as nothing typed and gives an empty text.
    QTest::newRow("deux caractères") << "ok"
                                     << "";
    // "&" must not end the value, nor "+" in the next row become a blank, as they would if the
    // value were decoded as form data.
    QTest::newRow("esperluette") << "RDV Dupont & fils"
                                 << "RDV Dupont & fils";
    QTest::newRow("plus") << "2+2 entretiens"
                          << "2+2 entretiens";
    QTest::newRow("accents") << "Réunion à Évry"
                             << "Réunion à Évry";
    // The euro sign is replaced by "Eur", while the accents stay.
    QTest::newRow("euro") << "Prétentions 40 k€"
                          << "Prétentions 40 kEur";
    QTest::newRow("entité") << "appel &eacute;t&eacute;"
                            << "appel été";
  }
  void saisieRapide() {
    QFETCH(QString, valeur);
    QFETCH(QString, texte);
    // The key "texte" is the name of the input field that SuiviCV::Page writes into the form.
    QCOMPARE(SuiviCV::TexteSaisieRapide({{QStringLiteral("texte"), valeur}}), texte);
  }

  void marqueurs_data() {
    QTest::addColumn<QString>("marqueur");
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("numero");
    using T = SuiviCV::Lien::Type;
    // The file name contains "CE12", yet the marker is an attachment: the start of the marker
    // decides, not a match further on. The number stays 0 for this type.
    QTest::newRow("pj") << "pj12;cv+CE12.pdf" << int(T::PiecesJointes) << qint64(0);
    QTest::newRow("ajout") << "pjAdd" << int(T::PiecesJointes) << qint64(0);
    QTest::newRow("similaire") << "CE42" << int(T::Candidat) << qint64(42);
    QTest::newRow("import") << "CV" << int(T::ImporterCV) << qint64(0);
    // The number stops at the first character that isn't a digit, and the title after it is
    // ignored.
    QTest::newRow("offre") << "AO-17 - Comptable" << int(T::Offre) << qint64(17);
    QTest::newRow("menu") << "contextmenu" << int(T::Menu) << qint64(0);
    QTest::newRow("évènement") << "305" << int(T::Evenement) << qint64(305);
    // A bare number is an event, except 0, which leads nowhere.
    QTest::newRow("évènement 0") << "0" << int(T::Aucun) << qint64(0);
    QTest::newRow("mot") << "haut" << int(T::Aucun) << qint64(0);
  }
  void marqueurs() {
    QFETCH(QString, marqueur);
    QFETCH(int, type);
    QFETCH(qint64, numero);
    const SuiviCV::Lien l = SuiviCV::AnalyserMarqueur(marqueur);
    QCOMPARE(int(l.type), type);
    QCOMPARE(l.numero, numero);
  }

  void petitsOutils() {
    QCOMPARE(SuiviCV::MyGetColor(255, 255, 255), 16777215);
    int r = 0, v = 0, b = 0;
    SuiviCV::MyGetRVB(16777215, r, v, b);
    QCOMPARE(QList<int>({r, v, b}), QList<int>({255, 255, 255}));
    // White can't show whether red and blue are swapped, since its three parts are equal. 1, 2, 3
    // can, as each has to come back in its own place.
    SuiviCV::MyGetRVB(SuiviCV::MyGetColor(1, 2, 3), r, v, b);
    QCOMPARE(QList<int>({r, v, b}), QList<int>({1, 2, 3}));
    // The length is given because the bytes contain a zero: 6 for "texte=", 3 for the word, 1 for
    // the zero, 5 for "reste". The text stops at the zero, and each byte is one character, 0xE9
    // being é.
    QCOMPARE(SuiviCV::ByteArrayToString(QByteArray("texte=\xe9t\xe9\0reste", 15)),
             QStringLiteral("texte=été"));
  }

  void adresses() {
    // Names lose their accents and go to capitals, and the hyphen and apostrophe become blanks,
    // encoded as %20. The plus sign only joins first name and surname.
    QCOMPARE(
        ActionsCV::AdresseReseauPersonnes(QStringLiteral("Éloïse-Anne"), QStringLiteral("d'Arc"))
            .toString(QUrl::FullyEncoded),
        QStringLiteral("https://www.linkedin.com/vsearch/f?type=all&keywords=ELOISE%20ANNE+D%"
                       "20ARC&orig=GLHD&rsid=&pageKey=member-home&search=Search"));
    QVERIFY(ActionsCV::AdresseReseauMembres(QStringLiteral("Léa"), QStringLiteral("Durand"))
                .toString(QUrl::FullyEncoded)
                .contains(QLatin1String("&fullName=LEA+DURAND&joinDateId")));
    // Only the host of this setting is used: the result has its own scheme and path, so "http" and
    // "/x" disappear. An empty second argument leaves no extra separator in the address.
    Parametres::FixerValeur(QStringLiteral("HoteCarte"), QStringLiteral("http://cartes.local/x"));
    QCOMPARE(
        ActionsCV::AdresseCarte(QStringLiteral("12 rue de l'Église"), QString(),
                                QStringLiteral("Saint-Malo"))
            .toString(QUrl::FullyEncoded),
        QStringLiteral("https://cartes.local/maps/preview/place/12+rue+de+l+eglise,+saint+malo"));
  }

  // The length of the text alone picks the action here, and 50 is a case of its own between the
  // shorter and the longer texts.
  void cvOriginal_data() {
    QTest::addColumn<int>("longueur");
    QTest::addColumn<int>("action");
    QTest::newRow("49") << 49 << int(ActionsCV::CVOriginal::Fichier);
    QTest::newRow("50") << 50 << int(ActionsCV::CVOriginal::Documents);
    QTest::newRow("51") << 51 << int(ActionsCV::CVOriginal::Rien);
  }
  void cvOriginal() {
    QFETCH(int, longueur);
    QFETCH(int, action);
    QCOMPARE(int(ActionsCV::ActionCVOriginal(QString(longueur, u'a'))), action);
    // Eight characters would mean Fichier by length, so this word has to be recognised first,
    // whatever its case.
    QCOMPARE(ActionsCV::ActionCVOriginal(QStringLiteral("InterNet")),
             ActionsCV::CVOriginal::Internet);
  }

  // The folder page: names escaped, links that open only a file of the folder, delete after
  // confirmation, nothing outside the folder.
  void pageDossier() {
    principale().Chemin = m_env->dossierDonnees();
    // With the rights list empty, the page still offers the add link and the confirmed deletion
    // below goes through.
    principale().Droits.clear();
    const QString dossier = PiecesJointes::DossierSociete(7);
    QVERIFY(QDir().mkpath(dossier));
    QVERIFY(Systeme::EcrireTexte(dossier + QStringLiteral("/<b>cv.pdf"), QStringLiteral("x")));
    QVERIFY(Systeme::EcrireTexte(dossier + QStringLiteral("/lettre.doc"), QStringLiteral("y")));
    QVERIFY(Systeme::EcrireTexte(m_env->dossierDonnees() + QStringLiteral("/secret.txt"),
                                 QStringLiteral("z")));
    const QString page = lire(DocumentsCV::EcrirePage(7).valeur);
    QVERIFY(page.contains(QLatin1String("&lt;b&gt;cv.pdf")));
    QVERIFY(!page.contains(QLatin1String("<b>cv")));
    QVERIFY(page.contains(QLatin1String("#pjAdd")));
    QStringList ouverts;
    DocumentsCV::Contexte c;
    c.numSoc = 7;
    c.confirmer = Systeme::QuestionParMessage();
    // Records the path instead of starting a program. It holds `ouverts` by reference, so the list
    // must outlive the context.
    c.ouvrir = [&ouverts](const QString &chemin) {
      ouverts << chemin;
      return true;
    };
    // The name after the semicolon is looked up in the folder of company 7, which gives the full
    // path expected below.
    DocumentsCV::TraiterLien(QStringLiteral("pj2;lettre.doc"), c);
    QCOMPARE(ouverts, QStringList(dossier + QStringLiteral("/lettre.doc")));
    // Has to exist before a link can ask a question: it supplies the answers and counts the
    // messages.
    Systeme::RepondeurEnregistreur r;
    const DocumentsCV::Resultat dehors =
        DocumentsCV::TraiterLien(QStringLiteral("pj1;..%2Fsecret.txt"), c);
    // "%2F" stands for a slash, so the name would climb out of the folder. The list still holds
    // only the earlier letter, and the refusal comes back in `avis`.
    QCOMPARE(ouverts.size(), 1);
    QVERIFY(dehors.avis.message.startsWith(QLatin1String("Fichier introuvable:")));
    QCOMPARE(r.nombre(), 0);  // the card shows it
    // Answer 2 declines: the file stays and the page isn't rewritten. Answer 1 further down
    // confirms the same link.
    r.repondre({2});
    QVERIFY(!DocumentsCV::TraiterLien(QStringLiteral("pjDel2;lettre.doc"), c).pageReecrite);
    QVERIFY(QFile::exists(dossier + QStringLiteral("/lettre.doc")));
    r.repondre({1});
    QVERIFY(DocumentsCV::TraiterLien(QStringLiteral("pjDel2;lettre.doc"), c).pageReecrite);
    QVERIFY(!QFile::exists(dossier + QStringLiteral("/lettre.doc")));
    QVERIFY(QFile::exists(m_env->dossierDonnees() + QStringLiteral("/secret.txt")));
  }

  void ageEtQuestion() {
    const QDateTime fichier(QDate(2026, 3, 3), QTime(10, 0));
    // The same instant counts as not newer, so the comparison includes equality.
    QVERIFY(DocumentsCV::FichierPlusVieux(QStringLiteral("03/03/2026 10:00:00"), fichier));
    QVERIFY(DocumentsCV::FichierPlusVieux(QStringLiteral("04/03/2026"), fichier));
    QVERIFY(!DocumentsCV::FichierPlusVieux(QStringLiteral("02/03/2026"), fichier));
    // With no recorded date the answer is true, as for a file that is not newer.
    QVERIFY(DocumentsCV::FichierPlusVieux(QString(), fichier));
    // Only the file names are shown, without their folders, each followed by a line break.
    QCOMPARE(
        DocumentsCV::QuestionDepot({QStringLiteral("/a/b/un.pdf"), QStringLiteral("/c/deux.doc")},
                                   QStringLiteral("Léa"), QStringLiteral("DURAND")),
        QStringLiteral(" Souhaitez vous ajouter ces fichiers: \r\nun.pdf\r\ndeux.doc\r\n au "
                       "dossier du candidat Léa DURAND?"));
  }

  // The attachment copy: a cleaned name inside PjMail, an earlier copy replaced.
  void copiePourEnvoi() {
    const QString page = Plateforme::DossierTemp() + QStringLiteral("/Orvelle.html");
    QVERIFY(Systeme::EcrireTexte(page, QStringLiteral("<html>CV</html>")));
    // The surname carries a path on purpose: used as it is, "../" would put the copy outside the
    // folder.
    const QString copie =
        ActionsCV::CopierPagePourEnvoi(page, QStringLiteral("../DURAND"), QStringLiteral("Léa"));
    QVERIFY(copie.startsWith(ActionsCV::DossierPjMail() + u'/'));
    // Skips the folder and its slash, so a separator left in the file name itself would be found.
    QVERIFY(!copie.mid(ActionsCV::DossierPjMail().size() + 1).contains(u'/'));
    QCOMPARE(lire(copie), QStringLiteral("<html>CV</html>"));
    // The second call must return the same path with the new content. QFile::copy doesn't
    // overwrite an existing file, so a plain copy would leave the old page in place.
    QVERIFY(Systeme::EcrireTexte(page, QStringLiteral("<html>Suivi</html>")));
    QCOMPARE(
        ActionsCV::CopierPagePourEnvoi(page, QStringLiteral("../DURAND"), QStringLiteral("Léa")),
        copie);
    QCOMPARE(lire(copie), QStringLiteral("<html>Suivi</html>"));
    // A missing source gives an empty path, which the caller can test before attaching anything.
    QVERIFY(ActionsCV::CopierPagePourEnvoi(page + QStringLiteral(".absent"), QStringLiteral("X"),
                                           QStringLiteral("Y"))
                .isEmpty());
  }
};

// Supplies main() for this test program. The .moc include after it is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TstSaisieCV)
#include "tst_saisiecv.moc"
