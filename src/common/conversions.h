#pragma once
// Text conversions: repair of text that arrives encoded or mis-encoded (HTML references,
// quoted-printable, UTF-8 or DOS letters read as Windows-1252), HTML to plain lines and
// back, amounts typed with a comma, today's date, character counts.
#include <QString>

namespace Systeme {

// Runs the fixed list of repairs, in order, mostly towards the letters of French text.
QString DecoderTexte(const QString &texte);
// Plain lines (CRLF between them) from an HTML page or OpenDocument XML: the runs of text
// between tags that look like prose, lines ending with a linking word joined to the next.
QString HtmlVersTexte(const QString &texte);
// Accented letters and a few symbols written as HTML named references. "<", ">", "&" and
// quotes are not escaped.
QString TexteVersHtml(const QString &texte);
// An amount or a rate as typed, read by the one reader of typed numbers
// (common/lecturenombres.h: "1 234,56", "1.234,56", "1 200,50 €", "19,6 %"), to the nearest
// hundredth (halves to the even hundredth); the number a text begins with when it goes on with
// words ("450 € HT"); 0 when it begins with no number.
double ValeurMontant(const QString &texte);
// An amount as every screen, print, merge code and export writes it: two decimals (the
// nearest hundredth), a decimal comma and a blank between each group of three integer
// digits ("4 500,00", "1 234 567,89", "-12,50", "0,00", never "-0,00"). Every amount reading
// of the program skips the blanks, so the text reads back whole.
QString TexteMontant(double valeur);
// Today as "dd/MM/yyyy".
QString DateDuJour();
// How many times the one character `caractere` occurs in `texte` (0 when `caractere` is
// not one character).
int CompterCaractere(const QString &texte, const QString &caractere);

}  // namespace Systeme
