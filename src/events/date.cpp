// Day of an action text.
#include <optional>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "data/parametres.h"
#include "events/analysetexte.h"
#include "events/evenement.h"
#include "events/grammairetemps.h"
#include "events/outilstexte.h"

namespace ModEvenements {

namespace {

using namespace Outils;

// The search key covers no more than this; a longer text is no action text.
constexpr qsizetype kLongueurMaxTexte = 30000;

struct Resultat {
  QString texte;  // as the rule writes it
  QDate jour;
};

QString courte(const QDate &d) {
  return Evenement::TexteDate(d);
}

Resultat compte(const QDate &d) {
  return {courte(d), d};
}

QString simple(int j, int m, int a) {
  return QString::number(j) + QLatin1Char('/') + QString::number(m) + QLatin1Char('/') +
         QString::number(a);
}

// "Samedi et dimanche chômés", read as the settings window and the process planner read it.
bool semaineChomee() {
  return Parametres::Coche(QStringLiteral("WE"));
}

// A year written after a day and month: four digits, within thirty years of today.
std::optional<int> anneeEcrite(const QString &mot, const QDate &aujourdhui) {
  if (mot.size() != 4 || !estNombre(mot)) return std::nullopt;
  const int a = int(valeurEntiere(mot));
  if (a < aujourdhui.year() - 30 || a > aujourdhui.year() + 30) return std::nullopt;
  return a;
}

// The next day numbered `d` after a month where it has passed; the month after next when
// the next one is too short (the 30th seen on 31 January is 30 March).
QDate jourDuMoisSuivant(const QDate &aujourdhui, int d) {
  QDate premier(aujourdhui.year(), aujourdhui.month(), 1);
  for (int k = 1; k <= 3; ++k) {
    const QDate mois = premier.addMonths(k);
    if (d <= mois.daysInMonth()) return QDate(mois.year(), mois.month(), d);
  }
  return {};
}

// Day rule: "le 15 mars", "le 15 03 2027", "lundi 20", "le 10".
std::optional<Resultat> regleJour(const QString &w1, const QString &w2, const QString &w3,
                                  const QDate &aujourdhui) {
  const qint64 d = valeurEntiere(w1);
  const int m = TraitementChaines::NumeroMois(w2);
  if (m > 0) {
    const auto ecrite = anneeEcrite(w3, aujourdhui);
    const int a =
        ecrite ? *ecrite : (m >= aujourdhui.month() ? aujourdhui.year() : aujourdhui.year() + 1);
    const QDate j(a, m, int(d));
    if (!j.isValid()) return std::nullopt;  // "le 31 février" names no day
    return Resultat{simple(int(d), m, a), j};
  }
  // A number-like third word is a month unless it is an hour ("le 15 10h30").
  const qint64 v = valeurEntiere(w2);
  if (v > 0 && v < 13 && !w2.contains(QLatin1Char('H'))) {
    if (const auto ecrite = anneeEcrite(w3, aujourdhui)) {
      const QDate j(*ecrite, int(v), int(d));
      if (!j.isValid()) return std::nullopt;
      return Resultat{simple(int(d), int(v), *ecrite), j};
    }
    int a = aujourdhui.year();
    QString texte = w1 + QLatin1Char('/') + w2 + QLatin1Char('/') + QString::number(a);
    QDate j = LireDate(texte);
    if (!j.isValid()) return std::nullopt;
    if (j.daysTo(aujourdhui) > 15) {
      ++a;
      texte = w1 + QLatin1Char('/') + w2 + QLatin1Char('/') + QString::number(a);
      j = LireDate(texte);
      if (!j.isValid()) return std::nullopt;
    }
    return Resultat{texte, j};
  }
  if (w1.endsWith(QLatin1Char('H')) || w2 == QLatin1String("H")) return std::nullopt;
  // Only a day number is a day: "14H30", "9H45" or "3E" are not.
  if (!estNombre(w1) && !(w1.endsWith(QLatin1String("ER")) && estNombre(w1.chopped(2))))
    return std::nullopt;
  const int t = aujourdhui.day();
  // A day the current month does not have names no day, as "le 31 février" does ("le 31" in
  // April is not the 1st of May).
  if (d > t) {
    if (d > aujourdhui.daysInMonth()) return std::nullopt;
    return compte(aujourdhui.addDays(d - t));
  }
  if (d < t) {
    const QDate j = jourDuMoisSuivant(aujourdhui, int(d));
    if (!j.isValid()) return std::nullopt;
    return compte(j);
  }
  return std::nullopt;
}

// "en mai", "mi juin 2025", "début avril", "fin février".
std::optional<Resultat> reglePartieMois(const QString &w0, const QString &w1, const QString &w2,
                                        const QDate &aujourdhui) {
  const int m = TraitementChaines::NumeroMois(w1);
  if (m <= 0) return std::nullopt;
  int jour = 10;
  if (w0 == QLatin1String("MI"))
    jour = 15;
  else if (w0 == QLatin1String("DEBUT"))
    jour = 5;
  else if (w0 == QLatin1String("FIN"))
    jour = 25;
  const bool debut = w0 == QLatin1String("DEBUT");
  const qint64 y = valeurEntiere(w2);
  if (y > 2010 && y < aujourdhui.year() + 20) {
    const QString j = debut ? QStringLiteral("05") : QString::number(jour);
    return Resultat{
        j + QLatin1Char('/') + QString::number(m) + QLatin1Char('/') + QString::number(y),
        QDate(int(y), m, jour)};
  }
  const int a = aujourdhui.month() > m ? aujourdhui.year() + 1 : aujourdhui.year();
  return Resultat{simple(jour, m, a), QDate(a, m, jour)};
}

// A range whose last day names its month: "du 12 au 14 mai", "du 30 avril au 2 mai 2027".
// The first day takes the month it names, else the last day's (the month before when its
// number is higher: "du 30 au 2 mai"), and the year that puts it on or before the last day.
// Anything else (a first day with its year, a last day without a month) is left to the
// usual day rule.
std::optional<Resultat> regleIntervalle(const QStringList &mots, qsizetype p,
                                        const QDate &aujourdhui) {
  const qint64 d1 = valeurEntiere(mot(mots, p + 1));
  if (d1 <= 0 || d1 > 31) return std::nullopt;
  qsizetype q = p + 2;
  int m1 = 0;
  if (mot(mots, q) != QLatin1String("AU")) {
    m1 = TraitementChaines::NumeroMois(mot(mots, q));
    if (m1 <= 0) return std::nullopt;
    ++q;
    if (mot(mots, q) != QLatin1String("AU")) return std::nullopt;
  }
  const QString j2 = mot(mots, q + 1);
  const QString m2 = mot(mots, q + 2);
  const qint64 d2 = valeurEntiere(j2);
  if (d2 <= 0 || d2 > 31 || TraitementChaines::NumeroMois(m2) <= 0) return std::nullopt;
  const auto fin = regleJour(j2, m2, mot(mots, q + 3), aujourdhui);
  if (!fin || !fin->jour.isValid()) return std::nullopt;
  const QDate f = fin->jour;
  QDate debut;
  if (m1 > 0) {
    debut = QDate(f.year(), m1, int(d1));
    if (debut.isValid() && debut > f) debut = QDate(f.year() - 1, m1, int(d1));
  } else {
    debut = QDate(f.year(), f.month(), int(d1));
    if (int(d1) > f.day()) {
      const QDate precedent = QDate(f.year(), f.month(), 1).addMonths(-1);
      debut = QDate(precedent.year(), precedent.month(), int(d1));
    }
  }
  if (!debut.isValid()) return std::nullopt;
  return Resultat{simple(debut.day(), debut.month(), debut.year()), debut};
}

// A weekday cut short before its day number ("VEND 27", "MAR 24", "JEU 26"), or 0. Alone such
// words are other things (a game, the sea, a first name): the day number and its weekday
// must agree.
int jourAbrege(const QString &m) {
  static const std::pair<const char *, int> abreviations[] = {
      {"LUN", 1}, {"MAR", 2}, {"MER", 3}, {"MERC", 3}, {"JEU", 4}, {"VEN", 5},
      {"VEND", 5}, {"SAM", 6}, {"DIM", 7}};
  for (const auto &[a, j] : abreviations)
    if (m == QLatin1String(a)) return j;
  return 0;
}

std::optional<Resultat> scanner(const QStringList &mots, const QDate &aujourdhui) {
  for (qsizetype p = 0; p + 3 < mots.size(); ++p) {
    const QString &w0 = mots.at(p);
    const QString &w1 = mots.at(p + 1);
    const QString &w2 = mots.at(p + 2);
    const QString &w3 = mots.at(p + 3);
    std::optional<Resultat> r;
    const qint64 v1 = valeurEntiere(w1);
    if (w0 == QLatin1String("DU"))
      if (auto plage = regleIntervalle(mots, p, aujourdhui)) return plage;
    const int jourNomme = numeroJour(w0);
    const int abrege = jourNomme > 0 ? 0 : jourAbrege(w0);
    if ((w0 == QLatin1String("LE") || w0 == QLatin1String("DU") || w0 == QLatin1String("AU") ||
         jourNomme > 0 || abrege > 0) &&
        v1 > 0 && v1 < 32) {
      r = regleJour(w1, w2, w3, aujourdhui);
      if (r && abrege > 0 && r->jour.dayOfWeek() != abrege) r.reset();
      // "jeudi 3 personnes": a day number that does not fall on the weekday written before
      // it, and has no month, is no day; the weekday decides.
      if (r && jourNomme > 0 && TraitementChaines::NumeroMois(w2) <= 0 &&
          !(valeurEntiere(w2) > 0 && valeurEntiere(w2) < 13) && r->jour.dayOfWeek() != jourNomme)
        r.reset();
    } else if (w0 == QLatin1String("EN") || w0 == QLatin1String("MI") ||
               w0 == QLatin1String("DEBUT") || w0 == QLatin1String("FIN")) {
      r = reglePartieMois(w0, w1, w2, aujourdhui);
    } else if (valeurEntiere(w0) > 0 && v1 > 0 && valeurEntiere(w2) > 0) {
      // Three numbers: a date typed "15/03/2025" or "15 03 25".
      const QString texte = w0 + QLatin1Char('/') + w1 + QLatin1Char('/') + w2;
      const QDate j = texte.size() > 5 ? LireDate(texte) : QDate();
      if (j.isValid()) r = compte(j);
    } else if ((w0.endsWith(QLatin1String("LER")) || w0.endsWith(QLatin1String("TER")) ||
                w0.endsWith(QLatin1String("DRE")) || w0.endsWith(QLatin1String("VOIR"))) &&
               v1 > 0 && v1 < 32 && valeurEntiere(w2) > 0 && valeurEntiere(w2) < 13 &&
               valeurEntiere(w3) == 0) {
      // Verb then day and month: "appeler 02 04".
      const QString texte =
          w1 + QLatin1Char('/') + w2 + QLatin1Char('/') + QString::number(aujourdhui.year());
      const QDate j = LireDate(texte);
      if (j.isValid()) r = Resultat{texte, j};
    }
    // A value of 32 or more after "le" or "au" names no day: no rule reads it.
    if (r) return r;
  }
  return std::nullopt;
}

// "RDV 12/05 15h": a day and a month joined by a slash, with no year, name a day as "le 12
// 05" does. "le", "du", "au" or a weekday before it already say so.
QString jourEtMoisDates(const QString &t) {
  if (!t.contains(QLatin1Char('/'))) return t;
  QStringList mots = t.split(QLatin1Char(' '));
  for (qsizetype k = 0; k < mots.size(); ++k) {
    const QString &m = mots.at(k);
    const qsizetype barre = m.indexOf(QLatin1Char('/'));
    if (barre < 1 || barre > 2 || m.size() - barre - 1 < 1 || m.size() - barre - 1 > 2 ||
        !estNombre(QStringView(m).left(barre)) || !estNombre(QStringView(m).mid(barre + 1)))
      continue;
    const QString avant = mot(mots, k - 1);
    if (avant == QLatin1String("LE") || avant == QLatin1String("DU") ||
        avant == QLatin1String("AU") || numeroJour(avant) > 0)
      continue;
    mots[k] = QStringLiteral("LE ") + m;
  }
  return mots.join(QLatin1Char(' '));
}

// "la veille du 9 avril", "l'avant-veille du 3", "le lendemain de la réunion du 30 mars", "le
// surlendemain du 12 mai": the day named after the word (read as "le 9 avril" is), moved by
// one or two days. Nothing when no day follows within a few words.
std::optional<Resultat> jourVoisin(const QString &t, const QDate &aujourdhui) {
  static const std::pair<QLatin1StringView, int> voisins[] = {
      {QLatin1StringView(" AVANT VEILLE "), -2},
      {QLatin1StringView(" VEILLE "), -1},
      {QLatin1StringView(" LENDEMAIN "), 1},
      {QLatin1StringView(" SURLENDEMAIN "), 2}};
  for (const auto &[voisin, ecart] : voisins) {
    const qsizetype p = t.indexOf(voisin);
    if (p < 0) continue;
    QStringList mots = t.mid(p + voisin.size()).split(QLatin1Char(' '));
    if (mots.size() > 12) mots.resize(12);
    mots << QString() << QString() << QString();
    // The day itself: "du 9 avril", "de la réunion du 30 mars", "de lundi".
    for (qsizetype k = 0; k + 3 < mots.size() && k < 6; ++k) {
      const QString &w = mots.at(k);
      if (w != QLatin1String("DU") && w != QLatin1String("LE") && w != QLatin1String("AU") &&
          w != QLatin1String("DE") && w != QLatin1String("D"))
        continue;
      if (const int j = numeroJour(mot(mots, k + 1)); j > 0) {
        int e = j - aujourdhui.dayOfWeek();
        if (e <= 0) e += 7;
        return compte(aujourdhui.addDays(e + ecart));
      }
      if (valeurEntiere(mots.at(k + 1)) <= 0) continue;
      if (const auto r = regleJour(mots.at(k + 1), mots.at(k + 2), mots.at(k + 3), aujourdhui);
          r && r->jour.isValid())
        return compte(r->jour.addDays(ecart));
    }
    // "la veille", "le surlendemain" alone are read with the relative phrases.
    if (ecart == -2) break;
  }
  return std::nullopt;
}

// `chome`, when given, receives the weekend day moved (left as it is when none was).
Resultat deplacerWeekEnd(Resultat r, QDate *chome) {
  if (!semaineChomee() || !r.jour.isValid()) return r;
  QDate d = r.jour;
  if (d.dayOfWeek() == 7) d = d.addDays(1);
  if (d.dayOfWeek() == 6) d = d.addDays(2);
  if (d != r.jour) {
    if (chome) *chome = r.jour;
    r = compte(d);
  }
  return r;
}

// The analysis; with `defauts` false, a null text when the text names no day (the undated
// task, the card's day and today are defaults, not days named). `jourFiche`: the card's day
// to fall back on, null to read the card that is shown.
QString analyser(const QString &texte, bool defauts, const QString *jourFiche = nullptr,
                 QDate *chome = nullptr) {
  const QDate aujourdhui = Horloge::aujourdhui();

  // 1-3. The reply and quick-entry headings are not part of the action. Only the first
  // characters of a text reach the search key; a longer one is no action text.
  QString source = texte;
  if (source.size() > kLongueurMaxTexte) {
    Systeme::LogError(QStringLiteral("AnalyserDate"), 0,
                      QStringLiteral("Texte de %1 caractères : seuls les %2 premiers sont lus "
                                     "pour la date de l'action")
                          .arg(source.size())
                          .arg(kLongueurMaxTexte));
    source.truncate(kLongueurMaxTexte);
  }
  const qsizetype reponse = source.indexOf(QStringLiteral("a écrit :"));
  if (reponse >= 0) source = source.mid(reponse + 10);
  QString t = preparer(source);
  couperCitation(t, QStringLiteral("VOUS AVEZ ECRIT"));
  couperCitation(t, QStringLiteral("YOU HAVE WROTE"));
  const QString prepare = t;

  // The time expressions: the day a delay or a week number names, the words that leave the
  // day open; their words, and those of hours and lengths, go from what the day rules read
  // ("mercredi 15 heures" names no 15th, "3 jours à partir du 13 avril" the 13th).
  std::optional<Resultat> jourExprime;
  bool sansDate = false;
  {
    const QStringList mots = t.split(QLatin1Char(' '));
    const QList<Temps::Expression> expressions = Temps::Lire(mots);
    // An end date ("jusqu'au 30 juin", see below), not the end of a range of hours.
    qsizetype fin = -1;
    for (qsizetype i = 0, e = 0; i < mots.size() && fin < 0; ++i) {
      while (e < expressions.size() && expressions.at(e).fin <= i) ++e;
      const bool dedans = e < expressions.size() && expressions.at(e).debut <= i;
      if (mots.at(i) == QLatin1String("JUSQU") && !dedans) fin = i;
    }
    QStringList reste;
    qsizetype k = 0;
    for (const Temps::Expression &e : expressions) {
      if (fin >= 0 && e.debut >= fin) break;
      if (e.sorte == Temps::Sorte::SansDate) sansDate = true;
      if (!jourExprime && e.sorte == Temps::Sorte::Delai)
        if (const QDate d = Temps::JourDeDelai(e, Horloge::maintenant()); d.isValid())
          jourExprime = compte(d);
      if (!jourExprime && e.sorte == Temps::Sorte::Semaine)
        if (const QDate d = Temps::JourDeSemaine(e, aujourdhui); d.isValid())
          jourExprime = Resultat{QString(), d};  // named, not counted: no weekend move
      if (e.sorte == Temps::Sorte::Moment || e.sorte == Temps::Sorte::SansDate) continue;
      for (; k < e.debut; ++k) reste << mots.at(k);
      k = e.fin;
    }
    if (k > 0) {
      reste += mots.mid(k);
      t = reste.join(QLatin1Char(' '));
    }
  }

  // 4. Number words and short forms.
  // Today's date goes in as figures and slashes, which no number word can touch.
  t.replace(QStringLiteral("AUJOURD HUI"), QStringLiteral("LE ") + courte(aujourdhui));
  chiffrerNombresEcrits(t);
  t = jourEtMoisDates(t);
  t.replace(QLatin1Char('/'), QLatin1Char(' '));

  // 5. An end date ("jusqu'au 30 juin") never dates the action itself.
  const qsizetype jusqu = t.indexOf(QStringLiteral("JUSQU"));
  if (jusqu >= 0) t.truncate(jusqu + 1);

  // "la veille du 9 avril", "le lendemain du salon du 30 mars": a day named after it, moved.
  if (const auto r = jourVoisin(t, aujourdhui)) return deplacerWeekEnd(*r, chome).texte;

  // 6. Relative phrases; the last of the table that occurs wins.
  static const struct {
    const char16_t *phrase;
    int jours;
  } relatives[] = {{u" DEMAIN ", 1},
                   {u" HIER ", -1},
                   {u" AVANT HIER ", -2},
                   {u" SEMAINE DERNIERE ", -7},
                   {u" MOIS DERNIER ", -30},
                   {u" APRES DEMAIN ", 2},
                   {u" LE MOIS PROCHAIN ", 30},
                   {u" LENDEMAIN ", 1},
                   {u" SURLENDEMAIN ", 2},
                   {u" SEMAINE PROCHAINE ", 7}};
  std::optional<int> decalage;
  bool semaineProchaine = false;
  for (const auto &r : relatives)
    if (t.contains(QStringView(r.phrase))) {
      decalage = r.jours;
      semaineProchaine = r.jours == 7;
    }
  // "mardi de la semaine prochaine", "la semaine prochaine, jeudi": that day of next week.
  if (semaineProchaine)
    for (const QString &m : t.split(QLatin1Char(' ')))
      if (const int j = numeroJour(m); j > 0) {
        decalage = 7 - aujourdhui.dayOfWeek() + j;
        break;
      }
  if (decalage) return deplacerWeekEnd(compte(aujourdhui.addDays(*decalage)), chome).texte;

  // 7. Words; a telephone number written in pairs is no date. Three empty words close the
  // list, so that a day or a month at the very end of the text is read too ("rdv le 15",
  // "relancer mi-mai").
  QStringList mots = (QStringLiteral("   ") + t).split(QLatin1Char(' '));
  mots << QString() << QString() << QString();
  for (qsizetype p = 0; p + 4 < mots.size(); ++p) {
    bool numero = true;
    for (qsizetype k = p; k <= p + 4 && numero; ++k) numero = commenceParChiffre(mots.at(k));
    if (numero)
      for (qsizetype k = p; k <= p + 4; ++k) mots[k].clear();
  }

  // A delay ("dans 2 semaines", "sous huitaine", "dans les 24h") or a week number ("S15").
  if (jourExprime)
    return jourExprime->texte.isEmpty() ? courte(jourExprime->jour)
                                        : deplacerWeekEnd(*jourExprime, chome).texte;

  // The ways people name a day that the word rules below would misread ("le premier mardi
  // d'avril" as the 1st) or not read at all.
  bool compteDeJours = false;
  if (const auto d = JourRelatif(mots, aujourdhui, &compteDeJours); d && d->isValid())
    return compteDeJours ? deplacerWeekEnd(compte(*d), chome).texte : courte(*d);

  // 8-9. The leftmost expression of the text.
  if (const auto r = scanner(mots, aujourdhui)) return deplacerWeekEnd(*r, chome).texte;

  // 10. Weekday names, Sunday first, anywhere in the text: the next such day.
  static const int ordre[] = {7, 1, 2, 3, 4, 5, 6};
  for (int jour : ordre) {
    if (!t.contains(nomJour(jour))) continue;
    for (int k = 1; k <= 7; ++k) {
      const QDate d = aujourdhui.addDays(k);
      if (d.dayOfWeek() == jour) return courte(d);
    }
  }

  if (!defauts) return QString();
  // "reporté à une date ultérieure", "date à définir": an undated task.
  if (sansDate) return Evenement::TexteTacheNonDatee();

  // "asap", "au plus vite", "ce soir": today, whatever day the card shows, and no undated
  // task. ("Urgent" alone keeps the card's day: an urgent action may be planned ahead.)
  static const char16_t *const aujourdhuiMeme[] = {
      u" ASAP ",          u" AU PLUS VITE ", u" AU PLUS TOT ", u" DES QUE POSSIBLE ",
      u" TOUT DE SUITE ", u" CE SOIR ",      u" CE MATIN ",    u" CET APRES MIDI "};
  for (const char16_t *a : aujourdhuiMeme)
    if (t.contains(QStringView(a))) return courte(aujourdhui);

  // 11. A text that begins with a task verb and names no hour is an undated task. Whether
  // it names one is asked of the hour analysis itself: an hour written that happens to be
  // the current minute ("à 10h" at ten) or a part of the day ("ce soir") is one.
  if (!HeureNommee(prepare)) {
    for (qsizetype p = 0; p <= 4 && p < mots.size(); ++p) {
      const QString &m = mots.at(p);
      // Verbs in -ier ("planifier", "vérifier") too, but not the nouns so ending.
      static const QStringList nomsEnIer = {
          QStringLiteral("DOSSIER"),  QStringLiteral("COURRIER"),   QStringLiteral("FICHIER"),
          QStringLiteral("PAPIER"),   QStringLiteral("CAHIER"),     QStringLiteral("CALENDRIER"),
          QStringLiteral("DERNIER"),  QStringLiteral("PREMIER"),    QStringLiteral("ENTIER"),
          QStringLiteral("JANVIER"),  QStringLiteral("FEVRIER"),    QStringLiteral("CHANTIER"),
          QStringLiteral("ATELIER"),  QStringLiteral("METIER"),     QStringLiteral("QUARTIER"),
          QStringLiteral("CLAVIER"),  QStringLiteral("PANIER"),     QStringLiteral("HUISSIER"),
          QStringLiteral("BANQUIER"), QStringLiteral("POMPIER"),    QStringLiteral("OUVRIER"),
          QStringLiteral("FOURNIER"), QStringLiteral("GRENIER"),    QStringLiteral("SENTIER"),
          QStringLiteral("ACIER"),    QStringLiteral("IMMOBILIER"), QStringLiteral("FINANCIER")};
      const bool verbe = m.endsWith(QLatin1String("LER")) || m.endsWith(QLatin1String("TER")) ||
                         m.endsWith(QLatin1String("YER")) || m.endsWith(QLatin1String("CER")) ||
                         m.endsWith(QLatin1String("DRE")) || m.endsWith(QLatin1String("QUER")) ||
                         m.endsWith(QLatin1String("VOIR")) || m == QLatin1String("REDIGER") ||
                         m == QLatin1String("FAIRE") ||
                         (m.endsWith(QLatin1String("IER")) && !nomsEnIer.contains(m)) ||
                         InfinitifDeTache(m);
      if (!verbe) continue;
      const QString avant = mot(mots, p - 1);
      if (avant != QLatin1String("PAS") && avant != QLatin1String("JAMAIS") &&
          avant != QLatin1String("PLUS"))
        return Evenement::TexteTacheNonDatee();
    }
  }

  // 12. The day shown on the event card, else today.
  const QString jour = jourFiche ? *jourFiche : jourFicheAction();
  if (!jour.isEmpty() && jour != Evenement::TexteTacheNonDatee()) return jour;
  return courte(aujourdhui);
}

}  // namespace

QString AnalyserDate(const QString &texte) {
  return analyser(texte, true);
}

QString AnalyserDate(const QString &texte, const QString &jourFiche) {
  return analyser(texte, true, &jourFiche);
}

QString AnalyserDate(const QString &texte, const QString *jourFiche, QDate *chome) {
  if (chome) *chome = QDate();
  return analyser(texte, true, jourFiche, chome);
}

QString TexteJourChome(const QDate &chome, const QDate &jour) {
  const QLocale fr = Horloge::localeFr();
  return QStringLiteral(
             "Le %1 est chômé (samedi et dimanche chômés dans vos préférences) : "
             "l'action est placée le %2.")
      .arg(fr.toString(chome, QStringLiteral("dddd d MMMM yyyy")),
           fr.toString(jour, QStringLiteral("dddd d MMMM yyyy")));
}

namespace Outils {
QString DateNommee(const QString &texte) {
  return analyser(texte, false);
}
}  // namespace Outils

}  // namespace ModEvenements
