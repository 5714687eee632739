#pragma once
// Rules of the company menu's commands and of the list's export and print, without their
// window: which companies a command acts on, the statements it runs, the texts it hands to
// other screens. The company screen wires its menus and images to them.
//
// A selection (the screen's SelectionMultiple) is company numbers each followed by a blank;
// it is read as integers and written into statements as integer literals, never as text.
#include <QList>
#include <QString>
#include <functional>

#include "common/filtre.h"
#include "data/droits.h"
#include "data/visibilite.h"

namespace CommandesSocietes {

// --- selections ------------------------------------------------------------------------
// The numbers of a selection, in order; a number met twice is kept once.
QList<qint64> Numeros(const QString &selection);
// The companies a command acts on: the selection when it holds a number, else the company
// on the card (none when its number is empty or not a number).
QList<qint64> Cibles(const QString &selection, qint64 num);
// "Num IN (12,40,7)" on the companies table, for Principale.Filtre (the campaign screen's
// recipients).
Filtre FiltreSelection(const QString &selection);
// The two records handed to the merge window: the first two distinct numbers of the
// selection (a first Ctrl+click on the company shown puts it in twice); 0 when there are
// fewer.
struct PaireFusion {
  qint64 num1 = 0, num2 = 0;
};
PaireFusion NumerosFusion(const QString &selection);

// --- export and print of the listed companies --------------------------------------------
// Above this many listed companies, export and print ask first.
constexpr int SeuilQuestion = 500;
// The number the count label shows (" 123 occurrences" gives 123).
int NombreListe(const QString &legende);
// What the tree lists: the search's companies (`recherche`, {-1} when it found none) when a
// search is active, else the list's condition, else every company but candidates' private
// ones.
Filtre ConditionListe(const QList<qint64> &recherche, const Filtre &filtre);
// The export: every column of the listed companies that `regle` lets the user see.
Filtre RequeteExport(const QList<qint64> &recherche, const Filtre &filtre,
                     const Visibilite::Regle &regle);
// The print of the same companies; its first column, Rupture, is the category the printed
// rows are grouped on.
Filtre RequeteImpression(const QList<qint64> &recherche, const Filtre &filtre,
                         const Visibilite::Regle &regle);
inline QString TitreImpression() {
  return QStringLiteral("Liste des sociétés");
}
// The count per category of the companies `regle` lets the user see.
Filtre RequeteComptage(const Visibilite::Regle &regle);
inline QString TitreComptage() {
  return QStringLiteral("Nombre de Contacts pas catégories");
}

// --- categories ------------------------------------------------------------------------
// The category a right click's submenu item sets. "Contacts PRIVES" (exactly) makes the
// company on the card alone private to `utilisateur`; any other category goes to the
// selection, or to the company on the card. Returns the rows changed, -1 on failure
// (`erreur` then is the message: the gate's refusal, or "Le changement de catégorie a échoué"
// and the base's reason), 0 when there was nothing to change.
int ChangerCategorie(const QString &categorie, const QString &selection, qint64 num,
                     const QString &utilisateur, QString *erreur = nullptr);
// The category that a typed "Nouvelle catégorie" name gives: its search key. Empty when the
// command must do nothing: an empty answer, a name whose leading number is not 0, or a name
// whose key is empty.
QString CleNouvelleCategorie(const QString &saisie);

// --- contacting ------------------------------------------------------------------------
// The composer's recipient for a company: "Nom<adresse>".
QString Destinataire(const QString &nomContact, const QString &email);
// The fax gateway's address: every "#fax#" of `mailFax` replaced by the fax number's search
// key without blanks (digits, a leading "+" kept).
QString AdresseFax(const QString &mailFax, const QString &fax);
// The first candidate of a candidate's private company, 0 when none.
qint64 PremierCV(qint64 numSoc);

// --- the print service ----------------------------------------------------------------
// The prints the commands start: the list print of a query under a title, and the company
// file. Bound to the print service; tests put recorders in their place and call
// RetablirImpressions() after.
struct Impressions {
  std::function<void(const QString &titre, const Filtre &requete)> imprimerRequete;
  std::function<void(qint32 numSoc)> imprimerDossierSociete;
};
Impressions &impressions();
void RetablirImpressions();

// Messages.
inline QString RefusDroits() {
  return QStringLiteral(
      "Vous n'avez pas les habilitations suffisantes pour effectuer cette opération");
}
inline QString RefusModification() {
  return Fonctionnel::TexteSansDroits();
}
inline QString QuestionAdresse() {
  return QStringLiteral(
      "Vous n'avez pas renseigné votre e-mail pour pouvoir émettre et recevoir des Messages. "
      "Souhaitez-vos le faire maintenant ?");
}
// Without the user's own address no mail can leave: false after offering to fill it in (the
// settings shown on that field when the user accepts).
bool AdresseUtilisateur();
inline QString PasDeCV() {
  return QStringLiteral("Pas de CV trouvé pour cette fiche");
}

}  // namespace CommandesSocietes
