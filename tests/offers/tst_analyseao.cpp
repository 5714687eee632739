// The pasted-offer analysis on both engines, as a table of texts and the field each fills;
// the normalised lines; fields already filled are kept; the tool terms; the diploma rule.
#include <QtTest>

#include "common/principale.h"
#include "data/sql.h"
#include "offers/analyseao.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

using ModAO::Fiche;

namespace {

// A blank offer record: each name in ChampsInstantane() is present with an empty string, so
// whatever a test finds in a field was put there by the test or by the analysis.
Fiche vide() {
  Fiche f;
  for (const QString &c : ModAO::ChampsInstantane()) f.insert(c, QString());
  return f;
}

// Fixed inputs for the analysis. The tool list has a blank before and after each term, the same
// shape ChargerListeOutils() returns. The day is pinned so that date defaults don't follow the
// clock: the blank-text row expects 16/03/2026.
AnalyseAO::Contexte contexte() {
  AnalyseAO::Contexte c;
  c.listeOutils = QStringLiteral(" SAP EXCEL ORACLE ");
  c.utilisateur = QStringLiteral("Jeanne Durand");
  c.aujourdhui = QDate(2026, 3, 16);
  return c;
}

}  // namespace

// Qt Test runs init() before each data row and cleanup() after it, so each row gets its own
// environment and base, and nothing a row inserts or fills is carried over by these members.
class TstAnalyseAO : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  // Declared after m_env so that it is also destroyed first if the object goes away with both
  // still set, the order cleanup() follows.
  std::unique_ptr<Support::BaseDeTest> m_base;

 private slots:
  // The row's data is already selected when init() runs, so the engine is chosen here and the test
  // bodies never fetch the "moteur" column themselves.
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    // Program-wide state, set again for each row to the same name as in contexte().
    principale().Utilisateur = QStringLiteral("Jeanne Durand");
  }
  // Reverse of init(): the base goes before the environment it was opened in.
  void cleanup() {
    m_base.reset();
    m_env.reset();
  }

  void champs_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("attendu");
    // Several rows fix a priority between rival clues. CDI with CDD gives CDD; BAC+5 with BAC+2
    // gives 2, yet adding BAC+3 gives 3, so the rule is neither lowest nor highest; an engineering
    // diploma gives 5 despite BAC+2. Five blanks are enough to trigger the defaults, while the
    // four letters "abcd" leave EtatAO empty. The expected DateLimite, 29/03/2026, is 45 days
    // after the 12/02/2026 in the text. Line breaks appear both as CRLF and as LF alone.
    const QList<std::tuple<const char *, QString, const char *, QString>> cas = {
        {"salaire ligne suivante",
         QStringLiteral("DEVELOPPEUR WEB (H/F) - PARIS\nSALAIRE :\n40 KEUR"), "Tarif",
         QStringLiteral("40 KEUR")},
        {"CDI et CDD", QStringLiteral("Poste en CDI ou CDD selon profil"), "TypeContrat",
         QStringLiteral("CDD")},
        {"stage", QStringLiteral("Un STAGE de fin d'études"), "TypeContrat", QStringLiteral("CDD")},
        {"intérim", QStringLiteral("Mission d'intérim longue"), "TypeContrat",
         QStringLiteral("INTERIM")},
        {"bac+2 et bac+5", QStringLiteral("Profil BAC + 5 ou BAC+2 accepté"), "NiveauEtude",
         QStringLiteral("2")},
        {"bac+3 partout", QStringLiteral("BAC+3, BAC+5 ou BAC +2"), "NiveauEtude",
         QStringLiteral("3")},
        {"ingénieur", QStringLiteral("Diplôme d'ingénieur, BAC+2"), "Diplome",
         QStringLiteral("Ingénieur")},
        {"ingénieur niveau", QStringLiteral("Diplôme d'ingénieur, BAC+2"), "NiveauEtude",
         QStringLiteral("5")},
        {"grande école", QStringLiteral("Issu d'une grande école"), "NiveauEtude",
         QStringLiteral("5")},
        {"temps plein", QStringLiteral("Travail à temps plein, 35h"), "Horaires",
         QStringLiteral("Temps plein")},
        {"mi-temps", QStringLiteral("Poste à mi-temps"), "Horaires", QStringLiteral("Mi-temps")},
        {"ref courte", QStringLiteral("Intitulé du poste\r\nREF 812\r\nA812B\r\nSuite"),
         "ReferenceAO", QStringLiteral("A812B")},
        {"ref longue", QStringLiteral("Poste\r\nREFERENCE DE L ANNONCE 812\r\nSuite"),
         "ReferenceAO", QStringLiteral("812")},
        {"emplois pour", QStringLiteral("Intro\r\nEmplois pour ACME dont 12 en CDI\r\nfin"),
         "RaisonSociale", QStringLiteral("ACME")},
        {"société", QStringLiteral("Intro\r\nSociété : Dupont Frères Industries\r\nfin"),
         "RaisonSociale", QStringLiteral("DUPONT FRERES INDUSTRIES")},
        {"adresse web", QStringLiteral("Voir www.acme-conseil.fr pour postuler"), "RaisonSociale",
         QStringLiteral("ACME")},
        {"webmail", QStringLiteral("Candidatures : jean.dupont@gmail.com"), "RaisonSociale",
         QStringLiteral("INDETERMINE")},
        {"domaine de l'e-mail", QStringLiteral("CV à rh@acme-conseil.fr merci"), "RaisonSociale",
         QStringLiteral("ACME CONSEIL")},
        {"contact de l'e-mail", QStringLiteral("CV à jean.dupont@acme.fr merci"), "NomContact",
         QStringLiteral("Jean Dupont")},
        {"e-mail", QStringLiteral("CV à jean.dupont@acme.fr merci"), "Email",
         QStringLiteral("jean.dupont@acme.fr")},
        {"lieu", QStringLiteral("Poste\r\nLieu :\r\nLyon\r\nSalaire : 30k"), "Lieu",
         QStringLiteral("LYON")},
        {"lieu long coupé",
         QStringLiteral("Poste\r\nRégion :\r\nPROVENCE ALPES COTE D AZUR\r\nfin"), "Lieu",
         QStringLiteral("PROVENCE")},
        {"date du texte", QStringLiteral("Annonce\r\n12/02/2026\r\nfin du texte"), "DateCreation",
         QStringLiteral("12/02/2026")},
        {"date limite", QStringLiteral("Annonce\r\n12/02/2026\r\nfin du texte"), "DateLimite",
         QStringLiteral("29/03/2026")},
        {"défauts: aujourd'hui", QStringLiteral("     "), "DateCreation",
         QStringLiteral("16/03/2026")},
        {"défauts: état", QStringLiteral("     "), "EtatAO", QStringLiteral("Ouvert")},
        {"défauts: type", QStringLiteral("     "), "TypeAO", QStringLiteral("En concurrence")},
        {"défauts: société", QStringLiteral("     "), "RaisonSociale",
         QStringLiteral("INDETERMINE")},
        {"défauts: utilisateur", QStringLiteral("     "), "Utilisateur",
         QStringLiteral("Jeanne Durand")},
        {"défauts: contact", QStringLiteral("     "), "NumContact", QStringLiteral("-1")},
        {"quatre caractères", QStringLiteral("abcd"), "EtatAO", QString()},
        {"langues", QStringLiteral("Anglais courant, allemand apprécié"), "Langues",
         QStringLiteral("Anglais,Allemand")},
        {"outils", QStringLiteral("Maîtrise de SAP et Excel, SAP souhaité"), "Competences",
         QStringLiteral("SAP EXCEL ")},
        {"lignes LF seules", QStringLiteral("Assistant\nSalaire\n28 KEUR\n"), "Tarif",
         QStringLiteral("28 KEUR")},
    };
    // Each case becomes two rows, such as "sqlite stage" and "mariadb stage". Qt Test copies the
    // row name, so the temporary byte array may die with the statement. Values must be streamed in
    // the order of the addColumn calls.
    for (const Support::Moteur m : {Support::Moteur::SQLite, Support::Moteur::MariaDB})
      for (const auto &[nom, texte, champ, attendu] : cas)
        QTest::newRow(
            QStringLiteral("%1 %2")
                .arg(m == Support::Moteur::SQLite ? "sqlite" : "mariadb", QString::fromUtf8(nom))
                .toUtf8()
                .constData())
            << m << texte << QString::fromLatin1(champ) << attendu;
  }
  // Runs the whole analysis on a blank record but checks one field per row, so a text that fills
  // several fields needs a row for each, as the e-mail and engineer texts have.
  void champs() {
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    QFETCH(QString, texte);
    QFETCH(QString, champ);
    QFETCH(QString, attendu);
    Fiche f = vide();
    f.insert(QStringLiteral("TexteOriginal"), texte);
    AnalyseAO::AnalyserTexteAO(f, contexte());
    QCOMPARE(f.value(champ), attendu);
    // The analysis works on the record in place and must leave its source text as it was, since a
    // later analysis reads it again.
    QCOMPARE(f.value(QStringLiteral("TexteOriginal")), texte);
  }

  void lignes_data() { Support::moteurs_data(); }
  void lignes() {
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    // Both line breaks and the dash after "(H/F)" come out as the word RC, while brackets and the
    // colon disappear. "SALAIRE" thus stands alone between two RC, with its value "40 KEUR" in the
    // next segment.
    QCOMPARE(AnalyseAO::NormaliserTexteAO(
                 QStringLiteral("DEVELOPPEUR WEB (H/F) - PARIS\r\nSALAIRE :\r\n40 KEUR")),
             QStringLiteral("DEVELOPPEUR WEB H/F RC PARIS RC SALAIRE RC 40 KEUR"));
    Fiche f = vide();
    f.insert(QStringLiteral("TexteOriginal"),
             QStringLiteral("DEVELOPPEUR WEB (H/F) - PARIS\r\nSALAIRE :\r\n40 KEUR"));
    AnalyseAO::AnalyserTexteAO(f, contexte());
    QVERIFY2(!f.value(QStringLiteral("Fonction")).contains(QLatin1String("H/F")),
             qPrintable(f.value(QStringLiteral("Fonction"))));
    // Needed beside the check above, which an empty Fonction would also pass.
    QVERIFY(!f.value(QStringLiteral("Fonction")).isEmpty());
  }

  // Filled fields are kept; a second analysis adds only what is missing.
  void champsRemplisGardes_data() { Support::moteurs_data(); }
  void champsRemplisGardes() {
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    // The three filled fields disagree with what the text or the defaults would give: BAC+5
    // against 3, for instance. Horaires stays blank, and its "Temps plein" shows that the analysis
    // did run.
    Fiche f = vide();
    f.insert(QStringLiteral("TexteOriginal"), QStringLiteral("Poste en CDI temps plein, BAC+5"));
    f.insert(QStringLiteral("TypeContrat"), QStringLiteral("Contrat de Chantier"));
    f.insert(QStringLiteral("NiveauEtude"), QStringLiteral("3"));
    f.insert(QStringLiteral("RaisonSociale"), QStringLiteral("Cliente"));
    AnalyseAO::AnalyserTexteAO(f, contexte());
    QCOMPARE(f.value(QStringLiteral("TypeContrat")), QStringLiteral("Contrat de Chantier"));
    QCOMPARE(f.value(QStringLiteral("NiveauEtude")), QStringLiteral("3"));
    QCOMPARE(f.value(QStringLiteral("RaisonSociale")), QStringLiteral("Cliente"));
    QCOMPARE(f.value(QStringLiteral("Horaires")), QStringLiteral("Temps plein"));
    // The text now holds both "temps plein" and "mi-temps", either of which could fill Horaires,
    // but the value entered by hand must survive.
    f.insert(QStringLiteral("Horaires"), QStringLiteral("Nuit"));
    f.insert(QStringLiteral("TexteOriginal"),
             f.value(QStringLiteral("TexteOriginal")) + QStringLiteral(" mi-temps"));
    AnalyseAO::AnalyserTexteAO(f, contexte());
    QCOMPARE(f.value(QStringLiteral("Horaires")), QStringLiteral("Nuit"));
  }

  void outilsEtDiplome_data() { Support::moteurs_data(); }
  void outilsEtDiplome() {
    QVERIFY2(m_base->ouverte(), m_base->erreur());
    // "Secteur" is the control: its term Banque must not reach the tool list, while the other two
    // families must. The first element is spelled std::pair because the bare braces after it give
    // the compiler no type to deduce.
    for (const auto &[famille, terme] :
         {std::pair{"Outils", "Excel"}, {"Compétences Langages", "Java"}, {"Secteur", "Banque"}})
      QVERIFY(Sql::inserer(QStringLiteral("Referentiel"),
                           {{QStringLiteral("Famille"), QString::fromUtf8(famille)},
                            {QStringLiteral("Terme"), QString::fromUtf8(terme)}}) >= 0);
    const QString l = AnalyseAO::ChargerListeOutils();
    if (m_base->estMariaDB()) {
      QCOMPARE(l, QString());  // the shared base keeps no tool list
    } else {
      // In the order the base returns them, each between blanks.
      QVERIFY2(l == QStringLiteral(" EXCEL JAVA ") || l == QStringLiteral(" JAVA EXCEL "),
               qPrintable(l));
    }
    // RegleDiplome() returns true when it fills the level, here 5 from "ingénieur". With the level
    // already at 3 it returns false and leaves the 3 alone, so the result tells the caller whether
    // the record changed.
    Fiche f{{QStringLiteral("Diplome"), QStringLiteral("Diplôme d'ingénieur")},
            {QStringLiteral("NiveauEtude"), QString()}};
    QVERIFY(AnalyseAO::RegleDiplome(f));
    QCOMPARE(f.value(QStringLiteral("NiveauEtude")), QStringLiteral("5"));
    f.insert(QStringLiteral("NiveauEtude"), QStringLiteral("3"));
    QVERIFY(!AnalyseAO::RegleDiplome(f));
    QCOMPARE(f.value(QStringLiteral("NiveauEtude")), QStringLiteral("3"));
  }
};

// Generates main(). The moc output has to be included below because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_MAIN(TstAnalyseAO)
#include "tst_analyseao.moc"
