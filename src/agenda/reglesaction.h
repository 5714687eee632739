#pragma once
// The rules of the event card (FormAction) over a plain record of its fields and state, so that
// tests run them without a window: the opening, the display of a stored event, the date-box
// and nature rules, the live analysis of the typed text, the pickers, the analysis switch and
// the save. The window shows the record and hands every edit to these functions.
//
// Each function that changes the record notes in `Effets` what the window must do besides
// showing the new values: the controls to flash and the day to draw the calendar on. A write
// of the text runs the live analysis and a write of the date runs the date-box rule, as the
// card's own change handlers would.
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "common/avis.h"
#include "data/conflit.h"

namespace ReglesAction {

// Natures of the event (the option buttons NatureEvenement 0 to 4); -1 when none is selected.
enum Nature { Aucune = -1, Information = 0, ActionIndividuelle, Collectif, Planning, Tache };

struct FicheAction {
  // --- fields (texts as the card shows them; the text's line ends are CR LF) ---
  QString TexteAction;
  QString JourJ, Heure, Duree, Periodicite, DateFin, TypedAction;
  int NatureEvenement = Aucune;
  QString Utilisateur, Societe;
  QString NumSoc = QStringLiteral("-1");
  QString Num;     // empty for a new event
  QString CreeLe;  // the stored DateCreationEvt as "dd/MM/yyyy HH:mm:ss", empty for a new event
  QString NomRecherche;
  QString Infos;
  // The day and hour the card holds apart from its text (as it opened, or as the user chose
  // them in their boxes or the calendar): what the card goes back to when the text no longer
  // names a day or an hour, so that a word half typed ("devis Mar…") leaves no day behind.
  QString JourHorsTexte, HeureHorsTexte;
  bool HorsTexteLus = false;
  bool HeureDuTexte = false;  // the hour shown is the one the text named
  // A Saturday or Sunday typed and moved to the Monday, said to the user while the card's day
  // is that Monday (JourNote).
  QString NoteJour, JourNote;

  // --- what is shown ---
  bool JourJVisible = true;
  bool Frame1Visible = true;  // the help panel over the deduced fields
  bool ValiderVisible = false;
  bool Image2Visible = false;  // confirmation mail
  bool RealiseVisible = false, SupprimerVisible = false, BoutonImprimerVisible = false;
  bool AnalyseActive = true;  // Image7 shown (on) or Image6 (off)
  // A stored event shown to a user who may not change events (right 2): its text cannot be
  // typed in, no save nor "done" is offered (the save refuses on its own).
  bool LectureSeule = false;

  // --- state ---
  bool Modifie = false;
  bool OuvertureEnCours = false;
  QString SocCourantesTexte;    // the usual-companies file, lines joined by CR LF
  QStringList SocCourantes;     // the same, one line an item
  bool SocCourantesLu = false;  // read once per opening
  QDateTime DateInitiale;
  QString UtilisateurInitial, SocieteInitiale, MarqueOutlook;
  // The stored event as read, and the columns its fields gave then: a save writes only what
  // the user changed since, checked against the row read (another user's change is asked
  // about).
  QVariantMap LigneLue, ColonnesLues;
  QString NumSocPrecedent = QStringLiteral("-1");
};

struct Effets {
  QStringList flashs;               // object names of the controls to flash, in order
  std::optional<QDate> calendrier;  // draw the calendar on that day
  void flasher(const QString &controle) {
    if (!flashs.contains(controle)) flashs << controle;
  }
};

// Object name of the option button of nature `n` ("NatureEvenement0" ...).
QString ControleNature(int n);

// --- opening and display -----------------------------------------------------------------------
// The card as it opens: fields empty, number -1, analysis on (off when the user's setting asks
// so), the usual-companies file read, the calendar on today. Sets the program's reference day.
FicheAction Ouverture(Effets &e);
// The usual-companies file PJ/SocCourantes.txt of the base folder, read once per opening.
void LireSocCourantes(FicheAction &f);

enum class Affichage { Montre, Absent, Panne, Cache };
// Shows stored event `num`: Absent when no row has that number, Panne when the query failed,
// Cache when it is tied to a company the user may not see (the card then closes; nothing of
// the event is shown). `numFicheSociete` and `raisonSocialeFiche`: the company card's
// number (0 for none) and name, used when it shows the event's company.
Affichage AfficherItem(FicheAction &f, Effets &e, qint64 num, qint64 numFicheSociete,
                       const QString &raisonSocialeFiche);

// --- fields written ------------------------------------------------------------------------------
// The text changed (typed, or written by code): the live analysis, while the card's analysis
// mode is on; the first change after the opening is skipped.
void TexteChange(FicheAction &f, Effets &e);
// The text written by code: the change handler runs when it differs.
void EcrireTexte(FicheAction &f, Effets &e, const QString &texte);
// The date box written (by the user, the analysis or a picker): visibility, calendar, nature.
void EcrireJourJ(FicheAction &f, Effets &e, const QString &jour);
// The day or the hour the user chose himself (its box, the calendar, the agenda): kept when
// the text names none.
void ChoisirJourJ(FicheAction &f, Effets &e, const QString &jour);
void ChoisirHeure(FicheAction &f, const QString &heure);
void JourJChange(FicheAction &f, Effets &e);
// A key in the date box: edited, and the save button shown with right 2.
void ToucheJourJ(FicheAction &f);
// The hour box written: the card counts as edited.
void EcrireHeure(FicheAction &f, const QString &heure);

// --- analysis helpers ----------------------------------------------------------------------
// The duration shown for `minutes`: "30 mn", "3 h", "1/2 j", "1 j", "2 j"...
QString TexteDuree(int minutes);
// Nature rules of the analysis for the fields as they are (an event of at most 1,000 minutes).
void RegleNature(FicheAction &f, Effets &e);
// The company named in the text (first 200 characters) searched in the usual-companies file.
void ChercherSocieteTexte(FicheAction &f);

// --- pickers and buttons -------------------------------------------------------------------
struct LigneListe {
  QString texte;
  qint64 num = -1;
  bool operator==(const LigneListe &) const = default;
};
// The separator line of the companies list (its number is -1).
QString Separateur();
// The companies list (RemplirListeSoc): the company card's company, then the companies whose
// contact or name begins with the word searched (or the usual-companies lines, those holding
// it first). A failed query adds nothing.
QList<LigneListe> RemplirListeSoc(const FicheAction &f, qint64 numFicheSociete,
                                  const QString &raisonSocialeFiche);
// Type-ahead of the company name: hidden (nullopt) below two characters; otherwise the
// companies whose name begins with it, in name order (empty on failure).
std::optional<QList<LigneListe>> ListeSocTapee(const QString &saisie);
// Lines of the users list: the users, then "Tous".
QStringList ListeUtilisateurs();
// The 13 durations offered.
const QStringList &ListeDurees();

void ChoisirSociete(FicheAction &f, const LigneListe &ligne);
void ChoisirUtilisateur(FicheAction &f, const QString &utilisateur);
// "Find the company named in the text": true when another company was found.
bool TrouverSociete(FicheAction &f);
// A nature option pressed: "Information" dates the event today.
void NaturePressee(FicheAction &f, Effets &e, int index);
// A day of the calendar clicked: cell caption `libelle` of month `legende`.
void JourClique(FicheAction &f, Effets &e, const QString &libelle, const QString &legende);
// An action type picked: its tag "(type)" ends the text, once.
void ChoisirType(FicheAction &f, Effets &e, const QString &type);
// A duration picked: "Pendant <duration>, " leads the text, once.
void ChoisirDuree(FicheAction &f, Effets &e, const QString &duree);
// The analysis switch (Image6 turns it on, Image7 off).
void BasculerAnalyse(FicheAction &f, Effets &e, bool active);
QString InfoAnalyseActive();
QString InfoAnalyseDesactivee();

// --- fade of flashed controls --------------------------------------------------------------
QColor CouleurFlash();  // (255, 153, 17)
// One tick of the fade: the next background of the six-step ramp to white; any other colour
// is returned unchanged.
QColor EtapeFondu(const QColor &fond);

// --- save ("Valider") ------------------------------------------------------------------------
// Rouvrir: another user changed the event meanwhile and the user chose to see it as it
// stands: the card shows it again (AfficherItem).
enum class Suite { Fermer, ResteOuverte, Rouvrir };
// The columns a save of a stored event writes from the card's fields (NumSoc, Detail,
// DateEvenement, Utilisateur); empty with `erreur` saying why when the day or the hour cannot
// be read.
QVariantMap ColonnesEvenement(const FicheAction &f, QString *erreur = nullptr);
// The hour box made "HH:MM"-like: "14h" gives "14:00", "9" "9:00", "14h30" "14:30".
QString NormaliserHeure(const QString &heure);
// Saves the card. A new event goes through the quick entry; a stored one is written back,
// kept in step with Outlook and Google and shown again by the views. `masquer` hides the
// card once the row is written. A failure leaves the card open and comes with its message.
// Another user's change to a field the user changed is asked with `question` (the card's:
// BoiteConflit::Question(&LibelleColonne)).
Systeme::AvisValeur<Suite> Valider(FicheAction &f, const Fiches::QuestionConflit &question,
                                   const std::function<void()> &masquer = {});
// An event column as the conflict question names it ("Date" for DateEvenement).
QString LibelleColonne(const QString &colonne);

}  // namespace ReglesAction
