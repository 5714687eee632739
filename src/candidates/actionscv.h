#pragma once
// What the candidate card's action buttons and toolbar decide, without the card: the outside
// programs and dialogs they use (replaceable by tests), the addresses of the people searches
// and of the map, what "CV Original" does with the file name, and the copy of the page that
// goes with a mail.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "common/operation.h"

class PageWeb;

namespace ActionsCV {

// The outside world of the card's actions. Defaults: the desktop's programs (executable types
// refused), the word processor, the desktop's browser, Qt file dialogs, the page's print
// preview.
struct Lanceurs {
  std::function<bool(const QString &chemin)> ouvrirDocument;
  std::function<bool(const QString &chemin)> ouvrirWord;
  std::function<bool(const QUrl &adresse)> ouvrirAdresse;
  // Several files to add (title, first folder); none when cancelled.
  std::function<QStringList(const QString &titre, const QString &filtre)> choisirFichiers;
  // One file (title, filter, first folder); "" when cancelled.
  std::function<QString(const QString &titre, const QString &filtre, const QString &dossier)>
      choisirFichier;
  std::function<void(PageWeb *page)> apercu;
};
Lanceurs &lanceurs();
// Puts the defaults back.
void LanceursParDefaut();

// The web CV shown on the card imported as a new candidate; his number, 0 when none. Bound by
// the web sourcing at start-up.
extern Operation<qint64()> ImporterCVWeb;

// --- addresses -----------------------------------------------------------------------------
// Host names of the two professional networks and of the map service (shared settings, with
// defaults).
QString HoteReseauMembres();
QString HoteReseauPersonnes();
QString HoteCarte();
// Member search of the first network for a first name and a surname (search keys).
QUrl AdresseReseauMembres(const QString &prenom, const QString &nom);
// People search of the second network.
QUrl AdresseReseauPersonnes(const QString &prenom, const QString &nom);
// The map of an address ("" postal code allowed).
QUrl AdresseCarte(const QString &adresse1, const QString &cp, const QString &ville);

// --- "CV Original" -------------------------------------------------------------------------
enum class CVOriginal { Documents, Internet, Fichier, Rien };
// A name of exactly 50 characters shows the documents view, "internet" (any case) has no
// file, a shorter name opens the file, a longer one does nothing.
CVOriginal ActionCVOriginal(const QString &nomFichier);

// --- sending a CV --------------------------------------------------------------------------
// The mail composer's attachment folder (the temporary folder's PjMail), created when missing.
QString DossierPjMail();
// Copies the page last drawn into the attachment folder as "<Nom> <Prenom>.html" (a cleaned
// name, replacing a file of that name). The copy's path, "" on failure.
QString CopierPagePourEnvoi(const QString &page, const QString &nom, const QString &prenom);
inline QString NomModeleEnvoi() {
  return QStringLiteral("Prospect - Proposition de CV");
}

}  // namespace ActionsCV
