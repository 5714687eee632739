#pragma once
// The list page of the mailbox window, without the window: which rows each folder admits,
// whose mail and events the users list lets through, the search, the queries and the HTML
// of the page (ListeMails.html).
//
// Folders 1, 3, 5 and 12 list received mails (Messages) addressed to the user's own
// address, the firm's address or the mailbox login, newest first, at most 500 of them;
// the others list the events (Evenements) of a window of about sixteen days, with their
// company's name read through a join.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "common/filtre.h"
#include "data/visibilite.h"

namespace ListeMessagerie {

// At most this many mail rows in one list (the newest).
constexpr int kMaxMails = 500;
// At most this many event rows in one list (the newest): a firm's whole journal of
// sixteen days would make a page the browser can hardly show.
constexpr int kMaxEvenements = 1000;

// The folders themselves (captions, headings, which list mails) are ReglesMessagerie's.

// --- folder rules ---------------------------------------------------------------------------
// Whether mail folder `dossier` admits a mail of this Type and content (Messages.Contenu as
// stored: the rule reads it lower-cased). Type is compared exactly; the 1,000-character
// bounds are strict.
bool AdmetMail(int dossier, const QString &type, const QString &contenu);
// Whether event folder `dossier` admits an event of this detail (Evenements.Detail as
// stored) and user.
bool AdmetEvenement(int dossier, const QString &detail, const QString &utilisateur);
// The label of a mail row: the first four characters of its Type, "MAIL" for "" and "CAND".
QString EtiquetteMail(const QString &type);
// The search of the mail folders: the content followed directly by the subject, both
// lower-cased, contains the lower-cased search text; an empty search text is found in any
// text that is not empty.
bool RechercheTrouvee(const QString &recherche, const QString &contenu, const QString &sujet);

// --- users ----------------------------------------------------------------------------------
// What the list reads of the settings and rights.
struct Reglages {
  QString MonEmail;         // the user's address
  QString EmailSociete;     // the firm's address
  QString CodeUtilisateur;  // the mailbox login
  QString Utilisateur;      // the user's name
  QString RaisonSociale;    // the firm's name
  bool Droit11 = false;     // "Utilisateurs - Droits d'accès"
  bool Droit12 = false;     // "Consultation informations d'autrui"
  bool ModeODBC = false;    // the base is the MariaDB / MySQL server
  static Reglages DuProgramme();
};
// Without the user's nor the firm's address no mail can be listed.
bool AdressesRenseignees(const Reglages &r);
// Whether `texte` (a recipient address or an event's user) belongs to the entries ticked in
// the users list (`coches`, in the list's order). An empty entry (the firm without a name)
// chooses the firm's address and the texts without user, never the other users' rows.
bool UtilisateurSelectionne(const Reglages &r, const QStringList &coches, const QString &texte);

// --- mail and the companies it was filed on --------------------------------------------------
// A mail follows the company it was filed on (Visibilite): a user restricted to his service
// reads a mail of a company he may not see only when it is personally his (addressed to his
// own address or login and retrieved by him, Visibilite::MailPersonnel), and even then that
// company is never named, linked, opened nor taken for an answer.
// The mails of `table` (a name or an alias of Messages) the user may read by `regle` (the
// current user's when not given); empty while nothing is hidden.
Filtre MailsLisibles(const Visibilite::Regle &regle,
                     const QString &table = QStringLiteral("Messages"));
Filtre MailsLisibles(const QString &table = QStringLiteral("Messages"));
// The expression, on a mail's company number `colonne`, that is 1 when the user may see that
// company or the mail names none, else 0 ("1" while nothing is hidden); to select with the
// mail, its values before the statement's others.
Filtre SocieteNommee(const Visibilite::Regle &regle,
                     const QString &colonne = QStringLiteral("NumSoc"));

// --- the list -------------------------------------------------------------------------------
struct Demande;
// Whether a mail addressed to `destinataire`, retrieved by `retirePar` (Messages.Utilisateur),
// is listed: the users' choice (UtilisateurSelectionne) or the user's and the firm's addresses
// and the login; then the firm's address, or both rights 11 and 12, or the user's own mail
// (Visibilite::MailPersonnel: his address or login and retrieved by him).
bool MailVisible(const Reglages &r, const Demande &d, const QString &destinataire,
                 const QString &retirePar);
struct Demande {
  int dossier = 1;
  QString recherche;               // the search box (mail folders only)
  bool choixUtilisateurs = false;  // the user released the mouse on the users list
  QStringList coches;              // the ticked entries of the users list
  int vueEnLigne = 0;              // 1: each mail row on one line
};

struct Resultat {
  bool ok = true;           // false: a query failed (logged); nothing else is meaningful
  bool lignesLues = false;  // the query returned at least one row
  QString page;             // the page's text, "" when the query returned no row
  QList<qint64> numeros;    // Messages.Num or Evenements.Num of the rows listed, in order
  bool tronquee = false;    // more rows would have been admitted than the list holds
};

// Builds the list of a folder from the shared base, `maintenant` being the clock's now.
Resultat Construire(const Reglages &r, const Demande &d, const QDateTime &maintenant);

// The bounds of the event folders: 15 days back to one day ahead of `maintenant` on the
// local base; from midnight 15 days back to the midnight that ends today on the server.
QPair<QDateTime, QDateTime> FenetreEvenements(const QDateTime &maintenant, bool modeODBC);

// --- page pieces ----------------------------------------------------------------------------
QString DebutPage();
QString FinPage();
QString EnteteJour(const QDate &jour);
QString LigneMail(qint64 num, const QString &etiquette, const QDate &jour, const QTime &heure,
                  const QString &sujet, const QString &expediteur, const QString &resultat,
                  int vueEnLigne);
QString LigneEvenement(qint64 num, const QDate &jour, const QTime &heure, const QString &typeAction,
                       const QString &societe, const QString &utilisateur);
// The company line of an event row: its name with every "PARTICULIER" removed.
QString NomSocieteEvenement(const QString &raisonSociale);
// The short pages the list shows while loading and when no row is listed.
QString PageChargement();
QString PageVide();

}  // namespace ListeMessagerie
