#pragma once
// The quick search of the candidate list, apart from any widget: the term suggestions made
// while typing (a fixed vocabulary of words met in CVs, shipped as share/lists/termes.txt),
// the refine pane's hints, the text a chosen suggestion gives, and the cascade that searches
// one text among names, then job titles, then the full text of the CVs.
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

// What a quick search shows: the names, the job titles or the full text of the CVs.
enum class Etape { Noms = 1, Fonctions = 2, Texte = 3 };

// The cascade, run by the magnifier, Enter and a chosen suggestion. The screen hands what
// each stage does; the cascade keeps the stage reached for the last text, so that the next
// search of the same text goes on to the next stage.
class Cascade {
 public:
  struct Etapes {
    std::function<void()> noms;       // refine by name (writes the filter, rebuilds)
    std::function<void()> fonctions;  // refine by job title
    // Search criteria handed to the CV search window for the next stage or for the page
    // clicks: the name, the job title, then the full text (which rebuilds).
    std::function<void(const QString &)> critereNom;
    std::function<void(const QString &)> critereFonction;
    std::function<void(const QString &)> texteIntegral;
    // The tree after a stage: empty, and whether it found candidates.
    std::function<bool()> arbreVide;
    std::function<bool()> trouve;
    std::function<void()> texteVide;  // "Veuillez saisir un terme à rechercher"
    std::function<void(const QString &, const QString &)> trace;
    // A stage shown, with the text searched: the screen says so.
    std::function<void(Etape montree, const QString &texte)> annoncer;
  };
  explicit Cascade(Etapes e) : m_e(std::move(e)) {}

  // One click on the magnifier with `texte`.
  void Lancer(const QString &texte);
  int etape() const { return m_etape; }
  const QString &derniereRecherche() const { return m_derniere; }
  // The stage the next search of `texte` shows, as far as this search tells: the names for
  // another text; after the names the job titles, after the job titles the CV texts (each
  // when the stage before finds none, the next one in the same search); after the CV texts,
  // the first stage whose candidates that search met, the CV texts again when none.
  Etape suivante(const QString &texte) const;
  void reinitialiser() {
    m_etape = 0;
    m_derniere.clear();
  }

 private:
  Etapes m_e;
  int m_etape = 0;  // 0 nothing shown (or the full text), 1 names shown, 2 job titles shown
  QString m_derniere;
  Etape m_apresTexte = Etape::Noms;  // the first stage after the full text was shown
};

// The caption under the search box once a stage is shown: the text searched, the candidates
// found and where, then, when the next Enter on the same text searches elsewhere, what it
// searches, as a link ("#suivante") that does the same. The count is the list's counter ("N
// CV", "> N CV", "N CV env."); an estimate the candidates listed reach is their number. The
// text is escaped for the rich-text label.
QString Legende(Etape montree, Etape suivante, const QString &texte, const QString &compteur,
                qint64 listes);

}  // namespace RechercheCV
