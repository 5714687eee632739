#include <QMutex>
#include <QStringTokenizer>
#include <QStringView>
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/tablevues.h"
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

// Endings folded in this order; each one ends a word followed by a blank. Every one ends in
// S or E.
const std::vector<std::pair<QString, QString>> &terminaisons() {
  static const std::vector<std::pair<QString, QString>> t = [] {
    const char *const paires[][2] = {
        {"ES", "E"},     {"NS", "N"},     {"RS", "R"},       {"LS", "L"},     {"TS", "T"},
        {"ELLE", "EL"},  {"ALE", "AL"},   {"TRICE", "TEUR"}, {"EUSE", "EUR"}, {"TIVE", "TIF"},
        {"EURE", "EUR"}, {"IERE", "IER"}, {"EE", "E"}};
    std::vector<std::pair<QString, QString>> r;
    for (const auto &[quoi, par] : paires)
      r.emplace_back(QString::fromLatin1(quoi), QString::fromLatin1(par));
    return r;
  }();
  return t;
}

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
  std::vector<Regle> liste;            // in their order of application
  TablesVues::TableVues<int> casiers;  // first words (and replacement words) -> entry
  QStringList mots;                    // owns the texts the keys view
  int nombreCasiers = 0;

  int casier(const QString &mot) {
    if (const int *c = casiers.trouver(mot)) return *c;
    mots << mot;
    casiers.inserer(mots.constLast(), nombreCasiers);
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

// What one normalisation works in, kept from one text to the next of the same thread.
struct Travail {
  QString plie, mot;
  std::vector<Champ> champs;
  std::vector<std::vector<int>> casiers;
  std::vector<char> desordre;
  std::vector<int> remplis;  // the entries of `casiers` that hold fields
};

QString remplacerSynonymes(QStringView t, bool sansSynonymes) {
  const Regles &r = regles(sansSynonymes);
  thread_local Travail w;
  QString &plie = w.plie;
  QString &mot = w.mot;
  std::vector<Champ> &champs = w.champs;
  auto &casiers = w.casiers;
  auto &desordre = w.desordre;
  if (casiers.size() < size_t(r.nombreCasiers)) {
    casiers.resize(size_t(r.nombreCasiers));
    desordre.resize(size_t(r.nombreCasiers), 0);
  }
  for (int i : w.remplis) {
    casiers[size_t(i)].clear();
    desordre[size_t(i)] = 0;
  }
  w.remplis.clear();
  auto ranger = [&](int cas, int champ) {
    std::vector<int> &l = casiers[size_t(cas)];
    if (l.empty()) w.remplis.push_back(cas);
    l.push_back(champ);
  };

  // Fields of the text; a word whose ending folds is written into `plie`, the others are
  // viewed in the text. `plie` takes its room first: the views must not move (folding only
  // shortens words).
  plie.resize(0);
  plie.reserve(t.size() + 1);
  champs.clear();
  const auto &fins = terminaisons();
  {
    const QChar *d = t.data();
    const qsizetype n = t.size();
    qsizetype debut = 0;
    for (;;) {
      qsizetype fin = debut;
      while (fin < n && d[fin] != u' ') ++fin;
      QStringView champ(d + debut, fin - debut);
      // Only a word followed by a blank takes the endings.
      if (fin < n && !champ.isEmpty() && (champ.back() == u'S' || champ.back() == u'E')) {
        bool plieMot = false;
        for (const auto &[quoi, par] : fins) {
          if (!(plieMot ? QStringView(mot) : champ).endsWith(quoi)) continue;
          if (!plieMot) {
            mot.resize(0);
            mot += champ;
            plieMot = true;
          }
          mot.chop(quoi.size());
          mot += par;
        }
        if (plieMot) {
          const qsizetype pos = plie.size();
          plie += mot;
          champ = QStringView(plie.constData() + pos, mot.size());
        }
      }
      const int i = int(champs.size());
      champs.push_back({champ, i - 1, -1});
      if (i > 0) champs[size_t(i) - 1].suiv = i;
      if (const int *cas = r.casiers.trouver(champ)) ranger(*cas, i);
      if (fin >= n) break;
      debut = fin + 1;
    }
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
          if (const int *cas = r.casiers.trouver(c.texte)) {
            ranger(*cas, courant);
            desordre[size_t(*cas)] = 1;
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

  // The fields joined by single blanks (a replacement may be longer than what it replaced).
  qsizetype longueur = -1;
  for (int i = 0; i >= 0; i = champs[size_t(i)].suiv)
    longueur += 1 + champs[size_t(i)].texte.size();
  QString resultat(longueur, Qt::Uninitialized);
  QChar *sortie = resultat.data();
  for (int i = 0; i >= 0; i = champs[size_t(i)].suiv) {
    if (i) *sortie++ = u' ';
    const QStringView c = champs[size_t(i)].texte;
    if (!c.isEmpty()) std::memcpy(sortie, c.data(), size_t(c.size()) * sizeof(QChar));
    sortie += c.size();
  }
  Q_ASSERT(sortie == resultat.constData() + longueur);
  return resultat;
}

// `t`: the text in upper case.
QString calculer(QString t, bool sansSynonymes) {
  if (t.contains(u'#')) t.replace(QStringLiteral("C#"), QStringLiteral("CSHARP"));
  if (t.contains(u'+')) t.replace(QStringLiteral("C++"), QStringLiteral("CPLUS"));

  // Words led by a dash go (a lone "-" or "-RIGUEUR"); runs of spaces survive.
  if (t.contains(u'-')) {
    QString n(t.size() + 1, Qt::Uninitialized);
    QChar *sortie = n.data();
    for (const QStringView m : QStringTokenizer(t, u' ')) {
      if (!m.startsWith(u'-')) {
        if (!m.isEmpty()) std::memcpy(sortie, m.data(), size_t(m.size()) * sizeof(QChar));
        sortie += m.size();
        *sortie++ = u' ';
      }
    }
    n.truncate(sortie - n.constData());
    t = sansEspacesBords(n);
  }
  t.replace(u'/', u' ');
  return sansEspacesBords(remplacerSynonymes(t, sansSynonymes));
}

// `t` without its leading and trailing blanks.
QStringView sansBlancsBords(QStringView t) {
  qsizetype debut = 0, fin = t.size();
  while (debut < fin && t[debut] == u' ') ++debut;
  while (fin > debut && t[fin - 1] == u' ') --fin;
  return t.mid(debut, fin - debut);
}

}  // namespace

QString NormaliserTexte(const QString &texte, bool sansSynonymes) {
  // Upper case changes no character into a blank or back: the key is the upper-case text
  // without its outer blanks.
  QString haut = majuscules(texte);
  const QStringView cle = sansBlancsBords(haut);
  if (cle.isEmpty()) return QString();
  auto &c = cache();
  {
    QMutexLocker garde(&c.verrou);
    // The flag is part of the key: a result without synonyms must not answer a call with.
    if (c.sansSynonymes == sansSynonymes && cle == QStringView(c.cle)) return c.resultat;
  }
  QString cleGardee = cle.toString();
  const QString resultat = calculer(std::move(haut), sansSynonymes);
  QMutexLocker garde(&c.verrou);
  c.cle = std::move(cleGardee);
  c.resultat = resultat;
  c.sansSynonymes = sansSynonymes;
  return resultat;
}

}  // namespace ModTamsrow
