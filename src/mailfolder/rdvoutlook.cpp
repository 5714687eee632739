#include "mailfolder/rdvoutlook.h"

#include <libical/ical.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTimeZone>
#include <algorithm>

#include "common/journal.h"
#include "mailfolder/dossieroutlook.h"
#include "mailfolder/parametresical.h"

namespace Outlook {

namespace {

// A VEVENT as read, before its repeats are walked.
struct rdvOutlook_Evenement {
  RendezVous r;
  qint64 longueur = 0;  // seconds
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
  if (icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT) {
    liste << c;
    return;
  }
  QList<icalcomponent *> enfants;
  for (icalcomponent *e = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); e;
       e = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
    enfants << e;
  for (icalcomponent *e : enfants) rdvOutlook_vevents(e, liste);
}

// The system's zone of a TZID (IANA, then Windows names, then the IANA name at the end of a
// prefixed one: "/mozilla.org/20070129_1/America/New_York" as an old calendar add-on writes
// it), invalid when it knows none. A repeated appointment asks once per occurrence: the
// zones met are kept (a few per file).
QTimeZone rdvOutlook_zone(const QByteArray &id) {
  thread_local QHash<QByteArray, QTimeZone> zones;
  const auto connue = zones.constFind(id);
  if (connue != zones.cend()) return *connue;
  QTimeZone zone(id);
  if (!zone.isValid()) {
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id);
    if (!iana.isEmpty()) zone = QTimeZone(iana);
  }
  // The longest end of the name, after one of its "/", that is a zone.
  for (qsizetype barre = id.indexOf('/'); !zone.isValid() && barre >= 0 && id.size() < 256;
       barre = id.indexOf('/', barre + 1))
    if (barre + 1 < id.size()) zone = QTimeZone(id.mid(barre + 1));
  if (zones.size() >= 64) zones.clear();  // names made up by a file do not pile up
  zones.insert(id, zone);
  return zone;
}

// The VTIMEZONE of the file named `tzid`, when libical can apply its rules in bounded time:
// a few observances (standard and daylight times), each repeated at most yearly on a few days
// (as real zones are) or on a few dates; nullptr otherwise (a zone whose rules would make
// libical list changes by the million is read by its name instead). Checked at each use: a
// few dozen components and properties at most are looked at.
icaltimezone *rdvOutlook_zoneDuFichier(icalcomponent *racine, const char *tzid) {
  icaltimezone *z = racine ? icalcomponent_get_timezone(racine, tzid) : nullptr;
  icalcomponent *vtimezone = z ? icaltimezone_get_component(z) : nullptr;
  if (!vtimezone) return nullptr;
  constexpr int kObservancesMax = 64, kProprietesMax = 512;
  auto nombre = [](const short *valeurs, int taille) {
    int n = 0;
    while (n < taille && valeurs[n] != ICAL_RECURRENCE_ARRAY_MAX) ++n;
    return n;
  };
  int observances = 0, proprietes = 0;
  for (icalcomponent *o = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); o;
       o = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
    const icalcomponent_kind sorte = icalcomponent_isa(o);
    if (sorte != ICAL_XSTANDARD_COMPONENT && sorte != ICAL_XDAYLIGHT_COMPONENT) continue;
    if (++observances > kObservancesMax) return nullptr;
    if (!icalcomponent_get_first_property(o, ICAL_TZOFFSETTO_PROPERTY)) return nullptr;
    for (icalproperty *p = icalcomponent_get_first_property(o, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(o, ICAL_ANY_PROPERTY)) {
      if (++proprietes > kProprietesMax) return nullptr;
      if (icalproperty_isa(p) != ICAL_RRULE_PROPERTY) continue;
      const icalrecurrencetype r = icalproperty_get_rrule(p);
      if (r.freq != ICAL_YEARLY_RECURRENCE || r.interval < 1 ||
          nombre(r.by_second, ICAL_BY_SECOND_SIZE) || nombre(r.by_minute, ICAL_BY_MINUTE_SIZE) ||
          nombre(r.by_hour, ICAL_BY_HOUR_SIZE) || nombre(r.by_year_day, ICAL_BY_YEARDAY_SIZE) ||
          nombre(r.by_week_no, ICAL_BY_WEEKNO_SIZE) || nombre(r.by_day, ICAL_BY_DAY_SIZE) > 7 ||
          nombre(r.by_month_day, ICAL_BY_MONTHDAY_SIZE) > 7 ||
          nombre(r.by_month, ICAL_BY_MONTH_SIZE) > 2)
        return nullptr;
    }
  }
  return observances > 0 ? z : nullptr;
}

// The date-time property `p` (DTSTART, DTEND, RECURRENCE-ID, EXDATE…) of value `t` in
// local time, its TZID read by the file's own VTIMEZONE of that name when it gives one (the
// rules the sender's calendar applied, which may differ from the system's rules for a zone of
// that name: a zone whose rules changed since), else by the system's zones (IANA, then
// Windows names), then by libical's own; floating time is local time. `journee` is set for a
// date alone.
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
  const QTime h(t.hour, t.minute, std::min(t.second, 59));
  if (!h.isValid()) return {};
  if (icaltime_is_utc(t)) return QDateTime(d, h, QTimeZone::utc()).toLocalTime();
  icalparameter *tz = p ? icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER) : nullptr;
  const char *tzid = tz ? icalparameter_get_tzid(tz) : nullptr;
  if (tzid && *tzid) {
    icaltimezone *z = rdvOutlook_zoneDuFichier(racine, tzid);
    if (!z) {
      const QTimeZone zone = rdvOutlook_zone(QByteArray(tzid));
      if (zone.isValid()) return QDateTime(d, h, zone).toLocalTime();
      z = icaltimezone_get_builtin_timezone_from_tzid(tzid);
    }
    if (z) {
      icaltimetype u = t;
      u.zone = nullptr;
      icaltimezone_convert_time(&u, z, icaltimezone_get_utc_timezone());
      const QDate du(u.year, u.month, u.day);
      const QTime hu(u.hour, u.minute, std::min(u.second, 59));
      if (du.isValid() && hu.isValid()) return QDateTime(du, hu, QTimeZone::utc()).toLocalTime();
    }
  }
  return QDateTime(d, h);
}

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
    e.r.recurrent = e.recurrenceId.isValid() ||
                    icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY) ||
                    icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY);
    r << e;
  }
  return r;
}

QString rdvOutlook_cle(const QString &uid, const QDateTime &d) {
  return uid + QLatin1Char('|') + QString::number(d.toMSecsSinceEpoch());
}

// What the walk of one file's repeats may spend: steps (each step of a rule, each added or
// excluded date) and time, for libical may search long for one step of a rule that matches
// seldom (every hour, but only on October's last Sunday).
struct rdvOutlook_Budget {
  qint64 pas = kIcsPasMax;
  QElapsedTimer chrono;
  rdvOutlook_Budget() { chrono.start(); }
  bool depense() { return --pas >= 0 && chrono.elapsed() < kIcsDelaiMs; }
};

// Whether libical may walk `r` step by step in bounded time. A step of a rule finer than a
// day (every second, minute or hour) filtered by day, week or month scans every second,
// minute or hour until one matches, up to centuries ahead when none does; an ordinal week
// day outside a monthly or yearly rule, or a week number outside a yearly one, is no valid
// rule (RFC 5545) and sends libical down the same road. Such a rule is read as one not
// understood: its first occurrence only.
bool rdvOutlook_regleParcourable(const icalrecurrencetype &r) {
  auto present = [](const short *valeurs) { return valeurs[0] != ICAL_RECURRENCE_ARRAY_MAX; };
  const bool sousJour = r.freq == ICAL_SECONDLY_RECURRENCE || r.freq == ICAL_MINUTELY_RECURRENCE ||
                        r.freq == ICAL_HOURLY_RECURRENCE;
  if (sousJour && (present(r.by_day) || present(r.by_month_day) || present(r.by_year_day) ||
                   present(r.by_week_no) || present(r.by_month) || present(r.by_set_pos)))
    return false;
  if (present(r.by_week_no) && r.freq != ICAL_YEARLY_RECURRENCE) return false;
  if (r.freq != ICAL_MONTHLY_RECURRENCE && r.freq != ICAL_YEARLY_RECURRENCE)
    for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
      if (icalrecurrencetype_day_position(r.by_day[i]) != 0) return false;
  return true;
}

// The starts of an appointment's occurrences before `fin`, its own start first: the repeat
// rules walked by libical, the added dates, less the excluded ones. False when the file's
// `budget` runs out (a rule repeating every second, thousands of rules), the walk cut short.
bool rdvOutlook_occurrences(const rdvOutlook_Evenement &e, icalcomponent *racine,
                            const QDateTime &fin, rdvOutlook_Budget *budget,
                            QList<QDateTime> *debuts) {
  *debuts = {e.r.debut};
  icalcomponent *ev = e.composant;
  icalproperty *pDebut = icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY);
  const icaltimetype debut = icalproperty_get_dtstart(pDebut);
  for (icalproperty *p = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY); p;
       p = icalcomponent_get_next_property(ev, ICAL_RRULE_PROPERTY)) {
    const icalrecurrencetype regle = icalproperty_get_rrule(p);
    if (!rdvOutlook_regleParcourable(regle)) continue;
    icalrecur_iterator *it = icalrecur_iterator_new(regle, debut);
    if (!it) continue;
    for (;;) {
      if (!budget->depense()) {
        icalrecur_iterator_free(it);
        return false;
      }
      const icaltimetype o = icalrecur_iterator_next(it);
      if (icaltime_is_null_time(o)) break;
      const QDateTime d = rdvOutlook_heure(o, pDebut, racine);
      if (!d.isValid()) continue;
      if (d >= fin) break;
      *debuts << d;
    }
    icalrecur_iterator_free(it);
  }
  for (icalproperty *p = icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY); p;
       p = icalcomponent_get_next_property(ev, ICAL_RDATE_PROPERTY)) {
    if (!budget->depense()) return false;
    const icaldatetimeperiodtype v = icalproperty_get_rdate(p);
    const icaltimetype t = icaltime_is_null_time(v.time) ? v.period.start : v.time;
    const QDateTime d = rdvOutlook_heure(t, p, racine);
    if (d.isValid()) *debuts << d;
  }
  QSet<QDateTime> exclues;
  QSet<QDate> joursExclus;
  for (icalproperty *p = icalcomponent_get_first_property(ev, ICAL_EXDATE_PROPERTY); p;
       p = icalcomponent_get_next_property(ev, ICAL_EXDATE_PROPERTY)) {
    if (!budget->depense()) return false;
    bool jour = false;
    const QDateTime d = rdvOutlook_heure(icalproperty_get_exdate(p), p, racine, &jour);
    if (!d.isValid()) continue;
    if (jour && !e.r.journee)
      joursExclus.insert(d.date());
    else
      exclues.insert(d);
  }
  std::sort(debuts->begin(), debuts->end());
  debuts->erase(std::unique(debuts->begin(), debuts->end()), debuts->end());
  debuts->removeIf(
      [&](const QDateTime &d) { return exclues.contains(d) || joursExclus.contains(d.date()); });
  return true;
}

struct rdvOutlook_Analyse {
  icalcomponent *racine = nullptr;
  rdvOutlook_Analyse(const QByteArray &ics, const QString &origine)
      : racine(AnalyserIcs(ics, origine)) {}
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
  QFile f(chemin);
  if (f.size() > kIcsOctetsMax || !f.open(QIODevice::ReadOnly)) {
    Systeme::LogError(QStringLiteral("Outlook.RendezVous"), 0,
                      QStringLiteral("Rendez-vous illisible : ") + chemin);
    return false;
  }
  *octets = f.readAll();
  return true;
}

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

QList<RendezVous> LireCalendrierIcs(const QByteArray &ics, const QDateTime &debut,
                                    const QDateTime &fin, const QString &origine) {
  QList<RendezVous> r;
  const rdvOutlook_Analyse analyse(ics, origine);
  if (!analyse.racine) return r;
  const QList<rdvOutlook_Evenement> evenements = rdvOutlook_lire(analyse.racine);
  // Occurrences that have a VEVENT of their own (moved or cancelled) are not walked.
  QSet<QString> remplacees;
  for (const rdvOutlook_Evenement &e : evenements)
    if (e.recurrenceId.isValid()) remplacees.insert(rdvOutlook_cle(e.r.uid, e.recurrenceId));
  rdvOutlook_Budget budget;
  for (const rdvOutlook_Evenement &e : evenements) {
    if (e.annule) continue;
    QList<QDateTime> debuts{e.r.debut};
    if (!e.recurrenceId.isValid() &&
        !rdvOutlook_occurrences(e, analyse.racine, fin, &budget, &debuts)) {
      Systeme::LogError(QStringLiteral("Outlook.RendezVous"), 0,
                        QStringLiteral("Rendez-vous ignoré (répétitions trop nombreuses à "
                                       "parcourir) : ") +
                            origine);
      return {};
    }
    for (const QDateTime &d : debuts) {
      if (d < debut || d >= fin) continue;
      if (!e.recurrenceId.isValid() && remplacees.contains(rdvOutlook_cle(e.r.uid, d))) continue;
      RendezVous v = e.r;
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
  return LireCalendrierIcs(texte.toUtf8(), debut, fin, QString());
}

QList<RendezVous> RendezVousIcs(const QByteArray &ics, bool *lu, const QString &origine) {
  QList<RendezVous> r;
  const rdvOutlook_Analyse analyse(ics, origine);
  if (lu) *lu = analyse.racine || ics.trimmed().isEmpty();
  if (!analyse.racine) return r;
  for (const rdvOutlook_Evenement &e : rdvOutlook_lire(analyse.racine)) r << e.r;
  return r;
}

QList<RendezVous> RendezVousEntre(const QDateTime &debut, const QDateTime &fin) {
  QList<RendezVous> r;
  for (const QString &chemin : rdvOutlook_fichiers()) {
    QByteArray octets;
    if (!rdvOutlook_fichier(chemin, &octets)) continue;
    r += LireCalendrierIcs(octets, debut, fin, chemin);
    if (r.size() > kIcsRendezVousMax) {
      // More than any agenda shows for one window: the rest of the folder is not read.
      Systeme::LogError(QStringLiteral("Outlook.RendezVous"), 0,
                        QStringLiteral("Dossier du calendrier : plus de %1 rendez-vous sur la "
                                       "période, lecture arrêtée à ")
                                .arg(kIcsRendezVousMax) +
                            chemin);
      r.resize(kIcsRendezVousMax);
      break;
    }
  }
  std::stable_sort(r.begin(), r.end(), rdvOutlook_parDebut);
  return r;
}

QList<RendezVous> RendezVousDuDossier(bool *complet) {
  QList<RendezVous> r;
  if (complet) *complet = true;
  for (const QString &chemin : rdvOutlook_fichiers()) {
    QByteArray octets;
    bool lu = false;
    if (rdvOutlook_fichier(chemin, &octets)) r += RendezVousIcs(octets, &lu, chemin);
    if (!lu && complet) *complet = false;
  }
  return r;
}

}  // namespace Outlook
