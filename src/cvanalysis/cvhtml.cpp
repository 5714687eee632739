// CV text to HTML: the full renderer (card and section modes) and the simple section
// renderer. Both lay a CV out from line heuristics; the CV text itself is escaped so that
// only the renderers' own markup reaches the page.
#include "cvanalysis/cvhtml.h"

#include "common/chaines.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "cvanalysis/cvhtmlinterne.h"
#include "cvanalysis/modtamsrow.h"
#include "cvanalysis/outilstexte.h"

namespace ModTamsrow {

using Interne::nombreEnTete;
using Interne::sansEspacesBords;

namespace {

const QString CRLFCvHtml = QStringLiteral("\r\n");
const QString PUCE = QStringLiteral("\u2022");
// Indent placed after a bullet; non-breaking blanks are used because a browser collapses ordinary
// ones.
const QString ESPACES = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");

// Works in one pass over the characters, so the "&" of an entity just added is not escaped again.
QString echapper(const QString &texte) {
  QString s;
  s.reserve(texte.size());
  for (const QChar c : texte) {
    if (c == u'&')
      s += QStringLiteral("&amp;");
    else if (c == u'<')
      s += QStringLiteral("&lt;");
    else if (c == u'>')
      s += QStringLiteral("&gt;");
    else
      s += c;
  }
  return s;
}

// The line list, where the line after the last one reads empty and ignores writes. The
// line tests that the look-aheads ask again and again of the same lines are kept until
// the line is written, so that each line is tested about once, not once per line before it.
struct Lignes {
  QStringList l;
  // Loads the lines and sizes the three memories to match. It has to run before the line tests,
  // which index those memories by line number.
  void fixer(const QStringList &lignes) {
    l = lignes;
    periode.assign(size_t(l.size()), -1);
    libelle.assign(size_t(l.size()), -1);
    titre.assign(size_t(l.size()), -1);
  }
  QString lire(qsizetype k) const { return k >= 0 && k < l.size() ? l.at(k) : QString(); }
  void ecrire(qsizetype k, const QString &v) {
    if (k < 0 || k >= l.size()) return;
    l[k] = v;
    // All three answers depend on the text of the line, so one write forgets them together.
    periode[size_t(k)] = libelle[size_t(k)] = titre[size_t(k)] = -1;
  }
  bool estPeriode(qsizetype k) {
    return garde(periode, k, [&] { return EstLignePeriode(lire(k)); });
  }
  bool estLibelle(qsizetype k) {
    return garde(libelle, k, [&] { return EstLigneLibelle(lire(k)); });
  }
  // A section heading at its own place in the text (k out of `dernier`).
  bool estTitreAuRang(qsizetype k, qsizetype dernier) {
    // The memory keeps one answer per line whatever `dernier` was, so callers must pass the same
    // `dernier` for the whole life of the list.
    return garde(titre, k, [&] { return EstTitreSection(lire(k), double(k) / double(dernier)); });
  }

 private:
  std::vector<signed char> periode, libelle, titre;  // -1: not tested yet
  template <typename F>
  bool garde(std::vector<signed char> &memo, qsizetype k, F tester) {
    // A line outside the list has no slot in the memory and is tested afresh as an empty line.
    if (k < 0 || k >= l.size()) return tester();
    signed char &m = memo[size_t(k)];
    if (m < 0) m = tester() ? 1 : 0;
    return m == 1;
  }
};

// A CV text longer than this is no CV: only its beginning is laid out.
constexpr qsizetype kLongueurMaxCV = 500000;

QString limiter(const QString &texte, const char *ou) {
  if (texte.size() <= kLongueurMaxCV) return texte;
  Systeme::LogError(QLatin1String(ou), 0,
                    QStringLiteral("Texte de %1 caractères : seuls les %2 premiers sont mis en "
                                   "page")
                        .arg(texte.size())
                        .arg(kLongueurMaxCV));
  return texte.left(kLongueurMaxCV);
}

// The blanks around "Page" matter: a line that starts with "Page 2" is kept. With a template, a
// heading on the very first line is dropped too.
bool estJunk(const QString &ligne, bool premiere, bool modele) {
  return ligne.contains(QStringLiteral("\u00A5")) || ligne.contains(QChar(0x13)) ||
         ligne.contains(QStringLiteral("http")) || ligne.contains(QStringLiteral(" Page ")) ||
         (premiere && modele && EstTitreSection(ligne, 0));
}

// The renderers take the two halves of a dated line rather than cutting the joined text
// at ";", so a description holding ";" (or an escaped character) stays whole.
QPair<QString, QString> periode(const QString &ligne) {
  return Interne::DecouperPeriode(ligne);
}

// A row is built as opening, left cell, middle, right cell, FIN. The _B pair sets the left cell in
// bold for periods, the _I pair in italics for other labels. An opening must go with the middle of
// the same letter, since the middle closes its tag.
const QString LIGNE_B =
    QStringLiteral("<table width=95%><td valign=top width=25%><font face='Arial' size=2><b>");
const QString MILIEU_B =
    QStringLiteral("</b></font></td><td valign=top width=75%><font  face='Arial' size=2>");
const QString LIGNE_I =
    QStringLiteral("<table width=95%><td valign=top width=25%><font face='Arial' size=2><i>");
const QString MILIEU_I =
    QStringLiteral("</i></font></td><td valign=top width=75%><font  face='Arial' size=2>");
const QString FIN = QStringLiteral("</font></td></table>");

}  // namespace

// --- full renderer ---------------------------------------------------------------------

namespace {

// Left and right cells of a two-column row: a label before an early ":", else a period
// and its description, else the whole line on the right; a one-letter right cell is dropped.
std::pair<QString, QString> colonnes(const QString &ligne) {
  QString gauche, droite;
  const qsizetype p = ligne.indexOf(u':');
  // The colon must be among the first 49 characters; one further on is taken as part of the
  // sentence.
  if (p >= 0 && p + 1 < 50) {
    gauche = sansEspacesBords(ligne.left(p));
    if (EstLignePuce(gauche)) gauche = gauche.mid(2);
    droite = sansEspacesBords(ligne.mid(p + 1));
  } else if (EstLignePeriode(ligne)) {
    const auto pr = periode(ligne);
    gauche = pr.first;
    droite = pr.second;
  } else {
    droite = ligne;
  }
  if (droite.size() < 2) droite.clear();
  return {gauche, droite};
}

// Builds one table row from line i and the lines that belong to it. Absorbed lines are blanked in
// L, so the caller, which walks downwards, does not render them a second time. Line i must already
// hold its final text in L, because it is read from there and not passed in.
QString deuxColonnes(Lignes &L, qsizetype i, qsizetype dernier) {
  const QString ligne = L.lire(i);
  auto [gauche, droite] = colonnes(ligne);
  // The first five lines absorb nothing and give a row of their own text only.
  if (i > 4) {
    for (qsizetype j = 1; j <= 25 && i + j < dernier; ++j) {
      const QString n = L.lire(i + j);
      // A period, heading or label ends the row only once the right cell has text. A bare label
      // thus takes the next line whatever it is.
      if (!droite.isEmpty() &&
          (L.estPeriode(i + j) || L.estTitreAuRang(i + j, dernier) || L.estLibelle(i + j)))
        break;
      if (n.size() > 3) {
        // With more than ten characters on the right, further lines go under it after a break.
        // With less, the text is still a fragment and is continued with " - ", except that a short
        // period joins the left cell.
        if (droite.size() > 10) {
          const QString t = sansEspacesBords(n);
          if (EstLignePuce(t)) L.ecrire(i + j, PUCE + u' ' + ESPACES + t.mid(2));
          droite += QStringLiteral("<br>") + L.lire(i + j);
        } else {
          if (EstLignePuce(n)) L.ecrire(i + j, n.mid(2));
          const QString m = L.lire(i + j);
          if (EstLignePeriode(m) && m.size() < 15)
            gauche += QStringLiteral(" - ") + m;
          else
            droite += QStringLiteral(" - ") + m;
        }
        L.ecrire(i + j, QString());
      }
      // For a "Période" label, the value gathered so far becomes a bold left cell in place of the
      // label. The right cell gets a break, so that it is not empty and the stop tests apply from
      // the next line on.
      if (j == 1 && gauche == QStringLiteral("Période")) {
        gauche = QStringLiteral("<br><b>") + droite + QStringLiteral("</b>");
        droite = QStringLiteral("<br>");
      }
    }
  }
  droite = sansEspacesBords(droite);
  if (EstLignePuce(droite)) droite = droite.mid(2);
  // A lone label moves to the wide right column.
  if (droite.isEmpty() && !gauche.isEmpty()) {
    droite = gauche;
    gauche.clear();
  }
  if (EstLignePeriode(gauche)) return LIGNE_B + gauche + MILIEU_B + droite + FIN + CRLFCvHtml;
  return LIGNE_I + gauche + MILIEU_I + droite + FIN + CRLFCvHtml;
}

}  // namespace

// Works in two passes over one line list. The first repairs the lines: it joins labels to their
// values and drops junk and empty headings. The second turns each line into a heading, a table row
// or plain text and appends it to the result. The repairs look one line ahead, so they must be
// finished before the second pass starts to put markup into the lines. The final replacements then
// tidy the joined page.
QString CVenHTML(const QString &texteRecu, int complet, const ContexteCV &ctx) {
  const bool carte = complet != 0;
  // In card mode the card's template is set aside for the call: the template mode is off.
  const bool modele = !carte && !ctx.sourceModele.isEmpty();
  // The settings colour is used only with a template or while the letter window is shown;
  // otherwise the colour stays "0".
  const QString couleur =
      (modele || ctx.courrierVisible) ? CouleurHTML(ctx.couleurCV) : QStringLiteral("0");
  const QString mef = ctx.choixMEF;

  // The added line break guarantees at least two entries after the split, even for an empty text.
  // `dernier` is then at least 1, and the divisions by it below hold.
  QString texte = limiter(texteRecu, "CVenHTML") + CRLFCvHtml;
  // A covering letter has no sections to lay out: it is returned whole in italics, with its line
  // breaks kept.
  if (EstLettreMotivation(texte, QString()))
    return QStringLiteral("<i>") + echapper(texte).replace(CRLFCvHtml, QStringLiteral("<br>")) +
           QStringLiteral("</i>");

  QString resultat;
  // Headings written with spaced letters are closed up so that the line tests meet the ordinary
  // word.
  texte.replace(QStringLiteral("F O R M A T I O N"), QStringLiteral("FORMATION"));
  texte.replace(QStringLiteral("E X P E R I E N C E"), QStringLiteral("EXPERIENCE"));
  texte.replace(QStringLiteral("C O M P E T E N C E S"), QStringLiteral("COMPETENCES"));
  texte.replace(QStringLiteral("P R O F E S S I O N N E L L E"), QStringLiteral("PROFESSIONNELLE"));
  texte.replace(QStringLiteral("L A N G U E S"), QStringLiteral("LANGUES"));
  texte.remove(QStringLiteral("\u00C2"));
  // The leading possessive goes, so "Mes langues" becomes "langues". The pattern starts with a
  // line break, so the very first line is not touched.
  texte.replace(CRLFCvHtml + QStringLiteral("Mes "), CRLFCvHtml);
  texte.replace(CRLFCvHtml + QStringLiteral("Ma "), CRLFCvHtml);
  texte.replace(CRLFCvHtml + QStringLiteral("Mon "), CRLFCvHtml);
  texte.replace(u'_', u' ');
  // One pass only halves a run of blanks: four become two, and the second pass makes them one.
  texte.replace(QStringLiteral("  "), QStringLiteral(" "));
  texte.replace(QStringLiteral("  "), QStringLiteral(" "));
  // The order lets one step uncover work for the next. A line ". .X" becomes " .X", then ".X", and
  // the second dot step leaves "X". The blank-line step is repeated because removing a dot can
  // leave an empty line.
  texte.replace(CRLFCvHtml + u'.', CRLFCvHtml);
  texte.replace(CRLFCvHtml + u' ', CRLFCvHtml);
  texte.replace(CRLFCvHtml + CRLFCvHtml, CRLFCvHtml);
  texte.replace(CRLFCvHtml + u'.', CRLFCvHtml);
  texte.replace(CRLFCvHtml + CRLFCvHtml, CRLFCvHtml);

  Lignes L;
  // Escaping comes before any markup is added. From here on, a "<" in a line can only come from
  // the renderer, which the second pass relies on to recognise lines already formatted.
  L.fixer(echapper(texte).split(CRLFCvHtml));
  const qsizetype dernier = L.l.size() - 1;

  // This flag outlives the call, so it is cleared here to keep the previous CV's heading from
  // counting for this one.
  TitreFormationVu = false;
  const int annee = Horloge::aujourdhui().year();
  for (qsizetype i = 0; i <= dernier; ++i) {
    if (L.lire(i) == L.lire(i + 1)) L.ecrire(i + 1, QString());
    // A colon that slipped to the next line goes back to its label: "Langues" and ": anglais"
    // become "Langues :" and "anglais".
    if (L.lire(i + 1).startsWith(QStringLiteral(": "))) {
      L.ecrire(i, L.lire(i) + QStringLiteral(" :"));
      L.ecrire(i + 1, L.lire(i + 1).mid(2));
    }
    if (L.lire(i) == QStringLiteral("Période :") && EstTitreSection(L.lire(i + 1), 0))
      L.ecrire(i, QString());
    if (estJunk(L.lire(i), i == 0, modele)) L.ecrire(i, QString());
    // Of two headings in a row, the first has no content and is dropped.
    if (EstTitreSection(L.lire(i), 0) && EstTitreSection(L.lire(i + 1), 0)) L.ecrire(i, QString());
    {
      const QString ligne = L.lire(i);
      const double tete = nombreEnTete(ligne);
      if (!ligne.contains(u':') && ligne.size() > 50 &&
          (ligne.contains(QStringLiteral(" 200")) || ligne.contains(QStringLiteral(" 201")) ||
           (tete > 1970 && tete <= annee))) {
        // A long dated line without a colon gets one after its year, so that colonnes can split it
        // there. The year must stand in the first half of the line. The search goes down from the
        // current year, so with 2012 and 2015 both in that half, the colon follows 2015.
        for (int a = annee; a >= annee - 20; --a) {
          const QString an = QStringLiteral("%1").arg(a, 4, 10, QChar(u'0'));
          const qsizetype p = ligne.indexOf(an);
          if (p >= 0 && double(p + 1) < ligne.size() / 2.0) {
            QString l2 = ligne;
            L.ecrire(i, l2.replace(an, an + QStringLiteral(" :")));
            break;
          }
        }
      }
    }
    {
      const QString ligne = L.lire(i);
      const QString min = ligne.toLower();
      // A contact label that ends with its colon takes its value from the next line, which is then
      // blanked.
      if ((min.startsWith(QStringLiteral("tel")) || min.startsWith(QStringLiteral("email")) ||
           min.startsWith(QStringLiteral("e mail")) || min.startsWith(QStringLiteral("e-mail")) ||
           min.startsWith(QStringLiteral("tél"))) &&
          ligne.endsWith(u':')) {
        L.ecrire(i, ligne + u' ' + L.lire(i + 1));
        L.ecrire(i + 1, QString());
      }
    }
    if (L.lire(i).toUpper() == QStringLiteral("FORMATION")) TitreFormationVu = true;
  }

  const QStringList mots = ctx.motsEnGras.split(u' ');
  // Stays true until the first heading. In card mode, plain lines before it keep the full width
  // instead of going into the right column.
  bool avantTitre = true;
  for (qsizetype i = 0; i <= dernier; ++i) {
    QString ligne = L.lire(i);
    if (i < 8 && !modele && TraitementChaines::EstFonction(ligne))
      ligne = QStringLiteral("<b><font color=#") + couleur + u'>' + ligne.toUpper() +
              QStringLiteral("</font></b>");
    ligne = sansEspacesBords(ligne);
    bool rangee = false;
    if (EstTitreSection(ligne, double(i) / double(dernier))) {
      avantTitre = false;
      const qsizetype p = ligne.indexOf(u':');
      // Text after an early colon is pushed in front of the next line, and the heading keeps only
      // its title. In "Langues : anglais, allemand et italien" the colon is character 9 of 38,
      // below 38 / 1.5, so the line is cut there.
      if (p >= 0 && double(p + 1) < ligne.size() / 1.5) {
        L.ecrire(i + 1, ligne.mid(p + 1) + CRLFCvHtml + L.lire(i + 1));
        ligne = ligne.left(p);
      }
      // A heading followed directly by another gets no rule; with a template, headings are left as
      // they are.
      if (!modele && !EstTitreSection(L.lire(i + 1), 0))
        ligne = QStringLiteral("<br><b>") + ligne.toUpper() + QStringLiteral("</b><hr>");
    } else {
      if (EstLignePeriode(ligne) && !EstTitreSection(L.lire(i + 1), 0)) {
        rangee = true;
        // The last seven characters are enough to find "<hr>" and its line break, so no blank line
        // is added right under a ruled heading.
        if (!resultat.right(7).contains(QStringLiteral("<hr"))) resultat += QStringLiteral("<br>");
        if (EstLignePuce(ligne)) ligne = ligne.mid(2);
      } else if (EstLignePuce(ligne) && !EstLigneLibelle(ligne)) {
        ligne = PUCE + ESPACES + ligne.mid(2);
      }
      if (EstLigneLibelle(ligne)) rangee = true;
    }
    if (!modele && i < 4) rangee = false;
    // Must come before deuxColonnes, which reads line i back from the list with its bullet already
    // handled.
    L.ecrire(i, ligne);

    if (carte && rangee) {
      ligne = deuxColonnes(L, i, dernier);
    } else if (carte && !ligne.contains(u'<') && ligne.size() > 3 && !avantTitre) {
      // The empty left cell has the width used by the dated rows, so plain text lines up with
      // their descriptions.
      ligne = QStringLiteral(
                  "<table width=95%><td valign=top width=25%></td><td valign=top "
                  "width=75%><font  face='Arial' size=2>") +
              ligne + FIN + CRLFCvHtml;
    } else {
      // These choices apply to lines that did not become table rows. Choice 1 needs a template, so
      // it has no effect in card mode.
      const double choix = nombreEnTete(mef);
      if (choix == 3 && EstLignePeriode(ligne)) {
        ligne = QStringLiteral("<b>") + ligne + QStringLiteral("</b>");
      } else if (choix == 1 && EstLignePeriode(ligne) && modele) {
        ligne = QStringLiteral(
                    "<table width=100%><tr><td style=\"BORDER-BOTTOM: #D0D0D0 1pt "
                    "solid\"><b><font color=#") +
                couleur + u'>' + ligne + QStringLiteral("</font></b></td></tr></table><br>");
      } else if (choix == 2) {
        if (EstLignePeriode(ligne)) ligne = QStringLiteral("<b>") + ligne + QStringLiteral("</b>");
        if (TraitementChaines::EstFonction(ligne))
          ligne = QStringLiteral("<b><font color=#") + couleur + u'>' + ligne +
                  QStringLiteral("</font></b>");
      }
    }
    ligne = SurlignerLigne(ligne, int(qMin<qsizetype>(i, 1 << 30)), mots, ctx);
    L.ecrire(i, ligne);
    // Blanked lines fall below this length and leave no trace in the page.
    if (ligne.size() > 2) {
      resultat += ligne;
      // Tables and rules already start a new line, so a "<br>" after them would add a gap.
      if (ligne.contains(QStringLiteral("<table")) || ligne.contains(QStringLiteral("<hr")))
        resultat += CRLFCvHtml;
      else
        resultat += QStringLiteral("<br>") + CRLFCvHtml;
    }
  }

  // Labels completed in the first pass can end up with two colons. The second replacement handles
  // three: ": : :" first gives ": :", then ":".
  resultat.replace(QStringLiteral(": :"), QStringLiteral(":"));
  resultat.replace(QStringLiteral(": :"), QStringLiteral(":"));
  if (resultat.startsWith(QStringLiteral("<br>"))) resultat = resultat.mid(4);
  resultat.replace(QStringLiteral("dir=ltr><br>"), QStringLiteral("dir=ltr>"));
  resultat.remove(QStringLiteral("Période :<br>"));
  resultat.replace(QStringLiteral("<b> -"), QStringLiteral("<b>"));
  resultat.replace(QStringLiteral(">? "), QStringLiteral(">"));
  resultat.replace(QStringLiteral("dir=ltr>") + CRLFCvHtml + QStringLiteral("<br>"),
                   QStringLiteral("dir=ltr>"));
  // The rules are replaced only now because the loop above looks for "<hr" to decide on its
  // breaks.
  if (!carte) resultat.replace(QStringLiteral("<hr>"), QStringLiteral("<br>"));
  return SurlignerMots(resultat, ctx);
}

// --- simple section renderer --------------------------------------------------------------

QString CVenHTMLSimple(const QString &texteRecu, int, const ContexteCV &ctx) {
  // Builds a table row from each line that still has text, after pulling the lines below it into
  // its right cell. Unlike CVenHTML, it works in a single pass, without the label repairs or the
  // highlighting.
  QString texte = limiter(texteRecu, "CVenHTMLSimple");
  // Spaced headings are removed here, not closed up as in CVenHTML.
  for (const char *espace : {"F O R M A T I O N", "E X P E R I E N C E", "C O M P E T E N C E S",
                             "P R O F E S S I O N N E L L E", "L A N G U E S"})
    texte.remove(QString::fromLatin1(espace));
  texte.remove(QStringLiteral("\u00C2"));
  texte.replace(u'_', u' ');
  texte.replace(QStringLiteral("  "), QStringLiteral(" "));
  texte.replace(QStringLiteral("  "), QStringLiteral(" "));
  for (int k = 0; k < 2; ++k) {
    texte.replace(CRLFCvHtml + u'.', CRLFCvHtml);
    texte.replace(CRLFCvHtml + CRLFCvHtml, CRLFCvHtml);
  }
  texte = echapper(texte);

  const QString couleur = CouleurHTML(ctx.couleurCV);
  const bool modele = !ctx.sourceModele.isEmpty();
  Lignes L;
  L.fixer(texte.split(CRLFCvHtml));
  const qsizetype dernier = L.l.size() - 1;
  QString resultat, precedente;
  const QString ouvB =
      QStringLiteral("<table width=95%><tr><td valign=top width=25%><font face='Arial' size=2><b>");
  const QString milB =
      QStringLiteral("</b></font></td><td valign=top width=75%><font  face='Arial' size=2>");
  const QString ouvI =
      QStringLiteral("<table width=95%><tr><td valign=top width=25%><font face='Arial' size=2><i>");
  const QString milI =
      QStringLiteral("</i></font></td><td valign=top width=75%><font  face='Arial' size=2>");
  const QString fin = QStringLiteral("</font></td></tr></table>");

  for (qsizetype i = 0; i <= dernier; ++i) {
    for (int saut = 0; saut < 2; ++saut) {
      if (!estJunk(L.lire(i), i == 0, modele)) break;
      L.ecrire(i, QString());
      ++i;
    }
    // Skipping junk may step past the last line; the rows built so far are then the result.
    if (i > dernier) return resultat;
    // A text without a line break is returned escaped, with no table around it.
    if (dernier == 0) return texte;
    QString ligne = sansEspacesBords(L.lire(i));
    L.ecrire(i, ligne);
    if (!ligne.isEmpty()) {
      if (EstLignePeriode(ligne)) {
        if (!resultat.right(7).contains(QStringLiteral("<hr"))) resultat += QStringLiteral("<br>");
        if (EstLignePuce(ligne)) ligne = ligne.mid(2);
      } else if (EstLignePuce(ligne) && !EstLigneLibelle(ligne)) {
        ligne = PUCE + ESPACES + ligne.mid(2);
      }
      auto [gauche, droite] = colonnes(ligne);
      for (qsizetype j = 1; j <= 20; ++j) {
        if (i + j >= dernier) continue;
        const QString n = L.lire(i + j);
        // A period stops the row even while the right cell is empty, which differs from
        // deuxColonnes. Headings and labels stop it only once there is text on the right.
        if (L.estPeriode(i + j) || (!droite.isEmpty() && L.estTitreAuRang(i + j, dernier)) ||
            (!droite.isEmpty() && L.estLibelle(i + j)))
          break;
        if (n.size() <= 3) continue;
        if (droite.size() > 10) {
          const QString t = sansEspacesBords(n);
          if (EstLignePuce(t)) L.ecrire(i + j, PUCE + u' ' + ESPACES + t.mid(2));
          droite += QStringLiteral("<br>") + L.lire(i + j);
        } else {
          if (EstLignePuce(n)) L.ecrire(i + j, n.mid(2));
          droite += QStringLiteral(" - ") + L.lire(i + j);
        }
        L.ecrire(i + j, QString());
      }
      if (!TraitementChaines::NormaliserChaine(droite).isEmpty())
        droite = sansEspacesBords(droite) + QStringLiteral("<br>&nbsp;");
      // A left text of more than 60 characters would crowd the narrow column, so it becomes the
      // first line of the right cell.
      if (gauche.size() > 60) {
        droite = gauche + QStringLiteral("<br>") + droite;
        gauche.clear();
      }
      if (EstLignePuce(droite)) droite = droite.mid(2);
      if (droite.isEmpty() && !gauche.isEmpty()) {
        droite = gauche;
        gauche.clear();
      }
      if (EstLignePeriode(gauche)) {
        // Under a period, the first line of the description is set in bold colour. `br` is the
        // position of the break plus one: "Comptable<br>" gives 10, and left(9) is the title.
        // Without a break it is 0 and the test fails.
        const qsizetype br = droite.indexOf(QStringLiteral("<br>")) + 1;
        if (br > 7 && br < 150)
          droite = QStringLiteral("<font color=#") + couleur + QStringLiteral("><b>") +
                   droite.left(br - 1) + QStringLiteral("</b></font>") + droite.mid(br - 1);
        L.ecrire(i, ouvB + gauche + milB + droite + fin + CRLFCvHtml);
      } else {
        L.ecrire(i, ouvI + gauche + milI + droite + fin + CRLFCvHtml);
      }
    }
    const QString rangee = L.lire(i);
    // A row equal to the last one written is skipped. Blank lines in between do not reset the
    // comparison.
    if (rangee.size() > 2 && rangee != precedente) {
      resultat += rangee + CRLFCvHtml;
      precedente = rangee;
    }
  }

  if (resultat.startsWith(QStringLiteral("<br>"))) resultat = resultat.mid(4);
  resultat.replace(QStringLiteral("dir=ltr><br>"), QStringLiteral("dir=ltr>"));
  resultat.replace(QStringLiteral("dir=ltr>") + CRLFCvHtml + QStringLiteral("<br>"),
                   QStringLiteral("dir=ltr>"));
  // Each row ends with a line break and gets another when appended, hence the two in the pattern.
  // Removing the closing and the next opening tag merges neighbouring rows into one table.
  resultat.replace(
      QStringLiteral("</table>") + CRLFCvHtml + CRLFCvHtml + QStringLiteral("<table width=95%>"),
      QString());
  // The same merge for a period row, which has a "<br>" in front of it.
  resultat.replace(QStringLiteral("</table>") + CRLFCvHtml + CRLFCvHtml +
                       QStringLiteral("<br><table width=95%>"),
                   QString());
  // Must follow the two merges above, because they look for the opening tag without these
  // attributes.
  resultat.replace(QStringLiteral("<table width=95%>"),
                   QStringLiteral("<table width=95% cellspacing=0 cellpadding=0>"));
  return resultat;
}

}  // namespace ModTamsrow
