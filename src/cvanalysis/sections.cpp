/*
 * Splits the plain text of a CV into its title, skills, experience, training and other sections. A
 * simplified copy of the text is cut into lines, and one code per line marks headings and weaker
 * hints. The codes are then settled, and the original lines are copied under the last heading met.
 * The line number ties the three together, so the copy must keep as many lines as the original and
 * the codes one character per line. The result can be packed into one string with "|" between
 * fields and unpacked again.
 */
#include <QRegularExpression>

#include "common/chaines.h"
#include "cvanalysis/identite.h"
#include "cvanalysis/listescv.h"
#include "cvanalysis/modtamsrow.h"
#include "cvanalysis/outilstexte.h"

namespace ModTamsrow {

using namespace Interne;

namespace {

const QString kMarque = QStringLiteral("9RC9");
const QChar kBarreRemplacee = QChar(0x00A6);  // broken bar, stands for "|" inside a field

// The working text: upper case, no accents, no punctuation, plurals cut, line marks.
QString texteDeTravail(const QString &texte) {
  QString t = texte;
  // A mark already present in the text would add lines; keep it from reading as one.
  t.replace(kMarque, QStringLiteral("9RC 9"));
  t.replace(QStringLiteral("\r\n "), kMarque);
  t.replace(QStringLiteral("\r\n"), kMarque);
  t.replace(QStringLiteral("F O R M A T I O N"), QStringLiteral("FORMATION"));
  t.replace(QStringLiteral("E X P E R I E N C E"), QStringLiteral("EXPERIENCE"));
  t.replace(QStringLiteral("C O M P E T E N C E S"), QStringLiteral("COMPETENCES"));
  t.replace(QStringLiteral("L A N G U E S"), QStringLiteral("LANGUES"));
  t.replace(QChar(0x2013), u'-');
  // Runs after the marks are set, so a lone return or line feed does not start a line, which is
  // also how DecouperSections cuts the original.
  t.replace(u'\r', u' ');
  t.replace(u'\n', u' ');
  t = TraitementChaines::NormaliserChaine(t);
  t.replace(u'/', u' ');
  t.replace(QStringLiteral("  "), QStringLiteral(" "));
  // Any S before a blank goes, plural or not: CURSUS reads CURSU from here on, so the words
  // compared further down have to be written in that cut form.
  t.replace(QStringLiteral("S "), QStringLiteral(" "));
  // A word at the end of a line has the mark after it instead of a blank. The last word of the
  // whole text has neither and keeps its S.
  t.replace(QStringLiteral("S9RC9"), kMarque);
  return t;
}

// Gives each line one character: a capital for a heading, a small letter for a hint, a blank for
// neither, and X for a line that is exactly FORMATION. It keeps a reference to the list of lines,
// which must outlive it.
class Codeur {
 public:
  explicit Codeur(const QStringList &lignes) : m_lignes(lignes), m_dernier(lignes.size() - 1) {
    const auto &s = listes().sections;
    // Blanks around the joined words let dans() find a whole word with a plain substring search.
    for (auto it = s.begin(); it != s.end(); ++it)
      m_listes.insert(it.key(), u' ' + it.value().join(u' ') + u' ');
  }

  QString coder() {
    QString codes;
    for (qsizetype i = 0; i < m_lignes.size(); ++i) codes += coderLigne(i, codes);
    return codes;
  }

 private:
  bool dans(const char *regle, const QString &mot) const {
    return m_listes.value(QLatin1String(regle)).contains(u' ' + mot + u' ');
  }

  // The tests run in order and a later match overwrites an earlier one, so moving a test changes
  // results: MISSION LINGUISTIQUE is E after the test on the first word and L after the one on the
  // second.
  QChar coderLigne(qsizetype i, const QString &avant) const {
    const QString ligne = sansEspacesBords(m_lignes.at(i));
    QChar code = u' ';
    if (ligne.size() <= 2) return code;
    const QStringList mots = ligne.split(u' ');
    const qsizetype n = mots.size();
    const QString &w0 = mots.at(0);
    const QString w1 = n > 1 ? mots.at(1) : QString();
    const double dernier = static_cast<double>(m_dernier);

    if (n <= 4 && dans("r1", w0) && !ligne.contains(QStringLiteral(" DE "))) code = u'F';
    if (n >= 5 && n <= 10 && dans("r2", w0)) code = u'f';
    if (dans("r3", w0)) code = u'E';
    // "Postes occupés", "Carrière", "Missions": headings of a career.
    if (n <= 3 && (w0 == QLatin1String("POSTE") || w0 == QLatin1String("CARRIERE") ||
                   w0 == QLatin1String("MISSION")))
      code = u'E';
    if (dans("r4", w0)) code = u'C';
    if (n <= 3 && dans("r5", w0)) code = u'C';
    if (n >= 4 && dans("r6", w0)) code = u'c';
    if (dans("r7", w0)) code = u'L';
    if (n <= 5 && i > (n - 1) / 2.0 && dans("r8", w0)) code = u'D';
    // Position rules compare the line index with the last one: in a text of 31 lines dernier is
    // 30, so this rule needs an index above 15 and those with 1.5 an index above 20.
    if (i > dernier / 2 && dans("r9", w0)) code = u'd';
    if (dans("r10", w0) && i > dernier / 1.5) code = u'D';
    if (i > dernier / 1.5 && dans("r11", w0)) code = u'R';
    if (i < 20 && !avant.contains(u'E') && dans("r12", w0)) code = u'O';
    // CURSUS with its S cut: it hints at training once an experience heading has been met, at
    // experience before that.
    if (w0 == QLatin1String("CURSU")) code = avant.contains(u'E') ? u'f' : u'e';
    if (n >= 2) {
      if (n <= 4 && dans("r14a", w1)) code = u'E';
      if (n <= 4 && dans("r14b", w1)) code = u'f';
      if (n <= 4 && dans("r14c", w1) && !avant.right(3).contains(u'L')) code = u'f';
      if (w0 == QLatin1String("CENTRE") && i > dernier / 1.5) code = u'd';
      if (ligne == QLatin1String("CENTRE D INTERET")) code = u'D';
      if (w1 == QLatin1String("LINGUISTIQUE")) code = u'L';
      if (i > dernier / 1.5 && dans("r14g", w1)) code = u'd';
      if (ligne.contains(QStringLiteral("AUJOURD HUI")) ||
          ligne.contains(QStringLiteral(" A CE JOUR ")))
        code = u'e';
      if (n <= 4 && w0 == QLatin1String("ETUDE") && w1 != QLatin1String("DE")) code = u'f';
      if (w0 == QLatin1String("FROM") || w0 == QLatin1String("PRINCIPALE")) code = u'e';
    }
    if (n == 1 && w0 == QLatin1String("LOGICIEL")) code = u'c';
    const QString entoure = u' ' + ligne + u' ';
    // Fallback for lines still without a code. The loop does not stop at a match, so the last
    // phrase found decides, and each indice needs at least one character.
    if (code == u' ' && ligne.size() < 100) {
      for (const auto &[phrase, indice] : listes().sectionsPhrases)
        if (entoure.contains(phrase)) code = indice.at(0);
    }
    if (code == u' ' && ligne.size() < 40) {
      if (entoure.contains(QStringLiteral(" EDUCATION "))) code = u'f';
      if (w0 == QLatin1String("SPOKEN")) code = u'l';
      if (entoure.contains(QStringLiteral(" ANGLAI "))) code = u'l';
      if (entoure.contains(QStringLiteral(" COMPETENCE "))) code = u'c';
      if (entoure.contains(QStringLiteral(" COMPETENCIE "))) code = u'c';
      if (entoure.contains(QStringLiteral(" SKILL "))) code = u'c';
      if (w0 == QLatin1String("MANAGEMENT")) code = u'c';
      if (entoure.contains(QStringLiteral(" AUTRE "))) code = u'd';
    }
    if (ligne == QLatin1String("FORMATION")) code = u'X';
    return code;
  }

  const QStringList &m_lignes;
  const qsizetype m_dernier;
  QHash<QString, QString> m_listes;
};

// Hints become headings where no heading of their kind exists, then are cleared.
void reglerCodes(QString &codes) {
  // A heading counts here only when a line without code follows it. With "E f e ", the e stays a
  // hint, f becomes F because there is no F yet, and the clearing below removes the e.
  for (const QChar l : {u'E', u'C', u'L', u'F', u'D'})
    if (!codes.contains(QString(l) + u' ')) codes.replace(l.toLower(), l);
  if (codes.contains(u'E')) codes.replace(u'e', u' ');
  if (codes.contains(u'F')) codes.replace(u'f', u' ');
  // A line that is just FORMATION removes the other training headings, including hints promoted by
  // the loop above, and takes their place.
  if (codes.contains(u'X')) {
    codes.replace(u'f', u' ');
    codes.replace(u'F', u' ');
    codes.replace(u'X', u'F');
  }
  if (codes.contains(u'L')) codes.replace(u'l', u' ');
  if (codes.contains(u'C')) codes.replace(u'c', u' ');
  if (codes.contains(u'D')) codes.replace(u'd', u' ');

  // No heading at all in a long text: experience starts at the fifth line.
  const bool debutVide = codes.size() >= 30 && codes.left(30).count(u' ') == 30;
  // Position counted from 1, so 0 means no E. With 60 lines the limit is 50: when the first
  // experience heading comes after the 50th line, the fifth line gets one as well.
  const qsizetype premierE = codes.indexOf(u'E') + 1;
  if (debutVide && codes.size() > 20 && (premierE == 0 || premierE > codes.size() / 1.2))
    codes[4] = u'E';
}

// A dated job: a range of years or "depuis" and a year, and a job named on the line
// ("2018 - 2026 : Soudeur, Chaudronnerie Bourguignonne").
bool ligneEmploi(const QString &ligne) {
  static const QRegularExpression re(
      QStringLiteral(
          "\\b(?:19|20)\\d\\d\\s*[-\u2013\u2014/à]\\s*(?:(?:19|20)\\d\\d|aujourd|ce jour|"
          "présent|present)|\\b[Dd]epuis (?:\\S+ )?(?:19|20)\\d\\d"),
      QRegularExpression::CaseInsensitiveOption);
  return ligne.size() < 200 && re.match(ligne).hasMatch() && !NettoyerTitreOffre(ligne).isEmpty();
}

// Jobs filed under skills: a CV with no experience heading whose skills section holds dated
// jobs has its experience start at the first of them.
void emploisSousCompetences(const QStringList &lignes, QString &codes) {
  // Has to run after reglerCodes, which may still turn a hint into the E tested here.
  if (codes.contains(u'E')) return;
  QChar courante = u' ';
  for (qsizetype i = 0; i < codes.size() && i < lignes.size(); ++i) {
    if (codes.at(i) != u' ') {
      courante = codes.at(i);
      continue;
    }
    if (courante == u'C' && ligneEmploi(lignes.at(i))) {
      // One code is enough, as the lines after it inherit it. With "C   D" and a dated job on the
      // third line, the codes become "C E D".
      codes[i] = u'E';
      return;
    }
  }
}

// Keeps the separator out of the field, so a packed CV splits back into nine parts. The replaced
// bar is not turned back on reading.
QString champ(const QString &texte) {
  QString t = texte;
  return t.replace(u'|', kBarreRemplacee);
}

}  // namespace

QString SectionsCV::enTexte() const {
  QStringList l;
  for (const QString &c : champs()) l << champ(c);
  return l.join(u'|');
}

QStringList SectionsCV::champs() const {
  return {TitreCV,   Competences, Experience, Formation, Langues,
          Objectifs, Divers,      References, TexteCV};
}

SectionsCV SectionsCV::depuisTexte(const QString &contenu) {
  QStringList p = contenu.split(u'|');
  SectionsCV s;
  if (p.size() == 1 && p.at(0).isEmpty()) return s;
  while (p.size() < 9) p << QString();
  QString *champs[] = {&s.TitreCV, &s.Competences, &s.Experience, &s.Formation,
                       &s.Langues, &s.Objectifs,   &s.Divers,     &s.References};
  for (int i = 0; i < 8; ++i) *champs[i] = p.at(i);
  // The full text comes last and takes whatever remains, extra bars included.
  s.TexteCV = p.mid(8).join(u'|');
  return s;
}

SectionsCV DecouperSections(const QString &texteDonne) {
  const QString texte = TraitementChaines::TexteCompose(texteDonne);
  const QString travail = texteDeTravail(texte);
  const QStringList lignesTravail = travail.split(kMarque);
  QString codes = Codeur(lignesTravail).coder();
  reglerCodes(codes);

  SectionsCV s;
  s.TexteCV = texte;
  // Indexed by code letter; a code with no entry stays null and its lines go to no section.
  QString *sections[128] = {};
  sections[int('C')] = &s.Competences;
  sections[int('E')] = &s.Experience;
  sections[int('F')] = &s.Formation;
  sections[int('L')] = &s.Langues;
  sections[int('O')] = &s.Objectifs;
  sections[int('D')] = &s.Divers;
  sections[int('R')] = &s.References;

  QString *courante = nullptr;
  const QStringList lignes = texte.split(QStringLiteral("\r\n"));
  emploisSousCompetences(lignes, codes);
  // The title is the candidate's: a covering letter or mail and other people's blocks
  // give none.
  // The title is found in the first lines: the blocks are looked for there only.
  qsizetype finTete = -1;
  // Leaves finTete on the 600th line feed, or below zero when the text has fewer.
  for (int k = 0; k < 600; ++k) {
    finTete = texte.indexOf(u'\n', finTete + 1);
    if (finTete < 0) break;
  }
  qsizetype debutCV = 0;
  QStringList propres =
      Identite::SansBlocsEtrangers(finTete < 0 ? texte : texte.left(finTete), &debutCV)
          .split(u'\n');
  for (QString &l : propres)
    if (l.endsWith(u'\r')) l.chop(1);
  s.TitreCV = TitreDuCV(propres.mid(debutCV));
  if (s.TitreCV.isEmpty() && finTete >= 0) s.TitreCV = TitreDuCV(lignes);
  for (qsizetype i = 0; i < lignes.size(); ++i) {
    if (i >= codes.size()) {
      courante = nullptr;
    } else if (codes.at(i) != u' ') {
      const char16_t c = codes.at(i).unicode();
      // The bound keeps the index inside the table. The heading line itself goes into its section;
      // lines before the first heading go nowhere.
      courante = c < 128 ? sections[c] : nullptr;
    }
    if (courante) *courante += sansEspacesBords(lignes.at(i)) + QStringLiteral("\r\n");
  }
  // A covering letter before a CV leaves the CV's sections to it.
  bool lettreSeule = !EstCV(travail, QString()) && EstLettreMotivation(travail, QString());
  if (lettreSeule && debutCV > 0) {
    const QString suite =
        texteDeTravail(QStringList(propres.mid(debutCV)).join(QStringLiteral("\r\n")));
    if (suite.size() > 100)
      lettreSeule = !EstCV(suite, QString()) && EstLettreMotivation(suite, QString());
  }
  if (lettreSeule) {
    for (QString *c : {&s.Competences, &s.Experience, &s.Formation, &s.Langues, &s.Objectifs,
                       &s.Divers, &s.References})
      c->clear();
  }
  return s;
}

QString DecouperSectionsCV(const QString &texte) {
  return DecouperSections(texte).enTexte();
}

}  // namespace ModTamsrow
