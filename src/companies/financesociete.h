#pragma once
// Rules of the card's finance panel, without a window: the lines of a company's quotes and
// invoices in their two layouts, the header that goes with them, and the quick entry (amount
// presence and reading, completion from the VAT rate, the Finance row and its follow-up event
// written together).
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "common/avis.h"
#include "common/operation.h"

class QSqlDatabase;

namespace FinanceSociete {

// DocumentFinance::ProchainNumero: inside a transaction on `db`, under the numbering lock, the
// next invoice number (with `avoir`, the next credit note number); -1 on failure.
extern Operation<qint64(QSqlDatabase db, bool avoir)> ProchainNumero;

// The document types the card's list offers, in order.
const QStringList &TypesDocument();

// Lines are wide when the panel is wider than this (twips).
constexpr int LimiteLarge = 6000;
inline bool Large(int largeurPanneauTwips) {
  return largeurPanneauTwips > LimiteLarge;
}

// --- list lines -------------------------------------------------------------------------
// `texte` followed by blanks, cut to `n` characters.
QString AGauche(const QString &texte, int n);
// Blanks in front up to `n` characters, or the last `n` characters when longer.
QString ADroite(const QString &texte, int n);
// An amount in the French form with two decimals, with one blank in front when not negative:
// " 100,00", " 4 799,00", "-12,25". A null value gives "".
QString Montant(const QVariant &valeur);
// The width of an amount column: " 999 999,99" and a blank.
constexpr int LargeurMontant = 12;
// A stored date as the list shows it: "dd/MM/yyyy", with " HH:mm:ss" when it has a time of
// day; a zero or missing date gives "".
QString TexteDate(const QVariant &valeur);
// The widths of the type and amount columns (characters).
struct Colonnes {
  int type = 15;
  int montant = LargeurMontant;
};
// The columns of a list of Finance rows: the type as wide as the longest type it holds (up to
// 15, "Type" at least), the amounts as wide as the widest amount ("Total HT" at least), so that
// a narrow card shows every column, the state included.
Colonnes ColonnesDe(const QList<QVariantMap> &lignes, bool large);
// One line of a Finance row (columns by name).
QString Ligne(const QVariantMap &ligne, bool large, const Colonnes &colonnes = {});
// The header above the lines, column for column.
QString EnTete(bool large, const Colonnes &colonnes = {});

struct Element {
  qint64 num = 0;
  QString texte;
};
// The documents of company `numSoc`, oldest first, in the columns of its rows (`colonnes`, for
// the header). `ok` false when the base could not be read (tried twice).
QList<Element> Lire(qint64 numSoc, bool large, bool *ok = nullptr, Colonnes *colonnes = nullptr);

// --- quick entry -------------------------------------------------------------------------
// The typed amount, else the number it begins with, decimal comma or point ("0,5" is 0.5;
// letters alone give 0): tells whether an amount was typed at all.
double Presence(const QString &texte);
// A typed amount read whole by the program's one reader of typed numbers
// (ControleSaisie::LireNombre: "1 234,5", "1.234,56", "1 200 EUR", "450 €"). False when the
// text is no amount.
bool LireMontant(const QString &texte, double *valeur);
// An amount written back in the French form, unrounded, no thousands separator ("119,6",
// "39,86268").
QString EcrireMontant(double valeur);

struct Saisie {
  qint64 numSoc = 0;
  QString typeDocument;
  QString totalHT, totalTTC;  // as typed, then as completed
  QString tva;                // the VAT rate setting ("19.6")
  QString devise;             // the currency setting ("Eur")
  QString utilisateur;
};

enum class Etat {
  Prete,            // complete: ready to be written
  SansMontant,      // "Veuillez saisir un montant"
  Ignoree,          // no company or no type: nothing happens, no message
  SansDroit,        // right 2 refused
  MontantIncorrect  // "Montant saisi incorrect"
};
// Checks the entry in order (presence, company and type, right 2, each amount readable),
// completes the empty amount from the other one and the rate, and writes both back in the
// stored form with the sign the type gives them (a credit note's negative, however typed).
Etat Preparer(Saisie &s);

struct Ecriture {
  bool ok = false;
  qint64 numFinance = 0, numEvenement = 0;
  QString erreur;
  bool dire = true;  // false: a server outage already told, `erreur` is logged only
};
// Writes the Finance row and its follow-up event in one transaction (both or neither), with
// the keys the base gives, then journals both for a synchronised base. An invoice or a credit
// note takes the next number of its sequence, as the finance window gives it (a base without
// the number column: none). A journal that cannot be written is told through `annonce`; the
// rows stay written.
Ecriture Enregistrer(const Saisie &s, const QDateTime &maintenant,
                     const Systeme::Annonce &annonce = {});
// The event's text: "Saisie élément financier :", CR LF, the type, the TTC as shown, the currency.
QString DetailEvenement(const Saisie &s);
// Whether a document of this type posts "Nouvelle proposition commerciale (...)" to the log.
bool AnnonceProposition(const QString &typeDocument);

}  // namespace FinanceSociete
