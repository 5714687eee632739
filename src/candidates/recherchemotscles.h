#pragma once
// The candidate search engine behind the search window: from the criteria record it builds
// the condition, finds the keywords through the word index (on both engines; a LIKE search on
// a server base whose index is not built yet), scans the candidates page by page for what SQL can't
// test (OU expressions, availability, exact phrase, excluded words), counts, and gives the
// candidate screen the condition, the words to highlight and the counters. The paging state (resume
// point, last indexed keywords, the keyword condition) is kept between calls: the screen's paging
// labels call it again for the next page.
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "candidates/criterescv.h"
#include "common/filtre.h"

class FormCV;

// What a search hands to the candidate screen.
struct RemiseRecherche {
  Filtre filtre;                  // FormCV.Filtre
  bool motsEnGrasEcrits = false;  // MotsEnGras written (keyword searches only)
  QString motsEnGras;
  QString nbContacts;         // count caption ("412 CV env."); empty: unchanged
  QString nbContactsFiltre;   // "n pages" or "Pages"; empty: unchanged
  bool pagePremiere = false;  // the page label back to "Page 1" (a new index search)
  QString nomEcrit;           // the name as written back (name search)
  QString secteur, statut;    // the gathered sectors and statuses (written back)
  QStringList messages;       // French messages to show (criteria left out)
  bool echec = false;         // a query failed: the criteria alone were handed over
};

class MoteurRechercheCV {
 public:
  // Window state kept between calls.
  qint64 ValDepart = -1;  // the CV number after which the scan resumes; -1 a new search
  QString PrecTexte;      // keywords of the last index search
  Filtre FiltreMotsCles;  // keyword condition, reused by the next pages of an index search
  QString MotsExclus, PhraseExacte, ExpressionMotsCles;
  qint64 NbResultats = 0;
  // Read from the screen: the number of candidates its last build counted (progress).
  qint64 NbTotalCV = 0;
  // Receives "Rech. n%" while a scan runs (every 100 rows).
  std::function<void(const QString &)> progression;

  // The search of the window (first builder).
  RemiseRecherche Soumettre(const CriteresCV &criteres);
  // The second builder: tokens, ET/OU expressions on the index, phrases searched in the
  // texts, quoted exclusions.
  RemiseRecherche Soumettrenew(const CriteresCV &criteres);

  // A new search: what the search button and the label "Page 1" do.
  void NouvelleRecherche(bool oublierMotsCles) {
    ValDepart = -1;
    if (oublierMotsCles) PrecTexte.clear();
  }

 private:
  RemiseRecherche balayer(const CriteresCV &c, const Filtre &criteres, RemiseRecherche r);
  // A large index result with nothing else to test: the first page straight from the list.
  RemiseRecherche premierePageIndex(const CriteresCV &c, const QList<qint64> &liste,
                                    RemiseRecherche r);
  bool disponible(const QString &disponibilite, const CriteresCV &c) const;
  // On a server base, the candidates after ValDepart that meet `criteres`, when the server
  // finds them through an index in a bounded number of rows; nullopt otherwise.
  std::optional<QSet<qint64>> criteresParIndex(const Filtre &criteres) const;
  // The keyword condition of a list of the index ("Num IN (...)"), kept with its numbers
  // (ascending, each once) so that the scan can ask for it in parts.
  Filtre listeMotsCles(const QList<qint64> &liste);
  QList<qint64> m_liste;
  QString m_sqlListe;
};

namespace RechercheMotsCles {

// The keyword condition of a server base whose word index is not built yet (a base of an
// older version, until its one-time build): one LIKE on ContenuCV per part, parts joined as
// typed by "et" and "ou", "de" and "d" kept inside a phrase.
Filtre ConditionMySQL(const QString &k, const QString &phraseExacte);

// Before a search: the screen's candidate count for the progress, and the progress shown
// in its count label, repainted at once.
void PreparerEcran(MoteurRechercheCV &moteur, FormCV &ecran);
// Hands a search to the candidate screen: condition, list rebuilt, counters, page count
// flashed and "Page suivante" set, messages shown.
void Remettre(FormCV &ecran, const RemiseRecherche &r);

}  // namespace RechercheMotsCles
