#pragma once
// The attached-documents page of blob mode: a record's documents listed newest first, each with
// a link to open it and one to delete it, and a link to add files. The screens show the page
// file and hand every "#pj..." address their browser reaches to TraiterLienPJ.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "common/avis.h"
#include "common/filtre.h"

namespace ModFicODBC {

enum class PagePJ { Societe, Candidat, AppelOffre };

// The page file of each kind, in the temporary folder: ficpjsoc.html, ficpj.html, ficpjao.html.
QString FichierPagePJ(PagePJ page);
QString EnTetePJ(PagePJ page);
QString PiedPJ();
// One row of the page; the shown name is escaped, the links carry the encoded name.
QString LignePJ(qint64 num, const QDateTime &date, const QString &nom);
// A date as the page shows it: "dd/MM/yyyy HH:mm:ss", the time left out at midnight.
QString DatePJ(const QDateTime &date);

// The rows and the footer for `requete` (its values bound; it selects Num, DateCreation and
// NomDocument in display order), or "" after a failure (logged; its notice "Problème de
// génération de la liste des fichiers" when the query cannot be run or a row cannot be built).
Systeme::AvisValeur<QString> GenerateTablePJODBC(const Filtre &requete);
// Writes the page of a company (`pageSociete`) or of a candidate's company row. The number is
// checked as a number: anything else fails like a rejected query (header alone). The notice of
// a failure is for the window to show before the page.
Systeme::Avis InitListePJ(const QVariant &numSoc, bool pageSociete);
Systeme::Avis InitListePJAO(const QVariant &numAO);

// --- the link contract ------------------------------------------------------------------
struct LienPJ {
  enum class Action { Aucune, Ajouter, Supprimer, Ouvrir };
  Action action = Action::Aucune;
  int numero = 0;       // the document's Num (open, delete)
  QString nom;          // its decoded name
  bool valide = false;  // an open or delete link whose number reads as a number
};
// What an address asks for: "#pjAdd" anywhere adds; else "#pjDel" deletes; else "#pj" opens.
// The parameters follow the marker at the first "#pj": number ";" encoded name.
LienPJ AnalyserLienPJ(const QString &adresse);

struct ContextePJ {
  PagePJ page = PagePJ::Societe;
  int numero = 0;  // the record shown: company row (company, candidate) or offer
  // The file dialog: full paths of the chosen files, none when cancelled.
  std::function<QStringList()> choisirFichiers;
  // Opens a fetched copy with its program (default: the desktop's, executable types refused).
  std::function<bool(const QString &)> ouvrir;
  // Asks the confirmation of a deletion ("Confirmez-vous la suppression de ce document ?");
  // none answers no.
  Systeme::Question confirmer;
  // Asks whether an offer's document replaces a stored one of that name; none answers no.
  Systeme::Question remplacer;
  // Tells what a step said before the work goes on (a file refused among those added, a fetch
  // that failed before "Fichier introuvable"); none tells nothing.
  Systeme::Annonce annonce;
};
struct ResultatLienPJ {
  bool traite = false;        // the address was a "#pj" link
  bool pageReecrite = false;  // the page was rebuilt: show FichierPagePJ(page) again
  QString copie;              // the copy (folder mode: the file) opened, for an open link
  Systeme::Avis avis;         // what the window tells, before it shows the page again
};
// Acts on a link of the page shown for `contexte`: adds the chosen files, deletes a document
// of that record only (confirmation, and the right the card asks for its changes), or fetches
// and opens one of its documents.
ResultatLienPJ TraiterLienPJ(const QString &adresse, const ContextePJ &contexte);
// The right adding or deleting a document needs on each page: 0 on a company, 13 on a
// candidate, none (-1) on an offer.
int DroitSuppressionPJ(PagePJ page);

// --- folder mode: the same page built from the files of the record's folder ---------------
// Writes the page of kind `page` listing the files of `dossier` (created when missing) and
// returns the page file.
QString EcrirePageDossierPJ(PagePJ page, const QString &dossier);
// Acts on a link of that page: adds the chosen files through `ajouter` (one full path each),
// deletes a file the folder lists (the page's right, confirmation), or opens one (programs
// refused). `contexte.numero` <= 0 (a record not saved yet) does nothing.
ResultatLienPJ TraiterLienDossierPJ(const QString &adresse, const ContextePJ &contexte,
                                    const QString &dossier,
                                    const std::function<bool(const QString &)> &ajouter);

}  // namespace ModFicODBC
