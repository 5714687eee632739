#include "candidates/recherchecv.h"

#include <algorithm>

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

void Cascade::Lancer(const QString &texte, Etape depuis) {
  auto tracer = [this](const char *etape, const QString &valeur) {
    if (m_e.trace) m_e.trace(QString::fromLatin1(etape), valeur);
  };
  m_etape = Etape::Aucune;
  if (texte.isEmpty()) {
    if (m_e.texteVide) m_e.texteVide();
    return;
  }
  tracer("RechercheCV-0", texte);
  auto montrer = [&](Etape e) {
    m_etape = e;
    if (m_e.annoncer) m_e.annoncer(e, depuis, texte);
  };
  // A stage whose rebuild leaves the tree empty (the list could not be read) ends the search.
  if (depuis <= Etape::Noms) {
    if (m_e.noms) m_e.noms();
    if (m_e.arbreVide && m_e.arbreVide()) return;
    if (m_e.trouve && m_e.trouve()) {
      if (m_e.critereNom) m_e.critereNom(texte);
      montrer(Etape::Noms);
      return;
    }
  }
  if (depuis <= Etape::Fonctions) {
    if (m_e.fonctions) m_e.fonctions();
    if (m_e.arbreVide && m_e.arbreVide()) return;
    if (m_e.trouve && m_e.trouve()) {
      if (m_e.critereFonction) m_e.critereFonction(texte);
      montrer(Etape::Fonctions);
      return;
    }
  }
  tracer("RechercheCV-3", texte);
  if (m_e.texteIntegral) m_e.texteIntegral(texte);
  montrer(Etape::Texte);
}

QString Legende(Etape montree, Etape depuis, const QString &texte) {
  const QString t = QStringLiteral("« ") + texte.toHtmlEscaped() + QStringLiteral(" »");
  QString dit;
  switch (montree) {
    case Etape::Aucune:
      return {};
    case Etape::Noms:
      dit = t + QStringLiteral(" cherché dans les noms.");
      break;
    case Etape::Fonctions:
      dit = depuis == Etape::Fonctions
                ? t + QStringLiteral(" cherché dans les fonctions.")
                : t + QStringLiteral(" cherché dans les noms (aucun) puis les fonctions.");
      break;
    case Etape::Texte:
      dit = depuis == Etape::Texte ? t + QStringLiteral(" cherché dans le texte des CV.")
            : depuis == Etape::Fonctions
                ? t + QStringLiteral(" cherché dans les fonctions (aucune) puis le texte des CV.")
                : t + QStringLiteral(
                          " cherché dans les noms et les fonctions (aucun), puis le "
                          "texte des CV.");
      break;
  }
  QStringList liens;
  if (montree < Etape::Fonctions)
    liens << QStringLiteral("<a href=\"#fonctions\">les fonctions</a>");
  if (montree < Etape::Texte) liens << QStringLiteral("<a href=\"#texte\">le texte des CV</a>");
  if (!liens.isEmpty())
    dit += QStringLiteral(" Chercher dans ") + liens.join(QStringLiteral(", ")) + QLatin1Char('.');
  return dit;
}

}  // namespace RechercheCV
