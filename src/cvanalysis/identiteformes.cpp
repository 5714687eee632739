// The form each identity field takes, checked before a value is kept: a value read for a
// field that does not have the field's form is none of its values, and the reader tries the
// next one. Also the postcodes written with letters or a dash (Dutch, Portuguese, Polish,
// Brazilian), which a reader finds by their shape.
#include <QDate>
#include <QRegularExpression>

#include "common/chaines.h"
#include "common/horloge.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/identiteinterne.h"
#include "cvanalysis/identitelecture.h"

namespace ModTamsrow::Identite {

namespace {

bool initiale(const QString &mot) {
  return (mot.size() == 1 && mot.at(0).isLetter()) ||
         (mot.size() == 2 && mot.at(0).isLetter() && mot.at(1) == u'.');
}

// A word of a name: letters (an accent as a mark included), a hyphen or an apostrophe only
// between two letters, or after a one-letter particle ("d'", "l'" written apart).
bool motEnForme(const QString &mot) {
  bool lettre = false;
  for (qsizetype i = 0; i < mot.size(); ++i) {
    const QChar c = mot.at(i);
    if (c.isLetter() || c.isMark()) {
      lettre = true;
      continue;
    }
    const bool lien = c == u'-' || c == u'\'' || c == QChar(0x2019);
    if (!lien || i == 0) return false;
    const bool finApostrophe = i + 1 == mot.size() && c != u'-' && i == 1;
    if (i + 1 == mot.size() && !finApostrophe) return false;
    if (i + 1 < mot.size() && !(mot.at(i + 1).isLetter())) return false;
  }
  return lettre;
}

bool nomEnForme(const QString &valeur, bool prenom) {
  const QStringList mots = valeur.split(u' ', Qt::SkipEmptyParts);
  if (mots.isEmpty() || mots.size() > 6) return false;
  bool porteur = false;  // a word that is more than a particle or an initial
  for (const QString &m : mots) {
    if (prenom && initiale(m)) {
      porteur = porteur || mots.size() == 1;
      continue;
    }
    if (!motEnForme(m)) return false;
    // A job, a heading or a label is no name ("Technicienne qualité" over an initial).
    const QString plie = Lecture::plier(m);
    if (Lecture::motHorsNom(plie)) return false;
    porteur = porteur || m.size() >= 2;
  }
  return porteur;
}

// A dialable number: figures and the signs people write between them, eight to fifteen
// figures (the longest numbers the world dials).
bool telephoneEnForme(const QString &valeur) {
  int chiffres = 0;
  for (qsizetype i = 0; i < valeur.size(); ++i) {
    const QChar c = valeur.at(i);
    if (c.isDigit())
      ++chiffres;
    else if (c == u'+' ? i != 0 : !QStringView(u" .-()").contains(c))
      return false;
  }
  return chiffres >= 8 && chiffres <= 15;
}

// A birth date as the reader writes it (day/month/year, the month in figures or words): a day
// of the calendar, in the years a candidate may be born.
bool dateEnForme(const QString &valeur) {
  const QStringList p = valeur.split(u'/');
  if (p.size() != 3 || p.at(2).size() != 4) return false;
  bool okJour = false, okMois = false, okAnnee = false;
  const int jour = p.at(0).toInt(&okJour);
  int mois = p.at(1).toInt(&okMois);
  if (!okMois) mois = TraitementChaines::NumeroMois(p.at(1));
  const int annee = p.at(2).toInt(&okAnnee);
  const int courante = Horloge::aujourdhui().year();
  return okJour && okAnnee && QDate(annee, mois, jour).isValid() && annee >= courante - 100 &&
         annee <= courante - 14;
}

struct FormeCode {
  const char *pays;
  const char *motif;
};

// Postcodes by country: the whole code as a record keeps it (blanks and dash included).
const FormeCode kFormesCodes[] = {
    {"FR", "(?:0[1-9]|[1-8]\\d|9[0-5]|97|98)\\d{3}"},
    {"MC", "980\\d\\d"},
    {"BE", "[1-9]\\d{3}"},
    {"CH", "[1-9]\\d{3}"},
    {"LU", "[1-9]\\d{3}"},
    {"AT", "[1-9]\\d{3}"},
    {"DK", "[1-9]\\d{3}"},
    {"NO", "\\d{4}"},
    {"HU", "[1-9]\\d{3}"},
    {"NL", "[1-9]\\d{3} ?[A-Z]{2}"},
    {"PT", "[1-9]\\d{3}(?:-\\d{3})?"},
    {"PL", "\\d{2}-\\d{3}"},
    {"BR", "\\d{5}-?\\d{3}"},
    {"DE", "\\d{5}"},
    {"ES", "(?:0[1-9]|[1-4]\\d|5[0-2])\\d{3}"},
    {"IT", "\\d{5}"},
    {"FI", "\\d{5}"},
    {"MA", "\\d{5}"},
    {"DZ", "\\d{5}"},
    {"TN", "\\d{4}"},
    {"US", "\\d{5}(?:-\\d{4})?"},
    {"SE", "\\d{3} ?\\d{2}"},
    {"CZ", "\\d{3} ?\\d{2}"},
    {"SK", "\\d{3} ?\\d{2}"},
    {"GR", "\\d{3} ?\\d{2}"},
    {"CA", "[ABCEGHJ-NPRSTVXY]\\d[ABCEGHJ-NPRSTV-Z] ?\\d[ABCEGHJ-NPRSTV-Z]\\d"},
    {"GB", "[A-Z]{1,2}\\d[A-Z\\d]? ?\\d[A-Z]{2}"},
};

const QList<std::pair<QString, QRegularExpression>> &formesCodes() {
  static const QList<std::pair<QString, QRegularExpression>> l = [] {
    QList<std::pair<QString, QRegularExpression>> r;
    for (const FormeCode &f : kFormesCodes)
      r.append({QLatin1String(f.pays),
                QRegularExpression(QStringLiteral("^(?:") + QLatin1String(f.motif) +
                                   QStringLiteral(")$"))});
    return r;
  }();
  return l;
}

bool codeEnForme(const QString &valeur, const QString &pays) {
  if (valeur.isEmpty() || valeur.size() > 10) return false;
  bool connu = false;
  for (const auto &[p, motif] : formesCodes()) {
    if (!pays.isEmpty() && p != pays) continue;
    connu = true;
    if (motif.match(valeur).hasMatch()) return true;
  }
  if (connu) return false;
  // A country of no shape above: letters and figures, a blank or a dash between groups.
  static const QRegularExpression autre(QStringLiteral("^[A-Z0-9]{2,}(?:[ -][A-Z0-9]{2,})?$"));
  int chiffres = 0;
  for (const QChar c : valeur) chiffres += c.isDigit() ? 1 : 0;
  return chiffres >= 2 && autre.match(valeur).hasMatch();
}

}  // namespace

bool EnForme(Champ champ, const QString &valeur, const QString &pays) {
  const QString v = sansBlancs(valeur);
  if (v.isEmpty()) return false;
  switch (champ) {
    case Champ::Nom:
      return nomEnForme(v, false);
    case Champ::Prenom:
      return nomEnForme(v, true);
    case Champ::Telephone:
    case Champ::Mobile:
      return telephoneEnForme(v);
    case Champ::CodePostal:
      return codeEnForme(v, pays.left(2).toUpper());
    case Champ::Naissance:
      return dateEnForme(v);
    case Champ::Email: {
      const QStringList a = AdressesEmail(v);
      return a.size() == 1 && a.first() == v;
    }
  }
  return false;
}

QString PremierEnForme(Champ champ, const QStringList &candidats, const QString &pays) {
  for (const QString &c : candidats)
    if (EnForme(champ, c, pays)) return c;
  return {};
}

QList<CodeEcrit> CodesAvecLettresOuTiret(const QString &texte) {
  // Four figures and two capitals (Netherlands, "3015 LC"); four figures, a dash and three
  // (Portugal, "4000-447"); two, a dash and three (Poland, "00-514"); five, a dash and three
  // (Brazil). None stands inside a longer run of figures, letters or dashes.
  static const struct {
    const char *pays;
    QRegularExpression motif;
  } formes[] = {
      {"NL",
       QRegularExpression(QStringLiteral("(?<![\\p{L}\\p{N}_-])[1-9]\\d{3} ?(?!SA|SD|SS)[A-Z]{2}"
                                         "(?![\\p{L}\\p{N}_-])"))},
      {"PT", QRegularExpression(QStringLiteral("(?<![\\p{L}\\p{N}_-])[1-9]\\d{3}-\\d{3}"
                                               "(?![\\p{L}\\p{N}_-])"))},
      {"PL", QRegularExpression(QStringLiteral("(?<![\\p{L}\\p{N}_-])\\d{2}-\\d{3}"
                                               "(?![\\p{L}\\p{N}_-])"))},
      {"BR", QRegularExpression(QStringLiteral("(?<![\\p{L}\\p{N}_-])\\d{5}-\\d{3}"
                                               "(?![\\p{L}\\p{N}_-])"))},
  };
  QList<CodeEcrit> r;
  // Each shape holds a figure then a dash and a figure, or a figure then two capitals: most
  // texts hold neither, and only the shapes a text may hold are searched.
  bool tiret = false, lettres = false;
  for (qsizetype i = 0; i + 2 < texte.size() && !(tiret && lettres); ++i) {
    if (!texte.at(i).isDigit()) continue;
    const QChar a = texte.at(i + 1), b = texte.at(i + 2);
    const QChar c = i + 3 < texte.size() ? texte.at(i + 3) : QChar();
    tiret = tiret || (a == u'-' && b.isDigit());
    lettres = lettres || (a == u' ' && b.isUpper() && c.isUpper()) || (a.isUpper() && b.isUpper());
  }
  if (!tiret && !lettres) return r;
  for (const auto &f : formes) {
    if (qstrcmp(f.pays, "NL") == 0 ? !lettres : !tiret) continue;
    auto it = f.motif.globalMatch(texte);
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      r.append({m.capturedStart(0), m.capturedEnd(0), m.captured(0), QLatin1String(f.pays)});
    }
  }
  return r;
}

}  // namespace ModTamsrow::Identite
