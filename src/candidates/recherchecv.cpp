/*
 * Supports a quick search box, from the word being typed to the caption shown after a search.
 * Suggestions come from a binary search in a sorted vocabulary, and a chosen term replaces the
 * last word. The cascade then runs the callbacks of the screen in the order names, job titles,
 * full text, and stops at the first stage that has something new to show. It remembers the text
 * and the stage reached, so repeating a search moves on. The caption uses the stage shown and the
 * one to come to offer the next step.
 */
#include "candidates/recherchecv.h"

#include <algorithm>

#include "candidates/reglescv.h"
#include "common/chaines.h"
#include "common/listes.h"
#include "cvanalysis/modtamsrow.h"

namespace RechercheCV {

const QStringList &Termes() {
  return Listes::Section(QStringLiteral("termes.txt"), QString());
}

QString MotCourant(const QString &texte) {
  if (!texte.contains(QLatin1Char(' '))) return texte;
  return texte.mid(texte.lastIndexOf(QLatin1Char(' ')) + 1);
}

// Needs `termes` sorted by character code: the terms sharing a beginning then stand together, so
// testing the first candidate is enough. For "chef de pro" the word sought is "PRO". After a final
// blank the word is empty and the first term is suggested.
int Suggestion(const QStringList &termes, const QString &texte) {
  const QString terme = TraitementChaines::SansAccents(MotCourant(texte)).toUpper();
  // The first term not sorting before the word (character codes, as the list is sorted).
  const auto it = std::lower_bound(termes.cbegin(), termes.cend(), terme,
                                   [](const QString &a, const QString &b) {
                                     return QString::compare(a, b, Qt::CaseSensitive) < 0;
                                   });
  if (it == termes.cend() || !it->startsWith(terme, Qt::CaseSensitive)) return -1;
  return int(it - termes.cbegin());
}

int Suggestion(const QString &texte) {
  return Suggestion(Termes(), texte);
}

QString TexteChoisi(const QString &texte, const QString &terme) {
  if (!texte.contains(QLatin1Char(' '))) return terme;
  const QStringList pieces = texte.split(QLatin1Char(' '));
  QString tete;
  for (qsizetype i = 0; i + 1 < pieces.size(); ++i) tete += pieces.at(i) + QLatin1Char(' ');
  // "chef de pro" with PROJET gives "chef de projet", while "Chef de pro" gives "Chef de PROJET".
  return tete + (tete == tete.toLower() ? terme.toLower() : terme);
}

Affinage AffinageDe(const QString &texte) {
  Affinage a;
  if (texte.size() < 2) return a;
  a.visible = true;
  a.fonctionGras = !ModTamsrow::NettoyerTitreOffre(texte).isEmpty();
  a.nomGras = !a.fonctionGras && !texte.contains(QLatin1Char('0')) &&
              !texte.contains(QLatin1Char('1')) && !texte.contains(QLatin1Char('2')) &&
              !texte.contains(QLatin1Char(' '));
  return a;
}

// For a text found in both names and job titles, successive calls show names, job titles, full
// text, then names again. Callbacks may be unset, and each is tested before use.
void Cascade::Lancer(const QString &texte) {
  auto tracer = [this](const char *etape, const QString &valeur) {
    if (m_e.trace) m_e.trace(QString::fromLatin1(etape), valeur);
  };
  if (texte.isEmpty()) {
    reinitialiser();
    if (m_e.texteVide) m_e.texteVide();
    return;
  }
  if (texte != m_derniere) {
    m_etape = 0;
    m_derniere = texte;
  }
  tracer("Cpteur-0", QString::number(m_etape));
  tracer("OldRech-0", m_derniere);
  tracer("RechercheCV-0", texte);

  auto annoncer = [&](Etape e) {
    if (m_e.annoncer) m_e.annoncer(e, texte);
  };

  // Names are searched at every click; a stage already shown for this text is passed over.
  if (m_e.noms) m_e.noms();
  // An empty tree ends the search with the stage unchanged, so the same text tries that stage
  // again.
  if (m_e.arbreVide && m_e.arbreVide()) return;
  // Asked even when the names were already shown, because the choice of the stage after the full
  // text needs it.
  const bool nomsTrouves = m_e.trouve && m_e.trouve();
  if (m_etape == 0 && nomsTrouves) {
    // The stage is stored before the announcement, so a screen that calls suivante() from it gets
    // the right answer.
    m_etape = 1;
    if (m_e.critereNom) m_e.critereNom(texte);
    annoncer(Etape::Noms);
    return;
  }

  if (m_e.fonctions) m_e.fonctions();
  if (m_e.arbreVide && m_e.arbreVide()) return;
  const bool fonctionsTrouvees = m_e.trouve && m_e.trouve();
  // Also entered from stage 0, when the names found nobody: one call then goes straight to the job
  // titles.
  if (m_etape <= 1 && fonctionsTrouvees) {
    m_etape = 2;
    if (m_e.critereFonction) m_e.critereFonction(texte);
    annoncer(Etape::Fonctions);
    return;
  }

  tracer("RechercheCV-3", texte);
  if (m_e.texteIntegral) m_e.texteIntegral(texte);
  // Back to 0, so the next search of this text starts over from the names.
  m_etape = 0;
  m_apresTexte = nomsTrouves ? Etape::Noms : fonctionsTrouvees ? Etape::Fonctions : Etape::Texte;
  annoncer(Etape::Texte);
}

Etape Cascade::suivante(const QString &texte) const {
  if (texte != m_derniere) return Etape::Noms;
  switch (m_etape) {
    case 1:
      return Etape::Fonctions;
    case 2:
      return Etape::Texte;
    default:
      // Stage 0 for the same text: the full text was the last one shown, and Lancer() noted where
      // the round restarts.
      return m_apresTexte;
  }
}

namespace {

QString ouCherche(Etape e) {
  switch (e) {
    case Etape::Noms:
      return QStringLiteral("les noms");
    case Etape::Fonctions:
      return QStringLiteral("les fonctions");
    case Etape::Texte:
      break;
  }
  return QStringLiteral("le texte des CV");
}

// "1 candidat trouvé", "3 candidats trouvés", "aucun candidat trouvé", "plus de 300 …",
// "environ 120 …", from the counter of the list and the candidates it lists; empty when the
// counter holds no count.
QString candidatsTrouves(const QString &compteur, qint64 listes) {
  const QString c = compteur.trimmed();
  // "> 300 CV" gives "plus de 300", and "120 CV env." gives "environ 120" unless at least 120
  // candidates are listed.
  const bool plus = c.startsWith(QLatin1Char('>'));
  const QString chiffres = plus ? c.mid(1).trimmed() : c;
  if (chiffres.isEmpty() || !chiffres.at(0).isDigit()) return {};
  qint64 n = ReglesCV::NombreLegende(chiffres);
  bool environ = !plus && c.contains(QLatin1String(" env"));
  // An estimate the list reaches: the search read every row, the list is the answer.
  if (environ && listes >= n) {
    n = listes;
    environ = false;
  }
  if (n == 0 && !plus) return QStringLiteral("aucun candidat trouvé");
  QString dit = plus      ? QStringLiteral("plus de ")
                : environ ? QStringLiteral("environ ")
                          : QString();
  dit += QString::number(n);
  // "plus de" takes the plural even before 1.
  dit += n > 1 || plus ? QStringLiteral(" candidats trouvés") : QStringLiteral(" candidat trouvé");
  return dit;
}

}  // namespace

// Only the typed text needs escaping: the counter reaches the caption as a number formatted again,
// never as its own text.
QString Legende(Etape montree, Etape suivante, const QString &texte, const QString &compteur,
                qint64 listes) {
  const QString trouves = candidatsTrouves(compteur, listes);
  QString dit = QStringLiteral("« ") + texte.toHtmlEscaped() + QStringLiteral(" » : ") +
                (trouves.isEmpty() ? QStringLiteral("cherché") : trouves) +
                QStringLiteral(" dans ") + ouCherche(montree) + QLatin1Char('.');
  if (suivante != montree)
    dit += QStringLiteral(" Entrée de nouveau : <a href=\"#suivante\">chercher dans ") +
           ouCherche(suivante) + QStringLiteral("</a>.");
  return dit;
}

}  // namespace RechercheCV
