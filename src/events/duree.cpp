// Duration in minutes of an action text (AnalyserDuree): the kind of action gives a length (30
// minutes when none is known); a length or a range of hours or days written in the text
// replaces it.
#include <climits>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "events/analysetexte.h"
#include "events/outilstexte.h"

namespace ModEvenements {

namespace {

using namespace Outils;

// A number of minutes rounded half to even; a value too large to count (or NaN) gives a bound
// that the sums below cannot overflow.
qint64 minutes(double v) {
  if (!(v < 4e18)) return LLONG_MAX / 2;  // also catches NaN
  return arrondiBancaire(v);
}

bool contientUnDuree(const QString &t, std::initializer_list<const char16_t *> motifs) {
  for (const char16_t *m : motifs)
    if (t.contains(QStringView(m))) return true;
  return false;
}

// Inclusive day span of "du 12 mars au 15 mars" through the date analysis.
std::optional<qint64> joursPlage(const QString &t) {
  const qsizetype du = t.indexOf(QStringLiteral(" DU "));
  const QString depuis = du >= 0 ? t.mid(du + 3) : t.mid(2);
  const qsizetype au = t.indexOf(QStringLiteral(" AU "));
  // Read from "du" so that a first day without its month takes the last day's.
  const QDate debut =
      LireDate(AnalyserDate((du >= 0 ? QStringLiteral("DU") : QStringLiteral("LE")) + depuis));
  const QDate fin = LireDate(AnalyserDate(QStringLiteral("LE") + t.mid(au + 3)));
  if (!debut.isValid() || !fin.isValid()) return std::nullopt;
  return debut.daysTo(fin) + 1;
}

// Hours as a decimal number: "9H30" is 9.5, "14H15" 14.25, "10H" 10; the figures after "H"
// are minutes, 60 or more are left out ("9H75" is 9).
double heureDecimale(const QString &mot) {
  const qsizetype h = mot.indexOf(QLatin1Char('H'));
  if (h < 0) return valeurDecimale(mot);
  const double heures = valeurDecimale(QStringView(mot).left(h));
  const qint64 minutes = valeurEntiere(QStringView(mot).mid(h + 1));
  return heures + (minutes < 60 ? double(minutes) / 60.0 : 0.0);
}

}  // namespace

int AnalyserDuree(const QString &texte) {
  const int longueur = texte.toLower().contains(QStringLiteral("durée")) ? 250 : 150;
  QString t = preparer(texte.left(longueur)) + QStringLiteral("T T T");

  // What follows "pour" is the purpose, filler words included.
  const qsizetype pour = t.indexOf(QStringLiteral(" POUR "));
  if (pour >= 0) t.truncate(pour + 1);
  couperCitation(t, QStringLiteral("VOUS AVEZ ECRIT"));

  const bool apresMidi = t.contains(QStringLiteral(" APRES MIDI "));
  t.replace(QStringLiteral(" MIDI"), QStringLiteral(" 12H"));

  qint64 d = 30;
  if (t.size() < 100 && contientUnDuree(t, {u" RTT ", u" CONGES "}))
    d = (apresMidi || t.contains(QStringLiteral(" MATIN "))) ? 240 : 620;

  // Kinds of action: the last that holds decides.
  if (t.contains(QStringLiteral(" MATERNITE "))) d = 620;
  if (t.contains(QStringLiteral("DINER"))) d = 90;
  if (t.contains(QStringLiteral("DEJEUNER"))) d = 60;
  if (t.contains(QStringLiteral("REUNION"))) d = 90;
  if (contientUnDuree(t, {u"TELEPHON", u"APPEL", u"CONTACTER"})) d = 15;
  if (t.contains(QStringLiteral("FORMATION"))) d = 180;
  if (contientUnDuree(t, {u"FACTURE", u"COMMANDE", u"DEVIS", u"PROPAL", u" TEL "})) d = 15;
  if (t.contains(QStringLiteral(" FERIE "))) d = 620;
  if (t.contains(QStringLiteral(" DEMO "))) d = 45;
  if (contientUnDuree(t, {u" MAIL ", u" CREATION SOCIETE ", u" SMS ", u" TEXTO"})) d = 15;
  if (contientUnDuree(t, {u"RDV", u"RENDEZ VOUS", u"VISIO"})) d = 60;

  // A length written without a word before it: minutes ("entretien 45 min", not "dans 20
  // min"), a few hours with their minutes after an activity ("réunion 1h30").
  {
    const QStringList w = t.split(QLatin1Char(' '));
    for (qsizetype i = 1; i + 1 < w.size(); ++i) {
      const QString &wi = w.at(i), &suivant = w.at(i + 1), &avant = w.at(i - 1);
      const qint64 v = valeurEntiere(wi);
      if (v <= 0 || avant == QLatin1String("DANS") || avant == QLatin1String("DS") ||
          motDeDuree(avant))
        continue;
      const bool minutesApres =
          suivant == QLatin1String("MIN") || suivant == QLatin1String("MINS") ||
          suivant == QLatin1String("MN") || suivant == QLatin1String("MINUTE") ||
          suivant == QLatin1String("MINUTES");
      if ((minutesApres && estNombre(wi)) || wi == QString::number(v) + QLatin1String("MIN") ||
          wi == QString::number(v) + QLatin1String("MN"))
        d = v;
      const qsizetype h = wi.indexOf(QLatin1Char('H'));
      if (motDActivite(avant) && v <= 3 && h > 0 && h + 1 < wi.size() &&
          estNombre(QStringView(wi).mid(h + 1)) && valeurEntiere(QStringView(wi).mid(h + 1)) < 60)
        d = minutes(heureDecimale(wi) * 60);
    }
  }

  const bool avecAu = t.contains(QStringLiteral(" AU "));
  const bool motsDuree =
      contientUnDuree(t, {u"TOUTE L", u"PENDANT ", u" DURANT ", u" DURER ", u" DUREE ", u" JUSQU ",
                          u" COMPTER ", u" PREVOIR ", u" ENVIRON ", u" ESTIME", u" ESTIMATION "}) ||
      (t.contains(QStringLiteral(" A ")) && t.contains(QStringLiteral(" DE "))) ||
      (avecAu && t.contains(QStringLiteral(" DU ")));
  if (motsDuree) {
    QStringList w = t.split(QLatin1Char(' '));
    const qsizetype l = w.size() - 1;
    std::optional<std::optional<qint64>> jours;
    for (qsizetype i = 1; i <= l - 2; ++i) {
      const QString &wi = w.at(i);
      // a. Whole part of a day.
      if (wi == QLatin1String("TOUTE") &&
          (mot(w, i + 1) == QLatin1String("L") || mot(w, i + 1) == QLatin1String("LA"))) {
        const QString quoi = mot(w, i + 2);
        if (quoi == QLatin1String("JOURNEE"))
          d = 620;
        else if (quoi == QLatin1String("MATINEE") || quoi == QLatin1String("APRES"))
          d = 240;
      }
      // b. Range of dates, counted inclusively.
      if (avecAu && (wi == QLatin1String("DU") || wi == QLatin1String("JUSQU"))) {
        // The span reads the whole text: the same whichever word starts it.
        if (!jours) jours = joursPlage(t);
        if (*jours) d = 1440 * **jours;
      }
      // c. Range of hours with their minutes ("de 9h15 à 10h" lasts 45 minutes); a range
      // that goes back or lasts more than 500 minutes counts as an hour. Both ends are hours:
      // "de service fin de semaine à 14h" holds none.
      if (wi == QLatin1String("DE") && mot(w, i + 2) == QLatin1String("A") &&
          commenceParChiffre(mot(w, i + 1)) && commenceParChiffre(mot(w, i + 3))) {
        const double debut = heureDecimale(mot(w, i + 1));
        const double fin = heureDecimale(mot(w, i + 3));
        // "trajet de Paris à Lyon" holds no hours: no length of 0 minutes comes of it.
        const qint64 plage = minutes((fin - debut) * 60);
        if (plage != 0) d = plage < 0 || plage > 500 ? 60 : plage;
      }
      // d. Stated duration, a few filler words after its word aside ("durée estimée à 2h").
      if (motDeDuree(wi)) {
        qsizetype k = i + 1;
        while (k < i + 5 && k + 1 < l && motEntreDureeEtLongueur(w.at(k)) &&
               !commenceParChiffre(w.at(k)))
          ++k;
        QString &n = w[k];
        QString &u = w[k + 1];
        const QString suivant = mot(w, k + 2);
        if (n == QLatin1String("UN") || n == QLatin1String("UNE")) n = QStringLiteral("1");
        if (n == QLatin1String("1") && u == QLatin1String("DEMI") &&
            suivant.startsWith(QLatin1Char('H'))) {
          n = QStringLiteral("1/2");
          u = QStringLiteral("H");
        }
        if (n == QLatin1String("1") && u == QLatin1String("DEMI") &&
            suivant.startsWith(QLatin1Char('J'))) {
          n = QStringLiteral("1/2");
          u = QStringLiteral("J");
        }
        if (n == QLatin1String("DEUX"))
          n = QStringLiteral("2");
        else if (n == QLatin1String("TROIS"))
          n = QStringLiteral("3");
        else if (n == QLatin1String("SIX"))
          n = QStringLiteral("6");
        else if (n == QLatin1String("DIX"))
          n = QStringLiteral("10");
        if ((n == QLatin1String("1/2") && u.startsWith(QLatin1Char('H'))) ||
            n.startsWith(QLatin1String("1/2H"))) {
          n = QStringLiteral("30");
          u = QStringLiteral("MN");
        }
        if (n == QLatin1String("1/4") || n.startsWith(QLatin1String("1/4H"))) {
          n = QStringLiteral("15");
          u = QStringLiteral("MN");
        }
        if (n == QLatin1String("3/4") || n.startsWith(QLatin1String("3/4H"))) {
          n = QStringLiteral("45");
          u = QStringLiteral("MN");
        }
        const double v = valeurDecimale(n);
        if (v > 0) {
          if (n.endsWith(QLatin1Char('S')) || u == QLatin1String("S") ||
              u == QLatin1String("SECONDES"))
            d = minutes(v / 60);
          if (n.endsWith(QLatin1Char('N')) || u == QLatin1String("MINUTES") ||
              u == QLatin1String("MINUTE") || u == QLatin1String("MN") ||
              u == QLatin1String("MIN") || u == QLatin1String("MINS") ||
              n.endsWith(QLatin1String("MINS")))
            d = minutes(v);
          if (n.endsWith(QLatin1Char('H')) || u == QLatin1String("HEURES") ||
              u == QLatin1String("H") || u == QLatin1String("HEURE"))
            d = minutes(v <= 12 ? v * 60 : v * 180);  // long "hours" count as eighths of a day
          const qsizetype h = n.indexOf(QLatin1Char('H'));
          if (h >= 0 && h < n.size() - 1)
            d = minutes(v * 60 + valeurDecimale(QStringView(n).mid(h + 1)));
          // Days: "2J", "2 jours", "une demi-journée"; not "2h jeudi" nor "3h juin".
          if (n.endsWith(QLatin1Char('J')) || u == QLatin1String("J") ||
              u.startsWith(QLatin1String("JOUR")))
            // "une demi-journée" reads "1/2" whose value is 1: count a half day, not a day.
            d = n == QLatin1String("1/2") ? 240 : minutes(v * 1440);
          if (u == QLatin1String("SEMAINES") || u == QLatin1String("SEMAINE"))
            d = minutes(v * 10080);
          if (u == QLatin1String("MOIS")) d = minutes(v * 43200);
          if (u == QLatin1String("ANS") || u == QLatin1String("AN") || u == QLatin1String("ANNEES"))
            d = minutes(v * 525600);
        }
      }
    }
  }
  if (d < 0) return 30;
  return d > INT_MAX ? INT_MAX : int(d);
}

}  // namespace ModEvenements
