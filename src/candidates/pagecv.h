#pragma once
// The CV page of the candidate card, without the card: the sections of the stored CV
// text, the full-text and diploma fallbacks, the photo, the box of the candidate's links to
// offers, the CV text (or the chosen display template merged for the candidate) and the
// right-click hook, written as a UTF-8 page file of the private temporary folder.
#include <QString>
#include <QStringList>
#include <functional>

namespace PageCV {

// What the page is built from (the card's fields).
struct Entree {
  QString contenuCV, nom, prenom, fonction;
  QString num, numSoc, numContact;
  QString libDiplome;    // caption of the first diploma label
  QString sourceModele;  // chosen display template, empty for the CV's own content
  QString motsEnGras, couleurRecherche;
  QString competencesFiltre;  // the CV search window's keywords (highlighted while it shows)
  QString affectations;       // numbers of the candidates linked to offers, each between blanks
  bool alertes = true;        // "Afficher les alertes d'affectation" ticked
  QString chemin;             // base folder (attachments under PJ)
};

struct Page {
  QString html;          // the page text, before the accented letters are written as entities
  QStringList sections;  // the stored text split on "|", indexes 0 to 13 at least
  QString libDiplome;    // the diploma caption, filled from the education section when empty
  QString photo;         // the photo shown, empty for none
  bool cadreAffectations = false;
};

// The stored CV text split on "|", with thirteen empty sections added.
QStringList Sections(const QString &contenuCV);
// The first photo of the candidate's folders, empty when none.
QString FichierPhoto(const QString &chemin, const QString &numSoc, const QString &numContact);
// The box of the candidate's links to offers (not 'Pressentis'), newest first, one line per
// run of one company; empty when there is none. Values are HTML-escaped.
QString CadreAffectations(qint64 numCV);
// Whether the box is asked for: ticked, and the candidate among the linked ones (or the list
// too long to tell).
bool CadreVoulu(const Entree &e);

// Merges a display template for the candidate (numSoc, numContact, numCV).
using Fusionneur =
    std::function<QString(const QString &modele, qint32 numSoc, qint32 numContact, qint32 numCV)>;
// Builds the page.
Page Construire(const Entree &e, const Fusionneur &fusion);

// The card's page file "Orvelle.html" in the private temporary folder.
QString FichierPage();
enum class Ecriture { Ecrite, Verrouillee, Impossible };
// Replaces the page file with `html`, UTF-8 with its declaration: Verrouillee when the old
// file cannot be removed, Impossible when the new one cannot be written.
Ecriture Ecrire(const QString &chemin, const QString &html);

}  // namespace PageCV
