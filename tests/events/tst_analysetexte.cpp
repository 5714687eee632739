// Analysis of French action texts: type, title, day, hour and duration, against the clock
// and settings each case sets.
#include <QtTest>

#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "events/analysetexte.h"
#include "events/evenement.h"
#include "support/environnement.h"

using namespace ModEvenements;

namespace {
// Friday 14 March 2025, the reference day of the date cases.
const QDate Vendredi(2025, 3, 14);

// The default time has seconds other than zero, so an expected hour shows whether they were kept:
// "12:17:25" for a delay, "10:17" for the plain current time.
void fixerJour(const QDate &jour, const QTime &heure = QTime(10, 17, 25)) {
  Horloge::fixer(QDateTime(jour, heure));
}

// "1" means Saturdays and Sundays are not worked, in which case a day falling on one moves to the
// Monday.
void semaineChomee(bool oui) {
  principale().Perso.insert(QStringLiteral("WE"), oui ? QStringLiteral("1") : QStringLiteral("0"));
}
}  // namespace

// The analyses read more than their text: the fixed clock, the settings held by principale() and
// the two screen-state functions. Cases set those first and then call the analysis; most come as a
// table method and a test method of the same name. Expected days and hours are compared as exact
// strings, leading zeros included, because the analyses answer in text.
class TstAnalyseTexte : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> env;

 private slots:
  void init() {
    env = std::make_unique<Support::Environnement>();
    // An empty state leaves both functions unbound, so the candidate screen is looked up by name
    // and no action card supplies a day.
    DefinirEtatEcrans({});
  }
  void cleanup() {
    // Some tests bind functions that refer to their own local variables, gone by now. Qt Test runs
    // this after a failed check too, so the next test does not inherit them.
    DefinirEtatEcrans({});
    env.reset();
  }

  // --- conventions of a row --------------------------------------------------------------
  void conventions() {
    QCOMPARE(Evenement::TypesAct().size(), 11);
    QCOMPARE(Evenement::TypesAct().first(), QStringLiteral("Contact téléphonique"));
    QCOMPARE(Evenement::TypesAct().last(), QStringLiteral("Divers"));
    QCOMPARE(Evenement::EnteteSaisie(QDate(2026, 3, 5)),
             QStringLiteral("Le 05/03/2026 vous avez écrit :\r\n"));
    QCOMPARE(Evenement::MarqueRealise(QDate(2026, 3, 16), QStringLiteral("Paul")),
             QStringLiteral("Tâche exécutée le 16/03/2026 par Paul"));
    // The done mark is found on a later line of the text, and its accents are required: the
    // unaccented form on the next check does not count.
    QVERIFY(Evenement::EstRealise(QStringLiteral("appel\r\nTâche exécutée le 01/02/2026 par x")));
    QVERIFY(!Evenement::EstRealise(QStringLiteral("Tache executee")));
    // The whole of 1 January 2030 stands for "no date", whatever the hour; the last minute of the
    // day before is an ordinary date.
    QVERIFY(Evenement::EstTacheNonDatee(QDateTime(QDate(2030, 1, 1), QTime(14, 30))));
    QVERIFY(!Evenement::EstTacheNonDatee(QDateTime(QDate(2029, 12, 31), QTime(23, 59))));
    const QDateTime creation(QDate(2026, 3, 16), QTime(10, 0));
    // An event dated at the instant of its creation is history; one minute later it is a planned
    // action.
    QVERIFY(Evenement::EstHistorique(creation, creation));
    QVERIFY(Evenement::EstActionProgrammee(creation.addSecs(60), creation));
    QCOMPARE(Evenement::LibelleNature(Evenement::Nature::Planning),
             QStringLiteral("Affectation - Planning"));

    QString texte, marque;
    // The brackets around "usine" must not be taken for the mark. The text on both sides of the
    // mark is kept, with the line break in front of it.
    QVERIFY(Evenement::SeparerMarqueOutlook(QStringLiteral("Visite (usine)\r\n(OTL00AB12) fin"),
                                            &texte, &marque));
    QCOMPARE(texte, QStringLiteral("Visite (usine)\r\n fin"));
    QCOMPARE(marque, QStringLiteral("(OTL00AB12)"));
    // A done line appended after the mark stays with the text.
    QVERIFY(Evenement::SeparerMarqueOutlook(
        QStringLiteral("Visite\r\n(OTL7)\r\nTâche exécutée le 16/03/2026 par Paul"), &texte,
        &marque));
    // When the mark has a line to itself, one of the two line breaks goes with it, so no blank
    // line is left between the text and the done line.
    QCOMPARE(texte, QStringLiteral("Visite\r\nTâche exécutée le 16/03/2026 par Paul"));
    QCOMPARE(marque, QStringLiteral("(OTL7)"));
    // Without a mark the answer is false but both outputs are still written: the text comes back
    // whole and the mark left from the previous call is emptied.
    QVERIFY(!Evenement::SeparerMarqueOutlook(QStringLiteral("Visite"), &texte, &marque));
    QCOMPARE(texte, QStringLiteral("Visite"));
    QVERIFY(marque.isEmpty());

    QVERIFY(Evenement::ContientRecurrenceMajuscules(QStringLiteral("réunion tous les lundis")));
    // The two recurrence checks do not accept the same phrases: "chaque lundi" is refused here,
    // while the other one accepts "CHAQUE LUNDI".
    QVERIFY(!Evenement::ContientRecurrenceMajuscules(QStringLiteral("chaque lundi")));
    QVERIFY(Evenement::ContientRecurrenceCle(QStringLiteral("CHAQUE LUNDI")));
  }

  // --- type of action ----------------------------------------------------------------------
  void type_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("cv");
    QTest::addColumn<QString>("attendu");
    auto ligne = [](const char *nom, const QString &t, bool cv, const QString &a) {
      QTest::newRow(nom) << t << cv << a;
    };
    // A type name in brackets wins over the words, but with its exact case: "(mailing)" is ignored
    // and "rdv" decides.
    ligne("marque", "(Mailing) rdv client", false, "Mailing");
    ligne("marque en minuscules", "(mailing) rdv client", false, "Rendez-vous / Entretien");
    // With two marks the order of the type list decides, not that of the text: "Divers" is written
    // first but is the last type of the list.
    ligne("deux marques: ordre de la liste", "(Divers) puis (Contact E-mail)", false,
          "Contact E-mail");
    ligne("défaut", "visite usine", false, "Rendez-vous / Entretien");
    ligne("rien", "note sur le client", false, "Divers");
    // What follows "pour" is the purpose, not the action: "devis" would otherwise pull the meeting
    // towards an order or quote.
    ligne("pour coupe", "Réunion pour le devis", false, "Réunion");
    ligne("pour trop tôt", "Rdv pour devis", false, "Rendez-vous / Entretien");
    ligne("appel d'offre", "Appel d'offre mairie", false, "Appel d'offre");
    ligne("création tel", "Création fiche tel", false, "Divers");
    ligne("tel", "tel au client", false, "Contact téléphonique");
    ligne("mailing", "Mailing clients", false, "Contact E-mail");
    ligne("avis sans cv", "Avis favorable", false, "Divers");
    // Opinions are typed when the candidate screen is shown, and fall to "Divers" otherwise.
    // "défavorable" contains "favorable", so a plain search for the shorter word would turn a
    // negative opinion into a positive one.
    ligne("avis avec cv", "Avis favorable", true, "Avis positif");
    ligne("défavorable avec cv", "Avis défavorable", true, "Avis négatif");
    // "Information" contains "formation" and must not be typed as training.
    ligne("information", "Information client", false, "Divers");
    ligne("formation", "Formation Excel", false, "Formation");
    // The word "rdv" comes after 200 characters of filler, past the part that is read for the
    // type.
    ligne("au-delà de 200", QString(200, QLatin1Char('x')) + " rdv", false, "Divers");
    ligne("rappeler", "rappeler M. Durand mardi prochain à 14h30 pendant 1h", false,
          "Contact téléphonique");
    ligne("sms", "Envoi SMS au client", false, "Contact SMS");
    ligne("facture", "Facture 123 à relancer", false, "Facturation / Règlement");
    ligne("colloque", "Colloque annuel", false, "Evènement");
    // The small word after "Réception" decides: with "de" it is goods or an order received, with
    // "au" it is an event.
    ligne("réception de", "Réception de la commande", false, "Bon de commande / Devis");
    ligne("réception", "Réception au siège", false, "Evènement");
    ligne("sujet", "Sujet : candidature", false, "E-mail d'accompagnement");
    ligne("congés", "Congés d'été", false, "Congés");
    // The prohibition must win over the verb, otherwise "appeler" would make this a phone contact.
    ligne("consigne", "ne pas appeler le matin", false, "Consigne");
    ligne("campagne", "Envoi (CPG12)", false, "Campagne de communication");
    ligne("courrier", "Courrier recommandé envoyé", false, "Courrier postal");
    ligne("affectation", "Référence interne : AO12", false, "Affectation candidat");
    // A draft the composer kept is not a mail exchanged.
    ligne("brouillon", "Brouillon d'E-mail à Claire<c@azur.fr>\r\nRelance\r\n", false, "Divers");
    ligne("envoi", "Envoi E-mail à Claire<c@azur.fr>\r\nRelance\r\n", false, "Contact E-mail");
    ligne("offre déposée", "Appel d'offre référence : AO-12 - Soudeur", false, "Appel d'offre");
    // The asides (the subject, a remark in brackets) type the action only when its main
    // words name no type.
    ligne("sujet après l'action", "répondre au mail du comptable sur le règlement", false,
          "Contact E-mail");
    ligne("sujet seul typé", "point concernant la facture", false, "Facturation / Règlement");
    ligne("à propos", "réunion à propos du devis", false, "Réunion");
    ligne("remarque entre crochets", "appel client [devis]", false, "Contact téléphonique");
    // A remark in brackets gives the type here because "Dupont" gives none; in the next case
    // "réunion" does, so "visio" has no say.
    ligne("remarque seule typée", "Dupont (tél)", false, "Contact téléphonique");
    ligne("mode entre parenthèses", "réunion vendredi (visio)", false, "Réunion");
  }
  void type() {
    QFETCH(QString, texte);
    QFETCH(bool, cv);
    QFETCH(QString, attendu);
    // The first function tells whether the candidate screen is shown; the second, left empty,
    // would give the day of the action card.
    DefinirEtatEcrans({[cv] { return cv; }, {}});
    QCOMPARE(DeterminerTypeAction(texte), attendu);
    QCOMPARE(DeterminerTypesAction({texte}), QStringList{attendu});
  }

  // Many texts typed together (an agenda month): each as alone, in order, the candidate
  // screen and the custom type of the settings read as for one text, across the threads
  // that share a long list.
  void typesEnNombre_data() {
    QTest::addColumn<bool>("cv");
    QTest::addColumn<bool>("perso");
    QTest::newRow("sans cv") << false << false;
    QTest::newRow("avec cv") << true << false;
    QTest::newRow("type personnalisé") << true << true;
  }
  void typesEnNombre() {
    QFETCH(bool, cv);
    QFETCH(bool, perso);
    DefinirEtatEcrans({[cv] { return cv; }, {}});
    // Without a custom type the name is empty while its terms stay set, so the first two rows also
    // check that terms alone give nothing.
    principale().Public.insert(QStringLiteral("NomActionPerso"),
                               perso ? QStringLiteral("Salon pro") : QString());
    principale().Public.insert(QStringLiteral("TermesActions"), QStringLiteral("expo, foire"));
    // Checks further down read positions 1, 3 and 8 of this list, so a new text belongs at the
    // end.
    const QStringList modeles = {
        u"(Mailing) rdv client"_qs,  u"Avis favorable"_qs,
        u"Avis défavorable"_qs,      u"Exposition Lyon"_qs,
        u"Foire de Paris"_qs,        u"rappeler M. Durand mardi à 14h30"_qs,
        u"Réunion pour le devis"_qs, u"Facture 123 à relancer"_qs,
        u"(Livraison) foire"_qs,     u"note sur le client"_qs,
        u"Sujet : candidature"_qs,   u"Référence interne : AO12"_qs};
    for (const qsizetype n : {qsizetype(1), qsizetype(255), qsizetype(5000)}) {
      QStringList textes;
      // The models repeat every twelve texts and the number makes each text distinct: text 4999 is
      // model 7, "Facture 123 à relancer n°4999".
      for (qsizetype i = 0; i < n; ++i)
        textes << modeles.at(i % modeles.size()) + u" n°"_qs + QString::number(i);
      const QStringList types = DeterminerTypesAction(textes);
      QCOMPARE(types.size(), n);
      // The single-text function is the reference here, so a result put at the wrong place in the
      // list shows up as soon as the neighbouring types differ.
      for (qsizetype i = 0; i < n; ++i) QCOMPARE(types.at(i), DeterminerTypeAction(textes.at(i)));
    }
    // The rows above give what each rule says: the list is no list of one answer.
    const QStringList types = DeterminerTypesAction(modeles);
    // Comparing the two functions would not notice both giving the same wrong answer, hence these
    // fixed values for the custom type, the candidate screen and the bracketed mark.
    QCOMPARE(types.at(3), perso ? u"Salon pro"_qs : u"Evènement"_qs);
    QCOMPARE(types.at(1), cv ? u"Avis positif"_qs : u"Divers"_qs);
    QCOMPARE(types.at(8), u"Livraison"_qs);
    principale().Public.remove(QStringLiteral("NomActionPerso"));
    principale().Public.remove(QStringLiteral("TermesActions"));
  }

  // Unbound, the candidate screen is found by name among the loaded screens.
  void typeSelonEcranCandidats() {
    QCOMPARE(DeterminerTypeAction(QStringLiteral("Avis favorable")), QStringLiteral("Divers"));
    Ecrans::Enregistrer(QStringLiteral("FormCV"), [] { return new QWidget; });
    Ecrans::Obtenir(QStringLiteral("FormCV"))->show();
    // Results are kept in variables and compared after the screen is unloaded: a failing QCOMPARE
    // leaves the method at once and would otherwise leave the screen registered as loaded.
    const QString montre = DeterminerTypeAction(QStringLiteral("Avis favorable"));
    Ecrans::Obtenir(QStringLiteral("FormCV"))->hide();
    const QString cache = DeterminerTypeAction(QStringLiteral("Avis favorable"));
    Ecrans::Decharger(QStringLiteral("FormCV"));
    QCOMPARE(montre, QStringLiteral("Avis positif"));
    QCOMPARE(cache, QStringLiteral("Divers"));
  }

  void typePersonnalise() {
    principale().Public.insert(QStringLiteral("NomActionPerso"), QStringLiteral("Salon pro"));
    principale().Public.insert(QStringLiteral("TermesActions"), QStringLiteral("expo, foire"));
    // A term matches inside a longer word and whatever the case: "expo" finds "Exposition",
    // "foire" finds "Foire".
    QCOMPARE(DeterminerTypeAction(QStringLiteral("Exposition Lyon")), QStringLiteral("Salon pro"));
    QCOMPARE(DeterminerTypeAction(QStringLiteral("Foire de Paris")), QStringLiteral("Salon pro"));
    QCOMPARE(DeterminerTypeAction(QStringLiteral("Réunion")), QStringLiteral("Réunion"));
    // A marked type still comes first.
    QCOMPARE(DeterminerTypeAction(QStringLiteral("(Livraison) foire")),
             QStringLiteral("Livraison"));
    // An empty term (two commas, a trailing comma) matches nothing.
    principale().Public.insert(QStringLiteral("TermesActions"), QStringLiteral("expo,,foire,"));
    // An empty term is contained in any text, so if it were kept "Réunion" would come out as
    // "Salon pro".
    QCOMPARE(DeterminerTypeAction(QStringLiteral("Réunion")), QStringLiteral("Réunion"));
    QCOMPARE(DeterminerTypeAction(QStringLiteral("Foire de Paris")), QStringLiteral("Salon pro"));
    // Without a name, the terms give nothing.
    principale().Public.insert(QStringLiteral("NomActionPerso"), QString());
    QCOMPARE(DeterminerTypeAction(QStringLiteral("Exposition Lyon")), QStringLiteral("Evènement"));
  }

  // --- title ---------------------------------------------------------------------------------
  void titre_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    // Three cuts in one text: the entry header goes, the title stops before the bracket, and the
    // Outlook mark is left out.
    QTest::newRow("saisie et Outlook")
        << "Le 12/03/2024 vous avez écrit :\r\nRappeler le client (urgent)\r\n(OTL0001)"
        << "Rappeler le client";
    // The rescheduling line is dropped when another line follows, and the semicolon becomes a
    // comma. Without a following line, as in a later case, that text is all there is and stays as
    // the title.
    QTest::newRow("replanifié") << "Planification modifiée par Paul\r\nVisite usine; bâtiment B"
                                << "Visite usine, bâtiment B";
    QTest::newRow("crochet") << "Appel client [voir note]"
                             << "Appel client";
    QTest::newRow("vide") << ""
                          << "";
    QTest::newRow("origine Outlook") << "Réunion budget [Origine:Outlook]"
                                     << "Réunion budget";
    // An opening "Le" is taken as a lead-in ending at the first comma; with no comma, as in the
    // next case, the sentence is kept whole.
    QTest::newRow("Le virgule") << "Le client, rappeler demain"
                                << "rappeler demain";
    QTest::newRow("Le sans virgule") << "Le client rappelle"
                                     << "Le client rappelle";
    QTest::newRow("replanifié sans ligne") << "Planification modifiée par Paul"
                                           << "Planification modifiée par Paul";
    QTest::newRow("lignes") << "  ligne 1\r\nligne 2  "
                            << "ligne 1 ligne 2";
  }
  void titre() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(ExtraireTitre(texte), attendu);
  }

  // --- day -------------------------------------------------------------------------------------
  void date_data() {
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<bool>("we");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    auto l = [](const char *nom, const QDate &j, bool we, const char *t, const char *a) {
      QTest::newRow(nom) << j << we << QString::fromUtf8(t) << QString::fromUtf8(a);
    };
    const QDate v = Vendredi;
    l("demain", v, false, "rappeler demain", "15/03/2025");
    // Saturday 15 moves to Monday 17. In the next case yesterday is Sunday 16, which moves forward
    // to Monday 17, the current day itself.
    l("demain chômé", v, true, "rappeler demain", "17/03/2025");
    l("hier chômé un lundi", QDate(2025, 3, 17), true, "hier", "17/03/2025");
    l("lundi", v, false, "Rappeler lundi", "17/03/2025");
    // A weekday name means the next one to come: said on a Friday, "vendredi" is seven days away,
    // not today.
    l("vendredi un vendredi", v, false, "vendredi", "21/03/2025");
    l("samedi jamais déplacé", v, true, "samedi", "15/03/2025");
    // Both orders of the two names give Monday 17, so the order in the text does not decide
    // between weekdays.
    l("lundi ou mardi", v, false, "lundi ou mardi", "17/03/2025");
    l("mardi ou lundi", v, false, "mardi ou lundi", "17/03/2025");
    l("phrase avant jour", v, false, "appeler demain ou lundi", "15/03/2025");
    // "avant-hier" contains "hier", which would give the 13th if it were recognised first.
    l("avant-hier", v, false, "avant-hier", "12/03/2025");
    // Last and next month count thirty days: 14 March less 30 is 12 February, plus 30 is 13 April.
    // "dans 2 mois" below follows the calendar instead.
    l("mois dernier", v, false, "le mois dernier", "12/02/2025");
    l("semaine prochaine", v, false, "la semaine prochaine", "21/03/2025");
    l("mois prochain", v, false, "le mois prochain", "13/04/2025");
    // Some answers carry a month without its leading zero, others are padded. The strings are
    // compared exactly, so the difference is part of what is expected.
    l("aujourd'hui", v, false, "aujourd'hui", "14/3/2025");
    l("aujourd'hui samedi chômé", QDate(2025, 3, 15), true, "aujourd'hui", "17/03/2025");
    l("dans 3 jours", v, false, "dans 3 jours", "17/03/2025");
    l("dans 15j", v, false, "dans 15j", "29/03/2025");
    l("dans une semaine", v, false, "dans une semaine", "21/03/2025");
    // Mended: months are the calendar's, not thirty days.
    l("dans 2 mois", v, false, "dans 2 mois", "14/05/2025");
    // The 31st does not exist in February, so the day is brought back to the last of the month.
    l("dans un mois fin janvier", QDate(2025, 1, 31), false, "dans un mois", "28/02/2025");
    l("dans deux ans", v, false, "dans deux ans", "14/03/2027");
    l("dans 0 jours", v, false, "dans 0 jours", "14/03/2025");
    // A delay too large to give a usable date falls back to today rather than to an invalid day.
    l("dans trop d'années", v, false, "dans 99999 ans", "14/03/2025");
    l("le 15 avril", v, false, "rdv le 15 avril", "15/4/2025");
    // A day of the current month stays in this year even when passed, here by four days. An
    // earlier month, as in the next case, goes to next year.
    l("mois courant passé", v, false, "le 10 mars prochain", "10/3/2025");
    l("mois passé", v, false, "le 20 février prochain", "20/2/2026");
    l("le 20", v, false, "rdv le 20 à 14h", "20/03/2025");
    l("le 31", v, false, "le 31 à 9h", "31/03/2025");
    l("le jour même", v, false, "le 14 à 9h", "14/03/2025");
    // Mended: a day or a month at the very end of the text is read.
    l("jour en fin de texte", v, false, "rdv le 15", "15/03/2025");
    // A month without a day takes a fixed one: the 10th for "en", the 25th for "fin", the 5th for
    // "début".
    l("mois en fin de texte", v, false, "en mai", "10/5/2025");
    l("en mai prochain", v, false, "en mai prochain", "10/5/2025");
    l("fin février", v, false, "fin février prochain", "25/2/2026");
    l("début avril", v, false, "début avril prochain", "5/4/2025");
    l("début mars 2026", v, false, "début mars 2026", "05/3/2026");
    // The middle of the month is the 15th, a Sunday in June 2025, so the answer is Monday 16.
    l("mi juin dimanche chômé", v, true, "mi juin 2025", "16/06/2025");
    l("trois nombres", v, false, "15/04/2025 réunion", "15/04/2025");
    l("trois nombres année future", v, false, "rdv 15/03/2027", "15/03/2027");
    l("année courte", v, false, "rdv 15 04 25 au siège", "15/04/2025");
    // Five pairs of digits are a phone number; read as a date, the first two would give 6
    // December.
    l("téléphone", v, false, "réunion le 06 12 34 56 78 au bureau", "14/03/2025");
    // Mended: the first day of a range takes the month of the last one.
    l("du au", v, false, "réunion du 15 au 20 mai prochain", "15/5/2025");
    l("verbe jour mois", v, false, "appeler 02 04", "02/04/2025");
    // A task verb with neither day nor hour gives 1 January 2030, the day of undated tasks. An
    // hour is enough to bring the action back to today, as the next case shows.
    l("tâche", v, false, "Appeler le fournisseur", "01/01/2030");
    l("tâche avec heure", v, false, "appeler le fournisseur à 15h", "14/03/2025");
    l("pas appeler", v, false, "pas appeler", "14/03/2025");
    // A deadline is not the day of the action, so the task stays undated and 20 March is not used.
    l("tâche jusqu'au", v, false, "rappeler jusqu'au 20 mars", "01/01/2030");
    l("faire", v, false, "faire le point", "01/01/2030");
    // The date in the entry header is the day of writing and must not be taken; the day is looked
    // for after it.
    l("saisie rapide", v, false,
      "Le 10/03/2025 vous avez écrit :\r\nrappeler le client le 20 avril pour le devis",
      "20/4/2025");
    l("saisie rapide courte", v, false, "Le 10/03/2025 vous avez écrit :\r\ndemain", "15/03/2025");
    l("réponse", v, false, "Paul a écrit : rdv le 18 juin svp", "18/6/2025");
    l("exemple complet", v, false, "rappeler M. Durand mardi prochain à 14h30 pendant 1h",
      "18/03/2025");
    // Mended: a passed day means that day of next month, whatever the month.
    l("le 5 passé", v, false, "rdv le 5 à 9h", "05/04/2025");
    l("le 10 en janvier", QDate(2025, 1, 20), false, "le 10 à 9h", "10/02/2025");
    l("le 10 en février", QDate(2025, 2, 20), false, "le 10 à 9h", "10/03/2025");
    l("le 10 en décembre", QDate(2025, 12, 20), false, "le 10 à 9h", "10/01/2026");
    // The 30th has passed and February has none, so the search goes on to March.
    l("le 30 fin janvier", QDate(2025, 1, 31), false, "le 30 à 9h", "30/03/2025");
    // Mended: a year after the day and month is read.
    l("année écrite", v, false, "le 15/03/2027 rdv", "15/3/2027");
    l("année en lettres", v, false, "le 2 mai 2031 rdv", "2/5/2031");
    l("année passée", v, false, "le 2 mai 2024 rdv", "2/5/2024");
    // A number of four digits is not enough to make a year: 1500 is an amount here and the current
    // year is used.
    l("pas une année", v, false, "le 15 mars 1500 euros", "15/3/2025");
    // Mended: an impossible day names no day.
    l("31 février", v, false, "le 31 février prochain", "14/03/2025");
    l("30 02 2026", v, false, "rdv le 30 02 2026 à 9h", "14/03/2025");
    l("31 avril", v, false, "rdv le 31 avril prochain", "14/03/2025");
    // April has no 31st and the text is not carried over to May: the answer is today.
    l("le 31 en avril", QDate(2025, 4, 20), false, "le 31 à 9h", "20/04/2025");
    l("le 29 en février", QDate(2025, 2, 20), false, "le 29 à 9h", "20/02/2025");
    l("le 45", v, false, "rdv le 45 à 9h", "14/03/2025");
    // The 10 belongs to the hour "10h30"; taken as a month it would give 15 October.
    l("heure après le jour", v, false, "rdv le 15 10h30 au bureau", "15/03/2025");
    l("29 février bissextile", QDate(2028, 1, 10), false, "le 29 février 2028 rdv", "29/2/2028");
  }
  void date() {
    QFETCH(QDate, jour);
    QFETCH(bool, we);
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    fixerJour(jour);
    semaineChomee(we);
    const QString r = AnalyserDate(texte);
    QCOMPARE(r, attendu);
    // Whatever the layout of the answer, LireDate has to read it back, since callers get a string
    // and not a date.
    QVERIFY2(LireDate(r).isValid(), qPrintable(r));
  }

  // A Saturday or Sunday the text names moves to the Monday when the user's weekends are not
  // worked, read as the settings window stores the box (a previous version's "Vrai" too), and
  // the analysis tells which day it moved; weekday names and unticked weekends move nothing.
  void jourChome_data() {
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<QString>("reglage");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QDate>("attendu");
    QTest::addColumn<QDate>("chome");
    const QDate decembre(2026, 12, 15);
    // On 15 December the 3rd has passed, so it means 3 January 2027. That is a Sunday, so the
    // action goes to Monday 4 and the Sunday is reported as the day it left.
    QTest::newRow("le 3, un dimanche")
        << decembre << "1"
        << "RDV avec M. Durand le 3 à 10h" << QDate(2027, 1, 4) << QDate(2027, 1, 3);
    QTest::newRow("le 3, réglage Vrai") << decembre << "Vrai"
                                        << "RDV le 3" << QDate(2027, 1, 4) << QDate(2027, 1, 3);
    QTest::newRow("le 2 janvier, un samedi")
        << decembre << "1"
        << "relancer le 2 janvier" << QDate(2027, 1, 4) << QDate(2027, 1, 2);
    QTest::newRow("demain, un samedi")
        << Vendredi << "1"
        << "rappeler demain" << QDate(2025, 3, 17) << QDate(2025, 3, 15);
    QTest::newRow("week-ends travaillés") << decembre << "0"
                                          << "RDV le 3" << QDate(2027, 1, 3) << QDate();
    QTest::newRow("un jeudi") << decembre << "1"
                              << "RDV le 17" << QDate(2026, 12, 17) << QDate();
    QTest::newRow("samedi nommé") << decembre << "1"
                                  << "RDV samedi" << QDate(2026, 12, 19) << QDate();
  }
  void jourChome() {
    QFETCH(QDate, jour);
    QFETCH(QString, reglage);
    QFETCH(QString, texte);
    fixerJour(jour);
    principale().Perso.insert(QStringLiteral("WE"), reglage);
    // Starts from a real date so that the cases expecting a null day prove the analysis clears it
    // when nothing moved.
    QDate chome(2000, 1, 1);
    QTEST(LireDate(AnalyserDate(texte, nullptr, &chome)), "attendu");
    QTEST(chome, "chome");
    // The moved day is an optional output: leaving it out must not change the answer.
    QTEST(LireDate(AnalyserDate(texte)), "attendu");
  }
  void texteJourChome() {
    QCOMPARE(TexteJourChome(QDate(2027, 1, 3), QDate(2027, 1, 4)),
             QStringLiteral("Le dimanche 3 janvier 2027 est chômé (samedi et dimanche chômés dans "
                            "vos préférences) : l'action est placée le lundi 4 janvier 2027."));
  }

  // A range's first day and its length in days; a first day that names no month takes the
  // last day's (the month before when its number is higher), and the year that puts it on
  // or before the last day.
  void plage_data() {
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("debut");
    QTest::addColumn<int>("jours");
    const QDate lundi(2026, 3, 16);
    auto l = [](const char *nom, const QDate &j, const char *t, const char *d, int n) {
      QTest::newRow(nom) << j << QString::fromUtf8(t) << QString::fromUtf8(d) << n;
    };
    // Both ends count: 12, 13 and 14 May make three days.
    l("12 au 14 mai", lundi, "congés du 12 au 14 mai", "12/5/2026", 3);
    l("2 au 5 juin", lundi, "salon du 2 au 5 juin", "2/6/2026", 4);
    l("fin de mois nommée", lundi, "salon du 30 avril au 2 mai", "30/4/2026", 3);
    // 30 is higher than 2, so the first day belongs to the month before May: 30 April, 1 May and 2
    // May.
    l("fin de mois sous-entendue", lundi, "salon du 30 au 2 mai", "30/4/2026", 3);
    // The last day falls in January 2027, and the first takes 2026 so as to come before it: four
    // days in December and three in January.
    l("fin d'année", lundi, "congés du 28 décembre au 3 janvier", "28/12/2026", 7);
    // Read on 1 May, the first day is already past but stays in 2026, because the range is still
    // running; next year would put it after its end.
    l("lu le 1er mai", QDate(2026, 5, 1), "salon du 30 avril au 2 mai", "30/4/2026", 3);
    l("mois en chiffres", lundi, "salon du 12/05 au 14/05", "12/5/2026", 3);
    l("même mois nommé deux fois", lundi, "congés du 12 mars au 15 mars", "12/3/2026", 4);
    l("année écrite à la fin", lundi, "salon du 12 au 14 mai 2027", "12/5/2027", 3);
    // Without a month after the last day, the first day is read alone ("le 12": next month).
    l("sans mois", lundi, "salon du 12 au 14", "12/04/2026", 3);
  }
  void plage() {
    QFETCH(QDate, jour);
    QFETCH(QString, texte);
    QFETCH(QString, debut);
    QFETCH(int, jours);
    fixerJour(jour);
    QCOMPARE(AnalyserDate(texte), debut);
    // The length is in minutes, 1440 to a day, so three days are 4320. The date and the duration
    // are analysed separately and must agree on the range.
    QCOMPARE(AnalyserDuree(texte), jours * 1440);
  }

  void dateFicheAction() {
    fixerJour(Vendredi);
    QString jourFiche = QStringLiteral("20/03/2025");
    // Captured by reference, so changing the variable below changes the card's day without binding
    // again.
    DefinirEtatEcrans({{}, [&jourFiche] { return jourFiche; }});
    QCOMPARE(AnalyserDate(QStringLiteral("réunion client")), QStringLiteral("20/03/2025"));
    // Relative phrases count from today, not from the card's day.
    QCOMPARE(AnalyserDate(QStringLiteral("réunion demain")), QStringLiteral("15/03/2025"));
    jourFiche = QStringLiteral("01/01/2030");
    // A card on the day of undated tasks gives no day to inherit, nor does an empty one below:
    // both fall back to today.
    QCOMPARE(AnalyserDate(QStringLiteral("réunion client")), QStringLiteral("14/03/2025"));
    jourFiche = QStringLiteral("");
    QCOMPARE(AnalyserDate(QStringLiteral("réunion client")), QStringLiteral("14/03/2025"));
  }

  void dateSansLocaleFrancaise() {
    // Day and month names are French whatever the machine's locale.
    const QLocale avant;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    fixerJour(Vendredi);
    const QString lundi = AnalyserDate(QStringLiteral("rdv lundi"));
    const QString avril = AnalyserDate(QStringLiteral("rdv le 15 avril"));
    // The locale is global to the process, so it is put back before the comparisons, which leave
    // the method when they fail.
    QLocale::setDefault(avant);
    QCOMPARE(lundi, QStringLiteral("17/03/2025"));
    QCOMPARE(avril, QStringLiteral("15/4/2025"));
  }

  void lireDate_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QDate>("attendu");
    QTest::newRow("courte") << "14/03/2025" << QDate(2025, 3, 14);
    QTest::newRow("simple") << "5/4/2025" << QDate(2025, 4, 5);
    QTest::newRow("avec heure") << "01/01/2030 14:30" << QDate(2030, 1, 1);
    // A year of two digits is in the 2000s: 25 is 2025.
    QTest::newRow("deux chiffres") << "15/03/25" << QDate(2025, 3, 15);
    QTest::newRow("année d'abord") << "2025/03/15" << QDate(2025, 3, 15);
    QTest::newRow("impossible") << "31/02/2025" << QDate();
    QTest::newRow("heure collée") << "15/10H30/2025" << QDate();
    QTest::newRow("vide") << "" << QDate();
  }
  void lireDate() {
    QFETCH(QString, texte);
    QFETCH(QDate, attendu);
    QCOMPARE(LireDate(texte), attendu);
  }

  // --- hour --------------------------------------------------------------------------------
  void heure_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    auto l = [](const char *t, const char *a) {
      const QString texte = QString::fromUtf8(t);
      // The text itself names the row, with line breaks replaced so that the name stays on one
      // line.
      QTest::newRow(QString(texte)
                        .replace(QStringLiteral("\r\n"), QStringLiteral(" / "))
                        .toUtf8()
                        .constData())
          << texte << QString::fromUtf8(a);
    };
    // The clock reads 10:17:25.
    l("rdv demain matin", "9:30");
    l("rdv demain soir", "17:00");
    l("rdv l'après-midi", "14:00");
    l("rdv à midi", "12:00");
    l("RTT vendredi", "9:00");
    l("rdv à 10h", "10:00");
    // Small hours are taken as afternoon ones: 3 gives 15:00 and 5 gives 17:00, while 6 stays in
    // the morning.
    l("rdv à 3h", "15:00");
    l("rdv à 5h", "17:00");
    l("rdv à 6h", "6:00");
    l("réunion à 14h30", "14:30");
    l("14h05", "14:05");
    l("de 10h à 12h", "10:00");
    l("rdv à 9 heures", "9:00");
    l("rappeler à la mairie ce matin", "10:17");
    l("rdv matin de bonne heure", "10:17");
    // A length of time is no hour of the day, so the answer is the current time without its
    // seconds, which is what a text naming no hour gets.
    l("pendant 2h", "10:17");
    // Mended: after "durée" a number of hours is a length of time.
    l("durée 2h", "10:17");
    // A delay is added to the full clock, seconds included: 10:17:25 plus two hours.
    l("rappeler dans 2h", "12:17:25");
    l("ds 10 minutes", "10:27:25");
    // The two delays are not added up: the minutes win and give 10:27:25.
    l("dans 2h puis dans 10 mn", "10:27:25");
    l("déjeuner client", "12:30");
    // "petit déjeuner" contains "déjeuner", which would give 12:30, so the longer phrase has to
    // win. An hour written in the text beats the meal, as "déjeuner à 13h" shows.
    l("petit déjeuner", "08:30");
    l("dîner", "19:30");
    l("déjeuner à 13h", "13:00");
    l("urgent : rappeler", "10:46");
    l("à faire aujourd'hui", "10:46");
    l("rappeler", "10:17");
    // Mended: a number before a word that begins with "h" is no hour.
    l("3 hôtels", "10:17");
    // Mended: a number of hours past 23 is no hour of the day.
    l("lundi 84h", "10:17");
    // 35 is no hour of the day, but it does not end the search: the 9 that follows is found.
    l("35h par semaine puis à 9h", "9:00");
    // An entry header with nothing after it gives an empty answer, not the current time.
    l("Le 12/03/2024 vous avez écrit :", "");
    l("Le 12/03/2024 vous avez écrit :\r\nrappeler le client vers 16h pour le devis", "16:00");
    l("Le 12/03/2024 vous avez écrit :\r\nà 11h", "11:00");
  }
  void heure() {
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    fixerJour(Vendredi);
    QCOMPARE(AnalyserHeure(texte), attendu);
  }

  void heureApresMinuit() {
    fixerJour(Vendredi, QTime(23, 40, 0));
    // A delay past midnight reaches its hour on the next day, which the date gives.
    QCOMPARE(AnalyserHeure(QStringLiteral("rappeler dans 2h")), QStringLiteral("01:40:00"));
    // 23:40 plus two hours is 01:40 on Saturday; the hour alone would place the action in the
    // past, so the date analysis has to move to the next day.
    QCOMPARE(LireDate(AnalyserDate(QStringLiteral("rappeler dans 2h"))), Vendredi.addDays(1));
    QCOMPARE(LireDate(AnalyserDate(QStringLiteral("rappeler dans 48h"))), Vendredi.addDays(2));
    // An urgent action is placed a little later than now but kept within the day, hence 23:59 at
    // most.
    QCOMPARE(AnalyserHeure(QStringLiteral("urgent")), QStringLiteral("23:59"));
    QCOMPARE(AnalyserHeure(QStringLiteral("rappeler dans 10 mn")), QStringLiteral("23:50:00"));
  }

  void heureLisible() {
    QCOMPARE(LireHeure(QStringLiteral("9:30")), QTime(9, 30));
    QCOMPARE(LireHeure(QStringLiteral("12:17:25")), QTime(12, 17, 25));
    QVERIFY(!LireHeure(QStringLiteral("25:00")).isValid());
    QVERIFY(!LireHeure(QString()).isValid());
  }

  // A text naming no hour is told by the current time: the date analysis relies on it.
  void tacheSelonHeureCourante() {
    // The clock is set to the very hour written in the text: telling "no hour" by comparing with
    // the current time alone would make this an undated task.
    fixerJour(Vendredi, QTime(15, 0));
    // An hour written is an hour, also when it is the current one: no undated task.
    QCOMPARE(AnalyserDate(QStringLiteral("appeler le fournisseur à 15h")),
             QStringLiteral("14/03/2025"));
    QCOMPARE(AnalyserDate(QStringLiteral("appeler le fournisseur")), QStringLiteral("01/01/2030"));
    fixerJour(Vendredi, QTime(9, 0));
    QCOMPARE(AnalyserDate(QStringLiteral("appeler le fournisseur à 15h")),
             QStringLiteral("14/03/2025"));
  }

  // --- duration --------------------------------------------------------------------------------
  void duree_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("attendu");
    auto l = [](const char *t, int a) {
      const QString texte = QString::fromUtf8(t);
      QTest::newRow(QString(texte)
                        .replace(QStringLiteral("\r\n"), QStringLiteral(" / "))
                        .toUtf8()
                        .constData())
          << texte << a;
    };
    // Without a length in the text, the kind of action gives a default in minutes.
    l("visite usine", 30);
    l("appel client", 15);
    l("rappeler le client", 15);
    l("déjeuner client", 60);
    l("petit déjeuner", 60);
    l("dîner", 90);
    l("réunion", 90);
    l("démo produit", 45);
    l("rdv client", 60);
    l("formation Excel", 180);
    l("information client", 180);
    // A full day of absence counts 620 minutes and a half day 240; "toute la journée" and "toute
    // la matinée" below use the same figures.
    l("RTT", 620);
    l("RTT le matin", 240);
    l("RTT l'après-midi", 240);
    l("congés maternité", 620);
    l("jour férié", 620);
    // The length is the difference between the two hours: 16 less 14 is 120 minutes, and 9:30 to
    // 11:00 is 90.
    l("réunion de 14h à 16h", 120);
    l("rdv de 9h30 à 11h", 90);
    // Mended: minutes other than 30 count too.
    l("de 14h15 à 15h", 45);
    // Neither a span of ten hours nor a reversed one is used as a difference: both give 60.
    l("de 8h à 18h", 60);
    l("de 16h à 14h", 60);
    // Words that are no hours make no range of 0 minutes: the default stays.
    l("trajet de Paris à Lyon", 30);
    l("pendant 2 heures", 120);
    // A long number of hours is not a plain product: 14 times 60 would be 840.
    l("pendant 14 heures", 2520);
    l("durée 1h30", 90);
    l("pendant 45 minutes", 45);
    l("pendant 30mn", 30);
    // The seconds are rounded to whole minutes, the expected values agreeing with halves going to
    // the even number: 1.5 gives 2 and 0.5 gives 0.
    l("pendant 90 secondes", 2);
    l("pendant 30 s", 0);
    l("pendant une demi-heure", 30);
    l("pendant 1/4 h", 15);
    l("pendant 3/4h", 45);
    l("pendant deux jours", 2880);
    // Mended: every number word up to fifty counts.
    l("pendant quatre jours", 5760);
    // Fixed lengths are used here: 14 days of 1440 minutes, then months of 30 days (3 make 129600)
    // and a year of 365.
    l("pendant 2 semaines", 20160);
    l("pendant 3 mois", 129600);
    l("pendant 1 an", 525600);
    l("pendant une demi-journée", 240);
    l("pendant 1h30", 90);
    l("toute la journée", 620);
    l("toute la matinée", 240);
    l("toute l'après-midi", 240);
    // The range beats the default for leave: 12 to 15 March is four days, 4 times 1440.
    l("congés du 12 mars au 15 mars", 5760);
    l("rdv pendant 2h pour le budget", 120);
    // The purpose after "pour" is left out, so the meeting's 90 applies and not the training's
    // 180.
    l("réunion pour la formation", 90);
    // The product does not fit an int and must stop at its largest value instead of wrapping round
    // to a negative one.
    l("pendant 99999999999 ans", 2147483647);
    l("Le 12/03/2025 vous avez écrit :\r\nrappeler le client pendant 45 minutes", 45);
  }
  void duree() {
    QFETCH(QString, texte);
    QFETCH(int, attendu);
    fixerJour(Vendredi);
    QCOMPARE(AnalyserDuree(texte), attendu);
  }

  // Odd or hostile texts: the day is always readable, the duration never negative.
  void textesQuelconques() {
    fixerJour(Vendredi);
    // With weekends not worked, a day these texts produce may also go through the move to Monday.
    semaineChomee(true);
    const QStringList textes = {
        QString(),
        QStringLiteral("   "),
        QStringLiteral("/////"),
        QStringLiteral("le"),
        QStringLiteral("le 99 99 9999 rdv"),
        QStringLiteral("dans 99999999999999999999 jours rdv"),
        QStringLiteral("pendant 99999999999999999999 ans"),
        QStringLiteral("de 99999999999999999999h à 1h"),
        QStringLiteral("pendant 1/2H 3/4H 1/4H"),
        QStringLiteral("du au du au jusqu jusqu"),
        QStringLiteral("vous avez écrit : vous avez écrit : vous avez écrit :"),
        QStringLiteral("Le 10/03/2025 vous avez écrit :\r\nLe 09/03/2025 vous avez écrit :\r\n"),
        QStringLiteral("début 0 fin 13 en 00 mi -5"),
        QStringLiteral("😀 rdv 🗓 le 15 mars 2030 💼"),
        QString(40000, QLatin1Char('a')) + QStringLiteral(" le 15 mars"),
        QStringLiteral("%_' ; -- DROP TABLE Evenements"),
    };
    for (const QString &t : textes) {
      const QString jour = AnalyserDate(t);
      // The message keeps the first 60 characters, since one of the texts is 40000 long.
      QVERIFY2(LireDate(jour).isValid(), qPrintable(t.left(60) + QStringLiteral(" -> ") + jour));
      QVERIFY2(AnalyserDuree(t) >= 0, qPrintable(t.left(60)));
      // The results of these three calls are not checked: what counts is that they return on such
      // texts.
      AnalyserHeure(t);
      DeterminerTypeAction(t);
      ExtraireTitre(t);
    }
  }

  void dureeLongueurLue() {
    const QString remplissage(140, QLatin1Char('x'));
    // The length comes after 140 characters of filler, past the part read here, so the default of
    // 30 minutes remains.
    QCOMPARE(AnalyserDuree(remplissage + QStringLiteral(" pendant 2 heures")), 30);
    // With "durée" at the start the same phrase is reached, even a little further along, and gives
    // its two hours.
    QCOMPARE(
        AnalyserDuree(QStringLiteral("durée ") + remplissage + QStringLiteral(" pendant 2 heures")),
        120);
  }
};

// Tests here create and show widgets, so the program needs a widget application and not just a
// console one.
QTEST_MAIN(TstAnalyseTexte)
#include "tst_analysetexte.moc"
