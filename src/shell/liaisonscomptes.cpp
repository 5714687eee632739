/*
 * Fills the hook tables that the settings pages call, so those pages reach the calendar, modem and
 * POP3 code without including it. Google answers are copied into the page's own type before its
 * callback runs. The result of a consent travels through the shared
 * GoogleServices::CodeAutorisation, which is cleared when the window opens and read when it ends.
 * A POP3 reading test gets its own client object, whose login must succeed before its message
 * count means anything.
 */
#include "shell/liaisonscomptes.h"

#include <QPointer>

#include "common/message.h"
#include "common/principale.h"
#include "mail/relevepop3.h"
#include "settings/comptespages.h"
#include "settings/comptesregles.h"
#include "settings/pagegoogleregles.h"
#include "settings/pagetelephonieregles.h"
#include "shell/modem.h"
#include "sync/consentgoogle.h"
#include "sync/gcalhorsfenetre.h"
#include "sync/gcalmodule.h"
#include "sync/googleservices.h"
#include "sync/synchrooutlook.h"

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
  // Both shared values are reset before the window exists: the end handler judges success by a
  // non-empty CodeAutorisation alone, so a code left by an earlier consent would count as a new
  // one.
  GoogleServices::CodeAutorisation.clear();
  GoogleServices::ConsentementTermine = false;
  auto *f = new Form2;
  f->setAttribute(Qt::WA_DeleteOnClose);
  f->setProperty("googleUsername", compte);
  QObject::connect(f, &Form2::termine, f,
                   [fin] { fin(!GoogleServices::CodeAutorisation.isEmpty()); });
  f->show();
  f->Form_Load();
  // The window deletes itself on closing and the QPointer then turns null, so a cancel that comes
  // after the end does nothing.
  QPointer<Form2> garde(f);
  return [garde] {
    if (garde) garde->close();
  };
}

// The reading test's POP3 client: the mail retrieval's manager, each step waited for in the
// worker that runs the test.
class LiaisonsComptesPop3 : public ReglesComptes::ClientPop3 {
 public:
  explicit LiaisonsComptesPop3(const ReglesComptes::ComptePop3 &c)
      : m_gestionnaire(liaisonsComptes_reglagesPop3(c)) {}
  bool VerifierConnexion() override { return m_gestionnaire.TesterConnexion(); }
  // The session is kept in a member because the task must outlive this call. The error text is
  // taken only from a task that started and then failed; without a session or a launch, m_erreur
  // keeps its value.
  bool VerifierLogin() override {
    m_session = m_gestionnaire.OuvrirSession();
    if (!m_session || !m_session->Lancer()) return false;
    const bool ok = m_session->Attendre();
    if (!ok) m_erreur = m_session->Erreur();
    return ok;
  }
  // The login above opened the session and counted the mailbox.
  bool OuvrirSession() override { return true; }
  // A negative count is reported as an empty mailbox: -1 gives 0.
  int NombreMessages() override { return qMax(0, m_gestionnaire.NombreMails()); }
  bool FermerSession() override {
    m_gestionnaire.FermerSession();
    return true;
  }
  QString DerniereErreur() const override { return m_erreur; }

 private:
  // Static, because it runs in the constructor's initialiser list, before any member is built.
  static Releve::ReglagesPop3 liaisonsComptes_reglagesPop3(const ReglesComptes::ComptePop3 &c) {
    Releve::ReglagesPop3 r;
    r.hote = c.hote;
    r.port = c.port;
    r.ssl = c.ssl;
    r.utilisateur = c.utilisateur;
    r.motDePasse = c.motDePasse;
    return r;
  }
  // Declared before m_session, so it is destroyed after it: the manager outlives the task it
  // handed out.
  Releve::GestionnairePop3 m_gestionnaire;
  std::unique_ptr<Releve::Tache> m_session;
  QString m_erreur;
};

}  // namespace

// The tables belong to the pages and are filled through references, so the hooks stay in place
// after the return.
void LierComptes() {
  // The settings link says what the run did with the local calendar folder, or why it could
  // not use it (the other runs stay silent).
  PagesComptes::SynchroAgendaOutlook.Lier([](bool d) {
    const SynchroOutlook::BilanSynchroOutlook b = SynchroOutlook::SynchroAgendaOutlook(d);
    Systeme::AfficherMessage(b.outlookAbsent ? QStringLiteral("Synchronisation impossible : ") +
                                                   SynchroOutlook::TexteBilan(b)
                                             : SynchroOutlook::TexteBilan(b) + u'.');
  });
  PageGoogle::Services &g = PageGoogle::services();
  g.listeAgendas = [](QObject *contexte, PageGoogle::FinListe fin) {
    GCalHorsFenetre::ListeAgendas(
        contexte, [fin](const GoogleServices::ReponseHttp &r) { fin(liaisonsComptes_reponse(r)); });
  };
  g.verifierAuth = [](QObject *contexte, PageGoogle::FinListe fin) {
    GCalHorsFenetre::VerifierAuth(
        contexte, [fin](const GoogleServices::ReponseHttp &r) { fin(liaisonsComptes_reponse(r)); });
  };
  // Read at each call, so the page sees the state of the moment and not that of the binding.
  g.authentificationOk = [] { return GoogleServices::AuthentificationOk; };
  g.erreurAuthentification = [] { return GoogleServices::ErreurAuthentification; };
  g.consentement = &liaisonsComptes_consentement;
  g.echangerCode = [](QObject *contexte, std::function<void(bool)> fin) {
    GCalHorsFenetre::EchangerCode(contexte, std::move(fin));
  };
  g.effacerJeton = [] { GoogleServices::EffacerJeton(); };
  g.oublierDerniereSynchro = [] { GCalModule::DerniereSynchro = GoogleServices::ExpirationVide(); };
  g.clientDefini = [] { return GoogleServices::ClientDefini(); };
  g.messageSansClient = [] { return GoogleServices::MessageSansClient(); };

  PageTelephonie::Ligne &l = PageTelephonie::ligne();
  l.ouvrir = [](const QString &portCOM) { return Modem::instance().ouvrir(portCOM); };
  l.estOuvert = [] { return Modem::instance().estOuvert(); };
  l.fermer = [] { Modem::instance().fermer(); };
  l.commande = [](const QString &commande, std::function<void(bool)> fin) {
    Modem::instance().commandeAsync(commande, std::move(fin));
  };

  // Each call builds a new client that the caller owns, so two tests share neither session nor
  // error text.
  ReglesComptes::DefinirClientPop3([](const ReglesComptes::ComptePop3 &c) {
    return std::unique_ptr<ReglesComptes::ClientPop3>(new LiaisonsComptesPop3(c));
  });
}

}  // namespace Shell
