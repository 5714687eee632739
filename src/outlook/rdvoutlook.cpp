#include "outlook/rdvoutlook.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTimeZone>
#include <algorithm>

#include "common/journal.h"
#include "outlook/dossieroutlook.h"

namespace Outlook {

QStringList LignesIcsDepliees(const QString &texte) {
  QStringList lignes;
  const QStringList brutes =
      QString(texte).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
  for (const QString &l : brutes) {
    if ((l.startsWith(QLatin1Char(' ')) || l.startsWith(QLatin1Char('\t'))) && !lignes.isEmpty())
      lignes.last() += l.mid(1);
    else
      lignes << QString(l).remove(QLatin1Char('\r'));
  }
  return lignes;
}

QString TexteIcs(const QString &valeur) {
  QString r;
  r.reserve(valeur.size());
  for (int i = 0; i < valeur.size(); ++i) {
    const QChar c = valeur.at(i);
    if (c == QLatin1Char('\\') && i + 1 < valeur.size()) {
      const QChar n = valeur.at(++i);
      r += (n == QLatin1Char('n') || n == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : n;
    } else {
      r += c;
    }
  }
  return r;
}

namespace {

// One property line: its name, its parameters (upper-case names) and its value.
struct rdvPropriete {
  QString nom;
  QHash<QString, QString> parametres;
  QString valeur;
};

// A VEVENT as read, before its repeats are walked.
struct rdvEvenement {
  QDateTime debut;
  QDateTime fin;
  qint64 dureeSecondes = -1;  // DURATION, -1 when absent
  bool journee = false;
  QString sujet;
  QString uid;
  QString regle;             // RRULE
  QList<QDateTime> exclues;  // EXDATE
  QDateTime recurrenceId;    // a moved or cancelled occurrence of a repeated appointment
  bool annule = false;       // STATUS:CANCELLED
};

rdvPropriete rdvLirePropriete(const QString &ligne) {
  rdvPropriete p;
  // The value begins at the first ":" outside a quoted parameter value.
  bool guillemets = false;
  int deuxPoints = -1;
  for (int i = 0; i < ligne.size(); ++i) {
    const QChar c = ligne.at(i);
    if (c == QLatin1Char('"')) guillemets = !guillemets;
    if (c == QLatin1Char(':') && !guillemets) {
      deuxPoints = i;
      break;
    }
  }
  if (deuxPoints < 0) return p;
  p.valeur = ligne.mid(deuxPoints + 1);
  const QStringList morceaux = ligne.left(deuxPoints).split(QLatin1Char(';'));
  p.nom = morceaux.value(0).trimmed().toUpper();
  for (int i = 1; i < morceaux.size(); ++i) {
    const int egal = morceaux.at(i).indexOf(QLatin1Char('='));
    if (egal < 0) continue;
    QString v = morceaux.at(i).mid(egal + 1);
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
      v = v.mid(1, v.size() - 2);
    p.parametres.insert(morceaux.at(i).left(egal).trimmed().toUpper(), v);
  }
  return p;
}

// A date or date-time value in local time; `journee` set for a date alone.
QDateTime rdvDate(const QString &valeur, const QHash<QString, QString> &parametres,
                  bool *journee = nullptr) {
  const QString v = valeur.trimmed();
  if (journee) *journee = false;
  if (v.size() == 8 || parametres.value(QStringLiteral("VALUE"))
                               .compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0) {
    const QDate d = QDate::fromString(v.left(8), QStringLiteral("yyyyMMdd"));
    if (!d.isValid()) return {};
    if (journee) *journee = true;
    return QDateTime(d, QTime(0, 0));
  }
  const bool utc = v.endsWith(QLatin1Char('Z'), Qt::CaseInsensitive);
  const QDate d = QDate::fromString(v.left(8), QStringLiteral("yyyyMMdd"));
  const QTime t = QTime::fromString(v.mid(9, 6), QStringLiteral("HHmmss"));
  if (!d.isValid() || !t.isValid() || v.at(8).toUpper() != QLatin1Char('T')) return {};
  if (utc) return QDateTime(d, t, QTimeZone::utc()).toLocalTime();
  const QString tzid = parametres.value(QStringLiteral("TZID"));
  if (!tzid.isEmpty()) {
    const QTimeZone zone(tzid.toUtf8());
    if (zone.isValid()) return QDateTime(d, t, zone).toLocalTime();
  }
  return QDateTime(d, t);  // floating time: the local time
}

// "P1DT2H30M", "PT45M", "P1W"; -1 when unreadable.
qint64 rdvDuree(const QString &valeur) {
  QString v = valeur.trimmed().toUpper();
  int signe = 1;
  if (v.startsWith(QLatin1Char('-'))) {
    signe = -1;
    v.remove(0, 1);
  } else if (v.startsWith(QLatin1Char('+'))) {
    v.remove(0, 1);
  }
  if (!v.startsWith(QLatin1Char('P'))) return -1;
  qint64 total = 0, nombre = 0;
  bool chiffres = false;
  for (int i = 1; i < v.size(); ++i) {
    const QChar c = v.at(i);
    if (c.isDigit()) {
      nombre = nombre * 10 + c.digitValue();
      chiffres = true;
      continue;
    }
    if (c == QLatin1Char('T')) continue;
    if (!chiffres) return -1;
    switch (c.unicode()) {
      case 'W':
        total += nombre * 7 * 86400;
        break;
      case 'D':
        total += nombre * 86400;
        break;
      case 'H':
        total += nombre * 3600;
        break;
      case 'M':
        total += nombre * 60;
        break;
      case 'S':
        total += nombre;
        break;
      default:
        return -1;
    }
    nombre = 0;
    chiffres = false;
  }
  return signe * total;
}

QList<rdvEvenement> rdvLireEvenements(const QString &texte) {
  QList<rdvEvenement> r;
  rdvEvenement courant;
  int profondeur = 0;  // components nested in the VEVENT (VALARM…)
  bool dans = false;
  for (const QString &ligne : LignesIcsDepliees(texte)) {
    if (ligne.trimmed().isEmpty()) continue;
    const rdvPropriete p = rdvLirePropriete(ligne);
    if (p.nom == QLatin1String("BEGIN")) {
      if (dans) {
        ++profondeur;
      } else if (p.valeur.trimmed().compare(QLatin1String("VEVENT"), Qt::CaseInsensitive) == 0) {
        dans = true;
        courant = rdvEvenement();
      }
      continue;
    }
    if (p.nom == QLatin1String("END")) {
      if (dans && profondeur > 0) {
        --profondeur;
      } else if (dans) {
        dans = false;
        if (courant.debut.isValid()) r << courant;
      }
      continue;
    }
    if (!dans || profondeur > 0) continue;
    if (p.nom == QLatin1String("DTSTART")) {
      courant.debut = rdvDate(p.valeur, p.parametres, &courant.journee);
    } else if (p.nom == QLatin1String("DTEND")) {
      courant.fin = rdvDate(p.valeur, p.parametres);
    } else if (p.nom == QLatin1String("DURATION")) {
      courant.dureeSecondes = rdvDuree(p.valeur);
    } else if (p.nom == QLatin1String("SUMMARY")) {
      courant.sujet = TexteIcs(p.valeur);
    } else if (p.nom == QLatin1String("UID")) {
      courant.uid = p.valeur.trimmed();
    } else if (p.nom == QLatin1String("RRULE")) {
      courant.regle = p.valeur.trimmed();
    } else if (p.nom == QLatin1String("EXDATE")) {
      for (const QString &v : p.valeur.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QDateTime d = rdvDate(v, p.parametres);
        if (d.isValid()) courant.exclues << d;
      }
    } else if (p.nom == QLatin1String("RECURRENCE-ID")) {
      courant.recurrenceId = rdvDate(p.valeur, p.parametres);
    } else if (p.nom == QLatin1String("STATUS")) {
      courant.annule =
          p.valeur.trimmed().compare(QLatin1String("CANCELLED"), Qt::CaseInsensitive) == 0;
    }
  }
  return r;
}

qint64 rdvLongueur(const rdvEvenement &e) {
  if (e.fin.isValid() && e.fin >= e.debut) return e.debut.secsTo(e.fin);
  if (e.dureeSecondes >= 0) return e.dureeSecondes;
  return e.journee ? 86400 : 0;
}

int rdvJourSemaine(const QString &code) {
  static const QStringList codes{QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"),
                                 QStringLiteral("TH"), QStringLiteral("FR"), QStringLiteral("SA"),
                                 QStringLiteral("SU")};
  // "2MO", "-1FR": only the weekday is read.
  return int(codes.indexOf(code.right(2).toUpper())) + 1;
}

// The starts of an appointment's occurrences up to `fin` (excluded), its own start first.
QList<QDateTime> rdvOccurrences(const rdvEvenement &e, const QDateTime &fin) {
  QList<QDateTime> r;
  if (e.regle.isEmpty()) {
    r << e.debut;
    return r;
  }
  QHash<QString, QString> regle;
  for (const QString &morceau : e.regle.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const int egal = morceau.indexOf(QLatin1Char('='));
    if (egal > 0) regle.insert(morceau.left(egal).toUpper(), morceau.mid(egal + 1));
  }
  const QString frequence = regle.value(QStringLiteral("FREQ")).toUpper();
  const int intervalle =
      std::max(1, regle.value(QStringLiteral("INTERVAL"), QStringLiteral("1")).toInt());
  const int nombre = regle.value(QStringLiteral("COUNT")).toInt();  // 0: none
  QDateTime jusqua;
  if (regle.contains(QStringLiteral("UNTIL"))) {
    jusqua = rdvDate(regle.value(QStringLiteral("UNTIL")), {});
    // An end given as a day covers that whole day.
    if (regle.value(QStringLiteral("UNTIL")).trimmed().size() == 8)
      jusqua = jusqua.addDays(1).addSecs(-1);
  }
  QList<int> jours;  // weekly: the days named, 1 Monday .. 7 Sunday
  for (const QString &j :
       regle.value(QStringLiteral("BYDAY")).split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (const int n = rdvJourSemaine(j); n > 0) jours << n;
  std::sort(jours.begin(), jours.end());

  const QTime heure = e.debut.time();
  int compte = 0;
  constexpr int Plafond = 20000;  // steps walked at most, whatever the rule says
  auto garder = [&](const QDateTime &d) {
    if (d < e.debut) return true;
    if (jusqua.isValid() && d > jusqua) return false;
    if (nombre > 0 && compte >= nombre) return false;
    if (d >= fin) return false;
    ++compte;
    r << d;
    return true;
  };
  if (frequence == QLatin1String("DAILY")) {
    for (int i = 0; i < Plafond; ++i)
      if (!garder(e.debut.addDays(qint64(i) * intervalle))) break;
  } else if (frequence == QLatin1String("WEEKLY")) {
    if (jours.isEmpty()) jours << e.debut.date().dayOfWeek();
    const QDate lundi = e.debut.date().addDays(1 - e.debut.date().dayOfWeek());
    bool continuer = true;
    for (int s = 0; s < Plafond && continuer; ++s) {
      for (int j : jours) {
        const QDate jour = lundi.addDays(qint64(s) * 7 * intervalle + j - 1);
        if (!garder(QDateTime(jour, heure))) {
          continuer = false;
          break;
        }
      }
    }
  } else if (frequence == QLatin1String("MONTHLY") || frequence == QLatin1String("YEARLY")) {
    const int pas = frequence == QLatin1String("MONTHLY") ? intervalle : 12 * intervalle;
    for (int i = 0; i < Plafond; ++i) {
      const QDate jour = e.debut.date().addMonths(i * pas);
      // A month without that day (31, 29 February) has no occurrence.
      if (jour.day() != e.debut.date().day()) {
        if (QDateTime(jour, heure) >= fin) break;
        continue;
      }
      if (!garder(QDateTime(jour, heure))) break;
    }
  } else {
    r << e.debut;  // a rule not understood: the first occurrence alone
  }
  return r;
}

}  // namespace

QList<RendezVous> LireCalendrierIcs(const QString &texte, const QDateTime &debut,
                                    const QDateTime &fin) {
  const QList<rdvEvenement> evenements = rdvLireEvenements(texte);
  // Occurrences that have a VEVENT of their own (moved or cancelled) are not walked.
  QSet<QString> remplacees;
  for (const rdvEvenement &e : evenements)
    if (e.recurrenceId.isValid())
      remplacees.insert(e.uid + QLatin1Char('|') +
                        QString::number(e.recurrenceId.toMSecsSinceEpoch()));
  QList<RendezVous> r;
  for (const rdvEvenement &e : evenements) {
    if (e.annule) continue;
    const qint64 longueur = rdvLongueur(e);
    const QList<QDateTime> debuts =
        e.recurrenceId.isValid() ? QList<QDateTime>{e.debut} : rdvOccurrences(e, fin);
    for (const QDateTime &d : debuts) {
      if (d < debut || d >= fin) continue;
      if (e.exclues.contains(d)) continue;
      if (!e.recurrenceId.isValid() &&
          remplacees.contains(e.uid + QLatin1Char('|') + QString::number(d.toMSecsSinceEpoch())))
        continue;
      RendezVous v;
      v.debut = d;
      v.fin = d.addSecs(longueur);
      v.sujet = e.sujet;
      v.journee = e.journee;
      v.uid = e.uid;
      r << v;
    }
  }
  std::stable_sort(r.begin(), r.end(),
                   [](const RendezVous &a, const RendezVous &b) { return a.debut < b.debut; });
  return r;
}

QList<RendezVous> RendezVousEntre(const QDateTime &debut, const QDateTime &fin) {
  QList<RendezVous> r;
  if (!Disponible()) return r;
  const QDir dossier(DossierCalendrier());
  if (!dossier.exists()) return r;
  const QStringList fichiers =
      dossier.entryList({QStringLiteral("*.ics")}, QDir::Files | QDir::Readable, QDir::Name);
  for (const QString &nom : fichiers) {
    QFile f(dossier.filePath(nom));
    // An appointment file is small; anything far larger is no appointment of ours.
    if (f.size() > 4 * 1024 * 1024 || !f.open(QIODevice::ReadOnly)) {
      Systeme::LogError(QStringLiteral("Outlook.RendezVousEntre"), 0,
                        QStringLiteral("Rendez-vous illisible : ") + f.fileName());
      continue;
    }
    r += LireCalendrierIcs(QString::fromUtf8(f.readAll()), debut, fin);
  }
  std::stable_sort(r.begin(), r.end(),
                   [](const RendezVous &a, const RendezVous &b) { return a.debut < b.debut; });
  return r;
}

}  // namespace Outlook
