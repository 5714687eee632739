#pragma once
// What the web searches and readings need of the candidate screen's trees and card. The
// screens live in folders of the same layer: the shell gives the searches an object of each
// kind over them at start-up (shell/liaisonsweb.cpp), tests give their own.
#include <QString>
#include <memory>

#include "common/operation.h"

namespace ModCVWeb {

struct IndicateursCV;

// A tree of the candidate screen (the candidate tree or the offer tree). Every call does
// nothing (or answers 0 / false) when the screen is gone.
class ArbreRecherche {
 public:
  virtual ~ArbreRecherche() = default;
  virtual bool existe(const QString &cle) const = 0;
  // Entries directly under the entry keyed `cle`.
  virtual int nombreEnfants(const QString &cle) const = 0;
  // Entries of the whole tree.
  virtual int nombreTotal() const = 0;
  // Adds an entry (at the top level for an empty parent); false when the key is taken or the
  // parent missing.
  virtual bool ajouter(const QString &parent, const QString &cle, const QString &texte,
                       int image) = 0;
  virtual void retirer(const QString &cle) = 0;
  // Colours are Windows colour numbers (red in the lowest byte); -1 leaves it as it is.
  virtual void decorer(const QString &cle, qint64 couleur, bool deplie, bool gras) = 0;
  virtual void definirFond(const QString &cle, qint64 fond) = 0;
  // The wait pointer over the tree while a search runs.
  virtual void attente(bool active) = 0;
  // The count label under the tree.
  virtual void definirCompte(const QString &texte) = 0;
  // The web CV search shows the criteria it used on the CV search window when it is open.
  virtual void marquerCriteres() {}
};

// The candidate card, for the web CV shown and imported.
class CarteRecherche {
 public:
  virtual ~CarteRecherche() = default;
  virtual bool presente() const = 0;
  // Fields named after the CV columns (Nom, Prenom, CP, DateNaissance, Disponibilite...).
  virtual QString champ(const QString &nom) const = 0;
  virtual void definirChamp(const QString &nom, const QString &texte) = 0;
  // Identity labels: 1 the job title or headline, 2 the place.
  virtual QString identite(int i) const = 0;
  virtual void definirIdentite(int i, const QString &texte) = 0;
  // A short page of our own in the card's browser.
  virtual void afficherHtml(const QString &html) = 0;
  // The CV page file, with its CV text (the card's hidden CV text).
  virtual void afficherPage(const QString &chemin, const QString &texteCV) = 0;
  virtual void afficherIndicateurs(const IndicateursCV &indicateurs) = 0;
  // The card shows a candidate who is not in the base: action buttons hidden, number -1,
  // the base's own fields emptied, user "CV sur Internet".
  virtual void etatCVWeb() = 0;
};

// Set once by the shell's start-up binding list (or a test), which hands the objects over;
// nullptr before. The operations below answer them (registered as operations of the program).
extern Operation<ArbreRecherche *()> ArbreCVLie;
extern Operation<ArbreRecherche *()> ArbreAOLie;
extern Operation<CarteRecherche *()> CarteLiee;
void DefinirArbreCV(std::unique_ptr<ArbreRecherche> arbre);
void DefinirArbreAO(std::unique_ptr<ArbreRecherche> arbre);
void DefinirCarte(std::unique_ptr<CarteRecherche> carte);
ArbreRecherche *ArbreCV();
ArbreRecherche *ArbreAO();
CarteRecherche *Carte();

}  // namespace ModCVWeb
