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
  // Every reading is the one reader of typed numbers: "1.234,56" is 1234.56 in the live totals
  // as in the save, a currency or a percent sign after the figure is read past.
  void lectures_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("montant");  // ValeurMontant
    QTest::addColumn<double>("nombre");   // ValeurNombre
    QTest::newRow("blanc ordinaire des milliers") << "1 234,50" << 1234.5 << 1234.5;
    QTest::newRow("virgule") << "12,75" << 12.75 << 12.75;
    QTest::newRow("point") << "12.75" << 12.75 << 12.75;
    QTest::newRow("séparateur insécable de Qt")
        << QStringLiteral("1\u202F234,50") << 1234.5 << 1234.5;
    QTest::newRow("espace insécable") << QStringLiteral("1\u00A0234,50") << 1234.5 << 1234.5;
    QTest::newRow("milliers à l'allemande") << "1.234,56" << 1234.56 << 1234.56;
    QTest::newRow("milliers et euros") << "1 200,50 €" << 1200.5 << 1200.5;
    QTest::newRow("taux en pour cent") << "12,5 %" << 12.5 << 12.5;
    QTest::newRow("signe et suite") << " -3,5 EUR" << -3.5 << -3.5;
    QTest::newRow("sans chiffre") << "abc" << 0.0 << 0.0;
    QTest::newRow("vide") << "" << 0.0 << 0.0;
    QTest::newRow("demi vers le pair") << "0,125" << 0.12 << 0.125;
    QTest::newRow("quantité un virgule cinq") << "1,5" << 1.5 << 1.5;
    QTest::newRow("nombre suivi de mots") << "2,5 jours" << 2.5 << 2.5;
  }
  void lectures() {
    QFETCH(QString, texte);
    QFETCH(double, montant);
    QCOMPARE(ValeurMontant(texte), montant);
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

  // A line counts when it has an article: one without shows no totals and counts for nothing
  // (the totals are what the save stores and reopening shows), and one with a price refuses the
  // save, named.
  void lignesSansArticleEtSansTVA() {
    Champs c = document({QStringLiteral("A|1|100|20")});
    c[QStringLiteral("PUHT2")] = QStringLiteral("50,00");
    c[QStringLiteral("TTC2")] = QStringLiteral("60,00");
    CalculerTotaux(c, QStringLiteral("20"));
    QCOMPARE(c.value("PUHT2"), QString());
    QCOMPARE(c.value("TTC2"), QString());
    QCOMPARE(c.value("TotalHT"), QStringLiteral("100,00"));
    QCOMPARE(c.value("TotalTTC"), QStringLiteral("120,00"));
    QCOMPARE(LigneSansArticle(c), QString());
    // A quantity and a price without article: the totals leave it out, the save is refused.
    c[QStringLiteral("Quantite3")] = QStringLiteral("2");
    c[QStringLiteral("Montant3")] = QStringLiteral("100");
    CalculerTotaux(c, QStringLiteral("20"));
    QCOMPARE(c.value("TotalTTC"), QStringLiteral("120,00"));
    QCOMPARE(LigneSansArticle(c),
             QStringLiteral("La ligne 3 a un prix mais aucun article : aucun total ne la "
                            "compterait. Saisissez son article, ou effacez son prix et sa "
                            "quantité."));
    // What the pass once filled in a line emptied since (a quantity, a price of 0) is no amount:
    // the save clears it.
    c[QStringLiteral("Montant3")] = QStringLiteral("0,00");
    QCOMPARE(LigneSansArticle(c), QString());
    Arreter(c, QStringLiteral("20"));
    QCOMPARE(c.value("Quantite3"), QString());
    QCOMPARE(c.value("Montant3"), QString());
    QCOMPARE(c.value("TotalTTC"), QStringLiteral("120,00"));

    // A document without VAT (equal totals) shows the rate 0 where both line totals are equal.
    Champs s = document({QStringLiteral("Sans TVA|1|100|0")});
    s[QStringLiteral("PUHT1")] = s[QStringLiteral("TTC1")] = QStringLiteral("100,00");
    s[QStringLiteral("TotalHT")] = s[QStringLiteral("TotalTTC")] = QStringLiteral("100,00");
    CalculerTotaux(s, QStringLiteral("20"));
    QCOMPARE(s.value("TVA1"), QStringLiteral("0"));
    QCOMPARE(s.value("TotalTTC"), QStringLiteral("100,00"));
  }

  // A decimal discount survives reopening and a payment: the load reads the percentage back
  // from the stored discount and totals, decimals kept, and the pass then gives the stored
  // totals again (12,5 % of 1 200,00 TTC: 150,00; 1 050,00 TTC, never 12 % and 1 056,00).
  void remiseDecimaleRelue_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<QString>("pourcentage");
    QTest::addColumn<QString>("remise");
    QTest::addColumn<QString>("totalHT");
    QTest::addColumn<QString>("totalTTC");
    QTest::newRow("12,5 %") << "Facture" << QStringList{QStringLiteral("Audit|1|1000|20")} << "12,5"
                            << "150,00"
                            << "875,00"
                            << "1 050,00";
    QTest::newRow("7,25 % sur des centimes")
        << "Facture"
        << QStringList{QStringLiteral("Conseil|3|333,33|20"), QStringLiteral("Frais|1|19,99|5,5")}
        << "7,25"
        << "88,53"
        << "946,03"
        << "1 132,55";
    QTest::newRow("entier") << "Devis" << QStringList{QStringLiteral("Pose|2|100|20")} << "10"
                            << "24,00"
                            << "180,00"
                            << "216,00";
    QTest::newRow("avoir à 12,5 %")
        << "Avoir" << QStringList{QStringLiteral("Audit|1|1000|20")} << "12,5"
        << "-150,00"
        << "-875,00"
        << "-1 050,00";
  }
  void remiseDecimaleRelue() {
    QFETCH(QString, type);
    QFETCH(QStringList, lignes);
    QFETCH(QString, pourcentage);
    Champs c = document(lignes, pourcentage);
    c[QStringLiteral("TypeDocument")] = type;
    Arreter(c, QStringLiteral("20"));
    QTEST(c.value("Remise"), "remise");
    QTEST(c.value("TotalHT"), "totalHT");
    QTEST(c.value("TotalTTC"), "totalTTC");
    // Stored: the percentage is no column. Loaded: read back from the discount.
    Champs relu = c;
    relu[QStringLiteral("Pourcentage")].clear();
    for (int n = 1; n <= kLignes; ++n) relu[Champ("PUHT", n)] = relu[Champ("TTC", n)] = QString();
    PourcentageCharge(relu, QStringLiteral("20"));
    QCOMPARE(relu.value("Pourcentage"), pourcentage);
    // The pass a second later, then a payment of the whole total, change nothing.
    CalculerTotaux(relu, QStringLiteral("20"));
    QCOMPARE(relu.value("TotalTTC"), c.value("TotalTTC"));
    QCOMPARE(relu.value("TotalHT"), c.value("TotalHT"));
    QCOMPARE(relu.value("Remise"), c.value("Remise"));
    ChoisirMode(relu, QStringLiteral("Virement"), QDate(2026, 3, 16));
    Arreter(relu, QStringLiteral("20"));
    QCOMPARE(relu.value("TotalTTC"), c.value("TotalTTC"));
    QCOMPARE(relu.value("MontantRegle"), c.value("TotalTTC"));
    QCOMPARE(relu.value("Etat"), QStringLiteral("Réglé"));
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
                                   << "Non réglé"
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
    // A document cancelled (an invoice by its credit note) stays cancelled whatever is paid:
    // a payment typed on it never brings it back into the figures.
    QTest::newRow("facture annulée payée") << "360"
                                           << "360,00"
                                           << "Annulée"
                                           << "Annulée"
                                           << "16/03/2026";
    QTest::newRow("facture annulée payée en partie") << "100"
                                                     << "360,00"
                                                     << "Annulée"
                                                     << "Annulée"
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
  // invoice named in its object and, as the link the figures pair them by, in its payment
  // terms; the external reference kept; nothing paid. Its total is the invoice's, turned, to the
  // cent: a deduction line of the invoice gives back (a negative quantity), a decimal discount
  // keeps its decimals.
  void avoir_data() {
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<QString>("pourcentage");
    QTest::addColumn<QString>("objet");
    QTest::addColumn<QString>("totalHT");
    QTest::addColumn<QString>("totalTTC");
    const QStringList deux{QStringLiteral("Pose|1|1000|20"), QStringLiteral("Dépose|2|250|20")};
    QTest::newRow("facture numérotée") << "12" << deux << ""
                                       << "Avoir relatif à la facture n° 12"
                                       << "-1 500,00"
                                       << "-1 800,00";
    QTest::newRow("facture sans numéro") << "" << deux << ""
                                         << "Avoir relatif à la facture du 09/03/2026 (réf. 3-41)"
                                         << "-1 500,00"
                                         << "-1 800,00";
    QTest::newRow("remise de 10 %") << "12" << deux << "10"
                                    << "Avoir relatif à la facture n° 12"
                                    << "-1 350,00"
                                    << "-1 620,00";
    QTest::newRow("remise de 12,5 %") << "12" << deux << "12,5"
                                      << "Avoir relatif à la facture n° 12"
                                      << "-1 312,50"
                                      << "-1 575,00";
    QTest::newRow("ligne de déduction")
        << "12"
        << QStringList{QStringLiteral("Pose|1|1000|20"), QStringLiteral("Acompte déduit|1|-300|20")}
        << ""
        << "Avoir relatif à la facture n° 12"
        << "-700,00"
        << "-840,00";
  }
  void avoir() {
    QFETCH(QString, numero);
    QFETCH(QStringList, lignes);
    QFETCH(QString, pourcentage);
    Champs f = document(lignes, pourcentage);
    Arreter(f, QStringLiteral("20"));
    const QString totalFacture = f.value(QStringLiteral("TotalTTC"));
    f[QStringLiteral("Num")] = QStringLiteral("41");
    f[QStringLiteral("NumSoc")] = QStringLiteral("3");
    f[QStringLiteral("Numero")] = numero;
    f[QStringLiteral("Ref")] = QStringLiteral("3-41");
    f[QStringLiteral("Reference")] = QStringLiteral("Commande 2026-118");
    f[QStringLiteral("DateCreation")] = QStringLiteral("09/03/2026");
    f[QStringLiteral("Etat")] = QStringLiteral("Réglé");
    f[QStringLiteral("MontantRegle")] = f.value(QStringLiteral("TotalTTC"));
    f[QStringLiteral("DateReglement")] = QStringLiteral("11/03/2026");
    f[QStringLiteral("Conditions")] = QStringLiteral("A réception");
    // As loaded: the percentage is no column, the load reads it back.
    f[QStringLiteral("Pourcentage")].clear();
    const Champs a = ChampsAvoir(f, QDate(2026, 3, 16), QStringLiteral("20"));
    QCOMPARE(a.value("TypeDocument"), QStringLiteral("Avoir"));
    QCOMPARE(a.value("DateCreation"), QStringLiteral("16/03/2026"));
    QCOMPARE(a.value("Objet"), QFETCH_VALUE(objet));
    QCOMPARE(a.value("Conditions"), QStringLiteral("Avoir relatif à facture 3-41"));
    QCOMPARE(a.value("Reference"), QStringLiteral("Commande 2026-118"));
    for (const char *vide : {"Num", "Numero", "Etat", "MontantRegle", "DateReglement"})
      QVERIFY2(a.value(QString::fromLatin1(vide)).isEmpty(), vide);
    QCOMPARE(a.value("Montant1"), QStringLiteral("-1 000,00"));
    QCOMPARE(a.value("TotalHT"), QFETCH_VALUE(totalHT));
    QCOMPARE(a.value("TotalTTC"), QFETCH_VALUE(totalTTC));
    QCOMPARE(a.value("TotalTTC"), QStringLiteral("-") + totalFacture);
    QCOMPARE(a.value("Pourcentage"), pourcentage);
    // Its own totals pass gives the same figures.
    Champs encore = a;
    Arreter(encore, QStringLiteral("20"));
    QCOMPARE(encore.value("TotalTTC"), a.value("TotalTTC"));
  }

  // What a save writes: every unit price in the amounts' form with the sign the type gives it,
  // then the totals pass. A credit note is deducted however it was typed, each of its lines (a
  // line typed without "-" beside a negative one is deducted too: -1 050,00 HT, never -950,00);
  // other documents keep the prices as typed, a negative line of a quote deducts.
  void arreter_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<QString>("remise");
    QTest::addColumn<QString>("montant1");
    QTest::addColumn<QString>("totalHT");
    QTest::addColumn<QString>("totalTTC");
    const QStringList positives{QStringLiteral("Geste|1|100|20")};
    QTest::newRow("avoir tapé positif") << "Avoir" << positives << ""
                                        << "-100,00"
                                        << "-100,00"
                                        << "-120,00";
    QTest::newRow("avoir tapé négatif")
        << "Avoir" << QStringList{QStringLiteral("Geste|1|-100|20")} << ""
        << "-100,00"
        << "-100,00"
        << "-120,00";
    QTest::newRow("avoir de lignes de signes mêlés")
        << "Avoir"
        << QStringList{QStringLiteral("Prestation|1|-1000|20"), QStringLiteral("Frais|1|50|20")}
        << ""
        << "-1 000,00"
        << "-1 050,00"
        << "-1 260,00";
    QTest::newRow("avoir d'une quantité rendue")
        << "Avoir"
        << QStringList{QStringLiteral("Prestation|1|1000|20"), QStringLiteral("Retenue|-1|50|20")}
        << ""
        << "-1 000,00"
        << "-950,00"
        << "-1 140,00";
    QTest::newRow("avoir tapé positif avec remise") << "Avoir" << positives << "12"
                                                    << "-100,00"
                                                    << "-90,00"
                                                    << "-108,00";
    QTest::newRow("facture tapée positive") << "Facture" << positives << ""
                                            << "100,00"
                                            << "100,00"
                                            << "120,00";
    QTest::newRow("devis d'une remise commerciale négative")
        << "Devis" << QStringList{QStringLiteral("Remise|1|-100|20")} << ""
        << "-100,00"
        << "-100,00"
        << "-120,00";
  }
  void arreter() {
    QFETCH(QString, type);
    QFETCH(QStringList, lignes);
    QFETCH(QString, remise);
    Champs c = document(lignes, {}, remise);
    c[QStringLiteral("TypeDocument")] = type;
    // The live totals already count each line with its type's sign.
    Champs vivant = c;
    CalculerTotaux(vivant, QStringLiteral("20"));
    Arreter(c, QStringLiteral("20"));
    QTEST(c.value(QStringLiteral("Montant1")), "montant1");
    QTEST(c.value(QStringLiteral("TotalHT")), "totalHT");
    QTEST(c.value(QStringLiteral("TotalTTC")), "totalTTC");
    QCOMPARE(vivant.value(QStringLiteral("TotalTTC")), c.value(QStringLiteral("TotalTTC")));
    // Arrêter again changes nothing: what is written reads back the same.
    Champs encore = c;
    Arreter(encore, QStringLiteral("20"));
    QCOMPARE(encore, c);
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
