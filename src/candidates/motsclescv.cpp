#include "candidates/motsclescv.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QStringTokenizer>
#include <algorithm>
#include <iterator>
#include <vector>

#include "common/chaines.h"
#include "cvanalysis/lectureindex.h"
#include "cvanalysis/modtamsrow.h"
#include "data/echececriture.h"
#include "data/lecteurrangs.h"
#include "data/sql.h"
#include "data/visibilite.h"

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

namespace {

// Appends the numbers of one index row to `numeros`: the pieces between blanks that read as
// whole numbers (QString::toLongLong's rule; plain digits are read in place).
void ajouterNumeros(QStringView liste, std::vector<qint64> &numeros) {
  for (const QStringView p : QStringTokenizer(liste, kBlancMotsClesCV, Qt::SkipEmptyParts)) {
    qint64 n = 0;
    bool chiffres = p.size() <= 18;
    for (qsizetype i = 0; chiffres && i < p.size(); ++i) {
      const char16_t c = p[i].unicode();
      chiffres = c >= u'0' && c <= u'9';
      n = n * 10 + (c - u'0');
    }
    if (!chiffres) {
      bool ok = false;
      n = p.toString().toLongLong(&ok);
      if (!ok) continue;
    }
    numeros.push_back(n);
  }
}

// The same for a row read as bytes: the index writes plain ASCII digits and blanks, read in
// place; any other piece is read as its text would be.
void ajouterNumeros(QByteArrayView liste, std::vector<qint64> &numeros) {
  const char *p = liste.data(), *fin = p + liste.size();
  while (p < fin) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    const char *debut = p;
    // Unsigned: a run of digits too long to be read here wraps rather than overflows.
    quint64 n = 0;
    for (unsigned c; p < fin && (c = unsigned(uchar(*p)) - unsigned('0')) <= 9; ++p) n = n * 10 + c;
    if ((p == fin || *p == ' ') && p - debut <= 18) {
      numeros.push_back(qint64(n));
      continue;
    }
    while (p < fin && *p != ' ') ++p;
    bool ok = false;
    const qint64 v = QString::fromUtf8(debut, p - debut).toLongLong(&ok);
    if (ok) numeros.push_back(v);
  }
}

// The column of the numbers as bytes: the rows are read in place, without a text made of
// each (the rows of a common word run into thousands). The local base hands its stored text
// straight from SQLite; the server is asked for its bytes, which its driver keeps as they came.
QString colonneNumeros() {
  return Sql::estMySQL() ? QStringLiteral("CAST(NumCV AS BINARY)") : QStringLiteral("NumCV");
}

void trierDistincts(std::vector<qint64> &v) {
  if (!std::is_sorted(v.begin(), v.end())) std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// The numbers of one word's rows, each row a run of its own: the index writes a row's numbers
// in ascending order and a word's rows one after the other, but a server reads them in the
// order of its index of their texts.
struct LignesMot {
  std::vector<qint64> numeros;
  std::vector<size_t> debuts;  // where each row starts in `numeros`

  void ajouter(QByteArrayView ligne) {
    debuts.push_back(numeros.size());
    ajouterNumeros(ligne, numeros);
  }
  // Ascending, each once: the rows put back in the order of their first number, which
  // leaves nothing to sort when they do not overlap (a full sort otherwise).
  std::vector<qint64> distincts() {
    if (!std::is_sorted(numeros.begin(), numeros.end())) {
      std::vector<std::pair<size_t, size_t>> lignes;  // start, end
      lignes.reserve(debuts.size());
      for (size_t i = 0; i < debuts.size(); ++i)
        lignes.emplace_back(debuts[i], i + 1 < debuts.size() ? debuts[i + 1] : numeros.size());
      std::erase_if(lignes, [](const auto &l) { return l.first == l.second; });
      std::sort(lignes.begin(), lignes.end(), [this](const auto &a, const auto &b) {
        return numeros[a.first] < numeros[b.first];
      });
      std::vector<qint64> ranges;
      ranges.reserve(numeros.size());
      for (const auto &[debut, fin] : lignes)
        ranges.insert(ranges.end(), numeros.begin() + qsizetype(debut),
                      numeros.begin() + qsizetype(fin));
      numeros.swap(ranges);
    }
    trierDistincts(numeros);  // one pass when the rows were put in order
    return std::move(numeros);
  }
};

}  // namespace

ListeIndex ChercherMot(const QString &forme) {
  ListeIndex r;
  ModTamsrow::PreparerLectureIndex();
  const Visibilite::Exemption index(Visibilite::LectureExempte::IndexMots);
  Sql::LecteurRangs q(Filtre(
      QStringLiteral("SELECT ") + colonneNumeros() + QStringLiteral(" FROM Lexique WHERE Mot = ?"),
      {forme}));
  if (!q.actif()) {
    r.ok = false;
    return r;
  }
  LignesMot lignes;
  while (q.suivant()) {
    ++r.lignes;
    lignes.ajouter(q.octets(0));
  }
  // A row that could not be read ends the reading: the list would be short.
  if (Sql::DerniereErreur().isValid()) {
    r.ok = false;
    return r;
  }
  const std::vector<qint64> numeros = lignes.distincts();
  r.numeros = QList<qint64>(numeros.begin(), numeros.end());
  return r;
}

Intersection ChercherTousLesMots(const QStringList &formes, bool sansAbsents) {
  Intersection r;
  QStringList mots;
  for (const QString &f : formes)
    if (!f.isEmpty() && !mots.contains(f)) mots << f;
  if (mots.isEmpty()) return r;
  ModTamsrow::PreparerLectureIndex();
  QVariantList valeurs;
  for (const QString &m : std::as_const(mots)) valeurs << m;
  const Visibilite::Exemption index(Visibilite::LectureExempte::IndexMots);
  Sql::LecteurRangs q(Filtre(
      QStringLiteral("SELECT Mot, ") + colonneNumeros() +
          QStringLiteral(" FROM Lexique WHERE Mot IN (") +
          QStringList(mots.size(), QStringLiteral("?")).join(u',') + QLatin1Char(')'),
      valeurs));
  if (!q.actif()) {
    r.ok = false;
    return r;
  }
  // Each word's numbers as a set of its own, so a number written twice under one word
  // never counts for another. A row is the word's when its word in upper case is that word.
  std::vector<LignesMot> lignes(size_t(mots.size()));
  std::vector<bool> present(size_t(mots.size()), false);
  // A word's rows come one after the other: its place is looked up once per run of rows.
  QString motPrecedent;
  qsizetype i = -1;
  bool premiere = true;
  while (q.suivant()) {
    // The word of the run before, shared rather than made again.
    const QString mot = q.texte(0, motPrecedent);
    if (premiere || mot != motPrecedent) {
      i = mots.indexOf(mot.toUpper());
      motPrecedent = mot;
      premiere = false;
    }
    if (i < 0) continue;
    present[size_t(i)] = true;
    lignes[size_t(i)].ajouter(q.octets(1));
  }
  if (Sql::DerniereErreur().isValid()) {
    r.ok = false;
    return r;
  }
  r.presents = int(std::count(present.cbegin(), present.cend(), true));
  r.manquant = r.presents < int(present.size());
  if (r.presents == 0 || (r.manquant && !sansAbsents)) return r;
  std::vector<std::vector<qint64>> parMot;
  for (size_t i = 0; i < present.size(); ++i)
    if (present[i]) parMot.push_back(lignes[i].distincts());
  // The smallest set first: each step keeps what the next set holds too.
  std::sort(parMot.begin(), parMot.end(),
            [](const auto &a, const auto &b) { return a.size() < b.size(); });
  std::vector<qint64> communs = std::move(parMot.front()), suite;
  for (size_t k = 1; k < parMot.size() && !communs.empty(); ++k) {
    suite.clear();
    std::set_intersection(communs.begin(), communs.end(), parMot[k].begin(), parMot[k].end(),
                          std::back_inserter(suite));
    communs.swap(suite);
  }
  r.numeros = QList<qint64>(communs.begin(), communs.end());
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
  std::vector<qint64> v;
  ajouterNumeros(liste, v);
  return QList<qint64>(v.begin(), v.end());
}

}  // namespace MotsClesCV
