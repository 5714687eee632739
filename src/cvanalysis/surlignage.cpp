// Search-word highlighting, the period splitter, the CV colour and the job board of a CV.
#include <QRegularExpression>

#include "common/chaines.h"
#include "common/fenetres.h"
#include "common/principale.h"
#include "cvanalysis/cvhtml.h"
#include "cvanalysis/cvhtmlinterne.h"
#include "cvanalysis/modtamsrow.h"
#include "cvanalysis/outilstexte.h"

namespace ModTamsrow {

using Interne::nombreEnTete;
using Interne::sansEspacesBords;

ContexteCV ContexteCV::duProgramme() {
  ContexteCV c;
  const auto &pub = principale().Public;
  c.couleurCV = pub.value(QStringLiteral("CouleurCV")).toString();
  const QString choix = pub.value(QStringLiteral("ChoixMEF")).toString();
  if (!choix.isEmpty()) c.choixMEF = choix;
  c.courrierVisible = Systeme::FeuilleVisible(QStringLiteral("FormEnvoiCourrier"));
  c.modifCVVisible = Systeme::FeuilleVisible(QStringLiteral("FormModifCV"));
  c.filtreCVVisible = Systeme::FeuilleVisible(QStringLiteral("FormFiltreCV"));
  return c;
}

QString CouleurHTML(const QString &couleurWindows) {
  // Zero, a negative number or one of 4.0e18 and above gives black. 255 becomes FF, padded to
  // 0000FF, and the swap below returns FF0000, red, without a leading #.
  const double n = nombreEnTete(couleurWindows);
  const qint64 v = n > 0 && n < 4.0e18 ? qRound64(n) : 0;
  QString hex = QString::number(v, 16).toUpper();
  while (hex.size() < 6) hex.prepend(u'0');
  // Stored blue-green-red; HTML wants red-green-blue.
  return hex.right(2) + hex.mid(2, 2) + hex.left(2);
}

// Cuts a CV line into a period and what follows it, trying ever weaker clues: a year or date word
// near the start, then any digit, then a year at the very end. In "2010 - 2015 Soudeur" the
// rightmost key is 201 at position 8, so the date takes the first 12 characters, trimmed, and the
// description is Soudeur.
QPair<QString, QString> Interne::DecouperPeriode(const QString &ligne) {
  QString date, description;
  const qsizetype longueur = ligne.size();
  qsizetype fin = longueur - 3;
  // A key has to begin in the first 25 characters; a year further on is left to the description.
  // Lines under four characters make fin zero or less and skip both searches.
  if (fin > 25) fin = 25;
  static const QStringList cles = {QStringLiteral("200"), QStringLiteral("\u2019hu"),
                                   QStringLiteral("jou"), QStringLiteral("sen"),
                                   QStringLiteral("moi"), QStringLiteral("201"),
                                   QStringLiteral("199"), QStringLiteral("198"),
                                   // Years of the 2020s are dates too.
                                   QStringLiteral("202")};
  // Positions below are 1-based, as the rules count them.
  for (qsizetype p = fin; p >= 1; --p) {
    // Going from right to left stops at the last key, so both ends of a range stay in the date.
    if (!cles.contains(ligne.mid(p - 1, 3))) continue;
    if (nombreEnTete(ligne.mid(p + 4, 2)) > 0) p += 2;  // "2005/06" stays whole
    date = sansEspacesBords(ligne.left(p + 4));
    description = sansEspacesBords(ligne.mid(p + 3));
    break;
  }
  if (date.isEmpty()) {
    // Without a key, a line under 25 characters is taken whole as the period.
    if (longueur < 25) {
      date = ligne;
    } else {
      // A longer line is cut one character past the last digit near its start, and a closing
      // parenthesis after that digit stays with the date.
      for (qsizetype q = fin; q >= 1; --q) {
        const QChar c = ligne.at(q - 1);
        if (c < u'0' || c > u'9') continue;
        if (q < longueur && ligne.at(q) == u')') ++q;
        date = sansEspacesBords(ligne.left(q + 1));
        description = sansEspacesBords(ligne.mid(q + 1));
        break;
      }
    }
  }
  // Last resort for a line with no digit in the part searched: a year above 1950 in its last five
  // characters becomes the date, while the description keeps the whole line.
  if (date.isEmpty() && description.isEmpty() && longueur > 21) {
    const double annee = nombreEnTete(TraitementChaines::NormaliserChaine(ligne.right(5)));
    if (annee > 1950) {
      date = QString::number(qRound64(annee));
      description = ligne;
    }
  }
  if (date.isEmpty()) description = ligne;
  return {date, description};
}

QString ExtrairePeriode(const QString &ligne) {
  const auto p = Interne::DecouperPeriode(ligne);
  return p.first + u';' + p.second;
}

// Wraps the whole line in a coloured span when it holds the search. The full search phrase is
// tried first, then the single words; those must come in upper case, as later lines are compared
// with ligne.toUpper().
QString SurlignerLigne(const QString &ligne, int i, const QStringList &mots,
                       const ContexteCV &ctx) {
  if (ctx.motsEnGras.isEmpty() || ctx.modifCVVisible || ligne.size() <= 2) return ligne;
  const QString blanc = QStringLiteral(" ");
  bool trouve = (blanc + TraitementChaines::NormaliserChaine(ligne) + blanc)
                    .contains(blanc + ctx.motsEnGras.toUpper() + blanc);
  if (!trouve) {
    if (i < 300) {
      const QString norme = blanc + NormaliserTexte(ligne, false) + blanc;
      for (const QString &mot : mots)
        if (mot.size() > 1 && norme.contains(blanc + mot + blanc)) {
          trouve = true;
          break;
        }
    } else {
      const QString maj = ligne.toUpper();
      for (const QString &mot : mots)
        if (mot.size() > 1 && maj.contains(mot)) {
          trouve = true;
          break;
        }
    }
  }
  if (!trouve) return ligne;
  return QStringLiteral("<a name='motengras'></a><span style='background:") + ctx.couleurRecherche +
         QStringLiteral("'>") + ligne + QStringLiteral("</span>");
}

namespace {

// Marks every occurrence of `mot` (any case, kept as the text has it) in the text between tags,
// leaving tags and character entities whole, so that a word such as FONT or AMP cannot break the
// page.
QString marquer(const QString &html, const QString &mot) {
  if (mot.isEmpty()) return html;
  // The page holds its text escaped, so the word is searched in that form: R&D with its ampersand
  // written as an entity.
  const QString cherche = mot.toHtmlEscaped();
  const QString ouverture = QStringLiteral("<font style=\"background-color:#FFAA44\">");
  static const QRegularExpression entite(QStringLiteral("&#?[A-Za-z0-9]+;"));
  QString sortie;
  sortie.reserve(html.size());
  qsizetype pos = 0;
  // Alternates between a tag, copied untouched, and the text up to the next tag, which is searched
  // on its own. A word split by a tag is thus not found, and after an unclosed tag the rest is
  // copied as it is.
  while (pos < html.size()) {
    if (html.at(pos) == u'<') {
      qsizetype fin = html.indexOf(u'>', pos);
      fin = fin < 0 ? html.size() : fin + 1;
      sortie += QStringView(html).mid(pos, fin - pos);
      pos = fin;
      continue;
    }
    qsizetype fin = html.indexOf(u'<', pos);
    if (fin < 0) fin = html.size();
    const QString texte = html.mid(pos, fin - pos);
    QList<QPair<qsizetype, qsizetype>> entites;
    for (auto it = entite.globalMatch(texte); it.hasNext();) {
      const auto m = it.next();
      entites << qMakePair(m.capturedStart(), m.capturedEnd());
    }
    qsizetype debut = 0;
    // Matches come in order, and so do the entities: the ones that end before a match
    // are passed once for all.
    qsizetype premiere = 0;
    qsizetype k = texte.indexOf(cherche, 0, Qt::CaseInsensitive);
    while (k >= 0) {
      const qsizetype e = k + cherche.size();
      while (premiere < entites.size() && entites.at(premiere).second <= k) ++premiere;
      bool coupe = false;
      for (qsizetype x = premiere; x < entites.size() && entites.at(x).first < e && !coupe; ++x) {
        const auto &en = entites.at(x);
        // A match may contain an entity whole but not cut into one: R&D is accepted over its
        // ampersand entity, while AMP, lying inside that entity, is refused.
        if (k < en.second && e > en.first && !(k <= en.first && e >= en.second)) coupe = true;
      }
      if (coupe) {
        // Moves on by one character, since a valid match may overlap the refused one.
        k = texte.indexOf(cherche, k + 1, Qt::CaseInsensitive);
        continue;
      }
      sortie += QStringView(texte).mid(debut, k - debut);
      // The word as the CV writes it, not as the search typed it.
      sortie += ouverture;
      sortie += QStringView(texte).mid(k, e - k);
      sortie += QStringLiteral("</font>");
      debut = e;
      k = texte.indexOf(cherche, e, Qt::CaseInsensitive);
    }
    sortie += QStringView(texte).mid(debut);
    pos = fin;
  }
  return sortie;
}

}  // namespace

QString SurlignerMots(const QString &html, const ContexteCV &ctx) {
  if (ctx.modifCVVisible || ctx.couleurRecherche != QStringLiteral("#FFD0A0")) return html;
  if (ctx.motsEnGras.isEmpty()) return html;
  QString resultat = html;
  // The number of pieces tells the form of the search: 1 means no quotation marks, 3 one quoted
  // phrase, 5 two of them. "chef de projet" java gives an empty piece, the phrase, then java with
  // its leading blank.
  const QStringList morceaux = ctx.motsEnGras.split(u'"');
  if (morceaux.size() == 1) {
    QStringList mots = ctx.motsEnGras.split(u' ');
    // While the filter form is open, its skills replace the search words.
    if (ctx.filtreCVVisible && !ctx.competencesFiltre.isEmpty())
      mots = TraitementChaines::NormaliserChaine(ctx.competencesFiltre).split(u' ');
    // Each pass works on the result of the one before; marquer steps over tags, so those just
    // added are not searched.
    for (const QString &mot : mots)
      if (mot.size() > 2) resultat = marquer(resultat, mot);
    return resultat;
  }
  QString phrase;
  if (morceaux.size() == 3)
    phrase = morceaux.at(1);
  else if (morceaux.size() == 5)
    phrase = morceaux.at(3);
  // With 2 or 4 pieces, a quotation mark being unpaired, phrase is still empty here and the HTML
  // comes back unchanged.
  if (phrase.size() > 4) resultat = marquer(resultat, phrase);
  if (morceaux.size() == 3 && morceaux.at(2).size() > 3)
    resultat = marquer(resultat, morceaux.at(2));
  return resultat;
}

// The order matters: DetecterSourceCV returns the first name of the list that it finds.
const QStringList &SourcesCV() {
  static const QStringList liste = {
      QStringLiteral("monster"), QStringLiteral("apec"), QStringLiteral("aeroemploiformation"),
      QStringLiteral("aerocontact"), QStringLiteral("regionsjob"), QStringLiteral("cadremploi"),
      QStringLiteral("pole-emploi"), QStringLiteral("leboncoin"), QStringLiteral("les-jeudis"),
      QStringLiteral("cadres-online"), QStringLiteral("meteojob"), QStringLiteral("indeed"),
      QStringLiteral("keljob"), QStringLiteral("steptone"), QStringLiteral("randstad"),
      QStringLiteral("l-etudiant"), QStringLiteral("jobintree"), QStringLiteral("carriere-online"),
      QStringLiteral("distrijob"), QStringLiteral("iquesta"), QStringLiteral("studyrama"),
      QStringLiteral("career-builder"), QStringLiteral("alsacreations"),
      QStringLiteral("annonces-emploi"),
      // A CV site known by its web domain; the prepared text never holds a dot, so this
      // entry is kept for the list's order and never found.
      QStringLiteral("cvtheque.fr"), QStringLiteral("direct-emploi"),
      QStringLiteral("candidat-online"), QStringLiteral("cyber-emploi"), QStringLiteral("stage-fr"),
      QStringLiteral("kapstages"), QStringLiteral("afij"), QStringLiteral("jobstage"),
      QStringLiteral("jobtech"), QStringLiteral("jobingenieur"), QStringLiteral("hays")};
  return liste;
}

QString DetecterSourceCV(const QString &texte) {
  const QString prepare = TraitementChaines::NormaliserChaine(texte).toLower();
  for (const QString &source : SourcesCV()) {
    QString avecBlancs = source;
    avecBlancs.replace(u'-', u' ');
    // A name is tried with blanks and with its hyphens, as stage fr and stage-fr. The blank on
    // both sides keeps it from being found inside a longer word.
    if (prepare.contains(u' ' + avecBlancs + u' ') || prepare.contains(u' ' + source + u' '))
      return source;
  }
  return {};
}

}  // namespace ModTamsrow
