// The re-linking of candidates' documents (folders and rows of the MySQL base) and the removal
// of duplicate contacts and events, with the two data-loss faults they had.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "common/avis.h"
#include "common/fichiers.h"
#include "common/horloge.h"
#include "common/journal.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "maintenance/modmaintenance.h"
#include "support/data/basedetest.h"
#include "support/environnement.h"

namespace {

// Returns the row number of the new company, which the tests then use both as a folder key and as
// NumSoc. The journal checks in dossiers() expect the NomContact stored here, "Anne Petit", as the
// name of the folder a file leaves.
qint64 prive(const QString &nom) {
  return Sql::inserer(
      "Societes",
      {{"RaisonSociale", "PARTICULIER " + nom}, {"NomContact", nom}, {"Categorie", "CANDIDATS"}});
}

// The first name is fixed to "P", which is why dossiers() looks for "Lefebvre P" as the
// destination in the journal.
qint64 candidat(qint64 soc, const QString &nom, const QString &fichier) {
  return Sql::inserer("CV",
                      {{"NumSoc", soc}, {"Nom", nom}, {"Prenom", "P"}, {"NomFichier", fichier}});
}

// Only builds the path; nothing is created, so lire() can ask about a folder that was never made.
QString chemin(qint64 soc, const QString &nom) {
  return PiecesJointes::DossierSociete(soc) + "/" + nom;
}

// The folder is made first because QFile::open does not create missing directories. The result is
// true only when the file opened and took every byte, so a QVERIFY around it catches a
// half-prepared case.
bool ecrire(qint64 soc, const QString &nom, const QByteArray &octets) {
  QDir().mkpath(PiecesJointes::DossierSociete(soc));
  QFile f(chemin(soc, nom));
  return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

// The "<absent>" marker keeps a file that cannot be opened apart from an empty one, which would
// give an empty array. Tests can thus compare against the marker to prove that a file is gone.
QByteArray lire(qint64 soc, const QString &nom) {
  QFile f(chemin(soc, nom));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// Extra values in v are bound to the question marks of the query in order; without them the query
// runs as it is written.
int compter(const QString &sql, const QVariantList &v = {}) {
  return Sql::valeur(sql, v).toInt();
}

}  // namespace

// Qt Test runs the private slots as test functions. Each one builds its own environment and base
// as locals, so no rows or files are meant to pass from one test to the next, and the base is
// destroyed before the environment it was built after.
class TstRattrapage : public QObject {
  Q_OBJECT

 private slots:
  // Folder mode: the file moves only when the destination holds the same bytes.
  void dossiers() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    // A failed QVERIFY2 returns from the slot at once, so nothing below runs on a base that did
    // not open.
    QVERIFY2(base.ouverte(), base.erreur());
    const QString cvB = QStringLiteral("CV_Bernard_Lefebvre_technicien.pdf");
    const QString cvC = QStringLiteral("CV_Claire_Moreau_comptable_2024.pdf");
    const QString cvD = QStringLiteral("CV_Denis_Roux_soudeur_qualifie.pdf");
    const QString cvA = QStringLiteral("CV_Anne_Petit_infirmiere_2025.pdf");
    const qint64 x = prive("Anne Petit"), y = prive("Bernard Lefebvre"), w = prive("Claire Moreau"),
                 u = prive("Denis Roux");
    // Each row names a file under its owner's company number. These rows alone say where a file
    // belongs; the ecrire() calls below put most of the files in Anne's folder instead.
    candidat(x, "Petit", cvA);
    candidat(y, "Lefebvre", cvB);
    candidat(w, "Moreau", cvC);
    candidat(u, "Roux", cvD);
    // Another candidate names Anne's file too (same first 35 characters): Anne keeps hers.
    const qint64 v = prive("Autre Petit");
    // cvA has 33 characters, so left(35) returns it whole and the stored name is
    // "CV_Anne_Petit_infirmiere_2025.pdf_copie.pdf": it begins like Anne's file without being
    // equal to it.
    candidat(v, "Petit", cvA.left(35) + "_copie.pdf");
    // A file name holding a LIKE wildcard matches only itself.
    const QString joker = QStringLiteral("CV_100%_motive_et_disponible.pdf");
    // Read as a LIKE pattern, the % of joker would match the "abc" of this row and make Joker the
    // owner. The file must therefore still be in Anne's folder after the pass.
    candidat(prive("Joker"), "Joker", "CV_100abc_motive_et_disponible.pdf");

    QVERIFY(ecrire(x, cvA, "anne"));
    QVERIFY(ecrire(x, cvB, "bernard"));     // misfiled, destination free: moved
    QVERIFY(ecrire(x, cvC, "claire-bis"));  // misfiled, other bytes there: both stay
    QVERIFY(ecrire(w, cvC, "claire"));
    QVERIFY(ecrire(x, cvD, "denis"));  // misfiled, same bytes there: source goes
    QVERIFY(ecrire(u, cvD, "denis"));
    QVERIFY(ecrire(x, joker, "joker"));
    QVERIFY(ecrire(x, "court.pdf", "c"));  // ten characters or fewer: never looked at

    // Here true selects the normal mode, the one that also handles folders with a single file, as
    // unFichier() shows. All files and rows must be in place before this call.
    ModMaintenance::RattrapagePJ(true);

    QCOMPARE(lire(x, cvA), QByteArray("anne"));
    // No file was ever written for v, so this fails only if the pass gave Anne's file to the
    // second candidate with a similar name.
    QCOMPARE(lire(v, cvA), QByteArray("<absent>"));
    // A move needs both halves checked: the bytes at the destination and, on the next line, the
    // absence at the source.
    QCOMPARE(lire(y, cvB), QByteArray("bernard"));
    QCOMPARE(lire(x, cvB), QByteArray("<absent>"));
    QCOMPARE(lire(w, cvC), QByteArray("claire"));
    // The two contents differ on purpose ("claire" and "claire-bis"), so an overwrite in either
    // direction would show in one of these two comparisons.
    QCOMPARE(lire(x, cvC), QByteArray("claire-bis"));
    QCOMPARE(lire(u, cvD), QByteArray("denis"));
    QCOMPARE(lire(x, cvD), QByteArray("<absent>"));
    QCOMPARE(lire(x, joker), QByteArray("joker"));
    QCOMPARE(lire(x, "court.pdf"), QByteArray("c"));

    const QString journal = Systeme::LireFichier(Systeme::FichierJournal());
    // A move leaves two journal lines: the copy, naming the receiving candidate, then the
    // deletion, naming the contact of the folder it left. For cvD, already at its destination,
    // only the deletion is checked.
    QVERIFY2(journal.contains("Recopie PJ " + cvB + "(vers Lefebvre P)"), qPrintable(journal));
    QVERIFY(journal.contains("Suppression PJ " + cvB + "(Anne Petit)"));
    QVERIFY(journal.contains("Suppression PJ " + cvD + "(Anne Petit)"));
    QVERIFY(!journal.contains("Suppression PJ " + cvC));
  }

  // A folder with one file: the fast mode passes it over; the normal one copies and keeps it.
  // Three candidates behind one name: the file stays.
  void unFichier() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString cv = QStringLiteral("CV_Bernard_Lefebvre_technicien.pdf");
    const qint64 x = prive("X"), y = prive("Y");
    candidat(y, "Lefebvre", cv);
    QVERIFY(ecrire(x, cv, "b"));
    // The fast pass comes first because it must change nothing: the normal pass below then starts
    // from the same single file in x and the same empty place in y.
    ModMaintenance::RattrapagePJ(false);
    QCOMPARE(lire(y, cv), QByteArray("<absent>"));
    ModMaintenance::RattrapagePJ(true);
    QCOMPARE(lire(y, cv), QByteArray("b"));
    QCOMPARE(lire(x, cv), QByteArray("b"));

    // The name has 40 characters. Its first 35 end in "12345678", and the three candidates below
    // add "0", "1" or "2" to them, so all three share the 35-character start and none has the
    // exact name.
    const QString commun = QStringLiteral("CV_Nom_Tres_Commun_Et_Long_123456789.pdf");
    const qint64 z = prive("Z");
    for (int i = 0; i < 3; ++i)
      candidat(prive(QString::number(i)), "N", commun.left(35) + QString::number(i));
    QVERIFY(ecrire(z, commun, "n"));
    // The second file matters: with only one in the folder, the normal mode keeps the source
    // anyway, as checked above, and finding it still in z would prove nothing.
    QVERIFY(ecrire(z, "autre_fichier_long.pdf", "a"));
    ModMaintenance::RattrapagePJ(true);
    QCOMPARE(lire(z, commun), QByteArray("n"));
  }

  // Documents kept in the MySQL base.
  void base() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::MariaDB);
    QVERIFY2(base.ouverte(), base.erreur());
    principale().ODBCcheminPJ.clear();  // empty counts as documents in the base here
    const qint64 x = prive("X"), y = prive("Y");
    candidat(x, "Propre", "CV_Propre_Candidat_2024.pdf");
    // The same file name under y as under x. The document stored in x must stay there, since x has
    // a candidate of its own for it.
    candidat(y, "Autre", "CV_Propre_Candidat_2024.pdf");
    candidat(y, "Lefebvre", "CV_Bernard_Lefebvre.pdf");
    // "abcdef.pdf" has exactly ten characters, the longest name that is still left alone, so its
    // document stays in x although the candidate is in y.
    candidat(y, "Court", "abcdef.pdf");
    auto document = [](qint64 soc, const QString &nom) {
      return Sql::inserer("Documents", {{"NumSoc", soc},
                                        {"NomDocument", nom},
                                        {"Contenu", QByteArray("x")},
                                        {"Utilisateur", "u"},
                                        {"DateCreation", Horloge::maintenant()}});
    };
    // Stored under x while the only candidate naming it is in y: this is the row that must leave
    // x.
    const qint64 mal = document(x, "CV_Bernard_Lefebvre.pdf");
    const qint64 sien = document(x, "CV_Propre_Candidat_2024.pdf");
    const qint64 court = document(x, "abcdef.pdf");
    // A row already bearing the deletion marker before the pass starts; the pass must clear it
    // away too, not only the rows it marks itself.
    const qint64 deja = document(x, "DELETED");
    ModMaintenance::RattrapagePJ(true);
    // Looks a row up by its number, so a document stored again under another number does not count
    // as the old one.
    auto present = [](qint64 n) {
      return compter("SELECT COUNT(*) FROM Documents WHERE Num = ?", {n}) == 1;
    };
    QVERIFY(!present(mal));
    QVERIFY(present(sien));
    QVERIFY(present(court));
    QVERIFY(!present(deja));
  }

  // Qt Test pairs this slot with contacts() by its name and runs contacts() once per row added
  // here; moteurCourant() then gives the engine of the current row.
  void contacts_data() { Support::moteurs_data(); }
  void contacts() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // Email and telephone are the same on every row, so two contacts differ only by what the
    // caller passes: company, names and, if given, mobile.
    auto contact = [](qint64 soc, const QString &nom, const QString &prenom,
                      const QString &mobile = "06") {
      return Sql::inserer("Contacts", {{"NumSoc", soc},
                                       {"Nom", nom},
                                       {"Prenom", prenom},
                                       {"Email", "e@x.fr"},
                                       {"Telephone", "01"},
                                       {"Mobile", mobile}});
    };
    // Both pairs read "ABC" when surname and first name are run together. They are different
    // people, so the comparison must keep the two fields apart.
    const qint64 ab = contact(1, "AB", "C"), a = contact(1, "A", "BC");
    const qint64 d1 = contact(1, "Durand", "Paul"), d2 = contact(1, "Durand", "Paul");
    // Same person by name, but the mobiles differ; deleting either row would lose a number, so
    // both must stay.
    const qint64 m1 = contact(1, "Martin", "Luc", "0601"), m2 = contact(1, "Martin", "Luc", "0602");
    const qint64 s1 = contact(1, "Simon", "Eve"), s2 = contact(2, "Simon", "Eve");
    Systeme::RepondeurEnregistreur rep(2);
    QStringList questions;
    // Answers no and keeps the text, so an empty list afterwards proves that the question was
    // never put.
    const Systeme::Question non = [&](const QString &t) {
      questions << t;
      return false;
    };
    // One Durand row does go in this call, as checked below, yet the returned text stays empty.
    QCOMPARE(ModMaintenance::SupprimerDoublons(non).message, QString());  // no event at all
    QCOMPARE(questions.size(), 0);
    QCOMPARE(rep.nombre(), 0);
    auto present = [](qint64 n) {
      return compter("SELECT COUNT(*) FROM Contacts WHERE Num = ?", {n}) == 1;
    };
    QVERIFY(present(ab));
    QVERIFY(present(a));
    // Comparing the two booleans with != holds when exactly one row is left, whichever it is; it
    // fails if both stay or both go.
    QVERIFY(present(d1) != present(d2));
    QVERIFY(present(m1) && present(m2));
    QVERIFY(present(s1) && present(s2));
  }

  void evenements_data() { Support::moteurs_data(); }
  void evenements() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // Two days back, and one day back for the second pair, keeps these events inside the 30-day
    // scan, so no question is needed to reach them.
    const QDate jour = Horloge::aujourdhui().addDays(-2);
    auto evt = [](qint64 soc, const QDateTime &quand, const QString &detail, const QString &user) {
      return Sql::inserer("Evenements", {{"NumSoc", soc},
                                         {"DateEvenement", quand},
                                         {"DateCreationEvt", quand},
                                         {"Detail", detail},
                                         {"Utilisateur", user}});
    };
    // 10:05 and 10:50 fall in the same hour and count as one event entered twice. The next pair,
    // 10:05 and 11:05, falls in two different hours and both rows stay.
    const qint64 a1 = evt(1, QDateTime(jour, QTime(10, 5)), "Appel", "Léa");
    const qint64 a2 = evt(1, QDateTime(jour, QTime(10, 50)), "Appel", "Léa");
    const qint64 b1 = evt(2, QDateTime(jour.addDays(1), QTime(10, 5)), "Appel", "Léa");
    const qint64 b2 = evt(2, QDateTime(jour.addDays(1), QTime(11, 5)), "Appel", "Léa");
    // A fixed date at midnight, not tied to the clock like the others. The pair still counts among
    // the duplicates found without a question.
    const QDateTime sans(QDate(2030, 1, 1), QTime(0, 0));
    const qint64 t1 = evt(3, sans, "Relancer", "Léa"), t2 = evt(3, sans, "Relancer", "Léa");
    Systeme::RepondeurEnregistreur rep(2);
    QStringList questions;
    const Systeme::Question non = [&](const QString &t) {
      questions << t;
      return false;
    };
    // The two are a2 and one of the 2030 pair; b1 and b2 add nothing.
    QCOMPARE(ModMaintenance::SupprimerDoublons(non).message,
             QStringLiteral("2 enregistrement(s) supprimé(s)"));
    QCOMPARE(questions.size(), 0);
    QCOMPARE(rep.nombre(), 0);
    auto present = [](qint64 n) {
      return compter("SELECT COUNT(*) FROM Evenements WHERE Num = ?", {n}) == 1;
    };
    // Here the survivor is fixed: the row inserted first, with the earlier time, must be the one
    // kept. For the identical 2030 rows either may stay.
    QVERIFY(present(a1) && !present(a2));
    QVERIFY(present(b1) && present(b2));
    QVERIFY(present(t1) != present(t2));
  }

  // No duplicate in 30 days: the question; "Annuler" gives an empty text, "Ok" scans every
  // event (the user leaves the key, the text counts up to 200 characters).
  void toutePeriode_data() { Support::moteurs_data(); }
  void toutePeriode() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // Sixty days back lies outside the 30-day scan, so the pairs dated from it can be found only
    // once the user agrees to widen the search.
    const QDateTime vieux = Horloge::maintenant().addDays(-60);
    auto evt = [](const QDateTime &quand, const QString &detail, const QString &user) {
      return Sql::inserer("Evenements", {{"NumSoc", 5},
                                         {"DateEvenement", quand},
                                         {"DateCreationEvt", quand},
                                         {"Detail", detail},
                                         {"Utilisateur", user}});
    };
    evt(Horloge::maintenant().addDays(-1), "Récent", "Léa");
    // Each text has 201 characters and differs only in the last one, so the first 200 are equal
    // and the two events count as duplicates.
    const QString long1 = QString(200, 'x') + "A", long2 = QString(200, 'x') + "B";
    // Different users and ten minutes apart, yet duplicates in the full scan. In evenements() both
    // rows of every pair have the same user, so only this pair shows that the user is ignored.
    const qint64 u1 = evt(vieux, "Visite", "Léa"), u2 = evt(vieux.addSecs(600), "Visite", "Max");
    const qint64 l1 = evt(vieux.addDays(1), long1, "Léa"), l2 = evt(vieux.addDays(1), long2, "Léa");
    Systeme::RepondeurEnregistreur rep(2);
    QStringList questions;
    bool oui = false;
    // Captures oui by reference: setting it to true further down changes the answer without
    // building a new callback.
    const Systeme::Question etendre = [&](const QString &t) {
      questions << t;
      return oui;
    };
    // An empty callback counts as a refusal: nothing is deleted, and the text is empty as it is
    // after "Annuler".
    QCOMPARE(ModMaintenance::SupprimerDoublons({}).message, QString());  // nobody to ask
    QCOMPARE(ModMaintenance::SupprimerDoublons(etendre).message, QString());
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions.last().startsWith("Aucun doublon sur les 30 derniers jours"));
    // All five events are still there after the two refusals: the recent one, two visits and two
    // long texts.
    QCOMPARE(compter("SELECT COUNT(*) FROM Evenements"), 5);
    oui = true;
    // The refusal is not remembered; the same call asks again and this time gets a yes. One row of
    // each old pair goes, hence the two in the message.
    const Systeme::Avis fait = ModMaintenance::SupprimerDoublons(etendre);
    QVERIFY(fait.ok);
    QCOMPARE(fait.message, QStringLiteral("2 enregistrement(s) supprimé(s)"));
    QCOMPARE(rep.nombre(), 0);
    auto present = [](qint64 n) {
      return compter("SELECT COUNT(*) FROM Evenements WHERE Num = ?", {n}) == 1;
    };
    QVERIFY(present(u1) != present(u2));
    QVERIFY(present(l1) != present(l2));
  }

  // A deletion the base refuses is told as a failure with its cause, and deletes nothing of
  // its table: the contacts' (then no event is looked at), the recent events', every event's.
  void suppressionRefusee_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("recents");
    // Each call gives a row name, the table whose deletions will be refused and whether the events
    // are recent. The slot fetches the last two by column name, so the names must match those
    // declared above.
    Support::lignesMoteurs("contacts", QStringLiteral("Contacts"), true);
    Support::lignesMoteurs("evenements-recents", QStringLiteral("Evenements"), true);
    Support::lignesMoteurs("evenements-tous", QStringLiteral("Evenements"), false);
  }
  void suppressionRefusee() {
    QFETCH(QString, table);
    QFETCH(bool, recents);
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    // Two equal rows in each table give both the contact step and the event step one duplicate to
    // delete; the trigger then decides which of them fails.
    for (int i = 0; i < 2; ++i) {
      QVERIFY(Sql::inserer("Contacts", {{"NumSoc", 1}, {"Nom", "Durand"}, {"Prenom", "Paul"}}) > 0);
      const QDateTime quand =
          recents ? Horloge::maintenant().addDays(-1) : Horloge::maintenant().addDays(-90);
      QVERIFY(Sql::inserer("Evenements", {{"NumSoc", 1},
                                          {"DateEvenement", quand},
                                          {"Detail", "Appel"},
                                          {"Utilisateur", "Léa"}}) > 0);
    }
    // Without any event in the last 30 days the scan stops there: one that is no duplicate.
    if (!recents)
      QVERIFY(Sql::inserer("Evenements", {{"NumSoc", 2},
                                          {"DateEvenement", Horloge::maintenant().addDays(-1)},
                                          {"Detail", "Récent"},
                                          {"Utilisateur", "Léa"}}) > 0);
    // The trigger acts on DELETE alone, so inserts and updates still work and the failure comes
    // only when rows are removed. Each engine needs its own syntax to raise an error, and the
    // table name is put in with arg() because a name cannot be bound as a value.
    const QString refus = base.estMariaDB()
                              ? QStringLiteral(
                                    "CREATE TRIGGER refus BEFORE DELETE ON %1 FOR EACH ROW "
                                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'")
                                    .arg(table)
                              : QStringLiteral(
                                    "CREATE TRIGGER refus BEFORE DELETE ON %1 BEGIN "
                                    "SELECT RAISE(ABORT, 'refus'); END")
                                    .arg(table);
    // isActive() confirms that the trigger was really created; without it the deletion would
    // succeed and the checks below would fail for the wrong reason.
    QVERIFY(Sql::executer(refus).isActive());
    Systeme::RepondeurEnregistreur rep;
    // Always agrees, so that the row with old events gets past the 30-day question and reaches the
    // full scan.
    const Systeme::Avis a = ModMaintenance::SupprimerDoublons([](const QString &) { return true; });
    QVERIFY(!a.ok);
    const QString quoi = table == QLatin1String("Contacts") ? QStringLiteral("contacts")
                                                            : QStringLiteral("évènements");
    QVERIFY2(a.message.startsWith(QStringLiteral("La suppression des ") + quoi +
                                  QStringLiteral(" en double a échoué")),
             qPrintable(a.message));
    QVERIFY(!a.message.contains(QStringLiteral("supprimé(s)")));
    // With recents false the table is Evenements, holding the two old events and the recent one
    // added above, so 3; in the other rows only the pair, so 2.
    QCOMPARE(compter("SELECT COUNT(*) FROM " + table), recents ? 2 : 3);
    // The marker of the rolled-back deletion is gone with it.
    QCOMPARE(compter("SELECT COUNT(*) FROM Contacts WHERE Remarques = 'DELETED'"), 0);
    // The marker sits in a different column for each table: Remarques for contacts, Utilisateur
    // for events. Both are checked in every row, whichever table refused.
    QCOMPARE(compter("SELECT COUNT(*) FROM Evenements WHERE Utilisateur = 'DELETED'"), 0);
  }

  // "Rattrapage PJ": the right button asks for the fast mode; "Annuler" moves nothing.
  void commandeRattrapage() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    const QString cv = QStringLiteral("CV_Bernard_Lefebvre_technicien.pdf");
    const qint64 x = prive("X"), y = prive("Y");
    candidat(y, "Lefebvre", cv);
    QVERIFY(ecrire(x, cv, "b"));
    QStringList questions;
    bool oui = false;
    const Systeme::Question confirmer = [&](const QString &t) {
      questions << t;
      return oui;
    };
    // The flag has the opposite sense to that of RattrapagePJ(): here true means the fast mode,
    // there false does. The question's text, with or without "(Mode rapide)", shows which one was
    // asked for.
    QVERIFY(!ModMaintenance::CommandeRattrapagePJ(true, confirmer));
    QCOMPARE(questions.last(), QStringLiteral("Cette opération effectue un réafectation des "
                                              "documents aux candidats (Mode rapide)"));
    QVERIFY(!ModMaintenance::CommandeRattrapagePJ(false, confirmer));
    QCOMPARE(
        questions.last(),
        QStringLiteral("Cette opération effectue un réafectation des documents aux candidats"));
    // Checked after both refusals and before the yes, so the copy found further down can come only
    // from the confirmed run.
    QCOMPARE(lire(y, cv), QByteArray("<absent>"));
    oui = true;
    // normal mode: the only file is copied
    QVERIFY(ModMaintenance::CommandeRattrapagePJ(false, confirmer));
    QCOMPARE(lire(y, cv), QByteArray("b"));
    QCOMPARE(lire(x, cv), QByteArray("b"));
  }

  // The settings command asks first and returns the text to show, even an empty one.
  void commande() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::Moteur::SQLite);
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur rep;
    QStringList questions;
    bool oui = false;
    const Systeme::Question confirmer = [&](const QString &t) {
      questions << t;
      return oui;
    };
    QVERIFY(!ModMaintenance::CommandeDoublons(confirmer).ok);
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions.last().endsWith(QStringLiteral("Confirmez-vous son lancement ?")));
    oui = true;
    // On an empty base SupprimerDoublons() has no text to give, as contacts() shows for a base
    // without events; the command returns a sentence of its own instead.
    const Systeme::Avis fait = ModMaintenance::CommandeDoublons(confirmer);
    QVERIFY(fait.ok);
    // Nothing found: said so, never an empty box.
    QCOMPARE(fait.message, QStringLiteral("Aucun doublon trouvé : rien n'a été supprimé."));
    // One confirmation per call and no more: with no event in the base, the offer to search beyond
    // 30 days is not made.
    QCOMPARE(questions.size(), 2);
    QCOMPARE(rep.nombre(), 0);
  }
};

// Generates main() and runs the slots of the class. The moc include after it is needed because a
// Q_OBJECT class defined in a .cpp file has its meta-object code compiled in that same file.
QTEST_MAIN(TstRattrapage)
#include "tst_rattrapage.moc"
