#include "candidates/documentscv.h"

#include <QFileInfo>

#include "common/dates.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "data/droits.h"
#include "data/piecesjointes.h"

namespace DocumentsCV {

namespace {

using ModFicODBC::PagePJ;

QString pageDossier(qint64 numSoc) {
  const QString dossier = PiecesJointes::DossierSociete(numSoc);
  PiecesJointes::CreerDossier(dossier);
  QString html = ModFicODBC::EnTetePJ(PagePJ::Candidat);
  const QStringList noms = PiecesJointes::DocumentsDuDossier(dossier);
  for (int i = 0; i < noms.size(); ++i)
    html += ModFicODBC::LignePJ(
        i + 1, QFileInfo(dossier + QLatin1Char('/') + noms[i]).lastModified(), noms[i]);
  html += ModFicODBC::PiedPJ();
  const QString fichier = ModFicODBC::FichierPagePJ(PagePJ::Candidat);
  QString erreur;
  if (!Systeme::EcrireTexte(fichier, html, &erreur))
    Systeme::LogError(QStringLiteral("FormCV.ToolCV_Click"), 0, erreur);
  return fichier;
}

// A document of the folder named by a link: only a file the folder lists.
QString documentDuDossier(qint64 numSoc, const QString &nom) {
  const QString dossier = PiecesJointes::DossierSociete(numSoc);
  if (nom.isEmpty() || !PiecesJointes::DocumentsDuDossier(dossier).contains(nom)) return {};
  return dossier + QLatin1Char('/') + nom;
}

}  // namespace

QString EcrirePage(qint64 numSoc) {
  if (ModFicODBC::EstModeMySQL()) {
    ModFicODBC::InitListePJ(numSoc, false);
    return ModFicODBC::FichierPagePJ(PagePJ::Candidat);
  }
  return pageDossier(numSoc);
}

bool AjouterFichier(qint64 numSoc, const QString &chemin) {
  if (numSoc <= 0 || chemin.isEmpty() || !QFileInfo(chemin).isFile()) return false;
  if (ModFicODBC::EstModeMySQL()) return ModFicODBC::AjoutFicODBC(int(numSoc), chemin, false) >= 0;
  const QString dossier = PiecesJointes::DossierSociete(numSoc);
  if (!PiecesJointes::CreerDossier(dossier)) return false;
  return !PiecesJointes::CopierDansDossier(chemin, dossier).isEmpty();
}

Resultat TraiterLien(const QString &marqueur, const Contexte &ctx) {
  Resultat r;
  const QString adresse = QLatin1Char('#') + marqueur;
  if (!adresse.contains(QLatin1String("#pj"))) return r;
  if (ModFicODBC::EstModeMySQL()) {
    ModFicODBC::ContextePJ c;
    c.page = PagePJ::Candidat;
    c.numero = int(ctx.numSoc);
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
  if (ctx.numSoc <= 0) return r;
  switch (l.action) {
    case ModFicODBC::LienPJ::Action::Ajouter: {
      const QStringList fichiers = ctx.choisirFichiers ? ctx.choisirFichiers() : QStringList();
      if (fichiers.isEmpty()) return r;
      for (const QString &f : fichiers) AjouterFichier(ctx.numSoc, f);
      pageDossier(ctx.numSoc);
      r.pageReecrite = true;
      return r;
    }
    case ModFicODBC::LienPJ::Action::Supprimer: {
      if (documentDuDossier(ctx.numSoc, l.nom).isEmpty()) return r;
      if (!Fonctionnel::Droit(ModFicODBC::DroitSuppressionPJ(PagePJ::Candidat))) {
        Systeme::AfficherMessage(
            QStringLiteral("Vous n'avez pas le droit de créer/modifier un CV"));
        return r;
      }
      if (Systeme::AfficherMessage(QStringLiteral("Confirmez-vous la suppression de ce document ?"),
                                   true) != 1)
        return r;
      PiecesJointes::SupprimerDuDossier(PiecesJointes::DossierSociete(ctx.numSoc), l.nom);
      pageDossier(ctx.numSoc);
      r.pageReecrite = true;
      return r;
    }
    case ModFicODBC::LienPJ::Action::Ouvrir: {
      const QString chemin = documentDuDossier(ctx.numSoc, l.nom);
      if (chemin.isEmpty()) {
        Systeme::AfficherMessage(QStringLiteral("Fichier introuvable:\r\n") + l.nom);
        return r;
      }
      if (Plateforme::EstTypeExecutable(chemin)) {
        Systeme::AfficherMessage(
            QStringLiteral(
                "Ce document est un programme : il n'est pas ouvert, par sécurité.\r\n") +
            l.nom);
        return r;
      }
      r.ouvert = chemin;
      const bool ouvert = ctx.ouvrir ? ctx.ouvrir(chemin) : Systeme::OuvrirDocument(chemin);
      if (!ouvert)
        Systeme::LogError(QStringLiteral("FormCV.WebBrowser1_DocumentComplete"), 0,
                          QStringLiteral("Ouverture impossible : ") + chemin);
      return r;
    }
    case ModFicODBC::LienPJ::Action::Aucune:
      break;
  }
  return r;
}

QString QuestionDepot(const QStringList &fichiers, const QString &prenom, const QString &nom) {
  QString q = QStringLiteral(" Souhaitez vous ajouter ces fichiers: \r\n");
  for (const QString &f : fichiers) q += QFileInfo(f).fileName() + QStringLiteral("\r\n");
  return q + QStringLiteral(" au dossier du candidat ") + prenom + QLatin1Char(' ') + nom +
         QLatin1Char('?');
}

bool FichierPlusVieux(const QString &dateModification, const QDateTime &dateFichier) {
  const QDateTime base = Systeme::LireTexteDate(dateModification.trimmed());
  if (!base.isValid() || !dateFichier.isValid()) return true;
  return base >= dateFichier;
}

QString TexteDateFichier(const QDateTime &date) {
  return date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

}  // namespace DocumentsCV
