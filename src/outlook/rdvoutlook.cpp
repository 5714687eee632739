/*
 * Reads appointments from iCalendar text or from the .ics files of the calendar folder.
 * rdvOutlook_Analyse parses the text into a libical tree, rdvOutlook_lire turns its VEVENTs into
 * records, and rdvOutlook_occurrences walks their repeats. LireCalendrierIcs and RendezVousEntre
 * return the occurrences that start within a period, sorted by start; RendezVousIcs and
 * RendezVousDuDossier return one entry per VEVENT, repeats not walked. The records point into the
 * tree, so they must not be used after their rdvOutlook_Analyse is gone.
 */
#include "outlook/rdvoutlook.h"

#include <libical/ical.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTimeZone>
#include <algorithm>

#include "common/journal.h"
#include "outlook/dossieroutlook.h"
#include "outlook/parametresical.h"

namespace Outlook {

namespace {

// A VEVENT as read, before its repeats are walked.
struct rdvOutlook_Evenement {
  RendezVous r;
  // Kept apart from `r.fin` so that the end of each repeated occurrence can be worked out from its
  // own start.
  qint64 longueur = 0;  // seconds
  // Borrowed from the parsed tree, never freed through this pointer.
  icalcomponent *composant = nullptr;
  QDateTime recurrenceId;  // a moved or cancelled occurrence of a repeated appointment
  bool annule = false;     // STATUS:CANCELLED
};

// The text of a libical string ("" for none).
QString rdvOutlook_texte(const char *t) {
  return t ? QString::fromUtf8(t) : QString();
}

// The VEVENTs under `c`, in file order.
void rdvOutlook_vevents(icalcomponent *c, QList<icalcomponent *> &liste) {
  // A file may hold several calendars under one root, hence the descent; nothing is looked for
  // below a VEVENT.
  if (icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT) {
    liste << c;
    return;
  }
  // libical keeps the cursor of first/next inside the component, so the children are listed before
  // any of them is visited.
  QList<icalcomponent *> enfants;
  for (icalcomponent *e = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); e;
       e = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
    enfants << e;
  for (icalcomponent *e : enfants) rdvOutlook_vevents(e, liste);
}

// The date-time property `p` (DTSTART, DTEND, RECURRENCE-ID, EXDATE…) of value `t` in
// local time, its TZID read by the system's zones (IANA, then Windows names), then by a
// VTIMEZONE of the file or libical's own; floating time is local time. `journee` is set for
// a date alone.
QDateTime rdvOutlook_heure(icaltimetype t, icalproperty *p, icalcomponent *racine,
                           bool *journee = nullptr) {
  if (journee) *journee = false;
  if (icaltime_is_null_time(t)) return {};
  const QDate d(t.year, t.month, t.day);
  if (!d.isValid()) return {};
  if (t.is_date) {
    if (journee) *journee = true;
    return QDateTime(d, QTime(0, 0));
  }
  // iCalendar allows second 60 for a leap second but QTime does not: 23:59:60 is read as 23:59:59.
  const QTime h(t.hour, t.minute, std::min(t.second, 59));
  if (!h.isValid()) return {};
  if (icaltime_is_utc(t)) return QDateTime(d, h, QTimeZone::utc()).toLocalTime();
  icalparameter *tz = p ? icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER) : nullptr;
  const char *tzid = tz ? icalparameter_get_tzid(tz) : nullptr;
  if (tzid && *tzid) {
    const QByteArray id(tzid);
    QTimeZone zone(id);
    if (!zone.isValid()) {
      // For instance "Romance Standard Time" becomes "Europe/Paris".
      const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id);
      if (!iana.isEmpty()) zone = QTimeZone(iana);
    }
    if (zone.isValid()) return QDateTime(d, h, zone).toLocalTime();
    icaltimezone *z = racine ? icalcomponent_get_timezone(racine, tzid) : nullptr;
    if (!z) z = icaltimezone_get_builtin_timezone_from_tzid(tzid);
    if (z) {
      icaltimetype u = t;
      u.zone = nullptr;
      icaltimezone_convert_time(&u, z, icaltimezone_get_utc_timezone());
      const QDate du(u.year, u.month, u.day);
      const QTime hu(u.hour, u.minute, std::min(u.second, 59));
      if (du.isValid() && hu.isValid()) return QDateTime(du, hu, QTimeZone::utc()).toLocalTime();
    }
  }
  // Reached by floating times and by a TZID that nothing could resolve: the clock time is kept as
  // local rather than losing the appointment.
  return QDateTime(d, h);
}

// A VEVENT without a readable DTSTART is left out, so the other functions can count on a valid
// start. Cancelled ones are kept, with `annule` set, because LireCalendrierIcs needs them to drop
// an occurrence.
QList<rdvOutlook_Evenement> rdvOutlook_lire(icalcomponent *racine) {
  QList<rdvOutlook_Evenement> r;
  QList<icalcomponent *> vevents;
  rdvOutlook_vevents(racine, vevents);
  for (icalcomponent *ev : vevents) {
    rdvOutlook_Evenement e;
    e.composant = ev;
    icalproperty *pDebut = icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY);
    if (!pDebut) continue;
    e.r.debut = rdvOutlook_heure(icalproperty_get_dtstart(pDebut), pDebut, racine, &e.r.journee);
    if (!e.r.debut.isValid()) continue;
    QDateTime fin;
    if (icalproperty *p = icalcomponent_get_first_property(ev, ICAL_DTEND_PROPERTY))
      fin = rdvOutlook_heure(icalproperty_get_dtend(p), p, racine);
    // DTEND counts only when it is not before the start; then DURATION, a negative one as zero;
    // then a day for a date alone and nothing for a time. 09:00 with "DURATION:PT45M" gives 2700
    // seconds and an end at 09:45.
    if (fin.isValid() && fin >= e.r.debut)
      e.longueur = e.r.debut.secsTo(fin);
    else if (icalproperty *p = icalcomponent_get_first_property(ev, ICAL_DURATION_PROPERTY))
      e.longueur = std::max(0, icaldurationtype_as_int(icalproperty_get_duration(p)));
    else
      e.longueur = e.r.journee ? 86400 : 0;
    e.r.fin = e.r.debut.addSecs(e.longueur);
    e.r.uid = rdvOutlook_texte(icalcomponent_get_uid(ev)).trimmed();
    e.r.sujet = rdvOutlook_texte(icalcomponent_get_summary(ev));
    e.r.corps = rdvOutlook_texte(icalcomponent_get_description(ev));
    e.r.lieu = rdvOutlook_texte(icalcomponent_get_location(ev));
    QStringList participants;
    for (icalproperty *p = icalcomponent_get_first_property(ev, ICAL_ATTENDEE_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_ATTENDEE_PROPERTY)) {
      icalparameter *cn = icalproperty_get_first_parameter(p, ICAL_CN_PARAMETER);
      QString a = cn ? rdvOutlook_texte(icalparameter_get_cn(cn)).trimmed() : QString();
      // Without a display name the address itself is shown, less the seven characters of
      // "mailto:".
      if (a.isEmpty()) {
        a = rdvOutlook_texte(icalproperty_get_attendee(p)).trimmed();
        if (a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) a = a.mid(7);
      }
      if (!a.isEmpty()) participants << a;
    }
    e.r.participants = participants.join(QStringLiteral("; "));
    if (icalproperty *p = icalcomponent_get_first_property(ev, ICAL_CLASS_PROPERTY))
      e.r.prive = icalproperty_get_class(p) == ICAL_CLASS_PRIVATE;
    e.annule = icalcomponent_get_status(ev) == ICAL_STATUS_CANCELLED;
    if (icalproperty *p = icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY))
      e.recurrenceId = rdvOutlook_heure(icalproperty_get_recurrenceid(p), p, racine);
    // A moved occurrence counts as recurrent although it carries no rule of its own.
    e.r.recurrent = e.recurrenceId.isValid() ||
                    icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY) ||
                    icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY);
    r << e;
  }
  return r;
}

// The key uses the instant, not the clock text, so a RECURRENCE-ID written in UTC still matches an
// occurrence worked out in another zone: 09:00Z and 10:00 in Paris in winter give the same key.
QString rdvOutlook_cle(const QString &uid, const QDateTime &d) {
  return uid + QLatin1Char('|') + QString::number(d.toMSecsSinceEpoch());
}

// The starts of an appointment's occurrences before `fin`, its own start first: the repeat
// rules walked by libical, the added dates, less the excluded ones.
QList<QDateTime> rdvOutlook_occurrences(const rdvOutlook_Evenement &e, icalcomponent *racine,
                                        const QDateTime &fin) {
  QList<QDateTime> debuts{e.r.debut};
  icalcomponent *ev = e.composant;
  // Cannot be null here: rdvOutlook_lire has dropped any VEVENT without DTSTART.
  icalproperty *pDebut = icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY);
  const icaltimetype debut = icalproperty_get_dtstart(pDebut);
  constexpr int kPlafond = 100000;  // steps walked at most, whatever the rule says
  for (icalproperty *p = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY); p;
       p = icalcomponent_get_next_property(ev, ICAL_RRULE_PROPERTY)) {
    // The rule is walked in the clock time of DTSTART and only its results are converted, so a
    // weekly 09:00 in Paris stays at 09:00 there when summer time begins.
    icalrecur_iterator *it = icalrecur_iterator_new(icalproperty_get_rrule(p), debut);
    if (!it) continue;
    // The limit ends the walk for a rule with no end or a very dense one; the dates found so far
    // are kept.
    for (int n = 0; n < kPlafond; ++n) {
      const icaltimetype o = icalrecur_iterator_next(it);
      if (icaltime_is_null_time(o)) break;
      const QDateTime d = rdvOutlook_heure(o, pDebut, racine);
      if (!d.isValid()) continue;
      // The iterator goes forward in time, so nothing after this can fall before `fin`.
      if (d >= fin) break;
      debuts << d;
    }
    icalrecur_iterator_free(it);
  }
  for (icalproperty *p = icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY); p;
       p = icalcomponent_get_next_property(ev, ICAL_RDATE_PROPERTY)) {
    const icaldatetimeperiodtype v = icalproperty_get_rdate(p);
    // An RDATE holds either a time or a period; of a period only the start is used. Dates past
    // `fin` may enter the list here and are left to the caller's own test.
    const icaltimetype t = icaltime_is_null_time(v.time) ? v.period.start : v.time;
    const QDateTime d = rdvOutlook_heure(t, p, racine);
    if (d.isValid()) debuts << d;
  }
  QList<QDateTime> exclues;
  QList<QDate> joursExclus;
  for (icalproperty *p = icalcomponent_get_first_property(ev, ICAL_EXDATE_PROPERTY); p;
       p = icalcomponent_get_next_property(ev, ICAL_EXDATE_PROPERTY)) {
    bool jour = false;
    const QDateTime d = rdvOutlook_heure(icalproperty_get_exdate(p), p, racine, &jour);
    if (!d.isValid()) continue;
    // A date alone excludes whatever falls on that day of a timed appointment. For an all-day one
    // both sides are midnight, so the plain comparison is enough.
    if (jour && !e.r.journee)
      joursExclus << d.date();
    else
      exclues << d;
  }
  // DTSTART is already in the list and the rule usually gives it again. Sorting comes first
  // because std::unique only removes equal neighbours.
  std::sort(debuts.begin(), debuts.end());
  debuts.erase(std::unique(debuts.begin(), debuts.end()), debuts.end());
  // The exclusions come last, so they also apply to added dates and to the appointment's own
  // start.
  debuts.removeIf(
      [&](const QDateTime &d) { return exclues.contains(d) || joursExclus.contains(d.date()); });
  return debuts;
}

// Owns the parsed tree and frees it at the end of its scope. Copying is forbidden because two
// owners would free it twice. `racine` stays null for blank or unparsable text, which callers must
// test.
struct rdvOutlook_Analyse {
  icalcomponent *racine = nullptr;
  explicit rdvOutlook_Analyse(const QByteArray &ics) {
    ParametrerIcal();
    if (!ics.trimmed().isEmpty()) racine = icalparser_parse_string(ics.constData());
  }
  ~rdvOutlook_Analyse() {
    if (racine) icalcomponent_free(racine);
  }
  rdvOutlook_Analyse(const rdvOutlook_Analyse &) = delete;
  rdvOutlook_Analyse &operator=(const rdvOutlook_Analyse &) = delete;
};

bool rdvOutlook_parDebut(const RendezVous &a, const RendezVous &b) {
  return a.debut < b.debut;
}

// The bytes of an appointment file; false (logged) when it cannot be read. An appointment
// file is small: anything far larger is no appointment of ours.
bool rdvOutlook_fichier(const QString &chemin, QByteArray *octets) {
  // The size is tested before opening, so a file above 4 MiB is never loaded. A missing file has
  // size 0 and fails at the opening instead.
  QFile f(chemin);
  if (f.size() > 4 * 1024 * 1024 || !f.open(QIODevice::ReadOnly)) {
    Systeme::LogError(QStringLiteral("Outlook.RendezVous"), 0,
                      QStringLiteral("Rendez-vous illisible : ") + chemin);
    return false;
  }
  *octets = f.readAll();
  return true;
}

// An unusable calendar folder gives an empty list, the same as one without files.
QStringList rdvOutlook_fichiers() {
  if (!Disponible()) return {};
  const QDir dossier(DossierCalendrier());
  if (!dossier.exists()) return {};
  QStringList r;
  for (const QString &nom : dossier.entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name))
    r << dossier.filePath(nom);
  return r;
}

}  // namespace

// The period includes `debut` and leaves out `fin`, and only starts count: an appointment from
// 23:00 to 01:00 belongs to the first day alone.
QList<RendezVous> LireCalendrierIcs(const QByteArray &ics, const QDateTime &debut,
                                    const QDateTime &fin) {
  QList<RendezVous> r;
  const rdvOutlook_Analyse analyse(ics);
  if (!analyse.racine) return r;
  const QList<rdvOutlook_Evenement> evenements = rdvOutlook_lire(analyse.racine);
  // Occurrences that have a VEVENT of their own (moved or cancelled) are not walked.
  QSet<QString> remplacees;
  // Collected before the main loop because a moved occurrence may stand before or after its series
  // in the file. With a weekly series on 5, 12 and 19 January and the 12th moved to the 13th, the
  // result is 5, 13 and 19.
  for (const rdvOutlook_Evenement &e : evenements)
    if (e.recurrenceId.isValid()) remplacees.insert(rdvOutlook_cle(e.r.uid, e.recurrenceId));
  for (const rdvOutlook_Evenement &e : evenements) {
    // A cancelled occurrence adds nothing itself, but its key is already in `remplacees`, so the
    // series skips that date as well.
    if (e.annule) continue;
    const QList<QDateTime> debuts = e.recurrenceId.isValid()
                                        ? QList<QDateTime>{e.r.debut}
                                        : rdvOutlook_occurrences(e, analyse.racine, fin);
    for (const QDateTime &d : debuts) {
      if (d < debut || d >= fin) continue;
      if (!e.recurrenceId.isValid() && remplacees.contains(rdvOutlook_cle(e.r.uid, d))) continue;
      RendezVous v = e.r;
      // The copy keeps the texts of the series and takes the dates of this occurrence.
      v.debut = d;
      v.fin = d.addSecs(e.longueur);
      r << v;
    }
  }
  std::stable_sort(r.begin(), r.end(), rdvOutlook_parDebut);
  return r;
}

QList<RendezVous> LireCalendrierIcs(const QString &texte, const QDateTime &debut,
                                    const QDateTime &fin) {
  return LireCalendrierIcs(texte.toUtf8(), debut, fin);
}

// One entry per VEVENT with its own start, whatever the period, cancelled ones included.
QList<RendezVous> RendezVousIcs(const QByteArray &ics) {
  QList<RendezVous> r;
  const rdvOutlook_Analyse analyse(ics);
  if (!analyse.racine) return r;
  for (const rdvOutlook_Evenement &e : rdvOutlook_lire(analyse.racine)) r << e.r;
  return r;
}

// A file that cannot be read is logged and skipped. The merged list is sorted again because each
// file's part is only in order by itself.
QList<RendezVous> RendezVousEntre(const QDateTime &debut, const QDateTime &fin) {
  QList<RendezVous> r;
  for (const QString &chemin : rdvOutlook_fichiers()) {
    QByteArray octets;
    if (rdvOutlook_fichier(chemin, &octets)) r += LireCalendrierIcs(octets, debut, fin);
  }
  std::stable_sort(r.begin(), r.end(), rdvOutlook_parDebut);
  return r;
}

// Entries stay in file name order, unsorted by date. `complet` may be null; it turns false when a
// file cannot be read, and the others are still returned. An absent folder has no file to fail on
// and leaves it true.
QList<RendezVous> RendezVousDuDossier(bool *complet) {
  QList<RendezVous> r;
  if (complet) *complet = true;
  for (const QString &chemin : rdvOutlook_fichiers()) {
    QByteArray octets;
    if (!rdvOutlook_fichier(chemin, &octets)) {
      if (complet) *complet = false;
      continue;
    }
    r += RendezVousIcs(octets);
  }
  return r;
}

}  // namespace Outlook
