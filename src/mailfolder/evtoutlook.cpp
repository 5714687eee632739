/*
 * Keeps one appointment file in step with one event row. MajEvtOutlook reads the event and its
 * company through the user's visibility rule, builds the subject and body, then follows the link
 * mark in Detail. With a mark, FichierRendezVous finds the file by its UID and it is deleted or
 * modified; without one, a free start is chosen, CreerRendezVous writes a file and its identifier
 * is appended to Detail. The mark ties row and file together, so the file is written first and the
 * row last.
 */
#include "mailfolder/evtoutlook.h"

#include <libical/ical.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

#include "common/horloge.h"
#include "common/journal.h"
#include "data/ecriture.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "mailfolder/dossieroutlook.h"
#include "mailfolder/parametresical.h"
#include "mailfolder/rdvoutlook.h"

namespace Outlook {

Operation<QString(const QString &)> TitreEvtOutlook("Outlook::TitreEvtOutlook");
Operation<QString(const QString &)> TypeEvtOutlook("Outlook::TypeEvtOutlook");
Operation<int(const QString &)> DureeEvtOutlook("Outlook::DureeEvtOutlook", 30);
Operation<void(const QString &)> InfoOutlook("Outlook::InfoOutlook");

namespace {

const QString kEvtOutlook_crlf = QStringLiteral("\r\n");

// A floating local time of libical (the calendar holds wall-clock times).
icaltimetype evtOutlook_heure(const QDateTime &d) {
  // The null time carries no zone and no date-only flag, so 14:00 is written as T140000 with no
  // final Z, which iCalendar reads as floating time.
  icaltimetype t = icaltime_null_time();
  t.year = d.date().year();
  t.month = d.date().month();
  t.day = d.date().day();
  t.hour = d.time().hour();
  t.minute = d.time().minute();
  t.second = d.time().second();
  return t;
}

QByteArray evtOutlook_texte(icalcomponent *c) {
  // The _r form hands its buffer over to the caller, hence the free; a null result becomes an
  // empty array.
  char *t = icalcomponent_as_ical_string_r(c);
  const QByteArray r(t ? t : "");
  free(t);
  return r;
}

bool evtOutlook_ecrire(const QString &chemin, const QByteArray &octets) {
  // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
  // leaves the former appointment whole. A failed write also makes commit return false, which is
  // why the result of write is not tested.
  QSaveFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(octets);
  return f.commit();
}

// A date-time property set to floating local time `d`, its TZID and VALUE dropped.
void evtOutlook_fixer(icalproperty *p, const QDateTime &d) {
  // A TZID left behind would tie the new wall-clock time to the old zone, and VALUE=DATE would
  // contradict a value that has a time.
  icalproperty_remove_parameter_by_kind(p, ICAL_TZID_PARAMETER);
  icalproperty_remove_parameter_by_kind(p, ICAL_VALUE_PARAMETER);
  icalproperty_set_value(p, icalvalue_new_datetime(evtOutlook_heure(d)));
}

// The appointment of `chemin` moved to `debut` (DTEND moved with it, its length kept) and
// given `sujet` and `corps`: the first VEVENT that is no moved occurrence. The file is
// written only when that changes it.
bool evtOutlook_modifier(const QString &chemin, const QDateTime &debut, const QString &sujet,
                         const QString &corps) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray octets = f.readAll();
  f.close();
  // The tree belongs to this function: each return after this point must free racine, and ev,
  // pDebut and pFin point inside it.
  icalcomponent *racine = AnalyserIcs(octets, chemin);
  if (!racine) return false;
  icalcomponent *ev = icalcomponent_isa(racine) == ICAL_VEVENT_COMPONENT
                          ? racine
                          : icalcomponent_get_first_component(racine, ICAL_VEVENT_COMPONENT);
  // A VEVENT with a RECURRENCE-ID replaces a single occurrence; moving it would leave the series
  // itself where it was.
  while (ev && icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY))
    ev = icalcomponent_get_next_component(racine, ICAL_VEVENT_COMPONENT);
  icalproperty *pDebut = ev ? icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY) : nullptr;
  if (!pDebut) {
    icalcomponent_free(racine);
    return false;
  }
  // Taken from the parsed tree, not from the file's bytes, so that folding or property layout that
  // libical writes differently does not pass for a change.
  const QByteArray avant = evtOutlook_texte(racine);
  // The appointment's own length (DTEND less DTSTART, or DURATION).
  const qint64 longueur = qMax(0, icaldurationtype_as_int(icalcomponent_get_duration(ev)));
  evtOutlook_fixer(pDebut, debut);
  // An appointment that states a DURATION has no DTEND, and its end follows the new start by
  // itself.
  if (icalproperty *pFin = icalcomponent_get_first_property(ev, ICAL_DTEND_PROPERTY))
    evtOutlook_fixer(pFin, debut.addSecs(longueur));
  icalcomponent_set_summary(ev, sujet.toUtf8().constData());
  icalcomponent_set_description(ev, corps.toUtf8().constData());
  const QByteArray apres = evtOutlook_texte(racine);
  icalcomponent_free(racine);
  return apres == avant || evtOutlook_ecrire(chemin, apres);
}

}  // namespace

QString IdentifiantLien(const QString &detail) {
  // The 4 is the length of "(OTL". In "(OTLab-1)" the mark is at 0 and the bracket at 8, so 4
  // characters are taken from position 4: "ab-1". With no closing bracket the rest of the text is
  // taken.
  const qsizetype i = detail.indexOf(QLatin1String("(OTL"));
  if (i < 0) return {};
  const qsizetype fin = detail.indexOf(QLatin1Char(')'), i + 4);
  return (fin < 0 ? detail.mid(i + 4) : detail.mid(i + 4, fin - i - 4)).trimmed();
}

// The type is compared whole, accents included; a text that differs at all gets the empty
// category, and CreerRendezVous then writes no CATEGORIES line.
QString CategorieOutlook(const QString &type, bool avecConges) {
  if (type == QStringLiteral("Facturation / Règlement")) return QStringLiteral("Catégorie rouge");
  if (type == QStringLiteral("Rendez-vous / Entretien") || type == QStringLiteral("Réunion"))
    return QStringLiteral("Catégorie verte");
  if (type == QStringLiteral("Contact téléphonique")) return QStringLiteral("Catégorie bleue");
  if (type == QStringLiteral("Bon de commande / Devis"))
    return QStringLiteral("Catégorie violette");
  if (avecConges && type == QStringLiteral("Congés")) return QStringLiteral("Catégorie jaune");
  return {};
}

bool RendezVousADebut(const QDateTime &debut) {
  // Seconds are dropped, so 14:00:45 is looked up as 14:00. The equality test below leaves out an
  // appointment that began earlier and merely runs through that minute.
  const QDateTime minute(debut.date(), QTime(debut.time().hour(), debut.time().minute()));
  for (const RendezVous &r : RendezVousEntre(minute, minute.addSecs(60)))
    if (r.debut == minute) return true;
  return false;
}

QString FichierRendezVous(const QString &uid) {
  // An empty uid stops here, since it would equal that of any appointment read without one.
  if (uid.isEmpty() || !Disponible()) return {};
  const QDir d(DossierCalendrier());
  // Our own files are named after their identifier; others are searched by their UID.
  const QString nomPropre =
      d.filePath(QString(uid).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9@._-]")),
                                      QStringLiteral("_")) +
                 QStringLiteral(".ics"));
  // The file named after the identifier comes first, which spares reading the whole folder in the
  // usual case. Its content is still checked below, as a name alone proves nothing.
  QStringList ordre;
  if (QFile::exists(nomPropre)) ordre << nomPropre;
  for (const QString &n : d.entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name))
    if (d.filePath(n) != nomPropre) ordre << d.filePath(n);
  for (const QString &c : ordre) {
    QFile f(c);
    // An appointment file is small (as the folder's reading says): a huge one is no file of ours.
    if (f.size() > kIcsOctetsMax || !f.open(QIODevice::ReadOnly)) continue;
    for (const RendezVous &r : RendezVousIcs(f.readAll(), nullptr, c))
      if (r.uid == uid) return c;
  }
  return {};
}

QString CreerRendezVous(const NouveauRendezVous &r) {
  if (!PreparerDossiers()) return {};
  ParametrerIcal();
  // The identifier serves as UID, file name and link mark. It holds no closing bracket and no
  // blank, so IdentifiantLien reads it back whole, and FichierRendezVous finds no character to
  // replace in it.
  const QString uid =
      QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@tamsrow");
  icalcomponent *cal = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
  icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
  icalcomponent_add_property(cal, icalproperty_new_prodid("-//Tamsrow//Agenda//FR"));
  icalcomponent *ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
  icalcomponent_add_property(ev, icalproperty_new_uid(uid.toUtf8().constData()));
  // iCalendar wants DTSTAMP in UTC, unlike the start below, which is floating.
  icalcomponent_add_property(ev, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                                     time_t(Horloge::maintenant().toSecsSinceEpoch()), 0,
                                     icaltimezone_get_utc_timezone())));
  icalcomponent_add_property(ev, icalproperty_new_dtstart(evtOutlook_heure(r.debut)));
  // Minutes become seconds, 30 giving 1800; a negative length counts as 0.
  icalcomponent_add_property(
      ev, icalproperty_new_duration(icaldurationtype_from_int(qMax(0, r.minutes) * 60)));
  icalcomponent_add_property(ev, icalproperty_new_summary(r.sujet.toUtf8().constData()));
  icalcomponent_add_property(ev, icalproperty_new_description(r.corps.toUtf8().constData()));
  if (!r.lieu.isEmpty())
    icalcomponent_add_property(ev, icalproperty_new_location(r.lieu.toUtf8().constData()));
  if (!r.categorie.isEmpty())
    icalcomponent_add_property(ev, icalproperty_new_categories(r.categorie.toUtf8().constData()));
  icalcomponent_add_property(ev, icalproperty_new_class(ICAL_CLASS_PUBLIC));
  icalcomponent_add_property(ev, icalproperty_new_transp(ICAL_TRANSP_OPAQUE));
  // From here cal owns ev, so freeing cal frees both.
  icalcomponent_add_component(cal, ev);
  const QByteArray octets = evtOutlook_texte(cal);
  icalcomponent_free(cal);
  const QString chemin = QDir(DossierCalendrier()).filePath(uid + QStringLiteral(".ics"));
  // The identifier is returned only once the file is committed, so the caller never links an event
  // to a file that was not written.
  return evtOutlook_ecrire(chemin, octets) ? uid : QString();
}

// For a deletion, call this while the row still exists: the link mark that leads to the file is
// read from its Detail. Failures are logged or end the call quietly; the caller gets no result.
void MajEvtOutlook(qint64 numEvt, bool supprimer, bool garderBase) {
  (void)garderBase;  // the base stays open for every caller
  // Why the folder could not be used, while it is told on the status line.
  static bool raisonMontree = false;
  if (!Disponible()) {
    InfoOutlook(RaisonIndisponible());
    raisonMontree = true;
    return;
  }
  // The flag outlives the call, so the empty text is sent once after a reason was told, not at
  // each event.
  if (raisonMontree) {
    InfoOutlook(QString());
    raisonMontree = false;
  }
  // An event and a company the user may see: the local calendar is his to read.
  const Visibilite::Regle regle = Visibilite::Regle::courante();
  const Filtre lu =
      Sql::avecCondition(QStringLiteral("SELECT NumSoc, DateEvenement, Detail FROM Evenements"),
                         Filtre(QStringLiteral("Num = ?"), {numEvt})
                             .et(regle.parSociete(QStringLiteral("Evenements.NumSoc"))));
  const QVariantMap evt = Sql::ligne(lu.sql(), lu.valeurs());
  // A row that does not exist and one the rule hides give the same empty result and are treated
  // alike.
  if (evt.isEmpty()) return;
  const QString detail = evt.value(QStringLiteral("Detail")).toString();
  const QDateTime date = Sql::lireDateHeure(evt.value(QStringLiteral("DateEvenement")));
  if (!date.isValid()) return;
  // Midnight stands for "no time given", so a new event set at exactly 00:00 is offered the
  // morning slots as well.
  const bool journee = date.time() == QTime(0, 0);

  QString societe, adresse, telephone;
  const qint64 numSoc = evt.value(QStringLiteral("NumSoc")).toLongLong();
  // With no company, or one the rule hides, the three texts stay empty and the appointment still
  // gets its type and title.
  if (numSoc > 0) {
    const Filtre f = Sql::avecCondition(
        QStringLiteral("SELECT RaisonSociale, Adresse1, CP, Ville, Telephone FROM Societes"),
        Filtre(QStringLiteral("Num = ?"), {numSoc}).et(regle.societes(QStringLiteral("Societes"))));
    const QVariantMap soc = Sql::ligne(f.sql(), f.valeurs());
    if (!soc.isEmpty()) {
      societe = soc.value(QStringLiteral("RaisonSociale")).toString();
      adresse = soc.value(QStringLiteral("Adresse1")).toString() + kEvtOutlook_crlf +
                soc.value(QStringLiteral("CP")).toString() + QLatin1Char(' ') +
                soc.value(QStringLiteral("Ville")).toString();
      telephone = QStringLiteral("tel: ") + soc.value(QStringLiteral("Telephone")).toString();
    }
  }
  const QString type = TypeEvtOutlook(detail);
  const QString sujet = type + QLatin1Char(' ') + societe;
  const QString corps = TitreEvtOutlook(detail) + kEvtOutlook_crlf + kEvtOutlook_crlf + societe +
                        kEvtOutlook_crlf + adresse + kEvtOutlook_crlf + telephone;

  if (detail.contains(QLatin1String("(OTL"))) {
    const QString chemin = FichierRendezVous(IdentifiantLien(detail));
    if (chemin.isEmpty()) return;  // gone: neither made again nor unlinked
    if (supprimer) {
      if (!QFile::remove(chemin))
        Systeme::LogError(QStringLiteral("MajEvtOutlook"), 0,
                          QStringLiteral("Suppression impossible : ") + chemin);
      return;
    }
    if (!evtOutlook_modifier(chemin, date, sujet, corps))
      Systeme::LogError(QStringLiteral("MajEvtOutlook"), 0,
                        QStringLiteral("Mise à jour impossible : ") + chemin);
    return;
  }
  // An event without a mark has no appointment to delete; going on would create one.
  if (supprimer) return;

  // The first free start: the time itself, or for a date-only event 08:00 ... 10:30.
  QList<QDateTime> essais;
  // Minutes counted from midnight: 480 to 630 by steps of 30 gives six starts, the last being 630
  // / 60 = 10 and 630 % 60 = 30, that is 10:30.
  if (journee)
    for (int m = 8 * 60; m <= 10 * 60 + 30; m += 30)
      essais << QDateTime(date.date(), QTime(m / 60, m % 60));
  else
    essais << date;
  // Stays invalid when no candidate is free; a timed event has just one. Starts alone are
  // compared, so an hour-long appointment at 08:00 still leaves 08:30 free.
  QDateTime debut;
  for (const QDateTime &e : essais)
    if (!RendezVousADebut(e)) {
      debut = e;
      break;
    }
  if (!debut.isValid()) return;  // every slot taken: the event stays unlinked

  NouveauRendezVous r;
  r.debut = debut;
  r.minutes = DureeEvtOutlook(detail);
  r.sujet = sujet;
  r.corps = corps;
  // The line break between street and postcode becomes " - ", as LOCATION is meant to hold one
  // line.
  r.lieu = QString(adresse).replace(kEvtOutlook_crlf, QStringLiteral(" - "));
  r.categorie = CategorieOutlook(type, true);
  const QString uid = CreerRendezVous(r);
  // Detail is left without a mark, so a later call for this event tries again.
  if (uid.isEmpty()) {
    Systeme::LogError(QStringLiteral("MajEvtOutlook"), 0,
                      QStringLiteral("Rendez-vous non écrit dans ") + DossierCalendrier());
    return;
  }
  // The mark goes on a line of its own after the existing text. Once it is there, the next call
  // for this event takes the update branch instead of creating a second appointment.
  Fiches::Evenements().modifierTous(
      {{QStringLiteral("Detail"),
        detail + kEvtOutlook_crlf + QStringLiteral("(OTL") + uid + QLatin1Char(')')},
       {QStringLiteral("dtmaj"), Horloge::maintenant()}},
      Filtre(QStringLiteral("Num = ?"), {numEvt}));
}

}  // namespace Outlook
