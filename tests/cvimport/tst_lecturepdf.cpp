// PDF pages read as they are laid out: small pages drawn for each case (two columns on one
// row, a label/value table, a sidebar beside the text, a town above an e-mail address, a
// compound word cut at a line's end), read by the document reader as a CV would be.
#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QtTest>

#include "cvimport/lecturedocuments.h"
#include "cvimport/lecturefic.h"
#include "support/environnement.h"

using namespace ModLectureFic;

namespace {

// A piece of text on the page: a row (its baseline, in points from the top), a column
// (a left edge in points; or kColonne: after the piece before it on the row, one column
// gap further; or apres(n): n points after that piece), and the text.
struct Morceau {
  double y, x;
  QString texte;
};
constexpr double kColonne = -1;
constexpr double apres(double points) {
  return -1 - points;
}

// Lines enough for the reader to take the page as text (a page under 100 characters is
// read as a picture), far below the pieces.
QList<Morceau> remplissage() {
  QList<Morceau> l;
  for (int i = 0; i < 4; ++i)
    l << Morceau{700.0 + 14 * i, 57,
                 QStringLiteral("Ligne de remplissage numéro %1 sous le reste du document").arg(i)};
  return l;
}

// One A4 page holding the pieces, in the font given at 10 points. A column gap is a
// little less than two letters wide: the gap a tab stop leaves after a long cell.
QByteArray pagePdf(const QList<Morceau> &morceaux, const QString &police) {
  QBuffer tampon;
  tampon.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&tampon);
    pdf.setResolution(72);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&pdf);
    QFont f(police);
    f.setStyleHint(police.contains(QLatin1String("Mono")) ? QFont::Monospace : QFont::SansSerif);
    f.setPointSizeF(10);
    p.setFont(f);
    const QFontMetricsF m(f, &pdf);
    const double colonne = 1.7 * m.horizontalAdvance(QLatin1Char('x'));
    double finRang = 0;
    for (const Morceau &t : morceaux) {
      const double x = t.x >= 0 ? t.x : finRang + (t.x == kColonne ? colonne : -1 - t.x);
      p.drawText(QPointF(x, t.y), t.texte);
      finRang = x + m.horizontalAdvance(t.texte);
    }
  }
  return tampon.data();
}

QStringList lignesNonVides(const QString &texte) {
  QStringList l = texte.split(QStringLiteral("\r\n"));
  l.removeAll(QString());
  return l;
}

}  // namespace

Q_DECLARE_METATYPE(Morceau)

class TstLecturePdf : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  void miseEnPage_data();
  void miseEnPage();
  void colonneLaterale();
  void modeOriginal();
};

void TstLecturePdf::miseEnPage_data() {
  QTest::addColumn<QString>("police");
  QTest::addColumn<QList<Morceau>>("morceaux");
  QTest::addColumn<QStringList>("attendues");
  const QString mono = QStringLiteral("Liberation Mono");
  const QString sans = QStringLiteral("Liberation Sans");

  // The candidate's street beside an employer's address: one line, the columns cut by a
  // tab (as the word processor's document of the same CV reads), the town under it.
  QTest::newRow("deux colonnes")
      << mono
      << QList<Morceau>{{60, 57, "Romain LEBLANC"},
                        {60, 163, "EXPÉRIENCE"},
                        {71.3, 57, "5 rue des Écoles"},
                        {71.3, kColonne, "Transports Girard, 38000 Grenoble"},
                        {82.6, 57, "38400 Saint-Martin-d'Hères"},
                        {82.6, kColonne, "Chauffeur poids lourd (2016-2025)"}}
      << QStringList{"Romain LEBLANC\tEXPÉRIENCE",
                     "5 rue des Écoles\tTransports Girard, 38000 Grenoble",
                     "38400 Saint-Martin-d'Hères\tChauffeur poids lourd (2016-2025)"};
  QTest::newRow("deux colonnes, police proportionnelle")
      << sans
      << QList<Morceau>{{60, 57, "8 allée des Pins"},
                        {60, kColonne, "Sogeti Aquitaine, 33700 Mérignac"},
                        {74, 57, "33600 Pessac"}}
      << QStringList{"8 allée des Pins\tSogeti Aquitaine, 33700 Mérignac", "33600 Pessac"};

  // A label beside the middle line of a value cell of three lines (cells centred down the
  // row) is the whole cell's: written before its first line, as the text file holds it. A
  // row above at a wider pitch is another row.
  QTest::newRow("étiquette au milieu de sa cellule")
      << sans << QList<Morceau>{{60, 57, "Prénom"},
                                {60, 114, "Matthias"},
                                {77, 114, "42 Triq il-Merkanti"},
                                {91, 57, "Adresse"},
                                {91, 114, "Valletta VLT 1117"},
                                {105, 114, "Malte"},
                                {122, 57, "Téléphone"},
                                {122, 114, "+356 7912 3456"}}
      << QStringList{"Prénom\tMatthias", "Adresse\t42 Triq il-Merkanti", "Valletta VLT 1117",
                     "Malte", "Téléphone\t+356 7912 3456"};
  // The label at the cell's top stays there; a label beside the second of two lines is not
  // in the middle of its cell.
  QTest::newRow("étiquette en haut de sa cellule")
      << sans
      << QList<Morceau>{{60, 57, "Adresse"},
                        {60, 114, "42 Triq il-Merkanti"},
                        {74, 114, "Valletta VLT 1117"},
                        {88, 114, "Malte"}}
      << QStringList{"Adresse\t42 Triq il-Merkanti", "Valletta VLT 1117", "Malte"};

  // A postcode cut at its hyphen by the line's end keeps it: figures are no hyphenated word.
  QTest::newRow("code coupé au trait")
      << mono
      << QList<Morceau>{{60, 57, "ADR:,,ul. Piotrkowska 45,Lodz,,90-"}, {71.3, 57, "001,Pologne;;"}}
      << QStringList{"ADR:,,ul. Piotrkowska 45,Lodz,,90-001,Pologne;;"};

  // Labels in one column, values in the next: each value on its label's line.
  QTest::newRow("étiquettes et valeurs")
      << mono
      << QList<Morceau>{{60, 57, "Données personnelles"},
                        {71.3, 57, "Nom, prénom :"},
                        {82.6, 57, "Domicile :"},
                        {93.9, 57, "Natel :"},
                        {105.2, 57, "Date de naissance :"},
                        {71.3, 195, "Rochat, Mélanie"},
                        {82.6, 195, "Avenue de la Gare 14, 1950 Sion"},
                        {93.9, 195, "078 999 61 20"},
                        {105.2, 195, "11.10.1991"}}
      << QStringList{"Données personnelles", "Nom, prénom :\tRochat, Mélanie",
                     "Domicile :\tAvenue de la Gare 14, 1950 Sion", "Natel :\t078 999 61 20",
                     "Date de naissance :\t11.10.1991"};
  // A town alone at the right margin goes with the line it stands on.
  QTest::newRow("ville en marge") << mono
                                  << QList<Morceau>{{60, 57, "Léa Fournier"},
                                                    {82.6, 75, "06 39 98 26 90"},
                                                    {82.6, 195, "lea.fournier@exemple.fr"},
                                                    {82.6, 380, "Lille"},
                                                    {93.9, 75, "Permis B"}}
                                  << QStringList{"Léa Fournier",
                                                 "06 39 98 26 90\tlea.fournier@exemple.fr\tLille",
                                                 "Permis B"};

  // A line starting with "e" under another is its own line: the address is not glued to
  // the country above it.
  QTest::newRow("pays au-dessus de l'e-mail")
      << sans
      << QList<Morceau>{{60, 57, "Émilie Tremblay"},
                        {74, 57, "Québec (Québec) G1R 1P8"},
                        {88, 57, "Canada"},
                        {102, 57, "emilie.tremblay@exemple.ca"},
                        {116, 57, "e-mail secondaire : emilie@exemple.org"}}
      << QStringList{"Émilie Tremblay", "Québec (Québec) G1R 1P8", "Canada",
                     "emilie.tremblay@exemple.ca", "e-mail secondaire : emilie@exemple.org"};

  // Ordinary blanks stay blanks, and so do the blanks of a line whose words all stand
  // wide apart alike (a justified line).
  QTest::newRow("blancs réguliers")
      << sans
      << QList<Morceau>{{60, 57, "Chargée d'affaires industrielles à Rennes depuis 2019"},
                        {74, 57, "Suivi"},
                        {74, apres(12), "de"},
                        {74, apres(12), "quarante"},
                        {74, apres(12), "clients"}}
      << QStringList{"Chargée d'affaires industrielles à Rennes depuis 2019",
                     "Suivi de quarante clients"};

  // A compound name cut at its hyphen keeps it; a word cut by hyphenation is whole again.
  QTest::newRow("mot composé en fin de ligne")
      << mono
      << QList<Morceau>{{60, 57,
                         "2017 - 2025 Assistante de direction, Touraine Logistique, 37700 "
                         "Saint-Pierre-"},
                        {71.3, 57, "des-Corps"},
                        {82.6, 57, "Conception des outils de suivi et de pilotage du dévelop-"},
                        {93.9, 57, "pement commercial de l'agence"}}
      << QStringList{
             "2017 - 2025 Assistante de direction, Touraine Logistique, 37700 "
             "Saint-Pierre-des-Corps",
             "Conception des outils de suivi et de pilotage du développement commercial "
             "de l'agence"};
  // A line of dashes is no word cut at its end: the line under it stays a line of its own.
  QTest::newRow("filet de tirets en fin de ligne")
      << sans
      << QList<Morceau>{{60, 57, "-------- Message transféré --------"},
                        {74, 57, "De : Sophie Martin <s.martin@exemple.fr>"},
                        {88, 57, "Objet : candidature ----"},
                        {102, 57, "-----Message d'origine-----"},
                        {116, 57, "De : Claire Fontaine"},
                        {130, 57, "Marc ROY"}}
      << QStringList{"-------- Message transféré --------",
                     "De : Sophie Martin <s.martin@exemple.fr>",
                     "Objet : candidature ----",
                     "-----Message d'origine-----",
                     "De : Claire Fontaine",
                     "Marc ROY"};
}

// The expected lines are lines of the text read, in their order, before the filler.
void TstLecturePdf::miseEnPage() {
  QFETCH(QString, police);
  QFETCH(QList<Morceau>, morceaux);
  QFETCH(QStringList, attendues);
  const QString chemin = m_env->dossierTemp() + QStringLiteral("/page.pdf");
  {
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(pagePdf(morceaux + remplissage(), police));
  }
  const QStringList lues = lignesNonVides(LireDocument(chemin));
  QVERIFY2(lues.size() >= attendues.size() + 4, qPrintable(lues.join(u'|')));
  QCOMPARE(lues.mid(0, attendues.size()), attendues);
  QVERIFY(lues.last().startsWith(QStringLiteral("Ligne de remplissage")));
}

// A sidebar whose rows do not line up with the text beside it keeps the reading order:
// no line joins the sidebar to the text.
void TstLecturePdf::colonneLaterale() {
  QList<Morceau> m;
  const QStringList cote = {"Contact", "06 12 34 56 78", "jean.dupont@exemple.fr", "Rennes"};
  const QStringList texte = {"EXPÉRIENCE PROFESSIONNELLE", "2019 - 2024 Chef de projet, Armor",
                             "2014 - 2019 Analyste, Bretagne Conseil", "FORMATION"};
  for (int i = 0; i < 4; ++i) {
    m << Morceau{60.0 + 24 * i, 57, cote.at(i)};
    m << Morceau{70.0 + 23 * i, 230, texte.at(i)};
  }
  const QStringList lues = lignesNonVides(ReparerTextePDF(
      Outils::lignesPdf(pagePdf(m + remplissage(), QStringLiteral("Liberation Sans")), false)));
  for (const QStringList *colonne : {&cote, &texte})
    for (const QString &l : *colonne) QVERIFY2(lues.contains(l), qPrintable(lues.join(u'|')));
  QVERIFY2(lues.indexOf(cote.at(3)) - lues.indexOf(cote.at(0)) == 3 ||
               lues.indexOf(texte.at(3)) - lues.indexOf(texte.at(0)) == 3,
           qPrintable(lues.join(u'|')));
}

// The original layout is poppler's own, rows kept apart with blanks: no tab put in.
void TstLecturePdf::modeOriginal() {
  const QList<Morceau> m = {{60, 57, "5 rue des Écoles"},
                            {60, kColonne, "Transports Girard, 38000 Grenoble"}};
  const QStringList lues =
      Outils::lignesPdf(pagePdf(m + remplissage(), QStringLiteral("Liberation Mono")), true);
  QVERIFY(!lues.isEmpty());
  QVERIFY2(lues.at(0).contains(QStringLiteral("Écoles  ")), qPrintable(lues.at(0)));
  QVERIFY(!lues.join(QString()).contains(u'\t'));
}

QTEST_MAIN(TstLecturePdf)
#include "tst_lecturepdf.moc"
