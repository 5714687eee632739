/*
 * Judges what a text is from the words it holds. The letter test and the CV test each add up
 * points for literals from shared lists, with a bonus for the file name, and compare the total
 * with a threshold. They do not consult each other, so a caller has to combine the two answers.
 * The language test uses the share of known words instead.
 */
#include <QFileInfo>
#include <cmath>

#include "common/chaines.h"
#include "cvanalysis/listescv.h"
#include "cvanalysis/modtamsrow.h"
#include "cvanalysis/outilstexte.h"

namespace ModTamsrow {

using namespace Interne;

bool EstLettreMotivation(const QString &texte, const QString &nomFichier) {
  if (texte.size() > 6000) return false;
  QString t = texte;
  t.replace(QStringLiteral("é"), QStringLiteral("e"));
  t = majuscules(t);
  t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  t.replace(QStringLiteral("RETOURCHARIOT"), QStringLiteral(" "));

  int score = 0;
  // The whole path counts, folders included: a "Lettres" folder says letter.
  if (TraitementChaines::NormaliserChaine(nomFichier).contains(QStringLiteral("LETTRE"))) score = 2;
  for (const auto &[litteral, points] : listes().lettre)
    if (t.contains(litteral)) score += points;
  return score >= 4;
}

bool EstCV(const QString &texte, const QString &nomFichier) {
  if (texte.size() < 10) return false;
  QString t = majuscules(texte);
  t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  t.replace(QStringLiteral("É"), QStringLiteral("E"));
  t.replace(QStringLiteral("È"), QStringLiteral("E"));

  const auto &L = listes();
  int score = 0;
  for (const QString &mot : L.motsCV)
    if (t.contains(mot)) ++score;

  // Only the file's own name counts, and only for an existing file.
  if (!nomFichier.isEmpty()) {
    const QFileInfo fi(nomFichier);
    if (fi.exists() && fi.isFile() &&
        TraitementChaines::NormaliserChaine(fi.fileName()).contains(QStringLiteral("CV ")))
      score += 2;
  }

  for (const auto &[litteral, points] : L.cvPresence)
    if (t.contains(litteral)) score += points;
  for (const auto &[litteral, points] : L.cvAbsence)
    if (!t.contains(litteral)) score += points;
  // Halves of n characters, n being half the length rounded to even.
  const qsizetype n = static_cast<qsizetype>(std::nearbyint(t.size() / 2.0));
  // Five characters give n = 2 and leave the middle one out of both halves; seven give n = 4 and
  // both halves share it.
  const QString premiere = t.left(n), seconde = t.right(n);
  for (const auto &[litteral, points] : L.cvDeuxMoities)
    if (premiere.contains(litteral) && seconde.contains(litteral)) score += points;
  // A group gives its points once, however many of its words are present.
  for (const auto &[mots, points] : L.cvUnParmi) {
    for (const QString &m : mots) {
      if (t.contains(m)) {
        score += points;
        break;
      }
    }
  }
  return score > 3;
}

QString DetecterLangue(const QString &texte) {
  if (texte.size() < 100) return QString();
  const QStringList mots = majuscules(texte.left(2000)).split(u' ');
  // The last word is not counted, as the limit of 2000 characters may have cut it short.
  const qsizetype m = mots.size() - 1;
  // A text of one single word has nothing to count.
  if (m <= 0) return QString();
  const auto &L = listes();
  int fr = 0, en = 0;
  for (qsizetype i = 0; i < m; ++i) {
    if (L.langueFR.contains(mots.at(i))) ++fr;
    if (L.langueEN.contains(mots.at(i))) ++en;
  }
  // With 200 words counted, 7 known ones are needed, 6 being exactly 3 percent. English is tested
  // first and wins when both languages pass.
  if (static_cast<double>(en) / m > 0.03) return QStringLiteral("EN");
  if (static_cast<double>(fr) / m > 0.03) return QStringLiteral("FR");
  return QString();
}

}  // namespace ModTamsrow
