// Candidate-offer links on both engines: the category groups, linking and moving with
// apostrophes in categories and users, a failed insert that keeps the old link, the link
// journal (find or create, offer 12 never taken for 123, the offer's own event left alone),
// the category change lines, detaching, and the sets of linked candidates.
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "common/principale.h"
#include "data/base.h"
#include "data/sql.h"
#include "offers/liens.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

using namespace ModLiensAO;

namespace {

// A null or invalid value converts to 0, so a zero alone would not tell an empty table from a
// query that gave nothing. The tests below therefore expect counts of 1 or 2.
int compter(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toInt();
}

// Detail texts of one company's events, oldest number first. The order matters: the journal test
// picks events by position, so at(2) is the third event recorded for that company.
QStringList details(qint64 numSoc) {
  QStringList d;
  for (const QVariantMap &l : Sql::lignes(
           QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = ? ORDER BY Num"), {numSoc}))
    d << l.value(QStringLiteral("Detail")).toString();
  return d;
}

// Slots are split by "|", and each holds a category and its model split by ";". Here 8 slots are
// named and 6 are blank, the last one carrying the line end. A named slot may have no model, as
// "Retenus;" does.
const QString kDefaut = QStringLiteral(
    "Pressentis;|Rejetés;Cand - Rejet|Retenus;|Mise en réserve;Cand - Mise en "
    "réserve|Convoqués;Cand - "
    "Convocation|CV Présentés;Prospect - Proposition de CV|Candidats Présentés;|Candidats "
    "Placés;|;|;|;|;|;|;\r\n");

}  // namespace

// Tests that need data call ouvrir() first, because init() prepares only the environment.
// groupes() works on strings alone and never opens a base.
class TstLiensAO : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  // Declared after m_env, so that even implicit destruction drops the base before the environment,
  // the same order as cleanup().
  std::unique_ptr<Support::BaseDeTest> m_base;

  // The base, holding the companies, candidates and offers the links and events name (a link
  // or an event never names a record that does not exist).
  bool ouvrir() {
    // Assigned before anything can fail, so that a caller may read m_base->erreur() when this
    // method returns false. The engine comes from the current data row, hence the moteurs_data()
    // behind each test that opens a base.
    m_base = std::make_unique<Support::BaseDeTest>(Support::moteurCourant());
    // The apostrophe is deliberate: this name goes into the link rows and journal lines, where
    // badly quoted SQL would break.
    principale().Utilisateur = QStringLiteral("Jeanne O'Hara");
    if (!m_base->ouverte()) return false;
    for (int n : {40, 41, 42})
      Sql::inserer(QStringLiteral("Societes"),
                   {{QStringLiteral("Num"), n},
                    {QStringLiteral("RaisonSociale"), QStringLiteral("S%1").arg(n)}});
    for (int n : {5, 6, 7, 8, 16})
      Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("Num"), n},
                                          {QStringLiteral("Nom"), QStringLiteral("C%1").arg(n)}});
    for (int n : {1, 2, 3, 4, 12})
      Sql::inserer(QStringLiteral("AO"),
                   {{QStringLiteral("Num"), n},
                    {QStringLiteral("ReferenceAO"), QStringLiteral("AO-%1").arg(n)}});
    return true;
  }
  // A candidate with his own company row.
  qint64 candidat(qint64 numSoc) {
    // Returns the number the base gave the new row. The journal tests need the company number set
    // here, since events are stored by NumSoc while the category change calls receive a candidate
    // number.
    return Sql::inserer(QStringLiteral("CV"), {{QStringLiteral("NumSoc"), numSoc},
                                               {QStringLiteral("Nom"), QStringLiteral("Martin")}});
  }

 private slots:
  // Qt Test runs init() and cleanup() around each data row, so each engine starts with a new
  // environment and no rows left from the previous run.
  void init() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanup() {
    m_base.reset();
    m_env.reset();
  }

  void groupes() {
    const auto menu = EntreesMenuCategories(kDefaut);
    // The 6 blank slots give no menu entry, which leaves 8 of 14. The number paired with each name
    // counts from 0, so the last named slot has 7.
    QCOMPARE(menu.size(), 8);
    QCOMPARE(menu.first(), qMakePair(0, QStringLiteral("Pressentis")));
    QCOMPARE(menu.last(), qMakePair(7, QStringLiteral("Candidats Placés")));
    // The added slot comes after the blank ones and has spaces and line ends around its name and
    // model. It must still be read, as the ninth category, with both parts trimmed.
    const auto carte = CategoriesCarte(kDefaut + QStringLiteral("| Suivis \r\n;Modèle\r\n"));
    QCOMPARE(carte.size(), 9);
    QCOMPARE(carte.last().categorie, QStringLiteral("Suivis"));
    QCOMPARE(carte.last().modele, QStringLiteral("Modèle"));
    QCOMPARE(ModeleCategorie(kDefaut, QStringLiteral("Convoqués")),
             QStringLiteral("Cand - Convocation"));
    QCOMPARE(ModeleCategorie(kDefaut, QStringLiteral("Retenus")), QString());
    // The second argument widens the test: "Candidats RECRUTÉS" counts as a placement only when it
    // is true, while "Candidats Placés" counts even when it is false.
    QVERIFY(EstCategoriePlacement(QStringLiteral("Candidats Placés"), false));
    QVERIFY(!EstCategoriePlacement(QStringLiteral("Candidats RECRUTÉS"), false));
    QVERIFY(EstCategoriePlacement(QStringLiteral("Candidats RECRUTÉS"), true));
    // A settings page writes 13 slots: all read.
    QStringList treize;
    for (int i = 0; i < 13; ++i) treize << QStringLiteral("C%1;").arg(i);
    QCOMPARE(EntreesMenuCategories(treize.join(QLatin1Char('|'))).size(), 13);
  }

  // Linking, moving (one row per pair), the association's second row, apostrophes.
  void liens_data() { Support::moteurs_data(); }
  void liens() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const QString cat = QStringLiteral("Vus par l'équipe");
    QVERIFY(LierCategorie(7, 3, QStringLiteral("Convoqués"), Forme::Autre));
    // Same candidate and offer as the line above, under another category: the row is replaced, so
    // the count stays at 1 and the new category is the one read back.
    QVERIFY(LierCategorie(7, 3, cat, Forme::MenuCandidat));
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM CVAO WHERE NumCV = 7 AND NumAO = 3")), 1);
    const QVariantMap l = Sql::ligne(QStringLiteral("SELECT * FROM CVAO WHERE NumCV = 7"));
    QCOMPARE(l.value(QStringLiteral("Categorie")).toString(), cat);
    QCOMPARE(l.value(QStringLiteral("Utilisateur")).toString(), QStringLiteral("Jeanne O'Hara"));
    // The link date is stored as a day, with its time at midnight.
    QCOMPARE(Sql::lireDateHeure(l.value(QStringLiteral("DateLien"))),
             QDateTime(QDate(2026, 3, 16), QTime(0, 0)));
    // Unlike LierCategorie, this adds a second row for a pair already linked, so candidate 7 now
    // has two rows on offer 3.
    QVERIFY(AjouterPressenti(7, 3));
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM CVAO WHERE NumCV = 7 AND NumAO = 3")), 2);
    QVERIFY(LierCategorie(8, 3, QStringLiteral("Retenus"), Forme::Autre));
    // Offer 3 holds three rows at this point: two for candidate 7 and one for candidate 8. Only
    // the row in this category goes, which leaves two.
    QVERIFY(DetacherCategorie(3, cat));
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM CVAO WHERE NumAO = 3")), 2);
    // Both copies arrive on offer 4 as "Pressentis" with no link date, even the one whose source
    // row is "Retenus".
    QCOMPARE(CopierLiens(3, 4), 2);
    QCOMPARE(
        compter(QStringLiteral("SELECT COUNT(*) FROM CVAO WHERE NumAO = 4 AND Categorie = ? AND "
                               "DateLien IS NULL"),
                {QStringLiteral("Pressentis")}),
        2);
    // Removes candidate 7's remaining row on offer 3. Once offer 4 is emptied too, candidate 8's
    // "Retenus" row is the only one left.
    QVERIFY(Detacher(7, 3));
    QVERIFY(SupprimerLiensOffre(4));
    QCOMPARE(compter(QStringLiteral("SELECT COUNT(*) FROM CVAO")), 1);
  }

  // The delete and the insert stand together: a refused insert keeps the old link.
  void insertionRefusee_data() { Support::moteurs_data(); }
  void insertionRefusee() {
    QVERIFY2(ouvrir(), m_base->erreur());
    QVERIFY(LierCategorie(7, 3, QStringLiteral("Retenus"), Forme::Autre));
    QSqlQuery q(Fonctionnel::OuvrirBase());
    // The trigger is created after the first link, since it refuses each later insert into CVAO.
    // The two engines need different syntax to raise the error.
    QVERIFY2(q.exec(m_base->estMariaDB()
                        ? QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON CVAO FOR EACH ROW "
                                         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'")
                        : QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON CVAO BEGIN SELECT "
                                         "RAISE(ABORT, 'refus'); END")),
             qPrintable(q.lastError().text()));
    QVERIFY(!LierCategorie(7, 3, QStringLiteral("Convoqués"), Forme::Autre));
    // The old category is still there, so the delete that precedes the insert was undone with it.
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Categorie FROM CVAO WHERE NumCV = 7")).toString(),
             QStringLiteral("Retenus"));
  }

  void journal_data() { Support::moteurs_data(); }
  void journal() {
    QVERIFY2(ouvrir(), m_base->erreur());
    const qint64 soc = 40;
    const QString libelle = QStringLiteral("Chargé d'études (AO-12)");
    // The offer's own event in the client's row and another offer's link event.
    Sql::inserer(
        QStringLiteral("Evenements"),
        {{QStringLiteral("NumSoc"), soc},
         {QStringLiteral("Detail"),
          QStringLiteral("Appel d offre référence : AO-12 - X\r\nRéférence interne : 12")}});
    Sql::inserer(QStringLiteral("Evenements"),
                 {{QStringLiteral("NumSoc"), soc},
                  {QStringLiteral("Detail"),
                   QStringLiteral("Référence interne : 123\r\nAjouté aux Retenus")}});
    // Neither existing event matches offer 12: one has the number but is the offer's own event,
    // the other starts with the same digits. A third event is created, and the next two calls
    // append to it.
    QVERIFY(JournaliserLien(soc, 12, QStringLiteral("Convoqués"), libelle));
    // The line break inside the category must become a space, or it would split the journal line.
    // The last argument adds the date to the line.
    QVERIFY(JournaliserLien(soc, 12, QStringLiteral("Candidats\r\nPlacés"), libelle, true));
    QVERIFY(JournaliserDetachement(soc, 12));
    QCOMPARE(details(soc).size(), 3);
    QCOMPARE(
        details(soc).at(2),
        QStringLiteral("Référence interne : 12\r\nAjouté aux Convoqués de la mission Chargé "
                       "d'études (AO-12) par Jeanne O'Hara\r\nAjouté aux Candidats Placés de la "
                       "mission Chargé d'études (AO-12) par Jeanne O'Hara le 16/03/2026\r\n"
                       "Détaché(e) de la mission par Jeanne O'Hara le 16/03/2026"));
    QCOMPARE(details(soc).at(1), QStringLiteral("Référence interne : 123\r\nAjouté aux Retenus"));
    // A detachment without event creates one; an association always does.
    QVERIFY(JournaliserDetachement(41, 12));
    // The wording depends on the case: a new event gets this short undated line, while an existing
    // one gets "Détaché(e)" with user and date.
    QCOMPARE(details(41),
             QStringList{QStringLiteral("Référence interne : 12\r\nDétaché de la mission")});
    QVERIFY(JournaliserAssociation(41, 12, libelle));
    QCOMPARE(
        details(41).last(),
        QStringLiteral("Référence interne : 12\r\nAssocié à la mission Chargé d'études (AO-12)"));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT Utilisateur FROM Evenements WHERE NumSoc = 41"))
                 .toString(),
             QStringLiteral("Jeanne O'Hara"));

    // Category changes: only candidates with a link event get a line.
    const qint64 cv = candidat(soc);
    const qint64 autre = candidat(42);
    QCOMPARE(JournaliserChangementCategorie(cv, 12, QStringLiteral("Retenus d'office")), 1);
    // Company 42 has no event, so nothing is written and the count is 0.
    QCOMPARE(JournaliserChangementCategorie(autre, 12, QStringLiteral("Retenus")), 0);
    QVERIFY(details(soc).at(2).endsWith(
        QStringLiteral("\r\n Ajouté aux Retenus d'office par Jeanne O'Hara le 16/03/2026")));
    // This variant takes the offer's reference instead of its number, puts the date first and
    // signs with the name passed in. It changes one event, although the offer's own event also
    // mentions AO-12.
    QCOMPARE(JournaliserChangementCategorieCarte(
                 cv, QStringLiteral("AO-12"), QStringLiteral("Rejetés"), QStringLiteral("Ventes")),
             1);
    QVERIFY(details(soc).at(2).endsWith(
        QStringLiteral("\r\n16/03/2026 Ajouté aux Rejetés par Ventes")));

    // Clearing the offer's link journal leaves its own event and offer 123's.
    QCOMPARE(EffacerJournalOffre(12, QDate(2026, 3, 10)), 3);
    // The 3 erased events are the one built up for company 40 and the two of company 41.
    QCOMPARE(details(soc).size(), 2);
    QCOMPARE(details(41).size(), 0);
  }

  void affectations_data() { Support::moteurs_data(); }
  void affectations() {
    QVERIFY2(ouvrir(), m_base->erreur());
    Affectations a = ChargerAffectations();
    QVERIFY(a.ok);
    // An empty set is a single space, not an empty string. Each number is then enclosed by spaces,
    // which lets a search for " 5 " ignore 15 or 50.
    QCOMPARE(a.affectations, QStringLiteral(" "));
    QCOMPARE(a.pressenties, QStringLiteral(" "));
    // Candidate 5 has three links and lands in both sets: "Pressentis" puts him in one,
    // "Convoqués" in the other, and "Rejetés" adds nothing.
    QVERIFY(LierCategorie(5, 1, QStringLiteral("Pressentis"), Forme::Autre));
    QVERIFY(LierCategorie(5, 2, QStringLiteral("Convoqués"), Forme::Autre));
    QVERIFY(LierCategorie(5, 3, QStringLiteral("Rejetés"), Forme::Autre));
    QVERIFY(LierCategorie(6, 3, QStringLiteral("Candidatures reçues"), Forme::Autre));
    QVERIFY(LierCategorie(16, 2, QStringLiteral("pressentis"), Forme::Autre));  // exact: assigned
    QVERIFY(LierCategorie(7, 2, QStringLiteral("Rejetés"), Forme::Autre));
    a = ChargerAffectations();
    // Only the length is compared, so the order of the candidates in the set is left free.
    QCOMPARE(a.pressenties.size(), QStringLiteral(" 5 6 ").size());
    QVERIFY(Contient(a.pressenties, 5));
    QVERIFY(Contient(a.pressenties, 6));
    QVERIFY(!Contient(a.pressenties, 16));
    QVERIFY(Contient(a.affectations, 5));
    QVERIFY(Contient(a.affectations, 16));
    // 16 is in the set but 1 is not: a plain digit search would find 1 inside 16.
    QVERIFY(!Contient(a.affectations, 1));
    QVERIFY(!Contient(a.affectations, 6));
    QVERIFY(!Contient(a.affectations, 7));
    QCOMPARE(a.affectations.count(QStringLiteral(" 5 ")), 1);
    QString e;
    // Starting from an empty string, the first call also writes the leading space. The repeated 12
    // is ignored, and 123 is still added although it begins with 12.
    Ajouter(e, 12);
    Ajouter(e, 12);
    Ajouter(e, 123);
    QCOMPARE(e, QStringLiteral(" 12 123 "));
  }
};

QTEST_MAIN(TstLiensAO)
#include "tst_liensao.moc"
