/*
 * Passes trimming, upper case and number reading on to TraitementChaines, which holds the
 * character rules.
 */
#include "cvanalysis/outilstexte.h"

#include "common/chaines.h"

namespace ModTamsrow::Interne {

QString sansEspacesBords(const QString &texte) {
  return TraitementChaines::CouperBlancs(texte);
}

QString majuscules(const QString &texte) {
  return TraitementChaines::Majuscules(texte);
}

QString minuscules(const QString &texte) {
  QString r = texte;
  // Maps one character to one character, so length and positions are kept.
  for (auto &c : r) c = TraitementChaines::Minuscule(c);
  return r;
}

double nombreEnTete(const QString &texte) {
  return TraitementChaines::NombreEnTete(texte);
}

}  // namespace ModTamsrow::Interne
