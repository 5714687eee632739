/*
 * Chooses at each call between documents held as database rows and files in a company folder,
 * hiding the choice from callers. Page writing, link handling and storing each ask EstModeMySQL
 * again, so they agree on where a document lives. The rest only builds texts and compares dates.
 */
#include "candidates/documentscv.h"

#include <QFileInfo>

#include "common/dates.h"
#include "common/fichiers.h"
#include "data/piecesjointes.h"

namespace DocumentsCV {

using ModFicODBC::PagePJ;

Systeme::AvisValeur<QString> EcrirePage(qint64 numSoc) {
  if (ModFicODBC::EstModeMySQL())
    return {ModFicODBC::FichierPagePJ(PagePJ::Candidat), ModFicODBC::InitListePJ(numSoc, false)};
  return {ModFicODBC::EcrirePageDossierPJ(PagePJ::Candidat, PiecesJointes::DossierSociete(numSoc)),
          {}};
}

bool AjouterFichier(qint64 numSoc, const QString &chemin) {
  // A row number of zero or less, an empty path, a folder or a missing file stops here, before
  // either store is touched.
  if (numSoc <= 0 || chemin.isEmpty() || !QFileInfo(chemin).isFile()) return false;
  // Zero or more counts as stored, a negative number as not stored.
  if (ModFicODBC::EstModeMySQL())
    return Systeme::AfficherValeur(ModFicODBC::AjoutFicODBC(int(numSoc), chemin, false)) >= 0;
  const QString dossier = PiecesJointes::DossierSociete(numSoc);
  if (!PiecesJointes::CreerDossier(dossier)) return false;
  return !PiecesJointes::CopierDansDossier(chemin, dossier).isEmpty();
}

Resultat TraiterLien(const QString &marqueur, const Contexte &ctx) {
  // The marker comes without its "#": "pjAdd" becomes "#pjAdd". A marker of another kind gets a
  // default result.
  const QString adresse = QLatin1Char('#') + marqueur;
  if (!adresse.contains(QLatin1String("#pj"))) return {};
  ModFicODBC::ContextePJ c;
  c.page = PagePJ::Candidat;
  c.numero = int(ctx.numSoc);
  c.choisirFichiers = ctx.choisirFichiers;
  c.ouvrir = ctx.ouvrir;
  c.confirmer = ctx.confirmer;
  c.remplacer = Systeme::QuestionParMessage();
  c.annonce = Systeme::AnnonceParMessage();
  if (ModFicODBC::EstModeMySQL()) return ModFicODBC::TraiterLienPJ(adresse, c);
  // The lambda holds ctx by reference, so it must not be kept beyond this call.
  return ModFicODBC::TraiterLienDossierPJ(
      adresse, c, PiecesJointes::DossierSociete(ctx.numSoc),
      [&ctx](const QString &f) { return AjouterFichier(ctx.numSoc, f); });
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
  // Equal dates also answer true.
  return base >= dateFichier;
}

QString TexteDateFichier(const QDateTime &date) {
  return date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

}  // namespace DocumentsCV
