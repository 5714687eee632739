#pragma once
// How the candidate tree groups candidates: the grouping modes, the label of a group, the
// budget of candidate nodes and the SQL each mode reads the base with (the grouped
// expression, the order of the candidates, the condition selecting the candidates of some
// groups). Every value a condition compares with is bound.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "common/filtre.h"

namespace ArbreCV {

// Grouping modes: the index of the option selected in the screen (FormCV.ModeTri).
enum ModeTri : int {
  TriChamp = 0,  // a column chosen in the column menu (the caption of option 0)
  TriStatut = 1,
  TriSecteur = 2,
  TriDepartement = 3,
  TriDate = 4,
};

// The columns the column menu offers for option 0, in its order.
const QStringList &ColonnesTri0();
// The column grouped in mode 0 for a caption of option 0: one of ColonnesTri0(), or
// DateIntegration for the design caption "Date"; empty when the caption names no column.
QString ColonneTri0(const QString &legende);

// Group key of a job title when the tree is grouped by Fonction: the title normalised, a
// leading "CP" read as "CHEF DE PROJET", cut after its second word. Empty (no result) when
// fewer than two words remain.
QString NormaliserFonction(const QString &texte);

// The status of the candidates deleted by the user (kept until their final deletion).
QString StatutSupprime();  // "CV supprimés"
bool EstStatutSupprime(const QString &statut);

// A status beginning "Brouill" whose first blank comes after its fifth character hangs under
// a root named by its first word ("Brouillon - réponse annonce" under "Brouillon").
bool RacineBrouillon(const QString &libelle, QString *racine = nullptr);

// Candidate nodes a group may load at once out of 1,000: 1000 / n (0 above 1,000 groups).
int Budget(int nombreGroupes);

// The form under which two labels are one group: case, accents and trailing blanks ignored,
// exactly as the base compares texts (data/collation.h).
QString Replier(const QString &texte);

// A stored value as the tree shows it: numbers without a useless ".0", dates as dd/MM/yyyy
// (empty for a zero date), texts as they are; Null as "".
QString TexteValeur(const QVariant &v);

// A grouped value: its text (as TexteValeur gives it) and whether it was Null.
struct ValeurGroupe {
  QString texte;
  bool nul = true;
};

// One grouping as a build uses it: the mode, whether a condition is in force (mode 4 then
// groups by day instead of year) and the caption of option 0.
class Regroupement {
 public:
  Regroupement(int mode, bool filtre, const QString &legendeTri0);

  int mode() const { return m_mode; }
  bool filtre() const { return m_filtre; }
  const QString &legendeTri0() const { return m_legende; }
  // Mode 0: the column grouped (empty when the caption names none: the build stops).
  const QString &colonne() const { return m_colonne; }
  bool valide() const { return m_mode != TriChamp || !m_colonne.isEmpty(); }

  // The grouped SQL expression ("StatutCV", the first two characters of CP, the year or
  // the day of DateIntegration, the chosen column).
  QString expression() const;
  // ORDER BY of the candidates (their order in the tree), ending with Num so that pages of
  // a group follow one another exactly.
  QString ordreCandidats() const;
  // Whether the groups of the counts come newest first (the days of a filtered mode 4).
  bool groupesDecroissants() const;
  // The counts of the groups: "tri" and "Nb" per grouped value, under `condition`.
  // `supprimes`: a third column "Supprimes", 0 on those rows, and after them (in the same
  // statement) rows marked 1 that count the deleted candidates ("CV supprimés") of each
  // grouped value, read through the status index.
  Filtre requeteComptes(const Filtre &condition, bool supprimes = false) const;
  // The candidates whose grouped value is one of `valeurs` (values as the counts gave
  // them; a Null among them selects the rows without value).
  Filtre conditionValeurs(const QList<QVariant> &valeurs) const;

  // The group value of a counts row's "tri" and of a candidate row (mode 0: the chosen
  // column's value; 3: the first two characters of CP; 4: DateIntegration).
  ValeurGroupe valeurComptes(const QVariant &tri) const;
  ValeurGroupe valeurCandidat(const QVariant &valeur) const;

  // The group label of a value: the mode's prefix ("Département ", "Intégration en ",
  // "Intégrés le "), a Fonction passed through NormaliserFonction, "N.C." when empty, and
  // the caption of option 0 and " : " before a label that is "0" or begins with a positive
  // number.
  QString libelle(const ValeurGroupe &v) const;

 private:
  int m_mode;
  bool m_filtre;
  QString m_legende, m_colonne;
};

}  // namespace ArbreCV
