#pragma once
// The identity block of a CV: names, address, phones, e-mail, family status, birth and
// the date of the CV, read from the plain text of the document; and the small word and
// line tests the reader is built on.
#include <QString>
#include <QStringList>
#include <functional>

namespace ModTamsrow {

constexpr qsizetype kLongueurMaxIdentite = 200000;

// The 18 fields of an identity record, in the order of the joined text.
struct IdentiteCV {
  QString Nom, Prenom, Adresse1, Adresse2, CP, Ville, Pays, Nationalite, Telephone, Mobile, Email,
      Titre, Sexe, Situation, NbEnfants, DateNaissance, LieuNaissance, DateModification;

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
// The first step of every text: compatibility characters made plain ("ﬁ" is "fi", a
// full-width "＠" an at sign), blanks of every kind made blanks, zero-width and other
// invisible characters left out, a soft hyphen at a line's end joining the word again. One
// pass; UTF-8 read as Windows-1252 ("Ã©") is left for DecoderTexte.
QString TexteUniforme(const QString &texte);
// Values that a narrow column cut across lines made whole again: a word cut after its
// hyphen ("Boulogne-" / "Billancourt", "FAURE-" / "DELAGE"), an e-mail address cut around
// its at sign or a dot. Lines of columns side by side are left alone. Linear.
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
// The candidate's own address among those of a text: an address whose domain is an
// organisation the text names (its words glued, or a web site it gives) or that a "pro"
// label announces is an employer's, passed over while another is left.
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
// Restores the accents that plain-text CVs lose on a few first names (Chloe, Joel, Lea,
// Theo...). A name already right as written (Geoffrey, Georges, Michael) is left alone.
QString ReparerAccentsPrenom(const QString &prenom);
}  // namespace Identite

}  // namespace ModTamsrow
