// Birth date and place, family status, children, nationality, sex and the date of the CV.
#include <QSet>
#include <cstdlib>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/listes.h"
#include "cvanalysis/identiteinterne.h"
#include "cvanalysis/identitelecture.h"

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
    // An age ("38 ans") tells no birth date: none is made up from it.
    if (w(5) == QLatin1String("A") && ex(6) && N(w(4)) > 1950 && N(w(4)) < 1990)
      r.LieuNaissance = w(6);
    // A whole date near the top ("12 03 1985") is the birth date; a year alone there is as
    // often the first job's, and a baccalaureate's year tells no birth: neither gives one.
    if (i < 21 && n0 > 1950 && n0 < annee - 17 && w0 != e.codeAnnee && ex(-2)) {
      const double jour = N(w(-2)), mois = N(w(-1));
      if (jour >= 1 && jour <= 31 && mois >= 1 && mois <= 12) d = w(-2) + u'/' + w(-1) + u'/' + w0;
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
  }
}

void etapeDateCVDefaut(Etat &e) {
  if (e.r.DateModification.isEmpty())
    e.r.DateModification =
        Horloge::localeFr().toString(Horloge::aujourdhui().addDays(-365), QLocale::ShortFormat);
}

namespace {

QChar genreDuPrenomSur(const QString &prenom) {
  static const QSet<QString> feminins = [] {
    const QStringList &l =
        Listes::Section(QStringLiteral("prenomsgenres.txt"), QStringLiteral("feminins"));
    return QSet<QString>(l.begin(), l.end());
  }();
  static const QSet<QString> masculins = [] {
    const QStringList &l =
        Listes::Section(QStringLiteral("prenomsgenres.txt"), QStringLiteral("masculins"));
    return QSet<QString>(l.begin(), l.end());
  }();
  auto genre = [&](const QString &cle) -> QChar {
    if (feminins.contains(cle)) return u'F';
    if (masculins.contains(cle)) return u'M';
    return {};
  };
  // "Marie-Laure" as listed, else "Anne-Claire" by "Anne"; "JEAN MARC" as "JEAN-MARC".
  const QString cle = TraitementChaines::NormaliserChaine(prenom);
  QChar g = genre(QString(cle).replace(u' ', u'-'));
  if (g.isNull()) g = genre(cle.section(u' ', 0, 0));
  return g;
}

// "Mme", "Madame", "M.", "Monsieur"... written just before the candidate's first name or
// surname, or alone on a line beside the name, or after a civility label.
QChar civiliteEcrite(const Etat &e) {
  const QStringList noms = Lecture::motsPlies(e.r.Prenom + u' ' + e.r.Nom);
  if (noms.isEmpty() || e.r.Nom.size() < 2) return {};
  const QList<QStringView> lignes = QStringView(e.brut).left(6000).split(u'\n');
  auto civilite = [](const QString &w, const QString &ligne) -> QChar {
    if (w == QLatin1String("MME") || w == QLatin1String("MADAME") || w == QLatin1String("MLLE") ||
        w == QLatin1String("MELLE") || w == QLatin1String("MADEMOISELLE"))
      return u'F';
    if (w == QLatin1String("MONSIEUR") || w == QLatin1String("MR") ||
        (w == QLatin1String("M") && ligne.contains(QLatin1String("M."))))
      return u'M';
    return {};
  };
  // The lines about the name's: a civility written just before the first name or surname, or
  // alone on its line.
  int pleines = 0;
  bool nomVu = false;
  for (int i = 0; i < lignes.size() && pleines < 60; ++i) {
    const QStringView l = lignes.at(i);
    if (l.trimmed().isEmpty()) continue;
    ++pleines;
    if (l.contains(QLatin1String("civilit"), Qt::CaseInsensitive)) {
      const QString v = l.left(200).toString();
      for (const QString &w : Lecture::motsPlies(v))
        if (const QChar g = civilite(w, v); !g.isNull()) return g;
    }
    if (nomVu || !l.contains(e.r.Nom, Qt::CaseInsensitive)) continue;
    nomVu = true;
    for (int j = std::max(0, i - 2); j <= i + 2 && j < lignes.size(); ++j) {
      const QString v = lignes.at(j).left(200).toString();
      const QStringList m = Lecture::motsPlies(v);
      for (qsizetype k = 0; k < m.size(); ++k) {
        const QChar g = civilite(m.at(k), v);
        if (g.isNull()) continue;
        if ((k + 1 < m.size() && noms.contains(m.at(k + 1))) ||
            (m.size() == 1 && !v.contains(u',')))
          return g;
      }
    }
  }
  return {};
}

// A job title in its feminine form on the first job line of the head ("Chargée de
// clientèle", "Technicienne", "Aide-soignante").
bool titreFeminin(const Etat &e) {
  const QList<QStringView> lignes = QStringView(e.brut).left(3000).split(u'\n');
  int pleines = 0;
  for (const QStringView brute : lignes) {
    const QString l = brute.left(120).trimmed().toString();
    if (l.isEmpty()) continue;
    if (++pleines > 15) break;
    if (l.count(u' ') > 6 || !TraitementChaines::EstFonction(l)) continue;
    const QString w = Lecture::plier(l.section(u' ', 0, 0));
    static const char *const fins[] = {"TRICE", "EUSE", "IERE", "ENNE", "ANTE",  "ENTE",
                                       "EE",    "EFFE", "EURE", "ALE",  "AGENTE"};
    for (const char *f : fins)
      if (w.endsWith(QLatin1String(f))) return true;
    return false;
  }
  return false;
}

}  // namespace

void etapeSexe(Etat &e) {
  // What the CV says first; the first name only when the lists are sure of it.
  QChar g = civiliteEcrite(e);
  if (g.isNull() && (contient(e.travail, u" NEE ") || contient(e.travail, u" MARIEE "))) g = u'F';
  if (g.isNull() && (contient(e.travail, u" NE LE ") || contient(e.travail, u" NE EN ") ||
                     contient(e.travail, u" NE A ")))
    g = u'M';
  if (g.isNull()) g = genreDuPrenomSur(e.r.Prenom);
  if (g.isNull() && titreFeminin(e)) g = u'F';
  e.r.Sexe = g.isNull() ? QString() : QString(g);
}

}  // namespace ModTamsrow::Identite
