// The first status of a candidate from the wording of the mail that brought the CV.
#include <QtTest>

#include "imports/candidaturesemail.h"

// Qt Test runs the check once for each row of the table, so every wording passes or fails on its
// own against the exact status text expected.
class TstCandidaturesEmail : public QObject {
  Q_OBJECT
 private slots:
  // Mixed wordings pin which status wins: "Candidature spontanée pour un stage" expects the stage
  // status, and the "mon fils" row the indirect one although it mentions an "annonce".
  void classer_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("statut");
    const struct {
      const char *texte, *statut;
    } cas[] = {
        {"", "Brouillon"},
        {"Bonjour, voici mon CV", "Brouillon"},
        {"Réponse à votre annonce réf. 12", "Brouillon - réponse annonce"},
        {"Votre offre d'emploi", "Brouillon - réponse annonce"},
        {"mes REFERENCES", "Brouillon"},
        {"Candidature spontanée", "Brouillon - Cand. spontanées"},
        {"candidature spontannée", "Brouillon - Cand. spontanées"},
        {"Candidature spontanée pour un stage", "Brouillon - Demande de stage"},
        {"recherche STAGES d'été", "Brouillon - Demande de stage"},
        {"contrat en alternance, réf. 7", "Brouillon - Demande de stage"},
        {"Je vous transmets la candidature de mon fils pour votre annonce",
         "Brouillon - Cand. indirecte"},
        {"voici notre offre", "Brouillon - Cand. indirecte"},
        {"Notre offre", "Brouillon - réponse annonce"},
    };
    // The text also serves as the row's name, so a failure shows the wording; keep texts distinct.
    for (const auto &c : cas)
      QTest::newRow(c.texte) << QString::fromUtf8(c.texte) << QString::fromUtf8(c.statut);
  }
  void classer() {
    // The variable's name and type must match the column declared in classer_data.
    QFETCH(QString, texte);
    QFETCH(QString, statut);
    QCOMPARE(AssistImport::ClasserCandidatureEmail(texte), statut);
  }
};

QTEST_MAIN(TstCandidaturesEmail)
#include "tst_candidaturesemail.moc"
