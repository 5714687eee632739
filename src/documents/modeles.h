#pragma once
// The template store: one row of Modeles per template name, its type, subject, HTML content
// and the user who saved it last, and what the template editor and the letter window read of
// it. Every value is bound; a name is cut to its 50 characters for the lookup as for the
// insert, so a second save of a long name updates the row the first one added.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace Modeles {

// Type values: "0" e-mail, "1" letter of the older version, "2" document, "3" phoning script.
// The tree caption of a type number: "E-mails", "Documents" (1 and 2), "Support de phoning",
// else "".
QString NomTypeModele(int type);
// The numeric value of a type text (its leading number, 0 when it starts with none).
int ValeurType(const QString &type);

struct Modele {
  qint64 num = 0;
  QString nom, type, sujet, contenu, utilisateur;
};

// The row of that name (compared as the base compares names); none when absent or unreadable.
std::optional<Modele> Lire(const QString &nom);

// The template tree: one branch per type caption in the order of the rows (types "1" and "2"
// share "Documents"), each with its templates (number, name) ordered by type then name.
struct Branche {
  QString libelle;
  QList<QPair<qint64, QString>> modeles;
};
QList<Branche> Arbre();

// Names of the letters and documents (types "1" and "2"), by name: the letter window's list.
QStringList NomsDocuments();

// What the save of the editor asks for.
struct Saisie {
  QString nom, type, sujet, contenu, utilisateur;
};
enum class Issue { Ajoute, Modifie, SujetManquant, NomManquant, Erreur };
struct Resultat {
  Issue issue = Issue::Erreur;
  QString message;  // the text to show ("" after a save)
  QString sujet;    // the subject as saved (the name when it was empty)
  QString type;     // the type as saved ("0" when it was empty)
  qint64 num = 0;
};
// The checks ("Veuillez saisir un sujet" when name and subject are both empty, "Veuillez saisir
// un nom de modèle" without a name), then the insert of a new name or the update of the row of
// that name (subject, type, content, user; Num and name stay). A base error gives "Problème lors
// de l'enregistrement du modèle. " and its description; nothing is written then.
Resultat Enregistrer(Saisie saisie);
// Same checks only (what the window tests before the images are put online).
Resultat Verifier(const Saisie &saisie);

// Deletes the rows of that name; false on a base error.
bool Supprimer(const QString &nom);

extern const QString kMessageSujet;         // "Veuillez saisir un sujet"
extern const QString kMessageNom;           // "Veuillez saisir un nom de modèle"
extern const QString kMessageErreur;        // "Problème lors de l'enregistrement du modèle. "
extern const QString kQuestionSuppression;  // "Confirmez-vous la suppression de ce modèle ?"

}  // namespace Modeles

namespace Systeme {
// Brings the template editor to the front (loaded when needed). A non-empty type selects the
// option of that caption ("E-mails", "Documents", "Phoning") and then calls the editor's
// Evidence with the same text.
void OuvrirModeles(const QString &typeModele);
}  // namespace Systeme
