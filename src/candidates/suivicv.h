#pragma once
// The candidate's follow-up page and what the card's page links ask for, without the card:
// the page (title, quick-entry form, the events the merge lists, footer), the text a quick
// entry records, the reading of a link's marker, and the screen's small public helpers.
#include <QByteArray>
#include <QString>

#include "ui/pageweb.h"

namespace SuiviCV {

struct EntreePage {
  QString prenom, nom;
  QString evenements;  // the merged "#suividetail#" list (HTML)
  bool anteChrono = false;
  QString cheminInitial;  // program folder (its images/fondsaisie.jpg backs the form)
  QString utilisateur;
  QString date;  // today as the footer shows it
};
// The follow-up page: title, form and events in the user's order, footer.
QString Page(const EntreePage &e);
QString Formulaire(const QString &cheminInitial);

// The text of a quick entry from the submitted form's fields (already decoded): the first
// field's value, "€" written "Eur", then the program's text repairs. Empty when the value is
// shorter than three characters (nothing to record).
QString TexteSaisieRapide(const PageWeb::Champs &champs);

// What a marker of the card's page (the text after "#") asks for.
struct Lien {
  enum class Type { Aucun, PiecesJointes, Candidat, ImporterCV, Offre, Menu, Evenement };
  Type type = Type::Aucun;
  qint64 numero = 0;
};
Lien AnalyserMarqueur(const QString &marqueur);
// The leading decimal number of a text (0 when it begins with none).
qint64 NombreEnTete(const QString &texte);

// The bytes of a form as text, one character per byte (Windows-1252), cut at the first NUL.
QString ByteArrayToString(const QByteArray &octets);
// 32-bit colour from its parts (red in the low byte) and back.
qint32 MyGetColor(int r, int v, int b);
void MyGetRVB(qint32 couleur, int &r, int &v, int &b);

}  // namespace SuiviCV
