#pragma once
// The program's one way to tell the user something or to ask for a confirmation.
//
// The window itself lives in the shell, which binds it at start-up (AfficheurMessage).
// Until it is bound, and in every copy whose main window is not shown (the hidden "Auto"
// copy, "Envoi", a document path), no box ever blocks: the text goes to the error log and
// the answer is the one that changes nothing (2 for a question, 1 for a notice).
// Tests install an answerer (DefinirRepondeur or RepondeurEnregistreur), which then
// takes the place of the window in every mode.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/operation.h"

class QWidget;

namespace Systeme {

// Shows `texte` (lines separated by CR LF) with "Ok" and, when `bouton2`, "Annuler";
// waits for the answer while events keep running. Returns 1 ("Ok") or 2 ("Annuler");
// a box closed without one of its buttons answers 2.
int AfficherMessage(const QString &texte, bool bouton2 = false);

// While it lives, the user is at the screen though the main window is not shown: a copy
// started from the command line for him (a document opened with the program, "Import"). Its
// boxes are shown, in front, and written to the error log as well.
class UtilisateurDevant {
 public:
  UtilisateurDevant();
  ~UtilisateurDevant();
  UtilisateurDevant(const UtilisateurDevant &) = delete;
  UtilisateurDevant &operator=(const UtilisateurDevant &) = delete;
};

// The answer that changes nothing: 2 for a question, 1 for a notice (its only button).
int ReponseNeutre(bool bouton2);

// Answer of the last box (0 before any). The box's buttons write it.
int ReponseMessage();
void DefinirReponseMessage(int reponse);

// The window layer: shows the text and waits; returns 1, 2, or anything else when the box
// was closed otherwise (counted as 2). Bound by the shell's start-up binding list.
extern Operation<int(const QString &texte, bool bouton2)> AfficheurMessage;
bool AfficheurDefini();

// Answerer installed by tests: receives the text after Libelle() and whether "Annuler" is
// offered, returns the answer (1 stays 1, anything else counts as 2). Empty removes it.
using Repondeur = std::function<int(const QString &texte, bool bouton2)>;
void DefinirRepondeur(Repondeur repondeur);
bool RepondeurDefini();

// Scoped answerer for tests: records every message and answers from a queue, then with
// `reponseParDefaut`; puts the previous answerer back when destroyed.
class RepondeurEnregistreur {
 public:
  explicit RepondeurEnregistreur(int reponseParDefaut = 1);
  ~RepondeurEnregistreur();
  RepondeurEnregistreur(const RepondeurEnregistreur &) = delete;
  RepondeurEnregistreur &operator=(const RepondeurEnregistreur &) = delete;

  // Answers to give to the next messages, in order.
  void repondre(const QList<int> &reponses) { m_file += reponses; }
  const QStringList &textes() const { return m_textes; }
  const QList<bool> &questions() const { return m_questions; }  // bouton2 of each message
  QString dernier() const { return m_textes.isEmpty() ? QString() : m_textes.last(); }
  int nombre() const { return int(m_textes.size()); }
  void vider() {
    m_textes.clear();
    m_questions.clear();
  }

 private:
  int m_defaut;
  QList<int> m_file;
  QStringList m_textes;
  QList<bool> m_questions;
  Repondeur m_precedent;
};

// The question of a window the user closes with unsaved changes: "Enregistrer les
// modifications ?" with "Oui", "Non" and "Annuler". A box closed without a button, and a copy
// without a shown main window, answer Annuler (the window stays with its changes). A test
// answerer receives the text with `bouton2` true and answers 1 (Oui), 2 (Non) or 3 (Annuler;
// any other value too).
enum class ChoixFermeture { Enregistrer = 1, Abandonner = 2, Annuler = 3 };
ChoixFermeture DemanderEnregistrement();
// The same question in a window's own words.
ChoixFermeture DemanderEnregistrement(const QString &texte);
extern const QString kQuestionEnregistrer;  // "Enregistrer les modifications ?"
// Its window layer, bound by the shell: returns 1, 2 or 3 as above.
extern Operation<int(const QString &texte)> AfficheurChoix;

// A question with buttons of its own (a save that met another user's change): shows `texte`
// with `boutons` and returns the number of the one clicked, from 1. A box closed without a
// button, and a copy without a shown main window, answer 0 (nothing is done). A test answerer
// receives the text with `bouton2` true and its answer is taken as that number (out of range:
// 0).
int DemanderParmi(const QString &texte, const QStringList &boutons);
// Its window layer, bound by the shell: returns the number clicked or 0.
extern Operation<int(const QString &texte, const QStringList &boutons)> AfficheurBoutons;

// Every text shown to the user goes through these; they return their argument unchanged.
QString Libelle(const QString &texte);
QString Libelle2(const QString &texte);

// Hooks called first by the load of screens and of the alert pop-up; they do nothing.
void InitFeuille(QWidget *feuille);
void InitPopup();

}  // namespace Systeme
