#pragma once
// The mail accounts page (section 4) and the incoming-mail boxes (section 10) without their
// widgets: the port defaults of the two SSL boxes, the boxes that take effect at once, and the
// two tests. The tests take the values typed on the page and never write them into the
// settings record (the record is written by "Appliquer les changements" only), so "Fermer"
// still forgets them. Passwords reach the servers only: never the trace, a log or a message.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "common/avis.h"
#include "common/operation.h"
#include "mail/modemails.h"
#include "settings/reglesparametres.h"

namespace ReglesComptes {

// --- boxes ---------------------------------------------------------------------------------
// Pop3SSL or UseSSL clicked (the page holds the new tick): the port takes the protocol's
// default when it is empty or the other default; any other port is left alone. Pop3SSL also
// sets the POP3 SSL flag of the mail retrieval at once.
void PortSSL(ReglesParametres::Page &p, const QString &cle);
// InterroPOP3, InterroMSO or RecupPJ clicked: the setting takes the box's value at once.
void AppliquerCase(const ReglesParametres::Page &p, const QString &cle);

// --- passwords in clear --------------------------------------------------------------------
// The warning shown beside an account whose password would travel in clear: reading without
// SSL (the local tunnel's address reads over TLS); sending without SSL while the SMTP server is
// asked for authentication. Empty when the page's settings do not send it in clear.
QString AvertissementLectureEnClair(const ReglesParametres::Page &p);
// Whether reading `serveur` sends the password in clear: without SSL, unless it is the local
// tunnel's address (read over TLS, or a server of this computer). The page's warning and the
// reading test's both ask it.
bool LectureEnClair(const QString &serveur, bool ssl);
QString AvertissementEnvoiEnClair(const ReglesParametres::Page &p);
extern const QString kAvertissementEnClair;

// --- the trace box Text1 -------------------------------------------------------------------
// Its first line: the mark the user clicks to close the box.
QString LigneFermeture();

// --- reading test --------------------------------------------------------------------------
struct ComptePop3 {
  QString hote;
  int port = 110;
  QString portSaisi;  // the port as typed, for the trace
  bool ssl = false;
  QString utilisateur;
  QString motDePasse;  // never shown
};
// The POP3 account typed on the page (the SSL flag is the retrieval's, which the box sets).
ComptePop3 CompteDeLaPage(const ReglesParametres::Page &p);

// The POP3 client the test drives: each call waits for the server (it runs in a worker).
class ClientPop3 {
 public:
  virtual ~ClientPop3() = default;
  virtual bool VerifierConnexion() = 0;  // the server answers (TLS verified when asked)
  virtual bool VerifierLogin() = 0;      // the account is accepted
  virtual bool OuvrirSession() = 0;
  virtual int NombreMessages() = 0;
  virtual bool FermerSession() = 0;
  virtual QString DerniereErreur() const = 0;  // French, without any secret
};
using FabriqueClientPop3 = std::function<std::unique_ptr<ClientPop3>(const ComptePop3 &)>;
// Bound at start-up to the mail retrieval's client.
extern Operation<std::unique_ptr<ClientPop3>(const ComptePop3 &)> FabriquePop3;
void DefinirClientPop3(FabriqueClientPop3 fabrique);

// What the reading test shows, step by step: the whole trace text each time it changes, and
// the messages of the session errors (on the window's thread, in order).
struct SuiviLecture {
  std::function<void(const QString &trace)> trace;
  std::function<void(const QString &message)> message;
};
// The reading test proper, in the calling thread (the window's thread calls Tester below).
// Returns the last trace text.
QString TesterConnexionPOP3(const ComptePop3 &compte, ClientPop3 &client,
                            const std::function<void(const QString &)> &trace,
                            const std::function<void(const QString &)> &message);

// "Tester les paramètres de lecture": an empty server gives the message "Vous devez renseigner
// les paramètres de messagerie" (to `suivi.message`) and false. It tests the server a run would
// use: the local tunnel's address stands for the tunnel's server when a tunnel names one, else
// for a server of this computer (RecupMails::ServeurDeLecture).
// Otherwise the test runs in a worker and `fin` is called on the window's thread (not once
// `contexte` is gone); true when it was started.
bool TesterLecture(const ReglesParametres::Page &p, QObject *contexte, SuiviLecture suivi,
                   std::function<void()> fin);

// --- sending test --------------------------------------------------------------------------
// The send settings typed on the page (the outgoing account falls back on the incoming one).
ModEmails::ReglagesEnvoi ReglagesEnvoiDeLaPage(const ReglesParametres::Page &p);
// "Tester les paramètres d'envoi": a test mail from and to MonEmail by the send mode of
// section 9; the SMTP path writes its steps into the trace, and a success adds "CR = 0" (after
// "Message de test envoyé à <address>." when the mode wrote no step); a failure adds its cause
// ("Échec de l'envoi du message de test : ...").
// Without an address on the page, the address is asked (ModEmails::SaisieAdresse) and put on
// the page as the user's own address (saved with the page); cancelled, nothing is sent and the
// trace says so. A failure the user is to see goes to `message` before the trace's last lines.
// Returns the trace text.
QString TesterEnvoi(ReglesParametres::Page &p, const std::function<void(const QString &)> &trace,
                    const Systeme::Annonce &message);

}  // namespace ReglesComptes
