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

// The cascade, run by the magnifier, Enter and a chosen suggestion. The screen hands what
// each stage does; the cascade keeps the stage reached for the last text.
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
  };
  explicit Cascade(Etapes e) : m_e(std::move(e)) {}

  // One click on the magnifier with `texte`.
  void Lancer(const QString &texte);
  int etape() const { return m_etape; }
  const QString &derniereRecherche() const { return m_derniere; }
  void reinitialiser() {
    m_etape = 0;
    m_derniere.clear();
  }

 private:
  Etapes m_e;
  int m_etape = 0;  // 0 nothing shown, 1 names shown, 2 job titles shown
  QString m_derniere;
};

}  // namespace RechercheCV
