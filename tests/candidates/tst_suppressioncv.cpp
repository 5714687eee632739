// Candidate deletion on a seeded base of both engines: each candidate judged by its own
// status (soft or for good), one and several, a status group, a refused statement that
// leaves everything as it was; then the screen's "Supprimer" entries driven with the mouse.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QtTest>

#include "candidates/formcv.h"
#include "candidates/modelelistecv.h"
#include "candidates/suppressioncv.h"
#include "candidates/testcv.h"
#include "common/ecrans.h"
#include "common/fichiers.h"
#include "common/message.h"
#include "common/principale.h"
#include "data/piecesjointes.h"
#include "data/sql.h"
#include "support/environnement.h"
#include "support/data/basedetest.h"
#include "support/data/candidats.h"

using TestsCV::cliquerCandidat;
using TestsCV::photo;

namespace {

// Seeds candidates with linked rows and an attachment, deletes them through SuppressionCV or the
// FormCV menus, then counts what remains in each table. candidat() builds the data, numSoc() gives
// the company number that ties the rows together, and parti() and present() give the verdict on
// one candidate. The company number has to be read before a removal for good, since it comes from
// the CV row itself. chemins() and refus() call the deletion code directly, while ecran() goes
// through clicks, menu actions and scripted answers.
const QString Supprime = QStringLiteral("CV supprimés");

// A candidate with an event, a finance row, an offer link and a file in his folder.
qint64 candidat(const QString &nom, const QString &statut) {
  // Returns the candidate's number, or -1 as soon as one insert or the file write fails, so
  // callers only test for a value above 0. The company number is read back from the new CV row
  // because the event, finance and document rows hang on it, whereas the CVAO link uses the
  // candidate number.
  const qint64 num =
      Support::AjouterCandidat({{QStringLiteral("Nom"), nom},
                                {QStringLiteral("Prenom"), QStringLiteral("Jean")},
                                {QStringLiteral("StatutCV"), statut},
                                {QStringLiteral("DateIntegration"), QDate(2025, 1, 10)}});
  if (num <= 0) return -1;
  const qint64 soc =
      Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {num}).toLongLong();
  if (Sql::inserer(QStringLiteral("Evenements"),
                   {{QStringLiteral("NumSoc"), soc},
                    {QStringLiteral("Detail"), QStringLiteral("Appel")}}) < 0 ||
      Sql::inserer(QStringLiteral("Finance"), {{QStringLiteral("NumSoc"), soc}}) < 0 ||
      Sql::inserer(QStringLiteral("CVAO"),
                   {{QStringLiteral("NumCV"), num}, {QStringLiteral("NumAO"), 7}}) < 0)
    return -1;
  // Blob mode keeps the CV as a row of Documents, folder mode as a file of his folder.
  if (ModFicODBC::EstModeMySQL())
    return Sql::inserer(QStringLiteral("Documents"),
                        {{QStringLiteral("NumSoc"), soc},
                         {QStringLiteral("DateCreation"), Sql::valeurDate(QDate(2025, 1, 10))},
                         {QStringLiteral("NomDocument"), QStringLiteral("cv.txt")},
                         {QStringLiteral("Utilisateur"), QStringLiteral("Jeanne")},
                         {QStringLiteral("Contenu"), QByteArray("cv")}}) > 0
               ? num
               : -1;
  // The folder is named from the company number, not the candidate number. parti() later expects
  // the whole folder to be gone, and present() expects cv.txt still in it.
  const QString dossier = PiecesJointes::DossierSociete(soc);
  if (!QDir().mkpath(dossier)) return -1;
  QFile f(dossier + QStringLiteral("/cv.txt"));
  if (!f.open(QIODevice::WriteOnly) || f.write("cv") != 2) return -1;
  return num;
}

qint64 numSoc(qint64 num) {
  return Sql::valeur(QStringLiteral("SELECT NumSoc FROM CV WHERE Num = ?"), {num}).toLongLong();
}

// `sql` starts at the table name and carries its own WHERE clause, with `v` filling its question
// marks: "CV WHERE Num = ?" with {5} counts the CV rows numbered 5.
int compte(const QString &sql, const QVariantList &v) {
  return Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM ") + sql, v).toInt();
}

// Whether every trace of candidate `num` (company `soc`) is gone, or every row is still there.
bool parti(qint64 num, qint64 soc, bool finance) {
  // `finance` tells which deletion was run. A whole group takes the Finance row along (0 left),
  // while deleting chosen candidates leaves it in place (exactly 1 left). The attachment is
  // checked both as a Documents row and as a folder, so the same test serves both storage modes.
  return compte(QStringLiteral("CV WHERE Num = ?"), {num}) == 0 &&
         compte(QStringLiteral("CVAO WHERE NumCV = ?"), {num}) == 0 &&
         compte(QStringLiteral("Societes WHERE Num = ?"), {soc}) == 0 &&
         compte(QStringLiteral("Contacts WHERE NumSoc = ?"), {soc}) == 0 &&
         compte(QStringLiteral("Evenements WHERE NumSoc = ?"), {soc}) == 0 &&
         compte(QStringLiteral("Finance WHERE NumSoc = ?"), {soc}) == (finance ? 0 : 1) &&
         compte(QStringLiteral("Documents WHERE NumSoc = ?"), {soc}) == 0 &&
         !QDir(PiecesJointes::DossierSociete(soc)).exists();
}
// Holds after a soft deletion as well as for an untouched candidate, because the status is not
// looked at; callers check it apart with statut(). The attachment is looked for only where
// candidat() put it in the current mode.
bool present(qint64 num, qint64 soc) {
  return compte(QStringLiteral("CV WHERE Num = ?"), {num}) == 1 &&
         compte(QStringLiteral("CVAO WHERE NumCV = ?"), {num}) == 1 &&
         compte(QStringLiteral("Societes WHERE Num = ?"), {soc}) == 1 &&
         compte(QStringLiteral("Contacts WHERE NumSoc = ?"), {soc}) == 1 &&
         compte(QStringLiteral("Evenements WHERE NumSoc = ?"), {soc}) == 1 &&
         (ModFicODBC::EstModeMySQL()
              ? compte(QStringLiteral("Documents WHERE NumSoc = ?"), {soc}) == 1
              : QFile::exists(PiecesJointes::DossierSociete(soc) + QStringLiteral("/cv.txt")));
}
QString statut(qint64 num) {
  return Sql::valeur(QStringLiteral("SELECT StatutCV FROM CV WHERE Num = ?"), {num}).toString();
}
QStringList lignesJournal() {
  // Entries end with CR LF, and skipping empty parts keeps the last line end from counting as one
  // more entry.
  const QString t = Systeme::LireFichier(SuppressionCV::FichierJournal());
  return t.isEmpty() ? QStringList() : t.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

}  // namespace

// Qt Test runs init() and cleanup() around each data row. The exact row and log counts below rely
// on that fresh start.
class TstSuppressionCV : public TestsCV::Banc {
  Q_OBJECT

 private slots:
  // The user name given here is the one chemins() expects in the log line.
  void init() { preparer(QStringLiteral("Jeanne Durand")); }
  void cleanup() {
    Ecrans::DechargerTout();
    liberer();
  }

  // Which candidates are deleted, which way, and what the log gets. Candidates: A and B
  // active, C and D already in "CV supprimés".
  void chemins_data() {
    QTest::addColumn<Support::Moteur>("moteur");
    QTest::addColumn<QString>("cibles");  // letters, or "groupe:<status>"
    QTest::addColumn<QString>("douces");  // given "CV supprimés"
    QTest::addColumn<QString>("dures");   // removed for good
    QTest::addColumn<int>("lignesLog");
    QTest::addColumn<bool>("blob");  // attachments kept in the base
    for (const auto m : {Support::Moteur::SQLite, Support::Moteur::MariaDB}) {
      const QByteArray s = m == Support::Moteur::MariaDB ? "mariadb" : "sqlite";
      QTest::newRow((s + " un actif").constData())
          << m << QStringLiteral("A") << QStringLiteral("A") << QStringLiteral("") << 0 << false;
      QTest::newRow((s + " un supprimé").constData())
          << m << QStringLiteral("C") << QStringLiteral("") << QStringLiteral("C") << 1 << false;
      QTest::newRow((s + " deux supprimés").constData())
          << m << QStringLiteral("CD") << QStringLiteral("") << QStringLiteral("CD") << 2 << false;
      // The deleted candidate sits between two active ones, so a status read once for the whole
      // list would give a wrong result for A, B or C.
      QTest::newRow((s + " mêlés").constData())
          << m << QStringLiteral("ACB") << QStringLiteral("AB") << QStringLiteral("C") << 1
          << false;
      QTest::newRow((s + " groupe Vivier").constData())
          << m << QStringLiteral("groupe:Vivier") << QStringLiteral("AB") << QStringLiteral("") << 0
          << false;
      // The + binds tighter than <<, so the prefix and the status make a single column value,
      // "groupe:CV supprimés".
      QTest::newRow((s + " groupe supprimés").constData())
          << m << QStringLiteral("groupe:") + Supprime << QStringLiteral("") << QStringLiteral("CD")
          << 2 << false;
    }
    // Blob mode (a MariaDB base only): the documents rows go with a candidate removed for good.
    QTest::newRow("mariadb blob mêlés") << Support::Moteur::MariaDB << QStringLiteral("ACB")
                                        << QStringLiteral("AB") << QStringLiteral("C") << 1 << true;
    QTest::newRow("mariadb blob groupe supprimés")
        << Support::Moteur::MariaDB << QStringLiteral("groupe:") + Supprime << QStringLiteral("")
        << QStringLiteral("CD") << 2 << true;
  }
  void chemins() {
    QFETCH(QString, cibles);
    QFETCH(QString, douces);
    QFETCH(QString, dures);
    QFETCH(int, lignesLog);
    QFETCH(bool, blob);
    QVERIFY2(ouvrirBase(), m_base->erreur());
    // Has to come before the candidates are created: candidat() picks the Documents table or the
    // folder from this mode. The next line checks that the path really switched it.
    if (blob) principale().ODBCcheminPJ = m_base->dossier() + QStringLiteral("/pj(MySQL)");
    QCOMPARE(ModFicODBC::EstModeMySQL(), blob);
    QMap<QChar, qint64> n, soc;
    for (const char c : {'A', 'B', 'C', 'D'}) {
      // A and B get "Vivier", C and D the deleted status; the names become NomA to NomD, which the
      // log check uses.
      n[QChar(c)] =
          candidat(QStringLiteral("Nom%1").arg(c), c < 'C' ? QStringLiteral("Vivier") : Supprime);
      QVERIFY(n[QChar(c)] > 0);
      soc[QChar(c)] = numSoc(n[QChar(c)]);
    }
    SuppressionCV::Bilan b;
    const bool groupe = cibles.startsWith(QStringLiteral("groupe:"));
    if (groupe) {
      // "groupe:" is 7 characters long, so "groupe:Vivier" gives "Vivier".
      b = SuppressionCV::SupprimerGroupe(cibles.mid(7));
    } else {
      QList<qint64> l;
      for (const QChar c : cibles) l << n[c];
      b = SuppressionCV::Supprimer(l);
    }
    QVERIFY2(b.ok, qPrintable(b.erreur));
    for (const QChar c : QStringLiteral("ABCD")) {
      if (douces.contains(c)) {
        QCOMPARE(statut(n[c]), Supprime);
        QVERIFY(present(n[c], soc[c]));
      } else if (dures.contains(c)) {
        // The flag follows the way of deleting: "CD" by number must leave the Finance rows, the
        // group holding the same two must remove them.
        QVERIFY2(parti(n[c], soc[c], groupe), qPrintable(QString(c)));
      } else {
        // Candidates outside the target must keep both their rows and their starting status: for
        // target "A", that means B, C and D.
        QVERIFY(present(n[c], soc[c]));
        QCOMPARE(statut(n[c]), c < u'C' ? QStringLiteral("Vivier") : Supprime);
      }
    }
    const QStringList log = lignesJournal();
    QCOMPARE(log.size(), lignesLog);
    if (lignesLog > 0) {
      QVERIFY(log.first().contains(QStringLiteral(" - Suppression Candidat par Jeanne Durand : ")));
      // What follows the first " : " is the deleted candidate's record, 12 fields parted by
      // semicolons. The second field is the name, so target "ACB" must give "NomC".
      QCOMPARE(log.first().section(QStringLiteral(" : "), 1).split(u';').size(), 12);
      QCOMPARE(log.first().section(QStringLiteral(" : "), 1).split(u';').at(1),
               QStringLiteral("Nom") + dures.at(0));
    }
  }

  // A statement the base refuses: nothing deleted, no folder removed, nothing logged.
  void refus_data() { Support::moteurs_data(); }
  void refus() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    const qint64 c = candidat(QStringLiteral("Refus"), Supprime);
    const qint64 a = candidat(QStringLiteral("Actif"), QStringLiteral("Vivier"));
    QVERIFY(c > 0 && a > 0);
    QVERIFY(TestsCV::refuser(*m_base, QStringLiteral("CV"), QStringLiteral("DELETE")));
    // The active candidate comes first and needs no DELETE, yet it must keep "Vivier" once the
    // removal of the second is refused: the list succeeds or fails as a whole.
    const SuppressionCV::Bilan b = SuppressionCV::Supprimer({a, c});
    QVERIFY(!b.ok);
    QVERIFY(!b.erreur.isEmpty());
    QVERIFY(present(c, numSoc(c)));
    QVERIFY(present(a, numSoc(a)));
    QCOMPARE(statut(a), QStringLiteral("Vivier"));
    QVERIFY(lignesJournal().isEmpty());
  }

  // The screen: "Annuler" changes nothing; the card's candidate soft-deleted; then a selection
  // of an active candidate with one already deleted, each deleted by its own status.
  void ecran_data() { Support::moteurs_data(); }
  void ecran() {
    QVERIFY2(ouvrirBase(), m_base->erreur());
    principale().Droits = QString();
    const qint64 a = candidat(QStringLiteral("Alpha"), QStringLiteral("Vivier"));
    const qint64 b = candidat(QStringLiteral("Bravo"), QStringLiteral("Vivier"));
    const qint64 c = candidat(QStringLiteral("Charlie"), QStringLiteral("Vivier"));
    QVERIFY(a > 0 && b > 0 && c > 0);
    FormCV f;
    f.resize(1366, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Candidate nodes are keyed "s" plus the number. Waiting for the last one created lets the
    // tree fill before the first click.
    QTRY_VERIFY(f.arbre().noeud(QStringLiteral("s%1").arg(c)));
    Systeme::RepondeurEnregistreur repondeur;
    QVERIFY(cliquerCandidat(f, a));
    QCOMPARE(f.Num(), a);
    // Answer 2 is "Annuler" and serves one question only; the second trigger below goes through
    // without a new answer being queued.
    repondeur.repondre({2});
    f.MenuSupprimerCand->trigger();
    QCOMPARE(repondeur.dernier(), QStringLiteral("Confirmez-vous la suppression de ce CV ?"));
    QCOMPARE(statut(a), QStringLiteral("Vivier"));
    f.MenuSupprimerCand->trigger();
    QCOMPARE(statut(a), Supprime);
    QVERIFY(Systeme::LireFichier(QDir(principale().Chemin).filePath(QStringLiteral("PJ/Log.txt")))
                .contains(QStringLiteral("Suppression CV")));
    QTRY_VERIFY(!f.arbre().noeud(QStringLiteral("s%1").arg(a)));

    // Show the deleted ones, then select Bravo (active) with Alpha (deleted).
    QVERIFY(Sql::modifier(QStringLiteral("CV"), {{QStringLiteral("StatutCV"), Supprime}},
                          Filtre(QStringLiteral("Num = ?"), {c})) == 1);
    f.MenuAffCVSupprimes->trigger();
    QTRY_VERIFY(f.arbre().noeud(QStringLiteral("s%1").arg(a)));
    // Read now, because Alpha's CV row is gone by the time parti() needs it.
    const qint64 socA = numSoc(a);
    QVERIFY(cliquerCandidat(f, b));
    QVERIFY(cliquerCandidat(f, a, Qt::ControlModifier));
    // Each number is followed by a space, the last one too: Bravo 2 and Alpha 1 would give "2 1 ".
    QCOMPARE(f.SelectionCV(), QStringLiteral("%1 %2 ").arg(b).arg(a));
    photo(&f, QStringLiteral("suppressioncv-selection"));
    f.MenuSupprimerCand->trigger();
    QCOMPARE(repondeur.dernier(),
             QStringLiteral("Confirmez-vous la suppression des CV sélectionnés ?"));
    QCOMPARE(statut(b), Supprime);   // active: soft
    QVERIFY(parti(a, socA, false));  // already deleted: for good
    QCOMPARE(statut(c), Supprime);   // not selected: untouched
    QVERIFY(f.SelectionCV().isEmpty());
    // Only Alpha's removal for good adds a line here; the soft deletions leave this journal alone.
    QCOMPARE(lignesJournal().size(), 1);

    // The group "CV supprimés" from its menu: its candidates for good, both journals written.
    FormCV::DefinirAfficheurMenu([](QMenu *, const QPoint &) {});
    const qint64 socB = numSoc(b), socC = numSoc(c);
    // A group node is keyed by the status text itself, without the "s" prefix of candidates.
    const ArbreCV::Noeud *groupe = f.arbre().noeud(Supprime);
    QVERIFY(groupe);
    const QModelIndex i = f.modele()->indexDe(groupe);
    TestsCV::cliquerArbre(f, f.ListeCV->visualRect(i), Qt::RightButton);
    QVERIFY(f.MenuSupprimerCat->isEnabled());
    f.MenuSupprimerCat->trigger();
    FormCV::DefinirAfficheurMenu({});
    QCOMPARE(repondeur.dernier(),
             QStringLiteral("Confirmez-vous la suppression de tous les CV de ce groupe ?"));
    QVERIFY(parti(b, socB, true));
    QVERIFY(parti(c, socC, true));
    // Alpha's line from the selection plus one each for Bravo and Charlie makes 3.
    QCOMPARE(lignesJournal().size(), 3);
    QVERIFY(Systeme::LireFichier(QDir(principale().Chemin).filePath(QStringLiteral("PJ/Log.txt")))
                .contains(QStringLiteral("Suppression catégorie : ") + Supprime));
  }
};

QTEST_MAIN(TstSuppressionCV)
#include "tst_suppressioncv.moc"
