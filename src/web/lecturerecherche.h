#pragma once
// A page found by the web searches, read: a CV or profile shown on the candidate card, the
// web CV shown imported as a candidate, a job offer opened in a fresh offer card.
#include <QString>

namespace ModCVWeb {

// What the last web CV shown left for its import.
struct EtatCVWeb {
  QString AdresseCVWeb;  // address fetched (without "cv/contact/")
  QString AdressePhoto;
  QString TexteCVWeb;
};
EtatCVWeb &etatCVWeb();

// The caller's part of a click on a result: the entry's text "Prénom Nom - Titre" gives the
// card's first name, surname and headline (nothing when it holds fewer than two words).
struct NomTitre {
  bool ok = false;
  QString prenom, nom, titre;
  bool avecTitre = false;
};
NomTitre NomDepuisTitre(const QString &texte);

// ModCVWeb.AfficherCVWeb: reads the page and shows it as a CV on the card (the reading runs
// without holding the window; a new display replaces one still loading).
void AfficherCVWeb(const QString &adresse);
bool AffichageCVEnCours();
// The first candidate of the base with that name (and postal code, or none), 0 when none.
qint64 CandidatSimilaire(const QString &nom, const QString &prenom, const QString &cp);
// The page file of the card (Orvelle.html of the temporary folder).
QString FichierPageCV();

// ModCVWeb.ImporterCVWeb: the web CV shown as a new candidate; his number, 0 when the
// integration created none. The photo is fetched afterwards.
qint64 ImporterCVWeb();
bool PhotoEnCours();
// The shortcut file written for a card's names ("Prénom-Nom.url", cleaned).
QString NomRaccourci(const QString &prenom, const QString &nom);
// CV.OrigineCV of an address: its second piece between dots ("" when it holds no dot).
QString OrigineDepuisAdresse(const QString &adresse);
// Whether fetched bytes make a photo worth keeping.
bool PhotoValable(const QByteArray &octets);

// ModCVWeb.AfficherOffreWeb: the offer page read into a fresh offer card; a reading still
// running is cancelled first.
void AfficherOffreWeb(const QString &adresse);
bool LectureOffreEnCours();

}  // namespace ModCVWeb
