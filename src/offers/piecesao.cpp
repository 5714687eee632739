/*
 * Shows, opens, deletes and adds an offer's documents by handing each request to ModFicODBC or
 * PiecesJointes. EstModeMySQL is asked at every call and picks the storage: database rows, or the
 * offer's folder. TraiterLien comes back to AjouterFichier for files added in folder mode.
 */
#include "offers/piecesao.h"

#include <QFileInfo>

#include "common/fichiers.h"
#include "data/piecesjointes.h"

namespace PiecesAO {

Systeme::AvisValeur<QString> EcrirePage(qint64 numAO) {
  if (ModFicODBC::EstModeMySQL())
    return {ModFicODBC::FichierPagePJ(ModFicODBC::PagePJ::AppelOffre),
            ModFicODBC::InitListePJAO(numAO)};
  return {ModFicODBC::EcrirePageDossierPJ(ModFicODBC::PagePJ::AppelOffre,
                                          PiecesJointes::DossierAO(numAO)),
          {}};
}

Resultat TraiterLien(const QString &adresse, const Contexte &ctx) {
  // This also matches "#pjDel" and "#pjAdd"; another address returns a default Resultat.
  if (!adresse.contains(QLatin1String("#pj"))) return {};
  ModFicODBC::ContextePJ c;
  c.page = ModFicODBC::PagePJ::AppelOffre;
  c.numero = int(ctx.numAO);
  c.choisirFichiers = ctx.choisirFichiers;
  c.ouvrir = ctx.ouvrir;
  c.confirmer = ctx.confirmer;
  c.remplacer = Systeme::QuestionParMessage();
  c.annonce = Systeme::AnnonceParMessage();
  if (ModFicODBC::EstModeMySQL()) return ModFicODBC::TraiterLienPJ(adresse, c);
  // The lambda holds ctx by reference, so it is valid only while this call lasts.
  return ModFicODBC::TraiterLienDossierPJ(
      adresse, c, PiecesJointes::DossierAO(ctx.numAO),
      [&ctx](const QString &f) { return AjouterFichier(ctx.numAO, f); });
}

bool AjouterFichier(qint64 numAO, const QString &chemin) {
  if (numAO <= 0 || chemin.isEmpty()) return false;
  if (ModFicODBC::EstModeMySQL())
    return Systeme::AfficherValeur(ModFicODBC::AjoutFicAoODBC(int(numAO), chemin, false, false,
                                                              Systeme::QuestionParMessage())) > 0;
  // The folder is created before the copy, and an empty result from CopierDansDossier counts as
  // failure.
  const QString dossier = PiecesJointes::DossierAO(numAO);
  PiecesJointes::CreerDossier(dossier);
  return !PiecesJointes::CopierDansDossier(chemin, dossier).isEmpty();
}

}  // namespace PiecesAO
