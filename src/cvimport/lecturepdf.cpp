// PDF reader: the text comes from poppler in the reader's child process (in this process when
// that program is missing), in the "smart" (reading order) or "raw" (original layout) mode;
// then the repairs of what PDF extraction breaks.
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>

#include "common/chaines.h"
#include "common/principale.h"
#include "cvimport/lecturedocuments.h"
#include "cvimport/lecturefic.h"
#include "cvimport/lectureoutils.h"
#include "cvimport/pagespdf.h"

namespace ModLectureFic {

using namespace Outils;

namespace {

const QString kOu = u"ModeLectureFic"_qs;

// Rounds to the nearest integer, a half going to the even neighbour.
long long arrondiPair(double x) {
  return static_cast<long long>(std::nearbyint(x));
}

// The number a word begins with: its leading digits, 0 when it begins with none.
long long nombreDebut(const QString &mot) {
  long long n = 0;
  for (const QChar c : mot) {
    if (!c.isDigit() || c.unicode() > u'9') break;
    n = std::min<long long>(n * 10 + (c.unicode() - u'0'), 1000000000000LL);
  }
  return n;
}

bool modeBrut() {
  // The CV editing window's choice while it is shown (its property "AnalMode").
  if (QWidget *fenetre = feuilleVisible(u"FormModifCV"_qs))
    return fenetre->property("AnalMode").toInt() != 0;
  return principale().AnalModePDF != 0;
}

void silencePoppler() {
  static std::once_flag silence;
  std::call_once(silence, [] {
    // Damaged files make poppler talk on stderr; the reader reports nothing.
    poppler::set_debug_error_function([](const std::string &, void *) {}, nullptr);
  });
}

// A word of a line being rebuilt: where the single blank before it sits in the line's
// text (-1 when none), and its box.
struct MotLigne {
  qsizetype blanc;
  double gauche, droite, hauteur;
  qsizetype lettres;
};

// A line of a page as poppler gives it: its text, the box of its words, and the blanks
// and line breaks that followed it in poppler's text.
struct LignePage {
  QString texte, apres;
  double gauche = 0, droite = 0, haut = 0, bas = 0;
  bool deuxRangs = false;  // a word cut at a line's end joined to the next: on two rows
  bool fondue = false;     // now part of a line on its left
  // A label cell and the value beside it made one line: where the label ends in the text, and
  // the box of the value's first line.
  qsizetype finLibelle = -1;
  double gaucheValeur = 0, hautValeur = 0, basValeur = 0;
};

// Blanks of a line that stand for a column gap become tabs. A gap is a column gap when it
// is wider than the line's font makes a blank (more than 0.75 of the line height and 1.5
// of its mean letter width) and half again as wide as the line's narrowest gap: the blanks
// of a justified line all stretch alike and stay blanks (so do cells of one word each).
void marquerColonnes(LignePage &ligne, const std::vector<MotLigne> &mots) {
  QString &texte = ligne.texte;
  if (mots.size() < 2) return;
  double largeur = 0, hauteur = 0, etroit = 0;
  qsizetype lettres = 0, ecarts = 0;
  for (std::size_t k = 0; k < mots.size(); ++k) {
    largeur += mots[k].droite - mots[k].gauche;
    hauteur = std::max(hauteur, mots[k].hauteur);
    lettres += mots[k].lettres;
    if (k == 0 || mots[k].blanc < 0) continue;
    const double e = mots[k].gauche - mots[k - 1].droite;
    etroit = ecarts++ == 0 ? e : std::min(etroit, e);
  }
  if (lettres == 0) return;
  const double seuil = std::max(0.75 * hauteur, 1.5 * largeur / double(lettres));
  const double reference = ecarts >= 2 ? 1.5 * etroit : 0;
  for (std::size_t k = 1; k < mots.size(); ++k) {
    if (mots[k].blanc < 0) continue;
    const double e = mots[k].gauche - mots[k - 1].droite;
    if (!(e > seuil && e > reference)) continue;
    // The first gap parts a label from its value on the same row.
    if (ligne.finLibelle < 0 && !texte.left(mots[k].blanc).contains(u'\t')) {
      ligne.finLibelle = mots[k].blanc;
      ligne.gaucheValeur = mots[k].gauche;
      ligne.hautValeur = ligne.haut;
      ligne.basValeur = ligne.bas;
    }
    texte[mots[k].blanc] = u'\t';
  }
}

// A word in capital then small letters (Pierre, Corps): after a hyphen at a line's end, the
// second half of a compound name rather than of a word cut by hyphenation.
bool capitalise(const QString &mot) {
  return mot.size() >= 2 && mot.at(0).isUpper() && mot.at(1).isLower();
}

// Two halves that no hyphenation cuts: words in capitals (a surname "FAURE-" / "DELAGE"), figures,
// or pieces of an e-mail or web address ("antoine.faure-" / "delage@exemple.fr"). Their hyphen
// is the name's or the address's own.
bool coupureGardee(const QString &avant, const QString &mot) {
  auto capitales = [](const QString &m) {
    int lettres = 0;
    for (const QChar c : m) {
      if (c.isLower()) return false;
      lettres += c.isLetter();
    }
    return lettres >= 2;
  };
  if (capitales(avant.section(u' ', -1)) && capitales(mot)) return true;
  // Figures on both sides: a postcode's or a number's own hyphen ("90-" / "001").
  if (!avant.isEmpty() && !mot.isEmpty() && avant.back().isDigit() && mot.front().isDigit())
    return true;
  return avant.contains(u'@') || mot.contains(u'@') || avant.section(u' ', -1).contains(u'.');
}

bool estSautLigne(QChar c) {
  return c == u'\n' || c == u'\r' || c == u'\f';
}

// Two lines on one row: their baselines (the bottoms of their boxes) within 0.3 of the
// lower line height, the second wholly right of the first.
bool aDroiteSurLeRang(const LignePage &g, const LignePage &d) {
  const double tolerance = 0.3 * std::min(g.bas - g.haut, d.bas - d.haut);
  return !g.deuxRangs && !d.deuxRangs && std::abs(g.bas - d.bas) <= tolerance &&
         d.gauche > g.droite;
}

void fondre(LignePage &g, LignePage &d) {
  if (g.finLibelle < 0 && !g.texte.contains(u'\t')) {
    g.finLibelle = g.texte.size();
    g.gaucheValeur = d.gauche;
    g.hautValeur = d.haut;
    g.basValeur = d.bas;
  }
  g.texte += u'\t' + d.texte;
  g.droite = d.droite;
  d.fondue = true;
}

// Cells of one row that poppler's reading order keeps apart become one line, cut by tabs:
// a line followed by the next one of its row; and a run of lines going down the page (in
// one flow of poppler's text) that comes after the run before it and beside it (the values
// column of a label/value table, a town at the right margin) when each of its lines has a
// line of that run beside it, on its left, the cells of each row aligned on their tops,
// middles or baselines, and the rows hold half that run's lines at least. A cell wrapped
// on several lines (a long value, a label with its format) joins its row. A sidebar whose
// rows do not line up with the text beside it keeps poppler's order. Linear in the number of
// lines.
void fondreRangs(std::vector<LignePage> &l) {
  const qsizetype n = qsizetype(l.size());
  qsizetype p = 0;
  for (qsizetype i = 1; i < n; ++i) {
    if (l[p].apres.count(u'\n') == 1 && aDroiteSurLeRang(l[p], l[i])) {
      l[p].apres = l[i].apres;
      fondre(l[p], l[i]);
    } else {
      p = i;
    }
  }
  std::vector<qsizetype> avant, courant;
  // The cells of a run: its lines in groups whose boxes overlap one another down the page (a
  // cell's lines stand closer than the rows of a table).
  struct Cellule {
    std::vector<qsizetype> lignes;
    double haut = 0, bas = 0, gauche = 0, droite = 0;
  };
  auto cellules = [&](const std::vector<qsizetype> &run) {
    std::vector<Cellule> r;
    for (const qsizetype k : run) {
      if (!r.empty() && !l[k].deuxRangs && !l[r.back().lignes.back()].deuxRangs &&
          l[k].haut < r.back().bas && l[k].bas > r.back().bas) {
        Cellule &c = r.back();
        c.lignes.push_back(k);
        c.bas = l[k].bas;
        c.gauche = std::min(c.gauche, l[k].gauche);
        c.droite = std::max(c.droite, l[k].droite);
        continue;
      }
      r.push_back({{k}, l[k].haut, l[k].bas, l[k].gauche, l[k].droite});
    }
    return r;
  };
  // Each line of this run on the row of a line of the run before, one for one.
  auto essayerLignes = [&] {
    std::vector<qsizetype> paires;
    std::size_t j = 0;
    for (const qsizetype s : courant) {
      while (j < avant.size() && l[avant[j]].bas < l[s].bas && !aDroiteSurLeRang(l[avant[j]], l[s]))
        ++j;
      if (j == avant.size() || !aDroiteSurLeRang(l[avant[j]], l[s])) return false;
      paires.push_back(avant[j++]);
    }
    if (courant.size() > 1 && 2 * courant.size() < avant.size()) return false;
    for (std::size_t k = 0; k < courant.size(); ++k) fondre(l[paires[k]], l[courant[k]]);
    return true;
  };
  // Else the cells of both runs, row for row (a wrapped label or value, cells centred).
  auto essayer = [&] {
    if (avant.empty() || courant.empty()) return false;
    if (essayerLignes()) return true;
    const std::vector<Cellule> gauches = cellules(avant), droites = cellules(courant);
    // Each cell of this run beside a cell of the run before, on its left: their boxes
    // overlapping on a quarter of the lower one's height at least, aligned as a table's cells
    // are (on their tops, their middles or their bottoms; a sidebar's lines beside the text
    // are not), in the same order down the page.
    std::vector<std::size_t> paires;
    std::size_t j = 0;
    for (const Cellule &d : droites) {
      const double hd = d.bas - d.haut;
      auto cote = [&](const Cellule &g) {
        const double commun = std::min(g.bas, d.bas) - std::max(g.haut, d.haut);
        const double tolerance = 0.3 * std::min(l[g.lignes.front()].bas - l[g.lignes.front()].haut,
                                                l[d.lignes.front()].bas - l[d.lignes.front()].haut);
        const bool aligne = std::abs(g.haut - d.haut) <= tolerance ||
                            std::abs(g.bas - d.bas) <= tolerance ||
                            std::abs((g.haut + g.bas) - (d.haut + d.bas)) / 2 <= tolerance;
        return d.gauche > g.droite && commun > 0.25 * std::min(g.bas - g.haut, hd) && aligne;
      };
      while (j < gauches.size() && !cote(gauches[j]) && gauches[j].haut < d.bas) ++j;
      if (j == gauches.size() || !cote(gauches[j])) return false;
      paires.push_back(j++);
    }
    // The rows hold half the lines of the run before from the first row on at least: the
    // table, not a paragraph beside one line.
    qsizetype depuis = 0, pris = 0;
    for (std::size_t k = paires.front(); k < gauches.size(); ++k)
      depuis += qsizetype(gauches[k].lignes.size());
    for (const std::size_t k : paires) pris += qsizetype(gauches[k].lignes.size());
    if (droites.size() > 1 && 2 * pris < depuis) return false;
    auto texteCellule = [&](const Cellule &c) {
      QString t = l[c.lignes.front()].texte;
      for (std::size_t k = 1; k < c.lignes.size(); ++k) t += u' ' + l[c.lignes[k]].texte;
      return t;
    };
    for (std::size_t k = 0; k < droites.size(); ++k) {
      const Cellule &g = gauches[paires[k]];
      LignePage &premiere = l[g.lignes.front()];
      premiere.texte = texteCellule(g) + u'\t' + texteCellule(droites[k]);
      premiere.droite = droites[k].droite;
      for (std::size_t m = 1; m < g.lignes.size(); ++m) l[g.lignes[m]].fondue = true;
      for (const qsizetype d : droites[k].lignes) l[d].fondue = true;
    }
    return true;
  };
  for (qsizetype i = 0; i < n; ++i) {
    if (l[i].fondue) continue;
    // A run ends where poppler's text starts another flow (an empty line) or goes back up.
    if (!courant.empty() &&
        (l[i].bas <= l[courant.back()].bas || l[courant.back()].apres.count(u'\n') > 1)) {
      if (!essayer()) avant.swap(courant);
      courant.clear();
    }
    courant.push_back(i);
  }
  essayer();
}

// A label beside the middle line of a value cell of several lines (a table whose cells are
// centred down the row) is the whole cell's: it is written before the cell's first line, as
// the text file holds it ("Adresse" beside "Valletta VLT 1117", between the street above and
// the country under it). The cell's lines are those of the value's column just above and under
// it, each within a line's gap of the next; the label stands in the middle when there are as
// many above as under. Linear in the number of lines.
void libellesCentres(std::vector<LignePage> &l) {
  std::vector<qsizetype> ecrites;
  for (qsizetype k = 0; k < qsizetype(l.size()); ++k)
    if (!l[std::size_t(k)].fondue) ecrites.push_back(k);
  const qsizetype n = qsizetype(ecrites.size());
  for (qsizetype a = 0; a < n; ++a) {
    LignePage &m = l[std::size_t(ecrites[std::size_t(a)])];
    const double h = m.basValeur - m.hautValeur;
    if (m.finLibelle < 0 || h <= 0) continue;
    const double tolerance = 0.3 * h;
    auto dansLaColonne = [&](const LignePage &x) {
      return x.finLibelle < 0 && !x.texte.contains(u'\t') && !x.deuxRangs &&
             std::abs(x.gauche - m.gaucheValeur) <= tolerance && x.bas - x.haut <= 1.5 * h;
    };
    // At most a few lines each way: a cell, not a column of text. A cell's lines follow one
    // another at one pitch; the next row starts further down, after the cells' margins.
    int dessus = 0, dessous = 0;
    double pas = -1, haut = m.hautValeur;
    auto memePas = [&](double ecart) {
      if (pas < 0) pas = ecart;
      return ecart > 0.5 * h && ecart < 1.6 * h && std::abs(ecart - pas) <= 0.1 * h;
    };
    for (qsizetype b = a - 1; b >= 0 && dessus < 4; --b) {
      const LignePage &x = l[std::size_t(ecrites[std::size_t(b)])];
      if (!dansLaColonne(x) || !memePas(haut - x.haut)) break;
      ++dessus;
      haut = x.haut;
    }
    haut = m.hautValeur;
    for (qsizetype b = a + 1; b < n && dessous <= dessus; ++b) {
      const LignePage &x = l[std::size_t(ecrites[std::size_t(b)])];
      if (!dansLaColonne(x) || !memePas(x.haut - haut)) break;
      ++dessous;
      haut = x.haut;
    }
    if (dessus == 0 || dessus != dessous) continue;
    LignePage &premiere = l[std::size_t(ecrites[std::size_t(a - dessus)])];
    premiere.texte = m.texte.left(m.finLibelle) + u'\t' + premiere.texte;
    m.texte = m.texte.mid(m.finLibelle + 1);
    m.finLibelle = -1;
  }
}

// A label alone on its line that poppler gives before the column of its value (a label
// cell, then a value cell of several lines): the value's lines that follow it, one pitch
// apart in one column on its right, one of them on the label's row, the first or the middle
// one. The label is written before the cell's first line.
void libellesSeuls(std::vector<LignePage> &l) {
  std::vector<qsizetype> ecrites;
  for (qsizetype k = 0; k < qsizetype(l.size()); ++k)
    if (!l[std::size_t(k)].fondue) ecrites.push_back(k);
  const qsizetype n = qsizetype(ecrites.size());
  for (qsizetype a = 0; a + 1 < n; ++a) {
    LignePage &e = l[std::size_t(ecrites[std::size_t(a)])];
    const double h = e.bas - e.haut;
    if (e.fondue || e.deuxRangs || e.texte.contains(u'\t') || e.texte.size() > 40 || h <= 0)
      continue;
    std::vector<qsizetype> cellule;
    double pas = -1;
    for (qsizetype b = a + 1; b < n && cellule.size() < 5; ++b) {
      const LignePage &x = l[std::size_t(ecrites[std::size_t(b)])];
      if (x.texte.contains(u'\t') || x.deuxRangs || x.gauche <= e.droite) break;
      if (!cellule.empty()) {
        const LignePage &avant = l[std::size_t(cellule.back())];
        const double ecart = x.haut - avant.haut;
        if (pas < 0) pas = ecart;
        if (std::abs(x.gauche - avant.gauche) > 0.3 * h || ecart < 0.5 * h || ecart > 1.6 * h ||
            std::abs(ecart - pas) > 0.1 * h)
          break;
      }
      cellule.push_back(ecrites[std::size_t(b)]);
    }
    const qsizetype k = qsizetype(cellule.size());
    if (k < 2) continue;
    qsizetype rang = -1;
    for (qsizetype t = 0; t < k && rang < 0; ++t)
      if (std::abs(l[std::size_t(cellule[std::size_t(t)])].bas - e.bas) <= 0.3 * h) rang = t;
    if (rang != 0 && 2 * rang + 1 != k) continue;
    LignePage &premiere = l[std::size_t(cellule.front())];
    premiere.texte = e.texte + u'\t' + premiere.texte;
    e.fondue = true;
  }
}

// The text of a page in reading order as poppler lays it out (`texte`), with what its
// words' boxes tell besides: a wide gap between two words of one line is a tab, the cells
// of one row that the reading order keeps apart are one line cut by tabs (see
// fondreRangs), and a compound word that poppler joined across a line end (Saint-Pierre- /
// des-Corps) keeps its hyphen. A page whose words do not match its text, or with turned
// text, is left as poppler gives it.
QString selonBoites(const poppler::page &page, const QString &texte) {
  const std::vector<poppler::text_box> boites = page.text_list();
  std::vector<LignePage> lignes;
  std::vector<MotLigne> mots;  // of the current row
  QString debutPage;           // blanks before the first word
  qsizetype pos = 0;
  bool coupe = false;  // the word before lost its final hyphen to poppler's joining
  QString avant;       // that word, without the hyphen
  auto texteBoite = [](const poppler::text_box &b) {
    const poppler::byte_array u = b.text().to_utf8();
    return QString::fromUtf8(u.data(), static_cast<qsizetype>(u.size()));
  };
  for (std::size_t k = 0; k < boites.size(); ++k) {
    const poppler::text_box &b = boites[k];
    if (b.rotation() != 0) return texte;
    const QString mot = texteBoite(b);
    if (mot.isEmpty()) continue;
    const qsizetype debut = pos;
    bool saut = false;
    while (pos < texte.size() && (texte[pos] == u' ' || estSautLigne(texte[pos]))) {
      saut = saut || estSautLigne(texte[pos]);
      ++pos;
    }
    const QStringView separation = QStringView(texte).mid(debut, pos - debut);
    const poppler::rectf boite = b.bbox();
    // Dashes ending a line ("-------- Message transféré --------", "-----Message d'origine-----")
    // are no word cut by hyphenation: they keep their last one and the next word starts the
    // next line.
    const bool regle =
        coupe && (avant.endsWith(u'-') || std::none_of(avant.cbegin(), avant.cend(), [](QChar c) {
                    return c.isLetterOrNumber();
                  }));
    if (lignes.empty() || saut || regle) {
      if (regle) lignes.back().texte += u'-';
      if (lignes.empty())
        debutPage = separation.toString();
      else
        lignes.back().apres = regle && !saut ? QStringLiteral("\n") : separation.toString();
      if (!lignes.empty()) marquerColonnes(lignes.back(), mots);
      mots.clear();
      lignes.emplace_back();
      LignePage &nouvelle = lignes.back();
      nouvelle.gauche = boite.left();
      nouvelle.haut = boite.top();
      nouvelle.bas = boite.bottom();
    } else {
      LignePage &ligne = lignes.back();
      if (coupe) {
        marquerColonnes(ligne, mots);
        mots.clear();
        ligne.deuxRangs = true;
        if (separation.isEmpty() && (avant.contains(u'-') || mot.contains(u'-') ||
                                     capitalise(mot) || coupureGardee(avant, mot)))
          ligne.texte += u'-';
      }
      ligne.texte += separation;
    }
    coupe = false;
    LignePage &ligne = lignes.back();
    const QStringView suite = QStringView(texte).mid(pos);
    qsizetype pris = mot.size();
    bool joint = !suite.startsWith(mot);
    if (!joint && mot.endsWith(u'-') && k + 1 < boites.size()) {
      // Dashes joined to a next word that starts with dashes too ("----" / "-----Message")
      // still match: the next word tells whether poppler took the last one away.
      const QString prochain = texteBoite(boites[k + 1]);
      qsizetype q = pos + mot.size();
      while (q < texte.size() && (texte[q] == u' ' || estSautLigne(texte[q]))) ++q;
      joint = !prochain.isEmpty() && !QStringView(texte).mid(q).startsWith(prochain) &&
              QStringView(texte).mid(pos + mot.size() - 1).startsWith(prochain);
    }
    if (joint) {
      // Poppler joins a word cut at a hyphen to the next line's word without the hyphen.
      pris = mot.size() - 1;
      if (!mot.endsWith(u'-') || pris == 0 || !suite.startsWith(QStringView(mot).left(pris)))
        return texte;
      coupe = true;
      avant = mot.left(pris);
    }
    const bool blanc = separation.size() == 1 && separation[0] == u' ';
    mots.push_back(
        {blanc ? ligne.texte.size() - 1 : -1, boite.left(), boite.right(), boite.height(), pris});
    ligne.droite = std::max(ligne.droite, boite.right());
    // A line on two rows reaches down to its second row.
    if (ligne.deuxRangs) ligne.bas = std::max(ligne.bas, boite.bottom());
    ligne.texte += QStringView(texte).mid(pos, pris);
    pos += pris;
  }
  if (lignes.empty()) return texte;
  marquerColonnes(lignes.back(), mots);
  lignes.back().apres = texte.mid(pos);
  fondreRangs(lignes);
  libellesCentres(lignes);
  libellesSeuls(lignes);
  QString r = debutPage;
  r.reserve(texte.size() + 16);
  for (const LignePage &l : lignes)
    if (!l.fondue) r += l.texte + l.apres;
  return r;
}

bool ouvreDate(const QStringList &mots, qsizetype i) {
  if (i <= 20) return false;
  const qsizetype n = mots.size();
  auto num = [&](qsizetype j) { return nombreDebut(mots[j]); };
  static const QString mois =
      u"janvier février mars avril juin juillet août septembre octobre novembre décembre"_qs;
  if (i + 1 < n && mois.contains(mots[i].toLower()) && num(i + 1) > 1980 && num(i - 1) < 1980 &&
      num(i - 2) < 1980)
    return true;
  if (i + 1 < n && num(i) > 1980 && num(i + 1) > 1980) return true;
  if (i + 2 < n && num(i) > 1980 && num(i + 2) > 1980 && mots[i + 1].size() == 1) return true;
  return false;
}

}  // namespace

std::unique_ptr<poppler::document> Outils::ouvrirPdf(const QString &chemin) {
  silencePoppler();
  std::unique_ptr<poppler::document> doc(
      poppler::document::load_from_file(QFile::encodeName(chemin).toStdString()));
  if (doc && doc->is_locked()) doc.reset();
  return doc;
}

QStringList Outils::lignesPagePdf(poppler::document &doc, int i, bool brut) {
  QStringList lignes;
  std::unique_ptr<poppler::page> page(doc.create_page(i));
  if (!page) return lignes;
  const auto mise =
      brut ? poppler::page::physical_layout : poppler::page::non_raw_non_physical_layout;
  const poppler::byte_array utf8 = page->text(poppler::rectf(), mise).to_utf8();
  QString texte = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  // The physical layout keeps the columns apart with blanks already.
  if (!brut) texte = selonBoites(*page, texte);
  QString ligne;
  for (qsizetype k = 0; k < texte.size(); ++k) {
    const QChar c = texte[k];
    if (c == u'\r' || c == u'\n') {
      lignes << ligne;
      ligne.clear();
      if (c == u'\r' && k + 1 < texte.size() && texte[k + 1] == u'\n') ++k;
    } else if (c != u'\f') {
      ligne += c;
    }
  }
  if (!ligne.isEmpty()) lignes << ligne;
  return lignes;
}

namespace {

// Logs the pages of a document that are not read (past Limites::kPagesPdf).
void logPagesPdf(int pages, const QString &nom) {
  if (pages > Limites::kPagesPdf)
    logErreur(kProcLecture, 0,
              u"Document "_qs + nom + u" : "_qs + QString::number(pages) +
                  u" pages, seules les "_qs + QString::number(Limites::kPagesPdf) +
                  u" premières sont lues"_qs);
}

// Lines of the document as poppler lays them out, pages one after the other, up to the
// limits of pages and of text (`nom` names the document in the log).
QStringList lignesDocument(poppler::document *doc, bool brut, const QString &nom) {
  QStringList lignes;
  if (!doc || doc->is_locked()) return lignes;
  const int pages = doc->pages();
  logPagesPdf(pages, nom);
  qsizetype longueur = 0;
  for (int i = 0; i < std::min(pages, Limites::kPagesPdf); ++i) {
    const QStringList page = Outils::lignesPagePdf(*doc, i, brut);
    for (const QString &l : page) longueur += l.size() + 1;
    if (longueur > Limites::kLongueurTexte) {
      logTexteTropLong(nom);
      return QStringList();
    }
    lignes += page;
  }
  return lignes;
}

// The program of the child process, when set (FixerLecteurPdf).
QMutex g_mutexProgramme;
QString g_programme;
std::atomic<int> g_lectures{0}, g_demarrages{0};

QString programmeLecteur() {
  {
    QMutexLocker verrou(&g_mutexProgramme);
    if (!g_programme.isEmpty()) return g_programme;
  }
  return QCoreApplication::instance()
             ? QCoreApplication::applicationDirPath() + u"/tamsrow-lecturepdf"_qs
             : QString();
}

// How a document's reading by a child process ended.
enum class FinLecture {
  Lue,        // to its end
  Illisible,  // no document poppler can open: no text, as when it is read here
  Echec,      // the child died (memory, damaged file)
  Delai,      // past kSecondesPdf: the child was stopped
  TropLong    // more text than the analyses take: the child was stopped
};

struct LectureSeparee {
  QStringList lignes;  // of the pages read whole
  int lues = 0;        // pages read whole
  FinLecture fin = FinLecture::Echec;
};

// A child process (tamsrow-lecturepdf) and the socket it reads its requests from and writes
// its answers to. No Qt object: any thread may use it, one at a time; a document's answer is
// read in full or the child is stopped, so the next request always starts clean.
class LecteurSepare {
 public:
  LecteurSepare() = default;
  LecteurSepare(const LecteurSepare &) = delete;
  LecteurSepare &operator=(const LecteurSepare &) = delete;
  ~LecteurSepare() { arreter(); }

  // Sends the request for the document at `chemin` without waiting: the child reads it while
  // this process does something else, and the next lire() of that document takes its answer.
  // One request ahead at most; false when none was sent.
  bool annoncer(const QString &programme, const QString &chemin, bool brut) {
    if (!m_annonce.isEmpty()) return false;
    if (m_pid > 0 && programme != m_programme) arreter();
    if (m_pid <= 0 && !demarrer(programme)) return false;
    if (!envoyer(demande(chemin, brut))) {
      arreter();
      return false;
    }
    m_annonce = chemin;
    m_annonceBrut = brut;
    return true;
  }

  // The lines of the document at `chemin`; nullopt when no child could be started.
  std::optional<LectureSeparee> lire(const QString &programme, const QString &chemin, bool brut,
                                     const QString &nom) {
    if (!m_annonce.isEmpty()) {
      // The request sent ahead. For this document, its answer: the child may have waited
      // meanwhile with its pages unread in the socket, so the document's time counts from now
      // and the request sent ahead only saves time. For another one, nobody waits for it: the
      // child is stopped and the next request starts with a new one.
      const bool meme = m_annonce == chemin && m_annonceBrut == brut && programme == m_programme;
      m_annonce.clear();
      if (!meme) {
        arreter();
      } else {
        LectureSeparee r;
        bool rien = true;
        lireReponse(r, nom, rien);
        // A child dead before its first word is started again below.
        if (!(r.fin == FinLecture::Echec && rien)) return r;
      }
    }
    if (m_pid > 0 && programme != m_programme) arreter();
    const QByteArray demande = this->demande(chemin, brut);
    // A child kept from an earlier document may have died since (killed from outside): one
    // new start, then the request again.
    for (int essai = 0; essai < 2; ++essai) {
      const bool neuf = m_pid <= 0;
      if (neuf && !demarrer(programme)) return std::nullopt;
      if (!envoyer(demande)) {
        arreter();
        if (neuf) return std::nullopt;
        continue;
      }
      LectureSeparee r;
      bool rien = true;  // nothing of the answer came
      lireReponse(r, nom, rien);
      if (r.fin == FinLecture::Echec && rien && !neuf) continue;
      return r;
    }
    return std::nullopt;
  }

 private:
  static QByteArray demande(const QString &chemin, bool brut) {
    return QByteArray(brut ? "1 " : "0 ") + QFile::encodeName(chemin).toPercentEncoding() + '\n';
  }

  bool demarrer(const QString &programme) {
    int paire[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, paire) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, paire[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, paire[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The child dies of a broken pipe and blocks no signal, whatever this process does.
    posix_spawnattr_t attributs;
    posix_spawnattr_init(&attributs);
    sigset_t defaut, masque;
    sigemptyset(&defaut);
    sigaddset(&defaut, SIGPIPE);
    sigemptyset(&masque);
    posix_spawnattr_setsigdefault(&attributs, &defaut);
    posix_spawnattr_setsigmask(&attributs, &masque);
    posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const QByteArray chemin = QFile::encodeName(programme);
    char *arguments[] = {const_cast<char *>(chemin.constData()), nullptr};
    pid_t pid = -1;
    const int erreur = posix_spawn(&pid, chemin.constData(), &actions, &attributs, arguments, environ);
    posix_spawnattr_destroy(&attributs);
    posix_spawn_file_actions_destroy(&actions);
    ::close(paire[1]);
    if (erreur != 0) {
      ::close(paire[0]);
      return false;
    }
    m_pid = pid;
    m_fd = paire[0];
    m_programme = programme;
    m_tampon.clear();
    ++g_demarrages;
    return true;
  }

  void arreter() {
    m_annonce.clear();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    m_pid = -1;
    m_tampon.clear();
  }

  bool envoyer(const QByteArray &demande) {
    for (qsizetype fait = 0; fait < demande.size();) {
      const ssize_t n = ::send(m_fd, demande.constData() + fait, size_t(demande.size() - fait),
                               MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      fait += n;
    }
    return true;
  }

  // Reads the answer to one request into `r`, within kSecondesPdf from now; past the time or
  // the text's length, or when the child dies, the child is stopped.
  void lireReponse(LectureSeparee &r, const QString &nom, bool &rien) {
    QCoreApplication *application = QCoreApplication::instance();
    // On the window's thread its events run while a page is read.
    const bool fenetre = application && QThread::currentThread() == application->thread();
    QElapsedTimer chrono, evenements;
    chrono.start();
    evenements.start();
    QStringList page;
    qsizetype longueur = 0, debut = 0;
    int pages = -1;
    const auto finir = [&](FinLecture fin) {
      r.fin = fin;
      if (fin != FinLecture::Lue && fin != FinLecture::Illisible) arreter();
    };
    for (;;) {
      // The whole lines received.
      for (qsizetype fin; (fin = m_tampon.indexOf('\n', debut)) >= 0; debut = fin + 1) {
        const QByteArrayView ligne = QByteArrayView(m_tampon).sliced(debut, fin - debut);
        if (pages < 0) {
          pages = ligne.toInt();
          logPagesPdf(pages, nom);
        } else if (ligne == QByteArrayView("\f")) {
          r.lignes += page;
          page.clear();
          ++r.lues;
        } else if (ligne.size() == 2 && ligne.at(0) == '\f') {
          m_tampon.remove(0, fin + 1);
          if (ligne.at(1) == '0') {
            ++g_lectures;
            return finir(FinLecture::Lue);
          }
          ++g_lectures;
          r.lignes.clear();
          return finir(FinLecture::Illisible);
        } else {
          page << QString::fromUtf8(ligne);
          longueur += page.last().size() + 1;
        }
      }
      m_tampon.remove(0, debut);
      debut = 0;
      if (longueur + m_tampon.size() / 4 > Limites::kLongueurTexte)
        return finir(FinLecture::TropLong);
      const qint64 reste = qint64(kSecondesPdf) * 1000 - chrono.elapsed();
      if (reste <= 0) return finir(FinLecture::Delai);
      pollfd attente{m_fd, POLLIN, 0};
      const int pret = ::poll(&attente, 1, int(fenetre ? std::min<qint64>(reste, 50) : reste));
      if (pret < 0 && errno != EINTR) return finir(FinLecture::Echec);
      if (pret > 0) {
        char bloc[65536];
        const ssize_t n = ::read(m_fd, bloc, sizeof bloc);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return finir(FinLecture::Echec);
        if (n > 0) {
          m_tampon.append(bloc, n);
          rien = false;
        }
      }
      if (fenetre && (pret == 0 || evenements.elapsed() >= 100)) {
        QCoreApplication::processEvents();
        evenements.restart();
      }
    }
  }

  pid_t m_pid = -1;
  int m_fd = -1;
  QString m_programme;
  QByteArray m_tampon;
  // The request sent ahead and not yet answered: its document ("" when none) and its mode.
  QString m_annonce;
  bool m_annonceBrut = false;
};

// The child kept for the run, and whether a reading holds it. A reading that starts while it
// is held (another thread, or a window event run during a reading) takes a child of its own
// for one document.
LecteurSepare g_lecteur;
std::atomic<bool> g_lecteurPris{false};

// The lines of the document read by a child process (tamsrow-lecturepdf, beside the program):
// the document may take kSecondesPdf, the process kMemoirePdf; past a bound the child is
// stopped (another starts for the next document), the pages read whole are kept and a line
// is logged. nullopt when there is no such program (the document is then read here).
std::optional<QStringList> lignesEnfant(const QString &chemin, bool brut) {
  const QString programme = programmeLecteur();
  if (programme.isEmpty() || !QFileInfo(programme).isExecutable()) {
    static std::once_flag dit;
    std::call_once(dit, [] {
      logErreur(kProcLecture, 0,
                u"Lecteur de PDF séparé introuvable : les PDF sont lus dans le programme"_qs);
    });
    return std::nullopt;
  }
  const QString nom = QFileInfo(chemin).fileName();
  std::optional<LectureSeparee> lu;
  bool libre = false;
  if (g_lecteurPris.compare_exchange_strong(libre, true, std::memory_order_acquire)) {
    lu = g_lecteur.lire(programme, chemin, brut, nom);
    g_lecteurPris.store(false, std::memory_order_release);
  } else {
    LecteurSepare propre;
    lu = propre.lire(programme, chemin, brut, nom);
  }
  // A child that cannot start reads nothing: the document is read here.
  if (!lu) return std::nullopt;
  QString faute;
  switch (lu->fin) {
    case FinLecture::Lue:
    case FinLecture::Illisible:
      break;
    case FinLecture::TropLong:
      logTexteTropLong(nom);
      return QStringList();
    case FinLecture::Delai:
      faute = u"le document prend plus de %1 s à lire"_qs.arg(kSecondesPdf);
      break;
    case FinLecture::Echec:
      faute = u"la lecture de la page %1 a échoué (mémoire ou fichier endommagé)"_qs.arg(lu->lues + 1);
      break;
  }
  if (!faute.isEmpty())
    logErreur(kProcLecture, 0,
              u"Document "_qs + nom + u" : "_qs + faute + u", seules les "_qs +
                  QString::number(lu->lues) + u" premières pages sont lues"_qs);
  return lu->lignes;
}

// The child kept for the run starts reading `chemin` now, if it is free.
void annoncerEnfant(const QString &chemin, bool brut) {
  const QString programme = programmeLecteur();
  if (programme.isEmpty() || !QFileInfo(programme).isExecutable()) return;
  bool libre = false;
  if (!g_lecteurPris.compare_exchange_strong(libre, true, std::memory_order_acquire)) return;
  g_lecteur.annoncer(programme, chemin, brut);
  g_lecteurPris.store(false, std::memory_order_release);
}

QStringList lignesPoppler(const QString &chemin, bool brut) {
  if (const auto lues = lignesEnfant(chemin, brut)) return *lues;
  const std::unique_ptr<poppler::document> doc = Outils::ouvrirPdf(chemin);
  return lignesDocument(doc.get(), brut, QFileInfo(chemin).fileName());
}

}  // namespace

void Outils::FixerLecteurPdf(const QString &programme) {
  QMutexLocker verrou(&g_mutexProgramme);
  g_programme = programme;
}

void AnnoncerPdf(const QString &chemin) {
  annoncerEnfant(chemin, modeBrut());
}

int Outils::LecturesPdfSeparees() {
  return g_lectures.load();
}

int Outils::DemarragesLecteurPdf() {
  return g_demarrages.load();
}

QStringList Outils::lignesPdf(const QByteArray &octets, bool brut) {
  silencePoppler();
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_raw_data(
      octets.constData(), static_cast<int>(std::min<qsizetype>(octets.size(), INT_MAX))));
  return lignesDocument(doc.get(), brut, u"(mémoire)"_qs);
}

QString LecturePDF(const QString &chemin) {
  logDebug(kOu, u"LecturePDF"_qs, u"Start"_qs);
  logDebug(kOu, u"LecturePDF fichier origine"_qs, chemin);
  const bool brut = modeBrut();
  logDebug(kOu, u"LecturePDF mode"_qs, brut ? u"original"_qs : u"smart"_qs);
  const QString t = ReparerTextePDF(lignesPoppler(chemin, brut));
  logDebug(kOu, u"LecturePDF"_qs, u"End"_qs);
  return t;
}

QString ReparerTextePDF(const QStringList &brutes) {
  // Lines: doubled lines kept once, letter-spaced lines counted.
  QString t;
  int espacees = 0;
  for (const QString &brute : brutes) {
    if (brute.size() <= 1) continue;
    QString l = TraitementChaines::CouperBlancs(brute);
    if (l.size() > 10) {
      const qsizetype n = arrondiPair((l.size() - 1) / 2.0);
      if (l.left(n) == l.right(n)) l = l.left(n);
    }
    t += l + CRLF;
    if (l.size() > 10 && l[0] != u' ' && l[2] != u' ' && l[4] != u' ' && l[1] == u' ' &&
        l[3] == u' ')
      ++espacees;
  }

  if (espacees > 10) {
    t.replace(u"  "_qs, u"$"_qs);
    t.remove(u' ');
    t.replace(u'$', u' ');
  }

  // An accent that the extraction left at a line's end joins the "e" starting the next
  // line; any other line starting with "e" (an e-mail address under a town) stays a line.
  static const std::pair<const char16_t *, const char16_t *> reparations[] = {
      {u"\u00B4\r\ne", u"\u00B4e"},
      {u"`\r\ne", u"`e"},
      {u" \u00B4 e", u"é"},
      {u" ` e", u"è"},
      {u" \u00B4e", u"é"},
      {u"`e", u"è"},
      {u"\u00B4e", u"é"},
      {u"\u00B4a", u"à"},
      {u"\u02C6o", u"ô"},
      {u"\u00B4 e", u"é"},
      {u"\u02C6a", u"â"},
      {u"`a", u"à"},
      {u"\u00D8", u"é"},
      {u" { ", u" - "},
      {u"\u0015", u""},
      {u"Cvtheque Regionsjob", u""},
  };
  for (const auto &[de, vers] : reparations)
    t.replace(QString::fromUtf16(de), QString::fromUtf16(vers));

  // Words glued by a lost space.
  {
    QString r;
    r.reserve(t.size() + t.size() / 20);
    for (qsizetype i = 0; i < t.size(); ++i) {
      r += t[i];
      if (t[i] >= u'a' && t[i] <= u'z' && i + 1 < t.size() && t[i + 1] >= u'A' && t[i + 1] <= u'Z')
        r += u' ';
    }
    t = r;
    t.replace(u"  "_qs, u" "_qs);
    t.replace(u"  "_qs, u" "_qs);
  }

  if (t.size() > 1000) {
    const QStringList lignes = t.split(CRLF);
    const long long densite = 1000LL * (lignes.size() - 1) / t.size();
    if (densite > 100) {
      t.remove(u" \r\n"_qs);
      t.replace(u"  "_qs, CRLF);
    } else {
      if (densite <= 15) {
        t.replace(u"\r\n  \r\n"_qs, CRLF);
        t.replace(u"\r\n\r\n"_qs, CRLF);
      } else {
        QString r = lignes[0];
        QString precedente = lignes[0];
        for (qsizetype i = 1; i < lignes.size(); ++i) {
          const QString li = TraitementChaines::CouperBlancs(lignes[i]);
          const bool minuscule = !li.isEmpty() && li[0] >= u'a' && li[0] <= u'z';
          bool joindre = false;
          if (i > 6) {
            joindre = (precedente.size() > 2 && li.size() > 2 && minuscule) ||
                      li.startsWith(u':') || li.startsWith(u',');
            for (const char16_t *fin : {u" et", u" de", u" que", u" le", u" du", u" au"})
              joindre = joindre || precedente.endsWith(QString::fromUtf16(fin));
          }
          r += (joindre ? u" "_qs : CRLF) + li;
          precedente = li;
        }
        t = r;
      }
      // Dates run into the text start a new line.
      const QStringList mots = t.split(u' ');
      QString r;
      for (qsizetype i = 0; i < mots.size(); ++i)
        r += (ouvreDate(mots, i) ? CRLF + nomPropre(mots[i]) : mots[i]) + u' ';
      t = r;
    }
  }

  if (t.size() < 100) {
    t = LireImage(QString());
  } else {
    // Text laid out one character per line.
    int retours = 0;
    const double milieu = t.size() / 2.0;
    for (int k = 0; k <= 40; ++k) {
      const long long pos = arrondiPair(milieu + k);  // 1-based
      if (pos >= 1 && pos <= t.size() && t[pos - 1] == u'\r') ++retours;
    }
    if (retours >= 10) {
      t.replace(u"\r\n\r\n"_qs, u" "_qs);
      t.remove(CRLF);
      for (char16_t c = 48; c <= 90; ++c) t.replace(QString(u' ') + QChar(c), CRLF + QChar(c));
    }
  }
  return t;
}

}  // namespace ModLectureFic
