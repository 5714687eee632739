// The finance figures as an accountant recounts them, on both engines. Each case of the table
// writes its documents through the finance window's own record and rules (typed texts, the
// credit note made from an invoice, reopening, payments), then reads every figure, report and
// print that shows them: the dashboard's turnover (12 months and financial year), "Montant des
// factures émises" with its month's detail, the number of invoices, "Top clients", "Top
// produits", the turnover print, "Créances" and its print, the campaign's invoiced amount, the
// company filter of the clients owing, the report "Documents financiers depuis le" and the
// print of a stored document (its lines' signs, totals, tax and discount percentage). The
// expected figures are counted by hand from the documents each case writes (in its comments),
// never from the rules under test.
#include <QFile>
#include <QtTest>

#include "common/horloge.h"
#include "common/message.h"
#include "common/principale.h"
#include "companies/filtrespredefinis.h"
#include "data/chiffreaffaires.h"
#include "data/sql.h"
#include "documents/fusion.h"
#include "documents/impression.h"
#include "finance/documentfinance.h"
#include "finance/pagefinance.h"
#include "reports/requeteexecution.h"
#include "reports/requetesbibliotheque.h"
#include "reports/statcampagne.h"
#include "reports/tableaudonnees.h"
#include "reports/tableauregles.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"
#include "support/textepdf.h"
#include "tableaubanc.h"

using ReglesFinance::Champs;

namespace {

// "ALPHA=600;BETA=1200" -> {ALPHA: 600, BETA: 1200}.
QMap<QString, double> montants(const QString &texte) {
  QMap<QString, double> m;
  for (const QString &p : texte.split(u';', Qt::SkipEmptyParts))
    m.insert(p.section(u'=', 0, 0), p.section(u'=', 1).toDouble());
  return m;
}

QString texte(const QMap<QString, double> &m) {
  QStringList l;
  for (auto it = m.cbegin(); it != m.cend(); ++it)
    l << it.key() + u'=' + QString::number(it.value(), 'f', 2);
  return l.join(u';');
}

DonneesTableau::Resultat lire(const Filtre &f) {
  return DonneesTableau::LecteurCommun()(f);
}

double somme(const QList<QVariantList> &lignes, int colonne) {
  double s = 0;
  for (const QVariantList &l : lignes) s += l.value(colonne).toDouble();
  return std::nearbyint(s * 100) / 100;
}

// The documents of a case, written as the finance window writes them.
class Ecritures {
 public:
  QStringList avis;  // what the saves told

  qint64 societe(const QString &nom) {
    const qint64 n = BancTableau::societe(
        nom, {{QStringLiteral("DateCreation"), BancTableau::dh("2026-01-05 09:00")},
              {QStringLiteral("DateClient"), BancTableau::dh("2026-01-05 09:00")},
              {QStringLiteral("Categorie"), QStringLiteral("CLIENT")}});
    m_noms.insert(n, nom);
    // Reached by the campaign of the day before the documents.
    BancTableau::evenement(n, QStringLiteral("Paul"), "2026-03-15 09:00",
                           QStringLiteral("(CPG7) Envoi réussi"));
    return n;
  }

  // A new document typed in the window: "article|quantité|prix|tva" per line.
  qint64 document(qint64 soc, const QString &type, const QStringList &lignes,
                  const QString &pourcentage = {}, QString *refus = nullptr) {
    Champs c;
    c[QStringLiteral("TypeDocument")] = type;
    c[QStringLiteral("DateCreation")] = QStringLiteral("16/03/2026");
    c[QStringLiteral("Utilisateur")] = QStringLiteral("Paul");
    int n = 1;
    for (const QString &l : lignes) {
      const QStringList p = l.split(u'|');
      c[ReglesFinance::Champ("Article", n)] = p.value(0);
      c[ReglesFinance::Champ("Quantite", n)] = p.value(1);
      c[ReglesFinance::Champ("Montant", n)] = p.value(2);
      c[ReglesFinance::Champ("TVA", n)] = p.value(3);
      ++n;
    }
    c[QStringLiteral("Pourcentage")] = pourcentage;
    // The window's pass runs every second while the user types.
    ReglesFinance::CalculerTotaux(c, QStringLiteral("20"));
    return ecrire(c, soc, 0, refus);
  }

  // "Créer l'avoir correspondant" on stored invoice `facture`.
  qint64 avoirDe(qint64 facture) {
    const DocumentFinance::Chargement d = charger(facture);
    Champs a = ReglesFinance::ChampsAvoir(d.champs, Horloge::aujourdhui(), QStringLiteral("20"));
    return ecrire(a, d.numSoc, facture);
  }

  // Reopened, changed as `changer` says, saved.
  void modifier(qint64 num, const std::function<void(Champs &)> &changer) {
    DocumentFinance::Chargement d = charger(num);
    ReglesFinance::CalculerTotaux(d.champs, QStringLiteral("20"));
    changer(d.champs);
    ReglesFinance::CalculerTotaux(d.champs, QStringLiteral("20"));
    ecrire(d.champs, d.numSoc, 0);
  }

  // "Annuler l'élément financier".
  void annuler(qint64 num) {
    modifier(num, [](Champs &c) { c[QStringLiteral("Etat")] = QStringLiteral("Annulée"); });
  }

  // A payment typed in the paid amount (its change event sets the state and date).
  void payer(qint64 num, const QString &montant) {
    modifier(num, [&montant](Champs &c) {
      c[QStringLiteral("MontantRegle")] = montant;
      ReglesFinance::EtatReglement(c, Horloge::aujourdhui());
    });
  }

  QString nom(qint64 soc) const { return m_noms.value(soc); }

  QVariantMap ligne(qint64 num) const {
    return Sql::ligne(QStringLiteral("SELECT * FROM Finance WHERE Num = ?"), {num});
  }

 private:
  QHash<qint64, QString> m_noms;

  DocumentFinance::Chargement charger(qint64 num) {
    const DocumentFinance::Chargement d = DocumentFinance::Charger(num, Horloge::aujourdhui());
    if (!d.trouve) qWarning("document %lld introuvable", num);
    return d;
  }

  qint64 ecrire(Champs &c, qint64 soc, qint64 annulee, QString *refus = nullptr) {
    DocumentFinance::Origine o;
    o.numSoc = soc;
    o.utilisateur = QStringLiteral("Paul");
    o.maintenant = Horloge::maintenant();
    o.sourceAnnulee = annulee;
    const DocumentFinance::Sauvegarde s = DocumentFinance::Enregistrer(c, o);
    if (refus) *refus = s.message;
    if (s.issue != DocumentFinance::Issue::Ecrit) return 0;
    if (!s.avis.isEmpty()) avis << s.avis;
    return s.num;
  }
};

}  // namespace

class TstChiffresFinance : public QObject {
  Q_OBJECT

  // Writes the documents of case `cas`; what each writing must have told is checked there.
  static void ecrireCas(const QString &cas, Ecritures &e) {
    if (cas == u"annulée et avoir saisi"_qs) {
      // ALPHA: F1 1 200,00 TTC cancelled by hand (no credit note); F2 1 200,00 valid; a credit
      // note typed by hand for F2, of the same total, typed positive: -1 200,00; F3 600,00.
      // Turnover 1 200 - 1 200 + 600 = 600; owed the same (nothing paid, nothing paid back).
      const qint64 alpha = e.societe(QStringLiteral("ALPHA"));
      e.annuler(e.document(alpha, QStringLiteral("Facture"), {QStringLiteral("Audit|1|1000|20")}));
      e.document(alpha, QStringLiteral("Facture"), {QStringLiteral("Conseil|1|1000|20")});
      e.document(alpha, QStringLiteral("Avoir"), {QStringLiteral("Geste commercial|1|1000|20")});
      e.document(alpha, QStringLiteral("Facture"), {QStringLiteral("Formation|1|500|20")});
      // BETA: F4 2 400,00 credited by "Créer l'avoir correspondant" (both out of every figure);
      // F5 1 200,00 paid in full. Turnover 1 200, owed 0.
      const qint64 beta = e.societe(QStringLiteral("BETA"));
      const qint64 f4 =
          e.document(beta, QStringLiteral("Facture"), {QStringLiteral("Audit|2|1000|20")});
      const qint64 a4 = e.avoirDe(f4);
      QCOMPARE(e.ligne(f4).value(QStringLiteral("Etat")).toString(), QStringLiteral("Annulée"));
      QCOMPARE(e.ligne(a4).value(QStringLiteral("Conditions")).toString(),
               ChiffreAffaires::LienAvoir(beta, f4));
      QCOMPARE(e.ligne(a4).value(QStringLiteral("TotalTTC")).toDouble(), -2400.0);
      const qint64 f5 =
          e.document(beta, QStringLiteral("Facture"), {QStringLiteral("Conseil|1|1000|20")});
      e.payer(f5, QStringLiteral("1 200,00"));
      QCOMPARE(e.ligne(f5).value(QStringLiteral("Etat")).toString(), QStringLiteral("Réglé"));
      QVERIFY2(e.avis.isEmpty(), qPrintable(e.avis.join(u'\n')));
    } else if (cas == u"avoir partiel"_qs) {
      // GAMMA: F6 1 200,00 credited, then its credit note edited to 250,00 HT: -300,00 TTC. The
      // invoice counts again, unpaid; the credit note is deducted for what it says.
      // Turnover 1 200 - 300 = 900, owed the same.
      const qint64 gamma = e.societe(QStringLiteral("GAMMA"));
      const qint64 f6 =
          e.document(gamma, QStringLiteral("Facture"), {QStringLiteral("Audit|1|1000|20")});
      const qint64 a6 = e.avoirDe(f6);
      QVERIFY(e.avis.isEmpty());
      e.modifier(a6, [](Champs &c) { c[QStringLiteral("Montant1")] = QStringLiteral("250"); });
      QCOMPARE(e.ligne(a6).value(QStringLiteral("TotalTTC")).toDouble(), -300.0);
      QCOMPARE(e.ligne(f6).value(QStringLiteral("Etat")).toString(), QStringLiteral("Non réglé"));
      QCOMPARE(e.avis.size(), 1);
      QVERIFY2(e.avis.first().startsWith(QStringLiteral("La facture n° ")) &&
                   e.avis.first().contains(QStringLiteral("n'est plus annulée")),
               qPrintable(e.avis.first()));
    } else if (cas == u"avoir d'une seconde ligne"_qs) {
      // DELTA: F7 1 200,00 credited, then carriage added to the credit note, typed without "-":
      // 1 000 + 50 deducted, -1 260,00 TTC. The invoice counts again.
      // Turnover 1 200 - 1 260 = -60; owed the same: the firm owes 60.
      const qint64 delta = e.societe(QStringLiteral("DELTA"));
      const qint64 f7 =
          e.document(delta, QStringLiteral("Facture"), {QStringLiteral("Audit|1|1000|20")});
      const qint64 a7 = e.avoirDe(f7);
      e.modifier(a7, [](Champs &c) {
        c[QStringLiteral("Article2")] = QStringLiteral("Frais de port");
        c[QStringLiteral("Quantite2")] = QStringLiteral("1");
        c[QStringLiteral("Montant2")] = QStringLiteral("50");
        c[QStringLiteral("TVA2")] = QStringLiteral("20");
      });
      QCOMPARE(e.ligne(a7).value(QStringLiteral("TotalTTC")).toDouble(), -1260.0);
      QCOMPARE(e.ligne(a7).value(QStringLiteral("Montant2")).toDouble(), -50.0);
      QCOMPARE(e.ligne(f7).value(QStringLiteral("Etat")).toString(), QStringLiteral("Non réglé"));
      QCOMPARE(e.avis.size(), 1);
    } else if (cas == u"signes mêlés"_qs) {
      // EPSILON: an invoice 2 x 1 000 less a deduction line of -500: 1 500 HT, 1 800,00 TTC; a
      // credit note typed with a line of -1 000 and one of 50 without "-": both deducted,
      // -1 050 HT, -1 260,00 TTC (never -950 HT). Turnover 1 800 - 1 260 = 540, owed the same.
      const qint64 epsilon = e.societe(QStringLiteral("EPSILON"));
      const qint64 f = e.document(
          epsilon, QStringLiteral("Facture"),
          {QStringLiteral("Prestation|2|1000|20"), QStringLiteral("Acompte déduit|1|-500|20")});
      QCOMPARE(e.ligne(f).value(QStringLiteral("TotalHT")).toDouble(), 1500.0);
      const qint64 a =
          e.document(epsilon, QStringLiteral("Avoir"),
                     {QStringLiteral("Prestation|1|-1000|20"), QStringLiteral("Frais|1|50|20")});
      QCOMPARE(e.ligne(a).value(QStringLiteral("TotalHT")).toDouble(), -1050.0);
      QCOMPARE(e.ligne(a).value(QStringLiteral("TotalTTC")).toDouble(), -1260.0);
    } else if (cas == u"remise décimale"_qs) {
      // ZETA: 1 000 HT at 20 % less 12,5 %: discount 150,00, 875,00 HT, 1 050,00 TTC; reopened
      // and paid in full, its totals stay. Turnover 1 050, owed 0.
      const qint64 zeta = e.societe(QStringLiteral("ZETA"));
      const qint64 f = e.document(zeta, QStringLiteral("Facture"),
                                  {QStringLiteral("Audit|1|1000|20")}, QStringLiteral("12,5"));
      QCOMPARE(e.ligne(f).value(QStringLiteral("TotalTTC")).toDouble(), 1050.0);
      QCOMPARE(e.ligne(f).value(QStringLiteral("Remise")).toDouble(), 150.0);
      e.modifier(f, [](Champs &c) {
        QCOMPARE(c.value(QStringLiteral("Pourcentage")), QStringLiteral("12,5"));
        QCOMPARE(c.value(QStringLiteral("TotalTTC")), QStringLiteral("1 050,00"));
        ReglesFinance::ChoisirMode(c, QStringLiteral("Virement"), Horloge::aujourdhui());
      });
      const QVariantMap l = e.ligne(f);
      QCOMPARE(l.value(QStringLiteral("TotalTTC")).toDouble(), 1050.0);
      QCOMPARE(l.value(QStringLiteral("TotalHT")).toDouble(), 875.0);
      QCOMPARE(l.value(QStringLiteral("MontantRegle")).toDouble(), 1050.0);
      QCOMPARE(l.value(QStringLiteral("Etat")).toString(), QStringLiteral("Réglé"));
    } else if (cas == u"ligne sans désignation"_qs) {
      // ETA: a line of 2 x 100 without article refuses the save (nothing stored); with its
      // article: 1 000 + 200 HT, 1 440,00 TTC. Turnover 1 440, owed the same.
      const qint64 eta = e.societe(QStringLiteral("ETA"));
      QString refus;
      QCOMPARE(
          e.document(eta, QStringLiteral("Facture"),
                     {QStringLiteral("Audit|1|1000|20"), QStringLiteral("|2|100|20")}, {}, &refus),
          qint64(0));
      QVERIFY2(refus.startsWith(QStringLiteral("La ligne 2 a un prix mais aucun article")),
               qPrintable(refus));
      QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Finance")).toInt(), 0);
      const qint64 f =
          e.document(eta, QStringLiteral("Facture"),
                     {QStringLiteral("Audit|1|1000|20"), QStringLiteral("Déplacement|2|100|20")});
      QCOMPARE(e.ligne(f).value(QStringLiteral("TotalTTC")).toDouble(), 1440.0);
    } else if (cas == u"règlements"_qs) {
      // THETA: F 1 200,00 paid 400 (owed whole while not settled); F 600,00 paid in full; a
      // credit note of -120,00 paid back; one of -60,00 not paid back.
      // Turnover 1 200 + 600 - 120 - 60 = 1 620; owed 1 200 - 60 = 1 140.
      const qint64 theta = e.societe(QStringLiteral("THETA"));
      const qint64 f1 =
          e.document(theta, QStringLiteral("Facture"), {QStringLiteral("Audit|1|1000|20")});
      e.payer(f1, QStringLiteral("400"));
      QCOMPARE(e.ligne(f1).value(QStringLiteral("Etat")).toString(),
               QStringLiteral("Réglé partiellement"));
      const qint64 f2 =
          e.document(theta, QStringLiteral("Facture"), {QStringLiteral("Conseil|1|500|20")});
      e.payer(f2, QStringLiteral("600,00"));
      const qint64 a1 =
          e.document(theta, QStringLiteral("Avoir"), {QStringLiteral("Geste|1|100|20")});
      e.payer(a1, QStringLiteral("-120,00"));
      QCOMPARE(e.ligne(a1).value(QStringLiteral("Etat")).toString(), QStringLiteral("Réglé"));
      e.document(theta, QStringLiteral("Avoir"), {QStringLiteral("Retard|1|50|20")});
    } else if (cas == u"avoir annulé"_qs) {
      // IOTA: F 1 200,00 credited by "Créer l'avoir correspondant", then that credit note
      // cancelled ("Annuler l'élément financier"): the invoice counts again, unpaid, and says
      // so; the cancelled credit note counts nowhere. A credit note of -120,00 typed by hand and
      // cancelled is deducted from nothing. Turnover 1 200, owed the same.
      const qint64 iota = e.societe(QStringLiteral("IOTA"));
      const qint64 f =
          e.document(iota, QStringLiteral("Facture"), {QStringLiteral("Audit|1|1000|20")});
      const qint64 a = e.avoirDe(f);
      QVERIFY(e.avis.isEmpty());
      e.annuler(a);
      QCOMPARE(e.ligne(a).value(QStringLiteral("Etat")).toString(), QStringLiteral("Annulée"));
      QCOMPARE(e.ligne(f).value(QStringLiteral("Etat")).toString(), QStringLiteral("Non réglé"));
      QCOMPARE(e.avis.size(), 1);
      QVERIFY2(e.avis.first().contains(QStringLiteral("n'est plus annulée")),
               qPrintable(e.avis.first()));
      e.annuler(e.document(iota, QStringLiteral("Avoir"), {QStringLiteral("Geste|1|100|20")}));
      QCOMPARE(e.avis.size(), 1);
    } else {
      QFAIL("cas inconnu");
    }
  }

 private slots:
  // Each case's figures as counted by hand. `rapport`: the groups of "Documents financiers
  // depuis le" with their total including VAT; `produits`: "Top produits" (lines 1 to 3, HT,
  // every invoice and credit note the turnover counts).
  void chaqueChiffre_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("cas");
    QTest::addColumn<double>("chiffre");
    QTest::addColumn<double>("chiffreHT");
    QTest::addColumn<int>("factures");
    QTest::addColumn<double>("creances");
    QTest::addColumn<QString>("clients");
    QTest::addColumn<QString>("enCreance");
    QTest::addColumn<QString>("rapport");
    QTest::addColumn<QString>("produits");
    for (const auto &paire : {std::pair{Support::Moteur::SQLite, "sqlite"},
                              std::pair{Support::Moteur::MariaDB, "mariadb"}}) {
      const Support::Moteur moteur = paire.first;
      const char *nomMoteur = paire.second;
      const auto l = [&](const char *cas, double chiffre, double ht, int factures, double creances,
                         const char *clients, const char *enCreance, const char *rapport,
                         const char *produits) {
        QTest::newRow(qPrintable(
            QStringLiteral("%1 %2").arg(QString::fromLatin1(nomMoteur), QString::fromUtf8(cas))))
            << moteur << QString::fromUtf8(cas) << chiffre << ht << factures << creances
            << QString::fromUtf8(clients) << QString::fromUtf8(enCreance)
            << QString::fromUtf8(rapport) << QString::fromUtf8(produits);
      };
      l("annulée et avoir saisi", 1800, 1500, 3, 600, "ALPHA=600;BETA=1200", "ALPHA",
        "Avoir=-1200;Avoir d'une facture annulée=-2400;Facture=3000;Facture annulée=3600",
        "Conseil=2000;Formation=500;Geste commercial=-1000");
      l("avoir partiel", 900, 750, 1, 900, "GAMMA=900", "GAMMA", "Avoir=-300;Facture=1200",
        "Audit=750");
      l("avoir d'une seconde ligne", -60, -50, 1, -60, "DELTA=-60", "", "Avoir=-1260;Facture=1200",
        "Audit=0;Frais de port=-50");
      l("signes mêlés", 540, 450, 1, 540, "EPSILON=540", "EPSILON", "Avoir=-1260;Facture=1800",
        "Acompte déduit=-500;Frais=-50;Prestation=1000");
      l("remise décimale", 1050, 875, 1, 0, "ZETA=1050", "", "Facture=1050", "Audit=1000");
      l("ligne sans désignation", 1440, 1200, 1, 1440, "ETA=1440", "ETA", "Facture=1440",
        "Audit=1000;Déplacement=200");
      l("règlements", 1620, 1350, 2, 1140, "THETA=1620", "THETA", "Avoir=-180;Facture=1800",
        "Audit=1000;Conseil=500;Geste=-100;Retard=-50");
      l("avoir annulé", 1200, 1000, 1, 1200, "IOTA=1200", "IOTA",
        "Avoir annulé=-1320;Facture=1200", "Audit=1000");
    }
  }
  void chaqueChiffre() {
    QFETCH(QString, cas);
    QFETCH(double, chiffre);
    QFETCH(double, chiffreHT);
    QFETCH(int, factures);
    QFETCH(double, creances);
    QFETCH(QString, clients);
    QFETCH(QString, enCreance);
    QFETCH(QString, rapport);
    QFETCH(QString, produits);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Systeme::RepondeurEnregistreur repondeur(1);
    const QDateTime maintenant = Horloge::maintenant();
    Ecritures e;
    ecrireCas(cas, e);
    if (QTest::currentTestFailed()) return;

    const auto premier = [](const Filtre &f) {
      const DonneesTableau::Resultat r = lire(f);
      return r.ok && !r.lignes.isEmpty() ? r.lignes.first().value(0) : QVariant(u"?"_qs);
    };
    const QDate d12 = ReglesTableau::Debut12Mois(maintenant.date());
    const QDate dex = ReglesTableau::DebutExercice(maintenant.date(), 1);
    const QList<Filtre> cles = ReglesTableau::RequetesChiffresCles(d12, dex);
    const auto entier = [](double v) {
      return ReglesTableau::TexteEntier(qint64(std::nearbyint(v)));
    };
    QStringList ecarts;
    const auto verifier = [&ecarts](const char *chemin, const QVariant &lu,
                                    const QVariant &attendu) {
      if (lu != attendu)
        ecarts << QStringLiteral("%1 : %2 au lieu de %3")
                      .arg(QString::fromUtf8(chemin), lu.toString(), attendu.toString());
    };

    // The dashboard's key figures, both columns.
    verifier("chiffre 12 mois", ReglesTableau::TexteChiffre(premier(cles.at(2))).value_or(u"0"_qs),
             entier(chiffre));
    verifier("chiffre exercice", ReglesTableau::TexteChiffre(premier(cles.at(3))).value_or(u"0"_qs),
             entier(chiffre));
    verifier("créances 12 mois", ReglesTableau::TexteChiffre(premier(cles.at(4))).value_or(u"0"_qs),
             entier(creances));
    verifier("créances exercice",
             ReglesTableau::TexteChiffre(premier(cles.at(5))).value_or(u"0"_qs), entier(creances));
    // "Montant des factures émises" (its bars, their total, the detail of March), the number and
    // average of the invoices.
    const auto serie = [&](int option) {
      return ReglesTableau::LireSerie(
                 lire(ReglesTableau::RequeteIndicateur(option, {}, d12, maintenant)).lignes, 3,
                 ReglesTableau::PositionExercice(1, 3))
          .total1an;
    };
    verifier("montant des factures émises", serie(2), qint64(std::nearbyint(chiffre)));
    const DonneesTableau::Resultat detail =
        lire(ReglesTableau::RequeteDetailIndicateur(2, 3, {}, d12, maintenant));
    verifier("détail du mois", somme(detail.lignes, 5), chiffre);
    verifier("nombre de factures émises", serie(3), qint64(factures));
    // Top clients, Top produits.
    QMap<QString, double> tops;
    for (const ReglesTableau::LigneTop &t :
         ReglesTableau::TopClients(lire(ReglesTableau::RequeteTopClients(maintenant)).lignes))
      tops.insert(t.texte, ReglesTableau::ValeurMontant(t.montant));
    verifier("top clients", texte(tops), texte(montants(clients)));
    QMap<QString, double> articles;
    for (const ReglesTableau::LigneTop &t :
         ReglesTableau::TopProduits(lire(ReglesTableau::RequeteTopProduits()).lignes))
      articles.insert(t.texte, ReglesTableau::ValeurMontant(t.montant));
    verifier("top produits", texte(articles), texte(montants(produits)));
    // The turnover print and the debts' print: their rows add up to the figures.
    const DonneesTableau::Resultat ca =
        lire(ReglesTableau::ImpressionChiffre(0, maintenant).requete);
    verifier("impression chiffre TTC", somme(ca.lignes, 4), chiffre);
    verifier("impression chiffre HT", somme(ca.lignes, 3), chiffreHT);
    const DonneesTableau::Resultat dus =
        lire(ReglesTableau::ImpressionChiffre(3, maintenant).requete);
    verifier("impression créances", somme(dus.lignes, 4), creances);
    // The campaign of the day before: what it brought in is the turnover of the companies it
    // reached, every company of the case.
    const StatCampagne::Requetes rc =
        StatCampagne::Construire({QStringLiteral("7"), QStringLiteral("15/03/2026 08:00:00"),
                                  QStringLiteral("Mailing"), QStringLiteral("1")});
    verifier("campagne factures", premier(rc.montantFactures).toDouble(), chiffre);
    // The companies the filter "clients en créance" lists: those owing something.
    QStringList owing;
    QSqlQuery q = Sql::executerFiltre(
        QStringLiteral("SELECT RaisonSociale FROM Societes"),
        FiltresPredefinis::Condition(FiltresPredefinis::ClientsEnCreance, maintenant),
        QStringLiteral(" ORDER BY RaisonSociale"));
    while (q.next()) owing << q.value(0).toString();
    verifier("filtre clients en créance", owing.join(u';'), enCreance);
    // The report "Documents financiers depuis le", as shipped: its groups and their totals.
    QFile f(Reporting::FichierParDefaut());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString requete;
    for (const QString &l : Reporting::LireLignes(f.readAll()))
      if (Reporting::PorteTitre(l, QStringLiteral("Documents financiers depuis le")))
        requete = l.section(u';', 2);
    const Reporting::ResultatRapport r =
        Reporting::ExecuterRapport(requete, QStringLiteral("01/03/2026"));
    QVERIFY2(r.erreur.isEmpty(), qPrintable(r.erreur));
    QMap<QString, double> groupes;
    for (const QVariantList &l : r.tableau.lignes)
      groupes[l.value(0).toString()] += l.value(6).toDouble();
    verifier("documents financiers depuis le", texte(groupes), texte(montants(rapport)));
    // The report's page: each group's own total, the cancelled invoices apart.
    const QString page = ModImpression::PageRequete(QStringLiteral("Documents"), r.tableau);
    for (auto it = groupes.cbegin(); it != groupes.cend(); ++it)
      if (!page.contains(QStringLiteral("Total ") + Fusion::EchapperHtml(it.key())))
        ecarts << QStringLiteral("page du rapport : pas de total « %1 »").arg(it.key());
    QVERIFY2(ecarts.isEmpty(), qPrintable(ecarts.join(QStringLiteral("\n"))));
  }

  // The print of a stored document (a letter's finance codes): each line with the sign the
  // document's type gives it, the totals, the tax as the totals' difference and the discount's
  // percentage of the lines, decimals kept, as the finance window shows them.
  void documentImprime_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<QString>("pourcentage");
    QTest::addColumn<QString>("imprime");
    // -1 000 and 50 typed without "-": both deducted; -1 050,00 HT, -210,00 of tax.
    Support::lignesMoteurs(
        "avoir de signes mêlés", QStringLiteral("Avoir"),
        QStringList{QStringLiteral("Prestation|1|-1000|20"), QStringLiteral("Frais|1|50|20")},
        QString(),
        QStringLiteral("Avoir | -1 000,00 -1 000,00 | -50,00 -50,00 | "
                       "-1 050,00 -1 260,00 -210,00 |  "));
    // 1 000 + 2 x 100 HT, 1 440,00 TTC, less 12,5 %: 180,00; 1 050,00 HT, 1 260,00 TTC.
    Support::lignesMoteurs(
        "remise décimale", QStringLiteral("Facture"),
        QStringList{QStringLiteral("Audit|1|1000|20"), QStringLiteral("Déplacement|2|100|20")},
        QStringLiteral("12,5"),
        QStringLiteral("Facture | 1 000,00 1 000,00 | 100,00 200,00 | "
                       "1 050,00 1 260,00 210,00 | 12,5 %"));
  }
  void documentImprime() {
    QFETCH(QString, type);
    QFETCH(QStringList, lignes);
    QFETCH(QString, pourcentage);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Systeme::RepondeurEnregistreur repondeur(2);
    Ecritures e;
    const qint64 soc = e.societe(QStringLiteral("LAMBDA"));
    QVERIFY(e.document(soc, type, lignes, pourcentage) > 0);
    const QString imprime = TraitementChaines::RemplacerTout(
        QStringLiteral("#TypeDocument# | #Montant1# #PUHT1# | #Montant2# #PUHT2# | #TotalHT# "
                       "#TotalTTC# #TotalTVA# | #Pourcentage#"),
        qint32(soc), -2, 0, 0, 0);
    QTEST(QString(imprime).replace(QChar(0xA0), u' '), "imprime");
  }

  // The turnover print, on paper: its HT and TTC columns never run into one another, even when
  // the amounts are wider than the columns' heads ("1 234 569,00 1 481 482,80", not
  // "1 234 569,001 481 482,80").
  void impressionColonnes() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().Utilisateur = QStringLiteral("Paul");
    Ecritures e;
    const qint64 soc = e.societe(QStringLiteral("KAPPA"));
    e.document(soc, QStringLiteral("Facture"), {QStringLiteral("Audit|1|1234569|20")});
    const ReglesTableau::Impression imp =
        ReglesTableau::ImpressionChiffre(0, Horloge::maintenant());
    const QString page =
        ModImpression::PageRequete(imp.titre, ModImpression::LireRequete(imp.requete));
    const QString html = env.racine() + QStringLiteral("/chiffre.html");
    QFile f(html);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(page.toUtf8());
    f.close();
    const QString pdf = env.racine() + QStringLiteral("/chiffre.pdf");
    QVERIFY(PageFinance::EcrirePdf(html, pdf));
    QString lu = Support::textePdf(pdf);
    lu.replace(QChar(0xA0), u' ');
    QVERIFY2(lu.contains(QStringLiteral("1 234 569,00 1 481 482,80")), qPrintable(lu));
  }
};

QTEST_MAIN(TstChiffresFinance)
#include "tst_chiffresfinance.moc"
