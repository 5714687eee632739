/*
 * Turns the criteria typed in a filter window into one SQL condition with bound values, plus the
 * texts the window shows afterwards. Construire drives the work: it starts from an empty Filtre
 * and joins to it, with et, a piece for each criterion that counts, using the helpers above it for
 * patterns, dates, numbers and the advanced criterion. Each piece must carry its values in the
 * order of its "?" marks. Regions and CodesRegion share a text format, the name before a tab and
 * the codes after it.
 */
#include "companies/reglesfiltre.h"

#include <QRegularExpression>

#include "common/chaines.h"
#include "common/horloge.h"
#include "data/controlesaisie.h"
#include "data/parametres.h"
#include "data/sql.h"

namespace ReglesFiltre {

namespace {

// Columns whose advanced value is a number.
bool champNumerique(const QString &champ) {
  // A column offered in ListeChamps but absent here is compared as text by the advanced criterion,
  // or as a date when its name contains "date"; a new numeric column has to be added to both
  // lists.
  static const QStringList numeriques = {QStringLiteral("Num"), QStringLiteral("Effectif"),
                                         QStringLiteral("CA"), QStringLiteral("Free5"),
                                         QStringLiteral("Free6")};
  return numeriques.contains(champ);
}

// A date typed in any of the forms the program accepts as a date.
QDate lireDate(const QString &texte) {
  const QString t = texte.trimmed();
  if (!TraitementChaines::EstDate(t)) return QDate();
  const QLocale &fr = Horloge::localeFr();
  for (const char *f : {"d/M/yyyy", "d/M/yy", "d-M-yyyy", "d-M-yy", "d.M.yyyy", "d.M.yy",
                        "yyyy-M-d", "yyyy/M/d", "d MMMM yyyy", "d MMM yyyy", "dddd d MMMM yyyy"}) {
    const QDate d = fr.toDate(t, QLatin1String(f));
    if (d.isValid()) return d;
  }
  // Forms with a time come last and only their day is kept: "5/3/2024 14:30" gives 5 March 2024.
  for (const char *f :
       {"d/M/yyyy H:mm", "d/M/yyyy H:mm:ss", "yyyy-M-d H:mm:ss", "yyyy-M-dTH:mm:ss"}) {
    const QDateTime d = fr.toDateTime(t, QLatin1String(f));
    if (d.isValid()) return d.date();
  }
  return QDate();
}

// A number bound as an integer when it is one (MariaDB compares DECIMAL columns exactly).
QVariant valeurNombre(double n) {
  // The round trip through qint64 finds whole numbers: 12.0 is bound as the integer 12, while 12.5
  // does not survive it and stays a double.
  if (n == double(qint64(n))) return qint64(n);
  return n;
}

// "colonne LIKE ?" matching texts that contain `t`, "*" and "?" typed keeping their meaning.
Filtre contient(const QString &colonne, const QString &t, bool negation = false) {
  QVariantList v;
  QString motif = t;
  // Without a typed star the text may stand anywhere: "dup" becomes "*dup*". A typed star turns
  // this off, so "dup*" matches only texts that begin with "dup". A "?" alone does not: "d?p"
  // becomes "*d?p*".
  if (!motif.contains(QLatin1Char('*'))) motif = QLatin1Char('*') + motif + QLatin1Char('*');
  QString sql = Sql::likeMotifUtilisateur(colonne, motif, &v);
  if (negation) sql = QStringLiteral("NOT (") + sql + QLatin1Char(')');
  return Filtre(sql, v);
}

// The value without one pair of enclosing quotes or "#" signs typed around it.
QString sansDelimiteurs(QString v) {
  v = v.trimmed();
  // The size test stops a lone quote from counting as both its opening and its closing sign. Only
  // the first pair found goes: "#12/05/2020#" gives "12/05/2020", and quotes inside an outer pair
  // stay.
  for (const QChar c : {QLatin1Char('"'), QLatin1Char('\''), QLatin1Char('#')})
    if (v.size() >= 2 && v.startsWith(c) && v.endsWith(c)) return v.mid(1, v.size() - 2);
  return v;
}

// The typed function's separators folded as TraitementChaines::SansAccents folds them, on the
// column (accents and case are already ignored by the comparison on both engines).
QString fonctionRepliee() {
  // Each turn wraps the previous expression in one more REPLACE. The apostrophe is doubled because
  // it stands inside a quoted SQL literal. The list must match what SansAccents folds, or typed
  // and stored texts would no longer meet.
  QString c = QStringLiteral("Fonction");
  for (const char *s : {"'", "-", "+", "(", ")"})
    c = QStringLiteral("REPLACE(%1, '%2', ' ')")
            .arg(c, QString::fromLatin1(s) == QLatin1String("'") ? QStringLiteral("''")
                                                                 : QString::fromLatin1(s));
  return c;
}

// The advanced criterion; empty when a part is missing or not an item of its list.
Filtre avance(const QString &champSaisi, const QString &condSaisie, const QString &valeurSaisie) {
  if (champSaisi.isEmpty() || condSaisie.isEmpty() || valeurSaisie.isEmpty()) return Filtre();
  QString champ, cond;
  // The list's own spelling is kept, not the typed one: "ville" finds "Ville". Since champ and
  // cond are pasted into the SQL below, only these fixed strings may reach it.
  for (const QString &c : ListeChamps())
    if (c.compare(champSaisi.trimmed(), Qt::CaseInsensitive) == 0) champ = c;
  for (const QString &c : ListeCond())
    if (c.compare(condSaisie.trimmed(), Qt::CaseInsensitive) == 0) cond = c;
  if (champ.isEmpty() || cond.isEmpty()) return Filtre();
  const QString valeur = sansDelimiteurs(valeurSaisie);
  if (cond.contains(QLatin1String("like")))
    return contient(champ, valeur, cond == QLatin1String("not like"));
  const QString op = QLatin1Char(' ') + cond + QStringLiteral(" ?");
  if (champ.contains(QLatin1String("date"), Qt::CaseInsensitive)) {
    const QDate d = lireDate(valeur);
    // A date column compared with a date of the day: the stored time of day is kept.
    if (d.isValid()) return Filtre(champ + op, {Sql::valeurDate(QDateTime(d, QTime(0, 0)))});
    return Filtre(champ + op, {valeur});
  }
  // A number read by the program's one reader of typed numbers ("1 200", "1.234,56"); the
  // turnover in thousands of euros, as its range reads it ("2000 €" is 2).
  if (champNumerique(champ))
    if (const std::optional<double> n = champ == QLatin1String("CA")
                                            ? ControleSaisie::LireMilliersEuros(valeur, false)
                                            : ControleSaisie::LireNombre(valeur))
      return Filtre(champ + op, {valeurNombre(*n)});
  return Filtre(champ + op, {valeur});
}

}  // namespace

// avance uses an item as the SQL operator itself, unless it contains "like", which sends it to
// contient. An item added here must therefore be a valid operator taking one value on its right.
const QStringList &ListeCond() {
  static const QStringList l = {QStringLiteral("="),    QStringLiteral(">"),
                                QStringLiteral("<"),    QStringLiteral("<>"),
                                QStringLiteral("like"), QStringLiteral("not like")};
  return l;
}

const QStringList &ListeChamps() {
  static const QStringList l = {QStringLiteral("Num"),
                                QStringLiteral("RaisonSociale"),
                                QStringLiteral("StatutJuridique"),
                                QStringLiteral("Adresse1"),
                                QStringLiteral("Adresse2"),
                                QStringLiteral("CP"),
                                QStringLiteral("Ville"),
                                QStringLiteral("Pays"),
                                QStringLiteral("APE"),
                                QStringLiteral("Siret"),
                                QStringLiteral("MaisonMere"),
                                QStringLiteral("Email"),
                                QStringLiteral("Telephone"),
                                QStringLiteral("Fax"),
                                QStringLiteral("SiteWeb"),
                                QStringLiteral("Effectif"),
                                QStringLiteral("CA"),
                                QStringLiteral("Categorie"),
                                QStringLiteral("Remarques"),
                                QStringLiteral("DateCreation"),
                                QStringLiteral("DateClient"),
                                QStringLiteral("NomContact"),
                                QStringLiteral("Free1"),
                                QStringLiteral("Free2"),
                                QStringLiteral("Free3"),
                                QStringLiteral("Free4"),
                                QStringLiteral("Free5"),
                                QStringLiteral("Free6"),
                                QStringLiteral("IP"),
                                QStringLiteral("Proprietaire")};
  return l;
}

const QStringList &Regions() {
  static const QStringList l = [] {
    // A null second entry marks the separator. The codes are compared with the first two
    // characters of CP: "97" covers 97100, and Belgique finds postal codes written with "BE" in
    // front, whatever Pays holds.
    const char *const items[][2] = {{"ALSACE", "67,68"},
                                    {"AQUITAINE", "24,33,40,47,64"},
                                    {"AUVERGNE", "03,15,43,63"},
                                    {"BASSE-NORMANDIE", "14,50,61"},
                                    {"BOURGOGNE", "21,58,71,89"},
                                    {"BRETAGNE", "22,29,35,56"},
                                    {"CENTRE", "18,28,36,37,41,45"},
                                    {"CHAMPAGNE-ARDENNE", "08,10,52,51"},
                                    {"CORSE", "2A,2B"},
                                    {"FRANCHE-COMTÉ", "25,70,39,90"},
                                    {"HAUTE-NORMANDIE", "27,76"},
                                    {"ILE-DE-FRANCE", "91,92,75,77,93,95,78,94"},
                                    {"LANGUEDOC-ROUSSILLON", "11,30,34,48,66"},
                                    {"LIMOUSIN", "19,23,87"},
                                    {"LORRAINE", "54,55,57,88"},
                                    {"MIDI-PYRÉNÉES", "09,12,32,31,65,46,81,82"},
                                    {"NORD-PAS-DE-CALAIS", "59,62"},
                                    {"PAYS-DE-LA-LOIRE", "44,49,53,72,85"},
                                    {"PICARDIE", "02,60,80"},
                                    {"POITOU-CHARENTES", "16,17,79,86"},
                                    {"PROVENCE-ALPES-CÔTE D'AZUR", "04,06,13,05,83,84"},
                                    {"RHÔNE-ALPES", "01,07,26,74,38,42,69,73"},
                                    {"DOM-TOM", "97,98"},
                                    {"-", nullptr},
                                    {"Belgique", "BE"},
                                    {"Suisse", "CH"},
                                    {"Luxembourg", "LU"}};
    QStringList r;
    for (const auto &i : items) {
      const QString nom = QString::fromUtf8(i[0]);
      if (!i[1]) {
        r << nom;
        continue;
      }
      r << nom.leftJustified(28, QLatin1Char(' ')) + QStringLiteral("\t\t") +
               QString::fromLatin1(i[1]);
    }
    return r;
  }();
  return l;
}

// Takes what follows the first tab, so a region name must hold none. The split on blanks relies on
// NormaliserChaine turning the tabs and commas into blanks: the item of BRETAGNE gives 22, 29, 35
// and 56.
QStringList CodesRegion(const QString &item) {
  const qsizetype tab = item.indexOf(QLatin1Char('\t'));
  if (tab < 0) return {};
  const QString cle = TraitementChaines::NormaliserChaine(item.mid(tab));
  return cle.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

double NombreSaisi(const QString &texte) {
  return ControleSaisie::LireNombreEnTete(texte).value_or(0.0);
}

double MilliersSaisis(const QString &texte) {
  return ControleSaisie::LireMilliersEuros(ControleSaisie::PartieNombre(texte), false)
      .value_or(0.0);
}

QString TelephoneRaccourci(const QString &texte) {
  QString t = texte;
  // The length is tested again at each turn: "0612345678" becomes "612345678", "0033612345678"
  // loses both zeros, and "00123456" loses one, since 7 characters remain. The shorter text is
  // also found inside a number stored as "+33612345678".
  for (int i = 0; i < 2 && t.size() > 7 && t.startsWith(QLatin1Char('0')); ++i) t.remove(0, 1);
  return t;
}

// Gathers the condition in f and copies it to r.filtre at the very end, so an early return leaves
// that filter empty. An empty filter can also mean that no criterion counted: callers have to test
// message first.
Resultat Construire(const Criteres &c) {
  Resultat r;
  r.dateDeb = c.DateDeb;
  r.dateFin = c.DateFin;
  r.telephone = c.Telephone;
  r.ca0 = c.CA0;
  r.ca1 = c.CA1;
  Filtre f;
  const auto egal = [&](const QString &colonne, const QString &t) {
    if (!t.isEmpty()) f = f.et(Filtre(colonne + QStringLiteral(" = ?"), {t}));
  };
  // A bound typed that holds no number is refused, named, and nothing is built: the list keeps
  // the filter it had (a bound left out in silence would list what the user did not ask).
  const auto refuser = [&](const QString &message) {
    // Only the first refusal is kept, so the order of the calls below decides which one the user
    // reads.
    if (r.message.isEmpty()) r.message = message;
  };
  const auto borne = [&](const QString &colonne, const char *op, const QString &t,
                         QString *montre = nullptr) {
    if (t.trimmed().isEmpty()) return;
    // The turnover is kept in thousands of euros: "45 K€" and "45 000 €" are both 45.
    const bool ca = colonne == QLatin1String("CA");
    const std::optional<double> n =
        ca ? ControleSaisie::LireMilliersEuros(ControleSaisie::PartieNombre(t), false)
           : ControleSaisie::LireNombreEnTete(t);
    if (!n) {
      refuser(ca ? ControleSaisie::MessageMontant() : ControleSaisie::MessageNombre(colonne, t));
      return;
    }
    // A turnover written in euros or with a unit is shown in the caption's thousands, as read.
    if (montre && ControleSaisie::LireNombreEnTete(t) != n)
      *montre = Horloge::localeFr().toString(*n, 'f', QLocale::FloatingPointShortest) +
                QStringLiteral(" k€");
    // A bound of 0 or less adds no condition, unlike in plage further down. With "<=" a 0 would
    // otherwise keep only rows at or below zero.
    if (*n > 0)
      f = f.et(Filtre(colonne + QLatin1Char(' ') + QLatin1String(op) + QStringLiteral(" ?"),
                      {valeurNombre(*n)}));
  };
  egal(QStringLiteral("Proprietaire"), c.Utilisateur);
  borne(QStringLiteral("Effectif"), ">=", c.Effectif0);
  borne(QStringLiteral("Effectif"), "<=", c.Effectif1);
  // r.ca0 is rewritten only if the two readings differ: "2000 €" begins with the number 2000 but
  // is 2 in thousands, so "2 k€" is shown, while "45" gives 45 both ways and stays.
  borne(QStringLiteral("CA"), ">=", c.CA0, &r.ca0);
  borne(QStringLiteral("CA"), "<=", c.CA1, &r.ca1);
  egal(QStringLiteral("APE"), c.APE);
  egal(QStringLiteral("Categorie"), c.Categorie);
  if (!c.Ville.isEmpty()) f = f.et(contient(QStringLiteral("Ville"), c.Ville));
  // The length typed sets how much of the postal code is compared: "75" tests its first two
  // characters, "75011" its first five.
  if (!c.Departement.isEmpty())
    f = f.et(Filtre(
        Sql::gauche(QStringLiteral("CP"), int(c.Departement.size())) + QStringLiteral(" = ?"),
        {c.Departement}));
  if (!c.Telephone.isEmpty()) {
    r.telephone = TelephoneRaccourci(c.Telephone);
    Filtre tel = contient(QStringLiteral("Telephone"), r.telephone);
    // A number typed with blanks is also sought without them: "6 12 34 56 78" or "612345678". The
    // OR is built in tel before it meets f; on f itself it would let rows escape the other
    // criteria.
    if (r.telephone.contains(QLatin1Char(' ')))
      tel = tel.ou(
          contient(QStringLiteral("Telephone"), QString(r.telephone).remove(QLatin1Char(' '))));
    f = f.et(tel);
  }
  for (int i = 0; i < 4; ++i)
    if (!c.Free[size_t(i)].isEmpty())
      f = f.et(contient(QStringLiteral("Free%1").arg(i + 1), c.Free[size_t(i)]));
  egal(QStringLiteral("Pays"), c.Pays);
  // The custom number ranges count when typed, even as 0.
  const auto plage = [&](const QString &colonne, const QString &libelle, const char *op,
                         const QString &t) {
    if (t.trimmed().isEmpty()) return;
    const std::optional<double> n = ControleSaisie::LireNombreEnTete(t);
    if (!n) {
      refuser(ControleSaisie::MessageNombre(libelle.isEmpty() ? colonne : libelle, t));
      return;
    }
    f = f.et(Filtre(colonne + QLatin1Char(' ') + QLatin1String(op) + QStringLiteral(" ?"),
                    {valeurNombre(*n)}));
  };
  // The captions serve only in the refusal message, where an empty one gives way to the column
  // name. The settings are numbered one below the columns: LibelleFree4 names Free5.
  const QString libelle5 = Parametres::Valeur(QStringLiteral("LibelleFree4")).trimmed();
  const QString libelle6 = Parametres::Valeur(QStringLiteral("LibelleFree5")).trimmed();
  plage(QStringLiteral("Free5"), libelle5, ">=", c.Free5B);
  plage(QStringLiteral("Free5"), libelle5, "<=", c.Free5H);
  plage(QStringLiteral("Free6"), libelle6, ">=", c.Free6B);
  plage(QStringLiteral("Free6"), libelle6, "<=", c.Free6H);
  // Tested after all the ranges rather than at each, so the rewritten turnover and telephone texts
  // are returned along with the message.
  if (!r.message.isEmpty()) return r;
  if (!c.Fonction.isEmpty()) {
    const QString pliee = TraitementChaines::SansAccents(c.Fonction);
    if (!pliee.isEmpty()) f = f.et(contient(fonctionRepliee(), pliee));
  }
  QStringList codes;
  for (const QString &item : c.Regions) codes += CodesRegion(item);
  // The codes of all selected regions go into one IN list: BRETAGNE and CORSE give six marks. With
  // no code the piece is left out, because MariaDB rejects "IN ()".
  if (!codes.isEmpty()) {
    QVariantList v;
    QStringList marques;
    for (const QString &code : codes) {
      v << code;
      marques << QStringLiteral("?");
    }
    f = f.et(Filtre(Sql::gauche(QStringLiteral("CP"), 2) + QStringLiteral(" IN (") +
                        marques.join(QLatin1Char(',')) + QLatin1Char(')'),
                    v));
  }
  f = f.et(avance(c.ChampAv, c.CondAv, c.ValeurAv));
  // The dates matter only with an event text: without one they are returned as typed and never
  // checked.
  if (!c.Action.isEmpty()) {
    if (r.dateDeb.isEmpty()) r.dateDeb = QStringLiteral("01/01/1970");
    if (r.dateFin.isEmpty()) r.dateFin = QStringLiteral("01/01/2030");
    const QDate debut = lireDate(r.dateDeb);
    if (!debut.isValid()) {
      r.message = QStringLiteral("Date de début incorrecte");
      return r;
    }
    const QDate fin = lireDate(r.dateFin);
    if (!fin.isValid()) {
      r.message = QStringLiteral("Date de fin incorrecte");
      return r;
    }
    const Filtre detail = contient(QStringLiteral("Detail"), c.Action);
    // The values follow the marks of the SQL below: end, start, then those of detail. The end is
    // the midnight after the last day and is excluded, so with 31/12/2024 an event at 18:00 that
    // day still passes.
    QVariantList v{Sql::valeurDate(QDateTime(fin.addDays(1), QTime(0, 0))),
                   Sql::valeurDate(QDateTime(debut, QTime(0, 0)))};
    v += detail.valeurs();
    f = f.et(Filtre(QStringLiteral("Societes.Num IN (SELECT NumSoc FROM Evenements WHERE "
                                   "DateEvenement < ? AND DateEvenement >= ? AND ") +
                        detail.sql() + QLatin1Char(')'),
                    v));
  }
  r.filtre = f;
  return r;
}

}  // namespace ReglesFiltre
