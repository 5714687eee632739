// The automatic processes tied to the folders they need: the planner behind every trigger
// (modem included), the runner of the "Auto" copy, the mail merge and sending, the users'
// message log, the company screen, and the editor in the screen registry.
#include <QLineEdit>
#include <QRadioButton>

#include "common/avis.h"
#include "common/ecrans.h"
#include "companies/fichesociete.h"
#include "companies/formsocietes.h"
#include "data/processus.h"
#include "documents/fusion.h"
#include "mail/modemails.h"
#include "processes/executiontaches.h"
#include "processes/formprocessus.h"
#include "processes/planificateur.h"
#include "processes/servicesprocessus.h"
#include "shell/basdepage.h"
#include "shell/liaisons.h"
#include "shell/modes.h"

namespace Shell {

void LierProcessus() {
  ModProcessus::LancerProcessus.Lier(
      [](int declencheur, qint64 numSoc, qint64 numContact, const QString &valeur) {
        ModProcessus::PlanifierProcessus(declencheur, numSoc, numContact, valeur,
                                         Systeme::QuestionParMessage());
      });
  Modes::operations().ExecuterTachesProcessus = [] {
    ModProcessus::ExecuterTachesProcessus(Systeme::QuestionParMessage());
  };
  ModProcessus::FusionnerModele.Lier(
      [](const QString &modele, qint32 numSoc, qint32 numContact, qint32 numCV) {
        return TraitementChaines::RemplacerTout(modele, numSoc, numContact, 0, numCV, 0);
      });
  ModProcessus::FusionnerMail.Lier(
      [](const QString &sujet, const QString &corps, qint32 numSoc, qint32 numContact) {
        const Fusion::MailFusionne f = Fusion::FusionnerMail(sujet, corps, numSoc, numContact);
        return ModProcessus::MailFusionne{f.sujet, f.corps};
      });
  ModProcessus::EnvoyerMailTache.Lier(
      [](const ModProcessus::MailTache &m) -> ModProcessus::EnvoiMailTache {
        ModEmails::Mail mail;
        mail.Expediteur = m.expediteur;
        mail.Destinataire = m.destinataire;
        mail.Sujet = m.sujet;
        mail.TexteBrut = m.texte;
        mail.HTML = m.html;
        const Systeme::Avis envoi = ModEmails::EnvoyerMail(mail, Systeme::AnnonceParMessage());
        // Read before any box of the notice lets another send change it.
        const bool remis = ModEmails::DernierEnvoiRemisAuClient();
        // A failure is said by the run's own question, with its reason: no box of its own.
        if (!envoi.ok)
          return {ModProcessus::EnvoiTache::Echec,
                  envoi.message.isEmpty() ? ModEmails::DerniereErreur() : envoi.message};
        return remis ? ModProcessus::EnvoiTache::RemisAuClient : ModProcessus::EnvoiTache::Envoye;
      });
  ModProcessus::EcrireLogUtilisateurs.Lier(
      [](const QString &texte) { FormBasDePage::EcrireLog(texte); });
  // The card shows the company's new category: read again when nothing is being typed on it.
  ModProcessus::AfficherCategorieFiche.Lier([](qint64 numSoc, const QString &categorie) {
    auto *ecran = qobject_cast<FormProspect *>(Ecrans::SiCharge(QStringLiteral("FormProspect")));
    if (!ecran || ecran->Num() != numSoc || ecran->Num() == 0) return;
    if (!ecran->FicheModifiee())
      ecran->AfficherItem(numSoc);
    else if (ecran->Carte)
      if (QLineEdit *c = ecran->Carte->Champ(QStringLiteral("Categorie"))) c->setText(categorie);
  });
  ModProcessus::ActualiserListeCategories.Lier([] {
    auto *ecran = qobject_cast<FormProspect *>(Ecrans::SiCharge(QStringLiteral("FormProspect")));
    if (!ecran || !ecran->Tri[1] || !ecran->Tri[1]->isChecked()) return;
    ecran->Recherche->clear();
    ecran->InitListe();
  });
  ModProcessus::EnregistrerEcrans();
}

}  // namespace Shell
