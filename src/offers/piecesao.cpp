#include "offers/piecesao.h"

#include <QFileInfo>

#include "common/fichiers.h"
#include "common/message.h"
#include "data/piecesjointes.h"

namespace PiecesAO {

namespace {

QString pageDossier(qint64 numAO) {
  const QString dossier = PiecesJointes::DossierAO(numAO);
  PiecesJointes::CreerDossier(dossier);
  QString html = ModFicODBC::EnTetePJ(ModFicODBC::PagePJ::AppelOffre);
  const QStringList noms = PiecesJointes::DocumentsDuDossier(dossier);
  for (int i = 0; i < noms.size(); ++i)
    html += ModFicODBC::LignePJ(
        i + 1, QFileInfo(dossier + QLatin1Char('/') + noms[i]).lastModified(), noms[i]);
  html += ModFicODBC::PiedPJ();
  const QString fichier = ModFicODBC::FichierPagePJ(ModFicODBC::PagePJ::AppelOffre);
  Systeme::EcrireTexte(fichier, html);
  return fichier;
}

// A document of the folder named by a link: only a file the folder lists.
QString documentDuDossier(qint64 numAO, const QString &nom) {
  const QString dossier = PiecesJointes::DossierAO(numAO);
  if (nom.isEmpty() || !PiecesJointes::DocumentsDuDossier(dossier).contains(nom)) return {};
  return dossier + QLatin1Char('/') + nom;
}

}  // namespace

QString EcrirePage(qint64 numAO) {
  if (ModFicODBC::EstModeMySQL()) {
    ModFicODBC::InitListePJAO(numAO);
    return ModFicODBC::FichierPagePJ(ModFicODBC::PagePJ::AppelOffre);
  }
  return pageDossier(numAO);
}

Resultat TraiterLien(const QString &adresse, const Contexte &ctx) {
  Resultat r;
  if (!adresse.contains(QLatin1String("#pj"))) return r;
  if (ModFicODBC::EstModeMySQL()) {
    ModFicODBC::ContextePJ c;
    c.page = ModFicODBC::PagePJ::AppelOffre;
    c.numero = int(ctx.numAO);
    c.choisirFichiers = ctx.choisirFichiers;
    if (ctx.ouvrir) c.ouvrir = ctx.ouvrir;
    const ModFicODBC::ResultatLienPJ l = ModFicODBC::TraiterLienPJ(adresse, c);
    r.traite = l.traite;
    r.pageReecrite = l.pageReecrite;
    r.ouvert = l.copie;
    return r;
  }
  const ModFicODBC::LienPJ l = ModFicODBC::AnalyserLienPJ(adresse);
  r.traite = l.action != ModFicODBC::LienPJ::Action::Aucune;
  if (ctx.numAO <= 0) return r;
  switch (l.action) {
    case ModFicODBC::LienPJ::Action::Ajouter: {
      const QStringList fichiers = ctx.choisirFichiers ? ctx.choisirFichiers() : QStringList();
      if (fichiers.isEmpty()) return r;
      for (const QString &f : fichiers) AjouterFichier(ctx.numAO, f);
      pageDossier(ctx.numAO);
      r.pageReecrite = true;
      return r;
    }
    case ModFicODBC::LienPJ::Action::Supprimer: {
      if (documentDuDossier(ctx.numAO, l.nom).isEmpty()) return r;
      if (Systeme::AfficherMessage(QStringLiteral("Confirmez-vous la suppression de ce document ?"),
                                   true) != 1)
        return r;
      PiecesJointes::SupprimerDuDossier(PiecesJointes::DossierAO(ctx.numAO), l.nom);
      pageDossier(ctx.numAO);
      r.pageReecrite = true;
      return r;
    }
    case ModFicODBC::LienPJ::Action::Ouvrir: {
      const QString chemin = documentDuDossier(ctx.numAO, l.nom);
      if (chemin.isEmpty()) return r;
      const bool ok = ctx.ouvrir ? ctx.ouvrir(chemin) : Systeme::OuvrirDocument(chemin);
      if (ok) r.ouvert = chemin;
      return r;
    }
    case ModFicODBC::LienPJ::Action::Aucune:
      break;
  }
  return r;
}

bool AjouterFichier(qint64 numAO, const QString &chemin) {
  if (numAO <= 0 || chemin.isEmpty()) return false;
  if (ModFicODBC::EstModeMySQL()) return ModFicODBC::AjoutFicAoODBC(int(numAO), chemin) > 0;
  const QString dossier = PiecesJointes::DossierAO(numAO);
  PiecesJointes::CreerDossier(dossier);
  return !PiecesJointes::CopierDansDossier(chemin, dossier).isEmpty();
}

}  // namespace PiecesAO
