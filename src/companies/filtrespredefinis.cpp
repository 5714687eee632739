#include "companies/filtrespredefinis.h"

#include <QLocale>
#include <array>

#include "common/chaines.h"
#include "common/horloge.h"
#include "data/chiffreaffaires.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace FiltresPredefinis {

namespace {

// Candidates' private companies stay out; a company without category is not one of them.
const QString kNonCandidatsPredefinis =
    QStringLiteral("(Categorie IS NULL OR Categorie <> 'CANDIDATS')");

const std::array<const char *, NbEntrees> kLibelles{{
    "Prospects de moins de 30 jours",
    "Prospects de plus de 30 jours",
    "Propositions commerciales en attente émises dans les 60 jours",
    "",
    "Clients de moins de 30 jours",
    "Date anniversaire annuelle client dans moins de 30 jours",
    "Clients en créance",
    "Sociétés inactives",
    "",
    "Messages reçus depuis 5 jours",
    "Appels téléphoniques reçus depuis 5 jours",
    "Actions programmées pour les 5 prochains jours",
}};

QVariant datePredefinis(const QDateTime &dt) {
  return Sql::valeurDate(dt);
}

// Companies of the list that have a row of `sousRequete` (a SELECT of NumSoc).
Filtre parmi(const QString &sousRequete, const QVariantList &valeurs) {
  return Filtre(QStringLiteral("Num IN (") + sousRequete + QLatin1Char(')'), valeurs);
}

// The companies some finance documents name (`condition` on Finance, then `fin`, a GROUP BY):
// only the documents of companies the user may see are read.
Filtre parDocuments(const QString &condition, const QVariantList &valeurs,
                    const QString &fin = QString()) {
  const Filtre vus = Visibilite::Regle::courante().parSociete(QStringLiteral("Finance.NumSoc"));
  QString sql = QStringLiteral("SELECT NumSoc FROM Finance WHERE (") + condition +
                QLatin1Char(')');
  QVariantList v = valeurs;
  if (!vus.estVide()) {
    sql += QStringLiteral(" AND ") + vus.sql();
    v += vus.valeurs();
  }
  if (!fin.isEmpty()) sql += QLatin1Char(' ') + fin;
  return parmi(sql, v);
}

}  // namespace

QString Libelle(int index) {
  if (index < 0 || index >= NbEntrees) return QString();
  return QString::fromUtf8(kLibelles[size_t(index)]);
}

bool EstSeparateur(int index) {
  return index == 3 || index == 8;
}

int MoisFenetreAnniversaire(const QDate &aujourdhui) {
  const int m = aujourdhui.month();
  const int m30 = aujourdhui.addDays(30).month();
  // Months from today's to the one 30 days ahead (December to January is one).
  const int ecart = (m30 - m + 12) % 12;
  return ecart >= 2 ? m % 12 + 1 : m30;
}

Filtre Condition(int index, const QDateTime &maintenant) {
  const Filtre nonCandidats(kNonCandidatsPredefinis);
  switch (index) {
    case SocietesRecentes:
      return Filtre(QStringLiteral("DateCreation <= ? AND DateCreation >= ?"),
                    {datePredefinis(maintenant), datePredefinis(maintenant.addDays(-30))})
          .et(nonCandidats);
    case SocietesAnciennes:
      return Filtre(QStringLiteral("DateCreation <= ?"), {datePredefinis(maintenant.addDays(-30))})
          .et(nonCandidats);
    case PropositionsEnAttente:
      // Any category: candidates' private companies included.
      return parDocuments(QStringLiteral("(TypeDocument = 'Bon de commande' OR TypeDocument = "
                                         "'Devis' OR TypeDocument = 'Proposition commerciale') "
                                         "AND Etat = '' AND DateCreation > ?"),
                          {datePredefinis(maintenant.addDays(-60))});
    case ClientsRecents:
      return Filtre(QStringLiteral("DateClient <= ? AND DateClient >= ?"),
                    {datePredefinis(maintenant), datePredefinis(maintenant.addDays(-30))})
          .et(nonCandidats);
    case AnniversaireClient: {
      const QDate jour = maintenant.date();
      const QString mois = Sql::mois(QStringLiteral("DateClient"));
      const QString j = Sql::jour(QStringLiteral("DateClient"));
      // The second clause uses today's day number, as the window is read by users.
      return Filtre(QStringLiteral("((") + mois + QStringLiteral(" = ? AND ") + j +
                        QStringLiteral(" >= ?) OR (") + mois + QStringLiteral(" = ? AND ") + j +
                        QStringLiteral(" <= ?)) AND Categorie LIKE ?"),
                    {jour.month(), jour.day(), MoisFenetreAnniversaire(jour), jour.day(),
                     QStringLiteral("%CLIENT%")});
    }
    case ClientsEnCreance:
      // The companies whose debts ("Créances", one rule) come to more than nothing: what their
      // unpaid invoices leave once their credit notes not paid back are deducted.
      return nonCandidats.et(parDocuments(
          ChiffreAffaires::ConditionCreances(), {},
          QStringLiteral("GROUP BY NumSoc HAVING SUM(") +
              ChiffreAffaires::MontantSigneSql(QStringLiteral("TotalTTC")) +
              QStringLiteral(") > 0.005")));
    case MessagesRecus:
      return nonCandidats.et(
          parmi(QStringLiteral("SELECT NumSoc FROM Messages WHERE DateHeure > ?"),
                {datePredefinis(maintenant.addDays(-5))}));
    case AppelsRecus:
      return nonCandidats.et(
          parmi(QStringLiteral("SELECT NumSoc FROM Evenements WHERE DateEvenement > ? AND "
                               "Detail LIKE ?"),
                {datePredefinis(maintenant.addDays(-5)), QStringLiteral("%appel%")}));
    case ActionsProgrammees:
      return nonCandidats.et(
          parmi(QStringLiteral("SELECT NumSoc FROM Evenements WHERE DateEvenement > "
                               "DateCreationEvt AND DateEvenement >= ? AND DateEvenement <= ?"),
                {datePredefinis(maintenant), datePredefinis(maintenant.addDays(5))}));
    default:
      return Filtre();
  }
}

Filtre Inactives(const QDate &limite) {
  if (!limite.isValid()) return Filtre();
  // A grouped maximum: one pass over the events' (NumSoc, DateEvenement) index. Any time of
  // the limit day counts as on that day.
  return Filtre(kNonCandidatsPredefinis)
      .et(parmi(QStringLiteral("SELECT NumSoc FROM Evenements GROUP BY NumSoc "
                               "HAVING MAX(DateEvenement) < ?"),
                {datePredefinis(QDateTime(limite.addDays(1), QTime(0, 0)))}));
}

QDate DateSaisie(const QString &reponse) {
  if (!TraitementChaines::EstDate(reponse)) return QDate();
  const QString t = reponse.trimmed();
  const QLocale &fr = Horloge::localeFr();
  // Two-digit years read as the usual window: 00-29 this century, 30-99 the last.
  const auto siecle = [](QDate d) { return d.isValid() && d.year() < 1930 ? d.addYears(100) : d; };
  for (const char *f :
       {"d/M/yyyy", "d-M-yyyy", "d.M.yyyy", "yyyy-M-d", "yyyy/M/d", "d MMMM yyyy", "d MMM yyyy"})
    if (const QDate d = fr.toDate(t, QLatin1String(f)); d.isValid()) return d;
  for (const char *f : {"d/M/yy", "d-M-yy", "d.M.yy"})
    if (const QDate d = fr.toDate(t, QLatin1String(f)); d.isValid()) return siecle(d);
  if (const QDate d = fr.toDate(t, QStringLiteral("MMMM yyyy")); d.isValid()) return d;
  if (const QDate d = fr.toDate(t, QStringLiteral("dddd d MMMM yyyy")); d.isValid()) return d;
  if (const QDate d = fr.toDate(t, QStringLiteral("d MMMM")); d.isValid())
    return QDate(Horloge::aujourdhui().year(), d.month(), d.day());
  for (const char *f :
       {"d/M/yyyy H:mm", "d/M/yyyy H:mm:ss", "yyyy-M-d H:mm:ss", "yyyy-M-dTH:mm:ss"})
    if (const QDateTime d = fr.toDateTime(t, QLatin1String(f)); d.isValid()) return d.date();
  return QDate();
}

}  // namespace FiltresPredefinis
