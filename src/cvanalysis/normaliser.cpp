#include <QHash>
#include <QMutex>
#include <QStringView>
#include <algorithm>
#include <vector>

#include "cvanalysis/listescv.h"
#include "cvanalysis/modtamsrow.h"
#include "cvanalysis/outilstexte.h"

namespace ModTamsrow {

using namespace Interne;

namespace {

// The last text normalised and its result: whole CV texts are often normalised twice in
// a row (index, then search or highlight).
struct Cache {
  QMutex verrou;
  QString cle, resultat;
  bool sansSynonymes = false;
};

Cache &cache() {
  static Cache c;
  return c;
}

// Endings folded in this order; each one ends a word followed by a blank.
const std::pair<const char16_t *, const char16_t *> kTerminaisons[] = {
    {u"ES", u"E"},     {u"NS", u"N"},     {u"RS", u"R"},       {u"LS", u"L"},     {u"TS", u"T"},
    {u"ELLE", u"EL"},  {u"ALE", u"AL"},   {u"TRICE", u"TEUR"}, {u"EUSE", u"EUR"}, {u"TIVE", u"TIF"},
    {u"EURE", u"EUR"}, {u"IERE", u"IER"}, {u"EE", u"E"},
};

// The text is handled as its fields between single blanks (runs of blanks leave empty
// fields). Each replacement of " A B " by " R " in the list of synonyms is then: fields A, B
// in a row, with a field before them and one after, become field R. A replacement by " "
// (a blank run shortened) takes the fields out. Passes are applied one after the other, each
// left to right without overlap, as a text search-and-replace would; a pass only looks at
// the fields that hold its first word, found through a table of those words.
struct Regle {
  QStringList motif;         // its fields, first word first
  QStringList remplacement;  // fields put in its place; none: the fields go
  int casier = -1;           // the table entry of motif.first()
};

struct Regles {
  std::vector<Regle> liste;         // in their order of application
  QHash<QStringView, int> casiers;  // first words (and replacement words) -> entry
  QStringList mots;                 // owns the texts the keys view
  int nombreCasiers = 0;

  int casier(const QString &mot) {
    const auto it = casiers.constFind(QStringView(mot));
    if (it != casiers.cend()) return it.value();
    mots << mot;
    casiers.insert(QStringView(mots.constLast()), nombreCasiers);
    return nombreCasiers++;
  }
};

// A blank run of two shortened to one: an empty field between two blanks taken out.
Regle reduireBlancs() {
  return Regle{QStringList{QString()}, QStringList(), -1};
}

const Regles &regles(bool sansSynonymes) {
  static const auto construire = [](bool sans) {
    Regles r;
    std::vector<Regle> liste;
    if (!sans) {
      const auto &syn = listes().synonymes;
      for (qsizetype i = 0; i < syn.size(); ++i) {
        if (i == 35) liste.push_back(reduireBlancs());
        Regle g;
        g.motif = syn.at(i).first.split(u' ');
        // " " + "" + " " leaves one empty field; " " + " " + " " two.
        g.remplacement = syn.at(i).second.split(u' ');
        liste.push_back(g);
      }
    }
    liste.push_back(reduireBlancs());
    for (Regle &g : liste) {
      g.casier = r.casier(g.motif.first());
      for (const QString &m : std::as_const(g.remplacement)) r.casier(m);
    }
    r.liste = std::move(liste);
    return r;
  };
  static const Regles avec = construire(false), sans = construire(true);
  return sansSynonymes ? sans : avec;
}

struct Champ {
  QStringView texte;
  int prec = -1, suiv = -1;  // -2 in prec: taken out
};

QString remplacerSynonymes(const QString &t, bool sansSynonymes) {
  const Regles &r = regles(sansSynonymes);
  // Fields of the text, endings folded, written into `plie` which the fields view.
  QString plie, mot;
  plie.reserve(t.size());
  std::vector<std::pair<qsizetype, qsizetype>> bornes;
  {
    const QChar *d = t.constData();
    const qsizetype n = t.size();
    qsizetype debut = 0;
    for (;;) {
      qsizetype fin = debut;
      while (fin < n && d[fin] != u' ') ++fin;
      const QStringView champ(d + debut, fin - debut);
      bool plieMot = false;
      // Only a word followed by a blank takes the endings.
      if (fin < n) {
        for (const auto &[quoi, par] : kTerminaisons) {
          const QStringView q(quoi);
          if (!(plieMot ? QStringView(mot) : champ).endsWith(q)) continue;
          if (!plieMot) {
            mot.resize(0);
            mot += champ;
            plieMot = true;
          }
          mot.chop(q.size());
          mot += QStringView(par);
        }
      }
      const QStringView ecrit = plieMot ? QStringView(mot) : champ;
      bornes.emplace_back(plie.size(), ecrit.size());
      plie += ecrit;
      if (fin >= n) break;
      debut = fin + 1;
    }
  }
  std::vector<Champ> champs(bornes.size());
  std::vector<std::vector<int>> casiers(size_t(r.nombreCasiers));
  std::vector<char> desordre(size_t(r.nombreCasiers), 0);
  for (size_t i = 0; i < bornes.size(); ++i) {
    Champ &c = champs[i];
    c.texte = QStringView(plie).mid(bornes[i].first, bornes[i].second);
    c.prec = int(i) - 1;
    c.suiv = i + 1 < bornes.size() ? int(i) + 1 : -1;
    const auto it = r.casiers.constFind(c.texte);
    if (it != r.casiers.cend()) casiers[size_t(it.value())].push_back(int(i));
  }

  for (const Regle &g : r.liste) {
    std::vector<int> &candidats = casiers[size_t(g.casier)];
    if (candidats.empty()) continue;
    if (desordre[size_t(g.casier)]) {
      std::sort(candidats.begin(), candidats.end());
      candidats.erase(std::unique(candidats.begin(), candidats.end()), candidats.end());
      desordre[size_t(g.casier)] = 0;
    }
    const qsizetype k = g.motif.size();
    int bloque = -1;  // a match may start only after the field that follows the last one
    const size_t fin = candidats.size();
    for (size_t ci = 0; ci < fin; ++ci) {
      const int debut = candidats[ci];
      if (debut <= bloque) continue;
      const Champ &c0 = champs[size_t(debut)];
      if (c0.prec < 0 || c0.texte != g.motif.first()) continue;
      int dernier = debut;
      bool ok = true;
      for (qsizetype j = 1; j < k && ok; ++j) {
        dernier = champs[size_t(dernier)].suiv;
        ok = dernier >= 0 && champs[size_t(dernier)].texte == g.motif.at(j);
      }
      if (!ok) continue;
      const int apres = champs[size_t(dernier)].suiv;
      if (apres < 0) continue;  // no blank after the last word
      bloque = apres;
      // The first fields take the replacement, the others go.
      int courant = debut;
      const qsizetype m = g.remplacement.size();
      int prec = c0.prec;
      for (qsizetype j = 0; j < k; ++j) {
        Champ &c = champs[size_t(courant)];
        const int suivant = c.suiv;
        if (j < m) {
          c.texte = QStringView(g.remplacement.at(j));
          const int cas = r.casiers.value(c.texte, -1);
          if (cas >= 0) {
            casiers[size_t(cas)].push_back(courant);
            desordre[size_t(cas)] = 1;
          }
          c.prec = prec;
          champs[size_t(prec)].suiv = courant;
          prec = courant;
        } else {
          c.prec = -2;
        }
        courant = suivant;
      }
      champs[size_t(prec)].suiv = apres;
      champs[size_t(apres)].prec = prec;
    }
  }

  QString resultat;
  resultat.reserve(plie.size());
  for (int i = 0; i >= 0; i = champs[size_t(i)].suiv) {
    if (i) resultat += u' ';
    resultat += champs[size_t(i)].texte;
  }
  return resultat;
}

QString calculer(const QString &texte, bool sansSynonymes) {
  QString t = majuscules(texte);
  t.replace(QStringLiteral("C#"), QStringLiteral("CSHARP"));
  t.replace(QStringLiteral("C++"), QStringLiteral("CPLUS"));

  // Words led by a dash go (a lone "-" or "-RIGUEUR"); runs of spaces survive.
  if (t.contains(u'-')) {
    const QStringList morceaux = t.split(u' ');
    QString n;
    n.reserve(t.size());
    for (const QString &m : morceaux) {
      if (!m.startsWith(u'-')) {
        n += m;
        n += u' ';
      }
    }
    t = sansEspacesBords(n);
  }
  t.replace(u'/', u' ');
  return sansEspacesBords(remplacerSynonymes(t, sansSynonymes));
}

}  // namespace

QString NormaliserTexte(const QString &texte, bool sansSynonymes) {
  const QString bords = sansEspacesBords(texte);
  if (bords.isEmpty()) return QString();
  auto &c = cache();
  const QString cle = majuscules(bords);
  {
    QMutexLocker garde(&c.verrou);
    // The flag is part of the key: a result without synonyms must not answer a call with.
    if (c.sansSynonymes == sansSynonymes && cle == c.cle) return c.resultat;
  }
  const QString resultat = calculer(texte, sansSynonymes);
  QMutexLocker garde(&c.verrou);
  c.cle = cle;
  c.resultat = resultat;
  c.sansSynonymes = sansSynonymes;
  return resultat;
}

}  // namespace ModTamsrow
