/*
 * Matches codes and free text against reference data to get place labels, business sectors,
 * education levels and country codes. Place labels use lists read from regions.json, country codes
 * use a table built from Monde::Tous(), sectors come from a query on Referentiel at each call, and
 * diploma rules are written in the code. The JSON lists and the country table are function-local
 * statics: the first use fills them and later calls share them, so no set-up call is needed here.
 * When nothing matches, the caller gets an empty string, 0 or its own argument back, not an error.
 */
#include "cvanalysis/fonctionnelcv.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/monde.h"
#include "common/plateforme.h"
#include "cvanalysis/modtamsrow.h"
#include "data/sql.h"

namespace Fonctionnel {

namespace {

// Both failures are logged and give a null document, whose object() is empty, so the lists built
// from it are empty too. As those lists are static, they then stay empty until the program
// restarts.
QJsonDocument lireJson(const QString &nom) {
  const QString chemin = Plateforme::DossierPartage() + QStringLiteral("/cvanalysis/") + nom;
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) {
    Systeme::LogError(QStringLiteral("Fonctionnel.Listes"), 53,
                      QStringLiteral("Fichier introuvable : ") + chemin);
    return {};
  }
  QJsonParseError err;
  auto doc = QJsonDocument::fromJson(f.readAll(), &err);
  if (err.error != QJsonParseError::NoError) {
    Systeme::LogError(QStringLiteral("Fonctionnel.Listes"), 13,
                      QStringLiteral("Fichier illisible : ") + chemin);
    return {};
  }
  return doc;
}

// A value that is not an array gives an empty list; an element that is not a string becomes an
// empty string and keeps its place.
QStringList chainesFonctionnelCV(const QJsonValue &v) {
  QStringList l;
  for (const auto &e : v.toArray()) l << e.toString();
  return l;
}

struct Pays {
  QString code;
  QStringList noms;  // upper case
};

const QList<Pays> &tablePays() {
  static const QList<Pays> table = [] {
    QList<Pays> t;
    for (const Monde::Pays &m : Monde::Tous()) {
      Pays p;
      p.code = m.code;
      p.noms << m.en.toUpper() << m.fr.toUpper();
      for (const QString &a : m.alias) p.noms << a.toUpper();
      t << p;
    }
    return t;
  }();
  return table;
}

bool contient(const QString &texte, const QString &mot) {
  return texte.contains(mot, Qt::CaseSensitive);
}

}  // namespace

namespace Listes {
const QStringList &Regions() {
  static const QStringList l = chainesFonctionnelCV(
      lireJson(QStringLiteral("regions.json")).object().value(QStringLiteral("regions")));
  return l;
}
const QStringList &LibPays() {
  static const QStringList l = chainesFonctionnelCV(
      lireJson(QStringLiteral("regions.json")).object().value(QStringLiteral("pays")));
  return l;
}
}  // namespace Listes

QString LibelleCP(const QString &cpTape, const QString &codePays) {
  QString cp = cpTape;
  cp.remove(u' ');
  // A department alone is completed to pass the five-character test below: "75" becomes "75000".
  if (cp.size() == 2) cp += QStringLiteral("000");
  const bool france = codePays == QStringLiteral("FR") || codePays.isEmpty();
  QString resultat;
  if (france) {
    if (cp.size() != 5) return {};
    // Only the first two characters select the region, and they are searched in the whole item.
    // The loop has no break, so the last matching item wins.
    const QString cle = cp.left(2);
    for (const QString &item : Listes::Regions()) {
      if (contient(item, cle))
        resultat = item.left(29).trimmed() + QStringLiteral(" (") + cp + QStringLiteral(")");
    }
    return resultat;
  }
  const QString cherche = codePays + QStringLiteral(" - ");
  for (const QString &item : Listes::LibPays()) {
    if (contient(item, cherche))
      resultat =
          codePays + QStringLiteral(" (") + item.mid(5).trimmed().toUpper() + QStringLiteral(")");
  }
  return resultat;
}

QString DetecterSecteur(const QString &texte) {
  if (texte.size() <= 200) return {};
  const QStringList mots = ModTamsrow::NormaliserTexte(texte, false).split(u' ');
  QSqlQuery q = Sql::executer(QStringLiteral("select Terme, synonymes from Referentiel where "
                                             "Famille = ? and Activite = ?"),
                              {QStringLiteral("Secteur"), QStringLiteral("INFORMATIONS COMMUNES")});
  if (!q.isActive()) return {};
  qint64 meilleur = 0, second = 0, troisieme = 0;
  QString premier, deuxieme;
  while (q.next()) {
    const QString terme = q.value(0).toString();
    // Blanks around the synonyms and around each word make the search match whole words, at both
    // ends of the list too. A word repeated in the text counts each time.
    const QString sac = QStringLiteral(" ") +
                        ModTamsrow::NormaliserTexte(q.value(1).toString(), false) +
                        QStringLiteral(" ");
    qint64 compte = 0;
    for (const QString &mot : mots)
      if (sac.contains(QStringLiteral(" ") + mot + QStringLiteral(" "))) ++compte;
    // Keep the three best counts in order: a better row pushes the others down.
    if (compte > meilleur) {
      troisieme = second;
      second = meilleur;
      deuxieme = premier;
      meilleur = compte;
      premier = terme;
    } else if (compte > second) {
      troisieme = second;
      second = compte;
      deuxieme = terme;
    } else if (compte > troisieme) {
      troisieme = compte;
    }
  }
  // The third count names no sector but lowers both shares: counts of 6, 3 and 1 give 60 and 30,
  // not 67 and 33.
  const double somme = double(meilleur + second + troisieme);
  if (meilleur == 0 || somme == 0) return {};
  const double part1 = 100 * (double(meilleur) / somme);
  const double part2 = 100 * (double(second) / somme);
  const QLocale &fr = Horloge::localeFr();
  auto ecrire = [&](double v) {
    QString s = fr.toString(v, 'g', 15);
    s.remove(fr.groupSeparator());
    return s;
  };
  return premier + u';' + deuxieme + u';' + ecrire(part1) + u';' + ecrire(part2);
}

int DetecterNiveau(const QString &texte) {
  QString t = texte;
  // Dots go before normalisation so that "B.T.S." is read as "BTS". The outer blanks let " BTS "
  // match at either end of the text, and the two replacements bring "BAC + 2" to "BAC+2".
  t.remove(u'.');
  t = QStringLiteral(" ") + TraitementChaines::NormaliserChaine(t) + QStringLiteral(" ");
  t.replace(QStringLiteral(" +"), QStringLiteral("+"));
  t.replace(QStringLiteral("+ "), QStringLiteral("+"));

  struct Regle {
    QStringList mots;
    int niveau;
  };
  // A blank at the end of a keyword marks a word boundary; without it, longer words match as well.
  // The empty list is the signal for the separate test below, so a second empty entry would run
  // that same test.
  static const QList<Regle> regles = {
      {{" IUT ", " DUT ", " BTS ", " DIPLOME UNIVERSITAIRE ", " BREVET TECHNICIEN "}, 2},
      {{" DEUG "}, 2},
      {{" LICENCIE ", " LICENCE "}, 3},
      {{" BAC+2 "}, 2},
      {{"1ER CYCLE"}, 2},
      {{" DEGREE "}, 3},
      {{" BAC 3 ", " MIAGE "}, 3},
      {{" BAC+3 "}, 3},
      {{"NIVEAU 3", "NIVEAU III"}, 3},
      {{"NIVEAU 2", "NIVEAU II "}, 3},
      {{}, 4},  // " MAITRISE ", tested apart
      {{" ESC ", " BAC 4 ", " MASTER 1"}, 4},
      {{" BAC+4 "}, 4},
      {{" DEST ", " DESS ", " DESC ", " DESCF ", " DSCG "}, 5},
      {{" MASTER II", " MASTER 2", " THESE ", " DOCTORAT ", " MBA ", " ECOLE SUPERIEURE D"}, 5},
      {{" ENSAM ", " MASTERE ", " INSA ", " MINES ", " EPITA ", "PROFESSIONAL GRADUATE"}, 5},
      {{" INGENIEUR D", " D INGENIEUR ", " ENGINEER ", " HEC ", " DEA ", " POLYTECHNIQUE "}, 5},
      {{" BAC+5 "}, 5},
  };
  int niveau = 0;
  for (const Regle &r : regles) {
    bool trouve = false;
    if (r.mots.isEmpty()) {
      // A master's degree, not "maîtrise de l'anglais": a university or a year just before.
      const qsizetype p = t.indexOf(QStringLiteral(" MAITRISE ")) + 1;
      // p is the index of the M, or 0 when the word is absent; above 3, p - 4 stays inside the
      // string. In " 1998 MAITRISE ", p is 6 and the character read is the first 9 of the year.
      // UNIVERSITE may stand anywhere in the text.
      if (p > 3) {
        const QChar c = t.at(p - 4);
        trouve = contient(t, QStringLiteral("UNIVERSITE")) || (c >= u'0' && c <= u'9');
      }
    } else {
      for (const QString &m : r.mots)
        if (contient(t, m)) {
          trouve = true;
          break;
        }
    }
    // The highest level mentioned wins, whatever order the diplomas are written in.
    if (trouve) niveau = qMax(niveau, r.niveau);
  }
  // Vaguer words count only when no rule matched, and their order matters: a text with both ECOLE
  // and INGENIEUR that reaches this point gives 3.
  if (niveau == 0) {
    if (contient(t, QStringLiteral("ECOLE")))
      niveau = 3;
    else if (contient(t, QStringLiteral("INGENIEUR")))
      niveau = 5;
    else if (contient(t, QStringLiteral("UNIVERSITE")))
      niveau = 3;
  }
  return niveau;
}

// The whole name must match, accents and blanks included. An unknown name comes back as typed, so
// the result is not necessarily a code.
QString CodePays(const QString &pays) {
  const QString cle = pays.toUpper();
  QString resultat;
  for (const Pays &p : tablePays())
    if (p.noms.contains(cle)) resultat = p.code;
  return resultat.isEmpty() ? pays : resultat;
}

}  // namespace Fonctionnel
