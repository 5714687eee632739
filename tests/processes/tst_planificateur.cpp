// Planning a process on a trigger, through the start-up binding list (the alert window, the
// mail merge and sending, the users' message log): the header and task rows written on both
// engines with the clock set, the mail due at once sent to the local SMTP server, the
// weekend and anniversary dates, the 48-hour repeat test, the confirmation answered in the
// alert window, a copy without window, and a trigger fired while a confirmation waits.
#include <QListWidget>
#include <QtTest>

#include "alerts/affichagealertes.h"
#include "alerts/formpopupmail.h"
#include "bancprocessus.h"
#include "common/avis.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "data/alerteprocessus.h"
#include "data/processus.h"
#include "processes/executiontaches.h"
#include "processes/planificateur.h"
#include "processes/servicesprocessus.h"
#include "shell/basdepage.h"
#include "shell/liaisons.h"
#include "shell/modes.h"
#include "support/serveurs.h"

using namespace ModProcessus;

namespace {

const QDate Lundi(2026, 3, 16);

QString jour(const QVariant &v) {
  return Sql::lireDateHeure(v).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void reglerSmtp(const Support::ServeurSmtp &s) {
  BancProcessus::regler("TypeEnvoi", QStringLiteral("2"));
  BancProcessus::regler("SMTP", s.hote());
  BancProcessus::regler("PorSMTP", QString::number(s.port()));
  BancProcessus::regler("UseSSL", QStringLiteral("0"));
  BancProcessus::regler("CDOAuth", QStringLiteral("0"));
}

// A call whose question goes to the message box, as the program's binding gives it.
BilanPlanification planifier(int declencheur, qint64 numSoc, qint64 numContact,
                             const QString &valeur) {
  return PlanifierProcessus(declencheur, numSoc, numContact, valeur, Systeme::QuestionParMessage());
}

}  // namespace

class TstPlanificateur : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Shell::LierOperations();
    // The pop-up's pauses cost nothing here.
    TerminerAlerteProcessus.Lier([] { Alertes::TerminerProcessus(0, 0); });
  }
  void cleanup() {
    Ecrans::DechargerTout();
    Modes::ReinitialiserOperations();
    OuvrirAlerteProcessus.Delier();
    FermerAlerteProcessus.Delier();
    TerminerAlerteProcessus.Delier();
    RemplacerTacheAlerte.Delier();
    AttendreReponseProcess.Delier();
    LancerProcessus.Delier();
    FusionnerModele.Delier();
    FusionnerMail.Delier();
    EnvoyerMailTache.Delier();
    EcrireLogUtilisateurs.Delier();
    AfficherCategorieFiche.Delier();
    ActualiserListeCategories.Delier();
  }

  void entete_data() {
    QTest::addColumn<qint64>("contact");
    QTest::addColumn<int>("joursMaximum");
    QTest::addColumn<QString>("utilisateur");
    QTest::addColumn<QString>("fin");
    QTest::newRow("contact") << qint64(12) << 10 << "Paul"
                             << "Durée de 11 jours\r\nInitiateur  : Paul\r\nDestinataire :  12";
    QTest::newRow("aucun") << qint64(0) << 10 << "Paul"
                           << "Durée de 11 jours\r\nInitiateur  : Paul\r\n";
    QTest::newRow("négatif") << qint64(-1) << 10 << "Paul"
                             << "Durée de 11 jours\r\nInitiateur  : Paul\r\n";
    // One day is singular; a copy without a user says who planned it.
    QTest::newRow("un jour, sans utilisateur")
        << qint64(0) << 0 << ""
        << "Durée de 1 jour\r\nInitiateur  : traitement automatique\r\n";
  }
  void entete() {
    QFETCH(qint64, contact);
    QFETCH(int, joursMaximum);
    QFETCH(QString, utilisateur);
    QFETCH(QString, fin);
    QCOMPARE(TexteEntete(41, QStringLiteral("Suivi"), PassageCategorie, QStringLiteral("Clients"),
                         joursMaximum, utilisateur, contact),
             QStringLiteral("Processus automatique (PRC41) Suivi\r\nDéclencheur : Passage d'un "
                            "prospect/client dans la catégorie ... Clients\r\n") +
                 fin);
  }

  void correspondance_data() {
    QTest::addColumn<int>("declencheur");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("valeur");
    QTest::addColumn<bool>("attendu");
    QTest::newRow("0 mot du sujet") << 0 << "devis"
                                    << "Votre DEVIS n°3" << true;
    QTest::newRow("0 accents") << 0 << "Réponse"
                               << "RE: reponse rapide" << true;
    QTest::newRow("0 absent") << 0 << "facture"
                              << "Devis" << false;
    QTest::newRow("0 vide, sujet") << 0 << ""
                                   << "Bonjour" << true;
    QTest::newRow("0 vide, sujet vide") << 0 << ""
                                        << " -- " << false;
    QTest::newRow("1 modèle") << 1 << "Relance"
                              << "relance" << true;
    QTest::newRow("1 partiel") << 1 << "Relance"
                               << "Relance 2" << false;
    QTest::newRow("2 toujours") << 2 << "x"
                                << "" << true;
    QTest::newRow("3 exact") << 3 << "Clients"
                             << "Clients" << true;
    QTest::newRow("3 casse") << 3 << "Clients"
                             << "clients" << false;
    QTest::newRow("4 toujours") << 4 << "30"
                                << "" << true;
    QTest::newRow("5 type") << 5 << "Facture"
                            << "FACTURE" << true;
    QTest::newRow("6 sans accents pliés") << 6 << "été"
                                          << "C'EST L'ETE" << false;
    QTest::newRow("6 contient") << 6 << "été"
                                << "Un ÉTÉ chaud" << true;
    QTest::newRow("7 statut") << 7 << "Embauché"
                              << "Embauché" << true;
    QTest::newRow("-1 jamais") << -1 << ""
                               << "x" << false;
  }
  void correspondance() {
    QFETCH(int, declencheur);
    QFETCH(QString, param);
    QFETCH(QString, valeur);
    QTEST(Correspond(declencheur, param, valeur), "attendu");
  }

  // Three tasks at J+0 (mail), J+7 (reminder) and J+30 (category) for a category change: one
  // header, three dated rows, the mail sent at once and its row marked; the same trigger
  // fired again within 48 hours plans nothing more.
  void planification_data() { Support::moteurs_data(); }
  void planification() {
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    Support::ServeurSmtp smtp;
    QVERIFY2(smtp.disponible(), smtp.erreur());
    reglerSmtp(smtp);
    const qint64 soc = b.societe(QStringLiteral("Durand SA"), QStringLiteral("Marie Durand"),
                                 smtp.adresse(QStringLiteral("marie")));
    b.modele(QStringLiteral("Relance"), QStringLiteral("0"), QStringLiteral("Votre projet"),
             QStringLiteral("<p>Bonjour, où en est votre projet ?</p>"));
    b.processus(QStringLiteral("Suivi client"), PassageCategorie, QStringLiteral("Clients"),
                {QStringLiteral("0;4;Relance;"), QStringLiteral("7;2;Claire Martin;Rappeler"),
                 QStringLiteral("30;5;Fidèles;")});
    b.processus(QStringLiteral("Autre catégorie"), PassageCategorie, QStringLiteral("Pistes"),
                {QStringLiteral("0;5;Perdus;")});
    QVERIFY(LancerProcessus.EstLiee());
    LancerProcessus(PassageCategorie, soc, 12, QStringLiteral("Clients"));

    const QList<QVariantMap> rangees = b.evenements(soc);
    QCOMPARE(rangees.size(), 4);
    const qint64 entete = rangees.at(0).value(QStringLiteral("Num")).toLongLong();
    const QString prc = QStringLiteral("Processus (PRC%1) ").arg(entete);
    QCOMPARE(rangees.at(0).value(QStringLiteral("Detail")).toString(),
             TexteEntete(entete, QStringLiteral("Suivi client"), PassageCategorie,
                         QStringLiteral("Clients"), 30, QStringLiteral("Paul"), 12));
    QVERIFY(rangees.at(0)
                .value(QStringLiteral("Detail"))
                .toString()
                .contains(QStringLiteral("\r\nDurée de 31 jours\r\n")));
    QCOMPARE(rangees.at(0).value(QStringLiteral("Utilisateur")).toString(),
             QStringLiteral("Systeme"));

    const QString mail = rangees.at(1).value(QStringLiteral("Detail")).toString();
    // The mail, category and print tasks name the user they act for: the process's.
    QVERIFY2(mail.startsWith(prc + QStringLiteral("(TRC4)\r\nEnvoi auto. d'un E-mail sur le "
                                                  "modèle >:Relance\r\nAu nom de : Paul\r\n"
                                                  "Tâche exécutée le 16/03/2026 10:00:00")),
             qPrintable(mail));
    QCOMPARE(jour(rangees.at(1).value(QStringLiteral("DateEvenement"))),
             QStringLiteral("2026-03-16 10:00"));
    QCOMPARE(rangees.at(2).value(QStringLiteral("Detail")).toString(),
             prc + QStringLiteral("(TRC2)\r\nCréation d'un rappel à l'utilisateur >:Claire "
                                  "Martin\r\nRappeler"));
    QCOMPARE(rangees.at(2).value(QStringLiteral("Utilisateur")).toString(),
             QStringLiteral("Claire Martin"));
    QCOMPARE(jour(rangees.at(2).value(QStringLiteral("DateEvenement"))),
             QStringLiteral("2026-03-23 10:00"));
    QCOMPARE(rangees.at(3).value(QStringLiteral("Detail")).toString(),
             prc + QStringLiteral("(TRC5)\r\nPassage du contact dans la catégorie >:Fidèles\r\n"
                                  "Au nom de : Paul"));
    QCOMPARE(jour(rangees.at(3).value(QStringLiteral("DateEvenement"))),
             QStringLiteral("2026-04-15 10:00"));
    // Not due yet: the category stays.
    QCOMPARE(b.categorie(soc), QStringLiteral("Pistes"));

    const QList<Support::MessageRecu> recus = smtp.messagesRecus();
    QCOMPARE(recus.size(), 1);
    QCOMPARE(recus.first().destinataires, QStringList{smtp.adresse(QStringLiteral("marie"))});
    QVERIFY(recus.first().donnees.contains("Subject: Votre projet"));

    // Fired again a day later: planned already.
    Horloge::avancer(24LL * 3600 * 1000);
    LancerProcessus(PassageCategorie, soc, 12, QStringLiteral("Clients"));
    QCOMPARE(b.evenements(soc).size(), 4);
    QCOMPARE(smtp.messagesRecus().size(), 1);
    // Three days later it plans again.
    Horloge::avancer(2LL * 24 * 3600 * 1000);
    LancerProcessus(PassageCategorie, soc, 12, QStringLiteral("Clients"));
    QCOMPARE(b.evenements(soc).size(), 8);
  }

  // Reminders falling on a weekend move to the Monday when the setting asks for it, read as
  // the settings window and the action texts read it (a previous version's "Vrai" too); other
  // tasks do not; the client anniversary counts from the year's end whatever the weekend.
  void dates_data() {
    QTest::addColumn<int>("declencheur");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("weekEnd");
    QTest::addColumn<QString>("tache");
    QTest::addColumn<QDate>("attendu");
    QTest::newRow("rappel samedi") << 2 << ""
                                   << "1"
                                   << "5;2;Paul;" << QDate(2026, 3, 23);
    QTest::newRow("rappel samedi, réglage Vrai") << 2 << ""
                                                 << "Vrai"
                                                 << "5;2;Paul;" << QDate(2026, 3, 23);
    QTest::newRow("tâche dimanche") << 2 << ""
                                    << "1"
                                    << "6;3;Note;" << QDate(2026, 3, 23);
    QTest::newRow("rappel samedi sans réglage") << 2 << ""
                                                << ""
                                                << "5;2;Paul;" << QDate(2026, 3, 21);
    QTest::newRow("rappel samedi, réglage décoché") << 2 << ""
                                                    << "0"
                                                    << "5;2;Paul;" << QDate(2026, 3, 21);
    QTest::newRow("catégorie samedi") << 2 << ""
                                      << "1"
                                      << "5;5;Clients;" << QDate(2026, 3, 21);
    QTest::newRow("anniversaire") << 4 << "30"
                                  << "1"
                                  << "0;2;Paul;" << Lundi.addDays(335);
    QTest::newRow("anniversaire J+3") << 4 << "30 jours"
                                      << ""
                                      << "3;6;Lettre;" << Lundi.addDays(338);
  }
  void dates() {
    QFETCH(int, declencheur);
    QFETCH(QString, param);
    QFETCH(QString, weekEnd);
    QFETCH(QString, tache);
    BancProcessus b(Support::Moteur::SQLite);
    QVERIFY2(b.ouvert(), b.erreur());
    principale().Perso.insert(QStringLiteral("WE"), weekEnd);
    const qint64 soc = b.societe(QStringLiteral("Durand SA"));
    b.processus(QStringLiteral("P"), declencheur, param, {tache});
    const BilanPlanification bilan = planifier(declencheur, soc, 0, QString());
    QCOMPARE(bilan.entetes.size(), 1);
    const QList<QVariantMap> r = b.evenements(soc);
    QCOMPARE(r.size(), 2);
    QTEST(Sql::lireDate(r.at(1).value(QStringLiteral("DateEvenement"))), "attendu");
    QVERIFY(!bilan.tachesLancees);
  }

  // Alerts due at once go to the users' message log; every alert, at once or later, is also a
  // task row of its day, which the copy of each user it names shows in front.
  void alertes() {
    BancProcessus b(Support::Moteur::SQLite);
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 soc = b.societe(QStringLiteral("Durand SA"));
    b.processus(
        QStringLiteral("Appel"), AppelIdentifie, QString(),
        {QStringLiteral("0;0;Claire Martin;"), QStringLiteral("0;1;;"), QStringLiteral("3;1;;")});
    LancerProcessus(AppelIdentifie, soc, 5, QString());
    QCOMPARE(b.evenements(soc).size(), 4);  // the header and the three alerts
    const QString log = Systeme::LireFichier(JournalUtilisateurs::Chemin());
    QVERIFY2(log.contains(QStringLiteral("10:00 PA : CM, Réception d'un appel téléphonique "
                                         "identifié")),
             qPrintable(log));
    QCOMPARE(log.count(QStringLiteral("Réception d'un appel téléphonique identifié")), 2);
    // Claire's copy has her own alert and the one to every user due now; the later one waits.
    QCOMPARE(AlertesEnAttente(QStringLiteral("Claire Martin"), Horloge::maintenant()).size(), 2);
  }

  // An alert set at J+2 (to one user, to all) with the message typed in the process: planned as
  // task rows of that day, silent before it; the hidden copy's run on its day leaves them (not
  // its to show); each user's copy then finds what falls to its user, the clock moved, and once
  // marked shown for a user it is not shown to him again (the one-user alert is then done).
  void alerteDifferee_data() { Support::moteurs_data(); }
  void alerteDifferee() {
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 soc = b.societe(QStringLiteral("Durand SA"));
    b.processus(QStringLiteral("Relance"), AppelIdentifie, QString(),
                {QStringLiteral("2;0;Claire Martin;Rappeler Durand pour le devis"),
                 QStringLiteral("2;1;;")});
    const QString appel = QStringLiteral("Réception d'un appel téléphonique identifié");
    LancerProcessus(AppelIdentifie, soc, 5, QString());
    const QList<QVariantMap> rangees = b.evenements(soc);
    QCOMPARE(rangees.size(), 3);
    QVERIFY(rangees.at(0)
                .value(QStringLiteral("Detail"))
                .toString()
                .contains(QStringLiteral("Durée de 3 jours")));
    QCOMPARE(jour(rangees.at(1).value(QStringLiteral("DateEvenement"))),
             QStringLiteral("2026-03-18 10:00"));
    QCOMPARE(rangees.at(1).value(QStringLiteral("Utilisateur")).toString(),
             QStringLiteral("Claire Martin"));
    QVERIFY2(
        rangees.at(1)
            .value(QStringLiteral("Detail"))
            .toString()
            .contains(QStringLiteral("\r\nMessage : CM, Rappeler Durand pour le devis (") + appel),
        qPrintable(rangees.at(1).value(QStringLiteral("Detail")).toString()));
    QCOMPARE(jour(rangees.at(2).value(QStringLiteral("DateEvenement"))),
             QStringLiteral("2026-03-18 10:00"));
    QCOMPARE(Systeme::LireFichier(JournalUtilisateurs::Chemin()).count(appel), 0);

    principale().Argument = QStringLiteral("Auto");
    // The next day: not due yet.
    Horloge::avancer(24LL * 3600 * 1000);
    QCOMPARE(ExecuterTaches({}).executees, 0);
    QCOMPARE(AlertesEnAttente(QStringLiteral("Claire Martin"), Horloge::maintenant()).size(), 0);
    // Its day: the hidden copy's run leaves them; nothing to its log.
    Horloge::avancer(24LL * 3600 * 1000);
    QCOMPARE(ExecuterTaches({}).executees, 0);
    QCOMPARE(Systeme::LireFichier(JournalUtilisateurs::Chemin()).count(appel), 0);
    principale().Argument.clear();
    for (int i = 1; i < 3; ++i)
      QVERIFY(!b.evenements(soc)
                   .at(i)
                   .value(QStringLiteral("Detail"))
                   .toString()
                   .contains(MarqueExecutee()));
    // Claire's copy: both; Paul's: the one to every user.
    const QList<AlerteEnAttente> claire =
        AlertesEnAttente(QStringLiteral("Claire Martin"), Horloge::maintenant());
    QCOMPARE(claire.size(), 2);
    QCOMPARE(claire.first().message,
             QStringLiteral("CM, Rappeler Durand pour le devis (") + appel + QStringLiteral(")"));
    QCOMPARE(claire.first().societe, QStringLiteral("Durand SA"));
    QVERIFY(!claire.first().tous && claire.last().tous);
    QCOMPARE(AlertesEnAttente(QStringLiteral("Paul"), Horloge::maintenant()).size(), 1);
    // Claire may not write events (right 2): the mark of an alert shown to her is the
    // by-product of its showing, written all the same.
    principale().Droits = QStringLiteral("1;1;0;1;1;1;1;1;1;1;1;1;1;1;1;0;0;0;");
    for (const AlerteEnAttente &a : claire)
      QVERIFY(MarquerAlerteRemise(a, QStringLiteral("Claire Martin"), Horloge::maintenant()));
    // A second copy of Claire's, holding the rows as read before: shows nothing twice.
    for (const AlerteEnAttente &a : claire)
      QVERIFY(!MarquerAlerteRemise(a, QStringLiteral("Claire Martin"), Horloge::maintenant()));
    QCOMPARE(AlertesEnAttente(QStringLiteral("Claire Martin"), Horloge::maintenant()).size(), 0);
    QVERIFY(b.evenements(soc)
                .at(1)
                .value(QStringLiteral("Detail"))
                .toString()
                .contains(MarqueExecutee()));
    // The alert to every user still waits for Paul.
    QCOMPARE(AlertesEnAttente(QStringLiteral("Paul"), Horloge::maintenant()).size(), 1);
  }

  // The repeat test binds the description: an apostrophe works, and the wildcards of one
  // description never match another.
  void repetition_data() { Support::moteurs_data(); }
  void repetition() {
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 soc = b.societe(QStringLiteral("Durand SA"));
    b.processus(QStringLiteral("Relance l'été"), SaisieRapide, QStringLiteral("rdv"),
                {QStringLiteral("2;3;Note;")});
    b.processus(QStringLiteral("Remise 1_%"), SaisieRapide, QStringLiteral("rdv"),
                {QStringLiteral("2;3;Note;")});
    b.processus(QStringLiteral("Remise 1a5"), SaisieRapide, QStringLiteral("rdv"),
                {QStringLiteral("2;3;Note;")});
    // Same description twice: counts as one.
    b.processus(QStringLiteral("relance l'été"), SaisieRapide, QStringLiteral("RDV"),
                {QStringLiteral("4;3;Note;")});
    QCOMPARE(planifier(SaisieRapide, soc, 0, QStringLiteral("RDV chez le client")).entetes.size(),
             3);
    QCOMPARE(planifier(SaisieRapide, soc, 0, QStringLiteral("rdv demain")).entetes.size(), 0);
    // Another company is planned on its own.
    const qint64 autre = b.societe(QStringLiteral("Martin"));
    QCOMPARE(planifier(SaisieRapide, autre, 0, QStringLiteral("rdv")).entetes.size(), 3);
  }

  // The first four day offsets adding up below zero plan nothing, except for triggers 0 and 4.
  void joursNegatifs() {
    BancProcessus b(Support::Moteur::SQLite);
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 soc = b.societe(QStringLiteral("Durand SA"));
    b.processus(QStringLiteral("Négatif"), AppelIdentifie, QString(), {QStringLiteral("-2;3;N;")});
    b.processus(QStringLiteral("Mail"), ReceptionEmail, QString(), {QStringLiteral("-2;3;N;")});
    QVERIFY(planifier(AppelIdentifie, soc, 0, QString()).entetes.isEmpty());
    QCOMPARE(planifier(ReceptionEmail, soc, 0, QStringLiteral("Sujet")).entetes.size(), 1);
  }

  // "Annuler" in the alert window ends the call: nothing is written for that process nor for
  // the ones after it. "Valider" plans them.
  void confirmation_data() { Support::moteurs_data(); }
  void confirmation() {
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    principale().Visible = true;
    const qint64 soc = b.societe(QStringLiteral("Durand SA"));
    b.processus(QStringLiteral("A confirmer"), AppelIdentifie, QString(),
                {QStringLiteral("1;3;Rappel;")}, true);
    b.processus(QStringLiteral("Ensuite"), AppelIdentifie, QString(),
                {QStringLiteral("1;3;Rappel;")});
    QStringList vus;
    QTimer::singleShot(0, this, [&vus] {
      FormPopupMail *f = FormPopupMail::Instance();
      vus << f->De() << f->ListeTaches->item(0)->text();
      f->Annuler_Click();
    });
    BilanPlanification bilan = planifier(AppelIdentifie, soc, 0, QString());
    QVERIFY(bilan.refuse);
    QCOMPARE(vus, QStringList({QStringLiteral("Processus automatique soumis à confirmation"),
                               QStringLiteral("J+1, Création d'une tâche de rappel Rappel")}));
    QCOMPARE(b.evenements(soc).size(), 0);

    QTimer::singleShot(0, this, [] { FormPopupMail::Instance()->Valider_Click(); });
    bilan = planifier(AppelIdentifie, soc, 0, QString());
    QVERIFY(!bilan.refuse);
    QCOMPARE(bilan.entetes.size(), 2);
    QCOMPARE(b.evenements(soc).size(), 4);
    principale().Visible = false;
  }

  // In a copy without its window, nobody could confirm: the process is logged and skipped,
  // the others are planned, and the progress file says the planner ran.
  void copieSansFenetre() {
    BancProcessus b(Support::Moteur::SQLite);
    QVERIFY2(b.ouvert(), b.erreur());
    principale().Argument = QStringLiteral("Auto");
    const qint64 soc = b.societe(QStringLiteral("Durand SA"));
    b.processus(QStringLiteral("A confirmer"), ReceptionEmail, QStringLiteral("devis"),
                {QStringLiteral("1;3;Rappel;")}, true);
    b.processus(QStringLiteral("Direct"), ReceptionEmail, QStringLiteral("devis"),
                {QStringLiteral("1;3;Rappel;")});
    const BilanPlanification bilan =
        planifier(ReceptionEmail, soc, 3, QStringLiteral("Votre devis"));
    QCOMPARE(bilan.entetes.size(), 1);
    QVERIFY(b.detail(bilan.entetes.first()).contains(QStringLiteral(") Direct\r\n")));
    QVERIFY(Systeme::LireFichier(Systeme::FichierLogErreurs(Lundi))
                .contains(QStringLiteral("« A confirmer » soumis à confirmation non planifié")));
    QVERIFY(Systeme::LireFichier(Plateforme::DossierTemp() + QStringLiteral("/SuiviProcessVyn.txt"))
                .contains(QStringLiteral("16/03/2026 10:00:00 : processus MAJ BASE")));
    principale().Argument.clear();
  }

  // A trigger fired while a confirmation waits is planned once the waiting call is over, for
  // its own company; the waiting call keeps its company.
  void declencheurPendantAttente() {
    BancProcessus b(Support::Moteur::SQLite);
    QVERIFY2(b.ouvert(), b.erreur());
    principale().Visible = true;
    const qint64 soc1 = b.societe(QStringLiteral("Durand SA"));
    const qint64 soc2 = b.societe(QStringLiteral("Martin"));
    b.processus(QStringLiteral("Appel"), AppelIdentifie, QString(), {QStringLiteral("1;3;R;")},
                true);
    b.processus(QStringLiteral("Catégorie"), PassageCategorie, QStringLiteral("Clients"),
                {QStringLiteral("1;3;R;")});
    int pendant = -1;
    QTimer::singleShot(0, this, [&] {
      LancerProcessus(PassageCategorie, soc2, 0, QStringLiteral("Clients"));
      pendant = int(b.evenements(soc2).size());
      FormPopupMail::Instance()->Valider_Click();
    });
    const BilanPlanification bilan = planifier(AppelIdentifie, soc1, 7, QString());
    QCOMPARE(pendant, 0);
    QCOMPARE(bilan.entetes.size(), 2);
    QCOMPARE(b.evenements(soc1).size(), 2);
    QCOMPARE(b.evenements(soc2).size(), 2);
    QVERIFY(b.evenements(soc1)
                .at(0)
                .value(QStringLiteral("Detail"))
                .toString()
                .contains(QStringLiteral(") Appel\r\n")));
    QVERIFY(!PlanificationEnCours());
    principale().Visible = false;
  }
};

QTEST_MAIN(TstPlanificateur)
#include "tst_planificateur.moc"
