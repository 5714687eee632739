#pragma once
// The program's one mail merge: a template whose codes stand between two "#" signs
// ("#raisonsociale#", "#monnom#", "#titrelong#") is filled with the data of the sender, a
// contact, its company, an event, a finance document, a job offer and a candidate.
//
// The merge reads rows and plain state only. What the screens show (the company card's unsaved
// fields, the event being typed, the candidate window, the finance window, the letter's
// template) reaches it as optional parts of its context, filled by ContexteEcrans() from the
// screens that are loaded and shown. A context without screen parts (campaigns, processes, the
// "Auto" copy) takes everything from the base: the candidate of its number or of its contact,
// that candidate's own sections, follow-up and files, and the events and finance documents of
// the merged company.
//
// How to call it:
//   - a window the user works in (letter window, mail composer, candidate card and its
//     follow-up page "#suividetail#", finance window printing its document):
//       TraitementChaines::RemplacerTout(modele, Fusion::ContexteEcrans(numSoc, numContact, numCV))
//   - unattended work, one recipient at a time (campaign run, processes, the "Auto" copy):
//       TraitementChaines::RemplacerTout(modele, numSoc, numContact, 0, numCV, 0)
//     or Fusion::ContexteDonnees(...) when a field must be set (the offer, the settings);
//   - a subject line or any other plain text: the same context with `html = false`.
// numSoc -1 asks for the company of numContact; numContact -1 lets the company's first contact
// answer; a negative numContact otherwise names none.
//
// Screens that give a part answer the registry call "PartieFusion" (a Q_INVOKABLE returning a
// QVariantMap); a screen without it (a placeholder) gives none. The keys:
//   FormProspect       "Num", "Controles"
//   FormAction         "JourJ", "Heure", "TypedAction", "TexteAction"
//   FormCV             "Num", "NumSoc", "NumContact", "ContenuCV", "MotsEnGras", "PageHtml",
//                      "Controles"   (the page is drawn again without highlighting first: the
//                      merge empties the property "MotsEnGras" and calls "AfficherImageCV")
//   FormDetailFinance  "Controles"   (and a writable property "Soc", the addressee box)
//   FormEnvoiCourrier  "NomModele"
// "Controles" is the list of the screen's controls that have a text, in the screen's order,
// each a two-item list (name, text); ControlesDe() builds it from a window's children.
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "common/avis.h"

class QWidget;

namespace Fusion {

// A control of a screen that has a text.
struct Controle {
  QString nom;
  QString texte;
};
using Controles = QList<Controle>;

// The sender: the user who writes and the user's own company (settings record).
struct Expediteur {
  QString utilisateur, signature;  // the signature is the user's own HTML
  QString raisonSociale, adresse1, adresse2, cp, ville, email, siret, naf, telephone, fax, detail,
      rib, siteWeb;
  static Expediteur duProgramme();
};

// Settings the merge reads besides the sender's.
struct Reglages {
  QString choixMEF = QStringLiteral("0");  // "3": the simple CV section renderer
  QString couleurCV;                       // decimal Windows colour (red in the low byte)
  bool anteChrono = false;                 // follow-up newest first
  QString chemin;                          // base folder (holds PJ)
  QString dossierImages;                   // folder of the program's pictures (down.png)
  // The normalised CV colour is written back to the settings record (as the settings window
  // would read it) only for a context taken from the running program.
  bool duProgramme = false;
  static Reglages duProgrammeCourant();
};

// --- screen parts ---------------------------------------------------------------------------
struct FicheSociete {  // the company card
  QString num;         // FormProspect.Num, empty when the card shows none
  Controles controles;
};
struct FicheAction {  // the event card, the event being typed
  QString jourJ, heure, typedAction, texteAction;
};
struct FenetreCandidat {  // the candidate window
  QString num, numSoc, numContact, contenuCV;
  Controles controles;
  // The HTML inside the body of the candidate's page, drawn without highlighting. Called
  // only when the template asks for "#contenucv#".
  std::function<QString()> page;
};
struct FenetreFinance {  // the finance document window
  Controles controles;
};
struct FenetreCourrier {  // the letter window
  QString nomModele;      // the selected template's name
};

struct Contexte {
  // The call's numbers: NumSoc (-1: the company of the contact), NumContact (negative: none;
  // -1 lets the company's first contact answer), NumCV.
  qint32 numSoc = 0;
  qint32 numContact = 0;
  qint32 numCV = 0;
  Expediteur expediteur;
  Reglages reglages;
  QString numAO;  // the job offer last chosen (Principale.NumAO)

  std::optional<FicheSociete> fiche;
  std::optional<FicheAction> action;
  std::optional<FenetreCandidat> candidat;
  std::optional<FenetreFinance> finance;
  std::optional<FenetreCourrier> courrier;

  // HTML form: values from rows and fields are HTML-escaped. The plain form (subjects) and a
  // text that begins with "%PDF" escape nothing.
  bool html = true;
  // The window's question: whether to create the finance document the template refers to,
  // which brings the wait for the finance window. Empty: nothing is asked nor created, as in
  // campaigns, processes and the "Auto" copy.
  Systeme::Question demander;
  // The window's notice: the candidate window's page merged as it is shown (its follow-up or
  // its highlighted search), told before the merge goes on. Empty: nothing is told.
  Systeme::Annonce annoncer;
  // A text for a person to read (a letter, a mail): every merge code still unfilled at the end
  // (no document, no candidate, no offer behind it) is removed rather than printed as typed.
  // Only the program's own codes go: any other "#...#" of the text stays.
  bool viderCodesRestants = false;
  // Opens the finance window for a new document of the company named `raisonSociale` and
  // returns once it is closed; false when it could not be opened. ContexteEcrans() binds
  // AttendreDocumentFinance.
  std::function<bool(const QString &raisonSociale)> creerDocumentFinance;
};

// A context without screen parts: the sender and settings of the running program, the offer
// last chosen, nothing asked nor told.
Contexte ContexteDonnees(qint32 numSoc, qint32 numContact, qint32 numCV);
// The same with the parts of the screens that are loaded and shown (the company card when
// loaded), for the letter window, the mail composer, the candidate card and the finance window,
// which give their question and notice (Systeme::QuestionParMessage(),
// Systeme::AnnonceParMessage()), or empty ones where nothing may be asked or told.
Contexte ContexteEcrans(qint32 numSoc, qint32 numContact, qint32 numCV, Systeme::Question demander,
                        Systeme::Annonce annoncer);

// The controls of `ecran` that have a text (line edits, text boxes, lists, spin boxes, titled
// groups and anything with a "Text" property), in creation order, as "Controles" expects.
QVariantList ControlesDe(const QWidget *ecran);
// The list read back ("Controles" of a part).
Controles LireControles(const QVariant &liste);

// Brings up the finance window with `raisonSociale` in its addressee box and waits, letting
// events run, until it is hidden or destroyed. False when the window could not be shown or a
// wait is already running (a merge started during the wait does not wait again).
bool AttendreDocumentFinance(const QString &raisonSociale);

// HTML escaping of a value (& < > " ').
QString EchapperHtml(const QString &texte);

// A template mail merged for one recipient, alike on every path that sends a template
// unattended (campaign runs, automatic processes): the subject merged as plain text and the
// body as HTML, both for company `numSoc` (-1: the contact's) and contact `numContact`
// (negative: none), on a context without screen parts.
struct MailFusionne {
  QString sujet, corps;
};
MailFusionne FusionnerMail(const QString &sujet, const QString &corps, qint32 numSoc,
                           qint32 numContact);

}  // namespace Fusion

namespace TraitementChaines {

// Merges `texte` for the context. Never fails: the result is always a text; a code without
// data stays as typed, except those the closing steps fill or remove.
QString RemplacerTout(const QString &texte, const Fusion::Contexte &contexte);
// The call with its six numbers (the fourth and sixth are ignored) on a context without screen
// parts (Fusion::ContexteDonnees). Screens that want their own fields merged pass
// Fusion::ContexteEcrans(...) instead.
QString RemplacerTout(const QString &texte, qint32 numSoc, qint32 numContact, qint32 inutilise1,
                      qint32 numCV, qint32 inutilise2);

}  // namespace TraitementChaines
