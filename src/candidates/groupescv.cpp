/*
 * Turns a grouping mode into the SQL that counts groups and selects their candidates, then turns
 * the values read back into texts and labels. The constructor settles the mode and the column, and
 * nothing changes them afterwards. expression() feeds both the counts and the condition on values,
 * so a value returned by the counts can be bound again to find its rows; the date mode uses ranges
 * there instead. valeurComptes() and valeurCandidat() bring a counts row and a candidate row to
 * one text form, which libelle() makes into the label shown.
 */
#include "candidates/groupescv.h"

#include <QDate>
#include <QDateTime>

#include "common/chaines.h"
#include "common/dates.h"
#include "common/horloge.h"
#include "cvanalysis/modtamsrow.h"
#include "data/collation.h"
#include "data/sql.h"

namespace ArbreCV {

// Built once and returned by reference. An entry serves both as the caption to match and as the
// column name put into the SQL, so each must be spelt exactly as a column of CV.
const QStringList &ColonnesTri0() {
  static const QStringList colonnes = {
      QStringLiteral("Nationalite"),     QStringLiteral("Situation"),
      QStringLiteral("NbEnfants"),       QStringLiteral("Sexe"),
      QStringLiteral("NiveauBac"),       QStringLiteral("Mobilite"),
      QStringLiteral("Disponibilite"),   QStringLiteral("Pretentions"),
      QStringLiteral("StatutJuridique"), QStringLiteral("NbExp"),
      QStringLiteral("OrigineCV"),       QStringLiteral("Utilisateur"),
      QStringLiteral("Free1"),           QStringLiteral("Free2"),
      QStringLiteral("Free3"),           QStringLiteral("SocieteActuelle"),
      QStringLiteral("Fonction")};
  return colonnes;
}

// The match is exact, case included. What comes back is the list's own text or a constant, so
// expression() receives a known column name or an empty one.
QString ColonneTri0(const QString &legende) {
  for (const QString &c : ColonnesTri0())
    if (c == legende) return c;
  // The option's design caption: the candidates of a day, as the open query of mode 0
  // compares DateIntegration with the group.
  if (legende == QLatin1String("Date") || legende == QLatin1String("DateIntegration"))
    return QStringLiteral("DateIntegration");
  return {};
}

QString NormaliserFonction(const QString &texte) {
  QString t = ModTamsrow::NormaliserTexte(texte, false);
  // Done before the split, because the replacement brings in a blank: "CHARGEAFFAIRE" alone
  // becomes two words and passes the test below.
  t.replace(QStringLiteral("CHARGEAFFAIRE"), QStringLiteral("CHARGE D'AFFAIRES"));
  QStringList mots = t.split(QLatin1Char(' '));
  if (mots.size() < 2) return {};
  // The three words take the place of one list element, so the word after "CP" is kept: a
  // normalised "CP JAVA SENIOR" gives "CHEF DE PROJET JAVA", while "CP" alone has already returned
  // empty.
  if (mots.at(0) == QLatin1String("CP")) mots[0] = QStringLiteral("CHEF DE PROJET");
  return mots.at(0) + QLatin1Char(' ') + mots.at(1);
}

QString StatutSupprime() {
  return QStringLiteral("CV supprimés");
}

// The folded status is computed once. The plain comparison comes first and spares folding the
// argument in the usual exact case.
bool EstStatutSupprime(const QString &statut) {
  static const QString replie = Replier(StatutSupprime());
  return statut == StatutSupprime() || Replier(statut) == replie;
}

// `racine` is written only when the result is true. "Brouillon - réponse" has its first blank at
// index 9 and gives "Brouillon"; "Brouillon" alone has none, so indexOf returns -1 and the test on
// 5 refuses it.
bool RacineBrouillon(const QString &libelle, QString *racine) {
  if (!libelle.startsWith(QLatin1String("Brouill"))) return false;
  const qsizetype blanc = libelle.indexOf(QLatin1Char(' '));
  if (blanc < 5) return false;  // 1-based position 6 or later
  if (racine) *racine = libelle.left(blanc);
  return true;
}

// Whole division: 300 groups get 3 nodes each, 1,000 get 1. Zero or fewer groups get the full
// 1,000, which also keeps the divisor from being zero.
int Budget(int nombreGroupes) {
  if (nombreGroupes <= 0) return 1000;
  if (nombreGroupes > 1000) return 0;
  return 1000 / nombreGroupes;
}

// The result is a key made of collation weights, one per character of the string: it is for
// comparing, not for showing. A text of blanks alone gives the empty key.
QString Replier(const QString &texte) {
  // The base's own weights, so that two labels are one group exactly when GROUP BY made
  // them one (trailing blanks weigh nothing there).
  static const quint16 blanc = Collation::poids(QStringLiteral(" ")).value(0);
  const QList<quint16> p = Collation::poids(texte);
  qsizetype n = p.size();
  while (n > 0 && p.at(n - 1) == blanc) --n;
  // The characters start uninitialised, so the loop must fill all n of them.
  QString cle(n, Qt::Uninitialized);
  for (qsizetype i = 0; i < n; ++i) cle[i] = QChar(char16_t(p.at(i)));
  return cle;
}

QString TexteValeur(const QVariant &v) {
  if (!v.isValid() || v.isNull()) return {};
  switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = v.toDouble();
      // A whole double is printed as an integer, 3.0 as "3". Others keep 15 significant digits,
      // which hides binary rounding: a stored 0.1 + 0.2 shows as three tenths, with the locale's
      // decimal sign.
      if (d == double(qint64(d))) return QString::number(qint64(d));
      return Horloge::localeFr().toString(d, 'g', 15);
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      return Systeme::TexteDate(v);
    default:
      return v.toString();
  }
}

// --- Regroupement -----------------------------------------------------------------------

Regroupement::Regroupement(int mode, bool filtre, const QString &legendeTri0)
    : m_mode(mode), m_filtre(filtre), m_legende(legendeTri0) {
  // A mode outside the enum becomes TriStatut, so the `default` branches that stand for TriDate
  // below can't be reached by a stray number. The column stays empty outside mode 0, and also in
  // mode 0 for an unknown caption: valide() tells before any SQL is built.
  if (m_mode < TriChamp || m_mode > TriDate) m_mode = TriStatut;
  if (m_mode == TriChamp) m_colonne = ColonneTri0(legendeTri0);
}

QString Regroupement::expression() const {
  switch (m_mode) {
    case TriChamp:
      return Sql::identifiant(m_colonne);
    case TriStatut:
      return QStringLiteral("StatutCV");
    case TriSecteur:
      return QStringLiteral("Secteur1");
    case TriDepartement:
      return Sql::gauche(QStringLiteral("CP"), 2);
    default:
      return m_filtre ? Sql::partieDate(QStringLiteral("DateIntegration"))
                      : Sql::annee(QStringLiteral("DateIntegration"));
  }
}

// Num breaks the ties between equal dates or names. Sorting on the whole CP still keeps a
// department together, since its first two characters lead the comparison.
QString Regroupement::ordreCandidats() const {
  switch (m_mode) {
    case TriChamp:
      return QStringLiteral("DateIntegration, Nom, Num");
    case TriStatut:
      return QStringLiteral("StatutCV, Nom, Prenom, CP, Num");  // the order of its index
    case TriSecteur:
      return QStringLiteral("Secteur1, Nom, Num");
    case TriDepartement:
      return QStringLiteral("CP, Nom, Num");
    default:
      return QStringLiteral("DateIntegration DESC, Nom, Num");
  }
}

bool Regroupement::groupesDecroissants() const {
  return m_mode == TriDate && m_filtre;
}

Filtre Regroupement::requeteComptes(const Filtre &condition, bool supprimes) const {
  const QString e = expression();
  // The position 1 names the grouped value in the single SELECT and in the UNION alike.
  const QString ordre =
      QStringLiteral("ORDER BY 1") + (groupesDecroissants() ? QStringLiteral(" DESC") : QString());
  if (!supprimes)
    return Sql::avecCondition(QStringLiteral("SELECT %1 AS tri, COUNT(*) AS Nb FROM CV").arg(e),
                              condition, QStringLiteral("GROUP BY %1 ").arg(e) + ordre);
  // One statement: the counts keep their covering index, and the deleted rows, few as a
  // rule, are found by their status instead of every row being read for it.
  const Filtre tous = Sql::avecCondition(
      QStringLiteral("SELECT %1 AS tri, COUNT(*) AS Nb, 0 AS Supprimes FROM CV").arg(e), condition,
      QStringLiteral("GROUP BY ") + e);
  // The status placeholder stands before those of `condition`, and its value is bound in the same
  // order. The first SELECT counts deleted candidates too, unless `condition` leaves them out.
  const Filtre effaces =
      Sql::avecCondition(QStringLiteral("SELECT %1, COUNT(*), 1 FROM CV").arg(e),
                         Filtre(QStringLiteral("StatutCV = ?"), {StatutSupprime()}).et(condition),
                         QStringLiteral("GROUP BY ") + e);
  // `condition` appears in both halves, so its values are bound twice, in the order of the text.
  // ORDER BY sorts the whole union: rows marked 0 and 1 for one value come together in no fixed
  // order, and the reader must look at Supprimes.
  return Filtre(
      tous.sql() + QStringLiteral(" UNION ALL ") + effaces.sql() + QLatin1Char(' ') + ordre,
      tous.valeurs() + effaces.valeurs());
}

namespace {

// "yyyy-MM-dd": compares with a stored date on both engines (a text of SQLite, with or
// without its time, and a DATETIME of MariaDB).
QString texteJour(const QDate &d) {
  return d.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

Filtre Regroupement::conditionValeurs(const QList<QVariant> &valeurs) const {
  QStringList parties;
  QVariantList lies;
  bool nul = false;
  if (m_mode == TriDate) {
    // Date ranges, which the index on DateIntegration serves.
    for (const QVariant &v : valeurs) {
      if (!v.isValid() || v.isNull()) {
        // NULL matches neither a range nor IN, so it is noted here and gets its own IS NULL term,
        // once however often it occurs.
        nul = true;
        continue;
      }
      QDate debut, fin;
      if (m_filtre) {
        debut = Sql::lireDate(v);
        if (!debut.isValid()) continue;
        // The end is excluded, so a date stored with a time, even 23:59, still belongs to its day.
        fin = debut.addDays(1);
      } else {
        const int an = int(TraitementChaines::NombreEnTete(v.toString()));
        // Year zero or below has no QDate to start a range from; such rows are taken as everything
        // before year 1.
        if (an <= 0) {
          parties << QStringLiteral("DateIntegration < ?");
          lies << QStringLiteral("0001-01-01");
          continue;
        }
        // 2023 selects from 2023-01-01 up to, but not including, 2024-01-01.
        debut = QDate(an, 1, 1);
        fin = QDate(an + 1, 1, 1);
      }
      parties << QStringLiteral("(DateIntegration >= ? AND DateIntegration < ?)");
      lies << texteJour(debut) << texteJour(fin);
    }
    if (nul) parties << QStringLiteral("DateIntegration IS NULL");
  } else {
    const QString e = expression();
    QStringList marques;
    for (const QVariant &v : valeurs) {
      if (!v.isValid() || v.isNull()) {
        nul = true;
        continue;
      }
      marques << QStringLiteral("?");
      lies << v;
    }
    if (!marques.isEmpty()) parties << e + QStringLiteral(" IN (") + marques.join(u',') + u')';
    if (nul) parties << e + QStringLiteral(" IS NULL");
  }
  // With no usable value, as for an empty list, the condition must select nothing; an empty one
  // would restrict nothing.
  if (parties.isEmpty()) return Filtre(QStringLiteral("1=0"));
  if (parties.size() == 1) return Filtre(parties.first(), lies);
  // The parentheses keep the OR terms together when the caller joins this to another condition
  // with AND.
  return Filtre(QLatin1Char('(') + parties.join(QStringLiteral(" OR ")) + u')', lies);
}

ValeurGroupe Regroupement::valeurComptes(const QVariant &tri) const {
  if (!tri.isValid() || tri.isNull()) return {};
  if (m_mode == TriDate) {
    if (m_filtre) {
      const QDate d = Sql::lireDate(tri);
      if (!d.isValid()) return {};
      return {d.toString(QStringLiteral("dd/MM/yyyy")), false};
    }
    // Passing through a whole number gives the year as plain digits, the form valeurCandidat()
    // builds from a date.
    return {QString::number(qint64(TraitementChaines::NombreEnTete(tri.toString()))), false};
  }
  if (m_mode == TriChamp && m_colonne == QLatin1String("DateIntegration")) {
    const QDate d = Sql::lireDate(tri);
    // A date that can't be read gives an empty text here but is not marked Null, unlike in mode 4.
    return {d.isValid() ? Systeme::TexteDate(d) : QString(), false};
  }
  return {TexteValeur(tri), false};
}

// A candidate row carries the raw column, so the cut made by expression() is repeated here: CP
// "75011" gives "75", a date its year or its day. The other modes group the column as it is and
// share valeurComptes().
ValeurGroupe Regroupement::valeurCandidat(const QVariant &valeur) const {
  if (!valeur.isValid() || valeur.isNull()) return {};
  switch (m_mode) {
    case TriDepartement:
      return {valeur.toString().left(2), false};
    case TriDate: {
      const QDate d = Sql::lireDate(valeur);
      if (!d.isValid()) return {};
      if (m_filtre) return {d.toString(QStringLiteral("dd/MM/yyyy")), false};
      return {QString::number(d.year()), false};
    }
    default:
      return valeurComptes(valeur);
  }
}

QString Regroupement::libelle(const ValeurGroupe &v) const {
  QString l;
  switch (m_mode) {
    case TriChamp:
      l = v.texte;
      if (m_colonne == QLatin1String("Fonction")) {
        const QString n = NormaliserFonction(v.texte);
        // A title of fewer than two words has no normalised form and keeps its own text.
        if (!n.isEmpty()) l = n;
      }
      break;
    case TriDepartement:
      l = QStringLiteral("Département ") + v.texte;
      break;
    case TriDate:
      l = (m_filtre ? QStringLiteral("Intégrés le ") : QStringLiteral("Intégration en ")) + v.texte;
      break;
    default:
      l = v.texte;
      break;
  }
  if (l.isEmpty()) return QStringLiteral("N.C.");
  // A bare number would say nothing in the tree: with the caption "NbEnfants", 2 becomes
  // "NbEnfants : 2". "0" is tested apart because the second test accepts positive numbers only.
  if (l == QLatin1String("0") || TraitementChaines::NombreEnTete(l) > 0)
    return m_legende + QStringLiteral(" : ") + l;
  return l;
}

}  // namespace ArbreCV
