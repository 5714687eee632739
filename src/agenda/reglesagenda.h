#pragma once
// What the day view and the agenda window decide apart from their widgets: the users the
// current user may look at, the initials and icons that stand for them, and the agenda
// window's fit to the main window (two ratios applied to every design place).
#include <QRect>
#include <QString>
#include <QStringList>

namespace ReglesAgenda {

// --- users ----------------------------------------------------------------------------------
// The service written in a user's settings text: what follows "MonService=" up to the next
// line break (CR LF or LF) or the end; empty without the key. `sansCasse`: the key is found
// whatever its letter case (the day view), else only as written (the agenda window).
QString ServiceDeParametres(const QString &parametres, bool sansCasse);

// The users the current user may look at, in the order shown. Without a service of his own
// (`monService` empty): every non-empty name of `listeUtilisateurs` in its order. Otherwise
// every row of Utilisateurs in the order of their numbers whose service the current user may
// see (Fonctionnel::PeutVoir): users without a service and those whose service holds his.
// Either way, a user restricted to his service gets only the names Visibilite lets him read
// (Visibilite::UtilisateursVisibles). A query that fails leaves the list as read so far (`ok`
// false).
QStringList UtilisateursVisibles(const QString &monService, const QStringList &listeUtilisateurs,
                                 bool sansCasse, bool *ok = nullptr);

// Two letters for a user's button: the search key's first two characters, or its first
// character and the first after its first blank.
QString InitialesUtilisateur(const QString &nom);

// The first name in a user's name: the whole name without a blank, else its first word when
// it is a known first name, else what follows the first blank.
QString PrenomUtilisateur(const QString &nom);
// The icon of a user in the agenda's list: 3 for the accounts "Systeme" and "Reprise" (exact
// case), 2 for a feminine first name, 1 otherwise.
int IconeUtilisateur(const QString &nom);

// --- the agenda window's fit ------------------------------------------------------------------
// Design size of the agenda window, in twips.
constexpr int LargeurDessin = 15000;
constexpr int HauteurDessin = 9000;

// Sizes of the main window the agenda fits into, in twips.
struct MesuresPrincipale {
  int largeur = 0, hauteur = 0;  // the main window
  int barre = 0;                 // its icon bar's height
  int basDePage = 0;             // the status strip's height
  int listeActions = -1;         // the action list's width when it is shown, else -1
};

// The two ratios and the window's new size: rV = (H + 200) / (main height − bar − strip);
// rH = W / (main width − list width − 100) beside the action list, W / main width without it;
// width = main width − list width − 200 (or main width − 200); height = main height − bar −
// strip − 400. A ratio whose divisor is not positive stays 1.
struct Echelle {
  double rH = 1.0, rV = 1.0;
  int largeur = LargeurDessin, hauteur = HauteurDessin;  // twips

  // A design place once fitted: left and width divided by rH, top and height by rV.
  QRect adapter(const QRect &dessin) const;
  // Point sizes of the view captions and of the title: Int(width / 15000 × 11 or 12).
  int taillePoliceLegendes() const;
  int taillePoliceTitre() const;
};
Echelle CalculerEchelle(const MesuresPrincipale &m, int largeurDessin = LargeurDessin,
                        int hauteurDessin = HauteurDessin);

}  // namespace ReglesAgenda
