// Running the due process tasks through the start-up binding list, on both engines with the
// clock set: which rows a run takes, the mails sent to the local SMTP server (recipient from
// "dest:" or from the company), the category changes, the prints going to a PDF file, the
// done marks, the question after a failed mail, and the claim that keeps two runs from
// carrying out one task.
#include <QDir>
#include <QPageLayout>
#include <QtTest>

#include "bancprocessus.h"
#include "common/avis.h"
#include "common/compterendu.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "data/categories.h"
#include "data/droits.h"
#include "data/echececriture.h"
#include "data/ecriture.h"
#include "data/liensfenetre.h"
#include "data/processus.h"
#include "documents/fusion.h"
#include "mail/relevemail.h"
#include "processes/executiontaches.h"
#include "processes/servicesprocessus.h"
#include "shell/liaisons.h"
#include "shell/modes.h"
#include "support/clientmessagerie.h"
#include "support/data/instantane.h"
#include "support/serveurs.h"

using namespace ModProcessus;

namespace {

const QDate Lundi(2026, 3, 16);

QDateTime le(int jours, int h, int m = 0) {
  return QDateTime(Lundi.addDays(jours), QTime(h, m));
}

// A task row as the planner writes it.
QString tache(int k, const QString &param1, const QString &suite = QString()) {
  return QStringLiteral("Processus (PRC1) (TRC%1)\r\n").arg(k) + LibelleTache(k) +
         QLatin1Char(':') + param1 + suite;
}

const QString Fait = QStringLiteral("\r\nTâche exécutée le 16/03/2026 10:00:00");
const QString Erreur = QStringLiteral("\r\nTâche exécutée avec erreur le 16/03/2026 10:00:00");

void reglerSmtp(const Support::ServeurSmtp &s) {
  BancProcessus::regler("TypeEnvoi", QStringLiteral("2"));
  BancProcessus::regler("SMTP", s.hote());
  BancProcessus::regler("PorSMTP", QString::number(s.port()));
  BancProcessus::regler("UseSSL", QStringLiteral("0"));
  BancProcessus::regler("CDOAuth", QStringLiteral("0"));
}

// A run whose question goes to the message box, as the program's binding gives it.
BilanExecution executer() {
  return ExecuterTaches(Systeme::QuestionParMessage());
}

}  // namespace

class TstExecutionTaches : public QObject {
  Q_OBJECT

  QStringList m_infos;

 private slots:
  void init() {
    Shell::LierOperations();
    m_infos.clear();
    LiensFenetre::liens().afficherInfo = [this](const QString &t) { m_infos << t; };
  }
  void cleanup() {
    Ecrans::DechargerTout();
    Modes::ReinitialiserOperations();
    LiensFenetre::Delier();
    LancerProcessus.Delier();
    FusionnerModele.Delier();
    FusionnerMail.Delier();
    EnvoyerMailTache.Delier();
    EcrireLogUtilisateurs.Delier();
    AfficherCategorieFiche.Delier();
    ActualiserListeCategories.Delier();
    DefinirImprimante({});
    DefinirDelaiImpression(30000);
    principale().Argument.clear();
  }

  void civilite_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("Marie") << "Marie Durand"
                           << "Madame";
    QTest::newRow("Jean") << "Jean Dupont"
                          << "Monsieur";
    QTest::newRow("Léa") << "Léa Martin"
                         << "Madame";
    QTest::newRow("deux lettres") << "Al Martin"
                                  << "";
    QTest::newRow("sans blanc") << "Durand"
                                << "";
    QTest::newRow("vide") << ""
                          << "";
  }
  void civilite() {
    QFETCH(QString, nom);
    QTEST(Civilite(nom), "attendu");
  }

  // Yesterday and today only, whatever the hour; reminders, plain events and done rows are
  // counted and left as they are; category changes are bound values.
  void fenetre_data() { Support::moteurs_data(); }
  void fenetre() {
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 a = b.societe(QStringLiteral("Durand SA"));
    const qint64 c = b.societe(QStringLiteral("Martin"));
    const qint64 e = b.societe(QStringLiteral("Dupont"));
    const qint64 ancien = b.evenement(a, le(-2, 23, 59), tache(5, QStringLiteral("Anciens")));
    const qint64 tard = b.evenement(a, le(0, 18), tache(5, QStringLiteral("Clients")));
    const qint64 hier = b.evenement(c, le(-1, 0), tache(5, QStringLiteral("Fidèles")));
    const qint64 rappel = b.evenement(a, le(0, 9), tache(2, QStringLiteral("Paul"), "\r\nVoir"));
    const qint64 simple = b.evenement(a, le(0, 11), QStringLiteral("RDV au siège"));
    const QString fait =
        tache(5, QStringLiteral("X")) + QStringLiteral("\r\nTâche exécutée le 15/03/2026 09:00:00");
    const qint64 dejaFait = b.evenement(a, le(0, 8), fait);
    const qint64 absente = b.evenement(9999, le(0, 8), tache(5, QStringLiteral("Clients")));
    const qint64 apostrophe = b.evenement(e, le(0, 8), tache(5, QStringLiteral("Clients d'été")));
    const qint64 demain = b.evenement(a, le(1, 0), tache(5, QStringLiteral("Demain")));

    const BilanExecution bilan = executer();
    QCOMPARE(bilan.lignes, 7);
    QCOMPARE(bilan.executees, 4);
    QCOMPARE(b.detail(ancien), tache(5, QStringLiteral("Anciens")));
    QCOMPARE(b.detail(demain), tache(5, QStringLiteral("Demain")));
    QCOMPARE(b.detail(tard), tache(5, QStringLiteral("Clients")) + Fait);
    QCOMPARE(b.detail(hier), tache(5, QStringLiteral("Fidèles")) + Fait);
    QCOMPARE(b.detail(rappel), tache(2, QStringLiteral("Paul"), "\r\nVoir"));
    QCOMPARE(b.detail(simple), QStringLiteral("RDV au siège"));
    QCOMPARE(b.detail(dejaFait), fait);
    QCOMPARE(b.detail(absente), tache(5, QStringLiteral("Clients")) + Fait);
    QCOMPARE(b.detail(apostrophe), tache(5, QStringLiteral("Clients d'été")) + Fait);
    // Rows are taken in number order: the last company changed holds the last category.
    QCOMPARE(b.categorie(a), QStringLiteral("Clients"));
    QCOMPARE(b.categorie(c), QStringLiteral("Fidèles"));
    QCOMPARE(b.categorie(e), QStringLiteral("Clients d'été"));

    QStringList attendu;
    for (int i = 1; i <= 7; ++i) attendu << QStringLiteral("Processus auto  %1").arg(i);
    attendu << QStringLiteral(" - Fin d'exécution des processus") << QString();
    QCOMPARE(m_infos, attendu);

    // A second run finds nothing left to do.
    QCOMPARE(executer().executees, 0);
  }

  // Mails from a template: "dest:" wins, the next row goes to its own company's contact; a
  // missing template is marked; a mail task without a company stays pending.
  void mails_data() { Support::moteurs_data(); }
  void mails() {
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    Support::ServeurSmtp smtp;
    QVERIFY2(smtp.disponible(), smtp.erreur());
    reglerSmtp(smtp);
    const qint64 a = b.societe(QStringLiteral("Durand SA"), QStringLiteral("Marie Durand"),
                               smtp.adresse(QStringLiteral("marie")));
    const qint64 c = b.societe(QStringLiteral("Martin"), QStringLiteral("Al Martin"),
                               smtp.adresse(QStringLiteral("al")));
    b.modele(QStringLiteral("Relance"), QStringLiteral("0"), QStringLiteral("Votre projet"),
             QStringLiteral("  <p>Bonjour, où en est votre projet ?</p>  "));
    const QString autre = smtp.adresse(QStringLiteral("autre"));
    const qint64 r1 =
        b.evenement(a, le(0, 9), tache(4, QStringLiteral("Relance"), "\r\ndest:" + autre));
    const qint64 r2 = b.evenement(c, le(0, 9), tache(4, QStringLiteral("Relance")));
    const qint64 r3 = b.evenement(a, le(0, 9), tache(4, QStringLiteral("Inconnu")));
    const qint64 r4 = b.evenement(-1, le(0, 9), tache(4, QStringLiteral("Relance")));

    executer();
    const QList<Support::MessageRecu> recus = smtp.messagesRecus();
    QCOMPARE(recus.size(), 2);
    QCOMPARE(recus.at(0).destinataires, QStringList{autre});
    QCOMPARE(recus.at(1).destinataires, QStringList{smtp.adresse(QStringLiteral("al"))});
    QCOMPARE(recus.at(0).expediteur, QStringLiteral("contact@societe.fr"));
    QVERIFY(recus.at(1).donnees.contains("Subject: Votre projet"));
    QVERIFY(recus.at(1).donnees.contains("Bonjour, o"));
    QCOMPARE(b.detail(r1), tache(4, QStringLiteral("Relance"), "\r\ndest:" + autre) + Fait);
    QCOMPARE(b.detail(r2), tache(4, QStringLiteral("Relance")) + Fait);
    QCOMPARE(b.detail(r3),
             tache(4, QStringLiteral("Inconnu")) +
                 QStringLiteral("\r\nTâche exécutée avec erreur (Modele manquant) le 16/03/2026 "
                                "10:00:00"));
    QCOMPARE(b.detail(r4), tache(4, QStringLiteral("Relance")));
  }

  // The company's contact name is anybody's (a received mail's sender names it): whatever it
  // holds, the unattended mail goes to the company's address alone.
  void nomContactHostile_data() { Support::moteurs_data(); }
  void nomContactHostile() {
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    Support::ServeurSmtp smtp;
    QVERIFY2(smtp.disponible(), smtp.erreur());
    reglerSmtp(smtp);
    const QString marie = smtp.adresse(QStringLiteral("marie"));
    const QString pirate = smtp.adresse(QStringLiteral("pirate"));
    const qint64 a =
        b.societe(QStringLiteral("Durand SA"), pirate + QStringLiteral(";Marie"), marie);
    b.modele(QStringLiteral("Relance"), QStringLiteral("0"), QStringLiteral("Votre projet"),
             QStringLiteral("<p>Bonjour</p>"));
    const qint64 r = b.evenement(a, le(0, 9), tache(4, QStringLiteral("Relance")));

    executer();
    const QList<Support::MessageRecu> recus = smtp.messagesRecus();
    QCOMPARE(recus.size(), 1);
    QCOMPARE(recus.at(0).destinataires, QStringList{marie});
    QCOMPARE(b.detail(r), tache(4, QStringLiteral("Relance")) + Fait);
  }

  // The process mail is merged as a campaign merges the same template: the subject's codes
  // too, and the civility and names of the contact record the mail goes to (the company's
  // address, else its main contact's name, else its first named contact); a company without
  // any contact keeps the name it gives its main contact.
  void fusionCommeCampagne_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("nomContact");
    QTest::addColumn<bool>("avecContact");
    QTest::addColumn<QString>("salutation");
    // With a contact the greeting is the campaign's (empty here: compared below).
    Support::lignesMoteurs("contact de l'adresse", QStringLiteral("Hélène Lefèvre"), true,
                           QString());
    Support::lignesMoteurs("contact nommé autrement", QStringLiteral("H. Lefèvre"), true,
                           QString());
    Support::lignesMoteurs("société sans contact", QStringLiteral("Hélène Lefèvre"), false,
                           QStringLiteral("Bonjour Madame Hélène Lefèvre,"));
  }
  void fusionCommeCampagne() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, nomContact);
    QFETCH(bool, avecContact);
    QFETCH(QString, salutation);
    BancProcessus b(moteur);
    QVERIFY2(b.ouvert(), b.erreur());
    Support::ServeurSmtp smtp;
    QVERIFY2(smtp.disponible(), smtp.erreur());
    reglerSmtp(smtp);
    const QString adresse = smtp.adresse(QStringLiteral("helene"));
    const qint64 a = b.societe(QStringLiteral("Lefèvre Conseil"), nomContact, adresse);
    qint64 helene = 0;
    if (avecContact) {
      // A nameless contact first, as the maintenance made them: never the one greeted.
      QVERIFY(Sql::inserer(QStringLiteral("Contacts"),
                           {{QStringLiteral("NumSoc"), a},
                            {QStringLiteral("Fonction"), QStringLiteral("Contact principal")}}) >
              0);
      helene = Sql::inserer(QStringLiteral("Contacts"),
                            {{QStringLiteral("NumSoc"), a},
                             {QStringLiteral("Nom"), QStringLiteral("Lefèvre")},
                             {QStringLiteral("Prenom"), QStringLiteral("Hélène")},
                             {QStringLiteral("Titre"), QStringLiteral("Mme")},
                             {QStringLiteral("Email"), adresse}});
      QVERIFY(helene > 0);
    }
    const QString sujet = QStringLiteral("Recrutement : notre offre pour #raisonsociale#");
    const QString corps = QStringLiteral("<p>Bonjour #titre# #prenom# #nom#,</p>");
    b.modele(QStringLiteral("Offre"), QStringLiteral("0"), sujet, corps);
    const qint64 r = b.evenement(a, le(0, 9), tache(4, QStringLiteral("Offre")));
    executer();
    QCOMPARE(b.detail(r), tache(4, QStringLiteral("Offre")) + Fait);
    const QList<Support::MessageRecu> recus = smtp.messagesRecus();
    QCOMPARE(recus.size(), 1);
    Releve::Email e;
    QVERIFY(e.ChargerMime(recus.at(0).donnees));
    QCOMPARE(e.Sujet(), QStringLiteral("Recrutement : notre offre pour Lefèvre Conseil"));
    const QString texte = Releve::HtmlVersTexte(e.Html()).simplified();
    QVERIFY2(!texte.contains(QStringLiteral("Monsieur")), qPrintable(texte));
    if (avecContact) {
      // The campaign's merge of the same template for the same contact.
      const Fusion::MailFusionne campagne =
          Fusion::FusionnerMail(sujet, corps, qint32(a), qint32(helene));
      QCOMPARE(e.Sujet(), campagne.sujet);
      QVERIFY2(texte.contains(Releve::HtmlVersTexte(campagne.corps).simplified()),
               qPrintable(texte + " / " + campagne.corps));
      QVERIFY(texte.contains(QStringLiteral("Hélène Lefèvre,")));
    } else {
      QVERIFY2(texte.contains(salutation), qPrintable(texte));
    }
  }

  // A mail refused by the server: the interactive copy asks whether to go on ("Annuler"
  // stops the run and leaves the row as it was); "Ok" or the "Auto" copy mark it with error.
  void echecMail() {
    BancProcessus b(Support::Moteur::SQLite);
    QVERIFY2(b.ouvert(), b.erreur());
    Support::ServeurSmtp smtp;
    QVERIFY2(smtp.disponible(), smtp.erreur());
    reglerSmtp(smtp);
    const qint64 a = b.societe(QStringLiteral("Durand SA"), QStringLiteral("Marie Durand"),
                               smtp.adresseRefusee());
    b.modele(QStringLiteral("Relance"), QStringLiteral("0"), QStringLiteral("S"),
             QStringLiteral("<p>x</p>"));
    const qint64 r1 = b.evenement(a, le(0, 9), tache(4, QStringLiteral("Relance")));
    const qint64 r2 = b.evenement(a, le(0, 9), tache(5, QStringLiteral("Clients")));

    Systeme::RepondeurEnregistreur repondeur;
    QStringList questions;
    bool reponse = false;
    const Systeme::Question poursuivre = [&](const QString &texte) {
      questions << texte;
      return reponse;
    };
    BilanExecution bilan = ExecuterTaches(poursuivre);
    QVERIFY(bilan.interrompu);
    // The question says why the mail did not leave: the server's refusal of the address.
    QCOMPARE(questions,
             QStringList{QStringLiteral("Le serveur SMTP a refusé le destinataire %1 : boîte aux "
                                        "lettres inconnue (réponse du serveur : « 550 5.1.1 <%1>: "
                                        "Recipient address rejected: User unknown »).\r\n"
                                        "Poursuivre le processus ?")
                             .arg(smtp.adresseRefusee())});
    QCOMPARE(repondeur.nombre(), 0);  // the run itself shows no other box
    QCOMPARE(b.detail(r1), tache(4, QStringLiteral("Relance")));
    QCOMPARE(b.detail(r2), tache(5, QStringLiteral("Clients")));

    questions.clear();
    reponse = true;
    bilan = ExecuterTaches(poursuivre);
    QVERIFY(!bilan.interrompu);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(b.detail(r1), tache(4, QStringLiteral("Relance")) + Erreur);
    QCOMPARE(b.detail(r2), tache(5, QStringLiteral("Clients")) + Fait);

    // The "Auto" copy asks nothing.
    principale().Argument = QStringLiteral("Auto");
    questions.clear();
    const qint64 r3 = b.evenement(a, le(0, 9), tache(4, QStringLiteral("Relance")));
    ExecuterTaches(poursuivre);
    QCOMPARE(questions.size(), 0);
    QCOMPARE(repondeur.nombre(), 0);
    QCOMPARE(b.detail(r3), tache(4, QStringLiteral("Relance")) + Erreur);
    QVERIFY(Systeme::LireFichier(Plateforme::DossierTemp() + QStringLiteral("/SuiviProcessVyn.txt"))
                .contains(QStringLiteral("16/03/2026 10:00:00 : processus exec taches")));
    // The status line of the second run only: the first stopped on its first row.
    QCOMPARE(
        m_infos.filter(QStringLiteral("Processus auto")),
        QStringList({QStringLiteral("Processus auto  1"), QStringLiteral("Processus auto  2")}));
  }

  // The desktop mail client only shows a mail: with no window, nothing is handed to it and
  // the task is marked with error.
  void clientDeMessagerie() {
    BancProcessus b(Support::Moteur::SQLite);
    QVERIFY2(b.ouvert(), b.erreur());
    Support::ClientMessagerieTemoin client(b.env->nouveauDossier(QStringLiteral("bin")));
    QVERIFY(client.pret());
    BancProcessus::regler("TypeEnvoi", QStringLiteral("1"));
    principale().Argument = QStringLiteral("Auto");
    const qint64 a = b.societe(QStringLiteral("Durand SA"), QStringLiteral("Marie Durand"),
                               QStringLiteral("marie@durand.fr"));
    b.modele(QStringLiteral("Relance"), QStringLiteral("0"), QStringLiteral("S"),
             QStringLiteral("<p>x</p>"));
    const qint64 r = b.evenement(a, le(0, 9), tache(4, QStringLiteral("Relance")));
    executer();
    client.retirer();
    QCOMPARE(b.detail(r), tache(4, QStringLiteral("Relance")) + Erreur);
    QVERIFY(!client.appele());
  }

  // With the window shown, the desktop mail client gets the mail and shows it: the task is
  // marked as handed to the client, not as sent (the user may still give it up there); a run
  // does not take it again.
  void clientDeMessagerieAffiche() {
    BancProcessus b(Support::Moteur::SQLite);
    QVERIFY2(b.ouvert(), b.erreur());
    Support::ClientMessagerieTemoin client(b.env->nouveauDossier(QStringLiteral("bin")));
    QVERIFY(client.pret());
    BancProcessus::regler("TypeEnvoi", QStringLiteral("1"));
    BancProcessus::regler("MonEmail", QStringLiteral("moi@exemple.fr"));
    principale().Visible = true;
    const qint64 a = b.societe(QStringLiteral("Durand SA"), QStringLiteral("Marie Durand"),
                               QStringLiteral("marie@durand.fr"));
    b.modele(QStringLiteral("Relance"), QStringLiteral("0"), QStringLiteral("S"),
             QStringLiteral("<p>x</p>"));
    const qint64 r = b.evenement(a, le(0, 9), tache(4, QStringLiteral("Relance")));
    Systeme::RepondeurEnregistreur repondeur;
    const BilanExecution bilan = executer();
    QCOMPARE(bilan.executees, 1);
    QCOMPARE(bilan.enErreur, 0);
    QCOMPARE(b.detail(r),
             tache(4, QStringLiteral("Relance")) +
                 QStringLiteral("\r\nTâche exécutée : e-mail remis au client de messagerie, "
                                "envoi non confirmé, le 16/03/2026 10:00:00"));
    QTRY_VERIFY(client.appels().contains(QStringLiteral("marie@durand.fr")));
    // Done for the runs that follow: the client is not opened again.
    executer();
    client.retirer();
    QCOMPARE(client.appels().count(QStringLiteral("marie@durand.fr")), 1);
    QCOMPARE(repondeur.nombre(), 0);
    principale().Visible = false;
  }

  // The print task: the page merged for the company (and its own candidate, never another
  // one) goes to the printer without a dialog; no printer marks an error; a missing
  // template leaves the task pending.
  void impression_data() { Support::moteurs_data(); }
  void impression() {
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 a = b.societe(QStringLiteral("Durand SA"), {}, {}, QStringLiteral("CANDIDATS"));
    const qint64 c = b.societe(QStringLiteral("Martin"));
    Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("Nom"), QStringLiteral("Autre")},
                                        {QStringLiteral("Fonction"), QStringLiteral("Pilote")},
                                        {QStringLiteral("NumSoc"), c + 100}});
    Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("Nom"), QStringLiteral("Durand")},
                                        {QStringLiteral("Fonction"), QStringLiteral("Soudeuse")},
                                        {QStringLiteral("NumSoc"), a}});
    b.modele(QStringLiteral("Lettre"), QStringLiteral("1"), QString(),
             QStringLiteral("<html><body><h1>Lettre pour #raisonsociale#</h1><p>#FonctionCV#</p>"
                            "</body></html>"));
    const QString pdf = b.env->dossierTemp() + QStringLiteral("/impression.pdf");
    DefinirImprimante([pdf] {
      auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
      p->setOutputFormat(QPrinter::PdfFormat);
      p->setOutputFileName(pdf);
      return p;
    });
    const qint64 r1 = b.evenement(a, le(0, 9), tache(6, QStringLiteral("Lettre")));
    const qint64 r2 = b.evenement(a, le(0, 9), tache(6, QStringLiteral("Absente")));
    executer();
    QCOMPARE(b.detail(r1), tache(6, QStringLiteral("Lettre")) + Fait);
    QCOMPARE(b.detail(r2), tache(6, QStringLiteral("Absente")));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5).startsWith("%PDF"));
    const QString page =
        Systeme::LireTexte(Plateforme::DossierTemp() + QStringLiteral("/TempOrvelle.html"));
    QVERIFY2(page.contains(QStringLiteral("Lettre pour Durand SA")), qPrintable(page));
    QVERIFY(page.contains(QStringLiteral("Soudeuse")));

    // Another company: no candidate of its own, so none is merged.
    const qint64 r3 = b.evenement(c, le(0, 9), tache(6, QStringLiteral("Lettre")));
    executer();
    QCOMPARE(b.detail(r3), tache(6, QStringLiteral("Lettre")) + Fait);
    const QString page2 =
        Systeme::LireTexte(Plateforme::DossierTemp() + QStringLiteral("/TempOrvelle.html"));
    QVERIFY(page2.contains(QStringLiteral("Lettre pour Martin")));
    QVERIFY(!page2.contains(QStringLiteral("Soudeuse")));
    QVERIFY(!page2.contains(QStringLiteral("Pilote")));

    // No printer: error, not done, and the reason said on the task's row, in the error log and
    // in the run's account.
    DefinirImprimante([] { return std::unique_ptr<QPrinter>(); });
    const qint64 r4 = b.evenement(c, le(0, 9), tache(6, QStringLiteral("Lettre")));
    CompteRendu::Ouvrir();
    ExecuterTachesProcessus(Systeme::QuestionParMessage());
    const QString raison = QStringLiteral("aucune imprimante n'est installée sur ce poste");
    QCOMPARE(b.detail(r4),
             tache(6, QStringLiteral("Lettre")) + Erreur + QStringLiteral(" : ") + raison);
    QVERIFY2(CompteRendu::Lignes().join(u'|').contains(
                 QStringLiteral("1 tâche(s) de processus en erreur : ") + raison),
             qPrintable(CompteRendu::Lignes().join(u'|')));
    CompteRendu::Fermer();
    QVERIFY(
        Systeme::LireTexte(Systeme::FichierLogErreurs(Horloge::aujourdhui()))
            .contains(QStringLiteral("Impression de la tâche %1 impossible : ").arg(r4) + raison));
  }

  // A row another copy claimed a moment ago is left to it; a claim left long ago is taken
  // over and disappears in the mark; a run started while another one carries out a task
  // (here from inside the mail's sending) does not carry it out again.
  void reservation_data() { Support::moteurs_data(); }
  void reservation() {
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    BancProcessus::regler("TypeEnvoi", QStringLiteral("2"));
    const qint64 a = b.societe(QStringLiteral("Durand SA"), QStringLiteral("Marie Durand"),
                               QStringLiteral("marie@durand.fr"));
    b.modele(QStringLiteral("Relance"), QStringLiteral("0"), QStringLiteral("S"),
             QStringLiteral("<p>x</p>"));
    const QString recente =
        tache(5, QStringLiteral("Clients")) +
        QStringLiteral("\r\nTâche en cours d'exécution le 16/03/2026 09:50:00 (poste 12)");
    const QString ancienne =
        tache(5, QStringLiteral("Fidèles")) +
        QStringLiteral("\r\nTâche en cours d'exécution le 16/03/2026 09:00:00 (poste 12)");
    const qint64 r1 = b.evenement(a, le(0, 9), recente);
    const qint64 r2 = b.evenement(a, le(0, 9), ancienne);
    const qint64 r3 = b.evenement(a, le(0, 9), tache(4, QStringLiteral("Relance")));
    int envois = 0;
    int pendant = -1;
    EnvoyerMailTache.Lier([&](const MailTache &) {
      ++envois;
      pendant = executer().executees;
      return EnvoiTache::Envoye;
    });
    executer();
    QCOMPARE(b.detail(r1), recente);
    QCOMPARE(b.detail(r2), tache(5, QStringLiteral("Fidèles")) + Fait);
    QCOMPARE(b.categorie(a), QStringLiteral("Fidèles"));
    QCOMPARE(envois, 1);
    QCOMPARE(pendant, 0);
    QCOMPARE(b.detail(r3), tache(4, QStringLiteral("Relance")) + Fait);
  }

  // A task acts for the user its row names, in the "Auto" copy as in a user's: a user of
  // service LYON without right 0 changes no company, not even one of his service; a user of
  // that service with right 0 changes his service's companies only; a mail for a company he may
  // not see is not sent. An administrator's task, and a row planned before (no such line), act
  // as the copy does. Each refused task is marked in error with the refusal text.
  void mandant_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<bool>("auto_");
    Support::lignesMoteurs("copie Auto", true);
    Support::lignesMoteurs("copie d'un utilisateur", false);
  }
  void mandant() {
    QFETCH(bool, auto_);
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    BancProcessus::regler("TypeEnvoi", QStringLiteral("2"));
    b.modele(QStringLiteral("Relance"), QStringLiteral("0"), QStringLiteral("S"),
             QStringLiteral("<p>x</p>"));
    QStringList sansDroit0(18, QStringLiteral("1"));
    sansDroit0[0] = QStringLiteral("0");
    qint64 lyon = 0, paris = 0;
    {
      const Support::SemisDeTest semis;
      for (const auto &[nom, droits] :
           {std::pair{"Ines", sansDroit0.join(u';') + u';'},
            std::pair{"Lea", QStringList(18, QStringLiteral("1")).join(u';') + u';'}})
        Sql::inserer(QStringLiteral("Utilisateurs"),
                     {{QStringLiteral("UserName"), QString::fromLatin1(nom).toLower()},
                      {QStringLiteral("ComputerName"), QStringLiteral("poste")},
                      {QStringLiteral("Utilisateur"), QString::fromLatin1(nom)},
                      {QStringLiteral("Droits"), droits},
                      {QStringLiteral("Parametres"), QStringLiteral("MonService=LYON\r\n")}});
      lyon = b.societe(QStringLiteral("Lyon SA"), QStringLiteral("Marie Durand"),
                       QStringLiteral("marie@lyon.fr"), QStringLiteral("Clients"));
      paris = b.societe(QStringLiteral("Paris SA"), QStringLiteral("Jean Petit"),
                        QStringLiteral("jean@paris.fr"), QStringLiteral("Clients"));
      Sql::modifier(QStringLiteral("Societes"),
                    {{QStringLiteral("Proprietaire"), QStringLiteral("Lyon")}},
                    Filtre(QStringLiteral("Num = ?"), {lyon}));
      Sql::modifier(QStringLiteral("Societes"),
                    {{QStringLiteral("Proprietaire"), QStringLiteral("Paris")}},
                    Filtre(QStringLiteral("Num = ?"), {paris}));
    }
    const auto pour = [](const QString &u) { return QStringLiteral("\r\nAu nom de : ") + u; };
    const QString prospects = QStringLiteral("PROSPECTS");
    struct Cas {
      qint64 societe;
      QString texte;
    };
    const QList<Cas> cas = {
        {paris, tache(5, prospects, pour(QStringLiteral("Ines")))},
        {lyon, tache(5, prospects, pour(QStringLiteral("Ines")))},
        {paris, tache(4, QStringLiteral("Relance"), pour(QStringLiteral("Lea")))},
        {paris, tache(5, QStringLiteral("Fidèles"), pour(QStringLiteral("Lea")))},
        {lyon, tache(5, QStringLiteral("Fidèles"), pour(QStringLiteral("Lea")))},
        {paris, tache(5, QStringLiteral("Anciens"), pour(QStringLiteral("Personne")))},
    };
    QList<qint64> rangs;
    for (const Cas &c : cas) rangs << b.evenement(c.societe, le(0, 9), c.texte);
    int envois = 0;
    EnvoyerMailTache.Lier([&](const MailTache &) {
      ++envois;
      return EnvoiTache::Envoye;
    });
    if (auto_) principale().Argument = QStringLiteral("Auto");
    const BilanExecution bilan = executer();
    principale().Argument.clear();
    const QString refus = Erreur + QStringLiteral(" : ") + Fonctionnel::TexteSansDroits();
    QCOMPARE(envois, 0);
    QCOMPARE(b.categorie(lyon), QStringLiteral("Fidèles"));
    QCOMPARE(b.categorie(paris), QStringLiteral("Clients"));
    QCOMPARE(b.detail(rangs[0]), cas[0].texte + refus);
    QCOMPARE(b.detail(rangs[1]), cas[1].texte + refus);
    QCOMPARE(b.detail(rangs[2]), cas[2].texte + refus);
    QCOMPARE(b.detail(rangs[3]), cas[3].texte + refus);
    QCOMPARE(b.detail(rangs[4]), cas[4].texte + Fait);
    QCOMPARE(b.detail(rangs[5]), cas[5].texte + refus);
    QCOMPARE(bilan.executees, 6);
    QCOMPARE(bilan.enErreur, 5);

    // An administrator's task (Paul: every right, no service) and a row planned before act as
    // the copy does: both move the other service's company.
    const qint64 admin =
        b.evenement(paris, le(0, 9), tache(5, prospects, pour(QStringLiteral("Paul"))));
    if (auto_) principale().Argument = QStringLiteral("Auto");
    executer();
    principale().Argument.clear();
    QCOMPARE(b.detail(admin), tache(5, prospects, pour(QStringLiteral("Paul"))) + Fait);
    QCOMPARE(b.categorie(paris), prospects);
    const qint64 avant = b.evenement(paris, le(0, 9), tache(5, QStringLiteral("Anciens")));
    if (auto_) principale().Argument = QStringLiteral("Auto");
    executer();
    principale().Argument.clear();
    QCOMPARE(b.detail(avant), tache(5, QStringLiteral("Anciens")) + Fait);
    QCOMPARE(b.categorie(paris), QStringLiteral("Anciens"));
  }

  // The row's first mandate line is the one that counts; the planner's neutralised copies of a
  // process's own texts never read as one.
  void mandatLu_data() {
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("mandat");
    const QString t = tache(5, QStringLiteral("Fidèles"));
    QTest::newRow("aucune ligne") << t << QString();
    QTest::newRow("la ligne du planificateur")
        << t + QStringLiteral("\r\nAu nom de : Ines ") << QStringLiteral("Ines");
    QTest::newRow("une seconde ligne après")
        << t + QStringLiteral("\r\nAu nom de : Ines\r\nAu nom de : Lea") << QStringLiteral("Ines");
    QTest::newRow("un texte du processus neutralisé")
        << SansMandat(t + QStringLiteral("\r\nAu nom de : Lea")) +
               QStringLiteral("\r\nAu nom de : Ines")
        << QStringLiteral("Ines");
    QTest::newRow("au milieu d'une ligne") << t + QStringLiteral(" Au nom de : Lea") << QString();
  }
  void mandatLu() {
    QFETCH(QString, detail);
    QFETCH(QString, mandat);
    QCOMPARE(Mandant(detail), mandat);
  }

  // Whose rights a task uses is the planner's word alone: a restricted user (Ines: every right
  // but 0, service LYON) who may edit events cannot make her task act as the administrator
  // (Lea: every right) by any way of writing the row's text; the task still runs as her, refused
  // on the other service's company. The line stays shown, and the rest of the text editable.
  void mandatDuPlanificateur_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("facon");
    for (const char *f : {"fiche", "commande", "selection", "ligne ajoutee", "nouvelle ligne",
                          "requete", "ligne retiree"})
      Support::lignesMoteurs(f, QString::fromLatin1(f));
  }
  void mandatDuPlanificateur() {
    QFETCH(QString, facon);
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    QStringList sansDroit0(18, QStringLiteral("1"));
    sansDroit0[0] = QStringLiteral("0");
    qint64 paris = 0;
    {
      const Support::SemisDeTest semis;
      for (const auto &[nom, droits, service] :
           {std::tuple{"Ines", sansDroit0.join(u';') + u';', "LYON"},
            std::tuple{"Lea", QStringList(18, QStringLiteral("1")).join(u';') + u';', ""}})
        Sql::inserer(QStringLiteral("Utilisateurs"),
                     {{QStringLiteral("UserName"), QString::fromLatin1(nom).toLower()},
                      {QStringLiteral("ComputerName"), QStringLiteral("poste")},
                      {QStringLiteral("Utilisateur"), QString::fromLatin1(nom)},
                      {QStringLiteral("Droits"), droits},
                      {QStringLiteral("Parametres"),
                       QStringLiteral("MonService=%1\r\n").arg(QLatin1String(service))}});
      paris = b.societe(QStringLiteral("Paris SA"), QStringLiteral("Jean Petit"),
                        QStringLiteral("jean@paris.fr"), QStringLiteral("Clients"));
      Sql::modifier(QStringLiteral("Societes"),
                    {{QStringLiteral("Proprietaire"), QStringLiteral("Paris")}},
                    Filtre(QStringLiteral("Num = ?"), {paris}));
    }
    const QString prospects = QStringLiteral("PROSPECTS");
    const QString planifiee = tache(5, prospects, QStringLiteral("\r\nAu nom de : Ines"));
    const qint64 rang = b.evenement(paris, le(0, 9), planifiee);
    QCOMPARE(Mandant(b.detail(rang)), QStringLiteral("Ines"));

    // Ines at her desk, with right 2: she edits the row.
    principale().Utilisateur = QStringLiteral("Ines");
    principale().Droits = sansDroit0.join(u';') + u';';
    const QString versLea = tache(5, prospects, QStringLiteral("\r\nAu nom de : Lea"));
    const Filtre ceRang(QStringLiteral("Num = ?"), {rang});
    // What each way says: the writer's refusal, never a success.
    QString refus;
    const auto fiche = [&refus](const Fiches::Resultat &r) {
      refus = r.erreur.text();
      return r.ecrit();
    };
    QSqlError erreur;
    bool ecrit = true;
    if (facon == QLatin1String("fiche")) {
      ecrit = fiche(
          Fiches::Evenements().modifier(rang, {{QStringLiteral("Detail"), {planifiee, versLea}}}));
    } else if (facon == QLatin1String("commande")) {
      ecrit = fiche(Fiches::Evenements().ecrire(rang, {{QStringLiteral("Detail"), versLea}}));
    } else if (facon == QLatin1String("selection")) {
      ecrit = Fiches::Evenements().modifierTous({{QStringLiteral("Detail"), versLea}}, ceRang,
                                                &erreur) > 0;
      refus = erreur.text();
    } else if (facon == QLatin1String("ligne ajoutee")) {
      // A line the base appends to the text: refused, though the first line would still count.
      ecrit = Fiches::Evenements().calculerTous(
                  Filtre(QStringLiteral("Detail = ") +
                             Sql::concat({QStringLiteral("Detail"), QStringLiteral("?")}),
                         {QStringLiteral("\r\nAu nom de : Lea")}),
                  ceRang, &erreur) > 0;
      refus = erreur.text();
    } else if (facon == QLatin1String("nouvelle ligne")) {
      // A task typed whole, as if the planner had written it.
      ecrit = fiche(
          Fiches::Evenements().inserer({{QStringLiteral("NumSoc"), paris},
                                        {QStringLiteral("DateEvenement"), le(0, 9)},
                                        {QStringLiteral("Utilisateur"), QStringLiteral("Systeme")},
                                        {QStringLiteral("Detail"), versLea}}));
    } else if (facon == QLatin1String("requete")) {
      ecrit = Sql::modifier(QStringLiteral("Evenements"), {{QStringLiteral("Detail"), versLea}},
                            ceRang) > 0;
      refus = Sql::DerniereErreur().text();
    } else {
      // Without its line, the row would act as the copy that runs it.
      ecrit = fiche(Fiches::Evenements().modifier(
          rang, {{QStringLiteral("Detail"), {planifiee, tache(5, prospects)}}}));
    }
    QVERIFY(!ecrit);
    QCOMPARE(refus, RefusMandat());
    QCOMPARE(b.detail(rang), planifiee);
    QCOMPARE(b.evenements(paris).size(), 1);
    // The rest of the row stays hers to write: a note under the planner's line.
    const QString note = planifiee + QStringLiteral("\r\nRappeler avant");
    QVERIFY(Fiches::Evenements()
                .modifier(rang, {{QStringLiteral("Detail"), {planifiee, note}}})
                .ecrit());
    principale().reinitialiser();

    // The hidden copy runs the task: as Ines, refused on a company she may not change.
    principale().Argument = QStringLiteral("Auto");
    const BilanExecution bilan = executer();
    principale().Argument.clear();
    QCOMPARE(bilan.enErreur, 1);
    QCOMPARE(b.categorie(paris), QStringLiteral("Clients"));
    QCOMPARE(b.detail(rang),
             note + Erreur + QStringLiteral(" : ") + Fonctionnel::TexteSansDroits());
  }

  // A task planned with the trash's name (a process saved before its editor refused it) puts
  // no company there, in a user's copy as in the hidden one: marked in error with the trash's
  // sentence; a category with a character one cannot see is stored without it.
  void categorieCorbeille_data() { Support::moteurs_data(); }
  void categorieCorbeille() {
    BancProcessus b(Support::moteurCourant());
    QVERIFY2(b.ouvert(), b.erreur());
    const qint64 a = b.societe(QStringLiteral("Durand SA"));
    const qint64 c = b.societe(QStringLiteral("Martin"));
    const QString trash = QStringLiteral(" corbeille\u200B ");
    const qint64 refusee = b.evenement(a, le(0, 9), tache(5, trash));
    const qint64 invisible = b.evenement(c, le(0, 9), tache(5, QStringLiteral("Fidèles\u200B")));
    executer();
    const QString refus = Categories::RefusNomCategorie(trash);
    QVERIFY(refus.contains(QStringLiteral("corbeille")));
    QCOMPARE(b.detail(refusee), tache(5, trash) + Erreur + QStringLiteral(" : ") + refus);
    QCOMPARE(b.categorie(a), QStringLiteral("Pistes"));
    QCOMPARE(b.detail(invisible), tache(5, QStringLiteral("Fidèles\u200B")) + Fait);
    QCOMPARE(b.categorie(c), QStringLiteral("Fidèles"));
  }

  void reglageNePasExecuter() {
    BancProcessus b(Support::Moteur::SQLite);
    QVERIFY2(b.ouvert(), b.erreur());
    BancProcessus::regler("NePasExecuterProcessus", QStringLiteral("1"));
    const qint64 a = b.societe(QStringLiteral("Durand SA"));
    const qint64 r = b.evenement(a, le(0, 9), tache(5, QStringLiteral("Clients")));
    QVERIFY(Modes::operations().ExecuterTachesProcessus);
    Modes::operations().ExecuterTachesProcessus();
    QCOMPARE(b.detail(r), tache(5, QStringLiteral("Clients")));
    BancProcessus::regler("NePasExecuterProcessus", QStringLiteral("0"));
    Modes::operations().ExecuterTachesProcessus();
    QCOMPARE(b.detail(r), tache(5, QStringLiteral("Clients")) + Fait);
  }
};

QTEST_MAIN(TstExecutionTaches)
#include "tst_executiontaches.moc"
