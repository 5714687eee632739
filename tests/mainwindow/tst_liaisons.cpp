// The start-up binding list: what one folder asks of another reaches the provider once the
// shell has bound it (the candidate screen's link sets from the job offers' links).
#include <QtTest>

#include "candidates/voletscv.h"
#include "data/sql.h"
#include "shell/liaisons.h"
#include "support/environnement.h"
#include "supportdata/basedetest.h"

class TstLiaisons : public QObject {
  Q_OBJECT

 private slots:
  void affectations_data() { Support::moteurs_data(); }
  void affectations() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    const QDateTime quand(QDate(2026, 11, 2), QTime(10, 0));
    const struct {
      int cv;
      const char *categorie;
    } liens[] = {{12, "Pressentis"}, {45, "Entretien client"}, {7, "Rejetés"}};
    for (const auto &l : liens)
      QVERIFY(Sql::executer(QStringLiteral("INSERT INTO CVAO (NumCV, NumAO, Categorie, DateLien) "
                                           "VALUES (?, 3, ?, ?)"),
                            {l.cv, QString::fromUtf8(l.categorie), quand})
                  .isActive());
    Shell::LierOperations();
    const VoletsCV::Affectations a = VoletsCV::ChargerAffectations();
    QCOMPARE(a.pressenties, QStringLiteral(" 12 "));
    QCOMPARE(a.affectations, QStringLiteral(" 45 "));
    VoletsCV::ChargerAffectations.Delier();
  }
};

QTEST_MAIN(TstLiaisons)
#include "tst_liaisons.moc"
