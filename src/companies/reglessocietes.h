#pragma once
// Rules of the company screen (FormProspect) kept apart from its widgets: what a click on the
// tree picks, which pop-up menu items are offered, what the display menus tick.
#include <QList>
#include <QString>
#include <QVariantMap>
#include <array>
#include <functional>
#include <optional>

#include "common/operation.h"

class QObject;

namespace Fonctionnel {
// Imports the vCard file at `chemin` (creates or completes the company and its contact and
// shows the company), the file read on a worker; `fin` is then told, on the thread of
// `contexte` and never once it is gone, whether it went well (false when the file cannot be
// opened or read). Bound by the company import at start-up.
extern Operation<void(const QString &chemin, QObject *contexte, std::function<void(bool ok)> fin)>
    ImporterVCard;
}  // namespace Fonctionnel

namespace ReglesProspect {

// A large group's placeholder asks before loading more rows than this.
constexpr int SeuilQuestionGroupe = 7000;
inline QString QuestionGroupe() {
  return QStringLiteral(
      "Le chargement de ces Contacts peut prendre un certain temps. Confirmez-vous ?");
}
inline QString MessageService() {
  return QStringLiteral(
      "Vous ne pouvez consulter/créer ou modifier cette société car elle ne fait pas partie de "
      "votre direction/service");
}
inline QString MessageVCard() {
  return QStringLiteral("Erreur lors de l'import de cette carte de visite");
}
inline QString ContactsPrives() {
  return QStringLiteral("Contacts PRIVES");
}

// Whether loading a large group of `nombre` rows asks the user first.
inline bool DemanderAvantChargement(int nombre) {
  return nombre > SeuilQuestionGroupe;
}
// The number of rows a placeholder stands for (" 412 Contacts" gives 412); 0 when the text is
// not a placeholder's.
int NombreNoeudCompte(const QString &texte);

// FormProspect.SelectionMultiple: numbers each followed by one blank.
QString AjouterSelection(const QString &selection, qint64 num);
QList<qint64> NumerosSelection(const QString &selection);

// A Shift press: the leaves taken between the company on the card (a) and the pressed one
// (b), given the company numbers of the tree's leaves in tree order. A leaf is taken at either
// end and between them; the walk turns "inside" on and off at each end it meets, so a range
// whose two ends are one company takes that company alone. Leaves without a company number
// (placeholders) are never taken.
QList<int> PlageShift(const QList<qint64> &feuilles, qint64 a, qint64 b);

// Items of the company pop-up menu whose state depends on the selection and the card.
struct MenuProspect {
  bool Modifier = true, Fusionner = true, Supprimer = true, CategorieSoc = true, NewCat = true,
       ProspectMail = true, ProspectTel = true, ContactFAX = true, ContactCourrier = true,
       OuvrirZel = true, SocCreerAO = true, ImprimerProspect = true;
};
// `fiche`: the card's fields (Telephone, Email, Fax, RaisonSociale, Categorie).
MenuProspect EtatMenuProspect(bool selection, const QVariantMap &fiche, const QString &mailFax,
                              bool droitSuppression);

// Values of the display menus' entries: "Affichage du symbole des alertes programmées"
// (JoursAlertes) and "Affichage du symbole des messages reçus" (JoursMails).
constexpr std::array<int, 4> ValeursMenuSY{{1, 5, 30, 100}};
constexpr std::array<int, 3> ValeursMenuMR{{0, 1, 5}};
// The entry of `valeurs` that the setting ticks (-1: none); nothing when the setting is not a
// number (the entries keep their marks).
std::optional<int> EntreeCochee(const QString &reglage, const int *valeurs, int n);

// Principale.DejaVu after the load: "Saisie" while the tree holds fewer than 5 nodes (the
// first company click then shows the quick-entry help), else empty.
QString DejaVuApresChargement(int nbNoeuds);

}  // namespace ReglesProspect
