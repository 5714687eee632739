/*
 * Holds the rules for synchronising two databases: how the current one is named, which other one
 * to propose, whether the pair is acceptable, and which directions to run. The functions keep no
 * state of their own, and an empty text from Refus means acceptance.
 */
#include "sync/reglessynchro.h"

#include "common/fichiers.h"
#include "data/base.h"

namespace ReglesSynchro {

using Synchronisation::Sens;

QString BaseActuelle() {
  // In this mode the result is a label, not a path.
  if (Fonctionnel::ModeODBC()) return QStringLiteral("Base de données MySQL");
  return Synchronisation::FichierBaseActuelle();
}

QString AutreBaseInitiale(const QString &baseActuelle) {
  const QString installee =
      Systeme::DossierDonneesCommunes() + QStringLiteral("/TamsrowV5/Quelvar.dat");
  // The installed database cannot be proposed as the other one when it is already the current one.
  if (installee == baseActuelle || Synchronisation::MemeFichier(installee, baseActuelle))
    return QString();
  return installee;
}

QString Refus(const QString &autreBase, const QString &baseActuelle) {
  if (autreBase.trimmed().isEmpty())
    return QStringLiteral("Veuillez indiquer l'emplacement de l'autre base");
  // The last test compares with the open file itself, in case baseActuelle names it differently.
  // It is left out in ODBC mode, where the current database is not a file.
  if (autreBase == baseActuelle || Synchronisation::MemeFichier(autreBase, baseActuelle) ||
      (!Fonctionnel::ModeODBC() &&
       Synchronisation::MemeFichier(autreBase, Synchronisation::FichierBaseActuelle())))
    return QStringLiteral("Vous ne pouvez synchroniser la base avec elle-même");
  return QString();
}

QList<Sens> SensDe(Option option) {
  switch (option) {
    case Option::MettreAJourAutre:
      return {Sens::MettreAJourAutre};
    case Option::Bilaterale:
      // The order of the list matters: the current database comes first.
      return {Sens::MettreAJourActuelle, Sens::MettreAJourAutre};
    case Option::MettreAJourActuelle:
      // Shares the final return, which also covers a value outside the enumeration.
      break;
  }
  return {Sens::MettreAJourActuelle};
}

Sens SensLiens(Option option) {
  // Bilaterale gives MettreAJourActuelle, the first direction SensDe lists for it.
  return option == Option::MettreAJourAutre ? Sens::MettreAJourAutre : Sens::MettreAJourActuelle;
}

}  // namespace ReglesSynchro
