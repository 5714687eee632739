#include "support/data/basedetest.h"

#include <QSqlError>
#include <QUuid>

#include "common/principale.h"
#include "data/base.h"
#include "data/connexion.h"
#include "data/schema.h"
#include "support/environnement.h"

namespace Support {

BaseDeTest::BaseDeTest(Moteur moteur)
    : m_moteur(moteur), m_dossier(std::make_unique<QTemporaryDir>()) {
  Principale &p = principale();
  p.Chemin = dossier();
  Systeme::CreerDossiersPJ(p.Chemin);
  QString erreur;
  if (moteur == Moteur::SQLite) {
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
  if (!Schema::creerTables(connexion(), &erreur)) {
    m_erreur = ("Création du schéma impossible : " + erreur).toUtf8();
    return;
  }
  Fonctionnel::UtiliserConnexion(m_connexion);
  m_ouverte = true;
}

BaseDeTest::~BaseDeTest() {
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
  return *static_cast<Moteur *>(QTest::qData("moteur", qMetaTypeId<Support::Moteur>()));
}

}  // namespace Support
