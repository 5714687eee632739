#pragma once
// The quick search of the candidate list, apart from any widget: the term suggestions made
// while typing (a fixed vocabulary of words met in CVs, shipped as share/lists/termes.txt),
// the refine pane's hints, the text a chosen suggestion gives, and the quick search that looks
// for one text among names, then job titles, then the full text of the CVs, and says so.
#include <QString>
#include <QStringList>
#include <functional>

namespace RechercheCV {

// The vocabulary: upper case, sorted by character code, without repetition.
const QStringList &Termes();
// The last word of the text (the whole text without a blank; empty after a final blank).
QString MotCourant(const QString &texte);
// The index of the first term that does not sort before the word's upper-case form without
// accents (found by dichotomy); -1 when that term does not begin with it.
int Suggestion(const QString &texte);
int Suggestion(const QStringList &termes, const QString &texte);
// The text a chosen term gives: the words before the last one, then the term, in lower case
// when those words are.
QString TexteChoisi(const QString &texte, const QString &terme);

// The refine pane: shown from two characters on; "Fonction" bold when the text reads as a
// job title, "Nom ou début de nom" bold otherwise unless it holds a digit 0 to 2 or a blank.
struct Affinage {
  bool visible = false;
  bool fonctionGras = false;
  bool nomGras = false;
};
Affinage AffinageDe(const QString &texte);

// The stages of the quick search, from the narrowest to the widest.
enum class Etape { Aucune = 0, Noms = 1, Fonctions = 2, Texte = 3 };

// The quick search, run by the magnifier, Enter and a chosen suggestion: the same text always
// gives the same search. It looks at the names, then, when no name matches, at the job
// titles, then, when no title matches either, at the full text of the CVs, and shows the
// first stage that finds candidates. A wider stage is the user's explicit choice (the links of
// the caption Legende writes), never a second press of the same key. The screen hands what
// each stage does.
class Cascade {
 public:
  struct Etapes {
    std::function<void()> noms;       // refine by name (writes the filter, rebuilds)
    std::function<void()> fonctions;  // refine by job title
    // Search criteria handed to the CV search window for the page clicks: the name, the job
    // title, then the full text (which rebuilds).
    std::function<void(const QString &)> critereNom;
    std::function<void(const QString &)> critereFonction;
    std::function<void(const QString &)> texteIntegral;
    // The tree after a stage: empty, and whether it found candidates.
    std::function<bool()> arbreVide;
    std::function<bool()> trouve;
    std::function<void()> texteVide;  // "Veuillez saisir un terme à rechercher"
    std::function<void(const QString &, const QString &)> trace;
    // What was searched: the stage shown, the first stage looked at, the text.
    std::function<void(Etape montree, Etape depuis, const QString &texte)> annoncer;
  };
  explicit Cascade(Etapes e) : m_e(std::move(e)) {}

  // One search of `texte`, from the stage `depuis` on (the names for a key or the magnifier).
  void Lancer(const QString &texte, Etape depuis = Etape::Noms);
  // The stage shown by the last search (Aucune before any, after an empty text, or when a
  // stage left the tree empty).
  Etape etape() const { return m_etape; }
  void reinitialiser() { m_etape = Etape::Aucune; }

 private:
  Etapes m_e;
  Etape m_etape = Etape::Aucune;
};

// The caption under the search box after a search: what was searched, in French, with the
// links to the wider stages ("#fonctions", "#texte"); the text is escaped for the label.
QString Legende(Etape montree, Etape depuis, const QString &texte);

}  // namespace RechercheCV
