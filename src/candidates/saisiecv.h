#pragma once
// What the card's "Autres informations" panel writes, without the card: the autosave of the
// editable fields, the values its pick list offers, the sector chosen from the sector list,
// the synonyms a sector bar highlights and the level the study slider stands for.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "candidates/fichecv.h"
#include "common/avis.h"

namespace SaisieCV {

// --- autosave ------------------------------------------------------------------------------
// Free4 as it is saved: double quotes made blanks, at most 250 characters.
QString NettoyerFree4(const QString &texte);
// The amount a salary text typed by the user stands for, read by the one reader of typed
// numbers (ControleSaisie::LireNombre: "42 500,50", "45,5 K€", "45 000 €"; "K" stands for
// thousands, as in "40 K€", the form the card shows); 0 for a text that reader refuses (the
// card refuses it before any save: RefusSaisie).
double MontantSaisi(const QString &texte);
// The ten columns the autosave writes (DateIntegration is only part of the change key), from
// the fields' texts: texts as typed, Free4 cleaned, Pretentions the stored amount while the
// field still shows the form the card wrote for it, else the typed amount.
QVariantMap ValeursAutosave(const QMap<QString, QString> &textes, const FicheCV::Affichage &a);

// A typed value the base cannot hold, refused before anything is written: the amount of
// "Prétentions" that begins with no number ("à négocier"). The French message naming the
// field, empty when every value is held; `champ` receives the field's name.
QString RefusSaisie(const QMap<QString, QString> &textes, const FicheCV::Affichage &a,
                    QString *champ = nullptr);

// SansDroit: the user may not update candidates (right 13): nothing is written; the card
// shows Fonctionnel::TexteSansDroits().
enum class Issue { Rien, Enregistre, Echec, SansDroit };
// Writes the values of candidate `num` (a text, as the card holds it) in one statement, then
// appends the deferred-write journal line. Nothing for an empty change key (no candidate).
// Echec when `num` is not a candidate's number or the statement fails: nothing is written and
// no journal line is added. A journal that cannot be written is told through `annonce`; the
// values stay written.
Issue Enregistrer(const QString &num, const QMap<QString, QString> &textes,
                  const FicheCV::Affichage &a, const Systeme::Annonce &annonce = {});
inline QString MessageEchec() {
  return QStringLiteral(
      "Problème de mise à jour. Vérifier la compatibilité et le format des données saisies.");
}

// --- pick list -----------------------------------------------------------------------------
// The fields the pick-list button serves, in the order their tops are compared, and the name
// each gives the list ("Sexe", "situation", "Statutjuridique"...).
const QList<QPair<QString, QString>> &ChampsServis();
QString NomChampListe(const QString &champ);
// The items offered for the list name (exact case): a fixed list, the users, the values used
// in a free column (read up to 1,000 characters, each split on ",", ending with an empty
// item), or none.
QStringList ValeursListe(const QString &nomChampListe);
QStringList ValeursLibres(int numero);  // 1 to 3
// Height of the list in twips for that many items.
int HauteurListe(int nombre);

// --- sectors -------------------------------------------------------------------------------
const QStringList &Secteurs();
// Makes `secteur` the candidate's only sector (50 %, the second emptied). False on failure or
// without right 13.
bool ChoisirSecteur(const QString &num, const QString &secteur);
// The synonyms of a sector as words to highlight (search keys), none when the referential
// has no row for it.
std::optional<QString> MotsSecteur(const QString &secteur);
// Highlight colour of each bar.
inline QString CouleurSecteur(int index) {
  return index == 0 ? QStringLiteral("#A0FFA0") : QStringLiteral("#FFA0A0");
}

// --- study level ---------------------------------------------------------------------------
// The level the knob's top (twips) stands for, halves to even, held to 0..5.
int NiveauCurseur(int haut);
// Writes the level of candidate `num`. False on failure or without right 13.
bool EnregistrerNiveau(const QString &num, int niveau);

}  // namespace SaisieCV
