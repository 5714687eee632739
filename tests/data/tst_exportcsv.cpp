// The CSV export of a query on both engines: header and values, quoting instead of losing
// characters, formulas neutralised, phone columns, dates and numbers in French, the messages,
// the choice of the file when a name cannot be replaced, and the file opened being the one
// just written.
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include "common/avis.h"
#include "common/message.h"
#include "common/plateforme.h"
#include "common/principale.h"
#include "common/telephone.h"
#include "data/exportcsv.h"
#include "data/liensfenetre.h"
#include "data/sql.h"
#include "support/data/basedetest.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

namespace {

// As a window runs an export: its notice shown, its path kept.
QString exporter(const QString &requete, const QVariantList &valeurs = {}) {
  const Systeme::AvisValeur<QString> r = Fonctionnel::ExporterCSV(requete, valeurs);
  Systeme::Afficher(r.avis);
  return r.valeur;
}
QString exporterRequeteUtilisateur(const QString &requete) {
  const Systeme::AvisValeur<QString> r = Fonctionnel::ExporterCSVRequeteUtilisateur(requete);
  Systeme::Afficher(r.avis);
  return r.valeur;
}

qint64 societe(const QVariantMap &colonnes) {
  QVariantMap c = colonnes;
  if (!c.contains(QStringLiteral("RaisonSociale"))) c.insert(QStringLiteral("RaisonSociale"), "x");
  return Sql::inserer(QStringLiteral("Societes"), c);
}

// The file's text after its byte-order mark.
QString contenu(const QString &chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<illisible>");
  const QByteArray b = f.readAll();
  if (!b.startsWith("\xEF\xBB\xBF")) return QStringLiteral("<sans BOM>");
  return QString::fromUtf8(b.mid(3));
}

}  // namespace

class TstExportCSV : public QObject {
  Q_OBJECT
  QStringList m_ouverts;
  QStringList m_statut;

 private slots:
  void init() {
    m_ouverts.clear();
    m_statut.clear();
    LiensFenetre::liens().ouvrirFichier = [this](const QString &c) {
      m_ouverts << c;
      return true;
    };
    LiensFenetre::liens().afficherInfo = [this](const QString &t) { m_statut << t; };
  }
  void cleanup() { LiensFenetre::Delier(); }

  void champ_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("nombre");
    QTest::addColumn<QString>("ecrit");
    QTest::newRow("simple") << "Alpha" << false << "Alpha";
    QTest::newRow("point-virgule") << "a;b" << false << "\"a;b\"";
    QTest::newRow("deux lignes") << "l1\r\nl2" << false << "\"l1\r\nl2\"";
    QTest::newRow("saut nu") << "l1\nl2" << false << "\"l1\nl2\"";
    QTest::newRow("guillemets") << "Le \"Bon\" Coin" << false << "\"Le \"\"Bon\"\" Coin\"";
    QTest::newRow("formule") << "=SOMME(A1:A9)" << false << "'=SOMME(A1:A9)";
    QTest::newRow("plus") << "+33 1 23" << false << "'+33 1 23";
    QTest::newRow("moins commande") << "-2+3" << false << "'-2+3";
    QTest::newRow("arobase") << "@SUM(A1)" << false << "'@SUM(A1)";
    QTest::newRow("formule et ;") << "=A1;B1" << false << "\"'=A1;B1\"";
    // Spreadsheets pass over a leading tab or carriage return before a formula.
    QTest::newRow("tabulation puis formule")
        << "\t=HYPERLINK(\"http://x\")" << false << "\"'\t=HYPERLINK(\"\"http://x\"\")\"";
    QTest::newRow("retour chariot puis formule") << "\r=1+1" << false << "\"'\r=1+1\"";
    QTest::newRow("tabulation seule") << "\tNote" << false << "'\tNote";
    QTest::newRow("nombre négatif en texte") << "-12,5" << false << "-12,5";
    QTest::newRow("indicatif seul") << "+33612345678" << false << "+33612345678";
    QTest::newRow("nombre") << "-3,5" << true << "-3,5";
    QTest::newRow("vide") << "" << false << "";
    QTest::newRow("accents") << "Société Générale" << false << "Société Générale";
  }
  void champ() {
    QFETCH(QString, texte);
    QFETCH(bool, nombre);
    QFETCH(QString, ecrit);
    QCOMPARE(Fonctionnel::ChampCSV(texte, nombre), ecrit);
  }

  void ecriture_data() { Support::moteurs_data(); }
  void ecriture() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    QVERIFY(societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Alpha")},
                     {QStringLiteral("CA"), 12.5}}) > 0);
    QVERIFY(societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Bêta; et fils")},
                     {QStringLiteral("Email"), QStringLiteral("=cmd|' /C calc'!A0")},
                     {QStringLiteral("Ville"), QStringLiteral("Le \"Haut\"\r\nVal")},
                     {QStringLiteral("CA"), -3.25}}) > 0);
    const QString chemin =
        exporter(QStringLiteral(
                     "SELECT RaisonSociale AS NOM, Email, CA AS Montant, Ville AS \"ville siege\" "
                     "FROM Societes WHERE Num > ? ORDER BY Num"),
                 {0});
    QCOMPARE(repondeur.nombre(), 0);
    QCOMPARE(chemin, QDir(env.dossierTemp()).filePath(QStringLiteral("Quelvar.csv")));
    QCOMPARE(m_ouverts, QStringList{chemin});
    // The header names the columns as the query does, capitalised as proper nouns: other
    // tools read the file by these names.
    QCOMPARE(contenu(chemin), QStringLiteral("Nom;Email;Montant;Ville Siege;\r\n"
                                             "Alpha;;12,5;;\r\n"
                                             "\"Bêta; et fils\";'=cmd|' /C calc'!A0;-3,25;"
                                             "\"Le \"\"Haut\"\"\r\nVal\";\r\n"));
    // The status line shows the start of each row, then where the file opened is.
    QCOMPARE(m_statut.size(), 3);
    QCOMPARE(m_statut.at(1), QStringLiteral("\"Bêta; et fils\""));
    QCOMPARE(m_statut.last(),
             QStringLiteral("Export ouvert : ") + QDir::toNativeSeparators(chemin));
  }

  void telephonesEtDates_data() { Support::moteurs_data(); }
  void telephonesEtDates() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    QVERIFY(societe({{QStringLiteral("Telephone"), QStringLiteral("+33 (0)1.23.45.67.89")},
                     {QStringLiteral("Fax"), QStringLiteral("0123456790")},
                     {QStringLiteral("DateCreation"), QDate(2026, 3, 16)},
                     {QStringLiteral("dtmaj"), QDateTime(QDate(2026, 3, 16), QTime(14, 30, 5))},
                     {QStringLiteral("Effectif"), 250}}) > 0);
    QVERIFY(societe({{QStringLiteral("DateCreation"), QDate(2026, 1, 2)}}) > 0);
    const QString chemin = exporter(QStringLiteral(
        "SELECT Telephone, Fax, Telephone AS Mobile, Telephone AS TelContact, DateCreation, "
        "dtmaj, Effectif FROM Societes ORDER BY Num"));
    QVERIFY(!chemin.isEmpty());
    const QString attendu = ModTelephone::NormaliserTelephone(
        QStringLiteral("+33 (0)1.23.45.67.89"), ModTelephone::Export);
    QVERIFY(attendu != QStringLiteral("+33 (0)1.23.45.67.89"));
    const QStringList lignes = contenu(chemin).split(QStringLiteral("\r\n"));
    QCOMPARE(lignes.size(), 4);  // header, two rows, and the empty text after the last CR LF
    QCOMPARE(lignes[0],
             QStringLiteral("Telephone;Fax;Mobile;Telcontact;Datecreation;Dtmaj;Effectif;"));
    QCOMPARE(lignes[1], ChampCSVAttendu(attendu) + QLatin1Char(';') +
                            ModTelephone::NormaliserTelephone(QStringLiteral("0123456790"),
                                                              ModTelephone::Export) +
                            QStringLiteral(";'+33 (0)1.23.45.67.89;'+33 (0)1.23.45.67.89;"
                                           "16/03/2026;16/03/2026 14:30:05;250;"));
    // Null values, phone columns included, are written as nothing.
    QCOMPARE(lignes[2], QStringLiteral(";;;;02/01/2026;;;"));
    QCOMPARE(lignes[3], QString());
  }

  void messages_data() { Support::moteurs_data(); }
  void messages() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    QVERIFY(societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Alpha")}}) > 0);
    const QString premier = exporter(QStringLiteral("SELECT RaisonSociale FROM Societes"));
    QVERIFY(!premier.isEmpty());
    const QString avant = contenu(premier);

    // No row: told, the earlier file untouched, nothing opened.
    m_ouverts.clear();
    QVERIFY(exporter(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num < ?"), {0})
                .isEmpty());
    QCOMPARE(repondeur.dernier(), QStringLiteral("Aucune occurrence à extraire"));
    QCOMPARE(contenu(premier), avant);
    QVERIFY(m_ouverts.isEmpty());
    // The export itself shows nothing: it hands its notice to the window.
    repondeur.vider();
    const Systeme::AvisValeur<QString> vide = Fonctionnel::ExporterCSV(
        QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num < ?"), {0});
    QVERIFY(!vide.avis.ok);
    QCOMPARE(vide.avis.message, QStringLiteral("Aucune occurrence à extraire"));
    QCOMPARE(repondeur.nombre(), 0);

    // A query that cannot run.
    QVERIFY(exporter(QStringLiteral("SELECT Rien FROM TableAbsente")).isEmpty());
    QVERIFY2(
        repondeur.dernier().startsWith(QStringLiteral("Erreur dans l'exécution de la requête (")),
        qPrintable(repondeur.dernier()));
    QVERIFY(repondeur.dernier().endsWith(QLatin1Char(')')));
    QVERIFY(repondeur.dernier().size() > 42);

    // Without right 5 the refusal comes first, even for a query with no row.
    principale().Droits = QStringLiteral("1;1;1;1;1;0;1;1;1;1;1;1;1;");
    repondeur.vider();
    QVERIFY(exporter(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num < ?"), {0})
                .isEmpty());
    QCOMPARE(
        repondeur.textes(),
        QStringList{QStringLiteral("Vous n'avez pas les habilitations pour exporter ce contenu")});
    QVERIFY(m_ouverts.isEmpty());
  }

  void requeteUtilisateur_data() { Support::moteurs_data(); }
  void requeteUtilisateur() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    QVERIFY(societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Alpha;Oméga")},
                     {QStringLiteral("CA"), 7.5}}) > 0);
    const QString chemin =
        exporterRequeteUtilisateur(QStringLiteral("select RaisonSociale, CA from Societes"));
    QCOMPARE(repondeur.nombre(), 0);
    QCOMPARE(m_ouverts, QStringList{chemin});
    QCOMPARE(contenu(chemin), QStringLiteral("Raisonsociale;Ca;\r\n\"Alpha;Oméga\";7,5;\r\n"));
    // A statement that writes is refused, with the refusal alone (no failure of the statement),
    // and changes nothing.
    m_ouverts.clear();
    QVERIFY(exporterRequeteUtilisateur(QStringLiteral("DELETE FROM Societes")).isEmpty());
    QCOMPARE(repondeur.dernier(),
             QStringLiteral("La requête doit être une seule instruction de lecture."));
    QCOMPARE(Sql::valeur(QStringLiteral("SELECT COUNT(*) FROM Societes")).toInt(), 1);
    QVERIFY(m_ouverts.isEmpty());
  }

  // No program opens the file: the user is asked where to keep it, and told where it went;
  // declined (or nobody to ask), he is told where it stays.
  void ouvertureImpossible_data() { Support::moteurs_data(); }
  void ouvertureImpossible() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    QVERIFY(societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Alpha")}}) > 0);
    LiensFenetre::liens().ouvrirFichier = [this](const QString &c) {
      m_ouverts << c;
      return false;
    };
    const QString garde =
        QDir(env.dossierDonnees()).filePath(QStringLiteral("mes exports/ventes.csv"));
    QVERIFY(QDir().mkpath(QFileInfo(garde).absolutePath()));
    QStringList proposes;
    LiensFenetre::liens().enregistrerSous = [&](const QString &nom) {
      proposes << nom;
      return garde;
    };
    const QString sql = QStringLiteral("SELECT RaisonSociale FROM Societes");
    QCOMPARE(exporter(sql), garde);
    // The name proposed says what is exported, not the working file's name.
    QCOMPARE(proposes, QStringList{QStringLiteral("Sociétés.csv")});
    QCOMPARE(contenu(garde), QStringLiteral("Raisonsociale;\r\nAlpha;\r\n"));
    QCOMPARE(repondeur.textes(), QStringList{QStringLiteral("Le fichier CSV est enregistré dans ") +
                                             QDir::toNativeSeparators(garde)});
    // Declined: the file stays in the temporary folder, and the user reads where.
    repondeur.vider();
    LiensFenetre::liens().enregistrerSous = [](const QString &) { return QString(); };
    const QString temp = QDir(env.dossierTemp()).filePath(QStringLiteral("Quelvar.csv"));
    QCOMPARE(exporter(sql), temp);
    QCOMPARE(repondeur.textes(),
             QStringList{QStringLiteral("Aucun programme n'a pu ouvrir le fichier CSV. Il est "
                                        "enregistré dans ") +
                         QDir::toNativeSeparators(temp)});
    QCOMPARE(contenu(temp), QStringLiteral("Raisonsociale;\r\nAlpha;\r\n"));
    // A name given by the caller (a report's title), made safe as a file name.
    proposes.clear();
    LiensFenetre::liens().enregistrerSous = [&](const QString &nom) {
      proposes << nom;
      return QString();
    };
    QCOMPARE(Fonctionnel::ExporterCSV(sql, {}, QStringLiteral("Ventes 2026/Lyon")).valeur, temp);
    QCOMPARE(Fonctionnel::ExporterCSVRequeteUtilisateur(sql, QStringLiteral("Sociétés d'une ville"))
                 .valeur,
             temp);
    QCOMPARE(proposes.size(), 2);
    QVERIFY2(proposes.at(0).startsWith(QStringLiteral("Ventes 2026")) &&
                 proposes.at(0).endsWith(QStringLiteral("Lyon.csv")) &&
                 !proposes.at(0).contains(QLatin1Char('/')),
             qPrintable(proposes.at(0)));
    QCOMPARE(proposes.at(1), QStringLiteral("Sociétés d'une ville.csv"));
  }

  // The name an export proposes, from the first table of its statement.
  void nomExport_data() {
    QTest::addColumn<QString>("requete");
    QTest::addColumn<QString>("nom");
    QTest::newRow("sociétés") << "SELECT RaisonSociale FROM Societes"
                              << "Sociétés.csv";
    QTest::newRow("alias") << "SELECT s.RaisonSociale, e.Detail FROM Evenements e, Societes s"
                           << "Événements.csv";
    QTest::newRow("candidats") << "select Nom from cv where Num > 0"
                               << "Candidats.csv";
    QTest::newRow("offres") << "SELECT * FROM AO"
                            << "Offres.csv";
    QTest::newRow("candidats des offres") << "SELECT * FROM CVAO"
                                          << "Candidats des offres.csv";
    QTest::newRow("finance") << "SELECT * FROM Finance"
                             << "Éléments financiers.csv";
    QTest::newRow("autre table") << "SELECT * FROM Parametres"
                                 << "Export.csv";
    QTest::newRow("sans table") << "SELECT 1"
                                << "Export.csv";
  }
  void nomExport() {
    QFETCH(QString, requete);
    QFETCH(QString, nom);
    QCOMPARE(Fonctionnel::NomExport(requete), nom);
  }

  void nomsOccupes_data() { Support::moteurs_data(); }
  void nomsOccupes() {
    Support::Environnement env;
    Support::BaseDeTest base(Support::moteurCourant());
    QVERIFY2(base.ouverte(), base.erreur());
    Systeme::RepondeurEnregistreur repondeur;
    QVERIFY(societe({{QStringLiteral("RaisonSociale"), QStringLiteral("Alpha")}}) > 0);
    const QString sql = QStringLiteral("SELECT RaisonSociale FROM Societes");
    const QDir temp(env.dossierTemp());
    // A name that cannot be replaced (here a folder holding a file) is passed over.
    const QStringList noms = {QStringLiteral("Quelvar.csv"), QStringLiteral("Quelvar2.csv"),
                              QStringLiteral("Quelvar3.csv"), QStringLiteral("Quelvar4.csv")};
    for (int occupes = 1; occupes <= 3; ++occupes) {
      QFile::remove(temp.filePath(noms[occupes - 1]));  // the previous round's export
      QVERIFY(temp.mkpath(noms[occupes - 1] + QStringLiteral("/x")));
      m_ouverts.clear();
      const QString chemin = exporter(sql);
      QCOMPARE(chemin, temp.filePath(noms[occupes]));
      QCOMPARE(m_ouverts, QStringList{chemin});
      QCOMPARE(contenu(chemin), QStringLiteral("Raisonsociale;\r\nAlpha;\r\n"));
    }
    // An older export under a later name is replaced, never shown instead.
    QFile vieux(temp.filePath(QStringLiteral("Quelvar4.csv")));
    QVERIFY(vieux.open(QIODevice::WriteOnly));
    vieux.write("ancien export");
    vieux.close();
    QVERIFY(
        Support::semer(QStringLiteral("UPDATE Societes SET RaisonSociale = 'Nouveau'")).isActive());
    QCOMPARE(exporter(sql), temp.filePath(QStringLiteral("Quelvar4.csv")));
    QCOMPARE(contenu(temp.filePath(QStringLiteral("Quelvar4.csv"))),
             QStringLiteral("Raisonsociale;\r\nNouveau;\r\n"));
    // No name usable: told, nothing opened.
    QVERIFY(QFile::remove(temp.filePath(QStringLiteral("Quelvar4.csv"))));
    QVERIFY(temp.mkpath(QStringLiteral("Quelvar4.csv/x")));
    m_ouverts.clear();
    QVERIFY(exporter(sql).isEmpty());
    QVERIFY(m_ouverts.isEmpty());
    QVERIFY(
        repondeur.dernier().startsWith(QStringLiteral("Le fichier d'export ne peut être écrit")));
  }

 private:
  static QString ChampCSVAttendu(const QString &t) { return Fonctionnel::ChampCSV(t); }
};

QTEST_GUILESS_MAIN(TstExportCSV)
#include "tst_exportcsv.moc"
