/*
 * Keeps calendar files in step with the program's events: MajEvtOutlook reads an event and its
 * company from the database, then creates, rewrites or removes one .ics file. The tie between the
 * two is the text "(OTL", the appointment's UID and ")" inside the event's Detail. With it,
 * FichierRendezVous finds the file; without it, CreerRendezVous makes a new one and the link is
 * appended to Detail. Title, type and length come from the Operation objects below. Nothing is
 * cached, so the folder is read again at each call.
 */
#include "outlook/evtoutlook.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QUuid>

#include "common/horloge.h"
#include "common/journal.h"
#include "data/sql.h"
#include "outlook/dossieroutlook.h"
#include "outlook/rdvoutlook.h"

namespace Outlook {

Operation<QString(const QString &)> TitreEvtOutlook("Outlook::TitreEvtOutlook");
Operation<QString(const QString &)> TypeEvtOutlook("Outlook::TypeEvtOutlook");
// MajEvtOutlook takes the result as a length in minutes.
Operation<int(const QString &)> DureeEvtOutlook("Outlook::DureeEvtOutlook", 30);
Operation<void(const QString &)> InfoOutlook("Outlook::InfoOutlook");

namespace {

const QString kEvtOutlook_crlf = QStringLiteral("\r\n");

// An iCalendar text value: "\", ";", "," and line breaks escaped.
QString evtOutlook_echapper(QString t) {
  // The backslash must go first, or the ones added by the next replacements would be doubled in
  // turn.
  t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  t.replace(QLatin1Char(';'), QLatin1String("\\;"));
  t.replace(QLatin1Char(','), QLatin1String("\\,"));
  t.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
  t.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  t.remove(QLatin1Char('\r'));
  return t;
}

// Lines folded at 74 characters.
QString evtOutlook_plier(const QString &ligne) {
  if (ligne.size() <= 74) return ligne + kEvtOutlook_crlf;
  QString r = ligne.left(74) + kEvtOutlook_crlf;
  // Later pieces take 73 characters because the leading space that marks a continuation counts
  // too: a line of 200 gives pieces of 74, 73 and 53.
  for (int i = 74; i < ligne.size(); i += 73)
    r += QLatin1Char(' ') + ligne.mid(i, 73) + kEvtOutlook_crlf;
  return r;
}

// The text carries no zone: the caller adds "Z" for a UTC time, and a bare value is floating time,
// read back as local.
QString evtOutlook_date(const QDateTime &d) {
  return d.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

// Trailing empty lines are dropped so that writing the lines out again does not end the file with
// blank ones.
QStringList evtOutlook_deplier(const QString &texte) {
  QStringList lignes = LignesIcsDepliees(texte);
  while (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
  return lignes;
}

// The name ends at the first ":" or ";", whichever comes first, so
// "DTSTART;TZID=Europe/Paris:20240105T090000" gives "DTSTART" and a ";" inside the value does not
// count. A line with neither is returned whole, in capitals.
QString evtOutlook_nomPropriete(const QString &ligne) {
  qsizetype fin = ligne.indexOf(QLatin1Char(':'));
  const qsizetype pv = ligne.indexOf(QLatin1Char(';'));
  if (pv >= 0 && (fin < 0 || pv < fin)) fin = pv;
  return ligne.left(fin < 0 ? ligne.size() : fin).trimmed().toUpper();
}

// QSaveFile writes beside the target and replaces it only in commit(), which also reports an
// earlier failed write; on failure the previous file is still there unchanged.
bool evtOutlook_ecrire(const QString &chemin, const QString &texte) {
  QSaveFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(texte.toUtf8());
  return f.commit();
}

// Moves the appointment of `chemin` to `debut` and gives it `sujet` and `corps`: the first
// VEVENT that is no moved occurrence; DTEND moved with the start.
bool evtOutlook_modifier(const QString &chemin, const QDateTime &debut, const QString &sujet,
                         const QString &corps) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QString texte = QString::fromUtf8(f.readAll());
  f.close();
  const QStringList lignes = evtOutlook_deplier(texte);
  // The appointment's own start and end, for its length.
  QDateTime ancienDebut, ancienneFin;
  // The window is wide enough to take in the appointment whatever its date; the list comes back
  // sorted by start.
  const QList<RendezVous> lus = LireCalendrierIcs(texte, QDateTime(QDate(1900, 1, 1), QTime(0, 0)),
                                                  QDateTime(QDate(2200, 1, 1), QTime(0, 0)));
  if (!lus.isEmpty()) {
    ancienDebut = lus.first().debut;
    ancienneFin = lus.first().fin;
  }
  QString sortie;
  // `fait` is set once an appointment has been rewritten; `dansCible` is true while the lines of a
  // candidate VEVENT are being held in `bloc`.
  bool fait = false, dansCible = false;
  QStringList bloc;
  for (const QString &l : lignes) {
    const QString nom = evtOutlook_nomPropriete(l);
    if (nom == QLatin1String("BEGIN") &&
        l.mid(6).trimmed().compare(u"VEVENT", Qt::CaseInsensitive) == 0) {
      // After the one rewritten VEVENT, later ones are copied as they are.
      dansCible = !fait;
      bloc.clear();
    }
    if (!dansCible) {
      sortie += evtOutlook_plier(l);
      continue;
    }
    // Lines are held until END:VEVENT because RECURRENCE-ID, which decides whether the block may
    // be changed, can stand after DTSTART or SUMMARY.
    bloc << l;
    if (nom == QLatin1String("END") &&
        l.mid(4).trimmed().compare(u"VEVENT", Qt::CaseInsensitive) == 0) {
      dansCible = false;
      bool repete = false;
      for (const QString &b : bloc)
        if (evtOutlook_nomPropriete(b) == QLatin1String("RECURRENCE-ID")) repete = true;
      for (const QString &b : bloc) {
        const QString n = evtOutlook_nomPropriete(b);
        if (repete) {
          sortie += evtOutlook_plier(b);
          continue;
        }
        // The old parameters go with the old line: a TZID left in place would shift the new local
        // time. A DURATION line is copied untouched, since it follows the start by itself.
        if (n == QLatin1String("DTSTART"))
          sortie += evtOutlook_plier(QStringLiteral("DTSTART:") + evtOutlook_date(debut));
        else if (n == QLatin1String("DTEND")) {
          // An appointment from 09:00 to 10:15 lasts 4500 seconds, so moved to 14:00 it ends at
          // 15:15. Half an hour is used when no old length could be read.
          const qint64 duree = ancienDebut.isValid() && ancienneFin.isValid()
                                   ? ancienDebut.secsTo(ancienneFin)
                                   : 1800;
          sortie +=
              evtOutlook_plier(QStringLiteral("DTEND:") + evtOutlook_date(debut.addSecs(duree)));
        } else if (n == QLatin1String("SUMMARY"))
          sortie += evtOutlook_plier(QStringLiteral("SUMMARY:") + evtOutlook_echapper(sujet));
        else if (n == QLatin1String("DESCRIPTION"))
          sortie += evtOutlook_plier(QStringLiteral("DESCRIPTION:") + evtOutlook_echapper(corps));
        else
          sortie += evtOutlook_plier(b);
      }
      // A moved occurrence leaves `fait` false, so the next VEVENT becomes the candidate.
      if (!repete) fait = true;
    }
  }
  if (!fait) return false;
  // An unchanged text counts as success without touching the file.
  return sortie == texte || evtOutlook_ecrire(chemin, sortie);
}

}  // namespace

// Skips the four characters of "(OTL" and stops at the next ")": in "Réunion (OTL12@x)" the mark
// is at 8 and the bracket at 16, which leaves the four characters "12@x". Without a closing
// bracket the rest of the text is taken; without the mark the result is empty.
QString IdentifiantLien(const QString &detail) {
  const qsizetype i = detail.indexOf(QLatin1String("(OTL"));
  if (i < 0) return {};
  const qsizetype fin = detail.indexOf(QLatin1Char(')'), i + 4);
  return (fin < 0 ? detail.mid(i + 4) : detail.mid(i + 4, fin - i - 4)).trimmed();
}

// The type must match exactly. An unlisted type gives the empty text, for which CreerRendezVous
// writes no CATEGORIES line; `avecConges` matters only for "Congés".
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

// Seconds are cut off before comparing, and occurrences of repeated appointments count, since
// RendezVousEntre walks them. Only an equal start matters: an appointment from 09:00 to 10:00 does
// not make 09:30 taken.
bool RendezVousADebut(const QDateTime &debut) {
  const QDateTime minute(debut.date(), QTime(debut.time().hour(), debut.time().minute()));
  for (const RendezVous &r : RendezVousEntre(minute, minute.addSecs(60)))
    if (r.debut == minute) return true;
  return false;
}

// The result is empty for an empty identifier, an unusable folder or an identifier not found.
QString FichierRendezVous(const QString &uid) {
  if (uid.isEmpty() || !Disponible()) return {};
  const QDir d(DossierCalendrier());
  // Our own files are named after their identifier; others are searched by their UID line.
  const QString nomPropre =
      d.filePath(QString(uid).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9@._-]")),
                                      QStringLiteral("_")) +
                 QStringLiteral(".ics"));
  const QStringList fichiers = d.entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
  QStringList ordre;
  if (QFile::exists(nomPropre)) ordre << nomPropre;
  for (const QString &n : fichiers) ordre << d.filePath(n);
  // The UID line is checked even in the file tried first, because replacing characters can give
  // two identifiers the same name: "a/b" and "a:b" both become "a_b.ics".
  for (const QString &c : ordre) {
    QFile f(c);
    if (!f.open(QIODevice::ReadOnly)) continue;
    for (const QString &l : evtOutlook_deplier(QString::fromUtf8(f.readAll())))
      if (evtOutlook_nomPropriete(l) == QLatin1String("UID") &&
          l.mid(l.indexOf(QLatin1Char(':')) + 1).trimmed() == uid)
        return c;
  }
  return {};
}

// Returns the new identifier, or the empty text when the folder or the file could not be made. The
// sub-folders are prepared first because QSaveFile does not create them.
QString CreerRendezVous(const NouveauRendezVous &r) {
  if (!PreparerDossiers()) return {};
  const QString uid =
      QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@tamsrow");
  QString t = QStringLiteral(
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tamsrow//Agenda//FR\r\nBEGIN:VEVENT\r\n");
  t += evtOutlook_plier(QStringLiteral("UID:") + uid);
  // The stamp is in UTC, hence the "Z"; the start below stays in local time without one.
  t += evtOutlook_plier(QStringLiteral("DTSTAMP:") +
                        evtOutlook_date(Horloge::maintenant().toUTC()) + QLatin1Char('Z'));
  t += evtOutlook_plier(QStringLiteral("DTSTART:") + evtOutlook_date(r.debut));
  // A negative length is written as zero; 45 minutes give "DURATION:PT45M".
  t += evtOutlook_plier(QStringLiteral("DURATION:PT%1M").arg(qMax(0, r.minutes)));
  t += evtOutlook_plier(QStringLiteral("SUMMARY:") + evtOutlook_echapper(r.sujet));
  t += evtOutlook_plier(QStringLiteral("DESCRIPTION:") + evtOutlook_echapper(r.corps));
  if (!r.lieu.isEmpty())
    t += evtOutlook_plier(QStringLiteral("LOCATION:") + evtOutlook_echapper(r.lieu));
  if (!r.categorie.isEmpty())
    t += evtOutlook_plier(QStringLiteral("CATEGORIES:") + evtOutlook_echapper(r.categorie));
  t += QStringLiteral("CLASS:PUBLIC\r\nTRANSP:OPAQUE\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  // The identifier holds only characters that FichierRendezVous keeps, so its first guess at the
  // name finds this file.
  const QString chemin = QDir(DossierCalendrier()).filePath(uid + QStringLiteral(".ics"));
  return evtOutlook_ecrire(chemin, t) ? uid : QString();
}

// Needs the event's row to exist with a valid date, otherwise it returns without a word. A removal
// deletes only the calendar file; the row itself is not changed.
void MajEvtOutlook(qint64 numEvt, bool supprimer, bool garderBase) {
  (void)garderBase;  // the base stays open for every caller
  if (!Disponible()) {
    InfoOutlook(RaisonIndisponible());
    return;
  }
  const QVariantMap evt = Sql::ligne(
      QStringLiteral("SELECT NumSoc, DateEvenement, Detail FROM Evenements WHERE Num = ?"),
      {numEvt});
  if (evt.isEmpty()) return;
  const QString detail = evt.value(QStringLiteral("Detail")).toString();
  const QDateTime date = Sql::lireDateHeure(evt.value(QStringLiteral("DateEvenement")));
  if (!date.isValid()) return;
  // Midnight stands for an event with a date but no time.
  const bool journee = date.time() == QTime(0, 0);

  QString societe, adresse, telephone;
  const qint64 numSoc = evt.value(QStringLiteral("NumSoc")).toLongLong();
  if (numSoc > 0) {
    const QVariantMap soc = Sql::ligne(
        QStringLiteral(
            "SELECT RaisonSociale, Adresse1, CP, Ville, Telephone FROM Societes WHERE Num = ?"),
        {numSoc});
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
  // The CRLF pairs become "\n" escapes when the text is written to the file.
  const QString corps = TitreEvtOutlook(detail) + kEvtOutlook_crlf + kEvtOutlook_crlf + societe +
                        kEvtOutlook_crlf + adresse + kEvtOutlook_crlf + telephone;

  // An event already linked ends in this block, so it can never get a second appointment.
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
  // Without a link there is no file to remove.
  if (supprimer) return;

  // The first free start: the time itself, or for a date-only event 08:00 ... 10:30.
  QList<QDateTime> essais;
  // Minutes since midnight from 480 to 630 in steps of 30 give six starts; 630 becomes 10:30. An
  // event with its own time has that single try.
  if (journee)
    for (int m = 8 * 60; m <= 10 * 60 + 30; m += 30)
      essais << QDateTime(date.date(), QTime(m / 60, m % 60));
  else
    essais << date;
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
  // The address is put on one line for LOCATION; without a company it is empty and the line is
  // left out.
  r.lieu = QString(adresse).replace(kEvtOutlook_crlf, QStringLiteral(" - "));
  r.categorie = CategorieOutlook(type, true);
  const QString uid = CreerRendezVous(r);
  if (uid.isEmpty()) {
    Systeme::LogError(QStringLiteral("MajEvtOutlook"), 0,
                      QStringLiteral("Rendez-vous non écrit dans ") + DossierCalendrier());
    return;
  }
  // The link is stored only once the file exists, so Detail never names an appointment that failed
  // to be written. The next call finds it through IdentifiantLien.
  Sql::modifier(QStringLiteral("Evenements"),
                {{QStringLiteral("Detail"),
                  detail + kEvtOutlook_crlf + QStringLiteral("(OTL") + uid + QLatin1Char(')')},
                 {QStringLiteral("dtmaj"), Horloge::maintenant()}},
                Filtre(QStringLiteral("Num = ?"), {numEvt}));
}

}  // namespace Outlook
