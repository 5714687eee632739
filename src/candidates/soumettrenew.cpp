// The second search builder: the keyword text cut into tokens; ET/OU expressions evaluated
// on the word index; quoted phrases searched in the CV texts; a minus sign excluding a
// quoted phrase as well as a word. The criteria, the scan and the hand-over are the first
// builder's.
#include <QSqlQuery>
#include <algorithm>

#include "candidates/motsclescv.h"
#include "candidates/recherchemotscles.h"
#include "common/journal.h"
#include "data/sql.h"
#include "data/visibilite.h"

namespace {

// Takes the French and English forms in any case. The word must already be free of brackets.
bool estOperateur(const QString &t) {
  const QString l = t.toLower();
  return l == QLatin1String("et") || l == QLatin1String("and") || l == QLatin1String("ou") ||
         l == QLatin1String("or");
}

// The query cut into pieces. Brackets are tokens of their own and phrases are stored without their
// quotes; phrase and operateur decide which search Soumettrenew runs.
struct Jetons {
  QStringList tokens;
  bool phrase = false;
  bool operateur = false;
  QString exclus;
  QString k;  // the text without its exclusions
};

// Works in two passes: the first takes the exclusions out, the second cuts what remains. For
// example, (Java ou "chef de projet") Qt gives the tokens (, Java, ou, chef de projet, ) and Qt,
// with both flags set.
Jetons decouper(const QString &competences) {
  Jetons j;
  QString k = competences;
  k.replace(u',', u' ');
  // One pass only halves longer runs of blanks. The empty words left by the split are skipped
  // further down.
  k.replace(QStringLiteral("  "), QStringLiteral(" "));
  // A hyphen inside a word, as in "sous-traitant", also enters this branch, but the word stays
  // because only a leading minus excludes.
  if (k.contains(u'-')) {
    const QStringList mots = k.split(u' ');
    QString reste, exclus;
    for (qsizetype i = 0; i < mots.size(); ++i) {
      const QString &w = mots.at(i);
      if (!w.startsWith(u'-')) {
        reste += w + u' ';
        continue;
      }
      const qsizetype guillemets = w.count(u'"');
      if (guillemets == 0) {
        exclus += w.mid(1) + u' ';
      } else if (guillemets >= 2) {
        exclus += QString(w.mid(1)).remove(u'"') + u' ';
      } else {
        // A quoted exclusion of several words, up to the word that closes it.
        exclus += QString(w.mid(1)).remove(u'"') + u' ';
        // Moves the outer index, so the words of the exclusion never reach reste. With Java -"chef
        // de projet" Qt, exclus becomes "CHEF DE PROJET" and the kept text is "Java Qt ". Without
        // a closing quote, the exclusion runs to the end.
        while (++i < mots.size()) {
          exclus += QString(mots.at(i)).remove(u'"') + u' ';
          if (mots.at(i).contains(u'"')) break;
        }
      }
    }
    k = reste;
    j.exclus = exclus.trimmed().toUpper();
  }
  j.k = k;
  const QStringList mots = k.split(u' ');
  for (qsizetype i = 0; i < mots.size(); ++i) {
    QString w = mots.at(i);
    while (w.startsWith(u'(')) {
      j.tokens << QStringLiteral("(");
      w.remove(0, 1);
    }
    if (w.startsWith(u'"')) {
      j.phrase = true;
      if (w.indexOf(u'"', 1) > 0) {
        j.tokens << w.mid(1, w.lastIndexOf(u'"') - 1);
      } else {
        QString p = w.mid(1);
        for (qsizetype f = i + 1; f < mots.size(); ++f) {
          const QString &suite = mots.at(f);
          // Brackets are ignored for this test only, so that projet") still closes the phrase.
          if (QString(suite).remove(u')').endsWith(u'"')) {
            p += u' ' + suite.left(suite.lastIndexOf(u'"'));
            j.tokens << p;
            // Skips the words the phrase consumed. The closing word then replaces w, so that its
            // brackets are emitted below, after the phrase.
            i = f;
            w = suite;
            break;
          }
          p += u' ' + suite;
        }
      }
    } else if (w != QLatin1String(")") && w != QLatin1String("\"") && !w.isEmpty()) {
      // The copy loses its closing brackets while w keeps them, so the word's token comes before
      // its ")" tokens.
      QString t = w;
      while (t.endsWith(u')')) t.chop(1);
      if (!t.isEmpty()) j.tokens << t;
    }
    while (!w.isEmpty() && w.endsWith(u')')) {
      j.tokens << QStringLiteral(")");
      w.chop(1);
    }
    // By now w has no brackets left, but a phrase still has its quotes here, so "et" between
    // quotes does not set the flag.
    if (estOperateur(w)) j.operateur = true;
  }
  return j;
}

// The LIKE condition of a token list holding a phrase: words and phrases searched in the
// texts, ET/AND and OU/OR as typed, brackets balanced, two terms side by side joined by
// "or", operators that join nothing dropped.
Filtre conditionTextes(const QStringList &tokens, bool phraseSeule) {
  enum Genre { Terme, Et, Ou, Ouvre, Ferme };
  QList<std::pair<Genre, QString>> e;
  int ouverts = 0;
  for (const QString &t : tokens) {
    if (t == QLatin1String("(")) {
      e.append({Ouvre, t});
      ++ouverts;
    } else if (t == QLatin1String(")")) {
      // Together with the closing brackets added after the loop, this keeps the brackets of the
      // SQL balanced.
      if (ouverts == 0) continue;  // closes nothing
      e.append({Ferme, t});
      --ouverts;
    } else if (estOperateur(t)) {
      const QString l = t.toLower();
      e.append({(l == QLatin1String("et") || l == QLatin1String("and")) ? Et : Ou, t});
    } else {
      e.append({Terme, t});
    }
  }
  while (ouverts-- > 0) e.append({Ferme, QStringLiteral(")")});
  auto operande = [](Genre g) { return g == Terme || g == Ferme; };
  auto debut = [](Genre g) { return g == Terme || g == Ouvre; };
  // Each correction changes the neighbours of other items, so the scan restarts until a whole pass
  // changes nothing. The tokens ( Java et ) Qt first lose "et", which stands before a bracket,
  // then gain an "or", giving (Java) OR Qt.
  for (bool change = true; change;) {
    change = false;
    for (qsizetype i = 0; i < e.size() && !change; ++i) {
      const Genre g = e.at(i).first;
      const bool op = g == Et || g == Ou;
      // The ends of the list count as an opening and a closing bracket, so an operator in first or
      // last place joins nothing and is dropped.
      const Genre avant = i > 0 ? e.at(i - 1).first : Ouvre;
      const Genre apres = i + 1 < e.size() ? e.at(i + 1).first : Ferme;
      if (op && (!operande(avant) || !debut(apres))) {
        e.removeAt(i);
        change = true;
      } else if (g == Ouvre && apres == Ferme && i + 1 < e.size()) {
        e.remove(i, 2);
        change = true;
      } else if (i > 0 && operande(avant) && debut(g)) {
        e.insert(i, {Ou, QStringLiteral("or")});
        change = true;
      }
    }
  }
  QString sql;
  QVariantList v;
  for (const auto &[g, t] : std::as_const(e)) {
    switch (g) {
      case Terme:
        // The values are collected in v in the order the terms enter the SQL. A lone phrase is
        // searched with a blank on each side; otherwise a term may also match inside a longer
        // word.
        sql += Sql::likeMotifUtilisateur(
            QStringLiteral("ContenuCV"),
            phraseSeule ? QStringLiteral("* ") + t + QStringLiteral(" *") : u'*' + t + u'*', &v);
        break;
      case Et:
        sql += QStringLiteral(" AND ");
        break;
      case Ou:
        sql += QStringLiteral(" OR ");
        break;
      case Ouvre:
        sql += u'(';
        break;
      case Ferme:
        sql += u')';
        break;
    }
  }
  // The outer brackets keep an OR from escaping when the caller joins this condition to others
  // with AND.
  return sql.isEmpty() ? Filtre() : Filtre(u'(' + sql + u')', v);
}

}  // namespace

// Copies the criteria into the hand-over, then picks one of three keyword searches: the CV texts
// for a phrase, the lexical query for operators, the index for plain words. The numbers found
// become FiltreMotsCles, which balayer receives along with the criteria.
RemiseRecherche MoteurRechercheCV::Soumettrenew(const CriteresCV &c) {
  RemiseRecherche r;
  const CriteresRechercheCV::Condition cond =
      CriteresRechercheCV::Construire(c, CriteresRechercheCV::Version::Seconde);
  r.messages = cond.messages;
  r.nomEcrit = cond.nomEcrit;
  r.secteur = cond.secteur;
  r.statut = cond.statut;
  r.filtre = cond.criteres;
  // Returns before any keyword member is touched, so a shortcut leaves those of the previous
  // search in place.
  if (cond.raccourci != CriteresRechercheCV::Raccourci::Aucun) return r;
  // Only the candidates the user may see are searched, counted and paged.
  const Filtre vus = Visibilite::Candidats();
  const Filtre criteres = cond.complete().et(vus);

  PhraseExacte.clear();
  ExpressionMotsCles.clear();
  const Jetons j = decouper(c.Competences);
  MotsExclus = j.exclus;
  if (!MotsExclus.isEmpty())
    Systeme::LogDebug(QStringLiteral("FormFiltreCV.Soumettre"), QStringLiteral("Filtre-ConstRes1"),
                      r.filtre.sql());
  // A text holding only exclusions also comes here: no keyword filter is set, but MotsExclus keeps
  // its words.
  if (j.tokens.isEmpty()) {
    FiltreMotsCles = Filtre();
    return balayer(c, criteres, r);
  }

  QList<qint64> liste;
  Filtre q;
  bool parIndex = false;
  if (j.phrase) {
    q = conditionTextes(j.tokens, j.tokens.size() == 1);
  } else if (j.operateur && j.tokens.size() > 1) {
    bool ok = true;
    const QList<qint64> trouves = MotsClesCV::RequeteLexique(j.tokens, -1, &ok);
    if (!ok) {
      r.echec = true;
      return r;
    }
    // When nothing is found, q stays empty, the query below is skipped, and the empty list ends as
    // a filter matching nobody.
    if (!trouves.isEmpty())
      q = Filtre(QStringLiteral("Num IN (") + MotsClesCV::EnTexte(trouves).replace(u' ', u',') +
                 u')');
  } else {
    // Plain words: every word required, through the index.
    parIndex = true;
  }
  if (!q.estVide()) {
    QSqlQuery s = Sql::executer(Sql::avecCondition(QStringLiteral("SELECT Num FROM CV"), q.et(vus),
                                                   QStringLiteral("ORDER BY Num")));
    if (!s.isActive()) {
      r.echec = true;
      return r;
    }
    qsizetype longueur = 0;
    // Counts the digits of each number plus a separator, which bounds the length of the list as
    // text: five-digit numbers stop at 10,000. Because of the sort, the lowest numbers are kept.
    while (longueur < 60000 && s.next()) {
      const qint64 n = s.value(0).toLongLong();
      liste << n;
      longueur += 1 + QString::number(n).size();
    }
  }
  if (parIndex) {
    // The words the index holds, each required; a word it lacks leaves the others. One
    // read of the index for all of them.
    QStringList formes;
    for (const QString &f : MotsClesCV::FormesIndex(j.k))
      if (MotsClesCV::Indexable(f)) formes << f;
    if (!formes.isEmpty()) {
      const MotsClesCV::Intersection i = MotsClesCV::ChercherTousLesMots(formes, true);
      if (!i.ok) {
        r.echec = true;
        return r;
      }
      // When the index holds none of the words, liste stays empty and the search finds nobody.
      if (i.presents > 0) liste = i.numeros;
    }
  }
  // std::unique removes only neighbouring duplicates, hence the sort first.
  std::sort(liste.begin(), liste.end());
  liste.erase(std::unique(liste.begin(), liste.end()), liste.end());
  // An empty filter would let every candidate through, so an empty list needs a condition that is
  // never met.
  FiltreMotsCles = liste.isEmpty() ? Filtre(QStringLiteral("Num = -1")) : listeMotsCles(liste);
  if (ValDepart == -1 && !liste.isEmpty()) {
    qsizetype longueur = 0;
    for (qint64 n : std::as_const(liste)) longueur += 1 + QString::number(n).size();
    // criteres includes the visibility condition, so the page is taken straight from the index
    // only when neither criteria, visibility nor exclusions narrow the list. Five-digit numbers
    // count 6 each, so 84 of them (504) pass the threshold.
    if (longueur > 500 && criteres.estVide() && MotsExclus.isEmpty())
      return premierePageIndex(c, liste, r);
  }
  return balayer(c, criteres, r);
}
