#include "shell/liaisonscomptes.h"

#include <QPointer>

#include "common/principale.h"
#include "settings/pagegoogleregles.h"
#include "settings/pagetelephonieregles.h"
#include "shell/modem.h"
#include "sync/consentgoogle.h"
#include "sync/gcalhorsfenetre.h"
#include "sync/gcalmodule.h"
#include "sync/googleservices.h"

namespace Shell {

namespace {

PageGoogle::ReponseListe liaisonsComptes_reponse(const GoogleServices::ReponseHttp &r) {
  PageGoogle::ReponseListe l;
  l.recue = r.recue;
  l.statut = r.statut;
  l.corps = r.corps;
  return l;
}

// The consent window, not modal: the settings page offers its cancel while it waits.
std::function<void()> liaisonsComptes_consentement(const QString &compte,
                                                   std::function<void(bool)> fin) {
  GoogleServices::CodeAutorisation.clear();
  GoogleServices::ConsentementTermine = false;
  auto *f = new Form2;
  f->setAttribute(Qt::WA_DeleteOnClose);
  f->setProperty("googleUsername", compte);
  QObject::connect(f, &Form2::termine, f,
                   [fin] { fin(!GoogleServices::CodeAutorisation.isEmpty()); });
  f->show();
  f->Form_Load();
  QPointer<Form2> garde(f);
  return [garde] {
    if (garde) garde->close();
  };
}

}  // namespace

void LierComptes() {
  PageGoogle::Services g;
  g.listeAgendas = [](QObject *contexte,
                      std::function<void(const PageGoogle::ReponseListe &)> fin) {
    GCalHorsFenetre::ListeAgendas(
        contexte, [fin](const GoogleServices::ReponseHttp &r) { fin(liaisonsComptes_reponse(r)); });
  };
  g.verifierAuth = [](QObject *contexte,
                      std::function<void(const PageGoogle::ReponseListe &)> fin) {
    GCalHorsFenetre::VerifierAuth(
        contexte, [fin](const GoogleServices::ReponseHttp &r) { fin(liaisonsComptes_reponse(r)); });
  };
  g.authentificationOk = [] { return GoogleServices::AuthentificationOk; };
  g.erreurAuthentification = [] { return GoogleServices::ErreurAuthentification; };
  g.consentement = &liaisonsComptes_consentement;
  g.echangerCode = [](QObject *contexte, std::function<void(bool)> fin) {
    GCalHorsFenetre::EchangerCode(contexte, std::move(fin));
  };
  g.effacerJeton = [] { GoogleServices::EffacerJeton(); };
  g.oublierDerniereSynchro = [] { GCalModule::DerniereSynchro = GoogleServices::ExpirationVide(); };
  PageGoogle::DefinirServices(std::move(g));

  PageTelephonie::Ligne l;
  l.ouvrir = [](const QString &portCOM) { return Modem::instance().ouvrir(portCOM); };
  l.estOuvert = [] { return Modem::instance().estOuvert(); };
  l.fermer = [] { Modem::instance().fermer(); };
  l.commande = [](const QString &commande, std::function<void(bool)> fin) {
    Modem::instance().commandeAsync(commande, std::move(fin));
  };
  PageTelephonie::DefinirLigne(std::move(l));
}

}  // namespace Shell
