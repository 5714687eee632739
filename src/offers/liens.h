#pragma once
// Candidate-offer links (CVAO rows), the category groups that name their categories, and the
// link journal event each candidate keeps per offer in his own company row. Every screen
// that links, moves or detaches a candidate goes through these operations.
//
// Values are bound (categories, labels and users may hold apostrophes); the delete and insert
// that set a category stand in one transaction, so a failed insert keeps the old link. A link
// event is found by its first line "Référence interne : <offer>" followed by CR LF (so offer
// 12 never matches offer 123, nor the offer's own event in the client company).
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "common/filtre.h"
#include "data/visibilite.h"

namespace ModLiensAO {

// The condition a statement reading links (CVAO, as `liens`) takes under `regle`: links of an
// offer the user may see to a candidate he may see; the candidate's by the CV row joined as
// `cv`, or by number when no CV row is joined. Empty when nothing is hidden.
Filtre LiensVisibles(const Visibilite::Regle &regle, const QString &liens,
                     const QString &cv = QString());

// --- category groups ---------------------------------------------------------------------
// The shared setting (slots "category;template" joined by "|").
QString ListeGroupes();
struct Groupe {
  QString categorie;
  QString modele;  // mail template proposed when a candidate enters it; may be empty
};
// Entries of the candidate screen's category menu: (slot number, category) for every slot
// whose category (text before the first ";", unchanged) is not empty.
QList<QPair<int, QString>> EntreesMenuCategories(const QString &liste);
// The card's categories: slots longer than 3 characters, category trimmed with CR and LF
// removed, empty ones skipped.
QList<Groupe> CategoriesCarte(const QString &liste);
// The template a link to `categorie` proposes ("" when none): first slot longer than 3
// characters whose category equals it exactly, template without CR and LF.
QString ModeleCategorie(const QString &liste, const QString &categorie);
// Whether linking in `categorie` opens the placement window: "placés" in its lower case, or
// also "recrutés" when `avecRecrutes` (candidate screen and offer tree).
bool EstCategoriePlacement(const QString &categorie, bool avecRecrutes);

// --- links ---------------------------------------------------------------------------------
enum class Forme {
  MenuCandidat,  // candidate-screen category menu: DateLien is today without time
  Autre          // offer tree drop, card drag and card menu: the current date and time
};
// Links the candidate under `categorie` (or moves him there): the pair's rows are replaced
// by one, in one transaction. False when the base refused; the old link then stays.
bool LierCategorie(qint64 numCV, qint64 numAO, const QString &categorie, Forme forme);
// What the user reads when the base refused `nombre` links (the candidate or the offer deleted
// meanwhile, a base error): nothing was then written in the follow-up.
QString MessageLienRefuse(int nombre = 1);
// Adds a "Pressentis" row without removing any (association menu).
bool AjouterPressenti(qint64 numCV, qint64 numAO);
// Removes every row of the pair.
bool Detacher(qint64 numCV, qint64 numAO);
// Removes the links of one category of the offer; journal events are kept.
bool DetacherCategorie(qint64 numAO, const QString &categorie);
// Removes every link of an offer.
bool SupprimerLiensOffre(qint64 numAO);
// Copies the candidates linked to `ancienAO` to `nouveauAO` under "Pressentis", without date
// nor user (candidates deleted since are left out). Returns the number of links written, -1
// on failure.
int CopierLiens(qint64 ancienAO, qint64 nouveauAO);

// --- link journal ---------------------------------------------------------------------------
// First line of a link event (without its CR LF).
QString MarqueurLien(qint64 numAO);
// "today" as the journal lines write it.
QString Aujourdhui();
// Find or create the candidate's link event in company `numSoc` and add "Ajouté aux <cat> de
// la mission <label> par <user>" (with " le <today>" on a later line). `sansRetours`: CR and LF
// of the category become blanks (offer-tree drop). False when nothing could be written.
bool JournaliserLien(qint64 numSoc, qint64 numAO, const QString &categorie, const QString &libelle,
                     bool sansRetours = false);
// A category change from the card's drag: appends " Ajouté aux <cat> par <user> le <today>" to
// the candidate's existing link event. Returns the events changed (0: none), -1 on failure.
int JournaliserChangementCategorie(qint64 numCV, qint64 numAO, const QString &categorie);
// A category change from the card's menu: appends "<today> Ajouté aux <cat> par <owner>" to
// the candidate's events that name the offer's reference between brackets.
int JournaliserChangementCategorieCarte(qint64 numCV, const QString &referenceAO,
                                        const QString &categorie, const QString &proprietaire);
// A new event "Associé à la mission <label>".
bool JournaliserAssociation(qint64 numSoc, qint64 numAO, const QString &libelle);
// Find or create: "Détaché(e) de la mission par <user> le <today>" / "Détaché de la mission".
bool JournaliserDetachement(qint64 numSoc, qint64 numAO);
// Deletes the offer's link events created since the day before `dateCreation`. Returns the
// number deleted, -1 on failure.
int EffacerJournalOffre(qint64 numAO, const QDate &dateCreation);

// --- sets of linked candidates ---------------------------------------------------------------
struct Affectations {
  QString affectations = QStringLiteral(" ");  // blank, then each number and a blank
  QString pressenties = QStringLiteral(" ");
  bool ok = true;
};
// The sets from the 5,000 newest links: "Pressentis" and "Candidatures reçues" in
// `pressenties`, any other category but "Rejetés" in `affectations` (exact comparisons). A
// failure is logged under "Charger affectations" and leaves what was built.
Affectations ChargerAffectations();
// Whether `numero` is in a set.
bool Contient(const QString &ensemble, qint64 numero);
// Adds `numero` (and a blank) when it is not there yet.
void Ajouter(QString &ensemble, qint64 numero);

}  // namespace ModLiensAO
