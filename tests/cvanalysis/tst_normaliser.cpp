// The word normaliser against its plain definition: the synonym list applied entry by entry,
// each as a search-and-replace over the whole text (blank runs shortened once before entry
// 35 and once at the end). The normaliser works word by word; on every text here both must
// give the same result: CV texts of both generators, the fixture CVs, and soups of the
// list's own words with every kind of separator.
#include <QRandomGenerator>
#include <QtTest>

#include "corpuscv.h"
#include "cvanalysis/listescv.h"
#include "cvanalysis/modtamsrow.h"
#include "cvanalysis/outilstexte.h"
#include "support/environnement.h"
#include "support/grandebasetextes.h"

using namespace ModTamsrow;

namespace {

QString definition(const QString &texte, bool sansSynonymes) {
  using namespace ModTamsrow::Interne;
  if (sansEspacesBords(texte).isEmpty()) return QString();
  QString t = majuscules(texte);
  t.replace(QStringLiteral("C#"), QStringLiteral("CSHARP"));
  t.replace(QStringLiteral("C++"), QStringLiteral("CPLUS"));
  if (t.contains(u'-')) {
    QString n;
    for (const QString &m : t.split(u' '))
      if (!m.startsWith(u'-')) n += m + u' ';
    t = sansEspacesBords(n);
  }
  t.replace(u'/', u' ');
  static const char *const terminaisons[][2] = {
      {"ES ", "E "},     {"NS ", "N "},     {"RS ", "R "},     {"LS ", "L "},
      {"TS ", "T "},     {"ELLE ", "EL "},  {"ALE ", "AL "},   {"TRICE ", "TEUR "},
      {"EUSE ", "EUR "}, {"TIVE ", "TIF "}, {"EURE ", "EUR "}, {"IERE ", "IER "},
      {"EE ", "E "}};
  for (const auto &[quoi, par] : terminaisons) t.replace(QLatin1String(quoi), QLatin1String(par));
  if (!sansSynonymes) {
    const auto &syn = listes().synonymes;
    for (qsizetype i = 0; i < syn.size(); ++i) {
      if (i == 35) t.replace(QStringLiteral("  "), QStringLiteral(" "));
      t.replace(u' ' + syn.at(i).first + u' ', u' ' + syn.at(i).second + u' ');
    }
  }
  t.replace(QStringLiteral("  "), QStringLiteral(" "));
  return sansEspacesBords(t);
}

// Texts of the big base's generator: the stored record of a candidate, nine fields.
QStringList textesGrandeBase(int nombre) {
  using namespace GrandeBase;
  Hasard h(20260316);
  QStringList r;
  for (int i = 0; i < nombre; ++i) {
    const Textes::ProfilCV p =
        Textes::TirerProfil(h, QDate(2026, 3, 16), h.entre(19, 62), h.entre(900, 1300));
    r << QStringList{p.titre,   p.competences, p.experience, p.formation,
                     p.langues, p.objectifs,   p.divers,     p.references}
             .join(u'|');
  }
  return r;
}

// Word soups: the list's own words (and replacements, and words with foldable endings)
// joined by blank runs of one to five, line breaks, slashes, dashes and commas.
QStringList soupes(int nombre) {
  QStringList mots;
  for (const auto &[terme, remplacement] : Interne::listes().synonymes) {
    mots += terme.split(u' ');
    mots += remplacement.split(u' ');
  }
  mots << QStringLiteral("VENTES") << QStringLiteral("INGENIEURES") << QStringLiteral("directrice")
       << QStringLiteral("nouvelles") << QStringLiteral("Donnees") << QStringLiteral("C#")
       << QStringLiteral("C++") << QStringLiteral("-") << QStringLiteral("-RIGUEUR")
       << QStringLiteral("relations") << QStringLiteral("chefs");
  const QStringList separateurs = {
      QStringLiteral(" "),    QStringLiteral(" "),     QStringLiteral(" "),
      QStringLiteral(" "),    QStringLiteral("  "),    QStringLiteral("   "),
      QStringLiteral("    "), QStringLiteral("     "), QStringLiteral("\r\n"),
      QStringLiteral(" / "),  QStringLiteral("/"),     QStringLiteral(" - "),
      QStringLiteral(", "),   QStringLiteral(" \r\n ")};
  QRandomGenerator h(4711);
  QStringList r;
  for (int i = 0; i < nombre; ++i) {
    QString t;
    if (h.bounded(3) == 0) t += separateurs.at(h.bounded(int(separateurs.size())));
    for (int n = 0, nb = 1 + h.bounded(30); n < nb; ++n) {
      t += mots.at(h.bounded(int(mots.size())));
      t += separateurs.at(h.bounded(int(separateurs.size())));
    }
    if (h.bounded(2) == 0) t.chop(1);
    r << t;
  }
  return r;
}

}  // namespace

class TstNormaliser : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;

 private slots:
  void initTestCase() {
    m_env = std::make_unique<Support::Environnement>();
    QVERIFY(Interne::listes().chargee);
  }
  void cleanupTestCase() { m_env.reset(); }

  void commeLaDefinition_data() {
    QTest::addColumn<QStringList>("textes");
    QTest::newRow("edge cases") << QStringList{
        QStringLiteral(" de de la la poste la poste "),
        QStringLiteral("x chef de projet y chef  projet z chef en projet "),
        QStringLiteral(" AIR FRANCE AIR FRANCE AIR "),
        QStringLiteral(" a     b      c   "),
        QStringLiteral("  et et et et  "),
        QStringLiteral(" administrateur base de donnees base donnees ms access access "),
        QStringLiteral("ingénieures / chefs-de-projet  -- senior"),
        QStringLiteral("la"),
        QStringLiteral(" la "),
        QStringLiteral("-"),
        QStringLiteral("\r\nla poste\r\n la poste \r\n")};
    QTest::newRow("fixture CVs") << [] {
      QStringList l;
      for (const CorpusCV::Identite &i : CorpusCV::identites()) l << CorpusCV::lire(i.fichier);
      return l;
    }();
    QTest::newRow("generated CVs") << CorpusCV::generer(1500, 99);
    QTest::newRow("big base CVs") << textesGrandeBase(1500);
    QTest::newRow("word soups") << soupes(20000);
  }
  void commeLaDefinition() {
    QFETCH(QStringList, textes);
    QVERIFY(!textes.isEmpty());
    int compares = 0;
    for (const QString &t : std::as_const(textes)) {
      if (t.isEmpty()) continue;
      for (bool sans : {false, true}) {
        // Out of the normaliser's memory of its last text.
        NormaliserTexte(QStringLiteral("texte sans rapport"), sans);
        const QString attendu = definition(t, sans);
        const QString obtenu = NormaliserTexte(t, sans);
        if (obtenu != attendu)
          QFAIL(qPrintable(QStringLiteral("[%1] sans synonymes %2\n  obtenu  «%3»\n  attendu «%4»")
                               .arg(t.left(400))
                               .arg(sans)
                               .arg(obtenu.left(400), attendu.left(400))));
        ++compares;
      }
    }
    QVERIFY(compares >= textes.size());
  }
};

QTEST_GUILESS_MAIN(TstNormaliser)
#include "tst_normaliser.moc"
