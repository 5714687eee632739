/*
 * Measures the outcome of a campaign: Construire turns it into statements, Calculer runs them one
 * after another through the reader it is given, and the functions at the end word the figures. The
 * statements share one condition on Evenements, the campaign's code in Detail on the campaign's
 * day; from the replies on, it serves as a subquery that gives the companies. Calculer returns
 * what it has at the first failure, so a missing figure also means that the later ones are
 * missing.
 */
#include "reports/statcampagne.h"

#include <cmath>

#include "data/base.h"
#include "data/chiffreaffaires.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace StatCampagne {

namespace {

// A null or unreadable value gives 0. In the default rounding mode a half goes to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
qint64 statCampagne_entier(const QVariant &v) {
  return qint64(std::nearbyint(v.toDouble()));
}

// The first value of a statement's first row; nullopt when it failed or gave no row.
std::optional<QVariant> statCampagne_valeur(const DonneesTableau::Lecteur &lire, const Filtre &f) {
  const DonneesTableau::Resultat r = lire(f);
  if (!r.ok || r.lignes.isEmpty() || r.lignes.first().isEmpty()) return std::nullopt;
  return r.lignes.first().first();
}

}  // namespace

bool EstEmailing(const QString &type) {
  return type == QLatin1String("Mailing") || type == QLatin1String("E-mailing") ||
         type == QLatin1String("Emailing");
}

QString Titre(const Campagne &c) {
  return c.type + QStringLiteral(" du ") + c.date;
}

qint64 Destinataires(const QString &texte) {
  QString t = texte.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  int i = 0;
  while (i < t.size() && (t.at(i).isDigit() || t.at(i) == QLatin1Char('.') ||
                          (i == 0 && t.at(i) == QLatin1Char('-'))))
    ++i;
  return qint64(std::nearbyint(t.left(i).toDouble()));
}

QDate JourCampagne(const QString &date) {
  QDate d = QDate::fromString(date.trimmed().left(10), QStringLiteral("dd/MM/yyyy"));
  // Tried only when the fixed format fails, so 03/04/2024 is 3 April whatever LireDateTexte would
  // make of it.
  if (!d.isValid()) Systeme::LireDateTexte(date.trimmed().left(10), &d);
  return d;
}

Requetes Construire(const Campagne &c) {
  Requetes r;
  const QDate jour = JourCampagne(c.date);
  const QVariant debut = QDateTime(jour, QTime(0, 0));
  // The day runs from midnight up to, but not including, the next midnight. The follow-up
  // statements start at this same instant, so no event falls in both periods.
  const QVariant lendemain = QDateTime(jour.addDays(1), QTime(0, 0));
  // For num 12 the pattern is %(CPG12)%; the closing bracket keeps campaign 123 out. The escaping
  // of num goes with the clause added after LIKE ? below.
  const QString code = QLatin1Char('%') +
                       Sql::echapperLike(QStringLiteral("(CPG") + c.num + QLatin1Char(')')) +
                       QLatin1Char('%');
  const QString like = QStringLiteral(" LIKE ?") + Sql::clauseEchappement();
  // Only the companies the user may see are counted (Visibilite).
  const Filtre vus = Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"));
  const QString duJour = QStringLiteral(
                             "FROM Evenements WHERE DateCreationEvt >= ? AND DateCreationEvt < ? "
                             "AND Detail") +
                         like + (vus.estVide() ? QString() : QStringLiteral(" AND ") + vus.sql());
  // The values stand in the order of the ? in duJour: the two dates, the code, then those of the
  // visibility rule. A condition added to the text needs its value at the same place here.
  const QVariantList duJourValeurs = QVariantList{debut, lendemain, code} + vus.valeurs();
  const QString atteint =
      EstEmailing(c.type) ? QStringLiteral("%Envoi réussi%") : QStringLiteral("%Appelé%");
  r.realises = Filtre(
      QStringLiteral("SELECT COUNT(*) AS nb ") + duJour + QStringLiteral(" AND Detail LIKE ?"),
      duJourValeurs + QVariantList{atteint});
  r.echecs = Filtre(
      QStringLiteral("SELECT COUNT(*) AS nb ") + duJour + QStringLiteral(" AND Detail LIKE ?"),
      duJourValeurs + QVariantList{QStringLiteral("%Echec%")});
  // The companies the campaign reached: every later statement reads them from this subquery.
  const QString sous = QStringLiteral("SELECT NumSoc ") + duJour;
  const QVariantList valeursSous = duJourValeurs;
  r.societes = Filtre(QStringLiteral("SELECT COUNT(DISTINCT NumSoc) AS nb ") + duJour, valeursSous);
  // The ? of the outer statement come before the subquery in the text, so their values come before
  // valeursSous.
  r.reponses = Filtre(QStringLiteral("SELECT COUNT(DISTINCT NumSoc) AS nb FROM Evenements WHERE "
                                     "DateCreationEvt >= ? AND Detail LIKE ? AND NumSoc IN (") +
                          sous + QLatin1Char(')'),
                      QVariantList{lendemain, QStringLiteral("%Réception E-mail%")} + valeursSous);
  // Events whose Utilisateur begins with SYST are not counted as actions; neither are those where
  // it is null, since NOT LIKE is not true on a null.
  r.actions =
      Filtre(QStringLiteral("SELECT COUNT(DISTINCT NumSoc) AS nb FROM Evenements WHERE "
                            "DateCreationEvt >= ? AND Utilisateur NOT LIKE ? AND NumSoc IN (") +
                 sous + QLatin1Char(')'),
             QVariantList{lendemain, QStringLiteral("SYST%")} + valeursSous);
  r.categories =
      Filtre(QStringLiteral("SELECT Categorie, COUNT(*) AS nb FROM Societes WHERE Num IN (") +
                 sous + QStringLiteral(") GROUP BY Categorie ORDER BY Categorie"),
             valeursSous);
  // Invoices and proposals as every figure counts them (data/chiffreaffaires.h).
  // The invoices' amount is the turnover: credit notes typed by hand subtract from it.
  const auto finance = [&](const char *agregat, const QString &condition) {
    // The condition must bring no ? of its own, because only lendemain and the values of the
    // subquery are bound.
    return Filtre(QStringLiteral("SELECT %1 AS nb FROM Finance WHERE DateCreation >= ? AND %2 AND "
                                 "NumSoc IN (")
                          .arg(QLatin1String(agregat), condition) +
                      sous + QLatin1Char(')'),
                  QVariantList{lendemain} + valeursSous);
  };
  r.nbDevis = finance("COUNT(*)", ChiffreAffaires::ConditionPropositions());
  // Kept in a variable because finance takes a plain pointer, which must stay valid during both
  // calls that use it.
  const QByteArray somme =
      ("SUM(" + ChiffreAffaires::MontantSigneSql(QStringLiteral("TotalTTC")) + u')').toLatin1();
  r.montantDevis = finance(somme.constData(), ChiffreAffaires::ConditionPropositions());
  r.nbFactures = finance("COUNT(*)", ChiffreAffaires::ConditionFactures());
  // The amount rests on another condition than the count above, so the two figures need not cover
  // the same rows.
  r.montantFactures = finance(somme.constData(), ChiffreAffaires::ConditionChiffreAffaires());
  return r;
}

Resultats Calculer(qint64 destinataires, const Requetes &r, const DonneesTableau::Lecteur &lire) {
  Resultats s;
  s.destinataires = destinataires;
  // Without recipients no statement is run, and the other figures stay empty.
  if (destinataires < 1) return s;
  // Returns false only when the statement failed or gave no row; a count of 0 is a result and lets
  // the calculation go on.
  const auto nombre = [&](const Filtre &f, std::optional<qint64> *cible) {
    const std::optional<QVariant> v = statCampagne_valeur(lire, f);
    if (v) *cible = statCampagne_entier(*v);
    return v.has_value();
  };
  if (!nombre(r.realises, &s.realises) || !nombre(r.echecs, &s.echecs)) return s;
  std::optional<qint64> societes;
  // The order of the test matters: *societes may be read only once nombre has filled it.
  if (!nombre(r.societes, &societes) || *societes < 1) return s;
  if (!nombre(r.reponses, &s.reponses) || !nombre(r.actions, &s.actions)) return s;
  const DonneesTableau::Resultat cat = lire(r.categories);
  if (!cat.ok) return s;
  QList<QPair<QString, qint64>> categories;
  for (const QVariantList &l : cat.lignes)
    if (l.size() >= 2) categories.append({l.at(0).toString(), statCampagne_entier(l.at(1))});
  // Set even when the list is empty, which tells "no category found" from "not computed".
  s.categories = categories;
  const auto montant = [&](const Filtre &f, std::optional<std::optional<double>> *cible) {
    const DonneesTableau::Resultat m = lire(f);
    if (!m.ok) return false;
    // The outer value records that the statement ran. A SUM over no rows gives one row holding
    // null, so the inner value is filled only when there is an amount.
    cible->emplace();
    if (!m.lignes.isEmpty() && !m.lignes.first().isEmpty() && !m.lignes.first().first().isNull())
      (*cible)->emplace(m.lignes.first().first().toDouble());
    return true;
  };
  if (!nombre(r.nbDevis, &s.nbDevis) || !montant(r.montantDevis, &s.montantDevis)) return s;
  if (!nombre(r.nbFactures, &s.nbFactures)) return s;
  montant(r.montantFactures, &s.montantFactures);
  return s;
}

Resultats Calculer(const Campagne &c) {
  return Calculer(Destinataires(c.nbDestinataires), Construire(c), DonneesTableau::LecteurCommun());
}

QString TexteNombre(qint64 n) {
  return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

QString TexteMontant(const std::optional<double> &v) {
  // No document: nothing was sold, which reads as an amount of 0.
  const qint64 n = v ? qint64(std::nearbyint(*v)) : 0;
  // Whole euros, the thousands apart as French amounts are written.
  const QString chiffres = QString::number(n < 0 ? -n : n);
  QString groupes;
  for (qsizetype i = 0; i < chiffres.size(); ++i) {
    // Groups are counted from the right: in 1250, three digits remain at i = 1, so the blank goes
    // before the 2. The sign is kept out of chiffres and does not disturb the count.
    if (i > 0 && (chiffres.size() - i) % 3 == 0) groupes += QChar(0x00A0);
    groupes += chiffres.at(i);
  }
  return (n < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + groupes + QStringLiteral(" €");
}

QString LigneCategorie(const QString &categorie, qint64 nb) {
  // Padding first and cutting afterwards gives short and long names the same width of 30.
  return (categorie + QString(30, QLatin1Char(' '))).left(30) + TexteNombre(nb);
}

}  // namespace StatCampagne
