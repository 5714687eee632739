/*
 * Applies the rules of the mail account settings on the page values alone, without touching a
 * widget: default ports, clear-text password warnings and the two connection tests. The reading
 * test copies the account out of the page, runs the POP3 dialogue in a pool thread and posts each
 * trace text, message and the final callback back to the application's thread. The sending test
 * runs in the calling thread and may put an address on the page. Both report the whole trace text
 * at each change, so a display replaces its content rather than appending. The POP3 client comes
 * from a factory that must be bound before a reading test can connect.
 */
#include "settings/comptesregles.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include "common/principale.h"
#include "data/parametres.h"
#include "mail/recupmails.h"

namespace ReglesComptes {

namespace {

// Line end of the traces; TesterEnvoi also looks for it at the end of the text to decide whether a
// new line is needed.
const QString kComptesCRLF = QStringLiteral("\r\n");

// Queues `f` for the thread of the application object. `garde` is tested when the call is
// delivered, not when it is posted, so work for an object deleted meanwhile is dropped. Calls
// posted by one thread run in the order of posting.
void comptes_surFenetre(const QPointer<QObject> &garde, std::function<void()> f) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [garde, f = std::move(f)] {
        if (garde) f();
      },
      Qt::QueuedConnection);
}

}  // namespace

void PortSSL(ReglesParametres::Page &p, const QString &cle) {
  const bool coche = p.coche(cle);
  QString port, simple, securise;
  if (cle == QLatin1String("Pop3SSL")) {
    // Set at the click because CompteDeLaPage reads this flag, not the tick, when the test is
    // started.
    principale().vPop3SSL = coche ? 1 : 0;
    port = QStringLiteral("PorPOP");
    simple = QStringLiteral("110");
    securise = QStringLiteral("995");
  } else if (cle == QLatin1String("UseSSL")) {
    port = QStringLiteral("PorSMTP");
    simple = QStringLiteral("25");
    securise = QStringLiteral("465");
  } else {
    // Any other key changes nothing.
    return;
  }
  const QString actuel = p.valeur(port).trimmed();
  // Ticking Pop3SSL turns "110" or an empty port into "995", and unticking turns "995" back into
  // "110". A port such as "2110" matches neither default and stays. Only the page value changes;
  // the caller refreshes the control.
  if (coche && (actuel.isEmpty() || actuel == simple))
    p.valeurs.insert(port, securise);
  else if (!coche && (actuel.isEmpty() || actuel == securise))
    p.valeurs.insert(port, simple);
}

void AppliquerCase(const ReglesParametres::Page &p, const QString &cle) {
  // Limited to these three keys: any other box is ignored here and its setting is not written.
  if (cle == QLatin1String("InterroPOP3") || cle == QLatin1String("InterroMSO") ||
      cle == QLatin1String("RecupPJ"))
    Parametres::FixerValeur(cle, p.coche(cle) ? QStringLiteral("1") : QStringLiteral("0"));
}

const QString kAvertissementEnClair =
    QStringLiteral("Attention : sans SSL, le mot de passe circule en clair.");

bool LectureEnClair(const QString &serveur, bool ssl) {
  // The tunnel's address reads over TLS, or stays on this computer.
  const QString s = serveur.trimmed();
  // An empty server gives no warning, since nothing would be read.
  return !s.isEmpty() && s != QLatin1String(RecupMails::kAdresseTunnel) && !ssl;
}

QString AvertissementLectureEnClair(const ReglesParametres::Page &p) {
  return LectureEnClair(p.valeur(QStringLiteral("POP3")), p.coche(QStringLiteral("Pop3SSL")))
             ? kAvertissementEnClair
             : QString();
}

QString AvertissementEnvoiEnClair(const ReglesParametres::Page &p) {
  // A warning needs all three: a server, no SSL, and a CDOAuth whose number is not 0. Without
  // authentication no password is sent.
  const bool authentification =
      ReglesParametres::NombreEnTete(p.valeur(QStringLiteral("CDOAuth")).trimmed()) != 0;
  return p.valeur(QStringLiteral("SMTP")).trimmed().isEmpty() ||
                 p.coche(QStringLiteral("UseSSL")) || !authentification
             ? QString()
             : kAvertissementEnClair;
}

QString LigneFermeture() {
  // 34 spaces push the mark to the right; with "[x] " the line is 38 characters long.
  return QString(34, QLatin1Char(' ')) + QStringLiteral("[x] ");
}

ComptePop3 CompteDeLaPage(const ReglesParametres::Page &p) {
  ComptePop3 c;
  c.hote = p.valeur(QStringLiteral("POP3")).trimmed();
  c.portSaisi = p.valeur(QStringLiteral("PorPOP")).trimmed();
  // Taken from the program's flag, which PortSSL keeps in step with the box at each click.
  c.ssl = principale().vPop3SSL != 0;
  c.port = int(ReglesParametres::NombreEnTete(c.portSaisi));
  // A number of 0 or less falls back on the protocol's port, 995 with SSL and 110 without, while
  // `portSaisi` keeps what was typed for the trace.
  if (c.port <= 0) c.port = c.ssl ? 995 : 110;
  c.utilisateur = p.valeur(QStringLiteral("CodeUtilisateur")).trimmed();
  c.motDePasse = p.valeur(QStringLiteral("MotDePasse")).trimmed();
  return c;
}

Operation<std::unique_ptr<ClientPop3>(const ComptePop3 &)> FabriquePop3(
    "ReglesComptes::FabriquePop3");

// Takes the factory over; TesterLecture picks up the binding in force when a test starts.
void DefinirClientPop3(FabriqueClientPop3 fabrique) {
  FabriquePop3.Lier(std::move(fabrique));
}

QString TesterConnexionPOP3(const ComptePop3 &compte, ClientPop3 &client,
                            const std::function<void(const QString &)> &trace,
                            const std::function<void(const QString &)> &message) {
  QString t;
  // Replaces the whole text and reports it; `ligne` goes through it to add one line. Steps that
  // call `fixer` without `t` therefore wipe the earlier lines.
  auto fixer = [&](const QString &texte) {
    t = texte;
    if (trace) trace(t);
  };
  auto ligne = [&](const QString &libelle, const QString &valeur = QString()) {
    fixer(t + libelle + valeur + kComptesCRLF);
  };
  fixer(LigneFermeture() + kComptesCRLF);
  ligne(QStringLiteral("Connexion : "));
  ligne(QStringLiteral("Serveur : "), compte.hote);
  ligne(QStringLiteral("Port : "), compte.portSaisi);
  ligne(QStringLiteral("Vérification de la d'une connexion au serveur"));
  // Each step needs the one before it, so a server that does not answer ends the test before the
  // login is tried.
  if (!client.VerifierConnexion()) {
    fixer(QStringLiteral("Connexion au serveur en échec") + kComptesCRLF +
          QStringLiteral("Veuillez vérifier l'adresse et le port de votre serveur POP") +
          kComptesCRLF);
    return t;
  }
  fixer(QStringLiteral("Connexion au serveur réussie") + kComptesCRLF);
  ligne(QStringLiteral("USER : "), compte.utilisateur);
  // A fixed mask: neither the password nor its length appears.
  ligne(QStringLiteral("PASSWORD : *********"));
  ligne(QStringLiteral("Vérification de l'authentification"));
  if (!client.VerifierLogin()) {
    // Keeps the lines already shown, so the user name that was tried stays visible above the
    // failure.
    fixer(t + kComptesCRLF + QStringLiteral("Echec d'authentification") + kComptesCRLF +
          QStringLiteral("Veuillez vérifier votre nom d'utilisateur et votre mot de passe de "
                         "connexion à votre serveur POP") +
          kComptesCRLF);
    return t;
  }
  fixer(QStringLiteral("Authentification réussie") + kComptesCRLF);
  if (!client.OuvrirSession()) {
    if (message) {
      message(client.DerniereErreur());
      message(QStringLiteral("fail 1"));
    }
  }
  ligne(QStringLiteral("Nombre d'e-mails dans la boîte : "),
        QString::number(client.NombreMessages()));
  fixer(t + QStringLiteral("Les paramètres POP sont bien configurés"));
  if (LectureEnClair(compte.hote, compte.ssl)) fixer(t + kComptesCRLF + kAvertissementEnClair);
  // An error on closing goes to the messages only; the trace text is already complete.
  if (!client.FermerSession() && message) message(client.DerniereErreur());
  return t;
}

bool TesterLecture(const ReglesParametres::Page &p, QObject *contexte, SuiviLecture suivi,
                   std::function<void()> fin) {
  // The page is read here, in the caller's thread; the worker works on this copy only.
  ComptePop3 compte = CompteDeLaPage(p);
  if (compte.hote.isEmpty()) {
    if (suivi.message)
      suivi.message(QStringLiteral("Vous devez renseigner les paramètres de messagerie"));
    // No worker was started and `fin` is not called: the caller has to undo its own preparations.
    return false;
  }
  // The test connects where a run would: the tunnel's address names the tunnel's server when
  // a tunnel is configured, else a server of this computer.
  const RecupMails::ServeurLecture serveur =
      RecupMails::ServeurDeLecture(compte.hote, compte.portSaisi);
  // Server, port and SSL are replaced together, so the trace and the clear-text check describe the
  // connection really made. The user name and password stay those of the page.
  if (serveur.parTunnel) {
    compte.hote = serveur.hote;
    compte.portSaisi = serveur.port;
    compte.port = int(ReglesParametres::NombreEnTete(serveur.port));
    if (compte.port <= 0) compte.port = 995;
    compte.ssl = true;
  }
  const FabriqueClientPop3 fabrique = FabriquePop3.Liaison();
  QPointer<QObject> garde(contexte);
  // Everything is captured by value because this function returns before the worker has finished.
  QThreadPool::globalInstance()->start([compte, fabrique, garde, suivi, fin] {
    auto trace = [garde, suivi](const QString &t) {
      if (suivi.trace) comptes_surFenetre(garde, [suivi, t] { suivi.trace(t); });
    };
    auto message = [garde, suivi](const QString &m) {
      if (suivi.message) comptes_surFenetre(garde, [suivi, m] { suivi.message(m); });
    };
    // An unbound factory, or one that returns no client, ends in a message instead of a test.
    std::unique_ptr<ClientPop3> client = fabrique ? fabrique(compte) : nullptr;
    if (client)
      TesterConnexionPOP3(compte, *client, trace, message);
    else
      message(QStringLiteral("La lecture des e-mails POP3 n'est pas disponible sur ce poste."));
    // The client is destroyed before the end is announced, and `fin` is posted last, so it runs
    // after all the trace texts and messages.
    client.reset();
    comptes_surFenetre(garde, [fin] {
      if (fin) fin();
    });
  });
  return true;
}

ModEmails::ReglagesEnvoi ReglagesEnvoiDeLaPage(const ReglesParametres::Page &p) {
  ModEmails::ReglagesEnvoi r;
  auto v = [&p](const char *cle) { return p.valeur(QString::fromLatin1(cle)).trimmed(); };
  r.TypeEnvoi = v("TypeEnvoi");
  r.MonEmail = v("MonEmail");
  r.SMTP = v("SMTP");
  r.PorSMTP = v("PorSMTP");
  r.UseSSL = p.coche(QStringLiteral("UseSSL"));
  r.EnvoiSecur = v("EnvoiSecur");
  r.CDOAuth = v("CDOAuth");
  r.CodeUtilisateur = v("CodeUtilisateurOut");
  // The user name and the password fall back separately: an outgoing name with no outgoing
  // password is used with the incoming password.
  if (r.CodeUtilisateur.isEmpty()) r.CodeUtilisateur = v("CodeUtilisateur");
  r.MotDePasse = v("MotDePasseOut");
  if (r.MotDePasse.isEmpty()) r.MotDePasse = v("MotDePasse");
  r.EnvoiDirectOutlook = p.coche(QStringLiteral("EnvoiDirectOutlook"));
  r.EnvoiDirectMAPI = p.coche(QStringLiteral("EnvoiDirectMAPI"));
  r.DuRecord = false;
  return r;
}

QString TesterEnvoi(ReglesParametres::Page &p, const std::function<void(const QString &)> &trace,
                    const Systeme::Annonce &message) {
  QString texte;
  // Keeps the last text shown, including the steps written through `t`, so that the closing lines
  // can be added to it.
  auto afficher = [&texte, &trace](const QString &t) {
    texte = t;
    if (trace) trace(t);
  };
  ModEmails::TraceEnvoi t(afficher);
  t.vider();
  ModEmails::ReglagesEnvoi r = ReglagesEnvoiDeLaPage(p);
  if (r.MonEmail.isEmpty()) {
    // The test goes from and to the user's own address: asked once, it becomes the page's
    // "Adresse Email personnelle", which the page's save keeps.
    const std::optional<QString> reponse = ModEmails::SaisieAdresse(ModEmails::InviteAdresse());
    const QString adresse = reponse ? reponse->trimmed() : QString();
    // A cancelled question and a blank answer are treated alike: nothing is sent.
    if (adresse.isEmpty()) {
      afficher(QStringLiteral("Aucune adresse d'expéditeur."));
      return texte;
    }
    ReglesParametres::Changer(p, QStringLiteral("MonEmail"), adresse);
    // `r` was filled before the question, so the address has to be set in it as well as on the
    // page.
    r.MonEmail = adresse;
  }
  const Systeme::Avis envoi = ModEmails::EnvoyerMailTest(r.MonEmail, r, &t);
  if (Systeme::Annoncer(message, envoi)) {
    // The trace says in words what happened (after the SMTP path's steps, or alone), before
    // the result code.
    const QString phrase =
        QStringLiteral("Message de test envoyé à ") + r.MonEmail + QLatin1Char('.');
    // Three cases: an empty trace becomes the sentence alone, one ending with a line end takes it
    // directly, and any other gets a line end first.
    afficher(texte.trimmed().isEmpty()      ? phrase
             : texte.endsWith(kComptesCRLF) ? texte + phrase
                                            : texte + kComptesCRLF + phrase);
    afficher(texte + kComptesCRLF + QStringLiteral("CR = 0"));
  } else {
    // A failure ends the trace with its cause, also when no message box told it (an address
    // refused before any sending).
    QString cause = envoi.message.trimmed();
    // The error of the mail module is used only when the result carries no message of its own.
    if (cause.isEmpty()) cause = ModEmails::DerniereErreur().trimmed();
    afficher(texte + (texte.isEmpty() ? QString() : kComptesCRLF) +
             (cause.isEmpty() ? QStringLiteral("Échec de l'envoi du message de test.")
                              : QStringLiteral("Échec de l'envoi du message de test : ") + cause));
  }
  const QString avertissement = AvertissementEnvoiEnClair(p);
  // Added after a success as well as after a failure, but only when the number of the send mode is
  // 2.
  if (!avertissement.isEmpty() && ReglesParametres::NombreEnTete(r.TypeEnvoi) == 2)
    afficher(texte + kComptesCRLF + avertissement);
  return texte;
}

}  // namespace ReglesComptes
