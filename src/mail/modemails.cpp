/*
 * Sends a mail by one of three routes and keeps the outcome of the last send for later questions.
 * The public entries end in EnvoyerMailAvec, which settles the sender, makes a first check of the
 * recipients, then picks the route from the number in TypeEnvoi. The mail folder and SMTP routes
 * turn the mail into a MessageMime and have ConstruireMime write the text, while the desktop
 * client route passes arguments to xdg-email. Two module variables hold the last failure's reason
 * and whether the mail was only handed to the client. They are reset when EnvoyerMailAvec starts,
 * so they must be read before the next send.
 */
#include "mail/modemails.h"

#include <QFileInfo>
#include <QWidget>

#include "common/avis.h"
#include "common/chaines.h"
#include "common/conversions.h"
#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/principale.h"
#include "common/remise.h"
#include "data/liensfenetre.h"
#include "data/parametres.h"
#include "data/utilisateurs.h"
#include "mail/adresses.h"
#include "mail/envoismtp.h"
#include "mail/mimemail.h"
#include "mailfolder/boiteenvoi.h"
#include "mailfolder/dossieroutlook.h"

namespace ModEmails {

// Definition of the operation declared extern in the header; saisirAdresse calls it. An unset
// optional means that nobody could be asked, while an empty string is an answer.
Operation<std::optional<QString>(const QString &invite)> SaisieAdresse("ModEmails::SaisieAdresse");

namespace {

// Form whose visibility changes two routes: the mail folder one may show the message instead of
// filing it directly, and the desktop client one returns its failure text only while this form is
// shown.
const QString kComposeur = QStringLiteral("FormEnvoiMail");
const QString kInvite = QStringLiteral(
    "Afin que votre destinataire puisse vous répondre, merci de préciser votre adresse E-mail");

// Reason of the last failure, also kept when the returned Avis carries no message; EchecEnvoi
// falls back on it.
QString g_derniereErreur;
bool g_remisAuClient = false;

bool interactif() {
  return principale().Argument.isEmpty();
}

// The status box, in the interactive copy only.
void statut(const QString &texte) {
  if (interactif()) LiensFenetre::InfoSysteme(texte);
}

// A failure told to the log and kept for DerniereErreur; its French message goes back to the
// caller, which shows it (a box), records it (a campaign's journal) or logs it (no window).
Systeme::Avis echec(const QString &proc, const QString &message,
                    const QString &detail = QString()) {
  // The detail goes only to the log; the caller and DerniereErreur get the message alone.
  g_derniereErreur = message;
  Systeme::LogError(proc, 0, detail.isEmpty() ? message : message + QStringLiteral(" — ") + detail);
  return Systeme::Avis::Echec(message);
}

void debug(const QString &ou, const QString &etape, const QString &valeur) {
  if (principale().ModeDebug == 1) Systeme::LogDebug(ou, etape, valeur);
}

// The sender's address typed by the user; nothing when no window can ask it.
QString saisirAdresse() {
  const std::optional<QString> r = SaisieAdresse(kInvite);
  // Unset differs from empty: a cancelled question returns an empty string through the last line
  // and is not logged here. The caller treats both as no address.
  if (!r) {
    Systeme::LogError(QStringLiteral("EnvoyerMail"), 0,
                      QStringLiteral("Adresse de l'expéditeur inconnue, aucune fenêtre pour la "
                                     "demander : envoi abandonné"));
    return {};
  }
  return *r;
}

// The record's settings saved after a send changed them; a failure is told through `annonce`
// at once (to the error log when nobody is there to be told).
void sauverReglages(const Systeme::Annonce &annonce) {
  Systeme::AnnoncerOuJournaliser(annonce, QStringLiteral("EnvoyerMail"),
                                 Fonctionnel::SauverParametres());
}

// Every address of the lists, as the envelope needs them; false (and `fautive`) when one
// is not a usable mailbox.
bool adressesEnveloppe(const QStringList &listes, QStringList *sortie, QString *fautive) {
  // Addresses are gathered across the lists in their order, and the first invalid one stops the
  // work. The output may then already hold the earlier addresses, so it is usable only when the
  // result is true.
  for (const QString &liste : listes)
    for (const Adresse &a : LireAdresses(liste)) {
      // An entry without an address is reported by its name, so the message still shows which
      // entry is at fault.
      if (!AdresseValide(a.adresse)) {
        *fautive = a.adresse.isEmpty() ? a.nom : a.adresse;
        return false;
      }
      if (!sortie->contains(a.adresse, Qt::CaseInsensitive)) *sortie << a.adresse;
    }
  return true;
}

// Brings a charset declared in the HTML into line with the UTF-8 message, in any letter case. Text
// that does not name windows-1252 comes back unchanged.
QString charsetUtf8(QString html) {
  html.replace(QStringLiteral("windows-1252"), QStringLiteral("UTF-8"), Qt::CaseInsensitive);
  return html;
}

// Port number from typed text, or -1 outside 0 to 65535: 587 gives 587, 70000 gives -1. The range
// is tested on the double, before the conversion to int could overflow. Zero passes here and is
// refused by EnvoyerParSMTP, which wants a port above zero.
int entier(const QString &texte) {
  const double v = TraitementChaines::NombreEnTete(texte);
  return (v >= 0 && v <= 65535) ? int(v) : -1;
}

bool hoteValide(const QString &hote) {
  if (hote.isEmpty()) return false;
  for (const QChar c : hote)
    if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') ||
          c == QLatin1Char(':') || c == QLatin1Char('_') || c == QLatin1Char('[') ||
          c == QLatin1Char(']')))
      return false;
  return true;
}

// The message of the local mail folder's failures, in the program's long-standing form.
Systeme::Avis echecOutlook(int numero, const QString &description) {
  // DerniereErreur keeps the bare description while the returned message has the long form with
  // the number. EchecEnvoi prefers the returned message, so the status line shows the long form.
  // Unlike echec, nothing is written to the log here.
  g_derniereErreur = description;
  return Systeme::Avis::Echec(QStringLiteral("Error %1 (%2) in Sub EnvoyerParOutlook of Module "
                                             "ModEmails")
                                  .arg(numero)
                                  .arg(description));
}

}  // namespace

QString DerniereErreur() {
  return g_derniereErreur;
}

// Some failures come back without a message: no sender, an incorrect recipient, or the desktop
// client route while the composer is hidden. Their reason is then taken from the module variable,
// so this must be called before another send clears it.
QString EchecEnvoi(const Systeme::Avis &envoi) {
  QString raison = envoi.message.trimmed();
  if (raison.isEmpty()) raison = g_derniereErreur.trimmed();
  return raison.isEmpty() ? QStringLiteral("L'envoi du message a échoué")
                          : QStringLiteral("L'envoi du message a échoué : ") + raison;
}

bool DernierEnvoiRemisAuClient() {
  return g_remisAuClient;
}

ReglagesEnvoi ReglagesEnCours() {
  using Parametres::Valeur;
  // Read afresh for each call, so a change to the record counts from the next send.
  ReglagesEnvoi r;
  r.TypeEnvoi = Valeur(QStringLiteral("TypeEnvoi"));
  r.MonEmail = Valeur(QStringLiteral("MonEmail"));
  r.SMTP = Valeur(QStringLiteral("SMTP"));
  r.PorSMTP = Valeur(QStringLiteral("PorSMTP"));
  r.UseSSL = Valeur(QStringLiteral("UseSSL")) == QLatin1String("1");
  r.EnvoiSecur = principale().vEnvoiSecur;
  r.CDOAuth = Valeur(QStringLiteral("CDOAuth"));
  r.CodeUtilisateur = Valeur(QStringLiteral("CodeUtilisateurOut"));
  // Login and password fall back separately: an outgoing login with an empty outgoing password is
  // paired with the mailbox's password.
  if (r.CodeUtilisateur.isEmpty()) r.CodeUtilisateur = Valeur(QStringLiteral("CodeUtilisateur"));
  r.MotDePasse = Valeur(QStringLiteral("MotDePasseOut"));
  if (r.MotDePasse.isEmpty()) r.MotDePasse = Valeur(QStringLiteral("MotDePasse"));
  r.EnvoiDirectOutlook = principale().EnvoiDirectOutlook != 0;
  r.EnvoiDirectMAPI = Valeur(QStringLiteral("EnvoiDirectMAPI")) == QLatin1String("1");
  r.DuRecord = true;
  return r;
}

QString InviteAdresse() {
  return kInvite;
}

// --- the entry --------------------------------------------------------------------------

Systeme::Avis EnvoyerMail(const Mail &mail, const Systeme::Annonce &annonce) {
  // Without a trace, the SMTP route skips its step by step connection and login checks and goes on
  // to the transfer.
  return EnvoyerMailAvec(mail, ReglagesEnCours(), nullptr, annonce);
}

// Flat form of the entry: it fills a Mail and calls the other overload. The two unnamed qint16
// arguments have no effect.
Systeme::Avis EnvoyerMail(const QString &Expediteur, const QString &Destinataire,
                          const QString &Copie, const QString &CopieCachee, const QString &Sujet,
                          const QString &TexteBrut, const QString &HTML, const QStringList &PJ,
                          bool Priorite, qint16, qint16, bool AccuseReception, bool AvisLecture,
                          const Systeme::Annonce &annonce) {
  Mail m;
  m.Expediteur = Expediteur;
  m.Destinataire = Destinataire;
  m.Copie = Copie;
  m.CopieCachee = CopieCachee;
  m.Sujet = Sujet;
  m.TexteBrut = TexteBrut;
  m.HTML = HTML;
  m.PJ = PJ;
  m.Priorite = Priorite;
  m.AccuseReception = AccuseReception;
  m.AvisLecture = AvisLecture;
  return EnvoyerMail(m, annonce);
}

Systeme::Avis EnvoyerMailAvec(const Mail &mail, const ReglagesEnvoi &reglages, TraceEnvoi *trace,
                              const Systeme::Annonce &annonce) {
  // Both answers about the last send start clean, so an early return below cannot leave those of
  // an earlier mail.
  g_derniereErreur.clear();
  g_remisAuClient = false;
  Mail m = mail;

  // The sender: the user's own address when none is given, asked once when unknown. A name
  // without an address ("Paul<>", a composer opened before the address was set) gives none.
  if (m.Expediteur.size() < 5 || LireAdresse(m.Expediteur).adresse.trimmed().isEmpty()) {
    if (!reglages.MonEmail.isEmpty()) {
      m.Expediteur = reglages.MonEmail;
    } else {
      const QString reponse = saisirAdresse().trimmed();
      if (reponse.isEmpty()) {
        g_derniereErreur = QStringLiteral("Aucune adresse d'expéditeur.");
        // No message is returned, so a caller that shows the Avis has no text for it;
        // DerniereErreur has the reason.
        return Systeme::Avis::Echec();
      }
      m.Expediteur = reponse;
      // Only the live record remembers the typed address. The settings test clears DuRecord, so
      // its answer serves that one mail.
      if (reglages.DuRecord) {
        Parametres::FixerValeur(QStringLiteral("MonEmail"), reponse);
        sauverReglages(annonce);
      }
    }
  }
  // A rough test common to the three routes; the SMTP route later checks the extracted address
  // with AdresseValide.
  if (!m.Expediteur.contains(QLatin1Char('@'))) {
    g_derniereErreur = QStringLiteral("Adresse e-mail de l'expéditeur non valide");
    return Systeme::Avis::Echec(g_derniereErreur);
  }
  if (interactif()) LiensFenetre::AfficherInfo(QStringLiteral("Envoi Email : ") + m.Destinataire);

  m.Destinataire.replace(QLatin1Char(','), QLatin1Char(' '));
  // Looks for one dot and one @ anywhere in the whole list, not in each address; the SMTP and
  // desktop client routes check the entries one by one later. An empty list fails here, so a mail
  // with only copies or blind copies is refused.
  if (!m.Destinataire.contains(QLatin1Char('.')) || !m.Destinataire.contains(QLatin1Char('@'))) {
    g_derniereErreur = QStringLiteral("Email incorrect");
    LiensFenetre::InfoSysteme(g_derniereErreur);
    return Systeme::Avis::Echec();
  }

  Systeme::Avis envoi;
  // Compared as a number, so a value other than 0, 1 or 2 reaches the last branch and fails with
  // the setting's text in the message.
  const double type = TraitementChaines::NombreEnTete(reglages.TypeEnvoi);
  if (type == 0)
    envoi = EnvoyerParOutlook(m, reglages);
  else if (type == 1)
    envoi = EnvoyerParMAPI(m, reglages);
  else if (type == 2)
    envoi = EnvoyerParSMTP(m, reglages, trace, annonce);
  else
    envoi = echec(QStringLiteral("EnvoyerMail"),
                  QStringLiteral("Mode d'envoi des e-mails inconnu : %1").arg(reglages.TypeEnvoi));

  // Set before the status line below, which words a handed over mail differently from a sent one.
  // A failed launch of the client leaves it false.
  g_remisAuClient = envoi.ok && type == 1;
  if (interactif())
    LiensFenetre::AfficherInfo(!envoi.ok ? EchecEnvoi(envoi)
                               : g_remisAuClient
                                   ? QStringLiteral("Message remis au client de messagerie")
                                   : QStringLiteral("Envoi message terminé"));
  return envoi;
}

Systeme::Avis EnvoyerMailTest(const QString &adresse, const ReglagesEnvoi &reglages,
                              TraceEnvoi *trace) {
  Mail m;
  m.Expediteur = adresse;
  m.Destinataire = adresse;
  m.Sujet = QStringLiteral("Email de test Tamsrow");
  m.TexteBrut = QStringLiteral("Contenu email test Tamsrow");
  m.HTML = QStringLiteral("<html>Contenu email test Tamsrow</html>");
  // Works on a copy with DuRecord off: neither an address typed on the way nor a server found
  // through the tunnel is written to the record.
  ReglagesEnvoi r = reglages;
  r.DuRecord = false;  // the typed values stay the window's
  return EnvoyerMailAvec(m, r, trace);
}

// --- the local mail folder ---------------------------------------------------------------

Systeme::Avis EnvoyerParOutlook(const Mail &m, const ReglagesEnvoi &reglages) {
  // Checked before anything is built, so an unavailable folder costs no work and leaves no file.
  if (!Outlook::Disponible()) return echecOutlook(429, Outlook::RaisonIndisponible());
  // Only an opening bracket that is never closed is refused, as in "Nom<a@b"; a bare "a@b" has no
  // bracket and passes.
  const qsizetype ouvrant = m.Expediteur.indexOf(QLatin1Char('<'));
  if (ouvrant >= 0 && m.Expediteur.indexOf(QLatin1Char('>'), ouvrant) < 0)
    return echecOutlook(
        5, QStringLiteral("Adresse de l'expéditeur mal formée : %1").arg(m.Expediteur));

  // Shown for the user to finish, or filed for sending at once.
  bool afficher = !reglages.EnvoiDirectOutlook;
  // The composer can turn a direct send into a shown one, but never the reverse. Its property is
  // read only while the form is visible, so a hidden composer has no influence on a campaign's
  // mails.
  if (!afficher && Systeme::FeuilleVisible(kComposeur))
    if (QWidget *composeur = Systeme::FeuilleChargee(kComposeur))
      afficher = composeur->property("OutlookEnvoiIndirect").toInt() == 1;

  MessageMime mime;
  mime.expediteur = m.Expediteur;
  mime.destinataires = m.Destinataire;
  mime.copies = m.Copie;
  mime.copiesCachees = m.CopieCachee;
  mime.bccDansEntetes = true;  // the mail program sends it: it needs them
  mime.sujet = m.Sujet;
  mime.html = m.HTML.toUpper().contains(QLatin1String("<BODY"));
  mime.corps =
      mime.html ? QStringLiteral("\n") + charsetUtf8(Systeme::TexteVersHtml(m.HTML)) : m.HTML;
  mime.piecesJointes = m.PJ;
  mime.priorite = m.Priorite;
  mime.accuseReception = m.AccuseReception;
  mime.avisLecture = m.AvisLecture;
  // Mail programs that know this header, such as Outlook, open the file as a draft to edit and
  // send rather than as a received message.
  if (afficher) mime.entetesEnPlus << QStringLiteral("X-Unsent: 1");
  const ResultatMime r = ConstruireMime(mime);
  if (r.donnees.isEmpty()) return echecOutlook(53, r.erreur);

  QString erreur;
  const QString chemin = Outlook::DeposerEnvoi(r.donnees, &erreur);
  if (chemin.isEmpty()) return echecOutlook(75, erreur);
  // Shown: the user is told where the message waits when no program opened it.
  if (afficher) Remise::RemettreFichier(chemin);
  // Success means that the message is filed; what happened when it was opened does not change the
  // answer.
  return Systeme::Avis::Reussite();
}

// --- the desktop mail client ---------------------------------------------------------------

QString TexteMessageClient(QString t) {
  // CR LF pairs go first; otherwise the next line would see a lone CR in each pair and make two
  // line feeds of one line end.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // At most one line feed is taken from each end, before the doubling below, which would otherwise
  // turn it into a blank line.
  if (t.startsWith(QLatin1Char('\n'))) t.remove(0, 1);
  if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
  // Each pass halves a run of spaces, rounding up, so five passes bring 32 spaces down to one: 16,
  // 8, 4, 2, 1. The two passes further down extend this to runs of 128.
  for (int i = 0; i < 5; ++i) t.replace(QStringLiteral("  "), QStringLiteral(" "));
  // A text without any blank line gets one at each line end: "A\nB" becomes "A\n\nB". A single
  // blank line anywhere means that the text already has paragraphs, and it is left as it is.
  if (!t.contains(QStringLiteral("\n\n"))) t.replace(QStringLiteral("\n"), QStringLiteral("\n\n"));
  for (int i = 0; i < 2; ++i) t.replace(QStringLiteral("  "), QStringLiteral(" "));
  return t;
}

QStringList ArgumentsClientMessagerie(const Mail &m) {
  // Keeps the subject on one line; a CR LF pair becomes two spaces.
  auto ligne = [](QString v) {
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
  };
  // Options come first and the recipients last, as plain arguments. Invalid addresses are skipped
  // without a word here, which is why EnvoyerParMAPI checks the lists before calling this.
  QStringList args{QStringLiteral("--utf8")};
  for (const Adresse &a : LireAdresses(m.Copie))
    if (AdresseValide(a.adresse)) args << QStringLiteral("--cc") << a.adresse;
  for (const Adresse &a : LireAdresses(m.CopieCachee))
    if (AdresseValide(a.adresse)) args << QStringLiteral("--bcc") << a.adresse;
  args << QStringLiteral("--subject") << ligne(m.Sujet);
  args << QStringLiteral("--body") << TexteMessageClient(m.TexteBrut);
  for (const QString &pj : m.PJ)
    if (!pj.trimmed().isEmpty()) args << QStringLiteral("--attach") << pj.trimmed();
  for (const Adresse &a : LireAdresses(m.Destinataire))
    if (AdresseValide(a.adresse)) args << a.adresse;  // never taken for an option
  return args;
}

Systeme::Avis EnvoyerParMAPI(const Mail &m, const ReglagesEnvoi &) {
  const QString proc = QStringLiteral("EnvoyerParMAPI");
  // Failures are for the user only while the composer is shown; otherwise the failure
  // carries no message (the log has it).
  auto signaler = [&](const QString &message) {
    Systeme::Avis a = echec(proc, message);
    // Only the returned text is cleared: echec has already logged the reason and stored it for
    // DerniereErreur, where EchecEnvoi still finds it.
    if (!Systeme::FeuilleVisible(kComposeur)) a.message.clear();
    return a;
  };
  for (const QString &pj : m.PJ)
    if (!pj.trimmed().isEmpty() && !QFileInfo(pj.trimmed()).isFile())
      return signaler(QStringLiteral("Pièce jointe introuvable : %1").arg(pj.trimmed()));
  QString fautive;
  // Filled only because the check needs an output; the client's arguments are built again from the
  // mail itself.
  QStringList destinataires;
  if (!adressesEnveloppe({m.Destinataire, m.Copie, m.CopieCachee}, &destinataires, &fautive))
    return signaler(QStringLiteral("Adresse de destinataire non valide : %1").arg(fautive));
  // The client always shows the mail: neither a direct send nor a read receipt can be asked.
  if (!Plateforme::LancerProgramme(QStringLiteral("xdg-email"), ArgumentsClientMessagerie(m)))
    return signaler(
        QStringLiteral("Aucun programme de messagerie n'a pu être ouvert "
                       "(xdg-email)."));
  return Systeme::Avis::Reussite();
}

// --- SMTP -----------------------------------------------------------------------------------

QString FichierTunnel() {
  return principale().CheminInitial + QStringLiteral("/stunnel/stunnel.conf");
}

bool LireTunnel(const QString &texte, const QString &hoteLocal, const QString &port, QString *hote,
                int *portDistant) {
  QStringList lignes = texte.split(QLatin1Char('\n'));
  for (QString &l : lignes) {
    // Spaces and tabs are removed so that "accept = 25" and "accept=25" match the same pattern.
    l.remove(QLatin1Char(' '));
    l.remove(QLatin1Char('\t'));
    l.remove(QLatin1Char('\r'));
  }
  const QString p = port.trimmed();
  if (p.isEmpty()) return false;
  // "=25" or "127.0.0.1:25", not followed by another digit ("=250" is another port).
  auto correspond = [&](const QString &l) {
    for (const QString &motif : {QStringLiteral("=") + p, hoteLocal + QLatin1Char(':') + p}) {
      qsizetype i = -1;
      // The search resumes one character further after a rejected match, as a line may hold the
      // pattern again. For port 25, "accept=2525" is rejected because a digit follows "=25".
      while ((i = l.indexOf(motif, i + 1)) >= 0) {
        const qsizetype fin = i + motif.size();
        if (fin >= l.size() || !l.at(fin).isDigit()) return true;
      }
    }
    return false;
  };
  // The last line is never tried as a match, since a connect line has to follow it.
  for (qsizetype i = 0; i + 1 < lignes.size(); ++i) {
    if (!correspond(lignes.at(i))) continue;
    for (qsizetype j = i + 1; j < lignes.size(); ++j) {
      const QString &l = lignes.at(j);
      if (!l.toUpper().contains(QLatin1String("CONNECT="))) continue;
      const qsizetype egal = l.indexOf(QLatin1Char('='));
      const qsizetype dp = l.indexOf(QLatin1Char(':'), egal + 1);
      // Leaves only the inner loop: the outer one goes on to look for another line naming the
      // port.
      if (dp < 0) break;  // no port: this section names no usable server
      *hote = l.mid(egal + 1, dp - egal - 1);
      *portDistant = int(TraitementChaines::NombreEnTete(l.mid(l.indexOf(QLatin1Char(':')) + 1)));
      if (hote->isEmpty() || *portDistant <= 0) break;
      return true;
    }
  }
  return false;
}

// Works in a fixed order: check the settings, replace a local tunnel by its real server, run the
// traced test, build the message, then transfer it. Each failure returns at once, so nothing is
// sent unless all earlier steps passed.
Systeme::Avis EnvoyerParSMTP(const Mail &m, ReglagesEnvoi reglages, TraceEnvoi *trace,
                             const Systeme::Annonce &annonce) {
  const QString proc = QStringLiteral("EnvoyerParSMTP");
  const QString lieu = QStringLiteral("mode email");
  debug(lieu, QStringLiteral("envoismtp Expediteur"), m.Expediteur);
  debug(lieu, QStringLiteral("envoismtp Destinataire"), m.Destinataire);
  debug(lieu, QStringLiteral("envoismtp Sujet"), m.Sujet);
  debug(lieu, QStringLiteral("envoismtp Copie"), m.Copie);
  debug(lieu, QStringLiteral("envoismtp CCi"), m.CopieCachee);
  if (trace) {
    trace->vider();
    trace->remplacer(QStringLiteral("Affectation CDO"));
  }

  ConnexionSmtp c;
  c.hote = reglages.SMTP.trimmed();
  c.port = entier(reglages.PorSMTP);
  if (c.hote.isEmpty())
    return echec(proc, QStringLiteral("Aucun serveur SMTP n'est indiqué dans les paramètres."));
  if (!hoteValide(c.hote))
    return echec(proc, QStringLiteral("Adresse du serveur SMTP non valide : %1").arg(c.hote));
  // Covers both the -1 of an unusable port and a port of zero.
  if (c.port <= 0)
    return echec(proc,
                 QStringLiteral("Port du serveur SMTP non valide : %1").arg(reglages.PorSMTP));
  // The two TLS modes exclude each other: StartTLS only for that exact setting, otherwise TLS from
  // the first byte.
  if (reglages.UseSSL) {
    c.startTls = reglages.EnvoiSecur == QLatin1String("StartTLS");
    c.sslImplicite = !c.startTls;
  }
  c.authentification = TraitementChaines::NombreEnTete(reglages.CDOAuth) != 0;
  c.login = reglages.CodeUtilisateur;
  c.motDePasse = reglages.MotDePasse;

  // A local tunnel: its configuration names the real server, reached directly over TLS.
  if (c.hote == QLatin1String("127.0.0.1") && QFileInfo(FichierTunnel()).isFile()) {
    QString hote;
    int port = 0;
    if (LireTunnel(Systeme::LireFichier(FichierTunnel()), c.hote, reglages.PorSMTP, &hote, &port)) {
      // Tried on a copy, so the connection in use changes only once the real server has answered.
      ConnexionSmtp direct = c;
      direct.hote = hote;
      direct.port = port;
      // Going straight to the real server loses the encryption that the tunnel provided, so TLS
      // from the first byte is imposed whatever the settings say.
      direct.sslImplicite = true;
      direct.startTls = false;
      const ResultatSmtp v = VerifierSmtp(direct, false);
      if (!v.ok) {
        // The user gets a short hint while the log gets the server's own message and detail; echec
        // would have put the same message in both.
        g_derniereErreur = QStringLiteral("Vérifier l'adresse du serveur SMTP.");
        Systeme::LogError(proc, 0, v.message + QStringLiteral(" — ") + v.detail);
        return Systeme::Avis::Echec(g_derniereErreur);
      }
      c = direct;
      // Saved only after the check above succeeded, so an unreachable server never replaces the
      // tunnel's address in the record.
      if (reglages.DuRecord) {
        Parametres::FixerValeur(QStringLiteral("SMTP"), hote);
        Parametres::FixerValeur(QStringLiteral("PorSMTP"), QString::number(port));
        Parametres::FixerValeur(QStringLiteral("UseSSL"), QStringLiteral("1"));
        sauverReglages(annonce);
      }
    }
  }

  // The settings window's test: the connection, then the login, step by step.
  if (trace) {
    trace->ajouter(QStringLiteral("Etablissement d'une connexion avec le serveur"));
    // False asks for the connection alone and true, further down, adds the login. Two calls let
    // the trace tell a wrong server or port from a wrong user or password.
    const ResultatSmtp v = VerifierSmtp(c, false);
    if (!v.ok) {
      trace->ajouter(QStringLiteral("Echec de la connexion avec le serveur SMTP."));
      trace->ajouter(QStringLiteral("Veuillez vérifier l'adresse et le port du serveur."));
      trace->ajouter(v.message);
      debug(QStringLiteral("Mode Email"), QStringLiteral("connection smtp 1 "), v.detail);
      return echec(proc, v.message, v.detail);
    }
    // Replaces the whole trace, not just its last line.
    trace->remplacer(QStringLiteral("Connexion avec le serveur SMTP réussie"));
    if (c.authentification) {
      trace->ajouter(QStringLiteral("Authentification de l'utilisateur"));
      const ResultatSmtp l = VerifierSmtp(c, true);
      if (!l.ok) {
        trace->remplacer(QStringLiteral("Echec de l'authentification."));
        trace->ajouter(
            QStringLiteral("Veuillez vérifier le nom d'utilisateur et le mot de passe "
                           "de connexion au serveur SMTP."));
        debug(QStringLiteral("Mode Email"), QStringLiteral("test smtp login"), l.detail);
        return echec(proc, l.message, l.detail);
      }
      trace->remplacer(QStringLiteral("Authentification réussie"));
    }
  }

  // The message.
  QString corps = m.HTML;
  const qsizetype debut = corps.indexOf(QLatin1String("<HTML>"));
  // Drops whatever precedes the tag. At position 0 there is nothing to cut, and -1, when the exact
  // upper case tag is absent, leaves the body whole.
  if (debut > 0) corps = corps.mid(debut);
  MessageMime mime;
  mime.expediteur = m.Expediteur;
  mime.destinataires = m.Destinataire;
  // A copy list without any @ is dropped instead of failing the send; one that has an @ must then
  // hold only valid addresses.
  if (m.Copie.contains(QLatin1Char('@'))) mime.copies = m.Copie;
  if (m.CopieCachee.contains(QLatin1Char('@'))) mime.copiesCachees = m.CopieCachee;
  mime.sujet = m.Sujet;
  mime.html = ContientBalises(corps);
  mime.corps = mime.html ? charsetUtf8(corps) : corps;
  mime.piecesJointes = m.PJ;
  mime.priorite = m.Priorite;
  mime.accuseReception = m.AccuseReception;
  mime.avisLecture = m.AvisLecture;

  QString fautive;
  QStringList enveloppe;
  // Built from the message's lists, so the dropped ones stay out. Blind copies travel only in this
  // envelope, since bccDansEntetes keeps its default of false on this route.
  if (!adressesEnveloppe({mime.destinataires, mime.copies, mime.copiesCachees}, &enveloppe,
                         &fautive))
    return echec(proc, QStringLiteral("Adresse de destinataire non valide : %1").arg(fautive));
  // The envelope needs the bare address, without the name that the message's header may show.
  const QString de = LireAdresse(m.Expediteur).adresse;
  if (!AdresseValide(de))
    return echec(proc, QStringLiteral("Adresse e-mail de l'expéditeur non valide : %1").arg(de));

  const ResultatMime r = ConstruireMime(mime);
  // Empty data is the builder's sign of failure; returning here means that no connection for the
  // transfer is opened.
  if (r.donnees.isEmpty()) {
    statut(QStringLiteral("Echec du chargement du MIME."));
    debug(QStringLiteral("Mode Email"), QStringLiteral("echec chargement mime "), r.erreur);
    return echec(proc, r.erreur);
  }
  if (trace) trace->remplacer(QStringLiteral("Tentative d'envoi"));

  debug(QStringLiteral("Mode Email"), QStringLiteral("mailman envoi "), QStringLiteral("debut"));
  const ResultatSmtp envoi = TransfererSmtp(c, de, enveloppe, r.donnees);
  debug(QStringLiteral("Mode Email"), QStringLiteral("mailman envoi "), QStringLiteral("fin"));
  if (!envoi.ok) {
    // A server that could not be reached and a refusal after connecting are worded differently, in
    // the status box as in the debug log.
    statut((envoi.connexionEchouee ? QStringLiteral("Echec de connexion SMTP. ")
                                   : QStringLiteral("Echec de l'envoi. ")) +
           envoi.message);
    if (trace) trace->ajouter(envoi.message);
    debug(QStringLiteral("Mode Email"),
          envoi.connexionEchouee ? QStringLiteral("connection smtp 2 ")
                                 : QStringLiteral("connection smtp task envoi 2 "),
          envoi.detail);
    return echec(proc, envoi.message, envoi.detail);
  }
  if (trace) trace->ajouter(QStringLiteral("Envoi OK"));
  return Systeme::Avis::Reussite();
}

}  // namespace ModEmails
