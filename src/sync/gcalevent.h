#pragma once
// One Google Calendar event in memory, as the calendar synchronisation exchanges it: filled
// from Google's answers or from a local event, and written as the JSON body of an insert or
// an update. It holds no connection and sends nothing itself.
//
// Dates are local dates and times; they are turned into UTC when JSON is written or read,
// except in fromObject, which keeps the UTC value it reads. A cleared date is 01/01/1900.
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class GCalEvent {
 public:
  QString Titre;              // "summary"
  QString Lieu;               // "location"
  QString Description;        // "description", lines separated by CR LF
  QDateTime dateheureDebut;   // "start" > "dateTime"
  QDateTime dateheureFin;     // "end" > "dateTime"
  QString numloc;             // private property "NumLoc"
  QString Couleur;            // "colorId"
  QString id;                 // "id"
  QDateTime created;          // "created"
  QDateTime updated;          // "updated"
  QString status;             // "cancelled" for an event deleted on Google
  QString visibilite;         // "visibility"
  QString RecurringEventId;   // member "RecurringEventId"; nothing uses it
  QString RaisonSociale;      // private property "RaisonSociale"
  QStringList attendees;      // the attendees' display names
  QStringList attendeesMail;  // their addresses, parallel to attendees

  GCalEvent() { Clear(); }

  // The cleared date: 01/01/1900 at midnight.
  static QDateTime DateVide();

  // A JSON text of the record as held (local dates labelled "Etc/UTC"); nothing sends it.
  QString toJsonString() const;
  // A readable dump, one "Name:value" line per field.
  QString toString() const;
  // Fills the record from Google's answer to an insert or a read (the program's own JSON
  // reader); false, and nothing changed, when the text is no JSON object.
  bool fromJson(const QString &jsonString);
  // The same from the reader's dictionary of one event.
  void fromObject(const QVariant &evt);
  // Fills the record from one element of the "items" array of an event search. Attendees are
  // appended to the ones held.
  void fromJSONObject(const QJsonObject &evt);
  void Clear();
  // JSON bodies of an insert and of an update, on one line. Empty, with `ok` false, when a
  // date has no UTC instant (the hour skipped when daylight time starts): nothing may be sent.
  QString evtToJson(bool *ok = nullptr);
  QString MAJevtToJson(bool *ok = nullptr);
  // The first UTC instant of a local date and time (as a plain date and time); invalid in the
  // skipped hour.
  static QDateTime LocalTimeToUTC(const QDateTime &dteTime);

  // The date text sent to Google: the first UTC instant of `local` written
  // "yyyy-MM-ddTHH:mm:ss.000+00:00"; empty in the skipped hour.
  static QString TexteDateUTC(const QDateTime &local);
  // A date-time text of Google ("2024-05-01T10:30:00+02:00", "...Z", ".000" allowed) as the
  // local date and time; a day alone ("2024-05-01", an all-day event) as local midnight;
  // DateVide() for an empty or unreadable text.
  static QDateTime LireDateGoogle(const QString &texte);
  // Every line end of `texte` (LF, CR, CR LF, and CR CR LF left by an earlier copy) as one
  // CR LF.
  static QString LignesCRLF(QString texte);

 private:
  // Description with CR LF as line feeds and the final line break dropped (what is sent).
  void preparerDescription();
};
