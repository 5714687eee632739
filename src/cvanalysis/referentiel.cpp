#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "common/chaines.h"
#include "common/horloge.h"
#include "cvanalysis/listescv.h"
#include "cvanalysis/modtamsrow.h"
#include "cvanalysis/outilstexte.h"

namespace ModTamsrow {

using namespace Interne;

namespace Interne {
// Terms of a family of the Referentiel table (in lexique.cpp, beside the other queries).
QString termesDuReferentiel(const QString &famille, const QString &activite, const QString &texte);
}  // namespace Interne

QString ExtraireTermesReferentiel(const QString &famille, const QString &activite,
                                  const QString &texte) {
  QString r;
  if (famille == QLatin1String("Langues")) {
    for (const QString &l : listes().langues)
      if (texte.contains(l)) r += TraitementChaines::NomPropre(l) + u',';
  } else if (famille == QLatin1String("Niveau langue")) {
    for (const QString &n : listes().niveauxLangue)
      if (texte.contains(n)) r += minuscules(n) + u',';
  } else {
    r = termesDuReferentiel(famille, activite, texte);
  }
  if (!r.isEmpty()) r.chop(1);
  return r;
}

QString ExtraireDiplome(const QString &texte, QString *niveauBac) {
  const auto &L = listes();
  QString prepare = texte;
  prepare.replace(QStringLiteral("("), QStringLiteral("\r\n"));
  prepare.replace(QStringLiteral(" - "), QStringLiteral("\r\n"));
  prepare.replace(QStringLiteral("\r\n"), QStringLiteral(" RC "));
  const QString plie = TraitementChaines::NormaliserChaine(prepare);

  // List order decides, not the place in the text.
  QString diplome;
  for (QString mot : L.motsDiplome) {
    mot.replace(u'-', u' ');
    const qsizetype p = plie.indexOf(u' ' + mot + u' ');
    if (p >= 0) {
      diplome = plie.mid(p);
      break;
    }
  }
  if (diplome.isEmpty()) {
    for (const QString &mot : L.diplomesSecours) {
      if (!diplome.isEmpty()) break;
      const qsizetype p = plie.indexOf(mot);
      if (p < 0) continue;
      if (mot == QLatin1String("MAITRISE")) {
        // Counts only after a year or a count ("1998 MAITRISE"); near the start of the
        // text the number is read from the first character.
        if (nombreEnTete(plie.mid(qMax<qsizetype>(0, p - 5))) > 0) diplome = plie.mid(p);
      } else {
        diplome = plie.mid(p);
      }
    }
  }
  if (!diplome.isEmpty()) {
    auto couperA = [&diplome](const QString &marque, const QString &garder) {
      const qsizetype p = diplome.indexOf(marque);
      if (p >= 0) diplome = diplome.left(diplome.indexOf(garder));
    };
    couperA(QStringLiteral(" RC "), QStringLiteral(" RC "));
    couperA(QStringLiteral(" MENTION "), QStringLiteral("MENTION"));
    couperA(QStringLiteral(" OPTION "), QStringLiteral("OPTION"));
    for (const char *mot : {" A ", " ET ", " EN ", " AVEC ", " WITH "})
      couperA(QLatin1String(mot), QLatin1String(mot));
    const qsizetype de = diplome.indexOf(QStringLiteral(" DE "));
    if (de + 1 > 12) diplome = diplome.left(de);
  }

  // The year: the last plausible year among the 100 characters before the diploma.
  const qsizetype p = diplome.isEmpty() ? -1 : plie.indexOf(diplome);
  if (p + 1 > 100) {
    const QStringList morceaux = plie.mid(p - 100, 100).split(u' ');
    const int anneeCourante = Horloge::aujourdhui().year();
    for (qsizetype i = morceaux.size() - 1; i >= 0; --i) {
      const double n = nombreEnTete(morceaux.at(i));
      if (n > 1960 && n <= anneeCourante) {
        diplome += QStringLiteral("\r\nAnnée ") + morceaux.at(i);
        break;
      }
    }
  }

  if (niveauBac) {
    diplome = sansEspacesBords(diplome) + u' ';
    QString &niveau = *niveauBac;
    if (diplome.contains(QStringLiteral("DIPLOME D INGENIEUR"))) niveau = QStringLiteral("5");
    if (plie.contains(QStringLiteral("3EME CYCLE"))) niveau = QStringLiteral("5");
    if (plie.contains(QStringLiteral("3IEME CYCLE"))) niveau = QStringLiteral("5");
    // An empty box reads as 0.
    const std::pair<const char *, const char *> sinonNul[] = {
        {"UNIVERSIT", "4"}, {"INGENIEUR", "5"}, {"ECOLE SUPERIEURE", "5"}, {"NIVEAU II", "4"}};
    for (const auto &[mot, valeur] : sinonNul)
      if (nombreEnTete(niveau) == 0 && plie.contains(QLatin1String(mot)))
        niveau = QLatin1String(valeur);
  }
  if (diplome.startsWith(QStringLiteral(" D ")) && !diplome.startsWith(QStringLiteral(" D E ")))
    diplome = diplome.mid(3);
  return diplome;
}

namespace {

// A word with its first letter in capitals and the rest in small letters, accents kept.
QString capitaleInitiale(const QString &mot) {
  QString r = mot;
  for (qsizetype i = 0; i < r.size(); ++i)
    r[i] = i == 0 ? TraitementChaines::Majuscule(r.at(i)) : TraitementChaines::Minuscule(r.at(i));
  return r;
}

// The small French words of a title ("DE", "DES", "ET"...): in a title typed in capitals they
// are words, not acronyms.
bool motDeLiaison(const QString &mot) {
  static const QSet<QString> mots = {
      QStringLiteral("A"),    QStringLiteral("AU"),  QStringLiteral("AUX"),
      QStringLiteral("D"),    QStringLiteral("DE"),  QStringLiteral("DES"),
      QStringLiteral("DU"),   QStringLiteral("EN"),  QStringLiteral("ET"),
      QStringLiteral("L"),    QStringLiteral("LA"),  QStringLiteral("LE"),
      QStringLiteral("LES"),  QStringLiteral("OU"),  QStringLiteral("PAR"),
      QStringLiteral("POUR"), QStringLiteral("SUR"), QStringLiteral("SOUS"),
      QStringLiteral("CHEZ"), QStringLiteral("AVEC")};
  return mots.contains(TraitementChaines::NormaliserChaine(mot));
}

// A word of the title as the user wrote it: an acronym ("RH", "H/F", "SAGE") and the user's
// own capitals ("McKinsey", "iOS") as they are, any other word with a capital initial and its
// accents ("pâtissière", "COMPTABLE", "DE").
QString formeEcrite(const QString &mot) {
  if (motDeLiaison(mot)) return capitaleInitiale(mot);
  bool minuscule = false, majusculeApres = false, chiffre = false;
  int lettres = 0;
  for (qsizetype i = 0; i < mot.size(); ++i) {
    const QChar c = mot.at(i);
    chiffre = chiffre || c.isDigit();
    if (!c.isLetter()) continue;
    ++lettres;
    if (c.isLower()) minuscule = true;
    if (c.isUpper() && i > 0) majusculeApres = true;
  }
  if (!minuscule)
    return lettres <= 4 || chiffre || mot.contains(u'/') ? mot : capitaleInitiale(mot);
  return majusculeApres ? mot : capitaleInitiale(mot);
}

// The beginning of the typed `titre` whose words are the words of `cle` (its folded, cut
// form), up to the last of them and the signs that close it ("chargé(e)"); empty when the
// key's words are not the title's first words.
QString debutEcrit(const QString &titre, const QString &cle) {
  static const QRegularExpression mot(QStringLiteral("[\\p{L}\\p{N}/+]+"));
  const QStringList attendus = cle.split(u' ', Qt::SkipEmptyParts);
  if (attendus.isEmpty()) return {};
  qsizetype fin = -1, n = 0;
  for (auto it = mot.globalMatch(titre); it.hasNext() && n < attendus.size(); ++n) {
    const QRegularExpressionMatch m = it.next();
    if (TraitementChaines::NormaliserChaine(m.captured()) != attendus.at(n)) return {};
    fin = m.capturedEnd();
  }
  if (n < attendus.size()) return {};
  QString debut = titre.left(fin);
  while (fin < titre.size() && titre.at(fin) == u')' && debut.count(u'(') > debut.count(u')'))
    debut += titre.at(fin++);
  return debut.trimmed();
}

// The key words of a shortened title written back in the user's letters: a word the title
// held takes its written form, an acronym the shortening brought stays in capitals, any other
// word gets a capital initial; small linking words stay small.
QString recaserFonction(const QString &cle, const QString &titre) {
  // Words as the key cuts them: at blanks, hyphens, apostrophes and signs ("confirmé(e)").
  static const QRegularExpression coupe(QStringLiteral("[^\\p{L}\\p{N}/+]+"));
  static const QStringList sigles = {
      QStringLiteral("CP"),  QStringLiteral("DP"),  QStringLiteral("AMO"), QStringLiteral("AMOA"),
      QStringLiteral("MOA"), QStringLiteral("MOE"), QStringLiteral("IED"), QStringLiteral("RH"),
      QStringLiteral("BD"),  QStringLiteral("DBA")};
  QHash<QString, QString> ecrits;
  for (const QString &m : titre.split(coupe, Qt::SkipEmptyParts)) {
    const QString k = TraitementChaines::NormaliserChaine(m);
    if (!k.isEmpty() && !k.contains(u' ') && !ecrits.contains(k)) ecrits.insert(k, m);
  }
  // An inclusive ending the user typed ("chargé(e)", "confirmé(es)") comes back whole: the key
  // holds it as two words.
  static const QRegularExpression inclusif(QStringLiteral("([\\p{L}\\p{N}]+)\\((\\p{L}{1,3})\\)"));
  QHash<QString, QString> inclusifs;
  for (auto it = inclusif.globalMatch(titre); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    inclusifs.insert(TraitementChaines::NormaliserChaine(m.captured(1)) + u' ' +
                         TraitementChaines::NormaliserChaine(m.captured(2)),
                     formeEcrite(m.captured(1)) + u'(' + m.captured(2) + u')');
  }
  QStringList mots = cle.split(u' ');  // two blanks in a row stay two
  for (qsizetype i = 0; i < mots.size(); ++i) {
    QString &mot = mots[i];
    if (mot.isEmpty() || sigles.contains(mot)) continue;
    if (i + 1 < mots.size()) {
      const auto paire = inclusifs.constFind(mot + u' ' + mots.at(i + 1));
      if (paire != inclusifs.cend()) {
        mot = *paire;
        mots.removeAt(i + 1);
        continue;
      }
    }
    const auto it = ecrits.constFind(mot);
    mot = it != ecrits.cend() ? formeEcrite(*it) : capitaleInitiale(mot);
  }
  QString r = mots.join(u' ');
  // As TraitementChaines::NomPropre: "R D" (research and development, "R&D" once folded)
  // reads "R et D".
  static const std::pair<const char *, const char *> petits[] = {
      {" D ", " d "}, {" De ", " de "},      {" D'", " d'"},
      {" L'", " l'"}, {" R d ", " R et D "}, {" Et ", " et "}};
  for (const auto &[de, vers] : petits) r.replace(QLatin1String(de), QLatin1String(vers));
  return r;
}

}  // namespace

QString AbregerFonction(const QString &texte, int developper) {
  QString t = u' ' + TraitementChaines::NormaliserChaine(texte) + u' ';
  if (developper == 0) {
    for (const auto &[quoi, par] : listes().abreviations) t.replace(quoi, par);
    if (t.size() > 30) {
      const qsizetype espace = t.indexOf(u' ', 19);
      t = espace >= 0 ? t.left(espace + 1) : t.left(19);
    }
  } else if (developper == 1) {
    for (const auto &[quoi, par] : listes().developpements) t.replace(quoi, par);
  }
  t = sansEspacesBords(t);
  // A title nothing shortened or expanded, typed in the user's own letters (both cases), is
  // the title as typed ("Comptable confirmé(e)"): the key's form would lose its signs and
  // re-case its words. The one re-casing rule of typed titles (TraitementChaines::CasseLibelle).
  bool minuscule = false, majuscule = false;
  for (const QChar c : texte) {
    minuscule = minuscule || c.isLower();
    majuscule = majuscule || c.isUpper();
  }
  if (minuscule && majuscule &&
      t == sansEspacesBords(u' ' + TraitementChaines::NormaliserChaine(texte) + u' '))
    return TraitementChaines::CasseLibelle(texte);
  // Only cut (no word shortened): the typed title up to the same word, as typed.
  if (minuscule && majuscule) {
    const QString debut = debutEcrit(texte, t);
    if (!debut.isEmpty()) return TraitementChaines::CasseLibelle(debut);
  }
  if (t.size() > 5) t = recaserFonction(t, texte);
  return t;
}

}  // namespace ModTamsrow
