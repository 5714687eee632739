#pragma once
// The mailbox window's rules without widgets: its folders and icon bar, the layout arithmetic
// (in twips), the users list, the subjects and pages of a reply, a forward and a print, the
// lines of the "Auto" run's progress file. The window (formmessagerie.h) only applies them.
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace ReglesMessagerie {

// --- folders -------------------------------------------------------------------------------
// One label of the folder panel; `index` is the folder number ChargerListe takes.
struct Dossier {
  int index = 0;
  QString libelle;
  bool titre = false;  // bold caption of a group, not a folder
};
// The labels top to bottom (19 of them, indexes 0..18 each once).
const QList<Dossier> &Dossiers();
// Caption of folder `index` ("" out of range).
QString LibelleDossier(int index);
bool EstTitre(int index);
// The folders listed from Messages: 1, 3, 5, 12.
bool EstDossierMail(int index);

// Twips of the panel: title labels at 420 (folder 4 at 480), folders at 660, one row every
// 255 from 1380 for the first folder, a group's title leaving a gap above it.
struct PlaceDossier {
  int gauche = 0;
  int haut = 0;
};
PlaceDossier PlaceLibelle(int index);
constexpr int LargeurLibelle = 2010;
constexpr int HauteurLibelle = 225;

// --- icon bar ------------------------------------------------------------------------------
constexpr int NbIcones = 8;
// Left of icon i (1..8) in twips; 0 out of range.
int GaucheIcone(int icone);
constexpr int HautIcones = 165;
constexpr int LargeurIcone = 420;
constexpr int HauteurIcone = 390;
// Picture of icon i: "MenuMail<i>B.bmp" at rest, "MenuMail<i>.bmp" while it is hovered.
QString FichierIcone(int icone, bool survolee);
// Whether icon `icone` acts in folder `dossier` (icons 1, 2 and 4 only in some folders).
bool IconeAgit(int icone, int dossier);
// The hint of each icon.
QString BulleIcone(int icone);

// The settings menu: caption and settings section of each item, in menu order ("-" for the
// separator, section 0).
struct ItemParametres {
  const char *nom;
  QString libelle;
  int section;
};
const QList<ItemParametres> &MenuParametres();

// --- layout --------------------------------------------------------------------------------
// Design client area of the window (twips).
constexpr int LargeurConception = 16290;
constexpr int HauteurConception = 7890;

// The measures the layout rules read besides the window's size.
struct Mesures {
  int largeur = LargeurConception;  // window width
  int hauteur = HauteurConception;  // window height
  int vueEnLigne = 0;               // 0 side by side, 1 list above the view
  int hautUtilisateurs = 6450;      // ListeUtilisateurs.Top
  int largeurModeHTML = 1800;
  int largeurLoupe = 300;
  bool boutonsCandidat = false;  // the candidate buttons shown (a mail of folder 1)
};
// What the rules set (twips).
struct Disposition {
  int largeurBandeau = 0;       // Shape5.Width
  int hauteurUtilisateurs = 0;  // ListeUtilisateurs.Height
  QRect listeMails;
  QRect cadreBlanc;
  QRect vue;  // WebBrowser1
  int gaucheModeHTML = 0;
  int largeurRecherche = 0;
  int gaucheLoupe = 0;
  // The candidate buttons ("Réanalyser PJ candidature", "Intégrer le mail en candidature")
  // and the width of the consultation links, which start at 9615 and end before them.
  QRect bouton1, bouton2;
  int largeurLiens = 0;
};
// The layout rules: the band and users list follow the real size; the rest uses at least
// 5000 x 5000. The candidate buttons stand one above the other at the window's right edge,
// while that leaves the links at least 4000; on a narrower window they stand side by side over
// the view's frame, at its right (the frame 360 lower while they show), and the links run to the
// window's edge.
Disposition Disposer(const Mesures &m);

// The window placed over the main window `principale` at load (outer measures in twips):
// 2000 narrower (at most 20000; 300 narrower on a main window under 18290, the design width
// and that margin), 1000 lower (at most 13000), centred, its top at most 500.
QRect PlacementInitial(const QRect &principale);

// --- users list ----------------------------------------------------------------------------
struct EntreeUtilisateur {
  QString texte;
  bool coche = false;
};
// The entries of the users list from the program's users (in their order): the current user,
// the firm, "Systeme", or everybody with right 12; adjacent duplicates removed; the firm
// appended (ticked) when missing.
QList<EntreeUtilisateur> ListeUtilisateurs(const QStringList &utilisateurs,
                                           const QString &utilisateur, const QString &firme,
                                           bool droit12);

// --- reply, forward, print -----------------------------------------------------------------
// "RE:" or "FW:" before the subject (no test of an earlier prefix).
QString SujetReponse(const QString &sujet, bool transfert);
// HTML text of a stored text: escaped, each line break written as "<br>".
QString TexteEnHtml(const QString &texte);
// The composer's body page for a reply or forward of a received mail; the CV integration's
// processing lines stored after the text are the program's own and are never quoted.
QString CorpsReponse(const QString &emailExpediteur, const QString &emailDestinataire,
                     const QString &sujet, const QString &contenu);
// The composer's body page for the forward of a sent mail (an event).
QString CorpsTransfertEvenement(const QString &utilisateur, const QString &typeAction,
                                const QString &detail);
// The page of one mail to print.
struct MailImprime {
  QString nomExpediteur, emailExpediteur, nomDestinataire, emailDestinataire, dateHeure, sujet,
      contenu;
};
QString PageImpression(const MailImprime &m);

// --- "Auto" run ----------------------------------------------------------------------------
// The status text of the progress file: from its last line longer than 15 characters, the
// text from its 12th character on; a null text when there is none.
QString EtapeSuivi(const QString &fichier);

// --- messages ------------------------------------------------------------------------------
QString QuestionAdresse();          // no mailbox address set
QString MessageProcessusEnCours();  // "Le processus est déjà en cours d'exécution"
// The mail's own HTML page (UTF-8) with the header block set at the top of its body, for the
// print of HTML mode; it starts with a byte-order mark so that a page declaring another
// charset is still read as UTF-8.
QString PageCourrierImprimee(const QString &blocEntete, const QString &pageCourrier);
QString MessageImpressionImpossible();  // "Problème lors de la génération du fichier à imprimer"

}  // namespace ReglesMessagerie
