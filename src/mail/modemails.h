#pragma once
// The one way the program sends a mail: the composer, the SMS window, campaigns,
// processes, the settings test and the "Envoi" copy all call EnvoyerMail, which settles
// the sender, checks the addresses and hands the mail to the path the user's setting
// "TypeEnvoi" chooses:
//   0  the local mail folder (an .eml in its Outbox, for the user's mail program),
//   1  the desktop mail client (xdg-email: it shows the mail, the user sends it),
//   2  an SMTP server.
// It answers a success only for a mail really handed over; a failure the user is to see
// carries its French message, which the caller shows (Systeme::Afficher) when the send returns.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "common/avis.h"
#include "common/operation.h"

namespace ModEmails {

struct Mail {
  QString Expediteur;  // "a@b" or "Nom<a@b>"; under 5 characters: the user's own address
  QString Destinataire, Copie, CopieCachee;  // address lists, ";" (or ",") between entries
  QString Sujet;
  QString TexteBrut;  // the body as plain text (desktop mail client)
  QString HTML;       // the body as HTML, or plain text when it holds no markup
  QStringList PJ;     // full paths of the files to attach
  bool Priorite = false;
  bool AccuseReception = false;  // delivery receipt
  bool AvisLecture = false;      // read notification
};

// The settings a send reads. The record's values by default; the settings window hands its
// typed values for its test, which never reach the record.
struct ReglagesEnvoi {
  QString TypeEnvoi = QStringLiteral("1");
  QString MonEmail;
  QString SMTP, PorSMTP = QStringLiteral("25");
  bool UseSSL = false;
  QString EnvoiSecur;  // "StartTLS", else TLS from the first byte
  QString CDOAuth = QStringLiteral("1");
  QString CodeUtilisateur, MotDePasse;  // SMTP login, already falling back on the mailbox's
  bool EnvoiDirectOutlook = false;
  bool EnvoiDirectMAPI = false;
  bool DuRecord = false;  // true: the live record (the tunnel may update and save it)
};
ReglagesEnvoi ReglagesEnCours();

// The settings window's trace box: the SMTP path empties it and writes its progress there.
class TraceEnvoi {
 public:
  explicit TraceEnvoi(std::function<void(const QString &)> afficher = {})
      : m_afficher(std::move(afficher)) {}
  void vider() { fixer(QString()); }
  void ajouter(const QString &ligne) { fixer(m_texte + ligne + QStringLiteral("\r\n")); }
  void remplacer(const QString &ligne) { fixer(ligne + QStringLiteral("\r\n")); }
  QString texte() const { return m_texte; }

 private:
  void fixer(const QString &t) {
    m_texte = t;
    if (m_afficher) m_afficher(t);
  }
  std::function<void(const QString &)> m_afficher;
  QString m_texte;
};

// The entry, with the record's settings. A send that changes them (the sender's address asked,
// the tunnel's server found) saves the record; a failure of that save is told through
// `annonce` when it happens (the window's message box), to the error log when it is empty.
Systeme::Avis EnvoyerMail(const Mail &mail, const Systeme::Annonce &annonce = {});
Systeme::Avis EnvoyerMail(const QString &Expediteur, const QString &Destinataire,
                          const QString &Copie, const QString &CopieCachee, const QString &Sujet,
                          const QString &TexteBrut, const QString &HTML, const QStringList &PJ,
                          bool Priorite, qint16, qint16, bool AccuseReception, bool AvisLecture,
                          const Systeme::Annonce &annonce = {});
// The entry with given settings and, for the settings window's test, its trace box.
Systeme::Avis EnvoyerMailAvec(const Mail &mail, const ReglagesEnvoi &reglages, TraceEnvoi *trace,
                              const Systeme::Annonce &annonce = {});

// The settings window's test: a mail from and to `adresse` with the typed settings.
Systeme::Avis EnvoyerMailTest(const QString &adresse, const ReglagesEnvoi &reglages,
                              TraceEnvoi *trace);

// The paths (EnvoyerMail chooses; each returns its own failure's message, if the user is to
// see one: the local folder's and the SMTP server's always, with the server's reason of a
// refusal, the desktop client's only while the composer is shown).
Systeme::Avis EnvoyerParOutlook(const Mail &mail, const ReglagesEnvoi &reglages);
Systeme::Avis EnvoyerParMAPI(const Mail &mail, const ReglagesEnvoi &reglages);
Systeme::Avis EnvoyerParSMTP(const Mail &mail, ReglagesEnvoi reglages, TraceEnvoi *trace = nullptr,
                             const Systeme::Annonce &annonce = {});

// Why the last send of this copy failed, in French (empty after a success).
QString DerniereErreur();
// The status line after a failed send: "L'envoi du message a échoué", then its reason (the
// failure's message, else DerniereErreur()) when there is one.
QString EchecEnvoi(const Systeme::Avis &envoi);
// Whether the last send that succeeded was only handed to the desktop mail client: the client
// shows the mail and the user sends it there, or gives it up, unknown to the program. What
// files the send says so rather than "sent".
bool DernierEnvoiRemisAuClient();

// The question asked when no sender is known; answers the typed address, empty when
// cancelled, nothing when no window can ask (the send is then given up, in the error log).
// The shell binds the input box, which asks only while the main window is shown.
extern Operation<std::optional<QString>(const QString &invite)> SaisieAdresse;
// The question's text: "Afin que votre destinataire puisse vous répondre, merci de préciser
// votre adresse E-mail".
QString InviteAdresse();

// --- helpers the paths share (tested on their own) ------------------------------------
// The xdg-email arguments of a mail for the desktop mail client.
QStringList ArgumentsClientMessagerie(const Mail &mail);
// The body text the desktop mail client receives.
QString TexteMessageClient(QString texte);
// The tunnel configuration file beside the program, and the real server its section for
// `port` names: false when the file or a matching section with a connect line is missing.
QString FichierTunnel();
bool LireTunnel(const QString &texte, const QString &hoteLocal, const QString &port, QString *hote,
                int *portDistant);

}  // namespace ModEmails
