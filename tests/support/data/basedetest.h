#pragma once
// A fresh base holding the whole schema, made the shared handle for the time of a test:
//   Support::BaseDeTest base(Support::Moteur::SQLite);   // or Support::Moteur::MariaDB
//   QVERIFY2(base.ouverte(), base.erreur());
// SQLite: Quelvar.dat in a temporary base folder; MariaDB: a fresh database on the server that
// ./test starts (the test fails when it is missing). principale().Chemin points at a temporary
// base folder with its PJ folders in both cases.
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace Support {

class BaseMariaDB;

enum class Moteur { SQLite, MariaDB };

class BaseDeTest {
 public:
  explicit BaseDeTest(Moteur moteur);
  ~BaseDeTest();
  BaseDeTest(const BaseDeTest &) = delete;
  BaseDeTest &operator=(const BaseDeTest &) = delete;

  bool ouverte() const { return m_ouverte; }
  const char *erreur() const { return m_erreur.constData(); }
  Moteur moteur() const { return m_moteur; }
  bool estMariaDB() const { return m_moteur == Moteur::MariaDB; }
  QSqlDatabase connexion() const;
  QString nomConnexion() const { return m_connexion; }
  // The base folder (principale().Chemin at creation) and, for SQLite, the base file.
  QString dossier() const;
  QString fichier() const;
  // The base as another process of the test opens it (Support::ouvrirBaseDesignee).
  QString designation() const;

 private:
  Moteur m_moteur;
  bool m_ouverte = false;
  QByteArray m_erreur;
  QString m_connexion;
  std::unique_ptr<QTemporaryDir> m_dossier;
  std::unique_ptr<BaseMariaDB> m_maria;
};

// Adds the "moteur" column (Support::Moteur) and the two rows "sqlite" and "mariadb".
void moteurs_data();
// The engine of the current _data row.
Moteur moteurCourant();

}  // namespace Support

Q_DECLARE_METATYPE(Support::Moteur)

namespace Support {

// A _data row on each engine, named "sqlite <nom>" and "mariadb <nom>": the engine (column
// "moteur", declared first) then `valeurs` in column order.
template <class... T>
void lignesMoteurs(const char *nom, const T &...valeurs) {
  for (Moteur m : {Moteur::SQLite, Moteur::MariaDB}) {
    const QByteArray n = (m == Moteur::SQLite ? "sqlite " : "mariadb ") + QByteArray(nom);
    ((QTest::newRow(n.constData()) << m) << ... << valeurs);
  }
}

}  // namespace Support
