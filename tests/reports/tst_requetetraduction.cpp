// The translation of stored report queries into a statement and its bound values, on texts as
// the builder, the old local base and the old shared base wrote them; and the engines' error
// texts told in French.
#include <QtTest>

#include "reports/requetetraduction.h"
#include "support/environnement.h"

using namespace Reporting;

namespace {

QVariant jour(int a, int m, int j) {
  return QDateTime(QDate(a, m, j), QTime(0, 0));
}

}  // namespace

class TstRequeteTraduction : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { m_env = std::make_unique<Support::Environnement>(); }
  void cleanupTestCase() { m_env.reset(); }

  void traduction_data() {
    QTest::addColumn<QString>("stockee");
    QTest::addColumn<QString>("parametre");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("valeurs");

    QTest::newRow("texte contenu, apostrophe dans la valeur")
        << "Select * from societes where proprietaire like '*parametre*' order by raisonsociale"
        << "L'Hôte"
        << "Select * from Societes where proprietaire like ? order by raisonsociale"
        << QVariantList{QStringLiteral("%L'Hôte%")};
    QTest::newRow("texte exact")
        << "Select RaisonSociale from Societes where Societes.Ville = 'parametre'"
        << "Saint-Ouen"
        << "Select RaisonSociale from Societes where Societes.Ville = ?"
        << QVariantList{QStringLiteral("Saint-Ouen")};
    QTest::newRow("texte commence par, joker dans la valeur")
        << "select Nom from contacts where Nom like 'parametre*'"
        << "Dup*t"
        << "select Nom from Contacts where Nom like ?" << QVariantList{QStringLiteral("Dup%t%")};
    QTest::newRow("date du constructeur, saisie française")
        << "Select Detail from Evenements where Evenements.DateEvenement >= #parametre#"
        << "01/02/2024"
        << "Select Detail from Evenements where Evenements.DateEvenement >= ?"
        << QVariantList{jour(2024, 2, 1)};
    QTest::newRow("nombre entier")
        << "Select Societes.RaisonSociale, Finance.TotalHT from Societes,Finance where "
           "(Societes.num = Finance.NumSoc)  and Finance.TotalHT > parametre"
        << "1500"
        << "Select Societes.RaisonSociale, Finance.TotalHT from Societes,Finance where "
           "(Societes.num = Finance.NumSoc)  and Finance.TotalHT > ?"
        << QVariantList{qlonglong(1500)};
    QTest::newRow("nombre décimal à virgule")
        << "Select * from Finance where TotalHT >= parametre"
        << "1 250,5"
        << "Select * from Finance where TotalHT >= ?" << QVariantList{1250.5};
    QTest::newRow("date littérale de la base locale")
        << "Select Num from CV where DateIntegration > #2023-09-30# and StatutCV like 'Cand*'"
        << ""
        << "Select Num from CV where DateIntegration > ? and StatutCV like 'Cand%'"
        << QVariantList{jour(2023, 9, 30)};
    QTest::newRow("date littérale de la base partagée")
        << "SELECT Num FROM AO WHERE DateCreation < #09/30/2023# AND Intitule NOT LIKE '*stage*'"
        << ""
        << "SELECT Num FROM AO WHERE DateCreation < ? AND Intitule NOT LIKE '%stage%'"
        << QVariantList{jour(2023, 9, 30)};
    QTest::newRow("guillemets du vieux dialecte, étoile hors like gardée")
        << "select * from SOCIETES where Categorie = \"Clients d'or\" and Remarques = '*'"
        << ""
        << "select * from Societes where Categorie = 'Clients d''or' and Remarques = '*'"
        << QVariantList{};
    QTest::newRow("toutes les tables et les noms qualifiés")
        << "select cv.Nom, ao.Intitule from cv, cvao, ao where cv.num = cvao.numcv and "
           "cvao.numao = ao.num and ao.Intitule like 'parametre'"
        << "Comptable"
        << "select CV.Nom, AO.Intitule from CV, CVAO, AO where CV.num = CVAO.numcv and "
           "CVAO.numao = AO.num and AO.Intitule like ?"
        << QVariantList{QStringLiteral("Comptable")};
    QTest::newRow("majuscules : le mot n'est pas remplacé")
        << "Select * from Societes where Ville = 'PARAMETRE'"
        << "Lyon"
        << "Select * from Societes where Ville = 'PARAMETRE'" << QVariantList{};
    QTest::newRow("plusieurs emplacements")
        << "Select * from evenements where Utilisateur = 'parametre' or Detail like "
           "'*parametre*'"
        << "Paul"
        << "Select * from Evenements where Utilisateur = ? or Detail like ?"
        << QVariantList{QStringLiteral("Paul"), QStringLiteral("%Paul%")};
    QTest::newRow("commentaire et parenthèse d'ouverture")
        << "(select Num from Messages) -- les messages"
        << ""
        << "(select Num from Messages) -- les messages" << QVariantList{};
  }
  void traduction() {
    QFETCH(QString, stockee);
    QFETCH(QString, parametre);
    QFETCH(QString, sql);
    QFETCH(QVariantList, valeurs);
    const Traduction t = TraduireRequete(stockee, parametre);
    QVERIFY2(t.ok, qPrintable(t.erreur));
    QCOMPARE(t.requete.sql(), sql);
    QCOMPARE(t.requete.valeurs(), valeurs);
  }

  // The trial of the query check: a value of each kind.
  void essai() {
    const Traduction t = TraduireRequete(
        QStringLiteral("select * from Finance where NumSoc = parametre and DateCreation > "
                       "#parametre# and Utilisateur like '*parametre*'"),
        QString(), true, QDate(2026, 3, 16));
    QVERIFY(t.ok);
    QCOMPARE(t.requete.valeurs(),
             QVariantList({qlonglong(1), jour(2026, 3, 16), QStringLiteral("%parametre%")}));
  }

  void refus_data() {
    QTest::addColumn<QString>("stockee");
    QTest::addColumn<QString>("parametre");
    QTest::addColumn<QString>("message");
    const QString select = kMessageSelectSeul;
    QTest::newRow("suppression") << "delete from Societes"
                                 << "" << select;
    QTest::newRow("mise à jour") << "UPDATE Societes SET Categorie = 'x'"
                                 << "" << select;
    QTest::newRow("deux instructions") << "select 1 from Societes; drop table Societes"
                                       << "" << select;
    QTest::newRow("pragma") << "pragma writable_schema = 1"
                            << "" << select;
    QTest::newRow("fichier du serveur") << "select load_file('/etc/passwd') from Societes"
                                        << ""
                                        << "Requête non autorisée : la fonction LOAD_FILE n'est "
                                           "pas permise.";
    // What a saved report cannot hide behind a comment, a case or a quoted name.
    const QString into = QStringLiteral(
        "Requête non autorisée : une requête de lecture n'écrit rien (INTO n'est pas permis).");
    QTest::newRow("INTO OUTFILE derrière un commentaire")
        << "select RaisonSociale from Societes into/**/outfile '/tmp/x'"
        << "" << into;
    QTest::newRow("DUMPFILE dans un commentaire exécutable")
        << "select RaisonSociale from Societes /*!50000 INTO DUMPFILE '/tmp/x' */"
        << "" << into;
    QTest::newRow("LOAD_FILE entre accents graves")
        << "select `load_file`('/etc/passwd') from Societes"
        << ""
        << "Requête non autorisée : la fonction LOAD_FILE n'est pas permise.";
    QTest::newRow("comptes du serveur") << "select User from `mysql`.user"
                                        << ""
                                        << "Requête non autorisée : seules les tables de la base "
                                           "peuvent être lues (mysql).";
    QTest::newRow("WITH menant à une suppression")
        << "with t as (select Num from Societes) delete from Societes"
        << "" << select;
    QTest::newRow("date attendue")
        << "select * from Evenements where DateEvenement > #parametre#"
        << "demain"
        << "« demain » n'est pas une date : ce rapport attend une date en paramètre (jj/mm/aaaa).";
    QTest::newRow("nombre attendu")
        << "select * from Finance where NumSoc = parametre"
        << "12 ou 13"
        << "« 12 ou 13 » n'est pas un nombre : ce rapport attend un nombre en paramètre.";
    QTest::newRow("nombre vide") << "select * from Finance where NumSoc = parametre"
                                 << ""
                                 << "Ce rapport attend un nombre en paramètre.";
    QTest::newRow("date illisible") << "select * from CV where DateIntegration > #32/13/2024#"
                                    << ""
                                    << "Date illisible dans la requête : #32/13/2024#";
    QTest::newRow("apostrophe ouverte") << "select * from CV where Nom = 'Dupont"
                                        << ""
                                        << "Un texte entre apostrophes n'est pas fermé dans la "
                                           "requête.";
    QTest::newRow("dièse seul") << "select * from CV # commentaire"
                                << ""
                                << "Une date entre « # » n'est pas fermée dans la requête.";
  }
  void refus() {
    QFETCH(QString, stockee);
    QFETCH(QString, parametre);
    QFETCH(QString, message);
    const Traduction t = TraduireRequete(stockee, parametre);
    QVERIFY(!t.ok);
    QCOMPARE(t.erreur, message);
  }

  // A bare value that reads as a date is bound as one (a date column compared to it).
  void nombreOuDate() {
    const Traduction t =
        TraduireRequete(QStringLiteral("select * from Evenements where DateEvenement > parametre"),
                        QStringLiteral("16/03/2026"));
    QVERIFY(t.ok);
    QCOMPARE(t.requete.valeurs(), QVariantList{jour(2026, 3, 16)});
  }

  void messages_data() {
    QTest::addColumn<QString>("moteur");
    QTest::addColumn<QString>("francais");
    QTest::newRow("sqlite colonne") << "La requête a échoué : no such column: Villes Unable to "
                                       "execute statement"
                                    << "Colonne inconnue : Villes";
    QTest::newRow("mariadb colonne")
        << "La requête a échoué : Unknown column 'Villes' in 'field list' QMYSQL: Unable to "
           "execute query"
        << "Colonne inconnue : Villes";
    QTest::newRow("sqlite table") << "no such table: Societe Unable to execute statement"
                                  << "Table inconnue : Societe";
    QTest::newRow("mariadb table") << "Table 'tamsrow_1.Societe' doesn't exist QMYSQL: Unable "
                                      "to execute query"
                                   << "Table inconnue : Societe";
    QTest::newRow("sqlite syntaxe") << "near \"fromm\": syntax error Unable to execute statement"
                                    << "Erreur de syntaxe près de « fromm »";
    QTest::newRow("mariadb syntaxe")
        << "You have an error in your SQL syntax; check the manual that corresponds to your "
           "MariaDB server version for the right syntax to use near 'fromm Societes' at line 1 "
           "QMYSQL: Unable to execute query"
        << "Erreur de syntaxe près de « fromm Societes »";
    QTest::newRow("sqlite ambigu") << "ambiguous column name: Num Unable to execute statement"
                                   << "Nom de colonne ambigu : Num";
    QTest::newRow("mariadb ambigu")
        << "Column 'Num' in field list is ambiguous QMYSQL: Unable to execute query"
        << "Nom de colonne ambigu : Num";
    QTest::newRow("mariadb fonction")
        << "FUNCTION tamsrow_1.IIF does not exist QMYSQL: Unable to execute query"
        << "Fonction inconnue : IIF";
    QTest::newRow("sqlite fonction") << "no such function: IIF Unable to execute statement"
                                     << "Fonction inconnue : IIF";
    QTest::newRow("autre gardé") << "Division by 0"
                                 << "Division by 0";
  }
  void messages() {
    QFETCH(QString, moteur);
    QFETCH(QString, francais);
    QCOMPARE(MessageMoteur(moteur), francais);
  }

 private:
  std::unique_ptr<Support::Environnement> m_env;
};

QTEST_MAIN(TstRequeteTraduction)
#include "tst_requetetraduction.moc"
