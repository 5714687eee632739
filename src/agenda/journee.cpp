/*
 * Builds the rows of one user's day and decides how each is marked. Charger reads the events of
 * the day, passes each through HeureEvenement, Genre and Marque, then appends the recurring
 * records when the day is the current user's own. EnGras and EnRouge read the mark back for
 * display, and AFaire counts with EnGras so that the count follows the bold rows. Cle and
 * SocieteDeCle are a pair: a change to the key's form must be made in both.
 */
#include "agenda/journee.h"

#include <QSqlQuery>
#include <algorithm>

#include "agenda/calendrierregles.h"
#include "agenda/listeactions.h"
#include "data/sql.h"
#include "events/analysetexte.h"
#include "events/evenement.h"

namespace Journee {

namespace {

// The date text's slot: the day, then -1 at midnight, else the hour and the tens of minutes.
std::pair<QDate, int> journee_tranche(const QDateTime &d) {
  const QTime t = d.time();
  const bool minuit = t.hour() == 0 && t.minute() == 0 && t.second() == 0;
  // 14:37 gives 14 × 6 + 3 = 87. Midnight has its own value, so 00:00:00 and 00:05 (slot 0) do not
  // match.
  return {d.date(), minuit ? -1 : t.hour() * 6 + t.minute() / 10};
}

}  // namespace

QString MarqueFaite() {
  return QStringLiteral("Ok");
}

QString MarqueImportante() {
  return QStringLiteral("+");
}

QString Recurrent() {
  return QStringLiteral("Récurrent");
}

QString HeureEvenement(const QDateTime &date) {
  const QTime t = date.time();
  if (t.hour() == 0 && t.minute() == 0 && t.second() == 0) return QString();
  return t.toString(QStringLiteral("HH:mm:ss"));
}

bool MemeTranche(const QDateTime &a, const QDateTime &b) {
  // Without this, two invalid dates would compare equal and mark the event as done.
  if (!a.isValid() || !b.isValid()) return false;
  return journee_tranche(a) == journee_tranche(b);
}

QString Marque(const QDateTime &dateEvenement, const QDateTime &dateCreation,
               const QString &detail) {
  const bool realise = detail.contains(::Evenement::TexteRealise(), Qt::CaseInsensitive);
  // The tests run in order and a later one overrides. An IMPORTANT event set for 14:37 and entered
  // at 14:32 first gets "+", then "Ok", since both times fall in slot 87.
  QString m;
  if ((dateEvenement.isValid() && dateCreation.isValid() && dateEvenement <= dateCreation) ||
      realise)
    m = MarqueFaite();
  if (detail.toUpper().contains(QStringLiteral("IMPORTANT")) && !realise) m = MarqueImportante();
  if (MemeTranche(dateEvenement, dateCreation)) m = MarqueFaite();
  return m;
}

QString Genre(const QString &detail) {
  QString g = ModEvenements::DeterminerTypeAction(detail);
  if (detail.left(9) == QLatin1String("Processus")) g += QStringLiteral(" (Processus)");
  return g;
}

QString TexteRecurrent(const QString &detail) {
  const qsizetype i = detail.indexOf(QStringLiteral("vous avez écrit"));
  // The 18 below is the 15 characters of the phrase plus 3. After " :" it takes only the first
  // character of a CR LF pair, and the loop removes the rest.
  if (i < 0) return detail;
  // The phrase, its " :" and the line break after it go.
  QString t = detail.mid(i + 18);
  while (t.startsWith(QLatin1Char('\r')) || t.startsWith(QLatin1Char('\n'))) t.remove(0, 1);
  return t;
}

QString Cle(qint64 numSoc, int n) {
  return QString::number(numSoc) + QStringLiteral("n ") + QString::number(n);
}

qint64 SocieteDeCle(const QString &cle) {
  const QString t = cle.trimmed();
  qsizetype fin = 0;
  // A sign is accepted because a row without company has the key "-1n 4", which must read back as
  // -1.
  if (fin < t.size() && (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+'))) ++fin;
  while (fin < t.size() && t.at(fin).isDigit()) ++fin;
  bool ok = false;
  // No digits, a lone sign or a number too large for 64 bits fails the conversion and gives 0.
  const qint64 n = t.left(fin).toLongLong(&ok);
  return ok ? n : 0;
}

bool EnGras(const QString &marque) {
  return marque.isEmpty() || marque == MarqueImportante();
}

bool EnRouge(const QString &marque) {
  return marque == MarqueImportante();
}

int AFaire(const QList<LigneJour> &lignes) {
  // Recurring rows carry an empty mark, so they count as still to do.
  return int(std::count_if(lignes.cbegin(), lignes.cend(),
                           [](const LigneJour &l) { return EnGras(l.Marque); }));
}

QList<LigneJour> Charger(const QString &utilisateur, const QDate &jour, const QString &courant,
                         const QList<Principale::Recurrent> &recurrents, bool *ok) {
  QList<LigneJour> r;
  // The company's name comes with the row; a missing company gives an empty name.
  QSqlQuery q = Sql::executerFiltre(
      QStringLiteral("SELECT e.NumSoc, e.DateEvenement, e.DateCreationEvt, e.Detail, "
                     "e.Utilisateur, s.RaisonSociale FROM Evenements e LEFT JOIN Societes s "
                     "ON s.Num = e.NumSoc AND e.NumSoc > 0"),
      Filtre(QStringLiteral("e.Utilisateur = ? AND e.DateEvenement >= ? AND e.DateEvenement < ?"),
             {utilisateur, QDateTime(jour, QTime(0, 0)), QDateTime(jour.addDays(1), QTime(0, 0))})
          .et(DonneesCalendrier::Visibles()),
      QStringLiteral("ORDER BY e.DateEvenement, e.Utilisateur, e.Num") + Sql::limite(MaxLignes));
  // A failed query leaves the loop below without rows; this flag is what tells it from an empty
  // day.
  if (ok) *ok = q.isActive();
  while (q.next()) {
    LigneJour l;
    l.NumSoc = q.value(0).isNull() ? -1 : q.value(0).toLongLong();
    const QDateTime date = Sql::lireDateHeure(q.value(1));
    const QDateTime creation = Sql::lireDateHeure(q.value(2));
    const QString detail = q.value(3).toString();
    l.Heure = HeureEvenement(date);
    l.Utilisateur = q.value(4).toString();
    l.Societe = l.NumSoc > 0 ? q.value(5).toString() : QString();
    l.Detail = Genre(detail);
    l.Marque = Marque(date, creation, detail);
    r << l;
  }
  // The recurring records are the current user's own: they belong in his day only.
  if (utilisateur != courant) return r;
  for (const Principale::Recurrent &rec : recurrents) {
    if (!ListeActions::RecurrentLeJour(rec, courant, jour)) continue;
    LigneJour l;
    l.NumSoc = rec.NumSoc;
    // The whole date text goes here, and the mark keeps its empty default, which shows the row in
    // bold.
    l.Heure = ReglesCalendrier::TexteDate(rec.DateEvenement);
    l.Utilisateur = rec.Utilisateur;
    l.Societe = Recurrent();
    l.Detail = TexteRecurrent(rec.Detail);
    r << l;
  }
  return r;
}

}  // namespace Journee
