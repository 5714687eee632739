// The finance window's rules without a window: amounts read and written, the totals pass on
// worked documents, the payment state, the type choice and the article suggestions.
#include <QtTest>

#include "finance/reglesfinance.h"

using namespace ReglesFinance;

// The text of column `nom` of the current _data row.
#define QFETCH_VALUE(nom) (*static_cast<QString *>(QTest::qData(#nom, ::qMetaTypeId<QString>())))

namespace {

// "article|quantité|prix|tva" per line, from line 1.
Champs document(const QStringList &lignes, const QString &pourcentage = {},
                const QString &remise = {}) {
  Champs c;
  int n = 1;
  for (const QString &l : lignes) {
    const QStringList p = l.split(u'|');
    c[Champ("Article", n)] = p.value(0);
    c[Champ("Quantite", n)] = p.value(1);
    c[Champ("Montant", n)] = p.value(2);
    c[Champ("TVA", n)] = p.value(3);
    ++n;
  }
  c[QStringLiteral("TypeDocument")] = QStringLiteral("Facture");
  c[QStringLiteral("Pourcentage")] = pourcentage;
  c[QStringLiteral("Remise")] = remise;
  return c;
}

}  // namespace

class TstReglesFinance : public QObject {
  Q_OBJECT

 private slots:
  void lectures_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("montant");  // ValeurMontant
    QTest::addColumn<double>("entete");   // leading-number value
    QTest::addColumn<double>("nombre");   // ValeurNombre
    QTest::newRow("blanc ordinaire des milliers") << "1 234,50" << 1234.5 << 1234.0 << 1234.5;
    QTest::newRow("virgule") << "12,75" << 12.75 << 12.0 << 12.75;
    QTest::newRow("point") << "12.75" << 12.75 << 12.75 << 12.75;
    QTest::newRow("séparateur insécable de Qt")
        << QStringLiteral("1\u202F234,50") << 1234.5 << 1.0 << 1234.5;
    QTest::newRow("espace insécable") << QStringLiteral("1\u00A0234,50") << 1234.5 << 1.0 << 1234.5;
    QTest::newRow("signe et suite") << " -3,5 EUR" << -3.5 << -3.0 << -3.5;
    QTest::newRow("sans chiffre") << "abc" << 0.0 << 0.0 << 0.0;
    QTest::newRow("vide") << "" << 0.0 << 0.0 << 0.0;
    QTest::newRow("demi vers le pair") << "0,125" << 0.12 << 0.0 << 0.125;
    QTest::newRow("quantité un virgule cinq") << "1,5" << 1.5 << 1.0 << 1.5;
  }
  void lectures() {
    QFETCH(QString, texte);
    QFETCH(double, montant);
    QFETCH(double, entete);
    QCOMPARE(ValeurMontant(texte), montant);
    QCOMPARE(NombreEnTete(texte), entete);
    QTEST(ValeurNombre(texte), "nombre");
  }

  void ecritures_data() {
    QTest::addColumn<double>("valeur");
    QTest::addColumn<QString>("montant");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("milliers") << 1234.5 << "1 234,50"
                              << "1234,5";
    QTest::newRow("centaines") << 200.0 << "200,00"
                               << "200";
    QTest::newRow("millions") << 1234567.891 << "1 234 567,89"
                              << "1234567,891";
    QTest::newRow("négatif") << -1234.5 << "-1 234,50"
                             << "-1234,5";
    QTest::newRow("zéro") << 0.0 << "0,00"
                          << "0";
    QTest::newRow("taux") << 9.6 << "9,60"
                          << "9,6";
  }
  // Unit prices as typed, written in the form of the totals; what is no number stays.
  void montantsEnForme() {
    Champs c{{QStringLiteral("Montant1"), QStringLiteral("4500")},
             {QStringLiteral("Montant2"), QStringLiteral("12,5")},
             {QStringLiteral("Montant3"), QStringLiteral("1 234,567")},
             {QStringLiteral("Montant4"), QStringLiteral("six mille")},
             {QStringLiteral("Montant5"), QString()}};
    MontantsEnForme(c);
    QCOMPARE(c.value("Montant1"), QStringLiteral("4 500,00"));
    QCOMPARE(c.value("Montant2"), QStringLiteral("12,50"));
    QCOMPARE(c.value("Montant3"), QStringLiteral("1 234,57"));
    QCOMPARE(c.value("Montant4"), QStringLiteral("six mille"));
    QCOMPARE(c.value("Montant5"), QString());
  }

  void ecritures() {
    QFETCH(double, valeur);
    QFETCH(QString, montant);
    QFETCH(QString, nombre);
    QCOMPARE(Montant(valeur), montant);
    QCOMPARE(Nombre(valeur), nombre);
    // What is written reads back as the same amount, whatever the reading.
    QCOMPARE(ValeurMontant(Montant(valeur)), std::nearbyint(valeur * 100) / 100);
    double lu = 0;
    QVERIFY(LectureLocale(Montant(valeur), &lu));
    QCOMPARE(lu, std::nearbyint(valeur * 100) / 100);
    QVERIFY(LectureLocale(QStringLiteral("1\u202F234,5"), &lu));
    QCOMPARE(lu, 1234.5);
  }

  void totaux_data() {
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<QString>("pourcentage");
    QTest::addColumn<QString>("remise");
    QTest::addColumn<QString>("puht1");
    QTest::addColumn<QString>("ttc1");
    QTest::addColumn<QString>("totalHT");
    QTest::addColumn<QString>("totalTTC");
    QTest::addColumn<QString>("totalTVA");
    QTest::addColumn<QString>("remiseFinale");
    QTest::addColumn<QString>("pourcentageFinal");
    const QStringList une{QStringLiteral("Conseil|2|100|20")};
    QTest::newRow("sans remise") << une << ""
                                 << ""
                                 << "200,00"
                                 << "240,00"
                                 << "200,00"
                                 << "240,00"
                                 << "40,00"
                                 << ""
                                 << "";
    QTest::newRow("pourcentage 10") << une << "10"
                                    << ""
                                    << "200,00"
                                    << "240,00"
                                    << "180,00"
                                    << "216,00"
                                    << "36,00"
                                    << "24,00"
                                    << "10";
    QTest::newRow("remise 10 devient 4 %") << une << ""
                                           << "10"
                                           << "200,00"
                                           << "240,00"
                                           << "192,00"
                                           << "230,40"
                                           << "38,40"
                                           << "9,60"
                                           << "4";
    QStringList sept;
    for (int i = 1; i <= 7; ++i) sept << QStringLiteral("Ligne %1|1|10|20").arg(i);
    QTest::newRow("sept lignes et remise") << sept << "10"
                                           << ""
                                           << "10,00"
                                           << "12,00"
                                           << "63,00"
                                           << "75,60"
                                           << "12,60"
                                           << "8,40"
                                           << "10";
    QTest::newRow("milliers relus") << QStringList{QStringLiteral("Audit|3|1234,5|20")} << ""
                                    << ""
                                    << "3 703,50"
                                    << "4 444,20"
                                    << "3 703,50"
                                    << "4 444,20"
                                    << "740,70"
                                    << ""
                                    << "";
    // A quantity is read with its decimal comma (1,5 x 10 is 15, not 10).
    QTest::newRow("quantité à virgule, prix à virgule")
        << QStringList{QStringLiteral("A|1,5|10|0"), QStringLiteral("B|1|1,5|0")} << ""
        << ""
        << "15,00"
        << "15,00"
        << "16,50"
        << "16,50"
        << "0,00"
        << ""
        << "";
    QTest::newRow("deux heures et demie") << QStringList{QStringLiteral("Conseil|2,5|100|20")} << ""
                                          << ""
                                          << "250,00"
                                          << "300,00"
                                          << "250,00"
                                          << "300,00"
                                          << "50,00"
                                          << ""
                                          << "";
    QTest::newRow("quantité en milliers et unité")
        << QStringList{QStringLiteral("Vis|1 250,5|2|0"), QStringLiteral("Heures|0,75 h|40|0")}
        << ""
        << ""
        << "2 501,00"
        << "2 501,00"
        << "2 531,00"
        << "2 531,00"
        << "0,00"
        << ""
        << "";
    // A discount typed on a total with cents: its percentage is of the whole total (1 on 10,99
    // is 9 %, not 10 % of 10).
    QTest::newRow("remise sur un total à centimes")
        << QStringList{QStringLiteral("Petit|1|10,99|0")} << ""
        << "1"
        << "10,99"
        << "10,99"
        << "10,00"
        << "10,00"
        << "0,00"
        << "0,99"
        << "9";
    QTest::newRow("remise sous l'unité gardée")
        << QStringList{QStringLiteral("Petit|1|50|0")} << "1"
        << ""
        << "50,00"
        << "50,00"
        << "49,50"
        << "49,50"
        << "0,00"
        << "0,50"
        << "1";
  }
  void totaux() {
    QFETCH(QStringList, lignes);
    QFETCH(QString, pourcentage);
    QFETCH(QString, remise);
    Champs c = document(lignes, pourcentage, remise);
    CalculerTotaux(c, QStringLiteral("19.6"));
    QCOMPARE(c.value("PUHT1"), QFETCH_VALUE(puht1));
    QCOMPARE(c.value("TTC1"), QFETCH_VALUE(ttc1));
    QCOMPARE(c.value("TotalHT"), QFETCH_VALUE(totalHT));
    QCOMPARE(c.value("TotalTTC"), QFETCH_VALUE(totalTTC));
    QCOMPARE(c.value("TotalTVA"), QFETCH_VALUE(totalTVA));
    QCOMPARE(c.value("TVA"), c.value("TotalTVA"));
    QCOMPARE(c.value("Remise"), QFETCH_VALUE(remiseFinale));
    QCOMPARE(c.value("Pourcentage"), QFETCH_VALUE(pourcentageFinal));
    // A second pass changes nothing: the window's timer runs it every second.
    const Champs apres = c;
    CalculerTotaux(c, QStringLiteral("19.6"));
    QCOMPARE(c, apres);
  }

  void defautsDuDocument() {
    Champs vide;
    vide[QStringLiteral("Etat")] = QStringLiteral("x");
    const Champs avant = vide;
    CalculerTotaux(vide, QStringLiteral("19.6"));
    QCOMPARE(vide, avant);  // no type, no first article: untouched

    Champs c;
    c[QStringLiteral("Article1")] = QStringLiteral("Prestation");
    CalculerTotaux(c, QStringLiteral("19.6"));
    QCOMPARE(c.value("TypeDocument"), QStringLiteral("Facture"));
    QCOMPARE(c.value("Etat"), QStringLiteral("Non réglé"));
    QCOMPARE(c.value("Conditions"), QStringLiteral("A réception"));
    QCOMPARE(c.value("Devise"), QStringLiteral("EUR"));
    QCOMPARE(c.value("Quantite1"), QStringLiteral("1"));
    QCOMPARE(c.value("TVA1"), QStringLiteral("19.6"));
    QCOMPARE(c.value("Montant1"), QStringLiteral("0,00"));
    QCOMPARE(c.value("PUHT1"), QStringLiteral("0,00"));
    QCOMPARE(c.value("TTC1"), QStringLiteral("0,00"));

    for (const char *type : {"Bon de commande", "Devis", "Proposition commerciale"}) {
      Champs d;
      d[QStringLiteral("TypeDocument")] = QString::fromUtf8(type);
      CalculerTotaux(d, QStringLiteral("20"));
      QCOMPARE(d.value("Conditions"), QLatin1String(type).startsWith(QLatin1String("Prop"))
                                          ? QString()
                                          : QStringLiteral("A réception"));
      QCOMPARE(d.value("Etat"), QString());
    }
  }

  void lignesSansArticleEtSansTVA() {
    // A line whose article was emptied keeps its totals, and they still count.
    Champs c = document({QStringLiteral("A|1|100|20")});
    c[QStringLiteral("PUHT2")] = QStringLiteral("50,00");
    c[QStringLiteral("TTC2")] = QStringLiteral("60,00");
    CalculerTotaux(c, QStringLiteral("20"));
    QCOMPARE(c.value("PUHT2"), QStringLiteral("50,00"));
    QCOMPARE(c.value("TotalHT"), QStringLiteral("150,00"));
    QCOMPARE(c.value("TotalTTC"), QStringLiteral("180,00"));

    // A document without VAT (equal totals) shows the rate 0 where both line totals are equal.
    Champs s;
    s[QStringLiteral("TypeDocument")] = QStringLiteral("Facture");
    s[QStringLiteral("PUHT1")] = s[QStringLiteral("TTC1")] = QStringLiteral("100,00");
    s[QStringLiteral("TotalHT")] = s[QStringLiteral("TotalTTC")] = QStringLiteral("100,00");
    CalculerTotaux(s, QStringLiteral("20"));
    QCOMPARE(s.value("TVA1"), QStringLiteral("0"));
    QCOMPARE(s.value("TotalTTC"), QStringLiteral("100,00"));
  }

  void remiseTapeeAuPourcentage() {
    Champs c = document({QStringLiteral("Conseil|2|100|20")});
    CalculerTotaux(c, QStringLiteral("20"));
    c[QStringLiteral("Pourcentage")] = QStringLiteral("10");
    RemiseDuPourcentage(c);
    QCOMPARE(c.value("Remise"), QStringLiteral("24"));
    // A percentage with a decimal comma, on lines with cents.
    Champs d = document({QStringLiteral("Conseil|1|100,50|0")});
    CalculerTotaux(d, QStringLiteral("20"));
    d[QStringLiteral("Pourcentage")] = QStringLiteral("5,5");
    RemiseDuPourcentage(d);
    QCOMPARE(d.value("Remise"), QStringLiteral("5,5275"));
  }

  void etatReglement_data() {
    QTest::addColumn<QString>("regle");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("etatAvant");
    QTest::addColumn<QString>("etat");
    QTest::addColumn<QString>("date");
    QTest::newRow("réglé") << "240,00"
                           << "240,00"
                           << "Non réglé"
                           << "Réglé"
                           << "16/03/2026";
    QTest::newRow("milliers réglés") << "1 234,50"
                                     << "1 234,50"
                                     << "Accepté"
                                     << "Réglé"
                                     << "16/03/2026";
    QTest::newRow("zéro sur zéro") << "0"
                                   << ""
                                   << "Annulée"
                                   << "Réglé"
                                   << "";
    QTest::newRow("rien payé") << "0"
                               << "240,00"
                               << "Non réglé"
                               << "Non réglé"
                               << "";
    QTest::newRow("moins d'une unité") << "0,50"
                                       << "240,00"
                                       << "Non réglé"
                                       << "Réglé partiellement"
                                       << "16/03/2026";
    QTest::newRow("en partie") << "100"
                               << "240,00"
                               << "Non réglé"
                               << "Réglé partiellement"
                               << "16/03/2026";
    // A credit note (negative total) is settled by what is paid back, by its size.
    QTest::newRow("avoir non remboursé") << "0"
                                         << "-240,00"
                                         << ""
                                         << ""
                                         << "";
    QTest::newRow("avoir remboursé") << "-240,00"
                                     << "-240,00"
                                     << ""
                                     << "Réglé"
                                     << "16/03/2026";
    QTest::newRow("avoir remboursé en partie") << "100"
                                               << "-240,00"
                                               << ""
                                               << "Réglé partiellement"
                                               << "16/03/2026";
  }
  void etatReglement() {
    QFETCH(QString, regle);
    QFETCH(QString, total);
    QFETCH(QString, etatAvant);
    Champs c;
    c[QStringLiteral("MontantRegle")] = regle;
    c[QStringLiteral("TotalTTC")] = total;
    c[QStringLiteral("Etat")] = etatAvant;
    EtatReglement(c, QDate(2026, 3, 16));
    QCOMPARE(c.value("Etat"), QFETCH_VALUE(etat));
    QCOMPARE(c.value("DateReglement"), QFETCH_VALUE(date));
  }

  // The credit note of an invoice: the same lines deducted, its own number to come, the
  // invoice named in its object, nothing paid and no payment terms.
  void avoir_data() {
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("pourcentage");
    QTest::addColumn<QString>("objet");
    QTest::addColumn<QString>("totalHT");
    QTest::addColumn<QString>("totalTTC");
    QTest::newRow("facture numérotée") << "12"
                                       << ""
                                       << "Avoir relatif à la facture n° 12"
                                       << "-1 500,00"
                                       << "-1 800,00";
    QTest::newRow("facture sans numéro") << ""
                                         << ""
                                         << "Avoir relatif à la facture du 09/03/2026 (réf. 3-41)"
                                         << "-1 500,00"
                                         << "-1 800,00";
    QTest::newRow("remise de 10 %") << "12"
                                    << "10"
                                    << "Avoir relatif à la facture n° 12"
                                    << "-1 350,00"
                                    << "-1 620,00";
  }
  void avoir() {
    QFETCH(QString, numero);
    QFETCH(QString, pourcentage);
    Champs f = document({QStringLiteral("Pose|1|1000|20"), QStringLiteral("Dépose|2|250|20")},
                        pourcentage);
    CalculerTotaux(f, QStringLiteral("20"));
    f[QStringLiteral("Num")] = QStringLiteral("41");
    f[QStringLiteral("Numero")] = numero;
    f[QStringLiteral("Ref")] = QStringLiteral("3-41");
    f[QStringLiteral("DateCreation")] = QStringLiteral("09/03/2026");
    f[QStringLiteral("Etat")] = QStringLiteral("Réglé");
    f[QStringLiteral("MontantRegle")] = f.value(QStringLiteral("TotalTTC"));
    f[QStringLiteral("DateReglement")] = QStringLiteral("11/03/2026");
    f[QStringLiteral("Conditions")] = QStringLiteral("A réception");
    const Champs a = ChampsAvoir(f, QDate(2026, 3, 16), QStringLiteral("20"));
    QCOMPARE(a.value("TypeDocument"), QStringLiteral("Avoir"));
    QCOMPARE(a.value("DateCreation"), QStringLiteral("16/03/2026"));
    QCOMPARE(a.value("Objet"), QFETCH_VALUE(objet));
    for (const char *vide :
         {"Num", "Numero", "Etat", "MontantRegle", "DateReglement", "Conditions"})
      QVERIFY2(a.value(QString::fromLatin1(vide)).isEmpty(), vide);
    QCOMPARE(a.value("Montant1"), QStringLiteral("-1 000,00"));
    QCOMPARE(a.value("Quantite2"), QStringLiteral("2"));
    QCOMPARE(a.value("TotalHT"), QFETCH_VALUE(totalHT));
    QCOMPARE(a.value("TotalTTC"), QFETCH_VALUE(totalTTC));
    // Its own totals pass gives the same figures.
    Champs encore = a;
    CalculerTotaux(encore, QStringLiteral("20"));
    QCOMPARE(encore.value("TotalTTC"), a.value("TotalTTC"));
  }

  void choixDuType() {
    Champs c;
    ChoisirType(c, QStringLiteral("Devis"));
    QCOMPARE(c.value("Conditions"), QStringLiteral("A la commande"));
    QCOMPARE(c.value("Etat"), QString());
    c[QStringLiteral("Etat")] = QStringLiteral("Réglé");
    ChoisirType(c, QStringLiteral("Facture"));
    QCOMPARE(c.value("Etat"), QString());
    Champs p;
    ChoisirType(p, QStringLiteral("Facture pro format"));
    QCOMPARE(p.value("Etat"), QStringLiteral("Non réglé"));
    QCOMPARE(p.value("Conditions"), QStringLiteral("A réception"));

    // A payment mode copies the total when nothing is paid, and sets the state.
    Champs m;
    m[QStringLiteral("TotalTTC")] = QStringLiteral("1 234,50");
    m[QStringLiteral("MontantRegle")] = QStringLiteral("0");
    ChoisirMode(m, QStringLiteral("Virement"), QDate(2026, 3, 16));
    QCOMPARE(m.value("ModeReglement"), QStringLiteral("Virement"));
    QCOMPARE(m.value("MontantRegle"), QStringLiteral("1 234,50"));
    QCOMPARE(m.value("Etat"), QStringLiteral("Réglé"));
    m[QStringLiteral("MontantRegle")] = QStringLiteral("100");
    ChoisirMode(m, QStringLiteral("Cheque"), QDate(2026, 3, 16));
    QCOMPARE(m.value("MontantRegle"), QStringLiteral("100"));
    // Less than one unit paid is something paid: kept.
    m[QStringLiteral("MontantRegle")] = QStringLiteral("0,50");
    ChoisirMode(m, QStringLiteral("Virement"), QDate(2026, 3, 16));
    QCOMPARE(m.value("MontantRegle"), QStringLiteral("0,50"));
  }

  void suggestions() {
    const QString long55 = QString(55, u'x').replace(0, 5, QStringLiteral("ETUDE"));
    const QStringList items = Suggestions({{QStringLiteral("MAINTENANCE"), 120.5},
                                           {QStringLiteral("MAINTENANCE"), 99.0},
                                           {long55, 1234.25},
                                           {QString(), QVariant()},
                                           {QStringLiteral("Audit"), 800.0}});
    QCOMPARE(items.size(), 4);  // each article once, with its first price
    QCOMPARE(items.at(0).size(), 60 + 5);
    QString article, prix;
    LireSuggestion(items.at(0), &article, &prix);
    QCOMPARE(article, QStringLiteral("MAINTENANCE"));
    QCOMPARE(prix, QStringLiteral("120,5"));
    LireSuggestion(items.at(1), &article, &prix);
    QCOMPARE(article, long55);
    QCOMPARE(prix, QStringLiteral("1234,25"));
    LireSuggestion(items.at(2), &article, &prix);
    QCOMPARE(article, QString());  // a document without first line: one blank suggestion
    QCOMPARE(RechercherArticle(items, QStringLiteral("aud")), 3);
    QCOMPARE(RechercherArticle(items, QStringLiteral("etu")), 1);
    QCOMPARE(RechercherArticle(items, QStringLiteral("zzz")), -1);
    QCOMPARE(RechercherArticle(items, QString()), 0);
  }
};

QTEST_APPLESS_MAIN(TstReglesFinance)
#include "tst_reglesfinance.moc"
