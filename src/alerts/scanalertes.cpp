/*
 * Finds what deserves an alert in three passes: received messages, alerts of the automatic
 * processes, and planned events. Each pass reads candidate rows, filters them in code, records the
 * alert as shown and then hands it to `lever`, so the recording always precedes the display.
 * Messages are marked in the database and process alerts through ModProcessus, while reminder
 * marks sit in a MarquesRappel in memory and vanish when the program ends. The settings and the
 * clock come in as parameters, so a pass works on one fixed user and moment. AlerteTousMails and
 * AlerteActions are loaded here but not tested by the passes: the caller decides which ones to
 * run.
 */
#include "alerts/scanalertes.h"

#include "common/journal.h"
#include "common/principale.h"
#include "data/droits.h"
#include "data/parametres.h"
#include "data/processus.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "events/evenement.h"

namespace Alertes {

namespace {

const QString kLieuScan = QStringLiteral("afficher alerte");

// A blank first argument matches nothing, so two blank addresses do not count as equal. Callers
// therefore pass the setting first and the message's address second.
bool memeAdresse(const QString &a, const QString &b) {
  const QString x = a.trimmed();
  return !x.isEmpty() && x.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// "vu NOT LIKE ?" for the user's mark, with its bound value.
QString sansMarque(const QString &utilisateur, QVariantList *valeurs) {
  // The name is escaped so that a "%" or "_" in it is not taken as a LIKE wildcard. The pattern is
  // appended while the clause is being built, so call this exactly where its "?" falls in the
  // statement.
  valeurs->append(QStringLiteral("%") + Sql::echapperLike(MarqueVu(utilisateur)) +
                  QStringLiteral("%"));
  return QStringLiteral("vu NOT LIKE ?") + Sql::clauseEchappement();
}

}  // namespace

ReglagesScan ReglagesScan::DuProgramme() {
  ReglagesScan r;
  r.Utilisateur = principale().Utilisateur;
  r.AlerteTousMails = Parametres::Coche(QStringLiteral("AlerteTousMails"));
  r.AlerteActions = Parametres::Coche(QStringLiteral("AlerteActions"));
  r.MonEmail = Parametres::Valeur(QStringLiteral("MonEmail"));
  r.EmailSociete = Parametres::Valeur(QStringLiteral("EmailSociete"));
  for (int i = 0; i < 4; ++i) {
    // The setting keys count from 1 and the arrays from 0: EmailConnu1 and Alerte1 fill index 0.
    const QString n = QString::number(i + 1);
    r.EmailConnu[i] = Parametres::Valeur(QStringLiteral("EmailConnu") + n);
    r.Alerte[i] = Parametres::Coche(QStringLiteral("Alerte") + n);
  }
  r.Droit12 = Fonctionnel::Droit(12);
  r.ModeAuto = principale().Argument == QLatin1String("Auto");
  return r;
}

// --- e-mail ----------------------------------------------------------------------------------

QString MarqueVu(const QString &utilisateur) {
  // The brackets delimit the name: searching for "(AL)" does not find "(ALB)", so one user's mark
  // cannot pass for that of another whose name contains it.
  return QLatin1Char('(') + utilisateur + QLatin1Char(')');
}

bool EstAdresse(const ReglagesScan &r, const QString &destinataire) {
  return memeAdresse(r.MonEmail, destinataire) || memeAdresse(r.EmailSociete, destinataire);
}

bool MessageAlerte(const ReglagesScan &r, const QString &destinataire, const QString &retirePar,
                   const QString &expediteur, const QString &contenu) {
  // This test comes before the rights: right 12 or a watched sender raises nothing for a message
  // addressed to someone else.
  if (!EstAdresse(r, destinataire) || contenu.trimmed().isEmpty()) return false;
  if (r.Droit12 ||
      Visibilite::MailPersonnel(destinataire, retirePar, r.MonEmail, QString(), r.Utilisateur))
    return true;
  // A ticked box with a blank address matches no sender, because memeAdresse refuses a blank first
  // argument.
  for (int i = 0; i < 4; ++i)
    if (r.Alerte[i] && memeAdresse(r.EmailConnu[i], expediteur)) return true;
  return false;
}

ResultatEmails PasseEmails(const ReglagesScan &r, const QDateTime &maintenant, const Lever &lever) {
  ResultatEmails res;
  // The values must stay in the order of the "?" signs: the date limit, then the pattern added by
  // sansMarque, then those of the company filter.
  QVariantList valeurs{maintenant.addDays(-2)};
  QString sql =
      QStringLiteral(
          "SELECT Num, NumSoc, nomExpediteur, EmailExpediteur, emaildestinataire, Sujet, "
          "Contenu, Utilisateur FROM Messages WHERE DateHeure > ? AND vu IS NOT NULL AND ") +
      sansMarque(r.Utilisateur, &valeurs) + QStringLiteral(" AND Type = ''");
  // No mail of a company the user may not see.
  if (const Filtre visibles = Visibilite::Regle::courante().parSociete(QStringLiteral("NumSoc"));
      !visibles.estVide()) {
    sql += QStringLiteral(" AND ") + visibles.sql();
    valeurs += visibles.valeurs();
  }
  sql += QStringLiteral(" ORDER BY Num");
  bool ok = false;
  const QList<QVariantMap> lignes = Sql::lignes(sql, valeurs, &ok);
  if (!ok) {
    res.ok = false;
    return res;
  }
  // Counted before filtering, so `lignes` can exceed `alertes`.
  res.lignes = int(lignes.size());
  for (const QVariantMap &l : lignes) {
    const QString contenu = l.value(QStringLiteral("Contenu")).toString();
    // A rejected message gets no mark. It is read again at each pass until it is more than two
    // days old, and can still alert if the settings change meanwhile.
    if (!MessageAlerte(r, l.value(QStringLiteral("emaildestinataire")).toString(),
                       l.value(QStringLiteral("Utilisateur")).toString(),
                       l.value(QStringLiteral("EmailExpediteur")).toString(), contenu))
      continue;
    const qint64 num = l.value(QStringLiteral("Num")).toLongLong();
    // Marked first, and only where the mark is still missing: another copy of the program
    // that got there first has shown it already.
    QVariantList v{MarqueVu(r.Utilisateur), num};
    // The bound values run mark, number, pattern: the first is appended to vu, the second picks
    // the row, and sansMarque adds the third for the closing condition.
    const QString maj = QStringLiteral("UPDATE Messages SET vu = ") +
                        Sql::concat({QStringLiteral("vu"), QStringLiteral("?")}) +
                        QStringLiteral(" WHERE Num = ? AND ") + sansMarque(r.Utilisateur, &v);
    const int n = Sql::lignesModifiees(Sql::executer(maj, v));
    // A negative count means the update failed. The pass stops without raising this message, since
    // it would come back at the next pass if shown unmarked.
    if (n < 0) {
      Systeme::LogDebug(kLieuScan, QStringLiteral("marque"), QString::number(num));
      res.ok = false;
      return res;
    }
    if (n == 0) continue;
    ++res.alertes;
    if (lever)
      lever(AlerteEmail(num, l.value(QStringLiteral("NumSoc")).toLongLong(),
                        l.value(QStringLiteral("nomExpediteur")).toString(),
                        l.value(QStringLiteral("Sujet")).toString(),
                        TexteAvantMarqueOutlook(contenu)));
  }
  return res;
}

// --- reminders -------------------------------------------------------------------------------

double EcartMinutes(const QTime &maintenant, const QTime &evenement) {
  // Event at 14:10 and now 14:00 gives -10; event at 13:45 gives +15. Nothing wraps at midnight:
  // an event at 23:55 seen at 00:05 gives -1430, outside both windows.
  return (evenement.msecsTo(maintenant)) / 60000.0;
}

FenetreRappel FenetreDe(double ecart) {
  // All the bounds are strict, so a gap of exactly -15, -1 or 30 gives Aucune.
  if (ecart > -15 && ecart < -1) return FenetreRappel::Quinze;
  if (ecart > -1 && ecart < 30) return FenetreRappel::Immediat;
  return FenetreRappel::Aucune;
}

QString MotFenetre(FenetreRappel f) {
  switch (f) {
    case FenetreRappel::Quinze:
      return QStringLiteral(" Dans 15 minutes");
    case FenetreRappel::Immediat:
      return QStringLiteral(" Immédiat");
    case FenetreRappel::Aucune:
      break;
  }
  return QString();
}

// Each window has its own set, so one event can be reminded twice: once as Quinze, then once as
// Immediat. Aucune is never contained, and Ajouter ignores it.
bool MarquesRappel::Contient(FenetreRappel f, qint64 numEvt) const {
  if (f == FenetreRappel::Quinze) return m_quinze.contains(numEvt);
  if (f == FenetreRappel::Immediat) return m_immediat.contains(numEvt);
  return false;
}

void MarquesRappel::Ajouter(FenetreRappel f, qint64 numEvt) {
  if (f == FenetreRappel::Quinze) m_quinze.insert(numEvt);
  if (f == FenetreRappel::Immediat) m_immediat.insert(numEvt);
}

void MarquesRappel::Vider() {
  m_quinze.clear();
  m_immediat.clear();
}

// One instance for the whole run, created at the first call. After a restart an event still inside
// its window is reminded again.
MarquesRappel &Marques() {
  static MarquesRappel m;
  return m;
}

Alerte AlerteDeProcessus(const QString &societe, const QString &message) {
  // A blank company name leaves the message alone, without the empty lines that would otherwise
  // precede it.
  Alerte a = AlerteProcessus(false, societe.trimmed().isEmpty()
                                        ? message
                                        : societe.trimmed() + QStringLiteral("\r\n\r\n") + message);
  return a;
}

ResultatAlertesProcessus PasseAlertesProcessus(const ReglagesScan &r, const QDateTime &maintenant,
                                               const Lever &lever) {
  ResultatAlertesProcessus res;
  // Leaving here reports ok with no alert and marks nothing, so the alerts remain pending.
  if (r.ModeAuto || r.Utilisateur.trimmed().isEmpty()) return res;
  bool ok = false;
  const QList<ModProcessus::AlerteEnAttente> alertes =
      ModProcessus::AlertesEnAttente(r.Utilisateur, maintenant, &ok);
  // A failed read is reported but does not end the pass: whatever the list holds is still handled.
  res.ok = ok;
  for (const ModProcessus::AlerteEnAttente &a : alertes) {
    // An alert that could not be marked is neither counted nor raised.
    if (!ModProcessus::MarquerAlerteRemise(a, r.Utilisateur, maintenant)) continue;
    ++res.alertes;
    if (lever) lever(AlerteDeProcessus(a.societe, a.message));
  }
  return res;
}

ResultatRappels PasseRappels(const ReglagesScan &r, const QDateTime &maintenant,
                             MarquesRappel &marques, const Lever &lever) {
  ResultatRappels res;
  // The query takes a day either side of now, wider than needed, and the loop narrows it. At 14:00
  // on the 10th it also returns a row of the 11th at 09:00, which finDuJour then drops.
  bool ok = false;
  // The user's own reminders, none on a company he may not see.
  const Filtre requete = Sql::avecCondition(
      QStringLiteral("SELECT e.Num, e.NumSoc, e.DateEvenement, e.DateCreationEvt, e.Detail, "
                     "s.RaisonSociale FROM Evenements e LEFT JOIN Societes s ON s.Num = e.NumSoc"),
      Filtre(QStringLiteral("e.Utilisateur = ? AND e.DateEvenement > e.DateCreationEvt AND "
                            "e.DateEvenement > ? AND e.DateEvenement < ?"),
             {r.Utilisateur, maintenant.addDays(-1), maintenant.addDays(1)})
          .et(Visibilite::Regle::courante().parSociete(QStringLiteral("e.NumSoc"))),
      QStringLiteral("ORDER BY e.DateEvenement, e.Num"));
  const QList<QVariantMap> lignes = Sql::lignes(requete.sql(), requete.valeurs(), &ok);
  if (!ok) {
    res.ok = false;
    return res;
  }
  // Midnight that ends today, excluded by the ">=" below.
  const QDateTime finDuJour(maintenant.date().addDays(1), QTime(0, 0));
  for (const QVariantMap &l : lignes) {
    const QString detail = l.value(QStringLiteral("Detail")).toString();
    const QDateTime date = Sql::lireDateHeure(l.value(QStringLiteral("DateEvenement")));
    if (!date.isValid() || Evenement::EstRealise(detail) || date >= finDuJour) continue;
    // A process's alert is shown by its own pass, once.
    if (detail.startsWith(QStringLiteral("Processus (PRC")) &&
        detail.contains(QStringLiteral("\r\n") + ModProcessus::MarqueMessageAlerte()))
      continue;
    // A row at midnight names no time of day: it is due at once.
    const QTime heure = date.time() == QTime(0, 0) ? maintenant.time() : date.time();
    // A midnight row was given the current time, so its gap is 0 and it always falls in the
    // Immediat window.
    const FenetreRappel f = FenetreDe(EcartMinutes(maintenant.time(), heure));
    const qint64 num = l.value(QStringLiteral("Num")).toLongLong();
    if (f == FenetreRappel::Aucune || marques.Contient(f, num)) continue;
    // Marked before `lever` runs, so that a pass started while the alert is being raised finds the
    // event already done.
    marques.Ajouter(f, num);
    ++res.alertes;
    if (lever)
      lever(AlerteRappel(MotFenetre(f), l.value(QStringLiteral("NumSoc")).toLongLong(),
                         l.value(QStringLiteral("RaisonSociale")).toString(),
                         Sql::lireDateHeure(l.value(QStringLiteral("DateCreationEvt"))),
                         TexteAvantMarqueOutlook(detail)));
  }
  return res;
}

}  // namespace Alertes
