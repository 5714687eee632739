#include "shell/liaisons.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include "agenda/ecransagenda.h"
#include "agenda/formaction.h"
#include "agenda/formlisteactions.h"
#include "agenda/formnewcal.h"
#include "alerts/affichagealertes.h"
#include "calls/ecransappels.h"
#include "campaigns/ecranscampagnes.h"
#include "campaigns/formmailing.h"
#include "candidates/cartecv.h"
#include "candidates/criterescv.h"
#include "candidates/formassistimport.h"
#include "candidates/formcv.h"
#include "candidates/formfiltrecv.h"
#include "candidates/formmodifcv.h"
#include "candidates/infobullecv.h"
#include "candidates/voletscv.h"
#include "common/avis.h"
#include "common/ecrans.h"
#include "common/ecranscomposeur.h"
#include "common/ecransfiches.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/remise.h"
#include "common/scriptjson.h"
#include "common/telephone.h"
#include "companies/arbresocietes.h"
#include "companies/financesociete.h"
#include "companies/formreprisecsv.h"
#include "companies/formsocietes.h"
#include "companies/menucontact.h"
#include "companies/reglesfiche.h"
#include "companies/reglessocietes.h"
#include "companies/saisierapide.h"
#include "compose/composegroupe.h"
#include "compose/ecranscourrier.h"
#include "compose/formenvoimail.h"
#include "cvanalysis/fonctionnelcv.h"
#include "cvanalysis/modtamsrow.h"
#include "cvimport/lecturefic.h"
#include "data/alerteprocessus.h"
#include "data/ecriture.h"
#include "data/liensfenetre.h"
#include "data/ouverturebase.h"
#include "data/parametres.h"
#include "data/piecesjointes.h"
#include "data/reparation.h"
#include "documents/impression.h"
#include "events/analysetexte.h"
#include "events/modevenements.h"
#include "events/recurrents.h"
#include "finance/documentfinance.h"
#include "finance/ecransfinance.h"
#include "imports/assistimport.h"
#include "imports/assistimportsoc.h"
#include "imports/candidaturesemail.h"
#include "imports/formassistimportsoc.h"
#include "imports/reprisebase.h"
#include "imports/vcardimport.h"
#include "mail/formrecupmails.h"
#include "mail/modemails.h"
#include "mail/recupmails.h"
#include "mailbox/ecransmessagerie.h"
#include "mailintake/integrationcourrier.h"
#include "maintenance/modmaintenance.h"
#include "offers/cadreao.h"
#include "offers/formao.h"
#include "offers/liens.h"
#include "offers/servicesao.h"
#include "reports/ecranstableau.h"
#include "reports/formreporting.h"
#include "settings/formparametres.h"
#include "settings/reglesmaintenance.h"
#include "shell/accueil.h"
#include "shell/appels.h"
#include "shell/basdepage.h"
#include "shell/fenetreprincipale.h"
#include "shell/formaccueil.h"
#include "shell/gardesdroits.h"
#include "shell/liaisonscomptes.h"
#include "shell/liaisonsoutlook.h"
#include "shell/liaisonsweb.h"
#include "shell/menusicones.h"
#include "shell/modem.h"
#include "shell/modes.h"
#include "shell/navigation.h"
#include "shell/ouverture.h"
#include "shell/survol.h"
#include "sync/formsynchronisation.h"
#include "sync/gcalmodule.h"
#include "sync/synchrogoogle.h"
#include "sync/synchrooutlook.h"
#include "ui/dialogues.h"
#include "ui/formmsgbox.h"
#include "ui/premierplan.h"
#include "ui/questionboutons.h"
#include "ui/questionenregistrer.h"
#include "web/publicationecrans.h"

namespace Shell {

void LierMessage() {
  // Every box in front of what shows, the splash stepping back meanwhile.
  PremierPlan::Installer();
  Systeme::AfficheurMessage.Lier(&FormMsgBox::Afficher);
  Systeme::AfficheurChoix.Lier(&QuestionEnregistrer::Afficher);
  Systeme::AfficheurBoutons.Lier(&QuestionBoutons::Afficher);
}

void DelierMessage() {
  Systeme::AfficheurMessage.Delier();
  Systeme::AfficheurChoix.Delier();
  Systeme::AfficheurBoutons.Delier();
}

void LierDemarrage() {
  LierMessage();
  LierOuverture();
  LierOperations();
}

namespace {

// The job-offer pane of the candidate screen and what the screen asks of it.
void lierVoletAO() {
  VoletsCV::CreerVoletAO.Lier([](QWidget *parent) -> QWidget * {
    auto *c = new CadreAO(parent);
    c->enregistrerCarte = [] { VoletsCV::EnregistrerCarteSiModifiee(); };
    return c;
  });
  VoletsCV::InitListeAO.Lier([] {
    if (CadreAO *c = CadreAO::instance()) c->InitListeAO();
  });
  VoletsCV::ToutAfficherAO.Lier([] {
    if (CadreAO *c = CadreAO::instance()) c->ToutAfficherAO_Click();
  });
  VoletsCV::ChargerUtilisateursAO.Lier([] {
    if (CadreAO *c = CadreAO::instance()) c->ChargerUtilisateursAO();
  });
  VoletsCV::InitGroupesAffectation.Lier([] {
    if (CadreAO *c = CadreAO::instance()) c->InitGroupesAffectation();
  });
  VoletsCV::ExisteNoeudAO.Lier([] {
    CadreAO *c = CadreAO::instance();
    return c && c->ListeAO->topLevelItemCount() > 0;
  });
  VoletsCV::MarquerOffresCV.Lier([](qint64 num) {
    if (CadreAO *c = CadreAO::instance()) c->MarquerOffresCV(num);
  });
  // The offer tree's state file: written at the screen's close, read back at its load.
  VoletsCV::FermerVoletAO.Lier([] {
    if (CadreAO *c = CadreAO::instance()) c->SauverListeAO();
  });
  VoletsCV::RestaurerVoletAO.Lier([] {
    CadreAO *c = CadreAO::instance();
    return c && c->RestaurerListeAO();
  });
}

// Screens of the folders above the shell, each registered in the screen registry.
void enregistrerEcrans() {
  Agenda::EnregistrerEcrans();
  Alertes::EnregistrerEcrans();
  Candidats::EnregistrerEcrans();
  AssistantImport::EnregistrerEcrans();
  AssistImportSoc::EnregistrerEcrans();
  ModifCV::EnregistrerEcrans();
  Societes::EnregistrerEcrans();
  Societes::EnregistrerRepriseListe();
  Synchro::EnregistrerEcrans();
  Offres::EnregistrerEcrans();
  Courrier::EnregistrerEcrans();
  Parametrage::EnregistrerEcrans(&Shell::Lancer);
  LierComptes();
  Appels::EnregistrerEcrans();
  Publication::EnregistrerEcrans();
  Campagnes::EnregistrerEcrans();
  Finance::EnregistrerEcrans();
  Messagerie::EnregistrerEcrans();
  Reporting::EnregistrerEcrans();
  RecupMails::EnregistrerEcrans();
  Tableau::EnregistrerEcrans();
  // The screens a right guards, whatever the way in.
  GarderEcrans();
}

// The candidate hover card routine over the shell's card window.
class CarteInfo : public Infobulle::Carte {
 public:
  bool ouverte() const override { return FormInfo::Instance() != nullptr; }
  void ouvrir() override { FormInfo::Charger(); }
  void fermer() override { FormInfo::Decharger(); }
  // Beside the pointer, inside its screen (the offsets the list passes assumed the main
  // window's old layout).
  void placer(int, int) override {
    FormInfo *f = FormInfo::Instance();
    if (!f) return;
    const QPoint curseur = QCursor::pos();
    const QScreen *ecran = QGuiApplication::screenAt(curseur);
    if (!ecran) ecran = QGuiApplication::primaryScreen();
    if (!ecran) return;
    f->move(
        Infobulle::PositionCarte(curseur, f->frameGeometry().size(), ecran->availableGeometry()));
  }
  void remplir(const Infobulle::Fiche &fiche) override {
    FormInfo *f = FormInfo::Instance();
    if (!f) return;
    if (fiche.partielle) {
      f->Nom->setText(fiche.nom);
      f->Fonction->setText(fiche.fonction);
      return;
    }
    f->Remplir(fiche);
  }
  QString region(const QString &cp) override { return FormInfo::Region(cp); }
};

void lierInfobulle() {
  Systeme::InfobulleCV.Lier([](int x, int y, int shift, const QString &texte) {
    CarteInfo carte;
    Infobulle::Executer(carte, Parametres::Valeur(QStringLiteral("Infobulles")), x, y, shift,
                        texte);
  });
  Systeme::FermerInfobulleCV.Lier([] { FormInfo::Decharger(); });
  FormInfo::LibelleRegion.Lier(
      [](const QString &cp) { return Fonctionnel::LibelleCP(cp, QString()); });
}

// The save dialog `d` (made on the heap) run: the file the user accepted, taken when it is
// accepted; "" when cancelled, or when the window it belongs to went while it waited and took
// the dialog with it.
QString enregistrerDans(const QPointer<QFileDialog> &d) {
  d->setAcceptMode(QFileDialog::AcceptSave);
  d->setOption(QFileDialog::DontUseNativeDialog);
  QString choisi;
  QObject::connect(d, &QFileDialog::fileSelected, d, [&choisi](const QString &f) { choisi = f; });
  const int issue = d->exec();
  delete d.data();
  return issue == QDialog::Accepted ? choisi : QString();
}

// What the data layer shows through the window: the status line and the splash label.
void lierFenetre() {
  LiensFenetre::Liens &l = LiensFenetre::liens();
  l.afficherInfo = [](const QString &texte) { FormBasDePage::AfficherInfo(texte); };
  l.infoSysteme = [](const QString &texte) {
    if (FormBasDePage *strip = FormBasDePage::Instance())
      if (strip->InfoSysteme) strip->InfoSysteme->setText(texte);
  };
  // The screens' loading steps write on the splash while the start-up shows it; a screen
  // loaded later (a switch of base from the settings) brings no splash back over the work.
  l.infoAccueil = [](const QString &texte) {
    if (Accueil::Instance()) Accueil::DefinirInfo(texte);
  };
  // The input box of a script's "input" command, while the main window is shown (otherwise the
  // proposed value stands as typed).
  cJSONScript::DefinirSaisie(
      [](const QString &invite, const QString &titre, const QString &defaut) {
        if (!principale().Visible) return defaut;
        return Dialogues::SaisirTexte(nullptr, titre, invite, defaut);
      });
  // The sender's address a send asks for when none is known, while the main window is shown.
  ModEmails::SaisieAdresse.Lier([](const QString &invite) -> std::optional<QString> {
    if (!principale().Visible || !qobject_cast<QApplication *>(QCoreApplication::instance()))
      return std::nullopt;
    return Dialogues::SaisirTexte(nullptr, principale().Caption, invite);
  });
  // Where to keep an exported file no program could open: the user's documents by default.
  l.enregistrerSous = [](const QString &nomPropose) {
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir()) dossier = QDir::homePath();
    const QPointer<QFileDialog> d = new QFileDialog(
        Systeme::FenetreDemandeuse(), QStringLiteral("Enregistrer le fichier exporté"),
        QDir(dossier).filePath(nomPropose), QStringLiteral("Fichiers CSV (*.csv)"));
    // The file the user accepted, taken when it is accepted: the dialog's background read of
    // its folder may still put its first proposal back in the name box afterwards.
    return enregistrerDans(d);
  };
  // Every hand-off of a file or an address to another program: the desktop's programs, and
  // the dialog where a file none opened is kept (the user's documents by default).
  Remise::OuvrirFichierBureau.Lier(&Remise::OuvrirAvecLeBureau);
  Remise::OuvrirAdresseBureau.Lier(
      [](const QUrl &adresse) { return Systeme::OuvrirAdresse(adresse); });
  Remise::EmplacementCopie.Lier([](const QString &titre, const QString &nomPropose) {
    // The unattended copies never ask.
    if (!principale().Argument.isEmpty() ||
        !qobject_cast<QApplication *>(QCoreApplication::instance()))
      return QString();
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir()) dossier = QDir::homePath();
    return enregistrerDans(
        new QFileDialog(Systeme::FenetreDemandeuse(), titre, QDir(dossier).filePath(nomPropose)));
  });
  // The rights and the base, at start-up and after a switch of base or user: the icon bar's
  // pictures and recruitment icon, and the company screen's menus that depend on the rights.
  l.icones = [](const Fonctionnel::IconesMenu &i) {
    if (FenetrePrincipale *f = FenetrePrincipale::Instance())
      f->InitIconesMenu(i.icones[5].visible);
    if (auto *e = qobject_cast<FormProspect *>(Ecrans::SiCharge(QStringLiteral("FormProspect"))))
      if (e->MenuSupprimerCat) e->MenuSupprimerCat->setEnabled(i.MenuSupprimerCat);
  };
  l.menus = [](const Fonctionnel::MenusDroits &m) {
    if (auto *e = qobject_cast<FormProspect *>(Ecrans::SiCharge(QStringLiteral("FormProspect")))) {
      if (e->MenuSupprimerCat) e->MenuSupprimerCat->setEnabled(m.MenuSupprimerCat);
      if (e->ImprimerCategorie) e->ImprimerCategorie->setEnabled(m.ImprimerCategorie);
    }
  };
}

}  // namespace

void LierOperations() {
  // Command-line modes and the opening of the interactive copy.
  Modes::Operations &modes = Modes::operations();
  modes.VerifierWord = [] { return ModLectureFic::VerifierWord(); };
  modes.BaseAvecCV = [] { return ModTamsrow::BaseAvecCV(); };
  modes.InitListeCV = [] { Candidats::InitListeCVSansFenetre(); };
  modes.SynchroAgendaOutlook = [] { SynchroOutlook::SynchroAgendaOutlook(false); };
  modes.RechargerListeCV = [](const Filtre &filtre) { Candidats::RechargerListeCV(filtre); };
  modes.EnvoyerMail = [](const Modes::Mail &m) {
    ModEmails::Mail mail;
    mail.Expediteur = m.de;
    mail.Destinataire = m.a;
    mail.Sujet = m.objet;
    mail.HTML = m.corpsHtml;
    mail.TexteBrut = m.corpsTexte;
    if (!m.pieceJointe.isEmpty()) mail.PJ << m.pieceJointe;
    return Systeme::Afficher(ModEmails::EnvoyerMail(mail, Systeme::AnnonceParMessage()));
  };
  modes.IntegrationCVpourSynchro = [] {
    AssistImport::IntegrationCVpourSynchro(Systeme::AnnonceParMessage());
  };
  modes.CheminAncienneVersion = [] { return Fonctionnel::CheminAncienneVersion(); };
  AssistantImport::RepriseZel.Lier(&RepriseBase::RepriseZel);
  // The candidate writer keeps the CV word index: the import assistant, when shown, says how
  // far the words of a CV are ("MAJ Lexique 40 %"), the status line which CV leaves the index
  // ("Suppression 12"), cleared at the end.
  Fiches::IndexerCV.Lier([](qint64 numCV, const QString &contenu, const QString &ancien) {
    ModTamsrow::MAJLexiqueCV(contenu, numCV, ancien, [](const QString &texte) {
      if (QThread::currentThread() != QCoreApplication::instance()->thread() ||
          !Systeme::FeuilleVisible(QStringLiteral("FormAssistImport")))
        return;
      if (auto *a = qobject_cast<FormAssistImport *>(
              Ecrans::SiCharge(QStringLiteral("FormAssistImport")))) {
        a->Label1->setText(texte);
        a->Label1->repaint();
      }
    });
  });
  Fiches::RetirerCVIndex.Lier([](const QString &listeNum) {
    const bool fenetre = QThread::currentThread() == QCoreApplication::instance()->thread();
    const bool ok = ModTamsrow::SupprimerCVLexique(listeNum, [fenetre](const QString &texte) {
      if (fenetre) LiensFenetre::AfficherInfo(texte);
    });
    if (fenetre) LiensFenetre::AfficherInfo(QString());
    return ok;
  });
  // A vCard dropped on the company tree.
  Fonctionnel::ImporterVCard.Lier(&ImportVCard::ImporterVCardEnFond);
  // A base opened again while the program runs says what it meets, as at start-up; from
  // another thread (a background reading) only the log hears it, and the answer is no.
  Fonctionnel::QuestionOuvertureTardive.Lier([](const QString &texte) {
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
      Systeme::LogError(QStringLiteral("OuvrirBase"), 0, texte);
      return false;
    }
    return Systeme::Demander(Systeme::QuestionParMessage(), texte);
  });
  Fonctionnel::AnnonceOuvertureTardive.Lier([](const QString &texte) {
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
      Systeme::LogError(QStringLiteral("OuvrirBase"), 0, texte);
    else
      Systeme::Annoncer(Systeme::AnnonceParMessage(), texte);
  });
  // The card's quick entry numbers its invoices and credit notes as the finance window does.
  FinanceSociete::ProchainNumero.Lier(&DocumentFinance::ProchainNumero);
  // The POP3 retrieval and the integration of received mail.
  modes.LireMails = [] {
    Systeme::Afficher(RecupMails::LireMails(Systeme::AnnonceParMessage()).avis);
  };
  modes.MAJbaseCourrier = [] { CourrierRecu::MAJbaseCourrier(); };
  // The company import assistant's mail analysis runs the received-mail integration.
  AssistImportSoc::MAJbaseCourrier.Lier([] {
    if (Modes::operations().MAJbaseCourrier) Modes::operations().MAJbaseCourrier();
  });
  // Received applications: in blob mode from PjMails, else from the stored .eml files.
  modes.IntegrationCVparEmail = [] {
    AssistImport::IntegrationCVparEmail(Systeme::AnnonceParMessage());
  };
  modes.IntegrationCVparEmailAdo = [] {
    if (ModFicODBC::EstModeMySQL())
      AssistImport::IntegrationCVparEmailAdo(Systeme::AnnonceParMessage());
    else
      AssistImport::IntegrationCVparEmail(Systeme::AnnonceParMessage());
  };
  modes.EpurationMails = [] { ModMaintenance::EpurationMails(); };
  Shell::LierOutlook();  // the local mail folder's operations
  modes.MaintenanceLourde = [] { ModMaintenance::MaintenanceLourde(); };
  Ouverture::operations().fixFicDoubleODBC = [] {
    Systeme::Afficher(ModFicODBC::fixFicDoubleODBC());
  };
  Ouverture::operations().ConstruireIndexCV = [](const std::function<void(const QString &)> &info) {
    ReglesMaintenance::ConstruireIndexServeur(info);
  };
  // The user's collective and recurring events, loaded at the opening.
  Ouverture::operations().ChargerEvtCollectifs = [] { Fonctionnel::ChargerEvtCollectifs(); };
  Ouverture::operations().ChargerRecurrents = [] { Fonctionnel::ChargerRecurrents(); };
  // The event operations paint the alert pictures of the company screen's tree.
  ModEvenements::ListeSocietesAffichee.Lier([] {
    ModEvenements::ListeSocietesVue vue;
    auto *ecran = qobject_cast<FormProspect *>(Ecrans::SiCharge(QStringLiteral("FormProspect")));
    if (!ecran || !ecran->liste) return vue;
    vue.arbre = ecran->liste;
    vue.image = [liste = QPointer<ListeSocietes>(ecran->liste)](int i) {
      return liste ? liste->Image(i) : QIcon();
    };
    vue.noeud = [liste = QPointer<ListeSocietes>(ecran->liste)](qint64 numSoc) {
      return liste ? liste->Noeud(QLatin1Char('s') + QString::number(numSoc)) : nullptr;
    };
    return vue;
  });
  // The event card prints through the print service.
  ModEvenements::ImprimerEvenement.Lier(
      [](qint64 numEvt) { Systeme::Afficher(ModImpression::ImprimerEvenement(qint32(numEvt))); });
  // The company search looks telephone numbers up through the telephony module.
  ArbreSocietes::ChercherContactParTel.Lier(
      [](const QString &numero) { return ModTelephone::ChercherContactParTel(numero); });
  CriteresRechercheCV::ChercherContactParTel.Lier(
      [](const QString &numero) { return ModTelephone::ChercherContactParTel(numero); });
  // The contact menu's Skype entry dials through the program's telephony.
  ReglesMenuContact::ComposerNumero.Lier([](const QString &numero) {
    QString n = numero;
    return ModTelephone::ComposerNumero(n);
  });
  // The call window dials and hangs up through the telephony; the chat writes to the users'
  // message log as the status strip does.
  Appels::ComposerNumero.Lier([](const QString &numero) {
    QString n = numero;
    return ModTelephone::ComposerNumero(n);
  });
  Appels::Raccrocher.Lier([] {
    if (!Modem::instance().estOuvert()) return false;
    Modem::instance().fermer();
    return true;
  });
  Appels::EcrireJournal.Lier(&JournalUtilisateurs::Ecrire);
  FormMailing::ComposerNumero.Lier([](const QString &numero) {
    QString n = numero;
    return ModTelephone::ComposerNumero(n);
  });
  // The company card's "Nouveau client" lines go to the users' message log.
  ReglesFiche::EcrireLog.Lier([](const QString &texte) { FormBasDePage::EcrireLog(texte); });
  // The event card's help and the company card's process help open their section of the guide.
  Ecrans::AfficherSectionGuide.Lier(
      [](const QString &ancre) { FormAccueil::AfficherSection(ancre); });
  // The record screens every folder opens by number, and their lists.
  Ecrans::AfficherSociete.Lier([](qint64 num) {
    if (auto *f = Ecrans::Ecran<FormProspect>(QStringLiteral("FormProspect"))) f->AfficherItem(num);
  });
  Ecrans::AfficherCandidat.Lier([](qint64 num) {
    if (auto *f = Ecrans::Ecran<FormCV>(QStringLiteral("FormCV"))) f->AfficherItem(num);
  });
  Ecrans::RechargerSocietes.Lier([] {
    if (auto *f = Ecrans::Ecran<FormProspect>(QStringLiteral("FormProspect"))) f->InitListe();
  });
  Ecrans::RechargerCandidats.Lier([] {
    if (auto *f = Ecrans::Ecran<FormCV>(QStringLiteral("FormCV"))) f->InitListeCV();
  });
  const auto societesChargees = [] {
    return qobject_cast<FormProspect *>(Ecrans::SiCharge(QStringLiteral("FormProspect")));
  };
  const auto candidatsCharges = [] {
    return qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
  };
  Ecrans::RafraichirSuiviSociete.Lier([societesChargees] {
    if (auto *f = societesChargees()) f->InitSuivi();
  });
  Ecrans::RafraichirAlertesSociete.Lier([societesChargees] {
    if (auto *f = societesChargees()) f->ReinitAlertes();
  });
  Ecrans::RafraichirFinanceSociete.Lier([societesChargees] {
    if (auto *f = societesChargees()) f->InitFinance();
  });
  Ecrans::RechargerAffectationsCandidats.Lier([candidatsCharges] {
    if (auto *f = candidatsCharges()) f->ChargerAffectations();
  });
  Ecrans::MarquerAffectationCandidat.Lier([candidatsCharges](qint64 num, bool pressenti) {
    if (auto *f = candidatsCharges()) f->MarquerAffectation(num, pressenti);
  });
  Ecrans::RechargerCampagne.Lier([] {
    if (auto *f = Ecrans::Ecran<FormMailing>(QStringLiteral("FormMailing"))) f->InitListe();
  });
  Ecrans::ReinitialiserFiltreCandidats.Lier([] {
    if (auto *f = Ecrans::Ecran<FormFiltreCV>(QStringLiteral("FormFiltreCV")))
      f->ReinitialiserValeurs();
  });
  Ecrans::AfficherOffre.Lier([](qint64 num) {
    auto *f = Ecrans::Ecran<FormAO>(QStringLiteral("FormAO"));
    if (f) f->AfficherAO(int(num));
    return f != nullptr;
  });
  Ecrans::OffreAffichee.Lier([]() -> qint64 {
    auto *f = qobject_cast<FormAO *>(Ecrans::SiCharge(QStringLiteral("FormAO")));
    return f ? f->LireChamp(QStringLiteral("Num")).trimmed().toLongLong() : 0;
  });
  // The card reads the company from the event itself.
  Ecrans::AfficherEvenement.Lier([](qint64 num, qint64) {
    if (auto *f = Ecrans::Ecran<FormAction>(QStringLiteral("FormAction"))) f->AfficherItem(num);
  });
  Ecrans::CampagneEnCours.Lier([] {
    auto *f = qobject_cast<FormMailing *>(Ecrans::SiCharge(QStringLiteral("FormMailing")));
    return f && f->enExecution();
  });
  const auto composeur = [] {
    return qobject_cast<FormEnvoiMail *>(Ecrans::SiCharge(QStringLiteral("FormEnvoiMail")));
  };
  Ecrans::ComposerNouveau.Lier([composeur] {
    if (auto *f = composeur()) f->AfficherRepondre();
  });
  Ecrans::ComposerModele.Lier([composeur](const QString &modele) {
    if (auto *f = composeur()) f->AfficherModele(modele);
  });
  Ecrans::ComposerCorps.Lier([composeur](const QString &html) {
    if (auto *f = composeur()) f->AfficherCorps(html);
  });

  // Prints of the status strip and of the drop-down menu.
  FormBasDePage::Impression.Lier([](const QString &titre, const Filtre &requete) {
    Systeme::Afficher(ModImpression::ImprimerRequete(titre, requete).avis);
  });
  FormPopMenu::operations().ImprimerActions = [](int periode) {
    Systeme::Afficher(ModImpression::ImprimerActions(periode, QString(), QString()));
  };
  // The icon bar's quick event entry attaches the company its text names.
  FormPopMenu::operations().TrouverSocieteTexte = [](const QString &texte) {
    return ModEvenements::TrouverSocieteTexte(texte);
  };
  // The action list prints its day or week and gives its place to the day view.
  ListeActions::ImprimerActions.Lier(
      [](int periode, const QString &jour, const QString &utilisateur) {
        Systeme::Afficher(ModImpression::ImprimerActions(periode, jour, utilisateur));
      });
  ListeActions::AfficherDetailJour.Lier([](const QDate &jour) {
    if (FenetrePrincipale *f = FenetrePrincipale::Instance()) f->AfficherDetailJour(jour);
  });

  // The candidate screen marks the candidates linked to offers from the offers' link sets.
  VoletsCV::ChargerAffectations.Lier([] {
    const ModLiensAO::Affectations a = ModLiensAO::ChargerAffectations();
    return VoletsCV::Affectations{a.affectations, a.pressenties};
  });

  // The Google calendar: the home screen's close starts a run; the event operations remove
  // an event's Google copies.
  FormAccueil::Operations &accueil = FormAccueil::operations();
  accueil.JetonValide = [] { return GoogleServices::JetonValide(); };
  accueil.getAuthToken = [](bool rafraichir) { return GoogleServices::getAuthToken(rafraichir); };
  accueil.AgendaDansListe = [](const QString &id) { return GCalModule::AgendaDansListe(id); };
  accueil.ListeRecue = [] { return GCalModule::ListeRecue; };
  accueil.SynchroAgendaGoogle = [] { GCalModule::SynchroAgendaGoogle(); };
  VuesAgenda::SynchroAgendaGoogle.Lier([] { GCalModule::SynchroAgendaGoogle(); });
  VuesAgenda::SynchroAgendaOutlook.Lier([] { SynchroOutlook::SynchroAgendaOutlook(false); });
  GCalModule::SupprEvtGoogle.Lier(
      [](qint64 num) { GCalModule::SupprimerCopiesGoogle(QString::number(num)); });

  // The alert scan (main timer and "Auto" run), and the other writers of the alert window:
  // the modem's incoming call and the automatic processes.
  modes.AfficherAlerte = [] { Alertes::LancerScan(); };
  modes.AlertesProcessus = [] { Alertes::MontrerAlertesProcessus(); };
  ModTelephone::AfficherAppelEntrant.Lier(&Alertes::AppelEntrant);
  ModProcessus::OuvrirAlerteProcessus.Lier(&Alertes::OuvrirProcessus);
  ModProcessus::RemplacerTacheAlerte.Lier(&Alertes::RemplacerTacheProcessus);
  ModProcessus::AttendreReponseProcess.Lier(&Alertes::AttendreReponseProcess);
  ModProcessus::FermerAlerteProcessus.Lier(&Alertes::FermerProcessus);
  ModProcessus::TerminerAlerteProcessus.Lier([] { Alertes::TerminerProcessus(); });

  LierProcessus();
  LierCourrierRecu();
  ServicesAO::ProposerCourrierGroupe.Lier(&ModTamsrow::ProposerCourrierGroupe);
  lierVoletAO();
  LierRechercheWeb();
  lierFenetre();
  lierInfobulle();
  CarteCV::LierVolets();
  // Telephone numbers shown while the candidate screen is in front take the card's country.
  ModTelephone::PaysCarteCV.Lier([] {
    auto *f = qobject_cast<FormCV *>(Ecrans::SiCharge(QStringLiteral("FormCV")));
    auto *carte = f ? qobject_cast<CarteCV *>(f->carte()) : nullptr;
    return carte ? carte->Champ(QStringLiteral("CPays")) : QString();
  });
  enregistrerEcrans();
}

}  // namespace Shell
