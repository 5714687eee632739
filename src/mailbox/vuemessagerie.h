#pragma once
// The view of the mailbox window without its widgets: which folders list mails, the row
// markers of the list page, the mail and event rows read for the view, the raw mail loaded
// from its file or from PjMails, the header block with its attachment section and the CV
// integration results, the text-mode page, the header page shown above a mail's own HTML,
// the HTML body unpacked for the outside view, the event detail page, and the "#pj" links
// resolved and opened.
//
// Everything a mail or an event holds comes from outside: every value written into a page
// is escaped, the mail's own HTML is only ever unpacked for a view that runs nothing and
// loads nothing (PageWeb::Contenu::Courrier), and a "#pj" link opens only an attachment of
// the mail shown, never a program.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

namespace Releve {
class Email;
}

namespace VueMessagerie {

// Folders 1, 3, 5 and 12 list rows of Messages; every other folder lists events.
bool EstDossierMails(int dossier);

// A marker of the list page: "57" (a click) or "57contextmenu" (a right click).
struct MarqueurLigne {
  bool valide = false;  // the marker begins with a number
  qint64 numero = 0;    // its numeric value, rounded
  bool menu = false;    // "contextmenu" follows
};
MarqueurLigne LireMarqueurLigne(const QString &marqueur);

// --- the view's files, in the private temporary folder ------------------------------------
QString FichierPage();  // TempEmail.html: text-mode page, header page, event detail page
QString DossierHtml();  // tempemail: the mail's own HTML and its pictures (sub-folder images)
QString DossierPJ();    // tmppj: the attachments of the mail shown
// Creates the attachment folder when missing and deletes every file in it (a file still
// open elsewhere stays).
void ViderDossierPJ();

// --- rows read -------------------------------------------------------------------------
// What the mail's row says of its header, shown when its raw mail cannot be read.
struct EnteteStockee {
  QString sujet, nomExpediteur, emailExpediteur, nomDestinataire;
  bool brutAttendu = false;  // the row names a raw mail (Messages.Source)
};
struct LigneMail {
  bool trouvee = false;
  qint64 num = 0;
  qint64 numSoc = 0;  // 0 as well when the user may not see it (ListeMessagerie::SocieteNommee)
  QString source, contenu, emailExpediteur, nomExpediteur;
  EnteteStockee entete;
};
LigneMail LireMail(qint64 num);

struct LigneEvenement {
  bool trouvee = false;
  qint64 num = 0;
  qint64 numSoc = -1;
  QString detail, utilisateur;
  QDateTime creation, realisation;
};
// An event of a company the user may not see is not found.
LigneEvenement LireEvenement(qint64 num);

// The company's name; `trouvee` false (and "") when no company he may see has that number.
QString RaisonSociale(qint64 numSoc, bool *trouvee = nullptr);

// The raw mail of mail `num` (its Messages.Source given) loaded into `mail`: the file
// PJ/Emails/EMail<num>.eml, or in blob mode the PjMails row "<source>.eml" of that mail.
// `cheminFichier` receives the file's path in file mode. False when it could not be read.
bool ChargerEmail(Releve::Email &mail, qint64 num, const QString &source,
                  QString *cheminFichier = nullptr);
// The same in two steps, so that the mail is read away from the window: where the raw mail
// lies (what the base holds is read here, on the caller's connection), then its reading.
struct SourceEmail {
  QString chemin;         // file mode: PJ/Emails/EMail<num>.eml (whether it exists or not)
  QByteArray brut;        // blob mode: the raw mail's bytes
  bool presente = false;  // there is something to read
};
SourceEmail LireSource(qint64 num, const QString &source);
bool ChargerSource(Releve::Email &mail, const SourceEmail &source);

// --- the header block -------------------------------------------------------------------
// The stored text as the text-mode page shows it (ContenuCourant): without the CV
// integration's processing lines (shown under the attachments instead), every character HTML
// reads as markup escaped.
QString ContenuAffiche(const QString &contenu);

// The lines of the CV integration's results block (from "CANDIDATURE TRAITEE", case
// ignored, to the end, split at line ends); empty without the marker.
QStringList LignesIntegration(const QString &contenu);
// What the results say of the file `nom`: each line but the last that names it (case
// counting), the name removed, in small green type; "" when none.
QString ResultatsFichier(const QStringList &lignes, const QString &nom);

// An attachment the view lists: the file written into the attachment folder (file mode),
// or the PjMails row (blob mode).
struct PieceMontree {
  QString nom;
  QString chemin;     // file mode: the file written ("" when it could not be)
  qint64 numPj = 0;   // blob mode: PjMails.Num
  qint64 taille = 0;  // bytes (file mode)
};
struct SectionPJ {
  QString html;
  QList<PieceMontree> pieces;
};
// File mode: each attachment of `mail` renamed to its cleaned name (made unique among the
// mail's attachments), saved into the attachment folder and listed with its size and its
// results. A save refused twice is logged; its link stays.
// `arret` set stops the listing between two attachments (the section then holds those done).
SectionPJ SectionPiecesFichier(Releve::Email &mail, const QString &contenu,
                               const std::atomic_bool *arret = nullptr);
// Blob mode: the PjMails rows of mail `numMsg` other than raw mails (".eml"), listed without
// writing any file.
SectionPJ SectionPiecesBlob(qint64 numMsg, const QString &contenu);

// The recipients of a To or Cc header in their full form ("Nom <adresse>"), in order.
QStringList AdressesCompletes(const QString &entete);

// The header block: subject, sender and address, recipients, copies, the attachment
// section `sectionPJ` (already HTML), then the rule. `mail` may be empty: the fields are then
// empty (the view then uses the row's header below).
QString BlocEntete(const Releve::Email &mail, const QString &sectionPJ);
// The header block from the row, for a mail whose raw mail was not read: what the list
// shows, and a line saying why the rest is missing when the row names a raw mail
// (`brutPresent`: it exists but could not be read).
QString BlocEntete(const EnteteStockee &entete, bool brutPresent, const QString &sectionPJ);
// The text-mode page: the header block above the stored text.
QString PageTexte(const QString &bloc, const QString &contenuAffiche);
// The header page shown above the mail's own HTML (HTML mode).
QString PageEntete(const QString &bloc);

// Unpacks the HTML body of `mail` into the HTML folder (its pictures in "images", emptied
// first) as a page marked UTF-8, so that it reads in its own charset whatever it declares;
// the pictures it shows are put into the page itself (the outside view reads no file).
// The page's path, "" when the mail has no HTML body or it could not be written (an earlier
// page is never left there to be shown in its place).
QString DeballerHtml(Releve::Email &mail, const std::atomic_bool *arret = nullptr);

// --- a mail's view prepared away from the window ------------------------------------------
// What the view of a mail needs from its raw mail (reading it, writing its attachments,
// unpacking its HTML) takes seconds on a mail of thousands of parts: it is prepared on a
// worker from what the window read of the base, and the window shows the result. Nothing
// here touches the base.
struct DemandeVue {
  qint64 num = 0;
  QString contenu;                      // Messages.Contenu
  SourceEmail source;                   // read when `mail` is not given
  std::shared_ptr<Releve::Email> mail;  // the mail already read (the same mail shown again)
  bool emlCharge = false;               // `mail` came from its raw mail
  EnteteStockee entete;                 // the row's header, shown when no raw mail is read
  // HTML mode asked; none: a mail read now is shown in HTML mode when it has an HTML body.
  std::optional<bool> html;
  // Blob mode: the attachments listed from PjMails by the window (nothing is written).
  bool blob = false;
  SectionPJ sectionBlob;
};
struct VuePreparee {
  std::shared_ptr<Releve::Email> mail;  // never null
  bool emlCharge = false;               // read from its raw mail
  bool html = false;                    // shown in HTML mode: `courrier` is its page
  QString courrier;                     // the mail's own HTML page
  bool echecHtml = false;               // the HTML body could not be unpacked (shown in text mode)
  QString erreurHtml;                   // why
  SectionPJ section;
  QString bloc;              // the header block
  bool interrompue = false;  // stopped by `arret`: nothing of it is to be shown
};
// Empties the attachment folder and prepares the view of the mail asked.
VuePreparee PreparerVue(DemandeVue demande, const std::atomic_bool &arret);
// Whether preparing the view reads a raw mail or writes files (the window then hands it to a
// worker); a mail without raw mail is shown at once.
bool VueLongue(const DemandeVue &demande);

// --- the event detail page ------------------------------------------------------------------
// "dd/MM/yyyy HH:mm:ss", the time left out at midnight.
QString DateAffichee(const QDateTime &date);
QString PageEvenement(const LigneEvenement &evenement);

// --- "#pj" links ------------------------------------------------------------------------
struct LienPJ {
  bool accepte = false;
  QString chemin;  // the attachment's file, ready to open
  QString nom;     // its name as shown
  QString motif;   // why it was refused (for the log)
};
// A "pj..." marker of the view (the text after '#') resolved for mail `numMessage`: in file
// mode a file of the attachment folder among `fichiers` (those the view listed); in blob mode
// a PjMails row of that mail, not a raw mail, fetched into the attachment folder beside those
// opened before (kept until another mail is shown).
LienPJ ResoudreLienPJ(const QString &marqueur, qint64 numMessage, const QStringList &fichiers);
// Opens an accepted link with the desktop's program for its type. A program (by its type or
// its content) is refused with the system's message. True when a program was started.
bool OuvrirPieceJointe(const LienPJ &lien);

}  // namespace VueMessagerie
