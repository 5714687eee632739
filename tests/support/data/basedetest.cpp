/*
 * Builds a throwaway base with the full schema on either engine and makes its connection the
 * shared handle, so that code under test reaches it without being told. The free functions rely on
 * that handle: they seed rows through it and dump the tables as text lines that a test can compare
 * before and after an action. Others supply the engine as a data column, so one test body runs on
 * both.
 */
#include "support/data/basedetest.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include "common/principale.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/visibilite.h"
#include "data/utilisateurs.h"
#include "support/data/instantane.h"
#include "support/environnement.h"

namespace Support {

BaseDeTest::BaseDeTest(Moteur moteur)
    : m_moteur(moteur), m_dossier(std::make_unique<QTemporaryDir>()) {
  Principale &p = principale();
  p.Chemin = dossier();
  Systeme::CreerDossiersPJ(p.Chemin);
  QString erreur;
  if (moteur == Moteur::SQLite) {
    // A random suffix keeps the connection names of several bases in one process apart.
    m_connexion =
        QStringLiteral("test_sqlite_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connexion);
    db.setDatabaseName(fichier());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
      m_erreur = ("Ouverture SQLite impossible : " + db.lastError().text()).toUtf8();
      return;
    }
  } else {
    m_maria = std::make_unique<BaseMariaDB>();
    if (!m_maria->ouverte()) {
      m_erreur = m_maria->erreur();
      return;
    }
    m_connexion = m_maria->nomConnexion();
  }
  // An early return here or above leaves m_ouverte false and the shared handle as it was: it moves
  // only to a base with its schema.
  if (!Schema::creerTables(connexion(), &erreur)) {
    m_erreur = ("Création du schéma impossible : " + erreur).toUtf8();
    return;
  }
  Fonctionnel::UtiliserConnexion(m_connexion);
  m_ouverte = true;
}

BaseDeTest::~BaseDeTest() {
  // The shared handle lets go of the connection before it is closed and removed. The name is empty
  // when MariaDB did not open, and a MariaDB connection is left to m_maria.
  Fonctionnel::UtiliserConnexion(QString());
  Fonctionnel::FermerBase();
  if (m_moteur == Moteur::SQLite && !m_connexion.isEmpty()) {
    QSqlDatabase::database(m_connexion, false).close();
    QSqlDatabase::removeDatabase(m_connexion);
  }
  m_maria.reset();
}

QSqlDatabase BaseDeTest::connexion() const {
  return QSqlDatabase::database(m_connexion, false);
}
QString BaseDeTest::dossier() const {
  return m_dossier->path();
}
QString BaseDeTest::fichier() const {
  return dossier() + QStringLiteral("/Quelvar.dat");
}
QString BaseDeTest::designation() const {
  return m_maria ? QStringLiteral("mariadb:") + m_maria->nomBase() : fichier();
}

void moteurs_data() {
  QTest::addColumn<Support::Moteur>("moteur");
  QTest::newRow("sqlite") << Moteur::SQLite;
  QTest::newRow("mariadb") << Moteur::MariaDB;
}

Moteur moteurCourant() {
  // qData hands back an untyped pointer, so the column's name and type must match those declared
  // in moteurs_data().
  return *static_cast<Moteur *>(QTest::qData("moteur", qMetaTypeId<Support::Moteur>()));
}

QSqlQuery semer(const QString &sql, const QVariantList &valeurs) {
  // Has to live until the statement has run, hence a named local.
  SemisDeTest semis;
  return Sql::executer(sql, valeurs);
}

QStringList semerUtilisateurs(const QStringList &noms) {
  int n = 0;
  for (const QString &nom : noms)
    semer(QStringLiteral("INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur, Droits, "
                         "Parametres) VALUES (?, ?, ?, ?, ?)"),
          {nom, QStringLiteral("poste-%1").arg(++n), nom, QString(), QString()});
  return Fonctionnel::RelireUtilisateurs();
}

QStringList instantaneBase() {
  // The test's own reading of the whole base, whoever acts.
  const Visibilite::LectureDeTest lecture;
  QStringList lignes;
  QSqlDatabase db = Fonctionnel::OuvrirBase();
  for (const Schema::Table &t : Schema::tables()) {
    // A table of the schema that the base lacks is passed over without a line.
    if (t.nom == QLatin1String("Changements") || !db.tables().contains(t.nom, Qt::CaseInsensitive))
      continue;
    QSqlQuery q(db);
    // A fixed order makes two snapshots comparable line by line; "1" sorts on the first column of
    // the result.
    const QString cle = t.colonnes.isEmpty() ? QStringLiteral("1") : t.colonnes.first().nom;
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(t.nom, cle))) {
      // An unreadable table leaves its error in the snapshot, and the reading goes on with the
      // next one.
      lignes << t.nom + QStringLiteral(" illisible : ") + q.lastError().text();
      continue;
    }
    while (q.next()) {
      QStringList valeurs;
      // Null and empty text both come out as an empty field.
      for (int i = 0; i < q.record().count(); ++i) valeurs << q.value(i).toString();
      lignes << t.nom + QLatin1Char('|') + valeurs.join(QLatin1Char('|'));
    }
  }
  return lignes;
}

}  // namespace Support
