/*
 * Opens, places and fills the card shown beside the pointer for a candidate, from one line of
 * text. Executer() leads: the setting decides whether the card shows, Champs() cuts the line, and
 * the card is filled from its fields or, for a short line ending in a number, from the base
 * through LireCandidat(). The last line shown in full is remembered for the whole program, so that
 * moving over the same line only moves the card.
 */
#include "candidates/infobullecv.h"

#include <QDate>

#include "common/horloge.h"
#include "data/sql.h"
#include "data/visibilite.h"

Operation<void(int, int, int, const QString &)> Systeme::InfobulleCV("Systeme::InfobulleCV");
Operation<void()> Systeme::FermerInfobulleCV("Systeme::FermerInfobulleCV");

namespace Infobulle {

namespace {

QString &memoire() {
  static QString m;
  return m;
}

QString texteNombreInfoBulle(double v) {
  // The C locale writes 42.5 with a point, whatever the system's language.
  return QLocale::c().toString(v);
}

}  // namespace

// 0 shows the card at any time, 1 only when `shift` is exactly 1, any other number never. An empty
// or unreadable setting counts as 1.
bool CarteVoulue(const QString &reglage, int shift) {
  bool ok = false;
  int r = reglage.trimmed().toInt(&ok);
  if (!ok) r = 1;
  return r == 0 || (r == 1 && shift == 1);
}

bool FormeComplete(const QString &texte) {
  // Eight separators make the nine fields, 0 to 8, that Executer() reads.
  return texte.count(QLatin1Char(';')) >= 8;
}

QStringList Champs(const QString &texte) {
  if (FormeComplete(texte) || !texte.contains(QLatin1String(" - ")))
    return texte.split(QLatin1Char(';'));
  // The separator is present, so there are at least two pieces to take from. The first is the
  // name, the last the number, and the middle is joined again because a function may hold " - "
  // itself: "X - chef - projet - 12" gives "X", "chef - projet", "12".
  QStringList morceaux = texte.split(QStringLiteral(" - "));
  const QString numero = morceaux.takeLast();
  const QString nom = morceaux.takeFirst();
  return {nom, morceaux.join(QStringLiteral(" - ")), numero};
}

// With a screen 1920 wide from 0, a pointer at 1900 and a card of 300, the right side would end at
// 2216, so the card goes to 1900 - 16 - 300 = 1584. QRect::right() is the last pixel inside, hence
// the + 1.
QPoint PositionCarte(const QPoint &curseur, const QSize &taille, const QRect &ecran) {
  constexpr int decalage = 16;
  QPoint p = curseur + QPoint(decalage, decalage);
  // Past the right or bottom edge: the other side of the pointer.
  if (p.x() + taille.width() > ecran.right() + 1) p.setX(curseur.x() - decalage - taille.width());
  if (p.y() + taille.height() > ecran.bottom() + 1)
    p.setY(curseur.y() - decalage - taille.height());
  // The other side may leave the screen too, so the position is bounded last. qMax keeps the upper
  // bound from falling below the lower one when the card is larger than the screen; its left or
  // top edge then stays visible.
  p.setX(qBound(ecran.left(), p.x(), qMax(ecran.left(), ecran.right() + 1 - taille.width())));
  p.setY(qBound(ecran.top(), p.y(), qMax(ecran.top(), ecran.bottom() + 1 - taille.height())));
  return p;
}

// Reads the number at the start and ignores the rest: "12.5 ans" gives 12.5, "1.2.3" gives 1.2,
// and a text without a leading digit gives 0.
double ValeurNumerique(const QString &champ) {
  const QString t = champ.trimmed();
  qsizetype i = 0;
  if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) ++i;
  bool point = false;
  qsizetype chiffres = 0;
  for (; i < t.size(); ++i) {
    if (t.at(i).isDigit()) {
      ++chiffres;
    } else if (t.at(i) == QLatin1Char('.') && !point) {
      point = true;
    } else {
      break;
    }
  }
  return chiffres == 0 ? 0 : t.left(i).toDouble();
}

void Executer(Carte &carte, const QString &reglage, int x, int y, int shift, const QString &texte) {
  if (!CarteVoulue(reglage, shift)) {
    if (carte.ouverte()) carte.fermer();
    return;
  }
  // Read before opening: a card just opened is empty and must be filled even if the line is the
  // remembered one.
  const bool dejaOuverte = carte.ouverte();
  if (!dejaOuverte) carte.ouvrir();
  // Placed before the comparison with the remembered line, so the card follows the pointer even
  // when its content stays.
  carte.placer(x, y);
  const QStringList champs = Champs(texte);
  if (dejaOuverte && texte == memoire()) return;

  Fiche f;
  f.nom = champs.value(0);
  f.fonction = champs.value(1);
  const bool abregee = !FormeComplete(texte) && texte.contains(QLatin1String(" - "));
  if (!abregee && champs.size() >= 3 && texte.contains(QLatin1Char(';'))) {
    f.region = champs.value(2);
    f.dates = QStringLiteral("Intégré le : ") + champs.value(3) + QStringLiteral(" Modifié le ") +
              champs.value(4);
    f.niveauBac = ValeurNumerique(champs.value(5));
    f.experience = ValeurNumerique(champs.value(6));
    f.detail = champs.value(7);
    f.numSoc = champs.value(8);
    carte.remplir(f);
    // A record short of fields fills what it holds and is read again next time.
    if (champs.size() >= 9) memoire() = texte;
    return;
  }
  bool ok = false;
  // A line with no third field gives an empty text here, fails the conversion and ends in the
  // partial card without a query.
  const qint64 num = champs.value(2).trimmed().toLongLong(&ok);
  if (!ok || !LireCandidat(
                 num, [&carte](const QString &cp) { return carte.region(cp); }, &f)) {
    // Only the name and the function change; the line is read again next time.
    Fiche seule;
    seule.nom = f.nom;
    seule.fonction = f.fonction;
    seule.partielle = true;
    carte.remplir(seule);
    return;
  }
  carte.remplir(f);
  // Remembered only after a successful read, which spares a query at each further move over the
  // line.
  memoire() = texte;
}

// The visibility condition is part of the query, so a candidate hidden from the user reads like
// one that doesn't exist: false, with `fiche` untouched. On success the name and function are left
// as the caller set them.
bool LireCandidat(qint64 num, const std::function<QString(const QString &)> &region, Fiche *fiche) {
  const Filtre lu = Sql::avecCondition(
      QStringLiteral("SELECT NumSoc, CP, NiveauBac, NbExp, Disponibilite, Pretentions, "
                     "DateIntegration FROM CV"),
      Filtre(QStringLiteral("Num = ?"), {num}).et(Visibilite::Candidats()));
  const QVariantMap cv = Sql::ligne(lu.sql(), lu.valeurs());
  if (cv.isEmpty()) return false;
  Fiche &f = *fiche;
  f.numSoc = cv.value(QStringLiteral("NumSoc")).toString();
  const QDate integration = Sql::lireDate(cv.value(QStringLiteral("DateIntegration")));
  f.dates = QStringLiteral("Intégré le : ") +
            (integration.isValid()
                 ? Horloge::localeFr().toString(integration, QStringLiteral("dd/MM/yyyy"))
                 : QString());
  f.niveauBac = cv.value(QStringLiteral("NiveauBac")).toDouble();
  f.experience = cv.value(QStringLiteral("NbExp")).toDouble();
  // The caller supplies the lookup from CP to region, so this reading needs no card.
  f.region = region(cv.value(QStringLiteral("CP")).toString());
  f.detail = QStringLiteral("Disponibilité : ") +
             cv.value(QStringLiteral("Disponibilite")).toString() +
             QStringLiteral("\r\nPretentions : ") +
             texteNombreInfoBulle(cv.value(QStringLiteral("Pretentions")).toDouble()) +
             QStringLiteral(" Ke");
  return true;
}

// The next call fills the card again, even if it is still open on the same line.
void Oublier() {
  memoire().clear();
}

}  // namespace Infobulle
