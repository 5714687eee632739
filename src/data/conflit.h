#pragma once
// What a window does when its save met another user's change (Fiches::Issue::Conflit): the
// question naming each field with the two values, and the user's choice applied to the
// changes before the save is tried again.
//
//   for (;;) {
//     r = Fiches::Societes().modifier(num, ch);
//     if (r.issue != Fiches::Issue::Conflit) break;
//     const Fiches::Choix c = question(r.conflits);  // the window's (BoiteConflit::Question)
//     if (!Fiches::Appliquer(c, r.conflits, ch)) break;  // reopen or no choice: stop
//   }
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

#include "data/ecriture.h"

namespace Fiches {

enum class Choix {
  Aucun,              // the box closed without a choice: nothing written, the window unchanged
  GarderLesMiennes,   // the user's values replace the other user's
  PrendreLesSiennes,  // the other user's values stay; the user's other changes are saved
  Rouvrir             // nothing written: the window shows the record as it stands now
};

// A field's caption in the question ("Téléphone"); empty: the column's name.
using Libelle = std::function<QString(const QString &colonne)>;
// A value as the window shows it; empty function: dates "dd/MM/yyyy" (with the time when not
// midnight), numbers in French form, texts on one line and cut after 80 characters.
using Texte = std::function<QString(const QString &colonne, const QVariant &valeur)>;

// "Cette fiche a été modifiée par un autre poste pendant que vous la modifiiez :" then one line
// per field with the user's value and the other user's, then the question.
QString TexteConflit(const QList<Divergence> &conflits, const Libelle &libelle = {},
                     const Texte &texte = {});
extern const QStringList kBoutonsConflit;  // "Garder les miennes", "Prendre les siennes",
                                           // "Rouvrir la fiche"
// The user's answer to the conflicts of one save. The data layer asks nothing itself: the
// window gives its question (BoiteConflit::Question in src/ui shows TexteConflit with
// kBoutonsConflit); tests answer with their own. An empty one answers Aucun.
using QuestionConflit = std::function<Choix(const QList<Divergence> &conflits)>;
// The choice of the button numbered `bouton` among kBoutonsConflit (from 1); Aucun otherwise.
Choix ChoixDuBouton(int bouton);
// A value as the question shows it by default.
QString TexteValeur(const QVariant &valeur);

// Applies `choix` to `changements`: GarderLesMiennes makes each conflicting field start from
// the other user's value (so the next try writes the user's), PrendreLesSiennes takes those
// fields out. True when the save is to be tried again; false for Rouvrir and Aucun.
bool Appliquer(Choix choix, const QList<Divergence> &conflits, Changements &changements);

// The whole loop for a window saving one record: writes `changements` of record `num` with
// `ecrivain`, asks `question` at each conflict and tries again as the user chose. `changements`
// ends as last tried (a field whose other value the user took is no longer in it). An issue Conflit
// comes back when the user chose to reopen (`choix` Rouvrir: the window shows r.ligne) or made
// no choice (Aucun: the window stays as it is); nothing was written then. `lue`: the row as
// the window read it (Ecrivain::modifier).
Resultat EnregistrerAvecQuestion(const Ecrivain &ecrivain, qint64 num, Changements &changements,
                                 Choix *choix, const QuestionConflit &question,
                                 const QVariantMap &lue = {});

}  // namespace Fiches
