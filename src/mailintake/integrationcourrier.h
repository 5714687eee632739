#pragma once
// Integration of received mail (FormRecupMails.MAJbaseCourrier): every stored mail not yet
// integrated is taken once, recognised as a bounce or a known source's mail, matched to the
// contact or company that sent it and journalled there, added as a contact or created as a
// company when allowed, and its attachments filed among the company's documents; the row is
// then written back with its company and result. At the end the candidates' mails go to the
// CV integration and the processes of received mail start for the recent mails.
//
// Each stage is a plain function over one mail (MessageRecu) and its state (EtatIntegration).
// Every value reaches the base bound; new rows take their number from their insert.
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "data/visibilite.h"

namespace CourrierRecu {

// The columns of the Messages row that the run reads.
struct MessageRecu {
  qint64 Num = 0;
  QDateTime DateHeure;
  QString nomExpediteur, EmailExpediteur, Sujet, Type, Contenu, IP, Source;
};

// Fields of Fiche (the ContactSignature record).
enum ChampFiche {
  FicheNom,
  FichePrenom,
  FicheFonction,
  FicheSociete,
  FicheAdresse,
  FicheCP,
  FicheVille,
  FicheTelephone,
  FicheFax,
  FicheMobile,
  FicheEmail,
  FicheSiteWeb,
  FicheNombre
};

// The state of one mail through the stages, set afresh for every mail.
struct EtatIntegration {
  QString AdresseExpediteur;  // the address used for the lookups
  QString SocieteDevinee;     // the company name guessed for the mail
  bool SourceConnue = false;  // a known source whose content is analysed
  bool ContactTrouve = false;
  bool LigneTrouvee = false;
  QStringList Fiche;  // FicheNombre fields once filled, empty before
  qint64 NumSoc = -1;
  qint64 NumContact = 0;  // 0: none
  QString ResultatMAJ;
  // The telephone path of a known source settled the mail: straight to the write-back.
  bool Regle = false;
  // The mail made a new company (CreerDepuisMail), rather than being filed on a known one.
  bool SocieteCreee = false;
  // What the one who acts may see (Visibilite::Regle::deQuiAgit): run by a user restricted to
  // his service, the intake files a mail on, names and adds a contact to no company he may
  // not see; the "Auto" copy's unattended intake files the firm's mail on any. Set once for a
  // run, else read at its first use.
  mutable std::optional<Visibilite::Regle> Vue;
  const Visibilite::Regle &regle() const {
    if (!Vue) Vue = Visibilite::Regle::deQuiAgit();
    return *Vue;
  }

  QString champ(ChampFiche c) const { return c < Fiche.size() ? Fiche.at(c) : QString(); }
};

// The state at the start of a mail: the sender's address trimmed and in lower case (emptied
// when it holds "image0"), and the company its domain suggests.
EtatIntegration DebuterEtat(const MessageRecu &m);

// --- stages ------------------------------------------------------------------------------
// Type "A/R": a bounce (one of the bounce phrases in the body, or a delivery-status report of
// a failed delivery in the raw mail) gets "Mail invalide"; nothing else happens to it. A report
// of a delayed delivery only (no recipient failed) is never taken for a bounce.
void TraiterAccuseReception(const MessageRecu &m, EtatIntegration &e);
// Type "" or "CAND": a mail sent by a known source of the settings has the person's identity
// read from its body; a body giving only a telephone number is settled here (e.Regle).
void AnalyserSourceConnue(const MessageRecu &m, EtatIntegration &e);
// The text of the event of the user "System" at 00:00 that closes a company's journal for that
// day: a mail of that day is then not journalled on it.
inline const QString kMarqueCloture = QStringLiteral("Clôture");
// The contact with the sender's address (or a company bearing the guessed name) gets the mail
// as an event, unless the company's journal is closed for the mail's day; then the guess is
// completed with a private person's company name.
void RattacherMail(const MessageRecu &m, EtatIntegration &e);
// Nothing found: the sender becomes a contact of the company its address's domain names (its
// web site on that domain, or its contacts writing from it; never a mail provider's domain;
// not for an application, which is never filed on the candidate's employer),
// else of one bearing the guessed name, the person's name and accents taken from the mail's
// display name; or, with the creation setting ticked and a sufficient identity, a new company
// "PROSPECTS AUTO".
void CreerDepuisMail(const MessageRecu &m, EtatIntegration &e);
// The attachments of a mail filed to a company become documents of that company (with the
// setting "Analyse des CV et création des candidatures" ticked).
void ClasserPiecesJointes(const MessageRecu &m, const EtatIntegration &e);

// The four lines of a received mail's event: "Réception E-mail de : " (or `entete`), the
// subject, the separator and the body.
QString TexteEvenementMail(const MessageRecu &m, const QString &entete = QString());
// The bounce test on a body (the phrases as written, line breaks counting as blanks).
bool EstTexteEchec(const QString &contenu);

// --- the run -----------------------------------------------------------------------------
// One mail handed to the processes at the end of the run.
struct MailProcessus {
  qint64 NumSoc = -1;
  qint64 NumContact = 0;
  QString Sujet;  // up to its first ";" or "|"
};

struct BilanIntegration {
  int selectionnes = 0;  // rows the selection gave
  int integres = 0;      // rows this run took (claimed) and wrote back
  int classes = 0;       // of those, the mails filed on a company that was already there
  int creees = 0;        // and the mails that made a new company
  QList<MailProcessus> processus;
};

// What an unattended run's account says of the integration: "aucun e-mail à intégrer",
// "3 e-mail(s) intégré(s), dont 2 classé(s) sur une fiche société", or with companies made,
// "3 e-mail(s) intégré(s), dont 1 classé(s) sur une fiche société, 2 société(s) créée(s)".
QString TexteBilan(const BilanIntegration &bilan);

// FormRecupMails.MAJbaseCourrier. Each row is first claimed (MAJBase from false to true for
// that row alone): a row another copy or another run has taken is left to it. A call made
// while a run of this copy is under way returns at once.
void MAJbaseCourrier();
// The run itself, without the guard against a second run of this copy (tests). The account of
// an unattended run gets TexteBilan.
BilanIntegration ExecuterIntegration();

// Takes row `num` for this run: MAJBase from false to true for that row alone. False when
// another run (of this copy or of another one) took it first.
bool Reclamer(qint64 num);
// The Messages row `num` as the run reads it; Num stays 0 when it cannot be read, or when it
// was filed on a company the one who acts may not see (`regle`, else his rule read now).
MessageRecu LireMessage(qint64 num);
MessageRecu LireMessage(qint64 num, const Visibilite::Regle &regle);
// One claimed mail through the stages, then its write-back (NumSoc and ResultatMAJ) and the
// company's mark in the company list.
void TraiterMessage(const MessageRecu &m, EtatIntegration &e);

// --- attachments of stored mails --------------------------------------------------------
// FormRecupMails.ExtractPJS: the attachments of mail `numMsg` filed among the documents of
// company `numSoc`; the stored raw mail then carries the cleaned names.
void ExtractPJS(qint64 numSoc, qint64 numMsg);
// FormRecupMails.FixOrphanMails: integrated applications filed to no company are linked to
// the company of the contact whose address sent them, journalled there and their attachments
// filed. Returns the number of mails repaired.
int FixOrphanMails();

// The file name an attachment is filed under: FileNValide of its name, trimmed ("Pièce
// jointe" when nothing is left).
QString NomPieceNettoye(const QString &nom);
// The next number to try for each cleaned name (in lower case) among the attachments of one
// mail: its attachments of one name are numbered on from the last one filed, not from 1 each.
using NumerosPieces = QHash<QString, int>;
// Numbers past this one are never tried: no folder holds that many files of one name.
inline constexpr int kNumeroPieceMax = 1000000;
// A path in `dossier` for the document `nom` that names no existing file: the cleaned name,
// then "name (2).ext", "name (3).ext"... from the number `suivants` holds for the name (which
// then holds the next one). The file is created empty, so that two copies filing at the same
// time never take the same name; "" when none could be created. `remplir`, when given, writes
// the content into the new file while it is still open (false when it could not: the file is
// then removed and "" returned).
QString ReserverFichier(const QString &dossier, const QString &nom,
                        NumerosPieces *suivants = nullptr,
                        const std::function<bool(QFile &)> &remplir = {});
// A document name of company `numSoc` (blob mode) that no document of the company bears yet,
// with the same numbering.
QString NomDocumentLibre(qint64 numSoc, const QString &nom);

}  // namespace CourrierRecu
