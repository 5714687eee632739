#pragma once
// The editing commands of the HTML editors (template editor, letter window) that work on the
// HTML text read back from the editing surface, apart from any window: the table maker's text,
// the row and grid commands, the page background, colours and font sizes.
//
// The surface returns HTML as the web engine writes it: lower-case tags, quoted attribute
// values; the rules read tags and attributes in any case, quoted or not.
#include <QColor>
#include <QString>

namespace CommandesEditeur {

// The placeholder typed at the caret before a command that rewrites the text around it.
extern const QString kMarque;  // "barreh"

// The table maker's boxes (texts as typed).
struct Tableau {
  QString colonnes = QStringLiteral("2"), lignes = QStringLiteral("2"),
          epaisseur = QStringLiteral("1"), largeur = QStringLiteral("100"),
          bordure = QStringLiteral("C0C0C0"), fond = QStringLiteral("FFFFFF"),
          police = QStringLiteral("606060");
};
// The numeric value of a box: its leading number, 0 when it starts with none.
int ValeurNumerique(const QString &texte);
// A cell of the table maker: "<td color=P bgcolor=F>&nbsp;</td>".
QString TexteCellule(const Tableau &t);
// The whole table, each piece followed by CR LF.
QString TexteTableau(const Tableau &t);
// A swatch's colour as the table maker writes it (hexadecimal of the colour number, blue the
// highest byte; black gives "0").
QString TexteNuancier(const QColor &couleur);

// A chosen colour as six hexadecimal digits, red first ("FF0000"); empty for black or an
// invalid colour (nothing applied).
QString TexteCouleur(const QColor &couleur);

// The toolbar commands both editing windows share that are one editing command of the page:
// bold, italic, underline, alignments, indents and the numbered list by their picture
// index; "" for any other index.
QString CommandeSimple(int index);
// The script that asks for an address and makes the selection a link to it.
QString ScriptLien();
// The font size of a point size: round(points) / 4, within 1 to 7.
int TaillePolice(double points);

// Inserts a row (the table maker's cells) before the first "<tr>" after the placeholder, then
// removes the placeholder. Without a following row only the placeholder goes.
QString InsererLigne(const QString &html, const Tableau &t);
// Removes the row holding the placeholder (from its "<tr" up to the next row of the table, or
// the end of the row for the last one), then the placeholder.
QString SupprimerLigne(const QString &html);
// Grid on: cellspacing 0 -> 1 and border 0 -> 1 in every table tag; off: the reverse.
QString Quadrillage(const QString &html, bool actif);
// Page colour: a bgcolor attribute put first on the body tag (a second use puts another first).
QString CouleurPage(const QString &html, const QString &couleur);
// The body's background address ("" when none).
QString ImageDeFond(const QString &html);
// The body's background set to `adresse` (an existing one replaced, else added).
QString DefinirImageDeFond(const QString &html, const QString &adresse);
// The print preview's page: every "#-SautDePage-#" a page break.
QString PagePrevisualisation(const QString &html);
// The letter kept in a UTF-8 file: an "=unicode" or "=windows-1252" character-set declaration
// says UTF-8.
QString DeclarationUtf8(const QString &html);

}  // namespace CommandesEditeur
