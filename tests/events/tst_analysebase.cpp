// The analyses that read the base: the next free slot of a day and the company a text names,
// on SQLite and on MariaDB.
#include <QtTest>

#include "data/sql.h"
#include "events/analysetexte.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"

using namespace ModEvenements;

namespace {

// A Wednesday, given explicitly to the slot search, so the slot cases need no fixed clock.
const QDate Jour(2026, 3, 18);

// True when the insertion returned a row number. The company is -1, so no company has to be
// created first.
bool evenement(const QTime &heure, const QDate &jour = Jour) {
  return Sql::inserer(
             QStringLiteral("Evenements"),
             {{QStringLiteral("NumSoc"), -1},
              {QStringLiteral("DateEvenement"), QDateTime(jour, heure)},
              {QStringLiteral("DateCreationEvt"), QDateTime(QDate(2026, 3, 16), QTime(10, 0))},
              {QStringLiteral("Detail"), QStringLiteral("rdv")},
              {QStringLiteral("Utilisateur"), QStringLiteral("Paul")}}) > 0;
}

qint64 nouvelleSociete(const QString &nom) {
  return Sql::inserer(QStringLiteral("Societes"), {{QStringLiteral("RaisonSociale"), nom}});
}

qint64 contact(qint64 numSoc, const QString &prenom, const QString &nom) {
  return Sql::inserer(QStringLiteral("Contacts"), {{QStringLiteral("NumSoc"), numSoc},
                                                   {QStringLiteral("Prenom"), prenom},
                                                   {QStringLiteral("Nom"), nom}});
}

}  // namespace

// Table-driven cases run once per engine, each on its own environment and base, so rows inserted
// by one case are not counted on by another.
class TstAnalyseBase : public QObject {
  Q_OBJECT

 private slots:
  void creneau_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QList<QTime>>("heures");
    QTest::addColumn<QString>("attendu");
    const QList<Support::Moteur> moteurs = {Support::Moteur::SQLite, Support::Moteur::MariaDB};
    for (Support::Moteur m : moteurs) {
      const QByteArray n = m == Support::Moteur::SQLite ? "sqlite " : "mariadb ";
      auto l = [&](const char *nom, QList<QTime> h, const char *a) {
        QTest::newRow((n + nom).constData()) << m << h << QString::fromLatin1(a);
      };
      // The expected slot is half an hour after the last event of the run that begins at 9:00.
      // Events at 9:00 and 9:10 give 09:40:00; with 9:00, 9:30, 10:00 and 11:00 the run stops at
      // 10:00, which gives 10:30:00.
      l("jour libre", {}, "09:00:00");
      l("9h et 9h30", {QTime(9, 0), QTime(9, 30)}, "10:00:00");
      l("9h et 9h10", {QTime(9, 0), QTime(9, 10)}, "09:40:00");
      // Nothing starts at 9:00 itself, so that hour is offered although another event follows ten
      // minutes later.
      l("9h10 seul", {QTime(9, 10)}, "09:00:00");
      l("8h30 non lu", {QTime(8, 30)}, "09:00:00");
      l("trou à 10h30", {QTime(9, 0), QTime(9, 30), QTime(10, 0), QTime(11, 0)}, "10:30:00");
      l("ordre des heures", {QTime(9, 30), QTime(9, 0)}, "10:00:00");
      // Seconds count: 9:29:59 plus thirty minutes is 09:59:59, and the event at 8:00:01 plays no
      // part.
      l("à la seconde", {QTime(8, 0, 1), QTime(9, 0, 0), QTime(9, 29, 59)}, "09:59:59");
    }
  }
  void creneau() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QList<QTime>, heures);
    QFETCH(QString, attendu);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    for (const QTime &h : heures) QVERIFY(evenement(h));
    // Other days are not read.
    QVERIFY(evenement(QTime(9, 0), Jour.addDays(1)));
    // If these neighbouring days were read, the free day would no longer answer 09:00:00, since
    // events at 9:00 and 9:30 would fill it.
    QVERIFY(evenement(QTime(9, 30), Jour.addDays(-1)));
    QCOMPARE(ProchainCreneauLibre(Jour), attendu);
  }

  // No base is opened here: the slot falls back to 09:00:00, for a null day too, and the company
  // search answers -1.
  void sansBase() {
    Support::Environnement env;
    QCOMPARE(ProchainCreneauLibre(Jour), QStringLiteral("09:00:00"));
    QCOMPARE(ProchainCreneauLibre(QDate()), QStringLiteral("09:00:00"));
    QCOMPARE(TrouverSocieteTexte(QStringLiteral("rdv chez Pelmatic avec Azurine")), -1);
  }

  void societe_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");  // company name, "" for none
    const QList<Support::Moteur> moteurs = {Support::Moteur::SQLite, Support::Moteur::MariaDB};
    for (Support::Moteur m : moteurs) {
      const QByteArray n = m == Support::Moteur::SQLite ? "sqlite " : "mariadb ";
      auto l = [&](const char *nom, const char *t, const char *a) {
        QTest::newRow((n + nom).constData()) << m << QString::fromUtf8(t) << QString::fromUtf8(a);
      };
      l("chez", "rdv chez Pelmatic", "Pelmatic");
      l("casse", "rdv chez pelmatic demain", "Pelmatic");
      // IBM is in the base, so the empty result comes from the length of the word; four letters
      // are enough in "voir chez Azur".
      l("trois lettres", "rdv chez IBM", "");
      l("avec exclu puis déclencheur", "appeler avec Pelmatic", "Pelmatic");
      l("pas de déclencheur", "voir Pelmatic", "");
      l("M.", "M. Azurine", "Azur Conseil");
      l("Mme", "Mme Azurine", "Azur Conseil");
      l("à et virgule", "téléphoner à Azurine, urgent", "Azur Conseil");
      l("nombre et fois", "appeler 2 fois Pelmatic", "");
      l("prénom composé", "déjeuner avec Marie Claire", "Lumen");
      l("homonymes: prénom et nom", "rappeler Paul Durand", "Durand SA");
      // Two contacts are called Paul. The surname settles it when written; alone, the first name
      // gives the contact inserted last, Martin.
      l("homonymes: dernier trouvé", "rappeler Paul demain", "Martin SARL");
      l("nom commencé", "voir chez Azur", "Azur Conseil");
      l("contact commencé", "rdv chez Azuri", "Azur Conseil");
      // The final point stays part of the word and prevents the match, unlike the comma after
      // "Azurine" above.
      l("point final", "rdv chez Pelmatic.", "");
      l("apostrophe", "appeler l'agence", "l'agence");
      // The percent sign and the underscore must count as plain characters; taken as SQL
      // wildcards, both texts would find Pelmatic.
      l("joker pour cent", "rdv chez Pel%", "");
      l("joker souligné", "rdv chez P_lmatic", "");
      // The limit applies to the trigger word: "chez" is the twelfth word here and the name the
      // thirteenth. One more letter in front and nothing is found.
      l("douzième mot", "a b c d e f g h i j k chez Pelmatic", "Pelmatic");
      l("treizième mot", "a b c d e f g h i j k l chez Pelmatic", "");
      l("saisie rapide", "Le 16/03/2026 vous avez écrit :\r\nChez Pelmatic demain", "Pelmatic");
      l("rien", "", "");
    }
  }
  void societe() {
    QFETCH(Support::Moteur, moteur);
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    Support::Environnement env;
    Support::BaseDeTest base(moteur);
    QVERIFY2(base.ouverte(), base.erreur());
    // The base hands out the numbers, so expected companies are written by name and translated
    // through this table.
    QHash<QString, qint64> num;
    for (const char *nom :
         {"Pelmatic", "Azur Conseil", "IBM", "Lumen", "Durand SA", "Martin SARL", "l'agence"}) {
      const qint64 n = nouvelleSociete(QString::fromUtf8(nom));
      QVERIFY(n > 0);
      num.insert(QString::fromUtf8(nom), n);
    }
    QVERIFY(contact(num.value("Azur Conseil"), QStringLiteral("Jeanne"),
                    QStringLiteral("Azurine")) > 0);
    // The stored first name has a hyphen while the text of the case has a space, and the two must
    // still meet.
    QVERIFY(contact(num.value("Lumen"), QStringLiteral("Marie-Claire"), QStringLiteral("Lenoir")) >
            0);
    QVERIFY(contact(num.value("Durand SA"), QStringLiteral("Paul"), QStringLiteral("Durand")) > 0);
    // Has to be inserted after Paul Durand: the case with "Paul" alone expects the later of the
    // two.
    QVERIFY(contact(num.value("Martin SARL"), QStringLiteral("Paul"), QStringLiteral("Martin")) >
            0);
    QCOMPARE(TrouverSocieteTexte(texte), attendu.isEmpty() ? -1 : num.value(attendu));
  }
};

QTEST_GUILESS_MAIN(TstAnalyseBase)
#include "tst_analysebase.moc"
