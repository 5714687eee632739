#pragma once
// A lenient JSON reader: commas may be left out, strings quoted with " or ', keys
// unquoted, "(" ")" and comments count as blanks. It never fails: every fault becomes a
// line of the error text and the tree read so far is returned.
//
// The tree is made of QVariant values: an object is a JSON::Dictionnaire (members in the
// order read, keys compared case-sensitively), an array a QVariantList, a string a
// QString, true/false a bool, null a null value (JSON::estNull), a number a qlonglong
// (whole numbers) or a double, and a number cut short by the end of the text an invalid
// QVariant (empty).
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace JSON {

class Dictionnaire {
 public:
  bool contient(const QString &cle) const { return m_valeurs.contains(cle); }
  QVariant valeur(const QString &cle) const { return m_valeurs.value(cle); }
  // Adds a member; false (and nothing changed) when the key is already there.
  bool ajouter(const QString &cle, const QVariant &valeur);
  const QStringList &cles() const { return m_cles; }
  qsizetype taille() const { return m_cles.size(); }
  bool operator==(const Dictionnaire &autre) const;

 private:
  QStringList m_cles;
  QHash<QString, QVariant> m_valeurs;
};

// The tree of `texte`: a Dictionnaire when it begins with "{", a QVariantList with "[",
// and an invalid QVariant otherwise (error text "Invalid JSON"). What follows the top
// value is ignored.
QVariant AnalyserJSON(const QString &texte);
// The faults of the last reading, one line each ending with CR LF ("Invalid JSON" alone
// has no line end); empty after a reading without fault.
QString ErreursAnalyse();

// Kinds of the tree's values.
bool estNull(const QVariant &v);
bool estDictionnaire(const QVariant &v);
bool estTableau(const QVariant &v);
bool estNombre(const QVariant &v);
Dictionnaire dictionnaire(const QVariant &v);
QVariant valeurNulle();

// A number as text with "." as the decimal point whatever the locale.
QString texteNombre(const QVariant &v);

}  // namespace JSON

Q_DECLARE_METATYPE(JSON::Dictionnaire)
