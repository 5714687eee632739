/*
 * Keeps one account for the whole process in a single static state, which Ouvrir resets and which
 * Etape, Noter and Echec fill through a shared helper while it is open.
 */
#include "common/compterendu.h"

namespace CompteRendu {

namespace {

struct EtatCompteRendu {
  bool ouvert = false;
  QStringList lignes;
  int echecs = 0;
  std::function<void(const QString &)> sortie;
};

EtatCompteRendu &compteRendu_etat() {
  static EtatCompteRendu e;
  return e;
}

void compteRendu_ajouter(const QString &ligne) {
  EtatCompteRendu &e = compteRendu_etat();
  e.lignes << ligne;
  // Called after the line is stored, so a receiver that reads Lignes() already finds it there.
  if (e.sortie) e.sortie(ligne);
}

}  // namespace

void Ouvrir(std::function<void(const QString &ligne)> sortie) {
  EtatCompteRendu &e = compteRendu_etat();
  e = EtatCompteRendu();
  e.ouvert = true;
  e.sortie = std::move(sortie);
}

void Fermer() {
  EtatCompteRendu &e = compteRendu_etat();
  e.ouvert = false;
  // Releases the receiver with whatever it captured; lines and failure count stay.
  e.sortie = nullptr;
}

bool Ouvert() {
  return compteRendu_etat().ouvert;
}

void Etape(const QString &titre) {
  if (!Ouvert() || titre.isEmpty()) return;
  compteRendu_ajouter(titre);
}

void Noter(const QString &constat) {
  if (!Ouvert() || constat.isEmpty()) return;
  compteRendu_ajouter(QStringLiteral("  ") + constat);
}

void Echec(const QString &raison) {
  // An empty reason is still counted and noted, unlike an empty heading or finding.
  if (!Ouvert()) return;
  ++compteRendu_etat().echecs;
  compteRendu_ajouter(QStringLiteral("  Échec : ") + raison);
}

QStringList Lignes() {
  return compteRendu_etat().lignes;
}

int Echecs() {
  return compteRendu_etat().echecs;
}

}  // namespace CompteRendu
