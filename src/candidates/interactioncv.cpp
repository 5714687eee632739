/*
 * Tells apart the kinds of node in the candidate tree, keeps the multiple selection, and carries a
 * drag through to the database. The selection is text owned by the caller, each number followed by
 * a blank, and the grey background of the nodes mirrors it, so both change together. A drop turns
 * that text into numbers with NumerosDepot; Deposer then checks the target, writes the status and
 * moves the nodes last.
 */
#include "candidates/interactioncv.h"

#include "candidates/groupescv.h"
#include "common/fichiers.h"
#include "common/message.h"
#include "data/droits.h"
#include "data/ecriture.h"
#include "data/sql.h"

using ArbreCV::Arbre;
using ArbreCV::Noeud;

namespace InteractionCV {

namespace {

// The bare names are compared whole and the others as prefixes, so a group keyed "CV supprimés" is
// not taken for the "CV" root.
bool cleSpeciale(const QString &cle) {
  return cle == QLatin1String("CVKO") || cle == QLatin1String("CVKOO") ||
         cle == QLatin1String("CV") || cle.startsWith(QLatin1String("CVroot")) ||
         cle.startsWith(QLatin1String("CVdet")) || cle.startsWith(QLatin1String("ko")) ||
         cle.startsWith(QLatin1String("kp")) || cle.startsWith(QLatin1String("http")) ||
         cle.startsWith(QLatin1String("CRS"));
}

void ajouterSelection(Arbre &arbre, QString &selection, Noeud *n, qint64 numero) {
  selection += QString::number(numero) + QLatin1Char(' ');
  if (n) arbre.definirFond(n, FondSelection);
}

}  // namespace

// Order matters: the file and web tests come before the one on children, so such a root is not
// reported as a plain group. A childless node that no test caught counts as a candidate.
Genre GenreNoeud(const Noeud *n) {
  const QString &cle = n->cle;
  const QString &texte = n->texte;
  if (cle.startsWith(QLatin1String("ko")) || texte.contains(QStringLiteral("Non intégrés")))
    return Genre::FichierNonIntegre;
  if (cle.startsWith(QLatin1String("kp")) || texte == QStringLiteral("Problème integration"))
    return Genre::FichierProbleme;
  if (cle.startsWith(QLatin1String("CVdet"))) return Genre::LanceurWeb;
  if (cle.startsWith(QLatin1String("CRS")) || cle.startsWith(QLatin1String("http")))
    return Genre::ResultatWeb;
  if (texte.contains(QLatin1String(" Contacts"))) return Genre::Attente;
  if (!n->enfants.isEmpty()) return Genre::Groupe;
  return Genre::Candidat;
}

qint64 NumeroNoeud(const Noeud *n) {
  if (!n || n->cle.size() < 2) return 0;
  // For "s412" i stops at 4 and three digits are read; for "s12:3" the colon ends the number at
  // 12.
  qsizetype i = 1;
  while (i < n->cle.size() && n->cle.at(i).isDigit()) ++i;
  return i == 1 ? 0 : n->cle.mid(1, i - 1).toLongLong();
}

void SelectionCtrl(Arbre &arbre, QString &selection, const Noeud *presse, qint64 numAffiche,
                   int indexAffiche) {
  if (!presse || !presse->enfants.isEmpty() || presse->cle.contains(QLatin1Char(':'))) return;
  if (selection.isEmpty() && numAffiche > 0)
    ajouterSelection(arbre, selection, arbre.parIndex(indexAffiche), numAffiche);
  ajouterSelection(arbre, selection, arbre.noeud(presse->cle), NumeroNoeud(presse));
}

void SelectionShift(Arbre &arbre, QString &selection, const Noeud *presse, qint64 numAffiche) {
  if (!presse || presse->cle.contains(QLatin1Char(':'))) return;
  const qint64 b = NumeroNoeud(presse);
  const qint64 a = numAffiche;
  bool ancre = a == b;
  for (int i = 1; i <= arbre.nombre() && !ancre; ++i) {
    const Noeud *n = arbre.parIndex(i);
    ancre = n->enfants.isEmpty() && NumeroNoeud(n) == a;
  }
  if (!ancre) {
    // An anchor outside the tree would open a range that never closes.
    ajouterSelection(arbre, selection, arbre.noeud(presse->cle), b);
    return;
  }
  const qint64 haut = qMax(a, b), bas = qMin(a, b);
  bool dedans = false;
  for (int i = 1; i <= arbre.nombre(); ++i) {
    Noeud *n = arbre.parIndex(i);
    if (!n->enfants.isEmpty()) continue;
    const qint64 num = NumeroNoeud(n);
    // The bounds are ordered by number, not by place, so whichever comes first in the tree opens
    // the range and the other closes it. With 12 shown, 40 pressed and leaves 40, 7, 12: 40 opens,
    // 7 is inside, 12 closes and is added by the equality test below.
    if ((num == haut || num == bas) && haut != bas) dedans = !dedans;
    if (num == bas || num == haut || dedans) ajouterSelection(arbre, selection, n, num);
  }
}

void EffacerSelection(Arbre &arbre, QString &selection) {
  selection.clear();
  arbre.debutLot();
  for (int i = 1; i <= arbre.nombre(); ++i) {
    Noeud *n = arbre.parIndex(i);
    if (n->fond != ArbreCV::CouleurDefaut && n->fond != FondNormal)
      arbre.definirFond(n, FondNormal);
  }
  arbre.finLot();
}

QString CVDuGroupe(const Arbre &arbre, const Noeud *groupe) {
  QStringList cles;
  for (int i = 1; i <= arbre.nombre(); ++i) {
    const Noeud *n = arbre.parIndex(i);
    if (n->enfants.isEmpty() && n->parent && n->parent->texte == groupe->texte)
      cles << n->cle.mid(1);
  }
  return cles.join(QLatin1Char(',')).remove(QStringLiteral("Attente,"));
}

QString GroupeSous(const Noeud *n) {
  if (!n) return {};
  return n->parent ? n->parent->texte : n->texte;
}

bool EstGroupeStatut(const Arbre &arbre, const QString &texte) {
  const Noeud *g = arbre.noeud(texte);
  if (!g || g->texte != texte) return false;
  for (const Noeud *n = g; n; n = n->parent)
    if (cleSpeciale(n->cle)) return false;
  return true;
}

QList<qint64> NumerosDepot(qint64 glisse, const QString &selection) {
  QList<qint64> l;
  const QString texte = (QString::number(glisse) + QLatin1Char(' ') + selection).trimmed();
  for (const QString &m : texte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 n = m.toLongLong(&ok);
    // Drops the 0 of a leaf whose key spells no number and the -1 of a drag without source.
    if (ok && n > 0) l << n;
  }
  return l;
}

bool DeplacerNoeudCV(Arbre &arbre, qint64 numero, const QString &groupe) {
  const QString cle = QLatin1Char('s') + QString::number(numero);
  Noeud *ancien = arbre.noeud(cle);
  Noeud *cible = arbre.noeud(groupe);
  if (!ancien || !cible) return false;
  const QString texte = ancien->texte;
  const int image = ancien->image;
  arbre.retirer(cle);
  // The group is looked up again, so no pointer taken before the removal is reused. Only the text
  // and the picture are carried over.
  return arbre.ajouter(arbre.noeud(groupe), cle, texte, image) != nullptr;
}

bool Deposer(Arbre &arbre, const QList<qint64> &numeros, const QString &cible,
             const std::function<void()> &reconstruire) {
  if (numeros.isEmpty() || !EstGroupeStatut(arbre, cible)) return false;
  if (ArbreCV::EstStatutSupprime(cible) && !Fonctionnel::Droit(1)) {
    Systeme::AfficherMessage(
        QStringLiteral("Vous n'avez pas les habilitations pour supprimer des candidats"));
    return false;
  }
  // Duplicates go, so each number has one placeholder: 412, 15, 412 gives two values and "Num IN
  // (?,?)".
  QVariantList v;
  for (qint64 n : numeros)
    if (!v.contains(n)) v << n;
  const Filtre ou(QStringLiteral("Num IN (") +
                      QStringList(v.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                      QLatin1Char(')'),
                  v);
  // Only a negative result is a failure, and it leaves before the caches or the tree are touched,
  // so both still match the base.
  if (Fiches::Candidats().modifierTous({{QStringLiteral("StatutCV"), cible}}, ou) < 0) return false;
  Systeme::PurgerCacheCV();
  bool reconstruit = false;
  for (qint64 n : numeros) {
    // The move is tried first for each number, even after a rebuild; the flag only stops a second
    // rebuild. The caches are emptied before this loop, so the rebuild does not start from old
    // lists.
    if (DeplacerNoeudCV(arbre, n, cible) || reconstruit) continue;
    // One rebuild shows every status written.
    reconstruit = true;
    if (reconstruire) reconstruire();
  }
  return true;
}

}  // namespace InteractionCV
