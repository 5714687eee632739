#pragma once
// The synchronisation pass: adds to one base the companies that another base of the program
// holds and the first lacks, with their contacts, events, finance lines, candidates, offers
// and attachment files, then the links of candidates to offers. It only adds: a record the
// destination holds already is never changed, and nothing is deleted.
//
// Records are recognised between the bases by visible values (a company by its name and
// postcode, a contact by name and e-mail under its company, an event by its date and the
// start of its text...), never by their numbers. Rows are copied column by column by name, so
// two bases whose tables list their columns in another order still copy right. Each company
// with what hangs from it is written in one transaction on the destination.
//
// The other base is a local base file opened on a connection of its own (read-only when it is
// the source). The base in use is the shared handle (a local file or a MySQL base).
#include <QString>
#include <functional>

#include "common/avis.h"

namespace Synchronisation {

enum class Sens {
  MettreAJourActuelle,  // the other base is the source, the base in use the destination
  MettreAJourAutre      // the base in use is the source, the other base the destination
};

struct Parametres {
  Sens sens = Sens::MettreAJourActuelle;
  QString autreBase;        // path of the other base file
  QString jours;            // the days field as typed ("5"); its leading number counts
  bool liensSeuls = false;  // the links step alone
};

// What the pass tells and asks of its window. Each may be left empty.
struct Rappels {
  std::function<void(const QString &)> info;  // the progress text
  std::function<void()> evenements;           // lets pending window events run
  std::function<bool()> arret;                // the stop flag
  std::function<void()> devant;               // brings the window to the front
  Systeme::Annonce message;  // an attachment the base refused, told when it happens
};

enum class Fin {
  SansDroit,   // right 11 missing: nothing done
  Refusee,     // the two bases are one file: nothing done
  Normale,     // to the end, links step included
  SansLiens,   // stopped after a contact, candidate or offer, or no source base: no links step
  Interrompue  // stopped between two companies: "Traitement interrompu", nothing reloaded
};

struct Resultat {
  Fin fin = Fin::Normale;
  QString jours;  // the days field as the pass wrote it back
  int societes = 0, contacts = 0, evenements = 0, finances = 0, candidats = 0, offres = 0,
      fichiers = 0, liens = 0;  // rows and files added
  Systeme::Avis avis;           // "Traitement interrompu" for the window to show
};

// The leading number of the days field ("abc" gives 0, "12 j" 12).
int JoursDe(const QString &texte);

// The path of the base in use's file (the base folder's Quelvar.dat).
QString FichierBaseActuelle();
// Whether two paths name one file (both resolved, links and "." included); false when either
// does not exist.
bool MemeFichier(const QString &a, const QString &b);

// Runs one pass. The stop flag is read at the stop points; a stop seen between two companies
// returns "Traitement interrompu" in `avis`, for the window to show when the pass returns.
Resultat SynchroniserBases(const Parametres &p, const Rappels &r = {});

}  // namespace Synchronisation
