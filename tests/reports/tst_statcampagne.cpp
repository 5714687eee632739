// The statistics of one campaign on a seeded base of each engine: a campaign reaching more
// companies than a 2,000-character list of numbers holds (replies, actions, categories and
// finance figures still cover them all), the kinds of campaign, the early stops; then the
// window opened from the campaign window's fields.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include "common/ecrans.h"
#include "common/horloge.h"
#include "data/sql.h"
#include "reports/ecranstableau.h"
#include "reports/formstatcom.h"
#include "reports/statcampagne.h"
#include "reports/tableaudonnees.h"
#include "support/data/basedetest.h"
#include "support/data/photo.h"
#include "support/environnement.h"

namespace {

// Reads a minute-precise text such as "2024-06-10 09:00". Text in another form gives an invalid
// QDateTime rather than an error, so a mistyped date would only show later as a wrong figure.
QDateTime dh(const char *texte) {
  return QDateTime::fromString(QString::fromLatin1(texte), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Writes the same moment in both date columns, so a figure comes out the same whichever of the two
// a query reads.
void evenement(qint64 soc, const QString &utilisateur, const char *creation,
               const QString &detail) {
  Sql::inserer(QStringLiteral("Evenements"), {{QStringLiteral("NumSoc"), soc},
                                              {QStringLiteral("Utilisateur"), utilisateur},
                                              {QStringLiteral("DateEvenement"), dh(creation)},
                                              {QStringLiteral("DateCreationEvt"), dh(creation)},
                                              {QStringLiteral("Detail"), detail}});
}

void finance(qint64 soc, const char *type, const char *date, double ttc) {
  Sql::inserer(QStringLiteral("Finance"),
               {{QStringLiteral("NumSoc"), soc},
                {QStringLiteral("TypeDocument"), QString::fromLatin1(type)},
                {QStringLiteral("DateCreation"), dh(date)},
                {QStringLiteral("TotalTTC"), ttc}});
}

// 450 companies reached by campaign 7 on 10 June 2024 (440 sent, 10 failed), with replies,
// actions and documents on the last ones, which a list cut at 2,000 characters would miss.
QList<qint64> semerCampagne(const QString &etatAtteint) {
  QList<qint64> s;
  // The 900 rows of the loop, a company and its event each time, share one transaction, committed
  // by valider() before the special cases below are added.
  Sql::Transaction t;
  for (int i = 1; i <= 450; ++i) {
    // Companies 1 to 200 are CLIENT and 201 to 450 Piste, which gives the 200 and 250 that
    // campagne() and fenetre() expect.
    const qint64 n =
        Sql::inserer(QStringLiteral("Societes"),
                     {{QStringLiteral("RaisonSociale"), QStringLiteral("Société %1").arg(i)},
                      {QStringLiteral("Categorie"),
                       i <= 200 ? QStringLiteral("CLIENT") : QStringLiteral("Piste")}});
    // Index i holds company i + 1: s.at(449) is "Société 450". Indexes 440 to 449 are therefore
    // the ten failed sends, and the replies and documents put on them count because a failed send
    // still makes a company reached.
    s << n;
    evenement(n, QStringLiteral("Systeme"), "2024-06-10 09:00",
              QStringLiteral("Code campagne : (CPG7) : ") +
                  (i <= 440 ? etatAtteint : QStringLiteral("Echec d envoi")));
  }
  t.valider();
  // This company has no event of campaign 7 on 10 June. Its reply and its invoice below fall on
  // days that would count, so only the test on reached companies can leave them out.
  const qint64 autre = Sql::inserer(QStringLiteral("Societes"),
                                    {{QStringLiteral("RaisonSociale"), QStringLiteral("Autre")}});
  // Another campaign the same day, and campaign 7 the next day: neither counts as reached.
  evenement(s.at(0), QStringLiteral("Systeme"), "2024-06-10 10:00",
            QStringLiteral("Code campagne : (CPG17) : Envoi réussi"));
  evenement(autre, QStringLiteral("Systeme"), "2024-06-11 10:00",
            QStringLiteral("Code campagne : (CPG7) : Envoi réussi"));
  // Replies from the next day on (the same day's does not count), of reached companies only.
  evenement(s.at(448), QStringLiteral("Paul"), "2024-06-11 08:00",
            QStringLiteral("Réception E-mail de : a@b.fr"));
  evenement(s.at(449), QStringLiteral("Paul"), "2024-06-12 08:00",
            QStringLiteral("Réception E-mail de : c@d.fr"));
  // Counted by mistake, this row would raise both the replies and the actions from 2 to 3, since
  // Paul is a person and s.at(2) has no other event by one.
  evenement(s.at(2), QStringLiteral("Paul"), "2024-06-10 18:00",
            QStringLiteral("Réception E-mail de : e@f.fr"));
  evenement(autre, QStringLiteral("Paul"), "2024-06-12 08:00",
            QStringLiteral("Réception E-mail de : g@h.fr"));
  // Actions by a person (two companies), by the program (not counted).
  evenement(s.at(447), QStringLiteral("SYSTEME"), "2024-06-12 08:00",
            QStringLiteral("Relance automatique"));
  // The same company already has Paul's reply of 12 June. The two reached companies thus hold
  // three events by a person after the campaign day, and the expected 2 shows that companies are
  // counted, not events.
  evenement(s.at(449), QStringLiteral("O'Brien"), "2024-06-13 08:00",
            QStringLiteral("Rendez-vous"));
  // Documents after the campaign day; the day's own and another company's do not count.
  finance(s.at(449), "Devis", "2024-06-20 09:00", 1000.4);
  finance(s.at(448), "Facture", "2024-06-15 09:00", 500);
  // Each excluded invoice has its own amount, so a wrong total tells which one slipped in: 570
  // means this one, 590 the other company's.
  finance(s.at(0), "Facture", "2024-06-10 15:00", 70);
  finance(autre, "Facture", "2024-06-15 09:00", 90);
  return s;
}

}  // namespace

class TstStatCampagne : public QObject {
  Q_OBJECT

  std::unique_ptr<Support::Environnement> m_env;
  // Declared after m_env and so destroyed before it, the same order as the resets in ouvrir() and
  // cleanupTestCase().
  std::unique_ptr<Support::BaseDeTest> m_base;

  // Gives each data row a new environment and base, so that nothing seeded by one row is counted
  // in the next. The old windows go first, then the base, then the environment. The clock is set
  // to 1 July 2024, later than every seeded date. Returns false when the base did not open.
  bool ouvrir() {
    Ecrans::DechargerTout();
    m_base.reset();
    m_env.reset();
    m_env = std::make_unique<Support::Environnement>();
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    Horloge::fixer(QDateTime(QDate(2024, 7, 1), QTime(9, 0)));
    return m_base->ouverte();
  }

 private slots:
  // QtTest runs this after each data row, failed ones included. Readings still under way are
  // waited for before the windows are unloaded.
  void cleanup() {
    DonneesTableau::AttendreTout();
    Ecrans::DechargerTout();
  }
  void cleanupTestCase() {
    m_base.reset();
    m_env.reset();
  }

  void textes() {
    // A positive number starts with a space where a negative one has its sign, so both keep the
    // same width.
    QCOMPARE(StatCampagne::TexteNombre(12), QStringLiteral(" 12"));
    QCOMPARE(StatCampagne::TexteNombre(-3), QStringLiteral("-3"));
    // No document reads as 0, never as a sign alone; thousands stand apart.
    QCOMPARE(StatCampagne::TexteMontant(std::nullopt), QStringLiteral(" 0 €"));
    QCOMPARE(StatCampagne::TexteMontant(1000.5), QStringLiteral(" 1\u00A0000 €"));
    QCOMPARE(StatCampagne::TexteMontant(1234567.0), QStringLiteral(" 1\u00A0234\u00A0567 €"));
    QCOMPARE(StatCampagne::TexteMontant(-240.0), QStringLiteral("-240 €"));
    // The name fills 30 characters, padded when short and cut when long, and the number's text
    // follows: 30 + 2 = 32 in both cases.
    QCOMPARE(StatCampagne::LigneCategorie(QString(), 4),
             QString(30, QLatin1Char(' ')) + QStringLiteral(" 4"));
    QCOMPARE(StatCampagne::LigneCategorie(QString(40, QLatin1Char('x')), 4).size(), 32);
    // The comma is read as the decimal mark and the value rounded to a whole number. An empty text
    // gives 0, not an error.
    QCOMPARE(StatCampagne::Destinataires(QStringLiteral("12,6")), qint64(13));
    QCOMPARE(StatCampagne::Destinataires(QString()), qint64(0));
    // The kind is matched with its case, which is why the lower-case "mailing" row of
    // campagne_data() is counted as calls.
    QVERIFY(StatCampagne::EstEmailing(QStringLiteral("E-mailing")));
    QVERIFY(!StatCampagne::EstEmailing(QStringLiteral("mailing")));
    QCOMPARE(StatCampagne::JourCampagne(QStringLiteral("10/06/2024 14:00:00")), QDate(2024, 6, 10));
  }

  void campagne_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("etat");     // what the 440 reached rows say
    QTest::addColumn<QString>("nb");       // recipients' text
    QTest::addColumn<qint64>("realises");  // -1: not computed
    QTest::addColumn<qint64>("echecs");
    QTest::addColumn<qint64>("reponses");
    Support::lignesMoteurs("e-mailing de 450 sociétés", QStringLiteral("Mailing"),
                           QStringLiteral("Envoi réussi"), QStringLiteral("450"), qint64(440),
                           qint64(10), qint64(2));
    Support::lignesMoteurs("phoning", QStringLiteral("Phoning"), QStringLiteral("Etat : Appelé"),
                           QStringLiteral("450"), qint64(440), qint64(10), qint64(2));
    // The rows say "Envoi réussi" while calls are looked for, hence 0 done. Failures and replies
    // are still expected: a 0 here does not stop the computation, because companies were reached.
    Support::lignesMoteurs("mailing en minuscules compte les appels", QStringLiteral("mailing"),
                           QStringLiteral("Envoi réussi"), QStringLiteral("450"), qint64(0),
                           qint64(10), qint64(2));
    // With 0 recipients the figures stay without a value, which is not the same as a computed 0.
    Support::lignesMoteurs("sans destinataire", QStringLiteral("Mailing"),
                           QStringLiteral("Envoi réussi"), QStringLiteral("0"), qint64(-1),
                           qint64(-1), qint64(-1));
  }
  void campagne() {
    QVERIFY2(ouvrir(), m_base->erreur());
    QFETCH(QString, type);
    QFETCH(QString, etat);
    QFETCH(QString, nb);
    semerCampagne(etat);
    const StatCampagne::Resultats r = StatCampagne::Calculer(
        {QStringLiteral("7"), QStringLiteral("10/06/2024 14:00:00"), type, nb});
    QFETCH(qint64, realises);
    if (realises < 0) {
      // QtTest reads the -1 of this row as "no value"; the comparisons below would be meaningless
      // for it, hence the return.
      QVERIFY(!r.realises && !r.echecs && !r.categories && !r.nbFactures);
      return;
    }
    QCOMPARE(r.destinataires, qint64(450));
    // A figure left without a value turns into -1, which no computed count can equal, so the
    // comparison fails with a readable message.
    QCOMPARE(r.realises.value_or(-1), realises);
    QTEST(r.echecs.value_or(-1), "echecs");
    QTEST(r.reponses.value_or(-1), "reponses");
    QCOMPARE(r.actions.value_or(-1), qint64(2));
    QVERIFY(r.categories);
    // The order is part of the check: CLIENT comes first although it has fewer companies.
    QCOMPARE(*r.categories, (QList<QPair<QString, qint64>>{{QStringLiteral("CLIENT"), 200},
                                                           {QStringLiteral("Piste"), 250}}));
    QCOMPARE(r.nbDevis.value_or(-1), qint64(1));
    // Seeded as 1000.4, shown without its decimals.
    QCOMPARE(StatCampagne::TexteMontant(r.montantDevis.value()), QStringLiteral(" 1\u00A0000 €"));
    QCOMPARE(r.nbFactures.value_or(-1), qint64(1));
    QCOMPARE(StatCampagne::TexteMontant(r.montantFactures.value()), QStringLiteral(" 500 €"));
  }

  void campagneSansEvenement_data() { Support::moteurs_data(); }
  void campagneSansEvenement() {
    QVERIFY2(ouvrir(), m_base->erreur());
    semerCampagne(QStringLiteral("Envoi réussi"));
    // Another day: nothing reached, the computation stops before the companies' figures.
    const StatCampagne::Resultats r =
        StatCampagne::Calculer({QStringLiteral("7"), QStringLiteral("01/06/2024 14:00:00"),
                                QStringLiteral("Mailing"), QStringLiteral("5")});
    // Five recipients let the computation start, so these two counts are a real 0, unlike the
    // empty values of a campaign without recipients.
    QCOMPARE(r.realises.value_or(-1), qint64(0));
    QCOMPARE(r.echecs.value_or(-1), qint64(0));
    QVERIFY(!r.reponses && !r.categories && !r.nbDevis && !r.montantFactures);
  }

  void fenetre_data() { Support::moteurs_data(); }
  void fenetre() {
    QVERIFY2(ouvrir(), m_base->erreur());
    semerCampagne(QStringLiteral("Envoi réussi"));
    // The campaign window's fields the statistics read.
    Ecrans::Enregistrer(QStringLiteral("FormMailing"), [] {
      auto *w = new QWidget;
      w->setObjectName(QStringLiteral("FormMailing"));
      // The object names are what ties these fields to the statistics. The edits are children of w
      // and are deleted with it.
      for (const auto &[nom, valeur] :
           {std::pair{"NumCampagne", "7"}, std::pair{"DateCampagne", "10/06/2024 14:00:00"},
            std::pair{"TypeCampagne", "Mailing"}, std::pair{"NbDestinataires", "450"}}) {
        auto *e = new QLineEdit(QString::fromLatin1(valeur), w);
        e->setObjectName(QLatin1String(nom));
      }
      return w;
    });
    // The campaign window has to exist before FormStatCom opens, since the title and the figures
    // come from its fields.
    Ecrans::Obtenir(QStringLiteral("FormMailing"));
    Tableau::EnregistrerEcrans();
    auto *f = qobject_cast<FormStatCom *>(Ecrans::Devant(QStringLiteral("FormStatCom")));
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QCOMPARE(f->Titre->text(), QStringLiteral("Mailing du 10/06/2024 14:00:00"));
    // The title is there at once, but the figures are computed apart from the opening; reading the
    // labels before this wait could find them not yet filled.
    QVERIFY(DonneesTableau::AttendreTout());
    QVERIFY(!f->enCalcul());
    // The labels go in pairs, number then amount: 0 and 1 for quotes, 2 and 3 for invoices.
    QCOMPARE(f->NbFinance[0]->text(), QStringLiteral(" 1"));
    QCOMPARE(f->NbFinance[1]->text(), QStringLiteral(" 1\u00A0000 €"));
    QCOMPARE(f->NbFinance[2]->text(), QStringLiteral(" 1"));
    QCOMPARE(f->NbFinance[3]->text(), QStringLiteral(" 500 €"));
    QCOMPARE(f->Repartition->toPlainText(),
             StatCampagne::LigneCategorie(QStringLiteral("CLIENT"), 200) + QLatin1Char('\n') +
                 StatCampagne::LigneCategorie(QStringLiteral("Piste"), 250));
    // Every bar stands on bar 0's base line, its height in proportion to the recipients.
    const int h0 = f->BarreGraph2[0]->height();
    // On a very short bar the 2-pixel tolerance below would accept almost any height.
    QVERIFY(h0 > 100);
    // With h0 = 200, whole division gives 200 * 440 / 450 = 195, so 193 to 197 pass.
    QVERIFY(qAbs(f->BarreGraph2[1]->height() - h0 * 440 / 450) <= 2);
    QVERIFY(f->BarreGraph2[2]->height() < h0 / 10);
    QCOMPARE(f->BarreGraph2[1]->geometry().bottom(), f->BarreGraph2[0]->geometry().bottom());
    // A second click only brings it to the front.
    QCOMPARE(Ecrans::Devant(QStringLiteral("FormStatCom")), f);
    Support::photo(f, QStringLiteral("formstatcom") + Support::suffixe());
  }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it for the
// Q_OBJECT code to be compiled.
QTEST_MAIN(TstStatCampagne)
#include "tst_statcampagne.moc"
