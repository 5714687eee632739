// Long lists read cell by cell (Sql::LecteurRangs) give, on both engines, exactly the texts the
// driver's query gives for the same statement and values: every cell of every row, NULL told
// from an empty text, integers as their digits, accents and characters beyond the BMP; values
// of every kind bound (those the local path leaves to the driver too); a statement that fails
// is inactive and recorded as executer records it. A cell's bytes read in place are its UTF-8.
#include <QSqlQuery>
#include <QtTest>

#include "data/base.h"
#include "data/echececriture.h"
#include "data/lecteurrangs.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

namespace {

// Every row of the statement, each cell as "N" for NULL or "=" and its text, read the reader's
// way and the driver's way.
QStringList parLecteur(const Filtre &requete, int colonnes, bool *direct = nullptr) {
  QStringList r;
  Sql::LecteurRangs l(requete);
  if (direct) *direct = l.direct();
  if (!l.actif()) return {QStringLiteral("inactif")};
  while (l.suivant())
    for (int c = 0; c < colonnes; ++c)
      r << (l.estNul(c) ? QStringLiteral("N") : QLatin1Char('=') + l.texte(c));
  return r;
}

QStringList parRequete(const Filtre &requete, int colonnes) {
  QStringList r;
  QSqlQuery q = Sql::executer(requete);
  if (!q.isActive()) return {QStringLiteral("inactif")};
  while (q.next())
    for (int c = 0; c < colonnes; ++c) {
      const QVariant v = q.value(c);
      r << (v.isNull() ? QStringLiteral("N") : QLatin1Char('=') + v.toString());
    }
  return r;
}

}  // namespace

class TstLecteurRangs : public QObject {
  Q_OBJECT

 private slots:
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanup() {
    m_base.reset();
    m_env.reset();
  }

  // The same cells as the driver's query, whatever the statement and its values.
  void memesCellules_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("valeurs");
    QTest::addColumn<int>("lignes");
    const QString tout = QStringLiteral(
        "SELECT Num, RaisonSociale, NomContact, Categorie, CP, Effectif FROM Societes ");
    Support::lignesMoteurs("toutes les lignes", tout + QStringLiteral("ORDER BY Num"),
                           QVariantList{}, 6);
    Support::lignesMoteurs("texte lié",
                           tout + QStringLiteral("WHERE Categorie = ? ORDER BY RaisonSociale"),
                           QVariantList{QStringLiteral("Clients")}, 2);
    Support::lignesMoteurs("texte accentué lié", tout + QStringLiteral("WHERE RaisonSociale = ?"),
                           QVariantList{QStringLiteral("Éric & Fils 🚀")}, 1);
    Support::lignesMoteurs("entiers liés",
                           tout + QStringLiteral("WHERE Num >= ? AND Num <= ? ORDER BY Num"),
                           QVariantList{QVariant(qint64(2)), QVariant(4)}, 3);
    Support::lignesMoteurs("réel et texte nul liés",
                           tout + QStringLiteral("WHERE Effectif > ? OR CP = ? ORDER BY Num"),
                           QVariantList{QVariant(9.5), QVariant(QString())}, 2);
    Support::lignesMoteurs("NULL lié",
                           tout + QStringLiteral("WHERE Categorie IS NOT NULL OR ? IS NULL"),
                           QVariantList{QVariant()}, 6);
    Support::lignesMoteurs("date liée",
                           tout + QStringLiteral("WHERE DateCreation < ? ORDER BY Num"),
                           QVariantList{QDate(2026, 1, 1)}, 1);
    Support::lignesMoteurs("heure liée", tout + QStringLiteral("WHERE ? IS NOT NULL ORDER BY Num"),
                           QVariantList{QTime(10, 30)}, 6);
    Support::lignesMoteurs("aucune ligne", tout + QStringLiteral("WHERE Num < 0"), QVariantList{},
                           0);
  }
  void memesCellules() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, valeurs);
    QFETCH(int, lignes);
    QVERIFY2(ouvrir(), m_base->erreur());
    const Filtre requete(sql, valeurs);
    bool direct = false;
    const QStringList lues = parLecteur(requete, 6, &direct);
    QCOMPARE(lues, parRequete(requete, 6));
    QCOMPARE(lues.size(), lignes * 6);
    // A kind of value the local path does not bind itself (a time of day) goes through the
    // driver; the rest is read straight from the local base.
    const bool heureLiee = valeurs.size() == 1 && valeurs.first().typeId() == QMetaType::QTime;
    QCOMPARE(direct, !m_base->estMariaDB() && !heureLiee);
  }

  // Known cells, read as the tree reads them: NULL apart from "", numbers as the driver's
  // values write them ("3" for a whole real, as QVariant gives it).
  void cellules_data() { Support::moteurs_data(); }
  void cellules() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Sql::LecteurRangs l(Filtre(QStringLiteral(
        "SELECT Num, RaisonSociale, NomContact, Categorie FROM Societes ORDER BY Num")));
    QVERIFY(l.actif());
    QVERIFY(l.suivant());
    QCOMPARE(l.texte(0), QString::number(m_premier));
    QCOMPARE(l.texte(1), QStringLiteral("Alpha"));
    qint64 num = 0;
    QVERIFY(l.entier(0, &num));
    QCOMPARE(num, m_premier);
    QVERIFY(!l.entier(1, &num));
    // A cell that repeats the text before gives that text, shared on the local base.
    const QString alpha = QString::fromLatin1("Alpha");
    QCOMPARE(l.texte(1, alpha), alpha);
    QCOMPARE(l.texte(1, alpha).constData() == alpha.constData(), !m_base->estMariaDB());
    QCOMPARE(l.texte(1, QStringLiteral("Alphb")), QStringLiteral("Alpha"));
    QCOMPARE(l.texte(1, QStringLiteral("alpha")), QStringLiteral("Alpha"));
    QVERIFY(l.texte(2, QStringLiteral("x")).isNull());
    QVERIFY(!l.texte(3, QStringLiteral("x")).isNull());
    QCOMPARE(l.texte(3, QStringLiteral("x")), QString());
    QVERIFY(l.estNul(2));
    QVERIFY(l.texte(2).isNull());
    QVERIFY(!l.estNul(3));
    QVERIFY(!l.texte(3).isNull());
    QCOMPARE(l.texte(3), QString());
    // The bytes of a cell, read in place: its UTF-8, an integer's digits, nothing for NULL.
    QCOMPARE(l.octets(1), QByteArrayView("Alpha"));
    QCOMPARE(l.octets(0), QByteArray::number(m_premier));
    QVERIFY(l.octets(2).isEmpty());
    QVERIFY(l.suivant());
    QCOMPARE(l.texte(1), QStringLiteral("Éric & Fils 🚀"));
    QCOMPARE(l.octets(1), QStringLiteral("Éric & Fils 🚀").toUtf8());
    QCOMPARE(l.texte(2), QStringLiteral("Zoé Ørsted"));
    // Not plain ASCII: decoded, never compared byte for byte ("Zo\u00C3\u00A9..." is another
    // text of the same bytes read as Latin-1).
    QCOMPARE(l.texte(2, QStringLiteral("Zoé Ørsted")), QStringLiteral("Zoé Ørsted"));
    QCOMPARE(l.texte(2, QString::fromLatin1(QStringLiteral("Zoé Ørsted").toUtf8())),
             QStringLiteral("Zoé Ørsted"));
    int reste = 0;
    while (l.suivant()) ++reste;
    QCOMPARE(reste, 4);
    Sql::LecteurRangs effectifs(Filtre(
        QStringLiteral("SELECT Effectif FROM Societes WHERE Effectif IS NOT NULL ORDER BY Num")));
    QStringList lus;
    while (effectifs.suivant()) lus << effectifs.texte(0);
    QCOMPARE(lus, (QStringList{QStringLiteral("12.5"), QStringLiteral("3")}));
    QVERIFY(!l.suivant());
    QVERIFY(!l.actif());
  }

  // A statement the base refuses: inactive, no row, its error recorded and logged.
  void echec_data() { Support::moteurs_data(); }
  void echec() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Sql::LecteurRangs l(
        Filtre(QStringLiteral("SELECT Absente FROM Societes WHERE Num = ?"), {QVariant(1)}));
    QVERIFY(!l.actif());
    QVERIFY(!l.suivant());
    QVERIFY(Sql::DerniereErreur().type() != QSqlError::NoError);
    // The next statement that works clears it.
    Sql::LecteurRangs bon(Filtre(QStringLiteral("SELECT Num FROM Societes")));
    QVERIFY(bon.actif());
    QCOMPARE(Sql::DerniereErreur().type(), QSqlError::NoError);
  }

 private:
  bool ouvrir() {
    QFETCH(Support::Moteur, moteur);
    m_base = std::make_unique<Support::BaseDeTest>(moteur);
    if (!m_base->ouverte()) return false;
    const auto ajouter = [](const QVariantMap &l) { return Sql::inserer(u"Societes"_qs, l); };
    m_premier = ajouter({{u"RaisonSociale"_qs, u"Alpha"_qs},
                         {u"Categorie"_qs, QString(QLatin1String(""))},
                         {u"DateCreation"_qs, QDate(2025, 6, 1)}});
    ajouter({{u"RaisonSociale"_qs, u"Éric & Fils 🚀"_qs},
             {u"NomContact"_qs, u"Zoé Ørsted"_qs},
             {u"Categorie"_qs, u"Clients"_qs},
             {u"Effectif"_qs, 12.5}});
    ajouter({{u"RaisonSociale"_qs, u"Bêta"_qs},
             {u"Categorie"_qs, u"Clients"_qs},
             {u"CP"_qs, u"75011"_qs}});
    ajouter({{u"RaisonSociale"_qs, u"Gamma"_qs}, {u"Categorie"_qs, u"Prospects"_qs}});
    ajouter({{u"RaisonSociale"_qs, u"Delta"_qs}, {u"CP"_qs, u""_qs}});
    ajouter({{u"RaisonSociale"_qs, u"Epsilon"_qs}, {u"Effectif"_qs, 3}});
    // Categorie NULL for the last two: inserer leaves out what it is not given.
    return m_premier > 0;
  }

  std::unique_ptr<Support::Environnement> m_env;
  std::unique_ptr<Support::BaseDeTest> m_base;
  qint64 m_premier = 0;
};

QTEST_GUILESS_MAIN(TstLecteurRangs)
#include "tst_lecteurrangs.moc"
