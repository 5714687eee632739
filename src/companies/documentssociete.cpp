/*
 * Handles a company's documents in two stores, database rows or files in a folder, with
 * EstModeMySQL asked at each operation. The page's links enter through TraiterLien and the main
 * window's menu through MenuPJItem_Click; the menu's additions, and the page's in folder mode,
 * pass through AjouterFichier, which checks the user's right. File dialogs and opening go through
 * one table of functions shared by the process. Company numbers are 64-bit here but narrowed to
 * int for several calls, hence the range tests beforehand.
 */
#include "companies/documentssociete.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "common/fenetres.h"
#include "common/fichiers.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "common/remise.h"
#include "data/droits.h"
#include "data/piecesjointes.h"
#include "data/portail.h"

namespace DocumentsSociete {

namespace {

using ModFicODBC::PagePJ;

// A cancelled single choice yields an empty name, turned into an empty list so that callers have
// one test for both forms of the dialog.
Lanceurs lanceursBureau() {
  Lanceurs l;
  l.choisirFichiers = [](const QString &titre, bool plusieurs) {
    if (plusieurs)
      return QFileDialog::getOpenFileNames(Systeme::FenetreDemandeuse(), titre, QString(),
                                           QStringLiteral("Tous les fichiers (*)"));
    const QString f = QFileDialog::getOpenFileName(Systeme::FenetreDemandeuse(), titre, QString(),
                                                   QStringLiteral("Tous les fichiers (*)"));
    return f.isEmpty() ? QStringList() : QStringList{f};
  };
  l.ouvrir = [](const QString &chemin) { return Remise::RemettreFichier(chemin).ouvert; };
  l.ouvrirDossier = [](const QString &dossier) {
    return Remise::RemettreFichier(dossier).ouvert;
  };
  return l;
}

// The narrowing to int relies on TraiterLien having checked the range. The two functions call
// lanceurs() when they run instead of copying its members, so a replacement made in the meantime
// is honoured.
ModFicODBC::ContextePJ contexteDocuments(qint64 numSoc, const Systeme::Question &confirmer) {
  ModFicODBC::ContextePJ c;
  c.confirmer = confirmer;
  c.remplacer = Systeme::QuestionParMessage();
  c.annonce = Systeme::AnnonceParMessage();
  c.page = PagePJ::Societe;
  c.numero = int(numSoc);
  c.choisirFichiers = [] { return lanceurs().choisirFichiers(QString(), true); };
  c.ouvrir = [](const QString &chemin) { return lanceurs().ouvrir(chemin); };
  return c;
}

}  // namespace

Lanceurs &lanceurs() {
  static Lanceurs l = lanceursBureau();
  return l;
}

// Overwrites the shared object in place, so references already obtained from lanceurs() stay
// valid.
void LanceursParDefaut() {
  lanceurs() = lanceursBureau();
}

// In folder mode the second member, the notice, is left empty.
Systeme::AvisValeur<QString> EcrirePage(qint64 numSoc) {
  if (ModFicODBC::EstModeMySQL())
    return {ModFicODBC::FichierPagePJ(PagePJ::Societe), ModFicODBC::InitListePJ(numSoc, true)};
  return {ModFicODBC::EcrirePageDossierPJ(PagePJ::Societe, PiecesJointes::DossierSociete(numSoc)),
          {}};
}

bool AjouterFichier(qint64 numSoc, const QString &chemin) {
  // A folder or a missing path is refused here without a message, before the right is examined.
  if (numSoc <= 0 || numSoc > INT_MAX || !QFileInfo(chemin).isFile()) return false;
  // A document added to a company asks what deleting one asks (the card's right 0), in
  // either storage.
  if (const int droit = ModFicODBC::DroitSuppressionPJ(ModFicODBC::PagePJ::Societe);
      !Portail::DroitActeur(droit)) {
    Systeme::AfficherMessage(Fonctionnel::TexteSansDroits());
    return false;
  }
  // A negative result from AjoutFicODBC counts as nothing stored.
  if (ModFicODBC::EstModeMySQL())
    return Systeme::AfficherValeur(ModFicODBC::AjoutFicODBC(int(numSoc), chemin)) >= 0;
  const QString dossier = PiecesJointes::DossierSociete(numSoc);
  // A copy that fails is skipped without a message, as the folder view would.
  if (!PiecesJointes::CreerDossier(dossier)) return false;
  return !PiecesJointes::CopierDansDossier(chemin, dossier).isEmpty();
}

// In folder mode, additions are handed back to AjouterFichier, so a file added from the page meets
// the same tests as one added from the menu.
ModFicODBC::ResultatLienPJ TraiterLien(const QString &marqueur, qint64 numSoc,
                                       const Systeme::Question &confirmer) {
  // The marker arrives without its "#", which is put back for the link functions.
  const QString adresse = QLatin1Char('#') + marqueur;
  if (numSoc <= 0 || numSoc > INT_MAX) return {};
  if (ModFicODBC::EstModeMySQL())
    return ModFicODBC::TraiterLienPJ(adresse, contexteDocuments(numSoc, confirmer));
  return ModFicODBC::TraiterLienDossierPJ(
      adresse, contexteDocuments(numSoc, confirmer), PiecesJointes::DossierSociete(numSoc),
      [numSoc](const QString &f) { return AjouterFichier(numSoc, f); });
}

void MenuPJItem_Click(int index, const QString &libelle) {
  const qint64 numSoc = principale().NumSoc.toLongLong();
  // A NumSoc that is not a number converts to 0 and stops here, as does the separator.
  if (index == 1 || numSoc <= 0 || numSoc > INT_MAX) return;
  if (index == 0) {
    const QStringList f =
        lanceurs().choisirFichiers(QStringLiteral("Sélection du fichier à rattacher"), false);
    if (!f.isEmpty()) AjouterFichier(numSoc, f.first());
    return;
  }
  // Stays empty when either store fails to supply the document, so that one test below covers
  // both.
  QString copie;
  if (ModFicODBC::EstModeMySQL()) {
    copie = Systeme::AfficherValeur(ModFicODBC::RecupFicSociete(int(numSoc), libelle));
  } else {
    // Only a file the company's folder lists.
    const QString dossier = PiecesJointes::DossierSociete(numSoc);
    if (PiecesJointes::DocumentsDuDossier(dossier).contains(libelle))
      copie = dossier + QLatin1Char('/') + libelle;
  }
  if (copie.isEmpty()) {
    Systeme::AfficherMessage(QStringLiteral("Fichier introuvable:\r\n") + libelle);
    return;
  }
  // Tested on the path about to be opened, so it must stay ahead of the launcher for both stores.
  if (Plateforme::EstTypeExecutable(copie)) {
    Systeme::AfficherMessage(
        QStringLiteral("Ce document est un programme : il n'est pas ouvert, par sécurité.\r\n") +
        libelle);
    return;
  }
  // A failed opening is passed to LogError; no message box is requested here.
  if (!lanceurs().ouvrir(copie))
    Systeme::LogError(QStringLiteral("Principale.MenuPJItem_Click"), 0,
                      QStringLiteral("Ouverture impossible : ") + copie);
}

}  // namespace DocumentsSociete
