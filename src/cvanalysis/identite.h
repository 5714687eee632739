#pragma once
// The identity block of a CV: names, address, phones, e-mail, family status, birth and
// the date of the CV, read from the plain text of the document; and the small word and
// line tests the reader is built on.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ModTamsrow {

constexpr qsizetype kLongueurMaxIdentite = 200000;

// The 18 fields of an identity record, in the order of the joined text.
struct IdentiteCV {
  QString Nom, Prenom, Adresse1, Adresse2, CP, Ville, Pays, Nationalite, Telephone, Mobile, Email,
      Titre, Sexe, Situation, NbEnfants, DateNaissance, LieuNaissance, DateModification;
  // A birth date the CV writes that the calendar does not have ("31/2/1990"): no value of
  // DateNaissance, kept apart for the import to say it was refused. Not one of the 18 fields.
  QString NaissanceEcartee;

  // The fields joined by "|". A "|" inside a field becomes a blank, so the text always
  // splits into exactly 18 fields.
  QString enTexte() const;
  static IdentiteCV depuisTexte(const QString &texte);
  QStringList champs() const;
};

// Reads the identity of a CV text. Never fails: at worst the names are "???".
// Lets pending window events run during its passes over the lines and the words.
// Only the first kLongueurMaxIdentite characters are read (far more than any CV holds; a
// longer text is cut with a line in the error log), in a time linear in their number.
QString AnalyserIdentiteCV(const QString &texte);
IdentiteCV AnalyserIdentite(const QString &texte);

// The import window binds the getter of its file-name box (name or path of the CV being
// imported); it is read only while that window is shown, as a hint for the name.
void DefinirSourceNomFichierImport(std::function<QString()> source);

// --- word and line tests of the identity reader ----------------------------------------
// Can the word be a first name or a surname?
bool EstMotNom(const QString &mot);
// "DE", "LE" or "EL" in any case.
bool EstArticle(const QString &mot);
// A street word (rue, avenue, bd...).
bool EstMotVoie(const QString &mot);
// The line, cleaned, when it reads as a street address; "" otherwise.
QString ExtraireLigneAdresse(const QString &ligne);
// The line, starting with its postcode, when it reads as a postcode and a town; "".
QString ExtraireCPVille(const QString &ligne);
// The telephone number of a line (at most 20 characters), or "": a national number in the
// country of the CV's own `pays` and `cp` (ModTelephone::PaysDeLigne, France by default).
QString ExtraireTelephone(const QString &ligne, const QString &pays = QString(),
                          const QString &cp = QString());
// Only digits and "+", not empty.
bool EstNumeroTel(const QString &texte);

namespace Identite {
// Postcode and town from an answer of ExtraireCPVille: a four-digit code keeps its four
// digits and the whole town; any other code is the first six characters.
void DecouperCPVille(const QString &reponse, QString &cp, QString &ville);
// E-mail addresses written to escape robots made whole again: "paul.girard [at] exemple.fr",
// "claire(at)example(dot)org", "lucas.moreau at exemple dot fr" give the addresses. Only an
// "at" or "dot" between the pieces of an address is read so; one pass over the text.
QString RetablirEmails(const QString &texte);
// Columns side by side made columns again where a document's reader squeezed them: gaps of
// two blanks inside the lines (the readers halve runs of blanks) become column gaps when at
// least three lines show one, and a line that a wide gap had cut in two (its rest on the next
// line, that line opening with a blank) is joined again with a column gap, when at least two
// lines were so cut. Texts without either shape come back as they are.
QString RetablirColonnes(const QString &texte);
// The first step of every text: accents written as combining marks joined to their letters
// (TraitementChaines::TexteCompose), compatibility characters made plain ("ﬁ" is "fi", a
// full-width "＠" an at sign), blanks of every kind made blanks, zero-width and other
// invisible characters left out, a soft hyphen at a line's end joining the word again. One
// pass; UTF-8 read as Windows-1252 ("Ã©") is left for DecoderTexte.
QString TexteUniforme(const QString &texte);
// The text of a vCard inside a CV text ("BEGIN:VCARD" ... "END:VCARD") written back as the
// labelled lines of a CV head: "Nom :", "Prénom :", the title, "Adresse :" with its code and
// town and country, "Mobile :", "Téléphone :", "E-mail :", "Date de naissance :"; folded
// lines joined, escapes and quoted-printable undone; the work address and phone (the
// employer's) left out, a work e-mail labelled so. The rest of the text as it was. Linear.
QString CartesEnLignes(const QString &texte);
// Values that a narrow column cut across lines made whole again: a word cut after its
// hyphen ("Boulogne-" / "Billancourt", "FAURE-" / "DELAGE"), an e-mail address cut around
// its at sign or a dot, a phone number cut after some of its groups ("06 39 98" / "47 85").
// Lines of columns side by side are left alone. Linear.
QString RejoindreCoupures(const QString &texte);
// A nickname in quotes between a first name and a surname ("Jean-Baptiste « JB » LEMOINE",
// "Alexandre "Alex" COSTA") left out, on the head's lines.
QString OterSurnoms(const QString &texte);
// A birth name beside the name in use on a name line ("Isabelle MARCHAND épouse LECLERC",
// "Nathalie BERGER née COLIN"): the name in use alone is left, or the birth name when the
// e-mail address holds it and not the other.
QString NomDUsage(const QString &texte);
// Labels and values that a table parts, as the document readers give them, written back
// as "label : value" lines: a row of labels and the row of their values parted by tabs,
// labels alone on their lines followed by as many values, a label and its value on the next
// line. Only the head's lines are looked at.
QString RapprocherCellules(const QString &texte);
// Every e-mail address of a text, in order: a local part of the characters an address
// allows ("+", "=", "_", "'", dots, figures...), an at sign, a domain of at least two labels
// whose last is letters. Linear.
QStringList AdressesEmail(const QString &texte);
// The candidate's own address among those of a text: the one the candidate asks to be
// written to ("à privilégier", "de préférence", on its line, before or after it), then one
// labelled personal; an address whose domain is an organisation the text names (its words
// glued, or a web site it gives) or that a "pro" or "institutionnel" label announces is an
// employer's, passed over while another is left.
QString ChoisirEmail(const QStringList &adresses, const QString &texte);
// HTML entities (&eacute; &#233; &#xE9;) and UTF-8 read as Windows-1252 ("Ã©") decoded.
QString DecoderTexte(const QString &texte);
// The text with the lines that tell of someone else than the candidate made blank (each
// keeps its place): the head of a forwarded mail and the note of whoever sent it on (the
// sender's address is kept when the CV below bears the sender's name), the addressee of a
// cover letter, an agency's or a job board's letterhead and footer ("publié par", "déposé
// sur"...), an employer's address block (postcode and landline or organisation's name, no
// mobile nor personal address) above the candidate's name, the referees; the
// figures of an employer's number on a career line are made blanks too. `debutCV`, when
// given, receives the index of the first line of the CV after a covering letter or mail (0
// when there is none). Linear in the text's length.
QString SansBlocsEtrangers(const QString &texte, qsizetype *debutCV = nullptr);
// The fields whose values have a form of their own.
enum class Champ { Nom, Prenom, Telephone, Mobile, CodePostal, Naissance, Email };
// Whether a value read for a field has the field's form: a name is words of letters (hyphens
// and apostrophes inside, particles; initials in a first name) and no job, heading or label
// word ("*" and "Technicienne qualité" are none); a phone is a dialable number (eight to
// fifteen figures and the signs written between them, " / " is none); a postcode has the shape
// of its country's codes (`pays`, a two-letter code; any known shape when it is empty); a
// birth date (day/month/year) is a day of the calendar in a birth's years; an e-mail is one
// well-formed address. The reader passes over a value that fails its form and tries the
// field's next one.
bool EnForme(Champ champ, const QString &valeur, const QString &pays = QString());
// The first of the candidates, in their order, that has its field's form; "" when none has.
QString PremierEnForme(Champ champ, const QStringList &candidats, const QString &pays = QString());
// Postcodes written with letters or a dash that a text holds: Dutch ("3015 LC"), Portuguese
// ("4000-447"), Polish ("00-514"), Brazilian ("01310-100"); where each stands, the code as
// written and its country.
struct CodeEcrit {
  qsizetype debut = 0, fin = 0;
  QString code, pays;
};
QList<CodeEcrit> CodesAvecLettresOuTiret(const QString &texte);
// Restores the accents that plain-text CVs lose on a few first names (Chloe, Joel, Lea,
// Theo...). A name already right as written (Geoffrey, Georges, Michael) is left alone.
QString ReparerAccentsPrenom(const QString &prenom);
}  // namespace Identite

}  // namespace ModTamsrow
