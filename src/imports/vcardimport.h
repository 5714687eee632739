#pragma once
// Import of a vCard file into the base: each card's person becomes a contact of the company
// its organisation names (found by name, or created in the category "DRAG AND DROP VCARD";
// a person without organisation gets a company of their own, "Particulier" and the name),
// with one event "Création par fichier VCF, par <user>" on that company. A card's address is
// judged as the list import judges a row's (RepriseListe::Interne::AdresseDeLaLigne): held by
// its own person in the card's company (or, for a card without organisation, anywhere), the
// card is known and writes nothing; held by another contact, it is written onto no one (the
// card's person made without it, or known by name in the card's company); the card's person
// already a contact of another company stays there, the card's company is made without him.
// A card without address whose company already has a contact of that name is known too. As
// the list import, a card naming a company the acting user may not see is left, and a contact
// of such a company is named to no one: a card giving his address is written without it (its
// person made in the card's company), or left when it names no organisation. Cards go by blocks of a few
// hundred (imports/importgroupe.h): looked up together, written together, each block whole or
// not at all; two copies importing the same cards at once create each of them once. A block
// whose writes the base refuses is written again in halves: the cards it takes are written,
// each once, and the card it refuses is named (its place in the file, its name, the cause);
// the file goes on after it, unless the next card is refused too (a full disk, the server
// gone), when the rest of the file is named as not imported.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

#include "common/avis.h"
#include "imports/vcardlecture.h"

namespace ImportVCard {

constexpr const char *CategorieVCard = "DRAG AND DROP VCARD";

// What one card did.
enum class Issue {
  SansNom,  // no name (nor organisation to name a company by): nothing written
  Connue,   // its contact (or its company, for a company card) is already in the base
  Creee,    // written (the company found or created, the event, the contact)
  Echec,    // a lookup or a write failed: nothing of the card stays
  Cachee    // its company (or its address's contact's) is one the acting user may not see:
            // nothing written
};

struct Resultat {
  bool lu = false;  // the file exists and was read
  int cartes = 0;   // cards found in the file
  int creees = 0, connues = 0, sansNom = 0, echecs = 0, cachees = 0;
  int societesCreees = 0;
  qint64 numSoc = 0;  // the company of the last card created or known (0: none)
  // The cards whose address another contact holds, written onto no one: another company's
  // contact's, or another contact's of the card's company (each card's name); the cards whose
  // person stayed a contact of another company ("<person> est un contact de <company>").
  QStringList adressesAilleurs, adressesCollegues, personnesAilleurs;
  // The cards the acting user may not import or whose address is not his to give (each card's
  // name, never the hidden contact's): naming a company he may not see (left), without
  // organisation giving the address of a contact of such a company (left), giving that address
  // with a company of their own (written without it).
  QStringList societesCachees, cartesCachees, adressesCachees;
  // French reason when the file cannot be read or holds no card; the cards the base refused
  // (one line each, a line for the rest of the file when the import stopped).
  QString erreur;
  bool ok() const { return lu && cartes > 0 && echecs == 0; }
};

// One card into the base. `numSoc` receives its company (the known contact's company when
// the card is known).
Issue ImporterCarte(const LectureVCard::Carte &carte, qint64 *numSoc, bool *societeCreee);

// Every card of the file at `chemin`. A missing file does nothing (lu stays false, no error).
Resultat Importer(const QString &chemin);
// The same in two steps, so that a window reads the files on a worker: the file read (no
// base touched; `avancement` is told the share read and may stop the reading), then its
// cards written, on the thread of the base's connection.
struct Lecture {
  QString chemin;
  Resultat r;  // lu, cartes, and the reason when the file cannot be read or holds no card
  QList<LectureVCard::Carte> cartes;
  bool interrompue = false;  // stopped by `avancement`: nothing to write
};
Lecture Lire(const QString &chemin, const std::function<bool(int pourcent)> &avancement = {});
Resultat Ecrire(const Lecture &lecture);

// Shows company `numSoc` on the company screen when that screen is shown and the main window
// is not minimised (nothing for 0).
void MontrerSociete(qint64 numSoc);

// The files chosen in the open-file dialog (the company import assistant, the system menu),
// one after the other: the files that failed named in one `message`, then the company of the
// last card created or known shown (MontrerSociete) and the company list reloaded. Returns the
// counts as the user reads them: "N carte(s) de visite intégrée(s), M déjà connue(s)". Without
// the right to create contacts (right 0) nothing is written: the refusal text is told through
// `message` and returned.
QString ImporterFichiers(const QStringList &chemins, const Systeme::Annonce &message);
// The sentences the counts are followed by, in the list import's words, for the cards whose
// address was not taken (Resultat's lists); "" when none.
QString PhrasesAdresses(const Resultat &r);
// The same on files already read.
QString ImporterLectures(const QList<Lecture> &lectures, const Systeme::Annonce &message);
// Reads `chemins` on a worker (an address book of thousands of cards or a photo of megabytes
// does not hold the window's thread), then hands what was read to `suite` on the thread of
// `contexte`, never once `contexte` is gone.
void LireEnFond(const QStringList &chemins, QObject *contexte,
                std::function<void(const QList<Lecture> &lectures)> suite);

// Fonctionnel.ImporterVCard: Importer, then the company of the last card on the company
// screen when that screen is shown and the main window is not minimised. True when the file
// is missing (nothing to do) or was imported without failure; false (with a log line) when
// it cannot be read, holds no card, or a card failed.
bool ImporterVCard(const QString &chemin);
// The same with the file read on a worker: `fin` is told the answer on the thread of
// `contexte` once the cards are written (never once `contexte` is gone).
void ImporterVCardEnFond(const QString &chemin, QObject *contexte,
                         std::function<void(bool ok)> fin);

}  // namespace ImportVCard
