// Birth date and place, family status, children, nationality, sex and the date of the CV.
#include "common/chaines.h"
#include "common/horloge.h"
#include "cvanalysis/identiteinterne.h"

namespace ModTamsrow::Identite {

namespace {

QString mois(const QString &mot) {
  return QString::number(TraitementChaines::NumeroMois(mot));
}

// A month written in words after a date label becomes its number; figures stay as
// written ("12 03 1980" gives 12/03/1980).
QString moisEcrit(const QString &mot) {
  if (N(mot) == 0 && TraitementChaines::NumeroMois(mot) > 0) return mois(mot);
  return mot;
}

}  // namespace

void testsSituation(Etat &e) {
  const QString &t = e.travail;
  QString &s = e.r.Situation;
  auto dans = [&](const char16_t *quoi) { return contient(t, quoi); };
  if (dans(u"CELIBATAIRE") || dans(u"SINGLE")) s = QStringLiteral("C");
  if (dans(u"DIVORCE ") || dans(u"DIVORCED")) s = QStringLiteral("D");
  if (dans(u" MARIEE ") || dans(u" MARITALE ") || dans(u" MARRIED ")) s = QStringLiteral("M");
  if (contient(e.brutMin, u"marié")) s = QStringLiteral("M");
  if (dans(u" VEUF ") || dans(u" VEUVE ")) s = QStringLiteral("V");
  if (dans(u" PACSE ") || dans(u" PACSEE ")) s = QStringLiteral("P");

  QString &n = e.r.NbEnfants;
  for (const char16_t *chiffre : {u"4 ENFANT", u"3 ENFANT", u"2 ENFANT", u"1 ENFANT"})
    if (dans(chiffre)) n = QChar(chiffre[0]);
  const qsizetype enfants = chercher(t, u" CHILDREN");
  if (enfants >= 0 && enfants < 150 && enfants > 0) n = t.at(enfants - 1);
  const qsizetype un = chercher(t, u"UN ENFANT");
  if (un >= 0 && un < 150) n = QStringLiteral("1");
}

void etapeNaissanceMot(Etat &e, qsizetype i) {
  IdentiteCV &r = e.r;
  const QStringList &W = e.mots;
  auto w = [&](qsizetype k) { return a(W, i + k); };
  auto ex = [&](qsizetype k) { return existe(W, i + k); };
  const int annee = e.anneeCourante;
  const QString w0 = W.at(i);
  const double n0 = N(w0);

  if (r.DateNaissance.isEmpty()) {
    QString &d = r.DateNaissance;
    const bool ne = w0 == QLatin1String("NE") || w0 == QLatin1String("NEE");
    if (w0 == QLatin1String("BIRTH") && w(1) == QLatin1String("RC") && ex(4)) {
      d = nombreTexte(N(w(2))) + u'/' + mois(w(3)) + u'/' + w(4);
      if (!TraitementChaines::EstDate(d))
        d = nombreTexte(N(w(3))) + u'/' + mois(w(2)) + u'/' + w(4);
    }
    if (w0 == QLatin1String("NAISSANCE") && w(1) == QLatin1String("RC") && ex(4))
      d = w(2) + u'/' + moisEcrit(w(3)) + u'/' + w(4);
    if (ne && w(1) == QLatin1String("LE") && ex(2) && w(2) != QLatin1String("RC") && ex(4))
      d = w(2) + u'/' + mois(w(3)) + u'/' + w(4);
    if (ne && w(1) == QLatin1String("LE") && w(2) == QLatin1String("RC") && ex(5))
      d = w(3) + u'/' + mois(w(4)) + u'/' + w(5);
    if (ne && w(1) == QLatin1String("EN") && ex(2)) d = QStringLiteral("01/01/") + w(2);
    if (w0 == QLatin1String("DOB") && ex(1) && N(w(1)) > 0 && ex(3))
      d = w(2) + u'/' + mois(w(1)) + u'/' + w(3);
    if (w0 == QLatin1String("DOB") && ex(1) && N(w(1)) == 0 && ex(4))
      d = w(2) + u'/' + mois(w(3)) + u'/' + w(4);
    if (i < 25 && n0 > 18 && n0 < 60 && w(1) == QLatin1String("ANS") && ex(2) &&
        w(2) != QLatin1String("DANS") && !e.nee)
      d = QStringLiteral("01/01/") + nombreTexte(annee - n0);
    if (w(5) == QLatin1String("A") && ex(6) && N(w(4)) > 1950 && N(w(4)) < 1990)
      r.LieuNaissance = w(6);
    if (i < 21 && n0 > 1950 && n0 < annee - 17 && w0 != e.codeAnnee) {
      if (ex(-1) && N(w(-1)) > 0) {
        if (ex(-2)) d = w(-2) + u'/' + w(-1) + u'/' + w0;
      } else {
        d = QStringLiteral("01/01/") + w0;
      }
    }
    if (i > 1 && (w0 == QLatin1String("BAC") || w0 == QLatin1String("BACCALAUREAT")) &&
        !e.naissanceEcrite) {
      const double a1 = N(w(-1)), a2 = N(w(-2));
      if (a1 > 1950 && a1 < annee) d = QStringLiteral("01/01/") + nombreTexte(a1 - 18);
      if (a2 > 1950 && a2 < annee) d = QStringLiteral("01/01/") + nombreTexte(a2 - 18);
    }
    if (!d.isEmpty() && w(5) == QLatin1String("A") && ex(6)) {
      r.LieuNaissance = w(6);
      if (r.LieuNaissance.size() < 3 && w(7).size() > 2) r.LieuNaissance += u' ' + w(7);
    }
  }

  if (r.Nationalite.isEmpty() && w0.left(10) == QLatin1String("NATIONALIT")) {
    if (w(1) == QLatin1String("RC")) {
      if (ex(2)) r.Nationalite = w(2);
    } else if (ex(1)) {
      r.Nationalite = w(1);
    }
  }

  // "2000 Antwerpen": the postcode is no year of the CV.
  if (w0.size() == 4 && w0 != e.codeAnnee) {
    if (n0 > e.anneeMax && n0 <= annee) {
      e.anneeMax = int(n0);
      if (i > 0) {
        const double m = N(w(-1));
        r.DateModification = m >= 1 && m <= 12 ? QStringLiteral("01/") + w(-1) + u'/' + w0
                                               : QStringLiteral("01/01/") + w0;
      }
    }
    if (n0 > 1950 && n0 < e.anneeMin) e.anneeMin = int(n0);
  }
}

void etapeNaissanceDefaut(Etat &e) {
  if (e.r.DateNaissance.isEmpty())
    e.r.DateNaissance = QStringLiteral("01/01/") + QString::number(e.anneeMin - 20);
}

void etapeDateCVDefaut(Etat &e) {
  if (e.r.DateModification.isEmpty())
    e.r.DateModification =
        Horloge::localeFr().toString(Horloge::aujourdhui().addDays(-365), QLocale::ShortFormat);
}

void etapeSexe(Etat &e) {
  const bool f = contient(e.travail, u" NEE ") || contient(e.travail, u" MARIEE ") ||
                 TraitementChaines::EstFeminin(e.r.Prenom);
  e.r.Sexe = f ? QStringLiteral("F") : QStringLiteral("M");
}

}  // namespace ModTamsrow::Identite
