// The Jet 4 files the test writer makes, read back by mdbtools' own tools and by the
// program's libmdb reader: accented column names, nulls apart from empty texts, dates,
// memos in the row and on one or several long-value pages, names matched ignoring case;
// files that are no Jet base are refused.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include "imports/mdblecture.h"
#include "jet/baseancienne.h"
#include "jet/ecriturejet.h"
#include "support/environnement.h"

namespace {

QString executer(const QString &programme, const QStringList &arguments, bool *ok) {
  QProcess p;
  p.start(programme, arguments);
  *ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class TstRepriseBaseJet : public QObject {
  Q_OBJECT
  std::unique_ptr<Support::Environnement> m_env;
  QString m_base;

 private slots:
  void init() {
    m_env = std::make_unique<Support::Environnement>();
    m_base = BaseAncienne::Ecrire(m_env->nouveauDossier(u"v4"_qs), BaseAncienne::Tables());
    QVERIFY(!m_base.isEmpty());
  }
  void cleanup() { m_env.reset(); }

  // mdbtools' own tools list the tables and export the rows the writer wrote.
  void outils_mdbtools() {
    bool ok = false;
    const QStringList tables =
        executer(u"mdb-tables"_qs, {u"-1"_qs, m_base}, &ok).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(ok, "mdb-tables (paquet mdbtools) doit lire le fichier");
    QCOMPARE(tables, (QStringList{u"CV"_qs, u"Societes"_qs, u"AppelOffres"_qs, u"Contrat"_qs}));
    const QStringList lignes =
        executer(u"mdb-export"_qs, {m_base, u"CV"_qs}, &ok).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(ok);
    QVERIFY(lignes.first().startsWith(u"Num,Nom,prénom,Sexe"_qs));
    // One record a row (memos hold line breaks, so records span lines).
    static const QRegularExpression debut(u"^1[0-9],"_qs);
    const QStringList lignesCV = lignes.filter(debut);
    QCOMPARE(lignesCV.size(), 5);
    QVERIFY(lignesCV.at(0).startsWith(u"11,\"MARTIN\",\"Éloïse\",\"F\""_qs));
    // A null prints nothing between its commas.
    QVERIFY(lignesCV.at(1).startsWith(u"12,\"DURAND\",\"Jean\",,"_qs));
  }

  // The program's reader: typed values, nulls apart from empty texts, names ignoring case.
  void lecture() {
    Mdb::Base b;
    QVERIFY(b.ouvrir(m_base));
    QCOMPARE(b.tables().size(), 4);
    QCOMPARE(b.colonnes(u"appeloffres"_qs).first(), u"NomSociete"_qs);
    bool ok = false;
    const Mdb::Table t = b.lire(u"cv"_qs, &ok);
    QVERIFY(ok);
    QCOMPARE(t.nom, u"CV"_qs);
    QCOMPARE(t.lignes.size(), 5);
    QCOMPARE(t.colonne(u"PRÉNOM"_qs), 2);
    QCOMPARE(t.colonne(QStringList{u"Prenom"_qs, u"prénom"_qs}), 2);
    QCOMPARE(t.valeur(0, t.colonne(u"prénom"_qs)).toString(), u"Éloïse"_qs);
    QCOMPARE(t.valeur(0, t.colonne(u"Age"_qs)).toLongLong(), 35);
    QCOMPARE(t.valeur(0, t.colonne(u"suivi"_qs)).toDouble(), 2.5);
    QCOMPARE(t.valeur(0, t.colonne(u"Date"_qs)).toDateTime(),
             QDateTime(QDate(2009, 6, 2), QTime(14, 30)));
    // An empty text stays a text; a null is no value at all.
    QCOMPARE(t.valeur(0, t.colonne(u"Adresse2"_qs)).typeId(), QMetaType::QString);
    QVERIFY(!t.valeur(1, t.colonne(u"Adresse2"_qs)).isValid());
    QVERIFY(!t.valeur(1, t.colonne(u"DateNaissance"_qs)).isValid());
    QCOMPARE(t.valeur(0, t.colonne(u"Free4"_qs)).toString(), QString(300, u'x'));
    QVERIFY(t.valeur(0, t.colonne(u"Remarques"_qs)).toString().contains(u"Delacroix"_qs));
    QVERIFY(!b.lire(u"Absente"_qs, &ok).lignes.size());
    QVERIFY(!ok);
  }

  // Memos of every size: in the row, on one long-value page, across several.
  void memos_data() {
    QTest::addColumn<int>("taille");
    QTest::newRow("dans la ligne") << 300;
    QTest::newRow("une page") << 1800;
    QTest::newRow("plusieurs pages") << 9000;
  }
  void memos() {
    QFETCH(int, taille);
    QString texte;
    for (int i = 0; texte.size() < taille; ++i) texte += u"ligne %1 é\r\n"_qs.arg(i);
    texte.truncate(taille);
    Jet::Table t{u"Notes"_qs, {{u"Id"_qs, Jet::Type::Long}, {u"Texte"_qs, Jet::Type::Memo}}, {}};
    for (int i = 0; i < 30; ++i) t.lignes << QVariantList{i, texte + QString::number(i)};
    const QString f = m_env->nouveauDossier(u"memos"_qs) + u"/n.mdb"_qs;
    QVERIFY(Jet::Ecrire(f, {t}));
    Mdb::Base b;
    QVERIFY(b.ouvrir(f));
    const Mdb::Table lu = b.lire(u"Notes"_qs);
    QCOMPARE(lu.lignes.size(), 30);
    for (int i = 0; i < 30; ++i) QCOMPARE(lu.valeur(i, 1).toString(), texte + QString::number(i));
  }

  // What is no Jet base is refused: a missing file, a folder, an empty file, other bytes.
  void refus_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("dossier");
    QTest::newRow("absent") << QByteArray() << false;
    QTest::newRow("dossier") << QByteArray() << true;
    QTest::newRow("vide") << QByteArray("") << false;
    QTest::newRow("texte") << QByteArray(9000, 'z') << false;
  }
  void refus() {
    QFETCH(QByteArray, contenu);
    QFETCH(bool, dossier);
    const QString f = m_env->nouveauDossier(u"refus"_qs) + u"/Tamsrow.mde"_qs;
    if (dossier) QDir().mkpath(f);
    if (!contenu.isNull()) {
      QFile o(f);
      QVERIFY(o.open(QIODevice::WriteOnly));
      o.write(contenu);
    }
    Mdb::Base b;
    QVERIFY(!b.ouvrir(f));
    QVERIFY(!b.estOuverte());
    QVERIFY(b.tables().isEmpty());
  }
};

QTEST_GUILESS_MAIN(TstRepriseBaseJet)
#include "tst_reprisebasejet.moc"
