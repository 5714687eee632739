#pragma once
// Rights and visibility, and what the main menu shows for them.
//
// The rights string: values separated by ";", the value at position n (from 0) being right n;
// only "1" grants. Rights 0 to 14 allow actions; 15 to 17, when granted, restrict what the
// user sees of companies, candidates and offers to those of his service and the services
// below it (PeutVoir).
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "common/filtre.h"

namespace Fonctionnel {

// Whether right `n` is granted to the current user. An empty principale().Droits is first
// replaced by 21 values "1" (no trailing ";"), which then stay for the rest of the run.
bool Droit(int n);

// The one text said when the user's rights do not allow an operation.
const QString &TexteSansDroits();

// A user removed from the base by an administrator keeps his row, its rights replaced by this
// mark (no right at all, whatever reads them): he is refused at his next start, and his open
// copy writes nothing more from its next look at the base, until an administrator gives him
// rights again on the users page.
const QString &DroitsRetire();
// Whether the current user was removed (his rights are the mark).
bool UtilisateurRetire();
// The condition that leaves out the removed users' rows, on the column `droits` (Droits of
// Utilisateurs, or its alias).
Filtre UtilisateursPresents(const QString &droits = QStringLiteral("Droits"));
// What the user is told when his access was removed.
const QString &TexteUtilisateurRetire();

// The check made where an operation is carried out (the writer or rule every path goes
// through, not only the window that offers it): true when right `n` is granted; otherwise
// `erreur` (if given) receives TexteSansDroits() and the caller writes nothing. The hidden
// "Auto" copy does its unattended work as its user's settings say, whatever the rights.
bool ExigerDroit(int n, QString *erreur = nullptr);

// Whether the current user may see a company (its number as text) or the records of a user
// (a user's name). "", "-1" and "Tous" are seen by all. Up to two queries. When a query fails,
// `ok` (if given) is set to false and the answer is false.
bool PeutVoir(const QString &serviceOuNumSoc, bool *ok = nullptr);

// The service a user's settings text names ("MonService=" up to its line's end); `trouve`
// false when it names none.
QString ServiceDuTexte(const QString &parametres, bool *trouve = nullptr);
// The users present in the base whose records `service` sees, as PeutVoir answers for each
// name, read in one statement; `utilisateur` is the one asking. `ok` false when the base
// could not be read.
QStringList UtilisateursVusDuService(const QString &utilisateur, const QString &service,
                                     bool *ok = nullptr);

// The labels of rights 0 to 17, in order (the user page of the settings window lists them).
const QStringList &LibellesDroits();
// The rights string of a list of rights: "1;" or "0;" for each, in order.
QString TexteDroits(const QList<bool> &accordes);

// Enabled state of the main window's menus that depend on the rights.
struct MenusDroits {
  bool MenuSupprimerCat = false;      // right 1
  bool MenuSupprimerContact = false;  // right 1
  bool MenuSupprEvenement = false;    // right 3
  bool ImprimerCategorie = false;     // right 4
  bool EnvoiCatGoogle = false;        // right 5 and a Google account set
};
MenusDroits MenusSelonDroits();

// The main-menu icon bar. Icons 0 to 6 (0 companies, 1 agenda, 2 campaigns, 3 prospect search,
// 4 supervision, 5 recruitment, 6 system menu); captions 0 to 5 stand above icons 0 to 5.
struct IconeMenu {
  QString image;  // full path of the picture to show
  bool visible = true;
  int gauche = -1;  // left position in twips; -1: the window's design place (icon 6)
};
struct IconesMenu {
  std::array<IconeMenu, 7> icones;
  std::array<bool, 6> libellesVisibles{{true, true, true, true, true, true}};
  int decalageLibelles = 0;  // twips added to the design left of captions 0 to 4
  bool MenuSupprimerContact = false;
  bool MenuSupprimerCat = false;
};
// Design left positions (twips) of icons 0 to 5 while icon 5 is shown; all lie at top 210.
constexpr std::array<int, 6> GaucheIconesMenu{{2295, 4575, 7020, 10110, 12855, 15}};
// How far icons and captions 0 to 4 move left while the recruitment icon is hidden.
constexpr int DecalageSansRecrutement = 2000;

// What the icon bar shows for the current rights and base: the normal picture of each icon,
// the greyed one of icons 1 to 4 without their right (9, 6, 10, 7), the recruitment icon and
// caption only when the base holds the candidates table (icons 0 to 4 and their captions then
// sit 2,000 twips further left), and the two delete menus by right 1. The result depends only
// on the rights and the base, so calling it again changes nothing. A picture file that is
// missing is logged and the rest still applies. The main window's binding (data/liensfenetre.h)
// is given the result.
IconesMenu InitIconesMenu();

// Whether a click on (or the hover of) main-menu icon `n` is allowed: icons 1 to 4 need rights
// 9, 6, 10 and 7; the others are always allowed.
bool IconeAutorisee(int n);

}  // namespace Fonctionnel
