// The event card's rules without a window: the live analysis as a table of cases, the
// duration texts, the fade, the date box and nature rules, the pickers; then, on both engines,
// the display of a stored event, the company lists and the save.
#include <QtTest>

#include "agenda/reglesaction.h"
#include "common/avis.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/principale.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "events/modevenements.h"
#include "events/temoinsevenements.h"
#include "support/data/autreposte.h"
#include "ui/boiteconflit.h"

using namespace ReglesAction;

namespace {

// The card's side of the save: the rule's message shown when it returns, as FormAction does.
Suite validerFenetre(FicheAction &f, const std::function<void()> &masquer = {}) {
  // Valider returns the outcome together with the message to show, and does not show that message
  // itself. The conflict question is handed in as a callback, which lets deuxPostes() answer it in
  // advance. `masquer` is passed through so that a test can see whether and when the card would be
  // hidden.
  const Systeme::AvisValeur<Suite> r =
      Valider(f, BoiteConflit::Question(&ReglesAction::LibelleColonne), masquer);
  Systeme::Afficher(r.avis);
  return r.valeur;
}

// Monday 16 March 2026 at 10:00. Expected dates and hours follow from it: "demain" is the 17th,
// "jeudi" the 19th, and 8h today is already past while 14h is still to come. Changing it breaks
// most of the tables below.
const QDateTime Maintenant(QDate(2026, 3, 16), QTime(10, 0));

// A screen the save refreshes, recording each call.
class EcranVue : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qint64 Num MEMBER Num)
  Q_PROPERTY(QString RaisonSociale MEMBER RaisonSociale)
  Q_PROPERTY(QString DateEnCours MEMBER DateEnCours)
  Q_PROPERTY(QString Dt MEMBER Dt)
  Q_PROPERTY(QString NumSoc MEMBER NumSoc)

 public:
  // The name becomes the prefix of each recorded call. The journal is borrowed, not owned: it is
  // the test's m_vues, which has to outlive the screen.
  EcranVue(const QString &nom, QStringList *journal) : m_journal(journal) { setObjectName(nom); }
  // Declared as MEMBER properties, these can be read by name through Qt's meta-object system,
  // without knowing this class. A test sets them to say which company or day the screen is
  // showing.
  qint64 Num = 0;
  QString RaisonSociale, DateEnCours, Dt, NumSoc;

  // Q_INVOKABLE lets these be called by name, as they would be on a real screen. Each one records
  // itself under its own name and does nothing else, so the journal lists what was refreshed and
  // in which order.
  Q_INVOKABLE void ChargerCalendrier() { noter(QStringLiteral("ChargerCalendrier")); }
  Q_INVOKABLE void ActualiserListe() { noter(QStringLiteral("ActualiserListe")); }
  // The day is recorded with the call, so a test can tell a refresh of the right day from a
  // refresh of the old one.
  Q_INVOKABLE void ActualiserJour(const QDate &j) {
    noter(QStringLiteral("ActualiserJour ") + j.toString(QStringLiteral("dd/MM/yyyy")));
  }
  Q_INVOKABLE void MajEvt(qint64 n) { noter(QStringLiteral("MajEvt ") + QString::number(n)); }
  Q_INVOKABLE void ActualiserActions() { noter(QStringLiteral("ActualiserActions")); }
  Q_INVOKABLE void InitSuivi() { noter(QStringLiteral("InitSuivi")); }
  Q_INVOKABLE void AfficherSuiviCV() { noter(QStringLiteral("AfficherSuiviCV")); }

 private:
  // Gives entries such as "FormNewCal.MajEvt 12", the form in which sauver() writes the calls it
  // expects.
  void noter(const QString &quoi) { m_journal->append(objectName() + QLatin1Char('.') + quoi); }
  QStringList *m_journal;
};

// The fields a table row checks, by name.
QVariant valeur(const FicheAction &f, const QString &nom) {
  // Built once and then shared by the rows. A name that is not in the table yields an empty
  // function, and calling that throws, so a new key used in analyse_data() must be added here
  // first. Note that the key "Nature" stands for NatureEvenement.
  static const QHash<QString, std::function<QVariant(const FicheAction &)>> champs = {
      {QStringLiteral("JourJ"), [](const FicheAction &f) { return f.JourJ; }},
      {QStringLiteral("Heure"), [](const FicheAction &f) { return f.Heure; }},
      {QStringLiteral("Duree"), [](const FicheAction &f) { return f.Duree; }},
      {QStringLiteral("TypedAction"), [](const FicheAction &f) { return f.TypedAction; }},
      {QStringLiteral("Periodicite"), [](const FicheAction &f) { return f.Periodicite; }},
      {QStringLiteral("DateFin"), [](const FicheAction &f) { return f.DateFin; }},
      {QStringLiteral("Utilisateur"), [](const FicheAction &f) { return f.Utilisateur; }},
      {QStringLiteral("Nature"), [](const FicheAction &f) { return f.NatureEvenement; }},
      {QStringLiteral("NomRecherche"), [](const FicheAction &f) { return f.NomRecherche; }},
      {QStringLiteral("Societe"), [](const FicheAction &f) { return f.Societe; }},
      {QStringLiteral("NumSoc"), [](const FicheAction &f) { return f.NumSoc; }},
      {QStringLiteral("JourJVisible"), [](const FicheAction &f) { return f.JourJVisible; }},
      {QStringLiteral("Image2Visible"), [](const FicheAction &f) { return f.Image2Visible; }},
  };
  return champs.value(nom)(f);
}

// Returns the number of the new row, which the tests use as the event's or the card's company. It
// writes to the current base, so banc() must have succeeded before.
qint64 societe(const QString &nom, const QString &contact = {}, const QString &email = {}) {
  return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom},
                                                   {QStringLiteral("NomContact"), contact},
                                                   {QStringLiteral("Email"), email}});
}

}  // namespace

// Drives the card's rules through a plain FicheAction and an Effects-like output, with no window.
// The first tests use carte(): they write text or pick values, then read the fields back. Those
// under "on the base" call banc() first, once per engine, store events, show them with
// AfficherItem, change the card and save it with validerFenetre. What a save triggers elsewhere is
// collected in m_vues, m_google and the bench's own outlook and messages lists.
class TstReglesAction : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  // Set by banc() only, and null in the tests that need no base.
  std::unique_ptr<Banc> m_banc;
  // The calls received by the EcranVue screens, in order. The screens hold a pointer to this list,
  // so it is emptied between tests and never replaced.
  QStringList m_vues;
  // The event numbers passed to the SupprEvtGoogle hook, which banc() links to this list.
  QList<qint64> m_google;

  // The base folder with its usual-companies file (none when `fichier` is null).
  void dossierBase(const QString &fichier) {
    // A folder already set is kept, so a second card in the same test works on the same base
    // folder. A new one is made only when there is none, and that needs m_env.
    const QString chemin = principale().Chemin.isEmpty()
                               ? m_env->nouveauDossier(QStringLiteral("base"))
                               : principale().Chemin;
    // The old list is removed before the new one is written, so a card opened without companies
    // does not inherit those of the previous call. Null and empty differ: a null string leaves no
    // file, an empty one writes a file without lines.
    principale().Chemin = chemin;
    QDir().mkpath(chemin + QStringLiteral("/PJ"));
    const QString f = chemin + QStringLiteral("/PJ/SocCourantes.txt");
    QFile::remove(f);
    if (!fichier.isNull()) QVERIFY(Systeme::EcrireFichier(f, fichier));
  }

  // A card just opened whose first change is behind it.
  FicheAction carte(const QString &fichier = {}) {
    // Ouverture() leaves the card waiting for its first change, from which nothing is deduced.
    // Clearing the flag here means that the first EcrireTexte() of a test is analysed. The effects
    // of the opening itself are dropped with the local variable.
    dossierBase(fichier);
    Effets e;
    FicheAction f = Ouverture(e);
    f.OuvertureEnCours = false;
    return f;
  }

  // A bench on the row's engine, with the refreshed screens recording into m_vues.
  bool banc() {
    // From here m_env is null, so dossierBase() would fail if the bench did not leave
    // principale().Chemin set. The clock is fixed and the users are listed after the bench is
    // built. The Google hook captures this object, which is why cleanup() unlinks it.
    m_env.reset();
    m_banc = std::make_unique<Banc>(Support::moteurCourant());
    Horloge::fixer(Maintenant);
    principale().ListeUtilisateurs = {QStringLiteral("Paul"), QStringLiteral("Marie")};
    GCalModule::SupprEvtGoogle.Lier([this](qint64 n) { m_google << n; });
    return m_banc->ouvert();
  }
  EcranVue *vue(const QString &nom, bool visible = true) {
    // The factory copies the name because it may run after this function has returned. The screen
    // obtained is the one Ecrans holds, so the caller may set its fields but must not delete it;
    // cleanup() unloads it.
    Ecrans::Enregistrer(nom, [nom, this] { return new EcranVue(nom, &m_vues); });
    auto *v = qobject_cast<EcranVue *>(Ecrans::Obtenir(nom));
    v->setVisible(visible);
    return v;
  }

 private slots:
  // Runs before each data row, not just once per test, so a row never sees the user, the settings
  // or the journals of the one before.
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    Horloge::fixer(Maintenant);
    principale().Utilisateur = QStringLiteral("Paul");
    m_vues.clear();
    m_google.clear();
  }
  // Runs even after a failure. The hook goes first because it holds a pointer to this object, then
  // the screens, and the bench and the environment last, once nothing is left that may still use
  // them.
  void cleanup() {
    GCalModule::SupprEvtGoogle.Delier();
    Ecrans::DechargerTout();
    m_banc.reset();
    m_env.reset();
  }

  // --- live analysis -------------------------------------------------------------------------

  // The first change after the opening deduces nothing; the next one does.
  void premierChangement() {
    // Calls Ouverture() directly instead of carte(), since the state that carte() skips is the one
    // under test.
    dossierBase({});
    Effets e;
    FicheAction f = Ouverture(e);
    QVERIFY(f.OuvertureEnCours);
    QCOMPARE(f.NumSoc, QStringLiteral("-1"));
    QCOMPARE(e.calendrier, std::optional<QDate>(Maintenant.date()));
    EcrireTexte(f, e, QStringLiteral("Réunion demain à 15h"));
    QVERIFY(!f.OuvertureEnCours);
    QVERIFY(f.JourJ.isEmpty());
    QVERIFY(f.TypedAction.isEmpty());
    QVERIFY(f.Frame1Visible);
    // A single added space makes it a different text, and that is enough for the whole sentence to
    // be analysed: "demain" gives the 17th and the frame shown by the opening disappears.
    EcrireTexte(f, e, QStringLiteral("Réunion demain à 15h "));
    QCOMPARE(f.JourJ, QStringLiteral("17/03/2026"));
    QVERIFY(!f.Frame1Visible);
    QVERIFY(f.ValiderVisible);
  }

  // Each row gives the text, the usual-companies list, the date and hour already on the card, and
  // the fields to check under the names known to valeur(). Fields are compared as exact strings,
  // so "16/3/2026" and "16/03/2026" are different results.
  void analyse_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("jourJ");
    QTest::addColumn<QString>("heure");
    QTest::addColumn<QVariantMap>("attendu");
    // A null string: as a list it means that no companies file is written, as a date or an hour
    // that the box is empty.
    const QString sans;
    const auto r = [](const char *nom, const QString &texte, const QString &fichier,
                      const QString &jour, const QString &heure, const QVariantMap &attendu) {
      QTest::newRow(nom) << texte << fichier << jour << heure << attendu;
    };
    // The heading wins over the sentence: "demain à 9h" would give 17/03/2026 and 09:00, but the
    // card keeps the 20th at 15:00.
    r("planification modifiée garde date et heure",
      QStringLiteral("Planification modifiée par Paul\r\nRéunion demain à 9h"), sans,
      QStringLiteral("20/03/2026"), QStringLiteral("15:00"),
      {{"JourJ", "20/03/2026"}, {"Heure", "15:00"}});
    // The company is looked up from the capitalised word after "chez", not from "Martin" before
    // it. "DUPONT" is enough to find the line "125;DUPONT SA", whose number and full name then go
    // to the card.
    r("DUPONT SA du fichier", QStringLiteral("Rappeler Martin chez DUPONT demain"),
      QStringLiteral("125;DUPONT SA\r\n98;GARAGE CENTRAL"), sans, sans,
      {{"NomRecherche", "DUPONT"},
       {"Societe", "DUPONT SA"},
       {"NumSoc", "125"},
       {"JourJ", "17/03/2026"},
       {"Image2Visible", true}});
    // The comma stays attached to the search word, so "DUPONT," matches no line and the number
    // remains -1. The rest of the sentence is still analysed.
    r("DUPONT suivi de sa virgule", QStringLiteral("Réunion avec DUPONT, tous les lundis"),
      QStringLiteral("125;DUPONT SA"), sans, sans,
      {{"NomRecherche", "DUPONT,"}, {"NumSoc", "-1"}, {"Periodicite", "Hebdomadaire"}});
    // Two bad lines come before the good one: the first has no separator, the second has "xx" for
    // a number. Both are skipped even though their names contain the word, and the search goes on
    // to 125.
    r("ligne du fichier sans point-virgule", QStringLiteral("Rappeler Martin chez DUPONT demain"),
      QStringLiteral("DUPONT\r\nxx;DUPONT FAUX\r\n125;DUPONT SA"), sans, sans,
      {{"Societe", "DUPONT SA"}, {"NumSoc", "125"}});
    // A duration counted in days makes it a Planning event and changes its owner to "Planning",
    // not just its duration.
    r("deux jours au planning", QStringLiteral("Salon Batimat pendant 2 jours"), sans, sans, sans,
      {{"Duree", "2 j"}, {"Utilisateur", "Planning"}, {"Nature", int(Planning)}});
    // The type in parentheses on its own line is recognised, and with it the "15 mn" of the
    // sentence is not taken as a duration.
    r("avis sans durée", QStringLiteral("Entretien pendant 15 mn\r\n(Avis positif)"), sans, sans,
      sans, {{"TypedAction", "Avis positif"}, {"Duree", ""}});
    // With neither date nor hour in the text, the event is dated today, and its nature is
    // Information rather than an action. Compare "Rappeler le client" below, which has no date
    // either but becomes a task.
    r("aujourd'hui sans heure", QStringLiteral("Note sur le dossier"), sans, sans, sans,
      {{"JourJ", "16/03/2026"},
       {"Heure", ""},
       {"Nature", int(Information)},
       {"Utilisateur", "Paul"},
       {"Image2Visible", false}});
    // At 10:00, 14h is still ahead, so today's event is an action.
    r("aujourd'hui plus tard", QStringLiteral("Point sur le dossier aujourd'hui à 14h"), sans, sans,
      sans, {{"JourJ", "16/3/2026"}, {"Nature", int(ActionIndividuelle)}});
    // A past day alone does not make it Information. This row and the next differ only in the hour
    // written.
    r("hier sans heure", QStringLiteral("Visite chez Durand hier"), sans, sans, sans,
      {{"JourJ", "15/03/2026"}, {"Nature", int(ActionIndividuelle)}});
    // With an hour, the moment is fully known to be past, and the nature becomes Information.
    r("hier plus tôt", QStringLiteral("Visite chez Durand hier à 8h"), sans, sans, sans,
      {{"JourJ", "15/03/2026"}, {"Nature", int(Information)}});
    // An undated task is stored under the conventional date 01/01/2030. The date box is hidden so
    // that the user does not take it for a real deadline.
    r("tâche sans date", QStringLiteral("Rappeler le client"), sans, sans, sans,
      {{"JourJ", "01/01/2030"}, {"Nature", int(Tache)}, {"JourJVisible", false}});
    r("réunion collective", QStringLiteral("Réunion demain à 15h"), sans, sans, sans,
      {{"TypedAction", "Réunion"}, {"Nature", int(Collectif)}});
    // An hour written that is the current minute is an hour; a range gives its first one.
    r("heure de la minute courante", QStringLiteral("Réunion demain de 10 à 12h"), sans, sans, sans,
      {{"JourJ", "17/03/2026"}, {"Heure", "10:00"}, {"Duree", "120 mn"}});
    // The same kind of sentence as "Note sur le dossier", but the box already holds the 24th. That
    // date is kept instead of today, and being in the future it makes the event an action.
    r("jour du calendrier gardé", QStringLiteral("Point sur le dossier"), sans,
      QStringLiteral("24/03/2026"), sans,
      {{"JourJ", "24/03/2026"}, {"Nature", int(ActionIndividuelle)}});
    // The year is missing from the text and is completed from the current date. The end comes out
    // without a leading zero in the month.
    r("fin de répétition", QStringLiteral("Point tous les mardis jusqu'au 30 juin"), sans, sans,
      sans, {{"DateFin", "30/6/2026"}, {"Periodicite", "Hebdomadaire"}});
    r("propriétaire gardé", QStringLiteral("Note sur le dossier"), sans, sans, sans,
      {{"Utilisateur", "Paul"}});
  }
  void analyse() {
    QFETCH(QString, texte);
    QFETCH(QString, fichier);
    QFETCH(QString, jourJ);
    QFETCH(QString, heure);
    QFETCH(QVariantMap, attendu);
    // The date and hour are put on the card before the text, as if they were there when the user
    // started typing. A failing row prints the field's name and its actual value.
    FicheAction f = carte(fichier);
    f.JourJ = jourJ;
    f.Heure = heure;
    Effets e;
    EcrireTexte(f, e, texte);
    for (auto it = attendu.cbegin(); it != attendu.cend(); ++it)
      QVERIFY2(valeur(f, it.key()) == it.value(),
               qPrintable(it.key() + QStringLiteral(" = ") + valeur(f, it.key()).toString()));
  }

  // Typed key by key: a word that starts like a day ("Mar…", "merci", "vente") or an hour
  // typed then deleted leaves neither behind; a day or an hour chosen in its box stays.
  void frappe_data() {
    // The two middle columns are values picked in their boxes before typing starts; the last two
    // are what the card must show once the whole text is in.
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("jourChoisi");
    QTest::addColumn<QString>("heureChoisie");
    QTest::addColumn<QString>("jourJ");
    QTest::addColumn<QString>("heure");
    const QString sans;
    QTest::newRow("devis Martin") << QStringLiteral("Envoyer le devis Martin") << sans << sans
                                  << QStringLiteral("01/01/2030") << sans;
    // The text passes through "mer" before "merci" is complete, and must still end on tomorrow,
    // the only day it really names.
    QTest::newRow("merci") << QStringLiteral("merci pour le devis, réunion demain") << sans << sans
                           << QStringLiteral("17/03/2026") << sans;
    // While "vente" is being typed the text looks for a moment like a Friday. The 24th chosen in
    // the box must come back once the word is complete.
    QTest::newRow("vente conclue, jour choisi")
        << QStringLiteral("vente conclue") << QStringLiteral("24/03/2026") << sans
        << QStringLiteral("24/03/2026") << sans;
    // "Mercier" comes before the real day, so the reader must not stop at the first word that
    // resembles one.
    QTest::newRow("jeudi écrit") << QStringLiteral("Rappeler Mercier jeudi à 10h") << sans << sans
                                 << QStringLiteral("19/03/2026") << QStringLiteral("10:00");
    QTest::newRow("heure choisie, jamais écrite")
        << QStringLiteral("Point sur le dossier demain") << sans << QStringLiteral("09:30")
        << QStringLiteral("17/03/2026") << QStringLiteral("09:30");
  }
  void frappe() {
    QFETCH(QString, texte);
    QFETCH(QString, jourChoisi);
    QFETCH(QString, heureChoisie);
    QFETCH(QString, jourJ);
    QFETCH(QString, heure);
    FicheAction f = carte();
    Effets e;
    // The choices go in before the typing, because the point is whether they survive it.
    if (!jourChoisi.isEmpty()) ChoisirJourJ(f, e, jourChoisi);
    if (!heureChoisie.isEmpty()) ChoisirHeure(f, heureChoisie);
    // Each prefix is a separate call, as each keystroke is in the window, so a deduction made from
    // a half-typed word has its chance to stick.
    for (qsizetype n = 1; n <= texte.size(); ++n) EcrireTexte(f, e, texte.left(n));
    QCOMPARE(f.JourJ, jourJ);
    QCOMPARE(f.Heure, heure);
    // For a text that already has an hour, adding a second one would test something else. The rows
    // that go on have either no hour or one picked in its box.
    if (!heure.isEmpty() && heureChoisie.isEmpty()) return;  // the text's own hour
    // An hour typed then deleted: the card's own comes back.
    EcrireTexte(f, e, texte + QStringLiteral(" à 11h"));
    QCOMPARE(f.Heure, QStringLiteral("11:00"));
    // Deleting the written hour brings back what the card had before it: 09:30 where it was
    // picked, nothing elsewhere.
    EcrireTexte(f, e, texte);
    QCOMPARE(f.Heure, heure);
  }

  // Only what changed flashes; an option already selected does not flash again.
  void flashs() {
    FicheAction f = carte();
    Effets e;
    EcrireTexte(f, e, QStringLiteral("Réunion demain à 15h"));
    // The names are those of the controls to flash. Each of these fields was empty or different
    // before the sentence, while nothing in it speaks of a repetition.
    for (const char *c : {"JourJ", "Heure", "Duree", "TypedAction", "NatureEvenement2"})
      QVERIFY2(e.flashs.contains(QLatin1String(c)), c);
    QVERIFY(!e.flashs.contains(QStringLiteral("Periodicite")));
    QCOMPARE(e.calendrier, std::optional<QDate>(QDate(2026, 3, 17)));
    // A fresh Effets starts empty, so it holds what this call alone caused. The added words change
    // no deduced field, and the calendar does not move either.
    Effets e2;
    EcrireTexte(f, e2, QStringLiteral("Réunion demain à 15h avec Legrand"));
    QVERIFY2(e2.flashs.isEmpty(), qPrintable(e2.flashs.join(QLatin1Char(','))));
    QVERIFY(!e2.calendrier);
    // The analysis switched off only shows the save button.
    Effets e3;
    // The text written while the analysis is off is kept but not read: "lundi prochain" leaves the
    // date on the 17th.
    BasculerAnalyse(f, e3, false);
    QCOMPARE(f.Infos, QStringLiteral("Analyse sémantique désactivée"));
    EcrireTexte(f, e3, QStringLiteral("Réunion lundi prochain"));
    QCOMPARE(f.JourJ, QStringLiteral("17/03/2026"));
    // Lowered by hand to show that switching the analysis back on raises it. The switch reads the
    // current text at once, and the date moves to Monday the 23rd without another keystroke.
    f.Modifie = false;
    BasculerAnalyse(f, e3, true);
    QCOMPARE(f.Infos, QStringLiteral("Analyse sémantique activée"));
    QVERIFY(f.Modifie);
    QCOMPARE(f.JourJ, QStringLiteral("23/03/2026"));
  }

  void ouvertureSansAnalyse() {
    // Must be set before Ouverture(), which reads it to decide how the card starts.
    principale().vEvtAnalSem = 1;
    dossierBase({});
    Effets e;
    FicheAction f = Ouverture(e);
    QVERIFY(!f.AnalyseActive);
    QCOMPARE(f.Infos, QStringLiteral("Analyse sémantique désactivée"));
    // Opening with the analysis off shows the same message as switching it off, but it must not
    // count as an edit of the card.
    QVERIFY(!f.Modifie);
  }

  void duree_data() {
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("texte");
    // Short durations stay in minutes, up to 150 here; above, whole hours or days are used, with
    // 240 as "1/2 j" and 480 as "1 j". Halves go to the even number: 330 minutes is 5.5 h and
    // gives 6, 390 is 6.5 h and also gives 6; 2160 minutes is 1.5 days and gives 2, 3600 is 2.5
    // and also gives 2.
    const QList<std::pair<int, const char *>> cas = {
        {30, "30 mn"},  {150, "150 mn"}, {180, "3 h"},  {240, "1/2 j"}, {300, "5 h"},
        {330, "6 h"},   {390, "6 h"},    {480, "1 j"},  {620, "1 j"},   {700, "12 h"},
        {1440, "24 h"}, {2160, "2 j"},   {2880, "2 j"}, {3600, "2 j"}};
    // The minutes serve as the row name, so a failure says at once which value went wrong.
    for (const auto &[m, t] : cas) QTest::addRow("%d", m) << m << QString::fromUtf8(t);
  }
  void duree() {
    QFETCH(int, minutes);
    QFETCH(QString, texte);
    QCOMPARE(TexteDuree(minutes), texte);
  }

  // Six ticks from the flash orange to white; other colours stay.
  void fondu() {
    QColor c = CouleurFlash();
    QCOMPARE(c, QColor(255, 153, 17));
    QList<QColor> etapes;
    // Each step starts from the colour returned by the one before, as a timer would do it. The
    // colour is the only state of the fade; there is no counter.
    for (int i = 0; i < 6; ++i) etapes << (c = EtapeFondu(c));
    QCOMPARE(etapes,
             (QList<QColor>{QColor(255, 153, 51), QColor(255, 170, 85), QColor(255, 187, 153),
                            QColor(255, 221, 187), QColor(255, 238, 221), QColor(255, 255, 255)}));
    // White has to be a fixed point, or the fade would never settle. The next check is one unit of
    // blue away from the flash colour: the steps match exact colours, not near ones.
    QCOMPARE(EtapeFondu(Qt::white), QColor(Qt::white));
    QCOMPARE(EtapeFondu(QColor(255, 153, 18)), QColor(255, 153, 18));
  }

  // --- date box and nature -------------------------------------------------------------------

  void dateBox() {
    FicheAction f = carte();
    Effets e;
    // The conventional date of undated tasks hides the box and leaves the calendar where it is.
    EcrireJourJ(f, e, QStringLiteral("01/01/2030"));
    QVERIFY(!f.JourJVisible);
    QVERIFY(!e.calendrier);
    EcrireJourJ(f, e, QStringLiteral("09/12/2028"));  // 999 days ahead
    QVERIFY(f.JourJVisible);
    QCOMPARE(e.calendrier, std::optional<QDate>(QDate(2028, 12, 9)));
    // A new Effets, because the previous one still holds the 2028 date. The calendar follows the
    // box up to 999 days ahead and no further.
    Effets e2;
    EcrireJourJ(f, e2, QStringLiteral("10/12/2028"));  // 1,000 days ahead
    QVERIFY(!e2.calendrier);
    EcrireJourJ(f, e2, QString());
    QVERIFY(f.JourJVisible);
  }

  // A stored event's nature follows its date against its entry.
  void natureEnregistre_data() {
    // The entry is fixed at 09:00 on the 16th. The rows at 09:10 and 09:20 stand on either side of
    // the limit below which the event counts as noted on the spot. The clock says 10:00, so a
    // comparison with the present instead of the entry would fail the second row.
    QTest::addColumn<int>("avant");
    QTest::addColumn<QString>("jour");
    QTest::addColumn<QString>("heure");
    QTest::addColumn<int>("apres");
    QTest::newRow("même jour, peu après") << int(ActionIndividuelle) << "16/03/2026"
                                          << "09:10" << int(Information);
    QTest::newRow("même jour, plus tard") << int(ActionIndividuelle) << "16/03/2026"
                                          << "09:20" << int(ActionIndividuelle);
    QTest::newRow("jour suivant") << int(Information) << "17/03/2026"
                                  << "" << int(ActionIndividuelle);
    // A date that cannot be read is treated as an action, not left with the old nature.
    QTest::newRow("date illisible") << int(Information) << "bientôt"
                                    << "" << int(ActionIndividuelle);
    // A task is exempt from the rule: the day of the entry does not turn it into Information.
    QTest::newRow("tâche gardée") << int(Tache) << "16/03/2026"
                                  << "" << int(Tache);
  }
  void natureEnregistre() {
    QFETCH(int, avant);
    QFETCH(QString, jour);
    QFETCH(QString, heure);
    QFETCH(int, apres);
    FicheAction f = carte();
    // The entry, the hour and the starting nature must be in place before EcrireJourJ(), which
    // works out the new nature during the call.
    f.CreeLe = QStringLiteral("16/03/2026 09:00:00");
    f.Heure = heure;
    f.NatureEvenement = avant;
    Effets e;
    EcrireJourJ(f, e, jour);
    QCOMPARE(f.NatureEvenement, apres);
  }

  // --- pickers ---------------------------------------------------------------------------------

  void pickers() {
    FicheAction f = carte();
    Effets e;
    EcrireTexte(f, e, QStringLiteral("Rappeler Dupont"));
    // Lowered so that the check further down shows that the pickers raise it themselves.
    f.Modifie = false;
    ChoisirType(f, e, QStringLiteral("Contact téléphonique"));
    QCOMPARE(f.TexteAction, QStringLiteral("Rappeler Dupont\r\n(Contact téléphonique)"));
    // The second choice replaces the line in parentheses added by the first instead of adding
    // another below it.
    ChoisirType(f, e, QStringLiteral("Divers"));
    QCOMPARE(f.TexteAction, QStringLiteral("Rappeler Dupont\r\n(Divers)"));
    QCOMPARE(f.TypedAction, QStringLiteral("Divers"));
    // The text has no hour; choosing a type stamps the card with the current one, 10:00 on the
    // fixed clock.
    QCOMPARE(f.Heure, QStringLiteral("10:00"));
    QVERIFY(f.Modifie);

    EcrireTexte(f, e, QStringLiteral("Rappeler Dupont"));
    ChoisirDuree(f, e, QStringLiteral("1h30"));
    QCOMPARE(f.TexteAction, QStringLiteral("Pendant 1h30, Rappeler Dupont"));
    QCOMPARE(f.Duree, QStringLiteral("90 mn"));  // the analysis reads the text again
    // The "Pendant 1h30, " written by the first choice is recognised and replaced, so changing
    // one's mind does not pile up prefixes.
    ChoisirDuree(f, e, QStringLiteral("2h"));
    QCOMPARE(f.TexteAction, QStringLiteral("Pendant 2h, Rappeler Dupont"));
    // The user's own comma is no prefix: nothing of the text is lost.
    EcrireTexte(f, e, QStringLiteral("Appeler Dupont, urgent"));
    ChoisirDuree(f, e, QStringLiteral("1 h"));
    QCOMPARE(f.TexteAction, QStringLiteral("Pendant 1 h, Appeler Dupont, urgent"));
    ChoisirDuree(f, e, QStringLiteral("2h"));
    QCOMPARE(f.TexteAction, QStringLiteral("Pendant 2h, Appeler Dupont, urgent"));

    // "Information" dates the event today whatever the text says.
    EcrireTexte(f, e, QStringLiteral("Réunion vendredi"));
    // "vendredi" had put the date on the 20th; pressing the button overrides it with today.
    NaturePressee(f, e, Information);
    QCOMPARE(f.JourJ, QStringLiteral("16/03/2026"));
    QCOMPARE(f.NatureEvenement, int(Information));
    // An empty calendar cell leaves the date but makes it an action.
    JourClique(f, e, QString(), QStringLiteral("Mars 2026"));
    QCOMPARE(f.JourJ, QStringLiteral("16/03/2026"));
    QCOMPARE(f.NatureEvenement, int(ActionIndividuelle));
    // The cell gives only the day number, and the month and year are taken from the calendar's
    // title: "27" with "Mars 2026" gives 27/03/2026.
    JourClique(f, e, QStringLiteral("27"), QStringLiteral("Mars 2026"));
    QCOMPARE(f.JourJ, QStringLiteral("27/03/2026"));

    // "Tous" is not in the stored list. It is added at the end for the picker, and is then
    // accepted as an owner like a real name.
    principale().ListeUtilisateurs = {QStringLiteral("Paul")};
    QCOMPARE(ListeUtilisateurs(), (QStringList{"Paul", "Tous"}));
    ChoisirUtilisateur(f, QStringLiteral("Tous"));
    QCOMPARE(f.Utilisateur, QStringLiteral("Tous"));
    ChoisirSociete(f, {QStringLiteral("DUPONT SA"), 125});
    QCOMPARE(f.NumSoc, QStringLiteral("125"));
    // The separator is a line of the list but not a company. Choosing it must leave both the name
    // and the number alone.
    ChoisirSociete(f, {Separateur(), -1});
    QCOMPARE(f.Societe, QStringLiteral("DUPONT SA"));
    // Spaces and either case of the letter are accepted, and missing minutes become "00". The hour
    // is not padded: "9" gives "9:00", not "09:00".
    QCOMPARE(NormaliserHeure(QStringLiteral("14h")), QStringLiteral("14:00"));
    QCOMPARE(NormaliserHeure(QStringLiteral("9")), QStringLiteral("9:00"));
    QCOMPARE(NormaliserHeure(QStringLiteral("14 H 30")), QStringLiteral("14:30"));
  }

  // The usual companies: those holding the word first, then the others.
  void listeFichier() {
    // The content also has a third column, an empty line and a line without a number. Only the two
    // complete companies may come out.
    FicheAction f =
        carte(QStringLiteral("125;ATELIERS DU PORT;ADP\r\n98;GARAGE CENTRAL\r\n\r\nsans"));
    // In lower case while the file is in capitals: the match ignores case and may lie anywhere in
    // the name.
    f.NomRecherche = QStringLiteral("port");
    const QList<LigneListe> l = RemplirListeSoc(f, 0, QString());
    QCOMPARE(l, (QList<LigneListe>{{QStringLiteral("ATELIERS DU PORT"), 125},
                                   {Separateur(), -1},
                                   {QStringLiteral("GARAGE CENTRAL"), 98}}));
    // Without a search word there is nothing to put first, so the file's order is kept. The
    // company passed in heads the list, cut off from the others by the separator.
    f.NomRecherche.clear();
    const QList<LigneListe> avecFiche = RemplirListeSoc(f, 7, QStringLiteral("ZEN"));
    QCOMPARE(avecFiche, (QList<LigneListe>{{QStringLiteral("ZEN"), 7},
                                           {Separateur(), -1},
                                           {QStringLiteral("ATELIERS DU PORT"), 125},
                                           {QStringLiteral("GARAGE CENTRAL"), 98}}));
  }

  // --- on the base --------------------------------------------------------------------------

  // Names with a quote or a wildcard are found as typed.
  void listesBase_data() { Support::moteurs_data(); }
  void listesBase() {
    QVERIFY2(banc(), m_banc->erreur());
    // "Lapin" does not contain "L'" itself; it is there to be found through its contact,
    // "L'Hermite".
    const qint64 atelier = societe(QStringLiteral("L'Atelier"));
    const qint64 escale = societe(QStringLiteral("L'Escale"));
    const qint64 lapin = societe(QStringLiteral("Lapin"), QStringLiteral("L'Hermite"));
    const qint64 bio = societe(QStringLiteral("100% Bio"));
    // A decoy whose number is not needed. If the percent sign of "100%" acted as a wildcard, this
    // company would be found with "100% Bio".
    societe(QStringLiteral("1000 Bio"));
    FicheAction f = carte();
    // An apostrophe put into the query without care would end its string literal and break the
    // search. carte() wrote no companies file, so the base is what answers here.
    f.NomRecherche = QStringLiteral("L'");
    QCOMPARE(RemplirListeSoc(f, 0, QString()),
             (QList<LigneListe>{{QStringLiteral("L'Atelier"), atelier},
                                {QStringLiteral("L'Escale"), escale},
                                {QStringLiteral("Lapin"), lapin}}));
    f.NomRecherche = QStringLiteral("100%");
    // The company passed in is listed first and separated, although it does not match the word
    // searched.
    QCOMPARE(RemplirListeSoc(f, escale, QStringLiteral("L'Escale")),
             (QList<LigneListe>{{QStringLiteral("L'Escale"), escale},
                                {Separateur(), -1},
                                {QStringLiteral("100% Bio"), bio}}));
    // One letter, once the spaces around it are removed, is too short to search: no list at all is
    // returned. That differs from the empty list of the checks below, where a search was made and
    // found nothing.
    QVERIFY(!ListeSocTapee(QStringLiteral(" L ")));
    QCOMPARE(ListeSocTapee(QStringLiteral("l'e"))->size(), 1);
    QCOMPARE(ListeSocTapee(QStringLiteral("la")),
             std::optional<QList<LigneListe>>({{QStringLiteral("Lapin"), lapin}}));
    // As a wildcard the underscore would match the third character of both "100% Bio" and "1000
    // Bio".
    QCOMPARE(ListeSocTapee(QStringLiteral("10_"))->size(), 0);
    // A failing query leaves the list empty.
    Sql::executer(QStringLiteral("DROP TABLE Societes"));
    QCOMPARE(ListeSocTapee(QStringLiteral("La"))->size(), 0);
    QVERIFY(RemplirListeSoc(f, 0, QString()).isEmpty());
  }

  // A stored event shown: the Outlook mark cut alone, the done line kept, the stored date,
  // hour and owner standing over the analysis, the company named.
  void afficher_data() { Support::moteurs_data(); }
  void afficher() {
    QVERIFY2(banc(), m_banc->erreur());
    const qint64 soc = societe(QStringLiteral("Garage Central"));
    // Every part of this text has a rule to check: quotes, a repetition, the Outlook mark and the
    // done line. The event is stored at midnight, which stands for "no hour", and belongs to
    // someone other than the current user.
    const qint64 n = m_banc->evenement(
        soc, QDateTime(QDate(2026, 3, 20), QTime(0, 0)), QDateTime(QDate(2026, 3, 10), QTime(9, 0)),
        QStringLiteral("Rappeler \"Legrand\" tous les lundis\r\n(OTL00AB12)\r\nTâche exécutée le "
                       "15/03/2026 par Paul"),
        QStringLiteral("Marie"));
    // The opposite on each point: no company, a real hour, no mark and no done line. It is shown
    // later on the same card to prove that nothing of the first event remains.
    const qint64 n2 = m_banc->evenement(-1, QDateTime(QDate(2026, 3, 18), QTime(14, 30)),
                                        Maintenant, QStringLiteral("Contact E-mail"));
    FicheAction f = carte();
    Effets e;
    QCOMPARE(AfficherItem(f, e, n, 0, QString()), Affichage::Montre);
    QCOMPARE(f.Num, QString::number(n));
    QCOMPARE(f.NumSoc, QString::number(soc));
    QCOMPARE(f.Societe, QStringLiteral("Garage Central"));
    // The double quotes have become spaces, hence the two gaps around the name. The mark is
    // removed with its line break and kept aside in MarqueOutlook so that the save can put it
    // back.
    QCOMPARE(f.TexteAction,
             QStringLiteral("Rappeler  Legrand  tous les lundis\r\nTâche exécutée le "
                            "15/03/2026 par Paul"));
    QCOMPARE(f.MarqueOutlook, QStringLiteral("(OTL00AB12)"));
    // "tous les lundis" is analysed, but 20 March 2026 is a Friday: the stored date stands and is
    // not moved to a Monday.
    QCOMPARE(f.JourJ, QStringLiteral("20/03/2026"));
    QCOMPARE(f.Heure, QString());  // no time part: the hour stays
    QCOMPARE(f.Utilisateur, QStringLiteral("Marie"));
    QCOMPARE(f.UtilisateurInitial, QStringLiteral("Marie"));
    QCOMPARE(f.CreeLe, QStringLiteral("10/03/2026 09:00:00"));
    QCOMPARE(f.Periodicite, QStringLiteral("Hebdomadaire"));  // the stored text was analysed
    // Filling the card runs the same analysis as typing does, yet it must not leave the card
    // marked as edited; sauver() depends on this to save nothing.
    QVERIFY(!f.Modifie);
    // The text already has its done line, so the button to mark it done is not offered. The second
    // event, without that line, shows it.
    QVERIFY(!f.RealiseVisible);
    QVERIFY(f.SupprimerVisible && f.BoutonImprimerVisible);
    QCOMPARE(principale().NumEvt, QString::number(n));
    {
      // Without right 3 the delete image is not offered.
      QStringList droits(21, QStringLiteral("1"));
      // Rights are a list separated by semicolons and counted from zero, so this is the fourth
      // value. Only deleting depends on it here; printing stays available.
      droits[3] = QStringLiteral("0");
      principale().Droits = droits.join(u';');
      FicheAction sans = carte();
      Effets e3;
      QCOMPARE(AfficherItem(sans, e3, n, 0, QString()), Affichage::Montre);
      QVERIFY(!sans.SupprimerVisible && sans.BoutonImprimerVisible);
      // Cleared so that the rest of the test runs without the restriction.
      principale().Droits.clear();
    }

    // Another event on the same card: without company, its name goes.
    QCOMPARE(AfficherItem(f, e, n2, soc, QStringLiteral("Garage Central")), Affichage::Montre);
    // The company card passed in shows the garage, but this event has no company, so that name
    // must not be borrowed.
    QCOMPARE(f.Societe, QString());
    QCOMPARE(f.Heure, QStringLiteral("14:30"));
    QCOMPARE(f.MarqueOutlook, QString());
    QVERIFY(f.RealiseVisible);
    QCOMPARE(e.calendrier, std::optional<QDate>(QDate(2026, 3, 18)));
    // The company card's name when it shows the event's company.
    QCOMPARE(AfficherItem(f, e, n, soc, QStringLiteral("Garage du Centre")), Affichage::Montre);
    // The base still says "Garage Central". When the company card shows the same company as the
    // event, the name it displays is preferred to the stored one.
    QCOMPARE(f.Societe, QStringLiteral("Garage du Centre"));
    // A number beyond both events has no row. That is reported as Absent, while a query that fails
    // is reported as Panne, so the caller can tell the two apart.
    QCOMPARE(AfficherItem(f, e, n + n2 + 100, 0, QString()), Affichage::Absent);
    Sql::executer(QStringLiteral("DROP TABLE Evenements"));
    QCOMPARE(AfficherItem(f, e, n, 0, QString()), Affichage::Panne);
  }

  // "Valider" on a stored event: what reaches the row, Outlook, Google and the views.
  void sauver_data() { Support::moteurs_data(); }
  void sauver() {
    QVERIFY2(banc(), m_banc->erreur());
    // Both mirrors are switched on, so the save has something to tell Outlook and Google.
    // proprietaires() turns on only the first and checks that Google stays silent.
    regler("MAJOutlook", true);
    regler("UseGoogleAccount", true);
    const qint64 soc = societe(QStringLiteral("Garage Central"));
    const QDateTime creation(QDate(2026, 3, 10), QTime(9, 0));
    const QString detail = QStringLiteral(
        "Rappeler Legrand\r\n(OTL00AB12)\r\nTâche exécutée le "
        "15/03/2026 par Paul");
    const qint64 n =
        m_banc->evenement(soc, QDateTime(QDate(2026, 3, 20), QTime(11, 0)), creation, detail);
    // Puts the company in the tree, so that the image of its node can be read after each save.
    m_banc->arbre({soc});
    EcranVue *societes = vue(ecranSocietes());
    // The screens are set to show what the event concerns, its company and its present day, so
    // that the save has reason to refresh them.
    societes->Num = soc;
    EcranVue *liste = vue(QStringLiteral("FormListeActions"));
    liste->DateEnCours = QStringLiteral("20/03/2026");
    vue(QStringLiteral("FormNewCal"));
    vue(QStringLiteral("FormJourCalendrier"));
    vue(QStringLiteral("FormCV"))->NumSoc = QString::number(soc);

    FicheAction f = carte();
    Effets e;
    QCOMPARE(AfficherItem(f, e, n, 0, QString()), Affichage::Montre);
    // Opened and validated without an edit: nothing written, nothing refreshed.
    QCOMPARE(validerFenetre(f), Suite::Fermer);
    QVERIFY(m_vues.isEmpty());
    QVERIFY(m_banc->outlook.isEmpty());

    // Moved to another day at 9h: one datetime written, the mark back at the end, the done
    // line kept.
    EcrireTexte(f, e, f.TexteAction + QStringLiteral(" \"vite\""));
    // Set after the text, because EcrireTexte() analyses it and may write the same fields.
    f.JourJ = QStringLiteral("24/03/2026");
    f.Heure = QStringLiteral("9h");
    f.NatureEvenement = ActionIndividuelle;
    f.Modifie = true;
    // Records that the save called `masquer`. The failing save in echecs() checks the opposite,
    // that the card is not hidden.
    bool masquee = false;
    QCOMPARE(validerFenetre(f, [&] { masquee = true; }), Suite::Fermer);
    QVERIFY(masquee);
    QVariantMap r = m_banc->ligne(n);
    // The day comes from one field and the hour from another, "9h" being normalised on the way.
    // The old 11:00 must not survive.
    QCOMPARE(Sql::lireDateHeure(r.value("DateEvenement")),
             QDateTime(QDate(2026, 3, 24), QTime(9, 0)));
    // The quotes typed around the word are stored as apostrophes. The mark goes behind the whole
    // text, on a line of its own, wherever it stood before.
    QCOMPARE(r.value("Detail").toString(),
             QStringLiteral("Rappeler Legrand\r\nTâche exécutée le 15/03/2026 par Paul 'vite'\r\n"
                            "(OTL00AB12)"));
    // The entry holds the event number and two flags. Here the appointment is updated; the first
    // flag is true in proprietaires(), when it has to go.
    QCOMPARE(m_banc->outlook, (QList<QVariantList>{{n, false, false}}));
    // The hook is called although the event still exists.
    QCOMPARE(m_google, QList<qint64>{n});
    // The image shown on the company's node after an action is saved. Once the event is turned
    // into Information below, the same node must show another one.
    QCOMPARE(m_banc->image(QStringLiteral("s") + QString::number(soc)), 5);
    // The whole list is compared, so an extra refresh, a missing one or a different order fails.
    // The action list moves to the new day before it is reloaded, and the calendar screen gets
    // just the number of the changed event.
    QCOMPARE(m_vues,
             (QStringList{
                 appelSocietes(QStringLiteral("InitSuivi")), "FormJourCalendrier.ActualiserActions",
                 "FormListeActions.ActualiserJour 24/03/2026", "FormListeActions.ActualiserListe",
                 "FormNewCal.MajEvt " + QString::number(n), "FormCV.AfficherSuiviCV"}));

    // Switched to "Information": dated at its entry, the mark still in the text.
    m_vues.clear();
    // Shown again so that the card starts from what was just stored, mark included, rather than
    // from its own leftovers.
    QCOMPARE(AfficherItem(f, e, n, 0, QString()), Affichage::Montre);
    f.Modifie = true;
    f.NatureEvenement = Information;
    QCOMPARE(validerFenetre(f), Suite::Fermer);
    r = m_banc->ligne(n);
    // The 24th at 09:00 is given up for the moment of entry, 10 March at 09:00, and the card's
    // date box follows.
    QCOMPARE(Sql::lireDateHeure(r.value("DateEvenement")), creation);
    QVERIFY(r.value("Detail").toString().endsWith(QStringLiteral("\r\n(OTL00AB12)")));
    QCOMPARE(f.JourJ, QStringLiteral("10/03/2026"));
    QCOMPARE(m_banc->image(QStringLiteral("s") + QString::number(soc)), 2);
    // Only this call is excluded; the other refreshes are not examined here.
    QVERIFY(!m_vues.contains(QStringLiteral("FormListeActions.ActualiserListe")));
  }

  // Another station writes the event while the card shows it, then the card saves a new day:
  // a field only the other station changed stays; the same field is asked about and the
  // answer settles it; an event deleted meanwhile is told with an event's words.
  void deuxPostes_data() {
    // Each case is run on each engine. `reponse` is the button the user will press on the conflict
    // question, with 0 where no question is expected.
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QVariantMap>("parB");  // empty: B deletes the event
    QTest::addColumn<int>("reponse");
    QTest::addColumn<int>("suite");
    QTest::addColumn<QString>("message");  // the start of what the user is told
    QTest::addColumn<QDateTime>("date");   // the row's date afterwards (invalid: no row)
    QTest::addColumn<QString>("utilisateur");
    // The first is what this card saves, the second what the other station has written. Whichever
    // is found in the row afterwards tells who won.
    const QDateTime carte(QDate(2026, 3, 24), QTime(9, 0)), autre(QDate(2026, 3, 22), QTime(10, 0));
    const QString question = QStringLiteral(
        "Cette fiche a été modifiée par un autre poste pendant que vous la "
        "modifiiez :\r\n- Date : vous avez saisi « 24/03/2026 09:00 », l'autre "
        "poste a enregistré « 22/03/2026 10:00 »");
    // The two stations touched different fields, so both changes stand: the new date from the card
    // and the owner from the other station, with no question asked.
    Support::lignesMoteurs("champs différents", QVariantMap{{"Utilisateur", "Marie"}}, 0,
                           int(Suite::Fermer), QString(), carte, QStringLiteral("Marie"));
    Support::lignesMoteurs("même champ, garder les miennes", QVariantMap{{"DateEvenement", autre}},
                           1, int(Suite::Fermer), question, carte, QStringLiteral("Paul"));
    // Reopening gives up the card's own change: the row keeps the other station's date, and the
    // caller is told to show the event again.
    Support::lignesMoteurs("même champ, rouvrir", QVariantMap{{"DateEvenement", autre}}, 3,
                           int(Suite::Rouvrir), question, autre, QStringLiteral("Paul"));
    // With no row left to update, the card stays open so that the user does not lose what was
    // typed.
    Support::lignesMoteurs("supprimé", QVariantMap(), 0, int(Suite::ResteOuverte),
                           QStringLiteral("Cet évènement a été supprimé par un autre utilisateur"),
                           QDateTime(), QString());
  }
  void deuxPostes() {
    QFETCH(QVariantMap, parB);
    QFETCH(int, reponse);
    QFETCH(int, suite);
    QFETCH(QString, message);
    QFETCH(QDateTime, date);
    QFETCH(QString, utilisateur);
    QVERIFY2(banc(), m_banc->erreur());
    // A second station on the same base as the bench, so what it writes is seen by the save.
    Support::AutrePoste b(*m_banc->base);
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 soc = societe(QStringLiteral("Garage Central"));
    const qint64 n = m_banc->evenement(soc, QDateTime(QDate(2026, 3, 20), QTime(11, 0)),
                                       QDateTime(QDate(2026, 3, 10), QTime(9, 0)),
                                       QStringLiteral("Rappeler Legrand"));
    FicheAction f = carte();
    Effets e;
    QCOMPARE(AfficherItem(f, e, n, 0, QString()), Affichage::Montre);
    // Must come after AfficherItem and before the save: the card then holds values read before the
    // other station's change. Checking ecrit() makes sure that the change really took place, or
    // the row would prove nothing.
    QVERIFY(b.faire([&] {
               return parB.isEmpty() ? Fiches::Evenements().supprimer(n)
                                     : Fiches::Evenements().ecrire(n, parB);
             }).ecrit());
    f.JourJ = QStringLiteral("24/03/2026");
    f.Heure = QStringLiteral("9h");
    f.NatureEvenement = ActionIndividuelle;
    f.Modifie = true;
    // Emptied so that only what the save says is examined. The answer is queued beforehand because
    // the question is asked inside Valider, before it returns.
    m_banc->messages.vider();
    if (reponse) m_banc->messages.repondre({reponse});
    QCOMPARE(int(validerFenetre(f)), suite);
    if (message.isEmpty())
      QVERIFY(m_banc->messages.textes().isEmpty());
    else
      QVERIFY2(m_banc->messages.dernier().startsWith(message),
               qPrintable(m_banc->messages.dernier()));
    // Empty when the event was deleted; the date read from it is then invalid and the owner empty,
    // which is what the last case expects.
    const QVariantMap r = m_banc->ligne(n);
    QCOMPARE(Sql::lireDateHeure(r.value("DateEvenement")), date);
    QCOMPARE(r.value("Utilisateur").toString(), utilisateur);
    // Neither station changed the text, so it must come through the merge untouched.
    if (!r.isEmpty()) QCOMPARE(r.value("Detail").toString(), QStringLiteral("Rappeler Legrand"));
  }

  // Owners and Outlook: handed away by its owner, the appointment goes and so does the mark;
  // someone else's event handed to "Tous" comes into the user's Outlook.
  void proprietaires_data() { Support::moteurs_data(); }
  void proprietaires() {
    QVERIFY2(banc(), m_banc->erreur());
    regler("MAJOutlook", true);
    const QDateTime creation(QDate(2026, 3, 10), QTime(9, 0));
    // No owner is given, so it belongs to the current user, and its mark shows that an Outlook
    // appointment exists for it.
    const qint64 a = m_banc->evenement(-1, QDateTime(QDate(2026, 3, 20), QTime(11, 0)), creation,
                                       QStringLiteral("Visite\r\n(OTL77)"));
    const qint64 b = m_banc->evenement(-1, QDateTime(QDate(2026, 3, 21), QTime(11, 0)), creation,
                                       QStringLiteral("Salon"), QStringLiteral("Marie"));
    FicheAction f = carte();
    Effets e;
    AfficherItem(f, e, a, 0, QString());
    f.Utilisateur = QStringLiteral("Marie");
    f.Modifie = true;
    QCOMPARE(validerFenetre(f), Suite::Fermer);
    // The first flag asks for the appointment to be removed. The mark has to leave the text as
    // well, or the event would still point to an appointment that is gone.
    QCOMPARE(m_banc->outlook, (QList<QVariantList>{{a, true, false}}));
    QCOMPARE(m_banc->ligne(a).value("Detail").toString(), QStringLiteral("Visite"));
    QCOMPARE(m_banc->ligne(a).value("Utilisateur").toString(), QStringLiteral("Marie"));
    QVERIFY(m_google.isEmpty());  // Google mirroring is off

    // Emptied before each step, so that the comparison covers a single save.
    m_banc->outlook.clear();
    AfficherItem(f, e, b, 0, QString());
    f.Utilisateur = QStringLiteral("Tous");
    f.Modifie = true;
    QCOMPARE(validerFenetre(f), Suite::Fermer);
    // "Tous" includes the current user, so an event that was Marie's alone now has its place in
    // this Outlook.
    QCOMPARE(m_banc->outlook, (QList<QVariantList>{{b, false, false}}));
    // Someone else's event kept by its owner: nothing in this user's Outlook.
    m_banc->outlook.clear();
    AfficherItem(f, e, b, 0, QString());
    f.Utilisateur = QStringLiteral("Marie");
    f.Modifie = true;
    QCOMPARE(validerFenetre(f), Suite::Fermer);
    QVERIFY(m_banc->outlook.isEmpty());
  }

  // Failures are told and keep the card open with its text; an empty hour is midnight.
  void echecs_data() { Support::moteurs_data(); }
  void echecs() {
    QVERIFY2(banc(), m_banc->erreur());
    const qint64 n =
        m_banc->evenement(-1, QDateTime(QDate(2026, 3, 20), QTime(11, 0)),
                          QDateTime(QDate(2026, 3, 10), QTime(9, 0)), QStringLiteral("Visite"));
    FicheAction f = carte();
    Effets e;
    AfficherItem(f, e, n, 0, QString());
    f.Modifie = true;
    f.NatureEvenement = ActionIndividuelle;
    // The date is still valid here, so the message can come only from the hour. The next check
    // does the reverse, with an empty hour and an impossible date.
    f.Heure = QStringLiteral("25h");
    QCOMPARE(validerFenetre(f), Suite::ResteOuverte);
    QVERIFY(m_banc->messages.dernier().startsWith(QStringLiteral("L'heure de l'évènement")));
    f.Heure.clear();
    f.JourJ = QStringLiteral("32/03/2026");
    QCOMPARE(validerFenetre(f), Suite::ResteOuverte);
    QVERIFY(m_banc->messages.dernier().startsWith(QStringLiteral("La date de l'évènement")));
    // Neither of the two refused saves may have reached the row.
    QCOMPARE(Sql::lireDateHeure(m_banc->ligne(n).value("DateEvenement")),
             QDateTime(QDate(2026, 3, 20), QTime(11, 0)));
    // The same card, once corrected, can be saved: a refusal leaves it usable.
    f.JourJ = QStringLiteral("23/03/2026");
    QCOMPARE(validerFenetre(f), Suite::Fermer);
    QCOMPARE(Sql::lireDateHeure(m_banc->ligne(n).value("DateEvenement")),
             QDateTime(QDate(2026, 3, 23), QTime(0, 0)));

    // A refused update.
    AfficherItem(f, e, n, 0, QString());
    f.Modifie = true;
    // Dropped after the event is shown, so that the failure strikes the save and not the display.
    Sql::executer(QStringLiteral("DROP TABLE Evenements"));
    m_banc->messages.vider();
    bool masquee = false;
    QCOMPARE(validerFenetre(f, [&] { masquee = true; }), Suite::ResteOuverte);
    // The card is hidden only once the write has succeeded, so the user never loses sight of a
    // text that was not stored.
    QVERIFY(!masquee);
    QVERIFY2(m_banc->messages.dernier().startsWith(
                 QStringLiteral("Cet évènement n'a pas pu être enregistré : erreur de la base")),
             qPrintable(m_banc->messages.dernier()));
    // Still marked as edited, so pressing the button again tries the save again instead of closing
    // the card without writing.
    QVERIFY(f.Modifie);
    QVERIFY(!f.TexteAction.isEmpty());
  }

  // A new event goes through the quick entry, with the card's company (a company number that
  // is not a number names none); without the right nothing is stored and the card stays.
  void nouveau_data() { Support::moteurs_data(); }
  void nouveau() {
    QVERIFY2(banc(), m_banc->erreur());
    const qint64 soc = societe(QStringLiteral("Garage Central"));
    FicheAction f = carte();
    QCOMPARE(validerFenetre(f), Suite::Fermer);  // nothing typed
    QCOMPARE(m_banc->nombreLignes(), 0);
    Effets e;
    EcrireTexte(f, e, QStringLiteral("Rappeler Legrand demain à 15h"));
    // Set after the text for the same reason as elsewhere: the analysis may fill in the company
    // itself.
    f.NumSoc = QString::number(soc);
    QCOMPARE(validerFenetre(f), Suite::Fermer);
    QVariantMap r = Sql::ligne(QStringLiteral("SELECT NumSoc, DateEvenement FROM Evenements"));
    // The date and hour come from the sentence, "demain à 15h", and the company from the card.
    QCOMPARE(r.value("NumSoc").toLongLong(), soc);
    QCOMPARE(Sql::lireDateHeure(r.value("DateEvenement")),
             QDateTime(QDate(2026, 3, 17), QTime(15, 0)));

    // The card has no event number, so validating it again stores a second event. Its unreadable
    // company becomes -1, the value for no company.
    f.NumSoc = QStringLiteral("douze");
    QCOMPARE(validerFenetre(f), Suite::Fermer);
    QCOMPARE(
        Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Evenements WHERE NumSoc = -1")).toInt(),
        1);

    // The third value, number 2 counting from zero, is the right to create. The count stays at the
    // two events stored above.
    principale().Droits = QStringLiteral("1;1;0;1");
    QCOMPARE(validerFenetre(f), Suite::ResteOuverte);
    QCOMPARE(m_banc->nombreLignes(), 2);
  }
};

// EcranVue is a widget, so the tests need the application object that this macro creates before
// running the slots.
QTEST_MAIN(TstReglesAction)
#include "tst_reglesaction.moc"
