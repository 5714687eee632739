/*
 * Turns HTML text, colours and sizes into the strings the editors need; each function works on its
 * arguments alone and keeps nothing between calls. The row commands find their place by kMarque,
 * which must already stand at the caret in the text they are given, while the page and grid
 * commands look for the opening tag through baliseEd. TexteTableau and InsererLigne both build
 * their cells with TexteCellule, so an added row looks like a new table made with the same
 * Tableau. A command that finds no target hands the text back without an error.
 */
#include "documents/commandesediteur.h"

#include <QRegularExpression>

namespace CommandesEditeur {

// The extern declaration in the header gives this constant external linkage; a namespace-level
// const would otherwise be private to its own file.
const QString kMarque = QStringLiteral("barreh");

namespace {

const QString kFinLigneEd = QStringLiteral("\r\n");

// The tag that starts at or after `depuis` whose name is `nom` (case ignored), as a match of
// the whole opening tag.
QRegularExpressionMatch baliseEd(const QString &html, const QString &nom, qsizetype depuis = 0) {
  // The lookahead wants a space, ">" or "/" after the name, so a longer tag name that merely
  // begins with `nom` does not match. `nom` enters the pattern unescaped and must be plain
  // letters.
  const QRegularExpression re(QStringLiteral("<%1(?=[\\s>/])[^>]*>").arg(nom),
                              QRegularExpression::CaseInsensitiveOption);
  return re.match(html, depuis);
}

}  // namespace

int ValeurNumerique(const QString &texte) {
  const QString t = texte.trimmed();
  qsizetype n = 0;
  // Counts an optional sign and the digits after it, since toInt refuses a text with anything else
  // behind the number: "12px" gives 12 and "-3" gives -3. "abc", a lone sign or a number too large
  // for int makes toInt fail, which gives 0.
  if (n < t.size() && (t.at(n) == QLatin1Char('-') || t.at(n) == QLatin1Char('+'))) ++n;
  while (n < t.size() && t.at(n) >= QLatin1Char('0') && t.at(n) <= QLatin1Char('9')) ++n;
  bool ok = false;
  const int v = t.left(n).toInt(&ok);
  return ok ? v : 0;
}

QString TexteCellule(const Tableau &t) {
  return QStringLiteral("<td color=") + t.police + QStringLiteral(" bgcolor=") + t.fond +
         QStringLiteral(">&nbsp;</td>");
}

QString TexteTableau(const Tableau &t) {
  // The grid lines are not real borders: border stays 0, the table's background takes the colour
  // `bordure`, and cellspacing leaves gaps of `epaisseur` pixels between the cells through which
  // it shows. The cells cover the rest with `fond`.
  QString s =
      QStringLiteral("<font face=arial size=2>") + QStringLiteral("<table border=0 cellspacing=") +
      QString::number(ValeurNumerique(t.epaisseur)) +
      QStringLiteral(" cellpadding=0 bordercolor=") + t.fond + QStringLiteral(" bgcolor=") +
      t.bordure + QStringLiteral(" width=") + t.largeur + QStringLiteral("%>") + kFinLigneEd;
  const int lignes = ValeurNumerique(t.lignes), colonnes = ValeurNumerique(t.colonnes);
  // A count of zero or less, or a box without a leading number, simply gives no rows or no cells.
  for (int l = 0; l < lignes; ++l) {
    s += QStringLiteral("<tr>") + kFinLigneEd;
    for (int c = 0; c < colonnes; ++c) s += TexteCellule(t) + kFinLigneEd;
    s += QStringLiteral("</tr>") + kFinLigneEd;
  }
  return s + QStringLiteral("</table></font>") + kFinLigneEd;
}

QString TexteNuancier(const QColor &couleur) {
  // Red sits in the lowest byte and no zeros are padded: red 255, green 128, blue 0 gives
  // 0x0080FF, written "80FF". TexteCouleur writes the same colour as "FF8000".
  const quint32 v =
      quint32(couleur.blue()) << 16 | quint32(couleur.green()) << 8 | quint32(couleur.red());
  return QString::number(v, 16).toUpper();
}

QString CommandeSimple(int index) {
  // The results are command names for execCommand, which ignores their case. An index without a
  // case gives an empty string, which the caller has to test before running anything.
  switch (index) {
    case 4:
      return QStringLiteral("bold");
    case 5:
      return QStringLiteral("italic");
    case 6:
      return QStringLiteral("underline");
    case 7:
      return QStringLiteral("justifyleft");
    case 8:
      return QStringLiteral("justifyright");
    case 9:
      return QStringLiteral("justifycenter");
    case 10:
      return QStringLiteral("Indent");
    case 15:
      return QStringLiteral("Outdent");
    case 19:
      return QStringLiteral("InsertOrderedList");
    default:
      return QString();
  }
}

QString ScriptLien() {
  // prompt() gives null when cancelled and "" when emptied; `if(a)` skips both, so the selection
  // is left alone. The enclosing function keeps `a` out of the page's global names.
  return QStringLiteral(
      "(function(){var a=prompt('Adresse du lien hypertexte','http://');"
      "if(a)editor.document.execCommand('createlink',false,a);})();");
}

QString TexteCouleur(const QColor &couleur) {
  if (!couleur.isValid()) return QString();
  const quint32 v =
      quint32(couleur.blue()) << 16 | quint32(couleur.green()) << 8 | quint32(couleur.red());
  // Zero means black whichever byte order is used, so this test can share the blue-first number
  // although the result below is red first.
  if (v < 1) return QString();
  return QStringLiteral("%1%2%3")
      .arg(couleur.red(), 2, 16, QLatin1Char('0'))
      .arg(couleur.green(), 2, 16, QLatin1Char('0'))
      .arg(couleur.blue(), 2, 16, QLatin1Char('0'))
      .toUpper();
}

int TaillePolice(double points) {
  // The division is on integers and drops the remainder: 12 points give 3, 10 give 2, and 11.5
  // rounds to 12 first and gives 3. The bounds turn 3 points (0) into 1 and 40 points (10) into 7.
  return qBound(1, int(qRound(points)) / 4, 7);
}

QString InsererLigne(const QString &html, const Tableau &t) {
  QString s = html;
  const qsizetype m = s.indexOf(kMarque);
  if (m < 0) return s;
  // The tag of the row holding the caret lies before the placeholder, so the match is a later row
  // and the new one lands just above it. The search is for a bare "<tr>"; a row tag with
  // attributes is passed over.
  const qsizetype tr = s.indexOf(QLatin1String("<TR>"), m, Qt::CaseInsensitive);
  if (tr >= 0) {
    QString ligne = QStringLiteral("<tr>");
    const int colonnes = ValeurNumerique(t.colonnes);
    for (int c = 0; c < colonnes; ++c) ligne += TexteCellule(t) + kFinLigneEd;
    ligne += QStringLiteral("</tr>");
    s.insert(tr, ligne);
  }
  // `m` still holds after the insertion because the new row went in behind it.
  s.remove(m, kMarque.size());
  return s;
}

QString SupprimerLigne(const QString &html) {
  QString s = html;
  const qsizetype m = s.indexOf(kMarque);
  if (m < 0) return s;
  qsizetype debut = -1;
  // Walks back from the placeholder to the nearest row tag. The character after "<TR" must not be
  // a letter or digit, which rules out "<track"; the size test comes first so that at() stays
  // within the text.
  for (qsizetype i = m; i >= 0; --i)
    if (s.mid(i, 3).compare(QLatin1String("<TR"), Qt::CaseInsensitive) == 0 &&
        (i + 3 >= s.size() || !s.at(i + 3).isLetterOrNumber())) {
      debut = i;
      break;
    }
  if (debut < 0) {
    s.remove(m, kMarque.size());
    return s;
  }
  // Up to the next row of the same table; the last row ends at its own "</tr>".
  static const QRegularExpression suivante(QStringLiteral("<tr(?=[\\s>])"),
                                           QRegularExpression::CaseInsensitiveOption);
  const qsizetype prochaine = s.indexOf(suivante, debut + 3);
  const qsizetype finTable = s.indexOf(QLatin1String("</table"), debut, Qt::CaseInsensitive);
  qsizetype fin = prochaine;
  // A next row found beyond "</table" belongs to another table and must not set the end. The row
  // then stops after its own "</tr>" (5 characters), or, when that is missing, before "</table" or
  // at the end of the text.
  if (fin < 0 || (finTable >= 0 && finTable < fin)) {
    const qsizetype ferme = s.indexOf(QLatin1String("</tr>"), debut, Qt::CaseInsensitive);
    if (ferme >= 0 && (finTable < 0 || ferme < finTable))
      fin = ferme + 5;
    else
      fin = finTable >= 0 ? finTable : s.size();
  }
  s.remove(debut, fin - debut);
  // The placeholder was inside the removed row; a caret outside any cell leaves it behind.
  const qsizetype reste = s.indexOf(kMarque);
  if (reste >= 0) s.remove(reste, kMarque.size());
  return s;
}

QString Quadrillage(const QString &html, bool actif) {
  // Group 2 is a lone 0 or 1 that must end the value, so border=10 and cellspacing=2 stay as they
  // are. "bordercolor" does not match, as "=" has to follow the name.
  static const QRegularExpression attribut(
      QStringLiteral("(\\b(?:cellspacing|border)\\s*=\\s*[\"']?)([01])(?=[\"'\\s>])"),
      QRegularExpression::CaseInsensitiveOption);
  const QString de = actif ? QStringLiteral("0") : QStringLiteral("1");
  const QString vers = actif ? QStringLiteral("1") : QStringLiteral("0");
  QString s = html;
  for (qsizetype p = 0;;) {
    const QRegularExpressionMatch t = baliseEd(s, QStringLiteral("table"), p);
    if (!t.hasMatch()) break;
    QString balise = t.captured(0);
    // The matches come from the untouched capture while `balise` is edited. One character replaces
    // one, so the positions stay valid for the following matches.
    for (auto it = attribut.globalMatch(t.captured(0)); it.hasNext();) {
      const QRegularExpressionMatch a = it.next();
      if (a.captured(2) == de) balise.replace(a.capturedStart(2), 1, vers);
    }
    s.replace(t.capturedStart(), t.capturedLength(), balise);
    // Resumes after the rewritten tag, so each pass moves forward and the loop ends.
    p = t.capturedStart() + balise.size();
  }
  return s;
}

QString CouleurPage(const QString &html, const QString &couleur) {
  QString s = html;
  const QRegularExpressionMatch b = baliseEd(s, QStringLiteral("body"));
  if (!b.hasMatch()) return s;
  // 5 is the length of "<body". Browsers keep the first of two attributes with the same name, so
  // the new colour wins over a bgcolor already there.
  s.insert(b.capturedStart() + 5, QStringLiteral(" bgcolor=") + couleur);
  return s;
}

namespace {
// The background attribute of the body: start and length of its value (without quotes).
bool valeurFond(const QString &html, qsizetype *debut, qsizetype *longueur) {
  const QRegularExpressionMatch b = baliseEd(html, QStringLiteral("body"));
  if (!b.hasMatch()) return false;
  static const QRegularExpression re(
      QStringLiteral("\\sbackground\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]*))"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch a = re.match(b.captured(0));
  if (!a.hasMatch()) return false;
  // A group that took no part starts at -1, whereas background="" has a valid start and length 0,
  // so an empty value still counts as found. The start is relative to the tag, hence the addition
  // of the tag's own position.
  const int g = a.capturedStart(1) >= 0 ? 1 : a.capturedStart(2) >= 0 ? 2 : 3;
  *debut = b.capturedStart() + a.capturedStart(g);
  *longueur = a.capturedLength(g);
  return true;
}
}  // namespace

QString ImageDeFond(const QString &html) {
  qsizetype d = 0, l = 0;
  return valeurFond(html, &d, &l) ? html.mid(d, l) : QString();
}

QString DefinirImageDeFond(const QString &html, const QString &adresse) {
  QString s = html;
  QString valeur = adresse;
  // A bare double quote would close the attribute value early.
  valeur.replace(QLatin1Char('"'), QLatin1String("&quot;"));
  qsizetype d = 0, l = 0;
  if (valeurFond(s, &d, &l)) {
    // A value written without quotes gets them, so that any address stays one value.
    const bool entreGuillemets =
        d > 0 && (s.at(d - 1) == QLatin1Char('"') || s.at(d - 1) == QLatin1Char('\''));
    s.replace(d, l, entreGuillemets ? valeur : QLatin1Char('"') + valeur + QLatin1Char('"'));
    return s;
  }
  const QRegularExpressionMatch b = baliseEd(s, QStringLiteral("body"));
  if (!b.hasMatch()) return s;
  s.insert(b.capturedStart() + 5, QStringLiteral(" background=\"") + valeur + QLatin1Char('"'));
  return s;
}

QString PagePrevisualisation(const QString &html) {
  QString s = html;
  // The style makes whatever follows the empty block start on a new sheet when printed.
  s.replace(QLatin1String("#-SautDePage-#"),
            QLatin1String("<DIV STYLE=\"PAGE-BREAK-BEFORE: always\"></DIV>"));
  return s;
}

QString DeclarationUtf8(const QString &html) {
  QString s = html;
  // The "=" is part of the search, so the bare words in the letter's text are not changed.
  // EditeurHtml::Charger runs this before it writes email.html.
  s.replace(QLatin1String("=unicode"), QLatin1String("=utf-8"));
  s.replace(QLatin1String("=windows-1252"), QLatin1String("=utf-8"));
  return s;
}

}  // namespace CommandesEditeur
