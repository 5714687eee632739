#pragma once
// What a card checks before it writes a row: every typed text is read as the value its column
// holds (a whole number, a number, a date, a text of its width). A text the column cannot hold
// is refused with a French message naming the field, before anything is written; a text longer
// than its column is cut, and the cut is said. The cards share this one routine.
//
//   ControleSaisie::Resultat r = ControleSaisie::Verifier(QStringLiteral("AO"), textes, libelles);
//   if (!r.ok()) return Systeme::Avis::Echec(r.message);  // nothing written; the card says it
//   ... write r.colonnes ...; then tell r.avertissements (cuts), if any.
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace Schema {
struct Colonne;
}

namespace ControleSaisie {

// Readers of typed texts. A card may give its own (the formats it has always accepted); the
// defaults read French numbers ("45 000,50", "1.5", blanks as thousands separators) and French
// dates ("31/12/2026", "31/12/26", "2026-12-31", "31 décembre 2026", with "HH:mm[:ss]").
struct Lecteurs {
  std::function<std::optional<double>(const QString &)> nombre;
  std::function<std::optional<QDateTime>(const QString &)> date;
};
// The one reader of a typed number, for every card, entry and import (Systeme::LireNombre,
// common/lecturenombres.h): a decimal comma or point ("42 500,50", "1250.75"; with both, the
// last marks the decimals: "1.234,56", "1,234.56"), blanks of every kind (plain, no-break, thin)
// and apostrophes grouping the digits, a currency before or after ("€", "EUR", "euros", "$",
// "£"), "K" for thousands ("45,5 K€" is 45500), "M" for millions ("1,5 M€" is 1500000), a
// percent sign after a rate ("12,5 %"). Nothing when the text cannot be read whole: the caller
// refuses it with MessageNombre.
std::optional<double> LireNombre(const QString &texte);
// The part of a text a box reads its number from: the text whole when LireNombre reads it,
// else its leading figure with the unit and currency written right after it ("12 salariés"
// gives "12 ", "45 K€ environ" "45 K€"); empty when it begins with no figure. A box that takes
// a number followed by words (a filter's bounds) reads this part with LireNombre or
// LireMilliersEuros.
QString PartieNombre(const QString &texte);
// LireNombre of PartieNombre: "12 salariés" is 12, "1 200 EUR" 1200; nothing without a figure.
std::optional<double> LireNombreEnTete(const QString &texte);
// A turnover in thousands of euros, the unit the base keeps it in: "45 K€" is 45, "12 500 €"
// is 12.5; a figure written without a unit is in euros when `sansUniteEnEuros` (a column of a
// list), else already in thousands (a box labelled "k€").
std::optional<double> LireMilliersEuros(const QString &texte, bool sansUniteEnEuros);
std::optional<QDateTime> LireDate(const QString &texte);

// The value of one text for column `c`: an empty text is no value (Null); a text the column
// cannot hold gives `refus`, the French message naming `libelle`; a text cut to the column's
// width gives `coupe`, the message that says so.
struct Valeur {
  QVariant valeur;
  QString refus;
  QString coupe;
};
Valeur Convertir(const Schema::Colonne &c, const QString &texte, const QString &libelle,
                 const Lecteurs &lecteurs = {});

struct Resultat {
  QVariantMap colonnes;           // the values to write (the refused ones aside)
  QString message;                // the first refusal; empty when every text is held
  QString champ;                  // the column of that refusal (to put the focus there)
  QStringList avertissements;     // the cuts, to tell after the save
  QMap<QString, QString> coupes;  // column -> its text as cut, the form the row holds
  bool ok() const { return message.isEmpty(); }
};
// Reads the texts of `textes` (column -> typed text) for table `table`; columns the table does
// not have, and its key, are left out. `libelles` names the fields as the card shows them (the
// column's name otherwise).
Resultat Verifier(const QString &table, const QMap<QString, QString> &textes,
                  const QMap<QString, QString> &libelles = {}, const Lecteurs &lecteurs = {});

// After the save, a card shows what its row holds: each text of `textes` the check cut (`r`)
// takes its cut form, so that the user reads, and the next save starts from, the stored text.
void MontrerTextesEcrits(const Resultat &r, QMap<QString, QString> &textes);

// "La zone « Date limite » doit contenir une date (jj/mm/aaaa) : « 31/02/2026 »", and its
// siblings for whole numbers and numbers.
QString MessageDate(const QString &libelle, const QString &texte);
QString MessageNombre(const QString &libelle, const QString &texte);
// "Montant saisi incorrect": an amount typed that holds no number (the card's finance quick
// entry, the company filter's turnover bounds).
QString MessageMontant();
QString MessageEntier(const QString &libelle, const QString &texte);
// "La zone « Raison sociale » a été tronquée à 50 caractères"
QString MessageCoupe(const QString &libelle, int taille);

}  // namespace ControleSaisie
