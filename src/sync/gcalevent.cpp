/*
 * Converts one calendar event between its fields and JSON, in both directions. The two senders,
 * evtToJson and MAJevtToJson, turn the local dates into UTC first and give up before changing
 * anything if one has no instant; they then normalise Description in the record itself and build
 * the body. There are two ways in: fromJson hands a parsed text to fromObject, which keeps UTC
 * figures, while fromJSONObject converts to local time and to CR LF lines. Neither reader clears
 * the record first, so a reused one needs Clear().
 */
#include "sync/gcalevent.h"

#include <QJsonArray>
#include <QTimeZone>
#include <nlohmann/json.hpp>

#include "common/dates.h"
#include "common/journal.h"
#include "common/json.h"
#include "common/principale.h"
#include "data/parametres.h"

namespace {

using Json = nlohmann::ordered_json;

const QString kCRLFGCalEvent = QStringLiteral("\r\n");

std::string s(const QString &t) {
  return t.toStdString();
}

// With no indent argument dump() writes everything on one line, and ordered_json keeps the members
// in the order they were assigned.
QString texte(const Json &j) {
  return QString::fromStdString(j.dump());
}

// Every line end of `texte` (LF, CR, CR LF, and CR CR LF left by an earlier copy) as one LF.
QString lignesLF(QString texte) {
  // CR CR LF (a text spoilt by an earlier copy) is one line end too.
  while (texte.contains(kCRLFGCalEvent)) texte.replace(kCRLFGCalEvent, QStringLiteral("\n"));
  // Only lone CRs are left by now. Replacing them before the loop would split each CR LF into two
  // line ends. "a CR CR LF b" becomes "a CR LF b", then "a LF b".
  return texte.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The value of a member of the reader's dictionary as text (empty when missing or no text).
QString membreGCalEvent(const QVariant &objet, const QString &cle) {
  if (!JSON::estDictionnaire(objet)) return QString();
  const QVariant v = JSON::dictionnaire(objet).valeur(cle);
  // A nested object or array has no text form here and counts as missing, like null.
  if (JSON::estNull(v) || JSON::estDictionnaire(v) || JSON::estTableau(v)) return QString();
  if (JSON::estNombre(v)) return JSON::texteNombre(v);
  return v.toString();
}

// Gives a null value when `objet` is no dictionary, so calls can be nested: a missing
// "extendedProperties" simply makes "private" null as well.
QVariant sousObjet(const QVariant &objet, const QString &cle) {
  if (!JSON::estDictionnaire(objet)) return QVariant();
  return JSON::dictionnaire(objet).valeur(cle);
}

// The UTC instant of a Google date-time text, invalid when unreadable.
QDateTime instantGoogle(const QString &t) {
  // Qt reads "Z" or an offset from the text; without either it takes the machine's local time.
  QDateTime d = QDateTime::fromString(t.trimmed(), Qt::ISODateWithMs);
  if (!d.isValid()) return QDateTime();
  return d.toUTC();
}

// A number is turned into text, so a colorId sent as 7 or as "7" gives the same result. A missing
// member, null, a boolean or an object gives an empty string.
QString chaine(const QJsonObject &o, const char *cle) {
  const QJsonValue v = o.value(QLatin1String(cle));
  if (v.isDouble()) return QString::number(v.toDouble());
  return v.toString();
}

// "start" or "end" of an event: its "dateTime", else its "date" (all-day event).
QString texteMoment(const QJsonObject &o, const char *cle) {
  const QJsonObject m = o.value(QLatin1String(cle)).toObject();
  const QString dt = m.value(QStringLiteral("dateTime")).toString();
  return dt.isEmpty() ? m.value(QStringLiteral("date")).toString() : dt;
}

}  // namespace

// This is a valid QDateTime, so isValid() does not reveal a cleared date; compare with this value
// instead.
QDateTime GCalEvent::DateVide() {
  return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

void GCalEvent::Clear() {
  id.clear();
  Titre.clear();
  Lieu.clear();
  Description.clear();
  numloc.clear();
  Couleur.clear();
  status.clear();
  RaisonSociale.clear();
  visibilite.clear();
  RecurringEventId.clear();
  dateheureDebut = dateheureFin = created = updated = DateVide();
  attendees.clear();
  attendeesMail.clear();
}

QDateTime GCalEvent::LocalTimeToUTC(const QDateTime &dteTime) {
  const QList<QDateTime> l = TimeMod::LocalVersUTC(dteTime);
  if (l.isEmpty()) return QDateTime();
  const QDateTime u = l.first().toUTC();
  // Drops the UTC mark and keeps the figures: 14:30 local, two hours ahead of UTC, comes back as a
  // plain 12:30. Converting that result again would shift it twice.
  return QDateTime(u.date(), u.time());
}

QString GCalEvent::TexteDateUTC(const QDateTime &local) {
  const QList<QDateTime> l = TimeMod::LocalVersUTC(local);
  if (l.isEmpty()) return QString();
  // The offset is a fixed text, right only because toUTC() comes before it. Milliseconds are
  // written as zero whatever `local` holds.
  return l.first().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
         QStringLiteral(".000+00:00");
}

QDateTime GCalEvent::LireDateGoogle(const QString &texte) {
  const QString t = texte.trimmed();
  if (t.isEmpty()) return DateVide();
  // Ten characters can only be a day such as "2024-05-01". It goes straight to local midnight,
  // because passing through UTC could move an all-day event to the neighbouring day.
  if (t.size() == 10) {
    const QDate jour = QDate::fromString(t, Qt::ISODate);
    return jour.isValid() ? QDateTime(jour, QTime(0, 0)) : DateVide();
  }
  const QDateTime u = instantGoogle(t);
  if (!u.isValid()) return DateVide();
  return TimeMod::UTCversLocal(u);
}

QString GCalEvent::LignesCRLF(QString texte) {
  // Going through LF first keeps an existing CR LF from becoming CR CR LF.
  return lignesLF(std::move(texte)).replace(QLatin1Char('\n'), kCRLFGCalEvent);
}

// Changes the record, not a copy: after a body is built, Description holds LF lines. One final
// break is dropped per call, so "x LF LF" becomes "x LF", and a second call would drop the other.
void GCalEvent::preparerDescription() {
  Description = lignesLF(Description);
  if (Description.endsWith(QLatin1Char('\n'))) Description.chop(1);
}

QString GCalEvent::evtToJson(bool *ok) {
  // All four dates must have an instant, created and updated included. They are checked before
  // preparerDescription, so a refusal leaves Description untouched.
  const QString debut = TexteDateUTC(dateheureDebut), fin = TexteDateUTC(dateheureFin);
  const QString cree = TexteDateUTC(created), maj = TexteDateUTC(updated);
  const bool dates = !debut.isEmpty() && !fin.isEmpty() && !cree.isEmpty() && !maj.isEmpty();
  if (ok) *ok = dates;
  if (!dates) {
    Systeme::LogDebug(QStringLiteral("evtToJson"), QStringLiteral("evtToJson"),
                      QStringLiteral("heure inexistante (changement d'heure)"));
    return QString();
  }
  preparerDescription();
  Json j;
  j["id"] = s(id);
  j["summary"] = s(Titre);
  j["created"] = s(cree);
  j["updated"] = s(maj);
  j["description"] = s(Description);
  j["location"] = s(Lieu);
  j["colorId"] = s(Couleur);
  j["creator"] = Json{{"email", s(Parametres::Valeur(QStringLiteral("MonEmail")))}};
  j["start"] = Json{{"dateTime", s(debut)}};
  j["end"] = Json{{"dateTime", s(fin)}};
  if (!visibilite.isEmpty()) j["visibility"] = s(visibilite);
  // NumLoc is the private property findEvents filters on, and fromJSONObject reads NumLoc and
  // RaisonSociale back from here.
  j["extendedProperties"] = Json{
      {"private",
       Json{{"Editeur", "Orvelle"}, {"NumLoc", s(numloc)}, {"RaisonSociale", s(RaisonSociale)}}}};
  const QString t = texte(j);
  Systeme::LogDebug(QStringLiteral("evtToJson"), QStringLiteral("evtToJson"), t);
  return t;
}

// Unlike evtToJson, this ignores created and updated, so they cannot cause a refusal, and leaves
// out the id, which postEvent puts in the address. Title, description and colour are written even
// when empty; place, visibility and RaisonSociale only when filled.
QString GCalEvent::MAJevtToJson(bool *ok) {
  const QString debut = TexteDateUTC(dateheureDebut), fin = TexteDateUTC(dateheureFin);
  const bool dates = !debut.isEmpty() && !fin.isEmpty();
  if (ok) *ok = dates;
  if (!dates) {
    Systeme::LogDebug(QStringLiteral("MAJevtToJson"), QStringLiteral("MAJevtToJson"),
                      QStringLiteral("heure inexistante (changement d'heure)"));
    return QString();
  }
  preparerDescription();
  Json j;
  j["summary"] = s(Titre);
  j["description"] = s(Description);
  if (!Lieu.isEmpty()) j["location"] = s(Lieu);
  j["colorId"] = s(Couleur);
  j["start"] = Json{{"dateTime", s(debut)}};
  j["end"] = Json{{"dateTime", s(fin)}};
  if (!visibilite.isEmpty()) j["visibility"] = s(visibilite);
  if (!RaisonSociale.isEmpty())
    j["extendedProperties"] = Json{{"private", Json{{"RaisonSociale", s(RaisonSociale)}}}};
  const QString t = texte(j);
  Systeme::LogDebug(QStringLiteral("MAJevtToJson"), QStringLiteral("MAJevtToJson"), t);
  return t;
}

// Being const, it does not run preparerDescription: Description is written with the line ends it
// holds.
QString GCalEvent::toJsonString() const {
  const QString format = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
  Json j;
  if (!id.isEmpty()) j["id"] = s(id);
  j["summary"] = s(Titre);
  j["description"] = s(Description);
  j["location"] = s(Lieu);
  j["colorId"] = s(Couleur);
  j["start"] = Json{{"dateTime", s(dateheureDebut.toString(format))}, {"timeZone", "Etc/UTC"}};
  j["end"] = Json{{"dateTime", s(dateheureFin.toString(format))}, {"timeZone", "Etc/UTC"}};
  j["extendedProperties"] = Json{{"private", Json{{"Editeur", "Orvelle"}, {"NumLoc", s(numloc)}}}};
  return QString::fromStdString(j.dump(1));
}

QString GCalEvent::toString() const {
  const QString format = QStringLiteral("dd/MM/yyyy HH:mm:ss");
  return QStringList{QStringLiteral("Titre:") + Titre,
                     QStringLiteral("Description:") + Description,
                     QStringLiteral("Lieu:") + Lieu,
                     QStringLiteral("Debut:") + dateheureDebut.toString(format),
                     QStringLiteral("Fin:") + dateheureFin.toString(format),
                     QStringLiteral("NumLoc:") + numloc,
                     QStringLiteral("IdGoogle:") + id}
      .join(kCRLFGCalEvent);
}

bool GCalEvent::fromJson(const QString &jsonString) {
  const QVariant v = JSON::AnalyserJSON(jsonString);
  if (!JSON::estDictionnaire(v)) return false;
  fromObject(v);
  return true;
}

// Sets only the fields assigned below. created, updated, status, visibilite, RaisonSociale and the
// attendees keep what they held, which matters when postEvent reads an answer into the event it
// has just sent.
void GCalEvent::fromObject(const QVariant &evt) {
  // Kept as the UTC value read, without conversion to local time.
  auto utc = [](const QString &t) {
    const QDateTime u = instantGoogle(t);
    return u.isValid() ? QDateTime(u.date(), u.time()) : DateVide();
  };
  dateheureDebut =
      utc(membreGCalEvent(sousObjet(evt, QStringLiteral("start")), QStringLiteral("dateTime")));
  dateheureFin =
      utc(membreGCalEvent(sousObjet(evt, QStringLiteral("end")), QStringLiteral("dateTime")));
  id = membreGCalEvent(evt, QStringLiteral("id"));
  Titre = membreGCalEvent(evt, QStringLiteral("summary"));
  Lieu = membreGCalEvent(evt, QStringLiteral("location"));
  Description = membreGCalEvent(evt, QStringLiteral("description"));
  const QVariant prive =
      sousObjet(sousObjet(evt, QStringLiteral("extendedProperties")), QStringLiteral("private"));
  // When the answer has no NumLoc, the one already held stays.
  if (JSON::estDictionnaire(prive) && JSON::dictionnaire(prive).contient(QStringLiteral("NumLoc")))
    numloc = membreGCalEvent(prive, QStringLiteral("NumLoc"));
  Couleur = membreGCalEvent(evt, QStringLiteral("colorId"));
}

void GCalEvent::fromJSONObject(const QJsonObject &evt) {
  id = chaine(evt, "id");
  Titre = chaine(evt, "summary");
  Lieu = chaine(evt, "location");
  Description = chaine(evt, "description");
  // Every line end becomes one CR LF, whatever Google holds: a description written with CR LF
  // must not come back with CR CR LF and grow at each synchronisation.
  Description = LignesCRLF(Description);
  // A missing "start" or "end" gives an empty text here, hence DateVide() rather than an invalid
  // date.
  dateheureDebut = LireDateGoogle(texteMoment(evt, "start"));
  dateheureFin = LireDateGoogle(texteMoment(evt, "end"));
  const QJsonObject prive = evt.value(QStringLiteral("extendedProperties"))
                                .toObject()
                                .value(QStringLiteral("private"))
                                .toObject();
  numloc = chaine(prive, "NumLoc");
  RaisonSociale = chaine(prive, "RaisonSociale");
  Couleur = chaine(evt, "colorId");
  created = LireDateGoogle(chaine(evt, "created"));
  updated = LireDateGoogle(chaine(evt, "updated"));
  status = chaine(evt, "status");
  // Both lists grow together even when a name or an address is missing (an empty text is added),
  // so the same index stays the same attendee.
  for (const QJsonValue &a : evt.value(QStringLiteral("attendees")).toArray()) {
    const QJsonObject o = a.toObject();
    attendeesMail << chaine(o, "email");
    attendees << chaine(o, "displayName");
  }
  RecurringEventId = chaine(evt, "RecurringEventId");
  visibilite = chaine(evt, "visibility");
}
