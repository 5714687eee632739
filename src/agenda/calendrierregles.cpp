/*
 * Holds the rules the agenda's views apply to an event (week key, company label, colour, done
 * test) and the reading of event rows. Both period and single-event reads go through LireLignes,
 * which adds the visibility condition to the caller's own and turns each row into an
 * EvenementAgenda. The rules work on those rows without touching the database.
 */
#include "agenda/calendrierregles.h"

#include "data/sql.h"
#include "data/visibilite.h"
#include "events/evenement.h"

namespace ReglesCalendrier {

int JourSemaine(const QDate &jour) {
  // Qt numbers Monday 1 to Sunday 7; the modulo turns Sunday into 0, so it becomes 1 and Monday 2.
  return jour.dayOfWeek() % 7 + 1;
}

QDate DebutSemaine(const QDate &jourConsulte) {
  // Wednesday is number 4, so 2 - 4 goes back two days to Monday; Sunday is 1 and goes forward one
  // day.
  return jourConsulte.addDays(2 - JourSemaine(jourConsulte));
}

// That day was a Thursday, while DebutSemaine gives Mondays, so it can't equal the key of a valid
// day.
QDate PeriodeForcee() {
  return QDate(1970, 1, 1);
}

QString TexteDate(const QDateTime &date) {
  if (date.time() == QTime(0, 0)) return date.toString(QStringLiteral("dd/MM/yyyy"));
  return date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString LibelleSociete(qint64 numSoc, const QString &raisonSociale) {
  if (numSoc < 0 || raisonSociale.isNull()) return QString();
  QString l = raisonSociale;
  // Removed before the cut: "PARTICULIER DUPONT" gives "DUPONT", where cutting first would leave
  // only "DU" of the name.
  l.remove(QStringLiteral("PARTICULIER "));
  return l.left(14);
}

// Types are compared exactly, accents and case included. An empty result tells the month builder
// and the week refresh to leave the box's colour alone.
QString LettreCouleur(const QString &type) {
  if (type == QStringLiteral("Contact téléphonique")) return QStringLiteral("B");
  // A quote or an order is a commercial document, coloured as billing is.
  if (type == QStringLiteral("Facturation / Règlement") ||
      type == QStringLiteral("Bon de commande / Devis"))
    return QStringLiteral("R");
  if (type == QStringLiteral("Congés")) return QStringLiteral("J");
  if (type == QStringLiteral("Rendez-vous / Entretien") || type == QStringLiteral("Réunion") ||
      type == QStringLiteral("Formation"))
    return QStringLiteral("V");
  return QString();
}

bool EstFaitMois(const EvenementAgenda &e) {
  // An event entered at 15:00 for 10:00 the same day counts as done; without a valid creation date
  // only the text decides.
  return ::Evenement::EstRealise(e.Detail) ||
         (e.DateCreationEvt.isValid() && e.DateCreationEvt >= e.DateEvenement);
}

QString LigneResume(const QString &libelle, const QString &type) {
  // Escaped because the summary is HTML: a "&" or an angle bracket in a company name must show as
  // plain text.
  return libelle.toHtmlEscaped() + QStringLiteral(" - ") + type.toHtmlEscaped() +
         QStringLiteral("<br>");
}

}  // namespace ReglesCalendrier

namespace DonneesCalendrier {

namespace {

// The company's name comes with the row: one query for the period instead of one per event.
const QString Colonnes = QStringLiteral(
    "SELECT e.Num, e.NumSoc, e.DateEvenement, e.DateCreationEvt, e.Detail, e.Utilisateur, "
    "s.Num, s.RaisonSociale FROM Evenements e LEFT JOIN Societes s ON s.Num = e.NumSoc");

// Values are read by position, so any change to the column list in `Colonnes` must be matched
// here.
EvenementAgenda lire(const QSqlQuery &q) {
  EvenementAgenda e;
  e.Num = q.value(0).toLongLong();
  e.NumSocNul = q.value(1).isNull();
  e.NumSoc = e.NumSocNul ? -1 : q.value(1).toLongLong();
  e.DateEvenement = Sql::lireDateHeure(q.value(2));
  e.DateCreationEvt = Sql::lireDateHeure(q.value(3));
  e.Detail = q.value(4).toString();
  e.Utilisateur = q.value(5).toString();
  // The joined s.Num tells whether the company row exists. An existing row with a null name gets
  // an empty, non-null string, so a null RaisonSociale keeps meaning "no such row".
  if (!q.value(6).isNull()) {
    e.RaisonSociale = q.value(7).toString();
    if (e.RaisonSociale.isNull()) e.RaisonSociale = QLatin1String("");
  }
  return e;
}

}  // namespace

Filtre Visibles(const QString &colonne) {
  return Visibilite::Regle::courante().parSociete(colonne);
}

QList<EvenementAgenda> LireLignes(const Filtre &condition, const QString &ordre, bool *ok) {
  QSqlQuery q = Sql::executerFiltre(Colonnes, condition.et(Visibles()), ordre);
  if (ok) *ok = q.isActive();
  QList<EvenementAgenda> r;
  while (q.next()) r << lire(q);
  return r;
}

QList<EvenementAgenda> Evenements(const QString &utilisateur, const QDate &debut, const QDate &fin,
                                  bool avecJournal, bool *ok) {
  QString sql =
      QStringLiteral("e.Utilisateur IN (?, ?) AND e.DateEvenement >= ? AND e.DateEvenement < ?");
  if (!avecJournal) sql += QStringLiteral(" AND e.DateEvenement <> e.DateCreationEvt");
  // The values follow the order of the question marks. Both bounds are midnights, so an event at
  // 00:00 on `fin` belongs to the next period.
  return LireLignes(Filtre(sql, {utilisateur, ::Evenement::UtilisateurTous(),
                                 QDateTime(debut, QTime(0, 0)), QDateTime(fin, QTime(0, 0))}),
                    QStringLiteral("ORDER BY e.DateEvenement DESC, e.Num"), ok);
}

std::optional<EvenementAgenda> Evenement(qint64 num, const QString &utilisateur, const QDate &debut,
                                         const QDate &fin) {
  const QList<EvenementAgenda> l =
      LireLignes(Filtre(QStringLiteral("e.Num = ? AND e.Utilisateur IN (?, ?) AND "
                                       "e.DateEvenement >= ? AND e.DateEvenement < ?"),
                        {num, utilisateur, ::Evenement::UtilisateurTous(),
                         QDateTime(debut, QTime(0, 0)), QDateTime(fin, QTime(0, 0))}));
  // A failed read also ends here, as it gives an empty list.
  if (l.isEmpty()) return std::nullopt;
  return l.first();
}

}  // namespace DonneesCalendrier
