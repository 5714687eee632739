#pragma once
// What a rule below the windows has to tell the user, as a value: whether it succeeded and
// its French message. The rule itself shows nothing; the window that ran it shows the message
// (Systeme::Afficher) when the rule returns. A rule that must ask a yes/no question, or tell
// something before a step that follows, takes a callback the window gives (Question, Annonce);
// tests call the rule and answer or record those callbacks directly.
#include <QString>
#include <functional>
#include <utility>

namespace Systeme {

struct Avis {
  bool ok = true;
  QString message;  // French, shown as is; empty: nothing to tell

  static Avis Reussite(const QString &message = {}) { return {true, message}; }
  static Avis Echec(const QString &message = {}) { return {false, message}; }
  explicit operator bool() const { return ok; }
};

// A rule's value together with what it has to tell; a value alone tells nothing.
template <class T>
struct AvisValeur {
  AvisValeur(T v = T{}, Avis a = {}) : valeur(std::move(v)), avis(std::move(a)) {}
  T valeur;
  Avis avis;
};

// Shows the message of `avis` in the message box (Systeme::AfficherMessage) when there is one;
// returns avis.ok.
bool Afficher(const Avis &avis);

// For a window: shows the message of `r` (Afficher) and hands back its value.
template <class T>
T AfficherValeur(const AvisValeur<T> &r) {
  Afficher(r.avis);
  return r.valeur;
}

// A yes/no question of a rule: true when the user agrees. An empty one answers no, as a copy
// without a shown window does.
using Question = std::function<bool(const QString &texte)>;
bool Demander(const Question &question, const QString &texte);
// A notice a rule gives in the middle of its work; an empty one tells nothing.
using Annonce = std::function<void(const QString &texte)>;
void Annoncer(const Annonce &annonce, const QString &texte);
// A step's own outcome told on the way: its message when it has one; returns avis.ok.
bool Annoncer(const Annonce &annonce, const Avis &avis);
// The same where a run may have nobody to tell (the "Auto" copy, a tool): without `annonce`
// the message goes to the error log under `lieu`. Returns avis.ok.
bool AnnoncerOuJournaliser(const Annonce &annonce, const QString &lieu, const Avis &avis);

// The windows' own: the message box with "Ok" and "Annuler" (true on "Ok"), and with "Ok" alone.
Question QuestionParMessage();
Annonce AnnonceParMessage();

}  // namespace Systeme
