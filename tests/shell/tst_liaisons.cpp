// The start-up binding list: what one folder asks of another reaches the provider once the
// shell has bound it (the candidate screen's link sets from the job offers' links).
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <optional>

#include "agenda/ecransagenda.h"
#include "agenda/formlisteactions.h"
#include "candidates/voletscv.h"
#include "common/arbres.h"
#include "common/avis.h"
#include "common/ecrans.h"
#include "common/horloge.h"
#include "common/message.h"
#include "common/operation.h"
#include "common/principale.h"
#include "common/scriptjson.h"
#include "companies/financesociete.h"
#include "companies/formsocietes.h"
#include "companies/reglessocietes.h"
#include "data/parametres.h"
#include "data/schema.h"
#include "data/sql.h"
#include "events/analysetexte.h"
#include "events/modevenements.h"
#include "imports/assistimportsoc.h"
#include "imports/contactsoutlook.h"
#include "mail/modemails.h"
#include "mailfolder/boitereception.h"
#include "mailfolder/dossieroutlook.h"
#include "mailfolder/evtoutlook.h"
#include "mailfolder/rdvoutlook.h"
#include "settings/comptespages.h"
#include "shell/formaccueil.h"
#include "shell/liaisons.h"
#include "shell/modes.h"
#include "shell/ouverture.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/shell/liaisonsprogramme.h"
#include "sync/gcalmodule.h"

namespace {

// Every operation of the program unbound, as before the start-up binding list runs.
void toutDelier() {
  for (OperationDeclaree *o : RegistreOperations::Toutes()) o->Delier();
}

// Answers the next dialog of type D as soon as it is shown.
template <class D>
void repondre(std::function<void(D *)> reponse) {
  auto *minuterie = new QTimer;
  QObject::connect(minuterie, &QTimer::timeout, [minuterie, reponse] {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *d = qobject_cast<D *>(w); d && d->isVisible()) {
        minuterie->stop();
        minuterie->deleteLater();
        reponse(d);
        return;
      }
  });
  minuterie->start(10);
}

}  // namespace

class TstLiaisons : public QObject {
  Q_OBJECT

 private slots:
  // The start-up binding list that main() runs leaves no operation unbound but those declared
  // optional; the failure names each one left unbound.
  void toutesLesOperationsLiees() {
    Support::Environnement env;
    toutDelier();
    Shell::LierDemarrage();
    const QStringList nonLiees = RegistreOperations::NonLiees();
    QVERIFY2(nonLiees.isEmpty(), qPrintable(QStringLiteral("Opérations non liées au démarrage : ") +
                                            nonLiees.join(QStringLiteral(", "))));
    // The registry sees the operations of every folder that declares some (a library left
    // out of the program's loading would hide its own).
    QStringList noms;
    for (const OperationDeclaree *o : RegistreOperations::Toutes()) {
      noms << QString::fromLatin1(o->Nom());
      if (o->EstOptionnelle())
        QVERIFY2(o->RaisonOptionnelle() && *o->RaisonOptionnelle(), o->Nom());
    }
    for (const char *nom : {"Systeme::AfficheurMessage",
                            "FormBasDePage::Impression",
                            "FormInfo::LibelleRegion",
                            "ModTelephone::AfficherAppelEntrant",
                            "Systeme::AfficheurChoix",
                            "Ecrans::AfficherSectionGuide",
                            "Ecrans::CampagneEnCours",
                            "Ecrans::AfficherOffre",
                            "Ecrans::OffreAffichee",
                            "Ecrans::AfficherEvenement",
                            "Fonctionnel::QuestionOuvertureTardive",
                            "Fonctionnel::AnnonceOuvertureTardive",
                            "ModEmails::SaisieAdresse",
                            "ContactsOutlook::ChoixDossier",
                            "Outlook::ChoixDossierBoite",
                            "ModTelephone::PaysCarteCV",
                            "ModProcessus::LancerProcessus",
                            "LiensFenetre::icones",
                            "LiensFenetre::menus",
                            "Outlook::InfoOutlook",
                            "ModEvenements::JourFicheAction",
                            "RecupMails::MAJbaseCourrier",
                            "AssistImportSoc::MAJbaseCourrier",
                            "ModProcessus::FusionnerModele",
                            "ArbreSocietes::ChercherContactParTel",
                            "VuesAgenda::SynchroAgendaGoogle",
                            "VoletsCV::FermerVoletAO",
                            "VoletsCV::RestaurerVoletAO",
                            "ServicesAO::AfficherOffreWeb",
                            "PageGoogle::consentement",
                            "PageTelephonie::commande",
                            "CourrierRecu::AjoutAlerte",
                            "FormMailing::ComposerNumero",
                            "Appels::ComposerNumero",
                            "Ouverture::ChargerRecurrents",
                            "FormAccueil::ListeRecue",
                            "FormPopMenu::TrouverSocieteTexte",
                            "ModCVWeb::ArbreCV",
                            "ModCVWeb::Carte"})
      QVERIFY2(noms.contains(QString::fromLatin1(nom)), nom);
    Shell::DelierMessage();
    toutDelier();
  }

  void affectations_data() { Support::moteurs_data(); }
  void affectations() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QDateTime quand(QDate(2026, 11, 2), QTime(10, 0));
    const struct {
      int cv;
      const char *categorie;
    } liens[] = {{12, "Pressentis"}, {45, "Entretien client"}, {7, "Rejetés"}};
    for (const auto &l : liens)
      QVERIFY(Sql::executer(QStringLiteral("INSERT INTO CVAO (NumCV, NumAO, Categorie, DateLien) "
                                           "VALUES (?, 3, ?, ?)"),
                            {l.cv, QString::fromUtf8(l.categorie), quand})
                  .isActive());
    Shell::LierOperations();
    const VoletsCV::Affectations a = VoletsCV::ChargerAffectations();
    QCOMPARE(a.pressenties, QStringLiteral(" 12 "));
    QCOMPARE(a.affectations, QStringLiteral(" 45 "));
    VoletsCV::ChargerAffectations.Delier();
  }

  // The company card's quick entry numbers an invoice and a credit note through the start-up's
  // binding, as the finance window numbers them: each goes on from the last number of its own
  // sequence.
  void numerosSaisieRapide_data() { Support::moteurs_data(); }
  void numerosSaisieRapide() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const qint64 societe = Sql::inserer(
        QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), QStringLiteral("DUPRE")}});
    QVERIFY(societe > 0);
    for (const auto &[type, numero] : {std::pair{"Facture", 41}, std::pair{"Avoir", 6}})
      QVERIFY(Sql::inserer(QStringLiteral("Finance"),
                           {{QStringLiteral("NumSoc"), societe},
                            {QStringLiteral("TypeDocument"), QString::fromLatin1(type)},
                            {QStringLiteral("Numero"), numero}}) > 0);
    Support::LiaisonsProgramme demarrage;
    FinanceSociete::Saisie s;
    s.numSoc = societe;
    s.totalHT = QStringLiteral("100");
    s.totalTTC = QStringLiteral("120");
    s.tva = QStringLiteral("20");
    s.devise = QStringLiteral("Eur");
    s.utilisateur = QStringLiteral("Paul");
    const QDateTime quand(QDate(2026, 3, 16), QTime(10, 0));
    const auto numero = [&s, &quand](const char *type) -> qint64 {
      s.typeDocument = QString::fromLatin1(type);
      const FinanceSociete::Ecriture e = FinanceSociete::Enregistrer(s, quand);
      if (!e.ok) return -1;
      return Sql::valeur(QStringLiteral("SELECT Numero FROM Finance WHERE Num = ?"), {e.numFinance})
          .toLongLong();
    };
    QCOMPARE(numero("Facture"), 42);
    QCOMPARE(numero("Avoir"), 7);
    QCOMPARE(numero("Facture"), 43);
  }

  // The opening loads the user's collective events; the event operations paint the company
  // screen's tree once that screen is loaded.
  void evenements_data() { Support::moteurs_data(); }
  void evenements() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    const qint64 num = Sql::inserer(
        QStringLiteral("Evenements"),
        {{QStringLiteral("NumSoc"), 4},
         {QStringLiteral("DateEvenement"), QDateTime(QDate(2026, 3, 18), QTime(9, 0))},
         {QStringLiteral("DateCreationEvt"), QDateTime(QDate(2026, 3, 10), QTime(9, 0))},
         {QStringLiteral("Detail"), QStringLiteral("Réunion budget")},
         {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
    QVERIFY(num > 0);
    Shell::LierOperations();
    QVERIFY(Ouverture::operations().ChargerEvtCollectifs);
    QVERIFY(Ouverture::operations().ChargerRecurrents);
    Ouverture::operations().ChargerEvtCollectifs();
    QCOMPARE(principale().MenuEvenementCollectif, QStringList{QStringLiteral("18/03 - Réunion")});
    QCOMPARE(principale().Collectifs, QLatin1Char(' ') + QString::number(num));

    QVERIFY(!ModEvenements::ListeSocietesAffichee().arbre);
    auto *ecran = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
    QVERIFY(ecran);
    const ModEvenements::ListeSocietesVue vue = ModEvenements::ListeSocietesAffichee();
    QCOMPARE(vue.arbre, static_cast<QTreeWidget *>(ecran->liste));
    QVERIFY(vue.image);
    // The event card's print and help reach the print service and the home screen.
    QVERIFY(ModEvenements::ImprimerEvenement.EstLiee());
    QVERIFY(Ecrans::AfficherSectionGuide.EstLiee());
    ModEvenements::ImprimerEvenement.Delier();
    Ecrans::AfficherSectionGuide.Delier();
    // The action list prints through the print service and gives its place to the day view.
    QVERIFY(ListeActions::ImprimerActions.EstLiee());
    QVERIFY(ListeActions::AfficherDetailJour.EstLiee());
    ListeActions::ImprimerActions.Delier();
    ListeActions::AfficherDetailJour.Delier();
    Ecrans::DechargerTout();
    ModEvenements::ListeSocietesAffichee.Delier();
    Ouverture::ReinitialiserOperations();
  }

  // The marks of a planned action reach a company whose group of a large tree is still closed
  // (its items wait until needed), and go when the action is done, as the shell binds the tree.
  void marquesGroupeFerme_data() { Support::moteurs_data(); }
  void marquesGroupeFerme() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    qint64 cible = 0;
    {
      Sql::Transaction t;
      for (int i = 0; i < 120; ++i)
        for (const char *categorie : {"Clients", "Prospects"}) {
          const qint64 n = Sql::inserer(
              QStringLiteral("Societes"),
              {{QStringLiteral("RaisonSociale"),
                QStringLiteral("%1 %2").arg(QLatin1String(categorie)).arg(i, 3, 10, QChar(u'0'))},
               {QStringLiteral("Categorie"), QLatin1String(categorie)},
               {QStringLiteral("NomContact"), QString()}});
          if (i == 60 && QLatin1String(categorie) == QLatin1String("Clients")) cible = n;
        }
      QVERIFY(t.valider());
    }
    Shell::LierOperations();
    auto *ecran = qobject_cast<FormProspect *>(Ecrans::Obtenir(QStringLiteral("FormProspect")));
    QVERIFY(ecran && ecran->liste);
    ecran->resize(1300, 700);
    ecran->show();
    QVERIFY(ecran->Charge());
    QTreeWidgetItem *clients = nullptr;
    for (int i = 0; i < ecran->liste->topLevelItemCount(); ++i)
      if (ecran->liste->topLevelItem(i)->text(0) == QStringLiteral("Clients"))
        clients = ecran->liste->topLevelItem(i);
    QVERIFY(clients);
    QCOMPARE(clients->childCount(), 0);  // closed: its companies wait
    const auto image = [](const QTreeWidgetItem *n) {
      return n->data(0, Fonctionnel::RoleImageNoeud).toInt();
    };
    using namespace ModEvenements::ImagesSocietes;
    MarquerAction(ModEvenements::ListeSocietesAffichee(), cible);
    QTreeWidgetItem *noeud = ecran->liste->Noeud(QStringLiteral("s%1").arg(cible));
    QVERIFY(noeud);
    QCOMPARE(noeud->parent(), clients);
    QCOMPARE(image(noeud), Action);
    QCOMPARE(image(clients), GroupeAction);
    RetirerAction(ModEvenements::ListeSocietesAffichee(), cible, true);
    QCOMPARE(image(noeud), Societe);
    QCOMPARE(image(clients), Groupe);
    Ecrans::DechargerTout();
    ModEvenements::ListeSocietesAffichee.Delier();
    Ouverture::ReinitialiserOperations();
  }

  // A vCard dropped on the company tree reaches the import; the company import assistant is
  // a screen of the registry and its mail analysis runs the received-mail integration.
  void importSocietes_data() { Support::moteurs_data(); }
  void importSocietes() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QString carte = env.nouveauDossier(QStringLiteral("cartes")) + QStringLiteral("/c.vcf");
    QFile f(carte);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roux;L\xC3\xA9"
        "a\r\nORG:Atelier Roux\r\nEND:VCARD\r\n");
    f.close();
    Shell::LierOperations();
    // The file is read on a worker: the answer comes back through the event loop.
    QObject contexte;
    std::optional<bool> reponse;
    Fonctionnel::ImporterVCard(carte, &contexte, [&reponse](bool ok) { reponse = ok; });
    QVERIFY(!reponse.has_value());
    QTRY_VERIFY(reponse.has_value());
    QVERIFY(*reponse);
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Prenom FROM Contacts")).toString(),
             QStringLiteral("Léa"));
    QVERIFY(Ecrans::EstEnregistre(QStringLiteral("FormAssistImportSoc")));
    QVERIFY(Ecrans::EstEnregistre(QStringLiteral("FormReporting")));  // the reporting window
    int integrations = 0;
    Modes::operations().MAJbaseCourrier = [&integrations] { ++integrations; };
    AssistImportSoc::MAJbaseCourrier();
    QCOMPARE(integrations, 1);
    Modes::ReinitialiserOperations();
    Fonctionnel::ImporterVCard.Delier();
    AssistImportSoc::MAJbaseCourrier.Delier();
  }

  // The Google calendar: the home screen's close and the event operations reach the run.
  void google() {
    Support::Environnement env;
    Shell::LierOperations();
    const FormAccueil::Operations &ops = FormAccueil::operations();
    QVERIFY(ops.JetonValide && ops.getAuthToken && ops.AgendaDansListe && ops.ListeRecue &&
            ops.SynchroAgendaGoogle);
    QVERIFY(GCalModule::SupprEvtGoogle.EstLiee());
    GCalModule::SupprEvtGoogle.Delier();
    RegistreOperations::DelierEspace("FormAccueil::");
  }

  // An event's copies through the program's own bindings: the event operation writes its
  // appointment into the calendar folder with the events' text analysers (type, title,
  // length), the event's deletion takes the appointment with it, and the deletion's Google
  // operation marks the link of another user's calendar for that user's run.
  void copiesDUnEvenement_data() { Support::moteurs_data(); }
  void copiesDUnEvenement() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(Schema::creerSyncGCal(base.connexion()));
    principale().Utilisateur = QStringLiteral("Paul");
    QVERIFY(Parametres::FixerValeur(QStringLiteral("MAJOutlook"), QStringLiteral("1")));
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(),
                                    env.nouveauDossier(QStringLiteral("Messagerie"))));
    const QDateTime quand(Horloge::aujourdhui().addDays(2), QTime(14, 0));
    const QString texte = QStringLiteral("Réunion budget avec la direction pendant 45 mn");
    const qint64 num = Sql::inserer(QStringLiteral("Evenements"),
                                    {{QStringLiteral("NumSoc"), -1},
                                     {QStringLiteral("DateEvenement"), quand},
                                     {QStringLiteral("DateCreationEvt"), Horloge::maintenant()},
                                     {QStringLiteral("Detail"), texte},
                                     {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
    QVERIFY(num > 0);
    const QString type = ModEvenements::DeterminerTypeAction(texte);
    const QString titre = ModEvenements::ExtraireTitre(texte);
    QVERIFY(!type.isEmpty() && !titre.isEmpty());

    Support::LiaisonsProgramme programme;
    ModOutlook::MajEvtOutlook(num, false, false);
    const QString detail =
        Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {num})
            .toString();
    const QString fichier = Outlook::FichierRendezVous(Outlook::IdentifiantLien(detail));
    QVERIFY2(!fichier.isEmpty(), qPrintable(detail));
    const QList<Outlook::RendezVous> rdv =
        Outlook::RendezVousEntre(quand.addDays(-1), quand.addDays(1));
    QCOMPARE(rdv.size(), 1);
    QCOMPARE(rdv.first().debut, quand);
    QCOMPARE(rdv.first().fin, quand.addSecs(45 * 60));
    QCOMPARE(rdv.first().sujet.trimmed(), type);
    QVERIFY2(rdv.first().corps.startsWith(titre), qPrintable(rdv.first().corps));

    QVERIFY(Sql::inserer(
                QStringLiteral("SyncGCal"),
                {{QStringLiteral("AgendaId"), QStringLiteral("julie@group.calendar.google.com")},
                 {QStringLiteral("EventId"), QStringLiteral("g1")},
                 {QStringLiteral("NumEvt"), QString::number(num)},
                 {QStringLiteral("DtMaj"), Horloge::maintenant().addDays(-1)}}) >= 0);
    Systeme::RepondeurEnregistreur messages;  // the deletion confirmed
    QVERIFY(Systeme::Afficher(
        ModEvenements::SupprimerEvenement(num, -1, quand.toString(QStringLiteral("dd/MM/yyyy")),
                                          detail, Systeme::QuestionParMessage())));
    QCOMPARE(messages.nombre(), 1);
    QVERIFY(!QFile::exists(fichier));
    QVERIFY(Outlook::RendezVousEntre(quand.addDays(-1), quand.addDays(1)).isEmpty());
    GCalModule::SupprEvtGoogle(num);
    QVERIFY(Sql::valeur(QStringLiteral("SELECT Deleted FROM SyncGCal WHERE NumEvt = ?"),
                        {QString::number(num)})
                .toBool());
  }

  // The accounts page's "default calendar" link runs the whole calendar-folder run: this
  // user's coming event gets its appointment, in the calendar folder the run makes. Without a
  // local folder the user is told why.
  void synchroOutlookDesComptes_data() { Support::moteurs_data(); }
  void synchroOutlookDesComptes() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    const QDateTime quand(Horloge::aujourdhui().addDays(3), QTime(10, 0));
    const qint64 num =
        Sql::inserer(QStringLiteral("Evenements"),
                     {{QStringLiteral("NumSoc"), -1},
                      {QStringLiteral("DateEvenement"), quand},
                      {QStringLiteral("DateCreationEvt"), Horloge::maintenant()},
                      {QStringLiteral("Detail"), QStringLiteral("Rendez-vous chez le client")},
                      {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}});
    QVERIFY(num > 0);
    Support::LiaisonsProgramme programme;
    Systeme::RepondeurEnregistreur messages;

    PagesComptes::SynchroAgendaOutlook(true);
    QCOMPARE(messages.textes(),
             QStringList{QStringLiteral("Synchronisation impossible : Aucun dossier de messagerie "
                                        "locale n'est choisi dans les paramètres.")});

    // A local folder without its calendar folder: the run makes it, and says what it did.
    messages.vider();
    QVERIFY(Parametres::FixerValeur(Outlook::CleReglage(),
                                    env.nouveauDossier(QStringLiteral("Messagerie"))));
    QVERIFY(!QFileInfo::exists(Outlook::DossierCalendrier()));
    PagesComptes::SynchroAgendaOutlook(true);
    QCOMPARE(messages.textes(),
             QStringList{QStringLiteral("Calendrier local ") +
                         QDir::toNativeSeparators(Outlook::DossierCalendrier()) +
                         QStringLiteral(" : 1 évènement(s) écrit(s), 0 rendez-vous importé(s), 0 "
                                        "déplacé(s), 0 supprimé(s).")});
    const QString detail =
        Sql::valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE Num = ?"), {num})
            .toString();
    QVERIFY2(detail.contains(QStringLiteral("(OTL")), qPrintable(detail));
    const QList<Outlook::RendezVous> rdv =
        Outlook::RendezVousEntre(quand.addDays(-1), quand.addDays(1));
    QCOMPARE(rdv.size(), 1);
    QCOMPARE(rdv.first().debut, quand);
  }

  // The engines open no dialog; the shell gives them the same boxes as before: the script's
  // input box while the main window is shown (hidden: the proposed value), and the mail
  // folder's picker.
  void dialoguesDesMoteurs() {
    Support::Environnement env;
    Shell::LierOperations();
    const bool visible = principale().Visible;
    const auto retablir = qScopeGuard([visible] { principale().Visible = visible; });
    const QString script = QStringLiteral(
        "[{\"input\":{\"prompt\":\"Votre nom ?\",\"title\":\"Nom\",\"default\":\"X\"}}]");
    principale().Visible = false;
    QCOMPARE(cJSONScript().Eval(script).valeur, QStringLiteral("X"));
    principale().Visible = true;
    QString titre, invite;
    repondre<QInputDialog>([&](QInputDialog *d) {
      titre = d->windowTitle();
      invite = d->labelText();
      d->setTextValue(QStringLiteral("tapé"));
      d->accept();
    });
    QCOMPARE(cJSONScript().Eval(script).valeur, QStringLiteral("tapé"));
    QCOMPARE(titre, QStringLiteral("Nom"));
    QCOMPARE(invite, QStringLiteral("Votre nom ?"));
    repondre<QFileDialog>([&](QFileDialog *d) {
      titre = d->windowTitle();
      d->reject();
    });
    QCOMPARE(Outlook::DossierBoite(QStringLiteral("Archives")), QString());
    QCOMPARE(titre, QStringLiteral("Choisir un dossier de mails"));
    repondre<QFileDialog>([&](QFileDialog *d) {
      titre = d->windowTitle();
      d->reject();
    });
    QCOMPARE(ContactsOutlook::ChoixDossier(env.nouveauDossier(QStringLiteral("contacts"))),
             QString());
    QCOMPARE(titre, QStringLiteral("Dossier de contacts"));
    // The sender's address a send asks for: the input box while the window is shown, typed
    // or cancelled; nothing asked while it is hidden.
    repondre<QInputDialog>([&](QInputDialog *d) {
      invite = d->labelText();
      d->setTextValue(QStringLiteral("paul@azur.fr"));
      d->accept();
    });
    QCOMPARE(ModEmails::SaisieAdresse(QStringLiteral("Votre adresse ?")),
             std::optional<QString>(QStringLiteral("paul@azur.fr")));
    QCOMPARE(invite, QStringLiteral("Votre adresse ?"));
    repondre<QInputDialog>([](QInputDialog *d) { d->reject(); });
    const std::optional<QString> annulee = ModEmails::SaisieAdresse(QStringLiteral("?"));
    QVERIFY(annulee && annulee->isEmpty());
    principale().Visible = false;
    QVERIFY(!ModEmails::SaisieAdresse(QStringLiteral("?")));
  }
};

QTEST_MAIN(TstLiaisons)
#include "tst_liaisons.moc"
