// The one check of typed values before a row is written: what each kind of column holds from
// a French text, the refusal that names the field, the cut that is told; and, on both
// engines, that a value let through is stored and read back as it was typed.
#include <QtTest>

#include "data/controlesaisie.h"
#include "data/schema.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

using Schema::Genre;

class TstControleSaisie : public QObject {
  Q_OBJECT

 private slots:
  void convertir_data() {
    QTest::addColumn<int>("genre");
    QTest::addColumn<int>("taille");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QVariant>("valeur");
    QTest::addColumn<QString>("refus");
    QTest::addColumn<QString>("coupe");
    const QString nombre = QStringLiteral("La zone « Tarif » doit contenir un nombre : « %1 »");
    const QString entier =
        QStringLiteral("La zone « Tarif » doit contenir un nombre entier : « %1 »");
    const QString date =
        QStringLiteral("La zone « Tarif » doit contenir une date (jj/mm/aaaa) : « %1 »");
    auto ligne = [](const char *nom, Genre g, int taille, const QString &texte, const QVariant &v,
                    const QString &refus = {}, const QString &coupe = {}) {
      QTest::newRow(nom) << int(g) << taille << texte << v << refus << coupe;
    };
    // Numbers: blanks between thousands, comma or point; anything else refused.
    ligne("nombre vide", Genre::Nombre, 0, QStringLiteral("  "), QVariant());
    ligne("milliers", Genre::Nombre, 0, QStringLiteral("45 000"), QVariant(45000.0));
    ligne("insécable", Genre::Nombre, 0, QStringLiteral("45\u00A0000,5"), QVariant(45000.5));
    ligne("point", Genre::Montant, 0, QStringLiteral("-12.25"), QVariant(-12.25));
    ligne("texte autour", Genre::Nombre, 0, QStringLiteral("45 000 € brut annuel"), QVariant(),
          nombre.arg(QStringLiteral("45 000 € brut annuel")));
    ligne("deux virgules", Genre::Nombre, 0, QStringLiteral("1,2,3"), QVariant(),
          nombre.arg(QStringLiteral("1,2,3")));
    ligne("exposant", Genre::Nombre, 0, QStringLiteral("1e400"), QVariant(),
          nombre.arg(QStringLiteral("1e400")));
    ligne("montant trop grand", Genre::Montant, 0, QStringLiteral("10000000000000"), QVariant(),
          nombre.arg(QStringLiteral("10000000000000")));
    ligne("montant maximal", Genre::Montant, 0, QStringLiteral("9 999 999 999 999,99"),
          QVariant(9999999999999.99));
    // Whole numbers, within their column.
    ligne("entier", Genre::Long, 0, QStringLiteral("2 147 483 647"), QVariant(qint64(2147483647)));
    ligne("entier trop grand", Genre::Long, 0, QStringLiteral("2147483648"), QVariant(),
          entier.arg(QStringLiteral("2147483648")));
    ligne("entier décimal", Genre::Entier16, 0, QStringLiteral("3,5"), QVariant(),
          entier.arg(QStringLiteral("3,5")));
    ligne("petit entier trop grand", Genre::Entier16, 0, QStringLiteral("40000"), QVariant(),
          entier.arg(QStringLiteral("40000")));
    // Dates: the day must exist and lie in the years both engines hold.
    ligne("date", Genre::Date, 0, QStringLiteral("31/12/2026"),
          QVariant(QDate(2026, 12, 31).startOfDay()));
    ligne("date courte", Genre::Date, 0, QStringLiteral("1/4/26"),
          QVariant(QDate(2026, 4, 1).startOfDay()));
    ligne("date en lettres", Genre::Date, 0, QStringLiteral("1 avril 2026"),
          QVariant(QDate(2026, 4, 1).startOfDay()));
    ligne("date stockée", Genre::DateHeure, 0, QStringLiteral("2026-03-16 14:30"),
          QVariant(QDateTime(QDate(2026, 3, 16), QTime(14, 30))));
    ligne("heure gardée", Genre::DateHeure, 0, QStringLiteral("16/03/2026 14:30"),
          QVariant(QDateTime(QDate(2026, 3, 16), QTime(14, 30))));
    ligne("31 février", Genre::Date, 0, QStringLiteral("31/02/2026"), QVariant(),
          date.arg(QStringLiteral("31/02/2026")));
    ligne("29 février non bissextile", Genre::Date, 0, QStringLiteral("29/02/2027"), QVariant(),
          date.arg(QStringLiteral("29/02/2027")));
    ligne("an 999", Genre::Date, 0, QStringLiteral("01/01/0999"), QVariant(),
          date.arg(QStringLiteral("01/01/0999")));
    ligne("pas une date", Genre::DateHeure, 0, QStringLiteral("mardi prochain"), QVariant(),
          date.arg(QStringLiteral("mardi prochain")));
    // Texts: cut to their width, and said.
    ligne("texte tenu", Genre::Texte, 5, QStringLiteral("Lyon"), QVariant(QStringLiteral("Lyon")));
    ligne("texte coupé", Genre::Texte, 5, QStringLiteral("Lyon 3e"),
          QVariant(QStringLiteral("Lyon ")), QString(),
          QStringLiteral("La zone « Tarif » a été tronquée à 5 caractères"));
    ligne("texte long", Genre::TexteLong, 0, QString(5000, u'é'), QVariant(QString(5000, u'é')));
  }
  // The one reader of typed numbers: French and point forms, blanks of every kind grouping the
  // digits, a currency, "K" for thousands and "M" for millions; what it cannot read whole gives
  // nothing.
  void lireNombre_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("lu");
    QTest::addColumn<double>("valeur");
    QTest::addColumn<double>("milliersEuros");  // LireMilliersEuros, a column of a list
    auto l = [](const char *nom, const QString &t, bool lu, double v = 0, double k = 0) {
      QTest::newRow(nom) << t << lu << v << k;
    };
    l("français", u"42 500,50"_qs, true, 42500.5, 42.5005);
    l("insécable", u"42\u00A0500,50"_qs, true, 42500.5, 42.5005);
    l("fine insécable", u"42\u202F500,50"_qs, true, 42500.5, 42.5005);
    l("point", u"42500.50"_qs, true, 42500.5, 42.5005);
    l("euros", u"12 500,75 €"_qs, true, 12500.75, 12.50075);
    l("euros devant", u"€ 99,90"_qs, true, 99.9, 0.0999);
    l("EUR", u"1 000 EUR"_qs, true, 1000, 1);
    l("K€", u"45,5 K€"_qs, true, 45500, 45.5);
    l("k seul", u"40k"_qs, true, 40000, 40);
    l("M€", u"1,5 M€"_qs, true, 1500000, 1500);
    l("KEUR", u"60 KEUR"_qs, true, 60000, 60);
    l("m minuscule", u"1,5 m€"_qs, false);
    l("groupes à l'anglaise", u"1,234.56"_qs, true, 1234.56, 1.23456);
    l("groupes à l'allemande", u"1.234,56"_qs, true, 1234.56, 1.23456);
    l("points de milliers", u"1.234.567"_qs, true, 1234567, 1234.567);
    l("négatif", u"-12,5"_qs, true, -12.5, -0.0125);
    l("pour cent", u"12,5 %"_qs, true, 12.5, 0.0125);
    l("pour cent et monnaie", u"12,5 % €"_qs, false);
    l("zéro", u"0,00"_qs, true, 0, 0);
    l("mot", u"un million"_qs, false);
    l("texte autour", u"45 000 € brut annuel"_qs, false);
    l("groupes faux", u"1,2,3"_qs, false);
    l("vide", u""_qs, false);
  }
  void lireNombre() {
    QFETCH(QString, texte);
    QFETCH(bool, lu);
    const std::optional<double> n = ControleSaisie::LireNombre(texte);
    const std::optional<double> k = ControleSaisie::LireMilliersEuros(texte, true);
    QCOMPARE(n.has_value(), lu);
    QCOMPARE(k.has_value(), lu);
    if (!lu) return;
    QTEST(*n, "valeur");
    QTEST(*k, "milliersEuros");
  }

  // The number a box reads from a text that goes on after it (a filter's bound): the text whole
  // when it is a number, else its leading figure with the unit written right after it.
  void nombreEnTete_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("partie");
    QTest::addColumn<double>("valeur");  // 0 for none
    QTest::newRow("entier") << u"1 200"_qs << u"1 200"_qs << 1200.0;
    QTest::newRow("devise") << u"1 200 EUR"_qs << u"1 200 EUR"_qs << 1200.0;
    QTest::newRow("à l'allemande") << u"1.234,56"_qs << u"1.234,56"_qs << 1234.56;
    QTest::newRow("mots après") << u"12 salariés"_qs << u"12 "_qs << 12.0;
    QTest::newRow("k€ et mots") << u"45 K€ environ"_qs << u"45 K€"_qs << 45000.0;
    QTest::newRow("virgule et k") << u"12,5 k"_qs << u"12,5 k"_qs << 12500.0;
    QTest::newRow("sans chiffre") << u"beaucoup"_qs << u""_qs << 0.0;
    QTest::newRow("groupes faux et mot") << u"1,2,3 x"_qs << u"1"_qs << 1.0;
  }
  void nombreEnTete() {
    QFETCH(QString, texte);
    QTEST(ControleSaisie::PartieNombre(texte), "partie");
    QTEST(ControleSaisie::LireNombreEnTete(texte).value_or(0.0), "valeur");
  }

  // A turnover typed in a box that says "k€" is already in thousands, unless its unit says
  // otherwise.
  void milliersEurosDansUneBoite() {
    QCOMPARE(*ControleSaisie::LireMilliersEuros(u"980"_qs, false), 980.0);
    QCOMPARE(*ControleSaisie::LireMilliersEuros(u"1 250,75 k€"_qs, false), 1250.75);
    QCOMPARE(*ControleSaisie::LireMilliersEuros(u"12 500 €"_qs, false), 12.5);
  }

  void convertir() {
    QFETCH(int, genre);
    QFETCH(int, taille);
    QFETCH(QString, texte);
    QFETCH(QVariant, valeur);
    QFETCH(QString, refus);
    QFETCH(QString, coupe);
    Support::Environnement env;
    Schema::Colonne c{QStringLiteral("Tarif"), Genre(genre), taille, {}};
    const ControleSaisie::Valeur v = ControleSaisie::Convertir(c, texte, QStringLiteral("Tarif"));
    QCOMPARE(v.refus, refus);
    QCOMPARE(v.coupe, coupe);
    if (refus.isEmpty()) {
      QCOMPARE(v.valeur.isNull(), valeur.isNull());
      if (!valeur.isNull()) QCOMPARE(v.valeur, valeur);
    }
  }

  // A whole card: the first refusal in the table's order, named by the card's caption; the
  // key and unknown columns left out; the cuts listed, and shown on the card as written.
  void verifier() {
    Support::Environnement env;
    const ControleSaisie::Resultat r = ControleSaisie::Verifier(
        QStringLiteral("AO"),
        {{QStringLiteral("Num"), QStringLiteral("12")},
         {QStringLiteral("Inconnue"), QStringLiteral("x")},
         {QStringLiteral("Lieu"), QString(40, u'L')},
         {QStringLiteral("Tarif"), QStringLiteral("beaucoup")},
         {QStringLiteral("DateLimite"), QStringLiteral("31/02/2026")}},
        {{QStringLiteral("DateLimite"), QStringLiteral("Fin de consultation")}});
    QVERIFY(!r.ok());
    // DateLimite comes before Tarif in the table.
    QCOMPARE(r.champ, QStringLiteral("DateLimite"));
    QCOMPARE(r.message, QStringLiteral("La zone « Fin de consultation » doit contenir une date "
                                       "(jj/mm/aaaa) : « 31/02/2026 »"));
    QVERIFY(!r.colonnes.contains(QStringLiteral("Num")));
    QVERIFY(!r.colonnes.contains(QStringLiteral("Inconnue")));
    QCOMPARE(r.avertissements,
             QStringList{QStringLiteral("La zone « Lieu » a été tronquée à 30 caractères")});
    // The card's texts once written: the cut one as the row holds it, the others as typed.
    QMap<QString, QString> carte{{QStringLiteral("Lieu"), QString(40, u'L')},
                                 {QStringLiteral("Tarif"), QStringLiteral("45 000,50")}};
    ControleSaisie::MontrerTextesEcrits(r, carte);
    QCOMPARE(carte,
             (QMap<QString, QString>{{QStringLiteral("Lieu"), QString(30, u'L')},
                                     {QStringLiteral("Tarif"), QStringLiteral("45 000,50")}}));
  }

  // What the check lets through, each engine stores and gives back unchanged.
  void tenuParLaBase_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("texte");
    Support::lignesMoteurs("montant maximal", QStringLiteral("TotalHT"),
                           QStringLiteral("9 999 999 999 999,99"));
    Support::lignesMoteurs("montant négatif", QStringLiteral("TotalHT"), QStringLiteral("-0,01"));
    Support::lignesMoteurs("première date", QStringLiteral("DateReglement"),
                           QStringLiteral("01/01/1000"));
    Support::lignesMoteurs("dernière date", QStringLiteral("DateReglement"),
                           QStringLiteral("31/12/9999"));
    Support::lignesMoteurs("référence pleine", QStringLiteral("Reference"), QString(50, u'é'));
  }
  void tenuParLaBase() {
    QFETCH(QString, colonne);
    QFETCH(QString, texte);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const ControleSaisie::Resultat r =
        ControleSaisie::Verifier(QStringLiteral("Finance"), {{colonne, texte}});
    QVERIFY2(r.ok(), qPrintable(r.message));
    QVERIFY(r.avertissements.isEmpty());
    const qint64 num = Sql::inserer(QStringLiteral("Finance"), r.colonnes);
    QVERIFY(num > 0);
    const QVariant lu =
        Sql::valeur(QStringLiteral("SELECT %1 FROM Finance WHERE Num = ?").arg(colonne), {num});
    const QVariant attendu = r.colonnes.value(colonne);
    if (attendu.typeId() == QMetaType::Double)
      QCOMPARE(lu.toDouble(), attendu.toDouble());
    else if (attendu.typeId() == QMetaType::QDateTime)
      QCOMPARE(Sql::lireDateHeure(lu), attendu.toDateTime());
    else
      QCOMPARE(lu.toString(), attendu.toString());
  }
};

QTEST_MAIN(TstControleSaisie)
#include "tst_controlesaisie.moc"
