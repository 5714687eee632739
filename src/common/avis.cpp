/*
 * Carries a rule's outcome to the user, through the message box or a callback given by the window,
 * and passes the success flag on unchanged whether or not there was a message.
 */
#include "common/avis.h"

#include "common/journal.h"
#include "common/message.h"

namespace Systeme {

bool Afficher(const Avis &avis) {
  if (!avis.message.isEmpty()) AfficherMessage(avis.message);
  return avis.ok;
}

bool Demander(const Question &question, const QString &texte) {
  // Tested first because calling an empty std::function throws.
  return question && question(texte);
}

void Annoncer(const Annonce &annonce, const QString &texte) {
  if (annonce) annonce(texte);
}

bool Annoncer(const Annonce &annonce, const Avis &avis) {
  if (!avis.message.isEmpty()) Annoncer(annonce, avis.message);
  return avis.ok;
}

bool AnnoncerOuJournaliser(const Annonce &annonce, const QString &lieu, const Avis &avis) {
  if (avis.message.isEmpty()) return avis.ok;
  if (annonce)
    annonce(avis.message);
  else
    LogError(lieu, 0, avis.message);
  return avis.ok;
}

Question QuestionParMessage() {
  // Any answer other than 1 counts as a no.
  return [](const QString &texte) { return AfficherMessage(texte, true) == 1; };
}

Annonce AnnonceParMessage() {
  return [](const QString &texte) { AfficherMessage(texte); };
}

}  // namespace Systeme
