#include "candidates/motsclescv.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

#include "common/chaines.h"
#include "cvanalysis/modtamsrow.h"
#include "data/sql.h"

namespace MotsClesCV {

namespace {

const QChar kBlancMotsClesCV(u' ');
const QChar kGuillemet(u'"');

QString unePasse(QString t, const QString &de, const QString &vers) {
  return t.replace(de, vers);
}

bool estOperateurEt(const QString &t) {
  const QString u = t.toUpper();
  return u == QLatin1String("ET") || u == QLatin1String("AND");
}
bool estOperateurOu(const QString &t) {
  const QString u = t.toUpper();
  return u == QLatin1String("OU") || u == QLatin1String("OR");
}

// Left-to-right combination of one level, as the index query reads it.
struct Niveau {
  // Operands hold lists; operators hold their word.
  struct Entree {
    bool operateur = false;
    QString mot;
    QList<qint64> liste;
  };
  QList<Entree> entrees;
};

QList<qint64> distincts(const QList<qint64> &l) {
  QList<qint64> r;
  QSet<qint64> vus;
  r.reserve(l.size());
  for (qint64 n : l)
    if (!vus.contains(n)) {
      vus.insert(n);
      r << n;
    }
  return r;
}

QList<qint64> evaluer(const QStringList &tokens, qsizetype debut, qsizetype fin, bool &ok,
                      QHash<QString, QList<qint64>> &cache) {
  Niveau niveau;
  for (qsizetype i = debut; i < fin && ok; ++i) {
    const QString &t = tokens.at(i);
    if (t == QLatin1String("(")) {
      int profondeur = 0;
      qsizetype j = i + 1;
      for (; j < fin; ++j) {
        if (tokens.at(j) == QLatin1String("(")) {
          ++profondeur;
        } else if (tokens.at(j) == QLatin1String(")")) {
          if (profondeur == 0) break;
          --profondeur;
        }
      }
      niveau.entrees.append({false, QString(), evaluer(tokens, i + 1, j, ok, cache)});
      i = j;  // the closing bracket (or the end of the level)
    } else if (estOperateurEt(t) || estOperateurOu(t)) {
      niveau.entrees.append({true, t, {}});
    } else {
      const QString forme = FormeIndex(t);
      if (!cache.contains(forme)) {
        const ListeIndex l = forme.isEmpty() ? ListeIndex() : ChercherMot(forme);
        if (!l.ok) ok = false;
        cache.insert(forme, l.numeros);
      }
      niveau.entrees.append({false, QString(), cache.value(forme)});
    }
  }
  if (!ok) return {};
  // An operator where an operand is expected (at the start, or two in a row) is passed
  // over, so no operator word ever stands for a list of numbers.
  QList<Niveau::Entree> propres;
  for (const auto &e : std::as_const(niveau.entrees)) {
    const bool attendOperande = propres.isEmpty() || propres.constLast().operateur;
    if (e.operateur == attendOperande) {
      if (e.operateur) continue;
      // Two operands side by side: the later one is dropped from the combination, as the
      // pairwise reading skips a pair whose operator position holds no operator.
      if (!propres.isEmpty()) continue;
    }
    propres << e;
  }
  if (propres.isEmpty()) return {};
  QList<qint64> acc = propres.first().liste;
  for (qsizetype k = 1; k + 1 < propres.size(); k += 2) {
    const QList<qint64> &operande = propres.at(k + 1).liste;
    if (estOperateurEt(propres.at(k).mot)) {
      const QSet<qint64> s(operande.begin(), operande.end());
      QList<qint64> r;
      for (qint64 n : std::as_const(acc))
        if (s.contains(n)) r << n;
      acc = r;
    } else {
      QSet<qint64> s(acc.begin(), acc.end());
      for (qint64 n : operande)
        if (!s.contains(n)) {
          s.insert(n);
          acc << n;
        }
    }
  }
  return distincts(acc);
}

}  // namespace

Decoupage Decouper(const QString &competences) {
  Decoupage d;
  QString k = competences;
  k.replace(u',', kBlancMotsClesCV);
  k = unePasse(k, QStringLiteral("  "), QStringLiteral(" "));
  if (k.contains(u'-')) {
    QString reste, exclus;
    for (const QString &mot : k.split(kBlancMotsClesCV)) {
      if (mot.startsWith(u'-'))
        exclus += mot.mid(1) + kBlancMotsClesCV;
      else
        reste += mot + kBlancMotsClesCV;
    }
    k = reste;
    d.MotsExclus = TraitementChaines::Majuscules(exclus.trimmed());
  }
  const qsizetype guillemets = k.count(kGuillemet);
  if (guillemets == 2 || guillemets == 4 || guillemets == 6) {
    const qsizetype a = k.indexOf(kGuillemet);
    const qsizetype b = k.indexOf(kGuillemet, a + 1);
    d.PhraseExacte = TraitementChaines::Majuscules(k.mid(a + 1, b - a - 1));
    k.remove(a, b - a + 1);
    k = unePasse(k, QStringLiteral("  "), QStringLiteral(" "));
    d.PhraseExacte.replace(u'\'', QChar(0x2019));
  }
  d.K = k;
  QString e = TraitementChaines::Majuscules(k);
  e.replace(u'(', QStringLiteral(" ( "));
  e.replace(u')', QStringLiteral(" ) "));
  e = unePasse(unePasse(e, QStringLiteral("  "), QStringLiteral(" ")), QStringLiteral("  "),
               QStringLiteral(" "));
  e.replace(QStringLiteral(" OR "), QStringLiteral(" OU "));
  e.replace(QStringLiteral(" AND "), QStringLiteral(" "));
  e.replace(QStringLiteral(" ET "), QStringLiteral(" "));
  d.Expression = e.contains(QStringLiteral(" OU ")) ? e : QString();
  return d;
}

bool EvaluerExpressionMotsCles(const QString &texte, const QString &phraseExacte,
                               const QString &expression) {
  if (!phraseExacte.isEmpty() && !texte.contains(phraseExacte, Qt::CaseInsensitive)) return false;
  QString s(kBlancMotsClesCV);
  for (const QString &t : QString(expression).remove(kGuillemet).split(kBlancMotsClesCV)) {
    if (t == QLatin1String("OU") || t == QLatin1String("(") || t == QLatin1String(")") ||
        t == QLatin1String("0") || t == QLatin1String("1"))
      s += t + kBlancMotsClesCV;
    else if (t.size() >= 2)
      s += (texte.contains(t, Qt::CaseInsensitive) ? QLatin1Char('1') : QLatin1Char('0')) +
           kBlancMotsClesCV;
  }
  static const std::pair<const char *, const char *> regles[] = {
      {"( 0 0 )", "0"}, {"( 0 1 )", "0"}, {"( 1 0 )", "0"}, {"( 1 1 )", "1"}, {"1 OU 1", "1"},
      {"1 OU 0", "1"},  {"0 OU 1", "1"},  {"0 OU 0", "0"},  {"0 OU 0", "0"},  {"OU OU", "OU"},
      {"0 0", "0"},     {"0 1", "0"},     {"1 0", "0"},     {"1 1", "1"},     {"( 1 )", "1"},
      {"( 0 )", "0"},   {"  ", " "}};
  while (s.size() > 3) {
    const qsizetype avant = s.size();
    for (const auto &[de, vers] : regles) s.replace(QLatin1String(de), QLatin1String(vers));
    if (s.size() == avant) {
      // Every rule shortens the text, so a pass that changed nothing with no OU left to
      // drop can never end: such an expression (unbalanced brackets) is not satisfied.
      if (!s.contains(QLatin1String("OU"))) return false;
      s.remove(QStringLiteral("OU"));
    }
  }
  return s.trimmed() == QLatin1String("1");
}

bool PhraseTrouvee(const QString &texte, const QString &phraseExacte, const QString &expression) {
  if (phraseExacte.isEmpty()) return true;
  if (!expression.contains(QStringLiteral(" OU ")))
    return texte.contains(kBlancMotsClesCV + phraseExacte + kBlancMotsClesCV, Qt::CaseInsensitive);
  QString e = expression;
  e.remove(u'(').remove(u')');
  for (const QString &partie : e.split(QStringLiteral(" OU ")))
    if (!partie.isEmpty() && texte.contains(partie, Qt::CaseInsensitive)) return true;
  return texte.contains(phraseExacte + kBlancMotsClesCV, Qt::CaseInsensitive);
}

QStringList FormesIndex(const QString &texte) {
  return TraitementChaines::NormaliserChaine(ModTamsrow::NormaliserTexte(texte, false))
      .split(kBlancMotsClesCV, Qt::SkipEmptyParts);
}

QString FormeIndex(const QString &mot) {
  return FormesIndex(mot).join(kBlancMotsClesCV);
}

bool Indexable(const QString &forme) {
  return forme.size() >= 2 && forme.size() <= 20 && forme != QLatin1String("POINT") &&
         !forme.at(0).isDigit() && !forme.startsWith(u'-');
}

ListeIndex ChercherMot(const QString &forme) {
  ListeIndex r;
  QSqlQuery q = Sql::executer(QStringLiteral("SELECT NumCV FROM Lexique WHERE Mot = ?"), {forme});
  if (!q.isActive()) {
    r.ok = false;
    return r;
  }
  while (q.next()) {
    ++r.lignes;
    r.numeros += DepuisTexte(q.value(0).toString());
  }
  std::sort(r.numeros.begin(), r.numeros.end());
  r.numeros.erase(std::unique(r.numeros.begin(), r.numeros.end()), r.numeros.end());
  return r;
}

Intersection ChercherTousLesMots(const QStringList &formes) {
  Intersection r;
  QStringList mots;
  for (const QString &f : formes)
    if (!f.isEmpty() && !mots.contains(f)) mots << f;
  if (mots.isEmpty()) return r;
  QVariantList valeurs;
  for (const QString &m : std::as_const(mots)) valeurs << m;
  QSqlQuery q =
      Sql::executer(QStringLiteral("SELECT Mot, NumCV FROM Lexique WHERE Mot IN (") +
                        QStringList(mots.size(), QStringLiteral("?")).join(u',') + QLatin1Char(')'),
                    valeurs);
  if (!q.isActive()) {
    r.ok = false;
    return r;
  }
  // Each word's numbers as a set of its own, so a number written twice under one word
  // never counts for another.
  QHash<QString, QSet<qint64>> parMot;
  while (q.next()) {
    QSet<qint64> &s = parMot[q.value(0).toString().toUpper()];
    for (qint64 n : DepuisTexte(q.value(1).toString())) s.insert(n);
  }
  for (const QString &m : std::as_const(mots))
    if (!parMot.contains(m)) {
      r.manquant = true;
      return r;
    }
  // The smallest set drives the intersection.
  const QString *plusPetit = &mots.first();
  for (const QString &m : std::as_const(mots))
    if (parMot.value(m).size() < parMot.value(*plusPetit).size()) plusPetit = &m;
  for (qint64 n : parMot.value(*plusPetit)) {
    bool partout = true;
    for (const QString &m : std::as_const(mots))
      if (!parMot[m].contains(n)) {
        partout = false;
        break;
      }
    if (partout) r.numeros << n;
  }
  std::sort(r.numeros.begin(), r.numeros.end());
  return r;
}

QList<qint64> RequeteLexique(const QStringList &tokens, int mode, bool *ok) {
  bool reussi = true;
  QList<qint64> r;
  QHash<QString, QList<qint64>> cache;
  if (mode == -1) {
    r = evaluer(tokens, 0, tokens.size(), reussi, cache);
  } else {
    for (const QString &t : tokens) {
      const QString forme = FormeIndex(t);
      if (forme.isEmpty()) continue;
      const ListeIndex l = ChercherMot(forme);
      if (!l.ok) {
        reussi = false;
        break;
      }
      r += l.numeros;
    }
    r = distincts(r);
  }
  if (!reussi) r.clear();
  if (ok) *ok = reussi;
  return r;
}

QString EnTexte(const QList<qint64> &numeros) {
  QStringList t;
  t.reserve(numeros.size());
  for (qint64 n : numeros) t << QString::number(n);
  return t.join(kBlancMotsClesCV);
}

QList<qint64> DepuisTexte(const QString &liste) {
  QList<qint64> r;
  for (const QString &p : liste.split(kBlancMotsClesCV, Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 n = p.toLongLong(&ok);
    if (ok) r << n;
  }
  return r;
}

}  // namespace MotsClesCV
