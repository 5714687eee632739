#pragma once
// Reading of the pages a web search found, as plain text work: one value or the photo
// address pulled out of a profile page, the profile part of a network's page, the tidying of
// a web CV text (the phrases of share/TermesWeb.txt removed, a first line and the CV's
// sections), the CV page and banner shown on the candidate card, the card's indicators, and
// the cleaning of a job offer's text.
#include <QDate>
#include <QString>

namespace ModCVWeb {

// --- profile pages ------------------------------------------------------------------------
// The value after marker `repere` (search-key form), or with "photo" the photo's address;
// "" when the page holds none.
QString ExtraireValeurPage(const QString &texte, const QString &repere);
// The part of a profile network's page that describes the person.
QString EpurerProfil(const QString &texte);

// --- web CV text ----------------------------------------------------------------------------
// The phrases removed from web CV texts, read once from TermesWeb.txt (looked for again
// while empty). DefinirFichierTermes points at another file (tests; "" the shipped one) and
// forgets the list read.
QString TermesWeb();
void DefinirFichierTermes(const QString &chemin);
// The phrases of `termes` (one a line) removed from `texte`: a line over 15 characters
// anywhere, one of 6 to 15 only before a line break, a shorter one never.
QString RetirerTermesWeb(const QString &texte, const QString &termes);
// A web CV text tidied: phrases removed, a first line, then each section over 15 characters.
QString EpurerCVWeb(const QString &texte);
// The page address with every "cv/contact/" removed.
QString AdresseSansContact(const QString &adresse);
// The first line of a profile text as a name: "M " dropped, the first word capitalised and
// the rest in capitals when the first blank comes after the second character.
QString LigneNom(const QString &texte);
// The CV text of a fetched profile page (profile cut, plain lines, name line, tidied).
QString TexteCVDePage(const QString &page);

// --- the card's page ------------------------------------------------------------------------
// The candidate page of a web CV: the banner (import link, page link, photo) over the CV
// rendered as HTML. `numSimilaire` > 0 gives the green banner that links to that candidate.
// The addresses are HTML-escaped; `cvHtml` is the renderer's markup.
QString PageCVWeb(const QString &adresse, const QString &photo, const QString &cvHtml,
                  qint64 numSimilaire);

// The indicators of the card (widths and tops in twips) from a CV text.
struct IndicateursCV {
  QString diplome;
  int niveau = 0;
  QString secteur1, secteur2, pourcent1, pourcent2;
  int largeurSecteur1 = 0, largeurSecteur2 = 0;
  int hautNiveau = 0, largeurEtude = 0, largeurExperience = 0;
  QString disponibilite;  // "Immédiate" for a candidate "en recherche active"
};
IndicateursCV CalculerIndicateurs(const QString &texte, const QString &dateNaissance,
                                  const QDate &aujourdhui);

// --- job offers -----------------------------------------------------------------------------
// The lines of a job offer's text that describe it; "" and `expiree` true when the page says
// the offer is gone.
QString EpurerOffre(const QString &texte, bool *expiree = nullptr);

}  // namespace ModCVWeb
