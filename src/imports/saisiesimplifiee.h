#pragma once
// The simplified entry of one company and one of its contacts: the analysis of a pasted
// identity text into the boxes, and the save, which creates the company with its contact
// and event, or completes a company of that name that exists already.
#include <QString>

namespace SaisieSimplifiee {

// The boxes of the entry page, by their names on the page.
struct Saisie {
  QString RaisonSociale, Adresse1, Adresse2, CP, Ville, Pays, Telephone, Fax, Email, SiteWeb, Naf,
      Siret, CA, Effectif, Text2, Nom, Prenom, Fonction, TexteAction;
  QString Categorie;  // the assistant's category box (outside the page)
};

// The analysis of a pasted text: with 7 characters or more, the first identity the text
// holds fills eleven boxes (company, names, job title, street, postal code, town, phone,
// fax, e-mail, web site); the other boxes keep their text. False, with `s` unchanged, when
// the text is too short, holds no identity, or the analysis fails.
bool AnalyserTexte(const QString &texte, Saisie *s);

// The country rule on a new company's postal code and town. A country typed in the box wins:
// a code of another country than France takes that country's two-letter prefix when it has
// none ("80331" in ALLEMAGNE gives "DE80331"), so that no code of another country is read as
// French. Without a country (or with France typed), the country the code shows
// (ModTelephone::PaysDuCodePostal): five digits France, "CH1204" Switzerland, a 4-digit code with
// a Swiss, Luxembourg or Belgian town the country's prefix; a code that shows none leaves an
// empty country empty.
void PaysDepuisCP(QString *cp, const QString &ville, QString *pays);

struct Resultat {
  bool ok = false;        // the save ran (false: `message` says why, nothing was written)
  bool creation = false;  // a company was created (else an existing one was completed)
  qint64 numSoc = 0;      // NumSocSaisie
  qint64 numContact = 0;  // the contact created, 0 when none (NumContactProcessus)
  QString texte;          // "Création effectuée" / "Mise à jour effectuée."
  QString message;
  // The question about an address another contact holds was closed without an answer: nothing
  // was written and there is nothing more to say.
  bool abandon = false;
};

// EnregistrerSaisie: the names are re-cased first as every card does it (CasseNom, CassePrenom,
// CasseLibelle of common/chaines.h; the boxes show them so), the company name folded as every
// path stores it (NormaliserNom). `s.RaisonSociale` must not be empty (the caller checks).
// Without the right to create and update companies and contacts (right 0) nothing is written:
// `message` is the refusal text; nor when the company of that name is one the user may not
// see: `message` is then the refusal its card gives (Visibilite::TexteSocieteCachee). An
// address typed that another contact holds (of another company, or another person of the same
// one) is asked about before anything is written ("Cette adresse e-mail est celle de <Nom
// Prénom> (<société>). L'enregistrer aussi pour ce contact ?" Oui / Non): Oui writes it as
// typed, Non writes the contact (and a company made with him) without it; for a company found,
// the typed person who holds it (there, or in another company where he stays) is the contact
// already there, nothing is asked nor written for him. An address held by a contact of a
// company the user may not see names no one: nothing is asked, a box says "Cette adresse
// e-mail est celle d'un contact que vous ne pouvez pas modifier : elle n'est pas enregistrée
// pour ce contact." and the contact (and a company made with him) is written without it.
Resultat Enregistrer(Saisie &s);

}  // namespace SaisieSimplifiee
